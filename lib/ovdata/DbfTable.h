#pragma once
// A dBase table (.dbf, with its .dbt memo file) read whole: the header, the field descriptors and the records with
// character, numeric, float, date, logical and memo fields, deleted records left out, text in Windows-1252. Counts,
// lengths and offsets read from the file are checked against the file before use: a damaged table is refused.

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

struct TTable {
    std::vector<TField> Fields;
    // One per record that is not deleted, one value per field: text (right-trimmed); a number (a whole number of a
    // field without decimals as an integer, else a double; blank is null); a date (QDate; blank or impossible is
    // null); a logical (bool; "?" or blank is null); a memo's text.
    std::vector<QVariantList> Rows;
    int DeletedCount = 0;
    uchar Version = 0x03; // the file's first byte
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
