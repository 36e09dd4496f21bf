// The register rules every writer keeps: names (refused characters, duplicates ignoring case and the edited row),
// area rounding and the grazable tolerance, current and retired dates, perennial statistics, emitters, indicator
// followers, the agistment farm's identity, moves and renames, and a farm's deletion limited to the current client
// for the shared reserved farm.
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/UseCountry.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/PdkRegister.h"

#include <QScopeGuard>

namespace CF = CroppingFixture;
using namespace PdkRegister;

namespace {

// Checks the PdkRegister rules by calling them directly on the cropping client's tables, then
// comparing the result or the stored rows. Tests of pure rules run a table of cases in a loop.
// Tests of writing rules prepare rows with SQL, call the function and read the rows back through
// Scalar or Paddock. The farm and paddock terms are global, so they are kept in SetUp and put back
// in TearDown, whichever test replaced them. Because the tests alter the rows, a step often
// depends on the one before it, as when a rename follows a move to another farm.
class PdkRegisterTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        // The terms are read after the base class has set up the client and put back before it
        // takes the client down, so a test may replace them without affecting the next one.
        FTerms = Global::FarmPaddockTerms();
    }
    void TearDown() override
    {
        Global::SetFarmPaddockTerms(FTerms);
        TCroppingClientTest::TearDown();
    }
    // The query is opened live because callers edit and post through it. A second call after Post
    // reads the stored row, not the first dataset's edit buffer.
    static std::unique_ptr<TovQuery> Paddock(int PdkID)
    {
        return dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PdkStats WHERE PdkID = %1").arg(PdkID),
                                 dbUtil::ooLive | dbUtil::ooReRaise);
    }
    Global::TFarmPaddockTerms FTerms;
};

TEST_F(PdkRegisterTest, NamesRefuseDuplicatesIgnoringCaseAndTheEditedRow)
{
    // Except is the row being edited, which is left out of the search for duplicates. An entry for
    // a new row has none, so every row counts against it.
    struct TCase {
        const char *Name;
        std::optional<int> Except;
        bool Taken;
    };
    // Spaces around the name and its case make no difference, but the whole name must match: "
    // NORTH " collides while "Northern" does not. Excepting FarmSouth does not free "North", since
    // the match is on FarmNorth.
    const TCase farms[] = {{"north", std::nullopt, true},     {" NORTH ", std::nullopt, true},
                           {"North", CF::FarmNorth, false},   {"North", CF::FarmSouth, true},
                           {"Northern", std::nullopt, false}, {"agistment", std::nullopt, true}};
    for (const TCase &c : farms)
        EXPECT_EQ(FarmNameTaken(QString::fromLatin1(c.Name), c.Except), c.Taken) << c.Name;
    // Farm names are unique over the whole table: another client's farm counts too.
    Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (2, 77, 'Ridge')"));
    EXPECT_TRUE(FarmNameTaken(QStringLiteral("RIDGE")));

    // Excepting Top frees only Top's own name: "CREEK" still collides with the other paddock of
    // the farm.
    const TCase paddocks[] = {{"top", std::nullopt, true},
                              {"Top ", CF::PdkTop, false},
                              {"CREEK", CF::PdkTop, true},
                              {"Hill", std::nullopt, false}}; // Hill is on the other farm
    for (const TCase &c : paddocks)
        EXPECT_EQ(PaddockNameTaken(CF::FarmNorth, QString::fromLatin1(c.Name), c.Except), c.Taken) << c.Name;
}

TEST_F(PdkRegisterTest, PaddockEntryChecksComeInOrderAndNameTheBoxToFocus)
{
    // Field names the box that gets the focus, and an empty one means the entry was accepted. The
    // refused rows each break the rule of a single box, so a wrong box shows which check has
    // changed.
    struct TCase {
        int FarmID;
        const char *Name;
        bool TotalBlank;
        double Total, Arable, Workable;
        const char *Field; // "" accepted
    };
    // The limits carry a tolerance of 0.000001. A total of 0.000001 still counts as none, and an
    // arable area of 10.000001 passes against 10 where 10.000002 does not. The workable area may
    // be the larger one, up to 15 when total and arable are both 10. "creek" is refused on
    // FarmNorth but accepted on FarmSouth, as names are compared within one farm.
    const TCase cases[] = {
        {-1, "New", false, 10, 10, 10, "Pdk"},
        {CF::FarmNorth, "  ", false, 10, 10, 10, "Pdk"},
        {CF::FarmNorth, "creek", false, 10, 10, 10, "Pdk"},
        {CF::FarmNorth, "New", true, 0, 0, 0, "Size"},
        {CF::FarmNorth, "New", false, 0.000001, 0, 0, "Size"},
        {CF::FarmNorth, "New", false, 10, 10.000002, 10, "AArea"},
        {CF::FarmNorth, "New", false, 10, 10.000001, 10, ""},
        {CF::FarmNorth, "New", false, 10, 10, 15.00001, "SeedArea"},
        {CF::FarmNorth, "New", false, 10, 10, 14.9999995, ""},
        {CF::FarmSouth, "Creek", false, 10, 10, 10, ""},
    };
    for (const TCase &c : cases) {
        TPaddockEntry entry;
        entry.FarmID = c.FarmID;
        entry.Name = QString::fromLatin1(c.Name);
        entry.TotalBlank = c.TotalBlank;
        entry.Total = c.Total;
        entry.Arable = c.Arable;
        entry.Workable = c.Workable;
        const TRefusal refusal = CheckPaddockEntry(entry);
        EXPECT_EQ(refusal.Field, QString::fromLatin1(c.Field))
            << c.Name << " " << c.Total << " " << refusal.Text.toStdString();
        // Refused() has to agree with Field, so a caller may test either. The comparison is true
        // when the expected box name is not empty.
        EXPECT_EQ(refusal.Refused(), *c.Field != 0);
    }
}

TEST_F(PdkRegisterTest, AreasRoundHalfAwayFromZeroAndTheGrazableToleranceHolds)
{
    // A tie at the third decimal moves away from zero on both sides: 1.2345 gives 1.235 and
    // -1.2345 gives -1.235, where rounding ties upwards would give -1.234.
    EXPECT_DOUBLE_EQ(RoundArea(1.2345), 1.235);
    EXPECT_DOUBLE_EQ(RoundArea(-1.2345), -1.235);
    EXPECT_DOUBLE_EQ(RoundArea(2.0004), 2.0);
    // The grazable area may exceed the total by 0.000001 before it is refused, so small floating
    // point differences between equal areas do not block a save.
    EXPECT_FALSE(GrazableAreaTooLarge(100, 100));
    EXPECT_FALSE(GrazableAreaTooLarge(100.000001, 100));
    EXPECT_TRUE(GrazableAreaTooLarge(100.0000011, 100));
    // With the terms replaced, the message has to say "block" in lower case, which shows that it
    // takes the word from the terms and does not hold "paddock" as fixed text.
    Global::SetFarmPaddockTerms(
        {QStringLiteral("Farm"), QStringLiteral("Block"), QStringLiteral("Farms"), QStringLiteral("Blocks")});
    EXPECT_EQ(GrazableAreaMessage(120, 100),
              QStringLiteral("The Grazable Area you have entered for this block is 120, which is greater than the "
                             "Total Area of 100."));
    // An area equal to the total is still in range; a negative one, or one above the total, is
    // not.
    EXPECT_TRUE(IrrigatedAreaOutOfRange(-1, 100));
    EXPECT_TRUE(IrrigatedAreaOutOfRange(100.5, 100));
    EXPECT_FALSE(IrrigatedAreaOutOfRange(100, 100));

    // The save rules: the four areas rounded with the setup right only; retired dates kept and cleared.
    const TDateTime today = 46000.75;
    // An empty QVariant stands for a null LifeEnd, both in the value set before the save and in
    // the one expected after it.
    struct TCase {
        bool SetupRight, Current;
        QVariant LifeEnd;
        double Size;
        QVariant ExpectedLifeEnd;
        double ExpectedSize;
    };
    // A current paddock loses its retired date. A retired one without a date gets today's with the
    // time cut off, 46000.75 becoming 46000, while a date already there stays at 45000. Without
    // the setup right the size keeps all its decimals, 12.3456 and not 12.346.
    const TCase cases[] = {
        {true, true, 45000.0, 12.3456, QVariant(), 12.346},
        {false, true, QVariant(), 12.3456, QVariant(), 12.3456},
        {true, false, QVariant(), 5.0005, 46000.0, 5.001},
        {true, false, 45000.0, 5, 45000.0, 5},
    };
    for (const TCase &c : cases) {
        // Each case edits the same row but sets all three fields first, so nothing is carried over
        // from the case before.
        const std::unique_ptr<TovQuery> pdk = Paddock(CF::PdkTop);
        pdk->Edit();
        pdk->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(c.Current);
        if (c.LifeEnd.isValid())
            pdk->FieldByName(QStringLiteral("LifeEnd"))->SetAsFloat(c.LifeEnd.toDouble());
        else
            pdk->FieldByName(QStringLiteral("LifeEnd"))->Clear();
        pdk->FieldByName(QStringLiteral("Size"))->SetAsFloat(c.Size);
        TSaveRules rules;
        rules.SetupRight = c.SetupRight;
        // The rules change fields of the row being edited, so they have to run between Edit and
        // Post; after Post their changes would not be part of this save.
        BeforePostPaddock(pdk.get(), rules, today);
        pdk->Post();
        const std::unique_ptr<TovQuery> saved = Paddock(CF::PdkTop);
        EXPECT_DOUBLE_EQ(saved->FieldByName(QStringLiteral("Size"))->AsFloat(), c.ExpectedSize);
        TField *lifeEnd = saved->FieldByName(QStringLiteral("LifeEnd"));
        if (c.ExpectedLifeEnd.isValid())
            EXPECT_DOUBLE_EQ(lifeEnd->AsFloat(), c.ExpectedLifeEnd.toDouble());
        else
            EXPECT_TRUE(lifeEnd->IsNull());
    }
}

TEST_F(PdkRegisterTest, PerennialStatisticsCountCurrentPlantingsOnly)
{
    Exec(QStringLiteral("UPDATE PerennialCrops SET NumOfRows = 10, TotalPlants = 3000, AvRowLength = 200, Area = 4 "
                        "WHERE AutoRecID = %1")
             .arg(CF::PerennialBlock));
    // This planting has no row length. It counts as 0, yet its 30 rows stay in the divisor, which
    // pulls the average down from 200 to 50.
    Exec(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, NumOfRows, "
                        "TotalPlants, AvRowLength, Current) VALUES (2, 1, %1, %2, %3, 2, 30, 1001, NULL, -1)")
             .arg(CF::PdkVines)
             .arg(CF::CropShiraz)
             .arg(CF::VarietyShiraz));
    // The retired planting has large figures so that counting it would be plain to see: its 99
    // rows would make the total 139 in place of 40.
    Exec(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, NumOfRows, "
                        "TotalPlants, AvRowLength, Current) VALUES (3, 1, %1, %2, %3, 9, 99, 9999, 999, 0)")
             .arg(CF::PdkVines)
             .arg(CF::CropShiraz)
             .arg(CF::VarietyShiraz));
    // The rebuild both returns the figures and stores them on the paddock's row. The test checks
    // the two separately, since either could go wrong alone.
    const TPerennialStats stats = RebuildPerennialStats(CF::PdkVines);
    EXPECT_EQ(stats.NumOfRows, 40);
    EXPECT_EQ(stats.TotalPlants, 4001);
    EXPECT_DOUBLE_EQ(stats.AvRowLength, 50);     // (200 x 10 + 0 x 30) / 40
    EXPECT_DOUBLE_EQ(stats.PlantsPerHa, 666.83); // 4001 / 6, 2 decimals
    const std::unique_ptr<TovQuery> row = Paddock(CF::PdkVines);
    EXPECT_EQ(row->FieldByName(QStringLiteral("NumOfRows"))->AsInteger(), 40);
    EXPECT_EQ(row->FieldByName(QStringLiteral("TotalPlants"))->AsInteger(), 4001);
    EXPECT_DOUBLE_EQ(row->FieldByName(QStringLiteral("AvRowLength"))->AsFloat(), 50);
    EXPECT_DOUBLE_EQ(row->FieldByName(QStringLiteral("PlantsPerHa"))->AsFloat(), 666.83);

    // Every planting retired: all four are 0.
    Exec(QStringLiteral("UPDATE PerennialCrops SET Current = 0"));
    // With nothing current, the row count and the area that serve as divisors are both 0, so the
    // averages must come out as 0 and not as a failed division.
    const TPerennialStats none = RebuildPerennialStats(CF::PdkVines);
    EXPECT_EQ(none.NumOfRows + none.TotalPlants, 0);
    EXPECT_EQ(none.AvRowLength + none.PlantsPerHa, 0);

    // The total is rows times row length divided by the emitter spacing: 10 x 200 / 0.5 = 4000.
    EXPECT_EQ(EmitterTotal(10, 200, 0.5), 4000);
    EXPECT_EQ(EmitterTotal(3, 10, 7), 4); // 4.29 rounded
    // A spacing of 0 gives no value at all, which a caller can tell from a total of 0.
    EXPECT_FALSE(EmitterTotal(10, 200, 0).has_value());
}

TEST_F(PdkRegisterTest, RecalculatedPerennialAreasAreNeverLeftAtZero)
{
    RecalcAllPerennialAreas();
    // The block has no rows: its area would be 0, so it gets 0.01.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Area FROM PerennialCrops WHERE AutoRecID = %1").arg(CF::PerennialBlock)),
              QStringLiteral("0.01"));
}

TEST_F(PdkRegisterTest, TurningAnIndicatorPaddockOffReleasesItsFollowers)
{
    // Creek follows Top, and Vines follows another indicator, 999. Only the rows pointing at the
    // paddock that was turned off may be cleared, so Vines has to keep its link.
    Exec(QStringLiteral("UPDATE PdkStats SET IsIndicatorPdk = -1 WHERE PdkID = %1").arg(CF::PdkTop));
    Exec(QStringLiteral("UPDATE PdkStats SET IndicatorPdkID = %1 WHERE PdkID = %2").arg(CF::PdkTop).arg(CF::PdkCreek));
    Exec(QStringLiteral("UPDATE PdkStats SET IndicatorPdkID = 999 WHERE PdkID = %1").arg(CF::PdkVines));
    ReleaseIndicatorFollowers(CF::PdkTop);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IndicatorPdkID FROM PdkStats WHERE PdkID = %1").arg(CF::PdkCreek)),
              QStringLiteral("<null>"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IndicatorPdkID FROM PdkStats WHERE PdkID = %1").arg(CF::PdkVines)),
              QStringLiteral("999"));
}

TEST_F(PdkRegisterTest, ANewFarmNamedAsTheAgistmentFarmWithLivestockBecomesIt)
{
    // The reserved farm is removed first so that its ID is free for the new farm to take.
    Exec(QStringLiteral("DELETE FROM Farms WHERE FarmID = -10"));
    // The name is matched whatever its case, but it earns the reserved ID only together with the
    // livestock flag. Without the flag the same name gets an ordinary number.
    EXPECT_EQ(NewFarmID(QStringLiteral("agisted LIVESTOCK"), true), AgistmentFarmID);
    EXPECT_EQ(NewFarmID(QStringLiteral("agisted LIVESTOCK"), false), 7000);
    // No farm was inserted after the call that gave 7000, yet the next number is 7001, so asking
    // for an ID already uses it up.
    EXPECT_EQ(NewFarmID(QStringLiteral("East"), true), 7001);
}

TEST_F(PdkRegisterTest, MovesAndRenamesKeepNamesUniquePerFarm)
{
    // The move has to come first: Hill is on FarmSouth, so "HILL" is a duplicate for Creek only
    // once Creek is there too.
    MovePaddock(CF::PdkCreek, CF::FarmSouth);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FarmID FROM PdkStats WHERE PdkID = %1").arg(CF::PdkCreek)),
              QString::number(CF::FarmSouth));
    EXPECT_FALSE(RenamePaddock(CF::PdkCreek, QStringLiteral("HILL")));
    EXPECT_TRUE(RenamePaddock(CF::PdkCreek, QStringLiteral("creek"))); // its own name in another case
    // The name holds both kinds of quote, so it would break an SQL text built without escaping.
    // The stored name must match it character for character.
    EXPECT_TRUE(RenamePaddock(CF::PdkCreek, QStringLiteral("Top O'Hara \"West\"")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Pdk FROM PdkStats WHERE PdkID = %1").arg(CF::PdkCreek)),
              QStringLiteral("Top O'Hara \"West\""));
}

TEST_F(PdkRegisterTest, DeletingTheAgistmentFarmLeavesTheOtherClientsRows)
{
    // The cached table lists are dropped before the three tables are registered, so that the
    // deletion reads a list which includes them.
    dbUtil::ClearTableListCaches();
    for (const char *name : {"Farms", "PdkStats", "FarmSupplyNumbers"})
        dbUtil::ExecQueriesSQL(
            QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(QLatin1String(name)));
    // The guard drops the lists again on every way out, including the early return of a failed
    // ASSERT_TRUE, so later tests do not meet a list cached here.
    const auto forget = qScopeGuard([] { dbUtil::ClearTableListCaches(); });
    Exec(QStringLiteral("INSERT INTO FarmSupplyNumbers (SupplyNumberID, ClientID, FarmID, SupplyNumber) VALUES (1, 2, "
                        "-10, 'S-2')"));
    Exec(QStringLiteral("INSERT INTO FarmSupplyNumbers (SupplyNumberID, ClientID, FarmID, SupplyNumber) VALUES (2, 1, "
                        "-10, 'S-1')"));
    // A second client sharing the file keeps agisted paddocks under the reserved farm ID too.
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (2, -10, 900, 'Away')"));
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (1, -10, 901, 'Away')"));
    ASSERT_TRUE(DeleteFarmRows(AgistmentFarmID, QStringLiteral("PdkSetup.DeleteFarmClick()")));
    // The farm's own row goes, while of the two paddocks under -10 only 901, the current client's,
    // is deleted and 900 stays.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Farms WHERE FarmID = -10")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PdkID FROM PdkStats WHERE FarmID = -10")), QStringLiteral("900"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SupplyNumber FROM FarmSupplyNumbers WHERE FarmID = -10")),
              QStringLiteral("S-2"));

    // An ordinary farm loses every row holding its ID.
    ASSERT_TRUE(DeleteFarmRows(CF::FarmSouth, QString()));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Farms WHERE FarmID = %1").arg(CF::FarmSouth)),
              QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkStats WHERE FarmID = %1").arg(CF::FarmSouth)),
              QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Farms")),
              QStringLiteral("2")); // North and the overheads farm
}

} // namespace

TEST_F(PdkRegisterTest, MilkingPlatformAndRunOffExcludeEachOtherOnANewZealandDairyFarm)
{
    // The country object and the company switch outlive the test, so the guard resets both even if
    // a check ends it early.
    const auto cleanup = qScopeGuard([] {
        Country::FreeCountryObject();
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
    });
    Exec(QStringLiteral("UPDATE Farms SET IsDairyFarm = -1 WHERE FarmID = %1").arg(CF::FarmNorth));
    struct TCase {
        const char *What;
        int Country, FarmID;
        bool Quvo;
        const char *Set;
        bool Platform, RunOff; // the flags after the one named by Set is ticked over the other
    };
    // The two flags exclude each other only when all three conditions hold: country 1, a dairy
    // farm and the Quvo setting off. If one of them fails, both flags stay ticked.
    const TCase cases[] = {
        {"platform clears run-off", 1, CF::FarmNorth, false, "IsOnMilkingPlatform", true, false},
        {"run-off clears platform", 1, CF::FarmNorth, false, "IsPartOfTheRunOff", false, true},
        {"not a dairy farm", 1, CF::FarmSouth, false, "IsOnMilkingPlatform", true, true},
        {"Australia", 0, CF::FarmNorth, false, "IsOnMilkingPlatform", true, true},
        {"Quvo setting", 1, CF::FarmNorth, true, "IsPartOfTheRunOff", true, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        UseCountry(c.Country);
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, c.Quvo);
        // The Quvo setting plays no part in this answer: it is still true in the last case,
        // although the flags no longer exclude each other there.
        EXPECT_EQ(IsNewZealandDairyFarm(c.FarmID), c.Country == 1 && c.FarmID == CF::FarmNorth);
        const int pdkID = c.FarmID == CF::FarmNorth ? CF::PdkTop : CF::PdkVines;
        const std::unique_ptr<TovQuery> pdk = Paddock(pdkID);
        pdk->Edit();
        const QString other =
            QLatin1String(c.Set) == QLatin1String("IsOnMilkingPlatform") ? "IsPartOfTheRunOff" : "IsOnMilkingPlatform";
        // The other flag is ticked first and the named one second, so both are true when the rule
        // runs. The field name passed to it decides which of them wins.
        pdk->FieldByName(other)->SetAsBoolean(true);
        pdk->FieldByName(QLatin1String(c.Set))->SetAsBoolean(true);
        ApplyMilkingPlatform(pdk.get(), QLatin1String(c.Set));
        EXPECT_EQ(pdk->FieldByName(QStringLiteral("IsOnMilkingPlatform"))->AsBoolean(), c.Platform);
        EXPECT_EQ(pdk->FieldByName(QStringLiteral("IsPartOfTheRunOff"))->AsBoolean(), c.RunOff);
        // Unticking one leaves the other as it is.
        pdk->FieldByName(QLatin1String(c.Set))->SetAsBoolean(false);
        ApplyMilkingPlatform(pdk.get(), QLatin1String(c.Set));
        // The other flag must keep what the first call left. In the first case the run-off was
        // cleared, and unticking the platform does not bring it back.
        EXPECT_EQ(pdk->FieldByName(other)->AsBoolean(),
                  other == QLatin1String("IsOnMilkingPlatform") ? c.Platform : c.RunOff);
        // Cancelling drops the edits, so the next case and the sums below start from the stored
        // flags.
        pdk->Cancel();
    }

    // The farm's grazable areas on the platform and the run-off count its current paddocks only.
    Exec(QStringLiteral("UPDATE PdkStats SET DseArea = 40, IsOnMilkingPlatform = -1 WHERE PdkID = %1").arg(CF::PdkTop));
    Exec(QStringLiteral("UPDATE PdkStats SET DseArea = 15, IsPartOfTheRunOff = -1 WHERE PdkID = %1").arg(CF::PdkCreek));
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent, DseArea, IsOnMilkingPlatform) "
                        "VALUES (1, %1, 95, 'Old', 0, 7, -1)")
             .arg(CF::FarmNorth));
    // The sums add up DseArea for each flag. The retired paddock's 7 stays out, otherwise the
    // platform would come to 47.
    const TMilkingPlatformSums sums = MilkingPlatformSums(CF::FarmNorth);
    EXPECT_DOUBLE_EQ(sums.Platform, 40);
    EXPECT_DOUBLE_EQ(sums.RunOff, 15);
}

TEST_F(PdkRegisterTest, APlantingsEmittersComeFromItsAreaAndSpacings)
{
    struct TCase {
        double Area, RowSpacing, EmitterSpacing, Scale;
        int Emitters;
    };
    // Scale turns the area into square metres, which are divided by both spacings and rounded: 2 x
    // 10000 / 3 / 0.5 = 13333.3 gives 13333, and 4046.8564224 / 2.5 / 0.75 = 2158.3 gives 2158. A
    // zero area, or a spacing of zero or less, gives 0, unlike EmitterTotal, which returns no
    // value for a zero spacing.
    const TCase cases[] = {
        {2, 3, 0.5, 10000, 13333}, // 20,000 square metres of rows 3 m apart, an emitter every half metre
        {1, 2.5, 0.75, 4046.8564224, 2158},
        {0, 3, 0.5, 10000, 0},
        {2, 0, 0.5, 10000, 0},
        {2, 3, 0, 10000, 0},
        {2, 3, -1, 10000, 0},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(PlantingEmitterTotal(c.Area, c.RowSpacing, c.EmitterSpacing, c.Scale), c.Emitters)
            << c.Area << " " << c.RowSpacing << " " << c.EmitterSpacing;
}
