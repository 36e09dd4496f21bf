/*
 * Connects the inventory dialogs and reports to the rest of the program at start-up. Register
 * gives each screen a name and a small adapter that turns a list of variant arguments into typed
 * ones; screens without a result return an empty QVariant, while the stock take and the harvest
 * delivery import pass theirs back. It then fills shared hook objects with the package dialogs and
 * the paddock totals. Guarded stands apart: event handlers run their work through it.
 */
#include "vek/inventory/forms/InventoryForms.h"

#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/clients/UnitsOfMeasure.h"
#include "vek/inventory/ImportMapper.h"
#include "vek/inventory/forms/CottonGinResults.h"
#include "vek/inventory/forms/CottonGinningImport.h"
#include "vek/inventory/forms/HarvestDeliveryImport.h"
#include "vek/inventory/forms/InvReps.h"
#include "vek/inventory/forms/InvSOHMaintenance.h"
#include "vek/inventory/forms/InvSOHReportForms.h"
#include "vek/inventory/forms/StoredHarvest.h"
#include "vek/inventory/forms/inv_AddNewPackage.h"
#include "vek/inventory/forms/inv_purchase.h"
#include "vek/lists/RecDeleteServices.h"

namespace InventoryForms {

void Register(const TScreenRegistrar &Register)
{
    // A missing argument reads as mode 0. The cast keeps just the low byte, so a mode has to lie
    // between 0 and 255.
    Register(QStringLiteral("ShowInventoryOfConsumables"), [](const QVariantList &Args) {
        inv_purchase::ShowInventoryOfConsumables(static_cast<unsigned char>(Args.value(0).toInt()));
        return QVariant();
    });
    Register(QStringLiteral("ShowStockTake"), [](const QVariantList &Args) {
        // A call without an argument passes -1 here, not the 0 that toInt() gives for a missing
        // value, so 0 stays distinct from "nothing given".
        return QVariant(InvSOHMaintenance::ShowStockTake(Args.value(0, -1).toInt()));
    });
    // The main window and the register ask for the options with 0, or 1 for the report by batch number.
    Register(QStringLiteral("ShowStockOnHandReport"), [](const QVariantList &Args) {
        InvSOHReportForms::ShowStockOnHandOptions(Args.value(0).toInt() == 1);
        return QVariant();
    });
    Register(QStringLiteral("ShowInventoryTransactionsReport"), [](const QVariantList &Args) {
        InvReps::ShowInventoryTransactionsReport(Args.value(0).toInt());
        return QVariant();
    });
    Register(QStringLiteral("ShowHarvestInventory"), [](const QVariantList &) {
        StoredHarvest::ShowStoredHarvestInventory();
        return QVariant();
    });
    Register(QStringLiteral("ImportCottonGinningCSV"), [](const QVariantList &) {
        CottonGinningForms::ShowImportCottonGinningCSV();
        return QVariant();
    });
    Register(QStringLiteral("ImportHarvestDeliveries"), [](const QVariantList &) {
        return QVariant(HarvestDeliveryForms::ShowHarvestDeliveryImport());
    });
    Register(QStringLiteral("ShowCottonGinResults"), [](const QVariantList &) {
        CottonGinningForms::ShowCottonGinResults();
        return QVariant();
    });
    UnitsOfMeasure::TUnitsDialogs &dialogs = UnitsOfMeasure::UnitsDialogs();
    dialogs.ShowNewPackage = [](bool HarvestUnit, QString &PackName) {
        return inv_AddNewPackage::ShowNewPackage(HarvestUnit, PackName);
    };
    dialogs.EditPackage = inv_AddNewPackage::EditPackage;
    // An import's paddock totals go through the paddocks screens' entry, hidden.
    Registry::Entry<ImportMapper::TRecalcHooks>().CalculateTotalsForPaddockYear = [](int PdkID, const QString &Year) {
        // Looked up at each call, not at registration, so the services entry may be filled after
        // this hook is set. While it is unset the recalculation is skipped.
        const auto &totals = Registry::Entry<RecDeleteServices::TServices>().CalculateTotalsForPaddockYear;
        if (totals)
            totals(PdkID, Year, true);
    };
}

void Guarded(const QString &Routine, const std::function<void()> &Step)
{
    try {
        Step();
    } catch (...) {
        try {
            // The trap can itself throw, so it needs its own try; without it that exception would
            // leave the handler and enter Qt's event loop.
            Errors::ShowErrorTrap(std::current_exception(), Routine);
        } catch (...) {
            // Abort chosen in the trap ends the handler silently.
        }
    }
}

} // namespace InventoryForms
