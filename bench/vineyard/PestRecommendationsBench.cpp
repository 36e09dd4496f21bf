// The pest and disease recommendation run (MeradoWeatherAndModels::CreateMeradoPestRecommendations) of one block
// with all six models and 40 sprays of a product that protects against the four diseases: one spray-cover session
// per spray and model, then the recommendation session, on the real rule engine with the test rule images, the
// outside programs stood in for. Goal: under 1 s on an optimised build; printed beside it, its ratio to the same run
// on the scripted rule session, in the same run.
// Run: pest_recommendations_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/DBAlias.h"
#include "platform/rtl/TextFiles.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"
#include "vek/vineyard/MeradoPestRecommendations.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace MeradoWeatherAndModels;

namespace {

// Takes the place of the outside model programs: no process is started, and the fixed answers 0
// and true come back at once. The time measured thus holds no waiting for other programs.
class TNoPrograms : public IModelProgramRunner {
public:
    int RunAndWait(const QString &, const QString &) override { return 0; }
    bool Start(const QString &, const QString &) override { return true; }
};

// Created at the first call and removed with its contents when the process ends. The chemical
// database, the rule images and the model files all live below it, so it has to outlast every
// benchmark.
QTemporaryDir &Folder()
{
    static QTemporaryDir folder;
    return folder;
}

void MakeClient()
{
    // Both benchmarks call this, but the rows and files may be made only once; another pass would
    // insert the same IDs again.
    static bool made = false;
    if (made)
        return;
    made = true;
    MakeBenchDatabases(true);
    MultiClient::CurrentClientID = 1;
    ConfigFiler::SetConfigUserName(QStringLiteral("bench"), true);
    ConfigFiler::SetConfigDatabase(1, QStringLiteral("VekLocal"));
    dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildMDB, ChildType, "
                                                    "State) VALUES (1, 'Bench', 'VEK.MDB', 'CLIENT', 'SA')"));
    const QString chemicals = Folder().filePath(QStringLiteral("kestrabase.db"));
    SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), chemicals);
    // The alias has to point at the new file before the first onChemicals call, as that helper
    // opens the database by its alias name.
    DBAlias::SetUserDatabaseAlias(QStringLiteral("KRNKestrabase"), chemicals);
    const auto onChemicals = [](const QString &SQL) {
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("KRNKestrabase"));
        q.SetSQL(SQL);
        q.ExecSQL();
    };
    // The tables form a chain joined by text: product Cover All contains copper, copper is a
    // protectant but not an eradicant, and copper acts on four diseases. A different spelling in
    // one row would break the chain.
    onChemicals(QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, REGISTERED) VALUES ('Merado', "
                               "'Cover All', -1)"));
    onChemicals(QStringLiteral("INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, CONSTITUEN) VALUES ('Merado', "
                               "'Cover All', 'copper')"));
    onChemicals(QStringLiteral("INSERT INTO Kestrabase_ACTIVE (CompanyCode, CONSTITUEN, PROTECTANT, ERADICANT) VALUES "
                               "('Merado', 'copper', -1, 0)"));
    for (const char *pest : {"Black Spot", "Botrytis", "Downy Mildew", "Powdery Mildew"})
        onChemicals(QStringLiteral("INSERT INTO Kestrabase_EFFECT (CONSTITUEN, PESTNAME) VALUES ('copper', '%1')")
                        .arg(QLatin1String(pest)));
    // These rows refer to each other by number: block 3 lies on farm 1 and carries crop 7 at
    // growth stage 40 in crop record 5. Consumable 1 has the same name as the chemical product.
    // Each of the six model tables gets a row for job 9, the job set in the run below.
    for (const char *sql : {
             "INSERT INTO RainGauges (GaugeID, Gauge, WeatherStationTypeID, SamplingInterval, AvgRain, TotalRain) "
             "VALUES (1, 'Bench Station', 1, 15, 80, 100)",
             "INSERT INTO Farms (FarmID, Farm) VALUES (1, 'Farm')",
             "INSERT INTO PdkStats (PdkID, FarmID, Pdk) VALUES (3, 1, 'Block A')",
             "INSERT INTO CropNames (CropID, CropName, Viticulture) VALUES (7, 'Shiraz', True)",
             "INSERT INTO GrowthStagesMaster (GrowthID, Stage, MeradoGrowthStageID) VALUES (40, 'Flowering', 12)",
             "INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, CropYear, Current, GrowthID) VALUES (5, "
             "1, 3, 7, '2004', True, 40)",
             "INSERT INTO Consumables (ConID, Consumable) VALUES (1, 'Cover All')",
             "INSERT INTO MeradoBlackSpot (JobNo, Incidence) VALUES (9, 1)",
             "INSERT INTO MeradoBotrytis (JobNo, Weather) VALUES (9, 1)",
             "INSERT INTO MeradoDownyMildew (JobNo, OilSpotsPer50Vines) VALUES (9, 2)",
             "INSERT INTO MeradoPowderyMildew (JobNo, Incidence) VALUES (9, 1)",
             "INSERT INTO MeradoMealyBugs (JobNo, LeavesWithMealyBugs) VALUES (9, 3)",
             "INSERT INTO MeradoLBAM (JobNo) VALUES (9)",
         })
        dbUtil::ExecSQL(QLatin1String(sql));
    // One spray every three days: the first on day 39000, the last on 39000 + 39 x 3 = 39117. With
    // the job on day 39130 all 40 lie before it, the latest 13 days earlier. Block 3, year 2007
    // and crop code A repeat the values of the area and season below.
    for (int i = 0; i < 40; ++i)
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO ChemRecs (SprayID, TheDate, ConID, PdkID, [Year], CropCode) VALUES "
                                       "(%1, %2, 1, 3, '2007', 'A')")
                            .arg(i + 1)
                            .arg(39000 + i * 3));
    // A reference to the shared settings, so what is written here holds for both benchmarks.
    // Afterwards they change only NewRuleSession.
    TMeradoSettings &s = Settings();
    s.Root = Folder().filePath(QStringLiteral("Merado/"));
    s.Runner = std::make_shared<TNoPrograms>();
    // The folders have to exist before the rule images and the ini files are written into them;
    // mkpath also creates missing parents.
    QDir().mkpath(RulesFolder());
    QDir().mkpath(ModelsFolder());
    // The rule texts are turned into binary images once during setup, so the conversion is not
    // part of the measured run. The fixture folder is a string literal joined to the file name at
    // compile time and therefore has to end in a slash.
    BsaveRuleFile(QStringLiteral(VEK_VINEYARD_FIXTURES "scover.clp"), RulesFolder() + QStringLiteral("scover.bin"));
    BsaveRuleFile(QStringLiteral(VEK_VINEYARD_FIXTURES "merado5.clp"), RulesFolder() + QStringLiteral("merado5.bin"));
    // The section name contains the block name and the season exactly as the run below gives them;
    // a change to either belongs here too.
    const QString site = QStringLiteral("[Bench Block A 2007]\r\n");
    TextFiles::WriteAllText(ModelsFolder() + QStringLiteral("bs.ini"), site + QStringLiteral("infval=high\r\n"));
    TextFiles::WriteAllText(ModelsFolder() + QStringLiteral("dm.ini"), site + QStringLiteral("priminc=Y\r\n"));
    s.Run.JobNo = 9;
    s.Run.JobDate = 39000 + 130;
    s.Run.Season = QStringLiteral("2007");
    s.Run.SelectedModels = {1, 2, 3, 4, 5, 6};
    s.Run.Areas = {TMeradoArea{QStringLiteral("Block A"), 3, QStringLiteral("A"), 5, 40, 1}};
}

// The timed loop of both benchmarks, which differ only in the session factory they set beforehand.
// Each pass starts with an empty result.
void Run(benchmark::State &State)
{
    for (auto _ : State) {
        TPestRecommendations result;
        if (!CreateMeradoPestRecommendations(result)) {
            // A failed run is reported as an error instead of a very short time. After
            // SkipWithError the loop has to be left, hence the return.
            State.SkipWithError("the run produced nothing");
            return;
        }
        benchmark::DoNotOptimize(result.Recommendations.size());
    }
}

void BM_RealEngine(benchmark::State &State)
{
    MakeClient();
    // An empty factory selects the real engine. It is cleared explicitly because the other
    // benchmark leaves its own factory in the shared settings, so the result does not depend on
    // which one runs first.
    Settings().NewRuleSession = nullptr;
    Run(State);
}

// The same run with every rule session answered by the scripted stand-in: what the engine adds is the difference.
void BM_ScriptedSession(benchmark::State &State)
{
    MakeClient();
    auto script = std::make_shared<TScriptedRuleSession::TScript>();
    auto log = std::make_shared<TScriptedRuleSession::TLog>();
    // Every session gives these same two facts, whether it was opened for spray cover or for the
    // recommendations.
    script->ResultFacts = {QStringLiteral("(cover 14)"), QStringLiteral("(bssprayneed high)")};
    // The factory holds its own shared pointers to the script and the log, so both stay alive
    // after this function returns, for as long as the factory remains in the settings.
    Settings().NewRuleSession = [script, log] {
        // All sessions write to one log. Emptying it for each new session keeps it from growing
        // over the many sessions of a run, and leaves only the calls of the latest one.
        log->Calls.clear();
        log->Asserted.clear();
        return std::make_unique<TScriptedRuleSession>(script, log);
    };
    Run(State);
}

} // namespace

BENCHMARK(BM_RealEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptedSession)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    // The last argument is only text beside the ratio, as this pair has no limit of its own; the
    // goal applies to the time of the real engine.
    reporter.Print("real engine / scripted session", "BM_RealEngine", "BM_ScriptedSession",
                   "none set; the run's goal is under 1 s");
    benchmark::Shutdown();
    return 0;
}
