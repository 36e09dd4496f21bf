#pragma once
// The recommendation report: one page per recommendation job with the client's contact details, the areas and
// crops, the timing, the spraying instructions and one line per advised action; the date-span dialog that prints
// every recommendation between two dates; and the spray order defaults dialog shown before a job's spray order.

#include "vek/reports/Recommendations.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TovTimePicker;

class TPdkYearRecRpt : public T_StdListingForm {
public:
    explicit TPdkYearRecRpt(const Recommendations::TOptions &Options);
    QString ClassName() const override { return QStringLiteral("TPdkYearRecRpt"); }
    void FormCreate() override;

    Recommendations::TOptions Options;
    QString JobCondition, PdkName;
    dbUtil::TBoundValues ConditionValues;
    bool BetweenDates = false, ChemJob = false;
    double TotalJobArea = 0, BandPC = 100, ConfigPC = 100;
    QStringList FarmPdkLines, CropLines;
    // What a consumable's rows print of it, read once per preparation: per-100 mode and its actives' lines.
    struct TConsumable {
        bool Per100 = false;
        QStringList Actives;
    };
    QHash<QString, TConsumable> Consumables;

    TQRChildBand *QRChildBand1, *ChildBand1;
    TQRLabel *lblTitle, *lblRecNo, *lblClient, *lblContact, *lblAddress, *lblPhone, *lblEmail;
    TQRLabel *lblRecheckCap, *lblRecheck, *lblTimingCap, *lblTheDate, *lblTo, *lblEndDate, *lblStageCap, *lblStage,
        *lblRecommendations;
    TQRLabel *headActions, *headTargets, *headRateInfo, *headRate, *headPer100Water, *headPer100, *headCF, *headTotal;
    TQRLabel *cellApplied, *cellRate, *cellUnit, *cellPer100, *cellCF, *cellTotal;
    TQRDBText *txtLabel1, *txtItem;
    TQRMemo *memFarmPdk, *memCrop, *memInstructions, *memTargets, *memActives, *memComments;
    TQRLabel *lblLegend;

protected:
    void QRStartReport() override;

private:
    QString Field(const QString &Name) const;
    const TConsumable &ConsumableOf(const QString &Item);
    void JobHeader();
    void Heading();
    bool DetailsBeforePrint();
};

// "Choose the Report Date Span": the report options and the span of every recommendation to print.
class TRep_Pick2Dates : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TRep_Pick2Dates(QWidget *Parent = nullptr);

    QGroupBox *grpOptions;
    QCheckBox *cbActives, *cbTotalWater, *cbTargets, *cbContactInfo, *cbTimingInfo, *cbReportLogo, *cbPageBreak;
    QPushButton *btnToday;

    void FormCreate() override;
    void FormShow() override;
    void btDoItClick() override;
    void ArrangeSelectionControls() override;
    Recommendations::TOptions Chosen() const;
};

class TSprayOrderDefaults : public QDialog {
    Q_OBJECT
public:
    explicit TSprayOrderDefaults(QWidget *Parent = nullptr);

    TovTimePicker *SprayTime;
    QLineEdit *FaxTo, *FaxNumber, *RadioFrequency;
    QPlainTextEdit *NotifyContact[4], *OtherInstructions;
    QCheckBox *ConfirmByPhone, *ConfirmByFax, *ConfirmByEmail, *NeighboursNotified, *FieldWorkersPresent,
        *FieldWorkersNotified, *PrintCosts;
    QCheckBox *Issues[14];
    QPushButton *btnPreview, *btnCancel;

    void Load(const Recommendations::TSprayOrderDefaults &Values);
    Recommendations::TSprayOrderDefaults Values() const;
};

namespace RecommendationReport {

// One job's report (of one paddock when PdkName is given), previewed modally. PreviewJobRecommendations is the
// same routine.
void PreviewRecommendationReport(int JobNo, const QString &PdkName, bool ChemTargets, bool TimingInfo, bool ReportLogo,
                                 bool ContactInfo, bool Actives, bool TotalWater);
inline void PreviewJobRecommendations(int JobNo, const QString &PdkName, bool ChemTargets, bool TimingInfo,
                                      bool ReportLogo, bool ContactInfo, bool Actives, bool TotalWater)
{
    PreviewRecommendationReport(JobNo, PdkName, ChemTargets, TimingInfo, ReportLogo, ContactInfo, Actives, TotalWater);
}
// Every recommendation dated From to To, each on a new page with PageBreak.
void PreviewRecommendationsBetweenDates(bool PageBreak, bool ChemTargets, bool TimingInfo, TDateTime FromDate,
                                        TDateTime ToDate, bool ReportLogo, bool ContactInfo, bool Actives,
                                        bool TotalWater);
void ShowRecommendationsBetweenDates();
// True when the user pressed "&Preview" (the defaults are then saved), false on "Cancel".
bool ShowSprayOrderDefaults();

} // namespace RecommendationReport
