// The pest and disease model wizard: the settings tables (latest row plus the working row), the reading and comment
// each page gives its monitoring row, the options page's list, checks and pages, and Finish as one transaction:
// rolled back whole when a page fails or the recommendations cannot be produced, written once when run again.
#include "tests/vek/vineyard/MeradoFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/KilledChild.h"
#include "lib/ovcont/ovDBDate.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "platform/rtl/TextFiles.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/vineyard/MeradoModelSettings.h"
#include "vek/vineyard/forms/MeradoModelWizard.h"

#include <QComboBox>
#include <QLayout>
#include <QTimer>
#include <QApplication>
#include <QStyle>
#include "lib/ovcont/ovWizard.h"
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>

using namespace MeradoWeatherAndModels;
using namespace MeradoModelSettings;

namespace {

// Prepares one block with six possible model targets and a scripted rule session, and adds helpers
// that play the wizard's steps without its window: StartJob sets up options and area, Answer fills
// two pages, Finish posts them. Script and Log are shared with the session factory, so a test can
// change the outcome between two attempts.
class ModelWizard : public TMeradoFixture {
protected:
    void SetUp() override
    {
        TMeradoFixture::SetUp();
        // A process-wide switch, so TearDown turns it off again.
        PadWizGlobals::ViticultureOnlyDataset = true;
        // Operation 1179 lists the wizard's pages: activity 0 for the area, 21 to 26 for the
        // models and 9 at the end. The numbers do not follow the model numbers: the page of model
        // 5, powdery mildew, is activity 24.
        for (const char *sql : {
                 "INSERT INTO Farms (FarmID, Farm) VALUES (1, 'Hilltop')",
                 "INSERT INTO PABR (PABRID, PABRType) VALUES (0, 0)",
                 "INSERT INTO PdkStats (PdkID, FarmID, Pdk, GaugeID) VALUES (3, 1, 'Block A', 1)",
                 "INSERT INTO CropNames (CropID, CropName, Viticulture) VALUES (7, 'Shiraz', True)",
                 "INSERT INTO OperationActivities (OperationID, ProcessOrder, ActivityID) VALUES (1179, 0, 0)",
                 "INSERT INTO OperationActivities (OperationID, ProcessOrder, ActivityID) VALUES (1179, 1, 21)",
                 "INSERT INTO OperationActivities (OperationID, ProcessOrder, ActivityID) VALUES (1179, 2, 22)",
                 "INSERT INTO OperationActivities (OperationID, ProcessOrder, ActivityID) VALUES (1179, 3, 23)",
                 "INSERT INTO OperationActivities (OperationID, ProcessOrder, ActivityID) VALUES (1179, 4, 24)",
                 "INSERT INTO OperationActivities (OperationID, ProcessOrder, ActivityID) VALUES (1179, 5, 25)",
                 "INSERT INTO OperationActivities (OperationID, ProcessOrder, ActivityID) VALUES (1179, 6, 26)",
                 "INSERT INTO OperationActivities (OperationID, ProcessOrder, ActivityID) VALUES (1179, 7, 9)",
             })
            Exec(QLatin1String(sql));
        // Item 101 belongs to model 1 and so on up to 106 for model 6. Later checks recognise a
        // model by these IDs, such as 106 for mealybugs.
        for (int model = 1; model <= 6; ++model)
            Exec(QStringLiteral("INSERT INTO TargetsList (ItemID, ItemName, MeradoID) VALUES (%1, 'Pest %2', %2)")
                     .arg(100 + model)
                     .arg(model));
        // A second black spot target: the highest item is the one filed under.
        Exec(QStringLiteral("INSERT INTO TargetsList (ItemID, ItemName, MeradoID) VALUES (150, 'Black spot 2', 1)"));
        const QString site = QStringLiteral("[Main Dataset Block A 2007]");
        // A result section is named by dataset, block and season, so this one matches the job that
        // StartJob sets up. It has no start time, which the test of the last model run relies on.
        TextFiles::WriteAllText(ModelsFolder() + QStringLiteral("bs.ini"), site + QStringLiteral("\r\ninfval=Medium\r\n"));
        Script = std::make_shared<TScriptedRuleSession::TScript>();
        Log = std::make_shared<TScriptedRuleSession::TLog>();
        Script->ResultFacts = {"(bssprayneed high_risk)"};
        // The lambda holds its own copies of the shared pointers, so the factory does not depend
        // on the fixture object.
        Settings().NewRuleSession = [s = Script, l = Log] { return std::make_unique<TScriptedRuleSession>(s, l); };
        // Collects the titles of the windows that would open and accepts them. It captures the
        // fixture itself, so TearDown has to remove it before the fixture is gone.
        KeyForms::SetModalRunner([this](QDialog *Form) {
            Shown << Form->windowTitle();
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        PadWizGlobals::ViticultureOnlyDataset = false;
        TMeradoFixture::TearDown();
    }

    // Returns one text per record, with fields joined by a bar and NULL written as "null", so a
    // NULL cannot be mistaken for an empty field. Without an ORDER BY the row order is up to the
    // database.
    static QStringList Table(const QString &SQL)
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList row;
            for (int i = 0; i < q->FieldCount(); ++i)
                row << (q->Fields()[i]->IsNull() ? QStringLiteral("null") : q->Fields()[i]->AsString());
            rows << row.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The options page made as the wizard makes it, the job on 10 November 2006 for season 2007, on block A.
    void StartJob(TfmMeradoCMonWizard &Options, const QList<int> &Models)
    {
        // The list must be filled before its items are ticked further down.
        Options.FillPestList();
        Options.FormCreate();
        Options.edTheDate->SetValue(SysUtils::EncodeDate(2006, 11, 10));
        Options.edSeason->setText(QStringLiteral("2007"));
        // Models count from 1 and list items from 0, so item i stands for model i + 1.
        for (int i = 0; i < 6; ++i)
            Options.lb->item(i)->setCheckState(Models.contains(i + 1) ? Qt::Checked : Qt::Unchecked);
        Options.FormExit();
        // The area is what the area page would deliver: block 3 with its perennial planting 5, the
        // AutoRecID whose growth rate is read back after Finish.
        auto area = std::make_unique<TAreaInfo>();
        area->Farm = QStringLiteral("Hilltop");
        area->FarmID = 1;
        area->Pdk = QStringLiteral("Block A");
        area->PdkID = 3;
        area->CropCode = QStringLiteral("A");
        area->Year = QStringLiteral("2007");
        area->CropID = 7;
        area->PerennialID = 5;
        area->GrowthID = 40;
        area->GaugeID = 1;
        area->WorkedArea = 2.5;
        // The list takes over the area; the local pointer is empty afterwards.
        WizardData().AreaList->Add(std::move(area));
    }

    // Finish as the wizard runs it; false when it stopped (the wizard stays open).
    static bool Finish(TfmMeradoCMonWizard &Options, const QList<TfmMeradoCMonPage *> &Pages)
    {
        // Becomes true only when BeforePost and all page posts have come through without an abort,
        // and AfterPost uses it to choose between keeping and undoing the work.
        bool success = false;
        try {
            Options.BeforePost();
            for (TfmMeradoCMonPage *page : Pages)
                page->ovWizardPanel1Post();
            success = true;
        } catch (const EAbort &) {
        }
        // AfterPost runs after a failed post as well, since it ends the transaction either way. It
        // can abort by itself even when the pages succeeded, and that also counts as not finished.
        // Exceptions other than EAbort are passed on to the test.
        try {
            Options.AfterPost(success);
        } catch (const EAbort &) {
            return false;
        }
        return success;
    }

    // Black spot "Heaps" with the block's growth rate answered, mealybugs on 20% of leaves; black spot entered.
    static void Answer(TfmMeradoCMonBS &BlackSpot, TfmMeradoCMonMBugs &Mealybugs)
    {
        // Index 2 is "Heaps", which becomes reading 10. The caller must already have run the black
        // spot page's New and Entry; for mealybugs both happen here, before the control is filled.
        // Leaving a page with Exit is what hands its answers over.
        static_cast<QComboBox *>(BlackSpot.Control(QStringLiteral("Incidence")))->setCurrentIndex(2);
        static_cast<QComboBox *>(BlackSpot.Control(QStringLiteral("GrowthRateAfterFlowering")))->setCurrentIndex(1);
        BlackSpot.ovWizardPanel1Exit();
        Mealybugs.ovWizardPanel1New();
        Mealybugs.ovWizardPanel1Entry();
        static_cast<QLineEdit *>(Mealybugs.Control(QStringLiteral("LeavesWithMealyBugs")))->setText(QStringLiteral("20"));
        Mealybugs.ovWizardPanel1Exit();
    }

    // Reads the ten tables a job may touch into one list. The table name goes in before its rows,
    // so a row that moved from one table to another would still show as a difference.
    QStringList Snapshot() const
    {
        QStringList all;
        for (const char *table : {"CMonRecs", "MeradoBlackSpot", "MeradoBotrytis", "MeradoDownyMildew", "MeradoLBAM",
                                  "MeradoPowderyMildew", "MeradoMealyBugs", "JobNotes", "PA_Diary", "MapLinks"})
            all << QLatin1String(table) << Table(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        return all;
    }

    std::shared_ptr<TScriptedRuleSession::TScript> Script;
    std::shared_ptr<TScriptedRuleSession::TLog> Log;
    // Window titles in the order in which the runner was asked to show them.
    QStringList Shown;
};

} // namespace

// Covers how a model's settings table is prepared for a new job, and which target item a model
// files its readings under.
TEST_F(ModelWizard, TheSettingsTablesKeepTheLatestJobsRowAndTheWorkingRow)
{
    Exec(QStringLiteral("INSERT INTO MeradoBlackSpot (JobNo, Incidence) VALUES (7, 1)"));
    Exec(QStringLiteral("INSERT INTO MeradoBlackSpot (JobNo, Incidence) VALUES (12, 2)"));
    Exec(QStringLiteral("INSERT INTO MeradoBlackSpot (JobNo, Incidence) VALUES (-999, 0)"));
    // Job 12 is the latest, so its incidence 2 goes into the working row -999 in place of the old
    // 0. That is the one row left afterwards: jobs 7 and 12 no longer have rows of their own.
    CopyLastModelSettings(1);
    EXPECT_EQ(Table(QStringLiteral("SELECT JobNo, Incidence, URI FROM MeradoBlackSpot")),
              QStringList{QStringLiteral("-999|2|null")});
    // An empty table gets the new-row values; an unknown model does nothing.
    CopyLastModelSettings(2);
    EXPECT_EQ(Table(QStringLiteral("SELECT JobNo, BotrytisIncidence, BenzimidazoleResistance, "
                                   "DiCarboximideResistance, Weather, BerryDamage FROM MeradoBotrytis")),
              QStringList{QStringLiteral("-999|0|0|0|0|False")});
    CopyLastModelSettings(9);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join("; ").toStdString();
    // Items 101 and 150 both carry model 1, and the higher one wins. A model without a target,
    // such as 7, gives -1.
    EXPECT_EQ(GetTargetItemID(1), 150);
    EXPECT_EQ(GetTargetItemID(4), 104);
    EXPECT_EQ(GetTargetItemID(7), -1);
}

// The conversion from answers to monitoring values needs no page or database, so it is checked
// from a table of model, answers, reading and comment.
TEST_F(ModelWizard, EachPagesAnswersGiveItsReadingAndComment)
{
    // Models 1 and 5 translate a choice into a reading, 1 to 5 and 2 to 10, with the choice as the
    // comment. The other four pass the entered number on unchanged and use the comment to say what
    // was measured.
    struct {
        int model;
        QVariantMap answers;
        double reading;
        const char *comment;
    } cases[] = {
        {1, {{"Incidence", 1}}, 5, "Trace"},
        {1, {{"Incidence", 2}}, 10, "Heaps"},
        {1, {{"Incidence", 3}}, 0, "Don't know"},
        {5, {{"Incidence", 1}}, 5, "Low"},
        {5, {{"Incidence", 2}}, 10, "High"},
        {5, {{"Incidence", 0}}, 0, "None"},
        {2, {{"BotrytisIncidence", 12.5}}, 12.5, "Incidence %"},
        {3, {{"OilSpotsPer50Vines", 4}}, 4, "Oil Spots per 50 vines"},
        {4, {{"MothsTrapped", 3.5}}, 3.5, "Average number of Moths in each trap"},
        {6, {{"LeavesWithMealyBugs", 20}}, 20, "Mealybugs on leaves %"},
    };
    for (const auto &c : cases) {
        const TMonitoringValues v = MonitoringValues(c.model, c.answers);
        EXPECT_EQ(v.Reading, c.reading) << c.model << " " << c.comment;
        EXPECT_EQ(v.Comment, QString::fromUtf8(c.comment)) << c.model;
    }
}

// Looks at the options page alone: what can be ticked, which season texts pass, and which pages
// follow from the ticks.
TEST_F(ModelWizard, TheOptionsPageOffersOnlyModelsWithATargetAndChecksItsDateAndSeason)
{
    Exec(QStringLiteral("DELETE FROM TargetsList WHERE MeradoID = 4"));
    TfmMeradoCMonWizard options;
    options.FillPestList();
    // Item 3 is model 4, whose target was just deleted. It stays in the list, disabled and
    // unticked, while its neighbour is offered and ticked from the start.
    EXPECT_FALSE(options.lb->item(3)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(options.lb->item(3)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(options.lb->item(4)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(options.lb->item(4)->checkState(), Qt::Checked);
    // Asks for isHidden because the page itself is never shown: isVisible would be false for its
    // labels in either case.
    EXPECT_FALSE(options.lblNoMeradoID->isHidden());

    // A valid date is set first, so that the outcome of the loop depends on the season alone.
    options.edTheDate->SetValue(SysUtils::EncodeDate(2006, 11, 10));
    struct {
        const char *season;
        bool valid;
    } seasons[] = {{"1899", false}, {"1900", true}, {"20x7", false}, {"", false}, {"2007", true}};
    // 1900 passes while 1899 does not, and a text with a letter or no text at all is refused. The
    // last case leaves the valid season 2007 in the box for the checks that follow.
    for (const auto &s : seasons) {
        options.edSeason->setText(QLatin1String(s.season));
        EXPECT_EQ(options.ValidateOptions(), s.valid) << s.season;
    }
    for (int i = 0; i < 6; ++i)
        options.lb->item(i)->setCheckState(Qt::Unchecked);
    // Date and season are valid here, so the refusal comes from having no model ticked.
    EXPECT_FALSE(options.ValidateOptions());
    // Only powdery mildew: the area page and its page (activity 24), whatever the item order.
    options.lb->item(4)->setCheckState(Qt::Checked);
    EXPECT_TRUE(options.ValidateOptions());
    QList<int> pages;
    options.BuildActivityList(pages);
    // Activity 9 is also defined for the operation but is not part of the list; neither are the
    // pages of the unticked models.
    EXPECT_EQ(pages, (QList<int>{0, 24}));
    Exec(QStringLiteral("DELETE FROM OperationActivities"));
    pages.clear();
    // Caught by hand because the message text is compared too. ADD_FAILURE reports the case in
    // which nothing is thrown.
    try {
        options.BuildActivityList(pages);
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No Activities defined! please run Ctrl+Shift+F9"));
    }
}

// Tries the same job three times: once with a page failing, once with the recommendations failing,
// once with both causes removed. After a failure the tables must equal the state before it, and
// the pages must still hold their answers for the next attempt.
TEST_F(ModelWizard, FinishWritesTheJobInOneTransactionAndAFailureLeavesNothing)
{
    // An earlier job with incidence 1, which the page has to offer as its starting answer.
    Exec(QStringLiteral("INSERT INTO MeradoBlackSpot (JobNo, Incidence) VALUES (5, 1)"));
    TfmMeradoCMonWizard options;
    StartJob(options, {1, 6});
    TfmMeradoCMonBS blackSpot;
    TfmMeradoCMonMBugs mealybugs;
    blackSpot.ovWizardPanel1New();
    blackSpot.ovWizardPanel1Entry();
    // The latest job's answer is offered; the perennial block's answers show.
    EXPECT_EQ(static_cast<QComboBox *>(blackSpot.Control(QStringLiteral("Incidence")))->currentIndex(), 1);
    EXPECT_TRUE(blackSpot.Control(QStringLiteral("GrowthRateAfterFlowering"))->isEnabled());
    Answer(blackSpot, mealybugs);
    SaveShot(&blackSpot, QStringLiteral("model-wizard-black-spot.png"));
    SaveShot(&mealybugs, QStringLiteral("model-wizard-mealybugs.png"));
    // Taken after the pages were opened and answered, because opening them already prepares the
    // working rows. This is the state a failed Finish has to return to.
    const QStringList before = Snapshot();

    // A page failing half-way: its trap, nothing kept, the wizard stays.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailMealybugs BEFORE INSERT ON CMonRecs WHEN NEW.ProblemID = 106 BEGIN "
                        "SELECT RAISE(ABORT, 'disk full'); END"));
    // 106 is the mealybugs target, and that page posts second. The black spot page has therefore
    // already written its rows when the trigger aborts, and those must disappear as well.
    EXPECT_FALSE(Finish(options, {&blackSpot, &mealybugs}));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Shell.TrapTexts().filter(QStringLiteral("Mealybugs Wizard Panel Post")).isEmpty())
        << Shell.TrapTexts().join("; ").toStdString();
    // Removed so that the next attempt can fail for its own reason only.
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER FailMealybugs"));

    // The recommendations cannot be produced: everything rolled back again, no window.
    Script->LoadResult = 0;
    // No page is blocked this time, so the rows of both pages have to be undone because of the
    // failed recommendations.
    EXPECT_FALSE(Finish(options, {&blackSpot, &mealybugs}));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Shown.isEmpty());

    // Once the cause is gone the job is written once: a row per page, the settings keyed to the job.
    Script->LoadResult = 1;
    // The same page objects are posted again without new input, which works only if the two
    // rollbacks left their answers alone.
    ASSERT_TRUE(Finish(options, {&blackSpot, &mealybugs})) << Shell.TrapTexts().join("; ").toStdString();
    const int job = WizardData().JobNo;
    // Sorted by target, so mealybugs (106) come before black spot, which is filed under 150, the
    // higher of its two targets. The readings are the 20 per cent as entered and the 10 for
    // "Heaps".
    EXPECT_EQ(Table(QStringLiteral("SELECT JobNo, PdkID, Year, CropCode, TheDate, CmonType, PestStageID, GrowthID, "
                                   "ProblemID, Reading, Comment, PABRID FROM CMonRecs ORDER BY ProblemID")),
              (QStringList{QStringLiteral("%1|3|2007|A|10/11/2006|1|0|40|106|20|Mealybugs on leaves %|0").arg(job),
                           QStringLiteral("%1|3|2007|A|10/11/2006|1|0|40|150|10|Heaps|0").arg(job)}));
    // One row remains: the working row now carries the job's number, and the row of job 5 is gone.
    EXPECT_EQ(Table(QStringLiteral("SELECT JobNo, Incidence FROM MeradoBlackSpot")),
              QStringList{QStringLiteral("%1|2").arg(job)});
    EXPECT_EQ(Table(QStringLiteral("SELECT JobNo, LeavesWithMealyBugs FROM MeradoMealyBugs")),
              QStringList{QStringLiteral("%1|20").arg(job)});
    // The growth rate was answered on the page but belongs to the planting, so it is stored in the
    // planting's row.
    EXPECT_EQ(Table(QStringLiteral("SELECT GrowthRateAfterFlowering FROM PerennialCrops WHERE AutoRecID = 5")),
              QStringList{QStringLiteral("1")});
    // One diary row for the job. A True counts as -1 in a sum, so -1 means that one row is flagged
    // as having pest records.
    EXPECT_EQ(Table(QStringLiteral("SELECT Count(*), Sum(PestRecs) FROM PA_Diary")), QStringList{"1|-1"});
    EXPECT_EQ(Shown.size(), 1);
    // Traps of the earlier failed attempts are still in the list, so it is searched for this
    // step's name and not expected to be empty.
    EXPECT_TRUE(Shell.TrapTexts().filter(QStringLiteral("AfterPost")).isEmpty())
        << Shell.TrapTexts().join("; ").toStdString();
}

// Destroys an options page without AfterPost ever running and checks that the shared wizard data
// no longer refers to it.
TEST_F(ModelWizard, AnOptionsPageClosedWithoutTheWizardsEndLeavesNoOperationBehind)
{
    {
        TfmMeradoCMonWizard options;
        StartJob(options, {1});
        // Must be set while the page is alive, or the null check after the block would prove
        // nothing.
        ASSERT_NE(WizardData().Operation, nullptr);
    }
    // The next question names the job's operation: it must not read the closed page's.
    EXPECT_EQ(WizardData().Operation, nullptr);
}

// A station may be used for the downy mildew run only with a complete location. The test goes
// through an incomplete one with the question declined and a complete one without a question.
TEST_F(ModelWizard, TheDownyMildewRunAsksForALocationUnlessTheStationHasAWholeOne)
{
    // Location 4 is complete. Location 5 differs from it in having time zone 0, which counts as
    // not filled in. Both go into the VEKCBLocal database, while the station that points to them
    // is in the main one.
    Exec(QStringLiteral("INSERT INTO MeradoLocations (LocationID, Location, Latitude, Longitude, TimeZone) VALUES "
                        "(4, 'Clare', -33.8, 138.6, 9.5)"),
         QStringLiteral("VEKCBLocal"));
    Exec(QStringLiteral("INSERT INTO MeradoLocations (LocationID, Location, Latitude, Longitude, TimeZone) VALUES "
                        "(5, 'Nowhere', -33.8, 138.6, 0)"),
         QStringLiteral("VEKCBLocal"));
    // A location without its time zone: asked again; No leaves the station as it was.
    Exec(QStringLiteral("UPDATE RainGauges SET MeradoLocationID = 5 WHERE GaugeID = 1"));
    Shell.MessageAnswers = {VekMessage::mrNo};
    EXPECT_FALSE(MeradoModelWizard::EnsureStationLocation(1));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Heading, QStringLiteral("Please Note"));
    EXPECT_TRUE(Shell.Messages.first().Text.startsWith(QStringLiteral("The Downy Mildew model requires a location")));
    // A whole location: no question, the run takes its place.
    Exec(QStringLiteral("UPDATE RainGauges SET MeradoLocationID = 4 WHERE GaugeID = 1"));
    Shell.Messages.clear();
    EXPECT_TRUE(MeradoModelWizard::EnsureStationLocation(1));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // The run settings take the time zone and position of location 4, so the model computes for
    // the station's place.
    EXPECT_EQ(Settings().Run.TimeZone, 9.5);
    EXPECT_EQ(Settings().Run.Latitude, -33.8);
}

// Feeds the label from the model's result file and moves the end of the weather data around the
// time of the last run to switch the hint off and on.
TEST_F(ModelWizard, TheLastModelRunIsShownWithTheUpdateHintWhenTheWeatherIsNewer)
{
    TfmMeradoCMonWizard options;
    StartJob(options, {1});
    TfmMeradoCMonBS page;
    // The section written at set-up matches this block and season but has no Start entry, so no
    // last run is known.
    MeradoModelWizard::ShowLastModelUpdate(1, page.lblLastUpdated, page.lblUpdate);
    EXPECT_EQ(page.lblLastUpdated->text(), QStringLiteral("** Unavailable for this Paddock/Season **"));
    const QString site = QStringLiteral("[Main Dataset Block A 2007]");
    // Writes the same section again, now with a Start entry; the time in it is what the label must
    // show in long form, with 14:30 as 2:30 pm.
    TextFiles::WriteAllText(ModelsFolder() + QStringLiteral("bs.ini"),
                            site + QStringLiteral("\r\ninfval=Medium\r\nStart=2006.11.09 14:30\r\n"));
    MeradoModelWizard::ShowLastModelUpdate(1, page.lblLastUpdated, page.lblUpdate);
    const TDateTime last = GetLastModelDate(1, QStringLiteral("Block A"), QStringLiteral("2007"));
    ASSERT_GT(last, 0);
    EXPECT_EQ(page.lblLastUpdated->text(), QStringLiteral("Thursday, 9 November 2006 2:30 pm"));
    // Dates are counted in days, so this puts the end of the weather data one day before the run.
    // There is nothing newer to compute with and the hint stays hidden.
    WizardData().WeatherDataEndTime = last - 1;
    MeradoModelWizard::ShowLastModelUpdate(1, page.lblLastUpdated, page.lblUpdate);
    EXPECT_TRUE(page.lblUpdate->isHidden());
    WizardData().WeatherDataEndTime = last + 1;
    MeradoModelWizard::ShowLastModelUpdate(1, page.lblLastUpdated, page.lblUpdate);
    EXPECT_FALSE(page.lblUpdate->isHidden());
}

namespace {

// The job's own rows in their own digits: monitoring rows, notes, and the settings rows keyed to a job or still
// waiting as the working row.
const char *kJobSignature =
    "SELECT (SELECT Count(*) FROM CMonRecs) + 100 * (SELECT Count(*) FROM JobNotes) + 10000 * ((SELECT Count(*) FROM "
    "MeradoBlackSpot WHERE JobNo > 0) + (SELECT Count(*) FROM MeradoMealyBugs WHERE JobNo > 0)) + 1000000 * "
    "((SELECT Count(*) FROM MeradoBlackSpot WHERE JobNo = -999) + (SELECT Count(*) FROM MeradoMealyBugs WHERE JobNo "
    "= -999))";
// Kept apart from the job's signature because the diary is written after the job's commit, so a
// kill in between may leave it behind.
const char *kDiarySignature = "SELECT Count(*) FROM PA_Diary";

} // namespace

// Runs Finish in a child process that is killed at different moments, and reads the database file
// afterwards. The signatures pack several row counts into one number, so a half-written job would
// show up as a value that is neither the old nor the new one.
TEST_F(ModelWizard, AFinishKilledAnywhereLeavesTheWholeJobOrNone)
{
    TfmMeradoCMonWizard options;
    StartJob(options, {1, 6});
    TfmMeradoCMonBS blackSpot;
    TfmMeradoCMonMBugs mealybugs;
    blackSpot.ovWizardPanel1New();
    blackSpot.ovWizardPanel1Entry();
    Answer(blackSpot, mealybugs);
    if (!WizardData().JobNotes)
        WizardData().JobNotes = std::make_unique<TStringList>();
    // One note, so that the JobNotes table also takes part in the transaction and in the
    // signature.
    WizardData().JobNotes->Add(QStringLiteral("Checked after the rain"));
    // The connections are closed before the file is copied, so that the copy and the child's work
    // do not meet an open database of this process.
    dbUtil::CloseAllDatabases();
    const KilledChild::TSavedFile saved(ClientFile());
    ASSERT_TRUE(saved.Saved);
    const long long oldJob = KilledChild::Read(ClientFile(), kJobSignature);
    const long long oldDiary = KilledChild::Read(ClientFile(), kDiarySignature);
    QElapsedTimer clock;
    clock.start();
    // The first run goes through to its end; it yields the finished state and the time it takes. A
    // Finish that returns false is turned into an exception, because otherwise the child would
    // count as having succeeded.
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, [&] {
        if (!Finish(options, {&blackSpot, &mealybugs}))
            throw EAbort(QString());
    }));
    // Microseconds for the complete run, from which the kill times are derived.
    const long span = long(clock.nsecsElapsed() / 1000);
    const long long newJob = KilledChild::Read(ClientFile(), kJobSignature);
    const long long newDiary = KilledChild::Read(ClientFile(), kDiarySignature);
    // Two monitoring rows, one note, both settings rows keyed to the job, the diary day.
    ASSERT_EQ(oldJob, 2000000);
    // Read by digits: 2 monitoring rows, 1 note as 100, 2 settings rows of the job as 20000, and
    // no working row left, which would add 1000000 each. Before the job the two working rows alone
    // gave 2000000.
    ASSERT_EQ(newJob, 20102);
    ASSERT_EQ(newDiary, oldDiary + 1);
    constexpr int Runs = 12;
    int killed = 0;
    int written = 0;
    for (int run = 1; run <= Runs; ++run) {
        // Every run starts from the same saved file, or the job of an earlier run would already be
        // there.
        saved.Restore();
        // The kills are spread evenly over the measured time: with 12 runs, run 1 is cut after
        // 1/13 of it and run 12 after 12/13. A run may still finish first if it happens to be
        // faster than the measured one.
        const bool finished =
            KilledChild::RunKilledAfter(span * run / (Runs + 1), [&] { Finish(options, {&blackSpot, &mealybugs}); });
        killed += finished ? 0 : 1;
        const long long job = KilledChild::Read(ClientFile(), kJobSignature);
        const long long diary = KilledChild::Read(ClientFile(), kDiarySignature);
        EXPECT_TRUE(job == oldJob || job == newJob) << "run " << run << ": " << job;
        // Also counts runs that were killed after the commit, so this is not simply the number of
        // runs that finished.
        written += job == newJob ? 1 : 0;
        // The diary day is rebuilt from the committed job: never ahead of it.
        EXPECT_TRUE(diary == oldDiary || (diary == newDiary && job == newJob)) << "run " << run << ": " << diary;
        // A run that reached its end has no excuse: both the job and its diary day must be there.
        if (finished) {
            EXPECT_EQ(job, newJob) << run;
            EXPECT_EQ(diary, newDiary) << run;
        }
    }
    // These two checks guard the test itself. Without a killed run, or with the job written in all
    // of them, the loop would have shown nothing about an interrupted Finish.
    EXPECT_GT(killed, 0) << "no run was cut short";
    EXPECT_LT(written, Runs) << "every run finished its commit before the kill";
    saved.Restore();
}

// Opens the real wizard, resizes it from within while it runs, and compares the recorded positions
// after it has closed.
TEST_F(ModelWizard, TheWizardTakesTheOptionsPagesSizeAndKeepsItsControlsInTheMiddle)
{
    QSize first;
    struct TPlace {
        int Left, Back, Width;
    };
    QList<TPlace> places;
    // Queued before the call that opens the wizard, because that call does not return until the
    // wizard closes. The lambda runs during it, so the locals it captures by reference are still
    // alive.
    QTimer::singleShot(0, [&] {
        TWizardForm *w = ovWizard::WizardForm;
        first = w->size();
        QWidget *main = w->findChild<QWidget *>(QStringLiteral("paMain"));
        // The opening width, a wider one and an odd one. With an odd number of pixels to spare the
        // left margin is rounded down by the integer division in the check below.
        for (int width : {first.width(), 900, 731}) {
            w->resize(width, first.height());
            // A resize reaches the layout through posted events. They are sent, the layout is
            // activated and what that posts is sent too, so that the positions read next are the
            // final ones.
            QCoreApplication::sendPostedEvents();
            w->layout()->activate();
            QCoreApplication::sendPostedEvents();
            places.append({main->x(), main->parentWidget()->width(), main->width()});
        }
        // Ends the wizard as a cancel, which makes the call below return false.
        w->done(QDialog::Rejected);
    });
    EXPECT_FALSE(MeradoModelWizard::ShowMeradoModelWizard());
    // The page's own size with the button bar and 5 pixels below, not the wizard's usual 800 by 600; taller only by
    // the room every dialog keeps under its buttons.
    EXPECT_EQ(first.width(), 560);
    EXPECT_GE(first.height(), 400 + 38 + 5);
    EXPECT_LE(first.height(), 400 + 38 + 5 + QApplication::style()->pixelMetric(QStyle::PM_LayoutBottomMargin));
    // Proves that the timer's lambda ran to its end, before the list is indexed.
    ASSERT_EQ(places.size(), 3);
    for (const TPlace &p : places) {
        EXPECT_EQ(p.Width, 560);
        // The page keeps its 560 pixels and the rest is split on both sides: with 900 available,
        // (900 - 560) / 2 = 170 on the left.
        EXPECT_EQ(p.Left, (p.Back - p.Width) / 2) << p.Back;
    }
    // Shows that the wider size really took effect; otherwise the centring would have been checked
    // at small widths only.
    EXPECT_GT(places[1].Back, 800);
}
