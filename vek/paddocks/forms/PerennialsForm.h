#pragma once
// The perennial crop dialog: one PerennialCrops row (a vineyard or orchard block on a paddock) with its crop,
// variety, seasons and area, and in the horticulture mode its rootstock, clone, target yield and the sections and
// rows of its layout. Opened from the paddock setup screen to add, edit or delete a planting.

#include "vek/base/widgets/KeyForms.h"
#include "vek/paddocks/Plantings.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDBGrid;
class TDataSet;
class TDataSource;
class TovQuery;
class TovTable;

namespace Perennials {

// The master-list dialogs and the configuration deletion the dialog calls (Registry::Entry<TListServices>()); the
// lists module installs them (until then nothing is added and nothing is deleted).
struct TListServices {
    // Appends a crop to the given CropNames table; true when one was added.
    std::function<bool(TDataSet *CropTable)> ShowNewCropDialog;
    // Appends a variety of the crop (with the crop's plant units) to the given CropVarieties query.
    std::function<bool(TDataSet *VarietyQuery, int CropID, int PlantUnitID)> ShowNewVarietyDialog;
    // Mode 1 adds a rootstock, 0 a clone of the variety; true when the list changed.
    std::function<bool(int Mode, QString &Name, int VarietyID, int &RecordID)> ShowAddCloneNameDialog;
    // The configuration-item deletion (kind 1: a perennial crop with everything that depends on it).
    std::function<bool(int Kind, int ID)> DeleteFromConfig;
    // The master grape crop's configuration copied to a new crop of a viticulture-only dataset.
    std::function<void(int CropID)> CopyMasterCropConfig;
};

} // namespace Perennials

class TPerennialsForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    // The planting row is opened by the entry routines (NewPlanting or LocatePlanting).
    TPerennialsForm(int PdkID, double ArableArea, QWidget *Parent = nullptr);
    ~TPerennialsForm() override;

    // Appends a new planting with its defaults.
    void NewPlanting();
    // Opens the planting for editing; false when it cannot be found.
    bool LocatePlanting(int AutoRecID);
    // What "on show" does: captions, lists, labels, panels and the layout totals.
    void PrepareToShow();

    // OK's checks and the save, in order; true when the dialog may close with OK.
    bool SaveAndClose();
    // Cancels the record and a pending section; for a new planting its sections and rows go too.
    void CancelEdits();

    // Hidden commands: Alt+F9 (crop summaries take the planting areas) and Ctrl+Shift+1 (lifts the lock).
    void AutoEditCropAreas();
    void LiftPartialLock();

    // Sections: add (a new row in the grid), delete the current one (asks), open the row details.
    void AddSection();
    void DeleteCurrentSection();
    void RowDetailsClick();
    // Posts a pending section edit; false when it failed or was refused.
    bool PostSections();
    // Recomputes the layout totals from the rows into the record and the totals label.
    void RecalcTotals();

    // "New..." buttons.
    void NewCropClick();
    void NewVarietyClick();
    void NewRootstockClick();
    void NewCloneClick();

    // Selecting list entries as the user would.
    void SelectCrop(int CropID);
    void SelectVariety(int VarietyID);

    TovQuery *Planting() const { return FCrop.get(); }
    TovQuery *Sections() const { return FSections.get(); }
    int PerennialID() const;
    bool IsEdit() const { return FIsEdit; }
    bool PartiallyLocked() const { return FPartialLock; }
    bool Horticulture() const { return FHorticulture; }

    QComboBox *cbCropNames() const { return FCropNames; }
    QComboBox *cbVarieties() const { return FVarieties; }
    QComboBox *cbPerenialSeason() const { return FSeason; }
    QComboBox *cbRetiredYear() const { return FRetired; }
    QComboBox *cbRootstocks() const { return FRootstocks; }
    QComboBox *cbClones() const { return FClones; }
    QPushButton *btnNewCrop() const { return FNewCrop; }
    QPushButton *btnNewVariety() const { return FNewVariety; }
    QPushButton *btnRootstock() const { return FNewRootstock; }
    QPushButton *btnClone() const { return FNewClone; }
    QLineEdit *edtArea() const { return FArea; }
    QLabel *lblAreaofArable() const { return FAreaOfArable; }
    QWidget *pnlYields() const { return FYields; }
    QLineEdit *edtTargetYieldPerHa() const { return FTargetPerArea; }
    QLineEdit *edtTargetYield() const { return FTargetYield; }
    QWidget *pnlSections() const { return FSectionsPanel; }
    QLineEdit *edtRowSpace() const { return FRowSpace; }
    QLineEdit *edtPlantsPerArea() const { return FPlantSpace; }
    QLineEdit *edtRowDirection() const { return FRowDirection; }
    TDBGrid *grdSections() const { return FGrid; }
    QPushButton *btnAddSection() const { return FAddSection; }
    QPushButton *btnDeleteSection() const { return FDeleteSection; }
    QPushButton *btnRowDetails() const { return FRowDetails; }
    QLabel *pnlSectionTitle() const { return FSectionTitle; }
    QLabel *lblPerennialArea() const { return FTotalsLabel; }

protected:
    bool FormKeyPress(QKeyEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildControls();
    void LoadCropLists();
    void LoadRootstocks();
    void LoadClones();
    void FillVarietyCombo();
    void FillSeasonList();
    void FillRetiredList();
    void LoadControls();
    void OpenSections();
    void UpdateSectionButtons();
    void RefreshGrid();
    // Commits or rolls back the transaction a section save opened (nothing when none is open).
    void EndSectionTransaction(bool Commit);
    void ApplyLock();
    void ShowLockNote();
    void CropChanged();
    void VarietyChanged();
    void AreaChanged();
    void SpacingChanged();
    void TargetPerAreaChanged();
    void TargetYieldChanged();
    void RecalcTargetYieldPerArea();
    void HarvestUnitLabels();
    void Note(const QString &Text, QWidget *Focus);
    bool ValidateArea();
    void PostPlanting();
    void SetField(const char *Name, const QVariant &Value);
    double Field(const char *Name) const;
    double PlantSpacing() const;
    int SelectedID(const QComboBox *Combo) const;
    void SelectID(QComboBox *Combo, int ID);
    // Section dataset events.
    void SectionNewRecord();
    void SectionBeforePost();
    void SectionAfterPost();
    void SectionPlantsChanged(bool First);
    void SectionLengthChanged(bool First);

    int FPdkID;
    double FArableArea;
    bool FIsEdit = false;
    bool FPartialLock = false;
    bool FHorticulture = false;
    bool FVitOnly = false;
    bool FSedrowick = false;
    bool FLoading = false;
    bool FSetting = false;
    int FOrigCropID = -1, FOrigVarietyID = -1;
    QString FOrigSeason, FOrigRetired;
    double FOrigArea = 0;
    int FLastRowCount = 1;
    bool FSectionTransaction = false;
    bool FSectionRefused = false;
    double FTargetPerAreaValue = 0;

    std::unique_ptr<TovQuery> FCrop;
    std::unique_ptr<TovQuery> FSections;
    std::unique_ptr<TDataSource> FSectionsSource;
    // Crop ID -> (name, its varieties); variety ID -> (name, crop ID).
    struct TVariety {
        QString Name;
        int CropID;
    };
    QMap<int, QString> FCropList;
    QMap<int, QList<int>> FCropVarieties;
    QMap<int, TVariety> FAllVarieties;

    QLabel *FCropLabel, *FVarietyLabel, *FSeasonLabel, *FRetiredLabel, *FRootstockLabel, *FCloneLabel;
    QComboBox *FCropNames, *FVarieties, *FSeason, *FRetired, *FRootstocks, *FClones;
    QPushButton *FNewCrop, *FNewVariety, *FNewRootstock, *FNewClone;
    QLineEdit *FArea;
    QLabel *FAreaOfArable, *FHeading;
    QWidget *FYields;
    QLineEdit *FTargetPerArea, *FTargetYield;
    QLabel *FTargetPerAreaUnit, *FTargetYieldUnit;
    QWidget *FSectionsPanel;
    QLineEdit *FRowSpace, *FPlantSpace, *FRowDirection;
    QLabel *FRowSpaceUnit, *FPlantSpaceUnit;
    TDBGrid *FGrid;
    QPushButton *FPostSection, *FCancelSection, *FAddSection, *FDeleteSection, *FRowDetails;
    QLabel *FSectionTitle, *FTotalsLabel;
};

namespace Perennials {

// Adds a planting to the paddock (proposing the arable area not yet planted); true when saved with OK.
bool AddPerennialCrop(int PdkID, double ArableArea);
// Edits a planting; false when it cannot be found or the dialog was not closed with OK.
bool EditPerennialCrop(int AutoRecID, double ArableArea);
// Asks, then deletes the planting with everything that depends on it; false when not found or not confirmed.
bool DeletePerennialCrop(int AutoRecID);

} // namespace Perennials
