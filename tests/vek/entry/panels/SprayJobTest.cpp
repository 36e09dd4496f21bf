// A spray job through the activity wizard, offscreen, on the cropping fixture: two areas of worked areas 60 and 40,
// a herbicide dosed per area unit with targets and two batches and a wetting agent dosed per 100 of water, three
// weather rows, the band option on (band 50 %), 30 % of the cost in the next season. Every record is checked
// against values worked out here; with the areas not linked as one job each area's spray and sundry rows share
// their own number; a failing page keeps nothing.
#include "tests/vek/entry/SprayJobFixture.h"

#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/Version.h"
#include "vek/records/PADiary.h"
#include "vek/records/forms/DiaryGrid.h"
#include "vek/records/forms/PadView.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/DataChanges.h"
#include "vek/records/WorkTables.h"
#include "vek/db/Terminology.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Units.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/entry/dbDirect.h"
#include "vek/entry/panels/Mixes.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/widgets/PickForms.h"

#include <QAction>
#include <QMenu>

#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QToolButton>
#include <QScopeGuard>
#include <QTest>

namespace CF = CroppingFixture;
using ovWizard::WizardForm;

namespace {

using namespace SprayJob;

// A page whose save fails, to show that nothing of the job remains.
class TFailingPage : public QWidget {
public:
    TFailingPage()
    {
        auto *panel = new TovWizardPanel(this);
        panel->setObjectName(QStringLiteral("ovWizardPanel1"));
        panel->OnPost = [](QObject *) { throw EDatabaseError(QStringLiteral("disk full")); };
    }
};
// The spray page's first line, made with the herbicide; the grid's cell of that line's column Field (invalid, with a
// failure, when the grid shows no such column).
QModelIndex HerbicideLineCell(TChemPanelForm *Page, const char *Field)
{
    TovQuery *lines = Page->NewRecs.get();
    lines->Append();
    lines->FieldByName(QStringLiteral("ConID"))->SetAsInteger(SprayJob::ConHerbicide);
    lines->Post();
    TDBGrid *grid = Page->Selections;
    int column = -1;
    for (int i = 0; i < grid->Model()->columnCount(); ++i)
        if (grid->ColumnField(i) && grid->ColumnField(i)->FieldName() == QLatin1String(Field))
            column = i;
    EXPECT_GE(column, 0) << Field;
    return column < 0 ? QModelIndex() : grid->Model()->index(0, column);
}
// That line's Rate cell opened for typing as a click on it opens it; the cell's editor, nullptr (with a failure)
// when none opened.
QLineEdit *HerbicideLineRateEditor(TChemPanelForm *Page)
{
    const QModelIndex cell = HerbicideLineCell(Page, "Rate");
    if (!cell.isValid())
        return nullptr;
    TDBGrid *grid = Page->Selections;
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto *editor = grid->findChild<QLineEdit *>();
    EXPECT_TRUE(editor);
    if (editor)
        editor->selectAll();
    return editor;
}
class SprayJobRun : public TSprayJobFixture {
protected:
    void SetUp() override
    {
        TSprayJobFixture::SetUp();
        PadWizard::RegisterPageFactory(FailingActivity, [] { return new TFailingPage; });
    }
    void TearDown() override
    {
        PadWizard::UnregisterPageFactory(FailingActivity);
        TSprayJobFixture::TearDown();
    }
};

TEST_F(SprayJobRun, TwoAreasTwoChemicalsWithTargetsBatchesWeatherBandAndNextSeason)
{
    const double topBefore =
        Money(QStringLiteral("SELECT Sum(TotCst) FROM ChemRecs WHERE PdkID = 10 AND [Year] = '2024'"));
    QString footer;
    ASSERT_TRUE(Run({Choose(false), Next(), PickAreas(true), Next(), EnterSpray(),
                     [&] {
                         // Weather rows by default: 6:30-16:30, then an hour after each stop for 4:30.
                         footer = Page<TChemPanelForm>()->grdWeather->ColumnFooter(QStringLiteral("StartTime"));
                         WizardForm->resize(900, 650);
                         if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
                             WizardForm->grab().save(dir + QStringLiteral("/spray-page.png"));
                     },
                     Finish()}));
    EXPECT_EQ(footer, QStringLiteral("Total Hours: 19"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    // Job area 100, band factor 0.5: the herbicide 1.5 per area unit is 75 units (cost 10: 750); the wetter 0.2 per
    // 100 of water at 100 per area unit is 0.2 per area unit, 10 units (cost 5: 50). Shares 0.6 and 0.4; the
    // records keep 70 % of their share of the cost.
    const QString job = Scalar(QStringLiteral("SELECT First(JobNo) FROM ChemRecs WHERE TheDate = %1").arg(Day));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Area, ConID, Rate, PcWater, AmountToDeductFromInventory, "
                                       "TotCst, YrPercent, Target, BatchNo, JobNo FROM ChemRecs WHERE TheDate = %1 "
                                       "ORDER BY PdkID, ConID")
                            .arg(Day)),
              (QStringList{"10|60|301|1.5|1.5|45|315|70|Ryegrass, Wild oats|G-17; G-18|" + job,
                           "10|60|302|0.2|0.2|6|21|70|N/A||" + job,
                           "11|40|301|1.5|1.5|30|210|70|Ryegrass, Wild oats|G-17; G-18|" + job,
                           "11|40|302|0.2|0.2|4|14|70|N/A||" + job}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WaterRate, BandPc, ConfigPc, TotalWater, GroundSpd FROM ChemRecsSpray")),
              QStringList{"100|50|100|5000|12"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsWeather w INNER JOIN ChemRecsSpray s ON w.SprayID = "
                                    "s.SprayID")),
              "3");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs r INNER JOIN ChemRecsTgt t ON r.ChemRecsKey = "
                                    "t.ChemRecsKey WHERE r.TheDate = %1")
                         .arg(Day)),
              "4");
    // Each batch line names the job that used it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.PdkID, b.BatchNo, b.BatchPC, b.JobNo FROM ChemRecs r INNER JOIN "
                                       "ChemRecsBatch b ON r.BatchID = b.BatchID WHERE r.TheDate = %1 ORDER BY r.PdkID, "
                                       "b.BatchNo")
                            .arg(Day)),
              (QStringList{"10|G-17|60|" + job, "10|G-18|40|" + job, "11|G-17|60|" + job, "11|G-18|40|" + job}));
    // Next season: 30 % of each area's whole cost.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.PdkID, r.ConID, a.[Year], a.TotCst FROM ChemRecs r INNER JOIN "
                                       "YearAlloc a ON r.YearPCID = a.YearPCID WHERE r.TheDate = %1 ORDER BY r.PdkID, "
                                       "r.ConID")
                            .arg(Day)),
              (QStringList{"10|301|2025|135", "10|302|2025|9", "11|301|2025|90", "11|302|2025|6"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChemRecs FROM PA_Diary WHERE TheDate = %1").arg(Day)), "True");
    // The paddock-year's chemical cost is its records' cost.
    EXPECT_NEAR(Money(QStringLiteral("SELECT Sum(TotCst) FROM ChemRecs WHERE PdkID = 10 AND [Year] = '2024'")),
                topBefore + 336, 1e-9);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(job)).contains("Spot spray"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsWork"), QStringLiteral("VekWorkLocal")), "0");
}

TEST_F(SprayJobRun, AreasNotLinkedShareOneNumberPerAreaOverBothPages)
{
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
    const QStringList jobs =
        QueryRows(QStringLiteral("SELECT DISTINCT JobNo FROM ChemRecs WHERE TheDate = %1 ORDER BY JobNo").arg(Day));
    ASSERT_EQ(jobs.size(), 2);
    for (const QString &job : jobs) {
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SundRecs WHERE JobNo = %1").arg(job)), "1")
            << job.toStdString();
        EXPECT_TRUE(
            Scalar(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(job)).contains("Spot spray"))
            << job.toStdString();
    }
    // Each number's spray has its own conditions and weather rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsSpray")), "2");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsWeather")), "6");
    // No number was kept without records: the notes exist for these two numbers only.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM JobNotes WHERE Notes LIKE '%Spot spray%'")), "2");
}

TEST_F(SprayJobRun, AFailingPageKeepsNothingOfTheSpray)
{
    const QString before = Scalar(QStringLiteral("SELECT COUNT(*) FROM YearAlloc"));
    EXPECT_FALSE(Run({Choose(false, true), Next(), PickAreas(true), Next(), EnterSpray(), Next(), Finish()}));
    for (const char *table : {"ChemRecsSpray", "ChemRecsWeather", "ChemRecsTgt", "ChemRecsBatch"})
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), "0") << table;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs WHERE TheDate = %1").arg(Day)), "0");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM YearAlloc")), before);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM JobNotes WHERE Notes LIKE '%Spot spray%'")), "0");
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

// A saved job tells whoever shows the records, once the wizard has closed: the docked diary loads the new day
// without being asked, and a failed save tells nothing.
TEST_F(SprayJobRun, TheSavedJobReachesTheDockedDiaryOnceTheWizardHasClosed)
{
    QMainWindow main;
    main.setCentralWidget(new QWidget(&main));
    main.resize(1100, 600);
    main.show();
    Global::SetMainForm(&main);
    const auto undock = qScopeGuard([] {
        PadView::FreePadView();
        Global::SetMainForm(nullptr);
    });
    PadView::ShowPadView(true, SysUtils::EncodeDate(2024, 6, 10));
    TPadViewForm *diary = PadView::PadViewForm();
    ASSERT_TRUE(diary);
    ASSERT_EQ(Global::MainPanel(), diary->ParentPanel);
    const auto days = [diary] {
        QStringList texts;
        for (int i = 1; i <= diary->DateList->ItemCount(); ++i)
            texts << diary->DateList->Items(i)->Text;
        return texts.join(QLatin1Char('|'));
    };
    ASSERT_FALSE(days().contains(QLatin1String("10-Mon")));
    QList<TRecordsChange> told;
    bool toldWhileHeld = false;
    QObject::connect(&DataChanges::Notifier(), &TDataChanges::RecordsChanged, &main, [&](const TRecordsChange &c) {
        told << c;
        toldWhileHeld = toldWhileHeld || DataChanges::Held() || ovWizard::WizardForm;
    });

    ASSERT_FALSE(Run({Choose(false, true), Next(), PickAreas(true), Next(), EnterSpray(), Next(), Finish()}));
    EXPECT_TRUE(told.isEmpty());
    Shell.Messages.clear();
    Shell.Traps.clear();

    ASSERT_TRUE(Run({Choose(false), Next(), PickAreas(true), Next(), EnterSpray(), Finish()}));
    const int job = Scalar(QStringLiteral("SELECT First(JobNo) FROM ChemRecs WHERE TheDate = %1").arg(Day)).toInt();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], (TRecordsChange{3, job, SysUtils::EncodeDate(2024, 6, 10), CF::PdkTop}));
    EXPECT_FALSE(toldWhileHeld);
    EXPECT_TRUE(days().contains(QLatin1String("10-Mon"))) << days().toStdString();
}

// The spray page's handlers as a user meets them: a water rate typed in the spray operation marks the manual
// page's cost units; the cost per area unit; a concentration factor (horticulture) doses the line; a typed amount
// from stock re-splits the line's batches; the wind direction's display and key filter.
// The page takes the latest spray's water rate, and its total water is this job's: the rate over the job's areas
// (100), not the latest spray's total.
TEST_F(SprayJobRun, TheTotalWaterOfANewSprayIsTheLatestRateOverThisJobsAreas)
{
    ExecValues(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, TheDate, URI, SprayID) VALUES "
                              "(1, 900, 45400, 'ZZZZ', 91)"));
    ExecValues(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, TankVolume, BandPc, ConfigPc, "
                              "TotalWater) VALUES (1, 91, 80, 0, 100, 100, 6400)"));
    QStringList seen;
    Run({Choose(false), Next(), PickAreas(true), Next(), [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             TovQuery *spray = page->ChemRecsSprayWork.get();
             seen << spray->FieldByName(QStringLiteral("WaterRate"))->AsString() + QLatin1Char('|') +
                         spray->FieldByName(QStringLiteral("TotalWater"))->AsString();
             WizardForm->Cancel->click();
         }});
    EXPECT_EQ(seen, QStringList{QStringLiteral("80|8000")});
}

// The chemical lines' rates and costs name their units: the area unit, the spray water's volume unit, the currency.
TEST_F(SprayJobRun, TheChemicalLinesNameTheirUnits)
{
    ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES "
                              "(11, 'ha', 'Hectares', 'A', 1, True), (6, 'L', 'Litres', 'L', 1, True)"));
    Units::RefreshUnitsList();
    dbRecs::CreateGlobalAreaUnitObject();
    const auto units = qScopeGuard([] {
        dbRecs::FreeGlobalAreaUnitObject();
        Units::DestroyUnitsList();
    });
    QStringList seen;
    Run({Choose(false), Next(), PickAreas(true), Next(), [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             TovQuery *lines = page->NewRecs.get();
             for (const char *name : {"Rate", "PcWater", "CostHa"})
                 seen << lines->FieldByName(QLatin1String(name))->DisplayLabel();
             lines->Append();
             lines->FieldByName(QStringLiteral("ConID"))->SetAsInteger(SprayJob::ConHerbicide);
             lines->Post();
             seen << lines->FieldByName(QStringLiteral("CostHa"))->DisplayText();
             WizardForm->Cancel->click();
         }});
    EXPECT_EQ(Global::GetAreaUnitShortName(), QStringLiteral("ha"));
    EXPECT_EQ(Global::GetVolumeUnitShortName(), QStringLiteral("L"));
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen.mid(0, 3), (QStringList{"Units~per ha", "Units~/100L", "Costs~per ha"}));
    EXPECT_TRUE(seen[3].startsWith(SysUtils::FormatSettings().CurrencyString) && seen[3].endsWith(QStringLiteral(".00")))
        << seen[3].toStdString();
}

TEST_F(SprayJobRun, SprayPageHandlersFollowWhatTheUserTypes)
{
    ProgramOptions::Flags().Manual = true;
    ProgramOptions::Flags().Inventory = true;
    Version::Flags().Horticulture = true;
    auto restore = qScopeGuard([] {
        ProgramOptions::Flags().Manual = false;
        ProgramOptions::Flags().Inventory = false;
        Version::Flags().Horticulture = false;
    });
    QStringList seen;
    const auto value = [](TDataSet *D, const char *Name) { return D->FieldByName(QLatin1String(Name))->AsString(); };
    Run({Choose(false, true), Next(), PickAreas(true), Next(), [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             WizardData().CostUnitsChanged.clear();
             TovQuery *spray = page->ChemRecsSprayWork.get();
             spray->Edit();
             spray->FieldByName(QStringLiteral("WaterRate"))->SetAsFloat(100);
             spray->Post();
             QStringList marks;
             for (int activity : WizardData().CostUnitsChanged)
                 marks << QString::number(activity);
             seen << QStringLiteral("marks ") + marks.join(QLatin1Char(' '));

             TovQuery *lines = page->NewRecs.get();
             lines->Append();
             lines->FieldByName(QStringLiteral("ConID"))->SetAsInteger(SprayJob::ConHerbicide);
             lines->Post();
             // 1.5 per area unit at 10 a unit, no band factor (band and configuration 100).
             seen << QStringLiteral("cost/ha ") + value(lines, "CostHa");
             const int batch = lines->FieldByName(QStringLiteral("BatchID"))->AsInteger();
             ExecValues(QStringLiteral("INSERT INTO ChemRecsBatchWork (ClientID, BatchID, BatchNo, BatchPC, LocID, "
                                       "Quantity) VALUES (1, %1, 'G-17', 60, 3, 90), (1, %1, 'G-18', 40, 3, 60)")
                            .arg(batch),
                        QStringLiteral("VekWorkLocal"));
             lines->Edit();
             lines->FieldByName(QStringLiteral("AmountToDeductFromInventory"))->SetAsFloat(50);
             lines->Post();
             seen << QStringLiteral("batches ") +
                         QueryRows(QStringLiteral("SELECT Quantity FROM ChemRecsBatchWork WHERE BatchID = %1 ORDER "
                                                  "BY BatchNo")
                                       .arg(batch),
                                   true)
                             .join(QLatin1Char(' '));

             // The wetter is dosed per 100 of water: 0.2 at a factor of 2 is 0.4 per area unit; 0 reads as 1.
             lines->Append();
             lines->FieldByName(QStringLiteral("ConID"))->SetAsInteger(SprayJob::ConWetter);
             for (double factor : {2.0, 0.0}) {
                 lines->FieldByName(QStringLiteral("ConcentrationFactor"))->SetAsFloat(factor);
                 seen << QStringLiteral("factor %1: %2 %3")
                             .arg(factor)
                             .arg(value(lines, "ConcentrationFactor"), value(lines, "Rate"));
             }
             lines->Post();

             TovQuery *weather = page->tbWeather.get();
             weather->Append();
             weather->FieldByName(QStringLiteral("WindDir"))->SetAsString(QStringLiteral("45"));
             weather->Post();
             seen << QStringLiteral("wind ") + weather->FieldByName(QStringLiteral("WindDir"))->DisplayText();
             TDBGrid *grid = page->grdWeather;
             int column = -1;
             for (int i = 0; i < grid->Model()->columnCount(); ++i)
                 if (grid->ColumnField(i) && grid->ColumnField(i)->FieldName() == QLatin1String("WindDir"))
                     column = i;
             ASSERT_GE(column, 0);
             const QModelIndex cell = grid->Model()->index(0, column);
             grid->setCurrentIndex(cell);
             grid->edit(cell);
             auto *editor = grid->findChild<QLineEdit *>();
             ASSERT_TRUE(editor);
             for (const char *typed : {"364", "3 9", "N!e"}) {
                 editor->clear();
                 QTest::keyClicks(editor, QLatin1String(typed));
                 seen << QStringLiteral("typed %1: %2").arg(QLatin1String(typed), editor->text());
             }
         }});
    EXPECT_EQ(seen, (QStringList{"marks 9", "cost/ha 15", "batches 30 20", "factor 2: 2 0.4", "factor 0: 1 0.2",
                                 "wind 45\u00b0", "typed 364: 36", "typed 3 9: 39", "typed N!e: Ne"}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Leaving the spray page forward asks about a herbicide line without a batch number (its type is tracked); No keeps
// the user on the page, Yes goes on. The wetter's type is not tracked and is not asked about.
TEST_F(SprayJobRun, LeavingTheSprayPageChecksTheBatchesOfTrackedTypes)
{
    PadGlobals::InventoryInUse = true;
    auto restore = qScopeGuard([] { PadGlobals::InventoryInUse = false; });
    QStringList seen;
    Run({Choose(true), Next(), PickAreas(true), Next(), [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             TovQuery *lines = page->NewRecs.get();
             for (int con : {SprayJob::ConWetter, SprayJob::ConHerbicide}) {
                 lines->Append();
                 lines->FieldByName(QStringLiteral("ConID"))->SetAsInteger(con);
                 lines->Post();
             }
             for (int answer : {7, 6}) {
                 Shell.MessageAnswers = {answer};
                 const int before = int(Shell.Messages.size());
                 WizardForm->Next->click();
                 seen << QStringLiteral("%1: %2 questions, on the %3 page")
                             .arg(answer)
                             .arg(Shell.Messages.size() - before)
                             .arg(Page<TChemPanelForm>() ? QStringLiteral("spray") : QStringLiteral("next"));
             }
         }});
    EXPECT_EQ(seen, (QStringList{"7: 1 questions, on the spray page", "6: 1 questions, on the next page"}));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Messages.at(0).Text.contains(QLatin1String("require batch numbers")))
        << Shell.Messages.at(0).Text.toStdString();
}

// What the records cannot hold is refused where it is typed, with a message: letters in the Water Rate box when it
// is left, and a rate past 999999.999 in a chemical line's rate cell; the box and the cell keep the typing.
TEST_F(SprayJobRun, TheWaterRateBoxAndTheRateCellRefuseWhatCannotBeStored)
{
    QStringList said;
    const auto answer = [&] {
        InNextModal<QMessageBox>([&](QMessageBox *Box) {
            said << Box->text();
            Box->accept();
        });
    };
    Run({Choose(false), Next(), PickAreas(true), Next(), [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             QApplication::setActiveWindow(WizardForm);
             ASSERT_TRUE(QTest::qWaitForWindowActive(WizardForm));
             TwwDBSpinEdit *water = page->edWaterHa;
             water->setFocus();
             water->selectAll();
             QTest::keyClicks(water, QStringLiteral("abc"));
             answer();
             QTest::keyClick(water, Qt::Key_Tab);
             QApplication::processEvents();
             QApplication::setActiveWindow(WizardForm);
             ASSERT_TRUE(QTest::qWaitForWindowActive(WizardForm));
             EXPECT_TRUE(water->hasFocus());
             EXPECT_EQ(water->text(), QStringLiteral("abc"));
             water->selectAll();
             QTest::keyClicks(water, QStringLiteral("80"));

             TovQuery *lines = page->NewRecs.get();
             QLineEdit *editor = HerbicideLineRateEditor(page);
             ASSERT_TRUE(editor);
             QTest::keyClicks(editor, QStringLiteral("1e300"));
             answer();
             QTest::keyClick(editor, Qt::Key_Tab);
             QApplication::processEvents();
             EXPECT_DOUBLE_EQ(lines->FieldByName(QStringLiteral("Rate"))->AsFloat(), 1.5);
             EXPECT_EQ(page->ChemRecsSprayWork->FieldByName(QStringLiteral("WaterRate"))->AsFloat(), 80);
         }});
    ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
    EXPECT_TRUE(said[0].contains(QLatin1String("WaterRate"))) << said[0].toStdString();
    EXPECT_TRUE(said[1].contains(QLatin1String("999999.999"))) << said[1].toStdString();
}

// The water rate typed and left with Tab, "+" adds a line and puts the focus in its first cell: what is typed next
// goes into the new line, and the spray conditions keep their total water.
TEST_F(SprayJobRun, PlusPutsTheFocusInTheNewLinesFirstCell)
{
    Run({Choose(false), Next(), PickAreas(true), Next(), [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             QApplication::setActiveWindow(WizardForm);
             ASSERT_TRUE(QTest::qWaitForWindowActive(WizardForm));
             TwwDBSpinEdit *water = page->edWaterHa;
             water->setFocus();
             water->selectAll();
             QTest::keyClicks(water, QStringLiteral("80"));
             QTest::keyClick(water, Qt::Key_Tab);
             QApplication::processEvents();
             const double total = page->ChemRecsSprayWork->FieldByName(QStringLiteral("TotalWater"))->AsFloat();
             const QString shown = page->edTotalWater->text();
             QWidget *plus = page->DBNavigator1->Button(TPickNavigator::nbInsert);
             ASSERT_TRUE(plus->isVisible() && plus->isEnabled());
             QTest::mouseClick(plus, Qt::LeftButton);
             QApplication::processEvents();
             TDBGrid *grid = page->Selections;
             EXPECT_TRUE(grid->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                            : QString())
                                                  .toStdString();
             EXPECT_EQ(page->NewRecs->State(), dsInsert);
             EXPECT_EQ(grid->currentIndex().row(), grid->model()->rowCount() - 1);
             ASSERT_TRUE(grid->ColumnField(grid->currentIndex().column()));
             EXPECT_EQ(grid->ColumnField(grid->currentIndex().column())->FieldName(), QStringLiteral("ConID"));
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Kil"));
             QApplication::processEvents();
             EXPECT_EQ(page->edTotalWater->text(), shown);
             EXPECT_EQ(page->ChemRecsSprayWork->FieldByName(QStringLiteral("TotalWater"))->AsFloat(), total);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             QApplication::processEvents();
         }});
}

// A line's rate typed over and left with Tab, the line not yet saved: "Total Cost / ha" already reads what the line
// costs now, the same as after the line's save with the navigator's tick.
TEST_F(SprayJobRun, TheTotalCostPerAreaFollowsTheLineAsItIsTyped)
{
    Run({Choose(false), Next(), PickAreas(true), Next(), [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             QApplication::setActiveWindow(WizardForm);
             ASSERT_TRUE(QTest::qWaitForWindowActive(WizardForm));
             TovQuery *lines = page->NewRecs.get();
             // The herbicide at 10 a unit: 1.5 units an area unit cost 15, 3 cost 30.
             const auto shown = [](double Cost) {
                 return SysUtils::Format(
                     QStringLiteral("Total Cost / ") + Global::GetAreaUnitShortName() + QStringLiteral(" : %m"), Cost);
             };
             const QString before = shown(15);
             QLineEdit *editor = HerbicideLineRateEditor(page);
             ASSERT_TRUE(editor);
             EXPECT_EQ(page->TotCostHa->text(), before);
             QTest::keyClicks(editor, QStringLiteral("3"));
             QTest::keyClick(editor, Qt::Key_Tab);
             QApplication::processEvents();
             ASSERT_EQ(lines->State(), dsEdit);
             const QString typed = page->TotCostHa->text();
             EXPECT_EQ(typed, shown(30));
             QTest::mouseClick(page->DBNavigator1->Button(TPickNavigator::nbPost), Qt::LeftButton);
             QApplication::processEvents();
             EXPECT_EQ(lines->State(), dsBrowse);
             EXPECT_EQ(page->TotCostHa->text(), typed);
             EXPECT_DOUBLE_EQ(lines->FieldByName(QStringLiteral("Rate"))->AsFloat(), 3);
         }});
}

// Where the line's chemical type is tracked, its batch cell is the batch picker's: a click on the cell's button, a
// double click, F2, Space and Alt+Down each open the picker, and typing does not go into the cell.
TEST_F(SprayJobRun, TheBatchCellOfATrackedChemicalOpensTheBatchPicker)
{
    QStringList opened;
    const auto expect = [&] {
        InNextModal<QDialog>([&](QDialog *Dialog) {
            opened << QString::fromLatin1(Dialog->metaObject()->className());
            Dialog->reject();
        });
    };
    Run({Choose(false), Next(), PickAreas(true), Next(), [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             QApplication::setActiveWindow(WizardForm);
             ASSERT_TRUE(QTest::qWaitForWindowActive(WizardForm));
             TovQuery *lines = page->NewRecs.get();
             const QModelIndex cell = HerbicideLineCell(page, "BatchNo");
             ASSERT_TRUE(cell.isValid());
             TDBGrid *grid = page->Selections;
             grid->scrollTo(cell);
             const QRect rect = grid->visualRect(cell);
             grid->setFocus();
             grid->setCurrentIndex(cell);
             expect();
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                               QPoint(rect.right() - rect.height() / 2, rect.center().y()));
             expect();
             QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
             for (const auto &[key, mods] :
                  {std::pair{Qt::Key_F2, Qt::NoModifier}, std::pair{Qt::Key_Space, Qt::NoModifier},
                   std::pair{Qt::Key_Down, Qt::AltModifier}}) {
                 grid->setFocus();
                 grid->setCurrentIndex(cell);
                 expect();
                 QTest::keyClick(grid, key, mods);
             }
             grid->setCurrentIndex(cell);
             QTest::keyClicks(grid, QStringLiteral("B7"));
             QApplication::processEvents();
             EXPECT_EQ(lines->FieldByName(QStringLiteral("BatchNo"))->AsString(), QString());
         }});
    EXPECT_EQ(opened, QStringList(5, QStringLiteral("TPickBatchNosForm")));
}

// A line with a rate typed and no chemical chosen is not given up at Finish without a word: going forward the note
// asks for the chemical and the page stays with the line; coming back to the page and finishing from it saves
// nothing once the line is given up. No record and no diary day is left of the job.
TEST_F(SprayJobRun, ALineWithoutItsChemicalIsAskedAboutAndNoJobIsLeft)
{
    for (const bool back : {false, true}) {
        const int before = int(Shell.Messages.size());
        const QString records = Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecs"));
        const QString days = Scalar(QStringLiteral("SELECT Count(*) FROM PA_Diary"));
        QStringList seen;
        Run({Choose(back), Next(), PickAreas(true), Next(), [&] {
                 if (back) {
                     WizardForm->Next->click();
                     WizardForm->Previous->click();
                 }
                 auto *page = Page<TChemPanelForm>();
                 ASSERT_TRUE(page);
                 QApplication::setActiveWindow(WizardForm);
                 ASSERT_TRUE(QTest::qWaitForWindowActive(WizardForm));
                 QTest::mouseClick(page->DBNavigator1->Button(TPickNavigator::nbInsert), Qt::LeftButton);
                 TDBGrid *grid = page->Selections;
                 int column = -1;
                 for (int i = 0; i < grid->Model()->columnCount(); ++i)
                     if (grid->ColumnField(i) && grid->ColumnField(i)->FieldName() == QLatin1String("Rate"))
                         column = i;
                 ASSERT_GE(column, 0);
                 grid->setFocus();
                 grid->setCurrentIndex(grid->Model()->index(grid->Model()->rowCount() - 1, column));
                 QTest::keyClicks(grid, QStringLiteral("2"));
                 QTest::keyClick(grid->focusWidget() ? grid->focusWidget() : grid, Qt::Key_Tab);
                 seen << QStringLiteral("finish %1").arg(WizardForm->Commit->isEnabled());
                 QTest::mouseClick(WizardForm->Commit, Qt::LeftButton);
                 seen << QStringLiteral("open %1 on the spray page %2, finish %3")
                             .arg(WizardForm->isVisible())
                             .arg(Page<TChemPanelForm>() == page)
                             .arg(WizardForm->Commit->isEnabled());
             }});
        QStringList notes;
        for (int i = before; i < Shell.Messages.size(); ++i)
            notes << Shell.Messages.at(i).Text;
        EXPECT_EQ(seen, (QStringList{"finish 1", QStringLiteral("open 1 on the spray page 1, finish %1").arg(!back)}))
            << back;
        // The wizard closed with the line still typed asks whether to save it (the run answers No).
        const QString ask = QStringLiteral("Do you wish to save the entries made in this wizard?");
        const QStringList expected =
            back ? QStringList{ask} : QStringList{QStringLiteral("Please specify the Chemical before proceeding."), ask};
        EXPECT_EQ(notes, expected)
            << back << notes.join('\n').toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ChemRecs")), records) << back;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PA_Diary")), days) << back;
    }
}

// A job saved on a day other than the diary's goes on show: the docked diary moves to the job's day and selects it.
TEST_F(SprayJobRun, TheDiaryMovesToTheSavedJobsDayAndSelectsIt)
{
    QMainWindow main;
    main.setCentralWidget(new QWidget(&main));
    main.resize(1100, 600);
    main.show();
    Global::SetMainForm(&main);
    const auto undock = qScopeGuard([] {
        PadView::FreePadView();
        Global::SetMainForm(nullptr);
    });
    // The diary lists the days of the season's records.
    PadGlobals::ValidatePAD(1, 0, 0);
    PadView::ShowPadView(true, SysUtils::EncodeDate(2024, 6, 10));
    TPadViewForm *diary = PadView::PadViewForm();
    ASSERT_TRUE(diary);
    // Another day of the diary is shown.
    for (int i = 1; i <= diary->DateList->ItemCount(); ++i)
        if (diary->DateList->Items(i)->Level() == 2 &&
            !diary->DateList->Items(i)->Text.startsWith(QLatin1String("10-")))
            diary->SelectDate(Global::SlotID(diary->DateList->Items(i)->Data));
    const TDateTime other = diary->SelectedDate();
    ASSERT_GT(other, 0);
    ASSERT_NE(other, SysUtils::EncodeDate(2024, 6, 10));

    ASSERT_TRUE(Run({Choose(false), Next(), PickAreas(true), Next(), EnterSpray(), Finish()}));
    const int job = Scalar(QStringLiteral("SELECT First(JobNo) FROM ChemRecs WHERE TheDate = %1").arg(Day)).toInt();
    EXPECT_EQ(diary->SelectedDate(), SysUtils::EncodeDate(2024, 6, 10));
    const TDiaryGridRowInfo *row = diary->SelectedRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->JobNo, job);
}

} // namespace

// The spray page's lines saved as a mix whose name holds "&", then inserted again from the Tools menu: Yes adds to
// the lines (a chemical already entered takes the mix's rate in its own row), No replaces them. The total cost per
// area follows the lines; on a recommendation the cost columns and the total are hidden, the line total kept.
TEST_F(SprayJobRun, ASavedMixIsInsertedIntoTheSprayPageByAddingOrReplacing)
{
    // The mix tables are written through the direct tables, made at database start-up.
    auto direct = std::make_unique<TDirect>();
    Direct = direct.get();
    QStringList seen;
    const auto lines = [](TovQuery *Rows) {
        QStringList texts;
        for (Rows->First(); !Rows->Eof(); Rows->Next())
            texts << Rows->FieldByName(QStringLiteral("ConID"))->AsString() + u'|' +
                         Rows->FieldByName(QStringLiteral("Rate"))->AsString() + u'|' +
                         Rows->FieldByName(QStringLiteral("PcWater"))->AsString();
        return texts.join(u' ');
    };
    Run({Choose(false), Next(), PickAreas(true), Next(), [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             TovQuery *spray = page->ChemRecsSprayWork.get();
             spray->Edit();
             spray->FieldByName(QStringLiteral("WaterRate"))->SetAsFloat(100);
             spray->Post();
             TovQuery *rows = page->NewRecs.get();
             for (int con : {SprayJob::ConHerbicide, SprayJob::ConWetter}) {
                 rows->Append();
                 rows->FieldByName(QStringLiteral("ConID"))->SetAsInteger(con);
                 rows->Post();
             }
             // 1.5 units at 10 and 0.2 units at 5 per area unit.
             seen << page->TotCostHa->text();
             KeyForms::SetModalRunner([](QDialog *Dialog) {
                 auto *form = qobject_cast<TMixesForm *>(Dialog);
                 form->MixName->setText(QStringLiteral("Spot & Wet"));
                 form->btOK()->click();
                 return form->result();
             });
             page->SaveAsMix1->trigger();
             KeyForms::SetModalRunner(nullptr);
             seen << QueryRows(QStringLiteral("SELECT MixName, ConID, Rate, UnitsPer100Ltrs FROM ChemMixes ORDER BY "
                                              "MixID"))
                         .join(u' ');

             // The herbicide at another rate, the wetter removed.
             rows->Locate(QStringLiteral("ConID"), SprayJob::ConHerbicide);
             rows->Edit();
             rows->FieldByName(QStringLiteral("Rate"))->SetAsFloat(3);
             rows->Post();
             const int herbicideKey = rows->FieldByName(QStringLiteral("ChemRecsKey"))->AsInteger();
             rows->Locate(QStringLiteral("ConID"), SprayJob::ConWetter);
             rows->Delete();
             seen << page->TotCostHa->text();
             Q_EMIT page->ToolsMenu->aboutToShow();
             ASSERT_EQ(page->ChooseMix->actions().size(), 1);
             QAction *item = page->ChooseMix->actions().first();
             seen << item->text() + u'=' + TMultiPanelForm::MixNameOfCaption(item->text());
             Shell.MessageAnswers = {VekMessage::mrYes};
             item->trigger();
             seen << QStringLiteral("add ") + lines(rows) + u' ' + QString::number(WizardData().EntryRowCount);
             rows->Locate(QStringLiteral("ConID"), SprayJob::ConHerbicide);
             seen << QStringLiteral("same row %1")
                         .arg(rows->FieldByName(QStringLiteral("ChemRecsKey"))->AsInteger() == herbicideKey);
             seen << page->TotCostHa->text();

             rows->Edit();
             rows->FieldByName(QStringLiteral("Rate"))->SetAsFloat(3);
             rows->Post();
             Shell.MessageAnswers = {VekMessage::mrNo};
             item->trigger();
             seen << QStringLiteral("replace ") + lines(rows) + u' ' + QString::number(WizardData().EntryRowCount);
             rows->Locate(QStringLiteral("ConID"), SprayJob::ConHerbicide);
             seen << QStringLiteral("same row %1")
                         .arg(rows->FieldByName(QStringLiteral("ChemRecsKey"))->AsInteger() == herbicideKey);

             // On a recommendation the costs go; the line total keeps its own visibility.
             TField *total = rows->FieldByName(QStringLiteral("TotCst"));
             total->SetVisible(true);
             PABR::Context().CurrentPABRMode = 1;
             page->SetCostFieldsVisible();
             page->UpdateTotalCost();
             seen << QStringLiteral("recommendation %1 %2 %3 %4")
                         .arg(rows->FieldByName(QStringLiteral("Cost"))->Visible())
                         .arg(rows->FieldByName(QStringLiteral("CostHa"))->Visible())
                         .arg(total->Visible())
                         .arg(page->TotCostHa->isHidden());
             PABR::Context().CurrentPABRMode = 0;
             page->SetCostFieldsVisible();
             seen << QStringLiteral("actuals %1").arg(rows->FieldByName(QStringLiteral("Cost"))->Visible());
         }});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    const QString unit = Global::GetAreaUnitShortName();
    const auto label = [&](double Value) -> QString {
        return QStringLiteral("Total Cost / ") + unit + QStringLiteral(" : ") +
               SysUtils::Format(QStringLiteral("%m"), Value);
    };
    EXPECT_EQ(seen,
              (QStringList{label(16), "Spot & Wet|301|1.5|1.5 Spot & Wet|302|0.2|0.2", label(30),
                           "Spot && Wet=Spot & Wet", "add 301|1.5|1.5 302|0.2|0.2 2", "same row 1", label(16),
                           "replace 301|1.5|1.5 302|0.2|0.2 2", "same row 0", "recommendation 0 0 1 1", "actuals 1"}));
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("Do you wish to Add To your existing selection(s)? \n\nSelect \"Yes\" To Add or \"No\" to "
                             "Replace."));
}

// The sprayer of a job with machinery: the sprayers of the work list are offered; choosing one gives the machinery
// work table a row of it (hours from the weather rows, else the sprayer's default) and the spray row its sprayer and
// tank volume, choosing another moves the row, none removes it. A type 4 sprayer (horticulture) sets the total
// water: the water rate cannot be typed and follows from it.
TEST_F(SprayJobRun, TheSprayerGivesTheMachineryRowAndAType4SprayerSetsTheTotalWater)
{
    Version::Flags().Horticulture = true;
    auto restore = qScopeGuard([] { Version::Flags().Horticulture = false; });
    ExecValues(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual, IsCurrent, "
                              "SprayerTypeID, DefaultHaHr, TankVolume, ContractCostType, LabourCostType, WorkCostType, "
                              "FuelCostType) VALUES (1, 61, 'Boom', 0, 0, -1, 1, 2.5, 3000, 'H', 'H', 'H', 'H'), "
                              "(1, 62, 'Air blast', 0, 0, -1, 4, 1.5, 1000, 'H', 'H', 'H', 'H'), "
                              "(1, 63, 'Plough', 0, 0, -1, NULL, 1, 0, 'H', 'H', 'H', 'H')"));
    QStringList seen;
    const auto machinery = [] {
        return QueryRows(QStringLiteral("SELECT MethodId, Hours FROM WorkRecsWork ORDER BY MethodId"), true).join(u' ');
    };
    Run({Choose(false), Next(), PickAreas(true), Next(), [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             TovQuery *spray = page->ChemRecsSprayWork.get();
             page->JobHasMachinery = true;
             page->cbMethod->setVisible(true);
             page->FillSprayerList();
             QStringList offered;
             for (int i = 0; i < page->cbMethod->count(); ++i)
                 offered << page->cbMethod->itemText(i).trimmed();
             seen << offered.join(u',');
             const auto choose = [&](const QString &Sprayer) {
                 page->cbMethod->setCurrentIndex(page->cbMethod->findText(Sprayer, Qt::MatchStartsWith));
                 seen << QStringLiteral("%1: %2 | %3 %4 | type %5 | rate %6")
                             .arg(Sprayer, machinery(),
                                  spray->FieldByName(QStringLiteral("SprayerMethodID"))->AsString(),
                                  spray->FieldByName(QStringLiteral("TankVolume"))->AsString())
                             .arg(WizardData().SprayerTypeID)
                             .arg(page->edWaterHa->isReadOnly() ? QStringLiteral("fixed") : QStringLiteral("typed"));
             };
             choose(QStringLiteral("Boom"));
             // Three hours of weather rows: the machinery row of the next sprayer takes them.
             page->tbWeather->Append();
             page->tbWeather->FieldByName(QStringLiteral("StartTime"))->SetAsFloat(45453.25);
             page->tbWeather->FieldByName(QStringLiteral("StopTime"))->SetAsFloat(45453.375);
             page->tbWeather->Post();
             choose(QStringLiteral("Air blast"));
             spray->Edit();
             spray->FieldByName(QStringLiteral("TotalWater"))->SetAsFloat(1000);
             spray->Post();
             seen << QStringLiteral("total 1000: rate ") + spray->FieldByName(QStringLiteral("WaterRate"))->AsString();
             spray->Edit();
             spray->FieldByName(QStringLiteral("WaterRate"))->SetAsFloat(20);
             spray->Post();
             seen << QStringLiteral("rate 20: total ") + spray->FieldByName(QStringLiteral("TotalWater"))->AsString();
             page->cbMethod->setCurrentIndex(-1);
             seen << QStringLiteral("none: ") + machinery() + QStringLiteral(" | ") +
                         spray->FieldByName(QStringLiteral("SprayerMethodID"))->AsString() + u' ' +
                         QString::number(WizardData().SprayerMethodID);
         }});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(seen, (QStringList{"Air blast,Boom", "Boom: 61|2.5 | 61 3000 | type 1 | rate typed",
                                 "Air blast: 62|3 | 62 1000 | type 4 | rate fixed", "total 1000: rate 10",
                                 "rate 20: total 1000", "none:  | 0 -999"}));
}
