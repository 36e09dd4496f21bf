/*
 * Builds the query texts for monitoring reports on single crop areas and packs an area into one
 * string key and back. SplitKey returns the paddock and crop code that JobsSQL, SectionSQL and
 * DatedRecordsSQL take as parameters. No state is kept here, but AreaSQL, SectionSQL and CropsSQL
 * write the current client's ID into their text, so a text must be built again after a change of
 * client.
 */
#include "vek/cropreports/CropMonitoringByArea.h"

#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

namespace CropMonitoringByArea {

// DISTINCT folds an area's many records into one row. The inner joins drop records whose crop
// area, paddock or farm is missing; an area without a variety stays, with both names null, because
// the crop name is reached through the variety.
QString AreaSQL()
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT CMONRECS.ClientID, FARMS.Farm, PDKSTATS.Pdk, PDKSTATS.AArea, CMONRECS.PdkID, CROPSTATS.Year, "
        "CMONRECS.CropCode, CROPNAMES.CropName, CROPSTATS.Area, CROPVARIETIES.Variety, CROPVARIETIES.VarietyID, "
        "CROPNAMES.CropID FROM ((((CMONRECS INNER JOIN CROPSTATS ON (CMONRECS.CropCode = CROPSTATS.CropCode) AND "
        "(CMONRECS.Year = CROPSTATS.Year) AND (CMONRECS.PdkID = CROPSTATS.PdkID)) LEFT JOIN CROPVARIETIES ON "
        "CROPSTATS.VarietyId = CROPVARIETIES.VarietyID) LEFT JOIN CROPNAMES ON CROPVARIETIES.CropID = "
        "CROPNAMES.CropID) INNER JOIN PDKSTATS ON CMONRECS.PdkID = PDKSTATS.PdkID) INNER JOIN FARMS ON "
        "PDKSTATS.FarmID = FARMS.FarmID ");
    dbUtil::InsertSQLWhere(sql, QStringLiteral("CmonRecs.PABRID = 0"));
    dbUtil::InsertSQLWhere(sql, QStringLiteral("CMONRECS.ClientID = %1").arg(AppContext::CurrentClientID));
    return sql;
}

// Splits from the right, so no separator is needed: "1234A" gives paddock 1234 and code "A",
// "1237" gives 123 and "7". When the leading part is not a number the result is false, yet
// CropCode is already set and PdkID is 0, so test the result first.
bool SplitKey(const QString &Key, int &PdkID, QString &CropCode)
{
    // Needs at least one digit and the code; a shorter key leaves both outputs untouched.
    if (Key.size() < 2)
        return false;
    bool ok = false;
    PdkID = Key.left(Key.size() - 1).toInt(&ok);
    CropCode = Key.right(1);
    return ok;
}

// GROUP BY folds a job's records into one row per job and date, so a column added to the SELECT
// must be added there too. The sowing date is the earliest of the same paddock, season and code,
// null when nothing was sown.
QString JobsSQL()
{
    return QStringLiteral(
        "SELECT CMonRecs.PdkID, PdkStats.Pdk, Farms.Farm, CropStats.Area, (SELECT Min(CropRecs.TheDate) FROM CropRecs "
        "WHERE (CropRecs.PdkID = CMonRecs.PdkID) AND (CropRecs.[Year] = CMonRecs.[Year]) AND (CropRecs.CropCode = "
        "CMonRecs.CropCode) AND (Nz(CropRecs.PABRID, 0) = 0)) AS [Sow Date], CMonRecs.[Year], CMonRecs.JobNo, "
        "CMonRecs.TheDate, CropNames.CropName, CropVarieties.Variety, CMonRecs.CropCode FROM ((((CMonRecs INNER JOIN "
        "CropStats ON (CMonRecs.PdkID = CropStats.PdkID) AND (CMonRecs.[Year] = CropStats.[Year]) AND "
        "(CMonRecs.CropCode = CropStats.CropCode)) LEFT JOIN CropVarieties ON CropStats.VarietyID = "
        "CropVarieties.VarietyID) LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID) INNER JOIN PdkStats ON "
        "CMonRecs.PdkID = PdkStats.PdkID) INNER JOIN Farms ON PdkStats.FarmID = Farms.FarmID WHERE (CMonRecs.[Year] = "
        ":Year) AND (CMonRecs.PdkID = :Pdk) AND (CMonRecs.CropCode = :Code) AND (Nz(CMonRecs.PABRID, 0) = 0) "
        "GROUP BY CMonRecs.PdkID, PdkStats.Pdk, Farms.Farm, CropStats.Area, CMonRecs.[Year], CMonRecs.JobNo, "
        "CMonRecs.TheDate, CropNames.CropName, CropVarieties.Variety, CMonRecs.CropCode ORDER BY CMonRecs.PdkID, "
        "CMonRecs.CropCode, CMonRecs.TheDate");
}

// Type and client are fixed in the text; paddock, season and code stay parameters, so one text
// serves many areas.
QString SectionSQL(int Type)
{
    return QStringLiteral("SELECT PdkID, [year], thedate, CropCode, item, Reading, Stage, Comment, Inspection FROM "
                          "CmonReport WHERE (PdkID = :A) AND ([year] = :BYear) AND (CropCode = :C) AND ([type] = %1) "
                          "AND (ClientID = %2) ORDER BY thedate")
        .arg(Type)
        .arg(AppContext::CurrentClientID);
}

// The sowing date comes from a subquery, not a join, so several sowings never repeat a crop's row
// and a crop without any keeps its row with a null date.
QString CropsSQL()
{
    return QStringLiteral(
        "SELECT CropStats.ClientID, CropStats.PdkID, PaddockList.Farm, PaddockList.Pdk, CropStats.[Year], "
        "CropStats.CropCode, CropNames.CropName, CropVarieties.Variety, (SELECT Min(CropRecs.TheDate) FROM CropRecs WHERE "
        "(CropRecs.ClientID = CropStats.ClientID) AND (CropRecs.PdkID = CropStats.PdkID) AND (CropRecs.[Year] = "
        "CropStats.[Year]) AND (CropRecs.CropCode = CropStats.CropCode) AND (Nz(CropRecs.PABRID, 0) = 0)) AS TheDate, "
        "CropStats.Area FROM ((CropStats INNER JOIN PaddockList ON CropStats.PdkID = PaddockList.PdkID) LEFT JOIN "
        "CropNames ON CropStats.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON CropStats.VarietyID = "
        "CropVarieties.VarietyID WHERE (CropStats.[Year] = :Year) AND (CropStats.ClientID = %1) AND "
        "(Nz(CropStats.PABRID, 0) = 0) ORDER BY CropStats.PdkID, CropStats.CropCode")
        .arg(AppContext::CurrentClientID);
}

// Notes are matched by job number and client together; a record whose job has no notes is still
// listed.
QString DatedRecordsSQL()
{
    return QStringLiteral(
        "SELECT CmonReport.ClientID, CmonReport.JobNo, CmonReport.PdkID, CmonReport.[year], CmonReport.thedate, "
        "CmonReport.CropCode, CmonReport.item, CmonReport.Reading, CmonReport.Stage, JobNotes.Notes, CmonReport.Comment "
        "FROM CmonReport LEFT JOIN JobNotes ON (CmonReport.JobNo = JobNotes.JobNo) AND (CmonReport.ClientID = "
        "JobNotes.ClientID) WHERE (CmonReport.ClientID = :AClientID) AND (CmonReport.PdkID = :APdkID) AND "
        "(CmonReport.[year] = :BYear) AND (CmonReport.CropCode = :CCropCode) ORDER BY CmonReport.thedate");
}

QString IrrigatedText(bool IrrigationOn, int ClientID, int PdkID, const QString &Season)
{
    // With the feature off the answer is given without touching the database.
    if (!IrrigationOn)
        return QStringLiteral("No");
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(*) FROM IrriRecs WHERE (ClientID = :C) AND (PdkID = :P) "
                                                   "AND ([Year] = :Y)"),
                                    {{QStringLiteral("C"), ClientID}, {QStringLiteral("P"), PdkID}, {QStringLiteral("Y"), Season}});
    return !q->Eof() && q->Field(0)->AsInteger() > 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace CropMonitoringByArea
