#pragma once
// The "Calculating Totals..." window. Besides the rebuild of the totals it serves other long operations as a
// shared, non-modal progress window: a heading, up to three captioned lines, a stage line and a bar, updated
// while the work runs on the GUI thread.

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TovGlobalForm;
class TovPanel;

class TCalcTotalsForm : public QDialog {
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

    int PdkID = -999;
    QString Season;
    // 0 only a progress window, 1 full rebuild, 2 one paddock and season, 3 livestock activity costs.
    int Kind = 0;
    bool ShowWindow = true;
    bool Running = false;
    bool Started = false;
    bool Aborted = false;

    // Shows or hides the three lines by their captions (an empty caption hides its line) and fits the window.
    void LayoutLines();

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void showEvent(QShowEvent *Event) override;

private:
    void RunCalculation();
};

namespace CalculateTotals {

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
