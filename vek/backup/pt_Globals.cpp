/*
 * Catalogues backups: lists the datasets that can be saved, writes their description to
 * Backup.inf, reads such a file back, and picks database file names for restored data. The
 * catalogue is plain text, with header lines followed by one begin/end block per dataset.
 * ReadBackupInf parses it into a line list shared by the whole program, where each line carries
 * the number of its block, and the GetBackupInf functions look values up there. They therefore
 * answer for the catalogue read last, and give empty strings before any read or after a reset.
 * Separately, a single set of three temporary databases is created, handed out and freed on
 * request.
 */
#include "vek/backup/pt_Globals.h"

#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Win1252.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/ClientPaths.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace pt_Globals {

namespace {

// The one holder behind pt_Tools, CreatePT_DBTools and FreePT_DBTools. It starts out empty and
// owns the instance.
std::unique_ptr<Tpt_Tools> &Tools()
{
    static std::unique_ptr<Tpt_Tools> tools;
    return tools;
}

// Accepts both separators, even mixed in one path. With neither present both searches give -1, so
// the cut starts at 0 and the whole text comes back.
QString FileNameOf(const QString &Path)
{
    return Path.mid(std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

QString WithExtension(const QString &Name, const QString &Extension)
{
    // Only a dot after the first character starts an extension: "VEK.MDB" with ".xml" becomes
    // "VEK.xml", while a name without a dot, or with just a leading one, is kept whole and
    // extended.
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    return (dot > 0 ? Name.left(dot) : Name) + Extension;
}

// Ending the busy cursor in the destructor keeps begin and end paired when a query throws halfway.
struct TBusy {
    TBusy() { Global::BeginBusyCursor(); }
    ~TBusy() { Global::EndBusyCursor(); }
};

bool Blank(const QString &Text)
{
    return Text.trimmed().isEmpty();
}

} // namespace

// Code 0 is reported as complete, any other value as cancelled.
void ShowBackupResult(const QString &Caption, int Code)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"),
                               Code == 0 ? QStringLiteral("Process Complete") : QStringLiteral("Process Cancelled"),
                               VekMessage::mkNote, VekMessage::taCenter);
}

QString DefaultBackupFolder()
{
    // Beside the user's data, where the user may write.
    return Global::GetPersonalFolder() + QStringLiteral("VEK/Backup/");
}

QString GetDatasetDescription(const QString &ChildMDB, const QString &ChildName, bool Mapping)
{
    // The main dataset is recognised by the bare file name, in any case; a value with a folder in
    // front would count as a client. "VEK.MDB" with the name "North Farm" gives "North Farm, Main
    // Dataset".
    const bool main = ChildMDB.compare(QStringLiteral("VEK.MDB"), Qt::CaseInsensitive) == 0;
    const QString kind = main ? (Mapping ? QStringLiteral("Main Mapping Dataset") : QStringLiteral("Main Dataset"))
                              : (Mapping ? QStringLiteral("Client Mapping Dataset") : QStringLiteral("Client Dataset"));
    // A client still called by its kind ("Main Dataset", the register's first name) is named once.
    if (ChildName.trimmed().compare(kind, Qt::CaseInsensitive) == 0)
        return kind;
    return ChildName + QStringLiteral(", ") + kind;
}

// The main dataset ends up first and its maps second, wherever its row falls in the name order.
// With separate maps, rows A (3), Main (1), B (4) give Main, Main maps, A, A maps, B, B maps. With
// shared maps just the main entry brings a mapping line, which stands for all clients.
void FillBackupDatasetList(QList<TClientObj> &List)
{
    const TBusy busy;
    const auto query =
        MultiClient::OpenClientsQuery(QStringLiteral("Select * from ClientBudget Order By ChildName"), false);
    // Cleared after the query has opened, so a failure to open leaves the caller's list as it was.
    List.clear();
    const bool multi = MultiClient::MultiClientMode();
    const bool shared = MultiClient::SharedMappingData();
    for (query->First(); !query->Eof(); query->Next()) {
        const int id = query->FieldByName(QStringLiteral("ID"))->AsInteger();
        // Without multi-client mode just ID 1 is listed; ID 2 is left out in both modes.
        if ((!multi && id != 1) || id == 2)
            continue;
        const QString mdb = query->FieldByName(QStringLiteral("ChildMDB"))->AsString();
        const QString name = query->FieldByName(QStringLiteral("ChildName"))->AsString();
        const QString description = GetDatasetDescription(mdb, name, false);
        if (id == 1)
            List.insert(0, TClientObj{description, 1, dkMain});
        else
            List.append(TClientObj{description, id, dkClient});
        // Index 1 is valid here: in this mode only ID 1 gets this far, and its own entry has just
        // gone in at 0.
        if (!multi)
            List.insert(1, TClientObj{description + QStringLiteral(", Mapping data"), 1, dkMapping});
        else if (!shared) {
            const TClientObj mapping{GetDatasetDescription(mdb, name, true), id, dkMapping};
            if (id == 1)
                List.insert(1, mapping);
            else
                List.append(mapping);
        } else if (id == 1)
            List.insert(1, TClientObj{QStringLiteral("Main & Clients Mapping Data"), 1, dkMapping});
    }
}

// Path is purely an output and receives the name of the file written. A dataset without a database
// path or without a register row is passed over silently, so the catalogue can hold fewer blocks
// than the list has items.
void WriteBackupInf(const QList<TClientObj> &Datasets, QString &Path)
{
    Path = Global::GetWorkPath() + QStringLiteral("Backup.inf");
    const TDateTime now = dbUtil::GetCurrentDateTime();
    // TimeDate is the number ReadBackupInf takes back, after adapting its decimal separator; it
    // ignores TimeDateText, which serves people who open the file.
    QStringList lines{QStringLiteral("Version=") + Version::ProgramVersion, QStringLiteral("FileVersion=2"),
                      QStringLiteral("TimeDate=") + SysUtils::FloatToStr(now),
                      QStringLiteral("TimeDateText=") + SysUtils::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), now),
                      QString()};
    for (const TClientObj &item : Datasets) {
        const bool mapping = item.Kind == dkMapping;
        const QString path = mapping ? MultiClient::GetMappingDBPathForClientID(item.ID)
                                     : MultiClient::GetDBPathForClientID(item.ID);
        if (Blank(path))
            continue;
        // The block is built from the current register row, not from the item's description; the
        // item supplies just its ID and kind.
        const auto row = MultiClient::OpenClientsQuery(
            QStringLiteral("SELECT * FROM ClientBudget ") + MultiClient::ClientWhereClause(item.ID), false);
        if (row->Eof())
            continue;
        // The reader compares "begin" and "end" with the untrimmed line, so both must stay without
        // indentation. For a path ending in "Clients/CLIENT3.MDB" the FileName entry is "KRN
        // CLIENT3.xml".
        lines << QStringLiteral("begin")
              << QStringLiteral("  FullDesc=") +
                     GetDatasetDescription(row->FieldByName(QStringLiteral("ChildMDB"))->AsString(),
                                           row->FieldByName(QStringLiteral("ChildName"))->AsString(), mapping)
              << QStringLiteral("  FullPath=") + path
              << QStringLiteral("  FileName=KRN ") + WithExtension(FileNameOf(path), QStringLiteral(".xml"))
              << QStringLiteral("  DataType=") + (mapping ? QStringLiteral("MAPS") : QStringLiteral("RECORDS"));
        // The remaining register columns travel under their own names, with ID renamed to
        // ClientID. Null and empty fields can be left out because a missing key reads back as an
        // empty string.
        for (int i = 0; i < row->FieldCount(); ++i) {
            const TField *field = row->Fields()[i];
            const QString name = field->FieldName().toLower();
            if (name == QStringLiteral("id"))
                lines << QStringLiteral("  ClientID=") + field->AsString();
            else if (name != QStringLiteral("parentmdb") && name != QStringLiteral("childmdb") && !field->IsNull() &&
                     !field->AsString().isEmpty())
                lines << QStringLiteral("  ") + field->FieldName() + QLatin1Char('=') + field->AsString();
        }
        lines << QStringLiteral("end") << QString();
    }
    try {
        // UTF-8 behind its byte-order mark, so that no name loses a character; the reader takes catalogues of
        // earlier versions, without the mark, in the code page.
        TextFiles::WriteFileWhole(Path, QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    } catch (const EInOutError &e) {
        // The disk's own reason stays with it: a full disk is told in plain words.
        throw EInOutError(QStringLiteral("Unable to make ") + Path + QStringLiteral("...") + e.Message(), e.ErrorCode);
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Unable to make ") + Path + QStringLiteral("...") +
                        QString::fromLocal8Bit(e.what()));
    }
}

// Lines of the blocks in file order. Entry counts blocks from 1, and header lines are not kept
// here.
QList<TBackupInfLine> &BackupInfLines()
{
    static QList<TBackupInfLine> lines;
    return lines;
}

QString &BackupInfVersion()
{
    static QString version;
    return version;
}

void ResetBackupInfLines()
{
    BackupInfLines().clear();
    BackupInfVersion().clear();
}

// The first match within the block wins, with the key compared in any case. The split is at the
// first equals sign, so "Notes=a=b" yields "a=b"; a value is cut after 999 characters. A missing
// key and an empty value look the same to the caller.
void GetBackupInfValue(const QString &Key, int Entry, QString &Value)
{
    Value.clear();
    for (const TBackupInfLine &line : BackupInfLines()) {
        if (line.Entry != Entry)
            continue;
        const qsizetype eq = line.Text.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.Text.left(eq).compare(Key, Qt::CaseInsensitive) == 0) {
            Value = line.Text.mid(eq + 1, 999);
            return;
        }
    }
}

void GetBackupInfLineKey(int Index, QString &Key)
{
    // value() returns a default line for an index out of range, so the key is then empty instead
    // of the access failing. Keys come back in lower case, ready for comparison with lower-case
    // literals.
    const QString text = BackupInfLines().value(Index).Text;
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    Key = eq < 0 ? QString() : text.left(eq).toLower();
}

void GetBackupInfLineValue(int Index, QString &Value)
{
    const QString text = BackupInfLines().value(Index).Text;
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    Value = eq < 0 ? QString() : text.mid(eq + 1, 999);
}

// The outputs get their defaults before anything can throw, and headers absent from the file keep
// them, such as file version 1. The shared lines are dropped at the same point, so a failed read
// does not leave the previous catalogue in place.
void ReadBackupInf(const QString &FileName, TDateTime &TimeDate, bool &IsClientArchive, bool &IsMultiClientArchive,
                   int &FileVersion, double &BackupVersion)
{
    TimeDate = 0;
    FileVersion = 1;
    BackupVersion = 0;
    IsClientArchive = IsMultiClientArchive = false;
    QList<TBackupInfLine> &lines = BackupInfLines();
    lines.clear();
    BackupInfVersion().clear();
    if (!QFileInfo::exists(FileName))
        throw Exception(QStringLiteral("Unable to find file %1").arg(FileName));
    QStringList text;
    try {
        QFile file(FileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EFOpenError(file.errorString());
        const QByteArray bytes = file.readAll();
        // The three mark bytes are cut off before decoding; left in, they would cling to the first
        // line and its key would not be recognised.
        text = TextFiles::SplitLines(bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3))
                                                                     : Win1252::Decode(bytes.constData(), bytes.size()));
    } catch (const std::exception &) {
        throw Exception(QStringLiteral("Unable to open %1").arg(FileName));
    }
    bool inside = false;
    int entry = 0;
    for (const QString &raw : text) {
        if (raw.isEmpty())
            continue;
        if (raw == QStringLiteral("begin")) {
            inside = true;
            // Never reset between blocks, so the second "begin" makes entry 2 and lookups can tell
            // equal keys of different datasets apart.
            ++entry;
            continue;
        }
        // Closing a block fills in what it lacks, so later lookups need no special case: the type
        // becomes RECORDS and the file name is taken from FullPath, "C:\VEK\CLIENT3.MDB" giving
        // "CLIENT3.MDB". The lookup sees this block's lines already because it searches the same
        // list that is being filled.
        if (raw == QStringLiteral("end")) {
            QString value;
            GetBackupInfValue(QStringLiteral("DataType"), entry, value);
            if (value.isEmpty())
                lines << TBackupInfLine{QStringLiteral("DataType=RECORDS"), entry};
            GetBackupInfValue(QStringLiteral("FileName"), entry, value);
            if (value.isEmpty()) {
                QString full;
                GetBackupInfValue(QStringLiteral("FullPath"), entry, full);
                lines << TBackupInfLine{QStringLiteral("FileName=") + FileNameOf(full), entry};
            }
            inside = false;
            continue;
        }
        const QString line = raw.trimmed();
        if (inside) {
            if (line.contains(QLatin1Char('=')))
                lines << TBackupInfLine{line, entry};
            continue;
        }
        // Everything outside a block is treated as a header, and unknown keys are ignored. A line
        // without an equals sign counts as a key with an empty value, so a bare "client" is enough
        // to set both archive flags.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? line : line.left(eq)).toLower();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        if (key == QStringLiteral("fileversion"))
            FileVersion = SysUtils::StrToInt(value);
        else if (key == QStringLiteral("version"))
            BackupInfVersion() = value.trimmed();
        else if (key == QStringLiteral("backupversion"))
            BackupVersion = SysUtils::StrToFloatDef(value, 0);
        else if (key == QStringLiteral("client") || key == QStringLiteral("multiclient"))
            IsClientArchive = IsMultiClientArchive = true;
        else if (key == QStringLiteral("timedate"))
            TimeDate = SysUtils::StrToFloatDef(Global::ToLocalDecimalSeparator(value), 0);
    }
}

// Takes the first run of digits: "CLIENT12.MDB" gives 12. The result is 0 without digits, and also
// when the run is too large for an int.
int ExtractNumberFromName(const QString &Text)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    const auto m = digits.match(Text.toLower());
    return m.hasMatch() ? m.captured(0).toInt() : 0;
}

// The main databases have fixed names, returned whether or not the file exists. Other kinds get a
// numbered name in the Clients folder, which is created if needed. The database file itself is not
// created, so a second call before that happens returns the same number.
void GetNewClientDBFileName(quint8 Kind, bool Mapping, QString &Path)
{
    if (Kind == 3)
        throw EUnsupported(QStringLiteral("Budgets no longer supported"));
    const QString data = ClientPaths::DataFolder();
    if (Kind == dkMain) {
        Path = data + (Mapping ? QStringLiteral("Mapping.MDB") : QStringLiteral("VEK.MDB"));
        return;
    }
    const QString folder = data + QStringLiteral("Clients/");
    QDir().mkpath(folder);
    int next = 1;
    for (const QString &file : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!file.endsWith(QStringLiteral(".MDB"), Qt::CaseInsensitive))
            continue;
        // One above the highest number found, so gaps are not reused: CLIENT2 and CLIENT7 lead to
        // CLIENT8. Hidden and system files count too, as their names are equally taken.
        next = std::max(next, ExtractNumberFromName(file.toUpper()) + 1);
    }
    QString name = QStringLiteral("CLIENT") + QString::number(next) + QStringLiteral(".MDB");
    if (Mapping)
        name = MultiClient::GetMappingDBName(name);
    Path = folder + name;
}

Tpt_Tools::Tpt_Tools()
{
    // Db is a reference, so the loop sets up the members themselves although the table is const.
    const struct {
        TovDatabase &Db;
        const char *Alias, *Name;
    } databases[] = {{VekSrcDatabase, "VekSrcTemp", "VekSrcTempLocal"},
                     {VekDstDatabase, "VekDstTemp", "VekDstTempLocal"},
                     {MappingDstDatabase, "MappingDstTemp", "MappingDstTempLocal"}};
    for (const auto &d : databases) {
        d.Db.SetAliasName(QString::fromLatin1(d.Alias));
        d.Db.SetDatabaseName(QString::fromLatin1(d.Name));
        d.Db.SetKeepConnection(false);
        d.Db.SetLoginPrompt(false);
    }
}

Tpt_Tools::~Tpt_Tools()
{
    for (TovDatabase *db : {&VekDstDatabase, &VekSrcDatabase, &MappingDstDatabase}) {
        // Each close has its own try: one failure must not keep the other databases open, and an
        // exception leaving a destructor would end the program.
        try {
            db->Close();
        } catch (...) {
        }
    }
}

// Null before CreatePT_DBTools and after FreePT_DBTools. Ownership stays with the holder, so a
// pointer kept across the free dangles.
Tpt_Tools *pt_Tools()
{
    return Tools().get();
}

// True only when this call built the set; false means it already existed and was left untouched,
// which tells a caller whether the set was there before it.
bool CreatePT_DBTools()
{
    if (Tools())
        return false;
    Tools() = std::make_unique<Tpt_Tools>();
    return true;
}

// Does nothing when no set exists. An exception is shown to the user and goes no further, so this
// can be called during clean-up.
void FreePT_DBTools()
{
    try {
        Tools().reset();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("pt_Globals.FreePT_DBTools()"));
    }
}

} // namespace pt_Globals
