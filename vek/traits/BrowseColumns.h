#pragma once
// The trait browser's work on its copy SA_Browse (work database): columns added and dropped, several dated columns
// of one item merged into one, the percentage filter's animals and the sort order. Column names hold "~", "/",
// "(" and blanks, so every name is bracketed; the values written come from the table itself and are bound.

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace BrowseColumns {

inline constexpr const char *BrowseTable = "SA_Browse";

// The key of a column name: the text before the first "~".
QString ColumnKey(const QString &ColumnName);

// Adds a floating-point column at the end of SA_Browse.
void AddNumberColumn(const QString &ColumnName);
void DropColumn(const QString &ColumnName);

// Why the columns cannot be merged ("You need to select 2 or more fields to merge", "You can only merge fields of
// the same Trait Type"), empty when they can.
QString MergeRefusal(const QStringList &Columns);
// Whether a column may join the merge list: weights, or items with a positive ID of a numeric trait type.
bool Mergeable(const QString &ColumnName);
// Merges the columns into a new one named by the first column's key, the date the setting TBSM_FieldDate chooses
// (1 today, 2 the earliest column's, 3 the latest's) and "~(Merge n)". TBSM_MultipleD 1 takes the earliest column
// that holds a value, 2 the latest, 3 their average with TBSG_DecPlaces decimals; a row without any value is left
// empty, or gets 0 or -999999 as TBSG_MissingDUse9 is 2 or 3. Progress is told once per row. Answers the new name.
QString MergeColumns(QStringList Columns, int Number, const std::function<void(int Done, int Total)> &Progress = {});

// Rebuilds SA_Browse with the date column "D" + ID + "~Date" right after the item's column (at the end when there
// is none) and fills it with the dates of the single trait's records (or of the weighings of that kind) of the
// listed animals, matched by visual ID whatever the letter case, a later record winning. Answers the name.
QString AddDateColumn(int ID);

// Output headings from a column's label. Printed: the label (its name part, up to the first "~", replaced by
// ShortName when UseShort; an empty short name gives the heading's first six characters for an item with a
// positive ID), cut at "~(calc" or "~(merge", "~" as blanks, trimmed. Exported: the name part replaced by the
// export name, then cut and trimmed.
QString PrintHeading(const QString &Label, bool UseShort, const QString &ShortName, int ID);
QString ExportHeading(const QString &Label, const QString &ExportName);
// The display format of numeric output columns.
inline constexpr const char *NumberOutputFormat = "#########.###;-#########.###; ";

// The visual IDs of the highest (or lowest) Percent % of the rows by the column.
QSet<QString> PercentageIDs(const QString &ColumnName, int Percent, bool Highest);

// One key of the sort order.
struct TSortKey {
    QString Column;
    bool Descending = false;
};
// The browser's statement for the sort order.
QString BrowseSQL(const QList<TSortKey> &Sort);

} // namespace BrowseColumns
