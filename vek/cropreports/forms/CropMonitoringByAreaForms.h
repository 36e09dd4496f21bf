#pragma once
// The crop monitoring reports by crop area: "Crop Monitoring Reports" chooses a season, its cropped areas with
// monitoring records and a style; "Type One" sorts each area's records into weeds, insects, observations and
// diseases, "Type Two" lists them in date order with the planting date and irrigation. Both end each area with
// the monitoring jobs' notes.

#include "vek/reports/forms/PdkSelector.h"
#include "vek/reports/forms/StdListReport.h"

#include <QStringList>

class TSelectorRadioGroup;
class TovQuery;

class TPdkSelector3 : public TPdkSelector {
    Q_OBJECT
public:
    explicit TPdkSelector3(QWidget *Parent = nullptr);
    TSelectorRadioGroup *cbInspection;
    // The keys of the selected areas, every listed area when none is selected.
    QStringList Keys() const;
    void FillViews(bool PaddocksInUse) override;
    void SeasonComboChange() override;
    void Generate();
};

class TAnnualCropSummaryRep3 : public T_StdListingForm {
public:
    TAnnualCropSummaryRep3();
    QString ClassName() const override { return QStringLiteral("TAnnualCropSummaryRep3"); }
    QString Season;
    QStringList Keys;

private:
    void WriteBands();
    void Area(const QString &Key);
    TQRBand *FHeader, *FColumns, *FSection, *FRow, *FNotes;
    TQRLabel *FFarm, *FPdk, *FCrop, *FArea, *FSown, *FSectionTitle, *FDate, *FStage, *FItem, *FReading, *FComment,
        *FInspection;
    TQRMemo *FNotesText;
};

class TAnnualCropSummaryRep2 : public T_StdListingForm {
public:
    TAnnualCropSummaryRep2();
    QString ClassName() const override { return QStringLiteral("TAnnualCropSummaryRep2"); }
    QString Season;
    QStringList Keys;

private:
    void WriteBands();
    TQRBand *FHeader, *FColumns, *FRow, *FNotes;
    TQRLabel *FTrading, *FFarm, *FPdk, *FCrop, *FVariety, *FArea, *FPlanted, *FIrrigated, *FDate, *FStage, *FItem,
        *FReading, *FComment;
    TQRMemo *FNotesText;
};

namespace CropMonitoringByAreaForms {

void ShowCropMonitoringReports();
void ShowCropMonitoringSectionsReport(const QString &Season, const QStringList &Keys);
void ShowCropMonitoringDetailsReport(const QString &Season, const QStringList &Keys);

} // namespace CropMonitoringByAreaForms
