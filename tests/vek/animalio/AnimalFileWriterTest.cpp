// The animal file writer end to end without a screen: matching scripted on the engine's model, every column type
// written and compared column by column, the questions it asks, duplicates and DNA data, hostile values, and faults
// injected half-way.

#include "tests/support/HostileNames.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/animalio/AnimalFileWriter.h"
#include "vek/animalio/BreedCompositionServices.h"
#include "vek/clients/MultiClient.h"

using namespace ImportMatching;
using AnimalFixture::VisualIDOf;

namespace {

// Tests on this fixture script columns and records, let the writer run on the matching engine's
// model, and then compare the tables and the log. What the writer asks about unknown values ends
// up in Asked, and Answers supplies the replies.
class Writer : public TAnimalIOFixture {
protected:
    void SetUp() override
    {
        // The base goes first because it builds the database and forgets the known answers of
        // earlier tests. The scripted prompt below is then the one in force.
        TAnimalIOFixture::SetUp();
        // Each question is noted as kind|column|value, for example "Animal|Sex|Ox", and takes the
        // next reply from the front of Answers, so replies must stand in the order the writer
        // asks. With no reply left, a default-constructed answer goes back, which the writer
        // treats as giving up: the run aborts.
        Registry::Entry<ImportPrompts::TUnknownValuePrompt>() = [this](const ImportPrompts::TUnknownValueRequest &r) {
            Asked << QStringLiteral("%1|%2|%3").arg(r.ColumnKind, r.ColumnName, r.Value);
            return Answers.isEmpty() ? ImportPrompts::TUnknownValueAnswer{} : Answers.takeFirst();
        };
    }
    // The animal file of the main journey: a visual ID, details, parents, a breed, traits with a date column, a
    // weight, a breed value and an electronic ID.
    void AnimalFile()
    {
        // Records for this layout need their 13 values in exactly this order. "Score" appears
        // twice on purpose: the "Trait Date" column gives the date for the trait column of the
        // same name.
        SetColumns({{"VisualID", "Animal"},
                    {"Sex", "Animal"},
                    {"BirthDate", "Animal"},
                    {"SireVID", "Animal"},
                    {"Primary Breed", "Animal"},
                    {"Score", "Trait"},
                    {"Score", "Trait Date"},
                    {"Colour", "Trait"},
                    {"Horned", "Trait"},
                    {"Scanned", "Trait"},
                    {"Weaning", "Weight"},
                    {"EMA", "Breed Value"},
                    {"ElectronicID", "Animal"}});
    }
    // Build comes before the breed choice and the import, as the writer works on a built model.
    // The model is returned so that a test can read Aborted and the log afterwards. In points at
    // the fixture's own Records and ColumnList, so changes made by the run show there too.
    std::unique_ptr<TImportMatchModel> Run(const TImportInputs &In, int Breed = bcNone)
    {
        auto m = std::make_unique<TImportMatchModel>(In);
        m->Build();
        m->BreedComposition = Breed;
        AnimalFileWriter::ImportAnimalFile(*m);
        return m;
    }
    static QStringList LogTail(const TImportMatchModel &M, int From)
    {
        return M.Log.Lines.ToStringList().mid(From);
    }
    // Keeps the log lines that start with a severity, in log order. Runs of blanks are collapsed
    // to one by simplified(), so the expected texts need not follow the padding of the log's
    // columns.
    static QStringList Events(const TImportMatchModel &M)
    {
        QStringList lines;
        for (const QString &l : M.Log.Lines.ToStringList())
            if (l.startsWith(QLatin1String("Warning;")) || l.startsWith(QLatin1String("Error;")) ||
                l.startsWith(QLatin1String("Information;")))
                lines << l.simplified();
        return lines;
    }
    // Gives the rows of the tables listed here, each table's rows preceded by its name, for
    // comparing the state before and after a run that must be undone. SELECT * takes in the
    // JustImported flags, and sorting by the first three columns keeps the row order steady
    // between two calls.
    QStringList Snapshot()
    {
        QStringList rows;
        for (const char *t : {"SA_AllAnimals", "SA_TraitRecs", "SA_WeightRecs", "SA_BreedValueRecs", "SA_BreedInfo",
                              "SA_VIDList", "LS_Attributes"})
            rows << QString::fromLatin1(t) << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(t)));
        return rows;
    }
    QStringList Asked;
    QList<ImportPrompts::TUnknownValueAnswer> Answers;
};

// Reads the animals marked by the latest run. In the expected rows "-" stands for a null and
// nothing between two bars for an empty text.
const char *kAnimalColumns = "SELECT VisualID, ElectronicID, Sex, BirthDate, SireAID, BreedID, ClientID, JustImported, "
                             "MissingImportData, MobID, Status FROM SA_AllAnimals WHERE JustImported ORDER BY VisualID";

} // namespace

// One matched animal and two new ones pass through every column of the layout. The second record
// has numbers outside their ranges, and the third has values that cannot be read or found; all
// three animals must still be written.
TEST_F(Writer, EveryColumnTypeIsWrittenForMatchedAndNewAnimals)
{
    AnimalFile();
    // Matches animal 5. The date is read day first, so 01/02/2023 becomes 1 February, "Heifer"
    // becomes F, the sire's visual ID becomes animal 1 and "Angus" becomes breed 41.
    AddRecord({VisualIDOf(5), "Heifer", "01/02/2023", VisualIDOf(1), "Angus", "4", "15/06/2024", "Red", "Y",
               "01/05/2024", "350.5", "2.5", ""});
    // The sire is found although typed in small letters. Score 9 lies outside 1 to 5 and EMA 7
    // outside -5 to 5: both are stored, but with their valid flag False. The score has no date, so
    // the import date is used and a warning logged.
    AddRecord({"new-1", "steer", "", "af00001", "Hereford", "9", "", "", "N", "", "", "7", "982000099"});
    // "Ox" and 31 February go to the prompt. The breed, the weight and the sire are merely warned
    // about and left out, and the rest of the animal is kept.
    AddRecord({"NEW-2", "Ox", "31/02/2021", "NOSIRE", "Zebu", "", "", "", "", "", "12x", "", ""});
    // The first reply answers the sex question with a text, which is parsed in turn to M; the
    // second answers the date question through its last field.
    Answers = {{true, QStringLiteral("Male"), {}, 0}, {true, {}, {}, SysUtils::EncodeDate(2021, 3, 1)}};
    // Marks an animal that is not in the file, to show that a completed run clears the marks of
    // the import before it.
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET JustImported = True WHERE AnimalID = 7"));
    // With bcPrimaryBreed the breed column also gives a composition row of 100 percent in
    // SA_BreedInfo, which is checked further down.
    const auto m = Run(Inputs(), bcPrimaryBreed);
    EXPECT_FALSE(m->Aborted);
    // "Heifer" and "steer" are known texts and the empty birth date of new-1 is no question
    // either, so two questions are all that may be asked.
    EXPECT_EQ(Asked, (QStringList{"Animal|Sex|Ox", "Animal|BirthDate|31/02/2021"}));
    // The dates are compared as texts, so the expected ones are made with the same DateToStr
    // rather than written out in one fixed format.
    const auto day = [](int Y, int M, int D) { return SysUtils::DateToStr(SysUtils::EncodeDate(Y, M, D)); };
    // The earlier import's mark is gone; the new animals carry the business unit, no mob and status 0; texts are
    // stored as typed, an empty one as empty.
    EXPECT_EQ(QueryRows(kAnimalColumns),
              (QStringList{"AF00005||F|" + day(2023, 2, 1) + "|1|41|1|True|False|-9|4",
                           "new-1|982000099|N|-|1|42|1|True|True|-99|0",
                           "NEW-2||M|" + day(2021, 3, 1) + "|-|-|1|True|True|-99|0"}));
    // The animal is stored as "new-1" and looked up in capitals, so this relies on the column
    // comparing without regard to case.
    const QString newID = Scalar("SELECT AnimalID FROM SA_AllAnimals WHERE VisualID = 'NEW-1'");
    const QString newID2 = Scalar("SELECT AnimalID FROM SA_AllAnimals WHERE VisualID = 'NEW-2'");
    // This is the import date set by Inputs(), which stands in wherever a record brings no date of
    // its own.
    const QString imported = day(2024, 7, 1);
    // Text, list and date values always pass, so an empty one gives its row; an empty number or yes/no does not.
    EXPECT_EQ(QueryRows("SELECT AnimalID, TraitID, TheDate, Rate, TextValue, Boolean, Date, IsValidTrait, ClientID FROM "
                        "SA_TraitRecs WHERE TraitID >= 3001 ORDER BY AnimalID, TraitID"),
              (QStringList{"5|3001|" + day(2024, 6, 15) + "|4|-|-|-|True|1", "5|3002|" + imported + "|-|Red|-|-|True|1",
                           "5|3003|" + imported + "|-|-|True|-|True|1",
                           "5|3004|" + imported + "|-|-|-|" + day(2024, 5, 1) + "|True|1",
                           newID + "|3001|" + imported + "|9|-|-|-|False|1", newID + "|3002|" + imported + "|-||-|-|True|1",
                           newID + "|3003|" + imported + "|-|-|False|-|True|1", newID + "|3004|" + imported + "|-|-|-|-|True|1",
                           newID2 + "|3002|" + imported + "|-||-|-|True|1", newID2 + "|3004|" + imported + "|-|-|-|-|True|1"}));
    EXPECT_EQ(QueryRows("SELECT AnimalID, TheDate, Weight, IsValidWeight, ClientID FROM SA_WeightRecs WHERE AnimalID = 5"),
              QStringList{"5|" + imported + "|350.5|True|1"});
    // NEW-2 has no row here because its breed value is empty, whereas the 7 of new-1 is kept and
    // flagged.
    EXPECT_EQ(QueryRows("SELECT AnimalID, BreedValueID, Rate, IsValidBreedValue, ClientID FROM SA_BreedValueRecs WHERE "
                        "BreedValueID = 3010 ORDER BY AnimalID"),
              (QStringList{"5|3010|2.5|True|1", newID + "|3010|7|False|1"}));
    // "Zebu" is not among the breeds, so NEW-2 gets neither a BreedID nor a composition row.
    EXPECT_EQ(QueryRows("SELECT AnimalID, BreedID, Percentage, ClientID FROM SA_BreedInfo ORDER BY AnimalID"),
              (QStringList{"5|41|100|1", newID + "|42|100|1"}));
    // The new tags are assigned to their animals.
    EXPECT_EQ(QueryRows("SELECT VisualID, Assigned, AssignedTo FROM SA_VIDList WHERE VisualID LIKE 'NEW%' ORDER BY 1"),
              (QStringList{"NEW-1|True|" + newID, "NEW-2|True|" + newID2}));
    // The order of the lines is part of the check. The sire warning comes last because parents are
    // resolved in a step of their own after the animals. An empty score or yes/no is warned about,
    // while an empty colour or scan date is not.
    EXPECT_EQ(Events(*m),
              (QStringList{"Warning; VID: new-1 \"\" is not a valid date for \"Score\", default (" + imported + ") used",
                           "Warning; VID: new-1 Invalid trait [Score] value [9] not in range 1 to 5",
                           "Warning; VID: NEW-2 Breed \"Zebu\" was not found in the Breeds List",
                           "Warning; VID: NEW-2 \"\" is not a valid value for Trait field \"Score\"",
                           "Warning; VID: NEW-2 \"\" is not a valid value for Trait field \"Horned\"",
                           "Warning; VID: NEW-2 \"12x\" is not a valid Weight value",
                           "Warning; VID: NEW-2 Sire Visual ID (NOSIRE) or Sire Electronic ID () not matched"}));
    const QStringList tail = m->Log.Lines.ToStringList();
    EXPECT_TRUE(tail.join(u'\n').contains(QStringLiteral("Import Complete"))) << tail.join(u'\n').toStdString();
    // The matched record left the caller's list; the column was renamed for the run.
    EXPECT_EQ(Records.size(), 2u);
    // Index 4 is the column set up as "Primary Breed".
    EXPECT_EQ(ColumnList[4].Text, QStringLiteral("BREEDID"));
}

// The file has no visual ID column, so the key columns passed are -1 for the visual ID and 0 for
// the electronic ID.
TEST_F(Writer, FileWithoutVisualIDsAsksBeforeTakingTheElectronicIDAsVisualID)
{
    SetColumns({{"ElectronicID", "Animal"}, {"Sex", "Animal"}});
    // The refusal must come first: it leaves no marked animals, so the second pass starts from the
    // same register, and the query after the loop sees the result of the accepted pass.
    for (const int answer : {VekMessage::mrNo, VekMessage::mrYes}) {
        // Matching takes records out of the list, so both passes need fresh ones. The list goes
        // before Storage because it holds bare pointers into it.
        Records.clear();
        Storage.clear();
        AddRecord({"982000001", "F"});   // animal 1, by its electronic ID
        AddRecord({"982000777", "M"});   // new
        Shell.MessageAnswers = {answer};
        // Messages keeps growing over both passes, hence the comparison against the count before
        // the run.
        const int before = int(Shell.Messages.size());
        const auto m = Run(Inputs(ikCSVAnimals, -1, 0));
        ASSERT_EQ(int(Shell.Messages.size()), before + 1);
        EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("No Visual ID"));
        // After No the run marks nothing, not even animal 1, which was matched by its electronic
        // ID.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimals WHERE JustImported"),
                  answer == VekMessage::mrYes ? QStringLiteral("2") : QStringLiteral("0"));
    }
    // The matched animal keeps its own visual ID; the new one uses 982000777 for both IDs.
    EXPECT_EQ(QueryRows("SELECT VisualID, ElectronicID, Sex FROM SA_AllAnimals WHERE JustImported ORDER BY AnimalID"),
              (QStringList{"AF00001|982000001|F", "982000777|982000777|M"}));
}

// In an ordinary file repeated records of one animal are applied in file order, so the last one
// wins. In DNA data the same repetition rejects the animal altogether.
TEST_F(Writer, RepeatedAnimalsAreCountedOrRejectedForDNAData)
{
    SetColumns({{"VisualID", "Animal"}, {"NickName", "Animal"}});
    // All three records bring the same ID, so the log must count 3 and the nickname must end as
    // "third".
    AddRecord({VisualIDOf(3), "first"});
    AddRecord({VisualIDOf(3), "second"});
    AddRecord({VisualIDOf(3), "third"});
    const auto m = Run(Inputs());
    EXPECT_EQ(Scalar("SELECT NickName FROM SA_AllAnimals WHERE AnimalID = 3"), QStringLiteral("third"));
    EXPECT_TRUE(Events(*m).contains(QStringLiteral("Information; VID: AF00003 3 records in import file for this animal")));
    EXPECT_TRUE(Events(*m).contains(QStringLiteral("Information; VID: AF00003 Animal details updated in [") +
                                    MultiClient::GetClientNameForID(1) + u']'))
        << Events(*m).join(u'\n').toStdString();

    // With the parental probability and match status columns the file is taken as DNA data.
    SetColumns({{"VisualID", "Animal"}, {"ParentalProbability", "Animal"}, {"MatchStatus", "Animal"}});
    Records.clear();
    AddRecord({VisualIDOf(4), "0.75", "Y"});
    AddRecord({VisualIDOf(4), "0.5", "N"});
    const auto dna = Run(Inputs());
    // One error stands for both records, and no other event may appear. The null probability below
    // proves that neither 0.75 nor 0.5 got through.
    EXPECT_EQ(Events(*dna),
              QStringList{"Error; VID: AF00004 Animal details rejected. Duplicate animal id's not allowed in DNA data"});
    EXPECT_EQ(Scalar("SELECT ParentalProbability FROM SA_AllAnimals WHERE AnimalID = 4"), QStringLiteral("<null>"));
}

// The birth rank may not be lower than the wean rank. For a matched animal each incoming rank is
// held against the rank already stored, not against the other one in the same record.
TEST_F(Writer, RanksParentalProbabilityAndParentsByElectronicID)
{
    SetColumns({{"VisualID", "Animal"}, {"BirthRank", "Animal"}, {"WeanRank", "Animal"},
                {"ParentalProbability", "Animal"}, {"DamEID", "Animal"}});
    // With wean rank 2 and birth rank 3 stored, the incoming birth rank 1 fails as 1 < 2 and the
    // wean rank 4 fails as 4 > 3, so the animal keeps 3 and 2. The stored probability is there to
    // be cleared.
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET WeanRank = 2, BirthRank = 3, ParentalProbability = 0.5 WHERE AnimalID = 6"));
    // A probability of -1 replaces the stored 0.5 with null. The dam is found by its electronic
    // ID, which belongs to animal 2.
    AddRecord({VisualIDOf(6), "1", "4", "-1", "982000002"});
    // Ranks 2 and 1 agree, so both are written. The probability comes back with four decimals, as
    // 0.1235.
    AddRecord({"NEW-9", "2", "1", "0.123456", "nosuch"});
    const auto m = Run(Inputs());
    EXPECT_EQ(QueryRows("SELECT VisualID, BirthRank, WeanRank, ParentalProbability, DamAID FROM SA_AllAnimals WHERE "
                        "JustImported ORDER BY VisualID"),
              (QStringList{"AF00006|3|2|-|2", "NEW-9|2|1|0.1235|-"}));
    // The rank in the second pair of brackets is the stored one, which tells the two checks apart
    // from a comparison within the record.
    EXPECT_EQ(Events(*m),
              (QStringList{"Error; VID: AF00006 Birth Rank value discarded. Birth Rank [1] must be >= Wean Rank [2]",
                           "Error; VID: AF00006 Wean Rank value discarded. Wean Rank [4] must be <= Birth Rank [3]",
                           "Warning; VID: NEW-9 Dam Visual ID () or Dam Electronic ID (nosuch) not matched"}));
}

// Needs no database and therefore no fixture, so it has to reset the known answers and the prompt
// itself.
TEST(AnimalFileWriterSex, SexTextsAndTheirQuestion)
{
    struct TCase {
        const char *Text, *Code;
    };
    // Case does not matter. "S" alone means N, like steer, although "Spayed" means F, so the texts
    // cannot be told by their first letter.
    const TCase cases[] = {{"m", "M"},       {"Bull", "M"},    {"FEMALE", "F"}, {"heifer", "F"}, {"Spayed", "F"},
                           {"u", "U"},       {"Unknown", "U"}, {"n", "N"},      {"S", "N"},      {"steer", "N"},
                           {"Neuter", "N"}};
    ImportPrompts::TKnownAnswersObj::Reset();
    for (const TCase &c : cases)
        EXPECT_EQ(AnimalFileWriter::ParseSexText("Animal", "Sex", QLatin1String(c.Text)), QLatin1String(c.Code)) << c.Text;
    // The reply is itself a sex text and goes through the same translation: "Neuter" comes back as
    // N.
    Registry::Entry<ImportPrompts::TUnknownValuePrompt>() = [](const ImportPrompts::TUnknownValueRequest &) {
        return ImportPrompts::TUnknownValueAnswer{true, QStringLiteral("Neuter"), {}, 0};
    };
    EXPECT_EQ(AnimalFileWriter::ParseSexText("Animal", "Sex", "Wether"), QStringLiteral("N"));
    // Without a prompt there is nobody to ask, so an unknown text must end in EAbort. The text
    // differs from the one answered above, so a remembered answer cannot settle it.
    Registry::Entry<ImportPrompts::TUnknownValuePrompt>() = nullptr;
    EXPECT_THROW(AnimalFileWriter::ParseSexText("Animal", "Sex", "Ox"), EAbort);
    // Answers given here must not reach the tests that follow.
    ImportPrompts::TKnownAnswersObj::Reset();
}

// A record that breaks a structural rule is refused as a whole, with one error and no trace in the
// tables. A number that cannot be used costs just its own value.
TEST_F(Writer, HostileRecordsAreRefusedWholeAndTheOthersWritten)
{
    SetColumns({{"VisualID", "Animal"}, {"NickName", "Animal"}, {"BirthWeight", "Animal"}, {"Score", "Trait"}});
    const QStringList names = TestSupport::HostileNames();
    struct TCase {
        QStringList Values;
        const char *Error; // empty: written
    };
    // 1e309 is beyond the largest double, about 1.8e308, and NaN is no number, so in both written
    // records the birth weight stays null. The refused ones fail on 70 characters against 66, on a
    // tab, and on 2 values against 4 columns.
    const QList<TCase> cases = {
        {{"H-1", names[0], "1e309", "1e309"}, ""}, // no numbers: not written, the trait warned about
        {{"H-2", QString(70, u'x'), "3", "2"}, "The value of column \"NickName\" is longer than its 66 characters"},
        {{"H-3", "tab\there", "3", "2"}, "The value of column \"NickName\" holds control characters"},
        {{"H-4", "short"}, "The record has 2 values where the file has 4 columns"},
        {{names[1], names[2], "NaN", "3"}, ""},
    };
    for (const TCase &c : cases)
        AddRecord(c.Values);
    const auto m = Run(Inputs());
    // Warnings are left out of this comparison, as the unusable score of H-1 gives one without
    // being an error.
    QStringList errors;
    for (const QString &e : Events(*m))
        if (e.startsWith(QLatin1String("Error;")))
            errors << e;
    // Built from the cases in record order. The wording is that for a new animal, since none of
    // the refused IDs is in the register.
    QStringList expected;
    for (const TCase &c : cases)
        if (*c.Error)
            expected << QStringLiteral("Error; VID: %1 An error occured while adding new animal; %2")
                            .arg(c.Values[0], QLatin1String(c.Error));
    EXPECT_EQ(errors, expected);
    // Sorting by nickname puts H-1 first, so the expected order depends on names[0] sorting before
    // names[2].
    EXPECT_EQ(QueryRows("SELECT VisualID, NickName, BirthWeight FROM SA_AllAnimals WHERE JustImported ORDER BY NickName"),
              (QStringList{"H-1|" + names[0] + "|-", names[1] + "|" + names[2] + "|-"}));
    // A refused animal must not leave its tag behind in the list of visual IDs.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_VIDList WHERE VisualID IN ('H-2', 'H-3', 'H-4')"), QStringLiteral("0"));
}

// Two levels of undoing are tested with triggers that raise an error inside the database: a fault
// in one animal undoes that animal, and a fault in a step for the whole run undoes everything.
TEST_F(Writer, AFailingAnimalLeavesNothingAndARunLevelFailureRollsEverythingBack)
{
    SetColumns({{"VisualID", "Animal"}, {"Score", "Trait"}, {"SireVID", "Animal"}});
    // The different scores let the trigger pick out a single animal. All lie within 1 to 5, so
    // nothing else is wrong with the records.
    AddRecord({"NEW-A", "2", ""});
    AddRecord({"NEW-B", "3", ""});
    AddRecord({"NEW-C", "4", ""});
    // Comes after the failing animal and has a sire, so it shows that both the remaining records
    // and the parents step still go ahead.
    AddRecord({"NEW-D", "5", VisualIDOf(1)});
    // The third animal's trait insert fails: that animal and its tag are gone, the others are written.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_TraitRecs WHEN NEW.Rate = 4 "
                                        "BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    const auto m = Run(Inputs());
    EXPECT_FALSE(m->Aborted);
    EXPECT_EQ(QueryRows("SELECT VisualID FROM SA_AllAnimals WHERE JustImported ORDER BY VisualID"),
              (QStringList{"NEW-A", "NEW-B", "NEW-D"}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_VIDList WHERE VisualID = 'NEW-C'"), QStringLiteral("0"));
    // The scores of NEW-A, NEW-B and NEW-D; the insert for NEW-C failed.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_TraitRecs WHERE TraitID = 3001"), QStringLiteral("3"));
    // The text ends at the semicolon because what follows comes from the database.
    EXPECT_TRUE(Events(*m).join(u'\n').contains(QStringLiteral("Error; VID: NEW-C An error occured while adding new animal; ")));

    // The parents step fails: every table, flags included, as before the run; the log ends "Import Aborted".
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    // Fires on updates of the sire alone, so the animal and its trait are written first and the
    // failure comes late. NEW-E needs a sire for the step to get there.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE OF SireAID ON SA_AllAnimals "
                                        "BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    Records.clear();
    AddRecord({"NEW-E", "2", VisualIDOf(1)});
    // Taken after the first run, so it contains that run's JustImported marks. They must come back
    // as well, although a run clears earlier marks.
    const QStringList before = Snapshot();
    const auto failed = Run(Inputs());
    EXPECT_TRUE(failed->Aborted);
    EXPECT_EQ(Snapshot(), before);
    const QStringList lines = failed->Log.Lines.ToStringList();
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("Import Aborted")));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Import Complete")));
    EXPECT_TRUE(Events(*failed).join(u'\n').contains(QStringLiteral("injected fault")));
}

// Cancelling a question stops the whole run, not just the animal it was about.
TEST_F(Writer, GivingUpInADatePromptRollsTheRunBackAndKeepsTheEarlierMarks)
{
    SetColumns({{"VisualID", "Animal"}, {"BirthDate", "Animal"}});
    // This mark belongs to an earlier import and must outlive the aborted one.
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET JustImported = True WHERE AnimalID = 2"));
    // This record is in order, so the snapshot also proves that a good animal is not kept when
    // another one's question is cancelled.
    AddRecord({VisualIDOf(3), "01/01/2020"});
    AddRecord({"NEW-X", "not a date"});
    const QStringList before = Snapshot();
    const auto m = Run(Inputs()); // no answers: the prompt is cancelled
    EXPECT_TRUE(m->Aborted);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(m->Log.Lines.ToStringList().join(u'\n').contains(QStringLiteral("Import Aborted")));
}

// With CreateMobAttribs checked, the weighings of a run are also summed up into a record in
// LS_Attributes.
TEST_F(Writer, WeighingsMakeMobAttributeRecordsInTheSameRun)
{
    SetColumns({{"VisualID", "Animal"}, {"Weaning", "Weight"}});
    AddRecord({VisualIDOf(1), "300"});
    AddRecord({VisualIDOf(3), "351"});
    // Run() offers no place to set the check box between Build and the import, so the model is
    // made by hand here.
    TImportMatchModel m(Inputs());
    m.Build();
    m.CreateMobAttribs.Checked = true;
    AnimalFileWriter::ImportAnimalFile(m);
    EXPECT_FALSE(m.Aborted);
    // Both weighings go into one row: (300 + 351) / 2 = 325.5 with a tally of 2.
    EXPECT_EQ(QueryRows("SELECT COUNT(*), MIN(BW), MAX(TallyWeighed) FROM LS_Attributes WHERE BCDExcept = 'B'"),
              QStringList{"1|325.5|2"})
        << Events(m).join(u'\n').toStdString();
    EXPECT_TRUE(Events(m).join(u'\n').contains(QStringLiteral("(Number Weighed: 2; Ave: 325.5Kg; Min: 300Kg; Max: 351Kg)")))
        << Events(m).join(u'\n').toStdString();
}

TEST_F(Writer, CalculatedAndManualBreedCompositionGoThroughTheirServicesForEveryAnimal)
{
    SetColumns({{"VisualID", "Animal"}, {"SireVID", "Animal"}, {"DamVID", "Animal"}});
    AddRecord({"CALF-1", VisualIDOf(1), VisualIDOf(2)});
    AddRecord({"CALF-2", "", ""}); // no parents: no composition, the next animal still gets one
    AddRecord({"CALF-3", VisualIDOf(1), VisualIDOf(3)});
    QStringList calculated, asked;
    // A reference to the shared entry, so assigning to its members changes what the writer calls.
    // The lambdas hold local variables by reference and are therefore removed before the test
    // ends.
    auto &services = Registry::Entry<TBreedCompositionServices>();
    // Looks the animal up while the run is still going on, so its row must already be readable
    // when the service is called.
    services.CalculateBreedFromParents = [&](int AnimalID) {
        calculated << Scalar(QStringLiteral("SELECT VisualID FROM SA_AllAnimals WHERE AnimalID = %1").arg(AnimalID));
    };
    TImportMatchModel model(Inputs());
    model.Build();
    // Sire and dam columns are both present, and Build offers the calculation for this file.
    EXPECT_TRUE(model.BreedCalculatedEnabled);
    model.BreedComposition = bcCalculated;
    AnimalFileWriter::ImportAnimalFile(model);
    // CALF-2 is passed over for want of parents without ending the loop.
    EXPECT_EQ(calculated, (QStringList{"CALF-1", "CALF-3"}));

    // Manual: asked per animal until "apply to all", then that answer for the rest.
    Exec(QStringLiteral("DELETE FROM SA_VIDList WHERE VisualID LIKE 'CALF%'"));
    Exec(QStringLiteral("DELETE FROM SA_AllAnimals WHERE VisualID LIKE 'CALF%'"));
    Records.clear();
    AddRecord({"CALF-4", "", ""});
    AddRecord({"CALF-5", "", ""});
    AddRecord({"CALF-6", "", ""});
    // The name is noted before the size is read, so the second call is the one that answers "apply
    // to all". The percentages are given as texts.
    services.AskManualBreedComposition = [&](int, const QString &VisualID) {
        asked << VisualID;
        return TManualBreedAnswer{true, asked.size() == 2, {{41, QStringLiteral("75")}, {42, QStringLiteral("25")}}};
    };
    TImportMatchModel manual(Inputs());
    manual.Build();
    manual.BreedComposition = bcManual;
    AnimalFileWriter::ImportAnimalFile(manual);
    services = {};
    // CALF-6 is never asked about, yet must have the same 75 and 25 rows as the others.
    EXPECT_EQ(asked, (QStringList{"CALF-4", "CALF-5"}));
    EXPECT_EQ(QueryRows("SELECT a.VisualID, b.BreedID, b.Percentage, b.ClientID FROM SA_BreedInfo b INNER JOIN "
                        "SA_AllAnimals a ON a.AnimalID = b.AnimalID ORDER BY a.VisualID, b.BreedID"),
              (QStringList{"CALF-4|41|75|1", "CALF-4|42|25|1", "CALF-5|41|75|1", "CALF-5|42|25|1", "CALF-6|41|75|1",
                           "CALF-6|42|25|1"}));
}

// The mob attribute step comes after the animals and weights, and its failure must take those back
// too.
TEST_F(Writer, AFailingMobAttributeStepRollsTheWholeRunBack)
{
    SetColumns({{"VisualID", "Animal"}, {"Weaning", "Weight"}});
    // One matched and one new animal, so both an update and an insert have to be undone.
    AddRecord({VisualIDOf(1), "300"});
    AddRecord({"NEW-W", "280"});
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_Attributes BEGIN SELECT "
                                        "RAISE(ABORT, 'injected fault'); END"));
    const QStringList before = Snapshot();
    TImportMatchModel m(Inputs());
    m.Build();
    m.CreateMobAttribs.Checked = true;
    AnimalFileWriter::ImportAnimalFile(m);
    EXPECT_TRUE(m.Aborted);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(m.Log.Lines.ToStringList().join(u'\n').contains(QStringLiteral("Import Aborted")));
}
