#include "vek/inventory/forms/InventoryForms.h"

#include "vek/inventory/forms/inv_purchase.h"

namespace InventoryForms {

void Register(const TScreenRegistrar &Register)
{
    Register(QStringLiteral("ShowInventoryOfConsumables"), [](const QVariantList &Args) {
        inv_purchase::ShowInventoryOfConsumables(static_cast<unsigned char>(Args.value(0).toInt()));
        return QVariant();
    });
}

} // namespace InventoryForms
