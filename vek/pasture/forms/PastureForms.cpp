/*
 * Registers the pasture data module and the graph windows and, in the fuller overload, the planner
 * screen and the main window's hooks into it.
 */
#include "vek/pasture/forms/PastureForms.h"

#include "vek/base/Registry.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/pasture/PastureData.h"
#include "vek/pasture/forms/PBView.h"
#include "vek/pasture/forms/PGRGraph.h"
#include "vek/pasture/forms/PastureGraphs.h"

namespace PastureForms {

void Register()
{
    PastureData::Register();
    PGRGraphs::RegisterGraphs();
    PastureGraphWindows::RegisterGraphs();
}

void Register(const TScreenRegistrar &RegisterScreen)
{
    Register();
    RegisterScreen(QStringLiteral("ShowPastureBudget"), [](const QVariantList &Args) {
        // A missing argument counts as 1, so the planner opens docked.
        PastureBudgetView::ShowPastureBudgetView(Args.value(0, 1).toInt() != 0);
        return QVariant(true);
    });
    auto &hooks = Registry::Entry<Global::TPastureBudgetViewHooks>();
    // Instance() is null until the planner is first shown, so the answer is then false.
    hooks.Docked = [] {
        const TfmPastureBudgetView *view = PastureBudgetView::Instance();
        return view && view->Docked;
    };
    hooks.CheckUnsavedPlans = [](bool ForgetAfter) { return PastureBudgetView::CheckUnsavedPlans(ForgetAfter); };
    hooks.SelectPageFromStatusPanel = [](int Panel) { PastureBudgetView::SelectPageFromStatusPanel(Panel); };
}

} // namespace PastureForms
