// The job editor on the cropping fixture, offscreen: a two-area spray job (with a sundry page) recorded through
// the activity wizard is opened, saved unchanged, moved and changed, split by one area, and saved with a failing
// page; every business column of the job's rows is compared row by row.
#include "tests/vek/entry/SprayJobFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/RowTrackingOn.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "lib/ovmapbase/MapManager.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/db/DataChanges.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFillAreaRows.h"
#include "vek/entry/forms/PadEditJob.h"
#include "vek/entry/forms/PadEditRecs.h"
#include "vek/entry/panels/ChemPanel.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/entry/panels/MultiPanel.h"
#include "vek/entry/panels/SundPanel.h"
#include "vek/entry/panels/WorkPanel.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/forms/PadWizardPages.h"
#include "vek/records/PadOperations.h"
#include "vek/records/AreaInfo.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/VineRows.h"
#include "vek/db/Version.h"
#include "vek/records/PABR.h"
#include "vek/records/WorkTables.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/DiaryRows.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/base/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace CF = CroppingFixture;
using ovWizard::WizardForm;
using PadEditRecs::PadEditRecsForm;

namespace {

using namespace SprayJob;

// Runs the steps inside the editor's modal loop once it shows; an editor left open is cancelled.
bool RunEditorSteps(const std::vector<std::function<void()>> &Steps, const std::function<bool()> &Open)
{
    return RunModalSteps(
        Steps, Open, [] { return PadEditRecsForm && PadEditRecsForm->isVisible(); },
        [] {
            if (PadEditRecsForm)
                PadEditRecsForm->Cancel->click();
        });
}

class JobEditRun : public TSprayJobFixture {
protected:
    void SetUp() override
    {
        TSprayJobFixture::SetUp();
        PadEditRecs::Register();
    }
    void TearDown() override
    {
        Registry::Entry<PadWizGlobals::TJobEditorHooks>() = {};
        TSprayJobFixture::TearDown();
    }

    // The job recorded through the wizard, with a sundry page when asked; its number.
    QString MakeSprayJob(bool WithSundries)
    {
        std::vector<std::function<void()>> steps = {Choose(WithSundries), Next(), PickAreas(true), Next(),
                                                    EnterSpray()};
        if (WithSundries)
            steps.insert(steps.end(), {Next(), EnterSundry()});
        steps.push_back(Finish());
        EXPECT_TRUE(Run(steps));
        WizardData().Reset();
        return Scalar(QStringLiteral("SELECT First(JobNo) FROM ChemRecs WHERE TheDate = %1").arg(Day));
    }

    static void Fill(TDiaryGridRowInfo &row, const QString &Job, int Pdk = CF::PdkTop, int RecsID = 3)
    {
        row.JobNo = Job.toInt();
        row.TheDate = 45453;
        row.RecsID = quint8(RecsID);
        row.Year = CF::SeasonNew;
        row.PdkID = Pdk;
        row.CropCode = QStringLiteral("A");
    }

    static bool Edit(const QString &Job, const std::vector<std::function<void()>> &Steps, bool *DateChanged = nullptr)
    {
        return RunEditorSteps(Steps, [&Job, DateChanged] {
            TDiaryGridRowInfo row;
            Fill(row, Job);
            bool changed = false;
            const bool saved = PadEditRecs::EditJob(row, changed);
            if (DateChanged)
                *DateChanged = changed;
            return saved;
        });
    }

    // Opens the editor on the job's row of the record table (RecsID) on the top paddock.
    static bool EditKind(int Job, int RecsID, const std::vector<std::function<void()>> &Steps)
    {
        return RunEditorSteps(Steps, [Job, RecsID] {
            TDiaryGridRowInfo row;
            Fill(row, QString::number(Job), CF::PdkTop, RecsID);
            bool changed = false;
            return PadEditRecs::EditJob(row, changed);
        });
    }
    // The spreader (method 61 of operation 32) and its six hours on Top's wheat for the job, under the work key and
    // the one after it.
    static void AddSpreaderRecord(int Job, int WorkKey, const QString &URI)
    {
        ExecValues(QStringLiteral(
            "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual, IsCurrent, WorkCostType, WorkCost, "
            "FuelCostType, Fuel, LabourCostType, Labour, ContractCostType, Contract, DefaultHaHr) VALUES (1, 61, "
            "'Spreader', 32, 0, -1, 'A', 6, 'A', 2, 'A', 3, 'A', 0, 10)"));
        ExecValues(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, "
                                  "MethodID, Hours, OHeads, Fuel, Labour, Contract, TotCst, WorkRecsKey, "
                                  "ContractRecsKey, YRPercent, MachOpID, PABRID, URI) VALUES (1, %1, 10, '2024', 'A', "
                                  "45453, 60, 61, 6, 6, 2, 3, 0, 660, %2, %3, 100, 32, 0, '%4')")
                       .arg(Job)
                       .arg(WorkKey)
                       .arg(WorkKey + 1)
                       .arg(URI));
    }
    // The fields of a page's grid columns, in order.
    static QString ShownColumns(const TPanelForm &Panel)
    {
        auto *page = qobject_cast<TMultiPanelForm *>(Panel.Form.data());
        QStringList shown;
        for (int i = 0; page && i < page->Selections->Model()->columnCount(); ++i)
            if (TField *f = page->Selections->ColumnField(i))
                shown << f->FieldName();
        return shown.join(QLatin1Char(' '));
    }
    static void Shot(const QString &Name)
    {
        if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
            PadEditRecsForm->grab().save(dir + QStringLiteral("/job-editor-%1.png").arg(Name));
    }

    static std::function<void()> Save()
    {
        return [] { PadEditRecsForm->Save->click(); };
    }

    // Every business column of the job's rows (keys and URIs left out), row by row.
    QStringList Snapshot(const QString &Where = QStringLiteral("r.TheDate > 0"))
    {
        QStringList rows;
        const auto add = [&rows](const QString &Name, const QStringList &Rows) {
            for (const QString &r : Rows)
                rows << Name + QLatin1Char(':') + r;
        };
        add("ChemRecs",
            QueryRows(QStringLiteral("SELECT r.PdkID, r.CropCode, r.Year, r.TheDate, r.Area, r.ConID, r.Rate, "
                                     "r.PcWater, r.ConcentrationFactor, r.AmountToDeductFromInventory, r.Cost, "
                                     "r.TotCst, r.YrPercent, r.Target, r.BatchNo, r.Applied, r.PABRID FROM "
                                     "ChemRecs r WHERE %1 ORDER BY r.PdkID, r.ConID")
                          .arg(Where)));
        add("Spray",
            QueryRows(QStringLiteral("SELECT DISTINCT s.Vigour, s.WaterRate, s.GroundSpd, s.BandPc, s.ConfigPc, "
                                     "s.TankVolume, s.Pressure, s.TotalWater, s.SprayerMethodID FROM ChemRecs r "
                                     "INNER JOIN ChemRecsSpray s ON r.SprayID = s.SprayID WHERE %1")
                          .arg(Where)));
        add("Weather",
            QueryRows(QStringLiteral("SELECT w.StartTime, w.StopTime, w.Temp FROM ChemRecsWeather w WHERE "
                                     "w.SprayID IN (SELECT r.SprayID FROM ChemRecs r WHERE %1) ORDER BY w.Temp")
                          .arg(Where)));
        add("Targets", QueryRows(QStringLiteral("SELECT r.PdkID, r.ConID, t.TargetID FROM ChemRecs r INNER JOIN "
                                                "ChemRecsTgt t ON r.ChemRecsKey = t.ChemRecsKey WHERE %1 ORDER BY "
                                                "r.PdkID, r.ConID, t.TargetID")
                                     .arg(Where)));
        add("Batches",
            QueryRows(QStringLiteral("SELECT r.PdkID, r.ConID, b.BatchNo, b.BatchPC, b.LocID, b.Quantity FROM "
                                     "ChemRecs r INNER JOIN ChemRecsBatch b ON r.BatchID = b.BatchID WHERE %1 "
                                     "ORDER BY r.PdkID, b.BatchNo")
                          .arg(Where)));
        add("YearAlloc",
            QueryRows(QStringLiteral("SELECT r.PdkID, r.ConID, a.Year, a.TotCst, a.Percent FROM ChemRecs r "
                                     "INNER JOIN YearAlloc a ON r.YearPCID = a.YearPCID WHERE %1 ORDER BY "
                                     "r.PdkID, r.ConID, a.Year")
                          .arg(Where)));
        add("Sundries",
            QueryRows(QStringLiteral("SELECT PdkID, ConID, Quantity, Cost, TotCst, Area FROM SundRecs ORDER BY "
                                     "PdkID")));
        add("Summary",
            QueryRows(QStringLiteral("SELECT PdkID, Year, Chem FROM fpystats WHERE PdkID IN (10, 11) ORDER BY "
                                     "PdkID, Year")));
        add("Diary", QueryRows(QStringLiteral("SELECT TheDate, ChemRecs FROM PA_Diary ORDER BY TheDate")));
        add("Notes", QueryRows(QStringLiteral("SELECT Notes FROM JobNotes")));
        add("Tables",
            QueryRows(QStringLiteral("SELECT (SELECT COUNT(*) FROM ChemRecsSpray), (SELECT COUNT(*) FROM "
                                     "ChemRecsWeather), (SELECT COUNT(*) FROM ChemRecsTgt), (SELECT COUNT(*) "
                                     "FROM ChemRecsBatch), (SELECT COUNT(*) FROM YearAlloc), (SELECT COUNT(*) "
                                     "FROM MapLinks)")));
        return rows;
    }
};

TEST_F(JobEditRun, SavedUnchangedKeepsTheNumberAndEveryBusinessColumn)
{
    const QString job = MakeSprayJob(true);
    ASSERT_FALSE(job.isEmpty());
    const QStringList before = Snapshot();
    QString caption, pages;
    bool dateChanged = true;
    ASSERT_TRUE(Edit(job,
                     {[&] {
                          caption = PadEditRecsForm->windowTitle();
                          for (const auto &p : PadEditRecsForm->Panels)
                              pages += QString::number(p->Page.RecsID) + QLatin1Char(' ');
                          EXPECT_TRUE(PadEditRecsForm->cbApply->isVisible());
                          EXPECT_EQ(PadEditRecsForm->cbApply->text(), QStringLiteral("Apply changes to all 2 Areas"));
                          // One entry row per chemical with the job's totals.
                          EXPECT_EQ(QueryRows(QStringLiteral("SELECT ConID, AmountToDeductFromInventory, TotCst FROM "
                                                             "ChemRecsWork ORDER BY ConID"),
                                              true),
                                    (QStringList{"301|75|750", "302|10|50"}));
                          EXPECT_EQ(QueryRows(QStringLiteral("SELECT ConID, Quantity FROM SundRecsWork"), true),
                                    QStringList{"201|10"});
                          // The sundry page keeps its own columns over the rows the editor loaded.
                          EXPECT_EQ(ShownColumns(*PadEditRecsForm->Panels.at(1)),
                                    QStringLiteral("ConId Quantity Cost TotCst CostHa"));
                      },
                      Save()},
                     &dateChanged))
        << Shell.TrapTexts().join('\n').toStdString() << Shell.Messages.value(0).Text.toStdString();
    EXPECT_TRUE(Shell.Messages.isEmpty()) << Shell.Messages.value(0).Text.toStdString();
    EXPECT_EQ(caption, QStringLiteral("Editing Existing Activity..."));
    EXPECT_EQ(pages, QStringLiteral("3 14 "));
    EXPECT_FALSE(dateChanged);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE JobNo <> %1 AND ConID > 300").arg(job)), "0");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
    EXPECT_FALSE(PadEditRecsForm);
    EXPECT_FALSE(WizardData().EditMode);
}

TEST_F(JobEditRun, MovedDateAndChangedRateLandAndBothDaysAreRebuilt)
{
    const QString job = MakeSprayJob(false);
    bool dateChanged = false;
    ASSERT_TRUE(Edit(job,
                     {[] {
                          PadEditRecsForm->edJobDate->SetValue(45460); // 17/06/2024
                          auto *page = qobject_cast<TChemPanelForm *>(PadEditRecsForm->Panels[0]->Form.data());
                          ASSERT_TRUE(page);
                          TovQuery *lines = page->NewRecs.get();
                          ASSERT_TRUE(lines->Locate(QStringLiteral("ConID"), ConHerbicide));
                          lines->Edit();
                          lines->FieldByName(QStringLiteral("Rate"))->SetAsFloat(2);
                          lines->Post();
                      },
                      Save()},
                     &dateChanged));
    EXPECT_TRUE(dateChanged);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // Rate 2 over 100 at band 0.5: 100 units (cost 1000), shares 0.6 and 0.4, 70 % this season.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT PdkID, CDbl(TheDate), Rate, AmountToDeductFromInventory, TotCst, JobNo FROM "
                                 "ChemRecs WHERE ConID = 301 ORDER BY PdkID")),
        (QStringList{"10|45460|2|60|420|" + job, "11|45460|2|40|280|" + job}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PA_Diary WHERE TheDate = %1 AND ChemRecs <> 0").arg(Day)),
              "0");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChemRecs FROM PA_Diary WHERE TheDate = 45460")), "True");
}

// A weather time typed on a later day moves the job to that day; an earlier day and a new row's default times leave
// the date as it is.
TEST_F(JobEditRun, AWeatherTimeOnALaterDayMovesTheJobDate)
{
    const QString job = MakeSprayJob(false);
    const double day = Day.toDouble();
    bool dateChanged = false;
    double earlier = 0, later = 0, appended = 0;
    ASSERT_TRUE(Edit(job,
                     {[&] {
                          auto *page = qobject_cast<TChemPanelForm *>(PadEditRecsForm->Panels[0]->Form.data());
                          ASSERT_TRUE(page);
                          TovQuery *weather = page->tbWeather.get();
                          ASSERT_FALSE(weather->IsEmpty());
                          weather->First();
                          weather->Edit();
                          weather->FieldByName(QStringLiteral("StartTime"))->SetAsDateTime(day - 1 + 0.25);
                          earlier = PadEditRecsForm->edJobDate->Value();
                          weather->FieldByName(QStringLiteral("StopTime"))->SetAsDateTime(day + 2 + 23.5 / 24);
                          later = PadEditRecsForm->edJobDate->Value();
                          weather->Post();
                          if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
                              PadEditRecsForm->grab().save(dir + QStringLiteral("/job-editor-weather-day.png"));
                          // The new row's default start, an hour after the latest stop, is on the day after: no move.
                          weather->Append();
                          appended = PadEditRecsForm->edJobDate->Value();
                          weather->Cancel();
                      },
                      Save()},
                     &dateChanged))
        << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(earlier, day);
    EXPECT_EQ(later, day + 2);
    EXPECT_EQ(appended, day + 2);
    EXPECT_TRUE(dateChanged);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT CDbl(TheDate) FROM ChemRecs WHERE JobNo = %1").arg(job)),
              QStringList{QString::number(day + 2)});
}

TEST_F(JobEditRun, OneAreaEditedAloneMovesToANewJobAndTheOtherKeepsItsBatchQuantities)
{
    const QString job = MakeSprayJob(false);
    QStringList scaled, back;
    ASSERT_TRUE(Edit(job, {[&] {
                               PadEditRecsForm->cbApply->setChecked(false);
                               scaled =
                                   QueryRows(QStringLiteral("SELECT ConID, AmountToDeductFromInventory, TotCst FROM "
                                                            "ChemRecsWork ORDER BY ConID"),
                                             true);
                               scaled +=
                                   QueryRows(QStringLiteral("SELECT BatchNo, Round(Quantity, 6) FROM ChemRecsBatchWork "
                                                            "WHERE BatchID IN (SELECT BatchID FROM ChemRecsWork) ORDER "
                                                            "BY BatchNo"),
                                             true);
                               PadEditRecsForm->cbApply->setChecked(true);
                               back = QueryRows(QStringLiteral("SELECT ConID, AmountToDeductFromInventory, TotCst FROM "
                                                               "ChemRecsWork ORDER BY ConID"),
                                                true);
                               PadEditRecsForm->cbApply->setChecked(false);
                           },
                           Save()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // The edited area (Top, 60 of 100) holds its share: 0.6 of the job's lines and batches.
    EXPECT_EQ(scaled, (QStringList{"301|45|450", "302|6|30", "G-17|27", "G-18|18"}));
    EXPECT_EQ(back, (QStringList{"301|75|750", "302|10|50"}));
    const QString newJob = Scalar(QStringLiteral("SELECT First(JobNo) FROM ChemRecs WHERE PdkID = 10 AND ConID = 301"));
    EXPECT_NE(newJob, job);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, ConID, AmountToDeductFromInventory, TotCst, JobNo FROM ChemRecs "
                                       "WHERE ConID > 300 ORDER BY PdkID, ConID")),
              (QStringList{"10|301|45|315|" + newJob, "10|302|6|21|" + newJob, "11|301|30|210|" + job,
                           "11|302|4|14|" + job}));
    // The remaining job (Creek, 40 of 100) keeps its own part of the batches.
    EXPECT_EQ(QueryRows(QStringLiteral(
                  "SELECT r.PdkID, b.BatchNo, Round(b.Quantity, 6) FROM ChemRecs r INNER JOIN ChemRecsBatch "
                  "b ON r.BatchID = b.BatchID ORDER BY r.PdkID, b.BatchNo")),
              (QStringList{"10|G-17|27", "10|G-18|18", "11|G-17|18", "11|G-18|12"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsSpray")), "2");
}

TEST_F(JobEditRun, AFailingSecondPageChangesNothingAndARetrySavesAsACleanSave)
{
    const QString job = MakeSprayJob(true);
    const QStringList before = Snapshot();
    const QString counterBefore = Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs"));
    QStringList afterFailure;
    bool stayedOpen = false;
    int jobAfterFailure = 0;
    ASSERT_TRUE(Edit(job, {[&] {
                               TPanelForm &second = *PadEditRecsForm->Panels.at(1);
                               auto post = second.WizPanel->OnPost;
                               auto failed = std::make_shared<bool>(false);
                               second.WizPanel->OnPost = [post, failed](QObject *Sender) {
                                   if (!*failed) {
                                       *failed = true;
                                       throw EDatabaseError(QStringLiteral("disk full"));
                                   }
                                   post(Sender);
                               };
                               PadEditRecsForm->cbApply->setChecked(false);
                               PadEditRecsForm->Save->click();
                               afterFailure = Snapshot();
                               stayedOpen = PadEditRecsForm->isVisible();
                               jobAfterFailure = PadEditRecsForm->RowInfo.JobNo;
                               PadEditRecsForm->cbApply->setChecked(true);
                           },
                           Save()}));
    for (int i = 0; i < std::max(afterFailure.size(), before.size()); ++i)
        EXPECT_EQ(afterFailure.value(i), before.value(i)) << i;
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(jobAfterFailure, job.toInt());
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Messages.last().Text.contains(QLatin1String("disk full")));
    // The retry is a plain save: everything as it was.
    const QStringList retried = Snapshot();
    for (int i = 0; i < std::max(retried.size(), before.size()); ++i)
        EXPECT_EQ(retried.value(i), before.value(i)) << i;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs")), counterBefore);
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

TEST_F(JobEditRun, LoadingAJobWithoutSprayRowWritesNothingAndCancelMarksNothing)
{
    const QString job = MakeSprayJob(false);
    ExecValues(QStringLiteral("UPDATE ChemRecs SET SprayID = NULL"));
    ExecValues(QStringLiteral("DELETE FROM ChemRecsSpray"));
    QStringList work;
    EXPECT_FALSE(Edit(job, {[&] {
                          work = QueryRows(QStringLiteral("SELECT WaterRate, BandPc, ConfigPc, TankVolume, TotalWater "
                                                          "FROM ChemRecsSprayWork"),
                                           true);
                      }}));
    EXPECT_EQ(work, QStringList{"50|100|100|0|0"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsSpray")), "0");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE SprayID IS NOT NULL")), "0");
    EXPECT_FALSE(DataChanges::Held());
}

TEST_F(JobEditRun, NavigationKeysAndTheSinglePageLayout)
{
    const QString job = MakeSprayJob(true);
    QStringList seen;
    Edit(job, {[&] {
             TPadEditRecsForm *f = PadEditRecsForm;
             const auto state = [f] {
                 return QStringLiteral("%1 %2 %3")
                     .arg(f->CurrentPanel)
                     .arg(f->btnPrevious->isEnabled())
                     .arg(f->btnNext->isEnabled());
             };
             seen << state();
             QTest::keyClick(f, Qt::Key_F5);
             seen << state();
             QTest::keyClick(f, Qt::Key_F8);
             seen << state();
             QTest::keyClick(f, Qt::Key_F8);
             seen << state();
             QTest::keyClick(f, Qt::Key_F5);
             seen << state();
             EXPECT_TRUE(DataChanges::Held());
         }});
    EXPECT_EQ(seen, (QStringList{"0 0 1", "0 0 1", "1 1 0", "1 1 0", "0 0 1"}));
    // Without the operation's sundry page the spray job has one page.
    ExecValues(QStringLiteral("UPDATE OperationActivities SET Enabled = 0 WHERE ActivityID = 16"));
    ExecValues(QStringLiteral("DELETE FROM SundRecs WHERE JobNo = %1").arg(job));
    const QString single = job;
    bool backVisible = true;
    Edit(QString::number(single.toInt()),
         {[&] { backVisible = PadEditRecsForm->btnPrevious->isVisible() || PadEditRecsForm->btnNext->isVisible(); }});
    EXPECT_FALSE(backVisible);
}

// The editor as users see it: an actual spray job, and the same job as a recommendation with its "within" days,
// recheck date and the apply box. Pictures go to VEK_SHOT_DIR when it is set.
TEST_F(JobEditRun, TheDateStripOfAnActualAndOfARecommendation)
{
    const QString job = MakeSprayJob(false);
    QStringList seen;
    const auto strip = [&seen](const QString &Name) {
        return [&seen, Name] {
            TPadEditRecsForm *f = PadEditRecsForm;
            f->resize(900, 650);
            seen << QStringLiteral("%1: %2 %3 %4 %5 %6")
                        .arg(Name)
                        .arg(f->edJobDate->isVisible())
                        .arg(f->edRecDays->isVisible())
                        .arg(f->edRecheckDate->isVisible())
                        .arg(f->cbApply->isVisible())
                        .arg(f->edRecheckDate->isVisible() ? f->edRecheckDate->Value() : 0);
            if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
                f->grab().save(dir + QStringLiteral("/job-editor-%1.png").arg(Name));
        };
    };
    Edit(job, {strip(QStringLiteral("actual"))});
    ExecValues(QStringLiteral("UPDATE ChemRecs SET PABRID = %1").arg(CF::RecommendationID));
    RunEditorSteps({strip(QStringLiteral("recommendation")),
                    [&seen] {
                        // Seven more days to act: the recheck date follows at job date + days + 7.
                        PadEditRecsForm->edRecDays->SetValue(10);
                        seen << QString::number(PadEditRecsForm->edRecheckDate->Value());
                    }},
                   [&job] {
                       TDiaryGridRowInfo row;
                       Fill(row, job);
                       row.PABRID = CF::RecommendationID;
                       row.PabrType = 1;
                       row.EndDate = 45453 + 5;
                       row.HasRecheckDate = true;
                       row.StartOrRecheckedDate = 45453 + 3;
                       bool changed = false;
                       return PadEditRecs::EditJob(row, changed);
                   });
    EXPECT_EQ(seen, (QStringList{"actual: 1 0 0 1 0", "recommendation: 1 1 1 1 45456", "45470"}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(JobEditRun, MissingJobNumberOrSeasonIsRefusedWithNothingOpen)
{
    TDiaryGridRowInfo row;
    Fill(row, QStringLiteral("0"));
    try {
        PadEditRecs::ShowPadEdit(&row, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to edit activity.\n\nNo job number value found."));
    }
    row.JobNo = 5;
    row.Year.clear();
    try {
        PadEditRecs::ShowPadEdit(&row, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to edit activity.\n\nNo Year/Season value found."));
    }
    EXPECT_FALSE(PadEditRecsForm);
    EXPECT_FALSE(WizardData().EditMode);
}

// A manual task of two areas as the wizard writes it (shares 0.6 and 0.4, staff and contractor lines per area):
// the editor shows one row per method with the job's hours and cost and the lines folded per person, and saved
// unchanged with F10 every area keeps its staff and contractor lines.
TEST_F(JobEditRun, AManualTaskSavedUnchangedWithF10KeepsItsStaffAndContractorLines)
{
    ExecValues(QStringLiteral(
        "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual, IsCurrent, WorkCostType, WorkCost, "
        "FuelCostType, Fuel, LabourCostType, Labour, ContractCostType, Contract, DefaultHaHr) VALUES (1, 62, "
        "'Pruning', 0, -1, -1, NULL, 0, NULL, 0, 'A', 20, 'A', 5, 0)"));
    ExecValues(QStringLiteral(
        "INSERT INTO ManuRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, MethodID, Hours, Contract, "
        "Labour, TotCst, WorkRecsKey, ContractRecsKey, YRPercent, PABRID, URI) VALUES (1, 980, 10, '2024', 'A', 45453, "
        "60, 62, 3, 5, 20, 1500, 81, 82, 100, 0, 'M1'), (1, 980, 11, '2024', 'A', 45453, 40, 62, 2, 5, 20, 1000, 83, "
        "84, 100, 0, 'M2')"));
    ExecValues(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost, URI) "
                              "VALUES (1, 81, 5, 3, 90, 'L1'), (1, 83, 5, 2, 60, 'L2'), (1, 81, 6, 1.5, 60, 'L3'), "
                              "(1, 83, 6, 1, 40, 'L4'), (1, 82, 7, 0, 30, 'L5'), (1, 84, 7, 0, 20, 'L6')"));
    const auto stored = [] {
        return QueryRows(QStringLiteral(
            "SELECT m.PdkID, m.Area, m.Hours, m.Contract, m.Labour, m.TotCst, IIf(l.WorkRecsKey = m.WorkRecsKey, 'W', "
            "'C'), l.LabrID, Round(l.HoursWorked, 6), Round(l.TotalCost, 6) FROM ManuRecs m INNER JOIN LabrRecs l ON "
            "(l.WorkRecsKey = m.WorkRecsKey) OR (l.WorkRecsKey = m.ContractRecsKey) ORDER BY m.PdkID, l.LabrID"));
    };
    const QStringList before = stored();
    ASSERT_EQ(before.size(), 6);
    const QString lineCount = Scalar(QStringLiteral("SELECT COUNT(*) FROM LabrRecs"));
    QStringList rows, lines;
    ASSERT_TRUE(EditKind(980, 6, {[&] {
                             rows = QueryRows(QStringLiteral("SELECT MethodId, Hours, Contract, Labour, TotCst FROM "
                                                             "ManuRecsWork"),
                                              true);
                             lines = QueryRows(QStringLiteral("SELECT WorkRecsKey, LabrID, HoursWorked, TotalCost "
                                                              "FROM LabrRecsWork ORDER BY LabrID"),
                                               true);
                             Shot(QStringLiteral("manual"));
                             QTest::keyClick(PadEditRecsForm, Qt::Key_F10);
                         }}))
        << Shell.TrapTexts().join('\n').toStdString() << Shell.Messages.value(0).Text.toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(rows, QStringList{"62|5|5|20|2500"});
    EXPECT_EQ(lines, (QStringList{"81|5|5|150", "81|6|2.5|100", "82|7|0|50"}));
    EXPECT_EQ(stored(), before);
    // The old lines went with the old records.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM LabrRecs")), lineCount);
}

// A two-area harvest job opens on the delivery page with one row per load, its split over the areas and its
// readings, and saved unchanged keeps every record and reading.
TEST_F(JobEditRun, ATwoAreaHarvestJobSavedUnchangedKeepsItsLoadsAndReadings)
{
    ExecValues(QStringLiteral(
        "INSERT INTO HarvRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, Receipt, Class, HarvDestID, "
        "TotUnits, UnitPrice, Discounts, Premiums, PackID, HarvRecsKey, PABRID, Applied, URI) VALUES (1, 982, 10, "
        "'2024', 'A', 45453, 0, 'L-1', 'APW', 1, 75, 10, 2, 0, 0, 931, 0, -1, 'H1'), (1, 982, 11, '2024', 'A', 45453, "
        "0, 'L-1', 'APW', 1, 25, 10, 2, 0, 0, 932, 0, -1, 'H2'), (1, 982, 10, '2024', 'A', 45453, 0, 'L-2', 'H2', 1, "
        "10, 12, 0, 1, 0, NULL, 0, -1, 'H3'), (1, 982, 11, '2024', 'A', 45453, 0, 'L-2', 'H2', 1, 30, 12, 0, 1, 0, "
        "NULL, 0, -1, 'H4')"));
    ExecValues(QStringLiteral("INSERT INTO HarvRecsMon (ClientID, HarvRecsKey, HarvMonID, MonItemValue, URI) VALUES "
                              "(1, 931, 1, 11.5, 'M1'), (1, 932, 1, 11.5, 'M2')"));
    const auto stored = [] {
        return QueryRows(QStringLiteral(
            "SELECT r.PdkID, r.TheDate, r.Receipt, r.Class, r.HarvDestID, r.TotUnits, r.UnitPrice, r.Discounts, "
            "r.Premiums, m.HarvMonID, m.MonItemValue FROM HarvRecs r LEFT JOIN HarvRecsMon m ON m.HarvRecsKey = "
            "r.HarvRecsKey WHERE r.JobNo = 982 ORDER BY r.PdkID, r.Receipt"));
    };
    const QStringList before = stored();
    ASSERT_EQ(before.size(), 4);
    QStringList rows, split;
    double units = 0;
    ASSERT_TRUE(EditKind(982, 7, {[&] {
                             units = WizardData().HarvestUnits;
                             rows = QueryRows(QStringLiteral("SELECT Receipt, TotUnits, UnitPrice, BasePrice, "
                                                             "TotalValue FROM HarvRecsWork ORDER BY Receipt"),
                                              true);
                             split = QueryRows(QStringLiteral("SELECT w.Receipt, a.PdkIDYearCropCode, a.Qty FROM "
                                                              "HarvRecsQtyPerAreaWork a INNER JOIN HarvRecsWork w ON "
                                                              "w.HarvQtyPerAreaKey = a.HarvQtyPerAreaKey ORDER BY "
                                                              "w.Receipt, a.PdkIDYearCropCode"),
                                               true);
                             Shot(QStringLiteral("harvest"));
                             PadEditRecsForm->Save->click();
                         }}))
        << Shell.TrapTexts().join('\n').toStdString() << Shell.Messages.value(0).Text.toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(units, 140);
    EXPECT_EQ(rows, (QStringList{"L-1|100|10|12|1000", "L-2|40|12|11|480"}));
    EXPECT_EQ(split, (QStringList{"L-1|102024A|75", "L-1|112024A|25", "L-2|102024A|10", "L-2|112024A|30"}));
    EXPECT_EQ(stored(), before);
}

// The machinery page of an edited job selects the job's operation, which the editor hands on from the records.
TEST_F(JobEditRun, AMachineryJobOpensOnItsOwnOperation)
{
    ExecValues(QStringLiteral("INSERT INTO MachOps (MachOpID, Description, IsManual, IsCurrent) VALUES (31, "
                              "'Cultivation', 0, -1), (32, 'Spreading', 0, -1)"));
    AddSpreaderRecord(981, 91, QStringLiteral("W1"));
    QString operation;
    int handedOn = 0;
    EditKind(981, 10, {[&] {
                 auto *page = qobject_cast<TMachPanelForm *>(PadEditRecsForm->Panels.at(0)->Form.data());
                 ASSERT_TRUE(page);
                 operation = page->cbOperation->currentText();
                 handedOn = WizardData().MachOpID;
                 Shot(QStringLiteral("machinery"));
             }});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(operation, QStringLiteral("Spreading"));
    EXPECT_EQ(handedOn, 32);
}

// A fertiliser job of two areas as the wizard writes it: the editor shows the page's columns and one row with the
// job's quantity and cost; saved unchanged every area keeps its record, and a rate typed in the editor carries the
// quantity and cost with it.
TEST_F(JobEditRun, AFertiliserJobSavedUnchangedKeepsItsRecordsAndATypedRateCarriesItsCosts)
{
    // Urea spread in kilograms per area unit, bought by the tonne.
    for (const char *row : {"2, 'kg', 'Kilograms', 'M', 1, True, False", "3, 't', 'Tonnes', 'M', 1000, True, False"})
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES (%1)")
                 .arg(QLatin1String(row)));
    Units::RefreshUnitsList();
    auto units = qScopeGuard([] { Units::DestroyUnitsList(); });
    ExecValues(
        QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FertType, CurrentlyInUse, "
                       "ApplUnits, PurchUnits, Cost, DefaultRate) VALUES (1, 401, 'Urea', 1, 1, -1, 2, 3, 500, 100)"));
    // 100 kg on each of the job's 100 area units is 10 t at 500 a tonne, shared 0.6 and 0.4.
    ExecValues(QStringLiteral(
        "INSERT INTO FertRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, ConID, Rate, Cost, TotCst, "
        "YrPercent, PABRID, URI) VALUES (1, 982, 10, '2024', 'A', 45453, 60, 401, 100, 500, 3000, 100, 0, 'F1'), (1, "
        "982, 11, '2024', 'A', 45453, 40, 401, 100, 500, 2000, 100, 0, 'F2')"));
    const auto stored = [] {
        return QueryRows(QStringLiteral("SELECT PdkID, Area, ConID, Rate, Cost, TotCst, YrPercent, JobNo FROM FertRecs "
                                        "WHERE ConID = 401 ORDER BY PdkID"));
    };
    const QStringList before = stored();
    QStringList rows;
    double tonnes = 0;
    ASSERT_TRUE(EditKind(982, 5, {[&] {
                             rows = QueryRows(QStringLiteral("SELECT ConID, Rate, TotUnits, Cost, TotCst FROM "
                                                             "FertRecsWork"),
                                              true);
                             tonnes = WizardData().AppliedTonnes;
                             Shot(QStringLiteral("fertiliser"));
                             QTest::keyClick(PadEditRecsForm, Qt::Key_F10);
                         }}))
        << Shell.TrapTexts().join('\n').toStdString() << Shell.Messages.value(0).Text.toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(rows, QStringList{"401|100|10|500|5000"});
    // The machinery page costs per applied tonne from the loaded job.
    EXPECT_DOUBLE_EQ(tonnes, 10);
    EXPECT_EQ(stored(), before);

    QString titles;
    ASSERT_TRUE(EditKind(982, 5, {[&] {
                             auto *page = qobject_cast<TMultiPanelForm *>(PadEditRecsForm->Panels.at(0)->Form.data());
                             ASSERT_TRUE(page);
                             titles = ShownColumns(*PadEditRecsForm->Panels.at(0));
                             TovQuery *lines = page->NewRecs.get();
                             lines->First();
                             lines->Edit();
                             lines->FieldByName(QStringLiteral("Rate"))->SetAsFloat(150);
                             lines->Post();
                             rows = QueryRows(QStringLiteral("SELECT Rate, TotUnits, TotCst FROM FertRecsWork"), true);
                             PadEditRecsForm->Save->click();
                         }}));
    EXPECT_EQ(titles, QStringLiteral("ConID Rate TotUnits Cost TotCst CostHa")); // no batches without inventory
    EXPECT_EQ(rows, QStringList{"150|15|7500"});
    EXPECT_EQ(stored(), (QStringList{"10|60|401|150|500|4500|100|982", "11|40|401|150|500|3000|100|982"}));
}

} // namespace

// A spray job's sprayer works on its machinery page as the wizard gives it: loaded, the machinery page has the
// sprayer's default row (one hour) beside the job's own rows, in the work table only.
TEST_F(JobEditRun, TheSprayersDefaultMachineryRowJoinsTheMachineryPageAtLoad)
{
    AddSpreaderRecord(982, 93, QStringLiteral("W2"));
    ExecValues(
        QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, Manual, IsCurrent, DefaultHaHr) VALUES "
                       "(1, 62, 'Boom spray', 0, -1, 20)"));
    ExecValues(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, ConID, "
                              "Rate, SprayID, ChemRecsKey, PABRID, URI) VALUES (1, 982, 10, '2024', 'A', 45453, 60, "
                              "%1, 2, 501, 502, 0, 'C1')")
                   .arg(CF::ConChem));
    ExecValues(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, SprayerMethodID, URI) VALUES "
                              "(1, 501, 80, 62, 'S1')"));
    QStringList machinery;
    int sprayer = 0;
    EditKind(982, 3, {[&] {
                 sprayer = WizardData().SprayerMethodID;
                 machinery =
                     QueryRows(QStringLiteral("SELECT MethodID, Hours FROM WorkRecsWork ORDER BY MethodID"), true);
             }});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(sprayer, 62);
    EXPECT_EQ(machinery, (QStringList{"61|6", "62|1"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MachRecs WHERE JobNo = 982")), QStringLiteral("1"));
}

// A budget job's strip offers the budget's periods in place of the date: months of a monthly budget, weeks from the
// budget's start otherwise; the job's period is chosen and the job takes its first day. Nothing of the budget is
// written by showing it.
TEST_F(JobEditRun, ABudgetJobsStripOffersTheBudgetsMonthsOrWeeks)
{
    const auto open = [](const std::function<void()> &Step) {
        RunEditorSteps({Step}, [] {
            TDiaryGridRowInfo row;
            Fill(row, QString::number(CF::JobBudget));
            row.PABRID = CF::BudgetID;
            row.PabrType = 3;
            bool changed = false;
            return PadEditRecs::EditJob(row, changed);
        });
    };
    const QString budgetBefore = Scalar(
        QStringLiteral("SELECT StartOrRecheckedDate & '|' & EndDate FROM PABR WHERE PABRID = %1").arg(CF::BudgetID));
    struct TSeen {
        bool DateShown = true, PeriodsShown = false;
        int Count = 0;
        QString First, Chosen;
        double JobDate = 0, ChosenDate = 0;
    };
    const auto look = [](TSeen &Seen) {
        return [&Seen] {
            TPadEditRecsForm *f = PadEditRecsForm;
            Seen.DateShown = f->edJobDate->isVisible();
            Seen.PeriodsShown = f->edBudgetDates->isVisible();
            Seen.Count = f->edBudgetDates->count();
            Seen.First = f->edBudgetDates->itemText(0);
            Seen.Chosen = f->edBudgetDates->currentText();
            Seen.ChosenDate = f->edBudgetDates->currentData().toDouble();
            Seen.JobDate = WizardData().TheDate;
            if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
                f->grab().save(dir + QStringLiteral("/job-editor-budget.png"));
        };
    };
    TSeen monthly, weekly;
    ASSERT_EQ(Scalar(QStringLiteral("SELECT BudgetType FROM PABR WHERE PABRID = %1").arg(CF::BudgetID)),
              QStringLiteral("1"));
    open(look(weekly));
    EXPECT_FALSE(weekly.DateShown);
    EXPECT_TRUE(weekly.PeriodsShown);
    EXPECT_EQ(weekly.Count, 53);
    EXPECT_EQ(weekly.First, QStringLiteral("Mon. 1 January 2024"));
    EXPECT_EQ(weekly.Chosen, QStringLiteral("Mon. 10 June 2024"));
    EXPECT_EQ(weekly.JobDate, SysUtils::EncodeDate(2024, 6, 10));
    EXPECT_EQ(weekly.ChosenDate, weekly.JobDate);

    ExecValues(QStringLiteral("UPDATE PABR SET BudgetType = 0 WHERE PABRID = %1").arg(CF::BudgetID));
    open(look(monthly));
    EXPECT_EQ(monthly.Count, 12);
    EXPECT_EQ(monthly.First, QStringLiteral("January 2024"));
    EXPECT_EQ(monthly.Chosen, QStringLiteral("June 2024"));
    EXPECT_EQ(monthly.JobDate, SysUtils::EncodeDate(2024, 6, 1));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT StartOrRecheckedDate & '|' & EndDate FROM PABR WHERE PABRID = %1")
                         .arg(CF::BudgetID)),
              budgetBefore);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// "Areas...": the area page as a dialog for an operation folded from the job's pages (a page that allows one area
// makes the job's operation allow one, a page of unique crops makes it unique); Cancel changes nothing. Confirmed,
// the entry rows follow the job's new total, or with "Apply changes" unticked the edited area's new size.
TEST_F(JobEditRun, TheAreasDialogFoldsThePagesFlagsAndRescalesTheRowsByEitherFactor)
{
    const QString job = MakeSprayJob(true);
    ExecValues(QStringLiteral("UPDATE Activities SET MultipleAllowed = 0 WHERE ActivityID = 16"));
    ExecValues(QStringLiteral("UPDATE Activities SET UniqueCrops = -1 WHERE ActivityID = 3"));
    const auto amounts = [] {
        return QueryRows(QStringLiteral("SELECT ConID, AmountToDeductFromInventory, TotCst FROM ChemRecsWork ORDER BY "
                                        "ConID"),
                         true);
    };
    // Sets a row's worked area as typing it in the page's grid does.
    const auto resize = [](int PdkID, double Worked) {
        return [PdkID, Worked](TAreaPanelForm *Dialog) {
            for (int row = 1; row <= Dialog->SelectedRowCount(); ++row)
                if (Dialog->RowArea(row)->PdkID == PdkID) {
                    Dialog->SetRowWorkedArea(row, Worked);
                    Dialog->RowArea(row)->WorkedArea = Worked;
                }
            Dialog->btOK->click();
        };
    };
    struct {
        int ID = 0;
        bool UsesPaddocks = false, MultipleAllowed = true, UniqueCrops = false;
        QString Name;
    } folded;
    QStringList before, cancelled, grown, alone;
    Edit(job,
         {[&] {
              before = amounts();
              InNextModal<TAreaPanelForm>([&](TAreaPanelForm *Dialog) {
                  const TOperation *op = WizardData().Operation;
                  folded = {op->OperationID, op->UsesPaddocks, op->MultipleAllowed, op->UniqueCrops, op->Operation};
                  Dialog->btCancel->click();
              });
              PadEditRecsForm->ShowAreas->click();
              cancelled = amounts();
          },
          [&] {
              ExecValues(QStringLiteral("UPDATE Activities SET MultipleAllowed = -1"));
              // Creek from 40 to 90: the job grows from 100 to 150.
              InNextModal<TAreaPanelForm>(resize(CF::PdkCreek, 90));
              PadEditRecsForm->ShowAreas->click();
              grown = amounts();
              // Top alone (60 of 150), then Top from 60 to 30.
              PadEditRecsForm->cbApply->setChecked(false);
              InNextModal<TAreaPanelForm>(resize(CF::PdkTop, 30));
              PadEditRecsForm->ShowAreas->click();
              alone = amounts();
          }});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(folded.ID, 32767);
    EXPECT_TRUE(folded.UsesPaddocks);
    EXPECT_FALSE(folded.MultipleAllowed);
    EXPECT_TRUE(folded.UniqueCrops);
    EXPECT_EQ(folded.Name, dbRecs::GetDisplayNameForActivityID(3));
    EXPECT_EQ(before, (QStringList{"301|75|750", "302|10|50"}));
    EXPECT_EQ(cancelled, before);
    EXPECT_EQ(grown, (QStringList{"301|112.5|1125", "302|15|75"}));
    EXPECT_EQ(alone, (QStringList{"301|22.5|225", "302|3|15"}));
}

// With row tracking, a job opens with its chosen rows in the work copies and their count and plants in the job;
// a job without chosen rows opens with none.
TEST_F(JobEditRun, AJobOpensWithItsChosenRowsCounted)
{
    const TRowTrackingOn rows;
    ExecValues(QStringLiteral("UPDATE PerennialCrops SET RowSpacing = 3, PlantsPerMetre = 1.5"));
    ExecValues(QStringLiteral("INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber) "
                              "VALUES (1, 1, 71, 1)"));
    ExecValues(QStringLiteral("INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, RowNumber, "
                              "VineSpace) VALUES (1, 1, 71, 1, '01', 100), (1, 1, 71, 2, '02', 120), (1, 1, 71, 3, "
                              "'03', 50)"));
    for (int job : {983, 984})
        ExecValues(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, Year, CropCode, TheDate, Area, ConID, "
                                  "Rate, ChemRecsKey, PABRID, URI) VALUES (1, %1, %2, '2024', 'A', 45453, 15, %3, 2, "
                                  "%1, 0, 'C%1')")
                       .arg(job)
                       .arg(CF::PdkVines)
                       .arg(CF::ConChem));
    for (int row : {1, 2})
        ExecValues(QStringLiteral("INSERT INTO JobRowRecs (ClientID, JobNo, PdkID, PerennialID, SectionID, RowID, URI) "
                                  "VALUES (1, 983, %1, 1, 71, %2, 'J%2')")
                       .arg(CF::PdkVines)
                       .arg(row));
    const auto open = [this](int Job, QString &Seen) {
        RunEditorSteps({[this, &Seen] {
                           const TWizardData &d = WizardData();
                           Seen = QStringLiteral("%1 %2 %3 %4")
                                      .arg(d.RowsJobNo)
                                      .arg(d.SelectedRows)
                                      .arg(d.SelectedPlants)
                                      .arg(Scalar(QStringLiteral("SELECT COUNT(*) FROM JobRowRecs"),
                                                  QStringLiteral("VekWorkLocal")));
                       }},
                       [Job] {
                           TDiaryGridRowInfo row;
                           Fill(row, QString::number(Job), CF::PdkVines);
                           bool changed = false;
                           return PadEditRecs::EditJob(row, changed);
                       });
    };
    QString chosen, none;
    open(983, chosen);
    open(984, none);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(chosen, QStringLiteral("983 2 220 2"));
    EXPECT_EQ(none, QStringLiteral("984 0 0 0"));
}

// Converting the two-area spray job with both areas ticked: the converted rows go to a new number under the target
// PABRID; the source rows are marked applied and kept or deleted by the mode and the retain setting; a converted
// plan names its actual, a plan made from a recommendation gets its plan row.
TEST_F(JobEditRun, ConversionsNumberMarkAndKeepOrDeleteTheSourceRows)
{
    struct TCase {
        const char *Name;
        int SourcePABRID, SourceType, Mode;
        bool Retain;
        int TargetPABRID;
        bool SourceKept;
        const char *Planned;
    } cases[] = {
        {"plan to actual", -1, PABR::ptPlan, 1, false, 0, false, "-1|1|0"},
        {"plan to actual, plans retained", -1, PABR::ptPlan, 1, true, 0, true, "-1|1|0"},
        // The deleted source takes its own plan row along.
        {"verifiable to actual, plans retained", -2, PABR::ptVerifiable, 7, true, 0, false, ""},
        {"recommendation to plan", CF::RecommendationID, PABR::ptRecommendation, 2, false, -1, true, "-1|0|0,0|0|-1"},
        {"recommendation to actual", CF::RecommendationID, PABR::ptRecommendation, 3, false, 0, true, "-1|0|0"},
        {"plan to verifiable", -1, PABR::ptPlan, 8, false, -2, true, "-1|0|0"},
    };
    PABR::TPABRContext &context = PABR::Context();
    const auto reset = qScopeGuard([&context] {
        context.RetainPlans = false;
        context.PABRConversion = 0;
    });
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        ExecValues(QStringLiteral("DELETE FROM ChemRecs"));
        ExecValues(QStringLiteral("DELETE FROM PlannedJobs"));
        const QString job = MakeSprayJob(false);
        ASSERT_FALSE(job.isEmpty());
        const QString rows = Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE JobNo = %1").arg(job));
        ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT PdkID) FROM ChemRecs WHERE JobNo = %1").arg(job)), "2");
        ExecValues(QStringLiteral("UPDATE ChemRecs SET PABRID = %1, Applied = 0").arg(c.SourcePABRID));
        ExecValues(QStringLiteral("INSERT INTO PlannedJobs (ClientID, JobNo, PlanNo, PABRName, Season) VALUES (1, %1, "
                                  "1, 'HOME - 00001', '%2')")
                       .arg(job, CF::SeasonNew));
        context.PABRConversion = c.Mode;
        context.RetainPlans = c.Retain;
        const bool saved = RunEditorSteps({[] {
                                               EXPECT_EQ(PadEditRecsForm->Save->text(), QStringLiteral("Convert"));
                                               EXPECT_TRUE(PadEditRecsForm->cbApply->isChecked());
                                           },
                                           Save()},
                                          [&job, &c] {
                                              TDiaryGridRowInfo row;
                                              Fill(row, job);
                                              row.PABRID = c.SourcePABRID;
                                              row.PabrType = c.SourceType;
                                              bool changed = false;
                                              return PadEditRecs::EditJob(row, changed);
                                          });
        EXPECT_TRUE(saved);
        EXPECT_TRUE(Shell.Messages.isEmpty()) << Shell.Messages.value(0).Text.toStdString();
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
        const QString converted =
            Scalar(QStringLiteral("SELECT First(JobNo) FROM ChemRecs WHERE JobNo <> %1").arg(job));
        ASSERT_FALSE(converted.isEmpty()) << "the converted rows take a new number";
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*), Min(PABRID), Max(PABRID) FROM ChemRecs WHERE JobNo = %1")
                                .arg(converted)),
                  QStringList{QStringLiteral("%1|%2|%2").arg(rows).arg(c.TargetPABRID)});
        EXPECT_EQ(
            QueryRows(
                QStringLiteral("SELECT COUNT(*), Min(Applied), Min(PABRID) FROM ChemRecs WHERE JobNo = %1").arg(job)),
            QStringList{c.SourceKept ? QStringLiteral("%1|-1|%2").arg(rows).arg(c.SourcePABRID)
                                     : QStringLiteral("0|-|-")});
        // The plan rows: of the source job, naming the converted job, of the converted job.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo = %1, IIf(ConvertedToJobNo = %2, 1, 0), JobNo = %2 FROM "
                                           "PlannedJobs ORDER BY JobNo")
                                .arg(job, converted))
                      .join(u','),
                  QLatin1String(c.Planned));
        EXPECT_EQ(context.PABRConversion, 0) << "the editor's end leaves no conversion behind";
    }
}

// A plan converted to an actual job with a herbicide line (its type tracked) that names no batch: the save leaves
// every page twice, and the user is asked once; Yes converts.
TEST_F(JobEditRun, AConvertedPlansLineWithoutABatchIsAskedAboutOnce)
{
    PadGlobals::InventoryInUse = true;
    PABR::TPABRContext &context = PABR::Context();
    const auto reset = qScopeGuard([&context] {
        PadGlobals::InventoryInUse = false;
        context.PABRConversion = 0;
    });
    const QString job = MakeSprayJob(false);
    ASSERT_FALSE(job.isEmpty());
    ExecValues(QStringLiteral("UPDATE ChemRecs SET PABRID = -1, Applied = 0, BatchNo = NULL, BatchID = NULL"));
    ExecValues(QStringLiteral("DELETE FROM ChemRecsBatch"));
    const QString rows = Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE JobNo = %1").arg(job));
    context.PABRConversion = 1;
    Shell.MessageAnswers = {6, 6, 6};
    const bool saved = RunEditorSteps({Save()}, [&job] {
        TDiaryGridRowInfo row;
        Fill(row, job);
        row.PABRID = -1;
        row.PabrType = PABR::ptPlan;
        bool changed = false;
        return PadEditRecs::EditJob(row, changed);
    });
    EXPECT_TRUE(saved);
    QStringList asked;
    for (const auto &m : Shell.Messages)
        if (m.Text.contains(QLatin1String("require batch numbers")))
            asked << m.Text;
    EXPECT_EQ(asked.size(), 1) << asked.join(u'\n').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE PABRID = 0 AND JobNo <> %1").arg(job)), rows);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// A recommendation saved in the editor writes its PABR row: the name and number kept, the end date the job date
// plus the days to act, the recheck date only while "Set a re-check date" is ticked, and a recheck date before the
// job date replaced by the job date plus the days.
TEST_F(JobEditRun, ARecommendationSavedWritesItsEndAndRecheckDates)
{
    const QString job = MakeSprayJob(false);
    ExecValues(QStringLiteral("UPDATE ChemRecs SET PABRID = %1").arg(CF::RecommendationID));
    const QString name =
        Scalar(QStringLiteral("SELECT PABRName & '|' & RecNum FROM PABR WHERE PABRID = %1").arg(CF::RecommendationID));
    struct TCase {
        const char *Name;
        bool Recheck;
        double RecheckDate;
        const char *Expected;
    } cases[] = {
        {"recheck ticked", true, 45453 + 4, "45457|45463|True|1"},
        {"recheck before the job date", true, 45453 - 2, "45463|45463|True|1"},
        {"recheck unticked", false, 45453 + 4, "0|45463|False|1"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const bool saved = RunEditorSteps({[&c] {
                                               TPadEditRecsForm *f = PadEditRecsForm;
                                               f->edRecDays->SetValue(10);
                                               f->cbxRecheck->setChecked(c.Recheck);
                                               f->edRecheckDate->SetValue(c.RecheckDate);
                                           },
                                           Save()},
                                          [&job] {
                                              TDiaryGridRowInfo row;
                                              Fill(row, job);
                                              row.PABRID = CF::RecommendationID;
                                              row.PabrType = PABR::ptRecommendation;
                                              row.EndDate = 45453 + 5;
                                              bool changed = false;
                                              return PadEditRecs::EditJob(row, changed);
                                          });
        EXPECT_TRUE(saved);
        EXPECT_TRUE(Shell.Messages.isEmpty()) << Shell.Messages.value(0).Text.toStdString();
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT CDbl(StartOrRecheckedDate), CDbl(EndDate), HasRecheckDate, PABRType "
                                           "FROM PABR WHERE PABRID = %1")
                                .arg(CF::RecommendationID)),
                  QStringList{QLatin1String(c.Expected)});
        EXPECT_EQ(
            Scalar(
                QStringLiteral("SELECT PABRName & '|' & RecNum FROM PABR WHERE PABRID = %1").arg(CF::RecommendationID)),
            name);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE JobNo = %1 AND PABRID = %2")
                             .arg(job)
                             .arg(CF::RecommendationID)),
                  "4")
            << "the job keeps its number and its rows";
    }
}

// The job's notes load with the job and are written back with it: changed notes replace the stored ones, notes
// cleared remove the job's notes row.
TEST_F(JobEditRun, TheJobsNotesAreRewrittenOrRemovedOnSave)
{
    const QString job = MakeSprayJob(false);
    TStringList stored;
    stored.Add(QStringLiteral("Spray before the rain"));
    PadGlobals::SaveJobNotes(job.toInt(), &stored, QString(), 0);
    const auto notes = [&job] {
        return QueryRows(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(job)).join(u',').trimmed();
    };
    ASSERT_EQ(notes(), QStringLiteral("Spray before the rain"));
    QString loaded;
    EXPECT_TRUE(Edit(job, {[&loaded] {
                               TStringList *n = WizardData().JobNotes.get();
                               loaded = n->Text().trimmed();
                               n->Clear();
                               n->Add(QStringLiteral("Sprayed after the rain"));
                           },
                           Save()}));
    EXPECT_EQ(loaded, QStringLiteral("Spray before the rain"));
    EXPECT_EQ(notes(), QStringLiteral("Sprayed after the rain"));
    EXPECT_TRUE(Edit(job, {[] { WizardData().JobNotes->Clear(); }, Save()}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM JobNotes WHERE JobNo = %1").arg(job)), "0");
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// The chemical page's grid in the editor: the Chemical column reads its longest name whole, and the window keeps
// inside the screen with the cost columns in the grid or reachable by its scroll bar.
TEST_F(JobEditRun, TheChemicalColumnShowsItsNamesWholeAndTheCostColumnsCanBeReached)
{
    const QString job = MakeSprayJob(false);
    const QString longest = QStringLiteral("Glyphosate 450 Herbicide Concentrate (Bulk)");
    ExecValues(QStringLiteral("UPDATE Consumables SET Consumable = '%1' WHERE ConID = 301").arg(longest));
    int chemical = 0, wanted = 0, room = 0;
    QRect window, screen;
    QStringList costs, unreachable;
    // Cancelled, the editor saves nothing.
    EXPECT_FALSE(Edit(job, {[&] {
                              auto *page = qobject_cast<TMultiPanelForm *>(PadEditRecsForm->Panels[0]->Form.data());
                              ASSERT_TRUE(page);
                              TDBGrid *g = page->Selections;
                              QTest::qWait(50);
                              window = PadEditRecsForm->frameGeometry();
                              screen = PadEditRecsForm->screen()->availableGeometry();
                              room = g->viewport()->width();
                              wanted = g->fontMetrics().horizontalAdvance(longest);
                              for (int c = 0; c < g->ColumnCount(); ++c)
                                  if (g->ColumnField(c)->FieldName() == QLatin1String("ConID"))
                                      chemical = g->columnWidth(c);
                              // The grid's own scroll bar taken to its end shows the last columns whole.
                              g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
                              QApplication::processEvents();
                              for (int c = 0; c < g->ColumnCount(); ++c) {
                                  const QString name = g->ColumnField(c)->FieldName();
                                  if (!name.startsWith(QLatin1String("Cost")))
                                      continue;
                                  costs << name;
                                  if (g->columnViewportPosition(c) + g->columnWidth(c) > room)
                                      unreachable << name;
                              }
                          },
                          [] { PadEditRecsForm->Cancel->click(); }}))
        << Shell.TrapTexts().join('\n').toStdString();
    ASSERT_GT(room, 0);
    EXPECT_GT(chemical, std::min(wanted, room - 8));
    EXPECT_TRUE(screen.contains(window)) << window.width() << " x " << window.height();
    EXPECT_EQ(costs, (QStringList{QStringLiteral("Cost"), QStringLiteral("CostHa")}));
    EXPECT_EQ(unreachable, QStringList());
}
