// The breed society's weight files: the writing and reading rule, the weight record line, the trait choices and
// their clash, the file checks and the sort, and the import of the fixture file (weights skipped, updated and
// added, scans per date and per animal, performance groups, fates only when later, a failing record leaving none
// of its rows, unknown animals passed over), with its log blocks.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/support/HostileNames.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/animalio/BreedSocietyFiles.h"
#include "vek/animalio/CSVImport.h"

#include <QFile>

using namespace BreedSocietyFiles;

TEST(BreedSocietyRules, ColumnsAreWrittenAndReadByDataLengthJustificationAndSlot)
{
    // A slot has two measures: DataLength limits and justifies the text, then blanks fill the rest
    // up to Width. With 7, 3 and right justification, "12" becomes " 12" and four blanks follow.
    TTraitInfoRec right;
    right.Width = 7;
    right.DataLength = 3;
    right.Justification = 1;
    EXPECT_EQ(WriteColumn("12", right), " 12    ");
    EXPECT_EQ(WriteColumn("12", right).size(), 7);
    EXPECT_EQ(WriteColumn("12345", right), "123    "); // cut to the data length
    EXPECT_EQ(WriteColumn("", right), "       ");
    // The fill character goes into the data part alone: "38" becomes "038", and the four places
    // after it stay blank.
    EXPECT_EQ(WriteColumn("38", right, u'0'), "038    ");
    TTraitInfoRec left = right;
    left.Justification = 0;
    EXPECT_EQ(WriteColumn("ab", left), "ab     ");
    // The values stand in the order of the layout's columns. Empty ones must come back as empty
    // text and not as blanks, or the round trip would not compare equal.
    const QStringList values{"K", "NCK", "BS003", "KN", "", "01032024", "350", "12", "36", "", "4", "5", "75", ""};
    const QString line = WriteLine(values, WeightRecordLayout());
    EXPECT_EQ(line.size(), 92);
    EXPECT_EQ(ReadLine(line, WeightRecordLayout()), values);
    // A line that ends early is still read: "K" and "NCK" use up its four characters, and the next
    // column comes back empty.
    EXPECT_EQ(ReadLine("KNCK", WeightRecordLayout()).mid(0, 3), (QStringList{"K", "NCK", ""}));
}

TEST(BreedSocietyRules, FilesMustBeginEachLineWithKAndAreSortedWithoutCase)
{
    // CheckLines sorts the caller's own list in place. By character code "kb" would come last, as
    // capitals sort before small letters; without case it lands between "KA" and "Kc".
    QStringList lines{"kb", "KA", "Kc"};
    EXPECT_EQ(CheckLines(lines, "w.dat").Status, rsRead);
    EXPECT_EQ(lines, (QStringList{"KA", "kb", "Kc"}));
    // One blank line among good ones is enough to refuse the file, since it does not begin with K.
    QStringList bad{"KA", "", "KB"};
    const TReadOutcome o = CheckLines(bad, "w.dat");
    EXPECT_EQ(o.Status, rsWrongFormat);
    EXPECT_EQ(o.Message, "The file \"w.dat\" is not in the correct format for importing.");
    QStringList none;
    EXPECT_EQ(CheckLines(none, "w.dat").Message, "The file \"w.dat\" cannot be imported because it is empty.");
    // ChoiceClash gives the measure that already holds the trait, or -1. Trait 8 is taken by the
    // eye muscle area, so rib fat may not have it. A choice of -1 means no trait and clashes with
    // nothing, even though another entry here is -1 too.
    const TTraitChoices choices{5, 6, -1, 8};
    EXPECT_EQ(ChoiceClash(choices, msRibFat, 8), msEyeMuscle);
    EXPECT_EQ(ChoiceClash(choices, msScrotal, 5), -1); // its own choice
    EXPECT_EQ(ChoiceClash(choices, msScrotal, -1), -1);
}

namespace {

class BreedSocietyImport : public TAnimalIOFixture {
protected:
    // The age window of 0 to 100000 keeps the animals' ages from deciding which weighings fit. Day
    // number 45352 is 1 March 2024, one day before the fate the file brings; 45000 is 15 March
    // 2023.
    void SetUp() override
    {
        TAnimalIOFixture::SetUp();
        for (const char *sql : {
                 "INSERT INTO LS_Categories (CatID, Category, LivestockType) VALUES (77, 'Bulls', 3)",
                 "INSERT INTO LS_MobsList (ClientID, MobID, MobCode) VALUES (1, 9905, 'XX77A')",
                 "UPDATE SA_AllAnimals SET MobID = 9905, BreedSocietyID = 'BS003', FateID = 2, FateDate = 45352 WHERE "
                 "AnimalID = 3",
                 "UPDATE SA_AllAnimals SET BreedSocietyID = 'bs005' WHERE AnimalID = 5",
                 "INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, LivestockTypeID, StartAge, EndAge) VALUES "
                 "(1, 3401, 'Mature', 3, 0, 100000)",
                 // Scrotal circumference one value per date; the eye muscle area one per animal.
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
                 "(1, 3501, 'SC', 'N', 'M', True)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
                 "(1, 3502, 'P8', 'N', 'S', True)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
                 "(1, 3504, 'EMA', 'N', 'S', True)",
                 // The eye muscle area stored before: edited, and given the line's date.
                 "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 5, 3504, 45000, 60)",
             })
            Exec(QString::fromLatin1(sql));
    }
    QStringList Lines()
    {
        // The import is given the list as CheckLines leaves it, checked and sorted, so both steps
        // run here before the lines are handed on.
        QStringList lines = CSVImport::ReadImportFile(
            TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/bs-weights.dat")));
        EXPECT_EQ(CheckLines(lines, QStringLiteral("bs-weights.dat")).Status, rsRead);
        return lines;
    }
    // Expected days pass through DateToStr instead of being typed out, so they follow that
    // function's date format.
    static QString Day(int Y, int M, int D) { return SysUtils::DateToStr(SysUtils::EncodeDate(Y, M, D)); }
};

} // namespace

TEST_F(BreedSocietyImport, TheFileStoresWeightsScansGroupsAndLaterFatesAndAFailingRecordLeavesNone)
{
    TImportEventLog log;
    const TCounts c = ImportWeightLines(Lines(), {3501, 3502, -1, 3504}, log);
    EXPECT_EQ(QueryRows("SELECT AnimalID, WeightID, TheDate, Weight, IsValidWeight, ClientID FROM SA_WeightRecs WHERE "
                        "WeightID = 3401"),
              QStringList{"3|3401|" + Day(2024, 3, 1) + "|350|True|1"});
    // The query takes in all three chosen traits, so a stray row for 3502 would show up. Animal 5
    // keeps a single eye muscle row, its 60 of 2023 turned into 75 on the new date, which is why
    // one trait counts as added and one as updated.
    EXPECT_EQ(QueryRows("SELECT AnimalID, TraitID, TheDate, Rate, IsValidTrait, ClientID FROM SA_TraitRecs WHERE TraitID "
                        ">= 3501 ORDER BY TraitID"),
              (QStringList{"3|3501|" + Day(2024, 3, 1) + "|36|True|1", "5|3504|" + Day(2024, 3, 1) + "|75|True|1"}));
    EXPECT_EQ(QueryRows("SELECT AnimalID, StartDate, PerformanceGroup, ClientID FROM SA_PerformanceInfo WHERE "
                        "PerformanceGroup = 12"),
              QStringList{"3|" + Day(2024, 3, 1) + "|12|1"});
    // The fate line is dated after the stored fate (2024-03-01): replaced.
    EXPECT_EQ(QueryRows("SELECT FateID, FateDate FROM SA_AllAnimals WHERE AnimalID = 3"),
              QStringList{"5|" + Day(2024, 3, 2)});
    EXPECT_EQ(c.WeightsAdded, 1);
    EXPECT_EQ(c.TraitsAdded, 1);
    EXPECT_EQ(c.TraitsUpdated, 1);
    EXPECT_EQ(c.PerformanceAdded, 1);
    EXPECT_EQ(c.FatesUpdated, 1);
    const QString text = log.Lines.ToStringList().join(u'\n');
    // A weight that is no number is logged with the text as it was read, 3x0, and the import
    // carries on to its end. A record for an unknown animal leaves no trace in the log.
    EXPECT_TRUE(text.contains("An error occured while updating weight (Herd Code = BAD; Weight = 3x0; Date = 03032024);  "))
        << text.toStdString();
    EXPECT_TRUE(text.contains("An error occured while updating animal (Herd Code = BAD);  ")) << text.toStdString();
    EXPECT_FALSE(text.contains("NOSUCH"));
    EXPECT_TRUE(text.contains("Import Complete"));

    // Again: the same weight on the same date is passed over; the earlier fate date now stops the fate line.
    Exec("UPDATE SA_AllAnimals SET FateDate = 45500 WHERE AnimalID = 3");
    // Day 45500 is 27 July 2024, later than the file's fate of 2 March 2024. The rows of the first
    // run stay in place, so this run meets its own earlier results.
    TImportEventLog again;
    const TCounts d = ImportWeightLines(Lines(), {3501, 3502, -1, 3504}, again);
    EXPECT_EQ(d.WeightsAdded + d.WeightsUpdated, 0);
    EXPECT_EQ(d.FatesUpdated, 0);
    EXPECT_EQ(d.TraitsAdded, 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_WeightRecs WHERE WeightID = 3401"), "1");
}

TEST_F(BreedSocietyImport, ARecordFailingAtItsScanTraitLeavesNoneOfItsRows)
{
    // RAISE(ABORT) undoes the failing statement alone and leaves an open transaction open. The
    // rows this record wrote before it vanish only if the import itself rolls the record back.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_TraitRecs WHEN NEW.TraitID = "
                                        "3501 BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    TImportEventLog log;
    const TCounts c = ImportWeightLines(Lines(), {3501, 3502, -1, 3504}, log);
    // The weight line of animal 3 fails at its scrotal circumference: its weight and group are gone; the other
    // records are stored.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_WeightRecs WHERE WeightID = 3401"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_PerformanceInfo WHERE PerformanceGroup = 12"), "0");
    EXPECT_EQ(Scalar("SELECT Rate FROM SA_TraitRecs WHERE TraitID = 3504"), "75");
    EXPECT_EQ(Scalar("SELECT FateID FROM SA_AllAnimals WHERE AnimalID = 3"), "5");
    // The counts must match what was kept: rows taken back with their record may not be counted.
    EXPECT_EQ(c.WeightsAdded, 0);
    EXPECT_EQ(c.PerformanceAdded, 0);
    EXPECT_TRUE(log.Lines.ToStringList().join(u'\n').contains("(Herd Code = NCK);  injected fault"));
}

TEST_F(BreedSocietyImport, TraitChoicesAreKeptPerUser)
{
    SaveTraitChoices({1, 2, 3, 4});
    EXPECT_EQ(LoadTraitChoices(), (TTraitChoices{1, 2, 3, 4}));
    // Saving and loading would agree even under a wrong key. Reading the setting by its name pins
    // the key under which users' stored choices are found.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(2, "SA_NZBreedEyeMuscleArea", -1), 4);
}

TEST_F(BreedSocietyImport, HostileNamesAreReadAsTypedAndABinaryFileIsRefused)
{
    const QByteArray bytes = [] {
        QFile f(TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/bs-weights.dat")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const QString &name : TestSupport::HostileNames()) {
        // A slash cannot be part of a file name, so it is replaced; the other characters of the
        // name are used as they are.
        const QString file = Dir() + u'/' + QString(name).replace(u'/', u'_') + QStringLiteral(".dat");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
        f.close();
        QStringList lines = CSVImport::ReadImportFile(file);
        EXPECT_EQ(CheckLines(lines, file).Status, rsRead) << name.toStdString();
        EXPECT_EQ(lines.size(), 5);
    }
    QFile binary(Dir() + QStringLiteral("/binary.dat"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The length is given because the zero byte after K would otherwise end the text. As the
    // content begins with K, the first-letter rule would not stop it; the reader has to throw.
    binary.write(QByteArray("K\0\1\2\3", 5));
    binary.close();
    EXPECT_THROW(CSVImport::ReadImportFile(binary.fileName()), EInOutError);
}
