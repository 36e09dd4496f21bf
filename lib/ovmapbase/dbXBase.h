#pragma once
// TXBase: a dBase III table (.dbf, with its .dbt memo file) read and written in place, one record at a time,
// without a database engine: the attribute tables of shapefiles. Values travel as texts; numbers and dates are
// converted on the way. Errors go through one numbered routine: shown with DebugErr, else raised from code 50 on
// and silent below it. A table beyond the record buffer (128 fields, 4,800-byte records) is refused on opening.
// The file format (header, descriptors, field bytes, memo texts, the header written) is platform/dbf's DbfFormat,
// read under its in-place rules: what the header holds is taken as it is and each record read fails on its own.

#include "platform/dbf/DbfFormat.h"
#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

enum TFieldType { xbfUnknown, xbfChar, xbfDate, xbfNumber, xbfLogic, xbfMemo };

class EXBaseException : public Exception {
public:
    using Exception::Exception;
};

class TXBase {
public:
    static constexpr int MaxFields = 128;
    static constexpr int BufferSize = 4800;

    TXBase();
    ~TXBase();
    TXBase(const TXBase &) = delete;
    TXBase &operator=(const TXBase &) = delete;

    // Trimmed; empty gives "WORK.DBF"; without "." gets ".DBF".
    static QString StandardDBFName(const QString &Name);
    QString GetFileName() const { return FFileName; }
    void SetFileName(const QString &Name);
    bool Active() const { return bool(FFile); }
    void SetActive(bool Value);

    bool AutoUpDate = true;
    bool DebugErr = false;
    bool Modified = false;
    quint32 RecNo = 0;
    quint32 RecordCount = 0;
    quint16 RecordLength = 0;
    int FieldCount = 0;
    // Each may clear Allowed.
    std::function<void(bool &Allowed)> OnChanging;
    std::function<void(bool &Allowed)> OnDeleting;
    std::function<void()> OnAppended;

    void ReadARecord();
    void WriteARecord();
    void RefreshRecord();
    void PostChanges();
    void AppendBlank();
    void GotoRecord(quint32 N);
    void GotoBOF() { GotoRecord(1); }
    void GotoEOF() { GotoRecord(RecordCount); }
    void GotoNext() { GotoRecord(RecNo + 1); }
    void GotoPrev() { GotoRecord(RecNo - 1); }
    bool CanNavigate();
    bool CanDelete();
    bool IsBof() const { return RecNo < 2; }
    bool IsLastRec() const { return RecNo == RecordCount; }
    bool IsEof() const { return RecNo > RecordCount; }
    bool IsDelete() const { return Active() && FBuffer.at(0) == '*'; }
    void SetDeleteStatus(bool Value);
    int DBFReadRecordToBuffer(char *Dest, int MaxLen) const;

    int GetFieldNumberFromName(const QString &Name);
    QString GetFieldName(int N);
    TFieldType GetFieldType(int N);
    QChar GetFieldTypeChar(int N);
    int GetFieldSize(int N);
    int GetFieldDecimals(int N);
    QString GetFieldByNumber(int N);
    QString GetFieldByName(const QString &Name);
    QString GetFieldStr(const QString &Name) { return GetFieldByName(Name); }
    int GetFieldInt(const QString &Name);
    double GetFieldNum(const QString &Name);
    QString GetFieldDat(const QString &Name);
    void PutFieldByNumber(int N, const QString &Value);
    void PutFieldByName(const QString &Name, const QString &Value);
    void UpdFieldStr(const QString &Name, const QString &Value) { PutFieldByName(Name, Value); }
    void UpdFieldInt(const QString &Name, int Value);
    void UpdFieldNum5D(const QString &Name, double Value);
    void UpdFieldNum2D(const QString &Name, double Value);
    void UpdFieldNum(const QString &Name, double Value);
    void UpdFieldDat(const QString &Name, const QString &DateText);
    QString GetMemoData(int Block);
    void UpdateMemoData(int N, const QString &Text);

    bool DBFCreate(const QString &Name, const QStringList &Fields);
    bool DBFExtractStruct(QStringList *Fields, bool Formatted);
    bool DBFCopyStruct(const QString &Name);
    bool DBFCopyFile(const QString &Name, int MaxRecords, bool IncludeDeleted);
    int DBFPack();
    bool DBFZap(int Keep);
    // Year modulo 100, month, day of today.
    static void DBFSetDateAMJ(char *Date3);
    static QString PadLeft(const QString &Value, int Len);
    static QString PadRight(const QString &Value, int Len);

    // "ERROR:" code " *" CR text CR " on File " name; the text of a code with its number where it ends in "#".
    QString ErrorMessage(int Code, int Number) const;

private:
    void ErreurGlobale(int Code, int Number);
    qint64 RecordPos(quint32 N) const { return FHeaderLength + qint64(RecordLength) * (N - 1); }
    const DbfFormat::TField &Field(int N) const { return FFields[size_t(N - 1)]; }
    // The field's bytes in the record buffer (as much of them as it holds).
    QByteArrayView FieldBytes(int N) const;
    void WriteHeader();
    void Close();

    QString FFileName;
    std::unique_ptr<QFile> FFile;
    std::unique_ptr<QFile> FMemo;
    QByteArray FHeader;
    std::vector<DbfFormat::TField> FFields;
    QByteArray FBuffer;
    QByteArray FMemoHeader;
    quint16 FHeaderLength = 0;
    bool FHeaderChanged = false;
};
