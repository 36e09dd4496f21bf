#include "lib/ovdata/DBAlias.h"

#include "lib/ovutil/NTReg.h"
#include "platform/registry/RegistryStore.h"

namespace {

const QString AliasRoot = QStringLiteral("\\Software\\Vazi\\DirectAccess\\Configuration\\Aliases\\");
const QString SqlServerRoot = QStringLiteral("\\Software\\Olvenmar\\SQLServer\\");

TDatabaseAliasMode g_mode = dmRegistry;

// Alias name = path lines; names compare without regard to case.
TStringList& ComponentAliases() {
  static TStringList list;
  return list;
}

void AliasChanged(TovDatabase* database) {
  if (g_mode == dmComponent) DBAlias::UpdateDatabasePath(database);
}

// Opens the alias key under a root; true when it opened.
bool OpenAliasKey(TNTRegistry& reg, HKEY root, const QString& alias, bool canCreate) {
  reg.SetRootKey(root);
  return reg.OpenKey(AliasRoot + alias, canCreate);
}

bool HasPath(HKEY root, const QString& alias) {
  TNTRegistry reg;
  return OpenAliasKey(reg, root, alias, false) && reg.ValueExists(QStringLiteral("Path"));
}

void AddSubKeys(const QString& key, TStringList& list) {
  list.Clear();
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    TNTRegistry reg;
    reg.SetRootKey(root);
    if (!reg.OpenKey(key, false)) continue;
    TStringList names;
    reg.GetKeyNames(names);
    for (int i = 0; i < names.Count(); ++i)
      if (names[i] != QLatin1String("(Default)") && list.IndexOf(names[i]) < 0) list.Add(names[i]);
  }
}

}  // namespace

namespace DBAlias {

TDatabaseAliasMode DatabaseAliasMode() { return g_mode; }

void SetDatabaseAliasMode(TDatabaseAliasMode mode) {
  g_mode = mode;
  TovSessionList* sessions = ovData::ovSessions();
  for (int i = 0; i < sessions->Count(); ++i) {
    auto* s = dynamic_cast<TovSession*>(sessions->Sessions(i));
    if (!s) throw Exception(QStringLiteral("Invalid class typecast"));
    s->OnDatabaseAliasChange = AliasChanged;
  }
}

void SetDatabaseAlias(bool machineWide, const QString& alias, const QString& path) {
  if (g_mode == dmComponent) {
    TStringList& list = ComponentAliases();
    const int i = list.IndexOfName(alias);
    if (path.isEmpty()) {
      if (i >= 0) list.Delete(i);
    } else if (i >= 0) {
      list.SetStrings(i, alias + QLatin1Char('=') + path);
    } else {
      list.Add(alias + QLatin1Char('=') + path);
    }
    TovSession* s = ovData::ovSession();
    for (int d = 0; d < s->DatabaseCount(); ++d)
      if (s->Databases(d)->AliasName().compare(alias, Qt::CaseInsensitive) == 0) UpdateDatabasePath(s->Databases(d));
    return;
  }
  const HKEY root = machineWide ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  // The key and its value in one commit.
  const TRegistryStore::TBatch batch(TRegistryStore::Root(root));
  TNTRegistry reg;
  if (OpenAliasKey(reg, root, alias, true)) reg.WriteString(QStringLiteral("Path"), path);
}

void SetUserDatabaseAlias(const QString& alias, const QString& path) { SetDatabaseAlias(false, alias, path); }

void SetMachineDatabaseAlias(const QString& alias, const QString& path) { SetDatabaseAlias(true, alias, path); }

bool SetAccessAliasPath(const QString& alias, const QString& path, HKEY rootKey) {
  if (g_mode == dmComponent) {
    SetDatabaseAlias(false, alias, path);
    return true;
  }
  const TRegistryStore::TBatch batch(TRegistryStore::Root(rootKey));
  TNTRegistry reg;
  if (!OpenAliasKey(reg, rootKey, alias, true)) return false;
  reg.WriteString(QStringLiteral("Path"), path);
  return true;
}

bool VaziSetAliasPath(const QString& alias, const QString& path, HKEY rootKey) {
  return SetAccessAliasPath(alias, path, rootKey);
}

QString GetDatabaseAlias(const QString& alias) {
  if (g_mode == dmComponent) {
    const int i = ComponentAliases().IndexOfName(alias);
    if (i < 0) throw Exception(QStringLiteral("Alias %1 not found (component mode)").arg(alias));
    return ComponentAliases().ValueFromIndex(i);
  }
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    TNTRegistry reg;
    if (OpenAliasKey(reg, root, alias, false) && reg.ValueExists(QStringLiteral("Path")))
      return reg.ReadString(QStringLiteral("Path"));
  }
  throw Exception(QStringLiteral("Alias %1 not found (registry mode)").arg(alias));
}

QString VaziGetAliasPath(const QString& alias, HKEY rootKey) {
  if (g_mode == dmComponent) return GetDatabaseAlias(alias);
  TNTRegistry reg;
  bool opened = OpenAliasKey(reg, rootKey, alias, false);
  if (!opened && rootKey == HKEY_CURRENT_USER) opened = OpenAliasKey(reg, HKEY_LOCAL_MACHINE, alias, false);
  if (!opened) throw Exception(QStringLiteral("Alias %1 not found (registry mode)").arg(alias));
  return reg.ValueExists(QStringLiteral("Path")) ? reg.ReadString(QStringLiteral("Path")) : QString();
}

bool AliasExistsInRegistry(const QString& alias) {
  return HasPath(HKEY_CURRENT_USER, alias) || HasPath(HKEY_LOCAL_MACHINE, alias);
}

bool VaziAliasExistsInRegistry(const QString& alias, HKEY rootKey) {
  try {
    TNTRegistry reg;
    if (OpenAliasKey(reg, rootKey, alias, false)) return reg.ValueExists(QStringLiteral("Path"));
    if (rootKey == HKEY_CURRENT_USER) return HasPath(HKEY_LOCAL_MACHINE, alias);
  } catch (const std::exception&) {
  }
  return false;
}

void DeleteDatabaseAlias(const QString& alias, bool userOnly) {
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    if (root == HKEY_LOCAL_MACHINE && userOnly) break;
    try {
      TNTRegistry reg;
      reg.SetRootKey(root);
      reg.DeleteKey(AliasRoot + alias);
    } catch (const std::exception&) {
    }
  }
}

void GetVaziAliases(TStringList& list) { AddSubKeys(AliasRoot, list); }

void GetMSSQLAliases(TStringList& list) { AddSubKeys(SqlServerRoot, list); }

void UpdateDatabasePath(TDatabase* database) {
  if (g_mode != dmComponent) return;
  if (!database) throw Exception(QStringLiteral("Invalid DB class nil"));
  const int i = ComponentAliases().IndexOfName(database->AliasName());
  database->Params().SetValues(QStringLiteral("Path"), i >= 0 ? ComponentAliases().ValueFromIndex(i) : QString());
}

QString GetAliasesDebugText() {
  QString text;
  TovSession* s = ovData::ovSession();
  for (int i = 0; i < s->DatabaseCount(); ++i) {
    TDatabase* db = s->Databases(i);
    text += QString::number(i) + QStringLiteral(": ") + db->AliasName() + QStringLiteral(" - ") + db->DatabaseName() +
            QStringLiteral(" - ") + db->Params().Values(QStringLiteral("Path")) +
            db->Params().Values(QStringLiteral("Database")) + QStringLiteral("\r\n");
  }
  return text;
}

TovSession* CurrentSession() { return ovData::ovSession(); }

TovSessionList* CurrentSessions() { return ovData::ovSessions(); }

}  // namespace DBAlias
