// The scripted mode's menu steps choose an item only as a person can: from the menu bar, the menu above it, the
// button that carries or pops up its menu, a tool button's arrow or the right button's context menu, each opened
// by a click; an item that is hidden, disabled or on no menu a person can open fails with the reason.

#include "vek/shell/ScriptedAnswers.h"
#include "vek/shell/ScriptedMenus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A dialog like the program's, its menus reached in each way a screen of the program offers them; every item
// chosen is noted in Ran.
struct TMenusDialog : QDialog {
    QStringList Ran;
    int ToolClicks = 0;

    QAction *Item(QMenu *Menu, const QString &Name, const QString &Caption)
    {
        QAction *action = Menu->addAction(Caption);
        action->setObjectName(Name);
        action->setParent(this);
        connect(action, &QAction::triggered, this, [this, Name] { Ran << Name; });
        return action;
    }
    QPushButton *Button(const QString &Name)
    {
        auto *button = new QPushButton(QString(Name).remove(0, 3), this);
        button->setObjectName(Name);
        layout()->addWidget(button);
        return button;
    }

    TMenusDialog()
    {
        setObjectName(QStringLiteral("frmMenus"));
        new QVBoxLayout(this);
        // A button carrying its menu: an item, a disabled one, a hidden one, and one in a sub-menu.
        auto *tools = new QMenu(this);
        Item(tools, QStringLiteral("miRun"), QStringLiteral("Run"));
        Item(tools, QStringLiteral("miOff"), QStringLiteral("Off"))->setEnabled(false);
        Item(tools, QStringLiteral("miHidden"), QStringLiteral("Hidden"))->setVisible(false);
        QMenu *more = tools->addMenu(QStringLiteral("More"));
        Item(more, QStringLiteral("miDeep"), QStringLiteral("Deep"));
        // An item the menu enables as it opens.
        QAction *late = Item(tools, QStringLiteral("miLate"), QStringLiteral("Late"));
        late->setEnabled(false);
        connect(tools, &QMenu::aboutToShow, this, [late] { late->setEnabled(true); });
        Button(QStringLiteral("btnTools"))->setMenu(tools);
        // A menu the button pops up by its own code, found by its name.
        auto *reports = new QMenu(this);
        reports->setObjectName(QStringLiteral("pmReports"));
        Item(reports, QStringLiteral("miSummary"), QStringLiteral("Summary"));
        QPushButton *reportsButton = Button(QStringLiteral("btnReports"));
        connect(reportsButton, &QPushButton::clicked, this, [reports, reportsButton] {
            reports->popup(reportsButton->mapToGlobal(QPoint(0, reportsButton->height())));
        });
        // A menu made and run by the button's code, its items known by caption only.
        QPushButton *sort = Button(QStringLiteral("btnSort"));
        connect(sort, &QPushButton::clicked, this, [this, sort] {
            QMenu menu;
            menu.addAction(QStringLiteral("By Name"));
            menu.addAction(QStringLiteral("By Date"));
            if (QAction *chosen = menu.exec(sort->mapToGlobal(QPoint(0, sort->height()))))
                Ran << chosen->text();
        });
        // A list's context menu.
        auto *rows = new QListWidget(this);
        rows->setObjectName(QStringLiteral("lstRows"));
        rows->addItems({QStringLiteral("One"), QStringLiteral("Two")});
        rows->setCurrentRow(1);
        rows->setContextMenuPolicy(Qt::CustomContextMenu);
        auto *rowsMenu = new QMenu(this);
        Item(rowsMenu, QStringLiteral("miRemove"), QStringLiteral("Remove"));
        connect(rows, &QWidget::customContextMenuRequested, this, [this, rows, rowsMenu](const QPoint &At) {
            Ran << QStringLiteral("on ") + rows->currentItem()->text();
            rowsMenu->popup(rows->viewport()->mapToGlobal(At));
        });
        layout()->addWidget(rows);
        // A tool button that runs its own command when clicked and keeps its menu behind its arrow.
        auto *view = new QToolButton(this);
        view->setObjectName(QStringLiteral("tbView"));
        view->setText(QStringLiteral("View"));
        view->setPopupMode(QToolButton::MenuButtonPopup);
        auto *viewMenu = new QMenu(view);
        Item(viewMenu, QStringLiteral("miZoom"), QStringLiteral("Zoom"));
        view->setMenu(viewMenu);
        connect(view, &QToolButton::clicked, this, [this] { ++ToolClicks; });
        layout()->addWidget(view);
        // A menu nothing shown opens, and an item on no menu.
        auto *orphan = new QMenu(this);
        orphan->setObjectName(QStringLiteral("pmOrphan"));
        Item(orphan, QStringLiteral("miLost"), QStringLiteral("Lost"));
        auto *nowhere = new QAction(QStringLiteral("Nowhere"), this);
        nowhere->setObjectName(QStringLiteral("miNowhere"));
        connect(nowhere, &QAction::triggered, this, [this] { Ran << QStringLiteral("miNowhere"); });
        Button(QStringLiteral("btnPlain"));
        QPushButton *ok = Button(QStringLiteral("btnOK"));
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }

    // The maker's items, shown by a key chord.
    void keyPressEvent(QKeyEvent *Event) override
    {
        if (Event->key() == Qt::Key_H && Event->modifiers() == (Qt::ControlModifier | Qt::AltModifier)) {
            findChild<QAction *>(QStringLiteral("miHidden"))->setVisible(true);
            return;
        }
        QDialog::keyPressEvent(Event);
    }
};

class ScriptedMenuSteps : public ::testing::Test {
protected:
    void TearDown() override { ScriptedAnswers::Uninstall(); }
    // The transcript of one entry on a fresh dialog, what it ran and how it ended.
    QStringList Run(const QString &Steps, QStringList &Ran, int &Result, int *ToolClicks = nullptr)
    {
        ScriptedAnswers::Install(QString());
        ScriptedAnswers::InstallDialogs(QStringLiteral("frmMenus: ") + Steps);
        TMenusDialog dialog;
        Result = dialog.exec();
        Ran = dialog.Ran;
        if (ToolClicks)
            *ToolClicks = dialog.ToolClicks;
        QStringList lines = ScriptedAnswers::Transcript();
        lines.removeIf([](const QString &L) { return L.startsWith(QStringLiteral("Cut: ")); });
        return lines;
    }
};

TEST_F(ScriptedMenuSteps, AnItemAPersonCanReachIsChosenFromTheMenuItsOpenerShows)
{
    const struct {
        const char *Step;
        QStringList Ran;
    } cases[] = {
        {"miRun", {"miRun"}},
        {"miDeep", {"miDeep"}},
        {"miLate", {"miLate"}},
        {"miSummary", {"miSummary"}},
        {"btnReports>miSummary", {"miSummary"}},
        {"btnSort>By%20Date", {"By Date"}},
        {"btnTools>Deep", {"miDeep"}},
        // The right button keeps the row the user chose.
        {"lstRows>>miRemove", {"on Two", "miRemove"}},
        // At a pixel: the row under it.
        {"lstRows@10x10>>miRemove", {"on One", "miRemove"}},
        {"miZoom", {"miZoom"}},
        {"{Ctrl+Alt+H} miHidden", {"miHidden"}},
    };
    for (const auto &c : cases) {
        QStringList ran;
        int result = -1, toolClicks = -1;
        const QString steps = QString::fromLatin1(c.Step) + QStringLiteral(" btnOK");
        EXPECT_EQ(Run(steps, ran, result, &toolClicks),
                  QStringList{QStringLiteral("Dialog: frmMenus: ") + steps + QStringLiteral(" -> done")})
            << c.Step;
        EXPECT_EQ(result, int(QDialog::Accepted)) << c.Step;
        EXPECT_EQ(ran, c.Ran) << c.Step;
        // The tool button's menu opened from its arrow, its own command not run.
        EXPECT_EQ(toolClicks, 0) << c.Step;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.Step;
    }
}

TEST_F(ScriptedMenuSteps, AnItemAPersonCannotChooseFailsWithTheReasonAndRunsNothing)
{
    const struct {
        const char *Step, *Why;
    } cases[] = {
        {"miOff", "miOff is disabled in its menu"},
        {"miHidden", "miHidden is hidden in its menu"},
        {"miLost", "no menu bar, menu or button shown opens pmOrphan"},
        {"miNowhere", "miNowhere is on no menu or button shown"},
        {"btnReports>miRun", "miRun is not in the menu btnReports opens"},
        {"btnPlain>miRun", "btnPlain opens no menu"},
        {"btnMissing>miRun", "no widget btnMissing"},
    };
    for (const auto &c : cases) {
        QStringList ran;
        int result = -1;
        const QString step = QString::fromLatin1(c.Step);
        const QStringList lines = Run(step + QStringLiteral(" btnOK"), ran, result);
        EXPECT_EQ(lines, QStringList({QStringLiteral("Dialog: ") + QString::fromLatin1(c.Why),
                                      QStringLiteral("Dialog: frmMenus: ") + step +
                                          QStringLiteral(" btnOK -> no widget for ") + step}))
            << c.Step;
        EXPECT_EQ(result, int(QDialog::Rejected)) << c.Step;
        EXPECT_TRUE(ran.isEmpty()) << c.Step;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.Step;
    }
}

TEST(ScriptedMenus, AMainWindowsCommandIsChosenFromItsMenuBarOrToolBar)
{
    QMainWindow window;
    QStringList ran;
    const auto item = [&](QMenu *Menu, const QString &Name) {
        QAction *action = Menu->addAction(Name);
        action->setObjectName(Name);
        QObject::connect(action, &QAction::triggered, &window, [&ran, Name] { ran << Name; });
        return action;
    };
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QMenu *recent = file->addMenu(QStringLiteral("&Recent"));
    QAction *recent1 = item(recent, QStringLiteral("Recent1"));
    QMenu *closed = window.menuBar()->addMenu(QStringLiteral("&Closed"));
    QAction *inClosed = item(closed, QStringLiteral("InClosed"));
    closed->menuAction()->setEnabled(false);
    QAction *backup = new QAction(QStringLiteral("Backup"), &window);
    backup->setObjectName(QStringLiteral("Backup"));
    QObject::connect(backup, &QAction::triggered, &window, [&ran] { ran << QStringLiteral("Backup"); });
    window.addToolBar(QStringLiteral("Tools"))->addAction(backup);
    window.show();
    EXPECT_EQ(ScriptedMenus::ChooseAction(&window, recent1), QString());
    EXPECT_EQ(ScriptedMenus::ChooseAction(&window, backup), QString());
    EXPECT_EQ(ScriptedMenus::ChooseAction(&window, inClosed), QStringLiteral("Closed is disabled on the menu bar"));
    // A dialog open: the menu bar behind it is out of a person's reach.
    QDialog dialog(&window);
    dialog.setObjectName(QStringLiteral("frmOpen"));
    dialog.setModal(true);
    dialog.show();
    EXPECT_EQ(ScriptedMenus::ChooseAction(&window, recent1),
              QStringLiteral("QMenuBar is behind the open dialog frmOpen"));
    dialog.hide();
    EXPECT_EQ(ran, QStringList({QStringLiteral("Recent1"), QStringLiteral("Backup")}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace
