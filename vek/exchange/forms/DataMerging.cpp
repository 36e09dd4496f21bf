/*
 * Puts the commands that move client data between the master and remote datasets behind menu
 * items, and runs each through one modal transfer window. A command asks for a file, then calls
 * RunTransfer with an activity number; the window carries that number and the file name, and the
 * handler that Register connected to the number does the work with the form as its progress
 * display. The archive name for activity 9 doesn't travel in the form but in the static string
 * behind ZipTarget. Incoming exchange files are checked before a transfer starts, and the log-out
 * commands reload the logged-out state afterwards.
 */
#include "vek/exchange/forms/DataMerging.h"

#include "vek/backup/ClientLogOut.h"
#include "vek/base/Errors.h"
#include "vek/base/LogViewer.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Screens.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/exchange/ClientLogIn.h"
#include "vek/exchange/ClientRefresh.h"
#include "vek/exchange/ClientUpdate.h"
#include "vek/exchange/KVSExchange.h"
#include "vek/exchange/ListExport.h"
#include "vek/exchange/forms/XMLProgress.h"
#include "platform/zip/Zip.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QLabel>
#include <QTemporaryDir>

#include <functional>

namespace DataMerging {

namespace {

// Reads the bytes as Latin-1, so the literals passed here should stay plain ASCII; a UTF-8 literal
// with accents would come out garbled.
QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// Doubles each ampersand, Qt's way of writing a literal one where a single ampersand marks a
// shortcut key: "Crops & Feeds" becomes "Crops && Feeds".
QString Doubled(QString Text)
{
    return Text.replace(QLatin1Char('&'), S("&&"));
}

// Activity 8: the master's log-out file.
void LogOut(TXMLProgressForm &Form)
{
    // The callbacks hold the form by reference, so the host must not be kept in use after the form
    // is gone. RunTransfer's form lives on its stack until exec returns.
    ClientLogOut::TLogOutHost host;
    host.FileName = Form.FileName;
    host.Progress = [&Form](int Percent) { Form.Progress.setProgress(Percent); };
    host.Activity = [&Form](const QString &Text) { Form.ActivityPanel->setText(Doubled(Text)); };
    host.Label = [&Form](const QString &Text) { Form.Label2->setText(Text); };
    host.UpdateFieldsOnExport = [&Form](const QStringList &Tables, const QStringList &Fields) {
        ListExport::UpdateFieldsOnExport(Tables, Fields, &Form.Progress);
    };
    ClientLogOut::ExportLogOutData(host);
}

// The catalogue an update file writes whole: every list group.
QList<TableObjects::TTableObject> AllLists()
{
    return ListExport::BuildCatalogue(true, false, false, false, false, false);
}

// Carries the archive name from RunTransfer to UpdateFile, since the activity handler receives
// nothing but the form. It is filled before the window runs and emptied after it, so one transfer
// at a time can use it.
QString &ZipTarget()
{
    static QString zip;
    return zip;
}

// Activity 9: the remote's update file, zipped.
void UpdateFile(TXMLProgressForm &Form)
{
    ClientExchange::TUpdateFileHost host;
    // Two files are in play: the form's file is the XML work file, and ZipTarget names the archive
    // the user chose.
    host.XMLFile = Form.FileName;
    host.ZipFile = ZipTarget();
    host.Catalogue = AllLists();
    host.Progress = &Form.Progress;
    host.Activity = [&Form](const QString &Text) { Form.ActivityPanel->setText(Doubled(Text)); };
    host.Label = [&Form](const QString &Text) { Form.Label2->setText(Text); };
    ClientExchange::CreateClientUpdateFile(host);
}

// Activity 10: the remote's refresh; a refresh that changed nothing closes the window with Cancel.
void Refresh(TXMLProgressForm &Form)
{
    Form.setWindowTitle(S("Data Import"));
    Form.ActivityPanel->setText(S("Import Data"));
    Form.Progress.setProgress(0);
    Global::RefreshActiveForm(false);
    if (!ClientRefresh::RefreshClientData(Form.FileName, &Form.Progress))
        throw EAbort();
}

// Activity 7: the master's log-in of an update file, with the starting command's inputs.
void LogIn(TXMLProgressForm &Form)
{
    ClientLogIn::TLogInRun run;
    run.FileName = Form.FileName;
    // The client is the session's current one at the moment the activity runs, not one read from
    // the file.
    run.ClientID = AppContext::Current.Session.CurrentClientID;
    run.MergeWithoutLogOut = false;
    run.Catalogue = AllLists();
    run.Progress = &Form.Progress;
    // The window title is taken before the Caption callback can change it, so the run has the
    // caption to go back to.
    run.CallerCaption = Form.windowTitle();
    run.Caption = [&Form](const QString &Text) { Form.setWindowTitle(Text); };
    run.Activity = [&Form](const QString &Text) { Form.ActivityPanel->setText(Doubled(Text)); };
    ClientLogIn::LogInClientData(run);
}

// Gives an empty string on cancel, which the callers take as "do nothing". The suffix is added to
// a name typed without one: "Update" with suffix "ZIP" comes back as "Update.ZIP".
QString ChooseFile(const QString &ObjectName, const QString &Title, bool Save, const QString &Filter,
                   const QString &Suffix, const QString &Default)
{
    QFileDialog dialog(QApplication::activeWindow(), Title);
    dialog.setObjectName(ObjectName);
    // Keeps to Qt's own dialog, whose widgets exist under the object name set above; a native
    // dialog is drawn by the platform.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(Filter);
    dialog.setDefaultSuffix(Suffix);
    dialog.selectFile(Default);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// Runs after the transfers that can change whether the dataset is logged out, so that the loaded
// state agrees with what the transfer left behind.
void RefreshMenus()
{
    Global::LoadLoggedOutState();
}

void LogOutCommand()
{
    const QString file = ChooseFile(S("LogOutFileDialog"), S("Log Out a Client's Data"), true,
                                    S("XML Files (*.XML *.xml)"), S("XML"), S("LogOut.XML"));
    if (file.isEmpty())
        return;
    RunTransfer(8, file);
    RefreshMenus();
}

void UpdateFileCommand()
{
    const QString zip = ChooseFile(S("UpdateFileDialog"), S("Create Update file for Master Data Store"), true,
                                   S("Zip Files (*.ZIP *.zip)"), S("ZIP"), S("Update.ZIP"));
    if (zip.isEmpty())
        return;
    // The folder and the XML in it are removed when this object goes out of scope. That is late
    // enough, because RunTransfer returns after the window has closed.
    QTemporaryDir work;
    if (!work.isValid())
        throw EInOutError(S("Unable to make a folder for the update file."));
    // The work file takes the archive's name without its last suffix: for "Farm.v2.ZIP"
    // completeBaseName gives "Farm.v2", so the XML is "Farm.v2.XML" in the work folder.
    RunTransfer(9, work.filePath(QFileInfo(zip).completeBaseName() + S(".XML")), zip);
    RefreshMenus();
}

// Transfer run on the exchange file the user chooses in the dialog Name (an archive's XML taken out into a work
// folder that lasts as long as the transfer); nothing when none is chosen.
void WithChosenExchangeFile(const QString &Name, const QString &Caption,
                            const std::function<void(const QString &)> &Transfer)
{
    // No default suffix is given, because the filter accepts both XML and ZIP and neither may be
    // forced on the name.
    const QString chosen =
        ChooseFile(Name, Caption, false, S("Exchange Files (*.XML *.xml *.ZIP *.zip)"), QString(), QString());
    if (chosen.isEmpty())
        return;
    QTemporaryDir work;
    if (!work.isValid())
        throw EInOutError(S("Unable to make a folder for the exchange file."));
    // A file that is no whole client file (nor an archive of one) is told plainly before anything is read from it.
    QString file, problem;
    // Both steps share the try block, so a ZIP error from unpacking or from checking ends in the
    // same message box. Other exceptions pass on to the caller.
    try {
        file = ClientExchange::ExchangeFileFromChosen(chosen, work.path());
        problem = ClientRefresh::ClientFileProblem(file);
    } catch (const Zip::EZipTooLarge &E) {
        // The size limit's own message is shown to the user, while the general ZIP error below
        // goes to the log and is replaced by a plain sentence.
        problem = QString::fromUtf8(E.what());
    } catch (const Zip::EZipError &E) {
        qWarning("%s: %s", qUtf8Printable(chosen), E.what());
        problem = S("The file \"%1\" is not a client file: nothing was changed.").arg(chosen);
    }
    if (!problem.isEmpty()) {
        VekMessage::ShowMessageBox(Caption, S("Problem"), problem, VekMessage::mkError, VekMessage::taCenter);
        return;
    }
    // Transfer must finish its work before it returns: the file may lie in the work folder, which
    // is deleted at the end of this function.
    Transfer(file);
}

void RefreshCommand()
{
    WithChosenExchangeFile(S("RefreshFileDialog"), S("Refresh/Overwrite Data from Master Data Store"),
                           [](const QString &File) {
                               // False also covers a refresh that changed nothing, since Refresh
                               // then throws EAbort and the window doesn't close with OK. "Process
                               // Complete" is therefore shown for a completed refresh alone, while
                               // the state is reloaded in either case.
                               const bool done = RunTransfer(10, File);
                               RefreshMenus();
                               if (done)
                                   VekMessage::ShowMessageBox(S("Refresh/Overwrite Data from Master Data Store"),
                                                              S("Please Note"), S("Process Complete"),
                                                              VekMessage::mkNote, VekMessage::taCenter);
                           });
}

void KVSListsCommand()
{
    const QString file = ChooseFile(S("KVSListsFileDialog"), S("KVS Configuration Lists"), false,
                                    S("XML Files (*.XML *.xml)"), S("XML"), QString());
    if (file.isEmpty())
        return;
    // The result isn't looked at, so the import log is offered after an import that didn't
    // complete as well, provided the log file exists.
    RunTransfer(6, file);
    if (QFile::exists(ListImport::ImportLogFileName()))
        LogViewer::ShowLogFile(ListImport::ImportLogFileName(), S("Import Log"), 700, 500, false, 9);
}

void LogInCommand()
{
    WithChosenExchangeFile(S("LogInFileDialog"), S("Log In Client Data"), [](const QString &File) {
        // The log-in state must be set before RunTransfer, because LogIn runs inside that call and
        // doesn't pass these values on in its own run record. The stored id is one below the
        // number read: 5001 gives 5000.
        ClientLogIn::State().MasterCurrentID =
            dbUtil::GetSQLIntegerEx(S("SELECT PrimaryId FROM Formulae"), 1, dbUtil::CurrentDataAlias) - 1;
        ClientLogIn::State().NewLog = true;
        RunTransfer(7, File);
        RefreshMenus();
        if (QFile::exists(ListImport::ImportLogFileName()))
            LogViewer::ShowLogFile(ListImport::ImportLogFileName(), S("Import Log"), 700, 500, false, 9);
    });
}

} // namespace

// Blocks until the window closes. The activity number must have been connected by Register
// beforehand.
bool RunTransfer(int Activity, const QString &FileName, const QString &ZipFile)
{
    ZipTarget() = ZipFile;
    TXMLProgressForm form(QApplication::activeWindow());
    form.FileName = FileName;
    // The user sees the file they chose: for activity 9 that is the archive, not the XML in the
    // temporary folder.
    form.DisplayName = ZipFile.isEmpty() ? FileName : ZipFile;
    form.Activity = Activity;
    const bool done = form.exec() == QDialog::Accepted;
    ZipTarget().clear();
    return done;
}

bool ReactivateLivestockDataEntry()
{
    const QString caption = S("Activate LiveStock Data Entry");
    const QString text =
        S("Livestock Data Entry facilities have been Deactivated on this dataset while it is logged out.") + S("\n\n") +
        S("This facility should only be Re-activated manually if the dataset will not be logged back in.") + S("\n\n") +
        S("Do you wish to proceed?");
    // Cancel counts as No: anything but Yes leaves the dataset as it is.
    if (VekMessage::AskYesNoCancelNoDefault(caption, S("Confirmation"), text, VekMessage::mkQuestion,
                                            VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    if (Global::MainPanel())
        Global::SetMainPanel(nullptr);
    // The state is loaded first so that LoggedOut gives the current value on the next line. That
    // value is written back unchanged, and the second argument alone allows livestock entry again.
    Global::LoadLoggedOutState();
    Global::SetLoggedOutState(Global::LoggedOut(), true);
    VekMessage::ShowMessageBox(caption, S("Please Note"), S("Process Complete"), VekMessage::mkNote,
                               VekMessage::taCenter);
    return true;
}

// Call once at start-up, before a menu item or RunTransfer can ask for one of these activities.
void Register()
{
    // The livestock information system's exports wait for the stock return report to supply their datasets
    // (KVSExchange::Inputs()); the list import has its command.
    XMLProgress::RegisterActivity(3, [](TXMLProgressForm &Form) {
        Form.ActivityPanel->setText(S("Data Export"));
        KVSExchange::ExportOpeningStockNumbers(Form.FileName, &Form.Progress);
    });
    XMLProgress::RegisterActivity(4, [](TXMLProgressForm &Form) {
        Form.ActivityPanel->setText(S("Data Export"));
        KVSExchange::ExportStockNumberChanges(Form.FileName, &Form.Progress);
    });
    XMLProgress::RegisterActivity(11, [](TXMLProgressForm &Form) {
        Form.ActivityPanel->setText(S("Data Export"));
        KVSExchange::ExportLiveWeights(Form.FileName, &Form.Progress);
    });
    XMLProgress::RegisterActivity(6, [](TXMLProgressForm &Form) {
        Form.setWindowTitle(S("Data Import"));
        KVSExchange::ImportKVSLists(Form.FileName, &Form.Progress);
    });
    Scafold::RegisterMenuCommand(S("KVSConfigurationLists1"), KVSListsCommand);
    XMLProgress::RegisterActivity(7, LogIn);
    XMLProgress::RegisterActivity(8, LogOut);
    XMLProgress::RegisterActivity(9, UpdateFile);
    XMLProgress::RegisterActivity(10, Refresh);
    // Two menu items lead to the same command here, and again for the log-in below; the names must
    // match the menu's item names.
    for (const char *item : {"LogOutaClientsData1", "LogoutDatatoaRemoteDataset1"})
        Scafold::RegisterMenuCommand(QString::fromLatin1(item), LogOutCommand);
    for (const char *item : {"LoginDatafromaRemoteDataset1", "LogInClientData1"})
        Scafold::RegisterMenuCommand(QString::fromLatin1(item), LogInCommand);
    Scafold::RegisterMenuCommand(S("CreateUpdatefileforMasterDataset1"), UpdateFileCommand);
    Scafold::RegisterMenuCommand(S("RefreshOverwriteDatafromMasterDataset1"), RefreshCommand);
    ScafoldCommands::RegisterScreen(S("ReactivateLivestockEntry"),
                                    [](const QVariantList &) { return QVariant(ReactivateLivestockDataEntry()); });
}

} // namespace DataMerging
