// A generic soil file of 2,000 rows imported in a child killed at spread-out moments: reopened, the client file
// holds all of the file (its items, records and details) or none of it; a positioned one leaves the client file and
// the map store both whole or both untouched.
#include "tests/vek/support/ClientMapStore.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/dbUtil.h"
#include "vek/labtests/DataFileImport.h"
#include "vek/labtests/ImportMap.h"
#include "lib/ovmapbase/MapStore.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace LabTests;

// Both tests build their files from this number and work out their expected counts from it. The
// first run in each test is timed, so the kill moments adapt to whatever length of import it
// gives.
constexpr int Rows = 2000;

class DataFileImportKill : public TVekDataFixture {};

TEST_F(DataFileImportKill, AnImportKilledAnywhereLeavesAllOfTheFileOrNone)
{
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, 'Top', 1)"));
    const QString path = Dir() + QStringLiteral("/big.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Paddock,Crop,Site,Date,pH,EC,Colour\r\n");
        // Each row has its own site, so each becomes a record of its own with three details. Row 4
        // reads "Top,,S4,12/03/2025,6,0.4,Red": the pH is 5 + 4 % 3 and the EC digit is 4 % 9.
        for (int r = 0; r < Rows; ++r)
            f.write(QStringLiteral("Top,,S%1,12/03/2025,%2,0.%3,Red\r\n").arg(r).arg(5 + r % 3).arg(r % 9).toLatin1());
    }
    // Closed before the client file is copied and the children start, so this process holds no
    // connection while the file is saved, written by a child or put back.
    dbUtil::CloseAllDatabases();
    KilledChild::TSavedFile saved(ClientFile());
    ASSERT_TRUE(saved.Saved);
    const auto import = [&path] {
        TDataFile file;
        // A refused file comes back as text, not as an exception; throwing here keeps a refusal
        // from passing for a finished import.
        if (!LoadImportFile(4, path, file).isEmpty())
            throw Exception(QStringLiteral("refused"));
        TImportResult r;
        ImportGenericCSV(file, QStringLiteral("2025"), {{QStringLiteral("Top"), 10}}, {}, nullptr, r);
    };
    // Items, records and details found: the whole file gives 3 + 2,000 + 6,000.
    const char *found = "SELECT (SELECT COUNT(*) FROM SoilTest) + (SELECT COUNT(*) FROM SoilRecs) + (SELECT COUNT(*) "
                        "FROM SoilRecsDet)";
    // The uncut import is timed to place the kills. A delay of 0 means no kill, and the span is in
    // microseconds.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, import));
    const long span = long(clock.nsecsElapsed() / 1000);
    const long long whole = KilledChild::Read(ClientFile(), found);
    // Checked as a number, so that "all of the file" in the loop below cannot mean an import that
    // stored little or nothing.
    ASSERT_EQ(whole, 3 + Rows + 3 * Rows);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        saved.Restore();
        // The kills divide the span evenly and leave out both ends: with a span of 900,000 the
        // first comes at 100,000 and the eighth at 800,000.
        const bool finished = KilledChild::RunKilledAfter(span * run / (Runs + 1), import);
        killed += finished ? 0 : 1;
        const long long n = KilledChild::Read(ClientFile(), found);
        // A killed run may still hold the whole file, when the kill came after the commit; only a
        // count in between is wrong.
        EXPECT_TRUE(n == 0 || n == whole) << "run " << run << ": " << n << " of " << whole;
        if (finished) {
            EXPECT_EQ(n, whole) << run;
        }
    }
    // Had every run finished, the checks above would have shown nothing about a kill.
    EXPECT_GT(killed, 0) << "no run was cut short";
}

TEST_F(DataFileImportKill, APositionedImportKilledAnywhereLeavesBothStoresWholeOrUntouched)
{
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, 'Top', 1)"));
    MakeClientMapStore(Dir());
    const QString path = Dir() + QStringLiteral("/points.csv"), store = Dir() + QStringLiteral("/map.db");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Lat,Long,Paddock,Crop,Site,Date,pH\r\n");
        // Rows 1 and 10 give the same position, -35.1 and 149.1, yet one point is expected for
        // each row, 2,000 in all.
        for (int r = 0; r < Rows; ++r)
            f.write(QStringLiteral("-35.%1,149.%2,Top,,S%1,12/03/2025,%3\r\n").arg(r).arg(r % 97).arg(5 + r % 3).toLatin1());
    }
    TMapManager::Instance()->Clear();
    dbUtil::CloseAllDatabases();
    KilledChild::TSavedFile saved(ClientFile()), savedStore(store);
    ASSERT_TRUE(saved.Saved && savedStore.Saved);
    const auto import = [&path] {
        TDataFile file;
        if (!LoadImportFile(4, path, file).isEmpty())
            throw Exception(QStringLiteral("refused"));
        TMapManager *m = TMapManager::Instance();
        // The view ties the import to the map manager: the map that takes the points, whether it
        // has changes, and how they are saved.
        TImportMapView view;
        view.DefaultMap = m->LoadMapID(5);
        view.Modified = [m] { return m->GetModified(); };
        view.Save = [m] { m->SaveMapsToFile(); };
        TImportResult r;
        ImportGenericCSV(file, QStringLiteral("2025"), {{QStringLiteral("Top"), 10}}, {}, nullptr, r, &view);
    };
    // Each row gives one record and one link to its point, so a whole import counts 4,000 here
    // against 2,000 points in the store.
    const char *client = "SELECT (SELECT COUNT(*) FROM SoilRecs) + (SELECT COUNT(*) FROM MapLinks)";
    const char *points = "SELECT COUNT(*) FROM Points3d";
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, import));
    const long span = long(clock.nsecsElapsed() / 1000);
    ASSERT_EQ(KilledChild::Read(ClientFile(), client), 2 * Rows);
    ASSERT_EQ(KilledChild::Read(store, points), Rows);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        // Both files go back together; restoring one alone would start the run from a mixed state
        // and fail the check for a reason of its own.
        saved.Restore();
        savedStore.Restore();
        const bool finished = KilledChild::RunKilledAfter(span * run / (Runs + 1), import);
        killed += finished ? 0 : 1;
        // The map store first: its hot journal names the transaction both files share.
        const long long p = KilledChild::Read(store, points), n = KilledChild::Read(ClientFile(), client);
        EXPECT_TRUE((n == 0 && p == 0) || (n == 2 * Rows && p == Rows)) << "run " << run << ": " << n << ", " << p;
        // The check above ties the two counts together, so the points alone show that a finished
        // run stored everything.
        if (finished) {
            EXPECT_EQ(p, Rows) << run;
        }
    }
    EXPECT_GT(killed, 0) << "no run was cut short";
}

} // namespace
