// The weekly totals report through the preview recorder: the message without daily rainfall, the picker's dates,
// the weeks and their total, a cancel that previews nothing.
#include "tests/support/TestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/rainfall/forms/RainPickers.h"
#include "vek/rainfall/forms/RainReportForms.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class RainReportFormsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        TVekDataFixture::TearDown();
    }
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
};

TEST_F(RainReportFormsTest, TheWeeklyTotalsOfTheChosenStationAndDates)
{
    // Without daily rainfall: the note and nothing asked.
    RainReportForms::PreviewWeeklyTotalsReport(QString(), QString());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Weekly Totals Rainfall Report"));
    EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(RainReportForms::NoDailyRainfall));
    EXPECT_EQ(Recorder->Calls, 0);

    ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 5, 'O''Neil \"Jo\"'), (1, 6, 'Alpha')"));
    ExecValues(QStringLiteral("INSERT INTO DayTotal (ClientID, GaugeID, Year, Month, Day1, Day5, Day6, Day12) VALUES "
                              "(1, 5, '2003', 1, 2.5, 1, 10, 0.25), (1, 6, '2003', 1, 99, 99, 99, 99)"));
    QString shownFrom, shownTo, shownStation;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *picker = qobject_cast<TRainPickStnYear *>(D);
        if (!picker)
            return 2;
        shownStation = picker->cbStation->currentText();
        shownFrom = picker->edtFrom->text();
        shownTo = picker->edtTo->text();
        picker->edtFrom->setText(QStringLiteral("1/01/2003"));
        picker->edtTo->setText(QStringLiteral("12/01/2003"));
        return 1;
    });
    RainReportForms::PreviewWeeklyTotalsReport(QStringLiteral("O'Neil \"Jo\""), QStringLiteral("2003"));
    EXPECT_EQ(shownStation, QStringLiteral("O'Neil \"Jo\""));
    EXPECT_EQ(shownFrom, SysUtils::DateToStr(SysUtils::EncodeDate(2003, 1, 1)));
    EXPECT_EQ(shownTo, SysUtils::DateToStr(SysUtils::EncodeDate(2003, 12, 31)));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("O'Neil \"Jo\" Weekly Rainfall Totals Report"));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtDate")), (QStringList{"Mon 30 Dec 2002", "Mon 6 Jan 2003"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtRain")), (QStringList{"3.5", "10.25"}));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Rainfall Station :")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("13.75"))) << Recorder->Texts.join(u'|').toStdString();
    // Cancelled: no preview.
    KeyForms::SetModalRunner([](QDialog *) { return 2; });
    RainReportForms::PreviewWeeklyTotalsReport(QString(), QString());
    EXPECT_EQ(Recorder->Calls, 1);
}

} // namespace
