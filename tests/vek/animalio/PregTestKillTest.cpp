// The pregnancy-test writer killed half-way, in a forked child cut short by SIGKILL at 50 moments spread over the
// run: the client file is always whole and every table the writer touches is as before the import (flags
// included), or, for a kill after the commit, as after the whole import.

#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/animalio/ClientFileDump.h"
#include "tests/vek/support/KilledChild.h"
#include "vek/animalio/PregTestWriter.h"

#include <QElapsedTimer>

namespace {

QString Dump(sqlite3 *File)
{
    return DumpTables(File, {"SA_PregTests", "ls_MobRecs", "SA_Jobs", "SA_WeightRecs", "SA_AllAnimals"});
}

} // namespace

TEST_F(TAnimalIOFixture, APregnancyTestImportKilledAnywhereLeavesTheTablesAsBefore)
{
    using namespace ImportMatching;
    SetColumns({{"VisualID", "Animal"}, {"Pregnant", "Animal"}, {"PregTestDate", "Animal"}, {"Embryo", "Animal"},
                {"Weight", "Animal"}});
    // Five animals tested on forty days: two hundred tests in forty or more groups.
    for (int i = 0; i < 200; ++i)
        AddRecord({AnimalFixture::VisualIDOf(1 + i % 5), i % 3 ? "Y" : "N",
                   SysUtils::DateToStr(SysUtils::EncodeDate(2024, 1, 1) + i / 5), QString::number(i % 3),
                   QString::number(300 + i)});
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET JustImported = True WHERE AnimalID = 9"));
    TImportInputs in = Inputs(ikPregTests);
    in.PregColumns = {-1, 0, -1, 1, 2, -1, 3, -1, 4};
    in.MatingID = 7;
    TImportMatchModel model(in);
    model.Build();
    const TIncomingList records = Records;
    dbUtil::CloseAllDatabases();
    const KilledChild::TSavedFile saved(ClientFile());
    ASSERT_TRUE(saved.Saved);
    const QString before = Dump(TClientFileConnection(ClientFile()));
    const long span = KilledChild::QuickestRun(saved, [&] {
        PregTestWriter::ImportPregnancyTests(model);
        if (model.Aborted)
            throw EAbort();
    });
    ASSERT_GT(span, 0);
    const QString complete = Dump(TClientFileConnection(ClientFile()));
    ASSERT_NE(before, complete);
    ASSERT_TRUE(complete.contains(QStringLiteral("|7|"))) << "the activities of the season";
    constexpr int Points = 50;
    int killed = 0;
    for (int k = 1; k <= Points; ++k) {
        saved.Restore();
        Records = records;
        const bool finished =
            KilledChild::RunKilledAfter(span * k / (Points + 1), [&] { PregTestWriter::ImportPregnancyTests(model); });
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
        EXPECT_TRUE(after == before || after == complete) << "killed at point " << k;
    }
    EXPECT_GT(killed, Points / 2) << "too few runs were cut short";
    saved.Restore();
}
