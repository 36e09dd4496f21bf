#pragma once
// Names a user may type or a file manager may give a folder that look like SQL: quotes of both kinds, keywords the
// text helpers search for, statement and comment marks, argument markers, LIKE wildcards, brackets and letters
// outside ASCII. Every helper that puts a name into SQL text, or looks a row up by name, is run over all of them.

#include <QString>
#include <QStringList>

namespace TestSupport {

inline QStringList HostileNames()
{
    return {
        QStringLiteral("O'Neil \"Jo\""),
        QStringLiteral("Jo;  O'Neil"),
        QStringLiteral("Say \"Hi\""),
        QStringLiteral("Lower Union Flat"),
        QStringLiteral("Centre Pivot 1"),
        QStringLiteral("Order By Hill"),
        QStringLiteral("Top;Bottom"),
        QStringLiteral("Creek -- East"),
        QStringLiteral("Dam /* old"),
        QStringLiteral("Where Group By"),
        QStringLiteral("Hive 10%2 frames"),
        QStringLiteral("Nuc %3 %1"),
        QStringLiteral("50%"),
        QStringLiteral("[North] Block"),
        QStringLiteral("Éclat Süd"),
        QStringLiteral("Back paddock"),
    };
}

} // namespace TestSupport
