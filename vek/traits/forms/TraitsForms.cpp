#include "vek/traits/forms/TraitsForms.h"

#include "vek/base/Screens.h"
#include "vek/traits/forms/SetupForm.h"

namespace TraitsForms {

void Register()
{
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowSATraitsSetup"), [](const QVariantList &Args) {
        SetupForm::ShowSATraitsSetup(Args.value(0, 0).toInt());
        return QVariant(true);
    });
}

} // namespace TraitsForms
