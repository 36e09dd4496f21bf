#pragma once
// The mob selection page of the livestock wizard: which mobs (or groups) of a farm and category a job deals with
// and how many head of each take part. The record kind of the wizard's operation decides its behaviour; the
// chosen mobs are left in the wizard state's Mobs (their head taking part as HeadInJob) and their sum in TotalTally
// for the detail pages that follow.

#include "vek/livestock/LSPickLists.h"
#include "vek/lswizard/LSPageControls.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class TDataSource;
class TDBGrid;
class TField;
class TovQuery;
class QPushButton;
class QTabWidget;
class TFrameSelectAnimals;
class TMultiOutline;
class TovStringGrid;
class TovWizardPanel;
class TShearingPanel;

class TSelectTreatMobs : public QWidget {
    Q_OBJECT
public:
    explicit TSelectTreatMobs(QWidget *Parent = nullptr);
    ~TSelectTreatMobs() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *stOnlyView, *InfoHeader, *InfoText, *lblTotal, *stTotal;
    // The farm and category, the sort choice and the outlines of the mobs.
    LSPageControls::TMobChoice MobChoice;
    // With individual animal records the mobs ("Select Mobs") or the animals ("Select Animals", every sex) chosen.
    QTabWidget *pcSelect;
    QWidget *tshMobs, *tshAnimals;
    TFrameSelectAnimals *FrameSelectAnimals1;
    TovStringGrid *Selected;
    QPushButton *RemoveAllItems;
    // The trading kinds' lines (lsMobSelections), their costs for all mobs and the Tools menu.
    TDBGrid *grdSel;
    std::unique_ptr<TovQuery> tbSel;
    std::unique_ptr<TDataSource> dsSel;
    QWidget *CostPanel;
    QLabel *lblCosts;
    QLineEdit *edMiscCosts;
    QPushButton *btnTools;
    QMenu *ToolsMenu;
    QAction *MaintainCustomers, *NewAgistmentPaddock, *MaintainAgistmentPaddocks, *NewBreed, *MaintainBreeds;
    // The job's stock advice notice (cattle-station mode, the kinds that carry one): the button, the Tools item
    // with its F9 shortcut (the item itself hidden) and the note shown while the job has none.
    QPushButton *btnSAN;
    QAction *SANDetails;
    QLabel *lblSANNote;
    // The shearing and crutching job's shearing, costs and labour.
    TShearingPanel *ShearingPanel = nullptr;

    // The record kind of the wizard's operation.
    int RecsID = 0;
    // True while the page fills itself: the handlers of user changes do nothing.
    bool Updating = false;
    // Guards the line count handler against its own writes.
    bool InTallyChange = false;
    // The total head and the number of rows of the edited job as loaded.
    int OriginalTotal = 0, OriginalLineCount = 0;
    // A new job's notice is kept when the page is left, cancelled or destroyed: set by leaving forward and by the
    // save, cleared on every entry and when the save does not go through.
    bool SANKept = false;
    // Every chosen mob is taken whole: the animal page after this one is passed over.
    bool SkipAnimalSelection = false;

    // The animals tab is shown: the job's animals are chosen one by one.
    bool SelectionMode() const;
    // The frame's chosen animals as the chosen mobs (each taking part with the animals picked from it), then the
    // lines and the exit test.
    void ApplyAnimalSelection();
    // A change of tab: the mobs rebuilt from the outline or from the frame.
    void pcSelectChange(bool BySender);
    void FillMobLists();
    void BuildSelectionList();
    void FillWorkTable();
    // The count typed into row Row (from 1) of the string grid, held to the mob's head.
    void SetSelectedCount(int Row);
    // Count as the head taking part of the mob at the string grid's row (from 1), there and in the outline.
    void StoreCount(int Row, int Count);
    void RemoveAllItemsClick();
    // Sets TotalTally and the wizard's buttons; whether the page is complete.
    bool TestExitStatus();
    bool ViewOnly() const;
    // Ticks the outline items of the shown outline whose mob is MobID in PdkID, as a click does.
    void SelectMob(int MobID, int PdkID);
    // Whether the kind shows its lines in the work-table grid.
    bool IsGridKind() const;
    // A line's Tally, TotalDays or CostPerHead changed: the count held to the mob's head and stored.
    void SelLineChange(TField *Field);
    // The days since arrival of the current line from the arrival picker (agistment out).
    void DaysInDialog();
    // The line of the mob at the string grid's row (from 1) unselected, as a double click does.
    void RemoveGridItem(int Row);
    void FillGridCombos();
    // The title click of a column: its value filled down into the lines that have none.
    void TitleClick(int Column);
    void NewAgistmentPaddockClick();
    double MiscCosts() const;
    // Whether the notice button is offered: cattle-station mode, a kind that carries a notice, and the notice
    // dialog installed.
    bool NoticeButtonShown() const;
    void SANDetailsClick();
    void NewBreedClick();
    void MaintainBreedsClick();
    void MaintainAgistmentPaddocksClick();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    LSPickLists::TMobItems FMobItems, FMobItemsByMob;
    // The first activation of a wizard run restores the frame's selection.
    bool Activated = false;
    // The animal page after this one works on the chosen mobs' animals.
    void BuildAnimalPages();
    void PanelNew();
    void PanelExit();
    void PanelPost();
    // The notice of a new job on a kind that carries one deleted unless it is kept.
    void DeleteUnkeptNotice();
    // The save ran this page's post and has not reported success yet.
    bool FPostPending = false;
    void ForgetFailedPost();
    // The shearing and crutching job written (its mob records, labour and contributing mobs).
    void PostShearing();
    void SetDataEntryFormLayout();
    void SetupGridFields();
};
