/*
 * Keeps a tree of keys and typed values in a SQLite file and serves calls that name a key by its
 * path. A call opens a Transaction, which holds the store's mutex, begins a SQLite transaction (a
 * savepoint while a TBatch is open) and drops the cached key ids when the file has changed;
 * FindKey then turns the path into a row id on which the SQL works. Leaving a call without
 * Commit() or Done() rolls its work back, so an early return is the error path. The key lookup and
 * branch helpers run inside the caller's Transaction and must not open another, because the mutex
 * is not recursive.
 */
#include "platform/registry/RegistryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace {

// The root's row has Parent 0 and ids start at 1, so 0 is free to mean "no such key" in ChildKey,
// FindKey and MakeKey.
constexpr qint64 RootKeyId = 1;
// How long SQLite retries a locked file before a statement fails with SQLITE_BUSY: 15 seconds.
constexpr int BusyTimeoutMs = 15000;
constexpr int SchemaVersion = 1;

// The unique indexes are on Fold, not Name, so two names that differ only by case cannot stand
// under one key. Seq is the rowid, which grows with each insert and so gives EnumValues its order.
const char *const SchemaSql = R"(
CREATE TABLE IF NOT EXISTS RegKeys(
  Id INTEGER PRIMARY KEY,
  Parent INTEGER NOT NULL,
  Name TEXT NOT NULL,
  Fold TEXT NOT NULL,
  LastWrite INTEGER NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS RegKeysByName ON RegKeys(Parent, Fold);
CREATE TABLE IF NOT EXISTS RegValues(
  Seq INTEGER PRIMARY KEY,
  KeyId INTEGER NOT NULL,
  Name TEXT NOT NULL,
  Fold TEXT NOT NULL,
  Type INTEGER NOT NULL,
  Data BLOB NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS RegValuesByName ON RegValues(KeyId, Fold);
)";

// Every key of a branch, the branch's own key first.
#define BRANCH_CTE                                                                                                     \
    "WITH RECURSIVE Branch(Id) AS (SELECT ?1 UNION ALL SELECT k.Id FROM RegKeys k JOIN Branch b ON k.Parent = b.Id) "

// The result is stored in the Fold columns as well as searched for, so a different folding here
// would no longer find rows already in a file. "Software" and "SOFTWARE" both give "software".
QString Fold(const QString &name)
{
    return name.toCaseFolded();
}

// "\A\\B\" gives A and B; a path of nothing but separators gives an empty list, which the callers
// take as the root key.
QStringList SplitPath(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

qint64 NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Writable for this user, and not marked read-only by its permission bits (which also holds for root).
bool CanWrite(const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat st {};
    // 0222 covers the write bits of owner, group and others: a file with none of them set counts
    // as read-only even where access() would grant the write.
    if (::stat(name.constData(), &st) != 0 || (st.st_mode & 0222) == 0 || ::access(name.constData(), W_OK) != 0)
        return false;
    // The rollback journal is created beside the file.
    return ::access(QFile::encodeName(QFileInfo(fileName).absolutePath()).constData(), W_OK) == 0;
}

// The first failure of this thread's write (what follows it, a rollback of a transaction SQLite already ended,
// fails for that alone).
thread_local int g_lastFailure = SQLITE_OK;

// Hands rc back unchanged so that a call can be wrapped in place. Later failures do not replace
// the first one; WriteValue clears it before it starts.
int Noted(int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW && g_lastFailure == SQLITE_OK)
        g_lastFailure = rc;
    return rc;
}

// Holds one prepared statement. When preparing failed the pointer is null: Bind() then does
// nothing and Row() and Exec() return false, so a chain of calls needs just one check at its end.
// A statement made from SQL text is finalized here; a kept one belongs to the store and is merely
// reset.
class Stmt {
public:
    Stmt(sqlite3 *db, const char *sql)
    {
        if (!db || sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    // A statement the store keeps prepared: used from its start, and left reset for the next use.
    explicit Stmt(sqlite3_stmt *kept) : m_stmt(kept), m_kept(true)
    {
        if (m_stmt) {
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
    }
    ~Stmt()
    {
        // The reset ends a read that stopped at its first row; otherwise the kept statement would
        // stay active and go on holding its read of the file.
        if (m_kept)
            sqlite3_reset(m_stmt);
        else
            sqlite3_finalize(m_stmt);
    }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    Stmt &Bind(int index, qint64 value)
    {
        if (m_stmt)
            sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    Stmt &Bind(int index, const QString &value)
    {
        if (m_stmt) {
            const QByteArray utf8 = value.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone
            // before the statement runs.
            sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        return *this;
    }
    // Empty data is bound through a non-null pointer: SQLite takes a null pointer as NULL, which
    // the NOT NULL Data column refuses.
    Stmt &Bind(int index, const QByteArray &value)
    {
        if (m_stmt)
            sqlite3_bind_blob(m_stmt, index, value.isEmpty() ? "" : value.constData(), int(value.size()),
                              SQLITE_TRANSIENT);
        return *this;
    }
    // False means that there is no row to read, be it the end of the result, an error or a
    // statement that was not prepared.
    bool Row() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    // For statements that return no rows: a single step has to finish them, and a returned row
    // counts as failure. The error code is read from the connection at once, before another call
    // on it can replace it.
    bool Exec()
    {
        if (!m_stmt)
            return false;
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_DONE)
            Noted(sqlite3_extended_errcode(sqlite3_db_handle(m_stmt)));
        return rc == SQLITE_DONE;
    }
    qint64 Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString Text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    }
    // Copies the bytes, since SQLite's pointer is valid only until the next step or reset. SQLite
    // returns a null pointer for a zero-length blob, which becomes an empty array.
    QByteArray Blob(int column) const
    {
        const void *data = sqlite3_column_blob(m_stmt, column);
        const int size = sqlite3_column_bytes(m_stmt, column);
        return data ? QByteArray(static_cast<const char *>(data), size) : QByteArray();
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
    bool m_kept = false;
};

// Runs all the statements in the text, up to the first that fails; the schema and the savepoint
// rollback rely on this.
bool Exec(sqlite3 *db, const char *sql)
{
    return db && Noted(sqlite3_exec(db, sql, nullptr, nullptr, nullptr)) == SQLITE_OK;
}

// One statement run to its end through a kept statement (false when it could not be prepared or failed).
bool Exec(sqlite3_stmt *kept)
{
    return Stmt(kept).Exec();
}

// One pointer for all its users, and therefore one prepared statement, as Kept() looks statements
// up by address. Two Stmt objects on it must not be in use at the same time.
const char *const kValueSql = "SELECT Type, Data FROM RegValues WHERE KeyId = ?1 AND Fold = ?2";

// Guards the map below, not the stores in it, which have their own mutex.
std::mutex g_rootsMutex;
std::map<HKEY, std::unique_ptr<TRegistryStore>> g_roots;

} // namespace

// ---------------------------------------------------------------------------------------------------------

TRegValue TRegValue::FromString(const QString &text, quint32 type)
{
    TRegValue v;
    v.Type = type;
    v.Data = text.toUtf8();
    // The zero byte is part of the data, so "abc" is held as 4 bytes.
    v.Data.append('\0');
    return v;
}

TRegValue TRegValue::FromDWord(quint32 value)
{
    TRegValue v;
    v.Type = REG_DWORD;
    // Lowest byte first: 0x12345678 becomes 78 56 34 12, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i)
        v.Data.append(char((value >> (8 * i)) & 0xFF));
    return v;
}

TRegValue TRegValue::FromBinary(const QByteArray &data)
{
    TRegValue v;
    v.Type = REG_BINARY;
    v.Data = data;
    return v;
}

QString TRegValue::ToString() const
{
    // Data without a zero byte is taken whole, so text written unterminated is still readable.
    const qsizetype end = Data.indexOf('\0');
    return QString::fromUtf8(end < 0 ? Data : Data.left(end));
}

quint32 TRegValue::ToDWord() const
{
    if (Data.size() < 4)
        return 0;
    quint32 v = 0;
    // Goes from the highest byte down, shifting the earlier ones up. The quint8 cast matters where
    // char is signed: a byte FF would otherwise widen to -1 and set all the higher bits.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(Data[i]);
    return v;
}

// ---------------------------------------------------------------------------------------------------------

class TRegistryStore::Transaction {
public:
    // Inside a batch, a savepoint of its transaction.
    Transaction(TRegistryStore &store, bool write) : m_store(store), m_lock(store.m_mutex), m_nested(store.m_batch)
    {
        // BEGIN IMMEDIATE takes the write lock now, while the busy timeout can still wait for it;
        // a read transaction that turned into a writer later could be refused at once. Inside a
        // batch a second BEGIN would be an error, hence the savepoint, used there for reads too.
        m_ok = store.m_db && !(write && store.m_readOnly) &&
               Exec(store.Kept(m_nested ? "SAVEPOINT regcall" : write ? "BEGIN IMMEDIATE" : "BEGIN"));
        // (Inside a batch the file stays as the batch's transaction found it.)
        if (m_ok && !m_nested) {
            // data_version changes when another connection commits to the file, not on this
            // connection's own commits. When it cannot be read, -1 stands in and the cached ids
            // are dropped. ForgetKeys() also leaves -1 behind, so the first transaction after it
            // outside a batch starts from an empty cache.
            Stmt version(store.Kept("PRAGMA data_version"));
            const qint64 now = version.Row() ? version.Int(0) : -1;
            if (now < 0 || now != store.m_keysVersion) {
                store.ForgetKeys();
                store.m_keysVersion = now;
            }
        }
    }
    // Also runs after a Commit() that failed, as SQLite may then have left the transaction open.
    // ROLLBACK TO undoes the work but keeps the savepoint, so RELEASE has to follow. The cache
    // goes as well, for it may hold ids of keys that were created in the undone work.
    ~Transaction()
    {
        if (m_ok && !m_done) {
            Exec(m_store.m_db, m_nested ? "ROLLBACK TO regcall; RELEASE regcall" : "ROLLBACK");
            m_store.ForgetKeys();
        }
    }
    bool Ok() const { return m_ok; }
    bool Commit()
    {
        m_done = Exec(m_store.Kept(m_nested ? "RELEASE regcall" : "COMMIT"));
        return m_done;
    }
    // Ends a read: nothing to keep.
    template <typename T> T Done(T result)
    {
        // The outcome is not checked, because the result is already in memory; a transaction that
        // would not end is rolled back by the destructor.
        Commit();
        return result;
    }

private:
    TRegistryStore &m_store;
    // The order of these members matters: the lock is taken before m_nested reads m_batch, and it
    // is released after the destructor's body, so the rollback still runs under it.
    std::lock_guard<std::mutex> m_lock;
    bool m_nested = false;
    bool m_ok = false;
    bool m_done = false;
};

// m_store stays null when no batch was begun, and the destructor then does nothing; an inner batch
// thus never ends the outer one. The mutex is held just for the start, so calls from other threads
// on this store join the batch too, while other processes cannot write until it ends.
TRegistryStore::TBatch::TBatch(TRegistryStore *store)
{
    if (!store)
        return;
    std::lock_guard<std::mutex> lock(store->m_mutex);
    if (!store->m_db || store->m_readOnly || store->m_batch || !Exec(store->m_db, "BEGIN IMMEDIATE"))
        return; // writes then commit one by one (or an outer batch holds them)
    store->m_batch = true;
    m_store = store;
}

// The store must outlive the batch. Calls made inside have already returned by now, so when the
// commit fails their writes are undone together, and cached ids of keys created among them have to
// go.
TRegistryStore::TBatch::~TBatch()
{
    if (!m_store)
        return;
    std::lock_guard<std::mutex> lock(m_store->m_mutex);
    m_store->m_batch = false;
    if (!Exec(m_store->m_db, "COMMIT")) {
        Exec(m_store->m_db, "ROLLBACK");
        m_store->ForgetKeys();
    }
}

TRegistryStore::TRegistryStore(const QString &fileName, int options) : m_fileName(fileName)
{
    Open(options);
}

TRegistryStore::~TRegistryStore()
{
    // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones and
    // leaves it open.
    for (const auto &[sql, statement] : m_kept)
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

// The key is the pointer, not the text, so pass string literals or constants, never a buffer whose
// address could be used again for other SQL. A failed prepare leaves null in the map, and the next
// call tries again.
sqlite3_stmt *TRegistryStore::Kept(const char *sql)
{
    sqlite3_stmt *&statement = m_kept[sql];
    if (!statement && m_db && sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    return statement;
}

namespace {

const QString kHome = QStringLiteral("~");

bool IsText(const TRegValue &value)
{
    return value.Type == REG_SZ || value.Type == REG_EXPAND_SZ;
}

} // namespace

// With the home /home/u, "/home/u/Documents/" is kept as "~/Documents/", while "/home/u2/x" stays
// as it is because the comparison includes the "/" after the home. Binary and number values, and
// text outside the home, pass through byte for byte.
TRegValue TRegistryStore::Stored(const TRegValue &value) const
{
    if (!m_homeRelative || !IsText(value))
        return value;
    const QString text = value.ToString();
    const QString home = QDir::homePath();
    if (text == home)
        return TRegValue::FromString(kHome, value.Type);
    // A home of "/" is left out, since it would otherwise take in paths that have nothing to do
    // with a user's folder.
    if (home != QLatin1String("/") && text.startsWith(home + QLatin1Char('/')))
        return TRegValue::FromString(kHome + text.mid(home.size()), value.Type);
    return value;
}

// The reverse of Stored(), with the home of the running program: "~/Documents/" reads as
// "/home/u/Documents/". mid(1) drops the "~" and keeps the "/".
TRegValue TRegistryStore::Shown(const TRegValue &value) const
{
    if (!m_homeRelative || !IsText(value))
        return value;
    const QString text = value.ToString();
    if (text == kHome)
        return TRegValue::FromString(QDir::homePath(), value.Type);
    if (text.startsWith(kHome + QLatin1Char('/')))
        return TRegValue::FromString(QDir::homePath() + text.mid(1), value.Type);
    return value;
}

void TRegistryStore::Open(int options)
{
    m_homeRelative = options & soHomeRelative;
    const QFileInfo info(m_fileName);
    bool writable = false;
    if (!(options & soReadOnly)) {
        if (info.exists()) {
            writable = CanWrite(m_fileName);
        } else {
            const QString dir = info.absolutePath();
            writable = QDir().mkpath(dir) && ::access(QFile::encodeName(dir).constData(), W_OK) == 0;
        }
    }
    // Leaves m_db null, the state in which every Transaction reports failure.
    if (!writable && !info.exists())
        return;

    const int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    // SQLite can hand out a connection even when opening fails, and that one has to be closed too.
    if (sqlite3_open_v2(QFile::encodeName(m_fileName).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    // Has to be cleared before CreateSchema, whose write Transaction is refused on a read-only
    // store.
    m_readOnly = !writable;
    if (writable) {
        // Whole-file copies and network folders need the rollback journal, never WAL.
        Exec(m_db, "PRAGMA journal_mode=DELETE");
        Exec(m_db, "PRAGMA synchronous=FULL");
        // When the schema cannot be made sure of, the file stays open for reading and writes are
        // refused.
        if (!CreateSchema(options & soSeedShellFolders))
            m_readOnly = true;
        else if (m_homeRelative)
            KeepInsideHome();
    }
}

void TRegistryStore::KeepInsideHome()
{
    // A file written before its text was kept relative holds the home it was written in, in its shell folders'
    // "Personal" (the documents folder, inside that home). Where the same folder stands inside the home the
    // program runs under (the home copied or moved), that earlier home is known, and its values become relative.
    std::optional<TRegValue> personal;
    {
        // In a block of its own, so that its lock is released before the write transaction below
        // takes the same mutex.
        Transaction tx(*this, false);
        const qint64 key =
            tx.Ok() ? FindKey(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"))
                    : 0;
        Stmt read(Kept(kValueSql));
        if (key && read.Bind(1, key).Bind(2, Fold(QStringLiteral("Personal"))).Row() && IsText({quint32(read.Int(0)), {}})) {
            // The raw stored text, not passed through Shown(): the next test has to see whether it
            // is still absolute.
            personal = TRegValue{quint32(read.Int(0)), read.Blob(1)};
            tx.Done(true);
        }
    }
    if (!personal)
        return;
    const QString documents = personal->ToString();
    // Text that already begins with "~" is not absolute, so a converted file stops here at each
    // later start.
    if (!QDir::isAbsolutePath(documents))
        return;
    const QString home = QDir::homePath();
    QString earlier;
    if (documents.startsWith(home + QLatin1Char('/')))
        earlier = home;
    // Tries each "/" in turn as the end of the earlier home. With "/home/old/Documents" and the
    // present home /home/new, position 5 tests "/home/new/old/Documents"; if that is no folder,
    // position 9 tests "/home/new/Documents", and if that is one, the earlier home is "/home/old".
    // The shortest match wins.
    for (qsizetype at = documents.indexOf(QLatin1Char('/'), 1); earlier.isEmpty() && at > 0;
         at = documents.indexOf(QLatin1Char('/'), at + 1))
        if (QFileInfo(home + documents.mid(at)).isDir())
            earlier = documents.left(at);
    if (earlier.isEmpty() || earlier == QLatin1String("/"))
        return;
    Transaction tx(*this, true);
    if (!tx.Ok())
        return;
    // Rows are gathered first and updated after the SELECT is finalized, so the table is not
    // changed under a running read.
    QList<QPair<qint64, TRegValue>> changed;
    {
        // Types 1 and 2 are REG_SZ and REG_EXPAND_SZ, the same pair that IsText() accepts.
        Stmt all(m_db, "SELECT rowid, Type, Data FROM RegValues WHERE Type IN (1, 2)");
        while (all.Row()) {
            const TRegValue value{quint32(all.Int(1)), all.Blob(2)};
            const QString text = value.ToString();
            if (text == earlier || text.startsWith(earlier + QLatin1Char('/')))
                changed.append({all.Int(0), TRegValue::FromString(kHome + text.mid(earlier.size()), value.Type)});
        }
    }
    if (changed.isEmpty())
        return;
    // One failed update returns without Commit() and undoes the others, so a file is never left
    // half converted. The keys' times are not touched.
    for (const auto &[row, value] : changed) {
        Stmt write(m_db, "UPDATE RegValues SET Data = ?2 WHERE rowid = ?1");
        if (!write.Bind(1, row).Bind(2, value.Data).Exec())
            return;
    }
    tx.Commit();
}

// The version is read after the write lock is taken. If two processes create the file together,
// the second waits, then finds the version set and leaves the content alone.
bool TRegistryStore::CreateSchema(bool seedShellFolders)
{
    Transaction tx(*this, true);
    if (!tx.Ok())
        return false;
    Stmt version(m_db, "PRAGMA user_version");
    if (!version.Row())
        return false;
    if (version.Int(0) >= SchemaVersion)
        return tx.Commit();

    if (!Exec(m_db, SchemaSql))
        return false;
    Stmt root(m_db, "INSERT OR IGNORE INTO RegKeys(Id, Parent, Name, Fold, LastWrite) VALUES(?1, 0, '', '', ?2)");
    if (!root.Bind(1, RootKeyId).Bind(2, NowMs()).Exec())
        return false;
    // Reached only while the file has no current version, so shell-folder values deleted later do
    // not come back at the next start.
    if (seedShellFolders) {
        const qint64 key =
            MakeKey(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"));
        const std::pair<const char *, QStandardPaths::StandardLocation> folders[] = {
            {"Personal", QStandardPaths::DocumentsLocation},
            {"AppData", QStandardPaths::GenericDataLocation},
        };
        for (const auto &[name, location] : folders) {
            // Open() sets m_homeRelative before this runs, so a folder inside the home is seeded
            // in its "~" form at once.
            const TRegValue value = Stored(TRegValue::FromString(QStandardPaths::writableLocation(location)));
            Stmt insert(m_db, "INSERT INTO RegValues(KeyId, Name, Fold, Type, Data) VALUES(?1, ?2, ?3, ?4, ?5)");
            const QString valueName = QString::fromLatin1(name);
            if (!key || !insert.Bind(1, key)
                             .Bind(2, valueName)
                             .Bind(3, Fold(valueName))
                             .Bind(4, value.Type)
                             .Bind(5, value.Data)
                             .Exec())
                return false;
        }
    }
    // The version is part of the same transaction as the tables and seeds: an interrupted creation
    // leaves none of them, and the next writable open starts over.
    return Exec(m_db, "PRAGMA user_version = 1") && tx.Commit();
}

// The code belongs to the thread, not to this store, so ask on the thread that wrote and before it
// writes to another store.
int TRegistryStore::LastErrorCode() const
{
    return m_db ? g_lastFailure : 0;
}

QString TRegistryStore::LastError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("The registry file cannot be opened");
}

// ---- roots

QString TRegistryStore::RootFileName(HKEY root)
{
    // The environment is read at each call, but Root() asks for the name just when it creates a
    // store; a later change takes effect after CloseRoots().
    const QString relocated = qEnvironmentVariable("VEK_REGISTRY_DIR");
    if (root == HKEY_CURRENT_USER) {
        QString dir = relocated;
        if (dir.isEmpty()) {
            const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
            dir = (config.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : config) + QStringLiteral("/vek");
        }
        return dir + QStringLiteral("/registry-user.db");
    }
    if (root == HKEY_LOCAL_MACHINE)
        return (relocated.isEmpty() ? QCoreApplication::applicationDirPath() : relocated) +
               QStringLiteral("/registry-machine.db");
    return QString();
}

// Opening happens under the mutex, so two threads cannot make two stores for one root. A store
// whose file would not open is kept as well and is not retried until CloseRoots().
TRegistryStore *TRegistryStore::Root(HKEY root)
{
    if (root != HKEY_CURRENT_USER && root != HKEY_LOCAL_MACHINE)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_rootsMutex);
    auto &store = g_roots[root];
    if (!store)
        store =
            std::make_unique<TRegistryStore>(RootFileName(root),
                                             root == HKEY_CURRENT_USER ? soSeedShellFolders | soHomeRelative : 0);
    return store.get();
}

// Destroys the stores, so pointers obtained from Root() and batches on them must no longer be in
// use.
void TRegistryStore::CloseRoots()
{
    std::lock_guard<std::mutex> lock(g_rootsMutex);
    g_roots.clear();
}

// ---- key lookup (inside a transaction)

qint64 TRegistryStore::ChildKey(qint64 parent, const QString &name)
{
    // The kept statement is reset when this returns, which lets the path walk run it again for the
    // next part.
    Stmt find(Kept("SELECT Id FROM RegKeys WHERE Parent = ?1 AND Fold = ?2"));
    return find.Bind(1, parent).Bind(2, Fold(name)).Row() ? find.Int(0) : 0;
}

// Call it inside a Transaction, which is what checks the cache against the file. The cache key is
// the cleaned and folded path: "Software\\VEK\" and "software\vek" share one entry.
qint64 TRegistryStore::FindKey(const QString &path)
{
    const QStringList parts = SplitPath(path);
    const QString known = Fold(parts.join(QLatin1Char('\\')));
    if (const auto it = m_keyIds.constFind(known); it != m_keyIds.constEnd())
        return *it;
    qint64 key = RootKeyId;
    for (const QString &part : parts) {
        key = ChildKey(key, part);
        if (!key)
            return 0;
    }
    // Missing paths are not cached, so creating a key does not have to clear anything.
    m_keyIds.insert(known, key);
    return key;
}

// Walks down from the root and adds the parts that are missing; an empty path gives the root's id.
// On 0, parts already added remain until the caller's transaction is rolled back, so the caller
// must not commit.
qint64 TRegistryStore::MakeKey(const QString &path)
{
    qint64 key = RootKeyId;
    for (const QString &part : SplitPath(path)) {
        qint64 child = ChildKey(key, part);
        if (!child) {
            Stmt insert(m_db, "INSERT INTO RegKeys(Parent, Name, Fold, LastWrite) VALUES(?1, ?2, ?3, ?4)");
            if (!insert.Bind(1, key).Bind(2, part).Bind(3, Fold(part)).Bind(4, NowMs()).Exec())
                return 0;
            child = sqlite3_last_insert_rowid(m_db);
            // A key that gains a sub-key counts as written, as it does when it loses one in
            // DeleteKey.
            Touch(key);
        }
        key = child;
    }
    return key;
}

void TRegistryStore::Touch(qint64 key)
{
    Stmt(m_db, "UPDATE RegKeys SET LastWrite = ?2 WHERE Id = ?1").Bind(1, key).Bind(2, NowMs()).Exec();
}

// The whole cache goes, as it may hold any key below this one. Values are deleted before keys
// because the branch is found through the Parent links in RegKeys: with the keys gone, the values
// under them could not be found. Without withKey the key's own row and id survive, but its values
// do not.
bool TRegistryStore::ClearKey(qint64 key, bool withKey)
{
    ForgetKeys();
    Stmt values(m_db, BRANCH_CTE "DELETE FROM RegValues WHERE KeyId IN Branch");
    Stmt keys(m_db, withKey ? BRANCH_CTE "DELETE FROM RegKeys WHERE Id IN Branch"
                            : BRANCH_CTE "DELETE FROM RegKeys WHERE Id IN Branch AND Id <> ?1");
    return values.Bind(1, key).Exec() && keys.Bind(1, key).Exec();
}

// ---- public calls

bool TRegistryStore::KeyExists(const QString &path)
{
    Transaction tx(*this, false);
    return tx.Ok() && tx.Done(FindKey(path) != 0);
}

bool TRegistryStore::CreateKey(const QString &path)
{
    Transaction tx(*this, true);
    return tx.Ok() && MakeKey(path) && tx.Commit();
}

bool TRegistryStore::DeleteKey(const QString &path, bool onlyWithoutSubKeys)
{
    Transaction tx(*this, true);
    if (!tx.Ok())
        return false;
    const qint64 key = FindKey(path);
    if (!key || key == RootKeyId)
        return false;
    if (onlyWithoutSubKeys && Stmt(m_db, "SELECT 1 FROM RegKeys WHERE Parent = ?1").Bind(1, key).Row())
        return false;
    // The parent has to be read now, as ClearKey deletes the row that names it.
    Stmt parent(m_db, "SELECT Parent FROM RegKeys WHERE Id = ?1");
    if (!parent.Bind(1, key).Row())
        return false;
    const qint64 parentId = parent.Int(0);
    if (!ClearKey(key, true))
        return false;
    Touch(parentId);
    return tx.Commit();
}

// The SQL must take the key's id as ?1 and return the name in its first column. An existing key
// without entries gives an empty list, not nullopt.
std::optional<QStringList> TRegistryStore::ListNames(const QString &path, const char *sql)
{
    Transaction tx(*this, false);
    const qint64 key = tx.Ok() ? FindKey(path) : 0;
    if (!key)
        return std::nullopt;
    QStringList names;
    Stmt list(m_db, sql);
    list.Bind(1, key);
    while (list.Row())
        names << list.Text(0);
    return tx.Done(names);
}

std::optional<QStringList> TRegistryStore::EnumKeys(const QString &path)
{
    return ListNames(path, "SELECT Name FROM RegKeys WHERE Parent = ?1 ORDER BY Fold");
}

std::optional<QStringList> TRegistryStore::EnumValues(const QString &path)
{
    // Overwriting a value keeps its Seq and so its place; deleting and writing it again moves it
    // to the end.
    return ListNames(path, "SELECT Name FROM RegValues WHERE KeyId = ?1 ORDER BY Seq");
}

std::optional<TRegValue> TRegistryStore::ReadValue(const QString &path, const QString &name)
{
    Transaction tx(*this, false);
    const qint64 key = tx.Ok() ? FindKey(path) : 0;
    if (!key)
        return std::nullopt;
    Stmt read(Kept(kValueSql));
    if (!read.Bind(1, key).Bind(2, Fold(name)).Row())
        return std::nullopt;
    TRegValue value;
    value.Type = quint32(read.Int(0));
    value.Data = read.Blob(1);
    return tx.Done(Shown(value));
}

bool TRegistryStore::WriteValue(const QString &path, const QString &name, const TRegValue &given)
{
    // Cleared before the Transaction starts, so that a failure to get the write lock is noted too.
    g_lastFailure = SQLITE_OK;
    // Converted before the comparison below, which is made against the form in the file; an
    // absolute path would never equal its stored "~" text.
    const TRegValue value = Stored(given);
    Transaction tx(*this, true);
    const qint64 key = tx.Ok() ? FindKey(path) : 0;
    if (!key)
        return false;
    // A value written as it already stands changes nothing, not even the key's time, and costs no commit: the
    // program writes its paths and settings again at every start.
    {
        Stmt current(Kept(kValueSql));
        if (current.Bind(1, key).Bind(2, Fold(name)).Row() && quint32(current.Int(0)) == value.Type &&
            current.Blob(1) == value.Data)
            return tx.Done(true);
    }
    // The update leaves Name and Seq alone: writing "WIDTH" over "Width" changes the data but
    // keeps the name "Width" and its place in the order. Replacing the row would lose both.
    Stmt write(m_db, "INSERT INTO RegValues(KeyId, Name, Fold, Type, Data) VALUES(?1, ?2, ?3, ?4, ?5) "
                     "ON CONFLICT(KeyId, Fold) DO UPDATE SET Type = excluded.Type, Data = excluded.Data");
    if (!write.Bind(1, key).Bind(2, name).Bind(3, Fold(name)).Bind(4, value.Type).Bind(5, value.Data).Exec())
        return false;
    Touch(key);
    return tx.Commit();
}

bool TRegistryStore::DeleteValue(const QString &path, const QString &name)
{
    Transaction tx(*this, true);
    const qint64 key = tx.Ok() ? FindKey(path) : 0;
    if (!key)
        return false;
    Stmt erase(m_db, "DELETE FROM RegValues WHERE KeyId = ?1 AND Fold = ?2");
    // No row deleted means that the value did not exist, which is reported as false. The count
    // must be read before Touch(), whose UPDATE overwrites it.
    if (!erase.Bind(1, key).Bind(2, Fold(name)).Exec() || sqlite3_changes(m_db) == 0)
        return false;
    Touch(key);
    return tx.Commit();
}

std::optional<TRegKeyFacts> TRegistryStore::KeyInfo(const QString &path)
{
    Transaction tx(*this, false);
    const qint64 key = tx.Ok() ? FindKey(path) : 0;
    if (!key)
        return std::nullopt;
    TRegKeyFacts facts;
    Stmt keys(m_db, "SELECT Name FROM RegKeys WHERE Parent = ?1");
    keys.Bind(1, key);
    while (keys.Row()) {
        ++facts.SubKeys;
        // Measured on the QString, so the length is in UTF-16 units; SQLite's own LENGTH would
        // count code points.
        facts.MaxSubKeyLen = std::max(facts.MaxSubKeyLen, int(keys.Text(0).size()));
    }
    Stmt values(m_db, "SELECT Name, LENGTH(Data) FROM RegValues WHERE KeyId = ?1");
    values.Bind(1, key);
    while (values.Row()) {
        ++facts.Values;
        facts.MaxValueNameLen = std::max(facts.MaxValueNameLen, int(values.Text(0).size()));
        // LENGTH of a blob is in bytes and includes a string's terminating zero: "abc" counts 4.
        facts.MaxValueDataLen = std::max(facts.MaxValueDataLen, int(values.Int(1)));
    }
    Stmt written(m_db, "SELECT LastWrite FROM RegKeys WHERE Id = ?1");
    if (!written.Bind(1, key).Row())
        return std::nullopt;
    facts.LastWriteTime = QDateTime::fromMSecsSinceEpoch(written.Int(0));
    return tx.Done(facts);
}

// ---- branches

bool TRegistryStore::ReadTree(qint64 key, TRegTree &tree)
{
    // Kept prepared: a scheme's branch is some thirty keys, each read with these two. Both are stepped to their
    // end before the keys under this one are read with them again.
    Stmt values(Kept("SELECT Name, Type, Data FROM RegValues WHERE KeyId = ?1 ORDER BY Seq"));
    values.Bind(1, key);
    while (values.Row()) {
        TRegValue value;
        value.Type = quint32(values.Int(1));
        value.Data = values.Blob(2);
        // The tree carries absolute paths, not "~"; the store that later writes it applies its own
        // home rule.
        tree.Values.append({values.Text(0), Shown(value)});
    }
    // Filled in step with tree.Keys, so children[i] is the id of tree.Keys[i] in the recursion
    // below.
    QList<qint64> children;
    Stmt keys(Kept("SELECT Id, Name FROM RegKeys WHERE Parent = ?1 ORDER BY Fold"));
    keys.Bind(1, key);
    while (keys.Row()) {
        children.append(keys.Int(0));
        tree.Keys.append(TRegTree{keys.Text(1), {}, {}});
    }
    for (int i = 0; i < children.size(); ++i)
        if (!ReadTree(children[i], tree.Keys[i]))
            return false;
    return true;
}

// Expects a key without content, as ClearKey leaves it. These are plain inserts, so two names in
// the tree that differ only by case, such as "Size" and "SIZE", break the unique index and fail
// the whole call.
bool TRegistryStore::WriteTree(qint64 key, const TRegTree &tree)
{
    for (const auto &[name, given] : tree.Values) {
        const TRegValue value = Stored(given);
        Stmt insert(m_db, "INSERT INTO RegValues(KeyId, Name, Fold, Type, Data) VALUES(?1, ?2, ?3, ?4, ?5)");
        if (!insert.Bind(1, key).Bind(2, name).Bind(3, Fold(name)).Bind(4, value.Type).Bind(5, value.Data).Exec())
            return false;
    }
    for (const TRegTree &sub : tree.Keys) {
        Stmt insert(m_db, "INSERT INTO RegKeys(Parent, Name, Fold, LastWrite) VALUES(?1, ?2, ?3, ?4)");
        // The new row's id is taken as an argument, before the recursion inserts further rows and
        // changes it.
        if (!insert.Bind(1, key).Bind(2, sub.Name).Bind(3, Fold(sub.Name)).Bind(4, NowMs()).Exec() ||
            !WriteTree(sqlite3_last_insert_rowid(m_db), sub))
            return false;
    }
    return true;
}

std::optional<TRegTree> TRegistryStore::ReadTree(const QString &path)
{
    Transaction tx(*this, false);
    const qint64 key = tx.Ok() ? FindKey(path) : 0;
    if (!key)
        return std::nullopt;
    const QStringList parts = SplitPath(path);
    TRegTree tree;
    // The name as the caller spelled it in the path; names below it come from the file.
    tree.Name = parts.isEmpty() ? QString() : parts.last();
    if (!ReadTree(key, tree))
        return std::nullopt;
    return tx.Done(tree);
}

// Clearing and writing share one transaction, so when a write fails the old branch is still there.
// The key keeps its id, which is why it can be used after ClearKey.
bool TRegistryStore::ReplaceTree(const QString &path, const TRegTree &tree)
{
    Transaction tx(*this, true);
    const qint64 key = tx.Ok() ? FindKey(path) : 0;
    if (!key || !ClearKey(key, false) || !WriteTree(key, tree))
        return false;
    Touch(key);
    return tx.Commit();
}

bool TRegistryStore::SaveKey(const QString &path, const QString &fileName)
{
    // The branch is read into memory before the target is touched, so a missing key does not cost
    // the caller an existing file.
    const std::optional<TRegTree> tree = ReadTree(path);
    if (!tree)
        return false;
    if (QFile::exists(fileName) && !QFile::remove(fileName))
        return false;
    TRegistryStore file(fileName);
    // The key's content goes directly under the new file's root key. ReadOnly() is also true for a
    // store that did not open, as m_readOnly starts out true.
    return !file.ReadOnly() && file.ReplaceTree(QString(), *tree);
}

bool TRegistryStore::RestoreKey(const QString &path, const QString &fileName)
{
    // Tested before the branch is read, so a store that cannot be written does not open the other
    // file at all.
    if (m_readOnly || !QFileInfo(fileName).isFile())
        return false;
    // Opened read-only so that the source file gets neither a schema nor any other change.
    TRegistryStore file(fileName, soReadOnly);
    const std::optional<TRegTree> tree = file.ReadTree(QString());
    return tree && ReplaceTree(path, *tree);
}
