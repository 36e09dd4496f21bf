// The perennial crop dialog on the cropping fixture: the proposed area, OK's checks in order, the crop summaries
// moving only with a saved planting, the season lists, the sections and their rules, the partial lock, cancelling a
// new planting, the "New..." dialogs, Alt+F9, the delete question, and the row detail dialog.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/PerennialRows.h"
#include "vek/paddocks/forms/PerennialsForm.h"
#include "vek/paddocks/forms/RowDetailForm.h"
#include "vek/db/AreaUnit.h"
#include "vek/shell/CompanySettings.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace CF = CroppingFixture;

namespace {

// The tests pass this as the paddock limit that OK holds the area against: 18 is accepted and
// 18.001 refused. With 15 already planted it leaves 3 to propose.
constexpr double Arable = 18; // the Vines paddock's arable area; the block stands on 15 of it

// Each test opens the real dialog through its entry routine, with Run supplying the user's
// actions, and then checks the notes in Shell and the rows in the database. SetUp changes
// process-wide state such as the client, the version flag, the unit system and the admin right.
// TearDown resets that state before the base fixture is taken down, so a test that changes some
// other global has to restore it itself.
class PerennialsFormTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The old client, version flag and unit system are each read before being overwritten, as
        // TearDown has no other source for them.
        FClient = MultiClient::CurrentClientID;
        MultiClient::CurrentClientID = CF::ClientID;
        FHorticulture = Version::Flags().Horticulture;
        Version::Flags().Horticulture = true;
        UserCaps::SetUserIsAdmin(true);
        CF::Build();
        // The unit rows have to be in the table before RefreshUnitsList below, and the metric
        // setting is made before it too. The area unit object is created last. TearDown goes the
        // other way and frees that object before the unit list.
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES "
                            "(11, 'ha', 'Hectare', 'A', 10000, True, False)"));
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES "
                            "(14, 'm', 'Metre', 'L', 1, True, False)"));
        FMetric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
        // Season notes on the block make 2023 its first season with records, 2024 its last.
        Exec(QStringLiteral("UPDATE CropStats SET Notes = 'pruned' WHERE PerennialID = %1").arg(CF::PerennialBlock));
        // The block gets a budget summary beside its CropStats rows, so the crop change test can
        // check that both tables move together or stay together. Placeholder %1 fills both
        // BudgetID and PABRID.
        Exec(QStringLiteral(
                 "INSERT INTO CropStats_Budget (ClientID, BudgetID, PdkID, [Year], CropCode, CropID, VarietyID, "
                 "Area, PerennialID, PABRID) VALUES (1, %1, %2, '2024', 'A', %3, %4, 15, %5, %1)")
                 .arg(CF::BudgetID)
                 .arg(CF::PdkVines)
                 .arg(CF::CropShiraz)
                 .arg(CF::VarietyShiraz)
                 .arg(CF::PerennialBlock));
    }
    void TearDown() override
    {
        // The runner and the registry callbacks can hold references to a test's local variables,
        // so they are dropped here even when a test has stopped early at a failed ASSERT.
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<PerennialRows::TRenumberHook>() = nullptr;
        dbRecs::FreeGlobalAreaUnitObject();
        Units::DestroyUnitsList();
        Units::UseMetricUnits = FMetric;
        Registry::Entry<Perennials::TListServices>() = Perennials::TListServices();
        Version::Flags().Horticulture = FHorticulture;
        // The switch and the admin right are set to fixed values here, unlike the client, the flag
        // and the unit system, which get their saved values back.
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
        UserCaps::SetUserIsAdmin(false);
        MultiClient::CurrentClientID = FClient;
        TVekDataFixture::TearDown();
    }
    // Runs the entry routine with Step acting on the shown dialog; Step's result is the modal result.
    template <class Routine> bool Run(Routine Entry, std::function<int(TPerennialsForm *)> Step)
    {
        // Capturing by reference works because the runner is removed again before Run returns,
        // while Step and Entry still exist.
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *form = qobject_cast<TPerennialsForm *>(Dialog);
            // A dialog of another type fails the test and is rejected, so Step is not called with
            // a null form.
            EXPECT_NE(form, nullptr);
            return form ? Step(form) : int(QDialog::Rejected);
        });
        // The value returned is the entry routine's own answer, not Step's. A step that saves but
        // returns Rejected therefore still makes Run false.
        const bool result = Entry();
        KeyForms::SetModalRunner(nullptr);
        return result;
    }
    // The text of the last note shown, "" when none.
    QString LastNote() const { return Shell.Messages.isEmpty() ? QString() : Shell.Messages.last().Text; }
    // Setting the text from code does not make Qt emit editingFinished, so it is emitted by hand
    // to let the dialog take the value as if the user had left the box.
    static void Type(QLineEdit *Edit, const QString &Text)
    {
        Edit->setText(Text);
        Q_EMIT Edit->editingFinished();
    }
    // Qt emits activated only for a user's choice, so it is sent by hand after the index is set. A
    // text missing from the list gives index -1 and clears the selection, while an empty text
    // picks the blank entry when there is one.
    static void Choose(QComboBox *Combo, const QString &Text)
    {
        Combo->setCurrentIndex(Combo->findText(Text));
        Q_EMIT Combo->activated(Combo->currentIndex());
    }
    // Appends a section through the dialog's grid dataset and posts it.
    static bool AddSection(TPerennialsForm *Form, int Rows, int First, int Last, int Number = 0)
    {
        // The dialog needs a plant spacing before it enables adding sections, so callers type that
        // first.
        Form->AddSection();
        TDataSet *s = Form->Sections();
        // Number 0 means keep the number the dialog proposes. A test that wants a real zero in the
        // field has to set it directly.
        if (Number)
            s->FieldByName(QStringLiteral("SectionNumber"))->SetAsInteger(Number);
        s->FieldByName(QStringLiteral("NumberOfRows"))->SetAsInteger(Rows);
        s->FieldByName(QStringLiteral("VineFirstRow"))->SetAsInteger(First);
        s->FieldByName(QStringLiteral("VineLastRow"))->SetAsInteger(Last);
        // False means the section was refused or its save failed, and the reason is then found in
        // Shell.
        return Form->PostSections();
    }
    QString Summaries(const QString &Table)
    {
        // The lowest and highest CropID are equal only when the block's rows share one crop, so a
        // half-finished move would show as two different numbers. For the variety only the lowest
        // is read.
        return Scalar(QStringLiteral("SELECT MIN(CropID) & '/' & MAX(CropID) & '/' & MIN(VarietyID) FROM %1 WHERE "
                                     "PerennialID = %2")
                          .arg(Table)
                          .arg(CF::PerennialBlock));
    }
    // These hold the values found by SetUp until TearDown writes them back.
    int FClient = 0;
    bool FHorticulture = false;
    bool FMetric = true;
};

TEST_F(PerennialsFormTest, ANewPlantingIsOfferedTheArableAreaNotYetPlanted)
{
    EXPECT_DOUBLE_EQ(Perennials::DefaultPlantingArea(CF::PdkVines, Arable), 3.0);
    EXPECT_DOUBLE_EQ(Perennials::DefaultPlantingArea(CF::PdkVines, 12), 0.0);
    // A retired planting no longer stands.
    Exec(QStringLiteral("UPDATE PerennialCrops SET RetiredYear = '2020'"));
    // With the only planting retired nothing is subtracted, and the whole 18 is offered.
    EXPECT_DOUBLE_EQ(Perennials::DefaultPlantingArea(CF::PdkVines, Arable), 18.0);
    // The planting stands again from here, so the dialog below has 15 planted against an arable
    // area of 12.
    Exec(QStringLiteral("UPDATE PerennialCrops SET RetiredYear = NULL"));

    // These start at values the test does not expect, so the checks fail if the step never runs.
    double shown = -1;
    QString caption;
    bool retiredVisible = true;
    EXPECT_FALSE(Run([] { return Perennials::AddPerennialCrop(CF::PdkVines, 12); },
                     [&](TPerennialsForm *F) {
                         shown = F->Planting()->FieldByName(QStringLiteral("Area"))->AsFloat();
                         caption = F->windowTitle();
                         // The form is not shown during the step, so isVisible would be false in
                         // either case. isVisibleTo tells whether the box would appear once the
                         // form is shown.
                         retiredVisible = F->cbRetiredYear()->isVisibleTo(F);
                         // Crop and variety are chosen because their check comes before the area
                         // check and would otherwise give a different note.
                         F->SelectCrop(CF::CropShiraz);
                         F->SelectVariety(CF::VarietyShiraz);
                         EXPECT_FALSE(F->SaveAndClose());
                         return int(QDialog::Rejected);
                     }));
    EXPECT_EQ(shown, 0.0);
    EXPECT_EQ(caption, "Perennial Crop Details");
    EXPECT_FALSE(retiredVisible);
    EXPECT_EQ(LastNote(), "The Area for this Perennial Crop is currently 0 ha.\n\nPlease specify an Area > 0 for this "
                          "Perennial Crop before continuing.");
    // The one planting left is the fixture's block, so the refused and cancelled dialog has added
    // nothing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PerennialCrops")), "1");
}

TEST_F(PerennialsFormTest, OKChecksInOrderAndSavesTheNewPlanting)
{
    // The refusal for a too large area names the paddock, so the paddock needs a known name.
    Exec(QStringLiteral("UPDATE PdkStats SET Pdk = 'Vines' WHERE PdkID = %1").arg(CF::PdkVines));
    // The steps run in one open dialog and build on each other. Each keeps the earlier changes and
    // repairs what the last note complained about, so changing their order changes which note
    // appears.
    struct TStep {
        const char *What;
        std::function<void(TPerennialsForm *)> Change;
        const char *Note; // prefix of the note OK gives, nullptr when OK passes
    };
    const std::vector<TStep> steps = {
        {"no crop", [](TPerennialsForm *) {}, "Please specify a Crop and Variety before continuing..."},
        {"crop without variety", [](TPerennialsForm *F) { F->SelectCrop(CF::CropShiraz); },
         "Please specify a Crop and Variety before continuing..."},
        {"retired before established",
         [](TPerennialsForm *F) {
             // Completing the crop and variety lets OK get past its first check and reach the
             // seasons, where 2012 established against 2011 retired is refused.
             F->SelectVariety(CF::VarietyShiraz);
             Choose(F->cbPerenialSeason(), QStringLiteral("2012"));
             // The retired season is hidden for a new planting, so the step shows the box and adds
             // the year itself before choosing it.
             F->cbRetiredYear()->show();
             F->cbRetiredYear()->addItem(QStringLiteral("2011"));
             F->cbRetiredYear()->setCurrentIndex(F->cbRetiredYear()->findText(QStringLiteral("2011")));
         },
         "You have specified a Season Established value greater than your Season Retired.\n\nPlease try again."},
        {"area above the arable area",
         [](TPerennialsForm *F) {
             // Clearing the retired season removes the conflict, so that OK goes on to the area.
             // It is also why the saved planting reads as open below.
             F->cbRetiredYear()->clear();
             // One thousandth above the limit is refused and the next step's exact 18 passes, so
             // the limit itself is allowed.
             Type(F->edtArea(), QStringLiteral("18.001"));
         },
         "The Total Area for this Perennial Crop cannot exceed Vines Arable Area of...\n\n18 ha"},
        {"exactly the arable area", [](TPerennialsForm *F) { Type(F->edtArea(), QStringLiteral("18")); }, nullptr},
    };
    EXPECT_TRUE(Run([] { return Perennials::AddPerennialCrop(CF::PdkVines, Arable); },
                    [&](TPerennialsForm *F) {
                        for (const TStep &step : steps) {
                            // Old notes are cleared so that LastNote can return only what this
                            // step caused.
                            Shell.Messages.clear();
                            step.Change(F);
                            const bool saved = F->SaveAndClose();
                            EXPECT_EQ(saved, step.Note == nullptr) << step.What;
                            if (step.Note) {
                                // Only the start is compared, so a note may carry further text
                                // after the part listed in the table.
                                EXPECT_TRUE(LastNote().startsWith(QLatin1String(step.Note)))
                                    << step.What << ": " << LastNote().toStdString();
                            }
                            // The first successful save ends the loop, since the dialog has then
                            // done its work.
                            if (saved)
                                return int(QDialog::Accepted);
                        }
                        // This is reached only when no step saved, and it makes the expectation on
                        // Run fail.
                        return int(QDialog::Rejected);
                    }));
    // Leaving out the fixture's block selects the new planting without knowing its id. A missing
    // retired season is turned into the word open so that it shows in the joined text, and the
    // final -1 is how the database gives a true Current.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT CropID & '/' & VarietyID & '/' & Area & '/' & CropYear & '/' & "
                              "IIF(RetiredYear IS NULL, 'open', RetiredYear) & '/' & [Current] FROM PerennialCrops "
                              "WHERE AutoRecID <> %1")
                   .arg(CF::PerennialBlock)),
        QStringLiteral("%1/%2/18/2012/open/-1").arg(CF::CropShiraz).arg(CF::VarietyShiraz));
    // The id differs from run to run, so the test only requires that saving gave the planting a
    // positive MergeJobNo.
    EXPECT_GT(
        Scalar(QStringLiteral("SELECT MergeJobNo FROM PerennialCrops WHERE AutoRecID <> %1").arg(CF::PerennialBlock))
            .toInt(),
        0);
}

TEST_F(PerennialsFormTest, AnEstablishedSeasonAfterTheFirstRecordedSeasonIsRefused)
{
    EXPECT_FALSE(Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
                     [&](TPerennialsForm *F) {
                         // SetUp put notes on the 2023 summary, which makes it the first season
                         // with records. 2024 is later than that, so it is refused and the note
                         // names 2023.
                         Choose(F->cbPerenialSeason(), QStringLiteral("2024"));
                         EXPECT_FALSE(F->SaveAndClose());
                         EXPECT_TRUE(LastNote().contains(QLatin1String("\n\nSeason : 2023\n\n")))
                             << LastNote().toStdString();
                         Choose(F->cbPerenialSeason(), QString()); // a blank season passes
                         // Index 0 is the blank entry, so neither season is left to be compared.
                         F->cbRetiredYear()->setCurrentIndex(0);
                         // The save passes here although Run is expected to be false, because the
                         // step goes on to return Rejected.
                         EXPECT_TRUE(F->SaveAndClose());
                         return int(QDialog::Rejected);
                     }));
}

TEST_F(PerennialsFormTest, SeasonListsSpanTheRecordedSeasons)
{
    Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
        [&](TPerennialsForm *F) {
            // Established: one above the first recorded season (2023) down 100 seasons, after a blank.
            EXPECT_EQ(F->cbPerenialSeason()->count(), 103);
            // Index 0 is the blank. Indexes 1 to 102 hold 2024 down to 1923, which makes the 103
            // entries counted above.
            EXPECT_EQ(F->cbPerenialSeason()->itemText(1), "2024");
            EXPECT_EQ(F->cbPerenialSeason()->itemText(102), "1923");
            EXPECT_EQ(F->cbPerenialSeason()->currentText(), "2010");
            // Retired: five beyond the latest recorded season down to five before the established one.
            EXPECT_EQ(F->cbRetiredYear()->itemText(1), "2029");
            // The established season is 2010, and five before it is 2005. At the other end the
            // last recorded season, 2024, plus five gives the 2029 at index 1.
            EXPECT_EQ(F->cbRetiredYear()->itemText(F->cbRetiredYear()->count() - 1), "2005");
            EXPECT_EQ(F->cbRetiredYear()->currentText(), "");
            EXPECT_EQ(F->windowTitle(), "Edit Perennial Crop Details");
            return int(QDialog::Rejected);
        });
}

TEST_F(PerennialsFormTest, ACropChangeMovesTheSummariesOnlyWithTheSavedPlanting)
{
    // The crop appears twice because Summaries returns its lowest and its highest value, and both
    // have to be the same crop.
    const QString shiraz = QStringLiteral("%1/%1/%2").arg(CF::CropShiraz).arg(CF::VarietyShiraz);
    const QString wheat = QStringLiteral("%1/%1/%2").arg(CF::CropWheat).arg(CF::VarietyMace);
    // The crop is set before the variety because the choice of varieties depends on the crop.
    auto toWheat = [](TPerennialsForm *F) {
        F->SelectCrop(CF::CropWheat);
        F->SelectVariety(CF::VarietyMace);
    };
    // Refused area: the dialog stays open and the summaries keep their crop; then cancelled.
    EXPECT_FALSE(Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
                     [&](TPerennialsForm *F) {
                         toWheat(F);
                         // 19 is above the arable 18, so OK stops at its area check.
                         Type(F->edtArea(), QStringLiteral("19"));
                         EXPECT_FALSE(F->SaveAndClose());
                         // This reads the table while the dialog is still open, which shows that
                         // choosing another crop alone writes nothing to the summaries.
                         EXPECT_EQ(Summaries(QStringLiteral("CropStats")), shiraz);
                         return int(QDialog::Rejected);
                     }));
    EXPECT_EQ(Summaries(QStringLiteral("CropStats")), shiraz);
    EXPECT_EQ(Summaries(QStringLiteral("CropStats_Budget")), shiraz);

    // A failing post takes the moved summaries back with it.
    EXPECT_FALSE(Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
                     [&](TPerennialsForm *F) {
                         toWheat(F);
                         // The exception comes just before the planting is written. By then the
                         // summaries have already been moved, so only a rollback can give them
                         // their old crop back.
                         F->Planting()->BeforePost = [](TDataSet *) {
                             throw EDatabaseError(QStringLiteral("disk full"));
                         };
                         EXPECT_FALSE(F->SaveAndClose());
                         // The handler is removed before the dialog closes, so that nothing done
                         // on the way out can fail because of it.
                         F->Planting()->BeforePost = nullptr;
                         return int(QDialog::Rejected);
                     }));
    EXPECT_EQ(Summaries(QStringLiteral("CropStats")), shiraz);
    EXPECT_EQ(Summaries(QStringLiteral("CropStats_Budget")), shiraz);
    // The failure arrives as a trapped error in Shell and a false result from SaveAndClose, not as
    // an exception the caller has to catch.
    EXPECT_TRUE(Shell.TrapTexts().join(QLatin1Char('|')).contains(QLatin1String("Cannot Save Perennial Crop Details")));

    // The same change without an obstacle moves both summary tables and the planting, which shows
    // that the two refusals above were not caused by the change itself.
    EXPECT_TRUE(Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
                    [&](TPerennialsForm *F) {
                        toWheat(F);
                        return F->SaveAndClose() ? int(QDialog::Accepted) : int(QDialog::Rejected);
                    }));
    EXPECT_EQ(Summaries(QStringLiteral("CropStats")), wheat);
    EXPECT_EQ(Summaries(QStringLiteral("CropStats_Budget")), wheat);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CropID FROM PerennialCrops WHERE AutoRecID = %1").arg(CF::PerennialBlock)),
              QString::number(CF::CropWheat));
}

TEST_F(PerennialsFormTest, SectionsAreNumberedCheckedAndGenerateRows)
{
    EXPECT_TRUE(Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
                    [&](TPerennialsForm *F) {
                        EXPECT_FALSE(F->btnAddSection()->isEnabled()); // no plant spacing yet
                        // The row spacing is needed for the area in the label at the end, while
                        // the plant spacing turns plant counts into row lengths.
                        Type(F->edtRowSpace(), QStringLiteral("2.5"));
                        Type(F->edtPlantsPerArea(), QStringLiteral("1.5"));
                        EXPECT_TRUE(F->btnAddSection()->isEnabled());
                        EXPECT_TRUE(AddSection(F, 10, 100, 110));
                        EXPECT_TRUE(AddSection(F, 3, 50, 50));
                        // No number was passed for either section, so the dialog numbered them
                        // itself and the second one became 2.
                        EXPECT_EQ(F->Sections()->FieldByName(QStringLiteral("SectionNumber"))->AsInteger(), 2);
                        // The next section offers the last row count and refuses a used or missing number.
                        F->AddSection();
                        // The previous section had 3 rows, and that count is carried over as the
                        // proposal.
                        EXPECT_EQ(F->Sections()->FieldByName(QStringLiteral("NumberOfRows"))->AsInteger(), 3);
                        F->Sections()->FieldByName(QStringLiteral("SectionNumber"))->SetAsInteger(1);
                        EXPECT_FALSE(F->PostSections());
                        EXPECT_EQ(LastNote(), "Section Number \"1\" already exists");
                        F->AddSection();
                        F->Sections()->FieldByName(QStringLiteral("SectionNumber"))->SetAsInteger(0);
                        EXPECT_FALSE(F->PostSections());
                        EXPECT_EQ(LastNote(), "Please specify the Section Number before proceeding.");
                        // The length follows the plant count at the plant spacing.
                        F->Sections()->First();
                        // Section 1 is opened again to change its two ends, one through the plant
                        // count and one through the length.
                        F->Sections()->Edit();
                        F->Sections()->FieldByName(QStringLiteral("VineFirstRow"))->SetAsInteger(90);
                        // 90 plants at 1.5 m give 135 m.
                        EXPECT_DOUBLE_EQ(F->Sections()->FieldByName(QStringLiteral("LengthFirstRow"))->AsFloat(), 135);
                        // The link also works backwards: 150 m at 1.5 m gives 100 plants in the
                        // last row.
                        F->Sections()->FieldByName(QStringLiteral("LengthLastRow"))->SetAsFloat(150);
                        EXPECT_EQ(F->Sections()->FieldByName(QStringLiteral("VineLastRow"))->AsInteger(), 100);
                        EXPECT_TRUE(F->PostSections());
                        // The 1176 plants checked below, at 1.5 m each, make 1764 m of row. Times
                        // the 2.5 m row spacing this is 4410 square metres, or 0.441 ha. The two
                        // refused sections are counted neither here nor in the 13 rows, which are
                        // 10 and 3.
                        EXPECT_EQ(F->lblPerennialArea()->text(),
                                  "Total Calculated Area : 0.441 ha. of 13 rows in 2 sections.");
                        return F->SaveAndClose() ? int(QDialog::Accepted) : int(QDialog::Rejected);
                    }));
    EXPECT_EQ(
        Scalar(
            QStringLiteral("SELECT COUNT(*) FROM PerennialRowDetail WHERE PerennialID = %1").arg(CF::PerennialBlock)),
        "13");
    // Row 1 is the first row of section 1, so its 90 plants show that the later edit reached the
    // row that had already been generated.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VineSpace FROM PerennialRowDetail WHERE PerennialID = %1 AND RowID = 1")
                         .arg(CF::PerennialBlock)),
              "90");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NumOfRows & '/' & TotalPlants FROM PerennialCrops WHERE AutoRecID = %1")
                         .arg(CF::PerennialBlock)),
              "13/1176");
}

TEST_F(PerennialsFormTest, AFailedSectionSaveLeavesSectionsRowsAndReferencesAsTheyWere)
{
    Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
        [&](TPerennialsForm *F) {
            // A plant spacing has to be set before sections can be added. 1 m keeps lengths and
            // plant counts equal.
            Type(F->edtPlantsPerArea(), QStringLiteral("1"));
            EXPECT_TRUE(AddSection(F, 3, 20, 20));
            EXPECT_TRUE(AddSection(F, 2, 30, 30));
            return F->SaveAndClose() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    // The labour record copies its keys from row 5, the last row of the second section. Adding a
    // row to the first section disturbs the numbering of that row, so the reference is at risk if
    // the save fails halfway.
    Exec(QStringLiteral(
             "INSERT INTO LabrRowRecs (ClientID, JobNo, PdkID, PerennialID, SectionID, RowID) SELECT 1, 1, %1, "
             "PerennialID, SectionID, RowID FROM PerennialRowDetail WHERE RowID = 5")
             .arg(CF::PdkVines));
    // One string captures what must stay together: the number of rows and the highest RowID, the
    // row counts held by the sections, and the row the labour record points at.
    auto state = [this]() -> QString {
        return Scalar(QStringLiteral("SELECT COUNT(*) & '/' & MAX(RowID) FROM PerennialRowDetail")) + QLatin1Char(' ') +
               Scalar(QStringLiteral("SELECT SUM(NumberOfRows) FROM PerennialRowSections")) + QLatin1Char(' ') +
               Scalar(QStringLiteral("SELECT RowID FROM LabrRowRecs"));
    };
    const QString before = state();
    // 5 rows numbered up to 5, 3 + 2 rows in the sections, and the labour record on row 5.
    // Checking this first keeps the later comparison from passing on two equally empty states.
    EXPECT_EQ(before, "5/5 5 5");
    // The hook throws while rows are being renumbered, which breaks off the section save in the
    // middle of its work.
    Registry::Entry<PerennialRows::TRenumberHook>() = [] { throw EDatabaseError(QStringLiteral("disk I/O error")); };
    Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
        [&](TPerennialsForm *F) {
            F->Sections()->First();
            F->Sections()->Edit();
            // Going from 3 to 4 rows makes rows of the later section move, so the renumbering and
            // its hook are reached.
            F->Sections()->FieldByName(QStringLiteral("NumberOfRows"))->SetAsInteger(4);
            EXPECT_FALSE(F->PostSections());
            // The dataset has to be back at 3 as well, otherwise the grid would show a count the
            // database does not hold.
            EXPECT_EQ(F->Sections()->FieldByName(QStringLiteral("NumberOfRows"))->AsInteger(), 3);
            return int(QDialog::Rejected);
        });
    Registry::Entry<PerennialRows::TRenumberHook>() = nullptr;
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(Shell.TrapTexts().join(QLatin1Char('|')).contains(QLatin1String("disk I/O error")));
}

TEST_F(PerennialsFormTest, RecordedRowsLockTheSectionsAndAReductionUnderThemIsRefused)
{
    Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
        [&](TPerennialsForm *F) {
            Type(F->edtPlantsPerArea(), QStringLiteral("1"));
            // Nothing refers to the rows yet, so this first dialog can create the section without
            // meeting the lock.
            EXPECT_TRUE(AddSection(F, 10, 20, 20));
            return F->SaveAndClose() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    const QString section = Scalar(QStringLiteral("SELECT SectionID FROM PerennialRowSections"));
    // The job points at row 9 of 10. That choice lets the test try one reduction that removes the
    // row and one that just keeps it.
    Exec(QStringLiteral(
             "INSERT INTO JobRowRecs (ClientID, JobNo, PdkID, PerennialID, SectionID, RowID) VALUES (1, 1, %1, "
             "%2, %3, 9)")
             .arg(CF::PdkVines)
             .arg(CF::PerennialBlock)
             .arg(section));

    Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
        [&](TPerennialsForm *F) {
            EXPECT_TRUE(F->PartiallyLocked());
            EXPECT_EQ(F->pnlSectionTitle()->text(), "Section Details (Partially Locked - In Use)");
            EXPECT_FALSE(F->btnAddSection()->isEnabled());
            EXPECT_FALSE(F->btnDeleteSection()->isEnabled());
            // The row details can still be opened while the section buttons are disabled, which is
            // what makes the lock partial.
            EXPECT_TRUE(F->btnRowDetails()->isEnabled());
            EXPECT_TRUE(
                F->pnlSectionTitle()->toolTip().contains(QLatin1String("specified. \r\n\r\nYou cannot modify")));
            F->show();
            // Ctrl+Shift+1 lifts the lock for this open dialog. It does not lift the check on
            // recorded rows, as the next steps show.
            QTest::keyClick(F->edtArea(), Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_FALSE(F->PartiallyLocked());
            EXPECT_EQ(F->pnlSectionTitle()->text(), "Section Details");
            // Unlocked, the section still cannot drop the row a job points at.
            F->Sections()->Edit();
            // 6 rows would remove rows 7 to 10, and row 9 is among them.
            F->Sections()->FieldByName(QStringLiteral("NumberOfRows"))->SetAsInteger(6);
            EXPECT_FALSE(F->PostSections());
            EXPECT_EQ(LastNote(),
                      "Section 1 cannot be reduced to 6 rows: 1 recorded job and labour row selections refer to "
                      "the rows that would be deleted.");
            // The section is put into edit again after the refusal. With 9 rows only row 10 goes,
            // which no record refers to.
            F->Sections()->Edit();
            F->Sections()->FieldByName(QStringLiteral("NumberOfRows"))->SetAsInteger(9);
            EXPECT_TRUE(F->PostSections());
            // Nor can the section go while the job points at one of its rows.
            Shell.MessageAnswers = {6};
            F->DeleteCurrentSection();
            // The question is the message before the last one, so the user is asked first and the
            // recorded rows stop the deletion even after a yes.
            EXPECT_EQ(Shell.Messages.at(Shell.Messages.size() - 2).Text,
                      "\nAre you sure you want to Delete this record?\n\nSection : 1\n\nDo you wish to proceed?");
            EXPECT_EQ(LastNote(),
                      "Section 1 cannot be deleted: 1 recorded job and labour row selections refer to its rows.");
            return int(QDialog::Rejected);
        });
    // The 9 rows remain although the dialog was rejected. For an existing planting, a section that
    // has been posted is kept when the dialog is cancelled.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PerennialRowDetail")), "9");
}

TEST_F(PerennialsFormTest, CancellingANewPlantingLeavesNoSectionOrRow)
{
    int id = 0;
    EXPECT_FALSE(Run([] { return Perennials::AddPerennialCrop(CF::PdkVines, Arable); },
                     [&](TPerennialsForm *F) {
                         // The planting has its id while the dialog is open, before anything is
                         // saved. It has to be noted here because it cannot be looked up after the
                         // cancel.
                         id = F->PerennialID();
                         Type(F->edtPlantsPerArea(), QStringLiteral("2"));
                         // The two posted sections stand for 4 + 2 rows, so the cancel has real
                         // rows to remove as well as the pending section.
                         EXPECT_TRUE(AddSection(F, 4, 10, 10));
                         EXPECT_TRUE(AddSection(F, 2, 10, 10));
                         // A pending third section goes as well.
                         F->AddSection();
                         return int(QDialog::Rejected);
                     }));
    // Without a real id the counts below would be zero for the wrong reason, so the test stops
    // here if none was given.
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PerennialRowSections WHERE PerennialID = %1").arg(id)), "0");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PerennialRowDetail WHERE PerennialID = %1").arg(id)), "0");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PerennialCrops")), "1");
}

TEST_F(PerennialsFormTest, NewListEntriesAreChosenWithoutDisturbingThePlanting)
{
    int cropsOffered = 0;
    // The fake dialog receives the form's own crop dataset and leaves the new record current after
    // Post. True tells the form that something was added.
    Registry::Entry<Perennials::TListServices>().ShowNewCropDialog = [&](TDataSet *Crops) {
        ++cropsOffered;
        Crops->Append();
        Crops->FieldByName(QStringLiteral("CropID"))->SetAsInteger(900);
        Crops->FieldByName(QStringLiteral("CropName"))->SetAsString(QStringLiteral("Pinot"));
        Crops->Post();
        return true;
    };
    // The variety is stored under the crop handed in, so the final check also shows that the form
    // passed the newly added crop and not the old one.
    Registry::Entry<Perennials::TListServices>().ShowNewVarietyDialog = [&](TDataSet *Varieties, int CropID, int) {
        Varieties->Append();
        Varieties->FieldByName(QStringLiteral("VarietyID"))->SetAsInteger(901);
        Varieties->FieldByName(QStringLiteral("CropID"))->SetAsInteger(CropID);
        Varieties->FieldByName(QStringLiteral("Variety"))->SetAsString(QStringLiteral("Noir"));
        Varieties->Post();
        return true;
    };
    EXPECT_TRUE(Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
                    [&](TPerennialsForm *F) {
                        // This area is typed but not yet saved. It has to survive both new
                        // entries, which would fail if the form reloaded the planting along with
                        // its lists.
                        Type(F->edtArea(), QStringLiteral("12.5"));
                        F->NewCropClick();
                        EXPECT_EQ(F->cbCropNames()->currentText(), "Pinot");
                        // The new crop has no varieties, so the old variety must not stay
                        // selected.
                        EXPECT_EQ(F->cbVarieties()->currentIndex(), -1);
                        F->NewVarietyClick();
                        EXPECT_EQ(F->cbVarieties()->currentText(), "Noir");
                        EXPECT_EQ(F->PerennialID(), CF::PerennialBlock);
                        EXPECT_EQ(F->edtArea()->text().trimmed(), "12.5");
                        return F->SaveAndClose() ? int(QDialog::Accepted) : int(QDialog::Rejected);
                    }));
    EXPECT_EQ(cropsOffered, 1);
    // The crop, variety and typed area all end up on the same block. The query has no filter, so a
    // second planting would be noticed only if it came back first.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT AutoRecID & '/' & CropID & '/' & VarietyID & '/' & Area FROM PerennialCrops")),
        QStringLiteral("%1/900/901/12.5").arg(CF::PerennialBlock));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropNames WHERE CropID = 900")), "1");

    // A variety needs a crop first.
    Run([] { return Perennials::AddPerennialCrop(CF::PdkVines, Arable); },
        [&](TPerennialsForm *F) {
            // A new planting has no crop yet, so the form answers with a note.
            F->NewVarietyClick();
            EXPECT_EQ(LastNote(), "Please select a Crop before entering a new Variety.");
            return int(QDialog::Rejected);
        });
}

TEST_F(PerennialsFormTest, NewRootstocksAndClonesAreSelectedOnceAdded)
{
    // Mode 1 asks for a rootstock and any other value for a clone here. Name and RecordID are
    // passed back by reference, as the form needs both to select the entry.
    Registry::Entry<Perennials::TListServices>().ShowAddCloneNameDialog = [](int Mode, QString &Name, int VarietyID,
                                                                             int &RecordID) {
        Name = Mode == 1 ? QStringLiteral("Ramsey") : QStringLiteral("SA1654");
        RecordID = Mode == 1 ? 31 : 41;
        // The fake inserts the record itself, because the form leaves storing the name to this
        // service and its lists can offer only what the tables hold.
        dbUtil::ExecSQL(
            Mode == 1 ? QStringLiteral("INSERT INTO Vit_RootStocks (RootStockID, RootStock) VALUES (31, 'Ramsey')")
                      : QStringLiteral("INSERT INTO Vit_Clones (CloneID, VarietyID, Clone) VALUES (41, %1, "
                                       "'SA1654')")
                            .arg(VarietyID));
        return true;
    };
    Run([] { return Perennials::AddPerennialCrop(CF::PdkVines, Arable); },
        [&](TPerennialsForm *F) {
            // Clones belong to a variety, and a new planting has none, so the request is refused.
            // The block opened next has one, and its clone is accepted.
            F->NewCloneClick();
            EXPECT_EQ(LastNote(), "Please select a Variety before proceeding.");
            return int(QDialog::Rejected);
        });
    EXPECT_TRUE(Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
                    [&](TPerennialsForm *F) {
                        F->NewRootstockClick();
                        F->NewCloneClick();
                        EXPECT_EQ(F->cbRootstocks()->currentText(), "Ramsey");
                        EXPECT_EQ(F->cbClones()->currentText(), "SA1654");
                        return F->SaveAndClose() ? int(QDialog::Accepted) : int(QDialog::Rejected);
                    }));
    // The planting stores the names of the rootstock and the clone, not the ids 31 and 41.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Rootstock & '/' & Clone FROM PerennialCrops")), "Ramsey/SA1654");
}

TEST_F(PerennialsFormTest, AViticultureOnlyDatasetOffersGrapesAndRelabelsTheFields)
{
    // This flag is not covered by TearDown, so the test saves it here and restores it at its end.
    const bool vitOnly = Global::VitOnly();
    Global::SetVitOnly(true);
    // Shiraz alone is marked for viticulture, which leaves other crops for the list to leave out.
    Exec(QStringLiteral("UPDATE CropNames SET Viticulture = IIF(CropID = %1, -1, 0)").arg(CF::CropShiraz));
    Run([] { return Perennials::AddPerennialCrop(CF::PdkVines, Arable); },
        [&](TPerennialsForm *F) {
            QStringList crops;
            for (int i = 0; i < F->cbCropNames()->count(); ++i)
                crops << F->cbCropNames()->itemText(i);
            EXPECT_EQ(crops, QStringList({"Shiraz"}));
            // In this mode the new planting holds -999 as its crop and not the id of Shiraz,
            // although Shiraz is the entry offered by name.
            EXPECT_EQ(F->Planting()->FieldByName(QStringLiteral("CropID"))->AsInteger(), -999);
            // Neither list depends on the form being shown: the clone box is hidden while the
            // rootstock box stays available.
            EXPECT_FALSE(F->cbClones()->isVisibleTo(F));
            EXPECT_TRUE(F->cbRootstocks()->isVisibleTo(F));
            return int(QDialog::Rejected);
        });
    Global::SetVitOnly(vitOnly);
}

TEST_F(PerennialsFormTest, AltF9GivesTheSummariesThePlantingAreasAndCloses)
{
    // The area is changed on the planting alone, so 14.25 can reach the summaries only through the
    // key command.
    Exec(QStringLiteral("UPDATE PerennialCrops SET Area = 14.25"));
    Shell.MessageAnswers = {6};
    EXPECT_FALSE(Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
                     [&](TPerennialsForm *F) {
                         F->show();
                         QTest::keyClick(F->edtArea(), Qt::Key_F9, Qt::AltModifier);
                         // The key handler has already ended the dialog, so its own result is
                         // passed on. The entry routine reports false, as the command is not a
                         // save of the planting.
                         return F->result();
                     }));
    // Reading the first entry of an empty list is not allowed, so the test has to stop here when
    // no question was asked.
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.first().Caption, "Auto Edit Crop Areas");
    // Equal lowest and highest areas show that every summary of the block was updated, not just
    // one season.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MIN(Area) & '/' & MAX(Area) FROM CropStats WHERE PerennialID = %1")
                         .arg(CF::PerennialBlock)),
              "14.25/14.25");
}

TEST_F(PerennialsFormTest, DeleteAsksThenHandsThePlantingToTheConfigurationDeletion)
{
    QList<std::pair<int, int>> calls;
    // The fake only records what it is asked to delete, so the planting is still there for the
    // second call.
    Registry::Entry<Perennials::TListServices>().DeleteFromConfig = [&](int Kind, int ID) {
        calls.append({Kind, ID});
        return true;
    };
    // An unknown id returns false before any question is put to the user.
    EXPECT_FALSE(Perennials::DeletePerennialCrop(12345));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // The answers are used in order: 7 declines the first deletion and 6 lets the second go ahead.
    Shell.MessageAnswers = {7, 6};
    EXPECT_FALSE(Perennials::DeletePerennialCrop(CF::PerennialBlock));
    EXPECT_TRUE(Perennials::DeletePerennialCrop(CF::PerennialBlock));
    // One recorded call for two attempts shows that the declined one never reached the service.
    // The planting is passed on under kind 1.
    EXPECT_EQ(calls, (QList<std::pair<int, int>>{{1, CF::PerennialBlock}}));
    EXPECT_EQ(Shell.Messages.first().Caption, "Remove a Perennial Crop");
    EXPECT_TRUE(Shell.Messages.first().Text.contains(QLatin1String(
        "You should use the \"Edit\" option to Retire this Perennial Crop if you wish to keep your records.")));
    // A missing planting on edit.
    EXPECT_FALSE(Perennials::EditPerennialCrop(12345, Arable));
    EXPECT_EQ(LastNote(), "Error\n\nUnable to locate Perennial Crop information.\n\nProcess Terminated");
}

TEST_F(PerennialsFormTest, RowDetailsReportChangesOnlyWhenClosedWithClose)
{
    Exec(QStringLiteral(
             "INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber, NumberOfRows) "
             "VALUES (1, %1, 900, 1, 3)")
             .arg(CF::PerennialBlock));
    // This generates three rows, one of them without plants. The last part of the test relies on
    // that empty row.
    PerennialRows::RebuildSectionRows(CF::PerennialBlock, 900, 10, 0, 3, 2.0);
    auto edit = [](TRowDetail *D, int Mode) {
        TDataSet *rows = D->qryRowDetails();
        EXPECT_EQ(D->stNumRows()->text(), "3 ");
        // The plant count can be edited in mode 0 only, while the row number is closed whenever
        // the low bit is set. Mode 0 opens both, mode 2 just the row number, and mode 1 neither.
        EXPECT_EQ(rows->FieldByName(QStringLiteral("VineSpace"))->ReadOnly(), Mode != 0);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("RowNumber"))->ReadOnly(), (Mode & 1) != 0);
        // Mode 1 leaves nothing to edit, so the dialog is closed without a change.
        if (Mode & 1)
            return;
        // Entering the plant spaces of a row in use lands on its row number; otherwise the column is kept.
        TDBGrid *grid = D->gdRowDetail();
        int plantsColumn = -1, numberColumn = -1;
        // The columns are looked up by field name so that the test does not depend on their order
        // in the grid.
        for (int c = 0; c < grid->ColumnCount(); ++c) {
            if (grid->ColumnField(c)->FieldName() == QLatin1String("VineSpace"))
                plantsColumn = c;
            if (grid->ColumnField(c)->FieldName() == QLatin1String("RowNumber"))
                numberColumn = c;
        }
        // The plant column of the second row is entered, and in mode 2 the grid has to move on to
        // the row number because the plant count is closed there.
        grid->setCurrentIndex(grid->model()->index(1, plantsColumn));
        EXPECT_EQ(grid->currentIndex().column(), Mode == 2 ? numberColumn : plantsColumn);
        rows->First();
        rows->Edit();
        rows->FieldByName(QStringLiteral("RowNumber"))->SetAsString(QStringLiteral("A1"));
        if (Mode == 0) {
            // 25 m at the 2.0 m spacing given to the dialog is 12.5 plants, and the half goes to
            // the even number, 12.
            rows->FieldByName(QStringLiteral("RowLength"))->SetAsFloat(25);
            EXPECT_EQ(rows->FieldByName(QStringLiteral("VineSpace"))->AsInteger(), 12); // 12.5 to even
        }
        rows->Post();
    };
    struct TCase {
        int Mode;
        bool CloseButton;
        bool Expected;
    };
    // Posted edits are reported only when Close was used, so the first case gives false. Mode 2
    // reports its changed row number, and mode 1 gives false even with Close because nothing was
    // changed.
    for (const TCase &c : {TCase{0, false, false}, TCase{0, true, true}, TCase{2, true, true}, TCase{1, true, false}}) {
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *d = qobject_cast<TRowDetail *>(Dialog);
            edit(d, c.Mode);
            if (c.CloseButton)
                d->CloseClick();
            // CloseClick sets the dialog's result, which is passed on. The other case acts as a
            // window closed in some other way.
            return c.CloseButton ? d->result() : int(QDialog::Rejected);
        });
        EXPECT_EQ(RowDetail::ShowRowDetails(CF::PerennialBlock, c.Mode, 2.0), c.Expected) << c.Mode << c.CloseButton;
    }
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT RowNumber & '/' & VineSpace & '/' & RowLength FROM PerennialRowDetail WHERE "
                              "RowID = 1")),
        "A1/12/25");

    // Zero-plant rows: the button only under Wendmoor for a writing user.
    CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, true);
    UserCaps::RebuildPermissions(CF::ClientID, 0);
    // This answers the question asked before the empty rows are deleted.
    Shell.MessageAnswers = {6};
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *d = qobject_cast<TRowDetail *>(Dialog);
        EXPECT_TRUE(d->btnDeleteRowsWithZeroPlantSpaces()->isVisibleTo(d));
        d->DeleteRowsWithZeroPlantSpaces();
        // The counter falls from 3 to 2 at once, while the dialog is still open.
        EXPECT_EQ(d->stNumRows()->text(), "2 ");
        d->CloseClick();
        return d->result();
    });
    // No field was edited this time, so the deletion alone is enough for the dialog to report a
    // change.
    EXPECT_TRUE(RowDetail::ShowRowDetails(CF::PerennialBlock, 0, 2.0));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PerennialRowDetail WHERE VineSpace <= 0")), "0");
}

TEST_F(PerennialsFormTest, Screenshot)
{
    Run([] { return Perennials::EditPerennialCrop(CF::PerennialBlock, Arable); },
        [&](TPerennialsForm *F) {
            Type(F->edtRowSpace(), QStringLiteral("2.5"));
            Type(F->edtPlantsPerArea(), QStringLiteral("1.5"));
            // The results are not checked here. The row count of the grid below fails if either
            // section was refused.
            AddSection(F, 40, 120, 130);
            AddSection(F, 25, 80, 95);
            F->show();
            EXPECT_EQ(F->grdSections()->model()->rowCount(), 2);
            // Pending layout and paint events are handled first, so the picture shows the finished
            // dialog.
            QApplication::processEvents();
            // Saving an image does not create missing folders, so the path is made beforehand.
            QDir().mkpath(QStringLiteral("/tmp/wp31"));
            EXPECT_TRUE(F->grab().save(QStringLiteral("/tmp/wp31/perennials.png")));
            return int(QDialog::Rejected);
        });
}

} // namespace
