#include "vek/records/forms/RecordsForms.h"

#include "vek/base/Registry.h"
#include "vek/clients/UserCaps.h"
#include "vek/paddocks/PdkYearViewServices.h"
#include "vek/records/DiaryServices.h"
#include "vek/records/forms/PadView.h"
#include "vek/records/forms/PdkYearCosts.h"

namespace RecordsForms {

void Register(const TScreenRegistrar &Register)
{
    PadView::RegisterPadViewCommands(Register);
    // User right 1 converts verifiable records.
    Registry::Entry<PadView::TCropRightsSource>() = [] {
        TVekPermission *rights = UserCaps::Permissions();
        return PadView::TCropRights{rights->Cropping->Write(), rights->Cropping->IsReadOnly(),
                                    UserCaps::UserAbilities().contains(1)};
    };
    Registry::Entry<PadView::TDiaryServices>().SeasonCosts = [](const QString &Season) {
        bool changed = false;
        PdkYearCosts::ShowCostsAndIncome(-1, -1, Season, changed);
    };
    // The season view hands over to the docked diary, keeping the paddock and season chosen.
    Registry::Entry<PdkYearView::TSwitchToDiary>() = [](TDateTime Date) { PadView::ShowPadView(true, Date); };
}

} // namespace RecordsForms
