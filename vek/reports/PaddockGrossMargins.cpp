/*
 * Builds the statement behind each gross margin listing and works out the general overheads that a
 * paddock-season row carries. SourceSQL fixes the rows and their order; TAllocation then takes
 * such rows one at a time, keeping the current row's share and two running sums. StartReport has
 * to come before a report's first row and StartFarm before each farm's first, because AddRow only
 * ever adds to the sums.
 */
#include "vek/reports/PaddockGrossMargins.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/db/DB.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/dbUtil.h"
#include "vek/records/OverheadsGlobal.h"
#include "vek/records/PABR.h"

namespace PaddockGrossMargins {

QString SourceSQL(int Listing, int BudgetID)
{
    QString sql;
    if (BudgetID > 0) {
        sql = BrowseQueries::BrowseSQL(QStringLiteral("FPYStats_Budget"));
        dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
        dbUtil::InsertSQLWhere(sql, PABR::BuildBudgetIDWhere(BudgetID, false, QStringLiteral("FPYStats_BudgetBrowse")));
        dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
    } else {
        sql = BrowseQueries::BrowseSQL(Listing == glPerArea ? QStringLiteral("FPYStatsPerHa") : QStringLiteral("FPYStats"));
        dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    }
    // The letters pair with the fields in turn, D for descending and A for ascending. The
    // operations summary has no case of its own and gets the default order.
    switch (Listing) {
    case glPerArea: dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Farm;Pdk;Year"), QStringLiteral("AAA")); break;
    case glRanked:
        dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("[NetPerHa (Arable)];Farm;Pdk;Year;"), QStringLiteral("DAAA"));
        break;
    default: dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Farm;Pdk;Year;"), QStringLiteral("AAA"));
    }
    return sql;
}

bool GeneralOverheadsOn()
{
    return ConfigFiler::GetConfigBoolean(4, QStringLiteral("GeneralOverheads"), false);
}

void TAllocation::AddRow(TDataSet &Row, int BudgetID)
{
    const int client = Row.FieldByName(QStringLiteral("ClientID"))->AsInteger();
    const double arable = Row.FieldByName(QStringLiteral("Arable Area"))->AsFloat();
    // Cleared first because the struct still holds the previous row's share; a paddock that is not
    // current then adds 0 to both sums.
    Allocated = 0;
    if (Row.FieldByName(QStringLiteral("IsCurrent"))->AsBoolean()) {
        auto area = FAreas.find(client);
        if (area == FAreas.end())
            area = FAreas.insert(client,
                                 OverheadsGlobal::SumCurrentPaddockField(client, 0, QStringLiteral("AArea"), QString()));
        const QString year = Row.FieldByName(QStringLiteral("Year"))->AsString();
        // BudgetID is not part of the key, so the budget must stay the same from one StartReport
        // to the next.
        const QString key = QString::number(client) + QLatin1Char('|') + year;
        auto season = FOverheads.find(key);
        if (season == FOverheads.end())
            season = FOverheads.insert(key, OverheadsGlobal::GetOnFarmOverheadsTotalValue(client, BudgetID, year, 0, QString()));
        const double total = *area;
        // Overheads of 10000 with 50 of 1000 arable give 500, and 10 per area below.
        Allocated = OverheadsGlobal::CalculateProRateredOverheadTotalForArea(*season, arable, total);
    }
    PerArea = arable == 0 ? 0 : Allocated / arable;
    FarmSum += Allocated;
    ReportSum += Allocated;
}

} // namespace PaddockGrossMargins
