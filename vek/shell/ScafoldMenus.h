#pragma once
// The main window's menus as data: one table of items (name, caption, shortcut, tag, design state) from which the
// menu bar, its sub-menus and the window's pop-up menus are built. Every item is a QAction whose objectName is the
// item's name; an item with sub-items is an action carrying a QMenu (as the menu helpers of the data services
// expect), and a separator is an action too, so that the option rules can show and hide it by name.

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace ScafoldMenus {

struct TMenuItemDef {
    QString Name;
    // The parent item's name; empty for a top-level menu of the menu bar or a pop-up menu.
    QString Parent;
    // "-" for a separator.
    QString Caption;
    QKeySequence Shortcut;
    int Tag = 0;
    int HelpContext = 0;
    bool Visible = true;
    bool Enabled = true;
    // Shows a check mark (an item that switches something on and off).
    bool Checkable = false;
    // A window pop-up menu (a drop-down of a toolbar button), not part of the menu bar.
    bool Popup = false;
    // Has sub-items.
    bool HasItems = false;
};

// The items in menu order, parents before their children.
const QList<TMenuItemDef> &MenuItemDefs();

// The built menus of one window.
struct TBuiltMenus {
    // Every item by name (top-level menus and pop-ups by their own action).
    QHash<QString, QAction *> Items;
    // The pop-up menus by name ("PopupMenu1", "HelpMenu", ...).
    QHash<QString, QMenu *> Popups;
};

// Builds the table into the menu bar; pop-up menus and actions are owned by Owner.
TBuiltMenus BuildMenus(QMenuBar *MenuBar, QObject *Owner);

// The sub-menu an item carries, or nullptr.
QMenu *SubMenu(QAction *Item);

} // namespace ScafoldMenus
