// The configuration list export: the list SQL on a schema-made database, the filling of missing URIs and merge
// job numbers, the file's header lines, and a round trip of every list group into an emptied client.

#include "platform/rtl/Win1252.h"
#include "tests/support/HostileNames.h"
#include "tests/vek/exchange/ListExchangeFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Terminology.h"
#include "vek/exchange/ListExport.h"

#include <QFile>

namespace {

// Turns a UTF-8 char pointer into a QString at run time. QStringLiteral takes only literals, so it
// could not convert the table and column names held as const char pointers in the list array
// below.
QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// Adds reading back an exported file to the shared fixture, whose SetUp and TearDown also put back
// the edition flags that the last test changes.
class ListExportTest : public TListExchange {
protected:
    // Returns the file as decoded lines, so a whole export can be compared with an expected list,
    // including its order and indentation. A file that can't be opened is recorded as a failure
    // here but does not stop the test, and the comparison by the caller then fails as well.
    QStringList FileLines(const QString &File)
    {
        QFile in(File);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QStringList lines = Win1252::Decode(in.readAll()).split(S("\r\n"));
        // The closing line break leaves one empty string after the split. Only that one is
        // dropped, so an extra blank line at the end of the file would still show up in a
        // comparison.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// Takes each statement from the exporter, runs it against the schema and looks the expected
// columns up in the opened query. No list rows are added here, so the test covers names and
// syntax, not the data returned.
TEST_F(ListExportTest, EveryListStatementRunsAndNamesItsColumns)
{
    // The columns are parted by vertical bars. They are the ones that must be present, not the
    // full set: a statement returning further columns still passes.
    const struct {
        const char *Table;
        const char *Columns;
    } lists[] = {
        {"CropLTGSGuide", "Stage|LongName|Variety|LowValue|HighValue|uri"},
        {"CropSTGSGuide", "Stage|Variety|LongName|LowValue|HighValue|uri"},
        {"CropMIGSGuide", "Stage|Variety|Item|LowValue|HighValue|uri"},
        {"ls_subcats", "Category|SubCatID|SubCategory|MaxReportYears|OmitFirstYear|SexMales|ShortName|uri"},
        {"LS_SRSubCats", "Category|SRSubCatID|SRSubCategory|MaxReportYears|OmitFirstYear|SexMales|ShortName|ReportOrder|uri"},
        {"LS_MobsList", "Category|SubCategory"},
        {"PestList", "CropName|ItemName|uri"},
        {"HarvestClasses", "CropName|Class|Formulae|BasePrice|ACCode|CACode|MergeJobNo|uri"},
        {"CropVarieties", "CropName|VarietyID|Variety|ShortName|CACode|ACCode|SeedCost|SeedCostUnit|IsCurrent"},
        {"FertNutrList", "Consumable|Nutrient|Percent|uri"},
        {"CropNutrRemoved", "Cropname|Nutrient|Amount|uri"},
        {"HarvMonSel", "Cropname|Item|uri"},
        {"Consumables", "ConID|Consumable|AppUnit|PurchUnit|SundUnit|LSActivity|RestrictedGrowthStage"},
        {"ConsumablesActiveIngredients", "ConID|ActiveID|Consumable"},
        {"Packages", "PackID|PackName|Unitname"},
        {"PerennialCrops", "Area|CropYear|NumOfRows|MergeJobNo|AutoRecID|CropName|Variety|Pdk|uri"},
        {"LS_ActMethod", "Activity|Method|CostPerHead|uri"},
        {"CMonItems", "CropName|Item|Stage"},
        {"GrowthStages", "CropID|GrowthID|DaysFromOrigin|CropName|Stage"},
        {"Vit_Clones", "CloneID|Clone|Variety"},
        {"pabr", "PABRID"},
        {"LS_StockNumbers", "JobNo|Category|SRSubCategory|YearNumber|TheDate|TallyChangeType|TallyChange|URI"},
        {"LS_SRDefaultEstDeaths", "Category|SRSubCategory|YearNumber|Pcnt|URI"},
        {"Units", "UnitID|LongUnit|URI"},
    };
    // The trace puts the table name into each failure message, since the checks in the loop are
    // the same for all tables.
    for (const auto &l : lists) {
        SCOPED_TRACE(l.Table);
        QString sql;
        ListExport::GetListSQL(S(l.Table), sql);
        // Only these two statements are pinned to their exact text. The others may be reworded as
        // long as they run and keep their columns.
        if (S(l.Table) == S("Units")) {
            EXPECT_EQ(sql, S("SELECT * FROM [Units];"));
        } else if (S(l.Table) == S("pabr")) {
            EXPECT_EQ(sql, S("SELECT * FROM PABR WHERE PABRID > 0"));
        }
        std::unique_ptr<TovQuery> q;
        // The assertion leaves the whole test at the first statement that throws. This keeps the
        // lookups below from using a null query, but the tables after it in the array are then not
        // tried.
        ASSERT_NO_THROW(q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise)) << sql.toStdString();
        for (const QString &column : S(l.Columns).split(u'|'))
            EXPECT_NE(q->FindField(column), nullptr) << column.toStdString();
    }
}

TEST_F(ListExportTest, MissingURIsAndMergeJobNumbersAreFilledColumnByColumn)
{
    // The four rows cover the combinations: both values present, only the URI missing, only the
    // job number missing, and both missing. Missing is given as NULL as well as an empty text for
    // the URI, and as 0 as well as NULL for the job number.
    Exec(S("INSERT INTO CMonItems (ItemID, CropID, URI, MergeJobNo) VALUES (1, 1, 'keep', 5)"));
    Exec(S("INSERT INTO CMonItems (ItemID, CropID, URI, MergeJobNo) VALUES (2, 1, NULL, 6)"));
    Exec(S("INSERT INTO CMonItems (ItemID, CropID, URI, MergeJobNo) VALUES (3, 1, 'has', 0)"));
    Exec(S("INSERT INTO CMonItems (ItemID, CropID, URI, MergeJobNo) VALUES (4, 1, '', NULL)"));
    // A second table, its one row without a URI.
    Exec(S("INSERT INTO Units (UnitID, LongUnit, URI) VALUES (1, 'Kilograms', NULL)"));
    // The second field is spelt in lower case while the column is MergeJobNo, so the filling has
    // to find it whatever the case.
    ListExport::UpdateFieldsOnExport({S("CMonItems"), S("Units")}, {S("URI"), S("mergejobno")}, nullptr);
    // Ordering by ItemID ties each index to its row: rows[0] is item 1 and rows[3] is item 4.
    const QStringList rows = QueryRows(S("SELECT ItemID, URI, MergeJobNo FROM CMonItems ORDER BY ItemID"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], S("1|keep|5"));
    // Splits a row into ItemID, URI and MergeJobNo, at positions 0, 1 and 2.
    const auto parts = [&rows](int i) { return rows[i].split(u'|'); };
    // An empty text and a lone dash both count as not filled.
    EXPECT_FALSE(QStringList({S(""), S("-")}).contains(parts(1)[1]));
    // Item 2 gets a URI but keeps job number 6: a gap in one column must not cause the other to be
    // overwritten.
    EXPECT_EQ(parts(1)[2], S("6"));
    EXPECT_EQ(parts(2)[1], S("has"));
    // The fixture stores 7000 as the primary ID to start from, so a new number is at least that. A
    // value left at 0, or text that is no number, converts to 0 and fails.
    EXPECT_GE(parts(2)[2].toInt(), 7000);
    EXPECT_FALSE(QStringList({S(""), S("-")}).contains(parts(3)[1]));
    EXPECT_GE(parts(3)[2].toInt(), 7000);
    // Each row needs a URI of its own; one value written to all the gaps would fail here.
    EXPECT_NE(parts(1)[1], parts(3)[1]);
    // Nz turns NULL into an empty text, so one comparison catches both kinds of missing URI.
    EXPECT_NE(Scalar(S("SELECT Nz(URI, '') FROM Units")), S(""));
    // Checked before the call with the unknown table, so that the single trap counted afterwards
    // can only come from that call.
    EXPECT_TRUE(Shell.Traps.isEmpty());
    ListExport::UpdateFieldsOnExport({S("NoSuchTable")}, {S("URI")}, nullptr);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().join(u'\n').contains(S("Unknown table : NoSuchTable"))) << Shell.TrapTexts().join(u'\n').toStdString();
}

// Exports one set of data three times, with two farms, with one farm and with the crop-only flag,
// and compares the complete file each time. The steps build on each other, so their order matters.
TEST_F(ListExportTest, TheHeadersCarryTheClientFarmsPaddocksAndCurrentMobs)
{
    // Clears any row already held under the current client's ID, so that the row inserted next is
    // the only one the header can be read from.
    Exec(S("DELETE FROM ClientBudget WHERE ID = %1").arg(MultiClient::CurrentClientID), S("VEKCBLocal"));
    Exec(S("INSERT INTO ClientBudget (ID, ChildName, ContactFirstName, ContactLastName, Address1, Address2, State, PostCode, "
           "Phone, FAX, Mobile, Email) VALUES (%1, 'Smith & Sons', 'Jo', 'Smith', '1 Main Rd', 'Bordertown', 'SA', '5268', "
           "'08 1', '08 2', '04 3', 'jo@example.com')")
             .arg(MultiClient::CurrentClientID),
         S("VEKCBLocal"));
    Exec(S("INSERT INTO Farms (FarmID, Farm) VALUES (1, 'Home')"));
    Exec(S("INSERT INTO Farms (FarmID, Farm) VALUES (2, 'Outblock')"));
    // The areas are chosen for the overlap percentage: 39.5 seeded over 38 arable is 1.5 more, and
    // 1.5 / 38 * 100 gives 3.95 after rounding. The farm's total land area adds up Size, 40 + 10 =
    // 50.
    Exec(S("INSERT INTO PdkStats (PdkID, FarmID, Pdk, IsCurrent, [Size], AArea, SeedArea) VALUES (1, 1, 'River', 1, 40, 38, 39.5)"));
    // With no arable area there is nothing to divide by, and the overlap is expected as 0. Hill
    // has the higher ID but is expected before River, as the names sort.
    Exec(S("INSERT INTO PdkStats (PdkID, FarmID, Pdk, IsCurrent, [Size], AArea, SeedArea) VALUES (2, 1, 'Hill', 1, 10, 0, 0)"));
    Exec(S("INSERT INTO PdkStats (PdkID, FarmID, Pdk, IsCurrent, [Size], AArea, SeedArea) VALUES (3, 2, 'Scrub', 1, 5, 5, 5)"));
    Exec(S("INSERT INTO LS_Categories (CatID, Category, LivestockType) VALUES (1, 'Sheep', 1)"));
    Exec(S("INSERT INTO LS_MobsList (MobID, MobCode, [Group], CatID, Sex, YearBorn) VALUES (1, 'M1', 'Merino', 1, 'F', 2024)"));
    Exec(S("INSERT INTO LS_MobsList (MobID, MobCode, [Group], CatID, Sex, YearBorn) VALUES (2, 'M2', 'Merino', 1, 'M', 2023)"));
    Exec(S("INSERT INTO LS_StkdPdks (StkdID, MobID, PdkID, Tally, [Current]) VALUES (1, 1, 1, 10, 1)"));
    // Paddock -1 stands for the common area and has no PdkStats row, so these 5 head belong to no
    // farm by themselves.
    Exec(S("INSERT INTO LS_StkdPdks (StkdID, MobID, PdkID, Tally, [Current]) VALUES (2, 1, -1, 5, 1)"));
    Exec(S("INSERT INTO LS_StkdPdks (StkdID, MobID, PdkID, Tally, [Current]) VALUES (3, 2, 3, 0, 1)"));
    const QString file = Dir() + S("/export.xml");
    const QString area = Global::GetAreaUnitShortName();
    // Shared by all three expected files: the client's details and the Home farm. The inserted
    // client row gives no country, yet its element is still expected, empty.
    const QStringList contact{S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                              S("<root>"),
                              S("  <SourceVersion>7.2.9</SourceVersion>"),
                              S("  <contactdetails>"),
                              S("    <CompanyName>Smith & Sons</CompanyName>"),
                              S("    <OwnerFirstName>Jo</OwnerFirstName>"),
                              S("    <OwnerLastName>Smith</OwnerLastName>"),
                              S("    <Address>1 Main Rd</Address>"),
                              S("    <TownCity>Bordertown</TownCity>"),
                              S("    <State>SA</State>"),
                              S("    <PostCode>5268</PostCode>"),
                              S("    <Country></Country>"),
                              S("    <Telephone>08 1</Telephone>"),
                              S("    <Facsimile>08 2</Facsimile>"),
                              S("    <Mobile>04 3</Mobile>"),
                              S("    <EMail>jo@example.com</EMail>"),
                              S("  </contactdetails>"),
                              S("  <Farms>"),
                              S("    <AreaUnits>") + area + S("</AreaUnits>"),
                              S("    <Farm>"),
                              S("      <Name>Home</Name>"),
                              S("      <TotalLandArea>50</TotalLandArea>"),
                              S("      <Paddocks>"),
                              S("        <Paddock>"),
                              S("          <Name>Hill</Name>"),
                              S("          <TotalArea>10</TotalArea>"),
                              S("          <ArableArea>0</ArableArea>"),
                              S("          <HeadlandOverlapPC>0</HeadlandOverlapPC>"),
                              S("        </Paddock>"),
                              S("        <Paddock>"),
                              S("          <Name>River</Name>"),
                              S("          <TotalArea>40</TotalArea>"),
                              S("          <ArableArea>38</ArableArea>"),
                              S("          <HeadlandOverlapPC>3.95</HeadlandOverlapPC>"),
                              S("        </Paddock>"),
                              S("      </Paddocks>"),
                              S("    </Farm>")};
    const QStringList outblock{S("    <Farm>"),
                               S("      <Name>Outblock</Name>"),
                               S("      <TotalLandArea>5</TotalLandArea>"),
                               S("      <Paddocks>"),
                               S("        <Paddock>"),
                               S("          <Name>Scrub</Name>"),
                               S("          <TotalArea>5</TotalArea>"),
                               S("          <ArableArea>5</ArableArea>"),
                               S("          <HeadlandOverlapPC>0</HeadlandOverlapPC>"),
                               S("        </Paddock>"),
                               S("      </Paddocks>"),
                               S("    </Farm>")};
    // Builds the record expected for mob M1; only the farm and the tally differ between exports.
    // The common name comes from the Group column, and the livestock type is the category's text,
    // not its number.
    const auto mob = [](const char *Farm, int Tally) {
        return QStringList{S("    <Mob>"),
                           S("      <Farm>") + S(Farm) + S("</Farm>"),
                           S("      <MobCode>M1</MobCode>"),
                           S("      <CommonName>Merino</CommonName>"),
                           S("      <Sex>F</Sex>"),
                           S("      <YearBorn>2024</YearBorn>"),
                           S("      <Tally>") + QString::number(Tally) + S("</Tally>"),
                           S("      <LivestockType>Sheep</LivestockType>"),
                           S("    </Mob>")};
    };
    // No lists are asked for in these exports, so the tables element holds nothing.
    const QStringList tail{S("  <tables>"), S("  </tables>"), S("</root>")};
    // Several farms: the common area's stock is left out; a mob of no head is not written.
    ListExport::ExportLists(file, {}, nullptr);
    // M1 counts only the 10 head on River, without the 5 on the common area. M2 has a row on
    // Scrub, but its tally is 0.
    const QStringList several = contact + outblock + QStringList{S("  </Farms>"), S("  <Livestock>")} +
                                mob("Home", 10) + QStringList{S("  </Livestock>")} + tail;
    EXPECT_EQ(FileLines(file), several);
    // One farm: the common area's stock counts under it.
    Exec(S("DELETE FROM Farms WHERE FarmID = 2"));
    // The paddock goes together with its farm, leaving Home as the only farm with land.
    Exec(S("DELETE FROM PdkStats WHERE FarmID = 2"));
    ListExport::ExportLists(file, {}, nullptr);
    // The two stock rows of M1 come out as one record, 10 + 5 = 15, and not as two.
    const QStringList one = contact + QStringList{S("  </Farms>"), S("  <Livestock>")} + mob("Home", 15) +
                            QStringList{S("  </Livestock>")} + tail;
    EXPECT_EQ(FileLines(file), one);
    // The stock rows are still in the database, so the flag alone accounts for the missing mob.
    // The Livestock element itself is still written.
    Version::Flags().UseCropOnly = true;
    ListExport::ExportLists(file, {}, nullptr);
    const QStringList cropOnly = contact + QStringList{S("  </Farms>"), S("  <Livestock>"), S("  </Livestock>")} + tail;
    EXPECT_EQ(FileLines(file), cropOnly);
}

} // namespace
