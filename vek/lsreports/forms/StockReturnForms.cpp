/*
 * Builds the stock return, a listing of opening stock, movements and closing stock by year group,
 * together with the selector that asks for its category and period. Control runs from the
 * selector's button through RunStockReturnReport, which creates a form, hands it the dates and
 * categories, has the figures built, opens the listing query and previews it. The form lays itself
 * out once in FormCreate from its virtual column list, so derived returns change columns and
 * headings without repeating the band set-up. The print hooks read the dates, year basis and
 * category list while the report runs, so these must be set before the preview.
 */
#include "vek/lsreports/forms/StockReturnForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lsreports/StockReturnBuild.h"
#include "vek/lsreports/StockReturnModel.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>

namespace {

// The three sections of a mask are for positive, negative and zero values. With kZeroMask a zero
// prints as 0; with kBlankMask it prints nothing, and a value such as -5 prints as -5 under both.
const QString kZeroMask = QStringLiteral("######;-######;0");
const QString kBlankMask = QStringLiteral("######;-######;");
// Width of the strip at the left that holds the year labels; the figure columns share what remains
// of the band.
constexpr int kYearWidth = 56;

bool IsOpeningOrClosing(const QString &Field)
{
    return Field == QLatin1String("SumOfOpening") || Field == QLatin1String("SumOfClosing");
}

} // namespace

// ---- TMatedMobsForm12

TMatedMobsForm12::TMatedMobsForm12(const QString &Caption) : T_StdListingForm(Caption)
{
    // The listing reads the same work database from which FillYearToDate totals the StockReturn
    // table.
    Qry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    Qry->SetRequestLive(false);
}

// The order here is the printing order. Each field name also names the column's label, text, sum
// and year-to-date cell, so renaming one means changing the names FillYearToDate looks up. The
// padding blanks in the headings are dropped by simplified() in BuildLayout, while the single
// blank in "Reco- veries" stays and gives the word wrap a place to break.
std::vector<TStockReturnColumn> TMatedMobsForm12::Columns() const
{
    return {{QStringLiteral(" Opening Stock"), QStringLiteral("SumOfOpening")},
            {QStringLiteral("Purchases External"), QStringLiteral("SumOfPurchases")},
            {QStringLiteral("Group"), QStringLiteral("SumOfTransfersIn")},
            {QStringLiteral("Natural Increase"), QStringLiteral("SumOfBirths")},
            {QStringLiteral("Reco- veries"), QStringLiteral("SumOfRecoveries")},
            {QStringLiteral("Sales External"), QStringLiteral("SumOfSales")},
            {QStringLiteral("  Group"), QStringLiteral("SumOfTransfersOut")},
            {QStringLiteral("        Rations"), QStringLiteral("SumOfRations")},
            {QStringLiteral("                 Deaths"), QStringLiteral("SumOfDeaths")},
            {QStringLiteral("Adjust- ments"), QStringLiteral("SumOfSplitsAndJoins")},
            {QStringLiteral("Agist- ments"), QStringLiteral("SumOfAgistments")},
            {QStringLiteral("     Closing     Stock"), QStringLiteral("SumOfClosing")}};
}

// The layout calls virtual methods such as Columns() and DetailMask(), which from a base
// constructor would not reach a derived form's overrides, so it is built here. The base comes
// first because BuildLayout changes bands the base has made.
void TMatedMobsForm12::FormCreate()
{
    T_StdListingForm::FormCreate();
    BuildLayout();
}

// Whole-pixel division: a 776 pixel heading band with 12 columns gives (776 - 56) / 12 = 60, and
// any remainder stays free at the right edge. The lower limit of 1 prevents a division by zero for
// an empty column list.
int TMatedMobsForm12::ColumnWidth() const
{
    const int n = int(Columns().size());
    return (ColHead->Width() - kYearWidth) / std::max(1, n);
}

// Index counts from 0. With columns 60 wide, column 3 starts at 56 + 3 * 60 = 236.
int TMatedMobsForm12::ColumnLeft(int Index) const
{
    return kYearWidth + Index * ColumnWidth();
}

void TMatedMobsForm12::BuildLayout()
{
    const std::vector<TStockReturnColumn> columns = Columns();
    const int width = ColumnWidth() - 2;
    ColHead->SetHeight(40);
    lblYearNo = AddLabel(ColHead, QStringLiteral("lblYearNo"), QStringLiteral("Year No."), 0, 3, kYearWidth - 4);
    lblYearNo->SetWordWrap(true);
    lblYearNo->SetHeight(34);
    // Heading and detail text take the same left edge and width, as the footer sums do, so the
    // figures line up down the page. The width is 2 less than the column's to leave a gap between
    // neighbours.
    for (int i = 0; i < int(columns.size()); ++i) {
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lbl") + columns[size_t(i)].Field,
                               columns[size_t(i)].Heading.simplified(), ColumnLeft(i), 3, width);
        l->SetWordWrap(true);
        l->SetHeight(34);
        l->SetAlignment(taRightJustify);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + columns[size_t(i)].Field, columns[size_t(i)].Field,
                                 ColumnLeft(i), 1, width);
        t->SetMask(DetailMask(columns[size_t(i)].Field));
        t->SetAlignment(taRightJustify);
    }
    TQRDBText *year = AddDBText(Details, QStringLiteral("txtYearVal"), QStringLiteral("YearVal"), 4, 1, kYearWidth - 6);
    // The stored YearVal is replaced at print time, because the label also depends on the row's
    // category and sub-category and on the report's end date.
    year->OnPrint = [this](TQRPrintable *, QString &Value) { Value = YearLabelOfRow(); };

    // Category (a page each), sex (no header line), sub-category; the footers in the same order outwards.
    DisableBusinessUnitGroup();
    QRGroup2->SetExpression(QStringLiteral("Category"));
    QRGroup2->SetForceNewPage(true);
    QRGroup2->SetHeight(22);
    AddDBText(QRGroup2, QStringLiteral("txtCategory"), QStringLiteral("Category"), 0, 3, 300);
    PdkGroup->SetExpression(QStringLiteral("Sex"));
    // The group has no height but is still needed: it breaks the listing on sex, and its
    // BeforePrint hook gives the sex footer its words.
    PdkGroup->SetHeight(0);
    QRLabel22->SetEnabled(false);
    // The footer is made before its group because SetFooterBand below takes it.
    SubCatFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("SubCatFooter"));
    SubCatGroup = new TQRGroup(&QR, QStringLiteral("SubCatGroup"));
    SubCatGroup->SetExpression(QStringLiteral("SubCatID"));
    SubCatGroup->SetHeight(20);
    SubCatGroup->SetFooterBand(SubCatFooter);
    AddDBText(SubCatGroup, QStringLiteral("txtSubCategory"), QStringLiteral("SubCategory"), 10, 2, 300);

    SubCatFooter->SetHeight(20);
    SubCatFooter->Frame().DrawTop = true;
    lblSubCatTotal = AddLabel(SubCatFooter, QStringLiteral("lblSubCatTotal"), QStringLiteral("Sub Total"), 4, 2,
                              kYearWidth - 4);
    AddFooterSums(SubCatFooter, QStringLiteral("SubCat"), 2);
    QRLabel21->SetEnabled(false);
    lblSexTotal = AddLabel(PdkFooter, QStringLiteral("lblSexTotal"), QString(), 4, 3, kYearWidth + 60);
    AddFooterSums(PdkFooter, QStringLiteral("Sex"), 3);
    QRLabel23->SetEnabled(false);
    // The category's name on a line of its own above its sums: names are long.
    Footer->SetHeight(40);
    lblCategoryTotal = AddLabel(Footer, QStringLiteral("lblCategoryTotal"), QString(), 4, 3, 400);
    AddFooterSums(Footer, QStringLiteral("Category"), 21);
    // A footer prints once the rows have moved on: its words are taken when its group starts.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblSexTotal->SetCaption(QStringLiteral("Total ") + SexLabelOfRow());
    };
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) { lblCategoryTotal->SetCaption(FieldText(QStringLiteral("Category"))); };

    // Forms without the year-to-date layout finish here with plain report totals. The YearToDate
    // band and the "bf" and "ytd" cells are made only past this point.
    if (!YearToDateLayout()) {
        Total->SetCaption(QStringLiteral("Report Totals:"));
        Total->SetWidth(kYearWidth + 40);
        AddFooterSums(Summary, QStringLiteral("Report"), 4);
        return;
    }
    // Year to date: "Brought Forward" on the summary, "Year To Date" under it.
    Total->SetCaption(QStringLiteral("Brought Forward"));
    Total->SetWidth(kYearWidth - 2);
    Total->SetWordWrap(true);
    Total->SetHeight(32);
    Total->SetTop(2);
    Summary->SetHeight(36);
    // As a child of the summary this band prints directly after it, which puts "Year To Date"
    // under "Brought Forward".
    YearToDate = new TQRChildBand(&QR, QStringLiteral("YearToDate"));
    YearToDate->SetParentBand(Summary);
    YearToDate->SetHeight(20);
    YearToDate->Frame().DrawBottom = true;
    AddLabel(YearToDate, QStringLiteral("lblYearToDate"), QStringLiteral("Year To Date"), 0, 2, kYearWidth + 40);
    for (const auto &[band, bf] : {std::pair<TQRCustomBand *, bool>{Summary, true}, {YearToDate, false}})
        for (int i = 0; i < int(columns.size()); ++i) {
            const QString field = columns[size_t(i)].Field;
            // A black cell marks a figure the row does not give: adjustments in both rows, opening
            // and closing stock in "Brought Forward" only. Such a cell gets a shape instead of a
            // label, so FillYearToDate must not be expected to fill it.
            const bool black = field == QLatin1String("SumOfSplitsAndJoins") ||
                               (bf && IsOpeningOrClosing(field));
            if (black) {
                auto *cell = new TQRShape(band, (bf ? QStringLiteral("bfFill") : QStringLiteral("ytdFill")) + field);
                cell->SetBounds(ColumnLeft(i) + 2, 2, width - 2, 15);
                cell->SetBrushColor(Qt::black);
                continue;
            }
            TQRLabel *l = AddLabel(band, (bf ? QStringLiteral("bf") : QStringLiteral("ytd")) + field, QString(),
                                   ColumnLeft(i), 2, width);
            l->SetAlignment(taRightJustify);
        }
    // The figures are fetched when the bands print, since the end date, year basis and categories
    // are assigned only after FormCreate has run.
    Summary->BeforePrint = [this](TQRCustomBand *Band, bool &) { FillYearToDate(Band, true); };
    YearToDate->BeforePrint = [this](TQRCustomBand *Band, bool &) { FillYearToDate(Band, false); };
}

// Adds one sum per column to a footer band. Name keeps the sums of different footers apart: the
// births column gives sumSumOfBirthsSex on the sex footer and sumSumOfBirthsCategory on the
// category footer.
void TMatedMobsForm12::AddFooterSums(TQRCustomBand *Band, const QString &Name, int Top)
{
    const std::vector<TStockReturnColumn> columns = Columns();
    for (int i = 0; i < int(columns.size()); ++i) {
        auto *e = new TQRExpr(Band, QStringLiteral("sum%1%2").arg(columns[size_t(i)].Field, Name));
        e->SetBounds(ColumnLeft(i), Top, ColumnWidth() - 2, 17);
        e->SetExpression(QStringLiteral("Sum([%1])").arg(columns[size_t(i)].Field));
        // Each sum starts again at zero once its footer has printed; otherwise a group's total
        // would carry over into the next group.
        e->SetResetAfterPrint(true);
        e->SetMask(kZeroMask);
        e->SetAutoSize(false);
        e->SetAlignment(taRightJustify);
    }
}

// Fills one of the two closing rows. Both count movements from the start of the year; "Brought
// Forward" stops at BroughtForwardEnd of the end date, while "Year To Date" runs up to the end
// date itself.
void TMatedMobsForm12::FillYearToDate(TQRCustomBand *Band, bool BroughtForward)
{
    // Only the first category counts here, which suits the selector's single choice. An empty list
    // is passed on as -1.
    const int catID = CategoryList.isEmpty() ? -1 : LSLookups::GetCategoryID(CategoryList.first());
    const TDateTime yearStart = StockReturnModel::YearStart(EndDate, YearBasis);
    const StockReturnModel::TMovementSums s = StockReturnModel::MovementSums(
        catID, yearStart, BroughtForward ? StockReturnModel::BroughtForwardEnd(EndDate) : EndDate);
    const QString prefix = BroughtForward ? QStringLiteral("bf") : QStringLiteral("ytd");
    // Finds the cell by row prefix and field name, for example "bfSumOfSales", and passes over a
    // name that has no label. That lets one list of calls serve differing column lists:
    // TTarrowindStockReturn, for one, has no SumOfAgistments column.
    const auto set = [&](const char *Field, double Value) {
        if (auto *l = dynamic_cast<TQRLabel *>(Band->FindPrintable(prefix + QString::fromLatin1(Field))))
            l->SetCaption(SysUtils::FormatFloat(kZeroMask, Value));
    };
    set("SumOfPurchases", s.Purchases);
    set("SumOfTransfersIn", s.TransfersIn);
    set("SumOfBirths", s.Births);
    set("SumOfRecoveries", s.Recoveries);
    set("SumOfSales", s.Sales);
    set("SumOfTransfersOut", s.TransfersOut);
    set("SumOfRations", s.Rations);
    set("SumOfDeaths", s.Deaths);
    set("SumOfAgistments", s.Agistments);
    // Opening and closing stock belong to the "Year To Date" row alone. The opening figure is the
    // tally of the day before the year starts, as a step of 1 in a TDateTime is one day.
    if (!BroughtForward) {
        set("SumOfOpening", StockReturnModel::StockedTally(catID, yearStart - 1));
        // The closing figure totals every row in the StockReturn table, without a condition on
        // category or period. Sum gives NULL when there are no rows, which is shown as 0.
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Sum(Closing) AS Closing FROM StockReturn"), {}, dbUtil::CurrentWorkAlias);
        set("SumOfClosing", q->Field(0)->IsNull() ? 0.0 : q->Field(0)->AsFloat());
    }
}

// Takes the whole summary out, "Brought Forward" as well as "Year To Date". It needs both bands,
// so it may be called only after BuildLayout has run with the year-to-date layout. Calling it
// twice does no harm.
void TMatedMobsForm12::HideYearToDate()
{
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(Summary), static_cast<TQRCustomBand *>(YearToDate)}) {
        b->SetEnabled(false);
        b->SetHeight(0);
    }
}

// A field the query does not have gives an empty text, so the group hooks can use this whatever
// columns the listing selects.
QString TMatedMobsForm12::FieldText(const QString &Field) const
{
    TField *f = Qry->FindField(Field);
    return f ? f->AsString() : QString();
}

// The wording for a sex is looked up together with the category, so the same code may read
// differently from one category to another.
QString TMatedMobsForm12::SexLabelOfRow() const
{
    return LSLookups::GetSexDescription(FieldText(QStringLiteral("Sex")), FieldText(QStringLiteral("CatID")));
}

// In the detail lines a stock figure of zero is printed as 0, while a movement of zero is left
// blank so that the actual movements stand out. The footers don't use this: AddFooterSums prints
// their zeros.
QString TMatedMobsForm12::DetailMask(const QString &Field) const
{
    return IsOpeningOrClosing(Field) ? kZeroMask : kBlankMask;
}

// Gives the row's mixed age offset, worked out from the sub-category's maximum report years and
// its omit-first-year setting. ByCategory chooses between the settings for the row's own category
// and those looked up by sub-category alone.
int TMatedMobsForm12::MixedAgeOfRow(bool ByCategory) const
{
    TField *cat = Qry->FindField(QStringLiteral("CatID"));
    const QString catID = ByCategory && cat ? cat->AsString() : QString();
    const QString subCat = Qry->FieldByName(QStringLiteral("SubCatID"))->AsString();
    // The tab keeps the two parts distinct: category 1 with sub-category 23 and category 12 with
    // sub-category 3 would otherwise both give "123". The offset is kept per key, so the lookups
    // run once for each combination and not for each printed row. A setting changed while the form
    // exists is therefore not picked up.
    const QString key = catID + QLatin1Char('\t') + subCat;
    auto it = FMixedAge.find(key);
    if (it == FMixedAge.end()) {
        const int years = ByCategory ? LSLookups::GetSubCatMaxReportYears(catID, subCat)
                                     : LSLookups::GetSubCatMaxReportYearsAny(subCat);
        const bool omit = ByCategory ? LSLookups::GetSubCatOmitFirstYear(catID, subCat)
                                     : LSLookups::GetSubCatOmitFirstYearAny(subCat);
        it = FMixedAge.insert(key, StockReturnModel::MixedAgeOffset(years, omit));
    }
    return *it;
}

// The label is taken relative to the calendar year of the end date, so EndDate must be set before
// any row prints. QuvoLayout() chooses the style of the label.
QString TMatedMobsForm12::YearLabelOfRow() const
{
    return StockReturnModel::YearLabel(Qry->FieldByName(QStringLiteral("YearVal"))->AsString(),
                                       SysUtils::YearOf(EndDate), MixedAgeOfRow(true), QuvoLayout());
}

// Names the herd from the row the query stands on when the title prints. Forms without lblHerd are
// passed over, as is a closed or empty query, which has no row to read.
void TMatedMobsForm12::TitleBeforePrint(TQRCustomBand *, bool &)
{
    if (lblHerd && Qry->Active() && !Qry->IsEmpty())
        lblHerd->SetCaption(QStringLiteral("Herd: ") + Qry->FieldByName(QStringLiteral("Category"))->AsString());
}

// ---- TTarrowindStockReturn, TfrmStockReturn

TTarrowindStockReturn::TTarrowindStockReturn(const QString &Caption) : TMatedMobsForm12(Caption) {}

// FormCreate sets its group headings by position: "DETAILS FROM S.M.A." over columns 1 and 2,
// "SUBTRACTION" over columns 3 and 4, counting from 0. Moving, adding or removing a column means
// adjusting those positions and the divisor 12 there.
std::vector<TStockReturnColumn> TTarrowindStockReturn::Columns() const
{
    return {{QStringLiteral("OPENING STOCK FOR MONTH"), QStringLiteral("SumOfOpening")},
            {QStringLiteral("Transfers In"), QStringLiteral("SumOfTransfersIn")},
            {QStringLiteral("   Purchases"), QStringLiteral("SumOfPurchases")},
            {QStringLiteral("Transfers Out"), QStringLiteral("SumOfTransfersOut")},
            {QStringLiteral("         Sales"), QStringLiteral("SumOfSales")},
            {QStringLiteral("   Brandings"), QStringLiteral("SumOfBirths")},
            {QStringLiteral(" Re- Muster"), QStringLiteral("SumOfRecoveries")},
            {QStringLiteral("Re-class from"), QStringLiteral("SumofReclassFrom")},
            {QStringLiteral("Re-class to"), QStringLiteral("SumOfReclassTo")},
            {QStringLiteral("        Rations"), QStringLiteral("SumOfRations")},
            {QStringLiteral("     Mortality"), QStringLiteral("SumOfDeaths")},
            {QStringLiteral("CLOSING STOCK"), QStringLiteral("SumOfClosing")}};
}

void TTarrowindStockReturn::FormCreate()
{
    TMatedMobsForm12::FormCreate();
    // Group headings over the incoming and the outgoing columns.
    ColHead->SetHeight(56);
    // The column headings move from 3 to 19 and, being 34 high, end at 53 within the new height of
    // 56. This must come before the group headings are added, or they would be pushed down too.
    for (TQRPrintable *p : ColHead->Printables())
        p->SetTop(p->Top() + 16);
    // With a heading band 776 wide a column takes 60, so this heading starts at 56 + 60 = 116 and
    // spans 120, the width of two columns.
    lblDetailsFromSMA = AddLabel(ColHead, QStringLiteral("lblDetailsFromSMA"), QStringLiteral("DETAILS FROM S.M.A."),
                                 kYearWidth + (ColHead->Width() - kYearWidth) / 12, 2,
                                 2 * ((ColHead->Width() - kYearWidth) / 12));
    lblSubtraction = AddLabel(ColHead, QStringLiteral("lblSubtraction"), QStringLiteral("SUBTRACTION"),
                              kYearWidth + 3 * ((ColHead->Width() - kYearWidth) / 12), 2,
                              2 * ((ColHead->Width() - kYearWidth) / 12));
    for (TQRLabel *l : {lblDetailsFromSMA, lblSubtraction})
        l->SetAlignment(taCenter);
    // No totals by sex on this return. The height goes to zero as well so that the band leaves no
    // gap.
    PdkFooter->SetEnabled(false);
    PdkFooter->SetHeight(0);
    // Has to follow the inherited FormCreate, which makes the bands it switches off.
    HideYearToDate();
    lblSubCatTotal->SetCaption(QStringLiteral("Total"));
    // The label is placed at the old bottom edge of the title and the band is then made 20 higher
    // to hold it; swapping the two steps would put the label below the band.
    lblHerd = AddLabel(Title, QStringLiteral("lblHerd"), QString(), 0, Title->Height(), 300);
    Title->SetHeight(Title->Height() + 20);
}

TfrmStockReturn::TfrmStockReturn() : TTarrowindStockReturn(QStringLiteral("Stock Return")) {}

// The same return with the heading over the incoming columns left blank.
void TfrmStockReturn::FormCreate()
{
    TTarrowindStockReturn::FormCreate();
    lblDetailsFromSMA->SetCaption(QString());
}

// ---- Run

namespace StockReturnForms {

// Builds and shows the return, or prepares it for a composite report. With ForComposite the form
// comes back with its query open and unprinted, and the caller owns it. Otherwise the report is
// previewed, the query closed and nullptr returned, so a null result does not mean failure.
std::unique_ptr<TMatedMobsForm12> RunStockReturnReport(const QStringList &Categories, const QString &TitleSuffix,
                                                       bool ForComposite, int ReportStyle, int YearBasis,
                                                       bool HideYearToDate, TDateTime Start, TDateTime End)
{
    const bool quvo = LSSettings::IsQuvoClient();
    std::unique_ptr<TMatedMobsForm12> form;
    if (quvo)
        form = T_StdListingForm::Create<TMatedMobsForm12>();
    else
        form = T_StdListingForm::Create<TfrmStockReturn>();
    Global::BeginBusyCursor();
    // Lowers the busy cursor if the build or the opening of the query throws. Both normal ways out
    // dismiss the guard and lower the cursor themselves.
    auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    const QString title = form->Caption() + TitleSuffix;
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    // Must be in place before anything prints: the year labels need EndDate, and the year-to-date
    // rows also need YearBasis and CategoryList.
    form->StartDate = Start;
    form->EndDate = End;
    form->YearBasis = YearBasis;
    form->ReportStyle = ReportStyle;
    form->CategoryList = Categories;
    if (HideYearToDate)
        form->HideYearToDate();
    // The listing SQL is given the report style only, so the categories and dates can affect its
    // rows only through this build. It therefore has to run before the query opens.
    StockReturnBuild::TPeriod period{Categories, Start, End};
    if (quvo)
        StockReturnBuild::BuildQuvoStockReturn(period);
    else
        StockReturnBuild::BuildStandardStockReturn(period);
    form->Qry->SetSQL(StockReturnModel::ListingSQL(ReportStyle));
    dbUtil::SafeOpenDataset(form->Qry, dbUtil::ooReRaise);
    if (ForComposite) {
        busy.dismiss();
        Global::EndBusyCursor();
        return form;
    }
    // The cursor is lowered before the preview, so the user does not read the report under a busy
    // cursor.
    busy.dismiss();
    Global::ResetBusyCursor();
    form->QR.Preview();
    form->Qry->Close();
    return nullptr;
}

void ShowStockReturnReport()
{
    auto form = T_ReportSelector::Create<TfrmStockReturnSel>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace StockReturnForms

// ---- TfrmStockReturnSel

TfrmStockReturnSel::TfrmStockReturnSel(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("frmStockReturnSel"));
    setWindowTitle(QStringLiteral("Stock Return Report"));
    SelectorKind = 4;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    cbReportList->addItem(QStringLiteral("Stock Return Report"));
    // One category at a time, so SelectedCategories gives at most one name, and the first name is
    // what the year-to-date rows use.
    AvailableItems->setSelectionMode(QAbstractItemView::SingleSelection);
    GrpReportDateType->Item(0)->setText(QStringLiteral("Generate Report for Selected Month and Year"));
    GrpReportDateType->Item(1)->setText(QStringLiteral("Generate Report between Two Dates"));
    grpYearSelection->setTitle(QStringLiteral("Report for Month and Year..."));
    YearList->hide();
    for (QWidget *w : {static_cast<QWidget *>(Select3), static_cast<QWidget *>(DeselectAll3),
                       static_cast<QWidget *>(Invert3)})
        w->hide();
    cbMonth = new QComboBox(grpYearSelection);
    cbMonth->setObjectName(QStringLiteral("cbMonth"));
    cbMonth->setGeometry(10, 24, 150, 24);
    // The names must stay in calendar order, since the month number is taken as the list index
    // plus 1.
    for (const QString &m : SysUtils::FormatSettings().LongMonthNames)
        cbMonth->addItem(m);
    seYear = new QSpinBox(grpYearSelection);
    seYear->setObjectName(QStringLiteral("seYear"));
    seYear->setGeometry(170, 24, 80, 24);
    // The range is set before the value because a QSpinBox stops at 99 by default and would cut a
    // year down to that. A proposed year outside 1998 to 2050 is moved to the nearer limit.
    seYear->setRange(1998, 2050);
    int month = 1, year = 2000;
    // Today's date decides the month offered first. Months count from 1 here and from 0 in the
    // combo box, hence the subtraction below.
    StockReturnModel::ProposedMonth(LSJobServices::GetTodaysDate(), month, year);
    cbMonth->setCurrentIndex(month - 1);
    seYear->setValue(year);
    TheStory->setText(QStringLiteral(
        "This report lists stock numbers at the start and end of your selected period showing totals for each age "
        "group and lists reasons for number changes for the nominated period."));
}

void TfrmStockReturnSel::FormCreate()
{
    T_ReportSelector::FormCreate();
    // The base set-up starts every selector at paddocks.
    SelectorKind = 4;
    grpSelect_1->setTitle(QStringLiteral("Step &2 : Select Category"));
    grpSelect_2->hide();
    FullorSummary->hide();
}

// Replaces whatever the base put in the list with the categories. Clearing first also keeps a
// repeated call from listing them twice. The ID is stored with each item, though the report itself
// is run by name.
void TfrmStockReturnSel::PrepareSelections(bool Reload, bool Second)
{
    T_ReportSelector::PrepareSelections(Reload, Second);
    AvailableItems->clear();
    for (const LSLookups::TLookupItem &i : LSPickLists::FillCategoryList()) {
        auto *item = new QListWidgetItem(i.Text, AvailableItems);
        item->setData(Qt::UserRole, i.ID);
    }
}

// Opens with the first category chosen and the month mode set, so the report can be run at once.
void TfrmStockReturnSel::FormShow()
{
    T_ReportSelector::FormShow();
    grpSelect_2->hide();
    if (AvailableItems->count() > 0)
        AvailableItems->setCurrentRow(0);
    GrpReportDateType->SetItemIndex(0);
    // The click handler is called directly so that the date controls match the mode just set.
    // Arranging comes last, to hide again what the earlier steps may have shown.
    GrpReportDateTypeClick();
    ArrangeSelectionControls();
}

void TfrmStockReturnSel::ArrangeSelectionControls()
{
    T_ReportSelector::ArrangeSelectionControls();
    if (!cbMonth)
        return; // the base's design is still being made
    // The month and year take the season list's place; one category at a time needs no select-all buttons.
    for (QWidget *w : {static_cast<QWidget *>(YearList), static_cast<QWidget *>(Select3),
                       static_cast<QWidget *>(DeselectAll3), static_cast<QWidget *>(Invert3),
                       static_cast<QWidget *>(SelectAll), static_cast<QWidget *>(DeSelectAll),
                       static_cast<QWidget *>(Invert)})
        w->hide();
    // At least 400 wide, with each choice 20 narrower than its group, to make room for the long
    // wording given in the constructor.
    GrpReportDateType->resize(std::max(GrpReportDateType->width(), 400), GrpReportDateType->height());
    for (int i = 0; i < 2; ++i)
        GrpReportDateType->Item(i)->resize(GrpReportDateType->width() - 20, GrpReportDateType->Item(i)->height());
    cbMonth->raise();
    seYear->raise();
}

// The first of the two choices is the month and year, the second the two dates; the order of the
// texts set in the constructor must agree with this.
bool TfrmStockReturnSel::MonthMode() const
{
    return GrpReportDateType->ItemIndex() == 0;
}

// Gives the names as listed, in list order, and an empty list when nothing is selected.
// FillYearToDate turns the name back into an ID.
QStringList TfrmStockReturnSel::SelectedCategories() const
{
    QStringList names;
    for (int i = 0; i < AvailableItems->count(); ++i)
        if (AvailableItems->item(i)->isSelected())
            names << AvailableItems->item(i)->text();
    return names;
}

// Sets all three results in either mode. For March 2024 the combo index is 2, so month 3 goes to
// both the period and the title suffix.
void TfrmStockReturnSel::Period(TDateTime &Start, TDateTime &End, QString &Suffix) const
{
    if (MonthMode()) {
        StockReturnModel::MonthPeriod(cbMonth->currentIndex() + 1, seYear->value(), Start, End);
        Suffix = StockReturnModel::MonthTitleSuffix(cbMonth->currentIndex() + 1, seYear->value(), false);
    } else {
        Start = DatePanel1->FromDate();
        End = DatePanel1->ToDate();
        Suffix = StockReturnModel::PeriodTitleSuffix(Start, End);
    }
}

void TfrmStockReturnSel::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    TDateTime start = 0, end = 0;
    QString suffix;
    Period(start, end, suffix);
    if (MonthMode()) {
        // The month's first and last dates are copied into the date panel, so the panel agrees
        // with the period being reported.
        DatePanel1->SetFromDate(start);
        DatePanel1->SetToDate(end);
    }
    // Year-to-date rows are asked for only in month mode; a free period between two dates is run
    // with them hidden. The returned pointer can be dropped, since a run that is not for a
    // composite returns nullptr.
    StockReturnForms::RunStockReturnReport(SelectedCategories(), suffix, false, 0, 1, !MonthMode(), start, end);
}
