// The tests dialog's data on a client made from schema/ beside another business unit: the values worked from the
// entered ones and the hauteur as tables, the lots in the order of their index with the brand by country, the sale
// choices with a hostile number, and the save of one lot (logged, "No Sale" stored as -1, the other unit untouched).

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/advices/EditLogOn.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "vek/advices/WoolSales.h"
#include "vek/advices/WoolTests.h"
#include "vek/db/EditOrDelete.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QScopeGuard>

#include <cmath>

using namespace WoolTests;

class WoolTestsTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate) VALUES (301, 1, "
                            "'Spring', 45000)"));
        Exec(QStringLiteral("INSERT INTO LS_WoolList (WoolListID, ClientID, WoolBrandID, Descr, LongName, WoolType) "
                            "VALUES (1, 0, 41, 'AAA', 'Anna''s \"Best\"', 'F')"));
        // Lot numbers are texts: "10" sorts before "2".
        for (const auto &[client, lot, number, micron, sale] :
             {std::tuple{1, 71, "2", "20", "801"}, std::tuple{1, 72, "10", "NULL", "NULL"},
              std::tuple{1, 73, "9", "18", "-1"}, std::tuple{2, 91, "1", "30", "901"}})
            Exec(QStringLiteral("INSERT INTO LS_WoolLots (WoolLotID, ClientID, ShearingID, LotNumber, Buyerstype, "
                                "WoolBrandID, GWeight, Micron, SummaryID) VALUES (%1, %2, 301, '%3', 'AFY', 41, 500, "
                                "%4, %5)")
                     .arg(lot)
                     .arg(client)
                     .arg(QLatin1String(number), QLatin1String(micron), QLatin1String(sale)));
        for (const auto &[client, sale, number, date] :
             {std::tuple{1, 802, "O'Neil \"2\"; %2 \u00e9", 45020}, std::tuple{1, 801, "A1", 45010},
              std::tuple{2, 901, "Z", 45000}})
            LSBoundSQL::Insert(QStringLiteral("LS_WoolSales"),
                               {{QStringLiteral("SaleID"), sale},
                                {QStringLiteral("ClientID"), client},
                                {QStringLiteral("ShearingID"), 301},
                                {QStringLiteral("SaleNumber"), QString::fromUtf8(number)},
                                {QStringLiteral("TheDate"), double(date)}});
    }
};

TEST_F(WoolTestsTest, TheComputedValuesFollowTheEnteredOnes)
{
    const struct {
        QVariant GWeight, GPrice, SchYld;
        double TotVal, CWeight, CPrice;
    } cases[] = {
        {1000.0, 8.5, 65.0, 8500, 650, 8.5 * 100 / 65},
        // A yield of 0: no clean weight and no clean price.
        {1000.0, 8.5, 0.0, 8500, 0, 0},
        // An empty yield becomes 100 when the lot goes into edit.
        {400.0, 5.0, QVariant(), 2000, 400, 5},
        // Empty greasy weight and price count 0.
        {QVariant(), QVariant(), 50.0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.GWeight.toString().toStdString() + " " + c.SchYld.toString().toStdString());
        TLotTests lot;
        lot.Values[tcGWeight] = c.GWeight;
        lot.Values[tcGPrice] = c.GPrice;
        lot.Values[tcSchYld] = c.SchYld;
        StartEdit(lot);
        GreasyChanged(lot);
        EXPECT_DOUBLE_EQ(lot.Value(tcTotVal), c.TotVal);
        EXPECT_DOUBLE_EQ(lot.Value(tcCWeight), c.CWeight);
        EXPECT_NEAR(lot.Value(tcCPrice), c.CPrice, 1e-9);
    }
    // A yield already there is kept by the edit.
    TLotTests kept;
    kept.Values[tcSchYld] = 0.0;
    StartEdit(kept);
    EXPECT_EQ(kept.Values[tcSchYld], QVariant(0.0));
}

TEST_F(WoolTestsTest, TheHauteurCountsEmptyFieldsAsNought)
{
    TLotTests lot;
    EXPECT_EQ(HauteurText(lot), QStringLiteral("21.8"));
    const std::pair<TColumn, double> values[] = {{tcLength, 90}, {tcStrength, 35},   {tcMicron, 21},  {tcBreakM, 40},
                                                 {tcVmb, 1},     {tcCvDiameter, 20}, {tcCvLength, 45}};
    for (const auto &[column, value] : values)
        lot.Values[column] = value;
    EXPECT_NEAR(Hauteur(lot), 69.08, 1e-9);
    EXPECT_EQ(HauteurText(lot), QStringLiteral("69.1"));
    // The other break positions and the yield play no part.
    lot.Values[tcBreakT] = 70.0;
    lot.Values[tcSchYld] = 60.0;
    EXPECT_EQ(HauteurText(lot), QStringLiteral("69.1"));
}

TEST_F(WoolTestsTest, TheLotsComeInIndexOrderWithTheirSaleChoices)
{
    for (const bool nz : {false, true}) {
        SCOPED_TRACE(nz);
        QStringList shown;
        for (const TLotTests &lot : LotsOf(301, nz))
            shown << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(lot.WoolLotID)
                         .arg(lot.LotNumber, lot.Brand, lot.Values[tcMicron].toString(), lot.SummaryID.toString());
        const QString brand = nz ? QStringLiteral("Anna's \"Best\" (AAA)") : QStringLiteral("AAA");
        EXPECT_EQ(shown,
                  (QStringList{QStringLiteral("72|10|%1||").arg(brand), QStringLiteral("71|2|%1|20|801").arg(brand),
                               QStringLiteral("73|9|%1|18|-1").arg(brand)}));
    }
    QStringList choices;
    for (const auto &[text, id] : SaleChoices(301))
        choices << text + QLatin1Char('=') + QString::number(id);
    EXPECT_EQ(choices, (QStringList{QStringLiteral("No Sale=-1"),
                                    QStringLiteral("A1 / ") + SysUtils::DateToStr(45010) + QStringLiteral("=801"),
                                    QStringLiteral("O'Neil \"2\"; %2 \u00e9 / ") + SysUtils::DateToStr(45020) +
                                        QStringLiteral("=802")}));
}

TEST_F(WoolTestsTest, ALotsTestsAreSavedAndTheEditLogged)
{
    const TEditLogOn logging;
    QList<TLotTests> lots = LotsOf(301, false);
    ASSERT_EQ(lots.size(), 3);
    TLotTests &lot = lots[1];
    lot.Values[tcGPrice] = 8.5;
    lot.Values[tcSchYld] = 65.0;
    lot.Values[tcMicron] = QVariant();
    GreasyChanged(lot);
    lot.SummaryID = -1;
    SaveLotTests(lot);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT WoolLotID, GWeight, GPrice, SchYld, CWeight, round(CPrice, 2), TotVal, "
                                       "Micron IS NULL, SummaryID FROM LS_WoolLots ORDER BY WoolLotID")),
              (QStringList{"71|500|8.5|65|325|13.08|4250|-1|-1", "72|500|-|-|-|-|-|-1|-", "73|500|-|-|-|-|-|0|-1",
                           "91|500|-|-|-|-|-|0|901"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TableName, EditOrDelete FROM EditDelete")),
              QStringList{"LS_WoolLots|E"});
}

// Sales, summaries and their links are deleted through the edit/delete log: one row for each deleted record, none
// for the other business unit's.
TEST_F(WoolTestsTest, DeletedSalesAndSummariesAreLogged)
{
    const TEditLogOn logging;
    const QString log = QStringLiteral("SELECT TableName, EditOrDelete FROM EditDelete ORDER BY 1");
    // Sale 802 has no lot: the purge takes it; then 801 goes.
    EXPECT_EQ(WoolSales::PurgeUnusedWoolSales(301), 1);
    WoolSales::DeleteSale(801);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SaleID FROM LS_WoolSales")), QStringList{"901"});
    EXPECT_EQ(QueryRows(log), (QStringList{"LS_WoolSales|D", "LS_WoolSales|D"}));
    Exec(QStringLiteral("DELETE FROM EditDelete"));
    const int super = WoolSales::AddSuperSummary(QStringLiteral("Season"));
    Exec(
        QStringLiteral("INSERT INTO LS_WoolSummaries (SummaryID, ClientID, ShearingID, IsSuperSummary) VALUES (501, 1, "
                       "301, 0)"));
    ASSERT_EQ(WoolSales::CalcSuperSummaryFigures(super, {501}), 0);
    WoolSales::DeleteSuperSummary(super);
    EXPECT_EQ(QueryRows(log), (QStringList{"LS_WoolSummaries|D", "LS_WoolSummariesToSuperSummaries|D"}));
}
