/*
 * Builds and previews the rainfall and weather listings: weekly, monthly and daily totals, and
 * weather data. Each form lays out its bands in its constructor, and its Run supplies the data and
 * opens the preview. Most averages are gathered by BeforePrint handlers: a group header clears the
 * sums, the detail band adds to them and the footer prints them. The daily report instead copies
 * its data into a table of its own, turned from a row per month to a row per day. The functions at
 * the end check that there is data, ask for station and period through RainPickers, and then run
 * the form.
 */
#include "vek/rainfall/forms/RainReportForms.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/report/QuickRpt.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainReports.h"
#include "vek/rainfall/forms/RainPickers.h"
#include "vek/reports/forms/StdReport.h"

#include <QCoreApplication>

namespace {

// The sections after the semicolons are for negative and zero values; being blank, they leave the
// cell empty on a dry period.
const QString RainMask = QStringLiteral("########.##; ; ");

// A listing of the client's (or work) data without the base's business units, paddock groups or the bands named.
void PlainRainListing(T_StdListingForm &Form, const QString &Alias, std::initializer_list<TQRCustomBand *> Off)
{
    Form.Qry->SetDatabaseName(Alias);
    Form.Qry->SetRequestLive(false);
    Form.DisableBusinessUnitGroup();
    for (TQRCustomBand *band : Off)
        band->SetEnabled(false);
}

// Opens the listing's query on SQL with the values bound, under the busy cursor, and previews it.
void OpenAndPreview(T_StdListingForm &Form, const QString &SQL, const dbUtil::TBoundValues &Values = {})
{
    // The inner block ends the busy cursor before the preview opens, and the guard does so as well
    // when opening the query throws.
    Global::BeginBusyCursor();
    {
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        Form.Qry->SetSQL(SQL);
        // The values go in after the SQL that names their parameters and before the query is
        // opened.
        dbUtil::BindValues(*Form.Qry, Values);
        dbUtil::SafeOpenDataset(Form.Qry);
    }
    // A query that did not open ends the report here without a preview.
    if (!Form.Qry->Active())
        return;
    Form.QR.Preview();
    Form.Qry->Close();
}

} // namespace

// Lists the weeks under a header for each gauge, with the rainfall summed in the group's footer.
// It reads from the work database, unlike the other listings here.
TrptRainWeekTots::TrptRainWeekTots() : T_StdListingForm(QStringLiteral("Weekly Totals Rainfall Report"))
{
    PlainRainListing(*this, dbUtil::CurrentWorkAlias, {PdkGroup, PdkFooter, Summary});
    QRLabel23->SetEnabled(false);
    QRGroup2->SetExpression(QStringLiteral("qry.gauge"));
    AddLabel(QRGroup2, QStringLiteral("lblGauge"), QStringLiteral("Rainfall Station :"), 0, 2, 110);
    AddDBText(QRGroup2, QStringLiteral("txtGauge"), QStringLiteral("gauge"), 112, 2, 300);
    AddLabel(ColHead, QStringLiteral("lblWeek"), QStringLiteral("Week Starting"), 20, 3, 150);
    TQRLabel *total = AddLabel(ColHead, QStringLiteral("lblRain"), QStringLiteral("Total Rainfall"), 180, 3, 100);
    total->SetAlignment(taRightJustify);
    TQRDBText *date = AddDBText(Details, QStringLiteral("txtDate"), QStringLiteral("thedate"), 20, 1, 150);
    date->SetMask(QStringLiteral("ddd d mmm yyyy"));
    TQRDBText *rain = AddDBText(Details, QStringLiteral("txtRain"), QStringLiteral("rainfall"), 180, 1, 100);
    rain->SetMask(RainMask);
    rain->SetAlignment(taRightJustify);
    AddLabel(Footer, QStringLiteral("lblTotals"), QStringLiteral("Totals :"), 20, 3, 100);
    auto *sum = new TQRExpr(Footer, QStringLiteral("sumRain"));
    sum->SetBounds(180, 3, 100, 17);
    sum->SetExpression(QStringLiteral("Sum([rainfall])"));
    // Starts the sum again once a footer is printed, so one gauge's total does not run into the
    // next.
    sum->SetResetAfterPrint(true);
    sum->SetMask(RainMask);
    sum->SetAutoSize(false);
    sum->SetAlignment(taRightJustify);
}

void TrptRainWeekTots::FormCreate()
{
    T_StdListingForm::FormCreate();
}

void TrptRainWeekTots::Run()
{
    // Reads what the work table holds at this moment, so PreviewWeeklyTotalsReport has to run
    // FillWeeklyRainfall first.
    OpenAndPreview(*this, QStringLiteral("select * from dailyrain"));
}

// ---- Monthly totals

namespace {

// The position is the month less one. The same index picks the month name, the column and the
// entries of FSums, FCounts and Averages, so the order must stay January to December.
const char *const TotFields[] = {"JanTot", "FebTot", "MarTot", "AprTot", "MayTot", "JunTot",
                                 "JulTot", "AugTot", "SepTot", "OctTot", "NovTot", "DecTot"};
// Shared by the monthly and daily reports. Month m, from 0, starts at 50 + 44 * m: January at 50,
// December at 534, and the monthly report's total column at 578.
constexpr int ColumnWidth = 44, FirstColumn = 50;

} // namespace

// Prints a row per year with twelve months and a total, and under them the averages, which the
// three handlers below work out while the report prints.
TMonthTotRepForm::TMonthTotRepForm() : T_StdListingForm(QStringLiteral("Rainfall Monthly Totals Report"))
{
    PlainRainListing(*this, dbUtil::CurrentDataAlias, {PdkGroup, PdkFooter, Summary});
    QRLabel23->SetEnabled(false);
    QRGroup2->SetExpression(QStringLiteral("Gauge"));
    AddLabel(QRGroup2, QStringLiteral("lblStation"), QStringLiteral("Station :"), 0, 2, 60);
    AddDBText(QRGroup2, QStringLiteral("txtGauge"), QStringLiteral("Gauge"), 62, 2, 300);
    AddLabel(ColHead, QStringLiteral("lblYear"), QStringLiteral("Year"), 0, 3, 45);
    AddDBText(Details, QStringLiteral("txtYear"), QStringLiteral("Year"), 0, 1, 45);
    // The station's row of monthly averages says what it is, under the years.
    AddLabel(Footer, QStringLiteral("lblMean"), QStringLiteral("Mean :"), 0, 3, FirstColumn - 2);
    const TFormatSettings &fs = SysUtils::FormatSettings();
    // Thirteen passes: 0 to 11 are the months, and 12 is the year's total from the field Rain,
    // whose average label is kept apart in TotalAverage.
    for (int m = 0; m < 13; ++m) {
        const int left = FirstColumn + m * ColumnWidth;
        const QString field = m < 12 ? QLatin1String(TotFields[m]) : QStringLiteral("Rain");
        TQRLabel *head = AddLabel(ColHead, QStringLiteral("lbl") + field, m < 12 ? fs.ShortMonthNames[m] : QStringLiteral("Total"),
                                  left, 3, ColumnWidth - 2);
        head->SetAlignment(taRightJustify);
        TQRDBText *value = AddDBText(Details, QStringLiteral("txt") + field, field, left, 1, ColumnWidth - 2);
        value->SetMask(QStringLiteral("#,###.0"));
        value->SetAlignment(taRightJustify);
        TQRLabel *average = AddLabel(Footer, QStringLiteral("avg") + field, QString(), left, 3, ColumnWidth - 2);
        average->SetAlignment(taRightJustify);
        if (m < 12)
            Averages[m] = average;
        else
            TotalAverage = average;
    }
    // The header of a station's group prints before its years, so clearing here keeps one
    // station's sums out of the next.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) {
        for (int m = 0; m < 12; ++m) {
            FSums[m] = 0;
            FCounts[m] = 0;
        }
    };
    // A null month adds neither to the sum nor to the count. January values of 10, null and 20
    // average 15, not 10.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        for (int m = 0; m < 12; ++m)
            if (TField *f = Qry->FindField(QLatin1String(TotFields[m])); f && !f->IsNull()) {
                FSums[m] += f->AsFloat();
                ++FCounts[m];
            }
    };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        // Months without any value print 0.0 and do not lower the others' averages.
        double total = 0;
        // The last column is the sum of the twelve averages, not an average of the field Rain. The
        // two can differ when some months are null.
        for (int m = 0; m < 12; ++m) {
            const double average = FCounts[m] > 0 ? FSums[m] / FCounts[m] : 0.0;
            total += average;
            Averages[m]->SetCaption(SysUtils::Format(QStringLiteral("%.1f"), {average}));
        }
        TotalAverage->SetCaption(SysUtils::Format(QStringLiteral("%.1f"), {total}));
    };
}

// The SQL must yield the fields Gauge, Year, Rain and the twelve in TotFields; the values are
// bound to its parameters by name.
void TMonthTotRepForm::Run(const QString &SQL, const QList<std::pair<QString, QVariant>> &Values)
{
    OpenAndPreview(*this, SQL, Values);
}

// ---- Daily totals

TReportForm::TReportForm() : T_StdListingForm(QStringLiteral("Daily Totals Rainfall Report"))
{
    // The report steps through the table Lines rather than through Qry, because the source has a
    // row per month and the page a row per day. Run fills Lines; here it gets its fields and the
    // layout is made.
    PlainRainListing(*this, dbUtil::CurrentDataAlias, {PdkGroup, QRGroup2, PdkFooter, Footer});
    Lines.FieldDefs().Add(QStringLiteral("Day"), ftString, 4);
    // The cells are text, so that Run can store figures already formatted, with a dash for zero.
    for (int m = 1; m <= 12; ++m)
        Lines.FieldDefs().Add(QStringLiteral("M%1").arg(m), ftString, 10);
    Lines.CreateTable();
    QR.SetDataSet(&Lines);
    const TFormatSettings &fs = SysUtils::FormatSettings();
    AddLabel(ColHead, QStringLiteral("lblDay"), QStringLiteral("Day"), 0, 3, 45);
    TQRDBText *day = AddDBText(Details, QStringLiteral("txtDay"), QStringLiteral("Day"), 0, 1, 45);
    // The text is tied to Lines, the table the report steps through; the month columns below do
    // the same.
    day->SetDataSet(&Lines);
    Summary->SetHeight(90);
    // The captions go with the rows of cells further down, in the same order; the first row, the
    // month totals, has no caption. The rows are 18 apart, at 3, 21, 39 and 57.
    const char *rows[] = {"", "Wet Days", "Long Term ", "% of L.T."};
    for (int r = 0; r < 4; ++r)
        AddLabel(Summary, QStringLiteral("lblSummary%1").arg(r), QLatin1String(rows[r]), 0, 3 + r * 18, 48);
    for (int m = 0; m < 12; ++m) {
        const int left = FirstColumn + m * ColumnWidth;
        TQRLabel *head = AddLabel(ColHead, QStringLiteral("lblM%1").arg(m + 1), fs.ShortMonthNames[m], left, 3, ColumnWidth - 2);
        head->SetAlignment(taRightJustify);
        TQRDBText *value = AddDBText(Details, QStringLiteral("txtM%1").arg(m + 1), QStringLiteral("M%1").arg(m + 1), left, 1,
                                     ColumnWidth - 2);
        value->SetDataSet(&Lines);
        value->SetAlignment(taRightJustify);
        // Row r of the summary is stored in the r-th of these arrays, so this order must match the
        // captions above and the r >= 2 test below, which picks the long-term rows.
        TQRLabel **cells[] = {MonthTotals, Wets, LongTerms, Percents};
        for (int r = 0; r < 4; ++r) {
            // The two long-term rows start as "0" because Run leaves them alone for a month
            // without a long-term average.
            TQRLabel *cell = AddLabel(Summary, QStringLiteral("sum%1M%2").arg(r).arg(m + 1), r >= 2 ? QStringLiteral("0") : QString(),
                                      left, 3 + r * 18, ColumnWidth - 2);
            cell->SetAlignment(taRightJustify);
            cells[r][m] = cell;
        }
    }
    // The annual figures stand right of December: 50 + 12 * 44 + 6 = 584 for the caption and 664
    // for the values, level with the first three summary rows.
    const int annual = FirstColumn + 12 * ColumnWidth + 6;
    AddLabel(Summary, QStringLiteral("lblAnnual"), QStringLiteral("Annual Total :"), annual, 3, 80);
    AnnualTotal = AddLabel(Summary, QStringLiteral("sumAnnual"), QString(), annual + 80, 3, 50);
    AnnualWets = AddLabel(Summary, QStringLiteral("sumAnnualWets"), QString(), annual + 80, 21, 50);
    AnnualLongTerm = AddLabel(Summary, QStringLiteral("sumAnnualLongTerm"), QString(), annual + 80, 39, 50);
    for (TQRLabel *l : {AnnualTotal, AnnualWets, AnnualLongTerm})
        l->SetAlignment(taRightJustify);
}

QString TReportForm::NoZero(const QString &Format, double Value)
{
    const QString text = SysUtils::Format(Format, {Value});
    double shown = 0;
    return SysUtils::TryStrToFloat(text.trimmed(), shown) && shown == 0 ? QStringLiteral("-") : text;
}

// Reads the months into lists first, then writes them out by day, fills the summary labels and
// previews. LongTerm may be null or have no row; its current row is used and it is not moved.
void TReportForm::Run(TDataSet &Days, TDataSet *LongTerm)
{
    static const char *const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    QList<QList<double>> months;
    QList<double> totals, wets;
    // The first row read goes under January, the next under February and so on, with twelve at
    // most. The rows must therefore come in month order, which the caller's ORDER BY provides.
    for (Days.First(); !Days.Eof() && months.size() < 12; Days.Next()) {
        QList<double> days;
        for (int d = 1; d <= 31; ++d) {
            TField *f = Days.FindField(QStringLiteral("Day%1").arg(d));
            // A missing or null day counts as 0 and so prints as a dash.
            days << (f && !f->IsNull() ? f->AsFloat() : 0.0);
        }
        months << days;
        TField *total = Days.FindField(QStringLiteral("MonthTot"));
        TField *wet = Days.FindField(QStringLiteral("Wets"));
        totals << (total && !total->IsNull() ? total->AsFloat() : 0.0);
        wets << (wet && !wet->IsNull() ? wet->AsFloat() : 0.0);
    }
    Lines.EmptyTable();
    // Without any month no day lines are added. Otherwise there are always 31, and the columns of
    // months not read stay unset.
    if (!months.isEmpty())
        for (int d = 1; d <= 31; ++d) {
            Lines.Append();
            Lines.FieldByName(QStringLiteral("Day"))->SetAsString(QString::number(d));
            // Here the table is turned: months[m][d - 1] is day d of month m, so day 1 of the
            // first row read lands in the field M1 of the first line.
            for (int m = 0; m < months.size(); ++m)
                Lines.FieldByName(QStringLiteral("M%1").arg(m + 1))->SetAsString(NoZero(QStringLiteral("%4.1f"), months[m][d - 1]));
            Lines.Post();
        }
    double annual = 0, annualWets = 0;
    for (int m = 0; m < months.size(); ++m) {
        MonthTotals[m]->SetCaption(NoZero(QStringLiteral("%4.1f"), totals[m]));
        Wets[m]->SetCaption(NoZero(QStringLiteral("%4.0f"), wets[m]));
        annual += totals[m];
        annualWets += wets[m];
        // The tests run from left to right, so a null LongTerm is not touched and the field is
        // looked up only on an existing row.
        TField *average = LongTerm && !LongTerm->Eof() ? LongTerm->FindField(QLatin1String(names[m])) : nullptr;
        if (average && !average->IsNull()) {
            const double a = average->AsFloat();
            LongTerms[m]->SetCaption(NoZero(QStringLiteral("%4.1f"), a));
            // This year's total as a percentage of the average: 60 against 80 gives 75.0. An
            // average of 0 would divide by zero, so it becomes 0 and prints as a dash.
            Percents[m]->SetCaption(NoZero(QStringLiteral("%4.1f"), a == 0 ? 0.0 : totals[m] * 100 / a));
        }
    }
    AnnualTotal->SetCaption(NoZero(QStringLiteral("%6.1f"), annual));
    AnnualWets->SetCaption(NoZero(QStringLiteral("%6.1f"), annualWets));
    // The yearly long-term figure is a field of its own, not the sum of the monthly ones; a dash
    // is shown when it is missing.
    TField *ltRain = LongTerm && !LongTerm->Eof() ? LongTerm->FindField(QStringLiteral("LTRain")) : nullptr;
    AnnualLongTerm->SetCaption(NoZero(QStringLiteral("%4.1f"), ltRain && !ltRain->IsNull() ? ltRain->AsFloat() : 0.0));
    // After the appends the table stands on its last line, so it is set back to day 1 before
    // printing.
    Lines.First();
    QR.Preview();
}

// ---- Weather data

namespace {

// These are field names, and their order matters: Measures[m] belongs to heads[m + 2] below, to
// column m + 1 and to entry m of the sums, counts and average labels.
const char *const Measures[6] = {"Evaporation", "MinTemp", "MaxTemp", "MinHumidity", "MaxHumidity", "MaxTempHumidity"};
// Rainfall starts at 110 and measure m at 110 + (m + 1) * 70, so Evaporation is at 180 and
// MaxTempHumidity at 530.
constexpr int WeatherLeft = 110, WeatherWidth = 70;

} // namespace

// Lists days within months within station-years. The month group and the station-year group each
// have a footer with the rainfall total and the averages of the six measures.
TqrepWeather::TqrepWeather() : T_StdListingForm(QStringLiteral("Weather Data Report For Station : "))
{
    PlainRainListing(*this, dbUtil::CurrentDataAlias, {Summary});
    for (TQRLabel *base : {QRLabel22, QRLabel21, QRLabel23})
        base->SetEnabled(false);
    // Station-years are told apart by the pair, never by a sum of the two.
    QRGroup2->SetExpression(QStringLiteral("STR(GaugeID) + '/' + STR(Year)"));
    AddLabel(QRGroup2, QStringLiteral("lblStation"), QStringLiteral("Weather Station :"), 0, 2, 100);
    StationName = AddLabel(QRGroup2, QStringLiteral("txtStation"), QString(), 102, 2, 250);
    AddLabel(QRGroup2, QStringLiteral("lblYear"), QStringLiteral("Year :"), 360, 2, 40);
    AddDBText(QRGroup2, QStringLiteral("txtYear"), QStringLiteral("Year"), 402, 2, 60);
    // The inner group: a change of MonthNumber closes one month's footer and opens the next
    // month's header.
    PdkGroup->SetExpression(QStringLiteral("MonthNumber"));
    MonthName = AddLabel(PdkGroup, QStringLiteral("txtMonth"), QString(), 0, 2, 150);
    const char *heads[] = {"Date", "Rainfall", "Evaporation", "Minimum Temperature", "Maximum Temperature",
                           "Minimum Humidity", "Maximum Humidity", "Max. Temp. Humidity"};
    AddLabel(ColHead, QStringLiteral("lblDate"), QLatin1String(heads[0]), 0, 3, 100);
    for (int c = 1; c < 8; ++c) {
        TQRLabel *h = AddLabel(ColHead, QStringLiteral("lblCol%1").arg(c), QLatin1String(heads[c]),
                               WeatherLeft + (c - 1) * WeatherWidth, 3, WeatherWidth - 2);
        h->SetAlignment(taRightJustify);
        h->SetWordWrap(true);
    }
    TQRDBText *date = AddDBText(Details, QStringLiteral("txtDate"), QStringLiteral("TheDate"), 0, 1, 100);
    date->SetMask(QStringLiteral("ddd d mmm yyyy"));
    TQRDBText *rain = AddDBText(Details, QStringLiteral("txtRainfall"), QStringLiteral("Rainfall"), WeatherLeft, 1,
                                WeatherWidth - 2);
    rain->SetMask(QStringLiteral("#######0; ; "));
    rain->SetAlignment(taRightJustify);
    for (int m = 0; m < 6; ++m) {
        const int left = WeatherLeft + (m + 1) * WeatherWidth;
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(Measures[m]), QLatin1String(Measures[m]),
                                 left, 1, WeatherWidth - 2);
        t->SetMask(QStringLiteral("#######0.0; ; "));
        t->SetAlignment(taRightJustify);
        // A month label and a year label are made for each measure; the band decides both the
        // name's ending and the array that keeps the label.
        for (TQRCustomBand *band : {PdkFooter, Footer}) {
            TQRLabel *a = AddLabel(band, QStringLiteral("avg%1%2").arg(QLatin1String(Measures[m]), band == Footer ? "Year" : "Month"),
                                   QString(), left, 3, WeatherWidth - 2);
            a->SetAlignment(taRightJustify);
            (band == Footer ? YearAverages : MonthAverages)[m] = a;
        }
    }
    for (TQRCustomBand *band : {PdkFooter, Footer}) {
        AddLabel(band, QStringLiteral("lblTotals%1").arg(band == Footer ? "Year" : "Month"),
                 QStringLiteral("Totals & Averages :"), 0, 3, 108);
        // Rainfall is totalled by the report's own expression, one per footer and cleared after
        // printing; the handlers below deal with the averaged measures alone.
        auto *sum = new TQRExpr(band, QStringLiteral("sumRain%1").arg(band == Footer ? "Year" : "Month"));
        sum->SetBounds(WeatherLeft, 3, WeatherWidth - 2, 17);
        sum->SetExpression(QStringLiteral("Sum([Rainfall])"));
        sum->SetResetAfterPrint(true);
        sum->SetMask(QStringLiteral("#######0; ; "));
        sum->SetAutoSize(false);
        sum->SetAlignment(taRightJustify);
    }
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) {
        // The name comes from Station, which Run sets before the preview, and not from the query.
        StationName->SetCaption(Station);
        for (int m = 0; m < 6; ++m) {
            FYearSums[m] = 0;
            FYearCounts[m] = 0;
        }
    };
    // Clears the month's figures only. The year's go on growing until the next station-year
    // header.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        const int month = Qry->FieldByName(QStringLiteral("MonthNumber"))->AsInteger();
        // The names count from 0, so month 1 takes entry 0; a number outside 1 to 12 leaves the
        // caption blank.
        MonthName->SetCaption(month >= 1 && month <= 12 ? SysUtils::FormatSettings().LongMonthNames[month - 1] : QString());
        for (int m = 0; m < 6; ++m) {
            FMonthSums[m] = 0;
            FMonthCounts[m] = 0;
        }
    };
    // Each value goes into both the month and the year, so the year's average is taken over days
    // and not over months: two days of 10 in January and one of 4 in February give 8.0, not 7.0.
    // Nulls are left out of sum and count.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        for (int m = 0; m < 6; ++m)
            if (TField *f = Qry->FindField(QLatin1String(Measures[m])); f && !f->IsNull()) {
                FMonthSums[m] += f->AsFloat();
                FYearSums[m] += f->AsFloat();
                ++FMonthCounts[m];
                ++FYearCounts[m];
            }
    };
    // Shared by both footers. A measure without any value prints 0.0, which also avoids a division
    // by zero.
    const auto averages = [](TQRLabel **Labels, const double *Sums, const int *Counts) {
        for (int m = 0; m < 6; ++m)
            Labels[m]->SetCaption(SysUtils::FormatFloat(
                QStringLiteral("0.0"), Counts[m] > 0 ? Global::RoundToDecimals(1, Sums[m] / Counts[m]) : 0.0));
    };
    // The handlers run long after the constructor has returned, so they hold their own copy of the
    // local lambda.
    PdkFooter->BeforePrint = [this, averages](TQRCustomBand *, bool &) { averages(MonthAverages, FMonthSums, FMonthCounts); };
    Footer->BeforePrint = [this, averages](TQRCustomBand *, bool &) { averages(YearAverages, FYearSums, FYearCounts); };
}

void TqrepWeather::Run(const QString &SQL, const QString &StationText, const QString &Year)
{
    Station = StationText;
    // Adds to the caption already there, so a second Run on the same form would add the station
    // and year twice. Station North and year 2020 give "Weather Data Report For Station : North
    // for year 2020".
    SetCaption(Caption() + StationText + QStringLiteral(" for year ") + Year);
    QRTitle->SetCaption(Caption());
    OpenAndPreview(*this, SQL);
}

namespace RainReportForms {

void PreviewWeatherDataReport(const QString &SQL, const QString &Station, const QString &Year)
{
    auto form = T_StdListingForm::Create<TqrepWeather>();
    form->Run(SQL, Station, Year);
}

// Finds the span of years, asks for a station and one year, and hands that year's rows with the
// long-term averages to TReportForm.
void PreviewDailyTotalsReport(const QString &Station, const QString &Year)
{
    const QString caption = QStringLiteral("Daily Totals Rainfall Report");
    int first = 0, last = 0;
    bool found = false;
    {
        // The block ends the busy cursor and closes the query before a message or the picker is
        // shown.
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        std::unique_ptr<TovQuery> span = dbUtil::OpenBoundQuery(
            QStringLiteral("Select Max([Year]) as MaxYear,Min([Year]) as MinYear from daytotal"), {});
        // Max and Min over an empty table still return one row, with nulls, so the null test is
        // what detects missing data.
        found = !span->Eof() && !span->Field(0)->IsNull();
        const auto yearOf = [](TField *F) {
            bool ok = false;
            const int y = F->AsString().trimmed().toInt(&ok);
            // A year that is not a number becomes 1899, so the picker still gets a usable limit.
            return ok ? y : 1899;
        };
        if (found) {
            last = yearOf(span->Field(0));
            first = yearOf(span->Field(1));
        }
    }
    if (!found) {
        VekMessage::ShowMessageBox(caption, QStringLiteral("Please Note"), QLatin1String(NoDailyRainfall),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    QString station = Station;
    bool ok = false;
    const int preferred = Year.toInt(&ok);
    int start = first, end = last;
    // Only one year is asked for, so the choice comes back in start and end is not used again. The
    // list opens on Year, or on the latest year when Year is not a number.
    if (!RainPickers::PickStationYears(station, start, end, false, ok ? preferred : last))
        return;
    std::unique_ptr<TovQuery> gauge = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT GaugeID FROM RainGauges WHERE Gauge = :Name"), {{QStringLiteral("Name"), station}});
    // An id of 0 stands for a name not found in RainGauges.
    const int id = gauge->Eof() ? 0 : gauge->Field(0)->AsInteger();
    const QString year = QString::number(start);
    std::unique_ptr<TovQuery> days = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM DayTotal WHERE GaugeID = :ID AND [Year] = :Year ORDER BY GaugeID, [Year], [Month]"),
        {{QStringLiteral("ID"), id}, {QStringLiteral("Year"), year}});
    if (days->Eof()) {
        VekMessage::ShowMessageBox(caption, QStringLiteral("Problem"), QStringLiteral("VEK cannot locate the selected Station/Year."),
                                   VekMessage::mkError, VekMessage::taCenter);
        return;
    }
    // The result may be empty; Run tests for that, so a station without averages still gets its
    // report.
    std::unique_ptr<TovQuery> longTerm = dbUtil::OpenBoundQuery(
        QStringLiteral("Select * from LngtRmav where (GaugeID = :ID)"), {{QStringLiteral("ID"), id}});
    auto form = T_StdListingForm::Create<TReportForm>();
    form->SetCaption(station + QLatin1Char(' ') + caption + QLatin1Char(' ') + year);
    // The title copies the caption, so the caption has to be set first.
    form->QRTitle->SetCaption(form->Caption());
    form->Run(*days, longTerm.get());
}

// Tag 2 sends the query to the standard report qrep_gsr; other tags use TMonthTotRepForm. Both get
// the same SQL and the same bound values.
void ShowMonthlyRainfallReport(int Tag, const QString &Station, const QString &Year)
{
    const QString app = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("VEK")
                                                                      : QCoreApplication::applicationName();
    std::unique_ptr<TovQuery> span = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT MAX([Year]) AS MaxYear, MIN([Year]) AS MinYear FROM MonthTot"), {});
    if (span->Eof() || span->Field(0)->IsNull()) {
        VekMessage::ShowMessageBox(app, QStringLiteral("Please Note"), QStringLiteral("No data found in your rainfall records file"),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    const auto yearOf = [](TField *F) {
        bool ok = false;
        const int y = F->AsString().trimmed().toInt(&ok);
        return ok ? y : 1899;
    };
    int start = yearOf(span->Field(1)), end = yearOf(span->Field(0));
    QString station = Station;
    bool ok = false;
    const int preferred = Year.toInt(&ok);
    // The picker covers the whole span unless Year names a listed start. An empty station, as when
    // no gauges exist, ends it here like a cancel.
    if (!RainPickers::PickStationYears(station, start, end, true, ok ? preferred : start) || station.isEmpty())
        return;
    // The station is a value; the years compare as text.
    const QString sql = QStringLiteral(
        "SELECT RainGauges.Gauge, MonthTot.* FROM MonthTot INNER JOIN RainGauges ON MonthTot.GaugeID = "
        "RainGauges.GaugeID WHERE (Gauge = :Station) AND (Year >= :Lower) AND (Year <= :Upper) ORDER BY Year");
    // Text comparison gives the right order for years of equal length. Min and max keep Lower from
    // exceeding Upper, which would select nothing.
    const dbUtil::TBoundValues values{{QStringLiteral("Station"), station},
                                      {QStringLiteral("Lower"), QString::number(std::min(start, end))},
                                      {QStringLiteral("Upper"), QString::number(std::max(start, end))}};
    if (Tag == 2) {
        StdReport::ShowStandardReport(QStringLiteral("qrep_gsr"), QString(), sql, QStringLiteral("9999"), true, 0,
                                      QString(), QString(), QString(), {}, {}, values);
        return;
    }
    auto form = T_StdListingForm::Create<TMonthTotRepForm>();
    form->Run(sql, values);
}


// The second argument, the year, is not used: the period offered runs over all the years found.
void PreviewWeeklyTotalsReport(const QString &Station, const QString &)
{
    const QString caption = QStringLiteral("Weekly Totals Rainfall Report");
    QStringList years;
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        // The ordering matters, since the first and last entries are taken as the limits below.
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(QStringLiteral("Select year from daytotal order by year"), {});
        for (q->First(); !q->Eof(); q->Next())
            years << q->Field(0)->AsString();
    }
    if (years.isEmpty()) {
        VekMessage::ShowMessageBox(caption, QStringLiteral("Please Note"), QLatin1String(NoDailyRainfall),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    const auto yearOf = [](const QString &Text) {
        bool ok = false;
        const int y = Text.trimmed().toInt(&ok);
        // A year that cannot be read becomes 1900, so that EncodeDate below gets a number.
        return ok ? y : 1900;
    };
    QString station = Station;
    // Years from 2018 to 2021 offer 1 January 2018 to 31 December 2021, which the picker shows and
    // may change.
    TDateTime from = SysUtils::EncodeDate(yearOf(years.first()), 1, 1);
    TDateTime to = SysUtils::EncodeDate(yearOf(years.last()), 12, 31);
    if (!RainPickers::PickStationDates(station, from, to))
        return;
    std::unique_ptr<TovQuery> gauge = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT GaugeID FROM RainGauges WHERE Gauge = :Name"), {{QStringLiteral("Name"), station}});
    const int id = gauge->Eof() ? 0 : gauge->Field(0)->AsInteger();
    auto form = T_StdListingForm::Create<TrptRainWeekTots>();
    form->SetCaption(station + QStringLiteral(" Weekly Rainfall Totals Report"));
    form->QRTitle->SetCaption(form->Caption());
    // The work table is filled before Run reads it. If that throws, the guard ends the busy cursor
    // first, then the error is shown and no report is opened.
    try {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        RainReports::FillWeeklyRainfall(id, station, from, to);
    } catch (const std::exception &e) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Load work table - ") + QString::fromUtf8(e.what()));
        return;
    }
    form->Run();
}

} // namespace RainReportForms
