/*
 * Shows a small progress window, either as a dialog that runs its own calculation or as one shared
 * window that reports work done by a caller. Showing the window queues RunCalculation for the next
 * pass of the event loop. The CalculateTotals functions create, fill, refresh and delete the
 * shared window, which they reach through one guarded pointer. Callers first show it with captions
 * and a maximum, then report positions, then call again with Close set. InstallCalcProgress puts
 * the showing and updating functions in the registry.
 */
#include "vek/paddocks/CalcTotalsForm.h"

#include "lib/ovglob/GlobalTools.h"
#include "vek/records/CalcProgress.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

QPointer<TCalcTotalsForm> &SharedForm()
{
    // A QPointer turns null by itself when the form is deleted elsewhere, so a test for null is
    // enough before use.
    static QPointer<TCalcTotalsForm> form;
    return form;
}

// In pixels: the heading fills 0 to 30 and the stage text 36 to 52, so the first line starts below
// both at 58.
constexpr int PanelWidth = 364, LineTop = 58, LineHeight = 22, BarHeight = 18;

} // namespace

TCalcTotalsForm::TCalcTotalsForm(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("CalcTotalsForm"));
    setWindowTitle(QStringLiteral("Calculating Totals..."));
    // CustomizeWindowHint drops the default title bar buttons, so the window has a title but no
    // close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    ovGlobalForm1 = new TovGlobalForm(this);
    Panel1 = new TovPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetTag(6);
    Panel1->move(8, 8);
    paHeading = new TovPanel(Panel1);
    paHeading->setObjectName(QStringLiteral("paHeading"));
    paHeading->SetTag(1);
    paHeading->SetCaption(QStringLiteral("Calculating Totals"));
    paHeading->setGeometry(0, 0, PanelWidth, 30);
    laStage = new QLabel(Panel1);
    laStage->setObjectName(QStringLiteral("laStage"));
    laStage->setAlignment(Qt::AlignCenter);
    laStage->setGeometry(8, 36, PanelWidth - 16, 16);
    auto line = [this](QLabel *&Caption, QLabel *&Value, const char *CaptionName, const char *ValueName,
                       const QString &Text) {
        Caption = new QLabel(Text, Panel1);
        Caption->setObjectName(QLatin1String(CaptionName));
        Caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Value = new QLabel(Panel1);
        Value->setObjectName(QLatin1String(ValueName));
        // Plain text keeps a value that contains markup characters from being drawn as rich text.
        Value->setTextFormat(Qt::PlainText);
    };
    line(Label1, laPdk, "Label1", "laPdk", QStringLiteral("Paddock :"));
    line(LblYear, laYear, "LblYear", "laYear", QStringLiteral("Season :"));
    line(laCrop2, laCrop, "laCrop2", "laCrop", QStringLiteral("Crop :"));
    ProgressBar = new QProgressBar(Panel1);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    btAbort = new QPushButton(QStringLiteral("Abort"), this);
    btAbort->setObjectName(QStringLiteral("btAbort"));
    // Otherwise Qt could make Abort the default button of the dialog, and Enter would press it.
    btAbort->setAutoDefault(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // One tick is enough: a second after the timer is started it stops itself and ends the dialog
    // as Accepted.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        done(QDialog::Accepted);
    });
    connect(btAbort, &QPushButton::clicked, this, [this] { btAbortClick(); });
    // FormCreate
    laStage->clear();
    laPdk->clear();
    laYear->clear();
    laCrop->clear();
    LayoutLines();
}

TCalcTotalsForm::~TCalcTotalsForm()
{
    Timer1->stop();
    // Another instance may be the shared one, so the pointer is cleared only when it refers to
    // this form.
    if (SharedForm() == this)
        SharedForm() = nullptr;
}

// Stacks the lines that have a caption and fits the window to them. With three captions top goes
// 58, 80, 102 and ends at 124: the bar sits at 130, the panel is 158 high and the window 206. With
// two, top ends at 102 and the window is 184 high. Call it again after changing a caption.
void TCalcTotalsForm::LayoutLines()
{
    int top = LineTop;
    const std::pair<QLabel *, QLabel *> lines[] = {{Label1, laPdk}, {LblYear, laYear}, {laCrop2, laCrop}};
    for (const auto &[caption, value] : lines) {
        const bool shown = !caption->text().isEmpty();
        caption->setVisible(shown);
        value->setVisible(shown);
        if (!shown)
            continue;
        caption->setGeometry(8, top, 96, LineHeight - 4);
        value->setGeometry(110, top, PanelWidth - 118, LineHeight - 4);
        top += LineHeight;
    }
    ProgressBar->setGeometry(8, top + 6, PanelWidth - 16, BarHeight);
    Panel1->resize(PanelWidth, top + 6 + BarHeight + 10);
    btAbort->setGeometry((PanelWidth + 16 - 75) / 2, Panel1->y() + Panel1->height() + 8, 75, 24);
    // The 40 is a gap of 8, the button's 24 and a margin of 8; it is kept even when Abort is
    // hidden.
    setFixedSize(PanelWidth + 16, Panel1->y() + Panel1->height() + 40);
}

void TCalcTotalsForm::keyPressEvent(QKeyEvent *Event)
{
    // Ctrl+Alt+0 closes the window at once, whatever runs.
    if (Event->key() == Qt::Key_0 && (Event->modifiers() & Qt::ControlModifier) &&
        (Event->modifiers() & Qt::AltModifier)) {
        // The pointer is cleared first, so later progress calls find no window and do nothing.
        // Deletion is deferred because the form is still handling its own key event.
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

namespace CalculateTotals {

TCalcTotalsForm *CalcProgressForm()
{
    return SharedForm().data();
}

void ShowCalcProgress(const QString &Caption, const QString &Heading, const QString &Line1Label,
                      const QString &Line2Label, const QString &Line3Label, int Max, bool Close)
{
    // Closing ignores the other arguments and may be repeated, since deleting a null pointer does
    // nothing.
    if (Close) {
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
    // Set before show(), because showing queues RunCalculation.
    form->Kind = 0;
    form->setWindowTitle(Caption);
    form->paHeading->SetCaption(Heading);
    // A Max of zero or less gives the range 0 to 0, which Qt draws as a busy bar without a
    // position.
    form->ProgressBar->setRange(0, std::max(Max, 0));
    form->ProgressBar->setValue(0);
    form->Label1->setText(Line1Label);
    form->LblYear->setText(Line2Label);
    form->laCrop2->setText(Line3Label);
    form->btAbort->hide();
    // Must follow the captions, as an empty one hides its line and shortens the window.
    form->LayoutLines();
    form->ovGlobalForm1->Update();
    form->show();
    form->raise();
    // Paints now, as the caller goes on working on this thread without returning to the event
    // loop.
    form->repaint();
}

// Does nothing when no window is up. Processing events here also lets due timers run, the queued
// RunCalculation among them, so other code of the form can run inside this call.
void UpdateCalcProgress(int Position, const QString &Line1Text, const QString &Line2Text, const QString &Line3Text)
{
    TCalcTotalsForm *form = SharedForm();
    if (!form)
        return;
    try {
        form->raise();
        // Qt ignores a value above the maximum, which would leave the bar where it was. With a
        // maximum of 40, position 41 is shown as 40.
        form->ProgressBar->setValue(std::min(Position, form->ProgressBar->maximum()));
        form->laPdk->setText(Line1Text);
        form->laYear->setText(Line2Text);
        form->laCrop->setText(Line3Text);
    } catch (...) {
    }
    // Read again instead of using form, since the pointer is null if the window has gone
    // meanwhile.
    if (SharedForm())
        SharedForm()->repaint();
    // The work runs on this thread: let the window paint, but keep the user's input for later.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void InstallCalcProgress()
{
    // The order in the braces must match the order of the handler fields: showing first, then
    // updating.
    Registry::Entry<PadGlobals::TCalcProgressHandlers>() = {ShowCalcProgress, UpdateCalcProgress};
}

} // namespace CalculateTotals
