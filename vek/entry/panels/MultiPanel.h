#pragma once
// The base of the activity wizard's entry pages: a page panel with the title labels, the entry rows of the page
// in a work table ("NewRecs") whose new, deleted and cancelled rows move the job's entry row count, and the
// "Allocate Costs" command. Each page copies its rows into the record tables in its post step.

#include "vek/records/PadWizGlobals.h"

#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QVBoxLayout;
class TovQuery;
class TovWizardPanel;

class TMultiPanelForm : public QWidget, public PadWizGlobals::TEntryDatasetSource {
    Q_OBJECT
public:
    // WorkTable: the work table of the page's entry rows, emptied when the page is made.
    TMultiPanelForm(int ActivityID, const QString &WorkTable, QWidget *Parent = nullptr);
    ~TMultiPanelForm() override;

    const int ActivityID;
    TovWizardPanel *ovWizardPanel1;
    QLabel *DialogTitle, *ChemSprayTitle, *SeedDetailsTitle;
    QAction *AllocateCosts1;
    std::unique_ptr<TovQuery> NewRecs;
    // Where a page puts its own controls.
    QVBoxLayout *Body;

    TDataSet *FindEntryDataset(const QString &Name) const override;

protected:
    // Copies the entry rows into the record tables; runs inside the wizard's transaction.
    virtual void SaveRecords() = 0;
    // Called after rows changed, to redraw what shows them.
    virtual void RowsChanged() {}

    const QString m_WorkTable;
};
