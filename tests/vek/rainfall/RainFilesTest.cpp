// Rainfall files: the four line parsers, the year scans with the LST layout, the import into DayTotal and
// MonthTot on databases made from schema/, the export's lines and the round trip under both decimal separators.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextFiles.h"
#include "vek/base/Registry.h"
#include "vek/db/Formulae.h"
#include "vek/rainfall/RainExport.h"
#include "vek/rainfall/RainImport.h"
#include "vek/rainfall/RainfallTotals.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace RainImport;

// Loads a file of the fixture folder for the parsers. Column9 stays at its default, because that
// layout is found by the year scan; a test that imports such a file has to run GetMetYears on it
// first.
TRainFile Fixture(const char *Name, TFormat Format)
{
    TRainFile file;
    file.Lines = TextFiles::ReadAllLines(TestSupport::FixturePath(QStringLiteral("vek/rainfall/") + QLatin1String(Name)));
    file.Format = Format;
    return file;
}

// The refusal is an exception from the scan and not a skipped line, so one such year is enough
// even when the next line is good. Both formats go through GetCSVYears.
TEST(RainFileParse, AYearPastFourFiguresRefusesTheFile)
{
    TestSupport::PinFormatSettings();
    // The fuzzer's find (fuzz/found/rainfile, its first byte choosing the Bureau's format): years 1 and 99999999,
    // which would offer 99,999,999 years; and a generic CSV file whose year field reads -999.
    TRainFile bom;
    bom.Lines = TextFiles::ReadAllLines(
        TestSupport::SourcePath(QStringLiteral("tests/vek/rainfall/fuzz/found/rainfile/years-1-and-99999999")));
    bom.Format = TFormat::BOM;
    ASSERT_TRUE(IsBOMHeader(bom.Lines.first()));
    EXPECT_EQ(TestSupport::MessageOf([&] { GetCSVYears(bom); }), QStringLiteral("99999999 is not a year of the calendar"));
    TRainFile csv;
    // The year is the first four characters, whatever they are, so -9990105 splits into year -999,
    // month 01 and day 05.
    csv.Lines = {QStringLiteral("-9990105,  1.25"), QStringLiteral("19870106,  2")};
    csv.Format = TFormat::CSV;
    EXPECT_EQ(TestSupport::MessageOf([&] { GetCSVYears(csv); }), QStringLiteral("-999 is not a year of the calendar"));
}

// Sends one line at a time through Parse, which picks the parser by the file's Format. A result of
// false means the line is passed over without an exception, as for a heading or a line cut short.
TEST(RainFileParse, EachFormatReadsItsFieldsOrSkipsTheLine)
{
    TestSupport::PinFormatSettings();
    // NoDay marks a line that holds a whole month: day 00 and day 99 both set it and leave Day at
    // 0. In this table a wet day count above 0 comes from LST month lines only; the 1 in the same
    // place of a DAYTOT line is not taken.
    struct TCase {
        TFormat Format;
        // With Column9 the year begins at the ninth character, as in "dr DAYT 1988", instead of
        // the eleventh, as in "dr DAYTOT 1987", and month and day move with it.
        bool Column9;
        const char *Line;
        // An odd field does not by itself refuse a line. In LST a blank month is read as 1 and a
        // value of "abcd" as 0, while a year of 0000 or a line that ends before its value is
        // refused.
        bool Accepted;
        const char *Year;
        int Month, Day;
        double Value;
        bool NoDay;
        int Wets;
    } cases[] = {
        {TFormat::LST, false, "dr DAYTOT 1987 01 05 0 0  12.50  1  1  1  0#", true, "1987", 1, 5, 12.5, false, 0},
        {TFormat::LST, false, "dr MONTOT 1987 01 00 0 0   45.3  3  1  1  0#", true, "1987", 1, 0, 45.3, true, 3},
        {TFormat::LST, false, "dr MONTOT 1987 11 99 0 0   45.3 12  1  1  0#", true, "1987", 11, 0, 45.3, true, 12},
        {TFormat::LST, false, "dr DAYTOT 1987    05 0 0   1.00  1  1  1  0#", true, "1987", 1, 5, 1, false, 0},
        {TFormat::LST, false, "dr DAYTOT 1987 01 05 0 0   abcd  1  1  1  0#", true, "1987", 1, 5, 0, false, 0},
        // A day field of "0" reads the month and the value one place earlier.
        {TFormat::LST, false, "dr MONTOT 198703   0 45.30  3  1  1  0#", true, "1987", 3, 0, 45.3, true, 0},
        {TFormat::LST, false, "dr DAYTOT 1987 01 05 0 0", false, "", 0, 0, 0, false, 0},
        {TFormat::LST, false, "dr DAYTOT 0000 01 05 0 0  12.50  1  1  1  0#", false, "", 0, 0, 0, false, 0},
        {TFormat::LST, false, "dr DAYTOT  987 01 05 0 0  12.50  1  1  1  0#", false, "", 0, 0, 0, false, 0},
        {TFormat::LST, true, "dr DAYT 1988 02 07 0 0      4.00  1  1  1  0#", true, "1988", 2, 7, 4, false, 0},
        {TFormat::SIM, false, "  19870105 12.5X", true, "1987", 1, 5, 12.5, false, 0},
        {TFormat::SIM, false, "19870199 30.0X", true, "1987", 1, 0, 30, true, 0},
        {TFormat::SIM, false, "19870105 1X", false, "", 0, 0, 0, false, 0},
        {TFormat::CSV, false, "19870105, 12.50", true, "1987", 1, 5, 12.5, false, 0},
        {TFormat::CSV, false, "19870300, 20.00", true, "1987", 3, 0, 20, true, 0},
        {TFormat::CSV, false, "abcd0105, 1.00", false, "", 0, 0, 0, false, 0},
        {TFormat::CSV, false, "1987010", false, "", 0, 0, 0, false, 0},
        {TFormat::BOM, false, "IDCJAC0001,009021,1987,01,45.3,Y", true, "1987", 1, 0, 45.3, true, 0},
        {TFormat::BOM, false, "IDCJAC0001,009021,1987,02,,Y", true, "1987", 2, 0, 0, true, 0},
        {TFormat::BOM, false, "IDCJAC0001,009021,1987,03,\"1,2.5\",Y", true, "1987", 3, 0, 2.5, true, 0},
        {TFormat::BOM, false, "Product code,Station number,Year,Month,Monthly Precipitation,Q", false, "", 0, 0, 0,
         false, 0},
    };
    for (const TCase &c : cases) {
        TRainFile file;
        file.Format = c.Format;
        file.Column9 = c.Column9;
        file.Lines = {QLatin1String(c.Line)};
        TParsedLine parsed;
        ASSERT_EQ(file.Parse(0, parsed), c.Accepted) << c.Line;
        if (!c.Accepted)
            continue;
        EXPECT_EQ(parsed.Year, QLatin1String(c.Year)) << c.Line;
        EXPECT_EQ(parsed.Month, c.Month) << c.Line;
        EXPECT_EQ(parsed.Day, c.Day) << c.Line;
        EXPECT_DOUBLE_EQ(parsed.Value, c.Value) << c.Line;
        EXPECT_EQ(parsed.NoDay, c.NoDay) << c.Line;
        EXPECT_EQ(parsed.WetDays, c.Wets) << c.Line;
    }
    // A month that is not a number is an error of the run, not a skipped line.
    TParsedLine parsed;
    // The month 0x raises an error where a blank month passes as 1, so the two must not be treated
    // alike.
    EXPECT_THROW(ParseLSTLine(QStringLiteral("dr DAYTOT 1987 0x 06 0 0   6.00  1  1  1  0#"), false, parsed),
                 EConvertError);
    // The regional decimal separator.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    // The value is what follows the comma after the date, found by its place, so a second comma
    // can be the decimal sign: "  1,25" is 1.25.
    EXPECT_TRUE(ParseSIMOrCSVLine(QStringLiteral("19870105,  1,25"), TFormat::CSV, parsed));
    EXPECT_DOUBLE_EQ(parsed.Value, 1.25);
    // The comma was set for the whole process, and other tests write their numbers with a point,
    // so the pinned settings are put back here.
    TestSupport::PinFormatSettings();
}

// The LST scan does two jobs: it returns the span and also writes the layout it found into the
// file. That is why the file is not const, the lambda takes it by reference, and Column9 is
// compared after the scan.
TEST(RainFileParse, YearScansFindTheSpanAndTheLayout)
{
    TestSupport::PinFormatSettings();
    struct TCase {
        const char *File;
        TFormat Format;
        // Marks a file whose scan must throw; its span and layout are then not looked at.
        bool Fails;
        int First, Last;
        bool Column9;
    } cases[] = {
        {"daily.lst", TFormat::LST, false, 1987, 1988, false},
        {"monthly.lst", TFormat::LST, false, 1987, 1988, false},
        {"column9.lst", TFormat::LST, false, 1987, 1988, true},
        {"backwards.lst", TFormat::LST, false, 1990, 1987, false},
        {"single.lst", TFormat::LST, true, 0, 0, false},
        {"daily.sim", TFormat::SIM, false, 1987, 1988, false},
        {"daily.csv", TFormat::CSV, false, 1987, 1988, false},
        {"bom.csv", TFormat::BOM, false, 1987, 1988, false},
    };
    for (const TCase &c : cases) {
        TRainFile file = Fixture(c.File, c.Format);
        auto scan = [&] {
            return c.Format == TFormat::LST ? GetMetYears(file)
                   : c.Format == TFormat::SIM ? GetSIMYears(file)
                                              : GetCSVYears(file);
        };
        if (c.Fails) {
            EXPECT_THROW(scan(), Exception) << c.File;
            continue;
        }
        const TYearSpan span = scan();
        EXPECT_EQ(span.First, c.First) << c.File;
        EXPECT_EQ(span.Last, c.Last) << c.File;
        EXPECT_EQ(file.Column9, c.Column9) << c.File;
        QStringList years;
        // Years() lists the newest year first. The scan does not sort its ends, so backwards.lst
        // gives 1990 to 1987, and both this loop and Years() come out empty for it.
        for (int y = c.Last; y >= c.First; --y)
            years << QString::number(y);
        EXPECT_EQ(span.Years(), years) << c.File;
    }
    EXPECT_TRUE(IsBOMHeader(Fixture("bom.csv", TFormat::BOM).Lines[0]));
    EXPECT_FALSE(IsBOMHeader(Fixture("badheader.csv", TFormat::BOM).Lines[0]));
}

// Sets up stations 7 and 8 and a growing season of February to March, so Gsr in the expected rows
// is FebTot + MarTot. The tests work on 7, while 8 is the station without rows and the target of
// the round trip. Days, Months and All turn the stored tables into text for comparison.
class RainFilesTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The inserts and formula values below need the database, so the base class's part comes
        // first.
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 7, 'North'), (1, 8, "
                                  "'South')"));
        Formulae::SetFormulaeValue(QStringLiteral("gsrStart"), 2, QStringLiteral("VekLocal"));
        Formulae::SetFormulaeValue(QStringLiteral("gsrStop"), 3, QStringLiteral("VekLocal"));
    }
    void TearDown() override
    {
        // The probe and the decimal separator outlast a single test, so both are reset here, even
        // after a test that ended early. A probe left in place could make a later import throw.
        Registry::Entry<Rainfall::TWriteProbe>() = nullptr;
        TestSupport::PinFormatSettings();
        TVekDataFixture::TearDown();
    }
    // Gives each row as text, such as 1987|1|12.5|0|1|2|13.5: year, month, days 5, 30 and 31, wet
    // days and total. Months with neither rain nor wet days are left out, so the empty rows of a
    // station year need not be listed.
    static QStringList Days(int Gauge, const QString &Fields = QStringLiteral("Day5, Day30, Day31, Wets, MonthTot"))
    {
        return QueryRows(QStringLiteral("SELECT [Year], [Month], %1 FROM DayTotal WHERE GaugeID = %2 AND (Wets > 0 OR "
                                        "MonthTot > 0) ORDER BY [Year], [Month]")
                             .arg(Fields)
                             .arg(Gauge));
    }
    // In a row such as 1987|13.5|2|2|1|0|0|0|15.5|2, January, February and March come as pairs of
    // total and wet days, followed by December's total, the year's rain and the growing season's.
    static QStringList Months(int Gauge)
    {
        return QueryRows(QStringLiteral("SELECT [Year], JanTot, JanWet, FebTot, FebWet, MarTot, MarWet, DecTot, Rain, Gsr "
                                        "FROM MonthTot WHERE GaugeID = %1 ORDER BY [Year]")
                             .arg(Gauge));
    }
    // Takes a picture of both tables with their full rows in a fixed order. Comparing two of them
    // shows whether an import changed anything, at other stations too.
    static QStringList All()
    {
        return QueryRows(QStringLiteral("SELECT * FROM DayTotal ORDER BY GaugeID, [Year], [Month]")) +
               QueryRows(QStringLiteral("SELECT * FROM MonthTot ORDER BY GaugeID, [Year]"));
    }
    static TImportChoice Choice(int Start, int End, bool Daily, bool Overwrite = true)
    {
        return {7, Start, End, Daily, Overwrite};
    }
};

// The choice and the file decide the destination together. Daily false leaves DayTotal empty but
// gives the same month totals, as the two daily.lst cases show; monthly.lst stores no days even
// with Daily true and brings its own wet day counts.
TEST_F(RainFilesTest, ImportsStoreDaysAndMonthsByDestination)
{
    struct TCase {
        const char *File;
        TFormat Format;
        bool Daily;
        // For daily.lst, January 1987 has 12.5 on the 5th and 1 on the 31st, so 13.5 on 2 wet
        // days. With February's 2 the year comes to 15.5, and that 2 is the growing season's whole
        // share.
        QStringList Days, Months;
    } cases[] = {
        {"daily.lst", TFormat::LST, true,
         {"1987|1|12.5|0|1|2|13.5", "1987|2|0|0|0|1|2", "1988|1|0|0|0|1|3.25"},
         {"1987|13.5|2|2|1|0|0|0|15.5|2", "1988|3.25|1|0|0|0|0|0|3.25|0"}},
        {"daily.lst", TFormat::LST, false, {}, {"1987|13.5|2|2|1|0|0|0|15.5|2", "1988|3.25|1|0|0|0|0|0|3.25|0"}},
        {"monthly.lst", TFormat::LST, true, {}, {"1987|45.3|3|0|0|10.5|12|0|55.8|10.5", "1988|7|1|0|0|0|0|0|7|0"}},
        {"column9.lst", TFormat::LST, true, {"1987|1|12.5|0|0|1|12.5", "1988|2|0|0|0|1|4"},
         {"1987|12.5|1|0|0|0|0|0|12.5|0", "1988|0|0|4|1|0|0|0|4|4"}},
        {"daily.sim", TFormat::SIM, false, {}, {"1987|13|2|0|0|0|0|0|13|0", "1988|3|1|0|0|0|0|0|3|0"}},
        {"daily.csv", TFormat::CSV, true, {"1987|1|12.5|0|0|2|13", "1988|1|0|0|0|1|3"},
         {"1987|13|2|0|0|20|0|0|33|20", "1988|3|1|0|0|0|0|0|3|0"}},
        // Every BOM line is the last of its month: each total and Rain and Gsr are stored, an empty value as 0.
        {"bom.csv", TFormat::BOM, false, {}, {"1987|45.3|0|0|0|2.5|0|0|47.8|2.5", "1988|0|0|0|0|0|0|8|8|0"}},
        // Whole years missing between two Januaries: each is its own month.
        {"gap.lst", TFormat::LST, false, {}, {"1987|5|1|0|0|0|0|0|5|0", "1990|7|1|0|0|0|0|0|7|0"}},
        {"gap.lst", TFormat::LST, true, {"1987|1|5|0|0|1|5", "1990|1|0|0|0|1|7"},
         {"1987|5|1|0|0|0|0|0|5|0", "1990|7|1|0|0|0|0|0|7|0"}},
    };
    for (const TCase &c : cases) {
        // The cases share a station and mostly the same years, so rows left from the case before
        // could pass for this one's, above all where no days are expected.
        Exec(QStringLiteral("DELETE FROM DayTotal"));
        Exec(QStringLiteral("DELETE FROM MonthTot"));
        TRainFile file = Fixture(c.File, c.Format);
        // The scan has to come before the import: it supplies the span and, for LST, sets the
        // layout by which column9.lst is read.
        const TYearSpan span = c.Format == TFormat::LST ? GetMetYears(file)
                               : c.Format == TFormat::SIM ? GetSIMYears(file)
                                                          : GetCSVYears(file);
        ImportRainfall(file, Choice(span.First, span.Last, c.Daily));
        EXPECT_EQ(Days(7), c.Days) << c.File << c.Daily;
        EXPECT_EQ(Months(7), c.Months) << c.File << c.Daily;
        // New rows are given their merge numbers.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DayTotal WHERE MergeJobNo IS NULL")) +
                      Scalar(QStringLiteral("SELECT COUNT(*) FROM MonthTot WHERE MergeJobNo IS NULL")),
                  QStringLiteral("00"))
            << c.File;
    }
}

// Twenty-four lines over two chosen years are twelve a year, one a month. They are taken as month
// totals although they are marked DAYTOT with day 01 and Daily is chosen. Each month gets 2 on 1
// wet day, the year 24 and the growing season 4.
TEST_F(RainFilesTest, TwelveLinesAYearAreReadAsMonthlyTotals)
{
    TRainFile file;
    for (int year = 1990; year <= 1991; ++year)
        for (int month = 1; month <= 12; ++month)
            file.Lines << QStringLiteral("dr DAYTOT %1 %2 01 0 0   %3  1  1  1  0#")
                              .arg(year)
                              .arg(month, 2, 10, QLatin1Char('0'))
                              .arg(QStringLiteral("2.00"));
    ImportRainfall(file, Choice(1990, 1991, true));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DayTotal")), QStringLiteral("0"));
    EXPECT_EQ(Months(7), QStringList({"1990|2|1|2|1|2|1|2|24|4", "1991|2|1|2|1|2|1|2|24|4"}));
    // Without the whole span the lines are days.
    ImportRainfall(file, Choice(1990, 1990, true));
    // With 1990 alone chosen, each of its twelve months has a day row holding the 2 on day 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DayTotal WHERE [Year] = '1990' AND Day1 = 2")),
              QStringLiteral("12"));
}

TEST_F(RainFilesTest, OverwriteReplacesStationYearsAndUpdateKeepsWhatTheFileLacks)
{
    TRainFile file = Fixture("daily.lst", TFormat::LST);
    const TYearSpan span = GetMetYears(file);
    // Puts 1 and 4 on 5 and 6 January 1987, then a March total of 9 that no day accounts for, so a
    // kept day and a kept month can both be recognised. An ASSERT that fails in here leaves only
    // the lambda, not the test.
    auto stored = [this] {
        Exec(QStringLiteral("DELETE FROM DayTotal"));
        Exec(QStringLiteral("DELETE FROM MonthTot"));
        ASSERT_TRUE(Rainfall::CreateStationYear(7, QStringLiteral("1987"), true));
        ASSERT_TRUE(Rainfall::SaveDailyRow(7, QStringLiteral("1987"), 1, {0, 0, 0, 0, 1, 4}, false));
        Exec(QStringLiteral("UPDATE MonthTot SET MarTot = 9 WHERE [Year] = '1987'"));
    };
    stored();
    // Overwriting drops what the file lacks: the 4 on 6 January and March's 9 are both gone
    // afterwards.
    ImportRainfall(file, Choice(span.First, span.Last, true, true));
    EXPECT_EQ(Days(7, QStringLiteral("Day5, Day6, Day31, Wets, MonthTot")),
              QStringList({"1987|1|12.5|0|1|2|13.5", "1987|2|0|0|0|1|2", "1988|1|0|0|0|1|3.25"}));
    EXPECT_EQ(Months(7)[0], QStringLiteral("1987|13.5|2|2|1|0|0|0|15.5|2"));

    stored();
    // Updating replaces the 1 on day 5 with 12.5, adds day 31 and keeps day 6, so January is
    // worked out again as 12.5 + 4 + 1 = 17.5 on 3 wet days.
    ImportRainfall(file, Choice(span.First, span.Last, true, false));
    const QStringList once = All();
    EXPECT_EQ(Days(7, QStringLiteral("Day5, Day6, Day31, Wets, MonthTot")),
              QStringList({"1987|1|12.5|4|1|3|17.5", "1987|2|0|0|0|1|2", "1988|1|0|0|0|1|3.25"}));
    // March's 9 stands although its days are empty, so a month the file does not touch is not
    // recomputed from DayTotal. The yearly sums do include it: 17.5 + 2 + 9 = 28.5, and 2 + 9 = 11
    // for the growing season.
    EXPECT_EQ(Months(7)[0], QStringLiteral("1987|17.5|3|2|1|9|0|0|28.5|11"));
    // A second run of the same file must change nothing; totals that were added to, instead of
    // worked out afresh, would grow here.
    ImportRainfall(file, Choice(span.First, span.Last, true, false));
    EXPECT_EQ(All(), once);

    // A stored 0 recomputes its row too.
    TRainFile zero;
    zero.Lines = {QStringLiteral("title"), QStringLiteral("dr DAYTOT 1987 01 06 0 0   0.00  1  1  1  0#")};
    // A 0 in the file is a reading and replaces the stored 4, unlike a day the file does not
    // mention. January falls to 13.5 on 2 wet days and the year to 24.5, still with March's 9.
    ImportRainfall(zero, Choice(1987, 1987, true, false));
    EXPECT_EQ(Days(7, QStringLiteral("Day5, Day6, Day31, Wets, MonthTot"))[0], QStringLiteral("1987|1|12.5|0|1|2|13.5"));
    EXPECT_EQ(Months(7)[0], QStringLiteral("1987|13.5|2|2|1|9|0|0|24.5|11"));

    // A start year after the end year stores nothing.
    const QStringList before = All();
    ImportRainfall(file, Choice(1988, 1987, true, false));
    EXPECT_EQ(All(), before);
}

// Each import here is asked to overwrite 1987, so the January stored first would be lost if old
// rows were removed and not brought back when the failure comes.
TEST_F(RainFilesTest, AFailureHalfWayStoresNothing)
{
    ASSERT_TRUE(Rainfall::CreateStationYear(7, QStringLiteral("1987"), true));
    ASSERT_TRUE(Rainfall::SaveDailyRow(7, QStringLiteral("1987"), 1, {1, 2}, false));
    const QStringList before = All();
    TRainFile bad = Fixture("badmonth.lst", TFormat::LST);
    EXPECT_THROW(ImportRainfall(bad, Choice(1987, 1987, true)), Exception);
    EXPECT_EQ(All(), before);
    TRainFile day32;
    day32.Lines = {QStringLiteral("title"), QStringLiteral("dr DAYTOT 1987 01 32 0 0   1.00  1  1  1  0#")};
    EXPECT_THROW(ImportRainfall(day32, Choice(1987, 1987, true)), Exception);
    EXPECT_EQ(All(), before);
    // The import reports to the probe by name where it has got to. This one lets other places pass
    // and throws at MonthTot for 1988, so the failure comes from the storing and not from a line
    // that cannot be read.
    Registry::Entry<Rainfall::TWriteProbe>() = [](const QString &At) {
        if (At == QLatin1String("Import MonthTot 1988"))
            throw Exception(QStringLiteral("injected at ") + At);
    };
    TRainFile file = Fixture("daily.lst", TFormat::LST);
    EXPECT_THROW(ImportRainfall(file, Choice(1987, 1988, true)), Exception);
    EXPECT_EQ(All(), before);
}

// ProblemLines only reports, and ImportRainfall refuses the same lines by itself, so a caller that
// does not ask for the problems first still stores nothing.
TEST_F(RainFilesTest, LinesThatCannotBeStoredAreNamedAndNothingIsWritten)
{
    // The rows of 2026 give an overwriting import something to lose; with empty tables the
    // comparison with before would not show whether old rows survive.
    ASSERT_TRUE(Rainfall::CreateStationYear(7, QStringLiteral("2026"), true));
    const QStringList before = All();
    const struct {
        const char *Line;
        const char *Says;
    } cases[] = {
        {"20260231,9.9", "Line 2 (20260231,9.9): 31/02/2026 is no day"},
        {"20260229,1", "Line 2 (20260229,1): 29/02/2026 is no day"},
        // A day the month lacks may be written as 0 (the program's own files hold every field), not with rain.
        {"20260230,0", nullptr},
        {"20260301,abc", "Line 2 (20260301,abc): the reading is no number"},
        {"20260301,-5", "Line 2 (20260301,-5): the reading is below 0"},
        {"20261301,1.0", "Line 2 (20261301,1.0): 13 is no month"},
        {"2026/0/01,1.0", "Line 2 (2026/0/01,1.0): its month is no number"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        TRainFile file;
        file.Format = TFormat::CSV;
        file.Lines = {QStringLiteral("20260101,2.5"), QString::fromLatin1(c.Line), QStringLiteral("20260102,1")};
        if (!c.Says) {
            EXPECT_EQ(ProblemLines(file, Choice(2026, 2026, true)), QStringList());
            continue;
        }
        EXPECT_EQ(ProblemLines(file, Choice(2026, 2026, true)), QStringList{QString::fromLatin1(c.Says)});
        EXPECT_THROW(ImportRainfall(file, Choice(2026, 2026, true)), Exception);
        EXPECT_EQ(All(), before);
    }
    // Outside the chosen years a line is passed over, as before; 29 February of a leap year is a day.
    TRainFile file;
    file.Format = TFormat::CSV;
    file.Lines = {QStringLiteral("20250231,9.9"), QStringLiteral("20240229,3"), QStringLiteral("20260301,2")};
    // The same file gives different answers by the years chosen: 2024 to 2026 takes in the line of
    // 2025 and reports it, while 2026 alone leaves it outside.
    EXPECT_EQ(ProblemLines(file, Choice(2024, 2026, true)), QStringList{QStringLiteral("Line 1 (20250231,9.9): 31/02/2025 is no day")});
    EXPECT_EQ(ProblemLines(file, Choice(2026, 2026, true)), QStringList());
    EXPECT_EQ(ProblemLines(file, Choice(2024, 2024, true)), QStringList());
}

TEST_F(RainFilesTest, AMonthBeforeALineCutShortKeepsItsTotals)
{
    // The last line lost its day and value: it is passed over, and April's total is still its readings'.
    TRainFile file;
    file.Format = TFormat::CSV;
    // The last line has seven characters, short of a full date, so the parser yields nothing for
    // it. April must still be closed and stored without a good line at the end of the file: 3 + 5
    // = 8 on 2 wet days.
    file.Lines = {QStringLiteral("20260402,3"), QStringLiteral("20260405,5.0"), QStringLiteral("2026041")};
    ImportRainfall(file, Choice(2026, 2026, true));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MonthTot, Wets FROM DayTotal WHERE GaugeID = 7 AND [Month] = 4")),
              QStringList{QStringLiteral("8|2")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AprTot, AprWet, Rain FROM MonthTot WHERE GaugeID = 7")),
              QStringList{QStringLiteral("8|2|8")});
}

// 1987 is stored by day and 1990 by month, and the export writes each year in its own form: 12 *
// 31 = 372 day lines, then 12 month lines.
TEST_F(RainFilesTest, ExportWritesDailyAndMonthlyLines)
{
    ASSERT_TRUE(Rainfall::CreateStationYear(7, QStringLiteral("1987"), true));
    ASSERT_TRUE(Rainfall::SaveDailyRow(7, QStringLiteral("1987"), 1, {0, 0, 0, 0, 12.5}, false));
    ASSERT_TRUE(Rainfall::CreateStationYear(7, QStringLiteral("1990"), false));
    ASSERT_TRUE(Rainfall::SaveMonthlyRow(7, QStringLiteral("1990"), {45.3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1234.56},
                                         {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11}));
    const QStringList lst = RainExport::RainfallFileLines(7, true);
    ASSERT_EQ(lst.size(), 372 + 12);
    EXPECT_EQ(lst[0], QStringLiteral("dr DAYTOT 1987 01 01 0 0   0.00  1  1  1  0#"));
    EXPECT_EQ(lst[4], QStringLiteral("dr DAYTOT 1987 01 05 0 0  12.50  1  1  1  0#"));
    // Each month gets 31 lines whatever its length, so index 61 is 31 February, written as 0.00.
    // The import accepts such a date only because its reading is 0.
    EXPECT_EQ(lst[31 + 30], QStringLiteral("dr DAYTOT 1987 02 31 0 0   0.00  1  1  1  0#"));
    EXPECT_EQ(lst[372], QStringLiteral("dr MONTOT 1990 01 00 0 0   45.3  3  1  1  0#"));
    // LST month lines have one decimal, so 1234.56 is written as 1234.6, followed by the 11 wet
    // days. Day lines have two decimals and a 1 in that place.
    EXPECT_EQ(lst[383], QStringLiteral("dr MONTOT 1990 12 00 0 0 1234.6 11  1  1  0#"));
    const QStringList csv = RainExport::RainfallFileLines(7, false);
    ASSERT_EQ(csv.size(), 372 + 12);
    EXPECT_EQ(csv[4], QStringLiteral("19870105, 12.50"));
    // In CSV the day 00 alone marks a month total. It keeps two decimals, and there is no field
    // for wet days.
    EXPECT_EQ(csv[372], QStringLiteral("19900100, 45.30"));
    EXPECT_TRUE(RainExport::RainfallFileLines(8, true).isEmpty());

    for (const char *name : {"a.lst", "A.LST", "b.Lst"})
        EXPECT_TRUE(RainExport::IsLSTFileName(QLatin1String(name))) << name;
    for (const char *name : {"a.csv", "a.lst.txt", "lst"})
        EXPECT_FALSE(RainExport::IsLSTFileName(QLatin1String(name))) << name;

    // The file: CR LF lines; a failure while reading the rows leaves an earlier file as it was.
    const QString target = QDir(Dir()).filePath(QStringLiteral("North.LST"));
    // The ending of the target's name chooses the format, so .LST gives the same lines as the
    // first list above.
    RainExport::ExportRainfallFile(7, target);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    written.close();
    EXPECT_TRUE(bytes.startsWith("dr DAYTOT 1987 01 01 0 0   0.00  1  1  1  0#\r\n"));
    // The count is 372 + 12, so the last line ends with CR LF too.
    EXPECT_EQ(bytes.count("\r\n"), 384);
    // Without DayTotal the rows cannot be read. The target must not be emptied before that reading
    // has succeeded, or the earlier export would be lost with the failure.
    Exec(QStringLiteral("DROP TABLE DayTotal"));
    EXPECT_THROW(RainExport::ExportRainfallFile(7, target), Exception);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
}

// Exports station 7, imports the file into station 8 and compares the two, for both formats under
// both separators. The comma is the harder case in CSV, where it also ends the date field.
TEST_F(RainFilesTest, ExportedFilesImportBackIntoAnotherStation)
{
    for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        for (bool lst : {true, false}) {
            Exec(QStringLiteral("DELETE FROM DayTotal"));
            Exec(QStringLiteral("DELETE FROM MonthTot"));
            // One setting serves both the writing and the reading of the file. It stays changed
            // after the loops, and TearDown pins it again.
            SysUtils::FormatSettings().DecimalSeparator = separator;
            ASSERT_TRUE(Rainfall::CreateStationYear(7, QStringLiteral("1987"), true));
            // The values fit the decimals of the files: two for days, such as 0.25, and one for
            // month totals, such as 45.3. Finer values would be rounded in the file and the
            // stations would no longer match.
            ASSERT_TRUE(Rainfall::SaveDailyRow(7, QStringLiteral("1987"), 1, {0.25, 0, 0, 0, 12.5}, false));
            ASSERT_TRUE(Rainfall::SaveDailyRow(7, QStringLiteral("1987"), 12, {0, 3.75}, false));
            ASSERT_TRUE(Rainfall::CreateStationYear(7, QStringLiteral("1989"), false));
            ASSERT_TRUE(Rainfall::SaveMonthlyRow(7, QStringLiteral("1989"), {45.3, 0, 2.5, 0, 0, 0, 0, 0, 0, 0, 0, 8},
                                                 {3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
            const QString target = QDir(Dir()).filePath(lst ? QStringLiteral("x.lst") : QStringLiteral("x.csv"));
            RainExport::ExportRainfallFile(7, target);
            TRainFile file;
            file.Lines = TextFiles::ReadAllLines(target);
            file.Format = lst ? TFormat::LST : TFormat::CSV;
            const TYearSpan span = lst ? GetMetYears(file) : GetCSVYears(file);
            // The choice alone decides the station, so what was exported from 7 lands in 8.
            ImportRainfall(file, {8, span.First, span.Last, true, true});
            const QString where = QStringLiteral(" ORDER BY [Year], [Month]");
            QString dayFields = QStringLiteral("[Year], [Month], Wets, MonthTot");
            // The 31 day columns are all compared, those past a month's end included, but the
            // station number is left out because it has to differ.
            for (int d = 1; d <= 31; ++d)
                dayFields += QStringLiteral(", Day%1").arg(d);
            auto days = [&](int Gauge) {
                return QueryRows(QStringLiteral("SELECT %1 FROM DayTotal WHERE GaugeID = %2").arg(dayFields).arg(Gauge) +
                                 where);
            };
            EXPECT_EQ(days(8), days(7)) << lst << separator.toLatin1();
            // The CSV form carries no monthly wet days.
            if (!lst)
                Exec(QStringLiteral("UPDATE MonthTot SET JanWet = 0, MarWet = 0, DecWet = 0 WHERE GaugeID = 7 AND "
                                    "[Year] = '1989'"));
            // Months does not list the station either, so the rows can be compared directly. In
            // LST the wet days of 1989 must come back from the month lines, 3 for January and 1
            // for March.
            EXPECT_EQ(Months(8), Months(7)) << lst << separator.toLatin1();
        }
    }
}

} // namespace
