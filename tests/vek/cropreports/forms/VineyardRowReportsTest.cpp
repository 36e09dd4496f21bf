// The vine row listings from the paddock statistics form with the horticulture feature: row lengths and areas
// in the area unit's scale, the cumulative columns per paddock (running on under Wendmoor), the summary style's
// totals, and the section summary with a section without rows and a footer per farm.

#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "vek/cropreports/forms/PaddockStatsReports.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/ClientFlags.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/reports/forms/SelectReport.h"

#include <QComboBox>

using namespace CroppingFixture;
using namespace PaddockStatistics;

namespace {

class VineyardRowReportsTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (11, 'ha', "
                            "'Hectares', 'A', 10000, True)"));
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
        ClientFeatures::ClientFlags().UseHorticulture = true;
        // Vines (South): plant distance 1.5, rows 3 apart; section 1 with rows of 200 and 100 spaces, section 2
        // without rows. Hill (South): one row of 50 spaces 2 apart at 2. Top (North): one row of 10 at 1 by 1.
        Exec(QStringLiteral("UPDATE PerennialCrops SET PlantsPerMetre = 1.5, RowSpacing = 3, NumOfRows = 2 WHERE AutoRecID = %1")
                 .arg(PerennialBlock));
        Exec(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, NumOfRows, "
                            "PlantsPerMetre, RowSpacing) VALUES (%1, 1, %2, %3, %4, 1, 1, %5, %5)")
                 .arg(2).arg(PdkHill).arg(CropShiraz).arg(VarietyShiraz).arg(2));
        Exec(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, NumOfRows, "
                            "PlantsPerMetre, RowSpacing) VALUES (3, 1, %1, %2, %3, 1, 1, 1, 1)")
                 .arg(PdkTop).arg(CropShiraz).arg(VarietyShiraz));
        for (const auto &[block, section, number] : {std::tuple<int, int, int>{PerennialBlock, 1, 1}, {PerennialBlock, 2, 2}, {2, 3, 1}, {3, 4, 1}})
            Exec(QStringLiteral("INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber, "
                                "VineFirstRow, VineLastRow) VALUES (1, %1, %2, %3, 1, 2)").arg(block).arg(section).arg(number));
        for (const auto &[block, section, row, spaces] :
             {std::tuple<int, int, int, int>{PerennialBlock, 1, 1, 200}, {PerennialBlock, 1, 2, 100}, {2, 3, 1, 50}, {3, 4, 1, 10}})
            Exec(QStringLiteral("INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, RowNumber, "
                                "VineSpace) VALUES (1, %1, %2, %3, %3, %4)").arg(block).arg(section).arg(row).arg(spaces));
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
        ClientFeatures::ClientFlags() = {};
        dbRecs::FreeGlobalAreaUnitObject();
        TCroppingClientTest::TearDown();
    }
    void Generate(TStatisticsEntry Entry, bool Full)
    {
        TREP_Paddocks form(false);
        form.cbReportList->setCurrentIndex(int(Entry));
        form.FullOrSummary->SetItemIndex(Full ? 0 : 1);
        form.btDoItClick();
    }
    QString Printed() const { return Recorder->Texts.join(QLatin1Char('|')); }
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
};

} // namespace

TEST_F(VineyardRowReportsTest, RowLengthsAndAreasRunPerPaddockUnlessWendmoor)
{
    Generate(seRows, true);
    ASSERT_EQ(Recorder->Calls, 1);
    // Top (North) first; Hill: 50 x 2 = 100 m, x 2 / 10000; Vines: 200 x 1.5 = 300 m, 900 / 10000 = 0.090.
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblLength")),
              (QStringList{QStringLiteral("10.00"), QStringLiteral("100.00"), QStringLiteral("300.00"), QStringLiteral("150.00")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblArea")),
              (QStringList{QStringLiteral("0.001"), QStringLiteral("0.020"), QStringLiteral("0.090"), QStringLiteral("0.045")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblCumLength")),
              (QStringList{QStringLiteral("10.00"), QStringLiteral("100.00"), QStringLiteral("300.00"), QStringLiteral("450.00")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("expSpacing")).value(2).remove(QLatin1Char(' ')), QStringLiteral("3x1.5"));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("0.135"))) << Printed().toStdString(); // Vines' area
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Paddock Totals :")));
    // Under Wendmoor the cumulative columns run on across the paddocks of a farm.
    CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, true);
    Generate(seRows, true);
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblCumLength")),
              (QStringList{QStringLiteral("10.00"), QStringLiteral("100.00"), QStringLiteral("400.00"), QStringLiteral("550.00")}));
    // The summary style: no row lines, the totals still.
    Generate(seRows, false);
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("300.00")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("450.00"))) << Printed().toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(VineyardRowReportsTest, TheSectionSummaryCountsPlantSpacesPerPaddockAndFarm)
{
    Generate(sePerennial, true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Vineyard Summary Report"));
    // Top's and Hill's one section each, then Vines' two: 300 spaces over 450 m x 3, and one without rows.
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblSpaces")),
              (QStringList{QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("300"), QString()}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblArea")),
              (QStringList{QStringLiteral("0.001"), QStringLiteral("0.020"), QStringLiteral("0.135"), QStringLiteral("0.000")}));
    // Each farm's footer shows its own: North 10, South 350.
    const int north = Recorder->Texts.indexOf(QStringLiteral("Farm Totals :"));
    ASSERT_GE(north, 0);
    EXPECT_EQ(Recorder->Texts.mid(north, 3).join(','), QStringLiteral("Farm Totals :,10,0.001"));
    const int south = Recorder->Texts.indexOf(QStringLiteral("Farm Totals :"), north + 1);
    ASSERT_GT(south, north);
    EXPECT_EQ(Recorder->Texts.mid(south, 3).join(','), QStringLiteral("Farm Totals :,350,0.155"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
