// The general client data update steps, one family per test, each on a client database made from schema/ that
// holds the rows the steps change.

#include "tests/vek/clients/ClientDataFixture.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/base/Registry.h"
#include "vek/machinery/ContactsRegister.h"

namespace {

// Puts a client database into an old state with ExecAll, runs update steps by name with RunStep
// and compares the tables through Rows and Scalar. Rows written by the steps carry client 3 where
// they record a client, and the master lists are filled by inserts that name another database. Two
// tests also use Registry entries, through which a step reaches code outside the clients layer:
// one puts in a recording function, the other first clears the entry and then lets
// ContactsRegister fill it. Steps in a test run in the written order on the same rows, so moving
// one can change later expectations.
class ClientDataSteps : public TClientDataFixture {};

// The lowest ID of each duplicated name keeps it, and the others get the name plus a number not
// yet in use.
TEST_F(ClientDataSteps, ConsumableNamesBecomeUniqueWithFreeNumberedNames)
{
    // Fifty characters leave no room for a number, so the renamed copy has to be shortened first.
    // Both %1 places in the insert are filled by the single arg call.
    const QString fifty(50, QLatin1Char('L'));
    // Names holding LIKE's wild cards beside names those wild cards would match: each candidate is free all the same.
    ExecAll(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, IsContaminant) VALUES (1, 'A*', NULL), "
                           "(2, 'A*', -1), (10, 'AB1', 0), (3, 'B?', 0), (4, 'B?', 0), (11, 'BX1', 0), (5, 'C#', 0), "
                           "(6, 'C#', 0), (12, 'C51', 0), (7, 'E[x]', 0), (8, 'E[x]', 0), (13, 'Ex1', 0), "
                           "(20, 'Seed', 0), (21, 'Seed', 0), (22, 'Seed', 0), (23, 'seed1', 0), (30, '%1', 0), "
                           "(31, '%1', 0), (40, 'Urea', 0)")
                .arg(fifty));
    RunStep(QStringLiteral("SetConsumableContaminants"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ConID, IsContaminant FROM Consumables WHERE ConID <= 2 ORDER BY ConID")),
              (QStringList{"1|0", "2|-1"}));

    RunStep(QStringLiteral("FixDupConsumables1"));
    // Numbers are given from the highest ID down and compared without regard to case: 'seed1'
    // blocks Seed1, so ID 22 gets Seed2 and ID 21 gets Seed3. The long name is cut to 48
    // characters before its number, which leaves two places for digits within the 50.
    const QStringList expected = {"1|A*",    "2|A*1",   "3|B?",     "4|B?1",    "5|C#",    "6|C#1",    "7|E[x]",
                                  "8|E[x]1", "10|AB1",  "11|BX1",   "12|C51",   "13|Ex1",  "20|Seed",  "21|Seed3",
                                  "22|Seed2", "23|seed1", "30|" + fifty, "31|" + fifty.left(48) + "1", "40|Urea"};
    EXPECT_EQ(Rows(QStringLiteral("SELECT ConID, Consumable FROM Consumables ORDER BY ConID")), expected);
}

// The counterpart of the shortened name above: with two places for digits, 99 is the last number
// that fits.
TEST_F(ClientDataSteps, ALongNameWithEveryNumberTakenIsLeftAsItIs)
{
    const QString base(48, QLatin1Char('K'));
    ExecAll(QStringLiteral("INSERT INTO Consumables (ConID, Consumable) VALUES (1, '%1xx'), (2, '%1xx')").arg(base));
    // Takes K...1 to K...99 under IDs 101 to 199, so no candidate of the shortened name is free.
    // The step must then end without renaming either duplicate.
    for (int n = 1; n <= 99; ++n)
        ExecAll(QStringLiteral("INSERT INTO Consumables (ConID, Consumable) VALUES (%1, '%2%3')").arg(100 + n).arg(base).arg(n));
    RunStep(QStringLiteral("FixDupConsumables1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Consumable FROM Consumables WHERE ConID <= 2")),
              (QStringList{base + "xx", base + "xx"}));
}

// Several independent steps, each with its own tables; the inserts directly above a step are its
// whole input.
TEST_F(ClientDataSteps, TestItemsPlanRegisterPestStagesAndSettings)
{
    // A URI or a nonzero ClientID gives a test item its identity. Boron 1 has neither and goes in
    // favour of 2, while 'Iron ppm' also has neither but is no duplicate and stays.
    ExecAll(QStringLiteral("INSERT INTO LeafTest (Id, LongName, URI, ClientID) VALUES (1, 'Boron ppm', NULL, 0), "
                           "(2, 'Boron ppm', 'u2', 0), (3, 'Iron ppm', NULL, 0)"));
    // Here the ClientID of 5 identifies the copy to keep, although both URIs are NULL.
    ExecAll(QStringLiteral("INSERT INTO SoilTest (Id, LongName, URI, ClientID) VALUES (1, 'pH', NULL, 0), (2, 'pH', NULL, 5)"));
    ExecAll(QStringLiteral("INSERT INTO WaterTest (Id, LongName, URI, ClientID) VALUES (1, 'EC', NULL, 0), (2, 'EC', NULL, 0)"));
    RunStep(QStringLiteral("RemoveDuplicateTestItems1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Id FROM LeafTest ORDER BY Id")), (QStringList{"2", "3"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Id FROM SoilTest")), QStringList{"2"});
    EXPECT_TRUE(Rows(QStringLiteral("SELECT Id FROM WaterTest")).isEmpty()) << "all copies without identity go";

    // The name of plan 0 comes from the budget database, so 'Home Farm' has to be there before the
    // step runs.
    ExecAll(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (1, 'Home Farm')"), QStringLiteral("VEKCBLocal"));
    ExecAll(QStringLiteral("INSERT INTO PABR (PABRID, PABRType, PABRName, ClientID) VALUES (7, 2, 'Old plan', 9), "
                           "(8, 3, 'Budget', 9)"));
    RunStep(QStringLiteral("PABRDefaults1"));
    // The old row of type 2 is replaced by the fixed row -1, and rows -2 and 0 are added for
    // client 3. The budget of type 3 keeps its ID, name and client 9.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PABRID, PABRName, PABRType, ClientID FROM PABR ORDER BY PABRID")),
              (QStringList{"-2|Verifiable|4|3", "-1|Plan|2|3", "0|Home Farm|0|3", "8|Budget|3|9"}));

    ExecAll(QStringLiteral("INSERT INTO Units (UnitID, Unit, PexFactor) VALUES (5, 'kg', NULL), (6, 'L', 2)"));
    // Data1 holds the unit ID and Data3 the factor, both as text. Unit 99 does not exist and is
    // passed over, and the row named 'Other' must not change unit 6, which keeps its 2.
    ExecAll(QStringLiteral("INSERT INTO Updates (UpdateName, Data1, Data3) VALUES ('PexUnitFactor1', '5', '1.5'), "
                           "('PexUnitFactor1', '99', '2.5'), ('Other', '6', '7')"),
            QStringLiteral("VEKQueriesLocal"));
    RunStep(QStringLiteral("PEXFactors1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT UnitID, PexFactor FROM Units ORDER BY UnitID")), (QStringList{"5|1.5", "6|2"}));

    ExecAll(QStringLiteral("INSERT INTO PestStages (PestStageID, PestStage, ShortName, IsCurrent) VALUES (1, 'small', 's', 0)"));
    RunStep(QStringLiteral("PestStageDefaults1"));
    // The stage already there keeps its spelling and its IsCurrent of 0; the five added ones are
    // current and belong to client 3.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PestStage, ShortName, IsCurrent, ClientID FROM PestStages ORDER BY PestStageID")),
              (QStringList{"small|s|0|0", "White Eggs|W|-1|3", "Brown Eggs|B|-1|3", "Very Small|VS|-1|3",
                           "Medium|M|-1|3", "Large|L|-1|3"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PestStages WHERE PestStageID >= 1000")), QStringLiteral("5"))
        << "new IDs come from the record ID counter";

    // The two flag rows differ in letter case, user and client, yet count as duplicates. One row
    // with value 1 must remain, and the row of the other domain must be untouched.
    ExecAll(QStringLiteral("INSERT INTO Config ([Domain], UserName, ClientID, Value1) VALUES ('VEK6DB', 'x', 5, '0'), "
                           "('vek6db', NULL, -2, '0'), ('Other', NULL, -2, '1')"));
    RunStep(QStringLiteral("FixDupVEK6DBConfigFlag1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT [Domain], Value1 FROM Config WHERE [Domain] IN ('VEK6DB', 'Other') "
                                  "ORDER BY [Domain]")),
              (QStringList{"Other|1", "VEK6DB|1"}));
    // Reads the flag back through ConfigFiler, which shows that the remaining row is stored where
    // a normal lookup finds it.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("VEK6DB"), false));
}

// Checks the year worked out from the date and the crop cycle month, and which days are handed on
// for the diary.
TEST_F(ClientDataSteps, PastureRecordsGetTheirSeasonAndDiaryRows)
{
    // With the cycle starting in month 7 and SeasonYear 0, 1 August 2020 belongs to 2021 and 1
    // March 2020 to 2020. A different setting would change the expected years.
    ConfigFiler::SetConfigInteger(3, QStringLiteral("CropCycleMonth"), 7);
    ConfigFiler::SetConfigInteger(3, QStringLiteral("SeasonYear"), 0);
    // Job 3 already has a year and keeps 1999; job 4 has no date, so it gets no year. A missing
    // PABRID becomes 0, and the 4 of job 2 stays.
    ExecAll(QStringLiteral("INSERT INTO PastureRecs (JobNo, TheDate, [Year], PABRID) VALUES (1, #8/1/2020#, NULL, NULL), "
                           "(2, #3/1/2020#, NULL, 4), (3, #8/1/2020#, '1999', NULL), (4, NULL, NULL, 0)"));
    QList<TDateTime> rebuilt;
    // Stands in for the diary rebuild: it checks the client and options of each call and collects
    // the dates, so no diary code has to run here.
    Registry::Entry<ClientDataServices::TValidatePAD>() = [&](int Client, int Options, TDateTime Date) {
        EXPECT_EQ(Client, 3);
        EXPECT_EQ(Options, 2);
        rebuilt << Date;
    };
    RunStep(QStringLiteral("PastureRecsToPA_Diary1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, [Year], PABRID FROM PastureRecs ORDER BY JobNo")),
              (QStringList{"1|2021|0", "2|2020|4", "3|1999|0", "4|<null>|0"}));
    // Sorted because the order of the calls is not part of the check. Jobs 1 and 3 share a date,
    // so three dated records give two calls, and job 4 without a date gives none.
    std::sort(rebuilt.begin(), rebuilt.end());
    EXPECT_EQ(rebuilt, (QList<TDateTime>{SysUtils::EncodeDate(2020, 3, 1), SysUtils::EncodeDate(2020, 8, 1)}));
}

// The first half brings three name lists into InvSuppliers, the second clears references to
// records that do not exist. IDs from 1000 up tell new contacts from the inserted ones, which lie
// below.
TEST_F(ClientDataSteps, ContactsMigrationsAndInventoryReferences)
{
    ExecAll(QStringLiteral("INSERT INTO Acquirers (AcquirerID, Acquirer) VALUES (1, 'Grain Co'), (2, 'Mill')"));
    ExecAll(QStringLiteral("INSERT INTO LabrList (LabrID, LabrName) VALUES (1, 'Joe')"));
    ExecAll(QStringLiteral("INSERT INTO QV_Suppliers (SupplierID, Supplier) VALUES (1, 'Stock Agent')"));
    // 'grain co' matches the acquirer 'Grain Co' despite the case, so no second contact may
    // appear. The types 3, 2, 1 and 0 are there for the later conversion to flags.
    ExecAll(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, Supplier, SupplierType, Is_Vendor) VALUES "
                           "(100, 'grain co', 3, 0), (101, 'Old Vendor', 2, 0), (102, 'Maker', 1, 0), (103, 'Both', 0, -1)"));
    // Supplier 999 does not exist, so this link has to be gone after the migrations.
    ExecAll(QStringLiteral("INSERT INTO ClientInvSupplier (ClientID, SupplierID) VALUES (3, 100), (3, 999)"));
    // The register's import lives above the clients floor: until it is wired the updates raise (and stay undone).
    Registry::Entry<ClientDataServices::TImportContactsFromTable>() = nullptr;
    EXPECT_ANY_THROW(ClientDataServices::ImportContactsFromTable(QStringLiteral("Acquirers"), QStringLiteral("Acquirer"), {2}));
    // Fills the registry entry that was cleared above; the three migrations need it, so this call
    // must come before them.
    ContactsRegister::Register();
    RunStep(QStringLiteral("MigrateProduceAcquirers1"));
    RunStep(QStringLiteral("MigrateLabrListToContacts2"));
    RunStep(QStringLiteral("MigrateLSSuppliersToContacts1"));
    // Is_Client depends on the source: set for an acquirer, NULL for a name from LabrList and 0
    // for a livestock supplier. 'Grain Co' is absent because it was already known.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Supplier, Is_Client, IsCurrent, ClientID FROM InvSuppliers WHERE SupplierID >= "
                                  "1000 ORDER BY SupplierID")),
              (QStringList{"Mill|-1|-1|3", "Joe|<null>|-1|3", "Stock Agent|0|-1|3"}))
        << "a source row without a current mark leaves the new contact current";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM InvSuppliers WHERE Supplier = 'Grain Co'")), QStringLiteral("1"))
        << "an existing contact of the name is kept";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ClientInvSupplier WHERE SupplierID = 999")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ClientInvSupplier WHERE SupplierID IN (SELECT SupplierID FROM "
                                    "InvSuppliers WHERE SupplierID >= 1000)")),
              QStringLiteral("0"))
        << "the import links no contact to a business unit";

    // Turns SupplierType into flags and empties it: 3 sets vendor and manufacturer, 2 vendor, 1
    // manufacturer. Type 0 adds nothing, so supplier 103 keeps the vendor flag it had.
    RunStep(QStringLiteral("MigrateInvSuppliersToContacts1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT SupplierID, Is_Vendor, Is_Manufacturer, IsCurrent, SupplierType FROM "
                                  "InvSuppliers WHERE SupplierID < 1000 ORDER BY SupplierID")),
              (QStringList{"100|-1|-1|-1|<null>", "101|-1|0|-1|<null>", "102|0|-1|-1|<null>", "103|-1|0|-1|<null>"}));
    RunStep(QStringLiteral("SetPermanentStaff"));
    RunStep(QStringLiteral("SetHarvestDest"));
    // Comparing with the full count catches a NULL in either column, since NULL = 0 is not true
    // and such a row would be missing from the first count.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM InvSuppliers WHERE Is_PermanentStaff = 0 AND HarvestDestination = 0")),
              Scalar(QStringLiteral("SELECT COUNT(*) FROM InvSuppliers")));

    // Destination 1 is the sole valid one for the inserts below, so each reference to another
    // number must become NULL while its row stays.
    ExecAll(QStringLiteral("INSERT INTO HarDsLst (HarvDestID, Destination) VALUES (1, 'Silo')"));
    ExecAll(QStringLiteral("INSERT INTO Inventory (InvID, LocID, InventoryID) VALUES (1, 1, 5), (2, 2, NULL), (3, NULL, 0)"));
    ExecAll(QStringLiteral("INSERT INTO ChemRecsBatch (LocID) VALUES (1), (7)"));
    ExecAll(QStringLiteral("INSERT INTO HarvRecs (JobNo, HarvDestID) VALUES (1, 3)"));
    ExecAll(QStringLiteral("INSERT INTO HarvRecsOther (JobNo, HarvDestID) VALUES (1, 1)"));
    // The two columns are checked separately: the first row loses its 9 and keeps its 1, the
    // second loses its 8 and keeps its 1.
    ExecAll(QStringLiteral("INSERT INTO HarvInvSales (HarvDestID, NewHarvDestID) VALUES (1, 9), (8, 1)"));
    ExecAll(QStringLiteral("INSERT INTO InvChemRecs (HarvDestID) VALUES (4)"));
    RunStep(QStringLiteral("FixInvLocID1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT InvID, LocID FROM Inventory ORDER BY InvID")),
              (QStringList{"1|1", "2|<null>", "3|<null>"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT LocID FROM ChemRecsBatch ORDER BY AutoRecID")), (QStringList{"1", "<null>"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT HarvDestID FROM HarvRecs")), QStringList{"<null>"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT HarvDestID FROM HarvRecsOther")), QStringList{"1"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT HarvDestID, NewHarvDestID FROM HarvInvSales ORDER BY AutoRecID")),
              (QStringList{"1|<null>", "<null>|1"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT HarvDestID FROM InvChemRecs")), QStringList{"<null>"});

    RunStep(QStringLiteral("UpdateNullInventoryID1"));
    const QStringList ids = Rows(QStringLiteral("SELECT InventoryID FROM Inventory ORDER BY InvID"));
    // Stops the test here if a row is missing, since the lines below index the list directly.
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(ids[0], QStringLiteral("5"));
    // Both NULL and 0 count as having no ID. The two rows get new, rising numbers from 1000 up,
    // while the existing 5 is kept.
    EXPECT_GE(ids[1].toInt(), 1000);
    EXPECT_GT(ids[2].toInt(), ids[1].toInt());
}

// Four small groups of steps on separate tables, mostly defaults and flags, ending with the
// collection of diary dates.
TEST_F(ClientDataSteps, OperationActivitiesMachineryWorkListAndDiaryDates)
{
    ExecAll(QStringLiteral("INSERT INTO OperationActivities (OperationID, ActivityID, ProcessOrder, IsVisible, CanDisable) "
                           "VALUES (1150, 1, 1, 0, 0), (1150, 2, 2, 0, 0), (1148, 3, 3, NULL, 0), (1151, 4, 2, 0, 0)"));
    RunStep(QStringLiteral("UpdateOpAct1"));
    RunStep(QStringLiteral("UpdateOpAct2"));
    // All four activities become visible, but CanDisable depends on operation and order together.
    // Activities 2 and 4 both have order 2, yet just the one in operation 1150 can be disabled;
    // activity 1 in that operation has order 1 and cannot.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ActivityID, IsVisible, CanDisable FROM OperationActivities ORDER BY ActivityID")),
              (QStringList{"1|-1|0", "2|-1|-1", "3|-1|-1", "4|-1|0"}));

    ExecAll(QStringLiteral("INSERT INTO MachOps (MachOpID, IsCurrent) VALUES (12, 0), (13, 0)"));
    ExecAll(QStringLiteral("INSERT INTO WorkList (MethodID, MachOpID) VALUES (1, NULL), (2, 5)"));
    RunStep(QStringLiteral("UpdateMachOps1"));
    RunStep(QStringLiteral("UpdateWorkList1"));
    // Just machine operation 12 is made current; 13 starts with the same 0 and shows that the step
    // does not touch its neighbours.
    EXPECT_EQ(Rows(QStringLiteral("SELECT MachOpID, IsCurrent FROM MachOps ORDER BY MachOpID")), (QStringList{"12|-1", "13|0"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT MachOpID FROM WorkList ORDER BY MethodID")), (QStringList{"0", "5"}));

    // Client 3 has day 45000 twice here and once more in the reminders, which must give a single
    // diary date.
    ExecAll(QStringLiteral("INSERT INTO Jottings (ClientID, TheDate) VALUES (3, 45000), (3, 45000), (4, 45001)"));
    ExecAll(QStringLiteral("INSERT INTO RemindersSet (ClientID, TheDate) VALUES (3, 45000), (3, 45002)"));
    ExecAll(QStringLiteral("INSERT INTO NumericData (ClientID, TheDate) VALUES (3, 45003)"));
    // This day is already listed and also comes from NumericData, so the step must not add it
    // again.
    ExecAll(QStringLiteral("INSERT INTO GPDDates (ClientID, TheDate) VALUES (3, 45003)"));
    RunStep(QStringLiteral("UpdateGPDiary1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID, TheDate FROM GPDDates ORDER BY TheDate")),
              (QStringList{"3|45000", "4|45001", "3|45002", "3|45003"}));
}

// Entries are matched by name, not by ID: the client's list takes over the master's numbers and
// the records are renumbered to match.
TEST_F(ClientDataSteps, CottonMicronairesFollowTheMasterListAndRecordsFollowTheirIDs)
{
    ExecAll(QStringLiteral("INSERT INTO CottonMicronaire (MicronID, Micronaire, RangeLow, RangeHigh) VALUES "
                           "(1, 'G4', 3.5, 4.9), (2, 'G5', 5, 5.2), (3, 'G6', 5.3, 6)"),
            QStringLiteral("VEKQueriesLocal"));
    // Two micronaires whose IDs are swapped in the master list: their records must not merge.
    ExecAll(QStringLiteral("INSERT INTO CottonMicronaire (MicronID, Micronaire) VALUES (1, 'g5'), (2, 'G4')"));
    ExecAll(QStringLiteral("INSERT INTO CottRecs (JobNo, MicronID) VALUES (1, 1), (2, 2), (3, 7)"));
    RunStep(QStringLiteral("UpdateCottonMicronaire2"));
    // 'g5' matches 'G5' without regard to case and keeps the client's spelling, but takes ID 2 and
    // the ranges of the master. G6 was missing and is added.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Micronaire, MicronID, RangeLow, RangeHigh, ClientID FROM CottonMicronaire "
                                  "ORDER BY MicronID")),
              (QStringList{"G4|1|3.5|4.9|3", "g5|2|5|5.2|3", "G6|3|5.3|6|3"}));
    // Job 1 goes from 1 to 2 and job 2 from 2 to 1. Changing 1 to 2 and then 2 to 1 in place would
    // leave both at 1. The 7 of job 3 is in neither list and stays.
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, MicronID FROM CottRecs ORDER BY JobNo")),
              (QStringList{"1|2", "2|1", "3|7"}));
}

// Some units are added or rewritten under fixed IDs from 33 to 40, others just have their scale or
// flags corrected. Unit 41 lies beyond that range and must come out unchanged.
TEST_F(ClientDataSteps, UnitsAreAddedAndTheirFlagsSet)
{
    // The flags start wrong on purpose: lb is marked metric and kg imperial. ID 33 is already in
    // use by another unit, to show what happens to a taken ID.
    ExecAll(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, URI) VALUES "
                           "(0, 'ha', 'Hectares', 'A', 1, 0, 0, NULL), (16, 'ea', 'Each', 'O', 1, 0, 0, NULL), "
                           "(19, 'lb', 'Pounds', 'M', 1, -1, 0, NULL), (20, 'ton', 'Tons', 'M', 1, 0, 0, NULL), "
                           "(25, 'ac', 'Acres', 'A', 1, 0, 0, NULL), (30, 'kg', 'Kilograms', 'M', 1, 0, -1, NULL), "
                           "(31, 'x', 'x', 'L', 1, 0, 0, NULL), (32, 'y', 'y', 'L', 1, 0, 0, NULL), "
                           "(33, 'old', 'Old', 'O', 7, 0, 0, 'keep-me'), (41, 'z', 'z', 'O', 1, 0, 0, NULL)"));
    // Flags left by the earlier steps of the same names; the steps ending in 2 have to remove
    // them.
    ExecAll(QStringLiteral("INSERT INTO Config ([Domain], ClientID, Value1) VALUES ('SystemNewKSeedUnit1', -2, '1'), "
                           "('SystemNewCMUnit1', -2, '1')"));
    for (const char *step : {"SystemNewKSeedUnit2", "SystemNewCMUnit2", "SystemNewFluidOunceUnit1",
                             "SystemNewImperialBaleUnit1", "SystemNewImperialAreaTypeUnits1", "SystemUpdateImperialUnits1",
                             "SystemUpdateUnitFlags2", "SystemUpdateVolumetricUnits1"})
        RunStep(QString::fromLatin1(step));
    // Hectares and 'Each' end with both flags set, lb and kg have theirs swapped round. Scales are
    // relative within a type: ton gets 2000 against 1 for lb, and ac gets 43560 against 1 for
    // square feet. Units 31 and 32 are renamed but keep ClientID 0 and a NULL UserDefined, while
    // rows 33 to 40 carry client 3 and 0.
    EXPECT_EQ(Rows(QStringLiteral("SELECT UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, UserDefined, "
                                  "ClientID FROM Units ORDER BY UnitID")),
              (QStringList{"0|ha|Hectares|A|1|-1|-1|<null>|0", "16|ea|Each|O|1|-1|-1|<null>|0",
                           "19|lb|Pounds|M|1|0|-1|<null>|0", "20|ton|Tons|M|2000|0|-1|<null>|0",
                           "25|ac|Acres|A|43560|0|-1|<null>|0", "30|kg|Kilograms|M|1|-1|0|<null>|0",
                           "31|mm|Millimetres|L|1|-1|0|<null>|0", "32|in|Inches|L|1|0|-1|<null>|0",
                           "33|KSeed|1000 Seeds|O|1|-1|0|0|3", QString::fromUtf8("34|M\u00B3|Cubic Metres|L|1000|-1|0|0|3"),
                           "35|Oz|Fluid Ounce US|L|0.0625|0|-1|0|3", "36|Oz|Fluid Ounce UK|L|0.05|0|-1|0|3",
                           "37|Bale|Bales|M|500|0|-1|0|3", QString::fromUtf8("38|ft\u00B2|Sq. Feet|A|1|0|-1|0|3"),
                           QString::fromUtf8("39|yd\u00B2|Sq. Yard|A|9|0|-1|0|3"),
                           QString::fromUtf8("40|in\u00B2|Sq. Inch|A|1296|0|-1|0|3"), "41|z|z|O|1|0|0|<null>|0"}));
    // The row with ID 33 is rewritten in place: name, type details and scale change, but the URI
    // that identifies it is kept.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT URI FROM Units WHERE UnitID = 33")), QStringLiteral("keep-me"));
    // Units 34 to 40 are new and must each have been given a URI, since NULL would leave them
    // without identity.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID > 33 AND UnitID < 41 AND URI IS NULL")),
              QStringLiteral("0"));
    // The star is the wild card of LIKE here. The pattern also fits SystemNewFluidOunceUnit1 and
    // SystemNewImperialBaleUnit1, so running those through RunStep must leave no flag in this
    // table either.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Config WHERE [Domain] LIKE 'SystemNew*Unit1'")), QStringLiteral("0"));
}

} // namespace
