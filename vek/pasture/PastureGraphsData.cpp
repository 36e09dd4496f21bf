/*
 * Turns database rows into the series behind the pasture and livestock graphs. The readers copy
 * query results into plain structs, while the rules over them touch no database and can be
 * chained: summed growth becomes running totals, totals and a plan's stocking become feed on offer
 * bars, and totals and bars become the share used. Points are paired by equal date, so the dates
 * read for them are cut to whole days. Nothing is kept between calls, and the order of the rows
 * matters wherever a series is accumulated or grouped.
 */
#include "vek/pasture/PastureGraphsData.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/records/PadGlobals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace PastureGraphs {

namespace {

// Several records of a paddock on one day are added up, so rates of 20 and 15 give 35. Sum skips
// records without a rate, and a day with none at all comes back null, which ReadByDate turns into
// 0. Paddocks in crop this year yield no rows here or in the next query.
const QString kCummPGR = QStringLiteral(
    "SELECT PaddockList.Farm, PaddockList.Pdk AS Pdk, PastureRecs.TheDate AS TheDate, Sum(PastureRecs.PGR) AS PGR "
    "FROM PastureRecs INNER JOIN PaddockList ON PastureRecs.PdkID = PaddockList.PdkID "
    "WHERE PaddockList.InCropThisYear = 0 GROUP BY PaddockList.Farm, PaddockList.Pdk, PastureRecs.TheDate");
// A missing cover is turned into 0 before averaging, so it pulls the day down: records of 1200 and
// none give 600, where a plain Avg would give 1200.
const QString kFoodOnOffer = QStringLiteral(
    "SELECT PaddockList.Farm, PaddockList.Pdk AS Pdk, PastureRecs.TheDate AS TheDate, "
    "Avg(IIf(IsNull([PastureRecs].[Tdm]),0,[PastureRecs].[Tdm])) AS TDM, "
    "Avg(IIf(IsNull([PastureRecs].[Mj]),0,[PastureRecs].[Mj])) AS MJ "
    "FROM PastureRecs INNER JOIN PaddockList ON PastureRecs.PdkID = PaddockList.PdkID "
    "WHERE PaddockList.InCropThisYear = 0 GROUP BY PaddockList.Farm, PaddockList.Pdk, PastureRecs.TheDate");

// Table has to be the name the records go by in the FROM clause. The qualification is needed
// because PdkID stands in both joined tables and would be ambiguous bare.
QString RangeAndPaddock(const QString &Table, TDateTime Start, TDateTime End, int PdkID)
{
    return QStringLiteral("(") + Table + QStringLiteral(".thedate >= ") + dbUtil::DateToSQL(Start) +
           QStringLiteral(") and (") + Table + QStringLiteral(".thedate <=") + dbUtil::DateToSQL(End) +
           QStringLiteral(") and (") + Table + QStringLiteral(".PdkID = ") + QString::number(PdkID) +
           QStringLiteral(")");
}

// The statement comes by value because the condition is worked into it, which leaves the shared
// query constants as they are. The order is appended last, and CumulativeTotals depends on it.
std::vector<TPoint> ReadByDate(QString SQL, const QString &Field, int PdkID, TDateTime Start, TDateTime End)
{
    dbUtil::SetSQLTextSortOrder(SQL, QString(), QString());
    dbUtil::InsertSQLWhere(SQL, RangeAndPaddock(QStringLiteral("pasturerecs"), Start, End, PdkID));
    std::vector<TPoint> points;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL + QStringLiteral(" Order By TheDate"), dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        TField *value = q->FieldByName(Field);
        // The time of day is cut off so that dates can be compared for equality and subtracted as
        // whole days. A null value becomes 0 instead of dropping the point, since a dropped date
        // would stretch the interval of the next one.
        points.push_back({std::floor(q->FieldByName(QStringLiteral("TheDate"))->AsDateTime()),
                          value->IsNull() ? 0.0 : value->AsFloat()});
    }
    return points;
}

int MonthOf(TDateTime Date)
{
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Date, y, m, d);
    return m;
}

int YearOf(TDateTime Date)
{
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Date, y, m, d);
    return y;
}

// The names keep the order of the statement, so its ORDER BY decides how a picker lists them.
std::vector<TNamedID> ReadNames(const QString &SQL, const QString &Name, const QString &ID)
{
    std::vector<TNamedID> names;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        names.push_back({q->FieldByName(Name)->AsString(), q->FieldByName(ID)->AsInteger()});
    return names;
}

} // namespace

std::vector<TNamedID> PlanNames()
{
    return ReadNames(QStringLiteral("SELECT BudgetID, BudgetName FROM PB_Budgets ORDER BY BudgetName"),
                     QStringLiteral("BudgetName"), QStringLiteral("BudgetID"));
}

std::vector<TNamedID> FarmNames()
{
    return ReadNames(QStringLiteral("Select Farm, FarmID from Farms order by Farm"), QStringLiteral("Farm"),
                     QStringLiteral("FarmID"));
}

std::vector<TPoint> SummedGrowth(int PdkID, TDateTime Start, TDateTime End)
{
    return ReadByDate(kCummPGR, QStringLiteral("PGR"), PdkID, Start, End);
}

std::vector<TPoint> CumulativeTotals(const std::vector<TPoint> &Growth)
{
    std::vector<TPoint> totals;
    double total = 0;
    for (size_t i = 0; i < Growth.size(); ++i) {
        // A daily rate is multiplied by the days it stands for, counted back to the record before.
        // Rates of 10, 20 and 30 on 1, 8 and 18 March give 70, then 70 + 20 x 7 = 210, then 210 +
        // 30 x 10 = 510. Growth must be in ascending date order, or the difference turns negative;
        // a repeated date adds nothing.
        total += Growth[i].Value * (i == 0 ? 7 : Growth[i].Date - Growth[i - 1].Date);
        totals.push_back({Growth[i].Date, total});
    }
    return totals;
}

std::vector<TPoint> MeasuredFOO(int PdkID, TDateTime Start, TDateTime End)
{
    return ReadByDate(kFoodOnOffer, QStringLiteral("TDM"), PdkID, Start, End);
}

std::vector<TStocking> PlanStocking(int BudgetID, int PdkID, TDateTime Start, TDateTime End)
{
    // Only rows of TallyType 1 belonging to the one plan are read. The closing date order matters
    // to PlanFOO, which keeps the first stocking rate it meets for a month.
    QString sql = QStringLiteral(
        "SELECT Farm, Pdk, PB_PdkStats.PdkID, Tally, TheDate, Month(TheDate) AS TheMonth  FROM PB_PdkStats INNER "
        "JOIN PaddockList ON PB_PdkStats.PdkID = PaddockList.PdkID  WHERE (TallyType=1) AND (BudgetID = %1)  ORDER "
        "BY Farm, Pdk, TheDate ")
                      .arg(BudgetID);
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(thedate >= ") + dbUtil::DateToSQL(Start) +
                                    QStringLiteral(") and (thedate <=") + dbUtil::DateToSQL(End) +
                                    QStringLiteral(") and (PB_PdkStats.PdkID = ") + QString::number(PdkID) +
                                    QStringLiteral(")"));
    std::vector<TStocking> rows;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        rows.push_back({std::floor(q->FieldByName(QStringLiteral("TheDate"))->AsDateTime()),
                        q->FieldByName(QStringLiteral("Tally"))->AsFloat()});
    return rows;
}

// Works in two passes: the first collects one stocking rate per month number, the second walks the
// totals and places bars where the month changes. Totals must be in date order. IntakePerDay is
// asked only for months that have a stocking rate.
std::vector<TPoint> PlanFOO(const std::vector<TPoint> &Totals, const std::vector<TStocking> &Stocking,
                            const std::function<double(int Month)> &IntakePerDay)
{
    std::map<int, double> firstTally;
    // emplace leaves an existing key alone, so with 8 on 1 March and 12 on 15 March the month
    // keeps 8. Assigning with [] would keep the last rate instead.
    for (const TStocking &s : Stocking)
        firstTally.emplace(MonthOf(s.Date), s.Tally);
    std::vector<TPoint> bars;
    const auto bar = [&](const TPoint &At) {
        const int month = MonthOf(At.Date);
        const auto tally = firstTally.find(month);
        if (tally == firstTally.end())
            return;
        // The demand is that of the whole month, whatever day the bar stands on. An intake of 10
        // at 8 units per hectare over the 30 days of April takes 2400, which leaves 600 of a total
        // of 3000; a total of 2000 is held at 0. The days come from the bar's own year, so
        // February has 29 in a leap year.
        const double demand = IntakePerDay(month) * tally->second * SysUtils::DaysInMonth(YearOf(At.Date), month);
        bars.push_back({At.Date, std::max(0.0, At.Value - demand)});
    };
    int prevMonth = 0;
    for (size_t i = 0; i < Totals.size(); ++i) {
        const int month = MonthOf(Totals[i].Date);
        // A change of month is noticed on the first date of the new month, so the bar goes to the
        // point before it. Totals on 5 March, 20 March, 3 April and 17 April get bars on 5 March,
        // 20 March and 17 April. A single total gets one bar, as the closing test asks for i > 0.
        if (i == 0)
            bar(Totals[i]);
        else if (month != prevMonth)
            bar(Totals[i - 1]);
        if (i > 0 && i + 1 == Totals.size())
            bar(Totals[i]);
        prevMonth = month;
    }
    return bars;
}

std::vector<TPoint> Utilisation(const std::vector<TPoint> &Totals, const std::vector<TPoint> &FOO, bool HideZero)
{
    std::vector<TPoint> used;
    for (const TPoint &t : Totals) {
        // Only an equal date counts as a match, so a total between two bars is skipped. Bars from
        // PlanFOO copy their date from a total and therefore match; measured cover matches on the
        // days it was recorded.
        const auto f = std::find_if(FOO.begin(), FOO.end(), [&](const TPoint &p) { return p.Date == t.Date; });
        // With HideZero off, a bar of 0 under a positive total stays in and counts as 100 percent
        // used.
        if (f == FOO.end() || (f->Value <= 0 && HideZero))
            continue;
        // A total of 3000 with 600 left gives (3000 - 600) / 3000 x 100 = 80. Cover above the
        // total gives a negative share: 1000 against 1500 gives -50. The test on the total also
        // keeps the division away from 0.
        used.push_back({t.Date, t.Value > 0 ? Global::RoundToDecimals(2, (t.Value - f->Value) / t.Value * 100) : 0});
    }
    return used;
}

TWatchLimits ReadWatchLimits(int PdkID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT FOOatBreakOfSeason, FOOHigh, FOOLow, FOOResidual FROM PdkStats ") +
            Global::GetPdkWhereClause(PdkID, true),
        dbUtil::ooReRaise);
    q->First();
    TWatchLimits limits;
    if (q->Eof())
        return limits;
    // Fractions are cut off, not rounded, so 1499.9 becomes 1499.
    const auto whole = [&](const char *Field) { return int(std::trunc(q->FieldByName(QLatin1String(Field))->AsFloat())); };
    limits.BreakOfSeason = whole("FOOatBreakOfSeason");
    limits.High = whole("FOOHigh");
    limits.Low = whole("FOOLow");
    limits.Residual = whole("FOOResidual");
    return limits;
}

TLimitLines LimitLines(const TWatchLimits &Limits, TDateTime First, TDateTime Last)
{
    const double span = Last - First;
    TLimitLines lines;
    lines.High = {{First, double(Limits.High)}, {Last, double(Limits.High)}};
    lines.Low = {{First, double(Limits.Low)}, {Last, double(Limits.Low)}};
    // Over a span of 90 days the break of season line runs from day 0 to day 30 and the residual
    // line from day 60 to day 90, so the two never overlap in time while First lies before Last.
    lines.BreakOfSeason = {{First, double(Limits.BreakOfSeason)}, {First + span / 3, double(Limits.BreakOfSeason)}};
    lines.Residual = {{First + 2 * span / 3, double(Limits.Residual)}, {Last, double(Limits.Residual)}};
    return lines;
}

bool AnnualGrazing(int PdkID, bool Adjust, bool PerKm, const TMonthWindow &Window, bool WithRain,
                   std::vector<TGrazingMonth> &Months)
{
    // Emptied before the calculation can fail, so a false result leaves no months of an earlier
    // call behind.
    Months.clear();
    QList<LSGrazingCalcs::TLSPdkMonthInfo> list;
    if (!LSGrazingCalcs::CalcPdkMonthlyGrazing(list, PdkID, Adjust, Window.Starts, Window.Ends, PerKm, 0))
        return false;
    // Keyed by calendar year because a window of twelve months usually touches two. July 2023 to
    // June 2024 takes the last six columns of the 2023 row and the first six of the 2024 row.
    std::map<int, std::array<std::optional<double>, 12>> rain;
    if (WithRain) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT Jantot,Febtot,Martot,Aprtot,Maytot,Juntot,Jultot,Augtot,Septot,Octtot,Novtot,"
                           "Dectot,PaddockList.PdkID, MonthTot.Year FROM PaddockList INNER JOIN MonthTot ON "
                           "PaddockList.GaugeId = MonthTot.GaugeId WHERE PaddockList.PdkId=") +
                QString::number(PdkID),
            dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            auto &months = rain[q->FieldByName(QStringLiteral("Year"))->AsString().trimmed().toInt()];
            // The months are fetched by position, so the SELECT has to keep January to December as
            // its first twelve columns. A null month in an existing row counts as 0, unlike a year
            // without a row, which leaves Rain unset.
            for (int m = 0; m < 12; ++m)
                months[m] = q->Field(m)->IsNull() ? 0.0 : q->Field(m)->AsFloat();
        }
    }
    // The entry at i is taken to belong to the window's month at i, so the loop ends with the
    // shorter of the two lists.
    for (int i = 0; i < list.size() && i < Window.Starts.size(); ++i) {
        TGrazingMonth month{list[i].Name, list[i].DSEDays, std::nullopt};
        if (WithRain)
            if (const auto year = rain.find(YearOf(Window.Starts[i])); year != rain.end())
                month.Rain = year->second[MonthOf(Window.Starts[i]) - 1];
        Months.push_back(month);
    }
    return true;
}

std::vector<TPaddockBar> ComparisonBars(const std::vector<TPaddockKey> &Chosen, bool Adjust, bool PerKm,
                                        bool OnlyStocked, const TMonthWindow &Window)
{
    std::vector<TPaddockBar> bars;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LSPDKS_REPORTS "), dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const int pdkID = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        const QString pdk = q->FieldByName(QStringLiteral("Pdk"))->AsString();
        const QString farm = q->FieldByName(QStringLiteral("Farm"))->AsString();
        // The yards have no area to divide by.
        if (pdkID == -1)
            continue;
        // The key is compared with the stored text before trimming, so the chosen names must come
        // from the same source untrimmed. The farm is part of the key because two farms can have
        // paddocks of the same name.
        if (!Chosen.empty() && std::find(Chosen.begin(), Chosen.end(), TPaddockKey{pdk, farm}) == Chosen.end())
            continue;
        QList<LSGrazingCalcs::TLSPdkMonthInfo> list;
        // The calculation runs once for each remaining paddock, so the tests that need only the
        // row stand before it.
        if (!LSGrazingCalcs::CalcPdkMonthlyGrazing(list, pdkID, Adjust, Window.Starts, Window.Ends, PerKm, 0))
            continue;
        double total = 0;
        for (const auto &m : list)
            total += m.DSEDays;
        if (OnlyStocked && total <= 0)
            continue;
        // Paddock "South" of farm "Riverside" is labelled "South (Riv)". The bars keep the order
        // in which the list delivers its rows; nothing sorts them here.
        bars.push_back({pdkID, pdk.trimmed() + QStringLiteral(" (") + farm.left(3) + QStringLiteral(")"), total});
    }
    return bars;
}

std::vector<TWedgeBar> FeedWedge(int FarmID, TDateTime End, int DaysPrior, bool ExcludeSown)
{
    // BETWEEN includes both ends, so an End of 30 June with 14 days prior starts on 16 June.
    // Records without positive cover are excluded before averaging and do not pull a paddock's
    // average down.
    QString where = QStringLiteral("WHERE PastureRecs.TheDate BETWEEN %1 AND %2 AND (PastureRecs.TDM > 0) AND "
                                   "(PaddockList.FarmID = %3) ")
                        .arg(dbUtil::DateToSQL(End - DaysPrior), dbUtil::DateToSQL(End))
                        .arg(FarmID);
    // The season is worked out from End, not from today, so an older wedge leaves out the paddocks
    // sown at that time. The year is compared as quoted text.
    if (ExcludeSown)
        where += QStringLiteral(" AND PastureRecs.PdkID NOT IN (SELECT DISTINCT PdkID FROM CropRecs WHERE [Year] = ") +
                 dbUtil::QuoteSQLString(QString::number(PadGlobals::CalculateSeason(End))) + QStringLiteral(") ");
    // The join matches ClientID as well as PdkID, so a record takes its area from a paddock of its
    // own client. DSEArea is no grouping column, and MAX carries it through the GROUP BY.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT PaddockList.Farm, (PaddockList.Pdk) AS Pdk, PaddockList.PdkID, (MAX(PaddockList.DSEArea)) "
                       "AS DSEArea, (AVG(PastureRecs.TDM)) AS TDM FROM PastureRecs LEFT JOIN PaddockList ON "
                       "PastureRecs.PdkID = PaddockList.PdkID AND PastureRecs.ClientID = PaddockList.ClientID ") +
            where +
            QStringLiteral("GROUP BY PaddockList.Farm, PaddockList.Pdk, PaddockList.PdkID ORDER BY AVG(PastureRecs.TDM) "
                           "DESC"),
        dbUtil::ooReRaise);
    std::vector<TWedgeBar> bars;
    for (q->First(); !q->Eof(); q->Next())
        bars.push_back({q->FieldByName(QStringLiteral("Pdk"))->AsString().trimmed(),
                        q->FieldByName(QStringLiteral("TDM"))->AsFloat(),
                        SysUtils::FormatFloat(QStringLiteral("#.0"), q->FieldByName(QStringLiteral("DSEArea"))->AsFloat())});
    return bars;
}

std::vector<TAgeSexRow> AgeSexRows(const QString &Category)
{
    // Replaces the sex code with the word held in Males, Females or Neuter; any other code becomes
    // "Mixed". The same expression goes into SELECT and GROUP BY, and the two must stay identical
    // for the query to be valid.
    const QString sex = QStringLiteral(
        "IIf([Sex]=\"M\",[Males],IIf([Sex]=\"F\",[Females],IIf([Sex]=\"N\",[Neuter],\"Mixed\")))");
    const QString sql =
        QStringLiteral("TRANSFORM Sum(ls_stkdpdks.Tally) AS SumOfTally ") +
        QStringLiteral("SELECT  LS_Categories.Category, ") + sex + QStringLiteral(" AS SexName ") +
        QStringLiteral("FROM ((ls_stkdpdks RIGHT JOIN ls_mobslist ON ls_stkdpdks.MobID = ls_mobslist.MobID) INNER JOIN "
                       "LS_Categories ON ") +
        QStringLiteral("ls_mobslist.CatID = LS_Categories.CatID) LEFT JOIN LSPaddockList ON ls_stkdpdks.PdkID = "
                       "LSPaddockList.PDkID  ") +
        QStringLiteral("WHERE (ls_stkdpdks.Current<>0) AND (ls_stkdpdks.Tally>0) AND (ls_stkdpdks.PdkID<>-99) and "
                       "(LS_Categories.Category = ") +
        dbUtil::QuoteSQLString(Category) + QStringLiteral(") ") + QStringLiteral("GROUP BY LS_Categories.Category, ") +
        sex + QStringLiteral(", ls_stkdpdks.Current ") +
        QStringLiteral("PIVOT IIf([YearBorn]=\"MX\",\"Mixed\",[YearBorn])");
    std::vector<TAgeSexRow> rows;
    // A crosstab is opened as it stands (the query helper takes a statement not beginning with SELECT for a table).
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetSQL(sql);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        TAgeSexRow row;
        row.SexName = q->FieldByName(QStringLiteral("SexName"))->AsString();
        // PIVOT makes one column per year born found in the data, so the columns are unknown until
        // the query is open. Whatever is not one of the two row headings is taken as a head count,
        // wherever it stands.
        for (int i = 0; i < q->FieldCount(); ++i) {
            TField *f = q->Field(i);
            if (f->FieldName().compare(QStringLiteral("Category"), Qt::CaseInsensitive) == 0 ||
                f->FieldName().compare(QStringLiteral("SexName"), Qt::CaseInsensitive) == 0)
                continue;
            row.Columns << f->FieldName();
            // An empty cell of the crosstab is null and counts as 0. Columns and Heads grow
            // together, so an index means the same year born in both.
            row.Heads.push_back(f->IsNull() ? 0 : int(std::lround(f->AsFloat())));
        }
        rows.push_back(row);
    }
    return rows;
}

// Micron and Yield hold sums weighted by greasy weight, not averages. Clips of 100 kg at 19 and
// 300 kg at 21 add up to 8200, which over 400 kg gives 20.5.
double TWoolYear::AverageMicron() const { return Global::SafeDivide(Micron, Greasy); }
double TWoolYear::AverageYield() const { return Global::SafeDivide(Yield, Greasy); }
double TWoolYear::GreasyPerHead() const { return Global::SafeDivide(Greasy, Heads); }
double TWoolYear::ReturnPerHead() const { return Global::SafeDivide(Net, Heads); }
double TWoolYear::ReturnPerKilogram() const { return Global::SafeDivide(Net, Greasy); }

// Groups in a single pass and so relies on the rows coming ordered by ShearYear: a year turning up
// again later would open a second entry.
std::vector<TWoolYear> WoolYears()
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT LS_Shearings.ShearYear, LS_Shearings.ShearMonth, Ls_WoolSummaries.Aveyield, "
                       "Ls_WoolSummaries.AveMicron, IIF(([SumTotGFW] = 0) OR ([SumTotGFW] IS NULL) , 0, "
                       "[SumNet]/[SumTotGFW]) AS NetPerKg, Ls_WoolSummaries.SumTotGfw AS TotalGreasy, "
                       "Ls_WoolSummaries.SumTally AS Tally FROM Ls_WoolSummaries INNER JOIN LS_Shearings ON "
                       "Ls_WoolSummaries.ShearingID = LS_Shearings.ShearingID Order By ShearYear,ShearMonth"),
        dbUtil::ooReRaise);
    std::vector<TWoolYear> years;
    QString current;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString year = q->FieldByName(QStringLiteral("ShearYear"))->AsString();
        if (years.empty() || year != current) {
            current = year;
            TWoolYear y;
            y.Year = year.trimmed().toInt();
            years.push_back(y);
        }
        // Taken after the push_back above, which may move the elements and would invalidate an
        // earlier reference.
        TWoolYear &y = years.back();
        // The month is text, so "10" sorts before "9": the lowest is taken by number.
        const int month = q->FieldByName(QStringLiteral("ShearMonth"))->AsString().trimmed().toInt();
        // 0 stands for no month found yet, and a blank month also converts to 0, so it never
        // replaces a real one. Rows of "10", "11" and "9" give 10, 10 and then 9.
        if (y.FirstMonth == 0 || (month > 0 && month < y.FirstMonth))
            y.FirstMonth = month;
        const double greasy = q->FieldByName(QStringLiteral("TotalGreasy"))->AsFloat();
        y.Heads += q->FieldByName(QStringLiteral("Tally"))->AsFloat();
        y.Greasy += greasy;
        y.Micron += q->FieldByName(QStringLiteral("AveMicron"))->AsFloat() * greasy;
        y.Yield += q->FieldByName(QStringLiteral("Aveyield"))->AsFloat() * greasy;
        // The query divides the net return by the greasy weight and this multiplies it back. A row
        // without greasy weight therefore adds no return, though its heads still count.
        y.Net += q->FieldByName(QStringLiteral("NetPerKg"))->AsFloat() * greasy;
    }
    return years;
}

} // namespace PastureGraphs
