#pragma once
// The trait browser's table: the trait, weight, breed value and breed index records of the chosen animals are
// gathered into the work table SA_BrowseUnion (one row per value) and turned into SA_Temptbl1, one row per animal
// with one column per item and date. A column is named by the item's kind letter ("T" trait, "W" weight, "B" breed
// value, "I" breed index), its ID and, for a dated value, "~" and the date written dd/mm/yyyy whatever the short
// date format.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace TraitBrowse {

// The date part of a column name: always dd/mm/yyyy.
QString ColumnDateText(TDateTime Date);
// The date of a column name ("T12~15/03/2005", "W-1~01/07/2006~(Merge 1)"), false when it has none.
bool ColumnDate(const QString &ColumnName, TDateTime &Date);
// The kind letter and the ID of a column name; false for a name that is not an item column.
bool ColumnItem(const QString &ColumnName, QChar &Kind, int &ID);

// One animal of the selection list: its row in the list (from 0) and its AnimalID.
struct TListedAnimal {
    int Row = 0;
    int AnimalID = 0;
};

// The AnimalID lists sent to the database: a list is flushed after a counted animal whose row is a positive
// multiple of 200, and what remains after the walk is sent last (an empty list is never sent).
QStringList AnimalBatches(const QList<TListedAnimal> &Counted);

struct TBrowseRequest {
    QList<TListedAnimal> Animals; // the counted animals, in list order
    QStringList DetailColumns;    // the ticked detail columns
    bool IncludeAll = false;      // animals without any value get a row too
    bool Weights = true;
    bool UseDateRange = false; // filters multiple traits and weights only
    TDateTime FromDate = 0, ToDate = 0;
    QList<int> MultipleText, MultipleNumeric, SingleText, SingleNumeric, BreedValues, BreedIndexes;
};

// The names of the routines that gather one kind of value, in the order they run; each reports its own failure
// and the others still run.
QStringList GatherRoutines();

// Gathers the values into SA_BrowseUnion and builds SA_Temptbl1. A failing gather query is shown by the error trap
// (through Report, when given, in place of it) and the next one runs. Raises when the table cannot be built.
// Answers the AnimalID lists that were sent.
QStringList Generate(const TBrowseRequest &Request,
                     const std::function<void(std::exception_ptr, const QString &Routine)> &Report = {});

// The work tables' names.
inline constexpr const char *UnionTable = "SA_BrowseUnion";
inline constexpr const char *ResultTable = "SA_Temptbl1";

} // namespace TraitBrowse

namespace TraitBrowse {

// A column's title in the browser, "~" breaking it into lines: "Visual ID", a detail column's caption (through
// DetailCaption), else the item's name and what follows the first "~" (a single trait's artificial date left out).
QString ColumnLabel(const QString &ColumnName, const std::function<QString(const QString &)> &DetailCaption);

} // namespace TraitBrowse
