#include "vek/livestock/LSGrazingCalcs.h"

#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSSettings.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <QString>

#include <cmath>

namespace LSGrazingCalcs {

double CalcDSEFromWeight(double Weight)
{
    const double standard = LSSettings::LivestockUnit();
    if (Weight <= 0 || standard <= 0)
        return 0;
    const double dse = std::exp(0.75 * std::log(Weight)) / std::exp(0.75 * std::log(standard));
    if (!std::isfinite(dse))
        return 0;
    // Rounded to two decimals as the text "%.2f" would give it.
    return QString::number(dse, 'f', 2).toDouble();
}

QString AllFarmsItemText()
{
    return QStringLiteral("--") +
           QCoreApplication::translate("LSGrazingCalcs", "All %1").arg(Global::FarmPaddockTerms().FarmPlural) +
           QStringLiteral("--");
}

TPdkItems FillStockingRatesOutline(const QString &Farm, bool IncludeNonCurrent, bool UseWorkTable)
{
    const bool allFarms = Farm.compare(AllFarmsItemText(), Qt::CaseInsensitive) == 0;
    QString sql = QStringLiteral("SELECT Farm, Pdk, StkRate, PdkID, DSEArea FROM LS_StockingRates WHERE FarmID <> -10");
    dbUtil::TBoundValues binds;
    // Current is the paddock's own flag (in use), not whether stock stands there: a movement must reach empty
    // paddocks.
    if (!IncludeNonCurrent)
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM PdkStats AS Q WHERE Q.PdkID = LS_StockingRates.PdkID AND "
                              "Q.IsCurrent = 0)");
    if (!allFarms) {
        sql += QStringLiteral(" AND (Farm = :farm OR PdkID = -1)");
        binds.append({QStringLiteral("farm"), Farm});
    }
    sql += QStringLiteral(" ORDER BY Farm, Pdk");
    if (UseWorkTable)
        sql.replace(QRegularExpression(QStringLiteral("LS_StockingRates"), QRegularExpression::CaseInsensitiveOption),
                    QStringLiteral("#LSStockingRates"));
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(sql, binds, UseWorkTable ? dbUtil::CurrentWorkAlias : QString());
    TPdkItems items;
    const QString rateUnit = QString(Global::GetPerAreaFormat()).replace(QStringLiteral("%s"), LSSettings::DSEName());
    bool first = true;
    QString lastFarm;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString farm = q->Field(0)->AsString();
        if (first || farm != lastFarm) {
            items.push_back({farm, 0, nullptr});
            first = false;
            lastFarm = farm;
        }
        TField *pdk = q->Field(1);
        const double rate = q->Field(2)->AsFloat();
        QString suffix = QStringLiteral(" ");
        if (!pdk->IsNull() && rate > 0)
            suffix = QStringLiteral("            [") + QString::number(rate, 'f', 1) + QLatin1Char(' ') + rateUnit +
                     QStringLiteral(" ]");
        auto id = std::make_unique<TPdkID>();
        id->PdkID = q->Field(3)->AsInteger();
        const double area = q->Field(4)->AsFloat();
        id->DSEArea = area > 0 ? area : 1;
        items.push_back({pdk->AsString() + suffix, 1, std::move(id)});
    }
    return items;
}

} // namespace LSGrazingCalcs
