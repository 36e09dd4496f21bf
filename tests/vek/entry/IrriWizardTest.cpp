// An irrigation job through the activity wizard, offscreen, on the cropping fixture: a bore costed per hour and a
// river pump costed per output over two wheat areas, the first irrigated on 30 of its 60 units, for a metric and an
// imperial client. Each record is checked against values worked out here.
#include "tests/vek/entry/SprayJobFixture.h"

#include "vek/db/Global.h"
#include "vek/db/Units.h"
#include "vek/entry/forms/PadEditRecs.h"
#include "vek/entry/panels/IrriPanel.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/records/forms/DiaryRows.h"
#include "vek/base/Registry.h"

#include <QPushButton>

namespace {

class IrriWizard : public TSprayJobFixture {
protected:
    void SetUp() override
    {
        TSprayJobFixture::SetUp();
        m_Metric = Units::UseMetricUnits;
        for (const char *row :
             {"6, 'L', 'Litres', 'L', 1", "7, 'kL', 'KiloLitres', 'L', 1000", "24, 'gal', 'Gallons', 'L', 3.785411784"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale) VALUES (%1)")
                     .arg(QLatin1String(row)));
        Units::RefreshUnitsList();
        ExecValues(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled, UsesPaddocks, "
                                  "UsesCroppedAreas, MultipleAllowed, UniqueCrops, NeedArea) VALUES (11, "
                                  "'Irrigation', 0, -1, -1, -1, 0, 0)"));
        ExecValues(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES "
                                  "(1147, 11, 0, 'Irrigation')"));
        ExecValues(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, "
                                  "CanFinish, CanDisable, Enabled, IsVisible) VALUES (1, 1147, 1, 0, 0, 0, -1, -1), "
                                  "(1, 1147, 2, 11, -1, 0, -1, -1)"));
    }
    void TearDown() override
    {
        Registry::Entry<PadWizGlobals::TJobEditorHooks>() = {};
        PadWizard::UnregisterPageFactory(11);
        Units::DestroyUnitsList();
        Units::UseMetricUnits = m_Metric;
        TSprayJobFixture::TearDown();
    }
    static std::function<void()> ChooseIrrigation()
    {
        return [] {
            auto *f = static_cast<TPadWizardForm *>(ovWizard::WizardForm->FirstPage.data());
            for (int i = 0; i < f->lbOperations->count(); ++i)
                if (f->lbOperations->item(i)->text().contains(QLatin1String("Irrigation")))
                    f->lbOperations->setCurrentRow(i);
            f->rbActual->setChecked(true);
        };
    }
    // The first area is irrigated on half of its 60 units.
    static std::function<void()> HalfOfTheFirstArea()
    {
        return [] {
            TAreaList *areas = WizardData().AreaList.get();
            ASSERT_EQ(areas->Count(), 2);
            areas->Items(0)->WorkedArea = 30;
            PadWizGlobals::CalcJobAreaTotals();
        };
    }
    static std::function<void()> EnterPump(int Pump, double Hours)
    {
        return [Pump, Hours] {
            auto *page = Page<TIrriPanelForm>();
            ASSERT_TRUE(page);
            TovQuery *rows = page->NewRecs.get();
            rows->Append();
            rows->FieldByName(QStringLiteral("PumpID"))->SetAsInteger(Pump);
            rows->FieldByName(QStringLiteral("Hours"))->SetAsFloat(Hours);
            rows->Post();
        };
    }
    // The bore and the river pumped through the wizard; the job's number.
    int RecordTwoPumps()
    {
        ExecValues(QStringLiteral("INSERT INTO PumpList (ClientID, PumpID, Pump, UnitID, Output, Ho, Cost) VALUES (1, "
                                  "71, 'Bore', 7, 40, 'H', 12.5), (1, 72, 'River', 7, 30, 'O', 0.4)"));
        EXPECT_TRUE(Run({ChooseIrrigation(), Next(), PickAreas(true), Next(), HalfOfTheFirstArea(), EnterPump(71, 4),
                         EnterPump(72, 3), Finish()}));
        WizardData().Reset();
        return Scalar(QStringLiteral("SELECT First(JobNo) FROM IrriRecs WHERE TheDate = %1").arg(SprayJob::Day))
            .toInt();
    }
    // Opens the job in the editor, runs Steps in it and answers whether it saved.
    static bool EditJob(int Job, const std::vector<std::function<void()>> &Steps)
    {
        PadEditRecs::Register();
        return RunModalSteps(
            Steps,
            [Job] {
                TDiaryGridRowInfo row;
                row.JobNo = Job;
                row.TheDate = 45453;
                row.RecsID = 4;
                row.Year = CroppingFixture::SeasonNew;
                row.PdkID = CroppingFixture::PdkTop;
                row.CropCode = QStringLiteral("A");
                bool changed = false;
                return PadEditRecs::EditJob(row, changed);
            },
            [] { return PadEditRecs::PadEditRecsForm && PadEditRecs::PadEditRecsForm->isVisible(); },
            [] {
                if (PadEditRecs::PadEditRecsForm)
                    PadEditRecs::PadEditRecsForm->Cancel->click();
            });
    }
    static QStringList WorkRows()
    {
        return QueryRows(
            QStringLiteral("SELECT PumpID, Hours, Output, TotOp, TotCst FROM IrriRecsWork ORDER BY PumpID"), true);
    }
    QStringList Records()
    {
        return QueryRows(
            QStringLiteral("SELECT PdkID, Area, PumpID, Hours, UnitID, Output, TotOp, AppRate, TotCst FROM "
                           "IrriRecs WHERE TheDate = %1 ORDER BY PumpID, PdkID")
                .arg(SprayJob::Day));
    }

private:
    bool m_Metric = true;
};

// Metric: the bore runs 4 hours at 40 kL (160 kL, 50.00) and the river 3 hours at 30 kL (90 kL at 0.40, 36.00) over
// the 70 units irrigated: 30 and 40 of 70 of output and cost, depth and output per hour copied.
TEST_F(IrriWizard, PumpsOverTwoAreasShareByTheAreaIrrigated)
{
    Units::UseMetricUnits = true;
    RecordTwoPumps();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    const double bore = 160.0 * 0.1 / 70, river = 90.0 * 0.1 / 70;
    const auto row = [](int Pdk, int Area, int Pump, int Hours, int Output, double TotOp, double Depth, double Cost) {
        return QStringLiteral("%1|%2|%3|%4|7|%5|%6|%7|%8")
            .arg(Pdk)
            .arg(Area)
            .arg(Pump)
            .arg(Hours)
            .arg(Output)
            .arg(SysUtils::FloatToStr(TotOp), SysUtils::FloatToStr(Depth), SysUtils::FloatToStr(Cost));
    };
    EXPECT_EQ(Records(), (QStringList{row(10, 30, 71, 4, 40, 160.0 * 30 / 70, bore, 50.0 * 30 / 70),
                                      row(11, 40, 71, 4, 40, 160.0 * 40 / 70, bore, 50.0 * 40 / 70),
                                      row(10, 30, 72, 3, 30, 90.0 * 30 / 70, river, 36.0 * 30 / 70),
                                      row(11, 40, 72, 3, 30, 90.0 * 40 / 70, river, 36.0 * 40 / 70)}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IrriRecs FROM PA_Diary WHERE TheDate = %1").arg(SprayJob::Day)), "True");
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COUNT(DISTINCT JobNo) FROM IrriRecs WHERE TheDate = %1").arg(SprayJob::Day)),
        "1");
}

// The job opens in the editor with one row per water source and the job's totals, and saves unchanged.
TEST_F(IrriWizard, TheJobOpensInTheEditorAndSavesUnchanged)
{
    Units::UseMetricUnits = true;
    const int job = RecordTwoPumps();
    const QStringList before = Records();
    QStringList loaded;
    const bool saved = EditJob(job, {[&] {
                                   loaded = WorkRows();
                                   PadEditRecs::PadEditRecsForm->Save->click();
                               }});
    EXPECT_TRUE(saved) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(loaded, (QStringList{"71|4|40|160|50", "72|3|30|90|36"}));
    EXPECT_EQ(Records(), before);
}

// Growing an area in the editor's Areas dialog leaves each water source's hours, output and cost as they were (water
// is not spread by area) while the page recomputes the depth over the new irrigated total: 30 + 80 units.
TEST_F(IrriWizard, AnAreaChangeInTheEditorKeepsTheWaterAndRecomputesTheDepth)
{
    Units::UseMetricUnits = true;
    const int job = RecordTwoPumps();
    const auto depths = [] {
        std::vector<double> found;
        for (const QString &d : QueryRows(QStringLiteral("SELECT AppRate FROM IrriRecsWork ORDER BY PumpID"), true))
            found.push_back(d.toDouble());
        return found;
    };
    QStringList before, after;
    std::vector<double> depthBefore, depthAfter;
    double total = 0;
    EditJob(job, {[&] {
                before = WorkRows();
                depthBefore = depths();
                InNextModal<TAreaPanelForm>([](TAreaPanelForm *Dialog) {
                    for (int row = 1; row <= Dialog->SelectedRowCount(); ++row)
                        if (Dialog->RowArea(row)->PdkID == CroppingFixture::PdkCreek) {
                            Dialog->SetRowWorkedArea(row, 80);
                            Dialog->RowArea(row)->WorkedArea = 80;
                        }
                    Dialog->btOK->click();
                });
                PadEditRecs::PadEditRecsForm->ShowAreas->click();
                total = WizardData().TotalWorkedArea;
                after = WorkRows();
                depthAfter = depths();
            }});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(before, (QStringList{"71|4|40|160|50", "72|3|30|90|36"}));
    EXPECT_DOUBLE_EQ(total, 110);
    EXPECT_EQ(after, before);
    ASSERT_EQ(depthBefore.size(), 2u);
    ASSERT_EQ(depthAfter.size(), 2u);
    EXPECT_NEAR(depthBefore[0], 160.0 * 0.1 / 70, 1e-6);
    EXPECT_NEAR(depthAfter[0], 160.0 * 0.1 / 110, 1e-6);
    EXPECT_NEAR(depthAfter[1], 90.0 * 0.1 / 110, 1e-6);
}

// Imperial: a well of 100000 gallons an hour at 0.001 a gallon for 2 hours; the depth in points over the 70 acres
// irrigated (27154.285468 gallons an acre-inch), each area its share of the gallons and the cost.
TEST_F(IrriWizard, AnImperialClientsGallonsAndPoints)
{
    Units::UseMetricUnits = false;
    ExecValues(QStringLiteral("INSERT INTO PumpList (ClientID, PumpID, Pump, UnitID, Output, Ho, Cost) VALUES (1, 74, "
                              "'Well', 24, 100000, 'O', 0.001)"));
    ASSERT_TRUE(
        Run({ChooseIrrigation(), Next(), PickAreas(true), Next(), HalfOfTheFirstArea(), EnterPump(74, 2), Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    const double points = Global::RoundToDecimals(6, 200000.0 / 70 / 27154.285468 * 100);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, UnitID, TotOp, TotCst, AppRate FROM IrriRecs WHERE TheDate = %1 "
                                       "ORDER BY PdkID")
                            .arg(SprayJob::Day)),
              (QStringList{QStringLiteral("10|24|%1|%2|%3")
                               .arg(SysUtils::FloatToStr(200000.0 * 30 / 70), SysUtils::FloatToStr(200.0 * 30 / 70),
                                    SysUtils::FloatToStr(points)),
                           QStringLiteral("11|24|%1|%2|%3")
                               .arg(SysUtils::FloatToStr(200000.0 * 40 / 70), SysUtils::FloatToStr(200.0 * 40 / 70),
                                    SysUtils::FloatToStr(points))}));
}

} // namespace
