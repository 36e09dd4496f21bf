// The lists module's tables and queries: their tables, indexes, SQL, lookup fields and events.
#include "vek/db/dBLists.h"

#include "vek/db/Context.h"
#include "vek/db/Formulae.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Builds the datasets of the lists module from three static arrays: tables, queries and lookup
// fields. MakeComponents walks them in that order, gives each dataset to FDataSets to own and
// registers a raw pointer in FComponents under the lower-cased name, where Component, Table and
// Query look it up. The order matters, because a lookup field finds both its dataset and its
// source by name. The functions in dBLists read the arrays directly, so they need no TLists
// object. Opening a dataset with lookups opens its sources first, and opening qySuppliers first
// binds the current client's id.
constexpr const char *kDataAlias = "VekLocal";

// One row describes one TovTable. The strings must not be null: an unused index setting is written
// as "", because MakeComponents reads the first character to test for it.
struct TTableDef {
    // Lower-cased, this is the key in FComponents, which tables and queries share. No two rows of
    // kTables and kQueries may have names that differ only in case, since a second insert under a
    // key replaces the first pointer.
    const char *Name;
    // The name in the database, which can differ from the component's: HarvClasses opens the table
    // HarvestClasses.
    const char *TableName;
    // Picks the index by its name, as in pk_CropNames. A row fills in this or IndexFieldNames or
    // neither, but not both, since the two are rival ways to set one order.
    const char *IndexName;
    // Picks the order by field instead of by index name, as PumpId does for PumpList.
    const char *IndexFieldNames;
    // Passed on to SetFilterByID. It is true for Farms, PumpList, RainGauges and HarDsLst; lists
    // such as Units and CropNames are read without the client filter.
    bool Filtered;
    // Decides whether MakeComponents wires BeforeEdit and BeforePost. Packages and
    // GrowthStagesMaster have it false, so edits to them run neither handler.
    bool EditEvents;
};

// Component, table, index name, index fields, filtered by client, edit-log events.
const TTableDef kTables[] = {
    {"Farms", "Farms", "", "", true, true},
    {"WorkList", "WorkList", "", "MethodId", false, true},
    {"PumpList", "PumpList", "", "PumpId", true, true},
    {"CropNames", "CropNames", "pk_CropNames", "", false, true},
    {"RainGauges", "RainGauges", "", "GaugeId", true, true},
    {"FertNutrList", "FertNutrList", "", "", false, true},
    {"HarvClasses", "HarvestClasses", "", "", false, true},
    {"MasterNutrients", "MasterNutrients", "", "Nutrient", false, true},
    {"CMonItemsMaster", "CMonItemsMaster", "", "ItemID", false, true},
    {"HarvMonMaster", "HarvMonMaster", "pk_HarvMonMaster", "", false, true},
    {"Units", "Units", "", "UnitID", false, true},
    {"Consumables", "Consumables", "pk_Consumables", "", false, true},
    {"TargetsList", "TargetsList", "pk_TargetsList", "", false, true},
    {"CropVarieties", "CropVarieties", "pk_CropVarieties", "", false, true},
    {"Activities", "Activities", "", "", false, true},
    {"GrowthStages", "GrowthStages", "", "", false, true},
    {"HarDsLst", "HarDsLst", "pk_HarDsLst", "", true, true},
    {"MachOps", "MachOps", "", "MachOpID", false, true},
    {"LabrList", "LabrList", "pk_LabrList", "", false, true},
    {"SoilTest", "SoilTest", "", "", false, true},
    {"LeafTest", "LeafTest", "", "", false, true},
    {"SapTest", "SapTest", "", "", false, true},
    {"WaterTest", "WaterTest", "", "", false, true},
    {"LS_Activity", "LS_Activity", "", "", false, true},
    {"Packages", "Packages", "", "", false, false},
    {"GrowthStagesMaster", "GrowthStagesMaster", "pk_GrowthStagesMaster", "", false, false},
};

// One row describes one TovQuery. Not every row returns records: FixMachRecs and FixManuRecs are
// UPDATE statements, which have to be executed and not opened.
struct TQueryDef {
    const char *Name;
    // Nz turns a Null cost into 0, so one missing cost does not make a whole total Null. In
    // FixMachRecs, costs that add up to 20 with Area 10 and YRPercent 50 store 20 * 10 * 0.5 =
    // 100; a YRPercent of 0 gives the factor 1 and stores 200. CostPerArea in FixLabrCosts is
    // weighted by area: 10 at a cost of 5 and 30 at 9 give 320 / 40 = 8, not the plain mean of 7.
    const char *SQL;
    // Passed on to SetFilterByID, as for tables. qySuppliers has it false and limits its rows
    // through the :ClientID parameter in its own SQL.
    bool Filtered;
};

// The consumables of one kind with every column, for the pick lists of that kind.
#define CONSUMABLES_WHERE(cond) "SELECT * FROM Consumables WHERE " cond " ORDER BY Consumable"

// Mixes of the livestock treatments and feeds: the same columns from two tables.
#define LS_MIXES(t)                                                                                                    \
    "SELECT " t ".ClientID, " t ".MixName, " t ".ActivityID, " t ".ConID, " t ".MethodID, " t ".RateHD, "              \
    "LS_Method.Method, LS_Activity.Activity, Consumables.Consumable, Units.Unit, " t ".URI FROM (((" t                 \
    " INNER JOIN LS_Activity ON " t ".ActivityID = LS_Activity.ActivityID) LEFT JOIN Consumables ON " t                \
    ".ConID = Consumables.ConID) LEFT JOIN LS_Method ON " t ".MethodID = LS_Method.MethodID) LEFT JOIN Units ON "      \
    "Consumables.ApplUnits = Units.UnitID ORDER BY " t ".ClientID, " t ".MixName, " t ".MixID"

// Labour and contract costs of one record table per job, paddock, season and work-record key.
#define LABOUR_COSTS(t, type)                                                                                          \
    "SELECT " t ".JobNo, " t ".PdkID, " t ".[Year], " t ".WorkRecsKey, Sum(" t ".Hours) AS TotalHours, "               \
    "Sum((Nz(" t ".Labour, 0) + Nz(" t ".Contract, 0)) * " t ".Area) AS TotalCost, Sum(" t ".Area) AS TotalArea, "     \
    "IIf(Sum(" t ".Area) > 0, Sum((Nz(" t ".Labour, 0) + Nz(" t ".Contract, 0)) * " t ".Area) / Sum(" t ".Area), 0) "  \
    "AS CostPerArea, " t ".PABRID, '" type "' AS RecType FROM " t " WHERE ((Nz(" t ".Labour, 0) <> 0) OR (Nz(" t       \
    ".Contract, 0) <> 0))"

// The cropped areas of every paddock and season; the list fillers add their conditions and order.
#define FILL_AREAS_COLUMNS                                                                                             \
    "SELECT DISTINCT Farms.Farm, PaddockList.FarmID, PaddockList.PdkID, PaddockList.Pdk, PaddockList.IsCode, "         \
    "PaddockList.IsCurrent, PaddockList.[Size] AS Area, PaddockList.AArea, PaddockList.SeedArea, CropStats.[Year], "   \
    "CropStats.CropCode, CropStats.CropID, CropStats.VarietyID, CropNames.CropName, CropVarieties.Variety, "           \
    "CropStats.Area AS CroppedArea, CropStats.HarvType, IIf(CropStats.MapID > 0, CropStats.MapID, "                    \
    "IIf(PaddockList.ArableMapID > 0, PaddockList.ArableMapID, PaddockList.PdkMapID)) AS MapID, PdkGroups.GroupName, " \
    "CropStats.PerennialID, PerennialCrops.CropYear AS PlantedYear, PerennialCrops.RetiredYear, "                      \
    "CropStats.AcquirerID, CropStats.ContractNumber, CropStats.IsActive"
// The columns above also name PerennialCrops, which is not joined here, so each query that uses
// this text has to add that join itself. The last join is left without brackets, which is why the
// users wrap the whole text in a pair before joining on. The inner join drops CropStats rows
// without a paddock, while the left joins keep rows with no farm, crop, variety or group. A crop
// area that belongs to two groups comes out twice, and DISTINCT keeps both rows because GroupName
// differs.
#define FILL_AREAS_JOINS                                                                                               \
    "((((CropStats INNER JOIN PaddockList ON CropStats.PdkID = PaddockList.PdkID) LEFT JOIN Farms ON "                 \
    "PaddockList.FarmID = Farms.FarmID) LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID) LEFT JOIN "        \
    "CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID) LEFT JOIN PdkGroups ON (CropStats.PdkID = "       \
    "PdkGroups.PdkID) AND (CropStats.[Year] = PdkGroups.[Year]) AND (CropStats.CropCode = PdkGroups.CropCode)"

// Perennial plantings with their cropped areas.
#define FILL_PERENNIALS_COLUMNS                                                                                        \
    "SELECT CropStatsBrowse.Farm, CropStatsBrowse.FarmID, CropStatsBrowse.Pdk, CropStatsBrowse.PdkID, "                \
    "CropStatsBrowse.[Year], CropStatsBrowse.CropCode, CropStatsBrowse.CropID, CropStatsBrowse.VarietyID, "            \
    "CropStatsBrowse.Area AS CroppedArea, CropStatsBrowse.MapID, CropStatsBrowse.PerennialID, CropStatsBrowse.IsCode, "                        \
    "PerennialCropDetails.AutoRecID, PerennialCropDetails.CropName AS Crop, PerennialCropDetails.Variety, "            \
    "PerennialCropDetails.CropYear, PerennialCropDetails.RetiredYear"
// Kept apart from the columns because each query puts its own FROM clause between the two. The
// leading space is needed: the literal before it can end in a field name, and adjacent literals
// are joined with nothing in between.
#define FILL_PERENNIALS_ORDER                                                                                          \
    " ORDER BY CropStatsBrowse.Farm, CropStatsBrowse.Pdk, PerennialCropDetails.CropName, "                             \
    "PerennialCropDetails.Variety, CropStatsBrowse.CropCode, CropStatsBrowse.Area"

// Component, SQL, filtered by client.
const TQueryDef kQueries[] = {
    {"CmonItems",
     "SELECT CMonItems.*, CMonItemsMaster.Item, CMonItemsMaster.Units FROM CMonItems INNER JOIN CMonItemsMaster ON "
     "CMonItems.ItemId = CMonItemsMaster.ItemID;",
     false},
    {"Config", "SELECT * FROM Config", true},
    {"ChemList", CONSUMABLES_WHERE("(Type = 2)"), false},
    {"FertList", CONSUMABLES_WHERE("((Type = 1) OR (Type = 9))"), false},
    {"SundList", CONSUMABLES_WHERE("((Type = 4) AND (CurrentlyInUse <> 0))"), false},
    {"VetList", CONSUMABLES_WHERE("((Type = 16) AND (CurrentlyInUse <> 0))"), false},
    {"SuppFeeds", CONSUMABLES_WHERE("(Type = 32)"), false},
    {"qryFormulae", "Select * from Formulae", false},
    {"PdkGroups",
     "SELECT PdkGroups.*, Farms.Farm, PdkStats.Pdk, PdkStats.AArea, PdkStats.SeedArea, PdkStats.SprayArea, "
     "PdkStats.IsCode, PdkStats.PdkMapID, CropStats.CropId, CropStats.VarietyId, CropStats.Area AS CroppedArea, "
     "CropStats.PerennialID, CropNames.CropName, CropVarieties.Variety FROM ((((PdkGroups LEFT JOIN PdkStats ON "
     "PdkGroups.PdkID = PdkStats.PdkID) LEFT JOIN Farms ON PdkStats.FarmID = Farms.FarmID) LEFT JOIN CropStats ON "
     "(PdkGroups.CropCode = CropStats.CropCode) AND (PdkGroups.[Year] = CropStats.[Year]) AND (PdkGroups.PdkID = "
     "CropStats.PdkID)) LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON "
     "CropStats.VarietyID = CropVarieties.VarietyID ORDER BY PdkGroups.GroupName, Farms.Farm, PdkStats.Pdk, "
     "PdkGroups.[Year]",
     true},
    {"PdkGroupYears", "SELECT PdkGroups.Year FROM PdkGroups GROUP BY PdkGroups.Year ORDER BY Year DESC", true},
    {"ChemMixes",
     "SELECT ChemMixes.ClientID, ChemMixes.MixName, Consumables.Consumable, ChemMixes.Rate, Units.Unit, "
     "ChemMixes.ConID, ChemMixes.URI, ChemMixes.ConcentrationFactor, ChemMixes.UnitsPer100Ltrs FROM (ChemMixes INNER "
     "JOIN Consumables ON ChemMixes.ConID = Consumables.ConID) LEFT JOIN Units ON Consumables.ApplUnits = "
     "Units.UnitID ORDER BY ChemMixes.MixName, ChemMixes.MixID",
     true},
    {"FertMixes",
     "SELECT FertMixes.ClientID, FertMixes.MixName, Consumables.Consumable, FertMixes.Rate, Units.Unit, "
     "FertMixes.ConID, FertMixes.URI FROM (FertMixes INNER JOIN Consumables ON FertMixes.ConID = Consumables.ConID) "
     "LEFT JOIN Units ON Consumables.ApplUnits = Units.UnitID ORDER BY FertMixes.MixName, FertMixes.MixID",
     true},
    {"MachMixes",
     "SELECT MachMixes.ClientID, MachMixes.MixName, WorkList.Method, MachMixes.MethodID, WorkList.MachOpID, "
     "MachMixes.Rate, MachMixes.URI FROM MachMixes INNER JOIN WorkList ON MachMixes.MethodID = WorkList.MethodID "
     "ORDER BY MachMixes.MixName, MachMixes.MixID",
     true},
    {"CropMixes",
     "SELECT CropMixes.ClientID, CropMixes.MixName, CropMixes.Rate, CropMixes.SowDepth, CropMixes.RowSpacing, "
     "CropNames.CropName, CropVarieties.Variety, Units.Unit, CropMixes.VarietyID, CropMixes.URI FROM ((CropMixes "
     "INNER JOIN CropVarieties ON CropMixes.VarietyID = CropVarieties.VarietyID) INNER JOIN CropNames ON "
     "CropVarieties.CropID = CropNames.CropID) LEFT JOIN Units ON CropNames.PlantUnits = Units.UnitID ORDER BY "
     "CropMixes.MixName, CropMixes.MixID",
     true},
    {"CmonMixes", "Select * from CmonMixesQry", true},
    {"VetMixes", LS_MIXES("LS_VetMixes"), true},
    {"SuppFeedMixes", LS_MIXES("LS_SuppFeedMixes"), true},
    {"QV_TransportMixes",
     "SELECT QV_TransportMixes.ClientID, QV_TransportMixes.MixName, QV_TransportMixes.TransportModeID, "
     "QV_TransportModes.Mode, QV_TransportMixes.CarrierID, InvSuppliers.Supplier AS Carrier, "
     "QV_TransportMixes.SourceYardID, SourceYards.Yard AS SourceYard, QV_TransportMixes.DestinationYardID, "
     "DestinationYards.Yard AS DestinationYard, QV_TransportMixes.Decks, QV_TransportMixes.CombinationID, "
     "QV_TransportMixes.StationPaysCosts, QV_TransportMixes.URI FROM (((QV_TransportMixes LEFT JOIN "
     "QV_TransportModes ON QV_TransportMixes.TransportModeID = QV_TransportModes.ModeID) LEFT JOIN InvSuppliers ON "
     "QV_TransportMixes.CarrierID = InvSuppliers.SupplierID) LEFT JOIN QV_Yards AS SourceYards ON "
     "QV_TransportMixes.SourceYardID = SourceYards.YardID) LEFT JOIN QV_Yards AS DestinationYards ON "
     "QV_TransportMixes.DestinationYardID = DestinationYards.YardID ORDER BY QV_TransportMixes.ClientID, "
     "QV_TransportMixes.MixName, QV_TransportMixes.MixID",
     true},
    {"QV_SANOtherChargesMixes",
     "SELECT QV_SANOtherChargesMixes.ClientID, QV_SANOtherChargesMixes.MixName, "
     "QV_SANOtherChargesMixes.OtherChargeID, QV_OtherCharges.OtherCharges, QV_SANOtherChargesMixes.OCCost AS Cost, "
     "QV_SANOtherChargesMixes.IsCostPerHead, QV_SANOtherChargesMixes.OCSupplierID, InvSuppliers.Supplier, "
     "QV_SANOtherChargesMixes.StationPaysCosts, QV_SANOtherChargesMixes.URI FROM (QV_SANOtherChargesMixes LEFT JOIN "
     "QV_OtherCharges ON QV_SANOtherChargesMixes.OtherChargeID = QV_OtherCharges.OtherChargesID) LEFT JOIN "
     "InvSuppliers ON QV_SANOtherChargesMixes.OCSupplierID = InvSuppliers.SupplierID ORDER BY "
     "QV_SANOtherChargesMixes.ClientID, QV_SANOtherChargesMixes.MixName, QV_SANOtherChargesMixes.MixID",
     true},
    {"LS_BirthsMixes",
     "SELECT ClientID, BirthMixID, MixName, MobID, BreedID, MarketCategoryID, Tally, MinWeight, AvgWeight, MaxWeight "
     "FROM LS_BirthsMixes ORDER BY ClientID, MixName",
     true},
    {"WeedList", "SELECT * FROM TargetsList WHERE ItemType = 2", false},
    {"PestList",
     "SELECT PestList.*, TargetsList.ItemName, TargetsList.ShortName, TargetsList.ItemType, TargetsList.CACode FROM "
     "PestList INNER JOIN TargetsList ON PestList.PestID = TargetsList.ItemID WHERE TargetsList.ItemType < 2",
     false},
    {"VetMethods",
     "SELECT LS_Activity.ActivityID, LS_Activity.Activity, LS_Method.MethodID, LS_Method.Method FROM (LS_Activity "
     "INNER JOIN LS_ActMethod ON LS_Activity.ActivityID = LS_ActMethod.ActivityID) INNER JOIN LS_Method ON "
     "LS_ActMethod.MethodID = LS_Method.MethodID",
     false},
    {"VetActList", "Select * from LS_Activity where ActivityID > 1", false},
    {"Locations", "select * from HarDsLst where InventoryStore", false},
    {"FixMachRecs",
     "UPDATE MachRecs SET MachRecs.TotCst = (Nz(MachRecs.OHeads, 0) + Nz(MachRecs.Fuel, 0) + Nz(MachRecs.Contract, "
     "0) + Nz(MachRecs.Labour, 0)) * MachRecs.Area * IIf(MachRecs.YRPercent > 0, MachRecs.YRPercent * 0.01, 1)",
     true},
    {"FixManuRecs",
     "UPDATE ManuRecs SET ManuRecs.TotCst = (Nz(ManuRecs.Contract, 0) + Nz(ManuRecs.Labour, 0)) * ManuRecs.Area * "
     "IIf(ManuRecs.YRPercent > 0, ManuRecs.YRPercent * 0.01, 1)",
     true},
    {"FixLabrCosts",
     LABOUR_COSTS(
         "MachRecs",
         "MachRecs") " GROUP BY MachRecs.JobNo, MachRecs.PdkID, MachRecs.[Year], "
                     "MachRecs.WorkRecsKey, MachRecs.PABRID UNION ALL " LABOUR_COSTS(
                         "ManuRecs",
                         "ManuRecs") " GROUP BY "
                                     "ManuRecs.JobNo, ManuRecs.PdkID, ManuRecs.[Year], ManuRecs.WorkRecsKey, "
                                     "ManuRecs.PABRID UNION ALL " LABOUR_COSTS(
                                         "LS_MobRecs",
                                         "LS_MobRecs") " AND (LS_MobRecs.PdkID = -999) GROUP BY LS_MobRecs.JobNo, "
                                                       "LS_MobRecs.PdkID, LS_MobRecs.[Year], LS_MobRecs.WorkRecsKey, "
                                                       "LS_MobRecs.PABRID",
     true},
    {"qryFillAreas",
     FILL_AREAS_COLUMNS " FROM (" FILL_AREAS_JOINS ") LEFT JOIN PerennialCrops ON CropStats.PerennialID = "
                        "PerennialCrops.AutoRecID",
     true},
    {"qryFillAreasOrbanvale",
     FILL_AREAS_COLUMNS
     ", CropRecs.LineNo FROM ((" FILL_AREAS_JOINS ") LEFT JOIN PerennialCrops ON "
     "CropStats.PerennialID = PerennialCrops.AutoRecID) LEFT JOIN CropRecs ON (CropStats.PdkID = CropRecs.PdkID) AND "
     "(CropStats.[Year] = CropRecs.[Year]) AND (CropStats.CropCode = CropRecs.CropCode)",
     true},
    {"qryFillPerennials",
     FILL_PERENNIALS_COLUMNS " FROM PerennialCropDetails INNER JOIN CropStatsBrowse ON PerennialCropDetails.AutoRecID "
                             "= CropStatsBrowse.PerennialID" FILL_PERENNIALS_ORDER,
     true},
    {"qryFillPerennialsWithFilterAreas",
     FILL_PERENNIALS_COLUMNS
     " FROM (PerennialCropDetails INNER JOIN CropStatsBrowse ON "
     "PerennialCropDetails.AutoRecID = CropStatsBrowse.PerennialID) INNER JOIN Filter_Areas ON "
     "(CropStatsBrowse.PdkID = Filter_Areas.PdkID) AND (CropStatsBrowse.[Year] = Filter_Areas.[Year]) AND "
     "(CropStatsBrowse.CropCode = Filter_Areas.CropCode)" FILL_PERENNIALS_ORDER,
     true},
    {"ValvePdksAreas",
     "SELECT ValvePdks.ValveID, ValvePdks.PdkID, Valves.Valve, Valves.PumpID, ValvePdks.Emmiters, "
     "PdkStats.EmitterOutput AS EmmiterOutput, Farms.Farm, PdkStats.FarmID, PdkStats.Pdk, PdkStats.[Size], "
     "PdkStats.AArea, PdkStats.IrrigatedArea, PdkStats.PdkMapID AS MapID, Valves.ClientID FROM ((Valves INNER JOIN ValvePdks ON Valves.ValveID = "
     "ValvePdks.ValveID) INNER JOIN PdkStats ON ValvePdks.PdkID = PdkStats.PdkID) LEFT JOIN Farms ON "
     "PdkStats.FarmID = Farms.FarmID WHERE (Valves.PumpID IS NOT NULL) AND (Valves.PumpID > 0) AND "
     "(ValvePdks.Emmiters IS NOT NULL) AND (ValvePdks.Emmiters > 0) ORDER BY Valves.Valve, Farms.Farm, PdkStats.Pdk",
     false},
    {"qySuppliers",
     "SELECT InvSuppliers.* FROM InvSuppliers WHERE InvSuppliers.SupplierID IN (SELECT ClientInvSupplier.SupplierID "
     "FROM ClientInvSupplier WHERE ClientInvSupplier.ClientID = :ClientID)",
     false},
};

#undef CONSUMABLES_WHERE
#undef LS_MIXES
#undef LABOUR_COSTS
#undef FILL_AREAS_COLUMNS
#undef FILL_AREAS_JOINS
#undef FILL_PERENNIALS_COLUMNS
#undef FILL_PERENNIALS_ORDER

// One row adds one lookup field. The value of KeyField in DataSet is searched for in SourceKey of
// Source, and Result of the row found is shown. A Consumables row with PurchUnits 3 finds the
// Units row with UnitID 3 and shows its Unit as PurchasedIn.
struct TLookupDef {
    // Has to match a name in kTables or kQueries, in any case. A name found in neither gives a
    // null dataset to attach the field to.
    const char *DataSet;
    // Needs to be unique within its dataset only. PurchasedIn shows Unit in Consumables but
    // LongUnit in ChemList and FertList.
    const char *Field;
    // The length of the string field, to be chosen to fit Result: PurchasedIn has 20 where it
    // shows Unit and 50 where it shows LongUnit.
    int Size;
    // Opened automatically before DataSet. The sources listed here have no lookups of their own,
    // so the chain is one level deep. Two datasets that were each other's source would keep
    // opening one another, because neither is active yet while its BeforeOpen runs.
    const char *Source;
    // Should identify a single row of Source, as a lookup shows one result for each key.
    const char *SourceKey;
    const char *Result;
    // Differs from SourceKey where one dataset points to a source more than once: PurchUnits and
    // ApplUnits are both matched against UnitID.
    const char *KeyField;
};

// Dataset, lookup field and its size, source dataset, source key, source result, the dataset's key field.
const TLookupDef kLookups[] = {
    {"FertNutrList", "Nutrient", 50, "MasterNutrients", "NutrientID", "Nutrient", "NutrientID"},
    {"FertNutrList", "ShortName", 10, "MasterNutrients", "NutrientID", "ShortName", "NutrientID"},
    {"FertNutrList", "CACode", 20, "MasterNutrients", "NutrientID", "CACode", "NutrientID"},
    {"Consumables", "PurchasedIn", 20, "Units", "UnitID", "Unit", "PurchUnits"},
    {"Consumables", "AppliedIn", 20, "Units", "UnitID", "Unit", "ApplUnits"},
    {"Consumables", "PurchasedinLong", 50, "Units", "UnitID", "LongUnit", "PurchUnits"},
    {"CropVarieties", "Crop", 50, "CropNames", "CropID", "CropName", "CropID"},
    {"GrowthStages", "Stage", 50, "GrowthStagesMaster", "GrowthID", "Stage", "GrowthID"},
    {"GrowthStages", "ShortName", 20, "GrowthStagesMaster", "GrowthID", "ShortName", "GrowthID"},
    {"GrowthStages", "CACode", 20, "GrowthStagesMaster", "GrowthID", "CACode", "GrowthID"},
    {"ChemList", "PurchasedIn", 50, "Units", "UnitID", "LongUnit", "PurchUnits"},
    {"ChemList", "AppliedIn", 50, "Units", "UnitID", "LongUnit", "ApplUnits"},
    {"FertList", "PurchasedIn", 50, "Units", "UnitID", "LongUnit", "PurchUnits"},
    {"FertList", "AppliedIn", 50, "Units", "UnitID", "LongUnit", "ApplUnits"},
};

} // namespace

namespace dBLists {

// Searches the array and not the live components, so the text comes back as written: no client
// filter is added, and the :ClientID of qySuppliers still has to be bound by the caller.
QString ListQuerySQL(const QString &Name)
{
    for (const TQueryDef &def : kQueries)
        if (Name.compare(QLatin1String(def.Name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(def.SQL);
    // An empty result means the name is not a query. Table names such as Farms end here too,
    // because kTables is not searched.
    return QString();
}

// Gives the names in array order and in their original spelling. The two UPDATE statements are
// among them, so a caller that opens every name has to leave those out.
QStringList ListQueryNames()
{
    QStringList names;
    for (const TQueryDef &def : kQueries)
        names << QString::fromLatin1(def.Name);
    return names;
}

// Returns component names, not database names, so the list holds HarvClasses and not
// HarvestClasses. The names suit Table and Component, not SQL text.
QStringList ListTableNames()
{
    QStringList names;
    for (const TTableDef &def : kTables)
        names << QString::fromLatin1(def.Name);
    return names;
}

} // namespace dBLists

// Has to run once, before anything asks for a component by name. A second run would add a second
// set of datasets to FDataSets and point the names at it, while pointers handed out earlier would
// still refer to the first set.
void TLists::MakeComponents()
{
    for (const TTableDef &def : kTables) {
        // The unique_ptr owns the table until it is moved into FDataSets, so an exception in one
        // of the setters frees it.
        auto table = std::make_unique<TovTable>();
        table->SetName(QString::fromLatin1(def.Name));
        // Tables and queries are all tied to this fixed alias, unlike the default helpers in
        // dbUtil, which read CurrentDataAlias at each call.
        table->SetDatabaseName(QString::fromLatin1(kDataAlias));
        table->SetTableName(QString::fromLatin1(def.TableName));
        // An empty string has the terminating zero as its first character, so the test fails and
        // the table keeps its default order.
        if (*def.IndexName)
            table->SetIndexName(QString::fromLatin1(def.IndexName));
        if (*def.IndexFieldNames)
            table->SetIndexFieldNames(QString::fromLatin1(def.IndexFieldNames));
        table->SetFilterByID(def.Filtered);
        if (def.EditEvents) {
            // The handler holds a bare this pointer, so the table must not be used after this
            // TLists object is gone.
            table->BeforeEdit = [this](TDataSet *DataSet) { DataSetBeforeEdit(DataSet); };
            table->BeforePost = [this](TDataSet *DataSet) { DataSetBeforePost(DataSet); };
        }
        // The pointer has to be registered before the move below, because table.get() is null
        // afterwards. It stays valid when FDataSets grows, since only the unique_ptr moves and not
        // the table it owns.
        FComponents.insert(table->Name().toLower(), table.get());
        FDataSets.push_back(std::move(table));
    }
    for (const TQueryDef &def : kQueries) {
        auto query = std::make_unique<TovQuery>();
        query->SetName(QString::fromLatin1(def.Name));
        query->SetDatabaseName(QString::fromLatin1(kDataAlias));
        // Only the text is set here. Nothing in this loop opens or executes a query, so building
        // the module does not run the UPDATE statements.
        query->SetSQL(QString::fromLatin1(def.SQL));
        // Asks for an editable result for every query, joins and grouped ones included.
        // qryFormulae relies on it, as its edit events are wired below.
        query->SetRequestLive(true);
        query->SetFilterByID(def.Filtered);
        // As with the tables, the insert has to come before the move that empties query.
        FComponents.insert(query->Name().toLower(), query.get());
        FDataSets.push_back(std::move(query));
    }

    // TQueryDef has no flag for edit events, so the one query that needs them gets them by hand.
    // This has to follow the loop that creates the queries.
    TovQuery *formulae = qryFormulae();
    formulae->BeforeEdit = [this](TDataSet *DataSet) { DataSetBeforeEdit(DataSet); };
    formulae->BeforePost = [this](TDataSet *DataSet) { DataSetBeforePost(DataSet); };
    // The parameter is bound at each opening and not once here, so a change of client takes effect
    // the next time the query is opened.
    qySuppliers()->BeforeOpen = [this](TDataSet *DataSet) { qySuppliersBeforeOpen(DataSet); };

    // A lookup reads its source's rows, so opening the dataset opens its sources first.
    std::map<TDBDataSet *, std::vector<TDataSet *>> sources;
    // Runs after both loops because a row can tie a query to a table, as ChemList is tied to
    // Units.
    for (const TLookupDef &def : kLookups) {
        TDBDataSet *dataSet = Component(QLatin1String(def.DataSet));
        TDBDataSet *source = Component(QLatin1String(def.Source));
        auto field = std::make_unique<TStringField>(QString::fromLatin1(def.Field), def.Size);
        // A lookup field takes its value from the source dataset and has no column of its own in
        // the table, so the kind has to be set before the dataset uses the field.
        field->SetFieldKind(fkLookup);
        field->SetLookupDataSet(source);
        field->SetLookupKeyFields(QString::fromLatin1(def.SourceKey));
        field->SetLookupResultField(QString::fromLatin1(def.Result));
        field->SetKeyFields(QString::fromLatin1(def.KeyField));
        // Hands the finished field over to the dataset. The local pointer is empty after this, so
        // every setting has to be made above.
        TField::Attach(std::move(field), dataSet);
        // The first lookup of a dataset creates its empty list here; later ones get the same list
        // back.
        std::vector<TDataSet *> &list = sources[dataSet];
        // Records each source once: Consumables has three lookups into Units, but its list holds
        // Units a single time.
        if (std::find(list.begin(), list.end(), source) == list.end())
            list.push_back(source);
    }
    // The handlers are set after all sources are known, since setting one for each lookup would
    // replace the handler of the lookup before. The assignment also replaces any BeforeOpen set
    // earlier. qySuppliers has no lookup row and so keeps its own handler; a row added for it
    // would remove the binding of ClientID.
    for (const auto &[dataSet, list] : sources)
        dataSet->BeforeOpen = [list = list](TDataSet *) {
            // The handler works on its own copy of the list, because the map is local to
            // MakeComponents and gone by the time a dataset opens. A source that is already open
            // is left alone, and one opened here stays open when the dataset closes.
            for (TDataSet *source : list)
                if (!source->Active())
                    source->Open();
        };
}

// Lower-cases the name to match the keys, so callers may use any spelling. An unknown name, or a
// call before MakeComponents, gives null.
TDBDataSet *TLists::Component(QLatin1String Name) const
{
    return FComponents.value(QString(Name).toLower());
}

// The cast is not checked at run time, so the name has to be one from kTables; a query's name
// would return a pointer of the wrong type. An unknown name still gives null.
TovTable *TLists::Table(QLatin1String Name) const
{
    return static_cast<TovTable *>(Component(Name));
}

// The counterpart of Table, with the same rule: only names from kQueries may be passed.
TovQuery *TLists::Query(QLatin1String Name) const
{
    return static_cast<TovQuery *>(Component(Name));
}

// Runs just before the query is sent, while a new parameter value can still take effect. If the
// client changes while the query is open, its rows stay those of the earlier client until it is
// closed and opened again.
void TLists::qySuppliersBeforeOpen(TDataSet *DataSet)
{
    // The cast holds because MakeComponents wires this handler to qySuppliers, which is a
    // TovQuery.
    static_cast<TovQuery *>(DataSet)
        ->ParamByName(QStringLiteral("ClientID"))
        .SetAsInteger(AppContext::CurrentClientID);
}

void TLists::SuppFeedMixesNewRecord(TDataSet *DataSet)
{
    DataSet->FieldByName(QStringLiteral("MergeJobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
}
