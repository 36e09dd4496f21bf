#pragma once
// The columns of the animal details view as the grids, the column chooser, the trait browser, the report selector
// and the imports offer them: captions and visibility kept in the global settings "LT_" + column name, the columns
// always shown, the built-in captions and the way back from a caption to its column.

#include <QString>

class TField;
class TStringList;

namespace DetailColumns {

// Without CaptionsOnly: Names ends holding the captions of the visible columns in the view's order and Captions
// every column name in reverse order, a hidden one with -1, a visible one with the number its caption has in
// Names (its position before the hidden columns were removed). With CaptionsOnly: Names holds every column name
// (sorted) and Captions their captions in the same order, each with its column's position. Types, when given,
// gets each entry of Names with its field's type text as an owned QString.
void GetAnimalDetailFields(TStringList &Names, bool ApplySettings, bool CaptionsOnly, TStringList *Types,
                           bool SortCaptions, TStringList &Captions);
// Always shown, never hidden by a setting (letter case ignored).
bool IsFixedAnimalColumn(const QString &Name);
// The built-in caption of a column, else Caption, else the name; with ReplaceTildes every "~" becomes a blank.
QString GetDefaultColumnCaption(const QString &Name, const QString &Caption, bool ReplaceTildes);
// The column of a built-in caption (letter case ignored); any other caption unchanged.
QString CaptionToColumnName(const QString &Caption);
void GetFixedColumnCaptions(TStringList &List);
// "Text (n)", "Integer", "Yes/No", "Float", "Date", "Time", "Date/Time", "Text" for memos, else empty.
QString FieldTypeText(const TField *Field);
// The column behind a caption shown in a grid, through the two lists GetAnimalDetailFields made, else through the
// captions the settings hold, else the caption itself.
QString ColumnNameForCaption(const QString &Caption, const TStringList &Names, const TStringList &Captions);

} // namespace DetailColumns
