/*
 * Prints two reports whose bands are written by hand: a summary of each paddock season with its
 * crops, applications, weeds and notes, and a list of products consumed with quantities and costs.
 * Both forms give the report engine no data set and set a BandWriter instead, which walks Qry,
 * fills label captions and calls PrintBand. The Show functions create a form, set its selection
 * fields, open Qry, set the title and then preview. Qry therefore has to be open before Preview
 * and stay open until it returns. In the summary, four further queries are reopened for the
 * paddock season in hand.
 */
#include "vek/cropreports/forms/PaddockSummary.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/cropreports/PaddockSummary.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

#include <QScopeGuard>

using namespace PaddockSummary;

namespace {

// Right is meant for figures, which then line up under headings made with the same flag.
TQRLabel *Text(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Top, int Width,
               bool Right = false)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, Caption, Left, Top, Width);
    if (Right)
        l->SetAlignment(taRightJustify);
    return l;
}

void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

// A column the query doesn't have and a null value both read as empty text. This lets one routine
// read rows from the season and the budget queries without first checking their columns.
QString Str(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Missing and null values read as 0, so they add nothing to a sum; the ID columns are read this
// way too.
double Float(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

QString F2(double V)
{
    return SysUtils::Format(QStringLiteral("%.2f"), {V});
}

// The caller owns the query, which comes without SQL and closed.
std::unique_ptr<TovQuery> DataQuery()
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    return q;
}

// These forms print only bands they write themselves, so the standard ones are switched off.
// ColHead is left out of the list because each form sets its own height for it.
void DisableFrameworkBands(T_StdListingForm &F)
{
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(F.Details), static_cast<TQRCustomBand *>(F.PdkFooter),
                             static_cast<TQRCustomBand *>(F.Footer), static_cast<TQRCustomBand *>(F.Summary),
                             static_cast<TQRCustomBand *>(F.QRGroup2), static_cast<TQRCustomBand *>(F.PdkGroup),
                             static_cast<TQRCustomBand *>(F.ProjectFooter)})
        b->SetEnabled(false);
    F.DisableBusinessUnitGroup();
}

} // namespace

// The bands and labels are made once and used again for every row, so captions have to be set
// before the PrintBand that shows them.
TMC_SummaryRep::TMC_SummaryRep() : T_StdListingForm(QStringLiteral("Paddock Summary Report"))
{
    QR.SetOrientation(poPortrait);
    // With no data set the engine doesn't step through rows; WriteBands does, and it decides which
    // bands appear and in which order.
    QR.SetDataSet(nullptr);
    DisableFrameworkBands(*this);
    // Kept as a thin strip, since the headings of this report come on bands of their own in the
    // middle of the page.
    ColHead->SetHeight(1);

    grpPdkSeason = new TQRBand(&QR, rbSubDetail, QStringLiteral("PdkGroup"));
    grpPdkSeason->SetHeight(24);
    grpPdkSeason->Frame().DrawTop = true;
    lblPdk = Text(grpPdkSeason, QStringLiteral("lblPdk"), QString(), 0, 4, 200);
    Bold(lblPdk);
    lblFarm = Text(grpPdkSeason, QStringLiteral("lblFarm"), QString(), 210, 4, 200);
    lblYear = Text(grpPdkSeason, QStringLiteral("lblYear"), QString(), 420, 4, 60);
    Bold(lblYear);
    lblSize = Text(grpPdkSeason, QStringLiteral("lblSize"), QString(), 490, 4, 120, true);

    qrCropHead = new TQRBand(&QR, rbSubDetail, QStringLiteral("qrCropHead"));
    qrCropHead->SetHeight(18);
    const char *const heads[] = {"Year", "Crop", "Variety", "Code", "Yield", "Area", "Units", "Herbicide Groups"};
    const int lefts[] = {0, 40, 140, 240, 280, 340, 400, 480};
    const int widths[] = {38, 98, 98, 38, 58, 58, 78, 220};
    // The three arrays are read by one index and the detail loop below uses the same positions, so
    // a new column needs an entry in every array here and there and a higher bound in both loops.
    // Indexes 4 and 5, Yield and Area, are right-aligned.
    for (int i = 0; i < 8; ++i)
        Bold(Text(qrCropHead, QStringLiteral("lblCH%1").arg(i), QLatin1String(heads[i]), lefts[i], 1, widths[i], i == 4 || i == 5));
    qrCropDetail = new TQRBand(&QR, rbSubDetail, QStringLiteral("qrCropDetail"));
    qrCropDetail->SetHeight(16);
    // Holds the addresses of the label members, so the loop can assign them. The order has to
    // match the headings: entry 4 is the yield and lands under "Yield".
    TQRLabel **cols[] = {&lblCYear, &lblCCrop, &lblCVariety, &lblCCode, &lblCYield, &lblCArea, &lblCUnits, &lblCGroups};
    const char *const names[] = {"lblCYear", "lblCCrop", "lblCVariety", "lblCCode", "lblCYield", "lblCArea", "lblCUnits", "lblCGroups"};
    for (int i = 0; i < 8; ++i)
        *cols[i] = Text(qrCropDetail, QLatin1String(names[i]), QString(), lefts[i], 1, widths[i], i == 4 || i == 5);

    TimngHeader = new TQRBand(&QR, rbSubDetail, QStringLiteral("TimngHeader"));
    TimngHeader->SetHeight(20);
    Bold(Text(TimngHeader, QStringLiteral("lblTimingHead"), QStringLiteral("Timing "), 0, 3, 150));
    Bold(Text(TimngHeader, QStringLiteral("lblProductHead"), QStringLiteral("Product"), 155, 3, 200));
    Bold(Text(TimngHeader, QStringLiteral("lblRateHead"), QStringLiteral("Rate"), 360, 3, 60, true));
    Bold(Text(TimngHeader, QStringLiteral("lblCostHead"), QStringLiteral("Cost/Ha"), 520, 3, 80, true));
    info = new TQRBand(&QR, rbSubDetail, QStringLiteral("info"));
    info->SetHeight(16);
    lblTiming = Text(info, QStringLiteral("lblTiming"), QString(), 0, 1, 150);
    lblItem = Text(info, QStringLiteral("lblItem"), QString(), 155, 1, 200);
    lblRate = Text(info, QStringLiteral("lblRate"), QString(), 360, 1, 60, true);
    lblUnit = Text(info, QStringLiteral("lblUnit"), QString(), 425, 1, 90);
    lblCostHa = Text(info, QStringLiteral("lblCostHa"), QString(), 520, 1, 80, true);
    lblCropCode = Text(info, QStringLiteral("lblCropCode"), QString(), 610, 1, 30);
    // The label gets its caption for every application but is disabled, so the code doesn't print.
    lblCropCode->SetEnabled(false);
    CostFooter = new TQRBand(&QR, rbSubDetail, QStringLiteral("CostFooter"));
    CostFooter->SetHeight(18);
    CostFooter->Frame().DrawTop = true;
    lblTotalCostHa = Text(CostFooter, QStringLiteral("lblTotalCostHa"), QString(), 520, 2, 80, true);
    Bold(lblTotalCostHa);

    WeedsHeader = new TQRBand(&QR, rbSubDetail, QStringLiteral("WeedsHeader"));
    WeedsHeader->SetHeight(20);
    Bold(Text(WeedsHeader, QStringLiteral("lblWeedsHead"), QStringLiteral("Weeds Present"), 0, 3, 200));
    Weeds = new TQRBand(&QR, rbSubDetail, QStringLiteral("Weeds"));
    Weeds->SetHeight(16);
    lblWeed = Text(Weeds, QStringLiteral("lblWeed"), QString(), 10, 1, 250);
    lblWeedComment = Text(Weeds, QStringLiteral("lblWeedComment"), QString(), 270, 1, 330);

    grpFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("PdkFooterNotes"));
    grpFooter->SetHeight(40);
    Bold(Text(grpFooter, QStringLiteral("lblComments"), QStringLiteral("General Comments"), 0, 3, 200));
    notes = new TQRMemo(grpFooter, QStringLiteral("notes"));
    // The height of 15 is a start only; the memo stretches with its lines and wraps them at the
    // band's width.
    notes->SetBounds(0, 20, grpFooter->Width(), 15);
    notes->SetAutoStretch(true);
    notes->SetWordWrap(true);

    // Four separate queries, because FGroups is reopened for each line while FHistory is still
    // being walked; sharing one would end the outer loop.
    FHistory = DataQuery();
    FApplications = DataQuery();
    FWeeds = DataQuery();
    FGroups = DataQuery();
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

TMC_SummaryRep::~TMC_SummaryRep() = default;

void TMC_SummaryRep::QRStartReport()
{
    T_StdListingForm::QRStartReport();
}

void TMC_SummaryRep::WriteBands()
{
    // Closes the detail queries after the last paddock and also when writing a band throws.
    const auto close = qScopeGuard([this] {
        for (TovQuery *q : {FHistory.get(), FApplications.get(), FWeeds.get(), FGroups.get()})
            q->Close();
    });
    // Qry holds more seasons than were asked for, so the rows are matched by key here. A budget
    // run takes every row, as its SQL already limits them; with no budget and no keys nothing is
    // printed.
    for (Qry->First(); !Qry->Eof(); Qry->Next())
        if (BudgetID != 0 || Keys.contains(Key(Str(Qry, QStringLiteral("Pdk")), Str(Qry, QStringLiteral("Farm")),
                                                Str(Qry, QStringLiteral("Year")))))
            PaddockSeason(Qry);
}

// Prints one paddock season from top to bottom. Crops, applications and weeds each catch their own
// errors, so a query that fails is reported and the remaining sections still print.
void TMC_SummaryRep::PaddockSeason(TDataSet *Row)
{
    const QString pdk = Str(Row, QStringLiteral("Pdk")), farm = Str(Row, QStringLiteral("Farm")),
                  season = Str(Row, QStringLiteral("Year"));
    const int pdkID = int(Float(Row, QStringLiteral("PdkID"))), client = int(Float(Row, QStringLiteral("ClientID")));
    lblPdk->SetCaption(pdk);
    lblFarm->SetCaption(farm);
    lblYear->SetCaption(season);
    // Optional decimals: 12.50 prints as 12.5 and a missing size as 0.
    lblSize->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.##"), Float(Row, QStringLiteral("Size"))));
    QR.PrintBand(grpPdkSeason);

    // Crop history, each line with the season's herbicide groups.
    try {
        FHistory->Close();
        FHistory->SetSQL(BudgetID != 0 ? BudgetCropHistorySQL(pdkID, client, season, BudgetID)
                                       : CropHistorySQL(pdkID, client, season));
        FHistory->Open();
        // The heading comes only when there are lines to go under it; the weeds below follow the
        // same rule.
        if (!FHistory->IsEmpty())
            QR.PrintBand(qrCropHead);
        for (FHistory->First(); !FHistory->Eof(); FHistory->Next()) {
            const QString year = Str(FHistory.get(), QStringLiteral("Year"));
            lblCYear->SetCaption(year);
            lblCCrop->SetCaption(Str(FHistory.get(), QStringLiteral("Crop")));
            lblCVariety->SetCaption(Str(FHistory.get(), QStringLiteral("Variety")));
            lblCCode->SetCaption(Str(FHistory.get(), QStringLiteral("CropCode")));
            lblCYield->SetCaption(F2(Float(FHistory.get(), QStringLiteral("AvgYield"))));
            lblCArea->SetCaption(F2(Float(FHistory.get(), QStringLiteral("Area"))));
            lblCUnits->SetCaption(Str(FHistory.get(), QStringLiteral("HarvestUnitShort")) + QStringLiteral(" / ") +
                                  Str(FHistory.get(), QStringLiteral("HarvestUnitPerShort")));
            QStringList groups;
            FGroups->Close();
            // Asks by the year of this history line, not by the season being printed, and by the
            // farm and paddock names instead of their IDs.
            FGroups->SetSQL(HerbGroupsSQL(farm, pdk, year));
            FGroups->Open();
            for (FGroups->First(); !FGroups->Eof(); FGroups->Next())
                groups << Str(FGroups.get(), QStringLiteral("Grp"));
            lblCGroups->SetCaption(HerbGroupsText(groups));
            QR.PrintBand(qrCropDetail);
        }
    } catch (...) {
        // Lines printed before the error stay on the page.
        Errors::ShowErrorTrapDataSet(std::current_exception(), FHistory.get(), QStringLiteral("TMC_SummaryRep.qrCropDetailBeforePrint"));
    }

    // Applications, their timing against the planting date printed once per run of equal timings.
    const TDateTime planting =
        dbUtil::GetSQLDateTime(BudgetID != 0 ? BudgetPlantingSQL(pdkID, BudgetID) : PlantingSQL(pdkID, season),
                               dbUtil::CurrentDataAlias, 0);
    // Declared outside the try block, so costs added up before an error still reach the footer.
    double total = 0;
    try {
        FApplications->Close();
        FApplications->SetSQL(ApplicationsSQL(BudgetID != 0));
        // The SQL has either a BudgetID or a Yr parameter, depending on the flag given to
        // ApplicationsSQL. This test has to agree with that flag, or a parameter is asked for that
        // the statement doesn't have.
        if (BudgetID != 0)
            FApplications->ParamByName(QStringLiteral("BudgetID")).SetAsInteger(BudgetID);
        else
            FApplications->ParamByName(QStringLiteral("Yr")).SetAsString(season);
        FApplications->ParamByName(QStringLiteral("PdkID")).SetAsInteger(pdkID);
        FApplications->ParamByName(QStringLiteral("AClientID")).SetAsInteger(client);
        FApplications->Open();
        QString previous;
        // The heading waits for the first application, so a paddock without applications shows
        // none.
        bool header = false;
        for (FApplications->First(); !FApplications->Eof(); FApplications->Next()) {
            if (!header) {
                QR.PrintBand(TimngHeader);
                header = true;
            }
            // Undoes the zero width that a repeated timing left behind on the row before.
            lblTiming->SetWidth(150);
            TField *date = FApplications->FindField(QStringLiteral("TheDate"));
            if (date && !date->IsNull()) {
                const QString timing = TimingText(date->AsDateTime(), planting, Str(FApplications.get(), QStringLiteral("Stage")));
                lblTiming->SetCaption(timing);
                // A run of equal timings shows its timing once.
                if (timing == previous) {
                    lblTiming->SetWidth(0);
                    lblTiming->SetCaption(QString());
                }
                // Only neighbours are compared: timings A, A, B, A print as A, blank, B, A. The
                // order of the query's rows therefore decides how often a timing shows. The
                // variable starts empty for each paddock, so the first one isn't hidden because of
                // the paddock before.
                previous = timing;
            }
            const double costHa = Float(FApplications.get(), QStringLiteral("CostPerHa"));
            // An application without a cost adds 0 but still gets its line.
            total += costHa;
            lblItem->SetCaption(Str(FApplications.get(), QStringLiteral("Item")));
            lblRate->SetCaption(F2(Float(FApplications.get(), QStringLiteral("Rate"))));
            lblUnit->SetCaption(Str(FApplications.get(), QStringLiteral("Unit")));
            lblCostHa->SetCaption(SysUtils::Format(QStringLiteral("%m"), {costHa}));
            lblCropCode->SetCaption(Str(FApplications.get(), QStringLiteral("CropCode")));
            QR.PrintBand(info);
        }
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FApplications.get(), QStringLiteral("TMC_SummaryRep.Applications"));
    }
    // Applications that cost nothing in total leave the footer out.
    if (total > 0) {
        lblTotalCostHa->SetCaption(SysUtils::Format(QStringLiteral("%m"), {total}));
        QR.PrintBand(CostFooter);
    }

    // Weeds present.
    try {
        FWeeds->Close();
        FWeeds->SetSQL(WeedsSQL());
        // The parameter is called Pdk but takes the paddock's ID, not its name.
        FWeeds->ParamByName(QStringLiteral("Pdk")).SetAsInteger(pdkID);
        FWeeds->ParamByName(QStringLiteral("Yr")).SetAsString(season);
        FWeeds->ParamByName(QStringLiteral("AClientID")).SetAsInteger(client);
        FWeeds->Open();
        if (!FWeeds->IsEmpty())
            QR.PrintBand(WeedsHeader);
        for (FWeeds->First(); !FWeeds->Eof(); FWeeds->Next()) {
            lblWeed->SetCaption(Str(FWeeds.get(), QStringLiteral("Item")) + QStringLiteral(" ") +
                                Str(FWeeds.get(), QStringLiteral("Reading")).trimmed());
            lblWeedComment->SetCaption(Str(FWeeds.get(), QStringLiteral("Comment")).trimmed());
            QR.PrintBand(Weeds);
        }
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FWeeds.get(), QStringLiteral("TMC_SummaryRep.Weeds"));
    }

    const QString text = Str(Row, QStringLiteral("Notes")).trimmed();
    // Splitting an empty text would give one blank line, so no notes means an empty list. The
    // footer and its "General Comments" heading print either way.
    notes->SetLines(text.isEmpty() ? QStringList() : text.split(u'\n'));
    QR.PrintBand(grpFooter);
}

TConsumablesReportForm::TConsumablesReportForm() : T_StdListingForm(QStringLiteral("Products Consumed"))
{
    QR.SetOrientation(poPortrait);
    // As in the summary, WriteBands walks the rows in place of the engine.
    QR.SetDataSet(nullptr);
    DisableFrameworkBands(*this);
    ColHead->SetHeight(18);
    Bold(Text(ColHead, QStringLiteral("lblProductHead"), QStringLiteral("Product"), 10, 1, 250));
    Bold(Text(ColHead, QStringLiteral("lblQtyHead"), QStringLiteral("Total Units"), 270, 1, 90, true));
    Bold(Text(ColHead, QStringLiteral("lblCostHead"), QStringLiteral("Cost"), 480, 1, 100, true));
    grpType = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpType"));
    grpType->SetHeight(20);
    lblType = Text(grpType, QStringLiteral("lblType"), QString(), 0, 3, 300);
    Bold(lblType);
    // Despite its band type it isn't tied to a group of the engine; WriteBands prints it once for
    // each finished product.
    ProductFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("ProductFooter"));
    ProductFooter->SetHeight(16);
    lblProduct = Text(ProductFooter, QStringLiteral("lblProduct"), QString(), 10, 1, 250);
    lblQty = Text(ProductFooter, QStringLiteral("lblQty"), QString(), 270, 1, 90, true);
    lblLongUnit = Text(ProductFooter, QStringLiteral("lblLongUnit"), QString(), 365, 1, 110);
    lblCost = Text(ProductFooter, QStringLiteral("lblCost"), QString(), 480, 1, 100, true);
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

// With neither keys nor a season every row counts, which is how ShowProductsConsumedReport runs.
// Otherwise both must match, so a season without keys lets nothing through. The keys have the form
// "Top: Home", paddock first, with a colon and one blank.
bool TConsumablesReportForm::Passes() const
{
    if (Keys.isEmpty() && Season.isEmpty())
        return true;
    return Keys.contains(Str(Qry, QStringLiteral("Pdk")) + QStringLiteral(": ") + Str(Qry, QStringLiteral("Farm"))) &&
           Str(Qry, QStringLiteral("Year")) == Season;
}

void TConsumablesReportForm::WriteBands()
{
    // One line per product: the detail rows are summed under their product, the products under their type.
    QString type, product, unit;
    // open means that a product has sums not yet printed. typeShown marks that a type heading is
    // out; without it, a first row with an empty SortOrder would equal the empty start value and
    // get no heading.
    bool open = false, typeShown = false;
    double qty = 0, cost = 0;
    // Prints the product in hand, if there is one, and marks it as done. That makes it harmless to
    // call twice in a row, as happens when type and product change on the same row.
    const auto flush = [&] {
        if (!open)
            return;
        lblProduct->SetCaption(product);
        lblQty->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########.###"), qty));
        lblLongUnit->SetCaption(unit);
        // A cost of zero or below prints blank.
        lblCost->SetCaption(SysUtils::FormatFloat(QStringLiteral("$#########.00; ; "), cost));
        QR.PrintBand(ProductFooter);
        open = false;
    };
    for (Qry->First(); !Qry->Eof(); Qry->Next()) {
        if (!Passes())
            continue;
        const QString rowType = Str(Qry, QStringLiteral("SortOrder")), rowProduct = Str(Qry, QStringLiteral("Consumable"));
        // The break is on SortOrder while the heading shows Type, so rows of one type need the
        // same SortOrder and have to stand together.
        if (!typeShown || rowType != type) {
            // The last product of the old type has to print before the new heading. It also closes
            // that product, so one of the same name under the new type starts its own line.
            flush();
            type = rowType;
            lblType->SetCaption(Str(Qry, QStringLiteral("Type")));
            QR.PrintBand(grpType);
            typeShown = true;
        }
        // Rows A 2, A 3, B 1 give A 5 when B arrives and B 1 at the end. Only neighbouring rows
        // are added up, so a product whose rows are scattered within a type would print more than
        // once.
        if (!open || rowProduct != product) {
            flush();
            product = rowProduct;
            // The unit is taken from the product's first row; quantities are added without
            // converting units.
            unit = Str(Qry, QStringLiteral("LongUnit"));
            qty = cost = 0;
            open = true;
        }
        qty += Float(Qry, QStringLiteral("Qty"));
        cost += Float(Qry, QStringLiteral("TotCst"));
    }
    // No further row follows to push out the last product, so it is printed here. With no rows at
    // all this does nothing.
    flush();
}

void ShowPaddockSummaryReport(const QStringList &Keys)
{
    Global::BeginBusyCursor();
    // Covers the paths that leave before the reset ahead of the preview.
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    auto form = T_StdListingForm::Create<TMC_SummaryRep>();
    form->Keys = Keys;
    form->Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    // Fetches the seasons of the current client; the keys are applied later, row by row, in
    // WriteBands.
    form->Qry->SetSQL(PaddockSeasonsSQL(AppContext::CurrentClientID));
    dbUtil::SafeOpenDataset(form->Qry);
    // Declared after the form, so it closes the query before the form is destroyed, whether
    // Preview returns or throws.
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    // The title takes the year of the first matching row only, even when the keys span several
    // years; without a match it stays as it was. Leaving the query in mid-list is fine, as
    // WriteBands starts again from First.
    for (form->Qry->First(); !form->Qry->Eof(); form->Qry->Next())
        if (Keys.contains(Key(Str(form->Qry, QStringLiteral("Pdk")), Str(form->Qry, QStringLiteral("Farm")),
                              Str(form->Qry, QStringLiteral("Year"))))) {
            form->QRTitle->SetCaption(form->Caption() + QStringLiteral(" - ") + Str(form->Qry, QStringLiteral("Year")));
            break;
        }
    Global::ResetBusyCursor();
    form->QR.Preview();
}

// BudgetID must not be 0: the form reads 0 as a run by keys, and since none are set here it would
// print no paddocks.
void ShowBudgetPaddockSummaryReport(int BudgetID)
{
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    auto form = T_StdListingForm::Create<TMC_SummaryRep>();
    form->BudgetID = BudgetID;
    form->Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    form->Qry->SetSQL(BudgetPaddockSeasonsSQL(BudgetID, AppContext::CurrentClientID));
    dbUtil::SafeOpenDataset(form->Qry);
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    // The budget's name is looked up only when the query is open and has rows; otherwise the
    // standard title stays.
    if (form->Qry->Active() && !form->Qry->IsEmpty())
        form->QRTitle->SetCaption(form->Caption() + QStringLiteral(" - ") + QStringLiteral("Budget") + QStringLiteral(" : ") +
                                  PABR::GetPABRValue(QStringLiteral("PABRName"), PABR::BuildPABRIDWhere(BudgetID), QString(), true)
                                      .toString());
    Global::ResetBusyCursor();
    form->QR.Preview();
}

// The selection is made wholly by the SQL. Season goes into the statement and the title but not
// into the form, whose empty Keys and Season let every row through Passes.
void ShowProductsConsumedReport(int PABRID, const QString &BudgetName, int Kind, int Season, TDateTime FromDate,
                                TDateTime ToDate)
{
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    auto form = T_StdListingForm::Create<TConsumablesReportForm>();
    form->QRTitle->SetCaption(ProductsTitle(form->QRTitle->Caption(), Kind, BudgetName, Season, FromDate, ToDate));
    form->Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    form->Qry->SetSQL(ProductsSQL(AppContext::CurrentClientID, PABRID, Kind, Season, FromDate, ToDate));
    dbUtil::SafeOpenDataset(form->Qry);
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    Global::ResetBusyCursor();
    form->QR.Preview();
}

// The caller's SQL may return more than is wanted, since Passes narrows the rows by Keys and
// Season. It has to supply Pdk, Farm and Year for that; a column left out reads as empty text and
// matches no proper key or season.
void ShowProductsConsumedSummary(const QString &SQL, const QString &Season, const QStringList &Keys)
{
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    auto form = T_StdListingForm::Create<TConsumablesReportForm>();
    form->Keys = Keys;
    form->Season = Season;
    QString title = form->Caption();
    // Season 2024 turns "Products Consumed" into "Products Consumed 2024 (Summary)", while 9999
    // gives "Products Consumed (Summary)".
    if (Season != QLatin1String("9999"))
        title += QStringLiteral(" ") + Season;
    form->QRTitle->SetCaption(title + QStringLiteral(" ") + QStringLiteral("(Summary)"));
    form->Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    form->Qry->SetSQL(SQL);
    dbUtil::SafeOpenDataset(form->Qry);
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    Global::ResetBusyCursor();
    form->QR.Preview();
}
