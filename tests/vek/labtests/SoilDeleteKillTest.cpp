// Soil records with map links deleted one by one in a child killed at spread-out moments: reopened, every record is
// whole with its items and its map links, or gone with all of them.
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/dbUtil.h"
#include "vek/labtests/LabTestRecords.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using namespace LabTests;

constexpr int Records = 150, Items = 6, FirstJob = 5000;

class SoilDeleteKill : public TVekDataFixture {};

TEST_F(SoilDeleteKill, ADeleteKilledAnywhereLeavesEachRecordWholeOrGone)
{
    for (int i = 1; i <= Items; ++i)
        Exec(QStringLiteral("INSERT INTO SoilTest (Id, LongName, UserPick, TextOrNum) VALUES (%1, 'Item %1', %1, 'N')")
                 .arg(i));
    for (int r = 0; r < Records; ++r) {
        const int job = FirstJob + r;
        Exec(QStringLiteral("INSERT INTO SoilRecs (JobNo, ClientID, PdkID, [Year], TheDate, Site, MapID) VALUES (%1, 1, "
                            "10, '2025', 46000, '%2', %3)")
                 .arg(job)
                 .arg(r)
                 .arg(job + 100000));
        Exec(QStringLiteral("INSERT INTO SoilRecsDet (JobNo, ID, UserPick, Result, ClientID) SELECT %1, Id, UserPick, "
                            "1.5, 1 FROM SoilTest")
                 .arg(job));
        for (int o = 0; o < 2; ++o)
            Exec(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, ObjectID, SubArea) VALUES (1, %1, "
                                "10, %2, True)")
                     .arg(job + 100000)
                     .arg(job * 10 + o));
    }
    dbUtil::CloseAllDatabases();
    KilledChild::TSavedFile saved(ClientFile());
    ASSERT_TRUE(saved.Saved);
    const auto deleteAll = [] {
        for (int r = 0; r < Records; ++r)
            DeleteRecord(Member(TMember::Soil), FirstJob + r);
    };
    // Records found whole (header, every item, both links), plus those of which nothing is left: every record, when
    // each is one or the other; a record left in part counts in neither.
    const char *consistent =
        "SELECT (SELECT COUNT(*) FROM SoilRecs h WHERE (SELECT COUNT(*) FROM SoilRecsDet d WHERE d.JobNo = h.JobNo) = 6 "
        "AND (SELECT COUNT(*) FROM MapLinks l WHERE l.DataLinkID = h.MapID) = 2) + 150 - (SELECT COUNT(*) FROM (SELECT "
        "DataLinkID - 100000 AS JobNo FROM MapLinks UNION SELECT JobNo FROM SoilRecsDet UNION SELECT JobNo FROM "
        "SoilRecs))";
    const char *left = "SELECT COUNT(*) FROM SoilRecs";
    // The whole run, timed, gives the span to kill in.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, deleteAll));
    const long span = long(clock.nsecsElapsed() / 1000);
    EXPECT_EQ(KilledChild::Read(ClientFile(), left), 0);
    EXPECT_EQ(KilledChild::Read(ClientFile(), consistent), Records);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        saved.Restore();
        const bool finished = KilledChild::RunKilledAfter(span * run / (Runs + 1), deleteAll);
        killed += finished ? 0 : 1;
        EXPECT_EQ(KilledChild::Read(ClientFile(), consistent), Records) << "run " << run;
        if (finished) {
            EXPECT_EQ(KilledChild::Read(ClientFile(), left), 0) << run;
        }
    }
    EXPECT_GT(killed, 0) << "no run was cut short";
}

} // namespace
