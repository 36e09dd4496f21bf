/*
 * Assembles the queries for the sections of a crop report, where each section shows one kind of
 * work, monitoring or harvest. Queries() holds a fixed set of named texts, BuildSectionList picks
 * those for the selected operations and adds the condition on actual, plan or budget records, and
 * BuildSectionSQL narrows a section to one crop and sorts it. The sections return the same columns
 * in the same order, so a reader can treat them alike. A section's stored SQL is not changed by
 * BuildSectionSQL, so one list serves many crops, as long as both calls get the same PABRID.
 */
#include "vek/cropreports/CropSections.h"

#include "lib/ovdata/SQLMassage.h"
#include "lib/ovdata/ovData.h"
#include "vek/cropreports/AnnualSections.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"

#include <QHash>

namespace CropSections {

using namespace AnnualSections;
using PadOperations::GetOperationName;

namespace {

// How a record without area is charged: in full (the areas taken as 1), not at all (machinery), or by the plain
// division (a record without area then costs nothing to the crop either way).
enum TGuard { gFull, gMachinery, gPlain };

// The columns every record section returns, from the record table T joined to the crop (CropStats) of its
// paddock and season.
QString RecordSelect(const QString &T, const QString &Item, const QString &Rate, const QString &Unit,
                     const QString &Cost, TGuard Guard, bool SprayID = false)
{
    // The part of the record's area that falls to this crop. A record of the crop itself counts
    // with its whole area; a whole-paddock record counts with at most the crop's area. For a crop
    // of 40 ha, a paddock record of 100 ha gives 40 and one of 30 ha gives 30.
    const QString newArea =
        QStringLiteral("IIf(%1.CropCode = CropStats.CropCode, %1.Area, IIf(%1.Area < CropStats.Area, %1.Area, "
                       "CropStats.Area))")
            .arg(T);
    // Puts 1 in place of a zero, negative or null area, since a comparison with null is not true
    // in IIf. This keeps the divisions below defined.
    const QString guardedNew = QStringLiteral("IIf(%1 > 0, %1, 1)").arg(newArea);
    const QString guardedArea = QStringLiteral("IIf(%1.Area > 0, %1.Area, 1)").arg(T);
    QString totalCost;
    QString perArea;
    // With areas present the three guards agree: a record of 100 ha costing 500, on a crop of 40
    // ha, gives 40 / 100 * 500 = 200 in total and 200 / 40 = 5 per ha. They differ only where an
    // area is missing.
    switch (Guard) {
    case gFull:
        // Both areas are guarded, so a record without area gives 1 / 1 * 500: the crop bears the
        // full 500, and the cost per ha shows 500 too.
        totalCost = QStringLiteral("(%1 / %2 * Nz(%3.TotCst, 0))").arg(guardedNew, guardedArea, T);
        perArea = QStringLiteral("%1 / %2").arg(totalCost, guardedNew);
        break;
    case gMachinery:
        // The upper area is left unguarded on purpose of the rule: an area of 0 gives 0 / 1 * 500
        // = 0, while the divisors are still never 0.
        totalCost = QStringLiteral("(%1 / %2 * Nz(%3.TotCst, 0))").arg(newArea, guardedArea, T);
        perArea = QStringLiteral("%1 / %2").arg(totalCost, guardedNew);
        break;
    case gPlain:
        // Nothing replaces the area here; a null area or cost makes the whole expression null, and
        // the outer Nz turns that into 0.
        totalCost = QStringLiteral("Nz(%1 / %2.Area * %2.TotCst, 0)").arg(newArea, T);
        perArea = QStringLiteral("Nz(%1 / %2, 0)").arg(totalCost, newArea);
        break;
    }
    // All nine texts go in with one arg() call, so nothing inserted is searched for markers again.
    // The total appears under two names, TotalCost and TotCst, and the income columns are 0 to
    // match the harvest sections. The text stops after FROM: the caller adds the tables, and a
    // column added here must be added to Monitoring and Harvests as well.
    return QStringLiteral("SELECT PaddockList.PdkID, PaddockList.Farm, PaddockList.Pdk, %1.TheDate, %1.JobNo, %2 AS "
                          "Item, %1.Area, %3 AS NewArea, %4 AS Rate, %5 AS Unit, %6 AS Cost, %7 AS CostPerHa, 0 AS "
                          "IncomePerHa, %8 AS TotalCost, %8 AS TotCst, 0 AS TotInc, %1.[Year], PaddockList.AArea%9 FROM ")
        .arg(T, Item, newArea, Rate, Unit, Cost, perArea, totalCost,
             SprayID ? QStringLiteral(", %1.SprayID").arg(T) : QString());
}

// The record's crop: the paddock's crops of the season, keeping the crop's own records and whole-paddock ones.
QString CropJoin(const QString &T)
{
    // Ends with a closing bracket that the caller must have opened before its first table, as
    // PaddockJoin does. The join matches each crop of the paddock and season, so a whole-paddock
    // record gives one row per crop until BuildSectionSQL picks one crop.
    return QStringLiteral(" INNER JOIN CropStats ON (%1.ClientID = CropStats.ClientID) AND (%1.PdkID = CropStats.PdkID) "
                          "AND (%1.[Year] = CropStats.[Year]))")
        .arg(T);
}

QString CropFilter(const QString &T)
{
    // The outer brackets keep the OR together when further conditions are added with AND.
    return QStringLiteral("((%1.CropCode = '#') OR (%1.CropCode = CropStats.CropCode))").arg(T);
}

QString PaddockJoin(const QString &T)
{
    // Counting brackets is the rule for all the queries here: Chemicals opens four, closed by
    // Consumables, this join, Units and CropJoin. One more or one fewer join needs the same change
    // at the start of the FROM text.
    return QStringLiteral(" INNER JOIN PaddockList ON (%1.ClientID = PaddockList.ClientID) AND (%1.PdkID = "
                          "PaddockList.PdkID))")
        .arg(T);
}

// Fills the rate, unit or cost column of sections that have no such value, so that the column
// layout stays the same.
const QString Blank = QStringLiteral("' '");

// The filter is added after AND as it stands, so a filter containing OR must bring its own
// brackets.
QString Where(const QString &T, const QString &Filter)
{
    return QStringLiteral(" WHERE ") + CropFilter(T) + (Filter.isEmpty() ? QString() : QStringLiteral(" AND ") + Filter);
}

// The one record section that also returns SprayID, as an extra last column. Consumables are left
// joined, so a record with an unknown consumable still shows in the undivided section; a filter on
// ChemType drops it, because its type is null.
QString Chemicals(const QString &Filter, TGuard Guard)
{
    return RecordSelect(QStringLiteral("ChemRecs"), QStringLiteral("Consumables.Consumable"),
                        QStringLiteral("ChemRecs.Rate"), QStringLiteral("Units.Unit"), QStringLiteral("ChemRecs.Cost"),
                        Guard, true) +
           QStringLiteral("((((ChemRecs LEFT JOIN Consumables ON ChemRecs.ConID = Consumables.ConID)") +
           PaddockJoin(QStringLiteral("ChemRecs")) + QStringLiteral(" LEFT JOIN Units ON Consumables.ApplUnits = Units.UnitID)") +
           CropJoin(QStringLiteral("ChemRecs")) + Where(QStringLiteral("ChemRecs"), Filter);
}

// MachOps supplies no column; it is joined so that the filters can test InternalMachOpID.
QString Machinery(const QString &Filter, TGuard Guard)
{
    return RecordSelect(QStringLiteral("MachRecs"), QStringLiteral("WorkList.Method"), Blank, Blank, Blank, Guard) +
           QStringLiteral("((((MachRecs LEFT JOIN WorkList ON MachRecs.MethodID = WorkList.MethodID)") +
           PaddockJoin(QStringLiteral("MachRecs")) +
           QStringLiteral(" LEFT JOIN MachOps ON MachRecs.MachOpID = MachOps.MachOpID)") +
           CropJoin(QStringLiteral("MachRecs")) + Where(QStringLiteral("MachRecs"), Filter);
}

QString MachOpIn(const QString &IDs)
{
    // A record belongs to the group when either its own operation ID or the internal ID of its
    // operation is in the list. The outer brackets are needed because Where adds this after an
    // AND.
    return QStringLiteral("((MachRecs.MachOpID IN (%1)) OR (MachOps.InternalMachOpID IN (%1)))").arg(IDs);
}

// Serves fertilisers and sundries, which differ only in the record table and the column shown as
// the rate. The inner join leaves out records whose consumable is unknown, unlike Chemicals.
QString Consumed(const QString &T, const QString &Rate)
{
    return RecordSelect(T, QStringLiteral("Consumables.Consumable"), Rate, QStringLiteral("Units.Unit"),
                        T + QStringLiteral(".Cost"), gPlain) +
           QStringLiteral("((((%1 INNER JOIN Consumables ON %1.ConID = Consumables.ConID) LEFT JOIN Units ON "
                          "Consumables.ApplUnits = Units.UnitID)")
               .arg(T) +
           PaddockJoin(T) + CropJoin(T) + Where(T, QString());
}

// The monitoring rows of the crop: its crop, variety, paddock and season, crop code "#" or the crop's.
QString Monitoring(const QString &ItemSource, const QString &ItemJoin, const QString &Filter)
{
    // CropStats is joined on crop and variety as well as paddock and season, so a record with code
    // "#" reaches only the crops it was made for. The reading goes into the Rate column, the area
    // is the crop's and all money columns are 0. ItemJoin comes last and has no closing bracket.
    return QStringLiteral("SELECT PaddockList.PdkID, PaddockList.Farm, PaddockList.Pdk, CmonRecs.TheDate, "
                          "CmonRecs.JobNo, %1 AS Item, CropStats.Area, CropStats.Area AS NewArea, CmonRecs.Reading AS "
                          "Rate, '' AS Unit, 0 AS Cost, 0 AS CostPerHa, 0 AS IncomePerHa, 0 AS TotalCost, 0 AS TotCst, "
                          "0 AS TotInc, CmonRecs.[Year], PaddockList.AArea FROM ((CmonRecs")
               .arg(ItemSource) +
           PaddockJoin(QStringLiteral("CmonRecs")) +
           QStringLiteral(" INNER JOIN CropStats ON (CmonRecs.ClientID = CropStats.ClientID) AND (CmonRecs.PdkID = "
                          "CropStats.PdkID) AND (CmonRecs.[Year] = CropStats.[Year]) AND (CmonRecs.CropId = "
                          "CropStats.CropID) AND (CmonRecs.VarietyId = CropStats.VarietyID))") +
           ItemJoin + Where(QStringLiteral("CmonRecs"), Filter);
}

QString Harvests(const QString &H, const QString &Item, const QString &Filter)
{
    // Starts from the crop and joins the harvest on its crop code, so no CropFilter is needed and
    // a record under another code does not appear. Here income is filled and cost is 0: 300 units
    // at a price of 50 give a TotInc of 15000.
    QString sql =
        QStringLiteral("SELECT PaddockList.PdkID, PaddockList.Farm, PaddockList.Pdk, %1.TheDate, %1.JobNo, %2 AS Item, "
                       "CropStats.Area, CropStats.Area AS NewArea, %1.TotUnits AS Rate, Units.Unit AS Unit, "
                       "%1.UnitPrice AS Cost, 0 AS CostPerHa, 0 AS IncomePerHa, 0 AS TotalCost, 0 AS TotCst, "
                       "%1.UnitPrice * %1.TotUnits AS TotInc, CropStats.[Year], PaddockList.AArea FROM ((((CropStats")
            .arg(H, Item) +
        PaddockJoin(QStringLiteral("CropStats")) +
        QStringLiteral(" INNER JOIN CropNames ON CropStats.CropID = CropNames.CropID) LEFT JOIN Units ON "
                       "CropNames.HarvestUnit = Units.UnitID) LEFT JOIN CropVarieties ON CropStats.VarietyID = "
                       "CropVarieties.VarietyID) INNER JOIN %1 ON (CropStats.ClientID = %1.ClientID) AND "
                       "(CropStats.PdkID = %1.PdkID) AND (CropStats.[Year] = %1.[Year]) AND (CropStats.CropCode = "
                       "%1.CropCode)")
            .arg(H);
    // Without a filter the text has no WHERE clause at all, so later conditions must go through
    // InsertSQLWhere and not be joined on with AND.
    return Filter.isEmpty() ? sql : sql + QStringLiteral(" WHERE ") + Filter;
}

// Filled once, on the first call, and then shared. The keys are case-sensitive and their spelling
// is irregular ("Chemrecs", "HarvrecsotherFod"), so the names used in BuildSectionList must match
// them letter for letter.
const QHash<QString, QString> &Queries()
{
    static const QHash<QString, QString> queries = [] {
        QHash<QString, QString> q;
        // The item reads 'Main Crop' for a flagged sowing and crop / variety for others. CropNames
        // and CropVarieties are joined through the sowing record, not through the crop's own row.
        q.insert(QStringLiteral("CropRecs"),
                 RecordSelect(QStringLiteral("CropRecs"),
                              QStringLiteral("IIf(CropRecs.MainCrop <> 0, 'Main Crop', CropNames.CropName & ' / ' & "
                                             "CropVarieties.Variety)"),
                              QStringLiteral("CropRecs.SowRate"), QStringLiteral("Units.Unit"),
                              QStringLiteral("CropRecs.Cost"), gFull) +
                     QStringLiteral("(((((CropRecs") + PaddockJoin(QStringLiteral("CropRecs")) +
                     QStringLiteral(" LEFT JOIN CropNames ON CropRecs.CropId = CropNames.CropID) LEFT JOIN "
                                    "CropVarieties ON CropRecs.VarietyId = CropVarieties.VarietyID) LEFT JOIN Units ON "
                                    "CropNames.PlantUnits = Units.UnitID)") +
                     CropJoin(QStringLiteral("CropRecs")) + Where(QStringLiteral("CropRecs"), QString()));
        q.insert(QStringLiteral("Chemrecs"), Chemicals(QString(), gPlain));
        // The guard belongs to the type, so changing it in one row alters how records without area
        // are charged in that section alone.
        const std::tuple<const char *, const char *, TGuard> types[] = {
            {"ChemSeed", "= 'S'", gPlain},      {"ChemHerb", "= 'H'", gFull},        {"ChemInsect", "= 'I'", gFull},
            {"ChemReg", "= 'R'", gPlain},       {"ChemDef", "= 'D'", gPlain},        {"ChemFung", "= 'F'", gPlain},
            {"ChemWet", "IN ('W', 'A', 'O')", gPlain}, {"ChemAttractant", "= 'T'", gPlain},
            {"ChemOrganic", "= 'G'", gPlain},   {"ChemRodent", "= 'E'", gFull}};
        for (const auto &[name, test, guard] : types)
            q.insert(QLatin1String(name),
                     Chemicals(QStringLiteral("(Consumables.ChemType %1)").arg(QLatin1String(test)), guard));
        // The undivided section takes all operations; the sections after it share them out. IDs 1
        // to 12 each stand in exactly one list: 8, then 5, then 1, 3, 4, 6, 10 and 12, then 7,
        // then 9, 11 and 2.
        q.insert(QStringLiteral("MachRecs"), Machinery(QString(), gMachinery));
        q.insert(QStringLiteral("ChemMach"), Machinery(MachOpIn(QStringLiteral("8")), gFull));
        q.insert(QStringLiteral("FertApp"), Machinery(MachOpIn(QStringLiteral("5")), gPlain));
        q.insert(QStringLiteral("MachLand"), Machinery(MachOpIn(QStringLiteral("1, 3, 4, 6, 10, 12")), gFull));
        q.insert(QStringLiteral("MachPlant"), Machinery(MachOpIn(QStringLiteral("7")), gFull));
        q.insert(QStringLiteral("MachHarv"), Machinery(MachOpIn(QStringLiteral("9, 11, 2")), gFull));
        // Takes what no list above claims. Nz is needed because a test on a null ID would be null
        // and drop the record. Another listed ID beyond 12 would also need these ranges changed,
        // or its records would show twice.
        q.insert(QStringLiteral("MachOther"),
                 Machinery(QStringLiteral("(NOT (Nz(MachRecs.MachOpID, 0) BETWEEN 1 AND 12)) AND "
                                          "(NOT (Nz(MachOps.InternalMachOpID, 0) BETWEEN 1 AND 12))"),
                           gFull));
        q.insert(QStringLiteral("Ferts"), Consumed(QStringLiteral("FertRecs"), QStringLiteral("FertRecs.Rate")));
        q.insert(QStringLiteral("SundConsumpt"), Consumed(QStringLiteral("SundRecs"), QStringLiteral("SundRecs.Quantity")));
        // The unit is a fixed text and the unit cost stays blank; the total still comes from the
        // record's TotCst.
        q.insert(QStringLiteral("Irri"),
                 RecordSelect(QStringLiteral("IrriRecs"), QStringLiteral("PumpList.Pump"),
                              QStringLiteral("IrriRecs.AppRate"), QStringLiteral("'mm. '"), Blank, gPlain) +
                     QStringLiteral("(((IrriRecs LEFT JOIN PumpList ON IrriRecs.PumpID = PumpList.PumpID)") +
                     PaddockJoin(QStringLiteral("IrriRecs")) + CropJoin(QStringLiteral("IrriRecs")) +
                     Where(QStringLiteral("IrriRecs"), QString()));
        // The join to WorkList also carries the condition on WorkList.Method that BuildSectionList
        // adds for each manual method.
        q.insert(QStringLiteral("ManTask"),
                 RecordSelect(QStringLiteral("ManuRecs"), QStringLiteral("WorkList.Method"), Blank, Blank, Blank, gPlain) +
                     QStringLiteral("(((ManuRecs LEFT JOIN WorkList ON ManuRecs.MethodID = WorkList.MethodID)") +
                     PaddockJoin(QStringLiteral("ManuRecs")) + CropJoin(QStringLiteral("ManuRecs")) +
                     Where(QStringLiteral("ManuRecs"), QString()));
        const QString masterItem = QStringLiteral("CMonItemsMaster.Item");
        const QString masterJoin = QStringLiteral(" LEFT JOIN CMonItemsMaster ON CmonRecs.ProblemID = CMonItemsMaster.ItemID");
        const QString targetJoin = QStringLiteral(" LEFT JOIN TargetsList ON CmonRecs.TargetID = TargetsList.ItemID");
        // The sign of ItemID divides the records that use the master items: positive ones are
        // observations, negative ones yield estimates. An ID of 0 or null appears in neither
        // section.
        q.insert(QStringLiteral("CmonRecs"), Monitoring(masterItem, masterJoin, QStringLiteral("(CmonRecs.ItemID > 0)")));
        q.insert(QStringLiteral("YieldEstimates"),
                 Monitoring(masterItem, masterJoin, QStringLiteral("(CmonRecs.ItemID < 0)")));
        // Pests and weeds are told apart by the target's type. Records without a target have a
        // null type after the left join, so they fall out of both.
        q.insert(QStringLiteral("PestRecs"), Monitoring(QStringLiteral("TargetsList.ItemName"), targetJoin,
                                                        QStringLiteral("(TargetsList.ItemType < 2)")));
        q.insert(QStringLiteral("WeedRecs"), Monitoring(QStringLiteral("TargetsList.ItemName"), targetJoin,
                                                        QStringLiteral("(TargetsList.ItemType = 2)")));
        // Class 'A' with receipt '17' shows as "A / 17"; when the two are equal only the receipt
        // is shown. Nz makes a null count as empty in the comparison.
        q.insert(QStringLiteral("Harvrecs"),
                 Harvests(QStringLiteral("HarvRecs"),
                          QStringLiteral("IIf(Nz(HarvRecs.Class, '') <> Nz(HarvRecs.Receipt, ''), HarvRecs.Class & ' / ' "
                                         "& HarvRecs.Receipt, HarvRecs.Receipt)"),
                          QString()));
        const QString cropItem = QStringLiteral("CropNames.CropName & '/' & CropVarieties.Variety");
        // Hay, fodder and straw share one table and differ only by HarvType.
        q.insert(QStringLiteral("HarvRecsOtherHay"),
                 Harvests(QStringLiteral("HarvRecsOther"), cropItem, QStringLiteral("(HarvRecsOther.HarvType = 'H')")));
        q.insert(QStringLiteral("HarvrecsotherFod"),
                 Harvests(QStringLiteral("HarvRecsOther"), cropItem, QStringLiteral("(HarvRecsOther.HarvType = 'F')")));
        q.insert(QStringLiteral("HarvRecsotherStraw"),
                 Harvests(QStringLiteral("HarvRecsOther"), cropItem, QStringLiteral("(HarvRecsOther.HarvType = 'S')")));
        return q;
    }();
    return queries;
}

} // namespace

bool IsMonitoring(int ActivityID)
{
    // The same four IDs that BuildSectionList uses for its monitoring sections; the two must be
    // kept in step.
    return ActivityID == 1148 || ActivityID == 1150 || ActivityID == 1149 || ActivityID == 1177;
}

QString SectionQuery(const QString &Name)
{
    // An unknown name gives an empty string, not an error. The text is returned by value, so
    // conditions added to it never reach the shared table.
    return Queries().value(Name);
}

QStringList SectionQueryNames()
{
    QStringList names = Queries().keys();
    // A hash has no fixed order, so sorting makes the result the same on each run.
    names.sort();
    return names;
}

// Sections are added in the fixed order of the code, whatever the order of SelectedItems, whose
// entries must equal the operation names exactly. The list is not cleared first, so sections
// already in it stay in front.
void BuildSectionList(TSQLDataList &List, bool Split, const QStringList &SelectedItems, int PABRID)
{
    const auto selected = [&](int op) { return SelectedItems.contains(GetOperationName(op)); };
    // Found in advance because machinery also decides whether chemicals and fertilisers get their
    // application operations.
    const bool machinery = selected(opMachinery);
    // Table must be the record table of the query, not that of the operation: the PABRID condition
    // is put on it here, and BuildSectionSQL sorts by it. The chemical application section, for
    // example, belongs to opChemicals but names machrecs.
    const auto add = [&](int op, const QString &Heading, const QString &Caption, const QString &Query,
                         const QString &Table, const QString &Extra = QString()) {
        auto s = std::make_unique<TSQLData>();
        s->ActivityID = op;
        s->Heading = Heading;
        s->Caption = Caption;
        s->TableName = Table;
        s->SQL = SectionQuery(Query);
        dbUtil::InsertSQLWhere(s->SQL, PABR::BuildPABRIDWhere(PABRID, false, Table));
        // Extra is given only for the manual methods.
        dbUtil::InsertSQLWhere(s->SQL, Extra);
        List.push_back(std::move(s));
    };
    if (selected(opSowing)) {
        const QString op = GetOperationName(opSowing);
        add(opSowing, op, op, QStringLiteral("CropRecs"), QStringLiteral("croprecs"));
    }
    if (selected(opChemicals)) {
        const QString op = GetOperationName(opChemicals);
        if (!Split) {
            add(opChemicals, op, QStringLiteral("Chemicals"), QStringLiteral("Chemrecs"), QStringLiteral("chemrecs"));
        } else {
            const std::pair<const char *, const char *> types[] = {
                {"Seed Dressings", "ChemSeed"},  {"Herbicides", "ChemHerb"},     {"Insecticides", "ChemInsect"},
                {"Regulators", "ChemReg"},       {"Defoliants", "ChemDef"},      {"Fungicides", "ChemFung"},
                {"Wetters and Oils", "ChemWet"}, {"Attractants", "ChemAttractant"}, {"Organics", "ChemOrganic"},
                {"Rodenticides", "ChemRodent"}};
            for (const auto &[caption, query] : types)
                add(opChemicals, op, QLatin1String(caption), QLatin1String(query), QStringLiteral("chemrecs"));
            // These operations are in none of the four divided machinery sections, so they are
            // listed here, next to the chemicals they applied.
            if (machinery)
                add(opChemicals, op, QStringLiteral("Chemical Application Operations"), QStringLiteral("ChemMach"),
                    QStringLiteral("machrecs"));
        }
    }
    if (selected(opFertiliser)) {
        const QString op = GetOperationName(opFertiliser);
        add(opFertiliser, op, QStringLiteral("Fertilisers"), QStringLiteral("Ferts"), QStringLiteral("fertrecs"));
        // As with chemicals, but only when divided; otherwise the single machinery section already
        // contains these operations.
        if (Split && machinery)
            add(opFertiliser, op, QStringLiteral("Fertiliser Application Operations"), QStringLiteral("FertApp"),
                QStringLiteral("machrecs"));
    }
    if (selected(opIrrigation)) {
        const QString op = GetOperationName(opIrrigation);
        add(opIrrigation, op, op, QStringLiteral("Irri"), QStringLiteral("Irrirecs"));
    }
    if (machinery) {
        const QString op = GetOperationName(opMachinery);
        if (Split) {
            const std::pair<const char *, const char *> kinds[] = {{"Land Preparation", "MachLand"},
                                                                   {"Planting and Seeding Operations", "MachPlant"},
                                                                   {"Harvest Operations", "MachHarv"},
                                                                   {"Other Machinery Operations", "MachOther"}};
            for (const auto &[caption, query] : kinds)
                add(opMachinery, op, QLatin1String(caption), QLatin1String(query), QStringLiteral("Machrecs"));
        } else {
            add(opMachinery, op, op, QStringLiteral("MachRecs"), QStringLiteral("Machrecs"));
        }
    }
    if (selected(opManualTasks)) {
        const QString op = GetOperationName(opManualTasks);
        if (!Split) {
            add(opManualTasks, op, op, QStringLiteral("ManTask"), QStringLiteral("Manurecs"));
        } else {
            // Each method gets a section of its own from the same query, narrowed by name. Here
            // the method is the heading and the operation name the caption. Quoting keeps a method
            // name containing a quote mark from breaking the SQL.
            for (const QString &method : ManualMethods())
                add(opManualTasks, method, op, QStringLiteral("ManTask"), QStringLiteral("Manurecs"),
                    QStringLiteral("WorkList.Method = ") + dbUtil::QuoteSQLString(method));
        }
    }
    if (selected(opSundries)) {
        const QString op = GetOperationName(opSundries);
        add(opSundries, op, QStringLiteral("Sundries"), QStringLiteral("SundConsumpt"), QStringLiteral("Sundrecs"));
    }
    const std::tuple<int, const char *, const char *> monitoring[] = {
        {1177, "", "YieldEstimates"}, {1148, "Monitoring", "CmonRecs"}, {1150, "Monitoring", "PestRecs"}};
    // An entry with no caption of its own uses the operation name for both heading and caption.
    for (const auto &[op, caption, query] : monitoring)
        if (selected(op))
            add(op, GetOperationName(op), *caption ? QLatin1String(caption) : GetOperationName(op),
                QLatin1String(query), QStringLiteral("Cmonrecs"));
    if (selected(1149))
        add(1149, QStringLiteral("Weed Monitoring"), QStringLiteral("Weed Monitoring"), QStringLiteral("WeedRecs"),
            QStringLiteral("Cmonrecs"));
    if (selected(opHarvest))
        add(opHarvest, QStringLiteral("Harvest Information"), GetOperationName(opHarvest), QStringLiteral("Harvrecs"),
            QStringLiteral("Harvrecs"));
    const std::pair<int, const char *> others[] = {
        {opStraw, "HarvRecsotherStraw"}, {opHay, "HarvRecsOtherHay"}, {opFodder, "HarvrecsotherFod"}};
    for (const auto &[id, query] : others)
        if (selected(id))
            add(id, GetOperationName(id), QStringLiteral("Other Harvesting details"), QLatin1String(query),
                QStringLiteral("HarvRecsOther"));
}

// The section must come from BuildSectionList, since TableName is needed for sorting. Work is done
// on a copy of its SQL, and the order of the steps matters.
QString BuildSectionSQL(const TSQLData &Section, int PdkID, const QString &Season, const QString &CropCode, int PABRID)
{
    QString sql = Section.SQL;
    // Narrows the joined crops to one, which leaves a whole-paddock record with a single row
    // carrying this crop's share. Season and crop code are compared as text and so are quoted; the
    // paddock ID is a number.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(([CropStats].PdkID = %1) AND ([CropStats].Year = %2) AND "
                                               "((CropStats.Cropcode = %3)))")
                                    .arg(QString::number(PdkID), dbUtil::QuoteSQLString(Season),
                                         dbUtil::QuoteSQLString(CropCode)));
    // A budget keeps its crops in a table of its own. The swap comes after the crop condition is
    // in the text, so that the names in that condition are changed as well.
    if (PABR::GetPABRType(PABRID) == 3) {
        sql = SQLMassage::NormaliseSQL(sql);
        dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        // Without this condition the crops of other budgets for the same paddock and season would
        // match too. It uses the new table name and is added only when that table is really in the
        // query.
        if (sql.contains(QLatin1String("CropStats_Budget"), Qt::CaseInsensitive))
            dbUtil::InsertSQLWhere(sql, QStringLiteral("([CropStats_Budget].BudgetID = %1)").arg(PABRID));
    }
    // Date and job number are qualified by the record table, for example machrecs.TheDate, which
    // the budget swap leaves alone.
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("%1.TheDate;%1.JobNo").arg(Section.TableName), QStringLiteral("AA"));
    return sql;
}

} // namespace CropSections
