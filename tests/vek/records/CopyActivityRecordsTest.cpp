// Copies of activity records: new keys with their detail rows, scaled hours, the valve rule, vanished sources,
// cleared links, seed dressings; job rows copied once per job, each request's own destination, all or nothing on
// failure, no scratch table left behind.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Progress.h"
#include "vek/records/CopyActivityRecords.h"
#include "vek/records/PABR.h"
#include "vek/base/Registry.h"

using namespace PadGlobals;
namespace CF = CroppingFixture;

namespace {

// The number the copies are filed under. It must not occur in the fixture's own data, because the
// tests find a copy by JobNo = 9100 alone and would otherwise pick up source rows as well.
constexpr int NewJob = 9100;

// Each test starts from the cropping fixture plus one spray job with a full set of detail rows,
// builds its requests with Request(), runs them through Copy() and compares the stored rows as
// text. The source keys 12, 30, 40, 50 and 77 set up here come back in the tests as the values a
// copy must not carry.
class CopyRecords : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3});
        // The spray of the chemical row: its spray, weather, target, batch and year-allocation rows, and a map link.
        Exec(QStringLiteral("UPDATE ChemRecs SET SprayID = 12, ChemRecsKey = 30, BatchID = 40, YearPCID = 50, "
                            "MapId = 77 WHERE JobNo = %1")
                 .arg(CF::JobChemAndMach));
        // Each detail row is tied to the chemical row by one of the keys just set: SprayID 12 for
        // spray and weather, ChemRecsKey 30 for the target, BatchID 40 for the batch, YearPCID 50
        // for the allocation. Change a key in one place only and the copy has no detail row to
        // follow.
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, URI) VALUES (1, 12, 80, 'S1')"));
        Exec(QStringLiteral("INSERT INTO ChemRecsWeather (ClientID, SprayID, Temp, URI) VALUES (1, 12, 21, 'W1')"));
        Exec(QStringLiteral("INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID, URI) VALUES (1, 30, 5, 'T1')"));
        Exec(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, BatchNo, URI) VALUES (1, 1, 40, "
                            "'B-7', 'B1')"));
        // The year is one later than the job's own season, 2024, so a copy that overwrote it with
        // the destination season would show.
        Exec(QStringLiteral("INSERT INTO YearAlloc (ClientID, YearPCID, [Year], [Percent], TotCst, SrcTable, URI) "
                            "VALUES (1, 50, '2025', 40, 48, 'C', 'Y1')"));
        // An easy number to scale: with hours in proportion to area, 5 hours become 2 when the new
        // area is 4, which puts the source area at 10.
        Exec(QStringLiteral("UPDATE MachRecs SET Hours = 5 WHERE JobNo = %1").arg(CF::JobChemAndMach));
    }
    void TearDown() override
    {
        // The hook sits in the registry and not in this object, so one left behind by a test would
        // go on throwing in the tests that follow.
        Registry::Entry<PadGlobals::TCopyActivityRecordsHook>() = nullptr;
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }

    // A request for the fixture's row of the kind in job 1 (or another job), copied to crop code "@".
    TCopyActivityRecordsObj Request(int RecsID, const QString &Table, int JobNo = CF::JobChemAndMach)
    {
        // RecsID chooses the kind of record, while Table merely says where the date and AutoRecID
        // are looked up, so the two have to agree unless a test wants a mismatch. Source and
        // destination start out equal in client, season, paddock and PABRID; the crop code is what
        // differs, and a test changes just the field it is about.
        TCopyActivityRecordsObj r;
        r.Flags = 72;
        r.SourceRecsID = RecsID;
        r.SourceClientID = r.DestClientID = CF::ClientID;
        r.SourcePABRID = r.DestPABRID = 0;
        r.SourceYear = r.DestYear = CF::SeasonNew;
        r.SourcePdkID = r.DestPdkID = CF::PdkTop;
        r.SourceCropCode = QStringLiteral("A");
        r.DestCropCode = QStringLiteral("@");
        r.SourceJobNo = JobNo;
        r.SourceDate =
            dbUtil::GetSQLDateTime(QStringLiteral("SELECT TheDate FROM %1 WHERE JobNo = %2").arg(Table).arg(JobNo),
                                   dbUtil::CurrentDataAlias, 0);
        // Read from the stored row because the request must name an existing record: the
        // vanished-record case below puts a wrong number here and nothing is copied.
        r.SourceAutoRecID =
            Scalar(QStringLiteral("SELECT AutoRecID FROM %1 WHERE JobNo = %2").arg(Table).arg(JobNo)).toInt();
        r.NewJobNo = NewJob;
        // The copy takes area and cost straight from the request, and the hours are scaled to this
        // area.
        r.NewArea = 4;
        r.NewTotCst = 48;
        return r;
    }
    int Copy(std::vector<TCopyActivityRecordsObj> Requests, TCopyActivityRecordsObj *Head = nullptr)
    {
        // The list holds plain pointers into Requests, which is a by-value copy living until the
        // call returns. Anything the copy writes into a request therefore stays in here and does
        // not reach the caller's object.
        TCopyActivityRecordsObjList list;
        for (TCopyActivityRecordsObj &r : Requests)
            list.push_back(&r);
        // Without a Head the first request serves as one, so Requests must not be empty: front()
        // of an empty vector is undefined.
        return CopyActivityRecords(Head ? Head : &Requests.front(), &list);
    }
    QStringList Rows(const QString &SQL) { return QueryRows(SQL); }
    QStringList ScratchTables()
    {
        return QueryRows(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE 'ZTempCA%'"), true);
    }
    QString Snapshot()
    {
        // All rows of the tables are joined into one text, so two equal snapshots mean the same
        // rows with the same values in the same order. CropStats is not in the list, which is why
        // the failure test compares it separately.
        QStringList all;
        for (const char *t : {"ChemRecs", "MachRecs", "IrriRecs", "LabrRecs", "JobNotes", "ChemRecsSpray",
                              "ChemRecsWeather", "ChemRecsTgt", "ChemRecsBatch", "YearAlloc"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)));
        return all.join(QLatin1Char('\n'));
    }
};

TEST_F(CopyRecords, MachineryCopyScalesHoursAndTakesItsLabourLinesUnderANewKey)
{
    // At this point every labour row has WorkRecsKey 77. That lets the whole table be compared at
    // the end with the rows of key 77 alone, when the copy has added a line of its own.
    const QString before = Rows(QStringLiteral("SELECT * FROM MachRecs WHERE JobNo = 1")).join('\n') +
                           Rows(QStringLiteral("SELECT * FROM LabrRecs")).join('\n');
    TProgress progress;
    // The bar and its text are reset when the copy ends, so the final state cannot show that they
    // ever ran. The signals are collected for that reason.
    QList<int> positions;
    QStringList texts;
    QObject::connect(&progress, &TProgress::progressChanged, [&](int v, int) { positions << v; });
    QObject::connect(&progress, &TProgress::textChanged, [&](const QString &t) { texts << t; });
    TCopyActivityRecordsObj r = Request(10, QStringLiteral("MachRecs"));
    r.Progress = &progress;
    // The source row, its labour line and the job's notes row.
    EXPECT_EQ(Copy({r}), 3);

    EXPECT_EQ(Rows(QStringLiteral("SELECT CropCode, Area, Hours, TotCst, PABRID, PdkID, [Year] FROM MachRecs WHERE "
                                  "JobNo = %1")
                       .arg(NewJob)),
              QStringList(QStringLiteral("@|4|2|48|0|%1|2024").arg(CF::PdkTop)));
    // The new key is not known in advance, so it is read back from the copy and then used to find
    // the labour line. A line copied under the old key 77 would not be found.
    const int key = Scalar(QStringLiteral("SELECT WorkRecsKey FROM MachRecs WHERE JobNo = %1").arg(NewJob)).toInt();
    EXPECT_NE(key, 77);
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT LabrID, HoursWorked, TotalCost FROM LabrRecs WHERE WorkRecsKey = %1").arg(key)),
        QStringList(QStringLiteral("3|3|30")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(NewJob)),
              QStringList(QStringLiteral("Sprayed before rain")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM MachRecs WHERE JobNo = 1")).join('\n') +
                  Rows(QStringLiteral("SELECT * FROM LabrRecs WHERE WorkRecsKey = 77")).join('\n'),
              before);
    // Fresh URIs on the copies.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MachRecs WHERE URI IN (SELECT URI FROM MachRecs WHERE "
                                    "JobNo = 1)")),
              QStringLiteral("1"));
    // The bar reached 100 on the way and stands at 0 with an empty text afterwards, ready for the
    // next user of the same object.
    EXPECT_TRUE(positions.contains(100));
    EXPECT_EQ(progress.progress(), 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Progress : Copying Records ... Please wait")));
    EXPECT_TRUE(progress.text().isEmpty());
    EXPECT_TRUE(ScratchTables().isEmpty());
}

TEST_F(CopyRecords, SprayCopyRenumbersEveryKeyWithItsDetailRowsAndClearsLinks)
{
    EXPECT_GT(Copy({Request(3, QStringLiteral("ChemRecs"))}), 0);
    const QStringList copy = Rows(QStringLiteral("SELECT SprayID, ChemRecsKey, BatchID, YearPCID, MapId, CropCode, "
                                                 "Area, TotCst FROM ChemRecs WHERE JobNo = %1")
                                      .arg(NewJob));
    // Stops here when there is no copy, since copy[0] below would be out of range.
    ASSERT_EQ(copy.size(), 1);
    // The columns come joined by '|' in SELECT order: keys[0] to keys[3] are the four new keys,
    // and from index 4 on follow MapId, crop code, area and cost. The cleared map link reads as
    // "-".
    const QStringList keys = copy[0].split('|');
    EXPECT_EQ(keys.mid(4), QStringList({"-", "@", "4", "48"}));
    // Every new key is held against all four old ones, so a key that landed in the wrong column is
    // caught too.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(QStringList({"12", "30", "40", "50"}).contains(keys[i])) << i;
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.begin() + 4).size(), 4); // one new key each
    // The detail rows are looked up through the new keys. Finding them shows that the row was
    // copied and that both sides got the same new number.
    EXPECT_EQ(Rows(QStringLiteral("SELECT WaterRate FROM ChemRecsSpray WHERE SprayID = %1").arg(keys[0])),
              QStringList("80"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Temp FROM ChemRecsWeather WHERE SprayID = %1").arg(keys[0])),
              QStringList("21"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT TargetID FROM ChemRecsTgt WHERE ChemRecsKey = %1").arg(keys[1])),
              QStringList("5"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT BatchNo FROM ChemRecsBatch WHERE BatchID = %1").arg(keys[2])),
              QStringList("B-7"));
    // The allocation row keeps the later season it books to.
    EXPECT_EQ(Rows(QStringLiteral("SELECT [Year], TotCst FROM YearAlloc WHERE YearPCID = %1").arg(keys[3])),
              QStringList("2025|48"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(NewJob)).size(), 1);
    // The source keeps its own rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecsSpray WHERE SprayID = 12")), QStringLiteral("1"));
}

TEST_F(CopyRecords, SeedDressingRowGetsANewKeyAndNoSpray)
{
    Exec(QStringLiteral("UPDATE ChemRecs SET SeedDressingsKey = 60 WHERE JobNo = 1"));
    EXPECT_GT(Copy({Request(3, QStringLiteral("ChemRecs"))}), 0);
    const QStringList row =
        Rows(QStringLiteral("SELECT SprayID, SeedDressingsKey FROM ChemRecs WHERE JobNo = %1").arg(NewJob))
            .value(0)
            .split('|');
    // With no copy, value(0) is an empty string, which splits into a single field; the check ends
    // the test before row[1] is read.
    ASSERT_EQ(row.size(), 2);
    // The source row still has SprayID 12 from SetUp, so the missing spray comes from the seed
    // dressing key alone.
    EXPECT_EQ(row[0], QStringLiteral("-"));
    EXPECT_NE(row[1], QStringLiteral("60"));
    // Being different from 60 is not enough: a cleared key would pass that check, but "-" converts
    // to 0.
    EXPECT_GT(row[1].toInt(), 0);
}

TEST_F(CopyRecords, RequestsThatSelectNothingChangeNothing)
{
    const QString before = Snapshot();
    // A case can spoil the request through change, or the stored data through setup; the
    // irrigation case needs the second because the valve is a column of the source row.
    struct {
        const char *name;
        std::function<void(TCopyActivityRecordsObj &)> change;
        const char *setup;
    } cases[] = {
        {"vanished record", [](TCopyActivityRecordsObj &r) { r.SourceAutoRecID = 999999; }, nullptr},
        // A quote in a value is data, not statement text.
        {"quoted season", [](TCopyActivityRecordsObj &r) { r.SourceYear = QStringLiteral("20'4"); }, nullptr},
        {"row of another kind's table", [](TCopyActivityRecordsObj &r) { r.SourceRecsID = 5; }, nullptr},
        {"valve irrigation to another crop", [](TCopyActivityRecordsObj &) {}, "UPDATE IrriRecs SET ValveID = 3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setup)
            Exec(QLatin1String(c.setup));
        // Having a setup statement is what selects the irrigation request, so a new case with
        // setup for another kind of record needs a different test here.
        const bool irrigation = c.setup != nullptr;
        TCopyActivityRecordsObj r =
            irrigation ? Request(4, QStringLiteral("IrriRecs"), CF::JobIrri) : Request(3, QStringLiteral("ChemRecs"));
        c.change(r);
        // -1 stands for a request that selected nothing and reports no trap. A failed copy and a
        // missing list both give 0 with a trap, as the checks further down show.
        EXPECT_EQ(Copy({r}), -1);
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
        EXPECT_TRUE(ScratchTables().isEmpty());
    }
    // The valve set by the last case has to go before the comparison, or the snapshot would differ
    // by the test's own change.
    Exec(QStringLiteral("UPDATE IrriRecs SET ValveID = NULL"));
    EXPECT_EQ(Snapshot(), before);
    // Without a valve the irrigation row is copied; with one it is copied when it stays on its crop code.
    EXPECT_GT(Copy({Request(4, QStringLiteral("IrriRecs"), CF::JobIrri)}), 0);
    Exec(QStringLiteral("UPDATE IrriRecs SET ValveID = 3"));
    TCopyActivityRecordsObj same = Request(4, QStringLiteral("IrriRecs"), CF::JobIrri);
    same.DestCropCode = QStringLiteral("A");
    // A second job number keeps this copy apart from the one just made without a valve.
    same.NewJobNo = NewJob + 1;
    EXPECT_GT(Copy({same}), 0);
    // One source row and the two copies.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM IrriRecs")), QStringLiteral("3"));
    // The trap check after this call expects exactly one text, so it also shows that none of the
    // copies above reported anything.
    EXPECT_EQ(CopyActivityRecords(&same, nullptr), 0);
    EXPECT_EQ(Shell.TrapTexts(),
              QStringList("PadGlobals.CopyActivityRecords(): CopyActivityRecords.PopulateCAROList() - "
                          "ACustomCAROList not assigned?"));
}

TEST_F(CopyRecords, JobRowsOnceAndEachRequestsOwnDestination)
{
    // Two kinds of one job in one call: one notes row for the new job. The two copies go to different seasons
    // and clients.
    TCopyActivityRecordsObj chem = Request(3, QStringLiteral("ChemRecs"));
    TCopyActivityRecordsObj mach = Request(10, QStringLiteral("MachRecs"));
    chem.DestYear = QStringLiteral("2025");
    mach.DestYear = QStringLiteral("2026");
    mach.DestClientID = 2;
    EXPECT_GT(Copy({chem, mach}), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID, [Year] FROM ChemRecs WHERE JobNo = %1").arg(NewJob)),
              QStringList("1|2025"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID, [Year] FROM MachRecs WHERE JobNo = %1").arg(NewJob)),
              QStringList("2|2026"));
    // The labour lines follow the machinery request to client 2 although the chemical request,
    // which is first in the list, stays with client 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID FROM LabrRecs WHERE WorkRecsKey <> 77")), QStringList("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM JobNotes WHERE JobNo = %1").arg(NewJob)),
              QStringLiteral("1"));
}

TEST_F(CopyRecords, AFailureWhileAppendingLeavesNoPartOfTheCopy)
{
    const QString before = Snapshot();
    const QString costs = Rows(QStringLiteral("SELECT * FROM CropStats")).join('\n');
    // One table holds detail rows and the other the notes of the job, so the copy is broken off at
    // two different places.
    for (const char *failing : {"ChemRecsSpray", "JobNotes"}) {
        SCOPED_TRACE(failing);
        // Each round expects exactly one trap, so the one from the round before must go.
        Shell.Traps.clear();
        // The hook is handed a table name and throws when it is the chosen one. It captures a
        // pointer to a string literal, which stays valid for as long as the hook is stored.
        Registry::Entry<PadGlobals::TCopyActivityRecordsHook>() = [failing](const QString &Table) {
            if (Table == QLatin1String(failing))
                throw Exception(QStringLiteral("Disk full"));
        };
        EXPECT_EQ(Copy({Request(3, QStringLiteral("ChemRecs")), Request(10, QStringLiteral("MachRecs"))}), 0);
        EXPECT_EQ(Shell.TrapTexts(), QStringList("PadGlobals.CopyActivityRecords(): Disk full"));
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM CropStats")).join('\n'), costs);
        EXPECT_TRUE(ScratchTables().isEmpty());
    }
    // The next copy works as usual.
    Registry::Entry<PadGlobals::TCopyActivityRecordsHook>() = nullptr;
    EXPECT_GT(Copy({Request(3, QStringLiteral("ChemRecs"))}), 0);
    EXPECT_TRUE(ScratchTables().isEmpty());
}

} // namespace
