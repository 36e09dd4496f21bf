#pragma once
// The global helper module, continued: single registry values, running another program and waiting for it,
// printing a picture of a form, saving and restoring a window's position, and the database's identity (the
// "DBID" row of its Config table).

#include "platform/registry/RegistryStore.h"
#include "vek/base/Registry.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace Global {

// ---- Registry: reads never raise (Default instead); writes open the key, creating it, and let write errors
// reach the caller.
bool RegistryValueExists(HKEY Root, const QString &Key, const QString &Name);
int GetRegistryInteger(HKEY Root, const QString &Key, const QString &Name, int Default);
bool GetRegistryBoolean(HKEY Root, const QString &Key, const QString &Name, bool Default);
QString GetRegistryString(HKEY Root, const QString &Key, const QString &Name, const QString &Default);
void SetRegistryInteger(HKEY Root, const QString &Key, const QString &Name, int Value);
void SetRegistryBoolean(HKEY Root, const QString &Key, const QString &Name, bool Value);
void SetRegistryString(HKEY Root, const QString &Key, const QString &Name, const QString &Value);
// Deletes the key with everything below it; a failure is shown and gives False.
bool DeleteRegistryKey(HKEY Root, const QString &Key);

// ---- Processes
// The exit code reported for a program that was stopped after its time-out.
inline constexpr quint32 STILL_ACTIVE = 259;
// Runs the command line (program and arguments, split as a shell would but run without one) and waits for it,
// at most TimeoutMs (no limit for 0 or less). The exit code; 0xFFFFFFFF when it does not start; STILL_ACTIVE
// when it was still running at the time-out and was stopped. Failures are shown.
quint32 WinExecAndWait32(const QString &CommandLine, int TimeoutMs, bool NewConsole);
// The same for a program and its arguments as given, each passed on untouched: paths and names that come from data
// go this way, so nothing in them can change the command.
quint32 WinExecAndWait32(const QString &Program, const QStringList &Args, int TimeoutMs, bool NewConsole);

// ---- Window layout: "Maximized,Left,Top,Width,Height" in the settings store (SetFormLayout and GetFormLayout
// in vek/db/widgets/FormLayout.h).
// The screen size the layout rules use; tests inject one. nullptr puts the primary screen back.
struct TScreenSize : std::function<QSize()> {
    using function::function;
    using function::operator=;
};
QSize ScreenSize();

// ---- Database identity
// Makes sure the current database has exactly one valid "DBID" row (the first one kept); False after a
// reported error.
bool CreateUniqueDataBaseID();
// The identity, or empty when there is none.
QString GetUniqueDataBaseID();

} // namespace Global
