/*
 * Builds the SELECT text for each kind of paddock record, and the condition that filters records
 * by type; it runs no query itself. DefaultInfos lists the kinds, and RecordSQL looks one up by
 * dataset name, takes its extra columns and joins from KindSQL and merges them into a pattern
 * shared by all kinds. The joins are nested in the order they are listed, so each may refer only
 * to tables joined before it. Select list and joins are written apart but depend on each other
 * through the table aliases, so change them together.
 */
#include "vek/paddocks/PdkYearRecs.h"

#include "platform/rtl/SysUtils.h"
#include "vek/records/PABR.h"

#include <QHash>

namespace PdkYearRecs {

namespace {

// What one kind adds to the shared pattern.
struct TKindSQL {
    // Each entry is a complete select expression with its alias, if it needs one; RecordSQL puts
    // the commas between them.
    QStringList Columns;
    QStringList Joins;        // after the shared joins
    QString CropStatsJoin;    // replaces the shared crop-of-the-season join when set
    // Only the value "own" is tested for. Anything else, empty included, takes crop and variety
    // through CropStats.
    QString CropSource;       // "own": crop and variety from the record's CropId/VarietyId
    // When set, records whose PABRID finds no row in PABR drop out of the result.
    bool InnerPABR = false;
};

// Joins nest in brackets, as the desktop dialect wants them.
QString Nest(const QString &First, const QStringList &Joins)
{
    // Each pass wraps the text built so far: table A with joins J1 and J2 becomes ((A J1) J2).
    // Without joins the table comes back unchanged.
    QString from = First;
    for (const QString &join : Joins)
        from = QStringLiteral("(") + from + QLatin1Char(' ') + join + QLatin1Char(')');
    return from;
}

// Cost per area; an area of 0 gives NULL (shown empty) unless it counts as 1.
QString CostPerArea(const QString &T, bool ZeroAreaAsOne)
{
    // A null area is treated like 0, so a cost of 50 without an area shows as 50 and not as an
    // empty cell.
    if (ZeroAreaAsOne)
        return QStringLiteral("[%1].[TotCst] / IIf(Nz([%1].[Area], 0) = 0, 1, [%1].[Area]) AS [Cost/Ha]").arg(T);
    return QStringLiteral("[%1].[TotCst] / [%1].[Area] AS [Cost/Ha]").arg(T);
}

// Units is joined twice under different aliases, for the application unit and the purchase unit.
// Both joins read their key from Consumables, which is why that join stands first. Inner decides
// whether records without a consumable are dropped or kept.
QStringList ConsumableUnits(const QString &T, bool Inner)
{
    return {QStringLiteral("%1 JOIN Consumables ON [%2].ConID = Consumables.ConID")
                .arg(Inner ? QStringLiteral("INNER") : QStringLiteral("LEFT"), T),
            QStringLiteral("LEFT JOIN Units AS ApplU ON Consumables.ApplUnits = ApplU.UnitID"),
            QStringLiteral("LEFT JOIN Units AS PurchU ON Consumables.PurchUnits = PurchU.UnitID")};
}

// The crop's cost columns the break-even yield covers; each counted once.
const char *const kCropCostColumns[] = {"ChemCost",  "FertCost",      "IrriCost",  "SundCost", "InsCost",
                                        "SeedCost",  "WorkCosts",     "LabrCosts", "ContractCosts",
                                        "FuelCosts", "Freight",       "Other1",    "Other2",   "CarriedCosts"};

// Adds up the crop's costs, divides by the area and then by the average harvest price, which gives
// the yield per area that pays for them. Costs of 30000 on an area of 100 at a price of 250 give
// 30000 / 100 / 250 = 1.2. The expression needs both CropRecs and CropStats among the joined
// tables.
QString BreakEvenExpression()
{
    QStringList parts;
    // Each column needs its own Nz, since a single null cost would make the whole sum null.
    for (const char *column : kCropCostColumns)
        parts << QStringLiteral("Nz(CropStats.%1, 0)").arg(QLatin1String(column));
    // Area and price are both divisors, so each must be above 0; otherwise, or when MainCrop is
    // not set, the result is 0. The brackets around %1 keep the sum together before the division.
    return QStringLiteral("IIf((CropRecs.MainCrop <> 0) AND (Nz(CropStats.AvgHarvPrice, 0) > 0) AND "
                          "(Nz(CropStats.Area, 0) > 0), (%1) / CropStats.Area / CropStats.AvgHarvPrice, 0) AS BreakEven")
        .arg(parts.join(QStringLiteral(" + ")));
}

// Returns only what a kind adds to the shared pattern, so a name without a branch here yields
// empty lists and gets the shared columns alone. The comparisons respect case although FindInfo
// ignores it; that works because the name comes from the DefaultInfos entry and not from the
// caller's spelling.
TKindSQL KindSQL(const TDefaultInfo &Info)
{
    const QString t = Info.TableName;
    const QString name = Info.DataSetName;
    TKindSQL k;
    if (name == QLatin1String("ChemRecs") || name == QLatin1String("FertRecs")) {
        const bool chem = name == QLatin1String("ChemRecs");
        // The same consumable name is given a different alias for each of the two kinds, and code
        // reading the result must ask for the matching one.
        k.Columns << QStringLiteral("Consumables.Consumable AS ") + (chem ? QStringLiteral("Chemical")
                                                                         : QStringLiteral("Fertiliser"))
                  << CostPerArea(t, false);
        if (!chem)
            k.Columns << QStringLiteral("[FertRecs].TotCst AS [Total Cost]");
        k.Columns << QStringLiteral("ApplU.Unit AS ApplUnitsText") << QStringLiteral("PurchU.Unit AS PurchUnitsText");
        // The inner join leaves out chemical and fertiliser records whose ConID finds no
        // consumable.
        k.Joins = ConsumableUnits(t, true);
    } else if (name == QLatin1String("ManuRecs") || name == QLatin1String("MachRecs")) {
        const bool mach = name == QLatin1String("MachRecs");
        // The flag makes MachRecs count an area of 0 as 1, while a ManuRecs record with no area
        // shows an empty cost per area.
        k.Columns << QStringLiteral("WorkList.Method AS Task") << CostPerArea(t, mach);
        // The work method is required, so a record without one is not listed. The machine
        // operation added below is optional and uses a left join.
        k.Joins << QStringLiteral("INNER JOIN WorkList ON [%1].MethodID = WorkList.MethodID").arg(t);
        if (mach) {
            k.Columns << QStringLiteral("MachOps.Description AS MachOp");
            k.Joins << QStringLiteral("LEFT JOIN MachOps ON [MachRecs].MachOpID = MachOps.MachOpID");
        }
    } else if (name == QLatin1String("CropRecs")) {
        // This kind matches on crop and variety as well as on the crop code. A null variety is
        // compared as -1 on both sides, because null does not equal null in SQL and such a record
        // would lose its CropStats values.
        k.CropStatsJoin = QStringLiteral(
            "LEFT JOIN CropStats ON ([CropRecs].PdkID = CropStats.PdkID) AND ([CropRecs].[Year] = CropStats.[Year]) "
            "AND ([CropRecs].CropCode = CropStats.CropCode) AND ([CropRecs].CropId = CropStats.CropID) AND "
            "(Nz([CropRecs].VarietyId, -1) = Nz(CropStats.VarietyID, -1))");
        // The unit aliases used here are defined by the joins that follow. Price and break-even
        // are 0 unless MainCrop is set. YldHa divides the total yield by the area, so 320 on 80
        // gives 4, and an area of 0 or null gives 0 in place of a failed division.
        k.Columns << QStringLiteral("PlantU.Unit AS ApplUnitsText") << QStringLiteral("PlantPerU.Unit AS ApplUnitsPerText")
                  << QStringLiteral("CropNames.CropName") << QStringLiteral("CropVarieties.Variety")
                  << QStringLiteral("CropStats.HarvType") << QStringLiteral("CropStats.PerennialID")
                  << CostPerArea(t, false)
                  << QStringLiteral("IIf([CropRecs].MainCrop <> 0, Nz(CropStats.AvgHarvPrice, 0), 0) AS AvgHarvPrice")
                  << QStringLiteral("IIf(Nz(CropStats.Area, 0) > 0, Nz(CropStats.TotYield, 0) / CropStats.Area, 0) AS "
                                    "YldHa")
                  << QStringLiteral("Nz(HarvU.Unit, '') & '/' & Nz(HarvPerU.Unit, '') AS YldUnits")
                  << BreakEvenExpression() << QStringLiteral("PdkStats.Pdk") << QStringLiteral("Farms.Farm")
                  << QStringLiteral("PdkStats.FarmID") << QStringLiteral("CropNames.PotentialYieldGS")
                  << QStringLiteral("CropNames.CropType") << QStringLiteral("CropNames.HarvestUnit AS HarvestUnitID");
        // Units appears four times, each time with its own alias. The keys come from CropNames,
        // which is one of the shared joins and so already present. PdkStats has to stand before
        // Farms, which takes its key from it.
        k.Joins << QStringLiteral("LEFT JOIN Units AS PlantU ON CropNames.PlantUnits = PlantU.UnitID")
                << QStringLiteral("LEFT JOIN Units AS PlantPerU ON CropNames.PlantUnitsPer = PlantPerU.UnitID")
                << QStringLiteral("LEFT JOIN Units AS HarvU ON CropNames.HarvestUnit = HarvU.UnitID")
                << QStringLiteral("LEFT JOIN Units AS HarvPerU ON CropNames.HarvestUnitPer = HarvPerU.UnitID")
                << QStringLiteral("INNER JOIN PdkStats ON [CropRecs].PdkID = PdkStats.PdkID")
                << QStringLiteral("INNER JOIN Farms ON PdkStats.FarmID = Farms.FarmID");
    } else if (name == QLatin1String("IrriRecs")) {
        k.Columns << QStringLiteral("PumpList.Pump") << QStringLiteral("[IrriRecs].AppRate AS mm")
                  << CostPerArea(t, false) << QStringLiteral("Valves.Valve");
        // The pump is required and the valve optional: a record without a pump drops out, one
        // without a valve keeps an empty Valve column.
        k.Joins << QStringLiteral("INNER JOIN PumpList ON [IrriRecs].PumpID = PumpList.PumpID")
                << QStringLiteral("LEFT JOIN Valves ON [IrriRecs].ValveID = Valves.ValveID");
    } else if (name == QLatin1String("HarvRecs")) {
        // PackageTotUnits converts units into packages: 1000 units with a multiple of 25 give 40.
        // A record without a pack, or with a multiple of 0 or null, gets 0, which avoids a
        // division by zero.
        k.Columns << QStringLiteral("[HarvRecs].UnitPrice * [HarvRecs].TotUnits AS [Total Price]")
                  << QStringLiteral("HarDsLst.Destination") << QStringLiteral("Packages.PackName")
                  << QStringLiteral("Packages.ShortName AS PackShortName")
                  << QStringLiteral("Packages.Multiples AS PackMultiples")
                  << QStringLiteral("PackU.Unit AS PackBaseUnit")
                  << QStringLiteral("IIf(Nz([HarvRecs].PackID, 0) > 0 AND Nz(Packages.Multiples, 0) <> 0, "
                                    "[HarvRecs].TotUnits / Packages.Multiples, 0) AS PackageTotUnits");
        // Left joins throughout keep harvests that have no destination or package. PackU takes its
        // key from Packages and must come after it.
        k.Joins << QStringLiteral("LEFT JOIN HarDsLst ON [HarvRecs].HarvDestID = HarDsLst.HarvDestID")
                << QStringLiteral("LEFT JOIN Packages ON [HarvRecs].PackID = Packages.PackID")
                << QStringLiteral("LEFT JOIN Units AS PackU ON Packages.UnitID = PackU.UnitID");
    } else if (name == QLatin1String("SundRecs")) {
        // An area of 0 counts as 1 here, so a sundry cost booked without an area still shows an
        // amount.
        k.Columns << QStringLiteral("Consumables.Consumable AS [Sundry Item]") << CostPerArea(t, true)
                  << QStringLiteral("SundU.Unit AS ApplUnitsText");
        k.Joins << QStringLiteral("LEFT JOIN Consumables ON [SundRecs].ConID = Consumables.ConID")
                << QStringLiteral("LEFT JOIN Units AS SundU ON Consumables.SundUnitId = SundU.UnitID");
    } else if (name == QLatin1String("WeedRecs") || name == QLatin1String("PestRecs")) {
        const bool weed = name == QLatin1String("WeedRecs");
        // Weeds name the column "Growth Stage" and pests leave it as "Stage", so the two results
        // cannot be read with one field name. The joins can name CMonRecs outright because both
        // kinds are stored there.
        k.Columns << (weed ? QStringLiteral("GrowthStagesMaster.Stage AS [Growth Stage]")
                           : QStringLiteral("GrowthStagesMaster.Stage"))
                  << QStringLiteral("TargetsList.ItemName AS ") + (weed ? QStringLiteral("Weed") : QStringLiteral("Pest"));
        k.Joins << QStringLiteral("LEFT JOIN GrowthStagesMaster ON [CMonRecs].GrowthID = GrowthStagesMaster.GrowthID")
                << QStringLiteral("LEFT JOIN TargetsList ON [CMonRecs].ProblemID = TargetsList.ItemID");
    } else if (name == QLatin1String("CObsRecs") || name == QLatin1String("YieldEstRecs")) {
        k.Columns << QStringLiteral("GrowthStagesMaster.Stage AS [Growth Stage]") << QStringLiteral("CMonItemsMaster.Item");
        k.Joins << QStringLiteral("LEFT JOIN GrowthStagesMaster ON [CMonRecs].GrowthID = GrowthStagesMaster.GrowthID")
                << QStringLiteral("LEFT JOIN CMonItemsMaster ON [CMonRecs].ProblemID = CMonItemsMaster.ItemID");
        // Yield estimates name their crop and variety from ids in the record itself, so the
        // caption does not depend on the crop and variety ids held in CropStats.
        if (name == QLatin1String("YieldEstRecs"))
            k.CropSource = QStringLiteral("own");
    } else if (name == QLatin1String("ContaminantsRecs")) {
        k.Columns << QStringLiteral("GrowthStagesMaster.Stage AS [Growth Stage]")
                  << QStringLiteral("ContaminantsView.ItemName AS Item");
        k.Joins << QStringLiteral("LEFT JOIN GrowthStagesMaster ON [CMonRecs].GrowthID = GrowthStagesMaster.GrowthID")
                << QStringLiteral("LEFT JOIN ContaminantsView ON [CMonRecs].ProblemID = ContaminantsView.ItemID");
    } else if (t == QLatin1String("HarvRecsOther")) {
        // This branch is chosen by table and not by dataset name, so HayRecs, StrawRecs and
        // FoddRecs share it. Their HarvType conditions in DefaultInfos tell them apart.
        k.Columns << QStringLiteral("[HarvRecsOther].UnitPrice * [HarvRecsOther].TotUnits AS [Total Price]")
                  << QStringLiteral("HarDsLst.Destination");
        k.Joins << QStringLiteral("LEFT JOIN HarDsLst ON [HarvRecsOther].HarvDestID = HarDsLst.HarvDestID");
    } else if (name == QLatin1String("PastureRecs")) {
        // The inner join limits the result to records with a matching PABR row, from which the
        // Season column is also taken.
        k.InnerPABR = true;
        k.Columns << QStringLiteral("PaddockList.Farm") << QStringLiteral("PaddockList.FarmID")
                  << QStringLiteral("PaddockList.Pdk") << QStringLiteral("PastureRecsDet.SpeciesID")
                  << QStringLiteral("PastureRecsDet.Result") << QStringLiteral("TargetsList.ItemName")
                  << QStringLiteral("PABR.Season") << QStringLiteral("'Pasture Cover' AS Item");
        // The details are joined by job number alone, so a record comes back once for each detail
        // row: a job with three species gives three rows. Records without details stay, with empty
        // species columns.
        k.Joins << QStringLiteral("LEFT JOIN PaddockList ON [PastureRecs].PdkID = PaddockList.PdkID")
                << QStringLiteral("LEFT JOIN PastureRecsDet ON [PastureRecs].JobNo = PastureRecsDet.JobNo")
                << QStringLiteral("LEFT JOIN TargetsList ON PastureRecsDet.SpeciesID = TargetsList.ItemID");
    } else if (name == QLatin1String("DiseaseAssessmentRecs")) {
        k.Columns << QStringLiteral("TargetsList.ItemName AS Pest");
        k.Joins << QStringLiteral("LEFT JOIN TargetsList ON [DiseaseAssessmentRecs].ProblemID = TargetsList.ItemID");
    }
    return k;
}

} // namespace

// The list is built on the first call and never changed, so the pointers that FindInfo hands out
// stay valid. Each entry gives the dataset name, the kind's number, the physical table and a
// condition. That condition is what separates kinds stored in one table: CMonRecs serves five of
// them, with CmonType 0 to 4. A new kind on a shared table needs its own condition, or its query
// would return its neighbours' records too.
const std::vector<TDefaultInfo> &DefaultInfos()
{
    // Pests and weeds follow the monitoring types the diary and the entry screens write (pests 1, weeds 2).
    static const std::vector<TDefaultInfo> infos = {
        {QStringLiteral("CropRecs"), 9, QStringLiteral("CropRecs"), QString()},
        {QStringLiteral("ChemRecs"), 3, QStringLiteral("ChemRecs"), QString()},
        {QStringLiteral("FertRecs"), 5, QStringLiteral("FertRecs"), QString()},
        {QStringLiteral("MachRecs"), 10, QStringLiteral("MachRecs"), QString()},
        {QStringLiteral("ManuRecs"), 6, QStringLiteral("ManuRecs"), QString()},
        {QStringLiteral("IrriRecs"), 4, QStringLiteral("IrriRecs"), QString()},
        {QStringLiteral("HarvRecs"), 7, QStringLiteral("HarvRecs"), QString()},
        {QStringLiteral("SundRecs"), 14, QStringLiteral("SundRecs"), QString()},
        {QStringLiteral("CObsRecs"), 15, QStringLiteral("CMonRecs"), QStringLiteral("CMonRecs.CmonType = 0")},
        {QStringLiteral("YieldEstRecs"), 19, QStringLiteral("CMonRecs"), QStringLiteral("CMonRecs.CmonType = 3")},
        {QStringLiteral("WeedRecs"), 16, QStringLiteral("CMonRecs"), QStringLiteral("CMonRecs.CmonType = 2")},
        {QStringLiteral("HayRecs"), 12, QStringLiteral("HarvRecsOther"), QStringLiteral("HarvRecsOther.HarvType = 'H'")},
        {QStringLiteral("StrawRecs"), 13, QStringLiteral("HarvRecsOther"), QStringLiteral("HarvRecsOther.HarvType = 'S'")},
        {QStringLiteral("FoddRecs"), 11, QStringLiteral("HarvRecsOther"), QStringLiteral("HarvRecsOther.HarvType = 'F'")},
        {QStringLiteral("PestRecs"), 17, QStringLiteral("CMonRecs"), QStringLiteral("CMonRecs.CmonType = 1")},
        {QStringLiteral("PastureRecs"), 20, QStringLiteral("PastureRecs"), QString()},
        {QStringLiteral("DiseaseAssessmentRecs"), DiseaseAssessmentRecsID, QStringLiteral("DiseaseAssessmentRecs"),
         QString()},
        {QStringLiteral("ContaminantsRecs"), ContaminantsRecsID, QStringLiteral("CMonRecs"),
         QStringLiteral("CMonRecs.CmonType = 4")},
    };
    return infos;
}

// Ignores case, so "chemrecs" finds ChemRecs. An unknown name gives null, which the caller has to
// check.
const TDefaultInfo *FindInfo(const QString &DataSetName)
{
    for (const TDefaultInfo &info : DefaultInfos())
        if (info.DataSetName.compare(DataSetName, Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

QString RecordSQL(const QString &DataSetName)
{
    const TDefaultInfo *info = FindInfo(DataSetName);
    // Throws instead of returning an empty text, so that a wrong name shows up here and not later
    // as a failing query.
    if (!info)
        throw Exception(QStringLiteral("PdkYearRecs.RecordSQL: no record kind named \"%1\"").arg(DataSetName));
    const QString t = info->TableName;
    const TKindSQL k = KindSQL(*info);
    const bool own = k.CropSource == QLatin1String("own");

    // The crop caption puts the variety before the crop name, and Trim removes the blank left when
    // either is null. Variety Alpha of crop Wheat with HarvType 'H' reads "Alpha Wheat (Hay)". The
    // texts are joined with &, which treats null as empty.
    QStringList columns = {
        QStringLiteral("[%1].*").arg(t),
        QStringLiteral("Trim(Nz(CropVarieties.Variety, '') & ' ' & Nz(CropNames.CropName, '')) & "
                       "IIf(Nz(CropStats.HarvType, '') = 'H', ' (Hay)', '') AS Crop"),
        QStringLiteral("PABR.PABRName"),
        QStringLiteral("PABR.PABRType"),
        QStringLiteral("PABR.EndDate"),
        QStringLiteral("PABR.StartOrRecheckedDate"),
        QStringLiteral("PABR.HasRecheckDate"),
        QStringLiteral("PlannedJobs.PlanNo"),
        QStringLiteral("PlannedJobs.PABRName AS PlanName")};
    columns << k.Columns;

    QStringList joins;
    // CropStats has to be the first join, because the crop and variety joins below normally take
    // their keys from it. A kind's own version replaces this join but must still bring in
    // CropStats, as the caption reads HarvType from it.
    joins << (k.CropStatsJoin.isEmpty()
                  ? QStringLiteral("LEFT JOIN CropStats ON ([%1].PdkID = CropStats.PdkID) AND ([%1].[Year] = "
                                   "CropStats.[Year]) AND ([%1].CropCode = CropStats.CropCode)")
                        .arg(t)
                  : k.CropStatsJoin);
    // Only the key changes for a kind with its own crop: the record's CropId and VarietyId take
    // the place of those in CropStats. All of these are left joins, apart from PABR where the kind
    // asks for an inner one, so a record without a crop is still listed.
    joins << QStringLiteral("LEFT JOIN CropNames ON %1 = CropNames.CropID")
                 .arg(own ? QStringLiteral("[%1].CropId").arg(t) : QStringLiteral("CropStats.CropID"))
          << QStringLiteral("LEFT JOIN CropVarieties ON %1 = CropVarieties.VarietyID")
                 .arg(own ? QStringLiteral("[%1].VarietyId").arg(t) : QStringLiteral("CropStats.VarietyID"))
          << QStringLiteral("%1 JOIN PABR ON [%2].PABRID = PABR.PABRID")
                 .arg(k.InnerPABR ? QStringLiteral("INNER") : QStringLiteral("LEFT"), t)
          << QStringLiteral("LEFT JOIN PlannedJobs ON [%1].JobNo = PlannedJobs.JobNo").arg(t);
    // The kind's joins go last because some of them use shared tables; CropRecs, for example,
    // finds its units through CropNames.
    joins << k.Joins;

    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  Nest(QStringLiteral("[%1]").arg(t), joins);
    // Only some kinds come with a WHERE, so whoever adds a further condition has to start it with
    // AND for those and with WHERE for the others.
    if (!info->KindCondition.isEmpty())
        sql += QStringLiteral(" WHERE ") + info->KindCondition;
    return sql;
}

// Each bit switches on one record type: 1 actual, 2 recommendation, 4 plan, 8 budget and 16
// verifiable. Flags of 5 therefore select actual and plan records, and higher bits are ignored.
// Going through TypeBit keeps these flag values independent of how the PABR types are numbered.
QString BuildPABRFlagsWhere(int Flags, const QString &TableName)
{
    PABR::TPABRTypes types = 0;
    if (Flags & 1)
        types |= PABR::TypeBit(PABR::ptActual);
    if (Flags & 2)
        types |= PABR::TypeBit(PABR::ptRecommendation);
    if (Flags & 4)
        types |= PABR::TypeBit(PABR::ptPlan);
    if (Flags & 8)
        types |= PABR::TypeBit(PABR::ptBudget);
    if (Flags & 16)
        types |= PABR::TypeBit(PABR::ptVerifiable);
    // With none of the five bits set, types is still 0 here, and BuildPABRTypesWhere decides what
    // an empty set means.
    return PABR::BuildPABRTypesWhere(types, TableName);
}

} // namespace PdkYearRecs
