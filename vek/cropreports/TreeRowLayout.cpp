/*
 * Prepares the variety choice and the query text of the tree and row layout report.
 * ChosenVarieties yields the title parts and ID list, which ListingSQL then turns into a condition
 * on the query.
 */
#include "vek/cropreports/TreeRowLayout.h"

#include "vek/db/dbUtil.h"

namespace TreeRowLayout {

TVarieties ChosenVarieties(const QStringList &Names, const QList<int> &IDs, int Available)
{
    TVarieties v;
    // Choosing as many varieties as are available counts as choosing all, and the empty Names then
    // tells ListingSQL to add no condition.
    if (Names.isEmpty() || Names.size() >= Available) {
        v.Caption = QStringLiteral("All Varieties");
        return v;
    }
    v.Caption = QStringLiteral("Varieties: ");
    QString names = QStringLiteral(" "), ids = QStringLiteral(" ");
    for (const QString &n : Names)
        names += n + QStringLiteral(" ,");
    for (const int id : IDs)
        ids += QString::number(id) + QLatin1Char(',');
    // Removes the comma after the last item. IDs 3 and 7 build " 3,7," and end as " 3,7", ready to
    // stand inside IN ().
    names.chop(1);
    ids.chop(1);
    v.Names = names;
    v.IDs = ids;
    return v;
}

QString SortedSQL(const QString &BaseSQL)
{
    QString sql = BaseSQL;
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("BusinessUnit;Farm;Pdk;Variety"), QString());
    return sql;
}

QString ListingSQL(const QString &SQL, const TVarieties &Varieties, TDateTime ReportingDate)
{
    QString sql = SQL;
    // Names decides whether the condition is added but IDs supplies its content, so both must
    // describe the same varieties.
    if (!Varieties.Names.isEmpty())
        dbUtil::InsertSQLWhere(sql, QStringLiteral(" CropVarieties.VarietyID IN (") + Varieties.IDs + QLatin1Char(')'));
    // Bracketed as a whole, so that the OR does not swallow the conditions before it.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("((PaddockList.LifeEnd IS NULL) OR (%1 BETWEEN PaddockList.LifeBegin AND "
                                               "PaddockList.LifeEnd))")
                                    .arg(dbUtil::DateToSQL(ReportingDate)));
    return sql;
}

} // namespace TreeRowLayout
