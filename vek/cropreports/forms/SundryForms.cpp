/*
 * Runs the selector dialog for the sundry consumables reports and turns its choices into one
 * standard report. The same form serves paddocks or crops, fixed by ByCrops when it is built; that
 * flag sets the captions, the step 3 selection and part of the input to BuildRun. FormCreate sets
 * the selector kind and the first story text. The button's handler collects the selections into a
 * TGenerateInput and hands the TGenerated that comes back to StdReport.
 */
#include "vek/cropreports/forms/SundryForms.h"

#include "lib/ovcont/DatePanel.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/SundryReports.h"
#include "vek/db/Global.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/records/PABR.h"
#include "vek/reports/forms/StdReport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

using namespace SundryReports;

TREP_Sundries::TREP_Sundries(bool ByCrops, QWidget *Parent) : T_ReportSelector(Parent), ByCrops(ByCrops)
{
    setObjectName(QStringLiteral("REP_Sundries"));
    setWindowTitle(QStringLiteral("Sundry Consumables Reports"));
    grpSelect_1->setTitle(QStringLiteral("Step &2 :Sundries Selection "));
    // The order of the two items matters: cbReportListChange compares the index with eBySundry,
    // and btDoItClick passes it to BuildRun as Entry.
    cbReportList->addItem(ByCrops ? QStringLiteral("Sundry Items Consumed : Grouped by Crops")
                                  : QStringLiteral("Sundry Consumables : Grouped by Paddocks"));
    cbReportList->addItem(QStringLiteral("Sundry Consumables : Grouped by Sundry Items"));
}

void TREP_Sundries::FormCreate()
{
    T_ReportSelector::FormCreate();
    SelectReport::SelectorFilling = true;
    // The guard drops the flag if anything below throws; the method's last line drops it on the
    // normal path, and clearing it twice does no harm.
    const auto filled = qScopeGuard([] { SelectReport::SelectorFilling = false; });
    if (Scafold::ReportBudgetID > 0) {
        GrpReportDateType->setEnabled(false);
        lblBudgetReport2->setText(PABR::GetPABRValue(QStringLiteral("PABRName"),
                                                     QStringLiteral(" (PABRID = %1) ").arg(Scafold::ReportBudgetID),
                                                     QStringLiteral("Unknown"), true)
                                      .toString());
    }
    SelectorKind = ByCrops ? 0 : 1;
    if (ByCrops)
        grpSelect_2->setTitle(QStringLiteral("Step &3 : Crop Selection "));
    CheckVisible(ByCrops);
    cbReportList->setCurrentIndex(0);
    cbReportListChange();
    SelectReport::SelectorFilling = false;
}

void TREP_Sundries::cbReportListChange()
{
    // The guard runs the base handler on leaving, so it finds the story text and FullorSummary
    // already set.
    const auto base = qScopeGuard([this] { T_ReportSelector::cbReportListChange(); });
    const QString word = ByCrops ? QStringLiteral("Crop").toLower() : Global::FarmPaddockTermsLower().Paddock;
    FullorSummary->setEnabled(true);
    const QString story =
        cbReportList->currentIndex() == eBySundry
            ? QStringLiteral("This report lists sundries consumed on %s showing amounts and costs. The report groups "
                             "records by sundry items. That is sub-totals are calculated for each item.")
            : QStringLiteral("This report lists sundries consumed on %s showing amounts and costs. The report groups "
                             "records by %s. That is sub-totals are calculated for each %s.");
    // Each %s takes the same word: by crops, the grouped story reads "consumed on crop", "records
    // by crop" and "for each crop".
    TheStory->setText(QString(story).replace(QStringLiteral("%s"), word));
}

void TREP_Sundries::PrepareSelections(bool Reload, bool Refill)
{
    T_ReportSelector::PrepareSelections(Reload, Refill);
    // Emptied after the base call, so that nothing the base put in the list stays beside the
    // sundries.
    AvailableItems->clear();
    dBLists::FillSundries(AvailableItems, 1);
}

void TREP_Sundries::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    TGenerated run;
    {
        // The inner block ends before the report is shown, which resets the busy cursor as soon as
        // the run is built.
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        TGenerateInput in;
        in.Entry = cbReportList->currentIndex();
        in.ByCrops = ByCrops;
        // An ID of -1 becomes 0 here, in line with FormCreate, which treats only IDs above zero as
        // a budget.
        in.BudgetID = Scafold::ReportBudgetID > 0 ? Scafold::ReportBudgetID : 0;
        in.BudgetName = lblBudgetReport2->text();
        GetSelections(in.SeasonText);
        in.TwoDates = UsesTwoDates();
        if (in.TwoDates) {
            // The dates' own selections.
            GetSelections(in.SeasonText);
            in.FromDate = DatePanel1->FromDate();
            in.ToDate = DatePanel1->ToDate();
        }
        run = BuildRun(in);
    }
    StdReport::ShowStandardReport(run.ReportName, run.FilterFields, run.SQL, run.Suffix, FullorSummary->ItemIndex() == 0, 0);
}

namespace SundryForms {

void ShowSundryConsumablesReportsSelection(bool ByCrops)
{
    auto form = T_ReportSelector::Create<TREP_Sundries>(ByCrops, QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace SundryForms
