/*
 * Moves orphaned jobs between the live tables and their "_Orphaned" copies, and recalculates where
 * animals stand afterwards. The SQL functions return the text for listing jobs, movements and
 * animals, from the live or the stored side depending on Removed. RemoveJob and RestoreJob each
 * work in one transaction through CopyRows, and flag the job's animals in RecalcWhereabouts.
 * RecalculateWhereabouts with Automatic set then picks up the flagged animals. The flagging looks
 * animals up through the live movement rows, so it must run while those rows exist.
 */
#include "vek/animals/OrphanedJobs.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"

#include <QSet>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace OrphanedJobs {

namespace {

const QString kLiveView = QStringLiteral("sa_OrphanedStkdPdksJobs");
const QString kStoredView = QStringLiteral("sa_OrphanedStkdPdksJobsRemoved");

// The list statements are built once for both views, so both must offer the columns named there.
QString View(bool Removed)
{
    return Removed ? kStoredView : kLiveView;
}

// A null ID needs its own test because "= NULL" matches no row in SQL. A null gives "IS NULL" and
// an ID of 12 gives " = 12".
QString IDTest(const QVariant &Value)
{
    return Value.isNull() ? QStringLiteral("IS NULL") : QStringLiteral(" = ") + QString::number(Value.toInt());
}

// The condition 1 = 0 brings back no rows, just the column names.
QStringList Columns(const QString &Table)
{
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" WHERE 1 = 0"), {});
    return q->FieldNames();
}

// Copies the rows of Source that the condition selects into Target, field by field by name (the record number
// and the removal moment aside), the moment stamped on each; then deletes them from Source when asked.
void CopyRows(const QString &Source, const QString &Target, const QString &Condition, TDateTime Moment,
              bool DeleteAfter)
{
    // Names are compared in lower case, so the two tables may differ in letter case. A column
    // found in only one of them is left out of the copy.
    QSet<QString> target;
    for (const QString &c : Columns(Target))
        target.insert(c.toLower());
    // The record number is skipped so that a number from one table is not carried into the other;
    // the moment is skipped because the INSERT supplies it separately. Brackets let a column have
    // a reserved word as its name, such as Sequence.
    QStringList shared;
    for (const QString &c : Columns(Source)) {
        const QString lower = c.toLower();
        if (lower != QStringLiteral("autorecid") && lower != QStringLiteral("removedreinstateddate") &&
            target.contains(lower))
            shared << u'[' + c + u']';
    }
    const QString list = shared.join(QStringLiteral(", "));
    // The moment is bound as a parameter, but Condition is inserted as text and must already be
    // valid SQL for Source.
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ") + Target + QStringLiteral(" (") + list +
                             QStringLiteral(", RemovedReinstatedDate) SELECT ") + list +
                             QStringLiteral(", :Moment FROM ") + Source + QStringLiteral(" WHERE ") + Condition,
                         {{QStringLiteral("Moment"), Moment}});
    // The delete repeats the same condition, so it must still select the rows just copied. Callers
    // wrap both steps in a transaction.
    if (DeleteAfter)
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM ") + Source + QStringLiteral(" WHERE ") + Condition);
}

// Looks only at live movement rows: once a job's rows are gone from sa_StkdPdks, this flags
// nobody.
void FlagJobAnimals(int JobNo)
{
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE sa_AllAnimals SET RecalcWhereabouts = 1 WHERE AnimalID IN (SELECT "
                                        "AnimalID FROM sa_StkdPdks WHERE JobNo = :JobNo)"),
                         {{QStringLiteral("JobNo"), JobNo}});
}

} // namespace

// One row per date, sequence, job and operation, newest first. TotalRecs counts the view's rows in
// the group, while TotalAnimals adds up their Animals values.
QString JobListSQL(bool Removed)
{
    return QStringLiteral("SELECT TheDate, [Sequence], JobNo, Operation, MAX(RemovedReinstatedDate) AS MaxDate, "
                          "CINT(SUM(Animals)) AS TotalAnimals, CINT(COUNT(JobNo)) AS TotalRecs FROM ") +
           View(Removed) +
           QStringLiteral(" GROUP BY TheDate, [Sequence], JobNo, Operation ORDER BY TheDate DESC , Sequence DESC");
}

QString MobPdkListSQL(bool Removed, int JobNo)
{
    return QStringLiteral("SELECT * FROM ") + View(Removed) + QStringLiteral(" WHERE JobNo = ") +
           QString::number(JobNo);
}

// Without a Movement the condition covers the whole job. With one, all four IDs must agree, nulls
// included: a movement from no mob to mob 7 tests "FromMobID IS NULL" and "ToMobID  = 7".
QString MovementCondition(int JobNo, const TMovement *Movement)
{
    if (!Movement)
        return QStringLiteral("(JobNo = %1)").arg(JobNo);
    return QStringLiteral("(JobNo = %1) AND (FromMobID %2) AND (FromPdkID %3) AND (ToMobID %4) AND (ToPdkID %5)")
        .arg(QString::number(JobNo), IDTest(Movement->FromMobID), IDTest(Movement->FromPdkID),
             IDTest(Movement->ToMobID), IDTest(Movement->ToPdkID));
}

QString AnimalsSQL(bool Removed, const QString &Condition)
{
    QString sql = QStringLiteral("SELECT VisualID FROM sa_StkdPdks INNER JOIN sa_AllAnimals ON sa_StkdPdks.AnimalID "
                                 "= sa_AllAnimals.AnimalID WHERE %1 ORDER BY VisualID")
                      .arg(Condition);
    // The replacement runs after the condition is filled in, so a table name used as a qualifier
    // inside Condition is switched as well. The animals themselves are still read from
    // sa_AllAnimals.
    if (Removed)
        sql.replace(QStringLiteral("sa_StkdPdks"), QStringLiteral("sa_StkdPdks_Orphaned"), Qt::CaseInsensitive);
    return sql;
}

void RemoveJob(int JobNo, TDateTime Moment)
{
    // The movements are collected and the query is closed before anything is deleted, because the
    // deletions take away the rows the view reports.
    std::vector<TMovement> movements;
    {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(MobPdkListSQL(false, JobNo), {});
        for (q->First(); !q->Eof(); q->Next()) {
            const auto value = [&q](const char *Name) {
                TField *f = q->FieldByName(QLatin1String(Name));
                return f->IsNull() ? QVariant() : QVariant(f->AsInteger());
            };
            movements.push_back({value("FromMobID"), value("FromPdkID"), value("ToMobID"), value("ToPdkID")});
        }
    }
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        for (const TMovement &m : movements) {
            const QString c = MovementCondition(JobNo, &m);
            // Job rows go first: their condition finds the animals through the movement rows,
            // which the last step of this pass deletes. An animal in two movements of the job has
            // its job rows moved in the first pass, and the second finds none left.
            CopyRows(QStringLiteral("SA_Jobs"), QStringLiteral("sa_Jobs_Orphaned"),
                     QStringLiteral("(JobNo = %1) AND (AnimalID IN (SELECT AnimalID FROM SA_StkdPdks WHERE %2))")
                         .arg(QString::number(JobNo), c),
                     Moment, true);
            // Has to come before the movement rows are deleted, or their animals would not be
            // found.
            FlagJobAnimals(JobNo);
            CopyRows(QStringLiteral("SA_StkdPdks"), QStringLiteral("sa_StkdPdks_Orphaned"), c, Moment, true);
        }
    });
}

void RestoreJob(int JobNo, TDateTime Moment)
{
    const QString c = QStringLiteral("(JobNo = %1)").arg(JobNo);
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // The order of the tables matters. Movements come back first, so the flagging in the
        // second pass finds them; the other way round, both flaggings would run before the
        // movements were restored.
        for (const char *table : {"SA_StkdPdks", "SA_Jobs"}) {
            const QString live = QLatin1String(table);
            // The flagging of the movement pass comes before its rows are back; the job pass reaches them.
            FlagJobAnimals(JobNo);
            CopyRows(live + QStringLiteral("_Orphaned"), live, c, Moment, false);
        }
        // The stored rows are deleted only after both tables are copied back, within the same
        // transaction.
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM sa_StkdPdks_Orphaned WHERE JobNo = ") + QString::number(JobNo));
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM sa_Jobs_Orphaned WHERE JobNo = ") + QString::number(JobNo));
    });
}

// Automatic limits the run to flagged animals; otherwise every animal is recalculated.
QString RecalculationSQL(bool Automatic)
{
    QString sql = QStringLiteral("SELECT AnimalID, VisualID FROM SA_AllAnimals");
    if (Automatic)
        sql += QStringLiteral(" WHERE (RecalcWhereabouts <> 0)");
    return sql;
}

QStringList RecalculateWhereabouts(bool Automatic, const std::function<void(int Number, int Count)> &Step)
{
    // The whole list is read into memory first, so no query stays open over the table during the
    // updates.
    std::vector<std::pair<int, QString>> animals;
    {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(RecalculationSQL(Automatic), {});
        for (q->First(); !q->Eof(); q->Next())
            animals.emplace_back(q->Field(0)->AsInteger(), q->Field(1)->AsString());
    }
    QStringList errors;
    const int count = int(animals.size());
    // Runs of animals share a transaction (a commit per animal costs more than its update); a failing update is
    // undone alone, so the others of its run are kept.
    constexpr int kRun = 500;
    // With 1200 animals the runs cover indexes 0 to 499, 500 to 999 and 1000 to 1199; std::min
    // ends the last one early. With no animals, no transaction is started.
    for (int start = 0; start < count; start += kRun)
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            for (int i = start; i < std::min(count, start + kRun); ++i) {
                // Step is told the number, counted from 1, before the animal is updated. It stands
                // outside the try, so an exception from it is not recorded as that animal's error.
                if (Step)
                    Step(i + 1, count);
                try {
                    Whereabouts::RecalculateWhereabouts(animals[size_t(i)].first);
                } catch (const std::exception &e) {
                    errors << QStringLiteral("Error: Visual ID \"%1\"; Message: %2")
                                  .arg(animals[size_t(i)].second, QString::fromUtf8(e.what()));
                }
            }
        });
    // Empty when no update failed; otherwise one message per failed animal, in the order
    // processed.
    return errors;
}

} // namespace OrphanedJobs
