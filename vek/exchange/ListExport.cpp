/*
 * Writes the configuration lists to one XML file and prepares what goes into it. ExportLists
 * creates the file, has WriteHeaders put down the contact details, farms, paddocks and mobs, then
 * reads the catalogue's tables one after another through the SQL of GetListSQL and ends with the
 * footers. BuildCatalogue settles beforehand which tables go in and in what order, working on the
 * shared registration list of TableObjects. UpdateFieldsOnExport changes the database and not the
 * file: it fills empty URIs and numbers, and it belongs before ExportLists because the list import
 * turns down records without a URI.
 */
#include "vek/exchange/ListExport.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// Indent is a number of leading spaces. An empty Value still gives the opening and closing tag
// with nothing between, so a reader finds the element even where there is no data.
QString Element(int Indent, const QString &Name, const QString &Value)
{
    return QString(Indent, QLatin1Char(' ')) + QLatin1Char('<') + Name + QLatin1Char('>') + Value + QStringLiteral("</") +
           Name + QLatin1Char('>');
}

// Areas and percentages take the same number text as the program's SQL statements instead of one
// made for the screen.
QString Number(double Value)
{
    return dbUtil::FloatToSQL(Value);
}

// The caller owns the returned query and keeps it for as long as it reads rows. An empty Database
// is handed on as it is.
std::unique_ptr<TovQuery> Open(const QString &SQL, const dbUtil::TBoundValues &Values = {},
                               const QString &Database = QString())
{
    return dbUtil::OpenBoundQuery(SQL, Values, Database);
}

// Gives one row per farm with the summed size of its current paddocks. IsCurrent is in the
// grouping so that HAVING can test it; a farm with no current paddock yields no row and is missing
// from the export.
const char *const kFarmList =
    "SELECT PaddockList.Farm, Sum(PaddockList.[Size]) AS TotalLandArea, PaddockList.FarmID FROM PaddockList "
    "GROUP BY PaddockList.Farm, PaddockList.IsCurrent, PaddockList.FarmID HAVING PaddockList.IsCurrent <> 0 "
    "ORDER BY PaddockList.Farm";
// The parameter A takes the FarmID of the row that kFarmList is standing on, so two farms of the
// same name keep their own paddocks.
const char *const kPdkList =
    "SELECT PaddockList.Pdk, PaddockList.[Size], PaddockList.AArea, PaddockList.SeedArea FROM PaddockList "
    "WHERE PaddockList.IsCurrent <> 0 AND PaddockList.FarmID = :A ORDER BY PaddockList.Pdk";
// Gives one row per mob and paddock with the head standing there now. Stock with PdkID -1 stands
// on no farm's paddock and carries the farm name *Common*. The text ends in a space because one of
// the two ORDER BY texts below is appended to it.
const char *const kMobColumns =
    "SELECT IIf(S.PdkID = -1, '*Common*', P.Farm) AS Farm, P.FarmID, M.MobID, M.MobCode, M.[Group], M.Sex, "
    "M.YearBorn, C.LivestockType, S.PdkID, P.Pdk, Sum(S.Tally) AS Tally "
    "FROM ((LS_StkdPdks AS S RIGHT JOIN LS_MobsList AS M ON S.MobID = M.MobID) "
    "INNER JOIN LS_Categories AS C ON M.CatID = C.CatID) LEFT JOIN PaddockList AS P ON S.PdkID = P.PdkID "
    "GROUP BY IIf(S.PdkID = -1, '*Common*', P.Farm), P.FarmID, M.MobID, M.MobCode, M.[Group], M.Sex, M.YearBorn, "
    "C.LivestockType, S.PdkID, P.Pdk, S.[Current] HAVING Sum(S.Tally) > 0 AND S.[Current] <> 0 ";
// Used with several farms: the farm comes before the mob, so the rows of one mob on one farm lie
// next to each other. WriteHeaders compares neighbouring rows only and would split a mob under
// another order.
const char *const kMobOrder =
    "ORDER BY 1, P.FarmID, M.MobID, M.MobCode, M.[Group], M.Sex, M.YearBorn, C.LivestockType, S.PdkID, P.Pdk";
// Used with a single farm: the mob comes first, so its common rows lie next to its paddock rows
// and can be added into one tally.
const char *const kMobOrder2 =
    "ORDER BY M.MobID, M.MobCode, 1, P.FarmID, M.[Group], M.Sex, M.YearBorn, C.LivestockType, S.PdkID, P.Pdk";

} // namespace

// Writes everything that stands before the first list. The root and tables elements are still open
// when it returns, since ExportLists puts the table contents inside them.
void TXMLListExport::WriteHeaders()
{
    // Every character of the lists is kept for the list import, which reads the declared encoding.
    Utf8 = true;
    // The encoding named here has to agree with the Utf8 flag set above; with one changed and not
    // the other, a reader would misread accented letters.
    WriteLine(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    WriteLine(QStringLiteral("<root>"));
    WriteLine(QStringLiteral("  <SourceVersion>7.2.9</SourceVersion>"));
    WriteLine(QStringLiteral("  <contactdetails>"));
    {
        // The inner braces end this query on the client database before the farm queries start.
        // The client is picked by the current client ID, so the right client must be selected
        // before the export.
        const auto c = Open(QStringLiteral("SELECT * FROM ClientBudget WHERE ID = :ID"),
                            {{QStringLiteral("ID"), MultiClient::CurrentClientID}}, QStringLiteral("VEKCBLocal"));
        // A client without a ClientBudget row gives empty texts, and the contact elements are
        // still written in full.
        const auto text = [&c](const char *Column) {
            return c->IsEmpty() ? QString() : c->FieldByName(QLatin1String(Column))->AsString();
        };
        // Element names and column names differ in places: CompanyName is filled from ChildName
        // and TownCity from Address2.
        WriteLine(Element(4, QStringLiteral("CompanyName"), text("ChildName")));
        WriteLine(Element(4, QStringLiteral("OwnerFirstName"), text("ContactFirstName")));
        WriteLine(Element(4, QStringLiteral("OwnerLastName"), text("ContactLastName")));
        WriteLine(Element(4, QStringLiteral("Address"), text("Address1")));
        WriteLine(Element(4, QStringLiteral("TownCity"), text("Address2")));
        WriteLine(Element(4, QStringLiteral("State"), text("State")));
        WriteLine(Element(4, QStringLiteral("PostCode"), text("PostCode")));
        // No column is read for the country; the element is kept, but empty.
        WriteLine(Element(4, QStringLiteral("Country"), QString()));
        WriteLine(Element(4, QStringLiteral("Telephone"), text("Phone")));
        WriteLine(Element(4, QStringLiteral("Facsimile"), text("Fax")));
        WriteLine(Element(4, QStringLiteral("Mobile"), text("Mobile")));
        WriteLine(Element(4, QStringLiteral("EMail"), text("Email")));
    }
    WriteLine(QStringLiteral("  </contactdetails>"));
    WriteLine(QStringLiteral("  <Farms>"));
    // The unit is written once, ahead of the farms, and not repeated at the single areas.
    WriteLine(Element(4, QStringLiteral("AreaUnits"), Global::GetAreaUnitShortName()));
    const auto farms = Open(QLatin1String(kFarmList));
    for (farms->First(); !farms->Eof(); farms->Next()) {
        WriteLine(QStringLiteral("    <Farm>"));
        WriteLine(Element(6, QStringLiteral("Name"), farms->FieldByName(QStringLiteral("Farm"))->AsString()));
        WriteLine(Element(6, QStringLiteral("TotalLandArea"),
                          Number(farms->FieldByName(QStringLiteral("TotalLandArea"))->AsFloat())));
        WriteLine(QStringLiteral("      <Paddocks>"));
        // One query per farm, opened inside the loop and released before the next farm is read.
        const auto pdks = Open(QLatin1String(kPdkList),
                               {{QStringLiteral("A"), farms->FieldByName(QStringLiteral("FarmID"))->AsInteger()}});
        for (pdks->First(); !pdks->Eof(); pdks->Next()) {
            const double arable = pdks->FieldByName(QStringLiteral("AArea"))->AsFloat();
            const double seeded = pdks->FieldByName(QStringLiteral("SeedArea"))->AsFloat();
            // The seeded area beyond the arable area as a percentage, rounded to two decimals by
            // scaling up by 100 and down again. With 30 arable and 31 seeded, 1 / 30 gives 3.333
            // percent, 333.3 is rounded to 333 and 3.33 is written; with 40 and 38 the result is
            // -5. An arable area of 0 gives 0, which avoids the division.
            const double overlap = arable == 0 ? 0 : std::round((seeded - arable) / arable * 100 * 100) / 100;
            WriteLine(QStringLiteral("        <Paddock>"));
            WriteLine(Element(10, QStringLiteral("Name"), pdks->FieldByName(QStringLiteral("Pdk"))->AsString()));
            WriteLine(Element(10, QStringLiteral("TotalArea"), Number(pdks->FieldByName(QStringLiteral("Size"))->AsFloat())));
            WriteLine(Element(10, QStringLiteral("ArableArea"), Number(arable)));
            WriteLine(Element(10, QStringLiteral("HeadlandOverlapPC"), Number(overlap)));
            WriteLine(QStringLiteral("        </Paddock>"));
        }
        WriteLine(QStringLiteral("      </Paddocks>"));
        WriteLine(QStringLiteral("    </Farm>"));
    }
    WriteLine(QStringLiteral("  </Farms>"));
    WriteLine(QStringLiteral("  <Livestock>"));
    // A crop-only version still gets the Livestock element, just without mobs in it.
    if (!Version::Flags().UseCropOnly) {
        // The number of farms decides how common stock is treated. With exactly one farm it can be
        // counted there; with several it belongs to no farm in particular and is left out.
        const auto farmNames = Open(QStringLiteral("Select Farm from Farms"));
        const bool oneFarm = farmNames->RecordCount() == 1;
        // The name comes from Farms and not from the mob rows, because the first row of a mob may
        // be a common one that carries *Common* as its farm.
        const QString theFarm = oneFarm ? farmNames->Field(0)->AsString() : QString();
        // The row order has to fit the grouping used below, so both depend on the same oneFarm
        // flag.
        const auto mobs = Open(QLatin1String(kMobColumns) + QLatin1String(oneFarm ? kMobOrder2 : kMobOrder));
        mobs->First();
        while (!mobs->Eof()) {
            const int mob = mobs->FieldByName(QStringLiteral("MobID"))->AsInteger();
            const int farm = mobs->FieldByName(QStringLiteral("FarmID"))->AsInteger();
            // With several farms a group must not begin on a common row. The row is stepped over
            // here because the grouping loop further down does the advancing in the other cases.
            if (!oneFarm && mobs->FieldByName(QStringLiteral("PdkID"))->AsInteger() == -1) {
                mobs->Next();
                continue;
            }
            // The describing values are taken from the first row of the group, before the inner
            // loop moves the cursor past it.
            const QString farmName = oneFarm ? theFarm : mobs->FieldByName(QStringLiteral("Farm"))->AsString();
            const QString code = mobs->FieldByName(QStringLiteral("MobCode"))->AsString();
            const QString group = mobs->FieldByName(QStringLiteral("Group"))->AsString();
            const QString sex = mobs->FieldByName(QStringLiteral("Sex"))->AsString();
            const QString born = mobs->FieldByName(QStringLiteral("YearBorn"))->AsString();
            const int type = mobs->FieldByName(QStringLiteral("LivestockType"))->AsInteger();
            double tally = 0;
            // Adds up neighbouring rows of the same mob, and of the same farm if there are
            // several. With one farm, 120 head in a paddock and 30 on common ground give one mob
            // of 150. With two farms, 60 on the first, 40 on the second and 30 on common ground
            // give two mobs of 60 and 40. The loop leaves the cursor on the first row of the next
            // group, so the outer loop needs no Next of its own.
            while (!mobs->Eof() && mobs->FieldByName(QStringLiteral("MobID"))->AsInteger() == mob &&
                   (oneFarm || mobs->FieldByName(QStringLiteral("FarmID"))->AsInteger() == farm)) {
                // With several farms, a common row whose FarmID reads the same as the group's is
                // stepped over but not counted.
                if (oneFarm || mobs->FieldByName(QStringLiteral("PdkID"))->AsInteger() != -1)
                    tally += mobs->FieldByName(QStringLiteral("Tally"))->AsFloat();
                mobs->Next();
            }
            // The query lets through any positive sum, so less than one whole head is sorted out
            // here. The cursor has already moved on, which is why a plain continue does not repeat
            // the group.
            if (tally < 1)
                continue;
            WriteLine(QStringLiteral("    <Mob>"));
            WriteLine(Element(6, QStringLiteral("Farm"), farmName));
            WriteLine(Element(6, QStringLiteral("MobCode"), code));
            WriteLine(Element(6, QStringLiteral("CommonName"), group));
            WriteLine(Element(6, QStringLiteral("Sex"), sex));
            WriteLine(Element(6, QStringLiteral("YearBorn"), born));
            // The conversion cuts the fraction and does not round: 12.7 head are written as 12.
            WriteLine(Element(6, QStringLiteral("Tally"), QString::number(qint64(tally))));
            WriteLine(Element(6, QStringLiteral("LivestockType"), ListExport::LivestockTypeText(type)));
            WriteLine(QStringLiteral("    </Mob>"));
        }
    }
    WriteLine(QStringLiteral("  </Livestock>"));
    WriteLine(QStringLiteral("  <tables>"));
}

namespace ListExport {

// The text is written to the file as it stands, so changing a word here changes the file's content
// for whoever reads it.
QString LivestockTypeText(int Type)
{
    switch (Type) {
    case 1:
        return QStringLiteral("Sheep");
    case 2:
        return QStringLiteral("Horses");
    case 3:
        return QStringLiteral("Goats");
    case 4:
        return QStringLiteral("Pigs");
    case 99:
        return QStringLiteral("Other");
    default:
        return QStringLiteral("Cattle");
    }
}

// The registration calls fill one list that the whole program shares. It is emptied first so that
// nothing left from another use slips in, and the result is handed back as a separate list.
QList<TableObjects::TTableObject> BuildCatalogue(bool AllLists, bool Crops, bool Livestock, bool Consumables,
                                                 bool NumericTags, bool LabTests)
{
    TableObjects::TableObjectList().clear();
    // The guard empties the shared list on every way out, also when a registration raises.
    const auto clear = qScopeGuard([] { TableObjects::TableObjectList().clear(); });
    // The order of these five blocks becomes the order of the tables in the file. The importer
    // works in file order and looks names up in rows already present, so a table that others refer
    // to has to come before them.
    if (AllLists || NumericTags)
        TableObjects::RegisterNumericTagTables();
    if (AllLists || Consumables)
        TableObjects::RegisterConsumableListTables();
    if (AllLists || Livestock)
        TableObjects::RegisterLivestockListTables();
    if (AllLists || Crops)
        TableObjects::RegisterCroppingListTables();
    if (AllLists || LabTests)
        TableObjects::RegisterTestTables();
    // The copy is taken while the shared list is still filled; the guard clears that list only on
    // return.
    QList<TableObjects::TTableObject> catalogue = TableObjects::TableObjectList();
    // The exclusions come from the table list as names. Without such a list nothing is taken out.
    const std::unique_ptr<TStringList> excluded =
        Global::GetTableList(QStringLiteral("IsImportExportConfigListsExcl <> 0"));
    if (excluded)
        for (int i = 0; i < excluded->Count(); ++i)
            catalogue.removeIf([name = excluded->Strings(i).trimmed()](const TableObjects::TTableObject &o) {
                // Names are compared without regard to case and after trimming, so the spelling in
                // the table list need not match the registered one.
                return o.TableName.compare(name, Qt::CaseInsensitive) == 0;
            });
    return catalogue;
}

// Chooses the statement by table name, ignoring case. Listed tables carry the names behind their
// foreign keys, because IDs differ from one database to the next and the importer finds its own
// IDs by those names.
void GetListSQL(const QString &TableName, QString &SQL)
{
    // The column names and aliases here become the element names that the import writers ask for,
    // such as AppUnit, LSActivity or Unitname, so renaming one breaks its look-up. An INNER JOIN
    // leaves out a row whose partner is missing; the LEFT JOINs of Consumables and Packages keep
    // such a row with an empty name. PABR and LS_StockNumbers are also cut down by a WHERE.
    static const struct {
        const char *Table, *SQL;
    } lists[] = {
        {"CropLTGSGuide",
         "SELECT GrowthStagesMaster.Stage, LeafTest.LongName, CropVarieties.Variety, CropLTGSGuide.LowValue, "
         "CropLTGSGuide.HighValue, CropLTGSGuide.uri FROM ((CropLTGSGuide INNER JOIN CropVarieties ON "
         "CropLTGSGuide.VarietyID = CropVarieties.VarietyID) INNER JOIN GrowthStagesMaster ON CropLTGSGuide.GrowthId = "
         "GrowthStagesMaster.GrowthID) INNER JOIN LeafTest ON CropLTGSGuide.ItemID = LeafTest.Id"},
        {"CropSTGSGuide",
         "SELECT GrowthStagesMaster.Stage, CropVarieties.Variety, SapTest.LongName, CropSTGSGuide.LowValue, "
         "CropSTGSGuide.HighValue, CropSTGSGuide.uri FROM ((CropSTGSGuide INNER JOIN CropVarieties ON "
         "CropSTGSGuide.VarietyID = CropVarieties.VarietyID) INNER JOIN GrowthStagesMaster ON CropSTGSGuide.GrowthId = "
         "GrowthStagesMaster.GrowthID) INNER JOIN SapTest ON CropSTGSGuide.ItemID = SapTest.Id"},
        {"CropMIGSGuide",
         "SELECT GrowthStagesMaster.Stage, CropVarieties.Variety, CMonItemsMaster.Item, CropMIGSGuide.LowValue, "
         "CropMIGSGuide.HighValue, CropMIGSGuide.uri FROM ((CropMIGSGuide INNER JOIN CropVarieties ON "
         "CropMIGSGuide.VarietyID = CropVarieties.VarietyID) INNER JOIN GrowthStagesMaster ON CropMIGSGuide.GrowthId = "
         "GrowthStagesMaster.GrowthID) INNER JOIN CMonItemsMaster ON CropMIGSGuide.ItemId = CMonItemsMaster.ItemID"},
        {"LS_SubCats",
         "SELECT LS_Categories.Category, LS_SubCats.SubCatID, LS_SubCats.SubCategory, LS_SubCats.MaxReportYears, "
         "LS_SubCats.OmitFirstYear, LS_SubCats.SexMales, LS_SubCats.ShortName, LS_SubCats.uri FROM LS_SubCats INNER "
         "JOIN LS_Categories ON LS_SubCats.CatID = LS_Categories.CatID"},
        {"LS_SRSubCats",
         "SELECT LS_Categories.Category, LS_SRSubCats.SRSubCatID, LS_SRSubCats.SRSubCategory, "
         "LS_SRSubCats.MaxReportYears, LS_SRSubCats.OmitFirstYear, LS_SRSubCats.SexMales, LS_SRSubCats.ShortName, "
         "LS_SRSubCats.ReportOrder, LS_SRSubCats.uri FROM LS_SRSubCats INNER JOIN LS_Categories ON "
         "LS_Categories.CatID = LS_SRSubCats.SRCatID"},
        {"LS_MobsList",
         "SELECT LS_MobsList.*, LS_Categories.Category, LS_SubCats.SubCategory FROM (LS_MobsList INNER JOIN "
         "LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) INNER JOIN LS_SubCats ON (LS_MobsList.SubCatId = "
         "LS_SubCats.SubCatID) AND (LS_MobsList.CatID = LS_SubCats.CatID)"},
        {"PestList",
         "SELECT CropNames.CropName, Targetslist.ItemName, PestList.uri FROM (PestList INNER JOIN CropNames ON "
         "PestList.CropID = CropNames.CropID) INNER JOIN Targetslist ON PestList.PestID = Targetslist.ItemID"},
        {"HarvestClasses",
         "SELECT CropNames.CropName, HarvestClasses.Class, HarvestClasses.Formulae, HarvestClasses.BasePrice, "
         "HarvestClasses.ACCode, HarvestClasses.CACode, HarvestClasses.MergeJobNo, HarvestClasses.uri FROM "
         "HarvestClasses INNER JOIN CropNames ON HarvestClasses.CropID = CropNames.CropID"},
        {"CropVarieties",
         "SELECT CropNames.CropName, CropVarieties.VarietyID, CropVarieties.Variety, CropVarieties.ShortName, "
         "CropVarieties.CACode, CropVarieties.ACCode, CropVarieties.SeedCost, CropVarieties.SeedCostUnit, "
         "CropVarieties.IsCurrent, CropVarieties.stLineStyle, CropVarieties.stLineWidth, CropVarieties.stLineColor, "
         "CropVarieties.stFillStyle, CropVarieties.stFillColor, CropVarieties.stFillChar, CropVarieties.stFontID, "
         "CropVarieties.stFontColor, CropVarieties.stFontHeight, CropVarieties.stFontUnits, "
         "CropVarieties.stFontOrientation, CropVarieties.stFontEscapement, CropVarieties.stFontStyle, "
         "CropVarieties.uri FROM CropVarieties INNER JOIN CropNames ON CropVarieties.CropID = CropNames.CropID"},
        {"FertNutrList",
         "SELECT Consumables.Consumable, MasterNutrients.Nutrient, FertNutrList.[Percent], FertNutrList.uri FROM "
         "(FertNutrList INNER JOIN Consumables ON FertNutrList.ConId = Consumables.ConID) INNER JOIN MasterNutrients "
         "ON FertNutrList.NutrientID = MasterNutrients.NutrientID"},
        {"CropNutrRemoved",
         "SELECT Cropnames.Cropname, MasterNutrients.Nutrient, CropNutrRemoved.Amount, CropNutrRemoved.uri FROM "
         "(CropNutrRemoved INNER JOIN Cropnames ON CropNutrRemoved.CropId = Cropnames.CropID) INNER JOIN "
         "MasterNutrients ON CropNutrRemoved.NutrientID = MasterNutrients.NutrientID"},
        {"HarvMonSel",
         "SELECT Cropnames.Cropname, HarvMonMaster.Item, HarvMonSel.uri FROM (HarvMonSel INNER JOIN Cropnames ON "
         "HarvMonSel.CropID = Cropnames.CropID) INNER JOIN HarvMonMaster ON HarvMonSel.HarvMonID = "
         "HarvMonMaster.HarvMonID"},
        {"Consumables",
         "SELECT Consumables.*, Units.LongUnit AS AppUnit, Units_1.LongUnit AS PurchUnit, Units_2.LongUnit AS "
         "SundUnit, LS_Activity.Activity AS LSActivity, GrowthStagesMaster.Stage AS RestrictedGrowthStage FROM "
         "((((Consumables LEFT JOIN LS_Activity ON Consumables.ActivityId = LS_Activity.ActivityID) LEFT JOIN Units "
         "ON Consumables.ApplUnits = Units.UnitID) LEFT JOIN Units AS Units_1 ON Consumables.PurchUnits = "
         "Units_1.UnitID) LEFT JOIN Units AS Units_2 ON Consumables.SundUnitId = Units_2.UnitID) LEFT JOIN "
         "GrowthStagesMaster ON Consumables.RestrictionOnUseGrowthID = GrowthStagesMaster.GrowthID"},
        {"ConsumablesActiveIngredients",
         "SELECT ConsumablesActiveIngredients.*, Consumables.Consumable FROM ConsumablesActiveIngredients INNER JOIN "
         "Consumables ON ConsumablesActiveIngredients.ConID = Consumables.ConID"},
        {"Packages",
         "SELECT Packages.*, Units.LongUnit AS Unitname FROM Packages LEFT JOIN Units ON Packages.UnitID = "
         "Units.UnitID"},
        {"PerennialCrops",
         "SELECT PerennialCrops.Area, PerennialCrops.CropYear, PerennialCrops.NumOfRows, PerennialCrops.RowSpacing, "
         "PerennialCrops.AvRowLength, PerennialCrops.PlantsPerMetre, PerennialCrops.TotalPlants, "
         "PerennialCrops.MapLinkID, PerennialCrops.RetiredYear, PerennialCrops.[Current], PerennialCrops.Rootstock, "
         "PerennialCrops.Clone, PerennialCrops.MergeJobNo, PerennialCrops.AutoRecID, CropNames.CropName, "
         "CropVarieties.Variety, PdkStats.Pdk, PerennialCrops.uri FROM ((PerennialCrops INNER JOIN CropNames ON "
         "PerennialCrops.CropID = CropNames.CropID) INNER JOIN CropVarieties ON (PerennialCrops.VarietyID = "
         "CropVarieties.VarietyID) AND (PerennialCrops.CropID = CropVarieties.CropID)) INNER JOIN PdkStats ON "
         "PerennialCrops.PdkID = PdkStats.PdkID"},
        {"LS_ActMethod",
         "SELECT LS_Activity.Activity, LS_Method.Method, LS_ActMethod.CostPerHead, LS_ActMethod.uri FROM "
         "(LS_ActMethod INNER JOIN LS_Activity ON LS_ActMethod.ActivityId = LS_Activity.ActivityID) INNER JOIN "
         "LS_Method ON LS_ActMethod.MethodId = LS_Method.MethodID"},
        {"CMonItems",
         "SELECT CMonItems.*, CropNames.CropName, CMonItemsMaster.Item, GrowthStagesMaster.Stage FROM ((CMonItems "
         "INNER JOIN CropNames ON CMonItems.CropID = CropNames.CropID) LEFT JOIN GrowthStagesMaster ON "
         "CMonItems.GrowthID = GrowthStagesMaster.GrowthID) INNER JOIN CMonItemsMaster ON CMonItems.ItemId = "
         "CMonItemsMaster.ItemID"},
        {"GrowthStages",
         "SELECT GrowthStages.*, CropNames.CropName, GrowthStagesMaster.Stage FROM (GrowthStages INNER JOIN "
         "CropNames ON GrowthStages.CropID = CropNames.CropID) INNER JOIN GrowthStagesMaster ON GrowthStages.GrowthID "
         "= GrowthStagesMaster.GrowthID"},
        {"Vit_Clones",
         "SELECT Vit_Clones.*, CropVarieties.Variety FROM Vit_Clones INNER JOIN CropVarieties ON Vit_Clones.VarietyID "
         "= CropVarieties.VarietyID"},
        {"PABR", "SELECT * FROM PABR WHERE PABRID > 0"},
        {"LS_StockNumbers",
         "SELECT LS_StockNumbers.JobNo, LS_Categories.Category, LS_SRSubCats.SRSubCategory, "
         "LS_StockNumbers.YearNumber, LS_StockNumbers.TheDate, LS_StockNumbers.TallyChangeType, "
         "LS_StockNumbers.TallyChange, LS_StockNumbers.URI FROM (LS_StockNumbers INNER JOIN LS_SRSubCats ON "
         "(LS_StockNumbers.SRCatID = LS_SRSubCats.SRCatID) AND (LS_StockNumbers.SRSubCatID = LS_SRSubCats.SRSubCatID)) "
         "INNER JOIN LS_Categories ON LS_StockNumbers.SRCatID = LS_Categories.CatID WHERE "
         "LS_StockNumbers.TallyChangeType = 6"},
        {"LS_SRDefaultEstDeaths",
         "SELECT LS_Categories.Category, LS_SRSubCats.SRSubCategory, LS_SRDefaultEstDeaths.YearNumber, "
         "LS_SRDefaultEstDeaths.Pcnt, LS_SRDefaultEstDeaths.URI FROM (LS_SRDefaultEstDeaths INNER JOIN LS_SRSubCats "
         "ON (LS_SRDefaultEstDeaths.SRSubCatID = LS_SRSubCats.SRSubCatID) AND (LS_SRDefaultEstDeaths.SRCatID = "
         "LS_SRSubCats.SRCatID)) INNER JOIN LS_Categories ON LS_SRDefaultEstDeaths.SRCatID = LS_Categories.CatID"},
    };
    for (const auto &l : lists)
        if (TableName.compare(QLatin1String(l.Table), Qt::CaseInsensitive) == 0) {
            SQL = QLatin1String(l.SQL);
            return;
        }
    // A table not listed above is read whole with its own columns. The brackets allow names that
    // would otherwise clash with SQL words.
    SQL = QStringLiteral("SELECT * FROM [") + TableName + QStringLiteral("];");
}

// Works table by table and column by column, with one transaction for each column. If a column
// fails, its own changes are rolled back and the run ends, while the columns finished before it
// stay filled.
void UpdateFieldsOnExport(const QStringList &Tables, const QStringList &Fields, TProgress *Progress)
{
    if (Progress) {
        Progress->setMaximum(100);
        Progress->setProgress(0);
    }
    // Runs on success and after an error alike, so the bar does not stay half full.
    const auto done = qScopeGuard([Progress] {
        if (Progress)
            Progress->setProgress(0);
        Global::RefreshActiveForm(false);
    });
    try {
        for (int t = 0; t < Tables.size(); ++t) {
            const QString table = Tables[t];
            TovQuery structure;
            structure.SetDatabaseName(dbUtil::CurrentDataAlias);
            // The condition 1 = 0 returns no rows but still the columns, which is all that is
            // needed to look at names and types.
            structure.SetSQL(QStringLiteral("select * from [") + table + QStringLiteral("] where 1 = 0"));
            try {
                structure.Open();
            } catch (const std::exception &) {
                // The engine's own error is replaced by one that names the table. It is caught at
                // the end of this method and ends the whole run.
                throw EDatabaseError(QStringLiteral("Unknown table : ") + table);
            }
            for (const QString &name : Fields) {
                // A table without this column is normal and passed over, so one list of field
                // names serves all the tables.
                TField *column = structure.FindField(name);
                if (!column)
                    continue;
                QString condition;
                // The column type decides what counts as missing: null or empty for text, null or
                // 0 for numbers. For the column URI the text condition becomes isnull(URI) or URI
                // = "", since both places of %1 take the name.
                switch (column->DataType()) {
                case ftString:
                case ftWideString:
                case ftFixedChar:
                case ftMemo:
                    condition = QStringLiteral(" (isnull(%1) or (%1 = \"\")) ").arg(column->FieldName());
                    break;
                case ftSmallint:
                case ftInteger:
                case ftWord:
                case ftLargeint:
                case ftAutoInc:
                case ftFloat:
                case ftCurrency:
                case ftBCD:
                    condition = QStringLiteral(" (isnull(%1) or (%1 = 0 )) ").arg(column->FieldName());
                    break;
                default:
                    break;
                }
                // Dates and other types get no condition and are left alone. Without this test
                // every row of the table would be selected and overwritten.
                if (condition.isEmpty())
                    continue;
                // One pass per column: a row missing only this value gets it, whatever else it holds.
                const bool isURI = name.compare(QStringLiteral("URI"), Qt::CaseInsensitive) == 0;
                TovQuery rows;
                rows.SetDatabaseName(dbUtil::CurrentDataAlias);
                rows.SetSQL(QStringLiteral("select * from [") + table + QStringLiteral("] where") + condition);
                // The rows are edited through the query itself, which needs a live result.
                rows.SetRequestLive(true);
                try {
                    rows.Open();
                } catch (const std::exception &) {
                    // Rows that cannot be read for this column are passed over without a message,
                    // and the run goes on with the next column.
                    continue;
                }
                TDatabase &db = *rows.Database();
                // A transaction already begun by the caller is joined and left for the caller to
                // end; commit and rollback below apply to an own one only.
                const bool own = !db.InTransaction();
                if (own)
                    db.StartTransaction();
                try {
                    for (rows.First(); !rows.Eof(); rows.Next()) {
                        rows.Edit();
                        TField *f = rows.FieldByName(column->FieldName());
                        // The kind of value goes by the column's name and not by its type: URI
                        // gets a generated text, any other column the next number of the primary
                        // ID counter.
                        if (isURI)
                            f->SetAsString(URI::GenerateURI());
                        else
                            f->SetAsInteger(Formulae::GetNextPrimaryID());
                        rows.Post();
                    }
                    if (own)
                        db.Commit();
                } catch (...) {
                    if (own && db.InTransaction())
                        db.Rollback();
                    throw;
                }
            }
            // The bar follows whole tables: after 2 of 8 it stands at 25.
            if (Progress)
                Progress->setProgress(int(Global::SafeDivide(t + 1, Tables.size()) * 100));
        }
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("UpdateFieldsOnExport()"));
    }
}

// Errors are not caught here: they reach the caller after the file has been closed.
void ExportLists(const QString &FileName, const QList<TableObjects::TTableObject> &Catalogue, TProgress *Progress)
{
    if (Progress) {
        Progress->setMaximum(100);
        Progress->setProgress(0);
    }
    TXMLListExport xml;
    xml.CreateXMLFile(FileName);
    // Set up after the file exists, so that it is closed on every way out.
    const auto close = qScopeGuard([&xml] { xml.CloseXMLFile(); });
    xml.WriteHeaders();
    for (int i = 0; i < Catalogue.size(); ++i) {
        QString sql;
        GetListSQL(Catalogue[i].TableName, sql);
        TQuery query;
        query.SetDatabaseName(dbUtil::CurrentDataAlias);
        query.SetSQL(sql);
        TRowReader rows(query);
        // The element that holds the rows gets the catalogue's table name, which is what the
        // importer compares with its own list.
        xml.ExportTableContents(Catalogue[i].TableName, rows);
        if (Progress)
            Progress->setProgress(int(Global::SafeDivide(i + 1, Catalogue.size()) * 100));
        Global::RefreshActiveForm(true);
    }
    // Written only when every table went through. A run broken off by an error leaves a file
    // without its ending, which the importer can tell from a whole one.
    xml.WriteFooters();
}

} // namespace ListExport
