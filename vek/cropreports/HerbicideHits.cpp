/*
 * Offers a list of groups, fixed letters first and then those found in Consumables, and builds the
 * unsorted query of applications; neither function keeps state.
 */
#include "vek/cropreports/HerbicideHits.h"

#include "vek/db/BrowseQueries.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

namespace HerbicideHits {

QStringList GroupItems()
{
    QStringList items;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        items << QStringLiteral("%1 Group").arg(QLatin1Char(letter));
    // A column name cannot be a bound parameter, so it is put into the text from this fixed pair.
    for (const char *column : {"ChemGroup", "ChemScndGroup"}) {
        auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT DISTINCT %1 AS G FROM Consumables WHERE "
                                                       "(Consumables.ChemType = 'H')")
                                            .arg(QLatin1String(column)),
                                        {});
        for (q->First(); !q->Eof(); q->Next()) {
            const QString group = q->Field(0)->AsString().trimmed();
            // Blank groups are dropped, and a value found in both columns or equal to a letter
            // entry appears once.
            if (!group.isEmpty() && !items.contains(group))
                items << group;
        }
    }
    return items;
}

QString HitsSQL()
{
    QString sql = BrowseQueries::BrowseSQL(QStringLiteral("HerbResGroups"));
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    dbUtil::InsertSQLWhere(sql, PABR::BuildPABRIDWhere(0));
    return sql;
}

} // namespace HerbicideHits
