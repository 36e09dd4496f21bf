#pragma once
// The growth stage ("phenology") of perennial plantings: the screen that sets it per crop for every planting at
// once or planting by planting, on a copy in the work database written back on OK, and the routine the area page
// stores one planting's stage with.

#include "platform/rtl/SysUtils.h"

#include "vek/paddocks/PerennialGrowthStages.h"
#include "vek/paddocks/forms/PaddocksForms.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QPushButton;
class TDBGrid;
class TDataSource;
class TovQuery;

class TfmCropGrowthStages : public QDialog {
    Q_OBJECT
public:
    explicit TfmCropGrowthStages(QWidget *Parent = nullptr);
    ~TfmCropGrowthStages() override;

    QComboBox *cbCrops;
    QComboBox *cbGSCrop;
    QComboBox *cbGSPerennial;
    QDateEdit *dDefaultDate;
    QPushButton *btnApply;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    TDBGrid *grdPerennials;
    TovQuery *qry() const { return FQuery.get(); }
    int CurrentCropID() const { return FCropID; }

    // Shows the current crop's plantings (the crop list's change event).
    void cbCropsChange();
    // The chosen stage and observation date to every planting of the current crop.
    void btnApplyClick();
    // The grid's stage choices from cbGSPerennial.
    void LoadStagePickList();
    // Observation date of the date box, without time.
    TDateTime DefaultDate() const;

protected:
    void done(int Result) override;

private:
    std::unique_ptr<TovQuery> FQuery;
    std::unique_ptr<TDataSource> FSource;
    int FCropID = -1;
};

namespace CropPhenology {

// Shows the phenology screen on the crop and planting (the first of each when not above 0 or not listed); true
// when the user confirmed and the changed plantings were written. Errors while filling or writing reach the caller.
bool ShowCropPhenology(int CropID, int AutoRecID);

// Connects "ShowCropPhenology" and "ShowCroppedAreasStatus" to the main window's commands through Register.
void RegisterCropPhenologyCommands(const PaddocksForms::TScreenRegistrar &Register);

} // namespace CropPhenology
