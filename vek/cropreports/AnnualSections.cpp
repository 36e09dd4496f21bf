/*
 * Holds a fixed set of SELECT texts by name, turns the ticked operations into an ordered list of
 * sections, and completes a section's text for one paddock and season. Small builders share the
 * select list and the paddock join, and Queries keeps their results in a hash built once.
 * BuildARDIList copies a text out of that hash and limits it to the PABRID. BuildSectionSQL later
 * works on a further copy, so one section can be completed again for another paddock. The texts
 * use Access SQL (IIf, Nz, bracketed joins), which decides how the pieces must be put together.
 */
#include "vek/cropreports/AnnualSections.h"

#include "lib/ovdata/SQLMassage.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"

#include <QHash>
#include <QScopeGuard>

namespace AnnualSections {

using PadOperations::GetOperationName;

namespace {

// The paddock of a record table's row.
QString PaddockJoin(const QString &Table)
{
    // The last bracket closes one that the caller opened before its first table, because Access
    // wants each join nested in brackets. A caller that adds or drops a join must keep that count
    // right.
    return QStringLiteral(" INNER JOIN PaddockList ON (%1.ClientID = PaddockList.ClientID) AND (%1.PdkID = "
                          "PaddockList.PdkID))")
        .arg(Table);
}

// The columns every record section returns, from the record table T.
QString RecordSelect(const QString &T, const QString &Item, const QString &Rate, const QString &Unit,
                     const QString &Cost, bool SprayID = false)
{
    // The text ends in "FROM ", so the caller appends its joins directly. Cost per hectare avoids
    // a division by zero: a TotCst of 500 over an Area of 20 gives 25, and over an Area of 0 gives
    // 500. The income columns are fixed at 0 so that these sections share column names and order
    // with Harvests.
    return QStringLiteral("SELECT PaddockList.PdkID, PaddockList.Farm, PaddockList.Pdk, %1.TheDate, %1.JobNo, %2 AS "
                          "Item, %1.Area, %3 AS Rate, %4 AS Unit, %5 AS Cost, IIf(%1.Area > 0, %1.TotCst / %1.Area, "
                          "%1.TotCst) AS CostPerHa, 0 AS IncomePerHa, %1.TotCst, 0 AS TotInc, %1.[Year], "
                          "PaddockList.AArea%6 FROM ")
        .arg(T, Item, Rate, Unit, Cost, SprayID ? QStringLiteral(", %1.SprayID").arg(T) : QString());
}

// Fills the Rate, Unit or Cost column for record kinds that have none, so the column list stays
// the same.
const QString Blank = QStringLiteral("' '");

// The left join keeps a record without a matching consumable in the unfiltered list. A filter on
// Consumables.ChemType drops such a record, since a Null type matches no test.
QString Chemicals(const QString &Filter)
{
    return RecordSelect(QStringLiteral("ChemRecs"), QStringLiteral("Consumables.Consumable"),
                        QStringLiteral("ChemRecs.Rate"), QStringLiteral("Units.Unit"), QStringLiteral("ChemRecs.Cost"),
                        true) +
           QStringLiteral("((ChemRecs LEFT JOIN Consumables ON ChemRecs.ConID = Consumables.ConID)") +
           PaddockJoin(QStringLiteral("ChemRecs")) +
           QStringLiteral(" LEFT JOIN Units ON Consumables.ApplUnits = Units.UnitID") +
           (Filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Filter);
}

QString Machinery(const QString &Filter)
{
    // PaddockJoin closes the second of the two opening brackets, so the MachOps join below can
    // follow without another pair.
    QString sql = RecordSelect(QStringLiteral("MachRecs"), QStringLiteral("WorkList.Method"), Blank, Blank, Blank) +
                  QStringLiteral("((MachRecs LEFT JOIN WorkList ON MachRecs.MethodID = WorkList.MethodID)") +
                  PaddockJoin(QStringLiteral("MachRecs"));
    // MachOps is joined only for a filter, because only the filters name its columns.
    if (Filter.isEmpty())
        return sql;
    return sql + QStringLiteral(" LEFT JOIN MachOps ON MachRecs.MachOpID = MachOps.MachOpID WHERE ") + Filter;
}

// The machinery operation kinds, by the record's operation or its operation's own kind.
QString MachOpIn(const QString &IDs)
{
    // The list goes into both tests: "8" finds records whose operation is 8 and records whose
    // operation has 8 as its InternalMachOpID. The outer brackets keep the OR together as one term
    // when further conditions are joined to it with AND.
    return QStringLiteral("((MachRecs.MachOpID IN (%1)) OR (MachOps.InternalMachOpID IN (%1)))").arg(IDs);
}

QString Consumed(const QString &T, const QString &Rate)
{
    // Unlike in Chemicals, the consumable join is an inner one, so a record without a matching
    // consumable is left out. The paddock join is turned into a left join by replacing its leading
    // words, which ties this line to the exact wording in PaddockJoin.
    return RecordSelect(T, QStringLiteral("Consumables.Consumable"), Rate, QStringLiteral("Units.Unit"),
                        T + QStringLiteral(".Cost")) +
           QStringLiteral("(((%1 INNER JOIN Consumables ON %1.ConID = Consumables.ConID) LEFT JOIN Units ON "
                          "Consumables.ApplUnits = Units.UnitID)")
               .arg(T) +
           PaddockJoin(T).replace(QStringLiteral(" INNER JOIN"), QStringLiteral(" LEFT JOIN"));
}

// A harvest section: the crops of the paddock and season with their harvest rows of table H.
QString Harvests(const QString &H, const QString &Filter)
{
    // The rows start from CropStats, so Area and [Year] are the crop's and not the harvest
    // record's. The harvest table must match on client, paddock, year and crop code together; with
    // fewer, a paddock with two crops in a season would pair each crop with the other's harvests.
    // Income is price times units, so 40 units at 250 give 10000, and the cost columns are 0.
    QString sql =
        QStringLiteral("SELECT PaddockList.PdkID, PaddockList.Farm, PaddockList.Pdk, %1.TheDate, %1.JobNo, "
                       "CropNames.CropName & '/' & CropVarieties.Variety AS Item, CropStats.Area, %1.TotUnits AS Rate, "
                       "Units.Unit AS Unit, %1.UnitPrice AS Cost, 0 AS CostPerHa, 0 AS IncomePerHa, 0 AS TotCst, "
                       "%1.UnitPrice * %1.TotUnits AS TotInc, CropStats.[Year], PaddockList.AArea FROM ((((CropStats")
            .arg(H) +
        PaddockJoin(QStringLiteral("CropStats")) +
        QStringLiteral(" INNER JOIN CropNames ON CropStats.CropID = CropNames.CropID) LEFT JOIN Units ON "
                       "CropNames.HarvestUnit = Units.UnitID) LEFT JOIN CropVarieties ON CropStats.VarietyID = "
                       "CropVarieties.VarietyID) INNER JOIN %1 ON (CropStats.ClientID = %1.ClientID) AND "
                       "(CropStats.PdkID = %1.PdkID) AND (CropStats.[Year] = %1.[Year]) AND (CropStats.CropCode = "
                       "%1.CropCode)")
            .arg(H);
    return Filter.isEmpty() ? sql : sql + QStringLiteral(" WHERE ") + Filter;
}

// Built on the first call and then only read. Names are case-sensitive and their spelling is
// uneven ("Chemrecs", "HarvrecsotherFod"), so a name used in BuildARDIList must match its key here
// letter for letter.
const QHash<QString, QString> &Queries()
{
    static const QHash<QString, QString> queries = [] {
        QHash<QString, QString> q;
        // CropStats is joined only for its HarvType, which adds " (Hay)" to the item. It also
        // brings in a second [Year] column, which is why BuildSectionSQL qualifies the year for
        // sowings.
        q.insert(QStringLiteral("CropRecs"),
                 RecordSelect(QStringLiteral("CropRecs"),
                              QStringLiteral("CropNames.CropName & '/' & CropVarieties.Variety & "
                                             "IIf(CropStats.HarvType = 'H', ' (Hay)', '')"),
                              QStringLiteral("CropRecs.SowRate"), QStringLiteral("Units.Unit"),
                              QStringLiteral("CropRecs.Cost")) +
                     QStringLiteral("((((CropRecs") + PaddockJoin(QStringLiteral("CropRecs")) +
                     QStringLiteral(" LEFT JOIN CropNames ON CropRecs.CropId = CropNames.CropID) LEFT JOIN "
                                    "CropVarieties ON CropRecs.VarietyId = CropVarieties.VarietyID) LEFT JOIN Units ON "
                                    "CropNames.PlantUnits = Units.UnitID) LEFT JOIN CropStats ON (CropRecs.ClientID = "
                                    "CropStats.ClientID) AND (CropRecs.PdkID = CropStats.PdkID) AND (CropRecs.[Year] = "
                                    "CropStats.[Year]) AND (CropRecs.CropCode = CropStats.CropCode)"));
        q.insert(QStringLiteral("Chemrecs"), Chemicals(QString()));
        // Each test carries its own operator, so one section can cover several type codes, as
        // ChemWet does with W, A and O.
        const std::pair<const char *, const char *> types[] = {
            {"ChemSeed", "= 'S'"},        {"ChemHerb", "= 'H'"},           {"ChemInsect", "= 'I'"},
            {"ChemReg", "= 'R'"},         {"ChemDef", "= 'D'"},            {"ChemFung", "= 'F'"},
            {"ChemWet", "IN ('W', 'A', 'O')"}, {"Chemattractant", "= 'T'"}, {"ChemOrganic", "= 'G'"},
            {"ChemRodenticides", "= 'E'"}};
        for (const auto &[name, test] : types)
            q.insert(QLatin1String(name), Chemicals(QStringLiteral("(Consumables.ChemType %1)").arg(QLatin1String(test))));
        q.insert(QStringLiteral("MachRecs"), Machinery(QString()));
        // The lists from here to MachHarv share out the operation kinds 1 to 12, each kind in
        // exactly one list. MachOther relies on that range, so a new kind needs a place in a list
        // and a wider range there.
        q.insert(QStringLiteral("ChemMach"), Machinery(MachOpIn(QStringLiteral("8"))));
        q.insert(QStringLiteral("FertApp"), Machinery(MachOpIn(QStringLiteral("5"))));
        q.insert(QStringLiteral("MachLand"), Machinery(MachOpIn(QStringLiteral("1, 3, 4, 6, 10, 12"))));
        q.insert(QStringLiteral("MachPlant"), Machinery(MachOpIn(QStringLiteral("7"))));
        q.insert(QStringLiteral("MachHarv"), Machinery(MachOpIn(QStringLiteral("9, 11, 2"))));
        // Nz turns a missing operation into 0, which lies outside 1 to 12, so records without one
        // are listed here. Without it the test would give Null and drop them. An operation 40
        // whose InternalMachOpID is 7 fails the second test and is listed by MachPlant instead.
        q.insert(QStringLiteral("MachOther"),
                 Machinery(QStringLiteral("(NOT (Nz(MachRecs.MachOpID, 0) BETWEEN 1 AND 12)) AND "
                                          "(NOT (Nz(MachOps.InternalMachOpID, 0) BETWEEN 1 AND 12))")));
        q.insert(QStringLiteral("Ferts"), Consumed(QStringLiteral("FertRecs"), QStringLiteral("FertRecs.Rate")));
        // Sundries have no rate column in use here; their quantity is shown under Rate.
        q.insert(QStringLiteral("SundConsumpt"), Consumed(QStringLiteral("SundRecs"), QStringLiteral("SundRecs.Quantity")));
        // The unit is a fixed text rather than a row of Units, since the rate is a depth of water.
        q.insert(QStringLiteral("Irri"),
                 RecordSelect(QStringLiteral("IrriRecs"), QStringLiteral("PumpList.Pump"),
                              QStringLiteral("IrriRecs.AppRate"), QStringLiteral("'mm. '"), Blank) +
                     QStringLiteral("((IrriRecs LEFT JOIN PumpList ON IrriRecs.PumpID = PumpList.PumpID)") +
                     PaddockJoin(QStringLiteral("IrriRecs")));
        // The WorkList join also supplies the Method column that the split manual sections filter
        // on.
        q.insert(QStringLiteral("ManTask"),
                 RecordSelect(QStringLiteral("ManuRecs"), QStringLiteral("WorkList.Method"), Blank, Blank, Blank) +
                     QStringLiteral("((ManuRecs LEFT JOIN WorkList ON ManuRecs.MethodID = WorkList.MethodID)") +
                     PaddockJoin(QStringLiteral("ManuRecs")));
        q.insert(QStringLiteral("Harvrecs"), Harvests(QStringLiteral("HarvRecs"), QString()));
        // The three sections from here share one table and differ only in HarvType, so a record of
        // another type appears in none of them.
        q.insert(QStringLiteral("HarvRecsOtherHay"),
                 Harvests(QStringLiteral("HarvRecsOther"), QStringLiteral("(HarvRecsOther.HarvType = 'H')")));
        q.insert(QStringLiteral("HarvrecsotherFod"),
                 Harvests(QStringLiteral("HarvRecsOther"), QStringLiteral("(HarvRecsOther.HarvType = 'F')")));
        q.insert(QStringLiteral("HarvRecsotherStraw"),
                 Harvests(QStringLiteral("HarvRecsOther"), QStringLiteral("(HarvRecsOther.HarvType = 'S')")));
        return q;
    }();
    return queries;
}

} // namespace

QString SectionQuery(const QString &Name)
{
    // An unknown name gives an empty text and no error, so a misspelt name only shows up when the
    // section is used. "chemrecs" finds nothing where "Chemrecs" does.
    return Queries().value(Name);
}

QStringList SectionQueryNames()
{
    QStringList names = Queries().keys();
    // A hash has no dependable order, so the names are sorted. The comparison is case-sensitive,
    // which puts "ChemWet" before "Chemattractant".
    names.sort();
    return names;
}

QStringList ManualMethods()
{
    TovQuery *methods = dbUtil::FetchSQL(QStringLiteral("SELECT WorkList.Method FROM WorkList WHERE (Manual <> 0)"));
    // Set up before the null test, so the query is cleared on every way out. The names are copied
    // into the list first and stay valid afterwards.
    const auto clear = qScopeGuard([] { dbUtil::ClearSQL(); });
    QStringList names;
    if (methods)
        for (methods->First(); !methods->Eof(); methods->Next())
            names << methods->FieldByName(QStringLiteral("Method"))->AsString();
    return names;
}

// The order of the blocks below is the order of the sections; the order of SelectedItems and any
// repeats in it have no effect. Existing entries of List are kept.
void BuildARDIList(TARDIList &List, bool Split, const QStringList &SelectedItems, int PABRID)
{
    const auto selected = [&](int op) { return SelectedItems.contains(GetOperationName(op)); };
    const bool machinery = selected(opMachinery);
    // Each section gets its own copy of the named text, and the conditions go into that copy, so
    // the shared texts stay unchanged for the next report.
    const auto add = [&](int op, const QString &Heading, const QString &Caption, const QString &Query,
                         const QString &Table, unsigned Flags, const QString &Extra = QString()) {
        auto s = std::make_unique<TARDI>();
        s->ActivityID = op;
        s->Heading = Heading;
        s->Caption = Caption;
        s->TableName = Table;
        s->Flags = Flags;
        s->SQL = SectionQuery(Query);
        dbUtil::InsertSQLWhere(s->SQL, PABR::BuildPABRIDWhere(PABRID, false, Table));
        dbUtil::InsertSQLWhere(s->SQL, Extra);
        List.push_back(std::move(s));
    };
    if (selected(opSowing)) {
        const QString op = GetOperationName(opSowing);
        add(opSowing, op, op, QStringLiteral("CropRecs"), QStringLiteral("croprecs"), afSowing);
    }
    if (selected(opChemicals)) {
        const QString op = GetOperationName(opChemicals);
        if (!Split) {
            add(opChemicals, op, op, QStringLiteral("Chemrecs"), QStringLiteral("chemrecs"), afChemical);
        } else {
            const std::pair<const char *, const char *> types[] = {
                {"Seed Dressings", "ChemSeed"},    {"Herbicides", "ChemHerb"},     {"Insecticides", "ChemInsect"},
                {"Regulators", "ChemReg"},         {"Defoliants", "ChemDef"},      {"Fungicides", "ChemFung"},
                {"Wetters and Oils", "ChemWet"},   {"Attractants", "Chemattractant"}, {"Organics", "ChemOrganic"},
                {"Rodenticides", "ChemRodenticides"}};
            for (const auto &[caption, query] : types)
                add(opChemicals, op, QLatin1String(caption), QLatin1String(query), QStringLiteral("chemrecs"),
                    afChemical);
            // These rows come from machrecs although the section belongs to chemicals. The table
            // name must therefore be machrecs for the later conditions and sort, and the extra
            // flag tells the section from the chemical ones.
            if (machinery)
                add(opChemicals, op, QStringLiteral("Chemical Application Operations"), QStringLiteral("ChemMach"),
                    QStringLiteral("machrecs"), afChemical | afChemicalMachinery);
        }
    }
    if (selected(opFertiliser)) {
        const QString op = GetOperationName(opFertiliser);
        add(opFertiliser, op, QStringLiteral("Fertilisers"), QStringLiteral("Ferts"), QStringLiteral("fertrecs"),
            afFertiliser);
        // Without Split the single machinery section already lists these operations, so adding
        // them here would show them twice. With Split the machinery kinds below leave them out.
        if (Split && machinery)
            add(opFertiliser, op, QStringLiteral("Fertiliser Application Operations"), QStringLiteral("FertApp"),
                QStringLiteral("machrecs"), afFertiliser | afFertiliserMachinery);
    }
    if (selected(opSundries)) {
        const QString op = GetOperationName(opSundries);
        add(opSundries, op, QStringLiteral("Sundries"), QStringLiteral("SundConsumpt"), QStringLiteral("sundrecs"),
            afSundries);
    }
    if (selected(opIrrigation)) {
        const QString op = GetOperationName(opIrrigation);
        add(opIrrigation, op, op, QStringLiteral("Irri"), QStringLiteral("irrirecs"), afIrrigation);
    }
    if (machinery) {
        const QString op = GetOperationName(opMachinery);
        if (!Split) {
            add(opMachinery, op, op, QStringLiteral("MachRecs"), QStringLiteral("machrecs"), afMachinery);
        } else {
            // Kinds 5 and 8 are absent because they are listed with fertilisers and chemicals.
            const std::pair<const char *, const char *> kinds[] = {{"Land Preparation", "MachLand"},
                                                                   {"Planting and Seeding Operations", "MachPlant"},
                                                                   {"Harvest Operations", "MachHarv"},
                                                                   {"Other Machinery Operations", "MachOther"}};
            for (const auto &[caption, query] : kinds)
                add(opMachinery, op, QLatin1String(caption), QLatin1String(query), QStringLiteral("machrecs"),
                    afMachinery);
        }
    }
    if (selected(opManualTasks)) {
        const QString op = GetOperationName(opManualTasks);
        // When split, the method becomes the heading and the operation the caption, the reverse of
        // the split chemicals. If WorkList has no manual methods, no section is added.
        if (!Split) {
            add(opManualTasks, op, op, QStringLiteral("ManTask"), QStringLiteral("Manurecs"), afManualTask);
        } else {
            // The method's name is spliced as a quoted literal, whatever quotes it holds.
            for (const QString &method : ManualMethods())
                add(opManualTasks, method, op, QStringLiteral("ManTask"), QStringLiteral("Manurecs"), afManualTask,
                    QStringLiteral("Method = ") + dbUtil::QuoteSQLString(method));
        }
    }
    if (selected(opHarvest))
        add(opHarvest, QStringLiteral("Harvest Information"), GetOperationName(opHarvest), QStringLiteral("Harvrecs"),
            QStringLiteral("harvrecs"), afHarvest);
    // Split has no effect on these. They carry afHarvest like the main harvest section, so their
    // year is also taken from CropStats.
    const std::pair<int, const char *> others[] = {
        {opHay, "HarvRecsOtherHay"}, {opFodder, "HarvrecsotherFod"}, {opStraw, "HarvRecsotherStraw"}};
    for (const auto &[id, query] : others)
        if (selected(id))
            add(id, GetOperationName(id), QStringLiteral("Other Harvesting details"), QLatin1String(query),
                QStringLiteral("harvrecsother"), afHarvest);
}

QString BuildSectionSQL(const TARDI &Section, int ClientID, const QString &Season, int PdkID, int PABRID)
{
    QString sql = Section.SQL;
    const QString t = Section.TableName;
    // Harvest and sowing texts join two tables that have a [Year] column, so a bare name would be
    // ambiguous. The other texts use the bare name, which holds only while a single joined table
    // has that column; a new join may need a case here.
    const QString year = Section.Has(afHarvest)  ? QStringLiteral("CropStats.[Year]")
                         : Section.Has(afSowing) ? QStringLiteral("Croprecs.[Year]")
                                                 : QStringLiteral("[Year]");
    // Year and season are filled in by one call, so a percent sign in the season is not taken for
    // a placeholder. Paddock 12 and season 2023 in a chemical section give PdkID = 12 and [Year]
    // equal to the quoted text 2023.
    QString key = QStringLiteral("(PaddockList.PdkID = %1) AND (%2 = %3)")
                      .arg(PdkID)
                      .arg(year, dbUtil::QuoteSQLString(Season));
    if (ClientID > 0)
        key = QStringLiteral("(%1.ClientID = %2) AND ").arg(t).arg(ClientID) + key;
    if (BrowseSupport::IsMarrick())
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(%1.JobNo NOT IN (SELECT ProjectJobs.JobNo FROM ProjectJobs INNER "
                                                   "JOIN Projects ON ProjectJobs.ProjectID = Projects.ProjectID WHERE "
                                                   "Projects.IsCapex <> 0))")
                                        .arg(t));
    // Must come before the budget step, because the year condition of a harvest names CropStats
    // and has to be renamed together with the joins.
    dbUtil::InsertSQLWhere(sql, key);
    if (PABR::GetPABRType(PABRID) == 3) {
        sql = SQLMassage::NormaliseSQL(sql);
        dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        // Only texts that use the crop statistics, such as sowings and harvests, contain the name
        // after the replacement. In the others the condition would refer to a table that is not in
        // the query.
        if (sql.contains(QLatin1String("CropStats_Budget"), Qt::CaseInsensitive))
            dbUtil::InsertSQLWhere(sql, QStringLiteral("CropStats_Budget.BudgetID = %1").arg(PABRID));
    }
    // Without a table name the sort columns would start with a bare dot, so the text is then left
    // unsorted.
    if (!t.isEmpty())
        dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("%1.TheDate;%1.JobNo").arg(t), QStringLiteral("AA"));
    return sql;
}

} // namespace AnnualSections
