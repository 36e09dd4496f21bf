/*
 * Builds one provider's update package as a chain: the version date is stamped, the provider's
 * rows are exported to a dataset file, that file is zipped, and a version file records the size of
 * the zip. CreateKRNUpdateFilesAndCopy runs the chain, taking its table list from PackageTables
 * and using RestrictToProvider as the hook that narrows a table's export statement. Copying the
 * database file to the server folder is a separate half, and either half can be requested alone.
 * Failures travel as exceptions, so a step that raises stops the ones after it.
 */
#include "lib/kestrabase/KestrabasePackage.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/dbKestrabase.h"
#include "lib/ovxml/ovXMLDB.h"
#include "platform/db/FileReplace.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

using namespace KestrabaseGlobal;

namespace KestrabasePackage {

namespace {

void Say(const TPackageFeedback &Feedback, const QString &Text)
{
    // Both feedback callbacks are optional; calling an empty std::function would throw
    // std::bad_function_call.
    if (Feedback.Label)
        Feedback.Label(Text + QStringLiteral(" :"));
}

void Overall(const TPackageFeedback &Feedback, int Percent)
{
    if (Feedback.Overall)
        Feedback.Overall(Percent);
}

QString WithDelimiter(const QString &Folder)
{
    return Folder.endsWith(u'/') ? Folder : Folder + u'/';
}

// Removes a file, read-only or not; a file that cannot go is a failure.
void RemoveFile(const QString &File)
{
    if (!QFileInfo::exists(File))
        return;
    // Write permission is added first because some file systems refuse to delete a read-only file.
    QFile::setPermissions(File, QFile::permissions(File) | QFileDevice::WriteOwner);
    if (!QFile::remove(File))
        throw Exception(QStringLiteral("Unable to delete \"%1\"").arg(File));
}

void WriteVersionFile(const QString &File, int Day, qint64 ArchiveSize, const QString &ProviderName)
{
    // Once the old version file is gone, a failure further down leaves no version file at all
    // rather than one describing an earlier archive.
    RemoveFile(File);
    QSaveFile out(File);
    if (!out.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Unable to write \"%1\": %2").arg(File, out.errorString()));
    const QString text = QStringLiteral("App=Kestrabase\r\nDate=%1\r\nFileSize=%2\r\nCompanyCode=%3\r\n")
                             .arg(Day)
                             .arg(ArchiveSize)
                             .arg(ProviderName);
    out.write(text.toLatin1());
    // The file appears under its real name only here. QSaveFile also reports an earlier failed
    // write at commit, so the result of write needs no test of its own.
    if (!out.commit())
        throw Exception(QStringLiteral("Unable to write \"%1\": %2").arg(File, out.errorString()));
}

} // namespace

QString ServerFileName(const QString &ProviderName)
{
    return QStringLiteral("Kestrabase ") + ProviderName + QStringLiteral(".mdb");
}

QStringList PackageTables(TDatabase &Database, const QString &ProviderName)
{
    QStringList tables;
    // Several map rows may name the same table, so a name is trimmed and added once, whatever its
    // letter case; the first spelling met is the one kept.
    const auto add = [&](const QString &Name) {
        const QString name = Name.trimmed();
        if (!name.isEmpty() && !tables.contains(name, Qt::CaseInsensitive))
            tables << name;
    };
    TovQuery q;
    q.SetDatabaseName(Database.DatabaseName());
    q.SetSQL(QStringLiteral("SELECT KestrabaseTableName FROM TableImportMap WHERE CompanyCode = :cc"));
    q.ParamByName(QStringLiteral("cc")).SetAsString(ProviderName);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        add(q.Field(0)->AsString());
    q.Close();
    for (const QString &shared : {QStringLiteral("Actives"), QStringLiteral("Kestrabase_Units"),
                                  QStringLiteral("Kestrabase_STATE")})
        add(shared);
    std::sort(tables.begin(), tables.end(),
              [](const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    return tables;
}

void RestrictToProvider(TDatabase &Database, QString &SQL, const QString &Table, const QString &ProviderName)
{
    // An empty provider name leaves the statement unrestricted, so the caller must have ruled that
    // out before the export.
    if (SQL.isEmpty() || Table.isEmpty() || ProviderName.isEmpty())
        return;
    TStringList fields;
    Database.GetFieldNames(Table, fields);
    // A table without the column keeps its statement as passed in, which is how shared tables go
    // out whole.
    for (int i = 0; i < fields.Count(); ++i)
        if (fields[i].compare(QLatin1String("CompanyCode"), Qt::CaseInsensitive) == 0) {
            InsertSQLWhere(SQL, Table + QStringLiteral(".CompanyCode = ") + Quote(ProviderName));
            return;
        }
}

void CreateKRNUpdateFilesAndCopy(const TPackageRequest &Request, const TPackageFeedback &Feedback)
{
    // The day is taken once, so the version table and the version file agree even when a run
    // crosses midnight. The floor drops the time of day: 45000.75 becomes 45000.
    const int day = int(std::floor(double(SysUtils::ProgramNow())));
    const QString provider = Kestrabase_GetCompanyCodeNameForCompanyCode(Request.Provider);
    // A package belongs to exactly one provider, so the "any" code is refused along with an
    // unknown one.
    if (provider.isEmpty() || Request.Provider == cdccAny)
        throw Exception(QStringLiteral("TDataMaint.CreateKRNUpdateFilesAndCopy() - Unknown COmpany Code"));
    TDatabase &db = dbKestrabase::KestrabaseDatabase();
    if (Request.CreateFiles) {
        Overall(Feedback, 0);
        Say(Feedback, QStringLiteral("Updating Version Table"));
        dbKestrabase::UpdateVersionTable(Request.Provider, TDateTime(day));
        const QString folder = WithDelimiter(Request.LocalFolder);
        // The blank test is needed because WithDelimiter turns an empty folder into "/", which
        // exists and would satisfy mkpath.
        if (Request.LocalFolder.trimmed().isEmpty() || !QDir().mkpath(folder))
            throw Exception(QStringLiteral("Unable to create the folder \"%1\"").arg(folder));
        Say(Feedback, QStringLiteral("Exporting to XML"));
        const QStringList list = PackageTables(db, provider);
        TStringList tables;
        for (const QString &t : list)
            tables.Add(t);
        const QString xml = folder + kDatasetName;
        // Declared before the export so that its destructor also clears a partial dataset file
        // when the export or the zipping raises. On success it runs at the end of the CreateFiles
        // block, before the server copy begins.
        struct TRemoved {
            QString File;
            ~TRemoved()
            {
                QFile::setPermissions(File, QFile::permissions(File) | QFileDevice::WriteOwner);
                QFile::remove(File);
            }
        } removed{xml};
        // The percentage is worked out in 64 bits so that Index * 100 cannot overflow; index 3 of
        // 12 gives 25, and a count of 0 gives 0.
        const bool exported = ovXMLDB::DBtoXML(
            db.DatabaseName(), xml, &tables, {},
            [&](int, int Index, int Count) { Overall(Feedback, Count > 0 ? int(qint64(Index) * 100 / Count) : 0); },
            dbOlvenmar,
            [&](QString &SQL, TDataSet &, const QString &Table) { RestrictToProvider(db, SQL, Table, provider); });
        if (!exported)
            throw Exception(QStringLiteral("DBtoXML failed"));
        Say(Feedback, QStringLiteral("Creating Zip File"));
        const QString downloads = folder + QStringLiteral("Downloads/");
        if (!QDir().mkpath(downloads))
            throw Exception(QStringLiteral("Unable to create the folder \"%1\"").arg(downloads));
        const QString archive = downloads + kArchiveName;
        RemoveFile(archive);
        {
            // The fastest deflate: the dataset file is plain text that packs well at any level.
            Zip::TZipWriter writer(archive, 1);
            writer.AddFile(kDatasetName, xml);
            writer.Commit();
        }
        Overall(Feedback, 0);
        Say(Feedback, QStringLiteral("Creating Version.Txt File"));
        // The archive's size is part of the version file, so it is read only after the writer's
        // block has closed and the archive is complete.
        WriteVersionFile(folder + kVersionName, day, QFileInfo(archive).size(), provider);
    }
    if (Request.CopyToServer) {
        Say(Feedback, QStringLiteral("Copying to Server"));
        const QString target = WithDelimiter(Request.ServerFolder) + ServerFileName(provider);
        if (QFileInfo::exists(target))
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        // A configured path takes precedence over the path of the open database.
        const QString source = gKestrabasePath.isEmpty() ? db.FilePath() : gKestrabasePath;
        QString message;
        if (DBFiles::CopyDatabaseFile(source, target, &message) != 0)
            throw Exception(QStringLiteral("Unable to copy \"%1\" to \"%2\": %3").arg(source, target, message));
    }
}

} // namespace KestrabasePackage
