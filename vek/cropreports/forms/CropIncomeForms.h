#pragma once
// The crop income, expense and yield reports: the selector "Crop Income and Expenses Reports" in its income and
// expense or yields and areas family, and its five listings (income ranked by net per area, hay yields with income,
// hay ranked by yield, yields and areas by crop and by paddock).

#include "vek/cropreports/CropIncomeReports.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

class TQuickRep;

class TREP_PdkIncExp1 : public T_ReportSelector {
    Q_OBJECT
public:
    TREP_PdkIncExp1(CropIncomeReports::TFamily Family, QWidget *Parent = nullptr);
    CropIncomeReports::TFamily Family;
    int BudgetID = 0;
    bool CropListsFilled = false;

    CropIncomeReports::TListInput ListInput() const;
    // The chosen entry's identity.
    CropIncomeReports::TEntryKind CurrentKind() const;
    void FillReportList();

    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    void PrepareSelections(bool Reload, bool Refill) override;
    // The yield estimates' before-print hook: in imperial units the estimate is divided by 32000.
    static void AdjustYieldEstimateUnits(TQuickRep *Report, bool &PrintReport);

private:
    QList<CropIncomeReports::TEntry> FEntries;
};

// Crop income and expenses ranked by net per area, ungrouped or within crops.
class TCrop_GM2 : public T_StdListingForm {
public:
    TCrop_GM2();
    QString ClassName() const override { return QStringLiteral("TCrop_GM2"); }
};

class Tqrep_HayYieldsAreasbyCrop : public T_StdListingForm {
public:
    Tqrep_HayYieldsAreasbyCrop();
    QString ClassName() const override { return QStringLiteral("Tqrep_HayYieldsAreasbyCrop"); }
};

// Hay, straw and fodder by type, ranked by yield per area.
class TCrop_Areas1 : public T_StdListingForm {
public:
    TCrop_Areas1();
    QString ClassName() const override { return QStringLiteral("TCrop_Areas1"); }
};

class Tqrep_YieldsAreasbyCrop : public T_StdListingForm {
public:
    Tqrep_YieldsAreasbyCrop();
    QString ClassName() const override { return QStringLiteral("Tqrep_YieldsAreasbyCrop"); }
};

class Tqrep_YieldsAreasbyPdk : public T_StdListingForm {
public:
    Tqrep_YieldsAreasbyPdk();
    QString ClassName() const override { return QStringLiteral("Tqrep_YieldsAreasbyPdk"); }
};

// The earliest date of each growth stage per paddock, with the mean dates per paddock and farm.
class TPhenologyTimings : public T_StdListingForm {
public:
    TPhenologyTimings();
    QString ClassName() const override { return QStringLiteral("TPhenologyTimings"); }
    // Columns for the stages (every stage of the query when empty), headed by their long or short names.
    void BuildStageColumns(const QStringList &Stages, bool ShortNames);

private:
    struct TStage {
        QString Field;
        TQRLabel *Detail = nullptr, *PaddockMean = nullptr, *FarmMean = nullptr;
        double PaddockSum = 0, FarmSum = 0;
        int PaddockCount = 0, FarmCount = 0;
    };
    std::vector<TStage> FStages;
};

namespace CropIncomeForms {

void ShowCropGrossMarginReportsSelection();
void ShowCropYieldsAreasReportsSelection();
void ShowPhenologyTimingsReportSelection();
void ShowPhenologyTimingsReport(const QString &Season, const QString &SQL, const QStringList &Stages, bool ShortNames);

// Season is "9999", one season or a budget title.
void ShowCropIncExpRankedReport(const QString &Season, const QString &SQL, bool Full, bool GroupedByCrop);
void ShowHayYieldsAreasReport(const QString &Season, const QString &SQL, bool Full);
void ShowHayStrawFodderRankedReport(const QString &Season, const QString &SQL);
void ShowYieldsAreasByCropReport(const QString &Season, const QString &SQL, bool Full);
void ShowYieldsAreasByPaddockReport(const QString &Season, const QString &SQL, bool Full);

} // namespace CropIncomeForms
