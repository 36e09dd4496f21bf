// The animal file writer killed half-way, in a forked child cut short by SIGKILL at moments spread over the run: the
// client file is always whole, every table the import writes is as before the import (flags included), and the
// import run again writes what an uninterrupted run writes.

#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/support/KilledChild.h"
#include "vek/animalio/AnimalFileWriter.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

// Every row of the tables the writer touches, as text.
QString Dump(const QString &File)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString text;
    for (const char *table : {"SA_AllAnimals", "SA_TraitRecs", "SA_WeightRecs", "SA_BreedValueRecs", "SA_VIDList",
                              "SA_BreedInfo", "ImportInfo"}) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(table)).toUtf8().constData(),
                           -1, &s, nullptr);
        text += QLatin1String(table) + u'\n';
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                text += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i))) + u'|';
            text += u'\n';
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return text;
}

// Opened for writing, as the program opens it next: a killed writer's journal is rolled back first.
QString Integrity(const QString &File)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    QString result = sqlite3_step(s) == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)))
                                                   : QString();
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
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
    const QString before = Dump(ClientFile());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, [&] {
        AnimalFileWriter::ImportAnimalFile(model);
        if (model.Aborted)
            throw EAbort();
    }));
    const long span = long(clock.nsecsElapsed() / 1000);
    const QString complete = Dump(ClientFile());
    ASSERT_NE(before, complete);
    constexpr int Points = 50;
    int killed = 0;
    for (int k = 1; k <= Points; ++k) {
        saved.Restore();
        Records = records;
        const bool finished =
            KilledChild::RunKilledAfter(span * k / (Points + 1), [&] { AnimalFileWriter::ImportAnimalFile(model); });
        ASSERT_EQ(Integrity(ClientFile()), QStringLiteral("ok")) << k;
        const QString after = Dump(ClientFile());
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
            EXPECT_EQ(Dump(ClientFile()), complete);
        }
    }
    EXPECT_GT(killed, Points / 2) << "too few runs were cut short";
    saved.Restore();
}
