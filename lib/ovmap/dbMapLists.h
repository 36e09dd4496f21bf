#pragma once
// The fillers of the map screens' pick lists: palettes, saved views, precision data sets and snapshots put into Qt
// controls by kind: a combo box (QComboBox), a list box (QListWidget), a check list box (TCheckListBox) or the
// outline (TMultiOutline); each item carries its ID under MapStoreFill::ObjectRole (outline items: as their data).

#include "lib/ovmapbase/dbMapLists.h"

class QWidget;
class TCustomMultiOutline;

namespace dbMapLists {

// The stored palettes that are not hidden, by description. A combo box gets the five built-in palettes first
// (negative IDs) and selects SelectedID, or the first entry when no entry has it; a list box gets the stored
// palettes only and no selection.
void FillMapPalette(QWidget *Control, int SelectedID);

// DataSet reopened and one entry per row: its TextField text, with the IDField value as the item's ID unless
// IDField is empty. A combo box or list box is cleared first; any other control raises EBadParam.
void FillObject(QWidget *Control, TDataSet *DataSet, const QString &TextField, const QString &IDField);

// From the dataset's current row to its end (the outline is not cleared): a top-level item for each change of
// the ParentField text, the ChildField text as a child of the latest. Empty ID field names give items no data.
void FillOutline(TCustomMultiOutline *Outline, int Index, TDataSet *DataSet, const QString &ParentField,
                 const QString &ParentIDField, const QString &ChildField, const QString &ChildIDField);

// FillOutline over the rows of SQL on the map database.
void MapFillOutline(TCustomMultiOutline *Outline, int Index, const QString &SQL, const QString &ParentField,
                    const QString &ParentIDField, const QString &ChildField, const QString &ChildIDField);

// The precision data sets or snapshots of one farm and year: an outline gets a heading per paddock (fully
// expanded when it holds fewer than 20 items) and notes a data set whose file is missing; a combo box gets the
// descriptions only. An empty farm or year leaves the control as it is. Errors, an unsupported control
// included, end in the unexpected-error message and the silent abort.
void FillMapDatasets(QWidget *Control, const QString &Group, const QString &Year);
void FillMapSnapshots(QWidget *Control, const QString &Group, const QString &Year);

// The saved views of a type by description, temporary views left out: a list box or combo box selects
// DefaultViewID when listed; a check list box ticks the views marked Sync.
void FillMapViewList(QWidget *Control, int ViewType);
void FillMapViewListDefault(QWidget *Control, int ViewType, int DefaultViewID);

} // namespace dbMapLists
