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

bool IsBlank(QChar c, QChar separator)
{
    return (c == QLatin1Char(' ') || c == QLatin1Char('\t')) && c != separator;
}

bool NeedsQuotes(const QString &value, QChar separator)
{
    if (value.isEmpty())
        return false;
    if (IsBlank(value.front(), separator) || IsBlank(value.back(), separator))
        return true;
    return std::any_of(value.begin(), value.end(),
                       [&](QChar c) { return c == separator || c == kQuote || IsLineEnd(c); });
}

// The text from i up to the separator or a line end, trimmed of blanks; leaves i there.
QString UnquotedRun(const QString &text, qsizetype &i, QChar separator)
{
    const qsizetype n = text.size();
    while (i < n && IsBlank(text[i], separator))
        ++i;
    const qsizetype start = i;
    while (i < n && text[i] != separator && !IsLineEnd(text[i]))
        ++i;
    qsizetype end = i;
    while (end > start && IsBlank(text[end - 1], separator))
        --end;
    return text.mid(start, end - start);
}

// The value from i on; leaves i at the separator, a line end or the end of the text.
QString ReadValue(const QString &text, qsizetype &i, QChar separator)
{
    const qsizetype n = text.size();
    while (i < n && IsBlank(text[i], separator))
        ++i;
    if (i < n && text[i] == kQuote) {
        QString value;
        ++i;
        while (i < n) {
            if (text[i] == kQuote) {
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
        return value + UnquotedRun(text, i, separator);
    }
    return UnquotedRun(text, i, separator);
}

} // namespace

QString JoinRecord(const QStringList &values, QChar separator)
{
    // A record of one empty value would otherwise read back as one of none.
    if (values.size() == 1 && values.front().isEmpty())
        return QString(2, kQuote);
    QString out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += separator;
        const QString &v = values[i];
        if (!NeedsQuotes(v, separator)) {
            out += v;
            continue;
        }
        out += kQuote;
        for (const QChar c : v) {
            out += c;
            if (c == kQuote)
                out += kQuote;
        }
        out += kQuote;
    }
    return out;
}

QString JoinRecords(const QList<QStringList> &records, QChar separator)
{
    QString out;
    for (const QStringList &record : records)
        out += JoinRecord(record, separator) + QLatin1String("\r\n");
    return out;
}

QList<QStringList> SplitRecords(const QString &text, QChar separator)
{
    QList<QStringList> records;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        QStringList record;
        if (!IsLineEnd(text[i])) {
            for (;;) {
                record << ReadValue(text, i, separator);
                if (i < n && text[i] == separator) {
                    ++i;
                    continue;
                }
                break;
            }
        }
        records << record;
        if (i < n && text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        ++i;
    }
    return records;
}

QStringList SplitRecord(const QString &line, QChar separator)
{
    return SplitRecords(line, separator).value(0);
}

QList<QStringList> SplitRecordBytes(const QByteArray &bytes, QChar separator)
{
    return SplitRecords(TextCodec::Decode(bytes), separator);
}

QByteArray RecordBytes(const QList<QStringList> &records, QChar separator)
{
    return TextCodec::Encode(JoinRecords(records, separator));
}

QList<QStringList> ReadRecords(const QString &fileName, QChar separator, qint64 maxBytes)
{
    return SplitRecordBytes(TextFiles::ReadAllBytes(fileName, maxBytes), separator);
}

void WriteRecords(const QString &fileName, const QList<QStringList> &records, QChar separator)
{
    TextFiles::WriteFileWhole(fileName, RecordBytes(records, separator));
}

} // namespace Delimited
