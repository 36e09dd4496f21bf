/*
 * Fills a program-wide catalogue of list tables and answers small questions about the current
 * dataset, its station and a chosen client. The Register functions hold their groups as literal
 * rows, which pass through AddRows to AddTableObject and end in the one list behind
 * TableObjectList. That list outlives the calls and refuses repeated table names, so the order in
 * which groups are registered decides which row stays. The station and export lookups query
 * through dbUtil and give a fixed value when no row is found. TXMLExportToKVS adapts the shared
 * XML writer with its own opening lines and date form.
 */
#include "vek/backup/TableObjects.h"

#include "vek/clients/MultiClient.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

namespace TableObjects {

namespace {

// One row of a registration table: table, name field, key field, code field, whole table.
struct TRow {
    // The four texts share one type, so the compiler accepts them in any order; keep this sequence
    // when adding a row.
    const char *Table, *Name, *Key, *Code;
    bool Whole;
};

// Registers the rows in the order given, all marked as list tables by the last argument. A row
// whose table is already in the catalogue is passed over silently, so registering a group twice
// adds nothing.
void AddRows(std::initializer_list<TRow> Rows)
{
    for (const TRow &r : Rows)
        AddTableObject(QString::fromLatin1(r.Table), QString::fromLatin1(r.Name), QString::fromLatin1(r.Key),
                       QString::fromLatin1(r.Code), r.Whole, true);
}

} // namespace

QList<TTableObject> &TableObjectList()
{
    // Built on the first call and kept until the program ends. Callers get the list itself, not a
    // copy, so a clear or an append through the reference is seen by all of them.
    static QList<TTableObject> list;
    return list;
}

void AddTableObject(const QString &TableName, const QString &NameField, const QString &KeyField,
                    const QString &CodeField, bool ExportWholeTable, bool IsListTable)
{
    // A second row for a table is dropped whole, not merged: once Units stands with LongUnit, a
    // later Units row with Unit changes nothing.
    for (const TTableObject &o : TableObjectList())
        if (o.TableName.compare(TableName, Qt::CaseInsensitive) == 0)
            return;
    TableObjectList() << TTableObject{TableName, NameField, KeyField, CodeField, ExportWholeTable, IsListTable};
}

void RegisterNumericTagTables()
{
    // This row and LS_HarvestTypes are the only ones that name a code field; this one has no key
    // field.
    AddRows({{"NumericTags", "NumericTag", "", "CACode", false}});
}

void RegisterConsumableListTables()
{
    // Units goes by LongUnit here and in RegisterDatasetExchangeTables, but by Unit in the
    // livestock and cropping groups. When such groups are combined, the one registered first
    // settles the name field.
    AddRows({{"Units", "LongUnit", "UnitID", "", false},
             {"Packages", "", "", "", false},
             {"MasterNutrients", "Nutrient", "NutrientID", "", false}});
    // The row equals the one in RegisterLivestockListTables, so for this table it makes no
    // difference which group comes first.
    if (Version::Flags().UseLivestock)
        AddRows({{"LS_Activity", "Activity", "ActivityID", "", true}});
    AddRows({{"GrowthStagesMaster", "Stage", "GrowthID", "", false},
             {"Consumables", "", "", "", false},
             {"ConsumablesActiveIngredients", "", "ConID", "", false},
             {"FertNutrList", "", "", "", false}});
}

void RegisterLivestockListTables()
{
    // The LS_ and QV_ rows ask for whole-table export; the six others, such as Farms and Units, do
    // not.
    AddRows({{"Farms", "Farm", "FarmID", "", false},
             {"PdkStats", "Pdk", "PdkID", "", false},
             {"Units", "Unit", "UnitID", "", false},
             {"LS_Categories", "", "CatID", "", true},
             {"LS_SubCats", "", "SubCatID", "", true},
             {"LS_MobsList", "", "MobID", "", true},
             {"LS_Activity", "Activity", "ActivityID", "", true},
             {"LS_HarvestTypes", "Item", "HarvestID", "CACode", true},
             {"LS_Method", "Method", "MethodID", "", true},
             {"LS_ActMethod", "", "", "", true},
             {"LS_SaleClasses", "ClassName", "SaleClassID", "", true},
             {"LS_WoolList", "Descr", "WoolBrandID", "", true},
             {"InvSuppliers", "Supplier", "SupplierID", "", false},
             {"QV_Breeds", "Breed", "BreedID", "", true},
             {"QV_OtherCharges", "OtherCharges", "OtherChargesID", "", true},
             {"QV_Stations", "Station", "StationID", "", true},
             {"QV_TransportModes", "Mode", "ModeID", "", true},
             {"QV_Yards", "Yard", "YardID", "", true},
             {"LS_SRSubCats", "", "SRSubCatID", "", true},
             {"LS_StockNumbers", "", "", "", true},
             {"LS_SRDefaultEstDeaths", "", "", "", true},
             {"LabrList", "LabrName", "LabrID", "", false},
             {"HarDsLst", "Destination", "HarvDestID", "", false}});
}

void RegisterCroppingListTables()
{
    // The six tables shared with the livestock group have identical rows there, so registering
    // both groups in either order gives the same entries for them. Temperatures uses
    // WeatherStationID as both name and key field.
    AddRows({{"Farms", "Farm", "FarmID", "", false},
             {"PdkStats", "Pdk", "PdkID", "", false},
             {"Units", "Unit", "UnitID", "", false},
             {"CropNames", "CropName", "CropID", "", false},
             {"CropVarieties", "", "VarietyID", "", false},
             {"PerennialCrops", "", "", "", false},
             {"PerennialRowSections", "", "", "", false},
             {"PerennialRowDetail", "", "", "", false},
             {"CMonItemsMaster", "Item", "ItemID", "", false},
             {"GrowthStagesMaster", "Stage", "GrowthID", "", false},
             {"HarvestClasses", "", "", "", false},
             {"HarvMonMaster", "Item", "HarvMonID", "", false},
             {"MasterNutrients", "Nutrient", "NutrientID", "", false},
             {"SoilList", "Soil", "SoilID", "", false},
             {"TargetsList", "ItemName", "ItemID", "", false},
             {"PestList", "", "", "", false},
             {"MachOps", "Description", "MachOpID", "", false},
             {"WorkList", "Method", "MethodID", "", false},
             {"CropLTGSGuide", "", "", "", false},
             {"CropMIGSGuide", "", "", "", false},
             {"CropSTGSGuide", "", "", "", false},
             {"CropNutrRemoved", "", "", "", false},
             {"HarvMonSel", "", "", "", false},
             {"PumpList", "Pump", "PumpID", "", false},
             {"CMonItems", "", "", "", false},
             {"GrowthStages", "", "", "", false},
             {"PestStages", "PestStage", "PestStageID", "", false},
             {"Vit_RootStocks", "Rootstock", "RootstockID", "", false},
             {"Vit_Clones", "", "", "", false},
             {"InvSuppliers", "Supplier", "SupplierID", "", false},
             {"Projects", "ProjectName", "ProjectID", "", false},
             {"RecommendationNotesTemplates", "TemplateName", "TemplateID", "", false},
             {"OtherCostItems", "OtherCostName", "OtherCostID", "", false},
             {"WeatherStationTypes", "WeatherStationType", "WeatherStationTypeID", "", false},
             {"Temperatures", "WeatherStationID", "WeatherStationID", "", false},
             {"SprayNozzles", "Nozzle", "NozzleID", "", false},
             {"LabrList", "LabrName", "LabrID", "", false},
             {"HarDsLst", "Destination", "HarvDestID", "", false}});
}

void RegisterDatasetExchangeTables()
{
    // Rows shared with the cropping group are the same there except Units, which goes by LongUnit
    // here.
    AddRows({{"Units", "LongUnit", "UnitID", "", false},
             {"Packages", "", "", "", false},
             {"CMonItemsMaster", "Item", "ItemID", "", false},
             {"GrowthStagesMaster", "Stage", "GrowthID", "", false},
             {"MasterNutrients", "Nutrient", "NutrientID", "", false},
             {"HarvestClasses", "", "", "", false},
             {"HarvMonMaster", "Item", "HarvMonID", "", false},
             {"TargetsList", "ItemName", "ItemID", "", false},
             {"MachOps", "Description", "MachOpID", "", false},
             {"PestStages", "PestStage", "PestStageID", "", false},
             {"Consumables", "", "", "", false},
             {"ConsumablesActiveIngredients", "", "ConID", "", false},
             {"WorkList", "Method", "MethodID", "", false},
             {"CropNames", "CropName", "CropID", "", false},
             {"CropVarieties", "", "VarietyID", "", false},
             {"GrowthStages", "", "", "", false},
             {"CMonItems", "", "", "", false},
             {"FertNutrList", "", "", "", false},
             {"HarvMonSel", "", "", "", false},
             {"PestList", "", "", "", false},
             {"LabrList", "LabrName", "LabrID", "", false},
             {"HarDsLst", "Destination", "HarvDestID", "", false}});
}

void RegisterTestTables()
{
    AddRows({{"WaterTest", "LongName", "ID", "", false},
             {"LeafTest", "LongName", "ID", "", false},
             {"SoilTest", "LongName", "ID", "", false},
             {"SapTest", "LongName", "ID", "", false}});
}

void GetExportedDBID(QString &Text)
{
    TovQuery *query = dbUtil::FetchSQL(QStringLiteral("SELECT ExportedDBID FROM Formulae"));
    // Text is overwritten in every case, so a caller's old content does not survive a missing row.
    // The value is taken before ClearSQL, which ends the use of the query.
    Text = query && !query->IsEmpty() ? query->Fields()[0]->AsString() : QString();
    dbUtil::ClearSQL();
}

int GetExportedClientID()
{
    TovQuery *query = dbUtil::FetchSQL(QStringLiteral("SELECT ExportedClientID FROM Formulae"));
    // A stored 0 and a missing row give the same result, so callers cannot tell them apart.
    const int id = query && !query->IsEmpty() ? query->Fields()[0]->AsInteger() : 0;
    dbUtil::ClearSQL();
    return id;
}

bool IsBudgetDataset()
{
    QString type;
    Global::GetCurrentClientInfo(0, 2, type);
    return type.compare(QStringLiteral("BUDGET"), Qt::CaseInsensitive) == 0;
}

namespace {

// Shared by both station lookups, so that the name and the ID are chosen by the same condition.
const QString kCurrentStation =
    QStringLiteral("SELECT QV_Stations.* FROM QV_Stations Where CurrentStation = True");

} // namespace

void GetCurrentStationName(QString &Name)
{
    // The unique_ptr owns this query and releases it on return, so no ClearSQL is needed here.
    // Active is tested before IsEmpty, and a query that is not open counts as one without rows.
    const std::unique_ptr<TovQuery> query = dbUtil::OpenQuery(kCurrentStation);
    Name = query->Active() && !query->IsEmpty() ? query->FieldByName(QStringLiteral("Station"))->AsString() : QString();
}

int GetCurrentStationID()
{
    const std::unique_ptr<TovQuery> query = dbUtil::OpenQuery(kCurrentStation);
    // The query selects all columns and leaves their order to the table, so the field is fetched
    // by name, not by position.
    return query->Active() && !query->IsEmpty() ? query->FieldByName(QStringLiteral("StationID"))->AsInteger() : 99;
}

int GetChosenClientID(const TClientSelection *Form)
{
    // The form's methods are virtual and may throw; the catch turns that into the same -1 as a
    // missing form, so callers have one failure value to test.
    try {
        if (!Form)
            return -1;
        // A non-zero preset wins without a look at the list: preset 7 gives 7 even when the
        // selected item holds 12.
        if (const int preset = Form->PresetClientID(); preset != 0)
            return preset;
        int id = -1;
        return Form->SelectedClient(id) ? id : -1;
    } catch (...) {
        return -1;
    }
}

// Used in place of WriteHeaders. The root and tables elements stay open, so the tables must follow
// and then WriteFooters.
void TXMLExportToKVS::WriteStationHeaders(int StationID, bool WithBudgetName)
{
    WriteLine(QStringLiteral("<?xml version=\"1.0\"?>"));
    WriteLine(QStringLiteral("<root>"));
    WriteLine(QStringLiteral("  <StationID>") + QString::number(StationID) + QStringLiteral("</StationID>"));
    WriteLine(QStringLiteral("  <SourceVersion>7.2.9</SourceVersion>"));
    // The element is written in either case. A name stands between two blanks, and without one a
    // single blank remains.
    WriteLine(WithBudgetName ? QStringLiteral("  <BudgetName> ") + MultiClient::GetCurrentClientName() +
                                   QStringLiteral(" </BudgetName>")
                             : QStringLiteral("  <BudgetName> </BudgetName>"));
    WriteLine(QStringLiteral("  <tables>"));
}

QString TXMLExportToKVS::ExportValue(TFieldType Type, const QVariant &Value)
{
    // Only the type is changed, so ColumnText picks its date form: 45306.75 becomes 15/01/2024
    // instead of 2024-01-15T18:00:00. Other types keep the base class's text.
    return ColumnText(Type == ftDateTime ? ftDate : Type, Value);
}

} // namespace TableObjects
