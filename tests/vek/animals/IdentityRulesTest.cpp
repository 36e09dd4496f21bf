// The identity rules of the register: the electronic ID check, the tag updates, history rows, adding and deleting
// animals all or nothing, and parent checks over stored parentage (a cycle included).

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Classes.h"
#include "tests/support/HostileNames.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/db/BulkTables.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace AnimalLifeCycle;

namespace {

// Gives each test the client database with the registered tables loaded, table-backed settings and
// an empty Visual ID format. Settings, format and table lists are shared by the whole process, so
// SetUp puts them in a known state and TearDown releases them.
class IdentityRules : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The program's registered tables, which the deletes walk.
        LoadSeed(QStringLiteral("VEKQueries.xml"));
        // Cleared after the seed is loaded, so that the deletes walk this database's tables and
        // not a list kept from an earlier test.
        dbUtil::ClearTableListCaches();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        VIDFormat::UseFormat({});
    }
    void TearDown() override
    {
        // Undone before the base fixture goes, in the reverse of SetUp's order.
        VIDFormat::UnloadVIDFormat();
        ConfigFiler::FinaliseConfigFiler();
        dbUtil::ClearTableListCaches();
        TVekDataFixture::TearDown();
    }
    // Every row of every "SA_" table, sorted, as one text per row headed by its table.
    static QStringList Snapshot()
    {
        // The table names are read afresh on each call. Comparing two results shows any added,
        // lost or changed row in an "SA_" table; tables with another prefix are not covered.
        TStringList names;
        dbUtil::MainDatabaseObject()->GetTableNames(names);
        QStringList rows;
        for (int i = 0; i < names.Count(); ++i) {
            const QString table = names[i];
            if (!table.startsWith(QLatin1String("SA_"), Qt::CaseInsensitive))
                continue;
            QStringList part = QueryRows(QStringLiteral("SELECT * FROM [%1]").arg(table));
            // Sorting makes the comparison independent of the order in which the database returns
            // rows, which may change after a rollback.
            part.sort();
            // The table's name in front keeps equal rows of two tables apart.
            for (const QString &r : part)
                rows << table + QLatin1Char(':') + r;
        }
        return rows;
    }
    static std::unique_ptr<TAnimalObj> Animal(const QString &VisualID, int MobID = 0, int PdkID = 0)
    {
        // An animal not yet stored has AnimalID 0; AddNewAnimal writes the new number back into
        // the object, and the tests read it from there.
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = 0;
        a->VisualID = VisualID;
        a->MobID = MobID;
        a->PdkID = PdkID;
        a->SetSexText(QStringLiteral("F"));
        return a;
    }
    void Fault(const char *Table, const char *Event = "INSERT")
    {
        // The trigger fires for each row touched, so a delete that finds no row in the table does
        // not fail. In SQLite, ABORT undoes the failing statement alone and leaves the transaction
        // open, so undoing the earlier steps is left to the code under test. The trigger's name is
        // fixed: NoFault must run before the next Fault.
        RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE %1 ON %2 BEGIN SELECT "
                                            "RAISE(ABORT, 'injected fault'); END")
                                 .arg(QLatin1String(Event), QLatin1String(Table)));
    }
    void NoFault() { RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER IF EXISTS InjectedFault")); }
};

// Blanks are removed and letters raised before the look-up; without an animal an assigned holder "allocates" it.
TEST_F(IdentityRules, ElectronicIDsBelongToOneAnimalOrTag)
{
    // E50 sits on an animal, EFREE on an unassigned tag and ETAKEN on a tag assigned to animal 60,
    // whose own row has no electronic ID. The look-up must therefore search both tables.
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, ElectronicID) VALUES (1, 50, 'A50', 'E50')");
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 60, 'TAKEN')");
    Exec("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, ElectronicID) VALUES (1, 'FREE', 0, NULL, "
         "'EFREE')");
    Exec("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, ElectronicID) VALUES (1, 'TAKEN', -1, 60, "
         "'ETAKEN')");
    struct TCase {
        const char *EID;
        int AnimalID;
        const char *Expected;
    };
    // A holder may keep its own ID: " e 5 0 " becomes "E50", which animal 50 already has, so it is
    // accepted for 50 and refused for 60. EFREE is open to everyone as its tag is unassigned. An
    // empty ID passes.
    for (const TCase &c : std::initializer_list<TCase>{
             {"", 0, "1|"},
             {" e 5 0 ", 50, "1|"},
             {"e50", 0, "0|Electronic ID \"E50\" is already allocated to Visual ID \"A50\""},
             {"E50", 60, "0|Electronic ID \"E50\" is already assigned to Visual ID \"A50\""},
             {"efree", 0, "1|"},
             {"efree", 60, "1|"},
             {"ETAKEN", 0, "0|Electronic ID \"ETAKEN\" is already allocated to Visual ID \"TAKEN\""},
             {"ETAKEN", 60, "1|"},
             {"ETAKEN", 50, "0|Electronic ID \"ETAKEN\" is already assigned to Visual ID \"TAKEN\""},
             {"NEW", 0, "1|"},
         }) {
        // The old text must be gone after an accepted ID, since those cases expect an empty
        // message.
        QString message = QStringLiteral("old");
        const bool ok = CheckEIDAvailable(QLatin1String(c.EID), c.AnimalID, true, message);
        EXPECT_EQ(QStringLiteral("%1|%2").arg(int(ok)).arg(message), QLatin1String(c.Expected)) << c.EID;
    }
}

// One tag alone holds a national or electronic ID, and an animal one assigned tag; history rows keep texts as given.
TEST_F(IdentityRules, TagUpdatesKeepEachIDOnOneTag)
{
    for (const char *row : {"INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, NLISID, ElectronicID) "
                            "VALUES (1, 'T1', -1, 7, 'N1', 'E1')",
                            "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (1, 'T2', 0, 0)",
                            "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (1, 'T3', 0, 0)"})
        Exec(QString::fromLatin1(row));
    // Assigning T2 to animal 7 releases T1, which held the animal until now. The tag is found in
    // spite of the small letter.
    SetVIDListAssignment(QStringLiteral("t2"), true, 7);
    // The ID comes first and the tag second. N1 leaves T1 as it arrives on T2, and E1 moves to T3
    // in the same way.
    SetVIDListNLISID(QStringLiteral("N1"), QStringLiteral("T2"));
    SetVIDListEID(QStringLiteral("E1"), QStringLiteral("T3"));
    // An empty ID clears the named tag only; E1 stays on T3.
    SetVIDListEID(QString(), QStringLiteral("T1"));
    EXPECT_EQ(
        QueryRows("SELECT VisualID, Assigned, AssignedTo, NLISID, ElectronicID FROM SA_VIDList ORDER BY VisualID"),
        (QStringList{"T1|False|0|-|-", "T2|True|7|N1|-", "T3|False|0|-|E1"}));

    // A refused Visual ID raises with the check's message and writes nothing.
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 9, 'T9')");
    // T9 has no tag row, but an animal already bears it, and that is enough for a refusal. The
    // message shows the Visual ID in capitals.
    try {
        AssignVisualIDToAnimal(7, QStringLiteral("t9"), QStringLiteral("N9"), QStringLiteral("E9"));
        ADD_FAILURE() << "no refusal";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Visual ID \"T9\" is already assigned to an animal"));
    }
    // N1 moves from T2 to T3. The empty electronic ID leaves T3's E1 in place, unlike the empty ID
    // given to SetVIDListEID above.
    AssignVisualIDToAnimal(7, QStringLiteral("T3"), QStringLiteral("N1"), QString());
    EXPECT_EQ(
        QueryRows("SELECT VisualID, Assigned, AssignedTo, NLISID, ElectronicID FROM SA_VIDList ORDER BY VisualID"),
        (QStringList{"T1|False|0|-|-", "T2|True|7|-|-", "T3|True|7|N1|E1"}));

    Exec("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, VIDTag, VIDYear, VIDNumber) VALUES (1, "
         "'OLD', -1, 7, 'AB', 2024, 12)");
    const QString hostile = TestSupport::HostileNames().first();
    // With the three parts empty, they are filled from the tag's row: AB, 2024 and 12. The next
    // call gives its own parts, which are stored instead. Years keep two digits, so 2024 becomes
    // 24 and 1999 becomes 99.
    RecordVIDTransfer(7, QStringLiteral("OLD"), QString(), QString(), QString());
    RecordVIDTransfer(7, hostile, QStringLiteral("T"), QStringLiteral("1999"), QStringLiteral("3"));
    // An empty original ID writes no history row; the queries below find two Visual ID rows and
    // one electronic ID row. The 4 in the next call is the client the row is stored under.
    InsertVIDTransferRow(7, QString(), -1, QString(), QString(), QString());
    InsertEIDTransferRow(7, hostile, 4);
    InsertEIDTransferRow(7, QString(), -1);
    // The transfer date depends on when the test runs, so it is only compared with day 40000, in
    // 2009. A true comparison reads as -1.
    EXPECT_EQ(QueryRows("SELECT ClientID, AnimalID, OriginalVisualID, OriginalVID_Tag, OriginalVID_Year, "
                        "OriginalVID_Number, TransferDate > 40000 FROM SA_VID_Transfer ORDER BY OriginalVisualID"),
              (QStringList{QStringLiteral("1|7|%1|T|99|3|-1").arg(hostile), "1|7|OLD|AB|24|12|-1"}));
    EXPECT_EQ(QueryRows("SELECT ClientID, AnimalID, OriginalEID FROM SA_EID_Transfer"),
              QStringList{QStringLiteral("4|7|%1").arg(hostile)});
}

// A new animal of the current client with its tag, placement and performance row; a refusal or a failure at any
// step leaves every "SA_" table as it was, alone and inside a caller's transaction (which keeps its own rows).
TEST_F(IdentityRules, AddingAnAnimalStoresAllOfItOrNothing)
{
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 50, 'TAKEN')");
    // The free tag belongs to client 2. Once an animal takes it, its row must show client 1, the
    // current one.
    Exec("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (2, '2025ABCDE0012', 0, NULL)");
    // New animals and their tags are stored under this global client number, so it has to be set
    // before the first add.
    AppContext::CurrentClientID = 1;
    QString message;
    const TDateTime day = SysUtils::EncodeDate(2026, 3, 1);
    auto placed = Animal(QStringLiteral("2026new010007"), 5, 7);
    ASSERT_TRUE(AddNewAnimal(*placed, true, message, day));
    EXPECT_EQ(message, QStringLiteral("New Visual ID \"2026NEW010007\" created"));
    // A mob number of -999 is stored as -99. A paddock without a mob makes no placement row, as
    // the count of one below shows.
    auto free = Animal(QStringLiteral("2025abcde0012"), -999, 3);
    ASSERT_TRUE(AddNewAnimal(*free, true, message, 0));
    const QStringList hostile = TestSupport::HostileNames();
    auto odd = Animal(hostile[0]);
    ASSERT_TRUE(AddNewAnimal(*odd, false, message, 0));
    // Its mob, paddock and date are all valid, so only the Visual ID can cause the refusal.
    auto refused = Animal(QStringLiteral("taken"), 5, 7);
    EXPECT_FALSE(AddNewAnimal(*refused, true, message, day));
    EXPECT_EQ(message, QStringLiteral("Visual ID \"TAKEN\" is already assigned to an animal"));
    // New animal numbers are not fixed, so each is given as its distance from the first added
    // animal, whose own distance is 0.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT VisualID, ClientID, MobID, PdkID, Sex, AnimalID - %1 FROM SA_AllAnimals "
                                 "ORDER BY VisualID")
                      .arg(placed->AnimalID)),
        (QStringList{QStringLiteral("2025ABCDE0012|1|-99|3|F|%1").arg(free->AnimalID - placed->AnimalID),
                     "2026NEW010007|1|5|7|F|0",
                     QStringLiteral("%1|1|0|0|F|%2").arg(hostile[0].toUpper()).arg(odd->AnimalID - placed->AnimalID),
                     QStringLiteral("TAKEN|1|-|-|-|%1").arg(50 - placed->AnimalID)}));
    // The join is by Visual ID, so -1 in the last column proves that the tag points at the very
    // animal bearing it. TAKEN was inserted without a tag and does not appear.
    EXPECT_EQ(QueryRows("SELECT T.VisualID, T.ClientID, T.Assigned, T.AssignedTo = A.AnimalID FROM SA_VIDList AS T "
                        "LEFT JOIN SA_AllAnimals AS A ON A.VisualID = T.VisualID ORDER BY T.VisualID"),
              (QStringList{"2025ABCDE0012|1|True|-1", "2026NEW010007|1|True|-1",
                           QStringLiteral("%1|1|True|-1").arg(hostile[0].toUpper())}));
    EXPECT_EQ(Scalar("SELECT Count(*) FROM SA_StkdPdks"), QStringLiteral("1")); // only the placed one with a mob
    EXPECT_EQ(Scalar("SELECT Count(*) FROM SA_PerformanceInfo"), QStringLiteral("1"));

    // A fault at the animal row, the placement or the performance row.
    for (const char *table : {"SA_AllAnimals", "SA_StkdPdks", "SA_PerformanceInfo"}) {
        const QStringList before = Snapshot();
        Fault(table);
        // A new Visual ID with a mob, a paddock and a date makes the add write to all three
        // tables, so each fault is reached.
        auto a = Animal(QStringLiteral("FAULT1"), 5, 7);
        EXPECT_ANY_THROW(AddNewAnimal(*a, true, message, day)) << table;
        EXPECT_EQ(Snapshot(), before) << table;

        // Inside the caller's transaction: its own row stays, the animal's go.
        TDatabase *db = dbUtil::MainDatabaseObject();
        // The failing add may undo only its own work. It must neither roll back the caller's row
        // nor end the caller's transaction, which the check before Commit confirms.
        db->StartTransaction();
        Exec("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned) VALUES (1, 'CALLER', 0)");
        auto b = Animal(QStringLiteral("FAULT2"), 5, 7);
        EXPECT_ANY_THROW(AddNewAnimal(*b, true, message, day)) << table;
        ASSERT_TRUE(db->InTransaction());
        db->Commit();
        // One row means that CALLER was kept and the tag made for FAULT2 was not.
        EXPECT_EQ(Scalar("SELECT Count(*) FROM SA_VIDList WHERE VisualID IN ('CALLER', 'FAULT2')"), QStringLiteral("1"))
            << table;
        // Otherwise the next pass would find this row besides its own, and the count would be
        // wrong.
        Exec("DELETE FROM SA_VIDList WHERE VisualID = 'CALLER'");
        NoFault();
    }
    // After all the failures, no assigned tag may point at an animal that does not exist.
    EXPECT_EQ(Scalar("SELECT Count(*) FROM SA_VIDList AS T LEFT JOIN SA_AllAnimals AS A ON A.AnimalID = T.AssignedTo "
                     "WHERE T.Assigned <> 0 AND A.AnimalID IS NULL"),
              QStringLiteral("0"));
}

// The single delete takes the animal's tag rows and its rows everywhere and clears links to it; the group delete
// frees the tags instead; a failing table undoes the whole delete and reaches the error trap once.
TEST_F(IdentityRules, DeletingAnimalsTakesTheirRowsEverywhere)
{
    // Animal 1 is the calf's dam and recipient dam and the dam of a mating; animal 2 is the sire
    // in both. Deleting 1 must therefore clear links in rows that belong to others.
    for (const char *row : {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 1, 'DAM')",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 2, 'SIRE')",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, DamAID, SireAID, RecipientDamAID) VALUES (1, 3, "
             "'CALF', 1, 2, 1)",
             "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (1, 'DAM', -1, 1)",
             "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (1, 'SIRE', -1, 2)",
             "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (1, 'CALF', -1, 3)",
             "INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, PerformanceGroup) VALUES (1, 1, 40000, 1)",
             "INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, PerformanceGroup) VALUES (1, 3, 40000, 1)",
             "INSERT INTO SA_Matings (ClientID, JobNo, SireAID, DamAID) VALUES (1, 3, 2, 1)",
         })
        Exec(QString::fromLatin1(row));

    const QStringList before = Snapshot();
    // Animal 1 has a row in this table, so the trigger fires during the delete. DeleteAnimal
    // answers false and reports to the error trap, where AddNewAnimal lets the exception through.
    Fault("SA_PerformanceInfo", "DELETE");
    EXPECT_FALSE(DeleteAnimal(1));
    EXPECT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Snapshot(), before);
    NoFault();

    // The calf loses both links to animal 1 but keeps sire 2, and the mating keeps its row with an
    // empty dam. Tag DAM is deleted, not freed.
    EXPECT_TRUE(DeleteAnimal(1));
    EXPECT_EQ(QueryRows("SELECT AnimalID, DamAID, SireAID, RecipientDamAID FROM SA_AllAnimals ORDER BY AnimalID"),
              (QStringList{"2|-|-|-", "3|-|2|-"}));
    EXPECT_EQ(QueryRows("SELECT VisualID, Assigned, AssignedTo FROM SA_VIDList ORDER BY VisualID"),
              (QStringList{"CALF|True|3", "SIRE|True|2"}));
    EXPECT_EQ(QueryRows("SELECT JobNo, SireAID, DamAID FROM SA_Matings"), QStringList{"3|2|-"});
    EXPECT_EQ(QueryRows("SELECT AnimalID FROM SA_PerformanceInfo"), QStringList{"3"});

    // The numbers arrive as text. The third entry is no number and must have no effect: the count
    // on SA_Jobs below would raise an error if that table were gone.
    DeleteAnimals({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("x); DROP TABLE SA_Jobs; --")});
    EXPECT_EQ(Scalar("SELECT Count(*) FROM SA_AllAnimals"), QStringLiteral("0"));
    // The group delete keeps the tag rows and sets them back to unassigned with holder 0.
    EXPECT_EQ(QueryRows("SELECT VisualID, Assigned, AssignedTo FROM SA_VIDList ORDER BY VisualID"),
              (QStringList{"CALF|False|0", "SIRE|False|0"}));
    EXPECT_EQ(QueryRows("SELECT JobNo, SireAID, DamAID FROM SA_Matings"), QStringList{"3|-|-"});
    EXPECT_EQ(Scalar("SELECT Count(*) FROM SA_Jobs"), QStringLiteral("0"));
    // An empty list has nothing to delete and must return without an exception.
    DeleteAnimals({});
}

// Codes in their order: ancestor before same animal before birth order; a stored cycle ends the walk.
TEST_F(IdentityRules, ParentChecksWalkStoredParentageOnce)
{
    // The chain is G, M, C, each the dam of the next, and C's sire 0 stands for no sire. X and Y
    // are each other's parents, the cycle. C and Z are born on day 42000 at different times.
    for (const char *row : {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, BirthDate) VALUES (1, 1, 'G', 40000)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, BirthDate, DamAID) VALUES (1, 2, 'M', 41000, 1)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, BirthDate, SireAID, DamAID) VALUES (1, 3, 'C', "
             "42000.7, 0, 2)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, SireAID) VALUES (1, 7, 'X', 8)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, DamAID) VALUES (1, 8, 'Y', 7)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, BirthDate) VALUES (1, 9, 'Z', 42000.1)",
         })
        Exec(QString::fromLatin1(row));
    struct TCase {
        int Child, Parent;
        double ChildBirth;
        int Code;
    };
    // A birth date of 0 means that the stored one is used. Only whole days count: Z at 42000.1 and
    // C at 42000.7 share day 42000, so Z is not born after C, but a given 42001 makes C
    // acceptable. For child 1 and parent 3 the walk goes from 3 to 2 to 1 and finds the child
    // among the proposed parent's ancestors.
    for (const TCase &c : std::initializer_list<TCase>{
             {3, 2, 0, pcAcceptable},
             {3, 1, 0, pcAcceptable},
             {1, 3, 0, pcChildIsAncestor}, // proposing a grandchild
             {2, 2, 0, pcSameAnimal},
             {9, 3, 0, pcNotBornAfter},    // the same day
             {9, 3, 42001, pcAcceptable},  // the given birth date counts
             {7, 9, 0, pcNotBornAfter},    // no birth date: day 0
             {7, 8, 0, pcChildIsAncestor}, // the cycle
             {3, 8, 0, pcAcceptable},
             {3, 404, 0, pcAcceptable}, // a missing parent is born on day 0
         }) {
        // The start value -1 is expected by no case, so a check that leaves the code unset fails.
        int code = -1;
        EXPECT_EQ(CheckParent(c.Child, c.Parent, code, c.ChildBirth), c.Code == pcAcceptable);
        EXPECT_EQ(code, c.Code) << c.Child << " of " << c.Parent;
    }
    // Animal 9 has no link to the cycle of 7 and 8, so the answer is false, and the call has to
    // return at all.
    EXPECT_FALSE(IsAncestorOf(9, 7));
    // The look-up ignores case. An unknown Visual ID gives 0, and number 0 gives an empty text, so
    // 0 serves as "no animal" in both directions.
    EXPECT_EQ(GetAnimalIDByVID(QStringLiteral("m")), 2);
    EXPECT_EQ(GetAnimalIDByVID(TestSupport::HostileNames()[0]), 0);
    EXPECT_EQ(GetVIDByAnimalID(3), QStringLiteral("C"));
    EXPECT_EQ(GetVIDByAnimalID(0), QString());
    TAnimalObj a;
    // With 2 as the first argument the text is taken as the animal number, so "8" loads Y. An
    // identity that is not found returns false.
    EXPECT_TRUE(LoadAnimalByIdentity(2, QStringLiteral("8"), a));
    EXPECT_EQ(a.VisualID, QStringLiteral("Y"));
    EXPECT_FALSE(LoadAnimalByIdentity(1, QStringLiteral("none"), a));
}

} // namespace
