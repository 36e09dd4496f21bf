/*
 * Builds the SQL texts and report names behind a fixed list of five staff and activity reports. A
 * caller picks an entry by its index, and the sort, standard report and query all come from that
 * one table row, so they stay in step. ReportSQL starts from a stored browse query, adds the
 * conditions of the choice one by one and puts the sort on last. Nothing here runs a query or
 * keeps state.
 */
#include "vek/cropreports/StaffReports.h"

#include "vek/db/BrowseQueries.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

#include <algorithm>

namespace StaffReports {

namespace {

// The position in this table is the index callers pass, so reordering rows changes which report an
// index means. Where Staff is true the filter fields end in LabrName, otherwise in Activity,
// matching what step 2 lists.
const TEntry Entries[EntryCount] = {
    {"Who Did What : Listed by Staff/Contractors", true, "LabrName;[WhoDidWhat].[TheDate];Activity;Farm;Pdk",
     "qrep_WhoDidWhat1", "qrep_WhoDidWhatProject1", "Farm;Pdk;Year;LabrName"},
    {"Who Did What : Listed by Activities", false, "Activity;[WhoDidWhat].[TheDate];LabrName;Farm;Pdk",
     "qrep_WhoDidWhat2", "qrep_WhoDidWhatProject2", "Farm;Pdk;Year;Activity"},
    {"Who Did What : Listed by Paddocks", true, "Farm;Pdk;[WhoDidWhat].[TheDate];LabrName;Activity",
     "qrep_WhoDidWhat3", "qrep_WhoDidWhatProject3", "Farm;Pdk;Year;LabrName"},
    {"Who Did What : Listed by Staff then by Activity", true, "LabrName;Activity;[WhoDidWhat].[TheDate];Farm;Pdk",
     "qrep_WhoDidWhat4", "qrep_WhoDidWhatProject4", "Farm;Pdk;Year;LabrName"},
    {"Who Did What : Listed by Activity then by Staff", false, "Activity;LabrName;[WhoDidWhat].[TheDate];Farm;Pdk",
     "qrep_WhoDidWhat5", "qrep_WhoDidWhatProject5", "Farm;Pdk;Year;Activity"},
};

// A season as the year condition lists it: a number as it is, anything else quoted.
QString SeasonTerm(const QString &Season)
{
    // "2023" stays a bare number, while "2023/24" or an empty text is quoted; the empty case is
    // tested apart because all_of is true for an empty range.
    const QString s = Season.trimmed();
    const bool number = !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
    return number ? s : dbUtil::QuoteSQLString(s);
}

} // namespace

const TEntry &Entry(int Index)
{
    // An index outside the table gives the nearest entry instead of reading past the array: -1
    // gives the first, 9 the last.
    return Entries[std::clamp(Index, 0, EntryCount - 1)];
}

QString ActivitiesSQL(bool Livestock)
{
    // A nonzero Manual takes the task's method, otherwise the machinery operation's description.
    // UNION without ALL also drops names that occur in more than one part.
    QString sql = QStringLiteral(
        "SELECT DISTINCT IIF([WorkList].[Manual] <> 0, [WorkList].[Method], [MachOps].[Description]) AS Activity FROM "
        "MachRecs LEFT JOIN WorkList ON MachRecs.MethodID = WorkList.MethodID LEFT JOIN MachOps ON MachRecs.MachOpID = "
        "MachOps.MachOpID UNION SELECT DISTINCT [WorkList].[Method] AS Activity FROM ManuRecs LEFT JOIN WorkList ON "
        "ManuRecs.MethodID = WorkList.MethodID ");
    if (Livestock)
        sql += QStringLiteral(" UNION ") + QStringLiteral("SELECT ACTIVITY FROM LS_ACTIVITY WHERE ACTIVITYID >= 1");
    return sql;
}

QString ReportName(int EntryIndex, bool Projects)
{
    const TEntry &e = Entry(EntryIndex);
    return QLatin1String(Projects ? e.ProjectReport : e.Report);
}

QString SortFields(int EntryIndex, bool Projects)
{
    // The project name goes in front so that rows are grouped by project before the entry's own
    // order applies.
    return (Projects ? QStringLiteral("[ProjectName];") : QString()) + QLatin1String(Entry(EntryIndex).Sort);
}

QString ReportSQL(int EntryIndex, const TChoice &Choice)
{
    QString sql = BrowseQueries::BrowseSQL(Choice.Projects ? QStringLiteral("WhoDidWhatRep_Projects")
                                                           : QStringLiteral("WhoDidWhatRep"));
    if (Choice.Projects && !Choice.ProjectIDs.isEmpty()) {
        QStringList ids;
        for (const int id : Choice.ProjectIDs)
            ids << QString::number(id);
        dbUtil::InsertSQLWhere(sql, QStringLiteral("Projects.ProjectID IN (") + ids.join(u',') + u')');
    }
    // A date range takes precedence over seasons, and both of its ends are included. An empty
    // season list adds no condition, which also avoids an empty IN ().
    if (Choice.Dates) {
        dbUtil::InsertSQLWhere(sql, QStringLiteral("[WhoDidWhat].[TheDate] >= ") + dbUtil::DateToSQL(Choice.From) +
                                        QStringLiteral(" AND [WhoDidWhat].[TheDate] <= ") +
                                        dbUtil::DateToSQL(Choice.To));
    } else if (!Choice.AllSeasons && !Choice.Seasons.isEmpty()) {
        QStringList seasons;
        for (const QString &s : Choice.Seasons)
            seasons << SeasonTerm(s);
        dbUtil::InsertSQLWhere(sql, QStringLiteral("[WhoDidWhat].[Year] IN (") + seasons.join(u',') + u')');
    }
    dbUtil::InsertSQLWhere(sql, QStringLiteral("([WhoDidWhat].[LabrID] IS NOT NULL) AND ([WhoDidWhat].[LabrID] > 0)"));
    const QString sort = SortFields(EntryIndex, Choice.Projects);
    // One ascending flag per sort field: four semicolons mean five fields and "AAAAA", and the
    // project variant has one more of each.
    dbUtil::SetSQLTextSortOrder(sql, sort, QString(sort.count(u';') + 1, u'A'));
    return sql;
}

QString ProjectSpanSQL(int UserID)
{
    // The two aggregates are taken independently, so the start and the end may come from different
    // projects.
    return QStringLiteral("SELECT MIN(StartDate), MAX(EndDate) FROM ProjectClientPdks WHERE ClientID IN (SELECT "
                          "DISTINCT ClientID FROM rptFarmFilter WHERE UserID = %1)")
        .arg(UserID);
}

bool StaffKindsShown()
{
    return Version::CompanyFlag("brackenwold");
}

} // namespace StaffReports
