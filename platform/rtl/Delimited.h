// Delimited text (comma, tab, semicolon or any one separator): the one way the program's imports and exports split
// and form it, so that every import reads back what an export wrote, for every character.
//
// A value holding the separator, a double quote, a line end, or blanks at either end is written in double quotes,
// each quote inside doubled. Reading undoes exactly that: inside quotes a doubled quote is one quote and separators
// and line ends are text; a value not in quotes is trimmed of blanks (not of the separator itself).
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace Delimited {

// One record's line, without a line end.
QString JoinRecord(const QStringList &values, QChar separator = QLatin1Char(','));
// Every record's line followed by CR LF.
QString JoinRecords(const QList<QStringList> &records, QChar separator = QLatin1Char(','));

// The records of a text. Records end at CR LF, LF or CR outside quotes; an empty line is a record of no values; a
// final line end adds no record. A quote left open runs to the end of the text.
QList<QStringList> SplitRecords(const QString &text, QChar separator = QLatin1Char(','));
// The values of one line (line ends in it outside quotes end the record read).
QStringList SplitRecord(const QString &line, QChar separator = QLatin1Char(','));

// A file's bytes decoded as TextCodec::Decode does (the byte-order mark honoured, UTF-8 found) and split.
QList<QStringList> SplitRecordBytes(const QByteArray &bytes, QChar separator = QLatin1Char(','));
// The bytes of a delimited file as TextCodec::Encode forms them.
QByteArray RecordBytes(const QList<QStringList> &records, QChar separator = QLatin1Char(','));

// Reads a whole file (EInOutError when it cannot be read or is larger than maxBytes, when not negative).
QList<QStringList> ReadRecords(const QString &fileName, QChar separator = QLatin1Char(','), qint64 maxBytes = -1);
// Writes the records whole through TextFiles::WriteFileWhole.
void WriteRecords(const QString &fileName, const QList<QStringList> &records, QChar separator = QLatin1Char(','));

} // namespace Delimited
