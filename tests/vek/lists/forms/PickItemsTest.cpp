// The pick forms of the master lists: master and chosen grids, include and exclude with the guide clean-up,
// Add and Edit on the way, and the viticulture items a crop keeps.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VitOnlyEdition.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/lists/forms/MasterItemDialogs.h"
#include "vek/lists/forms/PickItems.h"
#include "vek/shell/Initialise.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace PickItems;

namespace {

// Exercises the pick form, which moves items between a master grid and the grid of those chosen
// for one owner, such as a crop or a fertiliser. Tests construct the form for an owner ID, select
// rows by name, call the include, exclude, add or edit actions, and then check the grids, the
// buttons and the stored rows. Dialogs opened on the way are answered by a modal runner that plays
// the user. SetUp and TearDown also save and restore process-wide state, namely the code display
// flag, the settings store and that runner.
class PickForms : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        // Must be read before the next line overwrites the flag, because TearDown puts this value
        // back.
        m_showCACode = Initialise::ShowCACode;
        // Most expectations include the code column; the test that needs the grids without it
        // switches the flag off itself.
        Initialise::ShowCACode = true;
        // The ID counter: an item created during a test gets 5000 as its key.
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (5000, 0)"));
        // Wheat has three varieties, barley one and oats none. The guide loops further down give
        // each of the four varieties a row for stage 5 with item 20 and one for stage 6 with item
        // 21, so each guide table starts with 4 x 2 = 8 rows, six of wheat and two of barley.
        for (const char *sql : {
                 "INSERT INTO CropNames (CropID, CropName) VALUES (1, 'Wheat')",
                 "INSERT INTO CropNames (CropID, CropName) VALUES (2, 'Barley')",
                 "INSERT INTO CropNames (CropID, CropName) VALUES (3, 'Oats')",
                 "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (11, 1, 'Janz')",
                 "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (12, 1, 'Sunco')",
                 "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (13, 1, 'Hartog')",
                 "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (21, 2, 'Gairdner')",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, ShortName, CACode) VALUES (5, 'Flowering', 'FLO', "
                 "'G5')",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, ShortName) VALUES (6, 'Tillering', 'TIL')",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, ShortName) VALUES (7, 'Booting', 'BOO')",
                 "INSERT INTO GrowthStages (CropID, GrowthID) VALUES (1, 5)",
                 "INSERT INTO GrowthStages (CropID, GrowthID) VALUES (1, 6)",
                 "INSERT INTO GrowthStages (CropID, GrowthID) VALUES (2, 5)",
                 "INSERT INTO GrowthStages (CropID, GrowthID) VALUES (3, 5)",
                 "INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (20, 'Plant Count', 'PC')",
                 "INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (21, 'Height', 'HT')",
                 "INSERT INTO HarvMonMaster (HarvMonID, Item, ShortName) VALUES (30, 'Moisture', 'MO')",
                 "INSERT INTO TargetsList (ItemID, ItemName, ShortName, ItemType) VALUES (40, 'Rust', 'RU', 0)",
                 "INSERT INTO TargetsList (ItemID, ItemName, ShortName, ItemType) VALUES (41, 'Aphid', 'AP', 1)",
                 "INSERT INTO TargetsList (ItemID, ItemName, ShortName, ItemType) VALUES (42, 'Ryegrass', 'RY', 2)",
                 "INSERT INTO PestList (CropID, PestID) VALUES (1, 41)",
                 "INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES (50, 'Nitrogen', 'N')",
                 "INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES (51, 'Sulphur', 'S')",
                 "INSERT INTO Consumables (ConID, Consumable, Type) VALUES (3002, 'Urea', 1)",
             })
            Exec(QLatin1String(sql));
        // Guides of stages 5 and 6 and items 20 and 21 for every variety of wheat and barley.
        for (const int variety : {11, 12, 13, 21})
            for (const int stage : {5, 6})
                for (const char *guide : {"CropMIGSGuide", "CropLTGSGuide"})
                    Exec(QStringLiteral("INSERT INTO %1 (VarietyID, ItemID, GrowthID) VALUES (%2, %3, %4)")
                             .arg(QLatin1String(guide))
                             .arg(variety)
                             .arg(stage == 5 ? 20 : 21)
                             .arg(stage));
    }
    void TearDown() override
    {
        // Dropped first, since a runner set by a test may refer to local variables of that test
        // which no longer exist.
        KeyForms::SetModalRunner(nullptr);
        Initialise::ShowCACode = m_showCACode;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

    // A cell without an item reads as an empty string. A grid holding one blank row therefore
    // gives a list with one empty string, which is how the tests recognise an emptied grid, and
    // not an empty list.
    static QStringList Column(const QTableWidget *Grid, int Column = 0)
    {
        QStringList cells;
        for (int r = 0; r < Grid->rowCount(); ++r)
            cells << (Grid->item(r, Column) ? Grid->item(r, Column)->text() : QString());
        return cells;
    }
    // Expects a header item in each column; a column without one would be dereferenced as null.
    static QStringList Headers(const QTableWidget *Grid)
    {
        QStringList headers;
        for (int c = 0; c < Grid->columnCount(); ++c)
            headers << Grid->horizontalHeaderItem(c)->text();
        return headers;
    }
    // Selects by the text in the first column and does not stop at the first hit, so among rows of
    // the same name the last one ends up current. If nothing matches, the earlier selection stays.
    static void Select(QTableWidget *Grid, const QString &Name)
    {
        for (int r = 0; r < Grid->rowCount(); ++r)
            if (Grid->item(r, 0) && Grid->item(r, 0)->text() == Name)
                Grid->setCurrentCell(r, 0);
    }
    // Guide rows per table, variety and stage: "table:variety/stage ...".
    QString Guides(const QString &Table)
    {
        // Counts the whole table with no split by variety or stage; right after SetUp the result
        // is 8 for either guide table.
        return Scalar(QStringLiteral("SELECT Count(*) FROM %1").arg(Table));
    }

private:
    // Carries the flag's earlier value from SetUp to TearDown.
    bool m_showCACode = false;
};

} // namespace

TEST_F(PickForms, IncludingAndExcludingStagesMovesRowsAndTakesTheCropsGuideRowsOfThatStage)
{
    TfrmPickItems form(PickMember(pkGrowthStages), nullptr, 1);
    EXPECT_EQ(form.pnlHead()->text(), QStringLiteral("  Growth Stages Selection : Wheat"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Growth Stages Selection List"));
    EXPECT_EQ(Headers(form.grdSelect()), (QStringList{"Item", "Sht Name", "CA Code"}));
    EXPECT_EQ(Column(form.grdSelect()), (QStringList{"Flowering", "Tillering"}));
    // Tillering was seeded without a code, and the NULL shows as an empty cell.
    EXPECT_EQ(Column(form.grdSelect(), 2), (QStringList{"G5", ""}));
    // The master grid offers just the stages not yet chosen for the crop, so of three stages
    // Booting alone is left.
    EXPECT_EQ(Column(form.grdMaster()), (QStringList{"Booting"}));

    // The last master item goes; the master grid keeps one empty row and its buttons go off.
    Select(form.grdMaster(), QStringLiteral("Booting"));
    form.Include();
    EXPECT_TRUE(form.Changed());
    EXPECT_EQ(Column(form.grdSelect()), (QStringList{"Flowering", "Tillering", "Booting"}));
    EXPECT_EQ(Column(form.grdMaster()), QStringList{""});
    EXPECT_FALSE(form.btnInclude()->isEnabled());
    EXPECT_FALSE(form.btnIncAll()->isEnabled());
    EXPECT_FALSE(form.btnEdit()->isEnabled());
    // Adding needs no selected master row, so it stays possible when there is nothing left to
    // include.
    EXPECT_TRUE(form.btnAdd()->isEnabled());

    Select(form.grdSelect(), QStringLiteral("Flowering"));
    form.Exclude();
    EXPECT_EQ(Column(form.grdSelect()), (QStringList{"Tillering", "Booting"}));
    EXPECT_EQ(Column(form.grdMaster()), QStringList{"Flowering"});
    // Stage 5's guide rows of the three wheat varieties go; barley's stay, as do the other stage's.
    for (const char *guide : {"CropMIGSGuide", "CropLTGSGuide"}) {
        // Stage 5 had four rows in each guide table, one per variety; taking the three wheat ones
        // leaves one.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE GrowthID = 5").arg(QLatin1String(guide))),
                  QStringLiteral("1"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT VarietyID FROM %1 WHERE GrowthID = 5").arg(QLatin1String(guide))),
                  QStringLiteral("21"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE GrowthID = 6").arg(QLatin1String(guide))),
                  QStringLiteral("4"));
    }
    // Wheat began with two stages, gained Booting and lost Flowering: 2 + 1 - 1 = 2.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM GrowthStages WHERE CropID = 1")), QStringLiteral("2"));
    // Barley and oats each have Flowering chosen as well. Those two rows show that the delete is
    // limited to the crop of the form.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM GrowthStages WHERE CropID <> 1")), QStringLiteral("2"));

    form.ExcludeAll();
    EXPECT_EQ(Column(form.grdSelect()), QStringList{""});
    // The stages come back sorted by name, not in the order in which they were excluded.
    EXPECT_EQ(Column(form.grdMaster()), (QStringList{"Booting", "Flowering", "Tillering"}));
    EXPECT_FALSE(form.btnExclude()->isEnabled());
    EXPECT_FALSE(form.btnExAll()->isEnabled());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM GrowthStages WHERE CropID = 1")), QStringLiteral("0"));
    // Count and lowest variety in one value: "2|21" means two rows are left and none belongs to
    // wheat, whose variety IDs 11 to 13 are all lower than 21.
    for (const char *guide : {"CropMIGSGuide", "CropLTGSGuide"})
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Min(VarietyID) FROM %1").arg(QLatin1String(guide))),
                  QStringLiteral("2|21"));
}

// Oats has Flowering chosen but no variety, so the list of varieties for the guide clean-up is
// empty. Stage 5 does have guide rows of other crops, which would vanish if an empty list were
// taken as no restriction.
TEST_F(PickForms, ACropWithoutVarietiesLosesNoGuideRows)
{
    TfrmPickItems form(PickMember(pkGrowthStages), nullptr, 3);
    form.ExcludeAll();
    EXPECT_EQ(Guides(QStringLiteral("CropMIGSGuide")), QStringLiteral("8"));
    EXPECT_EQ(Guides(QStringLiteral("CropLTGSGuide")), QStringLiteral("8"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM GrowthStages WHERE CropID = 3")), QStringLiteral("0"));
}

TEST_F(PickForms, AChosenRowWithoutItsMasterItemIsReportedAndNothingDeleted)
{
    // Stage 99 has no master row, so the chosen grid can show the record but has no name for it.
    Exec(QStringLiteral("INSERT INTO GrowthStages (CropID, GrowthID) VALUES (1, 99)"));
    TfrmPickItems form(PickMember(pkGrowthStages), nullptr, 1);
    EXPECT_EQ(Column(form.grdSelect()), (QStringList{"Flowering", "Tillering", ""}));
    // The nameless row is the third one, index 2.
    form.grdSelect()->setCurrentCell(2, 0);
    form.Exclude();
    ASSERT_EQ(Shell.Traps.size(), 1);
    // The item is looked up by its name, and here the name is empty, so nothing follows the colon
    // in the message.
    EXPECT_TRUE(Shell.Traps[0].Message.contains(QStringLiteral("Unable to locate ItemID for Item : ")));
    EXPECT_FALSE(form.Changed());
    // The two seeded stages and the one without a master are all still there; the failed lookup
    // stopped the action before any delete.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM GrowthStages WHERE CropID = 1")), QStringLiteral("3"));
    EXPECT_EQ(Guides(QStringLiteral("CropMIGSGuide")), QStringLiteral("8"));
}

TEST_F(PickForms, AddCreatesTheItemChoosesItAndCountsAsAChange)
{
    // Starts with no nutrients at all, to show that an item can be added when the master grid has
    // nothing to offer.
    Exec(QStringLiteral("DELETE FROM MasterNutrients"));
    // The table name tells the nutrient form whose list it edits. With FertNutrList the owner ID
    // 3002 is a consumable, here Urea.
    TfrmPickItems form(PickMember(pkNutrients, QStringLiteral("FertNutrList")), nullptr, 3002);
    EXPECT_EQ(form.pnlHead()->text(), QStringLiteral("  Nutrient Selection : Urea"));
    EXPECT_EQ(Column(form.grdMaster()), QStringList{""});
    EXPECT_FALSE(form.btnInclude()->isEnabled());
    // Plays the user: enters a name, leaves the field and presses OK. The dialog's own result is
    // handed back so that Add sees an accepted dialog. A dialog of another type fails the test and
    // gets 2 instead of being used through a null pointer.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *dialog = qobject_cast<TMasterItemDialog *>(Dialog);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return 2;
        dialog->SetNameText(QStringLiteral("Zinc"));
        dialog->NameExit();
        dialog->btOKClick();
        return dialog->result();
    });
    form.Add();
    EXPECT_TRUE(form.Changed());
    EXPECT_EQ(Column(form.grdSelect()), QStringList{"Zinc"});
    // The test never enters this text: it is the first three letters of the name Zinc, filled in
    // by the dialog.
    EXPECT_EQ(Column(form.grdSelect(), 1), QStringList{"Zin"});
    // The new nutrient took 5000 from the counter and was stored at once as chosen for fertiliser
    // 3002.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ConID & '|' & NutrientID FROM FertNutrList")), QStringLiteral("3002|5000"));
    // The crop's nutrient table stays empty, so the row went to the table named when the form was
    // made and not to both.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropNutrRemoved")), QStringLiteral("0"));
}

TEST_F(PickForms, NutrientsArePickedForACropOrAFertiliserFromTheSameForm)
{
    struct Case {
        QString ownerTable;
        int ownerID;
        QString heading;
        QString stored;
    };
    // The two tables name their owner column differently, ConID and CropID, which is why each case
    // brings its own query. Every case has an owner without stored rows, so the counts do not add
    // up across cases.
    const Case cases[] = {
        {"FertNutrList", 3002, "  Nutrient Selection : Urea",
         "SELECT Count(*) & '|' & Min(NutrientID) FROM FertNutrList WHERE ConID = 3002"},
        {"CropNutrRemoved", 1, "  Nutrient Selection : Wheat",
         "SELECT Count(*) & '|' & Min(NutrientId) FROM CropNutrRemoved WHERE CropID = 1"},
        // An owner the database does not know: the heading names nobody.
        {"CropNutrRemoved", 77, "  Nutrient Selection",
         "SELECT Count(*) & '|' & Min(NutrientId) FROM CropNutrRemoved WHERE CropID = 77"},
    };
    for (const Case &c : cases) {
        // PickNutrients is given the open dataset and the owner ID; the table name set here is
        // what tells a fertiliser from a crop.
        TovTable owner;
        owner.SetDatabaseName(QStringLiteral("VekLocal"));
        owner.SetTableName(c.ownerTable);
        owner.Open();
        // Runs while PickNutrients is waiting for its form, so the heading and grids can be
        // checked from inside. Returning 1 accepts the form.
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *form = qobject_cast<TfrmPickItems *>(Dialog);
            EXPECT_NE(form, nullptr);
            if (!form)
                return 2;
            EXPECT_EQ(form->pnlHead()->text(), c.heading);
            form->IncludeAll();
            EXPECT_EQ(Column(form->grdSelect()), (QStringList{"Nitrogen", "Sulphur"}));
            return 1;
        });
        EXPECT_TRUE(PickNutrients(&owner, c.ownerID));
        // Two rows with the lowest ID 50 means both nutrients were stored. This holds for owner 77
        // too: an unknown owner changes the heading but does not prevent saving.
        EXPECT_EQ(Scalar(c.stored), QStringLiteral("2|50")) << c.ownerTable.toStdString();
        // The caller's dataset was reopened and shows the new rows.
        EXPECT_TRUE(owner.Active());
    }
}

// The seed has one target of each type: Rust 0, Aphid 1 and Ryegrass 2. Aphid is already chosen
// for wheat and Ryegrass is a weed, so Rust is the one item left to offer.
TEST_F(PickForms, TheTargetFormNeverOffersWeedsAndShowsTheType)
{
    TfrmPickItems form(PickMember(pkTargets), nullptr, 1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pest Items Selection"));
    EXPECT_EQ(form.pnlHead()->text(), QStringLiteral("  Target Items : Wheat"));
    EXPECT_EQ(Column(form.grdMaster()), QStringList{"Rust"});
    EXPECT_EQ(Headers(form.grdSelect()), (QStringList{"Item", "Sht Name", "Type", "CA Code"}));
    EXPECT_EQ(Column(form.grdSelect(), 2), QStringList{"Pest"});
    form.IncludeAll();
    // Including everything works through the offered items, so Ryegrass, ID 42, must not slip in
    // that way either.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PestList WHERE CropID = 1 AND PestID = 42")),
              QStringLiteral("0"));
    EXPECT_EQ(Column(form.grdSelect()), (QStringList{"Aphid", "Rust"}));
}

TEST_F(PickForms, WithoutCodesTheGridsLoseTheirCodeColumn)
{
    // Switched off before any form is constructed, and each case below builds a new one, so the
    // columns are laid out under the changed flag.
    Initialise::ShowCACode = false;
    struct Case {
        TPickKind kind;
        QStringList master;
        QStringList chosen;
    };
    // Master and chosen headings are listed apart because the target form has an extra Type column
    // in the chosen grid alone. The harvest form shows a single column with a leading space in its
    // caption.
    const Case cases[] = {
        {pkGrowthStages, {"Item", "Sht Name"}, {"Item", "Sht Name"}},
        {pkHarvMonItems, {" Item"}, {" Item"}},
        {pkTargets, {"Item", "Sht Name"}, {"Item", "Sht Name", "Type"}},
        {pkMonItems, {"Item", "Sht Name"}, {"Item", "Sht Name"}},
    };
    for (const Case &c : cases) {
        TfrmPickItems form(PickMember(c.kind), nullptr, 1);
        EXPECT_EQ(Headers(form.grdMaster()), c.master) << c.kind;
        EXPECT_EQ(Headers(form.grdSelect()), c.chosen) << c.kind;
    }
    // With the flag back on, a new harvest form gains its code column, so the missing column above
    // was due to the flag and not to the kind of form.
    Initialise::ShowCACode = true;
    TfrmPickItems harvest(PickMember(pkHarvMonItems), nullptr, 1);
    EXPECT_EQ(Headers(harvest.grdMaster()), (QStringList{" Item", " CA Code"}));
}

TEST_F(PickForms, AViticultureOnlyCropKeepsItsFourVineItems)
{
    const TVitOnlyByFlag edition;
    ASSERT_TRUE(ViticultureOnly::VitiSetConfigFlag(QStringLiteral("VitOnly"), true, MultiClient::CurrentClientID));
    // Creates items -103 to -100, chooses them for wheat and gives each a guide row under variety
    // 11. Negating the ID yields names such as "Vine 103".
    for (int id = -103; id <= -100; ++id) {
        Exec(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (%1, 'Vine %2')").arg(id).arg(-id));
        Exec(QStringLiteral("INSERT INTO CMonItems (CropID, ItemID) VALUES (1, %1)").arg(id));
        Exec(QStringLiteral("INSERT INTO CropMIGSGuide (VarietyID, ItemID, GrowthID) VALUES (11, %1, 5)").arg(id));
    }
    TfrmPickItems form(PickMember(pkMonItems), nullptr, 1);
    // The vine items are never offered, and with only them chosen nothing can be excluded.
    EXPECT_EQ(Column(form.grdMaster()), (QStringList{"Height", "Plant Count"}));
    // The four vine items are the whole selection at this point; Height and Plant Count are still
    // in the master grid.
    EXPECT_EQ(form.grdSelect()->rowCount(), 4);
    form.grdSelect()->setCurrentCell(0, 0);
    EXPECT_FALSE(form.Removable(0));
    EXPECT_FALSE(form.btnExclude()->isEnabled());
    EXPECT_FALSE(form.btnExAll()->isEnabled());
    // A vine item cannot be edited from the chosen grid either.
    EXPECT_FALSE(form.btnEditChosen()->isEnabled());

    // A fifth item, chosen twice at two stages: Exclude all is offered once that row is selected.
    Select(form.grdMaster(), QStringLiteral("Height"));
    form.Include();
    // Written straight to the table, which gives Height two rows: the one just included and this
    // one at stage 6.
    Exec(QStringLiteral("INSERT INTO CMonItems (CropID, ItemID, GrowthID) VALUES (1, 21, 6)"));
    // The form knows nothing of a row inserted behind its back until its grids are read again.
    form.RefreshGrids();
    Select(form.grdSelect(), QStringLiteral("Height"));
    EXPECT_TRUE(form.Removable(form.grdSelect()->currentRow()));
    EXPECT_TRUE(form.btnExclude()->isEnabled());
    EXPECT_TRUE(form.btnExAll()->isEnabled());
    // Wheat has ten CropMIGSGuide rows here: six from SetUp and four for the vine items. Four
    // remain. The three rows of Plant Count go as well, although that item was never chosen, so
    // the clean-up covers the crop's guide rows of all items other than the vine ones.
    form.ExcludeAll();
    // A highest ID of -100 among four rows shows that both rows of Height, ID 21, are gone and the
    // vine items are complete.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Max(ItemID) FROM CMonItems WHERE CropID = 1")),
              QStringLiteral("4|-100"));
    // Guide rows of the vine items stay; the wheat guides of real items go; barley's stay.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropMIGSGuide WHERE VarietyID IN (11, 12, 13)")),
              QStringLiteral("4"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropMIGSGuide WHERE VarietyID = 21")), QStringLiteral("2"));
}

TEST_F(PickForms, ExcludingAMonitoringItemTakesAllItsRowsAndItsGuidesOfThatCropOnly)
{
    // Plant Count is chosen for wheat at two stages and so fills two rows of the grid; barley has
    // it once, as a control.
    Exec(QStringLiteral("INSERT INTO CMonItems (CropID, ItemID, GrowthID) VALUES (1, 20, 5)"));
    Exec(QStringLiteral("INSERT INTO CMonItems (CropID, ItemID, GrowthID) VALUES (1, 20, 6)"));
    Exec(QStringLiteral("INSERT INTO CMonItems (CropID, ItemID) VALUES (1, 21)"));
    Exec(QStringLiteral("INSERT INTO CMonItems (CropID, ItemID) VALUES (2, 20)"));
    TfrmPickItems form(PickMember(pkMonItems), nullptr, 1);
    EXPECT_EQ(Column(form.grdSelect()), (QStringList{"Plant Count", "Plant Count", "Height"}));
    Select(form.grdSelect(), QStringLiteral("Plant Count"));
    // One row is selected, yet both Plant Count rows leave: the exclusion goes by item and crop,
    // not by the single grid row.
    form.Exclude();
    EXPECT_TRUE(form.Changed());
    EXPECT_EQ(Column(form.grdSelect()), QStringList{"Height"});
    // The row left over is barley's. In the guides the same rule takes item 20 from four rows down
    // to the one of variety 21.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CMonItems WHERE ItemID = 20")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropMIGSGuide WHERE ItemID = 20")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VarietyID FROM CropMIGSGuide WHERE ItemID = 20")), QStringLiteral("21"));
    // Height has guide rows for all four varieties and stays chosen, so none of them may go.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropMIGSGuide WHERE ItemID = 21")), QStringLiteral("4"));
}

TEST_F(PickForms, EditingAChosenItemRenamesItAndCountsAsAChange)
{
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *dialog = qobject_cast<TMasterItemDialog *>(Dialog);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return 2;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit a Growth Stage"));
        // Differs from the old name in case alone, which must still be accepted and saved as a
        // rename.
        dialog->SetNameText(QStringLiteral("TILLERING"));
        dialog->btOKClick();
        return dialog->result();
    });
    TfrmPickItems form(PickMember(pkGrowthStages), nullptr, 1);
    Select(form.grdSelect(), QStringLiteral("Tillering"));
    form.EditChosen();
    EXPECT_TRUE(form.Changed());
    EXPECT_EQ(Column(form.grdSelect()), (QStringList{"Flowering", "TILLERING"}));
    // Refilling the grid must not lose the place: the edited stage, second in the list, is current
    // again.
    EXPECT_EQ(form.grdSelect()->currentRow(), 1);
    // From the master grid the edit refreshes without counting as a change.
    TfrmPickItems other(PickMember(pkGrowthStages), nullptr, 2);
    // Replaces the first runner, which would enter TILLERING for this stage too.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *dialog = qobject_cast<TMasterItemDialog *>(Dialog);
        if (!dialog)
            return 2;
        dialog->SetNameText(QStringLiteral("Booting Stage"));
        dialog->btOKClick();
        return dialog->result();
    });
    Select(other.grdMaster(), QStringLiteral("Booting"));
    other.EditMaster();
    EXPECT_FALSE(other.Changed());
    // Barley has just Flowering chosen, so the other two stages are offered. TILLERING shows up
    // here because the first edit changed the master row that both crops share.
    EXPECT_EQ(Column(other.grdMaster()), (QStringList{"Booting Stage", "TILLERING"}));
}
