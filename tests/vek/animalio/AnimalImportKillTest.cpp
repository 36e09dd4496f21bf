// The animal file writer killed half-way, in a forked child cut short by SIGKILL at moments spread over the run: the
// client file is always whole, every table the import writes is as before the import (flags included), and the
// import run again writes what an uninterrupted run writes.

#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/animalio/ClientFileDump.h"
#include "tests/vek/support/KilledChild.h"
#include "vek/animalio/AnimalFileWriter.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

QString Dump(sqlite3 *File)
{
    return DumpTables(File, {"SA_AllAnimals", "SA_TraitRecs", "SA_WeightRecs", "SA_BreedValueRecs", "SA_VIDList",
                             "SA_BreedInfo", "ImportInfo"});
}

} // namespace

TEST_F(TAnimalIOFixture, AnImportKilledAnywhereLeavesTheTablesAsBeforeAndRunsAgainWhole)
{
    using namespace ImportMatching;
    SetColumns({{"VisualID", "Animal"}, {"Sex", "Animal"}, {"Score", "Trait"}, {"Colour", "Trait"}, {"Weaning", "Weight"},
                {"EMA", "Breed Value"}});
    for (int i = 0; i < 200; ++i)
        AddRecord({i < 5 ? AnimalFixture::VisualIDOf(i + 1) : QStringLiteral("K-%1").arg(i), i % 2 ? "F" : "M",
                   QString::number(1 + i % 5), QStringLiteral("C%1").arg(i), QString::number(200 + i), "1.5"});
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET JustImported = True WHERE AnimalID = 9"));
    TImportMatchModel model(Inputs());
    model.Build();
    const TIncomingList records = Records;
    dbUtil::CloseAllDatabases();
    const KilledChild::TSavedFile saved(ClientFile());
    ASSERT_TRUE(saved.Saved);
    const QString before = Dump(TClientFileConnection(ClientFile()));
    const long span = KilledChild::QuickestRun(saved, [&] {
        AnimalFileWriter::ImportAnimalFile(model);
        if (model.Aborted)
            throw EAbort();
    });
    ASSERT_GT(span, 0);
    const QString complete = Dump(TClientFileConnection(ClientFile()));
    ASSERT_NE(before, complete);
    constexpr int Points = 50;
    int killed = 0;
    for (int k = 1; k <= Points; ++k) {
        saved.Restore();
        Records = records;
        const bool finished =
            KilledChild::RunKilledAfter(span * k / (Points + 1), [&] { AnimalFileWriter::ImportAnimalFile(model); });
        QString after;
        {
            const TClientFileConnection file(ClientFile());
            ASSERT_EQ(IntegrityOf(file), QStringLiteral("ok")) << k;
            after = Dump(file);
        }
        if (finished) {
            EXPECT_EQ(after, complete) << k;
            continue;
        }
        ++killed;
        // A kill that lands after the commit but before the child reports leaves the whole import: never a part.
        EXPECT_TRUE(after == before || after == complete) << "killed at point " << k;
        if (k == Points / 2 && after == before) {
            // Run again on what the kill left: the rows of an uninterrupted run.
            Records = records;
            ASSERT_TRUE(KilledChild::RunKilledAfter(0, [&] { AnimalFileWriter::ImportAnimalFile(model); }));
            EXPECT_EQ(Dump(TClientFileConnection(ClientFile())), complete);
        }
    }
    EXPECT_GT(killed, Points / 2) << "too few runs were cut short";
    saved.Restore();
}
