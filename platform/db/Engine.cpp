#include "platform/db/Engine.h"
#include "platform/db/WriteFaults.h"

#include "platform/db/DB.h"
#include "platform/db/SqlLexer.h"
#include "platform/rtl/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

// The undo log of a database's part of a shared transaction reads old rows through the pre-update hook, which
// Debian's SQLite is built with.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/JetFunctions.h"

namespace {

// Debian's SQLite allows 10 attachments.
constexpr int MaxAttached = 10;
// Another program's lock is waited for two seconds: the question whether to try again follows that soon, and each
// try again waits as long.
int BusyTimeoutMs = 2000;

// Reset explicitly when the statics go at exit: a plain static pointer may keep its dangling value (the compiler
// may drop the store after the deletion), and databases destroyed later would then reach a freed engine.
struct TEngineHolder {
  std::unique_ptr<TEngine> Engine;
  ~TEngineHolder() { Engine.reset(); }
};

std::unique_ptr<TEngine>& EngineInstance() {
  static TEngineHolder holder;
  return holder.Engine;
}

QString Lower(const QString& s) { return s.toLower(); }

QString NocaseKey(const char* name) { return name ? NocaseKey(QString::fromUtf8(name)) : QString(); }

// Whether the engine keeps any statement that changes names (TEngine::FChangingStatements is not empty): every
// other step then goes by without a look-up.
bool ChangingStatementsKept = false;

// Opens the lock file and takes a shared lock on it. A lock taken on a file that a detaching process unlinked
// meanwhile would be seen by nobody, so the lock must be on the file the name still names. -1 when the folder
// cannot be written (nobody can delete the database there either).
int TakeSharedLock(const QString& path) {
  const QByteArray name = QFile::encodeName(TEngine::LockFileName(path));
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat held {}, named {};
    if (::flock(fd, LOCK_SH) == 0 && ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev)
      return fd;
    ::close(fd);
  }
  return -1;
}

// Releases the lock; the last holder removes the file.
void ReleaseLock(int fd, const QString& path) {
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(QFile::encodeName(TEngine::LockFileName(path)).constData());
  ::close(fd);
}

// A statement that may fail half-way keeps the pages it changes in a statement journal, by default in memory up
// to 64 KiB and then in a temporary file. Once one statement of a transaction has spilled, the file stays until
// the transaction ends and every later statement writes its pages there, a system call each: a long transaction
// (a rebuild of thousands of events) spent a third of its time writing that file. Statement journals stay in
// memory (a larger spill size would not do: SQLite allocates the journal in chunks of that size, for every
// statement). The setting is taken only before SQLite starts, so it is made as the program starts.
const int StatementJournalInMemory = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, -1);
// SQLite counts the memory it holds under a global mutex on every allocation and free; nothing reads the counts,
// and reading a file's schema (tens of thousands of small allocations for the main dataset's) paid a mutex
// lock and unlock for each. Taken only before SQLite starts, like the setting above.
const int NoMemoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

// Generations of kept statements, unique across engines (tests close and reopen the engine).
quint64 NewStatementGeneration() {
  static quint64 last = 0;
  return ++last;
}

QString SchemaNameFor(const QString& preferred) {
  QString s;
  for (QChar c : preferred)
    if (c.isLetterOrNumber() || c == '_') s += c.toLower();
  if (s.isEmpty() || s[0].isDigit()) s.prepend(QStringLiteral("db"));
  if (s == QLatin1String("main") || s == QLatin1String("temp")) s += QStringLiteral("_db");
  return s;
}

}  // namespace

namespace {

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

}  // namespace

bool operator==(const TNocaseName& a, const TNocaseName& b) noexcept {
  const qsizetype n = a.Name.size();
  if (n != b.Name.size()) return false;
  const auto* x = reinterpret_cast<const char16_t*>(a.Name.constData());
  const auto* y = reinterpret_cast<const char16_t*>(b.Name.constData());
  for (qsizetype i = 0; i < n; ++i)
    if (x[i] != y[i] && FoldAscii(x[i]) != FoldAscii(y[i])) return false;
  return true;
}

size_t qHash(const TNocaseName& key, size_t seed) noexcept {
  // Four characters at a time, each with bit 5 set: that folds the ASCII letters (and a few other characters
  // with them, which a hash may do), so that names equal but for case hash alike.
  const qsizetype n = key.Name.size();
  const char* text = reinterpret_cast<const char*>(key.Name.constData());
  quint64 h = quint64(seed) ^ (quint64(n) * 0x9E3779B97F4A7C15ULL);
  for (qsizetype i = 0; i < n; i += 4) {
    quint64 word = 0;
    std::memcpy(&word, text + 2 * i, size_t(2 * std::min<qsizetype>(4, n - i)));
    h = (h ^ (word | 0x0020002000200020ULL)) * 0xFF51AFD7ED558CCDULL;
    h ^= h >> 29;
  }
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ULL;
  return size_t(h ^ (h >> 33));
}

QString SqlName(const QString& name) {
  QString n = name;
  n.replace(QLatin1Char(']'), QLatin1String("]]"));
  return QLatin1Char('[') + n + QLatin1Char(']');
}

// ---------------------------------------------------------------------------------------------------------------

TStatement::TStatement(sqlite3* db, const QString& sql) : FDb(db), FSql(sql) {
  const QByteArray utf8 = sql.toUtf8();
  const auto& engine = EngineInstance();
  const int rc = engine && engine->Handle() == db
                     ? engine->Prepare(utf8, 0, &FStmt)
                     : sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &FStmt, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    const int code = sqlite3_extended_errcode(db);
    TEngine::Finalize(FStmt);
    FStmt = nullptr;
    throw EDBEngineError(msg + QStringLiteral("\nStatement: ") + sql, code, sql);
  }
  if (!FStmt) throw EDBEngineError(QStringLiteral("Empty statement"), SQLITE_MISUSE, sql);
}

TStatement::~TStatement() { TEngine::Finalize(FStmt); }

int BindVariant(sqlite3_stmt* stmt, int index, const QVariant& v) {
  if (v.isNull()) return sqlite3_bind_null(stmt, index);
  // The kinds a parameter mostly holds are read as they are, without the variant's conversion.
  switch (v.typeId()) {
    case QMetaType::Int: return sqlite3_bind_int64(stmt, index, *static_cast<const int*>(v.constData()));
    case QMetaType::LongLong:
      return sqlite3_bind_int64(stmt, index, *static_cast<const qlonglong*>(v.constData()));
    case QMetaType::Double: return sqlite3_bind_double(stmt, index, *static_cast<const double*>(v.constData()));
    default: break;
  }
  switch (v.typeId()) {
    case QMetaType::Bool:
      return sqlite3_bind_int(stmt, index, v.toBool() ? -1 : 0);
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
      return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
      return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      return sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDate:
      return sqlite3_bind_double(stmt, index, SysUtils::QDateToDateTime(v.toDate()));
    case QMetaType::QDateTime:
      return sqlite3_bind_double(stmt, index, SysUtils::QDateTimeToDateTime(v.toDateTime()));
    default: {
      const QByteArray t = v.toString().toUtf8();
      return sqlite3_bind_text64(stmt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
}

namespace {

// The statement as a message shows it: with the values it was run with (values lifted out of the text are
// bound), unless they make it long.
QString ShownStatement(sqlite3_stmt* stmt, const QString& sql) {
  if (sqlite3_bind_parameter_count(stmt) == 0) return sql;
  char* expanded = sqlite3_expanded_sql(stmt);
  QString shown = sql;
  if (expanded && qstrlen(expanded) <= 4000) shown = QString::fromUtf8(expanded);
  sqlite3_free(expanded);
  return shown;
}

}  // namespace

namespace {

bool StepPlain(sqlite3_stmt* stmt, const QString& sql) {
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  sqlite3* db = sqlite3_db_handle(stmt);
  const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
  const int code = sqlite3_extended_errcode(db);
  const QString shown = ShownStatement(stmt, sql);
  sqlite3_reset(stmt);
  // A conflict clause ROLLBACK or an I/O error may have ended the transaction: its owners must learn so.
  if (auto& e = EngineInstance(); e && e->Handle() == db) e->CheckTransactionEnded(msg);
  throw EDBEngineError(msg + QStringLiteral("\nStatement: ") + shown, code, sql);
}

}  // namespace

bool StepStatement(sqlite3_stmt* stmt, const QString& sql) {
  // A statement that creates or drops names starts a run: the engine keeps its names right.
  if (ChangingStatementsKept && !sqlite3_stmt_busy(stmt))
    if (const auto& e = EngineInstance(); e && e->Handle() == sqlite3_db_handle(stmt))
      return e->StepChangingNames(stmt, sql);
  return StepPlain(stmt, sql);
}

void TStatement::Bind(int index, const QVariant& v) {
  if (BindVariant(FStmt, index, v) != SQLITE_OK) TEngine::Instance().Fail(FSql);
}

bool TStatement::Step() { return StepStatement(FStmt, FSql); }

void TStatement::Reset() { sqlite3_reset(FStmt); }

sqlite3_stmt* TStatement::Release() { return std::exchange(FStmt, nullptr); }

// ---------------------------------------------------------------------------------------------------------------

TEngine& TEngine::Instance() {
  auto& e = EngineInstance();
  if (!e) {
    e.reset(new TEngine());
    e->Open();
  }
  return *e;
}

void TEngine::Shutdown() { EngineInstance().reset(); }

bool TEngine::Running() { return EngineInstance() != nullptr; }

std::function<bool()>& BusyQuestion() {
  static std::function<bool()> ask;
  return ask;
}

void TEngine::SetBusyQuestion(std::function<bool()> ask) { BusyQuestion() = std::move(ask); }

namespace {
std::function<void()>& BusyWaitShown() {
  static std::function<void()> shown;
  return shown;
}
}  // namespace

void TEngine::SetBusyWaitShown(std::function<void()> shown) { BusyWaitShown() = std::move(shown); }

void TEngine::SetBusyTimeout(int ms) { BusyTimeoutMs = ms; }

int TEngine::BusyTimeout() { return BusyTimeoutMs; }

int TEngine::OnBusy(void*, int count) {
  constexpr int StepMs = 10;
  if (count == 0 && BusyWaitShown()) {
    try {
      BusyWaitShown()();
    } catch (...) {
      // The wait goes on whether or not it could be shown.
    }
  }
  if (count * StepMs >= BusyTimeoutMs) return 0;
  ::usleep(StepMs * 1000);
  return 1;
}

TEngine::TEngine()
    : FTranslationGeneration(NewStatementGeneration()),
      FStatementGeneration(NewStatementGeneration()),
      FFilesGeneration(NewStatementGeneration()) {}

TEngine::~TEngine() {
  ChangingStatementsKept = false;
  for (const auto& r : FReads) sqlite3_finalize(r->Stmt);
  for (auto& [key, kept] : FCatalogStatements)
    for (TKeptStatement* k : {&kept.Version, &kept.SavedQuery, &kept.ColumnFlags, &kept.Indexes}) sqlite3_finalize(k->Stmt);
  sqlite3_finalize(FTableInfo.Stmt);
  for (sqlite3_stmt* st : FStatements) sqlite3_finalize(st);
  if (FDb) {
    JetFunctions::Forget(FDb);
    sqlite3_close_v2(FDb);
  }
  for (const TAttachment& a : FAttached) ReleaseLock(a.LockFd, a.Path);
}

sqlite3_stmt* TEngine::Cached(const QString& sql) {
  if (sqlite3_stmt* st = FStatements.value(sql)) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return st;
  }
  if (FStatements.size() >= 64) {
    for (sqlite3_stmt* st : FStatements) Finalize(st);
    FStatements.clear();
    FStatementGeneration = NewStatementGeneration();
  }
  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  if (Prepare(utf8, SQLITE_PREPARE_PERSISTENT, &st) != SQLITE_OK) {
    Finalize(st);
    Fail(sql);
  }
  FStatements.insert(sql, st);
  return st;
}

void TEngine::FinalizeReads() {
  for (auto it = FReads.begin(); it != FReads.end();) {
    if (it.value()->Busy) {  // its reader finalizes it
      it.value()->Stmt = nullptr;
      ++it;
      continue;
    }
    Finalize(it.value()->Stmt);
    it = FReads.erase(it);
  }
}

namespace {

constexpr int MaxCachedReads = 48;

sqlite3_stmt* PrepareRead(TEngine& e, const QString& sql, unsigned flags) {
  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  if (e.Prepare(utf8, flags, &st) != SQLITE_OK) {
    sqlite3* db = e.Handle();
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    const int code = sqlite3_extended_errcode(db);
    TEngine::Finalize(st);
    throw EDBEngineError(msg + QStringLiteral("\nStatement: ") + sql, code, sql);
  }
  if (!st) throw EDBEngineError(QStringLiteral("Empty statement"), SQLITE_MISUSE, sql);
  return st;
}

}  // namespace

std::shared_ptr<TEngine::TRead> TEngine::KeepRead(const QString& sql, sqlite3_stmt* stmt) {
  if (FReads.size() >= MaxCachedReads) {
    auto oldest = FReads.end();
    for (auto r = FReads.begin(); r != FReads.end(); ++r)
      if (!r.value()->Busy && (oldest == FReads.end() || r.value()->Used < oldest.value()->Used)) oldest = r;
    if (oldest != FReads.end()) {
      Finalize(oldest.value()->Stmt);
      FReads.erase(oldest);
    }
  }
  auto r = std::make_shared<TRead>();
  r->Stmt = stmt;
  FReads.insert(sql, r);
  return r;
}

TReadStatement::TReadStatement(const QString& sql, TReadMemo* memo) : FSql(sql) {
  TEngine& e = TEngine::Instance();
  FEngine = &e;
  // An entry alive and not in use is in the cache (one dropped from it goes once its reader is done).
  if (memo && memo->Engine == &e) {
    auto kept = std::static_pointer_cast<TEngine::TRead>(memo->Read.lock());
    if (kept && !kept->Busy && kept->Stmt && memo->Sql == sql) {
      FRead = std::move(kept);
      FRead->Busy = true;
      FRead->Used = ++e.FReadClock;
      FStmt = FRead->Stmt;
      return;
    }
  }
  const auto it = e.FReads.constFind(sql);
  if (it != e.FReads.constEnd() && (it.value()->Busy || !it.value()->Stmt)) {
    // The same text read inside its own read (or a statement dropped while busy): a private one.
    FStmt = PrepareRead(e, sql, 0);
    FPrivate = true;
    return;
  }
  FRead = it == e.FReads.constEnd() ? e.KeepRead(sql, PrepareRead(e, sql, SQLITE_PREPARE_PERSISTENT)) : it.value();
  FRead->Busy = true;
  FRead->Used = ++e.FReadClock;
  FStmt = FRead->Stmt;
  if (memo) *memo = {FRead, sql, &e};
}

TReadStatement::~TReadStatement() {
  if (FPrivate) {
    TEngine::Finalize(FStmt);
    return;
  }
  // The engine finalized its statements as it closed.
  const auto& running = EngineInstance();
  if (!running || running.get() != FEngine) return;
  TEngine& e = *running;
  if (FRead->Stmt != FStmt) {  // dropped from the cache while in use: the entry goes with it
    TEngine::Finalize(FStmt);
    const auto it = e.FReads.find(FSql);
    if (it != e.FReads.end() && it.value() == FRead) e.FReads.erase(it);
    return;
  }
  sqlite3_reset(FStmt);
  sqlite3_clear_bindings(FStmt);
  FRead->Busy = false;
}

bool TReadStatement::Step() { return StepStatement(FStmt, FSql); }

std::shared_ptr<const void> TReadStatement::Shape() const {
  if (FPrivate || FRead->Stmt != FStmt) return nullptr;
  if (FRead->ShapeReprepares != sqlite3_stmt_status(FStmt, SQLITE_STMTSTATUS_REPREPARE, 0)) return nullptr;
  return FRead->Shape;
}

void TReadStatement::SetShape(std::shared_ptr<const void> shape) {
  if (FPrivate || FRead->Stmt != FStmt) return;
  FRead->Shape = std::move(shape);
  FRead->ShapeReprepares = sqlite3_stmt_status(FStmt, SQLITE_STMTSTATUS_REPREPARE, 0);
}

sqlite3_stmt* TEngine::Cached(const QString& sql, sqlite3_stmt*& memo, quint64& generation) {
  if (memo && generation == FStatementGeneration) {
    sqlite3_reset(memo);  // its user binds every parameter
    return memo;
  }
  memo = Cached(sql);
  generation = FStatementGeneration;
  return memo;
}

TCachedStatement::TCachedStatement(const QString& sql) : FStmt(TEngine::Instance().Cached(sql)), FSql(sql) {}

TCachedStatement::TCachedStatement(const QString& sql, sqlite3_stmt*& memo, quint64& generation)
    : FStmt(TEngine::Instance().Cached(sql, memo, generation)), FSql(sql) {}

TCachedStatement::~TCachedStatement() { sqlite3_reset(FStmt); }

void TCachedStatement::Bind(int index, const QVariant& v) {
  if (BindVariant(FStmt, index, v) != SQLITE_OK) TEngine::Instance().Fail(FSql);
}

bool TCachedStatement::Step() { return StepStatement(FStmt, FSql); }

void TEngine::Open() {
#if defined(__GLIBC__)
  // SQLite builds and frees a page cache for every temporary b-tree of a statement (IN lists, grouping,
  // sorting). With the C library's default trimming, the freed top of the heap went back to the system after
  // each statement and the next one faulted it in again page by page, which cost more than the statements
  // themselves; the heap now keeps what it freed (up to 64 MiB), and blocks up to 8 MiB come from the heap.
  mallopt(M_MMAP_THRESHOLD, 8 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  // The main database is an empty file of the engine's own: with an in-memory one SQLite writes no super-journal,
  // and a commit writing several attached files would be atomic in each file but not across them.
  FFolder = std::make_unique<TEngineFolder>();
  TEngineFolder::TidyLeftovers();
  // The connection serves the program's one thread, so it goes without SQLite's connection mutex, which every
  // call (each column of each row read) would otherwise take and release.
  WriteFaults::Install();
  if (sqlite3_open_v2(QFile::encodeName(FFolder->MainFile()).constData(), &FDb,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK)
    throw EDatabaseError(QStringLiteral("Cannot start the database engine: %1").arg(sqlite3_errmsg(FDb)));
  // The first write transaction of a zero-length file writes its header page: done now, unjournalled and unsynced
  // (it holds nothing), so that no commit of data writes the main database. (The super-journal beside it is
  // synced whatever the main database's level.)
  if (sqlite3_exec(FDb, "PRAGMA main.journal_mode=OFF; PRAGMA main.synchronous=OFF; BEGIN IMMEDIATE; COMMIT",
                   nullptr, nullptr, nullptr) != SQLITE_OK)
    throw EDatabaseError(QStringLiteral("Cannot start the database engine: %1").arg(sqlite3_errmsg(FDb)));
  // More lookaside than the default: the engine's functions, attached schemas and kept statements of this one
  // connection would otherwise fill it, and every trigger run of a write would then go to malloc.
  sqlite3_db_config(FDb, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 1200, 1000);
  sqlite3_busy_handler(FDb, &TEngine::OnBusy, this);
  sqlite3_extended_result_codes(FDb, 1);
  JetFunctions::Register(FDb);
  sqlite3_set_authorizer(FDb, &TEngine::WatchShapes, this);
  sqlite3_rollback_hook(FDb, &TEngine::RolledBack, this);
}

void TEngine::RolledBack(void* ctx) {
  auto* e = static_cast<TEngine*>(ctx);
  // A rollback may give a schema an old version number back: the names of the schemas whose names the transaction
  // changed go, read again as they are now. The others' names and version are what they were before it.
  const TTransactionChanges& t = e->FInTransaction;
  if (t.EverySchema || t.Unknown) {
    e->FSchemaNames.clear();
  } else if (!t.Schemas.isEmpty()) {
    for (const QString& schema : t.Schemas) e->FSchemaNames.remove(schema);
    e->FSchemaNames.remove(QStringLiteral("temp"));
  }
  ++e->FTransactionMark;  // also when SQLite ends the transaction by itself, before anyone learns so
}

int TEngine::WatchShapes(void* ctx, int action, const char* a, const char* b, const char* schema, const char*) {
  // Every statement prepared on the connection passes here, whoever runs it: a statement that makes, alters or
  // drops a table, attaches or detaches a file, or writes the catalog's column rows makes the kept column
  // descriptions stale.
  switch (action) {
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VTABLE:
      // Nothing is stored in the main database (see EngineFolder.h): data lives in attached files, scratch
      // tables in temp.
      if (schema && sqlite3_stricmp(schema, "main") == 0) return SQLITE_DENY;
      break;
    default:
      break;
  }
  switch (action) {
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ALTER_TABLE:
      static_cast<TEngine*>(ctx)->FColumnCache.clear();
      static_cast<TEngine*>(ctx)->NoteNameChange(action, a, b, schema);
      break;
    // A file attached changes nothing of the others (a schema's name is attached to one file at a time); one
    // detached takes its own tables' descriptions with it.
    case SQLITE_ATTACH:
      static_cast<TEngine*>(ctx)->FFilesGeneration = NewStatementGeneration();
      static_cast<TEngine*>(ctx)->NoteNameChange(action, a, b, schema);
      break;
    case SQLITE_DETACH:
      static_cast<TEngine*>(ctx)->FFilesGeneration = NewStatementGeneration();
      static_cast<TEngine*>(ctx)->FColumnCache.remove(TNocaseName{NocaseKey(a)});
      static_cast<TEngine*>(ctx)->NoteNameChange(action, a, b, schema);
      break;
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
      static_cast<TEngine*>(ctx)->NoteNameChange(action, a, b, schema);
      break;
    case SQLITE_SAVEPOINT:  // a rollback to a savepoint may give an earlier schema version number back
      if (a && sqlite3_stricmp(a, "ROLLBACK") == 0) static_cast<TEngine*>(ctx)->NoteNameChange(action, a, b, schema);
      break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      if (a && sqlite3_stricmp(a, "MSysColumns") == 0) static_cast<TEngine*>(ctx)->FColumnCache.clear();
      // Rows of the catalog tables that translations read: a rollback of a transaction that wrote them forgets
      // every translation. The statement's runs are noted as its other changes are.
      if (a && (sqlite3_stricmp(a, "MSysColumns") == 0 || sqlite3_stricmp(a, "MSysIndexes") == 0 ||
                sqlite3_stricmp(a, "MSysQueries") == 0)) {
        auto* e = static_cast<TEngine*>(ctx);
        if (e->FCollecting) e->FCollecting->push_back({action, NocaseKey(schema), NocaseKey(a), QString()});
        else if (e->RealTransactionOpen()) e->FInTransaction.Unknown = true;
      }
      break;
    default:
      break;
  }
  return SQLITE_OK;
}

// ---------------------------------------------------------------------------------------------------------------
// The names of the schemas, kept right through this connection's own changes

int TEngine::Prepare(const QByteArray& utf8, unsigned flags, sqlite3_stmt** stmt) {
  std::vector<TNameChange> changes;
  std::vector<TNameChange>* outer = std::exchange(FCollecting, &changes);
  const int rc = sqlite3_prepare_v3(FDb, utf8.constData(), int(utf8.size()), flags, stmt, nullptr);
  FCollecting = outer;
  if (rc == SQLITE_OK && *stmt && !changes.empty()) {
    FChangingStatements.insert(*stmt, {QByteArray(sqlite3_sql(*stmt)), std::move(changes)});
    ChangingStatementsKept = true;
  }
  return rc;
}

void TEngine::Finalize(sqlite3_stmt* stmt) {
  if (stmt && ChangingStatementsKept)
    if (const auto& e = EngineInstance()) {
      e->FChangingStatements.remove(stmt);
      ChangingStatementsKept = !e->FChangingStatements.isEmpty();
    }
  sqlite3_finalize(stmt);
}

void TEngine::NoteNameChange(int action, const char* a, const char* b, const char* schema) {
  TNameChange change{action, NocaseKey(schema), NocaseKey(a), NocaseKey(b)};
  // ALTER TABLE names the file's schema first and its table second (it does not say the new name).
  if (action == SQLITE_ALTER_TABLE) change = {action, NocaseKey(a), NocaseKey(b), QString()};
  if (FCollecting) {
    FCollecting->push_back(std::move(change));
    return;
  }
  // Prepared elsewhere (or again by SQLite as a statement runs, or by a virtual table making its own tables): when
  // and whether it runs is not known here.
  FChangedUnknown = true;
  FViewWords.clear();
  FPassStale = true;
  if (RealTransactionOpen()) {
    FInTransaction.Unknown = true;
    FInTransaction.EverySchema = true;
  }
  if (action == SQLITE_ATTACH || action == SQLITE_DETACH || action == SQLITE_SAVEPOINT) FSchemaNames.clear();
  else ForgetNames(change.Schema);
}

void TEngine::ForgetNames(const QString& schemaKey) {
  FSchemaNames.remove(schemaKey);
  // Renaming or dropping a table of a file also changes the temp triggers on it.
  if (schemaKey != QLatin1String("temp")) FSchemaNames.remove(QStringLiteral("temp"));
}

// Borrows a kept catalog statement, preparing it on first use, and resets it (bindings cleared) when done; a
// private statement when the kept one is in use.
class TEngine::TCatalogRun {
 public:
  template <class MakeText>
  TCatalogRun(TEngine& engine, TEngine::TKeptStatement& kept, MakeText makeText) {
    if (kept.Stmt && !sqlite3_stmt_busy(kept.Stmt)) {
      FStmt = kept.Stmt;
      FSql = &kept.Sql;
      return;
    }
    const bool keep = !kept.Stmt;
    QString sql = makeText();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (engine.Prepare(utf8, keep ? SQLITE_PREPARE_PERSISTENT : 0, &st) != SQLITE_OK) {
      const QString msg = QString::fromUtf8(sqlite3_errmsg(engine.Handle()));
      const int code = sqlite3_extended_errcode(engine.Handle());
      TEngine::Finalize(st);
      throw EDBEngineError(msg + QStringLiteral("\nStatement: ") + sql, code, sql);
    }
    if (!st) throw EDBEngineError(QStringLiteral("Empty statement"), SQLITE_MISUSE, sql);
    FStmt = st;
    if (keep) {
      kept = {st, std::move(sql)};
      FSql = &kept.Sql;
    } else {
      FPrivateSql = std::move(sql);
      FSql = &FPrivateSql;
      FPrivate = true;
    }
  }
  ~TCatalogRun() {
    if (FPrivate) {
      TEngine::Finalize(FStmt);
      return;
    }
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
  }
  TCatalogRun(const TCatalogRun&) = delete;
  TCatalogRun& operator=(const TCatalogRun&) = delete;
  sqlite3_stmt* Handle() const { return FStmt; }
  void Bind(int index, const QString& text) {
    if (BindVariant(FStmt, index, text) != SQLITE_OK) TEngine::Instance().Fail(*FSql);
  }
  bool Step() { return StepStatement(FStmt, *FSql); }

 private:
  sqlite3_stmt* FStmt = nullptr;
  const QString* FSql = nullptr;
  QString FPrivateSql;
  bool FPrivate = false;
};

TEngine::TCatalogStatements& TEngine::CatalogStatements(const QString& schema) {
  const QString key = NocaseKey(schema);
  auto it = FCatalogStatements.find(key);
  if (it == FCatalogStatements.end()) {
    it = FCatalogStatements.emplace(key, TCatalogStatements()).first;
    it->second.Quoted = SqlName(schema);
  }
  return it->second;
}

void TEngine::FinalizeCatalogStatements() {
  EndPassHolds();
  for (auto& [key, kept] : FCatalogStatements)
    for (TKeptStatement* k : {&kept.Version, &kept.SavedQuery, &kept.ColumnFlags, &kept.Indexes}) Finalize(k->Stmt);
  FCatalogStatements.clear();
  Finalize(std::exchange(FTableInfo, {}).Stmt);
}

qint64 TEngine::ReadVersion(const QString& schema) {
  TCatalogStatements& kept = CatalogStatements(schema);
  TCatalogRun version(*this, kept.Version, [&] { return QStringLiteral("PRAGMA %1.schema_version").arg(kept.Quoted); });
  return version.Step() ? sqlite3_column_int64(version.Handle(), 0) : -1;
}

qint64 TEngine::PassVersion(const QString& schema) {
  if (FPassDepth == 0) return ReadVersion(schema);
  // A rollback (SQLite may end a transaction by itself) or a change the engine did not follow since the holds
  // were taken: what they read is read again.
  if (FPassHolds && (FPassStale || FPassMark != FTransactionMark)) EndPassHolds();
  TCatalogStatements& kept = CatalogStatements(schema);
  if (kept.Held) return kept.HeldVersion;
  if (kept.Version.Stmt && sqlite3_stmt_busy(kept.Version.Stmt)) return ReadVersion(schema);
  if (!kept.Version.Stmt) {
    // Prepared (and kept) by a run that ends at once.
    TCatalogRun prepare(*this, kept.Version, [&] { return QStringLiteral("PRAGMA %1.schema_version").arg(kept.Quoted); });
  }
  // Stepped to its row and left there: the statement keeps the file's read lock until the pass ends.
  if (!StepStatement(kept.Version.Stmt, kept.Version.Sql)) {
    sqlite3_reset(kept.Version.Stmt);
    return -1;
  }
  if (!FPassHolds) {
    FPassHolds = true;
    FPassStale = false;
    FPassMark = FTransactionMark;
  }
  kept.Held = true;
  kept.HeldVersion = sqlite3_column_int64(kept.Version.Stmt, 0);
  return kept.HeldVersion;
}

void TEngine::EndPassHolds() {
  FPassQueries.clear();
  FPassStale = false;
  if (!FPassHolds) return;
  FPassHolds = false;
  for (auto& [key, kept] : FCatalogStatements)
    if (kept.Held) {
      kept.Held = false;
      sqlite3_reset(kept.Version.Stmt);
    }
}

qint64 TEngine::ReadVersionOrNone(const QString& schema) {
  try {
    return ReadVersion(schema);
  } catch (const EDatabaseError&) {
    return -1;
  }
}

bool TEngine::StepChangingNames(sqlite3_stmt* stmt, const QString& sql) {
  const auto found = FChangingStatements.constFind(stmt);
  if (found == FChangingStatements.constEnd()) return StepPlain(stmt, sql);
  if (qstrcmp(sqlite3_sql(stmt), found->Sql.constData()) != 0) {  // finalized elsewhere, the address used again
    FChangingStatements.erase(found);
    ChangingStatementsKept = !FChangingStatements.isEmpty();
    return StepPlain(stmt, sql);
  }
  // A copy: what runs inside the statement (a function of ours) may prepare others. Rows of the catalog written
  // change no name.
  std::vector<TNameChange> changes;
  bool catalogRows = false;
  for (const TNameChange& c : found->Changes) {
    if (c.Action == SQLITE_INSERT || c.Action == SQLITE_UPDATE || c.Action == SQLITE_DELETE) catalogRows = true;
    else changes.push_back(c);
  }
  if (catalogRows && RealTransactionOpen()) FInTransaction.Unknown = true;
  // A pass (a translation making the catalog's tables) reads the versions and saved queries again after it.
  EndPassHolds();
  if (changes.empty()) return StepPlain(stmt, sql);
  // A file attached or detached changes the names of its own schema only (a name is attached to one file at a
  // time, and a schema's names are read only while it is attached): the detached one's go, the others' stay. A
  // savepoint rolled back may give any schema an earlier version.
  bool everySchema = false;
  for (const TNameChange& c : changes) {
    everySchema = everySchema || c.Action == SQLITE_SAVEPOINT;
    if (c.Action == SQLITE_DETACH) ForgetNames(c.Name);
  }
  // The schemas whose names are current as the statement starts, and their version then.
  struct TBefore {
    QString Key;
    quint64 Serial;
    qint64 Version;
  };
  std::vector<TBefore> before;
  if (!everySchema)
    for (const TNameChange& c : changes) {
      if (std::any_of(before.begin(), before.end(), [&](const TBefore& b) { return b.Key == c.Schema; })) continue;
      const auto names = FSchemaNames.constFind(c.Schema);
      if (names == FSchemaNames.constEnd()) continue;
      const qint64 version = ReadVersionOrNone(c.Schema);
      const auto still = FSchemaNames.constFind(c.Schema);
      if (still == FSchemaNames.constEnd()) continue;
      if (version < 0 || still->Version != version) {
        ForgetNames(c.Schema);  // read again as it is now
        continue;
      }
      before.push_back({c.Schema, still->Serial, version});
    }
  const int reprepares = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
  bool row = false;
  std::exception_ptr failure;
  try {
    row = StepPlain(stmt, sql);
  } catch (...) {
    failure = std::current_exception();
  }
  const bool done = !failure && !row;
  // What the translations read of these names is no longer sure (a failed statement may have changed some).
  for (const TNameChange& c : changes) {
    if (c.Action == SQLITE_ATTACH || c.Action == SQLITE_DETACH || c.Action == SQLITE_SAVEPOINT ||
        c.Action == SQLITE_ALTER_TABLE || c.Name.isEmpty() || c.Schema.isEmpty())
      FChangedUnknown = true;
    // A view made or dropped drops every translation, as the view words would have to be read again: a schema
    // being applied makes its views one after another, and reading all of them again after each one cost more
    // than translating again.
    if (c.Action == SQLITE_CREATE_VIEW || c.Action == SQLITE_CREATE_TEMP_VIEW || c.Action == SQLITE_DROP_VIEW ||
        c.Action == SQLITE_DROP_TEMP_VIEW) {
      FChangedUnknown = true;
      FViewWords.clear();
    }
    // An index or a trigger is its own name to a translation (which reads a table's indexes by name only, and
    // its triggers not at all): its table's translations stay.
    FChangedNames.insert(c.Name);
    FChangedSchemas.insert(c.Schema);
  }
  if (sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0) != reprepares) FChangedUnknown = true;
  if (everySchema) {
    FSchemaNames.clear();
  } else {
    // SQLite prepared the statement again as it ran: the schema changed after the versions above were read
    // (another connection's change may have made or dropped what the statement names), so what it did may not
    // be what was noted. (Name changes reported as it ran dropped their schema's names already.)
    const bool asNoted = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0) == reprepares;
    for (const TBefore& b : before) {
      auto names = FSchemaNames.find(b.Key);
      // Dropped meanwhile (a rollback): read again anyway.
      if (names == FSchemaNames.end() || names->Serial != b.Serial || names->Version != b.Version) continue;
      bool changed = false, known = asNoted;
      if (done)
        for (const TNameChange& c : changes)
          if (known && c.Schema == b.Key) {
            const int applied = ApplyNameChange(*names, c);
            known = applied >= 0;
            changed = changed || applied > 0;
          }
      // Each statement that changes a schema moves its version by one; anything else moved it too.
      if (known && ReadVersionOrNone(b.Key) == b.Version + (changed ? 1 : 0)) {
        names = FSchemaNames.find(b.Key);
        if (names != FSchemaNames.end() && names->Serial == b.Serial) names->Version = b.Version + (changed ? 1 : 0);
      } else {
        ForgetNames(b.Key);
      }
    }
  }
  NoteTransactionChanges(changes, FChangedUnknown || everySchema);
  if (failure) std::rethrow_exception(failure);
  return row;
}

void TEngine::NoteTransactionChanges(const std::vector<TNameChange>& changes, bool unknown) {
  if (!RealTransactionOpen()) return;  // committed as it ran, or rolled back (and forgotten) already
  TTransactionChanges& t = FInTransaction;
  t.Unknown = t.Unknown || unknown;
  for (const TNameChange& c : changes) {
    if (c.Action == SQLITE_ATTACH || c.Action == SQLITE_DETACH || c.Action == SQLITE_SAVEPOINT) t.EverySchema = true;
    t.Names.insert(c.Name);
    t.Schemas.insert(c.Schema);
  }
}

void TEngine::ForgetRolledBack() {
  const TTransactionChanges t = std::exchange(FInTransaction, {});
  if (t.Unknown) {
    FCatalogReady.clear();
    ClearTranslationCache();
    return;
  }
  // Catalog tables made inside the transaction are gone with it.
  for (const QString& schema : t.Catalogs) FCatalogReady.remove(schema);
  if (t.Names.isEmpty()) return;
  // Tables it made, dropped or changed are back as they were: what was read of them inside it goes.
  FColumnCache.clear();
  FChangedNames.unite(t.Names);
  FChangedSchemas.unite(t.Schemas);
  ForgetChangedTranslations();
}

int TEngine::ApplyNameChange(TSchemaNames& names, const TNameChange& c) {
  // The kind of name the action creates or drops.
  int kind = 0;
  bool creates = false;
  switch (c.Action) {
    case SQLITE_CREATE_TABLE: case SQLITE_CREATE_TEMP_TABLE: case SQLITE_CREATE_VTABLE: creates = true; [[fallthrough]];
    case SQLITE_DROP_TABLE: case SQLITE_DROP_TEMP_TABLE: case SQLITE_DROP_VTABLE: kind = nkTable; break;
    case SQLITE_CREATE_VIEW: case SQLITE_CREATE_TEMP_VIEW: creates = true; [[fallthrough]];
    case SQLITE_DROP_VIEW: case SQLITE_DROP_TEMP_VIEW: kind = nkView; break;
    case SQLITE_CREATE_INDEX: case SQLITE_CREATE_TEMP_INDEX: creates = true; [[fallthrough]];
    case SQLITE_DROP_INDEX: case SQLITE_DROP_TEMP_INDEX: kind = nkIndex; break;
    case SQLITE_CREATE_TRIGGER: case SQLITE_CREATE_TEMP_TRIGGER: creates = true; [[fallthrough]];
    case SQLITE_DROP_TRIGGER: case SQLITE_DROP_TEMP_TRIGGER: kind = nkTrigger; break;
    default: return -1;  // ALTER TABLE: which name it gives is not reported
  }
  QHash<TNocaseName, TNocaseName>* owners =
      kind == nkIndex ? &names.IndexTable : kind == nkTrigger ? &names.TriggerTable : nullptr;
  const TNocaseName name{c.Name};
  auto it = names.Names.find(name);
  const int kinds = it == names.Names.end() ? 0 : *it;
  if (creates) {
    // Tables, views and indexes share one set of names, triggers have their own; a name found is IF NOT EXISTS.
    if (kinds & (kind == nkTrigger ? nkTrigger : nkTable | nkView | nkIndex)) return 0;
    names.Names[name] = kinds | kind;
    if (owners) owners->insert(name, TNocaseName{c.Table});
    return 1;
  }
  // SQLite reports a drop only of what it found; a table's (or view's) triggers are reported after it, gone with it.
  if (!(kinds & kind)) return kind == nkTrigger && !names.TriggerTable.contains(name) ? 0 : -1;
  if ((*it &= ~kind) == 0) names.Names.erase(it);
  if (owners) owners->remove(name);
  // What belongs to a dropped table or view goes with it.
  const auto dropOwned = [&](QHash<TNocaseName, TNocaseName>& owned, int ownedKind) {
    for (auto o = owned.begin(); o != owned.end();) {
      if (!(o.value() == name)) {
        ++o;
        continue;
      }
      auto k = names.Names.find(o.key());
      if (k != names.Names.end() && (*k &= ~ownedKind) == 0) names.Names.erase(k);
      o = owned.erase(o);
    }
  };
  if (kind == nkTable) dropOwned(names.IndexTable, nkIndex);
  if (kind == nkTable || kind == nkView) dropOwned(names.TriggerTable, nkTrigger);
  return 1;
}

void TEngine::Fail(const QString& sql) const {
  throw EDBEngineError(QString::fromUtf8(sqlite3_errmsg(FDb)) + QStringLiteral("\nStatement: ") + sql,
                       sqlite3_extended_errcode(FDb), sql);
}

QString TEngine::NormalPath(const QString& path) {
  QString p = QDir::cleanPath(QFileInfo(QString(path).replace('\\', '/')).absoluteFilePath());
  return p;
}

QString TEngine::Attach(const QString& path, const QString& preferredSchema) {
  // Making room detaches idle files, which SQLite refuses while a statement on them is unfinished; the versions
  // a pass read are read again after a change of the attached files.
  EndPassHolds();
  const QString norm = NormalPath(path);
  for (TAttachment& a : FAttached)
    if (a.Path == norm) {  // Linux file names are case-sensitive
      if (!preferredSchema.isEmpty()) a.Temporary = false;
      a.Idle = false;
      return a.Schema;
    }
  if (FAttached.size() >= MaxAttached) DetachIdle();
  if (FAttached.size() >= MaxAttached)
    throw EDatabaseError(QStringLiteral("Cannot open database \"%1\": too many databases open").arg(path));
  QString schema;
  if (preferredSchema.isEmpty()) {
    do schema = QStringLiteral("ext%1").arg(FNextExt++);
    while (IsAttached(schema));
  } else {
    schema = SchemaNameFor(preferredSchema);
    // An idle file kept under the name gives it up (outside a transaction), so that the name a caller prefers
    // follows the file now opened under it.
    if (!AnyTransaction())
      for (const TAttachment& a : FAttached)
        if (a.Idle && a.Schema.compare(schema, Qt::CaseInsensitive) == 0) {
          const QString idle = a.Schema;  // the entry goes with the detach
          Detach(idle);
          break;
        }
    const QString base = schema;
    for (int n = 2; IsAttached(schema); ++n) schema = base + QString::number(n);
  }
  if (!QFileInfo(norm).dir().exists())
    throw EDatabaseError(QStringLiteral("Cannot open database \"%1\": the folder does not exist").arg(path));
  Exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(SqlName(schema)), {norm});
  FAttached.push_back({schema, norm, preferredSchema.isEmpty(), TakeSharedLock(norm)});
  // Whole-file copies and network folders rule out WAL. Inside a transaction SQLite refuses to change the
  // safety level, so only what differs is set, and what cannot be set yet waits for the transaction's end.
  // (A file's WAL mode shows only once its header has been read.)
  Scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(SqlName(schema)));
  const QString journal = QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(SqlName(schema));
  if (Scalar(QStringLiteral("PRAGMA %1.journal_mode").arg(SqlName(schema))).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
    if (sqlite3_get_autocommit(FDb)) Exec(journal);
    else FPendingPragmas << journal;
  }
  const QString synchronous = QStringLiteral("PRAGMA %1.synchronous=FULL").arg(SqlName(schema));
  if (Scalar(QStringLiteral("PRAGMA %1.synchronous").arg(SqlName(schema))).toInt() != 2) {
    if (sqlite3_get_autocommit(FDb)) Exec(synchronous);
    else FPendingPragmas << synchronous;
  }
  // SQLite's default page cache (2 MB) makes bulk work on a large client re-read pages from the file and spill
  // changed pages into it mid-transaction; the cache grows to this size only as pages are used.
  Exec(QStringLiteral("PRAGMA %1.cache_size=-65536").arg(SqlName(schema)));
  FCatalogReady.remove(schema);
  return schema;
}

void TEngine::Detach(const QString& schema) {
  if (AnyTransaction())
    throw EDatabaseError(QStringLiteral("Cannot close database \"%1\" while a transaction is open").arg(schema));
  for (sqlite3_stmt* st : FStatements) Finalize(st);
  FStatements.clear();
  FStatementGeneration = NewStatementGeneration();
  FinalizeReads();
  FinalizeCatalogStatements();
  for (int i = 0; i < FAttached.size(); ++i)
    if (FAttached[i].Schema.compare(schema, Qt::CaseInsensitive) == 0) {
      Exec(QStringLiteral("DETACH DATABASE %1").arg(SqlName(FAttached[i].Schema)));
      ReleaseLock(FAttached[i].LockFd, FAttached[i].Path);
      FAttached.removeAt(i);
      FCatalogReady.remove(schema);
      ClearTranslationCache();
      return;
    }
}

void TEngine::DetachIdle() {
  if (AnyTransaction()) return;
  for (int i = FAttached.size() - 1; i >= 0; --i)
    if (FAttached[i].Temporary || FAttached[i].Idle) Detach(FAttached[i].Schema);
}

void TEngine::Release(const QString& schema) {
  if (FHolds == 0) {
    Detach(schema);
    return;
  }
  for (TAttachment& a : FAttached)
    if (a.Schema.compare(schema, Qt::CaseInsensitive) == 0) a.Idle = true;
}

void TEngine::EndHold() {
  if (FHolds > 0 && --FHolds == 0) DetachIdle();
}

QString TEngine::LockFileName(const QString& path) { return NormalPath(path) + QStringLiteral("-lock"); }

bool TEngine::IsDatabaseFileInUse(const QString& path) {
  // A file this process keeps only idle is not in use.
  if (Running()) Instance().DetachIdle();
  const int fd = ::open(QFile::encodeName(LockFileName(path)).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return inUse;
}

void TEngine::DetachFile(const QString& path) {
  const QString norm = NormalPath(path);
  QStringList schemas;
  for (const TAttachment& a : FAttached)
    if (a.Path == norm) schemas << a.Schema;
  for (const QString& schema : schemas) Detach(schema);
}

QString TEngine::PathOfSchema(const QString& schema) const {
  for (const TAttachment& a : FAttached)
    if (a.Schema.compare(schema, Qt::CaseInsensitive) == 0) return a.Path;
  return QString();
}

QString TEngine::SchemaOfFile(const QString& path) const {
  const QString norm = NormalPath(path);
  for (const TAttachment& a : FAttached)
    if (a.Path == norm) return a.Schema;
  return QString();
}

bool TEngine::ReadFileStart(const QString& schema, int bytes, QByteArray& start, qint64& size) const {
  if (!FDb || !IsAttached(schema)) return false;
  sqlite3_file* file = nullptr;
  const QByteArray name = schema.toUtf8();
  if (sqlite3_file_control(FDb, name.constData(), SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods)
    return false;
  sqlite3_int64 length = 0;
  if (file->pMethods->xFileSize(file, &length) != SQLITE_OK) return false;
  size = length;
  start = QByteArray(int(std::min<sqlite3_int64>(bytes, length)), Qt::Uninitialized);
  return start.isEmpty() || file->pMethods->xRead(file, start.data(), int(start.size()), 0) == SQLITE_OK;
}

bool TEngine::IsAttached(const QString& schema) const {
  for (const TAttachment& a : FAttached)
    if (a.Schema.compare(schema, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString TEngine::AttachFile(const QString& path) {
  const QString schema = Attach(path);
  EnsureCatalog(schema);
  return schema;
}

// ---------------------------------------------------------------------------------------------------------------

std::shared_ptr<const TTranslation> TEngine::Translate(const QString& sql, const QString& schema) {
  // The translator reads the catalog through this engine, so the default schema and its metadata tables are
  // set up first; both are a look-up once done.
  FDefaultSchema = schema;
  EnsureCatalog(schema);
  const TCatalogPass pass(*this);
  if (!MayLift(sql)) return FCache.Get(sql, *this);
  // A text run again and again (the same statement with bound values) is neither tokenised nor looked up by its
  // shape again: what lifting gave it is kept by the text as written.
  const QString key = schema + QChar(0) + sql;
  auto known = FByText.constFind(key);
  if (known == FByText.constEnd()) {
    TTranslationLookups lookups;
    std::shared_ptr<const TTranslation> lifted = TranslateLifted(sql, lookups);
    if (FByText.size() >= 4096) FByText.clear();
    known = FByText.insert(key, {std::move(lifted), std::move(lookups)});
  }
  if (known->Translation) return known->Translation;
  return FCache.Get(sql, *this);
}

namespace {

// A literal compared with a column, or given to one, whose value can be bound instead of written: a string or
// an integer standing alone as the right side of a comparison or assignment ("PdkID = 12", "[Year] = '2020'",
// "SET Other2 = 0,"). Elsewhere (LIKE patterns, TOP, ORDER BY positions, arithmetic, lists) literals stay.
bool Liftable(const QList<TSqlToken>& toks, int i) {
  const TSqlToken& t = toks[i];
  if (t.Is(TSqlTokenKind::Number)) {
    if (t.Text.size() > 15) return false;
    for (QChar c : t.Text)
      if (c.unicode() < '0' || c.unicode() > '9') return false;
  } else if (!t.Is(TSqlTokenKind::String)) {
    return false;
  }
  if (i < 2) return false;
  const TSqlToken& op = toks[i - 1];
  if (!(op.IsOp("=") || op.IsOp("<>") || op.IsOp("<") || op.IsOp(">") || op.IsOp("<=") || op.IsOp(">=")))
    return false;
  if (!toks[i - 2].Is(TSqlTokenKind::Name) && !toks[i - 2].Is(TSqlTokenKind::QuotedName)) return false;
  const TSqlToken& next = toks[i + 1];
  return next.Is(TSqlTokenKind::RParen) || next.Is(TSqlTokenKind::Comma) || next.Is(TSqlTokenKind::End) ||
         next.Is(TSqlTokenKind::Semicolon) || next.IsWord("AND") || next.IsWord("OR") || next.IsWord("WHERE") ||
         next.IsWord("ORDER") || next.IsWord("GROUP") || next.IsWord("HAVING") || next.IsWord("UNION");
}

// Stand-ins for lifted literals: a string or an integer that no statement writes.
const QString StandInMark = QStringLiteral("vek~lit~");
// Each kind's stand-ins, made once (statements generated per row lift the same few again and again).
enum TStandInKind { siString, siNumber, siFloat, siDate, siDateDay, siKinds };
const QString& StandIn(TStandInKind kind, int i) {
  static std::vector<QString> made[siKinds];
  std::vector<QString>& list = made[kind];
  while (int(list.size()) <= i) {
    const int k = int(list.size());
    const QString number = QStringLiteral("7170000%1").arg(k, 5, 10, QLatin1Char('0'));
    // A date stand-in is a literal of the year 9000, its seconds the stand-in's number; the translation holds
    // its day number as the lexer writes it.
    const QString date = QStringLiteral("#1/1/9000 %1:%2:%3#").arg(k / 3600).arg(k / 60 % 60).arg(k % 60);
    switch (kind) {
      case siString: list.push_back(QStringLiteral("'vek~lit~%1'").arg(k)); break;
      case siNumber: list.push_back(number); break;
      case siFloat: list.push_back(number + QStringLiteral(".5")); break;
      case siDate: list.push_back(date); break;
      default: list.push_back(SqlLexer::Tokenize(date).Tokens.value(0).Value); break;
    }
  }
  return list[size_t(i)];
}
QString StringStandIn(int i) { return StandIn(siString, i); }
QString NumberStandIn(int i) { return StandIn(siNumber, i); }

bool IsInteger(const QString& text) {
  if (text.isEmpty() || text.size() > 15) return false;
  for (QChar c : text)
    if (c.unicode() < '0' || c.unicode() > '9') return false;
  return true;
}

// Digits with one decimal point and an optional exponent ("0.25", ".5", "1.5E-3"); not a hexadecimal number.
bool IsDecimal(const QString& text) {
  const auto digit = [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; };
  qsizetype i = 0, digits = 0;
  const qsizetype n = text.size();
  for (; i < n && digit(text[i]); ++i) ++digits;
  if (i == n || text[i] != u'.') return false;
  for (++i; i < n && digit(text[i]); ++i) ++digits;
  if (digits == 0) return false;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
    const qsizetype start = i;
    for (; i < n && digit(text[i]); ++i) {
    }
    if (i == start) return false;
  }
  return i == n;
}

// What a value of INSERT ... VALUES (...) standing alone as one of the values is, by its first token.
enum class TValueItem { None, String, Integer, Decimal, Date };

// The values of a statement "INSERT INTO t [(columns)] VALUES (v1, v2, ...)": each literal that is a whole item
// (a string, a number with or without its minus sign, a date) can be bound in its place, as the column it goes
// into takes a bound value exactly as the literal. Items and the number of tokens each takes, by first token.
QHash<int, std::pair<TValueItem, int>> ValueItems(const QList<TSqlToken>& toks) {
  QHash<int, std::pair<TValueItem, int>> items;
  if (toks.isEmpty() || !toks[0].IsWord("INSERT")) return items;
  int depth = 0, open = -1;
  for (int i = 0; i < toks.size() && open < 0; ++i) {
    if (toks[i].Is(TSqlTokenKind::LParen)) ++depth;
    else if (toks[i].Is(TSqlTokenKind::RParen)) --depth;
    else if (depth == 0 && toks[i].IsWord("VALUES") && i + 1 < toks.size() && toks[i + 1].Is(TSqlTokenKind::LParen))
      open = i + 1;
  }
  if (open < 0) return items;
  // The items, each between the list's own commas.
  depth = 0;
  int start = open + 1, close = -1;
  QList<std::pair<int, int>> spans;
  for (int i = open + 1; i < toks.size() && close < 0; ++i) {
    if (toks[i].Is(TSqlTokenKind::LParen)) {
      ++depth;
    } else if (toks[i].Is(TSqlTokenKind::RParen) && depth > 0) {
      --depth;
    } else if (depth == 0 && (toks[i].Is(TSqlTokenKind::Comma) || toks[i].Is(TSqlTokenKind::RParen))) {
      spans << std::pair{start, i - start};
      start = i + 1;
      if (toks[i].Is(TSqlTokenKind::RParen)) close = i;
    }
  }
  if (close < 0) return items;
  // One row, and nothing after it.
  int after = close + 1;
  if (after < toks.size() && toks[after].Is(TSqlTokenKind::Semicolon)) ++after;
  if (after >= toks.size() || !toks[after].Is(TSqlTokenKind::End)) return items;
  for (const auto& [first, count] : spans) {
    const int number = count == 2 && toks[first].IsOp("-") ? first + 1 : first;
    if (count != 1 && number == first) continue;
    const TSqlToken& t = toks[number];
    TValueItem kind = TValueItem::None;
    if (t.Is(TSqlTokenKind::String) && number == first) kind = TValueItem::String;
    else if (t.Is(TSqlTokenKind::Date) && number == first) kind = TValueItem::Date;
    else if (t.Is(TSqlTokenKind::Number) && IsInteger(t.Text)) kind = TValueItem::Integer;
    else if (t.Is(TSqlTokenKind::Number) && IsDecimal(t.Text)) kind = TValueItem::Decimal;
    if (kind != TValueItem::None) items.insert(first, {kind, count});
  }
  return items;
}

QString SqlText(const QString& value) { return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\''; }

// Replaces each stand-in in a translated statement; false when one is missing.
bool ReplaceStandIns(QString& text, const QStringList& standIns, const QStringList& replacements) {
  for (int i = 0; i < standIns.size(); ++i) {
    const QString& in = standIns[i];
    qsizetype at = text.indexOf(in);
    if (at < 0) return false;
    while (at >= 0) {
      // A number stand-in must be a whole token.
      const qsizetype end = at + in.size();
      if (end < text.size() && (text[end].isLetterOrNumber() || text[end] == u'.' || text[end] == u'_')) return false;
      text.replace(at, in.size(), replacements[i]);
      at = text.indexOf(in, at + replacements[i].size());
    }
  }
  return true;
}

}  // namespace

bool TEngine::MayLift(const QString& sql) {
  const QStringView head = QStringView(sql).trimmed().left(6);
  return (head.compare(u"SELECT", Qt::CaseInsensitive) == 0 || head.compare(u"UPDATE", Qt::CaseInsensitive) == 0 ||
          head.compare(u"DELETE", Qt::CaseInsensitive) == 0 || head.compare(u"INSERT", Qt::CaseInsensitive) == 0) &&
         !sql.contains(StandInMark) && !sql.contains(QLatin1String("7170000"));
}

std::shared_ptr<const TTranslation> TEngine::TranslateLifted(const QString& sql, TTranslationLookups& lookups) {
  // Statements built from values differ in their values only; translated with the values lifted out, one
  // translation and one prepared statement serve them all.
  if (!MayLift(sql)) return nullptr;
  TSqlLexResult lex;
  try {
    lex = SqlLexer::Tokenize(sql);
  } catch (const EDatabaseError&) {
    return nullptr;  // the translator says what is wrong
  }
  if (lex.ServerMarker) return nullptr;
  const QList<TSqlToken>& toks = lex.Tokens;
  QString shapeText;
  // Each lifted literal's stand-in as it appears in the translation, its text as the translation writes it, the
  // parameter that takes its place (decimals and dates are read by SQLite's own number reader, as when written).
  QStringList standIns, written, asParameter;
  QVariantList values;
  qsizetype copied = 0;
  const QHash<int, std::pair<TValueItem, int>> items = ValueItems(toks);
  for (int i = 0; i + 1 < toks.size(); ++i) {
    const int k = int(standIns.size());
    const QString parameter = QStringLiteral("?%1");
    const auto item = items.constFind(i);
    if (item != items.constEnd()) {
      const auto [kind, count] = *item;
      const bool negative = count == 2;
      const TSqlToken& t = toks[i + count - 1];
      const QString sign = negative ? QStringLiteral("-") : QString();
      QString in, shown;
      switch (kind) {
        case TValueItem::String:
          in = StringStandIn(k);
          shown = in;
          written << SqlText(t.Value);
          values << QVariant(t.Value);
          asParameter << parameter;
          break;
        case TValueItem::Integer:
          in = shown = NumberStandIn(k);
          written << sign + t.Text;
          values << QVariant(negative ? -t.Text.toLongLong() : t.Text.toLongLong());
          asParameter << parameter;
          break;
        case TValueItem::Decimal:
          in = shown = StandIn(siFloat, k);
          written << sign + t.Text;
          values << QVariant(sign + t.Text);
          asParameter << QStringLiteral("CAST(?%1 AS REAL)");
          break;
        case TValueItem::Date:
          in = StandIn(siDate, k);
          shown = StandIn(siDateDay, k);
          written << t.Value;
          values << QVariant(t.Value);
          asParameter << QStringLiteral("CAST(?%1 AS REAL)");
          break;
        case TValueItem::None:
          break;
      }
      shapeText += QStringView(sql).mid(copied, toks[i].Pos - copied);
      shapeText += in;
      copied = t.Pos + t.Text.size();
      standIns << shown;
      i += count - 1;
      continue;
    }
    if (!Liftable(toks, i)) continue;
    const TSqlToken& t = toks[i];
    const bool number = t.Is(TSqlTokenKind::Number);
    const QString in = number ? NumberStandIn(k) : StringStandIn(k);
    shapeText += QStringView(sql).mid(copied, t.Pos - copied);
    shapeText += in;
    copied = t.Pos + t.Text.size();
    standIns << in;
    written << (number ? t.Text : SqlText(t.Value));
    values << (number ? QVariant(t.Text.toLongLong()) : QVariant(t.Value));
    asParameter << parameter;
  }
  if (standIns.isEmpty() || standIns.size() > 86400) return nullptr;
  shapeText += QStringView(sql).mid(copied);

  const QString key = FDefaultSchema + QChar(0) + shapeText;
  auto found = FLifted.constFind(key);
  if (found == FLifted.constEnd()) {
    std::shared_ptr<const TTranslation> lifted;
    TTranslationLookups read;
    try {
      const std::shared_ptr<const TTranslation> shape = FCache.Get(shapeText, *this, &read);
      if (shape->Cacheable && !shape->Pivot &&
          (shape->Kind == TStatementKind::Select || shape->Kind == TStatementKind::Exec)) {
        // The first statement of a shape is translated as written too: the lifted form must give it exactly.
        const std::shared_ptr<const TTranslation> direct = FCache.Get(sql, *this, &read);
        // A parameter left in the text by name would take a number SQLite gives it, which may be a lifted one's.
        const auto named = [](const QStringList& statements) {
          for (const QString& text : statements)
            for (qsizetype i = 0; i + 1 < text.size(); ++i) {
              const char16_t c = text[i].unicode(), next = text[i + 1].unicode();
              if ((c == u':' || c == u'@' || c == u'$') &&
                  ((next >= u'A' && next <= u'Z') || (next >= u'a' && next <= u'z') || next == u'_'))
                return true;
            }
          return false;
        };
        bool same = !named(direct->Statements) && direct->Kind == shape->Kind &&
                    direct->ParamNames == shape->ParamNames &&
                    direct->ExprClasses == shape->ExprClasses && direct->Cacheable && !direct->Pivot &&
                    direct->Statements.size() == shape->Statements.size();
        QStringList parameters;
        for (int i = 0; i < standIns.size(); ++i)
          parameters << asParameter[i].arg(shape->ParamNames.size() + i + 1);
        auto made = std::make_shared<TTranslation>(*shape);
        for (int s = 0; same && s < shape->Statements.size(); ++s) {
          QString asWritten = shape->Statements[s];
          same = ReplaceStandIns(asWritten, standIns, written) && asWritten == direct->Statements[s] &&
                 ReplaceStandIns(made->Statements[s], standIns, parameters);
        }
        if (same) lifted = std::move(made);
      }
    } catch (const EDatabaseError&) {
      // translated as written below, which raises what is wrong with it
    }
    if (FLifted.size() >= 4096) FLifted.clear();
    found = FLifted.insert(key, {lifted, std::move(read)});
  }
  lookups.Merge(found->Lookups);
  if (!found->Translation) return nullptr;
  auto t = std::make_shared<TTranslation>(*found->Translation);
  t->Literals = std::move(values);
  return t;
}

void TEngine::ClearTranslationCache() {
  // What is read again now may be the open transaction's own, which its rollback would leave stale.
  if (RealTransactionOpen()) FInTransaction.Unknown = true;
  FTranslationGeneration = NewStatementGeneration();
  FLifted.clear();
  FByText.clear();
  FCache.Clear();
  FColumnCache.clear();
  FChangedNames.clear();
  FChangedSchemas.clear();
  FChangedUnknown = false;
  FViewWords.clear();
}

namespace {

// A letter, digit or underscore: a character of a name written without brackets.
bool IsWordChar(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
  return c.isLetterOrNumber();
}

}  // namespace

bool TEngine::ViewsName(const QString& schema, const QSet<QString>& names) {
  const QString key = NocaseKey(schema);
  const qint64 count =
      Scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'view'").arg(SqlName(schema))).toLongLong();
  if (count == 0) return false;
  TViewWords& views = FViewWords[key];
  if (views.Count != count) {
    views = {count, QString(), {}};
    TReadStatement texts(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'view'").arg(SqlName(schema)));
    while (texts.Step()) {
      views.Text += NocaseKey(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(texts.Handle(), 0))));
      views.Text += QChar(0);
    }
    const QChar* const text = views.Text.constData();
    const qsizetype n = views.Text.size();
    qsizetype start = -1;
    for (qsizetype i = 0; i <= n; ++i) {
      const bool word = i < n && IsWordChar(text[i]);
      if (word && start < 0) start = i;
      if (!word && start >= 0) {
        views.Words.insert(QString(text + start, i - start));
        start = -1;
      }
    }
  }
  for (const QString& name : names) {
    const bool plain = std::all_of(name.cbegin(), name.cend(), IsWordChar);
    if (plain ? views.Words.contains(name) : views.Text.contains(name)) return true;
  }
  return false;
}

void TEngine::ForgetChangedTranslations() {
  // A view's columns follow the tables it reads, and a translation of the view notes the view's name only: a
  // changed name that any view's text mentions (by its letters, so never too few) drops every translation.
  // Only the views of the changed schemas and the temporary ones can read the names.
  bool known = !FChangedUnknown && !FChangedNames.isEmpty();
  QSet<QString> schemas = std::exchange(FChangedSchemas, {});
  schemas.insert(QStringLiteral("temp"));
  for (const QString& schema : schemas)
    if (known && !schema.isEmpty() && ViewsName(schema, FChangedNames)) known = false;
  if (!known) {
    ClearTranslationCache();
    return;
  }
  const QSet<QString> changed = std::exchange(FChangedNames, {});
  FTranslationGeneration = NewStatementGeneration();
  FCache.Forget(changed);
  const quint64 mask = TTranslationLookups::MaskOf(changed);
  for (auto* kept : {&FLifted, &FByText})
    for (auto it = kept->begin(); it != kept->end();)
      it = it->Lookups.Touches(changed, mask) ? kept->erase(it) : std::next(it);
}

int TEngine::Exec(const QString& sql) { return Exec(sql, {}); }

int TEngine::Exec(const QString& sql, const QVariantList& binds) {
  TStatement st(FDb, sql);
  for (int i = 0; i < binds.size(); ++i) st.Bind(i + 1, binds[i]);
  while (st.Step()) {
  }
  return sqlite3_changes(FDb);
}

namespace {

QVariant FirstColumn(sqlite3_stmt* s) {
  switch (sqlite3_column_type(s, 0)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(s, 0)));
    case SQLITE_FLOAT: return sqlite3_column_double(s, 0);
    case SQLITE_TEXT:
      return TextCodec::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, 0)), sqlite3_column_bytes(s, 0));
    default: return QVariant();
  }
}

}  // namespace

QVariant TEngine::Scalar(const QString& sql, const QVariantList& binds) {
  // A text that has read before is stepped through its kept statement: checks and look-ups ask the same few
  // questions again and again, and preparing one costs more than answering it.
  if (FReads.contains(sql)) {
    TReadStatement st(sql);
    for (int i = 0; i < binds.size(); ++i)
      if (BindVariant(st.Handle(), i + 1, binds[i]) != SQLITE_OK) Fail(sql);
    return st.Step() ? FirstColumn(st.Handle()) : QVariant();
  }
  TStatement st(FDb, sql);
  for (int i = 0; i < binds.size(); ++i) st.Bind(i + 1, binds[i]);
  const QVariant value = st.Step() ? FirstColumn(st.Handle()) : QVariant();
  // Kept only when it reads: no write, and no change of the connection's files or names (ATTACH and DETACH count
  // as reads to SQLite, but their preparation noted the change).
  if (sqlite3_stmt* s = st.Handle(); sqlite3_stmt_readonly(s) && !FChangingStatements.contains(s)) {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    KeepRead(sql, st.Release());
  }
  return value;
}

// ---------------------------------------------------------------------------------------------------------------
// Transactions

namespace {

QVariant ValueOf(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_TEXT:
      return TextCodec::FromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: return QVariant();
  }
}

QString OwnerName(const QString& name) { return name.isEmpty() ? QStringLiteral("the database") : name; }

}  // namespace

TEngine::TWorkScope::TWorkScope(const void* owner) : FPrevious(nullptr) {
  TEngine& e = TEngine::Instance();
  FPrevious = e.FWorkOwner;
  e.FWorkOwner = owner;
}

TEngine::TWorkScope::~TWorkScope() {
  if (auto& e = EngineInstance()) e->FWorkOwner = FPrevious;
}

int TEngine::OpenIndex(const void* owner) const {
  for (int i = 0; i < FTransactions.size(); ++i)
    if (FTransactions[i].Owner == owner && !FTransactions[i].Done) return i;
  return -1;
}

int TEngine::BeginTransaction(const void* owner, const QString& schema, const QString& name) {
  CheckTransactionEnded();
  if (OpenIndex(owner) >= 0) throw EDatabaseError(QStringLiteral("A transaction is already active"));
  FEnded.remove(owner);
  // IMMEDIATE takes the write lock now, so another process's writer makes us wait (busy timeout) here rather
  // than fail half-way through the work.
  if (FTransactions.isEmpty()) {
    if (!RealTransactionOpen()) FInTransaction = {};
    for (;;) {
      try {
        Exec(QStringLiteral("BEGIN IMMEDIATE"));
        break;
      } catch (const EDBEngineError& e) {
        if ((e.ErrorCode() & 0xff) != SQLITE_BUSY || !BusyQuestion()) throw;
        if (!BusyQuestion()()) throw EAbort();
      }
    }
    ++FTransactionMark;
  }
  FTransactions.push_back({owner, schema, name, false});
  SetUndoHook(FTransactions.size() > 1);
  return FTransactions.size() - 1;
}

void TEngine::CommitTransaction(const void* owner) {
  CheckTransactionEnded();
  if (FEnded.contains(owner)) throw EDatabaseError(FEnded.take(owner));
  const int i = OpenIndex(owner);
  if (i < 0) throw EDatabaseError(QStringLiteral("No transaction is active"));
  FTransactions[i].Done = true;
  try {
    FinishIfDone();
  } catch (...) {
    // The real COMMIT failed (another process kept the file busy): the owner may try again or roll back.
    if (!FTransactions.isEmpty() && i < FTransactions.size()) FTransactions[i].Done = false;
    throw;
  }
  // Its changes now belong to the transaction that holds them; only a rollback of the whole can undo them.
  FUndo.erase(std::remove_if(FUndo.begin(), FUndo.end(), [&](const TUndo& u) { return u.Owner == owner; }),
              FUndo.end());
  // A part inside another has nothing left to do and goes from the list, which every statement's undo record and
  // every look-up walks: a save that commits a part per row must not slow down with each row it has written.
  // The first owner's entry stays: a rollback of it ends the whole.
  if (i > 0 && i < FTransactions.size() && FTransactions[i].Owner == owner && FTransactions[i].Done) {
    FTransactions.removeAt(i);
    SetUndoHook(FTransactions.size() > 1);
  }
}

void TEngine::RollbackTransaction(const void* owner) {
  CheckTransactionEnded();
  if (FEnded.contains(owner)) {
    FEnded.remove(owner);  // its work is already undone
    return;
  }
  const int i = OpenIndex(owner);
  if (i < 0) throw EDatabaseError(QStringLiteral("No transaction is active"));
  if (i == 0) {
    const QString name = OwnerName(FTransactions[0].Name);
    for (const TTransaction& t : FTransactions)
      if (t.Owner != owner && !t.Done)
        FEnded.insert(t.Owner, QStringLiteral("The transaction of %1 was rolled back with the transaction of %2, "
                                              "which it was opened inside; nothing of it was committed")
                                   .arg(OwnerName(t.Name), name));
    EndAll(nullptr, true);
    return;
  }
  UndoOwner(owner);
  FTransactions.removeAt(i);
  SetUndoHook(FTransactions.size() > 1);
  FinishIfDone();
}

void TEngine::Savepoint(const void* owner) {
  if (!InTransaction(owner)) throw EDatabaseError(QStringLiteral("No transaction is active"));
  Exec(QStringLiteral("SAVEPOINT vek_sp%1").arg(FSavepoints.size()));
  FSavepoints.push_back(FUndo.size());
}

void TEngine::ReleaseSavepoint(const void* owner) {
  static_cast<void>(owner);
  if (FSavepoints.empty()) throw EDatabaseError(QStringLiteral("No savepoint is active"));
  const size_t level = FSavepoints.size() - 1;
  FSavepoints.pop_back();
  if (RealTransactionOpen()) Exec(QStringLiteral("RELEASE vek_sp%1").arg(level));
}

void TEngine::RollbackToSavepoint(const void* owner) {
  static_cast<void>(owner);
  if (FSavepoints.empty()) throw EDatabaseError(QStringLiteral("No savepoint is active"));
  const size_t level = FSavepoints.size() - 1;
  const size_t undo = FSavepoints.back();
  FSavepoints.pop_back();
  // SQLite may have ended the whole transaction already (a conflict clause): then nothing is left to undo here.
  if (!RealTransactionOpen()) return;
  ++FTransactionMark;
  Exec(QStringLiteral("ROLLBACK TO vek_sp%1").arg(level));
  Exec(QStringLiteral("RELEASE vek_sp%1").arg(level));
  // The rows undone here are no longer any owner's to undo.
  if (FUndo.size() > undo) FUndo.resize(undo);
}

bool TEngine::InTransaction(const void* owner) {
  CheckTransactionEnded();
  return OpenIndex(owner) >= 0;
}

bool TEngine::RealTransactionOpen() const
{
  return FDb && sqlite3_get_autocommit(FDb) == 0;
}

bool TEngine::HoldsOthers(const void* owner) const {
  if (FTransactions.isEmpty() || FTransactions[0].Owner != owner || FTransactions[0].Done) return false;
  for (int i = 1; i < FTransactions.size(); ++i)
    if (!FTransactions[i].Done) return true;
  return false;
}

void TEngine::AbandonTransaction(const void* owner) {
  FEnded.remove(owner);
  if (OpenIndex(owner) >= 0) RollbackTransaction(owner);
  // A committed part still waiting for the real COMMIT stays in it; only the owner's handle goes.
  for (TTransaction& t : FTransactions)
    if (t.Owner == owner) t.Owner = nullptr;
}

void TEngine::AbandonTransactionsAbove(int count) {
  const auto told = [](const QString& name) {
    return QStringLiteral("The transaction of %1 was rolled back, as an error ended the work that opened it; nothing "
                          "of it was committed")
        .arg(name);
  };
  CheckTransactionEnded();
  while (FTransactions.size() > std::max(count, 0)) {
    if (FTransactions.size() == 1) {
      EndAll(told, true);
      return;
    }
    // A part inside another is open until its owner ends it (a committed one leaves the list).
    const TTransaction t = FTransactions.last();
    if (!t.Owner || t.Done) {
      FTransactions.removeLast();
      continue;
    }
    RollbackTransaction(t.Owner);
    FEnded.insert(t.Owner, told(OwnerName(t.Name)));
  }
}

void TEngine::FinishIfDone() {
  for (const TTransaction& t : FTransactions)
    if (!t.Done) return;
  if (FTransactions.isEmpty()) return;
  if (sqlite3_get_autocommit(FDb) == 0) Exec(QStringLiteral("COMMIT"));
  EndAll(nullptr, false);
}

void TEngine::EndAll(const std::function<QString(const QString&)>& message, bool rollback) {
  if (message)
    for (const TTransaction& t : FTransactions)
      if (!t.Done && t.Owner) FEnded.insert(t.Owner, message(OwnerName(t.Name)));
  FTransactions.clear();
  FUndo.clear();
  FSavepoints.clear();
  ++FTransactionMark;
  SetUndoHook(false);
  if (rollback && sqlite3_get_autocommit(FDb) == 0) sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
  // A rollback forgets what the transaction made stale; what it left alone stays (a refused import must not cost
  // every statement's translation and every table's description again).
  if (rollback || message) ForgetRolledBack();
  else FInTransaction = {};
  RunPendingPragmas();
}

void TEngine::CheckTransactionEnded(const QString& cause) {
  if (FTransactions.isEmpty() || !FDb || sqlite3_get_autocommit(FDb) == 0) return;
  QString why;
  if (!cause.isEmpty()) why = QStringLiteral(" (") + cause.section(QLatin1Char('\n'), 0, 0) + QLatin1Char(')');
  EndAll(
      [&](const QString& name) -> QString {
        return QStringLiteral("The transaction of ") + name +
               QStringLiteral(" was ended and rolled back by the database engine") + why +
               QStringLiteral("; nothing of it was committed");
      },
      false);
}

void TEngine::SetUndoHook(bool on) {
  if (on == FHookOn) return;
  sqlite3_preupdate_hook(FDb, on ? &TEngine::PreUpdate : nullptr, on ? this : nullptr);
  FHookOn = on;
}

void TEngine::PreUpdate(void* ctx, sqlite3* db, int op, const char* schema, const char* table, qint64 oldKey,
                        qint64 newKey) {
  auto* e = static_cast<TEngine*>(ctx);
  if (e->FUndoing || qstrncmp(table, "sqlite_", 7) == 0) return;
  // The work scope's owner, else the innermost open owner working on that file.
  const void* owner = nullptr;
  if (e->FWorkOwner) {
    owner = e->FWorkOwner;
  } else {
    for (int i = e->FTransactions.size() - 1; i >= 0 && !owner; --i)
      if (!e->FTransactions[i].Done && e->FTransactions[i].Schema.compare(QLatin1String(schema), Qt::CaseInsensitive) == 0)
        owner = e->FTransactions[i].Owner;
  }
  // The first owner's part is undone by the real ROLLBACK; work outside any transaction joins the real one.
  const int i = e->OpenIndex(owner);
  if (!owner || i <= 0) return;
  TUndo u{owner, op, QString::fromUtf8(schema), QString::fromUtf8(table), oldKey, newKey, {}};
  if (op != SQLITE_INSERT) {
    const int n = sqlite3_preupdate_count(db);
    u.Old.reserve(n);
    for (int c = 0; c < n; ++c) {
      sqlite3_value* v = nullptr;
      sqlite3_preupdate_old(db, c, &v);
      u.Old << (v ? ValueOf(v) : QVariant());
    }
  }
  e->FUndo.push_back(std::move(u));
}

void TEngine::UndoOwner(const void* owner) {
  ++FTransactionMark;
  QHash<QString, QStringList> columns;
  auto columnsOf = [&](const TUndo& u) -> const QStringList& {
    const QString key = u.Schema + QLatin1Char('.') + u.Table;
    auto it = columns.find(key);
    if (it == columns.end()) {
      QStringList names;
      TStatement st(FDb, QStringLiteral("SELECT name FROM pragma_table_info(?, ?)")); // see ReadColumns
      st.Bind(1, u.Table);
      st.Bind(2, u.Schema);
      while (st.Step()) names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0)));
      it = columns.insert(key, names);
    }
    return *it;
  };
  FUndoing = true;
  int triggers = 1;
  // The log holds every row the triggers changed too; they must not fire again while it is replayed backwards.
  sqlite3_db_config(FDb, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &triggers);
  try {
    for (auto it = FUndo.rbegin(); it != FUndo.rend(); ++it) {
      const TUndo& u = *it;
      if (u.Owner != owner) continue;
      const QString table = SqlName(u.Schema) + QLatin1Char('.') + SqlName(u.Table);
      if (u.Op == SQLITE_INSERT) {
        Exec(QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(table), {u.NewKey});
        continue;
      }
      const QStringList& cols = columnsOf(u);
      QVariantList binds{u.OldKey};
      QStringList names{QStringLiteral("_rowid_")}, marks{QStringLiteral("?")}, sets{QStringLiteral("_rowid_ = ?")};
      for (int c = 0; c < cols.size() && c < u.Old.size(); ++c) {
        names << SqlName(cols[c]);
        marks << QStringLiteral("?");
        sets << SqlName(cols[c]) + QStringLiteral(" = ?");
        binds << u.Old[c];
      }
      if (u.Op == SQLITE_DELETE) {
        Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")), binds);
      } else {
        binds << u.NewKey;
        Exec(QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?").arg(table, sets.join(", ")), binds);
      }
    }
  } catch (const EDatabaseError& err) {
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &triggers);
    FUndoing = false;
    // A half-undone part cannot stand: everything goes, and every owner is told.
    const QString cause = err.Message();
    EndAll(
        [&](const QString& name) -> QString {
          return QStringLiteral("The transaction of ") + name +
                 QStringLiteral(" was rolled back because another part of it could not be undone (") + cause +
                 QStringLiteral("); nothing of it was committed");
        },
        true);
    throw;
  }
  sqlite3_db_config(FDb, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &triggers);
  FUndoing = false;
  FUndo.erase(std::remove_if(FUndo.begin(), FUndo.end(), [&](const TUndo& u) { return u.Owner == owner; }),
              FUndo.end());
}

void TEngine::RunPendingPragmas() {
  const QStringList pending = std::exchange(FPendingPragmas, {});
  for (const QString& p : pending) {
    const QByteArray utf8 = p.toUtf8();
    sqlite3_exec(FDb, utf8.constData(), nullptr, nullptr, nullptr);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Catalog

void TEngine::EnsureCatalog(const QString& schema) {
  if (schema.isEmpty() || FCatalogReady.value(Lower(schema))) return;
  const QString s = SqlName(schema) + QLatin1Char('.');
  const QStringList ddl = {
      QStringLiteral("CREATE TABLE IF NOT EXISTS %1MSysColumns (TableName TEXT COLLATE NOCASE, ColumnName TEXT "
                     "COLLATE NOCASE, EngineType TEXT COLLATE NOCASE, Size INTEGER, Required INTEGER, DefaultValue "
                     "TEXT, TimeOnly INTEGER, PRIMARY KEY (TableName, ColumnName))"),
      QStringLiteral("CREATE TABLE IF NOT EXISTS %1MSysIndexes (TableName TEXT COLLATE NOCASE, IndexName TEXT "
                     "COLLATE NOCASE, PhysicalName TEXT COLLATE NOCASE, Fields TEXT COLLATE NOCASE, IsPrimary "
                     "INTEGER, IsUnique INTEGER, IsDescending INTEGER, IgnoreNulls INTEGER, PRIMARY KEY (TableName, "
                     "IndexName))"),
      QStringLiteral("CREATE TABLE IF NOT EXISTS %1MSysQueries (Name TEXT COLLATE NOCASE PRIMARY KEY, SqlText TEXT, "
                     "Kind TEXT COLLATE NOCASE)"),
      QStringLiteral("CREATE TABLE IF NOT EXISTS %1MSysCounters (TableName TEXT COLLATE NOCASE, ColumnName TEXT "
                     "COLLATE NOCASE, NextValue INTEGER, PRIMARY KEY (TableName, ColumnName))"),
      QStringLiteral("CREATE TABLE IF NOT EXISTS %1MSysLinks (Name TEXT COLLATE NOCASE PRIMARY KEY, SourcePath TEXT, "
                     "SourceTable TEXT, Connect TEXT)")};
  // A file opened read-only keeps working without the tables.
  for (const QString& q : ddl) {
    try {
      Exec(q.arg(s));
    } catch (const EDatabaseError&) {
    }
  }
  FCatalogReady.insert(Lower(schema), true);
  if (RealTransactionOpen()) FInTransaction.Catalogs.insert(Lower(schema));
}

void TEngine::RecordColumn(const QString& schema, const TColumnInfo& c, const QString& engineType) {
  EnsureCatalog(schema);
  Exec(QStringLiteral("INSERT OR REPLACE INTO %1.MSysColumns (TableName, ColumnName, EngineType, Size, Required, "
                      "DefaultValue, TimeOnly) VALUES (?, ?, ?, ?, ?, ?, ?)")
           .arg(SqlName(schema)),
       {c.Table, c.Name, engineType, c.Size, c.Required ? 1 : 0,
        c.DefaultValue.isEmpty() ? QVariant() : QVariant(c.DefaultValue), c.Class == TColumnClass::Time ? 1 : 0});
}

void TEngine::RecordIndex(const TIndexInfo& i) {
  EnsureCatalog(i.Schema);
  Exec(QStringLiteral("INSERT OR REPLACE INTO %1.MSysIndexes (TableName, IndexName, PhysicalName, Fields, IsPrimary, "
                      "IsUnique, IsDescending, IgnoreNulls) VALUES (?, ?, ?, ?, ?, ?, ?, 0)")
           .arg(SqlName(i.Schema)),
       {i.Table, i.Name, i.PhysicalName, i.Fields.join(';'), i.Primary ? 1 : 0, i.Unique ? 1 : 0,
        i.Descending ? 1 : 0});
}

void TEngine::ForgetTable(const QString& schema, const QString& table) {
  EnsureCatalog(schema);
  for (const QString& t : {CatalogNames::Columns, CatalogNames::Indexes, CatalogNames::Counters})
    Exec(QStringLiteral("DELETE FROM %1.%2 WHERE TableName = ?").arg(SqlName(schema), t), {table});
  ClearTranslationCache();
}

QStringList TEngine::TableNames(const QString& schema, bool systemTables, bool views) {
  QStringList out;
  const QString types = views ? QStringLiteral("'view'") : QStringLiteral("'table'");
  TStatement st(FDb, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type IN (%2) ORDER BY name COLLATE NOCASE")
                         .arg(SqlName(schema), types));
  while (st.Step()) {
    const QString n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0)));
    if (!systemTables && CatalogNames::IsSystemTable(n)) continue;
    out << n;
  }
  return out;
}

namespace {

QString ColumnText(sqlite3_stmt* s, int column) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)), sqlite3_column_bytes(s, column));
}

}  // namespace

int TEngine::NameKinds(const QString& schema, const QString& name) { return LookUpName(schema, name, false); }

bool TEngine::SqliteHasTable(const QString& schema, const QString& name, bool verify) {
  // sqlite_master and its kin are tables to SQLite but no rows of sqlite_master.
  if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) return false;
  const QByteArray schemaUtf8 = schema.toUtf8(), nameUtf8 = name.toUtf8();
  if (schemaUtf8.contains('\0') || nameUtf8.contains('\0')) return false;
  if (verify) {
    // A statement on the file has SQLite compare its schema's version with the file's and read it again if
    // another connection changed it (a pragma reading the version does not).
    TStatement st(FDb, QStringLiteral("SELECT 1 FROM %1.sqlite_master LIMIT 1").arg(SqlName(schema)));
    st.Step();
  }
  return sqlite3_table_column_metadata(FDb, schemaUtf8.constData(), nameUtf8.constData(), nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr) == SQLITE_OK;
}

int TEngine::LookUpName(const QString& schema, const QString& name, bool tableEnough) {
  const qint64 current = PassVersion(schema);
  const QString key = NocaseKey(schema);
  auto it = FSchemaNames.find(key);
  const bool known = it != FSchemaNames.end() && it->Version == current;
  const auto kindsOf = [](int kinds) { return (kinds & (nkTable | nkView)) | ((kinds & ~(nkTable | nkView)) ? 4 : 0); };
  if (known && it->Complete) return kindsOf(it->Names.value(TNocaseName{name}));
  if (tableEnough) {
    // A name that tables, views and indexes share tells a table from a view; one known is answered as known.
    if (known)
      if (const auto found = it->Names.constFind(TNocaseName{name}); found != it->Names.constEnd()) return kindsOf(*found);
    // (SQLite's schema is checked against the file's only for a table it has: what it lacks is read from the
    // file, by this name alone, a few times before every name is read.)
    constexpr int OneNameReads = 8;
    int kind = -1;
    bool readOne = false;
    if (SqliteHasTable(schema, name, false) && (known || SqliteHasTable(schema, name, true))) {
      kind = nkTable;
    } else if (!known || it->OneNameReads < OneNameReads) {
      readOne = true;
      TStatement st(FDb, QStringLiteral("SELECT type FROM %1.sqlite_master WHERE type IN ('table', 'view') AND "
                                        "name = ? COLLATE NOCASE")
                             .arg(SqlName(schema)));
      const QByteArray nameUtf8 = name.toUtf8();
      sqlite3_bind_text(st.Handle(), 1, nameUtf8.constData(), int(nameUtf8.size()), SQLITE_TRANSIENT);
      // Compared as SQLite compares names (NOCASE), as the names held here are.
      kind = !st.Step() ? 0
             : qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0)), "view") == 0 ? nkView
                                                                                                      : nkTable;
    }
    if (kind >= 0) {
      if (!known) {
        TSchemaNames names;
        names.Version = current;
        names.Serial = ++FNamesSerial;
        names.Complete = false;
        it = FSchemaNames.insert(key, std::move(names));
        // What the names do not account for may have changed the tables' columns too.
        FColumnCache.remove(TNocaseName{schema});
      }
      if (readOne) ++it->OneNameReads;
      // (Held as 0: neither a table nor a view, whatever else the name may be.)
      it->Names.insert(TNocaseName{name}, kind);
      return kind;
    }
  }
  if (!known || !it->Complete) {
    TSchemaNames names;
    names.Version = current;
    names.Serial = ++FNamesSerial;
    if (it != FSchemaNames.end()) names.Names.reserve(it->Names.size());
    TStatement st(FDb, QStringLiteral("SELECT type, name, tbl_name FROM %1.sqlite_master").arg(SqlName(schema)));
    // A table's indexes and triggers mostly follow it: they share its name's text.
    std::string ownerUtf8;
    TNocaseName owner;
    while (st.Step()) {
      sqlite3_stmt* s = st.Handle();
      const char* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      TNocaseName n{ColumnText(s, 1)};
      const int kind = qstrcmp(type, "table") == 0   ? nkTable
                       : qstrcmp(type, "view") == 0    ? nkView
                       : qstrcmp(type, "index") == 0   ? nkIndex
                       : qstrcmp(type, "trigger") == 0 ? nkTrigger
                                                       : nkOther;
      const std::string_view ownerText(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                                       size_t(sqlite3_column_bytes(s, 2)));
      if (ownerText != ownerUtf8) {
        ownerUtf8.assign(ownerText);
        const std::string_view nameText(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                        size_t(sqlite3_column_bytes(s, 1)));
        owner = ownerText == nameText ? n : TNocaseName{ColumnText(s, 2)};
      }
      if (kind == nkIndex || kind == nkTrigger) (kind == nkIndex ? names.IndexTable : names.TriggerTable).insert(n, owner);
      names.Names[std::move(n)] |= kind;
    }
    it = FSchemaNames.insert(key, std::move(names));
    // What the names do not account for may have changed the tables' columns too (some names known at this
    // version had them dropped already).
    if (!known) FColumnCache.remove(TNocaseName{schema});
  }
  return kindsOf(it->Names.value(TNocaseName{name}));
}

bool TEngine::TableExists(const QString& schema, const QString& table) { return (LookUpName(schema, table, true) & 3) != 0; }

std::optional<QString> TEngine::SchemaOfTable(const QString& table) {
  if (!FDefaultSchema.isEmpty() && TableExists(FDefaultSchema, table)) return FDefaultSchema;
  if (NameKinds(QStringLiteral("temp"), table)) return QStringLiteral("temp");
  return std::nullopt;
}

TColumnClass TEngine::ClassOfDeclType(const QString& declType, int& size) {
  // Tables declare the same few types again and again: each is classed once.
  static QHash<QString, std::pair<TColumnClass, int>> known;
  if (const auto it = known.constFind(declType); it != known.constEnd()) {
    size = it->second;
    return it->first;
  }
  const TColumnClass found = ClassOfNewDeclType(declType, size);
  if (known.size() >= 1024) known.clear();
  known.insert(declType, {found, size});
  return found;
}

TColumnClass TEngine::ClassOfNewDeclType(const QString& declType, int& size) {
  size = 0;
  const QString d = declType.trimmed().toUpper();
  static const QRegularExpression sized(QStringLiteral("^(\\w+)\\s*\\(\\s*(\\d+)"));
  const auto m = sized.match(d);
  const QString word = m.hasMatch() ? m.captured(1) : d.section(' ', 0, 0);
  if (m.hasMatch()) size = m.captured(2).toInt();
  if (word == QLatin1String("TEXT") || word == QLatin1String("VARCHAR") || word == QLatin1String("CHAR") ||
      word == QLatin1String("NVARCHAR")) {
    if (size == 0 && !m.hasMatch()) size = 255;
    return TColumnClass::Text;
  }
  if (word == QLatin1String("LONGTEXT") || word == QLatin1String("MEMO") || word == QLatin1String("NOTE")) return TColumnClass::Memo;
  if (word == QLatin1String("LONG") || word == QLatin1String("INT") || word == QLatin1String("INTEGER")) {
    return d.contains(QLatin1String("AUTOINCREMENT")) ? TColumnClass::Counter : TColumnClass::Integer;
  }
  if (word == QLatin1String("SHORT") || word == QLatin1String("SMALLINT")) return TColumnClass::SmallInt;
  if (word == QLatin1String("BYTE") || word == QLatin1String("TINYINT")) return TColumnClass::Byte;
  if (word == QLatin1String("COUNTER") || word == QLatin1String("AUTOINCREMENT")) return TColumnClass::Counter;
  if (word == QLatin1String("YESNO") || word == QLatin1String("BIT") || word == QLatin1String("LOGICAL") ||
      word == QLatin1String("BOOLEAN"))
    return TColumnClass::Boolean;
  if (word == QLatin1String("DOUBLE") || word == QLatin1String("FLOAT") || word == QLatin1String("NUMBER") ||
      word == QLatin1String("REAL") || word == QLatin1String("NUMERIC") || word == QLatin1String("DECIMAL"))
    return TColumnClass::Float;
  if (word == QLatin1String("SINGLE")) return TColumnClass::Single;
  if (word == QLatin1String("CURRENCY") || word == QLatin1String("MONEY")) return TColumnClass::Currency;
  if (word == QLatin1String("DATETIME") || word == QLatin1String("DATE") || word == QLatin1String("TIMESTAMP"))
    return TColumnClass::DateTime;
  if (word == QLatin1String("TIME")) return TColumnClass::Time;
  if (word == QLatin1String("LONGBINARY") || word == QLatin1String("BLOB") || word == QLatin1String("OLEOBJECT") ||
      word == QLatin1String("BINARY") || word == QLatin1String("IMAGE"))
    return TColumnClass::Binary;
  if (word == QLatin1String("GUID")) return TColumnClass::Guid;
  if (word == QLatin1String("BIGINT")) return TColumnClass::LargeInt;
  return TColumnClass::Unknown;
}

const std::vector<TColumnInfo>& TEngine::CachedColumns(const QString& schema, const QString& table) {
  const TNocaseName schemaKey{schema}, tableKey{table};
  if (const auto tables = FColumnCache.constFind(schemaKey); tables != FColumnCache.constEnd())
    if (const auto found = tables->constFind(tableKey); found != tables->constEnd()) return *found;
  std::vector<TColumnInfo> read = ReadColumns(schema, table);
  // A table not there yet is asked again once it is made.
  if (read.empty()) {
    static const std::vector<TColumnInfo> none;
    return none;
  }
  return *FColumnCache[schemaKey].insert(tableKey, std::move(read));
}

std::vector<TColumnInfo> TEngine::Columns(const QString& schema, const QString& table) {
  return CachedColumns(schema, table);
}

std::vector<TColumnInfo> TEngine::ReadColumns(const QString& schema, const QString& table) {
  std::vector<TColumnInfo> out;
  EnsureCatalog(schema);
  KeepPassLock(schema);
  // SQLite ignores a schema written before a pragma's table function and takes the first attached file that
  // has a table of the name: the schema goes in as the pragma's argument.
  TCatalogRun st(*this, FTableInfo, [] {
    return QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?, ?)");
  });
  st.Bind(1, table);
  st.Bind(2, schema);
  while (st.Step()) {
    sqlite3_stmt* s = st.Handle();
    TColumnInfo c;
    c.Schema = schema;
    c.Table = table;
    c.Name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    c.DeclaredType = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    c.Class = ClassOfDeclType(c.DeclaredType, c.Size);
    c.Required = sqlite3_column_int(s, 2) != 0;
    if (sqlite3_column_type(s, 3) != SQLITE_NULL)
      c.DefaultValue = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
    c.PrimaryKey = sqlite3_column_int(s, 4) != 0;
    out.push_back(std::move(c));
  }
  // The catalog knows what SQLite's declared types cannot say: time-only columns, required flags added later.
  if (!out.empty()) {
    TCatalogStatements& kept = CatalogStatements(schema);
    TCatalogRun meta(*this, kept.ColumnFlags, [&] {
      return QStringLiteral("SELECT ColumnName, Required, TimeOnly, EngineType FROM %1.MSysColumns WHERE TableName = ?")
          .arg(kept.Quoted);
    });
    meta.Bind(1, table);
    try {
      while (meta.Step()) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(meta.Handle(), 0)));
        for (TColumnInfo& c : out)
          if (c.Name.compare(name, Qt::CaseInsensitive) == 0) {
            if (sqlite3_column_int(meta.Handle(), 1)) c.Required = true;
            if (sqlite3_column_int(meta.Handle(), 2) && c.Class == TColumnClass::DateTime) c.Class = TColumnClass::Time;
            const char* engineType = reinterpret_cast<const char*>(sqlite3_column_text(meta.Handle(), 3));
            if (engineType && qstricmp(engineType, "counter") == 0) c.Class = TColumnClass::Counter;
            // A view's computed column has no declared type; the catalog records the engine's.
            if (engineType && *engineType && c.DeclaredType.isEmpty()) {
              int size = 0;
              c.Class = ClassOfDeclType(SqlTranslator::DeclaredType(QString::fromUtf8(engineType)), size);
              if (sqlite3_column_int(meta.Handle(), 2) && c.Class == TColumnClass::DateTime) c.Class = TColumnClass::Time;
            }
          }
      }
    } catch (const EDatabaseError&) {
      // no catalog table in a read-only file
    }
  }
  return out;
}

std::optional<TColumnInfo> TEngine::Column(const QString& schema, const QString& table, const QString& column) {
  for (const TColumnInfo& c : CachedColumns(schema, table))
    if (c.Name.compare(column, Qt::CaseInsensitive) == 0) return c;
  return std::nullopt;
}

std::vector<TIndexInfo> TEngine::Indexes(const QString& schema, const QString& table) {
  std::vector<TIndexInfo> out;
  EnsureCatalog(schema);
  KeepPassLock(schema);
  try {
    TCatalogStatements& kept = CatalogStatements(schema);
    TCatalogRun st(*this, kept.Indexes, [&] {
      return QStringLiteral("SELECT IndexName, PhysicalName, Fields, IsPrimary, IsUnique, IsDescending FROM "
                            "%1.MSysIndexes WHERE TableName = ? ORDER BY IsPrimary DESC, IndexName")
          .arg(kept.Quoted);
    });
    st.Bind(1, table);
    while (st.Step()) {
      sqlite3_stmt* s = st.Handle();
      TIndexInfo i;
      i.Schema = schema;
      i.Table = table;
      i.Name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
      i.PhysicalName = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
      i.Fields = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2))).split(';', Qt::SkipEmptyParts);
      i.Primary = sqlite3_column_int(s, 3) != 0;
      i.Unique = sqlite3_column_int(s, 4) != 0;
      i.Descending = sqlite3_column_int(s, 5) != 0;
      out.push_back(i);
    }
  } catch (const EDatabaseError&) {
    // no catalog table in a read-only file
  }
  return out;
}

std::optional<TIndexInfo> TEngine::Index(const QString& schema, const QString& table, const QString& index) {
  for (const TIndexInfo& i : Indexes(schema, table))
    if (i.Name.compare(index, Qt::CaseInsensitive) == 0) return i;
  return std::nullopt;
}

std::optional<TSavedQuery> TEngine::SavedQuery(const QString& schema, const QString& name) {
  EnsureCatalog(schema);
  // A translation asks again for what it has asked (a statement with values lifted out is translated twice).
  if (FPassDepth > 0) {
    KeepPassLock(schema);
    if (const auto known = FPassQueries.constFind({schema, name}); known != FPassQueries.constEnd()) return *known;
    std::optional<TSavedQuery> found = ReadSavedQuery(schema, name);
    if (FPassDepth > 0) FPassQueries.insert({schema, name}, found);
    return found;
  }
  return ReadSavedQuery(schema, name);
}

void TEngine::KeepPassLock(const QString& schema) {
  if (FPassDepth == 0) return;
  try {
    PassVersion(schema);
  } catch (const EDatabaseError&) {
    // not attached: the look-up itself says so
  }
}

std::optional<TSavedQuery> TEngine::ReadSavedQuery(const QString& schema, const QString& name) {
  try {
    TCatalogStatements& kept = CatalogStatements(schema);
    TCatalogRun st(*this, kept.SavedQuery, [&] {
      return QStringLiteral("SELECT Name, SqlText, Kind FROM %1.MSysQueries WHERE Name = ?").arg(kept.Quoted);
    });
    st.Bind(1, name);
    if (st.Step()) {
      sqlite3_stmt* s = st.Handle();
      TSavedQuery q;
      q.Schema = schema;
      q.Name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
      q.SqlText = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
      q.Kind = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
      return q;
    }
  } catch (const EDatabaseError&) {
  }
  if (LookUpName(schema, name, true) & 2) {
    TSavedQuery q;
    q.Schema = schema;
    q.Name = name;
    q.Kind = QStringLiteral("view");
    return q;
  }
  return std::nullopt;
}
