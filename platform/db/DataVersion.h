#pragma once

// Lets a reader that keeps a database's rows in memory tell whether they may have changed since it read them:
// another connection or process committed to the file (SQLite's data_version), or this process wrote through its
// own connection (to any file: a conservative test, but a cheap one). Another connection's commit is seen from the
// next pass of the application's event loop on: within one pass the file's version is read once.

#include <QtGlobal>

class TDatabase;

struct TDataVersion {
  const void* Connection = nullptr;
  qint64 FileVersion = -1;
  qint64 Changes = -1;
  // Rows read inside a transaction may yet be rolled back: a reader should not keep them.
  bool InTransaction = false;

  bool SameData(const TDataVersion& other) const {
    return Connection == other.Connection && FileVersion == other.FileVersion && Changes == other.Changes &&
           Connection != nullptr;
  }
};

namespace DataVersion {
// The database's version now (opening it when needed).
TDataVersion Of(TDatabase& database);
// The same, read from the file whatever this pass read before: what a write goes by (a row another program
// deleted a moment ago must not be edited as if it were still there). Later calls of the pass take it on.
TDataVersion Fresh(TDatabase& database);
}  // namespace DataVersion
