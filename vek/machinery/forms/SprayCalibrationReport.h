#pragma once
// "Spray Calibration Report": every sprayer calibration of one calendar year, one page per sprayer and date, with
// the settings, the measured nozzles (none for CDA sprayers) and the water rate worked out for the sprayer's type.
// The year dialog picks the year; the listing previews itself.

#include "vek/base/widgets/KeyForms.h"
#include "vek/reports/forms/StdListReport.h"

class QComboBox;
class QPushButton;

class TfrmHerbicideSprayCalibrationReport : public T_StdListingForm {
public:
    TfrmHerbicideSprayCalibrationReport();
    QString ClassName() const override { return QStringLiteral("TfrmHerbicideSprayCalibrationReport"); }
    // The listing's statement for a year: calibrations (Action 1) of canopy, ground and CDA sprayers.
    static QString ListingSQL();
    void Run(int Year);

    TQRLabel *lblTitle, *lblSetting4, *valSetting4, *lblScales, *valScales, *lblAdjustments, *valAdjustments,
        *lblRowWidth, *valRowWidth, *valWaterRate, *valType, *valSpeed, *valTotalOutput;

private:
    void HeaderBeforePrint(bool &Print);
    void DetailBeforePrint(bool &Print);
    void FooterBeforePrint(bool &Print);
    int Type() const;
    bool FFirstDetail = false;
    int FFooterType = 0;
};

class TfrmRepSprayCalibration : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmRepSprayCalibration(QWidget *Parent = nullptr);
    // The chosen year; 0 when the text is not a number.
    int Year() const;
    QComboBox *cbYear;
    QPushButton *btnGenerate, *btnClose;
};

namespace SprayCalibrationReport {

void ShowSprayCalibrationReport();
void PreviewSprayCalibrationReport(int Year);

} // namespace SprayCalibrationReport
