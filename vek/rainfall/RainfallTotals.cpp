/*
 * Keeps the rainfall tables in step with each other. Day values in DayTotal are summed into that
 * row's month total and wet days, copied to the month's columns in MonthTot, and from there into
 * the year's Rain and Gsr; LngtRmav holds a station's averages over its MonthTot years, and
 * WeatherStationData one row per day. The steps read back what is stored, so days must be written
 * before the totals and totals before the year's sums. Most public operations run through
 * RunWhole, which makes their steps one transaction; the smaller steps leave the transaction to
 * their caller.
 */
#include "vek/rainfall/RainfallTotals.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovutil/MessageHooks.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Rainfall {

namespace {

// These are parts of column names as well as month names: JanTot and Janwet in MonthTot, Jan and
// LtJan in LngtRmav. The order gives the month number, index 0 being month 1.
const char *const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const QString Client = QStringLiteral("VekLocal");

// The hourglass for the life of a long write.
struct TBusy {
    TBusy() { Global::BeginBusyCursor(); }
    ~TBusy() { Global::EndBusyCursor(); }
    // A copy would end the busy cursor a second time for a single begin.
    TBusy(const TBusy &) = delete;
    TBusy &operator=(const TBusy &) = delete;
};

// Default serves twice: it is handed to the lookup, and it is returned when the value found does
// not convert to an integer, such as the text "abc".
int FormulaeInteger(const char *Field, int Default)
{
    QVariant value;
    Formulae::GetFormulaeValue(QLatin1String(Field), Default, Client, value);
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : Default;
}

// The month (1 to 12) a month field names by its first three letters, 0 for none.
int MonthOfField(const QString &FieldName)
{
    // Only the start of the name counts, so MarTot and Marwet both give 3, while MonthTot matches
    // none of the abbreviations and gives 0.
    for (int m = 0; m < 12; ++m)
        if (FieldName.startsWith(QLatin1String(Months[m]), Qt::CaseInsensitive))
            return m + 1;
    return 0;
}

double ValueOf(TField *Field)
{
    return Field->IsNull() ? 0.0 : Field->AsFloat();
}

// Begins with a blank so that it can follow a statement directly, and further AND conditions can
// follow it. Its two parameters are the ones StationYearKeys supplies, so the names in both have
// to change together. The year is bound as text.
const QString StationYearWhere = QStringLiteral(" WHERE (GaugeID = :GaugeID) AND ([Year] = :Year)");

dbUtil::TBoundValues StationYearKeys(int GaugeID, const QString &Year)
{
    return {{QStringLiteral("GaugeID"), GaugeID}, {QStringLiteral("Year"), Year}};
}

// The probe is called first, so a probe that throws leaves the statement unexecuted and the error
// reaches the surrounding transaction.
void Write(const QString &Step, const QString &SQL, const dbUtil::TBoundValues &Values)
{
    ProbeWrite(Step);
    dbUtil::ExecBoundSQL(SQL, Values);
}

} // namespace

// Runs Work as one transaction under the busy cursor. An abort goes on to the caller; any other
// exception is shown under Routine and becomes false, so callers must look at the result to learn
// of a failure. Routine is a reference that is read only when an error is shown, which lets
// CreateStationYear change the text while Work is running.
bool RunWhole(const QString &Routine, const std::function<void()> &Work)
{
    TBusy busy;
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), Work);
        return true;
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), Routine);
        return false;
    }
}

namespace {

// A row of Table with every number 0 and every text "0", then the given values, as a new row is started.
void InsertZeroRow(const QString &Step, const QString &Table, const dbUtil::TBoundValues &Keys)
{
    // The condition 1 = 0 returns no rows but still describes the columns, so the insert follows
    // the table's own definition. A given key whose name is not a column of the table is left out.
    std::unique_ptr<TovQuery> shape =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(Table), {});
    QStringList names, params;
    dbUtil::TBoundValues values;
    for (int i = 0; i < shape->FieldCount(); ++i) {
        TField *field = shape->Field(i);
        QVariant value;
        for (const auto &key : Keys)
            if (key.first.compare(field->FieldName(), Qt::CaseInsensitive) == 0)
                value = key.second;
        // A value that was given wins; only columns without one are filled by type.
        if (!value.isValid()) {
            switch (field->DataType()) {
            case ftString:
            case ftWideString:
            case ftFixedChar:
                value = QStringLiteral("0");
                break;
            case ftSmallint:
            case ftInteger:
            case ftWord:
            case ftLargeint:
            case ftFloat:
            case ftCurrency:
            case ftBCD:
                value = 0;
                break;
            default:
                // This continues the loop over the fields, not the switch: a column of another
                // type, a date for example, is left out of the insert and gets what the database
                // gives it.
                continue;
            }
        }
        // Parameters are named by the column's position, P0, P1 and so on, so a column name need
        // not be usable as a parameter name.
        const QString param = QStringLiteral("P%1").arg(i);
        names << QLatin1Char('[') + field->FieldName() + QLatin1Char(']');
        params << QLatin1Char(':') + param;
        values.append({param, value});
    }
    Write(Step, QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(Table, names.join(QStringLiteral(", ")),
                                                                        params.join(QStringLiteral(", "))),
          values);
}

std::unique_ptr<TovQuery> OpenDayRow(int GaugeID, const QString &Year, int Month)
{
    // The whole row is selected because the callers walk over its fields and pick the day columns
    // by name.
    dbUtil::TBoundValues keys = StationYearKeys(GaugeID, Year);
    keys.append({QStringLiteral("Month"), Month});
    return dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM DayTotal") + StationYearWhere +
                                      QStringLiteral(" AND ([Month] = :Month)"),
                                  keys);
}

std::unique_ptr<TovQuery> OpenMonthRow(int GaugeID, const QString &Year)
{
    return dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM MonthTot") + StationYearWhere,
                                  StationYearKeys(GaugeID, Year));
}

// The daily months of a station-year, in order.
std::vector<int> DailyMonths(int GaugeID, const QString &Year)
{
    // The months are copied into a vector and the query is closed on return, so callers can update
    // the same DayTotal rows while they go through the list.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT [Month] FROM DayTotal") + StationYearWhere + QStringLiteral(" ORDER BY [Month]"),
        StationYearKeys(GaugeID, Year));
    std::vector<int> months;
    for (q->First(); !q->Eof(); q->Next())
        months.push_back(q->Field(0)->AsInteger());
    return months;
}

double RoundTwo(double Value)
{
    // Rounds by way of text: 0.3937 becomes "  0.39", is trimmed of the padding to width 6 and is
    // read back as 0.39.
    return SysUtils::StrToFloat(SysUtils::Format(QStringLiteral("%6.2f"), {Value}).trimmed());
}

} // namespace

void ProbeWrite(const QString &Step)
{
    // Does nothing when no probe is registered.
    if (const TWriteProbe &probe = Registry::Entry<TWriteProbe>())
        probe(Step);
}

TGrowingSeason ReadGrowingSeason()
{
    // Without usable settings the season runs from month 4 to month 10, April to October, both
    // included.
    return {FormulaeInteger("gsrStart", 4), FormulaeInteger("gsrStop", 10)};
}

QString MonthAbbreviation(int Month)
{
    // The range test guards the array index; a month outside 1 to 12 gives a null string.
    return Month >= 1 && Month <= 12 ? QLatin1String(Months[Month - 1]) : QString();
}

bool IsDayField(const QString &FieldName)
{
    // Tests the prefix alone. A column added to DayTotal under a name beginning with Day would be
    // summed, counted as a wet day and converted along with Day1 to Day31.
    return FieldName.startsWith(QLatin1String("DAY"), Qt::CaseInsensitive);
}

bool IsMonthTotalField(const QString &FieldName)
{
    // Looks at characters four to six: JanTot gives "Tot" and matches, Janwet gives "wet" and does
    // not. MonthTot gives "thT", so that name is no month total here.
    return FieldName.mid(3, 3).compare(QLatin1String("TOT"), Qt::CaseInsensitive) == 0;
}

TDayTotals DayTotalsOf(TDataSet *Day)
{
    // Works on the data set's current row and does not move it. A null day adds 0 and is not wet;
    // a day is wet from the first amount above 0.
    TDayTotals totals;
    double sum = 0;
    for (int i = 0; i < Day->FieldCount(); ++i) {
        TField *field = Day->Field(i);
        if (!IsDayField(field->FieldName()))
            continue;
        const double value = ValueOf(field);
        if (value > 0)
            ++totals.Wets;
        sum += value;
    }
    // Formatting to two decimals takes off the binary remainder of the addition: 0.1 + 0.2 is
    // stored as 0.3. The pattern has no compulsory digit, so a sum of 0 can come out as empty
    // text, which is handled apart because it is no number.
    const QString text = SysUtils::FormatFloat(QStringLiteral("#.##"), sum);
    totals.Total = text.isEmpty() ? 0.0 : SysUtils::StrToFloat(text);
    return totals;
}

TRainAndGsr RainAndGsrOf(TDataSet *Month, const TGrowingSeason &Season)
{
    TRainAndGsr result;
    for (int i = 0; i < Month->FieldCount(); ++i) {
        TField *field = Month->Field(i);
        if (!IsMonthTotalField(field->FieldName()))
            continue;
        const double value = ValueOf(field);
        result.Rain += value;
        const int month = MonthOfField(field->FieldName());
        // Both ends of the season count. With the season 4 to 10, an AprTot of 30 and a NovTot of
        // 20 give Rain 50 and Gsr 30. Start has to be at or before Stop for a month to count, so
        // the season lies within one calendar year.
        if (month >= Season.Start && month <= Season.Stop)
            result.Gsr += value;
    }
    return result;
}

bool StationYearExists(int GaugeID, const QString &Year)
{
    // The MonthTot row decides, because CreateStationYear writes it for daily and for monthly
    // stations alike.
    return !OpenMonthRow(GaugeID, Year)->IsEmpty();
}

void PopulateMonthlyTotal(int GaugeID, const QString &Year)
{
    // Only the identifying columns are given; InsertZeroRow sets the month totals, wet days and
    // sums to 0. It opens no transaction of its own.
    InsertZeroRow(QStringLiteral("MonthTot"), QStringLiteral("MonthTot"),
                  {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                   {QStringLiteral("GaugeID"), GaugeID},
                   {QStringLiteral("Year"), Year},
                   {QStringLiteral("MergeJobNo"), Formulae::GetNextPrimaryID()}});
}

void PopulateDailyTotal(int GaugeID, const QString &Year)
{
    // All twelve months get a row with every numeric day column at 0, including days the month
    // does not have, such as Day31 in February. The later copy to WeatherStationData skips those
    // because they form no date.
    for (int month = 1; month <= 12; ++month)
        InsertZeroRow(QStringLiteral("DayTotal %1").arg(month), QStringLiteral("DayTotal"),
                      {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                       {QStringLiteral("GaugeID"), GaugeID},
                       {QStringLiteral("Year"), Year},
                       {QStringLiteral("Month"), month},
                       {QStringLiteral("MergeJobNo"), Formulae::GetNextPrimaryID()}});
}

bool CreateStationYear(int GaugeID, const QString &Year, bool Daily)
{
    // The lambda holds this string by reference and changes it before the daily part, so an error
    // is reported under the step that failed. Either failure undoes the monthly row too.
    QString routine = QStringLiteral("Function - Populate Monthly Total");
    return RunWhole(routine, [&] {
        PopulateMonthlyTotal(GaugeID, Year);
        if (Daily) {
            routine = QStringLiteral("Function - Populate Daily Total");
            PopulateDailyTotal(GaugeID, Year);
        }
    });
}

void RecalcRainAndGsr(int GaugeID, const QString &Year, const TGrowingSeason &Season)
{
    // Reads the month totals back from the table, so they must have been written before this call.
    // A station-year without a MonthTot row is left alone. The season is passed in, which lets
    // AdjustGrowingSeasonRainfall apply one season to many years.
    std::unique_ptr<TovQuery> row = OpenMonthRow(GaugeID, Year);
    if (row->IsEmpty())
        return;
    const TRainAndGsr result = RainAndGsrOf(row.get(), Season);
    dbUtil::TBoundValues values = StationYearKeys(GaugeID, Year);
    values.append({QStringLiteral("Rain"), result.Rain});
    values.append({QStringLiteral("Gsr"), result.Gsr});
    Write(QStringLiteral("MonthTot Rain"),
          QStringLiteral("UPDATE MonthTot SET Rain = :Rain, Gsr = :Gsr") + StationYearWhere, values);
}

void UpdateMonthlyTotalFromDay(int GaugeID, const QString &Year, int Month)
{
    // Rolls one month up in three writes: the totals in its DayTotal row, the month's two columns
    // in MonthTot, then the year's Rain and Gsr. It sums the stored days, so changed days have to
    // be saved first. Without a daily row nothing is written, which keeps totals that were entered
    // by the month.
    std::unique_ptr<TovQuery> day = OpenDayRow(GaugeID, Year, Month);
    if (day->IsEmpty() || Month < 1 || Month > 12)
        return;
    const TDayTotals totals = DayTotalsOf(day.get());
    dbUtil::TBoundValues values = StationYearKeys(GaugeID, Year);
    values.append({QStringLiteral("Month"), Month});
    values.append({QStringLiteral("Wets"), totals.Wets});
    values.append({QStringLiteral("Total"), totals.Total});
    Write(QStringLiteral("DayTotal totals %1").arg(Month),
          QStringLiteral("UPDATE DayTotal SET Wets = :Wets, MonthTot = :Total") + StationYearWhere +
              QStringLiteral(" AND ([Month] = :Month)"),
          values);
    // A list of its own, because the MonthTot statement has no :Month parameter: there the month
    // is part of the column names, as in [MarTot] and [Marwet] for month 3.
    dbUtil::TBoundValues monthValues = StationYearKeys(GaugeID, Year);
    monthValues.append({QStringLiteral("Wets"), totals.Wets});
    monthValues.append({QStringLiteral("Total"), totals.Total});
    const QString month = MonthAbbreviation(Month);
    Write(QStringLiteral("MonthTot %1").arg(Month),
          QStringLiteral("UPDATE MonthTot SET [%1Tot] = :Total, [%1wet] = :Wets").arg(month) + StationYearWhere,
          monthValues);
    RecalcRainAndGsr(GaugeID, Year, ReadGrowingSeason());
}

bool UpdateAllMonthlyTotalsFromDailyData(int GaugeID, const QString &Year)
{
    return RunWhole(QStringLiteral("Rainfall.UpdateAllMonthlyTotalsFromDailyData()"), [&] {
        // Only months that have a daily row are rolled up; the others keep their MonthTot values.
        // The year's sums are worked out anew after each month, and the last pass leaves them
        // complete.
        for (int month : DailyMonths(GaugeID, Year))
            UpdateMonthlyTotalFromDay(GaugeID, Year, month);
    });
}

bool SaveDailyRow(int GaugeID, const QString &Year, int Month, const QList<double> &Days, bool DailyWeatherMode)
{
    return RunWhole(QStringLiteral("Rainfall.SaveDailyRow()"), [&] {
        QStringList sets;
        dbUtil::TBoundValues values = StationYearKeys(GaugeID, Year);
        values.append({QStringLiteral("Month"), Month});
        // Days[0] belongs to Day1. A shorter list leaves the remaining day columns as they are,
        // and entries after the 31st are ignored.
        for (int d = 1; d <= std::min(int(Days.size()), 31); ++d) {
            sets << QStringLiteral("[Day%1] = :D%1").arg(d);
            values.append({QStringLiteral("D%1").arg(d), Days[d - 1]});
        }
        if (!sets.isEmpty())
            Write(QStringLiteral("DayTotal save %1").arg(Month),
                  QStringLiteral("UPDATE DayTotal SET %1").arg(sets.join(QStringLiteral(", "))) + StationYearWhere +
                      QStringLiteral(" AND ([Month] = :Month)"),
                  values);
        // Runs even when the list is empty, so the totals then match the days already stored. It
        // has to come after the update above because it reads the row back.
        UpdateMonthlyTotalFromDay(GaugeID, Year, Month);
        // In daily weather mode the month is not copied to WeatherStationData; otherwise the copy
        // belongs to the same transaction as the days and totals.
        if (!DailyWeatherMode)
            SyncMonthToWeatherData(GaugeID, Year, Month);
    });
}

bool SaveMonthlyRow(int GaugeID, const QString &Year, const QList<double> &Totals, const QList<double> &WetDays)
{
    return RunWhole(QStringLiteral("Rainfall.SaveMonthlyRow()"), [&] {
        QStringList sets;
        dbUtil::TBoundValues values = StationYearKeys(GaugeID, Year);
        for (int m = 1; m <= 12; ++m) {
            // For month 1 this gives [JanTot] = :T1, [Janwet] = :W1. Unlike SaveDailyRow, all
            // twelve months are written: a list that is too short yields 0 for the months it
            // lacks.
            sets << QStringLiteral("[%1Tot] = :T%2, [%1wet] = :W%2").arg(MonthAbbreviation(m)).arg(m);
            values.append({QStringLiteral("T%1").arg(m), Totals.value(m - 1)});
            values.append({QStringLiteral("W%1").arg(m), WetDays.value(m - 1)});
        }
        Write(QStringLiteral("MonthTot save"),
              QStringLiteral("UPDATE MonthTot SET %1").arg(sets.join(QStringLiteral(", "))) + StationYearWhere, values);
        RecalcRainAndGsr(GaugeID, Year, ReadGrowingSeason());
    });
}

bool GenerateLongTermAverages(int GaugeID)
{
    return RunWhole(QStringLiteral("Rainfall.GenerateLongTermAverages()"), [&] {
        const dbUtil::TBoundValues station{{QStringLiteral("GaugeID"), GaugeID}};
        std::unique_ptr<TovQuery> old =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT URI FROM LngtRmav WHERE GaugeID = :GaugeID"), station);
        // The URI is read before the delete so that the new row keeps the old one's; a new one is
        // generated only when there was no row or its URI was empty.
        QString uri = old->IsEmpty() ? QString() : old->Field(0)->AsString();
        if (uri.isEmpty())
            uri = URI::GenerateURI();
        ProbeWrite(QStringLiteral("LngtRmav delete"));
        dbUtil::DeleteWhere(QStringLiteral("LngtRmav"), QStringLiteral("GaugeID = %1").arg(GaugeID));
        QStringList names{QStringLiteral("ClientID"), QStringLiteral("GaugeID"), QStringLiteral("LtRain"),
                          QStringLiteral("LtWets")};
        // names and averages form two parallel lists, and the insert matches them by position, so
        // an entry added to one needs its partner at the same place in the other. GaugeID stands
        // here without a colon because it is the grouped column.
        QStringList wets, averages{QStringLiteral(":ClientID"), QStringLiteral("GaugeID"),
                                   QStringLiteral("Avg(Rain)")};
        for (const char *m : Months)
            wets << QStringLiteral("[%1wet]").arg(QLatin1String(m));
        // Adds the twelve months within each year and then averages the years: 80 and 100 wet days
        // give 90.
        averages << QStringLiteral("Avg(%1)").arg(wets.join(QLatin1Char('+')));
        for (const char *m : Months) {
            names << QLatin1String(m);
            averages << QStringLiteral("Avg([%1Tot])").arg(QLatin1String(m));
        }
        for (const char *m : Months) {
            names << QStringLiteral("Lt") + QLatin1String(m);
            averages << QStringLiteral("Avg([%1wet])").arg(QLatin1String(m));
        }
        names << QStringLiteral("URI");
        averages << QStringLiteral(":URI");
        // The grouping returns no row for a station without MonthTot rows. As the old averages are
        // already deleted by then, such a station ends up with no LngtRmav row.
        Write(QStringLiteral("LngtRmav insert"),
              QStringLiteral("INSERT INTO LngtRmav (%1) SELECT %2 FROM MonthTot WHERE GaugeID = :GaugeID GROUP BY "
                             "GaugeID")
                  .arg(names.join(QStringLiteral(", ")), averages.join(QStringLiteral(", "))),
              {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
               {QStringLiteral("GaugeID"), GaugeID},
               {QStringLiteral("URI"), uri}});
    });
}

bool SaveLongTermRow(int GaugeID, const QString &Year, const QList<double> &Rain, const QList<double> &Wets)
{
    return RunWhole(QStringLiteral("Rainfall.SaveLongTermRow()"), [&] {
        // The year's daily months are rolled up first, in the same transaction. Year matters only
        // for this step; the long-term row below belongs to the station as a whole.
        for (int month : DailyMonths(GaugeID, Year))
            UpdateMonthlyTotalFromDay(GaugeID, Year, month);
        QStringList sets;
        dbUtil::TBoundValues values{{QStringLiteral("GaugeID"), GaugeID}};
        double rain = 0, wets = 0;
        // Parameters are numbered from 0 here, R0 and W0 for January. Missing list entries count
        // as 0 both in the columns and in the two sums, so LtRain and LtWets agree with the months
        // saved beside them.
        for (int m = 0; m < 12; ++m) {
            sets << QStringLiteral("[%1] = :R%2, [Lt%1] = :W%2").arg(QLatin1String(Months[m])).arg(m);
            values.append({QStringLiteral("R%1").arg(m), Rain.value(m)});
            values.append({QStringLiteral("W%1").arg(m), Wets.value(m)});
            rain += Rain.value(m);
            wets += Wets.value(m);
        }
        values.append({QStringLiteral("LtRain"), rain});
        values.append({QStringLiteral("LtWets"), wets});
        // This only updates: a station without a LngtRmav row does not get one here, as
        // GenerateLongTermAverages is what inserts it.
        Write(QStringLiteral("LngtRmav save"),
              QStringLiteral("UPDATE LngtRmav SET %1, LtRain = :LtRain, LtWets = :LtWets WHERE GaugeID = :GaugeID")
                  .arg(sets.join(QStringLiteral(", "))),
              values);
    });
}

TLongTermMonth LongTermOfMonth(int GaugeID, int Month)
{
    TLongTermMonth result;
    std::unique_ptr<TovQuery> row = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM LngtRmav WHERE GaugeID = :GaugeID"),
                                                           {{QStringLiteral("GaugeID"), GaugeID}});
    // Found stays false both for a station without averages and for a month outside 1 to 12, and
    // the month test also guards the array index below.
    if (row->IsEmpty() || Month < 1 || Month > 12)
        return result;
    result.Found = true;
    const QString month = QLatin1String(Months[Month - 1]);
    result.Rain = ValueOf(row->FieldByName(month));
    result.Wets = ValueOf(row->FieldByName(QStringLiteral("Lt") + month));
    double sum = 0;
    for (int m = 0; m < Month; ++m)
        sum += ValueOf(row->FieldByName(QLatin1String(Months[m])));
    // Adds January up to and including Month and rounds to one decimal: 20.14, 15.33 and 10 for
    // month 3 give 45.47, stored as 45.5.
    result.ToDate = std::round(sum * 10) / 10;
    return result;
}

bool AdjustGrowingSeasonRainfall(const TGrowingSeason &Season)
{
    return RunWhole(QStringLiteral("Rainfall.AdjustGrowingSeasonRainfall()"), [&] {
        // Goes through the current client's station-years only. The month totals stay as they are;
        // just Rain and Gsr are worked out again, with the season given here and not the one in
        // the settings.
        std::unique_ptr<TovQuery> years = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT GaugeID, [Year] FROM MonthTot WHERE ClientID = :ClientID ORDER BY GaugeID, "
                           "[Year]"),
            {{QStringLiteral("ClientID"), MultiClient::CurrentClientID}});
        for (years->First(); !years->Eof(); years->Next())
            RecalcRainAndGsr(years->Field(0)->AsInteger(), years->Field(1)->AsString(), Season);
    });
}

bool ConvertRainfallUnits(int GaugeID, const QString &Year, double Factor, bool DailyWeatherMode)
{
    return RunWhole(QStringLiteral("Rainfall.ConvertRainfallUnits()"), [&] {
        // Chooses what is converted. With daily rows the days are converted and the totals follow
        // from them; an empty list, because there are none or because of daily weather mode, leads
        // to the month totals being multiplied directly.
        const std::vector<int> months = DailyWeatherMode ? std::vector<int>() : DailyMonths(GaugeID, Year);
        if (!months.empty()) {
            for (int month : months) {
                std::unique_ptr<TovQuery> day = OpenDayRow(GaugeID, Year, month);
                QStringList sets;
                dbUtil::TBoundValues values = StationYearKeys(GaugeID, Year);
                values.append({QStringLiteral("Month"), month});
                for (int i = 0; i < day->FieldCount(); ++i) {
                    TField *field = day->Field(i);
                    if (!IsDayField(field->FieldName()) &&
                        field->FieldName().compare(QLatin1String("MonthTot"), Qt::CaseInsensitive) != 0)
                        continue;
                    const QString param = QStringLiteral("P%1").arg(i);
                    sets << QStringLiteral("[%1] = :%2").arg(field->FieldName(), param);
                    // Each day is rounded to two decimals before it is stored, and the month total
                    // is then replaced by the sum of the rounded days, so the total agrees with
                    // the days shown.
                    values.append({param, RoundTwo(ValueOf(field) * Factor)});
                }
                Write(QStringLiteral("DayTotal convert %1").arg(month),
                      QStringLiteral("UPDATE DayTotal SET %1").arg(sets.join(QStringLiteral(", "))) +
                          StationYearWhere + QStringLiteral(" AND ([Month] = :Month)"),
                      values);
                UpdateMonthlyTotalFromDay(GaugeID, Year, month);
                SyncMonthToWeatherData(GaugeID, Year, month);
            }
            // The roll-up has already written the converted totals to MonthTot. Going on would
            // apply the factor twice: two days of 1 with a factor of 25.4 make a total of 50.8,
            // which would become 1290.32.
            return;
        }
        std::unique_ptr<TovQuery> row = OpenMonthRow(GaugeID, Year);
        if (row->IsEmpty())
            return;
        QStringList sets;
        dbUtil::TBoundValues values = StationYearKeys(GaugeID, Year);
        for (int i = 0; i < row->FieldCount(); ++i) {
            TField *field = row->Field(i);
            if (!IsMonthTotalField(field->FieldName()))
                continue;
            const QString param = QStringLiteral("P%1").arg(i);
            sets << QStringLiteral("[%1] = :%2").arg(field->FieldName(), param);
            // Month totals are stored without rounding, unlike the days above.
            values.append({param, ValueOf(field) * Factor});
        }
        Write(QStringLiteral("MonthTot convert"),
              QStringLiteral("UPDATE MonthTot SET %1").arg(sets.join(QStringLiteral(", "))) + StationYearWhere,
              values);
        RecalcRainAndGsr(GaugeID, Year, ReadGrowingSeason());
    });
}

bool DeleteStationYear(int GaugeID, const QString &Year)
{
    return RunWhole(QStringLiteral("Rainfall.DeleteStationYear()"), [&] {
        // The condition is put together as text for DeleteWhere, so the year is quoted. Daily and
        // monthly rows go together or not at all; WeatherStationData is not touched.
        const QString condition = QStringLiteral("(GaugeID = %1) AND ([Year] = %2)").arg(GaugeID).arg(dbUtil::Quote(Year));
        ProbeWrite(QStringLiteral("DayTotal delete"));
        dbUtil::DeleteWhere(QStringLiteral("DayTotal"), condition);
        ProbeWrite(QStringLiteral("MonthTot delete"));
        dbUtil::DeleteWhere(QStringLiteral("MonthTot"), condition);
    });
}

namespace {

// One day's rainfall into WeatherStationData, Exists telling whether the day's row is there.
void WriteDay(int Client, int GaugeID, int Year, double Rainfall, int Day, int Month, bool Exists)
{
    // Daily rows have 31 day columns whatever the month, so day 30 of February arrives here too
    // and is dropped.
    TDateTime date = 0;
    if (!SysUtils::TryEncodeDate(Year, Month, Day, date))
        return;
    const dbUtil::TBoundValues keys{{QStringLiteral("ClientID"), Client},
                                    {QStringLiteral("GaugeID"), GaugeID},
                                    {QStringLiteral("Year"), Year},
                                    {QStringLiteral("Month"), Month},
                                    {QStringLiteral("Day"), Day}};
    const QString where = QStringLiteral(" WHERE (ClientID = :ClientID) AND (GaugeID = :GaugeID) AND ([Year] = :Year) "
                                         "AND (MonthNumber = :Month) AND (DayNumber = :Day)");
    const QString step = QStringLiteral("WeatherStationData %1-%2-%3").arg(Year).arg(Month).arg(Day);
    try {
        dbUtil::TBoundValues values = keys;
        // Rain above 0 updates or inserts the day, depending on Exists. Rain of 0 or less clears a
        // day that exists and writes nothing for one that does not, so dry days get no row of
        // their own.
        if (Rainfall > 0) {
            values.append({QStringLiteral("Rainfall"), Rainfall});
            if (Exists)
                Write(step, QStringLiteral("UPDATE WeatherStationData SET Rainfall = :Rainfall") + where, values);
            else {
                values.append({QStringLiteral("TheDate"), static_cast<double>(date)});
                Write(step,
                      QStringLiteral("INSERT INTO WeatherStationData (ClientID, GaugeID, [Year], MonthNumber, "
                                     "DayNumber, TheDate, Rainfall) VALUES (:ClientID, :GaugeID, :Year, :Month, "
                                     ":Day, :TheDate, :Rainfall)"),
                      values);
            }
        } else if (Exists) {
            // A day that holds other measurements keeps them; a day of rain alone goes.
            Write(step,
                  QStringLiteral("DELETE FROM WeatherStationData") + where +
                      QStringLiteral(" AND (Evaporation IS NULL) AND (MinTemp IS NULL) AND (MaxTemp IS NULL) AND "
                                     "(MinHumidity IS NULL) AND (MaxHumidity IS NULL) AND (MaxTempHumidity IS "
                                     "NULL)"),
                  keys);
            // Runs after the delete in either case: if the row went, it matches nothing; if the
            // row stayed for its other measurements, only its rainfall is cleared. Both statements
            // take keys because neither has a :Rainfall parameter.
            Write(step, QStringLiteral("UPDATE WeatherStationData SET Rainfall = NULL") + where, keys);
        }
    } catch (...) {
        // The values are logged here, where the single day is known, and the exception goes on so
        // that a surrounding transaction is still undone.
        dbUtil::DebugLogLine(QStringLiteral("Rainfall.UpdateWeatherStationData_SingleDay() ClientID = %1, GuageID = "
                                            "%2, Year = %3, Month = %4, Day = %5, Rainfall = %6")
                                 .arg(Client)
                                 .arg(GaugeID)
                                 .arg(Year)
                                 .arg(Month)
                                 .arg(Day)
                                 .arg(SysUtils::FloatToStr(Rainfall)));
        dbUtil::DebugLogLine(MessageHooks::ExceptionMessage(std::current_exception()));
        throw;
    }
}

QString DayKey(int GaugeID, int Year, int Month, int Day)
{
    // The slashes keep the numbers apart: month 1, day 12 ends in 1/12 and month 11, day 2 in
    // 11/2, which would be the same digits without them.
    return QStringLiteral("%1/%2/%3/%4").arg(GaugeID).arg(Year).arg(Month).arg(Day);
}

} // namespace

void UpdateWeatherStationData_SingleDay(int ClientID, int GaugeID, int Year, double Rainfall, int Day, int Month)
{
    // A client ID of 0 or less stands for the current client.
    const int client = ClientID > 0 ? ClientID : MultiClient::CurrentClientID;
    TDateTime date = 0;
    if (!SysUtils::TryEncodeDate(Year, Month, Day, date))
        return;
    // One count query per day, which suits a single month; RebuildWeatherStationRainfall reads the
    // existing days in advance instead and calls WriteDay directly.
    const bool exists =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM WeatherStationData WHERE (ClientID = :ClientID) "
                                              "AND (GaugeID = :GaugeID) AND ([Year] = :Year) AND (MonthNumber = "
                                              ":Month) AND (DayNumber = :Day)"),
                               {{QStringLiteral("ClientID"), client},
                                {QStringLiteral("GaugeID"), GaugeID},
                                {QStringLiteral("Year"), Year},
                                {QStringLiteral("Month"), Month},
                                {QStringLiteral("Day"), Day}})
            ->Field(0)
            ->AsInteger() > 0;
    WriteDay(client, GaugeID, Year, Rainfall, Day, Month, exists);
}

namespace {

// Hands every day field of the daily rows to Day (station, year, month, day, value).
void ForEachDay(TDataSet *Rows, const std::function<void(int, int, int, int, int, double)> &Day)
{
    for (Rows->First(); !Rows->Eof(); Rows->Next()) {
        const int client = Rows->FieldByName(QStringLiteral("ClientID"))->AsInteger();
        const int gauge = Rows->FieldByName(QStringLiteral("GaugeID"))->AsInteger();
        const int year = Rows->FieldByName(QStringLiteral("Year"))->AsString().toInt();
        const int month = Rows->FieldByName(QStringLiteral("Month"))->AsInteger();
        for (int i = 0; i < Rows->FieldCount(); ++i) {
            TField *field = Rows->Field(i);
            // The day number is what follows the first three letters, 17 for Day17. A null day is
            // handed on as 0, not skipped, so that the receiver can clear rainfall stored earlier
            // for that day.
            if (IsDayField(field->FieldName()))
                Day(client, gauge, year, month, field->FieldName().mid(3).toInt(), ValueOf(field));
        }
    }
}

} // namespace

void SyncMonthToWeatherData(int GaugeID, const QString &Year, int Month)
{
    std::unique_ptr<TovQuery> day = OpenDayRow(GaugeID, Year, Month);
    // The two argument orders differ: ForEachDay gives month, day, value, while the single-day
    // update takes value, day, month. The numbers convert to each other silently, so a mix-up
    // would still compile.
    ForEachDay(day.get(), [](int Client, int Gauge, int Y, int M, int D, double Value) {
        UpdateWeatherStationData_SingleDay(Client, Gauge, Y, Value, D, M);
    });
}

void RebuildWeatherStationRainfall(int ClientID)
{
    const int client = ClientID > 0 ? ClientID : MultiClient::CurrentClientID;
    // Uses the transaction directly and not RunWhole, so an error reaches the caller as an
    // exception instead of being shown here. Only days in a DayTotal row are gone through; weather
    // days of other months keep their rainfall.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [client] {
        std::unique_ptr<TovQuery> days = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT * FROM DayTotal WHERE ClientID = :ClientID ORDER BY GaugeID, [Year], [Month]"),
            {{QStringLiteral("ClientID"), client}});
        // The client's weather days, read once: the rebuild then writes only what changes.
        QSet<QString> stored;
        std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT GaugeID, [Year], MonthNumber, DayNumber FROM WeatherStationData WHERE ClientID = "
                           ":ClientID"),
            {{QStringLiteral("ClientID"), client}});
        for (rows->First(); !rows->Eof(); rows->Next())
            stored.insert(DayKey(rows->Field(0)->AsInteger(), rows->Field(1)->AsInteger(), rows->Field(2)->AsInteger(),
                                 rows->Field(3)->AsInteger()));
        ForEachDay(days.get(), [client, &stored](int, int Gauge, int Y, int M, int D, double Value) {
            const QString key = DayKey(Gauge, Y, M, D);
            const bool exists = stored.contains(key);
            // A dry day without a weather row needs no write. A dry day that has one still goes to
            // WriteDay, which removes the row or clears its rainfall.
            if (Value > 0 || exists)
                WriteDay(client, Gauge, Y, Value, D, M, exists);
            // Keeps the set up to date, so that a second daily row for the same station and month
            // updates the day just inserted and does not insert it again.
            if (Value > 0)
                stored.insert(key);
        });
    });
}

void CopyDailyTotalsToWeatherData()
{
    TBusy busy;
    // Covers the daily rows of all clients, each written under its own ClientID. Only days with
    // rain are copied, so a dry day leaves an existing weather row unchanged. There is no
    // transaction around the loop here, and an error goes to the caller.
    std::unique_ptr<TovQuery> days = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM DayTotal"), {});
    ForEachDay(days.get(), [](int Client, int Gauge, int Y, int M, int D, double Value) {
        if (Value > 0)
            UpdateWeatherStationData_SingleDay(Client, Gauge, Y, Value, D, M);
    });
}

} // namespace Rainfall
