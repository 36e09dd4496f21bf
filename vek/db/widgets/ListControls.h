#pragma once
// Helpers that treat every list-like control the same way: list boxes, combo boxes, outlines, trees, string
// grids and plain string lists, whose items each carry one slot holding an attached object or an integer ID.
//
// Ownership: an object attached to an item derives from TListObject. Every live TListObject is known to a
// process-wide register, so ClearObjects frees a slot's value only when it is such an object: a slot holding an
// ID is never taken for an object, and an object attached to two items is freed once. A slot is emptied before
// its object is freed. Without ClearObjects (or ClearList with FreeObjects) the items' objects stay the caller's.

#include "vek/db/ListObject.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>

class QComboBox;
class QFontMetrics;
class QListWidget;
class QListWidgetItem;
class QObject;
class QTreeWidgetItem;
class TMultiOutline;
class TStringGrid;
class TStringList;
class TwwDBComboBox;
class QWidget;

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
// Frees Value when it is a live TListObject (an ID or an object already freed is left alone).
void FreeListObject(void *Value);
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
// Replaces the items of a combo or list box by the locale's twelve month names, each with its month number. A
// mapped combo (TwwDBComboBox) takes Mapped as its mapped setting: with it each item is name + TAB + number.
void FillObjectWithMonthNames(QObject *Control, bool LongNames, bool Mapped = false);
// Adds the mapped item Text + TAB + Value unless an item shown as Text (same case) exists.
void AddComboMapItem(TwwDBComboBox *Combo, int Value, const QString &Text);

// ---- Selection
enum TSelectMode { smAll = 0, smNone = 1, smInvert = 2 };
// Ticks all, none or the opposite items of an outline or a multi-select list box (others are left alone).
void SelectObjectItems(QObject *Control, int Mode);
// Selected items of an outline (at Level only when Level > 0) or list box; with WithObjectOnly only items with
// an attached object or ID. 0 for other controls.
int GetSelectedCount(QObject *Control, int Level, bool WithObjectOnly);
// The Nth (1-based) element of the current outline node's path; empty when there is none.
QString GetSelectedOutlinePathItem(TMultiOutline *Outline, int N);
// Moves to the next outline node of level 2 or grid row (from row 1, by column 0) after the current one,
// wrapping, whose text starts with Letter (any case).
void SelectByFirstLetter(QObject *Control, QChar Letter);

// ---- List arithmetic
// Appends each Source item (with its object) that Target does not hold by Target's own matching rules.
void AddMissingItems(TStringList &Target, const TStringList &Source);
// Deletes from Strings one occurrence (any case; with KeepCase the texts are compared as they are, still
// without regard to case) per text of ToRemove; FreeObjects frees the deleted items' list objects.
void RemoveListItems(TStringList &Strings, const QStringList &ToRemove, bool KeepCase, bool FreeObjects);
void RemoveListItems(TStringList &Strings, const TStringList &ToRemove, bool KeepCase, bool FreeObjects);
void RemoveListItemsInArray(TStringList &Strings, const QVariantList &Values, bool KeepCase, bool FreeObjects);
// Lower-cases the whole text of the list at once.
void LowerCaseStrings(TStringList &Strings);

// ---- Widths
// The widest item text (upper-cased) in pixels, plus a vertical scroll bar's width when above 0; 0 for other
// controls.
int GetMaxItemWidth(QWidget *Control);
// Drop-down width := the larger of GetMaxItemWidth and the control's width (200 when that is 0 or less), 20
// rows.
void FitComboDropDownWidth(QWidget *Control);
// The list box's horizontal scroll width: GetMaxItemWidth when wider than the box, else 0 (no scrolling).
void FitListBoxScrollWidth(QListWidget *List);
int ListBoxScrollWidth(const QListWidget *List);
// Text shortened one character at a time (from the left with FromLeft) until it fits MaxWidth; Text itself
// when nothing would remain.
QString TrimTextToWidth(const QFontMetrics &Metrics, int MaxWidth, const QString &Text, bool FromLeft);

} // namespace Global
