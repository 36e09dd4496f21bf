/*
 * Runs an operation behind a modal progress window and lets it report and be aborted. OpenProgress
 * resets the window's state, starts Timer1 and enters exec; the timer then calls the operation on
 * the same thread, inside the modal loop. An Abort click sets a flag that CheckAbort, called from
 * UpdateProgress, turns into EAbort to unwind the operation. RunWork keeps what was thrown,
 * Timer1Timer closes the window and OpenProgress raises the error for its caller. An operation
 * that succeeds must call CloseProgress, or the window stays open after it returns.
 */
#include "lib/ovcont/ovProgress.h"

#include "lib/ovglob/GlobalTools.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cfenv>
#include <cmath>

namespace {
// One window serves successive runs. QPointer turns null if the window's parent deletes it, and
// the next OpenProgress then builds a new one.
QPointer<TovProgressForm> g_form;

bool Showing()
{
    return g_form && g_form->isVisible();
}
} // namespace

TovProgressForm::TovProgressForm(QWidget *parent) : TovProgressWindow(parent)
{
    setObjectName(QStringLiteral("Progress"));
    setWindowTitle(QStringLiteral("Progress"));
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint);
    laTask = Heading();
    laTask->setObjectName(QStringLiteral("laTask"));
    // The base accessor needs its class name here because the callback member Operation hides it.
    laInfo = TovProgressWindow::Operation();
    laInfo->setObjectName(QStringLiteral("laInfo"));
    ProgressBar = Bar();
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    btAbort = CancelButton();
    btAbort->setText(QStringLiteral("&Abort"));
    btAbort->setObjectName(QStringLiteral("btAbort"));
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(5);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TovProgressForm::btAbortClick()
{
    Aborted = true;
    FPendingResult = QDialog::Rejected;
    // While the operation runs the abort waits for its next update; otherwise the window closes now.
    if (!Working())
        done(QDialog::Rejected);
}

// QDialog sends Escape and a close of the window here, so both count as Abort instead of hiding
// the window under a running operation.
void TovProgressForm::reject()
{
    btAbortClick();
}

void TovProgressForm::Timer1Timer()
{
    Timer1->stop();
    if (Started)
        return;
    Started = true;
    QApplication::processEvents();
    if (!Operation)
        return;
    RunWork(Operation);
    // Kept and raised again by OpenProgress once the modal loop has ended.
    FError = TakeError();
    // A negative value means no result yet; an operation that failed by itself gets one here so
    // that the window closes.
    if (FError && FPendingResult < 0)
        FPendingResult = QDialog::Rejected;
    if (FPendingResult >= 0)
        done(FPendingResult);
}

// Aborted stays set until the next OpenProgress, so an operation that swallows EAbort meets it
// again at its next report.
void CheckAbort()
{
    if (g_form && g_form->Aborted) {
        g_form->FPendingResult = QDialog::Rejected;
        throw EAbort();
    }
}

void OpenProgressImpl(const QString &task, const QString &info, int max, TCallback operation, const QString &title)
{
    if (!g_form)
        g_form = new TovProgressForm(QApplication::activeWindow());
    TovProgressForm *f = g_form;
    f->Mode = pmGuage;
    f->TickCount = 0;
    f->TickSteps = 10;
    // The window is kept between runs: a caption of an earlier run must not name this one.
    f->setWindowTitle(title.isEmpty() ? QStringLiteral("Progress") : QStringLiteral("Progress - ") + title);
    f->laTask->SetCaption(task);
    f->laInfo->setText(info);
    f->ProgressBar->setMaximum(std::max(0, max));
    f->ProgressBar->setValue(0);
    // Halves go to the even neighbour.
    const int oldRounding = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // A max of 250 gives 2.5 and so 2, 350 gives 3.5 and so 4; up to 50 the result is 0 and each
    // step forward counts.
    f->OnePercent = int(std::nearbyint(max / 100.0));
    std::fesetround(oldRounding);
    f->LastPosition = 0;
    f->Operation = std::move(operation);
    f->Aborted = false;
    f->FError = nullptr;
    f->FPendingResult = -1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f->Started = false;
    f->Timer1->start();
    const int result = f->exec();
    QApplication::restoreOverrideCursor();
    f->Timer1->stop();
    std::exception_ptr error = f->FError;
    f->FError = nullptr;
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const EAbort &) {
            throw;
        } catch (...) {
            if (!f->Aborted)
                throw;
        }
    }
    if (result == QDialog::Rejected || f->Aborted)
        throw EAbort();
}

void CloseProgressImpl()
{
    if (!g_form)
        return;
    g_form->ProgressBar->setValue(g_form->ProgressBar->maximum());
    // Drawn at once, since an ordinary update would wait for the event loop that the operation
    // still holds up.
    g_form->ProgressBar->repaint();
    if (!g_form->isVisible())
        return;
    g_form->FPendingResult = QDialog::Accepted;
    if (!g_form->Working())
        g_form->done(QDialog::Accepted);
    // The default cursor for the rest of the run; OpenProgress takes this one off again.
    QApplication::restoreOverrideCursor();
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

namespace ovProgress {

void OpenProgress(const QString &task, const QString &info, int max, TCallback operation, const QString &title)
{
    OpenProgressImpl(task, info, max, std::move(operation), title);
}

void UpdateProgress(int position)
{
    if (!Showing())
        return;
    TovProgressForm *f = g_form;
    QProgressBar *bar = f->ProgressBar;
    if (f->Mode == pmGuage) {
        // With OnePercent 10 and LastPosition 40, a report of 50 is skipped and 51 passes. A step
        // back passes too, but the bar itself goes back just for 0: standing at 60, it ignores a
        // 40, which still becomes LastPosition.
        if (position - f->LastPosition > f->OnePercent || position < f->LastPosition) {
            try {
                if (position == 0 || (position <= bar->maximum() && position > bar->value())) {
                    bar->setValue(position);
                    bar->repaint();
                }
                QApplication::processEvents();
            } catch (...) {
            }
            f->LastPosition = position;
        }
    } else if (!f->LastTick.isValid() || f->LastTick.nsecsElapsed() > f->TickInterval * 1000000) {
        // The count runs from 0 to TickSteps and then wraps to 0; count 3 of 10 steps with a
        // maximum of 100 sets the bar to 30.
        f->TickCount = f->TickCount + 1 > f->TickSteps ? 0 : f->TickCount + 1;
        bar->setValue(int(double(bar->maximum()) / f->TickSteps * f->TickCount));
        f->LastTick.start();
    }
    CheckAbort();
}

void UpdateProgress(const QString &info)
{
    if (!Showing())
        return;
    g_form->laInfo->setText(info);
    g_form->laInfo->repaint();
    QApplication::processEvents();
    CheckAbort();
}

void UpdateProgress(TovProgressMode mode, int milliseconds)
{
    if (!Showing())
        return;
    g_form->Mode = mode;
    SysUtils::EncodeTime(0, 0, 0, milliseconds); // raises the conversion error for 1000 and more
    g_form->TickInterval = milliseconds;
    QApplication::processEvents();
    CheckAbort();
}

// LastPosition is left alone, so a first report below it counts as a step back and is handled at
// once.
void ResetProgress(const QString &info, int max)
{
    if (!g_form)
        return;
    if (!info.isEmpty())
        g_form->laInfo->setText(info);
    g_form->ProgressBar->setMaximum(std::max(0, max));
    g_form->ProgressBar->setValue(0);
}

void CloseProgress()
{
    CloseProgressImpl();
}

bool IsProgressVisible()
{
    return Showing();
}

QProgressBar *GetProgressBarControl()
{
    return g_form ? g_form->ProgressBar : nullptr;
}

TovProgressForm *ProgressForm()
{
    return g_form;
}

} // namespace ovProgress
