#pragma once
// The irrigation reports' data: each report-list entry's query by paddocks or by crops, narrowed to the plan or
// budget and the dates, its volumes put into one common report unit, with its sort order and the standard report or
// listing it runs; and the unit the reports' column headings name.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

class TDataSet;

namespace IrrigationReports {

// Indices of the report list; the third is the valves by paddocks and the irrigation plus rainfall by crops.
enum TEntry { eHistories = 0, eBySource = 1, eThird = 2 };

// The unit every volume of a report is expressed in.
struct TReportUnit {
    int UnitID = 0;
    double Scale = 1;
};

// The common unit of the chosen water sources (PumpIDs): the smallest liquid unit of the measurement system (unit 5
// metric, 22 imperial when there is none; unit 8 for the Marrick client), raised to the largest report unit of the
// sources. A source without a report unit leaves it unchanged.
TReportUnit CommonReportUnit(const QList<int> &PumpIDs, bool Marrick);
// The water sources of the chosen valves.
QList<int> ValveWaterSources(const QList<int> &ValveIDs);
// The query's volume divisors replaced by the unit's scale (after the text's white space is collapsed).
void ApplyReportUnits(QString &SQL, const TReportUnit &Unit);

// What Generate knows when it builds the query.
struct TGenerateInput {
    int Entry = 0;
    bool ByCrops = false;
    int BudgetID = 0;    // 0 for actual records
    QString BudgetName;  // the plan's name shown for a budget
    bool TwoDates = false;
    TDateTime FromDate = 0, ToDate = 0;
    QString SeasonText = QStringLiteral("9999");
    QList<int> Items; // the chosen water sources, or valves for the valve report; all the list's when none chosen
    bool Marrick = false;
};

// Where an entry goes: a standard report with its filter fields, or the irrigation plus rainfall listing
// (ReportName empty).
struct TGenerated {
    QString SQL;
    QString Suffix;
    QString ReportName;
    QString FilterFields;
    TReportUnit Unit; // the common unit, when the entry applies one
    bool UnitsApplied = false;
};
TGenerated BuildRun(const TGenerateInput &In);

// The unit of a report's "Total Units" heading, from the row's report unit, record unit or water source unit (a
// unit that is not a liquid one gives unit 7 metric, 24 imperial); the reports in one common unit name that one.
int CaptionUnitID(TDataSet *Row, const QString &ReportName, const TReportUnit &Common);

} // namespace IrrigationReports
