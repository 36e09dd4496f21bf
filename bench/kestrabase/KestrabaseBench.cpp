// Moving through the chemical database's product list: 1,000 product changes, each rebuilding the actives and the
// registrations statements from their templates and opening both datasets, on a generated database of 20,000
// products (two constituents and three registrations each). Baseline in the same run: opening the same finished
// statements directly. Goal: at most 1.5x.
// Run: kestrabase_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "lib/kestrabase/dbKestrabase.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// Seeding makes six rows for each product, so this number sets how long the first call of Module
// takes.
constexpr int kProducts = 20000;
constexpr int kChanges = 1000;

// Pads the number to five digits, so Name(42) is 'Product 00042'. The seeding and both benchmarks
// build names through this one function; a lookup finds its product because the texts are
// identical.
QString Name(int i)
{
    return QStringLiteral("Product %1").arg(i, 5, 10, QLatin1Char('0'));
}

// Seeds the database and creates the module on the first call, then hands out the same pointer.
// The module is never deleted, so callers must not free it. Both benchmarks work on its datasets,
// and each finds them as the last user left them.
TKestrabaseDataModule *Module()
{
    static QTemporaryDir dir;
    static TKestrabaseDataModule *dm = [] {
        const QString file = dir.filePath(QStringLiteral("Kestrabase.db"));
        SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), file);
        ovData::ovSession()->AddStandardAlias(KestrabaseGlobal::kKestrabaseAlias, file);
        TovDatabase db(ovData::ovSession());
        // The seeding has a connection of its own, opened by file path and closed again before the
        // module is created.
        db.SetDatabaseName(QStringLiteral("BenchSeed"));
        db.Params().Add(QStringLiteral("PATH=") + file);
        db.Open();
        // About 120,000 inserts share this transaction; a commit for each would make the seeding
        // far slower.
        db.StartTransaction();
        db.Execute(QStringLiteral("INSERT INTO Kestrabase_Units (UnitID, Unit) VALUES (1, 'g')"));
        db.Execute(QStringLiteral("INSERT INTO Kestrabase_STATE (STATE, STATE_NAME) VALUES ('NSW', 'New South Wales')"));
        for (const char *active : {"Alpha", "Beta"})
            db.Execute(QStringLiteral("INSERT INTO Kestrabase_ACTIVE (CompanyCode, CONSTITUEN, GROUPNAME, INFO) VALUES "
                                      "('InfoPest', '%1', 'M', 'memo')")
                           .arg(QLatin1String(active)));
        for (int i = 0; i < kProducts; ++i) {
            // Product 42 has code 10042, and the benchmarks work the code out again by the same
            // sum. The generated texts contain no quotes, so they can be put straight into the
            // SQL.
            const QString name = Name(i), code = QString::number(10000 + i);
            db.Execute(QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, NRACODE, CHEMTYPE, "
                                      "INDUSTRYTYPE, REGISTERED, UNITID) VALUES ('InfoPest', '%1', '%2', 'H', 'B', "
                                      "True, 1)")
                           .arg(name, code));
            for (const char *active : {"Alpha", "Beta"})
                db.Execute(QStringLiteral("INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, NRACODE, CONSTITUEN, "
                                          "Amount, NumeratorUnitID, DenominatorUnitID) VALUES ('InfoPest', '%1', '%2', "
                                          "'%3', 10, 1, 1)")
                               .arg(name, code, QLatin1String(active)));
            // arg(r) fills the lowest marker, %1, and the call after it fills %2 and %3 together,
            // so the order of the two calls matters.
            for (int r = 0; r < 3; ++r)
                db.Execute(QStringLiteral("INSERT INTO Kestrabase_REGISTRY (CompanyCode, PESTNAME, PRODUCT, NRACODE, "
                                          "STATE, LOW_MIX) VALUES ('InfoPest', 'Pest %1', '%2', '%3', 'NSW', 1)")
                               .arg(r)
                               .arg(name, code));
        }
        db.Commit();
        db.Close();
        KestrabaseGlobal::gCompanyCodes = {cdccInfoPest};
        TKestrabaseDataModule *made = CreateKestrabaseDataModule();
        made->RegistrationsPageShown = [] { return true; };
        return made;
    }();
    return dm;
}

void BM_RebuildAndOpen(benchmark::State &State)
{
    TKestrabaseDataModule *dm = Module();
    int rows = 0;
    for (auto _ : State) {
        for (int i = 0; i < kChanges; ++i) {
            // 7919 shares no factor with 20,000, so the 1,000 changes visit 1,000 different
            // products scattered over the table: 0, 7919, 15838, 3757 and so on. The largest
            // product, 999 * 7919, is about 7.9 million and fits an int.
            const int p = (i * 7919) % kProducts;
            dm->SetProductActivesSQL(Name(p), QString::number(10000 + p));
            dm->SetProductRegistrationsSQL(Name(p), QString::number(10000 + p));
            // Asking for both counts uses the opened datasets, and the sum is reported below. Both
            // benchmarks run once over the same products, so their row counts can be compared to
            // see that they read the same data.
            rows += dm->qryProductActives.RecordCount() + dm->qryRegistrations.RecordCount();
        }
    }
    State.counters["rows"] = rows;
}

// The statements the rebuild writes, made once per product beforehand and opened as they stand.
void BM_FinishedStatements(benchmark::State &State)
{
    // All up to the timed loop is preparation: the module writes each pair of statements once and
    // their text is kept, so the loop measures opening alone.
    TKestrabaseDataModule *dm = Module();
    QStringList actives, registrations;
    for (int i = 0; i < kChanges; ++i) {
        // The same sequence as in BM_RebuildAndOpen, so both open statements for the same products
        // in the same order.
        const int p = (i * 7919) % kProducts;
        dm->SetProductActivesSQL(Name(p), QString::number(10000 + p));
        dm->SetProductRegistrationsSQL(Name(p), QString::number(10000 + p));
        // The names are bound in the module; here they stand in the text.
        const QString name = QLatin1Char('\'') + Name(p) + QLatin1Char('\''),
                      code = QLatin1Char('\'') + QString::number(10000 + p) + QLatin1Char('\'');
        // The QString made here is a copy, so replacing in it leaves the module's own statement
        // alone. For i = 1 the name becomes 'Product 07919' and the code '17919'. The replacement
        // is plain text and :P1 would also match the start of :P10, so it relies on there being
        // fewer than ten parameters.
        actives << QString(dm->qryProductActives.SQL().Text()).replace(QLatin1String(":P0"), name).replace(
            QLatin1String(":P1"), code);
        // This statement takes the name twice and then the code twice, unlike the one above; a
        // change to the order of its parameters has to be followed here.
        registrations << QString(dm->qryRegistrations.SQL().Text())
                             .replace(QLatin1String(":P0"), name)
                             .replace(QLatin1String(":P1"), name)
                             .replace(QLatin1String(":P2"), code)
                             .replace(QLatin1String(":P3"), code);
    }
    // Separate queries on the module's alias, so the timed loop does not go through the module's
    // own datasets.
    TovQuery a, r;
    for (TovQuery *q : {&a, &r})
        q->SetDatabaseName(TKestrabaseDataModule::AliasName());
    int rows = 0;
    for (auto _ : State) {
        for (int i = 0; i < kChanges; ++i) {
            a.Close();
            a.SetSQL(actives[i]);
            a.Open();
            r.Close();
            r.SetSQL(registrations[i]);
            r.Open();
            rows += a.RecordCount() + r.RecordCount();
        }
    }
    State.counters["rows"] = rows;
}

} // namespace

// One iteration is enough, as it already covers 1,000 changes.
BENCHMARK(BM_RebuildAndOpen)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FinishedStatements)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    // The benchmarks have to run before Print, which reports on their results and finds them by
    // name. The program returns 0 whatever the ratio, so the 1.5 shows in the printed line and not
    // in the exit code.
    reporter.RunAll(argc, argv);
    reporter.Print("rebuild and open / open finished statements", "BM_RebuildAndOpen", "BM_FinishedStatements", "1.5");
    benchmark::Shutdown();
    return 0;
}
