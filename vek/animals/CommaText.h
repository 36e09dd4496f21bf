#pragma once
// The split of a comma-separated text the register's lists and the animal file imports share, on its own so that
// the fuzz target takes it without the database: commas outside double quotes separate values, double-quote
// characters are dropped and each value is trimmed; a final empty value is kept only when the text ends with a
// comma; an empty text gives none.

#include <QString>
#include <QStringList>

namespace CommaText {

inline QStringList Split(const QString &Text)
{
    QStringList items;
    if (Text.isEmpty())
        return items;
    QString item;
    bool quoted = false;
    for (const QChar c : Text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            items << item.trimmed();
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.trimmed().isEmpty() || Text.endsWith(QLatin1Char(',')))
        items << item.trimmed();
    return items;
}

} // namespace CommaText
