// The paddock statistics and status reports form on the cropping client: its lists and stories by feature, the
// chosen paddocks reaching the listings from the tree, the area and percentage listings (zero sizes blank, the
// grazable column only with livestock), and the status listings: the paddock status ages and group averages with
// two same-named paddocks of two farms and a row without a season, the pasture wedge's ranking by summed dry
// matter with its running farm footer, the last soil test and the paddocks out of crop.

#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "lib/ovglob/MultiOutline.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/Registry.h"
#include "vek/cropreports/PaddockStatistics.h"
#include "vek/cropreports/PaddockStatus.h"
#include "vek/cropreports/forms/PaddockStatsReports.h"
#include "vek/cropreports/forms/PaddockStatusReports.h"
#include "vek/db/ClientFlags.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include "lib/ovcont/Wwdate.h"
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

using namespace CroppingFixture;
using namespace PaddockStatistics;

namespace {

class PaddockStatsReportsTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        QRPreview::RegisterPreviewHandler(Recorder);
        Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2024, 7, 1) + 0.5; };
    }
    void TearDown() override
    {
        Registry::Entry<dbUtil::TClock>() = nullptr;
        QRPreview::RegisterPreviewHandler(nullptr);
        ClientFeatures::ClientFlags() = {};
        ProgramOptions::Flags().Pasture = ProgramOptions::Flags().Crops = false;
        TCroppingClientTest::TearDown();
    }
    QString Printed() const { return Recorder->Texts.join(QLatin1Char('|')); }
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
};

// Runs a status entry through the form as Generate does, every paddock chosen.
void RunStatus(TStatusEntry Entry, TDateTime AsAt, bool Grouped = false, int Year = 2024)
{
    ProgramOptions::Flags().Pasture = ProgramOptions::Flags().Crops = true;
    TREP_Paddocks form(true);
    form.cbReportList->setCurrentIndex(int(Entry));
    form.edtAsAtDate->SetValue(AsAt);
    form.edtYear->setValue(Year);
    form.chkGroupByManagement->setChecked(Grouped);
    form.btDoIt->click();
}

QStringList ReportEntries(const QComboBox *Box)
{
    QStringList texts;
    for (int i = 0; i < Box->count(); ++i)
        texts << Box->itemText(i).remove(QChar(0xA0));
    return texts;
}

} // namespace

TEST_F(PaddockStatsReportsTest, TheRowFilterMatchesFieldsAndThePercentagesRewriteTaggedExpressions)
{
    const TChosenPaddocks chosen{{QStringLiteral("Top [7] : North"), QStringLiteral("Top"), QStringLiteral("North")}};
    EXPECT_TRUE(IsPaddockRowSelected(chosen, QStringLiteral("Top"), QStringLiteral("North")));
    EXPECT_FALSE(IsPaddockRowSelected(chosen, QStringLiteral("Top"), QStringLiteral("South")));
    EXPECT_FALSE(IsPaddockRowSelected({}, QStringLiteral("Top"), QStringLiteral("North")));
    EXPECT_EQ(PercentageExpression(QStringLiteral("Qry.Arable")), QStringLiteral("if(size > 0,Qry.Arable * 100 / size,0)"));
    EXPECT_EQ(PercentageExpression(QStringLiteral("SUM(Qry.Arable)")),
              QStringLiteral("if(sum(size) > 0,SUM(Qry.Arable) * 100 / sum(size),0)"));
}

TEST_F(PaddockStatsReportsTest, BothModesListTheirReportsByFeatureAndTellTheirStories)
{
    {
        TREP_Paddocks form(false);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Paddock Statistics Reports Selection"));
        EXPECT_EQ(ReportEntries(form.cbReportList).size(), 7);
        EXPECT_TRUE(ReportEntries(form.cbReportList).last().endsWith(QLatin1String(" Details")));
        EXPECT_EQ(form.ReportTitle->text().remove(QChar(0xA0)), QStringLiteral("Paddock Areas Report"));
        EXPECT_TRUE(form.GroupBox2->isHidden());
        form.cbReportList->setCurrentIndex(int(seWater));
        EXPECT_TRUE(form.TheStory->text().startsWith(QLatin1String("This report lists the water system data for each selected ")));
        // Every paddock but the overheads; Hill is not current.
        EXPECT_EQ(form.AvailablePdks->count(), 4);
        form.cbxCurrent->setChecked(true);
        form.RefillPaddockLists();
        EXPECT_EQ(form.AvailablePdks->count(), 3);
        form.cbxNonCurrent->setChecked(true);
        form.RefillPaddockLists();
        EXPECT_EQ(form.AvailablePdks->count(), 4);
    }
    ClientFeatures::ClientFlags().UseHorticulture = true;
    EXPECT_EQ(ReportEntries(TREP_Paddocks(false).cbReportList).size(), 8);
    const struct {
        bool Pasture, Crops;
        QStringList Expected;
    } cases[] = {
        {true, true, {"Last Soil Test in Paddock", "Pasture Wedge", "Out Of Crop", "Paddock Status Report"}},
        {false, true, {"Last Soil Test in Paddock", "Out Of Crop", "Paddock Status Report"}},
        {false, false, {"Last Soil Test in Paddock", "Paddock Status Report"}},
    };
    for (const auto &c : cases) {
        ProgramOptions::Flags().Pasture = c.Pasture;
        ProgramOptions::Flags().Crops = c.Crops;
        TREP_Paddocks form(true);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Paddock Status Reports Selection"));
        EXPECT_EQ(ReportEntries(form.cbReportList), c.Expected);
        form.cbReportList->setCurrentIndex(form.cbReportList->count() - 1);
        EXPECT_EQ(form.StatusEntry(), stPaddockStatus);
        EXPECT_FALSE(form.GroupBox2->isHidden());
        EXPECT_TRUE(form.TheStory->text().startsWith(QLatin1String("This report shows the status of each selected ")));
    }
}

TEST_F(PaddockStatsReportsTest, TheTreeSelectionReachesTheAreasListing)
{
    Exec(QStringLiteral("UPDATE PdkStats SET TreeArea = 10, IrrigatedArea = 20 WHERE PdkID = %1").arg(PdkTop));
    Exec(QStringLiteral("UPDATE PdkStats SET [Size] = 0, AArea = 0 WHERE PdkID = %1").arg(PdkCreek));
    TREP_Paddocks form(false);
    // Nothing chosen: every listed paddock.
    form.btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Areas Report"));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txt0")).size(), 4);
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Grazable")));
    // Top and Creek chosen in the tree (a new entry refills the views).
    const auto chooseTwo = [&form] {
        for (int i = 1; i <= form.PdksMO->ItemCount(); ++i) {
            TOutlineNode *node = form.PdksMO->Items(i);
            if (node->Level() == 2 && (node->Text.startsWith(QLatin1String("Top")) || node->Text.startsWith(QLatin1String("Creek"))))
                node->SetSelect(true);
        }
    };
    chooseTwo();
    form.btDoItClick();
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_EQ(Recorder->Column(QStringLiteral("txt0")), (QStringList{QStringLiteral("Creek"), QStringLiteral("Top")}));
    // Farm and report totals of the two: 100 + 0 in size, 90 arable.
    EXPECT_GE(Recorder->Texts.count(QStringLiteral("100.00")), 3) << Printed().toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Farm Totals :")));
    // Percentages: Top's trees 10 of 100, irrigated 20; Creek's size 0 blank; the grazable column shown.
    form.cbReportList->setCurrentIndex(int(seAreaPercentages));
    chooseTwo();
    form.btDoItClick();
    ASSERT_EQ(Recorder->Calls, 3);
    ASSERT_EQ(Recorder->Rows.size(), 2u);
    const auto &creek = Recorder->Rows[0], &top = Recorder->Rows[1];
    EXPECT_EQ(top.value(QStringLiteral("exp2")), QStringLiteral("90.0 %"));
    EXPECT_EQ(top.value(QStringLiteral("exp3")), QStringLiteral("100.0 %")); // grazable: DseArea = Size
    EXPECT_EQ(top.value(QStringLiteral("exp4")), QStringLiteral("10.0 %"));
    EXPECT_EQ(top.value(QStringLiteral("exp7")), QStringLiteral("20.0 %"));
    EXPECT_EQ(top.value(QStringLiteral("exp1")), QStringLiteral("100.00")); // the size stays an area
    EXPECT_EQ(creek.value(QStringLiteral("exp2")).trimmed(), QString());
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Grazable")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("10.0 %"))) << Printed().toStdString(); // farm: 10 of 100
    // Livestock on: the areas listing has its grazable column.
    ClientFeatures::ClientFlags().Livestock = true;
    form.cbReportList->setCurrentIndex(int(seAreas));
    form.btDoItClick();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Grazable")));
    // Values: 100 ha at 50 a hectare.
    Exec(QStringLiteral("UPDATE PdkStats SET ValHa = 50 WHERE PdkID = %1").arg(PdkTop));
    form.cbReportList->setCurrentIndex(int(seValues));
    form.btDoItClick();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("5000.00"))) << Printed().toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("$5000.00"))) << Printed().toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PaddockStatsReportsTest, PaddockStatusAgesAndAveragesKeepSameNamedPaddocksApart)
{
    // Pasture sown on Top on 2022-07-01 (730 days before the clock), cropped wheat on Vines; a second "Top" on
    // South, cropped in a season of its own that has no range.
    Exec(QStringLiteral("UPDATE CropNames SET CropType = 'Pasture' WHERE CropID = %1").arg(CropBarley));
    Exec(QStringLiteral("UPDATE CropNames SET CropType = 'Cereal' WHERE CropID = %1").arg(CropWheat));
    Exec(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (61, %1, 'Rye')").arg(CropBarley));
    Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, [Size], AArea, IsCurrent) VALUES "
                        "(1, %1, 30, 'Top', 12, 12, True)").arg(FarmSouth));
    Exec(QStringLiteral("DELETE FROM CropStats"));
    Exec(QStringLiteral("DELETE FROM CropRecs"));
    const auto crop = [this](int Pdk, const char *Year, const char *Code, int Crop, int Variety, double Area, const QString &Date) {
        Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, PABRID) "
                            "VALUES (1, %1, '%2', '%3', %4, %5, %6, 0)").arg(Pdk).arg(QLatin1String(Year), QLatin1String(Code))
                 .arg(Crop).arg(Variety).arg(Area));
        Exec(QStringLiteral("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, MainCrop, PABRID) "
                            "VALUES (1, 0, %1, '%2', '%3', %4, True, 0)").arg(Pdk).arg(QLatin1String(Year), QLatin1String(Code), Date));
    };
    crop(PdkTop, "2024", "A", CropBarley, 61, 40, dbUtil::DateToSQL(SysUtils::EncodeDate(2022, 7, 1)));
    crop(PdkTop, "2024", "B", CropWheat, VarietyMace, 50, dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 5, 1)));
    crop(PdkVines, "2024", "A", CropWheat, VarietyMace, 18, QStringLiteral("NULL"));
    const QString sql = PaddockStatus::PaddockStatusSQL(SysUtils::EncodeDate(2024, 6, 30), false);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Paddock, New, Cropped FROM (") + sql + QStringLiteral(") AS q")),
              (QStringList{QStringLiteral("Top|40|0"), QStringLiteral("Top|0|50"), QStringLiteral("Vines|0|18")}));

    RunStatus(stPaddockStatus, SysUtils::EncodeDate(2024, 6, 30));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Status Report - as at %1 (Grouped By Farm)")
                                   .arg(SysUtils::DateToStr(SysUtils::EncodeDate(2024, 6, 30))));
    // Top's name and area on its first row only; 730 days make 2.0 years, the crop of May 0.2.
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblPaddock")),
              (QStringList{QStringLiteral("Top"), QString(), QStringLiteral("Vines")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblArea")), (QStringList{QStringLiteral(" 90.0"), QString(), QStringLiteral(" 18.0")}));
    // Vines has no planting date: the last day of season 2024 (2024-12-31), after the clock.
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblAge")),
              (QStringList{QStringLiteral("2.0"), QStringLiteral("0.2"), QStringLiteral("-0.5")}));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("1.1"))) << Printed().toStdString(); // North: (2.0 + 0.2) / 2
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("40.0"))) << Printed().toStdString(); // North's new pasture
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    // Grouped by management group, South's own "Top" follows North's in the same group: it prints its name and
    // area. Its established pasture of season 0 has no season range: no age, left out of the average, the error
    // reported.
    Exec(QStringLiteral("DELETE FROM CropStats WHERE PdkID = %1").arg(PdkVines));
    Exec(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, CropYear) VALUES "
                        "(40, 1, 30, %1, 61, 12, '2020')").arg(CropBarley));
    Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, PerennialID, "
                        "PABRID) VALUES (1, 30, '0', 'A', %1, 61, 12, 40, 0)").arg(CropBarley));
    Exec(QStringLiteral("INSERT INTO PdkGroups (ClientID, [Year], GroupName, PdkID) VALUES (1, '0', 'Home block', 30)"));
    RunStatus(stPaddockStatus, SysUtils::EncodeDate(2024, 6, 30), true);
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblPaddock")),
              (QStringList{QStringLiteral("North-Top"), QString(), QStringLiteral("South-Top")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblArea")), (QStringList{QStringLiteral(" 90.0"), QString(), QStringLiteral(" 12.0")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblAge")), (QStringList{QStringLiteral("2.0"), QStringLiteral("0.2"), QString()}));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Group Totals:")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("1.1"))) << Printed().toStdString();
    EXPECT_FALSE(Shell.Traps.isEmpty());
}

TEST_F(PaddockStatsReportsTest, TheWedgeRanksBySummedDryMatterAndTheOtherStatusListings)
{
    // North: Top one record of 3000, Creek two of 2000 each; Creek ranks first on its sum of 4000.
    Exec(QStringLiteral("DELETE FROM PastureRecs"));
    Exec(QStringLiteral("DELETE FROM CropStats WHERE PdkID IN (%1, %2)").arg(PdkTop).arg(PdkCreek));
    for (const auto &[pdk, tdm] : {std::pair<int, int>{PdkTop, 3000}, {PdkCreek, 2000}, {PdkCreek, 2000}, {PdkVines, 1000}})
        Exec(QStringLiteral("INSERT INTO PastureRecs (ClientID, JobNo, PdkID, [Year], TheDate, Tdm, PABRID) VALUES "
                            "(1, 0, %1, '2024', %2, %3, 0)").arg(pdk).arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 5, 1))).arg(tdm));
    Exec(QStringLiteral("DELETE FROM CropStats WHERE PdkID = %1").arg(PdkVines));
    RunStatus(stPastureWedge, SysUtils::EncodeDate(2024, 6, 30));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Pasture Cover Report: Ranked By Kg DM/Ha - as at ") +
                                   SysUtils::DateToStr(SysUtils::EncodeDate(2024, 6, 30)));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txt0")),
              (QStringList{QStringLiteral("Creek"), QStringLiteral("Top"), QStringLiteral("Vines")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txt2")),
              (QStringList{QStringLiteral("2000"), QStringLiteral("3000"), QStringLiteral("1000")}));
    // North: (60 x 2000 + 100 x 3000) / 160 = 2625; South runs on over all rows: (420000 + 20000) / 180 = 2444.4.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("2625"))) << Printed().toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("2444.4"))) << Printed().toStdString();
    // The last soil test: a paddock never tested is listed without date or season.
    RunStatus(stLastSoilTest, 0);
    ASSERT_EQ(Recorder->Calls, 2);
    const int rows = int(Recorder->Rows.size());
    EXPECT_GE(rows, 4);
    int untested = 0;
    for (const auto &r : Recorder->Rows)
        untested += r.value(QStringLiteral("txt3")).isEmpty() && r.value(QStringLiteral("txt4")).isEmpty();
    EXPECT_GE(untested, 1) << Printed().toStdString();
    // Out of crop in 2024: the current paddocks without a crop that year (Top and Creek lost theirs above).
    RunStatus(stOutOfCrop, 0, false, 2024);
    ASSERT_EQ(Recorder->Calls, 3);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock \"Out of Crop\" Report : 2024"));
    QStringList out = Recorder->Column(QStringLiteral("txt0"));
    EXPECT_TRUE(out.contains(QStringLiteral("Top")) && out.contains(QStringLiteral("Creek"))) << out.join(',').toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Hill"))); // not current
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
