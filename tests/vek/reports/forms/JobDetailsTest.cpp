// The job details sheet on the cropping fixture: job 1 grown to hold chemicals with their spray, weather, target
// and batch, hay and straw, crop monitoring of three kinds and a disease assessment beside its machinery, labour
// and notes; the sections in the sheet's order with their figures, the job-number label, the logo and export rules
// of the composite, sections without rows freed at once; and jobs that give the areas section alone.
#include "vek/reports/forms/JobDetails.h"

#include "tests/support/TestSupport.h"
#include "tests/vek/reports/ListingSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

const QString AreasTitle = QStringLiteral("Paddock Diary Event 6/05/2024 - 2024");

class JobDetailsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        ResetReportOwners();
        CroppingFixture::BuildWithSettingsIn({2, 3, 4});
        const char *rows[] = {
            "UPDATE ChemRecs SET SprayID = 900, ChemRecsKey = 901, BatchID = 902, AmountToDeductFromInventory = 15 "
            "WHERE JobNo = 1",
            "INSERT INTO ChemRecsSpray (ClientID, SprayID, SprayerMethodID, WaterRate, TankVolume, BandPc) VALUES (1, 900, 2, "
            "80, 1000, 50)",
            "INSERT INTO ChemRecsWeather (ClientID, SprayID, Temp, Humidity, WindStr, WindDir) VALUES (1, 900, 21.5, 40, 12, "
            "'NW')",
            "INSERT INTO TargetsList (ClientID, ItemID, ItemName, ItemType) VALUES (1, 61, 'Ryegrass', 1)",
            "INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID, Result) VALUES (1, 901, 61, 90)",
            "INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) VALUES (1, 950, 'Shed 2')",
            "INSERT INTO ChemRecsBatch (ClientID, JobNo, BatchID, LocID, BatchNo, Quantity, BatchPC) VALUES (1, 1, 902, 950, "
            "'B-17', 12.5, 100)",
            "INSERT INTO HarvRecsOther (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, HarvType, TotUnits) VALUES "
            "(1, 1, 10, '2024', 'A', #5/6/2024#, 0, 'S', 30)",
            "INSERT INTO HarvRecsOther (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, HarvType, TotUnits) VALUES "
            "(1, 1, 10, '2024', 'A', #5/6/2024#, 0, 'H', 12)",
            "INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, CmonType, Reading) VALUES (1, 1, "
            "10, '2024', 'A', #5/6/2024#, 0, 2, 4)",
            "INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, CmonType, Reading) VALUES (1, 1, "
            "10, '2024', 'A', #5/6/2024#, 0, 0, 7)",
            "INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, CmonType, Reading) VALUES (1, 1, "
            "10, '2024', 'A', #5/6/2024#, 0, 4, 9)",
            "INSERT INTO DiseaseAssessmentRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate) VALUES (1, 1, 10, '2024', "
            "'A', #5/6/2024#)",
            "INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier) VALUES (3, 1, 'Kim O''Neil')"};
        for (const char *sql : rows)
            Exec(QLatin1String(sql));
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        JobDetails::JobNumbersOnJobSheets() = false;
        ProgramOptions::Flags().ReportLogo = false;
        ResetReportOwners();
        TVekDataFixture::TearDown();
    }
    QStringList Column(const char *Name) const { return Recorder->ByName.value(QString::fromLatin1(Name)); }
    std::shared_ptr<TPdfRecorder> Recorder = std::make_shared<TPdfRecorder>();
};

TEST_F(JobDetailsTest, SectionsInTheSheetsOrderWithTheirFigures)
{
    JobDetails::JobNumbersOnJobSheets() = true;
    Recorder->Shot = QStringLiteral("job-details.png");
    JobDetails::ShowDiaryJobDetails(JobChemAndMach);
    ASSERT_EQ(Recorder->Calls, 1);
    // Chemicals then spray conditions, production by type, machinery, monitoring kinds 0 and 2 (kind 4 and the
    // disease assessment give none), labour (no contractors), notes.
    const QStringList titles{AreasTitle,
                             QStringLiteral("Chemical Applications"),
                             QStringLiteral("Spray Conditions"),
                             QStringLiteral("Hay Production Details"),
                             QStringLiteral("Straw Production Details"),
                             QStringLiteral("Machine Details"),
                             QStringLiteral("Crop Monitoring Details"),
                             QStringLiteral("Weed Count Details"),
                             QStringLiteral("Labour Details"),
                             QStringLiteral("Job Notes")};
    EXPECT_EQ(Column("QRTitle"), titles);
    EXPECT_EQ(Recorder->Pages, Recorder->Again);
    // Every page's header carries the job number.
    EXPECT_EQ(Column("lblJobNumber"), QStringList(Recorder->Pages.size(), QStringLiteral("Job Number : 1")));
    // The chemical: its total to deduct, target with result, batch with location, quantity and share.
    EXPECT_TRUE(Column("lblTotalUnits").value(0).startsWith(QStringLiteral("15 ")));
    EXPECT_EQ(Column("memTargets"), QStringList{"Ryegrass"});
    EXPECT_EQ(Column("memResults"), QStringList{"90"});
    EXPECT_EQ(Column("memBatchNo"), QStringList{"B-17"});
    EXPECT_EQ(Column("memLocation"), QStringList{"Shed 2"});
    EXPECT_EQ(Column("memQuantity"), QStringList{"12.5"});
    EXPECT_EQ(Column("memBatchPc"), QStringList{"100%"});
    // The spray and its weather.
    EXPECT_EQ(Column("lblWaterRate"), QStringList{"80"});
    EXPECT_EQ(Column("lblBand"), QStringList{"50%"});
    EXPECT_EQ(Column("lblTemp"), QStringList{QStringLiteral("21.5") + QChar(0x00B0) + u'C'});
    EXPECT_EQ(Column("lblWindSpeed"), QStringList{"12 Km/Hr"});
    // Hay and straw each with its own rows' units; the readings of the two monitoring kinds.
    EXPECT_EQ(Column("lblTotalUnits").mid(1), (QStringList{"12 ", "30 "}));
    EXPECT_EQ(Column("lblReading"), (QStringList{"7", "4"}));
    EXPECT_EQ(Column("lblName"), QStringList{"Kim O'Neil"});
    EXPECT_EQ(Column("lblHours"), (QStringList{"3", "3"}));
    EXPECT_EQ(Column("memNotes"), QStringList{"Sprayed before rain"});
    // Every section freed with the sheet.
    EXPECT_EQ(TJobSectionForm::LiveCount(), 0);
}

TEST_F(JobDetailsTest, TheCompositeCopiesExportAndKeepsTheLogoOnTheFirstSection)
{
    TfmViewActivitiesDiaryJob sheet;
    sheet.JobNo = JobChemAndMach;
    sheet.BuildJobReports();
    // Sections without rows (irrigation, contractors, rows...) were freed as soon as they were made.
    EXPECT_EQ(TJobSectionForm::LiveCount(), int(sheet.Reports.size()));
    EXPECT_EQ(sheet.Reports.size(), 10u);
    ProgramOptions::Flags().ReportLogo = true;
    sheet.ExportFlag = false;
    sheet.QRCompositeReport1AddReports();
    ASSERT_EQ(sheet.QRCompositeReport1.Reports().size(), sheet.Reports.size());
    for (size_t i = 0; i < sheet.Reports.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sheet.QRCompositeReport1.Reports()[i], &sheet.Reports[i]->QR);
        EXPECT_EQ(sheet.Reports[i]->QRReportLogo->Enabled(), i == 0);
        EXPECT_FALSE(sheet.Reports[i]->ExportAllowed);
        EXPECT_FALSE(sheet.Reports[i]->QR.OnPreview);
    }
    sheet.FreeReports();
    EXPECT_EQ(TJobSectionForm::LiveCount(), 0);
}

TEST_F(JobDetailsTest, JobsThatGiveTheAreasAlone)
{
    const struct {
        int Job;
        QString Title;
    } cases[] = {{JobDisease, AreasTitle}, {999, QStringLiteral("Paddock Diary Event  - ")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Job);
        JobDetails::ShowDiaryJobDetails(c.Job);
        EXPECT_EQ(Column("QRTitle"), QStringList{c.Title});
    }
    // A fertiliser without batches prints no batch headings; a record without hours no rate per hour.
    Exec(QStringLiteral("INSERT INTO IrriRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, Hours, AppRate) "
                        "VALUES (1, 2, 10, '2024', 'A', #5/6/2024#, 0, 0, 7)"));
    JobDetails::ShowDiaryJobDetails(JobFert);
    EXPECT_TRUE(Column("memBatchNoHead").isEmpty());
    EXPECT_EQ(Column("lblFertilizer"), QStringList{"Urea"});
    EXPECT_EQ(Column("lblApplied"), QStringList{"7 mm"});
    EXPECT_TRUE(Column("lblRatePerHour").isEmpty() || Column("lblRatePerHour") == QStringList{QString()});
}

} // namespace

namespace {

// The harvest block's further monitoring lines: printed for items other than the block line's while that one has an
// ID; a first item without one stops them.
TEST_F(JobDetailsTest, HarvestMonitoringLinesFollowTheBlocksFirstItem)
{
    for (const char *sql : {"UPDATE HarvRecs SET HarvRecsKey = 601, Class = 'APW' WHERE JobNo = 6",
                            "INSERT INTO HarvestTests (ID, LongName, ShortName) VALUES (31, 'Protein', 'P')",
                            "INSERT INTO HarvestTests (ID, LongName, ShortName) VALUES (32, 'Moisture', 'M')",
                            "INSERT INTO HarvRecsMon (ClientID, HarvRecsKey, HarvMonID, MonItemValue) VALUES (1, 601, 31, 11.5)",
                            "INSERT INTO HarvRecsMon (ClientID, HarvRecsKey, HarvMonID, MonItemValue) VALUES (1, 601, 32, 9.2)"})
        Exec(QLatin1String(sql));
    JobDetails::ShowDiaryJobDetails(JobHarvest);
    EXPECT_EQ(Column("lblClass"), QStringList{"APW"});
    EXPECT_EQ(Column("lblBlockMonItem"), QStringList{"Protein"});
    EXPECT_EQ(Column("lblBlockMonValue"), QStringList{"11.5"});
    EXPECT_EQ(Column("lblMonItem"), QStringList{"Moisture"});
    EXPECT_EQ(Column("lblMonValue"), QStringList{"9.2"});
    // A first item without an ID (it sorts first) stops the further lines.
    Exec(QStringLiteral("INSERT INTO HarvRecsMon (ClientID, HarvRecsKey, HarvMonID, MonItemValue) VALUES (1, 601, 0, 5)"));
    JobDetails::ShowDiaryJobDetails(JobHarvest);
    EXPECT_EQ(Column("lblBlockMonValue"), QStringList{"5"});
    EXPECT_TRUE(Column("lblMonItem").isEmpty());
}

// The rows of a job over two paddocks against the rows and plants of both.
TEST_F(JobDetailsTest, RowSummaryComparesTheJobsRowsWithItsPaddocks)
{
    for (const char *sql : {"UPDATE PdkStats SET NumOfRows = 20, TotalPlants = 2000 WHERE PdkID = 10",
                            "UPDATE PdkStats SET NumOfRows = 10, TotalPlants = 500 WHERE PdkID = 13",
                            "UPDATE PdkStats SET NumOfRows = 99, TotalPlants = 9999 WHERE PdkID = 11",
                            "INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, RowNumber, VineSpace) "
                            "VALUES (1, 1, 1, 501, 3, 40)",
                            "INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, RowNumber, VineSpace) "
                            "VALUES (1, 1, 1, 502, 4, 35)",
                            "INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, RowNumber, VineSpace) "
                            "VALUES (1, 1, 1, 503, 1, 25)",
                            "INSERT INTO JobRowRecs (ClientID, JobNo, PdkID, PerennialID, SectionID, RowID) VALUES (1, 5, 10, 1, 1, 501)",
                            "INSERT INTO JobRowRecs (ClientID, JobNo, PdkID, PerennialID, SectionID, RowID) VALUES (1, 5, 10, 1, 1, 502)",
                            "INSERT INTO JobRowRecs (ClientID, JobNo, PdkID, PerennialID, SectionID, RowID) VALUES (1, 5, 13, 1, 1, 503)"})
        Exec(QLatin1String(sql));
    JobDetails::ShowDiaryJobDetails(JobManual);
    EXPECT_EQ(Column("QRTitle").mid(1), (QStringList{"Manual Task Details", "Row Details"}));
    EXPECT_EQ(Column("lblPaddock"), (QStringList{"Top", "Top", "Vines"}));
    EXPECT_EQ(Column("lblRowNumber"), (QStringList{"3", "4", "1"}));
    EXPECT_EQ(Column("lblPlants"), (QStringList{"40", "35", "25"}));
    // Three of the 30 rows of Top and Vines, 100 of their 2,500 plants.
    EXPECT_EQ(Column("lblRowsUsed"), QStringList{"3 out of 30"});
    EXPECT_EQ(Column("lblPlantsUsed"), QStringList{"100 out of 2500"});
}

} // namespace

namespace {

// A database error while the sheet is built reaches the caller after the busy cursor is reset and every section
// made so far is freed; nothing is previewed.
TEST_F(JobDetailsTest, ADatabaseErrorLeavesNothingBehind)
{
    Exec(QStringLiteral("DROP TABLE JobNotes"));
    EXPECT_ANY_THROW(JobDetails::ShowDiaryJobDetails(JobChemAndMach));
    EXPECT_EQ(Global::BusyCount(), 0);
    EXPECT_EQ(TJobSectionForm::LiveCount(), 0);
    EXPECT_EQ(Recorder->Calls, 0);
}

} // namespace

namespace {

// A job's sheet is one document: each section goes on under the one before while its heading fits, so a small
// job's sheet is one page with one page header and one footer.
TEST_F(JobDetailsTest, ASmallJobsSheetIsOnePage)
{
    for (int job : {JobFert, JobManual, JobChemAndMach}) {
        SCOPED_TRACE(job);
        JobDetails::ShowDiaryJobDetails(job);
        ASSERT_EQ(Recorder->Pages.size(), 1u);
        const QStringList texts = Recorder->Pages[0].split(u'|');
        EXPECT_EQ(texts.count(QStringLiteral("Page 1")), 1);
        EXPECT_EQ(texts.count(QStringLiteral("VEK 7.2.9 Report")), 1);
        EXPECT_EQ(texts.value(2), AreasTitle);
        EXPECT_EQ(Recorder->Pages, Recorder->Again);
    }
}

} // namespace
