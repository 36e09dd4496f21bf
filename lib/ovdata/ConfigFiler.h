#pragma once

// The settings store: values addressed by location (1 to 6), domain and, at the per-user locations 1 and 2,
// the current user name, kept in the Config table of a database (by alias) or as registry string values.
//
// Locations: 1 per user and client, 2 per user, 3 per client, 4 global (written only by administrators),
// 5 per user with fallback to global (routes to 2 and 4), 6 shared by every client of a client database
// (stored with the location-3 database, client ID -2).

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TDBDataSet;

class EConfigLocationNotSupported : public Exception
{
public:
    using Exception::Exception;
};

namespace ConfigFiler {

using TConfigLocation = int;
enum TConfigMode { cmTables, cmQueries };

// Set-up.
void SetConfigUserName(const QString &UserName, bool Administrator);
// Choose before the first access, or after CloseConfigDatabase: cached datasets keep the kind they were made with.
void SetConfigMode(TConfigMode Mode);
TConfigMode GetConfigMode();
// The store's mode, registry or database mode and database bindings, to be put back exactly as they were.
struct TConfigBindings {
    TConfigMode Mode = cmTables;
    bool RegistryMode = true;
    QString DatabaseNames[7];
};
TConfigBindings SaveConfigBindings();
void RestoreConfigBindings(const TConfigBindings &Bindings);
// "\HKCU..." or "\HKLM..." switches the whole store to registry mode (the rest is a key path), anything else to
// database mode (an alias). Setting location 3 sets location 6 too.
void SetConfigDatabase(TConfigLocation Location, const QString &DatabaseName);
void SetConfigSession(const QString &SessionName);
QString GetConfigDatabaseName(TConfigLocation Location);
// The location's cached dataset (a TovTable or, in query mode, a TovQuery).
TDBDataSet *GetConfigQuery(TConfigLocation Location);
// Closes the database behind the location's dataset and frees every cached dataset.
void CloseConfigDatabase(TConfigLocation Location);

// Value1 of a setting, typed; the default when the setting is missing.
QString GetConfigString(TConfigLocation Location, const QString &Domain, const QString &Default);
QString GetConfigString(const QString &Domain, const QString &Default);
QString GetConfigPathString(TConfigLocation Location, const QString &Domain, const QString &Default);
QString GetConfigPathString(const QString &Domain, const QString &Default);
int GetConfigInteger(TConfigLocation Location, const QString &Domain, int Default);
int GetConfigInteger(const QString &Domain, int Default);
bool GetConfigBoolean(TConfigLocation Location, const QString &Domain, bool Default);
bool GetConfigBoolean(const QString &Domain, bool Default);
TDateTime GetConfigDateTime(TConfigLocation Location, const QString &Domain, TDateTime Default);
double GetConfigFloat(TConfigLocation Location, const QString &Domain, double Default);

void SetConfigString(TConfigLocation Location, const QString &Domain, const QString &Value);
void SetConfigString(const QString &Domain, const QString &Value);
void SetConfigInteger(TConfigLocation Location, const QString &Domain, int Value);
void SetConfigInteger(const QString &Domain, int Value);
void SetConfigBoolean(TConfigLocation Location, const QString &Domain, bool Value);
void SetConfigBoolean(const QString &Domain, bool Value);
void SetConfigDateTime(TConfigLocation Location, const QString &Domain, TDateTime Value);
void SetConfigFloat(TConfigLocation Location, const QString &Domain, double Value);

QString GetPrivateConfigString(const QString &Domain, const QString &Default);
int GetPrivateConfigInteger(const QString &Domain, int Default);
bool GetPrivateConfigBoolean(const QString &Domain, bool Default);
void SetPrivateConfigString(const QString &Domain, const QString &Value);
void SetPrivateConfigInteger(const QString &Domain, int Value);
void SetPrivateConfigBoolean(const QString &Domain, bool Value);

// The location's dataset opened on the domain's records, on the first match. It belongs to the store and is
// valid until the next call for the same location.
TDBDataSet *OpenConfig(TConfigLocation Location, const QString &Domain);
TDBDataSet *OpenConfig(const QString &Domain);
TDBDataSet *OpenPrivateConfig(const QString &Domain);
void CloseConfig(TConfigLocation Location);
void CloseConfig();
void ClosePrivateConfig();

void ClearConfigDomain(TConfigLocation Location, const QString &Domain);
void ClearConfigDomain(const QString &Domain);

// A domain holding several records (one per item of a list, say): every record's Value1 to Value5, and one
// more record added beside the ones there are. Database locations 1 to 4 only.
QList<QStringList> ReadConfigRecords(TConfigLocation Location, const QString &Domain);
void AddConfigRecord(TConfigLocation Location, const QString &Domain, const QStringList &Values);
void ClearPrivateConfigDomain(const QString &Domain);

QString GetConfigStringMultiple(TConfigLocation Location, const QString &Domain, const QString &Default,
                                QString &Value2, QString &Value3, QString &Value4, QString &Value5);
bool GetConfigBooleanMultiple(TConfigLocation Location, const QString &Domain, bool Default, QString &Value2,
                              QString &Value3, QString &Value4, QString &Value5);
void SetConfigStringMultiple(TConfigLocation Location, const QString &Domain, const QString &Value1,
                             const QString &Value2, const QString &Value3, const QString &Value4,
                             const QString &Value5);
void SetConfigBooleanMultiple(TConfigLocation Location, const QString &Domain, bool Value1, const QString &Value2,
                              const QString &Value3, const QString &Value4, const QString &Value5);

// True while a setting shared by every client (location 6) is being posted: database-wide post hooks that stamp
// the current client must leave its client ID (-2) alone.
bool WritingSharedSetting();

// Runs writes of settings that only remember how a screen was laid out or left (column widths, splitter places,
// the last choices made on it): a write the files refuse (a full disk, a folder without write rights, another
// program's lock) goes to the log, and the screen opens or closes without it.
void WriteScreenSettings(const std::function<void()> &Write);

// Library shutdown: frees the cached datasets and forgets the user, session and location names.
void FinaliseConfigFiler();

}  // namespace ConfigFiler
