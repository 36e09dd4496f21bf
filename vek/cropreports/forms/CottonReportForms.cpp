/*
 * Takes the cotton ginning modules report from selection to preview. TCottonReports adapts the
 * shared selector: it fills the destination and crop lists from queries, and its button click
 * turns the season or dates into a title suffix and a SQL text. ShowCottonModulesReport then
 * creates a TCottonModulesfrm1, gives it that SQL, opens the query and previews the result. The
 * listing's record filter reads the choices from ReportSelections and FarmFilterServices, so they
 * have to be settled before the query opens. Bale headings, bale fields and totals all take their
 * positions from BaleColumns.
 */
#include "vek/cropreports/forms/CottonReportForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/CottonReports.h"
#include "vek/cropreports/forms/ListingText.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

using ListingText::Bold;

namespace {

// In these masks a 0 is a digit that prints even when it is zero and a # one that prints where it
// is needed: 12.5 comes out as 12.50 in Money but as 12.5 in Rate and Weight.
const QString Money = QStringLiteral("#########0.00"), Rate = QStringLiteral("#####0.####"),
              Weight = QStringLiteral("#########0.##");

TQRLabel *Label(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Top, int Width)
{
    return T_StdListingForm::AddLabel(Band, Name, Caption, Left, Top, Width);
}

// The printable is named after its band and field together, so one field can stand on several
// bands. A mask marks the value as a number and right-justifies it; without one the default
// alignment stays.
TQRDBText *Field(TQRCustomBand *Band, const QString &Field, int Left, int Top, int Width, const QString &Mask = {})
{
    TQRDBText *t = T_StdListingForm::AddDBText(Band, Band->Name() + Field, Field, Left, Top, Width);
    if (!Mask.isEmpty()) {
        t->SetMask(Mask);
        t->SetAlignment(taRightJustify);
    }
    return t;
}

// With Reset the sum starts again from zero after its band has printed, as a group footer needs.
// Without it the sum runs on to the end of the report.
TQRExpr *Sum(TQRCustomBand *Band, const QString &Field, int Left, int Width, const QString &Mask, bool Reset)
{
    auto *e = new TQRExpr(Band, Band->Name() + QStringLiteral("Sum") + Field);
    e->SetBounds(Left, 3, Width, 17);
    e->SetExpression(QStringLiteral("Sum([%1])").arg(Field));
    e->SetMask(Mask);
    e->SetAlignment(taRightJustify);
    e->SetResetAfterPrint(Reset);
    Bold(e);
    return e;
}

// Field is the dataset field, a part of the printables' names and the key that LeftOf searches
// for, so a renamed field has to be changed in the Totals calls too.
struct TColumn {
    const char *Heading, *Field;
    int Width;
    QString Mask;
};

// The bale line's columns, left to right.
const TColumn BaleColumns[] = {
    {"Bale Number", "BaleNumbers", 58, {}},    {"Lint Kg", "LintKg", 46, Weight},
    {"Grade Code", "GradeCode", 36, {}},       {"Colour Code", "ColourCode", 38, {}},
    {"Leaf Code", "LeafCode", 32, {}},         {"Staple Code", "StapleCode", 36, {}},
    {"Micron Range", "Micronaire", 44, {}},    {"Strength Code", "StrengthCode", 44, {}},
    {"Price per Kg", "PricePerKg", 38, Rate},  {"Gross Income", "GrossIncome", 56, Money},
    {"Grade Disc.", "GradeDiscounts", 36, Rate}, {"Colour Disc.", "ColourDiscounts", 36, Rate},
    {"Leaf Disc.", "LeafDiscounts", 36, Rate},   {"Staple Disc.", "StapleDiscounts", 36, Rate},
    {"Micron Disc.", "MicronDiscounts", 36, Rate}, {"Strength Disc.", "StrengthDiscounts", 40, Rate},
    {"Other Disc.", "OtherDiscounts", 36, Rate}, {"Grade Prem,", "GradePremiums", 36, Rate},
    {"Colour Prem.", "ColourPremiums", 36, Rate}, {"Leaf Prem.", "LeafPremiums", 36, Rate},
    {"Staple Prem.", "StaplePremiums", 36, Rate}, {"Micron Prem.", "MicronPremiums", 36, Rate},
    {"Strength Prem.", "StrengthPremiums", 40, Rate}, {"Other Prem.", "OtherPremiums", 36, Rate},
    {"Net Income", "NetIncome", 56, Money}};

// Adds up the widths and the gaps of 2 before the field: LintKg starts at 58 + 2 = 60 and
// GradeCode at 60 + 46 + 2 = 108. A field that is not in the table gives the width of the whole
// row.
int LeftOf(const char *Field)
{
    int x = 0;
    for (const TColumn &c : BaleColumns) {
        if (qstrcmp(c.Field, Field) == 0)
            return x;
        x += c.Width + 2;
    }
    return x;
}

// A total line: the lint kilograms, gross and net income, then the discounts and premiums of the bales.
void Totals(TQRCustomBand *Band, bool Reset)
{
    // The sum is wider than its column but shares its right edge: 60 - 30 + 76 = 106, and the
    // column ends at 60 + 46 = 106. The income sums do the same with 20 and a column of 56.
    Sum(Band, QStringLiteral("LintKg"), LeftOf("LintKg") - 30, 76, Weight, Reset);
    Label(Band, Band->Name() + QStringLiteral("Kg"), QStringLiteral("Kg"), LeftOf("GradeCode"), 3, 20);
    Sum(Band, QStringLiteral("GrossIncome"), LeftOf("GrossIncome") - 20, 76, Money, Reset);
    Label(Band, Band->Name() + QStringLiteral("Disc"), QStringLiteral("Discounts :"), LeftOf("GradeDiscounts"), 3, 60);
    // BaleDiscounts and BalePremiums have no column on the bale line, but the query has to return
    // them for these sums.
    Sum(Band, QStringLiteral("BaleDiscounts"), LeftOf("LeafDiscounts"), 76, Money, Reset);
    Label(Band, Band->Name() + QStringLiteral("Prem"), QStringLiteral("Premiums :"), LeftOf("GradePremiums"), 3, 60);
    Sum(Band, QStringLiteral("BalePremiums"), LeftOf("LeafPremiums"), 76, Money, Reset);
    Sum(Band, QStringLiteral("NetIncome"), LeftOf("NetIncome") - 20, 76, Money, Reset);
}

} // namespace

// ---- The listing

TCottonModulesfrm1::TCottonModulesfrm1()
    : T_StdListingForm(QStringLiteral("Cotton Ginning Modules Report : Listed By Crops"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // Step 2 cannot offer "<none>": with every destination chosen the destination narrows nothing, so the modules
    // without one are listed too.
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        // The field list is picked as a record is tested, not when the form is built, so it
        // follows the selection in force while the query is read.
        Accept = ReportSelections::FilterRecordBySelections(
                     DataSet, ReportSelections::AllItemsSelected ? QStringLiteral("Variety;CropName;Year")
                                                                 : QStringLiteral("Variety;CropName;Year;Destination")) &&
                 FarmFilterServices::IsFarmIncluded(ListingText::Str(DataSet, QStringLiteral("Farm")));
    };
}

void TCottonModulesfrm1::FormCreate()
{
    T_StdListingForm::FormCreate();
    DisableBusinessUnitGroup();
    QR.SetOrientation(poLandscape);
    // The casts give both printables one type for the list. Their left edges are worked out after
    // the change to landscape, from the width the parent has by then.
    for (TQRPrintable *item : {static_cast<TQRPrintable *>(Page2), static_cast<TQRPrintable *>(Advert)})
        item->SetLeft(item->Parent()->Width() - item->Width());
    QRTitle->SetWidth(Title->Width());
    QFont small = Details->Font();
    small.setPointSizeF(7);

    // The crop and variety group.
    QRGroup2->SetExpression(QStringLiteral("CropName + Variety"));
    QRGroup2->SetHeight(22);
    Bold(Label(QRGroup2, QStringLiteral("lblCropHead"), QStringLiteral("Crop / Variety : "), 0, 3, 100));
    lblCropVariety = Label(QRGroup2, QStringLiteral("lblCropVariety"), QString(), 102, 3, 400);
    Bold(lblCropVariety);
    // The heading is put together from the query's current record just before the band prints,
    // because it joins two fields in one caption.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblCropVariety->SetCaption(ListingText::Str(Qry, QStringLiteral("CropName")) + QLatin1Char('/') +
                                   ListingText::Str(Qry, QStringLiteral("Variety")));
    };

    // The module group: its facts, then the bale columns' headings.
    PdkGroup->SetExpression(QStringLiteral("HarvRecsKey"));
    QRLabel22->SetEnabled(false);
    PdkGroup->SetHeight(64);
    int x = 0;
    for (const auto &[caption, field, width] :
         {std::tuple{"Module Number :", "Receipt", 80}, {"Farm :", "Farm", 110}, {"Paddock :", "Pdk", 110},
          {"Season :", "Year", 40}, {"Harvest Date :", "TheDate", 70}, {"Destination :", "Destination", 140}}) {
        TQRLabel *l = Label(PdkGroup, QStringLiteral("lbl") + QLatin1String(field), QLatin1String(caption), x, 3, 0);
        l->SetAutoSize(true);
        // The value follows its measured caption: one 80 wide gives w = 84, so the first value
        // starts at 84 and, being 80 wide, puts the next caption at 84 + 80 + 10 = 174.
        const int w = QFontMetrics(l->Font()).horizontalAdvance(l->Caption()) + 4;
        TQRDBText *t = Field(PdkGroup, QLatin1String(field), x + w, 3, width);
        if (QLatin1String(field) == QLatin1String("TheDate"))
            t->SetMask(SysUtils::FormatSettings().ShortDateFormat);
        Bold(t);
        x += w + width + 10;
    }
    x = 0;
    for (const TColumn &c : BaleColumns) {
        // Heading and bale field are made in the same pass from the same x and width, which keeps
        // them aligned. The heading ends at 26 + 34 = 60, inside the group's height of 64.
        TQRLabel *h = Label(PdkGroup, QStringLiteral("hd") + QLatin1String(c.Field), QLatin1String(c.Heading), x, 26, c.Width);
        h->SetWordWrap(true);
        h->SetHeight(34);
        h->SetFont(small);
        TQRDBText *t = Field(Details, QLatin1String(c.Field), x, 1, c.Width, c.Mask);
        t->SetFont(small);
        x += c.Width + 2;
    }
    Details->SetHeight(16);

    // Module, crop and report totals.
    QRLabel21->SetCaption(QString());
    QRLabel23->SetCaption(QString());
    // The module and crop sums reset after printing, while the ones on Summary keep adding up over
    // the whole report.
    Totals(PdkFooter, true);
    Totals(Footer, true);
    Summary->SetEnabled(true);
    Total->SetCaption(QStringLiteral("Totals:"));
    Bold(Total);
    Totals(Summary, false);
}

// ---- The selector

TCottonReports::TCottonReports(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("CottonReports"));
    setWindowTitle(QStringLiteral("Cotton Reports"));
    SelectorKind = 4;
    cbReportList->addItem(QStringLiteral("Cotton Ginning Modules : Grouped By Crops"));
}

void TCottonReports::FormCreate()
{
    T_ReportSelector::FormCreate();
    // The base set-up starts every selector at paddocks.
    SelectorKind = 4;
    chkClientGrouping->hide();
    // Lets ArrangeSelectionControls do its own part from now on; during the base's FormCreate it
    // stops after the base's arrangement.
    FReady = true;
}

void TCottonReports::FormShow()
{
    T_ReportSelector::FormShow();
    cbReportList->setCurrentIndex(0);
    cbReportListChange();
}

void TCottonReports::cbReportListChange()
{
    TheStory->setText(QStringLiteral("This report lists Cotton Ginning Modules and their respective details.The report "
                                     "groups records by crops. "));
    T_ReportSelector::cbReportListChange();
}

void TCottonReports::FillCustomList()
{
    FillCottonCropList();
}

void TCottonReports::PrepareSelections(bool Reload, bool Second)
{
    T_ReportSelector::PrepareSelections(Reload, Second);
    // The destinations go in after the base has prepared its lists, since the fill clears
    // AvailableItems first and would otherwise be overwritten or mixed.
    if (Reload)
        FillCottonDestinations();
}

void TCottonReports::ArrangeSelectionControls()
{
    T_ReportSelector::ArrangeSelectionControls();
    if (!FReady)
        return; // the base's design is still being made
    grpSelect_1->setTitle(QStringLiteral("Step &2 Select Delivery Destinations"));
    grpSelect_2->setTitle(QStringLiteral("Step &3 Select Crops "));
    CurrentPdk->hide();
}

void TCottonReports::FillCottonCropList()
{
    FillCropVarietiesFrom(BrowseQueries::BrowseSQL(QStringLiteral("LocalCottonCropsinUse")));
}

void TCottonReports::FillCottonDestinations()
{
    AvailableItems->clear();
    auto q = dbUtil::OpenQuery(CottonReports::DestinationsSQL(), dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        AvailableItems->addItem(ListingText::Str(q.get(), QStringLiteral("Destination")));
}

void TCottonReports::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    // The guard restores the cursor on an exception as well, for instance when the report's query
    // fails to open and the error is raised again.
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    const bool dates = UsesTwoDates();
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    if (cbReportList->currentIndex() == 0)
        CottonReportForms::ShowCottonModulesReport(CottonReports::Suffix(season, dates, from, to),
                                                   CottonReports::ReportSQL(dates, from, to),
                                                   FullorSummary->ItemIndex() == 0);
}

namespace CottonReportForms {

void ShowCottonReports()
{
    auto form = T_ReportSelector::Create<TCottonReports>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

void ShowCottonModulesReport(const QString &Suffix, const QString &SQL, bool Full)
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    auto form = T_StdListingForm::Create<TCottonModulesfrm1>();
    // The suffix is added to the window caption first and the printed title copies it, so the two
    // stay the same.
    if (Suffix != QLatin1String("9999")) {
        form->SetCaption(form->Caption() + QLatin1Char(' ') + Suffix);
        form->QRTitle->SetCaption(form->Caption());
    }
    form->Qry->SetSQL(SQL);
    // Filtering is on before the query opens, so the records are tested from the first one read.
    form->Qry->SetFiltered(true);
    dbUtil::SafeOpenDataset(form->Qry, dbUtil::ooReRaise);
    // Declared after form, so it runs before the form is destroyed and can still reach its query.
    // It also has to outlast Preview, which reads the records.
    const auto close = qScopeGuard([&] {
        form->Qry->SetFiltered(false);
        form->Qry->Close();
    });
    // Without the bale lines the group headings and total bands still print, which makes the
    // summary style.
    form->Details->SetEnabled(Full);
    Global::ResetBusyCursor();
    form->QR.Preview();
}

} // namespace CottonReportForms
