// The main window's hooks connected to the parts of the program that exist in this build, and the window's own
// menu commands.

#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScafoldServices.h"

#include "vek/clients/ClientSwitch.h"
#include "vek/farmmap/FarmMap.h"

namespace ScafoldServices {

void ConnectProgramServices()
{
    TServices &services = Services();
    services.SwitchToDB = [](int ClientID, TSwitchOptions Switch, TValidateOptions Validate) {
        TScafoldForm *form = ScafoldFormInstance();
        return MultiClient::SwitchToDB(ClientID, Switch, Validate, form ? form->pgDDF() : nullptr);
    };
    services.AskSaveMapChanges = [] { return FarmMap::AskSaveMapChanges(); };
}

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
