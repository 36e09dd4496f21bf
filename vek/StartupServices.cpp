#include "vek/StartupServices.h"

#include "vek/backup/Backup.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/Validation.h"
#include "vek/farmmap/FarmMap.h"
#include "vek/paddocks/CalculateTotals.h"
#include "vek/shell/FarmFilter.h"
#include "vek/shell/Initialise.h"
#include "vek/shell/InitialiseSteps.h"
#include "vek/shell/Reminders.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScafoldServices.h"

#include "platform/rtl/SysUtils.h"

namespace StartupServices {
namespace {

TValidateOptions Forced(bool Force)
{
    return Force ? TValidateOptions{vdForceDDF} : TValidateOptions{};
}

} // namespace

void Connect()
{
    Initialise::TStartupServices &startup = Initialise::StartupServices();
    startup.ValidateGlobalDatabases = [](bool Force) { MultiClient::ValidateGlobalDatabases(Forced(Force)); };
    startup.ValidateAllClientDatabases = [](bool Force) { MultiClient::ValidateAllClientDatabases(Forced(Force)); };
    startup.SwitchToDB = [](int ClientID) {
        // At start-up there is no client to fall back on.
        if (!MultiClient::SwitchToDB(ClientID, {}, {}, nullptr))
            throw Exception(QStringLiteral("Unable to open the client dataset (ID %1).").arg(ClientID));
    };
    startup.PrepareVEKMapping = [] { FarmMap::PrepareVEKMapping(); };
    startup.ShowCalculateAllTotals = [] { CalculateTotals::ShowCalculateAllTotals(); };

    MultiClient::SwitchServices().RefreshFarmFilter = [] { FarmFilter::RefreshFarmFilter(); };
    FarmFilter::Hooks().ShowFilterCaption = [](const QString &) {
        if (TScafoldForm *form = ScafoldFormInstance())
            form->ShowFarmFilterStatus();
    };

    ScafoldServices::TServices &window = ScafoldServices::Services();
    window.SwitchToDB = [](int ClientID, TSwitchOptions Switch, TValidateOptions Validate) {
        return MultiClient::SwitchToDB(ClientID, Switch, Validate, nullptr);
    };
    window.BackupData = [] { Backup::ShowBackup(); };
    window.ShowReminderPopup = [] { Reminders::ShowReminderPopup(); };
    window.ShowMachineServicePopup = [] { Reminders::ShowMachineServicePopup(); };
    window.AskSaveMapChanges = [] { return FarmMap::AskSaveMapChanges(); };
    window.FarmFilterCaption = [] { return FarmFilter::FilterCaption(); };
    window.RefreshFarmFilter = [] { FarmFilter::RefreshFarmFilter(); };
    window.ApplyFormTerminology = [](QWidget *Form) { Initialise::OnFormUpdate(Form); };
    window.SetDateTimeFormats = [] { Initialise::SetDateTimeFormats(); };
}

} // namespace StartupServices
