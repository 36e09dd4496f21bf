#include "vek/lsreports/forms/LSReportsForms.h"

#include "vek/lsreports/forms/AgistmentReports.h"
#include "vek/lsreports/forms/DiaryReportForms.h"
#include "vek/lsreports/forms/GrossMarginReports.h"
#include "vek/lsreports/forms/MatingReports.h"
#include "vek/lsreports/forms/MgtGroupReports.h"
#include "vek/lsreports/forms/MobHistoryReports.h"
#include "vek/lsreports/forms/MobQAReports.h"
#include "vek/lsreports/forms/MobWeightReports.h"
#include "vek/lsreports/forms/NumbersReports.h"
#include "vek/lsreports/forms/PaddockHistoryReports.h"
#include "vek/lsreports/forms/QuvoStockReturns.h"
#include "vek/lsreports/forms/ReconReports.h"
#include "vek/lsreports/forms/StockReturnForms.h"
#include "vek/lsreports/forms/StockedPaddocksReports.h"
#include "vek/lsreports/forms/TreatmentReports.h"

namespace LSReportsForms {

void Register(const TScreenRegistrar &Register)
{
    // The livestock reports menu's "Stock Return Report...".
    Register(QStringLiteral("ShowStockReturnReports"), [](const QVariantList &) {
        StockReturnForms::ShowStockReturnReport();
        return QVariant();
    });
    // The client menu's "Stock Return Reports...".
    Register(QStringLiteral("ShowStockReconReports"), [](const QVariantList &) {
        QuvoStockReturns::ShowQuvoStockReturnReports();
        return QVariant();
    });
    // The quality assurance menu's "Livestock Mobs QA Reports...".
    Register(QStringLiteral("ShowMobsQAReports"), [](const QVariantList &) {
        MobQAReports::ShowMobQAReports();
        return QVariant();
    });
    // The livestock reports menu's "Reconciliation Reports...".
    Register(QStringLiteral("ShowReconciliationReports"), [](const QVariantList &) {
        ReconReports::ShowReconciliationReports();
        return QVariant();
    });
    // The livestock reports menu's "Deaths, Sales, Purchases etc Reports..." (-1) and the livestock diary's
    // losses balances (9).
    Register(QStringLiteral("ShowLivestockNumbersReports"), [](const QVariantList &Args) {
        NumbersReports::ShowLivestockNumbersReports(Args.value(0, -1).toInt());
        return QVariant();
    });
    // The livestock reports menu's "Mob Histories...".
    Register(QStringLiteral("ShowMobHistoryReports"), [](const QVariantList &) {
        MobHistoryReports::ShowMobHistoryReports();
        return QVariant();
    });
    // The livestock reports menu's "Stocked Paddocks Reports...".
    Register(QStringLiteral("ShowStockedPaddocksReports"), [](const QVariantList &) {
        StockedPaddocksReports::ShowStockedPaddocksReports();
        return QVariant();
    });
    // The livestock reports menu's "Livestock Gross Margin Reports..." and the main menu's "Combined Livestock &&
    // Cropping Report...".
    Register(QStringLiteral("ShowLSGrossMarginReports"), [](const QVariantList &) {
        GrossMarginReports::ShowLivestockGrossMarginReports();
        return QVariant();
    });
    Register(QStringLiteral("ShowCombinedReport"), [](const QVariantList &) {
        GrossMarginReports::ShowCombinedLivestockCroppingReport();
        return QVariant();
    });
    // The livestock reports menu's "Activities Diary Reports..." (the argument is not used).
    Register(QStringLiteral("ShowLSDiaryReports"), [](const QVariantList &) {
        DiaryReportForms::ShowLivestockDiaryReports();
        return QVariant();
    });
    // The livestock reports menu's "Average Liveweight Reports...".
    Register(QStringLiteral("ShowAverageLiveweightReports"), [](const QVariantList &) {
        MobWeightReports::ShowMobWeightReports();
        return QVariant();
    });
    // The livestock reports menu's "&Treatments, Feeding and Operations Reports...".
    Register(QStringLiteral("ShowTreatmentReports"), [](const QVariantList &) {
        TreatmentReports::ShowLivestockTreatmentReports();
        return QVariant();
    });
    // The main menu's "&Matings, Births and Offspring Percentages Reports...".
    Register(QStringLiteral("ShowMatedMobsReports"), [](const QVariantList &) {
        MatingReports::ShowMatedMobsReports();
        return QVariant();
    });
    // The livestock reports menu's "Paddock Status && Grazing Histories Reports...".
    Register(QStringLiteral("ShowPaddockLSHistories"), [](const QVariantList &) {
        PaddockHistoryReports::ShowPaddockLivestockHistories();
        return QVariant();
    });
    // The livestock reports menu's "Agisted and Transferred Mobs Reports..." and "Produce (Milk, Eggs etc)
    // Reports...".
    Register(QStringLiteral("ShowAgistmentReports"), [](const QVariantList &) {
        AgistmentReports::ShowAgistmentAndTransferReports();
        return QVariant();
    });
    Register(QStringLiteral("ShowProduceReports"), [](const QVariantList &) {
        AgistmentReports::ShowLivestockProduceReports();
        return QVariant();
    });
    // The main menu's "Management Group Reports...".
    Register(QStringLiteral("ShowManagementGroupReports"), [](const QVariantList &) {
        MgtGroupReports::ShowManagementGroupReports();
        return QVariant();
    });
}

} // namespace LSReportsForms
