// Many animals from chosen tags: each animal's rows (the animal with the common details, its trait records with an
// empty text left out, its placement and job from the birth date or day 1, its tag assigned, its first performance
// row with a birth date), each animal one transaction (a failing third animal leaves nothing and keeps its tag
// free while the first two stay), a trait record that cannot be stored skipped alone, and the traits offered.

#include "tests/support/HostileNames.h"
#include "tests/vek/support/AnimalDataFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/animals/BulkAdd.h"
#include "vek/db/Formulae.h"

#include <gtest/gtest.h>

namespace {

using namespace BulkAdd;

const TDateTime kBorn = SysUtils::EncodeDate(2024, 7, 20);
// A different day from the birth date, so the expected trait rows prove that their date comes from
// TraitDate and not from BirthDate.
const TDateTime kTraitDay = SysUtils::EncodeDate(2024, 7, 25);

// Adds three free tags and four traits to the animal data. The helpers read tables back as text
// rows, with | between the fields and - for a null, so one comparison covers a whole result.
class BulkAddTest : public TAnimalDataFixture {
protected:
    void SetUp() override
    {
        TAnimalDataFixture::SetUp();
        // arg() fills each %1 in the statement with the same tag, so BT1 gets the electronic ID
        // EBT1 and the NLIS ID NBT1. Assigned is 0 and AssignedTo stays null, which is how a free
        // tag looks in the checks below.
        for (const char *tag : {"BT1", "BT2", "BT3"})
            Exec(QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, ElectronicID, NLISID) VALUES (1, "
                                "'%1', 0, 'E%1', 'N%1')")
                     .arg(QLatin1String(tag)));
        // One trait each of the types N, T, L and D. 3001 and 3002 are ticked for bulk add, 3003
        // is not, and 3004 carries only the BreedPlan mark; the last test relies on these
        // differences.
        for (const char *row : {
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "IsInBulkAdd, DecimalPlaces) VALUES (1, 3001, 'Birth Weight', 'N', 'S', -1, -1, 1)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "IsInBulkAdd) VALUES (1, 3002, 'Note', 'T', 'S', -1, -1)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "IsInBulkAdd, ListItem) VALUES (1, 3003, 'Birth Type', 'L', 'S', -1, 0, '0,2,6,9')",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
                 "IsBreedPlan) VALUES (1, 3004, 'Slaughter Date', 'D', 'S', -1, -1)",
             })
            Exec(QString::fromLatin1(row));
    }
    // The details shared by the animals of a test. Each call builds a new value, so a test can
    // change its own copy, as the first one does for the animal without a birth date.
    static TCommon Common()
    {
        TCommon c;
        c.Sex = QStringLiteral("F");
        // 0.4 of a day is 9:36 in the morning. The expected animal, placement, job and performance
        // rows all show the plain date.
        c.BirthDate = kBorn + 0.4;
        c.SireAID = AnimalFixture::Sire;
        c.MobID = 3;
        c.PdkID = 4;
        // Difficult text from the shared test list; it has to come back unchanged from the
        // animal's row, as do the comments below.
        c.NickName = TestSupport::HostileNames().at(0);
        c.Tattoo = QStringLiteral("T-1");
        c.OtherID = QStringLiteral("O-1");
        c.Comments = TestSupport::HostileNames().at(1);
        c.OffFarm = true;
        c.TraitDate = kTraitDay;
        // The second value follows the trait's type: 0 for the numeric 3001, 1 for the text 3002,
        // 2 for the list 3003. The numeric is left at 0 and still gives a record, the empty text
        // gives none, and "9" is one of the items of 3003.
        c.Traits = {{3001, 0, 0, {}, false, 0}, {3002, 1, 0, QString(), false, 0}, {3003, 2, 0, QStringLiteral("9"), false, 0}};
        return c;
    }
    // The BT prefix limits the result to animals added by the test, so the fixture's own animals
    // need not appear in the expectations.
    static QStringList Animals()
    {
        return QueryRows(QStringLiteral("SELECT ClientID, VisualID, NLISID, ElectronicID, OtherID, SireAID, DamAID, "
                                        "BirthDate, Sex, NickName, Tattoo, MobID, PdkID, Status, Comments, OffFarm FROM "
                                        "SA_AllAnimals WHERE VisualID LIKE 'BT%' ORDER BY VisualID"));
    }
    static QStringList Rows(const char *Sql)
    {
        return QueryRows(QString::fromLatin1(Sql));
    }
};

// Adds one animal with a birth date and one without, then reads every table the add writes to.
// Rows are picked by AnimalID >= first, which works only because new IDs lie above those already
// in use.
TEST_F(BulkAddTest, EachTagBecomesAnAnimalWithItsTraitsPlacementTagAndPerformanceRow)
{
    const int first = AddAnimal({"BT1", "EBT1", "NBT1"}, Common(), 1);
    TCommon unborn = Common();
    // A date of 0 means no birth date: the animal's column is expected as null, while its
    // placement and job fall on day 1.
    unborn.BirthDate = 0;
    unborn.MobID = unborn.PdkID = -99;
    // The IDs are left empty although the tag's own row holds EBT2 and NBT2. The animal is
    // expected with neither, so they come from the caller and are not looked up from the tag.
    const int second = AddAnimal({"BT2", QString(), QString()}, unborn, 1);
    // The expectations below order by AnimalID and name the second animal as second - first, so
    // the IDs must rise.
    ASSERT_GT(second, first);
    const QString nick = TestSupport::HostileNames().at(0), comments = TestSupport::HostileNames().at(1);
    EXPECT_EQ(Animals(), (QStringList{"1|BT1|NBT1|EBT1|O-1|1|-|" + SysUtils::DateToStr(kBorn) + "|F|" + nick + "|T-1|3|4|0|" +
                                          comments + "|True",
                                      "1|BT2|-|-|O-1|1|-|-|F|" + nick + "|T-1|-99|-99|0|" + comments + "|True"}));
    // Two records each: the numeric left at 0 and the list item; the empty text none.
    const QString day = SysUtils::DateToStr(kTraitDay);
    // Subtracting the first ID makes the rows independent of the numbers handed out: the first
    // animal reads 0, the second the distance between the two. The numeric fills Rate and leaves
    // TextValue null, the list item does the reverse.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID - %1, ClientID, TraitID, TheDate, Rate, TextValue FROM "
                                       "SA_TraitRecs WHERE AnimalID >= %1 ORDER BY AnimalID, TraitID")
                            .arg(first)),
              (QStringList{"0|1|3001|" + day + "|0|-", "0|1|3003|" + day + "|-|9",
                           QString::number(second - first) + "|1|3001|" + day + "|0|-",
                           QString::number(second - first) + "|1|3003|" + day + "|-|9"}));
    // Placed from the birth date, or day 1 without one.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID - %1, ClientID, TheDate, FromMobID, FromPdkID, ToMobID, ToPdkID "
                                       "FROM SA_StkdPdks WHERE AnimalID >= %1 ORDER BY AnimalID")
                            .arg(first)),
              (QStringList{"0|1|" + SysUtils::DateToStr(kBorn) + "|-99|-99|3|4",
                           QString::number(second - first) + "|1|" + SysUtils::DateToStr(1) + "|-99|-99|-99|-99"}));
    // The job carries the same date as the placement, and OperationID -1 for both animals.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID - %1, ClientID, TheDate, OperationID FROM SA_Jobs WHERE AnimalID "
                                       ">= %1 ORDER BY AnimalID")
                            .arg(first)),
              (QStringList{"0|1|" + SysUtils::DateToStr(kBorn) + "|-1",
                           QString::number(second - first) + "|1|" + SysUtils::DateToStr(1) + "|-1"}));
    // The comparison with 0 shows that an animal holds the tag without naming its ID: -1 for true,
    // and null for BT3, whose AssignedTo was never set.
    EXPECT_EQ(Rows("SELECT VisualID, Assigned, AssignedTo > 0 FROM SA_VIDList WHERE VisualID LIKE 'BT%' ORDER BY VisualID"),
              (QStringList{"BT1|True|-1", "BT2|True|-1", "BT3|False|-"}));
    // Just one row is expected: the second animal has no birth date to start a performance period
    // from.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID - %1, StartDate, PerformanceGroup FROM SA_PerformanceInfo WHERE "
                                       "AnimalID >= %1")
                            .arg(first)),
              QStringList{"0|" + SysUtils::DateToStr(kBorn) + "|1"});
}

// Uses database triggers to make one chosen statement fail, first the tag assignment and then a
// single trait record, to show which failures undo the animal and which do not.
TEST_F(BulkAddTest, AFailingAnimalLeavesNothingBehindAndATraitRecordFailsAlone)
{
    // The third animal's tag assignment fails: the first two stay, the third has no rows and its tag stays free.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE ON SA_VIDList WHEN NEW.VisualID = "
                                        "'BT3' BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    // Counts taken beforehand let the checks speak of growth, whatever the fixture already holds.
    const int before = Rows("SELECT COUNT(*) FROM SA_AllAnimals").at(0).toInt();
    const QStringList jobs = Rows("SELECT COUNT(*) FROM SA_Jobs"), moves = Rows("SELECT COUNT(*) FROM SA_StkdPdks");
    int failed = 0;
    QList<int> added;
    for (const char *tag : {"BT1", "BT2", "BT3"}) {
        // The exception is caught inside the loop, as a caller adding many animals would need to
        // do; the failed call appends no ID to the list.
        try {
            added << AddAnimal({QLatin1String(tag), QString(), QString()}, Common(), 1);
        } catch (const std::exception &) {
            ++failed;
        }
    }
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(added.size(), 2);
    EXPECT_EQ(Rows("SELECT VisualID FROM SA_AllAnimals WHERE VisualID LIKE 'BT%' ORDER BY VisualID"),
              (QStringList{"BT1", "BT2"}));
    // Counting the whole table also catches a row left behind under another tag, which the query
    // by VisualID would miss.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM SA_AllAnimals").at(0).toInt(), before + 2);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM SA_Jobs").at(0).toInt(), jobs.at(0).toInt() + 2);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM SA_StkdPdks").at(0).toInt(), moves.at(0).toInt() + 2);
    // Two animals with two records each make 4; records left over from the third would make it 6.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM SA_TraitRecs WHERE TraitID IN (3001, 3003)"), QStringList{"4"});
    EXPECT_EQ(Rows("SELECT Assigned, AssignedTo FROM SA_VIDList WHERE VisualID = 'BT3'"), QStringList{"False|-"});
    // The trigger must go before the second part, which assigns BT3 and creates a trigger of the
    // same name.
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));

    // A list record refused: the animal goes in with its numeric record.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_TraitRecs WHEN NEW.TraitID = "
                                        "3003 BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    const int third = AddAnimal({"BT3", QString(), QString()}, Common(), 1);
    // 3002 is missing because its text is empty, 3003 because the trigger refused it; 3001 shows
    // that the refusal did not undo the rest.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TraitID FROM SA_TraitRecs WHERE AnimalID = %1").arg(third)),
              QStringList{"3001"});
    EXPECT_EQ(Rows("SELECT Assigned FROM SA_VIDList WHERE VisualID = 'BT3'"), QStringList{"True"});
}

// Prepares three rows that clash with the IDs about to be handed out, then adds two animals
// through one batch.
TEST_F(BulkAddTest, ABatchLooksUpOnceTheRowsThatAlreadyHoldTheNextIDs)
{
    // An imported animal holds the next ID, a stale tag and a performance row the one after: the batch skips the
    // first, releases the tag and writes no second performance row, as the animal-by-animal checks did.
    const int next = Formulae::GetNextPrimaryID() + 1;
    // Asking for an ID uses it up, so the one after it, next, is the first the batch would get.
    // This animal occupies it, and the batch has to move on to next + 1.
    Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID) VALUES (1, %1, "
                        "'IMPORTED', 'F', -99, -99)")
             .arg(next));
    Exec(QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (1, 'STALE', -1, %1)")
             .arg(next + 1));
    // The date 40000 and group 2 differ from what the batch would write (the birth date and group
    // 1), so the check can tell a kept row from a replaced one.
    Exec(QStringLiteral("INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, PerformanceGroup) VALUES (1, %1, "
                        "40000, 2)")
             .arg(next + 1));
    // The batch is made after the clashing rows are in place, so that its single lookup can find
    // them.
    TBatch batch(Common(), 1);
    EXPECT_EQ(batch.Add({"BT1", QString(), QString()}), next + 1);
    EXPECT_EQ(batch.Add({"BT2", QString(), QString()}), next + 2);
    // The released tag ends with AssignedTo 0, not null. Without the release, STALE and BT1 would
    // both name the animal next + 1.
    EXPECT_EQ(Rows("SELECT VisualID, Assigned, AssignedTo FROM SA_VIDList WHERE VisualID IN ('STALE', 'BT1', 'BT2') "
                   "ORDER BY VisualID"),
              (QStringList{"BT1|True|" + QString::number(next + 1), "BT2|True|" + QString::number(next + 2),
                           "STALE|False|0"}));
    // The first added animal keeps the row that was already there; the second, with nothing in its
    // way, gets the usual one.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID - %1, StartDate, PerformanceGroup FROM SA_PerformanceInfo WHERE "
                                       "AnimalID > %1 ORDER BY AnimalID")
                            .arg(next)),
              (QStringList{"1|" + SysUtils::DateToStr(40000) + "|2", "2|" + SysUtils::DateToStr(kBorn) + "|1"}));
    // Whereabouts written with the animal: the chosen mob and paddock, nothing left to recalculate.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, RecalcWhereabouts FROM SA_AllAnimals WHERE AnimalID > %1 "
                                       "ORDER BY AnimalID")
                            .arg(next)),
              (QStringList{"3|4|False", "3|4|False"}));
}

TEST_F(BulkAddTest, TheTraitsOfferedFollowTheServicesAndExcludedNamesAndKeepTheirChoice)
{
    // Keeps only the four traits of this fixture, in the order they are offered, and marks those
    // ticked for bulk add with a star.
    const auto names = [](bool BreedPlan, const QStringList &Excluded) {
        QStringList out;
        for (const TTraitObj &t : LoadBulkAddTraits(BreedPlan, false, Excluded))
            if (t.ID >= 3001 && t.ID <= 3004)
                out << t.LongName + (t.IsInBulkAdd ? "*" : "");
        return out;
    };
    // Slaughter Date is left out without the BreedPlan service. Birth Type is offered but has no
    // star, as its row has IsInBulkAdd 0.
    EXPECT_EQ(names(false, {}), (QStringList{"Birth Type", "Birth Weight*", "Note*"}));
    EXPECT_EQ(names(true, {}), (QStringList{"Birth Type", "Birth Weight*", "Note*", "Slaughter Date"}));
    // Makes sure that the next check has something to exclude.
    EXPECT_TRUE(GetCarcassColumnNames().contains(QStringLiteral("Slaughter Date")));
    EXPECT_EQ(names(true, GetCarcassColumnNames()), (QStringList{"Birth Type", "Birth Weight*", "Note*"}));
    // The two choices are swapped and the list loaded again, which shows that they were stored and
    // that an unticked trait is still offered.
    SetTraitInBulkAdd(3003, true);
    SetTraitInBulkAdd(3002, false);
    EXPECT_EQ(names(false, {}), (QStringList{"Birth Type*", "Birth Weight*", "Note"}));
}

} // namespace
