/*
 * Runs a tool button whose drop-down menu is either built from texts or taken over from the owner.
 * Properties are set first, then Loaded chooses between AdoptMenu and BuildMenu and applies the
 * item index. A choice from either kind of menu ends in ItemClick: built items get there through
 * their triggered signal, adopted ones through an event filter. An item's position in the menu,
 * kept in its "Tag" property, becomes the ItemIndex.
 */
#include "vek/shell/OptionBox97.h"

#include "platform/rtl/SysUtils.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Intercepts the activation of a taken-over menu's items, so that the button's own handling (caption, index) runs
// before the item's former handler, which the item's trigger still reaches.
class TAdoptedMenuFilter : public QObject {
public:
    TAdoptedMenuFilter(TOptionBox97 *Box, QMenu *Menu) : QObject(Box), FBox(Box), FMenu(Menu) {}

    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Watched != FMenu)
            return false;
        QAction *chosen = nullptr;
        if (Event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(Event);
            chosen = FMenu->actionAt(mouse->position().toPoint());
        } else if (Event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(Event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                chosen = FMenu->activeAction();
        }
        // Separators, disabled items and submenu entries are left to the menu's own handling.
        if (!chosen || chosen->isSeparator() || !chosen->isEnabled() || chosen->menu())
            return false;
        // The event is swallowed by returning true, so the menu neither closes nor triggers the
        // item itself. It is hidden here, and ItemClick triggers the action once through its saved
        // handler.
        FMenu->hide();
        FBox->ItemClick(chosen);
        return true;
    }

private:
    TOptionBox97 *FBox;
    // The menu may belong to the owner and be destroyed before the button, hence the guarded
    // pointer.
    QPointer<QMenu> FMenu;
};

} // namespace

TOptionBox97::TOptionBox97(QWidget *Parent) : QToolButton(Parent)
{
    FOwnMenu = new QMenu(this);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

TOptionBox97::~TOptionBox97() = default;

void TOptionBox97::SetItems(const QStringList &Items)
{
    FItems = Items;
    if (FLoaded && FDropDownMenu)
        BuildMenu();
}

// Call once the menu, items, index and click handler are set. While FLoading is on, SetItemIndex
// stores an index without checking it or touching the caption.
void TOptionBox97::Loaded()
{
    FLoading = true;
    try {
        if (FDropDownMenu) {
            AdoptMenu();
        } else {
            FDropDownMenu = FOwnMenu;
            BuildMenu();
        }
        if (FDropDownOnClick) {
            // With DropDownOnClick the owner's handler moves to FSavedClick, which DropDownClick
            // runs before opening the menu. The move happens only here, so OnClick must be
            // assigned before Loaded.
            FSavedClick = OnClick;
            OnClick = nullptr;
        }
        if (!FDropDownMenu || FDropDownMenu->actions().isEmpty())
            FDropDownMenu = nullptr;
        UpdateArrow();
    } catch (...) {
        FLoading = false;
        throw;
    }
    FLoading = false;
    FLoaded = true;
    // FLoaded is set by now, so the stored index is checked and shown. With the default of -1 and
    // ChangeCaptionOnSelect on, the button's text is cleared.
    SetItemIndex(FItemIndex);
}

void TOptionBox97::AdoptMenu()
{
    QMenu *menu = FDropDownMenu;
    FItems.clear();
    FSavedHandlers.clear();
    const QList<QAction *> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QPointer<QAction> item = actions[i];
        // The handler holds a guarded pointer, so an action deleted later is skipped. Separators
        // count as positions too: in a menu of Open, separator, Close, the item Close gets Tag 2.
        FSavedHandlers.append([item] {
            if (item)
                item->trigger();
        });
        item->setProperty("Tag", i);
        item->setData(i);
        FItems.append(item->text());
    }
    FAdoptFilter = new TAdoptedMenuFilter(this, menu);
    menu->installEventFilter(FAdoptFilter);
    if (FOwnMenu && FOwnMenu != menu)
        delete FOwnMenu;
}

void TOptionBox97::BuildMenu()
{
    QMenu *menu = FDropDownMenu;
    if (!menu)
        return;
    for (const auto &c : FItemConnections)
        disconnect(c);
    FItemConnections.clear();
    const QList<QAction *> old = menu->actions();
    for (QAction *a : old) {
        menu->removeAction(a);
        // Only actions owned by the menu are deleted; others are just taken out of it.
        if (a->parent() == menu)
            delete a;
    }
    // Built items are not taken over: they reach ItemClick through their own signal.
    if (FAdoptFilter) {
        menu->removeEventFilter(FAdoptFilter);
        delete FAdoptFilter;
    }
    for (int i = 0; i < FItems.size(); ++i) {
        auto *item = new QAction(FItems[i], menu);
        item->setProperty("Tag", i);
        item->setData(i);
        menu->addAction(item);
        FItemConnections.append(connect(item, &QAction::triggered, this, [this, item] { ItemClick(item); }));
    }
    UpdateArrow();
}

void TOptionBox97::ItemClick(QAction *Item)
{
    if (!Item)
        return;
    if (FChangeCaptionOnSelect)
        setText(Item->text());
    // Caption and index are set before the saved handler and OnItemSelected run, so both see the
    // new choice.
    FItemIndex = Item->property("Tag").toInt();
    const QMenu *menu = qobject_cast<QMenu *>(Item->parent());
    if (!menu)
        menu = FDropDownMenu;
    // Handlers are saved by menu position. For a button that never adopted a menu the list is
    // empty and this step does nothing.
    const int position = menu ? menu->actions().indexOf(Item) : -1;
    if (position >= 0 && position < FSavedHandlers.size() && FSavedHandlers[position])
        FSavedHandlers[position]();
    if (OnItemSelected)
        OnItemSelected(this);
}

void TOptionBox97::DropDownClick()
{
    if (FSavedClick)
        FSavedClick(this);
    if (FDropDownMenu && !FDropDownMenu->actions().isEmpty())
        FDropDownMenu->popup(mapToGlobal(QPoint(0, height())));
}

void TOptionBox97::Click()
{
    if (FDropDownOnClick) {
        DropDownClick();
        return;
    }
    if (OnClick)
        OnClick(this);
}

void TOptionBox97::SetItemIndex(int Index)
{
    // For a menu of three items, 0 to 2 show the item's text, -1 clears it and 3 raises the
    // exception. The exception leaves the former index in place.
    if (FLoaded && !FLoading && FChangeCaptionOnSelect) {
        if (Index == -1) {
            setText(QString());
        } else {
            if (!FDropDownMenu || Index < 0 || Index >= FDropDownMenu->actions().size())
                throw Exception(QStringLiteral("ItemIndex out of bounds"));
            setText(FDropDownMenu->actions().at(Index)->text());
        }
    }
    FItemIndex = Index;
}

void TOptionBox97::SetChangeCaptionOnSelect(bool Value)
{
    if (Value == FChangeCaptionOnSelect)
        return;
    FChangeCaptionOnSelect = Value;
    SetItemIndex(FItemIndex);
}

void TOptionBox97::SetDropDownMenu(QMenu *Menu)
{
    FDropDownMenu = Menu;
    UpdateArrow();
    // Applies the current index to the new menu, which raises the exception on a loaded button if
    // that menu is too short.
    SetItemIndex(FItemIndex);
}

bool TOptionBox97::DropDownArrow() const
{
    return menu() != nullptr;
}

void TOptionBox97::UpdateArrow()
{
    if (FDropDownMenu && !FDropDownMenu->actions().isEmpty()) {
        setMenu(FDropDownMenu);
        // This mode gives the arrow a part of its own, so a click on the button part still emits
        // clicked and reaches Click.
        setPopupMode(QToolButton::MenuButtonPopup);
    } else {
        setMenu(nullptr);
        setPopupMode(QToolButton::DelayedPopup);
    }
}
