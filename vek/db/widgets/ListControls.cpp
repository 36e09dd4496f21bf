/*
 * Keeps, clears, frees and searches the one pointer-sized slot that hangs on an item of a
 * list-like control. Qt item controls keep it in their Qt::UserRole data, outlines in the node,
 * string lists beside the text, and string grids in a child object made on the first attach.
 * ClearObjects and ClearList find the control's kind by casts and share FreeSlotValue, which asks
 * the TListObject register before it deletes. FindID reads the same slots as numbers, except in a
 * combo with a map list, where it converts the mapped text. The month fillers write such slots or
 * mapped items.
 */
#include "vek/db/widgets/ListControls.h"

#include "lib/ovcont/ovTreeView.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/base/Errors.h"

#include <QComboBox>
#include <QHash>
#include <QListWidget>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>

namespace {

// Frees what a slot held, once it has been emptied; an ID or an object already freed is left alone.
void FreeSlotValue(void *value)
{
    // The register must be asked before the cast, since the value may be a plain number that
    // points to nothing.
    if (value && TListObject::IsLive(value))
        delete static_cast<TListObject *>(value);
}

// The cell objects of one string grid; a child of the grid, so it goes with it.
class TGridCellObjects : public QObject {
public:
    // The class has no Q_OBJECT, so findChild cannot tell it from other QObject children by type;
    // the object name is what identifies it.
    explicit TGridCellObjects(TStringGrid *grid) : QObject(grid) { setObjectName(Name()); }
    static QString Name() { return QStringLiteral("vekGridCellObjects"); }
    QHash<QPair<int, int>, void *> Cells;
};

// Finds the grid's store among its direct children. With create false the result is null for a
// grid that has none, so reading never adds a child.
TGridCellObjects *CellObjects(const TStringGrid *grid, bool create)
{
    auto *store = grid->findChild<TGridCellObjects *>(TGridCellObjects::Name(), Qt::FindDirectChildrenOnly);
    if (!store && create)
        store = new TGridCellObjects(const_cast<TStringGrid *>(grid));
    return store;
}

QVariant SlotVariant(void *object)
{
    // Null becomes an invalid variant, which clears the role. ID 0 is the same bit pattern as
    // null, so it is stored that way too and reads back as 0.
    return object ? QVariant::fromValue(reinterpret_cast<quintptr>(object)) : QVariant();
}

void *VariantSlot(const QVariant &v)
{
    return v.isValid() ? reinterpret_cast<void *>(v.value<quintptr>()) : nullptr;
}

// An ID compares with a slot that does not hold a live object.
bool SlotHasID(const void *slot, int id)
{
    // The register is asked first because an object's address, cut down to an int by SlotID, could
    // equal the ID by chance.
    return !TListObject::IsLive(slot) && Global::SlotID(slot) == id;
}

void ClearTreeObjects(QTreeWidget *tree)
{
    // The iterator walks the whole tree, child nodes included, not just the top level.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        void *value = Global::ItemObject(*it);
        if (value) {
            Global::SetItemObject(*it, nullptr);
            FreeSlotValue(value);
        }
    }
}

} // namespace

namespace Global {

void FreeListObject(void *Value)
{
    FreeSlotValue(Value);
}

void *ItemObject(const QListWidgetItem *Item)
{
    return VariantSlot(Item->data(Qt::UserRole));
}
void SetItemObject(QListWidgetItem *Item, void *Object)
{
    Item->setData(Qt::UserRole, SlotVariant(Object));
}
void *ItemObject(const QComboBox *Combo, int Index)
{
    return VariantSlot(Combo->itemData(Index, Qt::UserRole));
}
void SetItemObject(QComboBox *Combo, int Index, void *Object)
{
    Combo->setItemData(Index, SlotVariant(Object), Qt::UserRole);
}
void *ItemObject(const QTreeWidgetItem *Node)
{
    // Column 0 alone carries the slot, so a node has one however many columns the tree shows.
    return VariantSlot(Node->data(0, Qt::UserRole));
}
void SetItemObject(QTreeWidgetItem *Node, void *Object)
{
    Node->setData(0, Qt::UserRole, SlotVariant(Object));
}

void *GridObject(const TStringGrid *Grid, int Col, int Row)
{
    const TGridCellObjects *store = CellObjects(Grid, false);
    return store ? store->Cells.value({Col, Row}, nullptr) : nullptr;
}

void SetGridObject(TStringGrid *Grid, int Col, int Row, void *Object)
{
    // Emptying a cell never creates the store. Since null removes the entry instead of being
    // inserted, Cells holds only non-null values.
    TGridCellObjects *store = CellObjects(Grid, Object != nullptr);
    if (!store)
        return;
    if (Object)
        store->Cells.insert({Col, Row}, Object);
    else
        store->Cells.remove({Col, Row});
}

void ClearObjects(TStringList *List)
{
    if (!List)
        return;
    for (int i = 0; i < List->Count(); ++i) {
        void *value = List->Objects(i);
        if (!value)
            continue;
        // An owning list frees its typed objects itself here; the register keeps the second delete away.
        List->SetObjects(i, static_cast<void *>(nullptr));
        FreeSlotValue(value);
    }
}

// Each branch reads the slot, empties it and only then frees the value, so no item points to a
// deleted object while a destructor runs. A null or unsupported Obj is left alone.
void ClearObjects(QObject *Obj)
{
    try {
        if (!Obj)
            return;
        if (auto *outline = dynamic_cast<TMultiOutline *>(Obj)) {
            // Outline items count from 1, unlike those of the other controls.
            for (int i = 1; i <= outline->ItemCount(); ++i) {
                TOutlineNode *node = outline->Items(i);
                void *value = node->Data;
                node->Data = nullptr;
                FreeSlotValue(value);
            }
        } else if (auto *list = qobject_cast<QListWidget *>(Obj)) {
            for (int i = 0; i < list->count(); ++i) {
                void *value = ItemObject(list->item(i));
                SetItemObject(list->item(i), nullptr);
                FreeSlotValue(value);
            }
        } else if (auto *grid = qobject_cast<TStringGrid *>(Obj)) {
            if (TGridCellObjects *store = CellObjects(grid, false)) {
                // The whole table is taken out in one step, so the grid's store is already empty
                // when the first object is freed. Objects on the heading row go as well.
                const auto cells = std::exchange(store->Cells, {});
                for (void *value : cells)
                    FreeSlotValue(value);
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(Obj)) {
            for (int i = 0; i < combo->count(); ++i) {
                void *value = ItemObject(combo, i);
                SetItemObject(combo, i, nullptr);
                FreeSlotValue(value);
            }
        } else if (auto *ovTree = qobject_cast<TovTreeView *>(Obj)) {
            // TovTreeView is itself a QTreeWidget, so this branch must stand before the plain
            // tree's, which would otherwise take it and skip the unselecting.
            ovTree->UnSelectAllNodes();
            ClearTreeObjects(ovTree);
        } else if (auto *tree = qobject_cast<QTreeWidget *>(Obj)) {
            ClearTreeObjects(tree);
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Global.ClearObjects()"));
    }
}

bool ClearList(QObject *&Obj, bool FreeList, bool FreeObjects)
{
    if (!Obj)
        return false;
    try {
        // Objects must go first: emptying the control discards the slots, and with them the only
        // pointers this routine could free.
        if (FreeObjects)
            ClearObjects(Obj);
        bool known = true;
        if (auto *outline = dynamic_cast<TMultiOutline *>(Obj)) {
            outline->Clear();
        } else if (auto *list = qobject_cast<QListWidget *>(Obj)) {
            list->clear();
        } else if (auto *grid = qobject_cast<TStringGrid *>(Obj)) {
            // The headings of row 0 and the row count stay.
            for (int row = 1; row < grid->RowCount(); ++row)
                for (int col = 0; col < grid->ColCount(); ++col) {
                    grid->SetCells(col, row, QString());
                    // Only drops the entry. With FreeObjects the store was emptied above, row 0
                    // included; without it, objects on the heading row stay attached.
                    SetGridObject(grid, col, row, nullptr);
                }
        } else if (auto *combo = qobject_cast<QComboBox *>(Obj)) {
            combo->clear();
        } else if (auto *ovTree = qobject_cast<TovTreeView *>(Obj)) {
            ovTree->UnSelectAllNodes();
            ovTree->clear();
        } else if (auto *tree = qobject_cast<QTreeWidget *>(Obj)) {
            tree->clear();
        } else {
            known = false;
        }
        // An unsupported kind leaves before the delete, so FreeList cannot destroy an object that
        // was not emptied.
        if (!known)
            return false;
        if (FreeList) {
            delete Obj;
            // Obj is the caller's own pointer, taken by reference, so the caller sees the null.
            Obj = nullptr;
        }
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Global.ClearList()"));
        return false;
    }
}

bool ClearList(TStringList *List, bool FreeObjects)
{
    if (!List)
        return false;
    try {
        if (FreeObjects)
            ClearObjects(List);
        List->Clear();
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Global.ClearList()"));
        return false;
    }
}

bool ClearList(std::unique_ptr<TStringList> &List, bool FreeList, bool FreeObjects)
{
    const bool done = ClearList(List.get(), FreeObjects);
    // A null list gives false from the inner call and stays null; after a trapped error the list
    // is kept too.
    if (done && FreeList)
        List.reset();
    return done;
}

int FindID(const TStringList *List, int ID)
{
    if (!List)
        return -1;
    for (int i = 0; i < List->Count(); ++i)
        if (SlotHasID(List->Objects(i), ID))
            return i;
    return -1;
}

// Tries the kinds in turn. The mapped combo comes before the plain one because it is also a
// QComboBox; without a map list it falls through and is searched by its slots.
int FindID(QObject *Control, int ID)
{
    try {
        if (auto *outline = dynamic_cast<TMultiOutline *>(Control)) {
            for (int i = 1; i <= outline->ItemCount(); ++i)
                if (SlotHasID(outline->Items(i)->Data, ID))
                    return i;
            return -1;
        }
        if (auto *mapped = qobject_cast<TwwDBComboBox *>(Control); mapped && mapped->MapList()) {
            for (int i = 0; i < mapped->count(); ++i) {
                bool ok = false;
                const int value = mapped->MappedValue(i).toInt(&ok);
                // A mapped value "12" compares as 12. Text that is no whole number counts as -1,
                // so a search for -1 stops at the first such item.
                if ((ok ? value : -1) == ID)
                    return i;
            }
            return -1;
        }
        if (auto *combo = qobject_cast<QComboBox *>(Control)) {
            for (int i = 0; i < combo->count(); ++i)
                if (SlotHasID(ItemObject(combo, i), ID))
                    return i;
            return -1;
        }
        if (auto *list = qobject_cast<QListWidget *>(Control)) {
            for (int i = 0; i < list->count(); ++i)
                if (SlotHasID(ItemObject(list->item(i)), ID))
                    return i;
            return -1;
        }
        if (auto *tree = qobject_cast<QTreeWidget *>(Control)) {
            // The index is the node's place in the iterator's walk, children counted, and not its
            // place among its siblings.
            int index = 0;
            for (QTreeWidgetItemIterator it(tree); *it; ++it, ++index)
                if (SlotHasID(ItemObject(*it), ID))
                    return index;
            return -1;
        }
        if (auto *grid = qobject_cast<TStringGrid *>(Control)) {
            // Only column 0 is searched, below the fixed rows, but the result still counts from
            // the top of the grid: with one fixed row the first data row gives 1.
            for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
                if (SlotHasID(GridObject(grid, 0, row), ID))
                    return row;
            return -1;
        }
        // A null Control ends here as well, since each cast of it gives null. The throw is caught
        // just below, so the caller sees only -1.
        throw EBadParam(QStringLiteral("Global.FindID() - Unknown Control!?"));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Global.FindID()"));
        return -1;
    }
}

int GetComboIndexForDate(QObject *Combo, double Date)
{
    auto *combo = qobject_cast<QComboBox *>(Combo);
    if (!combo)
        return -1;
    // Drops the time of day: 45000.75 becomes 45000. Floor also rounds negative dates down, -1.5
    // to -2, where a bare cast would give -1.
    const int day = static_cast<int>(std::floor(Date));
    for (int i = 0; i < combo->count(); ++i) {
        const int itemDay = SlotID(ItemObject(combo, i));
        if (itemDay == day)
            return i;
        // The ascending order is needed here, as the search ends at the first later item. With
        // days 45000 and 45003, day 45001 stops at index 1 and returns 0. An item with an empty
        // slot counts as day 0.
        if (itemDay > day)
            return i - 1; // -1 when the first item is already later
    }
    return -1;
}

void FillObjectWithMonthNames(QObject *Control, bool LongNames, bool Mapped)
{
    try {
        const TFormatSettings &fs = SysUtils::FormatSettings();
        const auto &names = LongNames ? fs.LongMonthNames : fs.ShortMonthNames;
        if (auto *mapped = qobject_cast<TwwDBComboBox *>(Control)) {
            // Keeps the combo from signalling a changed selection for the clear and the first item
            // added. Its model still signals, so the drop-down list stays in step.
            const QSignalBlocker batch(mapped);
            mapped->clear();
            mapped->SetMapList(Mapped);
            for (int month = 1; month <= 12; ++month) {
                const QString name = names[size_t(month - 1)];
                if (Mapped) {
                    // March becomes "March", a tab and "3"; the number travels in the text, so no
                    // slot is set.
                    mapped->AddItem(name + QLatin1Char('\t') + QString::number(month));
                } else {
                    SetItemObject(mapped, mapped->AddItem(name), IDSlot(month));
                }
            }
            // Applied once, after the last month is in.
            if (Mapped)
                mapped->ApplyList();
        } else if (auto *combo = qobject_cast<QComboBox *>(Control)) {
            const QSignalBlocker batch(combo);
            combo->clear();
            for (int month = 1; month <= 12; ++month) {
                combo->addItem(names[size_t(month - 1)]);
                SetItemObject(combo, month - 1, IDSlot(month));
            }
        } else if (auto *list = qobject_cast<QListWidget *>(Control)) {
            list->setUpdatesEnabled(false);
            list->clear();
            for (int month = 1; month <= 12; ++month) {
                auto *item = new QListWidgetItem(names[size_t(month - 1)], list);
                SetItemObject(item, IDSlot(month));
            }
            list->setUpdatesEnabled(true);
        }
    } catch (...) {
        ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Global.FillObjectWithMonthNames()"));
    }
}

void AddComboMapItem(TwwDBComboBox *Combo, int Value, const QString &Text)
{
    // Compares only the part before the first tab. If Text is already there with another number,
    // the old item stays and Value is dropped.
    for (int i = 0; i < Combo->count(); ++i)
        if (Combo->ItemSource(i).section(QLatin1Char('\t'), 0, 0) == Text)
            return;
    Combo->AddItem(Text + QLatin1Char('\t') + QString::number(Value));
}

} // namespace Global
