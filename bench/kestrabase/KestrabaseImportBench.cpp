// The Merado import of 20,000 products (two constituents and three registrations each) from dBase files, against
// reading the same files through the dBase reader and inserting their rows bare, in one transaction, in the same
// run. Goal: at most 3x. And the install of an update archive of the same rows, against the dataset import of its
// member alone in one transaction. Goal: at most 1.5x.
// Run: kestrabase_import_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/kestrabase/ImportBenchSupport.h"
#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/dbKestrabase.h"
#include "lib/kestrabase/KestrabaseImport.h"
#include "lib/kestrabase/KestrabaseUpdate.h"
#include "lib/ovxml/ovXMLDB.h"
#include "platform/zip/Zip.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbf/DbfTable.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// With two constituents and three registrations each, this gives 40,000 CONSTIT rows and 60,000
// REGISTRY rows.
constexpr int kProducts = 20000;

using TBench = TImportBench;

// Writes the three dBase files, then seeds the database with the units and the table map. The work
// is done on the first call; the static object then keeps the folder and file for all the
// benchmarks of the process.
TBench &Bench()
{
    static TBench b;
    static bool made = false;
    if (made)
        return b;
    made = true;
    b.Make();
    std::vector<QVariantList> products, constits, registry;
    for (int i = 0; i < kProducts; ++i) {
        const QString name = QStringLiteral("PRODUCT %1").arg(i, 5, 10, QLatin1Char('0'));
        // Values are matched to columns by position, so their order has to follow the field list
        // given to DbfTable::Write below. Product 7 starts with "PRODUCT 00007" and "10007".
        products.push_back({name, QString::number(10000 + i), QStringLiteral("AGRICO"), QStringLiteral("L"),
                            QStringLiteral("Group M herbicide"), QStringLiteral("450 g/L alpha and 100 g/L beta")});
        // These are the two names that the product's ADVANTAGES text mentions with their amounts.
        for (const char *active : {"Alpha", "Beta"})
            constits.push_back({name, QLatin1String(active)});
        // The same three pests serve every product, so the 60,000 rows hold just three different
        // pest names.
        for (int r = 0; r < 3; ++r)
            registry.push_back({QStringLiteral("Pest %1").arg(r), name, QStringLiteral("NSW")});
    }
    // dBase allows ten characters for a field name, and CONSTITUEN in the next file uses all of
    // them.
    DbfTable::Write(b.Folder + QStringLiteral("PRODUCT.dbf"),
                    {{QStringLiteral("PRODUCT"), 'C', 40, 0}, {QStringLiteral("NRACODE"), 'C', 10, 0},
                     {QStringLiteral("BRAND"), 'C', 30, 0}, {QStringLiteral("MEASURE"), 'C', 10, 0},
                     {QStringLiteral("USES"), 'C', 60, 0}, {QStringLiteral("ADVANTAGES"), 'C', 120, 0}},
                    products);
    DbfTable::Write(b.Folder + QStringLiteral("CONSTIT.dbf"),
                    {{QStringLiteral("PRODUCT"), 'C', 40, 0}, {QStringLiteral("CONSTITUEN"), 'C', 40, 0}}, constits);
    DbfTable::Write(b.Folder + QStringLiteral("REGISTRY.dbf"),
                    {{QStringLiteral("PESTNAME"), 'C', 40, 0}, {QStringLiteral("PRODUCT"), 'C', 40, 0},
                     {QStringLiteral("STATE"), 'C', 3, 0}},
                    registry);
    TovDatabase db(ovData::ovSession());
    db.SetDatabaseName(QStringLiteral("BenchSeed"));
    db.Params().Add(QStringLiteral("PATH=") + b.File);
    db.Open();
    // g and L are the units that appear in the generated "450 g/L" and "100 g/L" amounts.
    db.Execute(QStringLiteral("INSERT INTO Kestrabase_Units (UnitID, Unit) VALUES (1, 'g')"));
    db.Execute(QStringLiteral("INSERT INTO Kestrabase_Units (UnitID, Unit) VALUES (6, 'L')"));
    int order = 0;
    // ProcessOrder becomes 1, 2 and 3 in the order of this list. The marker %2 stands twice in the
    // statement and a single arg call fills both: CONSTIT gives 'Kestrabase_CONSTIT' and
    // 'CONSTIT'.
    for (const char *t : {"CONSTIT", "PRODUCT", "REGISTRY"})
        db.Execute(QStringLiteral("INSERT INTO TableImportMap (CompanyCode, Enabled, ProcessOrder, KestrabaseTableName, "
                                  "CompanyTableName) VALUES ('Merado', True, %1, 'Kestrabase_%2', '%2')")
                       .arg(++order)
                       .arg(QLatin1String(t)));
    db.Close();
    return b;
}

void BM_MeradoImport(benchmark::State &State)
{
    TBench &b = Bench();
    bool ok = true;
    // The import stands to the left of &&, so it still runs after an earlier iteration has failed,
    // and one failure keeps ok false to the end.
    for (auto _ : State)
        ok = KestrabaseImport::DoImportData_Merado({KestrabaseImport::idtMeradoDBase, b.Folder, false, QString()}, {}) && ok;
    // Reported after the loop, so that a failed import shows up as an error instead of a plausible
    // time.
    if (!ok)
        State.SkipWithError("the import failed");
}

// The same files read and their rows inserted as they stand, one bound INSERT per row.
void BM_ReadAndInsertBare(benchmark::State &State)
{
    TBench &b = Bench();
    // The prefix and a file's name together form the target table, so CONSTIT goes into
    // Kestrabase_CONSTIT.
    for (auto _ : State)
        b.InsertAllBare({QStringLiteral("CONSTIT"), QStringLiteral("PRODUCT"), QStringLiteral("REGISTRY")},
                        QStringLiteral("Kestrabase_"), QStringLiteral("CompanyCode"));
}

// The update archive: the rows the import made, as the maintenance tool writes them.
QString UpdateArchive()
{
    // The lambda runs once, when the static is initialised; later calls return the stored path. It
    // imports first, because the export needs the imported rows, and yields an empty path if that
    // import fails. The XML stays in the folder beside the archive for BM_DatasetImportAlone.
    static const QString archive = [] {
        TBench &b = Bench();
        if (!KestrabaseImport::DoImportData_Merado({KestrabaseImport::idtMeradoDBase, b.Folder, false, QString()}, {}))
            return QString();
        TStringList tables;
        for (const char *t : {"Kestrabase_PRODUCT", "Kestrabase_CONSTIT", "Kestrabase_REGISTRY"})
            tables.Add(QLatin1String(t));
        const QString xml = b.Dir.filePath(QStringLiteral("Kestrabase.xml"));
        TovDatabase db(ovData::ovSession());
        db.SetDatabaseName(QStringLiteral("BenchExport"));
        db.SetAliasName(TKestrabaseDataModule::AliasName());
        db.Open();
        // The export finds its database by name, so the connection called BenchExport must be open
        // until it returns.
        ovXMLDB::DBtoXML(db.DatabaseName(), xml, &tables, {}, {}, dbOlvenmar, {});
        db.Close();
        const QString zip = b.Dir.filePath(QStringLiteral("update.zip"));
        Zip::TZipWriter writer(zip, 1);
        // The first argument is the member's name inside the archive, the second the file on disk
        // it is read from.
        writer.AddFile(QStringLiteral("Kestrabase.xml"), xml);
        writer.Commit();
        return zip;
    }();
    return archive;
}

void BM_InstallUpdate(benchmark::State &State)
{
    // Fetched ahead of the loop, which keeps the import, the export and the zipping that build the
    // archive out of the time.
    const QString archive = UpdateArchive();
    for (auto _ : State)
        KestrabaseUpdate::InstallUpdate(archive, QStringLiteral("Merado"), {});
}

// The member alone, already unpacked, through the dataset import in one transaction.
void BM_DatasetImportAlone(benchmark::State &State)
{
    // Called for its side effect of writing Kestrabase.xml. It does nothing more if
    // BM_InstallUpdate has already run, but lets this benchmark run on its own as well.
    UpdateArchive();
    // This must be the same file name that UpdateArchive exports to.
    const QString xml = Bench().Dir.filePath(QStringLiteral("Kestrabase.xml"));
    for (auto _ : State) {
        // The connection is made inside the loop, so opening, committing and closing count towards
        // the time.
        TovDatabase db(ovData::ovSession());
        db.SetDatabaseName(QStringLiteral("BenchXml"));
        db.SetAliasName(TKestrabaseDataModule::AliasName());
        db.Open();
        db.StartTransaction();
        ovXMLDB::XMLtoDB(xml, db.DatabaseName(), nullptr, {}, {}, dbOlvenmar, {}, {});
        db.Commit();
        db.Close();
    }
}

} // namespace

// Benchmarks run in the order of registration and share one database. The timed Merado import
// therefore starts from what UpdateArchive's own import and the two update benchmarks have left
// there.
BENCHMARK(BM_InstallUpdate)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DatasetImportAlone)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MeradoImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadAndInsertBare)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    // The first name is the numerator and the second the denominator; both must match the
    // registered functions.
    reporter.Print("Merado import / read and insert bare", "BM_MeradoImport", "BM_ReadAndInsertBare", "3");
    reporter.Print("update install / dataset import of its member", "BM_InstallUpdate", "BM_DatasetImportAlone", "1.5");
    benchmark::Shutdown();
    return 0;
}
