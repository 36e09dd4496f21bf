// The sprayer calibration report: one page per sprayer and date, the title and fields by the sprayer's type, nozzle
// rows (none for CDA sprayers), the footer's water rate (0 when it cannot be worked out), calibrations only, two
// sprayer-date pairs whose sums are equal kept apart, an empty year, the year dialog, and the first page against its
// control image.
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"

#include "platform/report/QRPreview.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Units.h"
#include "vek/machinery/forms/SprayCalibrationReport.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The texts of each page by printable (first lines), page by page.
class TPagesByName : public TNamedRecorder {
public:
    void Preview(TQRBaseReport &Report) override
    {
        TNamedRecorder::Preview(Report);
        Pages.clear();
        for (const TQRPage &p : Report.PreparedPages().Pages) {
            QMap<QString, QStringList> page;
            for (const TQRPageItem &item : p.Items)
                if (item.Kind == ikText && item.LineKind == 0)
                    page[item.Printable()] << item.Text;
            Pages.push_back(page);
        }
    }
    std::vector<QMap<QString, QStringList>> Pages;
};

int Day(int Year, int Month, int D)
{
    return int(QDate(1899, 12, 30).daysTo(QDate(Year, Month, D)));
}

class SprayCalibrationReportTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        m_metric = Units::UseMetricUnits;
        ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES "
                                  "(6, 'L', 'Litres', 'L', 1, True, False)"));
        Units::RefreshUnitsList();
        ExecValues(QStringLiteral(
            "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, SprayerTypeID, IsCurrent, Manual) VALUES (1, 10, "
            "'Vine Mister', 8, 1, True, False), (1, 11, 'Boom \"Wide\"', 8, 2, True, False), (1, 12, 'Micron', 8, 3, "
            "True, False), (1, 13, 'Old Jet', 8, 4, True, False), (1, 20, 'Tractor 90', 1, NULL, True, False)"));
        ExecValues(QStringLiteral("INSERT INTO SprayNozzles (NozzleID, Nozzle, Manufacturer, DefaultOutput, NoJets) VALUES "
                                  "(1, 'Teejet 8002', 'Teejet', 0.8, 2), (2, 'Albuz Red', 'Albuz', 1.2, 3)"));
        // Sprayer 10 on day d+1 and sprayer 11 on day d: their sums are equal, the pairs are not.
        const int d = Day(2027, 3, 10);
        ExecValues(QStringLiteral(
            "INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate, VehicleID, VehicleDescription, Gear, "
            "RPM, Speed, Pressure, FlowMeter, StripWidth, TotalOutput, Adjustments, ScalesCorrect) VALUES "
            "(501, 1, 1, 11, %1, 20, NULL, 'B2', 540, 8, 3, NULL, 15, 20, NULL, False), "
            "(503, 1, 1, 10, %2, NULL, 'Hired', 'L1', 400, 0, 10, 12.5, 3, 2.4, 'Shut row 4', True), "
            "(504, 1, 1, 12, %3, NULL, NULL, NULL, NULL, 10, NULL, NULL, 12, 1200, NULL, False), "
            "(505, 1, 1, 13, %1, NULL, NULL, NULL, NULL, 10, NULL, NULL, 12, 1200, NULL, False), "
            "(601, 1, 3, 11, %3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, False), "
            "(506, 1, 1, 11, %4, NULL, NULL, NULL, NULL, 8, NULL, NULL, 15, 20, NULL, False)")
                       .arg(d + 1)
                       .arg(d + 2)
                       .arg(d + 5)
                       .arg(Day(2026, 6, 1)));
        ExecValues(QStringLiteral("INSERT INTO SprayNozzleOutput (JobNo, NozzleNumber, NozzleID, NozzleType, Output) "
                                  "VALUES (501, 1, 1, '2', 10), (501, 2, 1, '2', 10), (503, 1, 2, '1', 1.2), (503, 2, 2, "
                                  "'3', 1.2)"));
        Recorder = std::make_shared<TPagesByName>();
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        Units::DestroyUnitsList();
        Units::UseMetricUnits = m_metric;
        TVekDataFixture::TearDown();
    }
    std::shared_ptr<TPagesByName> Recorder;
    bool m_metric = true;
};

TEST_F(SprayCalibrationReportTest, OnePagePerSprayerAndDateByType)
{
    SprayCalibrationReport::PreviewSprayCalibrationReport(2027);
    ASSERT_EQ(Recorder->Calls, 1);
    // Calibrations only (the service 601 is left out), sprayer 10 before 11 before 12; the uncalibrated type is not
    // printed. The two pairs with one sum each keep a page of their own.
    ASSERT_EQ(Recorder->Pages.size(), 3u);
    const auto &canopy = Recorder->Pages[0];
    const auto &ground = Recorder->Pages[1];
    const auto &cda = Recorder->Pages[2];
    EXPECT_EQ(canopy.value("lblTitle"), QStringList{"Canopy Sprayer Calibration Record"});
    EXPECT_EQ(ground.value("lblTitle"), QStringList{"Ground Sprayer Calibration Record"});
    EXPECT_EQ(cda.value("lblTitle"), QStringList{"CDA Sprayer Calibration Record"});
    EXPECT_EQ(canopy.value("txtSprayUnit"), QStringList{"Vine Mister"});
    EXPECT_EQ(ground.value("txtSprayUnit"), QStringList{"Boom \"Wide\""});
    EXPECT_EQ(canopy.value("txtVehicle"), QStringList{"Hired"});
    EXPECT_EQ(ground.value("txtVehicle"), QStringList{"Tractor 90"});
    // The canopy sprayer's own fields: flow meter, scales and adjustments, and its row width in the footer.
    EXPECT_EQ(canopy.value("lblSetting4"), QStringList{"Flow Meter Reading"});
    EXPECT_EQ(canopy.value("valSetting4"), QStringList{"12.5"});
    EXPECT_EQ(canopy.value("valScales"), QStringList{" YES"});
    EXPECT_EQ(canopy.value("valAdjustments"), QStringList{" Shut row 4"});
    EXPECT_EQ(canopy.value("valRowWidth"), QStringList{"3"});
    EXPECT_EQ(ground.value("lblSetting4"), QStringList{"Strip Width (m)"});
    EXPECT_EQ(ground.value("valSetting4"), QStringList{"15"});
    for (const auto *page : {&ground, &cda}) {
        EXPECT_FALSE(page->contains("valScales"));
        EXPECT_FALSE(page->contains("valAdjustments"));
        EXPECT_FALSE(page->contains("valRowWidth"));
    }
    // Nozzles with their types; none for the CDA sprayer, nor its nozzle heading.
    EXPECT_EQ(canopy.value("valType"), (QStringList{"Cone", "3"}));
    EXPECT_EQ(ground.value("valType"), (QStringList{"Fan", "Fan"}));
    EXPECT_EQ(ground.value("txtManufacturer"), (QStringList{"Teejet", "Teejet"}));
    EXPECT_EQ(ground.value("txtDefaultOutput"), (QStringList{"0.8", "0.8"}));
    EXPECT_FALSE(cda.contains("valType"));
    EXPECT_FALSE(cda.contains("hdNozzleNo"));
    EXPECT_FALSE(canopy.contains("lblNoJets"));
    // The water rate: 0 where the speed is missing, worked out from the hourly output for the CDA sprayer.
    EXPECT_EQ(canopy.value("valWaterRate"), QStringList{"0"});
    EXPECT_EQ(ground.value("valWaterRate"), QStringList{"100"});
    EXPECT_EQ(cda.value("valWaterRate"), QStringList{"100"});
    EXPECT_EQ(Recorder->Title, QStringLiteral("Spray Calibration Report"));
}

TEST_F(SprayCalibrationReportTest, AYearWithoutCalibrationsAndTheYearDialog)
{
    SprayCalibrationReport::PreviewSprayCalibrationReport(2030);
    ASSERT_EQ(Recorder->Calls, 1);
    for (const auto &page : Recorder->Pages)
        EXPECT_FALSE(page.contains("lblTitle"));
    // The dialog: Close previews nothing; Generate previews the chosen year.
    KeyForms::SetModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    SprayCalibrationReport::ShowSprayCalibrationReport();
    EXPECT_EQ(Recorder->Calls, 1);
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = static_cast<TfrmRepSprayCalibration *>(Dialog);
        form->cbYear->setCurrentIndex(-1);
        EXPECT_FALSE(form->btnGenerate->isEnabled());
        form->cbYear->addItem(QStringLiteral("2026"));
        form->cbYear->setCurrentIndex(form->cbYear->findText(QStringLiteral("2026")));
        EXPECT_TRUE(form->btnGenerate->isEnabled());
        form->btnGenerate->click();
        return form->result();
    });
    SprayCalibrationReport::ShowSprayCalibrationReport();
    ASSERT_EQ(Recorder->Calls, 2);
    ASSERT_EQ(Recorder->Pages.size(), 1u);
    EXPECT_EQ(Recorder->Pages[0].value("txtSprayUnit"), QStringList{"Boom \"Wide\""});
}

TEST_F(SprayCalibrationReportTest, TheGroundPageMatchesItsControlImage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Recorder->PdfFile = dir.filePath(QStringLiteral("calibration.pdf"));
    SprayCalibrationReport::PreviewSprayCalibrationReport(2027);
    Recorder->PdfFile.clear();
    // The footer's date and time change; fonts may move a few pixels.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(dir.filePath(QStringLiteral("calibration.pdf")), 2, 72),
                                           QStringLiteral("spray-calibration-report.png"), 0.01));
}

} // namespace
