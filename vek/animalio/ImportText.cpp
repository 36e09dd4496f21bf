/*
 * Turns a file's raw bytes into checked text, then lines, and cuts fixed-width lines into values.
 * SplitImportBytes goes through DecodeImportBytes, so its lines have passed the NUL and length
 * checks. That length check and TextFromLine both step with NextLine and so agree on where a line
 * starts.
 */
#include "vek/animalio/ImportText.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFiles.h"

#include <algorithm>

namespace ImportText {

namespace {

// Where the line after the one starting at From starts; Text.size() when it is the last.
qsizetype NextLine(const QString &Text, qsizetype From)
{
    const qsizetype n = Text.size();
    qsizetype end = From;
    while (end < n && Text[end] != u'\r' && Text[end] != u'\n')
        ++end;
    // CR LF counts as one line end: in "ab\r\ncd" the scan stops at 2, moves to 3, and 4 is
    // returned.
    if (end < n && Text[end] == u'\r' && end + 1 < n && Text[end + 1] == u'\n')
        ++end;
    return std::min(n, end + 1);
}

} // namespace

QString DecodeImportBytes(const QByteArray &Bytes, const QString &FileName)
{
    QString text = TextCodec::Decode(Bytes);
    // Checked after decoding, so the zero bytes that are half of a UTF-16 character do not count
    // as NULs.
    if (text.contains(QChar(0)))
        throw EInOutError(QStringLiteral("Cannot import file \"%1\". It is not a text file.").arg(FileName));
    qsizetype line = 0;
    for (qsizetype start = 0; start < text.size(); ++line) {
        const qsizetype next = NextLine(text, start);
        // The length includes the line end. The loop always ends, because NextLine returns at
        // least start + 1 while text remains.
        if (next - start > kMaxLineBytes)
            throw EInOutError(QStringLiteral("Cannot import file \"%1\". Line %2 is longer than 1 MB.")
                                  .arg(FileName, QString::number(line + 1)));
        start = next;
    }
    return text;
}

QStringList SplitImportBytes(const QByteArray &Bytes, const QString &FileName)
{
    return TextFiles::SplitLines(DecodeImportBytes(Bytes, FileName));
}

QString TextFromLine(const QString &Text, qsizetype Line)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < Line && start < Text.size(); ++i)
        start = NextLine(Text, start);
    return Text.mid(start);
}

std::vector<QStringList> SplitFixedWidth(const QStringList &Lines, int LinesBefore,
                                         const std::vector<std::pair<int, int>> &Positions)
{
    std::vector<QStringList> out;
    for (qsizetype i = std::max(0, LinesBefore); i < Lines.size(); ++i) {
        const QString &text = Lines[i];
        // Empty lines give no row, so a row's index can be lower than its line's index.
        if (text.isEmpty())
            continue;
        QStringList values;
        for (const auto &[start, end] : Positions) {
            // Positions count from 1: the pair (3, 6) on "AB1234X" reads four characters from
            // index 2, "1234". A pair beyond the line still adds an empty value, which keeps later
            // columns in place.
            const qsizetype from = qsizetype(start) - 1;
            if (start == end)
                values << text.mid(from, 1);
            else
                values << text.mid(from, qsizetype(end) - start + 1).trimmed();
        }
        out.push_back(std::move(values));
    }
    return out;
}

} // namespace ImportText
