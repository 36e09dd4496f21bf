#include "vek/animals/forms/AnimalsForms.h"

#include "vek/animals/forms/VIDListForm.h"
#include "vek/base/Screens.h"

namespace AnimalsForms {

void Register()
{
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowVIDList"), [](const QVariantList &) {
        VIDListForm::ShowTagList();
        return QVariant();
    });
}

} // namespace AnimalsForms
