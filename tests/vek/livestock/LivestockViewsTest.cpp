// The livestock views on the fixture client: the columns their readers use, the yards row, current-first order.

#include "tests/vek/livestock/LivestockTestBase.h"

using namespace LivestockFixture;

// Opening a view with a named column list fails as soon as one column is missing or renamed, which
// SELECT * would not show.
TEST_F(TLivestockTest, EveryViewOpensWithItsReadersColumns)
{
    const struct {
        // The text is pasted unchanged into the SELECT list, so it has to be valid SQL, with
        // brackets around names such as Current and Group.
        const char *View, *Columns;
    } views[] = {
        {"ls_CurrentStkdPdks",
         "ClientID, [Current], Pdk, PdkId, TheDate, TheTime, BodyWgt, CsIn, DSE, OutDate, OutTime, MobCode, MobId, "
         "ComeFromPdkID, Tally, [Group], IncludeInPickLists, CatID, Sequence, QMZDescription, QMZItemCode, "
         "LivestockType, LinkToAccounts, OnAgistment, TransferedIn, InternalAgistment, LinkTo_ClientID, LinkTo_MobID, "
         "LinkTo_PdkID, Sex, IsABreeder, YearBorn, SubCatID, SubCategory, SubCatShortName, NoAttributeTracking, "
         "OtherBU, Farm, FarmID, JobNo"},
        {"LS_CurrentStkdPdks", "MobID, PdkID, [Group], TheDate, CatID, Sex, SubCatId, YearBorn"},
        {"ls_StockedPaddocks", "JobNo, MobId, MobCode, PdkId, Pdk, TheDate, TheTime, OutDate, OutTime, Tally, BodyWgt, "
                               "[Current], Sequence, IncludeInPickLists"},
        {"LS_TransfersIN", "MobCode, MobId, PdkId, Tally, LinkTo_JobNo"},
        {"LSPaddockList", "ClientID, FarmID, Farm, PdkID, Pdk, DseArea, BusinessUnit, PdkMapID, LSLoggedOutToPP"},
        {"LSPdks_Reports", "PdkID, FarmID, Farm, Pdk, PdkMapID, DSEArea"},
        {"LS_Mobs", "MobID, MobCode, CatID, Category, SubCategory"},
        {"LS_StockingRates", "Farm, FarmID, Pdk, PdkID, DSEArea, StkRate, TotalNumIn, [Current]"},
        {"ls_TotalDSEs", "Farm, FarmID, Pdk, PdkID, DSEArea, StkRate, TotalNumIn, [Current]"},
        {"ls_StockingRatesMobs", "Farm, PdkID, MobID, MobCode, Tally, StkRate"},
    };
    // EXPECT_NO_THROW lets the loop go on after a failure, so one run reports each broken view by
    // its name.
    for (const auto &v : views)
        EXPECT_NO_THROW(
            QueryRows(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(v.Columns), QLatin1String(v.View))))
            << v.View;
}

// The yards are paddock -1 with farm 0, an empty farm name and no area. A second row for the
// client would lengthen the lists and fail the comparison.
TEST_F(TLivestockTest, TheYardsHaveOneRowPerClientInThePaddockViews)
{
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT ClientID, FarmID, Farm, Pdk, DseArea FROM LSPaddockList WHERE PdkID = -1")),
        QStringList{QStringLiteral("1|0||*Yards*|0")});
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT ClientID, FarmID, Farm, Pdk, DSEArea FROM LSPdks_Reports WHERE PdkID = -1")),
        QStringList{QStringLiteral("1|0||*Yards*|0")});
    // The 220 head are four mobs of 50 and the 20 steers. With an area of 0 the rate is expected
    // as 0, not as a failed division.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Pdk, TotalNumIn, StkRate FROM LS_StockingRates WHERE PdkID = -1")),
              QStringList{QStringLiteral("*Yards*|220|0")});
}

// A join on SubCatID alone would find two "A" rows for mob 101, Merino and Angus, and so list the
// mob twice.
TEST_F(TLivestockTest, TheCurrentStockingNamesMobCategoryAndSubCategoryOfItsOwnCategory)
{
    // Both categories have a sub-category "A": each mob gets its own category's.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Pdk, Tally, Category, SubCategory, SubCatShortName, IsABreeder, "
                                       "LivestockType FROM ls_CurrentStkdPdks ORDER BY MobID")),
              (QStringList{QStringLiteral("101|*Yards*|50|Sheep|Merino|Mer|True|1"),
                           QStringLiteral("102|*Yards*|50|Sheep|Merino|Mer|True|1"),
                           QStringLiteral("103|*Yards*|50|Sheep|Crossbred|Cro|False|1"),
                           QStringLiteral("104|*Yards*|50|Sheep|Crossbred|Cro|False|1"),
                           QStringLiteral("105|*Yards*|20|Cattle|Angus|Ang|False|0")}));
}

// True is stored as -1 and false as 0, so an ascending sort on Current brings the current row to
// the top without DESC.
TEST_F(TLivestockTest, SortingByCurrentPutsTheCurrentRowFirst)
{
    // A closed row with a later date than the current one.
    Exec(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, Tally, [Current]) "
                        "VALUES (1, 900, 900, %1, 101, -1, 3, 0)")
             .arg(double(Day(20))));
    // By date alone job 900 of the 20th would come first. The expected job is looked up by its
    // flag, so the test does not depend on the fixture's job numbers.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT JobNo FROM LS_StkdPdks WHERE MobID = 101 ORDER BY [Current], TheDate DESC"))
            .first(),
        Scalar(QStringLiteral("SELECT JobNo FROM LS_StkdPdks WHERE MobID = 101 AND [Current] <> 0")));
}

TEST_F(TLivestockTest, TheStockingRatesCountTheMobRatingOrTheCategoryDefault)
{
    using LSJobServices::LSWizardData;
    // The jobs are applied in date order, ewes on the 5th and steers on the 6th, and end up
    // together in one paddock so that the two ratings add up.
    TJob move;
    move.MobID = MobEwes;
    move.FromPdkID = Yards;
    move.Dests = {{PdkTop, 40, 0}};
    move.Date = Day(5);
    Apply(move, false);
    TJob steers;
    steers.MobID = MobSteers;
    steers.FromPdkID = Yards;
    steers.Dests = {{PdkTop, 10, 0}};
    steers.Date = Day(6);
    Apply(steers, false);
    // 40 ewes at the sheep rating 1.5 and 10 steers at the rating 1 of a category without one, on 20 ha.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Farm, Pdk, TotalNumIn, TotalDSE, StkRate, [Current] FROM "
                                       "LS_StockingRates WHERE PdkID = %1")
                            .arg(PdkTop)),
              QStringList{QStringLiteral("Riverbend|Top|50|70|3.5|-1")});
    // Per mob the same figures split up: 40 x 1.5 / 20 = 3 and 10 x 1 / 20 = 0.5, which together
    // make the paddock's 3.5.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT MobID, Tally, MobDSE, StkRate FROM ls_StockingRatesMobs WHERE PdkID = %1 "
                                 "ORDER BY MobID")
                      .arg(PdkTop)),
        (QStringList{QStringLiteral("102|40|1.5|3"), QStringLiteral("105|10|1|0.5")}));
}

// This runs on the plain data fixture because TLivestockTest builds the standard client in its
// SetUp, while here Build is called with a scale. The clock and the wizard reset are therefore set
// up by hand.
TEST_F(TVekDataFixture, TheFixtureScalesByMobsPaddocksAndDays)
{
    // Noon of 1 August 2024 as a day number. Each reading adds 1e-8 of a day, a little under a
    // millisecond, so no two readings are equal.
    Registry::Entry<dbUtil::TClock>() = [tick = 0]() mutable { return 45505.5 + 1e-8 * ++tick; };
    LSJobServices::LSWizardData().reset();
    // Two extra mobs, one extra paddock and three days: the five standard mobs, the two extra ones
    // and a move per extra mob and day give 13.
    EXPECT_EQ(Build({2, 1, 3}), 5 + 2 + 3 * 2);
    // Each extra mob sends 50 of its 100 head out of the yards on day 1, then 25 on to the next paddock each day.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE MobID >= 2000 AND [Current] <> 0 "
                                 "AND Tally > 0 ORDER BY MobID, PdkID")),
        (QStringList{QStringLiteral("2000|-1|50"), QStringLiteral("2000|10|25"), QStringLiteral("2000|12|25"),
                     QStringLiteral("2001|-1|50"), QStringLiteral("2001|11|25"), QStringLiteral("2001|13|25")}));
    // Extra paddocks are numbered from 1000 and extra mobs from 2000, which keeps them apart from
    // the standard ones.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkStats WHERE PdkID >= 1000")), QStringLiteral("1"));
    LSJobServices::LSWizardData().reset();
}
