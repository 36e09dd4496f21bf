#pragma once
// The variety dialog of the crop setup (a clone in a viticulture-only dataset) and the deletion of a variety with
// everything that refers to it.

#include "vek/base/widgets/KeyForms.h"

#include <QStringList>

#include <exception>

class QComboBox;
class QLabel;
class QLineEdit;
class TDataSet;

class TfrmCropVariety : public T_KeyDlgDBTranForm {
    Q_OBJECT
public:
    TfrmCropVariety(TDataSet *DataSet, bool IsEdit, int CropID, int PlantUnitID, QWidget *Parent = nullptr);

    QComboBox *edVariety() const { return FName; }
    QLineEdit *edCACode() const { return FCACode; }
    QLineEdit *edSeedCost() const { return FSeedCost; }
    QComboBox *cbSeedCostUnit() const { return FUnit; }
    QLabel *lblTitle() const { return FTitle; }
    QStringList StandardNames() const { return FStandard; }
    bool Renamed() const { return FRenamed; }
    std::exception_ptr PostError() const { return FPostError; }

    // Leaving the name the first time in add mode: the default CA code.
    void NameExit();
    void btOKClick();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void CopyControls();
    bool Invalid();
    void Refuse(const QString &Text, QWidget *Focus);

    TDataSet *FDataSet;
    bool FIsEdit;
    int FCropID;
    int FPlantUnitID;
    bool FVitOnly;
    bool FNameLeft = false;
    QString FStartName;
    bool FRenamed = false;
    std::exception_ptr FPostError;
    QStringList FStandard;
    QLabel *FTitle;
    QComboBox *FName;
    QLineEdit *FCACode;
    QLineEdit *FSeedCost;
    QComboBox *FUnit;
};

namespace fmCropVariety {

bool ShowAddVariety(TDataSet *VarietyTable, int CropID, int PlantUnitID);
bool ShowEditVariety(TDataSet *VarietyTable, int CropID, int PlantUnitID);
inline bool ShowNewVarietyDialog(TDataSet *VarietyTable, int CropID, int PlantUnitID)
{
    return ShowAddVariety(VarietyTable, CropID, PlantUnitID);
}
// As the crop's deletion, for the variety: the paddocks keep their rows with the variety cleared.
bool DeleteCropVariety(TDataSet *VarietyTable);

} // namespace fmCropVariety
