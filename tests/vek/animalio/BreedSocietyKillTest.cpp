// The breed society import killed half-way, in a forked child cut short by SIGKILL at moments spread over a file of
// 200 records: the client file is always whole, and every record is there with all of its rows or with none.

#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/animalio/ClientFileDump.h"
#include "tests/vek/support/KilledChild.h"
#include "vek/animalio/BreedSocietyFiles.h"

#include <QElapsedTimer>

TEST_F(TAnimalIOFixture, ABreedSocietyImportKilledAnywhereLeavesWholeRecordsOnly)
{
    using namespace BreedSocietyFiles;
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET BreedSocietyID = 'BS' & AnimalID"));
    Exec(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType) VALUES (1, "
                        "3504, 'EMA', 'N', 'M')"));
    // Each record: an eye muscle area and a performance group of one animal on one day.
    QStringList lines;
    for (int i = 0; i < 200; ++i) {
        const QString date = SysUtils::FormatDateTime(QStringLiteral("ddmmyyyy"), SysUtils::EncodeDate(2023, 1, 1) + i);
        lines << WriteLine({"K", "H", QStringLiteral("BS%1").arg(1 + i % 9), " N", "", date, "", "3", "", "", "", "",
                            QString::number(50 + i % 40), ""},
                           WeightRecordLayout());
    }
    ASSERT_EQ(CheckLines(lines, QStringLiteral("k.dat")).Status, rsRead);
    dbUtil::CloseAllDatabases();
    const KilledChild::TSavedFile saved(ClientFile());
    ASSERT_TRUE(saved.Saved);
    const TTraitChoices choices{-1, -1, -1, 3504};
    const long span = KilledChild::QuickestRun(saved, [&] {
        TImportEventLog log;
        ImportWeightLines(lines, choices, log);
    });
    ASSERT_GT(span, 0);
    constexpr int Points = 50;
    int killed = 0;
    for (int k = 1; k <= Points; ++k) {
        saved.Restore();
        const bool finished = KilledChild::RunKilledAfter(span * k / (Points + 1), [&] {
            TImportEventLog log;
            ImportWeightLines(lines, choices, log);
        });
        const TClientFileConnection file(ClientFile());
        ASSERT_EQ(IntegrityOf(file), QStringLiteral("ok")) << k;
        killed += finished ? 0 : 1;
        const QStringList traits =
            RowsOf(file, QStringLiteral("SELECT AnimalID, CAST(TheDate AS INTEGER) FROM SA_TraitRecs WHERE "
                                                 "TraitID = 3504 ORDER BY 1, 2"));
        const QStringList groups =
            RowsOf(file, QStringLiteral("SELECT AnimalID, CAST(StartDate AS INTEGER) FROM SA_PerformanceInfo WHERE "
                                                 "PerformanceGroup = 3 ORDER BY 1, 2"));
        // Per animal and day the trait row and the group row, which a whole record writes together.
        EXPECT_EQ(traits, groups) << "killed at point " << k;
        if (finished) {
            EXPECT_EQ(traits.size(), 200) << k;
        }
    }
    EXPECT_GT(killed, Points / 2) << "too few runs were cut short";
    saved.Restore();
}
