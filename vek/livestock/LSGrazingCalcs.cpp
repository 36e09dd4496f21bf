/*
 * Turns stocking rows into grazing figures: days grazed in a period, monthly DSE days and weights
 * for a paddock or a mob, and the outline of paddocks with their stocking rates. The monthly
 * routines share one path: StockingRows reads the rows in a fixed column order, DaysOfRow hands
 * them to CalcDaysInPeriod, and the days weight each row's share of a month. The paddock routines
 * also share PrepareMonths, which lays out the months and their area before EachBegunMonth adds to
 * them by index. Dates are day numbers with the time as a fraction, so subtraction gives days.
 */
#include "vek/livestock/LSGrazingCalcs.h"

#include "vek/base/BusyCursor.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSMovements.h"
#include "vek/livestock/LSSettings.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <QString>

#include <algorithm>
#include <cmath>

namespace LSGrazingCalcs {

// The ratio of the weight to the standard animal's, raised to the power 0.75 by way of logarithms.
// With a standard of 50, a weight of 100 gives 2^0.75, or 1.68. Zero or negative input gives 0,
// since it has no logarithm.
double CalcDSEFromWeight(double Weight)
{
    const double standard = LSSettings::LivestockUnit();
    if (Weight <= 0 || standard <= 0)
        return 0;
    const double dse = std::exp(0.75 * std::log(Weight)) / std::exp(0.75 * std::log(standard));
    if (!std::isfinite(dse))
        return 0;
    // Rounded to two decimals as the text "%.2f" would give it.
    return QString::number(dse, 'f', 2).toDouble();
}

namespace {

// 23:59:59.099 as a fraction of a day.
constexpr double kEndOfDay = 0.999989571759259;

// The current date with the time cut off, so that adding kEndOfDay gives the last moment of today.
TDateTime Today()
{
    return std::floor(dbUtil::GetCurrentDateTime());
}

QString ShortMonthName(TDateTime Date)
{
    return SysUtils::FormatSettings().ShortMonthNames[std::size_t(SysUtils::MonthOf(Date) - 1)];
}

// Where goes into the SQL as text. The callers read the columns by position, from Field(0) for
// Current to Field(8) for DSEArea, so a change to the select list must be carried through to them.
std::unique_ptr<TovQuery> StockingRows(const QString &Where)
{
    return dbUtil::OpenBoundQuery(QStringLiteral("SELECT [Current], TheDate, OutDate, TheTime, OutTime, Tally, DSE, "
                                                 "BodyWgt, DSEArea FROM ls_StockedPaddocks WHERE ") +
                                      Where + QStringLiteral(" ORDER BY TheDate, TheTime"),
                                  {});
}

// Must be called while Row stands on the record to measure, since it reads the current fields.
double DaysOfRow(TovQuery &Row, TDateTime Start, TDateTime End)
{
    return CalcDaysInPeriod(Row.Field(0)->AsBoolean(), Start, End, Row.Field(1)->AsFloat(), Row.Field(2)->AsFloat(),
                            Row.Field(3)->AsFloat(), Row.Field(4)->AsFloat());
}

// Steps 1 and 2 of the paddock's monthly tables: the stocking rows, and the twelve months over the first row's area.
std::unique_ptr<TovQuery> PrepareMonths(QList<TLSPdkMonthInfo> &MonthList, int PdkID, const QList<TDateTime> &Starts,
                                        bool PerHundredArea)
{
    // Without stocking rows this returns null before MonthList is touched, so the caller's old
    // entries stay.
    std::unique_ptr<TovQuery> rows = StockingRows(QStringLiteral("PdkID = %1").arg(PdkID));
    if (rows->IsEmpty())
        return nullptr;
    rows->First();
    double area = rows->Field(8)->AsFloat();
    // Dividing by a hundredth of the area gives a figure per hundred units: 100 over an area of 50
    // is 2, over 0.5 it is 200.
    if (PerHundredArea)
        area *= 0.01;
    MonthList.clear();
    for (TDateTime start : Starts)
        MonthList.append({ShortMonthName(start), PdkID, 0, false, 0, area});
    return rows;
}

// Every stocking row against every month already begun (today past its first day): Add(month, the row's days in it).
template <typename F>
void EachBegunMonth(TovQuery &Rows, const QList<TDateTime> &Starts, const QList<TDateTime> &Ends, F Add)
{
    // The comparison is strict, so on the first day of a month that month still gets nothing. Add
    // runs with the query on the row being counted and may read its fields.
    const TDateTime today = Today();
    const int months = int(std::min(Starts.size(), Ends.size()));
    for (Rows.First(); !Rows.Eof(); Rows.Next())
        for (int r = 0; r < months; ++r)
            if (today > Starts[r])
                Add(r, DaysOfRow(Rows, Starts[r], Ends[r]));
}

} // namespace

// Compares whole days, so an entry on the last diary day itself gives false. LastDate is set in
// either case: an empty diary gives today and the answer false.
bool IsBeforeLastDiaryDate(TDateTime &LastDate, TDateTime TheDate)
{
    LastDate = Today();
    std::unique_ptr<TovQuery> newest = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Max(TheDate) FROM LA_Diary"), {});
    if (newest->Eof() || newest->Field(0)->IsNull())
        return false;
    LastDate = std::floor(newest->Field(0)->AsFloat());
    return std::floor(TheDate) < LastDate;
}

// Days a stay overlaps the period, with fractions. For a current row the out date is ignored and
// the stay runs to the end of the period or of today, whichever comes first. Arrival on the 10th
// at midnight and leaving on the 15th at noon gives 5.5.
double CalcDaysInPeriod(bool Current, TDateTime PeriodStart, TDateTime PeriodEnd, TDateTime TheDate, TDateTime OutDate,
                        TDateTime TheTime, TDateTime OutTime)
{
    double end = std::floor(PeriodEnd) + kEndOfDay;
    const double in = TheDate + TheTime;
    const double out = OutDate + OutTime;
    if (in > end)
        return 0;
    if (!Current && out < PeriodStart)
        return 0;
    // Days still to come are not counted, so a running month stops at the end of today.
    end = std::min(end, Today() + kEndOfDay);
    // A stay that began before the period is counted from one day before its start, so that the
    // first day counts as a whole one.
    const double start = in >= PeriodStart ? in : PeriodStart - 1;
    double days;
    if (Current)
        days = end == start ? 1 : end - start;
    else
        days = std::min(out, end) - start;
    // A stay that starts after today would come out negative here, because the end was cut back to
    // today.
    return days < 0 ? 0 : days;
}

// Converts feed given in the period into the DSE days it stands for: head times rate per head over
// the daily need. 100 head at 2 with a need of 4 give 50. Rows are rounded one by one, halves to
// the even number, before they are summed.
int CalcSuppFeedDSEDays(int PdkID, TDateTime PeriodStart, TDateTime PeriodEnd)
{
    std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Tally, RateHd, UnitID, FeedKgPerDay FROM ls_SupplementaryFeeding WHERE PdkID = %1 AND "
                       "TheDate >= %2 AND TheDate <= %3")
            .arg(PdkID)
            .arg(dbUtil::DateToSQL(PeriodStart), dbUtil::DateToSQL(PeriodEnd)),
        {});
    int days = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // The daily need is the divisor below, so a row without a positive one is left out.
        const double perDay = rows->Field(3)->AsFloat();
        if (perDay <= 0)
            continue;
        const int unit = rows->Field(2)->AsInteger();
        double rate = rows->Field(1)->AsFloat();
        // A rate whose unit cannot be converted to unit 2 is used as stored.
        if (Units::UnitsCompatible(unit, 2))
            rate = Units::UnitConvert(unit, 2, rate);
        days += LSMovements::RoundHalfEven(rows->Field(0)->AsFloat() * rate / perDay);
    }
    Global::ResetBusyCursor();
    return days;
}

// Sums rate times overlapping days for the lock-ups that reach into the period. One from 20
// January to 10 February at a rate of 5 gives February 9 days, counted from the 1st to the 10th,
// so 45.
int CalcLockupDSEDays(int PdkID, TDateTime PeriodStart, TDateTime PeriodEnd)
{
    std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT LockedUp, TheDate, DSEHa FROM HarvRecsOther WHERE PdkID = %1 AND LockedUp IS NOT NULL "
                       "AND DSEHa > 0")
            .arg(PdkID),
        {});
    int days = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const double from = rows->Field(0)->AsFloat();
        const double to = rows->Field(1)->AsFloat();
        const double rate = rows->Field(2)->AsFloat();
        // The part of the lock-up inside the period; the two overhanging cases give the Part's own amounts.
        const double overlap = std::min(to, PeriodEnd) - std::max(from, PeriodStart);
        if (overlap > 0)
            days += LSMovements::RoundHalfEven(rate * overlap);
    }
    return days;
}

// Adds DSE times tally times days over the area to each begun month: 100 head at 1.5 DSE for 10
// days on an area of 50 give 30. Returns false for a paddock without stocking rows, even when
// Adjust is set and it has feed or lock-up records.
bool CalcPdkMonthlyGrazing(QList<TLSPdkMonthInfo> &MonthList, int PdkID, bool Adjust, const QList<TDateTime> &Starts,
                           const QList<TDateTime> &Ends, bool PerHundredArea, double TallyFactor)
{
    // A factor of 0 stands for no scaling.
    if (TallyFactor == 0)
        TallyFactor = 1;
    std::unique_ptr<TovQuery> rows = PrepareMonths(MonthList, PdkID, Starts, PerHundredArea);
    if (!rows)
        return false;
    const int months = int(std::min(Starts.size(), Ends.size()));
    EachBegunMonth(*rows, Starts, Ends, [&](int r, double days) {
        if (days > 0)
            MonthList[r].DSEDays += Global::SafeDivide(
                rows->Field(6)->AsFloat() * rows->Field(5)->AsFloat() * TallyFactor * days, MonthList[r].Area);
    });
    // Supplementary feed is taken off, as that demand was not met by the paddock, while lock-up
    // days are added. Adjusted marks a month changed by either one.
    if (Adjust) {
        for (int r = 0; r < months; ++r)
            if (const int feed = CalcSuppFeedDSEDays(PdkID, Starts[r], Ends[r]); feed != 0) {
                MonthList[r].DSEDays -= Global::SafeDivide(feed, MonthList[r].Area);
                MonthList[r].Adjusted = true;
            }
        for (int r = 0; r < months; ++r)
            if (const int lock = CalcLockupDSEDays(PdkID, Starts[r], Ends[r]); lock != 0) {
                MonthList[r].DSEDays += Global::SafeDivide(lock, MonthList[r].Area);
                MonthList[r].Adjusted = true;
            }
    }
    return true;
}

bool CalcPdkMonthlyWeights(QList<TLSPdkMonthInfo> &MonthList, int PdkID, const QList<TDateTime> &Starts,
                           const QList<TDateTime> &Ends, bool PerHundredArea)
{
    std::unique_ptr<TovQuery> rows = PrepareMonths(MonthList, PdkID, Starts, PerHundredArea);
    if (!rows)
        return false;
    const int months = int(std::min(Starts.size(), Ends.size()));
    EachBegunMonth(*rows, Starts, Ends, [&](int r, double days) {
        // A stay covering the whole of a 30-day month arrives as about 30.99999 days, and dropping
        // the fraction leaves 30.
        days = std::trunc(days);
        if (days > 0)
            MonthList[r].WeightDays +=
                Global::SafeDivide(rows->Field(5)->AsFloat() * rows->Field(7)->AsFloat() * days, MonthList[r].Area);
    });
    // The sum of weight times days becomes a daily average over the month. The divisor is the day
    // number of the month's end date, so Ends must hold last days of months; a running month is
    // divided by its full length too.
    for (int r = 0; r < months; ++r)
        MonthList[r].WeightDays /= SysUtils::DayOf(Ends[r]);
    return true;
}

// The twelve months that end with the given one: month 6 of 2024 runs from July 2023 to June 2024.
// December is a case of its own because the window then starts in January of the same year.
TMonthWindow MonthWindow(int Month, int Year)
{
    TMonthWindow window;
    int year = Month == 12 ? Year : Year - 1;
    int month = Month == 12 ? 1 : Month + 1;
    for (int i = 0; i < 12; ++i) {
        window.Starts.append(SysUtils::EncodeDate(year, month, 1));
        window.Ends.append(SysUtils::EncodeDate(year, month, SysUtils::DaysInMonth(year, month)));
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return window;
}

// Builds MonthCount months from the month of StartDate and gives each the mob's average weight and
// the span of days it was stocked. The months are laid out before the rows are read, so MonthList
// is filled even when the result is false.
bool CalcMobMonthlyWeights(QList<TLSMobMonthInfo> &MonthList, int MobID, int MonthCount, TDateTime StartDate)
{
    MonthList.clear();
    int year = SysUtils::YearOf(StartDate), month = SysUtils::MonthOf(StartDate);
    for (int i = 0; i < MonthCount; ++i) {
        TLSMobMonthInfo m;
        m.Month = month;
        m.Year = year;
        m.DaysInMonth = SysUtils::DaysInMonth(year, month);
        m.MobID = MobID;
        m.Name = ShortMonthName(SysUtils::EncodeDate(year, month, 1));
        MonthList.append(m);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    std::unique_ptr<TovQuery> rows = StockingRows(QStringLiteral("MobID = %1 AND BodyWgt > 0").arg(MobID));
    if (rows->IsEmpty())
        return false;
    const int today = int(Today());
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int in = int(std::floor(rows->Field(1)->AsFloat()));
        // A missing or zero out date means the stay has not ended, so it is taken to reach the
        // month's end or today.
        const bool hasOut = !rows->Field(2)->IsNull() && rows->Field(2)->AsFloat() > 0;
        const int out = int(std::floor(rows->Field(2)->AsFloat()));
        const int tally = int(rows->Field(5)->AsFloat());
        const double weight = rows->Field(7)->AsFloat();
        for (TLSMobMonthInfo &m : MonthList) {
            const int first = int(SysUtils::EncodeDate(m.Year, m.Month, 1));
            const int last = int(SysUtils::EncodeDate(m.Year, m.Month, m.DaysInMonth));
            if (!(DaysOfRow(*rows, first, last) > 0))
                continue;
            // A stay from an earlier month pulls the first day back to the 1st; otherwise the
            // earliest arrival counts.
            m.FirstDay = in < first ? first : std::min(m.FirstDay, in);
            if (hasOut && out <= last)
                m.LastDay = std::max(m.LastDay, out);
            else
                m.LastDay = last < today ? last : today;
            // Weights are averaged by head, not by length of stay: 100 head at 40 and 50 at 46
            // give 6300 / 150 = 42.
            m.TallySum += tally;
            m.WeightSum += weight * tally;
        }
    }
    int tallies = 0;
    // Runs after the rows are done because it looks at the tallies of the neighbouring months.
    // Stock in the next or previous month stretches the span to that edge of this one, so that the
    // spans join up. Both end days count, hence the + 1.
    for (int i = 0; i < MonthList.size(); ++i) {
        TLSMobMonthInfo &m = MonthList[i];
        m.AvgWeight = m.TallySum ? m.WeightSum / m.TallySum : 0;
        if (m.AvgWeight > 0) {
            if (i + 1 < MonthList.size() && MonthList[i + 1].TallySum > 0)
                m.LastDay = int(SysUtils::EncodeDate(m.Year, m.Month, m.DaysInMonth));
            if (i > 0 && MonthList[i - 1].TallySum > 0)
                m.FirstDay = int(SysUtils::EncodeDate(m.Year, m.Month, 1));
            m.Days = m.LastDay - m.FirstDay + 1;
        }
        tallies += m.TallySum;
    }
    return tallies > 0;
}

// FillStockingRatesOutline recognises the choice of all farms by comparing with this text, so a
// list offering it must take the item from here.
QString AllFarmsItemText()
{
    return QStringLiteral("--") +
           QCoreApplication::translate("LSGrazingCalcs", "All %1").arg(Global::FarmPaddockTerms().FarmPlural) +
           QStringLiteral("--");
}

// Returns a flat list in display order: a heading at level 0 without an object, then its paddocks
// at level 1, each owning a TPdkID. The paddock text carries the rate or a trailing blank, so
// identify a paddock by its object.
TPdkItems FillStockingRatesOutline(const QString &Farm, bool IncludeNonCurrent, bool UseWorkTable)
{
    const bool allFarms = Farm.compare(AllFarmsItemText(), Qt::CaseInsensitive) == 0;
    QString sql = QStringLiteral("SELECT Farm, Pdk, StkRate, PdkID, DSEArea FROM LS_StockingRates WHERE FarmID <> -10");
    dbUtil::TBoundValues binds;
    // Current is the paddock's own flag (in use), not whether stock stands there: a movement must reach empty
    // paddocks.
    if (!IncludeNonCurrent)
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM PdkStats AS Q WHERE Q.PdkID = LS_StockingRates.PdkID AND "
                              "Q.IsCurrent = 0)");
    if (!allFarms) {
        // The row with PdkID -1 is kept whichever farm is chosen.
        sql += QStringLiteral(" AND (Farm = :farm OR PdkID = -1)");
        binds.append({QStringLiteral("farm"), Farm});
    }
    // Headings are made when the farm changes from one row to the next, so the rows must come
    // sorted by farm.
    sql += QStringLiteral(" ORDER BY Farm, Pdk");
    // Must follow the last addition to the SQL, since the subquery names the table as well.
    if (UseWorkTable)
        sql.replace(QRegularExpression(QStringLiteral("LS_StockingRates"), QRegularExpression::CaseInsensitiveOption),
                    QStringLiteral("#LSStockingRates"));
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(sql, binds, UseWorkTable ? dbUtil::CurrentWorkAlias : QString());
    TPdkItems items;
    const QString rateUnit = QString(Global::GetPerAreaFormat()).replace(QStringLiteral("%s"), LSSettings::DSEName());
    // Needed for a first row with an empty farm name, which would equal the initial lastFarm and
    // get no heading.
    bool first = true;
    QString lastFarm;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString farm = q->Field(0)->AsString();
        if (first || farm != lastFarm) {
            items.push_back({farm, 0, nullptr});
            first = false;
            lastFarm = farm;
        }
        TField *pdk = q->Field(1);
        const double rate = q->Field(2)->AsFloat();
        QString suffix = QStringLiteral(" ");
        // "[1.8 LU / ha]": the rate and its unit inside the brackets, no blank before the closing one.
        if (!pdk->IsNull() && rate > 0)
            suffix = QStringLiteral("            [") + QString::number(rate, 'f', 1) +
                     (rateUnit.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + rateUnit.trimmed()) +
                     QLatin1Char(']');
        auto id = std::make_unique<TPdkID>();
        id->PdkID = q->Field(3)->AsInteger();
        const double area = q->Field(4)->AsFloat();
        // An area that is not positive becomes 1, so a division by it leaves the figure unchanged.
        id->DSEArea = area > 0 ? area : 1;
        items.push_back({pdk->AsString() + suffix, 1, std::move(id)});
    }
    return items;
}

} // namespace LSGrazingCalcs
