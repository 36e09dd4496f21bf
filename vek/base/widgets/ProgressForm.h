#pragma once
// The progress window: runs a piece of work modally once the window is on screen, with a title, an operation
// text, a progress bar and a Cancel button whose flag the work reads at its progress reports. The work runs
// inside the window's modal loop; its reports let pending events run, so the window repaints, Cancel can be
// pressed and the work may show other boxes. The bar and the operation text follow the window's progress object
// (Progress.h), which work without widgets reports to, and Cancel cancels it.

#include "lib/ovcont/ovProgressWindow.h"

#include <functional>

class QLabel;
class QProgressBar;
class QTimer;
class TProgress;
class TovPanel;

// The work: reads (and may set) the cancelled flag while it runs. What it throws is swallowed: work routines
// report their own errors.
using TProgressWork = std::function<void(bool &Cancelled)>;

class TfmProgress : public TovProgressWindow {
    Q_OBJECT
public:
    explicit TfmProgress(QWidget *Parent = nullptr);

    TovPanel *pnltitle() const { return Heading(); }
    QLabel *lblOp() const { return Operation(); }
    QProgressBar *pg() const { return Bar(); }
    QPushButton *btnCancel() const { return CancelButton(); }
    QTimer *Timer1() const { return FTimer; }
    // The widget-free progress and cancel that the bar follows.
    TProgress *Progress() const { return FProgress; }

    bool Cancelled() const { return FCancelled; }
    bool &CancelledFlag() { return FCancelled; }

    // Progress of database work: 0 sets the maximum, 1 the position, 2 steps by one.
    void ProgressEvent(int Kind, int Value);

    TProgressWork Work;
    // While the work runs (Working()) only the flag is set; the window closes when the work returns.
    void CancelClick() override;

protected:
    void showEvent(QShowEvent *Event) override;
    void reject() override;

private:
    QTimer *FTimer;
    TProgress *FProgress;
    bool FCancelled = false;
    bool FActivated = false;

    void FormActivate();
};

namespace ProgressForm {

// The open progress window, or nullptr.
TfmProgress *fmProgress();

// With Work: shows the window modally, runs Work once it is on screen and returns True unless it was cancelled.
// Caption empty: the application's title; Title empty: "Processing"; OperationText gets "..." when not empty.
// Without Work: asks an open window to close and returns True unless it was cancelled; False with none open.
bool RunWithProgress(const TProgressWork &Work, const QString &Caption, const QString &Title,
                     const QString &OperationText, bool ShowCancel);
// A report from inside the work: the cancelled flag is read, the text replaced (" " clears it, empty keeps it,
// "..." added when missing) and the bar moved. Nothing without a visible window.
void UpdateProgressWindow(int Position, const QString &OperationText, bool &Cancelled);
// The three-kind progress of database work on the open window.
void SetProgressBar(int Kind, int Value);
// A screen's own bar, and its operation label when given, follow a progress object for as long as both live.
void FollowProgress(TProgress *Progress, QProgressBar *Bar, QLabel *Label = nullptr);

} // namespace ProgressForm
