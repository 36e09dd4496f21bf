// The definitions of individual animal recording: deletions and saves each one transaction (a fault half-way
// leaves every table as it was), names of every kind stored and found as typed, the outline's filters, the task
// entries with their gaps, the range re-marking and the client's choice.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/support/HostileNames.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/TraitObjects.h"
#include "vek/db/Context.h"
#include "vek/traits/TraitDefs.h"

#include <gtest/gtest.h>

namespace {

using namespace TraitDefs;

// Tests how the definitions of traits, weight types and tasks are saved, deleted, listed and
// chosen per client, on a fixture whose tables refer to one another. A test calls one or more
// functions of TraitDefs and reads the tables back as text, because one change may touch the
// definition, its records, task entries, formulas and the clients' choices. The fault test takes a
// snapshot of all the tables listed here, lets a trigger stop the work and expects the same
// snapshot again. Trait and weight type IDs share the columns of SA_TaskRecs and SA_LocalTraits,
// so the seeded IDs are kept apart.
const char *const kTables[] = {"SA_TraitList", "SA_TraitRecs",   "SA_TaskList",   "SA_TaskRecs", "SA_Formula",
                               "SA_FormulaRecs", "SA_WeightList", "SA_WeightRecs", "SA_LocalTraits"};

class TraitDefinitions : public TVekDataFixture {
protected:
    // The cross-references matter more than the names: trait 10 is used in two tasks and one
    // formula, weight type 20 in one record and one task, and weight type 21 points to livestock
    // type 99, which does not exist. Client 1 has chosen trait 10 and client 2 trait 11. Changing
    // a row here shifts the expected counts in many tests.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        for (const char *row : {
                 // Traits 10 (list, two records), 11 (numeric), 12 (BreedPlan), 13 (LambPlan, not current).
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, ListItem, "
                 "IsCurrent, IsBreedPlan, IsLambPlan, CreateType) VALUES (1, 10, 'Birth Type', 'BT', 'L', "
                 "'Single,Twin,', -1, 0, 0, 'S')",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, IsCurrent, "
                 "IsBreedPlan, IsLambPlan, CreateType) VALUES (1, 11, 'Fleece Weight', 'FW', 'N', -1, 0, 0, 'M')",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, IsCurrent, "
                 "IsBreedPlan, IsLambPlan) VALUES (1, 12, 'Slaughter Date', 'SD', 'D', -1, -1, 0)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, IsCurrent, "
                 "IsBreedPlan, IsLambPlan) VALUES (1, 13, 'Ewe Rearing', 'ER', 'B', 0, 0, -1)",
                 "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TextValue) VALUES (1, 1, 10, 'Twin')",
                 "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TextValue) VALUES (1, 2, 10, 'Single')",
                 "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, Rate) VALUES (1, 1, 11, 4.5)",
                 // Task 30 holds only trait 10; task 31 holds 11, 10 and weight type 20.
                 "INSERT INTO SA_TaskList (ClientID, TaskID, TaskName) VALUES (1, 30, 'Birth')",
                 "INSERT INTO SA_TaskList (ClientID, TaskID, TaskName) VALUES (1, 31, 'Marking')",
                 "INSERT INTO SA_TaskRecs (ClientID, TaskID, [Order], TraitID, TraitType) VALUES (1, 30, 1, 10, 'T')",
                 "INSERT INTO SA_TaskRecs (ClientID, TaskID, [Order], TraitID, TraitType) VALUES (1, 31, 1, 11, 'T')",
                 "INSERT INTO SA_TaskRecs (ClientID, TaskID, [Order], TraitID, TraitType) VALUES (1, 31, 2, 10, 'T')",
                 "INSERT INTO SA_TaskRecs (ClientID, TaskID, [Order], TraitID, TraitType) VALUES (1, 31, 3, 20, 'W')",
                 // Formula 40 uses traits 10 and 11; formula 41 only 11.
                 "INSERT INTO SA_Formula (ClientID, FormulaID, FormulaName) VALUES (1, 40, 'Both')",
                 "INSERT INTO SA_Formula (ClientID, FormulaID, FormulaName) VALUES (1, 41, 'Fleece')",
                 "INSERT INTO SA_FormulaRecs (ClientID, FormulaID, [Order], [Value]) VALUES (1, 40, 1, '11')",
                 "INSERT INTO SA_FormulaRecs (ClientID, FormulaID, [Order], [Value]) VALUES (1, 40, 2, '10')",
                 "INSERT INTO SA_FormulaRecs (ClientID, FormulaID, [Order], [Value]) VALUES (1, 41, 1, '11')",
                 "INSERT INTO LivestockTypes (TypeID, TypeName) VALUES (5, 'Sheep')",
                 "INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, WeightShortName, LivestockTypeID, "
                 "StartAge, EndAge, IsCurrent, IsBreedPlan, IsLambPlan) VALUES (1, 20, 'Weaning', 'WW', 5, 90, 120, "
                 "-1, 0, 0)",
                 "INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, WeightShortName, LivestockTypeID, "
                 "IsCurrent, IsBreedPlan, IsLambPlan) VALUES (1, 21, 'BP Yearling', 'BY', 99, -1, -1, 0)",
                 "INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, Weight) VALUES (1, 1, 20, 30)",
                 "INSERT INTO SA_LocalTraits (ClientID, TraitID) VALUES (1, 10)",
                 "INSERT INTO SA_LocalTraits (ClientID, TraitID) VALUES (2, 11)",
             })
            Exec(QString::fromLatin1(row));
    }
    // Every row of every table in kTables as one list. Each table's name goes in before its rows,
    // so a mismatch shows where it lies and a row cannot pass for one of the next table.
    QStringList Snapshot()
    {
        QStringList out;
        for (const char *table : kTables)
            out << QString::fromLatin1(table) << QueryRows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        return out;
    }
    // Makes the next matching statement on the table fail, for example When "BEFORE DELETE" with
    // Table "SA_Formula". The trigger's name is fixed, so one can exist at a time and the caller
    // has to drop it before setting another.
    void Fault(const char *When, const char *Table)
    {
        RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                                            "'injected fault'); END")
                                 .arg(QLatin1String(When), QLatin1String(Table)));
    }
};

TEST_F(TraitDefinitions, ADeletedTraitTakesItsRecordsTaskEntriesAndFormulasAndRenumbersTheRest)
{
    // Trait 10 touches every kind of reference, so this one call must clean up definitions,
    // records, tasks and formulas together.
    DeleteTrait(10);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TraitID FROM SA_TraitList ORDER BY TraitID")),
              (QStringList{"11", "12", "13"}));
    // The two records of trait 10 are gone, and the one of trait 11 stays.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TraitID FROM SA_TraitRecs")), QStringList{"11"});
    // The task of the trait alone goes; the other keeps its two entries as 1 and 2.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TaskID FROM SA_TaskList")), QStringList{"31"});
    // Entry 2 of task 31 was trait 10, so the weight type moves up from 3 to 2 and the order has
    // no gap.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TaskID, [Order], TraitID, TraitType FROM SA_TaskRecs ORDER BY [Order]")),
              (QStringList{"31|1|11|T", "31|2|20|W"}));
    // The formula naming it goes whole, its element naming trait 11 too; the other formula stays.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT FormulaID FROM SA_Formula")), QStringList{"41"});
    // Formula 40 also held an element for trait 11. It must not stay behind without its formula.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT FormulaID, [Value] FROM SA_FormulaRecs")), QStringList{"41|11"});
}

TEST_F(TraitDefinitions, AFaultHalfWayLeavesEveryTableAsItWas)
{
    struct TCase {
        const char *Name, *When, *Table;
        std::function<void()> Work;
    };
    // Each fault is placed behind other writes of the same call, so something has already changed
    // when it strikes and a missing rollback would show in the snapshot.
    const TCase cases[] = {
        {"trait deletion at its formulas", "BEFORE DELETE", "SA_Formula", [] { DeleteTrait(10); }},
        {"task save after its delete", "BEFORE INSERT", "SA_TaskList",
         [] {
             // A variable is needed because SaveTask can write an ID back through it. With an
             // existing ID the task is deleted and inserted again, which is why the insert is the
             // place to fail.
             int id = 31;
             SaveTask(id, QStringLiteral("Marking"), QString(), {{QStringLiteral("Birth Type"), QStringLiteral("List")}}, 1);
         }},
        {"weight type deletion at its definition", "BEFORE DELETE", "SA_WeightList", [] { DeleteWeight(20); }},
        {"trait save at its local row", "BEFORE INSERT", "SA_LocalTraits",
         [] {
             // The row of the new trait is written before the client's choice, so without a shared
             // transaction a trait would remain that no client had chosen.
             TTraitDef t;
             t.LongName = QStringLiteral("New");
             t.ShortName = QStringLiteral("N");
             SaveTrait(t, true, 1, true);
         }},
        {"client choice", "BEFORE INSERT", "SA_LocalTraits", [] { SaveClientTraits(1, {11, 20}); }},
    };
    // Snapshot, fault, work, snapshot: the order matters, since the state to compare with must be
    // read before the work starts.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QStringList before = Snapshot();
        Fault(c.When, c.Table);
        EXPECT_ANY_THROW(c.Work());
        EXPECT_EQ(Snapshot(), before);
        // The fixed trigger name has to be free again for the next case.
        RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    }
}

TEST_F(TraitDefinitions, NamesOfEveryKindAreStoredFoundRenamedAndDeletedAsTyped)
{
    int n = 0;
    for (const QString &name : TestSupport::HostileNames()) {
        SCOPED_TRACE(name.toStdString());
        TTraitDef t;
        t.LongName = name;
        t.ShortName = name;
        t.Comment = name;
        t.Unit = name;
        t.TraitType = QStringLiteral("L");
        // The name also serves as the only item of the trait's list, so it goes through joining
        // and splitting as well.
        t.ListItem = JoinListItems({name});
        // New trait, client 1, chosen by that client. The new ID comes back in t.TraitID, and
        // everything below relies on it.
        SaveTrait(t, true, 1, true);
        TTraitDef back;
        ASSERT_TRUE(LoadTrait(t.TraitID, back));
        EXPECT_EQ(back.LongName, name);
        // Short names are cut to 8 characters and units to 15, while the long name and the comment
        // come back whole.
        EXPECT_EQ(back.ShortName, SysUtils::LeftChars(name, 8));
        EXPECT_EQ(back.Comment, name);
        EXPECT_EQ(back.Unit, SysUtils::LeftChars(name, 15));
        // Joining trims each item, so a name with blanks at its ends comes back without them.
        EXPECT_EQ(SplitListItems(back.ListItem), QStringList{name.trimmed()});
        EXPECT_EQ(TraitObjects::GetTraitIDByName(name).toInt(), t.TraitID);
        EXPECT_TRUE(TraitNameTaken(name.toLower()));
        // A record of the item, renamed and deleted; the other traits' records are untouched.
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TextValue) VALUES (1, 9, :ID, :V)"),
            {{QStringLiteral("V"), SysUtils::LeftChars(name, 30)}, {QStringLiteral("ID"), t.TraitID}});
        // The new text may be longer than the 30 characters a record holds. The delete that
        // follows looks for the cut form, so the rename has to cut it in the same way. Both calls
        // return the number of records changed, here 1.
        EXPECT_EQ(RenameListItemRecords(t.TraitID, SysUtils::LeftChars(name, 30), name + QStringLiteral("'")), 1);
        EXPECT_EQ(DeleteListItemRecords(t.TraitID, SysUtils::LeftChars(name + QStringLiteral("'"), 30)), 1);
        // The three records from SetUp must stand as they were; trait 11 holds a number, so its
        // text reads "-".
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT TraitID, TextValue FROM SA_TraitRecs WHERE TraitID < 20 ORDER BY "
                                           "AutoRecID")),
                  (QStringList{"10|Twin", "10|Single", "11|-"}));

        // 0 asks for a new task, and SaveTask puts the ID it gives into the variable.
        int task = 0;
        SaveTask(task, name, name, {{name, QStringLiteral("List")}}, 1);
        QString taskName, comment;
        ASSERT_TRUE(LoadTask(task, taskName, comment));
        EXPECT_EQ(taskName, SysUtils::LeftChars(name, 30));
        EXPECT_EQ(comment, name);
        EXPECT_TRUE(TaskNameTaken(taskName.toUpper()));
        // Entries are passed by name and kind, stored by ID, and turned back into the full name
        // here, although the task's own name was cut to 30.
        EXPECT_EQ(TaskEntries(task), (QList<TTaskEntry>{{name, QStringLiteral("List")}}));

        TWeightDef w;
        // The suffix keeps the weight type's name apart from that of the trait with the same text.
        w.WeightName = name + QStringLiteral(" W");
        w.WeightShortName = name;
        w.LivestockTypeID = 5;
        w.StartAge = 1;
        SaveWeight(w, true, 1);
        EXPECT_EQ(TraitObjects::GetWeightIDByName(name + QStringLiteral(" W")).toInt(), w.WeightID);
        EXPECT_TRUE(WeightNameTaken(name.toLower() + QStringLiteral(" w")));
        // Everything made in this pass is removed again, so each name meets the same tables and
        // the counts after the loop can be fixed numbers.
        DeleteWeight(w.WeightID);
        DeleteTask(task);
        DeleteTrait(t.TraitID);
        ++n;
    }
    EXPECT_EQ(n, TestSupport::HostileNames().size());
    // Back to the four traits and two weight types of SetUp: a deletion that missed its row
    // because of an odd name would raise these counts.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_TraitList")), QStringList{"4"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_WeightList")), QStringList{"2"});
}

TEST_F(TraitDefinitions, TheOutlineFollowsTheServicesTheClientTheHiddenNamesAndTheSort)
{
    // The filter's fields are, in order, the two services (BreedPlan, LambPlan), sorting by type,
    // limiting to one client, that client's ID, and the names to hide.
    struct TCase {
        const char *Name;
        TTraitOutline Filter;
        QStringList Expected;
    };
    const QStringList carcass = HiddenCarcassNames(true, false);
    // With both services on, Ewe Rearing is listed although it is not current, so the outline does
    // not filter on that. By type the order follows the letters B, D, L, N. With the carcass names
    // hidden, Slaughter Date drops out even though its service is on.
    const TCase cases[] = {
        {"services off", {{false, false}, false, false, 0, {}}, {"Birth Type", "Fleece Weight"}},
        {"both on", {{true, true}, false, false, 0, {}}, {"Birth Type", "Ewe Rearing", "Fleece Weight", "Slaughter Date"}},
        {"by type", {{true, true}, true, false, 0, {}}, {"Ewe Rearing", "Slaughter Date", "Birth Type", "Fleece Weight"}},
        {"carcass hidden", {{true, false}, false, false, 0, carcass}, {"Birth Type", "Fleece Weight"}},
        {"client 1 only", {{true, true}, false, true, 1, {}}, {"Birth Type"}},
        {"client 3 chose nothing", {{true, true}, false, true, 3, {}}, {}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(TraitOutlineNames(c.Filter), c.Expected) << c.Name;
    // Of the combinations tried, names are hidden for the first flag on and the second off. With
    // both on or both off there is nothing to hide.
    EXPECT_TRUE(HiddenCarcassNames(true, true).isEmpty());
    EXPECT_TRUE(HiddenCarcassNames(false, false).isEmpty());
    EXPECT_TRUE(carcass.contains(QStringLiteral("Hot P8 Fat (mm)")));
}

// Lists are written with a closing comma but may be stored without one. The closing comma must not
// produce an extra empty item, and an empty text gives no items, not one empty one.
TEST_F(TraitDefinitions, ListItemsReadWithAndWithoutTheirLastComma)
{
    EXPECT_EQ(SplitListItems(QStringLiteral("0,2,6,9")), (QStringList{"0", "2", "6", "9"}));
    EXPECT_EQ(SplitListItems(QStringLiteral("Single,Twin,")), (QStringList{"Single", "Twin"}));
    EXPECT_EQ(SplitListItems(QString()), QStringList());
    EXPECT_EQ(JoinListItems({QStringLiteral(" Single "), QStringLiteral("Twin")}), QStringLiteral("Single,Twin,"));
}

TEST_F(TraitDefinitions, RangeMarksCountTheBoundsAsInside)
{
    // Together with the 4.5 from SetUp these give every starting mark: valid (-1), invalid (0) and
    // not judged (NULL).
    for (const char *row : {"INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, Rate, IsValidTrait) VALUES (1, 3, "
                            "11, 2, -1)",
                            "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, Rate, IsValidTrait) VALUES (1, 4, "
                            "11, 10, 0)",
                            "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, Rate) VALUES (1, 5, 11, 11)"})
        Exec(QString::fromLatin1(row));
    // Rates 4.5 (unjudged), 2 (valid), 10 (invalid), 11 (unjudged) against 4.5 to 10.
    int nOut = 0, nIn = 0;
    // Counts the records whose mark would change. 2 was valid and 11 unjudged, so both go out; 4.5
    // was unjudged and 10 invalid, so both come in. The bounds themselves count as inside.
    CountRangeChanges(11, 4.5, 10, nOut, nIn);
    EXPECT_EQ(nOut, 2);
    EXPECT_EQ(nIn, 2);
    ApplyRangeMarks(11, 4.5, 10);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Rate, IsValidTrait FROM SA_TraitRecs WHERE TraitID = 11 ORDER BY Rate")),
              (QStringList{"2|False", "4.5|True", "10|True", "11|False"}));
    // Once the marks are applied, the same range has nothing left to change.
    CountRangeChanges(11, 4.5, 10, nOut, nIn);
    EXPECT_EQ(nOut + nIn, 0);
    int nInvalid = 0, nValid = 0;
    // Counts the marks as they now stand, invalid first: 2 and 11 against 4.5 and 10.
    CountRangeMarks(11, nInvalid, nValid);
    EXPECT_EQ(nInvalid, 2);
    EXPECT_EQ(nValid, 2);
    // Sets the marks back to NULL, not judged, and not to valid, on all four records of the trait.
    ClearRangeMarks(11);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_TraitRecs WHERE TraitID = 11 AND IsValidTrait IS NULL")),
              QStringList{"4"});
}

TEST_F(TraitDefinitions, TaskEntriesKeepTheirOrderWithGapsAndATraitAndAWeightOfOneName)
{
    // A weight type with the name of trait 10, so that only the kind in an entry can tell the two
    // apart.
    Exec(QStringLiteral("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, IsCurrent, IsBreedPlan, "
                        "IsLambPlan) VALUES (1, 22, 'Birth Type', -1, 0, 0)"));
    int id = 0;
    // No trait is called Gone, so that entry is not stored, but it keeps its place: the orders are
    // 1 and 3. The kind "Weight" leads the second Birth Type to weight type 22.
    SaveTask(id, QStringLiteral("Mixed"), QString(),
             {{QStringLiteral("Birth Type"), QStringLiteral("List")},
              {QStringLiteral("Gone"), QStringLiteral("Numeric")},
              {QStringLiteral("Birth Type"), QStringLiteral("Weight")}},
             1);
    EXPECT_GT(id, 0);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, [Order], TraitID, TraitType FROM SA_TaskRecs WHERE TaskID = %1 "
                                       "ORDER BY [Order]")
                            .arg(id)),
              (QStringList{"1|1|10|T", "1|3|22|W"}));
    // An empty comment is stored as NULL, which reads "-".
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Comment FROM SA_TaskList WHERE TaskID = %1").arg(id)), QStringList{"-"});
    // A deleted weight type leaves its entry, shown without a name.
    DeleteWeight(20);
    // Unlike a deleted trait, the weight type stays in the task: the entry keeps its place and
    // kind with an empty name, and nothing is renumbered.
    EXPECT_EQ(TaskEntries(31), (QList<TTaskEntry>{{QStringLiteral("Fleece Weight"), QStringLiteral("Numeric")},
                                                  {QStringLiteral("Birth Type"), QStringLiteral("List")},
                                                  {QString(), QStringLiteral("Weight")}}));
    // The weight records of the type are deleted along with it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_WeightRecs")), QStringList{"0"});
    // What the editor offers: current traits and weight types, not the chosen, not switched-off services.
    EXPECT_EQ(AvailableTaskEntries({false, false}, {}, {{QStringLiteral("Birth Type"), QStringLiteral("List")}}),
              (QList<TTaskEntry>{{QStringLiteral("Fleece Weight"), QStringLiteral("Numeric")},
                                 {QStringLiteral("Birth Type"), QStringLiteral("Weight")}}));
    // Four remain: traits 10 and 11 and weight types 21 and 22. Trait 12 is left out by name
    // whatever its case, trait 13 is not current, and weight type 20 has just been deleted.
    EXPECT_EQ(AvailableTaskEntries({true, true}, {QStringLiteral("slaughter date")}, {}).size(), 4);
}

TEST_F(TraitDefinitions, WeightTypesListServiceClashesAndTheClientsChoice)
{
    // With both services off only Weaning is left, since BP Yearling belongs to BreedPlan.
    EXPECT_EQ(WeightRows({false, false}).size(), 1);
    const QList<TWeightRow> all = WeightRows({true, false});
    ASSERT_EQ(all.size(), 2);
    // The rows come by name, so BP Yearling is first. Its livestock type 99 has no row and gives
    // an empty name, but the weight type is still listed.
    EXPECT_EQ(all[0].WeightName, QStringLiteral("BP Yearling"));
    EXPECT_EQ(all[0].LivestockType, QString());
    EXPECT_EQ(all[1].LivestockType, QStringLiteral("Sheep"));
    // A vanished livestock type reads as none.
    TWeightDef w;
    ASSERT_TRUE(LoadWeight(21, w));
    EXPECT_EQ(w.LivestockTypeID, -1);
    // The flag chooses the service, false for BreedPlan and true for LambPlan. The name is
    // compared without regard to case, and 0 means that this service has none of that name.
    EXPECT_EQ(ServiceWeightID(QStringLiteral("bp yearling"), false), 21);
    EXPECT_EQ(ServiceWeightID(QStringLiteral("bp yearling"), true), 0);
    EXPECT_EQ(ServiceTraitID(QStringLiteral("SLAUGHTER DATE"), false), 12);
    // The two uses seeded are one weight record and the third entry of task 31.
    EXPECT_EQ(WeightUseCount(20), 2);
    // Takes the trait's task entry with it, but client 2's choice of trait 11 stays, as the next
    // look at SA_LocalTraits shows.
    RemoveServiceTrait(11);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_TaskRecs WHERE TraitID = 11")), QStringList{"0"});
    // An edited weight type leaves the client's choice.
    Exec(QStringLiteral("INSERT INTO SA_LocalTraits (ClientID, TraitID) VALUES (1, 20)"));
    // Emptied first, so nothing of weight type 21 can remain in the definition that is changed and
    // saved next.
    w = {};
    ASSERT_TRUE(LoadWeight(20, w));
    w.EndAge = 150;
    SaveWeight(w, false, 1);
    // Row 1|20 has gone with the save, while client 1's trait 10 and client 2's row are untouched.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, TraitID FROM SA_LocalTraits ORDER BY ClientID, TraitID")),
              (QStringList{"1|10", "2|11"}));
    // The list replaces the client's whole choice, traits and weight types alike: 10 goes, 12 and
    // 20 come, and client 2 keeps its own.
    SaveClientTraits(1, {12, 20});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, TraitID FROM SA_LocalTraits ORDER BY ClientID, TraitID")),
              (QStringList{"1|12", "1|20", "2|11"}));
    const QList<TChoice> traits = ClientTraitChoices(1, {true, true}, {QStringLiteral("Birth Type")});
    ASSERT_EQ(traits.size(), 1); // not current 13, the excluded name
    EXPECT_EQ(traits[0].ID, 12);
    // Chosen through the save above, which put trait 12 into client 1's list.
    EXPECT_TRUE(traits[0].Chosen);
    // With the services off, weight type 21 is not offered and 20 alone remains.
    EXPECT_EQ(ClientWeightChoices(1, {false, false}).size(), 1);
}

TEST_F(TraitDefinitions, ASavedTraitWritesItsRowAndTheClientsChoiceTogether)
{
    TTraitDef t;
    // Loading the definition first matters, because saving writes the whole row. Type N and
    // CreateType M survive only because they were read here.
    ASSERT_TRUE(LoadTrait(11, t));
    t.LongName = QStringLiteral("Fleece Weight Kg");
    t.ApplyRange = true;
    t.RangeFrom = 1;
    t.RangeTo = 9;
    SaveTrait(t, false, 1, true);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TraitLongName, TraitType, CreateType, ApplyRange, RangeFrom, RangeTo FROM "
                                       "SA_TraitList WHERE TraitID = 11")),
              QStringList{"Fleece Weight Kg|N|M|True|1|9"});
    // Client 1's row is added beside that of client 2, which had already chosen the trait.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID FROM SA_LocalTraits WHERE TraitID = 11 ORDER BY ClientID")),
              (QStringList{"1", "2"}));
    // The last argument is the client's choice: false takes the row of client 1 away again and
    // leaves that of client 2.
    SaveTrait(t, false, 1, false);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID FROM SA_LocalTraits WHERE TraitID = 11")), QStringList{"2"});
}

} // namespace
