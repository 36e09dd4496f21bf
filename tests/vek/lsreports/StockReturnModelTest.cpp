// The stock return listings' figures apart from their forms: year labels per mode, the month proposal across a
// year end with its title suffixes, the year-to-date periods by year basis, and the listing statements over a
// built table (report style 0 and 1, the mixed-age row last, the consolidated sums and on-station total).

#include "tests/vek/lsreports/StockReturnFixture.h"
#include "vek/lsreports/StockReturnBuild.h"
#include "vek/lsreports/StockReturnModel.h"
#include "vek/lsreports/AgeSexColumns.h"

using namespace StockReturnModel;

namespace {
TDateTime D(int Day, int Month, int Year)
{
    return SysUtils::EncodeDate(Year, Month, Day);
}
} // namespace

TEST(StockReturnModel, YearLabelsPerMode)
{
    // Client-company mode, three report years, end year 2010: 0, 9 and 8+.
    const int m = MixedAgeOffset(3, false);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(YearLabel(QStringLiteral("2010"), 2010, m, true), QStringLiteral("0"));
    EXPECT_EQ(YearLabel(QStringLiteral("2009"), 2010, m, true), QStringLiteral("9"));
    EXPECT_EQ(YearLabel(QStringLiteral("++++"), 2010, m, true), QStringLiteral("8+"));
    EXPECT_EQ(YearLabel(QStringLiteral("++++"), 2010, MixedAgeOffset(3, true), true), QStringLiteral("7+"));
    // Otherwise ten years: the mixed-age row is nine years before the end year, in four digits.
    EXPECT_EQ(YearLabel(QStringLiteral("++++"), 2010, MixedAgeOffset(10, false), false), QStringLiteral("2001+"));
    EXPECT_EQ(YearLabel(QStringLiteral("2009"), 2010, 9, false), QStringLiteral("2009"));
    EXPECT_EQ(ConsolidatedYearLabel(QStringLiteral("2009"), 2010, 9, false), QStringLiteral("09"));
    EXPECT_EQ(ConsolidatedYearLabel(QStringLiteral("++++"), 2010, 9, false), QStringLiteral("++"));
    EXPECT_EQ(ConsolidatedYearLabel(QStringLiteral("++++"), 2010, 2, true), QStringLiteral("8+"));
}

TEST(StockReturnModel, MonthProposalPeriodsAndSuffixes)
{
    const struct {
        TDateTime Today;
        int Month, Year;
    } cases[] = {{D(15, 3, 2012), 2, 2012}, {D(3, 1, 2012), 12, 2011}, {D(31, 12, 2012), 11, 2012}};
    for (const auto &c : cases) {
        int month = 0, year = 0;
        ProposedMonth(c.Today, month, year);
        EXPECT_EQ(month, c.Month);
        EXPECT_EQ(year, c.Year);
    }
    TDateTime start = 0, end = 0;
    MonthPeriod(2, 2012, start, end);
    EXPECT_EQ(start, D(1, 2, 2012));
    EXPECT_EQ(end, D(29, 2, 2012));
    MonthPeriod(2, 2011, start, end);
    EXPECT_EQ(end, D(28, 2, 2011));
    const TFormatSettings saved = SysUtils::FormatSettings();
    SysUtils::FormatSettings() = TFormatSettings::Australian();
    EXPECT_EQ(MonthTitleSuffix(3, 2010, false), QStringLiteral(" For the Month of March,2010"));
    EXPECT_EQ(MonthTitleSuffix(3, 2010, true), QStringLiteral(" For the Month of March, 2010"));
    EXPECT_EQ(PeriodTitleSuffix(D(1, 7, 2024), D(31, 7, 2024)),
              QStringLiteral(" For the period : 1/07/2024 to 31/07/2024"));
    SysUtils::FormatSettings() = saved;
}

TEST(StockReturnModel, YearToDatePeriodsByYearBasis)
{
    EXPECT_EQ(YearStart(D(31, 3, 2010), 1), D(1, 7, 2009));
    EXPECT_EQ(YearStart(D(31, 7, 2010), 1), D(1, 7, 2010));
    EXPECT_EQ(YearStart(D(31, 3, 2010), 0), D(1, 1, 2010));
    EXPECT_EQ(YearStart(D(31, 12, 2010), 0), D(1, 1, 2010));
    EXPECT_EQ(BroughtForwardEnd(D(31, 3, 2010)), D(28, 2, 2010));
    EXPECT_EQ(BroughtForwardEnd(D(15, 1, 2010)), D(31, 12, 2009));
}

class StockReturnListing : public TStockReturnTest {};

TEST_F(StockReturnListing, StylesOrderAndSums)
{
    UseQuvo(true);
    StockReturnBuild::BuildQuvoStockReturn({{Sheep}, Day(1), Day(31)});
    const auto rows = [](const QString &SQL) {
        QStringList out;
        for (const QString &r : QueryRows(SQL, true)) {
            const QStringList c = r.split(u'|');
            // Sex, sub-category, year, opening, closing.
            out << QStringList{c[3], c[2], c[5], c[6], c[19]}.join(u'|');
        }
        return out;
    };
    // Style 0: every pre-created class, the years newest first and mixed age last.
    EXPECT_EQ(rows(ListingSQL(0)), (QStringList{QStringLiteral("F|B|2025|12|0"), QStringLiteral("F|B|2023|0|0"),
                                                QStringLiteral("F|B|2022|0|0"), QStringLiteral("F|B|++++|25|25"),
                                                QStringLiteral("M|A|2024|0|0"), QStringLiteral("M|A|2023|41|41"),
                                                QStringLiteral("M|A|++++|30|33")}));
    // Style 1 drops the classes whose fourteen sums are all 0.
    EXPECT_EQ(rows(ListingSQL(1)), (QStringList{QStringLiteral("F|B|2025|12|0"), QStringLiteral("F|B|++++|25|25"),
                                                QStringLiteral("M|A|2023|41|41"), QStringLiteral("M|A|++++|30|33")}));

    UseQuvo(false);
    StockReturnBuild::BuildConsolidatedStockReturn({{Sheep, Cattle}, Day(1), Day(31)}, true);
    // Without herd grouping the categories sum per sub-category and year; the on-station total is closing less
    // the head away plus the head agisted in.
    const QStringList all = QueryRows(ConsolidatedSQL(0, false, false), true);
    ASSERT_FALSE(all.isEmpty());
    const QStringList cattle = QueryRows(
        QStringLiteral("SELECT YearVal, SumOfClosing, SumOfAgistmentsOut, SumOfAgistmentsIn, OnStationTotal FROM (") +
            ConsolidatedSQL(1, true, true) + QStringLiteral(") WHERE Category = :c").replace(QStringLiteral(":c"), QStringLiteral("'Cattle O''Neil \"Big\";%2'")),
        true);
    EXPECT_EQ(cattle, QStringList{QStringLiteral("2022|15|0|5|20")});
    const QStringList wethers = QueryRows(
        QStringLiteral("SELECT SumOfClosing, SumOfAgistmentsOut, OnStationTotal FROM (") +
            ConsolidatedSQL(1, false, true) + QStringLiteral(") WHERE Sex = 'N'"),
        true);
    EXPECT_EQ(wethers, QStringList{QStringLiteral("25|6|19")});
}

TEST(AgeSexColumns, YearsFromTheCurrentYearAndMixed)
{
    EXPECT_EQ(AgeSexColumns::Headings(2024).first(), QStringLiteral("Mixed"));
    EXPECT_EQ(AgeSexColumns::Headings(2024).at(1), QStringLiteral("2016"));
    EXPECT_EQ(AgeSexColumns::Headings(2024).last(), QStringLiteral("2025"));
    const struct {
        const char *Field;
        int Column;
    } cases[] = {{"Mixed", 0}, {"2015", 0}, {"1990", 0}, {"2016", 1}, {"2024", 9}, {"2025", 10},
                 {"2026", -1}, {"0", -1},   {"", -1},    {"Farm", -1}, {"-3", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(AgeSexColumns::ColumnOf(QString::fromLatin1(c.Field), 2024), c.Column) << c.Field;
}
