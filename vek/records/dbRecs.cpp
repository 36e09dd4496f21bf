/*
 * Builds one TovQuery per record kind when the TRecs module is made, and hands them out by name
 * afterwards. Most record queries are described by a TRecQuery, which RecordSQL() expands into a
 * select over the common outer joins plus the kind's own columns and joins; a few are written out
 * in full. AddQuery() stores each with a tag, which later decides what CloseDatasets() closes and
 * which queries keep their design SQL. GetRecs() makes the module on first use, while Register()
 * connects it and the diary functions to the rest of the program.
 */
#include "vek/records/dbRecs.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/DataModules.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/db/DiaryDatasetHooks.h"
#include "vek/db/Country.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/records/CostsAndDiaryValidate.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadGlobals.h"

#include <QCoreApplication>

TRecs *Recs = nullptr;

namespace {

// One record query: the table, the condition that makes a pseudo table of it, and what it adds.
struct TRecQuery {
    TRecQuery(const QString &AName, const QString &ATable, const QString &AWhere)
        : Name(AName), Table(ATable), Where(AWhere)
    {
    }
    QString Name;
    QString Table;
    QString Where;
    bool OwnCrop = false;     // the row's own CropId and VarietyId name the crop, not its crop of the season
    bool HasCropIDs = false;  // the table has CropId and VarietyId columns of its own
    bool WasPlan = true;      // the plan the job was converted from
    bool OwnHarvType = false; // the table has its own HarvType
    QStringList Columns;      // added to the select list
    QStringList Joins;        // "LEFT JOIN ... ON ..." added after the common joins
};

// Nests every join in brackets, as the desktop engine's dialect wants them.
QString NestJoins(const QString &First, const QStringList &Joins)
{
    // With First = [A] and the joins J1 and J2 the text grows from [A] to ([A] J1) and then (([A]
    // J1) J2). A join can therefore refer only to tables that stand before it in the list. Without
    // joins First comes back unchanged.
    QString from = First;
    for (const QString &join : Joins)
        from = QStringLiteral("(") + from + QLatin1Char(' ') + join + QLatin1Char(')');
    return from;
}

// The common set: farm and paddock, crop and variety of the row's crop of the season (or its own), the PABR
// header, the plan numbers, the project and the job-notes mark; all outer joins, so a record without any of them
// is still listed.
QString RecordSQL(const TRecQuery &Q)
{
    // Every %1 in the texts below stands for this bracketed name, so the table appears in the
    // statement without an alias, and added columns and joins must use the table's own name.
    const QString t = QStringLiteral("[%1]").arg(Q.Table);
    QStringList columns = {t + QStringLiteral(".*"),
                           QStringLiteral("Farms.Farm"),
                           QStringLiteral("PdkStats.Pdk"),
                           QStringLiteral("PdkStats.Paddock"),
                           QStringLiteral("CropNames.CropName"),
                           QStringLiteral("CropVarieties.Variety")};
    // The table's own .* already returns CropID and VarietyID in the other two cases, and a second
    // pair from CropStats would clash with them. HasCropIDs affects only these columns: the crop
    // and variety names are still looked up through CropStats unless OwnCrop is set.
    if (!Q.OwnCrop && !Q.HasCropIDs)
        columns << QStringLiteral("CropStats.CropID") << QStringLiteral("CropStats.VarietyID");
    // The same rule as for the crop columns: the field must come from one table only, so a table
    // that has its own HarvType suppresses the one of the season.
    if (!Q.OwnHarvType)
        columns << QStringLiteral("CropStats.HarvType");
    columns << QStringLiteral("PABR.PABRName") << QStringLiteral("PABR.PABRType")
            << QStringLiteral("PABR.StartOrRecheckedDate") << QStringLiteral("PABR.EndDate")
            << QStringLiteral("PABR.HasRecheckDate") << QStringLiteral("PlannedJobs.PlanNo")
            << QStringLiteral("PlannedJobs.PABRName AS PlanName");
    // This column and the WasPlan join further down depend on the same flag and must be switched
    // together, or the statement would name an alias that is not joined.
    if (Q.WasPlan)
        columns << QStringLiteral("WasPlan.PlanNo AS WasPlanNo");
    // Nz is needed because the outer join leaves both note fields null for a record without a
    // JobNotes row. Either a note or a linked document is enough to set the mark.
    columns << QStringLiteral("ProjectJobsBrowse.ProjectName") << QStringLiteral("ProjectJobsBrowse.Code")
            << QStringLiteral("ProjectJobsBrowse.ProjectID")
            << QStringLiteral("IIf((Nz(JobNotes.Notes, '') <> '') OR (Nz(JobNotes.LinkedDocuments, '') <> ''), True, "
                              "False) AS HasJobNotes");
    columns << Q.Columns;

    // Decides which table feeds the CropNames and CropVarieties joins: the record itself or the
    // crop of the season matched on paddock, year and crop code.
    const QString crop = Q.OwnCrop ? t + QStringLiteral(".CropID") : QStringLiteral("CropStats.CropID");
    const QString variety = Q.OwnCrop ? t + QStringLiteral(".VarietyID") : QStringLiteral("CropStats.VarietyID");
    // The order matters: Farms is reached through PdkStats.FarmID, and the crop names may be
    // reached through CropStats, so those tables have to be joined first. As every join is an
    // outer one, a missing partner leaves null columns and does not remove the record.
    QStringList joins = {
        QStringLiteral("LEFT JOIN PdkStats ON %1.PdkID = PdkStats.PdkID").arg(t),
        QStringLiteral("LEFT JOIN Farms ON PdkStats.FarmID = Farms.FarmID"),
        QStringLiteral("LEFT JOIN CropStats ON (%1.PdkID = CropStats.PdkID) AND (%1.[Year] = CropStats.[Year]) AND "
                       "(%1.CropCode = CropStats.CropCode)")
            .arg(t),
        QStringLiteral("LEFT JOIN CropNames ON %1 = CropNames.CropID").arg(crop),
        QStringLiteral("LEFT JOIN CropVarieties ON %1 = CropVarieties.VarietyID").arg(variety),
        QStringLiteral("LEFT JOIN PABR ON %1.PABRID = PABR.PABRID").arg(t),
        QStringLiteral("LEFT JOIN PlannedJobs ON %1.JobNo = PlannedJobs.JobNo").arg(t),
    };
    // PlannedJobs is joined a second time under another alias. The first join finds the plan that
    // has the record's own job number, this one the plan whose ConvertedToJobNo points at the
    // record.
    if (Q.WasPlan)
        joins << QStringLiteral("LEFT JOIN PlannedJobs AS WasPlan ON %1.JobNo = WasPlan.ConvertedToJobNo").arg(t);
    joins << QStringLiteral("LEFT JOIN ProjectJobsBrowse ON %1.JobNo = ProjectJobsBrowse.JobNo").arg(t)
          << QStringLiteral("LEFT JOIN JobNotes ON %1.JobNo = JobNotes.JobNo").arg(t);
    // The kind's own joins come last so that they can build on the common ones, as the harvest
    // unit does with CropNames.HarvestUnit.
    joins << Q.Joins;
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  NestJoins(t, joins);
    // An empty condition lists the whole table; a pseudo table passes the condition that separates
    // its rows from the others in the same table.
    if (!Q.Where.isEmpty())
        sql += QStringLiteral(" WHERE ") + Q.Where;
    return sql;
}

QStringList ConsumableColumns(const QString &Table, const QString &NameAs)
{
    // These columns use the aliases ApplUnit and PurchUnit, so they work only together with
    // ConsumableJoins() for the same table. TotUnits converts the applied amount into purchase
    // units through the two scales: rate 2 on area 50 with scales 1 and 20 gives 2 * 50 * 1 / 20 =
    // 5.
    return {QStringLiteral("Consumables.Consumable AS ") + NameAs,
            QStringLiteral("Consumables.ACCode"),
            QStringLiteral("ApplUnit.Unit AS ApplUnitsText"),
            QStringLiteral("PurchUnit.Unit AS PurchUnitsText"),
            QStringLiteral("ApplUnit.Scale AS ApplUnitsScale"),
            QStringLiteral("PurchUnit.Scale AS PurchUnitsScale"),
            QStringLiteral("[%1].[Rate]*[%1].[Area]*ApplUnit.Scale/PurchUnit.Scale AS TotUnits").arg(Table)};
}

QStringList ConsumableJoins(const QString &Table)
{
    // Units is joined twice, since a consumable may be applied in one unit and bought in another.
    // Both joins depend on the Consumables join and must follow it.
    return {QStringLiteral("LEFT JOIN Consumables ON [%1].ConID = Consumables.ConID").arg(Table),
            QStringLiteral("LEFT JOIN Units AS ApplUnit ON Consumables.ApplUnits = ApplUnit.UnitID"),
            QStringLiteral("LEFT JOIN Units AS PurchUnit ON Consumables.PurchUnits = PurchUnit.UnitID")};
}

QString HarvOtherQuery(const QString &Name, const QString &Type)
{
    // Several datasets share the HarvRecsOther table, and the HarvType letter alone keeps their
    // rows apart.
    TRecQuery q{Name, QStringLiteral("HarvRecsOther"), QStringLiteral("[HarvRecsOther].HarvType = '%1'").arg(Type)};
    q.OwnCrop = true;
    q.OwnHarvType = true;
    // The figures per area give 0 when the area is zero or null, which avoids a division by zero.
    // With 120 units at a price of 5 on an area of 40, TotIncome is 600, YieldPer 3 and IncomePer
    // 15.
    q.Columns = {QStringLiteral("HarvU.Unit AS HarvUnit"), QStringLiteral("HarvU.LongUnit AS HarvPerUnitPer"),
                 QStringLiteral("[HarvRecsOther].UnitPrice * [HarvRecsOther].TotUnits AS TotIncome"),
                 QStringLiteral("IIf([HarvRecsOther].Area > 0, [HarvRecsOther].TotUnits / [HarvRecsOther].Area, 0) AS "
                                "YieldPer"),
                 QStringLiteral("IIf([HarvRecsOther].Area > 0, [HarvRecsOther].UnitPrice * [HarvRecsOther].TotUnits / "
                                "[HarvRecsOther].Area, 0) AS IncomePer")};
    q.Joins = {QStringLiteral("LEFT JOIN Units AS HarvU ON CropNames.HarvestUnit = HarvU.UnitID")};
    return RecordSQL(q);
}

QString CMonQuery(const QString &Name, int Type)
{
    // The monitoring kinds share one table and differ by CmonType. ProblemID points into a
    // different list depending on that type, so the type also selects the lookup table.
    TRecQuery q{Name, QStringLiteral("CMonRecs"), QStringLiteral("[CMonRecs].CmonType = %1").arg(Type)};
    q.HasCropIDs = true;
    q.Columns = {QStringLiteral("GrowthStagesMaster.Stage")};
    q.Joins = {QStringLiteral("LEFT JOIN GrowthStagesMaster ON [CMonRecs].GrowthID = GrowthStagesMaster.GrowthID")};
    // Each branch names its lookup text Item, so a reader of the dataset can use the same field
    // whatever the type. A new type that needs another list must get its own case, or it falls
    // into the contaminants branch.
    switch (Type) {
    case 0:
    case 3:
        q.Columns << QStringLiteral("CMonItemsMaster.Item");
        q.Joins << QStringLiteral("LEFT JOIN CMonItemsMaster ON [CMonRecs].ProblemID = CMonItemsMaster.ItemID");
        break;
    case 1:
    case 2:
        q.Columns << QStringLiteral("TargetsList.ItemName AS Item");
        q.Joins << QStringLiteral("LEFT JOIN TargetsList ON [CMonRecs].ProblemID = TargetsList.ItemID");
        // Type 2 shares the target list with type 1 but gets no PestStage field, so code that
        // serves both must not expect one.
        if (Type == 1) {
            q.Columns << QStringLiteral("PestStages.PestStage");
            q.Joins << QStringLiteral("LEFT JOIN PestStages ON [CMonRecs].PestStageID = PestStages.PestStageID");
        }
        break;
    default:
        q.Columns << QStringLiteral("ContaminantsView.ItemName AS Item");
        q.Joins << QStringLiteral("LEFT JOIN ContaminantsView ON [CMonRecs].ProblemID = ContaminantsView.ItemID");
        break;
    }
    return RecordSQL(q);
}

// The largest supplier name of a manual row's labour lines, else of its contract lines.
QString SupplierOf(const QString &KeyField)
{
    // Max reduces the subquery to a single value, as a select column requires, even when several
    // lines match. With no matching line it gives null, and the Nz around the call relies on that
    // to try the next key.
    return QStringLiteral("(SELECT Max(InvSuppliers.Supplier) FROM LabrRecs INNER JOIN InvSuppliers ON "
                          "LabrRecs.LabrID = InvSuppliers.SupplierID WHERE LabrRecs.WorkRecsKey = [ManuRecs].%1)")
        .arg(KeyField);
}

} // namespace

TRecs::TRecs(QObject *Owner) : QObject(Owner)
{
    // Summary datasets.
    AddQuery(QStringLiteral("CropStats"), QStringLiteral("SELECT * FROM CropStats"), 1);
    // Unlike the record queries this uses an inner join, so a summary row without a matching
    // paddock of the same client is left out.
    AddQuery(QStringLiteral("FPYStats"),
             QStringLiteral("SELECT FPYStats.*, PaddockListAll.Farm, PaddockListAll.Pdk, PaddockListAll.Paddock, "
                            "PaddockListAll.IsCurrent, PaddockListAll.AArea, PaddockListAll.[Size], "
                            "PaddockListAll.GaugeID FROM FPYStats INNER JOIN PaddockListAll ON (FPYStats.ClientID = "
                            "PaddockListAll.ClientID) AND (FPYStats.PdkID = PaddockListAll.PdkID) ORDER BY "
                            "PaddockListAll.Farm, PaddockListAll.Pdk"),
             1);
    AddQuery(QStringLiteral("YearAlloc"), QStringLiteral("SELECT * FROM YearAlloc"), 1);
    // The dataset is called PADiary but its table is PA_Diary. The DiaryDate parameter must be
    // given before the query is opened.
    AddQuery(QStringLiteral("PADiary"), QStringLiteral("SELECT * FROM PA_Diary WHERE TheDate = :DiaryDate"), 1);

    // Record queries.
    {
        TRecQuery q{QStringLiteral("ChemRecs"), QStringLiteral("ChemRecs"), QString()};
        q.Columns = ConsumableColumns(q.Table, QStringLiteral("Chemical"));
        q.Joins = ConsumableJoins(q.Table);
        AddQuery(q.Name, RecordSQL(q), 2);
    }
    {
        TRecQuery q{QStringLiteral("FertRecs"), QStringLiteral("FertRecs"), QString()};
        // The consumable's name is returned as Fertiliser here and as Chemical for ChemRecs, so
        // the name field differs between the two datasets while the unit fields are the same.
        q.Columns = ConsumableColumns(q.Table, QStringLiteral("Fertiliser")) << QStringLiteral("FertMixes.MixName");
        q.Joins = ConsumableJoins(q.Table) << QStringLiteral("LEFT JOIN FertMixes ON [FertRecs].MixID = FertMixes.MixID");
        AddQuery(q.Name, RecordSQL(q), 2);
    }
    // A list of the nutrients of one consumable, not of records, so it bypasses RecordSQL(). It
    // still has tag 2, which keeps its design SQL in the catalogue. AConID must be set before it
    // is opened.
    AddQuery(QStringLiteral("FertNutrRecs"),
             QStringLiteral("SELECT FertNutrList.ConID, FertNutrList.NutrientID, MasterNutrients.Nutrient, "
                            "FertNutrList.[Percent], FertNutrList.URI FROM FertNutrList INNER JOIN MasterNutrients ON "
                            "FertNutrList.NutrientID = MasterNutrients.NutrientID WHERE FertNutrList.ConID = :AConID"),
             2);
    AddQuery(QStringLiteral("FoddRecs"), HarvOtherQuery(QStringLiteral("FoddRecs"), QStringLiteral("F")), 2);
    AddQuery(QStringLiteral("StrawRecs"), HarvOtherQuery(QStringLiteral("StrawRecs"), QStringLiteral("S")), 2);
    AddQuery(QStringLiteral("HayRecs"), HarvOtherQuery(QStringLiteral("HayRecs"), QStringLiteral("H")), 2);
    {
        TRecQuery q{QStringLiteral("IrriRecs"), QStringLiteral("IrriRecs"), QString()};
        // Without this flag being cleared the WasPlanNo column and its join would be added;
        // readers of this dataset must do without that field.
        q.WasPlan = false;
        q.Columns = {QStringLiteral("PumpList.Pump"), QStringLiteral("Valves.Valve")};
        q.Joins = {QStringLiteral("LEFT JOIN PumpList ON [IrriRecs].PumpID = PumpList.PumpID"),
                   QStringLiteral("LEFT JOIN Valves ON [IrriRecs].ValveID = Valves.ValveID")};
        AddQuery(q.Name, RecordSQL(q), 2);
    }
    {
        TRecQuery q{QStringLiteral("SundRecs"), QStringLiteral("SundRecs"), QString()};
        q.WasPlan = false;
        // Sundries have a single unit. It is returned under both unit names, so code that reads
        // ApplUnitsText or PurchUnitsText finds a value in either.
        q.Columns = {QStringLiteral("Consumables.Consumable"), QStringLiteral("Consumables.ACCode"),
                     QStringLiteral("SundUnit.Unit AS ApplUnitsText"), QStringLiteral("SundUnit.Unit AS PurchUnitsText")};
        q.Joins = {QStringLiteral("LEFT JOIN Consumables ON [SundRecs].ConID = Consumables.ConID"),
                   QStringLiteral("LEFT JOIN Units AS SundUnit ON Consumables.SundUnitId = SundUnit.UnitID")};
        AddQuery(q.Name, RecordSQL(q), 2);
    }
    AddQuery(QStringLiteral("CObsRecs"), CMonQuery(QStringLiteral("CObsRecs"), 0), 2);
    AddQuery(QStringLiteral("PestRecs"), CMonQuery(QStringLiteral("PestRecs"), 1), 2);
    AddQuery(QStringLiteral("WeedRecs"), CMonQuery(QStringLiteral("WeedRecs"), 2), 2);
    AddQuery(QStringLiteral("YieldEstRecs"), CMonQuery(QStringLiteral("YieldEstRecs"), 3), 2);
    AddQuery(QStringLiteral("ContaminantsRecs"), CMonQuery(QStringLiteral("ContaminantsRecs"), 4), 2);
    {
        TRecQuery q{QStringLiteral("MachRecs"), QStringLiteral("MachRecs"), QString()};
        q.Columns = {QStringLiteral("WorkList.Method"), QStringLiteral("MachOps.Description AS MachOp")};
        q.Joins = {QStringLiteral("LEFT JOIN WorkList ON [MachRecs].MethodID = WorkList.MethodID"),
                   QStringLiteral("LEFT JOIN MachOps ON [MachRecs].MachOpID = MachOps.MachOpID")};
        AddQuery(q.Name, RecordSQL(q), 2);
    }
    {
        TRecQuery q{QStringLiteral("ManuRecs"), QStringLiteral("ManuRecs"), QString()};
        // The constant columns give the dataset cost fields that always read 0. Supplier1 takes
        // the name found through WorkRecsKey, then the one found through ContractRecsKey, and the
        // inner Nz keeps it from being null when neither finds one.
        q.Columns = {QStringLiteral("WorkList.Method"), QStringLiteral("0.0 AS CostUnit"),
                     QStringLiteral("0 AS CostUnitID"), QStringLiteral("0 AS CostPackID"),
                     QStringLiteral("Nz(%1, Nz(%2, '')) AS Supplier1")
                         .arg(SupplierOf(QStringLiteral("WorkRecsKey")), SupplierOf(QStringLiteral("ContractRecsKey")))};
        q.Joins = {QStringLiteral("LEFT JOIN WorkList ON [ManuRecs].MethodID = WorkList.MethodID")};
        AddQuery(q.Name, RecordSQL(q), 2);
    }
    {
        TRecQuery q{QStringLiteral("CropRecs"), QStringLiteral("CropRecs"), QString()};
        // Names the crop from the planting record itself. CropStats is joined all the same, and
        // PerennialID below is read from it.
        q.OwnCrop = true;
        q.Columns = {QStringLiteral("CropRecs.Cost AS SeedCostUnit"), QStringLiteral("CropNames.PlantUnits"),
                     QStringLiteral("PlantU.Unit AS ApplUnitsText"), QStringLiteral("PlantU.LongUnit AS PlantUnitsPer"),
                     QStringLiteral("PlantU.LongUnit AS ApplUnitsPerText"), QStringLiteral("CropStats.PerennialID")};
        q.Joins = {QStringLiteral("LEFT JOIN Units AS PlantU ON CropNames.PlantUnits = PlantU.UnitID")};
        AddQuery(q.Name, RecordSQL(q), 2);
    }
    {
        TRecQuery q{QStringLiteral("HarvRecs"), QStringLiteral("HarvRecs"), QString()};
        q.OwnCrop = true;
        // PackageTotUnits expresses the harvested amount in packages: 1000 units in packages of 25
        // give 40. A record with no pack, where PackID is null or 0, gets 0.0 instead of a
        // division by a null multiple.
        q.Columns = {QStringLiteral("[HarvRecs].UnitPrice * [HarvRecs].TotUnits AS TotPrice"),
                     QStringLiteral("HarDsLst.Destination"),
                     QStringLiteral("HarvU.Unit AS HarvUnit"),
                     QStringLiteral("HarvU.LongUnit AS HarvUnitPer"),
                     QStringLiteral("Packages.PackName"),
                     QStringLiteral("Packages.ShortName AS PackageShortName"),
                     QStringLiteral("Packages.Multiples AS PackageMultiples"),
                     QStringLiteral("Packages.UnitID AS PackageBaseUnitID"),
                     QStringLiteral("PackU.Unit AS PackageBaseUnit"),
                     QStringLiteral("PackU.LongUnit AS PackageBaseUnitLong"),
                     QStringLiteral("IIf(Nz([HarvRecs].PackID, 0) > 0, [HarvRecs].TotUnits / Packages.Multiples, 0.0) "
                                    "AS PackageTotUnits")};
        q.Joins = {QStringLiteral("LEFT JOIN HarDsLst ON [HarvRecs].HarvDestID = HarDsLst.HarvDestID"),
                   QStringLiteral("LEFT JOIN Units AS HarvU ON CropNames.HarvestUnit = HarvU.UnitID"),
                   QStringLiteral("LEFT JOIN Packages ON [HarvRecs].PackID = Packages.PackID"),
                   QStringLiteral("LEFT JOIN Units AS PackU ON Packages.UnitID = PackU.UnitID")};
        AddQuery(q.Name, RecordSQL(q), 2);
    }
    // Adds up harvest rows that agree in all GROUP BY fields. Columns outside the grouping need an
    // aggregate, so Min picks one value for names, dates and UnitPrice. TotPrice is summed row by
    // row and must not be derived from UnitPrice: 10 units at 5 and 20 units at 6 show UnitPrice 5
    // and TotUnits 30, but TotPrice 170.
    AddQuery(QStringLiteral("HarvRecs_ByPdk"),
             QStringLiteral(
                 "SELECT HarvRecs.ClientID, PdkStats.FarmID, HarvRecs.PdkID, HarvRecs.[Year], HarvRecs.JobNo, "
                 "HarvRecs.HarvDestID, HarvRecs.Receipt, HarvRecs.Class, HarvRecs.PABRID, HarvRecs.Applied, "
                 "Min(Farms.Farm) AS Farm, Min(PdkStats.Pdk) AS Pdk, Min(HarvRecs.TheDate) AS TheDate, "
                 "Min(HarvRecs.CropID) AS CropID, Min(HarvRecs.VarietyID) AS VarietyID, Min(CropNames.CropName) AS "
                 "CropName, Min(CropVarieties.Variety) AS Variety, Min(HarDsLst.Destination) AS Destination, "
                 "Min(HarvRecs.UnitPrice) AS UnitPrice, Sum(HarvRecs.Area) AS Area, Sum(HarvRecs.TotUnits) AS TotUnits, "
                 "Sum(HarvRecs.TotCottonUnits) AS TotCottonUnits, Sum(HarvRecs.SeedKg) AS SeedKg, Sum(HarvRecs.TrashKg) "
                 "AS TrashKg, Sum(HarvRecs.MoteKg) AS MoteKg, Sum(HarvRecs.UnitPrice * HarvRecs.TotUnits) AS TotPrice, "
                 "Min(PABR.PABRName) AS PABRName, Min(PABR.PABRType) AS PABRType FROM (((((HarvRecs LEFT JOIN PdkStats "
                 "ON HarvRecs.PdkID = PdkStats.PdkID) LEFT JOIN Farms ON PdkStats.FarmID = Farms.FarmID) LEFT JOIN "
                 "CropNames ON HarvRecs.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON HarvRecs.VarietyID = "
                 "CropVarieties.VarietyID) LEFT JOIN HarDsLst ON HarvRecs.HarvDestID = HarDsLst.HarvDestID) LEFT JOIN "
                 "PABR ON HarvRecs.PABRID = PABR.PABRID GROUP BY HarvRecs.ClientID, PdkStats.FarmID, HarvRecs.PdkID, "
                 "HarvRecs.[Year], HarvRecs.JobNo, HarvRecs.HarvDestID, HarvRecs.Receipt, HarvRecs.Class, "
                 "HarvRecs.PABRID, HarvRecs.Applied"),
             2);
    {
        TRecQuery q{QStringLiteral("PastureRecs"), QStringLiteral("PastureRecs"), QString()};
        // The Item text is put into the SQL as a literal when the module is built, so a later
        // change of country does not alter it.
        q.Columns = {QStringLiteral("PdkStats.FarmID"), QStringLiteral("PastureRecsDet.SpeciesID"),
                     QStringLiteral("PastureRecsDet.Result"), QStringLiteral("TargetsList.ItemName"),
                     QStringLiteral("PABR.Season"), QStringLiteral("'%1' AS Item").arg(dbRecs::PastureItemText())};
        // PastureRecsDet is joined on the job number alone, so a record with three species lines
        // appears as three rows with its own fields repeated. Adding up a record field over this
        // dataset would count it once per line.
        q.Joins = {QStringLiteral("LEFT JOIN PastureRecsDet ON [PastureRecs].JobNo = PastureRecsDet.JobNo"),
                   QStringLiteral("LEFT JOIN TargetsList ON PastureRecsDet.SpeciesID = TargetsList.ItemID")};
        AddQuery(q.Name, RecordSQL(q), 2);
    }
    {
        TRecQuery q{QStringLiteral("DiseaseAssessmentRecs"), QStringLiteral("DiseaseAssessmentRecs"), QString()};
        q.HasCropIDs = true;
        q.Columns = {QStringLiteral("TargetsList.ItemName AS Item")};
        q.Joins = {QStringLiteral("LEFT JOIN TargetsList ON [DiseaseAssessmentRecs].ProblemID = TargetsList.ItemID")};
        AddQuery(q.Name, RecordSQL(q), 2);
    }
    // The dataset carries the name PdkStats but reads PaddockList. Inside the record queries,
    // PdkStats means the table or view of that name, not this dataset.
    AddQuery(QStringLiteral("PdkStats"), QStringLiteral("SELECT PaddockList.* FROM PaddockList"), 2);
    // The monitoring items chosen for a crop are shared by every client: no client filter.
    AddQuery(QStringLiteral("HarvMonSel"),
             QStringLiteral("SELECT HarvMonSel.HarvMonId, HarvMonMaster.Item, HarvMonSel.CropID, HarvMonSel.URI FROM "
                            "HarvMonSel INNER JOIN HarvMonMaster ON HarvMonSel.HarvMonId = HarvMonMaster.HarvMonID WHERE "
                            "HarvMonSel.CropID = :CropID ORDER BY HarvMonMaster.Item"),
             0)
        ->SetFilterByID(false);

    // The edit/delete log remembers the old key values of the summary rows a screen edits.
    for (const char *name : {"CropStats", "PADiary", "YearAlloc"}) {
        TovQuery *q = Query(QLatin1String(name));
        // The log is given the table's name, which differs from the dataset's name for the diary
        // only.
        const QString table = QLatin1String(name) == QLatin1String("PADiary") ? QStringLiteral("PA_Diary")
                                                                               : QString::fromLatin1(name);
        // The table name is captured by value because the handler runs long after this loop has
        // ended. Without a log object the edit simply goes ahead unlogged.
        q->BeforeEdit = [table](TDataSet *DataSet) {
            if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
                log->BeforeEdit(DataSet, table);
        };
    }
}

TRecs::~TRecs()
{
    // Only the instance that is registered clears the global pointer, so destroying another TRecs
    // leaves it alone. The application owns the module, and clearing the pointer lets a later
    // CloseRecsDatasets() see that it is gone.
    if (Recs == this)
        Recs = nullptr;
}

TovQuery *TRecs::AddQuery(const QString &Name, const QString &SQL, int Tag)
{
    // Sets up the query without opening it. Live results and the filter by ID are the default for
    // every dataset, and a caller that wants something else changes it through the returned
    // pointer.
    TEntry entry;
    entry.Query = std::make_unique<TovQuery>();
    entry.Query->SetName(Name);
    entry.Query->SetDatabaseName(QStringLiteral("VekLocal"));
    entry.Query->SetRequestLive(true);
    entry.Query->SetFilterByID(true);
    entry.Query->SetSQL(SQL);
    entry.Tag = Tag;
    // The copy is taken before anyone can change the query's SQL; only record queries have one.
    if (Tag == 2)
        entry.DesignSQL = SQL;
    FEntries.push_back(std::move(entry));
    // The pointer stays valid when the vector grows, since the entries hold the queries through
    // unique_ptr and only those pointers are moved. The module keeps ownership.
    return FEntries.back().Query.get();
}

TDataSet *TRecs::FindDataset(const QString &Name) const
{
    return Query(Name);
}

TovQuery *TRecs::Query(const QString &Name) const
{
    // A linear search that returns the first match, so names must differ by more than their case.
    for (const TEntry &entry : FEntries)
        if (entry.Query->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return entry.Query.get();
    return nullptr;
}

int TRecs::Tag(const QString &Name) const
{
    for (const TEntry &entry : FEntries)
        if (entry.Query->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return entry.Tag;
    // An unknown name gives the same 0 as a dataset that is neither summary nor record query; use
    // Query() to tell them apart.
    return 0;
}

QStringList TRecs::DatasetNames() const
{
    QStringList names;
    for (const TEntry &entry : FEntries)
        names << entry.Query->Name();
    return names;
}

QString TRecs::DesignSQL(const QString &Name) const
{
    for (const TEntry &entry : FEntries)
        if (entry.Query->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return entry.DesignSQL;
    return QString();
}

void TRecs::CloseDatasets(bool OnlySummary)
{
    // With OnlySummary the record queries stay open, and so does HarvMonSel with its tag 0.
    for (const TEntry &entry : FEntries)
        if (!OnlySummary || entry.Tag == 1)
            dbUtil::SafeCloseDataset(entry.Query.get());
}

namespace dbRecs {

TRecs *GetRecs()
{
    // The global is set only once the constructor has finished, so nothing called from the
    // constructor may rely on Recs. The application object must exist by then, otherwise the
    // module has no owner to free it.
    if (!Recs)
        Recs = new TRecs(QCoreApplication::instance());
    return Recs;
}

void CloseRecsDatasets(bool OnlySummary)
{
    // Tests the pointer directly, because GetRecs() would build the whole module just to close it.
    if (Recs)
        Recs->CloseDatasets(OnlySummary);
}

QString PastureItemText()
{
    const TCountry *country = Country::CountryObject();
    // Without a country object the second text is used.
    return country && country->IsCountry(1) ? QStringLiteral("Pasture Cover") : QStringLiteral("Food On Offer");
}

void Register()
{
    DataModules::Register(
        DataModules::ModuleOf(10, QStringLiteral("Recs"), Recs, "  DataModule is NIL - Creating new"));
    CostsAndDiaryValidate::Register();
    // Bulk work closes the records' datasets first.
    Registry::Entry<Global::TDiaryDatasetHooks>().CloseRecsDatasets = &CloseRecsDatasets;
    // The paddock activity diary is rebuilt here after deletions, data updates and the demonstration dates' shift.
    Registry::Entry<ClientDataServices::TValidatePAD>() = PadGlobals::ValidatePAD;
    ScafoldCommands::RegisterScreen(QStringLiteral("ValidatePAD"), [](const QVariantList &Args) {
        // Missing arguments read as invalid variants and so become 0. The command reports true
        // whatever ValidatePAD() does, as no result is taken from it.
        PadGlobals::ValidatePAD(Args.value(0).toInt(), Args.value(1).toInt(), Args.value(2).toDouble());
        return QVariant(true);
    });
    Registry::Entry<Formulae::TRecordYearsSource>() = [](const QString &MinExpression, const QString &MaxExpression,
                                                         int Base, int &Low, int &High) {
        // A variant that is left unset converts to 0, so Low and High are then 0.
        QVariant low, high;
        PadGlobals::GetValueFromCroppingRecs(QString(), 1, MinExpression, QString(), 0, Base, low);
        PadGlobals::GetValueFromCroppingRecs(QString(), 2, MaxExpression, QString(), 0, Base, high);
        Low = low.toInt();
        High = high.toInt();
    };
}

} // namespace dbRecs
