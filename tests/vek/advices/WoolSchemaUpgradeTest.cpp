// A client file made before the wool lots and sales took their windows' column names keeps its lots and sales, with
// their numbers, dates and the sale of each lot, when the schema brings it up to date.

#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SchemaUpgrade.h"
#include "tests/vek/support/VekDataFixture.h"

TEST_F(TVekDataFixture, RenamedWoolColumnsKeepTheirRows)
{
    const QString alias = QStringLiteral("OldWoolFile");
    SchemaUpgrade::OpenClientFile(alias, Dir() + QStringLiteral("/old.db"));
    SchemaUpgrade::Apply(TestSupport::FixturePath(QStringLiteral("advices/wool-tables-before-renames.xml")), alias);
    for (const char *sql :
         {"INSERT INTO LS_WoolSales (WoolSaleID, ClientID, SaleDate, SaleNo, BrokerID) VALUES (61, 1, 45000, "
          "'S''7\"', 5)",
          "INSERT INTO LS_WoolLots (WoolLotID, ClientID, ShearingID, LotNo, Bales, GWeight, WoolSaleID) VALUES (71, 1, "
          "301, '12', 4, 800, 61)",
          "INSERT INTO LS_WoolLots (WoolLotID, ClientID, ShearingID, LotNo, Bales, GWeight, WoolSaleID) VALUES (72, 1, "
          "301, 'A', 1, 150, NULL)"})
        dbUtil::ExecSQL(QLatin1String(sql));

    SchemaUpgrade::Apply(SchemaFixture::SchemaFile(QStringLiteral("VEK")), alias);
    const auto rows = [] {
        return QueryRows(QStringLiteral("SELECT SaleID, TheDate, SaleNumber, BrokerID FROM LS_WoolSales")) +
               QueryRows(QStringLiteral("SELECT WoolLotID, LotNumber, Bales, SummaryID FROM LS_WoolLots ORDER BY "
                                        "WoolLotID"));
    };
    const QStringList expected{QStringLiteral("61|15/03/2023|S'7\"|5"), QStringLiteral("71|12|4|61"),
                               QStringLiteral("72|A|1|-")};
    EXPECT_EQ(rows(), expected);
    // The old names are gone; a second application changes nothing.
    EXPECT_THROW(dbUtil::ExecSQL(QStringLiteral("SELECT LotNo FROM LS_WoolLots")), std::exception);
    SchemaUpgrade::Apply(SchemaFixture::SchemaFile(QStringLiteral("VEK")), alias);
    EXPECT_EQ(rows(), expected);
    SchemaUpgrade::CloseClientFile(alias);
}
