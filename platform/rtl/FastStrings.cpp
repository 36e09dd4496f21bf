/*
 * Searches and replaces text while translating between the callers' 1-based positions and Qt's
 * 0-based indexes. The position functions only pick a direction and a case rule; Forward and
 * Backward do the bounds checks and the conversion, and Qt's -1 for no match becomes 0 through the
 * final + 1.
 */
#include "platform/rtl/FastStrings.h"

#include <QStringMatcher>

namespace FastStrings {

namespace {

int Forward(const QString &source, const QString &find, int startPos, Qt::CaseSensitivity cs)
{
    // Qt finds an empty text at an index, so an empty find has to be answered with 0 here.
    if (find.isEmpty() || startPos > source.size())
        return 0;
    const qsizetype from = std::max(startPos, 1) - 1;
    return int(source.indexOf(find, from, cs)) + 1;
}

int Backward(const QString &source, const QString &find, int startPos, Qt::CaseSensitivity cs)
{
    if (find.isEmpty() || startPos < 1 || find.size() > source.size())
        return 0;
    // The last position where find still fits is size - find.size() + 1: for "abcabc" and "abc"
    // with startPos 6, min(6, 4) - 1 gives index 3, and the result is 4.
    const qsizetype from = std::min<qsizetype>(startPos, source.size() - find.size() + 1) - 1;
    return int(source.lastIndexOf(find, from, cs)) + 1;
}

} // namespace

int FastPos(const QString &source, const QString &find, int startPos)
{
    return Forward(source, find, startPos, Qt::CaseSensitive);
}

int FastPosNoCase(const QString &source, const QString &find, int startPos)
{
    return Forward(source, find, startPos, Qt::CaseInsensitive);
}

int FastPosBack(const QString &source, const QString &find, int startPos)
{
    return Backward(source, find, startPos, Qt::CaseSensitive);
}

int FastPosBackNoCase(const QString &source, const QString &find, int startPos)
{
    return Backward(source, find, startPos, Qt::CaseInsensitive);
}

int FastPosBack(const QString &source, const QString &find)
{
    return Backward(source, find, int(source.size()), Qt::CaseSensitive);
}

int FastPosBackNoCase(const QString &source, const QString &find)
{
    return Backward(source, find, int(source.size()), Qt::CaseInsensitive);
}

QString FastReplace(const QString &source, const QString &find, const QString &replace, bool caseSensitive)
{
    if (find.isEmpty())
        return source;
    const QStringMatcher matcher(find, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = matcher.indexIn(source, from);
        if (hit < 0)
            break;
        out += QStringView(source).mid(from, hit - from);
        out += replace;
        from = hit + find.size();
    }
    // find is not empty, so a hit moves from to at least 1; 0 here means there was no match.
    if (from == 0)
        return source;
    out += QStringView(source).mid(from);
    return out;
}

} // namespace FastStrings
