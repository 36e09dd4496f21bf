/*
 * Runs one sum query per distinct record table, adds harvest values to the income and other totals
 * to the costs, and returns the difference.
 */
#include "vek/records/PaddockNetIncome.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"

#include <QSet>
#include <QStringList>

#include <cmath>

namespace PaddockNetIncome {

double PaddockNetIncomeForPeriod(int PdkID, double &Costs, double &Income, TDateTime From, TDateTime To)
{
    Costs = Income = 0;
    // The record tables of IDs 3 to 14; several IDs share the other harvests' table, which counts once.
    QStringList tables;
    for (int id = 3; id <= 14; ++id) {
        const QString table = dbRecs::GetTableNameForRecsID(id);
        if (!table.isEmpty() && !tables.contains(table, Qt::CaseInsensitive))
            tables << table;
    }
    // Both limits are cut to midnight and the upper one is moved on a day for use with "<": To =
    // 45000.6 gives 45001, so a record timed late on day 45000 still counts.
    const dbUtil::TBoundValues binds{{QStringLiteral("pdk"), PdkID},
                                     {QStringLiteral("fromDay"), std::floor(From)},
                                     {QStringLiteral("toDay"), std::floor(To) + 1}};
    for (const QString &table : tables) {
        // A harvest row lacking its price or its units adds nothing, since the product is Null and
        // Sum passes over it.
        const bool harvest = table.compare(QLatin1String("HarvRecs"), Qt::CaseInsensitive) == 0 ||
                             table.compare(QLatin1String("HarvRecsOther"), Qt::CaseInsensitive) == 0;
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Sum(%1) FROM %2 WHERE PdkID = :pdk AND Nz(PABRID, 0) = 0 AND TheDate >= :fromDay "
                           "AND TheDate < :toDay")
                .arg(harvest ? QStringLiteral("UnitPrice * TotUnits") : QStringLiteral("TotCst"), table),
            binds);
        // Sum over no rows still returns one row, holding Null, which must count as 0.
        const double sum = q->Eof() || q->Field(0)->IsNull() ? 0.0 : q->Field(0)->AsFloat();
        (harvest ? Income : Costs) += sum;
    }
    return Income - Costs;
}

} // namespace PaddockNetIncome
