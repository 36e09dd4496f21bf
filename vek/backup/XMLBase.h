#pragma once
// Database tables written as XML text and read back table by table and record by record: a root element, a tables
// element, one element per table, one record element per row, one element per column, indented 2, 4, 6 and 8
// blanks, CR LF line ends; Windows-1252, or UTF-8 declared in the XML declaration where a writer asks for it. The
// reader works line by line and relies on that layout; it reads a file as UTF-8 when it starts with a UTF-8
// byte-order mark or declares that encoding, and in the code page otherwise (files of earlier versions). Backup, the
// log-out file, the exports and restore derive their writers and readers from these classes. They share their
// names with the XML library's newer dataset classes, which write another layout, and so live in their own
// namespace.

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <functional>
#include <memory>
#include <vector>

class TRowReader;

namespace pt_XMLBase {

class TXMLBase {
  public:
    virtual ~TXMLBase();
    // Mode 0 opens for reading, 1 creates or overwrites. Raises "Unable to open the file named ...".
    void OpenXMLFile(const QString &FileName, int Mode);
    void CloseXMLFile();
    // Whether "Select -999 from " + TableName opens on DatabaseName ("VekLocal" when empty).
    virtual bool TableExists(const QString &TableName, const QString &DatabaseName);

  protected:
    QFile XMLFile;
};

// A line of an export that the disk has no room for; the folder is the file's.
class EExportDiskFull : public EInOutError {
  public:
    EExportDiskFull(const QString &Message, const QString &Folder) : EInOutError(Message, ENOSPC), Folder(Folder) {}
    QString Folder;
};

class TXMLExportBase : public TXMLBase {
  public:
    // Test hook: called with the bytes written so far before each line; a non-zero errno fails the line as the
    // disk would.
    static inline std::function<int(qint64 Written)> WriteFault;
    void CreateXMLFile(const QString &FileName) { OpenXMLFile(FileName, 1); }
    // Whether a column is written.
    virtual bool ExportField(const QString &FieldName);
    // Once per record before its closing line.
    virtual void WriteExtraInformation(TRowReader &Dataset);
    // Once per table after its opening line, and per row: whether the row is written (every row by default).
    virtual void BeginTable(const QString &) {}
    virtual bool ExportRecord(const QString &, TRowReader &) { return true; }
    // The table's element with every row from the reader's next one to its end.
    virtual void ExportTableContents(const QString &TableName, TRowReader &Dataset);
    // The table's element without rows (a table that could not be read).
    void ExportEmptyTable(const QString &TableName);
    virtual void WriteHeaders();
    void WriteFooters();
    // The five entities, the ampersand first.
    static QString XMLString(const QString &Text);
    // A column's text by the field's type: dates fixed-form and empty when not above 0, floats with ".".
    static QString ColumnText(TFieldType Type, const QVariant &Value);

  protected:
    // One line and CR LF. In UTF-8 every character is kept; in the code page characters outside it are written "?"
    // and traced.
    void WriteLine(const QString &Text);
    // Set before the first line by a writer whose XML declaration says encoding="UTF-8".
    bool Utf8 = false;
    virtual QString ExportValue(TFieldType Type, const QVariant &Value) { return ColumnText(Type, Value); }
};

struct TFieldDefinition {
    QString FieldName;
    QString FieldValue;
};

struct TTableRecord {
    int FieldCount = 0;
    std::vector<TFieldDefinition> Fields;
};

class TXMLImportBase : public TXMLBase {
  public:
    void OpenReadXMLFile(const QString &FileName) { OpenXMLFile(FileName, 0); }
    // Moves to the tables element; false at the end of the file.
    virtual bool FileContainsTableData();
    // 1 when a table was read (or, with OneRecordAtATime, its opening line), 0 when none is left.
    int NextTable();
    void ReadNextRecord();
    void ReadNextField();
    void ReadFieldValue();
    void GetNextLine();
    bool IsEndOfTables() const;
    bool IsEndOfTable() const;
    bool IsEndOfRecord() const;
    bool Eof() const;
    // The five entities decoded once, left to right.
    static QString XMLUnescape(const QString &Text);
    void AddTableRecord();
    void AddFieldDefinition();
    // Frees the records read so far.
    void ClearRecords();

    bool OneRecordAtATime = false;
    QString TableName;
    QString CurrentLine;
    QString CurrentTag;
    QString CurrentValue;
    TTableRecord *CurrentRecord = nullptr;
    std::vector<std::unique_ptr<TTableRecord>> Records;
    int RecordCount = 0;
    int TagPosition = 0; // 1-based position of the first "<"; 0 when none

  private:
    // A line of the file in its encoding: the first line's byte-order mark or XML declaration names it (an encoding
    // the program does not read raises EInOutError); without either, the code page.
    QString ReadLine();
    QByteArray LineBuffer;
    // The line end the last line read had ("\r\n", "\n" or none): a value's lines are joined by their own.
    QLatin1StringView LineEnd;
    // Decided by the file's first line.
    bool ReadsUtf8 = false;
};

// What a file offered to an import is, judged before anything is written: one of the program's table files,
// whole; one cut short (its closing lines are missing); or no such file at all (empty, or a file of another kind).
enum class TTableFile { Whole, CutShort, NotATableFile };
// Raises "Unable to open the file named ..." when the file cannot be read.
TTableFile CheckTableFile(const QString &FileName);

} // namespace pt_XMLBase
