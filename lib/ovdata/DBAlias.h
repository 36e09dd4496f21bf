#pragma once

// Database aliases: the path behind each alias, kept as the desktop driver's registry keys (current user
// before machine) or, in component mode, in memory and given straight to the default session's databases.

#include "lib/ovdata/ovData.h"
#include "platform/registry/RegistryStore.h"

enum TDatabaseAliasMode { dmRegistry, dmComponent };

namespace DBAlias {

TDatabaseAliasMode DatabaseAliasMode();
// Stores the mode and installs the alias-change hook on every session of the session list.
void SetDatabaseAliasMode(TDatabaseAliasMode mode);

void SetDatabaseAlias(bool machineWide, const QString& alias, const QString& path);
void SetUserDatabaseAlias(const QString& alias, const QString& path);
void SetMachineDatabaseAlias(const QString& alias, const QString& path);
bool SetAccessAliasPath(const QString& alias, const QString& path, HKEY rootKey);
bool VaziSetAliasPath(const QString& alias, const QString& path, HKEY rootKey);

// Raises "Alias X not found (component mode)" or "Alias X not found (registry mode)".
QString GetDatabaseAlias(const QString& alias);
QString VaziGetAliasPath(const QString& alias, HKEY rootKey);
bool AliasExistsInRegistry(const QString& alias);
bool VaziAliasExistsInRegistry(const QString& alias, HKEY rootKey);
void DeleteDatabaseAlias(const QString& alias, bool userOnly);

void GetVaziAliases(TStringList& list);
void GetMSSQLAliases(TStringList& list);

// Component mode only: the database's "Path" parameter becomes its alias's path (empty when unknown).
void UpdateDatabasePath(TDatabase* database);
QString GetAliasesDebugText();

TovSession* CurrentSession();
TovSessionList* CurrentSessions();

}  // namespace DBAlias
