// Rows of a perennial crop's layout: generation from a section, trimming, renumbering across sections with the job
// and labour row references following their physical rows, re-synchronising sections from rows, and the totals.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/PerennialRows.h"

#include <QStringList>

namespace CF = CroppingFixture;
using namespace PerennialRows;

namespace {

// The crop whose layout the tests build and check; where another crop's rows matter, ID 99 stands
// in for it.
constexpr int Crop = CF::PerennialBlock;
// The spacing handed to RebuildSectionRows. A row's length is its plant spaces times this, so 100
// spaces give 150.
constexpr double Spacing = 1.5;

// Fixture that builds sections on one crop and reads the resulting rows back as text. Its helpers
// go straight to the tables with SQL, so a test sees what PerennialRows really stored.
class PerennialRowsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The current client is global and outlives a test, so its value is kept here for TearDown
        // to put back.
        FClient = MultiClient::CurrentClientID;
        MultiClient::CurrentClientID = CF::ClientID;
        CF::Build();
    }
    void TearDown() override
    {
        MultiClient::CurrentClientID = FClient;
        TVekDataFixture::TearDown();
    }
    // First and Last are the plant spaces of the section's first and last rows, not row numbers,
    // although the columns are called VineFirstRow and VineLastRow.
    void AddSection(int SectionID, int Number, int Rows, int First, int Last)
    {
        Exec(QStringLiteral(
                 "INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber, NumberOfRows, "
                 "VineFirstRow, VineLastRow) VALUES (1, %1, %2, %3, %4, %5, %6)")
                 .arg(Crop)
                 .arg(SectionID)
                 .arg(Number)
                 .arg(Rows)
                 .arg(First)
                 .arg(Last));
        // The same three figures go to the section record and to the row generator, so the two
        // agree until a test changes one of them.
        RebuildSectionRows(Crop, SectionID, First, Last, Rows, Spacing);
    }
    // "Section:RowID:RowNumber:VineSpace" of every row of the crop in row ID order.
    QStringList Rows()
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT SectionID, RowID, RowNumber, VineSpace, RowLength FROM PerennialRowDetail WHERE "
                           "PerennialID = %1 ORDER BY RowID")
                .arg(Crop),
            dbUtil::ooReRaise);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            // Checked on each read, so a rebuild that changes a row's plant spaces but leaves its
            // old length fails in whichever test calls Rows().
            EXPECT_DOUBLE_EQ(q->Field(4)->AsFloat(), q->Field(3)->AsInteger() * Spacing);
            rows << QStringLiteral("%1:%2:%3:%4")
                        .arg(q->Field(0)->AsString(), q->Field(1)->AsString(), q->Field(2)->AsString(),
                             q->Field(3)->AsString());
        }
        return rows;
    }
    // A reference of a job (and a labour line) to the row with that label of the section.
    void Refer(int JobNo, int SectionID, const QString &RowNumber)
    {
        // The row is looked up by its label because row IDs shift when sections are resized. The
        // label must be given as stored, padding included: "08" in a section of ten rows.
        const QString row = Scalar(QStringLiteral("SELECT RowID FROM PerennialRowDetail WHERE SectionID = %1 AND "
                                                  "RowNumber = '%2'")
                                       .arg(SectionID)
                                       .arg(RowNumber));
        Exec(QStringLiteral(
                 "INSERT INTO JobRowRecs (ClientID, JobNo, PdkID, PerennialID, SectionID, RowID) VALUES (1, %1, "
                 "%2, %3, %4, %5)")
                 .arg(JobNo)
                 .arg(CF::PdkVines)
                 .arg(Crop)
                 .arg(SectionID)
                 .arg(row));
        // Each call therefore adds two references, one per table, which is why the counts in the
        // tests come in twos.
        Exec(
            QStringLiteral("INSERT INTO LabrRowRecs (ClientID, JobNo, PdkID, PerennialID, SectionID, RowID) VALUES (1, "
                           "%1, %2, %3, %4, %5)")
                .arg(JobNo)
                .arg(CF::PdkVines)
                .arg(Crop)
                .arg(SectionID)
                .arg(row));
    }
    // The label of the row each table's reference of the job points at ("" when it points at no row).
    QString Referenced(const QString &Table, int JobNo)
    {
        // All three keys are joined, so a reference whose RowID has come to lie in another section
        // yields no label instead of a misleading one. The LEFT JOIN keeps the reference itself in
        // the result.
        return Scalar(
            QStringLiteral("SELECT D.RowNumber FROM %1 AS R LEFT JOIN PerennialRowDetail AS D ON (R.PerennialID = "
                           "D.PerennialID) AND (R.SectionID = D.SectionID) AND (R.RowID = D.RowID) WHERE "
                           "R.JobNo = %2")
                .arg(Table)
                .arg(JobNo));
    }
    int FClient = 0;
};

TEST_F(PerennialRowsTest, ANewSectionStepsItsPlantSpacesAndPadsItsRowNumbers)
{
    AddSection(900, 1, 10, 100, 110);
    // The step is a whole number: (110 - 100) / 9 is cut to 1, which takes the ninth row to 108,
    // and the last row is then set to 110. Labels have two digits because there are ten rows.
    EXPECT_EQ(Rows(), QStringList({"900:1:01:100", "900:2:02:101", "900:3:03:102", "900:4:04:103", "900:5:05:104",
                                   "900:6:06:105", "900:7:07:106", "900:8:08:107", "900:9:09:108", "900:10:10:110"}));
    // COUNT(DISTINCT) skips nulls, so 10 means that all ten rows are in use and each has a URI of
    // its own.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT URI) FROM PerennialRowDetail WHERE InUse <> 0")), "10");
    // A single row takes the last count.
    AddSection(901, 2, 1, 40, 44);
    // The row ID runs on from the previous section, 10 to 11, while the label starts again. The
    // plant spaces are 44, the last count, not 40.
    EXPECT_EQ(Rows().last(), "901:11:1:44"); // labels count from 1 within a new section
}

TEST_F(PerennialRowsTest, ResizingASectionMovesLaterRowsAndTheirReferencesWithThem)
{
    AddSection(900, 1, 3, 10, 10);
    AddSection(901, 2, 2, 20, 20);
    // Row IDs number the whole crop in section order: 1 to 3 belong to section 900, 4 and 5 to
    // section 901.
    EXPECT_EQ(Rows(), QStringList({"900:1:1:10", "900:2:2:10", "900:3:3:10", "901:4:1:20", "901:5:2:20"}));
    // Made before any resizing, so job 1 starts at row ID 5 and job 2 at row ID 2.
    Refer(1, 901, QStringLiteral("2"));
    Refer(2, 900, QStringLiteral("2"));

    // Grown by one: the new row takes ID 4, section 2 closes up behind it; labels never change.
    RebuildSectionRows(Crop, 900, 10, 12, 4, Spacing);
    // Rows 2 and 3 stay at 10 because the step (12 - 10) / 3 is cut to 0; the last row alone takes
    // 12.
    EXPECT_EQ(Rows(),
              QStringList({"900:1:1:10", "900:2:2:10", "900:3:3:10", "900:4:4:12", "901:5:1:20", "901:6:2:20"}));
    // Shrunk to two: the rows beyond go, the later section closes up again.
    RebuildSectionRows(Crop, 900, 10, 11, 2, Spacing);
    EXPECT_EQ(Rows(), QStringList({"900:1:1:10", "900:2:2:11", "901:3:1:20", "901:4:2:20"}));
    // Job 1's row went from ID 5 to 6 and then to 4. Had its reference stayed at 5, it would now
    // point at no row.
    for (const char *table : {"JobRowRecs", "LabrRowRecs"}) {
        EXPECT_EQ(Referenced(QLatin1String(table), 1), "2") << table;
        EXPECT_EQ(Referenced(QLatin1String(table), 2), "2") << table;
        // Both sections have a row labelled 2, so the label alone would not show that job 1 is
        // still in section 901.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT SectionID FROM %1 WHERE JobNo = 1").arg(QLatin1String(table))), "901");
    }
}

TEST_F(PerennialRowsTest, ReferencesToRowsAReductionWouldDeleteAreCounted)
{
    AddSection(900, 1, 10, 10, 10);
    EXPECT_EQ(CountReferencesBeyond(Crop, 900, 6), 0);
    Refer(1, 900, QStringLiteral("08"));
    Refer(2, 900, QStringLiteral("03"));
    EXPECT_EQ(CountReferencesBeyond(Crop, 900, 6), 2); // one job and one labour reference to row 08
    // The last argument is the number of rows kept: with 8 kept, row 08 survives and its
    // references do not count.
    EXPECT_EQ(CountReferencesBeyond(Crop, 900, 8), 0);
    // Keeping no rows puts both jobs' references at stake, in both tables.
    EXPECT_EQ(CountReferencesBeyond(Crop, 900, 0), 4);
    // Use is asked for a paddock and crop together, so references made under PdkVines do not count
    // for PdkTop.
    EXPECT_TRUE(RowsInUse(CF::PdkVines, Crop));
    EXPECT_FALSE(RowsInUse(CF::PdkTop, Crop));
}

TEST_F(PerennialRowsTest, SectionsAreNumberedAndCheckedWithinTheirCrop)
{
    EXPECT_EQ(NextSectionNumber(Crop), 1);
    AddSection(900, 4, 1, 1, 1);
    Exec(QStringLiteral(
        "INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber) VALUES (1, 99, "
        "950, 7)"));
    // One more than the crop's highest number: the free numbers 1 to 3 are not filled, and the 7
    // of crop 99 is ignored.
    EXPECT_EQ(NextSectionNumber(Crop), 5);
    // The last argument is the section being numbered, which is left out of the search so that it
    // can keep its own number.
    EXPECT_TRUE(SectionNumberInUse(Crop, 4, 901));
    EXPECT_FALSE(SectionNumberInUse(Crop, 4, 900)); // itself
    EXPECT_FALSE(SectionNumberInUse(Crop, 7, 901)); // another crop's
}

TEST_F(PerennialRowsTest, SectionsFollowTheirRowsAfterRowEdits)
{
    AddSection(900, 1, 4, 10, 13);
    AddSection(901, 2, 3, 20, 22);
    // Section 900 holds row IDs 1 to 4, so this is its last row. It still counts as a row, and its
    // 0 becomes VineLastRow.
    Exec(QStringLiteral("UPDATE PerennialRowDetail SET VineSpace = 0 WHERE SectionID = 900 AND RowID = 4"));
    // Section 901 holds row IDs 5 to 7. With 5 gone, row 6 is the first, and its new 30 must
    // become VineFirstRow.
    Exec(QStringLiteral("DELETE FROM PerennialRowDetail WHERE SectionID = 901 AND RowID = 5"));
    Exec(QStringLiteral("UPDATE PerennialRowDetail SET VineSpace = 30 WHERE SectionID = 901 AND RowID = 6"));
    ResyncSections(Crop);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NumberOfRows & ',' & VineFirstRow & ',' & VineLastRow FROM "
                                    "PerennialRowSections WHERE SectionID = 900")),
              "4,10,0");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NumberOfRows & ',' & VineFirstRow & ',' & VineLastRow FROM "
                                    "PerennialRowSections WHERE SectionID = 901")),
              "2,30,22");
}

TEST_F(PerennialRowsTest, TotalsComeFromTheRowsOrFromTheSpacings)
{
    AddSection(900, 1, 4, 100, 100); // 400 plants, 4 rows
    const TLayoutTotals totals = CalcLayoutTotals(Crop, 2.5, Spacing);
    EXPECT_EQ(totals.Rows, 4);
    EXPECT_EQ(totals.Plants, 400);
    // Areas are in hectares, hence 1500 / 10,000.
    EXPECT_DOUBLE_EQ(totals.Area, 0.15); // 400 x 2.5 m x 1.5 m = 1500 m2

    struct TCase {
        const char *Name;
        TLayoutTotals Totals;
        double Area;
        TLayoutFields Expected;
        bool Differs;
    };
    // The average row length is 400 x 1.5 / 4 = 150. Without rows, the row count 7 and length 9
    // stay as they were and only the plants are worked out.
    const TCase cases[] = {
        {"rows larger: the area grows", {0.15, 4, 400}, 0.1, {0.15, 4, 400, 150.0}, false},
        {"rows smaller: the area stays, flagged", {0.15, 4, 400}, 0.5, {0.5, 4, 400, 150.0}, true},
        {"no rows: plants from the spacings", {0, 0, 0}, 0.5, {0.5, 7, 1333, 9.0}, false},
    };
    for (const TCase &c : cases) {
        // The 7 and 9.0 match no total, so a field that was wrongly changed or wrongly left alone
        // shows up.
        TLayoutFields fields{c.Area, 7, 0, 9.0};
        EXPECT_EQ(ApplyLayoutTotals(c.Totals, 2.5, Spacing, fields), c.Differs) << c.Name;
        EXPECT_DOUBLE_EQ(fields.Area, c.Expected.Area) << c.Name;
        EXPECT_EQ(fields.NumOfRows, c.Expected.NumOfRows) << c.Name;
        EXPECT_EQ(fields.TotalPlants, c.Expected.TotalPlants) << c.Name;
        EXPECT_DOUBLE_EQ(fields.AvRowLength, c.Expected.AvRowLength) << c.Name;
    }
    // 10,000 / 2.5 / 1.5 x 0.5 = 1333.3; halves go to even.
    EXPECT_EQ(EstimatePlants(0.5, 2.5, 1.5), 1333);
    EXPECT_EQ(EstimatePlants(1, 100, 40), 2); // 2.5
    EXPECT_EQ(EstimatePlants(1, 100, 80), 1); // 1.25
    // A spacing of zero gives no plants instead of a division by zero.
    EXPECT_EQ(EstimatePlants(1, 0, 2), 0);

    // The stored area starts below the 0.15 the rows cover, so the recalculation has to raise it.
    // The spacings match those the rows were built with.
    Exec(QStringLiteral(
             "UPDATE PerennialCrops SET RowSpacing = 2.5, PlantsPerMetre = 1.5, Area = 0.1 WHERE AutoRecID = %1")
             .arg(Crop));
    RecalcPerennialLayoutTotals(Crop);
    auto stored = [&](const char *Field) {
        return Scalar(QStringLiteral("SELECT %1 FROM PerennialCrops WHERE AutoRecID = %2")
                          .arg(QLatin1String(Field))
                          .arg(Crop))
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(stored("Area"), 0.15);
    EXPECT_EQ(stored("NumOfRows"), 4);
    EXPECT_EQ(stored("TotalPlants"), 400);
    EXPECT_DOUBLE_EQ(stored("AvRowLength"), 150);
}

TEST_F(PerennialRowsTest, DeletingASectionOrTheLayoutTakesTheirRows)
{
    AddSection(900, 1, 3, 10, 10);
    AddSection(901, 2, 2, 20, 20);
    DeleteSection(900);
    // Unlike a resize, deleting a section does not close up the row IDs: section 901 keeps 4 and
    // 5.
    EXPECT_EQ(Rows(), QStringList({"901:4:1:20", "901:5:2:20"}));
    DeleteLayout(Crop);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PerennialRowSections WHERE PerennialID = %1").arg(Crop)),
              "0");
    EXPECT_TRUE(Rows().isEmpty());
}

} // namespace
