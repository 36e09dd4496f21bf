// The salt test records window and its header dialog on databases made from schema/: the outline by season and by
// farm with the farm filter's farms left out, the first record of the first paddock shown, the dialog's checks in
// their order, adding into a new and an existing group, deleting down to an empty outline, and the delete-all item
// only for an administrator.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/widgets/Browse.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/db/Context.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/labtests/forms/TestRecordForms.h"
#include "vek/db/Settings.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace LabTests;

// Shared by every test here, also those for nutrient, leaf, sap and soil windows. SetUp gives them
// two farms with one paddock each and two salt items in use, and replaces the modal header dialog
// with a hook driven by FFill, so a command such as AddRecord runs to its end without a user.
class SaltWindow : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The browser keeps each user's column layout in the configuration tables.
        SettingsStoreFixture::Use();
        // The registry entry outlives a single test, so the filter is saved here, replaced by an
        // empty one that leaves both farms in the outline, and put back in TearDown.
        FSavedFilter = Registry::Entry<FarmFilterServices::TFarmFilter>();
        Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North')"));
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 2, 'South')"));
        // Paddock 10 is Top on North and paddock 20 is Creek on South; the outline paths and
        // labels expected below are built from these names.
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, 'Top', 1)"));
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 2, 20, 'Creek', 1)"));
        // EC is numeric with a guide range and Colour is a text item without one. Both have a
        // UserPick above 0, so each salt record gets two detail rows, which is where the expected
        // counts of 2 come from.
        Exec(QStringLiteral("INSERT INTO SaltTest (ID, LongName, UserPick, TextOrNum, GuideLow, GuideHigh) VALUES (1, "
                            "'EC', 1, 'N', 1, 4)"));
        Exec(QStringLiteral("INSERT INTO SaltTest (ID, LongName, UserPick, TextOrNum) VALUES (2, 'Colour', 2, 'T')"));
        // Runs in place of showing the dialog. Without an FFill, or for another dialog type, it
        // answers Rejected. Otherwise FFill enters the values and OK is clicked as a user would,
        // so the dialog's own checks still decide: a refused entry leaves the result at Rejected
        // and the command adds or changes nothing.
        TestRecordForms::SetShowHook([this](QDialog &d) {
            auto *maint = qobject_cast<TfrmTestRecsMaint *>(&d);
            if (!maint || !FFill)
                return int(QDialog::Rejected);
            FFill(*maint);
            maint->btOK()->click();
            return maint->result();
        });
    }
    void TearDown() override
    {
        SettingsStoreFixture::Release();
        // The hook captures this fixture, so it must be cleared before the fixture is destroyed;
        // otherwise a later dialog would call into a dead object.
        TestRecordForms::SetShowHook({});
        Registry::Entry<FarmFilterServices::TFarmFilter>() = FSavedFilter;
        TVekDataFixture::TearDown();
    }
    static void Pick(QComboBox *Combo, const QString &Text)
    {
        // findText gives -1 for a missing text, which would just clear the selection; the
        // assertion below turns that into a failure. It ends only Pick, not the calling test, and
        // needs Pick to return void.
        Combo->setCurrentIndex(Combo->findText(Text));
        ASSERT_GE(Combo->currentIndex(), 0) << Text.toStdString();
    }
    // Writes the record straight through AddRecord of LabTests, past the dialog and its checks,
    // and returns its job number. The default date of 46000 is shared by tests that need two
    // records on the same day.
    int Add(int PdkID, const QString &Year, const QString &Site, TDateTime Date = 46000)
    {
        THeaderRow h;
        h.PdkID = PdkID;
        h.Year = Year;
        h.TheDate = Date;
        h.Site = Site;
        return AddRecord(Member(TMember::Salt), h);
    }
    // A record of kind M on Top for 2025, site "1".
    static int AddOnTop(const TMemberInfo &M)
    {
        THeaderRow h;
        h.PdkID = 10;
        h.Year = QStringLiteral("2025");
        h.TheDate = 46000;
        h.Site = QStringLiteral("1");
        return AddRecord(M, h);
    }
    QStringList Outline(TfrmTestRecs &W) const
    {
        QStringList out;
        // Outline items are numbered from 1, so the loop includes ItemCount itself. Parent nodes
        // are counted too: one record gives two entries, its season or farm and the group below
        // it.
        for (int i = 1; i <= W.mol->ItemCount(); ++i)
            out << W.mol->Items(i)->GetFullPath();
        return out;
    }
    // Read each time the dialog opens, so a test can replace it between two commands. While it is
    // empty, the dialog is dismissed as if cancelled.
    std::function<void(TfrmTestRecsMaint &)> FFill;
    FarmFilterServices::TFarmFilter FSavedFilter;
};

TEST_F(SaltWindow, TheOutlineGroupsBySeasonOrFarmAndShowsTheFirstRecord)
{
    // B goes in before A on the same date, so the order A, B checked further down can only come
    // from sorting by site, not from the order of insertion.
    Add(10, QStringLiteral("2024"), QStringLiteral("B"), 45400);
    Add(10, QStringLiteral("2024"), QStringLiteral("A"), 45400);
    Add(20, QStringLiteral("2025"), QStringLiteral("1"));
    TfrmSaltRecs w;
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Salt Test Records"));
    // Seasons run from the newest down. The two 2024 records share one group, so three records
    // give four entries: two seasons with one group each. Group names put the paddock first, while
    // lblFarmPdk puts the farm first.
    EXPECT_EQ(Outline(w), (QStringList{"2025", "2025\\Creek / South", "2024", "2024\\Top / North"}));
    // Headers holds just the records of the selected group, here the one Creek record of 2025, and
    // not the three in the table.
    ASSERT_EQ(w.Headers().size(), 1u);
    EXPECT_EQ(w.lblFarmPdk->text(), QStringLiteral("South / Creek"));
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);
    // Column 1 shows the guide range, joined from EC's GuideLow of 1 and GuideHigh of 4.
    EXPECT_EQ(w.DBGrid1->item(0, 1)->text(), QStringLiteral("1 - 4"));
    EXPECT_EQ(w.DBGrid1->item(1, 4)->text(), QStringLiteral("False"));
    // A result typed for a text item is kept (salt does not lock them).
    w.DBGrid1->item(1, 2)->setText(QStringLiteral("3"));
    // No save is called: setting the cell's text must already have written the row. EC still has a
    // null result and is filtered out, so one row is left.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ID, Result FROM SaltRecsDet WHERE ID = 2 AND Result IS NOT NULL")),
              QStringList{QStringLiteral("2|3")});
    // Checking the radio button rebuilds the outline by farm. The season moves from the parent
    // node into the group name, so 2024\Top / North becomes North\Top / 2024.
    w.SortBy[1]->setChecked(true);
    EXPECT_EQ(Outline(w), (QStringList{"North", "North\\Top / 2024", "South", "South\\Creek / 2025"}));
    // The selection stayed on Creek 2025.
    EXPECT_EQ(w.lblFarmPdk->text(), QStringLiteral("South / Creek"));
    // The path must be written for the grouping now in force; the number is the record's place in
    // the group, counted from 0.
    w.SelectRecord(QStringLiteral("North\\Top / 2024"), 0);
    ASSERT_EQ(w.Headers().size(), 2u);
    EXPECT_EQ(w.Headers()[0].Site, QStringLiteral("A")); // by date, then site
    w.MoveTo(1);
    EXPECT_EQ(w.lblSite->text(), QStringLiteral("B"));
    // A farm the user's farm filter leaves out is not listed, although its records exist.
    Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded = [](const QString &Farm) {
        return Farm != QStringLiteral("South");
    };
    // Built after the filter is set, so its outline is loaded through it. South had the only 2025
    // group, so the 2025 node goes too and four entries become two.
    TfrmSaltRecs filtered;
    EXPECT_EQ(Outline(filtered), (QStringList{"2024", "2024\\Top / North"}));
}

TEST_F(SaltWindow, TheDialogsChecksStopAtTheFirstFailure)
{
    const int existing = Add(10, QStringLiteral("2025"), QStringLiteral("S1"));
    // The dialog is never shown; Check is called directly and returns the first failing message,
    // or an empty string when the values are accepted. Each step below mends one field while a
    // later one is still wrong, which proves the order: the empty site is not reported until the
    // season is filled in.
    TfrmTestRecsMaint d(Member(TMember::Salt), true);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Add a Salt Test Record"));
    EXPECT_EQ(d.Check(), QStringLiteral("Please specify a Farm / Paddock before proceeding."));
    Pick(d.cbxPdkId, QStringLiteral("North : Top"));
    // A date value of 0 counts as no date.
    d.cbxDate->SetValue(0);
    EXPECT_EQ(d.Check(), QStringLiteral("Please specify a Date before proceeding."));
    d.cbxDate->SetValue(46000);
    d.cbxYear->setCurrentText(QString());
    EXPECT_EQ(d.Check(), QStringLiteral("Please specify a Season before proceeding."));
    d.cbxYear->setCurrentText(QStringLiteral("2025"));
    EXPECT_EQ(d.Check(), QStringLiteral("Please specify a Site Number before proceeding."));
    // S1 collides because the paddock and the date of 46000 also equal those of the record added
    // at the top. Changing the site alone to S2 is enough to pass.
    d.edtSite->setText(QStringLiteral("S1"));
    EXPECT_EQ(d.Check(), QStringLiteral("A record for this Farm / Paddock, Date and Site already exists."));
    d.edtSite->setText(QStringLiteral("S2"));
    EXPECT_EQ(d.Check(), QString());
    // Editing the record itself without changing the three is accepted.
    TfrmTestRecsMaint e(Member(TMember::Salt), false);
    // The loaded record is itself in the table with the same paddock, date and site, so the check
    // must leave it out when looking for a duplicate, or no record could be edited without
    // changing one of them.
    e.SetValues(LoadHeader(Member(TMember::Salt), existing));
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Edit a Salt Test Record"));
    EXPECT_EQ(e.Check(), QString());
}

TEST_F(SaltWindow, AddingSelectsTheNewRecordAndDeletingEmptiesTheOutline)
{
    TfrmSaltRecs w;
    EXPECT_EQ(w.mol->ItemCount(), 0);
    EXPECT_FALSE(w.btnDelete->isEnabled());
    EXPECT_TRUE(w.btnAdd->isEnabled());
    // No date is entered, so the record takes the one the dialog opens with; an empty date would
    // be refused. The single and double quotes in the site must survive the trip into the
    // database.
    FFill = [this](TfrmTestRecsMaint &d) {
        Pick(d.cbxPdkId, QStringLiteral("North : Top"));
        d.cbxYear->setCurrentText(QStringLiteral("2025"));
        d.edtSite->setText(QStringLiteral("it's \"1\""));
    };
    w.AddRecord();
    EXPECT_EQ(Outline(w), (QStringList{"2025", "2025\\Top / North"}));
    ASSERT_EQ(w.Headers().size(), 1u);
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);
    // The second record on the same day: the same site is refused, another one goes into the same group.
    FFill = [](TfrmTestRecsMaint &d) { d.edtSite->setText(QStringLiteral("it's \"1\"")); };
    // This filler enters only the site. That the refusal is about a duplicate, and not about a
    // missing paddock or season, shows that the dialog opened with those already filled in.
    w.AddRecord();
    // Taking the texts also empties the list, so a later check does not count them again.
    EXPECT_EQ(Shell.TakeMessageTexts().filter(QStringLiteral("already exists")).size(), 1);
    FFill = [](TfrmTestRecsMaint &d) { d.edtSite->setText(QStringLiteral("2")); };
    w.AddRecord();
    ASSERT_EQ(w.Headers().size(), 2u);
    EXPECT_EQ(w.lblSite->text(), QStringLiteral("2"));
    // Each delete asks once, so two answers are queued for the two calls.
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    w.DeleteRecord();
    // The group stays while it still has a record; deleting the last one removes the group and its
    // season node as well.
    EXPECT_EQ(w.Headers().size(), 1u);
    w.DeleteRecord();
    EXPECT_EQ(w.mol->ItemCount(), 0);
    // The two one-row lists are joined, header count first, so the second 0 shows that the detail
    // rows went with their headers.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SaltRecs")) + QueryRows(QStringLiteral("SELECT COUNT(*) FROM SaltRecsDet")),
              (QStringList{"0", "0"}));
}

TEST_F(SaltWindow, TheDeleteAllItemIsAnAdministratorsOnly)
{
    Add(10, QStringLiteral("2025"), QStringLiteral("1"));
    Add(10, QStringLiteral("2025"), QStringLiteral("2"));
    {
        TfrmSaltRecs w;
        ASSERT_NE(w.mniDeleteAll, nullptr);
        EXPECT_EQ(w.mniDeleteAll->text(), QStringLiteral("Delete All Records for Current Year"));
        EXPECT_FALSE(w.mniDeleteAll->isEnabled());
        // Calling the command directly goes round the disabled menu item. Both records must
        // remain, so the command has to check the right itself.
        w.DeleteAllRecords();
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SaltRecs")), QStringList{"2"});
    }
    Registry::Entry<AppContext::TUserIsAdminSource>() = [] { return true; };
    // The guard resets the source even when an assertion ends the test early. It is declared
    // before the window, so the window is destroyed first, while the source is still set.
    const auto admin = qScopeGuard([] { Registry::Entry<AppContext::TUserIsAdminSource>() = nullptr; });
    TfrmSaltRecs w;
    EXPECT_TRUE(w.mniDeleteAll->isEnabled());
    // One Yes covers the whole command. Both records belong to 2025, the season of the selected
    // record, so clearing that year empties both tables.
    Shell.MessageAnswers = {VekMessage::mrYes};
    w.DeleteAllRecords();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SaltRecs")) + QueryRows(QStringLiteral("SELECT COUNT(*) FROM SaltRecsDet")),
              (QStringList{"0", "0"}));
    EXPECT_EQ(w.mol->ItemCount(), 0);
}

} // namespace

namespace {

TEST_F(SaltWindow, NotesAreStoredAsTypedAndEditingMovesTheRecordToItsNewSeason)
{
    const int job = Add(10, QStringLiteral("2025"), QStringLiteral("1"));
    QString shown;
    // Stands in for the notes editor: the lines are passed by reference and returning true accepts
    // them. The new text mixes quotes, SQL wildcards, a semicolon and a character outside ASCII,
    // each of which must come back from the database unchanged.
    Registry::Entry<NotesEditor::TNotesEditor>().Show = [&](TStringList &Lines, int, QTextEdit *, const QString &) {
        shown = Lines.Text();
        Lines.SetText(QStringLiteral("it's \"dry\" 5%_*;\u00b2"));
        return true;
    };
    const auto restore = qScopeGuard([] { Registry::Entry<NotesEditor::TNotesEditor>().Show = nullptr; });
    TfrmSaltRecs w;
    w.EditNotes();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM SaltRecs")), QStringLiteral("it's \"dry\" 5%_*;\u00b2"));
    EXPECT_EQ(w.btNotes->text(), QStringLiteral("&Notes *"));
    // By farm, a new season moves the record to that season's node under the same farm.
    w.SortBy[1]->setChecked(true);
    // Only the season changes, so paddock, date and site still equal those of the record itself
    // and the check lets it through.
    FFill = [](TfrmTestRecsMaint &d) { d.cbxYear->setCurrentText(QStringLiteral("2026")); };
    w.EditRecord();
    EXPECT_EQ(Outline(w), (QStringList{"North", "North\\Top / 2026"}));
    // The record keeps its job number when it moves, which is what keeps its two detail rows
    // attached to it.
    EXPECT_EQ(w.CurrentJobNo(), job);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SaltRecsDet WHERE JobNo = %1").arg(job)), QStringLiteral("2"));
}

TEST_F(SaltWindow, AReadOnlyUserHasNoWayToWrite)
{
    Add(10, QStringLiteral("2025"), QStringLiteral("1"));
    // Takes away the write right before the window is built. The guard removes the entry again so
    // that later tests do not inherit it.
    ProgramOptions::LastInputs().Write.insert(QStringLiteral("Tests"), false);
    const auto restore = qScopeGuard([] { ProgramOptions::LastInputs().Write.remove(QStringLiteral("Tests")); });
    // The user is made an administrator so that a disabled delete-all item can only come from the
    // missing write right.
    Registry::Entry<AppContext::TUserIsAdminSource>() = [] { return true; };
    const auto admin = qScopeGuard([] { Registry::Entry<AppContext::TUserIsAdminSource>() = nullptr; });
    bool opened = false;
    FFill = [&](TfrmTestRecsMaint &) { opened = true; };
    TfrmSaltRecs w;
    ASSERT_TRUE(w.ReadOnly());
    for (QPushButton *b : {w.btnAdd, w.btnDelete, w.btNotes})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // For an action this is its own setting, so the check means something although the window is
    // never shown.
    EXPECT_FALSE(w.mniEditRec->isVisible());
    EXPECT_FALSE(w.mniGenItems->isVisible());
    EXPECT_FALSE(w.mniDeleteAll->isEnabled());
    EXPECT_FALSE(w.DBGrid1->item(0, 2)->flags() & Qt::ItemIsEditable);
    // Called anyway, the commands write nothing and open no dialog.
    Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes, VekMessage::mrYes};
    w.AddRecord();
    w.EditRecord();
    w.DeleteRecord();
    w.DeleteAllRecords();
    w.SetResult(0, QStringLiteral("4"));
    w.DeleteItemRow(0);
    EXPECT_FALSE(opened);
    // Two detail rows remain and the highest result is null, shown as a dash, so the 4 passed to
    // SetResult was not stored.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*), MAX(Result) FROM SaltRecsDet")), QStringList{"2|-"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SaltRecs")), QStringList{"1"});
}

} // namespace

namespace {

TEST_F(SaltWindow, AFailedDeleteIsTrappedUnderItsNameAndKeepsTheRecord)
{
    Add(10, QStringLiteral("2025"), QStringLiteral("1"));
    // The trigger makes the database refuse to delete a header. The counts of 1 and 2 below then
    // require that the detail rows also stay when their header cannot go.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailHeader BEFORE DELETE ON SaltRecs BEGIN SELECT RAISE(ABORT, "
                                        "'locked'); END"));
    TfrmSaltRecs w;
    Shell.MessageAnswers = {VekMessage::mrYes};
    w.DeleteRecord();
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Delete Salt Test Record"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SaltRecs")) + QueryRows(QStringLiteral("SELECT COUNT(*) FROM SaltRecsDet")),
              (QStringList{"1", "2"}));
    EXPECT_EQ(w.Headers().size(), 1u);
}

TEST_F(SaltWindow, BrowseShowsEveryRecordUnderTheWindowsCaption)
{
    Add(10, QStringLiteral("2025"), QStringLiteral("1"));
    QString caption;
    TBrowse browse;
    TBrowse *previous = Browse;
    Browse = &browse;
    // Declared after the local object, so the global pointer is put back before that object is
    // destroyed.
    const auto back = qScopeGuard([previous] { Browse = previous; });
    // Starts at -1 so that a runner that was never called cannot be taken for a query with no
    // rows.
    int rows = -1;
    // Takes the place of the modal loop. The caption and the row count are read inside it, while
    // the form exists and its query is there to be counted.
    BrowseView::SetModalRunner([&](TBrowseViewForm &Form) {
        caption = Form.windowTitle();
        rows = browse.Query(QStringLiteral("SaltRecs"))->RecordCount();
    });
    const auto restore = qScopeGuard([] { BrowseView::SetModalRunner({}); });
    TfrmSaltRecs w;
    w.Browse();
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    EXPECT_TRUE(caption.contains(QStringLiteral("Salt Test Records"))) << caption.toStdString();
    EXPECT_EQ(rows, 1);
}

} // namespace

namespace {

TEST_F(SaltWindow, TheNutrientWindowTakesItsItemsFromTheNutrientsAndOffersTheSetupAlways)
{
    const TMemberInfo &n = Member(TMember::Nutrient);
    // Nitrogen has a UserPick of 1 and is in use; Sulphur has 0 and is not. A record added now
    // therefore gets a single detail row.
    Exec(QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient, UserPick) VALUES (1, 'Nitrogen', 1)"));
    Exec(QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient, UserPick) VALUES (2, 'Sulphur', 0)"));
    {
        TfrmNutrientRecs empty;
        EXPECT_EQ(empty.windowTitle(), QStringLiteral("Nutrient Test Records"));
        ASSERT_NE(empty.mniSetup, nullptr);
        EXPECT_EQ(empty.mniSetup->text(), QStringLiteral("Nutrient Test Setup"));
        EXPECT_TRUE(empty.mniSetup->isEnabled()); // with nothing selected
        EXPECT_EQ(empty.mniDeleteAll, nullptr);
    }
    const int job = AddOnTop(n);
    // The setup puts Sulphur in use; the check asks and adds it on Yes.
    int page = -1;
    // Plays the part of the setup screen: it notes the page asked for and puts Sulphur in use, as
    // a user might. It must be registered before the menu item is triggered.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowLabTestItemsSetup"), [&](const QVariantList &Args) {
        page = Args.value(0).toInt();
        Exec(QStringLiteral("UPDATE MasterNutrients SET UserPick = 2 WHERE NutrientID = 2"));
        return QVariant();
    });
    const auto unregister = qScopeGuard([] { ScafoldCommands::ResetScreens(); });
    TfrmNutrientRecs w;
    QStringList headers;
    for (int c = 0; c < w.DBGrid1->columnCount(); ++c)
        headers << w.DBGrid1->horizontalHeaderItem(c)->text();
    // This grid has no guide column, so Result is column 1 here, where the salt grid has it in
    // column 2.
    EXPECT_EQ(headers, (QStringList{"Test Item", "Result", "Comment"}));
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    EXPECT_EQ(w.DBGrid1->item(0, 0)->text(), QStringLiteral("Nitrogen"));
    // Entered before the setup runs, so the query further down can show that adding Sulphur leaves
    // an existing result alone.
    w.DBGrid1->item(0, 1)->setText(QStringLiteral("12.5"));
    Shell.MessageAnswers = {VekMessage::mrYes};
    w.mniSetup->trigger();
    EXPECT_EQ(page, 3);
    EXPECT_EQ(Shell.TakeMessageTexts().filter(QStringLiteral("Test Items configuration has changed.")).size(), 1);
    // The new row carries Sulphur's UserPick of 2 and no result yet, while Nitrogen's row keeps
    // its 12.5.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ID, UserPick, Result FROM NutrientRecsDet WHERE JobNo = %1 ORDER BY ID").arg(job)),
              (QStringList{"1|1|12.5", "2|2|-"}));
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);
}

// A kind with no test items in use: adding a record offers its test item list, and the record takes the items
// made there; once items are in use nothing is asked.
TEST_F(SaltWindow, ALeafOrSapRecordWithNoTestItemsOffersTheTestItemListAndTakesItsItems)
{
    // Both kinds run on one database. Each has its own master and detail tables, so the leaf pass
    // leaves the sap pass starting without items.
    for (const bool sap : {false, true}) {
        const TMemberInfo &m = Member(sap ? TMember::Sap : TMember::Leaf);
        SCOPED_TRACE(m.Kind.toStdString());
        int page = -1;
        // Called from within AddRecord once the question is answered Yes. It creates item 7, and
        // the record being added must pick it up although it did not exist when the command began.
        ScafoldCommands::RegisterScreen(QStringLiteral("ShowLabTestItemsSetup"), [&](const QVariantList &Args) {
            page = Args.value(0).toInt();
            Exec(QStringLiteral("INSERT INTO %1 (Id, LongName, UserPick, TextOrNum) VALUES (7, 'N', 1, 'N')")
                     .arg(m.Master));
            return QVariant();
        });
        const auto unregister = qScopeGuard([] { ScafoldCommands::ResetScreens(); });
        TfrmLeafRecs w(sap);
        const auto fill = [this](const char *Site) {
            // The inner function runs after fill has returned, so it holds the site by value; the
            // pointer stays valid because it refers to a string literal.
            FFill = [this, Site](TfrmTestRecsMaint &d) {
                Pick(d.cbxPdkId, QStringLiteral("North : Top"));
                d.cbxYear->setCurrentText(QStringLiteral("2025"));
                d.edtSite->setText(QLatin1String(Site));
            };
        };
        const QString asked = QStringLiteral("There are no %1 Test Items in use yet").arg(m.Kind);
        fill("1");
        Shell.MessageAnswers = {VekMessage::mrYes};
        w.AddRecord();
        EXPECT_EQ(Shell.TakeMessageTexts().filter(asked).size(), 1);
        EXPECT_EQ(page, m.SetupPage);
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT ID FROM %1").arg(m.Detail)), QStringList{QStringLiteral("7")});
        EXPECT_EQ(w.DBGrid1->rowCount(), 1);
        // A new site is needed: paddock and date are those of the first record, and repeating the
        // site would be refused as a duplicate. No answer is queued, as no question is expected.
        fill("2");
        w.AddRecord();
        EXPECT_EQ(Shell.TakeMessageTexts().filter(asked).size(), 0);
        // Counts the rows of both records, one for item 7 in each.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m.Detail)), QStringList{QStringLiteral("2")});
    }
}

TEST_F(SaltWindow, ALeafCommentTypedLongerThanItsColumnStopsInTheCellAndIsStoredAsShown)
{
    const TMemberInfo &m = Member(TMember::Leaf);
    Exec(QStringLiteral("INSERT INTO %1 (Id, LongName, UserPick, TextOrNum) VALUES (7, 'N', 1, 'N')").arg(m.Master));
    const int job = AddOnTop(m);
    TfrmLeafRecs w(false);
    w.show();
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    // The column is looked up by its heading because its place differs between the kinds of test.
    int comment = -1;
    for (int c = 0; c < w.DBGrid1->columnCount(); ++c)
        if (w.DBGrid1->horizontalHeaderItem(c)->text() == QStringLiteral("Comment"))
            comment = c;
    ASSERT_GE(comment, 0);
    w.DBGrid1->setCurrentCell(0, comment);
    w.DBGrid1->editItem(w.DBGrid1->item(0, comment));
    // The cell editor is created as a child of the grid's viewport, so it can only be found after
    // editItem has opened it.
    auto *cell = w.DBGrid1->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(cell);
    const QString typed = QStringLiteral("leaves yellowing at the tips, sample");
    ASSERT_EQ(typed.size(), 36);
    QTest::keyClicks(cell, typed);
    // The 36 characters stop at 20, leaving "leaves yellowing at " with its final space, which
    // must also survive in the cell and in the table.
    EXPECT_EQ(cell->text(), typed.left(20));
    QTest::keyClick(cell, Qt::Key_Return);
    // Lets work queued by closing the editor finish before the cell and the table are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.DBGrid1->item(0, comment)->text(), typed.left(20));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Comment FROM %1 WHERE JobNo = %2").arg(m.Detail).arg(job)),
              QStringList{typed.left(20)});
}

// Results typed into a soil test's grid as a person types them: one the item cannot be (a pH of -3 or 15, any
// measured amount below 0) or no number is refused with its note and never stored; one it can be is stored.
TEST_F(SaltWindow, ASoilResultOutsideWhatItsItemCanBeIsRefusedAndNeverStored)
{
    const TMemberInfo &m = Member(TMember::Soil);
    // The guide of 5 to 7 is only advice: the notes below give 0 to 14 as the range that a pH may
    // take.
    Exec(QStringLiteral("INSERT INTO %1 (Id, LongName, UserPick, TextOrNum, GuideLow, GuideHigh) VALUES (7, 'pH "
                        "(CaCl2)', 1, 'N', 5, 7)")
             .arg(m.Master));
    Exec(QStringLiteral("INSERT INTO %1 (Id, LongName, UserPick, TextOrNum) VALUES (8, 'Nitrate N', 2, 'N')")
             .arg(m.Master));
    const int job = AddOnTop(m);
    TfrmSoilRecs w;
    w.show();
    w.activateWindow();
    // Keys are sent to the focus widget, and there is none until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.DBGrid1->rowCount(), 2);
    int result = -1;
    for (int c = 0; c < w.DBGrid1->columnCount(); ++c)
        if (w.DBGrid1->horizontalHeaderItem(c)->text() == QStringLiteral("Result"))
            result = c;
    ASSERT_GE(result, 0);
    const auto type = [&](int Row, const QString &Text) {
        const QRect at = w.DBGrid1->visualRect(w.DBGrid1->model()->index(Row, result));
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, at.center());
        // The focus widget is asked for again before each key, because the first one can open the
        // cell editor and move the focus into it; the rest must then go there and not to the grid.
        for (const QChar c : Text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    const QString stored = QStringLiteral("SELECT ID, Result FROM %1 WHERE JobNo = %2 AND Result IS NOT NULL ORDER BY ID")
                               .arg(m.Detail)
                               .arg(job);
    // Row 0 is the pH item and row 1 is Nitrate N, which has no guide but still a range of its own
    // starting at 0. Text that is no number gets the same note as a number out of range.
    const struct {
        int Row;
        const char *Typed, *Note;
    } refused[] = {
        {0, "-3", "'-3' is not a valid value for pH (CaCl2). It takes a number from 0 to 14."},
        {0, "15", "'15' is not a valid value for pH (CaCl2). It takes a number from 0 to 14."},
        {0, "abc", "'abc' is not a valid value for pH (CaCl2). It takes a number from 0 to 14."},
        {1, "-0.5", "'-0.5' is not a valid value for Nitrate N. It takes a number from 0 to 99999999."},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.Typed);
        // Cleared for each case so that exactly one message belongs to the value just typed.
        Shell.Messages.clear();
        type(c.Row, QLatin1String(c.Typed));
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(c.Note));
        // Checked after each refusal: the query skips null results, so an empty list means that
        // neither this value nor an earlier one reached the table.
        EXPECT_EQ(QueryRows(stored), QStringList());
    }
    Shell.Messages.clear();
    type(0, QStringLiteral("6.2"));
    type(1, QStringLiteral("12"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(QueryRows(stored), (QStringList{QStringLiteral("7|6.2"), QStringLiteral("8|12")}));
}

} // namespace
