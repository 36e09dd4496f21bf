#pragma once
// The register grid's columns: the catalogue of the animal view's fields (caption, width, class tag), the per-user
// layout rows "IAR_" + field name (width, visible, position) and the offered lifetime-trait columns "LT_" + field
// name, applied to a dataset's fields and saved back from the grid's columns.

#include <QList>
#include <QString>

class TDataSet;
class TField;

namespace GridColumns {

struct TColumnDef {
    const char *Field, *Caption;
    int Width; // characters; 0 keeps the field's own
    int Tag;   // 0 system columns, 1 to 3 lifetime-trait columns
};
// The catalogue entry of a field (letter case ignored), or null for a field that is never shown.
const TColumnDef *ColumnDef(const QString &Field);
// A Tag 0 field that is always offered (the fixed animal columns).
bool IsSystemColumn(const TField *Field);

// Whether the lifetime-trait column is offered ("LT_" Value2 "True", letter case ignored), with its caption
// prepared for the grid title: " / " becomes " /~", or else every blank "~".
bool GetLifetimeColumnCaption(const QString &Field, QString &Caption);

// The catalogue's captions, widths and tags on the fields (every field hidden but VisualID), then the saved rows
// in ascending order of their position (a second pass in descending order when some position had to change).
// Returns the number of passes made.
int ApplyColumnSettings(TDataSet *DataSet);

// One grid column as shown: its title (the field's display label) and width in characters.
struct TGridColumn {
    QString Caption;
    int Width = 0;
};
// The column of a visible field among the first Count columns: the same caption (letter case ignored), or for a
// system column a caption that maps back to the field's name; with ByLength also the first column whose caption
// agrees with the field's on the length of the shorter. -1 when none.
int FindGridColumn(const TField *Field, const QList<TGridColumn> &Columns, int Count, bool ByLength);
// Writes every field's "IAR_" row: a visible field's position and width from its grid column when found.
void SaveColumnSettings(TDataSet *DataSet, const QList<TGridColumn> &Columns);
// The grid's widths into the visible fields' display widths; CurrentPerformanceGroup is hidden.
void SyncColumnWidths(TDataSet *DataSet, const QList<TGridColumn> &Columns);
// The chooser's tick applied to a field: its visibility and, when shown, its caption (the fixed one, or the "LT_"
// caption as a grid title); then its "IAR_" row with its own position and width.
void ApplyTick(TField *Field, bool Ticked);
// The field's "IAR_" row.
void WriteColumnRow(const TField *Field, int Position, int Width);

} // namespace GridColumns
