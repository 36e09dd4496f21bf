// The chemical database browser on a generated database of 20,000 products: opening the browser until its
// products list is filled (and closing it), against opening the list's product query bare and reading every name;
// and 100 keystrokes of the products page's search, against the same LIKE queries run bare. Goals: at most 3x and
// at most 2x.
// Run: QT_QPA_PLATFORM=offscreen kestrabase_browser_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "lib/kestrabase/KestrabaseBrowser.h"
#include "lib/kestrabase/dbKestrabase.h"
#include "lib/kestrabase/forms/fmKestrabase.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace KestrabaseGlobal;

namespace {

// Codes run from 10000 to 29999 and names from "Product 00000" to "Product 19999". Typed wraps its
// product number at this count, and Name's five digits keep their width for up to 100,000
// products.
constexpr int kProducts = 20000;
constexpr int kKeystrokes = 100;

// Zero padding makes each name 13 characters long and lets text order agree with number order:
// Name(42) is "Product 00042". Typed relies on the eight-character "Product " in front of the
// digits.
QString Name(int i)
{
    return QStringLiteral("Product %1").arg(i, 5, 10, QLatin1Char('0'));
}

// Each benchmark calls this before its timing loop, so seeding is not timed. The made flag turns
// later calls into no-ops, and the static folder keeps the file on disk until the process ends.
void MakeDatabase()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (made)
        return;
    made = true;
    const QString file = dir.filePath(QStringLiteral("Kestrabase.db"));
    SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), file);
    ovData::ovSession()->AddStandardAlias(kKestrabaseAlias, file);
    // Seeding uses a connection of its own, opened by path under another name and closed again
    // before the browser or the data module is used.
    TovDatabase db(ovData::ovSession());
    db.SetDatabaseName(QStringLiteral("BenchSeed"));
    db.Params().Add(QStringLiteral("PATH=") + file);
    db.Open();
    db.StartTransaction();
    // Each row carries InfoPest, the company that Request and both bare benchmarks select. For i =
    // 7 the values are 'Product 00007' and '10007'.
    for (int i = 0; i < kProducts; ++i)
        db.Execute(QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, NRACODE, CHEMTYPE, "
                                  "INDUSTRYTYPE, REGISTERED) VALUES ('InfoPest', '%1', '%2', 'H', 'B', True)")
                       .arg(Name(i), QString::number(10000 + i)));
    db.Commit();
    db.Close();
    gSharedData = false;
    SetVekDBPath(TVekAlias::KRNKestrabase, file);
}

// The company matches the seeded rows, while industry and chemical type stay at their Any values.
TKestrabaseDlgRequest Request()
{
    TKestrabaseDlgRequest r;
    r.Caption = QStringLiteral("Chemical Database");
    r.CompanyCodes = {cdccInfoPest};
    r.IndustryTypes = {cditAny};
    r.ChemTypes = {cdctAny};
    return r;
}

// Runs Act in the open browser, then closes it.
void InBrowser(const std::function<void(TKestrabaseMainForm &)> &Act)
{
    // The timer is queued before the dialog is shown, because it can fire once an event loop runs,
    // and reject() then ends the dialog. If no browser form exists at that moment, Act is skipped.
    QTimer::singleShot(0, [Act] {
        if (TKestrabaseMainForm *f = KestrabaseBrowserForm::gKestrabaseMainForm()) {
            Act(*f);
            f->reject();
        }
    });
    KestrabaseBrowserForm::ShowKestrabaseDlg(Request());
}

// One iteration covers a whole open, fill, count and close. The counter adds up over the
// iterations, so three openings that list all 20,000 products report 60000; BM_ProductQueryBare
// counts the same way, which makes the two comparable.
void BM_OpenBrowser(benchmark::State &State)
{
    MakeDatabase();
    int items = 0;
    for (auto _ : State)
        InBrowser([&](TKestrabaseMainForm &f) { items += f.Pages[KestrabaseBrowser::pgProducts].List->count(); });
    State.counters["items"] = items;
}

void BM_ProductQueryBare(benchmark::State &State)
{
    MakeDatabase();
    int items = 0;
    // No dialog request passes through here, so the company choice is set by hand before ResetSQLs
    // prepares the statements.
    gCompanyCodes = {cdccInfoPest};
    TKestrabaseDataModule *dm = CreateKestrabaseDataModule();
    KestrabaseBrowser::ResetSQLs(*dm);
    // The text is copied out first, because the data module that owns the query is destroyed
    // before the timing starts.
    const QString sql = dm->qryProductsFill.SQL().Text();
    DestroyKestrabaseDataModule();
    for (auto _ : State) {
        // A new query object per iteration puts its setup, opening and closing inside the measured
        // time.
        TovQuery q;
        q.SetDatabaseName(TKestrabaseDataModule::AliasName());
        q.SetSQL(sql);
        q.Open();
        QStringList names;
        for (q.First(); !q.Eof(); q.Next())
            names << q.FieldByName(QStringLiteral("Product"))->AsString();
        items += int(names.size());
    }
    State.counters["items"] = items;
}

// 7919 shares no factor with 20000, so the 100 keystrokes pick 100 different products. The length
// cycles from 8 to 12 characters, always short of a full name: i = 3 gives product 3757 cut to 11
// characters, "Product 037", while i = 5 leaves just "Product ", the prefix that all names share.
QString Typed(int i)
{
    return Name((i * 7919) % kProducts).left(8 + i % 5);
}

void BM_SearchKeystrokes(benchmark::State &State)
{
    MakeDatabase();
    // The browser opens once; only the keystrokes are timed.
    InBrowser([&](TKestrabaseMainForm &f) {
        QLineEdit *search = f.Pages[KestrabaseBrowser::pgProducts].Search;
        for (auto _ : State)
            for (int i = 0; i < kKeystrokes; ++i) {
                // QLineEdit::setText does not emit textEdited as real typing does, so the search
                // handler is called directly afterwards.
                search->setText(Typed(i));
                f.SearchTyped();
            }
    });
}

void BM_SearchQueriesBare(benchmark::State &State)
{
    MakeDatabase();
    gCompanyCodes = {cdccInfoPest};
    // Unlike in BM_ProductQueryBare, the module has to outlive the loop, since the timed query is
    // its own qryTextSearch.
    TKestrabaseDataModule *dm = CreateKestrabaseDataModule();
    KestrabaseBrowser::ResetSQLs(*dm);
    const QString list = dm->qryProductsFill.SQL().Text();
    for (auto _ : State) {
        for (int i = 0; i < kKeystrokes; ++i) {
            TovQuery &q = dm->qryTextSearch;
            q.Close();
            KestrabaseBrowser::SetSearchSQL(q, list, QStringLiteral("Product"), Typed(i));
            q.Open();
            // Just the current row's name is read after opening, and DoNotOptimize keeps the
            // compiler from dropping that read.
            benchmark::DoNotOptimize(q.FieldByName(QStringLiteral("Product"))->AsString());
            q.Close();
        }
    }
    DestroyKestrabaseDataModule();
}

} // namespace

// The function names registered here are the keys that main passes to the reporter as strings, so
// a rename has to be made in both places.
BENCHMARK(BM_OpenBrowser)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProductQueryBare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchKeystrokes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchQueriesBare)->Unit(benchmark::kMillisecond)->Iterations(3);

// The QApplication must exist before RunAll, because the browser benchmarks create widgets.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("open the browser / its product query bare", "BM_OpenBrowser", "BM_ProductQueryBare", "3");
    reporter.Print("100 search keystrokes / the LIKE queries bare", "BM_SearchKeystrokes", "BM_SearchQueriesBare", "2");
    benchmark::Shutdown();
    return 0;
}
