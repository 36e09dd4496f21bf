/*
 * Supplies the choices and filters of the paddock diary reports. ActivityItems reads the columns
 * of PA_Diary and keeps the kinds in use; the IDs it pairs with their names are the sort of list
 * Exclusions compares with the user's choice. RecordKinds and Condition turn the remaining choices
 * into a bit mask and an SQL fragment.
 */
#include "vek/cropreports/PADiaryReports.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

namespace PADiaryReports {

QList<QPair<QString, int>> ActivityItems()
{
    // The catalogue describes the table without opening it.
    TovTable table;
    table.SetDatabaseName(dbUtil::CurrentDataAlias);
    table.SetTableName(QStringLiteral("PA_Diary"));
    table.FieldDefs().Update();
    QList<QPair<QString, int>> items;
    for (int i = 0; i < table.FieldDefs().Count(); ++i) {
        const TFieldDef &def = table.FieldDefs()[i];
        const QString lower = def.Name.toLower();
        // The name is lowercased first so that these plan, recommendation and verifiable columns
        // are skipped however the table spells them.
        if (def.DataType != ftBoolean || lower.contains(QLatin1String("recsplan")) ||
            lower.contains(QLatin1String("recsrmd")) || lower.contains(QLatin1String("recsverifiable")))
            continue;
        // Top 1 makes this a test for existence, so one matching row is enough. It runs once for
        // each remaining Boolean column.
        auto q = dbUtil::OpenQuery(QStringLiteral("Select Top 1 TheDate FROM PA_Diary WHERE [%1] <> 0").arg(def.Name),
                                   dbUtil::ooReRaise);
        if (q->IsEmpty())
            continue;
        // The column name doubles as the record-table name in this lookup.
        const int id = dbRecs::GetRecsIDForTableName(def.Name);
        items << qMakePair(dbRecs::GetDisplayNameForRecsID(id), id);
    }
    return items;
}

dbRecs::TRecsIDSet Exclusions(const QList<int> &Listed, const QList<int> &Chosen)
{
    dbRecs::TRecsIDSet out;
    if (Chosen.isEmpty())
        return out;
    // With Listed 3, 7, 60 and Chosen 7, only 3 is set: 7 is chosen and 60 is out of range. The
    // range test also keeps a negative ID from becoming a huge index in the size_t cast.
    for (const int id : Listed)
        if (!Chosen.contains(id) && id >= 0 && id <= 55)
            out.set(size_t(id));
    return out;
}

int RecordKinds(bool Actuals, bool Plans, bool Verifiable)
{
    // Each kind has its own bit, so sums stay distinct: actuals with verifiable records give 17.
    return (Actuals ? 1 : 0) + (Plans ? 4 : 0) + (Verifiable ? 16 : 0);
}

QString Condition(TDateTime From, TDateTime To, int ProjectID)
{
    QString c = QStringLiteral("(%s.TheDate >= ") + dbUtil::DateToSQL(From) + QStringLiteral(") and (%s.TheDate <= ") +
                dbUtil::DateToSQL(To) + QLatin1Char(')');
    if (ProjectID > 0)
        c += QStringLiteral(" AND (ProjectID = %1)").arg(ProjectID);
    return c;
}

QString CaptionSuffix(TDateTime From, TDateTime To)
{
    return SysUtils::DateToStr(From) + QStringLiteral(" to ") + SysUtils::DateToStr(To);
}

} // namespace PADiaryReports
