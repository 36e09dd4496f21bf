// The registry: a tree of keys holding typed values, kept in one SQLite file per root key.
//
// HKEY_CURRENT_USER lives in $XDG_CONFIG_HOME/vek/registry-user.db (~/.config when unset), HKEY_LOCAL_MACHINE
// in registry-machine.db in the program's folder; $VEK_REGISTRY_DIR, when set, holds both files instead.
// Other programs (the installer support library) open the same files through this class.
//
// Paths are "\"-separated and relative to the root ("Software\Olvenmar\Vek"); leading, trailing and doubled
// "\" are ignored, "" is the root key itself. Key and value names compare without regard to case (Unicode
// case folding) and keep the case they were created with.
//
// Value data is held exactly as the typed bytes: REG_DWORD as 4 bytes little-endian; REG_SZ and
// REG_EXPAND_SZ as UTF-8 followed by one zero byte. The program's texts are single-byte, so for them a
// string's size is its length plus the terminating zero, as callers expect; UTF-8 keeps any file path intact.
//
// The user's root keeps text values inside the user's home relative to it (soHomeRelative).
//
// Every call is one transaction; writers take the file's write lock up front and wait (busy timeout) for
// other processes. A root whose file cannot be written (no write permission bits, or the file or its folder
// not writable for this user) opens read-only: reads work, writes fail.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

using HKEY = quintptr;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

inline constexpr quint32 REG_NONE = 0;
inline constexpr quint32 REG_SZ = 1;
inline constexpr quint32 REG_EXPAND_SZ = 2;
inline constexpr quint32 REG_BINARY = 3;
inline constexpr quint32 REG_DWORD = 4;

struct TRegValue {
    quint32 Type = REG_NONE;
    QByteArray Data;

    static TRegValue FromString(const QString &text, quint32 type = REG_SZ);
    static TRegValue FromDWord(quint32 value);
    static TRegValue FromBinary(const QByteArray &data);
    // String data up to its first zero byte.
    QString ToString() const;
    // The first four bytes, little-endian; 0 when shorter.
    quint32 ToDWord() const;
    bool operator==(const TRegValue &other) const = default;
};

struct TRegKeyFacts {
    int SubKeys = 0;
    int MaxSubKeyLen = 0; // characters
    int Values = 0;
    int MaxValueNameLen = 0; // characters
    int MaxValueDataLen = 0; // bytes
    QDateTime LastWriteTime;
};

// A key's values and sub-keys, for copying whole branches.
struct TRegTree {
    QString Name;
    QList<QPair<QString, TRegValue>> Values;
    QList<TRegTree> Keys;
};

struct sqlite3;
struct sqlite3_stmt;

class TRegistryStore {
public:
    enum TOption {
        soSeedShellFolders = 1, // a newly created file gets the shell-folder values the program reads
        soReadOnly = 2,         // never write, even when the file could be written
        // Text values inside the user's home folder are kept relative to it ("~/Documents/VEK/") and read back
        // inside the home the program runs under, so a copied or moved home uses its own files.
        soHomeRelative = 4,
    };

    // Opens the store file, creating it when it is missing and its folder can be written.
    explicit TRegistryStore(const QString &fileName, int options = 0);
    ~TRegistryStore();
    TRegistryStore(const TRegistryStore &) = delete;
    TRegistryStore &operator=(const TRegistryStore &) = delete;

    // The process's store of a root key, opened on first use; nullptr for roots that are not kept.
    static TRegistryStore *Root(HKEY root);
    static QString RootFileName(HKEY root);
    // Closes the roots; the next Root() opens them again from the current environment.
    static void CloseRoots();

    const QString &FileName() const { return m_fileName; }
    // False when the file could be neither opened nor created: every call then fails.
    bool IsOpen() const { return m_db != nullptr; }
    bool ReadOnly() const { return m_readOnly; }
    // The last SQLite error text, for diagnostics.
    QString LastError() const;
    // The SQLite code of the first failed step of this thread's last WriteValue (SQLITE_FULL: the disk of the
    // file is full); 0 when none failed or the file is not open.
    int LastErrorCode() const;

    bool KeyExists(const QString &path);
    // Creates the key and any missing keys above it; true when it exists afterwards.
    bool CreateKey(const QString &path);
    // Deletes the key with all its sub-keys and values; onlyWithoutSubKeys refuses a key that has sub-keys.
    // The root key cannot be deleted.
    bool DeleteKey(const QString &path, bool onlyWithoutSubKeys = false);
    // Sub-key names in alphabetical order; nullopt when the key is missing.
    std::optional<QStringList> EnumKeys(const QString &path);
    // Value names in the order they were first written; nullopt when the key is missing.
    std::optional<QStringList> EnumValues(const QString &path);
    std::optional<TRegValue> ReadValue(const QString &path, const QString &name);
    // Writes into an existing key (false when it is missing).
    bool WriteValue(const QString &path, const QString &name, const TRegValue &value);
    bool DeleteValue(const QString &path, const QString &name);
    std::optional<TRegKeyFacts> KeyInfo(const QString &path);

    std::optional<TRegTree> ReadTree(const QString &path);
    // Replaces the existing key's values and sub-keys by those of the tree (whose own name is ignored).
    bool ReplaceTree(const QString &path, const TRegTree &tree);
    // Writes the key's branch to a new store file (replacing the file) / replaces the key's branch by the
    // whole content of such a file.
    bool SaveKey(const QString &path, const QString &fileName);
    bool RestoreKey(const QString &path, const QString &fileName);

    // While one lives, the store's writes share one transaction, committed when it ends: a run of settings costs
    // one commit instead of one each. Each call still succeeds or fails whole (a failed write undoes only itself).
    class TBatch {
    public:
        explicit TBatch(TRegistryStore *store);
        ~TBatch();
        TBatch(const TBatch &) = delete;
        TBatch &operator=(const TBatch &) = delete;

    private:
        TRegistryStore *m_store = nullptr;
    };

private:
    class Transaction;
    friend class Transaction;

    void Open(int options);
    // The store's prepared statement of this text (a literal: kept by its address), made on first use; the
    // key walk and the reads run for every setting, and preparing each anew cost more than running it.
    sqlite3_stmt *Kept(const char *sql);
    bool CreateSchema(bool seedShellFolders);
    qint64 FindKey(const QString &path);
    qint64 MakeKey(const QString &path);
    qint64 ChildKey(qint64 parent, const QString &name);
    void Touch(qint64 key);
    bool ReadTree(qint64 key, TRegTree &tree);
    bool WriteTree(qint64 key, const TRegTree &tree);
    bool ClearKey(qint64 key, bool withKey);
    std::optional<QStringList> ListNames(const QString &path, const char *sql);

    QString m_fileName;
    sqlite3 *m_db = nullptr;
    bool m_readOnly = true;
    bool m_homeRelative = false;
    // A value as the file keeps it / as a caller reads it (see soHomeRelative).
    TRegValue Stored(const TRegValue &value) const;
    TRegValue Shown(const TRegValue &value) const;
    // Values of a file written before that, inside the home it was written in, made relative (see the .cpp).
    void KeepInsideHome();
    bool m_batch = false; // a TBatch's transaction is open
    // The keys found, by folded path, while the file is as they were found in: another connection's commit
    // (the file's data version), a deletion or a rollback here forgets them. Every setting read walks its path.
    QHash<QString, qint64> m_keyIds;
    qint64 m_keysVersion = -1;
    void ForgetKeys()
    {
        m_keyIds.clear();
        m_keysVersion = -1;
    }
    std::mutex m_mutex;
    std::map<const char *, sqlite3_stmt *> m_kept;
};
