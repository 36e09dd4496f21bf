/*
 * Builds the SQL for a paddock's yearly statistics and reads one season's figures into a plain
 * struct, along with date, rain and caption helpers. BaseStatisticsSQL picks the actual or budget
 * text once, then ReadStatistics passes that base to StatisticsSQL for each client, paddock and
 * season and falls back to the paddock's own row when no season row exists. The base and the
 * IsBudget flag must agree, because the added condition names the view the base selects from.
 */
#include "vek/cropreports/AnnualSummary.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

namespace AnnualSummary {

namespace {

// The LEFT JOIN keeps a statistics row whose gauge has no rainfall for that year; its Rain and Gsr
// come back null and Float turns them into 0.
QString StatisticsText(const QString &View)
{
    return QStringLiteral(
               "SELECT %1.ClientID, %1.PdkID, %1.[Year], MonthTot.Rain, MonthTot.GSR AS Gsr, %1.Size, %1.Total, "
               "%1.Income, %1.[Arable Area] AS AArea, %1.Notes, %1.InsCst, %1.OtherCosts AS Other1, %1.CarriedCosts, "
               "%1.OtherIncome, %1.IsCurrent FROM %1 LEFT JOIN MonthTot ON (%1.[Year] = MonthTot.[Year]) AND "
               "(%1.GaugeId = MonthTot.GaugeID) ORDER BY %1.PdkID, %1.[Year]")
        .arg(View);
}

double Float(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

} // namespace

// Both texts are filled during static initialisation, so static initialisers in other source files
// must not read them.
const QString FPYSQL = StatisticsText(QStringLiteral("FPYStatsBrowse"));
const QString FPYBudgetSQL = StatisticsText(QStringLiteral("FPYStats_BudgetBrowse"));

QString BaseStatisticsSQL(int PABRID)
{
    if (PABRID == 0)
        return FPYSQL;
    // Works on a copy, since InsertSQLWhere edits its argument and the shared constant has to stay
    // unfiltered.
    QString sql = FPYBudgetSQL;
    dbUtil::InsertSQLWhere(sql, PABR::BuildBudgetIDWhere(PABRID, false, QStringLiteral("FPYStats_BudgetBrowse")));
    return sql;
}

QString StatisticsSQL(const QString &Base, bool IsBudget, int ClientID, int PdkID, const QString &Season)
{
    const QString view = IsBudget ? QStringLiteral("FPYStats_BudgetBrowse") : QStringLiteral("FPYStatsBrowse");
    QString sql = Base;
    // The season is substituted last so that a percent sign in it can't be taken for a
    // placeholder. Client 4, paddock 12 on actual records gives "(FPYStatsBrowse.ClientID = 4) AND
    // (FPYStatsBrowse.PdkID = 12) AND (FPYStatsBrowse.[Year] = ...)".
    QString key = QStringLiteral("(%1.PdkID = %2) AND (%1.[Year] = %3)").arg(view).arg(PdkID).arg(dbUtil::QuoteSQLString(Season));
    if (ClientID > 0)
        key = QStringLiteral("(%1.ClientID = %2) AND ").arg(view).arg(ClientID) + key;
    // The base text ends in ORDER BY, so the condition has to be inserted into it and can't simply
    // be appended.
    dbUtil::InsertSQLWhere(sql, key);
    return sql;
}

TStatistics ReadStatistics(const QString &Base, bool IsBudget, int ClientID, int PdkID, const QString &Season)
{
    TStatistics s;
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(StatisticsSQL(Base, IsBudget, ClientID, PdkID, Season), dbUtil::ooReRaise);
    if (!q->IsEmpty()) {
        // SeasonRow is set here alone; it lets a caller tell real zero figures from those of the
        // paddock fallback.
        s.Found = s.SeasonRow = true;
        s.Rain = Float(q.get(), QStringLiteral("Rain"));
        s.Gsr = Float(q.get(), QStringLiteral("Gsr"));
        s.Size = Float(q.get(), QStringLiteral("Size"));
        s.Total = Float(q.get(), QStringLiteral("Total"));
        s.Income = Float(q.get(), QStringLiteral("Income"));
        s.AArea = Float(q.get(), QStringLiteral("AArea"));
        s.InsCst = Float(q.get(), QStringLiteral("InsCst"));
        s.Other1 = Float(q.get(), QStringLiteral("Other1"));
        s.CarriedCosts = Float(q.get(), QStringLiteral("CarriedCosts"));
        s.OtherIncome = Float(q.get(), QStringLiteral("OtherIncome"));
        s.Notes = q->FieldByName(QStringLiteral("Notes"))->AsString();
        s.IsCurrent = q->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean();
        return s;
    }
    // The paddock stands in for a season without statistics: its areas and notes, no money.
    std::unique_ptr<TovQuery> pdk = dbUtil::OpenQuery(
        QStringLiteral("SELECT PdkStats.AArea, PdkStats.Size, PdkStats.Notes, PdkStats.IsCurrent FROM PdkStats WHERE "
                       "PdkStats.PdkID = %1%2")
            .arg(PdkID)
            .arg(ClientID > 0 ? QStringLiteral(" AND PdkStats.ClientID = %1").arg(ClientID) : QString()),
        dbUtil::ooReRaise);
    // With neither row, the result keeps its defaults: Found false, zero figures and empty notes.
    if (pdk->IsEmpty())
        return s;
    s.Found = true;
    s.AArea = Float(pdk.get(), QStringLiteral("AArea"));
    s.Size = Float(pdk.get(), QStringLiteral("Size"));
    s.Notes = pdk->FieldByName(QStringLiteral("Notes"))->AsString();
    s.IsCurrent = pdk->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean();
    return s;
}

// Weeks count from the first of the month, whatever weekday that is: days 1 to 7 give 1, day 8
// gives 2, and days 29 to 31 give 5.
int WeekOfMonth(TDateTime Date)
{
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Date, y, m, d);
    return (d - 1) / 7 + 1;
}

QString BudgetDateText(TDateTime Date, bool MonthlyBudget)
{
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Date, y, m, d);
    // The name array starts at 0 while months start at 1. With English names, 15 March gives
    // "Mar", or "Mar Week 3" for a weekly budget.
    const QString month = SysUtils::FormatSettings().ShortMonthNames[size_t(m - 1)];
    if (MonthlyBudget)
        return month;
    return month + QStringLiteral(" Week ") + QString::number(WeekOfMonth(Date));
}

bool ShowRainFigures()
{
    return Units::UseMetricUnits && ConfigFiler::GetConfigInteger(3, QStringLiteral("CropCycleMonth"), 1) <= 5;
}

QString OtherCostsCaption(const QString &Costs, const QString &Income)
{
    // Equal captions are shown once: "Freight" twice gives "Freight:", while "Freight" and
    // "Rebates" give "Freight / Rebates:". The QString wrappers give both branches of the
    // conditional the same type even if concatenation is set to yield builder objects.
    if (!Costs.isEmpty() && !Income.isEmpty())
        return Costs == Income ? QString(Costs + QStringLiteral(":"))
                               : QString(Costs + QStringLiteral(" / ") + Income + QStringLiteral(":"));
    if (!Costs.isEmpty())
        return Costs + QStringLiteral(" / ") + QStringLiteral("Other Income:");
    if (!Income.isEmpty())
        return QStringLiteral("Other Costs / ") + Income + QStringLiteral(":");
    return QStringLiteral("Other Costs and Income:");
}

} // namespace AnnualSummary
