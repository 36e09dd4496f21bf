// The paddock activity wizard driven as a user drives it, offscreen: a sundries job on two areas of the cropping
// fixture saved as an actual, a plan, a recommendation and with the areas not linked as one job, checked row by
// row in the record, summary, diary, notes and project tables; a page that fails rolls everything back; Cancel
// draws no job number; a season typed as text keeps the first page; a budget without its periods opens nothing;
// a recommendation keeps the one ID its rows were stamped with.
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/RecordIntegrity.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "tests/vek/entry/SprayJobFixture.h"
#include "tests/vek/entry/WizardSteps.h"
#include "lib/ovcont/ovDBDate.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapManager.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/db/DataChanges.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/db/Version.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/entry/panels/SundPanel.h"
#include "vek/db/widgets/ListFillAreaRows.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/forms/PadWizardPages.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/records/AreaInfo.h"
#include "vek/db/AreaUnit.h"
#include "vek/records/forms/DiaryGrid.h"
#include "vek/records/forms/DiaryRows.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/forms/PadView.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Formulae.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Units.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include <QMainWindow>
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/lists/RecDelete.h"
#include "vek/shell/CompanySettings.h"
#include "vek/base/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <deque>

namespace CF = CroppingFixture;
using ovWizard::WizardForm;

namespace {

// These numbers are repeated as literals in the SQL of SetUp (1139 for the operation, 9 for
// 'Manual Tasks'), so a change here must be made there too.
constexpr int SundriesOperation = 1139, FailingActivity = 9;
// The item numbers 201 and 202 also stand as literals in Jobs() and in several queries, which use
// them to tell the job's records from the sundries records the cropping fixture already holds.
constexpr int ItemGloves = 201, ItemTags = 202, ProjectDam = 31;
const QDate JobDay(2024, 6, 10);
const QString Season = QStringLiteral("2024");

// The job: two items for the whole job, shared over the two areas by worked area.
struct TItem {
    int ConID;
    // Quantity is the amount for the whole job, before it is shared over the areas; Cost is per
    // unit and is stored unshared on the records.
    double Quantity, Cost;
};
// Gloves come to 10 x 4.5 = 45 and ear tags to 250 x 0.3 = 75, so the job costs 120. The expected
// shares are worked out from these figures, not typed in again.
const TItem Items[] = {{ItemGloves, 10, 4.5}, {ItemTags, 250, 0.3}};
struct TJobArea {
    int PdkID;
    // Must equal the worked area the wizard offers for the paddock's crop, because the stored Area
    // is compared with it and the shares are derived from it.
    double Worked;
};
// The areas add up to 100, so the shares are 0.6 and 0.4. The order matters as well: the test with
// unlinked areas expects the lower job number to belong to the first entry.
const TJobArea JobAreas[] = {{CF::PdkTop, 60}, {CF::PdkCreek, 40}};

// A page whose save fails, to show that nothing of the job remains.
class TFailingPage : public QWidget {
public:
    TFailingPage()
    {
        auto *panel = new TovWizardPanel(this);
        panel->setObjectName(QStringLiteral("ovWizardPanel1"));
        // The error is raised when the panel is posted, not when the page is built or shown, so
        // the wizard can be walked through to Finish before anything goes wrong.
        panel->OnPost = [](QObject *) { throw EDatabaseError(QStringLiteral("disk full")); };
    }
};

// A test hands Run a list of steps. The helpers that return a std::function do nothing until the
// wizard is open, so they look up WizardForm and its current page inside the lambda; looked up
// while the list is being built, the pages would not exist yet.
class PadWizardRun : public TEntryJobFixture {
protected:
    void SetUp() override
    {
        // The default operation is written for administrators.
        TEntryJobFixture::SetUp();
        // Yes/no columns are written as -1 and 0. The three activities become the job's pages:
        // areas, sundries, and manual tasks, whose page is the failing one.
        ExecValues(QStringLiteral(
            "INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, UsesCroppedAreas, MultipleAllowed, "
            "UniqueCrops, NeedArea) VALUES (0, 'Areas', 0, -1, -1, -1, 0, -1), (16, 'Sundries', 0, -1, -1, -1, 0, 0), "
            "(9, 'Manual Tasks', 0, -1, -1, -1, 0, 0)"));
        ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                                  "(1139, 16, 0, 'Sundries')"));
        // ProcessOrder puts the areas first, then sundries, then manual tasks. Sundries has
        // CanDisable 0, which the first-page test relies on when it tries to untick it. Manual
        // tasks starts with Enabled 0, so a run meets the failing page only after a test has
        // ticked that activity.
        ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                                  "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1139, 1, 0, 0, 0, -1, -1), "
                                  "(1, 1139, 2, 16, -1, 0, -1, -1), (1, 1139, 3, 9, -1, -1, 0, -1)"));
        ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, CurrentlyInUse) VALUES "
                                  "(1, 201, 'Gloves', 4, -1), (1, 202, 'Ear tags', 4, -1)"));
        // The project's dates enclose the job date of 10 June 2024, and its name and code give the
        // remembered text "Dam [D1]". Choose takes row 0 of the project list, so another project
        // sorted ahead of it would change what the tests pick.
        ExecValues(QStringLiteral("INSERT INTO Projects (ProjectID, ClientID, ProjectName, Code, IsCurrent, StartDate, "
                                  "EndDate) VALUES (31, 1, 'Dam', 'D1', -1, #1/1/2024#, #12/31/2024#)"));
        ExecValues(QStringLiteral("INSERT INTO ClientProjects (ClientID, ProjectID) VALUES (1, 31)"));
        CompanySettings::SetUseProjects(true);
        EntryPanels::RegisterEntryPanels();
        PadWizardPages::RegisterAreaPage();
        // "Area used?" keeps the area offered.
        Registry::Entry<AreaPanel::TAskTextHook>() = [](const QString &, const QString &, QString &) { return true; };
        // Registered for every test, but harmless to those that leave 'Manual Tasks' unticked.
        PadWizard::RegisterPageFactory(FailingActivity, [] { return new TFailingPage; });
    }
    // Page factories, registry hooks and flags are shared by the whole process, so they are put
    // back here for the tests that follow. This also covers a test that stops at a failed ASSERT
    // before its own clean-up.
    void TearDown() override
    {
        PadWizard::UnregisterPageFactory(0);
        PadWizard::UnregisterPageFactory(16);
        PadWizard::UnregisterPageFactory(FailingActivity);
        Registry::Entry<PadWizard::TAreaPageHooks>() = {};
        Registry::Entry<PadWizard::TWizardServices>() = {};
        Registry::Entry<AreaPanel::TAskTextHook>() = nullptr;
        // PickAreas(false) unticks the one-job box on the area page; the shared value goes back to
        // true so that a later test starts with the areas linked.
        AreaPanel::LinkAllAreasAsOneJob = true;
        CompanySettings::SetUseProjects(false);
        Version::Flags().UseMultiClient = false;
        TEntryJobFixture::TearDown();
    }

    // Neither the wizard nor the page type is checked: call it from a step that runs while the
    // wizard is open.
    static TPadWizardForm *First() { return static_cast<TPadWizardForm *>(WizardForm->FirstPage.data()); }
    template <class T> static T *Page()
    {
        // Gives null both when no wizard is open and when the current page is of another type, so
        // a step that runs on the wrong page fails at its own ASSERT instead of using a wrong
        // pointer.
        return WizardForm ? qobject_cast<T *>(WizardForm->CurrentForm.data()) : nullptr;
    }
    // The first page is 0; -1 means that no wizard is open, which keeps a closed wizard apart from
    // one that stayed on its first page.
    static int Position() { return WizardForm ? WizardForm->CurrentPosition : -1; }

    // Runs the wizard on the job date (or as Open shows it).
    bool Run(std::vector<std::function<void()>> steps, int BudgetID = -999, std::function<bool()> Open = {})
    {
        // A given Open replaces the direct call altogether, so BudgetID has no effect then. The
        // default of -999 stands for a job without a budget.
        return RunWizardSteps(
            steps, Open ? Open : [BudgetID] {
                TDateTime date = SysUtils::EncodeDate(2024, 6, 10);
                return PadWizard::ShowPadWizard(date, Season, BudgetID);
            });
    }

    // The diary docked in Main at Day, with the units its texts need.
    static TPadViewForm *DockDiary(QMainWindow &Main, TDateTime Day)
    {
        // The main form must be set before ShowPadView, as the diary is expected to dock in the
        // main panel, and the units are refreshed before the diary builds its texts. Main belongs
        // to the caller and has to outlive the diary.
        Main.setCentralWidget(new QWidget(&Main));
        Main.resize(1100, 600);
        Main.show();
        Global::SetMainForm(&Main);
        Units::UseMetricUnits = true;
        Units::RefreshUnitsList();
        // Paired with FreeGlobalAreaUnitObject in UndockDiary, so each DockDiary needs its
        // UndockDiary.
        dbRecs::CreateGlobalAreaUnitObject();
        ListRefresh::MarkAllListsChanged();
        PadView::ShowPadView(true, Day);
        return PadView::PadViewForm();
    }
    static void UndockDiary()
    {
        // The diary goes first, while the main form and the area unit object it was shown with
        // still exist. The pointer DockDiary returned must not be used after this.
        PadView::FreePadView();
        Global::SetMainForm(nullptr);
        dbRecs::FreeGlobalAreaUnitObject();
    }

    // The first page's choices: the sundries operation, a kind of record, the project and the notes.
    std::function<void()> Choose(QRadioButton *(TPadWizardForm::*Kind), bool WithProject = true)
    {
        // Kind is a pointer to a member, so the radio button is resolved on the page that is open
        // when the step runs. The step also keeps a pointer to the test object, for ShownName.
        return [this, Kind, WithProject] {
            TPadWizardForm *f = First();
            // With several matching texts the last one wins; with none the wizard's own selection
            // stays.
            for (int i = 0; i < f->lbOperations->count(); ++i)
                if (f->lbOperations->item(i)->text().contains(QLatin1String("Sundry")))
                    f->lbOperations->setCurrentRow(i);
            (f->*Kind)->setChecked(true);
            // Row -1 clears the current row, so a project preselected by the wizard does not slip
            // into the job.
            if (WithProject)
                f->lbProjects->setCurrentRow(0);
            else
                f->lbProjects->setCurrentRow(-1);
            WizardData().JobNotes->Add(QStringLiteral("Gloves for the crew"));
            // Read after the radio button is set, so that it is the name shown for the chosen
            // kind. The plan tests compare it with the stored PABRName.
            ShownName = f->stRecmdOrPlanName->text();
        };
    }
    static std::function<void()> Next()
    {
        // Clicking does not promise a page change: a page may refuse to be left, and the tests
        // that expect this check Position() afterwards.
        return [] { WizardForm->Next->click(); };
    }
    // The area page: the wheat of the two paddocks picked from the crop list, and the one-job box as asked.
    static std::function<void()> PickAreas(bool OneJob = true)
    {
        return [OneJob] {
            // A failed ASSERT inside a step leaves only that lambda; the failure is recorded, but
            // the test function itself is not ended by it.
            auto *page = Page<TAreaPanelForm>();
            ASSERT_TRUE(page);
            for (const TJobArea &a : JobAreas) {
                TAreaInfo *found = nullptr;
                TMultiOutline *outline = page->moCroppedAreas;
                // The outline counts its items from 1. Lines that carry no area give a null from
                // AreaOf and are passed over, and the crop code keeps another crop of the same
                // paddock from being taken.
                for (int i = 1; i <= outline->ItemCount() && !found; ++i)
                    if (TAreaInfo *item = ListFillAreaRows::AreaOf(outline->Items(i)->Data);
                        item && item->PdkID == a.PdkID && item->CropCode == QLatin1String("A"))
                        found = item;
                ASSERT_TRUE(found) << a.PdkID;
                page->AddSelection(found);
            }
            // Exactly two, so an area selected beforehand by the page would show up here and not
            // as a wrong share later.
            ASSERT_EQ(page->SelectedRowCount(), 2);
            if (!OneJob) {
                // isVisibleTo asks whether the box would show if the page did, so the answer does
                // not depend on the windows around it.
                ASSERT_TRUE(page->cbOneJobNo->isVisibleTo(page));
                // Clicked and not set, because setChecked does not send the clicked signal. The
                // test on isChecked is needed since a click on an unticked box would tick it.
                if (page->cbOneJobNo->isChecked())
                    page->cbOneJobNo->click();
            }
        };
    }
    static std::function<void()> EnterItems()
    {
        return [] {
            auto *page = Page<TSundPanelForm>();
            ASSERT_TRUE(page);
            // Typed into the grid as a user does: the item, then its quantity and unit cost.
            TovQuery *rows = page->NewRecs.get();
            for (const TItem &item : Items) {
                rows->Append();
                // Quantities are entered for the whole job here. Sharing them over the picked
                // areas is left to the save, which is what the record checks look at.
                rows->FieldByName(QStringLiteral("ConId"))->SetAsInteger(item.ConID);
                rows->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(item.Quantity);
                rows->FieldByName(QStringLiteral("Cost"))->SetAsFloat(item.Cost);
                rows->Post();
            }
        };
    }
    static std::function<void()> Finish()
    {
        // Clicking a disabled button does nothing in Qt, so this step is harmless when Finish is
        // off; the test of a plan without rows depends on that.
        return [] { WizardForm->Commit->click(); };
    }
    static std::function<void()> Cancel()
    {
        return [] {
            // An earlier step may already have closed the wizard, or it may never have opened, so
            // a missing wizard is accepted.
            if (WizardForm)
                WizardForm->Cancel->click();
        };
    }

    // Text that is not a number becomes 0, so a missing value and a real 0 look alike here. Where
    // that matters, compare the text from Scalar instead.
    int Int(const QString &sql) { return Scalar(sql).toInt(); }
    static TDateTime Date(const QString &sql)
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        // No row and a null both read as 0, which lets a test expect 0 for "no date stored". Dates
        // are day numbers: 10 June 2024 is 45453.
        return q->Eof() || q->Field(0)->IsNull() ? 0 : q->Field(0)->AsDateTime();
    }
    double Money(const QString &sql) { return Scalar(sql).toDouble(); }
    // The job numbers of the job's records, ascending, joined by ",".
    static QString Jobs()
    {
        // Restricted to the two items because the fixture has sundries records of its own. No
        // records give an empty text, one job gives a number without a comma, and two unlinked
        // areas give two numbers with the lower one first.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT DISTINCT JobNo FROM SundRecs WHERE ConID IN (201, 202) ORDER BY JobNo"),
            dbUtil::ooReRaise);
        QStringList jobs;
        for (; !q->Eof(); q->Next())
            jobs << q->Field(0)->AsString();
        return jobs.join(QLatin1Char(','));
    }

    // The sundries job run to Finish with Deletion, made by another screen, just before: the save is refused with
    // the area named, the wizard stays open, nothing is stored and nothing refers to what went.
    void CheckNothingStoredWhenAnAreaGoes(const std::function<void()> &Deletion, const QString &Named)
    {
        ListsTestSupport::RegisterClientTables();
        // Recorded by a step between Finish and Cancel, because by the time Run returns the Cancel
        // step has closed the wizard.
        bool stayedOpen = false;
        // Deletion runs after the areas are picked and the items typed, so the wizard holds an
        // area that no longer exists when Finish is clicked. The Cancel at the end is needed
        // because the refused save leaves the wizard open.
        EXPECT_FALSE(Run({Choose(&TPadWizardForm::rbActual), Next(), PickAreas(), Next(), EnterItems(), Deletion,
                          Finish(), [&] { stayedOpen = WizardForm != nullptr; }, Cancel()}));
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(Jobs(), QString());
        EXPECT_EQ(RecordIntegrity::DanglingRows(), QStringList());
        // The refusal must also end the transaction; one left open would carry over into whatever
        // is saved next.
        EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
        // An area that went away is told to the user as a message and not trapped as an error, so
        // the traps stay empty and the text is looked for among the messages.
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
        ASSERT_FALSE(Shell.Messages.isEmpty());
        const QString told = Shell.Messages.last().Text;
        EXPECT_TRUE(told.startsWith(QLatin1String("The activity cannot be saved"))) << told.toStdString();
        EXPECT_TRUE(told.contains(Named)) << told.toStdString();
    }

    // Overwritten each time a Choose step runs, so compare it before starting a second run in the
    // same test.
    QString ShownName;
};

// The base case for an actual: it follows one saved job through each table it touches and then
// into the diary.
TEST_F(PadWizardRun, ASundriesJobOnTwoAreasLandsPerAreaAndItemWithSummariesDiaryNotesAndProject)
{
    // A labour line staged beforehand and not part of this job; the check after the save shows
    // that the work table is emptied all the same.
    Exec(QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrId, HoursWorked) VALUES (1, 5, 3, 2)"),
         QStringLiteral("VekWorkLocal"));
    // First the paddock's total for the year, then the total for its crop A. Both must grow, and
    // they are held in different tables.
    auto summary = [&](int Pdk) {
        return std::pair(
            Money(QStringLiteral("SELECT Sundries FROM fpystats WHERE PdkID = %1 AND [Year] = '2024'").arg(Pdk)),
            Money(QStringLiteral("SELECT SundCost FROM CropStats WHERE PdkID = %1 AND [Year] = '2024' AND "
                                 "CropCode = 'A'")
                      .arg(Pdk)));
    };
    // Before the job: what the paddock-year's own sundries records add up to (the fixture leaves the summaries to be
    // worked out).
    auto recorded = [&](int Pdk) {
        // One sum serves for both summaries, which holds as long as the fixture's 2024 sundries on
        // these paddocks belong to crop A. Adding such records for another crop would break the
        // second figure.
        const double sum =
            Money(QStringLiteral("SELECT SUM(TotCst) FROM SundRecs WHERE PdkID = %1 AND [Year] = '2024'").arg(Pdk));
        return std::pair(sum, sum);
    };
    // Taken before the run, since afterwards the job's own records would be in the sum.
    const auto topBefore = recorded(CF::PdkTop), creekBefore = recorded(CF::PdkCreek);
    const QString day = QString::number(int(SysUtils::EncodeDate(2024, 6, 10)));

    ASSERT_TRUE(Run({Choose(&TPadWizardForm::rbActual), Next(), PickAreas(), Next(), EnterItems(), Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    const QString job = Jobs();
    ASSERT_FALSE(job.isEmpty());
    // A comma would mean that the linked areas were saved under more than one job number.
    EXPECT_FALSE(job.contains(QLatin1Char(','))) << job.toStdString();
    // Two items on two areas make four records, and the next check wants a different, non-empty
    // URI on each.
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM SundRecs WHERE JobNo = %1").arg(job)), 4);
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(DISTINCT URI) FROM SundRecs WHERE JobNo = %1 AND URI <> ''").arg(job)),
              4);
    double totalArea = 0;
    for (const TJobArea &a : JobAreas)
        totalArea += a.Worked;
    // Row by row: each area's share of each item's quantity and cost, the unit cost as entered, an actual.
    for (const TJobArea &a : JobAreas)
        for (const TItem &item : Items) {
            const QString where =
                QStringLiteral("JobNo = %1 AND PdkID = %2 AND ConID = %3").arg(job).arg(a.PdkID).arg(item.ConID);
            SCOPED_TRACE(where.toStdString());
            // For Top 60 / 100 = 0.6, so 6 gloves costing 27 and 150 tags costing 45; for Creek
            // 0.4, so 4 gloves costing 18 and 100 tags costing 30.
            const double share = a.Worked / totalArea;
            // Exactly one record has to match before the single-value queries below mean anything.
            EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM SundRecs WHERE ") + where), 1);
            EXPECT_NEAR(Money(QStringLiteral("SELECT Quantity FROM SundRecs WHERE ") + where), item.Quantity * share,
                        1e-9);
            EXPECT_NEAR(Money(QStringLiteral("SELECT TotCst FROM SundRecs WHERE ") + where),
                        item.Quantity * item.Cost * share, 1e-9);
            // The unit cost must not be shared; multiplying it by the share as well would count
            // the share twice in the total.
            EXPECT_NEAR(Money(QStringLiteral("SELECT Cost FROM SundRecs WHERE ") + where), item.Cost, 1e-9);
            EXPECT_NEAR(Money(QStringLiteral("SELECT Area FROM SundRecs WHERE ") + where), a.Worked, 1e-9);
            // An actual carries PABRID 0, while the other tests find -1 on a plan's records and a
            // positive header number on a recommendation's.
            EXPECT_EQ(Scalar(QStringLiteral("SELECT PABRID FROM SundRecs WHERE ") + where), "0");
            EXPECT_EQ(Scalar(QStringLiteral("SELECT [Year] FROM SundRecs WHERE ") + where), Season);
            EXPECT_EQ(Scalar(QStringLiteral("SELECT CropCode FROM SundRecs WHERE ") + where), "A");
            EXPECT_EQ(Date(QStringLiteral("SELECT TheDate FROM SundRecs WHERE ") + where), day.toDouble());
        }
    // The summaries grew by exactly each area's share of the job's cost.
    double jobCost = 0;
    for (const TItem &item : Items)
        jobCost += item.Quantity * item.Cost;
    // Of the 120, Top gets 72 and Creek 48. Comparing the growth instead of the final figure keeps
    // the check independent of what the fixture already holds.
    for (const auto &[a, before] : {std::pair(JobAreas[0], topBefore), std::pair(JobAreas[1], creekBefore)}) {
        const auto after = summary(a.PdkID);
        EXPECT_NEAR(after.first - before.first, jobCost * a.Worked / totalArea, 1e-9) << a.PdkID;
        EXPECT_NEAR(after.second - before.second, jobCost * a.Worked / totalArea, 1e-9) << a.PdkID;
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SundRecs FROM PA_Diary WHERE ClientID = 1 AND TheDate = %1").arg(day)),
              "True");
    EXPECT_TRUE(
        Scalar(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(job)).contains("Gloves for the crew"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ProjectID FROM ProjectJobs WHERE JobNo = %1").arg(job)),
              QString::number(ProjectDam));
    // Both work tables must be empty after a save, or the next job would start with this one's
    // rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM LabrRecsWork"), QStringLiteral("VekWorkLocal")), "0");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SundRecsWork"), QStringLiteral("VekWorkLocal")), "0");
    // The choices made on the first page are stored as defaults: the operation, the kind of record
    // (0 for an actual, 2 after a plan) and the project's text with its code.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(4, QStringLiteral("OpDef0"), -999), SundriesOperation);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("PABRPADMode"), -1), 0);
    EXPECT_EQ(ConfigFiler::GetConfigString(3, QStringLiteral("LastProject"), QString()), QStringLiteral("Dam [D1]"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PlannedJobs WHERE JobNo = %1").arg(job)), "0");
    // The context is back to actuals and the diary may refresh again.
    EXPECT_EQ(PABR::Context().CurrentPABRMode, 0);
    // A hold left in place after the save would keep the diary from refreshing.
    EXPECT_FALSE(DataChanges::Held());

    // The diary, docked in the main window, at the job's day: the day in its tree with the sundries label, and one
    // line per record of the job, with the job's notes.
    QMainWindow main;
    TPadViewForm *diary = DockDiary(main, SysUtils::EncodeDate(2024, 6, 10));
    ASSERT_TRUE(diary);
    EXPECT_EQ(Global::MainPanel(), diary->ParentPanel);
    EXPECT_EQ(diary->SelectedDate(), SysUtils::EncodeDate(2024, 6, 10));
    QStringList tree;
    // Like the area outline, the date tree counts from 1.
    for (int i = 1; i <= diary->DateList->ItemCount(); ++i)
        tree << diary->DateList->Items(i)->Text;
    EXPECT_TRUE(tree.contains(QStringLiteral("June"))) << tree.join('|').toStdString();
    // 10 June 2024 was a Monday, hence "10-Mon". One entry must hold both the day and the sundries
    // label.
    EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [](const QString &t) {
        return t.startsWith(QLatin1String("10-Mon")) && t.contains(QLatin1String("Sund"));
    })) << tree.join('|').toStdString();
    QStringList lines;
    // The loop leaves out row 0 and also skips rows without diary information, for which
    // DiaryRowInfo gives null.
    for (int r = 1; r < diary->RecList->RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(diary->RecList, r);
            info && info->JobNo == job.toInt()) {
            EXPECT_TRUE(info->HasNotes) << r;
            EXPECT_EQ(info->RecsID, 14) << r;
            QStringList cells;
            for (int c = 0; c < diary->RecList->ColCount(); ++c)
                cells << diary->RecList->Cells(c, r);
            // The cells are joined into one text so that the item can be found whichever column it
            // is shown in.
            lines << cells.join('|');
        }
    EXPECT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    // Two lines per item, one for each area.
    for (const char *item : {"Gloves", "Ear tags"})
        EXPECT_EQ(lines.filter(QLatin1String(item)).size(), 2) << item << "\n" << lines.join('\n').toStdString();
    const QString shots = qEnvironmentVariable("VEK_SCREENSHOTS");
    if (!shots.isEmpty())
        main.grab().save(QDir(shots).filePath(QStringLiteral("padwizard-diary.png")));
    // Called before main goes out of scope, because the diary is docked in that window.
    UndockDiary();
}

// Here the wizard is opened by the diary's own button and not by a direct call, so the date and
// season it starts with come from the diary.
TEST_F(PadWizardRun, TheDiarysAddOpensTheWizardOnTheSelectedDayAndTheDiaryShowsTheSavedJob)
{
    // The diary stands on a day with records; the new job is entered from its Add button on that day.
    Exec(QStringLiteral("INSERT INTO PA_Diary (ClientID, TheDate, SundRecs) VALUES (1, %1, -1)")
             .arg(int(SysUtils::EncodeDate(2024, 6, 10))));
    QMainWindow main;
    TPadViewForm *diary = DockDiary(main, SysUtils::EncodeDate(2024, 6, 10));
    ASSERT_TRUE(diary);
    TDateTime shownDate = 0;
    QString shownSeason;
    const auto firstPage = [&] {
        // The first page's values can be read only while the wizard is open, so the first step
        // copies them out before Choose changes anything.
        shownDate = First()->edTheDate->Value();
        shownSeason = QString::number(int(First()->edSeason->Value()));
    };
    EXPECT_EQ(diary->SelectedDate(), SysUtils::EncodeDate(2024, 6, 10));
    const bool saved = Run(
        {firstPage, Choose(&TPadWizardForm::rbActual), Next(), PickAreas(), Next(), EnterItems(), Finish()}, -999, [&] {
            // A button click returns no result, so whether the job was saved is judged by its
            // stored records.
            diary->Add->click();
            return !Jobs().isEmpty();
        });
    EXPECT_EQ(shownDate, SysUtils::EncodeDate(2024, 6, 10));
    // The season is worked out from the date with the program's own rule and not typed as 2024, so
    // the check holds whatever crop cycle month is set.
    EXPECT_EQ(shownSeason, QString::number(PadGlobals::CalculateSeason(SysUtils::EncodeDate(2024, 6, 10))));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // The diary is enabled again and shows the saved job's day with its records.
    EXPECT_TRUE(diary->ParentPanel->isEnabled());
    // The new job must not move the diary off the day it was entered for.
    EXPECT_EQ(diary->SelectedDate(), SysUtils::EncodeDate(2024, 6, 10));
    int rows = 0;
    for (int r = 1; r < diary->RecList->RowCount(); ++r)
        if (const TDiaryGridRowInfo *info = PadGlobals::DiaryRowInfo(diary->RecList, r);
            info && info->JobNo == Jobs().toInt())
            ++rows;
    EXPECT_EQ(rows, 4);
    UndockDiary();
}

// Two runs: the first saves a plan, the second stops at an empty sundries page and must leave the
// number of plan headers as it was.
TEST_F(PadWizardRun, APlanCarriesTheNumberShownAndNoRowsWriteNoPlan)
{
    ASSERT_TRUE(Run({Choose(&TPadWizardForm::rbPlan), Next(), PickAreas(), Next(), EnterItems(), Finish()}));
    const QString job = Jobs();
    ASSERT_FALSE(job.isEmpty());
    ASSERT_FALSE(ShownName.isEmpty());
    // The stored name has to be the one shown on the first page, so the number seen before saving
    // is the number the plan gets. This is checked before the second run, which overwrites
    // ShownName.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PABRName FROM PlannedJobs WHERE JobNo = %1").arg(job)), ShownName);
    EXPECT_TRUE(ShownName.contains(Scalar(QStringLiteral("SELECT PlanNo FROM PlannedJobs WHERE JobNo = %1").arg(job))));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Season FROM PlannedJobs WHERE JobNo = %1").arg(job)), Season);
    // DISTINCT with a single expected value shows that the four records agree: a plan's records
    // carry -1, and the header is found by job number.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DISTINCT PABRID FROM SundRecs WHERE JobNo = %1").arg(job)), "-1");
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("PABRPADMode"), -1), 2);

    // On the sundries page without rows Finish is off: nothing is saved, no plan header.
    const int plans = Int(QStringLiteral("SELECT COUNT(*) FROM PlannedJobs"));
    // Starts as true so that the test fails if the step that reads the button never runs.
    bool finishOn = true;
    EXPECT_FALSE(Run({Choose(&TPadWizardForm::rbPlan), Next(), PickAreas(), Next(),
                      [&] { finishOn = WizardForm->Commit->isEnabled(); }, Finish()}));
    EXPECT_FALSE(finishOn);
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM PlannedJobs")), plans);
}

// Run once per case. The days field is 5 throughout, so the end date is the job date plus 5, while
// the re-check date depends on the tick box and on whether it lies before the job.
TEST_F(PadWizardRun, ARecommendationWritesOneHeaderWithItsRecheckAndEndDates)
{
    // Put back to false in TearDown, also when an ASSERT ends the test early.
    Version::Flags().UseMultiClient = true;
    const TDateTime date = SysUtils::EncodeDate(2024, 6, 10);
    struct {
        const char *name;
        bool recheck;
        // With job date 45453, 9 gives 45462 and is kept. -3 gives 45450, which lies before the
        // job, so the stored date is 45453 + 5 = 45458.
        double recheckDate; // days from the job date
        double expectStart; // 0: none stored
    } cases[] = {
        {"re-check after the job", true, 9, 9},
        {"re-check before the job gets the job date plus the days", true, -3, 5},
        {"no re-check", false, 9, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's records must go first: Jobs() would otherwise return two numbers
        // joined by a comma, and the queries built from it would be wrong.
        Exec(QStringLiteral("DELETE FROM SundRecs WHERE ConID IN (201, 202)"));
        ASSERT_TRUE(Run({Choose(&TPadWizardForm::rbRecommendation),
                         [&] {
                             First()->edRecDays->SetValue(5);
                             First()->cbxRecheck->setChecked(c.recheck);
                             // The date is set even when the box is unticked, to show that an
                             // unticked re-check stores nothing whatever the field holds.
                             First()->RecheckedDate->SetValue(date + c.recheckDate);
                         },
                         Next(), PickAreas(), Next(), EnterItems(), Finish()}));
        const QString job = Jobs();
        ASSERT_FALSE(job.isEmpty());
        const QString id = Scalar(QStringLiteral("SELECT DISTINCT PABRID FROM SundRecs WHERE JobNo = %1").arg(job));
        // A recommendation's records point to a header row by a positive number, and the four of
        // them must share it, or the DISTINCT query would not stand for one header.
        ASSERT_GT(id.toInt(), 0);
        EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM PABR WHERE PABRID = %1").arg(id)), 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT PABRType FROM PABR WHERE PABRID = %1").arg(id)), "1");
        EXPECT_NEAR(Date(QStringLiteral("SELECT EndDate FROM PABR WHERE PABRID = %1").arg(id)), date + 5, 1e-9);
        // A missing re-check date is expected as 0 because Date() reads both a null and a missing
        // row as 0.
        EXPECT_NEAR(Date(QStringLiteral("SELECT StartOrRecheckedDate FROM PABR WHERE PABRID = %1").arg(id)),
                    c.expectStart == 0 ? 0 : date + c.expectStart, 1e-9);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT PABRName FROM PABR WHERE PABRID = %1").arg(id)).isEmpty(), false);
    }
}

// "Or within" a number of days typed as a person types it: -2 (before the job's date) is refused with a note and
// keeps the wizard on its page; 5 is the recommendation's end date.
TEST_F(PadWizardRun, ARecommendationsDaysBeforeItsDateAreRefused)
{
    Version::Flags().UseMultiClient = true;
    const TDateTime date = SysUtils::EncodeDate(2024, 6, 10);
    QStringList notes;
    int page = -1;
    ASSERT_TRUE(Run({Choose(&TPadWizardForm::rbRecommendation),
                     [&] {
                         // The simulated mouse and key events below need the wizard to be the
                         // active window, and activation is not immediate, so the step waits for
                         // it before typing.
                         QApplication::setActiveWindow(WizardForm);
                         ASSERT_TRUE(QTest::qWaitForWindowActive(WizardForm));
                         TwwDBSpinEdit *days = First()->edRecDays;
                         QTest::mouseClick(days, Qt::LeftButton);
                         // Everything in the field is selected first so that the typed text
                         // replaces the old number and is not added to it.
                         QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
                         QTest::keyClicks(days, QStringLiteral("-2"));
                         QTest::mouseClick(WizardForm->Next, Qt::LeftButton);
                         // The notes and the page position are taken straight after the refused
                         // Next, before the value is put right and the wizard moves on.
                         notes = Shell.TakeMessageTexts();
                         page = Position();
                         // Corrected inside the same step, so the ordinary steps that follow can
                         // finish the job and show that the refusal left the wizard usable.
                         QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
                         QTest::keyClicks(days, QStringLiteral("5"));
                     },
                     Next(), PickAreas(), Next(), EnterItems(), Finish()}));
    EXPECT_EQ(notes, QStringList{QStringLiteral("'-2' is not a valid value for Or Within (days). It takes a whole "
                                                "number from 0 to 9999.")});
    // Still on page 0: the click on Next was refused.
    EXPECT_EQ(page, 0);
    const QString job = Jobs();
    ASSERT_FALSE(job.isEmpty());
    const QString id = Scalar(QStringLiteral("SELECT DISTINCT PABRID FROM SundRecs WHERE JobNo = %1").arg(job));
    EXPECT_NEAR(Date(QStringLiteral("SELECT EndDate FROM PABR WHERE PABRID = %1").arg(id)), date + 5, 1e-9);
}

// With the one-job box off, a single Finish writes two jobs. Plan, project and notes belong to the
// job number, so they have to be written once for each.
TEST_F(PadWizardRun, AreasNotLinkedSaveUnderOneJobNumberPerAreaEachWithPlanProjectAndNotes)
{
    ASSERT_TRUE(Run({Choose(&TPadWizardForm::rbPlan), Next(), PickAreas(false), Next(), EnterItems(), Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    const QStringList jobs = Jobs().split(QLatin1Char(','));
    ASSERT_EQ(jobs.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(jobs[i].toStdString());
        // Job numbers come back in ascending order and are matched with JobAreas by position, so
        // the first area must get the lower number.
        EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM SundRecs WHERE JobNo = %1 AND PdkID = %2")
                          .arg(jobs[i])
                          .arg(JobAreas[i].PdkID)),
                  2);
        // Together with the check above this shows that the number covers its own area's two items
        // and nothing of the other area.
        EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM SundRecs WHERE JobNo = %1").arg(jobs[i])), 2);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT PABRName FROM PlannedJobs WHERE JobNo = %1").arg(jobs[i])), ShownName);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ProjectID FROM ProjectJobs WHERE JobNo = %1").arg(jobs[i])),
                  QString::number(ProjectDam));
        EXPECT_TRUE(
            Scalar(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(jobs[i])).contains("Gloves"));
    }
    // Two job numbers but one plan number: both headers belong to the plan whose name was shown.
    EXPECT_EQ(
        Int(QStringLiteral("SELECT COUNT(DISTINCT PlanNo) FROM PlannedJobs WHERE JobNo IN (%1)").arg(jobs.join(','))),
        1);
}

// A page's save that fails, and a failure after the pages saved (the project link): nothing of the job remains, the
// wizard stays open with the error shown, and the staged labour lines are cleared.
TEST_F(PadWizardRun, AFailingSaveRollsTheWholeJobBack)
{
    Formulae::GetNextPrimaryID(); // the number store has its row
    // One snapshot of record counts, summary totals and the last number drawn. PrimaryId is
    // included because a job number drawn during the failed save must be given back too.
    auto counts = [&] {
        QStringList all;
        for (const char *sql :
             {"SELECT COUNT(*) FROM SundRecs", "SELECT COUNT(*) FROM JobNotes", "SELECT COUNT(*) FROM ProjectJobs",
              "SELECT COUNT(*) FROM PlannedJobs", "SELECT COUNT(*) FROM PA_Diary", "SELECT SUM(Sundries) FROM fpystats",
              "SELECT SUM(SundCost) FROM CropStats", "SELECT PrimaryId FROM Formulae"})
            all << Scalar(QLatin1String(sql));
        return all;
    };
    const struct {
        const char *name;
        // The two failures strike at different moments: failingPage while the pages are being
        // saved, failingProject after the pages have written their records.
        bool failingPage, failingProject;
    } cases[] = {{"a page fails", true, false}, {"the project link fails", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Shell.Traps.clear();
        Shell.Messages.clear();
        // Replaces the project link for both cases and does nothing when failingProject is false.
        // The hook refers to the local cases, so it is cleared again at the end of the test.
        Registry::Entry<PadWizard::TWizardServices>().SaveProjectJob = [&c](int, int) {
            if (c.failingProject)
                throw EDatabaseError(QStringLiteral("project locked"));
        };
        QStringList before;
        // Staged anew for each case, since the case before is expected to have emptied the table.
        Exec(
            QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrId, HoursWorked) VALUES (1, 5, 3, 2)"),
            QStringLiteral("VekWorkLocal"));
        bool stayedOpen = false;
        EXPECT_FALSE(
            Run({Choose(&TPadWizardForm::rbPlan),
                 [&c] {
                     // Set explicitly in both cases, because a tick is stored with the operation
                     // at once and the first case's tick would otherwise still be on in the
                     // second. When ticked, the extra Next after the items leads on to the failing
                     // page.
                     QListWidget *list = First()->ActivitiesList;
                     for (int i = 0; i < list->count(); ++i)
                         if (list->item(i)->text() == QLatin1String("Manual Tasks"))
                             list->item(i)->setCheckState(c.failingPage ? Qt::Checked : Qt::Unchecked);
                 },
                 Next(), PickAreas(), Next(), EnterItems(), Next(),
                 // Leaving the area page may bring the season's summaries up to date: the job starts here.
                 [&] { before = counts(); }, Finish(), [&] { stayedOpen = WizardForm != nullptr; }, Cancel()}));
        EXPECT_TRUE(stayedOpen);
        // An empty list would mean that the snapshot step never ran, and the comparison below
        // would then prove nothing.
        ASSERT_FALSE(before.isEmpty());
        EXPECT_EQ(counts(), before);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM LabrRecsWork"), QStringLiteral("VekWorkLocal")), "0");
        EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
        if (c.failingProject) {
            // The error may reach the user as a trapped error or as a message; both are searched,
            // so the test does not depend on which way is used.
            QStringList shown = Shell.TrapTexts();
            for (const auto &m : Shell.Messages)
                shown << m.Text;
            EXPECT_TRUE(shown.join('\n').contains(QLatin1String("project locked"))) << shown.join('\n').toStdString();
        }
    }
    Registry::Entry<PadWizard::TWizardServices>() = {};
}

// Creek disappears with its paddock, so the message can name just the paddock.
TEST_F(PadWizardRun, APaddockDeletedWhileTheJobIsEnteredStopsTheSaveAndNothingIsStored)
{
    CheckNothingStoredWhenAnAreaGoes(
        [] {
            ASSERT_TRUE(RecDelete::DeleteFromConfig(RecDelete::ckPaddock, CF::PdkCreek, QString(), QString(),
                                                    PABR::NoPABRID, QStringLiteral("North"), QStringLiteral("Creek")));
        },
        QStringLiteral("Creek"));
}

// Here the paddock stays and only its 2024 season is removed, so the job's area is gone although
// the paddock number is still valid. The message is expected to name the crop as well.
TEST_F(PadWizardRun, ACropDeletedWhileTheJobIsEnteredStopsTheSaveAndNothingIsStored)
{
    CheckNothingStoredWhenAnAreaGoes(
        [] {
            ASSERT_TRUE(RecDelete::DeleteFromConfig(RecDelete::ckPaddockSeason, CF::PdkTop, Season, QString(),
                                                    PABR::NoPABRID, QStringLiteral("North"), QStringLiteral("Top")));
        },
        QStringLiteral("Top (crop A)"));
}

TEST_F(PadWizardRun, TheEntryDatasetOfAnActivityIsItsPagesNewRecs)
{
    // The starting values are the wrong answers, so a step that never runs makes the test fail.
    bool onPage = false, otherActivity = true;
    QWidget *pageSeen = nullptr;
    TDataSet *dataSeen = nullptr, *pageRows = nullptr;
    Run({Choose(&TPadWizardForm::rbActual), Next(), PickAreas(), Next(), [&] {
             auto *page = Page<TSundPanelForm>();
             ASSERT_TRUE(page);
             pageRows = page->NewRecs.get();
             // Both outputs are kept for comparison after Run. By then the page may be gone, so
             // the pointers are compared as addresses and not followed.
             onPage = PadWizGlobals::GetActivityEntryDataset(16, pageSeen, dataSeen) && pageSeen == page;
             // Manual tasks are offered but not ticked: no page, no dataset.
             QWidget *form = nullptr;
             TDataSet *data = nullptr;
             // Besides the false result, both outputs must stay null; any non-null value turns
             // otherActivity true.
             otherActivity = PadWizGlobals::GetActivityEntryDataset(9, form, data) || form || data;
         }});
    EXPECT_TRUE(onPage);
    EXPECT_EQ(dataSeen, pageRows);
    EXPECT_FALSE(otherActivity);
    // Without a wizard nothing is found.
    QWidget *form = nullptr;
    TDataSet *data = nullptr;
    EXPECT_FALSE(PadWizGlobals::GetActivityEntryDataset(16, form, data));
    // In the job editor, only once its pages exist.
    WizardData().EditMode = true;
    // Stands for a job editor whose pages have not been made yet: the lookup must report nothing
    // instead of handing out a null page as found.
    Registry::Entry<PadWizGlobals::TJobEditorHooks>().ActivityPage = [](int) -> QWidget * { return nullptr; };
    EXPECT_FALSE(PadWizGlobals::GetActivityEntryDataset(16, form, data));
    // The hook and the edit mode are shared with later tests, so both are put back here.
    Registry::Entry<PadWizGlobals::TJobEditorHooks>().ActivityPage = nullptr;
    WizardData().EditMode = false;
}

// A job number is drawn at the save and not on the way there, so leaving the wizard with items
// already typed must not use one up.
TEST_F(PadWizardRun, CancelAfterTheAreaPageDrawsNoJobNumber)
{
    Formulae::GetNextPrimaryID(); // the number store has its row
    const QString formulae = Scalar(QStringLiteral("SELECT PrimaryId FROM Formulae"));
    // What an earlier job's pages left behind is cleared when the first page is left.
    TWizardData &d = WizardData();
    // Gathers the six leftovers so that they can be compared in one go.
    struct TRunning {
        double unit, hours;
        int unitID, packID, sprayer, sprayerType;
        bool operator==(const TRunning &) const = default;
    };
    // Costs, hours and their unit numbers are cleared to 0, but the sprayer and its type to -999,
    // because there 0 is not what stands for "none chosen".
    const TRunning cleared{0, 0, 0, 0, -999, -999};
    // All zeros differs from the cleared state in the two sprayer fields, so the comparison fails
    // if the reading step never runs.
    TRunning seen{};
    EXPECT_FALSE(
        Run({[&] {
                 // Set on the first page, before Next, as if an earlier job had left them; the
                 // step after Next reads them on the area page.
                 d.CostUnit = 2, d.JobHours = 3.5, d.CostUnitID = 6, d.CostPackID = 4, d.SprayerMethodID = 12,
                 d.SprayerTypeID = 2;
             },
             Choose(&TPadWizardForm::rbActual), Next(),
             [&] { seen = {d.CostUnit, d.JobHours, d.CostUnitID, d.CostPackID, d.SprayerMethodID, d.SprayerTypeID}; },
             PickAreas(), Next(), EnterItems(), Cancel()}));
    EXPECT_TRUE(seen == cleared);
    // Without this check two missing values would compare as equal and the test would pass without
    // a number store.
    ASSERT_NE(formulae, "<none>");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PrimaryId FROM Formulae")), formulae);
    EXPECT_EQ(Jobs(), QString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SundRecsWork"), QStringLiteral("VekWorkLocal")), "0");
    EXPECT_FALSE(DataChanges::Held());
}

// The third character typed is a capital letter O, so the text looks like a year but is not a
// number.
TEST_F(PadWizardRun, ASeasonTypedAsTextKeepsTheFirstPage)
{
    int position = -1;
    EXPECT_FALSE(Run({Choose(&TPadWizardForm::rbActual), [] { First()->edSeason->setText(QStringLiteral("2O24")); },
                      Next(), [&] { position = Position(); }, Cancel()}));
    // 0 means the wizard is still open on its first page; had it closed, Position() would give -1.
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(Shell.TrapTexts().join('\n').contains(QLatin1String("Season set incorrectly")))
        << Shell.TrapTexts().join('\n').toStdString();
}

// A budget without its periods is the user's to set up: a note says so, no error, and the wizard does not open.
TEST_F(PadWizardRun, ABudgetWithoutItsPeriodsDoesNotOpen)
{
    // A start date of 0 leaves the budget without a usable period.
    Exec(QStringLiteral("UPDATE PABR SET StartOrRecheckedDate = 0 WHERE PABRID = %1").arg(CF::BudgetID));
    // Set by the first step, which can run only if a wizard opens; the Cancel step is there to
    // close it in that case.
    bool opened = false;
    Shell.Messages.clear();
    EXPECT_FALSE(Run({[&] { opened = true; }, Cancel()}, CF::BudgetID));
    EXPECT_FALSE(opened);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("Please configure your Budget's Starting and Ending periods before proceeding."));
    // The unfinished budget counts as something the user has to complete, so no error is trapped.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// A budget job on one area: the chosen period is the job's date, the budget's season its year and the budget its
// PABRID; the period is remembered for the next budget job.
TEST_F(PadWizardRun, ABudgetJobLandsOnTheChosenPeriodUnderTheBudget)
{
    QString period;
    TDateTime periodDate = 0;
    ASSERT_TRUE(Run({[&] {
                         TPadWizardForm *f = First();
                         for (int i = 0; i < f->lbOperations->count(); ++i)
                             if (f->lbOperations->item(i)->text().contains(QLatin1String("Sundry")))
                                 f->lbOperations->setCurrentRow(i);
                         // Two periods are needed because index 1 is chosen, so that a job saved
                         // on the first period by default would be noticed.
                         ASSERT_GE(f->cbDates->count(), 2);
                         f->cbDates->setCurrentIndex(1);
                         period = f->cbDates->currentText();
                         // The combo box carries the period's date as a number behind its text.
                         // The date is compared with the records, the text with the remembered
                         // setting.
                         periodDate = f->cbDates->currentData().toDouble();
                     },
                     Next(),
                     [] {
                         // The budget's own cropped area of the top paddock.
                         auto *page = Page<TAreaPanelForm>();
                         ASSERT_TRUE(page);
                         TMultiOutline *outline = page->moCroppedAreas;
                         for (int i = 1; i <= outline->ItemCount(); ++i)
                             if (TAreaInfo *item = ListFillAreaRows::AreaOf(outline->Items(i)->Data);
                                 item && item->PdkID == CF::PdkTop) {
                                 page->AddSelection(item);
                                 break;
                             }
                         ASSERT_EQ(page->SelectedRowCount(), 1);
                     },
                     Next(), EnterItems(), Finish()},
                    CF::BudgetID));
    // Read from the budget's header, because the records must take the budget's season whatever
    // season the wizard was opened with.
    const QString season = Scalar(QStringLiteral("SELECT Season FROM PABR WHERE PABRID = %1").arg(CF::BudgetID));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SundRecs WHERE ConID IN (201, 202) AND PABRID = %1 AND "
                                    "[Year] = '%2'")
                         .arg(CF::BudgetID)
                         .arg(season)),
              "2");
    // Completes the count above: two records under the budget and none of the job's items under
    // any other PABRID.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SundRecs WHERE ConID IN (201, 202) AND PABRID <> %1")
                         .arg(CF::BudgetID)),
              "0");
    // The earliest and the latest date both have to equal the period, so no gloves record may lie
    // on another day.
    EXPECT_EQ(Date(QStringLiteral("SELECT MIN(TheDate) FROM SundRecs WHERE ConID = 201")), periodDate);
    EXPECT_EQ(Date(QStringLiteral("SELECT MAX(TheDate) FROM SundRecs WHERE ConID = 201")), periodDate);
    EXPECT_EQ(ConfigFiler::GetConfigString(3, QStringLiteral("PABRLastDate"), QString()), period);
}

// Going back and forth on the first page draws the recommendation's ID once; machinery rows staged under another
// kind are restamped with it at the save, and every record of the job finds its header.
TEST_F(PadWizardRun, ARecommendationKeepsTheOneIDItsRowsWereStampedWith)
{
    Version::Flags().UseMultiClient = true;
    QList<int> ids;
    // Run after each time the first page is left, so ids holds the number from the first and from
    // the second pass.
    auto keep = [&] { ids << PABR::Context().CurrentPABRID; };
    ASSERT_TRUE(Run({Choose(&TPadWizardForm::rbRecommendation), Next(), keep,
                     [&] {
                         // One staged row already has the recommendation's number and the other
                         // has 0, as if entered under another kind. The number is read when the
                         // step runs, after keep has stored it.
                         ExecValues(
                             QStringLiteral(
                                 "INSERT INTO WorkRecsWork (ClientID, MethodId, PABRID) VALUES (1, 10, %1), (1, 11, 0)")
                                 .arg(ids.last()),
                             QStringLiteral("VekWorkLocal"));
                         WizardForm->Previous->click();
                     },
                     Next(), keep, PickAreas(), Next(), EnterItems(), Finish()}))
        << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    ASSERT_EQ(ids.size(), 2);
    EXPECT_GT(ids[0], 0);
    // A second number drawn on the way back would leave rows stamped with the first one pointing
    // to a header that is never written.
    EXPECT_EQ(ids[1], ids[0]);
    const QString job = Jobs();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DISTINCT PABRID FROM SundRecs WHERE JobNo = %1").arg(job)),
              QString::number(ids[0]));
    // The inner join drops records whose header is missing, so 4 means that each of the job's
    // records found one.
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM SundRecs INNER JOIN PABR ON SundRecs.PABRID = PABR.PABRID WHERE "
                                 "SundRecs.JobNo = %1")
                      .arg(job)),
              4);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkRecsWork WHERE PABRID <> %1").arg(ids[0]),
                     QStringLiteral("VekWorkLocal")),
              "0");
    // Shows that the two staged rows are still there; with an empty table the count of 0 above
    // would prove nothing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkRecsWork"), QStringLiteral("VekWorkLocal")), "2");
}

// What a user sees: the first page, the area page with two areas and the sundries page with two rows (written when
// VEK_SCREENSHOTS names a folder).
TEST_F(PadWizardRun, Screenshots)
{
    const QString folder = qEnvironmentVariable("VEK_SCREENSHOTS");
    QSize firstSize, areaSize, pageSize;
    int rows = -1;
    auto grab = [&folder](const QString &name, QSize &size) {
        // The step runs long after grab has returned, so it keeps the address of the caller's
        // variable and not a reference to the parameter. The size variables and folder must
        // therefore live until Run ends.
        QSize *out = &size;
        return [&folder, name, out] {
            // A fixed size keeps the pictures alike from one screen to another.
            WizardForm->resize(800, 600);
            // Drawn even when no folder is named, so each page is rendered in an ordinary test run
            // as well; only the writing of the file is optional.
            const QPixmap shot = WizardForm->grab();
            *out = shot.size();
            if (!folder.isEmpty())
                shot.save(QDir(folder).filePath(name));
        };
    };
    ASSERT_TRUE(Run({Choose(&TPadWizardForm::rbPlan), grab(QStringLiteral("padwizard-first.png"), firstSize), Next(),
                     PickAreas(), grab(QStringLiteral("padwizard-areas.png"), areaSize), Next(), EnterItems(),
                     [&] {
                         // Counted before Finish, while the sundries page and its rows still
                         // exist.
                         if (auto *page = Page<TSundPanelForm>())
                             rows = page->NewRecs->RecordCount();
                     },
                     grab(QStringLiteral("padwizard-sundries.png"), pageSize), Finish()}));
    EXPECT_FALSE(firstSize.isEmpty());
    EXPECT_FALSE(areaSize.isEmpty());
    EXPECT_FALSE(pageSize.isEmpty());
    EXPECT_EQ(rows, 2);
}

} // namespace

namespace {

// The first page on its own: an essential activity cannot be unticked (and stays enabled in the operation's
// rows) while an optional one stores its state; a date in another season moves the season field.
TEST_F(PadWizardRun, FirstPageActivitiesAndSeason)
{
    // With the crop cycle starting in January the season is the calendar year, so 31 December 2024
    // gives 2024 and 2 January 2025 gives 2025.
    ConfigFiler::SetConfigInteger(3, QStringLiteral("CropCycleMonth"), 1);
    struct {
        const char *activity;
        int id;
        Qt::CheckState set;
        // The state shown after the change can differ from the one set: an essential activity set
        // to unticked springs back to ticked, stays "True" in the table and gives one note.
        Qt::CheckState shown;
        const char *stored;
        int notes;
    } cases[] = {
        {"Sundries Consumed", 16, Qt::Unchecked, Qt::Checked, "True", 1},
        {"Manual Tasks", FailingActivity, Qt::Checked, Qt::Checked, "True", 0},
        {"Manual Tasks", FailingActivity, Qt::Unchecked, Qt::Unchecked, "False", 0},
    };
    QStringList seasons;
    EXPECT_FALSE(
        Run({Choose(&TPadWizardForm::rbActual),
             [&] {
                 for (const auto &c : cases) {
                     SCOPED_TRACE(c.activity);
                     Shell.Messages.clear();
                     QListWidget *list = First()->ActivitiesList;
                     // value(0) gives null when nothing matches, so a renamed activity fails at
                     // the ASSERT below and not at a null pointer.
                     QListWidgetItem *item = list->findItems(QLatin1String(c.activity), Qt::MatchExactly).value(0);
                     ASSERT_TRUE(item);
                     item->setCheckState(c.set);
                     EXPECT_EQ(item->checkState(), c.shown);
                     // Queried while the wizard is still open and before any save: the tick is
                     // written straight away and outlasts the Cancel at the end.
                     EXPECT_EQ(Scalar(QStringLiteral("SELECT Enabled FROM OperationActivities WHERE OperationID = "
                                                     "1139 AND ActivityID = %1")
                                          .arg(c.id)),
                               QLatin1String(c.stored));
                     EXPECT_EQ(Shell.Messages.size(), c.notes);
                     if (c.notes) {
                         EXPECT_EQ(Shell.Messages.value(0).Text,
                                   "This activity is essential to the operation, and cannot be disabled.");
                     }
                 }
                 for (const QDate &day : {QDate(2024, 12, 31), QDate(2025, 1, 2)}) {
                     First()->edTheDate->SetValue(SysUtils::EncodeDate(day.year(), day.month(), day.day()));
                     // Called directly after the value is set, so the season is worked out from
                     // the new date before it is read.
                     First()->edTheDateChange();
                     seasons << First()->edSeason->text();
                 }
             },
             Cancel()}));
    EXPECT_EQ(seasons, (QStringList{"2024", "2025"}));
}

} // namespace
