// The rainfall recording screen offscreen: opening with and without a station-year, today's day under a pinned
// clock, month lengths, the tree's Left and Right wrapping round, page changes disabling the year's tools, the
// monthly basis, and a read-only user who changes nothing.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/RainfallYears.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Terminology.h"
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
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace {

// Each test starts with two stations of client 1, 7 "North" and 8 "South", an administrator and a
// fixed clock. There are no station-years yet, so a test creates the ones it needs before it
// builds a form.
class RainfallScreenTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The client's settings (daily-weather mode, crop-cycle month) live in its database.
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        // The administrator flag is static, not part of a form, so it is set before each test and
        // put back in TearDown.
        UserCaps::SetUserIsAdmin(true);
        ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 7, 'North'), (1, 8, "
                                  "'South')"));
        // A TDateTime counts days, so adding 0.5 makes this noon on 14 February 2024. A comparison
        // with today therefore has to cope with a time part. The year is a leap year, which the
        // month-length checks rely on.
        Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2024, 2, 14) + 0.5; };
    }
    void TearDown() override
    {
        // The clock entry outlives the test, so the pinned date has to be taken out here or it
        // would carry over to whatever runs next.
        Registry::Entry<dbUtil::TClock>() = nullptr;
        // AReadOnlyUserChangesNothing turns the flag off, and this turns it on again even when
        // that test ends early.
        UserCaps::SetUserIsAdmin(true);
        TVekDataFixture::TearDown();
    }
    // Ten years of station 7 from 2001: April 10, 20 ... 100, May to October 5 each, the summer 30.
    static void AddTenDecileYears()
    {
        AddMonthlyYears(7, 2001, 10, [](int I) {
            return std::array<double, 12>{10, 10, 10, I * 10.0, 5, 5, 5, 5, 5, 5, 0, 0};
        });
    }
    // Returns the names of the day boxes the form has not hidden. It asks isHidden() because
    // isVisible() is false for all children of a form that was never shown, and several tests call
    // this without show().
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
        // The arguments are page, station and year. This form lives in its own block so that it is
        // gone before the first station-year is created. With nothing to select, the station reads
        // as -999.
        TfrmRainfall empty(0, 0, 0);
        EXPECT_EQ(empty.molGaugeYear->topLevelItemCount(), 0);
        EXPECT_EQ(empty.SelectedGauge(), -999);
        EXPECT_FALSE(empty.mniDeleteStationYear->isEnabled());
    }
    // The last argument chooses the basis: true makes a daily-basis year and false a monthly-basis
    // one.
    Rainfall::CreateStationYear(7, QStringLiteral("2023"), true);
    Rainfall::CreateStationYear(7, QStringLiteral("2024"), true);
    Rainfall::CreateStationYear(8, QStringLiteral("2020"), false);
    TfrmRainfall form(0, 0, 0);
    EXPECT_EQ(form.PageControl->currentIndex(), int(TfrmRainfall::pgDaily)) << "page 0 outside daily-weather mode";
    EXPECT_EQ(form.SelectedGauge(), 7);
    EXPECT_EQ(form.SelectedYear(), QStringLiteral("2024"));
    EXPECT_EQ(form.CurrentMonth(), 2);
    EXPECT_EQ(VisibleDays(form).size(), 29) << "February of a leap year";
    // Day boxes are indexed from 0, so box 13 is the 14th, the pinned today. Its neighbour is
    // checked as well, to catch a marking that is one day off or covers the whole month.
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
    // 2023 is not a leap year, so February has 28 days here against 29 in the test above. The
    // months go from short to long, so boxes hidden for February have to come back for April and
    // January.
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
    // From November two Rights pass December and wrap to January, and one Left wraps back to
    // December. The year stays 2023 both times, so wrapping never moves to a neighbouring year.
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
    // Boxes 2 and 29 are the 3rd and the 30th, the last day of April. Together they make the 5.6
    // that the save has to roll up into the year's MonthTot row.
    form.DayEdits[2]->setText(QStringLiteral("5.2"));
    form.DayEdits[29]->setText(QStringLiteral("0.4"));
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AprTot FROM MonthTot WHERE GaugeID = 7")), QStringLiteral("5.6"));
    // The scale's top stays at 100 although the largest reading is 5.2, and the middle figure is
    // half the top.
    EXPECT_EQ(form.lblBarTop->text(), QStringLiteral("100"));
    EXPECT_EQ(form.lblBarMiddle->text(), QStringLiteral("50"));
    // The item is checked as enabled first, so that the check after the page change shows a real
    // switch and not a state it always had.
    EXPECT_TRUE(form.mniPointsToMm->isEnabled());
    form.PageControl->setCurrentIndex(TfrmRainfall::pgLongTerm);
    EXPECT_FALSE(form.mniPointsToMm->isEnabled());
    EXPECT_FALSE(form.mniDeleteStationYear->isEnabled());
    EXPECT_TRUE(form.mniUpdateLTA->isEnabled());
    // A monthly-basis year: no day edits, the note, editable month fields.
    Rainfall::CreateStationYear(8, QStringLiteral("2022"), false);
    TfrmRainfall monthly(2, 8, 2022);
    EXPECT_FALSE(monthly.MonthEdits[0]->isReadOnly());
    // The form opened on the monthly page, so this also checks that the daily page notices the
    // year's basis when it is reached by a page change.
    monthly.PageControl->setCurrentIndex(TfrmRainfall::pgDaily);
    EXPECT_TRUE(VisibleDays(monthly).isEmpty());
    EXPECT_TRUE(monthly.lblNote->text().contains(QStringLiteral("\"Monthly Totals\" basis")));
}

// Readings typed by keys: a negative reading or one beyond what a gauge holds is refused with a note naming the
// day, keeping the box and its text, and Save stores nothing of it; the screen's totals are the stored readings.
TEST_F(RainfallScreenTest, AReadingBeyondAGaugeOrBelowNothingIsRefusedAndTheTotalsAreTheStoredReadings)
{
    Rainfall::CreateStationYear(7, QStringLiteral("2023"), true);
    TfrmRainfall form(1, 7, 2023);
    form.show();
    form.activateWindow();
    // Clicks and keys move the focus as they would for a user only while the window is active. The
    // rest of the test depends on that, so it stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.PageControl->setCurrentIndex(TfrmRainfall::pgDaily);
    form.ShowMonth(4);
    QPushButton *save = form.findChild<QPushButton *>(QStringLiteral("btnSave"));
    // Replaces a box's content through real mouse and key events: click into it, select all,
    // delete, then type. setText() would skip the input handling of the box, which is under test
    // here. An empty Text simply clears the box.
    const auto type = [](QLineEdit *Box, const QString &Text) {
        QTest::mouseClick(Box, Qt::LeftButton);
        QTest::keyClick(Box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Box, Qt::Key_Delete);
        QTest::keyClicks(Box, Text);
    };
    // One value lies below the range of 0 to 2000 and one above it. Days count from 1 in the note,
    // while the boxes count from 0, hence day - 1.
    for (const auto &[day, typed, note] :
         {std::tuple{2, "-5", "'-5' is not a valid value for Day 2. It takes a number from 0 to 2000."},
          std::tuple{3, "99999", "'99999' is not a valid value for Day 3. It takes a number from 0 to 2000."}}) {
        type(form.DayEdits[day - 1], QLatin1String(typed));
        QTest::mouseClick(save, Qt::LeftButton);
        // Comparing the whole list demands exactly one note for each refused value, not one for
        // leaving the box and another for Save. Taking the texts also empties the list for the
        // next round.
        EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{QLatin1String(note)});
        EXPECT_EQ(form.DayEdits[day - 1]->text(), QLatin1String(typed));
        // Nz turns a Null into 0, so this holds whether the month's total was never written or was
        // written as zero.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Nz(AprTot, 0) FROM MonthTot WHERE GaugeID = 7")), QStringLiteral("0"));
        // The refused text is still in the box. It is cleared so that the next round, and the
        // valid reading after the loop, are judged on their own.
        type(form.DayEdits[day - 1], QString());
    }
    // This is the same day 2 box that refused -5, so a refusal must not stop a later valid reading
    // from being stored.
    type(form.DayEdits[1], QStringLiteral("12.5"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(Shell.TakeMessageTexts().isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AprTot FROM MonthTot WHERE GaugeID = 7")), QStringLiteral("12.5"));
    EXPECT_EQ(form.lblMonthTotal->text(), QStringLiteral("Total 12.5"));
}

// A daily-basis year's monthly page: its figures read in the text colour on the panel's colour and cannot be
// typed in; the header shows every figure of the year, none (0.0) included.
TEST_F(RainfallScreenTest, ADailyYearsMonthlyFiguresAreReadableAndTheHeaderShowsEachFigure)
{
    Rainfall::CreateStationYear(7, QStringLiteral("2023"), true);
    // The list has 31 places whatever the month, and index 2 is the 3rd. The other days are stored
    // as 0.
    QList<double> april(31, 0.0);
    april[2] = 5.6;
    ASSERT_TRUE(Rainfall::SaveDailyRow(7, QStringLiteral("2023"), 4, april, false));
    TfrmRainfall form(1, 7, 2023);
    form.PageControl->setCurrentIndex(TfrmRainfall::pgMonthly);
    // Month boxes count from 0, so index 3 is April.
    QLineEdit *aprilTotal = form.MonthEdits[3];
    EXPECT_EQ(aprilTotal->text(), QStringLiteral("5.6"));
    EXPECT_TRUE(aprilTotal->isReadOnly());
    EXPECT_EQ(aprilTotal->focusPolicy(), Qt::NoFocus);
    ASSERT_TRUE(aprilTotal->isEnabled()) << "a disabled edit draws its text pale";
    EXPECT_EQ(aprilTotal->palette().color(QPalette::Text), form.palette().color(QPalette::Text));
    // The box takes the window colour as its background, so it looks like part of the panel, while
    // its text keeps the normal colour. The monthly-basis year below must differ in this, since
    // its boxes are for typing.
    EXPECT_EQ(aprilTotal->palette().color(QPalette::Base), form.palette().color(QPalette::Window));
    EXPECT_EQ(form.lblRain->text(), QStringLiteral("Total 5.6"));
    // April lies in the growing season: none outside it.
    EXPECT_EQ(form.lblGsr->text(), QStringLiteral("G.S. Rainfall 5.6  Non Growing Season Rainfall 0.0"));
    // A monthly-basis year's figures stay in the box colour, to be typed in.
    Rainfall::CreateStationYear(8, QStringLiteral("2022"), false);
    TfrmRainfall monthly(2, 8, 2022);
    EXPECT_FALSE(monthly.MonthEdits[3]->isReadOnly());
    // StrongFocus takes the focus by Tab and by click. The daily year's boxes have NoFocus, so
    // neither reaches them.
    EXPECT_EQ(monthly.MonthEdits[3]->focusPolicy(), Qt::StrongFocus);
    EXPECT_NE(monthly.MonthEdits[3]->palette().color(QPalette::Base), monthly.palette().color(QPalette::Window));
    EXPECT_EQ(monthly.lblGsr->text(), QStringLiteral("G.S. Rainfall 0.0  Non Growing Season Rainfall 0.0"));
}

TEST_F(RainfallScreenTest, SavingKeepsTheStoredValuesTheEditsShowRounded)
{
    // A daily year with a quarter-point day: typing another day keeps it, not the shown "0.3".
    Rainfall::CreateStationYear(7, QStringLiteral("2023"), true);
    // Both values have more decimals than the box shows: 0.25 appears as 0.3 and 10.04 as 10.0.
    // Saving therefore has to tell a box that was changed from one that merely shows a rounded
    // figure.
    QList<double> april(31, 0.0);
    april[0] = 0.25;
    april[1] = 10.04;
    ASSERT_TRUE(Rainfall::SaveDailyRow(7, QStringLiteral("2023"), 4, april, false));
    {
        TfrmRainfall form(1, 7, 2023);
        form.ShowMonth(4);
        EXPECT_EQ(form.DayEdits[0]->text(), QStringLiteral("0.3"));
        form.DayEdits[2]->setText(QStringLiteral("5.2"));
        // A shown value typed over with another one is the typed one.
        form.DayEdits[1]->setText(QStringLiteral("10.1"));
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
    }
    // Reads the named columns of one row, one query for each, and joins them with "|" in the order
    // given, so a whole row can be compared as a single string.
    const auto fields = [this](const QString &Table, const QStringList &Fields, const QString &Where) {
        QStringList values;
        for (const QString &field : Fields)
            values << Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(field, Table, Where));
        return values.join(u'|');
    };
    // Day 1 keeps its stored 0.25, and the month adds up to 0.25 + 10.1 + 5.2 = 15.55. Had the
    // save read the texts shown, the day would be 0.3 and the total 15.6.
    EXPECT_EQ(fields(QStringLiteral("DayTotal"), {"Day1", "Day2", "Day3", "MonthTot"},
                     QStringLiteral("GaugeID = 7 AND [Month] = 4")),
              QStringLiteral("0.25|10.1|5.2|15.55"));
    // A monthly year: one month typed, the others as stored (hundredths and wet days kept).
    Rainfall::CreateStationYear(8, QStringLiteral("2022"), false);
    // Index 2 is March, with 12.34 and 3 wet days, and index 3 is April with 0.25. None of them is
    // typed over below.
    QList<double> totals(12, 0.0), wets(12, 0.0);
    totals[2] = 12.34;
    totals[3] = 0.25;
    wets[2] = 3;
    ASSERT_TRUE(Rainfall::SaveMonthlyRow(8, QStringLiteral("2022"), totals, wets));
    {
        TfrmRainfall form(2, 8, 2022);
        EXPECT_EQ(form.MonthEdits[2]->text(), QStringLiteral("12.3"));
        form.MonthEdits[1]->setText(QStringLiteral("7"));
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnSaveMonth")), Qt::LeftButton);
    }
    // The year's Rain is summed from the stored values: 7 + 12.34 + 0.25 = 19.59. With the rounded
    // March figure it would come out differently.
    EXPECT_EQ(fields(QStringLiteral("MonthTot"), {"FebTot", "MarTot", "AprTot", "Marwet", "Rain"},
                     QStringLiteral("GaugeID = 8")),
              QStringLiteral("7|12.34|0.25|3|19.59"));
    // The long-term averages the same way.
    Exec(QStringLiteral("INSERT INTO LngtRmav (ClientID, GaugeID, Jan, Feb, LtJan) VALUES (1, 8, 20.04, 5, 2.26)"));
    {
        TfrmRainfall form(TfrmRainfall::pgLongTerm, 8, 2022);
        // January's 20.04 shows as 20.0 and is left alone. Only February is typed, so both January
        // columns must come back unchanged.
        EXPECT_EQ(form.LongTermEdits[0]->text(), QStringLiteral("20.0"));
        form.LongTermEdits[1]->setText(QStringLiteral("6"));
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnSaveLongTerm")), Qt::LeftButton);
    }
    EXPECT_EQ(fields(QStringLiteral("LngtRmav"), {"Jan", "Feb", "LtJan"}, QStringLiteral("GaugeID = 8")),
              QStringLiteral("20.04|6|2.26"));
    // And a decile row: typing one decile keeps the other two as stored, not as shown whole.
    Exec(QStringLiteral("INSERT INTO DecileDet (ClientID, GaugeID, [Month], MonthLabel, Decile1, Decile5, Decile9) "
                        "VALUES (1, 8, 1, 'Apr-Jun', 10.4, 20.6, 30.5)"));
    {
        TfrmRainfall form(TfrmRainfall::pgDeciles, 8, 2022);
        ASSERT_GE(form.grdDeciles->rowCount(), 1);
        // Column 1 is the first decile. There is no Save button to press here: changing the cell's
        // text is what stores the row.
        form.grdDeciles->item(0, 1)->setText(QStringLiteral("12"));
    }
    EXPECT_EQ(fields(QStringLiteral("DecileDet"), {"Decile1", "Decile5", "Decile9"}, QStringLiteral("GaugeID = 8")),
              QStringLiteral("12|20.6|30.5"));
}

TEST_F(RainfallScreenTest, AReadOnlyUserChangesNothing)
{
    Rainfall::CreateStationYear(7, QStringLiteral("2023"), true);
    // Both rights are taken away before the form is built, because the first checks look at the
    // state the form opens in.
    UserCaps::SetUserIsAdmin(false);
    UserCaps::Permissions()->Weather->SetWrite(false);
    TfrmRainfall form(1, 7, 2023);
    EXPECT_FALSE(form.btnTools->isEnabled());
    // With DefaultContextMenu a right click goes to the widget's own handler, and the form is not
    // asked for a custom menu.
    EXPECT_EQ(form.molGaugeYear->contextMenuPolicy(), Qt::DefaultContextMenu) << "no pop-up write items";
    for (QAction *action : {form.mniPointsToMm, form.mniDeleteStationYear, form.mniRefresh, form.mniUpdateLTA})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    // No later rule enables them.
    form.PageControl->setCurrentIndex(TfrmRainfall::pgLongTerm);
    // A page change normally switches these items, as the saving test shows, so going there and
    // back checks that it does not enable them for a user without write access.
    form.PageControl->setCurrentIndex(TfrmRainfall::pgDaily);
    EXPECT_FALSE(form.mniUpdateLTA->isEnabled());
    EXPECT_FALSE(form.mniPointsToMm->isEnabled());
    // setText() fills a box even when it is read-only, so a new value really is waiting when Save
    // is clicked, and the saving itself has to leave it out.
    form.DayEdits[0]->setText(QStringLiteral("9"));
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
    form.mniDeleteStationYear->trigger();
    // The sum is "0" and not empty because a daily-basis year has its DayTotal rows from its
    // creation. A stored reading would make it 9.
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
    // Both ends of the range count: 2012 - 1999 + 1 = 14 years. They are listed newest first, so
    // 2012 is item 0 and 1999 is item 13.
    ASSERT_EQ(range.cbYear->count(), 14);
    EXPECT_EQ(range.cbYear->itemText(0), QStringLiteral("2012"));
    EXPECT_EQ(range.cbEndYear->itemText(13), QStringLiteral("1999"));
    SaveShot(&range, QStringLiteral("rain-picker-years.png"));
    // The label counts End - Start + 1: 2001 to 2001 gives 1, 2001 to 2010 gives 10, and 2010 to
    // 2005 gives -4. An empty Message marks a range that OK must accept.
    struct {
        const char *Start, *End, *Label, *Message;
    } const cases[] = {
        {"2001", "2001", "1 year selected", ""},
        {"2001", "2010", "10 years selected", ""},
        {"2010", "2005", "-4 years selected", "\"Start\" Year is greater than \"End\" Year."},
    };
    for (const auto &c : cases) {
        Shell.Messages.clear();
        // The same dialog serves all the cases. Without this reset the 1 left by an accepted case
        // would make the refused one look accepted.
        range.setResult(0);
        range.cbYear->setCurrentText(QLatin1String(c.Start));
        range.cbEndYear->setCurrentText(QLatin1String(c.End));
        EXPECT_EQ(range.lblRange->text(), QLatin1String(c.Label)) << c.Start << c.End;
        range.btOK()->click();
        if (*c.Message) {
            ASSERT_EQ(Shell.Messages.size(), 1);
            // Only the beginning of the message is compared, so text that follows it may change
            // without breaking the test.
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
    // Zero for both dates means none was given, and the dialog then fills in today from the pinned
    // clock, as a plain date without the noon part.
    dates.SetDates(QStringLiteral("Nowhere"), 0, 0);
    EXPECT_EQ(dates.cbStation->currentText(), QStringLiteral("North")) << "an unknown station selects the first";
    EXPECT_EQ(dates.edtFrom->text(), SysUtils::DateToStr(SysUtils::EncodeDate(2024, 2, 14))) << "today";
    SaveShot(&dates, QStringLiteral("rain-picker-dates.png"));
    // 1 January reads the same whether the day or the month comes first, so the date format in use
    // does not matter. It lies before the start date of 14 February.
    dates.edtTo->setText(QStringLiteral("1/1/2024"));
    dates.btOK()->click();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("\"Start\" Date is greater than \"End\" Date.")));
    dates.edtTo->setText(QStringLiteral("no date"));
    dates.btOK()->click();
    // The list was not cleared after the first refusal, so the second message is at index 1.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_TRUE(Shell.Messages[1].Text.startsWith(QStringLiteral("Invalid Date entry.")));
}

} // namespace

#include <QTableWidget>

namespace {

TEST_F(RainfallScreenTest, DailyWeatherModeRecordsTheMonthOnItsGrid)
{
    // The setting has to be in place before the form is built, since the form chooses its title,
    // its first page and its visible tabs when it opens.
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("DailyWeather"), true);
    Rainfall::CreateStationYear(7, QStringLiteral("2024"), true);
    // Page 0 leads to the weather page in this mode, whereas the same argument gave the daily page
    // in the first test.
    TfrmRainfall form(0, 7, 2024);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Weather and Rainfall Recording System"));
    EXPECT_EQ(form.PageControl->currentIndex(), int(TfrmRainfall::pgWeather));
    EXPECT_FALSE(form.PageControl->isTabVisible(TfrmRainfall::pgDaily));
    EXPECT_EQ(form.grdWeather->rowCount(), 29) << "February 2024";
    EXPECT_EQ(form.grdWeather->horizontalHeaderItem(3)->text(), QStringLiteral("Minimum\nTemperature"));
    // Rows count days from 0 and column 1 is the rainfall, so this is 2.5 on 3 February.
    form.grdWeather->item(2, 1)->setText(QStringLiteral("2.5"));
    // Column 4, next to the minimum temperature, takes the maximum: 30 on 4 February. It belongs
    // to another table than the rainfall, as the queries at the end show.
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
    // The month names are indexed from 0, so index 2 is March.
    EXPECT_EQ(form.lblWeatherMonth->text(), SysUtils::FormatSettings().LongMonthNames[2]);
    EXPECT_EQ(form.grdWeather->rowCount(), 31);
    // No Save button was pressed, so these values can only come from leaving the month: day 3
    // holds 2.5, it counts as one wet day, and the month's total follows. The year's MonthTot row
    // gets the same figure.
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
    // Runs the dialog with the WUE setting on and then off. The yield and run-off boxes and the
    // note are enabled only when it is on.
    for (bool wue : {true, false}) {
        ConfigFiler::SetConfigBoolean(3, QStringLiteral("WUE"), wue);
        // The click further down leaves this setting true, so it is reset here or the second round
        // would open with the box already ticked.
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("SeasonViewR"), false);
        // The five numbers are start month 4, stop month 10, potential yield 20, summer share 30
        // and run-off 100. The checks on the chosen settings at the end compare against them.
        TSetGSMonths form({4, 10, 20, 30, 100});
        SaveShot(&form, QStringLiteral("rain-gsmonths-%1.png").arg(wue));
        EXPECT_EQ(form.cbStart->currentText(), SysUtils::FormatSettings().LongMonthNames[3]);
        EXPECT_EQ(form.cbStop->currentText(), SysUtils::FormatSettings().LongMonthNames[9]);
        EXPECT_EQ(form.edtPotYield->isEnabled(), wue);
        EXPECT_EQ(form.edtRunOff->isEnabled(), wue);
        EXPECT_EQ(form.lblNote->isEnabled(), wue);
        EXPECT_FALSE(form.cbSeasonViewR->isChecked());
        // The tick is written to the settings at once. The next line reads it back while the
        // dialog is still open and nothing has been accepted.
        form.cbSeasonViewR->click();
        EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("SeasonViewR"), false));
        form.cbStart->setCurrentIndex(0);
        // Item 5 of the stop list is December, while item 0 of the start list is January. The two
        // lists begin at different months, so an index cannot be turned into a month in the same
        // way for both.
        form.cbStop->setCurrentIndex(5);
        form.edtPotYield->clear();
        // The number is taken over in both rounds, so Settings() reads this box even when it is
        // disabled.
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

#include "platform/charts/ChartView.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST_F(RainfallScreenTest, TheDecilePageDrawsTheStoredPeriodsAndTheYear)
{
    // The order matters: the deciles are worked out from the years on record and from the season
    // read out of Formulae, so both have to be in place before GenerateDeciles. The form then
    // shows what was stored.
    AddTenDecileYears();
    // The default Formulae row (potential yield 20, run-off 100, summer share 30) with an April to October season.
    Formulae::SetFormulaeValue(QStringLiteral("gsrStart"), 4, QStringLiteral("VekLocal"));
    Formulae::SetFormulaeValue(QStringLiteral("gsrStop"), 10, QStringLiteral("VekLocal"));
    ASSERT_EQ(Rainfall::GenerateDeciles(7, Rainfall::ReadGrowingSeason(), false), Rainfall::doGenerated);
    TfrmRainfall form(TfrmRainfall::pgDeciles, 7, 2010);
    ASSERT_EQ(form.PageControl->currentIndex(), int(TfrmRainfall::pgDeciles));
    EXPECT_EQ(form.lblDecileHeading->text(),
              QStringLiteral("Rainfall deciles for the period %1 to %2.")
                  .arg(SysUtils::FormatSettings().LongMonthNames[3], SysUtils::FormatSettings().LongMonthNames[9]));
    // April to October gives seven periods, and one more row stands before them, which makes 8.
    // April is therefore in row 1.
    ASSERT_EQ(form.grdDeciles->rowCount(), 8);
    EXPECT_EQ(form.grdDeciles->item(1, 0)->text(), QStringLiteral("Apr"));
    // The ten April values are 10, 20 ... 100. Decile 1 is the second of them, 20, and decile 9
    // the last, 100.
    EXPECT_EQ(form.grdDeciles->item(1, 1)->text(), QStringLiteral("20"));
    EXPECT_EQ(form.grdDeciles->item(1, 3)->text(), QStringLiteral("100"));
    TChart &chart = form.chtDeciles->Chart();
    EXPECT_EQ(chart.Title, QStringList{QStringLiteral("Rainfall Deciles Chart for The Growing Season : North")});
    // The first three series belong to the deciles and the last, at index 3, is the displayed
    // year's own line, named after the year.
    ASSERT_EQ(chart.SeriesCount(), 4);
    EXPECT_EQ(chart.Series(3)->Title, QStringLiteral("2010"));
    // The year's line: April 100, then May to October 5 each.
    ASSERT_EQ(chart.Series(3)->Count(), 7);
    EXPECT_EQ(chart.Series(3)->Point(0).Y, 100);
    // The line accumulates through the season: 100 in April plus six months of 5 makes 130 at its
    // last point.
    EXPECT_EQ(chart.Series(3)->Point(6).Y, 130);
    // Summer 30 with the season's decile 1 of 50 and decile 9 of 130: (30 x 30 % + 50 - 100) x 20 / 1000 and
    // (30 x 30 % + 130 - 100) x 20 / 1000.
    EXPECT_TRUE(form.lblDecileYields->text().startsWith(QStringLiteral("Decile 1 : -0.82 ")))
        << form.lblDecileYields->text().toStdString();
    // The summer adds 30 x 30 % = 9. For decile 9 this gives 9 + 130 - 100 = 39, and 39 x 20 /
    // 1000 = 0.78. Decile 1 gives 9 + 50 - 100 = -41 and so -0.82, which shows that a negative
    // yield is not cut off at zero.
    EXPECT_TRUE(form.lblDecileYields->text().contains(QStringLiteral("Decile 9 : 0.78 ")))
        << form.lblDecileYields->text().toStdString();
}

} // namespace

namespace {

// The share of pixels whose grey levels differ by more than a quarter of the scale.
double DifferingShare(const QImage &A, const QImage &B)
{
    // In this format a pixel is exactly one byte, so x can index a scan line directly in the loop
    // below, whatever format the images came in.
    const QImage a = A.convertToFormat(QImage::Format_Grayscale8), b = B.convertToFormat(QImage::Format_Grayscale8);
    // Images of different sizes count as wholly different. Returning here also keeps the loop from
    // reading past the end of the smaller one.
    if (a.size() != b.size())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])) > 64)
                ++differing;
    // The division is done in double, since whole numbers would give 0 for any share below 1. At
    // 600 x 400 there are 240000 pixels, so the limit of 0.03 used below means 7200 of them.
    return double(differing) / (double(a.width()) * a.height());
}

TEST_F(RainfallScreenTest, TheDecileTableSavesItsEditsAndTheChartPrintsAsItShows)
{
    AddTenDecileYears();
    Formulae::SetFormulaeValue(QStringLiteral("gsrStart"), 4, QStringLiteral("VekLocal"));
    Formulae::SetFormulaeValue(QStringLiteral("gsrStop"), 6, QStringLiteral("VekLocal"));
    ASSERT_EQ(Rainfall::GenerateDeciles(7, Rainfall::ReadGrowingSeason(), false), Rainfall::doGenerated);
    TfrmRainfall form(TfrmRainfall::pgDeciles, 7, 2010);
    // April to June has three periods, again with one row before them.
    ASSERT_EQ(form.grdDeciles->rowCount(), 4);
    EXPECT_FALSE(form.grdDeciles->item(1, 0)->flags() & Qt::ItemIsEditable) << "the period is read-only";
    EXPECT_TRUE(form.grdDeciles->item(1, 0)->font().bold());
    // Typing a decile stores it in its period's row only, and the chart follows.
    form.grdDeciles->item(1, 1)->setText(QStringLiteral("25"));
    // Only decile 1 changed, from the generated 20 to 25. Decile 5 and decile 9 keep 60 and 100.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Decile1 & '|' & Decile5 & '|' & Decile9 FROM DecileDet WHERE [Month] = 1")),
              QStringLiteral("25|60|100"));
    // The 25 in this row is not the typed one. The periods accumulate, so April to May is April's
    // 20, 60 and 100 with May's 5 added.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Decile1 & '|' & Decile5 & '|' & Decile9 FROM DecileDet WHERE [Month] = 2")),
              QStringLiteral("25|65|105"));
    // "Series3" is a name, and this series holds decile 1, whose first point follows the typed
    // value. Series(3), used further down, is an index and means the year's line.
    EXPECT_EQ(form.chtDeciles->Chart().FindSeries(QStringLiteral("Series3"))->Point(0).Y, 25);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DecileDet")), QStringLiteral("4")) << "no new rows";
    SaveShot(&form, QStringLiteral("rain-deciles.png"));

    // Printed to PDF and rasterised, the chart matches its drawing on screen at the same size.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("deciles.pdf"));
    const QSize pixels(600, 400);
    {
        // At 72 dots per inch one point is one pixel, so a page of 600 x 400 points without
        // margins comes out at exactly the size of the control image. The block destroys the
        // painter first and then the writer, which completes the PDF before it is read.
        QPdfWriter writer(pdf);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(pixels), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        form.chtDeciles->Chart().Draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    // The pdftoppm tool must be installed and on the path, or the test fails here. The -singlefile
    // option leaves out the page number, so the result is named exactly printed.png.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                                 dir.filePath(QStringLiteral("printed"))}),
              0);
    const QImage printed(dir.filePath(QStringLiteral("printed.png")));
    QImage control(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, and the chart may leave parts unpainted. White matches
    // the paper of the rasterised page.
    control.fill(Qt::white);
    {
        QPainter painter(&control);
        form.chtDeciles->Chart().Draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    // A picture that failed to load has no size, so it stops the test here with a clear cause.
    ASSERT_EQ(printed.size(), pixels);
    // Text and anti-aliasing differ a little between the two; the areas, axes and line must coincide.
    EXPECT_LT(DifferingShare(printed, control), 0.03);
    // A chart without the year's line differs beyond the tolerance, so the comparison sees what is drawn.
    form.chtDeciles->Chart().Series(3)->Clear();
    form.chtDeciles->Chart().Series(0)->Clear();
    QImage changed(pixels, QImage::Format_ARGB32_Premultiplied);
    changed.fill(Qt::white);
    {
        QPainter painter(&changed);
        form.chtDeciles->Chart().Draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    // The same limit is used in both directions: a faithful print stays under it, and the chart
    // without its year's line and its first series goes over it.
    EXPECT_GT(DifferingShare(printed, changed), 0.03);
}

} // namespace


#include "lib/ovglob/GlobalTools.h"
#include "vek/base/Screens.h"
#include "vek/rainfall/WeatherDays.h"
#include "vek/db/Version.h"
#include "vek/rainfall/forms/RainStationForms.h"

#include <QApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>

namespace {

// Connects recorders under the given creator names: each call is noted as the creator and its arguments.
QStringList &RecordScreens(std::initializer_list<const char *> Creators)
{
    // The list is static because the recorders keep writing to it after this function returns. All
    // callers share it, so a new call empties what an earlier one recorded.
    static QStringList opened;
    opened.clear();
    // The recorders keep only the pointer to each name, so the names must outlive them, as string
    // literals do.
    for (const char *creator : Creators)
        ScafoldCommands::RegisterScreen(QLatin1String(creator), [creator](const QVariantList &Args) {
            QStringList args;
            for (const QVariant &a : Args)
                args << a.toString();
            // An entry reads as the name, a space and the arguments joined by "|", for example
            // "ShowWeeklyTotalsReport North|2023".
            opened << QLatin1String(creator) + QLatin1Char(' ') + args.join(u'|');
            return QVariant();
        });
    return opened;
}

TEST_F(RainfallScreenTest, TheDailyPageShowsTheMonthsLongTermFiguresAndItsLettersPickMonths)
{
    Rainfall::CreateStationYear(7, QStringLiteral("2023"), true);
    Exec(QStringLiteral("INSERT INTO LngtRmav (ClientID, GaugeID, Jan, Feb, Mar, Apr, LtFeb, LtApr) VALUES (1, 7, 10.25, "
                        "20.5, 30, 40, 3, 6)"));
    TfrmRainfall form(1, 7, 2023);
    form.ShowMonth(2);
    // Stops here if the letters are not all there, because the lines below index into the list.
    ASSERT_EQ(form.MonthLetters.size(), 12);
    EXPECT_EQ(form.MonthLetters[0]->text(), SysUtils::FormatSettings().ShortMonthNames[0].left(1));
    EXPECT_EQ(form.lblStation->text(), QStringLiteral("North"));
    EXPECT_EQ(form.lblYear->text(), QStringLiteral("2023"));
    // The figure to date adds the averages from January up to the month shown: 10.25 + 20.5 =
    // 30.75 shows as 30.8 for February, and 30 + 40 more gives 100.75, shown as 100.8, for April.
    // May to December have no averages, so December's own boxes are empty while its sum stays at
    // 100.8.
    struct {
        int Month;
        const char *Info, *Average, *Wets, *ToDate;
    } const cases[] = {{2, "February Information", "20.5", "3", "30.8"},
                       {4, "April Information", "40.0", "6", "100.8"},
                       {12, "December Information", "", "", "100.8"}};
    for (const auto &c : cases) {
        // A click on the month's letter shows the month as its bar does.
        QTest::mouseClick(form.MonthLetters[c.Month - 1], Qt::LeftButton);
        EXPECT_EQ(form.CurrentMonth(), c.Month);
        // The heading is checked twice: against the locale's month name, which is how it is built,
        // and then against fixed English text.
        EXPECT_EQ(form.lblInfo->text(),
                  QStringLiteral("%1 Information").arg(SysUtils::FormatSettings().LongMonthNames[size_t(c.Month - 1)]));
        EXPECT_EQ(form.lblInfo->text(), QLatin1String(c.Info)) << "an English locale";
        EXPECT_EQ(form.lblLtAve->text(), QLatin1String(c.Average)) << c.Month;
        EXPECT_EQ(form.lblLtaWets->text(), QLatin1String(c.Wets)) << c.Month;
        EXPECT_EQ(form.lblLtaToDate->text(), QLatin1String(c.ToDate)) << c.Month;
    }
    // The last case left December on show, hence 31 days.
    EXPECT_EQ(VisibleDays(form).size(), 31);
    SaveShot(&form, QStringLiteral("rain-daily.png"));
    form.PageControl->setCurrentIndex(TfrmRainfall::pgMonthly);
    SaveShot(&form, QStringLiteral("rain-monthly.png"));
    form.PageControl->setCurrentIndex(TfrmRainfall::pgLongTerm);
    SaveShot(&form, QStringLiteral("rain-longterm.png"));
    // A station without long-term averages shows 0 to date.
    Rainfall::CreateStationYear(8, QStringLiteral("2023"), true);
    TfrmRainfall other(1, 8, 2023);
    EXPECT_EQ(other.lblLtaToDate->text(), QStringLiteral("0.0"));
}

TEST_F(RainfallScreenTest, TheReportsAndGraphsButtonsOpenTheirReportsForTheDisplayedStationYear)
{
    // The guard takes the recorders away however the test ends, including an early return from an
    // ASSERT. Otherwise they would still answer for these screens in later tests.
    const auto unregister = qScopeGuard([] { ScafoldCommands::ResetScreens(); });
    QStringList &opened = RecordScreens({"ShowMonthlyTotalsChart", "ShowWeeklyTotalsReport", "ShowDailyTotalsChart",
                                         "ShowGraphList", "PreviewWeatherReport", "BrowseDataset"});
    Rainfall::CreateStationYear(7, QStringLiteral("2023"), true);
    // This weather row is from 2019, a year the station has no station-year for. The weather
    // report's picker must still offer it.
    Exec(QStringLiteral("INSERT INTO WeatherStationData (ClientID, GaugeID, TheDate, [Year], MonthNumber, DayNumber, "
                        "Rainfall) VALUES (1, 7, %1, 2019, 3, 2, 4)")
             .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2019, 3, 2))));
    TfrmRainfall form(1, 7, 2023);
    EXPECT_EQ(form.btnReports->toolTip(), QStringLiteral("Generate rainfall reports"));
    EXPECT_EQ(form.btnGraphs->toolTip(), QStringLiteral("Display rainfall graphs"));
    EXPECT_FALSE(form.mniWeatherBrowse->isVisible()) << "daily-weather mode only";
    // The triggers run in this order, and the recorded list is compared in the same order. The
    // first two open the same chart and differ in their first argument, 1 and 2.
    for (const char *item : {"mniMonthlyTotals", "mniGSRReport", "mniWeeklyTotals", "mniDailyTotalsChart"})
        form.findChild<QAction *>(QLatin1String(item))->trigger();
    QTest::mouseClick(form.btnGraphs, Qt::LeftButton);
    // The weather report's picker offers the years from the first weather row; OK takes its choice.
    QTimer::singleShot(0, [] {
        if (auto *picker = qobject_cast<TRainPickStnYear *>(QApplication::activeModalWidget())) {
            EXPECT_EQ(picker->cbYear->itemText(picker->cbYear->count() - 1), QStringLiteral("2019"));
            picker->cbYear->setCurrentText(QStringLiteral("2019"));
            picker->cbEndYear->setCurrentText(QStringLiteral("2020"));
            picker->btOK()->click();
        }
    });
    form.mniWeatherReport->trigger();
    // Counts the four menu items, the graphs button and the weather report. The check comes first
    // because entry 5 is read by index below.
    ASSERT_EQ(opened.size(), 6) << opened.join(u'\n').toStdString();
    EXPECT_EQ(opened.mid(0, 5), (QStringList{"ShowMonthlyTotalsChart 1|North|2023", "ShowMonthlyTotalsChart 2|North|2023",
                                             "ShowWeeklyTotalsReport North|2023", "ShowDailyTotalsChart North|2023",
                                             "ShowGraphList 2"}));
    EXPECT_TRUE(opened[5].startsWith(QStringLiteral("PreviewWeatherReport North|2019|"))) << opened[5].toStdString();
    // Everything from the third argument on is taken, so a "|" inside the SQL text itself would
    // not cut it short.
    const QString sql = opened[5].section(u'|', 2);
    // The picked years 2019 and 2020 become whole years, from 1 January of the first to 31
    // December of the last.
    EXPECT_EQ(sql, WeatherDays::ReportSQL(7, SysUtils::EncodeDate(2019, 1, 1), SysUtils::EncodeDate(2020, 12, 31)));
    // Running the recorded SQL as a subquery shows that the database accepts it and that it finds
    // the one row of 2 March 2019.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM (%1)").arg(sql)), QStringLiteral("1"));

    // In daily-weather mode the browse view takes the picked dates, 1 January to today by default.
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("DailyWeather"), true);
    const auto reset = qScopeGuard([] { ConfigFiler::SetConfigBoolean(3, QStringLiteral("DailyWeather"), false); });
    TfrmRainfall weather(0, 7, 2023);
    ASSERT_TRUE(weather.mniWeatherBrowse->isVisible());
    // The recorders are still registered and write to the same list, so the entries of the first
    // part have to go before the comparison below.
    opened.clear();
    QTimer::singleShot(0, [] {
        if (auto *picker = qobject_cast<TRainPickStnYear *>(QApplication::activeModalWidget())) {
            EXPECT_EQ(picker->edtFrom->text(), SysUtils::DateToStr(SysUtils::EncodeDate(2024, 1, 1)));
            // Only the start date is replaced. The end date stays at its default, the pinned 14
            // February 2024, which is what the expected SQL and title are built with.
            picker->edtFrom->setText(SysUtils::DateToStr(SysUtils::EncodeDate(2019, 3, 1)));
            picker->btOK()->click();
        }
    });
    weather.mniWeatherBrowse->trigger();
    const TDateTime from = SysUtils::EncodeDate(2019, 3, 1), to = SysUtils::EncodeDate(2024, 2, 14);
    EXPECT_EQ(opened, QStringList{QStringLiteral("BrowseDataset %1|%2|49")
                                      .arg(WeatherDays::BrowseSQL(7, from, to), WeatherDays::BrowseTitle(QStringLiteral("North"), from, to))});
}

TEST_F(RainfallScreenTest, TheWeatherGridKeepsEnterWhileFocusedAndStoresTheMonthWhenLeft)
{
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("DailyWeather"), true);
    const auto reset = qScopeGuard([] { ConfigFiler::SetConfigBoolean(3, QStringLiteral("DailyWeather"), false); });
    Rainfall::CreateStationYear(7, QStringLiteral("2024"), true);
    TfrmRainfall form(0, 7, 2024);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.grdWeather->setFocus();
    // Lets whatever the focus change set off finish before the form's Enter option is looked at.
    QApplication::processEvents();
    EXPECT_FALSE(form.ovGlobalForm1->HasOption(foEnterToTab)) << "the grid takes Enter";
    // Typed into the cell's editor, Enter commits the cell and moves right; the focus stays in the grid.
    form.grdWeather->setCurrentCell(4, 1);
    // Opens the cell's editor, a separate widget inside the grid that takes the focus. The next
    // line makes sure of it, so that the keys really go to the editor and not to the grid.
    form.grdWeather->editItem(form.grdWeather->item(4, 1));
    ASSERT_NE(QApplication::focusWidget(), form.grdWeather);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7.5"));
    // Enter now arrives at the editor, unlike in the other weather test, where it was sent to the
    // grid itself. It has to commit the text first and then move on by one column.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form.grdWeather->currentColumn(), 2);
    EXPECT_EQ(form.grdWeather->item(4, 1)->text(), QStringLiteral("7.5"));
    // After the move the focus may be on the grid or on a new editor within it. Both count as
    // staying in the grid.
    EXPECT_TRUE(form.grdWeather->isAncestorOf(QApplication::focusWidget()) || form.grdWeather->hasFocus());
    // Committing a cell does not store anything yet. The month is written when the focus leaves
    // the grid, which the next steps bring about by going to the tree.
    EXPECT_FALSE(form.WeatherSaved());
    form.molGaugeYear->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(form.ovGlobalForm1->HasOption(foEnterToTab));
    EXPECT_TRUE(form.WeatherSaved());
    // Row 4 is 5 February, so the reading is in Day5, and it makes one wet day.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Day5 & '|' & Wets FROM DayTotal WHERE [Month] = 2")), QStringLiteral("7.5|1"));
    SaveShot(&form, QStringLiteral("rain-weather.png"));
}

TEST_F(RainfallScreenTest, NewInTheViticultureEditionOpensTheStationsListAndKeepsTheChosenStation)
{
    // The edition flag and the registered screens are shared by the whole program, so both are put
    // back however the test ends.
    const auto unregister = qScopeGuard([] {
        ScafoldCommands::ResetScreens();
        Version::Flags().UseViticulture = false;
    });
    QStringList &opened = RecordScreens({"ShowWaterSourcesAndStations"});
    Version::Flags().UseViticulture = true;
    TfrmGaugeYearMaint form(0, 8);
    ASSERT_EQ(form.cbStation->currentText(), QStringLiteral("South"));
    // A station added meanwhile joins the list; the chosen one stays chosen.
    ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 9, 'Alpha')"));
    // The recorder opens nothing and returns at once, so the dialog goes straight on to read the
    // stations again, as it would after the real screen closes.
    form.findChild<QPushButton *>(QStringLiteral("btnNew"))->click();
    EXPECT_EQ(opened, QStringList{"ShowWaterSourcesAndStations 1"});
    EXPECT_EQ(form.cbStation->count(), 3);
    // The choice is compared by name, because the index of South can shift when a station joins
    // the list.
    EXPECT_EQ(form.cbStation->currentText(), QStringLiteral("South"));
    SaveShot(&form, QStringLiteral("rain-stationyear.png"));
}

} // namespace

TEST_F(RainfallScreenTest, TheBarsScaleStartsAtZeroLevelWithTheBarsAndFiguresKeepTheirLeadingZero)
{
    Rainfall::CreateStationYear(7, QStringLiteral("2023"), true);
    TfrmRainfall form(1, 7, 2023);
    // The checks below measure positions on the form, so it gets a fixed size and is shown before
    // anything is measured.
    form.resize(900, 700);
    form.PageControl->setCurrentIndex(TfrmRainfall::pgDaily);
    form.show();
    form.ShowMonth(1);
    form.DayEdits[2]->setText(QStringLiteral("5.2"));
    form.DayEdits[29]->setText(QStringLiteral("0.4"));
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
    // Shows the month again after the save, so that the 0.4 below is the form's own formatting of
    // the stored value and not the text typed above.
    form.ShowMonth(1);
    QApplication::processEvents();
    EXPECT_EQ(form.DayEdits[29]->text(), QStringLiteral("0.4"));
    EXPECT_EQ(form.DayEdits[2]->text(), QStringLiteral("5.2"));
    auto *bars = form.findChild<QWidget *>(QStringLiteral("pnlBars"));
    ASSERT_NE(bars, nullptr);
    // Each figure stands level with what it measures: the top of the bars, their middle and their foot.
    const auto level = [&](const char *Name) {
        auto *label = form.findChild<QLabel *>(QLatin1String(Name));
        return label ? label->mapTo(&form, label->rect().center()).y() : -1000;
    };
    const int top = bars->mapTo(&form, QPoint(0, 0)).y();
    const int foot = top + bars->height();
    // The top and bottom figures may be off by half a label's height plus one pixel, which is room
    // for a label that lines up with the end of the bars by its edge. The middle figure has no
    // such reason and gets 2 pixels.
    const int half = form.findChild<QLabel *>(QStringLiteral("lblBarZero"))->height() / 2 + 1;
    EXPECT_EQ(form.lblBarTop->text(), QStringLiteral("100"));
    EXPECT_EQ(form.lblBarMiddle->text(), QStringLiteral("50"));
    EXPECT_NEAR(level("lblBarTop"), top, half);
    EXPECT_NEAR(level("lblBarMiddle"), (top + foot) / 2, 2);
    EXPECT_NEAR(level("lblBarZero"), foot, half);
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lblBarZero"))->text(), QStringLiteral("0"));
    // The unit is the client's rain unit.
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lblBarUnit"))->text(), Global::GetRainUnitShortNameDot());
}
