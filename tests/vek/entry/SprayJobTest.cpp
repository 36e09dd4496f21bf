// A spray job through the activity wizard, offscreen, on the cropping fixture: two areas of worked areas 60 and 40,
// a herbicide dosed per area unit with targets and two batches and a wetting agent dosed per 100 of water, three
// weather rows, the band option on (band 50 %), 30 % of the cost in the next season. Every record is checked
// against values worked out here; with the areas not linked as one job each area's spray and sundry rows share
// their own number; a failing page keeps nothing.
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "tests/vek/entry/WizardSteps.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "lib/ovmap/MapManager.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFillAreaRows.h"
#include "vek/entry/panels/ChemPanel.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/entry/panels/SundPanel.h"
#include "vek/paddocks/AreaPanel.h"
#include "vek/paddocks/PadWizardPages.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/DataEntryMap.h"
#include "vek/records/PadGlobals.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/PadWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace CF = CroppingFixture;
using ovWizard::WizardForm;

namespace {

// The ids tie the steps to the rows inserted in SetUp. Activity 9 is the manual task, whose page
// is replaced here by one that fails.
constexpr int ConHerbicide = 301, ConWetter = 302, ItemGloves = 201, FailingActivity = 9;

// A page whose save fails, to show that nothing of the job remains.
class TFailingPage : public QWidget {
public:
    // The page holds nothing but the wizard panel, which Qt deletes with its parent. It needs no
    // entries, so a step list can go straight from reaching it to Finish.
    TFailingPage()
    {
        auto *panel = new TovWizardPanel(this);
        panel->setObjectName(QStringLiteral("ovWizardPanel1"));
        // The throw comes while the job is being saved, not while the page is shown. The activity
        // is last in the operation's order, so the spray page has been filled in before it.
        panel->OnPost = [](QObject *) { throw EDatabaseError(QStringLiteral("disk full")); };
    }
};
const QString Day = QString::number(45453); // 10/06/2024

// Sets up its own database, map store and wizard for each test and holds the steps as static
// functions returning lambdas. Since the steps run later, inside Run, they capture plain values
// and look the page up at that moment.
class SprayJobRun : public TVekDataFixture {
protected:
    // Order matters in places: the alias precedes the insert into the map store, and the
    // operation, its activities and the consumables are there before a wizard reads them.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        const QString store = Dir() + QStringLiteral("/map.db");
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), store);
        ovData::ovSession()->AddStandardAlias(PadGlobals::MapStoreDatabase, store);
        ExecValues(QStringLiteral("INSERT INTO Maps (MapID, MapName, MapType) VALUES (5, 'Farm', 0)"),
                   PadGlobals::MapStoreDatabase);
        TMapManager::Instance()->Clear();
        SettingsStoreFixture::Use();
        CF::Build();
        // The activity names are also search keys: Choose looks for "Sundries" and "Manual" in the
        // list, so renaming a row here would leave its tick unset.
        ExecValues(QStringLiteral(
            "INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, UsesCroppedAreas, MultipleAllowed, "
            "UniqueCrops, NeedArea) VALUES (0, 'Areas', 0, -1, -1, -1, 0, -1), (3, 'Chemical Applications', 0, -1, "
            "-1, -1, 0, 0), (16, 'Sundries', 0, -1, -1, -1, 0, 0), (9, 'Manual Tasks', 0, -1, -1, -1, 0, 0)"));
        ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                                  "(1143, 3, 0, 'Chemical Applications')"));
        // Rows run in ProcessOrder: areas, spray, sundries, manual. Manual tasks start disabled,
        // so the failing page takes part only in a job that ticks them.
        ExecValues(QStringLiteral(
            "INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
            "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1143, 1, 0, 0, 0, -1, -1), "
            "(1, 1143, 2, 3, -1, 0, -1, -1), (1, 1143, 3, 16, -1, -1, -1, -1), (1, 1143, 4, 9, -1, -1, 0, -1)"));
        // The lines entered on the spray page give just a ConID; the rates 1.5 and 0.2 and the
        // costs 10 and 5 that the checks expect come from these rows.
        ExecValues(QStringLiteral(
            "INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, CurrentlyInUse, DefaultRateType, "
            "DefaultRate, Cost, ApplUnits, PurchUnits) VALUES (1, 301, 'Glyphosate', 2, 'H', -1, 0, 1.5, 10, 6, 6), "
            "(1, 302, 'Wetter', 2, 'W', -1, 1, 0.2, 5, 6, 6), (1, 201, 'Gloves', 4, NULL, -1, 0, 0, 0, NULL, NULL)"));
        ProgramOptions::Flags().ChemicalsBAndC = true;
        // With batch numbers mandatory for herbicides, the spray step has to supply batches for
        // item 301. It gives none for the wetter.
        TInventoryBatchNoTracking *rules = BatchNoTracking::CreateInventoryBatchNoTracking(false);
        rules->Mandatory = true;
        rules->Chemicals.Herbicide.Mandatory = true;
        EntryPanels::RegisterEntryPanels();
        PadWizardPages::RegisterAreaPage();
        // Accepts a text prompt without changing its text, which keeps the offscreen run from
        // stopping at a dialog.
        AreaPanel::SetAskTextHook([](const QString &, const QString &, QString &) { return true; });
        // Registered for all tests here, but the page appears only when Choose is called with
        // WithFailing true.
        PadWizard::RegisterPageFactory(FailingActivity, [] { return new TFailingPage; });
    }
    // Factories, hooks, the one-job setting, the band flag and the batch rules are process-wide,
    // so whatever SetUp or a step changed is undone before the data fixture goes. Activity 9 is
    // unregistered too, as this class added it.
    void TearDown() override
    {
        PadWizard::UnregisterPageFactory(0);
        PadWizard::UnregisterPageFactory(3);
        PadWizard::UnregisterPageFactory(16);
        PadWizard::UnregisterPageFactory(FailingActivity);
        PadWizard::AreaPageHooks() = {};
        AreaPanel::SetAskTextHook(nullptr);
        AreaPanel::LinkAllAreasAsOneJob = true;
        ProgramOptions::Flags().ChemicalsBAndC = false;
        BatchNoTracking::FreeInventoryBatchNoTracking();
        PABR::ResetPABRContext();
        WizardData().Reset();
        PadGlobals::ReleaseDataEntryMap();
        TMapManager::Instance()->Clear();
        SettingsStoreFixture::Release();
        ovData::ovSession()->DeleteAlias(PadGlobals::MapStoreDatabase);
        TVekDataFixture::TearDown();
    }

    // A wrong page class gives null as well as a closed wizard, so a missing Next in a step list
    // is caught by the assertion in the following step.
    template <class T> static T *Page()
    {
        return WizardForm ? qobject_cast<T *>(WizardForm->CurrentForm.data()) : nullptr;
    }

    // The job is dated 10/06/2024, the day that Day holds as a number, and belongs to the
    // fixture's new season. True means the wizard saved the job.
    static bool Run(const std::vector<std::function<void()>> &Steps)
    {
        return RunWizardSteps(Steps, [] {
            TDateTime date = SysUtils::EncodeDate(2024, 6, 10);
            return PadWizard::ShowPadWizard(date, CF::SeasonNew, -999);
        });
    }
    // Works on the first page, so it goes first in a list. The ticks are set both ways:
    // Choose(false) also removes the tick that sundries have by default.
    static std::function<void()> Choose(bool WithSundries, bool WithFailing = false)
    {
        return [WithSundries, WithFailing] {
            auto *f = static_cast<TPadWizardForm *>(WizardForm->FirstPage.data());
            for (int i = 0; i < f->lbOperations->count(); ++i)
                if (f->lbOperations->item(i)->text().contains(QLatin1String("Chemical")))
                    f->lbOperations->setCurrentRow(i);
            f->rbActual->setChecked(true);
            for (int i = 0; i < f->ActivitiesList->count(); ++i)
                if (f->ActivitiesList->item(i)->text().contains(QLatin1String("Sundries")))
                    f->ActivitiesList->item(i)->setCheckState(WithSundries ? Qt::Checked : Qt::Unchecked);
                else if (f->ActivitiesList->item(i)->text().contains(QLatin1String("Manual")))
                    f->ActivitiesList->item(i)->setCheckState(WithFailing ? Qt::Checked : Qt::Unchecked);
            WizardData().JobNotes->Add(QStringLiteral("Spot spray"));
        };
    }
    static std::function<void()> Next()
    {
        return [] { WizardForm->Next->click(); };
    }
    static std::function<void()> PickAreas(bool OneJob)
    {
        // Adds the two paddocks with crop code A, which appear as 10 and 11 with areas 60 and 40
        // in the saved records. An area that is not found ends this step with the paddock id in
        // the message.
        return [OneJob] {
            auto *page = Page<TAreaPanelForm>();
            ASSERT_TRUE(page);
            for (int pdk : {CF::PdkTop, CF::PdkCreek}) {
                TAreaInfo *found = nullptr;
                TMultiOutline *outline = page->moCroppedAreas;
                for (int i = 1; i <= outline->ItemCount() && !found; ++i)
                    if (TAreaInfo *item = ListFillAreaRows::AreaOf(outline->Items(i)->Data);
                        item && item->PdkID == pdk && item->CropCode == QLatin1String("A"))
                        found = item;
                ASSERT_TRUE(found) << pdk;
                page->AddSelection(found);
            }
            // With OneJob true the box is left alone and the default of one number for all areas
            // applies.
            if (!OneJob && page->cbOneJobNo->isChecked())
                page->cbOneJobNo->click();
        };
    }
    // The spray page as a user fills it: band 50 % and 100 of water per area unit, three weather rows, the two
    // chemicals with the herbicide's targets and batches as the pickers leave them, 30 % of the cost next season.
    static std::function<void()> EnterSpray()
    {
        return [] {
            auto *page = Page<TChemPanelForm>();
            ASSERT_TRUE(page);
            TovQuery *spray = page->ChemRecsSprayWork.get();
            spray->Edit();
            spray->FieldByName(QStringLiteral("BandPc"))->SetAsFloat(50);
            spray->FieldByName(QStringLiteral("WaterRate"))->SetAsFloat(100);
            spray->FieldByName(QStringLiteral("GroundSpd"))->SetAsFloat(12);
            spray->Post();
            // Only the temperature is given. The times come from the page's defaults, which is
            // what the footer check in the first test relies on.
            for (double temp : {14.0, 16.0, 18.0}) {
                page->tbWeather->Append();
                page->tbWeather->FieldByName(QStringLiteral("Temp"))->SetAsFloat(temp);
                page->tbWeather->Post();
            }
            TovQuery *lines = page->NewRecs.get();
            for (int con : {ConHerbicide, ConWetter}) {
                lines->Append();
                lines->FieldByName(QStringLiteral("ConID"))->SetAsInteger(con);
                lines->Post();
            }
            // The wetter was appended last, so the herbicide line is looked up again before its
            // keys are read.
            ASSERT_TRUE(lines->Locate(QStringLiteral("ConID"), ConHerbicide));
            const int key = lines->FieldByName(QStringLiteral("ChemRecsKey"))->AsInteger();
            const int batch = lines->FieldByName(QStringLiteral("BatchID"))->AsInteger();
            const QString work = QStringLiteral("VekWorkLocal");
            // %1 is the line's key in the local work database. Two targets on one line become four
            // rows once the line is saved for two areas.
            ExecValues(QStringLiteral("INSERT INTO ChemRecsTgtWork (ClientID, ChemRecsKey, TargetID) VALUES "
                                      "(1, %1, 41), (1, %1, 42)")
                           .arg(key),
                       work);
            // The batches hang on BatchID, not on ChemRecsKey. Quantities 45 and 30 are 60 % and
            // 40 % of the job's 75 units.
            ExecValues(QStringLiteral("INSERT INTO ChemRecsBatchWork (ClientID, BatchID, BatchNo, BatchPC, LocID, "
                                      "Quantity) VALUES (1, %1, 'G-17', 60, 3, 45), (1, %1, 'G-18', 40, 3, 30)")
                           .arg(batch),
                       work);
            lines->Edit();
            lines->FieldByName(QStringLiteral("Target"))->SetAsString(QStringLiteral("Ryegrass, Wild oats"));
            lines->FieldByName(QStringLiteral("BatchNo"))->SetAsString(QStringLiteral("G-17; G-18"));
            lines->Post();
            // The 70 is what stays in the records' own TotCst; the 30 goes to YearAlloc for 2025.
            page->CostAllocation = {70, 30, 0, 0, 0};
        };
    }
    static std::function<void()> EnterSundry()
    {
        // One row of 10 at cost 2. It needs the sundry page to be current, so Choose must have had
        // WithSundries true.
        return [] {
            auto *page = Page<TSundPanelForm>();
            ASSERT_TRUE(page);
            TovQuery *rows = page->NewRecs.get();
            rows->Append();
            rows->FieldByName(QStringLiteral("ConId"))->SetAsInteger(ItemGloves);
            rows->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(10);
            rows->FieldByName(QStringLiteral("Cost"))->SetAsFloat(2);
            rows->Post();
        };
    }
    static std::function<void()> Finish()
    {
        return [] { WizardForm->Commit->click(); };
    }
    // Converts the text of a single value; text that is no number counts as 0.
    double Money(const QString &Sql) { return Scalar(Sql).toDouble(); }
    double ChemCost(int Pdk)
    {
        return Money(QStringLiteral("SELECT Chem FROM fpystats WHERE PdkID = %1 AND [Year] = '2024'").arg(Pdk));
    }
};

TEST_F(SprayJobRun, TwoAreasTwoChemicalsWithTargetsBatchesWeatherBandAndNextSeason)
{
    // Paddock 10 may already have 2024 records from the cropping data, so the total is taken
    // before the run and compared by difference: the job adds 315 + 21 = 336.
    const double topBefore =
        Money(QStringLiteral("SELECT Sum(TotCst) FROM ChemRecs WHERE PdkID = 10 AND [Year] = '2024'"));
    QString footer;
    // The unnamed step runs between filling the spray page and Finish, as the footer can be read
    // only while that page is open. Its capture by reference holds because Run returns before the
    // locals go.
    ASSERT_TRUE(Run({Choose(false), Next(), PickAreas(true), Next(), EnterSpray(),
                     [&] {
                         // Weather rows by default: 6:30-16:30, then an hour after each stop for 4:30.
                         footer = Page<TChemPanelForm>()->lblWeatherFooter->text();
                         WizardForm->resize(900, 650);
                         // The picture is written only when the environment variable names a
                         // directory; the checks do not depend on it.
                         if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
                             WizardForm->grab().save(dir + QStringLiteral("/spray-page.png"));
                     },
                     Finish()}));
    // The three default rows are 10 hours, then 17:30 to 22:00 and 23:00 to 3:30 at 4.5 hours
    // each: 10 + 4.5 + 4.5 = 19.
    EXPECT_EQ(footer, QStringLiteral("Total Hours: 19"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    // Job area 100, band factor 0.5: the herbicide 1.5 per area unit is 75 units (cost 10: 750); the wetter 0.2 per
    // 100 of water at 100 per area unit is 0.2 per area unit, 10 units (cost 5: 50). Shares 0.6 and 0.4; the
    // records keep 70 % of their share of the cost.
    const QString job = Scalar(QStringLiteral("SELECT First(JobNo) FROM ChemRecs WHERE TheDate = %1").arg(Day));
    // Area 60 takes 0.6 of the job: 75 units give 45 and the cost of 750 gives 450, of which 70 %
    // is 315; the remaining 135 is checked in YearAlloc below. The wetter likewise gives 6 units
    // and 30, kept at 21. Area 40 gets 30 and 4 units, at 210 and 14. The job number is read back
    // first, since it is assigned during the save and all four rows must share it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Area, ConID, Rate, PcWater, AmountToDeductFromInventory, "
                                       "TotCst, YrPercent, Target, BatchNo, JobNo FROM ChemRecs WHERE TheDate = %1 "
                                       "ORDER BY PdkID, ConID")
                            .arg(Day)),
              (QStringList{"10|60|301|1.5|1.5|45|315|70|Ryegrass, Wild oats|G-17; G-18|" + job,
                           "10|60|302|0.2|0.2|6|21|70|N/A||" + job,
                           "11|40|301|1.5|1.5|30|210|70|Ryegrass, Wild oats|G-17; G-18|" + job,
                           "11|40|302|0.2|0.2|4|14|70|N/A||" + job}));
    // One job number has one conditions row for both areas. Total water is 100 per area unit x
    // area 100 x band 0.5 = 5000.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WaterRate, BandPc, ConfigPc, TotalWater, GroundSpd FROM ChemRecsSpray")),
              QStringList{"100|50|100|5000|12"});
    // The join counts only weather rows whose SprayID belongs to a saved spray, so rows left
    // without a parent would not make up the 3.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsWeather w INNER JOIN ChemRecsSpray s ON w.SprayID = "
                                    "s.SprayID")),
              "3");
    // Two targets for the herbicide in each of two areas make 4; the wetter adds none.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs r INNER JOIN ChemRecsTgt t ON r.ChemRecsKey = "
                                    "t.ChemRecsKey WHERE r.TheDate = %1")
                         .arg(Day)),
              "4");
    // Each area's herbicide record has both batches, and the percentages stay 60 and 40 because
    // they are shares of a line and are not divided by area.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.PdkID, b.BatchNo, b.BatchPC FROM ChemRecs r INNER JOIN ChemRecsBatch "
                                       "b ON r.BatchID = b.BatchID WHERE r.TheDate = %1 ORDER BY r.PdkID, b.BatchNo")
                            .arg(Day)),
              (QStringList{"10|G-17|60", "10|G-18|40", "11|G-17|60", "11|G-18|40"}));
    // Next season: 30 % of each area's whole cost.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.PdkID, r.ConID, a.[Year], a.TotCst FROM ChemRecs r INNER JOIN "
                                       "YearAlloc a ON r.YearPCID = a.YearPCID WHERE r.TheDate = %1 ORDER BY r.PdkID, "
                                       "r.ConID")
                            .arg(Day)),
              (QStringList{"10|301|2025|135", "10|302|2025|9", "11|301|2025|90", "11|302|2025|6"}));
    // The day's diary entry is flagged as having chemical records.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChemRecs FROM PA_Diary WHERE TheDate = %1").arg(Day)), "True");
    // The paddock-year's chemical cost is its records' cost.
    EXPECT_NEAR(Money(QStringLiteral("SELECT Sum(TotCst) FROM ChemRecs WHERE PdkID = 10 AND [Year] = '2024'")),
                topBefore + 336, 1e-9);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(job)).contains("Spot spray"));
    // Saving has to leave the local work table empty, so that these lines do not turn up in a
    // later job.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsWork"), QStringLiteral("VekWorkLocal")), "0");
}

TEST_F(SprayJobRun, AreasNotLinkedShareOneNumberPerAreaOverBothPages)
{
    // The result is kept and asserted after the trap check, so that a failed save first prints the
    // messages that explain it.
    const bool saved =
        Run({Choose(true), Next(), PickAreas(false), Next(), EnterSpray(), Next(), EnterSundry(), Finish()});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    ASSERT_TRUE(saved);
    // Each area's spray and sundry rows under one number of its own; two numbers, both with notes.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, COUNT(DISTINCT JobNo) FROM (SELECT PdkID, JobNo FROM ChemRecs "
                                       "WHERE TheDate = %1 UNION ALL SELECT PdkID, JobNo FROM SundRecs WHERE ConID = "
                                       "%2) AS r GROUP BY PdkID ORDER BY PdkID")
                            .arg(Day)
                            .arg(ItemGloves)),
              (QStringList{"10|1", "11|1"}));
    // The numbers themselves are not predictable here, so they are read back and used as keys for
    // the checks that follow.
    const QStringList jobs =
        QueryRows(QStringLiteral("SELECT DISTINCT JobNo FROM ChemRecs WHERE TheDate = %1 ORDER BY JobNo").arg(Day));
    // Asserted before the loop, which would pass without checking anything if the list were empty.
    ASSERT_EQ(jobs.size(), 2);
    for (const QString &job : jobs) {
        // The single sundry row entered is split over two areas, so each number owns exactly one
        // row. A shared number would show 2 and a separate sundry number 0.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SundRecs WHERE JobNo = %1").arg(job)), "1")
            << job.toStdString();
        EXPECT_TRUE(
            Scalar(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(job)).contains("Spot spray"))
            << job.toStdString();
    }
    // Each number's spray has its own conditions and weather rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsSpray")), "2");
    // Three weather rows are entered once and saved for both sprays: 3 x 2 = 6.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsWeather")), "6");
    // No number was kept without records: the notes exist for these two numbers only.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM JobNotes WHERE Notes LIKE '%Spot spray%'")), "2");
}

// The error is raised by the last page after a complete spray entry, so the checks show whether
// the whole job is one unit: records, details, cost split and notes stay or go together.
TEST_F(SprayJobRun, AFailingPageKeepsNothingOfTheSpray)
{
    // YearAlloc may hold rows from the cropping data, so its count is compared with the one before
    // the run and not with zero.
    const QString before = Scalar(QStringLiteral("SELECT COUNT(*) FROM YearAlloc"));
    // Sundries are off and manual tasks on, so the Next after the spray page leads straight to the
    // failing page, and Finish there starts the save.
    EXPECT_FALSE(Run({Choose(false, true), Next(), PickAreas(true), Next(), EnterSpray(), Next(), Finish()}));
    // These four tables have no rows before the job, so a plain count of zero is enough.
    for (const char *table : {"ChemRecsSpray", "ChemRecsWeather", "ChemRecsTgt", "ChemRecsBatch"})
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), "0") << table;
    // ChemRecs does have earlier rows, so the count is limited to the job's day.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE TheDate = %1").arg(Day)), "0");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM YearAlloc")), before);
    // The note was typed on the first page, well before the failure, and must not be stored
    // either.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM JobNotes WHERE Notes LIKE '%Spot spray%'")), "0");
    // The failed save must also have ended its transaction; one left open would hold the database
    // for whatever runs next.
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

} // namespace
