// The mob tally history's day lines from hand-made rows: a line where the stocked tally changes and on the last day,
// the moves change hidden after a tally of 0, the recorded change of the day's activities (a group transfer out
// negative) and splits, blank on a day with neither; a row in and out on one day never counts.

#include "vek/lsreports/TallyHistory.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace TallyHistory;

namespace {
TDateTime Day(int D, int M = 7)
{
    return SysUtils::QDateToDateTime(QDate(2024, M, D));
}
} // namespace

TEST(TallyHistory, DayLinesWhereTheStockingChanges)
{
    const QList<TStockingRow> rows{{false, Day(1), Day(5), 10}, {true, Day(5), 0, 8}, {false, Day(3), Day(3), 4}};
    TNumberChange deaths;
    deaths.TheDate = Day(5);
    deaths.Deaths = 2;
    TNumberChange out;
    out.TheDate = Day(8);
    out.Transfers = 3;
    out.ActivityID = 1174;
    TNumberChange births; // a day without a change of tally prints nothing
    births.TheDate = Day(2);
    births.Births = 1;
    const QList<TSplit> splits{{Day(5), true, 1}};
    const QList<TDayLine> lines = DayLines(rows, {deaths, out, births}, splits, Day(30, 6), Day(8), Day(1, 8));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].Day, Day(1));
    EXPECT_EQ(lines[0].Tally, 10);
    EXPECT_FALSE(lines[0].MovesShown);
    EXPECT_FALSE(lines[0].RecordedShown);
    EXPECT_EQ(lines[1].Day, Day(5));
    EXPECT_EQ(lines[1].Tally, 8);
    EXPECT_TRUE(lines[1].MovesShown);
    EXPECT_EQ(lines[1].MovesChange, -2);
    EXPECT_TRUE(lines[1].RecordedShown);
    EXPECT_EQ(lines[1].Recorded, -3);
    EXPECT_EQ(lines[2].Day, Day(8)); // the last day always prints
    EXPECT_EQ(lines[2].MovesChange, 0);
    EXPECT_EQ(lines[2].Recorded, -3);
    // On the latest stocking day only current rows count.
    const QList<TDayLine> atLast = DayLines({{false, Day(1), Day(20), 10}}, {}, {}, Day(7), Day(7), Day(7));
    ASSERT_EQ(atLast.size(), 1);
    EXPECT_EQ(atLast[0].Tally, 0);
    TNumberChange all;
    all.Purchases = 1, all.Sales = 2, all.Births = 3, all.Strays = 4, all.Losses = 5, all.Deaths = 6, all.Rations = 7,
    all.Corrections = 8, all.Agistments = 9, all.Transfers = 10;
    EXPECT_EQ(RecordedChange(all), 1 - 2 + 3 + 4 - 5 - 6 - 7 + 8 + 9 + 10);
}
