#pragma once
// The farms and paddocks list: a tree of farms and their paddocks on the left, the selected paddock's areas,
// details, plantings, zones, notes, pasture monitoring and centroid on the right, and the Tools menu that adds,
// edits, moves and deletes farms and paddocks. The rules of the register (PdkRegister) and the growth rates
// (GrowthRates) do the data work; this screen shows, asks and calls them.

#include "vek/paddocks/GrowthRates.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QVariant>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QListWidget;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TovQuery;
class TStringList;
class TVitPlantingPage;

// What the user may do here.
struct TPdkStatsRights {
    bool Setup = false;   // administrator or configuration administrator
    bool Details = false; // no setup right, but cropping or livestock write access
    bool Delete = false;  // the delete capability
    // From the user's permissions.
    static TPdkStatsRights Current();
};

// What the screen asks of other areas (Registry::Entry<TPdkStatsServices>()); the program connects them at
// start-up, tests their own.
struct TPdkStatsServices {
    // Another area's screen by the name of its creator; What names it to the user when it is not available.
    std::function<QVariant(const QString &What, const QString &Creator, const QVariantList &Args)> OpenScreen;
    // Rebuilds of the diaries after a deletion; the program connects the activity diaries (tests record calls).
    std::function<void()> DiaryRebuild;
};

class TPdkStatsForm : public QDialog {
    Q_OBJECT
public:
    TPdkStatsForm(int StartPdkID, const TPdkStatsRights &Rights, QWidget *Parent = nullptr);
    ~TPdkStatsForm() override;

    // ---- Controls
    QTreeWidget *PdkList() const { return FTree; }
    QLabel *laFarmPdk() const { return FTitle; }
    QTabWidget *PageControl() const { return FPages; }
    QCheckBox *cbStartCollapsed() const { return FStartCollapsed; }
    QCheckBox *cbHideNonCurrent() const { return FHideNonCurrent; }
    QPushButton *btNewFarm() const { return FNewFarm; }
    QPushButton *btNewPdk() const { return FNewPdk; }
    QPushButton *btTools() const { return FTools; }
    QMenu *ToolsMenu() const { return FToolsMenu; }
    QAction *Action(const QString &Name) const;
    // The edit of a PdkStats field on the pages ("Size", "DseArea", "IsCode", ...).
    QLineEdit *Edit(const QString &Field) const { return FEdits.value(Field); }
    QCheckBox *cbIsCurrent() const { return FIsCurrent; }
    QCheckBox *cbIsOnMilkingPlatform() const { return FMilkingPlatform; }
    QCheckBox *cbIsPartOfTheRunOff() const { return FRunOff; }
    // "Milking Platform Area (...)" and "Run-Off Area (...)" with a farm's sums.
    QLabel *lbPlatformArea() const { return FPlatformArea; }
    QLabel *lbRunOffArea() const { return FRunOffArea; }
    // The combo of an ID field: "GaugeId", "SoilId", "SoilAtDepthId", "FertLocationID", "ChemLocationID".
    QComboBox *Combo(const QString &Field) const { return FCombos.value(Field); }
    QPushButton *btNewStation() const { return FNewStation; }
    QPushButton *btNewSoil(int Tag) const { return Tag == 1 ? FNewTopSoil : FNewSubSoil; }
    QPushButton *btSoilMaintenance() const { return FSoilMaintenance; }
    QListWidget *lbProjects() const { return FProjects; }
    QCheckBox *cbxIsCapitalBlock() const { return FCapitalBlock; }
    QPushButton *btNotes() const { return FNotesButton; }
    QLabel *lbPlantsPerArea() const { return FPlantsPerArea; }
    QLineEdit *edPlantsPerHa() const { return FPlantsPerHa; }
    // The selected planting's details (viticulture-only edition).
    TVitPlantingPage *paVitDetails() const { return FVitPanel; }
    // Its number edits: "EmmitterSpacing", "TotalEmmitters", "EmitterOutput".
    QLineEdit *PlantingEdit(const QString &Field) const;
    QPushButton *btCalc() const;
    QCheckBox *cbIsIndicator() const { return FIsIndicator; }
    QComboBox *cbIndicatorPdk() const { return FIndicatorPdk; }
    QTableWidget *grdPGR() const { return FPGR; }
    QPlainTextEdit *Notes() const { return FNotes; }
    QTreeWidget *ZonesList() const { return FZones; }
    QTableWidget *grdPerennials() const { return FPlantings; }
    QPushButton *btAddPlanting() const { return FAddPlanting; }
    QPushButton *btEditPlanting() const { return FEditPlanting; }
    QPushButton *btDeletePlanting() const { return FDeletePlanting; }

    // ---- State
    int SelectedFarmID() const;
    int SelectedPdkID() const; // 0 on a farm item or none
    QString SelectedFarmName() const;
    bool EditingEnabled() const { return FEditEnabled; }
    bool Editing() const { return FEditing; }
    bool Changed() const { return FChanged; }
    bool Deleted() const { return FDeleted; }
    // Farm and paddock names of the tree, "Farm" and "Farm/Paddock", in display order.
    QStringList TreeTexts() const;

    // ---- Commands (also behind the buttons and the Tools menu)
    void BrowseClick();
    void NewFarmClick();
    void EditFarmClick();
    void DeleteFarmClick();
    void NewPdkClick();
    void EditPdkClick();
    void RenamePdkClick();
    void MovePdkClick();
    void DeletePdkClick();
    void RebuildStatsClick(bool Ask = true);
    void RecalcPerennialAreasClick();
    // The planting buttons: add one for the paddock, edit (or view) or delete the selected one.
    void AddPlantingClick();
    void EditPlantingClick();
    void DeletePlantingClick();
    void IsCurrentClick(bool Checked);
    void IsIndicatorClick(bool Checked);
    // "Is on the Milking Platform?" (Field "IsOnMilkingPlatform") and "Is part of the Run-Off?".
    void MilkingPlatformClick(const QString &Field, bool Checked);
    void NotesClick();
    // Station "New...", soil "New..." (top soil tag 1, sub soil tag 2), "Soil Type List Maintenance...".
    void NewStationClick();
    void NewSoilClick(int Tag);
    void SoilMaintenanceClick();
    // "Calc": the planting's emitters from its area, row spacing and the emitter spacing shown.
    void PlantingCalcClick();
    // Phenology "...": the growth-stage screen on the planting's crop and planting, then the planting list again.
    void PhenologyClick();
    // Posts a pending edit of the selected planting's details; false after a reported failure.
    bool PostPlanting();
    void UseDefaultGrowthRates();
    void CalculateGrowthRates();
    void UseDefaultWatchPoints();
    void SetGrowthCell(int Column, const QString &Typed);
    // Posts a pending edit of the paddock; false when a rule refused it (the screen stays as it is).
    bool PostPaddock();
    void CancelPaddock();
    void FillTree();
    void SelectPaddock(int PdkID);
    void SelectFarm(const QString &Farm);
    void ShowSelection();
    void UpdateToolsMenu();
    // What closing does: post, then rebuild the diaries after a deletion.
    void CloseScreen();

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void BuildControls();
    void BuildAreaPage(QWidget *Page);
    void BuildGeneralPage(QWidget *Page);
    void BuildPasturePage(QWidget *Page);
    void BuildOtherPages();
    void BuildToolsMenu();
    void ApplyVisibility();
    QLineEdit *AddEdit(QWidget *Page, const QString &Field, const QString &Caption, int Left, int Top,
                       bool ReadOnly = false);
    void LoadPaddock(int PdkID);
    void ShowFarmSums(int FarmID);
    void ShowPaddockValues();
    void LoadIndicatorPanel();
    void LoadProjects();
    void LoadPlanting();
    void BeginPlantingEdit();
    void FillStationAndSoils();
    QComboBox *AddCombo(QWidget *Page, const QString &Field, const QString &Caption, int Left, int Top);
    void ShowMilkingPlatform(int FarmID, bool Paddock);
    QVariant OpenScreen(const QString &What, const QString &Creator, const QVariantList &Args);
    void FillZones();
    void FillPlantings();
    void UpdatePlantingButtons();
    int SelectedPlanting() const;
    void SetEditEnabled(bool Enabled);
    void BeginEdit();
    void FieldEdited(const QString &Field);
    QTreeWidgetItem *ItemAt(int Index) const;
    int ItemIndex(const QTreeWidgetItem *Item) const;
    QList<QTreeWidgetItem *> Items() const;
    QTreeWidgetItem *FarmItem(const QString &Farm) const;
    bool NeedFarm();
    bool NeedPaddock();
    void Note(const QString &Text);
    void Refuse(const QString &Text);
    int Ask(const QString &Text);
    void SelectNeighbour(int OldIndex);
    void ShowEmpty();
    QString AnimalsSentence() const;
    bool AgistmentHasLivestockMoves(int PdkID) const;
    int FarmCount() const;

    TPdkStatsRights FRights;
    int FStartPdkID;
    bool FLoading = true;
    bool FChanged = false;
    bool FDeleted = false;
    bool FEditEnabled = false;
    bool FEditing = false;
    bool FClosed = false;
    int FRememberedFarm = 0;
    int FSeasonBreak = 4;
    std::unique_ptr<TovQuery> FPdk;

    QTreeWidget *FTree;
    QLabel *FTitle;
    QTabWidget *FPages;
    QCheckBox *FStartCollapsed;
    QCheckBox *FHideNonCurrent;
    QPushButton *FNewFarm, *FNewPdk, *FBrowse, *FTools, *FClose, *FPost, *FCancel, *FHelp;
    QMenu *FToolsMenu;
    QHash<QString, QAction *> FActions;
    QHash<QString, QLineEdit *> FEdits;
    QCheckBox *FIsCurrent;
    QCheckBox *FMilkingPlatform, *FRunOff;
    QLabel *FPlatformArea, *FRunOffArea;
    QHash<QString, QComboBox *> FCombos;
    QSet<QString> FCombosEdited; // only a combo the user changed is written: an ID missing from its list stays
    QPushButton *FNewStation, *FNewTopSoil, *FNewSubSoil, *FSoilMaintenance, *FNotesButton;
    QWidget *FStoragePanel, *FProjectsPanel;
    QListWidget *FProjects;
    QCheckBox *FCapitalBlock;
    QLabel *FPlantsPerArea;
    QLineEdit *FPlantsPerHa;
    TVitPlantingPage *FVitPanel;
    std::unique_ptr<TovQuery> FPlanting;
    bool FPlantingEditing = false;
    QCheckBox *FIsIndicator;
    QComboBox *FIndicatorPdk;
    QLabel *FIndicatorLabel;
    QTableWidget *FPGR;
    QPlainTextEdit *FNotes;
    QTreeWidget *FZones;
    QWidget *FAreaPage, *FGeneralPage, *FPerennialPage, *FZonesPage, *FNotesPage, *FPasturePage, *FOtherPage;
    QLabel *FRowsLabel;
    QTableWidget *FPlantings;
    QPushButton *FAddPlanting, *FEditPlanting, *FDeletePlanting;
};

namespace PdkStatsScreen {

// The creator: builds the screen on the paddock (0 none), shows it modally and frees it; true when a farm or
// paddock was changed or deleted.
bool ShowFarmsAndPaddocksList(int PdkID);
// Installs the screen behind the area page's hook.
void Register();

} // namespace PdkStatsScreen
