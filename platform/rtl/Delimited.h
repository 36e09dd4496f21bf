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
#include <QStringView>

namespace Delimited {

// How much is quoted: what needs it, or (the comma-text form some files keep) also every value holding a blank or a
// control character.
enum class TQuoting { AsNeeded, Blanks };

// True when the value must be quoted to read back (a separator, a double quote, a line end, blanks at either end).
bool NeedsQuotes(const QString &value, QChar separator = QLatin1Char(','));
// The value in quotes, each quote inside doubled.
QString Quoted(const QString &value, QChar quote = QLatin1Char('"'));

// One record's line, without a line end.
QString JoinRecord(const QStringList &values, QChar separator = QLatin1Char(','),
                   TQuoting quoting = TQuoting::AsNeeded);
// Every record's line followed by CR LF.
QString JoinRecords(const QList<QStringList> &records, QChar separator = QLatin1Char(','),
                    TQuoting quoting = TQuoting::AsNeeded);

// Readers take the characters that separate values (any one of them does; most files have one).
//
// The records of a text. Records end at CR LF, LF or CR outside quotes; an empty line is a record of no values; a
// final line end adds no record. A quote left open runs to the end of the text.
QList<QStringList> SplitRecords(const QString &text, QStringView separators = u",");
// The values of one line (line ends in it outside quotes end the record read).
QStringList SplitRecord(const QString &line, QStringView separators = u",");
// The text of each record as it stands in the text, its line end left off (quoted line ends stay in it): for
// imports that count and skip lines before they read values.
QStringList SplitRecordTexts(const QString &text, QStringView separators = u",");

// A file's bytes decoded as TextCodec::Decode does (the byte-order mark honoured, UTF-8 found) and split.
QList<QStringList> SplitRecordBytes(const QByteArray &bytes, QStringView separators = u",");
// The bytes of a delimited file as TextCodec::Encode forms them.
QByteArray RecordBytes(const QList<QStringList> &records, QChar separator = QLatin1Char(','));

// Reads a whole file (EInOutError when it cannot be read or is larger than maxBytes, when not negative).
QList<QStringList> ReadRecords(const QString &fileName, QStringView separators = u",", qint64 maxBytes = -1);
// Writes the records whole through TextFiles::WriteFileWhole.
void WriteRecords(const QString &fileName, const QList<QStringList> &records, QChar separator = QLatin1Char(','));

} // namespace Delimited
