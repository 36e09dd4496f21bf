// The pasture monitoring page on the cropping fixture: the site a fresh reading starts with, the reading required
// when moving on, the save of one reading and its species for each area of the job, and the job editor's round trip.
#include "tests/vek/entry/HarvestJobFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/entry/forms/PadEditJob.h"
#include "vek/entry/panels/PastureMonitoring.h"

namespace CF = CroppingFixture;

namespace {

class TProbePasturePage : public TPastureMonitoringForm {
public:
    using TPastureMonitoringForm::PanelEntry;
    using TPastureMonitoringForm::PanelExit;
    using TPastureMonitoringForm::PanelNew;
    using TPastureMonitoringForm::SaveRecords;
};

class PastureJobTest : public THarvestJobFixture {
protected:
    void SetUp() override
    {
        THarvestJobFixture::SetUp();
        ExecValues(
            QStringLiteral("INSERT INTO TargetsList (ClientID, ItemID, ItemName, ItemType) VALUES (1, 61, "
                           "'Ryegrass', 2), (1, 62, 'Clover', 2), (1, 63, 'Fescue', 2), (1, 64, 'Wild oats', 1)"));
        TWizardData &d = WizardData();
        d.TheDate = 45453;
        d.JobNo = Formulae::GetNextPrimaryID();
    }
    // Paddocks of 52 and 18 units, worked on 30 and 10.
    static void TwoAreasSized()
    {
        AddArea(CF::PdkTop, QStringLiteral("Top"), 40, 30);
        AddArea(CF::PdkCreek, QStringLiteral("Creek"), 10, 10);
        WizardData().AreaList->Items(0)->Size = 52;
        WizardData().AreaList->Items(1)->Size = 18;
    }
    static void Quality(TProbePasturePage &Page)
    {
        TovQuery *q = Page.tbPastureQuality.get();
        q->Edit();
        q->FieldByName(QStringLiteral("Tdm"))->SetAsFloat(1800);
        q->FieldByName(QStringLiteral("PGR"))->SetAsFloat(35);
        q->Post();
        for (const auto &[species, share] : {std::pair{61, 50.0}, {62, 30.0}, {63, 20.0}}) {
            Page.NewRecs->Append();
            Page.NewRecs->FieldByName(QStringLiteral("SpeciesID"))->SetAsInteger(species);
            Page.NewRecs->FieldByName(QStringLiteral("Result"))->SetAsFloat(share);
            Page.NewRecs->Post();
        }
    }
    static QStringList Saved()
    {
        const int job = WizardData().JobNo;
        return QueryRows(
                   QStringLiteral("SELECT PdkID, Area, Site, Tdm, PGR, CropCode FROM PastureRecs WHERE JobNo = %1 "
                                  "ORDER BY PdkID")
                       .arg(job)) +
               QueryRows(QStringLiteral("SELECT SpeciesID, Result, COUNT(*) FROM PastureRecsDet WHERE JobNo = %1 GROUP "
                                        "BY SpeciesID, Result ORDER BY SpeciesID")
                             .arg(job));
    }
};

TEST_F(PastureJobTest, AOneAreaJobTakesThePaddocksNextSiteOfTheDayATwoAreaJobSiteOne)
{
    ExecValues(QStringLiteral("INSERT INTO PastureRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Site) VALUES "
                              "(1, 5, %1, '2024', 'A', 45453, 1), (1, 5, %1, '2024', 'A', 45453, 2), (1, 6, %1, "
                              "'2024', 'A', 45452, 7)")
                   .arg(CF::PdkTop));
    AddArea(CF::PdkTop, QStringLiteral("Top"), 40, 30);
    {
        TProbePasturePage page;
        page.PanelNew();
        page.PanelEntry();
        ASSERT_EQ(page.tbPastureQuality->RecordCount(), 1);
        EXPECT_EQ(page.tbPastureQuality->FieldByName(QStringLiteral("Site"))->AsInteger(), 3);
        EXPECT_EQ(WizardData().EntryRowCount, 1);
    }
    AddArea(CF::PdkCreek, QStringLiteral("Creek"), 10, 10);
    TProbePasturePage page;
    page.PanelNew();
    page.PanelEntry();
    EXPECT_EQ(page.tbPastureQuality->FieldByName(QStringLiteral("Site"))->AsInteger(), 1);
    // Only the pasture items are offered as species.
    QStringList offered;
    for (const auto &item : page.Selections->PickList(QStringLiteral("SpeciesID")))
        offered << item.Text;
    EXPECT_EQ(offered, (QStringList{"Clover", "Fescue", "Ryegrass"}));
    // Moving on without a reading is refused with the page's text.
    page.tbPastureQuality->Delete();
    try {
        page.PanelExit();
        ADD_FAILURE() << "left without a reading";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Please enter some Pasture Quality Data"));
    }
}

// Two areas and three species: two readings, each with the paddock's size as its area, and six species rows; the
// job editor loads the reading and each species once, and saving them again writes the same rows.
TEST_F(PastureJobTest, TwoAreasThreeSpeciesAndTheEditorsRoundTrip)
{
    TwoAreasSized();
    {
        TProbePasturePage page;
        page.PanelNew();
        page.PanelEntry();
        Quality(page);
        page.PanelExit();
        if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty()) {
            page.resize(760, 380);
            page.grab().save(dir + QStringLiteral("/pasture.png"));
        }
        page.SaveRecords();
    }
    const QStringList saved{"10|52|1|1800|35|A", "11|18|1|1800|35|A", "61|50|2", "62|30|2", "63|20|2"};
    EXPECT_EQ(Saved(), saved);

    // The editor makes its pages, then loads the job into them.
    const int job = WizardData().JobNo;
    WizardData().EditMode = true;
    TProbePasturePage page;
    PadEditJob::TJobPage pageInfo;
    pageInfo.RecsID = PadEditJob::rcPasture;
    bool spray = false;
    PadWizGlobals::TYearPercents split{100, 0, 0, 0, 0};
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PastureRecs WHERE JobNo = %1").arg(job), dbUtil::ooReRaise);
    PadEditJob::LoadWorkTables(pageInfo, q.get(), page.NewRecs.get(), split, spray);
    Exec(QStringLiteral("DELETE FROM PastureRecs WHERE JobNo = %1").arg(job));
    Exec(QStringLiteral("DELETE FROM PastureRecsDet WHERE JobNo = %1").arg(job));
    page.NewRecs->Close();
    page.NewRecs->Open();
    page.PanelEntry();
    EXPECT_EQ(page.NewRecs->RecordCount(), 3);
    page.SaveRecords();
    EXPECT_EQ(Saved(), saved);
}

} // namespace
