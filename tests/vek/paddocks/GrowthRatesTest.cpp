// A paddock's monthly growth rates: columns from the season break, the three fills (stored rates, defaults, the
// pasture records' monthly average) with a negative cell kept by the last two, the one-decimal cell text, and the
// save of all twelve months.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Context.h"
#include "vek/paddocks/GrowthRates.h"

namespace CF = CroppingFixture;
using namespace GrowthRates;

namespace {

class GrowthRatesTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        CF::Build();
    }
    void TearDown() override
    {
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    QString Stored(int PdkID)
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT TheMonth, PGR FROM PdkGrowthRates WHERE PdkID = %1 ORDER BY TheMonth").arg(PdkID),
            dbUtil::ooReRaise);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << q->Field(0)->AsString() + QLatin1Char('=') + q->Field(1)->AsString();
        return rows.join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(GrowthRatesTest, ColumnsStartAtTheSeasonBreak)
{
    EXPECT_EQ(SeasonBreak(), 4);
    ConfigFiler::SetConfigInteger(3, QStringLiteral("SeasonBreak"), 7);
    EXPECT_EQ(SeasonBreak(), 7);
    const QStringList headers = ColumnHeaders(7);
    EXPECT_EQ(headers.first(), QStringLiteral("Jul"));
    EXPECT_EQ(headers.last(), QStringLiteral("Jun"));
    EXPECT_EQ(ColumnMonth(4, 0), 4);
    EXPECT_EQ(ColumnMonth(4, 9), 1);
}

TEST_F(GrowthRatesTest, TheThreeFillsAndTheCellText)
{
    QStringList cells = EmptyCells();
    Fill(cells, 4, gsPaddock, CF::PdkTop);
    EXPECT_EQ(cells, EmptyCells()) << "no stored rows: twelve 0.0 cells";

    Exec(QStringLiteral("INSERT INTO PGRDefaults (TheMonth, PGR) VALUES (4, 12.34)"));
    Exec(QStringLiteral("INSERT INTO PGRDefaults (TheMonth, PGR) VALUES (5, 0)"));
    cells[1] = QStringLiteral("-3.0"); // May, negative: kept where the defaults have 0
    cells[2] = QStringLiteral("-2.0"); // June, negative: kept where the defaults have no row
    cells[3] = QStringLiteral("9.0");  // July: replaced by 0
    Fill(cells, 4, gsDefaults, CF::PdkTop);
    EXPECT_EQ(cells.mid(0, 4), (QStringList{QStringLiteral("12.3"), QStringLiteral("-3.0"), QStringLiteral("-2.0"),
                                            QStringLiteral("0.0")}));

    // Pasture records of two dates in August average; other months give 0 (a negative cell kept). A paddock of
    // its own, so the fixture's pasture job stays out.
    constexpr int pdk = 777;
    const TDateTime aug1 = SysUtils::EncodeDate(2024, 8, 1), aug20 = SysUtils::EncodeDate(2024, 8, 20);
    Exec(QStringLiteral("INSERT INTO PastureRecs (ClientID, JobNo, PdkID, TheDate, PGR) VALUES (1, 1, %1, %2, 10)")
             .arg(pdk)
             .arg(aug1));
    Exec(QStringLiteral("INSERT INTO PastureRecs (ClientID, JobNo, PdkID, TheDate, PGR) VALUES (1, 2, %1, %2, 15)")
             .arg(pdk)
             .arg(aug20));
    Fill(cells, 4, gsPastureRecords, pdk);
    EXPECT_EQ(cells.mid(0, 5), (QStringList{QStringLiteral("0.0"), QStringLiteral("-3.0"), QStringLiteral("-2.0"),
                                            QStringLiteral("0.0"), QStringLiteral("12.5")}));

    const std::pair<const char *, const char *> typed[] = {
        {"12.34", "12.3"}, {"12.36", "12.4"}, {"abc", "0.0"}, {"", "0.0"}, {"-4", "-4.0"}};
    for (const auto &[text, shown] : typed)
        EXPECT_EQ(CellText(QString::fromLatin1(text)), QString::fromLatin1(shown)) << text;
}

TEST_F(GrowthRatesTest, SavingWritesEveryMonthAndReplacesTheOldRows)
{
    Exec(QStringLiteral("INSERT INTO PdkGrowthRates (PdkID, TheMonth, PGR) VALUES (%1, 3, 99)").arg(CF::PdkTop));
    QStringList cells = EmptyCells();
    cells[0] = QStringLiteral("12.3");
    cells[11] = QStringLiteral("oops");
    Save(CF::PdkTop, 4, cells);
    EXPECT_EQ(Stored(CF::PdkTop), QStringLiteral("1=0 2=0 3=0 4=12.3 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0"));
    QStringList reread = EmptyCells();
    Fill(reread, 4, gsPaddock, CF::PdkTop);
    EXPECT_EQ(reread[0], QStringLiteral("12.3"));

    DeleteRates(CF::PdkTop);
    EXPECT_EQ(Stored(CF::PdkTop), QString());

    const TWatchPoints defaults = WatchPointDefaults();
    EXPECT_EQ(defaults.AtBreak + defaults.Low + defaults.High + defaults.Residual, 500 + 500 + 2500 + 2000);
    ConfigFiler::SetConfigInteger(3, QStringLiteral("FOOHigh"), 3000);
    EXPECT_EQ(WatchPointDefaults().High, 3000);
}
