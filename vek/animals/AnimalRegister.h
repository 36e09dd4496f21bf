#pragma once
// The animal register's data side: the user's work table copied from the animal details view for the chosen show
// item and quick filter, the conditions of the show items, the sort list with its order-by clause and title
// captions, the statement handed to the animal list report, the one-row refresh of the work table, the animals
// taken for a group operation, and the refresh other screens ask of the register window.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TAnimalList;

namespace AnimalRegister {

// "z" + the current user's ID + "_IARMain".
QString IARMainTableName();
// The text with everything up to and including the first "where" (any letter case) and the character after it
// removed; empty when the text holds no "where".
QString TextAfterWhere(const QString &Text);
// True when the animal has a row in SA_Jobs.
bool AnimalHasJobs(int AnimalID);

// ---- Show items (the Tag of the "Show Animals" menu item)
enum TShowTag {
    stAssignedOrOffFarm = 0,
    stUnassigned = 1,
    stFilter = 2,
    stMales = 3,
    stFemales = 4,
    stNeuter = 5,
    stCurrent = 6,
    stQuarantine = 14,
    stInvalidRecords = 15,
    stFromCSV = 16,
    stJustImported = 17,
    stNonCurrent = 18,
    stMissingImportData = 19
};

struct TShowFilter {
    QString Condition;
    QString Join;
};
// The condition (and for the tag-file item the join) of a show item; False for the search (Tag 2) and unknown tags.
bool ShowItemFilter(int Tag, TShowFilter &Filter);
// The non-empty parts joined by " AND ".
QString JoinConditions(const QStringList &Parts);
// "SELECT SA_AllAnimalsDetails.* FROM SA_AllAnimalsDetails" + Join + (" WHERE " + Condition when there is one).
QString ReportStatement(const QString &Join, const QString &Condition);
// Drops the work table (a missing one is no error) and copies into it the view's rows the join and condition
// select. Errors of the copy propagate.
void BuildWorkTable(const QString &Condition, const QString &Join);

// ---- Quick filter
// The field of the quick-filter field Tag (0 VisualID, 1 NickName, 2 VIDTag, 3 VIDYear, 4 VIDNumber, 5
// ElectronicID); empty for any other Tag.
QString QuickFilterField(int FieldTag);
// Empty for an empty text or an unknown field; else "(" + field + " LIKE " + quoted pattern + ")", the pattern
// "*" + text for VIDYear and text + "*" for the others. A text holding both quote kinds raises.
QString QuickFilterCondition(int FieldTag, const QString &Text);

// ---- Sorting
struct TSortEntry {
    QString Field;
    int Direction = 1; // 1 ascending, 2 descending
    bool operator==(const TSortEntry &) const = default;
};
using TSortList = QList<TSortEntry>;
// "ORDER BY " + "[field]" (" DESC" for direction 2) joined by ", ", with VisualID added when the list lacks it.
QString OrderByClause(const TSortList &List);
// Tag 1 or 2 sets the field's direction (a new field goes last), Tag 3 removes it.
void ApplySortTag(TSortList &List, const QString &Field, int Tag);
// The caption without an earlier sort suffix (from the character before "(A-Z)" or "(Z-A)" on).
QString UnsortedCaption(const QString &Caption);
// Base + "~(A-Z) n" or "~(Z-A) n", n the 1-based position.
QString SortedCaption(const QString &Base, int Direction, int Position);
// The sort rows "IAR_SortColumnCount" and "IAR_SortColumn" + two digits (per user and business unit).
TSortList LoadSortList();
void SaveSortList(const TSortList &List);

// ---- Rows of the work table
// Replaces the animal's work-table row by its current view row, in one transaction: a failure leaves the old row.
void RefreshWorkRow(int AnimalID);
// The animals of the work table a group operation takes when no row is selected (Mode 0 all, 1 the unplaced ones
// on the farm, 2 the placed ones on the farm), sorted by Visual ID, each marked selected.
void CollectWorkTableAnimals(int Mode, TAnimalList &List);

// ---- The register window's refresh, filled by the screens library: re-shows the checked show item, keeping the
// quick filter; nothing when the window does not exist or no item is checked.
struct TRefreshAnimalRegister : std::function<void()> {
    using function::function;
    using function::operator=;
};
void RefreshAnimalRegister();

} // namespace AnimalRegister
