#pragma once
// The split of a comma-separated text the register's lists and the animal file imports share, on its own so that
// the fuzz target takes it without the database: commas outside double quotes separate values, double-quote
// characters are dropped and each value is trimmed; a final empty value is kept only when the text ends with a
// comma; an empty text gives none.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace CommaText {

// One value: the characters from From to To, double quotes dropped, trimmed.
inline QString Value(const QString &Text, qsizetype From, qsizetype To, bool HasQuote)
{
    if (!HasQuote)
        return QStringView(Text).mid(From, To - From).trimmed().toString();
    QString value;
    value.reserve(To - From);
    for (qsizetype i = From; i < To; ++i)
        if (Text[i] != QLatin1Char('"'))
            value += Text[i];
    return value.trimmed();
}

inline QStringList Split(const QString &Text)
{
    QStringList items;
    if (Text.isEmpty())
        return items;
    const qsizetype n = Text.size();
    bool quoted = false, hasQuote = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            hasQuote = true;
        } else if (c == QLatin1Char(',') && !quoted) {
            items << Value(Text, start, i, hasQuote);
            start = i + 1;
            hasQuote = false;
        }
    }
    QString last = Value(Text, start, n, hasQuote);
    if (!last.isEmpty() || Text.endsWith(QLatin1Char(',')))
        items << std::move(last);
    return items;
}

} // namespace CommaText
