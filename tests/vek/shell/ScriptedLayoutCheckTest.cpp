// The scripted mode's check of what a person can read: cut titles, labels and buttons, clipped and covered labels.
#include "vek/shell/ScriptedLayoutCheck.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
