// Moving "#" and "@" records to a newly sown crop: the reassignment list (splits through the copy, one new job per
// old job, crop and variety kept with -999, bands, one transaction per entry) and the associate-costs dialog
// (which records are listed, their shares, allocation of the remainder, OK end to end).
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/CopyActivityRecords.h"
#include "vek/records/CropCodeReAssignment.h"
#include "vek/records/forms/CropFixRecs.h"
#include "vek/base/Progress.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace CF = CroppingFixture;

namespace {

const QString Season = CF::SeasonNew;
// The last day that counts as before the sowing: a record dated 1 June is still listed, one dated
// 2 June is not.
const TDateTime SowingDate = SysUtils::EncodeDate(2024, 6, 1);

// Sets up a paddock of 90 on which crop C has been sown on 60. Rec() writes an earlier record,
// Areas() describes the sowing as the dialog receives it, and Entry() reads a record back and
// works out its shares for tests that run the list without the dialog.
class CropFix : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3});
        // Paddock costs not shared out over the crops: remainders go to "@".
        m_mode = Version::PaddockCostsAllocationMode;
        Version::PaddockCostsAllocationMode = 0;
        // The sowing made crop C of 60 on Top (arable 90).
        Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, MapID, "
                            "PABRID) VALUES (1, %1, '%2', 'C', %3, %4, 60, 8100, 0)")
                 .arg(CF::PdkTop)
                 .arg(Season)
                 .arg(CF::CropBarley)
                 .arg(CF::VarietyMace));
    }
    void TearDown() override
    {
        // The hooks are program-wide and the ones set here refer to local variables of a test.
        // Clearing them here too covers a test that ends before its own reset.
        Registry::Entry<CropCodeReAssignment::TProcessStageHook>() = nullptr;
        Registry::Entry<PadGlobals::TCopyActivityRecordsHook>() = nullptr;
        // Drops the object that holds the edit log switch, so a test that turns logging on does
        // not leave it on for the next.
        EditOrDelete::FreeEditOrDelete();
        Version::PaddockCostsAllocationMode = m_mode;
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }

    // A record of the table on Top before the sowing; returns its AutoRecID.
    int Rec(const QString &Table, int JobNo, const QString &CropCode, double Area, double TotCst,
            const QString &Extra = QString(), const QString &ExtraValues = QString(),
            const QString &Date = "#5/1/2024#", const QString &Year = Season, int ClientID = 1)
    {
        // Extra and ExtraValues must name the same number of columns and values. The first arg()
        // call fills %1 to %9 and the second %10 and %11. %4 is used twice, so the URI follows the
        // job number and records of one job share it. PABRID is 0, which makes each record an
        // actual until a test changes it.
        Exec(QStringLiteral("INSERT INTO %1 (ClientID, JobNo, PdkID, [Year], CropCode, Area, TotCst, TheDate, PABRID, "
                            "URI%2) VALUES (%3, %4, %5, '%6', '%7', %8, %9, %10, 0, 'U%4'%11)")
                 .arg(Table, Extra.isEmpty() ? QString() : ", " + Extra, QString::number(ClientID),
                      QString::number(JobNo), QString::number(CF::PdkTop), Year, CropCode, dbUtil::FloatToSQL(Area),
                      dbUtil::FloatToSQL(TotCst))
                 .arg(Date, ExtraValues.isEmpty() ? QString() : ", " + ExtraValues));
        // Relies on the row just inserted having the highest AutoRecID in the table.
        return Scalar(QStringLiteral("SELECT Max(AutoRecID) FROM %1").arg(Table)).toInt();
    }
    // The sowing's area list: Top sown with C on WorkedArea.
    void Areas(TAreaList &List, double WorkedArea, const QString &Code = QStringLiteral("C"), int PdkID = CF::PdkTop)
    {
        // The paddock's full area stays 90 whatever was sown. Only WorkedArea and the crop code
        // differ between the tests.
        auto a = std::make_unique<TAreaInfo>();
        a->PdkID = PdkID;
        a->CropCode = Code;
        a->CropID = CF::CropBarley;
        a->VarietyID = CF::VarietyMace;
        a->AArea = 90;
        a->WorkedArea = WorkedArea;
        List.Add(std::move(a));
    }
    // An entry for a record, as a screen builds it.
    std::unique_ptr<TCropCodeReAssignmentObj> Entry(int RecsID, const QString &Table, int AutoRecID, bool Split,
                                                    double NewArea = 60)
    {
        auto e = std::make_unique<TCropCodeReAssignmentObj>();
        // The record must exist: for an unknown AutoRecID the split gives a single empty part, and
        // reading row[2] would run past its end.
        const QStringList row =
            QueryRows(QStringLiteral("SELECT JobNo, TheDate, CropCode, Area, TotCst FROM %1 WHERE AutoRecID = %2")
                          .arg(Table)
                          .arg(AutoRecID))
                .value(0)
                .split('|');
        e->Selected = true;
        e->TableName = Table;
        e->RecsID = RecsID;
        e->ClientID = 1;
        e->Year = Season;
        e->PdkID = CF::PdkTop;
        e->JobNo = row[0].toInt();
        // The date is fetched by a query of its own, as a date value, and the text in row[1] is
        // not used.
        e->TheDate = dbUtil::GetSQLDateTime(
            QStringLiteral("SELECT TheDate FROM %1 WHERE AutoRecID = %2").arg(Table).arg(AutoRecID),
            dbUtil::CurrentDataAlias, 0);
        e->OldCropCode = row[2];
        e->NewCropCode = QStringLiteral("C");
        e->AutoRecID = AutoRecID;
        e->OriginalArea = row[3].toDouble();
        e->OriginalTotCst = row[4].toDouble();
        e->Split = Split;
        // A split of 90 with the default NewArea gives 60 to the crop and leaves 30. Without a
        // split the whole area goes to the crop and the remainder is 0.
        e->NewArea = Split ? NewArea : e->OriginalArea;
        e->RemainderArea = Split ? e->OriginalArea - NewArea : 0;
        // The cost follows the area: 90 on 90 becomes 90 * 60 / 90 = 60. The record therefore
        // needs an area other than zero.
        e->NewTotCst = e->OriginalTotCst * e->NewArea / e->OriginalArea;
        // Taken by subtraction rather than from the area, so that the two shares add up to the
        // original cost.
        e->RemainderTotCst = e->OriginalTotCst - e->NewTotCst;
        return e;
    }
    QStringList Rows(const QString &SQL) { return QueryRows(SQL); }
    // Reads one cost column from the crop's summary row for Top in the season, to check that
    // moving records also updates CropStats.
    double CropCost(const QString &Column, const QString &Code = QStringLiteral("C"))
    {
        return Scalar(QStringLiteral("SELECT %1 FROM CropStats WHERE PdkID = %2 AND [Year] = '%3' AND CropCode = '%4'")
                          .arg(Column)
                          .arg(CF::PdkTop)
                          .arg(Season, Code))
            .toDouble();
    }
    int m_mode = 1;
};

TEST_F(CropFix, SplitEntriesOfOneJobShareOneNewJobAndOneCopyOfTheJobsRows)
{
    // Job 901: three chemicals of one spray with notes; job 902 another spray. A non-split fertiliser record.
    Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, URI) VALUES (1, 12, 80, 'S1')"));
    Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes, URI) VALUES (1, 901, 'Knockdown', 'N1')"));
    std::vector<int> ids;
    // Costs of 90, 91 and 92 make the three records distinguishable. Two thirds of each gives the
    // 60, 60.67 and 61.33 expected on the crop.
    for (int i = 0; i < 3; ++i)
        ids.push_back(Rec(QStringLiteral("ChemRecs"), 901, QStringLiteral("#"), 90, 90 + i, "SprayID", "12"));
    // A second job in the same list: its remainder must not fall under the new job number made for
    // 901.
    ids.push_back(Rec(QStringLiteral("ChemRecs"), 902, QStringLiteral("#"), 90, 30));
    const int fert = Rec(QStringLiteral("FertRecs"), 903, QStringLiteral("#"), 90, 45);
    const int skipped = Rec(QStringLiteral("ChemRecs"), 904, QStringLiteral("#"), 90, 10);

    TCropCodeReAssignmentObjList list;
    TProgress progress;
    QList<int> positions;
    // Keeps each value reported, so that the end of the sequence can be checked after the run.
    QObject::connect(&progress, &TProgress::progressChanged, [&](int v, int) { positions << v; });
    list.Progress = &progress;
    for (int id : ids)
        list.Add(Entry(3, QStringLiteral("ChemRecs"), id, true));
    list.Add(Entry(5, QStringLiteral("FertRecs"), fert, false));
    list.Add(Entry(3, QStringLiteral("ChemRecs"), skipped, true));
    // Index 5 is the last entry, job 904, which leaves four chemicals and the fertiliser selected.
    list.Items(5)->Selected = false;
    EXPECT_EQ(list.SelectedCount(), 5);
    ASSERT_TRUE(list.ProcessList());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    // Records keep the crop's share; the remainders went to "@" (paddock costs not shared out).
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, CropCode, Area, TotCst FROM ChemRecs WHERE JobNo IN (901, 902) ORDER "
                                  "BY AutoRecID")),
              QStringList({"901|C|60|60", "901|C|60|60.6666666666667", "901|C|60|61.3333333333333", "902|C|60|20"}));
    // The new job numbers are not known beforehand, so the copies are found by their crop code. In
    // AutoRecID order the first three belong to job 901 and the fourth to 902.
    const QStringList remainders = Rows(QStringLiteral("SELECT JobNo, CropCode, Area, TotCst, SprayID FROM ChemRecs "
                                                       "WHERE CropCode = '@' ORDER BY AutoRecID"));
    ASSERT_EQ(remainders.size(), 4);
    const QString job1 = remainders[0].section('|', 0, 0), job2 = remainders[3].section('|', 0, 0);
    // The new SprayID is taken from the first copy. The loop then checks that the other two
    // chemicals of the spray point to the same one.
    const QString spray = remainders[0].section('|', 4, 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(remainders[i].section('|', 0, 0), job1);
        EXPECT_EQ(remainders[i].section('|', 4, 4), spray);
        EXPECT_EQ(remainders[i].section('|', 1, 2), QStringLiteral("@|30"));
    }
    EXPECT_NE(job1, job2);
    // Three records were copied but their spray row only once. A copy per record would give a
    // count of three.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecsSpray WHERE SprayID = %1").arg(spray)), "1");
    // The job's note is found under the new job number as well, so the remainder keeps it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(job1)), QStringList("Knockdown"));
    // Not split: only the crop code changes; not selected: untouched.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CropCode, Area, TotCst FROM FertRecs WHERE JobNo = 903")),
              QStringList("C|90|45"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT CropCode, Area FROM ChemRecs WHERE JobNo = 904")), QStringList("#|90"));
    // The progress runs up to 100 and is then set back to 0.
    EXPECT_EQ(positions.mid(positions.size() - 2), QList<int>({100, 0}));
    // The crop's summary carries the moved costs.
    EXPECT_DOUBLE_EQ(CropCost(QStringLiteral("ChemCost")), 60 + 60.6666666666667 + 61.3333333333333 + 20);
}

TEST_F(CropFix, CropAndVarietyAndTheRemainderCode)
{
    // Weed counts have a crop and variety: -999 keeps them; the kind is not copied, so a split moves it whole.
    Exec(QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, CmonType, "
                        "CropId, VarietyId, URI) VALUES (1, 905, %1, '%2', '#', #5/1/2024#, 0, 2, 7, 8, 'M1')")
             .arg(CF::PdkTop)
             .arg(Season));
    const int weeds = Scalar(QStringLiteral("SELECT Max(AutoRecID) FROM CMonRecs")).toInt();
    // Crop and variety are kept or replaced separately. In the second case crop 5 is written while
    // the variety stays at 8.
    for (const auto &[cropID, varietyID, expected] :
         {std::tuple{-999, -999, "C|7|8"}, std::tuple{5, -999, "C|5|8"}, std::tuple{5, 51, "C|5|51"}}) {
        // Puts the one record back to its starting state, so each case starts from "#" with crop 7
        // and variety 8 and not from the result of the case before.
        Exec(QStringLiteral("UPDATE CMonRecs SET CropCode = '#', CropId = 7, VarietyId = 8 WHERE JobNo = 905"));
        TCropCodeReAssignmentObjList list;
        auto e = std::make_unique<TCropCodeReAssignmentObj>();
        e->Selected = true;
        e->TableName = QStringLiteral("CMonRecs");
        e->RecsID = 16;
        e->ClientID = 1;
        e->Year = Season;
        e->PdkID = CF::PdkTop;
        e->JobNo = 905;
        e->AutoRecID = weeds;
        e->OldCropCode = QStringLiteral("#");
        e->NewCropCode = QStringLiteral("C");
        e->NewCropID = cropID;
        e->NewVarietyID = varietyID;
        e->Split = true;
        list.Add(std::move(e));
        EXPECT_TRUE(list.ProcessList());
        EXPECT_EQ(Rows(QStringLiteral("SELECT CropCode, CropId, VarietyId FROM CMonRecs WHERE JobNo = 905")),
                  QStringList(expected));
    }
    // With paddock costs shared out over the crops the remainder stays on "#".
    Version::PaddockCostsAllocationMode = 1;
    // Quantity 6 on an area of 90 lets the test see that a quantity is divided between the record
    // and its remainder as well as area and cost.
    const int id = Rec(QStringLiteral("SundRecs"), 906, QStringLiteral("#"), 90, 9, "Quantity", "6");
    TCropCodeReAssignmentObjList list;
    auto e = Entry(14, QStringLiteral("SundRecs"), id, true);
    // Entry() fills in no quantities, so the shares are given here: 6 * 60 / 90 = 4 for the crop
    // and 2 left over.
    e->NewQuantity = 4;
    e->RemainderQuantity = 2;
    list.Add(std::move(e));
    EXPECT_TRUE(list.ProcessList());
    // The copy has a job number not known here, so it is found by its "#". The record itself is
    // found by job 906, and its lower AutoRecID puts it first.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CropCode, Area, TotCst, Quantity FROM SundRecs WHERE (JobNo = 906) OR "
                                  "(CropCode = '#') ORDER BY AutoRecID")),
              QStringList({"C|60|6|4", "#|30|3|2"}));
}

TEST_F(CropFix, BandsAlternatePerJob)
{
    TCropCodeReAssignmentObjList list;
    // Entries of one job in a row share a band and the next run takes the other: 5 and 5 are true,
    // 7 is false, and the last 5 is true again.
    for (int job : {5, 5, 7, 5}) {
        auto e = std::make_unique<TCropCodeReAssignmentObj>();
        e->JobNo = job;
        list.Add(std::move(e));
    }
    // Called once the list is complete, since a band depends on the entries that come before it.
    list.SetBands();
    QList<bool> bands;
    for (int i = 0; i < list.Count(); ++i)
        bands << list.Items(i)->Band;
    EXPECT_EQ(bands, QList<bool>({true, true, false, true}));
}

TEST_F(CropFix, AFailedEntryLeavesItsRecordsAsTheyWere)
{
    // Stage 1 after the remainder copy, stage 2 after the re-code, and a failure inside the copy itself: the
    // failed entry keeps its record whole, with no remainder; the entry before it is done.
    Exec(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, CropCode, ObjectID, [Year]) VALUES "
                        "(1, 4242, %1, '#', 1, '%2')")
             .arg(CF::PdkTop)
             .arg(Season));
    // Each pass moves two machinery records and makes the second one fail at a different point, so
    // the first shows that finished work is kept and the second that unfinished work is undone.
    for (int stage : {1, 2, 3}) {
        SCOPED_TRACE(stage);
        // Removes what the pass before left behind. The labour row under key 77 is spared, and the
        // new labour line is the only one with a cost of 90.
        Exec(QStringLiteral("DELETE FROM MachRecs WHERE JobNo > 900"));
        Exec(QStringLiteral("DELETE FROM LabrRecs WHERE WorkRecsKey <> 77"));
        const int done =
            Rec(QStringLiteral("MachRecs"), 907, QStringLiteral("#"), 90, 18, "WorkRecsKey, Hours", "88, 9");
        // This record has a labour line under key 89 and a map link, so a failure could leave
        // traces in three tables and not only in MachRecs.
        const int failing = Rec(QStringLiteral("MachRecs"), 908, QStringLiteral("#"), 90, 27,
                                "WorkRecsKey, Hours, MapId", "89, 9, 4242");
        Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost) VALUES "
                            "(1, 89, 3, 9, 90)"));
        // All the columns are kept as text, so a change to any of them shows in the comparison
        // after the failure.
        const QString before = Rows(QStringLiteral("SELECT * FROM MachRecs WHERE JobNo = 908")).join('\n');
        int calls = 0;
        if (stage < 3)
            Registry::Entry<CropCodeReAssignment::TProcessStageHook>() = [stage, &calls](int Stage) {
                // The count goes up only at the stage under test, because the first half of the
                // condition is checked first. Call one belongs to the entry that succeeds, and
                // call two throws for the second entry.
                if (Stage == stage && ++calls == 2)
                    throw Exception(QStringLiteral("Disk full"));
            };
        else
            Registry::Entry<PadGlobals::TCopyActivityRecordsHook>() = [&calls](const QString &Table) {
                // Breaks off inside the copy, when it comes to the labour lines for the second
                // time. The first entry gets past this point although no labour line was added for
                // it.
                if (Table == QLatin1String("LabrRecs") && ++calls == 2)
                    throw Exception(QStringLiteral("Disk full"));
            };
        // Cleared on each pass, since the check below expects exactly one message.
        Shell.Traps.clear();
        TCropCodeReAssignmentObjList list;
        list.Add(Entry(10, QStringLiteral("MachRecs"), done, true));
        auto e = Entry(10, QStringLiteral("MachRecs"), failing, true);
        // Ties the entry to its row in MapLinks, which is re-coded along with the record and must
        // return to "#" when the entry fails.
        e->DataLinkID = 4242;
        list.Add(std::move(e));
        // The exception does not reach the caller: ProcessList() reports the failure through its
        // result and the text goes to the shell.
        EXPECT_FALSE(list.ProcessList());
        // The prefix shows where the error was caught. A failure within the copy is reported by
        // the copy itself, and the entry must still be undone as a whole.
        EXPECT_EQ(Shell.TrapTexts(), QStringList(stage < 3 ? "TCropCodeReAssignmentObjList.ProcessList: Disk full"
                                                           : "PadGlobals.CopyActivityRecords(): Disk full"));
        // In descending order "C" comes before "@". The first entry keeps both its halves of 60
        // and 30, so it was not rolled back together with the second.
        EXPECT_EQ(Rows(QStringLiteral("SELECT CropCode, Area FROM MachRecs WHERE JobNo > 900 AND JobNo <> 908 ORDER "
                                      "BY CropCode DESC")),
                  QStringList({"C|60", "@|30"}));
        EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM MachRecs WHERE JobNo = 908")).join('\n'), before);
        // A second line with this cost would be a labour copy left over from the undone remainder.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LabrRecs WHERE TotalCost = 90")), "1");
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CropCode FROM MapLinks WHERE DataLinkID = 4242")), "#");
        // The hook refers to the variable calls, which ends with this pass, so it must be gone
        // before then.
        Registry::Entry<CropCodeReAssignment::TProcessStageHook>() = nullptr;
        Registry::Entry<PadGlobals::TCopyActivityRecordsHook>() = nullptr;
    }
}

TEST_F(CropFix, ValveIrrigationThatCannotLeaveARemainderIsNotSplit)
{
    // The entry asks for a split, as for any other kind. Only the valve sets this record apart.
    const int id = Rec(QStringLiteral("IrriRecs"), 909, QStringLiteral("#"), 90, 40, "ValveID", "3");
    const QString before = Rows(QStringLiteral("SELECT * FROM IrriRecs WHERE JobNo = 909")).join('\n');
    TCropCodeReAssignmentObjList list;
    list.Add(Entry(4, QStringLiteral("IrriRecs"), id, true));
    // Leaving the record alone is not a failure, so the result is still true.
    EXPECT_TRUE(list.ProcessList());
    // The record is not moved whole in place of the split: it stays on "#" with its full area and
    // cost.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM IrriRecs WHERE JobNo = 909")).join('\n'), before);
    // The row from the common data and the one added here. A third would be a remainder.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM IrriRecs")), "2");
}

// ---- The dialog

TEST_F(CropFix, ListedRecordsAndTheirShares)
{
    // Listed: "#" and "@" records of the season up to the sowing date. Not listed: later, other season, other
    // client, already on a crop, a plan.
    Rec(QStringLiteral("ChemRecs"), 910, QStringLiteral("#"), 100, 50, "ConID", QString::number(CF::ConChem));
    Rec(QStringLiteral("FertRecs"), 911, QStringLiteral("@"), 60, 30, "ConID", "999", "#6/1/2024#");
    // One day after the sowing. Season, client and crop code would all let it in, so the date
    // alone keeps it out.
    Rec(QStringLiteral("ChemRecs"), 912, QStringLiteral("#"), 100, 50, QString(), QString(), "#6/2/2024#");
    Rec(QStringLiteral("ChemRecs"), 913, QStringLiteral("#"), 100, 50, QString(), QString(), "#5/1/2023#", "2023");
    Rec(QStringLiteral("ChemRecs"), 914, QStringLiteral("#"), 100, 50, QString(), QString(), "#5/1/2024#", Season, 2);
    Rec(QStringLiteral("ChemRecs"), 915, QStringLiteral("B"), 100, 50);
    Exec(QStringLiteral("UPDATE ChemRecs SET PABRID = -1 WHERE JobNo = 915"));
    Rec(QStringLiteral("ChemRecs"), 916, QStringLiteral("#"), 100, 50);
    // Rec() writes an actual, and -1 turns it into a plan. Nothing else keeps job 916 off the
    // list.
    Exec(QStringLiteral("UPDATE ChemRecs SET PABRID = -1 WHERE JobNo = 916"));
    // A second crop of the same paddock sown in the job: records go to the first area.
    TAreaList areas;
    Areas(areas, 60);
    // The same paddock again with crop D. The records are offered to C, the first area, and are
    // not divided between the two crops.
    Areas(areas, 20, QStringLiteral("D"));
    TCropFixRecsForm form;
    // The steps are called directly, without showing the dialog. The list has to be filled first,
    // because the grid, the caption and the note are made from it.
    ASSERT_TRUE(form.FillObjectsList(areas, Season, SowingDate));
    form.FillGrid();
    form.UpdateSelectAllCaption();
    form.UpdateNote();
    ASSERT_EQ(form.List.Count(), 2);
    // The form keeps these objects. AllocateRemaining() and the clicks change them in place, so
    // the pointers serve for the whole test.
    const TCropCodeReAssignmentObj *chem = form.List.Items(0), *fert = form.List.Items(1);
    EXPECT_EQ(chem->JobNo, 910);
    EXPECT_EQ(chem->NewCropCode, QStringLiteral("C"));
    EXPECT_EQ(chem->NewCropID, -999); // the chemical table has no crop column
    EXPECT_TRUE(chem->Split);
    // 60 of the 100 were sown, so the cost of 50 is shared as 30 and 20.
    EXPECT_EQ(std::tuple(chem->NewArea, chem->RemainderArea, chem->NewTotCst, chem->RemainderTotCst),
              std::tuple(60.0, 40.0, 30.0, 20.0));
    EXPECT_EQ(chem->Description, QStringLiteral("Glyphosate"));
    // The record covers 60 and 60 were sown, so nothing is left to split off.
    EXPECT_FALSE(fert->Split);
    EXPECT_EQ(fert->Description, QStringLiteral("FertRecs???"));
    // Leaves out column 0. The list starts at grid column 1, so mid(3) begins at the record's area
    // in column 4.
    auto cells = [&](int Row) {
        QStringList c;
        for (int col = 1; col < form.grdRecordList->columnCount(); ++col)
            c << form.grdRecordList->item(Row, col)->text();
        return c;
    };
    EXPECT_EQ(cells(0), QStringList({"Top", chem->TableCaption, "Glyphosate", "100", "60", "40"}));
    // "n/a" stands for a record that had no remainder to begin with. A record whose remainder has
    // been given to the crop shows "0" instead, as seen further down.
    EXPECT_EQ(cells(1).mid(3), QStringList({"60", "60", "n/a"}));
    // isHidden() is used because the form is never shown: isVisible() would be false whatever the
    // note's own state.
    EXPECT_FALSE(form.lblNote->isHidden());

    // The whole record to the crop and back.
    form.AllocateRemaining(true);
    EXPECT_FALSE(chem->Split);
    EXPECT_EQ(cells(0).mid(3), QStringList({"100", "100", "0"}));
    // No entry is split any more, so the note about remainders goes. It returns with the split.
    EXPECT_TRUE(form.lblNote->isHidden());
    form.AllocateRemaining(false);
    EXPECT_EQ(cells(0).mid(3), QStringList({"100", "60", "40"}));
    EXPECT_FALSE(form.lblNote->isHidden());
    // Clicking a row unticks it; select all ticks and unticks everything.
    form.grdRecordList->cellClicked(0, 2);
    EXPECT_FALSE(chem->Selected);
    // One record is still ticked, and that is enough for the button to offer clearing the
    // selection.
    EXPECT_EQ(form.btSelectAll->text(), QStringLiteral("De-&Select All"));
    // With one row ticked and one not, the click clears both rather than ticking the missing one.
    // Only the next click, from an empty selection, ticks them all.
    form.SelectAllClick();
    EXPECT_EQ(form.List.SelectedCount(), 0);
    EXPECT_EQ(form.btSelectAll->text(), QStringLiteral("&Select All"));
    form.SelectAllClick();
    EXPECT_EQ(form.List.SelectedCount(), 2);
}

TEST_F(CropFix, NoEarlierRecordsShowsNothing)
{
    bool shown = false;
    // The timer can fire only once an event loop runs. If a dialog opened, its own loop would fire
    // it, and closing the window keeps the test from hanging.
    QTimer::singleShot(0, [&] {
        if (auto *w = QApplication::activeModalWidget()) {
            shown = true;
            w->close();
        }
    });
    TAreaList areas;
    Areas(areas, 60);
    // The season 2030 has no records. With nothing to offer, the call reports success, so the
    // caller can go on as after OK.
    EXPECT_TRUE(CropFixRecs::ShowCropFixRecs(areas, QStringLiteral("2030"), SowingDate));
    // Areas still on the paddock as a whole name no sowing.
    TAreaList unsown;
    Areas(unsown, 60, QStringLiteral("#"));
    // This record would be listed for a sown crop, so the missing dialog below is due to the
    // area's "#" alone.
    Rec(QStringLiteral("ChemRecs"), 917, QStringLiteral("#"), 100, 50);
    EXPECT_TRUE(CropFixRecs::ShowCropFixRecs(unsown, Season, SowingDate));
    // Without a dialog no event loop has run yet. This lets the timer fire while the variable it
    // refers to still exists, and before the check.
    QApplication::processEvents();
    EXPECT_FALSE(shown);
}

TEST_F(CropFix, SprayAndMachineryBeforeAPartialSowingEndToEnd)
{
    // A whole-paddock spray with its spray row and a machinery job with labour lines, both before the sowing of
    // 60 of Top's 90, both linked to the map.
    Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, URI) VALUES (1, 21, 80, 'S1')"));
    Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost) VALUES "
                        "(1, 31, 3, 6, 60)"));
    Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost) VALUES "
                        "(1, 31, 4, 6, 48)"));
    // The two numbers are the MapId values of the records below, one link for the spray and one
    // for the machinery.
    for (int link : {501, 502})
        Exec(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, CropCode, ObjectID, [Year]) VALUES "
                            "(1, %1, %2, '#', 1, '%3')")
                 .arg(link)
                 .arg(CF::PdkTop)
                 .arg(Season));
    // SprayID 21 leads to the spray row above. The numbers are chosen so that two thirds come out
    // even: area and cost both go from 90 to 60.
    Rec(QStringLiteral("ChemRecs"), 920, QStringLiteral("#"), 90, 90, "SprayID, MapId, ConID",
        QString("21, 501, %1").arg(CF::ConChem));
    // Key 31 connects the job to its two labour lines. Of 12 hours the crop should get 8 and the
    // remainder 4.
    Rec(QStringLiteral("MachRecs"), 921, QStringLiteral("#"), 90, 45, "WorkRecsKey, Hours, Labour, MapId, MethodID",
        "31, 12, 2, 502, 2", "#5/20/2024#");
    TAreaList areas;
    Areas(areas, 60);

    QString grid;
    // Set up before the dialog is opened, because that call returns only after the dialog is
    // closed. The code then runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        // If some other window is in front, the cast gives null and the grid text stays empty, so
        // the row count checked below fails.
        auto *form = dynamic_cast<TCropFixRecsForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        for (int row = 0; row < form->grdRecordList->rowCount(); ++row) {
            // Starts at column 2, behind the paddock name, so each line ends with the three areas:
            // whole record, crop and remainder.
            QStringList cells;
            for (int col = 2; col < form->grdRecordList->columnCount(); ++col)
                cells << form->grdRecordList->item(row, col)->text();
            grid += cells.join('|') + '\n';
        }
        // A picture of the dialog for a look by eye, when asked for.
        if (const QByteArray dir = qgetenv("VEK_SCREENSHOTS"); !dir.isEmpty())
            form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/CropFixRecs.png"));
        // OK starts the move and closes the dialog, which lets the call below return.
        form->btOK->click();
    });
    EXPECT_TRUE(CropFixRecs::ShowCropFixRecs(areas, Season, SowingDate));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(grid.count('\n'), 2);
    EXPECT_TRUE(grid.contains(QStringLiteral("|90|60|30\n")));

    // The records carry the crop's share, the copies the rest, on "@", under a new job each.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CropCode, Area, TotCst, MapId FROM ChemRecs WHERE JobNo = 920")),
              QStringList("C|60|60|501"));
    // Cost 45 becomes 30 and hours 12 become 8. The original record keeps its labour key and its
    // map link, and only the copy gets new ones.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CropCode, Area, TotCst, Hours, WorkRecsKey, MapId FROM MachRecs WHERE "
                                  "JobNo = 921")),
              QStringList("C|60|30|8|31|502"));
    const QStringList chemCopy = Rows(QStringLiteral("SELECT JobNo, Area, TotCst, SprayID, MapId FROM ChemRecs WHERE "
                                                     "CropCode = '@'"));
    // The remainder of the job: cost 15 and 4 hours on 30, which together with the crop's share
    // make up the original 45 and 12.
    const QStringList machCopy = Rows(QStringLiteral("SELECT JobNo, Area, TotCst, Hours, WorkRecsKey, MapId FROM "
                                                     "MachRecs WHERE CropCode = '@'"));
    ASSERT_EQ(chemCopy.size(), 1);
    ASSERT_EQ(machCopy.size(), 1);
    EXPECT_EQ(chemCopy[0].section('|', 1, 2), QStringLiteral("30|30"));
    // The remainder is not tied to the map. The link stays with the record that went to the crop.
    EXPECT_EQ(chemCopy[0].section('|', 4), QStringLiteral("-"));
    EXPECT_EQ(machCopy[0].section('|', 1, 3), QStringLiteral("30|15|4"));
    EXPECT_EQ(machCopy[0].section('|', 5), QStringLiteral("-"));
    EXPECT_NE(chemCopy[0].section('|', 0, 0), QStringLiteral("920"));
    // The two remainders come from different jobs and must not end up under one new number.
    EXPECT_NE(machCopy[0].section('|', 0, 0), chemCopy[0].section('|', 0, 0));
    // The copy has a spray row of its own. The water rate is the same 80, as a rate does not
    // shrink with the area.
    EXPECT_EQ(Rows(QStringLiteral("SELECT WaterRate FROM ChemRecsSpray WHERE SprayID = %1")
                       .arg(chemCopy[0].section('|', 3, 3))),
              QStringList("80"));
    // Both labour lines are found under the copy's own key, with their costs of 60 and 48
    // unchanged.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LabrID, TotalCost FROM LabrRecs WHERE WorkRecsKey = %1 ORDER BY LabrID")
                       .arg(machCopy[0].section('|', 4, 4))),
              QStringList({"3|60", "4|48"}));
    // The map links follow their records to the crop, so the map and the diary name the same crop
    // code.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CropCode FROM MapLinks WHERE DataLinkID IN (501, 502)")),
              QStringList({"C", "C"}));
    // No table with a name starting ZTempCA may remain after the run.
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE 'ZTempCA%'"), true).isEmpty());
    // The crop's summary is the one a full recomputation gives, with the spray's share.
    const QString stored = Rows(QStringLiteral("SELECT * FROM CropStats WHERE CropCode = 'C'")).join('\n');
    // The spray's cost of 90 on 90 puts 60 on the crop, and the summary already holds it before
    // the recomputation below.
    EXPECT_DOUBLE_EQ(CropCost(QStringLiteral("ChemCost")), 60);
    dbRecs::TRecsIDSet all;
    all.set();
    // Works the costs out again for all kinds of records. The whole row is then compared as text,
    // so any column that the move left out of step would show.
    CropStatsCosts::RecalcCropStatsCosts(CF::PdkTop, Season, QStringLiteral("C"), 60, all, true);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM CropStats WHERE CropCode = 'C'")).join('\n'), stored);
}

TEST_F(CropFix, AllocateRemainingMovesWholeRecordsAndCancelMovesNothing)
{
    Rec(QStringLiteral("ChemRecs"), 922, QStringLiteral("#"), 100, 50);
    // With the edit log on, the dialog's edit of the record is logged.
    dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES "
                                          "('ChemRecs', 'AutoRecID', 0, -1)"));
    // Discards the object in use, so that the next GetEditOrDelete() makes one after the FieldList
    // row was added.
    EditOrDelete::FreeEditOrDelete();
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);
    TAreaList areas;
    Areas(areas, 60);
    const QString before = Rows(QStringLiteral("SELECT * FROM ChemRecs")).join('\n');
    // The first round lists the record and cancels. Its result must be false and the table
    // unchanged, which also leaves the record to be listed again in the second round.
    QTimer::singleShot(0, [] {
        if (auto *form = dynamic_cast<TCropFixRecsForm *>(QApplication::activeModalWidget()))
            form->btCancel->click();
    });
    EXPECT_FALSE(CropFixRecs::ShowCropFixRecs(areas, Season, SowingDate));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM ChemRecs")).join('\n'), before);
    QTimer::singleShot(0, [] {
        if (auto *form = dynamic_cast<TCropFixRecsForm *>(QApplication::activeModalWidget())) {
            // Allocate has to come before OK: it gives the remaining 40 to the crop, so the record
            // is no longer split when the list is processed.
            form->btAllocate->click();
            form->btOK->click();
        }
    });
    EXPECT_TRUE(CropFixRecs::ShowCropFixRecs(areas, Season, SowingDate));
    // The whole 100 and the full cost of 50 are now on the crop. An ordinary OK would have given
    // 60 and 30.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CropCode, Area, TotCst FROM ChemRecs WHERE JobNo = 922")),
              QStringList("C|100|50"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE CropCode = '@'")), "0");
    // Exactly one edit is logged over both rounds: the cancelled one wrote nothing, and no
    // remainder was inserted.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT EditOrDelete FROM EditDelete WHERE TableName = 'ChemRecs'")),
              QStringList("E"));
}

TEST_F(CropFix, OKMovesTheEarlierJobsWhereTheClientDatabaseIsNoAlias)
{
    // In the program "VekLocal" names the client's database only; its file is reached through another alias.
    NameClientDatabaseAsTheProgram();
    Rec(QStringLiteral("ChemRecs"), 930, QStringLiteral("#"), 90, 90);
    Rec(QStringLiteral("FertRecs"), 931, QStringLiteral("#"), 90, 45);
    TAreaList areas;
    // All 90 were sown, so both records move whole and only their crop code changes.
    Areas(areas, 90);
    QTimer::singleShot(0, [] {
        if (auto *form = dynamic_cast<TCropFixRecsForm *>(QApplication::activeModalWidget()))
            form->btOK->click();
    });
    EXPECT_TRUE(CropFixRecs::ShowCropFixRecs(areas, Season, SowingDate));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // UNION ALL keeps both rows. A plain UNION would merge the two equal "C" values into one and
    // hide whether both records were moved.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CropCode FROM ChemRecs WHERE JobNo = 930 UNION ALL "
                                  "SELECT CropCode FROM FertRecs WHERE JobNo = 931")),
              QStringList({"C", "C"}));
}

} // namespace
