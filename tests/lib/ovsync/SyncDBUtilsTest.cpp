/*
 * Links folders of DBF files into a work database and checks what SQL then sees, and resolves
 * database aliases to file paths. The first test follows links through their life: an earlier link
 * is made, a second folder replaces it, the new links are queried and listed, and then they are
 * freed. TMDBUtility works on the database file by its path, while the checks look at the same
 * file through the open TDatabase and through Rows, which finds it by the name LinkDB. The second
 * test writes a user and a machine entry for one alias and swaps which of them points to an
 * existing file.
 */
#include "lib/ovsync/SyncDBUtils.h"

#include "lib/ovdata/DBAlias.h"
#include "tests/lib/ovsync/SyncFixture.h"

#include <QDate>

using namespace SyncFixture;
using TestSupport::MessageOf;

namespace {

// Three tables: two dBase III, one FoxPro.
QString ThreeTableFolder()
{
    // Emptied first, since a DBF left over from another run could be linked too and upset the
    // count of three.
    const QString folder = CleanFolder(QStringLiteral("links/three"));
    DbfTable::Write(folder + QStringLiteral("/TASKS.DBF"), {{QStringLiteral("NAME"), 'C', 10, 0}},
                    {{QStringLiteral("Spray")}, {QStringLiteral("Sow")}});
    // Row 8 has neither text nor date. Read back through the link, the empty character field gives
    // empty text but the empty date gives NULL, hence "8||<null>|False" below.
    DbfTable::Write(folder + QStringLiteral("/PADDOCKR.DBF"), PaddockFields(),
                    {{7, QStringLiteral("North's"), QDate(2005, 3, 7), true}, {8, QVariant(), QVariant(), false}});
    DbfTable::Write(folder + QStringLiteral("/MOBS.DBF"), {{QStringLiteral("MOBID"), 'N', 5, 0}, {QStringLiteral("HEAD"), 'N', 8, 2}},
                    {{1, 12.5}}, 0xF5);
    return folder;
}

} // namespace

TEST(SyncDBUtils, AFolderIsLinkedInPlaceOfEveryEarlierLinkAndListedOnce)
{
    auto db = WorkDatabase(QStringLiteral("LinkDB"));
    const QString file = db->FilePath();
    const QString older = CleanFolder(QStringLiteral("links/older"));
    DbfTable::Write(older + QStringLiteral("/OLD.DBF"), {{QStringLiteral("X"), 'C', 3, 0}}, {{QStringLiteral("a")}});
    {
        // Earlier links, one under another prefix and one under none.
        TMDBUtility util;
        // The prefix goes before the file's base name, so OLD.DBF is linked as X_OLD. The second
        // utility below keeps its default, which gives the ZLNK_ names.
        util.SetPrefixForExternal(QStringLiteral("X_"));
        util.EstLinkDosDBtoDB(file, older, QStringLiteral("dBASE 5.0;"), false);
    }
    TStringList before;
    db->GetTableNames(before);
    // Without this check the later test for the absence of X_OLD would also pass if the link had
    // never been made.
    ASSERT_TRUE(before.IndexOf(QStringLiteral("X_OLD")) >= 0);

    const QString folder = ThreeTableFolder();
    // A new utility with the default prefix still has to remove X_OLD, so earlier links can't be
    // recognised by the current prefix alone.
    TMDBUtility util;
    util.EstLinkDosDBtoDB(file, folder, QStringLiteral("dBASE 5.0;"), false);
    EXPECT_EQ(util.GetDBDosTableCount(), 3);

    TStringList after;
    db->GetTableNames(after);
    EXPECT_LT(after.IndexOf(QStringLiteral("X_OLD")), 0);
    // Ordinary tables, from the schema or made by the test, must survive the replacement of the
    // links.
    for (const QString &table : {QStringLiteral("FieldTypeSample"), QStringLiteral("PaddockRecords")})
        EXPECT_GE(after.IndexOf(table), 0) << table.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("LinkDB"), QStringLiteral("SELECT * FROM ZLNK_TASKS")), QStringList({"Spray", "Sow"}));
    EXPECT_EQ(Rows(QStringLiteral("LinkDB"), QStringLiteral("SELECT PADDOCKRID, DESCRIPTIO, THEDATE, DONE FROM ZLNK_PADDOCKR")),
              QStringList({"7|North's|7/03/2005|True", "8||<null>|False"}));
    EXPECT_EQ(Rows(QStringLiteral("LinkDB"), QStringLiteral("SELECT MOBID, HEAD FROM ZLNK_MOBS")), QStringList({"1|12.5"}));
    // The dataset layer's own tables are never links.
    EXPECT_EQ(Rows(QStringLiteral("LinkDB"), QStringLiteral("SELECT count(*) FROM MSysColumns WHERE TableName = 'FieldTypeSample'")),
              QStringList({"9"}));

    TStringList sources;
    util.DBDosExternalTables(&sources);
    // Three links into one folder count as a single source.
    ASSERT_EQ(sources.Count(), 1);
    EXPECT_EQ(sources.Strings(0), folder);
    // The link is asked for in lower case although it is listed in upper case, so the lookup must
    // ignore case.
    EXPECT_EQ(util.LinkSourceFile(QStringLiteral("zlnk_paddockr")), folder + QStringLiteral("/PADDOCKR.DBF"));

    EXPECT_EQ(MessageOf([&] { util.DBDosExternalTables(nullptr); }), QStringLiteral("String List has not been initialised"));
    TMDBUtility unconnected;
    TStringList list;
    EXPECT_EQ(MessageOf([&] { unconnected.DBDosExternalTables(&list); }),
              QStringLiteral("Connection to DataBase has not been established"));
    // Sandbox makes the parent folder but not the file, so the path is valid and only the database
    // is absent.
    EXPECT_EQ(MessageOf([&] { unconnected.ConnectToDB(Sandbox(QStringLiteral("none.mdb"))); }),
              QStringLiteral("Unable to locate the database ") + Sandbox(QStringLiteral("none.mdb")));

    util.FreeLinkDosDBtoDB(file);
    TStringList freed;
    db->GetTableNames(freed);
    EXPECT_LT(freed.IndexOf(QStringLiteral("ZLNK_TASKS")), 0);
    EXPECT_GE(freed.IndexOf(QStringLiteral("PaddockRecords")), 0);
}

TEST(SyncDBUtils, AnAliasFallsBackFromAMissingUserFileToTheMachines)
{
    DBAlias::SetDatabaseAliasMode(dmRegistry);
    const QString real = Sandbox(QStringLiteral("alias/real.mdb"));
    // An empty file is enough: the expected answers depend on whether the file exists, not on what
    // it holds.
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString gone = Sandbox(QStringLiteral("alias/gone.mdb"));
    // A file left here by another run would turn the missing case into a found one.
    QFile::remove(gone);

    DBAlias::SetUserDatabaseAlias(QStringLiteral("SyncAlias"), gone);
    DBAlias::SetMachineDatabaseAlias(QStringLiteral("SyncAlias"), real);
    EXPECT_EQ(TMDBUtility::GetPathForMDBAlias(QStringLiteral("SyncAlias")), real);
    // Now the entries are swapped: the user's file exists and the machine's does not, and the
    // answer must still be the existing one.
    DBAlias::SetUserDatabaseAlias(QStringLiteral("SyncAlias"), real);
    DBAlias::SetMachineDatabaseAlias(QStringLiteral("SyncAlias"), gone);
    EXPECT_EQ(TMDBUtility::GetPathForMDBAlias(QStringLiteral("SyncAlias")), real);

    DBAlias::SetUserDatabaseAlias(QStringLiteral("SyncGone"), gone);
    DBAlias::SetMachineDatabaseAlias(QStringLiteral("SyncGone"), gone);
    // An alias whose files are both missing is reported with the path, unlike the unknown alias
    // below, which is reported by its own name.
    EXPECT_EQ(MessageOf([] { TMDBUtility::GetPathForMDBAlias(QStringLiteral("SyncGone")); }),
              QStringLiteral("I can't find the database \"%1\" - Aborting").arg(gone));
    EXPECT_EQ(MessageOf([] { TMDBUtility::GetPathForMDBAlias(QStringLiteral("NoSuchSyncAlias")); }),
              QStringLiteral("Unable to access Alias \"NoSuchSyncAlias\""));
}
