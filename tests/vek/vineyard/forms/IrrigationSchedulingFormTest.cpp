// The vine growth and irrigation scheduling window: the outline in both orders, a reading loaded into the
// controls, a new reading with its checks and derived fields, the advice with the predicted irrigation, delete.
#include "tests/support/TestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/rtl/TextFiles.h"
#include "vek/base/Registry.h"
#include "vek/db/dbUtil.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"
#include "vek/vineyard/forms/IrrigationSchedulingForm.h"
#include "vek/vineyard/forms/SoilMoistureForms.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "platform/rtl/Classes.h"
#include "platform/charts/Chart.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/widgets/ActiveForm.h"
#include "lib/ovcont/ovOutlookBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QScopeGuard>
#include <QPainter>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

using namespace SysUtils;

namespace {

// Seeds one block with a planting and two readings in 2010 and a second block with one reading in
// 2009. The clock, the regional formats and the rule session factory are process-wide, so set-up
// replaces what the tests depend on and tear-down puts it back.
class SchedulingWindow : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
        // Saved before the Australian formats overwrite it. FormatSettings() hands out the shared
        // object itself, so without this copy the day/month formats would carry over into later
        // tests.
        m_format = FormatSettings();
        FormatSettings() = TFormatSettings::Australian();
        // Pins the current time to 20 March 2010, 9:36 in the morning (0.4 of a day). New readings
        // take their default date from it, so the expected dates hold on whatever day the tests
        // run.
        Registry::Entry<dbUtil::TClock>() = [] { return EncodeDate(2010, 3, 20) + 0.4; };
        // TensionUsedIndex counts from 0, so 1 goes with TensionAtDepth2 and 0 with
        // TensionAtDepth1. Date literals between # signs are month first: #3/5/2010# is 5 March.
        // The growth stages are attached to crop -999 and not to Shiraz itself.
        for (const char *sql : {
                 "INSERT INTO Farms (FarmID, Farm, ClientID) VALUES (1, 'Hilltop', 1)",
                 "INSERT INTO PdkStats (PdkID, FarmID, Pdk, ClientID, GaugeID) VALUES (1005, 1, 'Top Block', 1, 0)",
                 "INSERT INTO PdkStats (PdkID, FarmID, Pdk, ClientID) VALUES (1006, 1, 'Creek', 1)",
                 "INSERT INTO CropNames (CropID, CropName, Viticulture, ClientID) VALUES (7, 'Shiraz', True, 1)",
                 "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (70, 7, 'Clone 1654')",
                 "INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, CropYear, Current, "
                 "GrowthID, TensionLimit, AttrWaterLimited) VALUES (5, 1, 1005, 7, 70, '2004', True, 41, 80, False)",
                 "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, PerennialID, Area) "
                 "VALUES (1, 1005, '2010', 'A', 7, 70, 5, 2.5)",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, MeradoGrowthStageID) VALUES (41, 'Flowering', 12)",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, MeradoGrowthStageID) VALUES (42, 'Stage 20', 20)",
                 "INSERT INTO GrowthStagesMaster (GrowthID, Stage, MeradoGrowthStageID) VALUES (43, 'Veraison', 35)",
                 "INSERT INTO GrowthStages (CropID, GrowthID) VALUES (-999, 41)",
                 "INSERT INTO GrowthStages (CropID, GrowthID) VALUES (-999, 42)",
                 "INSERT INTO GrowthStages (CropID, GrowthID) VALUES (-999, 43)",
                 // Two readings of the block in 2010 (30 then 50 kPa at depth 2), one of the creek in 2009.
                 "INSERT INTO SoilMoistureRecs (JobNo, PdkID, [Year], CropCode, TheDate, GrowthID, TensionAtDepth2, "
                 "TensionUsedIndex, SurfaceIsDry, AppearanceIndex) VALUES (801, 1005, '2010', 'A', #3/1/2010#, 41, 30, "
                 "1, False, 2)",
                 "INSERT INTO SoilMoistureRecs (JobNo, PdkID, [Year], CropCode, TheDate, GrowthID, TensionAtDepth2, "
                 "TensionUsedIndex, SurfaceIsDry, AppearanceIndex, ShootLength1) VALUES (802, 1005, '2010', 'A', "
                 "#3/5/2010#, 41, 50, 1, True, 4, 12)",
                 "INSERT INTO SoilMoistureRecs (JobNo, PdkID, [Year], CropCode, TheDate, GrowthID, TensionAtDepth1, "
                 "TensionUsedIndex) VALUES (803, 1006, '2009', 'A', #3/1/2009#, 41, 10, 0)",
             })
            Exec(QLatin1String(sql));
    }
    void TearDown() override
    {
        // The schedule test changes the model root and the rule session factory in these shared
        // settings. Left in place, they would point later tests at that test's directory and
        // script.
        MeradoWeatherAndModels::ResetSettings();
        KeyForms::SetModalRunner(nullptr);
        FormatSettings() = m_format;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // Renders the outline as one text per node, with a dash for each level below the top. Items
    // are numbered from 1 and the top level is 1, so a root gets no dash and its child gets one.
    static QStringList Outline(TfmMeradoIrriSched &Form)
    {
        QStringList nodes;
        for (int i = 1; i <= Form.mol->ItemCount(); ++i)
            nodes << QString(Form.mol->Items(i)->Level() - 1, QLatin1Char('-')) + Form.mol->Items(i)->Text;
        return nodes;
    }

private:
    // The format settings found at set-up, restored in TearDown.
    TFormatSettings m_format;
};

} // namespace

// Opens the window without touching anything, checks what it selects and loads by itself, then
// switches the outline's order and checks where the selection ends up.
TEST_F(SchedulingWindow, TheOutlineSelectsAGroupAndLoadsItsLatestReading)
{
    TfmMeradoIrriSched form;
    form.Prepare();
    // Seasons run from the newest down, and a block is listed under a season in which it has
    // readings.
    EXPECT_EQ(Outline(form), (QStringList{"2010", "-Top Block", "2009", "-Creek"}));
    // Stage 20 has no advice: not offered.
    QStringList stages;
    for (int i = 0; i < form.cbGrowthStage->count(); ++i)
        stages << form.cbGrowthStage->itemText(i);
    EXPECT_EQ(stages, (QStringList{"Flowering", "Veraison"}));
    // Nothing has been clicked: Prepare() itself selects the first block under the newest season,
    // and the paddock, season and readings follow from that node.
    EXPECT_EQ(form.GetSelectedPdkID(), 1005);
    EXPECT_EQ(form.GetSelectedSeason(), QStringLiteral("2010"));
    EXPECT_EQ(form.GetSelectedPaddockName(), QStringLiteral("Top Block"));
    ASSERT_TRUE(form.SoilMoistureRecs()->Active());
    EXPECT_EQ(form.SoilMoistureRecs()->RecordCount(), 2);
    // The first reading of the group is shown.
    EXPECT_EQ(form.edTheDate->date(), QDate(2010, 3, 1));
    // The edit arrays count from 0 like TensionUsedIndex, so [1] is the field TensionAtDepth2.
    // Reading 801 has 30 there and marks that depth as the one used, hence the checked button on
    // the next line.
    EXPECT_EQ(form.edTension[1]->text(), QStringLiteral("30"));
    EXPECT_TRUE(form.rbDepth[1]->isChecked());
    // SurfaceIsDry is False in reading 801, which shows as the "visible moisture" button of the
    // pair.
    EXPECT_TRUE(form.rbVisibleMoisture->isChecked());
    EXPECT_EQ(form.tbAppearanceIndex->value(), 2);
    EXPECT_EQ(form.cbGrowthStage->currentText(), QStringLiteral("Flowering"));
    EXPECT_TRUE(form.cbCrops->currentText().startsWith(QStringLiteral("Top Block")));
    EXPECT_TRUE(form.btnDelete->isEnabled());
    EXPECT_TRUE(form.btnSuggest->isEnabled());
    SaveShot(&form, QStringLiteral("irrigation-scheduling-by-year.png"));

    // Checking the button rebuilds the outline at once, with paddocks on top in alphabetical order
    // and their seasons below.
    form.rbByPaddock->setChecked(true);
    EXPECT_EQ(Outline(form), (QStringList{"Creek", "-2009", "Top Block", "-2010"}));
    // The node is found again by its key, paddock ID plus season: Top Block 2010 (1005 + 2010) and Creek 2009
    // (1006 + 2009) share 3015, and the first node with it is selected.
    EXPECT_EQ(form.GetSelectedPdkID(), 1006);
    // The season moves along with the paddock, so the selection is a consistent pair, though not
    // the one that was selected before the switch.
    EXPECT_EQ(form.GetSelectedSeason(), QStringLiteral("2009"));
    SaveShot(&form, QStringLiteral("irrigation-scheduling-by-paddock.png"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join("; ").toStdString();
}

// Takes one new reading through its life: defaults, two refused saves, a good save and the
// deletion. The refused saves leave the record in insert state, which is why the same reading can
// be completed step by step.
TEST_F(SchedulingWindow, ANewReadingIsCheckedAndStoredWithItsDerivedFields)
{
    TfmMeradoIrriSched form;
    form.Prepare();
    form.btnAdd->click();
    ASSERT_EQ(form.SoilMoistureRecs()->State(), dsInsert);
    // The date comes from the pinned clock and not from the readings already in the group, which
    // are of 1 and 5 March.
    EXPECT_EQ(form.edTheDate->date(), QDate(2010, 3, 20));
    // A new reading starts with the second depth, visible moisture and appearance index 3 already
    // chosen, so an untouched control still has a value to store.
    EXPECT_TRUE(form.rbDepth[1]->isChecked());
    EXPECT_TRUE(form.rbVisibleMoisture->isChecked());
    EXPECT_EQ(form.tbAppearanceIndex->value(), 3);
    // No planting chosen: the Crop check stops the save, the reading stays in insert.
    form.btnPost->click();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Text, QStringLiteral("Please specify the Crop before proceeding."));
    EXPECT_EQ(form.SoilMoistureRecs()->State(), dsInsert);
    ASSERT_GE(form.cbCrops->count(), 1);
    form.cbCrops->setCurrentIndex(0);
    // Clears the stage so that the second check is met. The crop is chosen now, so the message
    // changes from Crop to Phenology, which also shows the order of the two checks.
    form.cbGrowthStage->setCurrentIndex(-1);
    // Emptied before a save so that the count afterwards covers the messages of that save alone.
    Shell.Messages.clear();
    form.btnPost->click();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Text, QStringLiteral("Please specify the Phenology before proceeding."));
    form.cbGrowthStage->setCurrentIndex(form.cbGrowthStage->findText(QStringLiteral("Flowering")));
    form.edTension[1]->setText(QStringLiteral("70"));
    // Only the first and third shoot are filled in. The average counts the filled ones: (10 + 12)
    // / 2 = 11, where dividing by three would give about 7.3.
    form.edShoot[0]->setText(QStringLiteral("10"));
    form.edShoot[2]->setText(QStringLiteral("12"));
    form.rbDrySurface->setChecked(true);
    form.tbAppearanceIndex->setValue(5);
    Shell.Messages.clear();
    form.btnPost->click();
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(form.SoilMoistureRecs()->State(), dsBrowse);
    // Paddock, season and crop code were never typed here; they come with the chosen planting.
    // SurfaceIsDry appears as -1 because that is how True reads when joined into a text. The last
    // value, 11, is the average shoot length.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PdkID & '|' & [Year] & '|' & CropCode & '|' & GrowthID & '|' & "
                                    "TensionAtDepth2 & '|' & TensionUsedIndex & '|' & SurfaceIsDry & '|' & "
                                    "AppearanceIndex & '|' & AverageShootLength FROM SoilMoistureRecs WHERE TheDate = "
                                    "#3/20/2010#")),
              QStringLiteral("1005|2010|A|41|70|1|-1|5|11"));
    // The seeded readings end at 803, so a higher number shows that the new reading got a job
    // number of its own.
    EXPECT_GT(Scalar(QStringLiteral("SELECT JobNo FROM SoilMoistureRecs WHERE TheDate = #3/20/2010#")).toInt(), 803);
    // After the save the outline is rebuilt and the group stays selected, on the saved reading.
    EXPECT_EQ(form.GetSelectedPdkID(), 1005);
    EXPECT_EQ(form.edTheDate->date(), QDate(2010, 3, 20));

    // Delete asks first; No keeps the reading, Yes removes it.
    Shell.MessageAnswers = {7};
    form.btnDelete->click();
    // Three seeded readings plus the new one. The answer has to be queued before the click,
    // because the question is asked and answered while the click is being handled.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM SoilMoistureRecs")), QStringLiteral("4"));
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("\nAre you sure you want to Delete this record?"));
    Shell.MessageAnswers = {6};
    form.btnDelete->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM SoilMoistureRecs WHERE TheDate = #3/20/2010#")),
              QStringLiteral("0"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join("; ").toStdString();
}

// Edits reading 801 from several sides in one window: the season, a planting attribute, the notes,
// and finally an attempt to leave with an incomplete new reading.
TEST_F(SchedulingWindow, TheSeasonMovesTheDateAndThePlantingAttributesAreSaved)
{
    // Gives the block a planting in 2011. Without it the planting list would be empty after the
    // season change, and the Crop check would stop the save.
    Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, PerennialID, Area) "
                        "VALUES (1, 1005, '2011', 'A', 7, 70, 5, 2.5)"));
    // The main window's notes images, which the notes button shows.
    QWidget main;
    auto *images = new TImageList(QSize(16, 16), &main);
    images->setObjectName(QStringLiteral("ImageList_Notes"));
    // Two images, because the button uses index 0 for a reading without notes and index 1 for one
    // with notes.
    images->Images << QPixmap(16, 16) << QPixmap(16, 16);
    Global::SetMainForm(&main);
    // Locals are destroyed in reverse order: first the form, then this guard clears the main form,
    // then the widget itself goes. The global pointer thus never outlives the widget, and the form
    // can use the images until its end.
    auto unset = qScopeGuard([] { Global::SetMainForm(nullptr); });
    TfmMeradoIrriSched form;
    form.Prepare();
    EXPECT_EQ(form.btnNotes->property("NotesImageIndex"), QVariant(0));
    // The planting's attribute boxes write the planting row, which is saved with the reading.
    form.cbxWaterLimited->click();
    // The box belongs to the planting row, yet the click must put the reading into edit state, as
    // otherwise there would be nothing to post and the attribute would not be saved.
    EXPECT_EQ(form.SoilMoistureRecs()->State(), dsEdit);
    // A new season keeps the day and month; the plantings are those of the new season.
    form.edSeason->setValue(2011);
    EXPECT_EQ(form.edTheDate->date(), QDate(2011, 3, 1));
    ASSERT_GE(form.cbCrops->count(), 1);
    // The list was filled anew for 2011, so the planting is picked again before the save.
    form.cbCrops->setCurrentIndex(0);
    form.btnPost->click();
    EXPECT_TRUE(Shell.Messages.isEmpty()) << Shell.Messages.value(0).Text.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT [Year] & '|' & TheDate FROM SoilMoistureRecs WHERE JobNo = 801")),
              QStringLiteral("2011|1/03/2011"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AttrWaterLimited FROM PerennialCrops WHERE AutoRecID = 5")),
              QStringLiteral("True"));
    // The notes: typed lines are stored with the reading and the button shows it has notes; an emptied editor
    // stores NULL and the button shows none.
    QString typed = QStringLiteral("Dry week");
    // Replaces the registered notes editor, so no dialog opens. The text is captured by reference
    // and read at each click, which lets the test change what is "typed" between two clicks;
    // returning true means the user accepted.
    Registry::Entry<NotesEditor::TNotesEditor>().Show = [&typed](TStringList &Lines, int, QTextEdit *, const QString &) {
        Lines.SetText(typed);
        return true;
    };
    form.btnNotes->click();
    form.btnPost->click();
    // Trimmed because the text of a string list ends with a line break.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM SoilMoistureRecs WHERE JobNo = 801")).trimmed(),
              QStringLiteral("Dry week"));
    EXPECT_EQ(form.btnNotes->property("NotesImageIndex"), QVariant(1));
    typed.clear();
    form.btnNotes->click();
    form.btnPost->click();
    // Scalar() gives a NULL as "<null>", so this tells an absent note from an empty text.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM SoilMoistureRecs WHERE JobNo = 801")), QStringLiteral("<null>"));
    EXPECT_EQ(form.btnNotes->property("NotesImageIndex"), QVariant(0));
    // The appearance index's colour bar runs from green (no stress) to red (extreme).
    const QImage bar = form.imgStressBar->pixmap().toImage();
    // Takes the first and the last column at half height and compares which channel dominates, so
    // the exact shades may change without breaking the test.
    const QColor none = bar.pixelColor(0, bar.height() / 2), extreme = bar.pixelColor(bar.width() - 1, bar.height() / 2);
    EXPECT_GT(none.green(), none.red());
    EXPECT_GT(extreme.red(), extreme.green());
    // Escape with a reading that cannot be posted keeps the window open.
    form.btnAdd->click();
    Shell.Messages.clear();
    // Closing first tries to post the new reading. No crop is chosen, so the check shows its one
    // message, the close is given up, the result stays 0 and the reading is still in insert state.
    form.reject();
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(form.SoilMoistureRecs()->State(), dsInsert);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join("; ").toStdString();
}

// Runs the advice with a scripted rule session instead of a real rule engine. The script writes
// the conclusion the form reads, the log keeps the facts the form asserted, and the tension trend
// comes from the two seeded readings.
TEST_F(SchedulingWindow, SuggestScheduleShowsTheAdviceAndTheNextIrrigation)
{
    auto &s = MeradoWeatherAndModels::Settings();
    // Moves the model files into the test's own directory and then creates the rules folder, which
    // has to exist before a run.
    s.Root = Dir() + QStringLiteral("/Merado/");
    QDir().mkpath(MeradoWeatherAndModels::RulesFolder());
    // The script says what a session does and the log keeps what it was told. Both are shared,
    // because the factory below passes them to the session it creates while the test reads the log
    // afterwards.
    auto script = std::make_shared<TScriptedRuleSession::TScript>();
    auto log = std::make_shared<TScriptedRuleSession::TLog>();
    // Writes the conclusion while the session runs, as its result file. The value rec60k is what
    // the window turns into the 60kPa sentence and into the limit for the day count. The file name
    // has no folder, so it depends on the directory current during the run.
    script->OnRun = [] { TextFiles::WriteAllText(QStringLiteral("irrconcl.ini"), QStringLiteral("[Irrigation]\nirrec=rec60k\n")); };
    s.NewRuleSession = [script, log] { return std::make_unique<TScriptedRuleSession>(script, log); };
    TfmMeradoIrriSched form;
    form.Prepare();
    // The window opens on the first reading, 1 March. Only the later one has a predecessor from
    // which a rise in tension can be worked out.
    form.btnLast->click();
    ASSERT_EQ(form.edTheDate->date(), QDate(2010, 3, 5));
    form.btnSuggest->click();
    EXPECT_EQ(form.lblRecmd->text(), QStringLiteral("Irrigation is NOT necessary until soil water tension reaches "
                                                    "60kPa. OR surface dryness is visible."));
    // 30 kPa on 1 March, 50 on 5 March: 5 kPa a day, 2 days to 60.
    EXPECT_EQ(form.lblIrriDays->text(), QStringLiteral("2 days"));
    // Counted from the date of the reading, 5 March plus 2 days, and not from the pinned clock,
    // which already stands at 20 March.
    EXPECT_EQ(form.lblIrriDate->text(), QStringLiteral("Sun. 7 Mar 2010"));
    // The fact carries the tension of the displayed reading, 50, not the 30 of the first one.
    EXPECT_TRUE(log->Asserted.contains(QStringLiteral("(tens 50)")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join("; ").toStdString();
}

// Checks which plan rows the planning window accepts: the date is required, the tension is not,
// and the season, block and crop code are filled in from the window's selection.
TEST_F(SchedulingWindow, ThePlansKeepRowsWithTheirKeysOnly)
{
    Exec(QStringLiteral("INSERT INTO Formulae (Year1, Year2) VALUES ('2009', '2010')"));
    TfmSoilMoisturePlan form;
    form.Prepare();
    EXPECT_EQ(form.cbSeasons->currentText(), QStringLiteral("2010"));
    ASSERT_TRUE(form.cbCrops->currentText().startsWith(QStringLiteral("Top Block")));
    ASSERT_TRUE(form.qry()->Active());
    // All three stages can be planned for, including Stage 20, which the scheduling window leaves
    // out of its list.
    EXPECT_EQ(form.grd->PickList(QStringLiteral("GrowthID")).size(), 3);
    TDataSet *q = form.qry();
    // A row without an estimated date is discarded; one without a tension is kept with the planting's keys.
    form.NavigatorClick(QStringLiteral("nbInsert"));
    q->FieldByName(QStringLiteral("GrowthID"))->SetAsInteger(41);
    q->FieldByName(QStringLiteral("Tension"))->SetAsFloat(40);
    // EAbort is the exception that cancels without an error message. The row has a stage and a
    // tension but no date, so the post is refused and the table stays empty.
    EXPECT_THROW(q->Post(), EAbort);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM SoilMoisturePlans")), QStringLiteral("0"));
    form.NavigatorClick(QStringLiteral("nbInsert"));
    q->FieldByName(QStringLiteral("GrowthID"))->SetAsInteger(43);
    q->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(EncodeDate(2010, 1, 20));
    form.NavigatorClick(QStringLiteral("nbPost"));
    // Only the stage and the date were entered; 2010, 1005 and A come from the selected planting.
    // IIf makes the missing tension readable, since joining a NULL would just show nothing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT [Year] & '|' & PdkId & '|' & CropCode & '|' & GrowthID & '|' & "
                                    "IIf(Tension IS NULL, 'null', Tension) FROM SoilMoisturePlans")),
              QStringLiteral("2010|1005|A|43|null"));
    SaveShot(&form, QStringLiteral("soil-moisture-plans.png"));
    // Delete on an empty result only refreshes.
    form.cbSeasons->setCurrentIndex(form.cbSeasons->findText(QStringLiteral("2009")));
    EXPECT_NO_THROW(form.NavigatorClick(QStringLiteral("nbDelete")));
    // The plan row belongs to 2010 while the window now shows 2009, so the delete must not have
    // touched it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM SoilMoisturePlans")), QStringLiteral("1"));
}

// Checks the chart in three ways: the points in its series, the axes and titles, and the drawn
// picture against a stored one. The end covers how the scheduling window's menu opens it.
TEST_F(SchedulingWindow, TheChartDrawsTheReadingsAndTheStrategy)
{
    // The stress scale is not linear: 25 for index 0, 0 for index 2, down to -25 for index 6. An
    // index outside 0 to 6, here 7 and -1, gives -1.
    struct Case {
        int index;
        double value;
    } cases[] = {{0, 25}, {1, 8}, {2, 0}, {3, -8}, {4, -10}, {5, -12}, {6, -25}, {7, -1}, {-1, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(SoilMoistureForms::AppearanceValue(c.index), c.value) << c.index;
    // Reading 801 gets values that 802 lacks. This makes visible below how a missing value is
    // plotted.
    Exec(QStringLiteral("UPDATE SoilMoistureRecs SET TensionAtDepth1 = 20, TensionAtDepth3 = 60, AverageShootLength = "
                        "11.5 WHERE JobNo = 801"));
    Exec(QStringLiteral("INSERT INTO SoilMoisturePlans ([Year], PdkId, CropCode, GrowthID, TheDate, Tension) VALUES "
                        "('2010', 1005, 'A', 41, #2/20/2010#, 35)"));
    TgraMeradoSoilMoisture chart;
    // A season without readings: the newest is chosen.
    ASSERT_TRUE(chart.Prepare(QStringLiteral("1999")));
    // 1999 has no readings, so the chart falls back to 2010 and not to 2009, the other season that
    // has some.
    EXPECT_EQ(chart.YearList->currentText(), QStringLiteral("2010"));
    EXPECT_EQ(chart.windowTitle(), QStringLiteral("Soil Moisture and Vine Growth - Water Management Chart"));
    // Turns a series into texts of day/month and value, for example "5/3=50", so that a failed
    // comparison names the points that differ.
    const auto points = [](TChartSeries *Series) {
        QStringList texts;
        for (int i = 0; i < Series->Count(); ++i)
            texts << FormatDateTime(QStringLiteral("d/m"), Series->Point(i).X) + QLatin1Char('=') +
                         FloatToStr(Series->Point(i).Y);
        return texts;
    };
    // Appearance index 2 of the first reading is not plotted; 4 is -10.
    EXPECT_EQ(points(chart.Series2), QStringList{"5/3=-10"});
    // Reading 802 has no value at depth 1, and the point is drawn at 0 instead of being left out.
    // The same holds for depth 3 and the shoot length below.
    EXPECT_EQ(points(chart.Series1), (QStringList{"1/3=20", "5/3=0"}));
    EXPECT_EQ(points(chart.Series4), (QStringList{"1/3=30", "5/3=50"}));
    EXPECT_EQ(points(chart.Series5), (QStringList{"1/3=60", "5/3=0"}));
    EXPECT_EQ(points(chart.Series3), (QStringList{"1/3=11.5", "5/3=0"}));
    // The plan row is a series of its own, dated 20 February, before the first reading.
    EXPECT_EQ(points(chart.Series6), QStringList{"20/2=35"});
    // The appearance values run from -25 to 25, unlike the tensions, so this series has its own
    // axis on the right with exactly those limits.
    EXPECT_EQ(chart.Series2->VerticalAxis, apRight);
    EXPECT_EQ(chart.Chart().RightAxis().Minimum, -25);
    EXPECT_EQ(chart.Chart().RightAxis().Maximum, 25);
    ASSERT_EQ(chart.Chart().Title.size(), 2);
    EXPECT_TRUE(chart.Chart().Title[1].startsWith(QStringLiteral("Top Block")));
    EXPECT_TRUE(chart.Chart().Title[1].endsWith(QStringLiteral(" 2010")));
    SaveShot(&chart, QStringLiteral("soil-moisture-chart.png"));
    // The chart drawn at 800 x 500 against its control image: at most 2 per cent of the pixels may differ by more
    // than 64 in a channel (font rendering). VEK_UPDATE_VINEYARD_CONTROLS writes the control instead.
    QImage drawn(800, 500, QImage::Format_RGB32);
    // A new QImage has undefined contents. Without the fill, areas the chart does not paint would
    // differ at random from the control.
    drawn.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read or saved.
        QPainter painter(&drawn);
        chart.Chart().Draw(painter, QRectF(0, 0, 800, 500));
    }
    const QString controlPath = TestSupport::FixturePath(QStringLiteral("vineyard/soil-moisture-chart.png"));
    // The control is written and then read back below, so a run with the variable set compares the
    // drawing with itself.
    if (!qEnvironmentVariableIsEmpty("VEK_UPDATE_VINEYARD_CONTROLS"))
        drawn.save(controlPath);
    // Both images get the same pixel format before the comparison. If the file cannot be loaded
    // the image is empty with size 0 x 0, and the size check below stops the test and prints the
    // path.
    const QImage control = QImage(controlPath).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(control.size(), drawn.size()) << controlPath.toStdString();
    qint64 different = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            // A pixel counts as different as soon as one of its red, green or blue values is more
            // than 64 apart; alpha is ignored.
            const QRgb a = drawn.pixel(x, y), b = control.pixel(x, y);
            if (std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) >
                64)
                ++different;
        }
    // 2 per cent of 800 x 500 is 8000 pixels.
    EXPECT_LE(different, qint64(0.02 * 800 * 500));

    // The Tools menu of the scheduling window opens it for the selected season; without readings nothing opens.
    QStringList shown;
    // Records which dialog would have opened and returns at once, so the two menu items can be
    // triggered one after the other.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        shown << Dialog->objectName();
        return 0;
    });
    TfmMeradoIrriSched form;
    form.Prepare();
    form.mniGraphSoilMoistureData->trigger();
    form.mniSetupPlan->trigger();
    EXPECT_EQ(shown, (QStringList{"graMeradoSoilMoisture", "fmSoilMoisturePlan"}));
    Exec(QStringLiteral("DELETE FROM SoilMoistureRecs"));
    // Drops the two names from the menu items, so that an empty list afterwards speaks for the
    // last call alone.
    shown.clear();
    SoilMoistureForms::ShowSoilMoistureChart(QStringLiteral("2010"));
    EXPECT_EQ(shown, QStringList());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join("; ").toStdString();
}
