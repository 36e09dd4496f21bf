/*
 * Prepares the data and global settings a sowing job needs and offers the user's actions as step
 * functions for the wizard. A test builds a list from Choose, Next, PickPaddocks, EnterSowing and
 * Finish and hands it to Run, which opens the wizard and plays the steps in it. The step makers
 * return closures that look up the wizard form when they run, because it does not exist while the
 * list is being built. AnswerClash must be called before the step that brings up the crop
 * question. Settings that outlive a test, such as hooks, page factories, units and batch rules,
 * are put back in TearDown.
 */
#pragma once
// The sowing job of the activity wizard, offscreen, on the cropping fixture with soil moisture on: the units, the
// sowing operation, two wheat varieties and a seed dressing, batch rules for seed and dressings, Creek's season
// without a crop; and the steps of a user who sows Top (crops A and B) and Creek with Mace (the main crop, with a
// seed batch and a dressing of 2 L per tonne of seed with its batch) and Scepter, the seed details filled and 20 %
// of the cost in the next season.

#include "tests/vek/entry/SprayJobFixture.h"

#include "vek/db/AreaUnit.h"
#include "vek/db/Formulae.h"
#include "vek/db/Units.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/entry/panels/CropClashForm.h"
#include "vek/entry/panels/CropPanel.h"
#include "vek/entry/panels/PickChems.h"
#include "vek/base/Registry.h"

#include <QLineEdit>

namespace SowingJobSteps {
namespace CF = CroppingFixture;
using ovWizard::WizardForm;

// These must equal the ids written out in the inserts of SetUp (52 for Scepter, 401 for the
// dressing).
constexpr int VarietyScepter = 52, ConDressing = 401;
inline const QString Day = QString::number(45453); // 10/06/2024
inline const QString Work = QStringLiteral("VekWorkLocal");

class TSowingJobFixture : public TEntryJobFixture {
protected:
    void SetUp() override
    {
        TEntryJobFixture::SetUp();
        // Kept so that TearDown can restore the setting the process had before the test.
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        ExecValues(QStringLiteral(
            "INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (1, 'g', 'Grams', 'M', 0.001, "
            "True), (2, 'kg', 'Kilograms', 'M', 1, True), (3, 't', 'Tonnes', 'M', 1000, True), (6, 'L', 'Litres', "
            "'L', 1, True), (10, 'm2', 'Square Metres', 'A', 1, True), (11, 'ha', 'Hectares', 'A', 10000, True), "
            "(13, 'cm', 'Centimetres', 'D', 0.01, True), (30, 'mm', 'Millimetres', 'D', 0.001, True)"));
        // The list is refreshed after the rows are inserted, and the area unit object is created
        // after the list; TearDown frees them in the opposite order.
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
        ExecValues(QStringLiteral(
            "INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, UsesCroppedAreas, MultipleAllowed, "
            "UniqueCrops, NeedArea) VALUES (0, 'Areas', 0, -1, -1, -1, 0, -1), (15, 'Seeding and Planting', 0, -1, "
            "-1, -1, 0, 0)"));
        ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                                  "(1144, 15, 0, 'Sowing')"));
        // Activity 0 comes first and cannot finish the job; activity 15 comes second and can,
        // which is why Finish is a step for the crop page.
        ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                                  "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1144, 1, 0, 0, 0, -1, -1), "
                                  "(1, 1144, 2, 15, -1, 0, -1, -1)"));
        // Unit 2 per unit 11 is kg per ha, so a sow rate of 100 means 100 kg/ha. Seed cost unit 3
        // is the tonne, so Mace costs 500 per tonne.
        Exec(QStringLiteral("UPDATE CropNames SET PlantUnits = 2, PlantUnitsPer = 11"));
        Exec(QStringLiteral("UPDATE CropVarieties SET IsCurrent = True, SeedCost = 500, SeedCostUnit = 3"));
        ExecValues(
            QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety, IsCurrent, SeedCost, "
                           "SeedCostUnit) VALUES (52, 5, 'Scepter', True, 400, 3), (53, 5, 'Vixen', True, 450, 3)"));
        // Applied and bought in unit 6, litres, so no conversion lies between the rate and the
        // cost of 10.
        ExecValues(QStringLiteral(
            "INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, CurrentlyInUse, Cost, ApplUnits, "
            "PurchUnits) VALUES (1, 401, 'Vibrance', 2, 'S', -1, 10, 6, 6)"));
        // Creek's season has no crop yet; Top's has A and B.
        Exec(QStringLiteral("DELETE FROM CropStats WHERE PdkID = 11 AND [Year] = '2024'"));
        ConfigFiler::SetConfigBoolean(3, QStringLiteral("SoilMoisture"), true);
        TInventoryBatchNoTracking *rules = BatchNoTracking::CreateInventoryBatchNoTracking(false);
        rules->Mandatory = true;
        // Seed and seed dressings have separate flags below the general one, and both kinds get a
        // batch in EnterSowing.
        rules->CropSeeds.Mandatory = true;
        rules->Chemicals.SeedDressing.Mandatory = true;
        EntryPanels::RegisterEntryPanels();
        PadWizardPages::RegisterAreaPage();
        // Answers the area page's text question with yes and leaves the text unchanged, so no
        // dialog waits for input.
        Registry::Entry<AreaPanel::TAskTextHook>() = [](const QString &, const QString &, QString &) { return true; };
    }
    void TearDown() override
    {
        // The runner set by AnswerClash holds a pointer to this fixture, so it must be gone before
        // the fixture is destroyed.
        KeyForms::SetModalRunner(nullptr);
        PadWizard::UnregisterPageFactory(0);
        PadWizard::UnregisterPageFactory(15);
        Registry::Entry<PadWizard::TAreaPageHooks>() = {};
        Registry::Entry<AreaPanel::TAskTextHook>() = nullptr;
        // A global setting, put back to true here whatever the test left in it.
        AreaPanel::LinkAllAreasAsOneJob = true;
        BatchNoTracking::FreeInventoryBatchNoTracking();
        dbRecs::FreeGlobalAreaUnitObject();
        Units::DestroyUnitsList();
        Units::UseMetricUnits = m_metric;
        TEntryJobFixture::TearDown();
    }

    // Gives null when no wizard is open or another page is current, so steps assert on the result
    // before using it.
    static TCropPanelForm *CropPage()
    {
        return WizardForm ? qobject_cast<TCropPanelForm *>(WizardForm->CurrentForm.data()) : nullptr;
    }
    // The date is 10 June 2024, the same day as the constant Day; the two have to be changed
    // together.
    static bool Run(const std::vector<std::function<void()>> &Steps)
    {
        return RunWizardSteps(Steps, [] {
            TDateTime date = SysUtils::EncodeDate(2024, 6, 10);
            return PadWizard::ShowPadWizard(date, CF::SeasonNew, -999);
        });
    }
    static std::function<void()> Choose()
    {
        return [] {
            auto *f = static_cast<TPadWizardForm *>(WizardForm->FirstPage.data());
            // There is no break, so the last operation whose text contains "Sowing" would be
            // selected; SetUp adds one such name.
            for (int i = 0; i < f->lbOperations->count(); ++i)
                if (f->lbOperations->item(i)->text().contains(QLatin1String("Sowing")))
                    f->lbOperations->setCurrentRow(i);
            f->rbActual->setChecked(true);
        };
    }
    static std::function<void()> Next()
    {
        return [] { WizardForm->Next->click(); };
    }
    // Whole paddocks with the worked (sown) areas given.
    static std::function<void()> PickPaddocks(QList<QPair<int, double>> Paddocks, bool OneJob = true)
    {
        // Captured by value because the step runs after PickPaddocks has returned and its
        // parameters are gone.
        return [Paddocks, OneJob] {
            auto *page = qobject_cast<TAreaPanelForm *>(WizardForm->CurrentForm.data());
            ASSERT_TRUE(page);
            for (const auto &[pdk, worked] : Paddocks) {
                TAreaInfo area;
                area.LoadForPaddock(pdk);
                // Season and worked area are set after the load, so the values given by the test
                // are the ones that stand.
                area.Year = CF::SeasonNew;
                area.WorkedArea = worked;
                // Top is picked on the map (its arable block).
                if (pdk == CF::PdkTop)
                    area.MapObjectID = 6000 + pdk;
                page->AddSelection(&area);
            }
            // A click toggles the box and runs its click handling, so it is sent just when the box
            // is ticked; otherwise it would turn the single job on.
            if (!OneJob && page->cbOneJobNo->isChecked())
                page->cbOneJobNo->click();
        };
    }
    // Leaves the new row current, so after two calls the second variety is the current one.
    static void AddVariety(TCropPanelForm *Page, int Variety, double Rate)
    {
        TovQuery *rows = Page->NewRecs.get();
        rows->Append();
        rows->FieldByName(QStringLiteral("VarietyId"))->SetAsInteger(Variety);
        rows->FieldByName(QStringLiteral("SowRate"))->SetAsFloat(Rate);
        rows->Post();
    }
    // The dressing picker as a user fills it: the dressing at 2 L per tonne of seed with its batch.
    static void FillDressing(TPickChemicals *Picker)
    {
        TovTable *t = Picker->tbPickRecs();
        t->Append();
        t->FieldByName(QStringLiteral("ConId"))->SetAsInteger(ConDressing);
        t->FieldByName(QStringLiteral("Rate"))->SetAsFloat(2);
        // The new id links the picked row to its batch row in the work table, which is written
        // below with the same BatchID.
        t->FieldByName(QStringLiteral("BatchID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        t->FieldByName(QStringLiteral("BatchNo"))->SetAsString(QStringLiteral("D-9"));
        t->Post();
        // Read back from the posted row, which is still current. The 20 litres fit the seed batch
        // of EnterSowing: 10000 kg is 10 t, at 2 L per tonne.
        ExecValues(QStringLiteral("INSERT INTO ChemRecsBatchWork (ClientID, BatchID, BatchNo, BatchPC, LocID, "
                                  "Quantity) VALUES (1, %1, 'D-9', 100, 3, 20)")
                       .arg(IntOfRow(t, "BatchID")),
                   Work);
        // A picture is saved just when VEK_SHOT_DIR is set; ordinary runs write no file.
        if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty()) {
            Picker->resize(640, 380);
            Picker->grab().save(dir + QStringLiteral("/seed-dressing-picker.png"));
        }
        Picker->OK()->click();
    }
    static int IntOfRow(TDataSet *Row, const char *Name) { return Row->FieldByName(QLatin1String(Name))->AsInteger(); }

    // The crop page as the user fills it: Mace (main) at 100 kg/ha with its batch and a dressing, Scepter at 50,
    // the seed details, 20 % of the cost next season.
    static std::function<void()> EnterSowing()
    {
        return [] {
            TCropPanelForm *page = CropPage();
            ASSERT_TRUE(page);
            // isVisibleTo asks whether the panel would show if the page did, so the check does not
            // depend on the page being on screen.
            ASSERT_TRUE(page->pnlSeedDetails->isVisibleTo(page));
            AddVariety(page, CF::VarietyMace, 100);
            AddVariety(page, VarietyScepter, 50);
            TovQuery *rows = page->NewRecs.get();
            // Scepter was appended last and is current, so the cursor must go back to Mace;
            // otherwise batch and dressing would land on the wrong variety.
            ASSERT_TRUE(rows->Locate(QStringLiteral("VarietyId"), CF::VarietyMace));
            const int batch = Formulae::GetNextPrimaryID();
            rows->Edit();
            rows->FieldByName(QStringLiteral("BatchID"))->SetAsInteger(batch);
            rows->FieldByName(QStringLiteral("BatchNo"))->SetAsString(QStringLiteral("S-1"));
            rows->Post();
            // One batch covers the whole seed quantity (100 %), tied to the Mace row by the id set
            // above.
            ExecValues(QStringLiteral("INSERT INTO ChemRecsBatchWork (ClientID, BatchID, BatchNo, BatchPC, LocID, "
                                      "Quantity) VALUES (1, %1, 'S-1', 100, 3, 10000)")
                           .arg(batch),
                       Work);
            // Must be set up before the next call, since that call opens the picker and
            // FillDressing has to act while it is open.
            InNextModal<TPickChemicals>(std::function<void(TPickChemicals *)>(&FillDressing));
            page->SeedDressingsCustomDlg();
            rows->Post();
            page->edtEstRate->setText(QStringLiteral("150"));
            page->edtSeedWeight->setText(QStringLiteral("40"));
            page->cbSeedWeightPerXSeeds->setCurrentIndex(1);
            page->edtGermination->setText(QStringLiteral("90"));
            page->edtFieldLossPerc->setText(QStringLiteral("10"));
            page->edtSoilMoisture->setText(QStringLiteral("25.5"));
            page->chkSeedGraded->setChecked(true);
            // Shares by season, the current one first; 80 and 20 make up the full 100 %.
            page->CostAllocation = {80, 20, 0, 0, 0};
        };
    }
    static std::function<void()> Finish()
    {
        return [] { WizardForm->Commit->click(); };
    }
    // The existing-crop question answered by Act; the forms seen are counted.
    void AnswerClash(const std::function<void(TCropClashForm *)> &Act)
    {
        // Stands in for showing a dialog: Act works on the form and the form's result is returned.
        // Act has to close the form with a button, since an untouched QDialog has the result
        // Rejected. Dialogs of other types are rejected and not recorded.
        KeyForms::SetModalRunner([this, Act](QDialog *Form) {
            auto *form = qobject_cast<TCropClashForm *>(Form);
            if (!form)
                return int(QDialog::Rejected);
            // Noted before Act runs, so the list holds one caption per question even if Act does
            // nothing.
            ClashCaptions << form->windowTitle();
            Act(form);
            return form->result();
        });
    }
    // Meant to be passed to AnswerClash; the click on OK sets the result that the runner hands
    // back.
    static void AnotherMainCrop(TCropClashForm *Form)
    {
        Form->RadioButton1->setChecked(true);
        Form->btOK()->click();
    }
    QStringList ClashCaptions;
    // Joins the shell's messages into one string for comparing or printing; traps are not
    // included.
    QString Notes() const
    {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Text;
        return texts.join(QStringLiteral(" | "));
    }

private:
    bool m_metric = true;
};

} // namespace SowingJobSteps
