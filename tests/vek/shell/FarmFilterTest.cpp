// The farm filter over a client database made from schema/: exclusions per user, the in-memory included list,
// the caption and the dialog's buttons.

#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/records/AreaInfo.h"
#include "vek/shell/FarmFilter.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

// Runs the farm filter against a client database that each test fills itself. Exclusions are rows
// in the FarmFilter table, and ListFilterFarms follows them at once, while IsFarmIncluded,
// AllFarmsIncluded and FilterCaption answer from an in-memory list that RefreshFarmFilter
// rebuilds. A test therefore inserts farms, excludes some, refreshes, and only then asks by name.
// The user name, the hooks, the list and the overheads flag are global, so SetUp and TearDown both
// put them back.
class FarmFilterTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // ExcludeFarm stores the current user with the row, so a fixed name makes the UserName
        // checks independent of who runs the tests.
        Global::SetWindowsUserNameOverride(QStringLiteral("alice"));
        FarmFilter::ResetFarmFilter();
        Registry::Entry<FarmFilter::TFarmFilterHooks>() = FarmFilter::TFarmFilterHooks();
        // The hook captures this fixture, so TearDown has to replace it before the fixture is
        // gone.
        Registry::Entry<FarmFilter::TFarmFilterHooks>().ShowFilterCaption = [this](const QString &Caption) {
            Shown << Caption;
        };
        AreaInfo::OverheadPaddocksInUse = false;
    }
    void TearDown() override
    {
        Registry::Entry<FarmFilter::TFarmFilterHooks>() = FarmFilter::TFarmFilterHooks();
        FarmFilter::ResetFarmFilter();
        Global::SetWindowsUserNameOverride(QString());
        AreaInfo::OverheadPaddocksInUse = false;
        TVekDataFixture::TearDown();
    }
    void Farms()
    {
        // Farm 2 carries an ampersand and a trailing blank, farm 4 belongs to another client, and
        // farm -20 is listed only while OverheadPaddocksInUse is set.
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Riverside'), "
                                  "(1, 2, 'Hill & Dale '), (1, 3, 'Back Block'), (2, 4, 'Other Client'), "
                                  "(1, -20, 'Overheads')"));
    }
    // Gives "name=id" in list order, so one comparison covers name, id and sorting. Mode 0 lists
    // the included farms and mode 1 the excluded ones; Total receives the count over both sides.
    QStringList Names(int Mode, int *Total = nullptr)
    {
        QList<FarmFilter::TFilterFarm> list;
        const int total = FarmFilter::ListFilterFarms(Mode, list);
        if (Total)
            *Total = total;
        QStringList names;
        for (const auto &farm : list)
            names << QStringLiteral("%1=%2").arg(farm.first).arg(farm.second);
        return names;
    }
    QStringList Shown;
};

TEST_F(FarmFilterTest, NothingIsIncludedBeforeTheFirstRefresh)
{
    Farms();
    // No farm is excluded here, yet the answer is false: before a refresh the in-memory list is
    // not the same as "all farms".
    EXPECT_FALSE(FarmFilter::IsFarmIncluded(QStringLiteral("Riverside")));
    FarmFilter::RefreshFarmFilter();
    EXPECT_TRUE(FarmFilter::IsFarmIncluded(QStringLiteral("Riverside")));
    EXPECT_TRUE(FarmFilter::AllFarmsIncluded());
}

TEST_F(FarmFilterTest, ListsTheClientsFarmsByNameWithTheOverheadsLastWhenInUse)
{
    Farms();
    int total = 0;
    // The trailing blank of farm 2 is gone, and neither the other client's farm nor the overheads
    // entry is listed or counted.
    EXPECT_EQ(Names(0, &total), QStringList({QStringLiteral("Back Block=3"), QStringLiteral("Hill & Dale=2"),
                                             QStringLiteral("Riverside=1")}));
    EXPECT_EQ(total, 3);
    AreaInfo::OverheadPaddocksInUse = true;
    // By name alone Overheads would come before Riverside; it is expected last.
    EXPECT_EQ(Names(0, &total), QStringList({QStringLiteral("Back Block=3"), QStringLiteral("Hill & Dale=2"),
                                             QStringLiteral("Riverside=1"), QStringLiteral("Overheads=-20")}));
    EXPECT_EQ(total, 4);
    FarmFilter::ExcludeFarm(-20);
    EXPECT_EQ(Names(1), QStringList{QStringLiteral("Overheads=-20")});
}

TEST_F(FarmFilterTest, ExclusionsOfTheUserAndOfEveryUserApplyOthersDoNot)
{
    Farms();
    // The row without a user applies to everybody and bob's row only to bob. For alice, farm 1 is
    // out through the NULL row, farm 2 through her own, and farm 3 stays in.
    ExecValues(QStringLiteral("INSERT INTO FarmFilter (UserName, ExcludedFarmID) VALUES (NULL, 1), ('bob', 3)"));
    FarmFilter::ExcludeFarm(2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UserName FROM FarmFilter WHERE ExcludedFarmID = 2")),
              QStringLiteral("alice"));
    int total = 0;
    EXPECT_EQ(Names(1, &total), QStringList({QStringLiteral("Hill & Dale=2"), QStringLiteral("Riverside=1")}));
    // Two farms are listed in this mode, but the total of 3 also counts the included one.
    EXPECT_EQ(total, 3);
    FarmFilter::RefreshFarmFilter();
    EXPECT_FALSE(FarmFilter::AllFarmsIncluded());
    // Names are compared without regard to case or outer blanks, for excluded and included farms
    // alike.
    EXPECT_FALSE(FarmFilter::IsFarmIncluded(QStringLiteral("riverside")));
    EXPECT_TRUE(FarmFilter::IsFarmIncluded(QStringLiteral("  BACK block ")));
    EXPECT_EQ(FarmFilter::FilterCaption(), QStringLiteral("Back Block"));
    // Exactly one entry: the refresh reports the caption once, and the lookups above report
    // nothing.
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Back Block")});
}

TEST_F(FarmFilterTest, CaptionDoublesAmpersandsButTheTestUsesThePlainName)
{
    Farms();
    FarmFilter::ExcludeFarm(1);
    FarmFilter::RefreshFarmFilter();
    // A single ampersand in a Qt caption marks an accelerator, so it is doubled for display. The
    // list used by IsFarmIncluded must keep the plain name, or the farm would no longer be found.
    EXPECT_EQ(FarmFilter::FilterCaption(), QStringLiteral("Back Block / Hill && Dale"));
    EXPECT_TRUE(FarmFilter::IsFarmIncluded(QStringLiteral("Hill & Dale")));
    EXPECT_FALSE(FarmFilter::IsFarmIncluded(QStringLiteral("Hill && Dale")));
}

TEST_F(FarmFilterTest, EdgeCasesOfTheAllFarmsFlag)
{
    // No farms: everything passes; all excluded: nothing does.
    FarmFilter::RefreshFarmFilter();
    EXPECT_TRUE(FarmFilter::AllFarmsIncluded());
    EXPECT_TRUE(FarmFilter::IsFarmIncluded(QStringLiteral("Anything")));
    EXPECT_EQ(FarmFilter::FilterCaption(), QString());

    Farms();
    for (int id : {1, 2, 3})
        FarmFilter::ExcludeFarm(id);
    FarmFilter::RefreshFarmFilter();
    // With all three farms excluded no included name is left, just as with no farms at all, but
    // here the flag must be false so that nothing passes.
    EXPECT_FALSE(FarmFilter::AllFarmsIncluded());
    for (const char *name : {"Riverside", "Hill & Dale", "Back Block"})
        EXPECT_FALSE(FarmFilter::IsFarmIncluded(QString::fromLatin1(name))) << name;
}

TEST_F(FarmFilterTest, TwoFarmsOfOneNameOneExcludedStillPassByName)
{
    // Both names fold to "home" once case and blanks are ignored. Farm 1 stays included, so the
    // name passes, while the flag is still false because one farm is excluded.
    ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home'), (1, 2, 'HOME ')"));
    FarmFilter::ExcludeFarm(2);
    FarmFilter::RefreshFarmFilter();
    EXPECT_FALSE(FarmFilter::AllFarmsIncluded());
    EXPECT_TRUE(FarmFilter::IsFarmIncluded(QStringLiteral("home")));
}

TEST_F(FarmFilterTest, OutsideEnterpriseModeExcludingAgainReplacesEveryUsersRow)
{
    Farms();
    ExecValues(QStringLiteral("INSERT INTO FarmFilter (UserName, ExcludedFarmID) VALUES ('bob', 1), (NULL, 1)"));
    FarmFilter::ExcludeFarm(1);
    // Adding a row without replacing the others would give 3 here, for bob, NULL and alice.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM FarmFilter WHERE ExcludedFarmID = 1")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UserName FROM FarmFilter")), QStringLiteral("alice"));
}

TEST_F(FarmFilterTest, DialogMovesFarmsAndEnablesTheButtonsThatCanAct)
{
    TfrmFarmFilt empty;
    empty.Refill();
    // A client without farms: one empty row each side, nothing to move.
    EXPECT_EQ(empty.grdMaster->rowCount(), 1);
    EXPECT_EQ(empty.grdSelect->rowCount(), 1);
    for (QPushButton *b : {empty.btnInclude, empty.btnIncAll, empty.btnExclude, empty.btnExAll})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    Farms();
    TfrmFarmFilt form;
    form.Refill();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Farm Filter"));
    // grdSelect shows the included farms and grdMaster the excluded ones. Nothing is excluded yet,
    // so only the buttons that exclude can act.
    EXPECT_FALSE(form.btnInclude->isEnabled());
    EXPECT_TRUE(form.btnExclude->isEnabled());
    // The rows are sorted by name: Back Block is 0, Hill & Dale 1 and Riverside 2, so row 1 is
    // Hill & Dale.
    form.grdSelect->setCurrentCell(1, 0);
    form.ExcludeSelected();
    EXPECT_EQ(Names(1), QStringList{QStringLiteral("Hill & Dale=2")});
    EXPECT_EQ(form.grdMaster->item(0, 0)->text(), QStringLiteral("Hill & Dale"));
    EXPECT_EQ(form.grdSelect->currentRow(), 0);
    EXPECT_TRUE(form.btnInclude->isEnabled());

    form.ExcludeAll();
    EXPECT_EQ(Names(0), QStringList());
    EXPECT_FALSE(form.btnExAll->isEnabled());
    form.IncludeAll();
    EXPECT_EQ(Names(1), QStringList());
    EXPECT_EQ(form.grdSelect->rowCount(), 3);

    form.grdSelect->setCurrentCell(0, 0);
    form.ExcludeSelected();
    form.grdMaster->setCurrentCell(0, 0);
    form.IncludeSelected();
    // Including a farm again removes its row, so one trip out and back leaves the table empty.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM FarmFilter")), QStringLiteral("0"));
}

} // namespace
