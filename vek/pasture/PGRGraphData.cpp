/*
 * Supplies the series and pick lists for the pasture growth graph: measured and forecast growth
 * per paddock, farm averages, cumulative growth, carrying capacity and the entries to compare
 * with. The readers query PastureRecs joined to PaddockList and return points in date order, with
 * the time of day cut off and measured values rounded to one decimal. The calculating functions
 * take such point lists and touch no database; they rely on that date order. For a comparison,
 * ComparedRange gives the dates to read in another year and MoveOntoYear puts the points read onto
 * the displayed one.
 */
#include "vek/pasture/PGRGraphData.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"

#include <cmath>

namespace PGRGraph {

namespace {

// Several records of one paddock on one day are averaged into a single point. The text must keep
// its WHERE and stay without ORDER BY, because ReadPoints merges further conditions into it and
// appends the order itself.
const QString kActualPGR = QStringLiteral(
    "SELECT PaddockList.Farm, PaddockList.Pdk AS Pdk, PastureRecs.TheDate AS TheDate, AVG(PastureRecs.PGR) AS PGR "
    "FROM PastureRecs INNER JOIN PaddockList ON PastureRecs.PdkID = PaddockList.PdkID "
    "WHERE (PaddockList.InCropThisYear = 0) and (PastureRecs.PGR Is Not Null) "
    "GROUP BY PaddockList.Farm, PaddockList.Pdk, PastureRecs.TheDate");
const QString kForecastPGR = QStringLiteral(
    "SELECT PaddockList.Farm, PaddockList.Pdk AS Pdk, PastureRecs.TheDate AS TheDate, "
    "AVG(PastureRecs.ForecastPGR) AS ForecastPGR "
    "FROM PastureRecs INNER JOIN PaddockList ON PastureRecs.PdkID = PaddockList.PdkID "
    "WHERE (PaddockList.InCropThisYear = 0) and (PastureRecs.ForecastPGR Is Not Null) "
    "GROUP BY PaddockList.Farm, PaddockList.Pdk, PastureRecs.TheDate");

// Both ends are included. The two conditions are joined by a bare "and" without outer brackets, so
// add further terms with "and"; an "or" would change the grouping.
QString RangeCondition(TDateTime Start, TDateTime End)
{
    return QStringLiteral("(pasturerecs.TheDate >= ") + dbUtil::DateToSQL(Start) +
           QStringLiteral(") and (pasturerecs.TheDate <=") + dbUtil::DateToSQL(End) + QStringLiteral(")");
}

int MonthOf(TDateTime Date)
{
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Date, y, m, d);
    return m;
}

// SQL is taken by value because the condition is inserted into it, which leaves the shared
// constants unchanged. Shift is a number of days added to the date of each point.
std::vector<TPoint> ReadPoints(QString SQL, const QString &Field, int PdkID, TDateTime Start, TDateTime End,
                               double Shift)
{
    dbUtil::InsertSQLWhere(SQL, RangeCondition(Start, End) + QStringLiteral(" and (pasturerecs.PdkID = ") +
                                    QString::number(PdkID) + QStringLiteral(")"));
    std::vector<TPoint> points;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL + QStringLiteral(" Order By TheDate"), dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        points.push_back({std::floor(q->FieldByName(QStringLiteral("TheDate"))->AsDateTime()) + Shift,
                          Global::RoundToDecimals(1, q->FieldByName(Field)->AsFloat())});
    return points;
}

} // namespace

// Style 0 is the year from July to June, named after the year it ends in: 2024 gives 1 July 2023
// to 30 June 2024. Other styles give the calendar year. End is the day before the next period
// starts, so it is the last day included.
void YearPeriod(int Style, int Year, TDateTime &Start, TDateTime &End)
{
    if (Style == 0) {
        Start = SysUtils::EncodeDate(Year - 1, 7, 1);
        End = SysUtils::EncodeDate(Year, 7, 1) - 1;
    } else {
        Start = SysUtils::EncodeDate(Year, 1, 1);
        End = SysUtils::EncodeDate(Year + 1, 1, 1) - 1;
    }
}

// The result is indexed by month number, 1 to 12. Months without a row stay 0, rows with a month
// outside that range are skipped, and if a month occurs twice the later row wins.
TMonthValues ReadMonthValues(const QString &Table, const QString &Field)
{
    TMonthValues values{};
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" ORDER BY THEMonth"), dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const int month = q->FieldByName(QStringLiteral("TheMonth"))->AsInteger();
        if (month >= 1 && month <= 12)
            values[month] = Global::RoundToDecimals(1, q->FieldByName(Field)->AsFloat());
    }
    return values;
}

// The fraction is cut off, not rounded: 1250.9 becomes 1250. A missing row or a negative value
// gives 0, which for CarryingCapacity means there is no growth to wait for.
int ReadFOOTarget(int PdkID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral("SELECT FOOatBreakOfSeason FROM PdkStats ") +
                                                        Global::GetPdkWhereClause(PdkID, true),
                                                    dbUtil::ooReRaise);
    q->First();
    if (q->Eof())
        return 0;
    const int target = int(std::trunc(q->FieldByName(QStringLiteral("FOOatBreakOfSeason"))->AsFloat()));
    return target > 0 ? target : 0;
}

std::vector<TPoint> PaddockGrowth(int PdkID, TDateTime Start, TDateTime End)
{
    return ReadPoints(kActualPGR, QStringLiteral("PGR"), PdkID, Start, End, 0);
}

// A forecast is plotted 7 days after its record date. For a graph from 1 to 30 April the records
// of 25 March to 23 April are read and then moved forward, so they land inside the graph. The
// offset in the range and the shift must stay equal.
std::vector<TPoint> Forecasts(int PdkID, TDateTime Start, TDateTime End)
{
    return ReadPoints(kForecastPGR, QStringLiteral("ForecastPGR"), PdkID, Start - 7, End - 7, 7);
}

// Pemberlo selects the plain mean of the paddocks, otherwise the mean is weighted by area. With 10
// area units growing 20 and 30 units growing 40, the plain mean is 30 and the weighted one (200 +
// 1200) / 40 = 35. If no records match, both the farm name and the points stay empty.
TFarmAverage FarmAverage(int FarmID, TDateTime Start, TDateTime End, bool Pemberlo, bool OmitFirst, bool UseDefaults,
                         const TMonthValues &DefaultPGR)
{
    const QString from = QStringLiteral(" FROM PastureRecs INNER JOIN PaddockList ON PastureRecs.PdkID = "
                                        "PaddockList.PdkID  WHERE (PaddockList.InCropThisYear = 0) ");
    QString sql = Pemberlo ? QStringLiteral("SELECT PaddockList.FarmID, PaddockList.Farm, PastureRecs.TheDate AS "
                                            "TheDate, Avg(PastureRecs.PGR) AS Avg ") + from
                           : QStringLiteral("SELECT PaddockList.FarmID, PaddockList.Farm, PastureRecs.TheDate AS "
                                            "TheDate, (Sum(PastureRecs.PGR*PaddockList.DseArea)/"
                                            "Sum(PaddockList.DseArea)) AS Avg ") + from;
    // Extends the WHERE clause that the shared FROM text ends with, so it has to be added before
    // GROUP BY.
    if (OmitFirst)
        sql += QStringLiteral(" AND (PaddockList.InCrop = False) ");
    sql += QStringLiteral(" GROUP BY PaddockList.FarmID, PaddockList.Farm, PastureRecs.TheDate ");
    dbUtil::InsertSQLWhere(sql, RangeCondition(Start, End) + QStringLiteral(" and (PaddockList.FarmID = ") +
                                    QString::number(FarmID) + QStringLiteral(")"));
    TFarmAverage average;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql + QStringLiteral(" Order By TheDate"), dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        if (average.Farm.isEmpty())
            average.Farm = q->FieldByName(QStringLiteral("Farm"))->AsString();
        const TDateTime date = std::floor(q->FieldByName(QStringLiteral("TheDate"))->AsDateTime());
        TField *value = q->FieldByName(QStringLiteral("Avg"));
        // A date can have records and still no average. It then takes the default of its month if
        // UseDefaults is set; otherwise the date is left out and the line runs straight to the
        // next point.
        if (!value->IsNull())
            average.Points.push_back({date, Global::RoundToDecimals(1, value->AsFloat())});
        else if (UseDefaults)
            average.Points.push_back({date, DefaultPGR[MonthOf(date)]});
    }
    return average;
}

// Returns one running total per point, at the same index. Each value counts for the days since the
// previous point; the first has no predecessor and counts for 7 days. Example: 20 on 1 May and 30
// on 11 May give 20 * 7 = 140, then 140 + 10 * 30 = 440.
std::vector<double> CumulativeGrowth(const std::vector<TPoint> &Growth)
{
    std::vector<double> sums;
    double sum = 0;
    for (size_t i = 0; i < Growth.size(); ++i) {
        sum += i == 0 ? Growth[i].Value * 7 : (Growth[i].Date - Growth[i - 1].Date) * Growth[i].Value;
        sums.push_back(sum);
    }
    return sums;
}

// Capacity stays 0 until cumulative growth reaches the target, then it is growth divided by the
// month's intake. With the totals 140 and 440, a target of 400 and an intake of 10, the points are
// 0 and 30 / 10 = 3. A total equal to the target counts as reached.
std::vector<TPoint> CarryingCapacity(const std::vector<TPoint> &Growth, int FOOTarget, const TMonthValues &Intake)
{
    const std::vector<double> sums = CumulativeGrowth(Growth);
    std::vector<TPoint> points;
    for (size_t i = 0; i < Growth.size(); ++i) {
        const double intake = Intake[MonthOf(Growth[i].Date)];
        // The test for zero intake prevents a division by zero; ReadMonthValues leaves 0 for
        // months that have no row.
        const double cc = FOOTarget > sums[i] || intake == 0 ? 0 : Growth[i].Value / intake;
        points.push_back({Growth[i].Date, cc});
    }
    return points;
}

// Keeps day and month and replaces the year. With Pemberlo set, July to December belong to the
// year before: for display year 2024, 15 August 2019 moves to 15 August 2023 and 15 February 2020
// to 15 February 2024.
std::vector<TPoint> MoveOntoYear(const std::vector<TPoint> &Points, int DisplayYear, bool Pemberlo)
{
    std::vector<TPoint> moved;
    for (const TPoint &p : Points) {
        int y = 0, m = 0, d = 0;
        SysUtils::DecodeDate(p.Date, y, m, d);
        const int year = Pemberlo && m >= 7 ? DisplayYear - 1 : DisplayYear;
        // Tested against the target year, where 29 February may not exist. The point then falls on
        // the 28th and can share that date with another one.
        if (m == 2 && d == 29 && !SysUtils::IsLeapYear(year))
            d = 28;
        moved.push_back({SysUtils::EncodeDate(year, m, d), p.Value});
    }
    return moved;
}

// Takes just day and month from Start and End. For 1 July 2023 to 30 June 2024 and Year 2020,
// Pemberlo gives 1 July 2019 to 30 June 2020. Without it both dates are placed in Year, which
// suits a period inside one calendar year.
void ComparedRange(TDateTime Start, TDateTime End, int Year, bool Pemberlo, TDateTime &From, TDateTime &To)
{
    const auto inYear = [](TDateTime Date, int Y) {
        int y = 0, m = 0, d = 0;
        SysUtils::DecodeDate(Date, y, m, d);
        if (m == 2 && d == 29 && !SysUtils::IsLeapYear(Y))
            d = 28;
        return SysUtils::EncodeDate(Y, m, d);
    };
    From = inYear(Start, Pemberlo ? Year - 1 : Year);
    To = inYear(End, Year);
}

std::vector<TCompareEntry> PaddocksWithRecords(TDateTime Start, TDateTime End)
{
    std::vector<TCompareEntry> entries;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT DISTINCT PaddockList.PdkID, PaddockList.Farm, PaddockList.Pdk FROM PastureRecs INNER "
                       "JOIN PaddockList ON PastureRecs.PdkID = PaddockList.PdkID  Where (PaddockList.InCropThisYear "
                       "= 0) and ") +
            RangeCondition(Start, End) + QStringLiteral(" order by PaddockList.farm, PaddockList.pdk"),
        dbUtil::ooReRaise);
    // Both names go into one arg call, which fills the two places in a single pass; a percent sign
    // in a paddock name is therefore not taken for a placeholder.
    for (q->First(); !q->Eof(); q->Next())
        entries.push_back({QStringLiteral("%1 : %2").arg(q->FieldByName(QStringLiteral("Pdk"))->AsString(),
                                                         q->FieldByName(QStringLiteral("Farm"))->AsString()),
                           q->FieldByName(QStringLiteral("PdkID"))->AsInteger()});
    return entries;
}

// Builds the list in three groups: the long-term average, the paddock's own years and then the
// other paddocks. The first carries the LongTermAverage marker in place of a paddock ID.
std::vector<TCompareEntry> CompareEntries(int PdkID, const QString &PaddockText, TDateTime Start, TDateTime End)
{
    std::vector<TCompareEntry> entries{{PaddockText + QStringLiteral("-Long Term Average"), LongTermAverage}};
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT DISTINCT Year([TheDate]) AS TheYear FROM PastureRecs ") +
                Global::GetPdkWhereClause(PdkID, true, QStringLiteral("PastureRecs")) +
                QStringLiteral(" ORDER BY Year([TheDate]) DESC"),
            dbUtil::ooReRaise);
        // The years come newest first and are not limited to Start and End. These entries all
        // carry the same PdkID, so the year can be told from the text alone.
        for (q->First(); !q->Eof(); q->Next())
            entries.push_back(
                {PaddockText + QStringLiteral("-") + QString::number(q->FieldByName(QStringLiteral("TheYear"))->AsInteger()),
                 PdkID});
    }
    QString sql = QStringLiteral("SELECT DISTINCT PaddockList.Farm, PaddockList.Pdk, PaddockList.PdkID FROM PastureRecs "
                                 "INNER JOIN PaddockList ON PastureRecs.PdkID = PaddockList.PdkID Where "
                                 "(PastureRecs.PdkID <> ") +
                  QString::number(PdkID) +
                  QStringLiteral(") AND (PaddockList.InCropThisYear = 0) Order By PaddockList.Farm, PaddockList.Pdk");
    // The date range is merged into the existing WHERE, so other paddocks are listed if they have
    // records in the displayed period.
    dbUtil::InsertSQLWhere(sql, RangeCondition(Start, End));
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        entries.push_back({QStringLiteral("%1 : %2").arg(q->FieldByName(QStringLiteral("Pdk"))->AsString(),
                                                         q->FieldByName(QStringLiteral("Farm"))->AsString()),
                           q->FieldByName(QStringLiteral("PdkID"))->AsInteger()});
    return entries;
}

} // namespace PGRGraph
