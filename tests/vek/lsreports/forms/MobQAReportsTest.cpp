// The mob quality-assurance reports on the month of livestock data: the withholding, E.S.I. and hormone growth
// promotant listings of the treatments of the period with their safe dates and administrators, and the selector.

#include "tests/vek/lsreports/StockReturnFixture.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/support/TestSupport.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/lsreports/forms/MobQAReports.h"
#include "vek/reports/ReportSelections.h"
#include "vek/db/FarmFilterServices.h"

#include <QComboBox>
#include <QLabel>

#include "lib/ovcont/DatePanel.h"

namespace {

// Checks the three treatment listings, and the form that offers them, against four treatments with
// two products. SetUp() stores the products, the treatments and the workers, and the recorder,
// registered as the preview handler, keeps what each report prints. The listings are chosen by
// number: 0 for withholding, 1 for E.S.I. and 2 for hormone growth promotants, and the same number
// must go to MobQASQL() and to RunMobQAReport(). A safe date is the treatment date plus the
// product's period in days. The preview handler and the selections outlive a test, so TearDown()
// clears them.
class MobQAReportsTest : public TStockReturnTest {
protected:
    void SetUp() override
    {
        TStockReturnTest::SetUp();
        TestSupport::PinFormatSettings();
        ReportSelections::ResetSelections();
        QRPreview::RegisterPreviewHandler(Recorder);
        using LSBoundSQL::Insert;
        // The drench has two different periods, so a listing that took the wrong one would print
        // other safe dates. The implant has neither period and only the HGP flag, which keeps it
        // out of the first two listings. The drench's name holds quotes, a semicolon and %2 and
        // must be printed unchanged.
        const struct {
            int ID;
            const char *Name;
            int Withhold, ESI;
            bool HGP;
        } products[] = {{801, "Drench O'Neil \"Big\";%2", 14, 21, false}, {802, "Implant", 0, 0, true}};
        for (const auto &p : products)
            Insert(QStringLiteral("Consumables"), {{QStringLiteral("ClientID"), 1},
                                                   {QStringLiteral("ConID"), p.ID},
                                                   {QStringLiteral("Consumable"), QString::fromUtf8(p.Name)},
                                                   {QStringLiteral("Type"), 16},
                                                   {QStringLiteral("WithHold"), p.Withhold},
                                                   {QStringLiteral("ESI"), p.ESI},
                                                   {QStringLiteral("HGP"), LSBoundSQL::YesNo(p.HGP)}});
        using namespace LivestockFixture;
        // Key ties a treatment to the workers who gave it; 0 means that none are recorded. Day(5,
        // 8) is 5 August, outside the July period, so the rams' second drench must not appear.
        const struct {
            int Mob, Pdk, Con;
            TDateTime Date;
            const char *Batch;
            int Key;
        } treatments[] = {{MobRams, PdkTop, 801, Day(5), "B1", 900},
                          {MobEwes, PdkFlat, 801, Day(6), "B2", 0},
                          {MobSteers, PdkRidge, 802, Day(7), "", 0},
                          {MobRams, PdkTop, 801, Day(5, 8), "B3", 0}}; // after the period
        // The four rows share job 700, so the job number cannot tell the treatments apart; the
        // workers hang on MobRecsKey instead.
        for (const auto &t : treatments)
            Insert(QStringLiteral("ls_MobRecs"), {{QStringLiteral("ClientID"), 1},
                                                  {QStringLiteral("JobNo"), 700},
                                                  {QStringLiteral("MobID"), t.Mob},
                                                  {QStringLiteral("PdkID"), t.Pdk},
                                                  {QStringLiteral("TheDate"), double(t.Date)},
                                                  {QStringLiteral("ConID"), t.Con},
                                                  {QStringLiteral("RateHd"), 2.5},
                                                  {QStringLiteral("BatchNo"), QString::fromLatin1(t.Batch)},
                                                  {QStringLiteral("MobRecsKey"), t.Key},
                                                  {QStringLiteral("PABRID"), 0},
                                                  {QStringLiteral("Group"), QStringLiteral("Drenched")}});
        for (const auto &[id, name] : {std::pair{1, "Jo O'Neil"}, std::pair{2, "Sam"}}) {
            Insert(QStringLiteral("LabrList"), {{QStringLiteral("LabrID"), id},
                                                {QStringLiteral("LabrName"), QString::fromLatin1(name)},
                                                {QStringLiteral("ClientID"), 1}});
            // Both workers are tied to key 900, the rams' drench of 5 July, which gives one
            // treatment with two administrators.
            Insert(QStringLiteral("LabrRecs"),
                   {{QStringLiteral("ClientID"), 1}, {QStringLiteral("WorkRecsKey"), 900}, {QStringLiteral("LabrID"), id}});
        }
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        TStockReturnTest::TearDown();
    }
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    std::shared_ptr<TNamedRecorder> Recorder = std::make_shared<TNamedRecorder>();
};

} // namespace

// Runs the listings in turn and then repeats two of them under a farm filter. Column() gives one
// value per printed row, blank ones included, so the lists also fix the number of rows.
TEST_F(MobQAReportsTest, WithholdingESIAndHGPListings)
{
    const QString suffix = QStringLiteral(" Between 1/07/2024 and 31/07/2024");
    Recorder->Shot = QStringLiteral("mob-qa-withholding.png");
    MobQAReports::RunMobQAReport(0, MobQAReports::MobQASQL(0, Day(1), Day(31)), suffix);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Withholding Period  Report Between 1/07/2024 and 31/07/2024"));
    // The drenched rams and ewes of July, by category, sub-category and date; the administrators of each.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMobCode")),
              (QStringList{QStringLiteral("M-22-001-01A"), QStringLiteral("F-22-002-01A")}));
    // With 14 days, 5 July gives 19 July and 6 July gives 20 July.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSafeDate")),
              (QStringList{QStringLiteral("19/07/2024"), QStringLiteral("20/07/2024")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtPeriod")), (QStringList{QStringLiteral("14"), QStringLiteral("14")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtRateHd")), (QStringList{QStringLiteral("2.5"), QStringLiteral("2.5")}));
    // The names stand in one field, one to a line. The ewes' drench has key 0, so its field is
    // blank but its row is still printed.
    EXPECT_EQ(Recorder->Column(QStringLiteral("memAdministrators")),
              (QStringList{QStringLiteral("Jo O'Neil\nSam"), QString()}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtConsumable")).first(), QStringLiteral("Drench O'Neil \"Big\";%2"));

    MobQAReports::RunMobQAReport(1, MobQAReports::MobQASQL(1, Day(1), Day(31)), suffix);
    EXPECT_EQ(Recorder->Title, QStringLiteral("E.S.I. Period  Report Between 1/07/2024 and 31/07/2024"));
    // The same two treatments with the 21 days of the E.S.I. period: 5 July gives 26 July and 6
    // July gives 27 July.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSafeDate")),
              (QStringList{QStringLiteral("26/07/2024"), QStringLiteral("27/07/2024")}));

    MobQAReports::RunMobQAReport(2, MobQAReports::MobQASQL(2, Day(1), Day(31)), suffix);
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMobCode")), QStringList{QStringLiteral("U-22-005-02A")});
    // The one row is there with a blank date, because the implant has no period to count from. The
    // heading of that column is not printed either.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSafeDate")), QStringList{QString()});
    EXPECT_TRUE(Named(QStringLiteral("lblSafeDate")).isEmpty());
    EXPECT_TRUE(Recorder->Texts.join(u' ').contains(QStringLiteral("Hormone Growth Promotant")));

    // A user who sees only Riverbend: the steers' implant on Hillside is not listed, the drenches are.
    Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded = [](const QString &Farm) {
        return Farm.trimmed().compare(LivestockFixture::FarmRiverName, Qt::CaseInsensitive) == 0;
    };
    MobQAReports::RunMobQAReport(2, MobQAReports::MobQASQL(2, Day(1), Day(31)), suffix);
    EXPECT_TRUE(Recorder->Rows.empty());
    MobQAReports::RunMobQAReport(0, MobQAReports::MobQASQL(0, Day(1), Day(31)), suffix);
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMobCode")).size(), 2);
    // This fixture's TearDown() does not touch the farm filter, so the test takes it off itself;
    // left in place it would narrow the reports of later tests.
    Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded = nullptr;
}

// Works the form directly, without the menu or a modal runner, and checks that the chosen entry
// and dates reach the report.
TEST_F(MobQAReportsTest, TheSelectorsEntriesAndRun)
{
    auto form = T_ReportSelector::Create<TMobHistoryRepsForm3>();
    form->show();
    QApplication::processEvents();
    // Stops here if the count is off, because the entries below are picked by index.
    ASSERT_EQ(form->cbReportList->count(), 3);
    EXPECT_EQ(form->cbReportList->itemText(2), QStringLiteral("Mob Hormone Growth Promotant Status"));
    SaveShot(form.get(), QStringLiteral("mob-qa-selector.png"));
    form->cbReportList->setCurrentIndex(1);
    // The change handler is called outright, so the story text checked next does not depend on a
    // signal having been delivered.
    form->cbReportListChange();
    EXPECT_TRUE(form->TheStory->text().contains(QStringLiteral("E.S.I. periods")));
    form->DatePanel1->SetFromDate(Day(1));
    // The last day counts as part of the period: the rams' drench of 5 July is listed, while the
    // ewes' of 6 July falls one day outside.
    form->DatePanel1->SetToDate(Day(5));
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMobCode")), QStringList{QStringLiteral("M-22-001-01A")});
}
