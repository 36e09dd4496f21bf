#include "vek/base/Screens.h"
#include "vek/farmmap/MapMobMoves.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/lswizard/AgistmentSelector.h"
#include "vek/lswizard/AlterNumbersPage.h"
#include "vek/lswizard/EstDeathsPage.h"
#include "vek/lswizard/MobAttribsPage.h"
#include "vek/lswizard/LSWizard.h"
#include "vek/lswizard/MoveMobPage.h"
#include "vek/lswizard/MoveStockPage.h"
#include "vek/lswizard/OpenGatesPage.h"
#include "vek/lswizard/PastureCovers.h"
#include "vek/lswizard/QuickNumbersPage.h"
#include "vek/lswizard/SelectAnimalPage.h"
#include "vek/lswizard/SplitsPage.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"

namespace LSWizard {

void Register()
{
    RegisterPageFactory(121, [] { return new TMoveStockFrm; });
    RegisterPageFactory(100, [] { return new TMoveMobfrm; });
    // An edited job, or with the multiple choice switched off, alters one mob; otherwise lines of many mobs.
    RegisterPageFactory(103, []() -> QWidget * {
        if (LSJobServices::LSWizardData().IsEdit || !LSSettings::LSMultiSelectAlterNum())
            return new TDeathsFrm;
        return new TDeathsQAForm;
    });
    RegisterPageFactory(126, [] { return new TEstDeathsFrm; });
    RegisterPageFactory(118, [] { return new TOpenGatesFrm; });
    RegisterPageFactory(127, [] { return new TSplitsForm; });
    RegisterPageFactory(129, [] { return new TMobAttribsFrm; });
    RegisterPageFactory(131, [] { return new TfmAgistmentSelector; });
    SelectAnimalPage::Register();
    MapMobMoves::SetMovementsDialog(&ShowLivestockMovements);
    // The diary's Add, Add Before and Edit open this wizard.
    Registry::Entry<LSEditRecs::TShowLSWizard>() = [](const LSEditRecs::TLSWizardRequest &Request) {
        TDateTime date = Request.Date;
        return ShowLSWizard(date, Request.RecordKind, Request.FixedOperation, Request.Time, Request.ShowTime,
                            Request.RestrictedList);
    };
    // The main menu's pasture covers command: the general mode at today's date.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowPastureCovers"),
                                    [](const QVariantList &) { return QVariant(ShowPastureCoversToday()); });
}

} // namespace LSWizard
