/*
 * Tests a panel that offers named date ranges in a combo box and shows the chosen range in two
 * date edits. Selecting an entry computes both dates from the panel's replaceable Today function,
 * so tests of computed ranges set that function before they select. The custom range is state
 * shared between panels: dates typed into one show up in the next one created. Other tests cover
 * unreadable dates, the placing of the controls at three sizes, and replacing the list of ranges.
 */
#include "lib/ovcont/DatePanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include "lib/ovcont/Wwdate.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

using SysUtils::EncodeDate;

namespace {

// A range ID, the day it is chosen on, and the first and last day expected; both ends belong to
// the range.
struct RangeCase {
    TDateTime today;
    int id;
    TDateTime from, to;
};

TEST(DatePanelTest, TheTwelveRangesForFixedDays)
{
    // March and August lie on either side of 1 July, where the ranges 103 and 110 start their
    // year: 103 begins on 1 July 2023 when chosen in March 2024, but on 1 July 2024 in August. The
    // January day makes the previous month, quarter and year fall in the year before.
    const TDateTime mar15 = EncodeDate(2024, 3, 15), aug15 = EncodeDate(2024, 8, 15);
    const TDateTime wed = EncodeDate(2024, 5, 15), jan = EncodeDate(2025, 1, 20);
    const RangeCase cases[] = {
        {mar15, 100, EncodeDate(2024, 3, 1), mar15},
        {aug15, 101, EncodeDate(2024, 7, 1), aug15},
        {mar15, 102, EncodeDate(2024, 1, 1), mar15},
        {mar15, 103, EncodeDate(2023, 7, 1), mar15},
        {aug15, 103, EncodeDate(2024, 7, 1), aug15},
        {mar15, 104, EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 29)},
        {jan, 104, EncodeDate(2024, 12, 1), EncodeDate(2024, 12, 31)},
        {wed, 105, EncodeDate(2024, 5, 5), EncodeDate(2024, 5, 12)},  // Sunday ten days back, to Sunday
        {jan, 106, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)},
        {jan, 107, EncodeDate(2024, 10, 1), EncodeDate(2024, 12, 31)},
        {mar15, 108, mar15 - 365, mar15},
        {mar15, 109, mar15 - 28, mar15},
        {mar15, 110, EncodeDate(2022, 7, 1), EncodeDate(2023, 6, 30)},
        {aug15, 110, EncodeDate(2023, 7, 1), EncodeDate(2024, 6, 30)},
    };
    for (const RangeCase &c : cases) {
        TDatePanel panel;
        // Must be set before the selection below, which is what computes the range. Each case gets
        // a new panel, so no earlier selection carries over.
        panel.Today = [&] { return c.today; };
        panel.cbDate->setCurrentIndex(panel.FindID(c.id));
        EXPECT_EQ(panel.FromDate(), c.from) << c.id << " on " << SysUtils::DateToStr(c.today).toStdString();
        EXPECT_EQ(panel.ToDate(), c.to) << c.id << " on " << SysUtils::DateToStr(c.today).toStdString();
    }
}

TEST(DatePanelTest, CustomRangeIsSharedByEveryPanel)
{
    TDatePanel first;
    // Typed dates are remembered only while the custom range is selected, so the rest of the test
    // relies on a new panel starting there.
    ASSERT_EQ(first.cbDate->currentData().toInt(), int(DatePanel::drCustom));
    first.edFromDate->setText(QStringLiteral("3/02/2021"));
    first.edToDate->setText(QStringLiteral("4/05/2021"));
    first.edToDate->setText(QStringLiteral("not a date"));  // ignored
    TDatePanel second;
    EXPECT_EQ(second.FromDate(), EncodeDate(2021, 2, 3));
    EXPECT_EQ(second.ToDate(), EncodeDate(2021, 5, 4));
    // Typing while another range is selected leaves the custom range alone.
    second.cbDate->setCurrentIndex(second.FindID(DatePanel::drLastYear));
    // Shown in the box but not stored: going back to the custom range brings back 3 February 2021.
    second.edFromDate->setText(QStringLiteral("1/01/2000"));
    second.cbDate->setCurrentIndex(second.FindID(DatePanel::drCustom));
    EXPECT_EQ(second.FromDate(), EncodeDate(2021, 2, 3));
}

TEST(DatePanelTest, InvalidTextRaisesOnRead)
{
    TDatePanel panel;
    panel.edToDate->setText(QStringLiteral("31/02/2024"));
    EXPECT_FALSE(panel.Valid());
    // Reading an impossible date throws instead of returning a substitute, so callers can ask
    // Valid first. Setting a real date replaces the bad text and makes the panel valid again.
    EXPECT_THROW(panel.ToDate(), EConvertError);
    panel.SetToDate(EncodeDate(2024, 2, 29));
    EXPECT_TRUE(panel.Valid());
}

TEST(DatePanelTest, ThreeLayouts)
{
    TDatePanel panel;
    // Qt holds back resize events for a hidden widget, so the panel is shown before its sizes are
    // tried.
    panel.show();
    // The first two sizes differ only in height and the last two only in width, so both take part
    // in choosing the layout. The narrow one stacks everything at x 9, with each label 14 pixels
    // above its edit.
    panel.resize(299, 60);
    EXPECT_EQ(panel.edToDate->pos(), QPoint(288, 24));
    EXPECT_EQ(panel.laEndingDate->pos(), QPoint(288, 10));
    panel.resize(299, 131);
    EXPECT_EQ(panel.edToDate->pos(), QPoint(181, 68));
    panel.resize(150, 131);
    EXPECT_EQ(panel.laStartingDate->pos(), QPoint(9, 54));
    EXPECT_EQ(panel.edFromDate->pos(), QPoint(9, 68));
    EXPECT_EQ(panel.laEndingDate->pos(), QPoint(9, 98));
    EXPECT_EQ(panel.edToDate->pos(), QPoint(9, 112));
}

TEST(DatePanelTest, ReplacingTheItemsKeepsThePositionAndRecomputes)
{
    TDatePanel panel;
    panel.Today = [] { return EncodeDate(2024, 3, 15); };
    panel.cbDate->setCurrentIndex(1);
    TStringList items;
    items.AddObject(QStringLiteral("Year"), DatePanel::IDObject(DatePanel::drThisYearToDate));
    items.AddObject(QStringLiteral("Last year"), DatePanel::IDObject(DatePanel::drLastYear));
    panel.SetDateSelectionItems(items);
    EXPECT_EQ(panel.cbDate->count(), 2);
    // The position is kept, not the range that was there. Entry 1 is now last year, so the dates
    // are computed again although the index is the same: 15 March 2024 gives a start of 1 January
    // 2023.
    EXPECT_EQ(panel.cbDate->currentIndex(), 1);
    EXPECT_EQ(panel.FromDate(), EncodeDate(2023, 1, 1));
    // An ID that is not in the current list gives -1, even one the panel knew before its items
    // were replaced.
    EXPECT_EQ(panel.FindID(DatePanel::drCustom), -1);
    EXPECT_EQ(panel.FindID(0), -1);
}

}  // namespace
