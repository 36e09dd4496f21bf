/*
 * Makes the list dialogs and data-merging commands reachable by name or through a hook, so that
 * callers need not include the dialogs' headers.
 */
#include "vek/exchange/forms/ExchangeForms.h"

#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/clients/forms/MultiClientCommands.h"
#include "vek/exchange/forms/ClientListImport.h"
#include "vek/exchange/forms/DataMerging.h"
#include "vek/exchange/forms/ListExport.h"
#include "vek/exchange/forms/ListImport.h"

#include <QVariant>

namespace ExchangeForms {

void Register()
{
    // {help context}
    ScafoldCommands::RegisterScreen(QStringLiteral("ExportConfigurationLists"), [](const QVariantList &Args) {
        // A missing argument is harmless to the lookup: value(0) of an empty list is an invalid
        // QVariant, toInt makes it 0, and the dialog then hides its Help button.
        return QVariant(ListExportDialog::ExportConfigurationLists(Args.value(0).toInt()));
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ImportConfigurationLists"), [](const QVariantList &Args) {
        return QVariant(ListImportDialog::ImportConfigurationLists(Args.value(0).toInt()));
    });
    Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>().ImportConfigurationListsForClients = [] {
        return ClientListImportDialog::ImportConfigurationListsForClients();
    };
    DataMerging::Register();
}

} // namespace ExchangeForms
