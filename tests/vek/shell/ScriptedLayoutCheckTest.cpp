// The scripted mode's check of what a person can read: cut titles, labels and buttons, clipped and covered labels.
#include "vek/shell/ScriptedLayoutCheck.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QWidget>

namespace {

// The cut texts of the window whose text names contain Part.
QStringList CutsOf(QWidget &Window, const QString &Part)
{
    QStringList found;
    for (const QString &line : ScriptedLayoutCheck::CutTexts(&Window))
        if (line.contains(Part))
            found << line;
    return found;
}

} // namespace

TEST(ScriptedLayoutCheck, FindsEveryTextAPersonCannotReadWholeAndNothingElse)
{
    QWidget window;
    window.setObjectName(QStringLiteral("Window"));
    window.resize(600, 400);
    const QFontMetrics fm = window.fontMetrics();

    auto *fits = new QLabel(QStringLiteral("Total Area (ha)"), &window);
    fits->setGeometry(10, 10, fm.horizontalAdvance(fits->text()) + 4, fm.height() + 2);
    auto *narrow = new QLabel(QStringLiteral("Demonstration Data In Use"), &window);
    narrow->setGeometry(10, 40, 40, fm.height() + 2);
    // Laid out by hand past the edge of the panel that holds it.
    auto *panel = new QWidget(&window);
    panel->setGeometry(10, 70, 100, 30);
    auto *overEdge = new QLabel(QStringLiteral("Number of Animals"), panel);
    overEdge->setGeometry(60, 5, fm.horizontalAdvance(overEdge->text()) + 4, fm.height() + 2);
    // A box laid later over a caption hides it.
    auto *covered = new QLabel(QStringLiteral("Arable Area"), &window);
    covered->setGeometry(10, 110, fm.horizontalAdvance(covered->text()) + 4, fm.height() + 2);
    auto *box = new QLineEdit(&window);
    box->setGeometry(30, 108, 100, fm.height() + 6);
    auto *button = new QPushButton(QStringLiteral("Browse the Chemical Database."), &window);
    button->setGeometry(10, 140, 60, 24);
    auto *wide = new QPushButton(QStringLiteral("&OK"), &window);
    wide->setGeometry(100, 140, 80, 24);
    auto *table = new QTableWidget(2, 2, &window);
    table->setHorizontalHeaderLabels({QStringLiteral("Starting Date"), QStringLiteral("Qty")});
    table->setGeometry(10, 180, 300, 100);
    table->setColumnWidth(0, 30);
    table->setColumnWidth(1, 80);
    // Scrolled out of sight is not cut: scrolling shows it.
    auto *scroll = new QScrollArea(&window);
    scroll->setGeometry(350, 10, 200, 100);
    auto *content = new QWidget;
    content->resize(200, 600);
    auto *below = new QLabel(QStringLiteral("Scrolled Out Of Sight"), content);
    below->setGeometry(5, 500, 180, fm.height() + 2);
    scroll->setWidget(content);
    window.show();

    EXPECT_EQ(CutsOf(window, QStringLiteral("Total Area")), QStringList());
    EXPECT_EQ(CutsOf(window, QStringLiteral("Scrolled")), QStringList());
    EXPECT_EQ(CutsOf(window, QStringLiteral("OK")), QStringList());
    EXPECT_EQ(CutsOf(window, QStringLiteral("Qty")), QStringList());
    const QStringList demo = CutsOf(window, QStringLiteral("Demonstration"));
    ASSERT_EQ(demo.size(), 1);
    EXPECT_TRUE(demo[0].contains(QStringLiteral("shown, needs"))) << demo[0].toStdString();
    const QStringList edge = CutsOf(window, QStringLiteral("Number of Animals"));
    ASSERT_EQ(edge.size(), 1);
    EXPECT_TRUE(edge[0].contains(QStringLiteral("cut by the edge"))) << edge[0].toStdString();
    const QStringList hidden = CutsOf(window, QStringLiteral("Arable"));
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_TRUE(hidden[0].contains(QStringLiteral("covered by QLineEdit"))) << hidden[0].toStdString();
    EXPECT_EQ(CutsOf(window, QStringLiteral("Browse the Chemical")).size(), 1);
    const QStringList title = CutsOf(window, QStringLiteral("Starting Date"));
    ASSERT_EQ(title.size(), 1);
    EXPECT_TRUE(title[0].contains(QStringLiteral("column 30 wide"))) << title[0].toStdString();

    // Each is written once a run, as a "Cut:" line naming the window.
    QStringList written;
    ScriptedLayoutCheck::CheckWindow(&window, [&](const QString &Line) { written << Line; });
    ScriptedLayoutCheck::CheckWindow(&window, [&](const QString &Line) { written << Line; });
    EXPECT_EQ(written.size(), 5) << written.join(u'\n').toStdString();
    for (const QString &line : written)
        EXPECT_TRUE(line.startsWith(QStringLiteral("Cut: Window | "))) << line.toStdString();

    // Laid out again so that all fits, nothing is left.
    narrow->resize(fm.horizontalAdvance(narrow->text()) + 4, narrow->height());
    panel->resize(300, 30);
    box->move(200, 108);
    button->resize(fm.horizontalAdvance(button->text()) + 30, 24);
    table->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("Starting Date")) + 20);
    EXPECT_EQ(ScriptedLayoutCheck::CutTexts(&window), QStringList());
}

TEST(ScriptedLayoutCheck, AMessageBoxOfAnyLengthIsReadWhole)
{
    QStringList written;
    QString many;
    for (int i = 0; i < 12; ++i)
        many += QStringLiteral("Line %1 of a long message that wraps across the box.\r").arg(i);
    for (const QString &text : {QStringLiteral("One line."), many})
        ScriptedLayoutCheck::CheckMessage({QStringLiteral("Paddock Details"), QStringLiteral("Please Note"), text,
                                           VekMessage::mkWarning, VekMessage::taCenter},
                                          [&](const QString &Line) { written << Line; });
    EXPECT_EQ(written, QStringList());
}

// Against the screen as drawn: a frame past the screen's edge, a button past the window's edge, a text that the
// screen shows otherwise than its widget paints it (covered by another window, off the screen); nothing where the
// screen shows the window as painted.
TEST(ScriptedLayoutCheck, TheScreenShowsEachWindowWholeAsItIsPainted)
{
    QWidget window;
    window.setObjectName(QStringLiteral("Window"));
    window.setWindowTitle(QStringLiteral("Backup Data"));
    window.setGeometry(20, 20, 400, 200);
    const QFontMetrics fm = window.fontMetrics();
    auto *shown = new QLabel(QStringLiteral("Select the Datasets"), &window);
    shown->setGeometry(10, 10, fm.horizontalAdvance(shown->text()) + 4, fm.height() + 2);
    auto *hidden = new QLabel(QStringLiteral("Specify the Backup Path"), &window);
    hidden->setGeometry(10, 60, fm.horizontalAdvance(hidden->text()) + 4, fm.height() + 2);
    // A plain holder larger than the window draws nothing at its edge; the buttons it holds lie inside.
    auto *holder = new QWidget(&window);
    holder->setGeometry(0, 150, 400, 120);
    auto *inside = new QPushButton(QStringLiteral("Backup"), holder);
    inside->setGeometry(10, 10, 100, 30);
    window.show();

    const auto cutsOf = [&](const QImage &Screen, const QString &Part) {
        QStringList found;
        for (const QString &line : ScriptedLayoutCheck::ScreenCuts(&window, Screen))
            if (line.contains(Part))
                found << line;
        return found;
    };
    const QImage painted = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(ScriptedLayoutCheck::ScreenCuts(&window, painted), QStringList());
    EXPECT_EQ(ScriptedLayoutCheck::ScreenCuts(&window, QImage()), QStringList());

    // Another window lies over one text; the screen ends left of the other's end.
    QImage screen = painted;
    {
        QPainter painter(&screen);
        painter.fillRect(QRect(hidden->pos(), hidden->size()), Qt::darkBlue);
    }
    EXPECT_EQ(cutsOf(screen, QStringLiteral("Select the Datasets")), QStringList());
    const QStringList covered = cutsOf(screen, QStringLiteral("Specify the Backup Path"));
    ASSERT_EQ(covered.size(), 1);
    EXPECT_TRUE(covered[0].contains(QStringLiteral("on the screen not as drawn"))) << covered[0].toStdString();
    QImage cutOff = painted;
    {
        QPainter painter(&cutOff);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(30, 0, 370, 200), Qt::transparent);
    }
    EXPECT_EQ(cutsOf(cutOff, QStringLiteral("Select the Datasets")).size(), 1);

    // The window's foot cuts a strip off its buttons.
    inside->setObjectName(QStringLiteral("btOK"));
    inside->move(10, 35);
    const QStringList strip = cutsOf(window.grab().toImage(), QStringLiteral("btOK"));
    ASSERT_EQ(strip.size(), 1);
    EXPECT_TRUE(strip[0].contains(QStringLiteral("reaches 15 px past the edge of the window 400x200")))
        << strip[0].toStdString();
    inside->move(10, 10);

    // The frame reaches past the right of the screen.
    const QRect screenArea = window.screen()->geometry();
    window.move(screenArea.right() - 100, 20);
    QCoreApplication::processEvents();
    const QStringList frame = cutsOf(window.grab().toImage(), QStringLiteral("frame | Backup Data"));
    ASSERT_EQ(frame.size(), 1);
    EXPECT_TRUE(frame[0].contains(QStringLiteral("reaches past the screen"))) << frame[0].toStdString();
}

// On a real display (scripts/screen-check runs this on one): the screen's picture of a window, and a text that
// another window covers there found.
TEST(ScriptedLayoutCheck, OnARealScreenAWindowLaidOverATextIsFound)
{
    if (!ScriptedLayoutCheck::OnRealScreen())
        GTEST_SKIP() << "needs a real display";
    QWidget window;
    window.setWindowTitle(QStringLiteral("Backup Data"));
    window.setGeometry(100, 100, 400, 200);
    const QFontMetrics fm = window.fontMetrics();
    auto *first = new QLabel(QStringLiteral("Select the Datasets"), &window);
    first->setGeometry(10, 10, fm.horizontalAdvance(first->text()) + 4, fm.height() + 2);
    auto *second = new QLabel(QStringLiteral("Specify the Backup Path"), &window);
    second->setGeometry(10, 120, fm.horizontalAdvance(second->text()) + 4, fm.height() + 2);
    window.show();
    const QImage alone = ScriptedLayoutCheck::ScreenPicture(&window);
    ASSERT_EQ(alone.size(), window.size());
    EXPECT_EQ(ScriptedLayoutCheck::ScreenCuts(&window, alone), QStringList());

    QWidget over(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    over.setAutoFillBackground(true);
    over.setPalette(QPalette(Qt::darkBlue));
    over.setGeometry(QRect(window.mapToGlobal(QPoint(0, 100)), QSize(400, 60)));
    over.show();
    ScriptedLayoutCheck::ScreenPicture(&over);
    const QStringList cut = ScriptedLayoutCheck::ScreenCuts(&window, ScriptedLayoutCheck::ScreenPicture(&window));
    ASSERT_EQ(cut.size(), 1) << cut.join(u'\n').toStdString();
    EXPECT_TRUE(cut[0].contains(QStringLiteral("Specify the Backup Path"))) << cut[0].toStdString();
}
