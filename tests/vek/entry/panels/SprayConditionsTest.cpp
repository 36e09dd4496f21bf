// The spray page's conditions through the activity wizard, offscreen, on the cropping fixture: weather times
// chosen in the date-time picker, the spraying hours offered to the machinery and manual rows when moving on, the
// job values handed to the other pages, the growth stage and nozzle, and the sprayer's last calibration.
#include "tests/vek/entry/SprayJobFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/widgets/PickDateTime.h"
#include "vek/db/Version.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/entry/panels/WorkPanel.h"

#include <QAction>
#include <QCalendarWidget>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

using ovWizard::WizardForm;

namespace {

using namespace SprayJob;

class SprayConditions : public TSprayJobFixture {
protected:
    void SetUp() override
    {
        TSprayJobFixture::SetUp();
        ExecValues(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, "
                                  "UsesCroppedAreas, MultipleAllowed, UniqueCrops, NeedArea) VALUES (12, "
                                  "'Machinery', 0, -1, -1, -1, 0, 0)"));
        ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                                  "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1143, 5, 12, -1, -1, 0, -1)"));
        ExecValues(QStringLiteral(
            "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual, IsCurrent, WorkCostType, WorkCost, "
            "FuelCostType, Fuel, LabourCostType, Labour, ContractCostType, Contract, DefaultHaHr, SprayerTypeID, "
            "TankVolume) VALUES (1, 61, 'Tractor', 0, 0, -1, 'T', 60, 'O', 5, 'A', 3, 'A', 0, 10, NULL, 0), "
            "(1, 62, 'Pruning', 0, -1, -1, NULL, 0, NULL, 0, 'T', 30, 'A', 5, 0, NULL, 0), "
            "(1, 64, 'Boom', 8, 0, -1, NULL, 0, NULL, 0, 'H', 0, 'H', 0, 2, 2, 3000), "
            "(1, 65, 'Mister', 8, 0, -1, NULL, 0, NULL, 0, 'H', 0, 'H', 0, 2, 3, 400)"));
        auto &flags = ProgramOptions::Flags();
        m_Flags = {flags.Machinery, flags.Manual};
        flags.Machinery = flags.Manual = true;
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        ProgramOptions::Flags().Machinery = m_Flags.first;
        ProgramOptions::Flags().Manual = m_Flags.second;
        ProgramOptions::Flags().ChemicalsGrowthStageRequiredForActuals = false;
        PadWizard::UnregisterPageFactory(9);
        PadWizard::UnregisterPageFactory(12);
        TSprayJobFixture::TearDown();
    }
    // The spray operation with its manual and machinery pages.
    static std::function<void()> ChooseWithWork()
    {
        return [] {
            auto *f = static_cast<TPadWizardForm *>(WizardForm->FirstPage.data());
            for (int i = 0; i < f->lbOperations->count(); ++i)
                if (f->lbOperations->item(i)->text().contains(QLatin1String("Chemical")))
                    f->lbOperations->setCurrentRow(i);
            f->rbActual->setChecked(true);
            for (int i = 0; i < f->ActivitiesList->count(); ++i) {
                const QString text = f->ActivitiesList->item(i)->text();
                if (text.contains(QLatin1String("Manual")) || text.contains(QLatin1String("Machinery")))
                    f->ActivitiesList->item(i)->setCheckState(Qt::Checked);
                else if (text.contains(QLatin1String("Sundries")))
                    f->ActivitiesList->item(i)->setCheckState(Qt::Unchecked);
            }
        };
    }
    // The weather row's start or stop chosen in the picker as a user would: the cell's button, the day, the clock.
    static void PickTime(TChemPanelForm *Page, const char *Field, int Hour, int Minute)
    {
        KeyForms::SetModalRunner([Hour, Minute](QDialog *d) {
            auto *form = static_cast<TPickDateTimeForm *>(d);
            form->mc()->setSelectedDate(QDate(2024, 6, 10));
            form->cbHour()->setEditText(QString::number(Hour > 12 ? Hour - 12 : Hour));
            form->cbMin()->setEditText(QString::number(Minute));
            (Hour >= 12 ? form->rbPM() : form->rbAM())->setChecked(true);
            return int(QDialog::Accepted);
        });
        TDBGrid *grid = Page->grdWeather;
        int column = -1;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (grid->ColumnField(c)->FieldName() == QLatin1String(Field))
                column = c;
        ASSERT_GE(column, 0) << Field;
        grid->setCurrentIndex(grid->model()->index(Page->tbWeather->RecNo() - 1, column));
        ASSERT_TRUE(grid->OpenCellDialog());
        KeyForms::SetModalRunner(nullptr);
    }
    static void AddWeather(TChemPanelForm *Page, int StartHour, int StartMinute, int StopHour, int StopMinute)
    {
        // The grid shows a row once posted: the new row is posted with its default times, then chosen.
        Page->tbWeather->Append();
        Page->tbWeather->Post();
        PickTime(Page, "StartTime", StartHour, StartMinute);
        PickTime(Page, "StopTime", StopHour, StopMinute);
        Page->tbWeather->Post();
    }
    static QStringList WorkRows()
    {
        return QueryRows(QStringLiteral("SELECT MethodId, Hours, OHeads, Labour FROM WorkRecsWork UNION ALL SELECT "
                                        "MethodId, Hours, NULL, Labour FROM ManuRecsWork ORDER BY 1"),
                         true);
    }
    std::pair<bool, bool> m_Flags;
};

} // namespace

// Weather rows 07:00-09:30 and 10:00-11:00 chosen in the picker give 3.5 hours. Moving on before the machinery
// and manual pages have rows asks nothing; back on the spray page with the second row ending at 12:00, moving on
// asks whether the rows of both pages take 4.5 hours: Yes rewrites them and their costs (the tractor at 60 an hour
// over 100 area units, the crew's labour at 30 an hour), No leaves them; moving back never asks. The job's water,
// tank, band and configuration go to the other pages.
TEST_F(SprayConditions, TheWeatherHoursAreOfferedToTheMachineryAndManualRowsWhenMovingOn)
{
    QStringList seen;
    const auto spray = [&](const std::function<void(TChemPanelForm *)> &Step) {
        return [Step] {
            auto *page = Page<TChemPanelForm>();
            ASSERT_TRUE(page);
            Step(page);
        };
    };
    const auto note = [&](const QString &What) {
        return [&seen, What] { seen << What + QStringLiteral(": ") + WorkRows().join(u' '); };
    };
    Run({ChooseWithWork(),
         Next(),
         PickAreas(true),
         Next(),
         spray([&](TChemPanelForm *page) {
             AddWeather(page, 7, 0, 9, 30);
             AddWeather(page, 10, 0, 11, 0);
             seen << page->grdWeather->ColumnFooter(QStringLiteral("StartTime"));
             seen << QueryRows(QStringLiteral("SELECT StartTime, StopTime FROM ChemRecsWeatherWork ORDER BY 1"), true)
                         .join(u' ');
             TovQuery *s = page->ChemRecsSprayWork.get();
             s->Edit();
             s->FieldByName(QStringLiteral("TankVolume"))->SetAsFloat(800);
             s->FieldByName(QStringLiteral("ConfigPc"))->SetAsFloat(80);
             s->Post();
         }),
         Next(),
         [&] {
             const TWizardData &d = WizardData();
             seen << QStringLiteral("handed %1 %2 %3 %4 %5 %6")
                         .arg(d.JobHours)
                         .arg(d.WaterRate)
                         .arg(d.TotalWater)
                         .arg(d.TankVolume)
                         .arg(d.BandPc)
                         .arg(d.ConfigPc);
         },
         EnterMethod<TManuPanelForm>(62, 4),
         Next(),
         EnterMethod<TMachPanelForm>(61, 10),
         note("entered"),
         Back(),
         Back(),
         spray([&](TChemPanelForm *page) {
             page->tbWeather->Last();
             page->tbWeather->Edit();
             PickTime(page, "StopTime", 12, 0);
             page->tbWeather->Post();
             Shell.MessageAnswers = {VekMessage::mrYes};
         }),
         Next(),
         note("yes"),
         Back(),
         spray([&](TChemPanelForm *page) {
             page->tbWeather->First();
             page->tbWeather->Edit();
             PickTime(page, "StopTime", 10, 0);
             page->tbWeather->Post();
             Shell.MessageAnswers = {VekMessage::mrNo};
         }),
         Back(),
         note("back"),
         Next(),
         Next(),
         note("no")});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // The total water is 50 x 100 area units x the configuration's 80 % (the band option is on).
    EXPECT_EQ(seen, (QStringList{"Total Hours: 3.5",
                                 "10/06/2024 7:00:00 AM|10/06/2024 9:30:00 AM 10/06/2024 10:00:00 AM|10/06/2024 "
                                 "11:00:00 AM",
                                 "handed 3.5 50 4000 800 100 80", "entered: 61|10|6|3 62|4|-|1.2",
                                 "yes: 61|4.5|2.7|3 62|4.5|-|1.35", "back: 61|4.5|2.7|3 62|4.5|-|1.35",
                                 "no: 61|4.5|2.7|3 62|4.5|-|1.35"}));
    QStringList questions;
    for (const auto &m : Shell.Messages)
        if (m.Heading == QLatin1String("Confirmation"))
            questions << m.Text;
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0], QStringLiteral("Do you wish to update all associated Machinery/Manual Tasks record's "
                                           "\"Hours\" values to \n\n4.50 hours?\n\nNote : Please manually verify all "
                                           "Contract and Labour details are correct before saving changes."));
    EXPECT_TRUE(questions[1].contains(QLatin1String("5.00 hours?")));
}

// The sprayer's latest calibration fills the spray conditions (horticulture edition): the boom's (type 2, ground)
// water rate is output x 600 / (width x speed), its vehicle gets a machinery row, its nozzle is its first measured
// nozzle's make; the mister's (type 3, controlled droplet) output x 10 / width / speed. Only current nozzles are
// offered; with the company's nozzle settings a chosen nozzle sets rate, speed and pressure, and the calibration
// gives the nozzle's values. The calibration button opens the calibration records (not built: a trapped notice)
// and re-reads the calibration on Yes.
TEST_F(SprayConditions, TheSprayersLastCalibrationSetsTheSprayConditions)
{
    Version::Flags().Horticulture = true;
    auto restore = qScopeGuard([] {
        Version::Flags().Horticulture = false;
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
    });
    ExecValues(QStringLiteral(
        "INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate, VehicleID, Speed, Pressure, "
        "StripWidth, TotalOutput, NozzleID) VALUES (901, 1, 1, 64, 45292, NULL, 8, 2, 15, 10, NULL), "
        "(902, 1, 1, 64, 45413, 61, 8, 3, 15, 24, NULL), (903, 1, 3, 64, 45440, NULL, 1, 1, 1, 1, NULL), "
        "(904, 1, 1, 65, 45413, NULL, 10, 5, 12, 1200, 72)"));
    ExecValues(QStringLiteral("INSERT INTO SprayNozzleOutput (JobNo, NozzleNumber, NozzleID, Output) VALUES "
                              "(902, 2, 72, 12), (902, 1, 71, 12)"));
    ExecValues(QStringLiteral("INSERT INTO SprayNozzles (NozzleID, Nozzle, IsCurrent, GroundSpeed, Pressure, "
                              "WaterRate) VALUES (71, 'Fan 02', -1, 9, 4, 80), (72, 'Cone 03', -1, NULL, NULL, NULL), "
                              "(73, 'Old jet', 0, 1, 1, 1)"));
    QStringList seen;
    Run({ChooseWithWork(), Next(), PickAreas(true), Next(), [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             TovQuery *spray = page->ChemRecsSprayWork.get();
             QStringList nozzles;
             for (int i = 0; i < page->cbNozzle->count(); ++i)
                 nozzles << page->cbNozzle->itemText(i).trimmed();
             seen << nozzles.join(u',');
             const auto conditions = [&](const QString &What) {
                 Global::PostIfEditing(spray);
                 seen
                     << What + QStringLiteral(": ") +
                            QueryRows(QStringLiteral("SELECT NozzleID, TankVolume, GroundSpd, Pressure, WaterRate "
                                                     "FROM ChemRecsSprayWork"),
                                      true)
                                .join(u' ') +
                            QStringLiteral(" | ") + page->cbNozzle->currentText().trimmed() + QStringLiteral(" | ") +
                            QueryRows(QStringLiteral("SELECT MethodId FROM WorkRecsWork ORDER BY 1"), true).join(u',') +
                            (page->btnLastSprayerCalibrationDetails->isEnabled() ? QStringLiteral(" | button")
                                                                                 : QString());
             };
             const auto choose = [&](const QString &Sprayer) {
                 page->cbMethod->setCurrentIndex(page->cbMethod->findText(Sprayer, Qt::MatchStartsWith));
                 conditions(Sprayer);
             };
             conditions(QStringLiteral("none"));
             choose(QStringLiteral("Boom"));
             choose(QStringLiteral("Mister"));
             CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, true);
             page->cbNozzle->setCurrentIndex(page->cbNozzle->findText(QStringLiteral("Fan 02"), Qt::MatchStartsWith));
             Q_EMIT page->cbNozzle->activated(page->cbNozzle->currentIndex());
             conditions(QStringLiteral("nozzle"));
             choose(QStringLiteral("Boom"));
             CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
             spray->Edit();
             spray->FieldByName(QStringLiteral("WaterRate"))->SetAsFloat(60);
             spray->Post();
             Shell.MessageAnswers = {VekMessage::mrYes};
             // The calibration records open on the job's sprayer; closing them leaves the conditions as they are.
             KeyForms::SetModalRunner([&](QDialog *Form) {
                 seen << QStringLiteral("shown: ") + Form->objectName();
                 return int(QDialog::Rejected);
             });
             page->btnLastSprayerCalibrationDetails->click();
             KeyForms::SetModalRunner(nullptr);
             conditions(QStringLiteral("button"));
         }});
    EXPECT_EQ(seen, (QStringList{"Cone 03,Fan 02", "none: -|0|-|-|50 |  | ",
                                 "Boom: 71|3000|8|3|120 | Fan 02 | 61,64 | button",
                                 "Mister: 72|400|10|5|100 | Cone 03 | 61,65 | button",
                                 "nozzle: 71|400|9|4|80 | Fan 02 | 61,65 | button",
                                 "Boom: 71|3000|9|4|80 | Fan 02 | 61,64 | button",
                                 "shown: frmSprayerCalibrationRecs",
                                 "button: 71|3000|8|3|120 | Fan 02 | 61,64 | button"}));
    EXPECT_TRUE(Shell.TrapTexts().isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// With the option, actuals need a growth stage: moving on without one is refused with the note, moving back is
// not; the list holds the stages of the job's crop. A chosen stage is kept in the spray row.
TEST_F(SprayConditions, ActualsNeedAGrowthStageWhenTheOptionAsks)
{
    ProgramOptions::Flags().ChemicalsGrowthStageRequiredForActuals = true;
    ExecValues(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (81, 'Tillering'), (82, "
                              "'Flowering'), (83, 'Budburst')"));
    ExecValues(QStringLiteral("INSERT INTO GrowthStages (CropID, GrowthID) VALUES (5, 81), (6, 81), (5, 82), (6, 82), "
                              "(7, 83)"));
    QStringList seen;
    const auto notes = [&] {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            if (m.Heading == QLatin1String("Please Note"))
                texts << m.Text;
        return texts;
    };
    Run({ChooseWithWork(), Next(), PickAreas(true), Next(),
         [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             QStringList stages;
             for (int i = 0; i < page->cbGrowthStage->count(); ++i)
                 stages << page->cbGrowthStage->itemText(i).trimmed();
             seen << stages.join(u',') << page->cbGrowthStage->styleSheet();
             // With the sprayer offered, typing starts there.
             seen << WizardForm->focusWidget()->objectName();
         },
         Next(),
         [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page) << "left without a growth stage";
             seen << notes().join(u'|');
             page->cbGrowthStage->setCurrentIndex(page->cbGrowthStage->findText(QStringLiteral("Tillering")));
             Q_EMIT page->cbGrowthStage->activated(page->cbGrowthStage->currentIndex());
             page->Vigour->setText(QStringLiteral("Strong"));
             Q_EMIT page->Vigour->textEdited(page->Vigour->text());
         },
         Next(),
         [&] {
             seen << (Page<TChemPanelForm>() ? QStringLiteral("still on the spray page") : QStringLiteral("moved on"));
             seen << QueryRows(QStringLiteral("SELECT GrowthId, Vigour FROM ChemRecsSprayWork"), true).join(u' ');
         }});
    EXPECT_EQ(seen, (QStringList{"Flowering,Tillering", "background-color: yellow", "cbMethod",
                                 "Please specify the Growth Stage before proceeding.", "moved on", "81|Strong"}));
}

// The spray page's Tools items: a chemical made while the chemicals list is open is offered afterwards; after the
// crop set-up every crop's growth stages are offered, the chosen one kept; the enterprise editions make no new
// chemicals or stages from here.
TEST_F(SprayConditions, TheToolsItemsRefillWhatTheyChanged)
{
    ExecValues(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (81, 'Tillering'), (83, "
                              "'Budburst')"));
    ExecValues(QStringLiteral("INSERT INTO GrowthStages (CropID, GrowthID) VALUES (5, 81), (6, 81), (7, 83)"));
    QStringList seen;
    const auto offered = [](TChemPanelForm *Page) {
        QStringList names;
        for (const TDBGrid::TPickItem &item : Page->Selections->PickList(QStringLiteral("ConID")))
            names << item.Text;
        return names.join(u',');
    };
    Run({Choose(false), Next(), PickAreas(true), Next(), [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             seen << offered(page);
             for (QAction *a : page->ToolsMenu->actions())
                 if (a->isVisible() && !a->isSeparator() && !a->text().isEmpty())
                     seen << a->text();
             // The list screen and the crop set-up are left at once; meanwhile a chemical comes in.
             KeyForms::SetModalRunner([](QDialog *) {
                 ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, "
                                           "CurrentlyInUse) VALUES (1, 305, 'Atrazine', 2, 'H', -1)"));
                 return int(QDialog::Rejected);
             });
             page->BrowseChemicals->trigger();
             seen << offered(page);
             KeyForms::SetModalRunner([](QDialog *) { return int(QDialog::Rejected); });
             page->cbGrowthStage->setCurrentIndex(page->cbGrowthStage->findText(QStringLiteral("Tillering")));
             Q_EMIT page->cbGrowthStage->activated(page->cbGrowthStage->currentIndex());
             page->NewGrowthStage1->trigger();
             QStringList stages;
             for (int i = 0; i < page->cbGrowthStage->count(); ++i)
                 stages << page->cbGrowthStage->itemText(i).trimmed();
             seen << stages.join(u',') + QStringLiteral(" | ") + page->cbGrowthStage->currentText().trimmed();
             KeyForms::SetModalRunner(nullptr);
             Version::Flags().UseEnterprise = true;
             page->ovWizardPanel1->OnNew(page);
             Version::Flags().UseEnterprise = false;
             seen << QString::number(page->NewConsumable->isVisible()) +
                         QString::number(page->NewGrowthStage1->isVisible());
         }});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(seen, (QStringList{"Glyphosate,Wetter", "Insert a pre-saved Mix", "Save entered Chemicals as a Mix",
                                 "Browse/Rename/Delete Mixes...", "Allocate costs to future...", "Clear All",
                                 "New Chemical...", "Browse Chemicals...", "Edit Growth Stages...",
                                 "Atrazine,Glyphosate,Wetter", "Budburst,Tillering | Tillering", "00"}));
}

// In the crop-only edition the page keeps no total water and offers no sprayer: the water rate moves the lines
// dosed per 100 of water but not the total, a typed total moves nothing, and the total, tank, band and
// configuration are not handed on.
TEST_F(SprayConditions, TheCropOnlyEditionKeepsNoTotalWaterAndOffersNoSprayer)
{
    Version::Flags().UseCropOnly = true;
    auto restore = qScopeGuard([] { Version::Flags().UseCropOnly = false; });
    QStringList seen;
    Run({ChooseWithWork(), Next(), PickAreas(true), Next(),
         [&] {
             auto *page = Page<TChemPanelForm>();
             ASSERT_TRUE(page);
             seen << (page->cbMethod->isHidden() && !page->BrowseSprayers1->isVisible() ? QStringLiteral("no sprayer")
                                                                                        : QStringLiteral("sprayer"));
             TovQuery *lines = page->NewRecs.get();
             lines->Append();
             lines->FieldByName(QStringLiteral("ConID"))->SetAsInteger(ConWetter);
             lines->Post();
             TovQuery *s = page->ChemRecsSprayWork.get();
             const auto state = [&](const char *What) {
                 seen << QStringLiteral("%1: rate %2 total %3 wetter %4")
                             .arg(QLatin1String(What), s->FieldByName(QStringLiteral("WaterRate"))->AsString(),
                                  s->FieldByName(QStringLiteral("TotalWater"))->AsString(),
                                  lines->FieldByName(QStringLiteral("Rate"))->AsString());
             };
             state("start");
             s->Edit();
             s->FieldByName(QStringLiteral("WaterRate"))->SetAsFloat(200);
             s->Post();
             state("rate 200");
             s->Edit();
             s->FieldByName(QStringLiteral("TotalWater"))->SetAsFloat(8000);
             s->Post();
             state("total 8000");
         },
         Next(), [&] { seen << QStringLiteral("handed %1").arg(WizardData().TotalWater); }});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // The wetter is 0.2 per 100 of water: 0.1 per area unit at 50, 0.4 at 200.
    EXPECT_EQ(seen, (QStringList{"no sprayer", "start: rate 50 total 5000 wetter 0.1",
                                 "rate 200: rate 200 total 5000 wetter 0.4",
                                 "total 8000: rate 200 total 8000 wetter 0.4", "handed 0"}));
}

// The central mixes bar shows with its setting; Clear deselects a chosen mix and keeps the rows, and with no mix
// chosen clears the rows; either way the job has no central mix.
TEST_F(SprayConditions, TheCentralMixesBarClearsTheMixOrTheRows)
{
    QStringList seen;
    for (const bool central : {false, true}) {
        ConfigFiler::SetConfigBoolean(4, QStringLiteral("CentralChemMixes"), central);
        Run({Choose(false), Next(), PickAreas(true), Next(), [&] {
                 auto *page = Page<TChemPanelForm>();
                 ASSERT_TRUE(page);
                 seen << (page->ovChemMixes->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"));
                 if (!central)
                     return;
                 seen << QString::number(page->rbStandardMethod->isChecked());
                 TovQuery *lines = page->NewRecs.get();
                 lines->Append();
                 lines->FieldByName(QStringLiteral("ConID"))->SetAsInteger(ConWetter);
                 lines->Post();
                 page->cbCMMixes->addItem(QStringLiteral("Pre-emergent"));
                 page->cbCMMixes->setCurrentIndex(0);
                 WizardData().SprayMixID = 7;
                 for (int click = 0; click < 2; ++click) {
                     page->btnClear->click();
                     seen << QStringLiteral("%1 rows, mix %2 %3")
                                 .arg(lines->RecordCount())
                                 .arg(page->cbCMMixes->currentIndex())
                                 .arg(WizardData().SprayMixID);
                     WizardData().SprayMixID = 7;
                 }
             }});
    }
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("CentralChemMixes"), false);
    EXPECT_EQ(seen, (QStringList{"hidden", "shown", "1", "1 rows, mix -1 0", "0 rows, mix -1 0"}));
}
