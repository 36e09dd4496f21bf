#pragma once
// Moving the cursor of a data grid between its fields: entry grids skip read-only columns.

#include "platform/db/DB.h"

#include <QStringList>

class TDBGrid;

namespace Global {

// The field of the grid's current column; nullptr when none.
TField *SelectedGridField(const TDBGrid *Grid);
// Makes the field after the current column's field current; errors are ignored.
void MoveGridToNextColumn(TDBGrid *Grid);
// Moves to the next (or previous) visible, writable field. Without Field the current one is used; nothing
// happens when that is editable and Force is off, or when a given Field is not the current one.
void SelectNextEditableGridField(TDBGrid *Grid, TField *Field, bool Backwards, bool Force);
// True when the grid's current field has the given visibility, read-only flag and type.
bool IsSelectedGridField(const TDBGrid *Grid, bool Visible, bool ReadOnly, TFieldType DataType);
// The column list of a grid over DataSet: "FieldName" + TAB + display width + TAB + display label per visible
// field, in field order.
QStringList GridColumnsFromFields(TDataSet *DataSet);
// Rebuilds the grid's columns from the dataset's visible fields (after fields were shown, hidden or relabelled)
// and redraws it; a dataset without visible fields leaves the columns as they are.
void SetGridColumnsFromFields(TDataSet *DataSet, TDBGrid *Grid);

} // namespace Global
