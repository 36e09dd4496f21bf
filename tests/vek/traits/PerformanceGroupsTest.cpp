// The performance group listing's work table: 120 animals go in three statements (50, 50 and 20), and only the
// periods starting on the date, or within the two dates (both ends included), are listed, by Visual ID and group.

#include "tests/vek/support/AnimalDataFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/traits/PerformanceGroups.h"

#include <gtest/gtest.h>

namespace {

const TDateTime kDay = SysUtils::EncodeDate(2024, 3, 1);

class PerformanceGroupsTest : public TAnimalDataFixture {
protected:
    void SetUp() override
    {
        TAnimalDataFixture::SetUp();
        Exec(QStringLiteral("DELETE FROM SA_PerformanceInfo"));
        // Animals 5001 to 5120, each with a period on the day (group 1 + id % 3) and one ten days later (group 9).
        for (int a = 5001; a <= 5120; ++a) {
            Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID) VALUES (1, "
                                "%1, 'PG%1', 'F', -99, -99)")
                     .arg(a));
            Exec(QStringLiteral("INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, EndDate, PerformanceGroup) "
                                "VALUES (1, %1, %2, %3, %4)")
                     .arg(a)
                     .arg(dbUtil::DateToSQL(kDay), dbUtil::DateToSQL(kDay + 10))
                     .arg(1 + a % 3));
            Exec(QStringLiteral("INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, PerformanceGroup) VALUES "
                                "(1, %1, %2, 9)")
                     .arg(a)
                     .arg(dbUtil::DateToSQL(kDay + 10)));
        }
    }
    static QStringList Listed()
    {
        QStringList out;
        const std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(PerformanceGroups::ListingSQL());
        for (q->First(); !q->Eof(); q->Next())
            out << q->Field(0)->AsString() + QLatin1Char('|') + SysUtils::DateToStr(q->Field(1)->AsDateTime()) +
                       QLatin1Char('|') + (q->Field(2)->IsNull() ? QStringLiteral("-") : SysUtils::DateToStr(q->Field(2)->AsDateTime())) +
                       QLatin1Char('|') + q->Field(3)->AsString();
        return out;
    }
};

TEST_F(PerformanceGroupsTest, BatchesOfFiftyListThePeriodsOfTheDateOrRange)
{
    QList<int> all;
    for (int a = 5001; a <= 5120; ++a)
        all << a;
    const QString day = SysUtils::DateToStr(kDay), later = SysUtils::DateToStr(kDay + 10);
    EXPECT_EQ(PerformanceGroups::FillListing(all, kDay, kDay, false), 3);
    const QStringList onTheDay = Listed();
    ASSERT_EQ(onTheDay.size(), 120);
    EXPECT_EQ(onTheDay.first(), "PG5001|" + day + "|" + later + "|" + QString::number(1 + 5001 % 3));
    EXPECT_EQ(onTheDay.last(), "PG5120|" + day + "|" + later + "|" + QString::number(1 + 5120 % 3));

    // A range ending on the later day takes both periods; the listing starts afresh each time.
    EXPECT_EQ(PerformanceGroups::FillListing({5002, 5001}, kDay - 5, kDay + 10, true), 1);
    EXPECT_EQ(Listed(), (QStringList{"PG5001|" + day + "|" + later + "|" + QString::number(1 + 5001 % 3),
                                     "PG5001|" + later + "|-|9",
                                     "PG5002|" + day + "|" + later + "|" + QString::number(1 + 5002 % 3),
                                     "PG5002|" + later + "|-|9"}));
    // A range before both periods: nothing.
    EXPECT_EQ(PerformanceGroups::FillListing({5001}, kDay - 5, kDay - 1, true), 1);
    EXPECT_TRUE(Listed().isEmpty());
}

} // namespace
