/*
 * Writes lists of values as separated lines and reads them back. Writing decides value by value
 * whether quotes are needed, joins values into records and records into text, then encodes that
 * text for a file. Reading runs through one scanner, ForEachRecord, which moves a single index
 * over the text and hands over each record with its bounds; the split functions differ in what
 * they keep of it. A text reads back correctly only with the separator it was written with, since
 * quoting looks at that one alone.
 */
#include "platform/rtl/Delimited.h"

#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFiles.h"

#include <algorithm>

namespace Delimited {

namespace {

constexpr QChar kQuote = QLatin1Char('"');

bool IsLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// A tab or space that serves as separator is not a blank; otherwise trimming would swallow the
// empty values between two tabs.
bool IsBlank(QChar c, QStringView separators)
{
    return (c == QLatin1Char(' ') || c == QLatin1Char('\t')) && !separators.contains(c);
}

} // namespace

bool NeedsQuotes(const QString &value, QChar separator)
{
    // An empty value is written as nothing and reads back as empty between separators; JoinRecord
    // handles the one case where that fails. The test also guards front() and back(), which need a
    // character.
    if (value.isEmpty())
        return false;
    const QStringView sep(&separator, 1);
    if (IsBlank(value.front(), sep) || IsBlank(value.back(), sep))
        return true;
    return std::any_of(value.begin(), value.end(),
                       [&](QChar c) { return c == separator || c == kQuote || IsLineEnd(c); });
}

QString Quoted(const QString &value, QChar quote)
{
    QString out;
    out.reserve(value.size() + 2);
    out += quote;
    for (const QChar c : value) {
        out += c;
        // The second copy makes a quote inside the value readable: a"b becomes "a""b".
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

namespace {

bool MustQuote(const QString &value, QChar separator, TQuoting quoting)
{
    // Blanks mode quotes for a space or control character anywhere, so a b is quoted here but not
    // under AsNeeded.
    if (quoting == TQuoting::Blanks && std::any_of(value.begin(), value.end(), [](QChar c) { return c.unicode() <= ' '; }))
        return true;
    return NeedsQuotes(value, separator);
}

// The text from i up to the separator or a line end, trimmed of blanks; leaves i there.
QString UnquotedRun(const QString &text, qsizetype &i, QStringView separators)
{
    const qsizetype n = text.size();
    while (i < n && IsBlank(text[i], separators))
        ++i;
    const qsizetype start = i;
    // A quote met here is ordinary text, because only a quote at the start of a value opens
    // quoting: ab"c reads as it stands.
    while (i < n && !separators.contains(text[i]) && !IsLineEnd(text[i]))
        ++i;
    qsizetype end = i;
    // Stopping at start keeps the length from going negative when the value is empty.
    while (end > start && IsBlank(text[end - 1], separators))
        --end;
    return text.mid(start, end - start);
}

// The value from i on; leaves i at the separator, a line end or the end of the text.
QString ReadValue(const QString &text, qsizetype &i, QStringView separators)
{
    const qsizetype n = text.size();
    // Blanks before an opening quote are skipped, so the quote is still recognised after a
    // separator and a space.
    while (i < n && IsBlank(text[i], separators))
        ++i;
    if (i < n && text[i] == kQuote) {
        QString value;
        ++i;
        while (i < n) {
            if (text[i] == kQuote) {
                // Two quotes in a row stand for one and stay inside the value; a single one closes
                // it. Separators and line ends met before that are copied as text.
                if (i + 1 < n && text[i + 1] == kQuote) {
                    value += kQuote;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            value += text[i++];
        }
        // Text after the closing quote (not written by the program) is kept, blanks around it trimmed.
        return value + UnquotedRun(text, i, separators);
    }
    return UnquotedRun(text, i, separators);
}

} // namespace

QString JoinRecord(const QStringList &values, QChar separator, TQuoting quoting)
{
    // A record of one empty value would otherwise read back as one of none.
    if (values.size() == 1 && values.front().isEmpty())
        return QString(2, kQuote);
    QString out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += separator;
        const QString &v = values[i];
        out += MustQuote(v, separator, quoting) ? Quoted(v) : v;
    }
    return out;
}

QString JoinRecords(const QList<QStringList> &records, QChar separator, TQuoting quoting)
{
    QString out;
    for (const QStringList &record : records)
        out += JoinRecord(record, separator, quoting) + QLatin1String("\r\n");
    return out;
}

// Reads the records of the text, handing each to take with its values and where its text starts and ends.
template <typename Take> void ForEachRecord(const QString &text, QStringView separators, Take take)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        QStringList record;
        // Kept before any value is read, so that SplitRecordTexts can cut out the record with its
        // quotes and blanks.
        const qsizetype start = i;
        if (!IsLineEnd(text[i])) {
            for (;;) {
                record << ReadValue(text, i, separators);
                // After a separator another value is always read, even at the end of the text, so
                // "a," gives two values, the second empty.
                if (i < n && separators.contains(text[i])) {
                    ++i;
                    continue;
                }
                break;
            }
        }
        take(std::move(record), start, i);
        // ReadValue stops only at a separator, a line end or the end of the text, so i is now at
        // one of the last two. CR LF is stepped over as one line end; without this the LF would
        // count as an empty record.
        if (i < n && text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        ++i;
    }
}

QList<QStringList> SplitRecords(const QString &text, QStringView separators)
{
    QList<QStringList> records;
    ForEachRecord(text, separators, [&](QStringList &&record, qsizetype, qsizetype) { records << std::move(record); });
    return records;
}

QStringList SplitRecord(const QString &line, QStringView separators)
{
    // Empty text holds no records, and value(0) then gives an empty list where indexing would
    // fail.
    return SplitRecords(line, separators).value(0);
}

QStringList SplitRecordTexts(const QString &text, QStringView separators)
{
    QStringList texts;
    // The values are parsed and then discarded, because only parsing shows which line ends lie
    // inside quotes.
    ForEachRecord(text, separators,
                  [&](QStringList &&, qsizetype start, qsizetype end) { texts << text.mid(start, end - start); });
    return texts;
}

QList<QStringList> SplitRecordBytes(const QByteArray &bytes, QStringView separators)
{
    return SplitRecords(TextCodec::Decode(bytes), separators);
}

QByteArray RecordBytes(const QList<QStringList> &records, QChar separator)
{
    // Uses the default quoting, AsNeeded, as WriteRecords therefore does too.
    return TextCodec::Encode(JoinRecords(records, separator));
}

QList<QStringList> ReadRecords(const QString &fileName, QStringView separators, qint64 maxBytes)
{
    return SplitRecordBytes(TextFiles::ReadAllBytes(fileName, maxBytes), separators);
}

void WriteRecords(const QString &fileName, const QList<QStringList> &records, QChar separator)
{
    // All the bytes are formed before the file function is called, so an exception while joining
    // or encoding comes before any writing.
    TextFiles::WriteFileWhole(fileName, RecordBytes(records, separator));
}

} // namespace Delimited
