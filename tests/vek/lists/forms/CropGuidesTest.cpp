// Growth stage guides: the rows a variety's items and stages call for, the stage texts, the copy from another
// variety and its chooser.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/lists/forms/CropGuides.h"

#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>

using namespace CropGuides;

namespace {

// The rows give crop 1 two varieties (11 and 12), three stages and two items without a stage, so a
// full monitoring guide for one variety is 2 x 3 = 6 rows. Variety 21 belongs to crop 2 and is
// there to stay out of crop 1's lists.
class Guides : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The crop's stages go in as 6, 5, 7, while the master list runs 5, 6, 7. The two orders
        // differ on purpose for the checks: the monitoring grid is expected in the first and the
        // leaf test grid in the second.
        for (const char *sql : {
                 "INSERT INTO CropNames (CropID, CropName) VALUES (1, 'Wheat')",
                 "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (11, 1, 'Janz')",
                 "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (12, 1, 'Sunco')",
                 "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (21, 2, 'Gairdner')",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (5, 'Flowering')",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (6, 'Tillering')",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (7, 'Booting')",
                 "INSERT INTO GrowthStages (CropID, GrowthID) VALUES (1, 6)",
                 "INSERT INTO GrowthStages (CropID, GrowthID) VALUES (1, 5)",
                 "INSERT INTO GrowthStages (CropID, GrowthID) VALUES (1, 7)",
                 "INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (20, 'Plant Count')",
                 "INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (21, 'Height')",
                 "INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (22, 'Tiller Count')",
                 "INSERT INTO CMonItems (CropID, ItemID) VALUES (1, 20)",
                 "INSERT INTO CMonItems (CropID, ItemID) VALUES (1, 21)",
                 // Monitored at one stage only: no guide.
                 "INSERT INTO CMonItems (CropID, ItemID, GrowthID) VALUES (1, 22, 6)",
                 "INSERT INTO LeafTest (Id, LongName) VALUES (70, 'Nitrogen')",
             })
            Exec(QLatin1String(sql));
    }
    void TearDown() override
    {
        // The runner is shared by all forms, so one left in place would answer the dialogs of the
        // next test.
        KeyForms::SetModalRunner(nullptr);
        TVekDataFixture::TearDown();
    }
    // Gives each grid row as stage|low|high, for example "Tillering|3.25|4.5", or "Tillering||"
    // before values are typed. All three cells must hold an item, because item() returns null for
    // a cell never set.
    static QStringList Cells(const QTableWidget *Grid)
    {
        QStringList rows;
        for (int r = 0; r < Grid->rowCount(); ++r)
            rows << Grid->item(r, 0)->text() + QLatin1Char('|') + Grid->item(r, 1)->text() + QLatin1Char('|') +
                        Grid->item(r, 2)->text();
        return rows;
    }
};

} // namespace

TEST_F(Guides, TheMonitoringGuideHasOneRowPerItemWithoutAStageAndCropStageAndMakesThemOnce)
{
    // The result is the number of rows added: two items by three stages the first time, none the
    // second time because all six are there.
    EXPECT_EQ(FillMonitoringGuide(1, 11), 6);
    EXPECT_EQ(FillMonitoringGuide(1, 11), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropMIGSGuide WHERE ItemID = 22")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropMIGSGuide WHERE VarietyID <> 11")), QStringLiteral("0"));
    // A stage gone from the master list shows as unavailable.
    Exec(QStringLiteral("DELETE FROM GrowthStagesMaster WHERE GrowthID = 7"));
    // The form is built after the deletion, so it has to find a text for stage 7 with no master
    // row to read it from.
    TfrmCropGuide form(gkMonitoring, 1, 11, MonitoringItems(1, 11));
    EXPECT_EQ(form.cbxItems()->count(), 2);
    // Items are listed by name, not by number: Height (21) comes before Plant Count (20) and is
    // the one shown first.
    EXPECT_EQ(form.cbxItems()->itemText(0), QStringLiteral("Height"));
    EXPECT_TRUE(form.cbxItems()->isEnabled());
    EXPECT_EQ(Cells(form.grdData()), (QStringList{"Tillering||", "Flowering||", "** Unavailable **||"}));
    // A value typed is saved at once.
    form.grdData()->item(1, 1)->setText(QStringLiteral("3.5"));
    // Grid row 1 is Flowering (stage 5), column 1 is the low value and the item shown is Height
    // (21), which together name the one record to look at.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LowValue FROM CropMIGSGuide WHERE VarietyID = 11 AND ItemID = 21 AND "
                                    "GrowthID = 5")),
              QStringLiteral("3.5"));
}

TEST_F(Guides, ATestItemGetsItsRowsWhenShownAndASingleItemOffersNoList)
{
    // FillTestGuide is not called beforehand, so the three rows found below come from opening the
    // form.
    TfrmCropGuide form(gkLeaf, 1, 11, {TGuideItem{70, QStringLiteral("Nitrogen")}});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Leaf Test Item Growth Stage Guides"));
    EXPECT_FALSE(form.cbxItems()->isEnabled());
    EXPECT_EQ(Cells(form.grdData()), (QStringList{"Flowering||", "Tillering||", "Booting||"}));
    // The item's name is stored in the guide rows along with its number.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Min(LongName) FROM CropLTGSGuide WHERE VarietyID = 11")),
              QStringLiteral("3|Nitrogen"));
    // Zero means the form had already made every row this call would add.
    EXPECT_EQ(FillTestGuide(gkLeaf, 1, 11, 70, QStringLiteral("Nitrogen")), 0);
    // Each test kind has its own table: filling the leaf guide leaves this one empty.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropSTGSGuide")), QStringLiteral("0"));
}

TEST_F(Guides, CopyingUpdatesMatchingRowsOfEveryItemAndAddsTheMissingOnes)
{
    FillMonitoringGuide(1, 11);
    // Equal values in all six source rows make the sums after the copy easy to work out.
    Exec(QStringLiteral("UPDATE CropMIGSGuide SET LowValue = 3.25, HighValue = 4.5 WHERE VarietyID = 11"));
    // The target has one row already, for the other item, and a row of its own the source lacks.
    Exec(QStringLiteral("INSERT INTO CropMIGSGuide (VarietyID, ItemID, GrowthID, LowValue) VALUES (12, 20, 5, 1)"));
    Exec(QStringLiteral("INSERT INTO CropMIGSGuide (VarietyID, ItemID, GrowthID, LowValue) VALUES (12, 99, 5, 8)"));
    TfrmCropGuide form(gkMonitoring, 1, 12, MonitoringItems(1, 12));
    // The runner stands in for the modal loop: it gets the dialog the click opens, and its return
    // value is the dialog's result, 1 for OK and 2 for Cancel.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *chooser = qobject_cast<TCopyGuidesForm *>(Dialog);
        // ASSERT_NE cannot be used here, since it returns no value and this lambda must return an
        // int; hence the separate null test.
        EXPECT_NE(chooser, nullptr);
        if (!chooser)
            return 2;
        EXPECT_EQ(chooser->VarList()->count(), 2); // the variety being edited is listed too
        chooser->VarList()->setCurrentRow(0);
        EXPECT_EQ(chooser->VarList()->currentItem()->text(), QStringLiteral("Janz"));
        return 1;
    });
    form.CopyAllClick();
    // Six rows of 3.25 and 4.5 give 19.5 and 27. Had the row already there kept its 1, the low sum
    // would be 17.25; had it been doubled, the count would be 7.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Sum(LowValue) & '|' & Sum(HighValue) FROM CropMIGSGuide "
                                    "WHERE VarietyID = 12 AND ItemID <> 99")),
              QStringLiteral("6|19.5|27"));
    // A row the source has no match for is neither deleted nor changed.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LowValue FROM CropMIGSGuide WHERE VarietyID = 12 AND ItemID = 99")),
              QStringLiteral("8"));
    // The open form shows the copied values without being built again.
    EXPECT_EQ(Cells(form.grdData()).first(), QStringLiteral("Tillering|3.25|4.5"));
}

TEST_F(Guides, TheChooserNotesWhenNoVarietyHasGuidesAndCancelChangesNothing)
{
    // No runner is set yet: with no guides to offer, the function must give its note and return -1
    // without opening the chooser.
    EXPECT_EQ(SelectGuideSourceVariety(QStringLiteral("SAP"), 1), -1);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Sorry... No guides have been set up for the crop type"));
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Copy Guides "));

    FillMonitoringGuide(1, 11);
    // A row is selected and then the dialog cancelled, so the -1 below depends on the result and
    // not on an empty selection.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *chooser = qobject_cast<TCopyGuidesForm *>(Dialog);
        if (chooser)
            chooser->VarList()->setCurrentRow(0);
        return 2;
    });
    EXPECT_EQ(SelectGuideSourceVariety(QString(), 1), -1);
    // OK with nothing selected gives nothing either.
    KeyForms::SetModalRunner([](QDialog *) { return 1; });
    EXPECT_EQ(SelectGuideSourceVariety(QString(), 1), -1);
}
