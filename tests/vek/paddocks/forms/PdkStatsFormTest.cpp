// The farms and paddocks list on the cropping client, end to end: the tree and titles, a farm and a paddock added,
// the arable area changed with its records following, the paddock moved, renamed and deleted (every row of it
// gone, the diaries rebuilt on close) and the farm deleted; then the menu's enable rules, the shared notes, the
// empty tree, the save rules of the pages and the growth grid, and a read-only user.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/UseCountry.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Classes.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/paddocks/forms/PerennialListServices.h"
#include "vek/lists/RecDelete.h"
#include "vek/paddocks/forms/AddPaddock.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/paddocks/PdkSetupAreaChange.h"
#include "vek/paddocks/forms/FarmDialog.h"
#include "vek/paddocks/forms/PdkStatsForm.h"
#include "vek/paddocks/forms/VitPlantingPage.h"
#include "vek/paddocks/forms/CropPhenology.h"
#include "vek/records/VineRows.h"
#include "vek/base/Registry.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>

#include <functional>

namespace CF = CroppingFixture;

namespace {

// Fixture for the tests of the farms and paddocks form. No dialog or message waits for a user: a
// test queues functions in Dialogs and replies in Shell.MessageAnswers, calls the form's click
// methods directly, then compares the widgets with what the database holds. The queue must be
// filled before the click that opens the dialog, because the click runs the dialog to its end
// before it returns.
class PdkStatsFormTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        ListsTestSupport::RegisterClientTables();
        // The program flags are global and many tests switch some on, so the copy is taken before
        // the test body runs and put back in TearDown.
        FFlags = ProgramOptions::Flags();
        RecDelete::Register();
        PdkSetup::InstallAreaChangePropagation();
        // The diary rebuild is replaced by a counter. Tests can then tell whether a rebuild was
        // asked for, how often, and at what moment, without running one.
        Registry::Entry<TPdkStatsServices>().DiaryRebuild = [this] { ++FRebuilds; };
        // Takes the place of the modal loop for dialogs opened through KeyForms. Each dialog is
        // handed to the next queued function, whose return value becomes the modal result that the
        // form sees.
        KeyForms::SetModalRunner([this](QDialog *Dialog) {
            if (Dialogs.isEmpty()) {
                ADD_FAILURE() << "unexpected dialog " << Dialog->objectName().toStdString();
                // A dialog no test expected fails the test but still gets a result, the same 2
                // that a queued answer uses for Cancel elsewhere, so the form carries on and the
                // test ends instead of hanging.
                return 2;
            }
            // takeFirst removes the answer before it is called. If that answer makes a further
            // dialog open, the next function in the queue serves it.
            return Dialogs.takeFirst()(Dialog);
        });
    }
    void TearDown() override
    {
        // The runner installed in SetUp holds a pointer to this fixture and must not outlive it.
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<TPdkStatsServices>().DiaryRebuild = nullptr;
        // Clears the other services as well. A test may have installed an OpenScreen function that
        // refers to its own local variables, which are gone by now.
        Registry::Entry<TPdkStatsServices>() = {};
        // The notes editor stub also captures locals of its test by reference, so it is dropped
        // for the same reason.
        Registry::Entry<NotesEditor::TNotesEditor>() = {};
        // The viticulture-only switch, the country and the company switch are global too. They are
        // reset for all tests, whether or not this one changed them, so a test that stops at a
        // failed ASSERT leaves nothing behind.
        Global::SetVitOnly(false);
        Country::FreeCountryObject();
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
        Registry::Entry<PaddockServices::TShowFarmsAndPaddocksListHook>() = nullptr;
        ProgramOptions::Flags() = FFlags;
        dbUtil::ClearTableListCaches();
        TCroppingClientTest::TearDown();
    }
    // The three values are the setup right, the details right and the delete capability, in that
    // order. The tests with restricted users spell them out, for example {false, true, false} for
    // the details right alone.
    static TPdkStatsRights SetupRights() { return {true, false, true}; }
    // Every table of the client database holding a row of the paddock.
    QStringList TablesWithPaddock(int PdkID)
    {
        QStringList found;
        // The tables are found by their PdkID column and not from a fixed list, so a table added
        // to the database later is covered without a change here. Scalar returns text, which is
        // why the count is compared with "0".
        for (const QString &table : dbUtil::TablesWithFields({QStringLiteral("PdkID")}))
            if (Scalar(QStringLiteral("SELECT Count(*) FROM [%1] WHERE PdkID = %2").arg(table).arg(PdkID)) != "0")
                found << table;
        return found;
    }
    // Dialogs in the order they open: each answers for the user.
    QList<std::function<int(QDialog *)>> Dialogs;
    // Counts the calls of the DiaryRebuild hook. Deletions are expected to leave it at 0 until
    // CloseScreen is called.
    int FRebuilds = 0;
    // The program flags as they stood before the test, restored in TearDown.
    ProgramOptions::TProgramFlags FFlags;
};

} // namespace

// The heading shows a name's "&" once, as the name has it.
TEST_F(PdkStatsFormTest, TheHeadingShowsAnAmpersandAsTheNameHasIt)
{
    Exec(QStringLiteral("UPDATE PdkStats SET Pdk = 'Creek & Flat' WHERE PdkID = %1").arg(CF::PdkCreek));
    // A start paddock of 0 asks for none in particular, so the form picks the second tree item,
    // which is North's first paddock, Creek.
    TPdkStatsForm form(0, SetupRights());
    ASSERT_EQ(form.SelectedPdkID(), CF::PdkCreek);
    EXPECT_EQ(form.laFarmPdk()->text(), QStringLiteral("North: Creek & Flat"));
    // QLabel treats "&" as a shortcut mark only when the label has a buddy. Without one the
    // character is painted as it stands, which the text alone could not show, since text() returns
    // the raw string either way.
    EXPECT_FALSE(form.laFarmPdk()->buddy());
}

// One form is used from start to end, so each step builds on the one before: East must exist
// before Dam is added to it, and Dam must be moved away and deleted before East is deleted as an
// empty farm.
TEST_F(PdkStatsFormTest, FarmAndPaddockFromAddToDeleteEndToEnd)
{
    TPdkStatsForm form(0, SetupRights());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Farms and Paddocks List"));
    // Farms with paddocks by name, then the farms without any; the overheads farm never.
    EXPECT_EQ(form.TreeTexts(),
              (QStringList{"North", "North/Creek", "North/Top", "South", "South/Hill", "South/Vines", "Agistment"}));
    EXPECT_EQ(form.SelectedPdkID(), CF::PdkCreek) << "the second item, a paddock, is selected";
    EXPECT_EQ(form.laFarmPdk()->text(), QStringLiteral("North: Creek"));
    EXPECT_EQ(form.Edit(QStringLiteral("Size"))->text(), QStringLiteral("60"));

    // A farm added: selected by its name.
    Dialogs << [](QDialog *Dialog) {
        auto *farm = dynamic_cast<TNewFarmForm *>(Dialog);
        farm->edName()->setText(QStringLiteral("East"));
        // The click runs the dialog's own OK handling, so its checks apply as they would for a
        // user. result() then passes on what that handling decided.
        farm->btOK()->click();
        return farm->result();
    };
    form.NewFarmClick();
    EXPECT_EQ(form.SelectedFarmName(), QStringLiteral("East"));
    EXPECT_EQ(form.laFarmPdk()->text(), QStringLiteral("East: ( No Paddock available )"));
    EXPECT_TRUE(form.TreeTexts().contains(QStringLiteral("East")));
    const int eastID = Scalar(QStringLiteral("SELECT FarmID FROM Farms WHERE Farm = 'East'")).toInt();
    // The new farm and the paddock added after it get consecutive IDs, 7000 and 7001, although
    // they are stored in different tables.
    EXPECT_EQ(eastID, 7000);

    // A paddock added on it.
    Dialogs << [](QDialog *Dialog) {
        auto *pdk = dynamic_cast<TAddNewPdkForm *>(Dialog);
        // The dialog starts on the farm selected in the tree, so East has to be selected still
        // from the step before. The test does not choose a farm itself.
        EXPECT_EQ(pdk->cbFarm()->currentText(), QStringLiteral("East"));
        pdk->edPdk()->setText(QStringLiteral("Dam"));
        pdk->edSize()->setText(QStringLiteral("20"));
        pdk->btOK()->click();
        return pdk->result();
    };
    form.NewPdkClick();
    const int damID = form.SelectedPdkID();
    EXPECT_EQ(damID, 7001);
    EXPECT_EQ(form.laFarmPdk()->text(), QStringLiteral("East: Dam"));
    EXPECT_TRUE(form.TreeTexts().contains(QStringLiteral("East/Dam")));

    // Top's arable area changed through the paddock dialog; Yes to the question moves the records of the old area.
    const QString recordsBefore =
        Scalar(QStringLiteral("SELECT Count(*) FROM SundRecs WHERE PdkID = %1 AND Area = 90").arg(CF::PdkTop));
    form.SelectPaddock(CF::PdkTop);
    Dialogs << [](QDialog *Dialog) {
        auto *pdk = dynamic_cast<TAddNewPdkForm *>(Dialog);
        pdk->edAArea()->setText(QStringLiteral("80"));
        pdk->btOK()->click();
        return pdk->result();
    };
    // The reply must be in place before EditPdkClick, which asks its question and moves the
    // records before it returns.
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.EditPdkClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AArea FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop)),
              QStringLiteral("80"));
    // The records that had the old arable area of 90 must now have 80. Comparing counts works
    // because the fixture gives Top no records of area 80 beforehand; adding one there would make
    // this number too high.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM SundRecs WHERE PdkID = %1 AND Area = 80").arg(CF::PdkTop)),
              recordsBefore);
    EXPECT_EQ(form.Edit(QStringLiteral("AArea"))->text(), QStringLiteral("80"));

    // Dam moved to North, then renamed there.
    form.SelectPaddock(damID);
    Dialogs << [](QDialog *Dialog) {
        auto *farms = Dialog->findChild<QListWidget *>(QStringLiteral("lbFarms"));
        EXPECT_EQ(farms->findItems(QStringLiteral("East"), Qt::MatchExactly).size(), 0)
            << "the current farm is left out";
        // value(0) gives a null pointer when the list has no such farm, which leaves the list
        // without a current item in place of an index error.
        farms->setCurrentItem(farms->findItems(QStringLiteral("North"), Qt::MatchExactly).value(0));
        return int(QDialog::Accepted);
    };
    // Messages gather over the whole test. Clearing them here makes the first entry the question
    // asked by the move.
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.MovePdkClick();
    EXPECT_EQ(Shell.Messages.value(0).Text,
              QStringLiteral("Moving paddock \"Dam\" from\n\n\"East\"\n\nto\n\n\"North\"\n\nDo you wish to proceed?"));
    // Moving changes the paddock's farm and keeps its ID, so damID stays valid for the rename and
    // the deletion below.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FarmID FROM PdkStats WHERE PdkID = %1").arg(damID)),
              QString::number(CF::FarmNorth));
    EXPECT_EQ(form.laFarmPdk()->text(), QStringLiteral("North: Dam"));
    Dialogs << [](QDialog *Dialog) {
        auto *input = dynamic_cast<TInputForm *>(Dialog);
        EXPECT_EQ(input->windowTitle(), QStringLiteral("Rename Paddock"));
        input->edInput()->setText(QStringLiteral("Big Dam"));
        return 1;
    };
    form.RenamePdkClick();
    EXPECT_TRUE(form.TreeTexts().contains(QStringLiteral("North/Big Dam")));
    EXPECT_TRUE(form.Changed());

    // Dam deleted: every row of it goes; a neighbour is selected.
    ASSERT_FALSE(TablesWithPaddock(damID).isEmpty());
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.DeletePdkClick();
    EXPECT_TRUE(Shell.Messages.value(0).Text.startsWith(
        QStringLiteral("You are about to delete paddock...\n\n\"Big Dam\"\n\nALL RECORDS FOR THIS PADDOCK WILL BE "
                       "DELETED PERMANENTLY! ")));
    EXPECT_EQ(TablesWithPaddock(damID), QStringList());
    EXPECT_FALSE(form.TreeTexts().contains(QStringLiteral("North/Big Dam")));
    // After a deletion the form selects another paddock, so the ID is not 0 and the pages have a
    // row to show.
    EXPECT_NE(form.SelectedPdkID(), 0);
    EXPECT_TRUE(form.Deleted());

    // The farm East deleted.
    form.SelectFarm(QStringLiteral("East"));
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.DeleteFarmClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Farms WHERE FarmID = %1").arg(eastID)), QStringLiteral("0"));
    EXPECT_FALSE(form.TreeTexts().contains(QStringLiteral("East")));

    // Two deletions have been made and no rebuild has run yet. The work is put off until the
    // screen closes, so that it is done once however many deletions there were.
    EXPECT_EQ(FRebuilds, 0);
    form.CloseScreen();
    EXPECT_EQ(FRebuilds, 1) << "the diaries are rebuilt once after deletions";
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Steps through the selection states of the form: a paddock, a farm, the agistment farm, and an
// empty tree. The later parts change the database behind the form's back, so they call FillTree,
// ShowSelection or UpdateToolsMenu to have it look again.
TEST_F(PdkStatsFormTest, MenuRulesSharedNotesAndTheEmptyTree)
{
    // The flags are set before the form is built, as in the other tests that need optional pages
    // or boxes.
    ProgramOptions::Flags().Perennial = true;
    ProgramOptions::Flags().Irrigation = true;
    TPdkStatsForm form(CF::PdkHill, SetupRights());
    EXPECT_EQ(form.SelectedPdkID(), CF::PdkHill);
    form.UpdateToolsMenu();
    EXPECT_TRUE(form.Action("PdkMove")->isEnabled());
    EXPECT_FALSE(form.Action("SaveAs")->isVisible());
    form.SelectPaddock(CF::PdkVines);
    EXPECT_EQ(form.grdPerennials()->rowCount(), 1);
    EXPECT_EQ(form.grdPerennials()->item(0, 0)->text(), QStringLiteral("Shiraz"));
    // The tabs are addressed by position: 0 holds the areas, 1 the details and 2 the plantings.
    form.PageControl()->setCurrentIndex(2);
    SaveShot(&form, QStringLiteral("FarmsAndPaddocksList-plantings.png"));
    form.PageControl()->setCurrentIndex(0);
    SaveShot(&form, QStringLiteral("FarmsAndPaddocksList-areas.png"));
    form.SelectFarm(QStringLiteral("South"));
    // Selecting an item refreshes the menu's rules by itself, so no call of UpdateToolsMenu is
    // needed here. Editing needs a paddock, while deleting the farm needs only the farm.
    EXPECT_FALSE(form.Action("PdkEdit")->isEnabled());
    EXPECT_TRUE(form.Action("FarmDelete")->isEnabled());
    // A farm item shows its current paddocks' sums (Hill is not current).
    EXPECT_EQ(form.laFarmPdk()->text(), QStringLiteral("South: 20 ") + Global::GetAreaUnitShortName());
    // Vines is the one current paddock on South, so the farm's 20 in total and 18 arable are
    // simply its figures. Counting Hill as well would make both larger.
    EXPECT_EQ(form.Edit(QStringLiteral("AArea"))->text(), QStringLiteral("18"));
    EXPECT_FALSE(form.EditingEnabled());
    Shell.Messages.clear();
    // Calling the handler directly goes round the disabled menu item and shows that the handler
    // checks the selection too. The dialog queue is empty, so an input box opening here would fail
    // the test.
    form.RenamePdkClick();
    EXPECT_EQ(Shell.Messages.value(0).Text, QStringLiteral("No paddock selected"));

    // The agistment farm and its paddock cannot be deleted while stock was agisted away or returned there.
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, -10, 90, 'Away', "
                        "-1)"));
    form.FillTree();
    form.SelectFarm(QStringLiteral("Agistment"));
    // The farm can still be deleted although it now has a paddock. What blocks it below is the
    // stock record, not the paddock.
    EXPECT_TRUE(form.Action("FarmDelete")->isEnabled());
    Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, MobID, PdkID, ActivityID) VALUES (1, 5, 90, 1172)"));
    // The selection has not changed since the row was inserted, so nothing has made the form look
    // again. The explicit call evaluates the rules against the new row.
    form.UpdateToolsMenu();
    EXPECT_FALSE(form.Action("FarmDelete")->isEnabled());
    form.SelectPaddock(90);
    EXPECT_FALSE(form.Action("PdkDelete")->isEnabled());
    // A home paddock is not affected by the agistment record, so the block belongs to the paddock
    // named in that record and to its farm.
    form.SelectPaddock(CF::PdkTop);
    EXPECT_TRUE(form.Action("PdkDelete")->isEnabled());

    // Shift+Ctrl+F11 names the selected farm's map; help is context 15000.
    Shell.Messages.clear();
    form.Action("FarmMapID")->trigger();
    // Top is the selected item, so the farm meant is the one the paddock lies on. The fixture
    // numbers its maps 9000 plus the farm's ID.
    EXPECT_EQ(Shell.Messages.value(0).Text, QStringLiteral("FarmMapID: %1").arg(9000 + CF::FarmNorth));
    EXPECT_EQ(Shell.Messages.value(0).Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(form.property("HelpContext").toInt(), 15000);

    // "&Browse": the client's paddocks with their statistics in the browse window.
    QString browsed;
    int rows = 0;
    // The browse window has a runner of its own, separate from the dialog queue. The values are
    // read while the window exists, and the runner is removed right after use because it refers to
    // local variables.
    BrowseView::SetModalRunner([&](TBrowseViewForm &Browse) {
        browsed = Browse.windowTitle();
        rows = Browse.Grid()->model()->rowCount();
    });
    form.BrowseClick();
    BrowseView::SetModalRunner(nullptr);
    EXPECT_EQ(browsed, QStringLiteral("Paddock Areas and Statistics Records"));
    EXPECT_EQ(rows, 5); // four paddocks of the client and the agistment paddock, not the overheads item

    // Deleting everything leaves the empty tree.
    Exec(QStringLiteral("DELETE FROM PdkStats"));
    Exec(QStringLiteral("DELETE FROM Farms"));
    form.FillTree();
    form.ShowSelection();
    EXPECT_EQ(form.laFarmPdk()->text(), QStringLiteral("( No Farm or Paddock available )"));
    EXPECT_FALSE(form.EditingEnabled());
    Shell.Messages.clear();
    // With no farm to put a paddock on, the command ends with the message. The add dialog must not
    // open, as no answer is queued for it.
    form.NewPdkClick();
    EXPECT_EQ(Shell.Messages.value(0).Text, QStringLiteral("Please ADD a farm first."));
}

TEST_F(PdkStatsFormTest, PagesSaveUnderTheRegisterRulesAndTheGrowthGrid)
{
    ProgramOptions::Flags().Irrigation = true;
    Version::Flags().UseLivestock = true;
    TPdkStatsForm form(CF::PdkTop, SetupRights());
    ASSERT_EQ(form.SelectedPdkID(), CF::PdkTop);

    // A grazable area above the total is refused and reset.
    QLineEdit *grazable = form.Edit(QStringLiteral("DseArea"));
    grazable->setText(QStringLiteral("100.5"));
    // QLineEdit sends textEdited only for a user's typing and not for setText. The test sends it
    // by hand so that the form notices the change and treats the row as edited.
    Q_EMIT grazable->textEdited(grazable->text());
    Shell.Messages.clear();
    // 100.5 is compared with Top's total of 100 and refused. The post returns false and the box
    // falls back to the total, which is then the value saved by the next successful post.
    EXPECT_FALSE(form.PostPaddock());
    EXPECT_EQ(Shell.Messages.value(0).Text, QStringLiteral("The Grazable Area you have entered for this paddock is "
                                                           "100.5, which is greater than the Total Area of 100."));
    EXPECT_EQ(grazable->text(), QStringLiteral("100"));

    // Growth cells: a typed value shown with one decimal, letters as 0.0; the grid is saved with the row.
    form.SetGrowthCell(0, QStringLiteral("12.34"));
    form.SetGrowthCell(1, QStringLiteral("abc"));
    EXPECT_EQ(form.grdPGR()->item(0, 0)->text(), QStringLiteral("12.3"));
    EXPECT_EQ(form.grdPGR()->item(0, 1)->text(), QStringLiteral("0.0"));
    form.Edit(QStringLiteral("TreeArea"))->setText(QStringLiteral("2.5"));
    // The signal carries an empty string while the box holds 2.5, and 2.5 is stored. The form
    // therefore reads the box and uses the signal only as notice of a change.
    Q_EMIT form.Edit(QStringLiteral("TreeArea"))->textEdited(QString());
    ASSERT_TRUE(form.PostPaddock());
    // QueryRows returns one string for each row with the columns joined by "|". A null column
    // appears there as "-", whereas Scalar returns a null as "<null>".
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TreeArea, DseArea FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop)),
              QStringList{"2.5|100"});
    // Saving writes a row for all twelve months, including those nobody typed into, although just
    // two cells were changed.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkGrowthRates WHERE PdkID = %1").arg(CF::PdkTop)),
              QStringLiteral("12"));
    // The grid's first column is stored as month 4, so a column index is not a month number.
    // Anyone reading the table by column must allow for that shift.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT PGR FROM PdkGrowthRates WHERE PdkID = %1 AND TheMonth = 4").arg(CF::PdkTop)),
        QStringLiteral("12.3"));

    // Cancel puts the stored grid back.
    form.SetGrowthCell(0, QStringLiteral("50"));
    // The 50 was not posted, so cancelling reads the grid back from the table and 12.3 returns.
    form.CancelPaddock();
    EXPECT_EQ(form.grdPGR()->item(0, 0)->text(), QStringLiteral("12.3"));

    // The watch points in the mass-per-area unit; their defaults are stored at once.
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lbUnitFOOLow"))->text(), Global::GetMassPerAreaText());
    // No PostPaddock follows. The query straight after shows that this command writes to the row
    // itself.
    form.UseDefaultWatchPoints();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT FOOatBreakOfSeason, FOOLow, FOOHigh, FOOResidual FROM PdkStats WHERE "
                                       "PdkID = %1")
                            .arg(CF::PdkTop)),
              QStringList{"500|500|2500|2000"});

    // Unticking current sets the retired date; ticking it again clears it.
    form.IsCurrentClick(false);
    EXPECT_NE(Scalar(QStringLiteral("SELECT LifeEnd FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop)),
              QStringLiteral("<null>"));
    EXPECT_TRUE(form.Edit(QStringLiteral("LifeEnd"))->isEnabled());
    form.IsCurrentClick(true);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LifeEnd FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop)),
              QStringLiteral("<null>"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// An area typed into the paddock's page as a person types it: what the column cannot hold ("abc", "-2", "1e300") is
// refused with the note when the box is left, keeping the text and the focus ("abc" was once stored as 0), and Post
// writes nothing of it; an area it can hold is the one stored.
TEST_F(PdkStatsFormTest, AnAreaThatIsNoAreaIsRefusedAsTypedAndNeverStored)
{
    Version::Flags().UseLivestock = true;
    ProgramOptions::Flags().Irrigation = true;
    TPdkStatsForm form(CF::PdkTop, SetupRights());
    form.resize(1000, 760);
    form.show();
    form.activateWindow();
    // Keyboard focus exists only in an active window. Without it QApplication::focusWidget() could
    // be null, and leaving a box would not set off the check that this test is about.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QLineEdit *grazable = form.Edit(QStringLiteral("DseArea"));
    ASSERT_TRUE(grazable);
    // Its page brought forward by a click on its tab.
    for (QWidget *w = grazable->parentWidget(); w; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            // The loop climbs from the box through its parents and clicks the tab that contains it
            // in each tab widget on the way, so the test does not depend on the tab's position or
            // caption.
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(grazable))
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        }
    // The mouse clicks below are meant for the real box, so it must be on the page in front.
    ASSERT_TRUE(grazable->isVisible());
    const QString stored = QStringLiteral("SELECT DseArea FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop);
    const QStringList before = QueryRows(stored);
    // Replaces the text of the box as a user would: click into it, select all, type, then leave
    // with Tab. Leaving is what triggers the check of the value.
    const auto type = [&](const QString &Text) {
        QTest::mouseClick(grazable, Qt::LeftButton, {}, QPoint(5, grazable->height() / 2));
        QTest::keyClick(grazable, Qt::Key_A, Qt::ControlModifier);
        // The characters go to whichever widget has the focus at that moment, one at a time. If
        // the form moved the focus or reset the text in the middle of typing, the result would
        // differ from the text asked for.
        for (const QChar c : Text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Lets events queued by leaving the box, such as the return of the focus, be handled
        // before the test looks at the result.
        QApplication::processEvents();
    };
    // The three inputs fail for different reasons: "abc" is not a number, "-2" is below 0, and
    // "1e300" is a valid number but far above the upper limit of 999999.
    for (const char *typed : {"abc", "-2", "1e300"}) {
        SCOPED_TRACE(typed);
        Shell.Messages.clear();
        type(QLatin1String(typed));
        // Exactly one message is expected. Putting the focus back into the box must not set off
        // the check a second time.
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(
            QStringLiteral("'%1' is not a valid value for Grazable Area").arg(QLatin1String(typed))))
            << Shell.Messages[0].Text.toStdString();
        EXPECT_TRUE(Shell.Messages[0].Text.endsWith(QStringLiteral("It takes a number from 0 to 999999.")))
            << Shell.Messages[0].Text.toStdString();
        EXPECT_EQ(grazable->text(), QLatin1String(typed));
        EXPECT_EQ(QApplication::focusWidget(), grazable);
        // Post from the refused box: the note again, nothing written.
        Shell.Messages.clear();
        // A real click is used and not a direct call, because pressing the button can itself take
        // the focus from the refused box. Even so the user is told once, not once for leaving and
        // again for posting.
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btPost")), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(QueryRows(stored), before);
    }
    Shell.Messages.clear();
    type(QStringLiteral("40.5"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btPost")), Qt::LeftButton);
    // The same box accepts 40.5 directly after the refusals, so a refused value leaves nothing
    // behind that blocks a good one.
    EXPECT_EQ(QueryRows(stored), QStringList{QStringLiteral("40.5")});

    // An irrigated area typed above the total (100) is refused when left, its text kept, never cleared as typed;
    // Post writes none of it.
    QLineEdit *irrigated = form.Edit(QStringLiteral("IrrigatedArea"));
    // The box is shown because the irrigation flag was set before the form was built, and it lies
    // on the page already brought to the front, so no other tab has to be clicked.
    ASSERT_TRUE(irrigated && irrigated->isVisible());
    const QString irrigation = QStringLiteral("SELECT IrrigatedArea FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop);
    const QStringList irrigatedBefore = QueryRows(irrigation);
    Shell.Messages.clear();
    QTest::mouseClick(irrigated, Qt::LeftButton, {}, QPoint(5, irrigated->height() / 2));
    QTest::keyClick(irrigated, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : QStringLiteral("150.5"))
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    // Checked before the box is left. The text passes the total of 100 at its third character,
    // "150", and typing still continues to "150.5", so the limit is not applied to half-typed
    // text.
    EXPECT_EQ(irrigated->text(), QStringLiteral("150.5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("The Irrigated Area you have entered for this paddock is 150.5, "
                                                     "which is greater than the Total Area of 100."));
    EXPECT_EQ(irrigated->text(), QStringLiteral("150.5"));
    Shell.Messages.clear();
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btPost")), Qt::LeftButton);
    EXPECT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(QueryRows(irrigation), irrigatedBefore);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PdkStatsFormTest, AReadOnlyUserChangesNothing)
{
    TPdkStatsForm form(CF::PdkTop, {false, false, false});
    // The form is not shown in this test, so isVisible() would be false for all its widgets.
    // isHidden() tells whether the widget itself was hidden, which is what the rights decide.
    EXPECT_TRUE(form.btTools()->isHidden());
    EXPECT_FALSE(form.btNewFarm()->isEnabled());
    EXPECT_TRUE(form.Edit(QStringLiteral("TreeArea"))->isReadOnly());
    EXPECT_FALSE(form.grdPGR()->isEnabled());
    // With the setup right this call writes to the row at once. Here it has to be ignored, and Top
    // stays current.
    form.IsCurrentClick(false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IsCurrent FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop)),
              QStringLiteral("True"));

    // The screen installed behind the area page's hook opens on the paddock asked for.
    PdkStatsScreen::Register();
    Dialogs << [](QDialog *Dialog) {
        auto *screen = dynamic_cast<TPdkStatsForm *>(Dialog);
        EXPECT_EQ(screen->SelectedPdkID(), CF::PdkVines);
        return 1;
    };
    // The dialog is closed with 1 and the call still returns false, so the return value is not
    // simply the dialog's result.
    EXPECT_FALSE(PaddockServices::ShowFarmsAndPaddocksList(CF::PdkVines));
}

TEST_F(PdkStatsFormTest, VisibilityFollowsSettingsAndRights)
{
    // One row of the table below: a name for the failure message, the step that turns a setting
    // on, and the question whether the form now shows the matching widget or page.
    struct TCase {
        const char *What;
        std::function<void()> Set;
        std::function<bool(TPdkStatsForm &)> Shown;
    };
    // Makes a test for one edit box. The returned function keeps just the pointer to the field
    // name, which works because the callers pass string literals.
    const auto edit = [](const char *Field) {
        return [Field](TPdkStatsForm &Form) { return !Form.Edit(QLatin1String(Field))->isHidden(); };
    };
    // Pages are looked up by caption. A caption that is not found counts as not shown, so a
    // renamed tab fails the "shown after" check and is not passed over.
    const auto page = [](const char *Caption) {
        return [Caption](TPdkStatsForm &Form) {
            for (int i = 0; i < Form.PageControl()->count(); ++i)
                if (Form.PageControl()->tabText(i) == QLatin1String(Caption))
                    return Form.PageControl()->isTabVisible(i);
            return false;
        };
    };
    // The settings are not undone between cases, so the order matters: a case must not rely on
    // something that an earlier one has already made visible. The pasture case gains from this, as
    // livestock is already on when its "hidden before" is checked, which shows that livestock
    // alone does not bring up the page.
    const TCase cases[] = {
        {"CA code", [] { ConfigFiler::SetConfigBoolean(4, QStringLiteral("ShowCACode"), true); }, edit("Paddock")},
        {"livestock", [] { Version::Flags().UseLivestock = true; }, edit("DseArea")},
        {"irrigation", [] { ProgramOptions::Flags().Irrigation = true; }, edit("IrrigatedArea")},
        {"emitter output", [] { ProgramOptions::Flags().UseEmitter = true; }, edit("EmitterOutput")},
        {"indicator paddocks", [] { ProgramOptions::Flags().IndicatorPaddocks = true; },
         [](TPdkStatsForm &Form) { return !Form.cbIsIndicator()->isHidden(); }},
        {"plantings", [] { ProgramOptions::Flags().Perennial = true; }, page("Perennial Crop")},
        {"pasture",
         [] {
             Version::Flags().UseLivestock = true;
             ProgramOptions::Flags().Pasture = true;
         },
         page("Pasture Monitoring")},
        {"zones",
         [this] {
             Exec(QStringLiteral("INSERT INTO PdkZones (ClientID, PdkID, PdkZoneID, PdkZoneName, LayerName, "
                                 "Area) VALUES (1, 10, 1, 'Z1', 'Soil', 4)"));
         },
         page("Management Zones")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        {
            // The first form lives in its own block and is destroyed before the setting changes.
            // The second is built afterwards, so it meets the new setting from the start.
            TPdkStatsForm form(CF::PdkTop, SetupRights());
            EXPECT_FALSE(c.Shown(form)) << "hidden before";
        }
        c.Set();
        TPdkStatsForm form(CF::PdkTop, SetupRights());
        EXPECT_TRUE(c.Shown(form)) << "shown after";
    }
    // Delete commands need the delete capability or the setup right.
    TPdkStatsForm details(CF::PdkTop, {false, true, false});
    EXPECT_FALSE(details.Action("PdkDelete")->isVisible());
    EXPECT_FALSE(details.Action("FarmDelete")->isVisible());
    TPdkStatsForm deleter(CF::PdkTop, {false, true, true});
    EXPECT_TRUE(deleter.Action("PdkDelete")->isVisible());

    // A start paddock hidden as not current: the second item (a paddock) is selected instead.
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("ConfigHideNonCurrentPdks"), true);
    // Hill exists but is left out of the tree, so it cannot be selected. The form falls back on
    // Creek, as it does when no start paddock is given.
    TPdkStatsForm hidden(CF::PdkHill, SetupRights());
    EXPECT_FALSE(hidden.TreeTexts().contains(QStringLiteral("South/Hill")));
    EXPECT_EQ(hidden.SelectedPdkID(), CF::PdkCreek);
}

// Uses the real services of the perennials screens, installed first, so the buttons lead to the
// dialogs of that area. The fixture gives Vines one planting and Top none.
TEST_F(PdkStatsFormTest, PlantingButtonsAddEditAndDeleteThroughThePerennialsScreens)
{
    PerennialListServices::InstallPerennialListServices();
    ProgramOptions::Flags().Perennial = true;
    TPdkStatsForm form(CF::PdkVines, SetupRights());
    ASSERT_EQ(form.grdPerennials()->rowCount(), 1);
    EXPECT_TRUE(form.btAddPlanting()->isEnabled());
    EXPECT_EQ(form.btEditPlanting()->text(), QStringLiteral("Edit..."));

    // The planting dialog opens for the paddock; Cancel adds nothing.
    QStringList opened;
    Dialogs << [&](QDialog *Dialog) {
        // The dialog is identified by its Qt class name, so the test does not need to know the
        // type itself.
        opened << Dialog->metaObject()->className();
        return 2;
    };
    form.AddPlantingClick();
    EXPECT_EQ(opened, QStringList{"TPerennialsForm"});
    EXPECT_EQ(form.grdPerennials()->rowCount(), 1);

    // Deleting the planting (Yes to its question) takes it away; the diaries are rebuilt on close.
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.DeletePlantingClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PerennialCrops WHERE PdkID = %1").arg(CF::PdkVines)),
              QStringLiteral("0"));
    // The form refreshes the grid after the deletion. With no planting left there is nothing to
    // edit, so that button goes off too.
    EXPECT_EQ(form.grdPerennials()->rowCount(), 0);
    EXPECT_FALSE(form.btEditPlanting()->isEnabled());
    form.CloseScreen();
    // Deleting a planting is enough to call for the rebuild; no paddock was deleted here.
    EXPECT_EQ(FRebuilds, 1);

    // With the details right alone a planting is only viewed.
    TPdkStatsForm details(CF::PdkTop, {false, true, false});
    EXPECT_FALSE(details.btAddPlanting()->isEnabled());
    EXPECT_EQ(details.btEditPlanting()->text(), QStringLiteral("&View..."));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PdkStatsFormTest, DeletingAgistmentPaddocksTakesTheirStockAdviceNotices)
{
    // Stock advice notices are kept on a cattle station.
    ProgramOptions::Flags().CattleStation = true;
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, -10, 90, 'Away', "
                        "-1)"));
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, -10, 91, 'Yonder', "
                        "-1)"));
    // Jobs 500 and 600 took stock from the agistment paddocks, job 700 from a home paddock; each has its notice
    // with a transport row.
    const struct {
        // SupplierID is the paddock the stock came from, and all three jobs have Creek as their
        // PdkID. A notice must therefore be matched through the supplier; a match on PdkID would
        // miss all of them.
        int JobNo, SupplierID, SANID;
    } jobs[] = {{500, 90, 1}, {600, 91, 2}, {700, CF::PdkTop, 3}};
    for (const auto &j : jobs) {
        Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, SupplierID, SANID) VALUES (1, %1, "
                            "5, %2, %3, %4)")
                 .arg(j.JobNo)
                 .arg(CF::PdkCreek)
                 .arg(j.SupplierID)
                 .arg(j.SANID));
        Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, JobNo, SANType, Status) VALUES (%1, 1, %2, 3, 'O')")
                 .arg(j.SANID)
                 .arg(j.JobNo));
        Exec(QStringLiteral("INSERT INTO QV_Transport (ClientID, SANID) VALUES (1, %1)").arg(j.SANID));
    }
    // Lists the notices with the number of their transport rows, so "1|1" is notice 1 with one
    // row. The left join keeps a notice in the list even when its transport row is gone, which
    // would then read "1|0".
    const auto notices = [this] {
        return QueryRows(QStringLiteral("SELECT Q.SANID, Count(T.SANID) FROM QV_san AS Q LEFT JOIN QV_Transport AS T "
                                        "ON Q.SANID = T.SANID GROUP BY Q.SANID ORDER BY Q.SANID"));
    };
    ASSERT_EQ(notices(), (QStringList{"1|1", "2|1", "3|1"}));

    TPdkStatsForm form(90, SetupRights());
    ASSERT_EQ(form.SelectedPdkID(), 90);
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.DeletePdkClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkStats WHERE PdkID = 90")), QStringLiteral("0"));
    EXPECT_EQ(notices(), (QStringList{"2|1", "3|1"})) << "only the deleted paddock's notice goes";
    // The stock record of job 500 belongs to Creek and stays. Its link is set to 0 so that it does
    // not point to a notice that is no longer there.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SANID FROM LS_MobStats WHERE JobNo = 500")), QStringLiteral("0"));

    // The whole agistment farm: the notices of its remaining paddock go, the home paddock's stays.
    form.SelectFarm(QStringLiteral("Agistment"));
    ASSERT_EQ(form.SelectedFarmID(), CF::AgistmentFarm);
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.DeleteFarmClick();
    // Paddock 91 goes with the farm and takes notice 2 along. Notice 3 came from Top, which is not
    // on the agistment farm, and remains.
    EXPECT_EQ(notices(), QStringList{"3|1"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkStats WHERE FarmID = -10")), QStringLiteral("0"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PdkStatsFormTest, MilkingPlatformAndRunOffOnANewZealandDairyFarm)
{
    // Country 1 is New Zealand for this test and 0, set near the end, is a country without these
    // boxes. The country, the livestock flag and the dairy farm mark are all in place before the
    // form is built.
    UseCountry(1);
    Version::Flags().UseLivestock = true;
    // True is written as -1 in this database's yes/no columns, while QueryRows shows it as "True".
    Exec(QStringLiteral("UPDATE Farms SET IsDairyFarm = -1 WHERE FarmID = %1").arg(CF::FarmNorth));
    TPdkStatsForm form(CF::PdkTop, SetupRights());
    ASSERT_FALSE(form.cbIsOnMilkingPlatform()->isHidden());
    EXPECT_TRUE(form.lbPlatformArea()->isHidden());
    EXPECT_TRUE(form.cbIsOnMilkingPlatform()->isEnabled());

    // Ticking one unticks the other; both are saved with the row.
    form.cbIsPartOfTheRunOff()->click();
    form.cbIsOnMilkingPlatform()->click();
    EXPECT_FALSE(form.cbIsPartOfTheRunOff()->isChecked());
    form.cbIsPartOfTheRunOff()->click();
    EXPECT_FALSE(form.cbIsOnMilkingPlatform()->isChecked());
    ASSERT_TRUE(form.PostPaddock());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT IsOnMilkingPlatform, IsPartOfTheRunOff FROM PdkStats WHERE PdkID = %1")
                            .arg(CF::PdkTop)),
              QStringList{"False|True"});

    // The farm shows the grazable areas of its current paddocks on each, in place of the check boxes.
    form.SelectPaddock(CF::PdkCreek);
    // Creek has to be posted before the farm is selected, because the farm's figures are to
    // include it.
    form.cbIsOnMilkingPlatform()->click();
    ASSERT_TRUE(form.PostPaddock());
    form.SelectFarm(QStringLiteral("North"));
    const QString unit = Global::GetAreaUnitShortName();
    EXPECT_TRUE(form.cbIsOnMilkingPlatform()->isHidden());
    // Creek with 60 is on the platform and Top with 100 is run-off, so each label shows the
    // grazable area of one paddock. If a paddock counted for both, the two figures would overlap.
    EXPECT_EQ(form.lbPlatformArea()->text(), QStringLiteral("Milking Platform Area (%1): 60").arg(unit));
    EXPECT_EQ(form.lbRunOffArea()->text(), QStringLiteral("Run-Off Area (%1): 100").arg(unit));
    SaveShot(&form, QStringLiteral("FarmsAndPaddocksList-dairyfarm.png"));
    form.SelectPaddock(CF::PdkTop);
    SaveShot(&form, QStringLiteral("FarmsAndPaddocksList-dairypaddock.png"));
    form.SelectFarm(QStringLiteral("North"));
    // Another farm is not a dairy farm; outside New Zealand none is.
    form.SelectPaddock(CF::PdkVines);
    EXPECT_TRUE(form.cbIsOnMilkingPlatform()->isHidden());
    // The country is changed while the form is open. Selecting a paddock again is enough for the
    // boxes to follow it.
    UseCountry(0);
    form.SelectPaddock(CF::PdkTop);
    EXPECT_TRUE(form.cbIsOnMilkingPlatform()->isHidden());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PdkStatsFormTest, StationSoilAndStorageCombosKeepTheirIDs)
{
    ProgramOptions::Flags().Weather = true;
    ProgramOptions::Flags().Inventory = true;
    CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, true);
    Exec(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 1, 'Home gauge')"));
    Exec(QStringLiteral("INSERT INTO SoilList (SoilID, Soil) VALUES (1, 'Loam')"));
    Exec(QStringLiteral("INSERT INTO SoilList (SoilID, Soil) VALUES (2, 'Clay')"));
    // The places differ in whether they are on the farm and whether they are a store. Depot is off
    // the farm but a store and is offered; Silo is on the farm but no store and is not. The
    // InventoryStore column decides.
    const struct {
        int ID;
        const char *Name;
        bool OnFarm, Store;
    } places[] = {{1, "Shed", true, true}, {2, "Depot", false, true}, {3, "Silo", true, false}};
    for (const auto &p : places)
        Exec(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) VALUES "
                            "(1, %1, '%2', %3, %4)")
                 .arg(p.ID)
                 .arg(QLatin1String(p.Name))
                 .arg(p.OnFarm ? -1 : 0)
                 .arg(p.Store ? -1 : 0));
    // Creek names a gauge that is no longer in the list.
    Exec(QStringLiteral("UPDATE PdkStats SET GaugeId = 99, SoilId = 2 WHERE PdkID = %1").arg(CF::PdkCreek));
    TPdkStatsForm form(CF::PdkTop, SetupRights());
    const auto items = [&form](const char *Field) {
        QStringList texts;
        for (int i = 0; i < form.Combo(QLatin1String(Field))->count(); ++i)
            texts << form.Combo(QLatin1String(Field))->itemText(i);
        return texts;
    };
    EXPECT_EQ(items("GaugeId"), (QStringList{"", "Home gauge"}));
    // The items are sorted by name and not by ID: Clay has ID 2 and Loam ID 1. An item's position
    // therefore says nothing about the ID that must be stored.
    EXPECT_EQ(items("SoilAtDepthId"), (QStringList{"", "Clay", "Loam"}));
    EXPECT_EQ(items("FertLocationID"), (QStringList{"", "Depot", "Shed"})) << "the inventory's storage locations";

    // A choice is written as its ID; the blank item clears the field.
    const auto choose = [&form](const char *Field, const QString &Text) {
        QComboBox *combo = form.Combo(QLatin1String(Field));
        combo->setCurrentIndex(combo->findText(Text));
        // A combo box sends activated only when a user picks an item, not when setCurrentIndex is
        // called, so the signal is sent by hand to make the form take the choice.
        Q_EMIT combo->activated(combo->currentIndex());
    };
    choose("GaugeId", QStringLiteral("Home gauge"));
    choose("SoilId", QStringLiteral("Loam"));
    choose("ChemLocationID", QStringLiteral("Shed"));
    ASSERT_TRUE(form.PostPaddock());
    // SoilAtDepthId was not touched and stays null, shown as "-". Posting does not fill unused
    // combos with 0.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT GaugeId, SoilId, SoilAtDepthId, ChemLocationID FROM PdkStats WHERE "
                                       "PdkID = %1")
                            .arg(CF::PdkTop)),
              QStringList{"1|1|-|1"});
    choose("SoilId", QString());
    ASSERT_TRUE(form.PostPaddock());
    // The blank item stores null and not 0, so the paddock does not refer to a soil that does not
    // exist.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SoilId FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop)),
              QStringLiteral("<null>"));

    // Editing another field of Creek leaves the gauge the list does not hold.
    form.SelectPaddock(CF::PdkCreek);
    EXPECT_EQ(form.Combo(QStringLiteral("SoilId"))->currentText(), QStringLiteral("Clay"));
    form.Edit(QStringLiteral("TreeArea"))->setText(QStringLiteral("3"));
    Q_EMIT form.Edit(QStringLiteral("TreeArea"))->textEdited(QString());
    ASSERT_TRUE(form.PostPaddock());
    // The combo has no item for gauge 99 and cannot show it. Posting the tree area must not take
    // that blank for a choice, or the stored ID would be lost.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GaugeId FROM PdkStats WHERE PdkID = %1").arg(CF::PdkCreek)),
              QStringLiteral("99"));

    // "New..." opens the other area's dialogs by name; what they add is chosen for the paddock.
    QStringList opened;
    // Stands in for the screens of the other area. The gauge dialog returns the new ID, 5, while
    // the soil dialog returns just true, so for a soil the form has to find out by itself which
    // one was added.
    Registry::Entry<TPdkStatsServices>().OpenScreen = [&](const QString &, const QString &Creator,
                                                          const QVariantList &) {
        opened << Creator;
        if (Creator == QLatin1String("ShowRainGaugeAddDialog")) {
            Exec(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 5, 'Dam gauge')"));
            return QVariant(5);
        }
        Exec(QStringLiteral("INSERT INTO SoilList (SoilID, Soil) VALUES (7, 'Sand')"));
        return QVariant(true);
    };
    form.btNewStation()->click();
    EXPECT_EQ(form.Combo(QStringLiteral("GaugeId"))->currentText(), QStringLiteral("Dam gauge"));
    // The button belongs to the soil at depth, so Sand is chosen there. The top soil's combo gets
    // the new item in its list as well but has to keep its own choice.
    form.btNewSoil(2)->click();
    EXPECT_EQ(form.Combo(QStringLiteral("SoilAtDepthId"))->currentText(), QStringLiteral("Sand"));
    EXPECT_EQ(form.Combo(QStringLiteral("SoilId"))->currentText(), QStringLiteral("Clay")) << "top soil kept";
    ASSERT_TRUE(form.PostPaddock());
    // All three IDs are now valid ones: the new gauge 5 has replaced 99, Clay keeps 2, and Sand
    // came in as 7.
    EXPECT_EQ(
        QueryRows(
            QStringLiteral("SELECT GaugeId, SoilId, SoilAtDepthId FROM PdkStats WHERE PdkID = %1").arg(CF::PdkCreek)),
        QStringList{"5|2|7"});
    EXPECT_EQ(opened, (QStringList{"ShowRainGaugeAddDialog", "ShowSoilAddDialog"}));
    form.PageControl()->setCurrentIndex(1);
    SaveShot(&form, QStringLiteral("FarmsAndPaddocksList-details.png"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    // Without the company setting the storage facilities are hidden; without weather the station.
    CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
    ProgramOptions::Flags().Weather = false;
    TPdkStatsForm plain(CF::PdkTop, SetupRights());
    EXPECT_FALSE(plain.Combo(QStringLiteral("FertLocationID"))->isVisibleTo(&plain));
    EXPECT_TRUE(plain.Combo(QStringLiteral("GaugeId"))->isHidden());
    EXPECT_TRUE(plain.btNewStation()->isHidden());
}

TEST_F(PdkStatsFormTest, NotesProjectsAndThePlantsPerAreaLabel)
{
    // Notes: edited through the notes editor, an emptied note stored as null.
    QStringList typed = {QStringLiteral("Fence repaired"), QStringLiteral("Trough cleaned")};
    QString documents = QStringLiteral("Survey plan");
    int options = 0;
    // Stands in for the notes editor and acts as if the user had pressed OK. It reads typed and
    // documents when it is called, so changing those variables between clicks changes what the
    // next visit enters.
    Registry::Entry<NotesEditor::TNotesEditor>().Show = [&](TStringList &Lines, int Options, QTextEdit *Linked,
                                                            const QString &) {
        options = Options;
        Lines.Clear();
        Lines.AddStrings(typed);
        Linked->setPlainText(documents);
        return true;
    };
    {
        TPdkStatsForm form(CF::PdkTop, SetupRights());
        // The click is followed by no post, and the table is read directly afterwards: the notes
        // are written as soon as the editor is accepted.
        form.btNotes()->click();
        EXPECT_EQ(options, 44);
        // Carriage returns and trailing blank lines are removed before comparing, as the test is
        // about the lines and not about how they are ended.
        EXPECT_EQ(form.Notes()->toPlainText().remove(QLatin1Char('\r')).trimmed(),
                  QStringLiteral("Fence repaired\nTrough cleaned"));
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT Notes FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop))
                        .startsWith(QStringLiteral("Fence repaired")));
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT LinkedDocuments FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop))
                        .contains(QStringLiteral("Survey plan")));
        // The same stub now returns an empty note and no documents. Both columns must become null,
        // not an empty string.
        typed.clear();
        documents.clear();
        form.btNotes()->click();
        EXPECT_EQ(
            QueryRows(QStringLiteral("SELECT Notes, LinkedDocuments FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop)),
            QStringList{"-|-"});
    }
    // A read-only user only views them.
    Exec(QStringLiteral("UPDATE PdkStats SET Notes = 'Kept' WHERE PdkID = %1").arg(CF::PdkTop));
    typed = {QStringLiteral("Changed")};
    {
        TPdkStatsForm form(CF::PdkTop, {false, false, false});
        form.btNotes()->click();
        // The editor is given 52 and not the 44 of a user with the setup right. The stub returns
        // true with changed text all the same, so the note stays "Kept" because the form does not
        // write it.
        EXPECT_EQ(options, 52);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop)),
                  QStringLiteral("Kept"));
    }

    // Projects as at today, by name and code; the last one's capital flag.
    Version::Flags().UseCapitalPaddocks = true;
    // Dates are day numbers with the time of day as the fraction. Cutting the fraction off gives
    // the start of today, and the projects are placed in whole days around it.
    const double today = std::floor(dbUtil::GetCurrentDateTime());
    // The four projects try the limits of the period. Beta runs from 10 days ago to 10 days ahead
    // and Alpha has no end, so both apply today. Gone ended yesterday and Later starts tomorrow,
    // so neither does.
    const struct {
        int ID;
        const char *Name, *Code;
        double Start;
        QVariant End;
        bool Capital;
    } projects[] = {{1, "Beta", "B2", today - 10, today + 10, true},
                    {2, "Alpha", "A1", today - 100, QVariant(), false},
                    {3, "Gone", "G", today - 100, today - 1, false},
                    {4, "Later", "L", today + 1, QVariant(), false}};
    for (const auto &p : projects) {
        Exec(QStringLiteral("INSERT INTO Projects (ProjectID, ClientID, ProjectName, Code) VALUES (%1, 1, '%2', '%3')")
                 .arg(p.ID)
                 .arg(QLatin1String(p.Name), QLatin1String(p.Code)));
        Exec(QStringLiteral("INSERT INTO ProjectPdks (ClientID, ProjectID, PdkID, StartDate, EndDate, IsCapitalBlock) "
                            "VALUES (1, %1, %2, %3, %4, %5)")
                 .arg(p.ID)
                 .arg(CF::PdkTop)
                 .arg(p.Start)
                 .arg(p.End.isValid() ? QString::number(p.End.toDouble()) : QStringLiteral("NULL"))
                 .arg(p.Capital ? -1 : 0));
    }
    {
        TPdkStatsForm form(CF::PdkTop, SetupRights());
        QStringList shown;
        for (int i = 0; i < form.lbProjects()->count(); ++i)
            shown << form.lbProjects()->item(i)->text();
        EXPECT_EQ(shown, (QStringList{"Alpha [A1]", "Beta [B2]"}));
        // The shown projects are sorted by name, so Beta comes last and its flag ticks the box,
        // although Alpha, listed first, has none.
        EXPECT_TRUE(form.cbxIsCapitalBlock()->isChecked());
        form.SelectPaddock(CF::PdkCreek);
        // Creek has no projects, and the box must not keep the tick left from Top.
        EXPECT_EQ(form.lbProjects()->count(), 0);
        EXPECT_FALSE(form.cbxIsCapitalBlock()->isChecked());
    }

    // The plants-per-area label names the unit and the paddock's planted area.
    Version::Flags().Horticulture = true;
    ProgramOptions::Flags().Perennial = true;
    TPdkStatsForm form(CF::PdkVines, SetupRights());
    const QString unit = Global::GetAreaUnitShortName();
    EXPECT_FALSE(form.lbPlantsPerArea()->isHidden());
    // Both places marked %1 are filled by the one call, so with hectares the label reads "Plants /
    // ha (15 ha)".
    EXPECT_EQ(form.lbPlantsPerArea()->text(), QStringLiteral("Plants / %1 (15 %1)").arg(unit));
    form.PageControl()->setCurrentIndex(2);
    SaveShot(&form, QStringLiteral("FarmsAndPaddocksList-plantsperarea.png"));
    form.SelectPaddock(CF::PdkTop);
    // A paddock without plantings has no planted area to name, so the part in brackets is left out
    // altogether.
    EXPECT_EQ(form.lbPlantsPerArea()->text(), QStringLiteral("Plants / %1").arg(unit));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PdkStatsFormTest, ViticultureOnlyPlantingEmittersAndTheirCalculation)
{
    Global::SetVitOnly(true);
    ProgramOptions::Flags().Perennial = true;
    // The row spacing is not typed on the page but comes from the planting's row, so it is set in
    // the table before the form reads it.
    Exec(QStringLiteral("UPDATE PerennialCrops SET RowSpacing = 3 WHERE AutoRecID = %1").arg(CF::PerennialBlock));
    TPdkStatsForm form(CF::PdkVines, SetupRights());
    // isVisibleTo asks whether the panel would show if its page did. The check therefore works
    // although the form is not shown and another tab may be in front.
    ASSERT_TRUE(form.paVitDetails()->isVisibleTo(form.PageControl()->widget(2)));
    EXPECT_TRUE(form.lbPlantsPerArea()->isHidden());
    ASSERT_TRUE(form.btCalc()->isEnabled());

    // 15 units of rows 3 apart with an emitter every half: area in square metres / 3 / 0.5.
    QLineEdit *spacing = form.PlantingEdit(QStringLiteral("EmmitterSpacing"));
    spacing->setText(QStringLiteral("0.5"));
    Q_EMIT spacing->textEdited(spacing->text());
    form.btCalc()->click();
    // With hectares, at 10000 square metres each, the sum is 150000 / 3 = 50000 metres of row, and
    // 50000 / 0.5 = 100000 emitters. AreaScale is used so that the expected value follows the area
    // unit in force.
    const int expected = int(std::lround(15 * PadGlobals::AreaScale() / 3 / 0.5));
    EXPECT_EQ(form.PlantingEdit(QStringLiteral("TotalEmmitters"))->text(), QString::number(expected));
    form.PageControl()->setCurrentIndex(2);
    SaveShot(&form, QStringLiteral("FarmsAndPaddocksList-vitplanting.png"));
    QLineEdit *output = form.PlantingEdit(QStringLiteral("EmitterOutput"));
    output->setText(QStringLiteral("4"));
    Q_EMIT output->textEdited(output->text());
    // Moving to another paddock posts the planting's details.
    form.SelectPaddock(CF::PdkTop);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT EmmitterSpacing, TotalEmmitters, EmitterOutput FROM PerennialCrops "
                                       "WHERE AutoRecID = %1")
                            .arg(CF::PerennialBlock)),
              QStringList{QStringLiteral("0.5|%1|4").arg(expected)});
    EXPECT_FALSE(form.btCalc()->isEnabled()) << "no planting selected";

    // Without a row spacing the calculation gives 0; Cancel puts the stored details back.
    Exec(QStringLiteral("UPDATE PerennialCrops SET RowSpacing = NULL WHERE AutoRecID = %1").arg(CF::PerennialBlock));
    form.SelectPaddock(CF::PdkVines);
    form.btCalc()->click();
    // The missing spacing would be the divisor, so the result is set to 0 and no division takes
    // place. That 0 is only on the page, which is why cancelling brings the earlier total back.
    EXPECT_EQ(form.PlantingEdit(QStringLiteral("TotalEmmitters"))->text(), QStringLiteral("0"));
    form.CancelPaddock();
    EXPECT_EQ(form.PlantingEdit(QStringLiteral("TotalEmmitters"))->text(), QString::number(expected));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// The viticulture page's choices, counts and ticks are the planting's stored values, written on the post that the
// next planting or paddock brings; without the setup right they are shown only. The phenology is shown with a blank
// before it; "..." opens the growth-stage screen on the planting and shows what it stored.
TEST_F(PdkStatsFormTest, ViticultureOnlyPlantingDetailsAreStoredAndShown)
{
    Global::SetVitOnly(true);
    ProgramOptions::Flags().Perennial = true;
    for (const auto &[id, stage] : {std::pair(31, "Flowering"), std::pair(32, "Veraison")})
        Exec(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (%1, '%2')")
                 .arg(id)
                 .arg(QLatin1String(stage)));
    // The planting gets known values before the form opens, and other columns, such as
    // IrrigationType, are left as they are. Both kinds are checked below.
    Exec(QStringLiteral("UPDATE PerennialCrops SET GrowthID = 31, GrowthIDLastUpdated = %1, EndUse = 3, "
                        "AttrFrostControl = -1, TensionLimit = 40, EmmitterSpacing = 0.456 WHERE AutoRecID = %2")
             .arg(SysUtils::EncodeDate(2024, 10, 2))
             .arg(CF::PerennialBlock));
    TPdkStatsForm form(CF::PdkVines, SetupRights());
    TVitPlantingPage *page = form.paVitDetails();
    ASSERT_TRUE(page->isEnabled());
    // The choices are stored as positions in their lists, so EndUse 3 shows as the item "Late
    // table". Reordering such a list would change the meaning of rows already stored.
    EXPECT_EQ(page->Choice(QStringLiteral("EndUse"))->currentText(), QStringLiteral("Late table"));
    EXPECT_EQ(page->Choice(QStringLiteral("IrrigationType"))->currentText(), QStringLiteral("None")) << "empty is 0";
    EXPECT_TRUE(page->Tick(QStringLiteral("AttrFrostControl"))->isChecked());
    EXPECT_FALSE(page->Tick(QStringLiteral("BotrytisPresent"))->isChecked());
    EXPECT_EQ(page->Count(QStringLiteral("TensionLimit"))->value(), 40);
    // The spacing as browsed, rounded with its unit; the stored value is what the page keeps.
    EXPECT_EQ(page->Edit(QStringLiteral("EmmitterSpacing"))->text(),
              QStringLiteral("0.46 %1.").arg(Global::GetLengthUnitShortName()));
    {
        QLineEdit *spacing = page->Edit(QStringLiteral("EmmitterSpacing"));
        // The focus events are sent straight to the box because the form is not on screen and
        // cannot take the real focus. Entering shows the full 0.456 and leaving returns to the
        // rounded text with its unit.
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(spacing, &in);
        EXPECT_EQ(spacing->text(), QStringLiteral("0.456")) << "plain to edit";
        QApplication::sendEvent(spacing, &out);
        EXPECT_EQ(spacing->text(), page->SpacingText());
    }
    EXPECT_EQ(page->lbGrowthStage()->text(), QStringLiteral(" Flowering"));
    EXPECT_EQ(page->lbGrowthUpdated()->text(), SysUtils::DateToStr(SysUtils::EncodeDate(2024, 10, 2)));
    EXPECT_EQ(page->Count(QStringLiteral("TensionLimit"))->maximum(), 9999);
    EXPECT_EQ(page->Count(QStringLiteral("BlackSpotCount"))->maximum(), 99);
    form.PageControl()->setCurrentIndex(2);
    SaveShot(&form, QStringLiteral("FarmsAndPaddocksList-vitdetails.png"));

    // The user's choices reach the row when the paddock changes.
    const auto choose = [page](const char *Field, int Index) {
        QComboBox *combo = page->Choice(QLatin1String(Field));
        combo->setCurrentIndex(Index);
        Q_EMIT combo->activated(Index);
    };
    choose("IrrigationType", 4);
    choose("BlackSpotLevel", 2);
    choose("GrowthRateAfterFlowering", 1);
    page->Count(QStringLiteral("BlackSpotCount"))->setValue(7);
    page->Tick(QStringLiteral("BotrytisPresent"))->click();
    // Frost control was stored as true, so this click turns it off, while the click on botrytis
    // turns that one on. Ticking and unticking are thus both carried to the row.
    page->Tick(QStringLiteral("AttrFrostControl"))->click();
    // Selecting another paddock is the one thing here that saves the changes. The row must be read
    // after it.
    form.SelectPaddock(CF::PdkTop);
    // The first six columns hold the changes. The last four were not touched and must come back as
    // they were, the spacing as 0.456 and not as the 0.46 on display.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT IrrigationType, BlackSpotLevel, GrowthRateAfterFlowering, BlackSpotCount, "
                                 "BotrytisPresent, AttrFrostControl, EndUse, TensionLimit, GrowthID, EmmitterSpacing "
                                 "FROM PerennialCrops WHERE AutoRecID = %1")
                      .arg(CF::PerennialBlock)),
        QStringList{QStringLiteral("4|2|1|7|True|False|3|40|31|0.456")});

    // Shown again as stored.
    form.SelectPaddock(CF::PdkVines);
    EXPECT_EQ(page->Choice(QStringLiteral("IrrigationType"))->currentText(), QStringLiteral("Undervine Sprinkler"));
    EXPECT_TRUE(page->Tick(QStringLiteral("BotrytisPresent"))->isChecked());

    // "...": the growth-stage screen opens on the planting; its stage shows once it closes.
    int shownOn = 0;
    // Replaces the fixture's queue for the rest of this test. The function checks the type of the
    // dialog and works on its query, and for another dialog it leaves shownOn at 0 so that the
    // check below fails.
    KeyForms::SetModalRunner([&shownOn](QDialog *Dialog) {
        auto *stages = dynamic_cast<TfmCropGrowthStages *>(Dialog);
        if (!stages)
            return int(QDialog::Rejected);
        shownOn = stages->qry()->FieldByName(QStringLiteral("AutoRecID"))->AsInteger();
        // Changes the stage through the screen's own data set, as a user of that screen would, so
        // the form has to read the row again to show it.
        stages->qry()->Edit();
        stages->qry()->FieldByName(QStringLiteral("GrowthID"))->SetAsInteger(32);
        stages->qry()->Post();
        return int(QDialog::Accepted);
    });
    // The runner refers to a local variable, so it is removed as the test function is left, before
    // that variable is gone.
    const auto noRunner = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    page->btPhenology()->click();
    EXPECT_EQ(shownOn, CF::PerennialBlock);
    EXPECT_EQ(page->lbGrowthStage()->text(), QStringLiteral(" Veraison"));
    // Refreshing after the screen closes keeps the planting selected, so the page still belongs to
    // the row it shows.
    EXPECT_EQ(form.grdPerennials()->currentRow(), 0);

    // The details right alone shows the values without letting them change.
    TPdkStatsForm details(CF::PdkVines, {false, true, false});
    TVitPlantingPage *shown = details.paVitDetails();
    EXPECT_EQ(shown->Choice(QStringLiteral("IrrigationType"))->currentText(), QStringLiteral("Undervine Sprinkler"));
    // The combos are disabled, while the counts are merely read-only, which keeps their text
    // readable and selectable.
    EXPECT_FALSE(shown->Choice(QStringLiteral("IrrigationType"))->isEnabled());
    EXPECT_TRUE(shown->Count(QStringLiteral("BlackSpotCount"))->isReadOnly());
    EXPECT_FALSE(shown->btPhenology()->isEnabled());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PdkStatsFormTest, MoveOntoASameNamedPaddockWarnsThenMovesOnYes)
{
    // "TOP" on South differs from "Top" in its capitals alone, so the notice shows that names are
    // compared without regard to case.
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, %1, 95, 'TOP', -1)")
             .arg(CF::FarmSouth));
    TPdkStatsForm form(CF::PdkTop, SetupRights());
    const auto chooseSouth = [](QDialog *Dialog) {
        auto *farms = Dialog->findChild<QListWidget *>(QStringLiteral("lbFarms"));
        farms->setCurrentItem(farms->findItems(QStringLiteral("South"), Qt::MatchExactly).value(0));
        return int(QDialog::Accepted);
    };
    // No to the confirmation after the notice: nothing moves.
    Dialogs << chooseSouth;
    // One answer is enough for two messages: it belongs to the confirmation, as the notice before
    // it asks nothing.
    Shell.MessageAnswers = {VekMessage::mrNo};
    form.MovePdkClick();
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("This paddock already exists in the new farm."));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
    EXPECT_TRUE(Shell.Messages[1].Text.startsWith(QStringLiteral("Moving paddock \"Top\" from\n\n\"North\"")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FarmID FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop)),
              QString::number(CF::FarmNorth));
    // Yes: moved all the same, next to the paddock of that name.
    Shell.Messages.clear();
    Dialogs << chooseSouth;
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.MovePdkClick();
    EXPECT_EQ(Shell.Messages.value(0).Text, QStringLiteral("This paddock already exists in the new farm."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FarmID FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop)),
              QString::number(CF::FarmSouth));
    EXPECT_EQ(form.laFarmPdk()->text(), QStringLiteral("South: Top"));
    // Both spellings are in the tree afterwards, so the two paddocks are told apart by their IDs
    // and neither replaced the other.
    EXPECT_TRUE(form.TreeTexts().contains(QStringLiteral("South/TOP")));
    EXPECT_TRUE(form.TreeTexts().contains(QStringLiteral("South/Top")));
}

TEST_F(PdkStatsFormTest, DeletingTheLastPaddockOfTheLastFarmThenTheFarm)
{
    // One farm with one paddock is left (the overheads farm is never listed).
    Exec(QStringLiteral("DELETE FROM PdkStats WHERE PdkID <> %1 AND FarmID <> -20").arg(CF::PdkTop));
    Exec(QStringLiteral("DELETE FROM Farms WHERE FarmID <> %1 AND FarmID <> -20").arg(CF::FarmNorth));
    TPdkStatsForm form(CF::PdkTop, SetupRights());
    ASSERT_EQ(form.TreeTexts(), (QStringList{"North", "North/Top"}));
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.DeletePdkClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop)),
              QStringLiteral("0"));
    // The farm stays, selected, with nothing to edit.
    EXPECT_EQ(form.TreeTexts(), QStringList{"North"});
    // With no neighbouring paddock to move to, the selection goes up to the farm. The farm's
    // commands therefore still work in the next step.
    EXPECT_EQ(form.SelectedFarmID(), CF::FarmNorth);
    EXPECT_EQ(form.laFarmPdk()->text(), QStringLiteral("North: ( No Paddock available )"));
    EXPECT_FALSE(form.EditingEnabled());
    form.UpdateToolsMenu();
    EXPECT_FALSE(form.Action("PdkDelete")->isEnabled());
    EXPECT_FALSE(form.Action("PdkMove")->isEnabled());

    // The farm deleted through its command: the tree is empty.
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.DeleteFarmClick();
    EXPECT_EQ(form.TreeTexts(), QStringList());
    EXPECT_EQ(form.laFarmPdk()->text(), QStringLiteral("( No Farm or Paddock available )"));
    EXPECT_FALSE(form.EditingEnabled());
    EXPECT_FALSE(form.btNewPdk()->isEnabled());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Farms WHERE FarmID = %1").arg(CF::FarmNorth)),
              QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkStats WHERE FarmID = -20")), QStringLiteral("1"))
        << "the overheads item stays";
    Shell.Messages.clear();
    // Both commands are called on the empty tree. Each ends with its own message and asks nothing,
    // so the messages come in the order of the calls.
    form.DeletePdkClick();
    form.DeleteFarmClick();
    EXPECT_EQ(Shell.Messages.value(0).Text, QStringLiteral("No paddock selected"));
    EXPECT_EQ(Shell.Messages.value(1).Text, QStringLiteral("Please ADD a farm first."));
    form.CloseScreen();
    EXPECT_EQ(FRebuilds, 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PdkStatsFormTest, RenameRulesForTheDetailsRight)
{
    // The details right renames a paddock's name only, through the input box.
    TPdkStatsForm form(CF::PdkTop, {false, true, false});
    // Queues the name for the input box, empties the message list and runs the command, so the
    // checks after each call concern that rename alone. The name is copied into the queued
    // function because that runs later, from within the click.
    const auto rename = [&](const QString &Name) {
        Dialogs << [Name](QDialog *Dialog) {
            dynamic_cast<TInputForm *>(Dialog)->edInput()->setText(Name);
            return 1;
        };
        Shell.Messages.clear();
        form.RenamePdkClick();
    };
    const auto stored = [this] {
        return Scalar(QStringLiteral("SELECT Pdk FROM PdkStats WHERE PdkID = %1").arg(CF::PdkTop));
    };
    rename(QStringLiteral("Top"));
    // Entering the present name is not counted as a change and gives no message, though the user
    // pressed OK.
    EXPECT_FALSE(form.Changed()) << "the same name does nothing";
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // Another paddock's name, in any case, is refused.
    rename(QStringLiteral("CREEK"));
    // Creek lies on the same farm as Top, so its name is taken. The comparison ignores case, or
    // "CREEK" would have passed.
    EXPECT_EQ(Shell.Messages.value(0).Text, QStringLiteral("Paddock name already exists"));
    EXPECT_EQ(stored(), QStringLiteral("Top"));
    EXPECT_FALSE(form.Changed());
    // Its own name in another case is not another paddock's.
    rename(QStringLiteral("TOP"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // The search for the same name has to leave out the paddock being renamed. Otherwise it would
    // find itself and a change of capitals would be refused.
    EXPECT_EQ(stored(), QStringLiteral("TOP"));
    EXPECT_TRUE(form.TreeTexts().contains(QStringLiteral("North/TOP")));
    // A paddock of that name on another farm does not count.
    rename(QStringLiteral("Vines"));
    EXPECT_EQ(stored(), QStringLiteral("Vines"));
    // The tree's texts and order change with the name, but the selection is kept by ID.
    EXPECT_EQ(form.SelectedPdkID(), CF::PdkTop);
    EXPECT_TRUE(form.Changed());
}

TEST_F(PdkStatsFormTest, RebuildPaddockSummaryStatsCoversEveryPaddockInTheTree)
{
    TPdkStatsForm form(CF::PdkTop, SetupRights());
    // Stale statistics on the planted paddock and on Creek, which has no plantings.
    Exec(QStringLiteral("UPDATE PdkStats SET NumOfRows = 99, TotalPlants = 5, PlantsPerHa = 1 WHERE PdkID IN (%1, %2)")
             .arg(CF::PdkVines)
             .arg(CF::PdkCreek));
    Exec(QStringLiteral("UPDATE PerennialCrops SET TotalPlants = 3000 WHERE AutoRecID = %1").arg(CF::PerennialBlock));
    const auto stats = [this] {
        return QueryRows(QStringLiteral("SELECT PdkID, NumOfRows, TotalPlants, PlantsPerHa FROM PdkStats WHERE PdkID "
                                        "IN (%1, %2) ORDER BY PdkID")
                             .arg(CF::PdkCreek)
                             .arg(CF::PdkVines));
    };
    const QStringList stale = stats();
    Shell.MessageAnswers = {VekMessage::mrNo};
    form.RebuildStatsClick();
    EXPECT_EQ(Shell.Messages.value(0).Text,
              QStringLiteral("Do you wish to rebuild ALL Paddock Summary Statistics values now?\n\nDo you wish to "
                             "proceed?"));
    // The whole result is compared with the one taken before the question, so a partial rebuild
    // would show as well.
    EXPECT_EQ(stats(), stale) << "No changes nothing";

    // Through its shortcut's action, Yes rebuilds every paddock item and reports.
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.Action("Rebuild")->trigger();
    // Vines gets its 12 rows and 3000 plants from its planting, and 3000 over the planted area of
    // 15 gives 200. Creek has no plantings, so its old figures become 0 and are not left standing.
    EXPECT_EQ(stats(), (QStringList{QStringLiteral("%1|0|0|0").arg(CF::PdkCreek),
                                    QStringLiteral("%1|12|3000|200").arg(CF::PdkVines)}));
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("Process Complete"));
    EXPECT_EQ(Shell.Messages[1].Heading, QStringLiteral("Confirmation"));
    EXPECT_EQ(form.SelectedPdkID(), CF::PdkTop) << "the selection is shown again";

    // The Sedrowick edition has no such command.
    Version::Flags().UseCropOnly = true;
    // These two flags together make the edition. They are set before the form is built, and the
    // wrong row count is put back so that a rebuild would be noticed.
    Version::Flags().UseViticulture = false;
    Exec(QStringLiteral("UPDATE PdkStats SET NumOfRows = 99 WHERE PdkID = %1").arg(CF::PdkVines));
    TPdkStatsForm sedrowick(CF::PdkTop, SetupRights());
    EXPECT_FALSE(sedrowick.Action("Rebuild")->isVisible());
    Shell.Messages.clear();
    // The handler is called although its action is hidden. It must refuse by itself and without
    // asking, which the empty message list and the untouched 99 show.
    sedrowick.RebuildStatsClick();
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NumOfRows FROM PdkStats WHERE PdkID = %1").arg(CF::PdkVines)),
              QStringLiteral("99"));
}

// Every area of the Area Information page is captioned with the client's area unit, hectares or acres, and the
// three areas changed in the paddock dialog take no typing.
TEST_F(PdkStatsFormTest, EveryAreaCaptionCarriesTheAreaUnit)
{
    // One area unit for each measuring system, told apart by the last value. Each string is placed
    // in the statement as the complete list of values.
    for (const char *values : {"11, 'ha', 'Hectares', 'A', 1, True", "25, 'ac', 'Acres', 'A', 1, False"})
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (%1)")
                 .arg(QLatin1String(values)));
    // The list of units is held in memory, so it has to be read again before the two new rows can
    // be found.
    Units::RefreshUnitsList();
    const bool metric = Units::UseMetricUnits;
    // The metric switch and the area unit object are global. The guard drops the object and
    // restores the switch even if an ASSERT ends the test early.
    const auto restore = qScopeGuard([metric] {
        dbRecs::FreeGlobalAreaUnitObject();
        Units::UseMetricUnits = metric;
    });
    for (const auto &[useMetric, unit] : {std::pair(true, "ha"), std::pair(false, "ac")}) {
        SCOPED_TRACE(unit);
        Units::UseMetricUnits = useMetric;
        // The order counts: first the switch, then the unit object made from it, then the form
        // that writes the unit into its captions.
        ASSERT_TRUE(dbRecs::CreateGlobalAreaUnitObject());
        TPdkStatsForm form(CF::PdkTop, SetupRights());
        for (const char *field :
             {"Size", "AArea", "SeedArea", "IrrigatedArea", "TreeArea", "WaterSaltArea", "RemnantVegArea", "DseArea"}) {
            SCOPED_TRACE(field);
            // Labels and boxes share the field's name after "lb" and "ed", so for DseArea the pair
            // is lbDseArea and edDseArea. The test depends on that naming.
            auto *label = form.findChild<QLabel *>(QStringLiteral("lb") + QLatin1String(field));
            auto *edit = form.findChild<QLineEdit *>(QStringLiteral("ed") + QLatin1String(field));
            ASSERT_TRUE(label && edit);
            EXPECT_TRUE(label->text().endsWith(QStringLiteral(" (%1)").arg(QLatin1String(unit))))
                << label->text().toStdString();
            const QByteArray name(field);
            // These three are read-only even with the setup right used here. The other five can be
            // typed into, so a right wrongly applied to all boxes would be noticed.
            EXPECT_EQ(edit->isReadOnly(), name == "Size" || name == "AArea" || name == "SeedArea");
        }
    }
}
