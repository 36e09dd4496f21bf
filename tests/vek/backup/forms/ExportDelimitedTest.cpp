// The dataset export window's delimited page: the grid's columns in their dragged order under their edited
// headings, the three formats with and without quotes, the line rules, the stored options, and the animal mode's
// layouts (saved, replaced, loaded, deleted, and left as they were when a save fails half-way).

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Delimited.h"
#include "tests/support/KilledWriter.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/backup/ExportTestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/forms/ExportDelimited.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the export window through its own controls and menu actions over a small two-job
// database, then checks what ends up on disk, in the stored options and in the layout tables. A
// test opens a dataset, builds the form on it and calls Prepare, which has to succeed before an
// export can. Results are read back from outside the form: the written file through Lines, the
// layouts through LayoutRows, the options through ConfigFiler. Messages and trapped errors collect
// in Shell, which also supplies answers to questions. Grid row 0 holds the headings, so the export
// columns start at row 1.
QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// The two paddocks cover the awkward values between them: paddock 10 has text with quotes and a
// note with a comma, paddock 11 an empty name and a NULL note. Each has one job, so a joined query
// gives one record of each kind.
class ExportDelimited : public TVekDataFixture {
  protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        UseClientDatabaseSettings();
        ConfigFiler::SetConfigUserName(S("alice"), false);
        Exec(S("DELETE FROM ClientBudget"), S("VEKCBLocal"));
        // The slash and the question mark are there for the proposed file name, which has to come
        // out as "NorthSouth Farm".
        Exec(S("INSERT INTO ClientBudget (ID, ChildName, ChildType) VALUES (1, 'North/South Farm?', 'CLIENT')"),
             S("VEKCBLocal"));
        Exec(S("INSERT INTO PdkStats (PdkID, FarmID, ClientID, Pdk, Notes) VALUES (10, 1, 5, 'He said \"hi\"', 'a,b')"));
        Exec(S("INSERT INTO PdkStats (PdkID, FarmID, ClientID, Pdk, Notes) VALUES (11, 1, 5, '', NULL)"));
        for (const char *Row : {"(5, 1, 10, '2007', 10, 39000, True, 1.5, 10)", "(5, 2, 11, '2007', 5, 39010, False, 2.25, 20)"})
            Exec(S("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], Area, TheDate, Applied, Rate, Cost) VALUES ") +
                 QLatin1String(Row));
    }
    void TearDown() override
    {
        // Taken down in the reverse of the order in SetUp: the configuration goes before the base
        // fixture it was set up on.
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // Columns goes into the SELECT as it stands, so callers can give aliases such as [T12~Weight].
    // Ordering by JobNo fixes the record order: job 1 with the quoted text first, job 2 with the
    // empty value last. The expected lines rely on that.
    std::unique_ptr<TovQuery> Rows(const QString &Columns)
    {
        return dbUtil::OpenQuery(S("SELECT ") + Columns +
                                 S(" FROM FertRecs INNER JOIN PdkStats ON FertRecs.PdkID = PdkStats.PdkID ORDER BY JobNo"));
    }
    static QStringList Lines(const QString &File) { return ExportFileLines(File); }
    QString File(const char *Name) const { return Dir() + QLatin1Char('/') + QLatin1String(Name); }
    // Gives each stored trait as Layout:TraitID:TraitName:TraitOrder, for example
    // "Weights:12:NULL:2". The left join keeps a layout that has lost all its traits visible, and
    // NULL is spelled out so that it can't pass for an empty name.
    QString LayoutRows()
    {
        QStringList rows;
        auto q = dbUtil::OpenQuery(S("SELECT L.Layout, T.TraitID, T.TraitName, T.TraitOrder FROM SA_BrowseLayout L "
                                     "LEFT JOIN SA_BrowseLayoutTraits T ON L.LayoutID = T.LayoutID "
                                     "ORDER BY L.Layout, T.TraitOrder"));
        for (; !q->Eof(); q->Next())
            rows << S("%1:%2:%3:%4")
                        .arg(q->Field(0)->AsString(), q->Field(1)->AsString(),
                             q->Field(2)->IsNull() ? S("NULL") : q->Field(2)->AsString(), q->Field(3)->AsString());
        return rows.join(S(" | "));
    }
};

// A hand's drag of a row's Item cell onto another row.
void DragRow(TExportColumnGrid *Grid, int From, int To)
{
    const QPoint press = Grid->CellRect(0, From).center();
    const QPoint drop = Grid->CellRect(0, To).center();
    QTest::mousePress(Grid->viewport(), Qt::LeftButton, Qt::NoModifier, press);
    // Built by hand so that it reports the left button as held: a move has no button of its own,
    // hence NoButton first and LeftButton as the state. sendEvent delivers it at once, so the grid
    // has handled the move before the release arrives.
    QMouseEvent move(QEvent::MouseMove, drop, Grid->viewport()->mapToGlobal(drop), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Grid->viewport(), &move);
    QTest::mouseRelease(Grid->viewport(), Qt::LeftButton, Qt::NoModifier, drop);
}

TEST_F(ExportDelimited, TheCallersColumnsAreWrittenInTheDraggedOrderUnderTheirHeadingsInEachFormat)
{
    auto rows = Rows(S("FertRecs.JobNo, PdkStats.Pdk, FertRecs.Rate, FertRecs.Applied, PdkStats.Notes"));
    // Three of the five fields, listed out of the dataset's order; one comes with its own map and heading.
    TExportDatasetColumns columns{{S("Rate"), nullptr}, {S("Pdk"), nullptr}, {S("JobNo"), nullptr}};
    columns[2].Map = ExportDataset::CreateFieldMap(rows->FieldByName(S("JobNo")));
    columns[2].Map->DisplayLabel = S("Job~No");
    columns[2].Map->ExportName = S("Job");
    // The last argument selects the window's mode: 5 gives the plain data export without layouts,
    // 4 the individual animal export with the Layouts button.
    TfmExportDelimited form(rows.get(), &columns, 5);
    ASSERT_TRUE(form.Prepare());
    EXPECT_EQ(form.windowTitle(), S("VEK Data Export"));
    EXPECT_FALSE(form.btnLayouts->isVisibleTo(&form));
    // The dataset's order, the "~" shown as a blank, the Item column read-only; the window's maps attached.
    ASSERT_EQ(form.DataRows(), 3);
    EXPECT_EQ(QStringList({form.grd->Cells(0, 1), form.grd->Cells(1, 1), form.grd->Cells(0, 2), form.grd->Cells(0, 3)}),
              QStringList({S("Job No"), S("Job"), S("Pdk"), S("Rate")}));
    EXPECT_TRUE(form.grd->IsReadOnlyCell(0, 2));
    EXPECT_FALSE(form.grd->IsReadOnlyCell(1, 2));
    // The list is passed by pointer and its first two maps were null, so the caller can read
    // afterwards what the window attached.
    ASSERT_TRUE(columns[0].Map && columns[1].Map);
    EXPECT_EQ(columns[1].Map->FieldName, S("Pdk"));

    // A heading edited, the first and last rows swapped by a drag.
    form.grd->SetCells(1, 2, S("Paddock~Name"));
    form.show();
    // Rows 1 to 3 are JobNo, Pdk, Rate. Swapping gives Rate, Pdk, JobNo, whereas moving the first
    // row down would give Pdk, Rate, JobNo, so the check of row 1 tells the two apart.
    DragRow(form.grd, 1, 3);
    EXPECT_EQ(form.grd->Cells(0, 1), S("Rate"));
    EXPECT_EQ(form.RowMap(3)->FieldName, S("JobNo"));

    struct TCase {
        QRadioButton *Format;
        bool Quoted, Headers;
        const char *File;
        QStringList Expected;
    };
    // Text containing quotes is wrapped and its quotes doubled whether or not quoting is on. The
    // empty name shows the difference: "" with quoting, nothing without, which leaves two
    // separators side by side as in "2.25  2". Numbers stay bare and headings are wrapped in both
    // settings.
    const TCase cases[] = {
        {form.rbCSV, false, true, "a.CSV", {S("\"Rate\",\"Paddock Name\",\"Job\""), S("1.5,\"He said \"\"hi\"\"\",1"), S("2.25,,2")}},
        {form.rbCSV, true, true, "b.CSV", {S("\"Rate\",\"Paddock Name\",\"Job\""), S("1.5,\"He said \"\"hi\"\"\",1"), S("2.25,\"\",2")}},
        {form.rbSpace, false, false, "c.TXT", {S("1.5 \"He said \"\"hi\"\"\" 1"), S("2.25  2")}},
        {form.rbTab, false, true, "d.TXT", {S("\"Rate\"\t\"Paddock Name\"\t\"Job\""), S("1.5\t\"He said \"\"hi\"\"\"\t1"), S("2.25\t\t2")}},
    };
    for (const TCase &c : cases) {
        // The format is chosen before the file name is set, because choosing one replaces the
        // extension of the current name.
        c.Format->click();
        form.cbxWrapValues->setChecked(c.Quoted);
        form.cbxIncludeHeaders->setChecked(c.Headers);
        form.SetFileName(File(c.File));
        // The form is reused for all the cases, so earlier messages are dropped to let the count
        // below stand for this export alone.
        Shell.Messages.clear();
        ASSERT_TRUE(form.DoExportToDelimited()) << c.File;
        EXPECT_EQ(Lines(File(c.File)), c.Expected) << c.File;
        // The program's reader reads back what was written.
        const QChar separator = c.Format == form.rbSpace ? QLatin1Char(' ') : c.Format == form.rbTab ? QLatin1Char('\t')
                                                                                                      : QLatin1Char(',');
        // The view points at the local separator and owns nothing, so that variable has to outlive
        // the call.
        const QList<QStringList> records = Delimited::ReadRecords(File(c.File), QStringView(&separator, 1));
        ASSERT_FALSE(records.isEmpty());
        EXPECT_EQ(records.last(), (QStringList{S("2.25"), QString(), S("2")})) << c.File;
        // Counted from the end because the heading record is there in some cases and not in
        // others: three records with it, two without.
        EXPECT_EQ(records.value(records.size() - 2).value(1), S("He said \"hi\"")) << c.File;
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Text, S("2 records successfully exported.\n\nProcess Complete"));
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// An export over an earlier file of its name, killed at 120 points of its write, leaves that file or the new one
// whole: the earlier file is no longer deleted before the new one is written.
TEST_F(ExportDelimited, AnExportKilledPartWayLeavesTheEarlierFileOrTheNew)
{
    // Jobs 3 to 199 add 197 rows to the fixture's two. With the heading line, the finished file
    // has 200 lines.
    for (int job = 3; job < 200; ++job)
        Exec(S("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], Area, TheDate, Applied, Rate, Cost) VALUES "
               "(5, %1, 10, '2007', 10, 39000, True, 1.5, 10)")
                 .arg(job));
    auto rows = Rows(S("FertRecs.JobNo, PdkStats.Pdk, FertRecs.Rate, PdkStats.Notes"));
    TExportDatasetColumns columns{{S("JobNo"), nullptr}, {S("Pdk"), nullptr}, {S("Rate"), nullptr}, {S("Notes"), nullptr}};
    TfmExportDelimited form(rows.get(), &columns, 5);
    ASSERT_TRUE(form.Prepare());
    form.rbCSV->click();
    const QString file = File("earlier.CSV");
    form.SetFileName(file);
    // The callback returns nothing because ASSERT_TRUE may only be used in a void function. On
    // failure it leaves the lambda, not the test.
    const TestSupport::TKillTally tally =
        TestSupport::KillAtManyPoints(file, "the earlier export\r\n", [&] { ASSERT_TRUE(form.DoExportToDelimited()); });
    EXPECT_EQ(tally.Killed, 120);
    EXPECT_EQ(tally.Mixed, 0);
    // The earlier text is in place again after the kills, so the export that follows replaces an
    // existing file rather than making a new one.
    EXPECT_EQ(Lines(file), QStringList({S("the earlier export")}));
    ASSERT_TRUE(form.DoExportToDelimited());
    EXPECT_EQ(Lines(file).size(), 200);
}

TEST_F(ExportDelimited, LineAndQuotingRules)
{
    // Delimiters after each value, one trailing delimiter taken off: a last empty value leaves one blank.
    struct TLine {
        QStringList Values;
        char Delimiter;
        const char *Expected;
    };
    // Traced for the first case: a, b and an empty value give "a b" and two blanks, and taking one
    // off leaves "a b ". The last case shows that joining adds no quotes: "x,y" goes in bare, so
    // values have to pass through DelimitedValue first.
    for (const TLine &c : {TLine{{S("a"), S("b"), QString()}, ' ', "a b "}, TLine{{S("a"), S("b")}, ',', "a,b"},
                           TLine{{QString()}, ',', ""}, TLine{{S("x,y"), S("1")}, ',', "x,y,1"}})
        EXPECT_EQ(ExportDataset::DelimitedLine(c.Values, QLatin1Char(c.Delimiter)), S(c.Expected)) << c.Expected;

    auto rows = Rows(S("PdkStats.Pdk, PdkStats.Notes, FertRecs.JobNo, FertRecs.Rate, FertRecs.Applied, FertRecs.TheDate"));
    ASSERT_FALSE(rows->IsEmpty());
    // Read before a handler is attached below, and taken from the field itself so that the
    // expectation doesn't depend on the date format in use.
    const QString date = rows->FieldByName(S("TheDate"))->AsString();
    struct TValue {
        const char *Field;
        bool Quote;
        QString Expected;
    };
    // Text with a quote or a comma is wrapped under either setting, while the number, boolean and
    // plain date values stay bare even when quoting is asked for.
    const TValue values[] = {{"Pdk", true, S("\"He said \"\"hi\"\"\"")}, {"Pdk", false, S("\"He said \"\"hi\"\"\"")},
                             {"Notes", true, S("\"a,b\"")},          {"Notes", false, S("\"a,b\"")},
                             {"JobNo", true, S("1")},
                             {"Rate", true, S("1.5")},               {"Applied", true, rows->FieldByName(S("Applied"))->AsString()},
                             {"TheDate", true, date}};
    for (const TValue &c : values)
        EXPECT_EQ(ExportDataset::DelimitedValue(rows->FieldByName(S(c.Field)), c.Quote), c.Expected) << c.Field;
    // A date with a text handler exports the handler's text, quoted when quoting is on.
    rows->FieldByName(S("TheDate"))->OnGetText = [](TField *, QString &Text, bool) { Text = S(" 15 Dec "); };
    // The handler's blanks at both ends are trimmed, and its result counts as text, which is why
    // quoting now applies to a date.
    EXPECT_EQ(ExportDataset::DelimitedValue(rows->FieldByName(S("TheDate")), true), S("\"15 Dec\""));
    EXPECT_EQ(ExportDataset::DelimitedValue(rows->FieldByName(S("TheDate")), false), S("15 Dec"));

    // A one-column export writes no line for an empty value; without a caller's list every field is a column.
    auto one = Rows(S("PdkStats.Pdk"));
    TfmExportDelimited form(one.get(), nullptr, 5);
    ASSERT_TRUE(form.Prepare());
    form.rbCSV->click();
    form.cbxIncludeHeaders->setChecked(false);
    form.SetFileName(File("one.csv"));
    ASSERT_TRUE(form.DoExportToDelimited());
    EXPECT_EQ(Lines(File("one.csv")), QStringList({S("\"He said \"\"hi\"\"\"")}));
    EXPECT_EQ(form.FileName(), File("one.csv"));

    struct TTrait {
        const char *Name;
        int ID;
    };
    // In these cases the number counts when one letter is followed by digits alone up to the "~"
    // or the end. "C12x~y" gives 0 because of the x after its digits, and names without a number
    // also give 0.
    for (const TTrait &c : {TTrait{"T123~Weight", 123}, TTrait{"VisualID", 0}, TTrait{"W7", 7}, TTrait{"B~x", 0},
                            TTrait{"", 0}, TTrait{"C12x~y", 0}})
        EXPECT_EQ(ExportDataset::TraitIDFromFieldName(S(c.Name)), c.ID) << c.Name;
}

TEST_F(ExportDelimited, NothingToExportShowsTheNoteAndTheOptionsAreKept)
{
    // No paddock has the ID -1, so the dataset opens but is empty.
    auto none = dbUtil::OpenQuery(S("SELECT Pdk FROM PdkStats WHERE PdkID = -1"));
    {
        TfmExportDelimited form(none.get(), nullptr, 5);
        EXPECT_FALSE(form.Prepare());
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Text, S("There are no records to export for your selected items.\n\nPlease adjust "
                                            "your settings and try again."));
        // A caller that ignores the failed Prepare still gets a refusal, not an empty file.
        EXPECT_FALSE(form.DoExportToDelimited());
    }
    auto rows = Rows(S("PdkStats.Pdk"));
    {
        // The block ends the window's life before the options are read back, so whatever it stores
        // on closing is included.
        TfmExportDelimited form(rows.get(), nullptr, 5);
        ASSERT_TRUE(form.Prepare());
        EXPECT_TRUE(form.rbCSV->isChecked());
        EXPECT_TRUE(form.cbxIncludeHeaders->isChecked());
        EXPECT_FALSE(form.cbxWrapValues->isChecked());
        form.SetFileName(Dir() + S("/data.csv"));
        form.rbTab->click();
        EXPECT_EQ(form.FileName(), Dir() + S("/data.TXT"));
        form.cbxIncludeHeaders->setChecked(false);
        form.cbxWrapValues->setChecked(true);
    }
    // Each default passed here is the opposite of, or differs from, the expected value, so an
    // option that was never stored fails the check instead of matching by luck.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(2, S("ExportFileType"), -1), 2);
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, S("ExportHeaders"), true));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, S("ExportQuotedValues"), false));
    TfmExportDelimited again(rows.get(), nullptr, 5);
    ASSERT_TRUE(again.Prepare());
    EXPECT_TRUE(again.rbTab->isChecked());
    // The proposed name: the caption and the client's name without the characters files cannot hold.
    EXPECT_TRUE(again.FileName().endsWith(S("/VEK Data Export for NorthSouth Farm.TXT"))) << again.FileName().toStdString();
}

TEST_F(ExportDelimited, LayoutsAreSavedReplacedLoadedAndDeleted)
{
    // The last alias holds an apostrophe and double quotes, so a label that is put unescaped into
    // SQL breaks the save. The two trait columns carry their numbers, 12 and 7, in front of the
    // "~".
    const QString columns = S("PdkStats.Pdk AS VisualID, FertRecs.Rate AS [T12~Weight], FertRecs.Cost AS [W7~Cost], "
                              "FertRecs.JobNo AS [O'Neil \"x\"]");
    auto rows = Rows(columns);
    TfmExportDelimited form(rows.get(), nullptr, 4);
    ASSERT_TRUE(form.Prepare());
    EXPECT_EQ(form.windowTitle(), S("VEK Individual Animal Data Export"));
    EXPECT_TRUE(form.btnLayouts->isVisibleTo(&form));
    QStringList names;
    QList<int> replies;
    QStringList titles;
    // Takes the place of the name prompt. Running out of names returns false, which acts as the
    // user cancelling.
    form.AskLayoutName = [&](const QString &Title, QString &Name) {
        titles << Title;
        if (names.isEmpty())
            return false;
        Name = names.takeFirst();
        return true;
    };
    // takeFirst needs a non-empty list, so replies must be filled before any save that meets an
    // existing name.
    form.AskReplaceLayout = [&] { return replies.takeFirst(); };

    // Save with no layout asks for a name; trait columns are stored by number, the others by label.
    names = {S("Weights")};
    form.miSave->trigger();
    EXPECT_EQ(titles, QStringList({S("Save Layout")}));
    EXPECT_EQ(LayoutRows(), S("Weights:0:VisualID:1 | Weights:12:NULL:2 | Weights:7:NULL:3 | Weights:0:O'Neil \"x\":4"));
    const int weights = form.CurrentLayoutID;
    EXPECT_NE(weights, 0);

    // Save As an existing name: Cancel changes nothing, No asks again, Yes rewrites that layout under its ID.
    form.grd->SwapRows(1, 4);
    // The lower-case name still meets the stored "Weights", so names are compared without regard
    // to case.
    names = {S("weights")};
    replies = {VekMessage::mrCancel};
    form.miSaveAs->trigger();
    EXPECT_EQ(titles.last(), S("Save Layout As"));
    EXPECT_TRUE(LayoutRows().startsWith(S("Weights:0:VisualID:1"))) << LayoutRows().toStdString();
    // The first name collides and is answered No, the second is free, so one Save As uses both
    // names and a single reply.
    names = {S("WEIGHTS"), S("Second")};
    replies = {VekMessage::mrNo};
    form.miSaveAs->trigger();
    EXPECT_TRUE(LayoutRows().contains(S("Second:0:O'Neil \"x\":1"))) << LayoutRows().toStdString();
    const int second = form.CurrentLayoutID;
    EXPECT_NE(second, weights);
    // Swapping the trait rows makes the new order differ from the one just saved as Second. The
    // check below can then show that Weights was rewritten and Second left alone.
    form.grd->SwapRows(2, 3);
    names = {S("Weights")};
    replies = {VekMessage::mrYes};
    form.miSaveAs->trigger();
    EXPECT_EQ(form.CurrentLayoutID, weights);
    EXPECT_TRUE(LayoutRows().startsWith(
        S("Second:0:O'Neil \"x\":1 | Second:12:NULL:2 | Second:7:NULL:3 | Second:0:VisualID:4 | "
          "Weights:0:O'Neil \"x\":1 | Weights:7:NULL:2 | Weights:12:NULL:3 | Weights:0:VisualID:4")))
        << LayoutRows().toStdString();

    // The menu lists both; loading finds the trait columns by number on a dataset whose trait labels differ.
    form.FillLayoutMenu();
    ASSERT_EQ(form.miLoad->actions().size(), 2);
    EXPECT_EQ(form.miLoad->actions()[0]->text(), S("Second"));
    auto other = Rows(S("FertRecs.JobNo AS [O'Neil \"x\"], PdkStats.Pdk AS VisualID, FertRecs.Rate AS [T12~Wt2], "
                        "FertRecs.Area AS [W7~Other]"));
    TfmExportDelimited load(other.get(), nullptr, 4);
    ASSERT_TRUE(load.Prepare());
    // The name is passed as a menu item might show it, with an ampersand for the shortcut key,
    // which must not stay in the current name. This dataset starts as O'Neil, VisualID, T12, W7,
    // so loading really has to move rows.
    load.LoadLayout(second, S("Sec&ond"));
    EXPECT_EQ(load.CurrentLayoutName, S("Second"));
    ASSERT_EQ(load.DataRows(), 4);
    EXPECT_EQ(QStringList({load.RowMap(1)->FieldName, load.RowMap(2)->FieldName, load.RowMap(3)->FieldName,
                           load.RowMap(4)->FieldName}),
              QStringList({S("O'Neil \"x\""), S("T12~Wt2"), S("W7~Other"), S("VisualID")}));
    EXPECT_EQ(load.grd->RowCount(), 5);

    // Deleting a layout leaves the window without one: Save then asks for a name.
    Shell.MessageAnswers = {VekMessage::mrYes};
    // Item 1 is Weights, as the menu was filled in name order with Second at 0. It is also the
    // form's current layout, which is why the current ID falls back to 0.
    form.miDelete->actions()[1]->trigger();
    EXPECT_FALSE(LayoutRows().contains(S("Weights"))) << LayoutRows().toStdString();
    EXPECT_EQ(form.CurrentLayoutID, 0);
    titles.clear();
    // With no names left the prompt is cancelled: this save only records that it asked, and stores
    // nothing.
    names.clear();
    form.miSave->trigger();
    EXPECT_EQ(titles, QStringList({S("Save Layout")}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(ExportDelimited, ALayoutSaveFailingAfterTheDeleteLeavesTheLayoutAsItWas)
{
    auto rows = Rows(S("PdkStats.Pdk AS VisualID, FertRecs.Rate AS [T12~Weight], FertRecs.JobNo AS [O'Neil \"x\"]"));
    TfmExportDelimited form(rows.get(), nullptr, 4);
    ASSERT_TRUE(form.Prepare());
    form.AskLayoutName = [](const QString &, QString &Name) {
        Name = S("Mine");
        return true;
    };
    form.miSave->trigger();
    const QString before = LayoutRows();
    ASSERT_EQ(before, S("Mine:0:VisualID:1 | Mine:12:NULL:2 | Mine:0:O'Neil \"x\":3"));
    // The third insert fails: the delete and the first inserts are taken back, the name too.
    RawSQL(ClientFile(), S("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_BrowseLayoutTraits WHEN NEW.TraitOrder = 3 "
           "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    // The order and the name are both changed first, since a save that kept them would write the
    // same rows and a partial result could go unnoticed.
    form.grd->SwapRows(1, 2);
    form.CurrentLayoutName = S("Renamed");
    form.miSave->trigger();
    EXPECT_EQ(LayoutRows(), before);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().first().contains(S("injected"))) << Shell.TrapTexts().first().toStdString();
}

} // namespace
