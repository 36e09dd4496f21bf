// A harvest delivery job through the activity wizard and back through the job editor, offscreen, on the cropping
// fixture: three areas of wheat (Top worked on 30 of its 60, Creek 40, a second crop of 10 on the Vines), three loads
// (2 bales of 20 t, one with a moisture reading, one split by hand with automatic allocation on and its value typed),
// a header costed per harvest unit and carting per harvest unit. Every record is checked against values worked out
// here; then the editor opens the job, shows it as entered and saves it unchanged.
#include "tests/vek/entry/SprayJobFixture.h"

#include "lib/ovcont/RightEdit.h"
#include "vek/records/AreaInfo.h"
#include "vek/entry/PanelPost.h"
#include "vek/db/EditOrDelete.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/Units.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/entry/forms/PadEditRecs.h"
#include "vek/entry/panels/HarvOtherPanel.h"
#include "vek/entry/panels/HarvPanel.h"
#include "vek/entry/panels/PickHarvQtyPerAreaForm.h"
#include "vek/entry/panels/WorkPanel.h"
#include "vek/records/PadOperations.h"
#include "vek/db/NameLookups.h"
#include "vek/records/forms/DiaryRows.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>
#include <QTimer>

namespace CF = CroppingFixture;
using ovWizard::WizardForm;
using PadEditRecs::PadEditRecsForm;

namespace {

// Passed as the second argument, this sends a statement to the database holding the work tables;
// calls without it go to the job records. QueryRows makes the same switch with a trailing true.
const QString Work = QStringLiteral("VekWorkLocal");

// Seeds what the harvest pages read, and supplies the wizard steps as functions that return
// lambdas. A test saves a job, keeps the stored rows as text, opens the job through EditJob, saves
// again and compares the text.
class HarvestJob : public TSprayJobFixture {
protected:
    void SetUp() override
    {
        TSprayJobFixture::SetUp();
        PadEditRecs::Register();
        ExecValues(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, "
                                  "UsesCroppedAreas, MultipleAllowed, UniqueCrops, NeedArea) VALUES (14, 'Harvest "
                                  "Delivery', 0, -1, -1, -1, 0, 0), (12, 'Machinery', 0, -1, -1, -1, 0, 0)"));
        ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                                  "(1151, 14, 0, 'Harvest Delivery')"));
        // ProcessOrder puts the harvest activity 14 before machinery 12 and manual tasks 9, the
        // order in which the test's steps visit those pages. A change here has to be matched in
        // the step list.
        ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                                  "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1151, 1, 0, 0, 0, -1, -1), "
                                  "(1, 1151, 2, 14, -1, 0, -1, -1), (1, 1151, 3, 12, -1, -1, -1, -1), (1, 1151, 4, 9, "
                                  "-1, -1, -1, -1)"));
        // The header at 10 a harvest unit, carting at 2 a harvest unit; neither costs anything else.
        ExecValues(QStringLiteral(
            "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual, IsCurrent, WorkCostType, WorkCost, "
            "FuelCostType, Fuel, LabourCostType, Labour, ContractCostType, Contract, DefaultHaHr) VALUES "
            "(1, 71, 'Header', 0, 0, -1, 'H', 10, 'O', 0, 'A', 0, 'A', 0, 10), "
            "(1, 72, 'Carting', 0, -1, -1, NULL, 0, NULL, 0, 'H', 2, 'A', 0, 0)"));
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES (3, "
                            "'t', 'Tonnes', 'M', 1000, True, False)"));
        // Has to follow the insert for the list to take in unit 3; TearDown destroys the list
        // again.
        Units::RefreshUnitsList();
        // One bag holds 20 of unit 3, which is what turns the class price of 300 into 6000 a bag
        // and 2 bags into 40 t on the records.
        Exec(QStringLiteral("INSERT INTO Packages (PackID, PackName, ShortName, Multiples, UnitID, HarvestUnit) VALUES "
                            "(5, 'Bulka bag', 'bb', 20, 3, True)"));
        // SpecialHarvestUnits goes with the split of loads over areas that EnterLoads expects on
        // the page; the cotton test sets it back to False.
        Exec(QStringLiteral("UPDATE CropNames SET HarvestUnit = 3, HarvestUnitPer = 3, SpecialHarvestUnits = True "
                            "WHERE CropID = 5"));
        ExecValues(QStringLiteral("INSERT INTO HarvestClasses (CropID, Class, IsCurrent, BasePrice, ClientID) VALUES "
                                  "(5, 'APW', True, 300, 1)"));
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) VALUES (1, 3, 'Silo')"));
        ExecValues(QStringLiteral("INSERT INTO HarvMonMaster (HarvMonId, Item) VALUES (1, 'Moisture')"));
        // EnterLoads only updates reading rows and never inserts one, so a row for this item must
        // already exist once a load is posted.
        ExecValues(QStringLiteral("INSERT INTO HarvMonSel (HarvMonId, CropID) VALUES (1, 5)"));
        // A second wheat crop of 10 on the Vines.
        ExecValues(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, Year, CropCode, CropID, VarietyID, Area, "
                                  "IsActive, PABRID) VALUES (1, 13, '2024', 'B', 5, 51, 10, True, 0)"));
    }
    void TearDown() override
    {
        // Empties the shared hooks entry, so that the job editor set up by one test is not still
        // hooked in for the next.
        Registry::Entry<PadWizGlobals::TJobEditorHooks>() = {};
        for (int activity : {1, 8, 9, 10, 12, 14})
            PadWizard::UnregisterPageFactory(activity);
        // The list goes before the base class takes down the fixture, the reverse of the order in
        // SetUp.
        Units::DestroyUnitsList();
        TSprayJobFixture::TearDown();
    }

    static std::function<void()> ChooseHarvest()
    {
        // The step list is built before the wizard exists, so WizardForm may only be read inside
        // the lambda, which runs in the wizard's modal loop.
        return [] {
            auto *f = static_cast<TPadWizardForm *>(WizardForm->FirstPage.data());
            // The operation is found by its text, so its position among the fixture's other
            // operations does not matter.
            for (int i = 0; i < f->lbOperations->count(); ++i)
                if (f->lbOperations->item(i)->text().contains(QLatin1String("Harvest")))
                    f->lbOperations->setCurrentRow(i);
            f->rbActual->setChecked(true);
            // Machinery and manual tasks can be disabled in the operation; ticking everything
            // makes sure both pages come up for the two EnterMethod steps.
            for (int i = 0; i < f->ActivitiesList->count(); ++i)
                f->ActivitiesList->item(i)->setCheckState(Qt::Checked);
        };
    }
    // Top, Creek and the Vines' wheat; Top worked on 30 of its 60.
    static std::function<void()> PickWheat()
    {
        return [] {
            auto *page = Page<TAreaPanelForm>();
            ASSERT_TRUE(page);
            // The crop code is needed beside the paddock because the Vines' wheat is crop B, added
            // in SetUp, while the other two are crop A.
            for (const auto &[pdk, code] :
                 {std::pair{CF::PdkTop, "A"}, std::pair{CF::PdkCreek, "A"}, std::pair{CF::PdkVines, "B"}}) {
                TAreaInfo *found = nullptr;
                TMultiOutline *outline = page->moCroppedAreas;
                // Outline items count from 1 up to and including ItemCount. AreaOf can give null
                // for an item, hence the test before its fields are read.
                for (int i = 1; i <= outline->ItemCount() && !found; ++i)
                    if (TAreaInfo *item = ListFillAreaRows::AreaOf(outline->Items(i)->Data);
                        item && item->PdkID == pdk && item->CropCode == QLatin1String(code))
                        found = item;
                // A failed ASSERT inside a lambda leaves this step only; the steps queued after it
                // still run and may report failures that follow from this one.
                ASSERT_TRUE(found) << pdk;
                page->AddSelection(found);
            }
            auto *grid = page->grdSelectedAreas;
            // Row 0 is the heading, so areas start at row 1. Column 5 takes the worked area: with
            // Top at 30 the job totals 30 + 40 + 10 = 80, the divisor behind all the later shares.
            for (int r = 1; r < grid->RowCount(); ++r)
                if (TAreaInfo *a = ListFillAreaRows::AreaOf(Global::GridObject(grid, 0, r));
                    a && a->PdkID == CF::PdkTop)
                    grid->ApplyEdit(5, r, QStringLiteral("30"));
        };
    }
    static void Set(TDataSet *Rows, const char *Name, const QVariant &V)
    {
        // Writing through the field instead of by SQL lets the page react: setting Class fills
        // BasePrice, and setting TotalValue fills Premiums and UnitPrice. An empty QVariant stores
        // null.
        Rows->FieldByName(QLatin1String(Name))->SetValue(V);
    }
    // L1: 2 bags at the class's 6000 a bag less 120; load 2 (no ID): 14 t with a moisture of 11.5; L3: 24 t split by
    // hand (Top 6, the rest spread), its value typed as 7440 (310 a unit: a premium of 10).
    static std::function<void()> EnterLoads()
    {
        return [] {
            auto *page = Page<THarvPanelForm>();
            ASSERT_TRUE(page);
            EXPECT_TRUE(page->QtyPerAreaMode);
            TovQuery *rows = page->NewRecs.get();
            rows->Append();
            Set(rows, "Receipt", QStringLiteral("L1"));
            Set(rows, "PackID", 5);
            Set(rows, "Class", QStringLiteral("APW"));
            EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("BasePrice"))->AsFloat(), 6000);
            // The discount is per bag here: 6000 - 120 = 5880 a bag, which reaches the records as
            // 5880 / 20 = 294 a tonne with a discount of 6.
            Set(rows, "Discounts", 120);
            Set(rows, "TotUnits", 2);
            Set(rows, "HarvDestID", 3);
            rows->Post();

            // The new row starts with the values of L1, so whatever must differ is set again, even
            // to zero. The destination is left alone and stays 3, as the saved records show.
            rows->Append();
            // With no receipt given, the load is saved under its number, so the records list it as
            // 2.
            Set(rows, "Receipt", QVariant());
            Set(rows, "PackID", 0);
            Set(rows, "Class", QStringLiteral("APW"));
            Set(rows, "Discounts", 0);
            Set(rows, "TotUnits", 14);
            rows->Post();
            // Runs after Post, while the row is still current and its key can be read, and before
            // the next Append, because L3 is expected to start with this 11.5.
            ExecValues(QStringLiteral("UPDATE HarvRecsMonWork SET MonItemValue = 11.5 WHERE HarvRecsKey = %1")
                           .arg(rows->FieldByName(QStringLiteral("HarvRecsKey"))->AsInteger()),
                       Work);

            rows->Append();
            Set(rows, "Receipt", QStringLiteral("L3"));
            Set(rows, "PackID", 0);
            Set(rows, "Class", QStringLiteral("APW"));
            Set(rows, "Discounts", 0);
            // Queued before the dialog opens, since QtyPerAreaDlg does not return until the dialog
            // closes; the timer fires inside the dialog's own loop. No wizard step can cut in,
            // because the next one is scheduled only after this step returns.
            QTimer::singleShot(0, [] {
                auto *form = qobject_cast<TPickHarvQtyPerAreaForm *>(QApplication::activeModalWidget());
                ASSERT_TRUE(form);
                // Automatic allocation has to be on before the figures go in. By worked area Top
                // would get 24 x 30 / 80 = 9; typing 6 leaves 18 for the other two, 18 x 40 / 50 =
                // 14.4 and 18 x 10 / 50 = 3.6.
                form->cbxAutoMode->setChecked(true);
                form->edTotUnits->SetValue(24);
                TovTable *t = form->tbPickRecs();
                // The key is paddock, year and crop code run together: 10, 2024 and A give
                // 102024A.
                ASSERT_TRUE(t->Locate(QStringLiteral("PdkIDYearCropCode"), QStringLiteral("102024A")));
                t->Edit();
                t->FieldByName(QStringLiteral("Qty"))->SetAsFloat(6);
                t->Post();
                form->OK()->click();
            });
            // Returns once the queued lambda has clicked OK, and the row then carries the dialog's
            // total of 24.
            page->QtyPerAreaDlg();
            EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("TotUnits"))->AsFloat(), 24);
            Set(rows, "TotalValue", 7440);
            EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("Premiums"))->AsFloat(), 10);
            EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("UnitPrice"))->AsFloat(), 310);
            rows->Post();
        };
    }
    // Costed by the job's 40 harvest units.
    static void CostedByHarvest(TDataSet *Rows)
    {
        // The 40 adds the loads as entered, 2 bags + 14 + 24. Converted to tonnes the loads would
        // come to 40 + 14 + 24 = 78, so a change of packaging changes the cost base.
        EXPECT_DOUBLE_EQ(Rows->FieldByName(QStringLiteral("CostUnit"))->AsFloat(), 40);
    }

    // The editor opened on the job's row of the record table on the paddock's crop; Step runs once it shows.
    static bool EditJob(const QString &Job, int RecsID, int PdkID, const QString &CropCode,
                        const std::function<void()> &Step)
    {
        // Open runs to its end before RunModalSteps returns, so its lambda can capture the
        // arguments by reference.
        return RunModalSteps(
            {Step},
            [&] {
                // Stands in for the diary row a user would open: the job, its date, the record
                // table and one of its areas. One area is enough, as the editor loads the job's
                // others from the records.
                TDiaryGridRowInfo row;
                row.JobNo = Job.toInt();
                row.TheDate = 45453;
                row.RecsID = quint8(RecsID);
                row.Year = CF::SeasonNew;
                row.PdkID = PdkID;
                row.CropCode = CropCode;
                bool changed = false;
                return PadEditRecs::EditJob(row, changed);
            },
            [] { return PadEditRecsForm && PadEditRecsForm->isVisible(); },
            [] {
                // Queued behind Step, so it is reached only when the form is still up, for example
                // after an ASSERT that left Step before its click on Save. Without it the modal
                // loop would not end.
                if (PadEditRecsForm)
                    PadEditRecsForm->Cancel->click();
            });
    }

    // Every business column of the job's records, keys and URIs left out.
    QStringList Snapshot()
    {
        // The test slices this list by position: 9 harvest rows, 9 readings, then 3 machinery and
        // 3 manual rows. A table added anywhere but at the end shifts those slices.
        QStringList rows;
        // The table name in front keeps rows of different tables apart and shows in a failed
        // comparison which table differs.
        const auto add = [&rows](const char *Name, const QStringList &Rows) {
            for (const QString &r : Rows)
                rows << QLatin1String(Name) + QLatin1Char(':') + r;
        };
        // Saving again gives the records new keys, so only whether a key is present is compared.
        // The sort order matters for the same reason: rewritten rows need not come back in their
        // former order.
        add("HarvRecs", QueryRows(QStringLiteral("SELECT PdkID, CropCode, Receipt, Class, TotUnits, PackID, UnitPrice, "
                                                 "Discounts, Premiums, HarvDestID, Area, HarvRecsKey IS NULL FROM "
                                                 "HarvRecs WHERE TheDate = %1 ORDER BY PdkID, Receipt")
                                      .arg(SprayJob::Day)));
        add("HarvRecsMon", QueryRows(QStringLiteral("SELECT r.PdkID, r.Receipt, m.HarvMonID, m.MonItemValue FROM "
                                                    "HarvRecsMon m INNER JOIN HarvRecs r ON r.HarvRecsKey = "
                                                    "m.HarvRecsKey WHERE r.TheDate = %1 ORDER BY r.PdkID, r.Receipt")
                                         .arg(SprayJob::Day)));
        add("MachRecs", QueryRows(QStringLiteral("SELECT PdkID, Area, MethodID, Hours, OHeads, Fuel, Labour, Contract, "
                                                 "TotCst FROM MachRecs WHERE TheDate = %1 ORDER BY PdkID")
                                      .arg(SprayJob::Day)));
        add("ManuRecs", QueryRows(QStringLiteral("SELECT PdkID, Area, MethodID, Hours, Labour, Contract, TotCst FROM "
                                                 "ManuRecs WHERE TheDate = %1 ORDER BY PdkID")
                                      .arg(SprayJob::Day)));
        return rows;
    }
};

TEST_F(HarvestJob, ThreeLoadsOverThreeAreasWithCostsPerHarvestUnitAndTheEditorsRoundTrip)
{
    // Each Next belongs between two page steps, since a step looks for its own page. The header is
    // given no hours and gets 80 area units / 10 an hour = 8; carting is given its 4. ASSERT is
    // used because everything below reads what this run saved.
    ASSERT_TRUE(Run({ChooseHarvest(), Next(), PickWheat(), Next(), EnterLoads(), Next(),
                     EnterMethod<TMachPanelForm>(71, 0, CostedByHarvest), Next(),
                     EnterMethod<TManuPanelForm>(72, 4, CostedByHarvest), Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    // Worked areas 30, 40, 10 of 80. L1 (2 bags) and load 2 (14 t) spread by worked area: 0.75, 1, 0.25 bags
    // (15, 20, 5 t at 6000 / 20 = 300 less 6) and 5.25, 7, 1.75 t; L3 6, then 18 over 40 and 10: 14.4 and 3.6.
    const QStringList before = Snapshot();
    // Each load after the first starts as its copy (destination, discount) with the last load's readings.
    EXPECT_EQ(before.mid(0, 9),
              (QStringList{"HarvRecs:10|A|2|APW|5.25|0|300|0|0|3|0|0", "HarvRecs:10|A|L1|APW|15|5|294|6|0|3|0|0",
                           "HarvRecs:10|A|L3|APW|6|0|310|0|10|3|0|0", "HarvRecs:11|A|2|APW|7|0|300|0|0|3|0|0",
                           "HarvRecs:11|A|L1|APW|20|5|294|6|0|3|0|0", "HarvRecs:11|A|L3|APW|14.4|0|310|0|10|3|0|0",
                           "HarvRecs:13|B|2|APW|1.75|0|300|0|0|3|0|0", "HarvRecs:13|B|L1|APW|5|5|294|6|0|3|0|0",
                           "HarvRecs:13|B|L3|APW|3.6|0|310|0|10|3|0|0"}));
    // A load's reading is stored once for each area's record, so 3 loads over 3 areas give 9 rows.
    // L1 keeps 0, as its reading was never entered.
    EXPECT_EQ(before.mid(9, 9),
              (QStringList{"HarvRecsMon:10|2|1|11.5", "HarvRecsMon:10|L1|1|0", "HarvRecsMon:10|L3|1|11.5",
                           "HarvRecsMon:11|2|1|11.5", "HarvRecsMon:11|L1|1|0", "HarvRecsMon:11|L3|1|11.5",
                           "HarvRecsMon:13|2|1|11.5", "HarvRecsMon:13|L1|1|0", "HarvRecsMon:13|L3|1|11.5"}));
    // 40 harvest units: each area's share of them is 0.75 + 5.25 + 6 = 12, 22.4 and 5.6 (0.3, 0.56, 0.14). The header:
    // 10 a unit over 80 area units is 5 an area unit, the area's cost 10 a unit of its share; its 8 hours by area.
    // Carting: 2 a unit, 1 an area unit, 4 hours by area.
    EXPECT_EQ(before.mid(18), (QStringList{"MachRecs:10|30|71|3|1.5|0|0|0|120", "MachRecs:11|40|71|4|2.8|0|0|0|224",
                                           "MachRecs:13|10|71|1|0.7|0|0|0|56", "ManuRecs:10|30|72|1.5|0.3|0|24",
                                           "ManuRecs:11|40|72|2|0.56|0|44.8", "ManuRecs:13|10|72|0.5|0.14|0|11.2"}));
    EXPECT_EQ(
        QueryRows(
            QStringLiteral("SELECT HarvRecs, MachRecs, ManuRecs FROM PA_Diary WHERE TheDate = %1").arg(SprayJob::Day)),
        QStringList{"True|True|True"});
    // The Creek's summary: its loads' income (20 x 294 + 7 x 300 + 14.4 x 310) and its header and carting.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TotInc FROM CropStats WHERE PdkID = 11 AND Year = '2024' AND CropCode = "
                                       "'A'")),
              QStringList{"12444"});

    // The editor: one row per load, L1 back in bags at the bag's prices, each load's areas under its new key.
    const QString job =
        Scalar(QStringLiteral("SELECT First(JobNo) FROM HarvRecs WHERE TheDate = %1").arg(SprayJob::Day));
    // Clears the areas and totals left by the wizard, so that what the editor shows can only come
    // from the saved records.
    WizardData().Reset();
    QStringList loaded, split;
    const bool saved = EditJob(job, 7, CF::PdkCreek, QStringLiteral("A"), [&] {
        // Read inside the step because the work tables hold the job as loaded at this point,
        // before Save. The results go out by reference and are compared after the editor closes.
        loaded = QueryRows(QStringLiteral("SELECT Receipt, TotUnits, PackID, UnitPrice, BasePrice, Discounts, "
                                          "Premiums, TotalValue FROM HarvRecsWork ORDER BY Receipt"),
                           true);
        split = QueryRows(QStringLiteral("SELECT w.Receipt, a.PdkIDYearCropCode, a.Qty FROM "
                                         "HarvRecsQtyPerAreaWork a INNER JOIN HarvRecsWork w ON "
                                         "w.HarvQtyPerAreaKey = a.HarvQtyPerAreaKey ORDER BY w.Receipt, "
                                         "a.PdkIDYearCropCode"),
                          true);
        PadEditRecsForm->Save->click();
    });
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(saved);
    // The areas' records are added up and turned back into packages: L1 is (15 + 20 + 5) / 20 = 2
    // bags at 294 x 20 = 5880. The base price is worked back from the price: 5880 + 120 = 6000,
    // and for L3 310 - 10 = 300.
    EXPECT_EQ(loaded,
              (QStringList{"2|14|0|300|300|0|0|4200", "L1|2|5|5880|6000|120|0|11760", "L3|24|0|310|300|0|10|7440"}));
    EXPECT_EQ(split, (QStringList{"2|102024A|5.25", "2|112024A|7", "2|132024B|1.75", "L1|102024A|0.75", "L1|112024A|1",
                                  "L1|132024B|0.25", "L3|102024A|6", "L3|112024A|14.4", "L3|132024B|3.6"}));
    EXPECT_EQ(Snapshot(), before);
}

// Hay cut on 10 of Top's 40 sown: the wizard offers the hay page with the area's variety, the sowing splits, the hay
// goes under the new crop code; the editor opens the hay job on that code and saves it unchanged.
TEST_F(HarvestJob, HayCutOnPartOfASownCropThroughTheWizardAndTheEditor)
{
    // The straw and fodder activities get the same page, each its own.
    for (int activity : {THarvOtherPanelForm::StrawActivity, THarvOtherPanelForm::FodderActivity}) {
        // The page is made outside the wizard, so the unique_ptr owns it and deletes it at the end
        // of each round.
        std::unique_ptr<QWidget> form(PadWizard::CreatePage(activity));
        auto *page = qobject_cast<THarvOtherPanelForm *>(form.get());
        ASSERT_TRUE(page) << activity;
        EXPECT_EQ(page->ActivityID, activity);
    }
    ExecValues(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, UsesCroppedAreas, "
                              "MultipleAllowed, UniqueCrops, NeedArea) VALUES (10, 'Hay Production', 0, -1, -1, -1, 0, "
                              "0)"));
    ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                              "(1140, 10, 0, 'Hay Production')"));
    // Hay is the operation's only page after the areas and has CanFinish set, so the run below
    // ends there with Finish.
    ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                              "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1140, 1, 0, 0, 0, -1, -1), (1, "
                              "1140, 2, 10, -1, 0, -1, -1)"));
    // A cost of 400 over 40 is 10 an area unit, which makes the split easy to check: 300 stays
    // with 30 and 100 goes with 10.
    Exec(QStringLiteral("UPDATE CropRecs SET Area = 40, WorkedArea = 40, TotCst = 400 WHERE JobNo = %1")
             .arg(int(CF::JobSowing)));
    // The hay operation lists the crops that are not fodder, the wheat without a crop type among them.
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropNames WHERE CropID = 5 AND CropType IS NULL")), "1");
    const auto chooseHay = [] {
        auto *f = static_cast<TPadWizardForm *>(WizardForm->FirstPage.data());
        for (int i = 0; i < f->lbOperations->count(); ++i)
            if (f->lbOperations->item(i)->text().contains(QLatin1String("Hay")))
                f->lbOperations->setCurrentRow(i);
        f->rbActual->setChecked(true);
    };
    const auto pickTop = [] {
        auto *page = Page<TAreaPanelForm>();
        ASSERT_TRUE(page);
        TMultiOutline *outline = page->moCroppedAreas;
        for (int i = 1; i <= outline->ItemCount(); ++i)
            if (TAreaInfo *item = ListFillAreaRows::AreaOf(outline->Items(i)->Data);
                item && item->PdkID == CF::PdkTop && item->CropCode == QLatin1String("A"))
                page->AddSelection(item);
        auto *grid = page->grdSelectedAreas;
        // The heading and exactly one area. The loop above does not stop at its first match, so
        // this also catches an area added twice, and it makes row 1 certain to be Top.
        ASSERT_EQ(grid->RowCount(), 2);
        grid->ApplyEdit(5, 1, QStringLiteral("10"));
    };
    QString title;
    const auto enterHay = [&title] {
        auto *page = Page<THarvOtherPanelForm>();
        ASSERT_TRUE(page);
        title = page->DialogTitle->text();
        EXPECT_EQ(WizardForm->property("HelpContext").toInt(), 9881) << "the hay page's own topic";
        ASSERT_EQ(WizardData().AreaList->Count(), 1);
        EXPECT_EQ(WizardData().AreaList->Items(0)->VarietyID, CF::VarietyMace);
        EXPECT_EQ(WizardData().AreaList->Items(0)->CropID, CF::CropWheat);
        TovQuery *rows = page->NewRecs.get();
        ASSERT_EQ(rows->RecordCount(), 1);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("VarietyId"))->AsInteger(), CF::VarietyMace);
        // The page has already made the row from the area's variety, so it is edited; an Append
        // would give a second row.
        rows->Edit();
        rows->FieldByName(QStringLiteral("UnitPrice"))->SetAsFloat(100);
        rows->FieldByName(QStringLiteral("TotUnits"))->SetAsFloat(50);
        // Yield is over the worked area, not the area sown: 50 / 10 = 5, where the full 40 would
        // give 1.25.
        EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("YieldPer"))->AsFloat(), 5);
        EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("Income"))->AsFloat(), 5000);
        rows->Post();
        WizardForm->resize(900, 500);
        // A picture is written only when the variable names a folder; no check depends on it.
        if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
            WizardForm->grab().save(dir + QStringLiteral("/harvest-other-hay.png"));
    };
    ASSERT_TRUE(Run({chooseHay, Next(), pickTop, Next(), enterHay, Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(title, QStringLiteral("Hay Production"));
    // The sowing's 40 and its cost of 400 are divided between the two codes with nothing lost: 30
    // and 300 stay on A, 10 and 100 move to C.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CropCode, Area, WorkedArea, TotCst FROM CropRecs WHERE PdkID = 10 ORDER "
                                       "BY CropCode")),
              (QStringList{"A|30|30|300", "C|10|10|100"}));
    const auto records = [] {
        return QueryRows(QStringLiteral("SELECT PdkID, CropCode, HarvType, Area, VarietyId, CropId, TotUnits, "
                                        "UnitPrice, PackID, HarvRecsKey IS NULL FROM HarvRecsOther WHERE TheDate = %1")
                             .arg(SprayJob::Day));
    };
    const QStringList saved = records();
    EXPECT_EQ(saved, QStringList{"10|C|H|10|51|5|50|100|0|0"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT HayRecs FROM PA_Diary WHERE TheDate = %1").arg(SprayJob::Day)), "True");
    // The copy of the sowing keeps its date: the diary marks a sowing on 6/05/2024.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CropRecs FROM PA_Diary WHERE TheDate = 45418")), "True");

    const QString job =
        Scalar(QStringLiteral("SELECT First(JobNo) FROM HarvRecsOther WHERE TheDate = %1").arg(SprayJob::Day));
    WizardData().Reset();
    QStringList loaded;
    // Opened on crop C, the code the split gave the hay; Top's crop A has no hay record.
    const bool edited = EditJob(job, 12, CF::PdkTop, QStringLiteral("C"), [&] {
        loaded = QueryRows(
            QStringLiteral("SELECT VarietyId, TotUnits, UnitPrice, Income, YieldPer FROM HarvRecsOtherWork"), true);
        EXPECT_EQ(PadEditRecsForm->HelpContext, 9881);
        PadEditRecsForm->Save->click();
    });
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(edited);
    EXPECT_EQ(loaded, QStringList{"51|50|100|5000|5"});
    EXPECT_EQ(records(), saved);
    // Still two sowing records: saving from the editor does not split the crop a second time.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropRecs WHERE PdkID = 10")), "2");
}

// A two-area cotton delivery in the editor: each area's record keeps the whole module; the module kept takes its
// ginning rows to its new record, the module deleted takes its rows with it, logged.
TEST_F(HarvestJob, ACottonDeliveryInTheEditorKeepsWholeModulesAndFollowsItsGinningRows)
{
    // The client's cotton crops, as loading it finds them.
    dBLists::CottonCrops = true;
    // The flag is global, and a failed ASSERT returns early from the test; the guard resets it on
    // every way out.
    const auto cottonFlag = qScopeGuard([] { dBLists::CottonCrops = false; });
    Exec(QStringLiteral("UPDATE CropNames SET CropType = 'Cotton', SpecialHarvestUnits = False WHERE CropID = 5"));
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES "
                                          "('CottRecs', 'AutoRecID', 0, -1)"));
    // Placed after the FieldList row and the configuration are set, so that the next
    // GetEditOrDelete does not go on using an object made before them.
    EditOrDelete::FreeEditOrDelete();
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);
    const auto logOff = qScopeGuard([] { EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(false); });

    // The job as the delivery page saves it: modules M-1 (100, lint 40) and M-2 (80, lint 30) on Top and Creek.
    TWizardData &d = WizardData();
    d.Reset();
    d.Year = CF::SeasonNew;
    d.TheDate = 45453;
    d.JobNo = 990;
    for (const auto &[pdk, worked] : {std::pair{CF::PdkTop, 30.0}, std::pair{CF::PdkCreek, 40.0}}) {
        auto area = std::make_unique<TAreaInfo>();
        area->LoadForPaddock(pdk);
        area->Year = CF::SeasonNew;
        area->CropCode = QStringLiteral("A");
        area->CropID = CF::CropWheat;
        area->WorkedArea = worked;
        // Ownership passes to the list and the local pointer is empty afterwards, so every field
        // has to be filled before this line.
        d.AreaList->Add(std::move(area));
    }
    // Must follow the last Add, since the totals are worked out from the area list, and come
    // before the post that works with the areas.
    PadWizGlobals::CalcJobAreaTotals();
    ExecValues(QStringLiteral("INSERT INTO HarvRecsWork (Receipt, TotUnits, TotCottonUnits, UnitPrice, HarvRecsKey, "
                              "Applied) VALUES ('M-1', 100, 40, 2, 0, 0), ('M-2', 80, 30, 2, 0, 0)"),
               Work);
    {
        // The inner block closes the query before its table is emptied below.
        std::unique_ptr<TovQuery> rows =
            dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM HarvRecsWork"), dbUtil::ooReRaise);
        PanelPost::THarvPostState state;
        state.Cotton = true;
        ASSERT_TRUE(PanelPost::PostHarvRecsData(rows.get(), state));
    }
    ExecValues(QStringLiteral("DELETE FROM HarvRecsWork"), Work);
    const auto records = [] {
        return QueryRows(QStringLiteral("SELECT PdkID, Receipt, TotUnits, TotCottonUnits, TurnOut, TrashKg FROM "
                                        "HarvRecs WHERE JobNo = 990 ORDER BY PdkID, Receipt"));
    };
    const QStringList before = records();
    // Both areas carry the full 100 and 40 of M-1, where a grain load would be divided. Turnout is
    // lint over module weight in per cent: 40 / 100 gives 40 and 30 / 80 gives 37.5.
    ASSERT_EQ(before, (QStringList{"10|M-1|100|40|40|100", "10|M-2|80|30|37.5|80", "11|M-1|100|40|40|100",
                                   "11|M-2|80|30|37.5|80"}));
    const auto keyOf = [](int Pdk, const char *Module) {
        // Returns a subquery, not a key, so it is looked up afresh each time. That lets the same
        // call find the new record's key after the editor has saved.
        return QStringLiteral("(SELECT HarvRecsKey FROM HarvRecs WHERE JobNo = 990 AND PdkID = %1 AND Receipt = '%2')")
            .arg(Pdk)
            .arg(QLatin1String(Module));
    };
    Exec(QStringLiteral("INSERT INTO CottRecs (ClientID, PdkID, Year, CropCode, HarvRecsKey, MicronID) SELECT 1, 10, "
                        "'2024', 'A', %1, 1")
             .arg(keyOf(10, "M-1")));
    // MicronID 1 marks the ginning row of M-1 and 2 that of M-2, so the rows can be told apart
    // once their keys have changed.
    Exec(QStringLiteral("INSERT INTO CottRecs (ClientID, PdkID, Year, CropCode, HarvRecsKey, MicronID) SELECT 1, 10, "
                        "'2024', 'A', %1, 2")
             .arg(keyOf(10, "M-2")));
    d.Reset();

    QStringList loaded;
    const bool saved = EditJob(QStringLiteral("990"), 7, CF::PdkTop, QStringLiteral("A"), [&] {
        auto *page = qobject_cast<THarvPanelForm *>(PadEditRecsForm->FindPanelForm(14));
        ASSERT_TRUE(page);
        loaded = QueryRows(
            QStringLiteral("SELECT Receipt, TotUnits, TotCottonUnits FROM HarvRecsWork ORDER BY Receipt"), true);
        TovQuery *rows = page->NewRecs.get();
        ASSERT_TRUE(rows->Locate(QStringLiteral("Receipt"), QStringLiteral("M-2")));
        // Removes the load from the work table only; the saved records and the ginning rows change
        // with the Save below.
        rows->Delete();
        PadEditRecsForm->Save->click();
    });
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(saved);
    EXPECT_EQ(loaded, (QStringList{"M-1|100|40", "M-2|80|30"}));
    EXPECT_EQ(records(), (QStringList{"10|M-1|100|40|40|100", "11|M-1|100|40|40|100"}));
    // One row is left, M-1's, and the comparison gives -1, true, because it now points at the key
    // of the newly saved record.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT c.MicronID, c.HarvRecsKey = %1 FROM CottRecs c").arg(keyOf(10, "M-1"))),
              QStringList{"1|-1"});
    // Only the row of M-2 is logged as deleted; the row of M-1 was carried over to its new record
    // and leaves no deletion behind.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM EditDelete WHERE TableName = 'CottRecs' AND EditOrDelete = "
                                    "'D'")),
              "1");
}

} // namespace
