// The weekly totals report through the preview recorder: the message without daily rainfall, the picker's dates,
// the weeks and their total, a cancel that previews nothing.
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/rainfall/forms/RainPickers.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/forms/RainReportForms.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Prints the rainfall reports into a recorder in place of a preview window and compares the texts
// with figures worked out by hand. A test stores its rows, installs a modal runner that fills in
// the station and date picker, and then calls the report. The runner returns 1 to go on and 2 to
// cancel. The recorder keeps the number of previews, the title, the texts in print order and the
// columns by control name. Rows of other stations or years are stored alongside in several tests,
// so that a missing filter would show in the output.
class RainReportFormsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        // Previews go to the recorder from here on. Without it there would be nothing to read the
        // report's texts from.
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        // Handler and runner are global, so both are taken out before the base class tears down;
        // otherwise they would still answer in later tests.
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        TVekDataFixture::TearDown();
    }
    // The test framework builds a new fixture for each test, so the count of calls starts at 0
    // every time. The pointer is shared because the preview side is handed the recorder too.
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

    // The doubled apostrophe is SQL's way to write one, so the stored name is O'Neil "Jo".
    ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 5, 'O''Neil \"Jo\"'), (1, 6, 'Alpha')"));
    ExecValues(QStringLiteral("INSERT INTO DayTotal (ClientID, GaugeID, Year, Month, Day1, Day5, Day6, Day12) VALUES "
                              "(1, 5, '2003', 1, 2.5, 1, 10, 0.25), (1, 6, '2003', 1, 99, 99, 99, 99)"));
    QString shownFrom, shownTo, shownStation;
    // The locals are captured by reference, which works because the runner is replaced at the end
    // of this test, while they still exist.
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *picker = qobject_cast<TRainPickStnYear *>(D);
        if (!picker)
            return 2;
        shownStation = picker->cbStation->currentText();
        shownFrom = picker->edtFrom->text();
        shownTo = picker->edtTo->text();
        picker->edtFrom->setText(QStringLiteral("1/01/2003"));
        // The pinned format puts the day first: this is 12 January, which leaves two weeks to
        // print.
        picker->edtTo->setText(QStringLiteral("12/01/2003"));
        return 1;
    });
    RainReportForms::PreviewWeeklyTotalsReport(QStringLiteral("O'Neil \"Jo\""), QStringLiteral("2003"));
    EXPECT_EQ(shownStation, QStringLiteral("O'Neil \"Jo\""));
    // The year passed in opens the picker on that whole year, from 1 January to 31 December. The
    // callback narrows it afterwards.
    EXPECT_EQ(shownFrom, SysUtils::DateToStr(SysUtils::EncodeDate(2003, 1, 1)));
    EXPECT_EQ(shownTo, SysUtils::DateToStr(SysUtils::EncodeDate(2003, 12, 31)));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("O'Neil \"Jo\" Weekly Rainfall Totals Report"));
    // Weeks begin on Monday and are labelled by it, so the first label lies before the chosen
    // start: 1 January 2003 falls in the week of 30 December 2002.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtDate")), (QStringList{"Mon 30 Dec 2002", "Mon 6 Jan 2003"}));
    // Days 1 and 5 fall in the first week, 2.5 + 1 = 3.5; days 6 and 12 in the second, 10 + 0.25 =
    // 10.25. Together they make the 13.75 looked for below.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtRain")), (QStringList{"3.5", "10.25"}));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Rainfall Station :")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("13.75"))) << Recorder->Texts.join(u'|').toStdString();
    // Cancelled: no preview.
    KeyForms::SetModalRunner([](QDialog *) { return 2; });
    RainReportForms::PreviewWeeklyTotalsReport(QString(), QString());
    // The count stays at the one preview made before the cancel.
    EXPECT_EQ(Recorder->Calls, 1);
}

TEST_F(RainReportFormsTest, MonthlyTotalsAverageOnlyTheMonthsWithValues)
{
    // The first argument picks the report: 1 prints the monthly totals, 2 the growing season. With
    // no rows stored the message comes instead of a preview.
    RainReportForms::ShowMonthlyRainfallReport(1, QString(), QString());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("No data found in your rainfall records file"));
    // The semicolon must stay part of the name on its way into the picker and not split it in two.
    ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 5, 'Top;Bottom'), (1, 6, 'Other')"));
    // The 99s belong to a year before the range and to another station. Rain for 1995 is 1234.56
    // while its months add up to 40, so the rain column can be seen to print the stored value and
    // not a sum.
    ExecValues(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, Year, JanTot, MarTot, Rain) VALUES "
                              "(1, 5, '1994', 99, 99, 99), (1, 5, '1995', 10, 30, 1234.56), (1, 5, '1996', 20, NULL, 20), "
                              "(1, 5, '1997', 30, 40, 70), (1, 6, '1995', 99, 99, 99)"));
    QString shown;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *picker = qobject_cast<TRainPickStnYear *>(D);
        if (!picker)
            return 2;
        shown = picker->cbStation->currentText();
        picker->cbYear->setCurrentText(QStringLiteral("1995"));
        picker->cbEndYear->setCurrentText(QStringLiteral("1997"));
        return 1;
    });
    RainReportForms::ShowMonthlyRainfallReport(1, QStringLiteral("Top;Bottom"), QStringLiteral("1995"));
    EXPECT_EQ(shown, QStringLiteral("Top;Bottom"));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Rainfall Monthly Totals Report"));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtYear")), (QStringList{"1995", "1996", "1997"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtRain")), (QStringList{"1,234.6", "20.0", "70.0"}));
    // The NULL of March 1996 prints as an empty text and not as 0.0, which keeps a missing month
    // apart from a dry one.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMarTot")), (QStringList{"30.0", "", "40.0"}));
    // January 20.0, March over 1995 and 1997 only 35.0, the others 0.0; the total the sum of the averages.
    const QStringList &texts = Recorder->Texts;
    // 20.0 also occurs in the rows above, so the search runs from the end. After January's average
    // no other footer figure reads 20.0, so the last match is the start of the footer.
    const qsizetype footer = texts.lastIndexOf(QStringLiteral("20.0"));
    ASSERT_GE(footer, 0);
    // Twelve months and the total make 13 texts. January is (10 + 20 + 30) / 3 = 20, March (30 +
    // 40) / 2 = 35, and the total 20 + 35 = 55.
    EXPECT_EQ(texts.mid(footer, 13), (QStringList{"20.0", "0.0", "35.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0",
                                                   "0.0", "0.0", "0.0", "55.0"}));
    // The row says what it is.
    EXPECT_EQ(texts.value(footer - 1), QStringLiteral("Mean :"));
}

TEST_F(RainReportFormsTest, GrowingSeasonRainfallOfTheChosenStationAndYears)
{
    // The title checked below is a stored caption, so the seed with the report definitions has to
    // be loaded before the report is called.
    LoadSeed(QStringLiteral("StandardReportsRainfall.xml"));
    // The name carries both kinds of quote, a semicolon and a SQL statement, and must pass through
    // the report's queries as plain text. The row count near the end shows that the table is still
    // there.
    const QString station = QStringLiteral("O'Neil \"Jo\"; DROP TABLE MonthTot --");
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 5, :Name)"),
                         {{QStringLiteral("Name"), station}});
    ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 6, 'Other')"));
    ExecValues(QStringLiteral("INSERT INTO MonthTot (ClientID, GaugeID, Year, Rain, Gsr) VALUES "
                              "(1, 5, '1994', 99, 99), (1, 5, '1995', 1234.56, 1000), (1, 5, '1996', 300, 250.5), "
                              "(1, 5, '1997', 80, 0), (1, 6, '1995', 77, 66)"));
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *picker = qobject_cast<TRainPickStnYear *>(D);
        if (!picker)
            return 2;
        picker->cbYear->setCurrentText(QStringLiteral("1995"));
        picker->cbEndYear->setCurrentText(QStringLiteral("1997"));
        return 1;
    });
    // The recorder must know the file before the report runs, as the PDF is read back further
    // down.
    Recorder->PdfFile = QFileInfo(ClientFile()).dir().filePath(QStringLiteral("gsr.pdf"));
    RainReportForms::ShowMonthlyRainfallReport(2, station, QStringLiteral("1995"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    ASSERT_EQ(Recorder->Calls, 1);
    // The stored caption, no season after it.
    EXPECT_EQ(Recorder->Title, QStringLiteral("Growing Season Rainfall Report"));
    const QString printed = Recorder->Texts.join(u'|');
    // The station's group, then year, rain, growing season and the rest per row; the averages of the three years.
    EXPECT_TRUE(printed.contains(QStringLiteral("Station :|") + station)) << printed.toStdString();
    // The third figure is rain less growing season: 1234.56 - 1000 = 234.56. The averages divide
    // by three years, and the 0 of 1997 counts: (1000 + 250.5 + 0) / 3 = 416.8. The rest averages
    // 364.06 / 3 = 121.4.
    for (const char *row : {"1995|1,234.6|1,000.0|234.6", "1996|300.0|250.5|49.5", "1997|80.0|0.0|80.0",
                            "Average|538.2|416.8|121.4"})
        EXPECT_TRUE(printed.contains(QLatin1String(row))) << row << " in " << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("1994"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Other"))) << printed.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MonthTot")), QStringLiteral("5"));
    // The printed file says the same: its text layer read back holds the rows and the averages.
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    // A single page is expected, and the assertion guards the read of pages[0].
    ASSERT_EQ(pages.size(), 1u);
    const QString page = pages[0].join(u' ');
    for (const char *text : {"Growing Season Rainfall Report", "1995 1,234.6 1,000.0 234.6", "1996 300.0 250.5 49.5",
                             "1997 80.0 0.0 80.0", "Average 538.2 416.8 121.4"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text << " in " << page.toStdString();
    // The picture is written only when the environment names a folder for it, so an ordinary run
    // leaves none behind.
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 60).save(shots + QStringLiteral("/rain-gsr-report.png"));
}

TEST_F(RainReportFormsTest, DailyTotalsPrintThirtyOneLinesAndTheLongTermComparison)
{
    RainReportForms::PreviewDailyTotalsReport(QString(), QString());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(RainReportForms::NoDailyRainfall));
    ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 5, 'Hill'), (1, 6, 'Dry')"));
    // All twelve months get a row, but April alone has values. Its stored total of 40 differs from
    // its one day of 5.2, so the 40.0 checked below must come from the MonthTot column and not
    // from adding up days.
    for (int m = 1; m <= 12; ++m)
        ExecValues(QStringLiteral("INSERT INTO DayTotal (ClientID, GaugeID, Year, Month, Day3, Wets, MonthTot) VALUES "
                                  "(1, 5, '2003', %1, %2, %3, %4)")
                       .arg(m)
                       .arg(m == 4 ? QStringLiteral("5.2") : QStringLiteral("0"))
                       .arg(m == 4 ? 1 : 0)
                       .arg(m == 4 ? QStringLiteral("40") : QStringLiteral("0")));
    // The long term figures cover April and the year. April's 40 against 50 gives the 80.0 per
    // cent.
    Exec(QStringLiteral("INSERT INTO LngtRmav (ClientID, GaugeID, Apr, LtRain) VALUES (1, 5, 50, 400)"));
    // The pointers are copied into the runner. They point to string literals, which live as long
    // as the program, so the runner may be called after this helper has returned.
    const auto answer = [](const char *Station, const char *Year) {
        KeyForms::SetModalRunner([Station, Year](QDialog *D) {
            auto *picker = qobject_cast<TRainPickStnYear *>(D);
            if (!picker)
                return 2;
            picker->cbStation->setCurrentText(QLatin1String(Station));
            picker->cbYear->setCurrentText(QLatin1String(Year));
            return 1;
        });
    };
    answer("Hill", "2003");
    RainReportForms::PreviewDailyTotalsReport(QStringLiteral("Hill"), QStringLiteral("2003"));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Hill Daily Totals Rainfall Report 2003"));
    const QStringList april = Recorder->Column(QStringLiteral("txtM4"));
    ASSERT_EQ(april.size(), 31);
    // The width of four in the format puts a space before 5.2.
    EXPECT_EQ(april[2], QStringLiteral(" 5.2"));
    // 31 lines less the one with rain leave 30 dashes, and the line for a 31st, which April does
    // not have, is one of them.
    EXPECT_EQ(april.count(QStringLiteral("-")), 30);
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtDay")).last(), QStringLiteral("31"));
    // April: its total, one wet day, the long term 50 and 80.0 per cent; the months without averages keep "0".
    const QStringList &t = Recorder->Texts;
    EXPECT_TRUE(t.contains(QStringLiteral("40.0")));
    EXPECT_TRUE(t.contains(QStringLiteral("50.0")));
    EXPECT_TRUE(t.contains(QStringLiteral("80.0")));
    EXPECT_TRUE(t.contains(QStringLiteral("400.0")));
    // Eleven months have no long term average. Two zeros for each, one for the average and one for
    // the percentage, make 22; the check is a lower bound because a 0 can be printed elsewhere
    // too.
    EXPECT_GE(t.count(QStringLiteral("0")), 22);
    // A station-year without daily rows.
    Shell.Messages.clear();
    answer("Dry", "2003");
    RainReportForms::PreviewDailyTotalsReport(QString(), QString());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("VEK cannot locate the selected Station/Year."));
    // The message takes the place of the report, so the count stays at the preview for Hill.
    EXPECT_EQ(Recorder->Calls, 1);
    // The dash depends on the rounded text and not on the value: 0.04 is not zero but would print
    // as 0.0, while 0.05 rounds up to 0.1 and is shown.
    EXPECT_EQ(TReportForm::NoZero(QStringLiteral("%4.1f"), 0.04), QStringLiteral("-"));
    EXPECT_EQ(TReportForm::NoZero(QStringLiteral("%4.1f"), 0.05), QStringLiteral(" 0.1"));
}

TEST_F(RainReportFormsTest, WeatherDataByStationYearAndMonthWithAverages)
{
    // Station 5 in 2004 and station 6 in 2003 add up alike; each is a group of its own. Averages restart per month
    // and per station-year, halves away from zero.
    const struct {
        // The measures are held as text because they go straight into the SQL, where NULL has to
        // stand as a word and not as a number.
        int Gauge, Year, Month, Day;
        const char *Rain, *Evaporation, *MinTemp;
    } rows[] = {{5, 2004, 1, 5, "10", "2.25", "NULL"}, {5, 2004, 1, 6, "5", "2.3", "4"}, {5, 2004, 2, 1, "1", "1", "6"},
                {6, 2003, 1, 2, "7", "9", "8"}};
    for (const auto &r : rows)
        Exec(QStringLiteral("INSERT INTO WeatherStationData (ClientID, GaugeID, TheDate, Year, MonthNumber, DayNumber, "
                            "Rainfall, Evaporation, MinTemp) VALUES (1, %1, %2, %3, %4, %5, %6, %7, %8)")
                 .arg(r.Gauge)
                 .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(r.Year, r.Month, r.Day)))
                 .arg(r.Year)
                 .arg(r.Month)
                 .arg(r.Day)
                 .arg(QLatin1String(r.Rain), QLatin1String(r.Evaporation), QLatin1String(r.MinTemp)));
    // The rows must arrive sorted by station, year and month, since a group ends where these
    // values change; unsorted rows would break one month into several groups.
    RainReportForms::PreviewWeatherDataReport(
        QStringLiteral("SELECT WeatherStationData.* FROM WeatherStationData ORDER BY GaugeID, Year, MonthNumber, TheDate"),
        QStringLiteral("Hill"), QStringLiteral("2004"));
    ASSERT_EQ(Recorder->Calls, 1);
    // Station and year in the title are the texts passed in. They do not filter, as the row of
    // station 6 from 2003 is printed as well.
    EXPECT_EQ(Recorder->Title, QStringLiteral("Weather Data Report For Station : Hill for year 2004"));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtDate")),
              (QStringList{"Mon 5 Jan 2004", "Tue 6 Jan 2004", "Sun 1 Feb 2004", "Thu 2 Jan 2003"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtRainfall")), (QStringList{"10", "5", "1", "7"}));
    const QStringList &t = Recorder->Texts;
    // Three months have rows, January and February 2004 and January 2003, and there are two
    // station-years: 3 + 2 = 5 footers.
    EXPECT_EQ(t.count(QStringLiteral("Totals & Averages :")), 5) << t.join(u'|').toStdString();
    // 5 + 2004 and 6 + 2003 both give 2009, yet two station headers are expected, so the key has
    // to keep station and year apart.
    EXPECT_EQ(t.count(QStringLiteral("Weather Station :")), 2);
    // The footers' averages then their label and rain total. January 2004: evaporation (2.25 + 2.3) / 2 = 2.275 ->
    // 2.3, minimum 4 over its one value, rain 15; the year: 1.85 -> 1.9, 5.0, rain 16; 2003 on its own.
    const QString all = t.join(u'|');
    EXPECT_TRUE(all.contains(QStringLiteral("|2.3|4.0|0.0|0.0|0.0|0.0|Totals & Averages :|15|"))) << all.toStdString();
    // The year's average is taken over its days, (2.25 + 2.3 + 1) / 3 = 1.85, and not over the two
    // monthly averages, which would give 1.6. The minimum skips the NULL: (4 + 6) / 2 = 5.
    EXPECT_TRUE(all.contains(QStringLiteral("|1.9|5.0|0.0|0.0|0.0|0.0|Totals & Averages :|16|"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("|9.0|8.0|0.0|0.0|0.0|0.0|Totals & Averages :|7|"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Paddock"))) << all.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Weather Data Report For Station : Hill for year 2004")));
    EXPECT_TRUE(t.contains(QStringLiteral("January")));
    EXPECT_TRUE(t.contains(QStringLiteral("February")));
}

} // namespace
