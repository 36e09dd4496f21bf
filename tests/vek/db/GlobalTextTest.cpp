// SQL conditions, the table lists, number and text helpers, separators, ordinal dates and imported date texts.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalText.h"

#include <QFontMetricsF>
#include <QImage>

namespace {

using GlobalText = TVekDataFixture;

QStringList Parse(const QString &line, bool spaces, bool trim)
{
    TStringList fields;
    const int n = Global::ParseStringEx(line, &fields, spaces, trim);
    EXPECT_EQ(n, fields.Count());
    return fields.ToStringList();
}

} // namespace

TEST_F(GlobalText, ConditionsQualifyEveryFieldByTheAlias)
{
    struct Case {
        QString got, expected;
    };
    const Case cases[] = {
        {Global::GetPdkYearWhereClause(12, QStringLiteral("2007"), true, QStringLiteral("P")),
         QStringLiteral(" WHERE ([P].PdkID = 12) AND ([P].[Year] = '2007') ")},
        {Global::GetPdkWhereClause(7, false), QStringLiteral(" (PdkID = 7) ")},
        {Global::GetYearWhereClause(QStringLiteral("2007"), true), QStringLiteral(" WHERE ([Year] = '2007') ")},
        {Global::GetPdkYearCropWhereClause(3, QStringLiteral("2008"), QStringLiteral("WHT"), false,
                                           QStringLiteral("pc")),
         QStringLiteral(" ([pc].PdkID = 3) AND ([pc].[Year] = '2008') AND ([pc].CropCode = 'WHT') ")},
        // A code holding a quote is quoted safely.
        {Global::GetPdkYearCropWhereClause(3, QStringLiteral("2008"), QStringLiteral("O'T"), false),
         QStringLiteral(" (PdkID = 3) AND ([Year] = '2008') AND (CropCode = \"O'T\") ")},
        {Global::GetPdkYearCropInClause(QStringLiteral("1,2"), QStringLiteral("'2007'"), QStringLiteral("'A','B'"),
                                        true, QStringLiteral("X")),
         QStringLiteral(" WHERE ([X].PdkID IN (1,2)) AND ([X].[Year] IN ('2007')) AND ([X].CropCode IN ('A','B')) ")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST_F(GlobalText, TableListsComeFromTheMetadataTable)
{
    for (const char *name : {"Paddocks", "Crops", "Stock", "Users"})
        Exec(QStringLiteral("INSERT INTO TableList (TableName, IsDMRemoteUpdateExcluded) VALUES ('%1', %2)")
                 .arg(QString::fromLatin1(name), QString::fromLatin1(name[0] == 'U' ? "0" : "-1")),
             QStringLiteral("VEKQueriesLocal"));
    const QVariant array = Global::GetTableListArray(QStringLiteral("IsDMRemoteUpdateExcluded <> 0"));
    ASSERT_EQ(array.toList().size(), 3);
    EXPECT_EQ(array.toStringList(),
              (QStringList{QStringLiteral("Paddocks"), QStringLiteral("Crops"), QStringLiteral("Stock")}));
    EXPECT_TRUE(Global::GetTableListArray(QStringLiteral("TableName = 'None'")).isNull());
    EXPECT_EQ(Global::GetTableList(QStringLiteral("TableName = 'None'")), nullptr);
    const auto all = Global::GetTableList(QString());
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->Count(), 4);
    // Database errors reach the caller.
    EXPECT_THROW(Global::GetTableListArray(QStringLiteral("NoSuchColumn = 1")), Exception);
    EXPECT_TRUE(Shell.TrapTexts().isEmpty());
}

TEST_F(GlobalText, NumbersFallBackInsteadOfRaising)
{
    EXPECT_EQ(Global::SafeDivide(5, 0), 0);
    EXPECT_EQ(Global::SafeDivide(0, 5), 0);
    EXPECT_EQ(Global::SafeDivide(-6, 4), -1.5);
    EXPECT_EQ(Global::SafeStrToFloat(QStringLiteral("   "), 7), 7);
    EXPECT_EQ(Global::SafeStrToFloat(QStringLiteral("abc"), 7), 7);
    EXPECT_EQ(Global::SafeStrToFloat(QStringLiteral(" 2.5 "), 7), 2.5);
    // The locale's format: with a decimal comma "2.5" is no number.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    SysUtils::FormatSettings().ThousandSeparator = QLatin1Char('.');
    EXPECT_EQ(Global::SafeStrToFloat(QStringLiteral("2,5"), 7), 2.5);
    EXPECT_EQ(Global::SafeStrToFloat(QStringLiteral("2.5"), 7), 7);
}

TEST_F(GlobalText, RoundingIsHalfAwayFromZeroOnTheRoundedProduct)
{
    struct Case {
        int n;
        double x, expected;
    };
    // 1.005 * 100 is 100.49999999999999 as a double: the below-half case.
    const Case cases[] = {{2, 2.375, 2.38}, {2, -2.375, -2.38}, {0, 2.5, 3},       {0, -2.5, -3},
                          {2, 1.005, 1.0},  {-1, 7.5, 8},       {3, 0.0005, 0.001}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Global::RoundToDecimals(c.n, c.x), c.expected) << c.n << " " << c.x;
}

TEST_F(GlobalText, ParseStringExSplitsQuotedDelimitedLines)
{
    struct Case {
        QString line;
        bool spaces, trim;
        QStringList fields;
    };
    const Case cases[] = {
        {QStringLiteral("a,\"b,c\",,d"),
         false,
         false,
         {QStringLiteral("a"), QStringLiteral("b,c"), QString(), QStringLiteral("d")}},
        {QStringLiteral("a   b c"), true, true, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("a, b"), false, true, {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a, b"), false, false, {QStringLiteral("a"), QStringLiteral(" b")}},
        // Tabs always delimit; a trailing delimiter gives an empty last field.
        {QStringLiteral("x\ty,"), false, false, {QStringLiteral("x"), QStringLiteral("y"), QString()}},
        // "" is an empty field; quotes inside a field stay.
        {QStringLiteral("\"\",a\"b\"c"), false, false, {QString(), QStringLiteral("a\"b\"c")}},
        // Blanks at the end with spaces as delimiters stay in the last field (trimmed away here).
        {QStringLiteral("p q   "), true, false, {QStringLiteral("p"), QStringLiteral("q   ")}},
        {QStringLiteral("   "), false, true, {}},
        // Trimmed, as the file imports read: a doubled quote in a quoted field is one.
        {QStringLiteral("\"O'Neil \"\"Jo\"\"\", x ,\"a,b\"\t%2"),
         false,
         true,
         {QStringLiteral("O'Neil \"Jo\""), QStringLiteral("x"), QStringLiteral("a,b"), QStringLiteral("%2")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Parse(c.line, c.spaces, c.trim), c.fields) << c.line.toStdString();

    Global::SetParseDelimiter(QLatin1Char(';'));
    EXPECT_EQ(Parse(QStringLiteral("1,5;2"), false, false), (QStringList{QStringLiteral("1,5"), QStringLiteral("2")}));
    Global::ResetParseDelimiter();
    EXPECT_EQ(Global::ParseDelimiter(), QLatin1Char(','));
    EXPECT_EQ(TestSupport::MessageOf([] { Global::ParseStringEx(QStringLiteral("a"), nullptr, false, false); }),
              QStringLiteral("Global.ParseStringEx() - StringList not assigned!?"));
}

TEST_F(GlobalText, TextHelpers)
{
    EXPECT_EQ(Global::ProperCase(QStringLiteral("o'BRIEN farm 2b")), QStringLiteral("O'Brien Farm 2b"));
    EXPECT_EQ(Global::CollapseWhiteSpace(QStringLiteral("  one\ttwo\r\n  three ")), QStringLiteral("one two three"));
    EXPECT_EQ(Global::SplitAtDelimiter(QStringLiteral("key=value"), QStringLiteral("="), true), QStringLiteral("key"));
    EXPECT_EQ(Global::SplitAtDelimiter(QStringLiteral("key"), QStringLiteral("="), true), QString());
    QString month = QStringLiteral("unchanged");
    Global::GetMonthAbbreviation(13, month);
    EXPECT_EQ(month, QStringLiteral("unchanged"));
    Global::GetMonthAbbreviation(3, month);
    EXPECT_EQ(month, QStringLiteral("MAR"));
    Global::GetMonthAbbreviation(12, month);
    EXPECT_EQ(month, QStringLiteral("DEC"));
}

TEST_F(GlobalText, DecimalSeparatorsSaveOnceAndRestore)
{
    auto &fs = SysUtils::FormatSettings();
    EXPECT_EQ(Global::ToLocalDecimalSeparator(QStringLiteral("1.5")), QStringLiteral("1.5"));
    fs.DecimalSeparator = QLatin1Char(',');
    fs.ThousandSeparator = QLatin1Char(' ');
    EXPECT_EQ(Global::ToLocalDecimalSeparator(QStringLiteral("1.5")), QStringLiteral("1,5"));
    Global::UseDotDecimalSeparator();
    EXPECT_EQ(fs.DecimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(fs.ThousandSeparator, QLatin1Char(','));
    Global::RestoreDecimalSeparator();
    EXPECT_EQ(fs.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(fs.ThousandSeparator, QLatin1Char(' '));
    // The pair does not nest: the second save overwrites the first, and a restore resets the saved pair.
    Global::UseDotDecimalSeparator();
    Global::UseDotDecimalSeparator();
    Global::RestoreDecimalSeparator();
    EXPECT_EQ(fs.DecimalSeparator, QLatin1Char('.'));
}

TEST_F(GlobalText, OrdinalDatesInEnglishOnly)
{
    struct Case {
        int day;
        const char *suffix;
    };
    const Case cases[] = {{1, "st."},  {2, "nd."},  {3, "rd."},  {4, "th."},  {11, "th."}, {12, "th."},
                          {13, "th."}, {21, "st."}, {22, "nd."}, {23, "rd."}, {30, "th."}, {31, "st."}};
    for (const Case &c : cases)
        EXPECT_EQ(Global::GetOrdinalSuffix(SysUtils::EncodeDate(2007, 1, c.day)), QString::fromLatin1(c.suffix));
    EXPECT_EQ(Global::FormatDateWithOrdinal(QStringLiteral("dddd d"), QStringLiteral("mmmm"), QStringLiteral("yyyy"),
                                            SysUtils::EncodeDate(2007, 3, 5)),
              QStringLiteral("Monday 5th. March 2007"));
    Global::SetLanguageCode(QStringLiteral("de"));
    EXPECT_EQ(Global::GetOrdinalSuffix(SysUtils::EncodeDate(2007, 3, 1)), QString());
    Global::SetLanguageCode(QString());
}

TEST_F(GlobalText, ImportedDateTextsFollowTheCascade)
{
    auto &fs = SysUtils::FormatSettings();
    const QString today = SysUtils::DateToStr(SysUtils::Date());
    const QString march5 = SysUtils::DateToStr(SysUtils::EncodeDate(2007, 3, 5));
    const QString march5at1430 =
        SysUtils::DateTimeToStr(SysUtils::EncodeDate(2007, 3, 5) + SysUtils::EncodeTime(14, 30, 0, 0));
    struct Case {
        QString text;
        int type;
        bool fallback;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("2007-03-05T14:30:00"), 11, false, march5at1430},
        {QStringLiteral("2007-03-05t14:30:00.5"), 11, false, march5at1430},
        // Passes the ISO checks but is no date (31 April, hour 24, minute 60): the cascade goes on to the
        // fixed positions, which read no date either, and to today.
        {QStringLiteral("2007-04-31T10:00:00"), 11, false, today},
        {QStringLiteral("2007-03-05T24:00:00"), 11, false, today},
        {QStringLiteral("2007-03-05T10:60:00"), 11, false, today},
        // The fixed positions refuse an hour 24 too.
        {QStringLiteral("05/03/2007 24:00:00"), 11, false, today},
        {QStringLiteral("05/03/2007 14:30:00"), 11, false, march5at1430},
        {QStringLiteral("05.03.2007 14:30:00"), 11, false, march5at1430},
        {QStringLiteral("5032007"), 11, false, march5},
        {QStringLiteral("05.03.2007"), 9, false, march5},
        {QStringLiteral("05-03-2007"), 9, false, march5},
        {QStringLiteral("05032007"), 9, false, march5},
        {QStringLiteral("5032007"), 9, false, march5},
        // Names become numbers, but blanks separate nothing in the locale's layout.
        {QStringLiteral("5 Mar 2007"), 9, false, QString()},
        {QStringLiteral("5/Mar/2007"), 9, false, march5},
        {QStringLiteral("no date"), 9, true, today},
        {QStringLiteral("no date"), 9, false, QString()},
        {QString(), 9, true, QString()},
        {QStringLiteral("05032007"), 1, false, march5},
        {QStringLiteral("5/3/2007"), 1, false, march5},
        {QStringLiteral("rubbish"), 1, false, today},
        {QStringLiteral("07:05:00"), 10, false, SysUtils::TimeToStr(SysUtils::EncodeTime(7, 5, 0, 0))},
        {QStringLiteral("07.05.30"), 10, false, SysUtils::TimeToStr(SysUtils::EncodeTime(7, 5, 30, 0))},
        {QStringLiteral("1.5"), 6, false, QStringLiteral("1.5")},
        {QStringLiteral("2007-03-05T14:30:00"), 12, false, QStringLiteral("2007-03-05T14:30:00")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Global::NormaliseDateTimeText(c.text, c.type, c.fallback), c.expected)
            << c.text.toStdString() << " " << c.type;

    // A text that is no time gives the current time.
    const QString now = Global::NormaliseDateTimeText(QStringLiteral("never"), 10, false);
    TDateTime time = 0;
    EXPECT_TRUE(SysUtils::TryStrToTime(now, time)) << now.toStdString();
    EXPECT_NEAR(time, SysUtils::Time(), 2.0 / 86400);

    // Month first: the fixed positions read what the locale's layout refuses, and no later step replaces it.
    fs.ShortDateFormat = QStringLiteral("M/d/yyyy");
    EXPECT_EQ(Global::NormaliseDateTimeText(QStringLiteral("25/12/2007 10:30:00"), 11, false),
              SysUtils::DateTimeToStr(SysUtils::EncodeDate(2007, 12, 25) + SysUtils::EncodeTime(10, 30, 0, 0)));
}

TEST_F(GlobalText, IsoDateTimeChecks)
{
    struct Case {
        const char *text;
        bool ok;
    };
    const Case cases[] = {
        {"2007-03-05T14:30:00", true},  {"2007-03-05T14:30:00.123", true}, {"2007-03-05 14:30:00", false},
        {"1898-03-05T14:30:00", false}, {"2101-03-05T14:30:00", false},    {"2007-13-05T14:30:00", false},
        {"2007-03-32T14:30:00", false}, {"2007-03-05T14:30", false},       {"2007-02-29T00:00:00", false},
        {"2008-02-29T00:00:00", true},  {"2007-03-05T23:59:60", false},    {"", false},
    };
    for (const Case &c : cases) {
        TDateTime value = -1;
        EXPECT_EQ(Global::TryParseIsoDateTime(QString::fromLatin1(c.text), value), c.ok) << c.text;
    }
    TDateTime value = 0;
    ASSERT_TRUE(Global::TryParseIsoDateTime(QStringLiteral("2007-03-05T14:30:00123"), value));
    EXPECT_NEAR(value, SysUtils::EncodeDate(2007, 3, 5) + SysUtils::EncodeTime(14, 30, 0, 123), 1e-9);
}

TEST_F(GlobalText, DateSeparatorsAndNamesBecomeNumbers)
{
    QString text = QStringLiteral("05.03-2007");
    Global::NormaliseDateSeparators(text);
    EXPECT_EQ(text, QStringLiteral("05/03/2007"));
    text = QStringLiteral("mon 5 mar 2007");
    Global::NormaliseDateSeparators(text);
    EXPECT_EQ(text, QStringLiteral("2 5 3 2007"));
}

// Text cut to a width: unchanged when it fits, cut at the end or at the start in whole characters (an accent
// stays on its letter), the result never wider than asked, an empty text for a width of nothing.
TEST_F(GlobalText, TextIsCutToTheWidthInWholeCharacters)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    const QFontMetricsF metrics(font, &device);
    const QString text = QStringLiteral("North Paddock / Lucerne");
    const int width = int(metrics.horizontalAdvance(text));
    EXPECT_EQ(Global::FitTextToWidth(text, font, width + 1), text);
    const QString end = Global::FitTextToWidth(text, font, width / 2);
    const QString start = Global::FitTextToWidth(text, font, width / 2, true);
    EXPECT_TRUE(text.startsWith(end) && end.size() < text.size()) << end.toStdString();
    EXPECT_TRUE(text.endsWith(start) && start.size() < text.size()) << start.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(end), width / 2);
    // One character more would not fit.
    EXPECT_GT(metrics.horizontalAdvance(text.left(end.size() + 1)), width / 2);
    EXPECT_EQ(Global::FitTextToWidth(text, font, 0), QString());
    // "e" and a combining acute: the two go together or not at all.
    const QString accented = QStringLiteral("Cafe\u0301 Cafe\u0301");
    for (int w = 0; w < int(metrics.horizontalAdvance(accented)); ++w) {
        const QString cut = Global::FitTextToWidth(accented, font, w);
        EXPECT_FALSE(cut.endsWith(QStringLiteral("Cafe"))) << w;
        const QString tail = Global::FitTextToWidth(accented, font, w, true);
        EXPECT_FALSE(tail.startsWith(QChar(0x0301))) << w;
    }
}
