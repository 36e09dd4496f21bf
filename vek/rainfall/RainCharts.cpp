/*
 * Prepares the labels, titles and number series for the rain charts, reading MonthTot, LngtRmav,
 * DecileDet and WeatherStationData and writing nothing. Each chart function runs its own queries
 * and returns a filled structure by value, so no state is kept between calls. Frequencies needs no
 * database: it groups a list of whole numbers such as FrequencyValues returns. Small helpers set
 * the common rules, by which an empty field counts as 0, amounts are rounded to whole numbers with
 * halves to even, and a year that is not a number gets a default chosen by the caller. Several
 * loops stop at the first year past their range and so depend on the ORDER BY of their query.
 */
#include "vek/rainfall/RainCharts.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/dbUtil.h"

#include <QMap>

#include <algorithm>
#include <cmath>

namespace RainCharts {

namespace {

// Halves to even, as the frequencies are made whole.
double RoundEven(double X)
{
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4, where std::round would give 3
    // and 4.
    return std::nearbyint(X);
}

// The order is January to December, so month n is entry n - 1. The entries are used as column
// names and must match MonthTot.
const char *const MonthFields[] = {"JanTot", "FebTot", "MarTot", "AprTot", "MayTot", "JunTot",
                                   "JulTot", "AugTot", "SepTot", "OctTot", "NovTot", "DecTot"};

} // namespace

// Month matters only for the monthly source. The column name put into the SQL comes from a fixed
// set, while the gauge is bound as a parameter.
QList<int> FrequencyValues(int GaugeID, TFrequencySource Source, int Month, int CurrentYear)
{
    const QString field = Source == fsAnnual    ? QStringLiteral("Rain")
                          : Source == fsMonthly ? QLatin1String(MonthFields[std::clamp(Month, 1, 12) - 1])
                                                : QStringLiteral("Gsr");
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT [Year], %1 FROM MonthTot WHERE GaugeID = :ID ORDER BY [Year]").arg(field),
        {{QStringLiteral("ID"), GaugeID}});
    QList<int> values;
    for (q->First(); !q->Eof(); q->Next()) {
        bool ok = false;
        int year = q->Field(0)->AsString().trimmed().toInt(&ok);
        // A year that cannot be read counts as 1, so its row is normally kept, being earlier than
        // any ordinary CurrentYear.
        if (!ok)
            year = 1;
        // The current year itself is left out too. Leaving the loop here is right only because the
        // rows come in year order.
        if (year >= CurrentYear)
            break;
        values << int(RoundEven(q->Field(1)->IsNull() ? 0.0 : q->Field(1)->AsFloat()));
    }
    return values;
}

// Splits the range of the values into nine classes of equal whole width and gives each class's
// share in percent. Values from 200 to 650 give width 50 and half 25, so the labels, which are
// class middles, run 225, 275 and on to 625.
TFrequencies Frequencies(const QList<int> &Values, bool Cumulative)
{
    TFrequencies f;
    f.AxisTitle = Cumulative ? QStringLiteral("% Chance of rain less than X mm.") : QStringLiteral("Relative Chance (%)");
    int smallest = 9999, largest = 0;
    for (int v : Values) {
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
    }
    const int width = int(RoundEven((largest - smallest) / 9.0));
    const int half = int(RoundEven(width / 2.0));
    int counts[9] = {};
    for (int k = 1; k <= 9; ++k) {
        f.Labels << QString::number(smallest + (k - 1) * width + half);
        // A class excludes its lower bound and includes its upper one: with the figures 200 and
        // 50, the value 250 belongs to class 1 and 251 to class 2. The smallest value itself falls
        // in no class.
        for (int v : Values)
            if (v > smallest + (k - 1) * width && v <= smallest + k * width)
                ++counts[k - 1];
    }
    // The smallest value is in no class, so the base is one less than the number of values: of 11
    // values, a class holding 2 gets 20 percent. One value or none returns labels without points,
    // which also avoids dividing by zero.
    const int n = int(Values.size()) - 1;
    if (n <= 0)
        return f;
    double previous = 0;
    for (int k = 0; k < 9; ++k) {
        const double share = 100.0 / n * counts[k];
        if (Cumulative) {
            // The rounded total is carried into the next class. With a base of 8 and one value in
            // each class, 12.5 becomes 12, then 12 + 12.5 = 24.5 becomes 24.
            previous = RoundEven(share + previous);
            f.Points << previous;
        } else {
            f.Points << share;
        }
    }
    return f;
}

// Month is used for the monthly source alone and is clamped to 1 to 12 before it picks a name. Any
// source other than monthly or growing season is titled as annual.
QString FrequencyTitle(TFrequencySource Source, int Month, bool Cumulative, const QString &Station)
{
    const QString kind = Cumulative ? QStringLiteral("cumulative frequencies for ") : QStringLiteral("relative frequencies for ");
    switch (Source) {
    case fsMonthly:
        return SysUtils::FormatSettings().LongMonthNames[std::clamp(Month, 1, 12) - 1] + QLatin1Char(' ') + kind +
               Station;
    case fsGrowingSeason:
        return QStringLiteral("Growing season totals, ") + kind + Station;
    default:
        return QStringLiteral("Annual totals, ") + kind + Station;
    }
}

// The years are returned as the text the database gives, without conversion, so an unreadable year
// stays in the list.
QStringList StationYears(int GaugeID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT DISTINCT [Year] FROM Monthtot WHERE GaugeID = :ID ORDER BY [YEAR]"),
        {{QStringLiteral("ID"), GaugeID}});
    QStringList years;
    for (q->First(); !q->Eof(); q->Next())
        years << q->Field(0)->AsString();
    return years;
}

namespace {

double Whole(TField *F)
{
    return F->IsNull() ? 0.0 : RoundEven(F->AsFloat());
}

// Surrounding blanks are ignored. The default decides where an unreadable year lands, so each
// caller picks one that suits its own range test.
int YearNumber(const QString &Text, int Default)
{
    bool ok = false;
    const int year = Text.trimmed().toInt(&ok);
    return ok ? year : Default;
}

} // namespace

TAnnualTotals AnnualTotals(int GaugeID, const QString &Station, const QString &Start, const QString &End)
{
    TAnnualTotals t;
    const dbUtil::TBoundValues gauge{{QStringLiteral("ID"), GaugeID}};
    std::unique_ptr<TovQuery> averages =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT LtRain FROM LngtRmav WHERE GaugeID = :ID"), gauge);
    // Keeps a gauge without a long-term row apart from one whose average is 0: without a row the
    // title says Unknown and the average series stays empty.
    const bool hasAverage = !averages->Eof();
    const double average = hasAverage ? Whole(averages->Field(0)) : 0.0;
    t.Title << QStringLiteral("Annual Totals for %1").arg(Station) + QStringLiteral(" : ") +
                   QStringLiteral("From %1 to %2").arg(Start, End);
    t.GrowingTitle = QStringLiteral(" Growing Season Rain");
    t.NonGrowingTitle = QStringLiteral(" Non Growing Season Rain");
    t.AverageTitle = QStringLiteral(" Annual Average (%1)")
                         .arg(hasAverage ? QString::number(int(average)) : QStringLiteral("Unknown"));
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT [Year], Rain, Gsr FROM MonthTot WHERE GaugeID = :ID ORDER BY [Year]"), gauge);
    // A row whose year is unreadable counts as 999 and is therefore skipped by any ordinary Start.
    const int first = YearNumber(Start, 999), last = YearNumber(End, 999);
    double sum = 0;
    int count = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const int year = YearNumber(q->Field(0)->AsString(), 999);
        if (year < first)
            continue;
        if (year > last)
            break;
        const double rain = Whole(q->Field(1)), gsr = Whole(q->Field(2));
        t.Labels << q->Field(0)->AsString();
        t.Growing << gsr;
        // Both parts come from rounded figures, so together they give the rounded annual total:
        // rain 450.4 and season 300.6 give 301 and 149, which add up to 450.
        t.NonGrowing << rain - gsr;
        // The same average is repeated for each year shown, giving a level line as long as the
        // labels.
        if (hasAverage)
            t.Average << average;
        sum += rain;
        ++count;
    }
    // This second title line averages the already rounded yearly totals, and shows 0 when no year
    // was in the range.
    t.Title << QStringLiteral(" Average for Selected Years %1")
                   .arg(SysUtils::Format(QStringLiteral("%5.0f"), {count > 0 ? sum / count : 0.0}));
    return t;
}

// Shows one calendar month across the years Start to End, both included. The limits are bound as
// text, and the database does the comparing.
TMonthTotals AnnualMonthTotals(int GaugeID, const QString &Station, int Month, const QString &Start,
                               const QString &End)
{
    TMonthTotals t;
    const QString name = SysUtils::FormatSettings().LongMonthNames[std::clamp(Month, 1, 12) - 1];
    t.Title = name + QStringLiteral(" Totals for ") + Station + QStringLiteral(" : ") + Start + QStringLiteral(" to ") +
              End;
    t.SeriesTitle = name + QStringLiteral(" Totals");
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("Select jantot,febtot,martot,aprtot,maytot,juntot,jultot,augtot,septot,octtot,novtot,dectot,"
                       "year from Monthtot WHERE GaugeID = :ID AND Year between :Start AND :End order by year"),
        {{QStringLiteral("ID"), GaugeID}, {QStringLiteral("Start"), Start}, {QStringLiteral("End"), End}});
    for (q->First(); !q->Eof(); q->Next()) {
        t.Labels << q->FieldByName(QStringLiteral("year"))->AsString();
        // The month is picked by position, so the twelve month columns must stay first and in
        // calendar order in the SELECT.
        t.Values << Whole(q->Field(std::clamp(Month, 1, 12) - 1));
    }
    return t;
}

// Compare is either the text of a second year or one of the two markers CompareNothing and
// CompareAverages. The series run twelve months from StartMonth and so can pass into the following
// year.
TMonthlySeries MonthlyTotals(int GaugeID, const QString &Station, const QString &Year, int StartMonth,
                             const QString &Compare, bool Cumulative)
{
    TMonthlySeries m;
    const TFormatSettings &fs = SysUtils::FormatSettings();
    const int start = std::clamp(StartMonth, 1, 12);
    const QString shortStart = fs.ShortMonthNames[start - 1], longStart = fs.LongMonthNames[start - 1];
    const bool nothing = Compare == QLatin1String(CompareNothing);
    const bool averages = Compare == QLatin1String(CompareAverages);
    const bool january = start == 1;

    // The station's years, each with its twelve totals (empty months 0).
    QMap<int, QList<double>> years;
    {
        // All years are loaded at once, because the twelve steps may need the year after the
        // selected one and the year after the compared one. Of two rows with the same year the
        // later one read replaces the earlier.
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT * FROM MonthTot WHERE GaugeID = :ID ORDER BY [Year]"), {{QStringLiteral("ID"), GaugeID}});
        for (q->First(); !q->Eof(); q->Next()) {
            QList<double> months;
            for (const char *field : MonthFields) {
                TField *f = q->FieldByName(QLatin1String(field));
                // The amounts are kept unrounded here; rounding is left to the loop that builds
                // the series.
                months << (f->IsNull() ? 0.0 : f->AsFloat());
            }
            years.insert(YearNumber(q->FieldByName(QStringLiteral("Year"))->AsString(), 0), months);
        }
    }
    QList<double> longTerm;
    {
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM LngtRmav WHERE GaugeID = :ID"), {{QStringLiteral("ID"), GaugeID}});
        static const char *const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // A gauge without a long-term row gets twelve zeros, so the list can always be indexed by
        // month.
        for (const char *name : names)
            longTerm << (q->Eof() ? 0.0 : Whole(q->FieldByName(QLatin1String(name))));
    }

    // Titles.
    const QString from = QStringLiteral("starting ") + shortStart + QLatin1Char(' ');
    // In the cumulative chart, comparing with nothing is treated like comparing with the averages,
    // both in these titles and in the values.
    if (Cumulative) {
        m.Series1Title = QStringLiteral("Cumulative Totals ") + (january ? QString() : from) + Year;
        if (averages || nothing) {
            m.Series2Title = QStringLiteral("Long Term Averages") + (january ? QString() : QLatin1Char(' ') + shortStart);
            if (january)
                m.Title = QStringLiteral("Cumulative Totals ") + Station + QStringLiteral(" : Versus Long Term Averages");
            else
                m.Title = QStringLiteral("Cumulative Totals ") + Station + QStringLiteral(" : ") + from + Year +
                          QStringLiteral(" Versus Long Term Averages");
        } else {
            m.Series2Title = QStringLiteral("Cumulative Totals ") + (january ? QString() : from) + Compare;
            if (january)
                m.Title = QStringLiteral("Cumulative Monthly Totals ") + Station + QStringLiteral(" : ") + Year +
                          QStringLiteral(" Versus ") + Compare;
            else
                m.Title = QStringLiteral("Cumulative Totals ") + Station + QLatin1Char(' ') + from + Year +
                          QStringLiteral(" versus Cumulative Totals ") + from + Compare;
        }
    } else {
        m.Series1Title = QStringLiteral("Monthly Totals ") + (january ? QString() : from) + Year;
        QString head;
        if (january)
            head = QStringLiteral("Monthly Totals ") + Station + QStringLiteral(" : ") + Year;
        else
            head = QStringLiteral("Monthly Totals: ") + Station + QStringLiteral(" : starting ") + longStart +
                   QLatin1Char(' ') + Year;
        if (nothing) {
            m.Series2Title = QStringLiteral("     ");
            // The second series is only marked as not visible; the loop below still fills it with
            // the long-term averages.
            m.Series2Visible = false;
            m.Title = head;
        } else if (averages) {
            m.Series2Title = QStringLiteral("Long Term Averages");
            m.Title = head + QStringLiteral(" Versus Long Term Averages");
        } else {
            m.Series2Title = QStringLiteral("Monthly Totals ") + (january ? QString() : from) + Compare;
            if (january)
                m.Title = head + QStringLiteral(" Versus ") + Compare;
            else
                m.Title = QStringLiteral("Monthly Totals ") + Station + QStringLiteral(" : starting ") + longStart +
                          QStringLiteral(" : ") + Year + QStringLiteral(" Versus ") + Compare;
        }
    }

    // Twelve steps from the start month; past December the next year's values.
    int year = YearNumber(Year, 0);
    // 0 means that no second year is followed, and the tests for compared > 0 below rely on that.
    int compared = (nothing || averages) ? 0 : YearNumber(Compare, 0);
    // An unknown year returns the titles alone, with empty labels and values.
    if (!years.contains(year))
        return m;
    double sum1 = 0, sum2 = 0;
    bool selectedGone = false;
    for (int step = 0; step < 12; ++step) {
        const int month = (start - 1 + step) % 12;
        // January after the first step means the year has turned. Starting in October, steps 0 to
        // 2 use the selected year and steps 3 to 11 the next one. The test on step keeps a January
        // start in its own year.
        if (step > 0 && month == 0) {
            ++year;
            selectedGone = !years.contains(year);
            if (compared > 0) {
                ++compared;
                if (!years.contains(compared))
                    break;
            }
        }
        // Catches a compared year that is missing from the very first step; the turn of the year
        // has its own test above.
        if (compared > 0 && !years.contains(compared))
            break;
        // When the walk has passed into a year without a row, the amount is 0 and selectedGone
        // tells the code below how to treat it.
        const double selected = selectedGone ? 0.0 : RoundEven(years.value(year).value(month));
        double other = 0;
        if (averages || nothing)
            other = longTerm.value(month);
        else
            other = years.value(compared).value(month);
        const QString label = fs.ShortMonthNames[month];
        if (Cumulative) {
            // With the selected year used up, the cumulative line stays level at its last sum
            // while the second series goes on. The monthly chart stops at that point instead.
            if (!selectedGone)
                sum1 += selected;
            // The averages are whole already, but a compared year's months are not, so that
            // running sum is rounded at every step: 12 + 10.6 becomes 23.
            sum2 = compared > 0 ? RoundEven(sum2 + other) : sum2 + other;
            m.Labels << label;
            m.Values1 << sum1;
            m.Values2 << sum2;
        } else {
            if (selectedGone)
                break;
            m.Labels << label;
            m.Values1 << selected;
            m.Values2 << other;
        }
    }
    return m;
}

// Puts up to ten years, StartYear to StartYear + 9, one after another as monthly points, twelve
// for each year found. Years without a row leave no gap.
TPattern RainPattern(int GaugeID, const QString &Station, int StartYear)
{
    TPattern p;
    p.Title = QStringLiteral("Monthly Totals: ") + Station + QStringLiteral(" : Versus Long Term Averages");
    const dbUtil::TBoundValues gauge{{QStringLiteral("ID"), GaugeID}};
    std::unique_ptr<TovQuery> lt = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM LngtRmav WHERE GaugeID = :ID"), gauge);
    static const char *const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM MonthTot WHERE GaugeID = :ID ORDER BY [Year]"), gauge);
    for (q->First(); !q->Eof(); q->Next()) {
        const QString yearText = q->FieldByName(QStringLiteral("Year"))->AsString();
        const int year = YearNumber(yearText, 0);
        if (year < StartYear)
            continue;
        if (year > StartYear + 9)
            break;
        for (int m = 0; m < 12; ++m) {
            // Only three months of a year carry text: for 1994 these are J in January, 94 in June
            // and D in December. The other labels are empty but still added, to keep labels and
            // totals the same length.
            const QString label = m == 0 ? QStringLiteral("J") : m == 5 ? yearText.right(2) : m == 11 ? QStringLiteral("D") : QString();
            p.Labels << label;
            p.Totals << Whole(q->FieldByName(QLatin1String(MonthFields[m])));
            // The long-term query stays on its first row, so the same twelve averages repeat under
            // each year. Without such a row the series stays empty.
            if (!lt->Eof())
                p.Averages << Whole(lt->FieldByName(QLatin1String(names[m])));
        }
    }
    return p;
}

// Sets the stored deciles of the season periods beside the rain that fell in the given year.
// Period 0, the rain before the season, is left out by the query.
TDecileChart DecileChart(int GaugeID, const QString &Station, const QString &Year, int StartMonth)
{
    TDecileChart d;
    d.Title = QStringLiteral("Deciles for : ") + Station;
    const dbUtil::TBoundValues gauge{{QStringLiteral("ID"), GaugeID}};
    std::unique_ptr<TovQuery> year = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM MonthTot WHERE GaugeID = :ID AND [Year] = :Year"),
        gauge + dbUtil::TBoundValues{{QStringLiteral("Year"), Year}});
    const bool recorded = !year->Eof();
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM DecileDet WHERE GaugeID = :ID AND [Month] > 0 ORDER BY [Month]"), gauge);
    // The deciles of period k describe the sum of the first k season months, so the actual rain
    // has to be a running sum to be comparable.
    double running = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        d.Labels << q->FieldByName(QStringLiteral("MonthLabel"))->AsString();
        d.Decile9 << Whole(q->FieldByName(QStringLiteral("Decile9")));
        d.Decile5 << Whole(q->FieldByName(QStringLiteral("Decile5")));
        d.Decile1 << Whole(q->FieldByName(QStringLiteral("Decile1")));
        // The number of points so far serves as the month counter: starting in April, the first
        // row adds month 4 and the second month 5. After December no more points are added, so the
        // actual line can be shorter than the decile lines.
        const int month = std::clamp(StartMonth, 1, 12) + int(d.Actual.size());
        if (recorded && month <= 12) {
            running += Whole(year->FieldByName(QLatin1String(MonthFields[month - 1])));
            d.Actual << running;
        }
    }
    return d;
}

// These are the column names of WeatherStationData, and their order also fixes the meaning of the
// positions in Ticked and Points. Reordering them changes which measure a tick selects.
const char *const WeatherMeasures[WeatherMeasureCount] = {"Rainfall",    "Evaporation", "MinTemp",        "MaxTemp",
                                                         "MinHumidity", "MaxHumidity", "MaxTempHumidity"};

// Start month 11 of 2001 with 3 months covers 1 November 2001 to 31 January 2002. A month count
// below 1 is taken as 1.
TDailyWeather DailyWeather(int GaugeID, int ClientID, const QString &Station, int Year, int StartMonth, int Months,
                           const QList<bool> &Ticked)
{
    TDailyWeather w;
    const int start = std::clamp(StartMonth, 1, 12);
    w.From = SysUtils::EncodeDate(Year, start, 1);
    // The last day of the month (Months - 1) months on, across year ends.
    w.To = SysUtils::IncMonth(w.From, std::max(1, Months)) - 1;
    w.Title << QStringLiteral("Daily Weather Data For -") + Station
            << SysUtils::DateToStr(w.From) + QLatin1Char('-') + SysUtils::DateToStr(w.To);
    // Every measure gets a list, even an unticked one, so that a measure's index is valid in
    // Points and unticked ones simply stay empty.
    for (int m = 0; m < WeatherMeasureCount; ++m)
        w.Points << QList<std::pair<double, double>>();
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("Select * from WeatherStationData Where (TheDate BETWEEN :From AND :To) AND GaugeID = :ID AND "
                       "ClientID = :Client ORDER BY THEDATE"),
        {{QStringLiteral("From"), w.From},
         {QStringLiteral("To"), w.To},
         {QStringLiteral("ID"), GaugeID},
         {QStringLiteral("Client"), ClientID}});
    for (q->First(); !q->Eof(); q->Next()) {
        const double date = q->FieldByName(QStringLiteral("TheDate"))->AsFloat();
        for (int m = 0; m < WeatherMeasureCount; ++m) {
            // Where Ticked is too short to hold an entry, only the first measure counts as ticked,
            // so an empty list shows rainfall alone.
            if (!Ticked.value(m, m == 0))
                continue;
            TField *f = q->FieldByName(QLatin1String(WeatherMeasures[m]));
            const double value = f->IsNull() ? 0.0 : f->AsFloat();
            w.Points[m] << std::pair{date, value};
            // The upper limit moves only when a value passes it, and then leaves 5 units of room:
            // at a limit of 35, a value of 33 changes nothing and 36 raises it to 41. The lower
            // limit follows the value itself, without room.
            if (value > w.AxisMaximum)
                w.AxisMaximum = value + 5;
            if (value < w.AxisMinimum)
                w.AxisMinimum = value;
        }
    }
    return w;
}

} // namespace RainCharts
