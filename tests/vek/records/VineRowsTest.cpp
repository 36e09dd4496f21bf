// Jobs on single rows of a perennial crop: totals of chosen rows in the three modes, storing, loading and deleting
// job and labour rows with row tracking on and off, the area filter, conversions and the perennial lookups.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"

using namespace PadGlobals;
namespace CF = CroppingFixture;

namespace {

// Name of the work database, given as the last argument of Exec, ExecValues and Scalar. Without it
// a statement runs on the database that holds the stored rows.
const QString Work = QStringLiteral("VekWorkLocal");

// Sets out one planting, PerennialID 1, with three rows of 100, 120 and 50 plant spaces, a row
// spacing of 3 and a plant spacing of 1.5. The totals expected in the tests are worked out from
// these figures, so changing one means recalculating them.
class VineRows : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
        // Read after Build, so TearDown brings back the flags as they stand at this point.
        SavedVersion = Version::Flags();
        // TotalPlants equals the sum of the three rows inserted below, 100 + 120 + 50 = 270, so
        // the planting's own count and the count over its rows agree.
        Exec(QStringLiteral("UPDATE PerennialCrops SET RowSpacing = 3, PlantsPerMetre = 1.5, TotalPlants = 270"));
        ExecValues(QStringLiteral("INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber) "
                                  "VALUES (1, 1, 71, 1)"));
        ExecValues(QStringLiteral("INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, RowNumber, "
                                  "VineSpace) VALUES (1, 1, 71, 1, '01', 100), (1, 1, 71, 2, '02', 120), "
                                  "(1, 1, 71, 3, '03', 50)"));
    }
    void TearDown() override
    {
        // The flags, RowSelectionInUse and the job context outlive a single test, so they are put
        // back here before the base fixture is taken down.
        Version::Flags() = SavedVersion;
        RowSelectionInUse = false;
        WizardData().Reset();
        TVekDataFixture::TearDown();
    }
    // Switches the edition flag and the row selection flag together, so the tests see row tracking
    // either fully on or fully off.
    static void Tracking(bool On)
    {
        Version::Flags().Horticulture = On;
        RowSelectionInUse = On;
    }
    // QueryRows chooses the database by a flag: only the name in Work leads to the work database,
    // any other name reads the main one. Each record comes back as one string with its columns
    // joined by "|".
    static QStringList Rows(const QString &SQL, const QString &Database = QStringLiteral("VekLocal"))
    {
        return QueryRows(SQL, Database == Work);
    }
    // Builds an area of the new season that the caller owns. It can be moved into an area list, or
    // dereferenced on the spot, where it lives until the end of that statement. A PerennialID of
    // -1 means that no planting is named.
    static std::unique_ptr<TAreaInfo> Area(int PdkID, const QString &CropCode, int PerennialID)
    {
        auto a = std::make_unique<TAreaInfo>();
        a->FarmID = CF::FarmSouth;
        a->PdkID = PdkID;
        a->Year = CF::SeasonNew;
        a->CropCode = CropCode;
        a->PerennialID = PerennialID;
        return a;
    }
    Version::TVersionFlags SavedVersion;
};

TEST(VineRowConversions, PlantSpacesAndLengths)
{
    // A spacing of 0 gives 0 instead of a division. Otherwise the quotient is rounded, 100 / 1.5 =
    // 66.67 to 67, and an exact half goes to the even number: 5 / 2 = 2.5 gives 2, but 7 / 2 = 3.5
    // gives 4.
    const struct {
        double spacing, length;
        int spaces;
    } cases[] = {{0, 100, 0}, {1.5, 100, 67}, {2, 5, 2}, {2, 7, 4}, {1, 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(PlantSpacesFromRowLength(c.spacing, c.length), c.spaces) << c.spacing << " " << c.length;
    EXPECT_DOUBLE_EQ(RowLengthFromPlantSpaces(100, 1.5), 150.0);
}

TEST_F(VineRows, TotalsOfChosenRowsInEveryMode)
{
    // Selected rows 100 and 120 (row spacing 3, plant spacing 1.5), one not selected, one of another job.
    ExecValues(QStringLiteral("INSERT INTO JobRowRecs (JobNo, PdkID, PerennialID, SectionID, RowID, VineSpace, "
                              "RowSpacing, PlantsPerMetre, IsSelected) VALUES (50, 13, 1, 71, 1, 100, 3, 1.5, -1), "
                              "(50, 13, 1, 71, 2, 120, 3, 1.5, -1), (50, 13, 1, 71, 3, 50, 3, 1.5, 0), "
                              "(51, 13, 1, 71, 1, 100, 3, 1.5, -1)"),
               Work);
    // Starting at -1 keeps a result that was never written apart from a true 0.
    double area = -1;
    int rows = -1, plants = -1;
    const QString job = QStringLiteral("JobNo = 50");
    CalcSelectedVineRowTotals(0, QStringLiteral("JobRowRecs"), job, QString(), 0, 0, area, rows, plants);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(plants, 220);
    // Plant spaces times row spacing times plant spacing, in hectares: 100 * 3 * 1.5 + 120 * 3 *
    // 1.5 = 990 square metres, or 0.099. Despite its name, PlantsPerMetre is multiplied in as a
    // distance.
    EXPECT_DOUBLE_EQ(area, 0.099);
    // A staff line without rows of its own counts the job's rows.
    CalcSelectedVineRowTotals(0, QStringLiteral("LabrRowRecs"), job, QStringLiteral("LabrID = 4"), 0, 0, area, rows,
                              plants);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(plants, 220);
    // A spacing NULL or 0 counts as 1.
    Exec(QStringLiteral("UPDATE JobRowRecs SET PlantsPerMetre = NULL WHERE RowID = 1"), Work);
    Exec(QStringLiteral("UPDATE JobRowRecs SET PlantsPerMetre = 0 WHERE RowID = 2"), Work);
    CalcSelectedVineRowTotals(0, QStringLiteral("JobRowRecs"), job, QString(), 0, 0, area, rows, plants);
    EXPECT_DOUBLE_EQ(area, 0.066);

    // Nothing chosen: all rows of the job's perennial areas (a whole paddock stands for its plantings).
    WizardData().Reset();
    // The area names no planting, so the planting has to be found from the paddock before its rows
    // can be counted.
    WizardData().AreaList->Add(Area(CF::PdkVines, QStringLiteral("#"), -1));
    Exec(QStringLiteral("UPDATE JobRowRecs SET IsSelected = 0"), Work);
    CalcSelectedVineRowTotals(0, QStringLiteral("JobRowRecs"), QStringLiteral("(PdkID = 13)"),
                              QString(), 0, 0, area, rows, plants);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(plants, 270);
    // All three rows: 270 * 3 * 1.5 = 1215 square metres. The 0.1215 hectares come back rounded to
    // three decimals.
    EXPECT_DOUBLE_EQ(area, 0.122);
    // Filter_Areas is empty after the call, so no filter rows are left behind for a later query to
    // pick up.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Filter_Areas")), QStringLiteral("0"));
    // Mode 2: the layout rows with the spacings given; a plant spacing at or below a millionth counts as 1.
    const struct {
        // The second and third cases both use a plant spacing of 1: 270 * 2 * 1 = 540 square
        // metres, or 0.054.
        double row, plant, area;
    } spacings[] = {{3, 1.5, 0.122}, {2, 0, 0.054}, {2, 0.0000001, 0.054}};
    for (const auto &c : spacings) {
        // Here the spacings come from the arguments and the rows from the layout tables, so the
        // table name may be empty.
        CalcSelectedVineRowTotals(2, QString(), QStringLiteral("PerennialRowSections.PerennialID = 1"), QString(), c.row,
                                  c.plant, area, rows, plants);
        EXPECT_EQ(rows, 3);
        EXPECT_DOUBLE_EQ(area, c.area) << c.row << " " << c.plant;
    }
    // In mode 0 the table name is required, and an empty one throws.
    EXPECT_THROW(CalcSelectedVineRowTotals(0, QString(), job, QString(), 0, 0, area, rows, plants), Exception);
}

TEST_F(VineRows, StoringLoadingAndDeletingFollowRowTracking)
{
    // The stored rows take their ClientID from here; it is the leading 1 in the expected results
    // below.
    MultiClient::CurrentClientID = 1;
    ExecValues(QStringLiteral("INSERT INTO JobRowRecs (JobNo, PdkID, PerennialID, SectionID, RowID, IsSelected, URI) "
                              "VALUES (50, 13, 1, 71, 1, -1, 'W1'), (50, 13, 1, 71, 2, -1, 'W2')"),
               Work);
    ExecValues(QStringLiteral("INSERT INTO LabrRowRecs (JobNo, PdkID, PerennialID, SectionID, RowID, WorkRecsKey, LabrID, "
                              "VineSpace) VALUES (50, 13, 1, 71, 2, 8, 4, 120)"),
               Work);
    // The work rows are held under RowsJobNo, 50, and are stored under JobNo, 700. Keeping the two
    // numbers apart shows which one each routine uses.
    WizardData().JobNo = 700;
    WizardData().RowsJobNo = 50;
    WizardData().EntryRowCount = 1;
    // The fallback for a staff line that has no rows of its own, as LabrID 5 shows below.
    WizardData().SelectedPlants = 333;
    const QString stored = QStringLiteral("SELECT ClientID, JobNo, PdkID, PerennialID, SectionID, RowID FROM JobRowRecs "
                                          "ORDER BY RowID");
    const QString storedLabour = QStringLiteral("SELECT ClientID, JobNo, RowID, WorkRecsKey, LabrID FROM LabrRowRecs");
    // Off: nothing is written, loaded or deleted.
    Tracking(false);
    UpdateJobRowDetails();
    InsertLabrRowDetails(8, 900);
    EXPECT_EQ(Rows(stored), QStringList());
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM JobRowRecs"), Work), QStringList({"2"}));
    // The plant count of a staff line works either way.
    EXPECT_EQ(GetLabourRowPlantCount(8, 4), 120);
    EXPECT_EQ(GetLabourRowPlantCount(8, 5), 333);

    Tracking(true);
    // Stores the labour rows of work key 8 under key 900, while the job number changes from 50 to
    // 700.
    InsertLabrRowDetails(8, 900);
    UpdateJobRowDetails();
    EXPECT_EQ(Rows(stored), QStringList({"1|700|13|1|71|1", "1|700|13|1|71|2"}));
    EXPECT_EQ(Rows(storedLabour), QStringList({"1|700|2|900|4"}));
    // The work rows carry the URIs W1 and W2. The stored rows must have URIs of their own, neither
    // empty nor copied.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM JobRowRecs WHERE URI IS NULL OR URI LIKE 'W%'")),
              QStringLiteral("0"));
    // Storing the job rows also empties them from the work table, which is why they have to be
    // loaded again for an edit.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM JobRowRecs"), Work), QStringList({"0"}));

    // Loading for an edit carries the layout values; a row whose layout row is gone is not loaded.
    ExecValues(QStringLiteral("INSERT INTO JobRowRecs (ClientID, JobNo, PdkID, PerennialID, SectionID, RowID) VALUES "
                              "(1, 700, 13, 1, 71, 9)"));
    WizardData().RowsJobNo = 700;
    FillJobRowTempTables();
    // The second call shows that loading replaces the rows already there, since the result still
    // has two and not four.
    FillJobRowTempTables();
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, RowID, SectionNumber, RowNumber, VineSpace, RowSpacing, PlantsPerMetre, "
                                  "AArea, PerennialArea, IsSelected FROM JobRowRecs ORDER BY RowID"),
                   Work),
              QStringList({"700|1|1|01|100|3|1.5|18|15|True", "700|2|1|02|120|3|1.5|18|15|True"}));
    FillLabrRowTempTables(900);
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, RowID, WorkRecsKey, LabrID, VineSpace FROM LabrRowRecs WHERE "
                                  "WorkRecsKey = 900"),
                   Work),
              QStringList({"700|2|900|4|120"}));

    // Removing an area's rows: a crop without a planting nothing, the planting its rows, the paddock all.
    DeleteJobRowRecsForArea(*Area(CF::PdkVines, QStringLiteral("A"), -1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM JobRowRecs"), Work), QStringList({"2"}));
    DeleteJobRowRecsForArea(*Area(CF::PdkVines, QStringLiteral("#"), -1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM JobRowRecs"), Work), QStringList({"0"}));
    // The labour rows of the job leave the work table together with its job rows.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM LabrRowRecs WHERE JobNo = 700"), Work), QStringList({"0"}));

    // Deleting the stored rows: off nothing, on the chosen tables.
    Tracking(false);
    DeleteStoredRowRecs(700, true, true);
    // The three stored rows are 1, 2 and the added row 9.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM JobRowRecs")), QStringLiteral("3"));
    Tracking(true);
    // The second argument chooses the job rows and the third the labour rows, so each table can be
    // cleared without touching the other.
    DeleteStoredRowRecs(700, false, true);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LabrRowRecs")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM JobRowRecs")), QStringLiteral("3"));
    DeleteStoredRowRecs(700, true, false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM JobRowRecs")), QStringLiteral("0"));
    // The Sedrowick edition never tracks rows.
    Version::Flags().UseCropOnly = true;
    Version::Flags().UseViticulture = false;
    EXPECT_FALSE(RowTrackingOn());
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(VineRows, AreaFilterPerUserAndClient)
{
    TAreaList areas;
    // The same crop and planting is entered twice to show that the filter holds it once.
    areas.Add(Area(CF::PdkVines, QStringLiteral("A"), 1));
    areas.Add(Area(CF::PdkVines, QStringLiteral("A"), 1));
    areas.Add(Area(CF::PdkVines, QStringLiteral("B"), 1));
    // The arguments are the list, the client and the user. Filling again for the same client and
    // user leaves two rows, and client 2 gets two of its own.
    EXPECT_TRUE(PopulateAreaFilterTableFromAreaList(&areas, 1, 3));
    EXPECT_TRUE(PopulateAreaFilterTableFromAreaList(&areas, 1, 3));
    EXPECT_TRUE(PopulateAreaFilterTableFromAreaList(&areas, 2, 3));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Filter_Areas WHERE UserID = 3 AND ClientID = 1")),
              QStringLiteral("2"));
    // Takes away the rows of user 3 for client 1 only, so the two of client 2 remain. With the
    // last argument true, below, user 3's rows go whatever their client.
    ClearAreaFilterTable(3, 1, false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Filter_Areas")), QStringLiteral("2"));
    ClearAreaFilterTable(3, 0, true);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Filter_Areas")), QStringLiteral("0"));
    // Without a list of its own it takes the job's areas; without those either it reports and gives False.
    WizardData().Reset();
    WizardData().AreaList->Add(Area(CF::PdkVines, QStringLiteral("C"), 1));
    EXPECT_TRUE(PopulateAreaFilterTableFromAreaList(nullptr, 1, 3));
    EXPECT_EQ(Rows(QStringLiteral("SELECT CropCode FROM Filter_Areas WHERE UserID = 3 AND ClientID = 1")),
              QStringList({"C"}));
    // Drops the list object itself, so there is no list at all, which is a different case from an
    // empty one.
    WizardData().AreaList.reset();
    EXPECT_FALSE(PopulateAreaFilterTableFromAreaList(nullptr, 1, 3));
    EXPECT_EQ(Shell.TrapTexts().size(), 1);
    areas.ClearAndFree();
}

TEST_F(VineRows, PlantsAndYieldPerPlantOfAPlanting)
{
    Exec(QStringLiteral("UPDATE CropStats SET TotYield = 540 WHERE PerennialID = 1 AND [Year] = '2024'"));
    const struct {
        int plants;
        QString season;
        double yield;
    } cases[] = {{0, CF::SeasonNew, 2.0}, {180, CF::SeasonNew, 3.0}, {0, CF::SeasonOld, 0.0}, {0, "1999", 0.0}};
    // A plant count of 0 stands for the planting's TotalPlants: 540 / 270 = 2.0, whereas a given
    // 180 makes 540 / 180 = 3.0. A season without a yield or without a record gives 0.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(GetYieldPerPlant(1, CF::PdkVines, 1, c.plants, c.season), c.yield) << c.plants;
    EXPECT_EQ(GetPerennialTotalPlants(0, CF::PdkVines, 1), 270);
    // The planting does not stand on this paddock, so the count is 0.
    EXPECT_EQ(GetPerennialTotalPlants(0, CF::PdkTop, 1), 0);
    Exec(QStringLiteral("UPDATE PerennialCrops SET TotalPlants = 0"));
    // With no plants given and none recorded there is nothing to divide by, and the result is 0.
    EXPECT_DOUBLE_EQ(GetYieldPerPlant(1, CF::PdkVines, 1, 0, CF::SeasonNew), 0.0);
}

} // namespace
