// Other costs and income: a farm row shared out over the farm's current paddocks with summaries by arable area,
// replaced when edited and removed with the farm row; one URI per share; rows without an item dropped; totals
// rebuilt on Close only after a change.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/dbUtil.h"
#include "vek/records/forms/OtherCostsRecs.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>

namespace CF = CroppingFixture;

namespace {

// Works the costs form through its datasets, as a user would through the grids, and then reads the
// stored rows back. Posting a farm row writes one share per eligible paddock in proportion to its
// arable area. Editing the farm row replaces these shares and deleting it removes them. Rows
// entered for a single paddock take another path: they stay unshared and reach the paddock's
// season summary when the form is closed. Budget mode, user rights and configuration are shared
// state, which the fixture sets up and puts back around each test.
const QString Year = CF::SeasonNew;

class OtherCostsRecs : public TVekDataFixture {
protected:
    // Item 1 is a cost (type 0) with a default amount of 55, item 2 an income (type -1). The areas
    // 70 and 30 add up to 100, so a farm amount of 1000 splits into 700 and 300. Admin rights let
    // the form add and edit rows.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({2, 3, 4});
        Exec(QStringLiteral("INSERT INTO OtherCostItems (OtherCostID, OtherCostName, OtherCostType, DefaultAmount, "
                            "ClientID) VALUES (1, 'Rent', 0, 55, 1)"));
        Exec(QStringLiteral("INSERT INTO OtherCostItems (OtherCostID, OtherCostName, OtherCostType, DefaultAmount, "
                            "ClientID) VALUES (2, 'Agistment income', -1, 0, 1)"));
        Arable(70, 30);
        UserCaps::Permissions()->AssignAdmin();
    }
    // Budget mode is asked for and left before the context is reset, while the context can still
    // say that it is on. The rights are rebuilt because one test takes write access away.
    void TearDown() override
    {
        UserCaps::ResetUserFlags();
        UserCaps::RebuildPermissions(0, 0);
        if (PABR::InBudgetMode())
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    void Arable(double Top, double Creek)
    {
        Exec(QStringLiteral("UPDATE PdkStats SET AArea = %1 WHERE PdkID = %2").arg(Top).arg(CF::PdkTop));
        Exec(QStringLiteral("UPDATE PdkStats SET AArea = %1 WHERE PdkID = %2").arg(Creek).arg(CF::PdkCreek));
    }
    // Opens the form for the farm as a whole: -999 and an empty name take the places where the
    // paddock tests pass PdkTop and "Top".
    std::unique_ptr<TfmOtherCostsRecs> FarmForm()
    {
        return std::make_unique<TfmOtherCostsRecs>(CF::FarmNorth, -999, Year, QStringLiteral("North"), QString());
    }
    // A farm row of the item, posted through the grid's path: item first (its default amount comes in), then
    // the amount.
    void AddFarmRow(TfmOtherCostsRecs &Form, int Item, double Amount)
    {
        // True chooses the farm grid and false the paddock grid. The ASSERT below leaves just this
        // helper, so the calling test carries on after a failure.
        Form.AppendRow(true);
        ASSERT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
        // Choosing the item overwrites TotalAmount with the item's default, so the amount has to
        // be set afterwards.
        Form.qryFarmCosts->FieldByName(QStringLiteral("OtherCostID"))->SetAsInteger(Item);
        Form.qryFarmCosts->Post();
        // The second Post is an edit of a stored row. The shares a test then sees have to follow
        // the final amount and not the default of the first Post.
        Form.qryFarmCosts->Edit();
        Form.qryFarmCosts->FieldByName(QStringLiteral("TotalAmount"))->SetAsFloat(Amount);
        Form.qryFarmCosts->Post();
    }
    // "PdkID=amount" of the shared-out rows, by paddock.
    QStringList Shares(int PABRID = 0)
    {
        // Reads the table itself and not the form's grid, so rows hidden by the form are seen too.
        // The PABRID separates actual rows (0) from those of a budget.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT PdkID, TotalAmount, GroupID, IsProrateredCost FROM OtherCostRecs WHERE IsFarmCost = 0 "
                           "AND PABRID = %1 ORDER BY PdkID")
                .arg(PABRID),
            dbUtil::ooReRaise);
        QStringList out;
        for (q->First(); !q->Eof(); q->Next()) {
            // Each share must carry the flag that marks it as shared out, which sets it apart from
            // a row typed in for one paddock.
            EXPECT_TRUE(q->Field(3)->AsBoolean());
            out << QStringLiteral("%1=%2").arg(q->Field(0)->AsInteger()).arg(q->Field(1)->AsFloat());
        }
        return out;
    }
};

TEST_F(OtherCostsRecs, FarmRowIsSharedOutByArableAreaReplacedWhenEditedAndDeletedWithTheFarmRow)
{
    auto form = FarmForm();
    form->AppendRow(true);
    form->qryFarmCosts->FieldByName(QStringLiteral("OtherCostID"))->SetAsInteger(1);
    EXPECT_DOUBLE_EQ(form->qryFarmCosts->FieldByName(QStringLiteral("TotalAmount"))->AsFloat(), 55);
    // Drops the row that was begun just to look at the default, so that the counts below start
    // from nothing.
    form->qryFarmCosts->Cancel();

    AddFarmRow(*form, 1, 1000);
    const QString top = QString::number(CF::PdkTop), creek = QString::number(CF::PdkCreek);
    // 1000 * 70 / 100 = 700 for one paddock and 1000 * 30 / 100 = 300 for the other.
    EXPECT_EQ(Shares(), QStringList({top + "=700", creek + "=300"}));
    // The group number ties the shares to their farm row. Both shares must carry it, since it is
    // what tells them apart from the shares of another farm row.
    const QString group = form->qryFarmCosts->FieldByName(QStringLiteral("GroupID"))->AsString();
    EXPECT_GT(group.toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM OtherCostRecs WHERE IsFarmCost = 0 AND GroupID = %1").arg(group)),
              "2");
    // Every share is a record of its own.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT URI) FROM OtherCostRecs WHERE IsFarmCost = 0 AND URI <> ''")),
              "2");
    // The paddock grid shows the shares with the farm-wide box ticked (the default), in the columns of the
    // fields read anew.
    EXPECT_EQ(form->qryPdkCosts->RecordCount(), 2);
    QStringList columns;
    for (int c = 0; c < form->grdPdk->ColumnCount(); ++c)
        columns << form->grdPdk->ColumnField(c)->FieldName();
    EXPECT_EQ(columns, QStringList({"PdkID", "OtherCostID", "TotalAmount"}));
    // Compares the pointers: the column has to use the dataset's present field object, not one
    // left from before the rows were read again.
    EXPECT_EQ(form->grdPdk->ColumnField(0), form->qryPdkCosts->FieldByName(QStringLiteral("PdkID")));
    // The grids show the rows added.
    EXPECT_EQ(form->grdFarm->verticalHeader()->count(), 1);
    EXPECT_EQ(form->grdPdk->verticalHeader()->count(), 2);

    form->qryFarmCosts->Edit();
    form->qryFarmCosts->FieldByName(QStringLiteral("TotalAmount"))->SetAsFloat(2000);
    form->qryFarmCosts->Post();
    // 2000 gives 1400 and 600. Two entries and not four show that the old shares were replaced.
    EXPECT_EQ(Shares(), QStringList({top + "=1400", creek + "=600"}));

    // Deleting a row still being added drops only that row: the stored one and its shares stay.
    form->AppendRow(true);
    form->DeleteRow(true);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM OtherCostRecs WHERE IsFarmCost <> 0")), "1");
    EXPECT_EQ(Shares(), QStringList({top + "=1400", creek + "=600"}));

    // No row is being added any more, so this time the stored farm row goes, and its shares with
    // it.
    form->DeleteRow(true);
    EXPECT_TRUE(Shares().isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM OtherCostRecs")), "0");
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // Both paddocks still count as changed although their shares are gone, because their totals
    // have to be rebuilt after a deletion too. Each is listed once despite the repeated posts.
    EXPECT_EQ(form->ChangedPdks().size(), 2);
}

TEST_F(OtherCostsRecs, SharesDivideByTheArableAreaOfPaddocksWithSummaries)
{
    // Each case changes one thing more than the one before.
    struct TCase {
        const char *Name;
        QStringList Changes;
        QStringList Expected;
    };
    const QString top = QString::number(CF::PdkTop), creek = QString::number(CF::PdkCreek);
    // In the first case the areas add up to 0 and each share becomes 0 instead of failing on the
    // division. In the second, the paddock that is not current gets no row, while the other one,
    // still with area 0, gets a row of 0. In the third, the paddock without a summary drops out
    // and the remaining one takes 1000 * 30 / 30 = 1000.
    const TCase cases[] = {
        {"total area 0 gives 0",
         {QStringLiteral("UPDATE PdkStats SET AArea = 0 WHERE PdkID IN (%1, %2)").arg(top, creek)},
         {top + "=0", creek + "=0"}},
        {"a paddock not current gets nothing",
         {QStringLiteral("UPDATE PdkStats SET AArea = 70, IsCurrent = 0 WHERE PdkID = %1").arg(top)},
         {creek + "=0"}},
        {"no summary, no share; the others divide by their own area",
         {QStringLiteral("UPDATE PdkStats SET AArea = 30, IsCurrent = -1 WHERE PdkID = %1").arg(top),
          QStringLiteral("DELETE FROM fpystats WHERE PdkID = %1 AND [Year] = '%2'").arg(creek, Year)},
         {top + "=1000"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The shares of the case before would otherwise still be in the table and be read as part
        // of this one.
        Exec(QStringLiteral("DELETE FROM OtherCostRecs"));
        for (const QString &change : c.Changes)
            Exec(change);
        auto form = FarmForm();
        AddFarmRow(*form, 1, 1000);
        EXPECT_EQ(Shares(), c.Expected);
    }
}

TEST_F(OtherCostsRecs, BudgetModeSharesOverTheBudgetSummariesUnderTheBudget)
{
    // Has to come before the form is created, as the title and the rows it works on depend on the
    // mode.
    PadGlobals::SetBudgetMode(true, CF::BudgetID);
    auto form = FarmForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Budget : Other Costs and Income for 2024"));
    AddFarmRow(*form, 1, 1000);
    // One paddock takes the full 1000 although the areas are still 70 and 30, so a paddock left
    // out of the sharing is left out of the divisor as well.
    EXPECT_EQ(Shares(CF::BudgetID), QStringList({QString::number(CF::PdkTop) + "=1000"}));
    // The farm row must carry the budget's ID too: nothing may land among the actual records.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM OtherCostRecs WHERE PABRID = 0")), "0");
}

TEST_F(OtherCostsRecs, RowWithoutItemVanishesSilentlyAndCloseRebuildsOnlyAfterAChange)
{
    {
        auto form = std::make_unique<TfmOtherCostsRecs>(CF::FarmNorth, CF::PdkTop, Year, QStringLiteral("North"),
                                                        QStringLiteral("Top"));
        form->AppendRow(false);
        form->qryPdkCosts->FieldByName(QStringLiteral("TotalAmount"))->SetAsFloat(12);
        // Returns true although nothing was stored. A row without an item is dropped, which is no
        // error and must not keep the form from closing.
        EXPECT_TRUE(form->PostPending(false));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM OtherCostRecs")), "0");
        EXPECT_TRUE(Shell.Messages.isEmpty());
        EXPECT_TRUE(Shell.Traps.isEmpty());
        form->CloseClick();
        EXPECT_FALSE(form->Changed());
    }
    // The summary still holds NULL and not 0, which shows that closing without a change did not
    // rebuild the totals.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Other1 FROM fpystats WHERE PdkID = %1 AND [Year] = '%2'")
                         .arg(CF::PdkTop)
                         .arg(Year)),
              "<null>");

    auto form = std::make_unique<TfmOtherCostsRecs>(CF::FarmNorth, CF::PdkTop, Year, QStringLiteral("North"),
                                                    QStringLiteral("Top"));
    form->AppendRow(false);
    form->qryPdkCosts->FieldByName(QStringLiteral("OtherCostID"))->SetAsInteger(1);
    form->qryPdkCosts->FieldByName(QStringLiteral("TotalAmount"))->SetAsFloat(250);
    ASSERT_TRUE(form->PostPending(false));
    // This second row is deliberately left unposted. CloseClick has to post it before it rebuilds
    // the totals, or the 90 checked below would be missing.
    form->AppendRow(false);
    form->qryPdkCosts->FieldByName(QStringLiteral("OtherCostID"))->SetAsInteger(2);
    form->qryPdkCosts->FieldByName(QStringLiteral("TotalAmount"))->SetAsFloat(90);
    form->CloseClick();
    EXPECT_TRUE(form->Changed());
    ASSERT_EQ(form->ChangedPdks().size(), 1);
    EXPECT_EQ(form->ChangedPdks().first(), qMakePair(QStringLiteral("Top"), int(CF::PdkTop)));
    // The type of the item decides the column: the cost of 250 goes to Other1, the income of 90 to
    // OtherIncome.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Other1 FROM fpystats WHERE PdkID = %1 AND [Year] = '%2'")
                         .arg(CF::PdkTop)
                         .arg(Year)),
              "250");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT OtherIncome FROM fpystats WHERE PdkID = %1 AND [Year] = '%2'")
                         .arg(CF::PdkTop)
                         .arg(Year)),
              "90");
    // Rows entered for one paddock get a group number as well, so the group alone does not mark a
    // share. The two flags, both 0 here, do.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM OtherCostRecs WHERE GroupID > 0 AND PdkID = %1 AND "
                                    "IsFarmCost = 0 AND IsProrateredCost = 0")
                         .arg(CF::PdkTop)),
              "2");
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(OtherCostsRecs, SharedOutRowsAreHiddenWithoutTheFarmWideBoxAndCannotBeDeletedFromThePaddockGrid)
{
    auto form = FarmForm();
    AddFarmRow(*form, 1, 1000);
    ASSERT_EQ(form->qryPdkCosts->RecordCount(), 2);
    form->qryPdkCosts->First();
    // Has no effect on a share. It can be removed through its farm row alone, or the shares would
    // no longer add up to the farm amount.
    form->DeleteRow(false);
    EXPECT_EQ(form->qryPdkCosts->RecordCount(), 2);
    // EAbort is the silent exception: the edit is refused without an error message.
    EXPECT_THROW(form->qryPdkCosts->Edit(), EAbort);
    form->cbxShowFarmWideCosts->setChecked(false);
    EXPECT_EQ(form->qryPdkCosts->RecordCount(), 0);
    // The form is gone before the setting is read, so the value comes from the configuration and
    // not from the tick box. The default passed is true, so false must really have been stored.
    form.reset();
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("OtherCostsShowFarm"), true));

    // Read-only cropping rights: nothing can be added.
    UserCaps::Permissions()->Cropping->SetWrite(false);
    ASSERT_TRUE(UserCaps::Permissions()->Cropping->IsReadOnly());
    form = FarmForm();
    EXPECT_FALSE(form->findChild<QPushButton *>(QStringLiteral("navFarmAdd"))->isEnabled());
    EXPECT_FALSE(form->qryFarmCosts->CanModify());
}

} // namespace
