#pragma once
// The list importer: writes the table elements of a list XML file into the tables of the open client database.
// Each record of a wanted table is matched with a row by its URI, then by a natural key (a name column, or columns
// resolved from the names the file carries), and that row is updated or a new one appended as the caller allows.
// New rows get fresh IDs; where later tables refer to rows by ID the old and new IDs are kept as pairs. What goes
// wrong with a record is written to the import log "IMPORT.LOG" in the user's folder, and the run goes on.
// Each table element is written in one transaction: an error that ends the run takes back only that table.

#include "vek/backup/TableObjects.h"
#include "vek/backup/XMLBase.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TDataSet;
class TField;
class TovQuery;
class TProgress;
class XMLListImport;

// Called before or after every post of the importer's target query. A before-post event that raises EAbort (the
// silent abort) turns the row down: it is cancelled and passed over without a log entry, and the run goes on.
using TListImportPostEvent = std::function<void(XMLListImport &Importer, TDataSet &DataSet)>;

class XMLListImport : public pt_XMLBase::TXMLImportBase {
  public:
    XMLListImport();
    ~XMLListImport() override;

    std::unique_ptr<TovQuery> TargetQuery;
    std::unique_ptr<TovQuery> LookupQuery;
    QString LogTableName;
    int UpdatedCount = 0;
    int InsertedCount = 0;
    QString NameField;
    QString NameValue;
    QString KeyField;
    TField *CurrentField = nullptr;
    TFieldType CurrentFieldType = ftUnknown;
    TListImportPostEvent OnBeforePost;
    TListImportPostEvent OnAfterPost;

    // The log: created empty, or continued when it exists and NewLog is false; closed with its end lines.
    void CreateImportLog();
    void OpenImportLog(bool NewLog);
    void CloseImportLog();
    // One line of the log as it stands.
    void WriteLogLine(const QString &Text);

    virtual void QueryBeforePost(TDataSet &DataSet);
    virtual void QueryAfterPost(TDataSet &DataSet);
    // The table elements of the open file whose tables are in the list (and whose livestock flag is 0 or shares a
    // bit with Mask); Progress, when given, follows the table elements read.
    virtual void ImportFile(const QList<TableObjects::TTableObject> &TableList, bool AllowAppend, bool AllowUpdate,
                            int Mask, TProgress *Progress);
    virtual void ImportTable(const TableObjects::TTableObject &TableObject, bool AllowAppend, bool AllowUpdate);
    virtual void ImportListTable(bool AllowAppend, bool AllowUpdate);
    virtual void ImportCropVarieties(bool AllowAppend, bool AllowUpdate);
    virtual void ImportPerennialCrops(bool AllowAppend, bool AllowUpdate);
    virtual void ImportPerennialLinks(bool AllowAppend, bool AllowUpdate);
    virtual void UpdateRecordFromXML();
    virtual void AppendRecordFromXML();

    // The writers of the lists that refer to other lists or match on more than one column.
    void ImportLeafTestGuide(bool AllowAppend, bool AllowUpdate);
    void ImportSapTestGuide(bool AllowAppend, bool AllowUpdate);
    void ImportMonitoringGuide(bool AllowAppend, bool AllowUpdate);
    void ImportCropMonitoringItems(bool AllowAppend, bool AllowUpdate);
    void ImportCropGrowthStages(bool AllowAppend, bool AllowUpdate);
    void ImportPestList(bool AllowAppend, bool AllowUpdate);
    void ImportHarvestClasses(bool AllowAppend, bool AllowUpdate);
    void ImportFertNutrients(bool AllowAppend, bool AllowUpdate);
    void ImportCropNutrRemoved(bool AllowAppend, bool AllowUpdate);
    void ImportHarvMonSel(bool AllowAppend, bool AllowUpdate);
    void ImportActiveIngredients(bool AllowAppend, bool AllowUpdate);
    void ImportRootstocks(bool AllowAppend, bool AllowUpdate);
    void ImportClones(bool AllowAppend, bool AllowUpdate);
    void ImportConsumables(bool AllowAppend, bool AllowUpdate);
    void ImportPackages(bool AllowAppend, bool AllowUpdate);
    void ImportCategories(bool AllowAppend, bool AllowUpdate);
    void ImportSubCategories(bool AllowAppend, bool AllowUpdate);
    void ImportSRSubCategories(bool AllowAppend, bool AllowUpdate);
    void ImportStockNumbers(bool AllowAppend, bool AllowUpdate);
    void ImportDefaultEstDeaths(bool AllowAppend, bool AllowUpdate);
    void ImportLSActivities(bool AllowAppend, bool AllowUpdate);
    void ImportLSMethods(bool AllowAppend, bool AllowUpdate);
    void ImportLSActMethods(bool AllowAppend, bool AllowUpdate);
    void ImportLSHarvestTypes(bool AllowAppend, bool AllowUpdate);
    void ImportLSSaleClasses(bool AllowAppend, bool AllowUpdate);
    void ImportLSWoolList(bool AllowAppend, bool AllowUpdate);
    void ImportQVBreeds(bool AllowAppend, bool AllowUpdate);
    void ImportQVOtherCharges(bool AllowAppend, bool AllowUpdate);
    void ImportQVStations(bool AllowAppend, bool AllowUpdate);
    void ImportQVTransportModes(bool AllowAppend, bool AllowUpdate);
    void ImportQVYards(bool AllowAppend, bool AllowUpdate);
    // One more than the largest category number, or 999 when that would pass 99.
    int NextCategoryID();

    // The text of ResultColumn in the first row of Table whose KeyColumn equals KeyValue (bound); "0" for none.
    void LookupValue(const QString &Table, const QString &ResultColumn, QString &Value, const QString &KeyValue,
                     const QString &KeyColumn);
    // Keeps the first new ID of a table, column and old ID.
    void AddIDPair(const QString &Table, const QString &Column, int OldID, int NewID);
    // The new ID of an old ID, or -1 without a pair.
    int FindIDPair(const QString &Table, const QString &Column, int OldID) const;
    void GetNewPerennialID(const QString &OldIDText, QString &NewIDText) const;
    void RemapPerennialID();

    // The value of the current file record's element (names without case; a later element wins); empty when
    // absent. With TableName, what a post event learns of the row in hand.
    QString ElementValue(const QString &Name) const;

    void LogRecordInserted(const QString &Text);
    void LogError(const QString &ErrorText, const QString &Data, const QString &ErrorMessage);
    void LogInvalidKey(const QString &KeyText);
    void LogTableHeading();
    void LogTableTotals();

    // Writes a file's text into a column by the column's type: decimals in the locale's form, dates and times read
    // into the locale's form (a text of exactly "dd/mm/yyyy", optionally with " hh:nn:ss", day first), an
    // unreadable date or time logged and replaced by now, other types through the column's text.
    void WriteFieldValue(TField *Field, const QString &Value);

    // A list matched by two resolved values (or a resolved value and a text or number of the record).
    struct TPairList {
        QString FirstElement, FirstTable, FirstColumn, FirstKey, FirstTarget, FirstLabel;
        QString SecondElement, SecondTable, SecondColumn, SecondKey, SecondTarget, SecondLabel;
        bool SecondIsInteger = false;
        QString NumberElement; // a number written on new rows (SafeStrToFloat, 0 when not a number)
        bool AppendOnly = false;
        bool ClientIDRule = false;
        bool CopyOthers = false; // new and existing rows take the other elements
        QStringList Excluded;
    };

  protected:
    struct TWriter;
    void ImportGuide(bool AllowAppend, bool AllowUpdate, int Kind);
    void ImportPairList(bool AllowAppend, bool AllowUpdate, const TPairList &List);
    struct TRecordValues;
    // Runs the writer over the records of the current table element.
    void RunWriter(const TWriter &Writer, bool AllowAppend, bool AllowUpdate);
    // Writes the record's elements that are columns and not excluded (on an existing row only changed ones).
    void CopyOtherElements(bool IsNew, const QStringList &Excluded);
    void ApplyClientIDRule();
    void ImportStockReturnRows(bool AllowAppend, bool AllowUpdate, bool DefaultDeaths);
    // Posts the target query, counting the row; a failure is logged and the row cancelled (false).
    // A written row is logged under its table ("Record Inserted : " or "Record Updated : " and Text) and counted; a
    // found row whose columns all kept their values is posted without either.
    bool PostTarget(bool IsNew, const QString &Text = QString());
    void LogRowWritten(bool IsNew, const QString &Text);
    // Whether the row being edited holds another value in any column than it did.
    bool RowChanged() const;
    bool HasElement(const QString &Name) const;
    int ResolveID(const QString &Element, const QString &Table, const QString &Column, const QString &KeyColumn);
    // Ends the run when the table's transaction has been ended by the database.
    void CheckTransaction() const;
    // Locate on the target query without regard to letter case, through an index of its rows by those fields
    // (built on the first search, grown with every post; a hit is checked against the row, a stale one searched
    // for again), so that a table of many rows is not scanned once per record.
    bool LocateRow(const QString &Fields, const QVariantList &Values);
    // Enters the target query's current row into the indexes (after a post).
    void IndexCurrentRow();
    // Forgets the indexes (the target query is opened on another statement).
    void ClearRowIndexes() { RowIndexes.clear(); }

    // The generic path keeps the file's key of each row it matched or appended against the row's key here, so
    // that a later table's column of that name (a paddock's FarmID) takes the key the row has in this database.
    // The key here of the row an element refers to, when the element names a paired key column and its row was paired.
    std::optional<int> PairedID(const pt_XMLBase::TFieldDefinition &Element) const;
    // The element's value as it is written: a paired key's new value, otherwise the trimmed text.
    QString PairedValue(const pt_XMLBase::TFieldDefinition &Element) const;
    // The current record's first column that refers to a paired row, with that row's key here; empty for none.
    std::pair<QString, int> ParentKey() const;
    void PairFileKey(const QString &FileValue, int Key);

  private:
    static QString PairKey(const QString &Table, const QString &Column, int OldID);
    QHash<QString, QString> PairedKeyTables; // key column, lower case -> the generic table that paired it
    QFile LogFile;
    QHash<QString, int> IDPairs;
    class TDatabase *TableTransaction = nullptr;
    struct TRowIndex {
        QList<TField *> Fields;
        QHash<QString, int> Rows; // the row's number in the query (rows are only added while a table is written)
    };
    QHash<QString, TRowIndex> RowIndexes; // by the fields' names, lower case; cleared for each table
    int StartInserted = 0; // the counters when the table in hand began
    int StartUpdated = 0;
};

namespace ListImport {

// The transfer in hand: the file, the tables it covers and the progress the run reports to.
struct TTransfer {
    QString FileName;
    QList<TableObjects::TTableObject> Catalogue;
    TProgress *Progress = nullptr;
};
TTransfer &Transfer();

// Imports the transfer's file into the transfer's tables with a new log.
void ImportXMLLists(bool AllowAppend, bool AllowUpdate, const TListImportPostEvent &OnBeforePost,
                    const TListImportPostEvent &OnAfterPost);
// The same without events; the log is continued when it exists and NewLog is false.
void ImportXMLListsWithLog(bool AllowAppend, bool AllowUpdate, bool NewLog);
// Why the file cannot be imported, before anything is written (not a list file, or cut short); empty when it is
// whole.
QString ListFileProblem(const QString &FileName);
// "IMPORT.LOG" in the user's folder.
QString ImportLogFileName();
// A text of exactly "dd/mm/yyyy" (optionally " hh:nn:ss") read day first; false for any other text.
bool ReadFixedDate(const QString &Text, TDateTime &Value);

} // namespace ListImport
