// The rainfall recording screen offscreen: opening with and without a station-year, today's day under a pinned
// clock, month lengths, the tree's Left and Right wrapping round, page changes disabling the year's tools, the
// monthly basis, and a read-only user who changes nothing.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainfallTotals.h"
#include "vek/rainfall/forms/RainPickers.h"
#include "vek/rainfall/forms/RainfallScreen.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace {

class RainfallScreenTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The client's settings (daily-weather mode, crop-cycle month) live in its database.
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        UserCaps::SetUserIsAdmin(true);
        ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 7, 'North'), (1, 8, "
                                  "'South')"));
        Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2024, 2, 14) + 0.5; };
    }
    void TearDown() override
    {
        Registry::Entry<dbUtil::TClock>() = nullptr;
        UserCaps::SetUserIsAdmin(true);
        TVekDataFixture::TearDown();
    }
    static QStringList VisibleDays(TfrmRainfall &Form)
    {
        QStringList days;
        for (QLineEdit *edit : Form.DayEdits)
            if (!edit->isHidden())
                days << edit->objectName();
        return days;
    }
};

TEST_F(RainfallScreenTest, OpensOnTheNewestYearOfTheFirstStationWithTodayMarked)
{
    {
        TfrmRainfall empty(0, 0, 0);
        EXPECT_EQ(empty.molGaugeYear->topLevelItemCount(), 0);
        EXPECT_EQ(empty.SelectedGauge(), -999);
        EXPECT_FALSE(empty.mniDeleteStationYear->isEnabled());
    }
    Rainfall::CreateStationYear(7, QStringLiteral("2023"), true);
    Rainfall::CreateStationYear(7, QStringLiteral("2024"), true);
    Rainfall::CreateStationYear(8, QStringLiteral("2020"), false);
    TfrmRainfall form(0, 0, 0);
    EXPECT_EQ(form.PageControl->currentIndex(), int(TfrmRainfall::pgDaily)) << "page 0 outside daily-weather mode";
    EXPECT_EQ(form.SelectedGauge(), 7);
    EXPECT_EQ(form.SelectedYear(), QStringLiteral("2024"));
    EXPECT_EQ(form.CurrentMonth(), 2);
    EXPECT_EQ(VisibleDays(form).size(), 29) << "February of a leap year";
    EXPECT_TRUE(form.DayEdits[13]->styleSheet().contains(QStringLiteral("yellow")));
    EXPECT_FALSE(form.DayEdits[12]->styleSheet().contains(QStringLiteral("yellow")));
    EXPECT_TRUE(form.mniDeleteStationYear->isEnabled());
    // From the paddock-year view: the station and season asked for; unknown ones fall back to the first item.
    TfrmRainfall other(2, 7, 2023);
    EXPECT_EQ(other.SelectedYear(), QStringLiteral("2023"));
    EXPECT_EQ(other.PageControl->currentIndex(), int(TfrmRainfall::pgMonthly));
    TfrmRainfall unknown(2, 99, 1999);
    EXPECT_EQ(unknown.SelectedGauge(), 7);
}

TEST_F(RainfallScreenTest, MonthsHaveTheirLengthsAndTheTreeKeysWrapRound)
{
    Rainfall::CreateStationYear(7, QStringLiteral("2023"), true);
    TfrmRainfall form(1, 7, 2023);
    struct {
        int Month;
        int Days;
    } const lengths[] = {{2, 28}, {4, 30}, {1, 31}, {12, 31}};
    for (const auto &c : lengths) {
        form.ShowMonth(c.Month);
        EXPECT_EQ(VisibleDays(form).size(), c.Days) << c.Month;
    }
    form.show();
    form.molGaugeYear->setFocus();
    form.ShowMonth(11);
    QTest::keyClick(form.molGaugeYear, Qt::Key_Right);
    QTest::keyClick(form.molGaugeYear, Qt::Key_Right);
    EXPECT_EQ(form.CurrentMonth(), 1);
    QTest::keyClick(form.molGaugeYear, Qt::Key_Left);
    EXPECT_EQ(form.CurrentMonth(), 12);
    EXPECT_EQ(form.SelectedYear(), QStringLiteral("2023")) << "the keys move months, not tree nodes";
}

TEST_F(RainfallScreenTest, SavingADayRollsItUpAndPageChangesDisableTheYearsTools)
{
    Rainfall::CreateStationYear(7, QStringLiteral("2023"), true);
    TfrmRainfall form(1, 7, 2023);
    form.ShowMonth(4);
    form.DayEdits[2]->setText(QStringLiteral("5.2"));
    form.DayEdits[29]->setText(QStringLiteral("0.4"));
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AprTot FROM MonthTot WHERE GaugeID = 7")), QStringLiteral("5.6"));
    EXPECT_EQ(form.lblBarTop->text(), QStringLiteral("100"));
    EXPECT_EQ(form.lblBarMiddle->text(), QStringLiteral("50"));
    EXPECT_TRUE(form.mniPointsToMm->isEnabled());
    form.PageControl->setCurrentIndex(TfrmRainfall::pgLongTerm);
    EXPECT_FALSE(form.mniPointsToMm->isEnabled());
    EXPECT_FALSE(form.mniDeleteStationYear->isEnabled());
    EXPECT_TRUE(form.mniUpdateLTA->isEnabled());
    // A monthly-basis year: no day edits, the note, editable month fields.
    Rainfall::CreateStationYear(8, QStringLiteral("2022"), false);
    TfrmRainfall monthly(2, 8, 2022);
    EXPECT_FALSE(monthly.MonthEdits[0]->isReadOnly());
    monthly.PageControl->setCurrentIndex(TfrmRainfall::pgDaily);
    EXPECT_TRUE(VisibleDays(monthly).isEmpty());
    EXPECT_TRUE(monthly.lblNote->text().contains(QStringLiteral("\"Monthly Totals\" basis")));
}

TEST_F(RainfallScreenTest, AReadOnlyUserChangesNothing)
{
    Rainfall::CreateStationYear(7, QStringLiteral("2023"), true);
    UserCaps::SetUserIsAdmin(false);
    UserCaps::Permissions()->Weather->SetWrite(false);
    TfrmRainfall form(1, 7, 2023);
    EXPECT_FALSE(form.btnTools->isEnabled());
    EXPECT_EQ(form.molGaugeYear->contextMenuPolicy(), Qt::DefaultContextMenu) << "no pop-up write items";
    for (QAction *action : {form.mniPointsToMm, form.mniDeleteStationYear, form.mniRefresh, form.mniUpdateLTA})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    // No later rule enables them.
    form.PageControl->setCurrentIndex(TfrmRainfall::pgLongTerm);
    form.PageControl->setCurrentIndex(TfrmRainfall::pgDaily);
    EXPECT_FALSE(form.mniUpdateLTA->isEnabled());
    EXPECT_FALSE(form.mniPointsToMm->isEnabled());
    form.DayEdits[0]->setText(QStringLiteral("9"));
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
    form.mniDeleteStationYear->trigger();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Sum(Day1) FROM DayTotal")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MonthTot")), QStringLiteral("1"));
}

} // namespace

namespace {

TEST_F(RainfallScreenTest, ThePickersListTheirYearsAndCheckTheirRanges)
{
    TRainPickStnYear range(TRainPickStnYear::pmYearRange);
    range.SetYears(QStringLiteral("South"), 1999, 2012, 0);
    EXPECT_EQ(range.cbStation->currentText(), QStringLiteral("South"));
    ASSERT_EQ(range.cbYear->count(), 14);
    EXPECT_EQ(range.cbYear->itemText(0), QStringLiteral("2012"));
    EXPECT_EQ(range.cbEndYear->itemText(13), QStringLiteral("1999"));
    struct {
        const char *Start, *End, *Label, *Message;
    } const cases[] = {
        {"2001", "2001", "1 year selected", ""},
        {"2001", "2010", "10 years selected", ""},
        {"2010", "2005", "-4 years selected", "\"Start\" Year is greater than \"End\" Year."},
    };
    for (const auto &c : cases) {
        Shell.Messages.clear();
        range.setResult(0);
        range.cbYear->setCurrentText(QLatin1String(c.Start));
        range.cbEndYear->setCurrentText(QLatin1String(c.End));
        EXPECT_EQ(range.lblRange->text(), QLatin1String(c.Label)) << c.Start << c.End;
        range.btOK()->click();
        if (*c.Message) {
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QLatin1String(c.Message)));
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Report Parameters selection"));
            EXPECT_EQ(range.result(), 0) << "stays open";
        } else {
            EXPECT_TRUE(Shell.Messages.isEmpty());
            EXPECT_EQ(range.result(), 1);
        }
    }
    Shell.Messages.clear();
    TRainPickStnYear dates(TRainPickStnYear::pmDates);
    dates.SetDates(QStringLiteral("Nowhere"), 0, 0);
    EXPECT_EQ(dates.cbStation->currentText(), QStringLiteral("North")) << "an unknown station selects the first";
    EXPECT_EQ(dates.edtFrom->text(), SysUtils::DateToStr(SysUtils::EncodeDate(2024, 2, 14))) << "today";
    dates.edtTo->setText(QStringLiteral("1/1/2024"));
    dates.btOK()->click();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("\"Start\" Date is greater than \"End\" Date.")));
    dates.edtTo->setText(QStringLiteral("no date"));
    dates.btOK()->click();
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_TRUE(Shell.Messages[1].Text.startsWith(QStringLiteral("Invalid Date entry.")));
}

} // namespace

#include <QTableWidget>

namespace {

TEST_F(RainfallScreenTest, DailyWeatherModeRecordsTheMonthOnItsGrid)
{
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("DailyWeather"), true);
    Rainfall::CreateStationYear(7, QStringLiteral("2024"), true);
    TfrmRainfall form(0, 7, 2024);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Weather and Rainfall Recording System"));
    EXPECT_EQ(form.PageControl->currentIndex(), int(TfrmRainfall::pgWeather));
    EXPECT_FALSE(form.PageControl->isTabVisible(TfrmRainfall::pgDaily));
    EXPECT_EQ(form.grdWeather->rowCount(), 29) << "February 2024";
    EXPECT_EQ(form.grdWeather->horizontalHeaderItem(3)->text(), QStringLiteral("Minimum\nTemperature"));
    form.grdWeather->item(2, 1)->setText(QStringLiteral("2.5"));
    form.grdWeather->item(3, 4)->setText(QStringLiteral("30"));
    // Enter moves right, and from the last column to the next day's rainfall.
    form.grdWeather->setCurrentCell(0, 6);
    QTest::keyClick(form.grdWeather, Qt::Key_Return);
    EXPECT_EQ(form.grdWeather->currentColumn(), 7);
    QTest::keyClick(form.grdWeather, Qt::Key_Return);
    EXPECT_EQ(form.grdWeather->currentRow(), 1);
    EXPECT_EQ(form.grdWeather->currentColumn(), 1);
    // Moving to March stores February, then shows March.
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnWeatherNext")), Qt::LeftButton);
    EXPECT_EQ(form.lblWeatherMonth->text(), SysUtils::FormatSettings().LongMonthNames[2]);
    EXPECT_EQ(form.grdWeather->rowCount(), 31);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Day3 & '|' & Wets & '|' & MonthTot FROM DayTotal WHERE [Month] = 2")),
              QStringLiteral("2.5|1|2.5"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FebTot FROM MonthTot")), QStringLiteral("2.5"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MaxTemp FROM WeatherStationData WHERE DayNumber = 4")), QStringLiteral("30"));
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("DailyWeather"), false);
}

} // namespace

#include "vek/rainfall/forms/RainSeasonForms.h"

#include <QCheckBox>

namespace {

TEST_F(RainfallScreenTest, TheGrowingSeasonDialogMapsItsMonthsAndWritesTheSeasonViewSetting)
{
    // Location 5 goes to the user's settings (2) and the global ones (4).
    for (int location : {2, 4})
        ConfigFiler::SetConfigDatabase(location, QStringLiteral("VEKCBLocal"));
    for (bool wue : {true, false}) {
        ConfigFiler::SetConfigBoolean(3, QStringLiteral("WUE"), wue);
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("SeasonViewR"), false);
        TSetGSMonths form({4, 10, 20, 30, 100});
        EXPECT_EQ(form.cbStart->currentText(), SysUtils::FormatSettings().LongMonthNames[3]);
        EXPECT_EQ(form.cbStop->currentText(), SysUtils::FormatSettings().LongMonthNames[9]);
        EXPECT_EQ(form.edtPotYield->isEnabled(), wue);
        EXPECT_EQ(form.edtRunOff->isEnabled(), wue);
        EXPECT_EQ(form.lblNote->isEnabled(), wue);
        EXPECT_FALSE(form.cbSeasonViewR->isChecked());
        form.cbSeasonViewR->click();
        EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("SeasonViewR"), false));
        form.cbStart->setCurrentIndex(0);
        form.cbStop->setCurrentIndex(5);
        form.edtPotYield->clear();
        form.edtRunOff->setText(QStringLiteral("90"));
        const TGrowingSeasonSettings chosen = form.Settings();
        EXPECT_EQ(chosen.Start, 1);
        EXPECT_EQ(chosen.Stop, 12);
        EXPECT_EQ(chosen.PotYield, 20) << "an empty number keeps the stored one";
        EXPECT_EQ(chosen.RunOff, 90);
        EXPECT_EQ(chosen.SummerRn, 30);
    }
}

} // namespace

#include "vek/db/Formulae.h"
#include "vek/rainfall/Deciles.h"

#include <QtCharts/QChart>
#include <QtCharts/QChartView>

namespace {

TEST_F(RainfallScreenTest, TheDecilePageDrawsTheStoredPeriodsAndTheYear)
{
    for (int i = 1; i <= 10; ++i)
        Exec(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, [Year], JanTot, FebTot, MarTot, AprTot, MayTot, "
                            "JunTot, JulTot, AugTot, SepTot, OctTot, NovTot, DecTot) VALUES (1, 7, '%1', 10, 10, 10, "
                            "%2, 5, 5, 5, 5, 5, 5, 0, 0)")
                 .arg(2000 + i)
                 .arg(i * 10));
    // The default Formulae row (potential yield 20, run-off 100, summer share 30) with an April to October season.
    Formulae::SetFormulaeValue(QStringLiteral("gsrStart"), 4, QStringLiteral("VekLocal"));
    Formulae::SetFormulaeValue(QStringLiteral("gsrStop"), 10, QStringLiteral("VekLocal"));
    ASSERT_EQ(Rainfall::GenerateDeciles(7, Rainfall::ReadGrowingSeason(), false), Rainfall::doGenerated);
    TfrmRainfall form(TfrmRainfall::pgDeciles, 7, 2010);
    ASSERT_EQ(form.PageControl->currentIndex(), int(TfrmRainfall::pgDeciles));
    EXPECT_EQ(form.lblDecileHeading->text(),
              QStringLiteral("Rainfall deciles for the period %1 to %2.")
                  .arg(SysUtils::FormatSettings().LongMonthNames[3], SysUtils::FormatSettings().LongMonthNames[9]));
    ASSERT_EQ(form.grdDeciles->rowCount(), 8);
    EXPECT_EQ(form.grdDeciles->item(1, 0)->text(), QStringLiteral("Apr"));
    EXPECT_EQ(form.grdDeciles->item(1, 1)->text(), QStringLiteral("20"));
    EXPECT_EQ(form.grdDeciles->item(1, 3)->text(), QStringLiteral("100"));
    QChart *chart = form.chtDeciles->chart();
    EXPECT_EQ(chart->title(), QStringLiteral("Rainfall Deciles Chart for The Growing Season : North"));
    ASSERT_EQ(chart->series().size(), 4);
    EXPECT_EQ(chart->series().last()->name(), QStringLiteral("2010"));
    // Summer 30 with the season's decile 1 of 50 and decile 9 of 130: (30 x 30 % + 50 - 100) x 20 / 1000 and
    // (30 x 30 % + 130 - 100) x 20 / 1000.
    EXPECT_TRUE(form.lblDecileYields->text().startsWith(QStringLiteral("Decile 1 : -0.82 ")))
        << form.lblDecileYields->text().toStdString();
    EXPECT_TRUE(form.lblDecileYields->text().contains(QStringLiteral("Decile 9 : 0.78 ")))
        << form.lblDecileYields->text().toStdString();
}

} // namespace
