#pragma once
// A toolbar button that carries a list of options as its drop-down menu: either texts from which it builds its own
// menu, or an existing pop-up menu that it takes over. Choosing an option can put the option's text on the button
// and tells the owner which option was chosen.
//
// The button's click runs its click handler once per click (the drop-down arrow part only drops the menu): the
// classic control ran it twice for buttons with a menu, which had no visible effect and is not kept.

#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

#include <functional>

class QAction;

class TOptionBox97 : public QToolButton {
    Q_OBJECT
public:
    explicit TOptionBox97(QWidget *Parent = nullptr);
    ~TOptionBox97() override;

    using TNotifyEvent = std::function<void(QObject *Sender)>;

    // ---- Properties
    const QStringList &Items() const { return FItems; }
    // Copies the texts; after loading, the current drop-down menu is rebuilt from them.
    void SetItems(const QStringList &Items);
    bool DropDownOnClick() const { return FDropDownOnClick; }
    void SetDropDownOnClick(bool Value) { FDropDownOnClick = Value; }
    bool ChangeCaptionOnSelect() const { return FChangeCaptionOnSelect; }
    void SetChangeCaptionOnSelect(bool Value);
    int ItemIndex() const { return FItemIndex; }
    // Raises "ItemIndex out of bounds" for an index the menu lacks (only while ChangeCaptionOnSelect is on and the
    // button is loaded).
    void SetItemIndex(int Index);
    QMenu *DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(QMenu *Menu);
    // The button's own click handler (the owner's command).
    TNotifyEvent OnClick;
    TNotifyEvent OnItemSelected;

    // After the properties were set: takes over the drop-down menu or builds the own one (the form's Loaded).
    void Loaded();
    bool IsLoaded() const { return FLoaded; }
    // The button's click (what a mouse click on the button part does).
    void Click();
    // What choosing a menu item does.
    void ItemClick(QAction *Item);
    // The drop-down arrow is shown.
    bool DropDownArrow() const;

private:
    void AdoptMenu();
    void BuildMenu();
    void DropDownClick();
    void UpdateArrow();

    QStringList FItems;
    bool FDropDownOnClick = false;
    bool FChangeCaptionOnSelect = true;
    int FItemIndex = -1;
    QPointer<QMenu> FDropDownMenu;
    QPointer<QMenu> FOwnMenu;
    // The former click handlers of a taken-over menu's items, by position; an empty function for none.
    QList<std::function<void()>> FSavedHandlers;
    QList<QMetaObject::Connection> FItemConnections;
    TNotifyEvent FSavedClick;
    QPointer<QObject> FAdoptFilter;
    bool FLoading = false;
    bool FLoaded = false;
};
