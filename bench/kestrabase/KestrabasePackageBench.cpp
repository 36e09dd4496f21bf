// The update package of a chemical database of 20,000 Merado products (two constituents each), against the dataset
// export of the same tables alone, in the same run. Goal: at most 1.5x.
// Run: kestrabase_package_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabasePackage.h"
#include "lib/kestrabase/dbKestrabase.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovxml/ovXMLDB.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// Each product brings two CONSTIT rows, so the package covers 60,000 rows in its two seeded data
// tables.
constexpr int kProducts = 20000;

// Dir owns the temporary folder and deletes it when destroyed; File lies inside it. The static
// instance in Bench keeps both valid until the process ends.
struct TBench {
    QTemporaryDir Dir;
    QString File;
};

TBench &Bench()
{
    static TBench b;
    static bool made = false;
    if (made)
        return b;
    made = true;
    b.File = b.Dir.filePath(QStringLiteral("Kestrabase.db"));
    SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), b.File);
    ovData::ovSession()->AddStandardAlias(KestrabaseGlobal::kKestrabaseAlias, b.File);
    // The export is handed a database name and not a connection, so the name is made resolvable
    // here, once the alias is registered.
    KestrabaseGlobal::MakeDatabaseNameResolvable();
    TovDatabase db(ovData::ovSession());
    db.SetDatabaseName(QStringLiteral("BenchSeed"));
    db.Params().Add(QStringLiteral("PATH=") + b.File);
    db.Open();
    // The map rows and all product rows are committed together at the end, not one by one.
    db.StartTransaction();
    // PRODUCT and CONSTIT are the tables mapped for Merado. One arg call fills both places of %1,
    // giving 'Kestrabase_PRODUCT' and 'PRODUCT'.
    for (const char *t : {"PRODUCT", "CONSTIT"})
        db.Execute(QStringLiteral("INSERT INTO TableImportMap (CompanyCode, Enabled, ProcessOrder, KestrabaseTableName, "
                                  "CompanyTableName) VALUES ('Merado', True, 1, 'Kestrabase_%1', '%1')")
                       .arg(QLatin1String(t)));
    for (int i = 0; i < kProducts; ++i) {
        // A new parameter set for every row; the names given to CreateParam must match the :name
        // and :code markers in the statement.
        TParams p;
        p.CreateParam(ftString, QStringLiteral("name")).SetAsString(QStringLiteral("PRODUCT %1").arg(i, 5, 10, QLatin1Char('0')));
        p.CreateParam(ftString, QStringLiteral("code")).SetAsString(QString::number(10000 + i));
        db.Execute(QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, NRACODE, BRAND, USES) VALUES "
                                  "('Merado', :name, :code, 'AGRICO', 'Group M herbicide')"),
                   &p);
        for (const char *active : {"Alpha", "Beta"}) {
            TParams c;
            // Taken from the product's own parameter, so a constituent's PRODUCT text is identical
            // to that of its parent row.
            c.CreateParam(ftString, QStringLiteral("name")).SetAsString(p.ParamByName(QStringLiteral("name")).AsString());
            c.CreateParam(ftString, QStringLiteral("active")).SetAsString(QLatin1String(active));
            db.Execute(QStringLiteral("INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, CONSTITUEN) VALUES "
                                      "('Merado', :name, :active)"),
                       &c);
        }
    }
    db.Commit();
    db.Close();
    return b;
}

void BM_UpdatePackage(benchmark::State &State)
{
    TBench &b = Bench();
    KestrabasePackage::TPackageRequest request;
    // With the server copy off, the measurement stays with the local folder set on the next line.
    request.CopyToServer = false;
    request.LocalFolder = b.Dir.filePath(QStringLiteral("package"));
    for (auto _ : State)
        KestrabasePackage::CreateKRNUpdateFilesAndCopy(request, {});
}

// The same tables through the dataset export alone.
void BM_DatasetExportAlone(benchmark::State &State)
{
    TBench &b = Bench();
    TDatabase &db = dbKestrabase::KestrabaseDatabase();
    // The list comes from the package code itself and is fetched before the loop, so both
    // benchmarks cover the same tables and the lookup is not timed.
    const QStringList list = KestrabasePackage::PackageTables(db, QStringLiteral("Merado"));
    TStringList tables;
    for (const QString &t : list)
        tables.Add(t);
    // A file name of its own, outside the package folder, keeps this export apart from the output
    // of BM_UpdatePackage.
    const QString xml = b.Dir.filePath(QStringLiteral("alone.xml"));
    for (auto _ : State)
        ovXMLDB::DBtoXML(db.DatabaseName(), xml, &tables, {}, {}, dbOlvenmar, {});
}

} // namespace

// Both benchmarks read the same seeded rows, and Bench() is called before either loop, so
// whichever runs first does not pay for the seeding.
BENCHMARK(BM_UpdatePackage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DatasetExportAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("update package / dataset export of its tables", "BM_UpdatePackage", "BM_DatasetExportAlone", "1.5");
    // The data module is released by hand while the QCoreApplication still exists, not left to the
    // end of the process.
    DestroyKestrabaseDataModule();
    benchmark::Shutdown();
    return 0;
}
