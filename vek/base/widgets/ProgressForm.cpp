/*
 * Runs a piece of work inside a modal window and carries its progress reports to the bar and
 * label. RunWithProgress creates the window and records it as the current one; showing it queues
 * FormActivate, which runs the work and then starts a timer that closes the window. Reports made
 * meanwhile through UpdateProgressWindow or SetProgressBar find the window through that record and
 * pass through its TProgress object. Cancelling sets a flag that the work can read and that
 * decides the result returned.
 */
#include "vek/base/widgets/ProgressForm.h"

#include "lib/ovglob/GlobalTools.h"
#include "vek/base/Progress.h"
#include "vek/base/widgets/ActiveForm.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// The QPointer turns null by itself if the window is destroyed, so fmProgress does not hand out a
// dangling pointer.
QPointer<TfmProgress> &Current()
{
    static QPointer<TfmProgress> form;
    return form;
}

// Dots anywhere in the text count: "Saving" becomes "Saving...", while "Saving... 5" is left
// alone.
QString WithDots(const QString &Text)
{
    return Text.contains(QStringLiteral("...")) ? Text : Text + QStringLiteral("...");
}

} // namespace

TfmProgress::TfmProgress(QWidget *Parent) : TovProgressWindow(Parent)
{
    setObjectName(QStringLiteral("fmProgress"));
    setWindowTitle(QStringLiteral("Progress..."));
    // It closes when its work returns: a scripted run does not close it as a window waiting for a user.
    setProperty("vekClosesItself", true);
    pnltitle()->setObjectName(QStringLiteral("pnltitle"));
    lblOp()->setObjectName(QStringLiteral("lblOp"));
    pg()->setObjectName(QStringLiteral("pg"));
    FTimer = new QTimer(this);
    FTimer->setObjectName(QStringLiteral("Timer1"));
    FTimer->setInterval(1);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, [this] { done(1); });
    // The bar and the operation text follow the widget-free progress object, and a cancel there is the Cancel
    // button's.
    FProgress = new TProgress(this);
    ProgressForm::FollowProgress(FProgress, pg(), lblOp());
    // A cancel made directly on the progress object reaches the same flag as the button.
    connect(FProgress, &TProgress::cancelled, this, [this] { FCancelled = true; });
}

void TfmProgress::CancelClick()
{
    Global::RefreshActiveForm(true);
    FCancelled = true;
    FProgress->cancel();
    TovProgressWindow::CancelClick();
}

// QDialog sends Escape and the title bar's close button here. They count as Cancel, and do nothing
// when the window was opened without that button.
void TfmProgress::reject()
{
    if (btnCancel()->isVisible())
        CancelClick();
}

void TfmProgress::ProgressEvent(int Kind, int Value)
{
    switch (Kind) {
    case 0:
        FProgress->setMaximum(Value);
        pg()->setVisible(true);
        pg()->repaint();
        Global::RefreshActiveForm(true);
        break;
    default:
        FProgress->ProgressEvent(Kind, Value);
        break;
    }
}

// The zero timer lets showing finish and the modal loop start before the work begins; work started
// right here would hold up the window's first appearance.
void TfmProgress::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (!FActivated)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    else
        Global::RefreshActiveForm(false);
}

void TfmProgress::FormActivate()
{
    if (FActivated)
        return;
    // Set before the work runs, because its reports process events and the window could be shown
    // again meanwhile, which must not start the work twice.
    FActivated = true;
    // Cancelled before the work began, so it is not run at all.
    if (FCancelled) {
        done(2);
        return;
    }
    if (Work) {
        // The flag is passed by reference, so the work sees a Cancel pressed while it is running.
        RunWork([this] { Work(FCancelled); });
        // Work routines report their own errors.
        TakeError();
    }
    FTimer->start();
}

namespace ProgressForm {

TfmProgress *fmProgress()
{
    return Current().data();
}

bool RunWithProgress(const TProgressWork &Work, const QString &Caption, const QString &Title,
                     const QString &OperationText, bool ShowCancel)
{
    // A call without work is a request to close the open window, made through the same timer that
    // ends a normal run.
    if (!Work) {
        TfmProgress *open = fmProgress();
        if (!open)
            return false;
        open->Timer1()->start();
        return !open->Cancelled();
    }
    auto *form = new TfmProgress(QApplication::activeWindow());
    Current() = form;
    // The window shrinks by the hidden button's height and a gap of 5: a button 25 high takes 30
    // off.
    if (!ShowCancel) {
        form->btnCancel()->hide();
        form->setFixedHeight(form->height() - (form->btnCancel()->height() + 5));
    }
    form->setWindowTitle(Caption.isEmpty() ? QCoreApplication::applicationName() : Caption);
    form->pnltitle()->SetCaption(Title.isEmpty() ? QStringLiteral("Processing") : Title);
    form->Progress()->setText(OperationText.isEmpty() ? QString() : OperationText + QStringLiteral("..."));
    form->Progress()->setProgress(0);
    form->Work = Work;
    form->exec();
    // Read before the form is deleted. The flag decides, not the code exec returns.
    const bool result = !form->Cancelled();
    Current() = nullptr;
    delete form;
    Global::RefreshActiveForm(false);
    return result;
}

// Without a visible window, Cancelled keeps the value the caller gave it.
void UpdateProgressWindow(int Position, const QString &OperationText, bool &Cancelled)
{
    TfmProgress *form = fmProgress();
    if (!form || !form->isVisible())
        return;
    Cancelled = form->Cancelled();
    if (OperationText == QStringLiteral(" "))
        form->Progress()->setText(QString());
    else if (!OperationText.isEmpty())
        form->Progress()->setText(WithDots(OperationText));
    form->Progress()->setProgress(Position);
    Global::RefreshActiveForm(true);
}

void SetProgressBar(int Kind, int Value)
{
    TfmProgress *form = fmProgress();
    if (!form || !form->isVisible())
        return;
    form->ProgressEvent(Kind, Value);
}

// Bar and Label are the context objects of their connections, so Qt drops each connection when its
// widget is destroyed.
void FollowProgress(TProgress *Progress, QProgressBar *Bar, QLabel *Label)
{
    // The work runs without an event loop: the bar paints at once.
    QObject::connect(Progress, &TProgress::progressChanged, Bar, [Bar](int Position, int Maximum) {
        // The maximum goes first because QProgressBar ignores a value outside its range: moving
        // from a maximum of 10 to position 50 of 100 would otherwise lose the 50.
        Bar->setMaximum(Maximum);
        Bar->setValue(Position);
        Bar->repaint();
    });
    if (Label)
        QObject::connect(Progress, &TProgress::textChanged, Label, [Label](const QString &Text) {
            Label->setText(Text);
            Label->repaint();
        });
}

} // namespace ProgressForm
