// The crop monitoring reports by crop area: the keys (a digit crop code included), nothing selected meaning every
// listed area, Type One's four sections with the jobs' notes, Type Two's records in date order with the planting
// date, irrigation and each job's notes once.

#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/cropreports/CropMonitoringByArea.h"
#include "vek/cropreports/forms/CropMonitoringByAreaForms.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QListWidget>

using namespace CroppingFixture;

namespace {

// Prints the two crop monitoring reports and fills the selection form against a seeded cropping
// client, then compares what was printed with figures known from the seed. SetUp adds the records
// and puts the recorder in place of the preview, so a test calls a report and at once reads the
// recorder's title, texts or PDF. Areas are named by keys of paddock number and crop code, "11A"
// being Creek's wheat. The irrigation flag and the preview handler are shared by the whole
// program, so TearDown puts both back.
class CropMonitoringByAreaTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        QRPreview::RegisterPreviewHandler(Recorder);
        Exec(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (81, 'Aphid count')"));
        // ItemType 0, 1 and 2 mark a disease, an insect and a weed. The job 71 records on 91 and
        // 92 are both of CmonType 1, so this type alone can part Stripe rust from Aphid in the
        // sections.
        for (const auto &[id, name, type] : {std::tuple{91, "Stripe rust", 0}, {92, "Aphid", 1}, {93, "Ryegrass", 2}})
            Exec(QStringLiteral("INSERT INTO TargetsList (ClientID, ItemID, ItemName, ItemType) VALUES (1, %1, '%2', %3)")
                     .arg(id).arg(QLatin1String(name)).arg(type));
        // Creek's wheat: an observation and a weed on one job, a disease and an insect on the next; a second crop
        // coded "0" with one observation.
        Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, Area, PABRID) VALUES (1, %1, "
                            "'2024', '0', %2, 5, 0)").arg(PdkCreek).arg(CropBarley));
        // The chained arg() fills both places of %1, so job 70 gets the comment 'c70'. Its date is
        // 45400 + 70 = 45470, a day before job 71's, which gives the date order something to show.
        for (const auto &[job, code, kind, item, reading] :
             {std::tuple{70, "A", 0, 81, 12.0}, {70, "A", 2, 93, 4.0}, {71, "A", 1, 91, 2.0}, {71, "A", 1, 92, 7.0},
              {72, "0", 0, 81, 1.0}})
            Exec(QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, CmonType, "
                                "ProblemID, Reading, Comment) VALUES (1, %1, %2, '2024', '%3', %4, 0, %5, %6, %7, 'c%1')")
                     .arg(job).arg(PdkCreek).arg(QLatin1String(code)).arg(45400 + job).arg(kind).arg(item).arg(reading));
        // Job 70 has two records but one note: printed with each record, the note would be counted
        // twice. Job 72, on the crop "0", has none.
        Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, 70, 'Scout the north end')"));
        Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, 71, 'Spray soon')"));
        Exec(QStringLiteral("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, MainCrop) "
                            "VALUES (1, 73, %1, '2024', 'A', 45383, 0, -1)").arg(PdkCreek));
    }
    void TearDown() override
    {
        // The recorder belongs to this test, so it is taken out of the program-wide handler before
        // the fixture goes.
        QRPreview::RegisterPreviewHandler(nullptr);
        ProgramOptions::Flags().Irrigation = false;
        TCroppingClientTest::TearDown();
    }
    // Counts whole texts equal to Text, not parts of them, so "No" is not found inside a longer
    // word.
    int Count(const QString &Text) const { return int(Recorder->Texts.count(Text)); }
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
};

} // namespace

// The code is cut from the right end: "1230" is paddock 123 with crop "0". Reading digits from the
// left would take all four as the paddock and leave no code. Key() must put the same text together
// again.
TEST(CropMonitoringKeys, TheLastCharacterIsTheCropCode)
{
    const struct {
        const char *Key;
        int PdkID;
        const char *Code;
    } cases[] = {{"1234A", 1234, "A"}, {"1230", 123, "0"}, {"77%", 77, "%"}};
    for (const auto &c : cases) {
        int pdk = 0;
        QString code;
        ASSERT_TRUE(CropMonitoringByArea::SplitKey(QLatin1String(c.Key), pdk, code)) << c.Key;
        EXPECT_EQ(pdk, c.PdkID);
        EXPECT_EQ(code, QLatin1String(c.Code));
        EXPECT_EQ(CropMonitoringByArea::Key(pdk, code), QLatin1String(c.Key));
    }
    int pdk = 0;
    QString code;
    // One character can be the code but leaves no paddock number, so the key is refused.
    EXPECT_FALSE(CropMonitoringByArea::SplitKey(QStringLiteral("A"), pdk, code));
}

TEST_F(CropMonitoringByAreaTest, TypeOneSortsEachAreasRecordsIntoItsFourSections)
{
    // The file name has to be set before the report runs, since its pages are read back right
    // after it.
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("sections.pdf"));
    CropMonitoringByAreaForms::ShowCropMonitoringSectionsReport(QStringLiteral("2024"),
                                                                {QStringLiteral("11A"), QStringLiteral("110")});
    // Two areas make one report, not one report each.
    ASSERT_EQ(Recorder->Calls, 1);
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_FALSE(pages.empty());
    for (const char *text : {"Wheat - Mace [A]", "RECOMMENDATIONS/NOTES", "Scout the north end", "Ryegrass"})
        EXPECT_TRUE(pages.front().join(u'\n').contains(QLatin1String(text))) << text;
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("crop-monitoring-type-one.png"), 0.01));
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Crop Monitoring Report"));
    const QStringList &t = Recorder->Texts;
    EXPECT_TRUE(t.contains(QStringLiteral("Wheat - Mace [A]"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("40.00")));
    // The heading stands once in each of the two areas, although the barley has no weed record.
    EXPECT_EQ(Count(QStringLiteral("WEEDS ")), 2);
    // Weeds, insects, observations, diseases: each reading under its own heading.
    const int weeds = int(t.indexOf(QStringLiteral("WEEDS "))), insects = int(t.indexOf(QStringLiteral("INSECTS"))),
              observations = int(t.indexOf(QStringLiteral("OBSERVATIONS"))), diseases = int(t.indexOf(QStringLiteral("DISEASES")));
    // Finds the first text equal to Item, so "Aphid" does not stop at "Aphid count". A missing
    // item gives -1, which fails the comparison with the heading before it.
    const auto at = [&](const char *Item) { return int(t.indexOf(QLatin1String(Item))); };
    EXPECT_TRUE(weeds < at("Ryegrass") && at("Ryegrass") < insects) << t.join('|').toStdString();
    EXPECT_TRUE(insects < at("Aphid") && at("Aphid") < observations);
    EXPECT_TRUE(observations < at("Aphid count") && at("Aphid count") < diseases);
    EXPECT_GT(at("Stripe rust"), diseases);
    EXPECT_TRUE(t.contains(QStringLiteral("12.0")));
    // Each job's notes once after the area's sections; the second area has none and the barley's reading.
    EXPECT_EQ(Count(QStringLiteral("Scout the north end")), 1) << t.join('|').toStdString();
    EXPECT_EQ(Count(QStringLiteral("Spray soon")), 1);
    // The barley was seeded without a variety, so two blanks are left between the dash and its
    // code.
    EXPECT_TRUE(t.contains(QStringLiteral("Barley -  [0]"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1.0")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CropMonitoringByAreaTest, TypeTwoListsByDateWithPlantingIrrigationAndEachJobsNotesOnce)
{
    for (const bool irrigation : {false, true}) {
        ProgramOptions::Flags().Irrigation = irrigation;
        CropMonitoringByAreaForms::ShowCropMonitoringDetailsReport(QStringLiteral("2024"),
                                                                   {QStringLiteral("11A"), QStringLiteral("10A")});
        const QStringList &t = Recorder->Texts;
        // Creek has no irrigation records; Top has, which show only with the feature on.
        EXPECT_EQ(Count(QStringLiteral("Yes")), irrigation ? 1 : 0) << t.join('|').toStdString();
        // With irrigation off both areas say "No", which makes 2. With it on, Top turns to "Yes"
        // and Creek's is the one left.
        EXPECT_EQ(Count(QStringLiteral("No")), irrigation ? 1 : 2);
        // The count stays 1 on the second pass too, so the recorder's texts are those of the
        // latest report, not of both passes together.
        EXPECT_EQ(Count(QStringLiteral("Scout the north end")), 1) << t.join('|').toStdString();
        EXPECT_EQ(Count(QStringLiteral("Spray soon")), 1);
        EXPECT_TRUE(t.contains(SysUtils::DateToStr(45383))); // Creek's planting
        EXPECT_TRUE(t.contains(QStringLiteral("Mace [A]")));
        EXPECT_TRUE(t.contains(QStringLiteral("40.00 Ha.")));
        // Date order: the job 70 records before job 71's.
        EXPECT_LT(t.indexOf(QStringLiteral("Ryegrass")), t.indexOf(QStringLiteral("Stripe rust")));
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CropMonitoringByAreaTest, TheSelectionFormListsTheSeasonsMonitoredAreasAndReportsAllWithoutASelection)
{
    TPdkSelector3 form;
    form.OfferSeasons(QStringLiteral("2024"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Crop Monitoring Reports"));
    EXPECT_EQ(form.SeasonCombo->currentText(), QStringLiteral("2024"));
    // Top's wheat (the base data's records), Creek's wheat and its crop "0".
    ASSERT_EQ(form.AvailablePdks->count(), 3);
    QStringList all = form.Keys();
    // Sorting takes the list's own order out of the comparison; "0" comes before "A", hence "110"
    // before "11A".
    all.sort();
    EXPECT_EQ(all, (QStringList{QStringLiteral("10A"), QStringLiteral("110"), QStringLiteral("11A")}));
    EXPECT_TRUE(form.btnOK->isEnabled());
    SaveShot(&form, QStringLiteral("crop-monitoring-by-area-outline.png"));
    form.cbDisplayAsList->setChecked(true);
    // One selected area narrows the keys from all three to its own; with none selected, Keys()
    // gave the full list above.
    form.AvailablePdks->item(0)->setSelected(true);
    SaveShot(&form, QStringLiteral("crop-monitoring-by-area-list.png"));
    EXPECT_EQ(form.Keys().size(), 1);
    form.Generate();
    EXPECT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
