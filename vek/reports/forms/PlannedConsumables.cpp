/*
 * Runs the selector dialog for three reports on planned or recommended consumables.
 * ShowPlannedConsumablesReports creates the form, presets the activity type and the report, and
 * shows it modally. The current entry of the report list steers the rest: cbReportListChange
 * enables the controls that entry can use, and btDoItClick turns the choices into a kind and a
 * season for the matching preview. The entry's position is the shared key, so the list, the story
 * texts and the switch must keep the same order.
 */
#include "vek/reports/forms/PlannedConsumables.h"

#include "lib/ovcont/DatePanel.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/records/PadGlobals.h"
#include "vek/reports/CropReportHooks.h"
#include "vek/reports/MonthlySpreadsheets.h"
#include "vek/reports/forms/BudgetedMonthly.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

namespace {

const char *const Stories[] = {
    "Show consumables which you have planned to use for a given season.",
    "Show consumable quantities required for a given season, broken down by month.",
    "Show consumable costs required for a given season, broken down by month."};

} // namespace

TREP_PlannedConsumables::TREP_PlannedConsumables(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("REP_PlannedConsumables"));
    setWindowTitle(QStringLiteral("Planned Chemical Applications Reports"));
    SelectorKind = 1;
    grpSelect_1->setTitle(QStringLiteral("Step &2 : Chemical Selection"));
    grpSelect_2->setTitle(QStringLiteral("Step &3 : Paddock Selection"));
    FullorSummary->hide();
    FullorSummary->setEnabled(false);
    // Index 0 must stay Planned: btDoItClick maps it to ckPlanned and the other index to
    // ckRecommended.
    rgActivityType = new TSelectorRadioGroup(QStringLiteral("Step &5 : Activity Type"),
                                             {QStringLiteral("Planned"), QStringLiteral("Recommended")}, pnlBack);
    rgActivityType->setObjectName(QStringLiteral("rgActivityType"));
    rgActivityType->setGeometry(344, 436, 368, 68);
    rgActivityType->SetItemIndex(0);
    chkClientGrouping->hide();
    // The list last: a change of entry reads the controls above.
    cbReportList->addItems({QStringLiteral("Consumables Required"),
                            QStringLiteral("Consumable Quantities Required Per Month"),
                            QStringLiteral("Consumables Costs Per Month")});
}

void TREP_PlannedConsumables::FormCreate()
{
    T_ReportSelector::FormCreate();
    SelectorKind = 1;
    AvailableItems->clear();
    dBLists::FillChemicalsByChemType(AvailableItems, QString(), 0);
}

void TREP_PlannedConsumables::cbReportListChange()
{
    const int entry = cbReportList->currentIndex();
    // No entry (-1) counts as the product list, the one report that takes chemical and paddock
    // choices or two dates.
    const bool list = entry <= 0;
    PrepareSelections(false, true);
    for (QWidget *w : std::initializer_list<QWidget *>{grpSelect_1, grpSelect_2, pcPaddocks})
        w->setEnabled(list);
    GrpReportDateType->setEnabled(list);
    if (!GrpReportDateType->isEnabled()) {
        GrpReportDateType->SetItemIndex(0);
        // Called directly so that the rest of the selector follows the forced index 0.
        GrpReportDateTypeClick();
    }
    rgActivityType->setEnabled(true);
    rgActivityType->show();
    chkClientGrouping->hide();
    // Keeps -1 from indexing Stories.
    if (entry >= 0 && entry < 3)
        TheStory->setText(QLatin1String(Stories[entry]));
    T_ReportSelector::cbReportListChange();
}

int TREP_PlannedConsumables::ReportSeason() const
{
    if (!UsesSeasons())
        return 0;
    // Stands only when the list is empty. List text that is not a number turns into 0.
    int season = PadGlobals::CalculateSeason(dbUtil::GetCurrentDateTime());
    const QList<QListWidgetItem *> chosen = YearList->selectedItems();
    if (!chosen.isEmpty())
        season = chosen.first()->text().toInt();
    else if (YearList->count() > 0)
        season = YearList->item(0)->text().toInt();
    return season;
}

void TREP_PlannedConsumables::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    using namespace MonthlySpreadsheets;
    const int kind = rgActivityType->ItemIndex() == 0 ? ckPlanned : ckRecommended;
    const int season = ReportSeason();
    Scafold::ReportBudgetID = -1;
    {
        Global::BeginBusyCursor();
        // Lowers the busy cursor before a report opens, and also when GetSelections throws.
        const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
        QString seasonText;
        GetSelections(seasonText);
    }
    switch (cbReportList->currentIndex()) {
    case 0: {
        // The report is reached through a registered hook; with none registered the click ends in
        // EAbort.
        const auto &show = Registry::Entry<CropReportHooks::THooks>().ShowProductsConsumedReport;
        if (!show)
            throw EAbort(QStringLiteral("The products consumed report is not available."));
        show(-1, QStringLiteral("Unused Report Title"), kind, season, DatePanel1->FromDate(), DatePanel1->ToDate());
        break;
    }
    // The monthly reports receive no dates, so the season is the only period they are given. The
    // flag picks costs (true) or quantities (false).
    case 1: BudgetedMonthly::PreviewConsumablesByMonth(-1, false, kind, season); break;
    case 2: BudgetedMonthly::PreviewConsumablesByMonth(-1, true, kind, season); break;
    default: break;
    }
}

namespace PlannedConsumables {

void ShowPlannedConsumablesReports(int Report, bool Planned)
{
    Global::BeginBusyCursor();
    auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    // Set before Create, so it already holds while the form is built. The two guards undo the flag
    // and the cursor if a step before the modal call throws.
    SelectReport::SelectorFilling = true;
    auto filled = qScopeGuard([] { SelectReport::SelectorFilling = false; });
    auto form = T_ReportSelector::Create<TREP_PlannedConsumables>(QApplication::activeWindow());
    form->SelectorKind = 1;
    form->rgActivityType->SetItemIndex(Planned ? 0 : 1);
    // Out-of-range requests are pulled in: 7 opens entry 2, -1 opens entry 0.
    form->cbReportList->setCurrentIndex(std::clamp(Report, 0, 2));
    // Qt signals only a changed index, so asking for the entry that is already current would leave
    // the controls unadjusted without this call.
    form->cbReportListChange();
    form->CheckVisible(false);
    // Undone by hand ahead of ShowModal, which holds this function until the dialog closes; the
    // guards would act only after that.
    filled.dismiss();
    SelectReport::SelectorFilling = false;
    lower.dismiss();
    Global::ResetBusyCursor();
    KeyForms::ShowModal(form.get());
}

} // namespace PlannedConsumables
