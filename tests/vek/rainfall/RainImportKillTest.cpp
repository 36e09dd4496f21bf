// The rainfall import of a 100-year daily LST file cut short by SIGKILL at spread-out moments, each in a forked
// child: reopened, DayTotal and MonthTot hold the whole import or none of it.
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainImport.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>

namespace {

// Runs one import to its end in a child to learn how long it takes and what it stores, then
// repeats it eight times on emptied tables, with a later kill each time. After each run the parent
// reads both tables from the client's file and compares them with the full result. The second read
// also clears the tables, so a run starts from nothing only while the reads keep this order.
class RainImportKill : public TVekDataFixture {};

TEST_F(RainImportKill, AnImportKilledAnywhereStoresAllOrNothing)
{
    MultiClient::CurrentClientID = 1;
    ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 7, 'North')"));
    RainImport::TRainFile file;
    file.Lines << QStringLiteral("hundred years");
    for (int y = 1901; y <= 2000; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= QDate(y, m, 1).daysInMonth(); ++d)
                file.Lines << QStringLiteral("dr DAYTOT %1 %2 %3 0 0 %4  1  1  1  0#")
                                  .arg(y)
                                  .arg(m, 2, 10, QLatin1Char('0'))
                                  .arg(d, 2, 10, QLatin1Char('0'))
                                  .arg((y + d) % 4 * 0.5, 6, 'f', 2);
    // Closed before the first fork, so that the child opens the file for itself instead of
    // inheriting an open connection.
    dbUtil::CloseAllDatabases();
    auto import = [&] { RainImport::ImportRainfall(file, {7, 1901, 2000, true, true}); };
    const char *const clear = "DELETE FROM DayTotal; DELETE FROM MonthTot";
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, import));
    // Microseconds, divided into the kill delays below: a span of 900000 puts run 1 at 100000 and
    // run 8 at 800000.
    const long span = long(clock.nsecsElapsed() / 1000);
    const long long days = KilledChild::Read(ClientFile(), "SELECT Count(*) FROM DayTotal");
    const long long total = KilledChild::Read(ClientFile(), "SELECT Round(Sum(Rain) * 100) FROM MonthTot", clear);
    ASSERT_EQ(days, 1200);
    ASSERT_GT(total, 0);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        const bool finished = KilledChild::RunKilledAfter(span * run / (Runs + 1), import);
        killed += finished ? 0 : 1;
        const long long rows = KilledChild::Read(ClientFile(), "SELECT Count(*) FROM DayTotal");
        // Sum over an empty table is NULL; Coalesce turns it into the 0 that the nothing-stored
        // case expects.
        const long long sum = KilledChild::Read(ClientFile(), "SELECT Coalesce(Round(Sum(Rain) * 100), 0) FROM MonthTot", clear);
        EXPECT_TRUE((rows == 0 && sum == 0) || (rows == days && sum == total))
            << "run " << run << ": " << rows << " rows, " << sum;
        if (finished) {
            EXPECT_EQ(rows, days) << run;
        }
    }
    EXPECT_GT(killed, 0) << "no run was cut short";
}

} // namespace
