/*
 * Tests how numbers become text and text becomes numbers: argument formats, number pictures, plain
 * and styled float output, and parsing. Most tests walk a table of literal inputs and results
 * under the default Australian settings, and a second set of settings with swapped separators
 * shows which characters come from there. The last test joins both directions by reading back what
 * was written.
 */
#include "platform/rtl/SysUtils.h"
#include "tests/platform/rtl/RtlTestPrint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SysUtils;

namespace {

// Only the number and currency fields differ from the Australian settings. Currency format 3 puts
// the currency after the amount with a blank between, and negative format 8 adds a minus in front,
// so -2 prints as "-2,00 EUR".
TFormatSettings Continental()
{
    TFormatSettings fs = TFormatSettings::Australian();
    fs.DecimalSeparator = QLatin1Char(',');
    fs.ThousandSeparator = QLatin1Char('.');
    fs.CurrencyString = QStringLiteral("EUR");
    fs.CurrencyFormat = 3;
    fs.NegCurrFormat = 8;
    return fs;
}

} // namespace

TEST(Format, FollowsTheRuntimeRules)
{
    // The calls run while the table is built, so an exception in one row ends the test before the
    // first comparison. A width counts the sign and a precision does not: "%03d" turns -7 into
    // "-07", but "%.3d" turns -5 into "-005". An index also moves the place for what follows, so
    // after "%0:s" a plain "%s" takes argument 1.
    struct Case {
        QString result;
        QString expected;
    } cases[] = {
        {Format("%d", 42), "42"},
        {Format("%5d|%-5d|", 42, 42), "   42|42   |"},
        {Format("%.3d", -5), "-005"},
        {Format("%03d", 7), "007"},
        {Format("%03d", -7), "-07"},
        {Format("%-03d|", 7), "7  |"},
        {Format("%d", qint64(9000000000LL)), "9000000000"},
        {Format("%u", -1), "4294967295"},
        {Format("%x|%X|%.4x", 255, 255, 255), "FF|FF|00FF"},
        {Format("%x", -1), "FFFFFFFF"},
        {Format("%s|%10s|%-4s|%.2s", QString("a"), "ab", "ab", "abcdef"), "a|        ab|ab  |ab"},
        {Format("%s", QChar(u'é')), "é"},
        {Format("%f", 3.14159), "3.14"},
        {Format("%8.2f|", 3.14159), "    3.14|"},
        {Format("%08.2f", -3.14159), "-0003.14"},
        {Format("%.*f", 1, 2.25), "2.3"},
        {Format("%*.*f", 6, 1, 2.25), "   2.3"},
        {Format("%.0f|%.0f", 2.5, -2.5), "3|-3"},
        {Format("%.2f", 1.005), "1.01"},
        {Format("%.2f", -0.001), "0.00"},
        {Format("%f", 7), "7.00"},
        {Format("%e", 1234.5), "1.23450000000000E+003"},
        {Format("%.3e", -0.00012345), "-1.23E-004"},
        {Format("%g|%g|%g", 0.5, 1234567.0, 100.0), "0.5|1234567|100"},
        {Format("%.3g", 1234567.0), "1.23E006"},
        {Format("%n", 1234567.891), "1,234,567.89"},
        {Format("%.0n", -1234567.5), "-1,234,568"},
        {Format("%m|%m", 1234.5, -5.0), "$1,234.50|-$5.00"},
        {Format("%.0m", 99.5), "$100"},
        {Format("100%% of %d", 42), "100% of 42"},
        {Format("%1:s %0:s %s", "a", "b"), "b a b"},
        {Format("%0:s-%0:s", "x"), "x-x"},
        {Format("%*d|%-*d|", 4, 7, 3, 7), "   7|7  |"},
        {Format("%p", nullptr), "0000000000000000"},
        {Format("%d of %s", {5, QString("x")}), "5 of x"},
        {Format("no arguments"), "no arguments"},
        {Format("%s", QString("a") + QString("b")), "ab"},
    };
    // Halves round away from zero, as 2.5 and -2.5 show. The double 1.005 lies slightly below its
    // decimal value but must still give 1.01, so rounding the exact binary value would fail. A
    // negative number that rounds to zero loses its minus.
    for (const Case &c : cases)
        EXPECT_EQ(c.result, c.expected);
}

TEST(Format, UsesTheGivenSettings)
{
    const TFormatSettings fs = Continental();
    EXPECT_EQ(Format(fs, "%.2f|%n|%m|%m", 1.5, 1234.5, 1234.5, -2.0), "1,50|1.234,50|1.234,50 EUR|-2,00 EUR");
    // This is a reference to the shared settings, so the change reaches calls that pass no
    // settings. The copy is put back at the end because other tests rely on the defaults; a failed
    // EXPECT_EQ does not stop the test before that.
    TFormatSettings &global = FormatSettings();
    const TFormatSettings saved = global;
    global.DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(Format("%.1f", 0.25), "0,3");
    global = saved;
}

TEST(Format, RejectsBadFormatsAndArguments)
{
    const auto message = [](auto &&call) {
        try {
            call();
        } catch (const EConvertError &e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    };
    // Argument types are not converted freely: a double or a bool is refused for "%d" and a number
    // for "%s", although "%f" takes an integer. Running out of arguments has its own message, also
    // when an index such as "%2:d" points past the list.
    EXPECT_EQ(message([] { Format("%d", 1.5); }), "Format '%d' invalid or incompatible with argument");
    EXPECT_EQ(message([] { Format("%s", 5); }), "Format '%s' invalid or incompatible with argument");
    EXPECT_EQ(message([] { Format("%d", true); }), "Format '%d' invalid or incompatible with argument");
    EXPECT_EQ(message([] { Format("%f", "x"); }), "Format '%f' invalid or incompatible with argument");
    EXPECT_EQ(message([] { Format("%y", 1); }), "Format '%y' invalid or incompatible with argument");
    EXPECT_EQ(message([] { Format("abc %", 1); }), "Format 'abc %' invalid or incompatible with argument");
    EXPECT_EQ(message([] { Format("%d %d", 1); }), "No argument for format '%d %d'");
    EXPECT_EQ(message([] { Format("%2:d", 1); }), "No argument for format '%2:d'");
}

TEST(FormatFloat, Pictures)
{
    // Sections split by semicolons serve positive, negative and zero values, and the choice
    // follows the rounded value: 0.001 under "0.00" counts as zero. An empty negative section
    // falls back to the first with a minus, so "0.00;;'nil'" prints -1 as "-1.00", whereas a
    // section of one blank prints that blank. A "0" forces a digit where "#" does not.
    struct Case {
        const char *format;
        double value;
        QString expected;
    } cases[] = {
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", 0, "0.00"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 0.005, "0.01"},
        {"#,##0.00", 1.005, "1.01"},
        {"#,##0", 999.5, "1,000"},
        {"#,##0", 123, "123"},
        {"########0.###", 1234.5, "1234.5"},
        {"########0.###", 0, "0"},
        {"########0.###", 1.23456, "1.235"},
        {"########0.###", 123456789012.0, "123456789012"},
        {"0.0", 0.05, "0.1"},
        {"0.0", -0.04, "0.0"},
        {"0.0", -0.05, "-0.1"},
        {"#", 0, ""},
        {"#", 12.5, "13"},
        {"#.##", 5, "5"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"000", 7, "007"},
        {".00", 5.25, "5.25"},
        {"0.00;(0.00);'zero'", -3.5, "(3.50)"},
        {"0.00;(0.00);'zero'", 0, "zero"},
        {"0.00;(0.00);'zero'", 0.001, "zero"},
        {"0.00;(0.00);'zero'", 2, "2.00"},
        {"0.00;;'nil'", -1, "-1.00"},
        {"0.00;(0.00)", -0.004, "0.00"},
        // One-blank sections, as report masks use them: zero (and here negatives) print a single blank.
        {"####0.000; ; ", 0, " "},
        {"####0.000; ; ", 0.0004, " "},
        {"####0.000; ; ", -1.5, " "},
        {"####0.000; ; ", 2.25, "2.250"},
        {"#,##0.0;; ", 0, " "},
        {"#,##0.0;; ", -1234.5, "-1,234.5"},
        {"0.00E+00", 1234, "1.23E+03"},
        {"0.00E+00", 0.000123, "1.23E-04"},
        {"0.00E+00", 0, "0.00E+00"},
        {"0.0E-0", 1234, "1.2E3"},
        {"00.0E+0", 1234, "12.3E+2"},
        {"$#,##0.00", -5, "-$5.00"},
        {"0.0 \"kg\"", 3.14, "3.1 kg"},
        {"0.0 kg", 3.14, "3.1 kg"},
        {"", 1.5, "1.5"},
    };
    // In exponent pictures the digits before the point set the scale: "00.0E+0" keeps two of them,
    // so 1234 is 12.34 times 10 to the 2 and prints "12.3E+2". "E-" leaves out the plus sign that
    // "E+" prints.
    for (const Case &c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(FormatFloat, SeparatorsComeFromTheSettings)
{
    // In a picture the comma and the point are fixed marks for grouping and decimals; the settings
    // decide which characters are printed for them.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, Continental()), "1.234,50");
    // Currency keeps four decimals.
    EXPECT_EQ(FormatCurr("0.0000", 1.234567), "1.2346");
    EXPECT_EQ(CurrToStr(-1.234567), "-1.2346");
}

TEST(FloatToStr, FifteenSignificantDigits)
{
    // Fifteen digits hide binary noise: 0.1 + 0.2 is 0.30000000000000004 and prints as "0.3".
    // Plain notation reaches up to fifteen digits before the point, so 1e14 is written out and
    // 1e15 becomes "1E15". On the small side 0.00001 is still plain and 1.5e-6 is not.
    struct Case {
        double value;
        QString expected;
    } cases[] = {
        {0, "0"},
        {1.5, "1.5"},
        {-1.5, "-1.5"},
        {100, "100"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1234.5678, "1234.5678"},
        {123456789012345.0, "123456789012345"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {-1e15, "-1E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {0.00001, "0.00001"},
        {1.5e-6, "1.5E-6"},
        {0.9999999999999999, "1"},
        {INFINITY, "INF"},
        {-INFINITY, "-INF"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.expected) << c.value;
    EXPECT_EQ(FloatToStr(2.5, Continental()), "2,5");
}

TEST(FloatToStrF, Formats)
{
    EXPECT_EQ(FloatToStrF(1234.567, ffFixed, 15, 2), "1234.57");
    EXPECT_EQ(FloatToStrF(1234.567, ffNumber, 15, 1), "1,234.6");
    // The last argument is the number of decimals in the fixed, number and currency styles, but
    // here it is the least number of exponent digits, and the 4 sets the significant ones.
    EXPECT_EQ(FloatToStrF(1234.567, ffExponent, 4, 2), "1.235E+03");
    EXPECT_EQ(FloatToStrF(1234.567, ffGeneral, 4, 0), "1235");
    // Three significant digits cannot hold the four before the point, so the general style changes
    // to an exponent; with four it prints 1235.
    EXPECT_EQ(FloatToStrF(1234.567, ffGeneral, 3, 0), "1.23E3");
    EXPECT_EQ(FloatToStrF(-1234.567, ffCurrency, 15, 2), "-$1,234.57");
    // The value is first rounded to three significant digits, 1.23, and then filled with zeros to
    // four decimals.
    EXPECT_EQ(FloatToStrF(1.23456, ffFixed, 3, 4), "1.2300");
}

TEST(StrToFloat, AcceptsAndRejects)
{
    // Blanks may stand around the number but not inside it, and a digit is needed on at least one
    // side of the point. "INF" is refused although FloatToStr writes it, and "1e999" is refused
    // because it exceeds the range of a double.
    struct Case {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},  {" 1.5 ", true, 1.5}, {"-.5", true, -0.5},     {"+2", true, 2},
        {"1.", true, 1},     {"1e3", true, 1000},  {"2.5E-2", true, 0.025}, {"abc", false, 0},
        {"", false, 0},      {"1,5", false, 0},    {"1e", false, 0},        {"1.5x", false, 0},
        {"1 000", false, 0}, {".", false, 0},      {"INF", false, 0},       {"1e999", false, 0},
    };
    for (const Case &c : cases) {
        // The marker -99 must survive a refused text, so a partly read number such as the 1.5 in
        // "1.5x" may not leak out.
        double v = -99;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        else
            EXPECT_EQ(v, -99) << c.text;
    }
    EXPECT_DOUBLE_EQ(StrToFloat("1,5", Continental()), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", 7), 7);
    try {
        StrToFloat("abc");
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
    }
}

TEST(StrToFloat, RoundTripsFloatToStr)
{
    // Fifteen digits do not bring back each double bit for bit: 2/7 is written as
    // 0.285714285714286. Rounding there costs at most 5e-15 of the value, which stays within the
    // relative tolerance of 1e-14.
    for (double v : {0.1, 123.456, -98765.4321, 1e-7, 3.5e20, 2.0 / 7})
        EXPECT_NEAR(StrToFloat(FloatToStr(v)), v, std::fabs(v) * 1e-14) << v;
}
