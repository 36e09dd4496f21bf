#include "vek/db/dBLists.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovutil/MessageHooks.h"
#include "vek/base/DataModules.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/MapSQLs.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QCoreApplication>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

TLists *Lists = nullptr;

namespace dBLists {

namespace {

// The dataset's class name, for the messages that name it.
QString ClassNameOf(const TDataSet *DataSet)
{
    const char *mangled = typeid(*DataSet).name();
    int status = 0;
    char *name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString text = QString::fromLatin1(status == 0 && name ? name : mangled);
    std::free(name);
    return text;
}

// Makes a data module unless its instance exists, tracing Line first when given.
template <class T>
void MakeModule(T *&Instance, QObject *Owner, const char *Line)
{
    if (Instance)
        return;
    if (Line)
        dbUtil::DebugLogLine(QString::fromLatin1(Line));
    Instance = new T(Owner);
}

// The module of this floor among the areas' ones.
void RegisterOwnModules()
{
    DataModules::Register(DataModules::ModuleOf(70, QStringLiteral("MapReps"), MapSQLs));
}

} // namespace

} // namespace dBLists

// ---- The module

TLists::TLists(QObject *Owner) : QObject(Owner)
{
    ovData::Initialise();
    FVekDatabase = MakeDatabase(QStringLiteral("VekDatabase"), QStringLiteral("VekLocal"), QStringLiteral("Vek"), true);
    FVekWorkDatabase =
        MakeDatabase(QStringLiteral("VekWorkDatabase"), QStringLiteral("VekWorkLocal"), QStringLiteral("VEKWork"), true);
    FVEKQueries =
        MakeDatabase(QStringLiteral("VEKQueries"), QStringLiteral("VEKQueriesLocal"), QStringLiteral("VekQueries"), true);
    FMapDatabase =
        MakeDatabase(QStringLiteral("MapDatabase"), QStringLiteral("MappingLocal"), QStringLiteral("Mapping"), false);
    FMapDataDatabase = MakeDatabase(QStringLiteral("MapDataDatabase"), QStringLiteral("MappingDataLocal"),
                                    QStringLiteral("MappingData"), true);

    MakeComponents();

    ListsCreate();
}

TLists::~TLists()
{
    for (TDBDataSet *dataSet : DataSets())
        dataSet->Close();
    if (dBLists::MainDatabase == FVekDatabase.get())
        dBLists::MainDatabase = nullptr;
    if (dBLists::WorkDatabase == FVekWorkDatabase.get())
        dBLists::WorkDatabase = nullptr;
    if (Lists == this)
        Lists = nullptr;
    // The datasets go before the databases they are attached to.
    FDataSets.clear();
    FComponents.clear();
}

std::unique_ptr<TovDatabase> TLists::MakeDatabase(const QString &Name, const QString &DatabaseName,
                                                  const QString &AliasName, bool PostHook)
{
    auto database = std::make_unique<TovDatabase>(ovData::ovSession());
    database->SetName(Name);
    database->SetDatabaseName(DatabaseName);
    database->SetAliasName(AliasName);
    database->SetLoginPrompt(false);
    database->SetKeepConnection(false);
    database->SetReadOnly(false);
    database->SetFilterID(0);
    database->SetFilterIDActive(false);
    if (PostHook)
        database->BeforePost = [this](TDataSet *DataSet) { DatabaseBeforePost(DataSet); };
    return database;
}

std::vector<TDBDataSet *> TLists::DataSets() const
{
    std::vector<TDBDataSet *> dataSets;
    for (const auto &dataSet : FDataSets)
        dataSets.push_back(dataSet.get());
    return dataSets;
}

void TLists::ListsCreate()
{
    dBLists::MainDatabase = FVekDatabase.get();
    dBLists::WorkDatabase = FVekWorkDatabase.get();
    try {
        if (ConfigFiler::GetConfigInteger(4, QStringLiteral("MaxTransationAttempts"), -1) == -1)
            ConfigFiler::SetConfigInteger(4, QStringLiteral("MaxTransationAttempts"), 10);
    } catch (const std::exception &) {
    }
    FInternalMachOps.clear();
    for (int op = 0; op <= 12; ++op)
        FInternalMachOps.insert(op);
}

void TLists::DataSetBeforeEdit(TDataSet *DataSet)
{
    EditOrDelete::GetEditOrDelete()->BeforeEdit(DataSet, QString());
}

void TLists::DataSetBeforePost(TDataSet *DataSet)
{
    if (DataSet->State() == dsEdit)
        EditOrDelete::GetEditOrDelete()->BeforePost(DataSet, QString());
}

void TLists::DatabaseBeforePost(TDataSet *DataSet)
{
    try {
        auto *dbDataSet = dynamic_cast<TDBDataSet *>(DataSet);
        if (!dynamic_cast<TovQuery *>(DataSet) && !dynamic_cast<TovTable *>(DataSet))
            throw EDatabaseError(QStringLiteral("Unsupported Dataset ") + dBLists::ClassNameOf(DataSet));
        if (!dbDataSet->Database())
            throw EDatabaseError(QStringLiteral("Database not assigned ") + dBLists::ClassNameOf(DataSet));
        // Shared settings keep the client ID the settings store gave them.
        if (TField *field = DataSet->FindField(QStringLiteral("ClientID")); field && !ConfigFiler::WritingSharedSetting())
            field->SetAsInteger(AppContext::CurrentClientID);
        URI::AssignURI(DataSet, 0);
    } catch (const EDatabaseError &) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), DataSet, QStringLiteral("Lists.DatabaseBeforePost()"));
    }
}

// ---- Start-up

namespace dBLists {

void OpenDatabases()
{
    const QString routine = QStringLiteral("Lists.OpenDatabases()");
    dbUtil::DebugLog(routine, QStringLiteral("Start"));
    QString stage;
    const auto begin = [&](const char *Name) {
        stage = QString::fromLatin1(Name);
        dbUtil::DebugLogLine(QStringLiteral("Stage : ") + stage);
    };
    const auto complete = [&] { dbUtil::DebugLogLine(QStringLiteral("Stage : ") + stage + QStringLiteral(" - complete")); };
    QObject *owner = QCoreApplication::instance();
    TovDatabase *clientRegister = nullptr;
    try {
        begin("Clients");
        clientRegister = AppContext::ClientRegister();
        if (!clientRegister)
            throw Exception(QStringLiteral("The client register is not available while the program ends."));
        clientRegister->Open();
        complete();

        begin("Lists");
        MakeModule(Lists, owner, "  DataModule is NIL - Creating new");
        MainDatabase = Lists->VekDatabase();
        complete();

        begin("Company Specific");
        if (Registry::Entry<TCompanySettingsHandler>())
            Registry::Entry<TCompanySettingsHandler>()(2);
        complete();

        RegisterOwnModules();
        for (const DataModules::TDataModule &module : DataModules::Modules()) {
            stage = module.Stage;
            dbUtil::DebugLogLine(QStringLiteral("Stage : ") + stage);
            if (!module.Exists()) {
                if (!module.MakeLine.isEmpty())
                    dbUtil::DebugLogLine(module.MakeLine);
                module.Make(owner);
            }
            complete();
        }
    } catch (const std::exception &) {
        const QString message = MessageHooks::ExceptionMessage(std::current_exception());
        dbUtil::DebugLogLine(message);
        dbUtil::DebugLogLine(QString());
        if (clientRegister) {
            TStringList &about = clientRegister->About();
            for (int i = 0; i < about.Count(); ++i)
                dbUtil::DebugLogLine(QStringLiteral("CBDB Info : ") + about[i]);
        }
        if (MainDatabase) {
            dbUtil::DebugLogLine(QString());
            TStringList &about = MainDatabase->About();
            for (int i = 0; i < about.Count(); ++i)
                dbUtil::DebugLogLine(QStringLiteral("VEKDB Info : ") + about[i]);
        }
        VekMessage::ShowMessageBox(
            QStringLiteral("Open Databases"), QStringLiteral("Error"),
            SysUtils::Format(QStringLiteral("Unable to open all the required databases!\n(At stage \"%s\")\n\nVEK cannot operate "
                                  "correctly until\nthis error is resolved.\n\nTry a re-install of the application "
                                  "to ensure that everything is configured properly.\n\nThe error was: \n\n%s"),
                   {stage, message}),
            0, 2);
        Global::TerminateApplication();
        MainDatabase = nullptr;
        dbUtil::DebugLog(routine, QStringLiteral("End"));
        Abort();
    } catch (...) {
        dbUtil::DebugLog(routine, QStringLiteral("End"));
        throw;
    }
    dbUtil::DebugLog(routine, QStringLiteral("End"));
}

void CloseAllListTables()
{
    if (!Lists) {
        dbUtil::DebugLogLine(QStringLiteral("Lists NOT initialised ... exiting"));
        return;
    }
    const QString routine = QStringLiteral("Lists.CloseAllListTables()");
    dbUtil::DebugLog(routine, QStringLiteral("Start"));
    for (TDBDataSet *dataSet : Lists->DataSets())
        dbUtil::SafeCloseDataset(dataSet);
    dbUtil::DebugLog(routine, QStringLiteral("End"));
}

void FreeDataModules()
{
    RegisterOwnModules();
    const std::vector<DataModules::TDataModule> modules = DataModules::Modules();
    for (auto module = modules.rbegin(); module != modules.rend(); ++module)
        module->Free();
    delete Lists;
    Lists = nullptr;
}

} // namespace dBLists
