#pragma once
// The import value mapper's model: the pages of one import (a list of the import file's distinct values matched
// against one master list of the client database), how values are joined, shown, deduplicated and looked up, the
// matches remembered in ImportInfo per import type and season, and the services an importer uses while writing
// records (mapping a work record to master IDs, the destination lookup, the run log). The mapper window is a view
// over these classes.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TDataSet;
class TProgress;

// One field of a source or master value.
struct TMapDefItem {
    QString FieldName;             // the file's element name, or the master column
    int MasterFieldNameIndex = -1; // source side: the master definition it corresponds to
    QString MasterIDFieldName;     // master side: the ID column of the row for this field; empty for none
    bool IsQuoted = false;         // text: quoted inside lookup statements
    bool IsDisplayed = true;
    bool IsKey = true; // part of the stored match
    QString FormatStr; // one "%s"; defaulted by the first value processed
};
using TMapDefItems = QList<TMapDefItem>;

// One source or master value.
struct TMapValues {
    QStringList MapValues;      // one per definition, in definition order
    int MappedToIndex = -1;     // source side: the master value matched; -1 for none
    QStringList MasterIDValues; // master side: one per definition, empty where it has no ID column

    // The values joined: each included value is followed by "," unless it is the list's last value, so a list
    // whose last field is left out ends in ",". KeyOnly includes only key definitions (Defs nullptr: all values).
    QString GetMapValuesAsCSV(const TMapDefItems *Defs, bool KeyOnly) const;
    // The ID values of the definitions with an ID column, joined the same way.
    QString GetMasterIDValuesAsCSV(const TMapDefItems *MasterDefs) const;
    // The source values whose definition points to a master definition with an ID column: a new master item's text.
    QString GetSourceMapValuesWithMasterIDsAsCSV(const TMapDefItems *SourceDefs, const TMapDefItems *MasterDefs) const;
};

// A value as a page lists it: its display text and its values.
struct TMapValueItem {
    QString Text;
    TMapValues Values;
};
using TMapValueList = QList<TMapValueItem>;

// A record of a work table: its column names and texts, in column order.
struct TWorkRecord {
    QStringList Names, Values;
    int IndexOf(const QString &Name) const; // ignoring case; -1 when absent
    static TWorkRecord FromDataSet(const TDataSet &DataSet);
};

// One page: one list of the import file matched against one master list.
class TMapListItem {
public:
    QString ListName;
    TMapDefItems SourceDefItems;
    QString SourceListCaption;
    TMapValueList SourceValues;
    TMapDefItems MasterDefItems;
    QString MasterListCaption;
    QString MasterTableName;
    TMapValueList MasterValues;
    QString MasterWhereSQL;
    bool MustMap = true;
    bool SortSourceList = false;

    static TMapDefItem &AddMapDefItem(TMapDefItems *List, const QString &FieldName, int MasterFieldNameIndex,
                                      const QString &MasterIDFieldName, bool IsQuoted, bool IsDisplayed, bool IsKey,
                                      const QString &FormatStr = QString());
    static int FindMapDefItemInList(const TMapDefItems &Defs, const QString &FieldName);
    enum TDefPart { dpFieldName, dpMasterIDFieldName, dpFormatStr };
    static QString GetMapDefItemsAsCSV(const TMapDefItems &Defs, TDefPart What, bool KeyOnly, bool DisplayedOnly,
                                       bool WithIDOnly);
    // The first value whose joined values equal Csv ignoring case; -1 when none.
    static int FindMapValuesFromCSVString(const TMapValueList &Values, const QString &Csv, bool KeyOnly,
                                          const TMapDefItems *Defs);
    static void ClearMappedToIndexValues(TMapValueList &Values);
    // Turns raw file records into distinct source values, in order of first appearance: records with another
    // number of values than the source definitions, and records whose display text is empty or already listed
    // (ignoring case), are dropped.
    void ConvertStringListObjectToMapValuesObject(const QList<QStringList> &Records);
    // Appends the dataset's current row as a master value; raises "MasterList Value = null (column)" for an empty
    // value of a definition with an ID column.
    void AddMasterListItemToList(const TDataSet &DataSet);
    // The statement filling the master values; empty when the page has no master fields or table.
    QString MasterListSQL() const;
    // Maps a work record through the page: appends its master value's index to MappedIndexes and the ID values of
    // the key field names that are ID columns of the page to IDValues (both emptied first unless Append). True
    // when an ID value was produced.
    bool GetMappedIDValuesForList(const TWorkRecord &Record, bool Append, QList<int> &MappedIndexes,
                                  QStringList &IDValues, const QStringList &KeyFieldNames) const;
    // "SELECT * FROM [table] WHERE (name = :V0) AND ..." with each value bound as the file gave it (the names are
    // the page's own); an empty statement with no pairs.
    struct TRecordLookup {
        QString SQL;
        QList<std::pair<QString, QVariant>> Values;
    };
    TRecordLookup BuildRecordSqlText(const QString &TableName, const QStringList &FieldNames,
                                     const QStringList &Values) const;
    void SetMappedToIndexForItem(const QString &SourceCsv, const QString &MasterCsv);
    QString GetMasterValue(int MasterIndex, const QString &FieldName) const;
    // The key field names as stored in ImportInfo's SourceField.
    QString SourceKeyFieldNames() const;
    // The display text of a value (master side doubles "&", source side shows an empty value as "Unknown").
    QString DisplayText(const TMapValues &Values, bool Master) const;
    bool HasUnmatchedSource() const;
};

// The pages of one import.
class TMapListItems {
public:
    std::vector<std::unique_ptr<TMapListItem>> Items;
    int ImportType = -1;

    TMapListItem &Add(const QString &ListName, const QString &SourceCaption, const QString &MasterCaption,
                      const QString &MasterTableName, const QString &WhereSQL, bool MustMap, bool SortSourceList);
    TMapListItem *FindByName(const QString &ListName) const;
    int Count() const { return int(Items.size()); }
    TMapListItem &operator[](int Index) const { return *Items[size_t(Index)]; }
};

namespace ImportMapper {

// Fills every page's master values ("Loading Master Lists"); a row with an empty ID value goes to the error trap
// and is left out. False on a failure or a cancel.
bool FillMasterLists(TMapListItems &Lists, TProgress *Progress);
// Matches each page's source values to its master values as stored for the import type and season (every
// season when empty).
void LoadMappings(TMapListItems &Lists, const QString &Season, TProgress *Progress);
// Replaces the stored matches of the import type and season by the pages' matches, in one transaction: a
// failure or a cancel keeps the stored ones. Raises "No File Type Defined" without an import type.
void SaveMappings(const TMapListItems &Lists, const QString &Season, TProgress *Progress);
// Deletes the stored matches of the import type of every other season or none; errors are ignored.
void DeleteOtherSeasonMappings(const TMapListItems &Lists, const QString &Season);
// True when every mandatory page has a source and a master value.
bool MandatoryListsHaveValues(const TMapListItems &Lists);
// The question asked before an import while a mandatory page holds unmatched values.
QString UnmatchedMandatoryQuestion();
// Asks it when needed (caption: the window's); true to go on.
bool ConfirmUnmatchedMandatoryItems(const TMapListItems &Lists, const QString &Caption);
// "prefix : name = text,name = text,..." (no " : " without a prefix).
QString RecordLogLine(const QString &Prefix, const TWorkRecord &Record);

// The paddock totals of a paddock-season, reached through the registry (Registry::Entry<TRecalcHooks>()): the
// paddocks screens own them and the inventory screens fill the entry at start-up.
struct TRecalcHooks {
    std::function<void(int PdkID, const QString &Year)> CalculateTotalsForPaddockYear;
};
// After an import: the harvest costs of each changed crop area ("PdkID,Year,CropCode,Area"), then the totals of
// each paddock-season they touch ("Updating Crop Costs", "Updating Paddock / Season Costs"). False when cancelled
// or failed (the error trap has shown it).
bool UpdateFinancials(const QStringList &ChangedAreas, TProgress *Progress);
// The activity diary of the current client rebuilt for each changed date ("Validating Activities Diary").
bool ValidateDiary(const QList<double> &ChangedDates, TProgress *Progress);

} // namespace ImportMapper
