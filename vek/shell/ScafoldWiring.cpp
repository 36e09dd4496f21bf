// The main window's own menu commands.

#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScafoldServices.h"

namespace ScafoldServices {

void RegisterScafoldCommands()
{
    Scafold::RegisterMenuCommand(QStringLiteral("NumericCalculator1"), [] {
        if (TScafoldForm *form = ScafoldFormInstance())
            form->ShowCalculator();
    });
    Scafold::RegisterMenuCommand(QStringLiteral("EXitfromVEK1"), [] {
        if (TScafoldForm *form = ScafoldFormInstance())
            form->close();
    });
}

} // namespace ScafoldServices
