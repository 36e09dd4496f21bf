// The inventory of consumables through the program itself, on the demonstration data of a fresh home folder: the
// main window's "Inventory of Consumables..." opens the register, where two boxes of twine are bought into one
// store, five rolls are written off and three are moved to a second store. The stored movements are checked row by
// row, and the stock per location and batch that they add up to.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(InventoryJourney, APurchaseAWriteOffAndATransferFromTheRegister)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const TRun first = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
    ASSERT_TRUE(first.Finished);
    // A sundry bought by the roll, in boxes of 20; two stores of consumables off the farm.
    for (const char *sql :
         {"INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, UserDefined) VALUES (9101, 'roll', 'rolls', 'Q', "
          "1, -1)",
          "INSERT INTO Consumables (ClientID, ConID, Consumable, Type, PurchUnits, SundUnitId, Cost, CurrentlyInUse) "
          "VALUES (2, 9201, 'Baling Twine', 4, 9101, 9101, 2.5, -1)",
          "INSERT INTO Packages (PackID, PackName, ShortName, Multiples, UnitID, HarvestUnit) VALUES (9301, "
          "'Box of 20', 'Box', 20, 9101, 0)",
          "INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) VALUES (2, 9401, "
          "'Shed A', 0, -1), (2, 9402, 'Shed B', 0, -1)"})
        ASSERT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;

    // The register's three buttons in turn; each opens the entry dialog on the newest row, the purchase.
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString script = QStringLiteral(
        "InventoryForm: btnAdd btnAdjust btnTransfer grab btnClose; "
        "InventoryMaintenanceForm: cbKind=Sundry%20Item cbItem=Baling%20Twine cbPackage=Box%20of%2020 edQuantity=2 "
        "edPrice=60 edBatchNo=TW-1 cbLocation=Shed%20A grab btOK; "
        "InventoryMaintenanceForm: rbWriteOff edQuantity=5 grab btOK; "
        "InventoryMaintenanceForm: edQuantity=3 cbLocation=Shed%20B grab btOK");
    const TRun run = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,mniInv")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), script},
                                 {QStringLiteral("VEK_SCREENSHOT"),
                                  shots.isEmpty() ? QString() : shots + QStringLiteral("/inventory-%1.png")}});
    ASSERT_TRUE(ScriptedRunDone(run, 4)) << run.Lines.join(u'\n').toStdString();

    // Two boxes of 20 at $60 a box: 40 rolls at $3; the write-off negative; the transfer's halves share their
    // merge number, batch, item and cost, one leaving Shed A and one arriving at Shed B.
    const QString columns = QStringLiteral(
        "SELECT ConID, Quantity, Cost, BatchNo, LocID, Purchase, TransactionType, PackID, Package, UseThisCost, "
        "ClientID, InventoryID > 0, MergeJobNo > 0 FROM Inventory WHERE ConID = 9201 ORDER BY InvID");
    EXPECT_EQ(Rows(data, columns).join(u'\n').toStdString(),
              (QStringList{QStringLiteral("9201|40.0|3.0|TW-1|9401|-1|P|9301|Box of 20|-1|2|1|1"),
                           QStringLiteral("9201|-5.0|3.0|TW-1|9401|0|W|9301|Box of 20|0|2|1|1"),
                           QStringLiteral("9201|-3.0|3.0|TW-1|9401|0|T|9301|Box of 20|0|2|1|1"),
                           QStringLiteral("9201|3.0|3.0|TW-1|9402|0|T|9301|Box of 20|0|2|1|1")})
                  .join(u'\n')
                  .toStdString());
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(DISTINCT MergeJobNo), COUNT(DISTINCT InventoryID) FROM "
                                        "Inventory WHERE ConID = 9201 AND TransactionType = 'T'")),
              QStringList{QStringLiteral("1|2")});
    // The purchase's price became the item's default.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Cost, CurrentlyInUse FROM Consumables WHERE ConID = 9201")),
              QStringList{QStringLiteral("3.0|-1")});
    // Stock per location and batch: what the movements add up to.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT LocID, BatchNo, SUM(Quantity) FROM Inventory WHERE ConID = 9201 "
                                        "GROUP BY LocID, BatchNo ORDER BY LocID")),
              (QStringList{QStringLiteral("9401|TW-1|32.0"), QStringLiteral("9402|TW-1|3.0")}));

    // A stock take from the register's Tools menu: the sundries of both stores listed, 30 rolls counted in Shed A
    // where 32 were calculated, and the stock adjusted: the adjustment is a copy of the store's latest movement (the
    // transfer's leaving half) for the difference.
    const TRun take = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,mniInv")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("InventoryForm: cbHideOld actSortLocation actStockTake grab btnClose; "
                         "InvSOHMaintenance: lbLocations+=Shed%20A lbLocations+=Shed%20B lbTypes+=Sundry%20Item btnGenerate "
                         "grdSOH[0,ObservedSOH]=30 grab btnApply "
                         "grab btnClose")},
         {QStringLiteral("VEK_SCREENSHOT"),
          shots.isEmpty() ? QString() : shots + QStringLiteral("/stocktake-%1.png")}});
    ASSERT_TRUE(ScriptedRunDone(take, 2)) << take.Lines.join(u'\n').toStdString();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ConID, Quantity, Cost, LocID, Purchase, UseThisCost, Package, "
                                        "IIf(TransactionType IS NULL, '', TransactionType), MergeJobNo > 0 FROM "
                                        "Inventory WHERE ConID = 9201 ORDER BY InvID DESC LIMIT 1")),
              QStringList{QStringLiteral("9201|-2.0|3.0|9401|0|0|||1")});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT SUM(Quantity) FROM Inventory WHERE ConID = 9201")),
              QStringList{QStringLiteral("33.0")});

    // The register's reports: the stock on hand by store and the month's transactions, each previewed and closed.
    const TRun reports = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,mniInv")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("InventoryForm: actSOH actTransactions btnClose; inv_SOHDate: rbByLocation btnSelectAll grab "
                         "btOK btCancel; ovPreviewForm: grab CloseBtn; InventoryReportForm: grab btOK btCancel; "
                         "ovPreviewForm: grab CloseBtn")},
         {QStringLiteral("VEK_SCREENSHOT"),
          shots.isEmpty() ? QString() : shots + QStringLiteral("/invreports-%1.png")}});
    ASSERT_TRUE(ScriptedRunDone(reports, 5)) << reports.Lines.join(u'\n').toStdString();
}

} // namespace
