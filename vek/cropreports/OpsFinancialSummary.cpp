/*
 * Builds the queries of a summary of costs and income, one section for each kind of record. A
 * fixed set of query texts is made once; BuildSectionList copies those of the chosen operations
 * and limits them to one PABRID, and BuildSectionSQL later adds the area, the dates and the order.
 * Overhead sections take the same path but read the work table AnnualReportWork, which
 * PopulateOverheadsWorkTable refills by running the ordinary sections over the overhead paddocks.
 * That table is shared state, so it has to be filled before the overhead queries are run.
 */
#include "vek/cropreports/OpsFinancialSummary.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/cropreports/OverheadAllocation.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/records/OverheadsGlobal.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"

#include <QHash>
#include <QScopeGuard>

namespace OpsFinancial {

using PadOperations::GetOperationName;

const QString PdkStatsSQL = QStringLiteral("SELECT PdkStats.ClientID, PdkStats.FarmID, PdkStats.Pdk, PdkStats.PdkID, "
                                           "PdkStats.AArea, PdkStats.Size, PdkStats.TotalPlants, PdkStats.IsCurrent "
                                           "FROM PdkStats WHERE PdkStats.PdkID = :APdkID");
const QString AddOnFarmRoutine = QStringLiteral("TFinancialPdkSummaryRep.AddOnFarmOverheadToSQLList()");
const QString AddOffFarmRoutine = QStringLiteral("TFinancialPdkSummaryRep.AddOffFarmOverheadToSQLList()");
const QString PopulateRoutine = QStringLiteral("TFinancialPdkSummaryRep.PopulateOverheadsWorkTable()");

namespace {

// A section's text: the record table T (joined to its lookups in Inner) with its paddock and project.
QString Section(const QString &T, const QString &Inner, const QString &Rate, const QString &TotCst,
                const QString &TotInc, const QString &Area, const QString &Filter = QString())
{
    // Every section returns the same columns in the same order, so that one reader can total them
    // all; a kind of record without a rate, cost, income or area passes "0". The inner join drops
    // records whose client and paddock are not in PaddockList, while the left joins keep records
    // that belong to no project. Values are filled in by a single arg call, so they are not
    // searched for place markers again.
    QString sql = QStringLiteral("SELECT PaddockList.PdkID, PaddockList.Farm, PaddockList.Pdk, %2 AS Rate, %3 AS TotCst, "
                                 "%4 AS TotInc, %1.TheDate, Projects.ProjectID, Projects.ProjectName, %5 AS Area FROM "
                                 "((%6 INNER JOIN PaddockList ON (%1.ClientID = PaddockList.ClientID) AND (%1.PdkID = "
                                 "PaddockList.PdkID)) LEFT JOIN ProjectJobs ON (%1.ClientID = ProjectJobs.ClientID) AND "
                                 "(%1.JobNo = ProjectJobs.JobNo)) LEFT JOIN Projects ON ProjectJobs.ProjectID = "
                                 "Projects.ProjectID")
                      .arg(T, Rate, TotCst, TotInc, Area, Inner);
    if (!Filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + Filter;
    return sql;
}

QString WithConsumables(const QString &T)
{
    return QStringLiteral("(%1 LEFT JOIN Consumables ON %1.ConID = Consumables.ConID)").arg(T);
}

QString Harvest(const QString &H, const QString &Filter = QString())
{
    // A harvest record finds its crop through CropStats, by client, paddock, year and crop code
    // together. The joins are all left joins, so a harvest without a matching crop still counts as
    // income.
    const QString inner =
        QStringLiteral("((((%1 LEFT JOIN CropStats ON (%1.ClientID = CropStats.ClientID) AND (%1.PdkID = "
                       "CropStats.PdkID) AND (%1.[Year] = CropStats.[Year]) AND (%1.CropCode = CropStats.CropCode)) "
                       "LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID) LEFT JOIN Units ON "
                       "CropNames.HarvestUnit = Units.UnitID) LEFT JOIN CropVarieties ON CropStats.VarietyID = "
                       "CropVarieties.VarietyID)")
            .arg(H);
    // Harvests are the income side: 50 units at a unit price of 200 give a TotInc of 10000, with
    // cost, rate and area at 0.
    return Section(H, inner, QStringLiteral("0"), QStringLiteral("0"),
                   QStringLiteral("%1.UnitPrice * %1.TotUnits").arg(H), QStringLiteral("0"), Filter);
}

const QHash<QString, QString> &Queries()
{
    // Built on the first call and then shared unchanged. The keys are case-sensitive and mixed in
    // style ("Harvrecs", "HarvrecsotherFod"), so a caller must spell them exactly as here.
    static const QHash<QString, QString> queries = [] {
        QHash<QString, QString> q;
        q.insert(QStringLiteral("CropRecs"),
                 Section(QStringLiteral("CropRecs"),
                         QStringLiteral("((((CropRecs LEFT JOIN CropNames ON CropRecs.CropId = CropNames.CropID) LEFT "
                                        "JOIN CropVarieties ON CropRecs.VarietyId = CropVarieties.VarietyID) LEFT JOIN "
                                        "Units ON CropNames.PlantUnits = Units.UnitID) LEFT JOIN CropStats ON "
                                        "(CropRecs.ClientID = CropStats.ClientID) AND (CropRecs.PdkID = CropStats.PdkID) "
                                        "AND (CropRecs.[Year] = CropStats.[Year]) AND (CropRecs.CropCode = "
                                        "CropStats.CropCode))"),
                         QStringLiteral("0"), QStringLiteral("CropRecs.TotCst"), QStringLiteral("0"),
                         QStringLiteral("CropRecs.Area")));
        // The type comes from the joined consumable, so a chemical record needs a match in
        // Consumables to be listed. The types do not overlap, which keeps a record from being
        // totalled in two sections; W, A and O share one.
        const std::pair<const char *, const char *> types[] = {
            {"ChemSeed", "= 'S'"},          {"ChemHerb", "= 'H'"},    {"ChemInsect", "= 'I'"},
            {"ChemReg", "= 'R'"},           {"ChemDef", "= 'D'"},     {"ChemFung", "= 'F'"},
            {"ChemWet", "IN ('W', 'A', 'O')"}, {"ChemAttractant", "= 'T'"}, {"ChemOrganic", "= 'G'"},
            {"ChemRodenticide", "= 'E'"}};
        for (const auto &[name, test] : types)
            q.insert(QLatin1String(name),
                     Section(QStringLiteral("ChemRecs"), WithConsumables(QStringLiteral("ChemRecs")), QStringLiteral("0"),
                             QStringLiteral("ChemRecs.TotCst"), QStringLiteral("0"), QStringLiteral("ChemRecs.Area"),
                             QStringLiteral("(Consumables.ChemType %1)").arg(QLatin1String(test))));
        // The first letter picks the key: FertRecs is stored as "Ferts" and SundRecs as
        // "SundConsumpt".
        for (const char *t : {"FertRecs", "SundRecs"})
            q.insert(QLatin1String(*t == 'F' ? "Ferts" : "SundConsumpt"),
                     Section(QLatin1String(t), WithConsumables(QLatin1String(t)), QStringLiteral("0"),
                             QLatin1String(t) + QStringLiteral(".TotCst"), QStringLiteral("0"),
                             QLatin1String(t) + QStringLiteral(".Area")));
        q.insert(QStringLiteral("Irri"),
                 Section(QStringLiteral("IrriRecs"),
                         QStringLiteral("(IrriRecs LEFT JOIN PumpList ON IrriRecs.PumpID = PumpList.PumpID)"),
                         QStringLiteral("IrriRecs.AppRate"), QStringLiteral("IrriRecs.TotCst"), QStringLiteral("0"),
                         QStringLiteral("IrriRecs.Area")));
        // These tests split the machinery records without gap or overlap: each number from 1 to 12
        // is in exactly one list, and MachOther takes the rest. Operation 7 goes to MachPlant and
        // 13 to MachOther. The null test is needed because a null number fails every comparison. A
        // number added to one list must be taken out of any other.
        const std::pair<const char *, const char *> mach[] = {
            {"MachLand", "MachRecs.MachOpID IN (1, 3, 4, 6, 10, 12)"},
            {"MachPlant", "MachRecs.MachOpID = 7"},
            {"MachChem", "MachRecs.MachOpID = 8"},
            {"MachFert", "MachRecs.MachOpID = 5"},
            {"MachHarv", "MachRecs.MachOpID IN (9, 11, 2)"},
            {"MachOther", "(MachRecs.MachOpID Is Null) OR (MachRecs.MachOpID < 1) OR (MachRecs.MachOpID > 12)"}};
        // The brackets around each test matter for MachOther: without them, a condition joined on
        // later with AND would bind to its last OR branch only.
        for (const auto &[name, test] : mach)
            q.insert(QLatin1String(name),
                     Section(QStringLiteral("MachRecs"),
                             QStringLiteral("(MachRecs LEFT JOIN WorkList ON MachRecs.MethodID = WorkList.MethodID)"),
                             QStringLiteral("MachRecs.Hours"), QStringLiteral("MachRecs.TotCst"), QStringLiteral("0"),
                             QStringLiteral("MachRecs.Area"), QStringLiteral("(%1)").arg(QLatin1String(test))));
        q.insert(QStringLiteral("ManTask"),
                 Section(QStringLiteral("ManuRecs"),
                         QStringLiteral("(ManuRecs LEFT JOIN WorkList ON ManuRecs.MethodID = WorkList.MethodID)"),
                         QStringLiteral("ManuRecs.Hours"), QStringLiteral("ManuRecs.TotCst"), QStringLiteral("0"),
                         QStringLiteral("ManuRecs.Area")));
        q.insert(QStringLiteral("Harvrecs"), Harvest(QStringLiteral("HarvRecs")));
        // The three kinds share the table HarvRecsOther and differ only by HarvType.
        const std::pair<const char *, const char *> other[] = {
            {"HarvRecsOtherHay", "H"}, {"HarvrecsotherFod", "F"}, {"HarvRecsotherStraw", "S"}};
        for (const auto &[name, type] : other)
            q.insert(QLatin1String(name), Harvest(QStringLiteral("HarvRecsOther"),
                                                  QStringLiteral("(HarvRecsOther.HarvType = '%1')").arg(QLatin1String(type))));
        // Both overhead kinds read the work table's rows grouped; the record type tells them apart.
        q.insert(QStringLiteral("OverheadsOnFarm"), OverheadAllocation::OverheadsOnFarmSQL);
        q.insert(QStringLiteral("OverheadsOffFarm"), OverheadAllocation::OverheadsOnFarmSQL);
        return q;
    }();
    return queries;
}

QString DateCondition(const QString &T, const TArea &A)
{
    // Both end dates are included, so a range with equal dates covers that one day.
    return QStringLiteral("(%1.TheDate >= %2) AND (%1.TheDate <= %3)")
        .arg(T, dbUtil::DateToSQL(A.FromDate), dbUtil::DateToSQL(A.ToDate));
}

QString Sorted(QString SQL, const QString &T)
{
    // Sorts by date and then by job number, so records of one day come in job order.
    dbUtil::SetSQLTextSortOrder(SQL, QStringLiteral("%1.thedate;%1.JobNo").arg(T), QStringLiteral("AA"));
    return SQL;
}

} // namespace

QString SectionQuery(const QString &Name)
{
    // Returns a copy, so callers can insert conditions without changing the stored text.
    return Queries().value(Name);
}

QStringList SectionQueryNames()
{
    QStringList names = Queries().keys();
    names.sort();
    return names;
}

QStringList DefaultOperations()
{
    QStringList names;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT Operations.OperationID, Operations.Operation FROM Operations INNER JOIN Activities ON "
                       "Operations.PrimaryActivityID = Activities.ActivityID WHERE (NOT Activities.Disabled) AND "
                       "(GroupID = 0) AND (OperationID NOT IN (1148,1149,1150,1177)) ORDER BY Operation"),
        dbUtil::ooReRaise);
    // The display name is listed rather than the Operation column, because BuildSectionList
    // compares against GetOperationName. The order still follows the Operation column.
    for (q->First(); !q->Eof(); q->Next())
        names << GetOperationName(q->FieldByName(QStringLiteral("OperationID"))->AsInteger());
    return names;
}

// The fixed sequence of tests below sets the report's order, whatever the order of Selected. An
// empty list adds no sections; a caller wanting the full set passes DefaultOperations.
void BuildSectionList(TSQLDataList &List, const QStringList &Selected, int PABRID)
{
    // Extra is joined straight onto the PABRID condition, so it has to begin with " AND". Table is
    // kept as TableName and later qualifies the date, job and sort fields, so it must name the
    // record table that the query reads.
    auto add = [&](int Op, const QString &OpName, const QString &Caption, const QString &Query, const QString &Table,
                   const QString &Extra = QString()) {
        // Qualified by the record table: CropStats, joined by some sections, has a PABRID of its own.
        const QString pabr = PABR::BuildPABRIDWhere(PABRID, false, Table);
        auto s = std::make_unique<TSQLData>();
        s->OperationID = Op;
        s->OperationName = OpName;
        s->Caption = Caption;
        s->TableName = Table;
        s->SQL = SectionQuery(Query);
        dbUtil::InsertSQLWhere(s->SQL, Extra.isEmpty() ? pabr : pabr + Extra);
        List.push_back(std::move(s));
    };
    auto selected = [&](int Op) { return Selected.contains(GetOperationName(Op)); };
    if (selected(1144))
        add(1144, GetOperationName(1144), GetOperationName(1144), QStringLiteral("CropRecs"), QStringLiteral("croprecs"));
    // One selected operation becomes ten sections here, with the same OperationID and
    // OperationName and told apart by Caption.
    if (selected(1143)) {
        const std::pair<const char *, const char *> chems[] = {
            {"Seed Dressings", "ChemSeed"},   {"Herbicides", "ChemHerb"},         {"Insecticides", "ChemInsect"},
            {"Regulators", "ChemReg"},        {"Defoliants", "ChemDef"},          {"Fungicides", "ChemFung"},
            {"Wetters and Oils", "ChemWet"},  {"Attractants", "ChemAttractant"}, {"Organics", "ChemOrganic"},
            {"Rodenticides", "ChemRodenticide"}};
        for (const auto &[caption, query] : chems)
            add(1143, GetOperationName(1143), QLatin1String(caption), QLatin1String(query), QStringLiteral("chemrecs"));
    }
    if (selected(1145))
        add(1145, GetOperationName(1145), QStringLiteral("Fertilisers"), QStringLiteral("Ferts"), QStringLiteral("fertrecs"));
    if (selected(1139))
        add(1139, GetOperationName(1139), QStringLiteral("Sundries"), QStringLiteral("SundConsumpt"),
            QStringLiteral("sundrecs"));
    if (selected(1147))
        add(1147, GetOperationName(1147), GetOperationName(1147), QStringLiteral("Irri"), QStringLiteral("irrirecs"));
    if (selected(1152)) {
        const std::pair<const char *, const char *> kinds[] = {{"Land Preparation", "MachLand"},
                                                               {"Planting and Seeding Operations", "MachPlant"},
                                                               {"Chemical Application Operations", "MachChem"},
                                                               {"Fertiliser Application Operations", "MachFert"},
                                                               {"Harvest Operations", "MachHarv"},
                                                               {"Other Machinery Operations", "MachOther"}};
        for (const auto &[caption, query] : kinds)
            add(1152, GetOperationName(1152), QLatin1String(caption), QLatin1String(query), QStringLiteral("machrecs"));
    }
    // Each manual method in WorkList gets a section of its own, whether or not it has records. All
    // use the ManTask query; a method with ID 14 adds " AND (ManuRecs.MethodID = 14)".
    if (selected(1138)) {
        std::unique_ptr<TovQuery> methods =
            dbUtil::OpenQuery(QStringLiteral("SELECT Method, MethodID FROM WorkList WHERE (Manual <> 0)"), dbUtil::ooReRaise);
        for (methods->First(); !methods->Eof(); methods->Next())
            add(1138, GetOperationName(1138), methods->FieldByName(QStringLiteral("Method"))->AsString(),
                QStringLiteral("ManTask"), QStringLiteral("manurecs"),
                QStringLiteral(" AND (ManuRecs.MethodID = %1)").arg(methods->FieldByName(QStringLiteral("MethodID"))->AsInteger()));
    }
    // Here OperationName is a fixed text and the display name goes into Caption, so a lookup by
    // OperationName must not expect the text that was selected.
    if (selected(1151))
        add(1151, QStringLiteral("Harvest Information"), GetOperationName(1151), QStringLiteral("Harvrecs"),
            QStringLiteral("harvrecs"));
    const std::pair<int, const char *> others[] = {
        {1140, "HarvRecsOtherHay"}, {1142, "HarvrecsotherFod"}, {1141, "HarvRecsotherStraw"}};
    for (const auto &[id, query] : others)
        if (selected(id))
            add(id, GetOperationName(id), QStringLiteral("Other Harvesting details"), QLatin1String(query),
                QStringLiteral("HarvRecsOther"));
}

namespace {

// Adds a section only after its query is complete, so a failure on the way leaves List as it was.
// RecordType picks the rows within the shared work table, while the two farm flags are always
// opposites.
void AddOverhead(TSQLDataList &List, const QString &Name, const QString &Query, int RecordType, bool OnFarm, int PABRID)
{
    auto s = std::make_unique<TSQLData>();
    s->OperationID = 1001;
    s->OperationName = s->Caption = Name;
    s->TableName = QStringLiteral("AnnualReportWork");
    s->Overhead = true;
    s->OnFarm = OnFarm;
    s->OffFarm = !OnFarm;
    s->SQL = SectionQuery(Query);
    dbUtil::InsertSQLWhere(s->SQL, QStringLiteral("RecordType = %1").arg(RecordType));
    dbUtil::InsertSQLWhere(s->SQL, PABR::BuildPABRIDWhere(PABRID));
    List.push_back(std::move(s));
}

QString GeneralOverheadsName()
{
    return BrowseSupport::IsMarrick() ? QStringLiteral("General Maintenance") : GetOperationName(1000);
}

} // namespace

void AddOnFarmOverheadToSQLList(TSQLDataList &List, int PABRID)
{
    try {
        AddOverhead(List, GeneralOverheadsName(), QStringLiteral("OverheadsOnFarm"), 1, true, PABRID);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), AddOnFarmRoutine);
    }
}

// The two sections read the same query and differ by record type, 2 and then 1. If the second
// fails, the first stays in the list. The Marrick setting is not tested here, so the choice is the
// caller's.
void AddOffFarmOverheadToSQLList(TSQLDataList &List, int PABRID)
{
    try {
        AddOverhead(List, QStringLiteral("Allocated Discrepancies"), QStringLiteral("OverheadsOffFarm"), 2, false, PABRID);
        AddOverhead(List, QStringLiteral("General Maintenance"), QStringLiteral("OverheadsOffFarm"), 1, false, PABRID);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), AddOffFarmRoutine);
    }
}

QString BuildSectionSQL(const TSQLData &S, const TArea &A)
{
    const QString t = S.TableName;
    QString key;
    // In projects mode the project decides which records count and PdkID is not read, even by
    // paddock. Grouping by business unit narrows this further to one client.
    if (A.ByPaddock && A.ProjectsMode) {
        key = QStringLiteral("([Projects].ProjectID = %1) AND ").arg(A.ProjectID) + DateCondition(t, A);
        if (A.GroupByBusinessUnit)
            key = QStringLiteral("([PaddockList].ClientID = %1) AND ").arg(A.ClientID) + key;
    } else if (A.ByPaddock) {
        // Only the plain paddock case leaves out jobs belonging to projects marked IsCapex.
        key = QStringLiteral("([PaddockList].ClientID = %1) AND ([PaddockList].PdkID = %2) AND %3.JobNo NOT IN (SELECT "
                             "JobNo FROM ProjectJobs INNER JOIN Projects ON ProjectJobs.ProjectID = Projects.ProjectID "
                             "WHERE IsCapex <> 0 ) AND ")
                  .arg(A.ClientID)
                  .arg(A.PdkID)
                  .arg(t) +
              DateCondition(t, A);
    } else if (A.ProjectsMode) {
        key = QStringLiteral("([Projects].ProjectID = %1) AND ").arg(A.ProjectID) + DateCondition(t, A);
    } else {
        // For farm 7 the condition starts "([PaddockList].FarmID = 7) AND", followed by the two
        // date limits.
        key = QStringLiteral("([PaddockList].FarmID = %1) AND ").arg(A.FarmID) + DateCondition(t, A);
    }
    // Works on a copy, so one section can be completed for many areas in turn.
    QString sql = S.SQL;
    dbUtil::InsertSQLWhere(sql, key);
    return Sorted(sql, t);
}

QString BuildOverheadSectionSQL(const TSQLData &S, const TArea &A)
{
    const QString t = S.TableName;
    // Farm -20 holds the overhead paddocks, so the FarmID in the area is ignored, as are its
    // project and client settings.
    QString key = QStringLiteral("([PaddockList].FarmID = -20) AND ");
    if (A.ByPaddock)
        key += QStringLiteral("(%1.PdkID = %2) AND ").arg(t).arg(A.PdkID);
    key += DateCondition(t, A);
    QString sql = S.SQL;
    dbUtil::InsertSQLWhere(sql, key);
    return Sorted(sql, t);
}

void ClearOverheadsWorkTable()
{
    OverheadAllocation::ClearOverheadsWorkTable();
}

int PopulateOverheadsWorkTable(const TSQLData &Section, bool AllocateOverheads, bool IsCurrent,
                               const QStringList &SelectedItems, const TArea &Area, int PABRID)
{
    // Emptying comes before the test below, so a run that allocates nothing cannot show rows left
    // by the previous one. It is also outside the try block, so a failure here goes to the caller
    // and not to the trap.
    ClearOverheadsWorkTable();
    if (!AllocateOverheads || BrowseSupport::IsMarrick() || !Section.OnFarm || !IsCurrent)
        return 0;
    // Declared outside the try block so that the count survives a failure. It grows only after a
    // section's rows are appended, so a section that fails midway is not counted.
    int written = 0;
    try {
        std::unique_ptr<TovQuery> work =
            dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT * FROM AnnualReportWork"), dbUtil::ooLive | dbUtil::ooReRaise);
        std::unique_ptr<TovQuery> paddocks =
            dbUtil::OpenQuery(OverheadsGlobal::BuildOverheadPaddocksSQL(true, false, false), dbUtil::ooReRaise);
        // The sections are built once and completed again for each overhead paddock: 3 paddocks
        // and 20 sections mean 60 queries.
        TSQLDataList sections;
        BuildSectionList(sections, SelectedItems, PABRID);
        for (paddocks->First(); !paddocks->Eof(); paddocks->Next()) {
            // From the caller's area only the dates and the client are used. PdkID is replaced by
            // the overhead paddock's, since its records, and not those of the reported paddock,
            // are being collected.
            TArea overhead = Area;
            overhead.ByPaddock = true;
            overhead.PdkID = paddocks->FieldByName(QStringLiteral("PdkID"))->AsInteger();
            const QString pdk = paddocks->FieldByName(QStringLiteral("Pdk"))->AsString();
            for (const auto &s : sections) {
                std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(BuildOverheadSectionSQL(*s, overhead), dbUtil::ooReRaise);
                written += OverheadAllocation::AppendOverheadRows(rows.get(), work.get(), pdk, PABRID, Area.ClientID);
            }
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), PopulateRoutine);
    }
    return written;
}

} // namespace OpsFinancial
