/*
 * Runs the totals calculations behind a progress window and lends the same window class to other
 * long operations as a shared, non-modal display. A modal run goes from RunForm through exec and
 * the show event into RunCalculation, which hands the work a progress object and a set of display
 * callbacks; a hidden run calls RunCalculation directly. Abort sets a flag and cancels the
 * progress object, and a one-second timer closes the window once the run is over. The shared
 * window lives in one guarded pointer and stays at Kind 0, so showing it starts no calculation.
 */
#include "vek/paddocks/forms/CalcTotalsForm.h"

#include "lib/ovglob/GlobalTools.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Global.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/records/CalcProgress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kCaption = QStringLiteral("Calculate Totals");

// Holds the shared progress window. The QPointer turns null when the window is destroyed, so
// callers test it on each use instead of keeping a raw pointer.
QPointer<TCalcTotalsForm> &SharedForm()
{
    static QPointer<TCalcTotalsForm> form;
    return form;
}

} // namespace

TCalcTotalsForm::TCalcTotalsForm(QWidget *Owner) : TovProgressWindow(Owner)
{
    setObjectName(QStringLiteral("CalcTotalsForm"));
    setWindowTitle(QStringLiteral("Calculating Totals..."));
    // It runs its work and closes by itself a moment after: a scripted run does not close it as a window waiting for
    // a user.
    setProperty("vekClosesItself", true);
    ovGlobalForm1 = Styler();
    Panel1 = Back();
    Panel1->setObjectName(QStringLiteral("Panel1"));
    paHeading = Heading();
    paHeading->setObjectName(QStringLiteral("paHeading"));
    paHeading->SetCaption(QStringLiteral("Calculating Totals"));
    laStage = Operation();
    laStage->setObjectName(QStringLiteral("laStage"));
    laStage->setAlignment(Qt::AlignCenter);
    // Takes both label members by reference, so one call creates the pair, stores it in the
    // members and adds it as a row.
    auto line = [this](QLabel *&Caption, QLabel *&Value, const char *CaptionName, const char *ValueName,
                       const QString &Text) {
        Caption = new QLabel(Text);
        Caption->setObjectName(QLatin1String(CaptionName));
        Value = new QLabel;
        Value->setObjectName(QLatin1String(ValueName));
        AddLine(Caption, Value);
    };
    line(Label1, laPdk, "Label1", "laPdk", QStringLiteral("Paddock :"));
    line(LblYear, laYear, "LblYear", "laYear", QStringLiteral("Season :"));
    line(laCrop2, laCrop, "laCrop2", "laCrop", QStringLiteral("Crop :"));
    ProgressBar = Bar();
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    btAbort = CancelButton();
    btAbort->setText(QStringLiteral("Abort"));
    btAbort->setObjectName(QStringLiteral("btAbort"));
    Progress = new TProgress(this);
    // The work runs on this thread, so an ordinary update would wait for the event loop; repaint
    // draws the new position at once. The range is touched only when it differs from 0 to Maximum.
    connect(Progress, &TProgress::progressChanged, this, [this](int Position, int Maximum) {
        if (ProgressBar->maximum() != Maximum || ProgressBar->minimum() != 0)
            ProgressBar->setRange(0, Maximum);
        ProgressBar->setValue(Position);
        if (isVisible())
            ProgressBar->repaint();
    });
    connect(Progress, &TProgress::textChanged, laStage, &QLabel::setText);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // A QTimer repeats by default, so it is stopped on its first tick. The result is Accepted even
    // after an abort, which is why RunForm reads Completed and not the dialog result.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        done(QDialog::Accepted);
    });
    // FormCreate
    laStage->clear();
    laPdk->clear();
    laYear->clear();
    laCrop->clear();
    LayoutLines();
}

TCalcTotalsForm::~TCalcTotalsForm()
{
    // The shared pointer is cleared here, before the base classes are torn down, so that nobody
    // can fetch a half-destroyed window through it.
    Timer1->stop();
    if (SharedForm() == this)
        SharedForm() = nullptr;
}

void TCalcTotalsForm::LayoutLines()
{
    FitLayout();
}

void TCalcTotalsForm::keyPressEvent(QKeyEvent *Event)
{
    // Ctrl+Alt+0 closes the window at once, whatever runs.
    if (Event->key() == Qt::Key_0 && (Event->modifiers() & Qt::ControlModifier) &&
        (Event->modifiers() & Qt::AltModifier)) {
        // The shared window has no modal loop to end, so it is hidden and freed. Clearing the
        // pointer first turns later UpdateCalcProgress calls into no-ops and lets ShowCalcProgress
        // make a new window. deleteLater is needed because this handler is still running inside
        // the window.
        if (SharedForm() == this) {
            SharedForm() = nullptr;
            hide();
            deleteLater();
        } else {
            reject();
        }
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TCalcTotalsForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // The run starts once the window is on screen and its event loop runs, so that the progress shows and Abort
    // can be pressed; a second showing does not start it again.
    QTimer::singleShot(0, this, [this] { RunCalculation(); });
}

void TCalcTotalsForm::RunCalculation()
{
    if (!ShowWindow)
        setVisible(false);
    // Started stays true after the first run, so a second show event ends here. Kind 0 ends here
    // too, which keeps the shared window a pure display.
    if (Kind == 0 || Running || Started) {
        update();
        return;
    }
    Running = true;
    Started = true;
    try {
        // Completed is assigned only when the run returns; if it throws, Completed keeps its
        // initial false.
        CalculateTotals::TTotalsRun run(*Progress, Display());
        if (Kind == 1 || Kind == 2)
            Completed = run.UpdateAllRecs(PdkID, Season);
        else if (Kind == 3)
            Completed = run.UpdateLivestockActivities();
    } catch (...) {
        // Each run reports its own failures; nothing may leave the window's event.
    }
    // Reached after a failure as well, because the catch above swallows it; without that a modal
    // window would stay open. In a hidden run the destructor stops the timer.
    Running = false;
    Timer1->start();
    if (Aborted)
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Please Note"),
                                   QStringLiteral("Because you aborted the procedure, not all totals may be correct."),
                                   VekMessage::mkNote, VekMessage::taCenter);
}

// While a run works on this thread, the click arrives from inside one of its processEvents calls,
// so the run stands still until the question is answered. Yes sets the flag for the closing note
// and cancels Progress for the run; any other answer lets the run go on.
void TCalcTotalsForm::btAbortClick()
{
    repaint();
    QCoreApplication::processEvents();
    if (VekMessage::AskYesNoCancel(kCaption, QStringLiteral("Confirmation"),
                                   QStringLiteral("\nAre you sure you want to abort this process?"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes) {
        Aborted = true;
        Progress->cancel();
    }
}

bool TCalcTotalsForm::ProcessMessages()
{
    if (isVisible())
        repaint();
    QCoreApplication::processEvents();
    return Aborted;
}

// The callbacks capture this window, so the returned object must not outlive it; RunCalculation
// keeps it within its own block.
CalculateTotals::TTotalsDisplay TCalcTotalsForm::Display()
{
    CalculateTotals::TTotalsDisplay display;
    display.Title = [this](const QString &Title) { setWindowTitle(Title); };
    display.Heading = [this](const QString &Heading) { paHeading->SetCaption(Heading); };
    display.Caption = [this](int Line, const QString &Caption) {
        QLabel *const captions[] = {Label1, LblYear, laCrop2};
        // Line is clamped to the three labels: -1 addresses the first and 5 the last. The layout
        // is redone because an empty caption hides its row.
        captions[std::clamp(Line, 0, 2)]->setText(Caption);
        LayoutLines();
    };
    // Plain text: an ampersand shows as it is.
    display.Line = [this](int Line, const QString &Text) {
        QLabel *const lines[] = {laPdk, laYear, laCrop};
        lines[std::clamp(Line, 0, 2)]->setText(Text);
    };
    display.Yield = [this] { ProcessMessages(); };
    display.Repaint = [this] {
        if (isVisible())
            repaint();
    };
    return display;
}

namespace CalculateTotals {

namespace {

// Raises the busy cursor around one form's run.
bool RunForm(int Kind, int PdkID, const QString &Season, bool Show)
{
    // Begin and End must stay paired on both ways out, hence the End before the rethrow.
    Global::BeginBusyCursor();
    bool completed = false;
    try {
        TCalcTotalsForm form(QApplication::activeWindow());
        // These fields are set before exec, since the show event schedules the run that reads
        // them.
        form.Kind = Kind;
        form.PdkID = PdkID;
        form.Season = Season;
        form.ShowWindow = Show;
        if (Show) {
            form.ovGlobalForm1->Update();
            form.exec();
        } else {
            // No show event comes for a hidden form, so the run is called here and is over before
            // this function returns.
            form.hide();
            form.RunCalculation();
        }
        completed = form.Completed;
    } catch (...) {
        Global::EndBusyCursor();
        throw;
    }
    Global::EndBusyCursor();
    return completed;
}

} // namespace

bool ShowCalculateAllTotals()
{
    // Kinds 1 and 2 both end in UpdateAllRecs, so the paddock and season values are what tells a
    // full rebuild from a single one.
    return RunForm(1, -999, QString(), true);
}

bool CalculateTotalsForPaddockYear(int PdkID, const QString &Season, bool Show)
{
    return RunForm(2, PdkID, Season, Show);
}

bool ShowRebuildLivestockCosts()
{
    if (VekMessage::AskYesNoCancel(QStringLiteral("Livestock Activities"), QStringLiteral("Confirmation"),
                                   QStringLiteral("This process will recalculate the \"costs\" field for all your "
                                                  "Livestock records.\n\nDo you wish to proceed?"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    return RunForm(3, -999, QString(), true);
}

void RegisterCalculateTotalsCommands(const PaddocksForms::TScreenRegistrar &Register)
{
    Register(QStringLiteral("RecalculateLivestockCosts"),
             [](const QVariantList &) { return QVariant(ShowRebuildLivestockCosts()); });
    // The deletions of the lists rebuild a paddock-season's totals here.
    Registry::Entry<RecDeleteServices::TServices>().CalculateTotalsForPaddockYear =
        [](int PdkID, const QString &Year, bool Hidden) { CalculateTotalsForPaddockYear(PdkID, Year, !Hidden); };
}

TCalcTotalsForm *CalcProgressForm()
{
    return SharedForm().data();
}

void ShowCalcProgress(const QString &Caption, const QString &Heading, const QString &Line1Label,
                      const QString &Line2Label, const QString &Line3Label, int Max, bool Close)
{
    if (Close) {
        // Deleting a null pointer does nothing, so closing twice, or without a window, is
        // harmless.
        try {
            delete SharedForm().data();
            SharedForm() = nullptr;
            if (QWidget *active = QApplication::activeWindow())
                active->repaint();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Calculate Totals"));
        }
        return;
    }
    if (!SharedForm())
        SharedForm() = new TCalcTotalsForm(nullptr);
    TCalcTotalsForm *form = SharedForm();
    // Must be 0 before show, because the show event still schedules RunCalculation.
    form->Kind = 0;
    form->setWindowTitle(Caption);
    form->paHeading->SetCaption(Heading);
    // A negative Max becomes 0, and Qt draws the range 0 to 0 as a busy bar without a percentage.
    form->ProgressBar->setRange(0, std::max(Max, 0));
    form->ProgressBar->setValue(0);
    form->Label1->setText(Line1Label);
    form->LblYear->setText(Line2Label);
    form->laCrop2->setText(Line3Label);
    form->btAbort->hide();
    form->LayoutLines();
    form->ovGlobalForm1->Update();
    form->show();
    form->raise();
    form->repaint();
}

void UpdateCalcProgress(int Position, const QString &Line1Text, const QString &Line2Text, const QString &Line3Text)
{
    TCalcTotalsForm *form = SharedForm();
    if (!form)
        return;
    try {
        form->raise();
        // QProgressBar ignores a value above its maximum, so the position is capped: with a
        // maximum of 40, position 43 fills the bar instead of leaving it where it was.
        form->ProgressBar->setValue(std::min(Position, form->ProgressBar->maximum()));
        form->laPdk->setText(Line1Text);
        form->laYear->setText(Line2Text);
        form->laCrop->setText(Line3Text);
    } catch (...) {
    }
    if (SharedForm())
        SharedForm()->repaint();
    // The work runs on this thread: let the window paint, but keep the user's input for later.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void InstallCalcProgress()
{
    Registry::Entry<PadGlobals::TCalcProgressHandlers>() = {ShowCalcProgress, UpdateCalcProgress};
}

} // namespace CalculateTotals
