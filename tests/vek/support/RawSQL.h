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
