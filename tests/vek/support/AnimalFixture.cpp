/*
 * Fills the test database with a small herd whose records cover the animal tables: pedigree, tags,
 * placements, jobs, breeding, treatments, performance periods and measured values. The livestock
 * data is built first, because the animals are placed in its mobs and paddocks; the animals and
 * their tags come next, and the history is then written as day offsets from one start date. Most
 * of that history belongs to Daughter and Dam. On request a bulk herd of any size is added at the
 * end.
 */
#include "tests/vek/support/AnimalFixture.h"

#include "tests/support/HostileNames.h"
#include "tests/vek/support/LivestockFixture.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

namespace AnimalFixture {

namespace {

using namespace LivestockFixture;

// Values are bound, not pasted into the SQL text, so a quote inside one of the names cannot break
// the statement.
void Row(const QString &SQL, const dbUtil::TBoundValues &Values = {})
{
    dbUtil::ExecBoundSQL(SQL, Values);
}

struct TAnimal {
    int ID;
    const char *Sex;
    int Status, Sire, Dam, Client;
};

// The statuses run from 0 to 8 with none left out, and only 0 occurs twice. Grandson has Sire both
// as father and as his mother's father. CycleA and CycleB are each other's parent, so a pedigree
// walk without a visited check or a depth limit would never end on them. Transferred is the one
// animal of the other client.
const TAnimal kAnimals[] = {
    {Sire, "M", 0, 0, 0, ClientID},          {Dam, "F", 1, -1, 0, ClientID},
    {Daughter, "F", 0, Sire, Dam, ClientID}, {Neuter, "N", 3, Sire, Dam, ClientID},
    {Unknown, "U", 4, Sire, Dam, ClientID},  {Grandson, "M", 5, Sire, Daughter, ClientID},
    {CycleA, "F", 7, CycleB, 0, ClientID},   {CycleB, "M", 8, 0, CycleA, ClientID},
    {Sold, "F", 6, 0, 0, ClientID},          {Transferred, "M", 2, 0, 0, OtherClientID},
};

// Writes the animal and its tag together: the same VisualID stands in both tables, and the tag's
// AssignedTo points back to the animal. Mob and paddock start at -99; Build() records the
// placement afterwards.
void AddAnimal(int ID, const QString &Sex, int Status, int SireAID, int DamAID, int Client, const QString &Name,
               TDateTime Born)
{
    Row(QStringLiteral(
            "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, SireAID, DamAID, "
            "BirthDate, MobID, PdkID) VALUES (:ClientID, :AnimalID, :VisualID, :NickName, :Sex, :Status, "
            ":SireAID, :DamAID, :BirthDate, -99, -99)"),
        {{QStringLiteral("ClientID"), Client},
         {QStringLiteral("AnimalID"), ID},
         {QStringLiteral("VisualID"), VisualIDOf(ID)},
         {QStringLiteral("NickName"), Name},
         {QStringLiteral("Sex"), Sex},
         {QStringLiteral("Status"), Status},
         {QStringLiteral("SireAID"), SireAID},
         {QStringLiteral("DamAID"), DamAID},
         {QStringLiteral("BirthDate"), Born}});
    Row(QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, VIDTag, VIDYear, VIDNumber) "
                       "VALUES (:ClientID, :VisualID, True, :AnimalID, 'AF', 2024, :AnimalID2)"),
        {{QStringLiteral("ClientID"), Client},
         {QStringLiteral("VisualID"), VisualIDOf(ID)},
         {QStringLiteral("AnimalID"), ID},
         {QStringLiteral("AnimalID2"), ID}});
}

} // namespace

QString VisualIDOf(int AnimalID)
{
    // Pads the number with zeros to five digits: 42 gives "AF00042" and 1001 gives "AF01001". A
    // longer number is not cut.
    return QStringLiteral("AF%1").arg(AnimalID, 5, 10, QLatin1Char('0'));
}

int Build(int ExtraAnimals)
{
    // The namespace has to be named: a plain Build() would mean this function itself and recurse
    // without end.
    LivestockFixture::Build();
    AppContext::SetUserID(UserID);
    const TDateTime start = StartDate();
    const QStringList names = TestSupport::HostileNames();
    int n = 0;
    // The names are reused from the start when they run out, but names[5] is read directly further
    // down, so the list needs at least six. Adding the ID gives each animal its own birth date: ID
    // 7 would be born at start - 393.
    for (const TAnimal &a : kAnimals)
        AddAnimal(a.ID, QLatin1String(a.Sex), a.Status, a.Sire, a.Dam, a.Client, names[n++ % names.size()],
                  start - 400 + a.ID);
    Row(QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned) VALUES (:ClientID, :VisualID, False)"),
        {{QStringLiteral("ClientID"), ClientID}, {QStringLiteral("VisualID"), FreeTag}});

    // Placements, a move, a yards stay, a fate out of every mob, a detach and a re-assignment.
    for (const TAnimal &a : kAnimals) {
        Whereabouts::InsertSAStkdPdk(a.ID, -1, -3, -1, start, -99, -99, MobEwes, PdkTop, a.Client);
        AnimalJobs::InsertSAJob(a.ID, -1, -3, start, -1, -1, QString(), 0, 0, 0, a.Client);
    }
    // A move and a yards stay keep the mob and change only the place; the fate has 0 as its
    // target, which sets both mob and paddock to 0. The tuples must all have one type, so an empty
    // comment is written as QString().
    for (const auto &[job, animal, to, op, comment] : {std::tuple{JobMove, Daughter, PdkFlat, 1153, QString()},
                                                       std::tuple{JobYards, Grandson, Yards, 1153, QString()},
                                                       std::tuple{JobFate, Neuter, 0, 1154, QStringLiteral("2")}}) {
        Whereabouts::InsertSAStkdPdk(animal, job, 1, op, start + 10, MobEwes, PdkTop, to == 0 ? 0 : MobEwes, to, 0);
        AnimalJobs::InsertSAJob(animal, job, 1, start + 10, op, 1, comment, op == 1154 ? 2 : 0, 0, 0, 0);
    }
    // Dam is in no mob from day 20 until day 30, when she returns to the mob and paddock she left.
    Whereabouts::InsertSAStkdPdk(Dam, -2, 0, -1, start + 20, MobEwes, PdkTop, -99, -99, 0);
    AnimalJobs::InsertSAJob(Dam, -2, 0, start + 20, -1, -1, QString(), 0, 0, 0, 0);
    Whereabouts::InsertSAStkdPdk(Dam, -1, 1, -1, start + 30, -99, -99, MobEwes, PdkTop, 0);

    // A mating, two pregnancy tests, a treatment and a feeding of the ewes' mob.
    AnimalJobs::InsertSAJob(Dam, JobMating, 1, start + 40, 1157, 1, QString(), 0, 0, 0, 0);
    AnimalJobs::InsertSAJob(Sire, JobMating, 1, start + 40, 1157, 1, QString(), 0, 0, 0, 0);
    Row(QStringLiteral("INSERT INTO SA_MatingPairs (ClientID, JobNo, DamAID, SireAID, MatingType) VALUES (:C, :J, "
                       ":D, :S, 1)"),
        {{QStringLiteral("C"), ClientID},
         {QStringLiteral("J"), JobMating},
         {QStringLiteral("D"), Dam},
         {QStringLiteral("S"), Sire}});
    // The two results differ, -1 on day 60 and 0 on day 90, so the latest test and an earlier one
    // give different answers. Adding the day keeps the job numbers apart.
    for (const auto &[day, pregnant] : {std::pair{60, -1}, std::pair{90, 0}})
        Row(QStringLiteral("INSERT INTO SA_PregTests (ClientID, JobNo, AnimalID, TheDate, Pregnant) VALUES (:C, :J, "
                           ":A, :D, :P)"),
            {{QStringLiteral("C"), ClientID},
             {QStringLiteral("J"), JobPregTest + day},
             {QStringLiteral("A"), Dam},
             {QStringLiteral("D"), start + day},
             {QStringLiteral("P"), pregnant}});
    for (const auto &[con, name, withhold] : {std::tuple{801, names[0], 14}, std::tuple{802, names[1], 0}})
        Row(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, WithHold) VALUES (:C, :I, :N, :W)"),
            {{QStringLiteral("C"), ClientID},
             {QStringLiteral("I"), con},
             {QStringLiteral("N"), name},
             {QStringLiteral("W"), withhold}});
    for (const auto &[job, con, activity] : {std::tuple{JobTreat, 801, 5}, std::tuple{JobFeed, 802, 1}}) {
        AnimalJobs::InsertSAJob(Daughter, job, 1, start + 50, 1158, 1, QString(), 0, 0, 0, 0);
        // The figures agree with each other: a rate of 2.5 for 50 head at a cost of 4 gives the
        // total of 500. Labour stands apart from it.
        Row(QStringLiteral(
                "INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ConID, ActivityID, RateHd, "
                "Cost, Tally, TtlCst, Labour) VALUES (:C, :J, :M, :P, :D, :Con, :Act, 2.5, 4, 50, 500, 100)"),
            {{QStringLiteral("C"), ClientID},
             {QStringLiteral("J"), job},
             {QStringLiteral("M"), MobEwes},
             {QStringLiteral("P"), PdkTop},
             {QStringLiteral("D"), start + 50},
             {QStringLiteral("Con"), con},
             {QStringLiteral("Act"), activity}});
    }
    // Performance periods: a closed one, then the open one.
    Row(QStringLiteral("INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, EndDate, PerformanceGroup) "
                       "VALUES (:C, :A, :S, :E, 1)"),
        {{QStringLiteral("C"), ClientID},
         {QStringLiteral("A"), Daughter},
         {QStringLiteral("S"), start},
         {QStringLiteral("E"), start + 30}});
    // No EndDate is given, which leaves this period open. Day 30 is both the end of the first
    // period and the start of this one, so a lookup that includes both ends finds two periods on
    // that day.
    Row(QStringLiteral("INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, PerformanceGroup) VALUES (:C, "
                       ":A, :S, 2)"),
        {{QStringLiteral("C"), ClientID}, {QStringLiteral("A"), Daughter}, {QStringLiteral("S"), start + 30}});
    // Definitions with their records.
    Row(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) "
                       "VALUES (:C, 2001, :N, 'N', 'S', True)"),
        {{QStringLiteral("C"), ClientID}, {QStringLiteral("N"), names[2]}});
    Row(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TheDate, TraitID, Rate) VALUES (:C, :A, :D, "
                       "2001, 17.5)"),
        {{QStringLiteral("C"), ClientID}, {QStringLiteral("A"), Daughter}, {QStringLiteral("D"), start + 5}});
    Row(QStringLiteral("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, AllowMultiple) VALUES (:C, 2002, "
                       ":N, True)"),
        {{QStringLiteral("C"), ClientID}, {QStringLiteral("N"), names[3]}});
    Row(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, WeightID, Weight) VALUES (:C, :A, :D, "
                       "2002, 41.5)"),
        {{QStringLiteral("C"), ClientID}, {QStringLiteral("A"), Daughter}, {QStringLiteral("D"), start + 5}});
    Row(QStringLiteral("INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, Sex) VALUES (:C, 2003, :N, 'B')"),
        {{QStringLiteral("C"), ClientID}, {QStringLiteral("N"), names[4]}});
    Row(QStringLiteral("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, TheDate, BreedValueID, Rate, Accuracy) "
                       "VALUES (:C, :A, :D, 2003, 1.25, 0.6)"),
        {{QStringLiteral("C"), ClientID}, {QStringLiteral("A"), Daughter}, {QStringLiteral("D"), start + 5}});
    Row(QStringLiteral(
            "INSERT INTO SA_BreedIndexes (ClientID, BreedIndexID, LongName, Sex) VALUES (:C, 2004, :N, 'B')"),
        {{QStringLiteral("C"), ClientID}, {QStringLiteral("N"), names[5]}});
    // Makes breed value 2003 an element of index 2004, so both definitions must keep these
    // numbers.
    Row(QStringLiteral("INSERT INTO SA_BreedIndexesValues (ClientID, BreedIndexID, BreedValueID, ElementType, [Order], "
                       "[Value]) VALUES (:C, 2004, 2003, 7, 0, 0)"),
        {{QStringLiteral("C"), ClientID}});
    Row(QStringLiteral("INSERT INTO SA_BreedIndexesRecs (ClientID, AnimalID, BreedIndexID, IndexValue, LastDate) "
                       "VALUES (:C, :A, 2004, 1.25, :D)"),
        {{QStringLiteral("C"), ClientID}, {QStringLiteral("A"), Daughter}, {QStringLiteral("D"), start + 5}});

    if (ExtraAnimals > 0)
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            for (int i = 0; i < ExtraAnimals; ++i) {
                const int id = 1001 + i;
                AddAnimal(id, QLatin1String(i % 2 ? "F" : "M"), 0, i > 1 ? id - 2 : 0, 0, ClientID,
                          names[i % names.size()], start - 100 + i % 90);
                Whereabouts::InsertSAStkdPdk(id, -1, -3, -1, start, -99, -99, MobEwes, PdkTop, 0);
                AnimalJobs::InsertSAJob(id, -1, -3, start, -1, -1, QString(), 0, 0, 0, 0);
                // The moves share fifty job numbers: i = 0 and i = 50 both get JobMove + 100, so
                // in a large herd one job moves many animals.
                Whereabouts::InsertSAStkdPdk(id, JobMove + 100 + i % 50, 1, 1153, start + 10, MobEwes, PdkTop, MobEwes,
                                             PdkFlat, 0);
            }
        });
    // A negative request adds nothing and must not lower the count either.
    return BaseAnimals + std::max(ExtraAnimals, 0);
}

} // namespace AnimalFixture
