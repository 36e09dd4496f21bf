#pragma once
// The livestock reports' screens, registered by name for the menus that open them.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace LSReportsForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// Connects "ShowStockReturnReports" (the stock return selector), "ShowStockReconReports" (the client stock
// return reports), "ShowMobsQAReports" (the mob quality-assurance reports) and "ShowReconciliationReports" (the reconciliation selector at its first report).
void Register(const TScreenRegistrar &Register);

} // namespace LSReportsForms
