/*
 * Checks the layout and mouse handling of TovOutlookBar, a stack of tabs in which one panel is
 * open and shows its buttons. UpdatePanels works out the rectangles of tabs, buttons and arrows,
 * so the tests call it after changing buttons or image size and before reading a rectangle or
 * clicking in one. Expected positions are worked out from the bar's size, the tab height and the
 * image size. Presses and releases are sent separately where the state in between matters.
 */
#include "lib/ovcont/ovOutlookBar.h"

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

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

namespace {

class BarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar.resize(150, 300);
        for (const char *t : {"Farm", "Stock", "Reports"})
            bar.AddPanel(QString::fromLatin1(t));
        bar.SetSmallImages(&small);
        bar.SetImages(&large);
        bar.SetPanelIndex(1);
        bar.show();
    }
    TovOutlookBar bar;
    TImageList small{QSize(16, 16)};
    TImageList large{QSize(32, 32)};
};

// Three tabs of 23 pixels and a border of 2 leave 300 - 69 - 2 = 229 for the open panel. Tabs up
// to the open one stack from the top, at 1 and 24; tab 2 lies below the panel at 1 + 2 * 23 + 229
// = 276. A point inside the panel belongs to no tab.
TEST_F(BarTest, TabsAboveAndBelowTheOpenPanel)
{
    EXPECT_EQ(bar.OutHeight, 229);
    EXPECT_EQ(bar.Panel(0).TabRect, QRect(1, 1, 147, 22));
    EXPECT_EQ(bar.Panel(1).TabRect.top(), 24);
    EXPECT_EQ(bar.Panel(2).TabRect.top(), 276);
    EXPECT_EQ(bar.OutPanelRect.top(), 24 + 22 + 1);
    EXPECT_EQ(bar.GetPanelAtPos(QPoint(50, 280)), 2);
    EXPECT_EQ(bar.GetPanelAtPos(QPoint(50, 100)), -1);
}

TEST_F(BarTest, ButtonSteps)
{
    TovOutlookPanel &p = bar.Panel(1);
    for (int i = 0; i < 3; ++i)
        p.AddButton(QStringLiteral("b%1").arg(i), i);
    bar.UpdatePanels(true);
    // Large images: 32 + 6 high, step 38 + 22, image frame centred.
    const QRect first = p.Button(0).ButtonRect, second = p.Button(1).ButtonRect;
    EXPECT_EQ(first.top(), bar.OutPanelRect.top() + 2);
    EXPECT_EQ(second.top() - first.top(), 60);
    EXPECT_EQ(first.height(), 38 + 21);
    // The frame is 38 + 4 = 42 pixels wide, and half of what remains is the margin on its left.
    const int c = (bar.OutPanelRect.width() - 38 - 4) / 2;
    EXPECT_EQ(p.Button(0).ImageRect, QRect(first.left() + c, first.top() + 4, 42, 38 + 2));
    p.SmallImages = true;
    bar.UpdatePanels(true);
    EXPECT_EQ(p.Button(1).ButtonRect.top() - p.Button(0).ButtonRect.top(), 25);
    EXPECT_EQ(p.Button(0).ImageRect, QRect(p.Button(0).ButtonRect.left() + 2, p.Button(0).ButtonRect.top() + 2, 20, 20));
    EXPECT_FALSE(bar.DownVisible);
}

// Three of the eight buttons fit, so scrolling ends when the top index reaches 8 - 3 = 5. The
// timer then goes away by itself, although the mouse button is still held.
TEST_F(BarTest, HeldDownArrowScrollsUntilTheLastButtonShows)
{
    TovOutlookPanel &p = bar.Panel(1);
    for (int i = 0; i < 8; ++i)
        p.AddButton(QStringLiteral("b%1").arg(i), 0);
    bar.UpdatePanels(true);
    // (229 + 1) div 60 = 3 buttons show.
    EXPECT_EQ(bar.LastIndex, 2);
    ASSERT_TRUE(bar.DownVisible);
    EXPECT_FALSE(bar.UpVisible);
    QTest::mousePress(&bar, Qt::LeftButton, {}, bar.DownArrowRect.center());
    ASSERT_NE(bar.ScrollTimer(), nullptr);
    EXPECT_EQ(bar.ScrollTimer()->interval(), 200);
    int steps = 0;
    // Steps are called directly rather than waited for, and the limit of 20 ends the loop if the
    // timer never stops.
    while (bar.ScrollTimer() && steps < 20) {
        bar.TimedScroll();
        ++steps;
    }
    EXPECT_EQ(bar.TopIndex, 5);
    EXPECT_EQ(bar.LastIndex, 7);
    EXPECT_EQ(bar.ScrollTimer(), nullptr);
    EXPECT_TRUE(bar.UpVisible);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, bar.DownArrowRect.center());
    EXPECT_FALSE(bar.DownPressed);
}

// The press chooses the tab; the release here falls inside the open panel and still opens tab 2.
// With the last panel open, no panel area lies above its tab, so the top is 1 + 2 * 23 = 47.
TEST_F(BarTest, ReleasingAnywhereOpensThePressedTab)
{
    int opened = 0;
    bar.Panel(2).OnClick = [&](TovOutlookPanel *) { ++opened; };
    QTest::mousePress(&bar, Qt::LeftButton, {}, bar.Panel(2).TabRect.center());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(60, 150));
    EXPECT_EQ(bar.PanelIndex(), 2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(bar.Panel(2).TabRect.top(), 47);
}

TEST_F(BarTest, ButtonClickFiresItsEvent)
{
    TovOutlookPanel &p = bar.Panel(1);
    int clicked = -1;
    // The index is captured by value so that each handler keeps its own number, while the result
    // is shared by reference.
    for (int i = 0; i < 2; ++i)
        p.AddButton(QStringLiteral("b%1").arg(i), 0).OnClick = [&clicked, i](TovOutlookButton *) { clicked = i; };
    bar.UpdatePanels(true);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, p.Button(1).ImageRect.center());
    EXPECT_EQ(clicked, 1);
}

// Button size comes from the image list, and with none set no button is laid out or can be hit.
TEST(OutlookBarTest, NoImageListNoButtons)
{
    TovOutlookBar bar;
    bar.resize(150, 300);
    bar.AddPanel(QStringLiteral("Only")).AddButton(QStringLiteral("b"), 0);
    bar.UpdatePanels(true);
    EXPECT_EQ(bar.LastIndex, -1);
    EXPECT_EQ(bar.GetButtonArea(QPoint(20, 40)), -1);
}

// Tabs beyond 128 get no rectangle and take no height: 400 - 256 - 2 = 142 remains for the panel,
// and tab 127 starts at 1 + 254 + 142 = 397.
TEST(OutlookBarTest, AtMost128TabsAreLaidOut)
{
    TovOutlookBar bar;
    bar.SetTabHeight(2);
    bar.resize(150, 400);
    for (int i = 0; i < 130; ++i)
        bar.AddPanel(QString::number(i));
    bar.UpdatePanels(true);
    EXPECT_EQ(bar.OutHeight, 400 - 128 * 2 - 2);
    EXPECT_TRUE(bar.Panel(128).TabRect.isNull());
    EXPECT_EQ(bar.Panel(127).TabRect.top(), 1 + 127 * 2 + bar.OutHeight);
}

}  // namespace
