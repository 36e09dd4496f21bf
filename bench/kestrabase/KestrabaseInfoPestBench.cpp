// The InfoPest import of a generated provider set of 20,000 products (two constituents and three uses each, dealers
// of three rows per brand, actives, hosts and residue limits), against reading the same files through the dBase
// reader and inserting their rows bare into the work tables, in one transaction, in the same run. Goal: at most 3x.
// Run: kestrabase_infopest_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/kestrabase/ImportBenchSupport.h"
#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabaseInfoPest.h"
#include "lib/kestrabase/dbKestrabase.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbf/DbfTable.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// This leads to 40,000 CONSTIT rows and 60,000 USAGE rows; the other files have fixed sizes of 100
// to 300 rows.
constexpr int kProducts = 20000;
// Runs parallel to kTargets: entry i is the file whose rows belong to target i. The names do not
// always agree, as USAGE goes to Kestrabase_REGISTRY, HOST to Kestrabase_PEST and RESIDUE to
// Kestrabase_RESLEVEL.
const char *const kFiles[] = {"DEALER", "PRODUCT", "ACTIVE", "CONSTIT", "USAGE", "HOST", "RESIDUE"};
// Adding or moving an entry means doing the same in kFiles and adjusting the count of 7 in Bench's
// mapping loop.
const char *const kTargets[] = {"Kestrabase_COMPANY",  "Kestrabase_PRODUCT", "Kestrabase_ACTIVE",  "Kestrabase_CONSTIT",
                                "Kestrabase_REGISTRY", "Kestrabase_PEST",    "Kestrabase_RESLEVEL"};

using TBench = TImportBench;

// Gives all seven files the same last argument and the .dbf ending. Each row must list its values
// in the order of Fields.
void Write(const QString &Folder, const char *Name, const std::vector<DbfTable::TField> &Fields,
           const std::vector<QVariantList> &Rows)
{
    DbfTable::Write(Folder + QLatin1String(Name) + QStringLiteral(".dbf"), Fields, Rows, 0xF5);
}

// Builds the provider files and the seeded database on the first call and returns the same object
// afterwards. The row loops are tied together by their modulo ranges, so a change to one count can
// leave names without a partner in another file.
TBench &Bench()
{
    static TBench b;
    static bool made = false;
    if (made)
        return b;
    made = true;
    b.Make();
    const QStringList groups = {QStringLiteral("H"), QStringLiteral("F"), QStringLiteral("I"), QStringLiteral("X")};
    std::vector<QVariantList> dealers, products, actives, constits, usages, hosts, residues;
    // Integer division puts three dealers on each brand: dealers 0, 1 and 2 get BRAND 0. The 300
    // rows thus cover BRAND 0 to BRAND 99, exactly the brands that the products cycle through.
    for (int d = 0; d < 300; ++d)
        dealers.push_back({QStringLiteral("BRAND %1").arg(d / 3), QStringLiteral("Dealer %1 Pty Ltd").arg(d),
                           QStringLiteral("02 %1").arg(1000 + d * 7)});
    // 200 actives share 30 group names, "0A" to "29A"; active 31 falls into "1A" again.
    for (int a = 0; a < 200; ++a) {
        actives.push_back({QStringLiteral("Active %1").arg(a), QStringLiteral("%1A").arg(a % 30)});
        // The three limits carry a character before or after the number, which is why the RESIDUE
        // file declares them as text columns.
        residues.push_back({QStringLiteral("Active %1").arg(a), QStringLiteral("Grapes"), QStringLiteral("*0.05"),
                            QStringLiteral("T0.1"), QStringLiteral("2E")});
    }
    // Every tenth host has a null name, ten of the 100 rows. Host 0 is one of them, so "Pest 0",
    // which every product uses, has no row of its own in HOST.
    for (int h = 0; h < 100; ++h)
        hosts.push_back({h % 10 == 0 ? QString() : QStringLiteral("Pest %1").arg(h)});
    for (int i = 0; i < kProducts; ++i) {
        // Product codes start at 1 while the other numbers start from i: product 0 has code "1",
        // name "PRODUCT 00000" and NRA number "10000".
        const QString code = QString::number(i + 1),
                      name = QStringLiteral("PRODUCT %1").arg(i, 5, 10, QLatin1Char('0'));
        const QString nra = QString::number(10000 + i);
        // The group letter cycles through four values and the chemical group alternates between a
        // single phrase on odd rows and a comma-separated pair on even ones. Product 5 gets BRAND
        // 5, group F and "Group M herbicide".
        products.push_back({code, name, nra, QStringLiteral("BRAND %1").arg(i % 100), groups[i % groups.size()],
                            i % 2 ? QStringLiteral("Group M herbicide") : QStringLiteral("organophosphate, pyrethroid"),
                            true});
        // Neighbouring actives are paired and wrap at 200: product 199 gets Active 199 and Active
        // 0, with sequence 1 and 2. The first constituent spells its unit "g /L" and the second
        // "g/L", so both spellings occur for each product.
        for (int c = 0; c < 2; ++c)
            constits.push_back({code, name, nra, QStringLiteral("Active %1").arg((i + c) % 200), c + 1, 450.0,
                                c ? QStringLiteral("g/L") : QStringLiteral("g /L")});
        for (int u = 0; u < 3; ++u)
            usages.push_back({code, name, nra, QStringLiteral("Pest %1").arg(u), QStringLiteral("NSW")});
    }
    Write(b.Folder, "DEALER",
          {{QStringLiteral("BRAND"), 'C', 50, 0},
           {QStringLiteral("NAME"), 'C', 35, 0},
           {QStringLiteral("PHONE"), 'C', 20, 0}},
          dealers);
    Write(b.Folder, "PRODUCT",
          {{QStringLiteral("PROD_CODE"), 'C', 10, 0},
           {QStringLiteral("PRODUCT"), 'C', 100, 0},
           {QStringLiteral("NRA_NO"), 'C', 10, 0},
           {QStringLiteral("BRAND"), 'C', 50, 0},
           {QStringLiteral("PRODUCT_GR"), 'C', 2, 0},
           {QStringLiteral("CHEMGROUP1"), 'C', 50, 0},
           {QStringLiteral("REGISTERED"), 'L', 1, 0}},
          products);
    Write(b.Folder, "ACTIVE", {{QStringLiteral("CONSTITUEN"), 'C', 100, 0}, {QStringLiteral("GROUPNAME"), 'C', 50, 0}},
          actives);
    // SEQUENCE and AMOUNT are numeric columns, the latter with two decimals, so 450.0 is stored as
    // 450.00.
    Write(b.Folder, "CONSTIT",
          {{QStringLiteral("PROD_CODE"), 'C', 10, 0},
           {QStringLiteral("PRODUCT"), 'C', 100, 0},
           {QStringLiteral("NRACODE"), 'C', 10, 0},
           {QStringLiteral("CONSTITUEN"), 'C', 100, 0},
           {QStringLiteral("SEQUENCE"), 'N', 3, 0},
           {QStringLiteral("AMOUNT"), 'N', 10, 2},
           {QStringLiteral("ACTIVE_UNI"), 'C', 20, 0}},
          constits);
    Write(b.Folder, "USAGE",
          {{QStringLiteral("PROD_CODE"), 'C', 10, 0},
           {QStringLiteral("PRODUCT"), 'C', 100, 0},
           {QStringLiteral("NRACODE"), 'C', 10, 0},
           {QStringLiteral("PESTNAME"), 'C', 100, 0},
           {QStringLiteral("STATE"), 'C', 3, 0}},
          usages);
    Write(b.Folder, "HOST", {{QStringLiteral("NAME"), 'C', 100, 0}}, hosts);
    Write(b.Folder, "RESIDUE",
          {{QStringLiteral("CONSTITUEN"), 'C', 100, 0},
           {QStringLiteral("COMMODITY"), 'C', 100, 0},
           {QStringLiteral("NRA_MRL"), 'C', 10, 0},
           {QStringLiteral("ANZFA_MRL"), 'C', 10, 0},
           {QStringLiteral("CODEX_MRL"), 'C', 10, 0}},
          residues);
    TovDatabase db(ovData::ovSession());
    db.SetDatabaseName(QStringLiteral("BenchSeed"));
    db.Params().Add(QStringLiteral("PATH=") + b.File);
    db.Open();
    db.Execute(QStringLiteral("INSERT INTO Kestrabase_Units (UnitID, Unit) VALUES (1, 'g')"));
    db.Execute(QStringLiteral("INSERT INTO Kestrabase_Units (UnitID, Unit) VALUES (6, 'L')"));
    // ProcessOrder runs from 10 to 70 in steps of ten, following the array order. The first arg
    // call fills %1 and the second fills %2 and %3 together: i = 4 maps 'Kestrabase_REGISTRY' to
    // 'USAGE' with order 50.
    for (int i = 0; i < 7; ++i)
        db.Execute(
            QStringLiteral("INSERT INTO TableImportMap (CompanyCode, Enabled, ProcessOrder, KestrabaseTableName, "
                           "CompanyTableName) VALUES ('InfoPest', True, %1, '%2', '%3')")
                .arg(10 * (i + 1))
                .arg(QLatin1String(kTargets[i]), QLatin1String(kFiles[i])));
    db.Close();
    return b;
}

void BM_InfoPestImport(benchmark::State &State)
{
    TBench &b = Bench();
    bool ok = true;
    // Since the call comes before &&, each iteration imports even after a failure, and ok
    // remembers that failure for the check below.
    for (auto _ : State)
        ok = KestrabaseImport::DoImportData_InfoPest({b.Folder, QString(), false}, {}) && ok;
    if (!ok)
        State.SkipWithError("the import failed");
}

// The same files read and their rows inserted as they stand into the work tables, one bound INSERT per row.
void BM_ReadAndInsertBare(benchmark::State &State)
{
    TBench &b = Bench();
    // The same list names the files to read and the work tables to empty, so the two cannot drift
    // apart.
    QStringList files;
    for (const char *t : kFiles)
        files << QLatin1String(t);
    for (auto _ : State)
        b.InsertAllBare(files, QStringLiteral("Temp_"), QString(), [&](TDatabase &Db) {
            // Emptied again outside the timing, so that every run starts as the import does.
            State.PauseTiming();
            // Each table's name is Temp_ followed by the file's name, the same rule by which the
            // rows are inserted.
            for (const QString &f : files)
                Db.Execute(QStringLiteral("DELETE FROM Temp_") + f);
            // Timing has to run again before the callback returns, or the work that follows it
            // would go unmeasured.
            State.ResumeTiming();
        });
}

} // namespace

// One iteration each, so each printed ratio rests on a single import and a single bare run.
BENCHMARK(BM_InfoPestImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadAndInsertBare)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("InfoPest import / read and insert bare", "BM_InfoPestImport", "BM_ReadAndInsertBare", "3");
    benchmark::Shutdown();
    return 0;
}
