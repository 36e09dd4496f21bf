/*
 * Fills combo boxes and menus from the group and area tables and turns a combo selection back into
 * names or IDs. An area combo shows "area / group" and stores the length of the area name as item
 * data, which GetMapDataAreaGroup needs to split the text again. The filling, splitting and
 * selecting functions therefore depend on the same separator and order. The fill functions pass
 * their exceptions to TMapManager::HandleException, while the others let them through.
 */
#include "lib/ovmap/MapGroupArea.h"

#include "lib/ovdata/ovData.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

namespace {

QString Text(TDataSet *D, const QString &Field)
{
    return D->FieldByName(Field)->AsString();
}

int Int(TDataSet *D, const QString &Field)
{
    return D->FieldByName(Field)->AsInteger();
}

const QString GroupField = QStringLiteral("Group");
const QString AreaField = QStringLiteral("Area");
const QString GroupIDField = QStringLiteral("GroupID");
const QString AreaIDField = QStringLiteral("AreaID");

} // namespace

namespace MapGroupArea {

void FillMapDataGroups(QWidget *Control, bool AddNone)
{
    FillMapDataGroupsDefault(Control, QString(), AddNone);
}

void FillMapDataGroupsDefault(QWidget *Control, const QString &, bool AddNone)
{
    try {
        TDataSet *d = ReopenDataGroups();
        auto *combo = qobject_cast<QComboBox *>(Control);
        // Any other kind of control is left unfilled without an error, unlike in
        // FillMapDataAreaGroups.
        if (!combo)
            return;
        combo->clear();
        for (d->First(); !d->Eof(); d->Next())
            combo->addItem(Text(d, GroupField), Int(d, GroupIDField));
        if (AddNone)
            combo->insertItem(
                0, QStringLiteral("(Not assigned to a ") + TMapManager::Instance()->GroupWord + QLatin1Char(')'),
                NotAssignedID);
        // Done after the optional entry is inserted, so with AddNone the "not assigned" entry is
        // the one selected.
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    } catch (...) {
        TMapManager::HandleException(std::current_exception(), QStringLiteral("Fill Map Data Groups"));
    }
}

void FillMapDataAreaGroups(QObject *Component, bool AddNone, const std::function<void(QAction *Item)> &OnClick)
{
    try {
        TDataSet *d = ReopenDataAreaGroups();
        if (auto *combo = qobject_cast<QComboBox *>(Component)) {
            // Remembered by its text, since clear() drops the selection and the row may have moved
            // after the refill.
            const QString selected = combo->currentText();
            combo->clear();
            for (d->First(); !d->Eof(); d->Next()) {
                const QString area = Text(d, AreaField);
                // The length marks where the area ends even if its name contains the separator:
                // "Top / East" in "Hill" is stored with 10.
                combo->addItem(area + QStringLiteral(" / ") + Text(d, GroupField), int(area.size()));
            }
            if (AddNone) {
                const TMapManager *m = TMapManager::Instance();
                combo->insertItem(0,
                                  QStringLiteral("(Not assigned to a ") + m->GroupWord + QStringLiteral(" / ") +
                                      m->AreaWord + QLatin1Char(')'),
                                  NotAssignedID);
            }
            const int at = combo->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive);
            combo->setCurrentIndex(at >= 0 ? at : (combo->count() > 0 ? 0 : -1));
        } else if (auto *menu = qobject_cast<QMenu *>(Component)) {
            menu->clear();
            QMenu *sub = nullptr;
            QString last;
            for (d->First(); !d->Eof(); d->Next()) {
                const QString group = Text(d, GroupField);
                // A new submenu starts whenever the group differs from the previous row, so a
                // group whose rows are not adjacent would get more than one.
                if (!sub || group != last) {
                    sub = menu->addMenu(group);
                    sub->menuAction()->setData(Int(d, GroupIDField));
                    last = group;
                }
                QAction *item = sub->addAction(Text(d, AreaField));
                item->setData(Int(d, AreaIDField));
                // The lambda keeps its own copy of OnClick, because the parameter is a reference
                // that may be gone when the item is clicked. With the item as context, the
                // connection ends with it.
                if (OnClick)
                    QObject::connect(item, &QAction::triggered, item, [OnClick, item] { OnClick(item); });
            }
        } else {
            throw Exception(QStringLiteral("Internal Error"));
        }
    } catch (...) {
        TMapManager::HandleException(std::current_exception(), QStringLiteral("Fill Map Data Area Groups"));
    }
}

void GetMapDataAreaGroup(QWidget *Control, QString &Group, QString &Area)
{
    Group.clear();
    Area.clear();
    auto *combo = qobject_cast<QComboBox *>(Control);
    if (!combo || combo->currentIndex() < 0)
        return;
    const QString text = combo->currentText();
    const int n = combo->currentData().toInt();
    // The "not assigned" entry's negative length leaves no area and its whole text as a farm nobody has.
    if (n > 0)
        Area = text.left(n);
    // Skips the area and the three characters of " / ". For "Top / East / Hill" with 10, the area
    // is the first 10 characters and the group starts at 13. An empty area has length 0, and the
    // group starts at 3.
    Group = text.mid(std::max(n + 3, 0), 999);
}

void GetMapDataAreaGroup(QWidget *Control, int &GroupID, int &AreaID)
{
    QString group, area;
    GetMapDataAreaGroup(Control, group, area);
    // The group is resolved first, because the area is looked up within it.
    GroupID = MapGetGroupID(group);
    AreaID = MapGetAreaID(GroupID, area);
}

void SetMapDataAreaGroupIndex(QWidget *Control, int GroupID, int AreaID)
{
    // Must be composed exactly as FillMapDataAreaGroups does, since the entry is found by its full
    // text.
    const QString text = MapGetArea(GroupID, AreaID) + QStringLiteral(" / ") + MapGetGroup(GroupID);
    auto *combo = qobject_cast<QComboBox *>(Control);
    if (!combo)
        throw Exception(QStringLiteral("Invalid Control"));
    const int at = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Without a match the first entry is selected, which is the "not assigned" one if the combo
    // was filled with AddNone; an empty combo gets no selection.
    combo->setCurrentIndex(at >= 0 ? at : (combo->count() > 0 ? 0 : -1));
}

} // namespace MapGroupArea
