#include "platform/db/DataVersion.h"

#include "platform/db/DBTables.h"
#include "platform/db/Engine.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QThread>

#include <sqlite3.h>

namespace {

// What another connection last committed to each schema's file, as read in this pass of the event loop. SQLite
// tells it only by taking the file's lock and giving it back (system calls at every read of a setting); one pass
// of work reads it once, and sees another program's commit from the next pass on, as if the pass had read the
// file in one transaction. This connection's own writes are told by its change count at every call. Without an
// event loop (a tool, a test without an application) every call reads the file.
struct TKnownVersion {
  const void* Connection = nullptr;
  quint64 Files = 0;
  qint64 Version = -1;
};

struct TPassCache {
  QHash<QString, TKnownVersion> Known;  // by schema name
  QPointer<QAbstractEventDispatcher> Dispatcher;
};

TPassCache& Cache() {
  static TPassCache cache;
  return cache;
}

// Whether this call may use what the pass read: on the application's own thread with its event loop's
// dispatcher, which forgets the pass's readings each time it wakes to work.
bool PassKept() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return false;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread());
  if (!dispatcher) return false;
  TPassCache& cache = Cache();
  if (cache.Dispatcher != dispatcher) {
    cache.Known.clear();
    cache.Dispatcher = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [] { Cache().Known.clear(); });
  }
  return true;
}

qint64 ReadFileVersion(const QString& schema) {
  TCachedStatement st(QStringLiteral("PRAGMA %1.data_version").arg(SqlName(schema)));
  return st.Step() ? sqlite3_column_int64(st.Handle(), 0) : -1;
}

}  // namespace

namespace {

TDataVersion Read(TDatabase& database, bool fresh) {
  database.Open();
  TEngine& engine = TEngine::Instance();
  TDataVersion v;
  v.Connection = engine.Handle();
  const QString schema = database.Schema();
  if (PassKept()) {
    TKnownVersion& known = Cache().Known[schema];
    if (fresh || known.Connection != v.Connection || known.Files != engine.FilesGeneration() || known.Version < 0)
      known = {v.Connection, engine.FilesGeneration(), ReadFileVersion(schema)};
    v.FileVersion = known.Version;
  } else {
    v.FileVersion = ReadFileVersion(schema);
  }
  v.Changes = sqlite3_total_changes64(engine.Handle());
  v.InTransaction = sqlite3_get_autocommit(engine.Handle()) == 0;
  return v;
}

}  // namespace

TDataVersion DataVersion::Of(TDatabase& database) { return Read(database, false); }

TDataVersion DataVersion::Fresh(TDatabase& database) { return Read(database, true); }
