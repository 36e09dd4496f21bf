#pragma once
// What the kill tests of the animal imports compare: the rows of chosen tables of a client file as text, and the
// file's integrity once it is opened for writing again.

#include <QString>
#include <QStringList>

#include <initializer_list>

#include <sqlite3.h>

// Every row of the tables, as text.
inline QString DumpTables(const QString &File, std::initializer_list<const char *> Tables)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString text;
    for (const char *table : Tables) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(table)).toUtf8().constData(),
                           -1, &s, nullptr);
        text += QLatin1String(table) + u'\n';
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                text += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i))) + u'|';
            text += u'\n';
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return text;
}

// The rows of a query, each its values joined by "|".
inline QStringList RowsOf(const QString &File, const QString &SQL)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, SQL.toUtf8().constData(), -1, &s, nullptr);
    QStringList rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList values;
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)));
        rows << values.join(u'|');
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// Opened for writing, as the program opens it next: a killed writer's journal is rolled back first.
inline QString IntegrityOf(const QString &File)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    QString result = sqlite3_step(s) == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)))
                                                   : QString();
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}
