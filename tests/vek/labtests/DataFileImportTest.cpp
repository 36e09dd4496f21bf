// Laboratory data files: column counting, cells split at commas and tabs outside quotes, the four cell errors with
// their line, the position test and the refused files; the generic layout imported row by row into each kind's
// tables (items by heading, numeric or text, comment and notes columns, records located again on a second import,
// unmatched paddocks skipped, bud rows by site with half-away rounding, nutrients' CACode, a comma decimal
// separator), and a failure half-way leaving every table as it was.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "platform/rtl/SysUtils.h"
#include "vek/labtests/DataFileImport.h"

#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

using namespace LabTests;

// Works on the reader's functions alone, with strings and a file structure filled by hand, so it
// needs no database and no file on disk.
TEST(DataFileReader, ColumnsCellsAndTheirErrors)
{
    const struct {
        const char *Line;
        int Columns;
        QStringList Cells;
    } lines[] = {
        {"a,b,c", 3, {"a", "b", "c"}},
        {" a , \"b, c\" ,d ", 3, {"a", "b, c", "d"}},
        {"a\tb,c", 2, {"a", "b", "c"}}, // tabs cut cells but are not counted
        {"\"\",x", 2, {"", "x"}},
        {"\"say \"\"hi\"\"\",y", 2, {"say \"hi\"", "y"}},
        {"odd \"quote,z", 0, {"odd \"quote", "z"}},
        {"", 0, {}},
    };
    // Counting and splitting are checked apart because they differ on purpose. A quote left open
    // makes the count 0, which later refuses a heading line, while the split still returns both
    // cells with the quote kept as text.
    for (const auto &l : lines) {
        SCOPED_TRACE(l.Line);
        EXPECT_EQ(CountColumns(QString::fromLatin1(l.Line)), l.Columns);
        EXPECT_EQ(SplitCells(QString::fromLatin1(l.Line)), l.Cells);
    }
    TDataFile f;
    f.Path = QStringLiteral("/x/f.csv");
    f.Headings = {"P", "C", "S", "D", "N"};
    // The second line has one cell for five headings, to show that a short line is treated as if
    // its missing cells were empty.
    f.Lines = {QStringLiteral("Top,,S1,12/03/2025,x"), QStringLiteral("Top")};
    // Row counts from 0 and Column from 1: row 0, column 4 is the date 12/03/2025, and row 2 lies
    // past the two lines. Empty says whether an empty cell is accepted, so column 2 of row 0 fails
    // with false and passes with true. It does not excuse a column beyond the headings, such as 9.
    const struct {
        int Row, Column;
        TValueKind Kind;
        bool Empty;
        QString Error;
    } cells[] = {
        {0, 1, TValueKind::Text, false, QString()},
        {2, 1, TValueKind::Text, false, QStringLiteral("Error : Invalid Data File.")},
        {0, 2, TValueKind::Text, false, QStringLiteral("Error : Empty Field/Column in Data File.")},
        {0, 2, TValueKind::Number, true, QString()},
        {0, 5, TValueKind::Number, false, QStringLiteral("Error : Field/Column is an invalid Data type.")},
        {0, 4, TValueKind::Date, false, QString()},
        {0, 1, TValueKind::Date, false, QStringLiteral("Error : Field/Column is an invalid Data type.")},
        {1, 4, TValueKind::Date, false, QStringLiteral("Error : Empty Field/Column in Data File.")}, // padded
        {0, 9, TValueKind::Text, true, QStringLiteral("Error : Field/Column does not exist.")},
    };
    for (const auto &c : cells) {
        QString value;
        EXPECT_EQ(GetColumnValue(f, c.Row, c.Column, QString(), c.Kind, c.Empty, value), c.Error)
            << c.Row << "," << c.Column;
    }
    // The line number is printed as it is passed, so the caller must already have turned a row
    // index into a line.
    EXPECT_EQ(DataFileErrorText(QStringLiteral("Site"), 1, f.Path, QStringLiteral("Error : X")),
              QStringLiteral("Invalid Data in File...\n\nField/Column : Site\n\nError in line : 1\n\nFile : /x/f.csv\n\n"
                             "Error : X"));
}

// Gives each test a client database with two paddocks and one soil item. Write makes a file from
// text, Fixture finds a stored one, and Import loads either and runs the generic import, so a test
// only has to compare tables, counts and reports.
class DataFileImport : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the inserts below need its database.
        TVekDataFixture::SetUp();
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North')"));
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, 'Top', 1)"));
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 11, 'Creek', 1)"));
        // An item of the list already there, in use, under other letters.
        Exec(QStringLiteral("INSERT INTO SoilTest (Id, LongName, UserPick, TextOrNum) VALUES (500, 'PH', 4, 'N')"));
    }
    QString Fixture(const char *Name) const
    {
        return TestSupport::FixturePath(QStringLiteral("labtests/") + QLatin1String(Name));
    }
    QString Write(const QString &Text)
    {
        // The number grows before use, so a test that writes several files gets file1.csv,
        // file2.csv and so on, and none overwrites another. The file is flushed and closed when f
        // goes out of scope, before the caller can read it.
        const QString path = Dir() + QStringLiteral("/file%1.csv").arg(++FFiles);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Text.toUtf8());
        return path;
    }
    // For files the loader accepts; a refusal is recorded as a failure here, and refused files are
    // tested through LoadImportFile itself. False means the import stopped at a cell it reported,
    // while a database failure leaves as an exception.
    bool Import(int Kind, const QString &Path, TImportResult &Result, QStringList *Reports = nullptr)
    {
        TDataFile file;
        EXPECT_EQ(LoadImportFile(Kind, Path, file), QString());
        // The blanks around the year are deliberate: the records must hold 2025 without them. Only
        // these two paddock names are matched, so a row naming another is skipped and counted.
        return ImportGenericCSV(file, QStringLiteral(" 2025 "), {{QStringLiteral("Top"), 10}, {QStringLiteral("Creek"), 11}},
                                [Reports](const QString &Text) {
                                    // Without a list the messages are dropped, so a test that
                                    // expects a report must pass one.
                                    if (Reports)
                                        *Reports << Text;
                                },
                                nullptr, Result);
    }
    int FFiles = 0;
};

TEST_F(DataFileImport, RefusedFilesAndThePositionTest)
{
    // Four columns are needed, or six when the file begins with latitude and longitude. The order
    // matters: "Long,Lat" is not taken as a position, and its six columns then pass as an ordinary
    // file.
    const struct {
        QString Text;
        QString Problem;
        bool Positions;
    } cases[] = {
        {QStringLiteral("P,C,S,\"D\n"), QStringLiteral("Invalid Column Count : 0 (4)"), false},
        {QStringLiteral("P,C,S\n"), QStringLiteral("Invalid Column Count : 3 (4)"), false},
        {QStringLiteral("Latitude,Longitude,P,C,S\n"), QStringLiteral("Invalid Column Count : 5 (6)"), true},
        {QStringLiteral("Lat,Long,P,C,S,D\n"), QString(), true},
        {QStringLiteral("Long,Lat,P,C,S,D\n"), QString(), false},
        {QStringLiteral("P,,S,D\n"), QStringLiteral("Error : Empty Field/Column in Data File."), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TDataFile file;
        const QString problem = LoadImportFile(4, Write(c.Text), file);
        // Only the last line of the message is compared, as the lines before it name the file,
        // whose path changes from run to run. An accepted file gives an empty text, which stays
        // empty here.
        EXPECT_EQ(problem.section(u'\n', -1), c.Problem);
        // Holds for refused files too: the third case has too few columns, but is already known to
        // have positions, which is why it is measured against 6.
        EXPECT_EQ(file.HasPositions, c.Positions);
    }
    TDataFile file;
    // A kind the loader does not read is an exception, unlike a bad file, which returns a text.
    EXPECT_THROW(LoadImportFile(2, Fixture("generic-soil.csv"), file), std::exception);
    EXPECT_EQ(ImportKind(3), nullptr);
}

TEST_F(DataFileImport, AGenericSoilFileRowByRowAndAgainWithoutDuplicates)
{
    TImportResult r;
    QStringList reports;
    ASSERT_TRUE(Import(4, Fixture("generic-soil.csv"), r, &reports));
    EXPECT_EQ(reports, QStringList());
    EXPECT_EQ(r.Records, 2);
    // Two rows of the file belong to the same record: the first adds it and the later one updates
    // it, so three rows give 2 added and 1 updated.
    EXPECT_EQ(r.Updated, 1);
    EXPECT_EQ(r.SkippedRows, 1); // Nowhere has no paddock
    // Items, records and details in one list, each query ordered, so that the state after the
    // second import can be compared with the first in one step.
    const auto rows = [] {
        return QueryRows(QStringLiteral("SELECT Id, LongName, ShortName, TextOrNum, UserPick FROM SoilTest ORDER BY "
                                        "UserPick")) +
               QueryRows(QStringLiteral("SELECT PdkID, [Year], Site, CropCode, PABRID, Notes FROM SoilRecs ORDER BY "
                                        "PdkID")) +
               QueryRows(QStringLiteral("SELECT h.PdkID, t.LongName, d.UserPick, d.Result, d.Comment, d.ClientID FROM "
                                        "(SoilRecsDet d JOIN SoilRecs h ON d.JobNo = h.JobNo) JOIN SoilTest t ON t.Id = "
                                        "d.ID ORDER BY h.PdkID, d.UserPick"));
    };
    const QStringList first = rows();
    // The test does not fix the ids of new items, so they are looked up and put into the expected
    // rows.
    const QString texture = Scalar(QStringLiteral("SELECT Id FROM SoilTest WHERE LongName = 'Texture'"));
    // The short name is the heading cut to 10 characters with its blanks as underscores: "A Very
    // Long Heading" becomes "A_Very_Lon".
    const QString longItem = Scalar(QStringLiteral("SELECT Id FROM SoilTest WHERE ShortName = 'A_Very_Lon'"));
    // A numeric item fills Result and a text item fills Comment, the other showing as a dash. The
    // long site name is kept to 20 characters.
    EXPECT_EQ(first, (QStringList{
                         // The item in use takes the heading's letters; new ones go to the end.
                         QStringLiteral("500|pH|pH|N|4"),
                         texture + QStringLiteral("|Texture|Texture|T|5"),
                         longItem + QStringLiteral("|A Very Long Heading|A_Very_Lon|N|6"),
                         // The later row's empty notes clear the first row's.
                         QStringLiteral("10|2025|S1|#|0|-"),
                         QStringLiteral("11|2025|A site name longer t|#|0|it's \"50%\" dry"),
                         QStringLiteral("10|pH|4|6.75|-|1"),
                         QStringLiteral("10|Texture|5|-|Clay|1"),
                         QStringLiteral("10|A Very Long Heading|6|1.5|-|1"),
                         QStringLiteral("11|pH|4|7|-|1"),
                         QStringLiteral("11|Texture|5|-|ok;%_*|1"),
                         QStringLiteral("11|A Very Long Heading|6|2|-|1"),
                     }));
    // The same file again must find every record, also the one whose site was cut, or it would be
    // added twice. All three rows now count as updates, and Records falls from 2 to 0 in the same
    // structure because the counts are for one import, not a running total.
    ASSERT_TRUE(Import(4, Fixture("generic-soil.csv"), r));
    EXPECT_EQ(r.Records, 0);
    EXPECT_EQ(r.Updated, 3);
    EXPECT_EQ(rows(), first);
}

TEST_F(DataFileImport, BudRowsShareTheirRecordAndNutrientsWriteTheirCode)
{
    TImportResult r;
    ASSERT_TRUE(Import(6, Fixture("generic-bud.csv"), r));
    // The two bud rows become details of a single record: the record's own site is the fixed
    // BUDRECS, and the site from the file goes into the detail.
    EXPECT_EQ(r.Records, 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT h.Site, d.Site, d.Result FROM BudRecsDet d JOIN BudRecs h ON d.JobNo = "
                                       "h.JobNo ORDER BY d.Site")),
              (QStringList{"BUDRECS|1|2.35", "BUDRECS|2|1.12"}));
    ASSERT_TRUE(Import(8, Fixture("generic-nutrient.csv"), r));
    // A nutrient missing from the master list is added with its name as its code as well.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Nutrient, ShortName, CACode FROM MasterNutrients WHERE Nutrient = 'Boron'")),
              QStringList{"Boron|Boron|Boron"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT h.Site, d.Result FROM NutrientRecsDet d JOIN NutrientRecs h ON d.JobNo = "
                                       "h.JobNo")),
              QStringList{"N1|0.4"});
    // A positioned leaf file: each row's record, the one without a position too.
    ASSERT_TRUE(Import(5, Fixture("generic-leaf-positions.csv"), r));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT h.Site, d.Result FROM LeafRecsDet d JOIN LeafRecs h ON d.JobNo = h.JobNo "
                                       "ORDER BY h.Site")),
              (QStringList{"L1|3.2", "L2|2.9"}));
}

TEST_F(DataFileImport, ABadDateStopsBeforeAnythingAndACommaSeparatorReadsNumbers)
{
    TImportResult r;
    QStringList reports;
    // The first row is good and the second has a month of 31. Dates are checked before any row is
    // written, so the good row must not be stored either.
    EXPECT_FALSE(Import(4, Write(QStringLiteral("P,C,S,D,pH\nTop,,S1,12/03/2025,6\nTop,,S2,31/31/2025,7\n")), r, &reports));
    // Stops the test here if there is no report, as the next line reads the first one.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Field/Column : Date\n\nError in line : 2"))) << reports[0].toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SoilRecs")), QStringList{"0"});
    // The one item is the one from SetUp: the pH column has not led to any new item.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SoilTest")), QStringList{"1"});

    {
        // These settings are shared by the whole process, so a comma left behind would change how
        // later tests read numbers.
        auto &fs = SysUtils::FormatSettings();
        const QChar decimal = fs.DecimalSeparator;
        fs.DecimalSeparator = QLatin1Char(',');
        // Runs at the end of the block, also when the ASSERT below returns early or the import
        // throws.
        const auto restore = qScopeGuard([&fs, decimal] { fs.DecimalSeparator = decimal; });
        ASSERT_TRUE(Import(4, Write(QStringLiteral("P,C,S,D,pH\nTop,,S1,12/03/2025,6.5\n")), r));
    }
    // The file writes 6.5 with a point while the separator is a comma, and the value must still be
    // stored as a number, not refused or cut.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Result FROM SoilRecsDet")), QStringList{"6.5"});
}

TEST_F(DataFileImport, AWordInTheColumnOfANumericItemIsRefusedAndTheItemKeepsItsKind)
{
    // A numeric item that exists before the import. A new heading over words makes a text item, as
    // Texture does in the soil file, but an item already in the list decides how its column is
    // read.
    Exec(QStringLiteral("INSERT INTO SoilTest (Id, LongName, ShortName, UserPick, TextOrNum) VALUES (501, 'Nitrogen', 'N', 5, "
                        "'N')"));
    const auto items = [] { return QueryRows(QStringLiteral("SELECT Id, LongName, ShortName, TextOrNum FROM SoilTest ORDER BY Id")); };
    const QStringList before = items();
    TImportResult r;
    QStringList reports;
    // The word stands in the second row, after a valid number, so the refusal must also keep out
    // the row before it.
    EXPECT_FALSE(Import(4, Write(QStringLiteral("P,C,S,D,Nitrogen\nTop,,S1,12/03/2025,2.2\nCreek,,S2,12/03/2025,three\n")), r,
                        &reports));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Field/Column : Nitrogen\n\nError in line : 2"))) << reports[0].toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SoilRecs")), QStringList{"0"});
    // The item must still be numeric: turning it to text to fit one file would change the meaning
    // of results already stored under it.
    EXPECT_EQ(items(), before);
    // Numbers only: imported as results, the item as it was (its letters from the heading).
    ASSERT_TRUE(Import(4, Write(QStringLiteral("P,C,S,D,NITROGEN\nTop,,S1,12/03/2025,2.2\n")), r));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ID, Result, Comment FROM SoilRecsDet")), QStringList{"501|2.2|-"});
    // The long name follows the heading's letters, but a short name already set is kept. The item
    // from SetUp has none, so in the soil file it gets pH from its heading.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LongName, ShortName, TextOrNum FROM SoilTest WHERE Id = 501")),
              QStringList{"NITROGEN|N|N"});
}

TEST_F(DataFileImport, AFailureHalfWayLeavesEveryTableAsItWas)
{
    // Whole rows are compared, not counts, so a changed field shows too, such as the letters of
    // item 500 going from PH to pH before the failure.
    const auto everything = [] {
        return QueryRows(QStringLiteral("SELECT * FROM SoilTest ORDER BY Id")) +
               QueryRows(QStringLiteral("SELECT * FROM SoilRecs ORDER BY JobNo")) +
               QueryRows(QStringLiteral("SELECT * FROM SoilRecsDet ORDER BY JobNo, ID"));
    };
    const QStringList before = everything();
    // The Creek record's insert fails, after the items and Top's record and details were written.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailCreek BEFORE INSERT ON SoilRecs WHEN NEW.PdkID = 11 BEGIN "
                                        "SELECT RAISE(ABORT, 'disk full'); END"));
    TImportResult r;
    // A failing statement reaches the caller as an exception, after everything written so far has
    // been undone; it is not turned into a report and a false return.
    EXPECT_ANY_THROW(Import(4, Fixture("generic-soil.csv"), r));
    EXPECT_EQ(everything(), before);
}

TEST_F(DataFileImport, TheZandrelLayoutAndItsBadNumericColumn)
{
    TDataFile file;
    ASSERT_EQ(LoadImportFile(0, Fixture("zandrel-soil.csv"), file), QString());
    EXPECT_FALSE(file.HasPositions);
    QString problem;
    // Each name is listed once, in the order of the file: Top stands on two rows and Creek on one.
    // The import window can then match names instead of rows.
    EXPECT_EQ(CollectPaddockNames(file, QStringLiteral("Paddock"), problem), (QStringList{"Top", "Creek"}));
    TImportResult r;
    // Only Top is matched, so its two rows become records and the Creek row is skipped.
    ASSERT_TRUE(ImportTestFile(file, QStringLiteral("2025"), {{QStringLiteral("Top"), 10}}, {}, nullptr, r));
    EXPECT_EQ(r.Records, 2);
    EXPECT_EQ(r.SkippedRows, 1);
    // The item from SetUp is left out of the list. This layout keeps the blank in "pH (CaCl2)" for
    // the short name, where the generic one writes underscores.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LongName, ShortName, TextOrNum FROM SoilTest WHERE Id <> 500 ORDER BY "
                                       "UserPick")),
              (QStringList{"Colour|Colour|T", "Texture|Texture|T", "pH (CaCl2)|pH (CaCl2)|N", "EC (1:5)|EC (1:5)|N"}));
    // An empty text cell stores an empty comment.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT h.Site, t.LongName, d.Result, d.Comment FROM (SoilRecsDet d JOIN SoilRecs h "
                                       "ON d.JobNo = h.JobNo) JOIN SoilTest t ON t.Id = d.ID WHERE h.Site = 'S2' ORDER BY "
                                       "d.UserPick")),
              (QStringList{"S2|Colour|-|", "S2|Texture|-|Clay", "S2|pH (CaCl2)|7|-", "S2|EC (1:5)|0.2|-"}));

    // A numeric column with an empty cell ends the import with nothing of the file stored.
    const auto everything = [] {
        return QueryRows(QStringLiteral("SELECT * FROM SoilTest ORDER BY Id")) +
               QueryRows(QStringLiteral("SELECT * FROM SoilRecs ORDER BY JobNo"));
    };
    // Taken after the good import, so the refused file must leave those records and items alone as
    // well as add none.
    const QStringList before = everything();
    QStringList reports;
    ASSERT_EQ(LoadImportFile(0, Fixture("zandrel-bad-number.csv"), file), QString());
    // The year differs from the first import's, so a row stored from this file could not be
    // mistaken for one already there.
    EXPECT_FALSE(ImportTestFile(file, QStringLiteral("2026"), {{QStringLiteral("Top"), 10}},
                                [&reports](const QString &T) { reports << T; }, nullptr, r));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Field/Column : EC (1:5)\n\nError in line : 2"))) << reports[0].toStdString();
    EXPECT_EQ(everything(), before);
}

} // namespace
