#pragma once
// The food quality assurance report's data: its sections (one query per kind of operation, actual records only),
// each section's condition for one crop area, the crop header's facts (sowing rate, areas, management group, the
// rainfall window, previous crops, soil test, dates), the total yield text and the weekly rainfall the header's
// charts show, written to the work table DailyRain.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <vector>

namespace FoodQA {

// One section: the record table, the operation, its name and the section's title, its query.
struct TSqlData {
    QString Table;
    int OperationID = 0;
    QString OperationName;
    QString Title;
    QString SQL;
};

// The report's options, as the paddock selector passes them.
struct TOptions {
    bool Rainfall = false, CropMonitoring = false, Combined = false, SeasonNotes = false, AllMachinery = false,
         ManualTasks = false;
};

// The fertiliser records with their item, rate, application unit and the job's machinery methods; the chemical
// records (of the condition on Consumables) with their first target by name as well.
QString FertiliserSQL();
QString ChemicalSQL(const QString &Condition);
// A section of the record table and operation (the title the operation's name when empty), actual records only.
TSqlData MakeSection(const QString &Table, int OperationID, const QString &Title, const QString &SQL);

// The sections in print order; crop monitoring, the other machinery and manual tasks by their options.
std::vector<TSqlData> BuildSections(const TOptions &Options);

// A crop area of the report.
struct TArea {
    int FarmID = 0;
    int PdkID = 0;
    QString Season, CropCode;
};

// Crop monitoring: the area's readings and the paddock's as a whole ("#"), added to the section's query.
QString MonitoringCondition(const TSqlData &Section, const TArea &Area);
// Every other section: the record filter of the area.
QString SectionFilter(const TArea &Area);
// The section's query for the area: the monitoring condition or none, sorted by date.
QString SectionSQL(const TSqlData &Section, const TArea &Area);

// The crop header's texts and the rainfall window.
struct TCropHeader {
    bool CropFound = false;
    QString SowRate, PaddockArea, CropArea, Crop, Variety, Germination, Paddock, ManagementGroup;
    QString PlantDate, SoilTest, PreviousCrop, CropBeforeThat, YearsSinceSameCrop, HarvestDate, TotalYield, Notes;
    int GaugeID = -1;
    TDateTime WindowStart = 0, WindowEnd = 0;
    bool HasHarvest = false;
};
TCropHeader CropHeader(const TArea &Area);

// "120 t (2 t / ha)": the yield in the crop's harvest unit and per area unit; without a unit just the numbers.
QString TotalYieldText(double TotYield, double CropArea, int CropID);

// The rainfall window: to 31 December of the season or the latest harvest; from the first day of the month a year
// before its end, or the first sowing.
void RainfallWindow(const TArea &Area, TDateTime &Start, TDateTime &End, bool &HasHarvest);

// DailyRain emptied and filled with the gauge's rain in weeks from Start: one row per week that has a day in the
// window, the last week partial. Days that are no dates (30 February) are skipped.
void FillWeeklyRainfall(int GaugeID, TDateTime Start, TDateTime End);

// The irrigation of the paddock-season, whatever the crop: date, water source (Item) and depth (Rate).
QString IrrigationSQL(const TArea &Area);
// The weekly rain the rainfall chart shows.
QString RainfallSQL();

} // namespace FoodQA
