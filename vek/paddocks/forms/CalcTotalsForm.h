#pragma once
// The "Calculating Totals..." window: the shared progress window (ovProgressWindow.h) with a stage line, three
// captioned lines and an Abort that asks first. Besides the rebuild of the totals it serves other long operations
// as a shared, non-modal progress window, updated while the work runs on the GUI thread.

#include "lib/ovcont/ovProgressWindow.h"

#include "vek/paddocks/CalculateTotals.h"
#include "vek/paddocks/forms/PaddocksForms.h"

#include <QList>
#include <QPointer>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TProgress;
class TovGlobalForm;
class TovPanel;

class TCalcTotalsForm : public TovProgressWindow {
public:
    explicit TCalcTotalsForm(QWidget *Owner = nullptr);
    ~TCalcTotalsForm() override;

    TovPanel *Panel1 = nullptr;
    TovPanel *paHeading = nullptr;
    QLabel *Label1 = nullptr, *LblYear = nullptr, *laCrop2 = nullptr; // captions of the three lines
    QLabel *laPdk = nullptr, *laYear = nullptr, *laCrop = nullptr;    // their values
    QLabel *laStage = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *btAbort = nullptr;
    QTimer *Timer1 = nullptr;
    TovGlobalForm *ovGlobalForm1 = nullptr;
    // The run's progress and cancel; the bar and the stage line follow it, Abort cancels it.
    TProgress *Progress = nullptr;

    int PdkID = -999;
    QString Season;
    // 0 only a progress window, 1 full rebuild, 2 one paddock and season, 3 livestock activity costs.
    int Kind = 0;
    bool ShowWindow = true;
    bool Running = false;
    bool Started = false;
    bool Aborted = false;
    // A crop run that went to its end without abort or error.
    bool Completed = false;

    // Shows or hides the three lines by their captions (an empty caption hides its line) and fits the window.
    void LayoutLines();
    // Runs what Kind asks (once per form); a hidden one-paddock run calls it directly.
    void RunCalculation();
    // Asks whether to abort; Yes sets Aborted, which the running steps see at their next check.
    void btAbortClick();
    void CancelClick() override { btAbortClick(); }

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void showEvent(QShowEvent *Event) override;

private:
    // What the run shows here.
    CalculateTotals::TTotalsDisplay Display();
    // Repaints and lets pending events (the Abort button among them) through; true when aborted.
    bool ProcessMessages();
};

namespace CalculateTotals {

// The full rebuild in its modal window; true when it completed (not aborted, no error).
bool ShowCalculateAllTotals();
// The rebuild of one paddock and season, in the modal window with Show, else hidden in the caller's call; true
// when it completed.
bool CalculateTotalsForPaddockYear(int PdkID, const QString &Season, bool Show);
// Asks, then repairs the unit costs of the livestock activity records in the modal window; true when it was run
// and completed.
bool ShowRebuildLivestockCosts();

// The screen "RecalculateLivestockCosts" of the maintenance menu through Register, and the paddock-season totals
// of the lists' deletions (RecDeleteServices).
void RegisterCalculateTotalsCommands(const PaddocksForms::TScreenRegistrar &Register);

// The shared progress window; nullptr when none is shown.
TCalcTotalsForm *CalcProgressForm();
// Shows (making it when needed) or, with Close, frees the shared progress window. Empty line captions hide
// their lines; the Abort button is hidden.
void ShowCalcProgress(const QString &Caption, const QString &Heading, const QString &Line1Label,
                      const QString &Line2Label, const QString &Line3Label, int Max, bool Close);
// Moves the shared window's bar and sets the three line values, then lets it repaint; nothing without one.
void UpdateCalcProgress(int Position, const QString &Line1Text, const QString &Line2Text, const QString &Line3Text);
// Makes the window the records library's progress window (the diary rebuild shows it); the start-up calls it.
void InstallCalcProgress();

} // namespace CalculateTotals
