// The annual crop summary and its selector on the cropping client: one paddock header over two crop blocks, a
// whole-paddock record shared by area, the crop footer's figures against hand-worked values, the discrepancy mode
// and its file, a crop area without statistics, the report without money; the crop figures' rules; the selector's
// entries handing their arguments to the reports, the crop-area captions, "Select Crops" and the client's own
// entries' note. No report writes client data.

#include "platform/report/QRPreview.h"
#include "platform/report/QRExport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/base/LogViewer.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/widgets/ListBoxForm.h"
#include "vek/cropreports/AnnualSections.h"
#include "vek/cropreports/AnnualSelection.h"
#include "vek/cropreports/CropFigures.h"
#include "vek/cropreports/CropSections.h"
#include "vek/cropreports/forms/AnnualCropSummary.h"
#include "vek/cropreports/forms/AnnualSummarySelector.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/records/PadOperations.h"
#include "vek/reports/ReportSelections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace CroppingFixture;

namespace {

class TPagesRecorder : public TQRPreviewHandler {
public:
    void Preview(TQRBaseReport &Report) override
    {
        ++Calls;
        Report.Prepare();
        Pages = Report.PreparedPages().Pages;
        if (!PdfFile.isEmpty())
            QRExport::ExportPDF(Report.PreparedPages(), PdfFile, {Report.ReportTitle(), {}, {}, {}});
    }
    int Calls = 0;
    QString PdfFile;
    std::vector<TQRPage> Pages;
    // The texts of a band's printable, in print order.
    QStringList Texts(const QString &Band, const QString &Name) const
    {
        QStringList texts;
        for (const TQRPage &p : Pages)
            for (const TQRPageItem &item : p.Items)
                if (item.Kind == ikText && item.Band() == Band && item.Printable() == Name)
                    texts << item.Text;
        return texts;
    }
};

const QStringList ReadTables = {QStringLiteral("CropStats"), QStringLiteral("SundRecs"), QStringLiteral("HarvRecs"),
                                QStringLiteral("fpystats")};

class AnnualCropSummaryTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        AddReportData();
        AddGraphData();
        QRPreview::RegisterPreviewHandler(Recorder);
        Registry::Entry<LogViewer::TLogViewer>().Show = [this](const QString &File, const QString &, int, int, bool, int) {
            Logs << File;
            return true;
        };
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    void TearDown() override
    {
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        QRPreview::RegisterPreviewHandler(nullptr);
        Registry::Entry<LogViewer::TLogViewer>() = {};
        KeyForms::SetModalRunner({});
        AnnualSummarySelector::ResetCreators();
        ReportSelections::ResetSelections();
        TCroppingClientTest::TearDown();
    }
    // A crop area as the selector makes it.
    static void AddArea(int Pdk, const QString &Pdk_, int Farm, const QString &Code, const QString &Season,
                        int Crop = CropWheat, int Variety = VarietyMace)
    {
        auto *a = new TReportAreaObject;
        a->ClientID = ClientID;
        a->PdkID = Pdk;
        a->Pdk = Pdk_;
        a->FarmID = Farm;
        a->Farm = Farm == FarmNorth ? QStringLiteral("North") : QStringLiteral("South");
        a->CropCode = Code;
        a->Season = Season;
        a->CropID = Crop;
        a->VarietyID = Variety;
        a->Text = Pdk_ + QStringLiteral(" crop ") + Code;
        ReportSelections::SelectedAreas().SetOwnsObjects(true);
        ReportSelections::SelectedAreas().AddObject(QString::number(Farm) + QStringLiteral("!KRN!") + QString::number(Pdk), a);
    }
    static void SelectOperations(std::initializer_list<int> Ops, bool All)
    {
        ReportSelections::SelectedItems().Clear();
        for (int op : Ops)
            ReportSelections::SelectedItems().Add(PadOperations::GetOperationName(op));
        ReportSelections::AllItemsSelected = All;
    }
    // Two whole-paddock sundries on Creek in the new season: over 100 of the crop's 40 and over 30.
    void AddSharedSundries()
    {
        for (const auto &[job, area, cost] : {std::tuple{60, 100, 500}, std::tuple{61, 30, 90}})
            Exec(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, Area, ConID, "
                                "Quantity, Cost, TotCst, PABRID, URI) VALUES (1, %1, %2, '2024', '#', #2024-06-10#, %3, "
                                "%4, 10, 5, %5, 0, 'T%1')")
                     .arg(job)
                     .arg(PdkCreek)
                     .arg(area)
                     .arg(ConSundry)
                     .arg(cost));
        Before[QStringLiteral("SundRecs")] = QueryRows(QStringLiteral("SELECT * FROM SundRecs"));
    }
    static void Run(bool ShowFinancials = true, bool Discrepancy = false)
    {
        ShowAnnualCropSummaryReport(0, ShowFinancials, false, false, false, Discrepancy, true, false, false);
    }
    QStringList Notes() const
    {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Text;
        return texts;
    }

    std::shared_ptr<TPagesRecorder> Recorder = std::make_shared<TPagesRecorder>();
    QMap<QString, QStringList> Before;
    QStringList Logs;
};

} // namespace

// The cost block: T adds other costs, insurance and carried costs to the report's own C; with every item selected
// the statistics' sum S and income stand for the comparison; else the report's own figures, so no discrepancy.
TEST(CropFiguresRules, CostBlockYieldsAndWater)
{
    CropFigures::TCropStats s;
    s.Area = 40;
    s.ChemCost = 60;
    s.FertCost = 150;
    s.Other1 = 10;
    s.InsCost = 5;
    s.CarriedCosts = 15;
    s.TotInc = 1200;
    s.OtherIncome = 100;
    s.TotYield = 20;
    const CropFigures::TCostBlock all = CropFigures::ComputeCostBlock(true, 290, 1000, s, true);
    EXPECT_DOUBLE_EQ(all.T, 290 + 10 + 5 + 15);
    EXPECT_DOUBLE_EQ(all.S, 60 + 150 + 10 + 5 + 15);
    EXPECT_DOUBLE_EQ(all.V, all.S);
    EXPECT_DOUBLE_EQ(all.I, 1100);
    EXPECT_DOUBLE_EQ(all.W, 1300);
    EXPECT_DOUBLE_EQ(all.DC, 320 - 240);
    EXPECT_DOUBLE_EQ(all.DI, 1100 - 1300);
    EXPECT_DOUBLE_EQ(all.CostPerArea, 240.0 / 40);
    EXPECT_DOUBLE_EQ(all.NetPerArea, (1300.0 - 240) / 40);
    EXPECT_TRUE(all.ShowDiscrepancies(true, true));
    EXPECT_FALSE(all.ShowDiscrepancies(false, true));
    const CropFigures::TCostBlock some = CropFigures::ComputeCostBlock(true, 290, 1000, s, false);
    EXPECT_EQ(some.DC, 0);
    EXPECT_EQ(some.DI, 0);
    EXPECT_FALSE(some.HasDiscrepancy());
    const CropFigures::TCostBlock none = CropFigures::ComputeCostBlock(false, 290, 1000, s, true);
    EXPECT_EQ(none.T, 0);
    EXPECT_FALSE(none.HasDiscrepancy());

    // Price 1000 / 20 = 50, break-even (S / area) / price, per harvest unit over the statistics' yield.
    const CropFigures::TYields y = CropFigures::ComputeYields(20, 1000, all, s);
    EXPECT_DOUBLE_EQ(y.Price, 50);
    EXPECT_DOUBLE_EQ(y.BreakEven, 240.0 / 40 / 50);
    EXPECT_DOUBLE_EQ(y.YieldPerArea, 0.5);
    EXPECT_DOUBLE_EQ(y.NetPerUnit, (1100.0 - 320) / 20);
    EXPECT_DOUBLE_EQ(y.CostPerUnit, 320.0 / 20);
    // No harvest: price 0, so the break-even is 0 too.
    EXPECT_EQ(CropFigures::ComputeYields(0, 0, all, s).BreakEven, 0);
    EXPECT_DOUBLE_EQ(CropFigures::VolumeFactor(true), 0.01);
    EXPECT_DOUBLE_EQ(CropFigures::VolumeFactor(false), 271.54285468);
}

TEST_F(AnnualCropSummaryTest, WaterUseFiguresByUnits)
{
    // Wheat in tonnes (unit 3): 120 t on 60 ha with 100 mm, potential 20 kg/ha/mm.
    if (!Units::GetUnitsList())
        Units::CreateUnitsList();
    Units::RefreshUnitsList();
    CropFigures::TWaterInput in;
    in.W = 100;
    in.A = 60;
    in.H = 30000;
    in.S = 2000;
    in.Y = 120;
    in.PotentialYieldGS = 20;
    in.Units = CropFigures::HarvestUnits(true, true, UnitTonne);
    EXPECT_EQ(in.Units.G, UnitTonne);
    // The bale ratio is taken from the default unit (kg) before the crop's unit replaces it.
    EXPECT_DOUBLE_EQ(in.Units.R, Units::GetUnitScale(UnitBale) / Units::GetUnitScale(UnitKg));
    const CropFigures::TWaterFigures w = CropFigures::ComputeWater(in);
    EXPECT_DOUBLE_EQ(w.NetPerArea, 28000.0 / 60);
    EXPECT_DOUBLE_EQ(w.ReturnPerRain, 28000.0 / 60 / 100);
    EXPECT_DOUBLE_EQ(w.Q, 2000);
    EXPECT_DOUBLE_EQ(w.QShown, 2);
    EXPECT_DOUBLE_EQ(w.M, 120000);
    EXPECT_DOUBLE_EQ(w.K, 2000);
    EXPECT_DOUBLE_EQ(w.PercentOfPotential, 100);
    EXPECT_DOUBLE_EQ(w.Efficiency, 2000.0 / 100);
    // A harvest unit that is no mass gives no percentage ("n/a") and no efficiency.
    in.Units.G = UnitBale + 1000;
    const CropFigures::TWaterFigures none = CropFigures::ComputeWater(in);
    EXPECT_FALSE(none.HasMass);
    EXPECT_EQ(none.Efficiency, 0);
    // Without the crop's own unit the names stay "?" and the default unit counts.
    const CropFigures::THarvestUnits missing = CropFigures::HarvestUnits(true, false, 0);
    EXPECT_EQ(missing.G, UnitKg);
    EXPECT_EQ(missing.Short, QStringLiteral("?"));
}

// Top's wheat and barley in one season: one paddock header, two crop blocks each with its footer.
TEST_F(AnnualCropSummaryTest, APaddockWithTwoCropsPrintsOneHeaderAndTwoBlocks)
{
    AddArea(PdkTop, QStringLiteral("Top"), FarmNorth, QStringLiteral("A"), SeasonNew);
    AddArea(PdkTop, QStringLiteral("Top"), FarmNorth, QStringLiteral("B"), SeasonNew, CropBarley, 0);
    SelectOperations({AnnualSections::opSundries}, false);
    Run();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Texts(QStringLiteral("grpPdk"), QStringLiteral("lblpdkhdr")), QStringList{QStringLiteral("Top")});
    EXPECT_EQ(Recorder->Texts(QStringLiteral("grpCrop"), QStringLiteral("lblCropHdr")),
              (QStringList{QStringLiteral("Top crop A"), QStringLiteral("Top crop B")}));
    EXPECT_EQ(Recorder->Texts(QStringLiteral("grpCropFooter"), QStringLiteral("lblCropFoot")),
              (QStringList{QStringLiteral("Top crop A"), QStringLiteral("Top crop B")}));
    // The wheat's own sundry (10 over 10 of its 60) is in its block only; barley has none.
    EXPECT_EQ(Recorder->Texts(QStringLiteral("grpCropFooter"), QStringLiteral("lblFootCropTotcost")),
              (QStringList{QStringLiteral("10.00"), QStringLiteral("0.00")}));
}

// Whole-paddock sundries on Creek (crop 40): over 100 the crop takes 40 and 40 % of 500; over 30 it takes the whole
// 90 with "*" behind the cost per area. The footer's figures follow by hand.
TEST_F(AnnualCropSummaryTest, WholePaddockRecordsAreSharedByAreaAndTheFooterAddsUp)
{
    AddSharedSundries();
    AddArea(PdkCreek, QStringLiteral("Creek"), FarmNorth, QStringLiteral("A"), SeasonNew);
    SelectOperations({AnnualSections::opSundries}, false);
    Run();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Texts(QStringLiteral("info"), QStringLiteral("lblarea")), (QStringList{QStringLiteral("40"), QStringLiteral("30")}));
    EXPECT_EQ(Recorder->Texts(QStringLiteral("info"), QStringLiteral("lbltotcost")),
              (QStringList{QStringLiteral("200.00"), QStringLiteral("90.00")}));
    EXPECT_EQ(Recorder->Texts(QStringLiteral("info"), QStringLiteral("lblcostha")),
              (QStringList{QStringLiteral("5.00"), QStringLiteral("3.00*")}));
    const auto footer = [&](const char *Name) {
        return Recorder->Texts(QStringLiteral("grpCropFooter"), QLatin1String(Name)).value(0);
    };
    EXPECT_EQ(footer("lblFootCropTotcost"), QStringLiteral("290.00"));
    // Only some operations: V = T = 290 and W = I = 0.
    EXPECT_EQ(footer("lblfootCropCropcostha"), QStringLiteral("7.25"));
    EXPECT_EQ(footer("lblfootCropCropNetha"), QStringLiteral("-7.25"));
    EXPECT_EQ(footer("lblFootCropTotcost2"), QStringLiteral("290.00"));
    EXPECT_TRUE(Recorder->Texts(QStringLiteral("grpCropFooter"), QStringLiteral("lblFootcropDiscrepancy")).isEmpty());
}

// With every item counted the statistics (fertiliser 150, chemicals 60) are compared: 290 - 210 = 80 is written to
// the discrepancy file, seven lines, and nothing is previewed.
TEST_F(AnnualCropSummaryTest, DiscrepancyModeWritesTheCropsWhoseFiguresDisagree)
{
    const QString file = AnnualCropSummary::DiscrepancyFile();
    QFile::remove(file);
    AddSharedSundries();
    AddArea(PdkCreek, QStringLiteral("Creek"), FarmNorth, QStringLiteral("A"), SeasonNew);
    SelectOperations({AnnualSections::opSundries}, true);
    Run(true, true);
    EXPECT_EQ(Recorder->Calls, 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines.value(0), QStringLiteral("Farm : North"));
    EXPECT_EQ(lines.value(1), QStringLiteral("Pdk  : Creek (PdkID : %1)").arg(PdkCreek));
    EXPECT_EQ(lines.value(3), QStringLiteral("Crop Variety : Creek crop A (CropID : %1 VarietyID : %2)").arg(CropWheat).arg(VarietyMace));
    EXPECT_TRUE(lines.value(4).startsWith(QLatin1String("Report Totals : Sund : 290.00"))) << lines.value(4).toStdString();
    EXPECT_TRUE(lines.value(5).startsWith(QLatin1String("CropStats Totals : Seed : 0.00  Chem : 60.00  Fert : 150.00")));
    EXPECT_EQ(lines.value(6), QStringLiteral("Discrepancy (Expense/Income) : 80 / 0"));
    EXPECT_EQ(Logs, QStringList{file});
    QFile::remove(file);
}

// A crop area without a statistics row reports zeros and "$0.00", never another crop's figures; without money the
// crop footer is not printed but the harvest type footer keeps its yield.
TEST_F(AnnualCropSummaryTest, ACropWithoutStatisticsAndTheReportWithoutMoney)
{
    AddArea(PdkCreek, QStringLiteral("Creek"), FarmNorth, QStringLiteral("Z"), SeasonNew);
    SelectOperations({AnnualSections::opSundries}, true);
    Run();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Texts(QStringLiteral("grpCropFooter"), QStringLiteral("QRDBText2")), QStringList{QStringLiteral("$0.00")});
    EXPECT_EQ(Recorder->Texts(QStringLiteral("grpCropFooter"), QStringLiteral("lblFootCropTotcost2")), QStringList{QStringLiteral("0.00")});

    ReportSelections::SelectedAreas().Clear();
    AddArea(PdkTop, QStringLiteral("Top"), FarmNorth, QStringLiteral("A"), SeasonNew);
    SelectOperations({AnnualSections::opHarvest}, false);
    Run(false);
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_TRUE(Recorder->Texts(QStringLiteral("grpCropFooter"), QStringLiteral("lblCropFoot")).isEmpty());
    const QStringList yield = Recorder->Texts(QStringLiteral("SubItemFooter"), QStringLiteral("lblfootTotYield"));
    ASSERT_EQ(yield.size(), 1);
    EXPECT_NE(yield.front(), QString());
}

TEST_F(AnnualCropSummaryTest, NothingSelectedIsReportedWithoutAPreview)
{
    SelectOperations({AnnualSections::opSundries}, false);
    Run();
    EXPECT_EQ(Recorder->Calls, 0);
    EXPECT_TRUE(Notes().join(u'|').contains(QLatin1String("There were no records found"))) << Notes().join(u'|').toStdString();
}

// The entries by budget and the Marrick client setting, and the crop-area captions.
TEST(AnnualSelectionRules, EntriesAndCaptions)
{
    using namespace AnnualSelection;
    const std::tuple<bool, bool, int> lists[] = {{false, false, 4}, {true, false, 7}, {true, true, 4}, {false, true, 4}};
    for (const auto &[marrick, budget, count] : lists)
        EXPECT_EQ(EntryNames(marrick, budget).size(), count) << marrick << budget;
    EXPECT_EQ(EntryNames(true, false).value(6), QStringLiteral("Marrick's Capital Recharge Report"));
    EXPECT_EQ(CropAreaCaption(QStringLiteral("Wheat"), QStringLiteral("Mace"), QStringLiteral("A"), 12.3456,
                              QStringLiteral("ha"), QStringLiteral("G")),
              QStringLiteral("Wheat : Mace (A 12.346 ha)"));
    EXPECT_EQ(CropAreaCaption(QStringLiteral("Oats"), QStringLiteral("Hay"), QStringLiteral("B"), 5, QStringLiteral("ha"),
                              QStringLiteral("h")),
              QStringLiteral("Oats : Hay (B 5 ha) (Hay)"));
    EXPECT_TRUE(Story(reAnnualPaddock, QStringLiteral("Block")).contains(QLatin1String("for block.")));
    EXPECT_EQ(Story(reCapitalRecharge, QStringLiteral("Block")), QString());
    EXPECT_EQ(ProjectYears(2022, 2024), (QStringList{QStringLiteral("2024"), QStringLiteral("2023"), QStringLiteral("2022")}));
    EXPECT_EQ(ProjectYears(2024, 2020), QStringList{QStringLiteral("2024")});
}

namespace {

struct TCall {
    QString Report;
    QVariantList Args;
};

} // namespace

// The selector on the cropping client: each entry hands its arguments to its report; entry 1 with one paddock's two
// crops and one season asks which crops, and narrows on Cancel too; the client's own entries say they are not
// available.
TEST_F(AnnualCropSummaryTest, SelectorEntriesHandTheirArgumentsToTheReports)
{
    Exec(QStringLiteral("UPDATE CropStats SET VarietyID = %1 WHERE CropCode = 'B'").arg(VarietyMace + 1));
    Exec(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (%1, %2, 'Scope')").arg(VarietyMace + 1).arg(CropBarley));
    Before[QStringLiteral("CropStats")] = QueryRows(QStringLiteral("SELECT * FROM CropStats"));
    std::vector<TCall> calls;
    AnnualSummarySelector::TCreators &c = AnnualSummarySelector::Creators();
    c.AnnualPaddock = [&](int B, bool F, bool S, bool N, bool D, bool Sp, bool Sh, bool A, bool P) {
        calls.push_back({QStringLiteral("paddock"), {B, F, S, N, D, Sp, Sh, A, P}});
    };
    QStringList cropAreas;
    c.AnnualCrop = [&](int B, bool F, bool S, bool H, bool N, bool D, bool Sp, bool Sh, bool P) {
        calls.push_back({QStringLiteral("crop"), {B, F, S, H, N, D, Sp, Sh, P}});
        for (int i = 0; i < ReportSelections::SelectedAreas().Count(); ++i)
            cropAreas << ReportSelections::AsAreaObject(ReportSelections::SelectedAreas().Objects(i))->Text;
    };
    c.OpsFinancial = [&](int B, bool ByPaddock, bool A, TDateTime, TDateTime) {
        calls.push_back({QStringLiteral("ops"), {B, ByPaddock, A}});
    };
    QStringList listed;
    KeyForms::SetModalRunner([&](QDialog *Form) {
        auto *list = qobject_cast<TListBoxForm *>(Form);
        if (!list)
            return int(QDialog::Rejected);
        for (int i = 0; i < list->lbItems->count(); ++i)
            listed << list->lbItems->item(i)->text();
        if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
            list->grab().save(QDir(shots).filePath(QStringLiteral("select-crops.png")));
        list->lbItems->item(1)->setSelected(false);
        return int(QDialog::Rejected);
    });
    auto form = T_ReportSelector::Create<TREP_PdkIncExp2>(0, PdkTop, 2024, true);
    form->show();
    QTest::qWait(20);
    // Opened on the crop summary for Top and its season.
    EXPECT_EQ(form->Entry(), AnnualSelection::reAnnualPaddockCrop);
    ASSERT_EQ(form->YearList->count(), 1);
    form->SelectAll->click();
    form->SelectAll2->click();
    form->btDoIt->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Report, QStringLiteral("crop"));
    EXPECT_EQ(calls[0].Args, (QVariantList{0, true, false, false, false, false, true, false, false}));
    EXPECT_EQ(listed.size(), 2) << listed.join(u'|').toStdString();
    // Cancel narrowed the areas to the row left selected.
    EXPECT_EQ(cropAreas, QStringList{listed.value(0)});

    form->cbReportList->setCurrentIndex(AnnualSelection::reAnnualPaddock);
    form->SelectAll->click();
    form->SelectAll2->click();
    form->btDoIt->click();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].Report, QStringLiteral("paddock"));
    EXPECT_EQ(calls[1].Args, (QVariantList{0, true, false, false, false, true, false, false, false}));

    form->cbReportList->setCurrentIndex(AnnualSelection::reOpsFinancial);
    EXPECT_FALSE(form->grpYearSelection->isVisible());
    form->cbSummaryReport->setChecked(true);
    form->btDoIt->click();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].Report, QStringLiteral("ops"));
    EXPECT_EQ(calls[2].Args, (QVariantList{0, false, false}));

    // Ctrl+Shift+1 turns the discrepancy mode on with its label.
    QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(form->DiscrepancyMode);
    EXPECT_FALSE(form->lblDiscrepancy->isHidden());
}

TEST_F(AnnualCropSummaryTest, TheClientsOwnEntriesSayTheyAreNotAvailable)
{
    Version::SetCompanyFlag("marrick", true);
    const auto off = qScopeGuard([] { Version::SetCompanyFlag("marrick", false); });
    auto form = T_ReportSelector::Create<TREP_PdkIncExp2>(0, -1, -1, false);
    form->show();
    QTest::qWait(20);
    ASSERT_EQ(form->cbReportList->count(), 7);
    for (int entry : {AnnualSelection::reBlockCosting, AnnualSelection::reROCE, AnnualSelection::reCapitalRecharge}) {
        form->cbReportList->setCurrentIndex(entry);
        form->btDoIt->click();
    }
    const QStringList notes = Notes();
    EXPECT_EQ(notes.count(QStringLiteral("This report is not available.")), 2) << notes.join(u'|').toStdString();
    EXPECT_EQ(notes.count(QStringLiteral("This report is not available on this system.")), 1);
    // Budgets never offer them.
    auto budget = T_ReportSelector::Create<TREP_PdkIncExp2>(BudgetID, -1, 2024, false);
    EXPECT_EQ(budget->cbReportList->count(), 4);
    EXPECT_EQ(budget->windowTitle(), QStringLiteral("Budget Summary Report"));
}

// Every section query of the crop summary opens for a crop, for actual records and for the budget.
TEST_F(AnnualCropSummaryTest, EverySectionQueryOpens)
{
    for (int pabr : {0, BudgetID}) {
        CropSections::TSQLDataList sections;
        QStringList ops;
        for (int op : {1144, 1143, 1145, 1147, 1152, 1138, 1139, 1177, 1148, 1150, 1149, 1151, 1141, 1140, 1142})
            ops << PadOperations::GetOperationName(op);
        for (bool split : {false, true}) {
            sections.clear();
            CropSections::BuildSectionList(sections, split, ops, pabr);
            ASSERT_GE(sections.size(), 15u);
            for (const auto &s : sections) {
                const QString sql = CropSections::BuildSectionSQL(*s, PdkTop, SeasonNew, QStringLiteral("A"), pabr);
                EXPECT_NO_THROW(QueryRows(sql)) << s->Caption.toStdString() << "\n" << sql.toStdString();
            }
        }
    }
}

// Projects mode: the Projects page is offered for the operations and financial summary only; on it the farm summary
// box is off; Generate without operating or capital paddocks explains itself and runs nothing.
TEST_F(AnnualCropSummaryTest, TheProjectsPageInProjectsMode)
{
    CompanySettings::SetUseProjects(true);
    const auto off = qScopeGuard([] { CompanySettings::SetUseProjects(false); });
    int runs = 0;
    AnnualSummarySelector::Creators().OpsProjects = [&](int, bool, bool, TDateTime, TDateTime, bool, bool,
                                                        const TStringList &) { ++runs; };
    auto form = T_ReportSelector::Create<TREP_PdkIncExp2>(0, -1, -1, false);
    form->show();
    QTest::qWait(20);
    const int page = form->pcPaddocks->indexOf(form->tsProjects);
    ASSERT_GE(page, 0);
    EXPECT_FALSE(form->pcPaddocks->isTabVisible(page));
    form->cbReportList->setCurrentIndex(AnnualSelection::reOpsFinancial);
    EXPECT_TRUE(form->pcPaddocks->isTabVisible(page));
    EXPECT_GT(form->cbProjectStartYear->count(), 0);
    form->pcPaddocks->setCurrentIndex(page);
    EXPECT_FALSE(form->cbSummaryReport->isEnabled());
    form->btDoIt->click();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(Notes().join(u'|').contains(QLatin1String("You must selected at least Operating or Capital")))
        << Notes().join(u'|').toStdString();
    form->cbOperatingPaddocks->setChecked(true);
    form->btDoIt->click();
    EXPECT_EQ(runs, 1);
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        form->grab().save(QDir(shots).filePath(QStringLiteral("selector-projects.png")));
    // The crop entries in a budget: "Hide Water Use Info." is ticked.
    auto budget = T_ReportSelector::Create<TREP_PdkIncExp2>(BudgetID, -1, 2024, true);
    budget->show();
    QTest::qWait(20);
    EXPECT_TRUE(budget->HideWaterUseInfo->isChecked());
    EXPECT_EQ(budget->Entry(), AnnualSelection::reAnnualPaddockCrop);
}

// Creek's wheat in the new season: two harvests (40 t with protein 11 and 8 t with protein 16, at 250 a tonne), 40
// mm of stored soil moisture and no gauge, the statistics' costs 210 on 40 ha. By hand: yield 48 t, 1.20 t/ha;
// break-even (210 / 40) / 250 = 0.02; 48,000 kg over 40 ha is 1,200 kg/ha on 40 mm: efficiency 30.00 and 150.0 % of
// the potential 20 x 40 = 800 kg/ha; the return (12,000 - 210) / 40 / 40 = 7.37 per mm; protein weighted 11.83.
TEST_F(AnnualCropSummaryTest, TheCropFiguresWaterBoxAndHarvestMonitoring)
{
    Exec(QStringLiteral("UPDATE HarvRecs SET TotUnits = 40, UnitPrice = 250, HarvRecsKey = 700 WHERE JobNo = 45"));
    Exec(QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, CropID, TotUnits, "
                        "UnitPrice, HarvRecsKey) VALUES (1, 71, %1, '2024', 'A', #2024-06-25#, 0, %2, 8, 250, 701)")
             .arg(PdkCreek)
             .arg(CropWheat));
    Exec(QStringLiteral("INSERT INTO harvmonmaster (harvmonid, Item) VALUES (1, 'Protein')"));
    for (const auto &[key, value] : {std::pair{700, 11}, std::pair{701, 16}})
        Exec(QStringLiteral("INSERT INTO HarvRecsMon (ClientID, HarvRecsKey, HarvMonID, MonItemValue) VALUES (1, %1, 1, %2)")
                 .arg(key)
                 .arg(value));
    Before[QStringLiteral("HarvRecs")] = QueryRows(QStringLiteral("SELECT * FROM HarvRecs"));
    if (!Units::GetUnitsList())
        Units::CreateUnitsList();
    Units::RefreshUnitsList();
    dbRecs::CreateGlobalAreaUnitObject();
    const auto freeUnit = qScopeGuard([] { dbRecs::FreeGlobalAreaUnitObject(); });
    AddArea(PdkCreek, QStringLiteral("Creek"), FarmNorth, QStringLiteral("A"), SeasonNew);
    SelectOperations({AnnualSections::opHarvest}, false);
    Run();
    ASSERT_EQ(Recorder->Calls, 1);
    const auto footer = [&](const char *Name) {
        return Recorder->Texts(QStringLiteral("grpCropFooter"), QLatin1String(Name)).value(0);
    };
    EXPECT_TRUE(footer("lblCropYield").startsWith(QLatin1String("48.00 "))) << footer("lblCropYield").toStdString();
    EXPECT_TRUE(footer("lblCropYieldperha").startsWith(QLatin1String("1.20 ")));
    EXPECT_TRUE(footer("lblBreakEvenYieldperHa").startsWith(QLatin1String("0.02 ")));
    EXPECT_TRUE(footer("lblWUEAvail").startsWith(QLatin1String("40.00 "))) << footer("lblWUEAvail").toStdString();
    EXPECT_TRUE(footer("lblWUE").contains(QLatin1String("30.00"))) << footer("lblWUE").toStdString();
    EXPECT_EQ(footer("lblWUEPercPotYield"), QStringLiteral("150.0%"));
    EXPECT_TRUE(footer("lblWUEPotYield").startsWith(QLatin1String("0.8 "))) << footer("lblWUEPotYield").toStdString();
    EXPECT_TRUE(footer("lblWUEDperhapermm").contains(QLatin1String("7.37"))) << footer("lblWUEDperhapermm").toStdString()
                                                                              << " | " << footer("lbldperhapermm").toStdString();
    EXPECT_EQ(footer("HarvMondetails"), QStringLiteral("Protein :"));
    EXPECT_EQ(footer("HarvMonValues"), QStringLiteral("11.83"));

    // The exported page reads back with the crop's figures, and looks as its control image.
    QTemporaryDir dir;
    Recorder->PdfFile = dir.filePath(QStringLiteral("crop.pdf"));
    Run();
    const QString page = ReportTest::PdfPageTexts(Recorder->PdfFile).at(0).join(u'\n');
    for (const char *figure : {"1.20", "0.02", "30.00", "150.0%", "7.37", "11.83", "40.00"})
        EXPECT_TRUE(page.contains(QLatin1String(figure))) << figure << "\n" << page.toStdString();
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("crop-summary.png"), 0.01));
}

// A cotton crop harvested in a unit that is no mass: the lint figures' conversion from bales raises, which ends the
// crop footer's figures with the error trap; the cost block printed before it stays.
TEST_F(AnnualCropSummaryTest, AnIncompatibleConversionEndsTheFooter)
{
    Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES (900, 'kL', "
                        "'Kilolitre', 'Q', 1000, -1, -1)"));
    if (!Units::GetUnitsList())
        Units::CreateUnitsList();
    Units::RefreshUnitsList();
    const QString other = QStringLiteral("900");
    ASSERT_FALSE(Units::UnitsCompatible(900, UnitBale));
    Exec(QStringLiteral("UPDATE CropNames SET CropType = 'Cotton', HarvestUnit = %1 WHERE CropID = %2").arg(other).arg(CropWheat));
    dBLists::CottonCrops = true;
    const auto off = qScopeGuard([] { dBLists::CottonCrops = false; });
    AddArea(PdkCreek, QStringLiteral("Creek"), FarmNorth, QStringLiteral("A"), SeasonNew);
    SelectOperations({AnnualSections::opSundries}, false);
    Run();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Shell.TrapTexts().join(u'|').contains(QLatin1String("Cannot retrieve Water Usage Efficiency figures.")))
        << Shell.TrapTexts().join(u'|').toStdString();
    EXPECT_EQ(Recorder->Texts(QStringLiteral("grpCropFooter"), QStringLiteral("lblFootCropTotcost2")), QStringList{QStringLiteral("0.00")});
    EXPECT_TRUE(Recorder->Texts(QStringLiteral("grpCropFooter"), QStringLiteral("lblCropNetdpHu")).isEmpty());
}

// The budget variant: its caption with the budget's name, the budget's crop statistics, the yield-only box; summary
// only: no detail rows, the type footers and the crop footer stay, the rate heading reads "Total Yield".
TEST_F(AnnualCropSummaryTest, TheBudgetCaptionAndSummaryOnly)
{
    AddArea(PdkTop, QStringLiteral("Top"), FarmNorth, QStringLiteral("A"), SeasonNew);
    SelectOperations({AnnualSections::opChemicals}, false);
    ShowAnnualCropSummaryReport(BudgetID, true, true, false, false, false, true, false, false);
    ASSERT_EQ(Recorder->Calls, 1);
    QStringList titles, headings;
    for (const TQRPageItem &item : Recorder->Pages.front().Items) {
        if (item.Printable() == QLatin1String("QRTitle"))
            titles << item.Text;
        if (item.Band() == QLatin1String("ColHead"))
            headings << item.Text;
    }
    EXPECT_EQ(titles, QStringList{QStringLiteral("Cropped Area Budget Summary Report - Budget 2024")});
    EXPECT_TRUE(headings.contains(QStringLiteral("Total Yield")));
    EXPECT_FALSE(headings.contains(QStringLiteral("Date")));
    EXPECT_TRUE(Recorder->Texts(QStringLiteral("info"), QStringLiteral("lblitem")).isEmpty());
    // The budget's Glyphosate (200 over its 10 of the crop's 60) is the crop's only cost.
    EXPECT_EQ(Recorder->Texts(QStringLiteral("grpCropFooter"), QStringLiteral("lblFootCropTotcost")), QStringList{QStringLiteral("200.00")});
    EXPECT_EQ(Recorder->Texts(QStringLiteral("grpCropFooter"), QStringLiteral("lblWUEHeading")), QStringList{QStringLiteral("Total Yield")});
    EXPECT_TRUE(Recorder->Texts(QStringLiteral("grpCropFooter"), QStringLiteral("lblWUE")).isEmpty());
}

// "Select Crops" is offered for more than one crop area on one paddock in one season, and narrows the list.
TEST(AnnualSelectionRules, TheCropChoiceAndItsNarrowing)
{
    using namespace AnnualSelection;
    const auto areas = [](QStringList Keys) {
        auto list = std::make_unique<TStringList>();
        list->SetOwnsObjects(true);
        for (const QString &k : Keys)
            list->AddObject(k, new TReportAreaObject);
        return list;
    };
    EXPECT_TRUE(OffersCropChoice(*areas({"1!KRN!10", "1!KRN!10"}), 1));
    EXPECT_FALSE(OffersCropChoice(*areas({"1!KRN!10", "1!KRN!10"}), 2));
    EXPECT_FALSE(OffersCropChoice(*areas({"1!KRN!10", "1!KRN!11"}), 1));
    EXPECT_FALSE(OffersCropChoice(*areas({"1!KRN!10"}), 1));
    auto three = areas({"a", "b", "c"});
    KeepAreas(*three, {0, 2});
    EXPECT_EQ(three->Text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts), (QStringList{"a", "c"}));
    KeepAreas(*three, {});
    EXPECT_EQ(three->Count(), 0);
}
