// Init in this process, with the program's own connections, over a program folder made from schema/ and the seed
// data: the first start on a fresh data folder, its trace, and the question that comes again until answered Yes.

#include "lib/ovdata/ConfigFiler.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/TestSupport.h"
#include "vek/paddocks/CalculateTotals.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/paddocks/forms/PdkStatsForm.h"
#include "tests/vek/support/MadeProgramFolder.h"
#include "tests/vek/support/QtPrint.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/StartupServices.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/sa_DataMod.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Context.h"
#include "vek/db/Version.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/records/RecsDatasets.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/dbRecs.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/forms/MultiClientCommands.h"
#include "vek/clients/forms/fmClientAdd.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSSetupLists.h"
#include "vek/livestock/LSStockNumbers.h"
#include "vek/livestock/forms/LSRebuildStockForm.h"
#include "vek/lswizard/LSWizard.h"
#include "vek/lswizard/QuickNumbersPage.h"
#include "vek/lswizard/SplitsPage.h"
#include "vek/reports/forms/ovRepPreview.h"
#include "vek/shell/ImportLog.h"
#include "vek/shell/NotesSearch.h"
#include "vek/base/Screens.h"
#include "vek/shell/FarmFilter.h"
#include "vek/shell/Initialise.h"
#include "vek/shell/InitialiseSteps.h"
#include "vek/shell/ScafoldServices.h"
#include "vek/shell/TemplateMaker.h"
#include "vek/base/Registry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Runs Initialise::Init against a temporary program folder and checks what it leaves behind:
// messages, databases, registry entries, the trace and the data modules. SetUp builds the folder
// and connects the services; a test then queues the answers it needs in Shell, calls Init and
// looks at process-wide state, which TearDown puts back. Dialogs don't wait for a user, because
// the tests that open them install modal runners that act in the user's place. TraceEntries reads
// the debug trace without its time stamps, and ProgramEntries reports which wired entries are
// filled.
QStringList TraceEntries(const QString &File)
{
    QFile file(File);
    // A file that can't be opened comes back as one marker entry, so a failed search in the trace
    // prints the path instead of nothing.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no trace file ") + File + QLatin1Char('>')};
    QStringList entries;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // "d/m/yyyy hh:nn.ss", then the entry.
        const QStringList parts = QString::fromLatin1(line).trimmed().split(QLatin1Char(' '));
        // The date and the time are the first two parts: "3/4/2025 09:15.07 Start Application
        // Settings" gives "Start Application Settings". The empty piece after the last newline has
        // one part and is dropped, as is a stamp without text.
        if (parts.size() > 2)
            entries << parts.mid(2).join(QLatin1Char(' ')).trimmed();
    }
    return entries;
}

// GoogleTest makes a new fixture for each test, so the folder and the shell's script start fresh.
// The globals, the registry entries and the modal runners belong to the process and last until
// TearDown resets them.
class StartupRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::PinFormatSettings();
        ASSERT_TRUE(m_program.isValid());
        CopyMadeProgramFolder(m_program.path());
        // The installation's machine settings, where this run's registry lives.
        TRegistryStore::CloseRoots();
        // Removed once the roots are closed, so that values from an earlier test can't reach this
        // one. The machine file is written again just below; the user file is not.
        QFile::remove(TRegistryStore::RootFileName(HKEY_LOCAL_MACHINE));
        QFile::remove(TRegistryStore::RootFileName(HKEY_CURRENT_USER));
        // Written for this folder rather than copied, because the settings hold absolute paths,
        // such as that of VEKQueries.mdb.
        TemplateMaker::WriteMachineSettings(TRegistryStore::RootFileName(HKEY_LOCAL_MACHINE), m_program.path());
        Global::SetProgramFolder(m_program.path());
        Global::SetParamList({QStringLiteral("/nosplash"), QStringLiteral("/debug")});
        // Fills the entries that ProgramEntries lists. A test that wants another service has to
        // overwrite its entry after this call, or the wiring would replace it.
        StartupServices::Connect();
        // The application name belongs to the whole process, so the old one is kept for TearDown.
        m_name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("VEK"));
    }
    void TearDown() override
    {
        QCoreApplication::setApplicationName(m_name);
        // The databases are closed and the data modules freed while the registry entries are still
        // filled and the program folder is still set; the steps below take both away.
        dbUtil::CloseAllDatabases();
        dBLists::FreeDataModules();
        dBLists::MainDatabase = nullptr;
        // Every entry the wiring filled.
        Registry::Reset();
        FarmFilter::ResetFarmFilter();
        Global::ClearParamList();
        Global::SetProgramFolder(QString());
        Global::ResetGlobalPaths();
        Version::Flags() = Version::TVersionFlags();
        Registry::Entry<dbRecs::TLivestockDatasetCloser>() = nullptr;
        // The runners that tests install may capture local variables by reference. Left in place,
        // they would refer to variables that ended with the test.
        KeyForms::SetModalRunner(nullptr);
        TQRVEKPreviewInterface::SetModalRunner(nullptr);
        QRPreview::RegisterPreviewHandler(nullptr);
        dbUtil::DebugMode = false;
        dbUtil::SetDebugLogFolder(QString());
        // The main dataset has ID 1 in the client register, and the first start is expected to end
        // on it.
        MultiClient::CurrentClientID = 1;
        TRegistryStore::CloseRoots();
    }

    // Deleted with its contents when the fixture is destroyed, which comes after TearDown has
    // closed the databases inside it.
    QTemporaryDir m_program;
    QString m_name;
    TScriptedShell Shell;
};

// What the libraries below read of the ones above, as the program's wiring leaves it: each entry is named with
// whether it is filled.
QList<QPair<QString, bool>> ProgramEntries()
{
    // These refer to the live entries, but the returned list holds their state at the time of the
    // call. It has to be built again after each Connect or Reset.
    const auto &startup = Registry::Entry<Initialise::TStartupServices>();
    const auto &window = Registry::Entry<ScafoldServices::TServices>();
    const auto &commands = Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>();
    const auto &closers = Registry::Entry<Global::TDiaryDatasetHooks>();
    const auto &setup = Registry::Entry<LSSetupLists::TSetupHooks>();
    const auto &switching = Registry::Entry<MultiClient::TSwitchServices>();
    return {
        {QStringLiteral("start-up ValidateGlobalDatabases"), bool(startup.ValidateGlobalDatabases)},
        {QStringLiteral("start-up SwitchToDB"), bool(startup.SwitchToDB)},
        {QStringLiteral("start-up PrepareVEKMapping"), bool(startup.PrepareVEKMapping)},
        {QStringLiteral("start-up CompleteInterruptedRestore"), bool(startup.CompleteInterruptedRestore)},
        {QStringLiteral("start-up ShowCalculateAllTotals"), bool(Registry::Entry<CalculateTotals::TAllTotalsScreen>())},
        {QStringLiteral("window SwitchToDB"), bool(window.SwitchToDB)},
        {QStringLiteral("window BackupData"), bool(window.BackupData)},
        {QStringLiteral("window ShowStartupTip"), bool(window.ShowStartupTip)},
        {QStringLiteral("farm filter caption"),
         bool(Registry::Entry<FarmFilter::TFarmFilterHooks>().ShowFilterCaption)},
        {QStringLiteral("switch RefreshFarmFilter"), bool(switching.RefreshFarmFilter)},
        {QStringLiteral("switch InitialiseClientData"), bool(switching.InitialiseClientData)},
        {QStringLiteral("multi-client BeginLongCommand"), bool(commands.BeginLongCommand)},
        {QStringLiteral("multi-client PrepareVEKMapping"), bool(commands.PrepareVEKMapping)},
        {QStringLiteral("multi-client ShowRebuildStockNumbers"), bool(commands.ShowRebuildStockNumbers)},
        {QStringLiteral("closer of the lists"), bool(closers.CloseAllListTables)},
        {QStringLiteral("closer of the records"), bool(closers.CloseRecsDatasets)},
        {QStringLiteral("closer of the livestock data"), bool(closers.CloseLSDataSets)},
        {QStringLiteral("closer of the map reports"), bool(closers.CloseAllMapRepTables)},
        {QStringLiteral("livestock code lists"), bool(setup.EditTypeCodes)},
        {QStringLiteral("client screen's lists"), bool(Registry::Entry<fmClientAdd::TTypeListEditor>().EditTypeCodes)},
        {QStringLiteral("farm filter"), bool(Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded)},
        {QStringLiteral("company settings stage"), bool(Registry::Entry<dBLists::TCompanySettingsHandler>())},
        {QStringLiteral("client name"), bool(Registry::Entry<AppContext::TClientNameSource>())},
        {QStringLiteral("client register"), bool(Registry::Entry<AppContext::TClientRegisterSource>())},
        {QStringLiteral("wizard mob codes"), bool(Registry::Entry<LSWizard::TMobCodesPicker>())},
        {QStringLiteral("wizard mob"), bool(Registry::Entry<LSWizard::TMobPicker>())},
        {QStringLiteral("diary rebuild"), bool(Registry::Entry<ClientDataServices::TValidatePAD>())},
    };
}

void ExpectEntries(bool Filled)
{
    // The expectation isn't fatal, so one run names each entry that is in the wrong state.
    for (const auto &[name, filled] : ProgramEntries())
        EXPECT_EQ(filled, Filled) << name.toStdString();
}

TEST_F(StartupRunTest, TheWiringFillsTheEntriesBelowAndAResetEmptiesThem)
{
    // Checked before Init, so the filled entries are the work of SetUp's Connect and not of the
    // start-up.
    ExpectEntries(true);
    // Answers the "Update Financials" question that a normal start asks.
    Shell.MessageAnswers = {VekMessage::mrNo};
    ASSERT_TRUE(Initialise::Init()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The context answers through the client register's entry.
    EXPECT_EQ(AppContext::CurrentClientName(), QStringLiteral("Main Dataset"));
    EXPECT_NE(AppContext::ClientRegister(), nullptr);

    // The databases stay open here. What changes below therefore comes from the emptied entries
    // and not from lost data.
    Registry::Reset();
    ExpectEntries(false);
    // With its entry empty the context gives a fixed name and a null register instead of failing,
    // so callers must be ready for nullptr.
    EXPECT_EQ(AppContext::CurrentClientName(), QStringLiteral("(Unknown)"));
    EXPECT_EQ(AppContext::ClientRegister(), nullptr);

    // The wiring fills them again.
    StartupServices::Connect();
    ExpectEntries(true);
    // The real name is back without a second Init: connecting is enough as long as the start-up's
    // data is still there.
    EXPECT_EQ(AppContext::CurrentClientName(), QStringLiteral("Main Dataset"));
}

TEST_F(StartupRunTest, FirstStartMakesTheDataFolderAndOpensTheMainDataset)
{
    Shell.MessageAnswers = {VekMessage::mrNo};
    ASSERT_TRUE(Initialise::Init()) << Shell.TrapTexts().join(u'\n').toStdString();
    // A true result alone wouldn't show errors that were trapped on the way.
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    // Fatal, because the next lines index the first message.
    ASSERT_GE(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Update Financials"));
    EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("for all Crops and paddock, for all seasons")))
        << Shell.Messages[0].Text.toStdString();
    EXPECT_EQ(Shell.Messages[0].DefaultResult, int(VekMessage::mrNo));
    EXPECT_EQ(MultiClient::CurrentClientID, 1);
    EXPECT_EQ(MultiClient::GetCurrentClientName(), QStringLiteral("Main Dataset"));
    EXPECT_EQ(ConfigFiler::GetConfigString(6, QStringLiteral("VEKVersion"), QString()), QStringLiteral("7.2.9"));
    // After a No the refresh is still pending, which is why the question comes again at the next
    // start. The fallback is true too, so a value that isn't stored also counts as pending.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("RefreshAllData"), true));
    // The form pointer has to be null after a good start as well as after a failed one.
    EXPECT_EQ(Initialise::InitialiseForm(), nullptr);

    // The names below are appended without a separator, so DatabasePath has to end in one.
    const QString data = Global::DatabasePath;
    for (const char *name : {"VEK.mdb", "ClientsAndBudgets.mdb", "Mapping.mdb", "Budgets/Budget1.mdb", "Clients"})
        EXPECT_TRUE(QFileInfo::exists(data + QString::fromLatin1(name))) << name;
    const QStringList trace = TraceEntries(Global::UserPath + QStringLiteral("VekDebug.txt"));
    // These are milestones and not the whole trace: other entries may stand between them, but
    // their order must hold.
    QStringList wanted = {QStringLiteral("Start Initialise.Init()"),
                          QStringLiteral("Start Initialise.InitialiseWorkFolder()"),
                          QStringLiteral("Start Application Settings"),
                          QStringLiteral("Version Number = 7.2.9"),
                          QStringLiteral("End Application Settings"),
                          QStringLiteral("Closing ALL Databases"),
                          QStringLiteral("Config Mode set to cmTables"),
                          QStringLiteral("Initialising Splash Screen"),
                          QStringLiteral("AutoQA = False"),
                          QStringLiteral("Initialising Database Alias Paths"),
                          // Before any database is opened: a restore a kill interrupted is completed or undone.
                          QStringLiteral("Completing an interrupted restore"),
                          QStringLiteral("Creating Data Modules and Opening Databases"),
                          QStringLiteral("Result = False"),
                          QStringLiteral("Validating Global Databases"),
                          QStringLiteral("Start Configure Country settings"),
                          QStringLiteral("Start Configure Units of Measure"),
                          QStringLiteral("PrepareListOfAvailableDatasets()"),
                          QStringLiteral("RegisterUserInDB()"),
                          QStringLiteral("SwitchToDB()"),
                          QStringLiteral("UpdateUserIsAdmin()"),
                          QStringLiteral("PrepareVEKMapping()"),
                          QStringLiteral("Initialisation process Successfull"),
                          QStringLiteral("Waiting 1.5 seconds"),
                          QStringLiteral("End Initialise.Init()")};
    qsizetype at = -1;
    for (const QString &entry : wanted) {
        // Each search starts one past the last match: after a match at 4 it starts at 5, and the
        // first starts at 0. An entry that is missing, or stands only before that place, gives -1
        // and fails.
        const qsizetype next = trace.indexOf(entry, at + 1);
        EXPECT_GT(next, at) << entry.toStdString() << "\n" << trace.join(u'\n').toStdString();
        // The position moves only on a match, so after one missing entry the later ones are still
        // searched from the last good place instead of from the start.
        if (next > at)
            at = next;
    }
}

TEST_F(StartupRunTest, DdfallValidatesEveryClientAndDoesNotOpenTheMainWindow)
{
    // Given before Init, which reads the parameters. /debug is repeated because this test reads
    // the trace too.
    Global::SetParamList({QStringLiteral("/nosplash"), QStringLiteral("/ddfall"), QStringLiteral("/debug")});
    // False is not a failure here: there is no trapped error and no message, and the trace still
    // reaches its closing entry. A caller can't take false alone as a sign that something went
    // wrong.
    EXPECT_FALSE(Initialise::Init());
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    EXPECT_TRUE(Shell.Messages.isEmpty());
    const QStringList trace = TraceEntries(Global::UserPath + QStringLiteral("VekDebug.txt"));
    EXPECT_GE(trace.indexOf(QStringLiteral("Start Forced DDF")), 0) << trace.join(u'\n').toStdString();
    // indexOf gives -1 for an entry that isn't there, so this demands that the success entry is
    // absent.
    EXPECT_LT(trace.indexOf(QStringLiteral("Initialisation process Successfull")), 0);
    EXPECT_GE(trace.indexOf(QStringLiteral("End Initialise.Init()")), 0);
}

TEST_F(StartupRunTest, AStepThatFailsEndsTheStartUpWithTheReason)
{
    // Both entries are changed after the wiring and before Init, so the start-up meets the changed
    // ones. In a good start's trace SwitchToDB comes before PrepareVEKMapping, so the exception is
    // due before the emptied entry's turn.
    Registry::Entry<Initialise::TStartupServices>().PrepareVEKMapping = nullptr;
    Registry::Entry<Initialise::TStartupServices>().SwitchToDB = [](int) {
        throw Exception(QStringLiteral("no client file"));
    };
    EXPECT_FALSE(Initialise::Init());
    // Exactly one message, the failure itself: the financial question is not asked on this path,
    // so no answer is queued.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
    // The exception's text has to arrive unchanged between "Reason :" and the advice, since it is
    // all the user learns of the cause.
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("VEK is unable to start.\n\nReason :\n\nno client file\n\nPlease contact your System "
                             "Administrator for assistance.\n\nThis Application will now terminate."));
    EXPECT_EQ(Initialise::InitialiseForm(), nullptr);
}

TEST_F(StartupRunTest, TheNotesSearchShowsItsResultsInTheProgramsPreview)
{
    Shell.MessageAnswers = {VekMessage::mrNo};
    ASSERT_TRUE(Initialise::Init()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The main dataset starts without farms, so the test brings its own rows. They hang together
    // by their IDs: the note belongs to paddock 11 of farm 1, both of client 1.
    dbUtil::RunSQL(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')"));
    dbUtil::RunSQL(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (1, 1, 11, 'North')"));
    dbUtil::RunSQL(QStringLiteral(
        "INSERT INTO FPYStats (ClientID, FarmID, PdkID, [Year], Notes) VALUES (1, 1, 11, '2025', 'Wheat sown late')"));

    // Plays the user: enters the key word and presses Search while the dialog is alive. Another
    // kind of dialog is rejected, so that it can't hold up the run.
    KeyForms::SetModalRunner([](QDialog *Form) {
        auto *search = qobject_cast<TSearchNotesForm *>(Form);
        if (!search)
            return int(QDialog::Rejected);
        search->KeyWords()->setText(QStringLiteral("wheat"));
        search->btnSearch()->click();
        return int(QDialog::Accepted);
    });
    QStringList shown;
    // The texts are copied out of the prepared pages while the form and its report still exist;
    // the checks come after the form is closed.
    TQRVEKPreviewInterface::SetModalRunner([&](TovPreviewForm &Form) {
        for (const TQRPage &page : Form.Report().PreparedPages().Pages)
            for (const TQRPageItem &item : page.Items)
                if (item.Kind == ikText)
                    shown << item.Text;
        Form.close();
    });
    ScafoldCommands::OpenScreenFor(QStringLiteral("Search Notes for Key Words"), QStringLiteral("ShowSearchNotes"), {},
                                   QStringLiteral("Search"));
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    // The search ignores case and marks the hit in the spelling of the key word: "wheat" finds
    // "Wheat sown late" and the report shows "*wheat* sown late".
    EXPECT_TRUE(shown.contains(QStringLiteral("*wheat* sown late"))) << shown.join(u'|').toStdString();
}

TEST_F(StartupRunTest, TheFarmsAndPaddocksListOpensByNameAndFromTheAreaPage)
{
    Shell.MessageAnswers = {VekMessage::mrNo};
    ASSERT_TRUE(Initialise::Init()) << Shell.TrapTexts().join(u'\n').toStdString();
    dbUtil::RunSQL(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 71, 'Ridge')"));
    dbUtil::RunSQL(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (1, 71, 711, 'Gully')"));
    QStringList opened;
    // Each opening of the list adds one entry: 1 or 0 for whether the tree holds Ridge/Gully, then
    // the selected paddock's ID. "1 @711" means that the paddock is listed and selected.
    KeyForms::SetModalRunner([&](QDialog *Form) {
        if (auto *list = qobject_cast<TPdkStatsForm *>(Form))
            opened << QStringLiteral("%1 @%2")
                          .arg(list->TreeTexts().contains(QStringLiteral("Ridge/Gully")))
                          .arg(list->SelectedPdkID());
        return int(QDialog::Rejected);
    });
    // The screen has to be known by its name before it can be opened by that name.
    EXPECT_TRUE(ScafoldCommands::ScreenAvailable(QStringLiteral("ShowFarmsAndPaddocksList")));
    ScafoldCommands::OpenScreenFor(QStringLiteral("Farms and Paddocks"), QStringLiteral("ShowFarmsAndPaddocksList"),
                                   {0}, QStringLiteral("FarmPdk"));
    PaddockServices::ShowFarmsAndPaddocksList(711);
    // Two openings, one by name and one by paddock ID. Fatal, because both entries are indexed
    // below.
    ASSERT_EQ(opened.size(), 2);
    // The selected ID is left open for the opening by name; the call with 711 must also select
    // that paddock.
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("1 @"))) << opened[0].toStdString();
    EXPECT_EQ(opened[1], QStringLiteral("1 @711"));
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
    Registry::Entry<PaddockServices::TShowFarmsAndPaddocksListHook>() = nullptr;
}

TEST_F(StartupRunTest, BulkWorkClosesTheDatasetsOfEveryDataModule)
{
    Shell.MessageAnswers = {VekMessage::mrNo};
    ASSERT_TRUE(Initialise::Init()) << Shell.TrapTexts().join(u'\n').toStdString();
    const Global::TDiaryDatasetHooks &closers = Registry::Entry<Global::TDiaryDatasetHooks>();
    // CloseDirectDatasets is checked here because ProgramEntries doesn't list it.
    EXPECT_TRUE(closers.CloseAllListTables && closers.CloseRecsDatasets && closers.CloseLSDataSets &&
                closers.CloseDirectDatasets && closers.CloseAllMapRepTables);
    TDataSet *summaries = dbRecs::GetRecs()->FindDataset(QStringLiteral("CropStats"));
    ASSERT_TRUE(summaries);
    summaries->Open();
    // Without this the last check would also pass for a dataset that had never opened.
    ASSERT_TRUE(summaries->Active());
    // Goes through the shared entry point and not through a single closer, so it shows that the
    // wired closers reach the records' datasets.
    Global::CloseDiaryDatasets({Global::cddo_PADDiary});
    EXPECT_FALSE(summaries->Active());
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

// The animal tables' data module is made by the start-up, reads the client's database, and goes with the others
// at the program's end.
TEST_F(StartupRunTest, TheStartUpMakesTheAnimalDataModuleAndTheEndFreesIt)
{
    Shell.MessageAnswers = {VekMessage::mrNo};
    ASSERT_TRUE(Initialise::Init()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Fatal, since the lines below dereference the pointer.
    ASSERT_NE(dm, nullptr);
    dm->tblAllAnimals->Open();
    EXPECT_TRUE(dm->tblAllAnimals->Active());
    // A new main dataset has no animals, so an open table with 0 rows is the expected state.
    EXPECT_EQ(dm->tblAllAnimals->RecordCount(), 0);
    // The client's own list of operations, which names the jobs of orphaned movement rows, is filled.
    EXPECT_EQ(dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(*) FROM Operations WHERE OperationID = 1153"), -1,
                                      dbUtil::CurrentDataAlias),
              1);
    // TearDown frees the modules once more, so FreeDataModules has to bear a second call. It must
    // also clear the global pointer, or dm would refer to a freed object.
    dBLists::FreeDataModules();
    EXPECT_EQ(dm, nullptr);
}

TEST_F(StartupRunTest, RebuildStockNumbersForAllBusinessUnitsOpensTheDialogInTheBatchMode)
{
    Shell.MessageAnswers = {VekMessage::mrNo};
    ASSERT_TRUE(Initialise::Init()) << Shell.TrapTexts().join(u'\n').toStdString();
    const auto &hook = Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>().ShowRebuildStockNumbers;
    ASSERT_TRUE(hook);
    // Stays -1 if no dialog is run, which tells an unopened dialog from one opened in the wrong
    // mode.
    int mode = -1;
    KeyForms::SetModalRunner([&](QDialog *D) {
        // The cast doesn't check the type, so it holds only while this hook opens no dialog but
        // the rebuild one.
        mode = static_cast<TfmRebuildStockNumbers *>(D)->Mode;
        return 0; // Cancel
    });
    hook(LSStockNumbers::kAllUnitsRebuildOptions, 0);
    EXPECT_EQ(mode, 31);

    // The batch's log is shown in the program's log viewer.
    Global::SharedData = true; // the log beside the program, not in the user's documents
    QString text;
    // Replaces the runner above, whose cast doesn't fit the log viewer. The text is copied here
    // because the viewer belongs to the call that shows it.
    KeyForms::SetModalRunner([&](QDialog *D) {
        if (auto *viewer = qobject_cast<TfrmImportLog *>(D)) {
            text = viewer->Memo1()->toPlainText();
            SaveShot(viewer, QStringLiteral("rebuild-log.png"));
        }
        return 0;
    });
    // Receives the name of the log file, by which the file is deleted at the end.
    QString log;
    // The two flags are needed together: one has the log written, the other has it shown, and the
    // text checked below comes from the viewer.
    EXPECT_TRUE(LSStockNumbers::RebuildStockNumbersForBusinessUnits(
        LSStockNumbers::rmWriteLog | LSStockNumbers::rmShowLog, nullptr, nullptr, 0, &log));
    KeyForms::SetModalRunner(nullptr);
    EXPECT_TRUE(text.contains(QStringLiteral("Processing Business Unit : \"")) &&
                text.contains(QStringLiteral("Rebuild Process Completed Successfully")))
        << text.toStdString();
    QFile::remove(log);
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

} // namespace
