#pragma once
// A statement run on a database file past the data layer, as a test arranges what the layer never writes itself
// (a trigger that injects a fault, for example).

#include <QString>

#include <gtest/gtest.h>

#include <sqlite3.h>

inline void RawSQL(const QString &File, const QString &SQL)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(File.toUtf8().constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, SQL.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << SQL.toStdString();
}

// The first column of the first row of SQL as a fresh connection reads File (after a crash a hot journal is rolled
// back first); "<no database>", "<none>" or SQLite's message when there is nothing to read.
inline QString RawScalar(const QString &File, const char *SQL)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(File.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("<no database>");
    }
    sqlite3_stmt *statement = nullptr;
    QString value = QStringLiteral("<none>");
    if (sqlite3_prepare_v2(db, SQL, -1, &statement, nullptr) != SQLITE_OK)
        value = QString::fromUtf8(sqlite3_errmsg(db));
    else if (sqlite3_step(statement) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}
