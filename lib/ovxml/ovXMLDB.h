#pragma once
// Whole tables in and out of the line-oriented XML dataset file: a parameter block (with the export's
// TimeStamp), then one element per table, per record and per field, one element per line.

#include "platform/db/DBTables.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/TextFiles.h"

#include <QFile>
#include <QString>

#include <functional>
#include <memory>

enum TXMLDBType { dbBorland, dbOlvenmar };
enum TAccessMode { amRead, amWrite };

class TXMLExportBase;

using TOnLogEvent = std::function<void(const QString &text)>;
using TOnProgressEvent = std::function<void(int percent, int absolute, int total)>;
// Lets the caller write raw content into the open file.
using TXMLExportTagEvent = std::function<void(TXMLExportBase &sender, QFile &fileStream)>;
using TBeforeTableOpenEvent = std::function<void(QString &sqlText, TDataSet &dataSet, const QString &tableName)>;
using TBeforeTableClearEvent = std::function<void(QString &sqlText, TDataSet &fieldList, const QString &tableName)>;
using TBeforeRecordInsertEvent = std::function<void(TDataSet &dataSet)>;

class TXMLBase {
public:
    TXMLBase();
    virtual ~TXMLBase();

    // amRead opens the text reader; amWrite creates (replaces) the file stream.
    void OpenXMLFile(const QString &fileName, TAccessMode mode);
    void CloseXMLFile();

    TStringList Params;
    std::unique_ptr<TextFiles::TTextReader> XMLTextFile;
    std::unique_ptr<QFile> XMLFileStream;
};

class TXMLExportBase : public TXMLBase {
public:
    virtual bool ExportField(const QString &fieldName);
    // Called after the last field of each row, so a descendant can add elements to the row.
    virtual void WriteExtraInformation(TDataSet &dataSet);
    // Writes the table from the dataset's current row to its end; returns the rows written.
    virtual int ExportTableContents(const QString &tableName, TDataSet &dataSet);
    // Everything up to and including the "<tables>" line.
    virtual void WriteHeaders();

    void CreateXMLFile(const QString &fileName);
    void Write(QFile &stream, const QString &s);
    void WriteLn(QFile &stream, const QString &s);
    void WriteFooters();
    // The markup characters as entities; soft hyphen, degree sign, superscript two, characters the code page
    // cannot hold and line breaks other than CR LF as character references, so the line reader gets back
    // exactly this text.
    static QString XMLString(const QString &s);

    TOnLogEvent OnLog;
    TXMLExportTagEvent OnBeforeFirstTag;
    TXMLExportTagEvent OnAfterLastTag;

private:
    QString FieldText(const TField &field) const;
};

struct TFieldDefinition {
    QString FieldName;
    QString FieldValue;
};

struct TTableRecord {
    int FieldCount() const { return int(Fields.size()); }
    QList<TFieldDefinition> Fields;
};

// A forward-only reader of exactly the layout the export writes.
class TXMLImportBase : public TXMLBase {
public:
    virtual bool FileContainsTableData();

    void OpenReadXMLFile(const QString &fileName);
    bool NextTable();
    void GetNextRecord();
    void GetNextField();
    void GetNextFieldLine();
    void GetNextLine();
    bool EndOfTable();
    bool EndOfAllTables();
    bool EndOfRecord();
    void AddRecordToTable();
    void AddFieldToRecord();
    void WriteOutContents() {}
    // Undoes XMLString; older files, which hold no other character references, read as before.
    static QString FixXMLString(const QString &s);

    bool RecordsOnDemand = false;
    QString TableName;
    QString CurrentLine;
    QString CurrentTag;
    QString CurrentValue;
    TTableRecord *CurrentRecord = nullptr;
    std::vector<std::unique_ptr<TTableRecord>> Records;
    int RecordCount = 0;
    int TagPos = 0;

    // No reader, or nothing more to read.
    bool AtEnd();
};

class TXMLDBImport : public TXMLImportBase {};

// Per-table export option, the object of a table's line in the table list.
class TXMLSQLInfo {
public:
    TXMLSQLInfo(const QString &text, const QString &orderBy);
    // " ORDER BY " and the sort order; nothing when there is no sort order.
    QString GetOrderBy() const;
    QString Text;
    QString OrderBy;
};

namespace ovXMLDB {

// Tables, when not null and not empty, names the tables (without regard to case); a line's object, when set,
// must be a TXMLSQLInfo. Each routine raises on failure and otherwise returns true.
bool DBtoXML(const QString &databaseName, const QString &fileName, TStringList *tables, const TOnLogEvent &onLog,
             const TOnProgressEvent &onProgress, TXMLDBType dbType, const TBeforeTableOpenEvent &onBeforeTableOpen);
bool DBtoXMLWithParams(const QString &databaseName, const QString &fileName, const TStringList *params,
                       TStringList *tables, const TOnLogEvent &onLog, const TOnProgressEvent &onProgress,
                       TXMLDBType dbType, const TBeforeTableOpenEvent &onBeforeTableOpen);
bool DBtoXMLEx(const QString &databaseName, const QString &fileName, const TStringList *params, TStringList *tables,
               const TOnLogEvent &onLog, const TOnProgressEvent &onProgress, TXMLDBType dbType,
               const TXMLExportTagEvent &onBeforeFirstTag, const TXMLExportTagEvent &onAfterLastTag,
               const TBeforeTableOpenEvent &onBeforeTableOpen);

bool XMLtoDB(const QString &fileName, const QString &databaseName, TStringList *tables, const TOnLogEvent &onLog,
             const TOnProgressEvent &onProgress, TXMLDBType dbType, const TBeforeTableClearEvent &onBeforeTableClear,
             const TBeforeRecordInsertEvent &onBeforeRecordInsert);
// Params, when not null, receives the file's parameter block.
bool XMLtoDBWithParams(const QString &fileName, const QString &databaseName, TStringList *tables,
                       const TOnLogEvent &onLog, const TOnProgressEvent &onProgress, TStringList *params,
                       TXMLDBType dbType, const TBeforeTableClearEvent &onBeforeTableClear,
                       const TBeforeRecordInsertEvent &onBeforeRecordInsert);

// Raises "No, or incorrect timestamp" when the file has no "<TimeStamp>...</TimeStamp>" line.
TDateTime XMLGetFileTimeStamp(const QString &fileName);
void XMLSetContinueOnError(bool value);

// The import's reading of one field's file text by the field's type (blobs from "base64:" and their Base64, or
// from older files' raw text). False, the field unchanged, when a date or time cannot be read.
bool FieldFromFileText(TField &field, const QString &text);

} // namespace ovXMLDB
