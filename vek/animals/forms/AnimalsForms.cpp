#include "vek/animals/forms/AnimalsForms.h"

#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/animals/forms/VIDListForm.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"

namespace AnimalsForms {

void Register()
{
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowVIDList"), [](const QVariantList &) {
        VIDListForm::ShowTagList();
        return QVariant();
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowAnimalRecords"), [](const QVariantList &Args) {
        IARMainForm::ShowAnimalRegister(Args.value(0, 1).toInt() != 0);
        return QVariant(true);
    });
    Registry::Entry<AnimalRegister::TRefreshAnimalRegister>() = [] {
        if (TfmIARMain *w = IARMainForm::Instance())
            w->ReShow();
    };
}

} // namespace AnimalsForms
