// The right side of the paddock/season view: the record datasets, the panels' layout and stacking, row colours,
// the planting fields with the break-even yield, the column layout table and the recommendations or budget grid.
#include "vek/db/NameLookups.h"
#include <QScopeGuard>
#include "tests/vek/paddocks/forms/PdkYearViewFixture.h"
#include "tests/support/TestSupport.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/PdkYearRecs.h"

#include <QApplication>
#include <QFile>
#include <QXmlStreamReader>
#include <QHeaderView>
#include <QImage>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSplitter>

#include <cmath>

using namespace PdkYearViewFixture;

namespace {

class PdkYearPanels : public TViewFixture {
protected:
    // The kinds' panels in display order, by dataset name.
    static QStringList PanelNames(TPdkYearForm *Form)
    {
        QStringList names;
        for (TInfoPanel *p : Form->InfoPanels)
            names << p->DataSetName;
        return names;
    }
    QStringList LayoutRows()
    {
        QStringList rows;
        auto q = dbUtil::OpenQuery(QStringLiteral("SELECT Value4, Value1 FROM Config WHERE Domain = 'PaddockYear'"),
                                   dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            rows << q->Field(0)->AsString() + QLatin1Char('=') + q->Field(1)->AsString();
        return rows;
    }
    // Whether any pixel of the rectangle is close to the colour.
    static bool HasColour(const QImage &Image, const QRect &Rect, const QColor &Colour, int Tolerance = 40)
    {
        for (int y = Rect.top(); y <= Rect.bottom(); ++y)
            for (int x = Rect.left(); x <= Rect.right(); ++x) {
                const QColor c = Image.pixelColor(x, y);
                if (std::abs(c.red() - Colour.red()) + std::abs(c.green() - Colour.green()) +
                        std::abs(c.blue() - Colour.blue()) <
                    Tolerance)
                    return true;
            }
        return false;
    }
    void AddRecord(const QString &Table, int Job, int PABRID, int Year, int Month, int Day, double TotCst = 10,
                   double Area = 10, int Pdk = CF::PdkTop, const QString &Season = QStringLiteral("2024"))
    {
        const bool chem = Table == QLatin1String("ChemRecs"), fert = Table == QLatin1String("FertRecs");
        const QString extra = chem || fert ? QStringLiteral(", ConID") : QString();
        const QString extraValue = chem || fert ? QStringLiteral(", %1").arg(chem ? CF::ConChem : CF::ConFert)
                                                : QString();
        Exec(QStringLiteral("INSERT INTO %1 (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, URI, PABRID, Area, "
                            "TotCst%2) VALUES (1, %3, %4, '%5', 'A', #%6/%7/%8#, 'T%3-%9', %10, %11, %12%13)")
                 .arg(Table, extra)
                 .arg(Job)
                 .arg(Pdk)
                 .arg(Season)
                 .arg(Month)
                 .arg(Day)
                 .arg(Year)
                 .arg(Job)
                 .arg(PABRID)
                 .arg(Area)
                 .arg(TotCst)
                 .arg(extraValue));
    }
};

TEST_F(PdkYearPanels, EveryRecordQueryOpensWithItsColumnsAndRows)
{
    // The kinds' rows of Top in 2024 for the loading flags of actuals, plans and verifiable records.
    const struct {
        const char *name;
        int rows;
        QStringList columns;
    } cases[] = {
        {"CropRecs", 1, {"ApplUnitsText", "ApplUnitsPerText", "CropName", "Variety", "HarvType", "PerennialID", "Cost/Ha",
                         "AvgHarvPrice", "YldHa", "YldUnits", "BreakEven", "Pdk", "Farm", "FarmID", "PotentialYieldGS",
                         "YieldInfo", "BreakEvenHa", "PotYld"}},
        {"ChemRecs", 2, {"Chemical", "Cost/Ha", "ApplUnitsText", "PurchUnitsText"}},
        {"FertRecs", 1, {"Fertiliser", "Cost/Ha", "Total Cost", "ApplUnitsText", "PurchUnitsText"}},
        {"MachRecs", 1, {"Task", "Cost/Ha", "MachOp"}},
        {"ManuRecs", 2, {"Task", "Cost/Ha"}},
        {"IrriRecs", 1, {"Pump", "mm", "Cost/Ha", "Valve"}},
        {"HarvRecs", 1, {"Total Price", "Destination", "PackName", "PackageTotUnits"}},
        {"SundRecs", 1, {"Sundry Item", "Cost/Ha", "ApplUnitsText"}},
        {"CObsRecs", 1, {"Growth Stage", "Item"}},
        {"YieldEstRecs", 1, {"Growth Stage", "Item"}},
        {"WeedRecs", 1, {"Growth Stage", "Weed"}},
        {"HayRecs", 1, {"Total Price", "Destination"}},
        {"StrawRecs", 1, {"Total Price", "Destination"}},
        {"FoddRecs", 1, {"Total Price", "Destination"}},
        {"PestRecs", 1, {"Stage", "Pest"}},
        {"PastureRecs", 1, {"Farm", "FarmID", "Pdk", "SpeciesID", "Result", "ItemName", "Season", "Item"}},
        {"DiseaseAssessmentRecs", 1, {"Pest"}},
        {"ContaminantsRecs", 1, {"Growth Stage", "Item"}},
    };
    // The fixture's pasture record has detail rows for its job; the pump, work methods and consumables exist.
    Exec(QStringLiteral("INSERT INTO PumpList (PumpID, Pump, ClientID) VALUES (1, 'Bore', 1)"));
    Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method) VALUES (1, 1, 'Pruning')"));
    Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method) VALUES (1, 2, 'Spraying')"));
    ASSERT_EQ(PdkYearRecs::DefaultInfos().size(), std::size(cases));
    TPdkYearForm form;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TovQuery *q = form.FindDataSet(QLatin1String(c.name));
        form.PdkID = CF::PdkTop;
        form.Season = QStringLiteral("2024");
        form.PanelMode = 1;
        Shell.Messages.clear();
        form.FilterRecs(q, 1 | 4 | 16);
        EXPECT_TRUE(Shell.Messages.isEmpty()) << (Shell.Messages.isEmpty() ? "" : Shell.Messages[0].Text.toStdString());
        ASSERT_TRUE(q->Active());
        EXPECT_EQ(q->RecordCount(), c.rows);
        for (const char *column : {"Crop", "PABRName", "PABRType", "EndDate", "StartOrRecheckedDate", "HasRecheckDate",
                                   "PlanNo", "PlanName", "JobNo", "TheDate"})
            EXPECT_NE(q->FindField(QLatin1String(column)), nullptr) << column;
        for (const QString &column : c.columns)
            EXPECT_NE(q->FindField(column), nullptr) << column.toStdString();
    }
    // The record-kind flags reach the rows: only the plan, only the verifiable record.
    form.FilterRecs(form.FindDataSet(QStringLiteral("ChemRecs")), 4);
    EXPECT_EQ(form.FindDataSet(QStringLiteral("ChemRecs"))->FieldByName(QStringLiteral("JobNo"))->AsInteger(), CF::JobPlan);
    form.FilterRecs(form.FindDataSet(QStringLiteral("ManuRecs")), 16);
    EXPECT_EQ(form.FindDataSet(QStringLiteral("ManuRecs"))->FieldByName(QStringLiteral("JobNo"))->AsInteger(),
              CF::JobVerifiable);
    // No flag: nothing, and the empty dataset is closed.
    form.FilterRecs(form.FindDataSet(QStringLiteral("ChemRecs")), 0);
    EXPECT_FALSE(form.FindDataSet(QStringLiteral("ChemRecs"))->Active());
    EXPECT_THROW(form.FindDataSet(QStringLiteral("NoSuchRecs")), Exception);
}

TEST_F(PdkYearPanels, CostPerAreaOfAZeroArea)
{
    // An area of 0 gives no cost per area, except on machinery and sundries, where it counts as 1.
    for (const char *table : {"ChemRecs", "MachRecs", "SundRecs"})
        Exec(QStringLiteral("UPDATE %1 SET Area = 0, TotCst = 30 WHERE PdkID = %2").arg(QLatin1String(table)).arg(CF::PdkTop));
    Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method) VALUES (1, 2, 'Spraying')"));
    TPdkYearForm form;
    form.PdkID = CF::PdkTop;
    form.Season = QStringLiteral("2024");
    form.PanelMode = 1;
    const struct {
        const char *name;
        bool null;
    } cases[] = {{"ChemRecs", true}, {"MachRecs", false}, {"SundRecs", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TovQuery *q = form.FindDataSet(QLatin1String(c.name));
        form.FilterRecs(q, 1);
        ASSERT_TRUE(q->Active());
        TField *f = q->FieldByName(QStringLiteral("Cost/Ha"));
        EXPECT_EQ(f->IsNull(), c.null);
        if (!c.null) {
            EXPECT_DOUBLE_EQ(f->AsFloat(), 30.0);
        }
    }
}

TEST_F(PdkYearPanels, BreakEvenCountsInsuranceOnceAndPlantingFields)
{
    // The client's cotton crops, as loading it finds them.
    dBLists::CottonCrops = true;
    const auto cottonFlag = qScopeGuard([] { dBLists::CottonCrops = false; });
    // Wheat on Top in 2024: 60 ha, 240 t, average price 200; costs 1,000 chemicals, 600 insurance, 200 carried.
    Exec(QStringLiteral("UPDATE CropStats SET TotYield = 240, AvgHarvPrice = 200, ChemCost = 1000, InsCost = 600, "
                        "CarriedCosts = 200 WHERE PdkID = %1 AND [Year] = '2024' AND CropCode = 'A'")
             .arg(CF::PdkTop));
    Exec(QStringLiteral("UPDATE CropNames SET HarvestUnit = 3, HarvestUnitPer = 11, PotentialYieldGS = 20 WHERE CropID = %1")
             .arg(CF::CropWheat));
    Exec(QStringLiteral("UPDATE CropRecs SET VarietyId = %1 WHERE JobNo = %2").arg(CF::VarietyMace).arg(CF::JobSowing));
    // A second planting of the job that is not the main crop.
    Exec(QStringLiteral("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, URI, PABRID, Area, "
                        "MainCrop, CropId, VarietyId, SowRate) VALUES (1, %1, %2, '2024', 'A', #5/6/2024#, 'T-second', 0, "
                        "10, False, %3, %4, 5)")
             .arg(CF::JobSowing)
             .arg(CF::PdkTop)
             .arg(CF::CropWheat)
             .arg(CF::VarietyMace));
    ProgramOptions::Flags().Rainfall = true;
    TBrowse browse;
    Registry::Entry<BrowseSupport::TServices>().CalcCropSeasonRainfall = [](TDataSet *) { return 250.0; };
    Registry::Entry<BrowseSupport::TServices>().SumIrrigationForCrop = [](TDataSet *) { return 50.0; };

    TPdkYearForm form;
    form.PdkID = CF::PdkTop;
    form.Season = QStringLiteral("2024");
    form.PanelMode = 1;
    TovQuery *q = form.FindDataSet(QStringLiteral("CropRecs"));
    form.FilterRecs(q, 1);
    ASSERT_EQ(q->RecordCount(), 2);
    ASSERT_TRUE(q->Locate(QStringLiteral("URI"), QStringLiteral("T-second"), {}));
    for (const char *blank : {"YieldInfo", "BreakEvenHa", "PotYld"})
        EXPECT_EQ(q->FieldByName(QLatin1String(blank))->AsString(), QStringLiteral(" ")) << blank;
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("AvgHarvPrice"))->AsFloat(), 0.0);
    EXPECT_EQ(q->FieldByName(QStringLiteral("AvgHarvPrice"))->DisplayText(), QStringLiteral(" "));

    ASSERT_TRUE(q->Locate(QStringLiteral("MainCrop"), true, {}));
    // (1,000 + 600 + 200) / 60 ha / 200 = 0.15 t/ha; counting insurance twice would give 0.2.
    EXPECT_NEAR(q->FieldByName(QStringLiteral("BreakEven"))->AsFloat(), 0.15, 1e-9);
    EXPECT_EQ(q->FieldByName(QStringLiteral("BreakEvenHa"))->AsString(), QStringLiteral("0.15 t/ha"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("YieldInfo"))->AsString(), QStringLiteral("4 t/ha"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("Crop"))->AsString(), QStringLiteral("Mace Wheat"));
    // Potential yield: 20 kg per mm of the 300 mm of water = 6 t.
    EXPECT_TRUE(q->FieldByName(QStringLiteral("PotYld"))->AsString().startsWith(QStringLiteral("6 t/")))
        << q->FieldByName(QStringLiteral("PotYld"))->AsString().toStdString();
    EXPECT_NE(q->FieldByName(QStringLiteral("AvgHarvPrice"))->DisplayText().trimmed(), QString());

    // Cotton: 20 x 300 x 0.01 x (227 kg bale / 1 kg) = 13,620 kg = 13.62 t.
    Exec(QStringLiteral("UPDATE CropNames SET CropType = 'Cotton' WHERE CropID = %1").arg(CF::CropWheat));
    form.FilterRecs(q, 1);
    ASSERT_TRUE(q->Locate(QStringLiteral("MainCrop"), true, {}));
    EXPECT_TRUE(q->FieldByName(QStringLiteral("PotYld"))->AsString().startsWith(QStringLiteral("13.62 t/")))
        << q->FieldByName(QStringLiteral("PotYld"))->AsString().toStdString();

    // Without a tonne the units are not compatible.
    Exec(QStringLiteral("DELETE FROM Units WHERE UnitID = 3"));
    Units::RefreshUnitsList();
    ListRefresh::MarkListChanged(9);
    form.FilterRecs(q, 1);
    ASSERT_TRUE(q->Locate(QStringLiteral("MainCrop"), true, {}));
    EXPECT_EQ(q->FieldByName(QStringLiteral("PotYld"))->AsString(), QStringLiteral("n/a"));

    // Budget mode shows no potential yield.
    form.BudgetMode = true;
    ListRefresh::MarkListChanged(9);
    form.FilterRecs(q, 1);
    ASSERT_TRUE(q->Locate(QStringLiteral("MainCrop"), true, {}));
    EXPECT_EQ(q->FieldByName(QStringLiteral("PotYld"))->AsString(), QStringLiteral(" "));
}

TEST_F(PdkYearPanels, AFreshClientWritesTheDefaultLayoutOnce)
{
    QStringList expected;
    for (const auto &info : PdkYearRecs::DefaultInfos())
        if (info.RecsID != PdkYearRecs::DiseaseAssessmentRecsID && info.RecsID != PdkYearRecs::ContaminantsRecsID)
            expected << info.DataSetName + QStringLiteral("=True");
    ASSERT_EQ(expected.size(), 16);
    {
        TPdkYearForm form;
        EXPECT_EQ(LayoutRows(), expected);
        EXPECT_FALSE(form.LayoutChanged);
        EXPECT_EQ(PanelNames(&form).size(), 16);
    }
    // Kept as written: a hidden panel stays hidden, and nothing is written again.
    Exec(QStringLiteral("UPDATE Config SET Value1 = 'False', Value3 = 'Old title' WHERE Domain = 'PaddockYear' AND "
                        "Value4 = 'FertRecs'"));
    {
        TPdkYearForm form;
        TInfoPanel *fert = form.PanelOf(QStringLiteral("FertRecs"));
        ASSERT_NE(fert, nullptr);
        EXPECT_FALSE(fert->ShowPanel);
        EXPECT_EQ(fert->PanelTitle, QStringLiteral("Fertiliser Applications"));
        EXPECT_TRUE(LayoutRows().contains(QStringLiteral("FertRecs=False")));
    }
    // The Orbanvale company mode adds contaminants monitoring at the end, and writes the layout again.
    CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, true);
    {
        TPdkYearForm form;
        EXPECT_EQ(PanelNames(&form).last(), QStringLiteral("ContaminantsRecs"));
        EXPECT_EQ(LayoutRows().size(), 17);
    }
    // The per-activity order sorts the panels: harvest (activity 14) first.
    ConfigFiler::SetConfigInteger(2, QStringLiteral("Activity14Order"), 1);
    TPdkYearForm form;
    EXPECT_EQ(PanelNames(&form).first(), QStringLiteral("HarvRecs"));
}

TEST_F(PdkYearPanels, StackingFollowsRecordCountsAndHiddenActivities)
{
    Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method) VALUES (1, 1, 'Pruning')"));
    Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method) VALUES (1, 2, 'Spraying')"));
    Exec(QStringLiteral("INSERT INTO PumpList (PumpID, Pump, ClientID) VALUES (1, 'Bore', 1)"));
    // Forty more chemical records make a grid taller than the scroll box.
    for (int i = 0; i < 40; ++i)
        AddRecord(QStringLiteral("ChemRecs"), 200 + i, 0, 2024, 3, 1 + i % 28);
    // Spreading (activity 7, fertiliser records) hidden for this run.
    ListRefresh::SetActivityVisible(7, false);
    TPdkYearForm *form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    ASSERT_EQ(form->PdkID, CF::PdkTop);
    const int box = form->MasterPanel->viewport()->height();
    auto grid = [form](const char *name) { return form->PanelOf(QLatin1String(name))->PanelGrid; };
    // Hidden kind: no room.
    EXPECT_FALSE(form->PanelOf(QStringLiteral("FertRecs"))->ShowPanel);
    EXPECT_TRUE(grid("FertRecs")->isHidden());
    // A kind without records (straw on Top has one; pasture monitoring has none after this delete).
    Exec(QStringLiteral("DELETE FROM PastureRecs"));
    ListRefresh::MarkListChanged(20);
    form->FilterData();
    EXPECT_TRUE(grid("PastureRecs")->isHidden());
    // The tall grid is capped at the scroll box with its own scroll bar.
    TDBGrid *chem = grid("ChemRecs");
    EXPECT_EQ(chem->height(), box);
    EXPECT_EQ(chem->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // A short grid is as high as its rows and title, with no scroll bar, and the next starts below it.
    TDBGrid *irri = grid("IrriRecs");
    const int rowHeight = irri->verticalHeader()->defaultSectionSize() + 1;
    EXPECT_EQ(irri->height(), rowHeight + irri->horizontalHeader()->sizeHint().height());
    EXPECT_EQ(irri->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    int below = 0;
    for (TInfoPanel *p : form->InfoPanels)
        if (!p->PanelGrid->isHidden()) {
            EXPECT_EQ(p->PanelGrid->y(), below) << p->DataSetName.toStdString();
            below += p->PanelGrid->height();
        }
    ListRefresh::SetActivityVisible(7, true);
}

TEST_F(PdkYearPanels, RowColoursByKindAndJobBandsOnTheRenderedGrid)
{
    // Top's chemical records in 2024: the actual (job 1), the plan (job 20) and an older actual (job 30).
    AddRecord(QStringLiteral("ChemRecs"), 30, 0, 2024, 1, 5);
    TPdkYearForm *form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    TDBGrid *grid = form->PanelOf(QStringLiteral("ChemRecs"))->PanelGrid;
    ASSERT_FALSE(grid->isHidden());
    ASSERT_EQ(grid->Model()->rowCount(), 3);
    form->ActiveGrid = nullptr;
    form->CurrentDataSet = nullptr;
    grid->clearFocus();
    grid->setCurrentIndex(QModelIndex());
    QApplication::processEvents();
    const QImage image = grid->viewport()->grab().toImage();
    // Newest first: the actual of 6/5 and the plan of 6/5 (by job), then the actual of 5/1.
    const struct {
        int row;
        QColor text;
        QColor band;
    } rows[] = {{0, Qt::black, form->GridColour}, {1, Qt::red, QColor(230, 230, 255)}, {2, Qt::black, form->GridColour}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        const QRect rect = grid->visualRect(grid->Model()->index(r.row, 0)).united(
            grid->visualRect(grid->Model()->index(r.row, grid->Model()->columnCount() - 1)));
        const QRect inner = rect.adjusted(2, 2, -2, -2).intersected(image.rect());
        ASSERT_FALSE(inner.isEmpty());
        EXPECT_TRUE(HasColour(image, inner, r.band, 6));
        EXPECT_TRUE(HasColour(image, inner, r.text, 120));
    }
    // Bands are kept per grid and job: the plan's job has the other band, and the keys are per grid.
    EXPECT_EQ(form->JobBands.value(grid->objectName() + QString::number(CF::JobChemAndMach)), 0);
    EXPECT_EQ(form->JobBands.value(grid->objectName() + QString::number(CF::JobPlan)), 1);
    EXPECT_EQ(form->JobBands.value(grid->objectName() + QStringLiteral("30")), 0);
}

TEST_F(PdkYearPanels, RecommendationsGridGroupsByMonthOrWeek)
{
    // Recommendations of Top in season 2024: the fixture's of 6/5/2024, one of 2/5/2024 (same month, another job),
    // and two of January in two years (adjacent, so one group).
    AddRecord(QStringLiteral("FertRecs"), 40, CF::RecommendationID, 2024, 1, 10);
    AddRecord(QStringLiteral("FertRecs"), 41, CF::RecommendationID, 2023, 1, 20);
    AddRecord(QStringLiteral("FertRecs"), 42, CF::RecommendationID, 2024, 5, 2);
    TPdkYearForm *form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    TStringGrid *g = form->RecommendationsGrid;
    ASSERT_EQ(form->GridRowCount(), 4);
    const QStringList firstColumn = {g->Cells(0, 1), g->Cells(0, 2), g->Cells(0, 3), g->Cells(0, 4)};
    const auto &months = SysUtils::FormatSettings().ShortMonthNames;
    EXPECT_EQ(firstColumn, (QStringList{months[4], QString(), months[0], QString()}));
    QList<int> jobs, periods, jobGroups;
    for (int r = 1; r <= 4; ++r) {
        jobs << form->GridRowInfo(r)->JobNo;
        periods << form->GridRowInfo(r)->PeriodGroupNo;
        jobGroups << PadGlobals::DiaryJobGroup(g, r);
    }
    EXPECT_EQ(jobs, (QList<int>{CF::JobRecommendation, 42, 40, 41}));
    EXPECT_EQ(periods, (QList<int>{0, 0, 1, 1}));
    EXPECT_EQ(jobGroups, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(form->GridRowInfo(1)->RecsID, 5);
    EXPECT_EQ(PadGlobals::DiaryGridKind(g), PadGlobals::dgkSeasonRecommendations);

    // The weekly budget: weeks from its start (Monday 1/1/2024); its rows oldest first.
    Exec(QStringLiteral("UPDATE ChemRecs SET TheDate = #5/8/2024# WHERE JobNo = %1").arg(CF::JobBudget));
    AddRecord(QStringLiteral("ChemRecs"), 50, CF::BudgetID, 2024, 5, 6);
    AddRecord(QStringLiteral("ChemRecs"), 51, CF::BudgetID, 2024, 5, 15);
    ConfigFiler::SetConfigInteger(3, QStringLiteral("PABRLastBudget"), CF::BudgetID);
    form = Open(true);
    Select(form, QStringLiteral("North\\Top"));
    ASSERT_FALSE(form->MonthlyBudget);
    ASSERT_EQ(form->GridRowCount(), 3);
    EXPECT_EQ(PadGlobals::DiaryGridKind(g), PadGlobals::dgkBudget);
    // Rows of one week share its first day, then go by job.
    EXPECT_EQ(form->GridRowInfo(1)->JobNo, 50);
    EXPECT_EQ(form->GridRowInfo(2)->JobNo, CF::JobBudget);
    EXPECT_EQ(form->GridRowInfo(1)->PeriodNo, 18);
    EXPECT_EQ(form->GridRowInfo(3)->PeriodNo, 19);
    EXPECT_EQ(form->GridRowInfo(3)->PeriodGroupNo, 1);
    EXPECT_EQ(g->Cells(0, 1), SysUtils::DateToStr(SysUtils::EncodeDate(2024, 5, 6)));
    EXPECT_EQ(g->Cells(0, 2), QString());
    EXPECT_EQ(g->Cells(0, 3), SysUtils::DateToStr(SysUtils::EncodeDate(2024, 5, 13)));
}

// The layout shipped in the queries database: every panel of the view has its columns, each row names a field its
// dataset has (no question on opening), and the keys and internal columns stay out of sight.
TEST_F(PdkYearPanels, TheShippedLayoutShowsEveryPanelsReadableColumnsOnly)
{
    QFile seed(TestSupport::SourcePath(QStringLiteral("resources/templates/PdkYearViewLayout.xml")));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly)) << seed.fileName().toStdString();
    QXmlStreamReader xml(&seed);
    QMap<QString, QString> row;
    QString element;
    int rows = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            element = xml.name().toString();
            if (element == QLatin1String("record"))
                row.clear();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            row[element] += xml.text().toString();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("record")) {
            ASSERT_EQ(row.value(QStringLiteral("UpdateName")), QStringLiteral("PDKYearViewLayout1"));
            dbUtil::ExecBoundSQL(
                QStringLiteral("INSERT INTO PdkYearViewLayout (TableName, FieldName, DisplayLabel, DisplayWidth, "
                               "DisplayOrder, ShowWithFinancialsOff, ShowWithPlanNumbersOff) VALUES (:t, :f, :l, :w, "
                               ":o, :fin, :plan)"),
                {{QStringLiteral("t"), row.value(QStringLiteral("Table"))},
                 {QStringLiteral("f"), row.value(QStringLiteral("Data1"))},
                 {QStringLiteral("l"), row.value(QStringLiteral("Data2"))},
                 {QStringLiteral("w"), row.value(QStringLiteral("Data3")).toInt()},
                 {QStringLiteral("o"), row.value(QStringLiteral("Data4")).toInt()},
                 {QStringLiteral("fin"), row.value(QStringLiteral("Data5")) != QLatin1String("0")},
                 {QStringLiteral("plan"), row.value(QStringLiteral("Data6")) != QLatin1String("0")}});
            ++rows;
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_GT(rows, 0);
    TPdkYearForm form;
    const QStringList internal = {QStringLiteral("AutoRecID"), QStringLiteral("URI"),   QStringLiteral("ClientID"),
                                  QStringLiteral("TheTime"),   QStringLiteral("JobNo"), QStringLiteral("PdkID"),
                                  QStringLiteral("PABRID"),    QStringLiteral("MapId"), QStringLiteral("ConID")};
    for (const PdkYearRecs::TDefaultInfo &info : PdkYearRecs::DefaultInfos()) {
        if (info.DataSetName == QLatin1String("DiseaseAssessmentRecs"))
            continue;
        SCOPED_TRACE(info.DataSetName.toStdString());
        TovQuery *q = form.FindDataSet(info.DataSetName);
        q->Open();
        form.SetupDatasetColumns(q);
        QStringList shown;
        for (TField *f : q->Fields())
            if (f->Visible())
                shown << f->FieldName();
        EXPECT_GE(shown.size(), 4) << shown.join(u' ').toStdString();
        for (const QString &name : internal)
            EXPECT_FALSE(shown.contains(name, Qt::CaseInsensitive)) << name.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("TheDate")));
        q->Close();
    }
    // Every row found its field: nothing was asked.
    EXPECT_TRUE(Shell.Messages.isEmpty()) << Shell.Messages.value(0).Text.toStdString();
}

TEST_F(PdkYearPanels, ColumnLayoutTable)
{
    Exec(QStringLiteral("INSERT INTO PumpList (PumpID, Pump, ClientID) VALUES (1, 'Bore', 1)"));
    TPdkYearForm form;
    form.PdkID = CF::PdkTop;
    form.Season = QStringLiteral("2024");
    form.PanelMode = 1;
    TovQuery *irri = form.FindDataSet(QStringLiteral("IrriRecs"));
    // Without rows every field shows.
    form.FilterRecs(irri, 1);
    ASSERT_TRUE(irri->Active());
    for (TField *f : irri->Fields())
        EXPECT_TRUE(f->Visible()) << f->FieldName().toStdString();

    // Rows choose the fields, labels and order; the plan-number and financial switches drop rows.
    const char *rows[] = {"('IrriRecs', 'TheDate', 'Date', 10, 1, True, True)",
                          "('IrriRecs', 'Pump', 'Pump', 12, 2, True, True)",
                          "('IrriRecs', 'Cost/Ha', 'Cost/Ha', 8, 3, True, False)",
                          "('IrriRecs', 'Missing', 'Nothing', 8, 4, True, True)",
                          "('IrriRecs', 'mm', 'mm', 6, 5, True, True)"};
    for (const char *row : rows)
        Exec(QStringLiteral("INSERT INTO PdkYearViewLayout (TableName, FieldName, DisplayLabel, DisplayWidth, "
                            "DisplayOrder, ShowWithPlanNumbersOff, ShowWithFinancialsOff) VALUES ") +
             QLatin1String(row));
    Shell.MessageAnswers = {VekMessage::mrYes};
    irri->Close();
    form.FilterRecs(irri, 1);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("Cannot find field Missing (on line 4 of IrriRecs)\n\nDo you wish to continue?"));
    QStringList visible;
    for (TField *f : irri->Fields())
        if (f->Visible())
            visible << f->FieldName() + QLatin1Char(':') + f->DisplayLabel();
    // "Cost/Ha" names the user's area unit (kept as it is where the unit has no name).
    const QString cost = Global::GetCostPerAreaCaption();
    const QStringList expected = {QStringLiteral("TheDate:Date"), QStringLiteral("Pump:Water Source"),
                                  QStringLiteral("mm:mm"),
                                  QStringLiteral("Cost/Ha:") + (cost.isEmpty() ? QStringLiteral("Cost/Ha") : cost)};
    EXPECT_EQ(visible, expected);

    // Financial columns off: the cost row goes.
    form.ShowFins = false;
    Shell.MessageAnswers = {VekMessage::mrYes};
    form.SetupDatasetColumns(irri);
    EXPECT_FALSE(irri->FieldByName(QStringLiteral("Cost/Ha"))->Visible());
    EXPECT_TRUE(irri->FieldByName(QStringLiteral("mm"))->Visible());

    // "No" gives up on the layout of that dataset, silently from then on.
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrNo};
    irri->Close();
    form.FilterRecs(irri, 1);
    form.SetupDatasetColumns(irri);
    EXPECT_EQ(Shell.Messages.size(), 1);
}

} // namespace

namespace {

// The docked view as a user sees it, in both modes; VEK_SCREENSHOT_DIR keeps the pictures for a look by eye.
TEST_F(PdkYearPanels, BothModesDrawnDocked)
{
    Exec(QStringLiteral("INSERT INTO PumpList (PumpID, Pump, ClientID) VALUES (1, 'Bore', 1)"));
    Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method) VALUES (1, 1, 'Pruning')"));
    Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method) VALUES (1, 2, 'Spraying')"));
    for (int i = 0; i < 4; ++i)
        AddRecord(QStringLiteral("FertRecs"), 60 + i, CF::RecommendationID, 2024, 6 + i, 3, 40 + i);
    for (int i = 0; i < 5; ++i)
        AddRecord(QStringLiteral("ChemRecs"), 70 + i, CF::BudgetID, 2024, 3, 4 + 3 * i, 25 + i);
    const QString dir = qEnvironmentVariable("VEK_SCREENSHOT_DIR");
    Main.resize(1200, 760);

    TPdkYearForm *form = Open(false, QStringLiteral("2024"), CF::PdkTop);
    int shown = 0;
    for (TInfoPanel *p : form->InfoPanels)
        shown += p->PanelGrid->isHidden() ? 0 : 1;
    EXPECT_GE(shown, 8);
    EXPECT_EQ(form->GridRowCount(), 5);
    EXPECT_FALSE(form->RecommendationsPanel->isHidden());
    const QImage actuals = Main.grab().toImage();
    EXPECT_TRUE(HasColour(actuals, actuals.rect(), QColor(230, 230, 255), 4));
    if (!dir.isEmpty())
        actuals.save(dir + QStringLiteral("/pdkyear-actuals.png"));

    ConfigFiler::SetConfigInteger(3, QStringLiteral("PABRLastBudget"), CF::BudgetID);
    form = Open(true);
    Select(form, QStringLiteral("North\\Top"));
    EXPECT_EQ(form->GridRowCount(), 6);
    EXPECT_TRUE(form->pnlActualsPlansVerifyable->isHidden());
    const QImage budget = Main.grab().toImage();
    if (!dir.isEmpty())
        budget.save(dir + QStringLiteral("/pdkyear-budget.png"));
}

} // namespace
