#pragma once
// Helpers that treat every list-like control the same way: list boxes, combo boxes, outlines, trees, string
// grids and plain string lists, whose items each carry one slot holding an attached object or an integer ID.
//
// Ownership: an object attached to an item derives from TListObject. Every live TListObject is known to a
// process-wide register, so ClearObjects frees a slot's value only when it is such an object: a slot holding an
// ID is never taken for an object, and an object attached to two items is freed once. A slot is emptied before
// its object is freed. Without ClearObjects (or ClearList with FreeObjects) the items' objects stay the caller's.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QObject;
class QTreeWidgetItem;
class TStringGrid;
class TStringList;

// Base of the objects attached to list items.
class TListObject {
public:
    TListObject();
    virtual ~TListObject();
    TListObject(const TListObject &) = delete;
    TListObject &operator=(const TListObject &) = delete;
    // True while an object of this class lives at Address.
    static bool IsLive(const void *Address);
    static int LiveCount();
};

namespace Global {

// ---- Item slots: an object pointer or an ID kept in the pointer's place, as the controls keep them.
inline void *IDSlot(int ID)
{
    return reinterpret_cast<void *>(static_cast<std::intptr_t>(ID));
}
inline int SlotID(const void *Slot)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(Slot));
}

void *ItemObject(const QListWidgetItem *Item);
void SetItemObject(QListWidgetItem *Item, void *Object);
void *ItemObject(const QComboBox *Combo, int Index);
void SetItemObject(QComboBox *Combo, int Index, void *Object);
void *ItemObject(const QTreeWidgetItem *Node);
void SetItemObject(QTreeWidgetItem *Node, void *Object);
// String-grid cell objects, kept beside the grid for its lifetime.
void *GridObject(const TStringGrid *Grid, int Col, int Row);
void SetGridObject(TStringGrid *Grid, int Col, int Row, void *Object);

// ---- Clearing and freeing
// When FreeObjects, first ClearObjects(Obj); then empties Obj by its kind; when FreeList, deletes Obj and sets
// it to null. False when Obj is null, of an unsupported kind, or an error went to the error trap.
bool ClearList(QObject *&Obj, bool FreeList, bool FreeObjects);
template <typename T> bool ClearList(T *&Control, bool FreeList, bool FreeObjects)
{
    QObject *obj = Control;
    const bool done = ClearList(obj, FreeList, FreeObjects);
    if (!obj)
        Control = nullptr;
    return done;
}
bool ClearList(TStringList *List, bool FreeObjects);
bool ClearList(std::unique_ptr<TStringList> &List, bool FreeList, bool FreeObjects);
// Frees the attached objects of Obj's items and empties their slots; the items stay.
void ClearObjects(QObject *Obj);
void ClearObjects(TStringList *List);

// ---- Finding
// Index of the first item whose ID is ID (an outline's from 1, others from 0); -1 when none. Another kind of
// control goes to the error trap and gives -1.
int FindID(QObject *Control, int ID);
int FindID(const TStringList *List, int ID);
// Items whose IDs are whole-day dates in ascending order: the item of Date's day, else the one before the
// first later item; -1 when the first item is already later, every item is earlier, or for another control.
int GetComboIndexForDate(QObject *Combo, double Date);

// Searches a string list, combo box or string grid from StartIndex (rows of a grid from StartIndex, columns
// from StartCol); partial finds Text inside an item. MatchPos is the 1-based position of the match, Col the
// grid column (-1 otherwise). The index or row, -1 when nothing matches or for another kind.
int FindInObjectEx(QObject *Obj, const QString &Text, bool Partial, bool CaseSensitive, int &MatchPos, int StartCol,
                   int StartIndex, int &Col);
int FindInObjectEx(const TStringList *List, const QString &Text, bool Partial, bool CaseSensitive, int &MatchPos,
                   int StartIndex);
int FindInObject(QObject *Obj, const QString &Text, bool Partial, bool CaseSensitive);

// ---- String-grid rows and columns; cell texts and cell objects move together, new cells are empty.
// Adds a row at the end and returns its index.
int AddStringGridRow(TStringGrid *Grid);
// Moves rows Row.. down by one and returns Row, now empty.
int InsertStringGridRow(TStringGrid *Grid, int Row);
void SwapStringGridRows(TStringGrid *Grid, int RowA, int RowB);
// Removes Row; the last data row is only cleared.
void DeleteStringGridRow(TStringGrid *Grid, int Row);
void DeleteStringGridColumn(TStringGrid *Grid, int Col);

// ---- Month names
// Replaces the items of a combo or list box by the locale's twelve month names, each with its month number.
void FillObjectWithMonthNames(QObject *Control, bool LongNames);

} // namespace Global
