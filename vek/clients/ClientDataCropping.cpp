// Client data update steps of the cropping records: perennial crops and their rows, row records, the general
// overheads farm, spray, seed and fodder records, and map links.

#include "vek/clients/ClientDataServices.h"
#include "vek/clients/ClientDataSteps.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalText.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/db/RecsIDs.h"

namespace ClientDataSteps {

namespace {

using dbUtil::ExecSQL;
using dbUtil::ExecSQLNoError;

// The fixed identity of the general overheads farm, the same in every database.
const QString kOverheadsFarmGUID = QStringLiteral("4C3A33A5-6D2B-4D8B-9120-B86B7375360F");

// Gives SQL text for an assignment. A null field becomes the word NULL, so the gap is copied
// instead of turning into 0.
QString NumberOrNull(TField *Field)
{
    return Field->IsNull() ? QStringLiteral("NULL") : dbUtil::FloatToSQL(Field->AsFloat());
}

// Also used in comparisons, where "= NULL" is never true in SQL: a group with an empty key column
// therefore matches no records.
QString IntOrNullField(TField *Field)
{
    return Field->IsNull() ? QStringLiteral("NULL") : QString::number(Field->AsInteger());
}

// Groups the row records of a table by job and planting, then compares the number in each group
// (e) with the number of rows the planting has (d). With d = 12, a group of 12 is deleted and a
// group of 5 stays. A planting without any rows gives d = 0, and its row records go too.
void RemoveWholeBlockRowRecs(const QString &Table, bool Labour)
{
    QStringList keys = {QStringLiteral("ClientID"), QStringLiteral("JobNo"), QStringLiteral("PdkID"),
                        QStringLiteral("PerennialID")};
    // Labour is judged for each LabrID apart. If two of them did 6 rows each of a 12-row block,
    // both groups stay at 6; without these keys they would add up to 12 and be deleted.
    if (Labour)
        keys << QStringLiteral("WorkRecsKey") << QStringLiteral("LabrID");
    const QString list = keys.join(QStringLiteral(", "));
    // Selecting and grouping by the same column list gives each combination once, so no group is
    // counted again after its records are gone.
    std::unique_ptr<TovQuery> groups = dbUtil::OpenQuery(
        QStringLiteral("SELECT %1 FROM %2 GROUP BY %1").arg(list, Table), dbUtil::ooReRaise);
    for (groups->First(); !groups->Eof(); groups->Next()) {
        const auto value = [&](const QString &Name) { return IntOrNullField(groups->FieldByName(Name)); };
        // The rows of the block with their paddock. Read through the join rather than a saved view: a view over
        // PerennialCrops would stop its key from being rebuilt.
        const int d = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM PerennialRowDetail INNER JOIN "
                                                             "PerennialCrops ON (PerennialRowDetail.PerennialID = "
                                                             "PerennialCrops.AutoRecID) AND (PerennialRowDetail.ClientID "
                                                             "= PerennialCrops.ClientID) WHERE (PerennialCrops.PdkID = %1) "
                                                             "AND (PerennialRowDetail.PerennialID = %2)")
                                                  .arg(value(QStringLiteral("PdkID")), value(QStringLiteral("PerennialID"))),
                                              0, QString());
        // One condition serves both the count and the delete, so what is removed is exactly what
        // was counted. Anything added to it must apply to both.
        QString condition = QStringLiteral("(JobNo = %1) AND (PdkID = %2) AND (PerennialID = %3)")
                                .arg(value(QStringLiteral("JobNo")), value(QStringLiteral("PdkID")),
                                     value(QStringLiteral("PerennialID")));
        if (Labour)
            condition += QStringLiteral(" AND (WorkRecsKey = %1) AND (LabrID = %2)")
                             .arg(value(QStringLiteral("WorkRecsKey")), value(QStringLiteral("LabrID")));
        const int e = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Table, condition),
                                              0, QString());
        // Row records that cover the whole block say no more than the job itself; a part of the block stays.
        if (e >= d || e == 0 || d == 0)
            ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Table, condition));
    }
}

// Keeps a MapID that some MapLinks record still refers to and clears the others. NOT EXISTS is
// also right when DataLinkID holds nulls, where NOT IN would find nothing to clear. The table name
// goes into the text unquoted, so it must come from a fixed list.
QString ClearLegacyMapIDsSQL(const QString &Table)
{
    // The desktop engine's UPDATE over a LEFT JOIN, as a sub-select.
    return QStringLiteral("UPDATE %1 SET MapID = NULL WHERE (%1.MapID IS NOT NULL) AND NOT EXISTS (SELECT * FROM "
                          "MapLinks WHERE MapLinks.DataLinkID = %1.MapID)")
        .arg(Table);
}

} // namespace

void UpdatePerennials1(bool Horticulture)
{
    // The key rebuild and the clean-up of the child tables stand or fall together, so an error
    // raised inside must not be caught here.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // AutoRecID is a plain integer in every database our schema makes, so the key is rebuilt in place: the
        // column is not dropped and re-added (SQLite re-checks every view of the file on a dropped column, and a
        // view that cannot be checked would stop the rebuild), and the IDs stay as they are.
        ExecSQLNoError(QStringLiteral("ALTER TABLE PerennialCrops DROP CONSTRAINT CPCVID"));
        // The key may exist under either name, so at least one of the two drops can fail, and that
        // error is let pass.
        ExecSQLNoError(QStringLiteral("ALTER TABLE PerennialCrops DROP CONSTRAINT pk_PerennialCrops"));
        // A key that cannot be made (two plantings under one key) undoes the whole rebuild.
        ExecSQL(QStringLiteral("CREATE UNIQUE INDEX pk_PerennialCrops ON PerennialCrops (ClientID, PdkID, AutoRecID, "
                               "CropID, VarietyID) WITH PRIMARY"));
        // The row tables refer to a planting by its AutoRecID, so dropping this column does not
        // cut their links. A database that no longer has it simply carries on.
        ExecSQLNoError(QStringLiteral("ALTER TABLE PerennialCrops DROP COLUMN PerennialID"));
        if (Horticulture) {
            // The null filter in the sub-select matters: a single null AutoRecID would make NOT IN
            // true for no record, and no orphan would be deleted. A row record whose own
            // PerennialID is null is kept for the same reason.
            for (const char *table : {"PerennialRowSections", "PerennialRowDetail"})
                ExecSQL(QStringLiteral("DELETE FROM %1 WHERE PerennialID NOT IN (SELECT AutoRecID FROM PerennialCrops "
                                       "WHERE AutoRecID IS NOT NULL)")
                            .arg(QLatin1String(table)));
            // Has to follow the loop, which may just have deleted the sections that these details
            // belong to.
            ExecSQL(QStringLiteral("DELETE FROM PerennialRowDetail WHERE SectionID NOT IN (SELECT SectionID FROM "
                                   "PerennialRowSections)"));
        }
    });
}

void FixJobAndLabourRowRecs1()
{
    // The two tables are handled independently; the flag only adds the labour keys to the
    // grouping.
    RemoveWholeBlockRowRecs(QStringLiteral("JobRowRecs"), false);
    RemoveWholeBlockRowRecs(QStringLiteral("LabrRowRecs"), true);
}

void UpdatePerennialRowLengths1()
{
    // The lower bound passes over plantings with a null, zero or negligible PlantsPerMetre, so
    // their stored lengths are left alone. Each distinct combination of client, planting and
    // density gives one pass.
    std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(
        QStringLiteral("SELECT ClientID, AutoRecID, PlantsPerMetre FROM PerennialCrops WHERE PlantsPerMetre > 0.000001 "
                       "GROUP BY ClientID, AutoRecID, PlantsPerMetre ORDER BY ClientID, AutoRecID"),
        dbUtil::ooReRaise);
    for (crops->First(); !crops->Eof(); crops->Next()) {
        const QString p = dbUtil::FloatToSQL(crops->FieldByName(QStringLiteral("PlantsPerMetre"))->AsFloat());
        // Ties the row tables to the planting: their PerennialID holds the AutoRecID of
        // PerennialCrops. Both updates below share this clause, and it starts with a space because
        // it is appended to finished statements.
        const QString where = QStringLiteral(" WHERE (ClientID = %1) AND (PerennialID = %2)")
                                  .arg(IntOrNullField(crops->FieldByName(QStringLiteral("ClientID"))),
                                       IntOrNullField(crops->FieldByName(QStringLiteral("AutoRecID"))));
        ExecSQLNoError(QStringLiteral("UPDATE PerennialRowSections SET LengthFirstRow = VineFirstRow * %1, "
                                      "LengthLastRow = VineLastRow * %1")
                           .arg(p) +
                       where);
        ExecSQLNoError(QStringLiteral("UPDATE PerennialRowDetail SET RowLength = VineSpace * %1").arg(p) + where);
    }
}

void AddGeneralOverheadsFarm1(int ClientID)
{
    // The pseudo farm keeps the record identity it had, so merged copies of the database still recognise it.
    QString uri = dbUtil::GetSQLString(QStringLiteral("SELECT URI FROM Farms WHERE FarmID = -20"), QString(), QString());
    // Read before the delete, since afterwards the old identity would be lost. Only a database
    // without the farm, or with an empty URI, gets a new one.
    if (uri.isEmpty())
        uri = URI::GenerateURI();
    // Removes the farm whichever client it was under, so running the step again still leaves one
    // record, now under the given client.
    ExecSQLNoError(QStringLiteral("DELETE FROM Farms WHERE FarmID = -20"));
    // The first arg call fills %1, the second the three that remain, and %4 appears twice so that
    // both GUID columns get the same fixed value.
    ExecSQL(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm, UserPick, ImportedViaDQ, LSLoggedOutToQB, URI, "
                           "RemoteGUID, ServerGUID) VALUES (%1, -20, %2, False, False, False, %3, %4, %4)")
                .arg(ClientID)
                .arg(dbUtil::Quote(QStringLiteral("General Overheads")), dbUtil::Quote(uri),
                     dbUtil::Quote(kOverheadsFarmGUID)));
}

void FixChemSprayRecords1(int ClientID)
{
    // The null test is needed beside the inequality, because a null ClientID compared with a
    // number is not true and would be missed.
    ExecSQL(QStringLiteral("UPDATE ChemRecsSpray SET ClientID = %1 WHERE (ClientID IS NULL) OR (ClientID <> %1)")
                .arg(ClientID));
    ExecSQL(QStringLiteral("DELETE FROM ChemRecsSpray WHERE NOT EXISTS (SELECT * FROM ChemRecs WHERE ChemRecs.SprayID "
                           "= ChemRecsSpray.SprayID)"));
}

void FixChemSprayRecords2()
{
    // Finds sprays that name a sprayer method while the job has no machinery record with that
    // method. A spray shared by two jobs is found as soon as one of them lacks the record.
    // Clearing the method takes the spray out of this result, so a second run does not touch it.
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        QStringLiteral("SELECT DISTINCT ChemRecs.ClientID, ChemRecs.JobNo, ChemRecs.SprayID, "
                       "ChemRecsSpray.SprayerMethodID FROM ChemRecs INNER JOIN ChemRecsSpray ON (ChemRecs.SprayID = "
                       "ChemRecsSpray.SprayID) AND (ChemRecs.ClientID = ChemRecsSpray.ClientID) WHERE "
                       "(ChemRecsSpray.SprayerMethodID > 0) AND NOT EXISTS (SELECT * FROM MachRecs WHERE "
                       "(MachRecs.ClientID = ChemRecs.ClientID) AND (MachRecs.JobNo = ChemRecs.JobNo) AND "
                       "(MachRecs.MethodID = ChemRecsSpray.SprayerMethodID))"),
        dbUtil::ooReRaise);
    for (rows->First(); !rows->Eof(); rows->Next())
        ExecSQLNoError(QStringLiteral("UPDATE ChemRecsSpray SET SprayerMethodID = NULL WHERE (ClientID = %1) AND "
                                      "(SprayID = %2) AND (SprayerMethodID = %3)")
                           .arg(rows->FieldByName(QStringLiteral("ClientID"))->AsInteger())
                           .arg(rows->FieldByName(QStringLiteral("SprayID"))->AsInteger())
                           .arg(rows->FieldByName(QStringLiteral("SprayerMethodID"))->AsInteger()));
}

void FixCropRecsSeedDetails1()
{
    // Takes the main sowings only and fills their seed details from the crop's statistics record.
    // Secondary sowings keep what they have.
    std::unique_ptr<TovQuery> sowings = dbUtil::OpenQuery(
        QStringLiteral("SELECT CropRecs.* FROM CropRecs WHERE CropRecs.MainCrop <> 0 ORDER BY CropRecs.ClientID, "
                       "CropRecs.JobNo"),
        dbUtil::ooReRaise);
    for (sowings->First(); !sowings->Eof(); sowings->Next()) {
        const int pabr = sowings->FieldByName(QStringLiteral("PABRID"))->AsInteger();
        // Type 0 reads CropStats and type 3 reads CropStats_Budget; sowings of other types are
        // left unchanged.
        const int type = ClientDataServices::GetPABRType(pabr);
        if (type != 0 && type != 3)
            continue;
        const int client = sowings->FieldByName(QStringLiteral("ClientID"))->AsInteger();
        const QString year = sowings->FieldByName(QStringLiteral("Year"))->AsString();
        QString sql = QStringLiteral("SELECT CropStats.* FROM CropStats WHERE (CropStats.ClientID = %1) AND "
                                     "(CropStats.PdkID = %2) AND (CropStats.[Year] = %3) AND (CropStats.CropCode = %4)")
                          .arg(client)
                          .arg(sowings->FieldByName(QStringLiteral("PdkID"))->AsInteger())
                          .arg(dbUtil::Quote(year),
                               dbUtil::Quote(sowings->FieldByName(QStringLiteral("CropCode"))->AsString()));
        // The budget condition is added before the table name is replaced, so that its own
        // CropStats prefix is renamed along with the rest of the statement. In the other order the
        // query would name a table that is not in its FROM clause.
        if (type == 3) {
            sql += QStringLiteral(" AND (CropStats.BudgetID = %1)").arg(pabr);
            dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        }
        std::unique_ptr<TovQuery> stats = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        // Without a statistics record the sowing keeps its values instead of having them set to
        // NULL. If several match, only the first is read.
        if (stats->IsEmpty())
            continue;
        const auto field = [&](const char *Name) { return stats->FieldByName(QLatin1String(Name)); };
        // Keeps three states apart: 1, 0 and not filled in.
        const auto flag = [&](const char *Name) {
            return field(Name)->IsNull() ? QStringLiteral("NULL") : QString::number(field(Name)->AsBoolean() ? 1 : 0);
        };
        // The first arg call fills %1 to %8, and the single calls then take %9, %10 and %11 in
        // turn, so the order of the values must follow the numbers. A missing weight scale is
        // written as 1, while the other details may stay NULL.
        ExecSQL(QStringLiteral("UPDATE CropRecs SET SeedEstablishmentRate = %1, SeedWeight = %2, SeedWeightScale = %3, "
                               "Germination = %4, SeedFieldLossPerc = %5, SeedGraded = %6, SeedInoculation = %7, "
                               "SoilMoisture = %8 WHERE (ClientID = %9) AND (JobNo = %10) AND ([Year] = %11)")
                    .arg(NumberOrNull(field("SeedEstablishmentRate")), NumberOrNull(field("SeedWeight")),
                         field("SeedWeightScale")->IsNull() ? QStringLiteral("1") : NumberOrNull(field("SeedWeightScale")),
                         NumberOrNull(field("Germination")), NumberOrNull(field("SeedFieldLossPerc")), flag("SeedGraded"),
                         flag("SeedInoculation"), NumberOrNull(field("SoilMoisture")))
                    .arg(client)
                    .arg(sowings->FieldByName(QStringLiteral("JobNo"))->AsInteger())
                    .arg(dbUtil::Quote(year)));
    }
}

void DefaultWaterSourceReportUnitID1()
{
    // A report unit above 0 is kept; only a missing one takes the source's own unit.
    ExecSQL(QStringLiteral("UPDATE PumpList SET ReportUnitID = UnitID WHERE (ReportUnitID IS NULL) OR (ReportUnitID <= 0)"));
}

void UpdatePABRHasRecheckDateFlag()
{
    // The comparison is strict: a record that ends on the cut-off day itself, or has no EndDate,
    // keeps its flag.
    ExecSQL(QStringLiteral("UPDATE PABR SET HasRecheckDate = True WHERE (PABRType = 1) AND (EndDate < %1)")
                .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2010, 11, 17))));
}

void AddNewCropStatsIsActiveField()
{
    // Overwrites every record, so a second run would switch back on those turned off since. That
    // is why the step list guards this step with neverForced.
    ExecSQL(QStringLiteral("UPDATE CropStats SET IsActive = True"));
    ExecSQL(QStringLiteral("UPDATE CropStats_Budget SET IsActive = True"));
}

void FixFilter_AreasRecs1()
{
    // Empties the whole table, for all clients.
    ExecSQL(QStringLiteral("DELETE FROM Filter_Areas"));
}

// Moves fodder harvests from a crop that has no sowing behind it to the paddock as a whole, crop
// code "#". Each harvest passes a series of checks first; the crop's statistics are then deleted,
// the harvest and related records recoded, and the costs and diary brought up to date in one go at
// the end.
void RemoveFodderCrops1()
{
    std::unique_ptr<TovQuery> fodder = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM HarvRecsOther WHERE HarvType = ") + dbUtil::Quote(QStringLiteral("F")),
        dbUtil::ooReRaise);
    // A database that lacks one of these columns is left untouched, before anything has been
    // changed.
    for (const char *name : {"ClientID", "PdkID", "Year", "CropCode", "PABRID", "TheDate", "Area"})
        if (!fodder->FindField(QLatin1String(name)))
            return;
    QList<ClientDataServices::TCostsAndDiaryValidateItem> items;
    for (fodder->First(); !fodder->Eof(); fodder->Next()) {
        const int pabr = fodder->FieldByName(QStringLiteral("PABRID"))->AsInteger();
        // A PABRID of 0 means the ordinary statistics and type 3 a budget; harvests of other types
        // are skipped.
        const bool budget = pabr != 0 && ClientDataServices::GetPABRType(pabr) == 3;
        if (pabr != 0 && !budget)
            continue;
        const QString crop = fodder->FieldByName(QStringLiteral("CropCode"))->AsString();
        // A harvest already on the paddock as a whole has nothing left to move.
        if (crop == QLatin1String("#"))
            continue;
        const int client = fodder->FieldByName(QStringLiteral("ClientID"))->AsInteger();
        const int pdk = fodder->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        const QString year = fodder->FieldByName(QStringLiteral("Year"))->AsString();
        // Built with the old crop code, and still used with it below to find the related records
        // after the harvest itself has been recoded.
        const QString area = ClientDataServices::BuildPABRIDPdkIDYearCropCodeWhere(pabr, pdk, year, crop, QString(), false);
        // A main sowing shows that the crop was really grown there, so its harvest stays with it.
        if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM CropRecs WHERE (ClientID = %1) AND (MainCrop IS "
                                                   "NOT NULL) AND (MainCrop <> 0) AND")
                                            .arg(client) +
                                        area,
                                    0, QString()) > 0)
            continue;
        const QString stats = budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
        const QString statsArea =
            budget ? ClientDataServices::BuildBudgetIDPdkIDYearCropCodeWhere(pabr, pdk, year, crop, QString(), false)
                   : Global::GetPdkYearCropWhereClause(pdk, year, crop, false);
        // A perennial planting has no such sowing, so it is checked separately and its harvest
        // stays as well. Both checks must come before the delete, which cannot be taken back here.
        if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2) AND (PerennialID > 0)")
                                        .arg(stats, statsArea),
                                    0, QString()) > 0)
            continue;
        ExecSQLNoError(QStringLiteral("DELETE FROM %1 WHERE (%2) AND ((PerennialID IS NULL) OR (PerennialID <= 0))")
                           .arg(stats, statsArea));
        ClientDataServices::TCostsAndDiaryValidateItem item;
        item.ClientID = client;
        item.RecsID = 8;
        item.Area = fodder->FieldByName(QStringLiteral("Area"))->AsFloat();
        item.CropCode = QStringLiteral("#");
        item.Year = year;
        item.PdkID = pdk;
        item.TheDate = fodder->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
        // Collected for the single call after the loop, when all records already carry the new
        // code.
        items << item;
        // Recodes this harvest alone; others of the same crop are reached by their own pass of the
        // loop.
        ExecSQL(QStringLiteral("UPDATE HarvRecsOther SET CropCode = '#' WHERE AutoRecID = %1")
                    .arg(fodder->FieldByName(QStringLiteral("AutoRecID"))->AsInteger()));
        for (int kind : {3, 4, 5, 6, 10, 14, 16}) {
            try {
                // The area clause is joined on after both arg calls, so a percent sign in a year
                // or crop code cannot be taken for a placeholder.
                ExecSQLNoError(QStringLiteral("UPDATE %1 SET CropCode = '#' WHERE (ClientID = %2) AND")
                                   .arg(dbRecs::GetTableNameForRecsID(kind))
                                   .arg(client) +
                               area);
            } catch (const std::exception &) {
                // A record kind without a table here has nothing to move.
            }
        }
    }
    // Runs after the moves, and an error in it does not fail the step: the recoded records stay as
    // they are.
    try {
        ClientDataServices::ProcessCostsAndDiary(items);
    } catch (const std::exception &) {
    }
}

void UpdateChemRecsTgtRemoveOrphanRecords1()
{
    // Client and key must both match, so a target whose key exists only under another client is an
    // orphan too.
    ExecSQLNoError(QStringLiteral("DELETE FROM ChemRecsTgt WHERE NOT EXISTS (SELECT * FROM ChemRecs WHERE "
                                  "(ChemRecs.ClientID = ChemRecsTgt.ClientID) AND (ChemRecs.ChemRecsKey = "
                                  "ChemRecsTgt.ChemRecsKey))"));
}

void UpdateClearLegacyMapIDs1()
{
    // The tables are done in turn with ExecSQL, not the error-tolerant form, so each must exist
    // and have a MapID column.
    for (const char *table : {"FertRecs", "ChemRecs", "SundRecs", "IrriRecs", "HarvRecs", "MachRecs", "ManuRecs",
                              "HarvRecsOther", "CropRecs", "CMonRecs", "CropStats"})
        ExecSQL(ClearLegacyMapIDsSQL(QLatin1String(table)));
}

} // namespace ClientDataSteps
