// The one-time weather rebuild cut short by SIGKILL at spread-out moments, each in a forked child on the client
// database of 10 stations x 30 daily years. The parent reads the file with a connection of its own after every
// kill: the weather rows are the whole rebuild or none of it.
#include "tests/vek/support/ChildKill.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainfallTotals.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>

namespace {

// The rebuild in a forked child killed after DelayMicros (0: never); true when it ran to its end.
bool RebuildInChild(long DelayMicros)
{
    return ChildKill::RunInChild(DelayMicros, [] { Rainfall::RebuildWeatherStationRainfall(0); });
}

using ChildKill::Read;

class RebuildKill : public TVekDataFixture {};

TEST_F(RebuildKill, ARebuildKilledAnywhereLeavesTheWeatherRowsWholeOrUntouched)
{
    MultiClient::CurrentClientID = 1;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
        QStringList days;
        for (int d = 1; d <= 31; ++d)
            days << QStringLiteral("Day%1").arg(d);
        for (int s = 1; s <= 10; ++s)
            for (int y = 1991; y <= 2020; ++y)
                for (int m = 1; m <= 12; ++m) {
                    QStringList values;
                    for (int d = 1; d <= 31; ++d)
                        values << QString::number((s + y + m + d) % 5);
                    dbUtil::ExecSQL(QStringLiteral("INSERT INTO DayTotal (ClientID, GaugeID, [Year], [Month], %1) "
                                                   "VALUES (1, %2, '%3', %4, %5)")
                                        .arg(days.join(QStringLiteral(", ")))
                                        .arg(s)
                                        .arg(y)
                                        .arg(m)
                                        .arg(values.join(QStringLiteral(", "))));
                }
    });
    dbUtil::CloseAllDatabases();
    // The whole rebuild, timed, gives the rows to expect and the span to kill in.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(RebuildInChild(0));
    const long span = long(clock.nsecsElapsed() / 1000);
    const long long whole = Read(ClientFile(), "SELECT Count(*) FROM WeatherStationData", "DELETE FROM WeatherStationData");
    ASSERT_GT(whole, 50000);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        const bool finished = RebuildInChild(span * run / (Runs + 1));
        killed += finished ? 0 : 1;
        const long long rows = Read(ClientFile(), "SELECT Count(*) FROM WeatherStationData",
                                    "DELETE FROM WeatherStationData");
        EXPECT_TRUE(rows == 0 || rows == whole) << "run " << run << ": " << rows << " of " << whole;
        if (finished) {
            EXPECT_EQ(rows, whole) << run;
        }
    }
    EXPECT_GT(killed, 0) << "no run was cut short";
}

} // namespace
