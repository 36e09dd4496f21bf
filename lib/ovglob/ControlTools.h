#pragma once
// Helpers over controls, menus and forms that the program and the libraries beside it share: focus, pop-up
// menus under a control, copies of menus, the datasets a form owns, and a path shortened to fit a width.
//
// A form "owns" what sits below it in its QObject tree. Datasets are not QObjects, so a form (or data module) that
// wants the form-wide helpers to see one places it through a TDataSetComponent.

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QFontMetrics;
class QMenu;
class QWidget;
class TDataSet;

// Places a dataset on a form or data module: a child QObject of the owner that holds the dataset, owning it
// when given by unique_ptr.
class TDataSetComponent : public QObject {
    Q_OBJECT
public:
    TDataSetComponent(QObject *Owner, std::unique_ptr<TDataSet> DataSet);
    // Refers to a dataset that lives elsewhere (a member of the form); the caller keeps it alive.
    TDataSetComponent(QObject *Owner, TDataSet *DataSet);
    ~TDataSetComponent() override;

    TDataSet *DataSet() const { return FDataSet; }

private:
    std::unique_ptr<TDataSet> FOwned;
    TDataSet *FDataSet;
};

namespace ControlTools {

// Every dataset placed under Owner (at any depth), in creation order.
QList<TDataSet *> OwnedDataSets(const QObject *Owner);

// 1 when the control took the focus (visible, enabled, able to take it), else 0; never raises.
int TrySetFocus(QWidget *Control);
// Pops the menu up one pixel below the control's lower-left corner; nothing for a control that is no widget.
void PopupMenuBelowControl(QMenu *PopupMenu, QObject *Control);

// ---- Menus. A menu item with sub-items is an action carrying a menu.
// Empties the pop-up (or the destination item's menu) and fills it with copies of Source's sub-items, named
// after the destination with their index; the copies run the original's handlers.
void CopyMenuItemsToPopup(QAction *Source, QMenu *Popup);
void CopyMenuItems(QAction *Source, QAction *Dest);
// Frees the item with all its sub-items.
void FreeMenuItem(QAction *Item);

// The path shortened from the front, folder by folder, with ".../" in place of the removed folders (the drive
// letter, if any, dropped last), until its text is at most MaxWidth pixels wide or only the file name is left.
QString MinimizeFileName(const QString &FileName, const QFontMetrics &Metrics, int MaxWidth);

} // namespace ControlTools
