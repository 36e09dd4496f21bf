// The spraying order of a planned job on the cropping fixture: two chemicals at different water rates (both use
// the highest), the amounts per 100, per tank and in purchase units (millilitres bought in litres), the band
// fraction, the order number from the plan's name (both quote kinds) or the padded job number, the cost and CF
// columns only when asked, the comments, the defaults' "X" marks, long names cut to their memo, water rate 0, and
// a job without chemicals giving the note; the PDF read back.
#include "vek/reports/forms/SprayOrder.h"

#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/reports/ListingSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/VekMessage.h"
#include "vek/db/ClientFlags.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/Recommendations.h"

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

const QString PlanName = QStringLiteral("Spring \"O'Brien\" knock");
const QString LongPdk = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW Mill");

class SprayOrderTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        ResetReportOwners();
        CroppingFixture::BuildWithSettingsIn({2, 3, 4});
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES "
                            "(201, 'mL', 'millilitres', 'V', 0.001, -1)"));
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES "
                            "(202, 'L', 'litres', 'V', 1, -1)"));
        Units::RefreshUnitsList();
        Exec(QStringLiteral("UPDATE Consumables SET ApplUnits = 202, PurchUnits = 202 WHERE ConID = 100"));
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, ApplUnits, PurchUnits) VALUES "
                            "(1, 190, 'Alpha Max', 201, 201)"));
        Exec(QStringLiteral("UPDATE Consumables SET PurchUnits = 202 WHERE ConID = 190"));
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO PlannedJobs (ClientID, JobNo, PABRName) VALUES (1, 71, :N)"),
                             {{QStringLiteral("N"), PlanName}});
        // Job 71: glyphosate at 100 L of water, band 50 %; Alpha Max at 80 L; on Top (40 ha) and Creek (25 ha).
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, TankVolume, GroundSpd, BandPc, "
                            "ConfigPc) VALUES (1, 801, 100, 2000, 12, 50, 100)"));
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, TankVolume, GroundSpd, BandPc, "
                            "ConfigPc) VALUES (1, 802, 80, 1000, 12, 0, 0)"));
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, TankVolume) VALUES (1, 803, 0, 500)"));
        for (const char *row : {"(1, 71, 10, '2024', 'A', #4/9/2024#, -1, 100, 2, 40, 80, 801, 0)",
                                "(1, 71, 11, '2024', 'A', #4/9/2024#, -1, 100, 2, 25, 50, 801, 0)",
                                "(1, 71, 10, '2024', 'A', #4/9/2024#, -1, 190, 150, 40, 0, 802, 2)",
                                "(1, 71, 11, '2024', 'A', #4/9/2024#, -1, 190, 150, 25, 0, 802, 2)",
                                "(1, 72, 10, '2024', 'A', #4/9/2024#, -1, 100, 3, 40, 0, 803, 0)"})
            Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, ConID, "
                                "Rate, Area, TotCst, SprayID, ConcentrationFactor) VALUES ") + QLatin1String(row));
        Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, 71, 'Mind the creek')"));
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        VekMessage::SetPresenter(nullptr);
        ClientFeatures::ClientFlags().UseHorticulture = false;
        ResetReportOwners();
        TVekDataFixture::TearDown();
    }
    QStringList Column(const char *Name) const { return Recorder->ByName.value(QString::fromLatin1(Name)); }
    std::shared_ptr<TPdfRecorder> Recorder = std::make_shared<TPdfRecorder>();
};

TEST_F(SprayOrderTest, AmountsAtTheHighestWaterRateWithoutDefaults)
{
    Recorder->PdfFile = Dir() + QStringLiteral("/spray-order.pdf");
    Recorder->Shot = QStringLiteral("spray-order.png");
    SprayOrder::PreviewSprayOrder(71, PdkTop, false);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Pages.size(), 1);
    EXPECT_EQ(Recorder->Pages, Recorder->Again);
    EXPECT_EQ(Column("lblOrderNo"), QStringList{PlanName});
    EXPECT_EQ(Column("lblTitle"), QStringList{"Spraying Order  - Season: 2024"});
    EXPECT_EQ(Column("dbItem"), (QStringList{"Glyphosate", "Alpha Max"}));
    // Glyphosate: 2 x 100 / 100; 2000 / 100 x 2; 65 ha x 2 x 0.5 band.
    // Alpha Max: 150 x 100 / 100 / CF 2; 2000 / 100 x 150; 65 x 150 mL = 9.75 L.
    EXPECT_EQ(Column("lblPer100"), (QStringList{"2", "75"}));
    EXPECT_EQ(Column("lblPerTank"), (QStringList{"40", "3000"}));
    EXPECT_EQ(Column("lblTotal"), (QStringList{"65", "9.75"}));
    EXPECT_EQ(Column("lblArea"), (QStringList{"65", "65"}));
    EXPECT_EQ(Column("dbUnit"), (QStringList{"L", "L"}));
    // No defaults: placeholders stay, no marks, no costs; no CF outside horticulture; no checklist.
    EXPECT_EQ(Column("lblTime"), QStringList{"______"});
    EXPECT_TRUE(Column("xConfirmByPhone").isEmpty());
    EXPECT_TRUE(Column("lblCost").isEmpty() && Column("lblCostHead").isEmpty());
    EXPECT_TRUE(Column("lblCF").isEmpty() && Column("lblCFHead").isEmpty());
    EXPECT_TRUE(Column("lblSignedBy").isEmpty());
    EXPECT_TRUE(Recorder->Pages.value(0).contains(QStringLiteral("Units /|100") + Global::GetVolumeUnitShortName() + u'|'))
        << Recorder->Pages.value(0).toStdString();
    EXPECT_EQ(Column("mmArea"), QStringList{"40"});
    // The comments: the first line's water rate, tank, speed, band (config 100 % left out) and the notes.
    const QString comments = Recorder->Pages.value(0);
    for (const char *t : {"Water Rate: 100", "Tank Volume: 2000", "Ground Speed: 12", "Band %: 50", "Mind the creek"})
        EXPECT_TRUE(comments.contains(QLatin1String(t))) << t;
    EXPECT_FALSE(comments.contains(QLatin1String("Config %")));
    const QString pdf = ReportTest::PdfPageTexts(Recorder->PdfFile).at(0).join(u'\n');
    for (const char *t : {"9.75", "3000", "75", "Glyphosate", "Alpha Max", "O'Brien", "AREAS TO BE SPRAYED :"})
        EXPECT_TRUE(pdf.contains(QLatin1String(t))) << t << pdf.toStdString();
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("spray-order.png"), 0.01));
}

TEST_F(SprayOrderTest, TheDefaultsMarksCostsCFAndTheLongForm)
{
    Recommendations::TSprayOrderDefaults d;
    d.SprayTime = 0.25;
    d.FaxTo = QStringLiteral("Aerial Co");
    d.ConfirmByFax = true;
    d.NeighboursNotified = true;
    d.Issues[2] = true; // dams
    d.PrintCosts = true;
    Recommendations::SaveSprayOrderDefaults(ClientID, d, true);
    ClientFeatures::ClientFlags().UseHorticulture = true;
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET Pdk = :P WHERE PdkID = 10"), {{QStringLiteral("P"), LongPdk}});
    SprayOrder::PreviewSprayOrder(71, -1, true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Column("lblTime"), QStringList{"06:00"});
    EXPECT_EQ(Column("lblFaxTo"), QStringList{"Aerial Co"});
    EXPECT_EQ(Column("xConfirmByFax"), QStringList{"X"});
    EXPECT_TRUE(Column("xConfirmByPhone").isEmpty());
    EXPECT_EQ(Column("xNeighboursNotified"), QStringList{"X"});
    EXPECT_EQ(Column("xDamsNearBy"), QStringList{"X"});
    EXPECT_TRUE(Column("xHousesNearBy").isEmpty());
    EXPECT_EQ(Column("lblSignedBy"), QStringList{"Signed By : "});
    // Costs per hectare: (80 + 50) / 65; nothing spent on Alpha Max.
    EXPECT_EQ(Column("lblCost"), (QStringList{"2.00", ".00"}));
    EXPECT_EQ(Column("lblCF"), (QStringList{"1", "2"}));
    // The long paddock name is cut at its end to the memo.
    const QString whole = QStringLiteral("North / ") + LongPdk;
    const QString line = Column("mmFarmPdk").value(0);
    EXPECT_TRUE(whole.startsWith(line) && line.size() < whole.size()) << line.toStdString();
}

TEST_F(SprayOrderTest, WaterRateNoughtPrintsNoughtsAndAJobWithoutChemicalsGetsTheNote)
{
    SprayOrder::PreviewSprayOrder(72, PdkTop, false);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Column("lblPer100"), QStringList{"0"});
    EXPECT_EQ(Column("lblPerTank"), QStringList{"0"});
    EXPECT_EQ(Column("lblOrderNo"), QStringList{"000072"});
    QStringList notes;
    VekMessage::SetPresenter([&](const VekMessage::TMessageRequest &R) {
        notes << R.Caption + u'|' + R.Text;
        return 1;
    });
    SprayOrder::PreviewSprayOrder(73, PdkTop, false);
    EXPECT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(notes, QStringList{"Spray Order Form|No Chemical records were found for this report"});
}

} // namespace
