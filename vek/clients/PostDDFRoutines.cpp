/*
 * Tops up a client database with master rows from the queries database once a schema has been
 * applied. AfterVEKDDF puts the steps in a list and hands it to DataUpdates::RunSchemaHookSteps,
 * with a callback that feeds the splash display. Most steps only name a table, its columns and its
 * keys and leave the statement to AddMissing; units and chemicals build their own. The steps
 * insert and never update or delete, so rows already present keep their values. The settings
 * database is closed at the end, whether the steps succeed or throw.
 */
#include "vek/clients/PostDDFRoutines.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/clients/DataUpdates.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/base/InitialiseHooks.h"

#include <QStringList>

#include <cmath>

namespace PostDDFRoutines {
namespace {

void Trace(const QString &Text)
{
    dbUtil::DebugLogLine(Text);
}

// Does nothing when there is no splash form, so the steps can run without one.
void StartupProgress(int Position)
{
    if (TInitialiseHooks *splash = Initialise::InitialiseForm())
        splash->DDFProgress(1, Position);
}

// Inserts with ClientID 0 the master rows of Table the client table lacks: a master row is missing when none of
// its KeyColumns' values occurs in the client table.
void AddMissing(const QString &Table, const QStringList &Columns, const QStringList &KeyColumns)
{
    QStringList selected;
    for (const QString &c : Columns)
        selected << QStringLiteral("M.") + c;
    // The literal 0 has to come last, because the INSERT list below names ClientID after all the
    // other columns.
    selected << QStringLiteral("0");
    QStringList conditions;
    // The IS NOT NULL filter matters: a single null in the list would keep NOT IN from ever being
    // true, and no row would be added.
    for (const QString &k : KeyColumns)
        conditions << QStringLiteral("(M.%1 NOT IN (SELECT %1 FROM %2 WHERE %1 IS NOT NULL))").arg(k, Table);
    // The IN clause after the alias M makes the outer table the queries database's copy, while the
    // subqueries in the conditions read the client's table of the same name. Since the conditions
    // are joined with AND, a master row with a new [Id] is still skipped when its LongName is
    // already in use.
    dbUtil::ExecSQL(QStringLiteral("INSERT INTO %1 (%2, ClientID) SELECT %3 FROM %1 AS M%4 WHERE %5")
                        .arg(Table, Columns.join(QStringLiteral(", ")), selected.join(QStringLiteral(", ")),
                             QueriesInClause(), conditions.join(QStringLiteral(" AND "))));
}

// Shared by the leaf, soil and water test tables, so a column named here must exist in all three,
// in both databases. The names go into the SQL as they stand, which is why [Id] carries its own
// brackets.
const QStringList kTestColumns = {QStringLiteral("[Id]"),     QStringLiteral("LongName"),  QStringLiteral("ShortName"),
                                  QStringLiteral("CACode"),   QStringLiteral("TextOrNum"), QStringLiteral("GuideLow"),
                                  QStringLiteral("GuideHigh"), QStringLiteral("UserPick"), QStringLiteral("Notes")};
const QStringList kTestKeys = {QStringLiteral("[Id]"), QStringLiteral("LongName"), QStringLiteral("ShortName")};

// Each unit gets a URI of its own: URIs tell single rows apart when datasets are merged.
void AddDefaultUOM()
{
    const QString in = QueriesInClause();
    std::unique_ptr<TovQuery> missing = dbUtil::OpenQuery(
        QStringLiteral("SELECT M.UnitID FROM Units AS M%1 WHERE (M.UnitID NOT IN (SELECT UnitID FROM Units)) ORDER BY "
                       "M.UnitID")
            .arg(in),
        dbUtil::ooReRaise);
    QList<int> ids;
    for (missing->First(); !missing->Eof(); missing->Next())
        ids << missing->Field(0)->AsInteger();
    // The query is released before the inserts start, as its subquery reads the same Units table
    // they write to.
    missing.reset();
    for (int id : ids)
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, [Type], Scale, UserDefined, URI, "
                                       "IsMetric, IsImperial, ClientID) SELECT M.UnitID, M.Unit, M.LongUnit, M.[Type], "
                                       "M.Scale, M.UserDefined, %1, M.IsMetric, M.IsImperial, 0 FROM Units AS M%2 "
                                       "WHERE (M.UnitID = %3)")
                            .arg(dbUtil::Quote(URI::GenerateURI()), in)
                            .arg(id));
}

void AddDefaultCottonMicronaire()
{
    AddMissing(QStringLiteral("CottonMicronaire"),
               {QStringLiteral("Micronaire"), QStringLiteral("MicronID"), QStringLiteral("RangeLow"),
                QStringLiteral("RangeHigh")},
               {QStringLiteral("MicronID"), QStringLiteral("Micronaire")});
}

void AddDefaultHarvMonMaster()
{
    AddMissing(QStringLiteral("HarvMonMaster"),
               {QStringLiteral("HarvMonID"), QStringLiteral("Item"), QStringLiteral("ShortName")},
               {QStringLiteral("HarvMonID"), QStringLiteral("Item"), QStringLiteral("ShortName")});
}

void AddDefaultLeafTest()
{
    AddMissing(QStringLiteral("LeafTest"), kTestColumns, kTestKeys);
}

void AddDefaultLS_Activity()
{
    AddMissing(QStringLiteral("LS_Activity"),
               {QStringLiteral("ActivityId"), QStringLiteral("Activity"), QStringLiteral("CostPerHead"),
                QStringLiteral("TheDate"), QStringLiteral("ACCode"), QStringLiteral("Operation"),
                QStringLiteral("UserDefined")},
               {QStringLiteral("ActivityId"), QStringLiteral("Activity")});
}

void AddDefaultMasterNutrients()
{
    AddMissing(QStringLiteral("MasterNutrients"),
               {QStringLiteral("NutrientID"), QStringLiteral("Nutrient"), QStringLiteral("ShortName"),
                QStringLiteral("CACode")},
               {QStringLiteral("NutrientID"), QStringLiteral("Nutrient"), QStringLiteral("ShortName")});
}

void AddDefaultSoilTest()
{
    AddMissing(QStringLiteral("SoilTest"), kTestColumns, kTestKeys);
}

void AddDefaultWaterTest()
{
    AddMissing(QStringLiteral("WaterTest"), kTestColumns, kTestKeys);
}

// Works on the register, not the client database. A product is added when neither its code nor its
// name is already listed under the same type, so a name held as type F does not keep out an H
// product of that name. New rows get CorvalumeID 0. With UseCorvalume set, the list is left alone.
void UpdateChemicalsTable()
{
    if (BrowseSupport::ClientFlags().UseCorvalume)
        return;
    struct TSource {
        const char *Table, *NameColumn, *Type;
        bool Groups;
    };
    const TSource sources[] = {{"Fungicides", "Fungicide_Name", "F", false},
                               {"Herbicides", "Herbicide_name", "H", true},
                               {"Insecticides", "Insecticide_name", "I", false},
                               {"SeedDressings", "Fungicide_Name", "S", false}};
    for (const TSource &s : sources) {
        const QString type = QStringLiteral("'%1'").arg(QLatin1String(s.Type));
        // The same text goes into both the column list and the SELECT, so the two stay equal in
        // length whether or not the table has groups.
        const QString groups = s.Groups ? QStringLiteral(", Group1, Group2") : QString();
        dbUtil::ExecClientsAndBudgetsSQL(
            QStringLiteral("INSERT INTO Chemicals (CA_Code, ChemicalName, CorvalumeID, ChemicalType%1) SELECT CA_Code, "
                           "%2, 0, %3%1 FROM %4 WHERE (CA_Code NOT IN (SELECT CA_Code FROM Chemicals WHERE "
                           "(ChemicalType = %3) AND (CA_Code IS NOT NULL))) AND (%2 NOT IN (SELECT ChemicalName FROM "
                           "Chemicals WHERE (ChemicalType = %3) AND (ChemicalName IS NOT NULL)))")
                .arg(groups, QLatin1String(s.NameColumn), type, QLatin1String(s.Table)));
    }
}

void CloseLocalConfig()
{
    Trace(QStringLiteral("Closing local Config Table"));
    ConfigFiler::CloseConfigDatabase(6);
}

} // namespace

// The leading space lets callers put the clause straight after a table alias, as in "Units AS
// M%1".
QString QueriesInClause()
{
    return QStringLiteral(" IN ") + dbUtil::Quote(Global::GetAliasPath(Global::TVekAlias::VekQueries));
}

void AfterVEKDDF()
{
    Trace(QStringLiteral("begin After VEK DDF"));
    const QString routine = QStringLiteral("AfterVEKDDF");
    try {
        const DataUpdates::TUpdateStepList steps = {
            {QStringLiteral("AddDefaultUOM"), AddDefaultUOM},
            {QStringLiteral("AddDefaultCottonMicronaire"), AddDefaultCottonMicronaire},
            {QStringLiteral("AddDefaultHarvMonMaster"), AddDefaultHarvMonMaster},
            {QStringLiteral("AddDefaultLeafTest"), AddDefaultLeafTest},
            {QStringLiteral("AddDefaultLS_Activity"), AddDefaultLS_Activity},
            {QStringLiteral("AddDefaultMasterNutrients"), AddDefaultMasterNutrients},
            {QStringLiteral("AddDefaultSoilTest"), AddDefaultSoilTest},
            {QStringLiteral("AddDefaultWaterTest"), AddDefaultWaterTest},
            {QStringLiteral("UpdateChemicalsTable"), UpdateChemicalsTable},
        };
        StartupProgress(0);
        // The cast to double is needed: integer division would give 0 until the last step. With 4
        // of 9 steps done, the result is 44.4, shown as 44.
        DataUpdates::RunSchemaHookSteps(routine, steps, 0, [](int Done, int Count) {
            StartupProgress(int(std::lround(double(Done) / Count * 100)));
        });
    } catch (...) {
        // The settings database is closed here as well as on the normal path below, and the
        // exception then goes on to the caller.
        CloseLocalConfig();
        Trace(QStringLiteral("end After VEK DDF"));
        throw;
    }
    CloseLocalConfig();
    Trace(QStringLiteral("end After VEK DDF"));
}

// No master rows are added for a mapping database; only the settings database is closed.
void AfterMappingDDF()
{
    Trace(QStringLiteral("begin After Mapping DDF"));
    CloseLocalConfig();
    Trace(QStringLiteral("end After Mapping DDF"));
}

} // namespace PostDDFRoutines
