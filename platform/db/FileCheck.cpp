#include "platform/db/FileCheck.h"

#include "platform/db/DB.h"
#include "platform/db/Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace FileCheck {
namespace {

// The connection ends however the check does.
struct TConnection {
    sqlite3 *Db = nullptr;
    ~TConnection() { sqlite3_close_v2(Db); }
};

QString ErrorOf(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Runs a statement to its end; the rows' first column when Keep, and the error in Error.
QStringList Rows(sqlite3 *db, const QString &sql, QString &Error, bool Keep = true)
{
    QStringList rows;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        Error = ErrorOf(db);
        sqlite3_finalize(stmt);
        return rows;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        if (Keep)
            rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    if (rc != SQLITE_DONE)
        Error = ErrorOf(db);
    sqlite3_finalize(stmt);
    return rows;
}

// The last statement failed on a lock another connection holds, not on what the file holds.
bool HeldByAnother(sqlite3 *db)
{
    const int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

QString Quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// A commit the program did not finish (it was killed) leaves its journal beside the file: the file may then be
// short of pages or hold part of the commit until the next opening rolls it back, so it is not judged yet.
bool Recovering(const QString &Path)
{
    const QFileInfo journal(Path + QStringLiteral("-journal"));
    return journal.exists() && journal.size() > 0;
}

constexpr int HeaderSize = 100;

// What a database file's first page says against the file: a database header, and all the pages it counts there.
TFileCheck JudgedHeader(const QString &Path, const QByteArray &header, qint64 fileSize)
{
    TFileCheck result;
    const auto number = [&header](int at, int bytes) {
        quint32 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | quint8(header[at + i]);
        return v;
    };
    if (header.size() < HeaderSize || !header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
        result.Damaged = true;
        result.Problem = QStringLiteral("file is not a database");
        return result;
    }
    const quint32 size = number(16, 2) == 1 ? 65536 : number(16, 2);
    const quint32 pages = number(28, 4);
    // The page count is valid only while the change counter matches its version-valid-for number.
    if (size >= 512 && number(24, 4) == number(92, 4) && qint64(pages) * size > fileSize) {
        result.Damaged = true;
        result.Problem = QStringLiteral("the file holds %1 of its %2 pages").arg(fileSize / size).arg(pages);
        result.Tables = Check(Path).Tables;
    }
    return result;
}

} // namespace

TFileCheck Check(const QString &Path)
{
    TFileCheck result;
    if (Recovering(Path))
        return result;
    TConnection c;
    if (sqlite3_open_v2(QFile::encodeName(Path).constData(), &c.Db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        result.Damaged = true;
        result.Problem = ErrorOf(c.Db);
        return result;
    }
    // Another program (or another copy of this one) writing the file holds its lock a moment: the check waits for
    // it as every reader does, and a file still held after that is not judged, since it cannot be read whole.
    sqlite3_busy_timeout(c.Db, 10000);
    QString error;
    const QStringList found = Rows(c.Db, QStringLiteral("PRAGMA quick_check(10)"), error);
    if (error.isEmpty() && found == QStringList{QStringLiteral("ok")})
        return result;
    if (!error.isEmpty() && HeldByAnother(c.Db))
        return result;
    result.Damaged = true;
    result.Problem = error.isEmpty() ? found.value(0) : error;
    error.clear();
    const QStringList tables =
        Rows(c.Db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"), error);
    for (const QString &table : tables) {
        // The table's own pages, not an index of it, are read through.
        QString failed;
        Rows(c.Db, QStringLiteral("SELECT * FROM %1 NOT INDEXED").arg(Quoted(table)), failed, false);
        if (!failed.isEmpty())
            result.Tables << table;
    }
    return result;
}

TFileCheck CheckHeader(const QString &Path)
{
    QFile f(Path);
    if (Recovering(Path) || !f.open(QIODevice::ReadOnly) || f.size() == 0)
        return {};
    const QByteArray header = f.read(HeaderSize);
    const qint64 size = f.size();
    f.close();
    return JudgedHeader(Path, header, size);
}

TFileCheck CheckOpening(const QString &Path, const QString &Schema)
{
    if (Recovering(Path) || !QFileInfo::exists(Path))
        return {};
    QString attached;
    bool already = false;
    try {
        // A file attached already is read as it is, its attachment left as it was.
        attached = TEngine::Instance().SchemaOfFile(Path);
        already = !attached.isEmpty();
        if (!already)
            attached = TEngine::Instance().Attach(Path, Schema);
    } catch (const EDBEngineError &e) {
        // Another program holding the file past the wait: not judged, as a reader could not read it whole.
        const int code = e.ErrorCode() & 0xff;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            return {};
        // SQLite refuses to attach a file that is no database, or whose header counts pages it does not hold:
        // what its header says is the finding (read from the file itself, since nothing of it is attached).
        TFileCheck result = CheckHeader(Path);
        if (!result.Damaged) {
            result.Damaged = true;
            result.Problem = e.Message().section(QLatin1Char('\n'), 0, 0);
            result.Tables = Check(Path).Tables;
        }
        return result;
    } catch (const EDatabaseError &) {
        // No attachment to be had (the engine cannot start, too many files are attached): the file itself is read.
        return CheckHeader(Path);
    }
    TEngine &engine = TEngine::Instance();
    QByteArray header;
    qint64 size = 0;
    TFileCheck result;
    if (engine.ReadFileStart(attached, HeaderSize, header, size) && size > 0)
        result = JudgedHeader(Path, header, size);
    // A file attached for the check alone is kept for the database that opens it next (while the engine holds its
    // attachments) or let go now (not inside a transaction, which holds it); a damaged one is let go at once, so
    // that it can be put aside.
    if (!already && !engine.AnyTransaction()) {
        if (result.Damaged)
            engine.DetachFile(Path);
        else
            engine.Release(attached);
    }
    return result;
}

QString DamageText(const QString &Path, const TFileCheck &Check)
{
    QString text = QStringLiteral("The data file %1 is damaged").arg(QDir::toNativeSeparators(Path));
    if (Check.Tables.size() == 1)
        text += QStringLiteral(", in its table %1").arg(Check.Tables.first());
    else if (!Check.Tables.isEmpty())
        text += QStringLiteral(", in its tables %1").arg(Check.Tables.join(QStringLiteral(", ")));
    return text + QLatin1Char('.');
}

} // namespace FileCheck
