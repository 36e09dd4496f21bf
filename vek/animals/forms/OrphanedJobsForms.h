#pragma once
// The register's two maintenance screens: "Recalculate Animal Whereabouts", which recomputes every animal's mob and
// paddock from its movement rows (or, automatic, only the flagged animals' without asking), and "Orphaned IAR Job
// Records", which lists the animals' movement rows of jobs that no longer exist and moves a job's rows into the
// store tables and back, recalculating the flagged animals when it closes.

#include "vek/base/widgets/KeyForms.h"

#include <QVariant>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

class TfmRecalculateIARWhereabouts : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmRecalculateIARWhereabouts(bool Automatic, QWidget *Parent = nullptr);

    QLabel *pnlTitle, *lblProgress;
    QProgressBar *ProgressBar1;
    QPushButton *btnOk, *btnCancel;
    QTimer *tmrAuto;
    bool Done() const { return FDone; }

    void FormShow();
    void btnOkClick();
    void tmrAutoTimer();

protected:
    void showEvent(QShowEvent *Event) override;

private:
    bool FAutomatic = false, FDone = false;
};

class TfmIAROrphanedJobs : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmIAROrphanedJobs(QWidget *Parent = nullptr);

    QTabWidget *pcPages;
    // Per page (0 current, 1 removed): the job list, its mob/paddock rows, the animals, the filter box.
    QTableWidget *grdJobs[2], *grdMobPdk[2], *grdAnimals[2];
    QCheckBox *chkMobPdk[2];
    QPushButton *btnRemove, *btnRestore, *btnOk;

    // Both job lists (re)read; the selection moves to the first job.
    void OpenJobLists();
    bool HasJobs(int Page) const;
    // The job of the page's selected row (0 without one).
    int SelectedJob(int Page) const;
    void SelectJob(int Page, int Row);
    void SelectMobPdk(int Page, int Row);
    void chkMobPdkClick(int Page);
    // "Remove Transaction" (page 0) and "Restore Transaction" (page 1) for the selected job.
    void actMoveExecute(bool Restore);
    void UpdateActions();
    // "Finished": after a move the flagged animals are recalculated first.
    void btnOkClick();
    bool Changed() const { return FChanged; }

private:
    void FillMobPdk(int Page);
    void FillAnimals(int Page);

    struct TMobPdkRow {
        QVariant FromMobID, FromPdkID, ToMobID, ToPdkID;
    };
    QList<int> FJobNos[2];
    QList<TMobPdkRow> FMobPdkRows[2];
    bool FChanged = false, FSyncing = false;
};

namespace OrphanedJobsForms {

// The recalculation screen, modal; True when a run finished.
bool RecalculateAllWhereabouts(bool Automatic);
// The orphaned records, or "No orphaned IAR records were found." when neither list holds a job.
void ShowOrphanedJobRecords();

} // namespace OrphanedJobsForms
