/*
 * Restores the chosen datasets and maps of a backup archive into the program's databases.
 * DoRestore extracts the XML members, makes a fresh database file for each and passes it to
 * RestoreDataset or RestoreMaps, which fill it through FillMDBFromXMLFile and queue it in Pending.
 * CommitPending then puts the queued files in place as one journalled set, so no target is
 * replaced before that. The steps share one source database that OpenSource points from file to
 * file, and it has to be closed before its file is copied or moved. The file service's Cancelled
 * flag is the common stop signal.
 */
#include "vek/backup/Restore.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovddf/ProcDDFAccess.h"
#include "platform/db/DBErrors.h"
#include "platform/db/DBTables.h"
#include "platform/db/FileReplace.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/TextFiles.h"
#include "platform/zip/Zip.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/pt_Globals.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/LogViewer.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/ClientPaths.h"
#include "vek/clients/ClientScreenSwitch.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <memory>

#include <unordered_map>

namespace Restore {

namespace {

// The database name by which queries reach whatever file OpenSource opened last.
const QString kSource = QStringLiteral("VekSrcTempLocal");
const QString kCaption = QStringLiteral("Restore Data from Backup");

// Gives the user interface a chance to take a click on Cancel during the long loops. Without an
// application object there are no events to process.
void ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// Makes the shared file service on first use, so callers need no null check for a service that has
// not been created yet.
GlobalFileIO::TfmGlobalFileIO *IO()
{
    if (!GlobalFileIO::fmGlobalFileIO())
        GlobalFileIO::CreateGlobalFileIO();
    return GlobalFileIO::fmGlobalFileIO();
}

// The value stays empty when the look-up leaves it untouched, and callers treat empty as an entry
// that is not there.
QString BlockValue(const QString &Key, int Block)
{
    QString value;
    pt_Globals::GetBackupInfValue(Key, Block, value);
    return value;
}

// Puts the program's aliases back however the run ends. The scratch source's alias is left where the run
// pointed it: every run that opens the source points it first, and on a disk that has filled its setting back
// would be refused and told a second time.
struct TAliasGuard {
    // The paths are read when the guard is constructed, so it has to exist before a run points an
    // alias elsewhere.
    QString Vek = Global::GetAliasPath(Global::TVekAlias::VEK);
    QString Mapping = Global::GetAliasPath(Global::TVekAlias::Mapping);
    QString MappingData = Global::GetAliasPath(Global::TVekAlias::MappingData);
    ~TAliasGuard()
    {
        // An exception leaving a destructor would end the program, so a failure here is shown and
        // goes no further.
        try {
            // The databases are closed first, since an alias is not to be moved under an open
            // connection.
            CloseSource();
            dbUtil::CloseAllDatabases();
            const std::pair<Global::TVekAlias, QString> back[] = {{Global::TVekAlias::VEK, Vek},
                                                                   {Global::TVekAlias::Mapping, Mapping},
                                                                   {Global::TVekAlias::MappingData, MappingData}};
            // An alias that had no path at the start, or that still has its old one, is left
            // alone.
            for (const auto &[alias, path] : back)
                if (!path.isEmpty() && Global::GetAliasPath(alias) != path)
                    Global::SetVekDBPath(alias, path);
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("DoRestore()"));
        }
    }
    // Can be called at every stage, also before the database tools have been made, and closing
    // repeatedly does no harm to the steps that follow.
    static void CloseSource()
    {
        if (pt_Globals::pt_Tools())
            pt_Globals::pt_Tools()->VekSrcDatabase.Close();
    }
};

// Points the shared source database at the file and opens it.
TovDatabase &OpenSource(const QString &Path)
{
    // There is one source database for the whole run. The reference returned is to that shared
    // object, so the next call points it at another file for everyone who still holds it.
    pt_Globals::CreatePT_DBTools();
    TovDatabase &db = pt_Globals::pt_Tools()->VekSrcDatabase;
    db.Close();
    if (!Global::SetVekDBPath(Global::TVekAlias::VekSrcTemp, Path))
        throw EAbort(); // the failure has been told
    db.Open();
    return db;
}

// Lower-cased to be comparable with TablesToCopy, whose names are lower-cased when they are
// collected.
QStringList LowerTableNames(TovDatabase &Db)
{
    TStringList names;
    Db.GetTableNames(names, false);
    QStringList out;
    for (int i = 0; i < names.Count(); ++i)
        out << names[i].toLower();
    return out;
}

void ShowProblem(const QString &Text)
{
    VekMessage::ShowMessageBox(kCaption, QStringLiteral("Problem"), Text, VekMessage::mkError, VekMessage::taCenter);
}

// The extracted file of an entry, found without regard to case; empty when there is none. Only a plain file the
// extraction wrote counts: a link left in the folder under the entry's name is never followed.
QString FindExtracted(const QString &Folder, const QString &Entry)
{
    // Folder must end with a separator, as the file name is simply appended. The name returned is
    // spelled as on disk, which can differ in case from the entry asked for.
    for (const QFileInfo &file : QDir(Folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (file.fileName().compare(Entry, Qt::CaseInsensitive) == 0 && !file.isSymLink())
            return Folder + file.fileName();
    return QString();
}

// The identity values a restored dataset keeps, of those columns its Formulae table has.
struct TIdentity {
    // The defaults stand for an identity nobody has set; RestoreDataset fills in fresh values
    // first and ReadIdentity then overrides them with the target's.
    int SundID = 0;
    QVariant SystemFlags;
    QString GUID;
};

// Looks at the Formulae table of the file that is open as the source, so OpenSource has to come
// first. The names come back in the fixed spelling used here, whatever case the table has, and
// callers test for them in that spelling.
QStringList IdentityColumns()
{
    TovTable shape;
    shape.SetDatabaseName(kSource);
    shape.SetTableName(QStringLiteral("Formulae"));
    shape.FieldDefs().Update();
    QStringList found;
    for (const char *name : {"SundID", "SystemFlags", "GUID"})
        for (int i = 0; i < shape.FieldDefs().Count(); ++i)
            if (shape.FieldDefs()[i].Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                found << QString::fromLatin1(name);
    return found;
}

// Identity is both input and output: a target that does not exist, has none of the columns or has
// no row leaves the caller's values as they are.
void ReadIdentity(const QString &Target, TIdentity &Identity)
{
    if (!QFileInfo::exists(Target))
        return;
    OpenSource(Target);
    const QStringList columns = IdentityColumns();
    if (!columns.isEmpty()) {
        TovQuery q;
        q.SetDatabaseName(kSource);
        // Names just the columns that were found, because selecting a missing one would make the
        // whole statement fail.
        q.SetSQL(QStringLiteral("SELECT [") + columns.join(QStringLiteral("], [")) + QStringLiteral("] FROM Formulae"));
        q.Open();
        if (!q.Eof()) {
            if (columns.contains(QStringLiteral("SundID")))
                Identity.SundID = q.FieldByName(QStringLiteral("SundID"))->AsInteger();
            if (columns.contains(QStringLiteral("SystemFlags")))
                Identity.SystemFlags = q.FieldByName(QStringLiteral("SystemFlags"))->Value();
            if (columns.contains(QStringLiteral("GUID"))) {
                const QString guid = q.FieldByName(QStringLiteral("GUID"))->AsString();
                // An empty GUID in the dataset does not displace the one the caller already has.
                if (!guid.isEmpty())
                    Identity.GUID = guid;
            }
        }
        q.Close();
    }
    // The target is closed again here because the same source database is about to be pointed at
    // the new file, and the target itself is replaced later.
    TAliasGuard::CloseSource();
}

// Writes the identity into the new file before it goes in place, so the target never shows without it.
void WriteIdentityColumns(const QStringList &columns, const TIdentity &Identity);

void WriteIdentity(const QString &MDBFile, const TIdentity &Identity)
{
    OpenSource(MDBFile);
    const QStringList columns = IdentityColumns();
    if (!columns.isEmpty())
        WriteIdentityColumns(columns, Identity);
    // The restored file is made from the program's schema: the client switch need not upgrade it.
    TovQuery flag;
    // The old mark is deleted before the new one is inserted, so repeating the step leaves a
    // single VEK6DB row.
    flag.SetDatabaseName(kSource);
    flag.SetSQL(QStringLiteral("DELETE FROM Config WHERE [Domain] = 'VEK6DB'"));
    flag.ExecSQL();
    flag.SetSQL(QStringLiteral("INSERT INTO Config ([Domain], ClientID, Value1) VALUES ('VEK6DB', -2, '1')"));
    flag.ExecSQL();
    TAliasGuard::CloseSource();
}

// Formulae is treated as a table of one row, updated when it is there and inserted otherwise. With
// SundID and GUID the statement is "UPDATE Formulae SET [SundID] = :SundID, [GUID] = :GUID", or
// "INSERT INTO Formulae ([SundID],[GUID]) VALUES (:SundID,:GUID)".
void WriteIdentityColumns(const QStringList &columns, const TIdentity &Identity)
{
    TovQuery count;
    count.SetDatabaseName(kSource);
    count.SetSQL(QStringLiteral("SELECT Count(*) FROM Formulae"));
    count.Open();
    const bool has = count.Field(0)->AsInteger() > 0;
    count.Close();
    QStringList sets, names, params;
    for (const QString &column : columns) {
        sets << QLatin1Char('[') + column + QStringLiteral("] = :") + column;
        names << QLatin1Char('[') + column + QLatin1Char(']');
        params << QLatin1Char(':') + column;
    }
    TovQuery q;
    q.SetDatabaseName(kSource);
    q.SetSQL(has ? QString(QStringLiteral("UPDATE Formulae SET ") + sets.join(QStringLiteral(", ")))
                 : QString(QStringLiteral("INSERT INTO Formulae (") + names.join(u',') + QStringLiteral(") VALUES (") +
                           params.join(u',') + QLatin1Char(')')));
    // A parameter is bound just for the columns present, since the statement has no parameter for
    // the others.
    if (columns.contains(QStringLiteral("SundID")))
        q.ParamByName(QStringLiteral("SundID")).SetAsInteger(Identity.SundID);
    if (columns.contains(QStringLiteral("GUID")))
        q.ParamByName(QStringLiteral("GUID")).SetAsString(Identity.GUID);
    // Flags that were not read from a target are an invalid variant, which turns into an empty
    // byte array here.
    if (columns.contains(QStringLiteral("SystemFlags")))
        q.ParamByName(QStringLiteral("SystemFlags")).SetAsBlob(Identity.SystemFlags.toByteArray());
    q.ExecSQL();
}

// The program's schema applied to a database file (its tables, columns and indexes made or mended).
void ApplySchema(const QString &MDBFile, bool Maps)
{
    // Leaves the source closed on success, so a caller that goes on working with the file has to
    // open it again.
    OpenSource(MDBFile);
    TAccessDDF ddf;
    ddf.ApplySchemaFromFile(Global::GetAppPath() + (Maps ? QStringLiteral("dbMapSchema.xml") : QStringLiteral("dbSchema.xml")),
                            Maps ? QStringLiteral("Mapping") : QStringLiteral("VEK"), QStringLiteral("VekSrcTemp"),
                            {doForceUpdate});
    TAliasGuard::CloseSource();
}

// Without a row the result is an invalid variant, which callers convert to an empty text or to 0.
QVariant FirstValue(const QString &Sql)
{
    TovQuery q;
    q.SetDatabaseName(kSource);
    q.SetSQL(Sql);
    q.Open();
    return q.Eof() ? QVariant() : q.Field(0)->Value();
}

// A target whose remote users are logged out, restored from data older than their log-out, loses their changes:
// asked first. The log-out state and counter are the target's, the counter compared the restored data's.
bool ConfirmLoggedOutTarget(const QString &Target, const QString &MDBFile)
{
    // Target and restored file are opened one after the other in the same source database, so the
    // target's state and counter are copied into locals before it is closed.
    OpenSource(Target);
    const QString state =
        FirstValue(QStringLiteral("SELECT Value1 FROM Config WHERE [Domain] = 'LoggedOut'")).toString().trimmed();
    // "T", "t", "1" and "-1" mean logged out; an empty value, "0" or "F" does not.
    const bool loggedOut = state.compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0 || state.toDouble() != 0;
    const qint64 last = FirstValue(QStringLiteral("SELECT LastPrimaryID FROM BackupLog WHERE LoggedIn = 0 ORDER BY "
                                                  "DateTimeLoggedOut DESC"))
                            .toLongLong();
    TAliasGuard::CloseSource();
    if (!loggedOut)
        return true;
    OpenSource(MDBFile);
    const qint64 current = FirstValue(QStringLiteral("SELECT PrimaryID FROM Formulae")).toLongLong();
    TAliasGuard::CloseSource();
    // With a log-out counter of 500, restored data at 480 leads to the question and data at 520
    // does not. A target without a matching log row has a counter of 0, which data with a counter
    // of 0 or more passes.
    if (current >= last)
        return true;
    return VekMessage::AskYesNoCancelNoDefault(
               kCaption, QStringLiteral("Warning"),
               QStringLiteral("The Dataset you about to overwrite is currently Logged Out. \n\nIf you proceed, ALL "
                              "changes made by Remote Users will be lost and will require to have their datasets "
                              "refreshed.\n\nDo you wish to proceed?"),
               VekMessage::mkWarning, VekMessage::taCenter) == VekMessage::mrYes;
}

// ---- Crop QA import

// The work copy of a crop QA import, reached as the data-transfer module's destination database.
const QString kWorkCopy = QStringLiteral("VekDstTempLocal");
const QString kImportCaption = QStringLiteral("Import Crop QA Data from Export File");

// The counterpart of OpenSource on a second database object, so that the export and the work copy
// can be open side by side while rows move from one to the other.
TovDatabase &OpenWorkCopy(const QString &Path)
{
    pt_Globals::CreatePT_DBTools();
    TovDatabase &db = pt_Globals::pt_Tools()->VekDstDatabase;
    db.Close();
    if (!Global::SetVekDBPath(Global::TVekAlias::VEKDstTemp, Path))
        throw EAbort(); // the failure has been told
    db.Open();
    return db;
}

void CloseWorkCopy()
{
    if (pt_Globals::pt_Tools())
        pt_Globals::pt_Tools()->VekDstDatabase.Close();
}

// Only tells the user. Callers set the Cancelled flag themselves, which is what stops the run. An
// empty Detail leaves out its paragraph together with its blank lines.
void ImportFailed(const QString &Detail)
{
    VekMessage::ShowMessageBox(kImportCaption, QStringLiteral("Warning"),
                               QStringLiteral("Import process failed\n\n") +
                                   (Detail.isEmpty() ? QString() : Detail + QStringLiteral("\n\n")) +
                                   QStringLiteral("Process Cancelled"),
                               VekMessage::mkWarning, VekMessage::taCenter);
}

// The tables of the program's table list at the crop QA levels the statement selects, with their levels.
QList<QPair<QString, int>> CropQATables(const QString &Sql)
{
    // The level is optional in the statement: where CropQAExport is not among the selected
    // columns, the level comes back as 0.
    QList<QPair<QString, int>> tables;
    TovQuery q;
    q.SetDatabaseName(QStringLiteral("VEKQueriesLocal"));
    q.SetSQL(Sql);
    q.Open();
    for (; !q.Eof(); q.Next())
        tables << qMakePair(q.FieldByName(QStringLiteral("TableName"))->AsString(),
                            q.FindField(QStringLiteral("CropQAExport"))
                                ? q.FieldByName(QStringLiteral("CropQAExport"))->AsInteger()
                                : 0);
    return tables;
}

// The statement that clears a season-bound table of the work copy before the export's rows go in: the season's
// rows of a table with a year, or the detail rows left without their parent. Empty when the table has none.
// A key list ignores NULL keys: "x Not in (a list holding NULL)" is never true, which would keep every orphan.
QString SeasonCleanup(const QString &Table, int Level, const QString &Season)
{
    // The head opens a bracket that each branch closes after adding its column and condition. For
    // a table T at level 300 and season 2020 the result is "DELETE FROM [T] WHERE
    // ([T].[Year]='2020')".
    const QString head = QStringLiteral("DELETE FROM [") + Table + QStringLiteral("] WHERE ([") + Table + QStringLiteral("].");
    // Builds the list of parent keys, for instance "(Select [SprayID] from [Chemrecs] where
    // [SprayID] Is Not Null)".
    const auto keys = [](const char *Key, const QString &From) {
        return QStringLiteral("(Select [%1] from [%2] where [%1] Is Not Null)").arg(QString::fromLatin1(Key), From);
    };
    if (Level == 300 || Level == 350)
        return head + QStringLiteral("[Year]=") + SysUtils::QuotedStr(Season) + QLatin1Char(')');
    const QString t = Table.toLower();
    // Detail rows carry no year to test here. They are recognised as the season's by having lost
    // their parent, which requires the parent table to have been cleaned before.
    if (Level == 400) {
        if (t == QStringLiteral("chemrecsspray") || t == QStringLiteral("chemrecsweather"))
            return head + QStringLiteral("[SprayID] Not in ") + keys("SprayID", QStringLiteral("Chemrecs")) + QLatin1Char(')');
        if (t == QStringLiteral("chemrecstgt"))
            return head + QStringLiteral("[ChemRecsKey] Not in ") + keys("ChemRecsKey", QStringLiteral("Chemrecs")) + QLatin1Char(')');
        if (t == QStringLiteral("chemrecsbatch"))
            return head + QStringLiteral("[BatchID] Not in ") + keys("BatchID", QStringLiteral("Chemrecs")) + QLatin1Char(')');
        // The parent's name is the detail table's without its last three letters: LeafRecsDet
        // looks for its job numbers in LeafRecs.
        if (t == QStringLiteral("leafrecsdet") || t == QStringLiteral("soilrecsdet") || t == QStringLiteral("saprecsdet") ||
            t == QStringLiteral("nutrientrecsdet"))
            return head + QStringLiteral("[JobNo] Not in ") + keys("JobNo", Table.left(Table.size() - 3)) + QLatin1Char(')');
        return QString();
    }
    if (Level == 500) {
        // A labour row may hang on the work key or the contract key of a machinery or a manual
        // record. The four tests are joined by "and", so it goes when none of the four lists knows
        // its key.
        if (t == QStringLiteral("labrrecs"))
            return head + QStringLiteral("[WorkRecsKey] Not in ") + keys("WorkRecsKey", QStringLiteral("MachRecs")) +
                   QStringLiteral(" and [LabrRecs].[WorkRecsKey] Not in ") + keys("ContractRecsKey", QStringLiteral("MachRecs")) +
                   QStringLiteral(" and [LabrRecs].[WorkRecsKey] Not in ") + keys("WorkRecsKey", QStringLiteral("ManuRecs")) +
                   QStringLiteral(" and [LabrRecs].[WorkRecsKey] Not in ") + keys("ContractRecsKey", QStringLiteral("ManuRecs")) +
                   QLatin1Char(')');
        // The parent may be in either harvest table, so the row goes when it is in neither.
        if (t == QStringLiteral("harvrecsmon"))
            return head + QStringLiteral("[HarvRecsKey] Not in ") + keys("HarvRecsKey", QStringLiteral("HarvRecs")) +
                   QStringLiteral(" and [HarvRecsMon].[HarvRecsKey] Not in ") +
                   keys("HarvRecsKey", QStringLiteral("HarvRecsOther")) + QLatin1Char(')');
    }
    return QString();
}

// Ok is narrowed and not set afresh: once a part has failed it stays false, so several parts can
// be read in a row and tested once at the end.
int ToInt(const QString &Text, int From, int Length, bool &Ok)
{
    bool ok = false;
    const int v = Text.mid(From, Length).toInt(&ok);
    Ok = Ok && ok;
    return v;
}

// The next record of the table, alone in the reader's list (a record without values leaves none); false at the
// table's end.
bool NextRecord(Tpt_XMLImport &Reader)
{
    // The list is emptied before each read, which is what keeps a single record in memory however
    // long the table is.
    Reader.ClearRecords();
    if (Reader.Eof())
        return false;
    Reader.ReadNextRecord();
    return !Reader.IsEndOfTable() && !Reader.Eof();
}

bool IsDateType(TFieldType Type)
{
    return Type == ftDate || Type == ftTime || Type == ftDateTime || Type == ftTimeStamp;
}

// The register row of a dataset: by name (bound) in multi-client mode, else the main row.
std::unique_ptr<TovQuery> RegisterQuery(bool Multi, const QString &Name, const QString &UserClause, bool Live)
{
    // UserClause is joined to the statement as SQL and has to be a ready-made condition or empty,
    // while Name is bound as a value. Live is asked for when the caller means to edit or append
    // through the query.
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::ClientsAndBudgetsAlias);
    q->SetSQL(QStringLiteral("SELECT * FROM ClientBudget WHERE ") +
              (Multi ? QStringLiteral("ChildName = :Name") : QStringLiteral("ID=1")) + UserClause);
    q->SetRequestLive(Live);
    if (Multi)
        q->ParamByName(QStringLiteral("Name")).SetAsString(Name);
    q->Open();
    return q;
}

bool IsFloatType(TFieldType Type)
{
    return Type == ftFloat || Type == ftCurrency || Type == ftBCD || Type == ftFMTBcd;
}

} // namespace

// A file that cannot be listed gives an empty list, so the space check in DoRestore then adds up
// to 0 and leaves the verdict to the extraction.
QList<TArchiveMember> ArchiveMembers(const QString &ZipFile)
{
    QList<TArchiveMember> members;
    try {
        for (const Zip::TZipMember &m : Zip::ListMembers(ZipFile))
            members << TArchiveMember{m.Name, m.Size};
    } catch (const Zip::EZipError &) {
        // Unreadable: none.
    }
    return members;
}

// One name for both users: CommitPending writes the journal here and CompleteInterruptedRestore
// looks for it in the same place.
QString JournalFile()
{
    return ClientPaths::DataFolder() + QStringLiteral(".vekrestore-journal");
}

// The result tells whether there was an interrupted replacement to deal with; an ordinary start
// gives false and logs nothing.
bool CompleteInterruptedRestore()
{
    const bool found = DBFiles::RecoverReplacements(JournalFile());
    if (found)
        dbUtil::DebugLog(QStringLiteral("CompleteInterruptedRestore"),
                         QStringLiteral("The files of an interrupted restore were completed or put back."));
    return found;
}

// Returned by reference to a static object, so assigning to it changes where later restores get
// their fresh numbers and GUIDs.
TIdentitySource &IdentitySource()
{
    static TIdentitySource source{[] { return Random::Random(30000); },
                                  [] { return MultiClient::CreateGUIDString(); }};
    return source;
}

QString CopyErrorText(const QString &Source, const QString &Destination, int ErrorCode)
{
    return QStringLiteral("Unable to copy file ...\n\n") + Source + QStringLiteral("\n\nto\n\n") + Destination +
           QStringLiteral("\n\nError Code : ") + QString::number(ErrorCode);
}

QString DamagedBackupText(const QString &ZipFile, const QString &Member, const QString &Reason)
{
    // The member is filled in before the path and the reason are appended, so a "%1" within either
    // of those is left as it is.
    return QStringLiteral("The backup file is damaged: its part \"%1\" fails its check.\n\n").arg(Member) + ZipFile +
           QStringLiteral("\n\n") + Reason +
           QStringLiteral("\n\nNothing has been restored: your data is as it was. Restore from another backup file.");
}

QString NoSpaceText(const QString &Folder)
{
    return QStringLiteral("There is not enough disk space in the folder \"%1\" to restore the backup. Free some space "
                          "there and try again.\n\nNothing has been restored: your data is as it was.")
        .arg(QDir::toNativeSeparators(Folder));
}

// Takes both kinds of separator, because the path was recorded on the machine that made the
// backup. "C:\Data\FARM1.MDB" gives "KRN FARM1.xml". The name has to agree with the one under
// which the member was stored, as DoRestore asks the archive for it.
QString MemberNameOfPath(const QString &FullPath)
{
    QString name = FullPath.mid(std::max(FullPath.lastIndexOf(QLatin1Char('/')), FullPath.lastIndexOf(QLatin1Char('\\'))) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place belongs to the name and is not taken for the start of an extension.
    if (dot > 0)
        name = name.left(dot);
    return QStringLiteral("KRN ") + name + QStringLiteral(".xml");
}

// Tries the layouts from the strictest to the loosest: day first, time alone, ISO, and at last
// whatever the normaliser can make of the text for this field type. On false the caller has to
// supply a value of its own.
bool ReadBackupDate(const QString &Text, int FieldType, TDateTime &Value)
{
    const QString t = Text.trimmed();
    static const QRegularExpression dayFirst(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d\\d\\d( \\d\\d:\\d\\d:\\d\\d)?$"));
    static const QRegularExpression timeOnly(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    bool ok = true;
    // A text of this shape is decided here and does not fall through. "31/02/2020" is therefore
    // unreadable and is not tried again under another layout that might swap its parts.
    if (dayFirst.match(t).hasMatch()) {
        TDateTime date = 0;
        if (!SysUtils::TryEncodeDate(ToInt(t, 6, 4, ok), ToInt(t, 3, 2, ok), ToInt(t, 0, 2, ok), date) || !ok)
            return false;
        if (t.size() > 10) {
            const int h = ToInt(t, 11, 2, ok), n = ToInt(t, 14, 2, ok), s = ToInt(t, 17, 2, ok);
            if (!ok || h > 23 || n > 59 || s > 59)
                return false;
            // A TDateTime counts days, so the time is added as a fraction: 06:30:00 is 23400
            // seconds and adds about 0.2708.
            date += (h * 3600 + n * 60 + s) / 86400.0;
        }
        Value = date;
        return true;
    }
    if (timeOnly.match(t).hasMatch()) {
        const int h = ToInt(t, 0, 2, ok), n = ToInt(t, 3, 2, ok), s = ToInt(t, 6, 2, ok);
        if (!ok || h > 23 || n > 59 || s > 59)
            return false;
        // Without a date part the value is the fraction alone: "12:00:00" gives 0.5.
        Value = (h * 3600 + n * 60 + s) / 86400.0;
        return true;
    }
    if (Global::TryParseIsoDateTime(t, Value))
        return true;
    const QString normal = Global::NormaliseDateTimeText(t, FieldType, false);
    return !normal.isEmpty() && SysUtils::TryStrToDateTime(normal, Value);
}

// Asks the service only if it exists and does not create one just to learn that nothing was
// cancelled.
bool TRestoreRun::Cancelled() const
{
    return GlobalFileIO::fmGlobalFileIO() && GlobalFileIO::fmGlobalFileIO()->Cancelled;
}

// Events are processed first, so a click made since the last check is already in the flag when it
// is read.
bool TRestoreRun::CheckCancelled()
{
    ProcessMessages();
    return Cancelled();
}

void TRestoreRun::Progress(int Percent)
{
    if (SetProgress)
        SetProgress(Percent);
}

// Kind picks the flag column by its position: 0 crops, 1 livestock, 2 the diary flag IsGPD, 3
// rainfall, 4 system tables; a higher number is ignored. Names are collected in lower case and
// once each, because several kinds can list the same table.
void TRestoreRun::FillTablesToCopy(quint8 Kind)
{
    static const char *const flags[] = {"IsCrop", "IsLivestock", "IsGPD", "IsRainfall", "IsSystem"};
    if (Kind > 4)
        return;
    try {
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("VEKQueriesLocal"));
        q.SetSQL(QStringLiteral("select * from TableList Where (") + QString::fromLatin1(flags[Kind]) +
                 QStringLiteral(" <> 0) and (IsBackup <> 0)"));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const QString name = q.FieldByName(QStringLiteral("TableName"))->AsString().toLower();
            if (!name.isEmpty() && !TablesToCopy.contains(name))
                TablesToCopy << name;
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("FillTablesToCopy()"));
    }
}

// Loads an XML file into an existing database file that already has its tables. False means
// cancelled or a file without table data. A record the database refuses does not fail the load: it
// goes to ErrorLog and the next one follows.
bool TRestoreRun::FillMDBFromXMLFile(const QString &XMLFile, const QString &MDBFile, bool Maps)
{
    Progress(0);
    if (CheckCancelled())
        return false;
    // Closes the source and clears the bar on each way out, including an exception, so that the
    // caller can copy or reopen the file afterwards.
    struct TEnd {
        TRestoreRun *Run;
        ~TEnd()
        {
            TAliasGuard::CloseSource();
            Run->Progress(0);
        }
    } end{this};
    Tpt_XMLImport reader;
    // Set before the file is opened: the reader then keeps one record and not the whole table,
    // which is what makes large backups loadable.
    reader.OneRecordAtATime = true;
    reader.OpenReadXMLFile(XMLFile);
    if (!reader.FileContainsTableData())
        return false;
    TovDatabase &db = OpenSource(MDBFile);
    QStringList tables = LowerTableNames(db);
    dbUtil::RemoveUnlistedTables(tables, Maps);
    // At least 1, because it divides the progress below.
    const int max = std::max<int>(1, int(tables.size()));
    int step = 0;
    const auto stepBar = [&] {
        // Wraps round to 0 after the last step. With a max of 3 the bar shows 33, 66, 100 and then
        // 0, should the file bring more tables than were counted.
        step = step >= max ? 0 : step + 1;
        Progress(step * 100 / max);
    };
    // A return inside the transaction's function leaves just that function, so this flag carries
    // the cancellation out to the real result.
    bool complete = true;
    // The new file is scratch until it goes in place: one transaction, committed at the end.
    dbUtil::RunInTransaction(&db, [&] {
        while (reader.NextTable() == 1) {
            if (CheckCancelled()) {
                complete = false;
                return;
            }
            const QString table = reader.TableName;
            const QString lower = table.toLower();
            // The subsets are the client data's: maps are restored whole (an empty mapping file would lose them).
            if (!tables.contains(lower) || !(RestoreAll || Maps || TablesToCopy.contains(lower))) {
                // Skipped tables are read through to their end.
                while (NextRecord(reader))
                    ;
                // Tables the database does not have were not counted in max, so they do not move
                // the bar either.
                if (tables.contains(lower))
                    stepBar();
                continue;
            }
            stepBar();
            // The file's rows replace what is there, be it rows of the template or rows copied
            // from the target in a partial restore.
            TovQuery del;
            del.SetDatabaseName(kSource);
            del.SetSQL(QStringLiteral("DELETE FROM [") + table + QLatin1Char(']'));
            del.ExecSQL();
            TovTable shape;
            shape.SetDatabaseName(kSource);
            shape.SetTableName(table);
            shape.FieldDefs().Update();
            // Maps the lower-cased name to the real spelling and the type, so that names from the
            // file find their column whatever their case.
            QHash<QString, std::pair<QString, TFieldType>> columns;
            for (int i = 0; i < shape.FieldDefs().Count(); ++i)
                columns.insert(shape.FieldDefs()[i].Name.toLower(),
                               {shape.FieldDefs()[i].Name, shape.FieldDefs()[i].DataType});
            // The column of each field name as the file spells it, looked up once per table (null: none).
            QHash<QString, const std::pair<QString, TFieldType> *> columnOfField;
            // The pointers lead into columns, which must not be changed once the first one has
            // been handed out. A name without a column is remembered as null and costs one look-up
            // as well.
            const auto columnOf = [&](const QString &FieldName) {
                auto found = columnOfField.constFind(FieldName);
                if (found == columnOfField.constEnd()) {
                    const auto it = columns.constFind(FieldName.toLower());
                    found = columnOfField.insert(FieldName, it == columns.constEnd() ? nullptr : &*it);
                }
                return *found;
            };
            // One statement per set of columns (records leave out their empty values), its parameters found once.
            struct TInsert {
                std::unique_ptr<TovQuery> Query;
                // Points at parameters owned by Query, in the order p0, p1 and so on. They hold
                // while the query lives and its SQL is not set again.
                std::vector<TParam *> Params;
            };
            std::unordered_map<QString, TInsert> inserts;
            // Tables with both columns get a missing Sequence filled in from the job number,
            // further down.
            const bool jobSequence = columns.contains(QStringLiteral("jobno")) && columns.contains(QStringLiteral("sequence"));
            QStringList names, dateLines;
            QList<std::pair<TFieldType, QString>> values;
            while (NextRecord(reader)) {
                if (!reader.CurrentRecord)
                    continue;
                if (CheckCancelled()) {
                    complete = false;
                    return;
                }
                names.clear();
                dateLines.clear();
                values.clear();
                QString jobNo;
                bool hasSequence = false;
                for (const pt_XMLBase::TFieldDefinition &field : reader.CurrentRecord->Fields) {
                    const std::pair<QString, TFieldType> *column = columnOf(field.FieldName);
                    // A field the table does not have is dropped and the rest of the record is
                    // still stored.
                    if (!column)
                        continue;
                    if (names.contains(column->first, Qt::CaseInsensitive))
                        continue;
                    names << QLatin1Char('[') + column->first + QLatin1Char(']');
                    values << std::pair{column->second, field.FieldValue};
                    if (column->first.compare(QStringLiteral("JobNo"), Qt::CaseInsensitive) == 0)
                        jobNo = field.FieldValue;
                    if (column->first.compare(QStringLiteral("Sequence"), Qt::CaseInsensitive) == 0)
                        hasSequence = true;
                }
                // The file leaves out empty values, so a record can arrive with a job number and
                // no sequence. JobNo 41 without a Sequence is stored with Sequence 41.
                if (jobSequence && !hasSequence && !jobNo.isEmpty()) {
                    names << QStringLiteral("[") + columns.value(QStringLiteral("sequence")).first + QLatin1Char(']');
                    values << std::pair{ftInteger, jobNo};
                }
                if (names.isEmpty())
                    continue;
                // The list of column names is the key, so records with the same filled columns
                // share one prepared statement and a different set gets its own.
                TInsert &cached = inserts[names.join(u',')];
                if (!cached.Query) {
                    QStringList params;
                    for (qsizetype i = 0; i < names.size(); ++i)
                        params << QStringLiteral(":p") + QString::number(i);
                    cached.Query = std::make_unique<TovQuery>();
                    cached.Query->SetDatabaseName(kSource);
                    cached.Query->SetSQL(QStringLiteral("INSERT INTO [") + table + QStringLiteral("] (") +
                                         names.join(u',') + QStringLiteral(") VALUES (") + params.join(u',') +
                                         QLatin1Char(')'));
                    // The parameters are looked up by name once per statement; the records after
                    // that reach them by index.
                    for (qsizetype i = 0; i < names.size(); ++i)
                        cached.Params.push_back(&cached.Query->ParamByName(QStringLiteral("p") + QString::number(i)));
                }
                TovQuery &ins = *cached.Query;
                // Names, values and Params run in parallel: value i belongs to parameter p
                // followed by i.
                for (int i = 0; i < values.size(); ++i) {
                    TParam &p = *cached.Params[size_t(i)];
                    const auto &[type, text] = values[i];
                    // A point as the separator is tried first and the user's own separator next. A
                    // text that is no number either way is stored as 0.
                    if (IsFloatType(type)) {
                        bool ok = false;
                        const double v = text.toDouble(&ok);
                        if (ok)
                            p.SetAsFloat(v);
                        else
                            p.SetAsFloat(SysUtils::StrToFloatDef(Global::ToLocalDecimalSeparator(text), 0));
                    } else if (IsDateType(type)) {
                        TDateTime v = 0;
                        if (!ReadBackupDate(text, type, v)) {
                            // The row is worth more than its date, so it is kept with today's date
                            // and the original text is noted for the log.
                            v = SysUtils::Date();
                            // The name carries the brackets of the SQL statement; the mid call
                            // takes them off, so "[TheDate]" is logged as TheDate.
                            dateLines << table + QStringLiteral(" : ") + names[i].mid(1, names[i].size() - 2) +
                                             QStringLiteral(" = ") + text +
                                             QStringLiteral(" (unreadable date, today's date stored instead)");
                        }
                        if (type == ftDate)
                            p.SetAsDate(v);
                        else if (type == ftTime)
                            p.SetAsTime(v);
                        else
                            p.SetAsDateTime(v);
                    } else if (type == ftBoolean) {
                        // "True" in whatever case, "1" and "-1" are true, and other texts are
                        // false.
                        p.SetAsBoolean(text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
                                       text == QStringLiteral("1") || text == QStringLiteral("-1"));
                    } else if (type == ftBlob || type == ftGraphic || type == ftBytes || type == ftVarBytes ||
                               type == ftTypedBinary) {
                        p.SetAsBlob(text.toLatin1());
                    } else if (type == ftInteger || type == ftSmallint || type == ftWord || type == ftAutoInc ||
                               type == ftLargeint) {
                        // A text that is no whole number is bound as it stands, which leaves it to
                        // the database to take or refuse it.
                        bool ok = false;
                        const qint64 v = text.toLongLong(&ok);
                        if (ok)
                            p.SetAsLargeInt(v);
                        else
                            p.SetAsString(text);
                    } else {
                        p.SetAsString(text);
                    }
                }
                try {
                    // A failed statement is undone alone by SQLite; the transaction goes on.
                    ins.ExecSQL();
                    // The date notes are logged once the row is in. A refused row gets its own
                    // line below, and a note that today's date was stored would be wrong for it.
                    ErrorLog << dateLines;
                } catch (const std::exception &e) {
                    // Going on makes sense just while the transaction is still open. If the
                    // failure ended it, the later rows would be written outside it, so the error
                    // is passed on and ends the load.
                    if (!db.InTransaction())
                        throw;
                    QString line = table + QStringLiteral(" : ");
                    // The whole record is written out, so that it can be entered again by hand
                    // from the log.
                    for (const pt_XMLBase::TFieldDefinition &field : reader.CurrentRecord->Fields)
                        line += field.FieldName + QStringLiteral(" = ") + field.FieldValue + QStringLiteral(", ");
                    ErrorLog << line + QStringLiteral("Function : FillMDBFromXMLFile() ") +
                                    QString::fromUtf8(e.what());
                }
            }
        }
    });
    if (!complete)
        return false;
    Progress(100);
    return true;
}

// Prepares a restore of selected tables: the new file becomes a copy of the target and the
// selected tables are emptied, so the other tables keep the target's rows. Without a target the
// fresh file stays as it is and just gets the emptying.
bool TRestoreRun::DoPartialRestoreTableCopy(const QString &Target, const QString &MDBFile)
{
    try {
        // Both are closed before the copy, as either could have one of the two files open.
        dbUtil::CloseAllDatabases();
        TAliasGuard::CloseSource();
        if (QFileInfo::exists(Target)) {
            QString why;
            if (const int e = DBFiles::CopyDatabaseFile(Target, MDBFile, &why); e != 0) {
                ShowProblem(CopyErrorText(Target, MDBFile, e));
                IO()->Cancelled = true;
                return false;
            }
        }
        TovDatabase &db = OpenSource(MDBFile);
        const QStringList tables = LowerTableNames(db);
        // Emptied here as well as during the load, because the load clears just the tables it
        // meets in the XML. A selected table missing from the backup thus ends up empty and does
        // not keep its old rows.
        for (const QString &table : TablesToCopy)
            if (tables.contains(table)) {
                TovQuery del;
                del.SetDatabaseName(kSource);
                del.SetSQL(QStringLiteral("delete from [") + table + QLatin1Char(']'));
                del.ExecSQL();
            }
        TAliasGuard::CloseSource();
        return true;
    } catch (const std::exception &e) {
        TAliasGuard::CloseSource();
        ShowProblem(QStringLiteral("DoPartialRestoreTableCopy() failed.\n\n") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Searches from the newest entry back. Entries without a name are maps and are passed over; an
// empty TargetName asks for the latest dataset. The pointer leads into Pending, so it must not be
// kept once another entry has been appended.
const TRestoreRun::TPending *TRestoreRun::PendingDataset(const QString &TargetName) const
{
    for (qsizetype i = Pending.size() - 1; i >= 0; --i)
        if (!Pending[i].TargetName.isEmpty() &&
            (TargetName.isEmpty() || Pending[i].TargetName.compare(TargetName, Qt::CaseInsensitive) == 0))
            return &Pending[i];
    return nullptr;
}

// Replaces the targets in one set and then opens the restored datasets, keeping the old files
// until that has worked. True also when nothing is waiting.
bool TRestoreRun::CommitPending()
{
    if (Pending.isEmpty())
        return true;
    // The list is cleared on the way out and not sooner, because the pointers to a failed entry
    // lead into it.
    const auto drop = qScopeGuard([this] { Pending.clear(); });
    // The replacement needs the files to itself, so the source and the program's own databases are
    // closed first.
    TAliasGuard::CloseSource();
    dbUtil::CloseAllDatabases();
    QList<DBFiles::TSetItem> items;
    for (const TPending &p : Pending) {
        // A new client's data folder may not exist yet.
        QDir().mkpath(QFileInfo(p.Target).absolutePath());
        items << DBFiles::TSetItem{p.MDBFile, p.Target,
                                   p.RequiredTable.isEmpty() ? QStringList() : QStringList{p.RequiredTable}};
    }
    // Finds the entry whose target was reported. An unknown target falls back to the first entry,
    // which exists because an empty list has already returned.
    const auto failedOf = [this](const QString &Target) -> const TPending * {
        for (const TPending &p : Pending)
            if (p.Target == Target)
                return &p;
        return &Pending.first();
    };
    const QString journal = JournalFile();
    const DBFiles::TSetResult replaced = DBFiles::ReplaceDatabaseFiles(journal, items);
    if (!replaced.Ok) {
        // Code 0 would tell the user nothing, so the text of the failure is kept in the debug log.
        if (replaced.ErrorCode == 0)
            dbUtil::DebugLog(QStringLiteral("ReplaceDatabaseFiles"), replaced.Message);
        const TPending *failed = failedOf(replaced.Target);
        ShowProblem(CopyErrorText(failed->MDBFile, failed->Target, replaced.ErrorCode));
        IO()->Cancelled = true;
        return false;
    }
    // The old files go once every restored one has been opened; a failed opening puts them all back, and the
    // restore has not happened.
    const TPending *unopened = nullptr;
    // Runs the registration and opening that RestoreDataset left in the entry. Maps have none and
    // are passed over. An exception counts as a failed opening, and the first failure ends the
    // loop.
    for (TPending &p : Pending) {
        if (!p.Switch)
            continue;
        bool switched = false;
        try {
            switched = p.Switch(p);
        } catch (...) {
            switched = false;
        }
        if (!switched) {
            unopened = &p;
            break;
        }
    }
    // The second argument asks for the old files back; false lets them go, after which there is no
    // return to the earlier data.
    const int back = DBFiles::FinishReplacements(journal, unopened != nullptr);
    if (unopened) {
        // A new client's file is gone again with the others: so is its register row.
        for (const TPending &p : Pending)
            if (p.NewlyRegistered) {
                TovQuery drop;
                drop.SetDatabaseName(dbUtil::ClientsAndBudgetsAlias);
                drop.SetSQL(QStringLiteral("DELETE FROM ClientBudget WHERE ID = :ID"));
                drop.ParamByName(QStringLiteral("ID")).SetAsInteger(p.ClientID);
                drop.ExecSQL();
            }
        ShowProblem(CopyErrorText(unopened->MDBFile, unopened->Target, back));
        IO()->Cancelled = true;
        return false;
    }
    // The scratch files are of no more use. Only entries with a name are reported as restored, and
    // their ClientID is the one the opening step has just set.
    for (const TPending &p : Pending) {
        QFile::remove(p.XMLFile);
        QFile::remove(p.MDBFile);
        if (!p.TargetName.isEmpty())
            Restored << qMakePair(p.TargetName, p.ClientID);
    }
    return true;
}

// Merges a crop QA export into a copy of the target and puts the result in MDBFile, which then
// goes the way of an ordinary restore. The steps are fixed: replace the list tables, clear the
// export's season, append the export's rows, copy the work file back. The target itself is read
// and not written.
bool TRestoreRun::QACropImport(const QString &Target, const QString &XMLFile, const QString &MDBFile)
{
    const QString savedAlias = dbUtil::CurrentDataAlias;
    const QString savedWork = Global::GetAliasPath(Global::TVekAlias::VEKDstTemp);
    const QString work = QFileInfo(XMLFile).absolutePath() + u'/' + QFileInfo(XMLFile).completeBaseName() +
                         QStringLiteral("_temp.MDB");
    // Run before the work file is copied, again after the merge and once more on leaving. A repeat
    // finds the aliases already back and changes nothing, and the databases are closed before an
    // alias is moved.
    const auto putBack = [&] {
        dbUtil::CurrentDataAlias = savedAlias;
        CloseWorkCopy();
        TAliasGuard::CloseSource();
        if (!savedWork.isEmpty() && Global::GetAliasPath(Global::TVekAlias::VEKDstTemp) != savedWork)
            Global::SetVekDBPath(Global::TVekAlias::VEKDstTemp, savedWork);
    };
    // Closes first and deletes the work file after that. Errors are swallowed, as an exception
    // from this destructor would end the program.
    struct TEnd {
        std::function<void()> PutBack;
        QString Work;
        ~TEnd()
        {
            try {
                PutBack();
            } catch (...) {
            }
            QFile::remove(Work);
        }
    } end{putBack, work};
    try {
        dbUtil::CloseAllDatabases();
        TAliasGuard::CloseSource();
        QFile::remove(work);
        // A target that does not exist yet starts from the export alone.
        QString why;
        if (const int e = DBFiles::CopyDatabaseFile(QFileInfo::exists(Target) ? Target : MDBFile, work, &why); e != 0) {
            ImportFailed(why.isEmpty() ? QString::fromLocal8Bit(std::strerror(e)) : why);
            IO()->Cancelled = true;
            return false;
        }
        TovDatabase &db = OpenWorkCopy(work);
        // The program-wide data alias stands on the work copy for the length of the merge and has
        // to be put back on each way out, which putBack does.
        dbUtil::CurrentDataAlias = kWorkCopy;
        OpenSource(MDBFile);
        QString season;
        {
            TovQuery year;
            year.SetDatabaseName(kSource);
            year.SetSQL(QStringLiteral("Select [Year] from CropQAExport"));
            year.Open();
            // Without its season there is no telling which of the target's rows the export
            // replaces, so the import stops.
            if (year.Eof()) {
                ImportFailed(QStringLiteral("No Year in Export File!"));
                IO()->Cancelled = true;
                return false;
            }
            season = year.Field(0)->AsString();
        }
        const auto lists = CropQATables(QStringLiteral("Select TableName from TableList where TableName Is Not Null  and "
                                                       "(CropQAExport > 0) and (CropQAExport < 300)"));
        // Ordered by level, so the tables with a year (300 and 350) are cleared before the detail
        // tables (400 and 500) are searched for rows without a parent.
        const auto seasonal = CropQATables(QStringLiteral("Select TableName, CropQAExport  from TableList where TableName "
                                                          "Is Not Null and (CropQAExport >= 300) order by CropQAExport"));
        const auto appended = CropQATables(QStringLiteral("Select TableName  from TableList where TableName Is Not Null "
                                                          "and (CropQAExport > 200) order by CropQAExport"));
        const int steps = std::max<int>(1, int(lists.size() + seasonal.size() + appended.size()));
        int step = 0;
        const auto stepBar = [&] { Progress(++step * 100 / steps); };
        // The work copy is scratch until it goes back into the new file: one transaction.
        dbUtil::RunInTransaction(&db, [&] {
            for (const auto &[table, level] : lists) {
                Q_UNUSED(level);
                TovQuery source;
                source.SetDatabaseName(kSource);
                source.SetSQL(QStringLiteral("Select * from [") + table + QLatin1Char(']'));
                // The select doubles as the test for the table: if it cannot be opened, the export
                // does not hold it and the work copy keeps its own.
                try {
                    source.Open();
                } catch (const std::exception &) {
                    stepBar();
                    continue; // not in this export
                }
                dbUtil::CopyTable(&source, table, Global::TVekAlias::VEK);
                stepBar();
            }
            for (const auto &[table, level] : seasonal) {
                stepBar();
                const QString sql = SeasonCleanup(table, level, season);
                if (sql.isEmpty())
                    continue;
                try {
                    // The savepoint undoes a failed statement by itself, so the merge's
                    // transaction can go on with the next table.
                    dbUtil::RunInSavepoint(&db, [&] {
                        TovQuery clean;
                        clean.SetDatabaseName(kWorkCopy);
                        clean.SetSQL(sql);
                        clean.ExecSQL();
                    });
                } catch (const std::exception &) {
                    // A table this dataset lacks: nothing to clean.
                }
            }
            // Comes after the clearing, so the season's rows enter tables from which the target's
            // own rows of that season have gone.
            for (const auto &[table, level] : appended) {
                Q_UNUSED(level);
                TovQuery source, target;
                source.SetDatabaseName(kSource);
                source.SetSQL(QStringLiteral("Select * from [") + table + QLatin1Char(']'));
                target.SetDatabaseName(kWorkCopy);
                target.SetSQL(QStringLiteral("Select * from [") + table + QLatin1Char(']'));
                target.SetRequestLive(true);
                // Both sides have to open: a table missing from either the export or the dataset
                // is passed over.
                try {
                    source.Open();
                    target.Open();
                } catch (const std::exception &) {
                    stepBar();
                    continue;
                }
                for (source.First(); !source.Eof(); source.Next()) {
                    target.Append();
                    dbUtil::CopyRecordFields(&source, &target, QString());
                    target.Post();
                }
                stepBar();
            }
        });
        // The work copy has to be closed before its file is copied over the new one.
        putBack();
        dbUtil::CloseAllDatabases();
        if (DBFiles::CopyDatabaseFile(work, MDBFile, &why) != 0 && QFileInfo::exists(MDBFile)) {
            ImportFailed(QString());
            IO()->Cancelled = true;
            return false;
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("QACropImport"));
        // Half merged, the new file must not replace the target.
        IO()->Cancelled = true;
        return false;
    }
    putBack();
    dbUtil::DebugLog(QStringLiteral("QACropImport"), QStringLiteral("VEK Schema on QA Crop Import..."));
    // The lists were made again without their indexes: the schema puts them back.
    ApplySchema(MDBFile, false);
    return true;
}

// Finds out which dataset the backup replaces, fills the new file, gives it the target's identity
// and queues it. Nothing is registered or replaced here; that is left in the queued function for
// CommitPending to run.
bool TRestoreRun::RestoreDataset(const QString &Name, int Block, const QString &XMLFile, const QString &MDBFile)
{
    const QString childType = BlockValue(QStringLiteral("ChildType"), Block);
    // Tested ahead of the register look-up, so a budget archive changes nothing. The false result
    // stops the whole run in DoRestore.
    if (childType.compare(QStringLiteral("BUDGET"), Qt::CaseInsensitive) == 0) {
        ShowProblem(QStringLiteral("The Budgets in your backup (%1) is no longer supported - budgets are now part of "
                                   "your main dataset.\nPlease contact Olvenmar for further assistance.")
                        .arg(Name));
        return false;
    }
    const bool multi = MultiClient::MultiClientMode();
    QString target, targetName, guid;
    int knownID = 0;
    {
        // The register look-up binds the name: it comes from the archive.
        std::unique_ptr<TovQuery> q = RegisterQuery(multi, Name, MultiClient::UserNameAndClause(), false);
        if (!q->Eof()) {
            // A known client keeps its file, its registered name and its GUID.
            const int id = q->FieldByName(QStringLiteral("ID"))->AsInteger();
            knownID = id;
            target = MultiClient::GetDBPathForClientID(id);
            targetName = q->FieldByName(QStringLiteral("ChildName"))->AsString();
            guid = q->FieldByName(QStringLiteral("GUID"))->AsString();
        } else if (!multi) {
            throw Exception(QStringLiteral("Unable to find master dataset?!"));
        } else {
            // An unknown client gets a GUID of its own. In the automatic mode the file is chosen
            // here as well: the name of client 1 takes that client's file, another name a new
            // file. Otherwise the target stays empty and the user is asked below.
            guid = IdentitySource().GUID();
            if (AutoReplaceCreate) {
                targetName = Name;
                if (Name.compare(MultiClient::GetClientNameForID(1), Qt::CaseInsensitive) == 0)
                    target = MultiClient::GetDBPathForClientID(1);
                else
                    pt_Globals::GetNewClientDBFileName(pt_Globals::dkClient, false, target);
            }
        }
    }
    if (multi && !AutoReplaceCreate) {
        // The look-up's answer is kept to see whether the user picks another place. The question
        // may change both target and targetName, and without a registered question the restore
        // cannot go on and is cancelled.
        const QString found = target;
        const TAskTarget &ask = Registry::Entry<TAskTarget>();
        if (!ask || !ask(childType, Name, Mode, target, targetName)) {
            IO()->Cancelled = true;
            return false;
        }
        // Placed elsewhere than the client of its name, the dataset must not take that client's GUID.
        if (target != found) {
            guid = IdentitySource().GUID();
            // With 0 the maps that follow treat the dataset as a client that is not known yet.
            knownID = 0;
        }
    }
    if (SetCaption)
        SetCaption(Mode == 4 ? QStringLiteral("Import Crop QA Data from Export File") : kCaption);
    if (SetActivity)
        SetActivity(Mode == 4 ? QStringLiteral("Importing Data ...") : QStringLiteral("Restoring Data ..."));
    // Must come before the load, which would otherwise fill a file that the copy of the target
    // then overwrites.
    if (!RestoreAll && !DoPartialRestoreTableCopy(target, MDBFile)) {
        IO()->Cancelled = true;
        return false;
    }
    if (!FillMDBFromXMLFile(XMLFile, MDBFile, false)) {
        // A user who cancelled needs no message. In both cases the flag is set, and the check
        // right after it ends the method.
        if (!Cancelled())
            ShowProblem(CopyErrorText(XMLFile, MDBFile, errno));
        IO()->Cancelled = true;
    }
    if (CheckCancelled())
        return false;
    // Asked after the load, because the counter it compares is read from the restored data, and
    // before the merge, so a refusal costs no further work.
    if (Version::Flags().UseDataMerging && QFileInfo::exists(target) && !ConfirmLoggedOutTarget(target, MDBFile)) {
        IO()->Cancelled = true;
        return false;
    }
    // Both have to agree: the run is an import and this block holds crop QA data. Another block in
    // the same mode is restored in the normal way.
    const bool cropQA = Mode == 4 && BlockValue(QStringLiteral("DataType"), Block).compare(QStringLiteral("CROPQADATA"),
                                                                                          Qt::CaseInsensitive) == 0;
    if (cropQA) {
        Progress(0);
        if (!QACropImport(target, XMLFile, MDBFile))
            return false;
        Progress(0);
    }
    // Starts with fresh values and the register's GUID, then takes what the existing target has.
    // The identity inside the backup is overwritten, so a dataset restored from another copy stays
    // itself. Written last, since the load and the merge both replace rows of the file.
    TIdentity identity{IdentitySource().SundID(), QVariant(), guid};
    ReadIdentity(target, identity);
    WriteIdentity(MDBFile, identity);

    // Registered and opened once every file of the run is in place.
    const int previous = MultiClient::CurrentClientID;
    const QList<pt_Globals::TBackupInfLine> lines = pt_Globals::BackupInfLines();
    // Runs in CommitPending, long after this method has returned, so it captures copies and no
    // references. It reports back through P: the client's id, and whether a register row was
    // added.
    const auto registerAndOpen = [multi, targetName, target, Block, lines, guid = identity.GUID,
                                  previous](TPending &P) {
        int clientID = 0;
        {
            std::unique_ptr<TovQuery> q = RegisterQuery(multi, targetName, QString(), true);
            if (q->Eof()) {
                q->Append();
                // Takes over the catalogue entries of this block whose key is also a register
                // column: "ChildName=Hill" sets ChildName. Empty values are passed over, and so is
                // ID, because numbers are given out by this installation.
                for (const pt_Globals::TBackupInfLine &line : lines) {
                    if (line.Entry != Block)
                        continue;
                    const qsizetype eq = line.Text.indexOf(u'=');
                    const QString key = line.Text.left(eq), value = line.Text.mid(eq + 1);
                    if (value.isEmpty() || key.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
                        continue;
                    if (TField *f = q->FindField(key))
                        f->SetAsString(value);
                }
                // Set after the loop on purpose: number, file names, name, type and GUID describe
                // the client here and override what the backup brought along.
                clientID = MultiClient::GetNextClientID();
                q->FieldByName(QStringLiteral("ID"))->SetAsInteger(clientID);
                q->FieldByName(QStringLiteral("ParentMDB"))->SetAsString(QStringLiteral("VEK.MDB"));
                q->FieldByName(QStringLiteral("ChildMDB"))->SetAsString(QFileInfo(target).fileName().toUpper());
                q->FieldByName(QStringLiteral("ChildName"))->SetAsString(targetName);
                q->FieldByName(QStringLiteral("ChildType"))->SetAsString(QStringLiteral("CLIENT"));
                q->FieldByName(QStringLiteral("GUID"))->SetAsString(guid);
                q->Post();
                // Lets CommitPending take the row out again if the files have to be put back.
                P.NewlyRegistered = true;
            } else {
                clientID = q->FieldByName(QStringLiteral("ID"))->AsInteger();
                // An existing row is written just when its GUID has to change, so the register and
                // the dataset agree.
                if (q->FieldByName(QStringLiteral("GUID"))->AsString() != guid) {
                    q->Edit();
                    q->FieldByName(QStringLiteral("GUID"))->SetAsString(guid);
                    q->Post();
                }
            }
        }
        // Set before the opening is tried, because CommitPending deletes a new row by this number
        // when the opening fails.
        P.ClientID = clientID;
        bool opened = true;
        try {
            // Opening the dataset is the test of the restored file. A false result makes
            // CommitPending put the old files of the whole set back.
            opened = ClientScreenSwitch::SwitchToDB(
                clientID,
                {soBypassValidate, soBypassWriteFeatures, soBypassRefreshFarmFilter, soBypassRefreshActiveActivities,
                 soBypassSetMainFormCaption, soBypassMappingDataLoad, soBypassRefreshUnits},
                {vdForceDataUpdates}, nullptr);
        } catch (...) {
            opened = true; // switch errors are not the restore's
        }
        try {
            // Goes back to the earlier client whatever the outcome was. A failure here is ignored,
            // and the result stays that of opening the restored one.
            ClientScreenSwitch::SwitchToDB(previous,
                                           {soBypassValidate, soBypassWriteFeatures, soBypassMappingDataLoad,
                                            soBypassInitUserData, soBypassInitClientData},
                                           {}, nullptr);
        } catch (...) {
        }
        return opened;
    };
    // The entry names Formulae as the table it requires and waits in the list. The scratch files
    // must stay where they are until CommitPending has dealt with them.
    Pending << TPending{MDBFile, target, QStringLiteral("Formulae"), XMLFile, registerAndOpen, targetName, knownID};
    return true;
}

// Decides whose map file is replaced, fills the new one, lets the map module work on it and queues
// it. In the separate-maps case it relies on the dataset of the same client having been queued
// earlier in the run.
bool TRestoreRun::RestoreMaps(const QString &Name, int Block, const QString &XMLFile, const QString &MDBFile)
{
    Q_UNUSED(Block);
    QString target;
    if (!MultiClient::MultiClientMode()) {
        // The path noted when the run began, because the mapping alias itself may be moved while
        // the run is under way.
        target = SavedMapping;
    } else if (MultiClient::SharedMappingData()) {
        if (VekMessage::AskYesNoCancelNoDefault(QStringLiteral("Restore Maps"), QStringLiteral("Map Overwrite!"),
                                                QStringLiteral("You are about to overwrite all your maps with this "
                                                               "backup - continue?"),
                                                VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
            return false;
        target = SavedMapping;
    } else {
        QString targetName;
        // The dataset of the maps' client, restored in this run and waiting to go in place with them.
        const TPending *dataset = nullptr;
        if (AutoReplaceCreate) {
            // The maps follow the dataset of the same name, be it registered already or still
            // waiting in Pending.
            const int id = MultiClient::GetClientIDForName(Name);
            dataset = PendingDataset(Name);
            // Maps of a client that is neither known nor part of this run are left out, and the
            // restore goes on with the next entry.
            if (id < 0 && !dataset)
                return true;
            bool listed = dataset != nullptr;
            for (const auto &r : Restored)
                listed = listed || r.first.compare(Name, Qt::CaseInsensitive) == 0;
            // Puts the known client on the list, as the search for the id below goes through it. A
            // pending dataset is not added here, since CommitPending lists it after its
            // replacement.
            if (!listed)
                Restored << qMakePair(MultiClient::GetClientNameForID(id), id);
            targetName = id >= 0 ? MultiClient::GetClientNameForID(id) : dataset->TargetName;
        } else if ((dataset = PendingDataset(QString()))) {
            // Outside the automatic mode the maps go to the dataset queued last or, failing that,
            // to the one restored last.
            targetName = dataset->TargetName;
        } else if (!Restored.isEmpty()) {
            targetName = Restored.last().first;
        }
        int id = -1;
        // Goes through the whole list, so the latest entry of that name decides.
        for (const auto &r : Restored)
            if (!targetName.isEmpty() && r.first.compare(targetName, Qt::CaseInsensitive) == 0)
                id = r.second;
        // The id of a dataset waiting in this run takes precedence over an entry in the list. One
        // without a known number has 0 here and goes on as a new client.
        if (dataset && dataset->ClientID > 0)
            id = dataset->ClientID;
        if (dataset && id < 0) {
            // A new client, registered once the files are in place: its maps beside its data file.
            const QFileInfo data(dataset->Target);
            // The map file's name is derived from the upper-cased data file name and placed in the
            // folder the data file will have.
            target = ClientPaths::ResolveDatabaseFileName(data.absolutePath() + QLatin1Char('/') +
                                                          MultiClient::GetMappingDBName(data.fileName().toUpper()));
        } else if (id >= 0) {
            target = MultiClient::GetMappingDBPathForClientID(id);
            if (target.isEmpty())
                throw Exception(QStringLiteral("Unable to find client %1 to restore maps to?!").arg(targetName));
        } else {
            const TAskTarget &ask = Registry::Entry<TAskTarget>();
            // No client can be told from the run, so the user chooses the target. Without a
            // registered question the run is cancelled.
            if (!ask || !ask(QStringLiteral("MAPS"), Name, 5, target, targetName)) {
                IO()->Cancelled = true;
                return false;
            }
        }
    }
    // Loaded with Maps set, which takes the tables of the file whole whatever subsets were chosen.
    // A failure sets the flag that the check below acts on.
    if (!FillMDBFromXMLFile(XMLFile, MDBFile, true)) {
        if (!Cancelled())
            ShowProblem(CopyErrorText(XMLFile, MDBFile, errno));
        IO()->Cancelled = true;
    }
    if (CheckCancelled())
        return false;
    {
        // The map store opened on the restored maps for their one-off fix-ups, and closed again.
        dbUtil::CloseAllDatabases();
        // Remembered so that the alias can leave the scratch file again; until then the map module
        // sees the restored file as its own.
        const QString mapping = Global::GetAliasPath(Global::TVekAlias::Mapping);
        Global::SetVekDBPath(Global::TVekAlias::Mapping, MDBFile);
        const MultiClient::TSwitchScreens &screens = Registry::Entry<MultiClient::TSwitchScreens>();
        // Closes before it moves the alias, and runs as well when a preparation or fix-up throws.
        // The scratch file has to be closed in the end, since CommitPending is going to move it.
        const auto back = qScopeGuard([&] {
            dbUtil::CloseAllDatabases();
            if (!mapping.isEmpty())
                Global::SetVekDBPath(Global::TVekAlias::Mapping, mapping);
        });
        // The screens are optional: without them the two preparation steps are simply left out.
        if (screens.PrepareVEKMapping)
            screens.PrepareVEKMapping();
        // The one-off fix-ups mend what older versions wrote; maps this version backed up are put back as the
        // archive holds them, and no more.
        if (const TMapFixUps &fixUps = Registry::Entry<TMapFixUps>();
            fixUps && pt_Globals::BackupInfVersion() != Version::ProgramVersion)
            fixUps();
        if (screens.UnPrepareVEKMapping)
            screens.UnPrepareVEKMapping();
    }
    // The empty name and the missing function mark the entry as maps: PendingDataset passes it
    // over, and CommitPending neither opens it nor reports it.
    Pending << TPending{MDBFile, target, QString(), XMLFile, {}, QString(), 0};
    return true;
}

// Works in three parts: extract what was asked, build a new file for each dataset, replace the
// targets together. A false return before CommitPending leaves the targets unreplaced.
bool TRestoreRun::DoRestore()
{
    GlobalFileIO::TfmGlobalFileIO *io = IO();
    // Comes first, because it notes the alias paths that the run is going to change; RestoreMaps
    // takes its target from the copy in SavedMapping.
    TAliasGuard aliases;
    SavedVek = aliases.Vek;
    SavedMapping = aliases.Mapping;
    bool result = false;
    Global::BeginBusyCursor();
    // However the run ends: the bar back at 0 and nothing of it left in the service's folder.
    struct TEnd {
        TRestoreRun *Run;
        GlobalFileIO::TfmGlobalFileIO *IO;
        ~TEnd()
        {
            Global::EndBusyCursor();
            Run->Progress(0);
            IO->CleanUpArchiveTempFiles();
            IO->ExtractFiles.clear();
            // The function stored there captures this run. The service lives on after it, so the
            // pointer is dropped before the run is gone.
            IO->ProgressBar = nullptr;
            IO->ProgressPanel = nullptr;
        }
    } end{this, io};
    // Entries left from an earlier run that ended before its commit must not be put in place by
    // this one.
    Pending.clear();
    try {
        Progress(0);
        io->Cancelled = false;
        io->ProgressBar = [this](int Percent) { Progress(Percent); };
        io->ProgressPanel = SetDatasetName;
        io->FirstDisk = true;
        io->OldFilesDeleted = false;
        if (!RestoreAll) {
            // The system tables go with each partial restore; the others follow the user's
            // choices.
            FillTablesToCopy(4);
            if (GeneralPurposeDiary)
                FillTablesToCopy(2);
            if (Rainfall)
                FillTablesToCopy(3);
            if (Livestock)
                FillTablesToCopy(1);
            if (PaddocksAndCrops)
                FillTablesToCopy(0);
        }
        const QString folder = io->PrivateFolder();
        QStringList entries, pairs;
        for (const auto &[name, block] : Datasets) {
            if (CheckCancelled())
                return false;
            // The member's name in the archive is derived from the path the catalogue recorded, so
            // a block without one cannot be found and ends the run.
            const QString full = BlockValue(QStringLiteral("FullPath"), block);
            if (full.isEmpty())
                throw Exception(QStringLiteral("Unable to locate catalog file entry for %1 (%2)?").arg(name).arg(block));
            const QString entry = MemberNameOfPath(full);
            // One entry per dataset in the same order: the loop further down finds the file of
            // Datasets[i] through entries[i].
            entries << entry;
            pairs << name + QStringLiteral("!KRN!") + entry;
        }
        io->ExtractFiles = pairs;
        io->ExtractIndex = 0;
        for (;;) {
            if (!GlobalFileIO::CheckDriveReady(GlobalFileIO::GetPathDriveLetter(folder), kCaption, io->Cancelled) &&
                io->Cancelled)
                return false;
            if (CheckCancelled())
                return false;
            // Members that would not fit are refused before anything is written (an archive may declare any size).
            qint64 needed = 0;
            // Just the members asked for are added up, compared by the last part of their path
            // with either separator and without regard to case.
            for (const TArchiveMember &member : ArchiveMembers(FileName))
                if (entries.contains(member.Name.section(u'/', -1).section(u'\\', -1), Qt::CaseInsensitive))
                    needed += member.Size;
            const qint64 free = GlobalFileIO::GetDriveFreeOf(GlobalFileIO::GetPathDriveLetter(folder));
            // A negative number means the free space is not known, and the extraction is then
            // tried without this check.
            if (free >= 0 && needed > free) {
                ShowProblem(QStringLiteral("There is not enough free space to extract the datasets of this backup.\n\n") +
                            folder + QStringLiteral("\n\nNeeded : %1 bytes\nFree : %2 bytes").arg(needed).arg(free));
                io->Cancelled = true;
                return false;
            }
            // A member that proves larger than it declares is refused under the restore's caption.
            if (io->OperationCaption.isEmpty())
                io->OperationCaption = kCaption;
            io->UnZip.ArchiveFile = FileName;
            io->UnZip.ExtractDir = folder;
            io->UnZip.FileList = entries;
            // Every dataset asked for comes out whole, or the restore stops here, before anything is replaced.
            io->RefuseDamaged = true;
            // The setting belongs to the shared service, so it goes back to false for its other
            // users however the extraction ends.
            const auto whole = qScopeGuard([io] { io->RefuseDamaged = false; });
            io->ArchiveWord = QStringLiteral("backup");
            const int extracted = io->Extract();
            // Told ahead of the test below, which ends the run without a message of its own.
            if (!io->DamagedMember.isEmpty())
                ShowProblem(DamagedBackupText(FileName, io->DamagedMember, io->DamagedReason));
            if (extracted <= 0 || io->Cancelled) {
                io->Cancelled = true;
                return false;
            }
            break;
        }
        dbUtil::CloseAllDatabases();
        ErrorLog.clear();
        for (int i = 0; i < Datasets.size(); ++i) {
            Progress(0);
            if (CheckCancelled())
                return false;
            const QString name = Datasets[i].first;
            const int block = Datasets[i].second;
            const QString xml = FindExtracted(folder, entries[i]);
            if (xml.isEmpty()) {
                // A restore puts back all it was asked or nothing: the run ends before any file is replaced.
                ShowProblem(QStringLiteral("Restore process cannot locate extracted dataset! ...\n\n") + folder + entries[i] +
                            QStringLiteral("\n\nClient : ") + name +
                            QStringLiteral("\n\nNothing has been restored: your data is as it was."));
                io->Cancelled = true;
                return false;
            }
            // The new file sits beside its XML: "KRN FARM1.xml" gives "KRN FARM1.mdb". A leftover
            // of that name is deleted first, so nothing old can end up in the result.
            const QString mdb = xml.left(xml.size() - 4) + QStringLiteral(".mdb");
            QFile::remove(mdb);
            const bool maps = BlockValue(QStringLiteral("DataType"), block).compare(QStringLiteral("MAPS"), Qt::CaseInsensitive) == 0;
            // A single ampersand in a caption marks a shortcut letter, so it is doubled to be
            // shown: "Hill & Dale" is passed as "Hill && Dale".
            if (SetDatasetName)
                SetDatasetName(QString(name).replace(u'&', QStringLiteral("&&")).trimmed() +
                               (maps ? QStringLiteral(" - Mapping Data") : QString()));
            dbUtil::DebugLog(QStringLiteral("DoRestore()"), maps ? QStringLiteral("Mapping Schema on Restore Backup...")
                                                                 : QStringLiteral("VEK Schema on Restore Backup..."));
            // The program's template of a new database is the schema already applied; without it the schema is
            // applied to an empty file.
            QString made;
            try {
                made = Global::GetTemplatePath() + (maps ? QStringLiteral("Mapping.mdb") : QStringLiteral("VEK.mdb"));
            } catch (const std::exception &) {
                // No template folder: the schema is applied below.
            }
            // A missing template is given the code of a missing file and so takes the same way as
            // a failed copy: a blank file with the schema applied. A full disk is singled out,
            // because making a blank file would need the same space.
            const int copied = made.isEmpty() || !QFileInfo::exists(made) ? ENOENT : DBFiles::CopyDatabaseFile(made, mdb);
            if (copied == ENOSPC || copied == EDQUOT) {
                // The run's own folder goes with it: the folder named is the one that holds it.
                ShowProblem(NoSpaceText(QFileInfo(QDir(io->PrivateFolder()).absolutePath()).absolutePath()));
                io->Cancelled = true;
                return false;
            }
            if (copied != 0) {
                if (!Global::CreateBlankMDB(mdb, true)) {
                    io->Cancelled = true;
                    return false;
                }
                ApplySchema(mdb, maps);
            }
            if (CheckCancelled())
                return false;
            // The restore step points the source at files of its own choosing and copies some of
            // them, so it starts with the source closed.
            TAliasGuard::CloseSource();
            Progress(0);
            const bool done = maps ? RestoreMaps(name, block, xml, mdb) : RestoreDataset(name, block, xml, mdb);
            Progress(100);
            // One failure ends the run for the datasets already prepared as well: they are just
            // waiting in Pending, and no target has been touched.
            if (!done) {
                io->Cancelled = true;
                return false;
            }
        }
        // The last point at which a cancellation is heeded; once the replacement begins,
        // CommitPending no longer asks for it.
        if (CheckCancelled() || !CommitPending())
            return false;
        result = true;
        if (SetActivity)
            SetActivity(QStringLiteral("Process Complete"));
        // Refused records and replaced dates do not make the restore fail. They are written to a
        // log file that the user is shown after a short note.
        if (!ErrorLog.isEmpty()) {
            LogFile = Global::GetWorkPath() + QStringLiteral("RestoreLog.txt");
            TextFiles::WriteAllLines(LogFile, ErrorLog);
            VekMessage::ShowMessageBox(kCaption, QStringLiteral("Please Note"),
                                       QStringLiteral("Errors were encountered restoring dataset(s).\n\nLog File "
                                                      "...\n\n") +
                                           LogFile + QStringLiteral("\n\n... contains a list of these errors."),
                                       VekMessage::mkNote, VekMessage::taCenter);
            LogViewer::ShowLogFile(LogFile, kCaption, 0, 0, false, 0);
        }
    } catch (...) {
        // A disk that fills before the datasets are put in place is told in the restore's own words, naming the
        // folder of the file refused (the run's work folder when the failure names none); nothing was replaced.
        const std::exception_ptr e = std::current_exception();
        // Tested against result, because the text says that nothing has been restored. An error
        // after the commit, such as a full disk while the log is written, goes to the error trap
        // instead.
        if (!result && DBErrors::FileFault(e) == DBErrors::ffDiskFull) {
            const QString folder = DBErrors::FaultFolder(e);
            ShowProblem(NoSpaceText(folder.isEmpty() ? QFileInfo(QDir(io->PrivateFolder()).absolutePath()).absolutePath()
                                                     : folder));
        } else {
            Errors::ShowErrorTrap(e, QStringLiteral("DoRestore()"));
        }
        result = false;
    }
    return result;
}

} // namespace Restore
