/*
 * Builds and runs the statements for daily staff hours, and writes query rows to a text file for
 * payroll. Day parameters of the LabrHours statements mostly pass through one helper that drops
 * the time, so they match whole days. A new day is filled from the staff list, from the day on
 * show, or from both. Nothing is kept between calls; the client of new rows is read from the
 * application context.
 */
#include "vek/machinery/StaffHours.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/TextFiles.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

#include <QDir>
#include <cmath>
#include <QFileInfo>

namespace StaffHours {

namespace {

// AddNewDay pairs this list by position with the S. columns it selects, so the order must be the
// same in both.
const QString kTimes = QStringLiteral("DayStartTime, BreakStartTime, BreakEndTime, DayEndTime");

QString Day(TDateTime D)
{
    return dbUtil::DateToSQL(std::floor(double(D)));
}

} // namespace

QString DatesSQL()
{
    return QStringLiteral("Select TheDate from LabrHours Group By TheDate Order By TheDate");
}

QString DayRowsSQL(TDateTime D)
{
    QString sql = QStringLiteral("SELECT LabrHours.*, LabrList.LabrName, LabrList.IsCurrent FROM LabrHours LEFT JOIN "
                                 "LabrList ON LabrHours.LabrID = LabrList.LabrID");
    // A zero date means no day is chosen and lists the rows of all days. The LEFT JOIN keeps hours
    // whose staff member is no longer in LabrList.
    if (double(D) != 0)
        sql += QStringLiteral(" WHERE LabrHours.TheDate = ") + Day(D);
    return sql + QStringLiteral(" ORDER BY LabrList.LabrName");
}

QString MemberNamesSQL(TDateTime D)
{
    // The first half keeps people with hours on the day even if they have since left; the second
    // adds current staff. UNION drops the duplicates, so someone in both halves appears once, and
    // ORDER BY 2 sorts the whole result by name.
    return QStringLiteral("SELECT LabrList.LabrID, LabrList.LabrName FROM LabrList INNER JOIN LabrHours ON "
                          "LabrList.LabrID = LabrHours.LabrID WHERE LabrHours.TheDate = ") +
           Day(D) +
           QStringLiteral(" UNION SELECT LabrID, LabrName FROM LabrList WHERE (IsCurrent <> 0) AND (Staff <> 0) "
                          "ORDER BY 2");
}

TTimeState TimeState(const QVariant &Value, const QVariant &DayStart, bool IsDayStart)
{
    if (Value.isNull() || !Value.isValid())
        return tsNotEntered;
    // The start itself, or a time with no start to compare with, cannot be placed on the next day.
    if (IsDayStart || DayStart.isNull() || !DayStart.isValid())
        return tsSameDay;
    // Times are day fractions: with a start of 0.75 (18:00), an end of 0.25 (06:00) falls on the
    // following day. An equal time counts as the same day.
    return Value.toDouble() < DayStart.toDouble() ? tsFollowingDay : tsSameDay;
}

void AddNewDay(TDateTime NewDay, TDateTime ShownDay, bool AllStaff, bool CopyTimes)
{
    // The rows belong to the open client, as a single record does.
    const QString newDay = QString::number(AppContext::CurrentClientID) + QStringLiteral(", ") + Day(NewDay),
                  shown = Day(ShownDay);
    const QString members = QStringLiteral("(LabrList.IsCurrent <> 0) AND (LabrList.Staff <> 0)");
    // A zero ShownDay skips the count and is treated like a day without rows.
    const bool shownHasRows =
        double(ShownDay) != 0 &&
        dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT COUNT(*) FROM LabrHours WHERE TheDate = ") + shown, 0) > 0;
    QString sql;
    // There is nobody to take over from the shown day, so the new day gets all current staff
    // without times, even if CopyTimes is set.
    if (!AllStaff && !shownHasRows) {
        sql = QStringLiteral("INSERT INTO LabrHours (LabrID, ClientID, TheDate) SELECT LabrID, ") + newDay +
              QStringLiteral(" FROM LabrList WHERE ") + members;
    } else if (AllStaff && !CopyTimes) {
        sql = QStringLiteral("INSERT INTO LabrHours (LabrID, ClientID, TheDate) SELECT LabrID, ") + newDay +
              QStringLiteral(" FROM LabrList WHERE ") + members;
    } else if (AllStaff) {
        // The day is filtered inside the subquery so that staff without hours on it still get a
        // row, with NULL times. The same test in the outer WHERE would drop them.
        sql = QStringLiteral("INSERT INTO LabrHours (LabrID, ClientID, TheDate, ") + kTimes +
              QStringLiteral(") SELECT LabrList.LabrID, ") + newDay +
              QStringLiteral(", S.DayStartTime, S.BreakStartTime, S.BreakEndTime, S.DayEndTime FROM LabrList LEFT "
                             "JOIN (SELECT * FROM LabrHours WHERE TheDate = ") +
              shown + QStringLiteral(") AS S ON LabrList.LabrID = S.LabrID WHERE ") + members;
    } else {
        // The INNER JOIN limits the new day to people on the shown day, and the staff condition
        // leaves out those no longer current. newDay supplies two values, the client and the date,
        // in the order of the column list.
        sql = QStringLiteral("INSERT INTO LabrHours (LabrID, ClientID, TheDate") +
              (CopyTimes ? QStringLiteral(", ") + kTimes : QString()) +
              QStringLiteral(") SELECT LabrList.LabrID, ") + newDay +
              (CopyTimes ? QStringLiteral(", S.DayStartTime, S.BreakStartTime, S.BreakEndTime, S.DayEndTime")
                         : QString()) +
              QStringLiteral(" FROM LabrList INNER JOIN LabrHours AS S ON LabrList.LabrID = S.LabrID WHERE "
                             "(S.TheDate = ") +
              shown + QStringLiteral(") AND ") + members;
    }
    dbUtil::ExecSQL(sql);
}

void DeleteDay(TDateTime D)
{
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM LabrHours WHERE TheDate = ") + Day(D));
}

bool IsIgnoredStaffChar(QChar C)
{
    // True means the character is to be dropped: "é" (233) and "/" are, "e" and "-" are not.
    return C.unicode() > 128 || QStringLiteral("\";./:*?\\|<>").contains(C);
}

bool StaffNameTaken(const QString &Name, int LabrID)
{
    // The member's own row is left out, so saving someone under an unchanged name is no clash.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT COUNT(*) FROM LabrList WHERE ") +
            dbUtil::SameNameCondition(QStringLiteral("LabrName"), QStringLiteral("name")) +
            QStringLiteral(" AND (LabrID <> :id)"),
        {{QStringLiteral("name"), Name}, {QStringLiteral("id"), LabrID}});
    return q->Fields()[0]->AsInteger() > 0;
}

void DeleteStaffMember(int LabrID)
{
    // Hours go first, so that no LabrHours row is left pointing at a deleted member, and both
    // deletes share one transaction.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("Delete from LabrHours where LabrID = :id"), {{QStringLiteral("id"), LabrID}});
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM LabrList WHERE LabrID = :id"), {{QStringLiteral("id"), LabrID}});
    });
}

QString DefaultPayrollFileName(TDateTime Today)
{
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Today, y, m, d);
    return QStringLiteral("Payroll_%1%2%3").arg(y).arg(m).arg(d);
}

QString PayrollFilePath(const QString &Folder, const QString &Name)
{
    // Dots are removed too, so a typed extension becomes part of the name: "pay.txt" ends as
    // "paytxt.TXT".
    QString name = Name;
    for (const QChar c : QStringLiteral(".*?\\|<>/\""))
        name.remove(c);
    QString folder = Folder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + name + QStringLiteral(".TXT");
}

QString PayrollSQL(TDateTime From, TDateTime To)
{
    return QStringLiteral("Select LineItem from ExportPayroll Where TheDate >=") + dbUtil::DateToSQL(From) +
           QStringLiteral(" AND TheDate<=") + dbUtil::DateToSQL(To);
}

QStringList StaffWithoutEmployeeID(TDateTime From, TDateTime To)
{
    QStringList names;
    // NULL and empty IDs both count as missing, and DISTINCT names a person once however many days
    // they worked in the range.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT DISTINCT LabrList.LabrName FROM LabrHours INNER JOIN LabrList ON LabrHours.LabrID = "
                       "LabrList.LabrID WHERE (LabrHours.TheDate >= :f) AND (LabrHours.TheDate <= :t) AND "
                       "((LabrList.EmployeeID IS NULL) OR (LabrList.EmployeeID = '')) ORDER BY LabrList.LabrName"),
        {{QStringLiteral("f"), double(From)}, {QStringLiteral("t"), double(To)}});
    for (q->First(); !q->Eof(); q->Next())
        names << q->Fields()[0]->AsString();
    return names;
}

QString DefaultExportFolder()
{
    return Global::GetWorkPath();
}

void ExportQueryToTextFile(TDataSet *Query, const QString &FileName)
{
    // A closed query is opened here and stays open afterwards, positioned at its end.
    if (!Query->Active())
        Query->Open();
    QStringList lines;
    for (Query->First(); !Query->Eof(); Query->Next()) {
        QStringList cells;
        for (TField *f : Query->Fields())
            cells << f->AsString();
        // A query with one column, such as PayrollSQL, gives each value as a line of its own,
        // unchanged.
        lines << cells.join(u',');
    }
    // The folder is created before writing; mkpath also succeeds when it already exists.
    const QString folder = QFileInfo(FileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw EInOutError(QStringLiteral("Cannot create the folder ") + folder);
    TextFiles::WriteAllLines(FileName, lines);
}

} // namespace StaffHours
