// A machinery and manual task job through the activity wizard, offscreen, on the cropping fixture: a tractor
// costed per hour and per area unit and a pruning crew per hour with a contract rate per area unit, over two areas
// of 60 and 40 area units. Each page's records are checked against values worked out here.
#include "tests/vek/entry/SprayJobFixture.h"

#include "platform/dbcontrols/DBGrid.h"
#include "vek/entry/panels/PickRows.h"
#include "vek/entry/panels/WorkPanel.h"

namespace {

class WorkJob : public TSprayJobFixture {
protected:
    void SetUp() override
    {
        TSprayJobFixture::SetUp();
        ExecValues(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, "
                                  "UsesCroppedAreas, MultipleAllowed, UniqueCrops, NeedArea) VALUES (12, "
                                  "'Machinery', 0, -1, -1, -1, 0, 0)"));
        ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                                  "(1152, 12, 0, 'Machinery')"));
        ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                                  "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1152, 1, 0, 0, 0, -1, -1), "
                                  "(1, 1152, 2, 12, -1, 0, -1, -1), (1, 1152, 3, 9, -1, -1, -1, -1)"));
        ExecValues(QStringLiteral(
            "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual, IsCurrent, WorkCostType, WorkCost, "
            "FuelCostType, Fuel, LabourCostType, Labour, ContractCostType, Contract, DefaultHaHr) VALUES "
            "(1, 61, 'Tractor', 0, 0, -1, 'T', 60, 'O', 5, 'A', 3, 'A', 0, 10), "
            "(1, 62, 'Pruning', 0, -1, -1, NULL, 0, NULL, 0, 'T', 30, 'A', 5, 0)"));
    }
    void TearDown() override
    {
        PadWizard::UnregisterPageFactory(9);
        PadWizard::UnregisterPageFactory(12);
        TSprayJobFixture::TearDown();
    }
    static std::function<void()> ChooseMachinery()
    {
        return [] {
            auto *f = static_cast<TPadWizardForm *>(ovWizard::WizardForm->FirstPage.data());
            for (int i = 0; i < f->lbOperations->count(); ++i)
                if (f->lbOperations->item(i)->text().contains(QLatin1String("Machinery")))
                    f->lbOperations->setCurrentRow(i);
            f->rbActual->setChecked(true);
            for (int i = 0; i < f->ActivitiesList->count(); ++i)
                if (f->ActivitiesList->item(i)->text().contains(QLatin1String("Manual")))
                    f->ActivitiesList->item(i)->setCheckState(Qt::Checked);
        };
    }
};

TEST_F(WorkJob, ATractorAndAPruningCrewOverTwoAreas)
{
    ASSERT_TRUE(Run({ChooseMachinery(), Next(), PickAreas(true), Next(), EnterMethod<TMachPanelForm>(61, 0), Next(),
                     EnterMethod<TManuPanelForm>(62, 4), Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // The tractor: 100 area units at 10 an hour is 10 hours; 60 an hour is 6 per unit, fuel "other" 0, labour 3:
    // 900, shared 0.6 and 0.4. The crew: 4 hours at 30 over 100 units is 1.2 per unit, contract 5: 620.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Area, MethodID, Hours, OHeads, Fuel, Labour, Contract, TotCst "
                                       "FROM MachRecs WHERE TheDate = %1 ORDER BY PdkID")
                            .arg(SprayJob::Day)),
              (QStringList{"10|60|61|6|6|0|3|0|540", "11|40|61|4|6|0|3|0|360"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Area, MethodID, Hours, Labour, Contract, TotCst FROM ManuRecs "
                                       "WHERE TheDate = %1 ORDER BY PdkID")
                            .arg(SprayJob::Day)),
              (QStringList{"10|60|62|2.4|1.2|5|372", "11|40|62|1.6|1.2|5|248"}));
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT MachRecs, ManuRecs FROM PA_Diary WHERE TheDate = %1").arg(SprayJob::Day)),
        QStringList{"True|True"});
}

// The area page's row button opens the row picker: the vine planting's worked area becomes the area of the rows
// picked (rows of 100 and 120 plants at 3 x 1.5 of 270: 0.099).
TEST_F(WorkJob, TheAreaPagesRowButtonPicksTheRowsWorked)
{
    Exec(QStringLiteral("UPDATE PerennialCrops SET RowSpacing = 3, PlantsPerMetre = 1.5"));
    ExecValues(
        QStringLiteral("INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber) VALUES "
                       "(1, 1, 71, 1)"));
    ExecValues(QStringLiteral("INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, RowNumber, "
                              "VineSpace) VALUES (1, 1, 71, 1, '01', 100), (1, 1, 71, 2, '02', 120), (1, 1, 71, 3, "
                              "'03', 50)"));
    double worked = -1;
    int picked = -1;
    const auto pickRows = [&] {
        auto *page = Page<TAreaPanelForm>();
        ASSERT_TRUE(page);
        TAreaInfo *vines = nullptr;
        TMultiOutline *outline = page->moCroppedAreas;
        for (int i = 1; i <= outline->ItemCount() && !vines; ++i)
            if (TAreaInfo *item = ListFillAreaRows::AreaOf(outline->Items(i)->Data);
                item && item->PdkID == CroppingFixture::PdkVines && item->PerennialID > 0)
                vines = item;
        ASSERT_TRUE(vines);
        page->AddSelection(vines);
        InNextModal<TPickRowsForm>([&picked](TPickRowsForm *form) {
            TovTable *t = form->tbPickRecs();
            for (t->First(); !t->Eof(); t->Next())
                if (t->FieldByName(QStringLiteral("VineSpace"))->AsInteger() != 50)
                    form->TheGrid()->SetRowSelected(t->RecNo() - 1, true);
            picked = form->TheGrid()->SelectedRows().size();
            form->OK()->click();
        });
        page->btnRowDetails->click();
        const TAreaList *list = WizardData().AreaList.get();
        ASSERT_EQ(list->Count(), 1);
        worked = list->Items(0)->WorkedArea;
    };
    Run({ChooseMachinery(), Next(), pickRows});
    EXPECT_EQ(picked, 2);
    EXPECT_DOUBLE_EQ(worked, 0.099);
    EXPECT_EQ(WizardData().SelectedRows, 2);
    EXPECT_EQ(WizardData().SelectedPlants, 220);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

} // namespace
