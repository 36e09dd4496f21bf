#include "vek/animalio/ImportText.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Win1252.h"

#include <algorithm>

namespace ImportText {

QStringList SplitImportBytes(const QByteArray &Bytes, const QString &FileName)
{
    if (Bytes.contains('\0'))
        throw EInOutError(QStringLiteral("Cannot import file \"%1\". It is not a text file.").arg(FileName));
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = Bytes.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && Bytes[end] != '\r' && Bytes[end] != '\n')
            ++end;
        if (end - start > kMaxLineBytes)
            throw EInOutError(QStringLiteral("Cannot import file \"%1\". Line %2 is longer than 1 MB.")
                                  .arg(FileName, QString::number(lines.size() + 1)));
        lines << Win1252::Decode(Bytes.constData() + start, end - start);
        if (end < n && Bytes[end] == '\r' && end + 1 < n && Bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

std::vector<QStringList> SplitFixedWidth(const QStringList &Lines, int LinesBefore,
                                         const std::vector<std::pair<int, int>> &Positions)
{
    std::vector<QStringList> out;
    for (qsizetype i = std::max(0, LinesBefore); i < Lines.size(); ++i) {
        const QString &text = Lines[i];
        if (text.isEmpty())
            continue;
        QStringList values;
        for (const auto &[start, end] : Positions) {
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
