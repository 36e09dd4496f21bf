#pragma once
// The harvest delivery import window: the delivery file chosen and read, the deliverer and season checked, the
// four pages matched and the loads imported as harvest records; the run's log written and shown.

#include "vek/inventory/HarvestDelivery.h"
#include "vek/inventory/forms/ImportMapperForm.h"

#include <functional>

class QCheckBox;
class QComboBox;

class TfmImportCBHHarvestData : public TfmImportMultiListFieldMapper {
    Q_OBJECT
public:
    explicit TfmImportCBHHarvestData(QWidget *Parent = nullptr);

    QLabel *stFileName, *stDelivererCode;
    QPushButton *btnBrowse, *btnImport;
    QComboBox *cbDeliverer, *cbSeason;
    QCheckBox *cbxShowLog;
    HarvestDelivery::TDeliveryFile File;
    bool ImportDone = false;
    HarvestDelivery::TImportResult Result;

    // Reads the file (as the open dialog's choice would); false, after the boxes, when it cannot be used.
    bool LoadFile(const QString &FileName);
    // The Import button: asks when red items are unmatched, imports, writes the log and closes with OK.
    void btnImportClick();
    void UpdateControls();
    // The log file of the runs: the user's data folder's "Import_HarvestData_log.txt".
    static QString LogFileName();
    // When set, gives the file Browse (and the window's first show) would have the open dialog ask for, empty for a
    // cancel: a window can then be shown and driven without the dialog's modal wait.
    static inline std::function<QString(TfmImportCBHHarvestData &)> ChooseFile;

protected:
    void showEvent(QShowEvent *Event) override;
    void btnPrevClick() override;
    void btnNextClick() override;

private:
    void btnBrowseClick();
    void cbDelivererChange();
    void cbSeasonChange();
    bool LoadSeason();
    bool Loading = true;
    bool Activated = false;
};

namespace HarvestDeliveryForms {

// True after an import that ran to its end.
bool ShowHarvestDeliveryImport();

} // namespace HarvestDeliveryForms
