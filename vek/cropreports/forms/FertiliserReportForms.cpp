/*
 * Lets the user choose a fertiliser report and runs it, by paddocks or by crops. The selector
 * fills its lists and texts for the entry chosen, gathers the choices into a TGenerateInput and
 * hands it to BuildRun. A run that comes back with a report name is shown as a standard report;
 * one without a name goes to one of two nutrient listings, where RunListing opens the SQL, builds
 * a column per nutrient and previews. The listings drop unwanted rows in the query's filter
 * handler, which reads the shared ReportSelections, so these must still hold the user's choices
 * while the query is open.
 */
#include "vek/cropreports/forms/FertiliserReportForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/FertiliserReports.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Global.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/records/PABR.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

using namespace FertiliserReports;

namespace {

// TextOf reads this table by fixed position, so new texts go at the end. Entries 6 to 9 describe
// the report list entries 0 to 3 and are found as 6 + entry. Adjacent literals form one text, so a
// comma lost between two entries would join them and shift the later ones.
const char *const TextTable[] = {
    "<< >>",
    "Fertiliser Applications : Grouped by Crops",
    "Nutrient Applications : Grouped by Crops",
    "Step &3 : Crop Selection ",
    "Step &2: Nutrient Selection",
    "Step &2: Fertiliser Selection",
    "This report lists selected fertilisers applied to selected %s for selected seasons showing rates and costs. The "
    "report groups records by %s. That is sub-totals are calculated for each %s.",
    "This report lists selected fertilisers applied to selected %s for selected seasons showing rates and costs. The "
    "report groups records by fertilisers. That is sub-totals are calculated for each fertiliser.",
    "This report lists nutrients applied to selected %s for selected seasons showing rates and costs. The report "
    "groups records by %s. That is sub-totals are calculated for each %s.",
    "This \"Special Blends\" report lists nutrients applied to selected %s for selected seasons showing rates and "
    "costs for special blends only. The report groups records by %s. That is sub-totals are calculated for each %s.",
};

// The position here is the combo box index, which the selector compares with eNutrients and
// eSpecialBlends and passes on as the run's Entry. Reordering the list changes which report runs,
// which description is shown and which items are offered.
const char *const ReportListEntries[] = {
    "Fertiliser Applications : Grouped by Paddocks",
    "Fertiliser Applications : Grouped by Products",
    "Nutrient Applications : Grouped by Paddocks",
    "Special Blends Applied : Listed as Nutrients",
};

void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

// FindField gives null for a column the query lacks, where FieldByName would raise, so a missing
// column and a null value both read as an empty text.
QString Text(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Adds a data text named after its column, such as txtRate for Rate. Giving a mask marks the value
// as a number: it is formatted and aligned to the right, while a value without a mask keeps the
// default alignment.
TQRDBText *Value(TQRCustomBand *Band, const QString &Field, int Left, int Width, const QString &Mask = QString())
{
    TQRDBText *t = T_StdListingForm::AddDBText(Band, QStringLiteral("txt") + Field, Field, Left, 1, Width);
    if (!Mask.isEmpty()) {
        t->SetMask(Mask);
        t->SetAlignment(taRightJustify);
    }
    return t;
}

// Left and Width repeat those of the matching Value call in the detail band, as nothing else ties
// a heading to its column: Rate has 340 and 55 in both. Right is set for the columns whose values
// have a number mask.
TQRLabel *Heading(T_StdListingForm &F, const QString &Name, const QString &Caption, int Left, int Width, bool Right)
{
    TQRLabel *l = T_StdListingForm::AddLabel(F.ColHead, Name, Caption, Left, 3, Width);
    Bold(l);
    if (Right)
        l->SetAlignment(taRightJustify);
    return l;
}

// The cost total of a footer, reset after it prints except on the summary.
void CostTotal(TQRCustomBand *Band, int Left)
{
    auto *e = new TQRExpr(Band, Band->Name() + QStringLiteral("Cost"));
    e->SetBounds(Left, 3, 70, 17);
    e->SetExpression(QStringLiteral("sum(totcst)"));
    e->SetMask(QStringLiteral("#,##0.00"));
    e->SetAlignment(taRightJustify);
    e->SetResetAfterPrint(true);
    Bold(e);
}

void Landscape(T_StdListingForm &Form)
{
    // The orientation is changed before anything is moved, because the new positions are worked
    // out from the parent's width. An item 100 wide in a parent 1000 wide goes to 900, flush with
    // the right edge.
    Form.QR.SetOrientation(poLandscape);
    for (TQRPrintable *item : {static_cast<TQRPrintable *>(Form.Page2), static_cast<TQRPrintable *>(Form.Advert)})
        item->SetLeft(item->Parent()->Width() - item->Width());
    Form.QRTitle->SetWidth(Form.Title->Width());
}

// Steps shared by both listings: title, query, detail band, nutrient columns, preview.
void RunListing(T_StdListingForm &Form, const QString &Suffix, const QString &SQL, bool Full,
                const QStringList &Nutrients, bool ByCrops)
{
    Global::BeginBusyCursor();
    // Runs on every way out, an exception from Open included, so the query is closed and the
    // cursor put back. The query stays open until Preview has returned, since the bands read their
    // rows from it.
    const auto busy = qScopeGuard([&Form] {
        Form.Qry->Close();
        Global::ResetBusyCursor();
    });
    QString title = Form.Caption();
    // The suffix 9999 adds nothing to the title; another one, such as 2019, follows the caption
    // after a space. The caption must have its final wording before this function is called.
    if (Suffix != QLatin1String("9999"))
        title += QStringLiteral(" ") + Suffix;
    Form.SetCaption(title);
    Form.QRTitle->SetCaption(title);
    Form.Qry->Close();
    Form.Qry->SetSQL(SQL);
    // Filtered switches on the OnFilterRecord handler set in the listing's constructor. Without
    // it, rows outside the user's selections could print and be summed too.
    Form.Qry->SetFiltered(true);
    Form.Qry->Open();
    Form.Details->SetEnabled(Full);
    Form.ColumnList.Clear();
    for (const QString &n : Nutrients)
        Form.ColumnList.Add(n);
    // Per paddock the total is the nutrient per arable area unit over the paddock's applications; per crop every
    // footer sums.
    if (ByCrops)
        Form.BuildColumns(&Form.QR, Form.ColumnList, Form.ColHead, Form.Details, Form.PdkFooter, Form.Footer,
                          Form.Summary, Form.GroupBusinessUnitFooter, true, QStringLiteral("MasterNutrients"),
                          QStringLiteral("#,##0.0; ; "), QStringLiteral("Sum($)"), QStringLiteral("Sum($)"),
                          QStringLiteral("Sum($)"), QStringLiteral("Sum($)"), 45, 80, true, false, false);
    else
        Form.BuildColumns(&Form.QR, Form.ColumnList, Form.ColHead, Form.Details, Form.PdkFooter, nullptr, nullptr,
                          nullptr, true, QStringLiteral("MasterNutrients"), QStringLiteral("#,##0.0; ; "),
                          QStringLiteral("if(AArea <> 0,Sum($),0)"), QString(), QString(), QString(), 45, 80, true,
                          false, false);
    Global::ResetBusyCursor();
    Form.QR.Preview();
}

} // namespace

// ---- The selector

QString TREP_Fertilisers::TextOf(int Index)
{
    return Index >= 0 && Index < int(std::size(TextTable)) ? QLatin1String(TextTable[Index]) : QString();
}

TREP_Fertilisers::TREP_Fertilisers(bool ByCrops, QWidget *Parent) : T_ReportSelector(Parent), ByCrops(ByCrops)
{
    setObjectName(QStringLiteral("REP_Fertilisers"));
    setWindowTitle(QStringLiteral("Fertiliser Reports"));
    grpSelect_1->setTitle(TextOf(5));
    grpSelect_2->setTitle(QStringLiteral("Step &3 : Paddock Selection"));
    for (const char *entry : ReportListEntries)
        cbReportList->addItem(QLatin1String(entry));
}

void TREP_Fertilisers::FormCreate()
{
    T_ReportSelector::FormCreate();
    // Marks the controls as being filled by code while the lists are set up. The flag lives
    // outside the form, so the guard lowers it even if something here throws.
    SelectReport::SelectorFilling = true;
    const auto filled = qScopeGuard([] { SelectReport::SelectorFilling = false; });
    SelectorKind = ByCrops ? 0 : 1;
    // A budget reports its seasons only, under the plan's name.
    if (Scafold::ReportBudgetID > 0) {
        GrpReportDateType->setEnabled(false);
        lblBudgetReport2->setText(PABR::GetPABRValue(QStringLiteral("PABRName"),
                                                     QStringLiteral(" (PABRID = %1) ").arg(Scafold::ReportBudgetID),
                                                     QStringLiteral("Unknown"), true)
                                      .toString());
    }
    if (ByCrops) {
        cbReportList->setItemText(eByArea, TextOf(1));
        cbReportList->setItemText(eNutrients, TextOf(2));
        grpSelect_2->setTitle(TextOf(3));
    }
    CheckVisible(ByCrops);
    cbReportList->setCurrentIndex(0);
    // Lowered ahead of the guard, because the handler called next has to run with the flag down.
    // That call is explicit, as setting index 0 sends no signal when 0 is already current.
    SelectReport::SelectorFilling = false;
    cbReportListChange();
}

void TREP_Fertilisers::cbReportListChange()
{
    // The inherited handler is put off to the end of the scope, so it runs with the titles, lists
    // and description already set for the new entry.
    const auto base = qScopeGuard([this] { T_ReportSelector::cbReportListChange(); });
    const int entry = cbReportList->currentIndex();
    chkClientGrouping->setEnabled(GrpReportDateType->isEnabled());
    grpSelect_1->setTitle(TextOf(entry >= eNutrients ? 4 : 5));
    if (ByCrops)
        grpSelect_2->setTitle(TextOf(3));
    PrepareSelections(true, true);
    FullorSummary->setEnabled(true);
    // Each %s of the description gets the same word, so one text serves both modes. For crops,
    // text 6 ends with "sub-totals are calculated for each crop".
    const QString term = ByCrops ? QStringLiteral("Crop").toLower() : Global::FarmPaddockTerms().Paddock;
    if (entry >= 0 && entry <= eSpecialBlends)
        TheStory->setText(TextOf(6 + entry).replace(QStringLiteral("%s"), term));
}

void TREP_Fertilisers::PrepareSelections(bool Reload, bool Refill)
{
    // The inherited step comes first; then the item list is emptied and filled with what the
    // chosen entry reports on. The clear keeps fertilisers and nutrients from ending up in one
    // list when the user changes the report.
    T_ReportSelector::PrepareSelections(Reload, Refill);
    AvailableItems->clear();
    if (cbReportList->currentIndex() >= eNutrients)
        dBLists::FillNutr(AvailableItems);
    else
        dBLists::FillFertilisers(AvailableItems, 0);
}

void TREP_Fertilisers::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    TGenerateInput in;
    // Declared outside the inner block because it is needed after it. The block ends the busy
    // cursor before a report window opens.
    TGenerated run;
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        in.Entry = cbReportList->currentIndex();
        in.ByCrops = ByCrops;
        in.BudgetID = Scafold::ReportBudgetID > 0 ? Scafold::ReportBudgetID : 0;
        in.BudgetName = lblBudgetReport2->text();
        in.TwoDates = UsesTwoDates();
        in.FromDate = DatePanel1->FromDate();
        in.ToDate = DatePanel1->ToDate();
        GetSelections(in.SeasonText);
        run = BuildRun(in);
    }
    const bool full = FullorSummary->ItemIndex() == 0;
    // A report name sends the run to the standard reports with its filter fields. The nutrient
    // listings have no name and take the chosen items as their columns instead.
    if (!run.ReportName.isEmpty()) {
        StdReport::ShowStandardReport(run.ReportName, run.FilterFields, run.SQL, run.Suffix, full, 0);
        return;
    }
    QStringList nutrients;
    TStringList &chosen = ReportSelections::SelectedItems();
    for (int i = 0; i < chosen.Count(); ++i)
        nutrients << chosen[i];
    if (ByCrops)
        FertiliserReportForms::PreviewCropNutrientsReport(run.Suffix, run.SQL, full, run.SpecialBlends, nutrients);
    else
        FertiliserReportForms::PreviewPaddockNutrientsReport(run.Suffix, run.SQL, full, run.SpecialBlends, nutrients);
}

// ---- The paddock listing

T_StdXTListingForm1::T_StdXTListingForm1()
    : T_StdListingForm(QStringLiteral("Paddock Fertiliser Applications : Listed by Nutrients"))
{
    Landscape(*this);
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = QryFilterRecord(DataSet); };
    lblSeason = Heading(*this, QStringLiteral("lblSeason"), QStringLiteral("Season"), 0, 45, false);
    Heading(*this, QStringLiteral("lblArea"), QStringLiteral("Area"), 50, 55, true);
    Heading(*this, QStringLiteral("lblDate"), QStringLiteral("Date"), 110, 70, false);
    Heading(*this, QStringLiteral("lblFertiliser"), QStringLiteral("Fertiliser"), 185, 150, false);
    Heading(*this, QStringLiteral("lblRate"), QStringLiteral("Rate"), 340, 55, true);
    Heading(*this, QStringLiteral("lblCost"), QStringLiteral("Cost"), 400, 70, true);
    txtSeason = Value(Details, QStringLiteral("Year"), 0, 45);
    Value(Details, QStringLiteral("Area"), 50, 55, QStringLiteral("#,##0.##"));
    Value(Details, QStringLiteral("TheDate"), 110, 70);
    Value(Details, QStringLiteral("Fertiliser"), 185, 150);
    Value(Details, QStringLiteral("Rate"), 340, 55, QStringLiteral("#,##0.0##"));
    Value(Details, QStringLiteral("TotCst"), 400, 70, QStringLiteral("#,##0.00"));

    // A group starts again when its expression changes from one row to the next, so the SQL has to
    // sort by farm and then by paddock. Unsorted rows would give one paddock several headers and
    // split its totals.
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    QRGroup2->SetHeight(22);
    AddLabel(QRGroup2, QStringLiteral("lblFarmHead"), QStringLiteral("Farm :"), 0, 3, 45);
    Bold(AddDBText(QRGroup2, QStringLiteral("txtFarmHead"), QStringLiteral("Farm"), 50, 3, 400));
    // The group headers are this listing's own.
    for (TQRPrintable *p : PdkGroup->Printables())
        p->SetEnabled(false);
    PdkGroup->SetExpression(QStringLiteral("Pdk"));
    PdkGroup->SetHeight(22);
    AddLabel(PdkGroup, QStringLiteral("lblPdkHead"), QStringLiteral("Paddock :"), 0, 2, 60);
    Bold(AddDBText(PdkGroup, QStringLiteral("txtPdkHead"), QStringLiteral("Pdk"), 65, 2, 180));
    AddLabel(PdkGroup, QStringLiteral("lblArableHead"), QStringLiteral("Arable Area :"), 250, 2, 80);
    // This label and lblCrop have no field behind them; PdkGroupBeforePrint sets their text each
    // time the header is about to print.
    lblArableArea = AddLabel(PdkGroup, QStringLiteral("lblArableArea"), QString(), 335, 2, 100);
    lblCrop = AddLabel(PdkGroup, QStringLiteral("lblCrop"), QString(), 440, 2, 300);
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) { PdkGroupBeforePrint(); };
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(PdkFooter), static_cast<TQRCustomBand *>(Footer),
                                static_cast<TQRCustomBand *>(GroupBusinessUnitFooter),
                                static_cast<TQRCustomBand *>(Summary)})
        CostTotal(band, 400);
    PageFooter->SetHeight(40);
    AddLabel(PageFooter, QStringLiteral("lblPageNote"),
             QStringLiteral("*Nutrient rates are calculated as (Rate by Nutrient Percentage * Area Treated / Paddock "
                            "Arable area)"),
             0, 22, 700);
}

// The key must be spelt as in the selected areas, paddock first: paddock North of farm Home is
// looked up as "North: Home". A row whose area is not selected is dropped whatever its season.
bool T_StdXTListingForm1::QryFilterRecord(TDataSet *DataSet) const
{
    const QString area = Text(DataSet, QStringLiteral("Pdk")) + QStringLiteral(": ") + Text(DataSet, QStringLiteral("Farm"));
    if (ReportSelections::SelectedAreas().IndexOf(area) < 0)
        return false;
    // A budget or a date range reports every season of its rows.
    return Suffix.size() > 4 || ReportSelections::SelectedYears().IndexOf(Text(DataSet, QStringLiteral("Year"))) >= 0;
}

void T_StdXTListingForm1::PdkGroupBeforePrint()
{
    TField *aarea = Qry->FindField(QStringLiteral("AArea"));
    lblArableArea->SetCaption(SysUtils::FormatFloat(QStringLiteral("#,##0.##"), aarea ? aarea->AsFloat() : 0.0) +
                              QStringLiteral(" ") + Global::GetAreaUnitShortNameDot());
    // Emptied first, so that a header without farm or paddock id does not keep the crop of the
    // paddock before. The label is looked up for the year of the row that is current when the
    // header prints.
    lblCrop->SetCaption(QString());
    TField *farm = Qry->FindField(QStringLiteral("FarmID")), *pdk = Qry->FindField(QStringLiteral("PdkID"));
    if (farm && pdk)
        lblCrop->SetCaption(FCropLabels.Label(farm->AsInteger(), pdk->AsInteger(), Text(Qry, QStringLiteral("Year"))));
}

// ---- The crop listing

T_StdXTListingForm2::T_StdXTListingForm2()
    : T_StdListingForm(QStringLiteral("Crop Fertiliser Applications : Listed by Nutrients"))
{
    Landscape(*this);
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = QryFilterRecord(DataSet); };
    Heading(*this, QStringLiteral("lblSeason"), QStringLiteral("Season"), 0, 45, false);
    Heading(*this, QStringLiteral("lblArea"), QStringLiteral("Area"), 50, 55, true);
    Heading(*this, QStringLiteral("lblDate"), QStringLiteral("Date"), 110, 70, false);
    Heading(*this, QStringLiteral("lblCost"), QStringLiteral("Cost"), 185, 70, true);
    Heading(*this, QStringLiteral("lblFarm"), QStringLiteral("Farm"), 260, 90, false);
    Heading(*this, QStringLiteral("lblPaddock"), QStringLiteral("Paddock"), 355, 110, false);
    Value(Details, QStringLiteral("Year"), 0, 45);
    Value(Details, QStringLiteral("AreaTreated"), 50, 55, QStringLiteral("#,##0.##"));
    Value(Details, QStringLiteral("TheDate"), 110, 70);
    Value(Details, QStringLiteral("TotCst"), 185, 70, QStringLiteral("#,##0.00"));
    Value(Details, QStringLiteral("Farm"), 260, 90);
    Value(Details, QStringLiteral("Pdk"), 355, 110);

    // Crop is the outer group and variety the inner one, so the rows must come sorted in that
    // order.
    QRGroup2->SetExpression(QStringLiteral("CropName"));
    QRGroup2->SetHeight(22);
    AddLabel(QRGroup2, QStringLiteral("lblCropHead"), QStringLiteral("Crop :"), 0, 3, 45);
    Bold(AddDBText(QRGroup2, QStringLiteral("txtCropHead"), QStringLiteral("CropName"), 50, 3, 300));
    // The items already on the band are switched off before this listing adds its own; run later,
    // the loop would hide the new ones too.
    for (TQRPrintable *p : PdkGroup->Printables())
        p->SetEnabled(false);
    PdkGroup->SetExpression(QStringLiteral("Variety"));
    PdkGroup->SetHeight(22);
    AddLabel(PdkGroup, QStringLiteral("lblVarietyHead"), QStringLiteral("Variety :"), 0, 2, 60);
    Bold(AddDBText(PdkGroup, QStringLiteral("txtVarietyHead"), QStringLiteral("Variety"), 65, 2, 180));
    AddLabel(PdkGroup, QStringLiteral("lblCroppedHead"), QStringLiteral("Cropped Area :"), 250, 2, 90);
    Value(PdkGroup, QStringLiteral("CroppedArea"), 345, 70, QStringLiteral("#,##0.##"));
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(PdkFooter), static_cast<TQRCustomBand *>(Footer),
                                static_cast<TQRCustomBand *>(GroupBusinessUnitFooter),
                                static_cast<TQRCustomBand *>(Summary)})
        CostTotal(band, 185);
    PageFooter->SetHeight(40);
    AddLabel(PageFooter, QStringLiteral("lblPageNote"),
             QStringLiteral("*Nutrient rates are calculated as (Rate by Nutrient Percentage * Area Treated / Cropped "
                            "area)"),
             0, 22, 700);
}

// Variety, crop and season are tested against the selections, then the farm against the farm
// filter, since the crops chosen say nothing about the farm.
bool T_StdXTListingForm2::QryFilterRecord(TDataSet *DataSet) const
{
    return ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Variety;CropName;Year")) &&
           FarmFilterServices::IsFarmIncluded(Text(DataSet, QStringLiteral("Farm")));
}

namespace FertiliserReportForms {

void ShowFertiliserReports(bool ByCrops)
{
    auto form = T_ReportSelector::Create<TREP_Fertilisers>(ByCrops, QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

void PreviewPaddockNutrientsReport(const QString &Suffix, const QString &SQL, bool Full, bool SpecialBlends,
                                   const QStringList &Nutrients)
{
    auto form = T_StdListingForm::Create<T_StdXTListingForm1>();
    // Set before RunListing opens the query, because QryFilterRecord reads it: 2019 has four
    // characters and keeps the check on the year, while a longer suffix turns that check off.
    form->Suffix = Suffix;
    if (SpecialBlends)
        form->SetCaption(QStringLiteral("Paddock Special Blend Fertiliser Applications : Listed by Nutrients"));
    // One season: no season column.
    if (ChemApplications::IsSingleSeason(Suffix)) {
        form->lblSeason->SetEnabled(false);
        form->txtSeason->SetEnabled(false);
    }
    RunListing(*form, Suffix, SQL, Full, Nutrients, false);
}

void PreviewCropNutrientsReport(const QString &Suffix, const QString &SQL, bool Full, bool SpecialBlends,
                                const QStringList &Nutrients)
{
    auto form = T_StdListingForm::Create<T_StdXTListingForm2>();
    // Changed before RunListing, which builds the printed title from the caption.
    if (SpecialBlends)
        form->SetCaption(QStringLiteral("Crop Special Blend Fertiliser Applications : Listed by Nutrients"));
    RunListing(*form, Suffix, SQL, Full, Nutrients, true);
}

} // namespace FertiliserReportForms
