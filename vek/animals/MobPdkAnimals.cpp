/*
 * Turns a TMobPdkQuery into SQL text and runs it, either to fill a string list with animals or to
 * read a count. AnimalFilter supplies the condition on the animal, LatestRowCondition ties it to
 * the animal's newest movement row up to a moment, and BuildAnimalsInMobPdkSQL joins both into one
 * statement for the kind. LoadAnimalsInMobPdkEx executes that statement, and the single count and
 * the two tag loaders only prepare a query for it. CountAnimalsInMobPdks bypasses the builder but
 * shares the same row condition, so a change there reaches both ways of counting.
 */
#include "vek/animals/MobPdkAnimals.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

#include <cmath>
#include <memory>

namespace MobPdkAnimals {

namespace {

// For statuses 3 to 5 the source mob and paddock matter as well as the destination: the statement
// filters on them and the loaded objects carry them.
bool LeftSource(int Status)
{
    return Status >= 3 && Status <= 5;
}

// A column the statement did not select reads like a null one, as empty text. That lets one
// loading loop serve statements with different column sets.
QString Text(TDataSet *Q, const char *Field)
{
    TField *f = Q->FindField(QLatin1String(Field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// As with Text, a missing column and a null both give 0, so a 0 does not tell which of the two it
// was.
int Int(TDataSet *Q, const char *Field)
{
    TField *f = Q->FindField(QLatin1String(Field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

// Column names carry no table alias because the text goes into single-view statements as well as
// the join of animals and movements. A column named here must therefore stay unambiguous in that
// join.
QString AnimalFilter(const TMobPdkQuery &Query)
{
    QStringList parts;
    // Either ID being -9 is enough for this branch. It writes the status without testing for
    // AnyStatus and skips the look-back window, while the farm and sex conditions below still
    // apply.
    if (Query.MobID == -9 || Query.PdkID == -9) {
        parts << QStringLiteral("(Status = %1)").arg(Query.StatusFilter);
    } else {
        // Only this kind tests the mob and paddock on the animal itself; lkMobPdk tests them on
        // the movement row instead.
        if (Query.Kind == lkUnassignable)
            parts << QStringLiteral("(MobID = %1) AND (PdkID = %2)").arg(Query.MobID).arg(Query.PdkID);
        if (Query.StatusFilter >= 0)
            parts << QStringLiteral("(Status = %1)").arg(Query.StatusFilter);
        // With the setting at 4, the window runs from 28 days before today up to today. The time
        // of day is cut off first, so both bounds are whole days.
        if (Query.LookBack) {
            const int weeks = ConfigFiler::GetConfigInteger(3, QStringLiteral("SA_LookBackWk"), 4);
            const TDateTime today = std::trunc(dbUtil::GetCurrentDateTime());
            parts << QStringLiteral("(StatusDate BETWEEN %1 AND %2)")
                         .arg(dbUtil::DateToSQL(today - weeks * 7), dbUtil::DateToSQL(today));
        }
    }
    // One of the two farm conditions is added every time, so the result is never empty and can
    // follow a WHERE or AND directly. A null OffFarm counts as on the farm.
    parts << (Query.OffFarmOnly ? QStringLiteral("(OffFarm<>0)") : QStringLiteral("((OffFarm IS NULL) OR (OffFarm=0))"));
    if (Query.MalesOnly)
        parts << QStringLiteral("(Sex = 'm')");
    return parts.join(QStringLiteral(" AND "));
}

namespace {

// Row a is not an empty row, the animal passes the filter, and a is its latest movement row up to the date and
// sequence: the day and then the sequence make the date sequence, so the latest is its largest.
QString LatestRowCondition(const TMobPdkQuery &Query)
{
    // A negative sequence is replaced by 99999999 so that the day's jobs fall under the upper
    // bound. The number is later printed in fixed notation with eight decimals, which avoids an
    // exponent and keeps the point as decimal sign in every locale.
    const double upTo = Whereabouts::MakeDateSequence(Query.Sequence < 0 ? 99999999 : Query.Sequence, Query.Date);
    return QStringLiteral("NOT ((a.FromMobID = 0) AND (a.FromPdkID = 0) AND (a.ToMobID = 0) AND (a.ToPdkID = 0)) "
                          "AND ") +
           AnimalFilter(Query) +
           QStringLiteral(" AND (a.DateSequence = (SELECT Max(b.DateSequence) FROM SA_StkdPdks AS b WHERE (b.AnimalID "
                          "= c.AnimalID) AND NOT ((b.FromMobID = 0) AND (b.FromPdkID = 0) AND (b.ToMobID = 0) AND "
                          "(b.ToPdkID = 0)) AND (b.DateSequence <= %1)))")
               .arg(QString::number(upTo, 'f', 8));
}

} // namespace

QString BuildAnimalsInMobPdkSQL(const TMobPdkQuery &Query)
{
    // The two tag kinds read one view each and return before CountOnly, WithParents, Date or
    // Sequence are looked at.
    if (Query.Kind == lkAssignable)
        return QStringLiteral("SELECT * FROM LS_AssignableTags WHERE ") + AnimalFilter(Query);
    if (Query.Kind == lkUnassignable)
        return QStringLiteral("SELECT * FROM LS_UnassignableTags WHERE ") + AnimalFilter(Query);
    if (Query.Kind != lkMobPdk)
        return QString();

    QString sql;
    if (Query.CountOnly) {
        // Every animal row counts once per matching movement row (an animal without rows once).
        sql = QStringLiteral("SELECT COUNT(c.AnimalID) FROM sa_AllAnimals AS c LEFT JOIN SA_StkdPdks AS a ON "
                             "c.AnimalID = a.AnimalID");
    } else {
        // The left join leaves the movement columns null for an animal without rows, and the IIFs
        // turn those nulls into -99, the same number that asks for animals without jobs. DISTINCT
        // covers the whole row, so an animal can still appear twice when, say, TheDate differs.
        sql = QStringLiteral(
            "SELECT DISTINCT c.AnimalID, a.TheDate, IIF(a.ToMobID IS NULL, -99, a.ToMobID) AS ToMobID, "
            "IIF(a.ToPdkID IS NULL, -99, a.ToPdkID) AS ToPdkID, IIF(a.FromMobID IS NULL, -99, a.FromMobID) AS "
            "FromMobID, IIF(a.FromPdkID IS NULL, -99, a.FromPdkID) AS FromPdkID, c.ElectronicID, c.VisualID, "
            "c.OtherID, c.NickName, c.Sex, c.Tattoo, c.OffFarm");
        if (Query.WithParents)
            sql += QStringLiteral(", c.BirthDate, c.NLISID, c.SireAID, c.SireVID, c.DamAID, c.DamVID, "
                                  "CSTR(IIF(c.Comments IS NULL, '', c.Comments)) AS Comments");
        sql += QStringLiteral(" FROM sa_AllAnimalsDetails AS c LEFT JOIN SA_StkdPdks AS a ON c.AnimalID = a.AnimalID");
    }
    // Both IDs must be -99. The statement ends here because the conditions below compare movement
    // columns, which are null for an animal without movement rows and would drop it.
    if (Query.MobID == -99 && Query.PdkID == -99)
        return sql + QStringLiteral(" WHERE c.AnimalID IN (SELECT AnimalID FROM SA_AnimalsWithoutJobs)");

    sql += QStringLiteral(" WHERE (a.ToMobID = %1) AND (a.ToPdkID = %2) AND ").arg(Query.MobID).arg(Query.PdkID) +
           LatestRowCondition(Query);
    // For an animal that left, the destination alone does not tell where it stood, so its latest
    // row must also start from the given source.
    if (LeftSource(Query.StatusFilter))
        sql += QStringLiteral(" AND (a.FromMobID = %1) AND (a.FromPdkID = %2)").arg(Query.SourceMobID).arg(Query.SourcePdkID);
    return sql;
}

QHash<QPair<int, int>, int> CountAnimalsInMobPdks(int Sequence, TDateTime Date, bool OffFarmOnly, bool MalesOnly)
{
    // MobID and PdkID keep their default 0, which steers AnimalFilter clear of its -9 branch. The
    // destination is not a condition here but the grouping key.
    TMobPdkQuery query;
    query.Sequence = Sequence;
    query.Date = Date;
    query.StatusFilter = 0;
    query.OffFarmOnly = OffFarmOnly;
    query.MalesOnly = MalesOnly;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT a.ToMobID, a.ToPdkID, COUNT(c.AnimalID) FROM sa_AllAnimals AS c INNER JOIN SA_StkdPdks "
                       "AS a ON c.AnimalID = a.AnimalID WHERE ") +
            LatestRowCondition(query) + QStringLiteral(" GROUP BY a.ToMobID, a.ToPdkID"),
        dbUtil::ooReRaise);
    QHash<QPair<int, int>, int> counts;
    for (q->First(); !q->Eof(); q->Next())
        counts.insert({q->Field(0)->AsInteger(), q->Field(1)->AsInteger()}, q->Field(2)->AsInteger());
    return counts;
}

// The list is prepared, the statement is run, and each row becomes a key or an object. Errors from
// the query propagate, and the guard resets the busy cursor on every way out.
int LoadAnimalsInMobPdkEx(const TMobPdkQuery &Query, TStringList *Target, bool CreateObjects)
{
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    const QString mobCode = RegisterUtils::GetMobCode(Query.MobID);
    const QString pdk = RegisterUtils::GetPaddockName(Query.PdkID);
    // Sorting is by text, so "10" comes before "9". The order serves the duplicate lookup, not a
    // numeric display.
    if (Target && !Target->Sorted())
        Target->SetSorted(true);
    // Ownership is set on the whole list, so objects it already holds are from now on freed by it
    // too.
    if (Target && CreateObjects)
        Target->SetOwnsObjects(true);
    // CountOnly follows from whether there is a Target, whatever the caller put in it; the copy
    // leaves the caller's query unchanged.
    TMobPdkQuery query = Query;
    query.CountOnly = !Target;
    const QString sql = BuildAnimalsInMobPdkSQL(query);
    if (sql.isEmpty())
        return 0;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    if (!q->Active())
        throw Exception(QStringLiteral("The animals of the mob and paddock could not be read."));
    if (!Target)
        return q->IsEmpty() ? 0 : q->Field(0)->AsInteger();

    int count = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // Counted before the duplicate check: three rows for two new animals add two entries and
        // return 3.
        ++count;
        const QString key = QString::number(Int(q.get(), "AnimalID"));
        if (Target->IndexOf(key) >= 0)
            continue;
        if (!CreateObjects) {
            Target->Add(key);
            continue;
        }
        // The unique_ptr frees a half-filled object if a field read throws; release() then hands
        // it to the list.
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = Int(q.get(), "AnimalID");
        a->ElectronicID = Text(q.get(), "ElectronicID");
        a->VisualID = Text(q.get(), "VisualID");
        a->OtherID = Text(q.get(), "OtherID");
        a->NickName = Text(q.get(), "NickName");
        a->Tattoo = Text(q.get(), "Tattoo");
        a->SetSexText(Text(q.get(), "Sex"));
        a->SexCode = Text(q.get(), "Sex");
        // Mob and paddock come from the query, not from the row, which is why their names are
        // looked up just once before the loop.
        a->MobID = Query.MobID;
        a->MobCode = mobCode;
        a->PdkID = Query.PdkID;
        a->Pdk = pdk;
        if (LeftSource(Query.StatusFilter)) {
            a->FromMobID = Int(q.get(), "FromMobID");
            a->FromPdkID = Int(q.get(), "FromPdkID");
        }
        a->SAID = 0;
        // This is the status asked for, not one read from the row: a query with AnyStatus gives
        // objects with status -1.
        a->Status = Query.StatusFilter;
        a->AdjustmentType = 8;
        a->OffFarm = Int(q.get(), "OffFarm") != 0;
        if (Query.WithParents) {
            a->NLISID = Text(q.get(), "NLISID");
            TField *birth = q->FindField(QStringLiteral("BirthDate"));
            // A birth date of 0 stands for none recorded.
            a->BirthDate = birth && !birth->IsNull() ? birth->AsFloat() : 0;
            a->SireAID = Int(q.get(), "SireAID");
            a->SireVID = Text(q.get(), "SireVID");
            a->DamAID = Int(q.get(), "DamAID");
            a->DamVID = Text(q.get(), "DamVID");
            a->Comments = Text(q.get(), "Comments");
        }
        if (Query.Kind == lkAssignable)
            if (TField *f = q->FindField(QStringLiteral("DetachedDate")); f && !f->IsNull())
                a->DetachedDate = f->AsFloat();
        // Maps the status to the subtype: 3 gives 2, 4 gives 4, 5 gives 6, and anything else, such
        // as 0 or AnyStatus, gives 8.
        a->AdjustmentSubType = Query.StatusFilter == 3 ? 2 : Query.StatusFilter == 4 ? 4 : Query.StatusFilter == 5 ? 6 : 8;
        Target->AddObject(key, a.release());
    }
    return count;
}

// Passing no Target is what turns the shared loader into a counter. Status 0 limits the count to
// current animals, except for the -99 pair, where the status is not tested.
int CountAnimalsInMobPdk(int MobID, int PdkID, int Sequence, TDateTime Date, bool OffFarmOnly, bool MalesOnly,
                         int SourceMobID, int SourcePdkID)
{
    TMobPdkQuery q;
    q.MobID = MobID;
    q.PdkID = PdkID;
    q.Sequence = Sequence;
    q.Date = Date;
    q.StatusFilter = 0;
    q.OffFarmOnly = OffFarmOnly;
    q.MalesOnly = MalesOnly;
    q.WithParents = true;
    q.SourceMobID = SourceMobID;
    q.SourcePdkID = SourcePdkID;
    return LoadAnimalsInMobPdkEx(q, nullptr, false);
}

// Date and Sequence stay at their defaults because this kind's statement does not use movement
// rows.
int LoadUnassignableTagAnimals(int MobID, int PdkID, TStringList &Target)
{
    TMobPdkQuery q;
    q.MobID = MobID;
    q.PdkID = PdkID;
    q.StatusFilter = 0;
    q.WithParents = true;
    q.Kind = lkUnassignable;
    return LoadAnimalsInMobPdkEx(q, &Target, true);
}

// No status, mob or paddock is set, so the view decides which animals are offered and only the
// on-farm condition narrows it. The objects carry mob and paddock 0.
int LoadAssignableTagAnimals(TStringList &Target)
{
    TMobPdkQuery q;
    q.WithParents = true;
    q.Kind = lkAssignable;
    return LoadAnimalsInMobPdkEx(q, &Target, true);
}

} // namespace MobPdkAnimals
