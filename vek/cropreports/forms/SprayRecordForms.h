#pragma once
// The chemical spray records of the chemical applications selector: the spray application record (a viticulture
// form and a general "PESTICIDE APPLICATION RECORD"), one page per farm and one row per job; the chemical
// application record sheet, one block per job with its batches, equipment, operators and weather; and the
// chemical softness scorecard by paddock, farm or region.

#include "vek/cropreports/SprayRecords.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

#include <memory>

class TQRChildBand;

// The spray application record; Viticulture picks the viticulture-only form.
class TCropChemSprayDiary : public T_StdListingForm {
public:
    explicit TCropChemSprayDiary(bool Viticulture);
    ~TCropChemSprayDiary() override;
    QString ClassName() const override
    {
        return FViti ? QStringLiteral("TCropChemSprayDiaryVitiOnly") : QStringLiteral("TCropChemSprayDiaryNonViti");
    }
    // The record's options and its date wording (the caption suffix, "9999" for all seasons).
    void SetUp(const QString &Suffix, bool ShowWeather, bool ShowHeader, bool DatesMode, bool ShowNotes);
    // The four grower-detail labels from the client register.
    void FillGrowerDetails(int ClientID);

    TQRChildBand *PageHeaderChild1;
    TQRLabel *lblTitle, *qrlblDate, *lblFarmHead, *lblFarm, *lblNotes, *lblJobDate, *lblGrowthStage;
    TQRLabel *lblGrower[4];
    TQRLabel *lblSticker1, *lblSticker2;
    TQRMemo *Crops, *Pdks, *Target, *Chems, *WHP, *Units, *CF, *WR, *Rates, *TotalChem, *Comments;

private:
    void WriteBands();
    void PrintJob(const SprayRecords::TJobRow &Job);
    bool FViti, FShowWeather = false, FShowNotes = false;
    int FCurrentClient = 0;
    std::unique_ptr<TovQuery> qryWeather, qryMachinery, qryLabour;
};

// The application record sheet.
class TPesticideApplReport : public T_StdListingForm {
public:
    TPesticideApplReport();
    ~TPesticideApplReport() override;
    QString ClassName() const override { return QStringLiteral("TPesticideApplReport"); }
    bool DatesMode = false;

    TQRLabel *lblDate, *lblGroundSpeed;
    TQRMemo *Chems, *BatchNos, *memAreas, *Rates, *Qty, *Methods, *Operators, *Targets, *lblWindDir, *lblWindSpeed,
        *DeltaT, *lblTemperature, *lblHumidity;

private:
    void WriteBands();
    // The job's header, details and footer; nothing when all its rows are filtered out.
    void PrintJob(int ClientID, int JobNo);
    std::unique_ptr<TovQuery> qryJob, qrySprayCond, qryWeather, qryMachineAndLabourRecs, qryBatchNos, qryTargets;
};

// The softness scorecard ("Sustainable Choice Report").
class TChemSoftness : public T_StdListingForm {
public:
    explicit TChemSoftness(int Grouping);
    QString ClassName() const override { return QStringLiteral("TChemSoftness"); }

    TQRLabel *lblReportBasis, *lblSumArea, *lblChemType, *lblTypeHead, *Vintage, *lblActives, *lblConsumable,
        *lblRating, *lblQty, *lblScore, *lblTypeName, *lblTypeScore, *TypeScorePerHa, *lblAreaScore,
        *lblSoftnessPerHa, *lblReportScore, *ReportScorePerHa;

private:
    void WriteBands();
    // The area of an area group's first row.
    double GroupArea(const SprayRecords::TRow &Row) const;
    int FGrouping;
};

namespace SprayRecordForms {

void PreviewViticultureSprayRecord(const QString &Suffix, const QString &SQL, bool ShowWeather, bool ShowHeader,
                                   bool DatesMode, bool ShowNotes);
void PreviewPesticideApplicationRecord(const QString &Suffix, const QString &SQL, bool ShowWeather, bool ShowHeader,
                                       bool DatesMode, bool ShowNotes);
void PreviewChemicalApplicationRecordSheet(const QString &Suffix, const QString &SQL, bool DatesMode);
// The scorecard builds its own query over every client; SQL is not read.
void PreviewSustainableChoiceReport(const QString &Suffix, const QString &SQL, int Grouping);

} // namespace SprayRecordForms
