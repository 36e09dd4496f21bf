/*
 * Supplies the queries and header texts of a report on one crop area, that is a paddock, season
 * and crop code. BuildSections lists the record sections without tying them to an area; SectionSQL
 * then sorts a section and, for crop monitoring, adds the area, while SectionFilter gives an area
 * condition as separate text. CropHeader gathers the heading values and gets the rainfall window
 * from RainfallWindow. FillWeeklyRainfall has to run before the query of RainfallSQL is opened,
 * because they share the work table DailyRain.
 */
#include "vek/cropreports/FoodQA.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"

#include <QDate>
#include <QMap>

namespace FoodQA {

namespace {

// The paddock, farm and crop of a record table's rows, with the columns every section gives.
QString RecordColumns(const QString &T)
{
    return QStringLiteral("PaddockList.Farm, PaddockList.Pdk, %1.PdkID, %1.[Year], %1.CropCode, %1.TheDate, "
                          "%1.JobNo, %1.PABRID")
        .arg(T);
}

// The method of the machinery records of the record's job, paddock and crop (a job with two methods gives two
// rows).
QString JobMethod(const QString &T)
{
    // Job, paddock and crop code must all agree, so a job spread over several paddocks doesn't
    // multiply the rows. A record whose job has no match is kept, with Method null.
    return QStringLiteral("LEFT JOIN (SELECT MachRecs.JobNo, MachRecs.PdkID, MachRecs.CropCode, WorkList.Method FROM "
                          "MachRecs INNER JOIN WorkList ON MachRecs.MethodID = WorkList.MethodID) AS JobMachRecs ON "
                          "(%1.JobNo = JobMachRecs.JobNo) AND (%1.PdkID = JobMachRecs.PdkID) AND (%1.CropCode = "
                          "JobMachRecs.CropCode)")
        .arg(T);
}

// Rate and Unit are constants that give machinery rows the same columns as the other sections. The
// conditions BuildSections passes test WorkList.MachOpID, so records without a known method drop
// out despite the LEFT JOIN.
QString Machinery(const QString &Operations)
{
    return QStringLiteral("SELECT %1, WorkList.Method AS Item, NULL AS Rate, '' AS Unit FROM (MachRecs INNER JOIN "
                          "PaddockList ON MachRecs.PdkID = PaddockList.PdkID) LEFT JOIN WorkList ON MachRecs.MethodID = "
                          "WorkList.MethodID WHERE %2")
        .arg(RecordColumns(QStringLiteral("MachRecs")), Operations);
}

// Observations (kind 0) named from the monitoring items, pests and weeds (1, 2) from the targets.
QString Monitoring()
{
    // ProblemID is looked up in both master tables and CmonType decides which name counts: type 2
    // with ProblemID 15 takes target 15, even if monitoring item 15 exists too. Target carries the
    // growth stage here.
    return QStringLiteral("SELECT %1, IIf(CMonRecs.CmonType = 0, CMonItemsMaster.Item, TargetsList.ItemName) AS Item, "
                          "CMonRecs.Reading AS Rate, '' AS Unit, GrowthStagesMaster.Stage AS Target FROM (((CMonRecs "
                          "INNER JOIN PaddockList ON CMonRecs.PdkID = PaddockList.PdkID) LEFT JOIN CMonItemsMaster ON "
                          "CMonRecs.ProblemID = CMonItemsMaster.ItemID) LEFT JOIN TargetsList ON CMonRecs.ProblemID = "
                          "TargetsList.ItemID) LEFT JOIN GrowthStagesMaster ON CMonRecs.GrowthID = "
                          "GrowthStagesMaster.GrowthID WHERE CMonRecs.CmonType < 3")
        .arg(RecordColumns(QStringLiteral("CMonRecs")));
}

QString ManualTasks()
{
    return QStringLiteral("SELECT %1, WorkList.Method AS Item, ManuRecs.Hours AS Rate, 'hrs' AS Unit FROM (ManuRecs "
                          "INNER JOIN PaddockList ON ManuRecs.PdkID = PaddockList.PdkID) LEFT JOIN WorkList ON "
                          "ManuRecs.MethodID = WorkList.MethodID")
        .arg(RecordColumns(QStringLiteral("ManuRecs")));
}

// Builds one section and limits its query to actual records, budget number 0. The table has to be
// the one the SQL reads, because the added condition is built for it.
TSqlData Section(const QString &Table, int Operation, const QString &Title, const QString &SQL)
{
    TSqlData s;
    s.Table = Table;
    s.OperationID = Operation;
    s.OperationName = PadOperations::GetOperationName(Operation);
    s.Title = Title.isEmpty() ? s.OperationName : Title;
    s.SQL = SQL;
    dbUtil::InsertSQLWhere(s.SQL, PABR::BuildPABRIDWhere(0, false, Table));
    return s;
}

QString DateText(TDateTime Date)
{
    return SysUtils::FormatDateTime(SysUtils::FormatSettings().ShortDateFormat, Date);
}

// The latest (or earliest) date of a table's actual records of the area; 0 when there is none.
TDateTime RecordDate(const QString &Aggregate, const QString &Table, const TArea &Area)
{
    // An aggregate without grouping returns one row even when no record matches, so the null test
    // is what catches an area without records.
    auto q = dbUtil::OpenQuery(QStringLiteral("SELECT %1(TheDate) FROM %2 ").arg(Aggregate, Table) +
                                   PABR::BuildPABRIDPdkIDYearCropCodeWhere(0, Area.PdkID, Area.Season, Area.CropCode,
                                                                           true, Table),
                               dbUtil::ooReRaise);
    return q->IsEmpty() || q->Field(0)->IsNull() ? 0 : q->Field(0)->AsDateTime();
}

// A field the query lacks and a null both come back as empty text, so callers needn't check first.
QString Text(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

QString WithAreaUnit(const QString &Value)
{
    return Value.isEmpty() ? Value : Value + QStringLiteral(" ") + Global::GetAreaUnitShortName();
}

} // namespace

QString FertiliserSQL()
{
    return QStringLiteral("SELECT %1, Consumables.Consumable AS Item, FertRecs.Rate, Units.Unit AS Unit, "
                          "JobMachRecs.Method FROM (((FertRecs INNER JOIN PaddockList ON FertRecs.PdkID = "
                          "PaddockList.PdkID) LEFT JOIN Consumables ON FertRecs.ConID = Consumables.ConID) LEFT JOIN "
                          "Units ON Consumables.ApplUnits = Units.UnitID) %2")
        .arg(RecordColumns(QStringLiteral("FertRecs")), JobMethod(QStringLiteral("FertRecs")));
}

// The target comes from a subselect with Min, so a record with several targets isn't multiplied:
// "Thistle" and "Ryegrass" give "Ryegrass". Two methods on a job still give two rows, with the
// same ChemRecsKey on both.
QString ChemicalSQL(const QString &Condition)
{
    return QStringLiteral("SELECT %1, ChemRecs.ChemRecsKey, Consumables.Consumable AS Item, ChemRecs.Rate, Units.Unit "
                          "AS Unit, (SELECT Min(TargetsList.ItemName) FROM ChemRecsTgt INNER JOIN TargetsList ON "
                          "ChemRecsTgt.TargetID = TargetsList.ItemID WHERE ChemRecsTgt.ChemRecsKey = "
                          "ChemRecs.ChemRecsKey) AS Target, JobMachRecs.Method FROM (((ChemRecs INNER JOIN PaddockList "
                          "ON ChemRecs.PdkID = PaddockList.PdkID) LEFT JOIN Consumables ON ChemRecs.ConID = "
                          "Consumables.ConID) LEFT JOIN Units ON Consumables.ApplUnits = Units.UnitID) %2 WHERE "
                          "%3")
        .arg(RecordColumns(QStringLiteral("ChemRecs")), JobMethod(QStringLiteral("ChemRecs")), Condition);
}

// Opens the file-local Section to other code, with the same title fallback and limit to actual
// records.
TSqlData MakeSection(const QString &Table, int OperationID, const QString &Title, const QString &SQL)
{
    return Section(Table, OperationID, Title, SQL);
}

// The order of the calls is the order of the list. Machinery sections share operation 1152 and
// chemical sections 1143, so Title is what tells them apart.
std::vector<TSqlData> BuildSections(const TOptions &Options)
{
    const QString mach = QStringLiteral("Machrecs"), chem = QStringLiteral("Chemrecs");
    std::vector<TSqlData> s;
    s.push_back(Section(mach, 1152, QStringLiteral("Land Preparation"),
                        Machinery(QStringLiteral("WorkList.MachOpID IN (1, 3, 4, 6, 10, 12)"))));
    s.push_back(Section(mach, 1152, QStringLiteral("Planting and Seeding Operations"),
                        Machinery(QStringLiteral("WorkList.MachOpID = 7"))));
    s.push_back(Section(QStringLiteral("Fertrecs"), 1145, QString(), FertiliserSQL()));
    if (Options.CropMonitoring)
        s.push_back(Section(QStringLiteral("Cmonrecs"), 1148, QStringLiteral("Crop Monitoring and Observations"),
                            Monitoring()));
    // Types is pasted into an IN list, so each code carries its own quotes: the last entry becomes
    // ChemType IN ('W', 'A', 'O').
    const struct {
        const char *Title, *Types;
    } chemicals[] = {{"Seed Dressings", "'S'"}, {"Herbicides", "'H'"},  {"Insecticides", "'I'"},
                     {"Regulators", "'R'"},     {"Defoliants", "'D'"},  {"Fungicides", "'F'"},
                     {"Wetters and Oils", "'W', 'A', 'O'"}};
    for (const auto &c : chemicals)
        s.push_back(Section(chem, 1143, QLatin1String(c.Title),
                            ChemicalSQL(QStringLiteral("Consumables.ChemType IN (%1)").arg(QLatin1String(c.Types)))));
    s.push_back(Section(mach, 1152, QStringLiteral("Harvest Operations"),
                        Machinery(QStringLiteral("WorkList.MachOpID IN (2, 9, 11)"))));
    if (Options.AllMachinery)
        s.push_back(Section(mach, 1152, QStringLiteral("Other Machinery Operations"),
                            Machinery(QStringLiteral("(WorkList.MachOpID <> 0) AND (WorkList.MachOpID > 12)"))));
    if (Options.ManualTasks)
        s.push_back(Section(QStringLiteral("Manurecs"), 1138, QString(), ManualTasks()));
    return s;
}

// Accepts the crop's own records and those for the whole paddock, crop code "#". For crop code A,
// rows with A or # pass and rows with B don't.
QString MonitoringCondition(const TSqlData &Section, const TArea &Area)
{
    return QStringLiteral("(([%1].PdkID = %2) AND ([%1].Year = %3) AND ([%1].CropCode = %4 OR [%1].CropCode = %5)) ")
        .arg(Section.Table)
        .arg(Area.PdkID)
        .arg(dbUtil::Quote(Area.Season), dbUtil::Quote(Area.CropCode), dbUtil::Quote(QStringLiteral("#")));
}

// The fields are named without a table, as in the result columns of RecordColumns. Only the area's
// exact crop code matches, so "#" rows that pass MonitoringCondition fail here.
QString SectionFilter(const TArea &Area)
{
    return QStringLiteral("CropCode = %1 and Year = %2 and PdkID = %3")
        .arg(dbUtil::QuoteSQLString(Area.CropCode), dbUtil::QuoteSQLString(Area.Season),
             dbUtil::QuoteSQLString(QString::number(Area.PdkID)));
}

// Works on a copy, so the section keeps its area-free query and can be used for another area. Only
// operation 1148, crop monitoring, gets the area in its SQL; the other sections come back covering
// all areas.
QString SectionSQL(const TSqlData &Section, const TArea &Area)
{
    QString sql = Section.SQL;
    if (Section.OperationID == 1148)
        dbUtil::InsertSQLWhere(sql, MonitoringCondition(Section, Area));
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("thedate"), QString());
    return sql;
}

// The window runs from the first sowing to the last harvest. Without a harvest it ends on 31
// December of the season; without a sowing it starts on the first of the month that lies 365 days
// before the end. A harvest on 20 November 2023 then gives a start of 1 November 2022.
void RainfallWindow(const TArea &Area, TDateTime &Start, TDateTime &End, bool &HasHarvest)
{
    const int year = Area.Season.trimmed().toInt();
    End = SysUtils::EncodeDate(year, 12, 31);
    const TDateTime harvest = RecordDate(QStringLiteral("MAX"), QStringLiteral("HarvRecs"), Area);
    HasHarvest = harvest > 0;
    if (HasHarvest)
        End = harvest;
    // End must be settled first, since the fallback start is counted from it. In a leap year the
    // start stays in the same year: 31 December 2024 leads to 1 January 2024.
    const QDate before = SysUtils::DateTimeToQDate(End - 365);
    Start = SysUtils::EncodeDate(before.year(), before.month(), 1);
    const TDateTime sown = RecordDate(QStringLiteral("MIN"), QStringLiteral("CropRecs"), Area);
    if (sown > 0)
        Start = sown;
}

// Sums a gauge's daily readings into weeks counted from Start, not from a calendar weekday. The
// table is emptied first, so it holds one run at a time and stays empty if no readings are found.
void FillWeeklyRainfall(int GaugeID, TDateTime Start, TDateTime End)
{
    dbUtil::RunWorkSQL(QStringLiteral("DELETE FROM DailyRain"));
    const QDate start = SysUtils::DateTimeToQDate(Start), end = SysUtils::DateTimeToQDate(End);
    // Year * 100 + Month makes a month one sortable number, 202211 for November 2022. Whole months
    // are fetched, and the loop drops the days outside the window.
    auto q = dbUtil::OpenQuery(
        QStringLiteral("SELECT DayTotal.* FROM DayTotal WHERE (GaugeID = %1) AND (((Year * 100) + Month) >= %2) AND "
                       "(((Year * 100) + Month) <= %3) ORDER BY GaugeID, Year, Month")
            .arg(GaugeID)
            .arg(start.year() * 100 + start.month())
            .arg(end.year() * 100 + end.month()),
        dbUtil::ooReRaise);
    QMap<qint64, double> weeks;
    for (q->First(); !q->Eof(); q->Next()) {
        const int year = Text(q.get(), QStringLiteral("Year")).trimmed().toInt();
        const int month = q->FieldByName(QStringLiteral("Month"))->AsInteger();
        for (int day = 1; day <= 31; ++day) {
            const QDate date(year, month, day);
            // Skips dates that don't exist, such as 30 February. Dropping days before the start
            // also matters for the division below, which would round the six days before it into
            // week 0.
            if (!date.isValid() || date < start || date > end)
                continue;
            TField *f = q->FindField(QStringLiteral("Day%1").arg(day));
            if (!f)
                continue;
            // Days 0 to 6 make week 0, days 7 to 13 week 1. A null reading adds 0 but still
            // creates the week's entry.
            weeks[start.daysTo(date) / 7] += f->IsNull() ? 0.0 : f->AsFloat();
        }
    }
    // A week is dated by its first day: with a start of 1 November, a reading on 10 November is 9
    // days on, falls in week 1 and is stored under 8 November.
    for (auto it = weeks.cbegin(); it != weeks.cend(); ++it)
        dbUtil::RunWorkSQL(QStringLiteral("INSERT INTO dailyrain (gauge,thedate,rainfall) VALUES (%1,%2,%3)")
                               .arg(GaugeID)
                               .arg(dbUtil::DateToSQL(Start + 7.0 * double(it.key())), dbUtil::FloatToSQL(it.value())));
}

// Gives the total and the yield per area in one text: 250 over an area of 80 reads "250 t (3.125 t
// / ha)" if the units are t and ha.
QString TotalYieldText(double TotYield, double CropArea, int CropID)
{
    QString unit;
    try {
        auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT HarvestUnit FROM CropNames WHERE CropID = :C"),
                                        {{QStringLiteral("C"), CropID}});
        const int id = q->IsEmpty() || q->Field(0)->IsNull() ? -1 : q->Field(0)->AsInteger();
        if (id > 0)
            unit = Units::GetUnitName(id, Units::unShort);
    } catch (...) {
        // The unit is optional: if its lookup throws, the yield is still printed without one.
        unit.clear();
    }
    const QString perArea = SysUtils::FormatFloat(QStringLiteral("#########0.###"), Global::SafeDivide(TotYield, CropArea));
    return SysUtils::FormatFloat(QStringLiteral("#########0.###"), TotYield) + QStringLiteral(" ") + unit +
           QStringLiteral(" (") + perArea + QStringLiteral(" ") + unit + QStringLiteral(" / ") +
           Global::GetAreaUnitShortName() + QStringLiteral(")");
}

// Later steps rely on earlier ones: the history needs the crop name, the harvest date needs the
// rainfall window. Without a CropStats row the crop fields keep their initial values, but paddock,
// dates, soil test and notes are still looked up.
TCropHeader CropHeader(const TArea &Area)
{
    TCropHeader h;
    const dbUtil::TBoundValues key = {{QStringLiteral("P"), Area.PdkID},
                                      {QStringLiteral("Y"), Area.Season},
                                      {QStringLiteral("C"), Area.CropCode}};
    auto crop = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT CropStats.Area, CropStats.Germination, CropStats.TotYield, CropStats.CropID, "
                       "CropNames.CropName, CropVarieties.Variety FROM (CropStats LEFT JOIN CropNames ON "
                       "CropStats.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON CropStats.VarietyID = "
                       "CropVarieties.VarietyID WHERE (CropStats.PdkID = :P) AND (CropStats.[Year] = :Y) AND "
                       "(CropStats.CropCode = :C)"),
        key);
    h.CropFound = !crop->IsEmpty();
    if (h.CropFound) {
        auto sown = dbUtil::OpenQuery(
            QStringLiteral("SELECT CropRecs.SowRate, PlantUnit.Unit AS PlantUnits, PerUnit.Unit AS PlantUnitsPer FROM "
                           "((CropRecs LEFT JOIN CropNames ON CropRecs.CropId = CropNames.CropID) LEFT JOIN Units AS "
                           "PlantUnit ON CropNames.PlantUnits = PlantUnit.UnitID) LEFT JOIN Units AS PerUnit ON "
                           "CropNames.PlantUnitsPer = PerUnit.UnitID ") +
                PABR::BuildPABRIDPdkIDYearCropCodeWhere(0, Area.PdkID, Area.Season, Area.CropCode, true,
                                                        QStringLiteral("CropRecs")),
            dbUtil::ooReRaise);
        if (!sown->IsEmpty())
            h.SowRate = SysUtils::FormatFloat(QStringLiteral("#########0.###"),
                                              sown->FieldByName(QStringLiteral("SowRate"))->AsFloat()) +
                        QStringLiteral(" ") +
                        SysUtils::Format(QStringLiteral("%s / %s"), {Text(sown.get(), QStringLiteral("PlantUnits")),
                                                                     Text(sown.get(), QStringLiteral("PlantUnitsPer"))});
        h.CropArea = WithAreaUnit(Text(crop.get(), QStringLiteral("Area")));
        h.Crop = Text(crop.get(), QStringLiteral("CropName"));
        h.Variety = Text(crop.get(), QStringLiteral("Variety"));
        h.Germination = Text(crop.get(), QStringLiteral("Germination"));
        h.TotalYield = TotalYieldText(crop->FieldByName(QStringLiteral("TotYield"))->AsFloat(),
                                      crop->FieldByName(QStringLiteral("Area"))->AsFloat(),
                                      crop->FieldByName(QStringLiteral("CropID"))->AsInteger());
    }
    auto pdk = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Pdk, AArea, GaugeId FROM PaddockList WHERE PdkID = :P"),
                                      {{QStringLiteral("P"), Area.PdkID}});
    if (!pdk->IsEmpty()) {
        h.Paddock = Text(pdk.get(), QStringLiteral("Pdk"));
        h.PaddockArea = WithAreaUnit(Text(pdk.get(), QStringLiteral("AArea")));
        TField *gauge = pdk->FieldByName(QStringLiteral("GaugeId"));
        h.GaugeID = gauge->IsNull() ? -1 : gauge->AsInteger();
    }
    auto group = dbUtil::OpenBoundQuery(QStringLiteral("SELECT GroupName FROM PdkGroups WHERE (PdkID = :P) AND ([Year] = "
                                                       ":Y) AND (CropCode = :C)"),
                                        key);
    h.ManagementGroup = group->IsEmpty() ? QString() : Text(group.get(), QStringLiteral("GroupName"));
    RainfallWindow(Area, h.WindowStart, h.WindowEnd, h.HasHarvest);
    // This is the latest sowing, whereas the rainfall window starts at the earliest, so the two
    // dates differ after a resowing.
    const TDateTime planted = RecordDate(QStringLiteral("MAX"), QStringLiteral("CropRecs"), Area);
    h.PlantDate = planted > 0 ? DateText(planted) : QStringLiteral("N/A");
    // Soil tests have no plan or budget of their own: the paddock-season's.
    auto soil = dbUtil::OpenQuery(QStringLiteral("SELECT MAX(TheDate) FROM SoilRecs ") +
                                      Global::GetPdkYearWhereClause(Area.PdkID, Area.Season, true, QStringLiteral("SoilRecs")),
                                  dbUtil::ooReRaise);
    h.SoilTest = soil->IsEmpty() || soil->Field(0)->IsNull() ? QStringLiteral("No test performed")
                                                             : DateText(soil->Field(0)->AsDateTime());
    // Lists the paddock's earlier crops, newest season first. Rows are counted, not years, so two
    // crops of one earlier season fill both PreviousCrop and CropBeforeThat.
    auto history = dbUtil::OpenQuery(
        QStringLiteral("SELECT Year, cropstats.CropId, CropNames.CropName FROM cropstats INNER JOIN CropNames ON "
                       "cropstats.CropId = CropNames.CropID WHERE ([year] < %1) AND (pdkid = %2) ORDER BY "
                       "cropstats.Year DESC")
            .arg(dbUtil::Quote(Area.Season))
            .arg(Area.PdkID),
        dbUtil::ooReRaise);
    h.PreviousCrop = h.CropBeforeThat = h.YearsSinceSameCrop = QStringLiteral("N/A");
    int row = 0;
    for (history->First(); !history->Eof(); history->Next(), ++row) {
        const QString name = Text(history.get(), QStringLiteral("CropName"));
        if (row == 0)
            h.PreviousCrop = name;
        else if (row == 1)
            h.CropBeforeThat = name;
        // The N/A test keeps the most recent match: season 2023 with the same crop in 2020 and
        // 2017 gives "3". Crops are compared by name, and an empty name doesn't count as a match.
        if (h.YearsSinceSameCrop == QLatin1String("N/A") && !h.Crop.isEmpty() && name == h.Crop)
            h.YearsSinceSameCrop =
                QString::number(Area.Season.trimmed().toInt() - Text(history.get(), QStringLiteral("Year")).trimmed().toInt());
    }
    // WindowEnd is a harvest date only when one was found; otherwise it is the 31 December
    // fallback and mustn't be shown as a harvest.
    h.HarvestDate = h.HasHarvest ? DateText(h.WindowEnd) : QStringLiteral("N/A");
    // Notes belong to the paddock and season, not to the crop. Nz treats a null BudgetID as 0, so
    // budget rows are left out.
    auto notes = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Notes FROM fpystats WHERE (PdkID = :P) AND ([Year] = :Y) "
                                                       "AND (Nz(BudgetID, 0) = 0)"),
                                        {{QStringLiteral("P"), Area.PdkID}, {QStringLiteral("Y"), Area.Season}});
    h.Notes = notes->IsEmpty() ? QString() : Text(notes.get(), QStringLiteral("Notes")).trimmed();
    return h;
}

// Area, actual-record condition and sort order are already in the text, so it doesn't go through
// SectionSQL. The condition leaves out the crop code, so irrigation under other crop codes of the
// paddock and season is listed too. Cost and TotInc are constant filler columns, and records
// without a matching pump drop out through the inner join.
QString IrrigationSQL(const TArea &Area)
{
    return QStringLiteral("SELECT IrriRecs.PdkID, PaddockList.Farm, PaddockList.Pdk, IrriRecs.TheDate, PumpList.Pump AS "
                          "Item, 'mm.' AS Unit, IrriRecs.AppRate AS Rate, ' ' AS Cost, 0 AS TotInc, IrriRecs.[Year], "
                          "PaddockList.AArea, IrriRecs.CropCode FROM (IrriRecs INNER JOIN PumpList ON IrriRecs.PumpID = "
                          "PumpList.PumpID) INNER JOIN PaddockList ON IrriRecs.PdkID = PaddockList.PdkID ") +
           PABR::BuildPABRIDPdkIDYearWhere(0, Area.PdkID, Area.Season, true, QStringLiteral("IrriRecs")) +
           QStringLiteral(" ORDER BY IrriRecs.TheDate");
}

// Each date is the first day of a week, as stored by FillWeeklyRainfall; weeks with a total of 0
// are left out.
QString RainfallSQL()
{
    return QStringLiteral("SELECT dailyrain.TheDate, ' ' AS Item, dailyrain.Rainfall AS Rate, ' mm.' AS Unit FROM "
                          "dailyrain where (Rainfall > 0) ORDER BY dailyrain.TheDate");
}

} // namespace FoodQA
