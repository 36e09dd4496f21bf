// The favourite reports in the client register, two users sharing client datasets with same-named favourites and
// a shared row: each user lists, renames and deletes only the rows they see; a name holding both quote kinds is
// renamed whole; the cleaned caption; adding with and without replace; a fault after the replace delete and one on
// the third row of the terminology pass leave every row as it was.
#include "vek/reports/ReportFavourites.h"

#include "tests/support/HostileNames.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Errors.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"

#include "lib/ovdata/ovData.h"

#include <gtest/gtest.h>

namespace {

using namespace ReportFavourites;

const QString CB = QStringLiteral("VEKCBLocal");

class ReportFavouritesTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        Global::SharedData = true;
        Errors::SetPresenter([this](const Errors::TErrorTrapRequest &R) {
            Traps << R.Routine;
            return 0;
        });
        for (const char *row : {"('RepFav12', 'alice', 'Paddock Reports', 'Summary', 'Wheat', '12', '0')",
                                "('RepFav12', 'bob', 'Paddock Reports', 'Summary', 'Wheat', '12', '0')",
                                "('RepFav12', NULL, 'Paddock Reports', 'Summary', 'Everybody''s', '12', '1')",
                                "('RepFavB40', 'bob', 'Budget Reports', '', 'Margins', '40', 'x')"})
            Exec(QStringLiteral("INSERT INTO Config ([Domain], UserName, Value1, Value2, Value3, Value4, Value5) VALUES ") +
                     QLatin1String(row),
                 CB);
        As(QStringLiteral("alice"));
    }
    void TearDown() override
    {
        Global::SetWindowsUserNameOverride(QString());
        Global::SharedData = false;
        Errors::SetPresenter(nullptr);
        TVekDataFixture::TearDown();
    }
    static void As(const QString &User) { Global::SetWindowsUserNameOverride(User); }
    QStringList Names()
    {
        QStringList names;
        for (const TFavouriteRow &r : LoadFavourites())
            names << r.Domain + u'/' + r.ReportName;
        return names;
    }
    // Every row of the register's Config, in a fixed order.
    static QString All()
    {
        QStringList rows;
        auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM Config ORDER BY [Domain], UserName, Value3"), {}, CB);
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList values;
            for (const char *f : {"Domain", "UserName", "Value1", "Value2", "Value3", "Value4", "Value5"})
                values << q->FieldByName(QLatin1String(f))->AsString();
            rows << values.join(u'/');
        }
        return rows.join(QStringLiteral("; "));
    }
    QStringList Traps;
};

TEST_F(ReportFavouritesTest, EachUserSeesRenamesAndDeletesOnlyTheirOwnAndTheSharedRows)
{
    EXPECT_EQ(Names(), (QStringList{"RepFav12/Everybody's", "RepFav12/Wheat"}));
    As(QStringLiteral("bob"));
    const std::vector<TFavouriteRow> bob = LoadFavourites();
    ASSERT_EQ(bob.size(), 3u);
    EXPECT_TRUE(bob[2].Budget());
    EXPECT_EQ(bob[2].ReportIndex, -1); // "x" is no number
    EXPECT_EQ(bob[0].CommandID, 12);

    // Bob renames his "Wheat"; Alice's keeps its name.
    const QString hostile = QStringLiteral("Bob's \"best\" wheat");
    EXPECT_TRUE(RenameFavourite(QStringLiteral("RepFav12"), QStringLiteral("Wheat"), hostile));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value3 FROM Config WHERE UserName = 'bob' AND [Domain] = 'RepFav12'"), CB), hostile);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value3 FROM Config WHERE UserName = 'alice'"), CB), QStringLiteral("Wheat"));
    // Cleaned and cut; a name that cleans to nothing changes nothing.
    EXPECT_FALSE(RenameFavourite(QStringLiteral("RepFav12"), hostile, QStringLiteral(" & ... ")));
    EXPECT_TRUE(RenameFavourite(QStringLiteral("RepFav12"), hostile, QStringLiteral("Crops && Costs...") + QString(90, u'x')));
    const QString renamed = Scalar(QStringLiteral("SELECT Value3 FROM Config WHERE UserName = 'bob' AND [Domain] = 'RepFav12'"), CB);
    EXPECT_EQ(renamed.size(), 80);
    EXPECT_TRUE(renamed.startsWith(QStringLiteral("Crops and Costsxxx"))) << renamed.toStdString();
    // The command and index stay.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value4 & '/' & Value5 FROM Config WHERE UserName = 'bob' AND [Domain] = "
                                    "'RepFav12'"), CB), QStringLiteral("12/0"));
    for (const QString &name : TestSupport::HostileNames()) {
        ASSERT_TRUE(RenameFavourite(QStringLiteral("RepFav12"), renamed, name.left(80)) || CleanMenuCaption(name).isEmpty());
        const QString now = Scalar(QStringLiteral("SELECT Value3 FROM Config WHERE UserName = 'bob' AND [Domain] = 'RepFav12'"), CB);
        if (!CleanMenuCaption(name).isEmpty()) {
            EXPECT_EQ(now, CleanMenuCaption(name.left(80)).left(80)) << name.toStdString();
            ASSERT_TRUE(RenameFavourite(QStringLiteral("RepFav12"), now, renamed));
        }
    }

    // Alice deletes her "Wheat": Bob's rows stay; then Delete All takes hers and the shared row only.
    As(QStringLiteral("alice"));
    DeleteFavourite(QStringLiteral("RepFav12"), QStringLiteral("Wheat"));
    EXPECT_EQ(Names(), QStringList{"RepFav12/Everybody's"});
    DeleteAllFavourites();
    EXPECT_EQ(Names(), QStringList());
    As(QStringLiteral("bob"));
    EXPECT_EQ(Names().size(), 2);
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join(u',').toStdString();
}

TEST_F(ReportFavouritesTest, CaptionsAreCleaned)
{
    EXPECT_EQ(CleanMenuCaption(QStringLiteral("  Crop &Rotation && Margins...  ")), QStringLiteral("Crop Rotation and Margins"));
    EXPECT_EQ(CleanMenuCaption(QStringLiteral("&")), QString());
}

TEST_F(ReportFavouritesTest, AddingAppendsOnceReplacesTheDomainAndAFaultLeavesEveryRow)
{
    StoreFavourite(false, 12, QStringLiteral("Paddock Reports"), QString(), QStringLiteral("Barley"), 3, false);
    StoreFavourite(false, 12, QStringLiteral("Paddock Reports"), QString(), QStringLiteral("Barley"), 3, false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Config WHERE Value3 = 'Barley'"), CB), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UserName & '/' & Value4 & '/' & Value5 FROM Config WHERE Value3 = 'Barley'"), CB),
              QStringLiteral("alice/12/3"));
    const QString before = All();
    // A fault after the replace delete: the delete is undone.
    RawSQL(RegisterFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON Config WHEN NEW.Value3 = 'Oats' "
                                          "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    EXPECT_ANY_THROW(StoreFavourite(false, 12, QString(), QString(), QStringLiteral("Oats"), 0, true));
    EXPECT_EQ(All(), before);
    RawSQL(RegisterFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    StoreFavourite(true, 40, QStringLiteral("Budget Reports"), QString(), QStringLiteral("Oats"), 0, true);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Config WHERE [Domain] = 'RepFavB40'"), CB), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value3 FROM Config WHERE [Domain] = 'RepFavB40'"), CB), QStringLiteral("Oats"));
}

TEST_F(ReportFavouritesTest, TheTermsReachEveryUsersFavouritesOrNone)
{
    Exec(QStringLiteral("UPDATE Config SET Value1 = 'Paddock Summary', Value3 = 'All Paddocks' WHERE Value3 <> 'Margins'"), CB);
    Exec(QStringLiteral("INSERT INTO Config ([Domain], Value1) VALUES ('PaddockOptions', 'Paddock')"), CB);
    Global::SetFarmPaddockTerms(
        {QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Farms"), QStringLiteral("Paddocks")});
    Global::RememberTermsAsPrevious();
    Global::SetFarmPaddockTerms(
        {QStringLiteral("Station"), QStringLiteral("Block"), QStringLiteral("Stations"), QStringLiteral("Blocks")});
    const QString before = All();
    // The third row to change (the shared one, after Alice's and Bob's) fails: nothing changes, the trap names the routine.
    RawSQL(RegisterFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE ON Config WHEN OLD.UserName IS NULL "
                                          "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    UpdateReportFavouritesSettings();
    EXPECT_EQ(Traps, QStringList{"UpdateReportFavouritesSettings()"});
    EXPECT_EQ(All(), before);
    RawSQL(RegisterFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    UpdateReportFavouritesSettings();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Config WHERE Value1 LIKE 'Block Summary*' AND Value3 LIKE 'All Blocks*'"), CB),
              QStringLiteral("3")) << All().toStdString() << Traps.join(u',').toStdString();
    // Another setting of the register keeps its word; the client's own Config is not touched.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value1 FROM Config WHERE [Domain] = 'PaddockOptions'"), CB), QStringLiteral("Paddock"));
}

} // namespace
