#pragma once
// The crop dialog: adds a crop (with the standard growth stages of its type) or edits one; a changed planting
// unit converts the sow rates of the crop's sowing records and repairs its varieties' cost units. Also the
// deletion of a crop with everything that refers to it.

#include "vek/base/widgets/KeyForms.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TDataSet;

class TfrmCropNames : public T_KeyDlgDBTranForm {
    Q_OBJECT
public:
    TfrmCropNames(TDataSet *DataSet, bool IsEdit, QWidget *Parent = nullptr);

    QComboBox *cbCropType() const { return FType; }
    QComboBox *cbCropName() const { return FName; }
    QLineEdit *edCACode() const { return FCACode; }
    QComboBox *cbPlantUnits() const { return FPlantUnits; }
    QComboBox *cbHarvestUnit() const { return FHarvestUnit; }
    QLineEdit *edShortName() const { return FShortName; }
    QCheckBox *chkPerennial() const { return FPerennial; }
    QLabel *lblCropType() const { return FTypeLabel; }
    QLabel *lblCropName() const { return FNameLabel; }
    QStringList CropTypes() const { return FTypes; }
    bool Renamed() const { return FRenamed; }
    std::exception_ptr PostError() const { return FPostError; }

    // The type rules (also run when the dialog opens).
    void CropTypeChanged();
    void btOKClick();

private:
    void BuildTypes();
    void FillUnits(QComboBox *Combo, const QString &Letters);
    void SelectUnit(QComboBox *Combo, int UnitID);
    int SelectedUnit(const QComboBox *Combo) const;
    void CopyControls();
    bool Invalid();
    void Refuse(const QString &Text, QWidget *Focus);
    void EditOK();

    TDataSet *FDataSet;
    bool FIsEdit;
    bool FVitOnly;
    QString FStartName;
    int FOldPlantUnit = -1;
    bool FRenamed = false;
    std::exception_ptr FPostError;
    QStringList FCropNames;
    QStringList FTypes;
    QHash<QString, QStringList> FTypeNames; // upper-cased type -> standard names not yet used

    QLabel *FTypeLabel;
    QComboBox *FType;
    QLabel *FNameLabel;
    QComboBox *FName;
    QLineEdit *FCACode;
    QComboBox *FPlantUnits;
    QComboBox *FHarvestUnit;
    QLineEdit *FPlantPer;
    QLineEdit *FHarvestPer;
    QLineEdit *FShortName;
    QCheckBox *FSpecialHarvest;
    QCheckBox *FFodder;
    QCheckBox *FPerennial;
    QCheckBox *FForage;
};

namespace fmCropNames {

bool ShowAddCrop(TDataSet *CropTable);
bool ShowEditCrop(TDataSet *CropTable);
inline bool ShowNewCropDialog(TDataSet *CropTable)
{
    return ShowAddCrop(CropTable);
}
// Asks, counts what will go (the paddocks showing the crop keep their rows, without the crop), asks again, then
// in one transaction deletes the crop's records through the deletion engine and every row carrying its ID.
bool DeleteCropName(TDataSet *CropTable);

// The crop and variety deletions: Kind 3 (crop) or 4 (variety) of the deletion engine, the key field ("CropID",
// "VarietyID") and its value, the words of the questions, and the routine the error trap names.
bool DeleteCropItem(TDataSet *Table, int Kind, const QString &KeyField, int ID, const QString &ItemWord,
                    const QString &Name, const QString &FailureRoutine);

// Sow rates of the crop's sowing records converted to the new planting unit (only between compatible units), and
// the varieties whose cost unit does not suit the new unit given it. Raises on failure; no transaction here.
void ConvertPlantingUnit(int CropID, int OldUnitID, int NewUnitID);

// Failure injection for tests: called with the name of each step ("VarietyUnits", "RowsCarryingKey") before it
// runs; a throw there behaves as a failure of the step (Registry::Entry<TStepHook>()).
struct TStepHook : std::function<void(const QString &Step)> {
    using std::function<void(const QString &Step)>::function;
};
void RunStepHook(const QString &Step);

} // namespace fmCropNames
