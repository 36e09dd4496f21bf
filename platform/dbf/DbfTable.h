#pragma once
// A dBase III/IV or FoxPro table (.dbf, with its .dbt memo file) read whole, read-only: the header, the field
// descriptors and the records with character, numeric, float, date, logical and memo fields, deleted records left
// out, text in the code page the header's language-driver byte names (Windows-1252 when it names none). Counts,
// lengths and offsets read from the file are checked against the file before use: a damaged table is refused.

#include "platform/dbf/DbfFormat.h"
#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace DbfTable {

struct TField {
    QString Name;
    char Type = 'C'; // C, N, F, D, L, M
    int Length = 0, Decimals = 0;
};

// The file's kind from its first byte, the code page from its language-driver byte (DbfFormat.h).
using TVariant = DbfFormat::TVariant;
using DbfFormat::CodePageOf;
using DbfFormat::VariantOf;

struct TTable {
    std::vector<TField> Fields;
    // One per record that is not deleted, one value per field: text (right-trimmed); a number (a whole number of a
    // field without decimals as an integer, else a double; blank is null); a date (QDate; blank or impossible is
    // null); a logical (bool; "?" or blank is null); a memo's text.
    std::vector<QVariantList> Rows;
    int DeletedCount = 0;
    uchar Version = 0x03; // the file's first byte
    uchar LanguageDriver = 0;
    // The records the header counts, deleted ones included.
    int RecordCount = 0;

    TVariant Variant() const { return VariantOf(Version); }
    int CodePage() const { return CodePageOf(LanguageDriver); }
    // The field's position (its name compared without regard to case); -1 when there is none.
    int FieldIndex(const QString &Name) const;
    // The value of the named field in a row; null when the table has no such field.
    QVariant Value(const QVariantList &Row, const QString &FieldName) const;
    // The rows whose named field, as text and trimmed, equals Value without regard to case (none without the field).
    std::vector<QVariantList> Filtered(const QString &FieldName, const QString &Value) const;
};

// The table of the file, or an EInOutError naming it.
TTable Read(const QString &FileName);
// The table of a file's bytes, the memo file's bytes asked for only when a field is a memo; the errors name the file.
TTable Parse(const QByteArray &Bytes, const std::function<QByteArray()> &ReadMemos, const QString &FileName);

// Writes the table whole (replacing the file) as a dBase table of the version byte given (0x03 dBase III, 0xF5
// FoxPro): character (at most 254 characters, Windows-1252, cut where it does not fit), numeric and float (right
// aligned with the field's decimals; a value too wide for the field raises), date (QDate or QDateTime), logical;
// a null writes blanks. Memo fields are refused. Raises EInOutError naming the file.
void Write(const QString &FileName, const std::vector<TField> &Fields, const std::vector<QVariantList> &Rows,
           uchar Version = 0x03);

} // namespace DbfTable
