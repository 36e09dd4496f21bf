/*
 * Runs the irrigation selector, by paddocks or by crops, and turns its choices into a report.
 * Generate collects them in a TGenerateInput, BuildRun answers with a report name, SQL and unit,
 * and an empty report name sends the run to the irrigation plus rainfall listing instead of a
 * standard report. For a standard report AdjustReportColumns is called back to put the run's unit
 * into the headings, which is why the unit is kept in the form. The position of an entry in the
 * report list is its meaning, and the third one differs between the two modes.
 */
#include "vek/cropreports/forms/IrrigationReportForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Global.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/WaterUse.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/records/PABR.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

using namespace IrrigationReports;

namespace {

// Picked by report entry: 1 for the records by water source, 2 for irrigation plus rainfall, 0 for
// the rest. Each %s in a story gets the same word, the paddock term or "crop", so a text can't
// hold two different ones.
const char *const Stories[] = {
    "This report lists irrigation records %s showing amounts and costs. The report groups records by %s. That is "
    "sub-totals are calculated for each %s.",
    "This report lists water applied on %s showing amounts and costs. The report groups records by water source. "
    "That is sub-totals are calculated for each item.",
    "This report lists water applied plus effective rainfall on %s showing amounts and costs. The report groups "
    "records by water source. That is sub-totals are calculated for each item.",
};

// True if Name equals one of Names, ignoring case; an empty list gives false.
bool IsReport(const QString &Name, std::initializer_list<const char *> Names)
{
    for (const char *n : Names)
        if (Name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A missing field and a null one both read as an empty string, so the filter below can pass the
// result on without a check of its own.
QString Text(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// A per-area unit caption in the user's words, such as "ML / ha".
QString PerArea(const QString &Unit)
{
    return Global::ApplyTerminologyToText(SysUtils::Format(Global::GetPerAreaFormat(), {Unit}));
}

void Bold(TQRPrintable *P)
{
    // Changes a copy of the font and sets it back, so family and size stay as they were.
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

} // namespace

// ---- The selector

TIrriRepsForm::TIrriRepsForm(bool ByCrops, QWidget *Parent) : T_ReportSelector(Parent), PaddockMode(!ByCrops)
{
    // PaddockMode is the opposite of ByCrops and is fixed for the life of the form. The titles set
    // here suit paddocks; FormCreate replaces the step 3 title for crops.
    setObjectName(QStringLiteral("IrriRepsForm"));
    setWindowTitle(QStringLiteral("Irrigation Reports"));
    grpSelect_1->setTitle(QStringLiteral("Step &2 :Water Sources Selection "));
    grpSelect_2->setTitle(QStringLiteral("Step &3 : Paddock Selection"));
}

void TIrriRepsForm::FormCreate()
{
    T_ReportSelector::FormCreate();
    // Raised while the report list is rebuilt, because a combo box changes its current index when
    // it is cleared and again when the first item is added. The guard lowers it on any way out.
    SelectReport::SelectorFilling = true;
    const auto filled = qScopeGuard([] { SelectReport::SelectorFilling = false; });
    SelectorKind = PaddockMode ? 1 : 0;
    cbReportList->clear();
    if (PaddockMode) {
        // The order of the items matters: the row is compared with eBySource and eThird and goes
        // to BuildRun as Entry. The valve entry is last, so leaving it out does not shift the
        // other two.
        cbReportList->addItem(SysUtils::Format(QStringLiteral("Irrigation Histories : Grouped by %s"),
                                               {Global::FarmPaddockTermsCapitalised().PaddockPlural}));
        cbReportList->addItem(QStringLiteral("Irrigation Records : Grouped by Water Source"));
        if (ProgramOptions::Flags().UseValves)
            cbReportList->addItem(QStringLiteral("Irrigation Records : Grouped by Valve"));
    } else {
        cbReportList->addItem(QStringLiteral("Irrigation Histories : Grouped by Crops"));
        cbReportList->addItem(QStringLiteral("Irrigation Records : Grouped by Water Source"));
        cbReportList->addItem(QStringLiteral("Irrigation Plus Rainfall : Grouped by Crops"));
        grpSelect_2->setTitle(QStringLiteral("Step &3 : Crop Selection "));
    }
    // A budget reports its seasons only, under the plan's name.
    if (Scafold::ReportBudgetID > 0) {
        GrpReportDateType->setEnabled(false);
        lblBudgetReport2->setText(PABR::GetPABRValue(QStringLiteral("PABRName"),
                                                     PABR::BuildPABRIDWhere(Scafold::ReportBudgetID),
                                                     QStringLiteral("Unknown"), true)
                                      .toString());
    }
    CheckVisible(!PaddockMode);
}

void TIrriRepsForm::FormShow()
{
    // setCurrentIndex sends no change signal when the first entry is already current, as it is
    // after the list was filled. The handler is therefore called directly, so that the story and
    // the step lists are there when the form appears.
    T_ReportSelector::FormShow();
    cbReportList->setCurrentIndex(0);
    cbReportListChange();
}

void TIrriRepsForm::cbReportListChange()
{
    // Put in a guard so that the base handler runs last, after the date type, the story and the
    // lists are set for the new entry.
    const auto base = qScopeGuard([this] { T_ReportSelector::cbReportListChange(); });
    const int entry = cbReportList->currentIndex();
    const QString term = PaddockMode ? Global::FarmPaddockTerms().Paddock : QStringLiteral("crop");
    // Both choices are opened again on each change, since the rainfall entry locks the date type
    // and moving off it has to undo that. With a budget the date type stays locked.
    GrpReportDateType->setEnabled(Scafold::ReportBudgetID <= 0);
    FullorSummary->setEnabled(true);
    if (entry == eBySource) {
        TheStory->setText(QString::fromLatin1(Stories[1]).replace(QStringLiteral("%s"), term));
    } else if (entry == eThird && !PaddockMode) {
        // Effective rainfall is worked out per season.
        GrpReportDateType->SetItemIndex(0);
        // Locked after it is put back to its first item, so a choice left over from another entry
        // can't stay in force.
        GrpReportDateType->setEnabled(false);
        TheStory->setText(QString::fromLatin1(Stories[2]).replace(QStringLiteral("%s"), term));
    } else {
        TheStory->setText(QString::fromLatin1(Stories[0]).replace(QStringLiteral("%s"), term));
    }
    PrepareSelections(true, true);
}

void TIrriRepsForm::PrepareSelections(bool Reload, bool Refill)
{
    // The base goes first, then the step 2 list is filled for the entry. PaddockMode is tested
    // along with eThird because the third entry means valves only for paddocks; for crops it is
    // the rainfall report, which chooses water sources.
    T_ReportSelector::PrepareSelections(Reload, Refill);
    if (PaddockMode && cbReportList->currentIndex() == eThird)
        FillValves();
    else
        FillPumps();
}

void TIrriRepsForm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    // This flag is shared by the reports, so a setting left by an earlier one is cleared before
    // the run is built.
    ReportSelections::GroupByBusinessUnit = false;
    TGenerateInput in;
    TGenerated run;
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        in.Entry = cbReportList->currentIndex();
        in.ByCrops = !PaddockMode;
        // No budget is passed on as 0, whatever value at or below 0 stands in Scafold: -1 becomes
        // 0, 12 stays 12.
        in.BudgetID = Scafold::ReportBudgetID > 0 ? Scafold::ReportBudgetID : 0;
        in.BudgetName = lblBudgetReport2->text();
        in.TwoDates = UsesTwoDates();
        in.FromDate = DatePanel1->FromDate();
        in.ToDate = DatePanel1->ToDate();
        in.Marrick = BrowseSupport::IsMarrick();
        GetSelections(in.SeasonText);
        // The ID of a chosen item comes from the object slot beside its text, not from the text.
        TStringList &chosen = ReportSelections::SelectedItems();
        for (int i = 0; i < chosen.Count(); ++i)
            in.Items << Global::SlotID(chosen.Objects(i));
        run = BuildRun(in);
        // Kept in the form because AdjustReportColumns, called later from within the standard
        // report, takes no unit as a parameter.
        ReportUnit = run.Unit;
    }
    const bool full = FullorSummary->ItemIndex() == 0;
    // An empty report name is the sign for the irrigation plus rainfall listing, which does not go
    // through the standard reports and needs no column adjustment.
    if (run.ReportName.isEmpty()) {
        IrrigationReportForms::PreviewCropIrrigationPlusRainfallReport(run.Suffix, run.SQL, full);
        return;
    }
    StdReport::ShowStandardReport(run.ReportName, run.FilterFields, run.SQL, run.Suffix, full, 0, QString(), QString(),
                                  QString(), [this](TQuickRep *Report, bool &) { AdjustReportColumns(Report); });
}

void TIrriRepsForm::AdjustReportColumns(TQuickRep *Report)
{
    // A report whose form is not a T_StdListingForm1 gives null here and keeps its columns as they
    // are.
    auto *listing = dynamic_cast<T_StdListingForm1 *>(T_StdListingForm::ListingOf(Report));
    if (!listing)
        return;
    const QString name = listing->ReportName;
    // The dataset is passed only while it is open; otherwise the unit has to be found from the
    // report name and the run's unit alone.
    const QString unit =
        Units::GetUnitName(CaptionUnitID(listing->Qry->Active() ? listing->Qry : nullptr, name, ReportUnit), Units::unShort);
    const QString totalUnits = SysUtils::Format(QStringLiteral("Total Units %s"), {unit});
    // Headings are looked up by their present caption, so "Total Units", "Cost/Ha" and "Units/Ha"
    // must match the standard report's own words. A heading renamed there would no longer be found
    // here.
    if (IsReport(name, {"qrep_IrrionCrops", "qrep_IrriByPdks", "qrep_CIrriByIrri", "qrep_IrriByIrri"})) {
        listing->SetLabelCaption(QStringLiteral("ColHead"), QStringLiteral("Total Units"), totalUnits);
        if (BrowseSupport::IsMarrick() &&
            listing->SetLabelCaption(QStringLiteral("ColHead"), QStringLiteral("Cost/Ha"), PerArea(unit))) {
            // The column shows the volume per area instead of the cost per area.
            const QString mask = QStringLiteral("########0.0000; ; ");
            // The two modes read different query fields for volume and area, so the old and the
            // new expression both have to be chosen by mode.
            const QString volume = PaddockMode ? QStringLiteral("Qry.WaterVolumeInReportUnits / Qry.Area")
                                               : QStringLiteral("Qry.QtyInReportUnits / Qry.AreaTreated");
            // The old expression must match the one in the report exactly for the swap to happen.
            // The mask has a blank section each for negative and zero values, so those print as a
            // space rather than 0.0000.
            TQRExpr *detail = listing->SetExpr(QStringLiteral("Details"),
                                               PaddockMode ? QStringLiteral("(Qry.Cost) / (Qry.Area)")
                                                           : QStringLiteral("(Qry.TotCst) / (Qry.AreaTreated)"),
                                               volume, mask);
            if (detail) {
                const QString sum = QStringLiteral("SUM(%1)").arg(volume);
                // Gives the footers and the summary a sum at the left edge and width of the detail
                // column. FindExpr comes first so that a band that already has this sum does not
                // get a second one on top, for example when the report is prepared again.
                for (const char *band : {"PdkFooter", "Footer", "GroupBusinessUnitFooter", "Summary"})
                    if (!listing->FindExpr(QLatin1String(band), sum))
                        listing->AddExpr(QLatin1String(band), sum, detail->Left(), detail->Width(), mask);
            }
        }
    }
    if (IsReport(name, {"qrep_IrriByValves"}) && ProgramOptions::Flags().UseValves) {
        // Smaller type and a fixed height of 19 for this footer; the copy of the font keeps family
        // and style.
        QFont font = listing->GroupBusinessUnitFooter->Font();
        font.setPointSize(8);
        listing->GroupBusinessUnitFooter->SetFont(font);
        listing->GroupBusinessUnitFooter->SetHeight(19);
        listing->SetLabelCaption(QStringLiteral("ColHead"), QStringLiteral("Total Units"), totalUnits);
        listing->SetLabelCaption(QStringLiteral("ColHead"), QStringLiteral("Units/Ha"), PerArea(unit));
    }
}

// ---- The irrigation plus rainfall listing

TCropIrriRepForm2::TCropIrriRepForm2()
    : T_StdListingForm(QStringLiteral("Crop Irrigation Plus Effective Rainfall Report : Listed by Crops"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = QryFilterRecord(DataSet); };
    struct TColumn {
        const char *Caption, *Field;
        int Left, Width;
        bool Right;
    };
    // A null field marks a column whose value is worked out at print time. It gets a heading only,
    // and the labels for rainfall and total made below have to repeat its place: 570 and 640, each
    // 65 wide.
    const TColumn columns[] = {{"Crop", "CropName", 0, 80, false},
                               {"Variety", "Variety", 85, 80, false},
                               {"Farm", "Farm", 170, 80, false},
                               {"Paddock", "Pdk", 255, 90, false},
                               {"Season", "Year", 350, 45, false},
                               {"Water Source", "Pump", 400, 90, false},
                               {"Application Total mm.", "SumOfAppRate", 495, 70, true},
                               {"Rainfall mm.", nullptr, 570, 65, true},
                               {"Total mm.", nullptr, 640, 65, true}};
    for (const TColumn &c : columns) {
        // Spaces and dots are taken out of the caption to make the name: "Rainfall mm." becomes
        // lblRainfallmm.
        TQRLabel *heading = AddLabel(ColHead, QStringLiteral("lbl") + QString::fromLatin1(c.Caption).remove(u' ').remove(u'.'),
                                     QLatin1String(c.Caption), c.Left, 3, c.Width);
        heading->SetWordWrap(true);
        heading->SetHeight(28);
        Bold(heading);
        if (c.Right)
            heading->SetAlignment(taRightJustify);
        if (c.Field) {
            TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(c.Field), QLatin1String(c.Field),
                                     c.Left, 1, c.Width);
            if (c.Right) {
                t->SetMask(QStringLiteral("#########0.####"));
                t->SetAlignment(taRightJustify);
            }
        }
    }
    // The headings start at 3 and are 28 high to hold two lines, so they end at 31, just inside
    // the band.
    ColHead->SetHeight(32);
    lblRainfall = AddLabel(Details, QStringLiteral("lblRainfallValue"), QString(), 570, 1, 65);
    lblTotal = AddLabel(Details, QStringLiteral("lblTotalValue"), QString(), 640, 1, 65);
    for (TQRLabel *l : {lblRainfall, lblTotal})
        l->SetAlignment(taRightJustify);
    // The query has no field for rainfall or total, so both labels are written anew before each
    // detail line.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) { DetailsBeforePrint(); };
    // No groups, subtotals or summary: the listing is one line per record under the headings.
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(QRGroup2), static_cast<TQRCustomBand *>(PdkGroup),
                                static_cast<TQRCustomBand *>(Footer), static_cast<TQRCustomBand *>(PdkFooter),
                                static_cast<TQRCustomBand *>(Summary)})
        band->SetEnabled(false);
}

bool TCropIrriRepForm2::QryFilterRecord(TDataSet *DataSet) const
{
    // A record has to match the choices of variety, crop, year and water source and also belong to
    // an included farm. The farm is tested apart, as it is not among the selector's fields here.
    return ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Variety;CropName;Year;Pump")) &&
           FarmFilterServices::IsFarmIncluded(Text(DataSet, QStringLiteral("Farm")));
}

void TCropIrriRepForm2::DetailsBeforePrint()
{
    // Works on the current record, so it must run while the query stands on the line being
    // printed. A missing or null application counts as 0: rainfall of 120.5 with 80 applied totals
    // 200.5, and with nothing applied 120.5.
    const double rain = WaterUse::CalcCropSeasonRainfall(Qry);
    TField *applied = Qry->FindField(QStringLiteral("SumOfAppRate"));
    const double total = rain + (applied && !applied->IsNull() ? applied->AsFloat() : 0.0);
    // The mask shows up to four decimals and drops trailing zeros, so 120.50 prints as 120.5.
    lblRainfall->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.####"), rain));
    lblTotal->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.####"), total));
}

namespace IrrigationReportForms {

void ShowIrrigationReports(bool ByCrops)
{
    auto form = T_ReportSelector::Create<TIrriRepsForm>(ByCrops, QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

void PreviewCropIrrigationPlusRainfallReport(const QString &Season, const QString &SQL, bool Full)
{
    auto form = T_StdListingForm::Create<TCropIrriRepForm2>();
    Global::BeginBusyCursor();
    // Runs before the form is destroyed, as it was declared after it, and so can close the form's
    // query even if opening it failed.
    const auto busy = qScopeGuard([&form] {
        form->Qry->Close();
        Global::ResetBusyCursor();
    });
    ReportSelections::GroupByBusinessUnit = false;
    form->DisableBusinessUnitGroup();
    QString title = form->Caption();
    // "9999" stands for no season text. With season "2019" and Full false the title ends in
    // "Listed by Crops 2019 (Summary)".
    if (Season != QLatin1String("9999"))
        title += QStringLiteral(" ") + Season;
    if (!Full)
        title += QStringLiteral(" (Summary)");
    form->SetCaption(title);
    // The form's caption and the printed title are separate, so the finished text is set on both.
    form->QRTitle->SetCaption(title);
    form->Qry->Close();
    form->Qry->SetSQL(SQL);
    form->Qry->SetFiltered(true);
    form->Qry->Open();
    form->Details->SetEnabled(Full);
    // The wait is over once the query is open; the guard would restore the cursor only after the
    // preview is closed.
    Global::ResetBusyCursor();
    form->QR.Preview();
}

} // namespace IrrigationReportForms
