// "Daily Liveweight Gain Projection Report Options" offscreen on the animal fixture: the stories, the third sort
// choice and the target page per type, the calculation options' enabling, the note when no animal is chosen, and a
// generation whose listing shows the chosen animals' gains under its title with the type's columns, the work table
// dropped afterwards; the options kept across two windows.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/base/VekMessage.h"
#include "vek/traits/forms/LiveweightGainReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// Leaves one animal with a known gain: the sire weighs 300 on 1 March and 330 on 31 March 2024, 30
// over 30 days, so 1 a day. No other animal has a weighing, so the numbers expected below depend
// on these two rows alone.
class LiveweightGainReport_ : public TRegisterFormFixture {
protected:
    void SetUp() override
    {
        TRegisterFormFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        Exec(S("DELETE FROM SA_WeightRecs"));
        // The dates are stored as whole day numbers, so the encoded date goes through double to
        // int; the two differ by 30.
        const int d1 = int(double(SysUtils::EncodeDate(2024, 3, 1))), d31 = int(double(SysUtils::EncodeDate(2024, 3, 31)));
        Exec(S("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, %1, 1, %2, 300)")
                 .arg(Sire)
                 .arg(d1));
        Exec(S("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, %1, 1, %2, 330)")
                 .arg(Sire)
                 .arg(d31));
        // Every message is answered with Yes and kept as "heading|text", so no message window
        // waits for a user during a test.
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Shown << R.Heading + u'|' + R.Text;
            return int(VekMessage::mrYes);
        });
    }
    void TearDown() override
    {
        // The presenter captures this fixture, so it is taken away before the fixture ends.
        VekMessage::SetPresenter(nullptr);
        ConfigFiler::FinaliseConfigFiler();
        TRegisterFormFixture::TearDown();
    }
    // Grows through a test and is not cleared in between, so comparing it with a complete list
    // also proves that no other message came earlier.
    QStringList Shown;
};

TEST_F(LiveweightGainReport_, TheTypeSetsStorySortChoiceAndTargetPage)
{
    auto f = TfmSARepSel::Create<TfmSARep_DLWG>();
    // isVisible() is false for a child of a hidden window, so the check of the third sort choice
    // needs the window shown.
    f->show();
    EXPECT_EQ(f->windowTitle(), S("Daily Liveweight Gain Projection Report Options"));
    // The position of a row equals its type, its index in the report list and its target page.
    // Type 2 hides the third sort choice, whose caption is then expected to read as under type 1.
    const struct {
        int Type;
        const char *Story, *Third;
        bool ThirdShown;
    } cases[] = {
        {0, "This report will list the dates your Animals will reach the specified target weight.", "Days to Target Weight", true},
        {1, "This report will list the weights your Animals will reach at the specified target date.", "Weight at Target Date", true},
        {2, "This report will list all Animals with a calculated Dialy Liveweight Gain value using your selected options.",
         "Weight at Target Date", false},
    };
    // Checked before the loop so that the step to type 2, which hides this choice, has a check to
    // pass on.
    f->rbSortValue->setChecked(true);
    for (const auto &c : cases) {
        f->cbReportList->setCurrentIndex(c.Type);
        EXPECT_EQ(f->TheStory->text(), S(c.Story));
        EXPECT_EQ(f->rbSortValue->text(), S(c.Third));
        EXPECT_EQ(f->rbSortValue->isVisible(), c.ThirdShown);
        EXPECT_EQ(f->nbTarget->currentIndex(), c.Type);
    }
    // Type 2 passes the third choice's check to the gain.
    EXPECT_TRUE(f->rbSortGain->isChecked());

    // Sets a known start: click() does nothing on a disabled button, so the calculation must be on
    // before a range can be clicked, and the later click on this box must turn it off.
    f->cbxCalcDLWG->setChecked(true);
    f->rbDateRange->click();
    EXPECT_TRUE(f->edCalcFrom->isEnabled());
    f->rbLastTwo->click();
    EXPECT_FALSE(f->edCalcFrom->isEnabled());
    EXPECT_TRUE(f->lblNote->isEnabled());
    f->cbxCalcDLWG->click();
    EXPECT_FALSE(f->rbAllRecords->isEnabled());
    EXPECT_FALSE(f->lblNote->isEnabled());
}

TEST_F(LiveweightGainReport_, GenerateListsTheChosenAnimalsAndDropsTheWorkTable)
{
    auto f = TfmSARepSel::Create<TfmSARep_DLWG>();
    f->ShowAnimalsItem = f->ShowItem(AnimalRegister::stMales);
    f->show();
    f->cbReportList->setCurrentIndex(0);
    f->edTargetWeight->setText(S("400"));
    f->cbxCalcDLWG->setChecked(true);
    f->rbAllRecords->setChecked(true);
    // Differs from the sire's recorded gain of 1 on purpose of telling them apart: at 0.5 the 70
    // still missing would take 140 days, not the 70 expected below.
    f->edDefaultGain->setText(S("0.5"));
    int previews = 0;
    f->OnPreview = [&](T_StdListingForm &L) { ++previews; (void)L; };
    // The first run has no animal selected: it must end with the note and without a preview.
    f->btnGenerateReportClick();
    EXPECT_EQ(Shown, QStringList{S("Please Note|Please select at least one Animal before proceeding.")});
    EXPECT_EQ(previews, 0);

    ASSERT_GT(f->lbxAnimals->count(), 0);
    // The row is searched by AnimalID, as the order of the list is not assumed. It stays -1 when
    // the sire is not listed, and the assertion then stops the test before item() is used with it.
    int sireRow = -1;
    for (int row = 0; row < f->lbxAnimals->count(); ++row)
        if (f->AnimalAt(row)->AnimalID == Sire)
            sireRow = row;
    ASSERT_GE(sireRow, 0);
    f->lbxAnimals->item(sireRow)->setSelected(true);
    QStringList rows, heads;
    QString title;
    // Everything is copied out as text inside the handler, because the work table behind the
    // listing is gone once the generation returns.
    f->OnPreview = [&](T_StdListingForm &L) {
        ++previews;
        title = L.QRTitle->Caption();
        for (L.Qry->First(); !L.Qry->Eof(); L.Qry->Next())
            rows << L.Qry->FieldByName(S("VisualID"))->AsString() + u'|' + L.Qry->FieldByName(S("DLWG"))->AsString() +
                        u'|' + L.Qry->FieldByName(S("DaysToTarget"))->AsString();
        // Collects the headings present on the page in the order of this name list, not in their
        // printed order.
        for (const char *name : {"lblDaysToTarget", "lblTargetDate", "lblExpWeight"})
            if (L.ColHead->FindPrintable(S(name)))
                heads << S(name);
    };
    f->btnGenerateReportClick();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(title.startsWith(S("Days to reach target weight of : 400"))) << title.toStdString();
    EXPECT_TRUE(title.endsWith(S(" (All Weight Records)"))) << title.toStdString();
    const QString vid = Scalar(S("SELECT VisualID FROM SA_AllAnimals WHERE AnimalID = %1").arg(Sire));
    // Gain (330 - 300) / 30 = 1, and (400 - 330) / 1 = 70 days to the target. The single row also
    // shows that unselected animals stay out.
    EXPECT_EQ(rows, QStringList{vid + S("|1|70")});
    EXPECT_EQ(heads, (QStringList{S("lblDaysToTarget"), S("lblTargetDate")}));
    // The work table lives in the work database, so its absence is looked up there and not in the
    // main one.
    EXPECT_EQ(Scalar(S("SELECT COUNT(*) FROM sqlite_master WHERE name = 'SA_DLWG'"), S("VekWorkLocal")), S("0"));

    // The other two listings: the expected weight at a date after the last weighing, or the gain alone.
    f->edTargetDate->setDate(QDate(2024, 4, 10));
    // The sire's selection and the choice of all records carry over from the first listing, hence
    // the same ending in both titles.
    const struct {
        int Type;
        QStringList Heads;
        const char *Title;
    } types[] = {{1, {S("lblExpWeight")}, "Expected weight at target date : Wed. 10 April 2024 (All Weight Records)"},
                 {2, {}, "Daily Liveweight Gain values (All Weight Records)"}};
    for (const auto &t : types) {
        f->cbReportList->setCurrentIndex(t.Type);
        rows.clear();
        // The handler appends, so headings of the previous pass would otherwise be counted again.
        heads.clear();
        QString expWeight;
        // Set anew in each pass, as it captures expWeight, which lives for that pass only.
        f->OnPreview = [&](T_StdListingForm &L) {
            title = L.QRTitle->Caption();
            L.Qry->First();
            expWeight = L.Qry->FieldByName(S("ExpWeight"))->AsString();
            for (const char *name : {"lblDaysToTarget", "lblTargetDate", "lblExpWeight"})
                if (L.ColHead->FindPrintable(S(name)))
                    heads << S(name);
        };
        f->btnGenerateReportClick();
        EXPECT_EQ(title, S(t.Title));
        EXPECT_EQ(heads, t.Heads) << t.Type;
        // Expected for type 2 as well: the query carries the weight even though no heading for it
        // is printed.
        EXPECT_EQ(expWeight, S("340")) << t.Type; // 330 on 31 March and 1 a day for 10 days
    }
}

TEST_F(LiveweightGainReport_, TheOptionsAreKeptForTheNextWindow)
{
    {
        // This window is destroyed at the end of the block, before the next one is created. No
        // report is generated, so the options must be kept without one.
        auto f = TfmSARepSel::Create<TfmSARep_DLWG>();
        f->cbReportList->setCurrentIndex(1);
        f->edTargetWeight->setText(S("412.5"));
        f->cbxCalcDLWG->setChecked(false);
        f->rbLastTwo->setChecked(true);
        f->edDefaultGain->setText(S("0.8"));
        f->rbSortGain->setChecked(true);
    }
    auto g = TfmSARepSel::Create<TfmSARep_DLWG>();
    EXPECT_EQ(g->cbReportList->currentIndex(), 1);
    EXPECT_EQ(g->edTargetWeight->text(), S("412.5"));
    EXPECT_FALSE(g->cbxCalcDLWG->isChecked());
    EXPECT_TRUE(g->rbLastTwo->isChecked());
    // The choice of records comes back although the calculation is off, which only disables it.
    EXPECT_FALSE(g->rbLastTwo->isEnabled());
    EXPECT_EQ(g->edDefaultGain->text(), S("0.8"));
    EXPECT_TRUE(g->rbSortGain->isChecked());
}

} // namespace

namespace {

// The days-to-weight listing as printed, through a recorder in place of the preview window.
TEST_F(LiveweightGainReport_, TheListingAsPrintedMatchesItsControl)
{
    auto recorder = std::make_shared<TReportRecorder>();
    QRPreview::RegisterPreviewHandler(recorder);
    // An ASSERT that fails returns from the test at once; the guard unregisters the recorder on
    // that path too.
    const auto unregister = qScopeGuard([] { QRPreview::RegisterPreviewHandler(nullptr); });
    LiveweightGain::TOptions o;
    o.ReportType = LiveweightGain::rtDaysToWeight;
    o.TargetWeight = 400;
    o.DefaultGain = 0.5;
    ASSERT_TRUE(LiveweightGain::CreateWorkTable());
    // Set up only after the table was created, and run at the end of the test, when the listing
    // has been printed and compared.
    const auto drop = qScopeGuard([] { LiveweightGain::DropWorkTable(); });
    // Fills the work table that the report's SQL reads, so it comes between the creation and the
    // preview. The dam has no weighing, yet both animals are expected in the listing.
    LiveweightGain::Calculate({Sire, Dam}, o);
    QTemporaryDir dir;
    // Must be set before the preview, which writes the file; the page is rendered from it while
    // the temporary directory still exists.
    recorder->PdfFile = dir.filePath(S("dlwg.pdf"));
    LiveweightGainReport::PreviewDLWG(o.ReportType, LiveweightGain::Title(o), LiveweightGain::ReportSQL(o));
    ASSERT_EQ(recorder->Calls, 1);
    EXPECT_EQ(recorder->Column(S("txtVisualID")).size(), 2);
    // A few pixels of type may differ between font versions.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(recorder->PdfFile, 1, 60),
                                           S("traits-dlwg-days-to-weight.png"), 0.01));
}

} // namespace
