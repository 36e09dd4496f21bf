// Open-key handles over the registry store, for code written against the Windows registry calls. A handle
// names a key of a root and carries the access it was opened with; HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE
// are handles to the root keys, with full access when their file can be written and read access otherwise.
// Calls answer false rather than raise.
#pragma once

#include "platform/registry/RegistryStore.h"

inline constexpr quint32 KEY_QUERY_VALUE = 0x0001;
inline constexpr quint32 KEY_SET_VALUE = 0x0002;
inline constexpr quint32 KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr quint32 KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr quint32 KEY_NOTIFY = 0x0010;
inline constexpr quint32 KEY_CREATE_LINK = 0x0020;
inline constexpr quint32 KEY_READ = 0x20019;
inline constexpr quint32 KEY_WRITE = 0x20006;
inline constexpr quint32 KEY_ALL_ACCESS = 0xF003F;

namespace Registry {

// Access rights that need a writable store.
inline constexpr quint32 WriteAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | 0xD0000;

// Opens an existing key below base ("" gives a new handle to base itself).
bool OpenKey(HKEY base, const QString &subKey, quint32 access, HKEY &result);
// Opens the key, creating it and any missing keys above it.
bool CreateKey(HKEY base, const QString &subKey, quint32 access, HKEY &result);
void CloseKey(HKEY key);
// Deletes a key that has no sub-keys.
bool DeleteKey(HKEY base, const QString &subKey);
bool QueryValue(HKEY key, const QString &name, TRegValue &value);
bool SetValue(HKEY key, const QString &name, const TRegValue &value);
// The operating system's reason a SetValue of this thread last failed on its store's file (ENOSPC for a full
// disk), or 0 when it gave none.
int LastSetValueErrno();
// The store's file that SetValue of this thread last failed to write, or empty when it gave no reason.
QString LastSetValueFile();
bool DeleteValue(HKEY key, const QString &name);
bool EnumKeys(HKEY key, QStringList &names);
bool EnumValues(HKEY key, QStringList &names);
bool QueryInfoKey(HKEY key, TRegKeyFacts &facts);
bool SaveKey(HKEY key, const QString &fileName);
bool RestoreKey(HKEY key, const QString &fileName);
// The root and the path from it of an open key.
bool KeyLocation(HKEY key, HKEY &root, QString &path);

} // namespace Registry
