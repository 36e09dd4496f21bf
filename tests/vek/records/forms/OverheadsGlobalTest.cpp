// General overheads: the client-or-overheads conditions with the option on and off, the overhead items with the
// "PROJECTS" row, the pro-rating base of the client's current paddocks, the items' totals of a season or a
// budget, and the pro-rated share with its rounding.
#include "tests/support/HostileNames.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/Formulae.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/OverheadsGlobal.h"
#include "vek/records/forms/OverheadsDetails.h"
#include "vek/base/widgets/BrowseView.h"
#include "platform/dbcontrols/DBGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace CF = CroppingFixture;
using namespace OverheadsGlobal;

namespace {

// Does nothing unless VEK_SHOT_DIR is set, so an ordinary run writes no pictures. The folder has
// to exist already: the result of save is not looked at, and a failed write does not fail the
// test.
void SaveShot(QWidget *Window, const QString &Name)
{
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (!dir.isEmpty())
        Window->grab().save(dir + QLatin1Char('/') + Name);
}

class Overheads : public TVekDataFixture {
protected:
    // The base fixture comes first because it provides the database that the later steps write to.
    // For client 1 the rows below give Office 1000 and Accountant 50 in 2024, Office 7 in 2023,
    // and budget totals of 300 and 20; the tests' expected sums are built from these figures.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
        Formulae::CreateDefaultFormulaeRecordOn(QStringLiteral("VekLocal"));
        // A second overhead item with an account code, and another client's paddock and overhead totals.
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, AArea, ACCode, IsCurrent) VALUES "
                            "(1, -20, 15, 'Accountant', 0, 'ACC1', -1)"));
        // The area of 1000 is far larger than client 1's own paddocks, so a sum that forgets the
        // client condition gives 1158 instead of 158.
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, AArea, IsCurrent) VALUES "
                            "(2, 1, 99, 'Neighbour', 1000, -1)"));
        // Clears the Office totals first, so that the sums expected later come from the rows
        // inserted here alone.
        Exec(QStringLiteral("DELETE FROM fpystats WHERE PdkID = %1").arg(CF::PdkOffice));
        // Client 2's row carries the same farm -20 and the same item as client 1's, so nothing but
        // the client number keeps its 900 out of the totals.
        for (const auto &[client, pdk, year, total] :
             {std::tuple{1, CF::PdkOffice, "2024", 1000}, std::tuple{1, 15, "2024", 50},
              std::tuple{1, CF::PdkOffice, "2023", 7}, std::tuple{2, CF::PdkOffice, "2024", 900}})
            Exec(QStringLiteral("INSERT INTO fpystats (ClientID, FarmID, PdkID, [Year], Total) VALUES (%1, -20, %2, "
                                "'%3', %4)")
                     .arg(client)
                     .arg(pdk)
                     .arg(QLatin1String(year))
                     .arg(total));
        for (const auto &[year, total] : {std::pair{"2024", 300}, std::pair{"2025", 20}})
            Exec(QStringLiteral("INSERT INTO fpystats_Budget (ClientID, FarmID, PdkID, [Year], BudgetID, Total) VALUES "
                                "(1, -20, %1, '%2', %3, %4)")
                     .arg(CF::PdkOffice)
                     .arg(QLatin1String(year))
                     .arg(CF::BudgetID)
                     .arg(total));
    }
    void TearDown() override
    {
        // Both flags are shared by the whole process. Left on, they would change which overhead
        // items the next test gets, so they go back to off even for tests that did not touch them.
        AreaInfo::OverheadPaddocksInUse = false;
        Version::Flags().UseViticulture = false;
        TVekDataFixture::TearDown();
    }
};

} // namespace

TEST_F(Overheads, ConditionsFollowTheOption)
{
    // The two flags ask for items without and with an account code. With the option off they have
    // no effect, as the first case shows; with it on and both set, the account code drops out of
    // the condition and the farm number alone picks the items.
    struct Case {
        bool on, without, with;
        const char *expected;
    };
    const Case cases[] = {
        {false, true, true, " (T.ClientID = 1) "},
        {true, true, false, " ( (T.ClientID = 1) OR ((T.FarmID = -20) AND ((T.ACCode IS NULL) OR (Trim(T.ACCode) = ''))) ) "},
        {true, false, true,
         " ( (T.ClientID = 1) OR ((T.FarmID = -20) AND ((T.ACCode IS NOT NULL) AND (Trim(T.ACCode) <> ''))) ) "},
        {true, true, true, " ( (T.ClientID = 1) OR (T.FarmID = -20) ) "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        AreaInfo::OverheadPaddocksInUse = c.on;
        // Client 0 comes out as ClientID = 1, so zero stands for the current client. The text
        // begins and ends with a blank, which lets a caller put it straight between WHERE and AND,
        // as the query further down does.
        EXPECT_EQ(BuildClientOrOverheadPaddocksWhere(0, QStringLiteral("T"), c.without, c.with),
                  QLatin1String(c.expected));
    }
    // The condition selects what it says on the paddock register: for client 2, of the overhead items only the
    // one with an account code.
    AreaInfo::OverheadPaddocksInUse = true;
    // The brackets around the whole condition matter here. Without them the appended AND would
    // bind to the second half of the OR alone, and client 2's Neighbour would be counted along
    // with Accountant.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PdkStats AS T WHERE") +
                     BuildClientOrOverheadPaddocksWhere(2, QStringLiteral("T"), false, true) +
                     QStringLiteral("AND T.FarmID = -20")),
              "1");
}

TEST_F(Overheads, ItemsWithTheProjectsRow)
{
    struct Case {
        bool without, with, projects;
        QStringList names;
    };
    // The first case asks for the PROJECTS row too but does not get it, because the items with an
    // account code are left out. In the third case it comes with them, and the names are in
    // alphabetical order.
    const Case cases[] = {
        {true, false, true, {"Office"}},
        {false, true, false, {"Accountant"}},
        {true, true, true, {"Accountant", "Office", "PROJECTS"}},
    };
    for (const Case &c : cases) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(BuildOverheadPaddocksSQL(c.without, c.with, c.projects),
                                                        dbUtil::ooReRaise);
        QStringList names;
        for (q->First(); !q->Eof(); q->Next()) {
            names << q->FieldByName(QStringLiteral("Pdk"))->AsString();
            // These checks run only when the row is there. A missing or unwanted PROJECTS row is
            // caught by the comparison of the names after the loop.
            if (names.last() == QLatin1String("PROJECTS")) {
                EXPECT_EQ(q->FieldByName(QStringLiteral("PdkID"))->AsInteger(), -777);
                EXPECT_EQ(q->FieldByName(QStringLiteral("ACCode"))->AsString(), QStringLiteral("PROJECTS"));
            }
        }
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(Overheads, BaseTotalsAndShares)
{
    // Top 90 + Creek 50 + Vines 18: Hill is not current, the items and the other client's paddock are no base.
    EXPECT_DOUBLE_EQ(SumCurrentPaddockField(0, 0, QStringLiteral("AArea"), QString()), 158);
    // Naming a farm narrows the base: Top 90 and Creek 50 give 140, and the 18 of Vines falls away
    // because it lies on another farm. Farm 0 in the line above means no farm condition.
    EXPECT_DOUBLE_EQ(SumCurrentPaddockField(1, CF::FarmNorth, QStringLiteral("AArea"), QString()), 140);
    EXPECT_DOUBLE_EQ(SumCurrentPaddockField(2, 0, QStringLiteral("AArea"), QString()), 1000);
    // The last argument is a further SQL condition on top of the built-in ones: 158 less the 90 of
    // paddock 10 leaves 68.
    EXPECT_DOUBLE_EQ(SumCurrentPaddockField(0, 0, QStringLiteral("AArea"), QStringLiteral("PdkID <> 10")), 68);
    // The field argument may be an SQL expression. The items have no area, so AArea + 1 in effect
    // counts them: two for both kinds, one for those with an account code.
    EXPECT_DOUBLE_EQ(SumOverheadPaddocksField(true, true, 0, QStringLiteral("AArea + 1"), QString()), 2);
    EXPECT_DOUBLE_EQ(SumOverheadPaddocksField(false, true, 0, QStringLiteral("AArea + 1"), QString()), 1);

    struct Case {
        const char *what;
        int budget;
        QString year;
        int item;
        double expected;
    };
    // Item 0 means all items and an empty year means all seasons: 1000 + 50 = 1050, and 7 more
    // from 2023 makes 1057. With a budget the year is ignored, so asking for 2024 still gives 300
    // + 20 = 320.
    const Case cases[] = {
        {"the season's items of this client", 0, "2024", 0, 1050},
        {"one item", 0, "2024", CF::PdkOffice, 1000},
        {"every season", 0, "", 0, 1057},
        {"a budget: all its seasons", CF::BudgetID, "2024", 0, 320},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(GetOnFarmOverheadsTotalValue(0, c.budget, c.year, c.item, QString()), c.expected);
    }
    // The share is total times area divided by base: 1000 * 25 / 400 = 62.5. A base of zero gives
    // 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(CalculateProRateredOverheadTotalForArea(1000, 25, 400), 62.5);
    EXPECT_DOUBLE_EQ(CalculateProRateredOverheadTotalForArea(1000, 25, 0), 0);
    // Half to even at the fourth decimal: 0.03125 gives 0.0312.
    EXPECT_DOUBLE_EQ(CalculateProRateredOverheadTotalForArea(1, 1, 32), 0.0312);
    // The counterpart of the case above: 3 / 32 = 0.09375 goes up to the even 0.0938. Together the
    // two rule out both cutting off and rounding halves up.
    EXPECT_DOUBLE_EQ(CalculateProRateredOverheadTotalForArea(3, 1, 32), 0.0938);
    // Here the item's total is looked up first: Office has 1000 in 2024, and 79 of 158 is one
    // half.
    EXPECT_DOUBLE_EQ(GetOnFarmProRateredOverheadsForArea(0, 0, QStringLiteral("2024"), 79, 158, CF::PdkOffice), 500);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(Overheads, DetailsDialogListsEachItemsShare)
{
    // With viticulture on, the items with an account code are listed too (at 0); one whose code holds only blanks
    // counts as one without, and its share is shown.
    Version::Flags().UseViticulture = true;
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, AArea, ACCode, IsCurrent) VALUES "
                        "(1, -20, 16, 'Bank fees', 0, '  ', -1)"));
    // The total of 316 is chosen so that half of it, for 79 of 158, is an easily recognised 158.
    Exec(QStringLiteral("INSERT INTO fpystats (ClientID, FarmID, PdkID, [Year], Total) VALUES (1, -20, 16, '2024', 316)"));
    // The 658 handed in for the footer equals the sum of the shares that the grid should show, 158
    // for Bank fees and 500 for Office.
    TfmOverheadsDetails form(0, CF::PdkTop, QStringLiteral("2024"), true, 79, 158, 658, QString(), QStringLiteral("A"));
    form.show();
    EXPECT_EQ(form.paTitle->text(), QStringLiteral("Top - 2024"));
    EXPECT_TRUE(form.Grid->isColumnHidden(2));
    QStringList rows;
    for (int r = 0; r < form.Grid->rowCount(); ++r)
        rows << form.Grid->item(r, 0)->text() + QLatin1Char('=') + form.Grid->item(r, 1)->text();
    // Switched off once the rows have been read. The form built while it was on keeps its item
    // list, which is why Browse YTD further down still shows Accountant and PROJECTS.
    Version::Flags().UseViticulture = false;
    // Accountant has a total of 50, half of which would be 25, yet it shows 0 because of its
    // account code. The amounts are formatted with %m here as well, so the expectation follows the
    // money format in force.
    EXPECT_EQ(rows, (QStringList{SysUtils::Format(QStringLiteral("Accountant=%m"), {0.0}),
                                 SysUtils::Format(QStringLiteral("Bank fees=%m"), {158.0}),
                                 SysUtils::Format(QStringLiteral("Office=%m"), {500.0}),
                                 SysUtils::Format(QStringLiteral("PROJECTS=%m"), {0.0})}));
    EXPECT_EQ(form.laFooter->text(), SysUtils::Format(QStringLiteral("Total :  %m"), {658.0}));
    SaveShot(&form, QStringLiteral("OverheadsDetails.png"));
    // Without viticulture only the items without a code are listed, the one of blanks among them.
    {
        TfmOverheadsDetails plain(0, CF::PdkTop, QStringLiteral("2024"), true, 79, 158, 658, QString(),
                                  QStringLiteral("A"));
        QStringList items;
        for (int r = 0; r < plain.Grid->rowCount(); ++r)
            items << plain.Grid->item(r, 0)->text();
        EXPECT_EQ(items, (QStringList{"Bank fees", "Office"}));
    }
    // A paddock that is not current has no share; an item with an account code never has one.
    TfmOverheadsDetails old(0, CF::PdkHill, QStringLiteral("2024"), false, 30, 158, 0, QStringLiteral("Hill"), QString());
    // Going by the areas alone, 30 of 158 would earn a part of the 1000. The false given to the
    // constructor, for a paddock that is not current, is what makes it 0.
    EXPECT_EQ(old.ItemShare(CF::PdkOffice, QString()), 0);
    EXPECT_EQ(form.ItemShare(15, QStringLiteral("ACC1")), 0);

    // Browse YTD: the item rows with business, farm, paddock and season.
    QStringList browsed;
    // The runner takes the place of the modal browse window, so the click returns without a user.
    // It writes to a local list by reference and therefore has to be removed before that list goes
    // out of scope.
    BrowseView::SetModalRunner([&browsed](TBrowseViewForm &Browse) {
        browsed << Browse.windowTitle();
        TDataSet *q = Browse.Grid()->DataSource()->DataSet();
        if (q->FindField(QStringLiteral("Budget"))) // only for a budget
            browsed << QStringLiteral("a Budget column");
        for (q->First(); !q->Eof(); q->Next())
            browsed << q->FieldByName(QStringLiteral("Item"))->AsString() + QLatin1Char('/') +
                           q->FieldByName(QStringLiteral("Amount"))->AsString() + QLatin1Char('/') +
                           q->FieldByName(QStringLiteral("Farm"))->AsString() + QLatin1Char('/') +
                           q->FieldByName(QStringLiteral("Paddock"))->AsString() + QLatin1Char('/') +
                           q->FieldByName(QStringLiteral("Season"))->AsString();
    });
    form.btBrowseYTD->click();
    BrowseView::SetModalRunner(nullptr);
    // One window title and four item rows. A Budget column would add an entry and make it six.
    ASSERT_EQ(browsed.size(), 5);
    EXPECT_EQ(browsed.mid(1), (QStringList{"Accountant/0/North/Top/2024", "Bank fees/158/North/Top/2024", "Office/500/North/Top/2024",
                                           "PROJECTS/0/North/Top/2024"}));

    // Farm and paddock names of every kind a user may type (both quote characters among them) are shown as they
    // are.
    for (const QString &name : TestSupport::HostileNames()) {
        // The name is bound as a parameter, so storing it does not depend on its quotes. What is
        // put to the test is the query that the form builds on the click, which reads the names
        // afresh although the form was opened while the paddock was still called Top.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Farms SET Farm = :Name WHERE FarmID = %1").arg(CF::FarmNorth),
                             {{QStringLiteral("Name"), name}});
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET Pdk = :Name WHERE PdkID = %1").arg(CF::PdkTop),
                             {{QStringLiteral("Name"), name}});
        // The runner appends, so without this the rows of the previous name would still be in the
        // list.
        browsed.clear();
        BrowseView::SetModalRunner([&browsed](TBrowseViewForm &Browse) {
            TDataSet *q = Browse.Grid()->DataSource()->DataSet();
            q->First();
            browsed << q->FieldByName(QStringLiteral("Farm"))->AsString() + QLatin1Char('/') +
                           q->FieldByName(QStringLiteral("Paddock"))->AsString();
        });
        form.btBrowseYTD->click();
        BrowseView::SetModalRunner(nullptr);
        EXPECT_EQ(browsed, QStringList{name + QLatin1Char('/') + name}) << name.toStdString();
    }
}
