/*
 * Turns a gauge's MonthTot rows into rainfall deciles and stores them in DecileDet and DecileMast.
 * GenerateDeciles first turns away daily-weather mode and short records, then builds a
 * TCDecileList, whose constructor reads the rows and fills and sorts one TRainfallPeriod per
 * period. ComputeAll has to run before Results is read, because until then the results are zeros.
 * Reading and computing finish before the transaction opens, so a failure there leaves the stored
 * deciles untouched. SaveDecileRow works apart from this and overwrites a single stored row with
 * the given values.
 */
#include "vek/rainfall/Deciles.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <algorithm>
#include <cmath>

namespace {

// Entry k - 1 is the alias for the sum of the first k season months. The rows are read by column
// position, so the names matter only inside the SQL.
const char *const ColumnNames[] = {"OneMonth", "TwoMonth",  "ThreeMonth", "FourMonth", "FiveMonth",   "SixMonth",
                                   "SevenMonth", "EightMonth", "NineMonth", "TenMonth", "ElevenMonth", "TwelveMonth"};

// Halves go away from zero, unlike the half-to-even rounding used for the charts.
double RoundTwo(double Value)
{
    return std::round(Value * 100.0) / 100.0;
}

// The sum of the month totals of months First to Last; one empty month empties the sum.
QString MonthSum(int First, int Last)
{
    // First must not exceed Last, or the result is an empty pair of brackets that no query
    // accepts. Months 4 to 6 give ([AprTot]+[MayTot]+[JunTot]).
    QStringList terms;
    for (int m = First; m <= Last; ++m)
        terms << QStringLiteral("[%1Tot]").arg(Rainfall::MonthAbbreviation(m));
    return QLatin1Char('(') + terms.join(QLatin1Char('+')) + QLatin1Char(')');
}

} // namespace

TRainfallPeriod::TRainfallPeriod(unsigned char Period) : FPeriod(Period) {}

// While the period is being filled, values are just appended; after SortOn each new value triggers
// a sort, so positions keep their meaning.
void TRainfallPeriod::Add(double Value)
{
    FValues.push_back(RoundTwo(Value));
    if (FSorted)
        std::sort(FValues.begin(), FValues.end());
}

// Positions count from 0, which is the lowest value once sorted. A position outside the values
// gives 0 instead of failing.
double TRainfallPeriod::Value(int Position) const
{
    return Position >= 0 && Position < Count() ? FValues[size_t(Position)] : 0.0;
}

void TRainfallPeriod::SortOn()
{
    FSorted = true;
    std::sort(FValues.begin(), FValues.end());
}

// With 3 summer months the query returns January to March as column 0, April as column 1, April to
// May as column 2, and so on to April to December as column 9. Sums stay within one calendar year,
// which is why there are 12 - SummerMonths season periods.
TCDecileList::TCDecileList(int GaugeID, int SummerMonths) : FSummerMonths(SummerMonths)
{
    if (GaugeID < 1)
        throw EDecileError(QStringLiteral("Gauge Identifier contains an invalid value"));
    if (SummerMonths < 0 || SummerMonths > 11)
        throw EDecileError(QStringLiteral("Summer months must be between 0 and 11."));
    // The constant 0 holds the place of the summer column when the season starts in January, so
    // that period k is still found at field k.
    QStringList columns{SummerMonths > 0 ? MonthSum(1, SummerMonths) + QStringLiteral(" AS SummerRain")
                                         : QStringLiteral("0 AS SummerRain")};
    for (int k = 1; k <= 12 - SummerMonths; ++k)
        columns << MonthSum(SummerMonths + 1, SummerMonths + k) + QStringLiteral(" AS ") +
                       QLatin1String(ColumnNames[k - 1]);
    std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT %1 FROM MonthTot WHERE GaugeID = :GaugeID").arg(columns.join(QStringLiteral(", "))),
        {{QStringLiteral("GaugeID"), GaugeID}});
    // Periods are created even when the gauge has no rows; the loop after the reading does the
    // same for the season periods.
    FindOrAdd(0);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        ++FYears;
        for (int k = 0; k <= 12 - SummerMonths; ++k) {
            TField *field = rows->Field(k);
            // An empty sum is still added as 0, so each period holds exactly FYears values, the
            // count that Step is based on.
            FindOrAdd(k)->Add(field->IsNull() ? 0.0 : field->AsFloat());
        }
    }
    for (int k = 1; k <= 12 - SummerMonths; ++k)
        FindOrAdd(k);
    // Sorting waits until all rows are in, since Add would otherwise sort again for each value.
    for (const auto &period : FPeriods)
        period->SortOn();
}

bool TCDecileList::ValidPeriod(int Period) const
{
    return Period >= 0 && Period <= 12 - FSummerMonths;
}

TRainfallPeriod *TCDecileList::Find(int Period) const
{
    for (const auto &period : FPeriods)
        if (period->Period() == Period)
            return period.get();
    return nullptr;
}

// The periods are held through unique_ptr, so a returned pointer stays valid when the vector
// grows.
TRainfallPeriod *TCDecileList::FindOrAdd(int Period)
{
    if (TRainfallPeriod *found = Find(Period))
        return found;
    FPeriods.push_back(std::make_unique<TRainfallPeriod>(static_cast<unsigned char>(Period)));
    return FPeriods.back().get();
}

double TCDecileList::ValueAt(int Period, int Position) const
{
    const TRainfallPeriod *period = Find(Period);
    return period ? period->Value(Position) : 0.0;
}

// With 25 years Step is 2, so the deciles are taken from positions 2, 10 and 18, the 3rd, 11th and
// 19th lowest values. Position 9 x Step stays below the year count whenever there is a year. Under
// ten years Step is 0 and all three would be the lowest value.
double TCDecileList::Decile(int Period, int D) const
{
    return ValueAt(Period, D * Step());
}

// The index in FResults equals the period number. Periods beyond the last valid one are filled
// too, with zeros from ValueAt.
void TCDecileList::ComputeAll()
{
    for (int p = 0; p <= 12; ++p)
        FResults[size_t(p)] = {p, Decile(p, 1), Decile(p, 5), Decile(p, 9)};
}

namespace Rainfall {

QString TooFewYearsMessage()
{
    // The 10 is written out in the text, so it has to change together with LeastDecileYears.
    return QStringLiteral("For VEK to calculate the Deciles, you will require at least 10 years of rainfall data.");
}

// SeasonStart must be at least 1. Months past December wrap round: start 11 with period 4 ends at
// month 14, index 13 % 12 = 1, giving Nov-Feb with English names.
QString DecilePeriodLabel(int Period, int SeasonStart)
{
    const auto &names = SysUtils::FormatSettings().ShortMonthNames;
    const auto name = [&](int Month) { return names[size_t((Month - 1) % 12)]; };
    if (Period <= 0)
        return QStringLiteral("Summer");
    if (Period == 1)
        return name(SeasonStart);
    return name(SeasonStart) + QLatin1Char('-') + name(SeasonStart + Period - 1);
}

TDecileOutcome GenerateDeciles(int GaugeID, const TGrowingSeason &Season, bool DailyWeatherMode)
{
    if (DailyWeatherMode)
        return doDailyWeatherMode;
    const int years = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM MonthTot WHERE GaugeID = :GaugeID"),
                                             {{QStringLiteral("GaugeID"), GaugeID}})
                          ->Field(0)
                          ->AsInteger();
    if (years < LeastDecileYears)
        return doTooFewYears;
    Global::BeginBusyCursor();
    // The transaction body changes this text when it moves on to DecileMast, so the error report
    // names the step that failed.
    QString routine = QStringLiteral("Rainfall.GenerateDeciles() - qryDecileDet");
    try {
        // A season starting in April (4) has 3 summer months. A start outside 1 to 12 makes the
        // constructor throw, which ends as doFailed.
        TCDecileList list(GaugeID, Season.Start - 1);
        list.ComputeAll();
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            ProbeWrite(QStringLiteral("DecileDet delete"));
            dbUtil::DeleteWhere(QStringLiteral("DecileDet"), QStringLiteral("GaugeID = %1").arg(GaugeID));
            // April to October (4 to 10) writes periods 0 to 7, eight rows. ValidPeriod drops
            // periods running past December and keeps j within the thirteen results.
            for (int j = 0; j <= std::min(Season.Stop - Season.Start + 1, 15); ++j) {
                if (!list.ValidPeriod(j))
                    continue;
                const TDecileResult &result = list.Results()[size_t(j)];
                ProbeWrite(QStringLiteral("DecileDet %1").arg(j));
                dbUtil::ExecBoundSQL(
                    QStringLiteral("INSERT INTO DecileDet (ClientID, GaugeID, [Month], MonthLabel, Decile1, Decile5, "
                                   "Decile9, MergeJobNo) VALUES (:ClientID, :GaugeID, :Month, :Label, :D1, :D5, :D9, "
                                   ":Merge)"),
                    {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                     {QStringLiteral("GaugeID"), GaugeID},
                     {QStringLiteral("Month"), j},
                     {QStringLiteral("Label"), DecilePeriodLabel(j, Season.Start).left(10)},
                     {QStringLiteral("D1"), result.Decile1},
                     {QStringLiteral("D5"), result.Decile5},
                     {QStringLiteral("D9"), result.Decile9},
                     {QStringLiteral("Merge"), Formulae::GetNextPrimaryID()}});
            }
            routine = QStringLiteral("Rainfall.GenerateDeciles() - qryDecileMast");
            const dbUtil::TBoundValues station{{QStringLiteral("GaugeID"), GaugeID},
                                               {QStringLiteral("ClientID"), MultiClient::CurrentClientID}};
            // The detail rows are replaced on each run, but an existing master row is left as it
            // is.
            if (dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM DecileMast WHERE GaugeID = :GaugeID"),
                                       {{QStringLiteral("GaugeID"), GaugeID}})
                    ->Field(0)
                    ->AsInteger() == 0) {
                ProbeWrite(QStringLiteral("DecileMast insert"));
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO DecileMast (ClientID, GaugeID) VALUES (:ClientID, "
                                                    ":GaugeID)"),
                                     station);
            }
        });
    } catch (const EAbort &) {
        // The busy cursor is ended on each way out. EAbort goes on to the caller without an error
        // report.
        Global::EndBusyCursor();
        throw;
    } catch (...) {
        Global::EndBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), routine);
        return doFailed;
    }
    Global::EndBusyCursor();
    return doGenerated;
}

bool SaveDecileRow(int GaugeID, int Period, double Decile1, double Decile5, double Decile9)
{
    return RunWhole(QStringLiteral("Rainfall.SaveDecileRow()"), [&] {
        const QString where = QStringLiteral(" WHERE (GaugeID = %1) AND ([Month] = %2)").arg(GaugeID).arg(Period);
        // Logging comes before the update, so its query still finds the old values. Both use the
        // same condition and so address the same row.
        if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
            log->LogEditsForSQL(QStringLiteral("DecileDet"), QStringLiteral("SELECT * FROM DecileDet") + where);
        ProbeWrite(QStringLiteral("DecileDet edit"));
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE DecileDet SET Decile1 = :D1, Decile5 = :D5, Decile9 = :D9") + where,
                             {{QStringLiteral("D1"), Decile1},
                              {QStringLiteral("D5"), Decile5},
                              {QStringLiteral("D9"), Decile9}});
    });
}

} // namespace Rainfall
