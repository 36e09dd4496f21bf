#pragma once
// The progress of the library units: the shared progress window (ovProgressWindow.h) with a task heading, an
// information line and an Abort button. OpenProgress runs the operation from inside the window's own modal loop;
// the operation reports through UpdateProgress, which also turns the user's Abort into EAbort.

#include "lib/ovcont/ovProgressWindow.h"
#include "platform/rtl/SysUtils.h"

#include <QElapsedTimer>

#include <exception>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

enum TovProgressMode { pmGuage, pmTicker };
using TCallback = std::function<void()>;

class EUserAbort : public Exception {
public:
    using Exception::Exception;
};

class TovProgressForm : public TovProgressWindow {
    Q_OBJECT
public:
    explicit TovProgressForm(QWidget *parent = nullptr);

    TovPanel *laTask;
    QLabel *laInfo;
    QProgressBar *ProgressBar;
    QPushButton *btAbort;
    QTimer *Timer1;

    TovProgressMode Mode = pmGuage;
    bool Aborted = false;
    bool Started = false;
    TCallback Operation;
    int OnePercent = 0;
    int LastPosition = 0;
    qint64 TickInterval = 0; // milliseconds
    int TickCount = 0;
    int TickSteps = 10;
    QElapsedTimer LastTick;

    void btAbortClick();
    void CancelClick() override { btAbortClick(); }
    void Timer1Timer();
    void reject() override;

private:
    friend void OpenProgressImpl(const QString &, const QString &, int, TCallback, const QString &);
    friend void CheckAbort();
    friend void CloseProgressImpl();
    int FPendingResult = -1;
    std::exception_ptr FError;
};

namespace ovProgress {

// A title names the work in the caption ("Progress - " + title).
void OpenProgress(const QString &task, const QString &info, int max, TCallback operation,
                  const QString &title = QString());
void UpdateProgress(int position);
void UpdateProgress(const QString &info);
void UpdateProgress(TovProgressMode mode, int milliseconds);
void ResetProgress(const QString &info, int max);
void CloseProgress();
bool IsProgressVisible();
QProgressBar *GetProgressBarControl();
// The window, null before the first OpenProgress.
TovProgressForm *ProgressForm();

} // namespace ovProgress
