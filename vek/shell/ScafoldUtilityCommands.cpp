#include "vek/shell/ScafoldUtilityCommands.h"

#include "platform/registry/RegistryStore.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Version.h"
#include "vek/db/dBLists.h"
#include "vek/farmmap/FarmMap.h"
#include "vek/shell/FarmFilter.h"
#include "vek/base/Scafold.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/base/VekMessage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace ScafoldUtilityCommands {

using namespace ScafoldCommands;

namespace {

TProcessRunner RealRunner()
{
    return {[](const QString &Program, const QStringList &Args) { return QProcess::startDetached(Program, Args); },
            // No time limit: the user closes the program when done with it; -1 when it does not start.
            [](const QString &Program, const QStringList &Args) {
                return int(Global::WinExecAndWait32(Program, Args, 0, false));
            }};
}

void FileLoadError(const QString &Text)
{
    VekMessage::ShowMessageBox(QStringLiteral("File Load Error"), QStringLiteral("File Load Error"), Text,
                               VekMessage::mkError, VekMessage::taCenter);
}

void AfterDataChanged()
{
    ListRefresh::MarkAllListsChanged();
    FarmFilter::RefreshFarmFilter();
    if (TScafoldForm *form = ScafoldFormInstance())
        form->AfterDatasetSwitch(5);
}

} // namespace

TProcessRunner &ProcessRunner()
{
    static TProcessRunner runner = RealRunner();
    return runner;
}

void ResetProcessRunner()
{
    ProcessRunner() = RealRunner();
}

QString DisconnectedDesktopProgram()
{
    return QDir(Global::GetAppPath()).filePath(QStringLiteral("VEKRemoteClient.exe"));
}

QString RemoteSupportProgram()
{
    return QDir(Global::GetAppPath()).filePath(QStringLiteral("RemoteSupport.exe"));
}

QString GetDusqualenProgramPath()
{
    const QString folder = Global::GetRegistryString(HKEY_LOCAL_MACHINE, QStringLiteral("\\Software\\Olvenmar\\Dusqualen"),
                                                     QStringLiteral("Path"), QString());
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("Dusqualen.exe"));
}

void DisconnectedDesktop()
{
    const QString program = DisconnectedDesktopProgram();
    if (!QFile::exists(program)) {
        FileLoadError(QStringLiteral("Could not Find the VEK Disconnected Desktop Files in the VEK Directory\n\rPlease "
                                     "contact Olvenmar for assistance"));
        return;
    }
    Global::BeginBusyCursor();
    struct TEnd {
        ~TEnd() { Global::EndBusyCursor(); }
    } end;
    ProcessRunner().StartDetached(program, {QStringLiteral("SyncronizeOptions"),
                                            QString::number(MultiClient::CurrentClientID)});
}

void RemoteSupport()
{
    const QString program = RemoteSupportProgram();
    if (!QFile::exists(program)) {
        FileLoadError(QStringLiteral("Could not locate the Remote Support Program in the VEK Directory\n\rPlease "
                                     "contact Olvenmar for assistance"));
        return;
    }
    ProcessRunner().StartDetached(program, {});
}

void RunDusqualen()
{
    QString program = GetDusqualenProgramPath();
    if (program.isEmpty())
        program = QStringLiteral("Dusqualen.exe"); // reported as not startable by the runner
    ProcessRunner().RunAndWait(program, {});
}

void Restore()
{
    // A restore may put other maps in place of the loaded ones: what is unsaved is saved or dropped first, and
    // every open map window shows the store's maps afterwards.
    if (!FarmMap::AskSaveMapChanges())
        return;
    bool restored = false;
    std::exception_ptr failure;
    {
        TLongCommand bracket;
        try {
            restored = OpenScreen(ScafoldCommands::Screen<"ShowRestore">(),
                                  {120310, QStringLiteral("Restore Data from Backup")})
                           .toBool();
        } catch (...) {
            failure = std::current_exception();
        }
        // The databases are reopened also after a failed restore: the program must not go on without them.
        dBLists::OpenDatabases();
        if (restored || failure)
            FarmMap::ReloadMapsFromStore();
    }
    if (!failure && restored)
        AfterDataChanged();
    Repaint(true);
    Global::ResetBusyCursor();
    if (failure)
        std::rethrow_exception(failure);
}

void ImportRecommendations()
{
    if (CropDiaryEdition())
        return;
    bool imported = false;
    {
        TLongCommand bracket;
        Undock();
        imported = OpenScreen(ScafoldCommands::Screen<"ShowImportDataset">(), {2}).toBool();
        Repaint(true);
    }
    if (imported)
        ListRefresh::MarkAllListsChanged();
    Global::ResetBusyCursor();
}

void ExportRecommendations()
{
    if (CropDiaryEdition())
        return;
    struct TEnd {
        ~TEnd() { Global::ResetBusyCursor(); }
    } end;
    OpenScreen(ScafoldCommands::Screen<"ShowExportRecommendations">());
    Repaint(true);
}

void ImportHarvestDeliveries()
{
    bool imported = false;
    {
        TLongCommand bracket;
        Undock();
        imported = OpenScreen(ScafoldCommands::Screen<"ImportHarvestDeliveries">()).toBool();
        Repaint(true);
    }
    Global::ResetBusyCursor();
    if (imported)
        ListRefresh::MarkListChanged(7);
}

// A help topic; without the help file in the program's folder the user is told so instead of seeing nothing.
void ShowHelpTopic(int Context)
{
    if (QFileInfo::exists(Global::HelpFile()))
        Global::ShowHelpContext(Context);
    else
        ShowHelpFileMissing(LastMenuItem() ? LastMenuItem()->text() : QStringLiteral("Help"));
}

void RunServerProcedure(const QString &Procedure)
{
    if (!(LivestockInUse() && Version::Flags().UseEnterprise))
        return;
    // The procedures live on the enterprise database server; the embedded database files have none, so the user
    // is told instead of being shown an engine error.
    VekMessage::ShowMessageBox(QApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("\"%1\" runs on the enterprise database server and is not available "
                                              "on this edition.")
                                   .arg(Procedure),
                               VekMessage::mkNote, VekMessage::taCenter);
}

void RegisterUtilityCommands()
{
    using S = QStringList;
    RegisterCommandDefs({
        {S{"Machinerylist1"}, gNone, 0, "ShowMachineryCostsCalculator", {-999}},
        {S{"BackupData"}, gNone, sLong | sRepaintAfter, "ShowBackup", {}},
        {S{"ExportConfigurationLists2"}, gNotCropDiary, 0, "ExportConfigurationLists", {73100}},
        {S{"ImportConfigurationLists1"}, gNone, sLong | sRepaintAfter, "ImportConfigurationLists", {73100}},
        {S{"ImportCottonGinningResults1"}, gNotCropDiary, sLong | sRepaintAfter | sRefreshDocked,
         "ImportCottonGinningCSV", {}},
        {S{"CottonModulesandGinningResults1"}, gNotCropDiary, sLong | sRepaintAfter | sRefreshDocked,
         "ShowImportDataset", {3}},
    });
    using Scafold::RegisterMenuCommand;
    RegisterMenuCommand(QStringLiteral("miDusqualen"), RunDusqualen);
    RegisterMenuCommand(QStringLiteral("VEKDisconnectedDesktop1"), DisconnectedDesktop);
    RegisterMenuCommand(QStringLiteral("RemoteSupport1"), RemoteSupport);
    RegisterMenuCommand(QStringLiteral("RestoreData"), Restore);
    for (const char *item : {"ImportRecommendations1", "ImportRecommendations2"})
        RegisterMenuCommand(QString::fromLatin1(item), ImportRecommendations);
    for (const char *item : {"ExportRecommendations1", "ExportRecommendations2"})
        RegisterMenuCommand(QString::fromLatin1(item), ExportRecommendations);
    RegisterMenuCommand(QStringLiteral("ImportHarvestDeliveries1"), ImportHarvestDeliveries);
    RegisterMenuCommand(QStringLiteral("ProcessTransfers1"),
                        [] { RunServerProcedure(QStringLiteral("exec dbo.ProcessTransfers 0")); });
    RegisterMenuCommand(QStringLiteral("ProcessAgistments1"),
                        [] { RunServerProcedure(QStringLiteral("exec dbo.ProcessAgistments 0")); });
    RegisterMenuCommand(QStringLiteral("Contents1"), [] { ShowHelpTopic(1); });
    RegisterMenuCommand(QStringLiteral("MappingHelpContents1"), [] { ShowHelpTopic(30000); });
    RegisterMenuCommand(QStringLiteral("FrequentlyAskedQuestions1"), [] { ShowHelpTopic(50000); });
    RegisterNoCommandItems({"mniBrelmoss2Utilities1", "MakeEOMAttributes1", "ConfigureInterfacing1",
                            "CreateAxTransactionData1", "CreateAxSOHData1", "CreateAxFeedlotSOHData1",
                            "CreateSNOADGData1", "CreateSNOCCData1", "CreateSNOSOHData1",
                            "CreateSNOStationHerdGrowth1", "RestoreFromXML1", "ResetBackupRestoreControlTables1",
                            "ExportCropQAData1", "ImportQAData1",
                            "CheckEmailforRemoteUpdates1", "SendUpdatetoRemote1",
                            "ResetLoggedOutStatus1", "CheckEmailforBureauServiceUpdates1",
                            "SendUpdatetoBureauService1", "ResetRecordEdits", "ExchangeAccountingData1",
                            "ViewErrorLog1", "VEKSuggestions1"});
}

} // namespace ScafoldUtilityCommands
