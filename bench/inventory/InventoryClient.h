/*
 * Fills a benchmark database with items and their stock rows when MakeClient is first called, and
 * does nothing on later calls. A benchmark can therefore call it before its timed loop without
 * caring which other one ran before it. The constants are the contract with the callers: they loop
 * over kItems, address item i as 10000 + i and calculate as at AsAt. A change to the id or date
 * formulas below has to be matched there.
 */
#pragma once
// A generated client for the inventory benchmarks: 500 items (sundries, chemicals and fertilisers) with 20,000
// movements and usages between them, made once per process.

#include "bench/records/ScaledClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

namespace InventoryClient {

constexpr int kItems = 500;
// 20,000 rows over 500 items give each item 40 rows.
constexpr int kRows = 20000;
// Later than the last generated date, 45899 (45000 + 899), so a calculation up to this day takes
// in all the rows.
const TDateTime AsAt = 46100;

inline void MakeClient()
{
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        const int client = AppContext::CurrentClientID;
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            for (int i = 0; i < kItems; ++i) {
                // Items 0, 1 and 2 get types 4, 2 and 1, and so on in turn: 167 of type 4, 167 of
                // type 2 and 166 of type 1. The type 2 items alone get a ChemType letter.
                const int kind = i % 3 == 0 ? 4 : i % 3 == 1 ? 2 : 1;
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, "
                                                    "ChemType) VALUES (:C, :ID, :Name, :Kind, :Letter)"),
                                     {{QStringLiteral("C"), client},
                                      {QStringLiteral("ID"), 10000 + i},
                                      {QStringLiteral("Name"), QStringLiteral("Item %1").arg(i)},
                                      {QStringLiteral("Kind"), kind},
                                      {QStringLiteral("Letter"), kind == 2 ? QStringLiteral("H") : QString()}});
            }
            // Half the rows movements into two stores and three batches, half usage by sundry records.
            for (int r = 0; r < kRows; ++r) {
                // Row 7 belongs to item 10007 and batch B-1, and being odd is a usage with job
                // number 7. An item's rows are 500 apart, and 500 is not a multiple of 3, so they
                // pass through all three batches.
                const int item = 10000 + r % kItems;
                const QString batch = QStringLiteral("B-%1").arg(r % 3);
                if (r % 2 == 0)
                    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO Inventory (ClientID, ConID, TheDate, Quantity, "
                                                        "BatchNo, LocID, Purchase) VALUES (:C, :I, :D, 10, :B, :L, -1)"),
                                         {{QStringLiteral("C"), client},
                                          {QStringLiteral("I"), item},
                                          {QStringLiteral("D"), 45000 + r % 900},
                                          {QStringLiteral("B"), batch},
                                          {QStringLiteral("L"), 1 + r % 2}});
                else
                    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, PdkID, TheDate, ConID, "
                                                        "Quantity, BatchNo, PABRID) VALUES (:C, :J, 1, :D, :I, 2, :B, 0)"),
                                         {{QStringLiteral("C"), client},
                                          {QStringLiteral("J"), r},
                                          {QStringLiteral("D"), 45000 + r % 900},
                                          {QStringLiteral("I"), item},
                                          {QStringLiteral("B"), batch}});
            }
        });
        return true;
    }();
}

} // namespace InventoryClient
