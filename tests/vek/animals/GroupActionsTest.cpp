// The register's group actions on the animal fixture: the animals each source offers for a delete and a detach,
// a delete of 120 animals in batches of 50 inside one transaction (a cancel and a failing second batch leave every
// table as it was), and the detach rows with their own sequence numbers, undone whole when the second animal fails.

#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/AnimalDataFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/GroupActions.h"
#include "vek/db/BulkTables.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace GroupActions;

// Every animal and livestock table's rows, by table; with Except, the rows of tables with an AnimalID column that
// the condition on it leaves.
std::map<QString, QStringList> Snapshot(const QString &Except = QString())
{
    std::map<QString, QStringList> tables;
    for (const QString &name : QueryRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        if (!name.startsWith(QStringLiteral("SA_"), Qt::CaseInsensitive) &&
            !name.startsWith(QStringLiteral("LS_"), Qt::CaseInsensitive))
            continue;
        const QString all = QStringLiteral("SELECT * FROM [%1]").arg(name);
        QStringList rows;
        try {
            rows = QueryRows(Except.isEmpty() ? all : all + QStringLiteral(" WHERE NOT (AnimalID ") + Except + u')');
        } catch (const std::exception &) {
            rows = QueryRows(all);
        }
        rows.sort();
        tables[name] = rows;
    }
    return tables;
}

QStringList Listed(const QList<TGroupEntry> &Entries)
{
    QStringList ids;
    for (const TGroupEntry &e : Entries)
        ids << QString::number(e.AnimalID);
    return ids;
}

class GroupActions_ : public TAnimalDataFixture {};

TEST_F(GroupActions_, EachSourceOffersItsAnimalsByMode)
{
    Exec("UPDATE SA_AllAnimals SET OffFarm = False, MobID = -99, PdkID = -99, Status = 0");
    Exec("UPDATE SA_AllAnimals SET MobID = 7, PdkID = 8 WHERE AnimalID IN (1, 3)");
    Exec("UPDATE SA_AllAnimals SET OffFarm = True WHERE AnimalID IN (2, 3)");
    Exec("UPDATE SA_AllAnimals SET OffFarm = NULL WHERE AnimalID = 4");
    // The register shows the males: 1, 6, 8 and 10.
    AnimalRegister::TShowFilter males;
    AnimalRegister::ShowItemFilter(AnimalRegister::stMales, males);
    AnimalRegister::BuildWorkTable(males.Condition, males.Join);
    TAnimalList chosen;
    for (int id : {1, 6}) {
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = id;
        a->VisualID = AnimalFixture::VisualIDOf(id);
        a->MobID = id == 1 ? 7 : -99;
        a->PdkID = id == 1 ? 8 : -99;
        chosen.Add(std::move(a));
    }
    const struct {
        int Mode, Source;
        bool Include;
        QStringList IDs;
    } cases[] = {
        {gmDelete, gsRegisterSelected, false, {"6"}},
        {gmDelete, gsRegisterSelected, true, {"1", "6"}},
        // Off-farm animals are never offered; a NULL OffFarm is on the farm.
        {gmDelete, gsRegisterAll, false, {"6", "8", "10"}},
        {gmDelete, gsRegisterAll, true, {"1", "6", "8", "10"}},
        {gmDelete, gsAll, false, {"4", "5", "6", "7", "8", "9", "10"}},
        {gmDelete, gsAll, true, {"1", "4", "5", "6", "7", "8", "9", "10"}},
        {gmDetach, gsRegisterSelected, false, {"1", "6"}},
        // Detachable: current, on the farm and in a mob.
        {gmDetach, gsRegisterAll, false, {"1"}},
        {gmDetach, gsAll, true, {"1"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Listed(LoadEntries(c.Mode, c.Source, c.Include, &chosen)), c.IDs)
            << c.Mode << " " << c.Source << " " << c.Include;
    // Entries are in Visual ID order and carry the Visual ID.
    const QList<TGroupEntry> all = LoadEntries(gmDelete, gsAll, true, nullptr);
    for (qsizetype i = 1; i < all.size(); ++i)
        EXPECT_LE(all[i - 1].VisualID.compare(all[i].VisualID, Qt::CaseInsensitive), 0);
    EXPECT_EQ(all.first().VisualID, AnimalFixture::VisualIDOf(all.first().AnimalID));
}

class GroupDelete : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The program's registered tables, which the deletes walk.
        LoadSeed(QStringLiteral("VEKQueries.xml"));
        dbUtil::ClearTableListCaches();
        Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2024, 8, 1) + 0.5; };
        AnimalFixture::Build(120);
        for (int i = 0; i < 120; ++i)
            IDs.append(1001 + i);
    }
    void TearDown() override
    {
        dbUtil::ClearTableListCaches();
        TVekDataFixture::TearDown();
    }
    QList<int> IDs;
    QString Count(const char *Table, const char *Key = "AnimalID")
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 BETWEEN 1001 AND 1120").arg(QLatin1String(Table),
                                                                                                   QLatin1String(Key)));
    }
};

TEST_F(GroupDelete, OneHundredAndTwentyAnimalsGoInBatchesOfFiftyAndOnlyThey)
{
    const std::map<QString, QStringList> before = Snapshot(QStringLiteral("BETWEEN 1001 AND 1120"));
    ASSERT_NE(Count("SA_StkdPdks"), QStringLiteral("0"));
    QList<int> steps;
    QList<QString> leftAtStep;
    EXPECT_TRUE(GroupDeleteAnimals(IDs, [&](int Done) {
        steps.append(Done);
        if (Done == 50 || Done == 51 || Done == 101)
            leftAtStep.append(Count("SA_AllAnimals"));
        return true;
    }));
    EXPECT_EQ(steps.size(), 120);
    EXPECT_EQ(steps.last(), 120);
    // The first batch goes once it holds 50, the second at 100, the last 20 after the walk.
    EXPECT_EQ(leftAtStep, (QList<QString>{"70", "70", "20"}));
    // Table by table: the animals' rows are gone and every other row stays, but their tags, which are free again.
    const QString range = QStringLiteral("BETWEEN 1001 AND 1120");
    std::map<QString, QStringList> expected = before, after = Snapshot(range);
    expected.erase(QStringLiteral("SA_VIDList"));
    after.erase(QStringLiteral("SA_VIDList"));
    EXPECT_EQ(after, expected);
    for (const auto &[table, rows] : Snapshot()) {
        if (table != QStringLiteral("SA_VIDList")) {
            EXPECT_EQ(rows, after.at(table)) << table.toStdString();
        }
    }
    for (const char *table : {"SA_AllAnimals", "SA_StkdPdks", "SA_Jobs"})
        EXPECT_EQ(Count(table), QStringLiteral("0")) << table;
    EXPECT_EQ(Count("SA_VIDList", "AssignedTo"), QStringLiteral("0"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimals"), QString::number(AnimalFixture::BaseAnimals));
}

TEST_F(GroupDelete, ACancelOrAFailingSecondBatchLeavesEveryTableAsItWas)
{
    const std::map<QString, QStringList> before = Snapshot();
    // Cancelled after the second batch.
    EXPECT_FALSE(GroupDeleteAnimals(IDs, [](int Done) { return Done < 101; }));
    EXPECT_EQ(Snapshot(), before);
    // The second batch fails half-way.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER fail_delete BEFORE DELETE ON SA_AllAnimals WHEN OLD.AnimalID = "
                                        "1075 BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    int reached = 0;
    EXPECT_ANY_THROW(GroupDeleteAnimals(IDs, [&](int Done) {
        reached = Done;
        return true;
    }));
    EXPECT_EQ(reached, 99);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(GroupActions_, DetachWritesARowPairPerAnimalWithItsOwnSequence)
{
    Exec("UPDATE SA_AllAnimals SET MobID = 7, PdkID = 8, Status = 0, StatusDate = #7/1/2024# WHERE AnimalID IN (1, 3)");
    const TDateTime date = SysUtils::EncodeDate(2024, 8, 1) + 0.75;
    DetachAnimals({3, 1}, date);
    const QString day = QStringLiteral("1/08/2024");
    const QStringList moves = QueryRows(
        "SELECT AnimalID, TheDate, FromMobID, FromPdkID, ToMobID, ToPdkID, OperationID, ClientID, Sequence, "
        "DateSequence FROM SA_StkdPdks WHERE JobNo = -2 AND AnimalID IN (1, 3) AND TheDate = #8/1/2024# ORDER BY "
        "Sequence");
    ASSERT_EQ(moves.size(), 2);
    // In list order: the first detached draws the smaller number.
    EXPECT_TRUE(moves[0].startsWith(QStringLiteral("3|") + day + QStringLiteral("|-99|-99|-99|-99|-1|1|")));
    EXPECT_TRUE(moves[1].startsWith(QStringLiteral("1|") + day + QStringLiteral("|-99|-99|-99|-99|-1|1|")));
    const QStringList jobs = QueryRows(
        "SELECT AnimalID, TheDate, OperationID, SAID, Comment, AlterType, SalePrice, PurchasePrice, ClientID, Sequence "
        "FROM SA_Jobs WHERE JobNo = -2 AND AnimalID IN (1, 3) AND TheDate = #8/1/2024# ORDER BY Sequence");
    ASSERT_EQ(jobs.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QStringList move = moves[i].split(u'|'), job = jobs[i].split(u'|');
        const QStringList expected{move[0], day, "-1", "-1", "-", "0", "0", "0", "1"};
        EXPECT_EQ(job.mid(0, 9), expected);
        EXPECT_EQ(job[9], move[8]);
        EXPECT_DOUBLE_EQ(move[9].toDouble(), SysUtils::EncodeDate(2024, 8, 1) + move[8].toDouble() / 1e8);
    }
    EXPECT_LT(moves[0].split(u'|')[8].toInt(), moves[1].split(u'|')[8].toInt());
    EXPECT_EQ(QueryRows("SELECT AnimalID, MobID, PdkID, Status, StatusDate FROM SA_AllAnimals WHERE AnimalID IN (1, 3) "
                        "ORDER BY AnimalID"),
              (QStringList{"1|-99|-99|0|-", "3|-99|-99|0|-"}));
}

TEST_F(GroupActions_, ADetachFailingAtItsSecondAnimalLeavesEveryTableAsItWas)
{
    Exec("UPDATE SA_AllAnimals SET MobID = 7, PdkID = 8, Status = 0 WHERE AnimalID IN (1, 3)");
    const std::map<QString, QStringList> before = Snapshot();
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER fail_job BEFORE INSERT ON SA_Jobs WHEN NEW.AnimalID = 1 AND "
                                        "NEW.JobNo = -2 BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    EXPECT_ANY_THROW(DetachAnimals({3, 1}, SysUtils::EncodeDate(2024, 8, 1)));
    EXPECT_EQ(Snapshot(), before);
}

} // namespace
