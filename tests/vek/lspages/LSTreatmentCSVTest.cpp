// The rules of the page matching a file's treatments: its buttons, the dose key rule, and the rows dropped when
// their activity is no longer listed.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/lspages/LSTreatmentCSV.h"

#include <gtest/gtest.h>

using namespace LivestockFixture;

namespace {

TEST(LSTreatmentCSVButtons, NextWithPagesAfterFinishAsTheLastPageOnlyForAMatchedRowAndNeverViewOnly)
{
    using B = LSTreatmentCSV::TButtons;
    // In each expected pair the first flag is Next and the second Finish. A matched row gives Next
    // while pages follow and Finish when none do; an unmatched row gives neither, and ViewOnly
    // takes both away even from a matched row.
    const struct {
        bool Matched, PagesFollow, ViewOnly;
        B Buttons;
    } cases[] = {
        {true, true, false, {true, false}},  {true, false, false, {false, true}}, {false, true, false, {false, false}},
        {false, false, false, {false, false}}, {true, true, true, {false, false}}, {true, false, true, {false, false}},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(LSTreatmentCSV::ButtonsFor(c.Matched, c.PagesFollow, c.ViewOnly) == c.Buttons)
            << c.Matched << c.PagesFollow << c.ViewOnly;
}

class LSTreatmentCSVRows : public TLivestockTest {
protected:
    static QStringList Rows()
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(
            QStringLiteral("SELECT CSVOperation, VEKOperationID FROM LS_TreatmentCSV ORDER BY AutoID"));
        QStringList rows;
        for (; !q->Eof(); q->Next())
            rows << q->Fields()[0]->AsString() + QLatin1Char('|') + q->Fields()[1]->AsString();
        return rows;
    }
};

TEST_F(LSTreatmentCSVRows, RowsOfActivitiesNoLongerListedAndUnmatchedRowsGo)
{
    // 'Dip' (NULL) and 'Jab' (0) belong to no activity and go in each case. With {6} 'Drench' goes
    // too, 2 + 1 = 3, and the empty set drops all four. The NULL row matters because an SQL
    // comparison with NULL is not true, so a plain "not in the list" would leave it standing.
    const struct {
        QSet<int> Listed;
        int Dropped;
        QStringList Kept;
    } cases[] = {
        {{5, 6}, 2, {QStringLiteral("Drench|5"), QStringLiteral("Pour-on|6")}},
        {{6}, 3, {QStringLiteral("Pour-on|6")}},
        {{}, 4, {}},
    };
    for (const auto &c : cases) {
        // The same four rows go in for each case, so leftovers of the case before would change
        // both the count and the rows kept.
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LS_TreatmentCSV"));
        for (const char *row : {"'Drench', 5", "'Dip', NULL", "'Pour-on', 6", "'Jab', 0"})
            dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LS_TreatmentCSV (CSVOperation, VEKOperationID) VALUES (%1)")
                                    .arg(QLatin1String(row)));
        EXPECT_EQ(LSTreatmentCSV::DropUnlistedRows(c.Listed), c.Dropped);
        EXPECT_EQ(Rows(), c.Kept);
    }
}

} // namespace
