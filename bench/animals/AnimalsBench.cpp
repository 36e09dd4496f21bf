// The animal register on a client of 50,000 animals (ANIMALS_BENCH sets another number), each with a tag, a
// placement, a job row and a move. Measured: reading the animal details whole through the dataset layer against
// reading the animal table whole the same way (target at most 4x); 10,000 movement rows written with their
// whereabouts in one transaction against 10,000 bare bound inserts of the same rows (target at most 3x); a group
// delete of 1,000 animals (batches of 50 in one transaction) against one DELETE per animal table over the same
// animals (target at most 3x). The writes are rolled back after each run.
// Run: QT_QPA_PLATFORM=offscreen animals_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovxml/ovXMLDB.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "vek/animals/GroupActions.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QStringList>

namespace {

constexpr int kRows = 10000;

int Animals()
{
    const int n = qEnvironmentVariableIntValue("ANIMALS_BENCH");
    return n > 0 ? n : 50000;
}

// Made once for the run, by the first benchmark that needs it.
void MakeClient()
{
    [[maybe_unused]] static const int animals = [] {
        MakeBenchDatabases(true);
        AppContext::CurrentClientID = LivestockFixture::ClientID;
        // The program's registered tables, which a group delete walks.
        TovDatabase queries;
        queries.SetAliasName(QStringLiteral("VEKQueriesLocal"));
        queries.SetDatabaseName(QStringLiteral("VEKQueriesLocalSeed"));
        queries.SetLoginPrompt(false);
        queries.Open();
        ovXMLDB::XMLtoDB(QStringLiteral(VEK_QUERIES_SEED), queries.DatabaseName(), nullptr, {}, {}, dbOlvenmar, {}, {});
        queries.Close();
        dbUtil::ClearTableListCaches();
        return AnimalFixture::Build(Animals() - AnimalFixture::BaseAnimals);
    }();
}

void ReadWhole(benchmark::State &State, const char *Source)
{
    MakeClient();
    for (auto _ : State) {
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(Source)), dbUtil::ooReRaise);
        int rows = 0;
        for (q->First(); !q->Eof(); q->Next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
}

void BM_ReadDetails(benchmark::State &State)
{
    ReadWhole(State, "SA_AllAnimalsDetails");
}

void BM_ReadAnimals(benchmark::State &State)
{
    ReadWhole(State, "SA_AllAnimals");
}

// The animal of row i: the extra animals in turn.
int AnimalOf(int i)
{
    return 1001 + i % (Animals() - AnimalFixture::BaseAnimals);
}

void WriteRows(benchmark::State &State, bool Recalculate)
{
    MakeClient();
    const TDateTime day = LivestockFixture::StartDate() + 20;
    for (auto _ : State) {
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        for (int i = 0; i < kRows; ++i) {
            if (Recalculate)
                Whereabouts::InsertSAStkdPdk(AnimalOf(i), 950, 1, 1153, day, LivestockFixture::MobEwes,
                                             LivestockFixture::PdkFlat, LivestockFixture::MobEwes,
                                             LivestockFixture::PdkTop, 0);
            else
                dbUtil::ExecBoundSQL(
                    QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, FromMobID, "
                                   "FromPdkID, ToMobID, ToPdkID, OperationID, DateSequence, URI) VALUES (:ClientID, "
                                   ":AnimalID, 950, :TheDate, 1, :FromMobID, :FromPdkID, :ToMobID, :ToPdkID, 1153, "
                                   ":DateSequence, :URI)"),
                    {{QStringLiteral("ClientID"), LivestockFixture::ClientID},
                     {QStringLiteral("AnimalID"), AnimalOf(i)},
                     {QStringLiteral("TheDate"), day},
                     {QStringLiteral("FromMobID"), LivestockFixture::MobEwes},
                     {QStringLiteral("FromPdkID"), LivestockFixture::PdkFlat},
                     {QStringLiteral("ToMobID"), LivestockFixture::MobEwes},
                     {QStringLiteral("ToPdkID"), LivestockFixture::PdkTop},
                     {QStringLiteral("DateSequence"), Whereabouts::MakeDateSequence(1, day)},
                     {QStringLiteral("URI"), QString::number(i)}});
        }
        db->Rollback();
    }
}

void BM_InsertWithWhereabouts(benchmark::State &State)
{
    WriteRows(State, true);
}

void BM_BareInserts(benchmark::State &State)
{
    WriteRows(State, false);
}

constexpr int kDeleted = 1000;

QList<int> DeletedAnimals()
{
    QList<int> ids;
    for (int i = 0; i < kDeleted; ++i)
        ids.append(AnimalOf(i));
    return ids;
}

// The animal tables of the client file: those of the "SA_" tables that have an AnimalID column.
QStringList AnimalTables()
{
    static const QStringList tables = [] {
        QStringList out;
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            const QString name = q->Field(0)->AsString();
            if (!name.startsWith(QStringLiteral("SA_"), Qt::CaseInsensitive))
                continue;
            try {
                dbUtil::OpenQuery(QStringLiteral("SELECT AnimalID FROM [%1] WHERE 0 = 1").arg(name), dbUtil::ooReRaise);
                out << name;
            } catch (const std::exception &) {
            }
        }
        return out;
    }();
    return tables;
}

void BM_GroupDelete(benchmark::State &State)
{
    MakeClient();
    const QList<int> ids = DeletedAnimals();
    for (auto _ : State) {
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        benchmark::DoNotOptimize(GroupActions::GroupDeleteAnimals(ids, nullptr));
        db->Rollback();
    }
}

void BM_BareDeletes(benchmark::State &State)
{
    MakeClient();
    QStringList list;
    for (int id : DeletedAnimals())
        list << QString::number(id);
    const QString in = list.join(QStringLiteral(", "));
    const QStringList tables = AnimalTables();
    for (auto _ : State) {
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        for (const QString &table : tables)
            dbUtil::ExecSQL(QStringLiteral("DELETE FROM [%1] WHERE AnimalID IN (%2)").arg(table, in));
        db->Rollback();
    }
}

BENCHMARK(BM_ReadDetails)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadAnimals)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertWithWhereabouts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareInserts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GroupDelete)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareDeletes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("animal details / the animal table", "BM_ReadDetails", "BM_ReadAnimals", "4.0");
    reporter.Print("movement rows with whereabouts / bare inserts", "BM_InsertWithWhereabouts", "BM_BareInserts",
                   "3.0");
    reporter.Print("group delete of 1,000 animals / one DELETE per table", "BM_GroupDelete", "BM_BareDeletes", "3.0");
    benchmark::Shutdown();
    return 0;
}
