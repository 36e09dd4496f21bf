// The database half of the installer library: the SQL variables of the script, the one server connection, the
// install script's placeholders and batches, and the exports built on them.
#pragma once

#include "lib/vekutil/InstallVars.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace SqlInstall {

struct TServerLogin {
    QString Server;
    QString UserName;
    QString Password;
    bool WindowsAuthentication = false;
};

// A database server as the installer reaches it. Failures raise Exception with the server's message.
class TServerConnection {
public:
    virtual ~TServerConnection() = default;
    virtual void Connect(const TServerLogin &Login) = 0;
    virtual void Disconnect() = 0;
    // One batch, no parameters.
    virtual void Execute(const QString &Sql) = 0;
    // The first column of every row the statement returns.
    virtual QStringList QueryColumn(const QString &Sql) = 0;
    // The servers visible from this machine.
    virtual QStringList EnumerateServers() = 0;
};

// The only connection this system has: no server is visible and connecting fails with "SQL Server is not
// available on this system.".
class TUnavailableConnection : public TServerConnection {
public:
    void Connect(const TServerLogin &Login) override;
    void Disconnect() override {}
    void Execute(const QString &Sql) override;
    QStringList QueryColumn(const QString &Sql) override;
    QStringList EnumerateServers() override { return {}; }
};

// Makes the connection objects; tests put in a recording one. A null factory puts the unavailable one back.
void SetConnectionFactory(std::function<std::unique_ptr<TServerConnection>()> Factory);
// Disconnects and frees the library's connection (library unload).
void CloseConnection();

struct TSqlVars {
    QString Server, AuthMode, UserName, Password, DestPath, SourcePath, Script, GroupAdmin, GroupDataEntry,
        GroupReporter, DatabaseName, MapDatabaseName, KestrabaseOption, MapOption, NTServer, NTDomain;
};

// Reads the SQL variables (a domain of blanks takes the server's name) and logs them, the password as
// asterisks.
TSqlVars GetSQLVarsFromWise(const TInstallVarBlock *Block);
// Connects the library's one connection afresh; false after "Unable to connect - ..." has been shown.
bool GetConnection(const TInstallVarBlock *Block);
// The script with its placeholders filled, also saved beside it as ".txt"; "" on failure (shown).
QString LoadSQLScript(const TInstallVarBlock *Block);
// Runs the script batch by batch, a batch ending at a line that holds only "GO"; true when all of it ran.
bool ExecuteSQLScriptText(const QString &Text);

int DoesServerExist(const TInstallVarBlock *Block);
int GetSQLDataPath(TInstallVarBlock *Block);
int ParseSQLScript(const TInstallVarBlock *Block);
int RunSQLScript(const TInstallVarBlock *Block);
int TestVars(const TInstallVarBlock *Block);

// The database-engine dialog DoesServerExist shows; tests take it here. Null puts the dialog back.
void SetEngineMissingHandler(std::function<void()> Handler);

} // namespace SqlInstall
