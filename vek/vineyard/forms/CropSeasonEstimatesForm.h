#pragma once
// "Paddock Harvest and Budburst Date Estimates": the estimated budburst and harvest dates of the current plantings
// of one crop in one season, of one farm or of all, typed per planting or applied to every listed one.

#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TDBGrid;
class TDataSource;
class TMemTable;

class TfmCropSeasonEstimates : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmCropSeasonEstimates(QWidget *Parent = nullptr);
    ~TfmCropSeasonEstimates() override;

    // Fills the lists and the grid; false (after the note) when there is no farm or no crop.
    bool Prepare();

    QComboBox *cbFarms = nullptr;
    QComboBox *cbSeasons = nullptr;
    QComboBox *cbCrops = nullptr;
    QDateEdit *EstBBGlobal = nullptr;
    QDateEdit *EstHDGlobal = nullptr;
    QPushButton *btnApplyBB = nullptr;
    QPushButton *btnApplyHD = nullptr;
    QPushButton *btnOK = nullptr;
    TDBGrid *grd = nullptr;
    TMemTable *tbl() const { return FTable.get(); }

    void cbFarmsChange();
    void cbCropsChange();
    void btnApplyClick(int Tag);

private:
    void UpdateButtons();
    void SaveRow();

    std::unique_ptr<TMemTable> FTable;
    std::unique_ptr<TDataSource> FSource;
    int FFarmID = 0;
    int FCropID = -1;
    QString FSeason;
    bool FLoading = false;
};

namespace CropSeasonEstimatesForm {

// Prepares, shows and frees the window; true when it was closed with "&Close".
bool ShowCropSeasonEstimates();

} // namespace CropSeasonEstimatesForm
