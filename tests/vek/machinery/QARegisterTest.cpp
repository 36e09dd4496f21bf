// The grain treatment's labour written back from the work table: a child replacing many treatments' labour rows,
// killed at spread-out moments, leaves each treatment with its old rows or its new ones, never a mix or none.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/dbUtil.h"
#include "vek/machinery/QARegister.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>

namespace {

class QATreatmentLabour : public TVekDataFixture {};

TEST_F(QATreatmentLabour, AWriteBackKilledAnywhereLeavesEachTreatmentsOldOrNewRows)
{
    constexpr int Treatments = 300;
    QStringList values;
    for (int key = 1; key <= Treatments; ++key)
        values << QStringLiteral("(1, %1, 40, 1, 10, 'A%1'), (1, %1, 40, 2, 20, 'B%1')").arg(key);
    ExecValues(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost, URI) VALUES ") +
               values.join(QStringLiteral(", ")));
    // Each run writes the other set back: three rows of one labourer, or two of another.
    const QList<QARegister::TLabourRow> three{{0, 41, 1, 30, 30, {}}, {0, 41, 2, 40, 20, {}}, {0, 41, 3, 50, 10, {}}};
    const QList<QARegister::TLabourRow> two{{0, 40, 1, 10, 10, {}}, {0, 40, 2, 20, 10, {}}};
    const auto writeBack = [&](int Run) {
        return [&, Run] {
            for (int key = 1; key <= Treatments; ++key)
                QARegister::ReplaceTreatmentLabour(key, Run % 2 == 0 ? three : two);
        };
    };
    // Treatments holding anything but their two old rows or their three new ones, and treatments left with none.
    const char *broken = "SELECT (SELECT COUNT(*) FROM (SELECT SUM(LabrID = 40) AS Old, SUM(LabrID = 41) AS New, COUNT(*) "
                         "AS N FROM LabrRecs GROUP BY WorkRecsKey) WHERE NOT ((Old = 2 AND N = 2) OR (New = 3 AND N = 3))) "
                         "+ (300 - (SELECT COUNT(DISTINCT WorkRecsKey) FROM LabrRecs))";
    const char *renewed = "SELECT COUNT(DISTINCT WorkRecsKey) FROM LabrRecs WHERE LabrID = 41";
    dbUtil::CloseAllDatabases();
    // The whole write-back, timed in a child left to finish, gives the span to kill in.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, writeBack(0)));
    const long span = long(clock.nsecsElapsed() / 1000);
    ASSERT_EQ(KilledChild::Read(ClientFile(), renewed), Treatments);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        const bool finished = KilledChild::RunKilledAfter(span * run / (Runs + 1), writeBack(run));
        killed += finished ? 0 : 1;
        EXPECT_EQ(KilledChild::Read(ClientFile(), broken), 0) << "run " << run;
    }
    EXPECT_GT(killed, 0) << "no run was cut short";
}

} // namespace
