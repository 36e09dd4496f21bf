// The SoilTRAX sampling file read block by block (other operations counted and cut, the laboratory key in any
// letter case, header problems that keep the lines read before them, refused files) and imported with its map
// points; positioned generic files drawn on the map too. Points are read back through the map store after the
// import saved them; a failure half-way leaves the client and map databases as they were.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ClientMapStore.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovmapbase/MapStore.h"
#include "platform/rtl/SysUtils.h"
#include "vek/labtests/DataFileImport.h"
#include "vek/labtests/ImportMap.h"
#include "vek/labtests/TestDataExport.h"

#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

using namespace LabTests;

// The two-argument arg fills %1 (the laboratory) and %2 (the data rows) in one pass, so a percent
// sign in a row is not taken for a marker. The text ends in a line break, so blocks can be joined
// as they are; one more break makes an empty line where the next block's header would begin.
const QString kBlock = QStringLiteral("$company: Rinex Technology\n$version: V100\n$program: SoilTRAX\n$date: x\n"
                                      "$operation: SOILSAMPLING\n$type: %1\n%2\n$endlayer ==========================\n");

TEST(SoilTraxReader, KeysAndSampleTimes)
{
    // Each line is paired with the index it must give. The laboratory's name is matched in any
    // letter case and may stand inside other words, as in "the INCITEC lab"; a name not known
    // gives -1.
    const struct {
        const char *Line;
        int Index;
    } keys[] = {{"$type: Csbp", 0},           {"$type: soiltech", 1}, {"$type: ZanDrel", 2},
                {"$type: the INCITEC lab", 3}, {"$type: kanbara", 4}, {"$type: other", -1}};
    for (const auto &k : keys)
        EXPECT_EQ(FindLaboratoryType(QLatin1String(k.Line)), k.Index) << k.Line;
    const double jan2 = SysUtils::EncodeDate(1970, 1, 2);
    // Dates are counted in days, so 86400 seconds are one day after 1 January 1970, and 129600 are
    // a day and a half, which lands at noon on the 2nd.
    EXPECT_DOUBLE_EQ(UnixSecondsToDateTime(1970, 86400), jan2);
    EXPECT_DOUBLE_EQ(UnixSecondsToDateTime(1970, 129600), jan2 + 0.5) << "the time of day is kept";
    // A first argument of 0 gives the empty date 0, not a moment five seconds into some year.
    EXPECT_EQ(UnixSecondsToDateTime(0, 5), 0);
}

// Runs the import against a client database and a map store on disk, with the view's callbacks
// replaced by ones that record what was asked, shown and saved. Tests look at both the stored rows
// and these records.
class SoilTraxImport : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The store comes first: the point tables are filled through its alias, and the map below
        // is loaded from it.
        MakeClientMapStore(Dir());
        // Read back, a point's vertices need the store's point tables.
        MapStore::FillPointTables(PadGlobals::MapStoreDatabase);
        TMapManager::Instance()->LoadPointTableDefs();
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North')"));
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, 'Top', 1)"));
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 11, 'Creek', 1)"));
        TMapManager *m = TMapManager::Instance();
        // This pointer holds only until the manager is cleared. PointsReadBack clears it and loads
        // map 5 anew, so a test that imports again afterwards must set DefaultMap afresh.
        View.DefaultMap = m->LoadMapID(5);
        View.Modified = [m] { return m->GetModified(); };
        // Counted before the maps are written, so a save that fails is counted too.
        View.Save = [this, m] {
            ++Saves;
            m->SaveMapsToFile();
        };
        View.ShowLayer = [this](TMapLayer *Layer) { Shown << Layer->Description(); };
        // Answer is read when the question comes, so a test can refuse one import and allow the
        // next.
        View.AskSave = [this](const QString &Text) {
            Questions << Text;
            return Answer;
        };
    }
    void TearDown() override
    {
        // The map manager and the session's alias outlive the fixture. Maps, database name and
        // alias are dropped here so that the next test starts without them, and the base class is
        // taken down last, the reverse of SetUp.
        TMapManager::Instance()->Clear();
        TMapManager::SetDatabaseName(QString());
        ovData::ovSession()->DeleteAlias(PadGlobals::MapStoreDatabase);
        TVekDataFixture::TearDown();
    }
    QString Write(const QString &Text, const char *Suffix = "sxe")
    {
        // The counter gives each call its own name (file1.sxe, then file2.csv), so a later file
        // never replaces an earlier one of the same test. The file is closed when f goes out of
        // scope, before a caller reads it.
        const QString path = Dir() + QStringLiteral("/file%1.%2").arg(++FFiles).arg(QLatin1String(Suffix));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Text.toUtf8());
        return path;
    }
    // Loads the file and imports it for season 2025. These tests pass kind 1 for SoilTRAX files
    // and 4 for generic CSV files. The file must load without a problem; notes on its headers are
    // allowed and are handed back through Notes.
    bool Import(int Kind, const QString &Path, TImportResult &Result, QStringList *Notes = nullptr)
    {
        TDataFile file;
        EXPECT_EQ(LoadImportFile(Kind, Path, file), QString());
        if (Notes)
            *Notes = file.Notes;
        // Only these two paddock names are matched to a PdkID; a row that names another paddock is
        // skipped and counted in SkippedRows.
        return ImportTestFile(file, QStringLiteral("2025"),
                              {{QStringLiteral("Top"), 10}, {QStringLiteral("Creek"), 11}},
                              [this](const QString &Text) { Reports << Text; }, nullptr, Result, &View);
    }
    // Each link of the client's records with its point as the map store reads it again: site, x, y, colour,
    // the point's layer and group.
    QStringList PointsReadBack(const QString &Table = QStringLiteral("SoilRecs"))
    {
        // Without clearing, the objects the import made in memory would be found again, and a
        // point that was never saved would pass.
        TMapManager::Instance()->Clear();
        TMap *map = TMapManager::Instance()->LoadMapID(5);
        // Layers are loaded in full first, so that FindObjectID below can find their objects.
        for (TMapLayerGroup *g : map->Groups())
            for (TMapLayer *l : g->Layers())
                l->ForceLoad();
        QStringList out;
        // The inner join leaves out a record without a link. A link whose object is missing still
        // gives a row, which is reported below as "no point".
        auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT r.Site, l.ObjectID, l.PdkID, l.CropCode, l.[Year], "
                                                       "l.SubArea FROM %1 r INNER JOIN MapLinks l ON l.DataLinkID = "
                                                       "r.MapID AND l.ClientID = r.ClientID ORDER BY r.Site")
                                            .arg(Table),
                                        {});
        for (q->First(); !q->Eof(); q->Next()) {
            TMapObject *o = TMapManager::Instance()->FindObjectID(q->Field(1)->AsInteger());
            if (o)
                o->ForceLoad();
            if (!o || o->PointCount() == 0) {
                out << q->Field(0)->AsString() + QStringLiteral(": no point");
                continue;
            }
            // Each arg call fills the lowest markers left, so the calls must stay in the order of
            // the markers. X comes before Y, hence longitude before latitude.
            out << QStringLiteral("%1 %2,%3 %4 %5/%6 pdk %7 %8 %9 %10")
                       .arg(q->Field(0)->AsString())
                       .arg(o->Point(0)->GetX(), 0, 'f', 2)
                       .arg(o->Point(0)->GetY(), 0, 'f', 2)
                       .arg(QString::number(o->Style().stLineColor, 16))
                       .arg(o->Layer()->Group()->Description(), o->Layer()->Description())
                       .arg(q->Field(2)->AsInteger())
                       .arg(q->Field(3)->AsString(), q->Field(4)->AsString(), q->Field(5)->AsString());
        }
        return out;
    }
    TImportMapView View;
    bool Answer = true;
    int Saves = 0;
    // These lists grow over all imports of a test and are not emptied between them; an expected
    // size counts from the start of the test.
    QStringList Shown, Questions, Reports;
    int FFiles = 0;
};

TEST_F(SoilTraxImport, BlocksOtherOperationsAndHeaderProblems)
{
    // The two rows differ only in the site, A or B, so the lines kept show which block they came
    // from.
    const QString a = QStringLiteral("F,86400,Top,A,0,0,1,2,3,4"), b = QStringLiteral("F,86400,Top,B,0,0,1,2,3,4");
    // A block of another operation: its row must not appear among the lines, and it adds one to
    // OtherOperations.
    const QString other = QStringLiteral("$company: Rinex Technology\n$version: V100\n$program: SoilTRAX\n$date: x\n"
                                         "$operation: EMSURVEY\nF,1\n$endlayer ==========================\n");
    // The extra $x line puts $operation three lines after $program, not two. As a later block it
    // is passed over without a note and is not counted as another operation; as the first block it
    // makes the whole file refused.
    const QString late = QStringLiteral("$company: Rinex Technology\n$version: V100\n$program: SoilTRAX\n$date: x\n"
                                        "$x\n$operation: SOILSAMPLING\n$type: CSBP\n") + b +
                         QStringLiteral("\n$endlayer ==========================\n");
    // A note does not by itself refuse a file: an empty line at the end gives one and the rows
    // read before it stay. With two laboratories in a file the last block's index is kept, so CSBP
    // followed by kanbara gives 4. A refused file has no lines and index -1.
    const struct {
        const char *Name;
        QString Text;
        QStringList Lines;
        int LabIndex, Others;
        QStringList NoteColumns; // the column named by each header problem, in order
        bool Refused;
    } cases[] = {
        {"two blocks around another operation", kBlock.arg("CSBP", a) + other + kBlock.arg("kanbara", b), {a, b}, 4, 1, {}, false},
        {"an empty line after the last block", kBlock.arg("Incitec", a) + QStringLiteral("\n"), {a}, 3, 0, {"$company"}, false},
        {"the operation three lines after the program", kBlock.arg("CSBP", a) + late, {a}, 0, 0, {}, false},
        {"the first block so", late, {}, -1, 0, {}, true},
        {"an unknown laboratory", kBlock.arg("Acme", a), {}, -1, 0, {"$type"}, true},
        {"the company line missing", QString(kBlock).replace(QStringLiteral("$company: Rinex Technology\n"), QString()).arg("CSBP", a),
         {}, -1, 0, {"$company"}, true},
        {"another company", QString(kBlock).replace(QStringLiteral("Rinex"), QStringLiteral("Other")).arg("CSBP", a),
         {}, -1, 0, {"Rinex Technology"}, true},
        {"a misplaced version keyword", QString(kBlock).replace(QStringLiteral("$version: V100"), QStringLiteral("v $version: V100")).arg("CSBP", a),
         {}, -1, 0, {"$version"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TDataFile file;
        const QString problem = LoadImportFile(1, Write(c.Text), file);
        EXPECT_EQ(problem.isEmpty(), !c.Refused);
        if (c.Refused) {
            EXPECT_TRUE(problem.startsWith(QStringLiteral("No Soil Test Data information was found in this Data File")));
        }
        EXPECT_EQ(file.Lines, c.Lines);
        EXPECT_EQ(file.LabIndex, c.LabIndex);
        EXPECT_EQ(file.OtherOperations, c.Others);
        QStringList columns;
        // Takes the text after the "Field/Column : " label up to the end of that line. A note
        // without the label gives an empty string, which the comparison below then shows as a
        // difference.
        for (const QString &n : file.Notes)
            columns << n.section(QStringLiteral("Field/Column : "), 1).section(QLatin1Char('\n'), 0, 0);
        EXPECT_EQ(columns, c.NoteColumns);
        for (const QString &n : file.Notes)
            EXPECT_TRUE(n.contains(QStringLiteral("Testing File Header information")) ||
                        n.contains(QStringLiteral("Unknown Sub File Format")))
                << n.toStdString();
    }
}

TEST_F(SoilTraxImport, ACsbpFileMakesRecordsItemsAndPointsOnceOnly)
{
    TImportResult r;
    QStringList notes;
    ASSERT_TRUE(Import(1, TestSupport::FixturePath(QStringLiteral("labtests/soiltrax-csbp.sxe")), r, &notes));
    ASSERT_EQ(notes.size(), 1) << "the empty last line names $company";
    EXPECT_EQ(r.Records, 3);
    EXPECT_EQ(r.Updated, 1) << "the second block's A1 is the first's";
    EXPECT_EQ(r.SkippedRows, 1) << "the unmatched paddock";
    const double jan2 = SysUtils::EncodeDate(1970, 1, 2);
    // The half added before Int rounds to the nearest hour, so a date stored a hair below noon
    // still reads as 12 and not 11.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Site, Int((TheDate - %1) * 24 + 0.5), [Year], CropCode, PABRID "
                                       "FROM SoilRecs ORDER BY TheDate")
                            .arg(jan2, 0, 'f', 0)),
              (QStringList{"10|A1|0|2025|#|0", "10|A2|12|2025|#|0", "11|B \"1\"; %_*|24|2025|#|0"}))
        << "hours after 2 January 1970";
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LongName, ShortName, TextOrNum FROM SoilTest ORDER BY LongName")),
              (QStringList{"Gravel %|Gravel %|N", "Soil Type|Soil Type|T"}));
    // A number goes to Result. Text under a numeric item, such as "<5", goes to Comment and leaves
    // Result null, shown as "-". An empty cell still makes an item row, with a null Result and an
    // empty comment.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.Site, t.LongName, d.Result, d.Comment FROM SoilRecsDet d JOIN SoilRecs r ON "
                                       "r.JobNo = d.JobNo JOIN SoilTest t ON t.Id = d.ID ORDER BY r.Site, t.LongName")),
              (QStringList{"A1|Gravel %|13|-", "A1|Soil Type|-|Loam", "A2|Gravel %|-|<5", "A2|Soil Type|-|Sand",
                           "B \"1\"; %_*|Gravel %|-|", "B \"1\"; %_*|Soil Type|-|"}));
    EXPECT_EQ(Shown, QStringList{"2025 (Soil)"});
    EXPECT_EQ(Saves, 1);
    const QStringList points{"A1 149.21,-35.11 ff0000 SoilTrax/2025 (Soil) pdk 10 # 2025 False",
                             "A2 149.22,-35.12 ff0000 SoilTrax/2025 (Soil) pdk 10 # 2025 False",
                             "B \"1\"; %_* 149.23,-35.13 ff0000 SoilTrax/2025 (Soil) pdk 11 # 2025 False"};
    EXPECT_EQ(PointsReadBack(), points);

    // Again: the same records, links and points.
    const QStringList records = QueryRows(QStringLiteral("SELECT * FROM SoilRecs ORDER BY JobNo")) +
                                QueryRows(QStringLiteral("SELECT * FROM MapLinks ORDER BY DataLinkID"));
    View.DefaultMap = TMapManager::Instance()->FindMapID(5);
    ASSERT_TRUE(Import(1, TestSupport::FixturePath(QStringLiteral("labtests/soiltrax-csbp.sxe")), r));
    EXPECT_EQ(r.Records, 0);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM SoilRecs ORDER BY JobNo")) +
                  QueryRows(QStringLiteral("SELECT * FROM MapLinks ORDER BY DataLinkID")),
              records);
    EXPECT_EQ(PointsReadBack(), points);
    // The second import must find the group made by the first, not add another beside it.
    EXPECT_EQ(TMapManager::Instance()->FindMapID(5)->Groups().Count(), 1);
}

TEST_F(SoilTraxImport, AnotherLaboratoryStoresRecordsAndPointsOnly)
{
    TImportResult r;
    ASSERT_TRUE(Import(1, TestSupport::FixturePath(QStringLiteral("labtests/soiltrax-incitec.sxe")), r));
    EXPECT_EQ(r.Records, 2);
    // No items are defined or stored for this laboratory, though each row still gets its record
    // and its point.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SoilTest")), QStringList{"0"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SoilRecsDet")), QStringList{"0"});
    EXPECT_EQ(PointsReadBack().size(), 2);
}

TEST_F(SoilTraxImport, AnInvalidDateLateOrAFailingStatementLeavesBothDatabases)
{
    const auto everything = [] {
        return QueryRows(QStringLiteral("SELECT * FROM SoilTest ORDER BY Id")) +
               QueryRows(QStringLiteral("SELECT * FROM SoilRecs ORDER BY JobNo")) +
               QueryRows(QStringLiteral("SELECT * FROM SoilRecsDet ORDER BY JobNo, ID")) +
               QueryRows(QStringLiteral("SELECT * FROM MapLinks ORDER BY DataLinkID"));
    };
    // Only row counts are taken, from the map store's own database: an added or lost row shows, a
    // changed one does not.
    const auto mapRows = [] {
        QStringList out;
        for (const char *t : {"Points3d", "Objects", "Layers", "LayerGroups"}) {
            auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t)), {},
                                            PadGlobals::MapStoreDatabase);
            out << QStringLiteral("%1 %2").arg(QLatin1String(t)).arg(q->Field(0)->AsInteger());
        }
        return out;
    };
    const QStringList before = everything(), mapBefore = mapRows();
    TImportResult r;
    // The third row's date is before 1899: reported, and the two rows before it are not kept.
    EXPECT_FALSE(Import(1, Write(kBlock.arg("CSBP", "F,86400,Top,A,0,0,1,2,3,4,5,L\nF,90000,Top,B,0,0,1,2,3,4,5,L\n"
                                                "F,-2300000000,Top,C,0,0,1,2,3,4,5,L")),
                        r));
    ASSERT_FALSE(Reports.isEmpty());
    EXPECT_TRUE(Reports.last().contains(QStringLiteral("Invalid Sample Date/Time")));
    // The number counts data rows, not lines of the file: six header lines stand before the rows,
    // so this one is the ninth line.
    EXPECT_TRUE(Reports.last().contains(QStringLiteral("Error in line : 3")));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(mapRows(), mapBefore);
    EXPECT_FALSE(TMapManager::Instance()->GetModified()) << "the points made in memory are dropped";

    // Saving the points fails at the end: the records go with them.
    RawSQL(Dir() + QStringLiteral("/map.db"), QStringLiteral("CREATE TRIGGER FailPoint BEFORE INSERT ON Points3d BEGIN "
                                                             "SELECT RAISE(ABORT, 'disk full'); END"));
    View.DefaultMap = TMapManager::Instance()->LoadMapID(5);
    EXPECT_ANY_THROW(Import(1, TestSupport::FixturePath(QStringLiteral("labtests/soiltrax-incitec.sxe")), r));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(mapRows(), mapBefore);
}

TEST_F(SoilTraxImport, ARecordThatCannotBeWrittenSkipsItsRow)
{
    // Only rows for paddock 11 are refused by the database. Unlike a bad date, which ends the
    // import and undoes it, this costs just the one row, and the import still returns true.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailCreek BEFORE INSERT ON SoilRecs WHEN NEW.PdkID = 11 BEGIN "
                                        "SELECT RAISE(ABORT, 'disk full'); END"));
    TImportResult r;
    ASSERT_TRUE(Import(1, TestSupport::FixturePath(QStringLiteral("labtests/soiltrax-incitec.sxe")), r));
    EXPECT_EQ(r.Records, 1);
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports[0].startsWith(QStringLiteral("Adding Import Soil Tests Paddock/Date/Site records.\n\n")));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Site FROM SoilRecs")), QStringList{"I1"});
    // The skipped row must leave no link or point behind that belongs to no record.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM MapLinks")), QStringList{"1"});
    EXPECT_EQ(PointsReadBack().size(), 1);
}

TEST_F(SoilTraxImport, APositionedGenericFileDrawsItsPointsInTheKindsGroup)
{
    // The first row's point, the second without a position (-91, -181 stay outside the ranges), the third at the
    // edge of the ranges; then a second import keeps the points where they are.
    const QString text = QStringLiteral("Latitude,Longitude,Paddock,Crop,Site,Date,pH\n-35.1,149.2,Top,,S1,01/02/2025,6\n"
                                        ",,Top,,S2,01/02/2025,7\n90,-180,Creek,,S3,01/02/2025,8\n");
    TImportResult r;
    ASSERT_TRUE(Import(4, Write(text, "csv"), r));
    EXPECT_EQ(r.Records, 3);
    EXPECT_EQ(r.Points, 2);
    EXPECT_EQ(Shown, QStringList{"2025"});
    const QStringList points{"S1 149.20,-35.10 ff0000 CSV Soil Test Data/2025 pdk 10 # 2025 False",
                             "S3 -180.00,90.00 ff0000 CSV Soil Test Data/2025 pdk 11 # 2025 False"};
    EXPECT_EQ(PointsReadBack(), points);
    View.DefaultMap = TMapManager::Instance()->FindMapID(5);
    // With its comma, the replaced text occurs only in the first row, so S1 alone is given a new
    // longitude.
    ASSERT_TRUE(Import(4, Write(QString(text).replace(QStringLiteral("149.2,"), QStringLiteral("149.3,")), "csv"), r));
    EXPECT_EQ(r.Records, 0);
    EXPECT_EQ(PointsReadBack(), points) << "an object that exists keeps its position";
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM MapLinks")), QStringList{"2"});
    EXPECT_TRUE(Questions.isEmpty()) << "nothing was unsaved";
}

TEST_F(SoilTraxImport, TheExportedSeasonImportedAgainKeepsItsRecordsAndPoints)
{
    Exec(QStringLiteral("INSERT INTO SoilTest (Id, LongName, UserPick, TextOrNum) VALUES (500, 'pH', 1, 'N')"));
    TImportResult r;
    // The position has six decimals, as many as the export writes, and the note holds a comma and
    // a semicolon, which must survive quoting.
    ASSERT_TRUE(Import(4, Write(QStringLiteral("Lat,Long,Paddock,Crop,Site,Date,pH,Notes\n-35.123456,149.654321,Top,,S1,"
                                               "01/02/2025,6.5,\"wet, 5% _*;\"\n"),
                                "csv"),
                       r));
    // Ends by reading the points back, which reloads the map; DefaultMap is therefore fetched
    // again before each import below.
    const auto everything = [this] {
        return QueryRows(QStringLiteral("SELECT * FROM SoilTest ORDER BY Id")) +
               QueryRows(QStringLiteral("SELECT * FROM SoilRecs ORDER BY JobNo")) +
               QueryRows(QStringLiteral("SELECT * FROM SoilRecsDet ORDER BY JobNo, ID")) +
               QueryRows(QStringLiteral("SELECT * FROM MapLinks ORDER BY DataLinkID")) + PointsReadBack();
    };
    const QStringList before = everything();
    ASSERT_EQ(PointsReadBack().size(), 1);
    // With a comma as decimal separator, a value written as 6,5 without quotes would split into
    // two cells; the file has to read back the same under either setting.
    for (const QChar decimal : {QLatin1Char('.'), QLatin1Char(',')}) {
        SCOPED_TRACE(decimal.toLatin1());
        {
            auto &fs = SysUtils::FormatSettings();
            const QChar was = fs.DecimalSeparator;
            fs.DecimalSeparator = decimal;
            // The separator is global to the process. The guard puts it back even when the
            // assertion below leaves the test early, and the comparisons after this block already
            // run with the old one.
            const auto restore = qScopeGuard([&fs, was] { fs.DecimalSeparator = was; });
            const QString path = Dir() + QStringLiteral("/season.csv");
            ExportTestData(0, QStringLiteral("2025"), path);
            View.DefaultMap = TMapManager::Instance()->FindMapID(5);
            ASSERT_TRUE(Import(4, path, r));
        }
        EXPECT_EQ(r.Records, 0);
        EXPECT_EQ(r.Updated, 1);
        EXPECT_EQ(everything(), before);
    }
}

TEST_F(SoilTraxImport, UnsavedMapChangesAreSavedFirstOrTheImportStoresNothing)
{
    const QString text = QStringLiteral("Lat,Long,Paddock,Crop,Site,Date,pH\n-35.1,149.2,Top,,S1,01/02/2025,6\n");
    // A new group and layer that are not saved make the map count as modified, which is what
    // brings up the question.
    TMapLayerGroup *mine = View.DefaultMap->CreateLayerGroup(QStringLiteral("Mine"));
    View.DefaultMap->CreateLayer(mine, QStringLiteral("Fences"));
    ASSERT_TRUE(TMapManager::Instance()->GetModified());
    Answer = false;
    TImportResult r;
    EXPECT_FALSE(Import(4, Write(text, "csv"), r));
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("This Import facility requires the existing Map")));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SoilRecs")), QStringList{"0"});
    EXPECT_EQ(Saves, 0);
    Answer = true;
    EXPECT_TRUE(Import(4, Write(text, "csv"), r));
    EXPECT_EQ(Saves, 2) << "the user's changes, then the import's points";
    // The map is read again from the store, so the user's group is found only if the first save
    // really wrote it.
    TMapManager::Instance()->Clear();
    TMap *map = TMapManager::Instance()->LoadMapID(5);
    QStringList groups;
    for (TMapLayerGroup *g : map->Groups())
        groups << g->Description();
    groups.sort();
    EXPECT_EQ(groups, (QStringList{"CSV Soil Test Data", "Mine"}));
}

} // namespace
