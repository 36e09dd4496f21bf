#pragma once
// The chemical applications selector "Chemical Applications Reports": the chemical application listings by
// paddocks or by crops, opened on its full report list, on the spray record or on the record sheet alone, with
// the chemicals (or chemical types) to include, the spray record's style and the softness scorecard's grouping.

#include "vek/cropreports/ChemApplications.h"
#include "vek/reports/forms/SelectReport.h"

#include <functional>
#include <map>

class QCheckBox;
class QGroupBox;

class TREP_Chemicals : public T_ReportSelector {
    Q_OBJECT
public:
    TREP_Chemicals(bool ByCrops, int ReportIndex, QWidget *Parent = nullptr);
    ~TREP_Chemicals() override;

    QGroupBox *grpSpray = nullptr;
    QCheckBox *cbxShowWeather = nullptr, *cbxShowNotes = nullptr, *ShowReportHeader = nullptr;
    TSelectorRadioGroup *rgGroupBy = nullptr;

    bool ByCrops = false;
    int ReportIndex = 0;
    bool ChemTypesLoaded = false;

    // The chosen entry as an index of the full list (the single entry of the two single-entry modes is 0).
    int Entry() const;
    // The texts of the form's text table by index.
    static QString TextOf(int Index);

    void FormCreate() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    void PrepareSelections(bool Reload, bool Refill) override;
};

namespace ChemSelector {

// What a listing is run with.
struct TRunArgs {
    QString Suffix, SQL;
    bool Full = true;
    ChemApplications::TDispatch Dispatch;
    bool ShowWeather = false, ShowHeader = true, TwoDates = false, ShowNotes = false;
    int Grouping = 1;
};
using TRunner = std::function<void(const TRunArgs &)>;
// The runners by name (those of ChemApplications::DispatchOf), the real ones unless a test records them. A name
// without a runner tells the user the report is not available yet.
std::map<QString, TRunner> &Runners();
void ResetRunners();

// Creates the selector, shows it modally and frees it.
void ShowChemicalApplicationsReports(bool ByCrops, int ReportIndex);

} // namespace ChemSelector
