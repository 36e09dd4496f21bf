/*
 * Holds the SQL behind the map reports and the query objects that run it. Apart from the user's
 * own maps, a query ties paddocks or zones to a map object in MapID, and typically gives the
 * figure to be shown in Hits with its unit in Units. The constructor assembles the texts from the
 * shared fragments and builders below and assigns them to the member queries without opening any.
 * Queries() is the one list through which they are later found by name and closed, so a new query
 * needs an entry both there and in the constructor's table.
 */
#include "vek/db/MapSQLs.h"

#include "vek/db/dbUtil.h"

// The constructor does not set this pointer, so whoever creates the shared instance assigns it.
// The destructor resets it when it still points to the object being destroyed.
TMapSQLs *MapSQLs = nullptr;

namespace {

// The crop area's map object: the crop season's own, else the seeding record's (where it is joined), else the
// paddock's arable area, else the paddock.
const QString kCropAreaMapID =
    QStringLiteral("IIf(CropStats.MapID > 0, CropStats.MapID, IIf(CropRecs.MapId > 0, CropRecs.MapId, "
                   "IIf(PdkStats.ArableMapID > 0, PdkStats.ArableMapID, PdkStats.PdkMapID)))");
// The same choice without the seeding record, for queries that do not join CropRecs and so cannot
// name its columns. With CropStats.MapID 0, ArableMapID 12 and PdkMapID 5 the result is 12; with
// ArableMapID also 0 it is 5.
const QString kCropStatsMapID =
    QStringLiteral("IIf(CropStats.MapID > 0, CropStats.MapID, IIf(PdkStats.ArableMapID > 0, PdkStats.ArableMapID, "
                   "PdkStats.PdkMapID))");

// Column names of CropVarieties, reused as the output names in all three forms of StyleColumns, so
// a reader of the results finds the same style fields whichever query it opened.
const char *const kStyleFields[] = {"stLineStyle",     "stLineWidth",   "stLineColor",  "stFillStyle",   "stFillColor",
                                    "stFillBackColor", "stSymbolStyle", "stSymbolSize", "stSymbolColor", "stFontName",
                                    "stFontSize",      "stFontColor",   "stFontStyle"};

// The variety's style columns: as they are, as minima, or as blank maxima of a grouped query.
QString StyleColumns(int Kind)
{
    // Kind 0 gives plain columns, 1 wraps them in Min because the grouped query does not group by
    // them, and any other value gives constants, which need no join to CropVarieties. The constant
    // for stFontName is a text and the others are numbers, so each column keeps a fitting type.
    QStringList out;
    for (const char *f : kStyleFields) {
        const QString name = QLatin1String(f);
        if (Kind == 0)
            out << QStringLiteral("CropVarieties.") + name;
        else if (Kind == 1)
            out << QStringLiteral("Min(CropVarieties.%1) AS %1").arg(name);
        else
            out << QStringLiteral("Max(%1) AS %2").arg(name == QLatin1String("stFontName") ? "''" : "0", name);
    }
    // There is no comma at either end, so the surrounding text must bring its own.
    return out.join(QStringLiteral(", "));
}

// Access wants several joins nested in parentheses, so a query that appends another join puts its
// own opening bracket before this text. The trailing space separates it from that join. Being
// inner joins, they drop a crop season whose paddock or farm is missing.
const QString kCropStatsFrom = QStringLiteral("((CropStats INNER JOIN PdkStats ON CropStats.PdkID = PdkStats.PdkID) "
                                              "INNER JOIN Farms ON PdkStats.FarmID = Farms.FarmID) ");
// A left join, so crops without a seeding record stay in the result. A crop season with two
// seeding records gives two rows in CroppedAreas; AllCroppedAreas merges them again when their
// MapID comes out equal.
const QString kSeedingJoin = QStringLiteral(
    "LEFT JOIN CropRecs ON (CropStats.CropCode = CropRecs.CropCode) AND (CropStats.Year = CropRecs.Year) AND "
    "(CropStats.PdkID = CropRecs.PdkID)");
// Income less ten costs. The outer brackets are needed because the callers append a division by
// the area: income 50000, costs 30000 and 100 ha give 200 per hectare, whereas without them only
// the costs would be divided, giving 49700. A NULL in any of the columns makes the whole margin
// NULL.
const QString kGrossMargin = QStringLiteral(
    "(CropStats.TotInc - (CropStats.SeedCost + CropStats.FertCost + CropStats.ChemCost + CropStats.FuelCosts + "
    "CropStats.ContractCosts + CropStats.WorkCosts + CropStats.LabrCosts + CropStats.InsCost + CropStats.SundCost + "
    "CropStats.IrriCost))");

// The keys of a paddock record table joined to PaddockList.
QString RecordKeys(const QString &Table)
{
    // The single argument replaces every %1, so Table must be the name used in the caller's FROM
    // clause, which must also join PaddockList. The record's own map object wins when its MapId is
    // above 0, otherwise the paddock's is taken. The text ends without a comma, so callers
    // continue with one.
    return QStringLiteral("%1.ClientID, PaddockList.FarmID, %1.PdkID, %1.Year, %1.CropCode, %1.TheDate, %1.PABRID, "
                          "IIf(%1.MapId > 0, %1.MapId, PaddockList.PdkMapID) AS MapID")
        .arg(Table);
}

// Builds both directions of the stocking rate from one statement, so that the two queries differ
// just in Hits and Units.
QString StockingRate(bool PerArea)
{
    // Head count weighted by the category's DSE; a category whose DSE is 0 or NULL counts as 1 a
    // head. 200 head at 1.5 make 300 units, which on a DSEArea of 50 gives 6 L.U. / Ha, or about
    // 0.17 Ha / L.U. the other way round.
    const QString livestockUnits = QStringLiteral("Sum([Tally]*IIf(LS_Categories.[DSE]>0,LS_Categories.[DSE],1))");
    const QString hits =
        PerArea ? livestockUnits + QStringLiteral("/[DSEArea]") : QStringLiteral("[DSEArea]/") + livestockUnits;
    // DSEArea stands outside the Sum in Hits and therefore has to be in the GROUP BY. Because
    // InDate and OutDate are grouped too, each stay in a paddock keeps its own row per category,
    // which lets a reader select by date. The HAVING clause leaves out groups without a positive
    // head count.
    return QStringLiteral(
               "SELECT LS_StkdPdks.PdkID, LSPdks_Reports.FarmID, LSPdks_Reports.PdkMapID AS MapID, "
               "LS_MobsList.CatID AS CategoryID, LS_StkdPdks.InDate, LS_StkdPdks.OutDate, LS_StkdPdks.[Current], "
               "\"9999\" AS [Year], %1 AS Hits, \"%2\" AS Units "
               "FROM ((LS_StkdPdks INNER JOIN LS_MobsList ON LS_StkdPdks.MobID = LS_MobsList.MobID) "
               "INNER JOIN LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) "
               "INNER JOIN LSPdks_Reports ON LS_StkdPdks.PdkID = LSPdks_Reports.PdkID WHERE LSPdks_Reports.PdkID <> -1 "
               "GROUP BY LS_StkdPdks.PdkID, LSPdks_Reports.FarmID, LSPdks_Reports.PdkMapID, LS_MobsList.CatID, "
               "LS_StkdPdks.InDate, LS_StkdPdks.OutDate, LS_StkdPdks.[Current], LSPdks_Reports.DSEArea "
               "HAVING Sum(LS_StkdPdks.Tally) > 0")
        .arg(hits, PerArea ? QStringLiteral("L.U. / Ha") : QStringLiteral("Ha / L.U."));
}

// Hits is the name of a column in LS_StkdPdks_StkRates, where the rate is already worked out,
// unlike StockingRate, which computes it from the tallies. Both arguments go into the SQL
// unescaped, so Units must not contain an apostrophe.
QString CurrentStocking(const char *Hits, const char *Units)
{
    return QStringLiteral(
               "SELECT PdkStats.ClientID, PdkStats.FarmID, LS_StkdPdks_StkRates.PdkID, "
               "PdkStats.PdkMapID AS MapID, LS_StkdPdks_StkRates.%1 AS Hits, '%2' AS Units "
               "FROM LS_StkdPdks_StkRates INNER JOIN PdkStats ON LS_StkdPdks_StkRates.PdkID = PdkStats.PdkID")
        .arg(QLatin1String(Hits), QLatin1String(Units));
}

// Takes the names of the record table, its detail table linked by JobNo, and the table of test
// kinds. Nothing is averaged here: a job with five detail results gives five rows, each with its
// own Hits. MapID is the record's ZoneMapID as it stands, with no fallback to the paddock's map
// object.
QString TestResults(const char *Recs, const char *Details, const char *Test)
{
    return QStringLiteral("SELECT %1.ClientID, PaddockList.FarmID, %1.PdkID, %1.Year, %1.CropCode, %1.TheDate, "
                          "%1.Site, %3.Id AS TestID, %3.LongName, %1.ZoneMapID AS MapID, %2.Result AS Hits, "
                          "'Average' AS Units "
                          "FROM ((%1 INNER JOIN %2 ON %1.JobNo = %2.JobNo) INNER JOIN %3 ON %2.ID = %3.Id) "
                          "INNER JOIN PaddockList ON %1.PdkID = PaddockList.PdkID")
        .arg(QLatin1String(Recs), QLatin1String(Details), QLatin1String(Test));
}

// Hits names the PastureRecs column to show. MapID is the constant -1, so these rows name no map
// object and have to be placed by their PdkID. The year is the calendar year of TheDate.
QString Pasture(const char *Hits, const char *Units)
{
    return QStringLiteral("SELECT PastureRecs.ClientID, PastureRecs.PdkID, PaddockList.FarmID, PastureRecs.TheDate, "
                          "Year([TheDate]) AS [Year], -1 AS MapID, PastureRecs.%1 AS Hits, '%2' AS Units "
                          "FROM PastureRecs INNER JOIN PaddockList ON PastureRecs.PdkID = PaddockList.PdkID")
        .arg(QLatin1String(Hits), QLatin1String(Units));
}

} // namespace

TMapSQLs::TMapSQLs(QObject *Owner) : QObject(Owner)
{
    // Runs before ovSession() is used to build the database below.
    ovData::Initialise();
    FMapDatabase = std::make_unique<TovDatabase>(ovData::ovSession());
    FMapDatabase->SetName(QStringLiteral("MapDatabase"));
    // UserMaps refers to the database by this name, so it must match the text given to that query
    // at the end of the constructor.
    FMapDatabase->SetDatabaseName(QStringLiteral("MappingLocal"));
    FMapDatabase->SetAliasName(QStringLiteral("Mapping"));
    FMapDatabase->SetLoginPrompt(false);
    FMapDatabase->SetKeepConnection(false);
    FMapDatabase->Params().Add(QStringLiteral("USER NAME=Admin"));

    // Shared by the ungrouped crop queries; the grouped ones call StyleColumns with another kind.
    const QString styles = StyleColumns(0);
    // One row per query. PdkCropYields adds up the yields of a crop in a paddock before dividing
    // by the arable area: 120 t and 80 t on 50 ha give 4 t/ha, while CroppedAreas divides each
    // crop season by its own area. NutrientApplications gives a row for each nutrient of the
    // fertiliser, so 100 kg/ha at 46 percent count as 46. CmonWeedsPestsZonesShort divides the
    // summed readings by the job's observation count and multiplies by 100, so 6 over 24 gives 25;
    // a count or sum of 0 gives 0.
    const struct {
        TovQuery *Query;
        // QueryByName compares with this name, and ServerOnlyQueries repeats two of them, so a
        // renamed query must be changed there as well.
        const char *Name;
        // Calculated columns such as MapID are written out again in GROUP BY, because Access
        // cannot group by an alias; change both places together. CropsGM_MSSQL says in CASE what
        // CropsGM says in IIf, and divides by 1 where the area is NULL or 0, so such a crop shows
        // its whole margin instead of a rate.
        QString SQL;
    } templates[] = {
        {&CroppedAreas, "CroppedAreas",
         QStringLiteral("SELECT CropStats.ClientID, Farms.FarmID, Farms.Farm, PdkStats.PdkID, PdkStats.Pdk, "
                        "CropStats.Year, CropStats.CropCode, CropStats.CropID, CropStats.VarietyID, ") +
             kCropAreaMapID + QStringLiteral(" AS MapID, [totyield]/[cropstats].[area] AS Hits, 't/ha' AS Units, ") +
             styles + QStringLiteral(", 0 AS PABRID FROM (") + kCropStatsFrom +
             QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID) ") +
             kSeedingJoin},
        {&AllCroppedAreas, "AllCroppedAreas",
         QStringLiteral("SELECT CropStats.ClientID, Farms.FarmID, Farms.Farm, PdkStats.PdkID, PdkStats.Pdk, "
                        "CropNames.CropName, CropStats.CropID, ") +
             kCropAreaMapID +
             QStringLiteral(" AS MapID, CropStats.Year, [totyield]/[cropstats].[area] AS Hits, 't/ha' AS Units, ") +
             StyleColumns(1) + QStringLiteral(", 0 AS PABRID FROM ((") + kCropStatsFrom +
             QStringLiteral("LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID) "
                            "LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID) ") +
             kSeedingJoin +
             QStringLiteral(" GROUP BY CropStats.ClientID, Farms.FarmID, Farms.Farm, PdkStats.PdkID, PdkStats.Pdk, "
                            "CropNames.CropName, CropStats.CropID, ") +
             kCropAreaMapID + QStringLiteral(", CropStats.Year, [totyield]/[cropstats].[area]")},
        {&CropsGM, "CropsGM",
         QStringLiteral("SELECT CropStats.ClientID, Farms.FarmID, PdkStats.PdkID, CropStats.Year, CropStats.CropCode, "
                        "CropStats.CropID, CropStats.VarietyID, ") +
             kCropStatsMapID + QStringLiteral(" AS MapID, ") + kGrossMargin +
             QStringLiteral(" / CropStats.Area AS Hits, 'Per Ha' AS Units, ") + styles +
             QStringLiteral(", 0 AS PABRID FROM ") + kCropStatsFrom +
             QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID")},
        {&CropsGM_MSSQL, "CropsGM_MSSQL",
         QStringLiteral(
             "SELECT CropStats.ClientID, Farms.FarmID, PdkStats.PdkID, CropStats.Year, CropStats.CropCode, "
             "CropStats.CropID, CropStats.VarietyID, CASE WHEN CropStats.MapID > 0 THEN CropStats.MapID "
             "WHEN PdkStats.ArableMapID > 0 THEN PdkStats.ArableMapID ELSE PdkStats.PdkMapID END AS MapID, ") +
             kGrossMargin +
             QStringLiteral(" / CASE WHEN CropStats.Area IS NULL OR CropStats.Area = 0 THEN 1 ELSE CropStats.Area END "
                            "AS Hits, 'Per Ha' AS Units, ") +
             styles + QStringLiteral(", 0 AS PABRID FROM ") + kCropStatsFrom +
             QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID")},
        {&PdkCropYields, "PdkCropYields",
         QStringLiteral("SELECT CropStats.ClientID, CropStats.PdkID, CropStats.CropID, PdkStats.FarmID, "
                        "IIf(PdkStats.ArableMapID > 0, PdkStats.ArableMapID, PdkStats.PdkMapID) AS MapID, "
                        "CropStats.Year, Sum(CropStats.TotYield)/Max(PdkStats.AArea) AS Hits, 't/ha' AS Units, ") +
             StyleColumns(2) +
             QStringLiteral(", Max(0) AS PABRID FROM CropStats INNER JOIN PdkStats ON CropStats.PdkID = PdkStats.PdkID "
                            "GROUP BY CropStats.ClientID, CropStats.PdkID, CropStats.CropID, PdkStats.FarmID, "
                            "IIf(PdkStats.ArableMapID > 0, PdkStats.ArableMapID, PdkStats.PdkMapID), CropStats.Year")},
        {&Fertilisers, "Fertilisers",
         QStringLiteral("SELECT ") + RecordKeys(QStringLiteral("FertRecs")) +
             QStringLiteral(", FertRecs.ConID, Consumables.Consumable, FertRecs.Rate AS Hits, [Unit]+'/Ha' AS Units "
                            "FROM ((FertRecs INNER JOIN PaddockList ON FertRecs.PdkID = PaddockList.PdkID) "
                            "INNER JOIN Consumables ON FertRecs.ConID = Consumables.ConID) "
                            "LEFT JOIN Units ON Consumables.UnitID = Units.UnitID")},
        {&NutrientApplications, "NutrientApplications",
         QStringLiteral("SELECT ") + RecordKeys(QStringLiteral("FertRecs")) +
             QStringLiteral(", MasterNutrients.NutrientID, MasterNutrients.Nutrient, "
                            "[FertNutrList].[Percent]*[Rate]*0.01 AS Hits, 'Kg/Ha' AS Units "
                            "FROM ((FertRecs INNER JOIN PaddockList ON FertRecs.PdkID = PaddockList.PdkID) "
                            "INNER JOIN FertNutrList ON FertRecs.ConID = FertNutrList.ConID) "
                            "INNER JOIN MasterNutrients ON FertNutrList.NutrientID = MasterNutrients.NutrientID")},
        {&Chemicals, "Chemicals",
         QStringLiteral("SELECT ") + RecordKeys(QStringLiteral("ChemRecs")) +
             QStringLiteral(", ChemRecs.ConID, Consumables.Consumable, ChemRecs.Rate AS Hits, [Unit]+'/Ha' AS Units "
                            "FROM ((ChemRecs INNER JOIN PaddockList ON ChemRecs.PdkID = PaddockList.PdkID) "
                            "INNER JOIN Consumables ON ChemRecs.ConID = Consumables.ConID) "
                            "LEFT JOIN Units ON Consumables.UnitID = Units.UnitID")},
        {&Sundries, "Sundries",
         QStringLiteral("SELECT ") + RecordKeys(QStringLiteral("SundRecs")) +
             QStringLiteral(", SundRecs.ConID, Consumables.Consumable, SundRecs.Quantity AS Hits, Units.Unit AS Units "
                            "FROM ((SundRecs INNER JOIN PaddockList ON SundRecs.PdkID = PaddockList.PdkID) "
                            "INNER JOIN Consumables ON SundRecs.ConID = Consumables.ConID) "
                            "LEFT JOIN Units ON Consumables.SundUnitId = Units.UnitID")},
        {&MachineOperations, "MachineOperations",
         QStringLiteral("SELECT ") + RecordKeys(QStringLiteral("MachRecs")) +
             QStringLiteral(", MachRecs.MethodID, WorkList.MachOpID AS Hits, 'Events' AS Units "
                            "FROM (MachRecs INNER JOIN PaddockList ON MachRecs.PdkID = PaddockList.PdkID) "
                            "INNER JOIN WorkList ON MachRecs.MethodID = WorkList.MethodID")},
        {&ManualTasks, "ManualTasks",
         QStringLiteral("SELECT ") + RecordKeys(QStringLiteral("ManuRecs")) +
             QStringLiteral(", ManuRecs.TotCst AS Hits, 'Total Costs' AS Units "
                            "FROM ManuRecs INNER JOIN PaddockList ON ManuRecs.PdkID = PaddockList.PdkID")},
        {&Irrigation, "Irrigation",
         QStringLiteral("SELECT ") + RecordKeys(QStringLiteral("IrriRecs")) +
             QStringLiteral(", IrriRecs.PumpID, IrriRecs.AppRate AS Hits, 'mm.' AS Units "
                            "FROM IrriRecs INNER JOIN PaddockList ON IrriRecs.PdkID = PaddockList.PdkID")},
        {&CropObservations, "CropObservations",
         QStringLiteral(
             "SELECT CMonRecs.ClientID, PaddockList.FarmID, CMonRecs.PdkID, CMonRecs.Year, "
             "CMonRecs.CropCode, CMonRecs.TheDate, CMonRecs.PABRID, CMonItemsMaster.ItemID, "
             "CMonItemsMaster.Item, CMonRecs.ZoneMapID AS MapID, CMonRecs.Reading AS Hits, 'Counts' AS Units "
             "FROM (CMonRecs INNER JOIN PaddockList ON CMonRecs.PdkID = PaddockList.PdkID) "
             "INNER JOIN CMonItemsMaster ON CMonRecs.ItemID = CMonItemsMaster.ItemID")},
        {&CropPestsCounts, "CropPestsCounts",
         QStringLiteral("SELECT CMonRecs.ClientID, PaddockList.FarmID, CMonRecs.PdkID, CMonRecs.Year, "
                        "CMonRecs.CropCode, CMonRecs.TheDate, CMonRecs.PABRID, TargetsList.ItemID, "
                        "TargetsList.ItemName, CMonRecs.ZoneMapID AS MapID, CMonRecs.Reading AS Hits, "
                        "' Counts' AS Units "
                        "FROM (CMonRecs INNER JOIN PaddockList ON CMonRecs.PdkID = PaddockList.PdkID) "
                        "INNER JOIN TargetsList ON CMonRecs.TargetID = TargetsList.ItemID")},
        {&CmonWeedsPestsZonesShort, "CmonWeedsPestsZonesShort",
         QStringLiteral(
             "SELECT CmonZoneDates.ClientID, CmonZoneDates.FarmID, CmonZoneDates.PdkID, CmonZoneDates.Year, "
             "CmonZoneDates.JobNo, CmonZoneDates.TheDate, CmonZoneDates.MapID, TargetsList.ItemName AS Problem, "
             "NULL AS ZoneMapID, CASE WHEN dbo.Get_CMonObservationsCountForJob(CmonZoneDates.JobNo) = 0 "
             "OR SUM(CmonZoneDates.Reading) = 0 THEN 0 ELSE SUM(CmonZoneDates.Reading) / "
             "dbo.Get_CMonObservationsCountForJob(CmonZoneDates.JobNo) * 100 END AS Hits "
             "FROM CmonZoneDates INNER JOIN TargetsList ON CmonZoneDates.TargetID = TargetsList.ItemID "
             "GROUP BY CmonZoneDates.ClientID, CmonZoneDates.FarmID, CmonZoneDates.PdkID, CmonZoneDates.Year, "
             "CmonZoneDates.JobNo, CmonZoneDates.TheDate, CmonZoneDates.MapID, TargetsList.ItemName /*OV*/")},
        {&AvgSoilTestResults, "AvgSoilTestResults", TestResults("SoilRecs", "SoilRecsDet", "SoilTest")},
        {&AvgLeafTestResults, "AvgLeafTestResults", TestResults("LeafRecs", "LeafRecsDet", "LeafTest")},
        {&AvgFoodOnOffer, "AvgFoodOnOffer", Pasture("Tdm", "Kg/Ha")},
        {&AvePGR, "AvePGR", Pasture("PGR", "Kg/Ha/Day")},
        {&CurrentStockRates, "CurrentStockRates", CurrentStocking("StkRate", "L.U. / Ha")},
        {&CurrentHaRates, "CurrentHaRates", CurrentStocking("HaRate", "Ha / L.U.")},
        {&StockingRatesAnyDate, "StockingRatesAnyDate", StockingRate(true)},
        {&StockingRatesAnyDate2, "StockingRatesAnyDate2", StockingRate(false)},
        {&MobWhereabouts, "MobWhereabouts",
         QStringLiteral(
             "SELECT LSPaddockList.PdkID, LSPaddockList.FarmID, LSPaddockList.PdkMapID AS MapID, "
             "LS_MobsList.MobCode, LS_MobsList.[Group], LS_StkdPdks.MobID, Min(LS_StkdPdks.InDate) AS InDate "
             "FROM (LS_StkdPdks RIGHT JOIN LSPaddockList ON LS_StkdPdks.PdkID = LSPaddockList.PdkID) "
             "LEFT JOIN LS_MobsList ON LS_StkdPdks.MobID = LS_MobsList.MobID "
             "WHERE LS_StkdPdks.[Current] <> 0 AND LSPaddockList.PdkID <> -1 "
             "GROUP BY LSPaddockList.PdkID, LSPaddockList.FarmID, LSPaddockList.PdkMapID, "
             "LS_MobsList.MobCode, LS_MobsList.[Group], LS_StkdPdks.MobID")},
        {&HerbicideResistance, "HerbicideResistance",
         QStringLiteral(
             "SELECT herbresistmap.PdkID, herbresistmap.FarmID, herbresistmap.MapID, herbresistmap.[Group], "
             "Count(herbresistmap.[Group]) AS Hits, 'hits' AS Units FROM herbresistmap "
             "GROUP BY herbresistmap.PdkID, herbresistmap.FarmID, herbresistmap.MapID, herbresistmap.[Group]")},
        {&NutrientAudit, "NutrientAudit",
         QStringLiteral("SELECT nutrientauditmap.PdkID, nutrientauditmap.FarmID, nutrientauditmap.MapID, "
                        "nutrientauditmap.Nutrient, Sum(nutrientauditmap.Kilograms) AS Hits, 'kg/ha' AS Units "
                        "FROM nutrientauditmap GROUP BY nutrientauditmap.PdkID, nutrientauditmap.FarmID, "
                        "nutrientauditmap.MapID, nutrientauditmap.Nutrient")},
        {&PdkGrossMargins, "PdkGrossMargins",
         QStringLiteral("SELECT fpystats.ClientID, PdkStats.FarmID, PdkStats.PdkID, fpystats.Year, "
                        "PdkStats.PdkMapID AS MapID, [Net]/[AArea] AS Hits, 'Per Ha' AS Units "
                        "FROM PdkStats INNER JOIN fpystats ON PdkStats.PdkID = fpystats.PdkID")},
        {&qyManagementGroups, "qyManagementGroups",
         QStringLiteral("SELECT PdkGroups.*, PdkStats.PdkMapID AS MapID, 1 AS Hits, 'Management Groups' AS Units "
                        "FROM PdkGroups INNER JOIN PdkStats ON PdkGroups.PdkID = PdkStats.PdkID "
                        "ORDER BY PdkGroups.GroupName")},
        {&UserMaps, "UserMaps", QStringLiteral("SELECT * FROM Maps WHERE MapType=0 ORDER BY MapID")},
    };
    for (const auto &t : templates) {
        t.Query->SetName(QLatin1String(t.Name));
        // The user's maps are read from the mapping database set up above, the other queries from
        // the client data.
        t.Query->SetDatabaseName(t.Query == &UserMaps ? QStringLiteral("MappingLocal") : QStringLiteral("VekLocal"));
        t.Query->SetRequestLive(true);
        t.Query->SetFilterByID(true);
        t.Query->SetSQL(t.SQL);
    }
}

TMapSQLs::~TMapSQLs()
{
    // Closed here, while FMapDatabase still exists: the members are destroyed only after this body
    // has run.
    for (TovQuery *q : Queries())
        q->Close();
    // Compared first, so that destroying another instance leaves the shared one in place. Without
    // the reset CloseAllMapSQLs would walk a destroyed object.
    if (MapSQLs == this)
        MapSQLs = nullptr;
}

QList<TovQuery *> TMapSQLs::Queries()
{
    // The pointers lead to members of this object, so they are valid as long as it lives and must
    // not be deleted. The order is that of the constructor's table.
    return {&CroppedAreas,
            &AllCroppedAreas,
            &CropsGM,
            &CropsGM_MSSQL,
            &PdkCropYields,
            &Fertilisers,
            &NutrientApplications,
            &Chemicals,
            &Sundries,
            &MachineOperations,
            &ManualTasks,
            &Irrigation,
            &CropObservations,
            &CropPestsCounts,
            &CmonWeedsPestsZonesShort,
            &AvgSoilTestResults,
            &AvgLeafTestResults,
            &AvgFoodOnOffer,
            &AvePGR,
            &CurrentStockRates,
            &CurrentHaRates,
            &StockingRatesAnyDate,
            &StockingRatesAnyDate2,
            &MobWhereabouts,
            &HerbicideResistance,
            &NutrientAudit,
            &PdkGrossMargins,
            &qyManagementGroups,
            &UserMaps};
}

TovQuery *TMapSQLs::QueryByName(const QString &Name)
{
    // Compares with the names set in the constructor, ignoring case, so "cropsgm" finds CropsGM.
    // An unknown name gives null, which the caller has to check.
    for (TovQuery *q : Queries())
        if (q->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return q;
    return nullptr;
}

QStringList TMapSQLs::ServerOnlyQueries()
{
    // These two use CASE, and the second also calls a dbo function, neither of which Access SQL
    // knows. They are given by name, so a caller can test a name before fetching the query with
    // QueryByName.
    return {QStringLiteral("CropsGM_MSSQL"), QStringLiteral("CmonWeedsPestsZonesShort")};
}

namespace dbMapReps {

void CloseAllMapSQLs()
{
    // Allows the call before the shared instance is created and after it is gone.
    if (!MapSQLs)
        return;
    // Closes the datasets but keeps the query objects and their SQL, so they can be opened again
    // afterwards.
    for (TovQuery *q : MapSQLs->Queries())
        dbUtil::SafeCloseDataset(q);
}

} // namespace dbMapReps
