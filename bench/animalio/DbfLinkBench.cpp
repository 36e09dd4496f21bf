// Linking a folder holding one dBase table of 100,000 rows (DBF_BENCH sets another number; character, numeric,
// date and logical fields) into a database as its "ZLNK_" table, against reading its records with the dBase reader
// alone (target at most 2x). Each link goes into a fresh database.
// Run: dbflink_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "platform/dbf/DbfTable.h"
#include "lib/ovdata/unMDBUtil.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// An unset, non-numeric, zero or negative DBF_BENCH gives 100,000. The table writer and the check
// on the rows read both call this, so the variable must not change during a run.
int Rows()
{
    const int n = qEnvironmentVariableIntValue("DBF_BENCH");
    return n > 0 ? n : 100000;
}

// Writes the low byte first: a header length of 225 (0x00E1) is stored as E1 00. B must already
// reach At + 1.
void Put16(QByteArray &B, int At, int V)
{
    B[At] = char(V & 0xFF);
    B[At + 1] = char((V >> 8) & 0xFF);
}

void Put32(QByteArray &B, int At, quint32 V)
{
    for (int i = 0; i < 4; ++i)
        B[At + i] = char((V >> (8 * i)) & 0xFF);
}

// A dBase III table: ID N8, TAG C12, NAME C20, DOB D8, WT N6.1, FLAG L1.
QString MakeTable(const QString &Folder)
{
    struct TDef {
        const char *Name;
        char Type;
        int Length, Decimals;
    };
    const TDef defs[] = {{"ID", 'N', 8, 0},  {"TAG", 'C', 12, 0}, {"NAME", 'C', 20, 0},
                         {"DOB", 'D', 8, 0}, {"WT", 'N', 6, 1},   {"FLAG", 'L', 1, 0}};
    const int fields = int(std::size(defs));
    // The count starts at 1 for the deletion mark that opens each record: 1 + 8 + 12 + 20 + 8 + 6
    // + 1 = 56 bytes.
    int recordLength = 1;
    for (const TDef &d : defs)
        recordLength += d.Length;
    // A 32-byte file header, 32 bytes for each of the six fields and one terminator byte make 225.
    const int headerLength = 32 + 32 * fields + 1;
    const int rows = Rows();
    QByteArray header(headerLength, '\0');
    header[0] = 0x03;
    Put32(header, 4, quint32(rows));
    Put16(header, 8, headerLength);
    Put16(header, 10, recordLength);
    for (int i = 0; i < fields; ++i) {
        const int at = 32 + 32 * i;
        const QByteArray name(defs[i].Name);
        for (int c = 0; c < name.size(); ++c)
            header[at + c] = name[c];
        header[at + 11] = defs[i].Type;
        header[at + 16] = char(defs[i].Length);
        header[at + 17] = char(defs[i].Decimals);
    }
    header[headerLength - 1] = 0x0D;
    QByteArray body;
    body.reserve(qsizetype(rows) * recordLength + 1);
    // Each pass must append exactly recordLength bytes in the order of defs. The justify calls pad
    // but don't cut, so a value wider than its field would shift every record after it.
    for (int r = 0; r < rows; ++r) {
        body += ' ';
        body += QByteArray::number(r + 1).rightJustified(8, ' ');
        body += QByteArray("TG" + QByteArray::number(r)).leftJustified(12, ' ');
        body += QByteArray("Animal caf\xE9 " + QByteArray::number(r % 977)).leftJustified(20, ' ');
        // Adding 0 to 27 keeps the date within 20000101 to 20000128, so each value is a real day.
        body += QByteArray::number(20000101 + (r % 28)).left(8);
        // Weights run from 20.0 to 59.9 in steps of 0.1, then repeat after 400 rows.
        body += QByteArray::number(20 + (r % 400) / 10.0, 'f', 1).rightJustified(6, ' ');
        body += r % 3 ? 'T' : 'F';
    }
    body += char(0x1A);
    const QString path = Folder + QStringLiteral("/bench table.dbf");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(header + body) != header.size() + body.size())
        qFatal("cannot write the dBase table");
    return path;
}

struct TTableFolder {
    QTemporaryDir Dir;
    QString Folder, Table;
    // The table gets a subfolder of its own, so the databases that the link benchmark creates
    // directly in Dir stay out of the folder being linked. Dir is declared first because Folder is
    // initialised from it.
    TTableFolder() : Folder(Dir.filePath(QStringLiteral("dbase")))
    {
        QDir().mkpath(Folder);
        Table = MakeTable(Folder);
    }
};

TTableFolder &Tables()
{
    static TTableFolder tables;
    return tables;
}

void BM_LinkDBaseFolder(benchmark::State &State)
{
    TTableFolder &t = Tables();
    // Static, so the number keeps rising if the benchmark function is called again and no database
    // name is used twice.
    static int run = 0;
    for (auto _ : State) {
        State.PauseTiming();
        const QString target = t.Dir.filePath(QStringLiteral("link%1.mdb").arg(++run));
        const bool made = TMDBUtil().CreateMDB(target);
        State.ResumeTiming();
        if (!made) {
            State.SkipWithError("cannot create the database");
            break;
        }
        TMDBUtil().EstLinkDosDBtoDB(target, t.Folder, QStringLiteral("dBASE 5.0;"), false);
    }
}

void BM_ReadDBaseTable(benchmark::State &State)
{
    TTableFolder &t = Tables();
    for (auto _ : State) {
        const DbfTable::TTable table = DbfTable::Read(t.Table);
        if (int(table.Rows.size()) != Rows())
            State.SkipWithError("the table lost rows");
        benchmark::DoNotOptimize(table.Rows.size());
    }
}

BENCHMARK(BM_LinkDBaseFolder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadDBaseTable)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Print comes after RunAll because it compares times measured there; its two names are those of
// the registered benchmark functions.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("dBase folder linked / table read", "BM_LinkDBaseFolder", "BM_ReadDBaseTable", "2.0");
    benchmark::Shutdown();
    return 0;
}
