/*
 * Produces a program folder's database files from schema and seed files, together with the
 * settings that go with them. MakeTemplates walks the list from TemplateFiles and has MakeDatabase
 * build each file through a temporary session alias, then copies the schemas and writes the
 * machine settings and the module configuration. Files that exist are replaced. The first failure
 * raises an Exception and ends the run, and what was made before it stays on disk.
 */
#include "vek/shell/TemplateMaker.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovddf/ProcDDFAccess.h"
#include "lib/ovmapbase/MapViewRows.h"
#include "lib/ovxml/ovXMLDB.h"
#include "platform/registry/RegistryStore.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TemplateMaker {
namespace {

const QString kVekKey = QStringLiteral("Software\\Olvenmar\\VEK");
// Ends in a backslash because the alias name is appended directly.
const QString kAliasKey = QStringLiteral("Software\\Vazi\\DirectAccess\\Configuration\\Aliases\\");

void Say(const std::function<void(const QString &)> &Log, const QString &Text)
{
    // Log is optional, and calling an empty std::function would throw.
    if (Log)
        Log(Text);
}

// Clears the way for a new file. The "-journal" file beside a database goes too, so that no
// leftover of the old database meets the new one. A missing file is fine; one that cannot be
// removed stops the run.
void RemoveFile(const QString &FileName)
{
    for (const QString &name : QStringList{FileName, FileName + QStringLiteral("-journal")})
        if (QFileInfo::exists(name) && !QFile::remove(name))
            throw Exception(QStringLiteral("Unable to replace \"%1\"").arg(name));
}

// Builds one database: remove the old file, apply the schema, import the seeds in order, add the
// user map if asked for. The folders must end in a delimiter, as file names are appended directly.
void MakeDatabase(const TTemplateFile &File, const QString &SchemaFolder, const QString &SeedFolder,
                  const QString &OutputFolder, int Number, const std::function<void(const QString &)> &Log)
{
    const QString path = OutputFolder + File.FileName;
    // FileName may hold folders of its own, as "Template/Budgets/Budget1.mdb" does.
    QDir().mkpath(QFileInfo(path).absolutePath());
    RemoveFile(path);
    // A session alias: making the templates touches nobody's settings.
    const QString alias = QStringLiteral("VekTemplate%1").arg(Number);
    ovData::Initialise();
    ovData::ovSession()->AddStandardAlias(alias, path);
    // Called on both ways out, so that the alias of one file is gone before the next file is made.
    const auto release = [&alias] {
        ovData::ovSession()->Close();
        ovData::ovSession()->DeleteAlias(alias);
    };
    try {
        QStringList log;
        TAccessDDF ddf;
        // The schema's messages are kept only for the text of the exception below; after a clean
        // run they are dropped.
        ddf.OnLog = [&log](TCustomDDF *, const QString &Text) { log << Text; };
        ddf.ApplySchemaFromFile(SchemaFolder + File.SchemaFile, File.SchemaName, alias, {doForceUpdate});
        // Errors in the schema are also reported by this flag, so it must be checked before any
        // seed goes into a half-made database.
        if (ddf.HasErrors)
            throw Exception(QStringLiteral("The schema \"%1\" of \"%2\" was applied with errors:\n%3")
                                .arg(File.SchemaName, path, log.join(u'\n')));
        bool firstSeed = true;
        for (const TTemplateFile::TSeed &seedFile : File.Seeds) {
            const QString seed = SeedFolder + seedFile.File;
            if (!QFileInfo::exists(seed))
                throw Exception(QStringLiteral("The seed data file \"%1\" is missing").arg(seed));
            // The import writes through an open database of the session.
            TovDatabase database;
            database.SetAliasName(alias);
            // The import finds the connection by this name: for file number 1 the alias is
            // "VekTemplate1" and the database "VekTemplate1Seed".
            database.SetDatabaseName(alias + QStringLiteral("Seed"));
            // Keeps the opening from stopping at a login window.
            database.SetLoginPrompt(false);
            database.Open();
            TStringList tables;
            for (const QString &table : seedFile.Tables)
                tables.Add(table);
            // A later seed file adds to the tables an earlier one filled (several files of standard reports):
            // only the first empties them.
            const TBeforeTableClearEvent keep = [](QString &Clear, TDataSet &, const QString &) {
                // The condition matches no row, so the clearing statement still runs but deletes
                // nothing. It is appended as text and so relies on a statement without a WHERE of
                // its own.
                Clear += QStringLiteral(" WHERE 1 = 0");
            };
            // A seed that names no tables passes null, not an empty list. The first import gets an
            // empty event, which leaves the clearing statement as it is.
            ovXMLDB::XMLtoDB(seed, database.DatabaseName(), seedFile.Tables.isEmpty() ? nullptr : &tables, {}, {},
                             dbOlvenmar, firstSeed ? TBeforeTableClearEvent() : keep, {});
            firstSeed = false;
            database.Close();
        }
        // Needs the alias, so it has to run before release.
        if (File.UserMap)
            MapUtil::EnsureUserMap(alias);
    } catch (...) {
        // The objects of the try block are already destroyed here, so the session is closed after
        // its users are gone; the exception then goes on to the caller.
        release();
        throw;
    }
    release();
    Say(Log, QStringLiteral("Made %1").arg(path));
}

} // namespace

// The list is built at the first call and lives as long as the process, so callers may keep the
// reference.
const QList<TTemplateFile> &TemplateFiles()
{
    static const QString main = QStringLiteral("dbSchema.xml");
    static const QString map = QStringLiteral("dbMapSchema.xml");
    // Every client database starts with the standard units of measure, the activities and the operations of the
    // queries database's master lists (the start-up adds missing master rows only after a schema update, which a new
    // database never needs).
    static const TTemplateFile::TSeed masterLists = {QStringLiteral("VEKQueries.xml"),
                                                     {QStringLiteral("Units"), QStringLiteral("Activities"),
                                                      QStringLiteral("Operations")}};
    // The order of the seeds matters, as only a file's first seed clears tables: in Budget1.mdb
    // the master lists come first and Demonstration.xml adds to them. Files may share a schema
    // name, as VEK.mdb and Budget1.mdb do.
    static const QList<TTemplateFile> files = {
        {QStringLiteral("VEKQueries.mdb"), main, QStringLiteral("VEKQueries"),
         {{QStringLiteral("VEKQueries.xml"), {}}, {QStringLiteral("StandardReportsCropAreas.xml"), {}},
          {QStringLiteral("StandardReportsBatchUsage.xml"), {}}, {QStringLiteral("StandardReportsRainfall.xml"), {}},
          {QStringLiteral("StandardReportsHarvestStore.xml"), {}}, {QStringLiteral("StandardReportsLSNumbers.xml"), {}},
          {QStringLiteral("StandardReportsChemicals.xml"), {}}, {QStringLiteral("StandardReportsQA.xml"), {}},
          {QStringLiteral("StandardReportsFertilisers.xml"), {}},
          {QStringLiteral("StandardReportsLSProduce.xml"), {}},
          {QStringLiteral("StandardReportsCropIncome.xml"), {}}, {QStringLiteral("StandardReportsSundries.xml"), {}},
          {QStringLiteral("StandardReportsCropMonitoring.xml"), {}}, {QStringLiteral("StandardReportsIrrigation.xml"), {}},
          {QStringLiteral("StandardReportsPerennials.xml"), {}},
          {QStringLiteral("StandardReportsHarvestAndStaff.xml"), {}},
          {QStringLiteral("StandardReportsMachineryAndManual.xml"), {}},
          {QStringLiteral("PdkYearViewLayout.xml"), {}}}},
        {QStringLiteral("VEKWork.mdb"), main, QStringLiteral("VEKWork"), {}},
        {QStringLiteral("Kestrabase.mdb"), QStringLiteral("KestrabasedbSchema.xml"), QStringLiteral("Kestrabase"),
         {{QStringLiteral("KestrabaseImportMap.xml"), {}}}},
        {QStringLiteral("MappingDDF.mdb"), map, QStringLiteral("Mapping"), {}},
        {QStringLiteral("MappingTemplate.mdb"), map, QStringLiteral("Mapping"), {}, true},
        {QStringLiteral("Template/VEK.mdb"), main, QStringLiteral("VEK"), {masterLists}},
        {QStringLiteral("Template/ClientsAndBudgets.mdb"), main, QStringLiteral("VEKClientsAndBudgets"),
         {{QStringLiteral("ClientsAndBudgets.xml"), {}}}},
        {QStringLiteral("Template/Mapping.mdb"), map, QStringLiteral("Mapping"), {}, true},
        {QStringLiteral("Template/VEKWork.mdb"), main, QStringLiteral("VEKWork"), {}},
        {QStringLiteral("Template/Budgets/Budget1.mdb"), main, QStringLiteral("VEK"),
         {masterLists, {QStringLiteral("Demonstration.xml"), {}}}},
    };
    return files;
}

void MakeTemplates(const QString &SchemaFolder_, const QString &SeedFolder_, const QString &OutputFolder_,
                   const std::function<void(const QString &)> &Log)
{
    // The folders may be given with or without the final delimiter; from here on they have one.
    const QString schemas = SysUtils::IncludeTrailingPathDelimiter(SchemaFolder_);
    const QString seeds = SysUtils::IncludeTrailingPathDelimiter(SeedFolder_);
    const QString output = SysUtils::IncludeTrailingPathDelimiter(OutputFolder_);
    if (!QDir().mkpath(output))
        throw Exception(QStringLiteral("Unable to create \"%1\"").arg(output));
    int number = 0;
    // The running number makes the alias names differ: "VekTemplate1" for the first file,
    // "VekTemplate10" for the tenth.
    for (const TTemplateFile &file : TemplateFiles())
        MakeDatabase(file, schemas, seeds, output, ++number, Log);
    for (const QString &name : {QStringLiteral("dbSchema.xml"), QStringLiteral("dbMapSchema.xml"),
                                QStringLiteral("KestrabasedbSchema.xml")}) {
        // QFile::copy refuses to overwrite, so a copy from an earlier run has to go first.
        RemoveFile(output + name);
        if (!QFile::copy(schemas + name, output + name))
            throw Exception(QStringLiteral("Unable to copy \"%1\" to \"%2\"").arg(schemas + name, output));
        Say(Log, QStringLiteral("Copied %1").arg(name));
    }
    WriteMachineSettings(output + QStringLiteral("registry-machine.db"), output);
    Say(Log, QStringLiteral("Wrote the machine settings"));
    WriteConfigFile(output + QStringLiteral("VEKExe.config"));
    Say(Log, QStringLiteral("Wrote VEKExe.config"));
}

void WriteMachineSettings(const QString &SettingsFile, const QString &ProgramFolder)
{
    // Made absolute because the paths are stored: "out", given while working in "/work", is
    // written as "/work/out/", and the databases are found from any working folder.
    const QString folder = SysUtils::IncludeTrailingPathDelimiter(QDir(ProgramFolder).absolutePath());
    TRegistryStore store(SettingsFile);
    // Always throws, so the code after a call runs only on success. LastError is read at that
    // moment and describes the step that just failed.
    const auto fail = [&](const QString &What) {
        throw Exception(QStringLiteral("Unable to write %1 into \"%2\": %3").arg(What, SettingsFile, store.LastError()));
    };
    if (!store.IsOpen() || store.ReadOnly())
        fail(QStringLiteral("the machine settings"));
    // The key has to exist before its value; when CreateKey fails, the write is not tried.
    if (!store.CreateKey(kVekKey) || !store.WriteValue(kVekKey, QStringLiteral("SharedData"), TRegValue::FromDWord(0)))
        fail(QStringLiteral("SharedData"));
    const QList<QPair<QString, QString>> aliases = {{QStringLiteral("VEKQueries"), QStringLiteral("VEKQueries.mdb")},
                                                   {QStringLiteral("MappingDDF"), QStringLiteral("MappingDDF.mdb")}};
    // Each alias gets a key of its own, whose "Path" value holds the full name of its database.
    for (const auto &[alias, file] : aliases) {
        const QString key = kAliasKey + alias;
        if (!store.CreateKey(key) ||
            !store.WriteValue(key, QStringLiteral("Path"), TRegValue::FromString(folder + file)))
            fail(alias);
    }
}

// Writes the whole file anew, with an element of value 1 for each module that is switched on.
// Modules left out are not mentioned at all, not even with a 0.
void WriteConfigFile(const QString &FileName)
{
    QFile file(FileName);
    // Opened without text mode, so the line ends written below reach the file unchanged.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Unable to write \"%1\"").arg(FileName));
    // Every module that can run beside livestock and several clients; the editions that leave livestock out
    // (viticulture, crop only) and those that need a database server or a network (enterprise, mid-tier, network
    // client, head office, consumable interfacing) are an installation's own choice.
    QByteArray text = "<?xml version=\"1.0\"?>\r\n<Function>\r\n  <Config>\r\n";
    for (const char *flag : {"UseMultiClient", "UsePrecisionMaps", "UseLivestock", "UseSA", "UseHarvestTests",
                             "UseMacadamia", "UseDataMerging", "UseCapitalPaddocks"})
        text += QByteArray("    <") + flag + ">1</" + flag + ">\r\n";
    text += "  </Config>\r\n</Function>\r\n";
    file.write(text);
    // The write only fills a buffer; a full disk, for instance, shows at the flush, which is why
    // the check is here.
    if (!file.flush())
        throw Exception(QStringLiteral("Unable to write \"%1\"").arg(FileName));
}

} // namespace TemplateMaker
