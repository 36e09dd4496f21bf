// The parent search's statement on the animal fixture: each criterion narrows the animals of the sex, typed texts
// match as they stand (quotes and pattern characters included), and the criteria combine. The filter's statement
// on the same animals: each criterion's condition and description name, the order of the conditions, the mob
// criterion over the current user's mob filter rows, and the trade conditions with their business units.

#include "tests/vek/support/AnimalDataFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/support/HostileNames.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalSearch.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "tests/vek/support/LivestockFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace AnimalFixture;
using AnimalSearch::TParentCriteria;

// Runs the parent search against the fixture's animals and reduces the result to IDs, so a case
// can state its expectation as a plain list.
class AnimalSearchTest : public TAnimalDataFixture {
protected:
    // Sorting makes the comparison independent of the order in which the search loads its hits.
    // Duplicates stay in the list, so an animal returned twice fails the case as surely as a
    // missing one.
    QList<int> Hits(const TParentCriteria &Criteria)
    {
        QList<int> ids;
        for (const auto &a : AnimalSearch::LoadParentHits(Criteria))
            ids << a->AnimalID;
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(AnimalSearchTest, EachCriterionNarrowsTheAnimalsOfTheSex)
{
    // The register writes the off-farm flag of every animal it stores.
    dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET OffFarm = 0"));
    // The tattoo holds a star so that the typed text "T*1" has to match it character for
    // character. The same animal is the one off the farm, which the location cases rely on.
    dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET Tattoo = 'T*1', OffFarm = 1 WHERE AnimalID = 6"));
    // The ID starts with the typed prefix "A_F*" when underscore and star count as ordinary
    // characters. No male's ID starts with a star, so typing "*" alone must find none; read as a
    // wildcard it would match them all.
    dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET VisualID = 'A_F*X' WHERE AnimalID = 8"));
    // Animal IDs start at 1 and the name list at 0, hence the minus one: Grandson is animal 6 and
    // has entry 5.
    const QString grandsonName = TestSupport::HostileNames().at(Grandson - 1);
    struct TCase {
        const char *Name;
        // std::function lets lambdas that capture, such as the nickname case, share one table with
        // those that capture nothing.
        std::function<void(TParentCriteria &)> Set;
        // Must be written in ascending ID order, because Hits sorts what it returns.
        QList<int> Expected;
    } cases[] = {
        // Another business unit's animals are listed too.
        {"every male", [](TParentCriteria &) {}, {Sire, Grandson, CycleB, Transferred}},
        {"status item", [](TParentCriteria &c) { c.UseStatus = true; c.StatusIndex = 5; }, {Grandson}},
        {"not current", [](TParentCriteria &c) { c.UseStatus = true; c.StatusIndex = 8; }, {Grandson, CycleB, Transferred}},
        {"status unchosen", [](TParentCriteria &c) { c.UseStatus = true; c.StatusIndex = -1; },
         {Sire, Grandson, CycleB, Transferred}},
        {"nickname bound", [&](TParentCriteria &c) { c.UseNickname = true; c.Nickname = grandsonName; }, {Grandson}},
        {"tattoo as typed", [](TParentCriteria &c) { c.UseTattoo = true; c.Tattoo = QStringLiteral("T*1"); }, {Grandson}},
        {"Visual ID prefix", [](TParentCriteria &c) { c.UseVisualID = true; c.VisualID = QStringLiteral("AF0000"); },
         {Sire, Grandson}},
        {"pattern characters literal",
         [](TParentCriteria &c) { c.UseVisualID = true; c.VisualID = QStringLiteral("A_F*"); }, {CycleB}},
        {"star is no wildcard", [](TParentCriteria &c) { c.UseVisualID = true; c.VisualID = QStringLiteral("*"); }, {}},
        {"off farm", [](TParentCriteria &c) { c.UseLocation = true; c.Location = 1; }, {Grandson}},
        {"on farm", [](TParentCriteria &c) { c.UseLocation = true; c.Location = 0; }, {Sire, CycleB, Transferred}},
        {"all locations", [](TParentCriteria &c) { c.UseLocation = true; c.Location = 2; },
         {Sire, Grandson, CycleB, Transferred}},
        {"combined", [](TParentCriteria &c) {
             // On farm alone gives Sire, CycleB and Transferred; status item 8 alone gives
             // Grandson, CycleB and Transferred. Both conditions together leave the two animals
             // common to the lists, which shows that they are joined by AND.
             c.UseLocation = true; c.Location = 0; c.UseStatus = true; c.StatusIndex = 8;
         }, {CycleB, Transferred}},
    };
    for (const TCase &c : cases) {
        // A failed expectation does not end the loop, so the trace is what tells which case a
        // failure belongs to.
        SCOPED_TRACE(c.Name);
        // A new object for each case keeps the switches set by one case from narrowing the next.
        TParentCriteria criteria;
        // The lower-case code has to find the males just as the upper-case "F" below finds the
        // females.
        criteria.SexCode = QStringLiteral("m");
        c.Set(criteria);
        EXPECT_EQ(Hits(criteria), c.Expected);
    }
    TParentCriteria dams;
    dams.SexCode = QStringLiteral("F");
    dams.UseBirthDate = true;
    // Day 0 is 30 December 1899, so the range up to 2100 takes in every female's birth date. The
    // case checks that a ticked range with a zero start is a real bound and does not empty the
    // result.
    dams.BirthFrom = 0;
    dams.BirthTo = SysUtils::EncodeDate(2100, 1, 1);
    EXPECT_EQ(Hits(dams), (QList<int>{Dam, Daughter, CycleA, Sold}));
}

// Gives a few animals distinct values on top of the base fixture, so that each criterion has a
// known, mostly very short list of hits. The expected lists in the tests below depend on these
// rows; changing a value here can move an animal in or out of several cases.
class AnimalFilterTest : public TAnimalDataFixture {
protected:
    void SetUp() override
    {
        // Has to come first: the statements below update animals that the base fixture puts in
        // place.
        TAnimalDataFixture::SetUp();
        // Dates are offsets from the fixture's start date, and the cases use the same offsets, so
        // both sides move together if that date changes.
        const TDateTime start = LivestockFixture::StartDate();
        const auto exec = [](const QString &Sql, const dbUtil::TBoundValues &Values = {}) {
            dbUtil::ExecBoundSQL(Sql, Values);
        };
        // Clears these columns on all animals before single ones are marked. Run later, it would
        // wipe out the mobs, paddocks and flags set below.
        exec(QStringLiteral("UPDATE SA_AllAnimals SET OffFarm = 0, Flagged = 0, BLUP = 0, MobID = -99, PdkID = -99"));
        // These three are the hits of both the mob and the paddock case. Animal 4 also gets fate
        // 31 below, which lets a mob and a fate be tested together.
        exec(QStringLiteral("UPDATE SA_AllAnimals SET MobID = 102, PdkID = 10 WHERE AnimalID IN (2, 3, 4)"));
        // Paddock -1 stands for the yards and is a real choice, unlike -99 on the unplaced
        // animals. The two ranks differ so that mixing up their columns would show.
        exec(QStringLiteral("UPDATE SA_AllAnimals SET PdkID = -1, OffFarm = -1, BirthRank = 2, WeanRank = 3 WHERE "
                            "AnimalID = 6"));
        exec(QStringLiteral("UPDATE SA_AllAnimals SET BreedID = 7, BornBy = 'N' WHERE AnimalID = 3"));
        // Bound as a value because the text contains both kinds of quote, which neither kind of
        // SQL literal could hold unescaped. The tattoo case checks that the filter copes with the
        // same text inside its own statement.
        exec(QStringLiteral("UPDATE SA_AllAnimals SET Tattoo = :T, BLUP = -1 WHERE AnimalID = 1"),
             {{QStringLiteral("T"), QStringLiteral("O'Neil \"T\"")}});
        // The rear type is stored as the code H while its case asks for "hand", so the criterion
        // has to translate the word into the code.
        exec(QStringLiteral("UPDATE SA_AllAnimals SET IntroductionCode = 'P', IntroductionDate = :D, RearType = 'H' "
                            "WHERE AnimalID = 2"),
             {{QStringLiteral("D"), start - 5}});
        // Set is an SQL keyword and needs the brackets. This animal has the birth code EA and the
        // next one AE; the single choice "AI and ET (AE)" must find both.
        exec(QStringLiteral("UPDATE SA_AllAnimals SET [Set] = 4, BornBy = 'EA' WHERE AnimalID = 7"));
        exec(QStringLiteral("UPDATE SA_AllAnimals SET BornBy = 'AE' WHERE AnimalID = 8"));
        // Sets this animal apart by age: the range 30 to 99 finds it alone, and it stays outside
        // the birth date case, which covers start - 397 to start - 396.
        exec(QStringLiteral("UPDATE SA_AllAnimals SET BirthDate = :D WHERE AnimalID = 5"),
             {{QStringLiteral("D"), SysUtils::EncodeDate(1990, 1, 1)}});
        // Fate 31 is out of the pick list and fate 32 is in it. That flag decides whether a ticked
        // mob criterion still adds its condition next to the fate.
        exec(QStringLiteral("INSERT INTO LS_Fates (FateID, ClientID, Name, DisposalType, InPickList) VALUES (31, 1, "
                            "'Died', 1, 0)"));
        exec(QStringLiteral("INSERT INTO LS_Fates (FateID, ClientID, Name, DisposalType, InPickList) VALUES (32, 1, "
                            "'Sold', 1, -1)"));
        exec(QStringLiteral("UPDATE SA_AllAnimals SET FateID = 31, FateDate = :D WHERE AnimalID = 4"),
             {{QStringLiteral("D"), start + 10}});
        // The fate date case runs from start + 50 to start + 70: day 60 falls inside it, while
        // animal 4's day 10 does not. The animal's mob stays -99, which matters when fate 32 is
        // combined with the mobs.
        exec(QStringLiteral("UPDATE SA_AllAnimals SET FateID = 32, FateDate = :D, Flagged = -1 WHERE AnimalID = 9"),
             {{QStringLiteral("D"), start + 60}});
        // The user's mobs, and another user's that the search must not count.
        for (const auto &[user, mob] : {std::pair{5, 102}, std::pair{9, 101}, std::pair{9, 103}})
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO MobIDFilter (UserID, MobID) VALUES (:U, :M)"),
                                 {{QStringLiteral("U"), user}, {QStringLiteral("M"), mob}}, dbUtil::CurrentWorkAlias);
        // Away on agistment, a mating season, a sale and a transfer out.
        AnimalJobs::InsertSAJob(Unknown, 940, 1, start + 15, 1172, 1, QString(), 0, 0, 0, 1);
        // The season case expects Sire and Dam, although Sire's current mob is -99, and not
        // Daughter or Neuter, although theirs is 102. The season is therefore not decided by the
        // mob an animal is in now.
        exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, MatingID) VALUES (1, 903, "
                            "102, 10, :D, 12)"),
             {{QStringLiteral("D"), start + 40}});
        // The sale falls on start + 70. A range from 70 to 70 finds it and one from 71 to 80 does
        // not, so both ends of the trade dates are inclusive.
        AnimalJobs::InsertSAJob(Sold, 950, 1, start + 70, 1160, 1, QString(), 0, 0, 0, 1);
        exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, ActivityID, SupplierID) VALUES (1, 950, 1160, 77)"));
        AnimalJobs::InsertSAJob(Transferred, 951, 1, start + 70, 1174, 1, QString(), 0, 0, 0, 2);
        // One transfer serves two cases: seen from unit 1 it goes out to unit 2, and seen from
        // unit 2 it comes in from unit 1.
        exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, ActivityID, LinkTo_ClientID) VALUES (1, 951, "
                            "1174, 2)"));
    }
    // The work database's path in single quotes, as the IN clause of the expected statements needs
    // it. It is asked for at run time because it cannot be written into the test as fixed text.
    static QString Work() { return QLatin1Char('\'') + dbUtil::WorkDatabaseObject()->FilePath() + QLatin1Char('\''); }
    // Runs the statement with no bound values, so it works only for SQL that carries its values as
    // literals and returns an AnimalID column.
    QList<int> Hits(const QString &Sql)
    {
        QList<int> ids;
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(Sql, {});
        for (q->First(); !q->Eof(); q->Next())
            ids << q->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(AnimalFilterTest, EachCriterionItsConditionAndName)
{
    using C = AnimalSearch::TFilterCriteria;
    const TDateTime start = LivestockFixture::StartDate();
    const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct TCase {
        const char *Name;
        int Tag;
        std::function<void(C &)> Set;
        QList<int> Expected;
        // An empty text means that the ticked criterion is not named at all, as with a fate,
        // season or rear type left unchosen. Paddock and breed are named even when unchosen,
        // though they then narrow nothing.
        const char *Description;
    } cases[] = {
        {"mobs of this user", 1, [](C &) {}, {Dam, Daughter, Neuter}, "Mob"},
        {"paddock", 2, [](C &c) { c.PdkChosen = true, c.PdkID = 10; }, {Dam, Daughter, Neuter}, "Pdk"},
        {"yards", 2, [](C &c) { c.PdkChosen = true, c.PdkID = -1; }, {Grandson}, "Pdk"},
        {"paddock unchosen", 2, [](C &) {}, all, "Pdk"},
        {"birth date", 3, [&](C &c) { c.BirthFrom = start - 397, c.BirthTo = start - 396; }, {Daughter, Neuter}, "DoB"},
        {"age", 4, [](C &c) { c.AgeFrom = 30, c.AgeTo = 99; }, {Unknown}, "Age"},
        {"nickname", 5, [](C &c) { c.Nickname = TestSupport::HostileNames().at(Dam - 1); }, {Dam}, "Nickname"},
        {"breed", 6, [](C &c) { c.BreedID = 7; }, {Daughter}, "Primary Breed"},
        {"breed unchosen", 6, [](C &) {}, all, "Primary Breed"},
        {"status", 7, [](C &c) { c.StatusIndex = 5; }, {Grandson}, "Status"},
        {"not current", 7, [](C &c) { c.StatusIndex = 8; }, {2, 4, 5, 6, 7, 8, 9, 10}, "Status"},
        {"sex", 8, [](C &c) { c.SexCode = QStringLiteral("Female"); }, {Dam, Daughter, CycleA, Sold}, "Sex"},
        {"sire", 9, [](C &c) { c.SireID = Sire; }, {Daughter, Neuter, Unknown, Grandson}, "Sire"},
        {"dam", 10, [](C &c) { c.DamID = Dam; }, {Daughter, Neuter, Unknown}, "Dam"},
        {"Visual ID prefix", 11, [](C &c) { c.VisualID = QStringLiteral("AF0001"); }, {Transferred}, "Visual ID"},
        {"on farm", 12, [](C &c) { c.Location = 0; }, {1, 2, 3, 4, 5, 7, 8, 9, 10}, "Location"},
        {"off farm", 12, [](C &c) { c.Location = 1; }, {Grandson}, "Location"},
        {"all locations", 12, [](C &c) { c.Location = 2; }, all, "Location"},
        {"away on agistment", 12, [](C &c) { c.Location = 3; }, {Unknown}, "Location"},
        {"fate", 16, [](C &c) { c.FateID = 32; }, {Sold}, "Fate ID"},
        {"fate unchosen", 16, [](C &) {}, all, ""},
        {"fate date", 17, [&](C &c) { c.FateFrom = start + 50, c.FateTo = start + 70; }, {Sold}, "Fate Date"},
        {"mating season", 18, [](C &c) { c.MatingID = 12; }, {Sire, Dam}, "Mating Season"},
        {"no season", 18, [](C &) {}, all, ""},
        {"introduction code", 19, [](C &c) { c.IntroductionCode = QStringLiteral("P"); }, {Dam}, "Intro Code"},
        {"introduction date", 20, [&](C &c) { c.IntroductionDate = start - 5; }, {Dam}, "Intro Date"},
        {"birth rank", 21, [](C &c) { c.BirthRank = 2; }, {Grandson}, "Birth Rank"},
        {"weaning rank", 22, [](C &c) { c.WeanRank = 3; }, {Grandson}, "Wean Rank"},
        {"rear type", 23, [](C &c) { c.RearType = QStringLiteral("hand"); }, {Dam}, "Rear Type"},
        {"no rear type", 23, [](C &) {}, all, ""},
        {"BLUP yes", 24, [](C &c) { c.BLUP = true; }, {Sire}, "BLUP"},
        {"BLUP no", 24, [](C &c) { c.BLUP = false; }, {2, 3, 4, 5, 6, 7, 8, 9, 10}, "BLUP"},
        {"set", 25, [](C &c) { c.Set = 4; }, {CycleA}, "Set"},
        {"tattoo with both quotes", 26, [](C &c) { c.Tattoo = QStringLiteral("O'Neil \"T\""); }, {Sire}, "Tattoo"},
        {"flagged", 27, [](C &c) { c.Flagged = true; }, {Sold}, "Flagged"},
        {"not flagged", 27, [](C &c) { c.Flagged = false; }, {1, 2, 3, 4, 5, 6, 7, 8, 10}, "Flagged"},
        {"born naturally", 28, [](C &c) { c.BornBy = QStringLiteral("Natural (N)"); }, {Daughter}, "Born By"},
        {"AI and ET, both spellings", 28, [](C &c) { c.BornBy = QStringLiteral("AI and ET (AE)"); }, {CycleA, CycleB},
         "Born By"},
        {"performance group", 29, [&](C &c) { c.PerformanceGroup = 2, c.PerformanceDate = start + 40; }, {Daughter},
         "Perf Group"},
        {"closed group", 29, [&](C &c) { c.PerformanceGroup = 1, c.PerformanceDate = start + 40; }, {}, "Perf Group"},
        {"any group", 29, [&](C &c) { c.PerformanceDate = start + 10; }, {Daughter}, "Perf Group"},
        {"sold to the party", 30, [](C &c) { c.TradeKind = 0, c.PartyIDs = {QStringLiteral("77")}; }, {Sold},
         "[Bought,Sold,Transferred]"},
        {"sold to another", 30, [](C &c) { c.TradeKind = 0, c.PartyIDs = {QStringLiteral("78")}; }, {},
         "[Bought,Sold,Transferred]"},
        {"sold to anyone", 30, [](C &c) { c.TradeKind = 0; }, {Sold}, "[Bought,Sold,Transferred]"},
        {"sold in the dates", 30, [&](C &c) { c.TradeKind = 0, c.Tick(31), c.TradeFrom = start + 70, c.TradeTo = start + 70; },
         {Sold}, "[Bought,Sold,Transferred]"},
        {"sold before the dates", 30, [&](C &c) { c.TradeKind = 0, c.Tick(31), c.TradeFrom = start + 71, c.TradeTo = start + 80; },
         {}, "[Bought,Sold,Transferred]"},
        {"purchased", 30, [](C &c) { c.TradeKind = 1; }, {}, "[Bought,Sold,Transferred]"},
        {"transferred out", 30, [](C &c) { c.TradeKind = 2, c.PartyIDs = {QStringLiteral("2")}; }, {Transferred},
         "[Bought,Sold,Transferred]"},
        {"transferred in", 30, [](C &c) { c.TradeKind = 3, c.PartyIDs = {QStringLiteral("1")}; }, {Transferred},
         "[Bought,Sold,Transferred]"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        C criteria;
        // Ticks the criterion under test before its values are filled in. The cases with trade
        // dates tick 31 as well, from inside Set.
        criteria.Tick(c.Tag);
        c.Set(criteria);
        const AnimalSearch::TFilterResult result = AnimalSearch::FilterStatement(criteria);
        // Running the statement checks its meaning and not its wording; the SQL is printed on
        // failure to show which condition went wrong.
        EXPECT_EQ(Hits(result.SQL), c.Expected) << result.SQL.toStdString();
        EXPECT_EQ(result.Description, QLatin1String(c.Description));
        // The party IDs come back in this field for kind 2 only, and in the next for kind 3. The
        // test on tag 30 keeps the trade kind out of account in the cases of other criteria.
        EXPECT_EQ(result.TransferredOut, c.Tag == 30 && criteria.TradeKind == 2 ? QStringLiteral("2") : QString());
        EXPECT_EQ(result.TransferredIn, c.Tag == 30 && criteria.TradeKind == 3 ? QStringLiteral("1") : QString());
    }
}

TEST_F(AnimalFilterTest, ConditionsInTheirOrderAfterTheCallersOwn)
{
    AnimalSearch::TFilterCriteria c;
    // Nothing ticked: every animal, no WHERE.
    EXPECT_EQ(AnimalSearch::FilterStatement(c).SQL, QStringLiteral("SELECT * FROM SA_AllAnimalsDetails "));
    // Ticked out of order on purpose: the description and the conditions must follow the tag
    // order, not the order of ticking.
    for (int tag : {8, 1, 2, 3})
        c.Tick(tag);
    c.SexCode = QStringLiteral("Female");
    c.BirthFrom = 0, c.BirthTo = SysUtils::EncodeDate(2100, 1, 1);
    AnimalSearch::TFilterResult r = AnimalSearch::FilterStatement(c, QStringLiteral(" INNER JOIN X ON 1 = 1"),
                                                                  QStringLiteral("(MobID > 0)"));
    // The paddock is ticked without a choice, so it appears here but has no condition in the SQL
    // below.
    EXPECT_EQ(r.Description, QStringLiteral("Mob, Pdk, DoB, Sex"));
    // The whole text is compared, spacing included. The two blanks before INNER come from the one
    // that ends the basic statement and the one that starts the caller's join.
    EXPECT_EQ(r.SQL, QStringLiteral("SELECT * FROM SA_AllAnimalsDetails  INNER JOIN X ON 1 = 1 WHERE (MobID > 0) AND "
                                    "(SA_AllAnimalsDetails.MobID in (Select MobId from MobIDFilter IN ") + Work() +
                                        QStringLiteral(" where UserID = 5)) AND (SA_AllAnimalsDetails.BirthDate BETWEEN #12/30/1899# AND #1/1/2100#) AND "
                                    "(SA_AllAnimalsDetails.Sex = 'F')"));

    // A fate out of the pick lists takes its animals out of their mob: the mobs come after the fate.
    AnimalSearch::TFilterCriteria fate;
    // Mob before fate in the description, but fate before mob in the WHERE: only the conditions
    // change places.
    fate.Tick(1), fate.Tick(16), fate.FateID = 31;
    r = AnimalSearch::FilterStatement(fate);
    EXPECT_EQ(r.Description, QStringLiteral("Mob, Fate ID"));
    EXPECT_TRUE(r.SQL.endsWith(QStringLiteral("WHERE (SA_AllAnimalsDetails.FateID = 31) AND "
                                              "(SA_AllAnimalsDetails.MobID in (Select MobId from MobIDFilter IN ") +
                                   Work() + QStringLiteral(" where UserID = 5))")))
        << r.SQL.toStdString();
    // Neuter has fate 31 and is still in mob 102, which is in user 5's filter, so it passes both
    // conditions.
    EXPECT_EQ(Hits(r.SQL), QList<int>{Neuter});
    // A pick-list fate leaves the mobs out, though they stay named.
    fate.FateID = 32;
    r = AnimalSearch::FilterStatement(fate);
    EXPECT_EQ(r.Description, QStringLiteral("Mob, Fate ID"));
    // Sold is in mob -99, so a mob condition would have left this result empty. Finding the animal
    // proves that the condition was dropped.
    EXPECT_EQ(Hits(r.SQL), QList<int>{Sold});

    // The mobs count the current user's rows only; without any the criterion adds nothing.
    EXPECT_EQ(AnimalSearch::MobFilterCount(), 1);
    EXPECT_EQ(AnimalSearch::MobFilterText(), QStringLiteral("F-22-002-01A"));
    // User 9's rows remain, so the zero below shows that they are ignored and not merely that the
    // table is empty.
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM MobIDFilter WHERE UserID = 5"), {}, dbUtil::CurrentWorkAlias);
    EXPECT_EQ(AnimalSearch::MobFilterCount(), 0);
    EXPECT_EQ(AnimalSearch::MobFilterText(), QStringLiteral("0 Mobs..."));
    AnimalSearch::TFilterCriteria mobs;
    mobs.Tick(1);
    // With no mobs to filter by, the ticked criterion loses its name too, unlike the unchosen
    // paddock.
    EXPECT_EQ(AnimalSearch::FilterStatement(mobs).Description, QString());
}

TEST_F(AnimalFilterTest, TradePartiesForEachKind)
{
    // Joins ID and name so that one comparison covers both, and keeps the load order, which puts
    // the entry for all parties, with its empty ID, first.
    const auto names = [](int Kind) {
        QStringList list;
        for (const AnimalSearch::TTradeParty &p : AnimalSearch::LoadTradeParties(Kind, false))
            list << p.ID + QLatin1Char('=') + p.Name;
        return list;
    };
    dbUtil::ExecSQL(QStringLiteral("INSERT INTO InvSuppliers (ClientID, SupplierID, Supplier) VALUES (1, 77, 'Buyer')"));
    EXPECT_EQ(names(0), (QStringList{"=All Clients", "77=Buyer"}));
    // Supplier 77 has a sale but no purchase, so having a supplier row is not enough to be listed
    // as a vendor.
    EXPECT_EQ(names(1), QStringList{"=All Vendors"});
    dbUtil::ExecSQL(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (2, 'North')"));
    EXPECT_EQ(names(2), (QStringList{"=All Business Units", "2=North"}));
    // Unit 2 received the transfer and did not send one, so it is a party for kind 2 and not for
    // kind 3.
    EXPECT_EQ(names(3), QStringList{"=All Business Units"});
}

} // namespace
