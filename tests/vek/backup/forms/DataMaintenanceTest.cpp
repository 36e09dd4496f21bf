// The dataset maintenance screen on a client database made from schema/, with tables named to trip the statements.

#include "tests/support/TestSupport.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/forms/BackupForms.h"
#include "vek/backup/forms/DataMaintenance.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <random>

namespace {

// The fixture builds three tables with awkward names in a fresh client database for each test and
// stands in for the administrator check. The tests drive TDataMaintenance directly, mostly without
// showing it. They then check the result twice over: through the form's own queries and through
// separate statements run with Scalar. Questions and messages go through the scripted Shell of the
// base fixture, so a test sets the answers before the click that asks.
class DataMaintenanceTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base must run first, since the statements below need its database.
        TVekDataFixture::SetUp();
        // Administrator rights are on by default; the first test switches them off for itself.
        Registry::Entry<AppContext::TUserIsAdminSource>() = [] { return true; };
        // Names with a blank, a keyword, and both quote kinds.
        Exec(QStringLiteral("CREATE TABLE [Odd Name] (ID INTEGER, [a b] TEXT(20), Flag BIT, Note MEMO)"));
        Exec(QStringLiteral("CREATE TABLE [Order] (ID INTEGER, [Select] TEXT(20))"));
        Exec(QStringLiteral("CREATE TABLE [Q'\"x] (ID INTEGER, [c'\"d] TEXT(20))"));
        // Rows 1 and 3 share the text b'x but differ in Flag, so the sort and filter tests need a
        // second field to tell them apart.
        Exec(QStringLiteral("INSERT INTO [Odd Name] VALUES (1, 'b''x', 1, 'n1')"));
        Exec(QStringLiteral("INSERT INTO [Odd Name] VALUES (2, 'a \"or\" *', 0, 'n2')"));
        Exec(QStringLiteral("INSERT INTO [Odd Name] VALUES (3, 'b''x', 0, 'n3')"));
        Exec(QStringLiteral("INSERT INTO [Order] VALUES (7, 's')"));
        Exec(QStringLiteral("INSERT INTO [Q'\"x] VALUES (9, 'q')"));
        // The delete test looks for VersionDate either kept or cleared, so it needs a value to
        // start from. The update covers a table that already has a row and the insert below covers
        // an empty one.
        Exec(QStringLiteral("UPDATE ZDDFInfo SET VersionDate = #2026-01-02#"));
        if (Scalar(QStringLiteral("SELECT Count(*) FROM ZDDFInfo")) == QLatin1String("0"))
            Exec(QStringLiteral("INSERT INTO ZDDFInfo (VersionDate) VALUES (#2026-01-02#)"));
    }
    void TearDown() override
    {
        // Both hooks outlive a single test. The modal runner can hold references to a finished
        // test's local variables, so it has to go before another test opens a screen.
        Registry::Entry<AppContext::TUserIsAdminSource>() = nullptr;
        DataMaintenance::SetModalRunner(nullptr);
        TVekDataFixture::TearDown();
    }

    // Picks a table as a user would and loads it. The handler is called outright because Qt sends
    // no change signal when the index is already the current one. A name that isn't in the list
    // gives -1, which clears the selection.
    static void Choose(TDataMaintenance &Form, const QString &Table)
    {
        Form.cb->setCurrentIndex(Form.cb->findText(Table));
        Form.cbChange();
    }
    // Finds a grid column by its field name, so the tests don't depend on column order. Gives -1
    // when the grid has no such field.
    static int Column(TDataMaintenance &Form, const QString &Field)
    {
        for (int c = 0; c < Form.grdDM->ColumnCount(); ++c)
            if (Form.grdDM->ColumnField(c)->FieldName() == Field)
                return c;
        return -1;
    }
    // Lists the ID values in the query's present order, which shows the effect of both sorting and
    // filtering. It leaves the query past its last record, so a caller that needs a current record
    // must call First or Locate afterwards.
    static QStringList Ids(TovQuery *Query)
    {
        QStringList ids;
        for (Query->First(); !Query->Eof(); Query->Next())
            ids << Query->FieldByName(QStringLiteral("ID"))->AsString();
        return ids;
    }
};

// Opens the screen by the name the program uses instead of constructing the form, so the rights
// check on that path is exercised. The runner takes the place of the modal loop, which would
// otherwise wait for a user, and counts the forms that reach it.
TEST_F(DataMaintenanceTest, OnlyAnAdministratorGetsTheScreenThroughItsRegisteredName)
{
    BackupForms::Register();
    int shown = 0;
    QString caption;
    DataMaintenance::SetModalRunner([&](TDataMaintenance &Form) {
        ++shown;
        caption = Form.windowTitle();
    });
    Registry::Entry<AppContext::TUserIsAdminSource>() = [] { return false; };
    ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowDatasetMaintenance">())({0, -1});
    // Still 0: without the right, no form gets as far as the runner.
    EXPECT_EQ(shown, 0);
    Registry::Entry<AppContext::TUserIsAdminSource>() = [] { return true; };
    ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowDatasetMaintenance">())({0, -1});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caption, QStringLiteral("Dataset Maintenance"));
}

// Checks the list's contents by findText, which gives -1 for a missing entry: 0 or more means
// listed, below 0 means absent.
TEST_F(DataMaintenanceTest, TheListHoldsTablesButFormulaeUntilAskedAndATableLoadsLive)
{
    TDataMaintenance Form(0);
    EXPECT_GE(Form.cb->findText(QStringLiteral("Odd Name")), 0);
    EXPECT_GE(Form.cb->findText(QStringLiteral("ZDDFInfo")), 0);
    EXPECT_LT(Form.cb->findText(QStringLiteral("Formulae")), 0);
    for (int i = 0; i < Form.cb->count(); ++i)
        EXPECT_FALSE(Form.cb->itemText(i).startsWith(QLatin1String("MSys"), Qt::CaseInsensitive));
    EXPECT_TRUE(Form.btnEmptyTable->isVisibleTo(&Form));
    EXPECT_FALSE(Form.btnApply->isVisibleTo(&Form));

    // A keyword, a blank and both quote kinds in a table name must each give an open query with at
    // least the row SetUp inserted.
    for (const QString &table : {QStringLiteral("Odd Name"), QStringLiteral("Order"), QStringLiteral("Q'\"x")}) {
        Choose(Form, table);
        ASSERT_TRUE(Form.CurrentQuery()->Active()) << table.toStdString();
        EXPECT_GE(Form.CurrentQuery()->RecordCount(), 1) << table.toStdString();
    }
    Choose(Form, QStringLiteral("Odd Name"));
    // Flag is the one BIT column of this table, so it alone is drawn as a check box.
    EXPECT_EQ(Form.grdDM->CheckBoxFields, QStringList{QStringLiteral("Flag")});
    // Edits go straight to the table.
    Form.CurrentQuery()->First();
    Form.CurrentQuery()->Edit();
    // No Post follows, so the change is still pending when the form closes; closing has to store
    // it for the statement below to find it.
    Form.CurrentQuery()->FieldByName(QStringLiteral("a b"))->SetAsString(QStringLiteral("edited"));
    Form.btnCloseClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT [a b] FROM [Odd Name] WHERE ID = 1")), QStringLiteral("edited"));
}

// Adds three sort keys one after another, then removes and reverses some. A key's mark is its
// place in the order followed by A or D, and a column that isn't sorted has an empty mark.
TEST_F(DataMaintenanceTest, SortKeysAreNumberedAndAMemoColumnCannotBeSorted)
{
    TScriptedShell &shell = Shell;
    TDataMaintenance Form(0);
    Form.show(); // shown first: its first showing loads the list's first table
    Choose(Form, QStringLiteral("Odd Name"));
    Form.SortBy(Column(Form, QStringLiteral("a b")), TDataMaintenance::scAscending);
    Form.SortBy(Column(Form, QStringLiteral("ID")), TDataMaintenance::scDescending);
    Form.SortBy(Column(Form, QStringLiteral("Flag")), TDataMaintenance::scAscending);
    // Row 2 comes first because its text starts with a. Rows 1 and 3 tie on b'x, and the
    // descending ID puts 3 before 1. Flag has nothing left to decide, as no two IDs are equal.
    EXPECT_EQ(Ids(Form.CurrentQuery()), (QStringList{"2", "3", "1"}));
    EXPECT_EQ((QStringList{Form.SortMark("a b"), Form.SortMark("ID"), Form.SortMark("Flag")}),
              (QStringList{"1A", "2D", "3A"}));
    // Removing the middle key closes the gap: Flag moves from 3A to 2A and now settles the tie
    // between rows 1 and 3.
    Form.SortBy(Column(Form, QStringLiteral("ID")), TDataMaintenance::scNone);
    EXPECT_EQ((QStringList{Form.SortMark("a b"), Form.SortMark("ID"), Form.SortMark("Flag")}),
              (QStringList{"1A", "", "2A"}));
    // True is stored as -1, so it sorts first.
    EXPECT_EQ(Ids(Form.CurrentQuery()), (QStringList{"2", "1", "3"}));
    // Direction changes in place.
    Form.SortBy(Column(Form, QStringLiteral("a b")), TDataMaintenance::scDescending);
    EXPECT_EQ(Form.SortMark("a b"), QStringLiteral("1D"));
    // Reversing the text puts the two b'x rows ahead of row 2, while Flag, still ascending, keeps
    // row 1 before row 3.
    EXPECT_EQ(Ids(Form.CurrentQuery()), (QStringList{"1", "3", "2"}));
    SaveShot(&Form, QStringLiteral("maintenance-sort-marks.png"));

    // Cleared so that the count of one below covers the refusal alone.
    shell.Messages.clear();
    Form.SortBy(Column(Form, QStringLiteral("Note")), TDataMaintenance::scAscending);
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(shell.Messages[0].Text,
              QStringLiteral("You cannot sort the records by this column.\n\nPlease select another column."));
    EXPECT_EQ(Form.SortMark("Note"), QString());
    // The refused column changes nothing: the earlier keys and their order stay in force.
    EXPECT_EQ(Ids(Form.CurrentQuery()), (QStringList{"1", "3", "2"}));
}

// FilterBy is given a column but no value; it takes the value from the current record. The record
// must therefore be set before each fcAdd, the more so because Ids leaves the query at its end.
TEST_F(DataMaintenanceTest, FiltersOnTwoFieldsJoinAndAHostileValueMatchesAsTyped)
{
    TDataMaintenance Form(0);
    Choose(Form, QStringLiteral("Odd Name"));
    // Row 1: "b'x", flagged. Filter on its text, then on its flag.
    Form.CurrentQuery()->First();
    Form.grdDM->setCurrentIndex(Form.grdDM->model()->index(0, Column(Form, QStringLiteral("a b"))));
    Form.FilterBy(Column(Form, QStringLiteral("a b")), TDataMaintenance::fcAdd);
    EXPECT_EQ(Ids(Form.CurrentQuery()), (QStringList{"1", "3"}));
    // Back to row 1 after Ids, so that the Flag filter takes the value true. Joined to the text
    // filter, it leaves row 1 out of rows 1 and 3.
    Form.CurrentQuery()->First();
    Form.FilterBy(Column(Form, QStringLiteral("Flag")), TDataMaintenance::fcAdd);
    EXPECT_EQ(Ids(Form.CurrentQuery()), QStringList{"1"});
    // Clears the filter of one field; the text filter stays, so row 3 comes back but row 2
    // doesn't.
    Form.FilterBy(Column(Form, QStringLiteral("Flag")), TDataMaintenance::fcClear);
    EXPECT_EQ(Ids(Form.CurrentQuery()), (QStringList{"1", "3"}));
    // Clearing everything needs no column, hence the -1.
    Form.FilterBy(-1, TDataMaintenance::fcClearAll);
    EXPECT_EQ(Ids(Form.CurrentQuery()), (QStringList{"1", "2", "3"}));
    // A value with both quote kinds, "*" and " or " matches itself only.
    ASSERT_TRUE(Form.CurrentQuery()->Locate(QStringLiteral("ID"), 2));
    Form.FilterBy(Column(Form, QStringLiteral("a b")), TDataMaintenance::fcAdd);
    EXPECT_EQ(Ids(Form.CurrentQuery()), QStringList{"2"});
}

// Each entry in MessageAnswers replies to one question, in the order asked. Emptying asks once;
// deleting asks once and, after a Yes, asks again about ZDDFInfo.
TEST_F(DataMaintenanceTest, EmptyAndDeleteAskFirstAndWorkOnAwkwardNames)
{
    TScriptedShell &shell = Shell;
    TDataMaintenance Form(0);
    Choose(Form, QStringLiteral("Odd Name"));
    shell.MessageAnswers = {VekMessage::mrNo};
    Form.btnEmptyTableClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM [Odd Name]")), QStringLiteral("3"));
    EXPECT_EQ(shell.Messages.last().Text, QStringLiteral("Are you sure you wish to empty this table...\n\nOdd Name"));
    shell.MessageAnswers = {VekMessage::mrYes};
    Form.btnEmptyTableClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM [Odd Name]")), QStringLiteral("0"));
    // Emptying must leave the table open on the form, ready for further use.
    EXPECT_TRUE(Form.CurrentQuery()->Active());

    // Read through Scalar like the later value, so the two compare as the same kind of text,
    // whatever the date format.
    const QString before = Scalar(QStringLiteral("SELECT VersionDate FROM ZDDFInfo"));
    // Deleting, then No to clearing the version table: the table goes, the version stays.
    Choose(Form, QStringLiteral("Order"));
    shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrNo};
    Form.btnDeleteTableClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VersionDate FROM ZDDFInfo")), before);
    EXPECT_LT(Form.cb->findText(QStringLiteral("Order")), 0);
    TStringList tables;
    // The list on the form could drop a name while the table remained, so the session is asked for
    // the database's own table names as well.
    ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QStringLiteral("*"), false, false, tables);
    EXPECT_LT(tables.IndexOf(QStringLiteral("Order")), 0);
    // No to the first question leaves the table.
    Choose(Form, QStringLiteral("Q'\"x"));
    shell.MessageAnswers = {VekMessage::mrNo};
    Form.btnDeleteTableClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM [Q'\"x]")), QStringLiteral("1"));
    shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
    Form.btnDeleteTableClick();
    // The last message is the second question, which proves that the first Yes led on to it.
    EXPECT_EQ(shell.Messages.last().Text, QStringLiteral("Clear ZDDFInfo table?\n\nQ'\"x"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VersionDate FROM ZDDFInfo")), QStringLiteral("<null>"));
    // A statement that failed on one of the quoted names would have left an entry here.
    EXPECT_TRUE(shell.Traps.isEmpty());
}

// Opens the form in mode 2, where Apply runs the memo's text. A query shows its records and says
// nothing; another statement closes the result and reports completion; a failing one goes to the
// error trap.
TEST_F(DataMaintenanceTest, TheSQLUtilityQueriesOrExecutesByItsFirstWord)
{
    TScriptedShell &shell = Shell;
    TDataMaintenance Form(2);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("SQL Utility"));
    EXPECT_TRUE(Form.btnApply->isVisibleTo(&Form));
    EXPECT_FALSE(Form.btnEmptyTable->isVisibleTo(&Form));

    // The leading blanks, the line break and the mixed case are deliberate: the first word must
    // still be recognised as a select.
    Form.memSQL->setPlainText(QStringLiteral("  \n Select ID FROM [Odd Name] ORDER BY ID"));
    Form.btnApply->click();
    ASSERT_TRUE(Form.ResultQuery()->Active());
    EXPECT_EQ(Ids(Form.ResultQuery()), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(shell.Messages.isEmpty());

    Form.memSQL->setPlainText(QStringLiteral("UPDATE [Odd Name] SET [a b] = 'z' WHERE ID = 2"));
    Form.btnApply->click();
    // The earlier select's records must not stay on view as if they belonged to the update.
    EXPECT_FALSE(Form.ResultQuery()->Active());
    EXPECT_EQ(shell.TakeMessageTexts(), QStringList{QStringLiteral("Process Complete")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT [a b] FROM [Odd Name] WHERE ID = 2")), QStringLiteral("z"));

    const QString bad = QStringLiteral("DELETE FROM NoSuchTable");
    Form.memSQL->setPlainText(bad);
    Form.btnApply->click();
    ASSERT_EQ(shell.Traps.size(), 1);
    EXPECT_TRUE(shell.TrapTexts().first().startsWith(QLatin1String("SQL Utility")))
        << shell.TrapTexts().first().toStdString();
    // The failed statement stays in the memo for the user to correct, and no completion message
    // follows it.
    EXPECT_EQ(Form.memSQL->toPlainText(), bad);
    EXPECT_TRUE(shell.TakeMessageTexts().isEmpty());

    // The pages swap the buttons and the mode.
    Form.pcDM->setCurrentIndex(0);
    EXPECT_EQ(Form.Mode, 0);
    EXPECT_TRUE(Form.btnDeleteTable->isVisibleTo(&Form));
    EXPECT_TRUE(Form.CurrentQuery()->Active());
}

// Covers the clipboard buttons first, then moves to the datasets page for the keyboard. A real
// grid with focus is needed there, so the form is shown.
TEST_F(DataMaintenanceTest, SQLIsPastedAndCopiedAndArrowKeysSkipColumnsThatCannotBeEdited)
{
    // The counter gets its values from the database and can't be edited, so it is the column to be
    // skipped.
    Exec(QStringLiteral("CREATE TABLE Hops (A TEXT(5), ID COUNTER, B TEXT(5))"));
    Exec(QStringLiteral("INSERT INTO Hops (A, B) VALUES ('a', 'b')"));
    TDataMaintenance Form(2);
    EXPECT_TRUE(Form.btnPasteSQLFromClipboard->isVisibleTo(&Form));
    EXPECT_TRUE(Form.btnCopySQLToClipboard->isVisibleTo(&Form));
    const QString typed = QStringLiteral("SELECT ID FROM [Order]");
    Form.memSQL->setPlainText(typed);
    // A blank clipboard leaves the memo alone; text replaces it; Copy puts the memo back on the clipboard.
    QApplication::clipboard()->setText(QStringLiteral(" \n "));
    Form.btnPasteSQLFromClipboard->click();
    EXPECT_EQ(Form.memSQL->toPlainText(), typed);
    const QString pasted = QStringLiteral("SELECT [Select] FROM [Order]");
    QApplication::clipboard()->setText(pasted);
    Form.btnPasteSQLFromClipboard->click();
    EXPECT_EQ(Form.memSQL->toPlainText(), pasted);
    Form.btnApply->click();
    EXPECT_EQ(Form.ResultQuery()->FieldByName(QStringLiteral("Select"))->AsString(), QStringLiteral("s"));
    SaveShot(&Form, QStringLiteral("maintenance-sql.png"));
    Form.memSQL->setPlainText(typed);
    Form.btnCopySQLToClipboard->click();
    EXPECT_EQ(QApplication::clipboard()->text(), typed);

    // A counter between two text columns: the left arrow and Shift+Tab pass it going left, Tab going right.
    Form.pcDM->setCurrentIndex(0);
    // Shown before the table is chosen, because the first showing loads a table of its own and
    // would replace Hops.
    Form.show();
    Choose(Form, QStringLiteral("Hops"));
    TDBGrid *grid = Form.grdDM;
    // The expected columns below assume the counter sits at 1, between A at 0 and B at 2.
    ASSERT_EQ(Column(Form, QStringLiteral("ID")), 1);
    SaveShot(&Form, QStringLiteral("maintenance-datasets.png"));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 2));
    // One key press, with the column it should land on and the direction the form should remember.
    struct TStep {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Column;
        bool Backwards;
    } steps[] = {
        {Qt::Key_Left, Qt::NoModifier, 0, true},
        {Qt::Key_Right, Qt::NoModifier, 2, false},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0, true},
    };
    // The steps build on one another, starting from column 2: left to 0, right to 2, then
    // Shift+Tab, which Qt reports as Key_Backtab, to 0 again. Reordering them would change the
    // expected columns.
    for (const TStep &step : steps) {
        QKeyEvent press(QEvent::KeyPress, step.Key, step.Modifiers);
        // sendEvent delivers at once, so the position can be checked on the next line.
        QApplication::sendEvent(grid, &press);
        EXPECT_EQ(grid->currentIndex().column(), step.Column) << step.Key;
        EXPECT_EQ(Form.MoveBackwards, step.Backwards) << step.Key;
    }
}

// Runs one result through the text, CSV and HTML exports and the clipboard. AskFileName stands in
// for the file dialog, and the extension of the name it returns picks the format.
TEST_F(DataMaintenanceTest, ResultsAreSavedByTheNamesExtensionAndCopied)
{
    TScriptedShell &shell = Shell;
    TDataMaintenance Form(2);
    // Nothing to export yet.
    Form.btnSaveResultsToFileClick();
    EXPECT_EQ(shell.TakeMessageTexts(), QStringList{QStringLiteral("No records to export or copy ... exiting")});

    Form.memSQL->setPlainText(QStringLiteral("SELECT ID, [a b] FROM [Odd Name] WHERE ID < 3 ORDER BY ID"));
    Form.btnApply->click();
    // Each record line starts with its record number, which has no heading in this format. Values
    // are quoted, numbers too, and a quote inside a value is doubled.
    const QStringList csv = {"\"ID\",\"a b\"", "1,\"1\",\"b'x\"", "2,\"2\",\"a \"\"or\"\" *\"", "Records: 2"};
    QStringList txt;
    // Swapping the separators is enough to get the tabbed form because no value here contains a
    // comma.
    for (const QString &line : csv)
        txt << QString(line).replace(QLatin1Char(','), QLatin1Char('\t'));
    struct TCase {
        QString Name;
        QStringList Lines; // after the title line
    };
    // No extension falls back to CSV, and the case of the extension doesn't matter.
    const QList<TCase> cases = {
        {QStringLiteral("result.txt"), txt}, {QStringLiteral("result"), csv}, {QStringLiteral("result.CSV"), csv}};
    for (const TCase &c : cases) {
        const QString file = Dir() + QLatin1Char('/') + c.Name;
        Form.AskFileName = [&](const QString &Proposed) {
            EXPECT_TRUE(Proposed.endsWith(QLatin1String(".CSV"))) << Proposed.toStdString();
            return file;
        };
        Form.btnSaveResultsToFileClick();
        EXPECT_EQ(shell.TakeMessageTexts(), QStringList{QStringLiteral("Process Complete")}) << c.Name.toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.Name.toStdString();
        const QByteArray bytes = f.readAll();
        // The file opens with the three-byte UTF-8 mark, which is cut off before the text is
        // split.
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << c.Name.toStdString();
        QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        // The file ends with a line break, so the split leaves an empty last piece. Anything else
        // there would mean a line cut short.
        ASSERT_EQ(lines.takeLast(), QString());
        // The title line is checked by its start and removed, as the rest of it varies from run to
        // run.
        EXPECT_TRUE(lines.takeFirst().startsWith(QLatin1String("VEK data export "))) << c.Name.toStdString();
        EXPECT_EQ(lines, c.Lines) << c.Name.toStdString();
    }
    // HTML: a caption, a header row and the records, the text escaped.
    const QString html = Dir() + QStringLiteral("/result.html");
    Form.AskFileName = [&](const QString &) { return html; };
    Form.btnSaveResultsToFileClick();
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    // Unlike the CSV header, this one has a heading for the record number.
    EXPECT_TRUE(page.contains(QLatin1String("<tr><th>#</th><th>ID</th><th>a b</th></tr>")));
    EXPECT_TRUE(page.contains(QLatin1String("<td>2</td><td>2</td><td>a &quot;or&quot; *</td></tr>")));
    EXPECT_TRUE(page.contains(QLatin1String("<p>Records: 2</p>")));
    // A cancelled dialog writes nothing.
    shell.TakeMessageTexts();
    // An empty name is how a cancelled dialog is reported.
    Form.AskFileName = [](const QString &) { return QString(); };
    Form.btnSaveResultsToFileClick();
    EXPECT_TRUE(shell.TakeMessageTexts().isEmpty());

    // With true as the first argument, the text goes to the clipboard and no file name is needed.
    // The title and the empty piece after the last line break are dropped before comparing.
    Form.ExportOrCopyResultsGrid(true, TDataMaintenance::rfTXT);
    QStringList copied = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    copied.removeFirst();
    copied.removeLast();
    EXPECT_EQ(copied, txt);
}

// "Save Results" over an earlier file, cut short at random moments by SIGKILL (as a crash would stop it): the
// file is always the earlier one or the new one whole, never a part of either.
TEST_F(DataMaintenanceTest, SavedResultsAreTheOldFileOrTheNewOneWholeWhenKilled)
{
    Exec(QStringLiteral("CREATE TABLE Big (ID INTEGER, T TEXT(60))"));
    Exec(QStringLiteral("INSERT INTO Big VALUES (1, 'a row of text long enough to make the file take a while')"));
    // Each pass copies the whole table with its IDs raised by the present row count, so the rows
    // double and the IDs stay unique: 1, 2, 4 and so on, up to 65536 after the pass with n =
    // 32768.
    for (int n = 1; n < 40000; n *= 2)
        Exec(QStringLiteral("INSERT INTO Big (ID, T) SELECT ID + %1, T FROM Big").arg(n));
    TDataMaintenance Form(2);
    Form.memSQL->setPlainText(QStringLiteral("SELECT * FROM Big ORDER BY ID"));
    Form.btnApply->click();
    const int records = Form.ResultQuery()->RecordCount();
    ASSERT_GT(records, 40000);
    const QString file = Dir() + QStringLiteral("/results.txt");
    const QByteArray old = "an earlier export\r\n";
    // The new file as a run left alone writes it (its first line holds the moment, so it is compared after that).
    const auto body = [](const QByteArray &Bytes) { return Bytes.mid(Bytes.indexOf("\r\n")); };
    QElapsedTimer timer;
    timer.start();
    // The delay of 0 lets the child finish. This run gives both the reference content and the time
    // a full export takes.
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, [&] { Form.ExportOrCopyResultsGrid(false, TDataMaintenance::rfTXT, file); }));
    // In microseconds, the unit of the delays below.
    const long took = long(timer.nsecsElapsed() / 1000);
    const QByteArray whole = body(TestSupport::FileBytes(file));
    // Makes sure the reference itself is complete, since the later runs are judged against it.
    ASSERT_TRUE(whole.endsWith(QStringLiteral("Records: %1\r\n").arg(records).toLatin1()));
    // The fixed seed repeats the generator's sequence, while the delays still scale with the time
    // measured on this machine. With 200000 microseconds measured, they range from 1 to 220000, so
    // about one run in eleven is given longer than the measured time.
    std::mt19937 random(151);
    // Kills spread over the whole run, the last ones around the moment the new file takes the old one's place.
    std::uniform_int_distribution<long> delay(1, took + took / 10);
    for (int run = 0; run < 24; ++run) {
        {
            // Puts the earlier export back before every run. The inner block closes the file, so
            // its content is written out before the child starts.
            QFile earlier(file);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
            earlier.write(old);
        }
        const long at = delay(random);
        // The result is ignored: whether the child was killed or finished first, the check below
        // is the same.
        KilledChild::RunKilledAfter(at, [&] { Form.ExportOrCopyResultsGrid(false, TDataMaintenance::rfTXT, file); });
        const QByteArray now = TestSupport::FileBytes(file);
        // The old content is a valid outcome as it stands; anything else must match the complete
        // export after its title line.
        if (now != old) {
            EXPECT_EQ(body(now), whole) << "killed after " << at << " microseconds";
        }
        // No temporary file is left to pass for the export.
        EXPECT_EQ(QDir(Dir()).entryList({QStringLiteral("results.txt*")}, QDir::Files), QStringList{"results.txt"});
    }
}

} // namespace
