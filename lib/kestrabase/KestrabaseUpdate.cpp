/*
 * Finds out whether a newer chemical database is offered, downloads its archive and loads it into
 * the local database. ParseVersionFile reads the fetched version text and LocalVersionDate gives
 * the date to compare with it. TUpdateClient does the transfers over one HTTP client whose hooks
 * pass progress on to the caller. InstallUpdate works on a finished archive: it closes the
 * database, makes a backup, imports in a transaction and puts the backup back if a step fails.
 */
#include "lib/kestrabase/KestrabaseUpdate.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabaseImport.h"
#include "lib/kestrabase/dbKestrabase.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovxml/ovXMLDB.h"
#include "platform/db/FileReplace.h"
#include "platform/rtl/SysUtils.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

using namespace KestrabaseGlobal;

namespace KestrabaseUpdate {

namespace {

// Read from the machine-wide registry key on each call, with empty text as the default, so a
// changed setting counts from the next call on.
QString Setting(const QString &Name)
{
    return GetRegistryValue(HKEY_LOCAL_MACHINE, kPasswordKey, Name, QString()).trimmed();
}

struct TLine {
    QString Name, Value;
};

// Cuts at the first equals sign, so a value may contain more of them: "A=b=c" gives "A" and "b=c".
// A line without one becomes a name with an empty value.
TLine Split(const QString &Line)
{
    const qsizetype eq = Line.indexOf(u'=');
    if (eq < 0)
        return {Line.trimmed(), QString()};
    return {Line.left(eq).trimmed(), Line.mid(eq + 1).trimmed()};
}

bool Is(const TLine &Line, const char *Name)
{
    return Line.Name.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
}

// The archive's file, refusing what passes the cap (a declared size above it refuses the first byte).
class TCappedFile : public QFile {
public:
    using QFile::QFile;
    // Set here when a block would pass the cap, or from outside through WatchBegin when the
    // declared size is too large. It is not reset, so each later write fails too.
    bool Refused = false;
    qint64 Written = 0;

protected:
    // A block that would pass the cap is refused whole, while one that reaches it exactly is still
    // written. Only bytes really written are counted.
    qint64 writeData(const char *Data, qint64 Length) override
    {
        if (Refused || Written + Length > kMaxArchiveBytes) {
            Refused = true;
            return -1;
        }
        const qint64 n = QFile::writeData(Data, Length);
        if (n > 0)
            Written += n;
        return n;
    }
};

} // namespace

// Trailing slashes are removed because the paths added by the URL functions start with one.
QString UpdateServer()
{
    QString server = Setting(kServerValue);
    while (server.endsWith(u'/'))
        server.chop(1);
    return server;
}

QString VersionFileUrl()
{
    return UpdateServer() + QStringLiteral("/Clients/Kestrabase/Version.txt");
}

QString ArchiveUrl()
{
    return UpdateServer() + QStringLiteral("/Clients/Kestrabase/Downloads/Kestrabaseu.asp");
}

QString ArchiveFileName()
{
    return KestrabaseImport::DataFolder() + QStringLiteral("KestrabaseXMLu.zip");
}

// The C locale comes first, so a number written with a decimal point reads the same whatever the
// machine's regional settings are. Text that neither attempt can read gives 0, which
// ParseVersionFile rejects.
double ReadNumber(const QString &Text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(Text.trimmed(), &ok);
    if (ok)
        return value;
    double local = 0;
    return SysUtils::TryStrToFloat(Text.trimmed(), local) ? local : 0;
}

// Looks for blocks of successive App, Date and FileSize lines with an optional CompanyCode line,
// and takes the first block of the provider. The result is true only if both numbers are above 0;
// after false, Info may still hold the numbers of a matching block.
bool ParseVersionFile(const QString &Text, TKestrabaseCompanyCode Provider, TVersionInfo &Info)
{
    Info = {};
    // The two-character line break stands first in the pattern, otherwise it would count as two
    // breaks with an empty line between them.
    const QStringList lines = Text.trimmed().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // Splitting an empty text still gives one empty line, so the count is set to 0 separately.
    const qsizetype n = Text.trimmed().isEmpty() ? 0 : lines.size();
    qsizetype i = 0;
    while (i < n) {
        const TLine app = Split(lines[i]);
        if (!Is(app, "App") || app.Value != QLatin1String("Kestrabase")) {
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break;
        const TLine date = Split(lines[i + 1]);
        if (!Is(date, "Date")) {
            // Moves on by one line only, because the line that is not a date may itself open the
            // next block.
            i += 1;
            continue;
        }
        if (i + 2 >= n)
            break;
        const TLine size = Split(lines[i + 2]);
        if (!Is(size, "FileSize")) {
            // The second line is known to be a date and cannot open a block, so the search resumes
            // at the third.
            i += 2;
            continue;
        }
        QString name;
        qsizetype next = i + 3;
        // A block that ends the text without a provider line gets a fixed provider name; if
        // another line follows instead, the name stays empty and that line is examined next.
        if (i + 3 >= n) {
            name = QStringLiteral("Merado");
        } else if (Is(Split(lines[i + 3]), "CompanyCode")) {
            name = Split(lines[i + 3]).Value;
            next = i + 4;
        }
        if (Kestrabase_GetCompanyCodeForCompanyName(name) == Provider) {
            Info = {ReadNumber(date.Value), ReadNumber(size.Value)};
            return Info.Date > 0 && Info.Size > 0;
        }
        i = next;
    }
    return false;
}

// Gives -1 for an empty table and 0 for a null date. Without a row for the provider, or without a
// CompanyCode column, the first row's date counts.
double LocalVersionDate(const QString &ProviderName)
{
    MakeDatabaseNameResolvable();
    TovQuery q;
    q.SetDatabaseName(gDatabaseName);
    q.SetSQL(QStringLiteral("SELECT * FROM VERSION"));
    q.Open();
    double date = -1;
    if (q.IsEmpty())
        return date;
    q.First();
    // Reads the row the query stands on at the time of the call, so it serves both the first row
    // and the match in the loop.
    const auto value = [&q] {
        TField *f = q.FieldByName(QStringLiteral("VersionDate"));
        return f->IsNull() ? 0.0 : f->AsDateTime();
    };
    date = value();
    if (TField *code = q.FindField(QStringLiteral("CompanyCode")))
        for (q.First(); !q.Eof(); q.Next())
            if (code->AsString().compare(ProviderName, Qt::CaseInsensitive) == 0)
                return value();
    return date;
}

// The size is taken as bytes and shown in units of 1024 with one decimal: 1536 gives "1.5 Kb".
QString UpdateQuestion(const QString &ProviderName, const TVersionInfo &Info)
{
    return QStringLiteral("An %1 Chemical Database update is now available for download.").arg(ProviderName) +
           QStringLiteral("...") + QStringLiteral("\n\n") +
           QStringLiteral("Do you wish to download and install the latest update file now?") + QStringLiteral("\n\n") +
           QStringLiteral("File Version Date") + QStringLiteral(" : ") +
           FormatDateWithGetDayExtension(Info.Date, QStringLiteral("d"), QStringLiteral("mmm"), QStringLiteral("yyyy")) +
           QStringLiteral("\n\n") + QStringLiteral("File size (Approx.)") + QStringLiteral(" : ") +
           QString::asprintf("%.1f", Info.Size / 1024.0) + QLatin1Char(' ') + QStringLiteral("Kb");
}

// The hooks capture this object, so it must stay in place while the client can call them. They
// test OnProgress and OnEnd at each call, so the caller may set these after construction. Only the
// receiving direction is reported.
TUpdateClient::TUpdateClient()
{
    Http::GlobalInit();
    FClient.FollowRedirects = true;
    FClient.TrustedCAFile = Setting(kTrustedCAValue);
    WatchBegin(nullptr);
    FClient.OnWork = [this](Http::TWorkMode Mode, qint64 Count) {
        if (Mode == Http::TWorkMode::Read && OnProgress)
            OnProgress(Count);
    };
    FClient.OnWorkEnd = [this](Http::TWorkMode Mode) {
        if (Mode == Http::TWorkMode::Read && OnEnd)
            OnEnd();
    };
}

// Checks the configured address alone, and an empty one fails too. Both callers also set HttpsOnly
// on the client, which follows redirects.
void TUpdateClient::RequireHttps(const QString &Server)
{
    if (!Server.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        throw Exception(QStringLiteral("The update server's address must start with https://."));
}

// Replaces the begin hook. Refuse may be null; otherwise it must stay valid until the hook is
// replaced again, as the hook writes through it when the declared size passes the cap.
void TUpdateClient::WatchBegin(bool *Refuse)
{
    FClient.OnWorkBegin = [this, Refuse](Http::TWorkMode Mode, qint64 Expected) {
        if (Mode != Http::TWorkMode::Read)
            return;
        if (Refuse && Expected > kMaxArchiveBytes)
            *Refuse = true;
        if (OnBegin)
            OnBegin(Expected);
    };
}

QString TUpdateClient::FetchVersionFile()
{
    // Tested before RequireHttps so that a missing server setting gets its own message.
    if (UpdateServer().isEmpty())
        throw Exception(QStringLiteral("Unable to read version information from website."));
    // What the version file says decides what is fetched with the access value: it comes over TLS as well.
    RequireHttps(UpdateServer());
    FClient.HttpsOnly = true;
    return QString::fromUtf8(FClient.Get(VersionFileUrl()));
}

// Replaces Target. On a failed transfer the partial file is removed, so no incomplete archive is
// left to be installed.
void TUpdateClient::DownloadArchive(const QString &Target)
{
    // The request carries the access value: refused before anything is sent unless it goes over TLS.
    RequireHttps(UpdateServer());
    QDir().mkpath(QFileInfo(Target).path());
    if (QFileInfo::exists(Target)) {
        // A write-protected file may refuse deletion, so the owner's write permission is added
        // first.
        QFile::setPermissions(Target, QFile::permissions(Target) | QFileDevice::WriteOwner);
        QFile::remove(Target);
    }
    TCappedFile file(Target);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Unable to create \"%1\".").arg(Target));
    FClient.HttpsOnly = true;
    // A declared size above the cap refuses the first byte.
    WatchBegin(&file.Refused);
    // The hook points at a flag inside the local file object, so both the failure and the success
    // path must reset it before that object goes out of scope.
    const auto restoreBegin = [this] { WatchBegin(nullptr); };
    QUrl url(ArchiveUrl());
    // Encoding keeps reserved characters from changing the query: a value "a&b" is sent as
    // "p=a%26b" and not as two parameters.
    url.setQuery(QStringLiteral("p=") + QString::fromLatin1(QUrl::toPercentEncoding(Setting(kAccessValue))));
    try {
        FClient.Get(url.toString(QUrl::FullyEncoded), file);
    } catch (const std::exception &) {
        restoreBegin();
        const bool refused = file.Refused;
        // Closed before the removal, because Windows does not normally delete a file that is still
        // open.
        file.close();
        QFile::remove(Target);
        // A refused write reaches this point as a transfer error, so the flag decides whether the
        // cap is named as the cause. Other errors pass on unchanged.
        if (refused)
            throw Exception(QStringLiteral("The update file is larger than %1 MB.").arg(kMaxArchiveBytes >> 20));
        throw;
    }
    restoreBegin();
    file.close();
}

// Errors leave as exceptions, after the backup has been put back if the work had already begun.
// Status texts are optional, and an empty one ends the display.
void InstallUpdate(const QString &Archive, const QString &ProviderName, const TInstallFeedback &Feedback)
{
    const auto status = [&Feedback](const QString &Text) {
        if (Feedback.Status)
            Feedback.Status(Text);
    };
    status(QStringLiteral("Extracting Update File %1 complete").arg(QStringLiteral("0%")));
    // Checked before the database is touched. With an empty name the clear hook below would add no
    // condition and so would not limit its statement to one provider.
    if (ProviderName.isEmpty())
        throw Exception(QStringLiteral("Unable to Get Company Code Name for Company Code!?"));
    // The connection has to be closed before the file is copied, so that the backup is taken from
    // a file this program is not using.
    KestrabaseImport::CloseChemicalDatabase();
    const QString path = KestrabaseImport::DatabaseFile();
    const QString backup = KestrabaseImport::BackupFileName(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo::exists(backup)) {
        QFile::setPermissions(backup, QFile::permissions(backup) | QFileDevice::WriteOwner);
        QFile::remove(backup);
    }
    // Nothing is touched when the database's folder cannot take the backup.
    if (!QFileInfo(folder).isWritable() || !QFileInfo(path).isFile() ||
        DBFiles::CopyDatabaseFile(path, backup) != 0)
        throw Exception(QStringLiteral("Unable to create backup file : ") + backup);

    // From here on a failure leads to the handler that restores the backup. The temporary folder
    // and the database object live inside the block, so they are gone before the handler replaces
    // the file.
    try {
        QTemporaryDir work;
        if (!work.isValid())
            throw Exception(QStringLiteral("Unable to extract update file."));
        const QList<Zip::TZipMember> members = Zip::ListMembers(Archive);
        const int member = Zip::FindMember(members, QStringLiteral("Kestrabase.xml"));
        if (member < 0)
            throw Exception(QStringLiteral("Unable to extract update file."));
        // The target name is fixed here and not taken from the archive, so the extracted file
        // lands in the temporary folder.
        const QString xml = work.filePath(QStringLiteral("Kestrabase.xml"));
        Zip::TExtractOptions options;
        options.SizeCap = kMaxDatasetBytes;
        options.Progress = [&status](qint64 Done, qint64 Total) {
            // The test on Total avoids a division by zero; with 50 of 200 done the text shows 25%.
            status(QStringLiteral("Extracting Update File %1 complete")
                       .arg(QString::number(Total > 0 ? int(Done * 100 / Total) : 0) + u'%'));
        };
        Zip::ExtractMember(Archive, members[member].Index, xml, options);
        status(QString());

        MakeDatabaseNameResolvable();
        TovDatabase db;
        db.SetDatabaseName(QStringLiteral("KestrabaseUpdate"));
        db.SetAliasName(TKestrabaseDataModule::AliasName());
        db.Open();
        // Limits the statement for a table to this provider's rows, so those of other providers
        // stay out of it. Tables without a CompanyCode column keep their statement unchanged.
        const auto clear = [&ProviderName](QString &SQL, TDataSet &Fields, const QString &Table) {
            if (Fields.FindField(QStringLiteral("CompanyCode")) && !SQL.isEmpty() && !ProviderName.isEmpty())
                InsertSQLWhere(SQL, QLatin1Char('[') + Table + QStringLiteral("].CompanyCode = ") + Quote(ProviderName));
        };
        // Fills in the provider where the data leaves CompanyCode blank; a code that is present is
        // kept. The state is tested because a field can be set only while its row is being edited
        // or inserted.
        const auto insert = [&ProviderName](TDataSet &Row) {
            TField *code = Row.FindField(QStringLiteral("CompanyCode"));
            if (code && (Row.State() == dsEdit || Row.State() == dsInsert) && !ProviderName.isEmpty() &&
                (code->IsNull() || code->AsString().trimmed().isEmpty()))
                code->SetAsString(ProviderName);
        };
        const auto progress = [&status](int, int Position, int Count) {
            status(QStringLiteral(" Update Progress %1 complete")
                       .arg(QString::number(Count > 0 ? int(double(Position) / Count * 100) : 0) + u'%'));
        };
        // The whole import is one transaction, so a failure part way leaves no mix of old and new
        // rows.
        db.StartTransaction();
        try {
            // A false result is turned into an exception so that it takes the same way through
            // rollback and restore as an error thrown inside.
            if (!ovXMLDB::XMLtoDB(xml, db.DatabaseName(), nullptr, {}, progress, dbOlvenmar, clear, insert))
                throw Exception(QStringLiteral("XMLToDB failed"));
            db.Commit();
        } catch (...) {
            // The failure may already have ended the transaction, so it is rolled back only if
            // still open.
            if (db.InTransaction())
                db.Rollback();
            // Closed before the exception goes on, as the outer handler replaces the file under
            // this connection.
            db.Close();
            throw;
        }
        db.Close();
        status(QStringLiteral(" Update Progress %1 complete").arg(QStringLiteral("100%")));
    } catch (...) {
        status(QString());
        // Connections are closed again because the import may have led to a new one, and the file
        // is about to be replaced.
        KestrabaseImport::CloseChemicalDatabase();
        const DBFiles::TReplaceResult put = DBFiles::ReplaceDatabaseFile(backup, path);
        // The replacement is completed only if the file was really put in place.
        if (put.Ok)
            DBFiles::FinishReplacement(put, path, false);
        QFile::remove(backup);
        // The original error goes on to the caller, who learns the cause even though the old data
        // is back.
        throw;
    }
    // Reached only after the commit, when the backup is no longer needed.
    status(QString());
    QFile::remove(backup);
}

} // namespace KestrabaseUpdate
