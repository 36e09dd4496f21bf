#include "vek/clients/Validation.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovddf/ProcDDFAccess.h"
#include "lib/ovutil/MessageHooks.h"
#include "lib/ovxml/ovXMLDB.h"
#include "platform/db/FileCheck.h"
#include "platform/db/FileReplace.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/PostDDFRoutines.h"
#include "vek/clients/PreDDFRoutines.h"
#include "vek/clients/SystemData.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/ClientList.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/base/Registry.h"
#include "vek/base/ClientDatasetHooks.h"
#include "vek/base/InitialiseHooks.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace MultiClient {
namespace {

const QString kGlobal = QStringLiteral("MultiClient.ValidateGlobalDatabases()");
const QString kValidate = QStringLiteral("MultiClient.ValidateDatabases()");
const QString kImport = QStringLiteral("MultiClient.ImportStaticData()");
const QString kAll = QStringLiteral("MultiClient.ValidateAllClientDatabases()");
const QString kDoValidate = QStringLiteral("MultiClient.DoValidate()");
// Location 6: the client dataset came from an older version (its schema was first applied here to existing data).
const QString kOlderVersionData = QStringLiteral("OlderVersionData");

TValidateOptions g_rememberedOptions;
// The problems of the client database being validated by ValidateAllClientDatabases; nullptr otherwise.
QStringList *g_problems = nullptr;

void NoteProblem(std::exception_ptr E)
{
    if (g_problems)
        *g_problems << MessageHooks::ExceptionMessage(E);
}

void Trace(const QString &Routine, const QString &Text)
{
    dbUtil::DebugLog(Routine, Text);
}

QString OnOff(bool Value)
{
    return Value ? QStringLiteral("ON") : QStringLiteral("OFF");
}

bool MayValidate()
{
    return !Global::ApplicationTerminated() && TGlobalPermission::IsAdmin();
}

QString ProgramFile(const char *Name)
{
    return Global::GetAppPath() + QString::fromLatin1(Name);
}

QString SchemaRoutine(const QString &Name)
{
    return QStringLiteral("Applying Database Schema to %1").arg(Name);
}

// A failed schema application is shown and validation goes on with the next database.
void ReportSchemaFailure(const QString &Routine, const QString &Name)
{
    Trace(Routine, MessageHooks::ExceptionMessage(std::current_exception()));
    Errors::ShowErrorTrap(std::current_exception(), SchemaRoutine(Name));
}

// The last line the schema processor logged while the trace was off: the check that may precede a change.
QString &HeldDDFLine()
{
    static QString line;
    return line;
}

// A schema change turns the trace on for the rest of the run: it is worth a record. A database found current is
// not a change, so the check's line alone switches nothing on; it is written when a change follows it.
void HandleDDFLog(const QString &Text, bool Change)
{
    if (Change && !dbUtil::DebugMode) {
        dbUtil::DebugMode = true;
        if (!HeldDDFLine().isEmpty())
            Trace(QStringLiteral("DDF"), HeldDDFLine());
    }
    HeldDDFLine() = dbUtil::DebugMode ? QString() : Text;
    Trace(QStringLiteral("DDF"), Text);
}

void HandleImportProgress(int Position)
{
    dbUtil::DebugMode = true;
    if (TInitialiseHooks *splash = Initialise::InitialiseForm()) {
        splash->DDFProgress(0, 100);
        splash->DDFProgress(1, Position);
    }
}

// The main window's enabling; False when there is none.
bool EnableMainWindow(bool Enabled)
{
    const auto &enable = Registry::Entry<TValidationScreens>().EnableMainWindow;
    return enable && enable(Enabled);
}

// The main window is disabled while the open client is validated, and enabled again whatever happens.
class TMainWindowDisabled {
public:
    TMainWindowDisabled()
    {
        if (EnableMainWindow(false))
            Trace(kValidate, QStringLiteral("Disabling Application Main Form"));
    }
    ~TMainWindowDisabled()
    {
        if (EnableMainWindow(true))
            Trace(kValidate, QStringLiteral("Re-Enabling Application Main Form"));
    }
    TMainWindowDisabled(const TMainWindowDisabled &) = delete;
    TMainWindowDisabled &operator=(const TMainWindowDisabled &) = delete;
};

class TBusy {
public:
    TBusy() { Global::BeginBusyCursor(); }
    ~TBusy() { Global::EndBusyCursor(); }
    TBusy(const TBusy &) = delete;
    TBusy &operator=(const TBusy &) = delete;
};

bool g_foundDamage = false;

// The program's template a damaged file behind Alias can be made again from, or empty: the main dataset, the
// demonstration data and every map store; another client's records exist nowhere but in its file and a backup.
QString RenewalTemplate(Global::TVekAlias Alias)
{
    QString name;
    if (Alias == Global::TVekAlias::Mapping)
        name = Global::MappingFileName;
    else if (Alias == Global::TVekAlias::VEK && CurrentClientID == 1)
        name = Global::VekFileName;
    else if (Alias == Global::TVekAlias::VEK && CurrentClientID == 2)
        name = Global::BudgetFileName;
    if (name.isEmpty())
        return QString();
    // As the program's own first start leaves it, where the program folder has that copy.
    try {
        for (const QString &folder : {Global::GetStartedTemplatePath(), Global::GetTemplatePath()})
            if (const QString file = Global::ResolveDatabaseFileName(folder, name); QFileInfo::exists(file))
                return file;
    } catch (const std::exception &) {
    }
    return QString();
}

// Offers to put the damaged file aside (kept beside it as "<name>.damaged") and go on with a new one made from
// Template; True once the new file is in place. Unattended, the question is answered No and nothing is replaced.
bool RenewDamagedFile(const QString &Path, const TFileCheck &Check, const QString &Template, bool Demonstration,
                      const QString &Routine)
{
    QString aside = Path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = Path + QStringLiteral(".damaged%1").arg(n);
    const QString title = QCoreApplication::applicationName();
    const QString offer =
        Demonstration
            ? FileCheck::DamageText(Path, Check) +
                  QStringLiteral("\n\nThe demonstration data can be made again as it was installed (the damaged "
                                 "file is kept as \"%1\"), or mended by the data integrity check and repair "
                                 "(Utilities > Database Maintenance).\n\nMake the demonstration data again?")
                      .arg(QFileInfo(aside).fileName())
            : DamagedFileMessage(Path, Check) +
                  QStringLiteral("\n\n%1 can put the damaged file aside (kept as \"%2\") and go on with a new, empty "
                                 "one, into which you can restore your data from a backup.\n\nPut the damaged file "
                                 "aside and go on?")
                      .arg(title, QFileInfo(aside).fileName());
    if (VekMessage::AskYesNoNoDefault(QStringLiteral("Damaged Data File"), QStringLiteral("Problem"), offer,
                                      VekMessage::mkError, VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    // The damaged bytes are kept as they are; the new file goes in place as every replaced database file does.
    dbUtil::CloseAllDatabases();
    DBFiles::TReplaceResult replaced;
    if (QFile::copy(Path, aside))
        replaced = DBFiles::ReplaceDatabaseFile(Template, Path);
    if (!replaced.Ok) {
        QFile::remove(aside);
        Trace(Routine, QStringLiteral("Not renewed: ") + replaced.Message);
        VekMessage::ShowMessageBox(title, QStringLiteral("Problem"),
                                   QStringLiteral("The damaged file could not be put aside.\n\n%1").arg(Path),
                                   VekMessage::mkError, VekMessage::taCenter);
        return false;
    }
    DBFiles::FinishReplacement(replaced, Path, false);
    Trace(Routine, QStringLiteral("Damaged file put aside as ") + aside + QStringLiteral(", made again from ") + Template);
    return true;
}

// The check of the database file behind Alias as validation opens it: its header read on the program's own
// connection (the file neither opened again nor its schema read a second time), or, Thorough, SQLite's quick
// integrity check of every page, as validation is about to write the file's structure. A damaged file is named to
// the user and left as it is. True when the file is sound (or not there yet).
bool SoundFile(Global::TVekAlias Alias, bool Thorough, const QString &Routine = kValidate)
{
    const QString path = Global::GetAliasPath(Alias);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    const TFileCheck check =
        Thorough ? FileCheck::Check(path) : FileCheck::CheckOpening(path, Global::AliasName(Alias));
    if (!check.Damaged)
        return true;
    Trace(Routine, path + QStringLiteral(": ") + check.Problem);
    if (g_problems)
        *g_problems << FileCheck::DamageText(path, check);
    if (const QString made = Routine == kValidate ? RenewalTemplate(Alias) : QString(); !made.isEmpty())
        return RenewDamagedFile(path, check, made, Alias == Global::TVekAlias::VEK && CurrentClientID == 2, Routine);
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Damaged Data File"),
                               DamagedFileMessage(path, check), VekMessage::mkError, VekMessage::taCenter);
    return false;
}

// Raised by the check made as a file's structure is about to be written, when it finds the file damaged (named to
// the user already): nothing of the structure is written.
struct TDamagedFileFound {};

// The hook run as the schema processor is about to write the structure of the file behind Alias: the file's whole
// check first, then Then (when given).
TDDFEvent CheckedBeforeWriting(Global::TVekAlias Alias, const QString &Routine, TDDFEvent Then = {})
{
    return [Alias, Routine, Then](TCustomDDF *Sender) {
        if (!SoundFile(Alias, true, Routine))
            throw TDamagedFileFound();
        if (Then)
            Then(Sender);
    };
}

// Checked: the file had its whole check already (else it has it as its structure is about to be written). False
// when that check found the file damaged: nothing of it was written.
bool ApplyClientSchema(TValidateOptions Options, TDDFOptions SchemaOptions, bool Checked)
{
    Trace(kValidate, QStringLiteral("Start Applying VEK Database Schema"));
    std::unique_ptr<TAccessDDF> processor = CreateDDFProcessor();
    bool validated = false, blank = false;
    try {
        TDDFEvent before;
        if (!Options.Contains(vdBypassPreDDFRoutines))
            before = [](TCustomDDF *) { PreDDFRoutines::BeforeVEKDDF(); };
        processor->SetOnBeforeDDF(Checked ? before : CheckedBeforeWriting(Global::TVekAlias::VEK, kValidate, before));
        if (!Options.Contains(vdBypassPostDDFRoutines))
            processor->SetOnAfterDDF([](TCustomDDF *) { PostDDFRoutines::AfterVEKDDF(); });
        processor->SetOnProcessDDFContents([](TCustomDDF *, std::unique_ptr<TDDFItem> &) {});
        validated = ConfigFiler::GetConfigBoolean(6, QStringLiteral("VEK6DB"), false);
        if (!validated)
            SchemaOptions.Include(doDBUpgrade);
        blank = !validated && !PreDDFRoutines::HasSettingsTable();
        ConfigFiler::CloseConfigDatabase(6);
        processor->ApplySchemaFromFile(ProgramFile("dbSchema.xml"), QStringLiteral("VEK"), QStringLiteral("VEK"),
                                       SchemaOptions);
        ConfigFiler::SetConfigBoolean(6, QStringLiteral("VEK6DB"), true);
    } catch (const TDamagedFileFound &) {
        ConfigFiler::CloseConfigDatabase(6);
        FreeDDFProcessor(processor);
        Trace(kValidate, QStringLiteral("End Applying VEK Database Schema"));
        return false;
    } catch (const std::exception &) {
        const std::exception_ptr e = std::current_exception();
        Trace(kValidate, MessageHooks::ExceptionMessage(e));
        try {
            ConfigFiler::CloseConfigDatabase(6);
            ConfigFiler::SetConfigBoolean(6, QStringLiteral("VEK6DB"), false);
        } catch (const std::exception &) {
            Trace(kValidate, MessageHooks::ExceptionMessage(std::current_exception()));
        }
        FreeDDFProcessor(processor);
        Trace(kValidate, QStringLiteral("End Applying VEK Database Schema"));
        NoteProblem(e);
        Errors::ShowErrorTrap(e, SchemaRoutine(QStringLiteral("VEK")));
        return true;
    }
    FreeDDFProcessor(processor);
    // A dataset of an older version, met here first, keeps its repairs of what that version left behind, also
    // through every later upgrade; one this program made (now, or before this upgrade) needs none.
    try {
        if (!validated && !blank)
            ConfigFiler::SetConfigBoolean(6, kOlderVersionData, true);
        else if (!ConfigFiler::GetConfigBoolean(6, kOlderVersionData, false))
            ClientDatasetHooks::RunMadeByProgram();
    } catch (const std::exception &) {
        NoteProblem(std::current_exception());
        Errors::ShowErrorTrap(std::current_exception(), SchemaRoutine(QStringLiteral("VEK")));
    }
    Trace(kValidate, QStringLiteral("End Applying VEK Database Schema"));
    return true;
}

// Checked as for the client's schema.
void ApplyMappingSchema(TDDFOptions SchemaOptions, bool Checked)
{
    Trace(kValidate, QStringLiteral("Start Applying Mapping Database Schema"));
    std::unique_ptr<TAccessDDF> processor = CreateDDFProcessor();
    try {
        const TDDFEvent before = [](TCustomDDF *) { PreDDFRoutines::BeforeMappingDDF(); };
        processor->SetOnBeforeDDF(Checked ? before
                                          : CheckedBeforeWriting(Global::TVekAlias::Mapping, kValidate, before));
        processor->SetOnAfterDDF([](TCustomDDF *) { PostDDFRoutines::AfterMappingDDF(); });
        processor->SetOnProcessDDFContents([](TCustomDDF *, std::unique_ptr<TDDFItem> &) {});
        processor->ApplySchemaFromFile(ProgramFile("dbMapSchema.xml"), QStringLiteral("Mapping"),
                                       QStringLiteral("Mapping"), SchemaOptions);
        ImportStaticData(ProgramFile("Mapping.xml"), QStringLiteral("MappingLocal"), QStringLiteral("Mapping"));
        if (const auto &fill = Registry::Entry<TValidationScreens>().FillPointTables)
            fill(QStringLiteral("MappingLocal"));
    } catch (const TDamagedFileFound &) {
        FreeDDFProcessor(processor);
        Trace(kValidate, QStringLiteral("End Applying Mapping Database Schema"));
        return;
    } catch (const std::exception &) {
        const std::exception_ptr e = std::current_exception();
        Trace(kValidate, MessageHooks::ExceptionMessage(e));
        FreeDDFProcessor(processor);
        Trace(kValidate, QStringLiteral("End Applying Mapping Database Schema"));
        NoteProblem(e);
        Errors::ShowErrorTrap(e, SchemaRoutine(QStringLiteral("Mapping")));
        return;
    }
    FreeDDFProcessor(processor);
    Trace(kValidate, QStringLiteral("End Applying Mapping Database Schema"));
}

// Progress: the window's, or nullptr without one. A cancel leaves the clients not yet validated.
QList<TValidatedDatabase> DoValidate(TProgress *Progress)
{
    Trace(kDoValidate, QStringLiteral("Start"));
    Trace(kDoValidate, QStringLiteral("Validate Options : ") + ValidateOptionsToText(g_rememberedOptions));
    TClientList list;
    GetClientList(list, true);
    // The demonstration dataset is a client database too, though no client list offers it.
    if (!EnterpriseMode() &&
        GetClientsInteger(QStringLiteral("SELECT Count(*) FROM ClientBudget") + ClientIDWhereClause(2), 0) > 0) {
        auto demo = std::make_unique<TClientInfo>();
        demo->ClientID = 2;
        demo->Name = GetClientNameForID(2);
        list.Add(std::move(demo));
    }
    Trace(kDoValidate, QStringLiteral("Processing %1 databases").arg(list.Count()));
    // Each database's update steps report to the window's progress too.
    if (Progress) {
        Progress->setText(QStringLiteral("Processing Data..."));
        Progress->setMaximum(100);
    }
    QList<TValidatedDatabase> validated;
    const int remembered = CurrentClientID;
    // Without a client open (an unattended validation at start), the aliases each switch moved go back to where
    // they were: checking another database never changes which one the next start opens.
    const QList<QPair<Global::TVekAlias, QString>> aliases = {
        {Global::TVekAlias::VEK, Global::GetAliasPath(Global::TVekAlias::VEK)},
        {Global::TVekAlias::MappingData, Global::GetAliasPath(Global::TVekAlias::MappingData)},
        {Global::TVekAlias::Mapping, Global::GetAliasPath(Global::TVekAlias::Mapping)}};
    for (int i = 0; i < list.Count() && !(Progress && Progress->isCancelled()); ++i) {
        const TClientInfo *info = list.GetItem(i);
        const QString text = list.Count() == 1
                                 ? info->Name
                                 : QStringLiteral("%1 of %2 : %3").arg(i + 1).arg(list.Count()).arg(info->Name);
        Trace(kDoValidate, QStringLiteral("Validating \"%1\"").arg(text));
        TValidatedDatabase &database = validated.emplaceBack();
        database.Name = info->Name;
        database.File = GetDBPathForClientID(info->ClientID);
        g_problems = &database.Problems;
        try {
            if (Progress) {
                Progress->setText(text);
                // The window's cancel is seen at this report: this client and the rest are left.
                if (Progress->isCancelled()) {
                    validated.removeLast();
                    g_problems = nullptr;
                    break;
                }
            }
            if (!SwitchToDB(info->ClientID, {soQuiet}, g_rememberedOptions, Progress) && database.Problems.isEmpty())
                database.Problems << QStringLiteral("The dataset could not be opened.");
        } catch (const std::exception &) {
            Trace(kDoValidate, MessageHooks::ExceptionMessage(std::current_exception()));
            database.Problems << MessageHooks::ExceptionMessage(std::current_exception());
        }
        g_problems = nullptr;
    }
    if (remembered != 0) {
        SwitchToDB(remembered, {}, {}, nullptr);
    } else {
        dbUtil::CloseAllDatabases();
        for (const auto &[alias, path] : aliases)
            if (!path.isEmpty() && Global::GetAliasPath(alias) != path)
                Global::SetVekDBPath(alias, path);
    }
    Trace(kDoValidate, QStringLiteral("End"));
    return validated;
}

} // namespace

QString OptionSetText(std::uint16_t Bits, std::initializer_list<const char *> Names)
{
    if (Bits == 0)
        return QStringLiteral("None");
    QStringList parts;
    for (int bit = 0; bit < 16; ++bit) {
        if (!(Bits & (1u << bit)))
            continue;
        parts << (bit < int(Names.size()) ? QString::fromLatin1(Names.begin()[bit])
                                          : QStringLiteral("Unknown Option (%1)").arg(bit));
    }
    return parts.join(QStringLiteral(", "));
}

QString ValidateOptionsToText(TValidateOptions Options)
{
    return OptionSetText(Options.Bits(), {"vdVEKData", "vdMappingData", "vdForceDDF", "vdForceDataUpdates",
                                          "vdBypassDDF", "vdBypassSystemDataUpdates", "vdNoDDFProgressDisplay",
                                          "vdDoDBUpgrade", "vdBypassPreDDFRoutines", "vdBypassPostDDFRoutines",
                                          "vdCheckEveryPage"});
}

void ValidateScope(TValidateOptions Options, bool &All, bool &VekData, bool &MappingData)
{
    VekData = Options.Contains(vdVEKData);
    MappingData = Options.Contains(vdMappingData);
    All = !VekData && !MappingData;
}

std::unique_ptr<TAccessDDF> CreateDDFProcessor()
{
    auto processor = std::make_unique<TAccessDDF>();
    processor->OnLog = [](TCustomDDF *Sender, const QString &Text) { HandleDDFLog(Text, Sender->Applying); };
    dbUtil::AttachDDFProgress(processor.get());
    return processor;
}

void FreeDDFProcessor(std::unique_ptr<TAccessDDF> &Processor)
{
    Processor.reset();
    if (Scafold::ScafoldForm())
        dbUtil::HideStatusBarProgress();
}

void ImportStaticData(const QString &FileName, const QString &AliasName, const QString &Key)
{
    if (!TGlobalPermission::IsAdmin())
        return;
    Trace(kImport, QStringLiteral("Start"));
    TFormatSettings &fs = SysUtils::FormatSettings();
    const QChar decimal = fs.DecimalSeparator;
    const QChar thousands = fs.ThousandSeparator;
    fs.DecimalSeparator = QLatin1Char('.');
    fs.ThousandSeparator = QLatin1Char(',');
    try {
        Trace(kImport, QStringLiteral("Checking Timestamp from \"%1\", for database \"%2\"").arg(FileName, AliasName));
        if (!QFileInfo::exists(FileName)) {
            Trace(kImport, QStringLiteral("Schema %1 not found!").arg(FileName));
        } else {
            const TDateTime fileStamp = ovXMLDB::XMLGetFileTimeStamp(FileName);
            const QString domain = dbUtil::QuoteSQLString(Key + QStringLiteral("StaticData"));
            const double dbStamp = dbUtil::GetSQLFloat(
                QStringLiteral("SELECT Value1 FROM Config WHERE Domain = %1").arg(domain), AliasName, 0);
            Trace(kImport, QStringLiteral("File Timestamp : %1, DB Timestamp : %2")
                               .arg(SysUtils::DateTimeToStr(fileStamp), SysUtils::DateTimeToStr(dbStamp)));
            if (fileStamp > dbStamp) {
                Trace(kImport, QStringLiteral("File Timestamp is newer .. importing..."));
                ovXMLDB::XMLtoDB(
                    FileName, AliasName, nullptr, [](const QString &Text) { HandleDDFLog(Text, true); },
                    [](int Percent, int, int) { HandleImportProgress(Percent); }, dbOlvenmar, nullptr, nullptr);
                const QString now = dbUtil::FloatToSQL(dbUtil::GetCurrentDateTime());
                if (dbStamp != 0)
                    dbUtil::ExecSQLOnAlias(
                        QStringLiteral("UPDATE Config SET Value1 = %1 WHERE Domain = %2").arg(now, domain), AliasName);
                else
                    dbUtil::ExecSQLOnAlias(
                        QStringLiteral("INSERT INTO CONFIG (Domain, Value1) VALUES (%1, %2)").arg(domain, now),
                        AliasName);
            } else {
                Trace(kImport, QStringLiteral("Timestamp is up to date."));
            }
        }
    } catch (...) {
        fs.DecimalSeparator = decimal;
        fs.ThousandSeparator = thousands;
        Trace(kImport, QStringLiteral("End"));
        throw;
    }
    fs.DecimalSeparator = decimal;
    fs.ThousandSeparator = thousands;
    Trace(kImport, QStringLiteral("End"));
}

void ValidateGlobalDatabases(TValidateOptions Options)
{
    if (!MayValidate() || Options.Contains(vdBypassDDF))
        return;
    Trace(kGlobal, QStringLiteral("Start"));
    Trace(kGlobal, QStringLiteral("Validate Options : ") + ValidateOptionsToText(Options));
    TBusy busy;
    try {
        TDDFOptions schemaOptions;
        if (Options.Contains(vdForceDDF))
            schemaOptions.Include(doForceUpdate);
        const QString schemaFile = ProgramFile("dbSchema.xml");
        // Each file's header is checked as it is opened, and its pages (unless forced validation checked them
        // already) as its structure is about to be written; a damaged file is named and left as it is.
        const bool thorough = Options.Contains(vdForceDDF);
        const auto apply = [&](TAccessDDF &Processor, Global::TVekAlias Alias, const QString &File,
                               const QString &Schema, const QString &Target) {
            if (!SoundFile(Alias, thorough, kGlobal))
                return;
            Processor.SetOnBeforeDDF(thorough ? TDDFEvent() : CheckedBeforeWriting(Alias, kGlobal));
            try {
                Processor.ApplySchemaFromFile(File, Schema, Target, schemaOptions);
            } catch (const TDamagedFileFound &) {
            }
        };

        Trace(kGlobal, QStringLiteral("Start VEK ClientsAndBudgets Schema"));
        std::unique_ptr<TAccessDDF> processor = CreateDDFProcessor();
        QString current = QStringLiteral("VEKClientsAndBudgets");
        try {
            apply(*processor, Global::TVekAlias::VEKClientsAndBudgets, schemaFile, current, current);
            Trace(kGlobal, QStringLiteral("VEK Work Schema"));
            current = QStringLiteral("VEKWork");
            apply(*processor, Global::TVekAlias::VEKWork, schemaFile, current, current);
        } catch (const std::exception &) {
            ReportSchemaFailure(kGlobal, current);
        }
        ImportStaticData(ProgramFile("VekClients.xml"), QStringLiteral("VEKCBLocal"), QStringLiteral("VEKCBLocal"));
        ImportStaticData(ProgramFile("KRNMasterActives.xml"), QStringLiteral("VEKCBLocal"),
                         QStringLiteral("KRNMasterActives"));
        FreeDDFProcessor(processor);
        Trace(kGlobal, QStringLiteral("End VEK ClientsAndBudgets Schema"));

        Trace(kGlobal, QStringLiteral("Start VEK Queries Schema"));
        processor = CreateDDFProcessor();
        try {
            apply(*processor, Global::TVekAlias::VekQueries, schemaFile, QStringLiteral("VEKQueries"),
                  QStringLiteral("VEKQueries"));
        } catch (const std::exception &) {
            ReportSchemaFailure(kGlobal, QStringLiteral("VEKQueries"));
        }
        FreeDDFProcessor(processor);
        Trace(kGlobal, QStringLiteral("End VEK Queries Schema"));
        ImportStaticData(ProgramFile("VekQueries.xml"), QStringLiteral("VEKQueriesLocal"),
                         QStringLiteral("VEKQueriesLocal"));

        Trace(kGlobal, QStringLiteral("Start Kestrabase Schema"));
        processor = CreateDDFProcessor();
        try {
            apply(*processor, Global::TVekAlias::KRNKestrabase, ProgramFile("KestrabasedbSchema.xml"),
                  QStringLiteral("Kestrabase"), QStringLiteral("KRNKestrabase"));
        } catch (const std::exception &) {
            ReportSchemaFailure(kGlobal, QStringLiteral("KRNKestrabase"));
        }
        FreeDDFProcessor(processor);
        Trace(kGlobal, QStringLiteral("End Kestrabase Schema"));
        ImportStaticData(ProgramFile("Kestrabase.xml"), QStringLiteral("KestrabaseLocal"),
                         QStringLiteral("KestrabaseLocal"));
    } catch (...) {
        Trace(kGlobal, QStringLiteral("End"));
        throw;
    }
    Trace(kGlobal, QStringLiteral("End"));
}

void ValidateDatabases(TValidateOptions Options, TProgress *Progress)
{
    g_foundDamage = false;
    if (!MayValidate())
        return;
    Trace(kValidate, QStringLiteral("Start"));
    try {
        TBusy busy;
        TMainWindowDisabled disabled;
        TDDFOptions schemaOptions;
        if (Options.Contains(vdForceDDF))
            schemaOptions.Include(doForceUpdate);
        if (Options.Contains(vdDoDBUpgrade))
            schemaOptions.Include(doDBUpgrade);
        bool all = false, vekData = false, mappingData = false;
        ValidateScope(Options, all, vekData, mappingData);
        Trace(kValidate, QStringLiteral("Validate Options : ") + ValidateOptionsToText(Options));
        Trace(kValidate, QStringLiteral("Process All Data : ") + OnOff(all));
        Trace(kValidate, QStringLiteral("Process VEK Data : ") + OnOff(vekData));
        Trace(kValidate, QStringLiteral("Process Mapping Data : ") + OnOff(mappingData));
        dbUtil::CloseAllDatabases();
        // Each file's header is checked as it is opened, and its pages before anything is written to it: here
        // when the validation is forced (the structure is written whatever it is), else as the structure is
        // about to be written. A damaged one is named and left alone.
        const bool thorough =
            Options.Contains(vdForceDDF) || Options.Contains(vdDoDBUpgrade) || Options.Contains(vdCheckEveryPage);
        bool clientSound = !(all || vekData) || SoundFile(Global::TVekAlias::VEK, thorough);
        const bool mappingSound = !(all || mappingData) || SoundFile(Global::TVekAlias::Mapping, thorough);
        g_foundDamage = !clientSound || !mappingSound;
        if (!Options.Contains(vdBypassDDF)) {
            if ((all || vekData) && clientSound)
                clientSound = ApplyClientSchema(Options, schemaOptions, thorough);
            if ((all || mappingData) && mappingSound)
                ApplyMappingSchema(schemaOptions, thorough);
            // A file found damaged as its structure was about to be written counts as found.
            g_foundDamage = g_foundDamage || !clientSound;
        }
        Trace(kValidate, QStringLiteral("Preparing Default System Data"));
        if (!Options.Contains(vdBypassSystemDataUpdates) && clientSound) {
            try {
                SystemData::InitialiseSystemData(Options, Progress);
            } catch (const std::exception &) {
                Trace(kValidate, MessageHooks::ExceptionMessage(std::current_exception()));
                NoteProblem(std::current_exception());
                Errors::ShowErrorTrap(
                    std::current_exception(),
                    QStringLiteral("MultiClient.ValidateDatabases().SystemData.InitialiseSystemData()"));
            }
        }
    } catch (...) {
        Trace(kValidate, QStringLiteral("End"));
        throw;
    }
    Trace(kValidate, QStringLiteral("End"));
}

QList<TValidatedDatabase> ValidateAllClientDatabases(TValidateOptions Options)
{
    if (!MayValidate())
        return {};
    Trace(kAll, QStringLiteral("Start"));
    g_rememberedOptions = Options;
    g_rememberedOptions.Include(vdCheckEveryPage);
    QList<TValidatedDatabase> validated;
    try {
        const auto &show = Registry::Entry<TValidationScreens>().ShowProgress;
        if (Options.Contains(vdNoDDFProgressDisplay) || !show) {
            validated = DoValidate(nullptr);
        } else {
            TProgress progress;
            show(QStringLiteral("Validating Databases"), QStringLiteral("Retrieving Client List..."), progress,
                 [&progress, &validated] { validated = DoValidate(&progress); });
        }
    } catch (...) {
        g_problems = nullptr;
        Trace(kAll, QStringLiteral("End"));
        throw;
    }
    Trace(kAll, QStringLiteral("End"));
    return validated;
}

bool ValidationFoundDamage()
{
    return g_foundDamage;
}

QString DamagedFileMessage(const QString &Path, const TFileCheck &Check)
{
    return FileCheck::DamageText(Path, Check) +
           QStringLiteral("\n\nRestore it from a backup (Utilities > Backup, Restore and Transfer Data > Restore Data "
                          "Files), or run the data integrity check and repair (Utilities > Database Maintenance).");
}

} // namespace MultiClient
