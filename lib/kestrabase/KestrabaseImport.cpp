/*
 * Replaces the Merado provider's rows in the chemical database with those of a dBase folder or
 * another database file, then compacts the result. RunImport is the frame: it copies the file,
 * opens one transaction, runs the caller's import, then commits, rolls back or puts the copy back.
 * DoImportData_Merado supplies the two callbacks, one that checks and attaches the source and one
 * that walks the import map table by table. Each source row becomes a TRow, is adjusted by the
 * rules of its table and goes in through a TTableInsert. The database must be closed before the
 * file is copied, replaced or compacted, so CloseChemicalDatabase comes before those steps.
 */
#include "lib/kestrabase/KestrabaseImport.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabaseTextRules.h"
#include "lib/kestrabase/dbKestrabase.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovdata/unMDBUtil.h"
#include "platform/db/Engine.h"
#include "platform/db/FileReplace.h"
#include "platform/dbf/DbfTable.h"
#include "platform/rtl/SysUtils.h"
#include "platform/volumes/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace KestrabaseGlobal;

namespace KestrabaseImport {

namespace {

const QString kMerado = QStringLiteral("Merado");
const QString kBreak = QStringLiteral("\n\n");

// The message of the exception being handled.
QString MessageOf(const std::exception &)
{
    // The text comes from std::current_exception, not from the argument, so this gives a message
    // only when called inside the catch block that handles the exception.
    return AppHooks::ExceptionMessage(std::current_exception());
}

TImportLogViewer &Viewer()
{
    static TImportLogViewer viewer;
    return viewer;
}

} // namespace

// Needed before the file itself is copied, replaced or compacted. A stand-alone program gives up
// its connections to other databases as well; otherwise only those on the chemical alias and the
// data module's name are closed.
void CloseChemicalDatabase()
{
    if (gStandAlone)
        CloseAllDatabases();
    else
        CloseDatabase(kKestrabaseAlias);
    // Connections the session made for the database name reach the file too.
    CloseDatabase(TKestrabaseDataModule::AliasName());
    // Comes after the closes, because a connection still open above would not count as idle.
    TEngine::Instance().DetachIdle();
}

// An explicit gKestrabasePath wins over the session's alias. The result is empty when neither is
// there, and both RunImport and CompactKestrabase test for that before touching a file.
QString DatabaseFile()
{
    if (!gKestrabasePath.isEmpty())
        return gKestrabasePath;
    ovData::Initialise();
    TSession *session = ovData::ovSession();
    return session->IsAlias(kKestrabaseAlias) ? session->AliasPath(kKestrabaseAlias) : QString();
}

namespace {

// Progress callbacks are optional; an empty std::function would throw std::bad_function_call when
// invoked.
void Call(const std::function<void(int)> &F, int V)
{
    if (F)
        F(V);
}

// A destination column: its name and type, and where the source keeps the value of the same name.
struct TColumn {
    QString Name;
    TFieldType Type = ftString;
    // -1 means the source has no field of this name; the import then leaves the value null unless
    // a table rule sets it.
    int Source = -1;
};

// One destination row being built from a source row, by column name (without regard to case).
class TRow {
public:
    // The values start as invalid variants, one per column and in column order, so a column nobody
    // fills is inserted as null. Only a reference to the columns is kept: the vector must outlive
    // the row.
    explicit TRow(const std::vector<TColumn> &Columns) : FColumns(Columns), FValues(qsizetype(Columns.size())) {}
    int IndexOf(const QString &Name) const
    {
        for (size_t i = 0; i < FColumns.size(); ++i)
            if (FColumns[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    bool Has(const QString &Name) const { return IndexOf(Name) >= 0; }
    // Null (invalid) for a column the table does not have.
    QVariant Get(const QString &Name) const
    {
        const int i = IndexOf(Name);
        return i < 0 ? QVariant() : FValues[i];
    }
    QString Text(const QString &Name) const { return Get(Name).toString(); }
    // A name the table lacks is ignored, which lets the import rules set columns such as Email or
    // UNITID without first asking whether the destination has them.
    void Set(const QString &Name, const QVariant &Value)
    {
        const int i = IndexOf(Name);
        if (i >= 0)
            FValues[i] = Value;
    }
    void SetAt(int I, const QVariant &Value) { FValues[I] = Value; }
    const QVariantList &Values() const { return FValues; }

private:
    const std::vector<TColumn> &FColumns;
    QVariantList FValues;
};

// The source of one map row: the rows of a dBase file or of a table of a chemical database file.
struct TSource {
    // A row's value i belongs to Fields[i].
    QStringList Fields;
    std::vector<QVariantList> Rows;
};

TSource ReadDbf(const QString &FileName)
{
    DbfTable::TTable table = DbfTable::Read(FileName);
    TSource source;
    for (const DbfTable::TField &f : table.Fields)
        source.Fields << f.Name;
    source.Rows = std::move(table.Rows);
    return source;
}

// The source table carries the destination's name here, not the provider's own table name from the
// map. Only Merado rows are taken, since such a file has a CompanyCode column and can hold other
// providers too.
TSource ReadAttached(const QString &DatabaseName, const QString &Table)
{
    TovQuery q;
    q.SetDatabaseName(DatabaseName);
    q.SetSQL(QStringLiteral("SELECT * FROM ") + Bracketed(Table) + QStringLiteral(" WHERE CompanyCode = :cc"));
    q.ParamByName(QStringLiteral("cc")).SetAsString(kMerado);
    q.Open();
    TSource source;
    for (int i = 0; i < q.FieldCount(); ++i)
        source.Fields << q.Field(i)->FieldName();
    for (q.First(); !q.Eof(); q.Next()) {
        QVariantList row;
        // A null field is stored as an invalid variant, the form TTableInsert::Insert turns into a
        // cleared parameter.
        for (int i = 0; i < q.FieldCount(); ++i)
            row << (q.Field(i)->IsNull() ? QVariant() : q.Field(i)->Value());
        source.Rows.push_back(std::move(row));
    }
    return source;
}

// The one-row query serves only to learn the fields; its data is not read, so an empty table works
// too. The order found here fixes the order of names, types and values for the insert.
std::vector<TColumn> Columns(TDatabase &Db, const QString &Table, const QStringList &SourceFields)
{
    TovQuery q;
    q.SetDatabaseName(Db.DatabaseName());
    q.SetSQL(QStringLiteral("SELECT TOP 1 * FROM ") + Bracketed(Table));
    q.Open();
    std::vector<TColumn> columns;
    for (int i = 0; i < q.FieldCount(); ++i) {
        TField *f = q.Field(i);
        // Auto-increment columns are left out so that the engine numbers the new rows itself;
        // calculated and lookup fields have no storage to insert into.
        if (f->FieldKind() != fkData || f->DataType() == ftAutoInc)
            continue;
        TColumn c{f->FieldName(), f->DataType(), -1};
        for (int s = 0; s < SourceFields.size(); ++s)
            if (SourceFields[s].compare(c.Name, Qt::CaseInsensitive) == 0)
                c.Source = s;
        columns.push_back(c);
    }
    return columns;
}

// Product and brand names go through this one function wherever they are loaded, so equal source
// names stay equal across tables and can be joined on later. A null gives an empty text.
QString ProperTrimmed(const QVariant &V)
{
    return StrProperTextWithKnownWords(V.toString().trimmed());
}

bool IsTable(const QString &T, const char *Name)
{
    return T.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
}

} // namespace

QString Bracketed(const QString &Name)
{
    return QLatin1Char('[') + Name + QLatin1Char(']');
}

// Parameters are numbered by position, which spares column names from having to be valid parameter
// names. Table T with columns A and B gives "INSERT INTO [T] ([A], [B]) VALUES (:p0, :p1)".
QString InsertStatement(const QString &Table, const QStringList &Columns)
{
    QStringList names, marks;
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        names << Bracketed(Columns[i]);
        marks << QStringLiteral(":p%1").arg(i);
    }
    return QStringLiteral("INSERT INTO ") + Bracketed(Table) + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Types must run parallel to Columns: Insert looks up the type of parameter i at index i without a
// check.
TTableInsert::TTableInsert(TDatabase &Db, const QString &Table, const QStringList &Columns, std::vector<TFieldType> Types)
    : FQuery(std::make_unique<TovQuery>()), FTypes(std::move(Types))
{
    FQuery->SetDatabaseName(Db.DatabaseName());
    FQuery->SetSQL(InsertStatement(Table, Columns));
}

TTableInsert::~TTableInsert() = default;

// The statement is prepared on the first row and reused for the rest of the table. A list shorter
// than the columns is accepted, because value(i) gives an invalid variant past its end and that
// becomes null.
void TTableInsert::Insert(const QVariantList &Values)
{
    // The parameters are p0, p1 and on in the text's order, so a row's value i is parameter i.
    if (!FQuery->Prepared())
        FQuery->Prepare();
    TParams &params = FQuery->Params();
    for (int i = 0; i < params.Count(); ++i) {
        TParam &p = params[i];
        // Set as a fresh parameter of the column's type would be: a value's own type may change it, a null keeps it.
        p.SetDataType(FTypes[size_t(i)]);
        const QVariant v = Values.value(i);
        if (v.isValid() && !v.isNull())
            p.SetValue(v);
        else
            p.Clear();
    }
    FQuery->ExecSQL();
}

// Returned by reference so that a caller can install or clear the hook by assignment. The import
// calls it inside the table's try block, so an exception thrown by the hook fails the import like
// a bad row does.
std::function<void(const QString &Table)> &BeforeTableHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// ProcessOrder decides the order in which tables are loaded, and the import relies on it. With
// EnabledOnly, a null Enabled counts as off, just like 0.
std::vector<TMapRow> ReadImportMap(TDatabase &Database, const QString &Provider, bool EnabledOnly)
{
    TovQuery q;
    q.SetDatabaseName(Database.DatabaseName());
    q.SetSQL(QStringLiteral("SELECT KestrabaseTableName, CompanyTableName, Enabled FROM TableImportMap WHERE "
                            "CompanyCode = :cc ORDER BY ProcessOrder"));
    q.ParamByName(QStringLiteral("cc")).SetAsString(Provider);
    q.Open();
    std::vector<TMapRow> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        TField *enabled = q.FieldByName(QStringLiteral("Enabled"));
        if (EnabledOnly && (enabled->IsNull() || enabled->Value().toInt() == 0))
            continue;
        rows.push_back({q.FieldByName(QStringLiteral("KestrabaseTableName"))->AsString(),
                        q.FieldByName(QStringLiteral("CompanyTableName"))->AsString()});
    }
    return rows;
}

QString FileExtension(TImportDatabaseType Type)
{
    return Type == idtMeradoAccess ? QStringLiteral(".mdb") : QStringLiteral(".dbf");
}

// Tests only that something of the right kind is present, not that the tables named in the import
// map are there. An empty folder name is refused first, as QDir would take it for the current
// directory.
bool CheckDirForFiles(TImportDatabaseType Type, const QString &Folder)
{
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return false;
    switch (Type) {
    case idtMeradoAccess:
        return QFileInfo(QDir(Folder).filePath(QStringLiteral("Kestrabase.mdb"))).isFile();
    case idtMeradoDBase:
    case idtInfoPestFoxPro:
        // The match is case-sensitive, so the lower-case and upper-case extensions are looked for
        // separately.
        return !QDir(Folder).entryList({QStringLiteral("*.dbf")}, QDir::Files | QDir::CaseSensitive).isEmpty() ||
               !QDir(Folder).entryList({QStringLiteral("*.DBF")}, QDir::Files | QDir::CaseSensitive).isEmpty();
    }
    return false;
}

// The result is the volume's root, not a bare letter; empty when no optical volume is mounted.
QString GetFirstCDDriveLetter()
{
    for (const Volumes::TVolume &v : Volumes::Provider().MountedVolumes())
        if (v.Type == Volumes::vtOptical)
            return v.Root;
    return QString();
}

QString &DataFolderOverride()
{
    static QString folder;
    return folder;
}

// An override replaces the library's data folder only while it is not empty. Callers append file
// names directly, hence the trailing delimiter.
QString DataFolder()
{
    return SysUtils::IncludeTrailingPathDelimiter(DataFolderOverride().isEmpty() ? GetVEKDataPath()
                                                                                 : DataFolderOverride());
}

QString ErrorFileName()
{
    return DataFolder() +
           QStringLiteral("CRC Merado Chemical Database Import Errors.txt");
}

// Same folder and base name as the database: "Kestrabase.mdb" gives "Kestrabase.old". RunImport
// deletes an existing file of that name before it makes its copy.
QString BackupFileName(const QString &DatabaseFile)
{
    return SysUtils::ChangeFileExt(DatabaseFile, QStringLiteral(".old"));
}

void SetImportLogViewer(TImportLogViewer V)
{
    Viewer() = std::move(V);
}

// False without an installed viewer; otherwise the viewer's own answer.
bool ShowImportLogDlg(const QString &FileName, const QString &Caption, int Width, int Height, bool WordWrap)
{
    return Viewer() && Viewer()(FileName, Caption, Width, Height, WordWrap);
}

TContactDetails ExtractContactDetails(const QString &Notes)
{
    TContactDetails out;
    if (Notes.isEmpty()) {
        out.Notes = Notes;
        return out;
    }
    const auto clean = [](QString Text) {
        static const QString drop = QStringLiteral(":;<>|[]~!$%^*+=?");
        Text.removeIf([](QChar c) { return drop.contains(c); });
        return Text.trimmed();
    };
    QStringList kept;
    for (const QString &line : Notes.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const auto after = [&line](const QString &Word) {
            return line.mid(line.indexOf(Word, 0, Qt::CaseInsensitive) + Word.size());
        };
        // "e-mail" does not contain "email", so the two spellings need separate tests.
        if (line.contains(QStringLiteral("email"), Qt::CaseInsensitive)) {
            out.Email = clean(after(QStringLiteral("email")));
            out.HasEmail = true;
        } else if (line.contains(QStringLiteral("e-mail"), Qt::CaseInsensitive)) {
            out.Email = clean(after(QStringLiteral("e-mail")));
            out.HasEmail = true;
        } else if (line.contains(QStringLiteral("www."), Qt::CaseInsensitive)) {
            out.WebSite = clean(line.mid(line.indexOf(QStringLiteral("www."), 0, Qt::CaseInsensitive)));
            out.HasWebSite = true;
        } else if (line.contains(QStringLiteral("mobile"), Qt::CaseInsensitive)) {
            out.Mobile = clean(after(QStringLiteral("mobile")));
            out.HasMobile = true;
        } else {
            kept << line;
        }
    }
    out.Notes = kept.join(QStringLiteral("\r\n")).trimmed();
    return out;
}

// Runs Import inside one transaction on a backed-up file and returns true only after a commit.
// Prepare runs before the transaction and may call the run off by returning false; an empty
// Prepare is skipped. Import reports failure by returning false or by throwing, and the two differ
// in that a thrown exception is shown here while false is taken as already reported.
bool RunImport(const std::function<bool()> &Prepare, const std::function<bool(TDatabase &)> &Import,
               const TImportFeedback &Feedback, TIndexDrop Drop)
{
    PushCursorWait();
    // Pops the busy cursor on each way out, including the early return and an exception.
    struct TCursor {
        ~TCursor() { PopCursorWait(); }
    } cursor;
    const QString path = DatabaseFile();
    const QString backup = BackupFileName(path);
    CloseChemicalDatabase();
    QFile::remove(backup);
    QString copyMessage;
    // No import starts without a copy to go back to; a missing database file ends the run with the
    // same message.
    if (path.isEmpty() || !QFileInfo(path).isFile() || DBFiles::CopyDatabaseFile(path, backup, &copyMessage) != 0) {
        ShowMessageRequest(QString(), QStringLiteral("Error"),
                           QStringLiteral("Unable to create backup file : ") + backup, pmError, pmCenter);
        return false;
    }
    // Index definitions are recorded while the indexes still exist. With idEveryTable they are
    // dropped just after the transaction starts; otherwise Import must drop those of the tables it
    // writes, as DoImportData_Merado does.
    if (Drop == idEveryTable)
        dbKestrabase::SaveIndexes();
    else
        dbKestrabase::SaveIndexes(QStringList());
    bool ok = false;
    // Set once the transaction has been rolled back whole (or never began): the file is then as it was, and the
    // backup need not be put back nor the file compacted again.
    bool untouched = false;
    {
        // This block ends the life of db before the file is closed, replaced or compacted below.
        MakeDatabaseNameResolvable();
        TovDatabase db;
        db.SetDatabaseName(QStringLiteral("KestrabaseImport"));
        db.SetAliasName(TKestrabaseDataModule::AliasName());
        try {
            db.Open();
            if (Prepare && !Prepare()) {
                untouched = true;
            } else {
                // The index drop and rebuild, the schema information and the provider's rows: one transaction.
                db.StartTransaction();
                try {
                    if (Drop == idEveryTable)
                        dbKestrabase::DropIndexes();
                    dbKestrabase::ClearDDFInfoTable();
                    ok = Import(db);
                } catch (const std::exception &e) {
                    ShowFailure(QStringLiteral("Error"), QString(), MessageOf(e));
                    ok = false;
                }
                // A unique index that cannot be made again fails the import too. A failed import's rollback
                // brings the dropped indexes back by itself.
                if (ok && !dbKestrabase::RestoreIndexes())
                    ok = false;
                if (ok) {
                    db.Commit();
                } else if (db.InTransaction()) {
                    db.Rollback();
                    untouched = true;
                }
            }
        } catch (const std::exception &e) {
            // untouched stays false on this path, for instance when Commit throws, so the backup
            // is put back even if the rollback went through.
            if (db.InTransaction())
                db.Rollback();
            ShowFailure(QStringLiteral("Error"), QString(), MessageOf(e));
            ok = false;
        }
        db.Close();
    }
    dbKestrabase::ClearSavedDatasets();
    CloseChemicalDatabase();
    if (ok || untouched) {
        QFile::remove(backup);
    } else {
        // The backup is deleted only after a successful replacement. When that fails, the copy
        // stays on disk as the one remaining good state.
        const DBFiles::TReplaceResult put = DBFiles::ReplaceDatabaseFile(backup, path);
        if (put.Ok) {
            DBFiles::FinishReplacement(put, path, false);
            QFile::remove(backup);
        }
    }
    // A failed import leaves the file as it was before: nothing to compact.
    if (!ok)
        return false;
    // The compaction's outcome is not part of the result: the rows are committed by then, so the
    // import still counts as done.
    if (Feedback.ProgressLabel)
        CompactKestrabase([] { return QStringLiteral("Overall Progress :"); }, Feedback.ProgressLabel);
    else
        CompactKestrabase();
    return true;
}

// The callbacks share sourceDb and source by reference. sourceDb stays empty for dBase sources,
// and that is how the import later chooses between ReadDbf and ReadAttached.
bool DoImportData_Merado(const TMeradoImport &Import, const TImportFeedback &Feedback)
{
    QString sourceDb;
    // The source file opened for the run, closed with it.
    std::unique_ptr<TovDatabase> source;
    const auto prepare = [&]() -> bool {
        if (Import.Type != idtMeradoAccess)
            return true;
        const QString file = Import.SourceFolder + QStringLiteral("Kestrabase.mdb");
        QFile f(file);
        // The file is recognised by its content rather than its extension. The signature is 16
        // bytes long including the closing zero byte, so the length is passed explicitly; without
        // it QByteArray would stop at 15 and the comparison would fail.
        const bool readable = f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
        if (!readable) {
            ShowFailure(QStringLiteral("Error"), Import.Title,
                        QStringLiteral("The file \"%1\" is not a database this system can read.").arg(file));
            return false;
        }
        // Attached here, outside the transaction.
        sourceDb = QStringLiteral("KestrabaseImportSource");
        // Registered in the session under the name in sourceDb, which is how the queries of
        // ReadAttached find it. Read-only, so the provider's file is not changed.
        source = std::make_unique<TovDatabase>(ovData::ovSession());
        source->SetDatabaseName(sourceDb);
        source->Params().Add(QStringLiteral("PATH=") + file);
        source->SetReadOnly(true);
        source->Open();
        return true;
    };
    const auto import = [&](TDatabase &Db) -> bool {
        // Lives outside the try block so that the errors it has gathered can still be written to
        // the error file after a failed load.
        KestrabaseTextRules::TActiveRules rules(Db, kMerado);
        QString T, C;
        bool failed = false;
        try {
            const std::vector<TMapRow> map = ReadImportMap(Db, kMerado);
            QSet<QString> modes;
            // Caches the provider's known modes, so the group rows can be checked without a query
            // for each row.
            const auto readModes = [&] {
                modes.clear();
                TovQuery q;
                q.SetDatabaseName(Db.DatabaseName());
                q.SetSQL(QStringLiteral("SELECT MODE FROM Kestrabase_MODEDESC WHERE CompanyCode = :cc"));
                q.ParamByName(QStringLiteral("cc")).SetAsString(kMerado);
                q.Open();
                for (q.First(); !q.Eof(); q.Next())
                    modes.insert(q.Field(0)->AsString());
            };
            readModes();
            int done = 0;
            for (const TMapRow &m : map) {
                T = m.KestrabaseTableName;
                C = m.CompanyTableName;
                int line = 0;
                try {
                    if (BeforeTableHook())
                        BeforeTableHook()(T);
                    // The table's indexes go for the load; the product's rules also write constituents and the
                    // unresolved list, the groups unknown modes.
                    QStringList written{T};
                    if (IsTable(T, "Kestrabase_PRODUCT"))
                        written << QStringLiteral("Kestrabase_CONSTIT") << QStringLiteral("KRNUnresolvedActives");
                    else if (IsTable(T, "Kestrabase_Groups"))
                        written << QStringLiteral("Kestrabase_MODEDESC");
                    dbKestrabase::DropIndexes(written);
                    TParams del;
                    del.CreateParam(ftString, QStringLiteral("cc")).SetAsString(kMerado);
                    // Only this provider's rows go; those of other providers stay. The delete
                    // comes before the source is read, and a source that cannot be read brings the
                    // old rows back through the rollback.
                    Db.Execute(QStringLiteral("DELETE FROM ") + Bracketed(T) + QStringLiteral(" WHERE CompanyCode = :cc"),
                               &del);
                    const TSource src = sourceDb.isEmpty() ? ReadDbf(Import.SourceFolder + C + QStringLiteral(".dbf"))
                                                           : ReadAttached(sourceDb, T);
                    const std::vector<TColumn> columns = Columns(Db, T, src.Fields);
                    if (Import.ShowTableNames && Feedback.ProgressLabel)
                        Feedback.ProgressLabel(T + QStringLiteral(" / ") + C);
                    QStringList names;
                    std::vector<TFieldType> types;
                    for (const TColumn &c : columns) {
                        names << c.Name;
                        types.push_back(c.Type);
                    }
                    TTableInsert insert(Db, T, names, std::move(types));
                    const bool product = IsTable(T, "Kestrabase_PRODUCT");
                    if (product)
                        rules.LoadConstituents();
                    // Reads the source row by field name, which also reaches fields the
                    // destination table has no column for. A missing field gives a null, so the
                    // rules then see an empty text.
                    const auto sourceText = [&src](const QVariantList &Row, const char *Name) {
                        for (int s = 0; s < src.Fields.size(); ++s)
                            if (src.Fields[s].compare(QLatin1String(Name), Qt::CaseInsensitive) == 0)
                                return Row.value(s);
                        return QVariant();
                    };
                    const int total = int(src.Rows.size());
                    for (const QVariantList &sourceRow : src.Rows) {
                        TRow row(columns);
                        for (size_t i = 0; i < columns.size(); ++i)
                            if (columns[i].Source >= 0)
                                row.SetAt(int(i), sourceRow.value(columns[i].Source));
                        bool keep = true;
                        if (product) {
                            row.Set(QStringLiteral("PRODUCT"), ProperTrimmed(sourceText(sourceRow, "PRODUCT")));
                            row.Set(QStringLiteral("BRAND"), ProperTrimmed(sourceText(sourceRow, "BRAND")));
                            const auto field = [&row](const char *Name) {
                                return row.Has(QLatin1String(Name)) ? row.Get(QLatin1String(Name)) : QVariant();
                            };
                            row.Set(QStringLiteral("UNITID"),
                                    ExtractInfoFromField(KestrabaseTextRules::eitUnitID, field("MEASURE"), rules.Units()));
                            row.Set(QStringLiteral("CHEMTYPE"),
                                    ExtractInfoFromField(KestrabaseTextRules::eitChemType, field("USES"), rules.Units()));
                            row.Set(QStringLiteral("CHEMGROUP1"), ExtractInfoFromField(KestrabaseTextRules::eitChemGroup1,
                                                                                        field("USES"), rules.Units()));
                            row.Set(QStringLiteral("INDUSTRYTYPE"), QStringLiteral("V"));
                            // Must follow the setting of PRODUCT above: the rules get the tidied
                            // name as it will be stored, not the source's spelling.
                            rules.ExtractProductActives(row.Text(QStringLiteral("PRODUCT")),
                                                        row.Text(QStringLiteral("ADVANTAGES")));
                        } else if (IsTable(T, "Kestrabase_CONSTIT")) {
                            // Tidied exactly as in the product table, because the closing update
                            // matches constituents to products by name. A row without a name could
                            // match nothing and is skipped.
                            const QString name = ProperTrimmed(sourceText(sourceRow, "PRODUCT"));
                            row.Set(QStringLiteral("PRODUCT"), name);
                            keep = !name.isEmpty();
                        } else if (IsTable(T, "Kestrabase_COMPANY")) {
                            row.Set(QStringLiteral("BRAND"), ProperTrimmed(sourceText(sourceRow, "BRAND")));
                            const QVariant notes = row.Get(QStringLiteral("NOTES"));
                            if (!notes.isNull() && !notes.toString().isEmpty()) {
                                const TContactDetails d = ExtractContactDetails(notes.toString());
                                // Each column is overwritten only when the notes held such a line;
                                // otherwise a value copied from the source's own column stays.
                                if (d.HasEmail)
                                    row.Set(QStringLiteral("Email"), d.Email);
                                if (d.HasWebSite)
                                    row.Set(QStringLiteral("WebSite"), d.WebSite);
                                if (d.HasMobile)
                                    row.Set(QStringLiteral("Mobile"), d.Mobile);
                                row.Set(QStringLiteral("NOTES"), d.Notes);
                            }
                        } else if (IsTable(T, "Kestrabase_EFFECT")) {
                            keep = !sourceText(sourceRow, "CONSTITUEN").toString().trimmed().isEmpty() &&
                                   !sourceText(sourceRow, "PestName").toString().trimmed().isEmpty();
                        } else if (IsTable(T, "Kestrabase_Groups")) {
                            const QString mode = sourceText(sourceRow, "MODE").toString();
                            // A group must not point to a mode without a description, so an
                            // unknown one gets a placeholder row. Adding it to the set keeps it to
                            // one insert: three groups with the same new mode create a single row.
                            if (!modes.contains(mode)) {
                                TParams p;
                                p.CreateParam(ftString, QStringLiteral("m")).SetAsString(mode);
                                p.CreateParam(ftString, QStringLiteral("cc")).SetAsString(kMerado);
                                Db.Execute(QStringLiteral("INSERT INTO Kestrabase_MODEDESC (MODE, DESCRIPT, INFO, "
                                                          "CompanyCode) VALUES (:m, 'Unknown', 'Unknown', :cc)"),
                                           &p);
                                modes.insert(mode);
                            }
                        }
                        if (keep) {
                            // Set last, over anything copied from the source. Without it, rows
                            // from a source lacking the column would have no provider, and the
                            // delete of the next import would miss them and leave duplicates.
                            row.Set(QStringLiteral("CompanyCode"), kMerado);
                            insert.Insert(row.Values());
                        }
                        // Skipped rows count too, so the progress reaches 100. The error message
                        // shows rows finished, so a failure in the third row reports 2, and one
                        // before the first row reports 0.
                        ++line;
                        // The product is taken in 64 bits because line * 100 would overflow an int
                        // beyond about 21 million rows. The division rounds down: 3 of 8 rows
                        // gives 37.
                        Call(Feedback.TableProgress, total > 0 ? int(qint64(line) * 100 / total) : 0);
                    }
                    // The load has just replaced the provider's mode rows, so the cached set is
                    // out of date for any groups table that follows.
                    if (IsTable(T, "Kestrabase_MODEDESC"))
                        readModes();
                } catch (const std::exception &e) {
                    ShowMessageRequest(QString(), QStringLiteral("Error"),
                                       Import.Title + kBreak + QStringLiteral("Table : ") + T + QStringLiteral(" (") +
                                           C + QStringLiteral(")") + kBreak + QStringLiteral("Line : ") +
                                           QString::number(line) + kBreak + MessageOf(e),
                                       pmError, pmCenter);
                    failed = true;
                    // One failed table ends the whole import. The lambda then returns false and
                    // RunImport rolls back the tables loaded before it as well.
                    break;
                }
                ++done;
                Call(Feedback.OverallProgress, int(qint64(done) * 100 / qint64(map.size())));
            }
            Call(Feedback.TableProgress, 0);
            if (!failed)
                dbKestrabase::DropIndexes({QStringLiteral("Kestrabase_CONSTIT"), QStringLiteral("Kestrabase_REGISTRY")});
            // Copies each product's NRACODE to its constituent and registry rows. It waits until
            // the map is finished, as the order of the tables comes from the data and products may
            // be loaded after the others. Comparing CompanyCode keeps products of the same name
            // from different providers apart.
            if (!failed)
                for (const char *table : {"Kestrabase_CONSTIT", "Kestrabase_REGISTRY"})
                    Db.Execute(QStringLiteral("UPDATE %1 INNER JOIN Kestrabase_PRODUCT ON ((%1.Product = "
                                              "Kestrabase_PRODUCT.PRODUCT) AND (%1.CompanyCode = "
                                              "Kestrabase_PRODUCT.CompanyCode)) SET %1.NRACODE = "
                                              "Kestrabase_PRODUCT.NRACODE")
                                   .arg(QLatin1String(table)));
        } catch (const std::exception &e) {
            ForceDefaultCursor();
            ShowMessageRequest(QString(), QStringLiteral("Error"),
                               Import.Title + kBreak + QStringLiteral("(Table : ") + T + QStringLiteral(" (") + C +
                                   QStringLiteral("))") + kBreak + MessageOf(e),
                               pmError, pmCenter);
            failed = true;
        }
        // The error file is written every time, and shown when it says something.
        try {
            QStringList lines = rules.Errors;
            std::sort(lines.begin(), lines.end());
            // QSaveFile replaces the old error file only on commit, so a write that breaks off
            // leaves the previous one whole. The file lies outside the transaction and is kept
            // even when the import is rolled back.
            QSaveFile file(ErrorFileName());
            QDir().mkpath(QFileInfo(ErrorFileName()).path());
            if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
                for (const QString &l : lines)
                    file.write(l.toUtf8() + '\n');
                file.commit();
            }
            if (!lines.isEmpty())
                ShowImportLogDlg(ErrorFileName(), QString(), 0, 0, false);
        } catch (const std::exception &) {
        }
        return !failed;
    };
    const bool ok = RunImport(prepare, import, Feedback, idAsWritten);
    // Released only after RunImport returns, since the import callback reads from this connection.
    source.reset();
    return ok;
}

// Returns false without a message when there is no file, when it is still in use, or when the
// compaction itself throws; only failures around it are shown. The label is changed only if both
// callbacks are given, because its old caption has to be read first to be put back at the end.
bool CompactKestrabase(const std::function<QString()> &LabelCaption, const std::function<void(const QString &)> &SetLabel)
{
    PushCursorWait();
    QString kept;
    bool result = false;
    try {
        CloseChemicalDatabase();
        const QString path = DatabaseFile();
        // Tested after this program's own connections have been closed, so that they do not count
        // as use of the file. This early return must pop the cursor itself, as there is no guard
        // object here.
        if (path.isEmpty() || TEngine::IsDatabaseFileInUse(path)) {
            PopCursorWait();
            return false;
        }
        if (LabelCaption && SetLabel) {
            kept = LabelCaption();
            SetLabel(QStringLiteral("Compacting Data") + QStringLiteral(" :"));
        }
        try {
            TMDBUtil util;
            result = util.CompactDB(path);
        } catch (const std::exception &) {
            result = false;
        }
    } catch (const std::exception &e) {
        ShowMessageRequest(QString(), QStringLiteral("Error"), QStringLiteral("Compacting Data") + kBreak + MessageOf(e),
                           pmError, pmCenter);
        result = false;
    }
    if (LabelCaption && SetLabel)
        SetLabel(kept);
    PopCursorWait();
    return result;
}

} // namespace KestrabaseImport
