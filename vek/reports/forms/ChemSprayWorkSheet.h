#pragma once
// The planned spraying work sheet of one planned job: what goes into a full and a part tank of each product, the
// job's water and tanks, machines with their last calibration and hours, the problem, areas and operators, and the
// blank lines the operator fills in. Two layouts of one behaviour: the standard sheet and the horticultural one
// (calibration settings, re-entry and withholding columns, the spot sprayer's own columns).

#include "vek/reports/forms/StdListReport.h"

#include <QSet>
#include <QString>

#include <map>
#include <memory>

class TAreaList;
class TAreaInfo;
class TStringList;

class TChemSprayWorkForm : public T_StdListingForm {
public:
    TChemSprayWorkForm(int JobNo, bool PagePerArea, bool HideCropNames, int TemplateID, bool ManagementGroups,
                       bool Hort = false);
    ~TChemSprayWorkForm() override;
    QString ClassName() const override { return Hort ? QStringLiteral("TChemSprayWorkFormHort")
                                                     : QStringLiteral("TChemSprayWorkForm"); }

    const bool Hort;
    int JobNo;
    bool PagePerArea, HideCropNames, ManagementGroups;
    int TemplateID;
    QString JobCondition;

    std::unique_ptr<TAreaList> Areas;
    std::unique_ptr<TStringList> Groups; // surviving management groups, each with its area list
    QSet<int> PrintedProducts;
    QString LastSection;
    double TotalArea = 0, BandFactor = 1, ConfigFactor = 1, WaterRate = 0, TankVolume = 0, TotalWater = 0, Tanks = 0;
    QString HaPerTank;
    int SprayerType = -999;

    // Bands and printables the handlers work on.
    TQRChildBand *ChildBand5, *TankVolumeBand, *DatesBand, *ProblemBand, *AreasBand, *OperatorBand, *MethodNotes,
        *JobDetails, *JobNotes;
    TQRLabel *lblPlan, *lblMachines, *lblToday, *lblStartDate, *lblAreas, *lblOtherText, *lblGear, *lblSpeed, *lblRPM,
        *lblPressure, *lblGrowthStage, *lblPartTankHead, *lblPer100Head, *lblSection, *lblWaterVolume, *lblAdjusted,
        *lblTotalWaterCaption, *lblTotalWater, *lblTanks, *lblJobArea, *lblBandNote, *lblBandCaption, *lblConfigCaption,
        *lblMachineNotes, *lblSpeedUnit, *lblPressureUnit, *lblRegHead, *lblWaterVolumeCaption, *lblWaterLitres;
    TQRLabel *cellRate, *cellPer100, *cellFull, *cellPart, *cellTotal, *cellBatch;
    TQRDBText *txtCF, *txtChemical, *txtReg;
    TQRMemo *memMachines, *memTargets, *memAreas, *memOperators, *memMachineNotes, *memJobNotes;
    TQRShape *lineMachines, *lineTargets, *lineAreas, *lineOperators, *lineWaterVolume, *HeadFrame, *RowFrame,
        *TractorBox;
    TQRLabel *boxHerbicide, *boxFungicide, *boxInsecticide, *boxOther;
    std::map<QString, TQRLabel *> Conditions; // the planned conditions' value labels by field

    // The product columns: heading, cell and the rule left of it in the heading and row bands.
    struct TColumn {
        TQRPrintable *Head = nullptr, *Cell = nullptr;
        TQRShape *HeadRule = nullptr, *RowRule = nullptr;
        int Left = 0, Width = 0;
    };
    TColumn colBrand, colCF, colRate, colPer100, colFull, colPart, colTotal;

    void FormCreate() override;

    // Re-reads the area's totals (page per area) and the job's water.
    void CalcWaterTotals();

protected:
    void QRStartReport() override;

private:
    void ReportStart();
    void Heading();
    void FillMachines();
    void SpotSprayerLayout();
    void ProblemBandBeforePrint();
    void AreasBandBeforePrint();
    void OperatorBandBeforePrint();
    bool DetailsBeforePrint();
    void FooterBeforePrint();
    QString AreaText(TAreaInfo &Area, bool WithFarm) const;
    bool MachineNotesOn() const;
    QString Field(const QString &Name) const;
    int PdkID = -1;
    QString Year, CropCode;
};

namespace ChemSprayWorkSheet {

// What the planned work sheets share.
// Keeps the management groups (from GetManagementGroupsAreasList) whose areas are exactly Areas; frees the others.
void KeepGroupsOfTheJobsAreas(TStringList *Groups, const TAreaList &Areas);
// The distinct operators of the machinery records under the job condition, by name.
QStringList OperatorNames(const QString &JobCondition);
// Puts Line just under the memo's text and lets the band hold both.
void PlaceUnderline(const T_StdListingForm &Form, TQRMemo *Memo, TQRShape *Line, TQRCustomBand *Band);
// Appends Text to the memo's last line when the widened line fits the memo, else starts a new line.
void AppendFitting(TQRMemo *Memo, const QString &Text);

// Preview the standard and the horticultural sheet of a planned job modally; a job number of 0 or less shows
// nothing. TemplateID below 1 (or -999) prints the job's own notes.
void PreviewChemSprayWorkSheet(int JobNo, bool PagePerArea, bool HideCropNames, int TemplateID, bool ManagementGroups);
void PreviewHortChemSprayWorkSheet(int JobNo, bool PagePerArea, bool HideCropNames, int TemplateID,
                                   bool ManagementGroups);

} // namespace ChemSprayWorkSheet
