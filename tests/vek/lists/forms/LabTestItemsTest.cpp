// Laboratory test items: which pages show and where a request lands, the commands of a test page acting at once on
// its table (guides of leaf and sap items going with them), the nutrient page stored only on closing, the read-only
// screen, and the test item dialog's checks.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Global.h"
#include "vek/lists/forms/fmSLWTest.h"
#include "lib/ovdata/ovData.h"
#include "vek/lists/forms/fmSoilTestEdit.h"
#include "vek/shell/Initialise.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/shell/ProgramOptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace LabTestItems;
using ListsTestSupport::RowsOf;

namespace {

TEST(LabTestItemsPages, VisibilityAndTheRequestedPage)
{
    struct TCase {
        const char *name;
        TLabTestOptions options;
        int requested;
        int expected; // -1: "Test Items page not available!?"
    } cases[] = {
        {"soil shown", {true, true, true, true, true, true, false}, 0, 0},
        {"hidden soil passes to leaf", {false, true, false, false, false, true, false}, 0, 1},
        {"hidden soil and leaf pass to water", {false, false, true, false, false, false, false}, 0, 2},
        {"nutrients need cropping", {false, false, false, true, true, false, false}, 3, -1},
        {"nutrients with perennials", {false, false, false, true, false, false, true}, 3, 3},
        {"hidden nutrients pass to sap", {false, false, false, false, true, true, false}, 3, 4},
        {"sap off: nothing after it shows", {true, true, true, true, false, true, true}, 4, -1},
        {"sap without cropping", {true, true, true, true, true, false, false}, 4, -1},
        {"a hidden page never looks back", {true, false, false, false, false, false, false}, 1, -1},
        {"the always hidden pages", {true, true, true, true, true, true, true}, 5, -1},
    };
    for (const TCase &c : cases) {
        const QList<bool> visible = PageVisibility(c.options);
        ASSERT_EQ(visible.size(), 9) << c.name;
        if (c.expected < 0) {
            try {
                ResolvePage(c.requested, visible);
                ADD_FAILURE() << c.name << ": no exception";
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(), "Test Items page not available!?") << c.name;
            }
        } else {
            EXPECT_EQ(ResolvePage(c.requested, visible), c.expected) << c.name;
        }
    }
}

class LabTestItemsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        m_flags = ProgramOptions::Flags();
        m_showCode = Initialise::ShowCACode;
        ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
        f.SoilTests = f.LeafTests = f.WaterTests = f.NutrientRemoval = f.Sap = f.Crops = true;
        Initialise::ShowCACode = true;
        UserCaps::SetUserIsAdmin(true);
        Exec("INSERT INTO Formulae (PrimaryId, JobId) VALUES (900, 0)");
        // Leaf items: two chosen (positions 1 and 2), three not (one with a NULL position).
        Insert("INSERT INTO LeafTest (Id, LongName, TextOrNum, UserPick, GuideLow, GuideHigh, CACode) VALUES",
               {"(1, 'Nitrogen', 'N', 1, 2.5, 3.5, 'N1')", "(2, 'Colour', 'T', 2, 0, 0, NULL)",
                "(5, 'Zinc', 'N', 0, 0, 0, NULL)", "(3, 'Boron', 'N', NULL, 0, 0, NULL)",
                "(4, 'Iron', 'N', 0, 0, 0, NULL)"});
        Insert("INSERT INTO CropLTGSGuide (VarietyID, ItemID, GrowthID, LowValue, HighValue, LongName) VALUES",
               {"(7, 1, 1, 1, 2, 'Nitrogen')", "(7, 2, 1, 0, 0, 'Colour')", "(8, 1, 2, 1, 2, 'Nitrogen')"});
        Insert("INSERT INTO MasterNutrients (NutrientID, Nutrient, CACode, UserPick) VALUES",
               {"(1, 'N', 'a', 1)", "(2, 'P', 'b', 2)", "(3, 'K', 'c', 0)", "(4, 'S', 'd', NULL)"});
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        ProgramOptions::Flags() = m_flags;
        Initialise::ShowCACode = m_showCode;
        Global::ClearParamList();
        UserCaps::ResetUserFlags();
        TVekDataFixture::TearDown();
    }
    // One row per VALUES list.
    void Insert(const QString &Head, const QStringList &Rows)
    {
        for (const QString &row : Rows)
            Exec(Head + QLatin1Char(' ') + row);
    }
    static QStringList Column(QTableWidget *Grid, int Column = 0)
    {
        QStringList texts;
        for (int r = 0; r < Grid->rowCount(); ++r)
            texts << (Grid->item(r, Column) ? Grid->item(r, Column)->text() : QString());
        return texts;
    }
    static void Select(QTableWidget *Grid, int Row) { Grid->setCurrentCell(Row, 0); }

private:
    ProgramOptions::TProgramFlags m_flags;
    bool m_showCode = false;
};

TEST_F(LabTestItemsTest, NextUserPick)
{
    EXPECT_EQ(GetNextUserPick("SoilTest"), 1); // empty table
    Insert("INSERT INTO SoilTest (Id, LongName, UserPick) VALUES", {"(1, 'pH', 0)", "(2, 'EC', NULL)"});
    EXPECT_EQ(GetNextUserPick("SoilTest"), 1); // nothing chosen
    Exec("UPDATE SoilTest SET UserPick = 5 WHERE Id = 2");
    EXPECT_EQ(GetNextUserPick("SoilTest"), 6);
}

TEST_F(LabTestItemsTest, TheListsOfATestPage)
{
    TfrmSLWTest form;
    form.ShowPage(tpLeaf);
    EXPECT_EQ(Column(form.Available(tpLeaf)), (QStringList{"Boron", "Iron", "Zinc"}));
    EXPECT_EQ(Column(form.Available(tpLeaf), 1), (QStringList{"Num", "Num", "Num"}));
    EXPECT_EQ(Column(form.Chosen(tpLeaf)), (QStringList{"Nitrogen (Num)", "Colour (Text)"}));
    EXPECT_EQ(Column(form.Chosen(tpLeaf), 1), (QStringList{"2.5 - 3.5", ""}));
    EXPECT_EQ(Column(form.Chosen(tpLeaf), 2), (QStringList{"N1", ""}));
    ASSERT_EQ(form.ChosenObjects(tpLeaf).size(), 2u);
    EXPECT_EQ(form.ChosenObjects(tpLeaf)[1].LongName, "Colour");
    EXPECT_EQ(form.ChosenObjects(tpLeaf)[1].UserPick, 2);
    // Row 1 is selected: up is off, down is on.
    EXPECT_FALSE(form.UpButton(tpLeaf)->isEnabled());
    EXPECT_TRUE(form.DownButton(tpLeaf)->isEnabled());
    // VEK_SCREENSHOT_DIR keeps the pages for a look by eye.
    if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR")) {
        form.grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + "/LabTestItemsLeaf.png");
        form.ShowPage(tpNutrient);
        form.grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + "/LabTestItemsNutrients.png");
    }

    // Without the code setting the CA code column goes; an empty table shows one empty row and disables its side.
    Initialise::ShowCACode = false;
    form.ShowPage(tpSoil);
    EXPECT_EQ(form.Chosen(tpSoil)->columnCount(), 2);
    EXPECT_EQ(Column(form.Available(tpSoil)), QStringList{""});
    EXPECT_FALSE(form.AddButton(tpSoil)->isEnabled());
    EXPECT_FALSE(form.AddAllButton(tpSoil)->isEnabled());
    EXPECT_FALSE(form.RemoveButton(tpSoil)->isEnabled());
    EXPECT_FALSE(form.EditItemButton(tpSoil)->isEnabled());
    EXPECT_TRUE(form.NewItemButton(tpSoil)->isEnabled());
}

TEST_F(LabTestItemsTest, CommandsActAtOnceOnTheTable)
{
    const QString picks = "SELECT LongName, UserPick FROM LeafTest";
    TfrmSLWTest form;
    form.ShowPage(tpLeaf);

    // Move up on the first row and down on the last change nothing.
    Select(form.Chosen(tpLeaf), 0);
    form.MoveUp();
    Select(form.Chosen(tpLeaf), 1);
    form.MoveDown();
    EXPECT_EQ(RowsOf(picks), (QStringList{"Boron|<null>", "Colour|2", "Iron|0", "Nitrogen|1", "Zinc|0"}));
    // Up on the second row exchanges the positions; the selection follows the item.
    form.MoveUp();
    EXPECT_EQ(RowsOf(picks), (QStringList{"Boron|<null>", "Colour|1", "Iron|0", "Nitrogen|2", "Zinc|0"}));
    EXPECT_EQ(form.Chosen(tpLeaf)->currentRow(), 0);
    form.MoveDown();
    EXPECT_EQ(RowsOf(picks), (QStringList{"Boron|<null>", "Colour|2", "Iron|0", "Nitrogen|1", "Zinc|0"}));

    // Add the selected available item: the end of the chosen list.
    Select(form.Available(tpLeaf), 1); // Iron
    form.AddSelected();
    EXPECT_EQ(RowsOf(picks), (QStringList{"Boron|<null>", "Colour|2", "Iron|3", "Nitrogen|1", "Zinc|0"}));
    EXPECT_EQ(Column(form.Available(tpLeaf)), (QStringList{"Boron", "Zinc"}));

    // Removing Nitrogen takes its guide rows with it; adding it back does not restore them.
    Select(form.Chosen(tpLeaf), 0);
    form.RemoveSelected();
    EXPECT_EQ(RowsOf("SELECT VarietyID, LongName FROM CropLTGSGuide"), QStringList{"7|Colour"});
    EXPECT_EQ(RowsOf(picks), (QStringList{"Boron|<null>", "Colour|2", "Iron|3", "Nitrogen|0", "Zinc|0"}));
    Select(form.Available(tpLeaf), 1); // Nitrogen
    form.AddSelected();
    EXPECT_EQ(RowsOf(picks), (QStringList{"Boron|<null>", "Colour|2", "Iron|3", "Nitrogen|4", "Zinc|0"}));
    EXPECT_EQ(RowsOf("SELECT LongName FROM CropLTGSGuide"), QStringList{"Colour"});

    // Add all: the unchosen items in table order (Boron 3, Zinc 5) from the next position.
    form.AddAll();
    EXPECT_EQ(RowsOf(picks), (QStringList{"Boron|5", "Colour|2", "Iron|3", "Nitrogen|4", "Zinc|6"}));
    EXPECT_EQ(Column(form.Available(tpLeaf)), QStringList{""});

    // Remove all: every position 0 and every guide of a chosen item gone.
    form.RemoveAll();
    EXPECT_EQ(RowsOf(picks), (QStringList{"Boron|0", "Colour|0", "Iron|0", "Nitrogen|0", "Zinc|0"}));
    EXPECT_TRUE(RowsOf("SELECT LongName FROM CropLTGSGuide").isEmpty());
    EXPECT_FALSE(form.RemoveButton(tpLeaf)->isEnabled());
    // With nothing chosen, remove does nothing.
    form.RemoveSelected();
    EXPECT_EQ(RowsOf(picks).size(), 5);
}

TEST_F(LabTestItemsTest, WithoutWriteAccessTheListsAreReadOnly)
{
    Global::SetParamList({"/reporter"});
    UserCaps::ResetUserFlags();
    UserCaps::RebuildPermissions(0, 0);
    ASSERT_FALSE(CanWriteTestItems());
    TfrmSLWTest form;
    form.ShowPage(tpLeaf);
    EXPECT_EQ(Column(form.Chosen(tpLeaf)), (QStringList{"Nitrogen (Num)", "Colour (Text)"}));
    for (QPushButton *b :
         {form.AddButton(tpLeaf), form.AddAllButton(tpLeaf), form.RemoveButton(tpLeaf), form.RemoveAllButton(tpLeaf),
          form.UpButton(tpLeaf), form.DownButton(tpLeaf), form.NewItemButton(tpLeaf), form.EditItemButton(tpLeaf)})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    const QStringList before = RowsOf("SELECT LongName, UserPick FROM LeafTest");
    form.AddAll();
    form.RemoveAll();
    form.ShowPage(tpNutrient);
    form.AddAll();
    form.FormClose();
    EXPECT_EQ(RowsOf("SELECT LongName, UserPick FROM LeafTest"), before);
    EXPECT_EQ(RowsOf("SELECT Nutrient, UserPick FROM MasterNutrients"), (QStringList{"K|0", "N|1", "P|2", "S|<null>"}));
}

TEST_F(LabTestItemsTest, NutrientsAreStoredOnClosingInListOrder)
{
    const QString picks = "SELECT Nutrient, UserPick FROM MasterNutrients";
    TfrmSLWTest form;
    form.ShowPage(tpNutrient);
    EXPECT_EQ(Column(form.Available(tpNutrient)), (QStringList{"K", "S"}));
    EXPECT_EQ(Column(form.Chosen(tpNutrient)), (QStringList{"N", "P"}));
    EXPECT_EQ(Column(form.Chosen(tpNutrient), 1), (QStringList{"a", "b"}));

    Select(form.Available(tpNutrient), 1); // S to the end
    form.AddSelected();
    Select(form.Chosen(tpNutrient), 0); // N back
    form.RemoveSelected();
    // The neighbour takes the removed row's place.
    EXPECT_EQ(form.Chosen(tpNutrient)->currentRow(), 0);
    form.MoveDown(); // P below S
    form.MoveDown(); // at the last row: nothing
    EXPECT_EQ(Column(form.Chosen(tpNutrient)), (QStringList{"S", "P"}));
    EXPECT_EQ(Column(form.Available(tpNutrient)), (QStringList{"K", "N"}));
    // Nothing is stored before the screen closes.
    EXPECT_EQ(RowsOf(picks), (QStringList{"K|0", "N|1", "P|2", "S|<null>"}));
    form.FormClose();
    EXPECT_EQ(RowsOf(picks), (QStringList{"K|0", "N|0", "P|2", "S|1"}));
}

TEST_F(LabTestItemsTest, AllNutrientsMovedBothWays)
{
    TfrmSLWTest form;
    form.ShowPage(tpNutrient);
    form.AddAll();
    EXPECT_EQ(Column(form.Chosen(tpNutrient)), (QStringList{"N", "P", "K", "S"}));
    EXPECT_FALSE(form.AddButton(tpNutrient)->isEnabled());
    form.FormClose();
    EXPECT_EQ(RowsOf("SELECT Nutrient, UserPick FROM MasterNutrients"), (QStringList{"K|3", "N|1", "P|2", "S|4"}));

    TfrmSLWTest again;
    again.ShowPage(tpNutrient);
    again.RemoveAll();
    EXPECT_FALSE(again.RemoveButton(tpNutrient)->isEnabled());
    again.FormClose();
    EXPECT_EQ(RowsOf("SELECT Nutrient, UserPick FROM MasterNutrients"), (QStringList{"K|0", "N|0", "P|0", "S|0"}));
}

// The dialog answered: Fill sets its controls, then OK; the dialog's result is the modal result.
void AnswerDialog(const std::function<void(TfrmSoilTestEdit *)> &Fill, QStringList *Headings = nullptr)
{
    KeyForms::SetModalRunner([Fill, Headings](QDialog *Dialog) {
        auto *form = static_cast<TfrmSoilTestEdit *>(Dialog);
        if (Headings)
            *Headings << form->lblHeading()->text() << (form->gbType()->isVisibleTo(form) ? "type" : "no type");
        Fill(form);
        form->setResult(0);
        form->btOKClick();
        return form->result() == 1 ? 1 : 2;
    });
}

TEST_F(LabTestItemsTest, AddAndEditThroughTheTestItemDialog)
{
    TfrmSLWTest form;
    form.ShowPage(tpLeaf);
    QStringList seen;
    // A new text item: key from the counter, client 0, guides 0, name trimmed.
    AnswerDialog(
        [](TfrmSoilTestEdit *d) {
            d->edLongName()->setText("  Leaf colour ");
            d->edShortName()->setText("LC");
            d->edGuideLow()->setText("4");
            d->edGuideHigh()->setText("9");
            d->rbText()->setChecked(true);
        },
        &seen);
    form.NewItem();
    EXPECT_EQ(seen, (QStringList{"Leaf Test", "type"}));
    EXPECT_EQ(RowsOf("SELECT Id, LongName, ShortName, TextOrNum, GuideLow, GuideHigh, ClientID, UserPick FROM "
                     "LeafTest WHERE Id = 900"),
              QStringList{"900|Leaf colour|LC|T|0|0|0|<null>"});
    EXPECT_EQ(Column(form.Available(tpLeaf)), (QStringList{"Boron", "Iron", "Leaf colour", "Zinc"}));
    // A new numeric item keeps its guides.
    AnswerDialog([](TfrmSoilTestEdit *d) {
        d->edLongName()->setText("Copper");
        d->edGuideLow()->setText("1.5");
        d->edGuideHigh()->setText("2");
    });
    form.NewItem();
    EXPECT_EQ(RowsOf("SELECT LongName, TextOrNum, GuideLow, GuideHigh FROM LeafTest WHERE Id = 901"),
              QStringList{"Copper|N|1.5|2"});

    // Editing Nitrogen without a change passes the duplicate check; its type group is hidden.
    seen.clear();
    Select(form.Chosen(tpLeaf), 0);
    AnswerDialog([](TfrmSoilTestEdit *) {}, &seen);
    form.EditItem();
    EXPECT_EQ(seen, (QStringList{"Leaf Test", "no type"}));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // Changing it to text clears both guides.
    AnswerDialog([](TfrmSoilTestEdit *d) { d->rbText()->setChecked(true); });
    form.EditItem();
    EXPECT_EQ(RowsOf("SELECT LongName, TextOrNum, GuideLow, GuideHigh FROM LeafTest WHERE Id = 1"),
              QStringList{"Nitrogen|T|0|0"});
    EXPECT_EQ(Column(form.Chosen(tpLeaf)), (QStringList{"Nitrogen (Text)", "Colour (Text)"}));
}

TEST_F(LabTestItemsTest, TheDialogRefusesEmptyAndDuplicateNames)
{
    TfrmSLWTest form;
    form.ShowPage(tpLeaf);
    struct TCase {
        const char *name;
        const char *typed;
        const char *caption, *text;
    } cases[] = {
        {"empty", "   ", "Add...", "A name for the item must be present."},
        {"existing name", "Zinc", "Test Items", "You already have a Test Item by this name:\n\nZinc"},
        {"existing name in other case", "zinc ", "Test Items", "You already have a Test Item by this name:\n\nzinc"},
    };
    for (const TCase &c : cases) {
        Shell.Messages.clear();
        const QString typed = c.typed;
        AnswerDialog([typed](TfrmSoilTestEdit *d) { d->edLongName()->setText(typed); });
        form.NewItem();
        ASSERT_EQ(Shell.Messages.size(), 1) << c.name;
        EXPECT_EQ(Shell.Messages[0].Caption, c.caption) << c.name;
        EXPECT_EQ(Shell.Messages[0].Heading, "Please Note") << c.name;
        EXPECT_EQ(Shell.Messages[0].Text, c.text) << c.name;
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LeafTest"), "5") << c.name;
    }
    // Renaming Colour to Nitrogen is refused as well.
    Shell.Messages.clear();
    Select(form.Chosen(tpLeaf), 1);
    AnswerDialog([](TfrmSoilTestEdit *d) { d->edLongName()->setText("Nitrogen"); });
    form.EditItem();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(RowsOf("SELECT LongName FROM LeafTest WHERE Id = 2"), QStringList{"Colour"});
}

// The guides typed into the dialog: a guide whose low end is above its high end, or one that is no number, is
// refused with a note and stores nothing; a guide put right is stored.
TEST_F(LabTestItemsTest, TheDialogRefusesAGuideLowAboveItsHighAndOneThatIsNoNumber)
{
    TfrmSLWTest form;
    form.ShowPage(tpLeaf);
    QStringList notes;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *d = static_cast<TfrmSoilTestEdit *>(Dialog);
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        const auto type = [](QLineEdit *Box, const QString &Text) {
            QTest::mouseClick(Box, Qt::LeftButton);
            QTest::keyClick(Box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(Box, Text);
        };
        type(d->edLongName(), QStringLiteral("Calcium"));
        QPushButton *ok = d->findChild<QPushButton *>(QStringLiteral("btOK"));
        const auto press = [&] {
            QTest::mouseClick(ok, Qt::LeftButton);
            notes << Shell.TakeMessageTexts().join(u'|');
        };
        type(d->edGuideHigh(), QStringLiteral("5"));
        type(d->edGuideLow(), QStringLiteral("7"));
        press();
        // A box refused keeps the focus, so the person puts it right there.
        type(d->edGuideLow(), QStringLiteral("abc"));
        press();
        QTest::keyClick(d->edGuideLow(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->edGuideLow(), QStringLiteral("5"));
        type(d->edGuideHigh(), QStringLiteral("7"));
        press();
        EXPECT_FALSE(d->isVisible());
        return d->result() == 1 ? 1 : 2;
    });
    form.NewItem();
    EXPECT_EQ(notes, (QStringList{"The Guide Low (7) is above the Guide High (5).\n\nPlease give a guide whose low end "
                                  "is not above its high end.",
                                  "'abc' is not a valid value for Guide Low. It takes a number from 0 to 999999.999.", ""}));
    EXPECT_EQ(RowsOf("SELECT LongName, GuideLow, GuideHigh FROM LeafTest WHERE LongName = 'Calcium'"),
              QStringList{"Calcium|5|7"});
}

TEST_F(LabTestItemsTest, TheTableRefusesADuplicateInsertOfItsOwn)
{
    // The row posted without the dialog (as a laboratory file import would): the table's own check stops it.
    Exec("INSERT INTO SoilTest (Id, LongName, TextOrNum, UserPick) VALUES (1, 'pH', 'N', 0)");
    std::unique_ptr<TovQuery> table = OpenTestItemTable("SoilTest");
    table->Append();
    EXPECT_EQ(table->FieldByName("ClientID")->AsInteger(), 0);
    EXPECT_EQ(table->FieldByName("TextOrNum")->AsString(), "N");
    table->FieldByName("Id")->SetAsInteger(2);
    table->FieldByName("LongName")->SetAsString("PH ");
    try {
        table->Post();
        ADD_FAILURE() << "posted";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), " \"PH\" already exists\n\nPlease try again.");
    }
    table->Cancel();
    table->Append();
    table->FieldByName("Id")->SetAsInteger(2);
    table->FieldByName("LongName")->SetAsString("EC");
    table->Post();
    EXPECT_EQ(RowsOf("SELECT Id, LongName, ClientID, TextOrNum FROM SoilTest"), (QStringList{"1|pH|0|N", "2|EC|0|N"}));
}

} // namespace
