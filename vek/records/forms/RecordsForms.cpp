#include "vek/records/forms/RecordsForms.h"

#include "vek/base/Registry.h"
#include "vek/clients/UserCaps.h"
#include "vek/paddocks/PdkYearViewServices.h"
#include "vek/records/DiaryServices.h"
#include "vek/records/forms/PadView.h"
#include "vek/records/forms/PdkYearCosts.h"

#include <QPushButton>

namespace RecordsForms {

void Register(const TScreenRegistrar &Register)
{
    PadView::RegisterPadViewCommands(Register);
    // The main menu's paddock/season view from a docked diary: the diary's own switch, so that its paddock and season
    // carry over.
    Register(QStringLiteral("PadViewToSeason"), [](const QVariantList &) {
        TPadViewForm *view = PadView::PadViewForm();
        if (!view || !view->isVisible() || !view->btnSwitchToSeasonView)
            return QVariant(false);
        view->btnSwitchToSeasonView->click();
        return QVariant(true);
    });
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
