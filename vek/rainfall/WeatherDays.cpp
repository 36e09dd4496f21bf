/*
 * Moves one month of daily weather between WeatherStationData and a grid of texts, and builds the
 * queries and titles for viewing longer periods. LoadMonth makes one list of texts per calendar
 * day, and SaveMonth takes the same shape back, so Fields gives both directions their column
 * order. While saving, SaveMonth also carries a running rain total and wet-day count into
 * DayTotal, then writes the month's figures to MonthTot and has the yearly figures recalculated.
 * Rows are keyed by the current client, gauge, year, month and day, with the client taken from
 * MultiClient rather than passed in.
 */
#include "vek/rainfall/WeatherDays.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainStations.h"
#include "vek/rainfall/RainfallTotals.h"

namespace WeatherDays {

namespace {

// Selects one station-month. The MonthNumber column is bound to a parameter called Month, so the
// bound values must use that name. SaveMonth narrows the condition to one day by appending a test
// on DayNumber.
const QString Where = QStringLiteral(" WHERE (ClientID = :ClientID) AND (GaugeID = :GaugeID) AND ([Year] = :Year) AND "
                                     "(MonthNumber = :Month)");

// Strict conversion for the measurements other than rainfall: a text that does not parse throws,
// which ends SaveMonth's loop at that day.
double Number(const QString &Text)
{
    double value = 0;
    if (!SysUtils::TryStrToFloat(Text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Text));
    return value;
}

} // namespace

// These are column names as well as grid positions: LoadMonth reads the columns by them and
// SaveMonth builds its SQL from them. Rainfall must stay first, because SaveMonth handles index 0
// by its own rule and loops over the rest from index 1.
const QStringList &Fields()
{
    static const QStringList fields{QStringLiteral("Rainfall"),    QStringLiteral("Evaporation"),
                                    QStringLiteral("MinTemp"),     QStringLiteral("MaxTemp"),
                                    QStringLiteral("MinHumidity"), QStringLiteral("MaxHumidity"),
                                    QStringLiteral("MaxTempHumidity")};
    return fields;
}

// One entry longer than Fields: title 0 belongs to the day label, so the title of Fields()[c] is
// at c + 1.
const QStringList &Titles()
{
    static const QStringList titles{QStringLiteral("Date"),
                                    QStringLiteral("Rainfall"),
                                    QStringLiteral("Evaporation"),
                                    QStringLiteral("Minimum~Temperature"),
                                    QStringLiteral("Maximum~Temperature"),
                                    QStringLiteral("Minimum~Humidity"),
                                    QStringLiteral("Maximum~Humidity"),
                                    QStringLiteral("Humidity at~Max. Temp")};
    return titles;
}

QString DayLabel(int Year, int Month, int Day, bool English)
{
    QString label = QLatin1Char(' ') + SysUtils::FormatDateTime(QStringLiteral("ddd d"), SysUtils::EncodeDate(Year, Month, Day));
    if (!English)
        return label;
    // The last digit picks the suffix, except for 11 to 13. Day 22 gives 2 and "nd.", day 12 also
    // gives 2 but is a teen and gets "th.", and days 10, 20 and 30 give 0 and "th.".
    const int last = Day % 10;
    const bool teen = Day >= 11 && Day <= 13;
    return label + (teen || last > 3 || last == 0 ? QStringLiteral("th.")
                    : last == 1                   ? QStringLiteral("st.")
                    : last == 2                   ? QStringLiteral("nd.")
                                                  : QStringLiteral("rd."));
}

QList<QStringList> LoadMonth(int GaugeID, int Year, int Month)
{
    const int days = SysUtils::DaysInMonth(Year, Month);
    QList<QStringList> grid;
    // Every day gets its seven empty texts first, so days without a row still have a place: April
    // yields 30 lists whatever is stored.
    for (int d = 0; d < days; ++d)
        grid << QStringList(Fields().size());
    std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM WeatherStationData") + Where + QStringLiteral(" ORDER BY TheDate"),
        {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
         {QStringLiteral("GaugeID"), GaugeID},
         {QStringLiteral("Year"), Year},
         {QStringLiteral("Month"), Month}});
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int day = rows->FieldByName(QStringLiteral("DayNumber"))->AsInteger();
        // DayNumber indexes the grid, so a stored number outside the month, such as 31 in April,
        // has to be skipped here.
        if (day < 1 || day > days)
            continue;
        for (int c = 0; c < Fields().size(); ++c) {
            TField *field = rows->FieldByName(Fields()[c]);
            // NULL becomes an empty text and not "0", which keeps a missing measurement apart from
            // a measured zero.
            grid[day - 1][c] = field->IsNull() ? QString() : SysUtils::FloatToStr(field->AsFloat());
        }
    }
    return grid;
}

// Works through the days in order, because the totals written for a day include the days before
// it. For each day it deletes, updates or inserts the weather row, then updates DayTotal. The
// month and year figures follow after the loop, so a failure part way leaves them unwritten.
bool SaveMonth(int GaugeID, int Year, int Month, const QList<QStringList> &Days)
{
    if (!RainStations::CanWriteWeather() || GaugeID < 1 || Year < 1 || Month < 1 || Month > 12)
        return false;
    const int client = MultiClient::CurrentClientID;
    const QString year = QString::number(Year);
    try {
        double total = 0;
        int wets = 0;
        // Bounded by the grid and by the calendar, so surplus lists are ignored and EncodeDate
        // below never gets a day the month lacks.
        for (int d = 1; d <= Days.size() && d <= SysUtils::DaysInMonth(Year, Month); ++d) {
            QStringList texts = Days[d - 1];
            bool data = false;
            // Trimming comes before the test, so a day holding nothing but spaces counts as empty.
            for (QString &text : texts) {
                text = text.trimmed();
                data = data || !text.isEmpty();
            }
            // Rainfall is read leniently: "abc" here counts as 0, while the same text in another
            // column throws in Number.
            const double rain = SysUtils::StrToFloatDef(texts.value(0), 0);
            dbUtil::TBoundValues keys{{QStringLiteral("ClientID"), client},
                                      {QStringLiteral("GaugeID"), GaugeID},
                                      {QStringLiteral("Year"), Year},
                                      {QStringLiteral("Month"), Month},
                                      {QStringLiteral("Day"), d}};
            const QString day = Where + QStringLiteral(" AND (DayNumber = :Day)");
            const bool exists =
                dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM WeatherStationData") + day, keys)
                    ->Field(0)
                    ->AsInteger() > 0;
            // With neither a row nor a text there is nothing to store or remove, and the day's
            // DayTotal column is not written either.
            if (!exists && !data)
                continue;
            const QString step = QStringLiteral("WeatherStationData %1-%2-%3").arg(Year).arg(Month).arg(d);
            // A cleared day loses its row but still goes on to the DayTotal update below, which
            // sets its rain to 0.
            if (!data) {
                Rainfall::ProbeWrite(step);
                dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM WeatherStationData") + day, keys);
            } else {
                dbUtil::TBoundValues values = keys;
                values.append({QStringLiteral("TheDate"), double(SysUtils::EncodeDate(Year, Month, d))});
                // Rain is stored only when above 0. A typed "0" keeps the day's row but saves
                // NULL, so LoadMonth shows it as empty afterwards.
                values.append({QStringLiteral("Rainfall"), !texts.value(0).isEmpty() && rain > 0 ? QVariant(rain) : QVariant()});
                QStringList sets{QStringLiteral("TheDate = :TheDate"), QStringLiteral("Rainfall = :Rainfall")};
                // Parameters carry the names of their columns, giving pieces such as "MinTemp =
                // :MinTemp". An empty text is bound as NULL, which clears a value stored earlier.
                for (int c = 1; c < Fields().size(); ++c) {
                    const QString text = texts.value(c);
                    values.append({Fields()[c], text.isEmpty() ? QVariant() : QVariant(Number(text))});
                    sets << QStringLiteral("%1 = :%1").arg(Fields()[c]);
                }
                Rainfall::ProbeWrite(step);
                // In the INSERT the second list is joined with ", :" and the template supplies the
                // first colon, so both lists keep the order of Fields.
                if (exists)
                    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE WeatherStationData SET ") + sets.join(QStringLiteral(", ")) + day,
                                         values);
                else
                    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO WeatherStationData (ClientID, GaugeID, [Year], "
                                                        "MonthNumber, DayNumber, TheDate, Rainfall, %1) VALUES "
                                                        "(:ClientID, :GaugeID, :Year, :Month, :Day, :TheDate, :Rainfall, :%2)")
                                             .arg(Fields().mid(1).join(QStringLiteral(", ")),
                                                  Fields().mid(1).join(QStringLiteral(", :"))),
                                         values);
            }
            // The counters move before the update, so the day itself is included. Days with 4, 0
            // and 6 typed write Wets 1, 1, 2 and MonthTot 4, 4, 10.
            if (rain > 0)
                ++wets;
            total += rain;
            Rainfall::ProbeWrite(QStringLiteral("DayTotal day %1").arg(d));
            // This is a plain UPDATE: where the station-month has no DayTotal row, nothing is
            // stored and no error arises. The day number forms the column name, for example Day7.
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE DayTotal SET [Day%1] = :Rain, Wets = :Wets, MonthTot = :Total "
                                                "WHERE (GaugeID = :GaugeID) AND ([Year] = :Year) AND ([Month] = :Month) "
                                                "AND (ClientID = :ClientID)")
                                     .arg(d),
                                 {{QStringLiteral("Rain"), rain},
                                  {QStringLiteral("Wets"), wets},
                                  {QStringLiteral("Total"), total},
                                  {QStringLiteral("GaugeID"), GaugeID},
                                  {QStringLiteral("Year"), year},
                                  {QStringLiteral("Month"), Month},
                                  {QStringLiteral("ClientID"), client}});
        }
        // The abbreviation in capitals forms two column names; "JAN" gives JANTOT and JANWET.
        const QString month = Rainfall::MonthAbbreviation(Month).toUpper();
        Rainfall::ProbeWrite(QStringLiteral("MonthTot weather"));
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE MonthTot SET [%1TOT] = :Total, [%1WET] = :Wets WHERE (GaugeID = "
                                            ":GaugeID) AND ([Year] = :Year) AND (ClientID = :ClientID)")
                                 .arg(month),
                             {{QStringLiteral("Total"), total},
                              {QStringLiteral("Wets"), wets},
                              {QStringLiteral("GaugeID"), GaugeID},
                              {QStringLiteral("Year"), year},
                              {QStringLiteral("ClientID"), client}});
        // Rain and Gsr by the one rule of the station-year row: empty months count 0.
        Rainfall::RecalcRainAndGsr(GaugeID, year, Rainfall::ReadGrowingSeason());
    } catch (const EAbort &) {
        // An abort passes through to the caller instead of being shown as an error.
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Rainfall.SaveWeatherData()"));
        return false;
    }
    return true;
}

// The dates are written into the text as SQL literals, since the caller gets a finished statement
// without parameters. BETWEEN includes both end dates.
QString BrowseSQL(int GaugeID, TDateTime From, TDateTime To)
{
    return QStringLiteral("SELECT WeatherStationData.* FROM WeatherStationData WHERE (GaugeID = %1) AND (TheDate "
                          "BETWEEN %2 AND %3)")
        .arg(GaugeID)
        .arg(dbUtil::DateToSQL(From), dbUtil::DateToSQL(To));
}

QString ReportSQL(int GaugeID, TDateTime From, TDateTime To)
{
    return QStringLiteral("SELECT WeatherStationData.* FROM WeatherStationData   WHERE (GaugeID = %1) AND (TheDate "
                          "BETWEEN %2 AND %3) ORDER BY GaugeID, Year, MonthNumber, TheDate")
        .arg(GaugeID)
        .arg(dbUtil::DateToSQL(From), dbUtil::DateToSQL(To));
}

// Min over an empty table returns a row holding NULL, not an empty result. The test for a positive
// year makes a 0 end as 1900 too.
int FirstYear()
{
    const int first = dbUtil::GetSQLIntegerDef(QStringLiteral("Select Min([Year]) from WeatherStationData "), 1900);
    return first > 0 ? first : 1900;
}

QString BrowseTitle(const QString &Station, TDateTime From, TDateTime To)
{
    // Station and dates go in through one arg call, so a station name that contains "%2" is left
    // as it is.
    return QStringLiteral("Daily Weather Data for %1 for the Period %2 to %3")
        .arg(Station, SysUtils::FormatDateTime(SysUtils::FormatSettings().ShortDateFormat, From),
             SysUtils::FormatDateTime(SysUtils::FormatSettings().ShortDateFormat, To));
}

} // namespace WeatherDays
