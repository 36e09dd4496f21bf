// The breed society exports against expected files under tests/fixtures/animalio, byte by byte: the two animal
// lines (herd-book IDs of the parents and the bull, the breed's society code or "?????", the fate's code and number
// cut to one character, the birth weight padded with zeros, an animal with nothing but its sex and birth date),
// and the mature weight lines of the chosen weight type's age window (one weight a date, a four-digit weight cut, a
// scrotal circumference only on a weighing day, scans on their dates, the fate line, the client's own performance
// groups).

#include "platform/rtl/TextFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "vek/animalio/BreedSocietyExport.h"

#include <QFile>

using namespace BreedSocietyExport;

namespace {

class BreedSocietyExportTest : public TAnimalIOFixture {
protected:
    void SetUp() override
    {
        TAnimalIOFixture::SetUp();
        const auto d = [](int Y, int M, int D) { return QString::number(SysUtils::EncodeDate(Y, M, D)); };
        for (const QString &sql : QStringList{
                 "UPDATE QV_Breeds SET BreedSocietyCode = 'ANG' WHERE BreedID = 41",
                 "INSERT INTO LS_Fates (FateID, Name, BreedPlan) VALUES (12, 'Died', 'D')",
                 "UPDATE SA_AllAnimals SET HerdCode = 'SIR', Sex = 'M', BirthDate = " + d(2018, 3, 1) +
                     ", Tattoo = 'S1' WHERE AnimalID = 1",
                 "UPDATE SA_AllAnimals SET HerdCode = 'DAM', Sex = 'F', BirthDate = " + d(2019, 4, 1) +
                     ", Tattoo = 'D2' WHERE AnimalID = 2",
                 "UPDATE SA_AllAnimals SET HerdCode = 'NCK', Tattoo = 'T3', Sex = 'F', BirthDate = " + d(2022, 8, 15) +
                     ", SocietyName = 'Lady', NickName = 'Grey', BreedID = 41, FateID = 12, FateDate = " + d(2024, 1, 5) +
                     ", BirthRank = 1, RegistrationStatus = 'A', CalvingEaseScore = '2', BreedCode = 'AN', BredBy = "
                     "'BREEDR1', BreedSocietyID = 'BS003', BornBy = 'ET', BullAID = 1 WHERE AnimalID = 3",
                 "UPDATE SA_AllAnimals SET HerdCode = NULL, Tattoo = NULL, Sex = 'U', BirthDate = " + d(2023, 2, 3) +
                     ", SocietyName = NULL, NickName = 'X', BreedID = NULL, FateID = NULL, FateDate = NULL, BirthRank = "
                     "NULL, RegistrationStatus = NULL, CalvingEaseScore = NULL, BreedCode = NULL, BredBy = NULL, "
                     "BreedSocietyID = NULL, BornBy = NULL, BullAID = NULL, SireAID = NULL, DamAID = NULL WHERE AnimalID = 5",
                 "INSERT INTO SA_Matings (ClientID, SireAID, DamAID, TheDate, MatingType) VALUES (1, 1, 2, " + d(2021, 11, 1) + ", 1)",
                 "INSERT INTO SA_Matings (ClientID, SireAID, DamAID, TheDate, MatingType) VALUES (1, 1, 3, " + d(2023, 12, 1) + ", 2)",
                 "INSERT INTO SA_WeightList (ClientID, WeightID, WeightName) VALUES (1, 3601, 'Birth')",
                 "INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, 3, 3601, " +
                     d(2022, 8, 15) + ", 35)",
                 // The mature window: 500 to 700 days old; the register's own weighing is left out.
                 "DELETE FROM SA_WeightRecs WHERE WeightID = 2002",
                 "INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, StartAge, EndAge) VALUES (1, 3701, 'Mature', 500, 700)",
                 "INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, 3, 3701, " + d(2024, 1, 10) + ", 450)",
                 "INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, 3, 3701, " + d(2024, 1, 10) + ", 460)",
                 "INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, 3, 3701, " + d(2024, 3, 1) + ", 1234)",
                 "INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, 3, 3701, " + d(2022, 9, 1) + ", 40)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType) VALUES (1, 3801, 'SC', 'N', 'M')",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType) VALUES (1, 3802, 'P8', 'T', 'M')",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType) VALUES (1, 3804, 'EMA', 'N', 'M')",
                 "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 3, 3801, " + d(2024, 1, 10) + ", 36.7)",
                 "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 3, 3801, " + d(2024, 2, 2) + ", 38)",
                 "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, TextValue) VALUES (1, 3, 3802, " + d(2024, 2, 2) + ", '4')",
                 "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, 3, 3804, " + d(2024, 2, 2) + ", 85.6)",
                 "INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, PerformanceGroup) VALUES (1, 3, " + d(2023, 12, 1) + ", 7)",
                 "INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, PerformanceGroup) VALUES (2, 3, " + d(2023, 11, 1) + ", 99)",
             })
            Exec(sql);
    }
    QByteArray Written(const QStringList &Lines)
    {
        const QString file = Dir() + QStringLiteral("/export.txt");
        TextFiles::WriteAllLines(file, Lines);
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray Expected(const char *Name)
    {
        QFile f(TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/")) + QLatin1String(Name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    }
};

} // namespace

TEST(BreedSocietyExportRules, HerdBookIDsAreBuiltFromTheirText)
{
    EXPECT_EQ(HerdBookID("SIR:M:18S1"), "SIR018S1");
    EXPECT_EQ(HerdBookID("DAM:F:19D2"), "DAM119D2");
    EXPECT_EQ(HerdBookID("H:N:20T"), "H 20T");
    EXPECT_EQ(HerdBookID("H::20T"), "");
    EXPECT_EQ(HerdBookID("H:M"), "");
    EXPECT_EQ(HerdBookID("no colon"), "");
}

TEST_F(BreedSocietyExportTest, TheAnimalLinesAreTheExpectedFile)
{
    EXPECT_EQ(Written(AnimalLines({5, 3}, 3601)), Expected("bs-animals-export.txt"));
}

TEST_F(BreedSocietyExportTest, TheMatureWeightLinesAreTheExpectedFile)
{
    EXPECT_EQ(Written(MatureWeightLines({3, 5}, {3801, 3802, -1, 3804}, 3701)), Expected("bs-mature-export.dat"));
    // A weight type without an age window, or no weighing within it: no line.
    EXPECT_TRUE(MatureWeightLines({3}, {3801, 3802, -1, 3804}, 3601).isEmpty());
    Exec("UPDATE SA_WeightList SET StartAge = 2000, EndAge = 2100 WHERE WeightID = 3701");
    EXPECT_TRUE(MatureWeightLines({3}, {3801, 3802, -1, 3804}, 3701).isEmpty());
    EXPECT_EQ(PerformanceGroupAt(3, 0), -1);
    EXPECT_EQ(PerformanceGroupAt(3, SysUtils::EncodeDate(2023, 11, 15)), -1); // only the other business unit's
}
