/*
 * Drives the activity wizard through a list of small closures, one per user action, against a
 * database seeded for a spray job. The base fixture prepares the map store, settings and cropping
 * data; the derived one adds the operation, consumables, batch rules and page factories, and
 * supplies the steps. Making a step does nothing yet: it returns a lambda that looks up the
 * wizard's form or page when it runs. The list given to Run must therefore follow the page order,
 * with Next between pages and Finish at the end. Set-up changes process-wide settings, hooks and
 * registries, which the tear-downs put back.
 */
#pragma once
// The spray job of the activity wizard, offscreen, on the cropping fixture: the map store and settings, the spray
// operation with its sundry and manual pages, the chemicals and the batch rules, and the wizard steps of a user who
// records a two-area job (worked areas 60 and 40) of a herbicide with targets and two batches and a wetting agent,
// three weather rows, band 50 % and 30 % of the cost in the next season.

#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "tests/vek/entry/WizardSteps.h"
#include "vek/db/FarmFilterServices.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "lib/ovmapbase/MapManager.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFillAreaRows.h"
#include "vek/entry/panels/ChemPanel.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/entry/panels/SundPanel.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/forms/PadWizardPages.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/records/PadGlobals.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/base/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace SprayJob {

// These ids have to agree with the rows inserted in SetUp: 301 and 302 are the chemicals, 201 the
// sundry item, and 9 the manual activity, last in the operation's order.
constexpr int ConHerbicide = 301, ConWetter = 302, ItemGloves = 201, FailingActivity = 9;
// 10/06/2024, the job's day.
inline const QString Day = QString::number(45453);

} // namespace SprayJob

// The cropping client of the activity wizard's tests: a map store with one map, the settings store as start-up
// points it, the cropping fixture; the job context and the data-entry map are cleared after each test.
class TEntryJobFixture : public TVekDataFixture {
protected:
    // The map store is a file of its own under Dir(). Its alias must be added before the insert
    // into Maps, which reaches the store by that name. The farm filter is refreshed last, once the
    // cropping rows exist.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        const QString store = Dir() + QStringLiteral("/map.db");
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), store);
        ovData::ovSession()->AddStandardAlias(PadGlobals::MapStoreDatabase, store);
        ExecValues(QStringLiteral("INSERT INTO Maps (MapID, MapName, MapType) VALUES (5, 'Farm', 0)"),
                   PadGlobals::MapStoreDatabase);
        // The map manager is one shared object, so it is cleared here as well as in TearDown, and
        // a test starts without maps held from before.
        TMapManager::Instance()->Clear();
        SettingsStoreFixture::Use();
        CroppingFixture::Build();
        // The area page's lists keep to the user's farm filter, read as a client opens.
        FarmFilterServices::RefreshFarmFilter();
    }
    // Job context, wizard data and the data-entry map go first, then the map manager, and the
    // alias of the map store after them. The base tear-down comes last, as its set-up came first.
    void TearDown() override
    {
        PABR::ResetPABRContext();
        WizardData().Reset();
        PadGlobals::ReleaseDataEntryMap();
        TMapManager::Instance()->Clear();
        SettingsStoreFixture::Release();
        ovData::ovSession()->DeleteAlias(PadGlobals::MapStoreDatabase);
        TVekDataFixture::TearDown();
    }
};

class TSprayJobFixture : public TEntryJobFixture {
protected:
    // The lookup rows are in place before a wizard is opened, since the operation and activity
    // lists in Choose are searched for the names inserted here.
    void SetUp() override
    {
        TEntryJobFixture::SetUp();
        // In these flag columns -1 is true and 0 false. The areas activity (0) is the one row with
        // NeedArea set.
        ExecValues(QStringLiteral(
            "INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, UsesCroppedAreas, MultipleAllowed, "
            "UniqueCrops, NeedArea) VALUES (0, 'Areas', 0, -1, -1, -1, 0, -1), (3, 'Chemical Applications', 0, -1, "
            "-1, -1, 0, 0), (16, 'Sundries', 0, -1, -1, -1, 0, 0), (9, 'Manual Tasks', 0, -1, -1, -1, 0, 0)"));
        ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                                  "(1143, 3, 0, 'Chemical Applications')"));
        // ProcessOrder gives the page order: areas, spray, sundries, manual. The first two cannot
        // be switched off (CanDisable 0); sundries start enabled and manual tasks disabled, which
        // is why Choose sets both of these itself. The areas page is the one without CanFinish, so
        // a job is finished from a later page.
        ExecValues(QStringLiteral(
            "INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
            "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1143, 1, 0, 0, 0, -1, -1), "
            "(1, 1143, 2, 3, -1, 0, -1, -1), (1, 1143, 3, 16, -1, -1, -1, -1), (1, 1143, 4, 9, -1, -1, 0, -1)"));
        // The default rates and costs feed the expected figures: 1.5 at cost 10 per area unit for
        // 301, and 0.2 at cost 5 per 100 of water for 302, told apart by DefaultRateType 0 and 1.
        // Both chemicals have the same application and purchase unit, so no conversion enters the
        // sums.
        ExecValues(QStringLiteral(
            "INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, CurrentlyInUse, DefaultRateType, "
            "DefaultRate, Cost, ApplUnits, PurchUnits) VALUES (1, 301, 'Glyphosate', 2, 'H', -1, 0, 1.5, 10, 6, 6), "
            "(1, 302, 'Wetter', 2, 'W', -1, 1, 0.2, 5, 6, 6), (1, 201, 'Gloves', 4, NULL, -1, 0, 0, 0, NULL, NULL)"));
        // A global flag; TearDown switches it off again for tests that expect the band option to
        // be off.
        ProgramOptions::Flags().ChemicalsBAndC = true;
        // The rules object is made here and released by FreeInventoryBatchNoTracking in TearDown.
        // Both the general and the herbicide flag are set, which is why EnterSpray gives batches
        // to the herbicide line.
        TInventoryBatchNoTracking *rules = BatchNoTracking::CreateInventoryBatchNoTracking(false);
        rules->Mandatory = true;
        rules->Chemicals.Herbicide.Mandatory = true;
        EntryPanels::RegisterEntryPanels();
        PadWizardPages::RegisterAreaPage();
        // Answers a text prompt as accepted with its text unchanged, so no dialog waits for a user
        // while the steps run.
        Registry::Entry<AreaPanel::TAskTextHook>() = [](const QString &, const QString &, QString &) { return true; };
    }
    // Removes the factories of activities 0, 3 and 16. A test that registers a page for another
    // activity has to unregister it itself.
    void TearDown() override
    {
        PadWizard::UnregisterPageFactory(0);
        PadWizard::UnregisterPageFactory(3);
        PadWizard::UnregisterPageFactory(16);
        Registry::Entry<PadWizard::TAreaPageHooks>() = {};
        Registry::Entry<AreaPanel::TAskTextHook>() = nullptr;
        // A static setting that outlives the wizard, so it is put back to true and a test with
        // unlinked areas does not change how the next one starts.
        AreaPanel::LinkAllAreasAsOneJob = true;
        ProgramOptions::Flags().ChemicalsBAndC = false;
        BatchNoTracking::FreeInventoryBatchNoTracking();
        TEntryJobFixture::TearDown();
    }

    // Gives null when no wizard is open or the current page is of another class. Steps assert on
    // the result, so a list that is out of step with the pages fails at that point and not on a
    // bad cast.
    template <class T> static T *Page()
    {
        return ovWizard::WizardForm ? qobject_cast<T *>(ovWizard::WizardForm->CurrentForm.data()) : nullptr;
    }

    // The second lambda opens the wizard and the steps are played against it. The date must be the
    // same day as Day, or queries by TheDate find no rows. The result tells whether the job was
    // saved.
    static bool Run(const std::vector<std::function<void()>> &Steps)
    {
        return RunWizardSteps(Steps, [] {
            TDateTime date = SysUtils::EncodeDate(2024, 6, 10);
            return PadWizard::ShowPadWizard(date, CroppingFixture::SeasonNew, -999);
        });
    }
    // Has to be the first step, as it works on the wizard's first page. Rows are found by their
    // text, so the list order does not matter.
    static std::function<void()> Choose(bool WithSundries, bool WithFailing = false)
    {
        return [WithSundries, WithFailing] {
            auto *f = static_cast<TPadWizardForm *>(ovWizard::WizardForm->FirstPage.data());
            for (int i = 0; i < f->lbOperations->count(); ++i)
                if (f->lbOperations->item(i)->text().contains(QLatin1String("Chemical")))
                    f->lbOperations->setCurrentRow(i);
            f->rbActual->setChecked(true);
            // Both optional activities are set explicitly, whatever the operation's defaults are.
            // With both false the wizard has just the areas and spray pages.
            for (int i = 0; i < f->ActivitiesList->count(); ++i)
                if (f->ActivitiesList->item(i)->text().contains(QLatin1String("Sundries")))
                    f->ActivitiesList->item(i)->setCheckState(WithSundries ? Qt::Checked : Qt::Unchecked);
                else if (f->ActivitiesList->item(i)->text().contains(QLatin1String("Manual")))
                    f->ActivitiesList->item(i)->setCheckState(WithFailing ? Qt::Checked : Qt::Unchecked);
            // The note goes straight into the shared wizard data, which TearDown resets; tests
            // search JobNotes for this text.
            WizardData().JobNotes->Add(QStringLiteral("Spot spray"));
        };
    }
    // The fertiliser operation (activity 7 after the areas page); its page factory is unregistered by the caller.
    void AddFertiliserOperation()
    {
        ExecValues(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, "
                                  "UsesCroppedAreas, MultipleAllowed, UniqueCrops, NeedArea) VALUES (7, "
                                  "'Fertiliser Applications', 0, -1, -1, -1, 0, 0)"));
        ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                                  "(1145, 7, 0, 'Fertiliser Applications')"));
        ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                                  "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1145, 1, 0, 0, 0, -1, -1), "
                                  "(1, 1145, 2, 7, -1, 0, -1, -1)"));
    }
    // Needs no ticking of activities, because both rows of this operation are enabled and cannot
    // be disabled.
    static std::function<void()> ChooseFertiliser()
    {
        return [] {
            auto *f = static_cast<TPadWizardForm *>(ovWizard::WizardForm->FirstPage.data());
            for (int i = 0; i < f->lbOperations->count(); ++i)
                if (f->lbOperations->item(i)->text().contains(QLatin1String("Fertiliser")))
                    f->lbOperations->setCurrentRow(i);
            f->rbActual->setChecked(true);
        };
    }
    // The button is looked up when the step runs; the list of steps is built before the wizard
    // form exists.
    static std::function<void()> Next()
    {
        return [] { ovWizard::WizardForm->Next->click(); };
    }
    static std::function<void()> Back()
    {
        return [] { ovWizard::WizardForm->Previous->click(); };
    }
    static std::function<void()> PickAreas(bool OneJob)
    {
        // A failed ASSERT leaves this lambda only, so the steps after it may still run and report
        // failures of their own.
        return [OneJob] {
            auto *page = Page<TAreaPanelForm>();
            ASSERT_TRUE(page);
            for (int pdk : {CroppingFixture::PdkTop, CroppingFixture::PdkCreek}) {
                TAreaInfo *found = nullptr;
                TMultiOutline *outline = page->moCroppedAreas;
                // Outline items count from 1. AreaOf may give null for a node, so the pointer is
                // tested before its fields, and the search stops at the first area of the paddock
                // with crop code A.
                for (int i = 1; i <= outline->ItemCount() && !found; ++i)
                    if (TAreaInfo *item = ListFillAreaRows::AreaOf(outline->Items(i)->Data);
                        item && item->PdkID == pdk && item->CropCode == QLatin1String("A"))
                        found = item;
                ASSERT_TRUE(found) << pdk;
                page->AddSelection(found);
            }
            // The box is clicked only when it is not yet ticked, since a second click could undo
            // the choice.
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
            // The conditions row is already there, so it is edited, while weather rows and
            // chemical lines are appended.
            spray->Edit();
            spray->FieldByName(QStringLiteral("BandPc"))->SetAsFloat(50);
            spray->FieldByName(QStringLiteral("WaterRate"))->SetAsFloat(100);
            spray->FieldByName(QStringLiteral("GroundSpd"))->SetAsFloat(12);
            spray->Post();
            for (double temp : {14.0, 16.0, 18.0}) {
                page->tbWeather->Append();
                page->tbWeather->FieldByName(QStringLiteral("Temp"))->SetAsFloat(temp);
                page->tbWeather->Post();
            }
            TovQuery *lines = page->NewRecs.get();
            for (int con : {SprayJob::ConHerbicide, SprayJob::ConWetter}) {
                lines->Append();
                lines->FieldByName(QStringLiteral("ConID"))->SetAsInteger(con);
                lines->Post();
            }
            // After the loop the cursor is on the wetter. Going back to the herbicide makes the
            // two keys read below its own.
            ASSERT_TRUE(lines->Locate(QStringLiteral("ConID"), SprayJob::ConHerbicide));
            const int key = lines->FieldByName(QStringLiteral("ChemRecsKey"))->AsInteger();
            const int batch = lines->FieldByName(QStringLiteral("BatchID"))->AsInteger();
            const QString work = QStringLiteral("VekWorkLocal");
            ExecValues(QStringLiteral("INSERT INTO ChemRecsTgtWork (ClientID, ChemRecsKey, TargetID) VALUES "
                                      "(1, %1, 41), (1, %1, 42)")
                           .arg(key),
                       work);
            // The percentages add up to 100 and the quantities to 75, the herbicide total: area
            // 100 x band 0.5 x rate 1.5.
            ExecValues(QStringLiteral("INSERT INTO ChemRecsBatchWork (ClientID, BatchID, BatchNo, BatchPC, LocID, "
                                      "Quantity) VALUES (1, %1, 'G-17', 60, 3, 45), (1, %1, 'G-18', 40, 3, 30)")
                           .arg(batch),
                       work);
            // The rows above went in past the line's dataset, so its display texts are set by
            // hand. The cursor is still on the herbicide.
            lines->Edit();
            lines->FieldByName(QStringLiteral("Target"))->SetAsString(QStringLiteral("Ryegrass, Wild oats"));
            lines->FieldByName(QStringLiteral("BatchNo"))->SetAsString(QStringLiteral("G-17; G-18"));
            lines->Post();
            // Percentages by season, adding up to 100: 70 for the job's season and 30 for the
            // next.
            page->CostAllocation = {70, 30, 0, 0, 0};
        };
    }
    static std::function<void()> EnterSundry()
    {
        return [] {
            auto *page = Page<TSundPanelForm>();
            ASSERT_TRUE(page);
            TovQuery *rows = page->NewRecs.get();
            rows->Append();
            rows->FieldByName(QStringLiteral("ConId"))->SetAsInteger(SprayJob::ItemGloves);
            rows->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(10);
            rows->FieldByName(QStringLiteral("Cost"))->SetAsFloat(2);
            rows->Post();
        };
    }
    static std::function<void()> Finish()
    {
        return [] { ovWizard::WizardForm->Commit->click(); };
    }
    // A row of the method on the machinery or manual page T, with its hours when above 0 (else the page's default);
    // Check looks at the row.
    template <class T>
    static std::function<void()> EnterMethod(int MethodID, double Hours,
                                             const std::function<void(TDataSet *)> &Check = {})
    {
        // The arguments are captured by value, as the lambda runs after EnterMethod has returned.
        // Check is called after the post, so it sees the values the page filled in.
        return [MethodID, Hours, Check] {
            auto *page = Page<T>();
            ASSERT_TRUE(page) << MethodID;
            TovQuery *rows = page->NewRecs.get();
            rows->Append();
            rows->FieldByName(QStringLiteral("MethodId"))->SetAsInteger(MethodID);
            if (Hours > 0)
                rows->FieldByName(QStringLiteral("Hours"))->SetAsFloat(Hours);
            rows->Post();
            if (Check)
                Check(rows);
        };
    }
    // Text that is not a number becomes 0, so a query without a result shows up as a wrong amount
    // and not as an error.
    double Money(const QString &Sql) { return Scalar(Sql).toDouble(); }
    double ChemCost(int Pdk)
    {
        return Money(QStringLiteral("SELECT Chem FROM fpystats WHERE PdkID = %1 AND [Year] = '2024'").arg(Pdk));
    }
};
