#pragma once
// The move-stock page: which mobs move (an outline of one farm and category at the job's moment, by paddock or by
// mob) and where to (paddocks of a "To" farm with their stocking rates). With individual animal records in full
// use a second tab picks animals by hand instead, through the animal selection frame; the mobs they belong to and
// the number chosen of each are then what moves. The choice is staged in the wizard state's Mobs and DestPaddocks
// for the movements page.

#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/lswizard/LSPageControls.h"

#include <QSet>
#include <QWidget>

class QComboBox;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class TFrameSelectAnimals;
class TMultiOutline;
class TovStringGrid;
class TovWizardPanel;

class TMoveStockFrm : public QWidget {
    Q_OBJECT
public:
    explicit TMoveStockFrm(QWidget *Parent = nullptr);
    ~TMoveStockFrm() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *stOnlyView, *lbFromFarm, *Label1, *lbToX, *PaddocksSelected, *MobsSelected;
    QComboBox *cbFromFarm, *cbStocktype, *cbToX;
    QCheckBox *cbShowMobCodes;
    QRadioButton *rbSortPaddock, *rbSortMob;
    QStackedWidget *Notebook1;
    TMultiOutline *moGroups, *moMobCodes, *MOMobCodesPdk, *moDestPaddocks;
    QPushButton *ClearDestPdks, *RemoveAllItems;
    TovStringGrid *Selected;
    QTabWidget *pcSelect;
    QWidget *tshMobs, *tshAnimals;
    TFrameSelectAnimals *FrameSelectAnimals1;

    int ToFarmID = 0;
    bool Loading = false;

    void FillMobOutline();
    bool BuildSelectionList();
    void ShowSelectedMobs();
    bool UpdateNextButton();
    void FillToFarmCombo();
    void SelectToFarm();
    void FillDestinationPaddocks();
    void moDestPaddocksSelect();
    void ClearDestPdksClick();
    void RemoveAllItemsClick();
    void DeselectMobOfRow(int Row);
    void SelectedDblClick();
    void cbFromFarmChange();
    // An edited job: its destination paddocks selected.
    void SelectJobDestinations();
    // The tab change: the staged mobs rebuilt from the active tab's choice.
    void pcSelectChange(bool ByUser);
    // The frame's ticked animals regrouped into the staged mobs; whether Next may be pressed.
    bool AnimalsChanged();
    bool AnimalTabActive() const;

    // Ticks the outline items of the current page whose mob is MobID in PdkID; the destination item of PdkID.
    void SelectMob(int MobID, int PdkID);
    void SelectDestination(int PdkID);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // An edited job: the mobs at its moment with its own selected; false when it cannot be loaded.
    bool LoadEditedJob();
    int FMouseRow = -1;
    bool FFirstActivation = true;
    // The destination PdkIDs chosen before the last change (the animal tab keeps one destination).
    QSet<int> FLastDests;
    LSPickLists::TMobItems FMobItems, FMobItemsByMob;
    // Every farm's mobs at the job's moment, for the mobs of hand-picked animals.
    LSPickLists::TMobItems FAnimalMobItems;
    LSGrazingCalcs::TPdkItems FDestItems;
    LSPageControls::TMobChoice FChoice;
    TMultiOutline *CurrentOutline() const;
    static void FillOutline(TMultiOutline *Outline, const LSPickLists::TMobItems &Items);
};
