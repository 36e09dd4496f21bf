/*
 * Gives out numbered handles for registry keys and turns each call on a handle into a call on the
 * store of its root. Open records root, path and access in g_handles; Resolve later finds that
 * entry, checks the rights and hands back store and path. The two root keys are answered by Lookup
 * without an entry in the map. g_handlesMutex guards the map and the counter, not the work done in
 * the stores.
 */
#include "platform/registry/Registry.h"

#include <sqlite3.h>

#include <cerrno>
#include <map>
#include <mutex>

namespace {

struct OpenKeyEntry {
    HKEY Root = 0;
    QString Path;
    quint32 Access = 0;
};

std::mutex g_handlesMutex;
std::map<HKEY, OpenKeyEntry> g_handles;
HKEY g_nextHandle = 0x100;

bool IsRoot(HKEY key)
{
    return key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE;
}

// Copies the entry out, so the caller can go on using it after the lock is gone, even if another
// thread closes the handle.
bool Lookup(HKEY key, OpenKeyEntry &entry)
{
    if (IsRoot(key)) {
        const TRegistryStore *store = TRegistryStore::Root(key);
        if (!store || !store->IsOpen())
            return false;
        entry = {key, QString(), store->ReadOnly() ? KEY_READ : KEY_ALL_ACCESS};
        return true;
    }
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    const auto it = g_handles.find(key);
    if (it == g_handles.end())
        return false;
    entry = it->second;
    return true;
}

// Drops one leading backslash: "Software" and "\App" give "Software\App". An empty side adds no
// separator.
QString JoinPath(const QString &base, const QString &subKey)
{
    const QString sub = subKey.startsWith(QLatin1Char('\\')) ? subKey.mid(1) : subKey;
    if (base.isEmpty())
        return sub;
    return sub.isEmpty() ? base : base + QLatin1Char('\\') + sub;
}

HKEY NewHandle(const OpenKeyEntry &entry)
{
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    // Numbers count up from 0x100 and a closed one is not handed out again, so a stale handle
    // finds nothing.
    const HKEY handle = g_nextHandle++;
    g_handles[handle] = entry;
    return handle;
}

// The store and path of a key through an open handle that holds the given rights.
TRegistryStore *Resolve(HKEY key, quint32 needed, QString &path)
{
    OpenKeyEntry entry;
    // All needed bits must be present: a handle with KEY_READ (0x20019) fails for KEY_SET_VALUE
    // (0x2), as they share no bit.
    if (!Lookup(key, entry) || (entry.Access & needed) != needed)
        return nullptr;
    path = entry.Path;
    return TRegistryStore::Root(entry.Root);
}

bool Open(HKEY base, const QString &subKey, quint32 access, HKEY &result, bool create)
{
    result = 0;
    OpenKeyEntry entry;
    if (!Lookup(base, entry))
        return false;
    TRegistryStore *store = TRegistryStore::Root(entry.Root);
    // On a read-only store KEY_READ passes, having no bit in common with WriteAccess, while
    // KEY_WRITE is refused through its 0x6.
    if (!store || ((access & Registry::WriteAccess) && store->ReadOnly()))
        return false;
    const QString path = JoinPath(entry.Path, subKey);
    if (!store->KeyExists(path)) {
        // Creating needs KEY_CREATE_SUB_KEY on the base handle; opening an existing key does not
        // look at the base's rights.
        if (!create || !(entry.Access & KEY_CREATE_SUB_KEY) || !store->CreateKey(path))
            return false;
    }
    result = NewHandle({entry.Root, path, access});
    return true;
}

// Unlike QueryValue, which leaves its output untouched on failure, this empties names.
bool ListNames(HKEY key, quint32 needed, std::optional<QStringList> (TRegistryStore::*list)(const QString &),
               QStringList &names)
{
    QString path;
    TRegistryStore *store = Resolve(key, needed, path);
    const std::optional<QStringList> found = store ? (store->*list)(path) : std::nullopt;
    names = found.value_or(QStringList());
    return found.has_value();
}

} // namespace

namespace Registry {

bool OpenKey(HKEY base, const QString &subKey, quint32 access, HKEY &result)
{
    return Open(base, subKey, access, result, false);
}

bool CreateKey(HKEY base, const QString &subKey, quint32 access, HKEY &result)
{
    return Open(base, subKey, access, result, true);
}

void CloseKey(HKEY key)
{
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    g_handles.erase(key);
}

bool DeleteKey(HKEY base, const QString &subKey)
{
    QString path;
    // Asks for no rights, so any open handle will do; the store's read-only state is tested
    // separately.
    TRegistryStore *store = Resolve(base, 0, path);
    return store && !store->ReadOnly() && store->DeleteKey(JoinPath(path, subKey), true);
}

bool QueryValue(HKEY key, const QString &name, TRegValue &value)
{
    QString path;
    TRegistryStore *store = Resolve(key, KEY_QUERY_VALUE, path);
    const std::optional<TRegValue> found = store ? store->ReadValue(path, name) : std::nullopt;
    if (found)
        value = *found;
    return found.has_value();
}

namespace {
thread_local int g_lastSetValueErrno = 0;
thread_local QString g_lastSetValueFile;
} // namespace

bool SetValue(HKEY key, const QString &name, const TRegValue &value)
{
    QString path;
    TRegistryStore *store = Resolve(key, KEY_SET_VALUE, path);
    const bool written = store && store->WriteValue(path, name, value);
    // The low byte of an extended SQLite code is its primary code: 0x010D gives 13, SQLITE_FULL.
    // Success, a handle that does not resolve and other errors all reset the number to 0, so store
    // is not null where the next line uses it.
    g_lastSetValueErrno = written || !store ? 0 : (store->LastErrorCode() & 0xff) == SQLITE_FULL ? ENOSPC : 0;
    g_lastSetValueFile = g_lastSetValueErrno ? store->FileName() : QString();
    return written;
}

int LastSetValueErrno()
{
    return g_lastSetValueErrno;
}

QString LastSetValueFile()
{
    return g_lastSetValueFile;
}

bool DeleteValue(HKEY key, const QString &name)
{
    QString path;
    TRegistryStore *store = Resolve(key, KEY_SET_VALUE, path);
    return store && store->DeleteValue(path, name);
}

bool EnumKeys(HKEY key, QStringList &names)
{
    return ListNames(key, KEY_ENUMERATE_SUB_KEYS, &TRegistryStore::EnumKeys, names);
}

bool EnumValues(HKEY key, QStringList &names)
{
    return ListNames(key, KEY_QUERY_VALUE, &TRegistryStore::EnumValues, names);
}

bool QueryInfoKey(HKEY key, TRegKeyFacts &facts)
{
    QString path;
    TRegistryStore *store = Resolve(key, KEY_QUERY_VALUE, path);
    const std::optional<TRegKeyFacts> found = store ? store->KeyInfo(path) : std::nullopt;
    if (found)
        facts = *found;
    return found.has_value();
}

bool SaveKey(HKEY key, const QString &fileName)
{
    QString path;
    // Needs every bit of KEY_READ; a handle opened with KEY_QUERY_VALUE alone is refused.
    TRegistryStore *store = Resolve(key, KEY_READ, path);
    return store && store->SaveKey(path, fileName);
}

bool RestoreKey(HKEY key, const QString &fileName)
{
    QString path;
    TRegistryStore *store = Resolve(key, KEY_SET_VALUE | KEY_CREATE_SUB_KEY, path);
    return store && store->RestoreKey(path, fileName);
}

// Works with any access; a root key gives itself and an empty path.
bool KeyLocation(HKEY key, HKEY &root, QString &path)
{
    OpenKeyEntry entry;
    if (!Lookup(key, entry))
        return false;
    root = entry.Root;
    path = entry.Path;
    return true;
}

} // namespace Registry
