#pragma once
// The mob selection page of the livestock wizard: which mobs (or groups) of a farm and category a job deals with
// and how many head of each take part. The record kind of the wizard's operation decides its behaviour; the
// chosen mobs are left in the wizard state's Mobs (their head taking part as HeadInJob) and their sum in TotalTally
// for the detail pages that follow.

#include "vek/livestock/LSPickLists.h"
#include "vek/lswizard/LSPageControls.h"

#include <QWidget>

class QLabel;
class QPushButton;
class TMultiOutline;
class TovStringGrid;
class TovWizardPanel;

class TSelectTreatMobs : public QWidget {
    Q_OBJECT
public:
    explicit TSelectTreatMobs(QWidget *Parent = nullptr);
    ~TSelectTreatMobs() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *stOnlyView, *InfoHeader, *InfoText, *lblTotal, *stTotal;
    // The farm and category, the sort choice and the outlines of the mobs.
    LSPageControls::TMobChoice MobChoice;
    TovStringGrid *Selected;
    QPushButton *RemoveAllItems;

    // The record kind of the wizard's operation.
    int RecsID = 0;
    // True while the page fills itself: the handlers of user changes do nothing.
    bool Updating = false;
    // The total head and the number of rows of the edited job as loaded.
    int OriginalTotal = 0, OriginalLineCount = 0;

    void FillMobLists();
    void BuildSelectionList();
    void FillWorkTable();
    // The count typed into row Row (from 1) of the string grid, held to the mob's head.
    void SetSelectedCount(int Row);
    void RemoveAllItemsClick();
    // Sets TotalTally and the wizard's buttons; whether the page is complete.
    bool TestExitStatus();
    bool ViewOnly() const;
    // Ticks the outline items of the shown outline whose mob is MobID in PdkID, as a click does.
    void SelectMob(int MobID, int PdkID);

private:
    LSPickLists::TMobItems FMobItems, FMobItemsByMob;
    void PanelNew();
    void PanelExit();
    void SetDataEntryFormLayout();
};
