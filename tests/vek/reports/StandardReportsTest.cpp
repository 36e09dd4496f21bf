// The definition lines of standard reports: splitting, unquoting, titles and the kept column settings.
#include "vek/reports/StandardReports.h"

#include <gtest/gtest.h>

using namespace StandardReports;

// Checks the parsing of report definition lines, the titles built for a season, and the column
// settings held between calls. Splitting also unquotes each field, so the first two tests cover
// two stages of one path. The settings are shared state, which the last test sets, reads
// repeatedly and finally empties.
TEST(StandardReports, DefinitionLinesSplitAtCommasOutsideQuotedRuns)
{
    // Fields are trimmed, inner empty ones are kept and a closing semicolon is dropped. In the
    // mixed-quote case the apostrophe ends the first run, so the next comma splits; the later
    // double quote opens a run that never closes and keeps ",d" in the field.
    struct Case {
        const char *line;
        QStringList fields;
    } cases[] = {
        {"", {}},
        {";", {}},
        {"B", {"B"}},
        {"L,Paddock,10,150", {"L", "Paddock", "10", "150"}},
        {" L , Area ,  400 ,80,,1;", {"L", "Area", "400", "80", "", "1"}},
        {"L,\"Farm, paddock\",10", {"L", "Farm, paddock", "10"}},
        {"E,SUM(Area),400,80,'#,##0.00',1", {"E", "SUM(Area)", "400", "80", "#,##0.00", "1"}},
        // Either quote kind closes a run that the other opened.
        {"L,\"a,b',c\",d", {"L", "a,b", "c\",d"}},
        // A quote inside an unquoted caption opens a run that swallows the commas after it.
        {"L,Farmer's paddock,10,20", {"L", "Farmer's paddock,10,20"}},
        {"L,\"Owner'#39's block\",5", {"L", "Owner's block", "5"}},
        {"G,,,,,,,,false", {"G", "", "", "", "", "", "", "", "false"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitDefinitionLine(QString::fromUtf8(c.line)), c.fields) << c.line;
}

TEST(StandardReports, UnquotingTakesTheOuterQuotesAndSpellsOutQuoteCodes)
{
    // Quote codes are replaced only when the text both starts and ends with a quote: 'x'#39's'
    // gives x's, but without the closing quote just the opening one goes and #39 stays.
    struct Case {
        const char *text, *expected;
    } cases[] = {
        {"", ""},
        {"\"", "\""},
        {"'a'", "a"},
        {"\"a", "a"},
        {"\"ab'", "ab"},
        {"''", "'"},
        {"'x'#39's'", "x's"},
        {"'x'#39'S'", "x'S"},
        {"\"x'#39's", "x'#39's"},
        {"plain 'text'", "plain 'text'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UnquoteDefinitionText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(StandardReports, TitlesFollowTheSeasonAndTheSummary)
{
    // The title omits 9999 but repeats other seasons untrimmed. " 24 " still counts as a single
    // season, while 0, 9999, 12345 and "2023/24" do not.
    struct Case {
        const char *season;
        bool details;
        const char *title;
        bool single;
    } cases[] = {
        {"9999", true, "Areas", false},        {"2024", true, "Areas 2024", true},
        {"2024", false, "Areas 2024 (Summary)", true}, {"9999", false, "Areas (Summary)", false},
        {"2023/24", true, "Areas 2023/24", false}, {"0", true, "Areas 0", false},
        {"12345", true, "Areas 12345", false},   {" 24 ", true, "Areas  24 ", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReportTitle(QStringLiteral("Areas"), QLatin1String(c.season), c.details), QLatin1String(c.title));
        EXPECT_EQ(IsSingleSeason(QLatin1String(c.season)), c.single) << c.season;
    }
}

TEST(StandardReports, ColumnSettingsAreACopyKeptUntilSetAgain)
{
    QStringList names{QStringLiteral("Wheat"), QStringLiteral("Barley")};
    SetStdReportOptions(names, true, QStringLiteral("harvmonmaster"), QStringLiteral("0.0"), QStringLiteral("Sum($)"),
                        QStringLiteral("F"), QStringLiteral("S"), QStringLiteral("B"));
    // Clearing the caller's list must not reach the stored settings.
    names.clear();
    EXPECT_EQ(LoadColumnInfo().ColumnList, QStringList({QStringLiteral("Wheat"), QStringLiteral("Barley")}));
    EXPECT_TRUE(LoadColumnInfo().UseShortNames);
    EXPECT_EQ(LoadColumnInfo().PdkTotalExpr, QStringLiteral("Sum($)"));
    EXPECT_EQ(LoadColumnInfo().BusinessUnitTotalExpr, QStringLiteral("B"));
    // A new call replaces the whole set, including the column list.
    SetStdReportOptions({}, false, {}, {}, {}, {}, {}, {});
    EXPECT_TRUE(LoadColumnInfo().ColumnList.isEmpty());
}
