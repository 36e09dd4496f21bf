// The livestock data module on the fixture client with one job of each record kind: the rows and columns of the
// record queries, the job form of a query, the restored design SQL and the notice texts.

#include "tests/vek/livestock/LSDataTest.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/EditOrDelete.h"

#include <QScopeGuard>

using namespace LivestockFixture;

// Each query is read through the same leading columns and then its own, so an expected row has the
// six common values first. Two neighbouring bars mark an empty value, such as the farm of stock in
// the yards.
TEST_F(TLSDataTest, EveryRecordQueryListsItsKindWithTheColumnsItsReadersUse)
{
    const QString common = QStringLiteral("JobNo, MobCode, Group, Farm, Pdk, Tally");
    const QString jobs = QStringLiteral("JobNo >= 900 AND JobNo < 1000");
    // Where a price per head is listed, it fits the row's totals: the sale of 8 head for 800 gives
    // 100, the purchase of 10 for 500 gives 50. The birth percentage is a fraction, 4 births from
    // 8 dams being 0.5.
    const struct {
        const char *Query, *Columns;
        QStringList Expected;
    } cases[] = {
        // the split's movement half is left out; the yards read "Yards" with no farm
        {"MovRecs",
         "FromPdk, FromFarm, ToPdkID",
         {QStringLiteral("%1|M-22-001-01A|Rams|Riverbend|Top|20|Yards||10").arg(MoveJob.JobNo)}},
        {"SplitRecs",
         "FromPdk, splitfrommobcode, SplitFromMobID",
         {QStringLiteral("901|F-22-002-01A|Split|Riverbend|Flat|15|Top|M-22-001-01A|101")}},
        // one number-change row with two adjustments gives two lines; other operations' deaths are not listed
        {"NumRecs",
         "Adjustment",
         {QStringLiteral("902|N-22-003-01B|N-22-003-01B mob||Yards|2|Deaths"),
          QStringLiteral("902|N-22-003-01B|N-22-003-01B mob||Yards|3|Losses"),
          QStringLiteral("903|N-22-003-01B|N-22-003-01B mob||Yards|1|Est. Deaths")}},
        {"SalRecs",
         "TotCost, Cost, MiscCosts, Edited",
         {QStringLiteral("905|X-MX-004-01B|X-MX-004-01B mob||Yards|8|800|100|16|-1")}},
        {"PchRecs",
         "Cost, TotCost, CurrentMobTally",
         {QStringLiteral("906|U-22-005-02A|Bought|Hillside|Ridge|10|50|500|10")}},
        {"Bthrecs",
         "Mothers, DamTally, Percentage",
         {QStringLiteral("907|X-MX-004-01B|X-MX-004-01B mob|Riverbend|Flat|4|F-22-002-01A|8|0.5")}},
        {"TrnRecs", "CostPerHead", {QStringLiteral("908|U-22-005-02A|U-22-005-02A mob|Hillside|Gully|6|30")}},
        {"Agtrecs", "SaleGroup", {}},
        {"AgtAwayRecs", "SaleGroup", {QStringLiteral("909|U-22-005-02A|U-22-005-02A mob|Hillside|Gully|-2|E")}},
        {"AgtReturnRecs", "SaleGroup", {}},
        {"VetRecs", "RateHd, TotCost", {QStringLiteral("910|M-22-001-01A|M-22-001-01A mob|Riverbend|Top|20|2|30")}},
        {"SupRecs", "RateHd", {QStringLiteral("911|M-22-001-01A|M-22-001-01A mob|Riverbend|Top|20|0.5")}},
        {"ShearingRecs", "IsCrutching", {QStringLiteral("912|M-22-001-01A|M-22-001-01A mob|Riverbend|Top|20|True")}},
        {"PrgRecs", "RateHd", {QStringLiteral("913|F-22-002-01A|F-22-002-01A mob|Riverbend|Flat|15|80")}},
        // the mob records of the built-in mating activity; the treatments above leave them out
        {"MatRecs",
         "Sire Percentage, Cost, TotCost, Comments, MatingID",
         {QStringLiteral("916|F-22-002-01A|F-22-002-01A mob|Riverbend|Flat|15|4|2|30|Autumn 2024|7")}},
        {"AttRecs",
         "TallyWeighed, BodyWgt, CsIn, LSActivity",
         {QStringLiteral("914|M-22-001-01A|M-22-001-01A mob|Riverbend|Top|12|12|55|3|0")}},
        {"AttRecsFull", "BCDExcept", {QStringLiteral("914|M-22-001-01A|M-22-001-01A mob|Riverbend|Top|20|B")}},
        {"LSErrorRecs", "BCDExcept", {QStringLiteral("915|N-22-003-01B|Short|Hillside|Ridge|-3|#")}},
    };
    for (const auto &c : cases) {
        // The move job gets its number at run time and need not lie in the 900s, so its query is
        // read unfiltered. One expected row then also shows that the movement half of split 901 is
        // not listed.
        const QString filter = QLatin1String(c.Query) == QLatin1String("MovRecs") ? QString() : jobs;
        EXPECT_EQ(Rows(QLatin1String(c.Query), common + QStringLiteral(", ") + QLatin1String(c.Columns), filter),
                  c.Expected)
            << c.Query;
    }
    // Every other query of the module opens on the schema.
    for (const QString &name : LSData->QueryNames()) {
        TDataSet *ds = LSData->FindDataset(name);
        // The cases above may have left the dataset open. Closing it first makes Open run the SQL
        // again. A query that throws is reported by name and the loop goes on, so one run shows
        // all the failing ones.
        ds->Close();
        EXPECT_NO_THROW(ds->Open()) << name.toStdString();
    }
}

// The lists are compared in order, so these cases fix the sort order of the queries as well as
// their rows.
TEST_F(TLSDataTest, TheReportQueriesOfTheBrowserListTheirRows)
{
    // Top holds the moved rams; the tally error in Ridge is no stock.
    EXPECT_EQ(Rows(QStringLiteral("EmptyPaddocks"), QStringLiteral("Farm, Pdk, DaysEmpty"), QString()),
              (QStringList{"Hillside|Gully|-", "Hillside|Ridge|-", "Riverbend|Flat|-"}));
    // The filter drops paddocks whose total is zero, negative or null, which leaves the 20 rams in
    // Top.
    EXPECT_EQ(
        Rows(QStringLiteral("StockingRates"), QStringLiteral("Pdk, TotalNumIn"), QStringLiteral("TotalNumIn > 0")),
        QStringList{"Top|20"});
    // One line per sale row, the price per head from its value.
    EXPECT_EQ(Rows(QStringLiteral("SalesRpt"),
                   QStringLiteral("JobNo, MobCode, Category, Pdk, Sales, PricePerHead, TotVal"), QString()),
              (QStringList{"905|X-MX-004-01B|Sheep|Yards|3|100|300", "905|X-MX-004-01B|Sheep|Yards|5|100|500"}));
    // The two sale rows above fall into one group: 3 + 5 = 8 head and 300 + 500 = 800.
    EXPECT_EQ(Rows(QStringLiteral("SalesBySaleGroups"), QStringLiteral("SaleGroupDisplay, Tally, TotCost"), QString()),
              QStringList{"A|8|800"});
    // The rams' stocking rows of every date, the past ones too: a report on a past date tests them itself.
    EXPECT_EQ(
        Rows(QStringLiteral("StockedPaddocks"), QStringLiteral("MobCode, Pdk, Tally"), QStringLiteral("MobID = 101")),
        (QStringList{"M-22-001-01A|*Yards*|50", "M-22-001-01A|*Yards*|30", "M-22-001-01A|Top|20",
                     "M-22-001-01A|Top|20"}));
}

TEST_F(TLSDataTest, QueriesAreFoundWithoutCaseAndTheirDesignSQLComesBack)
{
    TovQuery *q = LSData->Query(QStringLiteral("numrecs"));
    ASSERT_NE(q, nullptr);
    // The same pointer comes back whatever the case of the name. The queries are shared objects,
    // so SQL set through one look-up is seen by everyone who looks the query up later. An unknown
    // name gives a null pointer, not an exception.
    EXPECT_EQ(LSData->FindDataset(QStringLiteral("NUMRECS")), q);
    EXPECT_EQ(LSData->FindDataset(QStringLiteral("NoSuchRecs")), nullptr);
    // The design SQL is in the query from its first look-up on, and what a caller sets then stays.
    const QString design = q->SQLText();
    EXPECT_FALSE(design.trimmed().isEmpty());
    EXPECT_EQ(design.trimmed(), LSData->DesignSQL(QStringLiteral("NumRecs")).trimmed());
    // The look-up after this must not load the design SQL over the caller's text. A caller that
    // has changed a query therefore has to call RestoreDesignSQL itself when the design is wanted
    // again.
    q->SetSQL(QStringLiteral("SELECT 1 AS X"));
    EXPECT_EQ(LSData->Query(QStringLiteral("NUMRECS"))->SQLText().trimmed(), QStringLiteral("SELECT 1 AS X"));
    EXPECT_TRUE(LSData->RestoreDesignSQL(QStringLiteral("NumRecs")));
    // The pointer taken at the start is still good: restoring changes the text inside the same
    // query object and doesn't create a new one.
    EXPECT_EQ(q->SQLText(), design);
    EXPECT_FALSE(LSData->RestoreDesignSQL(QStringLiteral("NoSuchRecs")));
}

TEST_F(TLSDataTest, TheJobFormOfAQueryListsOnlyThatJob)
{
    // The job SQL is wrapped as a derived table, so it has to be one complete SELECT that can
    // stand in brackets and that yields JobNo and Tally.
    const auto jobRows = [](const char *Name, int JobNo) {
        return QueryRows(QStringLiteral("SELECT JobNo, Tally FROM (%1)")
                             .arg(LSData->JobSQL(QLatin1String(Name), JobNo, QStringLiteral("PdkID"))));
    };
    EXPECT_EQ(jobRows("SalRecs", 905), QStringList{QStringLiteral("905|8")});
    // Job 902 exists, but as a number change, so the sales query has nothing for it. The job
    // condition narrows a query to its own kind of record.
    EXPECT_EQ(jobRows("SalRecs", 902), QStringList());
    EXPECT_EQ(jobRows("AttRecsFull", 914), QStringList{QStringLiteral("914|20")});
    // the design's own conditions still hold: the split's movement half stays out
    EXPECT_EQ(jobRows("MovRecs", 901), QStringList());
    // An unknown name gives an empty text. A caller has to test for that before putting the result
    // into a larger statement.
    EXPECT_TRUE(LSData->JobSQL(QStringLiteral("NoSuchRecs"), 1).isEmpty());
}

// These are static functions of a code alone, so the test runs without the fixture and its
// database.
TEST(LSDataTexts, NoticeTypeAndStatusTexts)
{
    EXPECT_EQ(TLSData::GetSANTypeName(13), QStringLiteral("Stock Adjustment"));
    EXPECT_EQ(TLSData::GetSANTypeName(11), QStringLiteral("Stock Adjustment"));
    EXPECT_EQ(TLSData::GetSANTypeName(12), QStringLiteral("Memo"));
    // Codes outside the known range, above or below, give an empty text, so a caller can pass a
    // stored code without checking it first.
    EXPECT_EQ(TLSData::GetSANTypeName(14), QString());
    EXPECT_EQ(TLSData::GetSANTypeName(-1), QString());
    EXPECT_EQ(TLSData::GetQMZSANTypes(0), QStringLiteral("External Stock Movement Livestock"));
    EXPECT_EQ(TLSData::GetQMZSANTypes(3), QStringLiteral("Stock Transfer"));
    EXPECT_EQ(TLSData::GetQMZSANTypes(7), QStringLiteral("Agistments Away"));
    // Status letters are matched without regard to case, as the small "o" and "r" show. An unknown
    // letter gives an empty text.
    EXPECT_EQ(TLSData::GetSANStatusName(QStringLiteral("o")), QStringLiteral("Open"));
    EXPECT_EQ(TLSData::GetSANStatusName(QStringLiteral("B")), QStringLiteral("Cancelled"));
    EXPECT_EQ(TLSData::GetSANStatusName(QStringLiteral("r")), QStringLiteral("Re-Opened"));
    EXPECT_EQ(TLSData::GetSANStatusName(QStringLiteral("X")), QString());
}

TEST_F(TLSDataTest, TheMasterTablesWriteTheEditLog)
{
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    // This row names MobID as the key of the mobs table. The log's key columns, 101 in the
    // expectation below, are the values of that field.
    dbUtil::ExecQueriesSQL(QStringLiteral(
        "INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES ('LS_MobsList', 'MobID', False, True)"));
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);
    // The logger and the configuration are shared by the whole process. The guard releases them
    // even when an ASSERT below leaves the test early, so that logging does not carry over into
    // the tests that follow.
    const auto cleanUp = qScopeGuard([] {
        EditOrDelete::FreeEditOrDelete();
        ConfigFiler::FinaliseConfigFiler();
    });
    TDataSet *mobs = LSData->FindDataset(QStringLiteral("MobsList"));
    mobs->Open();
    // Without this ASSERT a failed search would let Edit change whichever mob is current, and the
    // keys in the log would be wrong for another reason.
    ASSERT_TRUE(mobs->Locate(QStringLiteral("MobID"), MobRams));
    mobs->Edit();
    mobs->FieldByName(QStringLiteral("Nickname"))->SetAsString(QStringLiteral("Rams of the hill"));
    mobs->Post();
    // The moves table is not logged.
    TDataSet *moves = LSData->FindDataset(QStringLiteral("Moves"));
    moves->Open();
    moves->Edit();
    moves->FieldByName(QStringLiteral("Group"))->SetAsString(QStringLiteral("Moved"));
    moves->Post();
    // The single row covers both edits: the mob's is logged with "E" and the move's leaves
    // nothing. Old and new key are alike because the edit touches the nickname, not MobID.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TableName, OldKeyValues, NewKeyValues, EditOrDelete FROM EditDelete")),
              QStringList{"LS_MobsList|101|101|E"});
}

TEST_F(TLSDataTest, TradingViewsHealthDetailsAndTheCattleStationFields)
{
    // A group transfer out and a reclassification between two stock-return classes of the sheep.
    InsertRows(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, [Group], "
                              "ActivityID, Transfers, TotVal, SupplierID, PriceDetails)"),
               {QStringLiteral("1, 920, 920, %1, 105, 13, '', 1174, -4, 880, 40, 'Contract'").arg(double(Day(15)))});
    InsertRows(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier)"),
               {QStringLiteral("40, 1, 'Station Two'")});
    // Classes 61 and 62 belong to the sheep and 63 to the cattle, so the view below has to take
    // the category from each class's own row.
    InsertRows(QStringLiteral("INSERT INTO LS_SRSubCats (ClientID, SRCatID, SRSubCatID, SRSubCategory)"),
               {QStringLiteral("1, %1, 61, 'Weaners'").arg(CatSheep),
                QStringLiteral("1, %1, 62, 'Hoggets'").arg(CatSheep),
                QStringLiteral("1, %1, 63, 'Vealers'").arg(CatCattle)});
    // Twelve ewes go from class 61, year 1, to class 62, year 2. Source and destination differ in
    // both values, so a query that mixed up its two look-ups of the class name would show here.
    InsertRows(QStringLiteral("INSERT INTO LS_SRReclass (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, Tally, "
                              "SrcSRSubCatID, SrcYearNumber, DestSRSubCatID, DestYearNumber)"),
               {QStringLiteral("1, 921, 921, %1, 102, -1, 12, 61, 1, 62, 2").arg(double(Day(15)))});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Category, SRSubCatID, SRSubCategory FROM LS_AllSRCategories ORDER BY "
                                       "SRSubCatID")),
              (QStringList{"Sheep|61|Weaners", "Sheep|62|Hoggets", "Cattle|63|Vealers"}));
    EXPECT_EQ(Rows(QStringLiteral("SRReclassRecs"),
                   QStringLiteral("JobNo, MobCode, Tally, SrcSRSubCategory, SrcYearNumber, DestSRSubCategory, "
                                  "DestYearNumber"),
                   QString()),
              QStringList{"921|F-22-002-01A|12|Weaners|1|Hoggets|2"});
    // The transfer is stored as -4 head and listed as 4 sold. The price per head is positive too:
    // 880 / 4 = 220.
    EXPECT_EQ(Rows(QStringLiteral("QuvoGrpSalesRecsRpt"),
                   QStringLiteral("JobNo, MobCode, Category, Pdk, Sales, PricePerHead, Supplier, PriceDetails"),
                   QString()),
              QStringList{"920|U-22-005-02A|Cattle|Gully|4|220|Station Two|Contract"});

    // Health details entered for the purchase's mob, none for the sale.
    Exec(QStringLiteral("INSERT INTO QV_SANHealthDetails (ClientID, JobNo, MobID) VALUES (1, 906, 105)"));
    // The purchase's details were entered under its job and its mob, and the flag reads 1.
    EXPECT_EQ(Rows(QStringLiteral("PchRecs"), QStringLiteral("JobNo, HealthStatusEntered"), QString()),
              QStringList{"906|1"});
    EXPECT_EQ(Rows(QStringLiteral("SalRecs"), QStringLiteral("JobNo, HealthStatusEntered"), QString()),
              QStringList{"905|0"});
    // Job 920 concerns the same mob 105 as the purchase but still reads 0, so the details count
    // for the job they were entered under and not for the mob's other jobs. Missing details read
    // 0, not null.
    EXPECT_EQ(Rows(QStringLiteral("QuvoGrpSalesRecs"), QStringLiteral("JobNo, HealthStatusEntered"),
                   QStringLiteral("JobNo = 920")),
              QStringList{"920|0"});

    // Shown fields are visible exactly in the cattle-station mode, their alternatives exactly outside it; an open
    // dataset follows at once, a closed one when it opens.
    const auto visible = [](const char *DataSet) {
        // Fields that a dataset lacks are skipped, which is why the expected texts differ in
        // length: SalesRpt has no SaleGroupDisplay, and SalesBySaleGroups has neither
        // PriceDetails, Comments nor Supplier.
        QStringList out;
        TDataSet *ds = LSData->FindDataset(QLatin1String(DataSet));
        for (const char *name :
             {"AvgWeight", "DressedorLiveWeight", "PriceDetails", "Comments", "Supplier", "SaleGroupDisplay"})
            if (TField *f = ds->FindField(QLatin1String(name)))
                out << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(f->Visible());
        return out.join(u' ');
    };
    TDataSet *sales = LSData->FindDataset(QStringLiteral("SalesRpt"));
    // Reopened while the mode is off, so that the first expectation shows what opening alone does
    // to the fields.
    sales->Close();
    sales->Open();
    EXPECT_EQ(visible("SalesRpt"), QStringLiteral("AvgWeight=0 DressedorLiveWeight=0 PriceDetails=0 Comments=0 "
                                                  "Supplier=1"));
    EXPECT_EQ(sales->FieldByName(QStringLiteral("SaleGroup"))->DisplayLabel(), QStringLiteral("Sub~Category"));
    ProgramOptions::Flags().CattleStation = true;
    // The flag has to be set before this call, which reads the mode and applies it to the
    // datasets. SalesRpt is still open here, and both its visible fields and its label change
    // without reopening.
    LSData->SetCattleStationFields();
    EXPECT_EQ(visible("SalesRpt"), QStringLiteral("AvgWeight=1 DressedorLiveWeight=1 PriceDetails=1 Comments=1 "
                                                  "Supplier=0"));
    EXPECT_EQ(sales->FieldByName(QStringLiteral("SaleGroup"))->DisplayLabel(), QStringLiteral("Sale~Group"));
    // These four are closed and opened after the mode was switched on, so they take their fields
    // on opening and not from the call above.
    for (const char *name : {"Agtrecs", "TrnRecs", "AgtAwayRecs", "SalesBySaleGroups"}) {
        TDataSet *ds = LSData->FindDataset(QLatin1String(name));
        ds->Close();
        ds->Open();
    }
    EXPECT_EQ(visible("Agtrecs"),
              QStringLiteral("AvgWeight=1 DressedorLiveWeight=1 PriceDetails=1 Comments=1 Supplier=0"));
    EXPECT_EQ(visible("TrnRecs"),
              QStringLiteral("AvgWeight=1 DressedorLiveWeight=1 PriceDetails=1 Comments=1 Supplier=0"));
    // Agistment away keeps its supplier visible in this mode, unlike the other record queries
    // checked here.
    EXPECT_EQ(visible("AgtAwayRecs"),
              QStringLiteral("AvgWeight=1 DressedorLiveWeight=1 PriceDetails=1 Comments=1 Supplier=1"));
    // The sale groups show one or the other of two fields: SaleGroupDisplay in the mode and
    // DressedorLiveWeight outside it. AvgWeight stays visible in both.
    EXPECT_EQ(visible("SalesBySaleGroups"), QStringLiteral("AvgWeight=1 DressedorLiveWeight=0 SaleGroupDisplay=1"));
    ProgramOptions::Flags().CattleStation = false;
    // The datasets opened above are still open and follow this call at once. Going back does not
    // hide the same fields everywhere: Agtrecs keeps its Comments, while SalesRpt hides them
    // outside the mode.
    LSData->SetCattleStationFieldVisibility();
    EXPECT_EQ(visible("Agtrecs"),
              QStringLiteral("AvgWeight=0 DressedorLiveWeight=0 PriceDetails=0 Comments=1 Supplier=1"));
    EXPECT_EQ(visible("SalesBySaleGroups"), QStringLiteral("AvgWeight=1 DressedorLiveWeight=1 SaleGroupDisplay=0"));
}
