#include "lib/ovglob/ControlTools.h"

#include "lib/ovglob/GlobalTools.h"
#include "platform/db/DB.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QWidget>

TDataSetComponent::TDataSetComponent(QObject *Owner, std::unique_ptr<TDataSet> DataSet)
    : QObject(Owner), FOwned(std::move(DataSet)), FDataSet(FOwned.get())
{
}

TDataSetComponent::TDataSetComponent(QObject *Owner, TDataSet *DataSet) : QObject(Owner), FDataSet(DataSet) {}

TDataSetComponent::~TDataSetComponent() = default;

namespace ControlTools {

namespace {

void CloneMenuItems(QMenu *SourceMenu, QMenu *DestMenu, const QString &NamePrefix);

QAction *CloneMenuItem(QAction *Source, QMenu *DestMenu, const QString &Name)
{
    auto *Clone = new QAction(DestMenu);
    Clone->setObjectName(Name);
    Clone->setText(Source->text());
    // The clone runs the handlers of the original.
    QObject::connect(Clone, &QAction::triggered, Source, &QAction::triggered);
    Clone->setVisible(Source->isVisible());
    Clone->setEnabled(Source->isEnabled());
    Clone->setCheckable(Source->isCheckable());
    Clone->setChecked(Source->isChecked());
    Clone->setSeparator(Source->isSeparator());
    Clone->setShortcuts(Source->shortcuts());
    Clone->setProperty("HelpContext", Source->property("HelpContext"));
    GlobalTools::SetTag(Clone, GlobalTools::Tag(Source));
    Clone->setStatusTip(Source->statusTip());
    Clone->setToolTip(Source->toolTip());
    Clone->setIcon(Source->icon());
    Clone->setIconVisibleInMenu(Source->isIconVisibleInMenu());
    Clone->setProperty("GroupIndex", Source->property("GroupIndex"));
    Clone->setProperty("RadioItem", Source->property("RadioItem"));
    Clone->setMenuRole(Source->menuRole());
    DestMenu->addAction(Clone);
    if (QMenu *SubMenu = Source->menu()) {
        auto *CloneMenu = new QMenu(DestMenu);
        CloneMenu->setObjectName(Name + QStringLiteral("Menu"));
        CloneMenu->setTitle(Source->text());
        Clone->setMenu(CloneMenu);
        CloneMenuItems(SubMenu, CloneMenu, Name);
    }
    return Clone;
}

void CloneMenuItems(QMenu *SourceMenu, QMenu *DestMenu, const QString &NamePrefix)
{
    const QList<QAction *> Items = SourceMenu->actions();
    for (int I = 0; I < Items.size(); ++I) {
        QAction *Clone = CloneMenuItem(Items[I], DestMenu, NamePrefix + QString::number(I));
        if (SourceMenu->defaultAction() == Items[I])
            DestMenu->setDefaultAction(Clone);
    }
}

// Frees the sub-items of a menu (and their menus) that the menu owns; items it only shows are taken off it.
void FreeMenuContents(QMenu *Menu)
{
    const QList<QAction *> Items = Menu->actions();
    for (QAction *Item : Items) {
        Menu->removeAction(Item);
        if (Item->parent() == Menu)
            FreeMenuItem(Item);
    }
}

} // namespace

QList<TDataSet *> OwnedDataSets(const QObject *Owner)
{
    QList<TDataSet *> Result;
    if (!Owner)
        return Result;
    for (TDataSetComponent *Component : Owner->findChildren<TDataSetComponent *>())
        if (Component->DataSet())
            Result << Component->DataSet();
    return Result;
}

int TrySetFocus(QWidget *Control)
{
    try {
        if (Control && Control->isVisible() && Control->isEnabled() && Control->focusPolicy() != Qt::NoFocus) {
            Control->setFocus();
            return 1;
        }
    } catch (...) {
        // A control that refuses the focus is not an error for the caller.
    }
    return 0;
}

void PopupMenuBelowControl(QMenu *PopupMenu, QObject *Control)
{
    auto *Widget = qobject_cast<QWidget *>(Control);
    if (!PopupMenu || !Widget)
        return;
    PopupMenu->popup(Widget->mapToGlobal(QPoint(0, Widget->height() + 1)));
}

void CopyMenuItemsToPopup(QAction *Source, QMenu *Popup)
{
    if (!Popup)
        return;
    FreeMenuContents(Popup);
    if (!Source || !Source->menu())
        return;
    CloneMenuItems(Source->menu(), Popup, Popup->objectName());
    // The pop-up shows the originals' keys, but the keys stay the originals': two actions of one window on one key
    // would leave the key doing nothing.
    QList<QMenu *> menus{Popup};
    while (!menus.isEmpty())
        for (QAction *item : menus.takeFirst()->actions()) {
            item->setShortcutContext(Qt::WidgetShortcut);
            if (item->menu())
                menus << item->menu();
        }
}

void CopyMenuItems(QAction *Source, QAction *Dest)
{
    if (!Dest)
        return;
    QMenu *DestMenu = Dest->menu();
    if (DestMenu)
        FreeMenuContents(DestMenu);
    if (!Source || !Source->menu())
        return;
    if (!DestMenu) {
        // The menu goes with the item.
        DestMenu = new QMenu;
        Dest->setMenu(DestMenu);
        QObject::connect(Dest, &QObject::destroyed, DestMenu, &QObject::deleteLater);
    }
    CloneMenuItems(Source->menu(), DestMenu, Dest->objectName());
}

void FreeMenuItem(QAction *Item)
{
    if (!Item)
        return;
    if (QMenu *Menu = Item->menu()) {
        FreeMenuContents(Menu);
        Item->setMenu(nullptr);
        delete Menu;
    }
    delete Item;
}

QString MinimizeFileName(const QString &FileName, const QFontMetrics &Metrics, int MaxWidth)
{
    QString Path = QString(FileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (Metrics.horizontalAdvance(Path) <= MaxWidth)
        return Path;
    // The drive ("C:") stays in front until the folders are gone; the file name is never cut.
    QString Drive;
    if (Path.size() >= 2 && Path.at(1) == QLatin1Char(':') && Path.at(0).isLetter()) {
        Drive = Path.left(2);
        Path = Path.mid(2);
    }
    const qsizetype LastSlash = Path.lastIndexOf(QLatin1Char('/'));
    if (LastSlash < 0)
        return Drive + Path;
    const QString Name = Path.mid(LastSlash + 1);
    QStringList Folders = Path.left(LastSlash).split(QLatin1Char('/'));
    // A leading "/" leaves an empty first part: it is the root, not a folder to remove.
    const bool Rooted = !Folders.isEmpty() && Folders.first().isEmpty();
    if (Rooted)
        Folders.removeFirst();
    auto Compose = [&](const QString &Front, bool WithRoot) -> QString {
        QString Text = Front;
        if (WithRoot && Rooted)
            Text += QLatin1Char('/');
        Text += QStringLiteral(".../");
        for (const QString &Folder : Folders)
            Text += Folder + QLatin1Char('/');
        return Text + Name;
    };
    while (!Folders.isEmpty()) {
        Folders.removeFirst();
        const QString Text = Compose(Drive, true);
        if (Metrics.horizontalAdvance(Text) <= MaxWidth)
            return Text;
    }
    if (!Drive.isEmpty()) {
        const QString Text = Compose(QString(), false);
        if (Metrics.horizontalAdvance(Text) <= MaxWidth)
            return Text;
    }
    return Name;
}

} // namespace ControlTools
