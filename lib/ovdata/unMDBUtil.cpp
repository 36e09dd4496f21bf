#include "lib/ovdata/unMDBUtil.h"

#include "platform/dbf/DbfTable.h"
#include "lib/ovutil/MessageHooks.h"
#include "platform/db/DB.h"
#include "platform/db/Engine.h"
#include "platform/db/SqlTranslator.h"
#include "platform/rtl/TextFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace {

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString NormalPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Replaces target by source in one step, durably (the one durable replace of the text file layer).
void AtomicReplace(const QString &source, const QString &target)
{
    if (const int error = TextFiles::PutFileInPlace(source, target))
        throw EInOutError(QStringLiteral("Unable to replace ") + target + QStringLiteral(": ") +
                              QString::fromLocal8Bit(std::strerror(error)),
                          error);
}

bool CopyOver(const QString &source, const QString &target)
{
    std::error_code ec;
    fs::copy_file(source.toStdString(), target.toStdString(), fs::copy_options::overwrite_existing, ec);
    return !ec;
}

void RemoveFile(const QString &name)
{
    std::error_code ignored;
    fs::remove(name.toStdString(), ignored);
}

// True when the process's connection has the file attached for a database that is in use.
bool IsOpenInEngine(const QString &fileName)
{
    TEngine &engine = TEngine::Instance();
    engine.DetachIdle();
    const QString wanted = NormalPath(fileName);
    const QString files =
        engine.Scalar(QStringLiteral("SELECT group_concat(file, char(10)) FROM pragma_database_list")).toString();
    for (const QString &file : files.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (NormalPath(file) == wanted)
            return true;
    return false;
}

void RefuseWhileOpen(const QString &fileName, const QString &action)
{
    if (IsOpenInEngine(fileName))
        throw EMDBUtil_Error(QStringLiteral("Unable to ") + action + QLatin1Char(' ') + fileName +
                             QStringLiteral(": the database is open."));
    // Another program's use shows in the lock file.
    if (TEngine::IsDatabaseFileInUse(fileName))
        throw EMDBUtil_Error(QStringLiteral("Unable to ") + action + QLatin1Char(' ') + fileName +
                             QStringLiteral(": the database is in use by another program."));
    if (!QFileInfo(fileName).isFile())
        throw EMDBUtil_Error(QStringLiteral("Could not find file ") + Quoted(fileName) + QLatin1Char('.'));
}

// The CREATE statement of a schema object, aimed at another schema (and optionally another name).
QString Retarget(const QString &createSql, const QString &schema, const QString &newName = QString())
{
    static const QRegularExpression head(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:TABLE|INDEX|VIEW|TRIGGER)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(createSql);
    if (!m.hasMatch())
        return QString();
    if (newName.isEmpty())
        return createSql.left(m.capturedEnd()) + SqlName(schema) + QLatin1Char('.') + createSql.mid(m.capturedEnd());
    const qsizetype paren = createSql.indexOf(QLatin1Char('('), m.capturedEnd());
    if (paren < 0)
        return QString();
    return createSql.left(m.capturedEnd()) + SqlName(schema) + QLatin1Char('.') + SqlName(newName) +
           QLatin1Char(' ') + createSql.mid(paren);
}

struct TSchemaObject {
    QString Type;
    QString Name;
    QString Sql;
};

std::vector<TSchemaObject> SchemaObjects(const QString &schema)
{
    TEngine &engine = TEngine::Instance();
    std::vector<TSchemaObject> out;
    const QString list = engine
                             .Scalar(QStringLiteral("SELECT group_concat(type || char(31) || name || char(31) || sql, "
                                                    "char(30)) FROM %1.sqlite_master WHERE sql IS NOT NULL AND name "
                                                    "NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
                                         .arg(SqlName(schema)))
                             .toString();
    for (const QString &row : list.split(QChar(30), Qt::SkipEmptyParts)) {
        const QStringList parts = row.split(QChar(31));
        if (parts.size() == 3)
            out.push_back({parts[0], parts[1], parts[2]});
    }
    return out;
}

// Copies what can still be read of one table: all at once, else row by row, skipping damaged rows.
void SalvageRows(const QString &from, const QString &to, const QString &table)
{
    TEngine &engine = TEngine::Instance();
    const QString target = SqlName(to) + QLatin1Char('.') + SqlName(table);
    const QString source = SqlName(from) + QLatin1Char('.') + SqlName(table);
    try {
        engine.Exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(target, source));
        return;
    } catch (const EDatabaseError &) {
        engine.Exec(QStringLiteral("DELETE FROM %1").arg(target));
    }
    QVariant last = std::numeric_limits<qint64>::min();
    for (;;) {
        QVariant next;
        try {
            next = engine.Scalar(QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ? ORDER BY rowid LIMIT 1").arg(source),
                                 {last});
        } catch (const EDatabaseError &) {
            return;
        }
        if (next.isNull())
            return;
        try {
            engine.Exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE rowid = ?").arg(target, source), {next});
        } catch (const EDatabaseError &) {
        }
        last = next;
    }
}

}  // namespace

namespace unMDBUtil {

const QString _PrefixForExternal = QStringLiteral("ZLNK_");

std::function<void(const QString &, const QString &)> ShowErrorHandler;

QString DeriveTempFileName(const QString &FileName, const QString &Suffix)
{
    const QString folder = SysUtils::ExtractFilePath(FileName);
    const QString name = SysUtils::ExtractFileName(FileName);
    QString result;
    const qsizetype firstDot = name.indexOf(QLatin1Char('.'));
    if (firstDot < 0)
        result = folder + Suffix;
    else
        result = folder + name.left(firstDot) + SysUtils::Trim(Suffix) + name.mid(name.lastIndexOf(QLatin1Char('.')));
    result = SysUtils::Trim(result);
    if (result.isEmpty())
        throw Exception(QStringLiteral("Unable to derive temporary file name."));
    return result;
}

qint64 GetFileSizeInBytes(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.size();
}

QString GetByteSizeFmt(qint64 ByteCount, int Decimals)
{
    if (ByteCount < 0)
        return QString();
    const QString format = QStringLiteral("%8.") + QString::number(Decimals) + QStringLiteral("f");
    if (ByteCount >= 1048576)
        return SysUtils::Format(format, {double(ByteCount) / 1048576.0}) + QStringLiteral("MB");
    return SysUtils::Format(format, {double(ByteCount) / 1024.0}) + QStringLiteral("KB");
}

void ShowError(const QString &Message)
{
    const int pending = errno;
    QString text = Message;
    if (pending != 0)
        text += QStringLiteral("\n\nMessage is...\n\n") + QString::fromLocal8Bit(std::strerror(pending)) +
                QLatin1Char('\n');
    const QString caption = QStringLiteral("Error");
    if (ShowErrorHandler)
        ShowErrorHandler(caption, text);
    else
        MessageHooks::Hooks().ShowMessage(TMessageKind::Critical, caption, text);
}

}  // namespace unMDBUtil

// ---------------------------------------------------------------------------------------------------------

TMDBUtil::TMDBUtil() = default;

TMDBUtil::~TMDBUtil()
{
    try {
        Release(m_source);
        Release(m_main);
    } catch (...) {
        // A transaction elsewhere keeps the file attached; the engine detaches idle files later.
    }
}

TMDBUtil::TAttached TMDBUtil::AttachFile(const QString &path, const QString &preferredSchema)
{
    TAttached file;
    file.Path = NormalPath(path);
    TEngine &engine = TEngine::Instance();
    const bool before = IsOpenInEngine(file.Path);
    file.Schema = engine.Attach(file.Path, preferredSchema);
    file.Owned = !before;
    return file;
}

void TMDBUtil::Release(TAttached &file)
{
    if (file.Schema.isEmpty())
        return;
    const TAttached held = file;
    file = TAttached();
    if (held.Owned)
        TEngine::Instance().Detach(held.Schema);
}

bool TMDBUtil::ConnectToDB(const QString &FileName)
{
    try {
        Release(m_main);
        if (!QFileInfo(FileName).isFile())
            return false;
        m_main = AttachFile(FileName, QStringLiteral("mdbmain"));
        // Opening reads the schema, so a file that is not a database fails here.
        TEngine::Instance().Scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(SqlName(m_main.Schema)));
        return true;
    } catch (const std::exception &) {
        try {
            Release(m_main);
        } catch (const std::exception &) {
        }
        return false;
    }
}

void TMDBUtil::SetConStatusDB(bool Value)
{
    if (Value == GetConStatusDB())
        return;
    if (Value) {
        const QString path = m_main.Path;
        ConnectToDB(path);
    } else {
        const QString path = m_main.Path;
        Release(m_main);
        m_main.Path = path;
    }
}

bool TMDBUtil::CompactDB(const QString &FileName)
{
    RefuseWhileOpen(FileName, QStringLiteral("compact"));
    const QString temp = unMDBUtil::DeriveTempFileName(FileName, QStringLiteral("_Compacted"));
    RemoveFile(temp);

    TEngine &engine = TEngine::Instance();
    TAttached file = AttachFile(FileName, QStringLiteral("mdbcompact"));
    try {
        engine.Exec(QStringLiteral("VACUUM %1 INTO ?").arg(SqlName(file.Schema)), {NormalPath(temp)});
    } catch (...) {
        Release(file);
        RemoveFile(temp);
        throw;
    }
    Release(file);

    if (QFileInfo(temp).isFile()) {
        const QString backup = FileName + QStringLiteral("_Bck");
        if (CopyOver(FileName, backup)) {
            AtomicReplace(temp, FileName);
            RemoveFile(backup);
        }
    }
    return true;
}

bool TMDBUtil::RepairDB(const QString &FileName)
{
    RefuseWhileOpen(FileName, QStringLiteral("repair"));
    TEngine &engine = TEngine::Instance();
    TAttached source = AttachFile(FileName, QStringLiteral("mdbrepair"));
    TAttached target;
    const QString temp = unMDBUtil::DeriveTempFileName(FileName, QStringLiteral("_Repaired"));
    try {
        const QString check =
            engine.Scalar(QStringLiteral("PRAGMA %1.integrity_check(1)").arg(SqlName(source.Schema))).toString();
        if (check.compare(QStringLiteral("ok"), Qt::CaseInsensitive) == 0) {
            Release(source);
            return true;
        }
        RemoveFile(temp);
        target = AttachFile(temp, QStringLiteral("mdbrepaired"));
        const std::vector<TSchemaObject> objects = SchemaObjects(source.Schema);
        for (const TSchemaObject &o : objects) {
            if (o.Type != QLatin1String("table"))
                continue;
            engine.Exec(Retarget(o.Sql, target.Schema));
            SalvageRows(source.Schema, target.Schema, o.Name);
        }
        try {
            engine.Exec(QStringLiteral("INSERT INTO %1.sqlite_sequence SELECT * FROM %2.sqlite_sequence")
                            .arg(SqlName(target.Schema), SqlName(source.Schema)));
        } catch (const EDatabaseError &) {
            // No counters in the file.
        }
        // Indexes are built afresh from the salvaged rows; a damaged definition is left out.
        for (const TSchemaObject &o : objects) {
            if (o.Type == QLatin1String("table"))
                continue;
            try {
                engine.Exec(Retarget(o.Sql, target.Schema));
            } catch (const EDatabaseError &) {
            }
        }
        Release(target);
        Release(source);
    } catch (...) {
        try {
            Release(target);
            Release(source);
        } catch (...) {
        }
        RemoveFile(temp);
        throw;
    }

    const QString backup = FileName + QStringLiteral("_Bck");
    if (!CopyOver(FileName, backup)) {
        RemoveFile(temp);
        throw EMDBUtil_Error(QStringLiteral("Unable to keep a copy of ") + FileName + QStringLiteral(" as ") + backup);
    }
    AtomicReplace(temp, FileName);
    return true;
}

bool TMDBUtil::CreateMDB(const QString &FileName)
{
    if (QFileInfo::exists(FileName))
        return false;
    TAttached file = AttachFile(FileName, QStringLiteral("mdbcreate"));
    try {
        TEngine::Instance().EnsureCatalog(file.Schema);
    } catch (...) {
        Release(file);
        throw;
    }
    Release(file);
    return true;
}

bool TMDBUtil::ConnectToDBDos(const QString &SourcePath, const QString &Connect)
{
    const QString failure = QStringLiteral("Unable To Connect to Database : ") + SourcePath;
    // Folders of dBase files need the dBase reader, which this build does not have.
    if (Connect.startsWith(QStringLiteral("dBASE"), Qt::CaseInsensitive) || !QFileInfo(SourcePath).isFile())
        throw Exception(failure);
    try {
        Release(m_source);
        m_source = AttachFile(SourcePath, QStringLiteral("mdbsource"));
        TEngine::Instance().Scalar(
            QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(SqlName(m_source.Schema)));
    } catch (const std::exception &) {
        try {
            Release(m_source);
        } catch (const std::exception &) {
        }
        throw Exception(failure);
    }
    m_source.Path = NormalPath(SourcePath);
    m_sourceConnect = Connect;
    return true;
}

void TMDBUtil::SetConStatusDBDos(bool Value)
{
    if (Value == GetConStatusDBDos())
        return;
    if (Value) {
        ConnectToDBDos(m_source.Path, m_sourceConnect);
    } else {
        const QString path = m_source.Path;
        Release(m_source);
        m_source.Path = path;
    }
}

int TMDBUtil::GetDBDosTableCount()
{
    if (!m_haveTables)
        CreateListOfTbls(m_source.Schema);
    return static_cast<int>(m_tables.size());
}

void TMDBUtil::CreateListOfTbls(const QString &Schema)
{
    m_tables = TEngine::Instance().TableNames(Schema, false, false);
    m_haveTables = true;
}

void TMDBUtil::DestroyListOfTbls()
{
    m_tables.clear();
    m_haveTables = false;
}

void TMDBUtil::CopyLinkedTable(const QString &sourcePath, const QString &sourceTable, const QString &linkName,
                               const QString &connectText)
{
    TEngine &engine = TEngine::Instance();
    TAttached source = AttachFile(sourcePath, QStringLiteral("mdblink"));
    try {
        const QString createSql = engine
                                      .Scalar(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' "
                                                             "AND name = ? COLLATE NOCASE")
                                                  .arg(SqlName(source.Schema)),
                                              {sourceTable})
                                      .toString();
        const QString create = Retarget(createSql, m_main.Schema, linkName);
        if (create.isEmpty())
            throw EDatabaseError(QStringLiteral("Table ") + Quoted(sourceTable) + QStringLiteral(" not found"));
        engine.Exec(create);
        engine.Exec(QStringLiteral("INSERT INTO %1.%2 SELECT * FROM %3.%4")
                        .arg(SqlName(m_main.Schema), SqlName(linkName), SqlName(source.Schema), SqlName(sourceTable)));
        // The source's column types come along, so dates and Yes/No fields read as they did there.
        if (engine.TableExists(source.Schema, CatalogNames::Columns))
            engine.Exec(QStringLiteral("INSERT OR REPLACE INTO %1.MSysColumns (TableName, ColumnName, EngineType, Size, "
                                       "Required, DefaultValue, TimeOnly) SELECT ?, ColumnName, EngineType, Size, "
                                       "Required, DefaultValue, TimeOnly FROM %2.MSysColumns WHERE TableName = ?")
                            .arg(SqlName(m_main.Schema), SqlName(source.Schema)),
                        {linkName, sourceTable});
        engine.Exec(QStringLiteral("INSERT OR REPLACE INTO %1.MSysLinks (Name, SourcePath, SourceTable, Connect) "
                                   "VALUES (?, ?, ?, ?)")
                        .arg(SqlName(m_main.Schema)),
                    {linkName, NormalPath(sourcePath), sourceTable, connectText});
    } catch (...) {
        Release(source);
        throw;
    }
    Release(source);
}

void TMDBUtil::EstLinkDosDBtoDB(const QString &FileName, const QString &SourcePath, const QString &Connect,
                                bool JetSource)
{
    m_tableDef.clear();
    if (Connect.startsWith(QStringLiteral("dBASE"), Qt::CaseInsensitive)) {
        LinkDBaseFolder(FileName, SourcePath, Connect);
        return;
    }
    if (!GetConStatusDBDos())
        ConnectToDBDos(SourcePath, Connect);
    DestroyListOfTbls();
    GetDBDosTableCount();
    SetConStatusDBDos(false);
    FreeLinkDosDBtoDB(FileName);

    const QString crlf = QStringLiteral("\r\n");
    for (const QString &name : m_tables) {
        const QString linkName = m_prefix + name;
        const QString connectText = JetSource ? QString(QStringLiteral(";DATABASE=") + SourcePath + QLatin1Char(';'))
                                              : QString(Connect + QStringLiteral("DATABASE=") + SourcePath);
        const QString shownName = JetSource ? linkName : name;
        m_tableDef = linkName;
        try {
            CopyLinkedTable(SourcePath, name, linkName, connectText);
        } catch (const EDatabaseError &e) {
            m_tableDef.clear();
            throw Exception(crlf + QStringLiteral("Unable to connect to DBase File:") + crlf + QStringLiteral("Table : ") +
                            shownName + crlf + QStringLiteral("Error : ") + crlf + e.Message());
        } catch (const std::exception &) {
            m_tableDef.clear();
            throw Exception(QStringLiteral("Unable to connect to DBase File:") + crlf + QStringLiteral("Table : ") +
                            shownName + QLatin1Char('\n'));
        }
        m_tableDef.clear();
    }
    TEngine::Instance().ClearTranslationCache();
}

void TMDBUtil::LinkDBaseFolder(const QString &FileName, const QString &Folder, const QString &Connect)
{
    if (!QFileInfo(Folder).isDir())
        throw Exception(QStringLiteral("Unable To Connect to Database : ") + Folder);
    FreeLinkDosDBtoDB(FileName);
    const QString crlf = QStringLiteral("\r\n");
    const QFileInfoList tables =
        QDir(Folder).entryInfoList({QStringLiteral("*.dbf")}, QDir::Files | QDir::Readable, QDir::Name);
    // The folder's tables are the source's table list.
    m_tables.clear();
    for (const QFileInfo &table : tables)
        m_tables << table.completeBaseName();
    m_haveTables = true;
    for (const QFileInfo &table : tables) {
        const QString name = table.completeBaseName();
        const QString linkName = m_prefix + name;
        m_tableDef = linkName;
        try {
            CopyDBaseTable(table.absoluteFilePath(), linkName, Connect + QStringLiteral("DATABASE=") + Folder);
        } catch (const std::exception &e) {
            m_tableDef.clear();
            const auto *known = dynamic_cast<const Exception *>(&e);
            throw Exception(crlf + QStringLiteral("Unable to connect to DBase File:") + crlf + QStringLiteral("Table : ") +
                            name + crlf + QStringLiteral("Error : ") + crlf +
                            (known ? known->Message() : QString::fromUtf8(e.what())));
        }
        m_tableDef.clear();
    }
    TEngine::Instance().ClearTranslationCache();
}

void TMDBUtil::CopyDBaseTable(const QString &TablePath, const QString &LinkName, const QString &ConnectText)
{
    const DbfTable::TTable table = DbfTable::Read(TablePath);
    TEngine &engine = TEngine::Instance();
    const QString target = SqlName(m_main.Schema) + QLatin1Char('.') + SqlName(LinkName);
    struct TColumn {
        QString EngineType;
        int Size;
    };
    std::vector<TColumn> columns;
    QStringList defs, marks;
    for (const DbfTable::TField &field : table.Fields) {
        // Whole numbers that fit a long stay whole, so that keys read as they were written.
        const bool whole = field.Type == 'N' && field.Decimals == 0 && field.Length <= 9;
        const TColumn c = whole                                     ? TColumn{QStringLiteral("long"), 0}
                          : field.Type == 'N' || field.Type == 'F' ? TColumn{QStringLiteral("double"), 0}
                          : field.Type == 'D'                    ? TColumn{QStringLiteral("datetime"), 0}
                          : field.Type == 'L'                    ? TColumn{QStringLiteral("yesno"), 0}
                          : field.Type == 'M'                    ? TColumn{QStringLiteral("memo"), 0}
                                                                 : TColumn{QStringLiteral("text"), field.Length};
        columns.push_back(c);
        defs << SqlName(field.Name) + QLatin1Char(' ') + SqlTranslator::DeclaredType(c.EngineType, c.Size);
        marks << QStringLiteral("?");
    }
    engine.BeginTransaction(this, m_main.Schema);
    try {
        engine.Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(target, defs.join(QStringLiteral(", "))));
        const QString insert = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(target, marks.join(QStringLiteral(", ")));
        // One statement prepared for every row.
        TStatement statement(engine.Handle(), insert);
        for (const QVariantList &row : table.Rows) {
            for (int i = 0; i < row.size(); ++i)
                statement.Bind(i + 1, row[i]);
            while (statement.Step()) {
            }
            statement.Reset();
        }
        engine.EnsureCatalog(m_main.Schema);
        for (size_t i = 0; i < table.Fields.size(); ++i)
            engine.Exec(QStringLiteral("INSERT OR REPLACE INTO %1.MSysColumns (TableName, ColumnName, EngineType, Size, "
                                       "Required, DefaultValue, TimeOnly) VALUES (?, ?, ?, ?, 0, NULL, 0)")
                            .arg(SqlName(m_main.Schema)),
                        {LinkName, table.Fields[i].Name, columns[i].EngineType, columns[i].Size});
        engine.Exec(QStringLiteral("INSERT OR REPLACE INTO %1.MSysLinks (Name, SourcePath, SourceTable, Connect) "
                                   "VALUES (?, ?, ?, ?)")
                        .arg(SqlName(m_main.Schema)),
                    {LinkName, NormalPath(TablePath), QFileInfo(TablePath).completeBaseName(), ConnectText});
        engine.CommitTransaction(this);
    } catch (...) {
        engine.RollbackTransaction(this);
        engine.ForgetTable(m_main.Schema, LinkName);
        throw;
    }
}

void TMDBUtil::FreeLinkDosDBtoDB(const QString &FileName)
{
    if (!GetConStatusDB() && !ConnectToDB(FileName))
        throw Exception(QStringLiteral("Cannot Connect to DataBase"));
    TEngine &engine = TEngine::Instance();
    engine.EnsureCatalog(m_main.Schema);
    const QString names =
        engine.Scalar(QStringLiteral("SELECT group_concat(Name, char(30)) FROM %1.MSysLinks").arg(SqlName(m_main.Schema)))
            .toString();
    for (const QString &name : names.split(QChar(30), Qt::SkipEmptyParts)) {
        engine.Exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(SqlName(m_main.Schema), SqlName(name)));
        engine.ForgetTable(m_main.Schema, name);
        engine.Exec(QStringLiteral("DELETE FROM %1.MSysLinks WHERE Name = ?").arg(SqlName(m_main.Schema)), {name});
    }
    engine.ClearTranslationCache();
}

QString TMDBUtil::SQLDate(TDateTime Date)
{
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Date, y, m, d);
    return QStringLiteral("#%1/%2/%3#").arg(m).arg(d).arg(y, 4, 10, QLatin1Char('0'));
}

QString TMDBUtil::SQLDateStr(const QString &DateText)
{
    return SQLDate(SysUtils::StrToDateTime(DateText));
}

QString TMDBUtil::SQLDateTime(TDateTime Date)
{
    QString text = SQLDate(Date);
    text.insert(text.size() - 1, QLatin1Char(' '));
    return text;
}

QString TMDBUtil::SQLDateAndTime(TDateTime Date)
{
    QString text = SQLDate(Date);
    text.insert(text.size() - 1, QLatin1Char(' ') + SysUtils::FormatDateTime(QStringLiteral("hh.nn.ss"), Date));
    return text;
}
