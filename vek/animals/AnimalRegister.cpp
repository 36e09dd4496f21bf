/*
 * Builds the SQL of the animal register and keeps a work table for each user that holds the
 * animals currently shown. ShowItemFilter and QuickFilterCondition yield conditions,
 * JoinConditions combines them, and BuildWorkTable copies the matching rows of the details view
 * into the user's table. RefreshWorkRow and CollectWorkTableAnimals then work on that table, so it
 * has to be built before they are called. The sort order is a list of fields and directions that
 * is changed by tags, turned into an ORDER BY clause and kept in the configuration.
 */
#include "vek/animals/AnimalRegister.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/base/Registry.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "platform/db/DBTables.h"
#include "vek/db/dbUtil.h"

namespace AnimalRegister {

namespace {

// The filter conditions spell this view's name out to qualify their columns, so a new name, or an
// alias in BuildWorkTable, means changing them too.
const QString kView = QStringLiteral("SA_AllAnimalsDetails");

} // namespace

// The user ID in the name keeps users from overwriting each other's selection: user 7 gets
// z7_IARMain.
QString IARMainTableName()
{
    return QStringLiteral("z%1_IARMain").arg(AppContext::UserID());
}

QString TextAfterWhere(const QString &Text)
{
    // The rest keeps its letter case: it may name a file by its path, and paths are case-sensitive here.
    const qsizetype at = Text.indexOf(QStringLiteral("where"), 0, Qt::CaseInsensitive);
    // 6 is the five letters of the word and the one separator after it: in "x WHERE Sex = 'F'" the
    // word is at 2, so the result starts at 8 with "Sex".
    return at < 0 ? QString() : Text.mid(at + 6);
}

bool AnimalHasJobs(int AnimalID)
{
    // One row is enough to answer the question, so TOP 1 spares reading all of an animal's jobs.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT TOP 1 AnimalID FROM SA_Jobs WHERE AnimalID = :AnimalID"),
        {{QStringLiteral("AnimalID"), AnimalID}});
    return !q->IsEmpty();
}

// Fills Filter for a known tag and returns true. It is emptied first, so after false the caller
// holds no join or condition from an earlier call.
bool ShowItemFilter(int Tag, TShowFilter &Filter)
{
    Filter = {};
    const auto sex = [](const char *Code) -> QString {
        return QStringLiteral(" (SA_AllAnimalsDetails.Sex = ") + dbUtil::Quote(QString::fromLatin1(Code)) +
               QLatin1Char(')');
    };
    switch (Tag) {
    case stFromCSV:
        // The condition below depends on the alias given here, so the join and the condition have
        // to be used together. The join brings its own leading space, which ReportStatement relies
        // on.
        Filter.Join = QStringLiteral(" INNER JOIN SA_AllAnimalsCSVFilter AS IARCSVFilter ON IARCSVFilter.AnimalID = "
                                     "SA_AllAnimalsDetails.AnimalID ");
        Filter.Condition = QStringLiteral(" (IARCSVFilter.UserID = %1)").arg(AppContext::UserID());
        return true;
    case stAssignedOrOffFarm:
        // -99, 0 and -9 all count as no real place, and one of them in either column is enough to
        // rule the animal out. An animal that is off the farm is included whatever its place or
        // status.
        Filter.Condition = QStringLiteral("(((MobID <> -99) AND (PdkID <> -99) AND (MobID <> 0) AND (PdkID <> 0) AND "
                                          "(MobID <> -9) AND (PdkID <> -9) AND ([Status] = 0)) OR (OffFarm <> 0))");
        return true;
    case stUnassigned:
        // This is not the exact opposite of the filter above: an animal on the farm with MobID 5
        // and PdkID -99 appears in neither.
        Filter.Condition = QStringLiteral("((((MobID = -99) AND (PdkID = -99)) OR ((MobID = 0) AND (PdkID = 0)) ) AND "
                                          "(OffFarm = 0) AND ([Status] = 0))");
        return true;
    case stMales:
        Filter.Condition = sex("M");
        return true;
    case stFemales:
        Filter.Condition = sex("F");
        return true;
    case stNeuter:
        Filter.Condition = sex("N");
        return true;
    case stCurrent:
        Filter.Condition = QStringLiteral(" (SA_AllAnimalsDetails.Status = 0)");
        return true;
    case stNonCurrent:
        Filter.Condition = QStringLiteral(" (SA_AllAnimalsDetails.Status <> 0)");
        return true;
    case stQuarantine:
        // The comparison includes today, so an animal whose SafeDate is today is still listed.
        Filter.Condition = QStringLiteral(" (SA_AllAnimalsDetails.SafeDate >= Date())");
        return true;
    case stInvalidRecords: {
        // The record tables are read from the main file by the path it is attached under, so that the attachment
        // is reused.
        const QString path = dbUtil::Quote(dbUtil::MainDatabaseObject()->FilePath());
        // Each subquery counts one kind of record marked invalid for the animal of the outer row,
        // and one hit in any of the three is enough. The single arg call fills all three places of
        // %1.
        Filter.Condition =
            QStringLiteral("(  select count(SA_TraitRecs.AnimalID)   from SA_TraitRecs IN %1   where "
                           "SA_TraitRecs.AnimalID = sa_allanimalsdetails.AnimalID and   SA_TraitRecs.IsValidTrait = 0 "
                           ") > 0 OR ( select count(SA_WeightRecs.AnimalID)   from SA_WeightRecs IN %1   where "
                           "SA_WeightRecs.AnimalID = sa_allAnimalsDetails.AnimalID and   SA_WeightRecs.IsValidWeight "
                           "= 0) > 0 OR (  select count(SA_BreedValueRecs.AnimalID)   from SA_BreedValueRecs IN %1   "
                           "where SA_BreedValueRecs.AnimalID = sa_allAnimalsDetails.AnimalID and   "
                           "SA_BreedValueRecs.IsValidBreedValue = 0) > 0")
                .arg(path);
        return true;
    }
    case stJustImported:
        Filter.Condition = QStringLiteral(" (sa_allAnimalsDetails.JustImported <> 0 and sa_allAnimalsDetails.JustImported "
                                          "is not null)");
        return true;
    case stMissingImportData:
        Filter.Condition = QStringLiteral(" (sa_allAnimalsDetails.MissingImportData <> 0 and "
                                          "sa_allAnimalsDetails.MissingImportData is not null)");
        return true;
    default:
        return false;
    }
}

// Blank parts are dropped so that no AND is left without an operand; an empty result means no
// restriction, and the callers then add no WHERE.
QString JoinConditions(const QStringList &Parts)
{
    QStringList kept;
    for (const QString &p : Parts)
        if (!p.trimmed().isEmpty())
            kept.append(p);
    return kept.join(QStringLiteral(" AND "));
}

// Selects the same view columns as BuildWorkTable but reads the view directly, without storing the
// rows. Join is appended as it is and must start with a space.
QString ReportStatement(const QString &Join, const QString &Condition)
{
    QString sql = QStringLiteral("SELECT SA_AllAnimalsDetails.* FROM SA_AllAnimalsDetails") + Join;
    if (!Condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Condition;
    return sql;
}

void BuildWorkTable(const QString &Condition, const QString &Join)
{
    const QString table = IARMainTableName();
    // SELECT INTO creates its table and fails if it exists, so the old one has to go first. Errors
    // are ignored because a user's first build has nothing to drop.
    dbUtil::ExecSQLNoError(QStringLiteral("DROP TABLE ") + table);
    QString sql = QStringLiteral("SELECT SA_AllAnimalsDetails.* INTO ") + table + QStringLiteral(" FROM ") + kView +
                  QLatin1Char(' ') + Join;
    if (!Condition.trimmed().isEmpty())
        dbUtil::InsertSQLWhere(sql, Condition);
    dbUtil::ExecSQL(sql);
}

QString QuickFilterField(int FieldTag)
{
    // The position is the field's tag. QuickFilterCondition treats tag 3, VIDYear, in its own way,
    // so the order must not change.
    static const char *const fields[] = {"VisualID", "NickName", "VIDTag", "VIDYear", "VIDNumber", "ElectronicID"};
    return FieldTag >= 0 && FieldTag < 6 ? QString::fromLatin1(fields[FieldTag]) : QString();
}

QString QuickFilterCondition(int FieldTag, const QString &Text)
{
    const QString field = QuickFilterField(FieldTag);
    if (field.isEmpty() || Text.isEmpty())
        return {};
    // A year is matched by its end and the other fields by their beginning: 24 for VIDYear becomes
    // *24 and finds 2024, while 12 for VisualID becomes 12* and finds 1234.
    const QString pattern = FieldTag == 3 ? QString(QLatin1Char('*') + Text) : QString(Text + QLatin1Char('*'));
    return QLatin1Char('(') + field + QStringLiteral(" LIKE ") + dbUtil::Quote(pattern) + QLatin1Char(')');
}

// A direction of 2 sorts descending, any other ascending. NickName with 2 gives "ORDER BY
// [NickName] DESC, VisualID", and an empty list gives "ORDER BY VisualID".
QString OrderByClause(const TSortList &List)
{
    QStringList keys;
    for (const TSortEntry &e : List)
        keys.append(QLatin1Char('[') + e.Field + QLatin1Char(']') +
                    (e.Direction == 2 ? QStringLiteral(" DESC") : QString()));
    QString clause = keys.join(QStringLiteral(", "));
    // VisualID settles ties between equal keys, and is added only if the clause does not name it
    // already.
    if (!clause.toLower().contains(QStringLiteral("visualid")))
        clause += (clause.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("VisualID");
    return QStringLiteral("ORDER BY ") + clause;
}

// Tag 1 or 2 sets the direction, 3 removes the field, and other tags change nothing. A field
// already listed keeps its rank among the sort keys; a new one goes last.
void ApplySortTag(TSortList &List, const QString &Field, int Tag)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < List.size(); ++i)
        if (List[i].Field.compare(Field, Qt::CaseInsensitive) == 0)
            at = i;
    if (Tag == 3) {
        if (at >= 0)
            List.removeAt(at);
    } else if (Tag == 1 || Tag == 2) {
        if (at >= 0)
            List[at].Direction = Tag;
        else
            List.append({Field, Tag});
    }
}

QString UnsortedCaption(const QString &Caption)
{
    qsizetype at = Caption.indexOf(QStringLiteral("(A-Z)"));
    if (at < 0)
        at = Caption.indexOf(QStringLiteral("(Z-A)"));
    // Also drops the one character before the marker, the "~" that SortedCaption puts there:
    // "Name~(A-Z) 1" has the marker at 5 and gives "Name". The lower limit matters because left
    // returns the whole text for a negative length.
    return at < 0 ? Caption : Caption.left(qMax<qsizetype>(0, at - 1));
}

// Position is the field's rank in the sort: base "Name", direction 2 and position 1 give
// "Name~(Z-A) 1".
QString SortedCaption(const QString &Base, int Direction, int Position)
{
    return Base + QLatin1Char('~') + (Direction == 2 ? QStringLiteral("(Z-A)") : QStringLiteral("(A-Z)")) +
           QLatin1Char(' ') + QString::number(Position);
}

TSortList LoadSortList()
{
    TSortList list;
    const int count = ConfigFiler::GetConfigInteger(1, QStringLiteral("IAR_SortColumnCount"), 0);
    for (int i = 0; i < count; ++i) {
        QString v2, v3, v4, v5;
        const QString field = ConfigFiler::GetConfigStringMultiple(
            1, QStringLiteral("IAR_SortColumn%1").arg(i, 2, 10, QLatin1Char('0')), QString(), v2, v3, v4, v5);
        bool ok = false;
        const int direction = v2.toInt(&ok);
        // An entry without a field or with an unreadable direction is passed over, so the list can
        // be shorter than the stored count.
        if (!field.isEmpty() && ok && direction > 0)
            list.append({field, direction});
    }
    return list;
}

void SaveSortList(const TSortList &List)
{
    // Loading stops at this count, so entries left behind by an earlier, longer list are not read
    // again.
    ConfigFiler::SetConfigInteger(1, QStringLiteral("IAR_SortColumnCount"), int(List.size()));
    for (qsizetype i = 0; i < List.size(); ++i)
        ConfigFiler::SetConfigStringMultiple(1, QStringLiteral("IAR_SortColumn%1").arg(i, 2, 10, QLatin1Char('0')),
                                             List[i].Field, QString::number(List[i].Direction), QString(), QString(),
                                             QString());
}

// Brings one animal's row up to date without a full rebuild. The register's filter is not applied,
// so the row returns even if the animal no longer matches it; an animal gone from the view just
// loses its row.
void RefreshWorkRow(int AnimalID)
{
    if (AnimalID <= 0)
        return;
    const QString table = IARMainTableName();
    // The transaction keeps the old row if the insert fails.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE AnimalID = :AnimalID"),
                             {{QStringLiteral("AnimalID"), AnimalID}});
        // There is no column list, so this relies on BuildWorkTable having created the table from
        // the same view with the same columns.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" SELECT * FROM ") + kView +
                                 QStringLiteral(" WHERE AnimalID = :AnimalID"),
                             {{QStringLiteral("AnimalID"), AnimalID}});
    });
}

// Mode 1 takes animals with neither mob nor paddock, mode 2 those with at least one of them, both
// only on the farm; any other mode takes the whole table. The list's former animals are freed
// first.
void CollectWorkTableAnimals(int Mode, TAnimalList &List)
{
    List.Clear();
    QString sql = QStringLiteral("SELECT AnimalID, ElectronicID, VisualID, OtherID, NickName, NLISID, Tattoo, Sex, MobID, "
                                 "PdkID FROM ") +
                  IARMainTableName();
    if (Mode == 1)
        sql += QStringLiteral(" WHERE (MobID = -99) AND (PdkID = -99) AND (OffFarm = 0)");
    else if (Mode == 2)
        sql += QStringLiteral(" WHERE ((MobID <> -99) OR (PdkID <> -99)) AND (OffFarm = 0)");
    sql += QStringLiteral(" ORDER BY VisualID");
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, 2);
    for (; !q->Eof(); q->Next()) {
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = q->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
        a->ElectronicID = SysUtils::LeftChars(q->FieldByName(QStringLiteral("ElectronicID"))->AsString(), 20);
        a->VisualID = SysUtils::LeftChars(q->FieldByName(QStringLiteral("VisualID"))->AsString(), 20);
        a->OtherID = SysUtils::LeftChars(q->FieldByName(QStringLiteral("OtherID"))->AsString(), 20);
        a->NickName = SysUtils::LeftChars(q->FieldByName(QStringLiteral("NickName"))->AsString(), 25);
        a->NLISID = q->FieldByName(QStringLiteral("NLISID"))->AsString();
        a->Tattoo = SysUtils::LeftChars(q->FieldByName(QStringLiteral("Tattoo"))->AsString(), 20);
        a->SetSexText(q->FieldByName(QStringLiteral("Sex"))->AsString());
        // In the other modes both fields keep the -99 set by the constructor, whatever the table
        // holds.
        if (Mode == 1) {
            a->MobID = q->FieldByName(QStringLiteral("MobID"))->AsInteger();
            a->PdkID = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        }
        a->Selected = true;
        a->SAID = 0;
        List.Add(std::move(a));
    }
}

void RefreshAnimalRegister()
{
    // The refresh is reached through the registry, and nothing happens while no function is
    // registered there.
    if (const auto &refresh = Registry::Entry<TRefreshAnimalRegister>())
        refresh();
}

} // namespace AnimalRegister
