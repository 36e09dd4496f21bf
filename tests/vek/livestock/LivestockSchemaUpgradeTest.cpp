// A client file made before the livestock columns were renamed keeps its mobs, categories and sub-categories when
// the schema brings it up to date; its sub-categories take their category's client.

#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SchemaUpgrade.h"
#include "tests/vek/support/VekDataFixture.h"

// The rows go in under the old column names and are read back under the new ones, so a rename done
// as drop and add would lose the values and fail here.
TEST_F(TVekDataFixture, RenamedLivestockColumnsKeepTheirRows)
{
    const QString alias = QStringLiteral("OldClientFile");
    SchemaUpgrade::OpenClientFile(alias, Dir() + QStringLiteral("/old.db"));
    SchemaUpgrade::Apply(TestSupport::FixturePath(QStringLiteral("livestock/mob-tables-before-renames.xml")), alias);
    // The LS_SubCats row is given no client. The ClientID 1 read back after the upgrade can
    // therefore come only from category 3, which the row names through CatID.
    for (const char *sql :
         {"INSERT INTO LS_Categories (CategoryID, Category, ClientID, DefaultLSUnitRating) VALUES (3, 'Sheep', 1, 1.5)",
          "INSERT INTO LS_SubCats (SubCatID, SubCat, CatID) VALUES (4, 'Merino', 3)",
          "INSERT INTO LS_MobsList (ClientID, MobID, MobCode, CategoryID, SubCatID, IsCurrent) VALUES (1, 9, 'M1', 3, "
          "4, True)",
          "INSERT INTO LS_MobsList (ClientID, MobID, MobCode, CategoryID, SubCatID, IsCurrent) VALUES (1, 10, 'M2', 3, "
          "4, False)"})
        dbUtil::ExecSQL(QLatin1String(sql));

    // The same alias is upgraded in place: CategoryID becomes CatID, SubCat becomes SubCategory
    // and IsCurrent becomes Current.
    SchemaUpgrade::Apply(SchemaFixture::SchemaFile(QStringLiteral("VEK")), alias);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CatID, Category, DefaultLSUnitRating FROM LS_Categories")),
              QStringList{QStringLiteral("3|Sheep|1.5")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, CatID, SubCatID, SubCategory FROM LS_SubCats")),
              QStringList{QStringLiteral("1|3|4|Merino")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, CatID, SubCatID, [Current] FROM LS_MobsList ORDER BY [Current], "
                                       "MobID")),
              (QStringList{QStringLiteral("9|3|4|True"), QStringLiteral("10|3|4|False")}));
    // A second application changes nothing.
    SchemaUpgrade::Apply(SchemaFixture::SchemaFile(QStringLiteral("VEK")), alias);
    // Both mobs must still be there once each, with category 3, so applying the schema again
    // neither repeats rows nor empties the renamed columns.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, CatID FROM LS_MobsList ORDER BY MobID")),
              (QStringList{QStringLiteral("9|3"), QStringLiteral("10|3")}));
    // The test opened this file under its own alias, so it closes it itself.
    SchemaUpgrade::CloseClientFile(alias);
}
