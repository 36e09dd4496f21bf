#pragma once
// The commands of the "&Utilities" and "&Help" menus (but "&About...", which the About box registers): backup and
// restore, list and recommendation exchange, imports, the outside programs (disconnected desktop, remote support,
// the pasture web service program), the enterprise server procedures and the help topics.
//
// Outside programs are started with a program and a list of arguments, never a command line joined from text, so
// a folder name holding blanks or quotes cannot change what runs.

#include <QString>
#include <QStringList>

#include <functional>

namespace ScafoldUtilityCommands {

// How outside programs are started; tests may look on. RunAndWait returns the exit code, or -1 (after an error
// message) when the program could not be started.
struct TProcessRunner {
    std::function<bool(const QString &Program, const QStringList &Args)> StartDetached;
    std::function<int(const QString &Program, const QStringList &Args)> RunAndWait;
};
TProcessRunner &ProcessRunner();
// Puts the real runner back.
void ResetProcessRunner();

// The disconnected-desktop program and the remote support program, in the program folder.
QString DisconnectedDesktopProgram();
QString RemoteSupportProgram();
// The pasture web service program: "Dusqualen.exe" in the folder of the machine's "Path" value under
// "\Software\Olvenmar\Dusqualen"; empty when that value is missing.
QString GetDusqualenProgramPath();

void DisconnectedDesktop();
void RemoteSupport();
void RunDusqualen();
void Restore();
void ImportRecommendations();
void ExportRecommendations();
void ImportHarvestDeliveries();
// The two enterprise server procedures ("exec dbo.ProcessTransfers 0" and "... ProcessAgistments 0").
void RunServerProcedure(const QString &Procedure);

void RegisterUtilityCommands();

} // namespace ScafoldUtilityCommands
