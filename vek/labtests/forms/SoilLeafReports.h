#pragma once
// The one selector of the laboratory test reports: soil, leaf and sap results and details (by paddocks or grouped
// by crops), water, virus, salt and bud dissection results, and the soil and leaf test graphs. Each Show routine
// opens it modally in its mode; "&Generate Report" builds the report's query text and hands it to a listing.

#include "vek/reports/forms/SelectReport.h"

#include <QStringList>

class QListWidget;

namespace SoilLeafReports {

// The mode bits of the selector.
enum : int { rmSoil = 1, rmCombined = 2, rmWater = 4, rmVirus = 8, rmSalt = 16, rmBud = 32, rmGraph = 64 };

// The report a Generate builds: its query text (sorted and filtered), report type, title and listing screen.
struct TReportRun {
    QString SQL, Title, Screen;
    int ReportType = 0;
    // The details and combined listings: the record table; the combined listing's data query.
    QString RecordTable, DataSQL;
};

// What a Generate depends on beyond the selections.
struct TRunInput {
    int Mode = rmSoil;
    bool ByCrops = false;
    int Position = 0;          // the chosen report's index
    bool Sap = false;          // position 4 grouped by crops
    bool ByManagementGroup = false;
    QList<int> VirusTypes;     // chosen virus test types
};

// Builds the run of a report (not the graphs).
TReportRun BuildRun(const TRunInput &In);

// The run of a graph (by its position, with or without the paddock zones); ReportType holds the graph kind.
TReportRun BuildGraphRun(int Position, bool Zones);

} // namespace SoilLeafReports

class TSoilLeafRepForm : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TSoilLeafRepForm(int Mode, bool ByCrops, QWidget *Parent = nullptr);

    int ReportModeFlags = SoilLeafReports::rmSoil;
    int TestItemKinds = 2;
    bool ByCrops = false;

    QPushButton *GraphsBtn;
    QWidget *paIndicatorPaddocks;
    QCheckBox *cbListIndicatorPaddocks, *cbGroupByZone, *cbGroupByManagementGroup;
    QLabel *lblAllItems, *lblNoPickList;
    QListWidget *lbVirusTypes;

    void FormCreate() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    void PrepareSelections(bool Reload, bool Second) override;
    void FillCustomList() override;

    void GraphsBtnClick();
    void FillWaterSourceAreas();
    bool ClientHasPaddockZones() const;
    bool IsSeasonDateSelection() const;
    bool CanGroupByZone() const;
    bool CanGroupByManagementGroup() const;
    bool SeasonsHaveManagementGroups() const;
    // The run the current choices build (what Generate hands to the listing).
    SoilLeafReports::TReportRun CurrentRun() const;

private:
    void LoadItems(int Kinds);
    QString AreaWord() const;
    const int FMode;
};

namespace SoilLeafReports {
void ShowSoilLeafTestReports(bool ByCrops);
void ShowSoilLeafTestGraphs();
void ShowWaterTestReports();
void ShowVirusTestReports();
void ShowSaltTestReports();
void ShowBudDissectionReports();
} // namespace SoilLeafReports
