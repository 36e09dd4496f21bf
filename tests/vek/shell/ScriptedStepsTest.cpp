// The scripted mode acts only as a person can: a step whose target a person could not reach fails, its transcript
// line saying why; a target scrolled out of view is scrolled to first.
#include "vek/shell/ScriptedAnswers.h"

#include "lib/ovcont/ovStringGrid.h"
#include "platform/db/MemTable.h"
#include "platform/dbcontrols/DBGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

TEST(ScriptedSteps, AStepFailsWithItsReasonWhereAPersonCouldNotReachItsTarget)
{
    QWidget window;
    window.setObjectName(QStringLiteral("wnd"));
    auto *layout = new QVBoxLayout(&window);
    int clicks = 0;
    const auto button = [&](const char *Name) {
        auto *b = new QPushButton(QString::fromLatin1(Name), &window);
        b->setObjectName(QString::fromLatin1(Name));
        QObject::connect(b, &QPushButton::clicked, [&clicks] { ++clicks; });
        layout->addWidget(b);
        return b;
    };
    button("btShown");
    button("btHidden")->hide();
    button("btOff")->setEnabled(false);
    QPushButton *under = button("btUnder");
    // A long list whose last items lie below what it shows.
    auto *list = new QListWidget(&window);
    list->setObjectName(QStringLiteral("lbLong"));
    for (int i = 0; i < 200; ++i)
        list->addItem(QStringLiteral("Item %1").arg(i));
    list->setFixedHeight(80);
    layout->addWidget(list);
    // A data grid of one row.
    TMemTable table;
    table.FieldDefs().Add(QStringLiteral("Name"), ftString, 30);
    table.CreateTable();
    table.AppendRecord({QStringLiteral("Only")});
    table.First();
    TDataSource source;
    source.SetDataSet(&table);
    auto *grid = new TDBGrid(&window);
    grid->setObjectName(QStringLiteral("grdLines"));
    grid->SetDataSource(&source);
    layout->addWidget(grid);
    window.resize(400, 500);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Another window lying over one of the buttons.
    QWidget cover;
    cover.setObjectName(QStringLiteral("Cover"));
    cover.setGeometry(QRect(under->mapToGlobal(QPoint(0, 0)), under->size()).adjusted(-5, -5, 5, 5));
    cover.show();
    cover.raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));

    const struct {
        const char *step, *outcome;
        int clicks;
    } cases[] = {
        {"btShown", " -> done", 1},
        {"btHidden", " -> failed at btHidden: btHidden is hidden", 0},
        {"btOff", " -> failed at btOff: btOff is disabled", 0},
        {"btUnder", " -> failed at btUnder: btUnder is covered by Cover", 0},
        {"btNone", " -> no widget for btNone", 0},
        // Scrolled to with the wheel, then clicked.
        {"lbLong=Item%20150", " -> done", 0},
        {"grdLines[3,Name]=Two", " -> failed at grdLines[3,Name]=Two: grdLines shows no row 3 (it shows 1)", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        clicks = 0;
        ScriptedAnswers::Install(QString());
        const QString entry = QStringLiteral("wnd: ") + QString::fromLatin1(c.step);
        const QString failed = ScriptedAnswers::RunWindowSteps(entry);
        EXPECT_EQ(failed.isEmpty(), QString::fromLatin1(c.outcome) == QLatin1String(" -> done"));
        EXPECT_EQ(ScriptedAnswers::Transcript(),
                  QStringList{QStringLiteral("Window: ") + entry + QString::fromLatin1(c.outcome)});
        EXPECT_EQ(clicks, c.clicks);
    }
    EXPECT_EQ(list->currentRow(), 150);
    EXPECT_EQ(table.RecordCount(), 1);
    ScriptedAnswers::Uninstall();
}

// A person back at a window from another (a dialog it opened has closed elsewhere) clicks into its edit and types
// there: the click brings the window to the front, and the keys go to its edit, not to the other window's.
TEST(ScriptedSteps, TypingIntoAnEditOfAnInactiveWindowLandsThere)
{
    QWidget window;
    window.setObjectName(QStringLiteral("wnd"));
    auto *edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("edName"));
    (new QVBoxLayout(&window))->addWidget(edit);
    window.setGeometry(50, 50, 300, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget other;
    auto *elsewhere = new QLineEdit(&other);
    (new QVBoxLayout(&other))->addWidget(elsewhere);
    other.setGeometry(500, 50, 300, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    elsewhere->setFocus();

    ScriptedAnswers::Install(QString());
    EXPECT_EQ(ScriptedAnswers::RunWindowSteps(QStringLiteral("wnd: edName=Smith")), QString());
    EXPECT_EQ(edit->text(), QStringLiteral("Smith"));
    EXPECT_EQ(elsewhere->text(), QString());
    EXPECT_EQ(QApplication::activeWindow(), &window);
    ScriptedAnswers::Uninstall();
}

// A window left without the focus (the dialog it opened has closed and no window is active) takes the keys typed
// into its edit after a drop-down of it was chosen: the click brings it to the front first, and keys never go to
// the drop-down's closed list.
TEST(ScriptedSteps, KeysGoToTheEditClickedAfterADropDownWhileNoWindowWasActive)
{
    QWidget window;
    window.setObjectName(QStringLiteral("wnd"));
    auto *layout = new QVBoxLayout(&window);
    auto *combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("cbSeason"));
    combo->addItems({QStringLiteral("2025"), QStringLiteral("2026")});
    layout->addWidget(combo);
    auto *edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("edHours"));
    layout->addWidget(edit);
    window.resize(300, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    QTest::qWait(20);
    ASSERT_NE(QApplication::activeWindow(), &window);

    ScriptedAnswers::Install(QString());
    const QString entry = QStringLiteral("wnd: cbSeason=2026 edHours=6 edHours?=6");
    EXPECT_EQ(ScriptedAnswers::RunWindowSteps(entry), QString());
    EXPECT_EQ(ScriptedAnswers::Transcript(),
              QStringList{QStringLiteral("Window: ") + entry + QStringLiteral(" -> done")});
    EXPECT_EQ(combo->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(edit->text(), QStringLiteral("6"));
    ScriptedAnswers::Uninstall();
}

// A string grid in a window whose menu takes F2 for a command (the main window, where screens dock): the cell is
// typed into, as a person types there, and the command is not run.
TEST(ScriptedSteps, AStringGridCellIsTypedIntoWhereTheWindowTakesF2ForACommand)
{
    QWidget window;
    window.setObjectName(QStringLiteral("wnd"));
    auto *layout = new QVBoxLayout(&window);
    int commands = 0;
    auto *command = new QAction(QStringLiteral("Diary"), &window);
    command->setShortcut(QKeySequence(Qt::Key_F2));
    QObject::connect(command, &QAction::triggered, [&commands] { ++commands; });
    window.addAction(command);
    auto *grid = new TovStringGrid(&window);
    grid->setObjectName(QStringLiteral("grdCells"));
    grid->SetColCount(3);
    grid->SetRowCount(4);
    grid->SetOptions(grid->Options() | goEditing);
    layout->addWidget(grid);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ScriptedAnswers::Install(QString());
    EXPECT_EQ(ScriptedAnswers::RunWindowSteps(QStringLiteral("wnd: grdCells[1,2]=42")), QString());
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("42"));
    EXPECT_EQ(commands, 0);
    ScriptedAnswers::Uninstall();
}

// A dialog left without the activation when another closed over it: the click into its edit brings it back to the
// front, as the window manager does, so that the edit has the focus while it is typed into.
TEST(ScriptedSteps, AClickIntoTheDialogOnTopGivesItTheActivationBack)
{
    QWidget window(nullptr, Qt::Dialog);
    window.setObjectName(QStringLiteral("wnd"));
    window.setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("edValue"));
    layout->addWidget(edit);
    // What the edit held with the focus while each character came.
    QStringList focused;
    QObject::connect(edit, &QLineEdit::textEdited, [&] { focused << (edit->hasFocus() ? edit->text() : QString()); });
    window.resize(300, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget over(&window, Qt::Dialog);
    over.setWindowModality(Qt::ApplicationModal);
    over.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&over));
    over.close();
    QTest::qWait(0);
    ASSERT_NE(QApplication::activeWindow(), &window) << "the platform gave the activation back by itself";

    ScriptedAnswers::Install(QString());
    EXPECT_EQ(ScriptedAnswers::RunWindowSteps(QStringLiteral("wnd: edValue=60")), QString());
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(focused, (QStringList{QStringLiteral("6"), QStringLiteral("60")}));
    ScriptedAnswers::Uninstall();
}

// A window step on a screen that the last command opens a moment later (made and shown by a timer) waits for it to
// be shown, as a person waits, and then acts on it.
TEST(ScriptedSteps, AWindowStepWaitsForAScreenShownAMomentLater)
{
    std::unique_ptr<QWidget> window;
    int clicks = 0;
    // The timer goes with the test, should it not have fired.
    QObject scope;
    QTimer::singleShot(200, &scope, [&] {
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("wndLate"));
        auto *button = new QPushButton(QStringLiteral("Go"), window.get());
        button->setObjectName(QStringLiteral("btGo"));
        (new QVBoxLayout(window.get()))->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        window->show();
    });
    ScriptedAnswers::Install(QString());
    EXPECT_EQ(ScriptedAnswers::RunWindowSteps(QStringLiteral("wndLate: btGo")), QString());
    EXPECT_EQ(clicks, 1);
    ScriptedAnswers::Uninstall();
}

} // namespace
