// The report queries and notice browsers of the livestock data module on the fixture client: reconciliation, the
// age-sex-category crosstab, stocking rates now and at a date, births, purchases and transfers in, the numbers audit,
// kills for use, produce, a weight range and the notices of every client and of the user's clients.

#include "tests/vek/livestock/LSDataTest.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

using namespace LivestockFixture;

namespace {

// The rows of SQL with Value bound as Param, columns joined by "|".
QStringList BoundRows(const QString &SQL, const QString &Param, const QVariant &Value, int Columns)
{
    TovQuery q;
    q.SetDatabaseName(QStringLiteral("VekLocal"));
    q.SetSQL(SQL);
    q.ParamByName(Param).SetValue(Value);
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList row;
        for (int i = 0; i < Columns; ++i)
            row << q.Field(i)->AsString();
        rows << row.join(u'|');
    }
    return rows;
}

} // namespace

TEST_F(TLSDataTest, TheReportQueriesListTheirRows)
{
    // The mixed mob is of mixed ages; a birth of no dams outside the breeder operation; a group transfer out and a
    // transfer in of the client-company mode; kills for use, one reinstated; produce of the ewes, one line without
    // head; body weights in the yards.
    Exec(QStringLiteral("UPDATE LS_MobsList SET YearBorn = 'MX' WHERE MobID = 104"));
    InsertRows(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, [Group], "
                              "ActivityID, Births, DamMobID, DamTally, Transfers, Purchases, Sales, TotVal)"),
               {QStringLiteral("1, 921, 921, %1, 104, 11, '', 1154, 3, 102, 0, 0, 0, 0, 0").arg(Day(14)),
                QStringLiteral("1, 922, 922, %1, 105, 13, '', 1174, 0, 0, 0, 5, 0, 0, 450").arg(Day(14))});
    InsertRows(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, SupplierNumber)"),
               {QStringLiteral("41, 1, 'Jo Smith', 'E7'")});
    InsertRows(QStringLiteral("INSERT INTO LS_RationDetails (ClientID, JobNo, MobID, PdkID, Purpose, EmployeeID, "
                              "NumberOfDeaths)"),
               {QStringLiteral("1, 902, 103, -1, '1', 41, 2")});
    InsertRows(QStringLiteral("INSERT INTO LS_ReinstRationDetails (ClientID, JobNo, MobID, PdkID, Purpose, EmployeeID, "
                              "NumberOfDeaths)"),
               {QStringLiteral("1, 903, 103, -1, '2', 0, 1")});
    InsertRows(QStringLiteral("INSERT INTO LS_HarvestTypes (HarvestID, ClientID, Item)"),
               {QStringLiteral("5, 1, 'Milk'")});
    InsertRows(QStringLiteral("INSERT INTO LS_Harvest (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, HarvestID, "
                              "Tally, TotalYield, UnitPrice, TotVal, [Group])"),
               {QStringLiteral("1, 930, 930, %1, 102, 11, 5, 15, 60, 2, 120, ''").arg(Day(16)),
                QStringLiteral("1, 931, 931, %1, 102, 11, 5, 0, 10, 2, 20, 'Dry'").arg(Day(17))});
    Exec(QStringLiteral("UPDATE LS_StkdPdks SET BodyWgt = 45 WHERE MobID = 102 AND PdkID = -1"));
    Exec(QStringLiteral("UPDATE LS_StkdPdks SET BodyWgt = 60 WHERE MobID = 103 AND PdkID = -1"));

    const struct {
        const char *Query, *Columns, *Filter;
        QStringList Expected;
    } cases[] = {
        // every stocking row of the paddock, current or not; the category's word for the sex
        {"ReconReps",
         "Farm, Pdk, Current, MobCode, SexName, SumOfTally, DSETally",
         "PdkID = 10",
         {"Riverbend|Top|True|M-22-001-01A|Rams|20|30", "Riverbend|Top|False|M-22-001-01A|Rams|20|24"}},
        // the current stock by mob and paddock, the tally error included
        {"ReconReps2", "Pdk, SumOfTally, DSETally", "MobID = 103", {"*Yards*|50|75", "Ridge|-3|-3"}},
        // one line per mob; the rams' old yards row is not current, their new ones are
        {"ReconReps3",
         "MobCode, SexName, MaxOfCurrent",
         "",
         {"U-22-005-02A|Mixed|-1", "F-22-002-01A|Ewes|-1", "M-22-001-01A|Rams|-1", "N-22-003-01B|Wethers|-1",
          "X-MX-004-01B|Mixed|-1"}},
        // a column per year born, "Mixed" for mixed ages; the tally error is no stock
        {"AgeSexCat",
         "Pdk, Category, SexName, MobCode, 22, Mixed",
         "Current <> 0",
         {"*Yards*|Cattle|Mixed|U-22-005-02A|20|-", "*Yards*|Sheep|Ewes|F-22-002-01A|50|-",
          "*Yards*|Sheep|Mixed|X-MX-004-01B|-|50", "*Yards*|Sheep|Rams|M-22-001-01A|30|-",
          "*Yards*|Sheep|Wethers|N-22-003-01B|50|-", "Top|Sheep|Rams|M-22-001-01A|20|-"}},
        // current stock per paddock and category, a DSE not above 0 counting as 1 (the cattle)
        {"StkRateReports",
         "Pdk, Category, TotalNumIn, TotalDSE, DSEArea",
         "",
         {"*Yards*|Cattle|20|20|0", "*Yards*|Sheep|180|270|0", "Top|Sheep|20|30|20"}},
        // births with the dams' mob and category; no dams gives 0 per cent
        {"BirthReps",
         "JobNo, MobCode, Mothers, Group, Category, Farm, Pdk, Tally, DamTally, Percentage",
         "",
         {"907|X-MX-004-01B|F-22-002-01A|F-22-002-01A mob|Sheep|Riverbend|Flat|4|8|0.5",
          "921|X-MX-004-01B|F-22-002-01A|F-22-002-01A mob|Sheep|Riverbend|Flat|3|0|0"}},
        {"QuvoBreederDetails", "JobNo, Tally", "", {"907|4"}},
        {"PurchReps",
         "JobNo, MobCode, Group, Farm, Pdk, Category, Tally, Cost, TotCost",
         "",
         {"906|U-22-005-02A|Bought|Hillside|Ridge|Cattle|10|50|500"}},
        // transfers in as purchases; the group transfer out is not one
        {"QuvoPurchReps", "JobNo, Pdk, Tally, Cost", "", {"908|Gully|6|30"}},
        {"AuditTrail",
         "JobNo, Purchases, Sales, Transfers, Births",
         "(JobNo >= 906 AND JobNo <= 908) OR JobNo = 922",
         {"906|10|0|0|0", "908|0|0|6|0", "922|0|0|5|0", "907|0|0|0|4"}},
        {"QuvoAuditTrail",
         "JobNo, Purchases, Sales, Transfers",
         "JobNo = 906 OR JobNo = 908 OR JobNo = 922",
         {"906|10|0|0", "908|6|0|0", "922|0|5|0"}},
        {"QuvoGroupSalesBySaleGroups", "SaleGroupDisplay, Tally, TotCost", "", {"A|5|450"}},
        // kills for use, the reinstated ones negated; the dogs have no employee
        {"RationsRep",
         "JobNo, MobCode, Category, Purpose, NumberOfDeaths, Employee, EmployeeNumber, EmployeeDisplay",
         "",
         {"903|N-22-003-01B|Sheep|Dogs|-1|-|-|Dogs", "902|N-22-003-01B|Sheep|Employee|2|Jo Smith|E7|Jo Smith (E7)"}},
        // the yield per head, 0 without head; the row's group or the mob's nickname
        {"ProdRecs",
         "JobNo, MobCode, Group, Pdk, Item, Tally, TotalYield, RateHd, TotVal",
         "",
         {"930|F-22-002-01A|F-22-002-01A mob|Flat|Milk|15|60|4|120", "931|F-22-002-01A|Dry|Flat|Milk|0|10|0|20"}},
        {"PregReps",
         "JobNo, MobCode, Category, Farm, Pdk, RateHd, Tally",
         "",
         {"913|F-22-002-01A|Sheep|Riverbend|Flat|80|15"}},
        {"MobWeightsReport", "MobCode, Category, SubCategory", "MobID = 103", {"N-22-003-01B|Sheep|Crossbred"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Rows(QLatin1String(c.Query), QLatin1String(c.Columns), QLatin1String(c.Filter)), c.Expected)
            << c.Query;

    // The weight range takes its bounds as bound values.
    TovQuery *range = LSData->Query(QStringLiteral("WeightRangeRep"));
    range->Close();
    range->ParamByName(QStringLiteral("Lo")).SetValue(40);
    range->ParamByName(QStringLiteral("Hi")).SetValue(50);
    EXPECT_EQ(Rows(QStringLiteral("WeightRangeRep"), QStringLiteral("MobCode, Pdk, Tally, BodyWgt"), QString()),
              QStringList{"F-22-002-01A|*Yards*|50|45"});
    range->Close();
    range->ParamByName(QStringLiteral("Hi")).SetValue(60);
    EXPECT_EQ(Rows(QStringLiteral("WeightRangeRep"), QStringLiteral("MobCode"), QString()),
              (QStringList{"F-22-002-01A", "N-22-003-01B"}));
}

TEST_F(TLSDataTest, StockingRatesAtADateTakeTheRowsStockedThen)
{
    // The report's condition goes into the design text with the date bound; the rows of one paddock and category are
    // summed.
    const QString sql =
        QStringLiteral("SELECT Pdk, Category, Sum(TotalNumIn) AS Head, Sum(TotalDSE) AS DSEs FROM (%1) AS R GROUP BY "
                       "Pdk, Category ORDER BY Pdk, Category")
            .arg(dbUtil::InsertSQLWhereText(
                LSData->DesignSQL(QStringLiteral("StockRatesAnyDate")),
                QStringLiteral("LS_StkdPdks.TheDate <= :AtDate AND (LS_StkdPdks.OutDate Is Null OR "
                               "LS_StkdPdks.OutDate > :AtDate)")));
    // Before the rams moved all stock stood in the yards; after, 20 rams are in Top.
    EXPECT_EQ(BoundRows(sql, QStringLiteral("AtDate"), double(Day(3)), 4),
              (QStringList{"*Yards*|Cattle|20|20", "*Yards*|Sheep|200|300"}));
    EXPECT_EQ(BoundRows(sql, QStringLiteral("AtDate"), double(Day(6)), 4),
              (QStringList{"*Yards*|Cattle|20|20", "*Yards*|Sheep|180|270", "Top|Sheep|20|30"}));
}

TEST_F(TLSDataTest, TheSaleGroupsOfAJobTakeTheSalePagesCondition)
{
    // The sale in two rows of one group, and a group transfer out stored negative.
    InsertRows(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, ActivityID, "
                              "Transfers, TotVal, AveWeight, SaleGroup, SANID)"),
               {QStringLiteral("1, 920, 920, %1, 105, 13, 1174, -4, 880, 300, 'C', 7").arg(Day(15))});
    Exec(QStringLiteral("UPDATE LS_MobStats SET AveWeight = 40 WHERE JobNo = 905"));
    const QString columns = QStringLiteral("SELECT JobNo, SaleGroup, Sales, TotWeight, TotVal, SanID FROM (%1) AS G");
    const auto rows = [&](const char *Name, int JobNo) {
        return BoundRows(columns.arg(dbUtil::InsertSQLWhereText(LSData->DesignSQL(QLatin1String(Name)),
                                                                QStringLiteral("ls_mobstats.JobNo = :JobNo"))),
                         QStringLiteral("JobNo"), JobNo, 6);
    };
    EXPECT_EQ(rows("SalesBySaleGroups", 905), QStringList{"905|A|8|320|800|"});
    EXPECT_EQ(rows("SalesBySaleGroups", 920), QStringList());
    EXPECT_EQ(rows("QuvoGroupSalesBySaleGroups", 920), QStringList{"920|C|4|1200|880|7"});
}

TEST_F(TLSDataTest, TheNoticeBrowsersListNewestFirstWithTheirTexts)
{
    InsertRows(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, TheDate, JobNo, SANType, DisplaySANID, Status)"),
               {QStringLiteral("1, 1, %1, 906, 1, 11, 'o'").arg(Day(9)),
                QStringLiteral("2, 1, %1, 909, 7, 12, 'C'").arg(Day(10)),
                QStringLiteral("3, 2, %1, 950, 13, 13, 'X'").arg(Day(11))});
    InsertRows(QStringLiteral("INSERT INTO UserClients (UserID, ClientID)"),
               {QStringLiteral("%1, 1").arg(MultiClient::GetUserID()),
                QStringLiteral("%1, 2").arg(MultiClient::GetUserID() + 1)});
    const QString word = CompanySettings::LivestockTerms().LSShortSAN;
    CompanySettings::LivestockTerms().LSShortSAN = QStringLiteral("SMA");
    const auto restore = qScopeGuard([word] { CompanySettings::LivestockTerms().LSShortSAN = word; });
    TDataSet *sans = LSData->FindDataset(QStringLiteral("SANS"));
    sans->Close();
    sans->Open();
    QStringList rows;
    for (sans->First(); !sans->Eof(); sans->Next())
        rows << QStringLiteral("%1|%2|%3")
                    .arg(sans->FieldByName(QStringLiteral("San No"))->AsString(),
                         sans->FieldByName(QStringLiteral("SANDisplayType"))->DisplayText(),
                         sans->FieldByName(QStringLiteral("StatusDisplay"))->DisplayText());
    EXPECT_EQ(rows, (QStringList{"13|Stock Adjustment|", "12|Agistments Away|Closed", "11|External Purchase|Open"}));
    // The labels take the short notice word; the browser shows the number, type, date and station.
    QStringList visible;
    for (int i = 0; i < sans->FieldCount(); ++i)
        if (sans->Field(i)->Visible())
            visible << sans->Field(i)->DisplayLabel();
    EXPECT_EQ(visible, (QStringList{"SMA~Number", "SMA~Date", "SMA~Time", "Reference~Number", "Station",
                                    "Consigned~From", "Consigned~To", "SMA~Type"}));
    // The user sees the notices of the clients given to them only.
    for (const char *name : {"SANSPemberlo", "SAN_QMZBrowseQry"})
        EXPECT_EQ(Rows(QLatin1String(name), QStringLiteral("DisplaySANID, JobNo"), QString()),
                  (QStringList{"12|909", "11|906"}))
            << name;

    // The stations of the agistment farm with their paddocks, and only those.
    InsertRows(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm)"), {QStringLiteral("1, -10, 'Agistment'")});
    InsertRows(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk)"),
               {QStringLiteral("1, -10, 90, 'North Run'"), QStringLiteral("1, -10, 91, 'Bore'")});
    EXPECT_EQ(Rows(QStringLiteral("QVStationsandPdks"), QStringLiteral("Station, Pdk, PdkID"), QString()),
              (QStringList{"Agistment|Bore|91", "Agistment|North Run|90"}));
}

// A notice's parties: arriving stock comes from its consignee to the station, leaving stock from the station to the
// consigned-to party (contacts; a business unit only through the client-company columns), herds are categories;
// in the client-company mode the column the notice type names.
TEST_F(TLSDataTest, TheNoticePartiesComeFromTheirContactsClientsStationsAndHerds)
{
    // The client file's copy of the business units.
    InsertRows(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName)"),
               {QStringLiteral("1, 'Home Station'"), QStringLiteral("7, 'River Unit'")});
    InsertRows(QStringLiteral("INSERT INTO InvSuppliers (ClientID, SupplierID, Supplier)"),
               {QStringLiteral("1, 501, 'Saleyards Co'"), QStringLiteral("1, 502, 'Vendor Pty'")});
    InsertRows(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, JobNo, SANType, DisplaySANID, Status, StationID, "
                              "ConsigneeID, ConsignedToID, HerdIDFrom, HerdIDTo, TheTime)"),
               {QStringLiteral("21, 1, 0, 0, 21, 'O', 1, 0, 501, %1, 0, '10:15'").arg(CatSheep),
                QStringLiteral("22, 1, 0, 1, 22, 'O', 1, 502, 0, %1, 0, '11:00'").arg(CatCattle),
                QStringLiteral("23, 1, 0, 2, 23, 'O', 1, 7, 0, %1, 0, NULL").arg(CatSheep),
                QStringLiteral("24, 1, 0, 7, 24, 'O', 1, 0, 7, %1, %2, NULL").arg(CatSheep).arg(CatCattle),
                QStringLiteral("25, 1, 0, 5, 25, 'O', 1, 0, 0, %1, %2, NULL").arg(CatSheep).arg(CatCattle)});
    const auto parties = [this] {
        TDataSet *sans = LSData->FindDataset(QStringLiteral("SANS"));
        sans->Close();
        sans->Open();
        QStringList rows;
        for (sans->First(); !sans->Eof(); sans->Next())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(sans->FieldByName(QStringLiteral("San No"))->AsString(),
                             sans->FieldByName(QStringLiteral("Time"))->AsString(),
                             sans->FieldByName(QStringLiteral("ConsignedFrom"))->DisplayText(),
                             sans->FieldByName(QStringLiteral("ConsignedTo"))->DisplayText());
        rows.sort();
        return rows;
    };
    EXPECT_EQ(parties(), (QStringList{"21|10:15|Home Station|Saleyards Co", "22|11:00|Vendor Pty|Home Station",
                                      "23|||Home Station", "24||Home Station|Cattle", "25||Home Station|"}));
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, true);
    const auto restore = qScopeGuard([] { CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false); });
    EXPECT_EQ(parties(), (QStringList{"21|10:15|Sheep|Saleyards Co", "22|11:00|Vendor Pty|Cattle",
                                      "23||River Unit|Sheep", "24||Sheep|River Unit", "25||Sheep|Cattle"}));
}
