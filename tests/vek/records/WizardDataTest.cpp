// The job context: reset, the job's area totals and shares in and out of the job editor, areas as whole paddocks
// or as crops, the year allocation ID and rows of later seasons, the job's notes and the activity being entered.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Registry.h"
#include "vek/db/Version.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/MapLinkServices.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"
#include "vek/clients/MultiClient.h"
#include "vek/base/Registry.h"

#include <set>

using namespace PadWizGlobals;
namespace CF = CroppingFixture;

namespace {

// Gives each test a freshly reset job in the new season, to which AddArea adds areas by hand. The
// job context, the editor hooks, the PABR context and the settings are shared state, so TearDown
// clears them all.
class WizardDataTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The 3 is the number under which the soil moisture test later writes its setting.
        CF::BuildWithSettingsIn({3});
        WizardData().Reset();
        WizardData().Year = CF::SeasonNew;
    }
    void TearDown() override
    {
        WizardData().Reset();
        // The hooks must go, because a test may register a lambda that refers to its own local
        // variables, and those no longer exist once the test body has ended.
        Registry::Entry<PadWizGlobals::TJobEditorHooks>() = {};
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // Adds one area of the new season to the job, and the list takes over its ownership. Worked
    // and crop area are given separately, because a whole paddock has a worked area but no crop
    // area, and its CropID is -1.
    static void AddArea(int PdkID, const QString &Code, int CropID, double Worked, double Crop)
    {
        auto area = std::make_unique<TAreaInfo>();
        area->PdkID = PdkID;
        area->Year = CF::SeasonNew;
        area->CropCode = Code;
        area->OriginalCropCode = Code;
        area->CropID = CropID;
        area->WorkedArea = Worked;
        area->CropArea = Crop;
        WizardData().AreaList->Add(std::move(area));
    }
    // Writes each area as paddock number plus crop code, so paddock 10 with crop A is "10A". A
    // multiset ignores the order of the list but still shows a crop that was entered twice.
    static std::multiset<QString> Codes(const TAreaList &List)
    {
        std::multiset<QString> codes;
        for (int i = 0; i < List.Count(); ++i)
            codes.insert(QString::number(List.Items(i)->PdkID) + List.Items(i)->CropCode);
        return codes;
    }
};

TEST_F(WizardDataTest, TotalsAndSharesInAndOutOfTheJobEditor)
{
    AddArea(CF::PdkTop, QStringLiteral("A"), CF::CropWheat, 60, 60);
    AddArea(CF::PdkCreek, QStringLiteral("#"), -1, 40, 0);
    CalcJobAreaTotals();
    // 60 + 40 worked. The crop total stays at 60, as the whole paddock adds no crop area.
    EXPECT_DOUBLE_EQ(WizardData().TotalWorkedArea, 100);
    EXPECT_DOUBLE_EQ(WizardData().TotalCropArea, 60);
    EXPECT_DOUBLE_EQ(GetJobTotalArea(), 100);
    // The total is looked at first: if it is zero, negative or infinite the share is 1. With a
    // usable total, a part that is zero, negative, infinite or not a number gives 0, and otherwise
    // the share is the quotient, 2 / 8 = 0.25.
    const struct {
        double part, total, share;
    } cases[] = {{5, 0, 1},        {2, 8, 0.25}, {0, 8, 0},       {-2, 8, 0}, {8, 8, 1}, {std::nan(""), 8, 0},
                 {INFINITY, 8, 0}, {5, -3, 1},   {5, INFINITY, 1}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(GetAreaShareOfJob(c.part, c.total), c.share) << c.part << "/" << c.total;
    // The job editor with "apply to all" off works on the edited record alone.
    bool applyToAll = false;
    // The lambda refers to the local variable, so changing applyToAll further down takes effect
    // without registering the hook again.
    Registry::Entry<PadWizGlobals::TJobEditorHooks>().ApplyToAll = [&] { return applyToAll; };
    Registry::Entry<PadWizGlobals::TJobEditorHooks>().EditedRecordArea = [] { return 12.5; };
    WizardData().EditMode = true;
    // The edited record carries the whole job by itself: its share is 1 instead of 2 / 8, and its
    // own 12.5 replaces the total of 100.
    EXPECT_DOUBLE_EQ(GetAreaShareOfJob(2, 8), 1);
    EXPECT_DOUBLE_EQ(GetJobTotalArea(), 12.5);
    applyToAll = true;
    EXPECT_DOUBLE_EQ(GetAreaShareOfJob(2, 8), 0.25);
    EXPECT_DOUBLE_EQ(GetJobTotalArea(), 100);
    // Reset: a new job.
    WizardData().Reset();
    EXPECT_FALSE(WizardData().EditMode);
    // After a reset the lists exist and are empty, so they can be used without a check for null.
    EXPECT_EQ(WizardData().AreaList->Count(), 0);
    EXPECT_EQ(WizardData().JobNotes->Count(), 0);
}

TEST_F(WizardDataTest, AreasAsWholePaddocksOrAsCrops)
{
    AddArea(CF::PdkTop, QStringLiteral("A"), CF::CropWheat, 60, 60);
    AddArea(CF::PdkTop, QStringLiteral("B"), CF::CropBarley, 30, 30);
    AddArea(CF::PdkCreek, QStringLiteral("@"), -1, 50, 0);
    TAreaList target;
    // Mode 0 turns crops into whole paddocks. The two crops of paddock 10 become one area "10#",
    // and the "@" area of paddock 11 becomes "11#".
    ConvertJobAreasForMode(0, &target, true);
    EXPECT_EQ(Codes(target), (std::multiset<QString>{"10#", "11#"}));
    // The merged area no longer belongs to one crop, so its CropID is -1 and its original code is
    // changed along with the code.
    EXPECT_EQ(target.Items(0)->CropID, -1);
    EXPECT_EQ(target.Items(0)->OriginalCropCode, "#");
    EXPECT_DOUBLE_EQ(target.Items(0)->WorkedArea, 90); // the arable area
    EXPECT_EQ(WizardData().AreaList->Count(), 3);      // the job's own list untouched

    // Whole paddocks become their crops of the season; crops already there are not doubled.
    ConvertJobAreasForMode(1, &target, false);
    EXPECT_EQ(Codes(target), (std::multiset<QString>{"10A", "10B", "11A"}));
    // Only perennial crops in mode 2.
    WizardData().AreaList->ClearAndFree();
    AddArea(CF::PdkVines, QStringLiteral("#"), -1, 20, 0);
    AddArea(CF::PdkCreek, QStringLiteral("#"), -1, 50, 0);
    // Paddock 11 has no perennial crop and drops out. The "#" of paddock 13 is replaced by its
    // planting.
    ConvertJobAreasForMode(2, &target, false);
    EXPECT_EQ(Codes(target), (std::multiset<QString>{"13A"}));
    // An operation of one crop: the first paddock expanded keeps the first crop's kind only (Top grows wheat and
    // barley; a second wheat row shows the kind, not the row, is kept).
    Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, Area, IsActive) VALUES "
                        "(1, %1, '%2', 'C', %3, 5, -1)")
             .arg(CF::PdkTop)
             .arg(CF::SeasonNew)
             .arg(CF::CropBarley));
    WizardData().AreaList->ClearAndFree();
    AddArea(CF::PdkTop, QStringLiteral("#"), -1, 100, 0);
    TOperation sowing;
    sowing.OperationID = 1144;
    // This flag is what limits the expansion to one kind of crop.
    sowing.UniqueCrops = true;
    // The job context holds only the address, so the operation has to exist for as long as the
    // conversions use it.
    WizardData().Operation = &sowing;
    // Without a target the job's own list is converted in place, and the job's totals are worked
    // out again from the new areas, as the check of TotalCropArea shows.
    ConvertJobAreasForMode(1, nullptr, false);
    ASSERT_EQ(WizardData().AreaList->Count(), 2);
    EXPECT_EQ(WizardData().AreaList->Items(0)->CropID, CF::CropBarley); // the area list gives barley first
    EXPECT_EQ(WizardData().AreaList->Items(1)->CropID, CF::CropBarley);
    EXPECT_DOUBLE_EQ(WizardData().TotalCropArea,
                     WizardData().AreaList->Items(0)->CropArea + WizardData().AreaList->Items(1)->CropArea);
    ConvertJobAreasForMode(3, nullptr, false); // no such mode: nothing
    EXPECT_EQ(WizardData().AreaList->Count(), 2);
    target.ClearAndFree();
}

TEST_F(WizardDataTest, YearAllocationOfLaterSeasons)
{
    // Everything falls in the job's own year, so there is nothing to spread and no ID is needed.
    EXPECT_EQ(GetYearAllocIDForPercents({100, 0, 0, 0, 0}), 0);
    const int id = GetYearAllocIDForPercents({50, 30, 20, 0, 0});
    EXPECT_GT(id, 0);
    WizardData().Year = QStringLiteral("2012");
    // Only later years with a share get a row. Of 1000 in 2012, 30 percent or 300 goes to 2013 and
    // 20 percent or 200 to 2014. The 50 percent of 2012 itself is not written, nor are the two
    // zero shares.
    SaveYearPercent({50, 30, 20, 0, 0}, id, QStringLiteral("F"), 1000);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM YearAlloc WHERE YearPCID = %1").arg(id)), "2");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TotCst FROM YearAlloc WHERE YearPCID = %1 AND [Year] = '2013'").arg(id)),
              "300");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TotCst FROM YearAlloc WHERE YearPCID = %1 AND [Year] = '2014'").arg(id)),
              "200");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SrcTable FROM YearAlloc WHERE YearPCID = %1 AND [Year] = '2014'").arg(id)),
              "F");
    // The percentages are valid here; it is the source letter X that is not accepted.
    EXPECT_THROW(SaveYearPercent({50, 50, 0, 0, 0}, id, QStringLiteral("X"), 10), Exception);
    // Plans never spread their costs.
    PABR::Context().CurrentPABRMode = PABR::ptPlan;
    EXPECT_EQ(GetYearAllocIDForPercents({50, 30, 20, 0, 0}), 0);
    // Even with an ID and shares given, nothing is written in plan mode. TearDown resets the mode
    // for the next test.
    SaveYearPercent({50, 50, 0, 0, 0}, 4242, QStringLiteral("C"), 10);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM YearAlloc WHERE YearPCID = 4242")), "0");
}

TEST_F(WizardDataTest, JobNotesKeptOnlyWithEntryRows)
{
    TStringList notes;
    notes.Add(QStringLiteral("Wind from the north"));
    // The second argument is the number of entry rows. With 2 rows the notes are stored for job
    // 900, and the list is emptied afterwards.
    SaveWizardJobNotes(900, 2, true, QString(), &notes);
    EXPECT_EQ(notes.Count(), 0); // cleared after saving
    EXPECT_TRUE(PadGlobals::JobNotesExist(900));
    // The list was emptied by the first save, so it is filled again. The next call then has text
    // to store and still must not keep it.
    notes.Add(QStringLiteral("again"));
    // No entry rows are left, so the notes stored by the first call are removed as well.
    SaveWizardJobNotes(900, 0, false, QString(), &notes);
    EXPECT_FALSE(PadGlobals::JobNotesExist(900));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(WizardDataTest, CurrentActivityWithoutAWizardOrInTheJobEditor)
{
    // Outside a wizard and outside the job editor there is no current activity, and both lookups
    // answer -1.
    EXPECT_EQ(GetCurrentActivityID(), -1);
    EXPECT_EQ(IndexOfActivityInWizard(3), -1);
    EXPECT_FALSE(IsActivityInCurrentJob(3));
    WizardData().EditMode = true;
    WizardData().EditActivityID = 7;
    EXPECT_EQ(GetCurrentActivityID(), 7);
    // In edit mode the question is passed to the editor through this hook, as there is no wizard
    // whose activities could be searched.
    Registry::Entry<PadWizGlobals::TJobEditorHooks>().HasActivityPage = [](int ActivityID) { return ActivityID == 7; };
    EXPECT_TRUE(IsActivityInCurrentJob(7));
    EXPECT_FALSE(IsActivityInCurrentJob(3));
}

TEST_F(WizardDataTest, WorkRowsThePanelsStartFrom)
{
    // Three items are on offer. Wheat selects the first two and barley the third, so a mix-up
    // between crops would show in the number of rows.
    Exec(QStringLiteral("INSERT INTO harvmonmaster (harvmonid, Item, ClientID) VALUES (1, 'Protein', 1)"));
    Exec(QStringLiteral("INSERT INTO harvmonmaster (harvmonid, Item, ClientID) VALUES (2, 'Moisture', 1)"));
    Exec(QStringLiteral("INSERT INTO harvmonmaster (harvmonid, Item, ClientID) VALUES (3, 'Colour', 1)"));
    const struct {
        int crop, item;
        const char *uri;
    } selections[] = {{CF::CropWheat, 1, "u1"}, {CF::CropWheat, 2, "u2"}, {CF::CropBarley, 3, "u3"}};
    for (const auto &sel : selections)
        Exec(QStringLiteral("INSERT INTO HarvMonSel (ClientID, CropID, HarvMonId, URI) VALUES (1, %1, %2, '%3')")
                 .arg(sel.crop)
                 .arg(sel.item)
                 .arg(QLatin1String(sel.uri)));
    const QString work = QStringLiteral("VekWorkLocal");
    // Both keys start with a row for item 9, which no crop has selected: under key 55 it has to be
    // replaced, under key 56 it must stay.
    Exec(QStringLiteral("INSERT INTO HarvRecsMonWork (HarvRecsKey, HarvMonId, MonItemValue) VALUES (55, 9, 4)"), work);
    Exec(QStringLiteral("INSERT INTO HarvRecsMonWork (HarvRecsKey, HarvMonId, MonItemValue) VALUES (56, 9, 4)"), work);
    MakeNewHarvMonItems(nullptr, 55, CF::CropWheat);
    // Two rows mean that the old item 9 is gone and the two wheat items have taken its place.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM HarvRecsMonWork WHERE HarvRecsKey = 55"), work), "2");
    // A new row starts with the value 0 and takes its URI from the crop's selection.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT HarvMonId FROM HarvRecsMonWork WHERE HarvRecsKey = 55 AND URI = 'u2' AND "
                                    "MonItemValue = 0"),
                     work),
              "2");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM HarvRecsMonWork WHERE HarvRecsKey = 56"), work), "1");

    Exec(QStringLiteral("INSERT INTO LabrRecsWork (WorkRecsKey, LabrId) VALUES (61, 1)"), work);
    const struct {
        int key1, key2;
        bool exists1, exists2;
    } cases[] = {{61, 62, true, false}, {62, 61, false, true}, {0, -61, false, false}};
    for (const auto &c : cases) {
        // Both flags start as the opposite of what is expected, so the check fails if the routine
        // leaves either of them unwritten.
        bool e1 = !c.exists1, e2 = !c.exists2;
        CheckLabourWorkRowsExist(c.key1, c.key2, e1, e2);
        EXPECT_EQ(e1, c.exists1) << c.key1;
        EXPECT_EQ(e2, c.exists2) << c.key2;
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Goes through the same steps with row tracking off and then on, so each pass has to leave the
// work tables empty for the next. The failure cases come last because they drop a table.
TEST_F(WizardDataTest, MachineryWorkRowsWithTheirStaffLinesAndChosenRows)
{
    const QString work = QStringLiteral("VekWorkLocal");
    // The fixture's TearDown does not restore these flags, so the test keeps a copy and puts it
    // back at its end.
    const Version::TVersionFlags savedVersion = Version::Flags();
    MultiClient::CurrentClientID = 1;
    // A default row copies these values from the job context and the PABRID from the PABR context.
    // They reappear in the expected row "1|4.5|2.5|7|3|12".
    WizardData().CostUnit = 2.5;
    WizardData().CostUnitID = 7;
    WizardData().CostPackID = 3;
    PABR::Context().CurrentPABRID = 12;
    // Returns the contract key at index 0 and the work key at index 1. The checks on the chosen
    // rows depend on this order.
    auto keysOf = [&](int MethodID) {
        return QStringList{Scalar(QStringLiteral("SELECT ContractRecsKey FROM WorkRecsWork WHERE MethodId = %1").arg(MethodID), work),
                           Scalar(QStringLiteral("SELECT WorkRecsKey FROM WorkRecsWork WHERE MethodId = %1").arg(MethodID), work)};
    };
    // The text is appended straight after FROM, so it may carry a WHERE clause along with the
    // table name.
    auto count = [&](const QString &Table) { return Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + Table, work); };
    for (const bool tracking : {false, true}) {
        SCOPED_TRACE(tracking);
        Version::Flags().Horticulture = tracking;
        PadGlobals::RowSelectionInUse = tracking;
        // A default row per method, once; no method, no row.
        EXPECT_FALSE(InsertDefaultMachineryWorkTablesRecordForMethodID(0, 4));
        EXPECT_FALSE(InsertDefaultMachineryWorkTablesRecordForMethodID(-3, 4));
        EXPECT_TRUE(InsertDefaultMachineryWorkTablesRecordForMethodID(10, 4.5));
        // The method already has its row, so nothing is added and the hours stay at 4.5 instead of
        // becoming 9.
        EXPECT_FALSE(InsertDefaultMachineryWorkTablesRecordForMethodID(10, 9));
        EXPECT_TRUE(InsertDefaultMachineryWorkTablesRecordForMethodID(20, 1));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, Hours, CostUnit, CostUnitID, CostPackID, PABRID FROM "
                                           "WorkRecsWork WHERE MethodId = 10"),
                            true),
                  QStringList({"1|4.5|2.5|7|3|12"}));
        const QStringList keys10 = keysOf(10), keys20 = keysOf(20);
        // Staff lines store either kind of key in the one column WorkRecsKey. If two of the four
        // keys were equal, clearing one method would also take staff lines of the other.
        const QSet<QString> distinct{keys10[0], keys10[1], keys20[0], keys20[1]};
        EXPECT_EQ(distinct.size(), 4);
        EXPECT_GT(keys10[0].toInt(), 0);

        // Staff lines of both keys and chosen rows of the work key go with their method.
        for (const QString &key : keys10 + keys20) {
            Exec(QStringLiteral("INSERT INTO LabrRecsWork (WorkRecsKey, LabrId) VALUES (%1, 4)").arg(key), work);
            Exec(QStringLiteral("INSERT INTO LabrRowRecs (JobNo, RowID, WorkRecsKey, LabrID) VALUES (50, 1, %1, 4)").arg(key),
                 work);
        }
        ClearAssociatedMachineryWorkTablesForMethodID(10);
        EXPECT_EQ(count(QStringLiteral("WorkRecsWork WHERE MethodId = 10")), "0");
        EXPECT_EQ(count(QStringLiteral("WorkRecsWork WHERE MethodId = 20")), "1");
        // The two lines of method 10 are gone, one for its contract key and one for its work key.
        // The next check shows that the two left belong to method 20.
        EXPECT_EQ(count(QStringLiteral("LabrRecsWork")), "2");
        EXPECT_EQ(count(QStringLiteral("LabrRecsWork WHERE WorkRecsKey IN (%1, %2)").arg(keys20[0], keys20[1])), "2");
        // Only the work key's chosen rows, and only while row tracking is on.
        EXPECT_EQ(count(QStringLiteral("LabrRowRecs WHERE WorkRecsKey = %1").arg(keys10[1])), tracking ? "0" : "1");
        // The row under the contract key stays in both passes.
        EXPECT_EQ(count(QStringLiteral("LabrRowRecs WHERE WorkRecsKey = %1").arg(keys10[0])), "1");

        ClearAllAssociatedMachineryWorkTables();
        EXPECT_EQ(count(QStringLiteral("WorkRecsWork")), "0");
        EXPECT_EQ(count(QStringLiteral("LabrRecsWork")), "0");
        // With tracking on, this call empties the whole table, including the contract key rows
        // that clearing a single method leaves. With tracking off, all four rows are still there.
        EXPECT_EQ(count(QStringLiteral("LabrRowRecs")), tracking ? "0" : "4");
        // The pass without tracking leaves its four rows behind, so they are removed before the
        // next pass counts again.
        Exec(QStringLiteral("DELETE FROM LabrRowRecs"), work);
    }
    // Checked before the table is dropped, because the calls after that are meant to report
    // errors.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    // Failures are reported under the routine's name; nothing counts as added.
    Exec(QStringLiteral("DROP TABLE WorkRecsWork"), work);
    // Without the table each of the three routines fails once, reports it and returns normally, so
    // the list holds three names in the order of the calls.
    EXPECT_FALSE(InsertDefaultMachineryWorkTablesRecordForMethodID(10, 1));
    ClearAssociatedMachineryWorkTablesForMethodID(10);
    ClearAllAssociatedMachineryWorkTables();
    QStringList routines;
    for (const auto &trap : Shell.Traps)
        routines << trap.Routine;
    EXPECT_EQ(routines, QStringList({"PadWizGlobals.InsertDefaultMachineryWorkTablesRecordForMethodID()",
                                     "PadWizGlobals.ClearAssociatedMachineryWorkTablesForMethodID()",
                                     "PadWizGlobals.ClearAllAssociatedMachineryWorkTables()"}));
    Version::Flags() = savedVersion;
    PadGlobals::RowSelectionInUse = false;
}

TEST_F(WizardDataTest, SoilMoistureOnSowingAndMapLinkIDs)
{
    // The first case meets every condition: the sowing operation, the setting switched on, no
    // viticulture-only data and no company flag. Each of the others changes one of these, and that
    // alone is enough to switch the feature off.
    const struct {
        int operation;
        bool setting, vitOnly, pemberlo, enabled;
    } cases[] = {
        {1144, true, false, false, true}, {1143, true, false, false, false}, {1144, false, false, false, false},
        {1144, true, true, false, false}, {1144, true, false, true, false},
    };
    TOperation operation;
    WizardData().Operation = &operation;
    for (const auto &c : cases) {
        operation.OperationID = c.operation;
        ConfigFiler::SetConfigBoolean(3, QStringLiteral("SoilMoisture"), c.setting);
        ViticultureOnlyDataset = c.vitOnly;
        Version::SetCompanyFlag("pemberlo", c.pemberlo);
        EXPECT_EQ(IsSowingSoilMoistureEnabled(), c.enabled) << c.operation << c.setting << c.vitOnly << c.pemberlo;
    }
    // TearDown does not reset these two, so they are put back here. The operation is a local
    // variable and is taken out of the job context as well.
    ViticultureOnlyDataset = false;
    Version::ResetCompanySettings();
    WizardData().Operation = nullptr;

    TAreaInfo area;
    EXPECT_EQ(GetDataLinkIDForArea(3, area), 0); // no map object of its own
    // A map object number is all that the area lacked; the same call now returns an ID.
    area.MapObjectID = 77;
    EXPECT_GT(GetDataLinkIDForArea(3, area), 0);
    EXPECT_EQ(GetDataLinkIDForArea(18, area), 0); // a kind whose links are not saved
    // Without the map's wiring the records see no map: no link is drawn, and saving one writes nothing.
    Registry::Entry<AreaInfo::TMapLinkServices>() = {};
    EXPECT_EQ(GetDataLinkIDForArea(3, area), 0);
    const QString links = QStringLiteral("SELECT COUNT(*) FROM MapLinks");
    // The links are counted before and after, so the check holds whatever the table already
    // contains.
    const QString before = Scalar(links);
    SaveAreaMapDataLinks(3, 4242, area);
    EXPECT_EQ(Scalar(links), before);
    // Puts the map services back, for the checks below and for tests that run later in the same
    // process.
    MapLinks::Register();
    EXPECT_GT(GetDataLinkIDForArea(3, area), 0);
    SaveAreaMapDataLinks(3, 4242, area);
    // The same save that wrote nothing without the services now stores one link under the given
    // ID.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MapLinks WHERE DataLinkID = 4242")), "1");
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

} // namespace
