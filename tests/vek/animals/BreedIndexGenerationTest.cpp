// The generation of every animal's breed index values: the log and its lines, the tag file naming exactly the
// animals that failed or lack a breed or sex (none when all succeed), cancel answered Yes and No, and a fault at
// the tenth animal (its old values back, the run ended, no tag file).

#include "tests/vek/support/AnimalDataFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/animals/BreedIndexGeneration.h"
#include "vek/base/Progress.h"

#include <gtest/gtest.h>

namespace {

using namespace BreedIndexGeneration;

// Seeds one breed index over the fixture's animals, runs GenerateAll over them, and reads back the
// log and the stored index rows. The base setting leaves two animals that cannot be finished, each
// failing in its own way: the Grandson ends with a row without a value, the Unknown animal with no
// row. Every expected list and count in the tests rests on that difference. The log then goes
// through TakeTagList and StoreTagFile, in that order, since the first takes out of the log what
// the second stores. The function handed to GenerateAll answers a cancel: true stops the run,
// false lets it go on.
class Generation : public TAnimalDataFixture {
protected:
    void SetUp() override
    {
        TAnimalDataFixture::SetUp();
        // Index 2004 (both sexes, breed Merino): the breed value + 1. Every animal is a Merino with a value of 2,
        // but the Unknown animal has no breed and the Grandson no value.
        for (const char *row : {
                 "INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (9901, 1, 'Merino')",
                 "INSERT INTO SA_BreedIndexesBreeds (ClientID, BreedIndexID, BreedID) VALUES (1, 2004, 9901)",
                 "INSERT INTO SA_BreedIndexesValues (ClientID, BreedIndexID, BreedValueID, ElementType, [Order], "
                 "[Value]) VALUES (1, 2004, -1, 1, 1, 0)",
                 "INSERT INTO SA_BreedIndexesValues (ClientID, BreedIndexID, BreedValueID, ElementType, [Order], "
                 "[Value]) VALUES (1, 2004, -1, 8, 2, 1)",
                 "UPDATE SA_AllAnimals SET BreedID = 9901",
                 "DELETE FROM SA_BreedValueRecs",
             })
            Exec(QString::fromLatin1(row));
        // The Rate of 2 plus the constant 1 gives the 3 that the tests expect. The table was
        // emptied above, so the skipped Grandson has no record left to fall back on.
        for (int id = 1; id <= AnimalFixture::BaseAnimals; ++id)
            if (id != AnimalFixture::Grandson)
                Exec(QStringLiteral("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, TheDate, BreedValueID, Rate) "
                                    "VALUES (1, %1, 45000, 2003, 2)")
                         .arg(id));
        // Has to follow the update that makes every animal a Merino, which would otherwise give
        // the breed back.
        Exec(QStringLiteral("UPDATE SA_AllAnimals SET BreedID = NULL WHERE AnimalID = %1").arg(AnimalFixture::Unknown));
    }
    // One "AnimalID|IndexValue" text for each stored row, with "-" for a null value. An animal
    // without a row is simply absent.
    static QStringList Values()
    {
        return QueryRows(QStringLiteral("SELECT AnimalID, IndexValue FROM SA_BreedIndexesRecs WHERE AnimalID <= %1 ORDER "
                                        "BY AnimalID")
                             .arg(AnimalFixture::BaseAnimals));
    }
};

TEST_F(Generation, EveryAnimalIsGeneratedAndTheLogNamesThoseNeedingAttention)
{
    TProgress progress;
    TRun run = GenerateAll(progress, [] { return true; });
    EXPECT_FALSE(run.Cancelled);
    EXPECT_EQ(progress.progress(), 100);
    QStringList expected;
    // The Grandson is expected as "id|-" and the Unknown animal not at all, so the list is one
    // shorter than BaseAnimals.
    for (int id = 1; id <= AnimalFixture::BaseAnimals; ++id)
        if (id != AnimalFixture::Unknown)
            expected << QStringLiteral("%1|%2").arg(id).arg(id == AnimalFixture::Grandson ? "-" : "3");
    EXPECT_EQ(Values(), expected);
    const QString grandson = AnimalFixture::VisualIDOf(AnimalFixture::Grandson);
    const QString unknown = AnimalFixture::VisualIDOf(AnimalFixture::Unknown);
    const QString failure = QStringLiteral("Unable to generate BI: Breed Value [%1] is missing for Animal with VID [%2]")
                                .arg(QueryRows(QStringLiteral("SELECT LongName FROM SA_BreedValues WHERE BreedValueID = 2003")).at(0),
                                     grandson);
    // After the "CSV Animal List" line come bare visual IDs, the animal without a breed first,
    // although its section stands second in the log.
    EXPECT_EQ(run.Log, (QStringList{"This list contains animals for which breed indexes could not be generated",
                                    "These animals can be found using the 'Show Animals / From CSV File...' option", "",
                                    "The following animals have missing or invalid breed values",
                                    "----------------------------------------------------------", failure, "",
                                    "The following animals have either no sex or breed",
                                    "-------------------------------------------------", unknown + " - no breed",
                                    "CSV Animal List", unknown, grandson}));
    // The tag file takes exactly those two; the log keeps the rest.
    const QStringList tags = TakeTagList(run.Log);
    EXPECT_EQ(tags, (QStringList{unknown, grandson}));
    EXPECT_FALSE(run.Log.contains(QStringLiteral("CSV Animal List")));
    // Half a day added to the date is noon, hence 12:00:00 in the name, with the day written
    // before the month.
    const TDateTime now = SysUtils::EncodeDate(2024, 8, 1) + 0.5;
    EXPECT_EQ(StoreTagFile(tags, now), QStringLiteral("Breed Index Generation on 01/08/2024 12:00:00"));
    // The stored text is a VisualID heading and one animal a line, joined by CR LF with none after
    // the last.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CSVType, ImportFileName, FileContents FROM SA_ImportedTextFiles WHERE "
                                       "ImportFileName LIKE 'Breed Index%'")),
              QStringList{"0|Breed Index Generation on 01/08/2024 12:00:00|VisualID\r\n" + unknown + "\r\n" + grandson});
    // All succeeding: no tag list at all.
    Exec(QStringLiteral("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, TheDate, BreedValueID, Rate) VALUES (1, %1, "
                        "45000, 2003, 2)")
             .arg(AnimalFixture::Grandson));
    // Gives the Unknown animal its breed back; with the Grandson's new value above, no animal is
    // left to report.
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET BreedID = 9901"));
    TProgress again;
    TRun clean = GenerateAll(again, [] { return true; });
    EXPECT_TRUE(TakeTagList(clean.Log).isEmpty());
    EXPECT_EQ(clean.Log.size(), 5);
}

TEST_F(Generation, ACancelAnsweredYesStopsAndNoGoesOn)
{
    // With the table empty, a row found afterwards can only come from the runs below.
    Exec(QStringLiteral("DELETE FROM SA_BreedIndexesRecs"));
    int asked = 0;
    {
        TProgress progress;
        progress.cancel();
        // The count is raised before it is compared, so the answer is Yes each time and asked
        // tells how often the question came.
        const TRun run = GenerateAll(progress, [&] { return ++asked > 0; });
        EXPECT_TRUE(run.Cancelled);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(Values().isEmpty());
    }
    // Cancelled after the third animal and answered No: the run goes on to the end.
    TProgress progress;
    // The slot counts rows while the run is under way. The cancelled run above wrote none, so a
    // count of 3 belongs to this run.
    QObject::connect(&progress, &TProgress::progressChanged, &progress, [&](int, int) {
        if (QueryRows(QStringLiteral("SELECT COUNT(*) FROM SA_BreedIndexesRecs")).at(0) == QLatin1String("3"))
            progress.cancel();
    });
    asked = 0;
    const TRun run = GenerateAll(progress, [&] {
        ++asked;
        return false;
    });
    EXPECT_FALSE(run.Cancelled);
    // One cancel brings one question: after a No the run must not ask again for the same request.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Values().size(), AnimalFixture::BaseAnimals - 1);
}

TEST_F(Generation, AFaultAtTheTenthAnimalRestoresItsValuesAndEndsTheRun)
{
    // The tenth animal is taken from the query's own row order, not from its ID, so this join has
    // to give the animals in the order in which the run visits them.
    const QStringList order = QueryRows(QStringLiteral("SELECT SA_AllAnimals.AnimalID FROM SA_AllAnimals LEFT JOIN "
                                                       "QV_Breeds ON QV_Breeds.BreedID = SA_AllAnimals.BreedID"));
    ASSERT_GE(order.size(), 10);
    const QString tenth = order.at(9);
    Exec(QStringLiteral("DELETE FROM SA_BreedIndexesRecs"));
    // The old value 7.5 differs from the 3 a successful run would store, so the check below can
    // tell the two apart. The row goes in before the trigger exists, which would refuse it.
    Exec(QStringLiteral("INSERT INTO SA_BreedIndexesRecs (ClientID, AnimalID, BreedIndexID, IndexValue, LastDate) "
                        "VALUES (1, %1, 2004, 7.5, 45000)")
             .arg(tenth));
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_BreedIndexesRecs WHEN "
                                        "NEW.AnimalID = %1 BEGIN SELECT RAISE(ABORT, 'injected fault'); END")
                             .arg(tenth));
    TProgress progress;
    // The fault is not swallowed or turned into a log line: it leaves GenerateAll as an exception.
    EXPECT_ANY_THROW(GenerateAll(progress, [] { return true; }));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT IndexValue FROM SA_BreedIndexesRecs WHERE AnimalID = %1").arg(tenth)),
              QStringList{"7.5"});
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT UniqueID FROM SA_ImportedTextFiles WHERE ImportFileName LIKE 'Breed "
                                         "Index%'"))
                    .isEmpty());
    // The animals before it were generated; none after it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SA_BreedIndexesRecs WHERE AnimalID <> %1").arg(tenth)).at(0).toInt(),
              8);
}

} // namespace
