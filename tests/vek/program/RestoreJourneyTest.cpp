// A restore through the program itself: the demonstration data, made by the program and taken as the main
// dataset, is backed up from the menu; a paddock is renamed and a job deleted; "Restore Data Files..." then puts
// the backup's rows back in every table.

#include "tests/vek/program/RestoreJourney.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

TEST(RestoreJourney, TheDemonstrationDataBackedUpChangedAndRestoredHoldsTheBackupsRows)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    const QString main = data + QStringLiteral("VEK.mdb");
    const QString zip = BackedUpDemonstration(home.path());
    ASSERT_FALSE(zip.isEmpty());

    const QStringList tables = DataTables(main, QStringLiteral("Config"));
    const QStringList jobs = Rows(main, QStringLiteral("SELECT Count(*) FROM ChemRecs"));
    ASSERT_NE(jobs, QStringList({QStringLiteral("0")}));
    const QStringList before = AllRows(main, tables);
    const QString maps = data + QStringLiteral("Mapping.mdb");
    const QStringList mapTables = DataTables(maps, QStringLiteral("PointTables"));
    const auto counts = [&maps, &mapTables] {
        QStringList out;
        for (const QString &table : mapTables)
            out << table + QStringLiteral(": ") + Rows(maps, QStringLiteral("SELECT Count(*) FROM [") + table + u']').join(u',');
        return out;
    };
    const QStringList mapsBefore = counts();

    // The user's changes after the backup.
    EXPECT_EQ(Rows(main, QStringLiteral("UPDATE PdkStats SET Pdk = 'Renamed after backup'"), true), QStringList());
    EXPECT_EQ(Rows(main, QStringLiteral("DELETE FROM ChemRecs WHERE JobNo = (SELECT Max(JobNo) FROM ChemRecs)"), true), QStringList());
    ASSERT_NE(AllRows(main, tables), before);

    // The target dialog keeps the main dataset; the shared maps' overwrite question is answered Yes.
    const TRun restore = RestoredFromMenu(home.path(), zip);
    ASSERT_TRUE(restore.Finished && restore.ExitCode == 0) << Transcript(restore);
    const QStringList after = AllRows(main, tables);
    // Table by table and row by row (the settings the switch writes and the layer's own tables aside; an empty text
    // comes back empty, as the backup leaves it out).
    EXPECT_EQ(after.size(), before.size());
    QStringList differing;
    for (const QString &row : before)
        if (!after.contains(row))
            differing << QStringLiteral("- ") + row;
    for (const QString &row : after)
        if (!before.contains(row))
            differing << QStringLiteral("+ ") + row;
    EXPECT_EQ(differing.join(u'\n').toStdString(), std::string()) << Transcript(restore);
    EXPECT_EQ(Rows(main, QStringLiteral("PRAGMA integrity_check")), QStringList({QStringLiteral("ok")}));
    // The maps come back as the archive holds them: no table gains or loses a row (this version's maps need no
    // older version's fix-ups, which would store the shipped palettes in a store that held none).
    EXPECT_EQ(counts(), mapsBefore);
    // Nothing of the run is left beside the data.
    EXPECT_EQ(QDir(data).entryList({QStringLiteral("*.vekcopy-*"), QStringLiteral("*.old*")}, QDir::Files), QStringList());
}

} // namespace
