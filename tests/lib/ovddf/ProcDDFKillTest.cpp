// A schema application killed at any statement must leave every table, view and index either whole or as it was,
// and the next run must finish the file exactly as an uninterrupted run does.
//
// The child process applies a schema and kills itself with SIGKILL when the connection starts its k-th statement
// (trigger programs included); a first child run without a kill counts the statements, and the kill points are
// spread evenly over them. After each kill the parent compares every table with the same table of a reference
// file, then applies the schema again and compares the whole file.
#include "lib/ovddf/ProcDDFAccess.h"

#include "lib/ovdata/DBAlias.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovxml/ovXML.h"
#include "platform/db/DBTables.h"
#include "platform/db/Engine.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>

namespace {

// The child is the test binary itself, so its arguments travel as environment variables: RunChild
// sets the three, and DDFKillChild.Apply reads them and skips when the file variable is empty.
const char *const FileEnv = "VEK_DDF_KILL_FILE";
const char *const SchemaEnv = "VEK_DDF_KILL_SCHEMA";
const char *const KillAtEnv = "VEK_DDF_KILL_AT";
// WriteSchema puts this text into the schema's time stamps, and the rebuild test makes a newer
// schema by replacing it in the written file. The two must keep the same spelling, or the
// replacement finds nothing.
const QString Stamp = QStringLiteral("20240301T10:20:30");

int g_statements = 0;
// Zero means count only: CountStatement increments before it compares, so the counter is at least
// 1 when it is tested and never equals 0.
int g_killAt = 0;

// SQLite calls this when a statement starts, so a kill at k leaves k - 1 statements started before
// it and the k-th not yet run. SIGKILL cannot be caught: no destructor, rollback or buffer flush
// softens the stop. SQLite ignores the returned value.
int CountStatement(unsigned, void *, void *, void *)
{
    if (++g_statements == g_killAt)
        std::raise(SIGKILL);
    return 0;
}

// Nobody can answer a dialog in a test run, so both questions are answered with a stop. A failed
// rebuild or query then ends the application instead of waiting or being skipped over.
class TAbortingDialogs : public TDDFDialogs {
public:
    TDDFRebuildAnswer RebuildFailed(const QString &, const QString &) override { return draAbort; }
    bool ContinueQueries(const QString &) override { return false; }
};

// Tables of the kinds the program's schemas hold: a counter key with unique and plain indexes, a text key beside a
// counter, Yes/No and time columns, and a table without indexes.
QString TableText(int n, bool changed)
{
    // The table number picks the kind, so 120 tables give 40 of each and 12 give 4 of each. Each
    // kind differs between its two texts in both columns and indexes; the rebuild test relies on
    // this when it expects one slow change per table.
    switch (n % 3) {
    case 0:
        // The changed text widens Code from 10 to 20 and Name from 40 to 60, sets the last field
        // of Qty to 1 and adds Code to the ByName index. The widths only grow, so the rows already
        // stored still fit.
        return changed ? QStringLiteral("ID,A,0,0\r\nCode,S,20,1\r\nName,S,60,0\r\nActive,B,0,0\r\nQty,L,0,1\r\n"
                                        "Amount,F,0,0\r\nWhen,D,0,0\r\nNotes,M,0,0\r\nIndexes:\r\nPrimaryKey,ID,PU\r\n"
                                        "ByCode,Code,U\r\nByName,Name;Code,")
                       : QStringLiteral("ID,A,0,0\r\nCode,S,10,1\r\nName,S,40,0\r\nActive,B,0,0\r\nQty,L,0,0\r\n"
                                        "Amount,F,0,0\r\nWhen,D,0,0\r\nNotes,M,0,0\r\nIndexes:\r\nPrimaryKey,ID,PU\r\n"
                                        "ByCode,Code,U\r\nByName,Name,");
    case 1:
        return changed ? QStringLiteral("Code,S,10,1\r\nSeq,A,0,0\r\nFlag,B,0,0\r\nStart,T,0,0\r\nClientID,L,0,0\r\n"
                                        "Size,N,0,1\r\nIndexes:\r\nPrimaryKey,Code,PU\r\nBySeq,Seq,D")
                       : QStringLiteral("Code,S,10,1\r\nSeq,A,0,0\r\nFlag,B,0,0\r\nStart,T,0,0\r\nClientID,L,0,0\r\n"
                                        "Size,L,0,0\r\nIndexes:\r\nPrimaryKey,Code,PU\r\nBySeq,Seq,");
    default:
        // This kind starts with no index section at all and gains its first index here, which
        // covers the step from an unindexed table to an indexed one.
        return changed ? QStringLiteral("A,L,0,1\r\nB,S,15,0\r\nIndexes:\r\nByA,A,")
                       : QStringLiteral("A,L,0,0\r\nB,S,5,0");
    }
}

QString WriteSchema(const QString &path, int tables, bool changed)
{
    QByteArray xml = "<dbSchema Type=\"MSAccess\">\r\n<Contents>\r\n<Database Name=\"Main\" TimeStamp=\"" +
                     Stamp.toLatin1() + "\" />\r\n</Contents>\r\n<Database Name=\"Main\" TimeStamp=\"" +
                     Stamp.toLatin1() + "\">\r\n<Tables TimeStamp=\"" + Stamp.toLatin1() + "\">\r\n";
    for (int i = 0; i < tables; ++i)
        xml += "<Definition Name=\"Table" + QByteArray::number(i) + "\">" +
               ovXML::XMLEscape(TableText(i, changed)).toLatin1() + "</Definition>\r\n";
    xml += "<Definition Name=\"ZDDFInfo\">VersionDate,D,0,0</Definition>\r\n</Tables>\r\n<Views TimeStamp=\"" +
           Stamp.toLatin1() + "\">\r\n";
    // A view that reads Table0, so rebuilding that table has to cope with a view depending on its
    // Code and Name columns.
    xml += "<Definition Name=\"qCodes\">SELECT Code, Name FROM Table0</Definition>\r\n";
    // An action query is not stored as a view in sqlite_master. Objects therefore does not list
    // it, and both tests add its name by hand before taking signatures.
    xml += "<Definition Name=\"qBump\">UPDATE Table0 SET Qty = Qty + 1</Definition>\r\n";
    xml += "</Views>\r\n</Database>\r\n</dbSchema>\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size())
        throw Exception(QStringLiteral("Cannot write ") + path);
    return path;
}

// A kill can leave a rollback journal beside the database. If it stayed while a fresh file took
// the same name, SQLite would play the old pages back into the new file, so both go together. A
// file that does not exist is no error here.
void RemoveFile(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Runs the child on a file; the number of statements it ran when it finished, -1 when it was killed.
int RunChild(const QString &file, const QString &schema, int killAt)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(FileEnv), file);
    env.insert(QString::fromLatin1(SchemaEnv), schema);
    env.insert(QString::fromLatin1(KillAtEnv), QString::number(killAt));
    child.setProcessEnvironment(env);
    // The path /proc/self/exe resolves to the running test program, and the filter limits the
    // child to the one test that applies the schema. The kill tests therefore do not start
    // themselves again.
    child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=DDFKillChild.Apply")});
    if (!child.waitForStarted() || !child.waitForFinished(300000))
        throw Exception(QStringLiteral("The child did not run"));
    // QProcess reports a process ended by a signal as CrashExit. This has to be tested before the
    // output is read, because a killed child never reaches the line that prints the count.
    if (child.exitStatus() == QProcess::CrashExit)
        return -1;
    const QByteArray out = child.readAllStandardOutput();
    const int at = out.indexOf("statements ");
    if (child.exitCode() != 0 || at < 0)
        throw Exception(QStringLiteral("The child failed:\n") + QString::fromUtf8(out));
    // The marker "statements " is 11 characters long, so the number starts at + 11 and ends at the
    // line break: "statements 5321" gives 5321. The text must match the printf in the child test.
    return out.mid(at + 11).split('\n').first().toInt();
}

// A file opened in this process for checking or applying, closed (and detached) at the end.
class TOpenFile {
public:
    explicit TOpenFile(const QString &path)
    {
        static int n = 0;
        // Each opening gets a fresh alias, KillCheck1, KillCheck2 and so on, so a file opened in a
        // later round never shares a name with one attached before.
        Alias = QStringLiteral("KillCheck%1").arg(++n);
        DBAlias::SetUserDatabaseAlias(Alias, path);
        Db = TAccessDDF::OpenDatabase(Alias);
    }
    ~TOpenFile()
    {
        // The database object goes first, because it was opened through the alias that the next
        // line deletes.
        Db.reset();
        DBAlias::DeleteDatabaseAlias(Alias, true);
    }
    // The text must hold %1 where the attached schema's name belongs. One database connection
    // serves several attached files, so an unqualified table name could be looked up in another
    // one.
    QString Scalar(const QString &sql, const QVariantList &binds = {})
    {
        return TEngine::Instance().Scalar(sql.arg(SqlName(Db->Schema())), binds).toString();
    }
    // The rows of a two-column read, the first column folded as the key; null values are left out, as
    // group_concat leaves them out.
    QList<std::pair<QString, QString>> Pairs(const QString &sql)
    {
        sqlite3_stmt *st = nullptr;
        const QByteArray text = sql.toUtf8();
        // Unlike Scalar, this takes finished SQL with the schema name already filled in. When
        // preparing fails SQLite leaves the statement null, so there is nothing to finalize before
        // the throw.
        if (sqlite3_prepare_v2(TEngine::Instance().Handle(), text.constData(), int(text.size()), &st, nullptr) !=
            SQLITE_OK)
            throw Exception(QStringLiteral("Cannot read: ") + sql);
        QList<std::pair<QString, QString>> rows;
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_type(st, 1) != SQLITE_NULL)
                rows.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                             QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))});
        sqlite3_finalize(st);
        return rows;
    }
    QStringList Objects()
    {
        const QString all =
            Scalar(QStringLiteral("SELECT group_concat(name, '|') FROM (SELECT name FROM %1.sqlite_master "
                                  "WHERE type IN ('table', 'view') AND name NOT LIKE 'MSys%' AND name "
                                  "NOT LIKE 'sqlite%' ORDER BY name)"));
        // Splitting an empty string would give a list with one empty name, so a file without
        // objects is answered with an empty list instead. The query sorts the names, which lets
        // two lists be compared directly.
        return all.isEmpty() ? QStringList() : all.split(u'|');
    }
    // Everything the file holds about one table or view: its schema objects, catalogue rows, counters and rows.
    // Empty when the file holds nothing of it.
    QString Signature(const QString &name, bool withRows = true) { return Signatures({name}, withRows).value(name); }
    // The signatures of many at once: each catalogue is read in one pass (grouped by the name it belongs to, folded
    // as the catalogues compare names) inside one read, rather than one question per name and catalogue.
    QMap<QString, QString> Signatures(const QStringList &names, bool withRows = true)
    {
        TEngine &engine = TEngine::Instance();
        engine.BeginTransaction(this);
        // Joins the values of each key in the order the query returns them, so the ORDER BY in
        // each query decides the text. Without a fixed order two equal files could give different
        // signatures.
        const auto grouped = [&](const QString &sql, const QString &separator) {
            QMap<QString, QStringList> values;
            for (const auto &[key, value] : Pairs(sql.arg(SqlName(Db->Schema()))))
                values[key] << value;
            QMap<QString, QString> out;
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                out.insert(it.key(), it.value().join(separator));
            return out;
        };
        const QString nl = QStringLiteral("\n");
        // Grouping by tbl_name puts a table's indexes and triggers under the table itself.
        // Automatic indexes have a null sql, and one null makes the whole concatenation null,
        // which Pairs drops; ifnull keeps those indexes in the signature.
        const QMap<QString, QString> objects = grouped(
            QStringLiteral("SELECT lower(tbl_name), type || ' ' || name || ' ' || ifnull(sql, '') FROM "
                           "%1.sqlite_master ORDER BY 1, type, name"),
            nl);
        const QMap<QString, QString> columns = grouped(
            QStringLiteral("SELECT lower(TableName), ColumnName || ',' || EngineType || ',' || Size || ',' || "
                           "Required || ',' || ifnull(DefaultValue, '') || ',' || ifnull(TimeOnly, '') FROM "
                           "%1.MSysColumns ORDER BY 1, ColumnName"),
            nl);
        const QMap<QString, QString> indexes =
            grouped(QStringLiteral("SELECT lower(TableName), IndexName || ',' || PhysicalName || ',' || Fields || "
                                   "',' || IsPrimary || IsUnique || IsDescending FROM %1.MSysIndexes ORDER BY 1, "
                                   "IndexName"),
                    nl);
        const QMap<QString, QString> counters =
            grouped(QStringLiteral("SELECT lower(TableName), ColumnName || ',' || NextValue FROM %1.MSysCounters "
                                   "ORDER BY 1, ColumnName"),
                    nl);
        const QMap<QString, QString> queries = grouped(
            QStringLiteral("SELECT lower(Name), SqlText || ',' || Kind FROM %1.MSysQueries ORDER BY 1, rowid"),
            QStringLiteral(","));
        // SQLite creates sqlite_sequence only with the first AUTOINCREMENT table. Reading it in a
        // file without one would fail to prepare and throw, so its presence is asked first.
        const bool sequences =
            Scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name = 'sqlite_sequence'")) == u"1";
        // The first row a name matches, as a look-up by name reads it.
        QMap<QString, QString> counted;
        if (sequences)
            for (const auto &[key, seq] :
                 Pairs(QStringLiteral("SELECT lower(name), seq FROM %1.sqlite_sequence ORDER BY rowid DESC")
                           .arg(SqlName(Db->Schema()))))
                counted.insert(key, seq);
        // Rows are read only for names that are tables. A view is compared by its definition,
        // since its rows merely repeat those of the table beneath it.
        QSet<QString> tables;
        for (const auto &[key, type] :
             Pairs(QStringLiteral("SELECT lower(name), type FROM %1.sqlite_master").arg(SqlName(Db->Schema()))))
            if (type == u"table")
                tables.insert(key);
        QMap<QString, QString> out;
        for (const QString &name : names) {
            const QString key = name.toLower();
            // A name missing from a catalogue gives an empty part, which keeps the others in their
            // places. A table that exists without its column or index entries therefore differs
            // from a whole one.
            QStringList parts = {objects.value(key), columns.value(key), indexes.value(key), counters.value(key),
                                 queries.value(key)};
            if (sequences)
                parts << counted.value(key);
            if (withRows && tables.contains(key)) {
                QStringList quoted;
                // quote() writes null as NULL, the number 1 as 1 and the text 1 as '1', so a
                // change of stored type shows as well as a change of value. It never returns null,
                // so one empty column cannot make a row vanish from group_concat.
                for (const TColumnInfo &c : engine.Columns(Db->Schema(), name))
                    quoted << QStringLiteral("quote(%1)").arg(SqlName(c.Name));
                // The first argument puts %1 back in place of itself, because Scalar fills in the
                // schema name later. The three values are substituted in one pass, so the restored
                // %1 is not replaced by the column list.
                parts << Scalar(
                    QStringLiteral("SELECT group_concat(%2, char(10)) FROM (SELECT * FROM %1.%3 ORDER BY rowid)")
                        .arg(QStringLiteral("%1"), quoted.join(QStringLiteral(" || '|' || ")), SqlName(name)));
            }
            // The emptiness test joins without separators: five empty parts joined with them would
            // still give text, and an object that does not exist would look half made.
            out.insert(name, parts.join(QString()).isEmpty() ? QString() : parts.join(QStringLiteral("\n--\n")));
        }
        engine.CommitTransaction(this);
        return out;
    }
    QString Integrity() { return Scalar(QStringLiteral("PRAGMA %1.integrity_check")); }
    // Applies the schema as the program does at start-up: only when the file is older than the schema.
    void Apply(const QString &schema, QStringList *log = nullptr)
    {
        // No option is passed, so the comparison of dates stays in force, while the child passes
        // doForceUpdate. A killed file is thus finished only if it still counts as older than the
        // schema, which checks that the stamp was not written too early.
        TAccessDDF ddf;
        ddf.Dialogs = std::make_shared<TAbortingDialogs>();
        QStringList lines;
        ddf.OnLog = [&lines](TCustomDDF *, const QString &text) { lines << text; };
        ddf.ApplySchemaFromFile(schema, QStringLiteral("Main"), Alias, {});
        if (log)
            *log = lines;
        if (ddf.HasErrors)
            throw Exception(QStringLiteral("Applied with errors:\n") + lines.join(u'\n'));
    }

    QString Alias;
    std::unique_ptr<TovDatabase> Db;
};

void ExpectSame(const QMap<QString, QString> &actual, const QMap<QString, QString> &expected)
{
    // A failed ASSERT leaves only this helper, not the test that called it, which is why the
    // callers test HasFailure() afterwards.
    ASSERT_EQ(actual.keys(), expected.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(actual.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
}

QList<int> KillPoints(int statements, int count)
{
    QList<int> points;
    // The first point is statement 1 and the last is the final statement. With 5001 statements and
    // 100 points, i = 1 gives 1 + 5000 / 99 = 51 and i = 99 gives 5001. The 64-bit product cannot
    // overflow, and count must be at least 2 because of the division.
    for (int i = 0; i < count; ++i)
        points << 1 + int(qint64(statements - 1) * i / (count - 1));
    return points;
}

// A killed process loses nothing the system was given, whatever reached the disk, so the files live in memory
// where the system offers a memory folder: the test then waits on no disk flush.
QString Dir()
{
    // The static pointer makes the folder once per process and keeps it until exit, when
    // QTemporaryDir deletes it with its content. When it cannot be made, the pointer is null and
    // the sandbox folder is used.
    static const std::unique_ptr<QTemporaryDir> memory = [] {
        auto dir = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/vek-ddf-kill-XXXXXX"));
        return dir->isValid() ? std::move(dir) : nullptr;
    }();
    return memory ? memory->path() : TestSupport::SandboxDir();
}

// The child: applies the schema, killing itself at the chosen statement, or reports how many statements ran.
TEST(DDFKillChild, Apply)
{
    const QString file = qEnvironmentVariable(FileEnv);
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as the kill test's child";
    DBAlias::SetUserDatabaseAlias(QStringLiteral("KillChild"), file);
    TAccessDDF ddf;
    ddf.Dialogs = std::make_shared<TAbortingDialogs>();
    g_killAt = qEnvironmentVariableIntValue(KillAtEnv);
    // Tracing starts just before the application and ends just after it, so set-up is not counted.
    // A kill number taken from the counting run fits a later run because both start from the same
    // file state and schema.
    sqlite3_trace_v2(TEngine::Instance().Handle(), SQLITE_TRACE_STMT, CountStatement, nullptr);
    ddf.ApplySchemaFromFile(qEnvironmentVariable(SchemaEnv), QStringLiteral("Main"), QStringLiteral("KillChild"),
                            {doForceUpdate});
    sqlite3_trace_v2(TEngine::Instance().Handle(), 0, nullptr, nullptr);
    EXPECT_FALSE(ddf.HasErrors);
    std::printf("statements %d\n", g_statements);
    // The parent reads this line through a pipe, where stdout is buffered, so it is pushed out at
    // once.
    std::fflush(stdout);
}

TEST(DDFKill, FirstCreationOfALargeSchemaIsWholeOrUntouchedPerTable)
{
    constexpr int Tables = 120;
    const QString schema = WriteSchema(QDir(Dir()).filePath(QStringLiteral("big.xml")), Tables, false);
    const QString refPath = QDir(Dir()).filePath(QStringLiteral("big-ref.mdb"));
    RemoveFile(refPath);
    QMap<QString, QString> reference;
    QStringList objects, names;
    QString stampTable;
    {
        TOpenFile ref(refPath);
        ref.Apply(schema);
        objects = ref.Objects();
        // The two extra objects are the ZDDFInfo table and the qCodes view, giving 122 for 120
        // tables; qBump then makes 123 names.
        ASSERT_EQ(objects.size(), Tables + 2);
        names = objects;
        names << QStringLiteral("qBump");
        reference = ref.Signatures(names);
        // The stamp table is compared without its rows, since a kill may fall after its creation
        // but before the stamp is written.
        stampTable = ref.Signature(QStringLiteral("ZDDFInfo"), false);
    }
    const QString work = QDir(Dir()).filePath(QStringLiteral("big-kill.mdb"));
    RemoveFile(work);
    const int statements = RunChild(work, schema, 0);
    // With more than 1000 statements the 100 kill points lie at least ten statements apart, so no
    // point is tried twice.
    ASSERT_GT(statements, 1000);

    int killed = 0, partial = 0;
    for (const int at : KillPoints(statements, 100)) {
        SCOPED_TRACE("killed at statement " + std::to_string(at) + " of " + std::to_string(statements));
        RemoveFile(work);
        killed += RunChild(work, schema, at) < 0 ? 1 : 0;
        // If the kill left a transaction open, SQLite rolls it back from the journal at the first
        // read, so the checks see the state the next program run would see.
        TOpenFile file(work);
        ASSERT_EQ(file.Integrity(), QStringLiteral("ok"));
        int whole = 0;
        // A working table left behind under a name of its own would be caught here, as the
        // signatures below cover only the expected names.
        for (const QString &n : file.Objects())
            ASSERT_TRUE(objects.contains(n)) << n.toStdString();
        const QMap<QString, QString> found = file.Signatures(names);
        const QString stamp = file.Signature(QStringLiteral("ZDDFInfo"), false);
        for (const QString &n : names) {
            const QString sig = n == u"ZDDFInfo" ? stamp : found.value(n);
            // Absence is allowed here, as the application may not have reached this object yet; a
            // partial one is not empty and fails the comparison.
            if (sig.isEmpty())
                continue;
            // The stamp is written last, into a table that may already be whole.
            ASSERT_EQ(sig.toStdString(), (n == u"ZDDFInfo" ? stampTable : reference[n]).toStdString())
                << n.toStdString();
            ++whole;
        }
        // Counts kills that left some objects finished and others missing. At least 90 of the 100
        // must do so, or the test would also pass for an application that commits everything in
        // one transaction.
        partial += whole > 0 && whole < names.size() ? 1 : 0;
        file.Apply(schema);
        ExpectSame(file.Signatures(names), reference);
        if (HasFailure())
            return;
    }
    RecordProperty("statements", statements);
    RecordProperty("partial", partial);
    EXPECT_GE(killed, 99);
    EXPECT_GE(partial, 90);
    RemoveFile(work);
}

TEST(DDFKill, RebuildIsWholeOrUntouchedPerTable)
{
    constexpr int Tables = 12;
    const QString before = WriteSchema(QDir(Dir()).filePath(QStringLiteral("small.xml")), Tables, false);
    const QString after = WriteSchema(QDir(Dir()).filePath(QStringLiteral("small2.xml")), Tables, true);
    // The second schema is newer than the file.
    {
        QFile f(after);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray xml = f.readAll();
        f.close();
        // The text is replaced wherever it occurs, so the contents entry, the database, the tables
        // and the views all become newer together.
        xml.replace(Stamp.toLatin1(), "20250301T10:20:30");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }
    const QString basePath = QDir(Dir()).filePath(QStringLiteral("small-base.mdb"));
    RemoveFile(basePath);
    QMap<QString, QString> old;
    QStringList objects, names;
    {
        TOpenFile base(basePath);
        base.Apply(before);
        for (int t = 0; t < Tables; ++t) {
            const QString table = QStringLiteral("Table%1").arg(t);
            for (int r = 1; r <= 30; ++r) {
                switch (t % 3) {
                case 0:
                    // The values use r in several forms: r = 3 gives code c3, quantity 3, amount
                    // 3.25 and the date 3/4/2024. The day r % 28 + 1 stays within 1 to 28. Qty is
                    // filled in each row, and the note holds a line break that the rebuild must
                    // carry over unchanged.
                    base.Db->Execute(
                        QStringLiteral("INSERT INTO %1 (Code, Name, Active, Qty, Amount, [When], Notes) "
                                       "VALUES ('c%2', 'Name %2', %3, %2, %2.25, #3/%4/2024#, 'line\r\nline')")
                            .arg(table)
                            .arg(r)
                            .arg(r % 2 ? QStringLiteral("True") : QStringLiteral("False"))
                            .arg(r % 28 + 1));
                    break;
                case 1:
                    base.Db->Execute(QStringLiteral("INSERT INTO %1 (Code, Flag, Start, Size) VALUES ('k%2', %3, "
                                                    "#10:30:00#, %2)")
                                         .arg(table)
                                         .arg(r)
                                         .arg(r % 3 ? QStringLiteral("Yes") : QStringLiteral("No")));
                    break;
                default:
                    base.Db->Execute(QStringLiteral("INSERT INTO %1 (A, B) VALUES (%2, 'b%2')").arg(table).arg(r));
                    break;
                }
            }
        }
        // Counters that have handed out more than the rows show.
        base.Db->Execute(QStringLiteral("DELETE FROM Table0 WHERE ID > 27"));
        // The highest Seq left is now 25 although the counter has gone further. A rebuild that
        // worked out the next number from the rows would hand out deleted numbers again, and the
        // counter parts of the signature would show it.
        base.Db->Execute(QStringLiteral("DELETE FROM Table1 WHERE Seq > 25"));
        objects = base.Objects();
        names = objects;
        names << QStringLiteral("qBump");
        old = base.Signatures(names);
    }
    const QString refPath = QDir(Dir()).filePath(QStringLiteral("small-ref.mdb"));
    RemoveFile(refPath);
    // QFile::copy does not overwrite, so the target is removed first. The base file was closed at
    // the end of the block above, so the copy is taken from a file at rest.
    ASSERT_TRUE(QFile::copy(basePath, refPath));
    QMap<QString, QString> reference;
    {
        TOpenFile ref(refPath);
        QStringList log;
        ref.Apply(after, &log);
        // One log line per table proves that each of the 12 went through the rebuild this test is
        // about, rather than a quicker change in place.
        ASSERT_EQ(log.count(QStringLiteral("Slow Change")), Tables);
        ASSERT_EQ(ref.Objects(), objects);
        reference = ref.Signatures(names);
    }

    const QString work = QDir(Dir()).filePath(QStringLiteral("small-kill.mdb"));
    RemoveFile(work);
    ASSERT_TRUE(QFile::copy(basePath, work));
    const int statements = RunChild(work, after, 0);
    ASSERT_GT(statements, 500);

    int killed = 0, mixed = 0;
    for (const int at : KillPoints(statements, 100)) {
        SCOPED_TRACE("killed at statement " + std::to_string(at) + " of " + std::to_string(statements));
        RemoveFile(work);
        ASSERT_TRUE(QFile::copy(basePath, work));
        killed += RunChild(work, after, at) < 0 ? 1 : 0;
        TOpenFile file(work);
        ASSERT_EQ(file.Integrity(), QStringLiteral("ok"));
        // All objects existed before the change, so none may be missing and no working copy may
        // remain, whatever the moment of the kill.
        ASSERT_EQ(file.Objects(), objects);
        int rebuilt = 0, untouched = 0;
        const QMap<QString, QString> found = file.Signatures(names);
        for (const QString &n : names) {
            const QString sig = found.value(n);
            const bool table = n.startsWith(QLatin1String("Table"));
            // An object counts as rebuilt or untouched only when its old and new signatures
            // differ. One that is the same in both, as an unchanged query can be, passes without
            // being counted. Only tables are counted, so the stamp cannot make a run look mixed.
            if (sig == reference[n] && sig != old[n])
                rebuilt += table ? 1 : 0;
            else if (sig == old[n] && sig != reference[n])
                untouched += table ? 1 : 0;
            else if (sig != old[n] && !(n == u"ZDDFInfo" && sig == reference[n]))
                FAIL() << n.toStdString() << " is neither as it was nor rebuilt:\n"
                       << sig.toStdString() << "\n\nwas:\n"
                       << old[n].toStdString() << "\n\nwhole:\n"
                       << reference[n].toStdString();
        }
        // A mixed file has some tables in the new form and others in the old, which shows that
        // tables are committed one by one. Kills before the first rebuild or after the last cannot
        // give this, so only 50 of 100 are required.
        mixed += rebuilt > 0 && untouched > 0 ? 1 : 0;
        file.Apply(after);
        ExpectSame(file.Signatures(names), reference);
        if (HasFailure())
            return;
    }
    RecordProperty("statements", statements);
    RecordProperty("mixed", mixed);
    // Leaves room for one of the 100 children to finish before its kill point; more than that
    // would mean the statement count does not carry over between runs.
    EXPECT_GE(killed, 99);
    EXPECT_GE(mixed, 50);
    RemoveFile(work);
}

} // namespace
