/*
 * Finds the days on which chosen mobs have records, using two tables in the work database.
 * PopulateMobIDFilterTable has to run first, because PopulateDateFilterTable reads the mobs from
 * MobIDFilter instead of taking them as an argument; DateFilterDates then reads back the days that
 * were stored. The inserts run in the work database and reach the client's tables through an IN
 * clause holding the client file's path. The notes functions stand apart and go through LSBoundSQL
 * to LS_MobsList.
 */
#include "vek/livestock/LSMobFilter.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QSet>

namespace LSMobFilter {

namespace {

using LSBoundSQL::TBinds;

void ExecWork(const QString &SQL, const TBinds &Binds)
{
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentWorkAlias);
    q.SetSQL(SQL);
    dbUtil::BindValues(q, Binds);
    q.ExecSQL();
}

// The client file as the work database addresses it.
QString ClientFileIn()
{
    QString file = Global::GetAliasPath(Global::TVekAlias::VEK);
    // Without a path for the VEK alias, the session's path for the current data alias is used.
    if (file.isEmpty())
        file = ovData::ovSession()->AliasPath(dbUtil::CurrentDataAlias);
    return QStringLiteral(" IN ") + dbUtil::Quote(file);
}

// The insert in PopulateDateFilterTable names TheDate and would fail on a table without it. The
// name is matched in any letter case.
bool HasDateColumn(const QString &Table)
{
    TStringList names;
    ovData::ovSession()->GetFieldNames(dbUtil::CurrentDataAlias, Table, names);
    for (int i = 0; i < names.Count(); ++i)
        if (names[i].compare(QLatin1String("TheDate"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QList<TDateTime> DateFilterDates()
{
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentWorkAlias);
    q.SetSQL(QStringLiteral("SELECT DISTINCT TheDate FROM DateFilter WHERE UserID = :u"));
    dbUtil::BindValues(q, {{QStringLiteral("u"), MultiClient::GetUserID()}});
    q.Open();
    QList<TDateTime> dates;
    for (q.First(); !q.Eof(); q.Next())
        dates << SysUtils::DateOf(q.Field(0)->AsDateTime());
    return dates;
}

// The old rows go first, so an empty list leaves the table empty. Text that is not a whole number
// is stored as MobID 0, because toInt gives 0 on failure.
void PopulateMobIDFilterTable(const QStringList &MobIDs)
{
    ClearMobIDFilterTable();
    for (const QString &id : MobIDs)
        ExecWork(QStringLiteral("INSERT INTO MobIDFilter (UserID, MobID) VALUES (:u, :m)"),
                 {{QStringLiteral("u"), MultiClient::GetUserID()}, {QStringLiteral("m"), id.toInt()}});
}

int PopulateDateFilterTable(TDateTime FromDate, TDateTime ToDate)
{
    ClearDateFilterTable();
    // One row comes back per table and field, so a table with two mob columns is read once for
    // each.
    const auto refs = dbUtil::OpenQueriesQuery(
        QStringLiteral("SELECT TableName, FieldName FROM FieldList WHERE ForeignKeyTable = 'LS_MobsList' AND "
                       "ForeignKeyField = 'MobID' ORDER BY TableName, FieldName"));
    const QString in = ClientFileIn();
    int tables = 0;
    for (refs->First(); !refs->Eof(); refs->Next()) {
        const QString table = refs->Field(0)->AsString(), field = refs->Field(1)->AsString();
        if (!HasDateColumn(table))
            continue;
        // DISTINCT drops repeats within one table, and NOT IN drops days an earlier table already
        // stored. Table, file and field names cannot be bound as values, so they go into the text;
        // the three-argument arg fills them in one pass, so a percent sign in the path is not
        // taken for a marker.
        ExecWork(QStringLiteral("INSERT INTO DateFilter (TheDate, UserID) SELECT DISTINCT TheDate, :u FROM [%1]%2 "
                                "WHERE TheDate >= :f AND TheDate <= :t AND [%3] IN (SELECT MobID FROM MobIDFilter "
                                "WHERE UserID = :u) AND TheDate NOT IN (SELECT TheDate FROM DateFilter WHERE UserID = "
                                ":u)")
                     .arg(table, in, field),
                 {{QStringLiteral("u"), MultiClient::GetUserID()},
                  {QStringLiteral("f"), double(SysUtils::DateOf(FromDate))},
                  {QStringLiteral("t"), double(SysUtils::DateOf(ToDate))}});
        ++tables;
    }
    return tables;
}

namespace {

// A filter table is emptied only when it holds rows: clearing an empty one writes nothing, so that opening a
// screen (the livestock diary resets its filters) needs no room on the disk.
void ClearWorkTable(const QString &Table)
{
    if (!dbUtil::OpenWorkQuery(QStringLiteral("SELECT 1 FROM ") + Table)->IsEmpty())
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + Table);
}

} // namespace

void ClearDateFilterTable()
{
    ClearWorkTable(QStringLiteral("DateFilter"));
}

void ClearMobIDFilterTable()
{
    ClearWorkTable(QStringLiteral("MobIDFilter"));
}

void ClearMobFilterTables()
{
    ClearMobIDFilterTable();
    ClearDateFilterTable();
}

QString LoadMobNotes(int MobID)
{
    const auto q = LSBoundSQL::Open(QStringLiteral("SELECT Notes FROM LS_MobsList WHERE MobID = :m"),
                                    {{QStringLiteral("m"), MobID}});
    return q->IsEmpty() ? QString() : q->Field(0)->AsString();
}

void SaveMobNotes(int MobID, const QString &Notes)
{
    LSBoundSQL::Exec(QStringLiteral("UPDATE LS_MobsList SET Notes = :n WHERE MobID = :m"),
                     {{QStringLiteral("n"), LSBoundSQL::TextOrNull(Notes)}, {QStringLiteral("m"), MobID}});
}

} // namespace LSMobFilter
