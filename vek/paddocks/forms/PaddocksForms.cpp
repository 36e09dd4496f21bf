#include "vek/paddocks/forms/PaddocksForms.h"

#include "lib/ovmapbase/MapManager.h"
#include "vek/base/Registry.h"
#include "vek/db/Settings.h"
#include "vek/lists/RecDelete.h"
#include "vek/livestock/LADiary.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/paddocks/PdkSetupAreaChange.h"
#include "vek/paddocks/ProjectJobs.h"
#include "vek/paddocks/forms/AreaMapTab.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/forms/CalcTotalsForm.h"
#include "vek/paddocks/forms/CropPhenology.h"
#include "vek/paddocks/forms/MapPickPdkForm.h"
#include "vek/paddocks/forms/MgmtGroups.h"
#include "vek/paddocks/forms/PadCopy.h"
#include "vek/paddocks/forms/PadWizardPages.h"
#include "vek/paddocks/forms/PdkBudgetsMaint.h"
#include "vek/paddocks/forms/PdkStatsForm.h"
#include "vek/paddocks/forms/PdkYearCommands.h"
#include "vek/paddocks/forms/PdkYearView.h"
#include "vek/paddocks/forms/PerennialListServices.h"
#include "vek/paddocks/forms/ProjectAssign.h"
#include "vek/records/DiaryServices.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/WizardServices.h"
#include "vek/records/forms/PadView.h"
#include "vek/records/forms/PdkYearCosts.h"

#include <QPushButton>

namespace PaddocksForms {

namespace {

// The farm map's assignment of a map object (by its ID) to a paddock, a pasture area or a planting.
std::function<QVariant(const QVariantList &)> MapPick(bool (*Pick)(TMapObject *))
{
    return [Pick](const QVariantList &Args) {
        TMapObject *object = TMapManager::Instance()->FindObjectID(Args.value(0).toInt());
        return QVariant(object && Pick(object));
    };
}

} // namespace

void Register(const TScreenRegistrar &Register)
{
    CalculateTotals::RegisterCalculateTotalsCommands(Register);
    CropPhenology::RegisterCropPhenologyCommands(Register);
    // The area page's and the paddock services' management groups are the groups dialog.
    Registry::Entry<PaddockServices::TShowManagementGroupsHook>() = &PdkGroups::ShowManagementGroups;
    // The start-up's question and the maintenance menu recalculate every total in the totals window.
    Registry::Entry<CalculateTotals::TAllTotalsScreen>() = &CalculateTotals::ShowCalculateAllTotals;
    // The season view's costs and income screen is the records' screens' own.
    Registry::Entry<PdkYearCommands::TServices>().ShowPdkYearCosts = &PdkYearCosts::ShowCostsAndIncome;
    Registry::Entry<PaddockServices::TPaddockScreens>().ShowManagementGroups = &PdkGroups::ShowManagementGroups;
    // Long calculations of the records library show the shared progress window.
    CalculateTotals::InstallCalcProgress();
    // Paddock area changes reach the records through the paddock setup routines.
    PdkSetup::InstallAreaChangePropagation();
    // The activity wizard's area page and its project link.
    PadWizardPages::RegisterAreaPage();
    Registry::Entry<PadWizard::TWizardServices>().SaveProjectJob = ProjectAssign::SaveProjectJob;

    // The paddock/season view, and the hand-over to the diary of its button by name.
    PdkYearView::RegisterPdkYearViewCommands();
    Register(QStringLiteral("PdkYearViewToDiary"), [](const QVariantList &) {
        TPdkYearForm *view = PdkYearView::PdkYearForm();
        if (!view || !view->isVisible() || !view->btnSwitchToPaddockDiary)
            return QVariant(false);
        view->btnSwitchToPaddockDiary->click();
        return QVariant(true);
    });

    // The farms and paddocks list: from the main menu by name and from the area page; after a deletion it rebuilds
    // the activity diaries.
    PdkStatsScreen::Register();
    Register(QStringLiteral("ShowFarmsAndPaddocksList"), [](const QVariantList &Args) {
        return QVariant(PdkStatsScreen::ShowFarmsAndPaddocksList(Args.value(0).toInt()));
    });
    Registry::Entry<TPdkStatsServices>().DiaryRebuild = [] {
        PadGlobals::ValidatePAD(-1, PadGlobals::vpShowProgress | PadGlobals::vpReportErrors, 0);
        if (!ProgramOptions::LastInputs().CropOnly())
            LADiary::RebuildLADiary(0, true, false, true);
    };
    // The area page as a dialog over the job context, for screens of other areas (the time sheet's areas).
    Register(QStringLiteral("ShowAreasDialog"),
             [](const QVariantList &Args) { return QVariant(AreaPanel::ShowAreasDialog(Args.value(0).toInt())); });
    Register(QStringLiteral("PickPaddockForMapObject"), MapPick(&MapPickPdkScreen::PickPaddockForMapObject));
    Register(QStringLiteral("ShowPastureAssignment"), MapPick(&MapPickPdkScreen::ShowPastureAssignment));
    Register(QStringLiteral("ShowPerennialAssignment"), MapPick(&MapPickPdkScreen::ShowPerennialAssignment));
    // The area page's Map tab (the map view, its colours and legend, the objects a click can pick); its map assigns
    // an object it was clicked on through the same dialog.
    AreaMapTab::Register();
    Registry::Entry<PaddockServices::TPickPaddockForMapObjectHook>() = [](int ObjectID) {
        TMapObject *object = TMapManager::Instance()->FindObjectID(ObjectID);
        return object && MapPickPdkScreen::PickPaddockForMapObject(object);
    };

    // What the diary hands over to these screens.
    PadView::TDiaryServices &diary = Registry::Entry<PadView::TDiaryServices>();
    diary.AssignProject = [](int JobNo) { ProjectAssign::ShowProjectAssign(JobNo); };
    // With "Relocate current view" ticked the diary goes to the day of the copies.
    diary.CopyActivities = [](TCopyInfoList &List) {
        const bool copied = PadCopy::ShowCopyActivities(List, QString(), 0, PABR::NoPABRID);
        const PadCopy::TCopyTarget &target = PadCopy::LastCopyTarget();
        if (copied && target.Valid && target.Date > 0)
            PadView::SelectedDiaryDate() = SysUtils::DateOf(target.Date);
        return copied;
    };
    diary.SeasonView = [](int FarmID, int PdkID, const QString &Season) {
        PdkYearView::ShowPdkYearView(true, FarmID, PdkID, false, Season);
    };

    // The plantings' master lists; the budgets' deletion, dialog and copies.
    PerennialListServices::InstallPerennialListServices();
    Registry::Entry<PdkBudgetsMaint::TBudgetDeletion>() = [](int BudgetID, const QString &Season) {
        return RecDelete::DeleteFromConfig(RecDelete::ckBudget, BudgetID, Season, QString(), BudgetID, QString(),
                                           QString());
    };
    Registry::Entry<PadCopy::TBudgetDialogHook>() = &PdkBudgetsMaint::ShowPdkBudgetDialog;
    PdkYearCommands::TServices &view = Registry::Entry<PdkYearCommands::TServices>();
    view.ShowPdkBudgetDialog = &PdkBudgetsMaint::ShowPdkBudgetDialog;
    view.SavePdkBudgetAs = &PdkBudgetsMaint::SavePdkBudgetAs;
    view.DeletePdkBudget = &PdkBudgetsMaint::DeletePdkBudget;
    // The copy screen tells where its copies went; the season view reselects that paddock-season.
    view.ShowCopyActivities = [](TCopyInfoList &Items, const QString &Season, int Flags, int PdkID) {
        const bool copied = PadCopy::ShowCopyActivities(Items, Season, quint8(Flags), PdkID);
        const PadCopy::TCopyTarget &target = PadCopy::LastCopyTarget();
        if (copied && target.Valid)
            PadGlobals::LastCopyTarget() = {target.FarmID, target.PdkID, target.Season};
        return copied;
    };
}

} // namespace PaddocksForms
