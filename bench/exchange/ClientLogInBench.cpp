// The master's log-in of a remote's update file of 50,000 records (25,000 rows it edited, 25,000 it made) into a
// client holding 200,000 rows, beside applying the same rows as bound UPDATEs by key and bound INSERTs in one
// transaction, in the same run. The recalculation of the touched seasons and days is left out (its own routines
// have their benchmarks). Goal: at most 6 times.
// Run: client_login_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "platform/rtl/Win1252.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/exchange/ClientLogIn.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Compares merging an update file through ClientLogIn with writing equivalent rows by plain bound
// SQL. Both benchmarks share one database and one file, built on the first call to MakeClient, and
// both call Reset with the clock stopped before each iteration, so each pass starts with 200,000
// rows. The log-in result is then checked by row counts, and main prints the ratio of the two
// timings. The sizes below are tied together: the edited rows are every eighth master row, and the
// made rows are numbered above the master's.
constexpr int kMaster = 200000;
constexpr int kEdited = 25000;
constexpr int kNew = 25000;
// Job numbers of the made rows run from 300001 to 325000, clear of the master's 1 to 200000.
constexpr int kFirstRemote = 300000;

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

QString MakeClient()
{
    // Static because the directory is deleted with its object, and the file must still be there
    // when later iterations read it. The initialiser below runs once, so both benchmarks get the
    // same database and path.
    static QTemporaryDir dir;
    static const QString file = [] {
        MakeBenchDatabases(true);
        dbUtil::ExecSQL(S("INSERT INTO Formulae (PrimaryId, JobId) VALUES (300001, 0)"));
        // The table and field lists are cut down to ChemRecs, with JobNo as its one listed field,
        // marked as an ID and not as a key.
        dbUtil::ExecQueriesSQL(S("DELETE FROM TableList"));
        dbUtil::ExecQueriesSQL(S("INSERT INTO TableList (TableName) VALUES ('ChemRecs')"));
        dbUtil::ExecQueriesSQL(S("DELETE FROM FieldList"));
        dbUtil::ExecQueriesSQL(S("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES ('ChemRecs', 'JobNo', "
                                 "1, 0)"));
        // The lists were changed by direct SQL, so anything cached from them earlier has to be
        // dropped.
        dbUtil::ClearTableListCaches();
        // One transaction for all 200,000 inserts, which spares a commit per row. Row i gets
        // AutoRecID and JobNo i, Rate 1 and URI "m" followed by i; the file's edited records are
        // built to agree with these.
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
            for (int i = 1; i <= kMaster; ++i)
                dbUtil::ExecBoundSQL(S("INSERT INTO ChemRecs (AutoRecID, JobNo, PdkID, [Year], TheDate, Rate, URI) VALUES "
                                       "(:A, :J, :P, '2026', :D, 1, :U)"),
                                     {{S("A"), i}, {S("J"), i}, {S("P"), i % 40}, {S("D"), 46000 + i % 300},
                                      {S("U"), S("m%1").arg(i)}});
        });
        QStringList lines{S("<?xml version=\"1.0\"?>"), S("<root>"), S("  <databaseid>R</databaseid>"),
                          S("  <clientid>1</clientid>"), S("  <primaryid>%1</primaryid>").arg(kFirstRemote),
                          S("  <exportedid>0</exportedid>"), S("  <lsedit>0</lsedit>"), S("  <isvitonly>0</isvitonly>"),
                          S("  <isvitpromoted>0</isvitpromoted>"), S("  <remotekeeplsedit>0</remotekeeplsedit>"),
                          S("  <tables>"), S("    <ChemRecs>")};
        // The day is 10 + JobNo % 18, so it runs from 10 to 27: always two digits and always a
        // valid day in October. JobNo 8 gives 18/10/2025.
        const auto record = [&lines](int AutoRecID, int JobNo, const QString &URI, const QString &Rate) {
            lines << S("      <record>") << S("        <AutoRecID>%1</AutoRecID>").arg(AutoRecID)
                  << S("        <JobNo>%1</JobNo>").arg(JobNo) << S("        <PdkID>%1</PdkID>").arg(JobNo % 40)
                  << S("        <Year>2026</Year>") << S("        <TheDate>%1/10/2025 00:00:00</TheDate>").arg(10 + JobNo % 18)
                  << S("        <Rate>%1</Rate>").arg(Rate) << S("        <URI>%1</URI>").arg(URI) << S("      </record>");
        };
        // Takes master rows 8, 16, 24 and so on; 25,000 x 8 = 200,000, so the last one is the
        // master's last row. The URI is the one the master holds, and Rate 2.5 marks the row as
        // edited for the later check.
        for (int i = 1; i <= kEdited; ++i)
            record(i * 8, i * 8, S("m%1").arg(i * 8), S("2.5"));
        // The first made record has AutoRecID 200001, JobNo 300001 and URI n1, none of which the
        // master holds. Rate 3 keeps these rows out of the count of edited ones.
        for (int i = 1; i <= kNew; ++i)
            record(kMaster + i, kFirstRemote + i, S("n%1").arg(i), S("3"));
        lines << S("    </ChemRecs>") << S("  </tables>") << S("</root>");
        const QString path = dir.filePath(S("update.xml"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // The file object closes when this initialiser returns, so the text is fully written
        // before a benchmark opens the path.
        f.write(Win1252::Encode(lines.join(S("\r\n")) + S("\r\n")));
        // Empty handlers, set once for the whole process, so no log-in here spends time on totals
        // or the diary.
        ClientLogIn::Services().Totals = [](int, const QString &) {};
        ClientLogIn::Services().Diary = [](TDateTime) {};
        return path;
    }();
    return file;
}

// The master as it was before the log-in.
void Reset()
{
    // The number is kMaster written out, so the two must change together. It removes the made rows
    // of either benchmark.
    dbUtil::ExecSQL(S("DELETE FROM ChemRecs WHERE AutoRecID > 200000"));
    dbUtil::ExecSQL(S("UPDATE ChemRecs SET Rate = 1 WHERE Rate <> 1"));
    dbUtil::ExecSQL(S("DELETE FROM BackupLog"));
    // Leaves exactly one log row for client 1, with exportedid 0 as in the file's header and not
    // yet logged in.
    dbUtil::ExecSQL(S("INSERT INTO BackupLog (ClientID, exportedid, LoggedIn) VALUES (1, 0, 0)"));
    dbUtil::ExecSQL(S("UPDATE Formulae SET PrimaryId = 300001"));
}

void BM_LogIn(benchmark::State &State)
{
    const QString file = MakeClient();
    for (auto _ : State) {
        // Restoring the master and preparing the run are kept off the clock, so that only
        // LogInClientData is timed.
        State.PauseTiming();
        Reset();
        ClientLogIn::TLogInRun run;
        run.FileName = file;
        run.ClientID = 1;
        // The state is shared by the process, so each run starts from a new one. MasterCurrentID
        // is set afterwards because this assignment would wipe it.
        ClientLogIn::State() = ClientLogIn::TState();
        ClientLogIn::State().MasterCurrentID = 300000;
        State.ResumeTiming();
        ClientLogIn::LogInClientData(run);
    }
    // Looks at the last iteration, as each one starts with a Reset. It must have left 200,000 +
    // 25,000 = 225,000 rows, 25,000 of them at Rate 2.5; otherwise the benchmark is reported as
    // failed.
    if (dbUtil::GetSQLInteger(S("SELECT Count(*) FROM ChemRecs")) != kMaster + kNew ||
        dbUtil::GetSQLInteger(S("SELECT Count(*) FROM ChemRecs WHERE Rate = 2.5")) != kEdited)
        State.SkipWithError("the rows were not merged");
    State.counters["records/s"] = benchmark::Counter(double(kEdited + kNew) * State.iterations(),
                                                     benchmark::Counter::kIsRate);
}

// The same rows: bound UPDATEs by key and bound INSERTs, in one transaction.
void BM_BoundRows(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        State.PauseTiming();
        Reset();
        State.ResumeTiming();
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
            // The same keys and paddocks as the file's edited records. As a TDateTime day number
            // 45940 is 10/10/2025, so the dates stay within the file's range of 10 to 27 October.
            for (int i = 1; i <= kEdited; ++i)
                dbUtil::ExecBoundSQL(S("UPDATE ChemRecs SET JobNo = :J, PdkID = :P, [Year] = '2026', TheDate = :D, "
                                       "Rate = 2.5 WHERE AutoRecID = :A"),
                                     {{S("A"), i * 8}, {S("J"), i * 8}, {S("P"), i * 8 % 40}, {S("D"), 45940 + i % 18}});
            // 300000 divides evenly by 40, so i % 40 gives the same paddock as JobNo % 40 does in
            // the file.
            for (int i = 1; i <= kNew; ++i)
                dbUtil::ExecBoundSQL(S("INSERT INTO ChemRecs (JobNo, PdkID, [Year], TheDate, Rate, URI) VALUES (:J, :P, "
                                       "'2026', :D, 3, :U)"),
                                     {{S("J"), 300000 + i}, {S("P"), i % 40}, {S("D"), 45940 + i % 18}, {S("U"), S("n%1").arg(i)}});
        });
    }
    State.counters["records/s"] = benchmark::Counter(double(kEdited + kNew) * State.iterations(),
                                                     benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_LogIn)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BoundRows)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    // The two names repeat those of the registered functions, so renaming a benchmark means
    // changing them here too.
    reporter.Print("log-in of 50,000 records into 200,000 / bound UPDATEs and INSERTs", "BM_LogIn", "BM_BoundRows", "6");
    benchmark::Shutdown();
    return 0;
}
