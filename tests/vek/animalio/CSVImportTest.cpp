// The animal file import screen's data on small files under tests/fixtures/animalio: what is refused before anything
// is read, headings and data lines (quotes, ";", Windows-1252 letters, blank lines, a truncated last line), the type
// guess and the Tru-Test date, the layout checks with every message, fixed-width splitting, short lines, Continue's
// questions and what it hands to the engine, and a file imported through the engine and writer into the register.

#include "tests/support/TestSupport.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "platform/rtl/Delimited.h"
#include "platform/rtl/TextFiles.h"
#include "tests/support/HostileNames.h"
#include "vek/animalio/CSVExport.h"
#include "vek/animalio/CSVImport.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/base/Progress.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace CSVImport;

namespace {

// Takes a bare file name and finds it under the source tree, so the tests do not depend on the
// working directory.
QString Fixture(const char *Name)
{
    return TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/")) + QLatin1String(Name);
}

// An engine that records what it is handed.
struct TRecordingEngine {
    // Counts runs over the recorder's whole life, while the other members hold just the latest
    // run. A count of 0 proves that Continue stopped before the engine.
    int Calls = 0;
    QStringList Lines;
    QStringList Columns;
    // Zero-based column indexes of the key fields, -1 where the file has none. The tests show
    // Visual ID in slot 1, Electronic ID in slot 2 and ComputerID in slot 3.
    std::array<int, 4> Keys{};
    QString FileName, Caption;
    TDateTime Date = 0;
    int Type = -1;
    bool Duplicates = false;
    // What the engine reports back to Continue; it can be set to false before a run to play a
    // failed import.
    bool Result = true;
    // The returned function holds a pointer to this recorder, so the recorder must live as long as
    // the state may call it. The tests can go on reading the members after Continue has returned.
    TCSVImportState::TEngine Engine()
    {
        // The array of TCSVVIDObj pointers has no name because it is not recorded.
        return [this](TIncomingList &Records, const QString &File, const QString &Cap, const std::array<int, 4> &K,
                      TDateTime D, TColumnList &Cols, const std::array<const TCSVVIDObj *, 3> &, int T, bool Dup) {
            // The lists are cleared before they are filled, so a second run leaves its own lines
            // and not the sum of both.
            ++Calls;
            Lines.clear();
            for (const TIncomingRecord &r : Records)
                Lines << r.ID + u'|' + r.Record->Values.join(u'|');
            Columns.clear();
            for (const TColumnEntry &c : Cols)
                Columns << QStringLiteral("%1:%2:%3").arg(c.Column.ColumnType).arg(c.Column.ColumnPosition).arg(c.Text);
            Keys = K;
            FileName = File;
            Caption = Cap;
            Date = D;
            Type = T;
            Duplicates = Dup;
            return Result;
        };
    }
};

class CSVImportData : public TAnimalIOFixture {
protected:
    // The delimited fixture read, its headings two lines down, and its columns assigned.
    void Assign(TCSVImportState &S, const QList<std::pair<QString, QString>> &TypesAndFields)
    {
        // Pair i goes to layout row i, so {"", ""} serves to step over a column. Rows beyond the
        // list keep what they had, and the list must not be longer than the layout.
        for (int i = 0; i < TypesAndFields.size(); ++i) {
            S.SetRowType(i, TypesAndFields[i].first);
            S.SetRowField(i, TypesAndFields[i].second);
        }
    }
    // From is the number of messages that stood in the shell before the step under test, so just
    // the newer ones come back, each as heading|text.
    QStringList MessageTexts(int From = 0) const
    {
        QStringList texts;
        for (qsizetype i = From; i < Shell.Messages.size(); ++i)
            texts << Shell.Messages[i].Heading + u'|' + Shell.Messages[i].Text;
        return texts;
    }
};

} // namespace

TEST_F(CSVImportData, FilesThatAreNotTextOrTooLargeAreRefusedBeforeAnythingChanges)
{
    const QString dir = Dir() + QStringLiteral("/hostile");
    QDir().mkpath(dir);
    // The file object dies when the lambda returns, which flushes and closes the file before
    // anyone loads it.
    const auto write = [&](const char *Name, const QByteArray &Bytes) {
        QFile f(dir + u'/' + QLatin1String(Name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return f.fileName();
    };
    QFile huge(dir + QStringLiteral("/huge.csv"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that must be refused.
    ASSERT_TRUE(huge.resize(kMaxFileBytes + 1)); // sparse: no gigabyte written
    huge.close();
    const struct {
        QString File;
        const char *Says;
    } cases[] = {
        {write("binary.csv", QByteArray("VID,Nick\r\nA1,B\0o\r\n", 19)), "It is not a text file."},
        {write("long line.csv", "VID\r\n" + QByteArray(kMaxLineBytes + 1, 'x') + "\r\n"), "Line 2 is longer than 1 MB."},
        {huge.fileName(), "It is larger than 1 GB."},
        {dir + QStringLiteral("/gone.csv"), "Cannot open file"},
    };
    for (const auto &c : cases) {
        TCSVImportState s;
        // A good file goes in first so that there is something to lose: after the refusal its
        // lines and its name must still be there.
        ASSERT_TRUE(s.LoadCSVFile(Fixture("animals.csv")));
        const QStringList before = s.FileLines;
        try {
            s.LoadCSVFile(c.File);
            ADD_FAILURE() << c.File.toStdString();
        } catch (const Exception &e) {
            // The message has to name the refused file as well as the reason.
            EXPECT_TRUE(e.Message().contains(c.File)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Says))) << e.Message().toStdString();
        }
        EXPECT_EQ(s.FileLines, before);
        EXPECT_EQ(s.FileName, QFileInfo(Fixture("animals.csv")).absoluteFilePath());
    }
    QFile::remove(huge.fileName());
}

TEST(CSVImportText, EveryByteIsReadAsWindows1252AndEveryLineEndIsOne)
{
    QTemporaryDir dir;
    // One line for each kind of line end, and a last line with none. \r\n has to count as one end,
    // or an empty line would appear before "second". The first three bytes are letters and signs
    // in Windows-1252 and do not form valid UTF-8.
    QByteArray bytes("\x80\x8a\x9f,\xe9\r\nsecond\nthird\rfourth");
    QFile f(dir.filePath(QStringLiteral("bytes.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    EXPECT_EQ(ReadImportFile(f.fileName()),
              (QStringList{QString::fromUtf8("€ŠŸ,é"), QStringLiteral("second"), QStringLiteral("third"),
                           QStringLiteral("fourth")}));
}

TEST_F(CSVImportData, HeadingsAndDataLinesOfAFileWithHeadingLinesQuotesAndBlanks)
{
    TCSVImportState s;
    // The heading line is not the first: read at 0 it is the scale's title, one value per line but the data's.
    ASSERT_TRUE(s.LoadCSVFile(Fixture("animals.csv")));
    EXPECT_EQ(s.ImportType(), itDelimited);
    EXPECT_TRUE(s.NewFile);
    EXPECT_EQ(s.Headings, QStringList{"Exported by scale 3000"});
    // The number is the count of lines above the headings, so 2 makes the third line the heading
    // line. The true asks for keep mode, which matters once rows have been assigned.
    s.SetLinesBefore(2, true);
    EXPECT_EQ(s.Headings, (QStringList{"VID", "Nick", "EID", "Score"}));
    ASSERT_EQ(s.DataLines.size(), 4u); // the empty line is no data line
    // The comma in "Smith, Bo" stays inside its value because the file quotes it. The blanks in
    // the electronic tag are still there at this stage; they go when Continue prepares the lines.
    EXPECT_EQ(s.DataLines[0].Record.Values, (QStringList{"AF00001", "Smith, Bo", "982 000 000 000 123", "4"}));
    EXPECT_EQ(s.DataLines[1].Record.Values, (QStringList{"AF00002", QString::fromUtf8("Rémy"), "", "3"}));
    EXPECT_EQ(s.DataLines[2].Record.Values, (QStringList{"NEW-7", "Tab;le 'q'", "", "2"}));
    EXPECT_EQ(s.DataLines[3].Record.Values, (QStringList{"NEW-8", "short"}));
    // The last data line has two values against four headings. It is noted here but stays among
    // the data lines.
    EXPECT_EQ(s.OddLines, std::vector<int>{3});
    EXPECT_EQ(s.Layout.size(), 4u);

    // Keep mode renames the rows by position and keeps their assignments; reset mode (a new file) empties them.
    Assign(s, {{"Animal", "Visual ID"}, {"Trait", "Score"}});
    EXPECT_TRUE(s.AssignmentsChanged);
    // Moves the heading line down onto the first animal, so its values become the row titles:
    // "AF00001" now names a row that is still assigned to Visual ID.
    s.SetLinesBefore(3, true);
    EXPECT_EQ(s.Layout[0].Title, QStringLiteral("AF00001"));
    EXPECT_EQ(s.Layout[0].Type, QStringLiteral("Animal"));
    EXPECT_EQ(s.Layout[1].Field, QStringLiteral("Score"));
    // The table column follows from the assigned field, "visualid" for "Visual ID", and it
    // survives the change of headings too.
    EXPECT_EQ(s.Layout[0].TableFieldName, QStringLiteral("visualid"));
    // Loading even the same file again starts afresh: no lines before the headings, one row for
    // the single value on the first line, and no pending changes.
    ASSERT_TRUE(s.LoadCSVFile(Fixture("animals.csv")));
    EXPECT_EQ(s.LinesBefore(), 0);
    EXPECT_EQ(s.Layout.size(), 1u);
    EXPECT_TRUE(s.Layout[0].Type.isEmpty());
    EXPECT_FALSE(s.AssignmentsChanged);

    // The last line before the data gives headings and no data.
    s.SetLinesBefore(s.MaxLinesBefore(), true);
    EXPECT_EQ(s.Headings, (QStringList{"NEW-8", "short"}));
    EXPECT_TRUE(s.DataLines.empty());
}

TEST_F(CSVImportData, TheTypeGuessTheTruTestDateAndFilesOfNoData)
{
    // Type is what the state starts with and Becomes what it holds after loading. The switch works
    // both ways: animals.csv turns fixed width into delimited, while animals.dat ends as fixed
    // width from either start.
    const struct {
        const char *File;
        int Type, Becomes;
    } guesses[] = {
        {"last-no-comma.csv", itDelimited, itFixedWidth},
        {"animals.dat", itDelimited, itFixedWidth},
        {"animals.csv", itFixedWidth, itDelimited},
        {"animals.dat", itFixedWidth, itFixedWidth},
        {"truncated.csv", itDelimited, itDelimited},
    };
    for (const auto &g : guesses) {
        TCSVImportState s(g.Type);
        s.LoadCSVFile(Fixture(g.File));
        EXPECT_EQ(s.ImportType(), g.Becomes) << g.File << " " << g.Type;
    }
    // A one-line file never switches.
    QTemporaryDir dir;
    QFile one(dir.filePath(QStringLiteral("one.csv")));
    ASSERT_TRUE(one.open(QIODevice::WriteOnly));
    // There is no comma in this line, and still the type stays delimited.
    one.write("AF00001\r\n");
    one.close();
    TCSVImportState single;
    single.LoadCSVFile(one.fileName());
    EXPECT_EQ(single.ImportType(), itDelimited);

    TCSVImportState empty;
    // A file of empty lines throws, and the file name stays unset because the state had loaded
    // nothing before.
    EXPECT_THROW(empty.LoadCSVFile(Fixture("empty-lines.csv")), Exception);
    EXPECT_TRUE(empty.FileName.isEmpty());

    TCSVImportState tru(itTruTest);
    // This type presets four lines before the headings in the constructor, before any file is
    // loaded.
    EXPECT_EQ(tru.LinesBefore(), 4);
    ASSERT_TRUE(tru.LoadCSVFile(Fixture("trutest.csv")));
    EXPECT_EQ(tru.DefaultDate, SysUtils::EncodeDate(2008, 6, 5));
    EXPECT_EQ(tru.Headings, (QStringList{"VID", "Weight"}));
    TCSVImportState bad(itTruTest);
    // A date set beforehand shows that an unreadable one in the file leaves DefaultDate alone and
    // does not clear it.
    bad.DefaultDate = SysUtils::EncodeDate(2020, 1, 1);
    ASSERT_TRUE(bad.LoadCSVFile(Fixture("trutest-baddate.csv")));
    EXPECT_EQ(bad.DefaultDate, SysUtils::EncodeDate(2020, 1, 1));

    // The day comes first, so 5/06/2008 is 5 June. A time after the date is ignored, stray letters
    // are passed over ("x5/6a/2008" gives 5 June 2008), and the separator must be a slash. Days
    // that do not exist, such as 31/02 and 00/06, are refused.
    const struct {
        const char *Line;
        bool Valid;
        int Y, M, D;
    } dates[] = {{"Date: 5/06/2008", true, 2008, 6, 5},   {"DATE: 15/12/1999 10:00", true, 1999, 12, 15},
                 {"Date: 31/02/2008", false, 0, 0, 0},   {"Date: 5-06-2008", false, 0, 0, 0},
                 {"Date: 00/06/2008", false, 0, 0, 0},   {"Date: x5/6a/2008", true, 2008, 6, 5}};
    for (const auto &d : dates) {
        TDateTime date = 0;
        EXPECT_EQ(TruTestDate(QLatin1String(d.Line), date), d.Valid) << d.Line;
        // The output is compared just for valid lines. The comparison is exact, so for "15/12/1999
        // 10:00" the result must be the bare day without the ten hours.
        if (d.Valid) {
            EXPECT_EQ(date, SysUtils::EncodeDate(d.Y, d.M, d.D)) << d.Line;
        }
    }
}

TEST_F(CSVImportData, EveryMessageOfTheLayoutCheck)
{
    // DateNeeded tells whether the user must still give a date for the whole file. Weight, Score
    // and Embryo need one, and a PregTestDate column supplies it, but a "Trait Date" column does
    // not lift the need. For pregnancy tests the type stays blank and the field alone decides. In
    // the last case Visual ID sits on the third column, which "NEW-8,short" does not reach.
    const struct {
        int Type;
        const char *File;
        int LinesBefore;
        QList<std::pair<QString, QString>> Assign;
        const char *Message; // empty: passes
        bool DateNeeded;
    } cases[] = {
        {itDelimited, "animals.csv", 2, {{"Animal", "Visual ID"}, {"Animal", ""}}, "|\"\" cannot be empty if \"Animal\" has a value", false},
        {itDelimited, "animals.csv", 2, {{"Animal", "Visual ID"}, {"Trait", "Score"}, {"", ""}, {"Trait", "Score"}}, "Trait field \"Score\" is already selected", true},
        {itDelimited, "animals.csv", 2, {{"Animal", "Visual ID"}, {"Trait", "Score"}, {"", ""}, {"Trait Date", "Score"}}, "", true},
        {itDelimited, "animals.csv", 2, {{"Animal", "NickName"}}, "Cannot import animal data without a key field", false},
        {itDelimited, "animals.csv", 2, {{"", ""}, {"Animal", "ComputerID"}}, "", false},
        {itDelimited, "animals.csv", 2, {{"Animal", "Visual ID"}, {"Weight", "Weight"}}, "", true},
        {itPregTests, "animals.csv", 2, {{"", "VisualID"}, {"", "Embryo"}}, "", true},
        {itPregTests, "animals.csv", 2, {{"", "VisualID"}, {"", "PregTestDate"}}, "", false},
        {itDelimited, "animals.csv", 2, {{"", ""}, {"", ""}, {"Animal", "Visual ID"}}, "Invalid number of columns.\nThe line \"NEW-8,short\" has no value in the Visual ID column.", false},
    };
    for (const auto &c : cases) {
        TCSVImportState s(c.Type);
        s.LoadCSVFile(Fixture(c.File));
        s.SetLinesBefore(c.LinesBefore, true);
        Assign(s, c.Assign);
        // Loading and assigning come before this mark, so the messages checked below stem from
        // BuildImportColumns alone.
        const int from = int(Shell.Messages.size());
        bool dateNeeded = false;
        const bool passed = s.BuildImportColumns(dateNeeded);
        const QString expected = QLatin1String(c.Message);
        EXPECT_EQ(passed, expected.isEmpty()) << c.Message;
        if (expected.isEmpty()) {
            EXPECT_EQ(MessageTexts(from), QStringList()) << c.Message;
            // The flag is compared for passing layouts only; its value in a failing case of the
            // table plays no part.
            EXPECT_EQ(dateNeeded, c.DateNeeded) << c.Message;
        } else {
            ASSERT_EQ(MessageTexts(from).size(), 1) << c.Message;
            // The text is compared from its end because the heading stands in front. The first
            // case begins its expected text with the bar, which also pins where the message
            // starts.
            EXPECT_TRUE(MessageTexts(from)[0].endsWith(expected)) << MessageTexts(from)[0].toStdString();
            EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Problem"));
        }
    }
    // A Computer ID key alone gives lines without a tag; the Visual ID key fills each line's tag.
    TCSVImportState s;
    s.LoadCSVFile(Fixture("animals.csv"));
    s.SetLinesBefore(2, true);
    Assign(s, {{"", ""}, {"Animal", "ComputerID"}});
    bool date = false;
    ASSERT_TRUE(s.BuildImportColumns(date));
    // ComputerID was given to the second column, index 1, and fills the last slot; the other three
    // keys are absent.
    EXPECT_EQ(s.KeyColumns, (std::array<int, 4>{-1, -1, -1, 1}));
    EXPECT_TRUE(s.DataLines[0].Tag.isEmpty());

    // More layout rows than headings.
    s.SetLinesBefore(2, true);
    Assign(s, {{"Animal", "Visual ID"}});
    // Two extra rows bring the layout to six against four headings. Row 4 is the first with no
    // data column behind it, and giving it a type and a field is what makes the check fail.
    s.AddLayoutRow();
    s.AddLayoutRow();
    s.SetRowType(4, QStringLiteral("Animal"));
    s.SetRowField(4, QStringLiteral("NickName"));
    const int from = int(Shell.Messages.size());
    EXPECT_FALSE(s.BuildImportColumns(date));
    EXPECT_EQ(MessageTexts(from), QStringList{"Problem|Number of header columns does not match number of data columns"});
}

TEST_F(CSVImportData, FixedWidthLinesAreCutByTheLayoutAndShortLinesDropped)
{
    TCSVImportState s(itFixedWidth);
    ASSERT_TRUE(s.LoadCSVFile(Fixture("animals.dat")));
    s.SetLinesBefore(1, true);
    bool date = false;
    const int from = int(Shell.Messages.size());
    // Unlike a delimited file, a fixed-width one brings no rows from its headings, so without rows
    // added by hand there is nothing to cut by.
    EXPECT_FALSE(s.BuildImportColumns(date));
    EXPECT_EQ(MessageTexts(from), QStringList{"Problem|You must define at least one fixed width field."});
    // Positions count from 1 and include both ends: 1 to 7 yields the seven characters of AF00001.
    // Nick has ten characters, 8 to 17, and "Smith, Bo" comes out without its padding. Positions
    // 18 and 34 belong to no field.
    const struct {
        const char *Title, *Type, *Field;
        int Start, End;
    } rows[] = {{"VID", "Animal", "Visual ID", 1, 7}, {"Nick", "Animal", "NickName", 8, 17},
                {"EID", "Animal", "Electronic ID", 19, 33}, {"Score", "Trait", "Score", 35, 35}};
    for (const auto &r : rows) {
        s.AddLayoutRow();
        const int i = int(s.Layout.size()) - 1;
        // Title and positions are written straight into the row, while type and field go through
        // the setters as in the other tests.
        s.Layout[size_t(i)].Title = QLatin1String(r.Title);
        s.Layout[size_t(i)].StartingPosition = r.Start;
        s.Layout[size_t(i)].EndingPosition = r.End;
        s.SetRowType(i, QLatin1String(r.Type));
        s.SetRowField(i, QLatin1String(r.Field));
    }
    ASSERT_TRUE(s.BuildImportColumns(date));
    EXPECT_TRUE(date);
    // The headings now come from the row titles and not from a line of the file.
    EXPECT_EQ(s.Headings, (QStringList{"VID", "Nick", "EID", "Score"}));
    ASSERT_EQ(s.DataLines.size(), 3u);
    EXPECT_EQ(s.DataLines[0].Record.Values, (QStringList{"AF00001", "Smith, Bo", "982000000000123", "4"}));
    EXPECT_EQ(s.DataLines[1].Record.Values, (QStringList{"AF00002", QString::fromUtf8("Rémy"), "", "3"}));
    EXPECT_EQ(s.DataLines[2].Tag, QStringLiteral("NEW-7"));
    // A single-character column is taken as it stands, blank included.
    s.Layout[3].StartingPosition = s.Layout[3].EndingPosition = 34;
    ASSERT_TRUE(s.BuildImportColumns(date));
    EXPECT_EQ(s.DataLines[0].Record.Values[3], QStringLiteral(" "));
    // A layout check fails with its message.
    s.Layout[1].StartingPosition = QVariant();
    EXPECT_FALSE(s.BuildImportColumns(date));

    // Short lines: a truncated last line has fewer values than the last typed column and goes; a line with more
    // values stays.
    TCSVImportState t;
    ASSERT_TRUE(t.LoadCSVFile(Fixture("truncated.csv")));
    // Score is the third column and the last one with a type, so a line needs three values to
    // stay. The Visual ID is present in both lines, which is why the build itself passes and
    // leaves them in place until DropShortLines runs.
    Assign(t, {{"Animal", "Visual ID"}, {"Animal", "NickName"}, {"Trait", "Score"}});
    ASSERT_TRUE(t.BuildImportColumns(date));
    ASSERT_EQ(t.DataLines.size(), 2u);
    t.DropShortLines();
    ASSERT_EQ(t.DataLines.size(), 1u);
    EXPECT_EQ(t.DataLines[0].Tag, QStringLiteral("AF00001"));
    TCSVImportState u;
    ASSERT_TRUE(u.LoadCSVFile(Fixture("truncated.csv")));
    // With the third column unassigned, two values are enough and the same truncated line stays.
    Assign(u, {{"Animal", "Visual ID"}, {"Animal", "NickName"}});
    ASSERT_TRUE(u.BuildImportColumns(date));
    u.DropShortLines();
    EXPECT_EQ(u.DataLines.size(), 2u);
}

TEST_F(CSVImportData, ContinueAsksItsQuestionsAndHandsThePreparedLinesToTheEngine)
{
    // Declared before the states that call it, so it is destroyed after them; the engine function
    // points back into it.
    TRecordingEngine engine;
    TCSVImportState s;
    s.Engine = engine.Engine();
    ASSERT_TRUE(s.LoadCSVFile(Fixture("animals.csv")));
    s.SetLinesBefore(2, true);
    Assign(s, {{"Animal", "Visual ID"}, {"Animal", "NickName"}, {"Animal", "Electronic ID"}, {"Trait", "Score"}});
    // A trait column wants a date in Step 4 from 1 January 1960 on.
    for (const TDateTime d : {TDateTime(0), SysUtils::EncodeDate(1959, 12, 31)}) {
        // A date of 0 stands for none given, and 31 December 1959 is the last day refused. Both
        // give the same message.
        s.DefaultDate = d;
        const int from = int(Shell.Messages.size());
        EXPECT_FALSE(s.Continue());
        EXPECT_EQ(MessageTexts(from),
                  QStringList{"Please Note|Please specify a valid date in Step 4) before proceeding."});
    }
    EXPECT_EQ(engine.Calls, 0);
    // The first day allowed, which takes Continue past the date check and on to its question about
    // saving.
    s.DefaultDate = SysUtils::EncodeDate(1960, 1, 1);
    // A new file: Cancel stops, No goes on without a format.
    Shell.MessageAnswers = {VekMessage::mrCancel};
    EXPECT_FALSE(s.Continue());
    EXPECT_EQ(engine.Calls, 0);
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("Would you like to save this import format?"));
    // Assigning replaces the scripted answers, so the next question gets No.
    Shell.MessageAnswers = {VekMessage::mrNo};
    s.ImportDuplicates = true;
    EXPECT_TRUE(s.Continue());
    ASSERT_EQ(engine.Calls, 1);
    // The short line dropped, the electronic tag without blanks, every column with its descriptor.
    EXPECT_EQ(engine.Lines, (QStringList{"AF00001|AF00001|Smith, Bo|982000000000123|4",
                                         QString::fromUtf8("AF00002|AF00002|Rémy||3"), "NEW-7|NEW-7|Tab;le 'q'||2"}));
    // The position in a column entry counts from 1, whereas Keys counts from 0: Electronic ID is
    // Animal:3 here and index 2 in its key slot.
    EXPECT_EQ(engine.Columns, (QStringList{"Animal:1:visualid", "Animal:2:NickName", "Animal:3:electronicid",
                                           "Trait:4:Score"}));
    EXPECT_EQ(engine.Keys, (std::array<int, 4>{-1, 0, 2, -1}));
    EXPECT_EQ(engine.Caption, QStringLiteral("From CSV File"));
    EXPECT_EQ(engine.FileName, QFileInfo(Fixture("animals.csv")).absoluteFilePath());
    EXPECT_EQ(engine.Date, SysUtils::EncodeDate(1960, 1, 1));
    EXPECT_EQ(engine.Type, itDelimited);
    EXPECT_TRUE(engine.Duplicates);

    // Pregnancy tests want a season.
    TCSVImportState p(itPregTests);
    p.Engine = engine.Engine();
    ASSERT_TRUE(p.LoadCSVFile(Fixture("animals.csv")));
    p.SetLinesBefore(2, true);
    Assign(p, {{"", "VisualID"}});
    // The date is valid so that the date check cannot be what stops Continue, which leaves the
    // missing season as the reason.
    p.DefaultDate = SysUtils::EncodeDate(2024, 1, 1);
    const int from = int(Shell.Messages.size());
    EXPECT_FALSE(p.Continue());
    EXPECT_EQ(MessageTexts(from),
              QStringList{"Please Note|Please specify a reproductive season in Step 5) before proceeding."});
}

TEST_F(CSVImportData, ChangesToALoadedFormatAreSavedInOneStepOrLeftAsTheyWere)
{
    CSVFormats::TFormatScope scope;
    // Both kinds of quote and an accented letter in the name must not disturb creating the format
    // or saving its columns.
    const int id = CSVFormats::CreateFormat(scope, QStringLiteral("Scale \"A\" 'B' é"));
    TCSVImportState s;
    TRecordingEngine engine;
    s.Engine = engine.Engine();
    ASSERT_TRUE(s.LoadCSVFile(Fixture("animals.csv")));
    s.SetLinesBefore(2, true);
    // The third column stays blank to show that unassigned rows are not saved: Score is the fourth
    // column of the file but gets FieldOrder 3.
    Assign(s, {{"Animal", "Visual ID"}, {"Animal", "NickName"}, {"", ""}, {"Trait", "Score"}});
    // Only the id is set and no format is loaded, so the save writes the assignments made above
    // under that id.
    s.FormatID = id;
    s.SaveColumnsToFormat();
    const QString columns = QStringLiteral("SELECT FieldOrder, TypeID, Field, Title, TableFieldName FROM SA_CSVColumns "
                                           "WHERE FormatID = %1 ORDER BY FieldOrder")
                                .arg(id);
    const QStringList saved{"1|1|Visual ID|VID|visualid", "2|1|NickName|Nick|NickName", "3|2|Score|Score|Score"};
    EXPECT_EQ(QueryRows(columns), saved);
    EXPECT_FALSE(s.AssignmentsChanged);

    // A failing third insert leaves the format's columns as they were.
    s.SetRowField(1, QStringLiteral("Tattoo"));
    // Two inserts have succeeded when the third is refused, so both the removal of the old columns
    // and the new rows have to be undone.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailThird BEFORE INSERT ON SA_CSVColumns WHEN NEW.FieldOrder = "
                                        "3 BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    EXPECT_ANY_THROW(s.SaveColumnsToFormat());
    EXPECT_EQ(QueryRows(columns), saved);
    // The flag must be reset even when the save throws, or the state would stay marked as loading.
    EXPECT_FALSE(s.Loading);
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER FailThird"));

    // Loaded back with merge: the rows of matching names take the format's assignments.
    TCSVImportState t;
    ASSERT_TRUE(t.LoadCSVFile(Fixture("animals.csv")));
    t.SetLinesBefore(2, true);
    // The format has no column for the EID heading, so that row gains nothing, and Score is
    // matched by its title although its order in the format is 3 and its row is the fourth.
    t.LoadFormat(id);
    EXPECT_EQ(t.Layout[1].Field, QStringLiteral("NickName"));
    EXPECT_EQ(t.Layout[3].Type, QStringLiteral("Trait"));
    // Loading a format clears NewFile, which is why Continue asks about saving changes below and
    // not about saving a new format.
    EXPECT_FALSE(t.NewFile);
    // A changed assignment of a loaded format: Yes writes it into the format before the engine runs.
    t.Engine = engine.Engine();
    t.SetRowField(1, QStringLiteral("Tattoo"));
    t.DefaultDate = SysUtils::EncodeDate(2024, 1, 1);
    Shell.MessageAnswers = {VekMessage::mrYes};
    EXPECT_TRUE(t.Continue());
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("Would you like to save changes to this import format?"));
    EXPECT_EQ(QueryRows(columns),
              (QStringList{"1|1|Visual ID|VID|visualid", "2|1|Tattoo|Nick|Tattoo", "3|2|Score|Score|Score"}));
}

TEST_F(CSVImportData, AFileIsImportedThroughTheEngineAndWriterIntoTheRegister)
{
    // Takes the place of the matching screen and accepts the import at once, so no user is needed.
    // No recording engine is set here, so the lines go through the real one.
    Registry::Entry<ImportMatching::TImportMatchScreen>() = [](ImportMatching::TImportMatchModel &M) {
        return M.Import();
    };
    TCSVImportState s;
    ASSERT_TRUE(s.LoadCSVFile(Fixture("animals.csv")));
    s.SetLinesBefore(2, true);
    Assign(s, {{"Animal", "Visual ID"}, {"Animal", "NickName"}, {"Animal", "Electronic ID"}, {"Trait", "Score"}});
    s.DefaultDate = SysUtils::EncodeDate(2024, 7, 1);
    // Answers are used in the order of the questions: No to saving the format, then Yes to the
    // question that follows during the import.
    Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrYes};
    ASSERT_TRUE(s.Continue());
    // The registry entry is global, so it is cleared lest later tests run with this screen.
    Registry::Entry<ImportMatching::TImportMatchScreen>() = nullptr;
    // NEW-8 is asked for but must not come back: its line has no score and was dropped before the
    // import. A true comparison shows as -1, so the last column says that JustImported is set.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT VisualID, NickName, ElectronicID, ClientID, JustImported <> 0 "
                                             "FROM SA_AllAnimals WHERE VisualID IN ('AF00001', 'AF00002', 'NEW-7', "
                                             "'NEW-8') ORDER BY VisualID")),
              (QStringList{"AF00001|Smith, Bo|982000000000123|1|-1", QString::fromUtf8("AF00002|Rémy||1|-1"),
                           "NEW-7|Tab;le 'q'||1|-1"}));
    // The scores carry the default date, since the file has no date column. The filter on that
    // date keeps other records of the trait out.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT a.VisualID, r.Rate, r.TheDate FROM SA_TraitRecs r INNER JOIN "
                                             "SA_AllAnimals a ON a.AnimalID = r.AnimalID WHERE r.TraitID = 3001 AND "
                                             "r.TheDate = %1 ORDER BY a.VisualID")
                                  .arg(SysUtils::EncodeDate(2024, 7, 1))),
              (QStringList{"AF00001|4|1/07/2024", "AF00002|3|1/07/2024", "NEW-7|2|1/07/2024"}));
    // The log of the import keeps the full path and the two lines before the headings. FormatID is
    // -1 because no format was loaded or saved.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ImportFileName, CSVType, LinesBeforeColHeadings, FormatID, "
                                       "ImportEventLog LIKE '%Import Complete%' FROM SA_ImportedTextFiles")),
              QStringList{QFileInfo(Fixture("animals.csv")).absoluteFilePath() + QStringLiteral("|7|2|-1|-1")});
}

TEST_F(CSVImportData, AByteOrderMarkOrUtf8TellsTheEncodingAndDoubledQuotesAreOne)
{
    const QString file = Dir() + QStringLiteral("/marked.csv");
    // In order: a UTF-8 mark, UTF-8 without a mark, Windows-1252, and UTF-16 with its mark. The
    // third is told from the second because its bytes are not valid UTF-8. Literals are split
    // after a hex escape where the next letter is itself a hex digit, as the c of "clat". The
    // UTF-16 bytes contain zeros and so need their length, 24.
    const struct {
        QByteArray Bytes;
        QStringList Values;
    } cases[] = {
        {"\xEF\xBB\xBFVisualID,NickName\r\nA1,\"O'Neil \"\"Jo\"\"\"\r\n", {"A1", "O'Neil \"Jo\""}},
        {"VisualID,NickName\r\nA1,\xC3\x89" "clat S\xC3\xBC" "d\r\n", {"A1", QString::fromUtf8("Éclat Süd")}},
        {"VisualID,NickName\r\nA1,\xC9" "clat S\xFC" "d\r\n", {"A1", QString::fromUtf8("Éclat Süd")}},
        {QByteArray("\xFF\xFEV\0I\0D\0,\0N\0\r\0\n\0A\0""1\0,\0\xE9\0", 24), {"A1", QString::fromUtf8("é")}},
    };
    for (const auto &c : cases) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.Bytes);
        f.close();
        TCSVImportState s;
        ASSERT_TRUE(s.LoadCSVFile(file));
        // A mark left in the text would stick to the first heading and make both comparisons fail.
        EXPECT_TRUE(s.Headings.value(0) == QLatin1String("VisualID") || s.Headings.value(0) == QLatin1String("VID"))
            << s.Headings.value(0).toStdString();
        ASSERT_EQ(s.DataLines.size(), 1u);
        EXPECT_EQ(s.DataLines.front().Record.Values, c.Values);
    }
}

TEST_F(CSVImportData, HostileNamesAreReadImportedAndExportedAsTyped)
{
    Registry::Entry<ImportMatching::TImportMatchScreen>() = [](ImportMatching::TImportMatchModel &M) {
        return M.Import();
    };
    // Besides the hostile names: both quotes, the separator, blanks at the ends, characters outside the code page
    // and a byte-order mark inside a value (the animal import refuses control characters in a value).
    const QStringList names = TestSupport::HostileNames() +
                              QStringList{QStringLiteral("Jo \"Big, Red\" O'Neil"), QStringLiteral("\"quoted\""),
                                          QStringLiteral(" padded %2 "), QStringLiteral("a;b,c"),
                                          QString::fromUtf8("Łódź Ω Nguyễn 北"), QString::fromUtf8("\xEF\xBB\xBF" "BOM")};
    // The folder has an apostrophe, brackets and an accented letter, and the file name adds a
    // semicolon, a percent sign and double quotes, so the path is tested along with the values.
    const QString dir = Dir() + QStringLiteral("/O'Neil [North] Éclat");
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/Top;Bottom 50% \"x\".csv");
    // Plain lines as a person types them (quotes inside a value are kept), the rest as the delimited writer forms them.
    QStringList lines{QStringLiteral("VID,") + names.value(14)};
    for (int i = 0; i < names.size(); ++i) {
        // Two digits with a leading zero make the order by VisualID equal the order of the list:
        // H-02 sorts before H-10, where H-2 would not.
        const QString tag = QStringLiteral("H-%1").arg(i, 2, 10, QLatin1Char('0'));
        // The hostile names are put after the comma as they are, while the added ones go through
        // JoinRecord because separators, quotes or outer blanks would otherwise be lost or
        // misread.
        lines << (i < TestSupport::HostileNames().size() ? tag + u',' + names[i]
                                                         : Delimited::JoinRecord({tag, names[i]}));
    }
    TextFiles::WriteExportLines(file, lines);
    TCSVImportState s;
    ASSERT_TRUE(s.LoadCSVFile(file));
    // The second heading is itself one of the hostile names. The columns are assigned by position,
    // so its text has no effect on the import.
    EXPECT_EQ(s.Headings, (QStringList{"VID", names.value(14)}));
    Assign(s, {{"Animal", "Visual ID"}, {"Animal", "NickName"}});
    Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrYes};
    ASSERT_TRUE(s.Continue());
    Registry::Entry<ImportMatching::TImportMatchScreen>() = nullptr;
    // Reads the names from their field one at a time, not as joined row text, and in tag order, so
    // the result compares directly with the list that was written.
    const auto stored = [] {
        QStringList got;
        for (const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT VisualID, NickName FROM SA_AllAnimals WHERE "
                                                                  "VisualID LIKE 'H-%' ORDER BY VisualID"),
                                                   {});
             !q->Eof(); q->Next())
            got << q->Field(1)->AsString();
        return got;
    };
    // The match is exact: the blanks around " padded %2 " and the mark inside a value must have
    // been stored too.
    EXPECT_EQ(stored(), names);
    // The apostrophes in the path are doubled for the SQL literal. A count of 1 proves that the
    // path was stored letter for letter.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT count(*) FROM SA_ImportedTextFiles WHERE ImportFileName = '%1'")
                            .arg(QString(file).replace(u'\'', QStringLiteral("''")))),
              QStringList{"1"});

    // Exported to a file of a hostile name, quoted where asked: the import reads the same texts back.
    QList<int> ids;
    for (const QString &row : QueryRows(QStringLiteral("SELECT AnimalID FROM SA_AllAnimals WHERE VisualID LIKE 'H-%' "
                                                       "ORDER BY VisualID")))
        ids << row.toInt();
    // ExportToFile is not given the animals. It exports the selection written here, so this has to
    // come first.
    CSVExport::WriteSelectionToFilter(ids, {}, nullptr);
    CSVExport::TExportColumn tag, nick;
    tag.Type = nick.Type = QStringLiteral("Animal");
    tag.Field = QStringLiteral("VisualID");
    nick.Field = QStringLiteral("NickName");
    CSVExport::PostColumn(tag);
    CSVExport::PostColumn(nick);
    for (const bool quoted : {false, true}) {
        // Just the name column changes between the two runs; the tag stays unquoted. Both runs
        // write the same file, and the second must replace the first, or the list read back would
        // be too long.
        nick.QuoteField = quoted;
        CSVExport::TExportSettings settings;
        settings.FileName = dir + QStringLiteral("/Where Group By 'out'.csv");
        // The return value is the number of animals written, one for each name.
        EXPECT_EQ(CSVExport::ExportToFile(CSVExport::ekDelimited, {tag, nick}, settings, nullptr, SysUtils::Date()),
                  int(names.size()));
        TCSVImportState back;
        ASSERT_TRUE(back.LoadCSVFile(settings.FileName));
        QStringList read;
        for (const auto &line : back.DataLines)
            read << line.Record.Values.value(1);
        EXPECT_EQ(read, names) << "quoted " << quoted;
    }
}

TEST_F(CSVImportData, TheWizardPageLoadsTheFilesAnimalsWithTheirWhereaboutsAndEachTreatmentOnce)
{
    // Lines naming a stored animal, a new one, no tag, one treatment twice, a second with a rate that is no number
    // and blanks, and a line without a treatment.
    const QString sire = AnimalFixture::VisualIDOf(AnimalFixture::Sire), dam = AnimalFixture::VisualIDOf(AnimalFixture::Dam);
    const QString name = Dir() + QStringLiteral("/treatments.csv");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The sire stands on the first and last lines, the last without a treatment. The fourth line
    // has an electronic tag but no visual one, which decides below whether it is taken at all.
    f.write(QStringLiteral("VID,EID,Operation,Consumable,Rate,Batch\r\n"
                           "%1,,Drench,Ivomec,5,B1\r\n"
                           "%2,,Drench,Ivomec,5,B1\r\n"
                           "NEW-9,,Vaccine,,abc,\r\n"
                           ",982000003,Drench,Other,1,B2\r\n"
                           "%1,,,,,\r\n")
                .arg(sire, dam)
                .toUtf8());
    f.close();
    // Runs the page's whole path for one layout: load, assign, build, then fetch the animals. It
    // returns the number of treatments written and whether the file has any.
    const auto load = [&](const QList<std::pair<QString, QString>> &Layout, TAnimalList &Animals) {
        TCSVImportState s;
        s.WizardPage = true;
        EXPECT_TRUE(s.LoadCSVFile(name));
        Assign(s, Layout);
        // Starts as true so that the false expected below can only have been set by
        // BuildImportColumns.
        bool dateNeeded = true;
        EXPECT_TRUE(s.BuildImportColumns(dateNeeded));
        EXPECT_FALSE(dateNeeded);
        TProgress progress;
        const int rows = s.LoadWizardAnimals(Animals, -1, SysUtils::EncodeDate(2030, 1, 1), &progress);
        // The text left on the progress shows that finding the whereabouts was the last step
        // announced.
        EXPECT_EQ(progress.text(), QStringLiteral("Finding Animals Whereabouts..."));
        return std::pair{rows, s.HasTreatments()};
    };
    const QList<std::pair<QString, QString>> withTreatments{
        {"Animal", "Visual ID"}, {"Animal", "Electronic ID"}, {"Veterinary Treatments", "Operation"},
        {"Veterinary Treatments", "Consumable"}, {"Veterinary Treatments", "Rate Per Head"},
        {"Veterinary Treatments", "Batch Number"}};
    // A leftover row that must be gone after the load, since the page starts from an emptied
    // table.
    Exec(QStringLiteral("INSERT INTO LS_TreatmentCSV (CSVOperation) VALUES ('left from before')"), QStringLiteral("VekWorkLocal"));
    // The second run repeats the first on a filled table. If the table were not emptied again,
    // four treatments would be found and not two.
    for (int run = 0; run < 2; ++run) {
        TAnimalList animals;
        // Two treatments out of five lines: the sire's and dam's Drench are equal and count once,
        // Vaccine is the second, the line without a visual tag adds none, and the last has no
        // treatment.
        EXPECT_EQ(load(withTreatments, animals), std::pair(2, true));
        // Every line with a visual tag, stored or not, in file order.
        ASSERT_EQ(animals.Count(), 4);
        QStringList got;
        for (int i = 0; i < animals.Count(); ++i) {
            const TAnimalObj *a = animals.Items(i);
            got << QStringLiteral("%1|%2|%3|%4").arg(a->VisualID).arg(a->AnimalID).arg(a->MobCode, a->Pdk);
        }
        // The expected whereabouts are read from the register itself, so the test does not repeat
        // mob and paddock names. The outer joins keep an animal that has no mob or paddock.
        const QStringList stored = QueryRows(QStringLiteral("SELECT a.AnimalID, m.MobCode, p.Pdk FROM SA_AllAnimals a "
                                                            "LEFT JOIN LS_MobsList m ON m.MobID = a.MobID LEFT JOIN "
                                                            "PdkStats p ON p.PdkID = a.PdkID WHERE a.AnimalID IN (1, 2) "
                                                            "ORDER BY a.AnimalID"));
        // A stored animal stands where the register's latest movement put it.
        ASSERT_EQ(stored.size(), 2);
        // The sire appears twice, as lines are not merged into one animal. NEW-9 is not in the
        // register and gets AnimalID -1, the mob "* Individuals" and the paddock "N/A".
        EXPECT_EQ(got, (QStringList{sire + u'|' + stored[0], dam + u'|' + stored[1], "NEW-9|-1|* Individuals|N/A",
                                    sire + u'|' + stored[0]}));
        EXPECT_EQ(QStringList{animals.Items(0)->GetSexCode()},
                  QueryRows(QStringLiteral("SELECT Sex FROM SA_AllAnimals WHERE AnimalID = 1")));
        // Emptied once per load; equal treatments written once; blanks NULL, a rate that is no number 0.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT CSVOperation, CSVBatchNo, RatePerHead, CSVConsumable FROM "
                                           "LS_TreatmentCSV ORDER BY AutoID"),
                            true),
                  (QStringList{"Drench|B1|5|Ivomec", "Vaccine|-|0|-"}));
    }

    // A file without treatments leaves the work table alone and says so.
    TAnimalList plain;
    // With just the tag column assigned, nothing counts as a treatment although the file has such
    // columns. The same four animals are loaded, and the two rows of the run before stay in the
    // table.
    EXPECT_EQ(load({{"Animal", "Visual ID"}}, plain), std::pair(0, false));
    EXPECT_EQ(plain.Count(), 4);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM LS_TreatmentCSV"), true), QStringList{"2"});

    // Keyed by electronic ID alone: the lines with one, found by it.
    TAnimalList byEID;
    // The first column is left blank, so the electronic ID is the sole key. The four lines without
    // one are passed over, including those whose visual tag names a stored animal.
    load({{"", ""}, {"Animal", "Electronic ID"}}, byEID);
    ASSERT_EQ(byEID.Count(), 1);
    EXPECT_EQ(byEID.Items(0)->AnimalID, AnimalFixture::Daughter);
    EXPECT_EQ(byEID.Items(0)->ElectronicID, QStringLiteral("982000003"));
}

TEST_F(CSVImportData, AFileKeyedByComputerIDLoadsItsAnimalsByAnimalID)
{
    const QString name = Dir() + QStringLiteral("/ids.csv");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The ids come in the order 2, then 1, to show that the file's order is kept. "x" is no
    // number, and 77777 belongs to no animal.
    f.write("ID,Note\r\n2,a\r\nx,b\r\n77777,c\r\n1,d\r\n");
    f.close();
    TCSVImportState s;
    s.WizardPage = true;
    ASSERT_TRUE(s.LoadCSVFile(name));
    Assign(s, {{"Animal", "ComputerID"}});
    bool dateNeeded = false;
    ASSERT_TRUE(s.BuildImportColumns(dateNeeded));
    TAnimalList animals;
    // The progress is optional here and may be null.
    s.LoadWizardAnimals(animals, -1, SysUtils::EncodeDate(2030, 1, 1), nullptr);
    QStringList got;
    for (int i = 0; i < animals.Count(); ++i)
        got << QStringLiteral("%1|%2").arg(animals.Items(i)->AnimalID).arg(animals.Items(i)->VisualID);
    // An id that cannot be resolved still yields an entry, with AnimalID -1 and an empty tag, so
    // the list has one animal for each data line.
    EXPECT_EQ(got, (QStringList{QStringLiteral("2|") + AnimalFixture::VisualIDOf(AnimalFixture::Dam), "-1|", "-1|",
                                QStringLiteral("1|") + AnimalFixture::VisualIDOf(AnimalFixture::Sire)}));
}
