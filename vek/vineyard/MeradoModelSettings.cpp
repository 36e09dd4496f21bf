/*
 * Reads and writes the answers of six pest and disease model pages, one settings table per model,
 * through SQL built from a single list of tables and fields. Info picks a model's entry, and the
 * other functions use its field names as columns, bound parameters and map keys at once, so a
 * field added there reaches all of them. CopyLastModelSettings fills the working row from the
 * latest one, ReadWorkingRow and WriteWorkingRow exchange it with the pages, and
 * KeyWorkingRowToJob finally gives it a job's number. MonitoringValues works on a map of answers
 * alone and touches no table.
 */
#include "vek/vineyard/MeradoModelSettings.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

namespace MeradoModelSettings {

namespace {

// Each name in Fields must be an existing column of Table, since it is put into the SQL text as it
// stands.
struct TTableInfo {
    const char *Table;
    QStringList Fields;
};

const TTableInfo *Info(int ModelID)
{
    // The position is the model ID less one, so model 3 finds MeradoDownyMildew at index 2;
    // reordering the entries would send answers to the wrong table. Being static, the array keeps
    // the returned pointers valid.
    static const TTableInfo tables[6] = {
        {"MeradoBlackSpot", {QStringLiteral("Incidence")}},
        {"MeradoBotrytis",
         {QStringLiteral("BotrytisIncidence"), QStringLiteral("BenzimidazoleResistance"),
          QStringLiteral("DiCarboximideResistance"), QStringLiteral("Weather"), QStringLiteral("BerryDamage")}},
        {"MeradoDownyMildew",
         {QStringLiteral("OilSpotsPer50Vines"), QStringLiteral("LongRainPeriod"), QStringLiteral("WarmNightTemps")}},
        {"MeradoLBAM",
         {QStringLiteral("GreenEggs"), QStringLiteral("ClearEggs"), QStringLiteral("YellowEggs"),
          QStringLiteral("BlackEggs"), QStringLiteral("SmallLarva"), QStringLiteral("MediumLarva"),
          QStringLiteral("LargeLarva"), QStringLiteral("MothsTrapped")}},
        {"MeradoPowderyMildew", {QStringLiteral("Incidence"), QStringLiteral("DistanceFromNearestFarm")}},
        {"MeradoMealyBugs", {QStringLiteral("LeavesWithMealyBugs"), QStringLiteral("BunchesDamaged")}},
    };
    return ModelID >= 1 && ModelID <= 6 ? &tables[ModelID - 1] : nullptr;
}

void InsertWorkingRow(int ModelID, const QVariantMap &Values)
{
    // The ID must be 1 to 6, as the pointer is used unchecked; callers test it first. For model 1
    // the statement becomes "Insert Into MeradoBlackSpot (ClientID,JobNo,Incidence) Values
    // (:ClientID,:JobNo,:Incidence)".
    const TTableInfo *info = Info(ModelID);
    QStringList names{QStringLiteral("ClientID"), QStringLiteral("JobNo")};
    QStringList params{QStringLiteral(":ClientID"), QStringLiteral(":JobNo")};
    dbUtil::TBoundValues bound{{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                               {QStringLiteral("JobNo"), WorkingJobNo}};
    for (const QString &f : info->Fields) {
        names << f;
        params << QLatin1Char(':') + f;
        bound.append({f, Values.value(f)});
    }
    dbUtil::ExecBoundSQL(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                             .arg(QLatin1String(info->Table), names.join(QLatin1Char(',')),
                                  params.join(QLatin1Char(','))),
                         bound);
}

bool HasWorkingRow(int ModelID)
{
    return dbUtil::GetSQLIntegerDef(QStringLiteral("Select Count(*) from %1 Where JobNo = %2")
                                        .arg(QLatin1String(Info(ModelID)->Table))
                                        .arg(WorkingJobNo),
                                    0) > 0;
}

} // namespace

QString SettingsTable(int ModelID)
{
    const TTableInfo *info = Info(ModelID);
    return info ? QLatin1String(info->Table) : QString();
}

QStringList SettingsFields(int ModelID)
{
    const TTableInfo *info = Info(ModelID);
    return info ? info->Fields : QStringList();
}

QVariantMap NewRowValues(int ModelID)
{
    QVariantMap values;
    // The three yes/no fields start as false and the others as 0. An unknown model has no fields
    // and so gives an empty map.
    for (const QString &f : SettingsFields(ModelID))
        values.insert(f, (f == QLatin1String("BerryDamage") || f == QLatin1String("LongRainPeriod") ||
                          f == QLatin1String("WarmNightTemps"))
                             ? QVariant(false)
                             : QVariant(0));
    return values;
}

void CopyLastModelSettings(int ModelID)
{
    const TTableInfo *info = Info(ModelID);
    if (!info)
        return;
    Global::BeginBusyCursor();
    try {
        const QString table = QLatin1String(info->Table);
        // The first row is the one with the highest JobNo. The working number is negative, so a
        // leftover working row is the source only when no row with a higher number exists.
        std::unique_ptr<TovQuery> last =
            dbUtil::OpenQuery(QStringLiteral("Select * from ") + table + QStringLiteral(" Order By JobNo desc"),
                              dbUtil::ooReRaise);
        QVariantMap values = NewRowValues(ModelID);
        if (!last->IsEmpty())
            for (const QString &f : info->Fields)
                values.insert(f, last->FieldByName(f)->Value());
        WriteWorkingRow(ModelID, values);
        // Runs after the write, so a write that throws leaves the earlier rows in place. Once it
        // has run, the working row is the only one in the table.
        dbUtil::DeleteWhere(table, QStringLiteral("Jobno <> %1").arg(WorkingJobNo));
        Global::EndBusyCursor();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("CopyLastModelSettings()"));
    }
}

QVariantMap ReadWorkingRow(int ModelID)
{
    const TTableInfo *info = Info(ModelID);
    if (!info)
        return {};
    // Guarantees that the query below finds a row, so its fields can be read without an empty
    // check.
    if (!HasWorkingRow(ModelID))
        InsertWorkingRow(ModelID, NewRowValues(ModelID));
    std::unique_ptr<TovQuery> row = dbUtil::OpenQuery(
        QStringLiteral("Select * from %1 Where JobNo = %2").arg(QLatin1String(info->Table)).arg(WorkingJobNo),
        dbUtil::ooReRaise);
    QVariantMap values;
    for (const QString &f : info->Fields)
        values.insert(f, row->FieldByName(f)->Value());
    return values;
}

void WriteWorkingRow(int ModelID, const QVariantMap &Values)
{
    const TTableInfo *info = Info(ModelID);
    if (!info)
        return;
    if (!HasWorkingRow(ModelID)) {
        InsertWorkingRow(ModelID, Values);
        return;
    }
    // Each update also sets URI to null, whatever the answers are.
    QStringList sets{QStringLiteral("URI = NULL")};
    dbUtil::TBoundValues bound;
    for (const QString &f : info->Fields) {
        sets << f + QStringLiteral(" = :") + f;
        // All fields are written, not just those in Values: a name absent from the map binds an
        // invalid QVariant in place of the stored answer. Pass a complete map, such as one from
        // ReadWorkingRow with changes applied.
        bound.append({f, Values.value(f)});
    }
    dbUtil::ExecBoundSQL(QStringLiteral("Update %1 Set %2 Where JobNo = %3")
                             .arg(QLatin1String(info->Table), sets.join(QStringLiteral(", ")))
                             .arg(WorkingJobNo),
                         bound);
}

void KeyWorkingRowToJob(int ModelID, int JobNo)
{
    const TTableInfo *info = Info(ModelID);
    if (!info)
        return;
    // Afterwards no row carries the working number, so a later ReadWorkingRow inserts a fresh one
    // with default answers.
    dbUtil::ExecSQL(QStringLiteral("Update %1 Set JobNo = %2 Where JobNo = %3")
                        .arg(QLatin1String(info->Table))
                        .arg(JobNo)
                        .arg(WorkingJobNo));
}

int GetTargetItemID(int ModelID)
{
    return dbUtil::GetSQLIntegerDef(
        QStringLiteral("Select Max(ItemID) from TargetsList Where MeradoID = %1").arg(ModelID), -1);
}

QStringList IncidenceTexts(int ModelID)
{
    // The position in the list is the stored Incidence value, which MonitoringValues uses as the
    // index, so the order must not change.
    if (ModelID == 1)
        return {QStringLiteral("None"), QStringLiteral("Trace"), QStringLiteral("Heaps"), QStringLiteral("Don't know")};
    if (ModelID == 5)
        return {QStringLiteral("None"), QStringLiteral("Low"), QStringLiteral("High"), QStringLiteral("Don't know")};
    return {};
}

TMonitoringValues MonitoringValues(int ModelID, const QVariantMap &Answers)
{
    TMonitoringValues v;
    const auto number = [&Answers](const char *Name) { return Answers.value(QLatin1String(Name)).toDouble(); };
    switch (ModelID) {
    case 1:
    case 5: {
        const int item = Answers.value(QStringLiteral("Incidence")).toInt();
        // Item 1 gives 5 and item 2 gives 10. "None" (0) and "Don't know" (3) both give 0, and
        // only the comment tells them apart. An item outside the list gets an empty comment.
        v.Reading = item == 1 ? 5 : item == 2 ? 10 : 0;
        v.Comment = IncidenceTexts(ModelID).value(item);
        break;
    }
    case 2:
        v.Reading = number("BotrytisIncidence");
        v.Comment = QStringLiteral("Incidence %");
        break;
    case 3:
        v.Reading = number("OilSpotsPer50Vines");
        v.Comment = QStringLiteral("Oil Spots per 50 vines");
        break;
    case 4:
        v.Reading = number("MothsTrapped");
        v.Comment = QStringLiteral("Average number of Moths in each trap");
        break;
    case 6:
        v.Reading = number("LeavesWithMealyBugs");
        v.Comment = QStringLiteral("Mealybugs on leaves %");
        break;
    default:
        break;
    }
    return v;
}

} // namespace MeradoModelSettings
