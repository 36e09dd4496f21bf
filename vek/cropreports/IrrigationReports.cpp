/*
 * Turns an irrigation report choice into a finished query with its report name, filter fields and
 * volume unit. BuildRun picks the browse query, fixes one common unit for the histories and valve
 * entries, adds the record and date conditions and sets the sort last. CommonReportUnit finds that
 * unit from the chosen water sources, which ValveWaterSources derives when valves were chosen.
 * CaptionUnitID is called later with a result row and the unit BuildRun returned, so that headings
 * name the unit the volumes are in.
 */
#include "vek/cropreports/IrrigationReports.h"

#include "vek/cropreports/BudgetAndDates.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

namespace IrrigationReports {

namespace {

// A null row, a missing column and a null value all give 0, which CaptionUnitID takes as no unit.
int Int(TDataSet *Row, const QString &Name)
{
    TField *f = Row ? Row->FindField(Name) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The first integer of a bound one-row query, or Default.
int BoundInteger(const QString &SQL, int ID, int Default)
{
    // SQL must name its parameter :ID, the one bound here.
    auto q = dbUtil::OpenBoundQuery(SQL, {{QStringLiteral("ID"), ID}});
    if (q->IsEmpty() || q->Field(0)->IsNull())
        return Default;
    return q->Field(0)->AsInteger();
}

} // namespace

TReportUnit CommonReportUnit(const QList<int> &PumpIDs, bool Marrick)
{
    TReportUnit unit;
    if (Marrick) {
        unit.UnitID = 8;
    } else if (TUnitInfo *smallest = Units::GetSmallestUnitForType(QStringLiteral("L"))) {
        unit.UnitID = smallest->UnitID;
    } else {
        unit.UnitID = Units::UseMetricUnits ? 5 : 22;
    }
    unit.Scale = Units::GetUnitScale(unit.UnitID);
    // The fixed unit is final for this client: the report units of the sources are not looked at.
    if (Marrick)
        return unit;
    for (const int pump : PumpIDs) {
        const int report = BoundInteger(QStringLiteral("SELECT ReportUnitID FROM PumpList WHERE PumpID = :ID"), pump, 0);
        TUnitInfo *info = report > 0 ? Units::GetUnitInfo(report, 1) : nullptr;
        if (!info)
            continue;
        const double scale = info->Scale;
        // The largest scale wins and a tie keeps the earlier unit: from a start of 1, sources with
        // scales 1000, 100 and 1000 give the first source's unit.
        if (scale > unit.Scale) {
            unit.UnitID = report;
            unit.Scale = scale;
        }
    }
    return unit;
}

QList<int> ValveWaterSources(const QList<int> &ValveIDs)
{
    QList<int> pumps;
    for (const int valve : ValveIDs) {
        const int pump = BoundInteger(QStringLiteral("SELECT PumpID FROM Valves WHERE ValveID = :ID"), valve, 0);
        // Several valves can share a water source; it is listed once, and a valve without one adds
        // nothing.
        if (pump > 0 && !pumps.contains(pump))
            pumps << pump;
    }
    return pumps;
}

void ApplyReportUnits(QString &SQL, const TReportUnit &Unit)
{
    // The replacement below matches its text exactly, with single spaces, so line breaks and runs
    // of spaces have to go first.
    SQL = Global::CollapseWhiteSpace(SQL);
    const QString scale = dbUtil::FloatToSQL(Unit.Scale);
    // A divisor is replaced where one of these two column names follows it; with a scale of 1000
    // the volume is then divided by 1000 in the query.
    for (const char *name : {"QtyInReportUnits", "WaterVolumeInReportUnits"})
        SQL.replace(QStringLiteral(" / [ReportUnitsScale] AS %1").arg(QLatin1String(name)),
                    QStringLiteral(" / %1 AS %2").arg(scale, QLatin1String(name)));
}

TGenerated BuildRun(const TGenerateInput &In)
{
    TGenerated out;
    // The third entry means two different reports, so it is split here by ByCrops; at most one of
    // the two flags is true.
    const bool rainfall = In.ByCrops && In.Entry == eThird;
    const bool valves = !In.ByCrops && In.Entry == eThird;
    QString sql = BrowseQueries::BrowseSQL(rainfall ? QStringLiteral("Irri_TotalRainEquiv")
                                                    : In.ByCrops ? QStringLiteral("CropIrriRecs")
                                                                 : QStringLiteral("IrriRecs"));
    // Entry 1 keeps the placeholder: each row in its own water source's report unit.
    if (In.Entry == eHistories || valves) {
        // For the valve report Items holds valve numbers, which must be turned into water sources
        // before their units can be looked up. This also runs before conditions are inserted, so
        // the white space of those is left as it is.
        out.Unit = CommonReportUnit(valves ? ValveWaterSources(In.Items) : In.Items, In.Marrick);
        ApplyReportUnits(sql, out.Unit);
        out.UnitsApplied = true;
    }
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    dbUtil::InsertSQLWhere(sql, PABR::BuildPABRIDWhere(In.BudgetID, false, QStringLiteral("IrriRecs")));
    // Narrow receives the suffix by reference, starting from the season text.
    out.Suffix = In.SeasonText;
    // The irrigation plus rainfall report is by seasons only.
    BudgetAndDates::Narrow(sql, out.Suffix, QStringLiteral("IrriRecs"), In.BudgetID, In.BudgetName,
                           In.TwoDates && !rainfall, In.FromDate, In.ToDate);
    QString sort;
    const QString byPaddock = QStringLiteral("Farm;Pdk;Year;Pump"), byCrop = QStringLiteral("Variety;CropName;Year;Pump");
    switch (In.Entry) {
    case eHistories:
        sort = In.ByCrops ? QStringLiteral("CropName;Variety;Farm;Pdk;Year;TheDate") : QStringLiteral("Farm;Pdk;Year;TheDate");
        out.ReportName = In.ByCrops ? QStringLiteral("qrep_IrrionCrops") : QStringLiteral("qrep_IrriByPdks");
        out.FilterFields = In.ByCrops ? byCrop : byPaddock;
        break;
    case eBySource:
        sort = In.ByCrops ? QStringLiteral("Pump;CropName;Variety;Year;TheDate") : QStringLiteral("Pump;Farm;Pdk;Year;TheDate");
        out.ReportName = In.ByCrops ? QStringLiteral("qrep_CIrriByIrri") : QStringLiteral("qrep_IrriByIrri");
        out.FilterFields = In.ByCrops ? byCrop : byPaddock;
        break;
    default:
        if (valves) {
            // Records without a valve would otherwise form a group of their own in the valve
            // report.
            dbUtil::InsertSQLWhere(sql, QStringLiteral("IrriRecs.ValveID > 0"));
            sort = QStringLiteral("Valve;Year;TheDate;JobNo;Farm;Pdk");
            out.ReportName = QStringLiteral("qrep_IrriByValves");
            out.FilterFields = QStringLiteral("Farm;Pdk;Year;Valve");
        } else {
            // ReportName and FilterFields stay empty on this path, which leads to the listing.
            sort = QStringLiteral("CropName;Variety;Year");
        }
        break;
    }
    dbUtil::SetSQLTextSortOrder(sql, sort, QString());
    out.SQL = sql;
    return out;
}

int CaptionUnitID(TDataSet *Row, const QString &ReportName, const TReportUnit &Common)
{
    // These are the reports for which BuildRun applies the common unit; the two places must agree,
    // or a heading would name a different unit from its volumes.
    for (const char *common : {"qrep_IrrionCrops", "qrep_IrriByPdks", "qrep_IrriByValves"})
        if (ReportName.compare(QLatin1String(common), Qt::CaseInsensitive) == 0)
            return Common.UnitID;
    // The first positive unit is taken. In a metric installation a row with no report unit and
    // record unit 5 gives 5, and a row with none of the three gives 6.
    int unit = Int(Row, QStringLiteral("WaterSourceReportUnitID"));
    if (unit <= 0)
        unit = Int(Row, QStringLiteral("RecordUnitID"));
    if (unit <= 0)
        unit = Int(Row, QStringLiteral("WaterSourceUnitID"));
    if (unit <= 0)
        unit = Units::UseMetricUnits ? 6 : 24;
    // The check comes after the choice, so a unit that is not a liquid one is replaced by the
    // default and the next column is not tried.
    if (!Units::GetUnitInfo(unit, 1) || Units::GetUnitTypeCode(unit) != QLatin1String("L"))
        unit = Units::UseMetricUnits ? 7 : 24;
    return unit;
}

} // namespace IrrigationReports
