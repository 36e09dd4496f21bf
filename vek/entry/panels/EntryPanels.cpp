/*
 * Fills the activity wizard's registry with a page factory for each activity number it covers; no
 * form is built here, as a factory makes its form when it is called. Register does this first,
 * then installs the back-dating dialog and hands two dialogs by name to the caller's registrar,
 * with arguments and results passed as QVariants.
 */
#include "vek/entry/panels/EntryPanels.h"

#include "vek/db/widgets/DiaryViews.h"
#include "vek/entry/dbDirect.h"
#include "vek/entry/panels/ChemPanel.h"
#include "vek/entry/panels/CmonPanel.h"
#include "vek/entry/panels/CropClashForm.h"
#include "vek/entry/panels/CropPanel.h"
#include "vek/entry/panels/FertPanel.h"
#include "vek/entry/panels/HarvOtherPanel.h"
#include "vek/entry/panels/HarvPanel.h"
#include "vek/entry/panels/IrriPanel.h"
#include "vek/entry/panels/PastureMonitoring.h"
#include "vek/entry/panels/PickChems.h"
#include "vek/entry/panels/PickRows.h"
#include "vek/entry/panels/SundPanel.h"
#include "vek/entry/panels/WorkPanel.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/base/Registry.h"
#include "vek/entry/panels/BackDater.h"

namespace EntryPanels {

void RegisterEntryPanels()
{
    PadWizard::RegisterPageFactory(3, [] { return new TChemPanelForm; });
    PadWizard::RegisterPageFactory(7, [] { return new TFertPanelForm; });
    // These activities share one form class, so the number goes to its constructor. It is captured
    // by value because the factory outlives the loop variable.
    for (int activity : {6, 17, 18, 20, 29})
        PadWizard::RegisterPageFactory(activity, [activity] { return new TCmonPanelForm(activity); });
    PadWizard::RegisterPageFactory(9, [] { return new TManuPanelForm; });
    PadWizard::RegisterPageFactory(11, [] { return new TIrriPanelForm; });
    PadWizard::RegisterPageFactory(12, [] { return new TMachPanelForm; });
    PadWizard::RegisterPageFactory(14, [] { return new THarvPanelForm; });
    for (int activity :
         {THarvOtherPanelForm::StrawActivity, THarvOtherPanelForm::FodderActivity, THarvOtherPanelForm::HayActivity})
        PadWizard::RegisterPageFactory(activity, [activity] { return new THarvOtherPanelForm(activity); });
    PadWizard::RegisterPageFactory(15, [] { return new TCropPanelForm; });
    PadWizard::RegisterPageFactory(16, [] { return new TSundPanelForm; });
    PadWizard::RegisterPageFactory(27, [] { return new TPastureMonitoringForm; });
    CropClashForm::Register();
    // The hook's area list is ignored: the job rows dialog is opened without it.
    Registry::Entry<AreaPanel::TPickRowsHook>() = [](TAreaList *) { return PickRows::ShowPickJobRows(); };
}

// Inside the body the parameter hides the function's own name, so each Register(...) call below
// runs the registrar and does not recurse.
void Register(const TScreenRegistrar &Register)
{
    RegisterEntryPanels();
    BackDater::Install();
    // A missing first argument reads as 0 and a missing second one as -1.
    Register(QStringLiteral("ShowBackDater"), [](const QVariantList &Args) {
        return QVariant(BackDater::ShowBackDater(Args.value(0).toInt(), Args.value(1, -1).toInt()));
    });
    // The chemicals applied in a quality-assurance row (arguments: the detail table, the job number and date):
    // whether OK was chosen, the rows' cost and count.
    Register(QStringLiteral("ShowPickAppliedChemicals"), [](const QVariantList &Args) {
        // Both start at 0, so the list returned holds defined values even if the dialog leaves
        // them alone. Callers read it by position: ok, cost, count.
        double cost = 0;
        int count = 0;
        const bool ok = PickChems::ShowPickAppliedChemicals(0, Args.value(0).toString(), Args.value(1).toInt(),
                                                            Args.value(2).toDouble(), cost, count, 0);
        return QVariant(QVariantList{ok, cost, count});
    });
}

} // namespace EntryPanels
