#pragma once
// The crop monitoring reports' selector "Crop Monitoring Reports" and its listings: incidence by paddock zone or
// date, pests and diseases, and the disease assessment. The tables by paddocks and by crops go to the test results
// tables, pruning and yield management to the data browser.

#include "vek/cropreports/CropMonitoringReports.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

class TREP_CMON : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TREP_CMON(QWidget *Parent = nullptr);
    CropMonitoringReports::TEntryKind CurrentKind() const;
    // The report list's index of the entry, -1 when it is not offered.
    int IndexOf(CropMonitoringReports::TEntryKind Kind) const;

    void FormCreate() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    void PrepareSelections(bool Reload, bool Refill) override;

private:
    QList<CropMonitoringReports::TEntry> FEntries;
};

// Monitoring items per paddock, zone, date and inspection, with each item's incidence weighted by observations.
class TCmonReportByZone : public T_StdListingForm {
public:
    TCmonReportByZone();
    QString ClassName() const override { return QStringLiteral("TCmonReportByZone"); }
    bool ByDate = false, DatesMode = false, Full = true;
    TDateTime FromDate = 0, ToDate = 0;
    int ObsTotal = 0;
    QString LastInspection;
    bool FirstRow = true;
    // The item's incidence from its total as printed: blank without observations or readings.
    void ItemPercentPrint(QString &Value) const;
    bool IsSameInspection(const QString &Key) const { return Key == LastInspection; }
};

class TPandDRepForm : public T_StdListingForm {
public:
    TPandDRepForm();
    QString ClassName() const override { return QStringLiteral("TPandDRepForm"); }
};

class TDiseaseAssessmentRecsRepForm : public T_StdListingForm {
public:
    TDiseaseAssessmentRecsRepForm();
    QString ClassName() const override { return QStringLiteral("TDiseaseAssessmentRecsRepForm"); }
    int TotObsCount = 0;
    double TotMeanSeverityPerc = 0;
    bool FirstLine = false;
    bool ShowDetails = true;
    void AssessmentHeader();
};

namespace CropMonitoringForms {

void ShowCropMonitoringReportsSelection();
void ShowCropMonitoringByZoneReport(int ItemKind, const QString &SQL, const QString &Season, bool ByDate,
                                    TDateTime ToDate, TDateTime FromDate, bool DatesMode, const QStringList &Items,
                                    bool Full, const QString &Title);
void ShowPestsAndDiseasesReport(const QString &Season, const QString &SQL, int Kind);
void ShowDiseaseAssessmentReport(const QString &Season, const QString &SQL, bool Full);

} // namespace CropMonitoringForms
