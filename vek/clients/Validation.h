#pragma once
// Bringing databases to the table structure of the running version: the schema files applied to the global
// databases at start-up, to the open client's database and mapping database at every switch and, on request, to
// every client in turn; static-data files imported when they are newer than the last import. Only administrators
// validate; for other users every routine here does nothing.

#include "vek/clients/SwitchOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class TProgress;
class TAccessDDF;
struct TFileCheck;

namespace MultiClient {

// The names of the bits set, in bit order, joined by ", "; "None" for no bit and "Unknown Option (n)" for a bit
// without a name. The trace's text of every option set.
QString OptionSetText(std::uint16_t Bits, std::initializer_list<const char *> Names);
// The member names in bit order joined by ", "; "None" for the empty set.
QString ValidateOptionsToText(TValidateOptions Options);
// All: neither vdVEKData nor vdMappingData.
void ValidateScope(TValidateOptions Options, bool &All, bool &VekData, bool &MappingData);

// The register, work, queries and chemical databases.
void ValidateGlobalDatabases(TValidateOptions Options);
// The open client's database and mapping database, then the system data defaults.
void ValidateDatabases(TValidateOptions Options, TProgress *Progress);
// One client database validated: its name, its file and what went wrong (empty: it passed).
struct TValidatedDatabase {
    QString Name;
    QString File;
    QStringList Problems;
};
// Switches to every registered client, the demonstration dataset among them, quietly with validation, then back to
// the client open before; what each came to.
QList<TValidatedDatabase> ValidateAllClientDatabases(TValidateOptions Options);
// Imports FileName into the database AliasName when the file's time stamp is later than the last import kept
// under Key + "StaticData" in that database's Config table.
void ImportStaticData(const QString &FileName, const QString &AliasName, const QString &Key);

// What validation asks of the screens and the map above this library (Registry::Entry<TValidationScreens>(),
// filled by their Register()); an empty member is a part that is not there and is left out.
struct TValidationScreens {
    // Enables or disables the main window; False when there is none.
    std::function<bool(bool Enabled)> EnableMainWindow;
    // Runs Work in a modal progress window that follows Progress and cancels it, titled Caption and showing Text
    // until Work reports; empty: Work runs without a window.
    std::function<void(const QString &Caption, const QString &Text, TProgress &Progress, std::function<void()> Work)>
        ShowProgress;
    // Fills the point tables of the mapping database behind Alias.
    std::function<void(const QString &Alias)> FillPointTables;
};

// What a person is told of a damaged data file: the file, its damaged tables, and what the program offers.
QString DamagedFileMessage(const QString &Path, const TFileCheck &Check);
// The last ValidateDatabases found the open client's data file or map store damaged and left it as it was (the
// user was told): nothing more is to be done with that client.
bool ValidationFoundDamage();
// A switch that stopped at a damaged file of the client it opened; the user has been told, so it is silent.
class EDamagedDataFile : public EAbort {
public:
    using EAbort::EAbort;
};

// A schema processor with this program's log and progress handlers.
std::unique_ptr<TAccessDDF> CreateDDFProcessor();
void FreeDDFProcessor(std::unique_ptr<TAccessDDF> &Processor);

} // namespace MultiClient
