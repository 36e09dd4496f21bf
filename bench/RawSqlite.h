#pragma once
// The bare SQLite connection a bench compares the data layer with, opened with the layer's own settings: no
// connection mutex (the program has one thread on it), its lookaside, the rollback journal at full sync and its
// page cache. A baseline opened with SQLite's defaults would measure a difference of settings, not the layer.

#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace RawSqlite {

inline sqlite3* Open(const QString& File, int Flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(File).constData(), &db, Flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 1200, 1000);
  sqlite3_busy_timeout(db, 10000);
  if (!(Flags & SQLITE_OPEN_READONLY))
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
  return db;
}

}  // namespace RawSqlite
