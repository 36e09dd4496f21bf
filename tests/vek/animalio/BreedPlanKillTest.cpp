// The EBV writer killed half-way, in a forked child cut short by SIGKILL at moments spread over a run of 200
// animals: the client file is always whole and every table the writer touches is as before the import or as after
// the whole of it.

#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/animalio/ClientFileDump.h"
#include "tests/vek/support/KilledChild.h"
#include "vek/animalio/BreedPlanFiles.h"
#include "vek/animalio/BreedPlanWriters.h"

#include <QElapsedTimer>

// Measures the quickest uninterrupted EBV import, then repeats it from the same saved file with a
// child killed at fifty points spread over that time. After each run the file must pass its
// integrity check, and the four dumped tables must match the state before the import or after it.
// The model is built once, and a forked child changes only its own copy of it.
TEST_F(TAnimalIOFixture, AnEBVImportKilledAnywhereLeavesTheTablesAsBeforeOrWhole)
{
    using namespace ImportMatching;
    using namespace BreedPlanFiles;
    std::deque<std::unique_ptr<TBreedPlanRecord>> storage;
    for (int i = 0; i < 200; ++i) {
        auto r = std::make_unique<TBreedPlanRecord>();
        for (size_t c = 0; c < EBVDetailLayout().size(); ++c)
            r->Values << QString();
        r->Values[9] = QString::number(1 + i % 7);
        r->Values[11] = QStringLiteral("+%1").arg(10 + i);
        r->Values[27] = QString::number(40 + i % 50);
        storage.push_back(std::move(r));
        Records.push_back({i < 5 ? AnimalFixture::VisualIDOf(i + 1) : QStringLiteral("E-%1").arg(i, 3, 10, QLatin1Char('0')),
                           storage.back().get()});
    }
    TImportInputs in;
    in.Kind = ikBPEBVs;
    in.Records = &Records;
    TImportMatchModel model(in);
    model.Build();
    // SQLite connections must not be carried across a fork, so they are closed before the file is
    // saved and children start.
    dbUtil::CloseAllDatabases();
    const KilledChild::TSavedFile saved(ClientFile());
    ASSERT_TRUE(saved.Saved);
    const auto dump = [](sqlite3 *File) {
        return DumpTables(File, {"SA_AllAnimals", "SA_TraitList", "SA_TraitRecs", "SA_VIDList"});
    };
    const QString before = dump(TClientFileConnection(ClientFile()));
    const long span = KilledChild::QuickestRun(saved, [&] {
        // The writer returns normally after an abort, so the flag is turned into an exception
        // here.
        BreedPlanWriters::ImportBreedPlanEBVs(model);
        if (model.Aborted)
            throw EAbort();
    });
    ASSERT_GT(span, 0);
    const QString complete = dump(TClientFileConnection(ClientFile()));
    ASSERT_NE(before, complete);
    constexpr int Points = 50;
    int killed = 0;
    for (int k = 1; k <= Points; ++k) {
        saved.Restore();
        // With a span of 510 the delays run from 10 to 500, so no kill is timed at or past the
        // measured end.
        const bool finished =
            KilledChild::RunKilledAfter(span * k / (Points + 1), [&] { BreedPlanWriters::ImportBreedPlanEBVs(model); });
        const TClientFileConnection file(ClientFile());
        ASSERT_EQ(IntegrityOf(file), QStringLiteral("ok")) << k;
        const QString after = dump(file);
        if (finished) {
            EXPECT_EQ(after, complete) << k;
            continue;
        }
        ++killed;
        EXPECT_TRUE(after == before || after == complete) << "killed at point " << k;
    }
    // Runs that finish first say nothing about kills, so at least 26 of the 50 must be cut short.
    EXPECT_GT(killed, Points / 2) << "too few runs were cut short";
    saved.Restore();
}
