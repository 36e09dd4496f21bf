// The budgeted operations and costs of the cropping fixture's Top under its budget: the sections in their order
// (spraying, fertilisers, irrigation, machinery), two lines of one spray job (timing and the long unit on the
// first, the concentration alone on the second, band and configuration), quantities by cost and by rate and area,
// a nutrient of two fertiliser lines cut to hundredths at each addition, the section and paddock footers, the
// rotation lines of a farm named with both quote kinds (the last crop of a season wins), the season notes, the PDF
// read back, and the note for a paddock without the budget's figures.
#include "vek/reports/forms/BudgetSummaryRep.h"

#include "tests/support/TestSupport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/reports/ListingSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Errors.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

const QString Hostile = QStringLiteral("O'Brien \"North\"");

class BudgetSummaryRepTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        ResetReportOwners();
        CroppingFixture::BuildWithSettingsIn({2, 3, 4});
        ProgramOptions::Flags().ChemicalsBAndC = true;
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Farms SET Farm = :N WHERE FarmID = 1"), {{QStringLiteral("N"), Hostile}});
        // The budget's spray job: Glyphosate (the fixture's line, 1.5 at 8, 200 in all) and a second chemical of
        // the same job at 0.5, both under a spray row of 100 water, band 50, at the stage "Early tiller".
        Exec(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (90, 'Early tiller')"));
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, GrowthID, BandPc, ConfigPc) "
                            "VALUES (1, 70, 100, 90, 50, 100)"));
        Exec(QStringLiteral("UPDATE ChemRecs SET SprayID = 70 WHERE PABRID = 600"));
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable) VALUES (1, 130, 'Wetter')"));
        Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, ConID, "
                            "Rate, Cost, Area, TotCst, SprayID) VALUES (1, 22, 10, '2024', 'A', #5/6/2024#, 600, 130, "
                            "0.5, 4, 10, 20, 70)"));
        // Urea: 46 % nitrogen in kg; two budget lines of 80 and 33.3 kg.
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Scale) VALUES (41, 'kg', 'Kilograms', 1000)"));
        Exec(QStringLiteral("UPDATE Consumables SET ApplUnits = 41, PurchUnits = 41 WHERE ConID = 101"));
        Exec(QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient) VALUES (1, 'N')"));
        Exec(QStringLiteral("INSERT INTO FertNutrList (ConID, NutrientID, [Percent]) VALUES (101, 1, 46)"));
        for (const char *line : {"(1, 61, 10, '2024', 'A', #6/2/2024#, 600, 101, 80, 0.9, 10, 720)",
                                 "(1, 62, 10, '2024', 'A', #7/2/2024#, 600, 101, 33.3, 0.9, 10, 299.7)"})
            Exec(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, ConID, "
                                "Rate, Cost, Area, TotCst) VALUES ") + QLatin1String(line));
        // Irrigation of 30 mm and a machinery job without unit prices.
        Exec(QStringLiteral("INSERT INTO IrriRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, AppRate, "
                            "Area, TotCst) VALUES (1, 63, 10, '2024', 'A', #8/1/2024#, 600, 30, 10, 45)"));
        Exec(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, MethodID, "
                            "Area, TotCst) VALUES (1, 64, 10, '2024', 'A', #9/1/2024#, 600, 2, 10, 50)"));
        Exec(QStringLiteral("UPDATE fpystats_Budget SET InsCst = 25, Other1 = 40, CarriedCosts = 10, Notes = 'Dry start' "
                            "WHERE PdkID = 10"));
        // Top's crops of 2023: wheat 120 t, then barley 45 t on its 30 ha (the later row of the season).
        Exec(QStringLiteral("UPDATE CropStats SET TotYield = 120 WHERE PdkID = 10 AND [Year] = '2023' AND CropCode = 'A'"));
        Exec(QStringLiteral("UPDATE CropStats SET TotYield = 45 WHERE PdkID = 10 AND [Year] = '2023' AND CropCode = 'B'"));
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        VekMessage::SetPresenter(nullptr);
        Errors::SetPresenter(nullptr);
        ResetReportOwners();
        TVekDataFixture::TearDown();
    }
    QStringList Column(const char *Name) const { return Recorder->ByName.value(QString::fromLatin1(Name)); }
    std::shared_ptr<TPdfRecorder> Recorder = std::make_shared<TPdfRecorder>();
};

TEST_F(BudgetSummaryRepTest, SectionsLinesFootersAndRotation)
{
    QStringList traps;
    Errors::SetPresenter([&](const Errors::TErrorTrapRequest &R) {
        traps << R.Routine;
        return int(Errors::trIgnore);
    });
    Recorder->PdfFile = Dir() + QStringLiteral("/budget-operations.pdf");
    Recorder->Shot = QStringLiteral("budget-operations.png");
    BudgetSummaryRep::ShowBudgetSummaryReport(BudgetID, PdkTop);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Scafold::ReportBudgetID, BudgetID);
    EXPECT_EQ(Recorder->Pages, Recorder->Again);
    const QString ha = Global::GetPerAreaSuffix();
    EXPECT_EQ(Column("lblFarm"), QStringList{Hostile});
    EXPECT_EQ(Column("lblRotation2"), QStringList{QStringLiteral("2023: Barley 1.5") + ha});
    EXPECT_EQ(Column("lblRotation0"), QStringList{"2021: No Crop"});
    EXPECT_TRUE(traps.isEmpty()) << traps.join(u'\n').toStdString();
    // No sowing or sundries in the budget: those sections print nothing.
    EXPECT_EQ(Column("lblOperation"),
              (QStringList{"Chemical Applications", "Fertiliser Applications", "Irrigation", "Machinery Operations"}));
    EXPECT_EQ(Column("lblItem"), (QStringList{"Glyphosate", "Wetter", "Urea", "Urea", "n/a", "n/a"}));
    // The spray job's first line: its stage, water per area and in all, the long unit with the band mark and the
    // concentration 1.5 x 100 / 100; the second line only its concentration.
    EXPECT_EQ(Column("lblTiming").value(0), QStringLiteral("Early tiller - Water/") + Global::GetAreaUnitShortName() +
                                                 QStringLiteral(": 100 (1000") + Global::GetVolumeUnitShortName() + u')');
    EXPECT_EQ(Column("lblUnit").value(0), QStringLiteral("*(1.5/100") + Global::GetVolumeUnitShortName() + QStringLiteral("Water)"));
    EXPECT_EQ(Column("lblUnit").value(1), QStringLiteral(" (0.5)"));
    EXPECT_EQ(Column("lblBand").value(0), QStringLiteral("Band%: 50"));
    // Quantities: cost 200 / 8, 20 / 4, 720 / 0.9 and 299.7 / 0.9 in the purchase unit, irrigation 30 x 10 ha,
    // machinery 0.
    EXPECT_EQ(Column("lblQuantity"), (QStringList{"25", "5", "800", "333", "300", "0"}));
    EXPECT_EQ(Column("lblQtyUnit"), (QStringList{"kg", "kg", "mm. "}));
    EXPECT_EQ(Column("lblLineCostPerHa"), (QStringList{"20.00", "2.00", "72.00", "29.97", "4.50", "5.00"}));
    // Section footers: each section's total over the paddock's arable area of 90.
    EXPECT_EQ(Column("lblSectionTitle"),
              (QStringList{"Chemical Applications", "Fertilisers", "Irrigation", "Machinery Operations"}));
    EXPECT_EQ(Column("lblSectionTotal"), (QStringList{"220.00", "1019.70", "45.00", "50.00"}));
    EXPECT_EQ(Column("lblSectionCostPerHa").value(0), QStringLiteral("2.44"));
    // Nitrogen: 80 x 0.46 = 36.8 (in a double a hair below) and 33.3 x 0.46 = 15.318, cut to 15.31: 52.11.
    EXPECT_EQ(Column("memAmounts"), QStringList{QStringLiteral("52.11 ") + Global::GetMassUnitShortName() + ha});
    EXPECT_EQ(Column("memNutrients"), QStringList{"N:"});
    // The paddock: operations 1334.70, with insurance 25, other costs 40 and carried costs 10, over 90.
    const double total = 1334.7 + 25 + 40 + 10;
    EXPECT_EQ(Column("lblOpCosts"), QStringList{SysUtils::Format(QStringLiteral("%m"), {1334.7})});
    EXPECT_EQ(Column("lblTotalCosts"), QStringList{SysUtils::Format(QStringLiteral("%m"), {total})});
    EXPECT_EQ(Column("lblCostsPerHa"), QStringList{SysUtils::Format(QStringLiteral("%m"), {total / 90})});
    EXPECT_EQ(Column("lblOtherCosts"), QStringList{"$50.00"});
    EXPECT_TRUE(Column("lblSprayConfig").contains(QStringLiteral("* Spraying Configurations:")));
    EXPECT_EQ(Column("memNotes"), QStringList{"Dry start"});
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Recorder->PdfFile, QStringLiteral("-")});
    text.waitForFinished(30000);
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString &t : {QStringLiteral("Budgeted Operations and Costs Report"), QStringLiteral("1019.70"),
                             QStringLiteral("Early tiller"), QStringLiteral("Season Notes:")})
        EXPECT_TRUE(pdf.contains(t)) << t.toStdString() << pdf.toStdString();
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("budget-operations.png"), 0.01));
}

TEST_F(BudgetSummaryRepTest, APaddockWithoutTheBudgetsFiguresGetsTheNote)
{
    QStringList notes;
    VekMessage::SetPresenter([&](const VekMessage::TMessageRequest &R) {
        notes << R.Text;
        return 1;
    });
    BudgetSummaryRep::ShowBudgetSummaryReport(BudgetID, PdkCreek);
    EXPECT_EQ(Recorder->Calls, 0);
    EXPECT_EQ(notes, QStringList{"There were no records found using your Report Options.\n\nPlease adjust your Report "
                                 "Options and try again."});
    // Without a paddock nothing happens at all.
    BudgetSummaryRep::ShowBudgetSummaryReport(BudgetID, 0);
    EXPECT_EQ(notes.size(), 1);
}

} // namespace
