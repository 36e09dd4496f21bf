/*
 * Turns the XML configuration file beside the program into one shared set of edition and module
 * flags, then passes the result to the registry and the Config table. ExtractVersionInfo resets
 * the flags, lets ReadConfig fill them from the file, applies the rules between editions and ends
 * by writing the registry values. WriteVersionInfoToConfig reads the same flags, so it has to run
 * after the extraction, and it compares the stored rows first. The firm flags sit in a separate
 * array that is cleared when a configuration file is read, so they must be set after that.
 */
#include "vek/db/Version.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovutil/NTReg.h"
#include "platform/registry/RegistryStore.h"
#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSimpleDoc.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Registry.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QSaveFile>

namespace Version {
namespace {


// Written whole beside the old file, then put in its place: a crash part-way leaves the old file as it was.
bool SaveFile(const QString &FileName, const QByteArray &Text)
{
    // The order of the chain matters: after a failed open or a short write, commit is not reached
    // and QSaveFile discards its temporary file.
    QSaveFile out(FileName);
    return out.open(QIODevice::WriteOnly) && out.write(Text) == Text.size() && out.commit();
}

const QString kRoutine = QStringLiteral("Version.ExtractVersionInfo()");

void Trace(const QString &Text)
{
    dbUtil::DebugLogLine(Text);
}

// The first child element of that name, or nullptr.
const TXMLElement *Child(const TXMLElement *Parent, const QString &Name)
{
    // Accepting a null parent lets lookups be chained: a missing outer element makes the inner
    // lookups come back null as well, and TextOf turns that into "".
    if (!Parent)
        return nullptr;
    for (int i = 0; i < Parent->Children.Count(); ++i) {
        const TXMLElement *e = Parent->Children.Items(i);
        // The name must match in case, and deeper descendants are not searched.
        if (e->ElementType == xtElement && e->Name == Name)
            return e;
    }
    return nullptr;
}

// The element's text; a missing element reads as "".
QString TextOf(const TXMLElement *Element)
{
    QString text;
    if (!Element)
        return text;
    // Text may be split over several nodes, so the pieces are joined in order. Nothing is trimmed
    // here, and text inside nested elements is left out.
    for (int i = 0; i < Element->Children.Count(); ++i)
        if (Element->Children.Items(i)->ElementType == xtText)
            text += Element->Children.Items(i)->Text;
    return text;
}

// Fills the flags from the Config element. Later lines derive values from earlier ones, so the
// order of the steps is part of the result. A null Config reads as a file with every switch off.
void ReadConfig(const TXMLElement *Config, TVersionFlags &f)
{
    // Exactly "1" means on; "True", "01" or a missing element all read as off.
    const auto on = [Config](const char *name) { return TextOf(Child(Config, QString::fromLatin1(name))) == "1"; };
    f.UseViticulture = on("UseViticulture");
    f.UseTalmerend = on("UseTalmerend");
    // Viticulture implies crop-only. This covers UseViticulture alone; UseVitOnly is handled
    // further down, where the rule is applied again.
    f.UseCropOnly = on("UseCropOnly") || f.UseViticulture;
    f.UseStandard = on("UseStandard");
    f.UseKZQ = on("UseKZQ");
    f.UseEnterprise = on("UseEnterprise");
    f.UsePrecisionMaps = on("UsePrecisionMaps");
    f.UseLivestock = f.LivestockEdition = on("UseLivestock");
    f.UseSA = on("UseSA");
    f.UseMultiClient = on("UseMultiClient");
    f.UseNet = on("UseNet");
    f.UseHarvestTests = on("UseHarvestTests");
    f.UseMacadamia = on("UseMacadamia");
    // These two only ever switch on here.
    if (on("UseDataMerging"))
        f.UseDataMerging = true;
    if (on("UseCentral"))
        f.UseCentral = true;
    int target = 0;
    // A numeric ExeTarget in the file overrules the UseTalmerend element: 2 switches the flag on
    // and any other number switches it off. Without a number, UseTalmerend keeps what was read
    // above.
    if (SysUtils::TryStrToInt(TextOf(Child(Config, QStringLiteral("ExeTarget"))), target)) {
        f.ExeTarget = target;
        f.UseTalmerend = target == 2;
    }
    if (on("UseVitOnly"))
        f.UseViticulture = true;
    // Repeated because UseVitOnly may have switched viticulture on after UseCropOnly was worked
    // out.
    if (f.UseViticulture)
        f.UseCropOnly = true;
    // The final target comes from the edition flags, with Talmerend and viticulture taking
    // precedence over crop-only. UseCropOnly alone gives 3; together with UseTalmerend it gives 2;
    // none of the three gives 0.
    f.ExeTarget = (f.UseTalmerend || f.UseViticulture) ? 2 : f.UseCropOnly ? 3 : 0;
    f.EnterpriseOrMidTier = f.UseEnterprise || f.UseKZQ;
    // Viticulture also sets UseCropOnly, so it has to be excluded here or those installations
    // would count as lite and lose precision maps and multiple clients later.
    f.LiteEdition = (f.UseCropOnly && !f.UseViticulture) || f.ExeTarget == 3;
    ResetCompanySettings();
    f.UseCapitalPaddocks = on("UseCapitalPaddocks");
    f.UseConsumableInterfacing = on("UseConsumableInterfacing");
    f.RemoteActive = false;
    // The VEKRemote element is looked at for the enterprise edition alone. With Active at "1" but
    // an unknown or missing Mode, RemoteActive is true while RemoteMode is 0.
    if (f.UseEnterprise) {
        const TXMLElement *remote = Child(Config, QStringLiteral("VEKRemote"));
        if (TextOf(Child(remote, QStringLiteral("Active"))) == QLatin1String("1")) {
            f.RemoteActive = true;
            const QString mode = TextOf(Child(remote, QStringLiteral("Mode")));
            f.RemoteMode = mode == QLatin1String("Remote") ? 1 : mode == QLatin1String("Server") ? 2 : 0;
        }
    }
    f.AccessMode = 0;
    if (f.EnterpriseOrMidTier) {
        const QString mode = TextOf(Child(Config, QStringLiteral("AccessMode")));
        // Compared as text, so "4", "01" or an empty element leaves the mode at 0 and toInt cannot
        // fail.
        if (mode == QLatin1String("1") || mode == QLatin1String("2") || mode == QLatin1String("3"))
            f.AccessMode = mode.toInt();
    }
}

} // namespace

// A name's position is its index in CompanyFlags, so both arrays share CompanyCount. If a name is
// added without raising the count, this does not compile; if the count is raised alone, the last
// entries are null.
const std::array<const char *, CompanyCount> CompanyNames = {
    "quvo", "orbanvale", "qexaril", "vantrel group", "wendmoor", "pemberlo", "marrick", "brackenwold", "tolvane"};

TVersionFlags &Flags()
{
    // Built on first use, so it can be called during static initialisation. The object stays the
    // same for the whole run: a new extraction assigns into it, and references already held see
    // the new values.
    static TVersionFlags flags;
    return flags;
}

std::array<bool, CompanyCount> &CompanyFlags()
{
    static std::array<bool, CompanyCount> flags{};
    return flags;
}

void ResetCompanySettings()
{
    CompanyFlags().fill(false);
}

namespace {
int CompanyIndex(const char *Name)
{
    // An exact, case-sensitive search; -1 for an unknown name is what lets the two callers below
    // ignore it.
    for (int i = 0; i < CompanyCount; ++i)
        if (qstrcmp(CompanyNames[size_t(i)], Name) == 0)
            return i;
    return -1;
}
} // namespace

bool CompanyFlag(const char *Name)
{
    const int i = CompanyIndex(Name);
    return i >= 0 && CompanyFlags()[size_t(i)];
}

void SetCompanyFlag(const char *Name, bool Value)
{
    const int i = CompanyIndex(Name);
    if (i >= 0)
        CompanyFlags()[size_t(i)] = Value;
}


// May be called again: the flags are rebuilt from their defaults. An unreadable file or a parser
// error leaves by exception, before the derived flags are set and the registry is written.
void ExtractVersionInfo()
{
    dbUtil::DebugLog(kRoutine, QStringLiteral("Start"));
    TVersionFlags &f = Flags();
    // Carried across the reset because ReadConfig does not set it. It is dropped further down
    // unless viticulture is on.
    const bool secondViticulture = f.SecondViticultureEdition;
    f = TVersionFlags();
    f.SecondViticultureEdition = secondViticulture;
    const QString file = Global::GetAppPath() + ConfigFileName;
    Trace(QStringLiteral("Searching for Config File - ") + file);
    // Without a file the defaults stand, including UsePrecisionMaps as true, and the firm flags
    // are not cleared. A file that lacks the Config element differs: ReadConfig then reads
    // precision maps as off.
    if (QFileInfo::exists(file)) {
        Trace(QStringLiteral("Found Config File - \"") + file + QLatin1Char('"'));
        Trace(QStringLiteral("Creating XML Object"));
        Trace(QStringLiteral("Loading XML into StringList"));
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(file, in.errorString()));
        QByteArray text = in.readAll();
        in.close();
        // The check is a plain search for the closing tag. Text ending in "</Config>" with no line
        // break gets a line break first, then the closing tag on a line of its own.
        if (!text.contains("</Function>")) {
            if (!text.isEmpty() && !text.endsWith('\n'))
                text += "\r\n";
            text += " </Function>\r\n";
            // The program folder is often read-only: the closed text is parsed from memory whether or not it
            // could be saved.
            if (!(Registry::Entry<TConfigSaver>() ? Registry::Entry<TConfigSaver>()(file, text) : SaveFile(file, text)))
                Trace(QStringLiteral("Config File could not be saved - ") + file);
        }
        Trace(QStringLiteral("Activating XML Object"));
        Trace(QStringLiteral("Setting XML Options"));
        Trace(QStringLiteral("Loading Config File into XML object"));
        auto doc = std::make_shared<TXMLSimpleDocHandler>();
        TSAXDelphiParser parser(doc, doc, nullptr, doc);
        TSAXInputSource source(text);
        parser.Parse(source);
        doc->Normalise();
        Trace(QStringLiteral("Reading Nodes"));
        const TXMLElement *root = nullptr;
        // Takes the first child that is an element, skipping nodes such as comments before it.
        // When there is none, root stays null and ReadConfig sees an empty configuration.
        for (int i = 0; doc->Document && i < doc->Document->Children.Count() && !root; ++i)
            if (doc->Document->Children.Items(i)->ElementType == xtElement)
                root = doc->Document->Children.Items(i);
        ReadConfig(Child(root, QStringLiteral("Config")), f);
    }
    // The lite edition has neither several clients nor precision mapping; the enterprise edition is never a
    // network client.
    if (f.LiteEdition) {
        f.UseMultiClient = false;
        f.UsePrecisionMaps = false;
    }
    if (f.UseEnterprise)
        f.UseNet = false;
    // The steps from here copy flags that the lines above may have changed, so they must stay
    // below them: with UseEnterprise and UseNet both on in the file, UseNet is cleared first and
    // Network1 and Network2 end up false.
    f.VitiSpecific = f.UseViticulture;
    f.SecondViticultureEdition = f.SecondViticultureEdition && f.UseViticulture;
    if (f.UseViticulture || f.VitiSpecific || f.UseTalmerend || f.ExeTarget == 2)
        f.Horticulture = true;
    f.Network1 = f.Network2 = f.UseNet;
    f.LivestockWithAnimals = f.UseLivestock && f.UseSA;
    Trace(QStringLiteral("WriteFeaturesIntoRegistry()"));
    WriteFeaturesIntoRegistry();
    dbUtil::DebugLog(kRoutine, QStringLiteral("End"));
}

void WriteFeaturesIntoRegistry()
{
    // Failure must not stop the start-up, for instance when the account may not write to the
    // machine-wide key. Values after the failing one are then not written.
    try {
        const TVersionFlags &f = Flags();
        TNTRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        // One commit for the lot instead of one per value.
        const TRegistryStore::TBatch batch(TRegistryStore::Root(HKEY_LOCAL_MACHINE));
        if (!reg.OpenKey(QStringLiteral("\\Software\\Olvenmar\\VEK\\"), true))
            return;
        const std::pair<const char *, bool> values[] = {
            {"FeatureCropping", true},
            {"FeatureLivestock", f.UseLivestock},
            {"FeatureVitiSpecific", f.UseViticulture},
            {"FeatureMultiClient", f.UseMultiClient},
            {"FeatureDataMerge", f.UseDataMerging},
            {"FeatureIAR", f.UseSA},
            {"FeatureHollowfen", f.UsePrecisionMaps},
            {"FeatureBureauClient", f.BureauClient},
            {"FeatureNetworkClient", f.UseNet},
            {"FeatureCentral", f.UseCentral},
            {"FeatureHarvestTests", f.UseHarvestTests},
            {"FeatureMacadamia", f.UseMacadamia},
        };
        for (const auto &[name, value] : values)
            reg.WriteBool(QString::fromLatin1(name), value);
        // These three are references into the application settings, so the values current at the
        // time of the call are published; a later change needs another call.
        reg.WriteInteger(QStringLiteral("FeatureAreaSelectionMode"), AreaSelectionMode);
        reg.WriteInteger(QStringLiteral("FeaturePaddockCostsAllocationMode"), PaddockCostsAllocationMode);
        reg.WriteInteger(QStringLiteral("FeaturePaddockYearViewListMode"), PaddockYearViewListMode);
    } catch (...) {
    }
}

namespace {

// Whether the Config rows of the version domains are those the rewrite below would leave: the shared settings
// (location 6) kept in the main data's own table, one row a domain with its value, nothing else under those
// domains. Anything else (the registry, another database, a changed value, an old domain) is written as before.
bool StoredAsWritten(const QList<std::pair<QString, QString>> &Values, const QStringList &Quoted)
{
    // Any error while comparing ends as false, which leads to the rewrite and not to a failed
    // start.
    try {
        const ConfigFiler::TConfigBindings bindings = ConfigFiler::SaveConfigBindings();
        if (bindings.RegistryMode ||
            bindings.DatabaseNames[6].compare(dbUtil::CurrentDataAlias, Qt::CaseInsensitive) != 0)
            return false;
        // The query is told to raise again, so a failure reaches the catch below and is not
        // mistaken for an empty result.
        const auto query = dbUtil::OpenQuery(
            QStringLiteral("SELECT Domain, Value1, ClientID, UserName, Value2, Value3, Value4, Value5 FROM Config "
                           "WHERE [Domain] IN (") +
                Quoted.join(QLatin1Char(',')) + QLatin1Char(')'),
            dbUtil::ooReRaise);
        QHash<QString, QString> stored;
        for (query->First(); !query->Eof(); query->Next()) {
            const QString domain = query->Field(0)->AsString();
            // A second row for a domain, a client other than -2 or a user name means the table is
            // not in the state a rewrite leaves.
            if (stored.contains(domain) || query->Field(2)->AsInteger() != -2 || !query->Field(3)->AsString().isEmpty())
                return false;
            for (int i = 4; i < 8; ++i)
                if (!query->Field(i)->IsNull())
                    return false;
            stored.insert(domain, query->Field(1)->AsString());
        }
        // With equal counts and no repeated domain on either side, finding each expected value
        // below proves that there is no extra row.
        if (stored.size() != Values.size())
            return false;
        for (const auto &[domain, value] : Values)
            if (const auto it = stored.constFind(domain); it == stored.constEnd() || *it != value)
                return false;
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void WriteVersionInfoToConfig()
{
    const TVersionFlags &f = Flags();
    // The domains to clear, one more than the values written: VerVersionIndex has no value below.
    // A stored row for it makes the comparison fail, and the rewrite removes it.
    const char *const domains[] = {"VerVersionDate",  "VerVersion",      "VerVersionIndex", "VerEntVersion",
                                   "VerEnterprise",   "VerKZQ",          "VerStandard",     "VerDataMerging",
                                   "VerCropping",     "VerLivestock",    "VerHorticulture", "VerIAR",
                                   "VerVitiSpecific", "VerCropOnly",     "VerLiteEdition",  "VerMultiClient",
                                   "VerNetwork",      "VerBureauClient", "VerMapping",      "VerPrecMapping"};
    QStringList quoted;
    for (const char *d : domains)
        quoted << dbUtil::Quote(QString::fromLatin1(d));
    const std::pair<const char *, bool> flags[] = {
        {"VerEntVersion", f.EnterpriseOrMidTier},
        {"VerEnterprise", f.UseEnterprise},
        {"VerKZQ", f.UseKZQ},
        {"VerStandard", f.UseStandard},
        {"VerDataMerging", f.UseDataMerging},
        {"VerCropping", true},
        {"VerLivestock", f.LivestockEdition},
        {"VerHorticulture", f.Horticulture},
        {"VerIAR", f.UseSA},
        {"VerVitiSpecific", f.Horticulture && f.VitiSpecific},
        {"VerCropOnly", f.UseCropOnly},
        {"VerLiteEdition", f.LiteEdition},
        {"VerMultiClient", f.UseMultiClient},
        {"VerNetwork", f.Network1 || f.Network2},
        {"VerBureauClient", f.BureauClient},
        {"VerMapping", true},
        {"VerPrecMapping", f.UsePrecisionMaps},
    };
    // Works on a copy because remove changes the string in place: "7.2.9" is stored as "729".
    QList<std::pair<QString, QString>> values{
        {QStringLiteral("VerVersionDate"), VersionDate},
        {QStringLiteral("VerVersion"), QString(ProgramVersion).remove(QLatin1Char('.'))}};
    for (const auto &[name, value] : flags)
        values.append({QString::fromLatin1(name), value ? QStringLiteral("1") : QStringLiteral("0")});
    // Each start writes the same settings: when the rows hold them already, nothing is written.
    if (StoredAsWritten(values, quoted))
        return;
    // Deleting by domain first clears duplicates and rows of other clients or users too, which
    // setting the values alone might leave behind.
    auto write = [&] {
        dbUtil::ExecSQLNoError(QStringLiteral("DELETE FROM Config WHERE [Domain] IN (") +
                               quoted.join(QLatin1Char(',')) + QLatin1Char(')'));
        try {
            for (const auto &[name, value] : values)
                ConfigFiler::SetConfigString(6, name, value);
        } catch (...) {
        }
    };
    // The settings go in one transaction: each alone was a commit, with its syncs, of the start-up's own.
    TDatabase *db = dbUtil::MainDatabaseObject();
    // With no main database object there is nothing to open a transaction on, so the settings are
    // written directly.
    if (!db) {
        write();
        return;
    }
    try {
        dbUtil::RunInTransaction(db, write);
    } catch (...) {
        // a failed commit leaves the settings as they were
    }
}

} // namespace Version
