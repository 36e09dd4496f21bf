/*
 * Prints the stock notice of one job in one of two layouts: TSANRep in client-company mode, and
 * otherwise TSMARep, which inherits its queries and replaces its bands. The constructors only
 * build bands and SQL; Setup then stores the job and company wording, and OpenQueries fills the
 * queries. PrintSANForJob runs these steps and starts the preview, where QRStartReport opens the
 * queries again and the band writer calls WriteBands. No data set drives the report: WriteBands
 * decides which bands print and in what order, while the texts read the current row of the query
 * they are bound to.
 */
#include "vek/reports/forms/SANReport.h"

#include "lib/ovdata/ovData.h"
#include "platform/report/QRPrepared.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSSettings.h"
#include "vek/reports/forms/ovRepPreview.h"

#include <QScopeGuard>

namespace {

// The mask sections stand for positive, negative and zero values. The last two hold only a space,
// so a count of 12 prints as 12 and a count of 0 leaves the column blank.
const QString CountMask = QStringLiteral("#####; ; ");
const QString WeightMask = QStringLiteral("####; ; ");
const QString NumberMask = QStringLiteral("#########; ; ");

// Points of 0 keeps the default font's own size and changes the weight alone.
QFont BoldFont(double Points = 0)
{
    QFont f = QRPaint::DefaultFont();
    if (Points > 0)
        f.setPointSizeF(Points);
    f.setBold(true);
    return f;
}

TQRLabel *Lbl(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Top, int Width,
              bool Bold = false)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, Caption, Left, Top, Width);
    if (Bold)
        l->SetFont(BoldFont());
    return l;
}

// The query is passed in for each text because one band can mix sources: TotalsBand shows TotalDOA
// from Qry beside Notes from the Notes query. The text is bound to the query object itself, so
// later code may change a query's SQL but must not replace the object.
TQRDBText *Txt(TQRCustomBand *Band, const QString &Name, TDataSet *DataSet, const QString &Field, int Left, int Top,
               int Width, const QString &Mask = QString(), TAlignment Align = taLeftJustify)
{
    TQRDBText *t = T_StdListingForm::AddDBText(Band, Name, Field, Left, Top, Width);
    t->SetDataSet(DataSet);
    t->SetMask(Mask);
    t->SetAlignment(Align);
    return t;
}

TQRShape *Box(TQRCustomBand *Band, const QString &Name, int Left, int Top, int Width, int Height)
{
    auto *s = new TQRShape(Band, Name);
    s->SetBounds(Left, Top, Width, Height);
    s->SetShape(qrsRectangle);
    return s;
}

// A horizontal line is a shape one unit high, so Top is where the line itself falls.
TQRShape *Rule(TQRCustomBand *Band, const QString &Name, int Left, int Top, int Width)
{
    auto *s = new TQRShape(Band, Name);
    s->SetBounds(Left, Top, Width, 1);
    s->SetShape(qrsHorLine);
    return s;
}

// Creating a band here does not place it on the page. Its position comes from the PrintBand calls
// in WriteBands, so a new band needs a call there as well.
TQRBand *SubBand(TQuickRep *Report, const QString &Name, int Height)
{
    auto *b = new TQRBand(Report, rbSubDetail, Name);
    b->SetHeight(Height);
    return b;
}

// A missing field and a null value both give 0, so callers cannot tell them from a stored 0. A
// notice whose SANType is null therefore reads as type 0, the sale.
int IntOf(TDataSet *D, const QString &Name)
{
    TField *f = D->FindField(Name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Head counts of one statistics row whatever way the stock moved.
const QString HeadCount = QStringLiteral(
    "(IIf(IsNull(S.Purchases), 0, S.Purchases) + IIf(IsNull(S.Sales), 0, S.Sales) + "
    "Abs(IIf(IsNull(S.Transfers), 0, S.Transfers)) + Abs(IIf(IsNull(S.Agistments), 0, S.Agistments)))");
// The short name wins when there is one; otherwise the first five characters of the subcategory
// stand in, so "Heifers" without a short name prints as "Heife". StockSQL uses the same text in
// SELECT and GROUP BY, which keeps the two in step.
const QString ClassOf = QStringLiteral(
    "IIf(IsNull(SC.ShortName) OR SC.ShortName = '', Left(SC.SubCategory, 5), SC.ShortName)");
const QString DressedOf = QStringLiteral("IIf(S.DressedorLiveWeight <> 0, 'DW', 'LW')");
// The inner joins drop a statistics row whose mob, subcategory or category is missing, while the
// left join keeps stock with no breed. ClientID is part of the subcategory join so that another
// client's subcategory with the same numbers cannot match and multiply the head count. The filter
// goes by job and client and takes rows with a positive SANID; it does not compare SANID with the
// notice being printed.
const QString StockFrom = QStringLiteral(
    " FROM (((LS_MobStats AS S INNER JOIN LS_MobsList AS M ON S.MobID = M.MobID) INNER JOIN LS_SubCats AS SC ON "
    "(M.SubCatID = SC.SubCatID) AND (M.CatID = SC.CatID) AND (M.ClientID = SC.ClientID)) INNER JOIN LS_Categories "
    "AS C ON SC.CatID = C.CatID) LEFT JOIN QV_Breeds AS B ON S.BreedID = B.BreedID "
    "WHERE (S.JobNo = :Jobno) AND (S.ClientID = :Client) AND (NOT IsNull(S.SANID)) AND (S.SANID > 0)");

// The yards table is joined twice, once for the source and once as QV_Yards_1 for the destination.
// The left joins keep a transport line whose carrier, yard or mode is not filled in. The aliases
// Carrier, Origin and Destination are the field names the column tables in both constructors bind
// to. Invoice adds InvoiceNumber, which only the movement advice shows.
QString TransportSQL(bool Invoice)
{
    return QStringLiteral("SELECT QV_TransportModes.Mode, InvSuppliers.Supplier AS Carrier, QV_Yards.Yard AS Origin, "
                          "QV_Yards_1.Yard AS Destination, QV_Transport.Decks") +
           (Invoice ? QStringLiteral(", QV_Transport.InvoiceNumber") : QString()) +
           QStringLiteral(" FROM (((QV_Transport LEFT JOIN InvSuppliers ON QV_Transport.CarrierID = "
                          "InvSuppliers.SupplierID) LEFT JOIN QV_Yards ON QV_Transport.SourceYardID = QV_Yards.YardID) "
                          "LEFT JOIN QV_Yards AS QV_Yards_1 ON QV_Transport.DestinationYardID = QV_Yards_1.YardID) "
                          "LEFT JOIN QV_TransportModes ON QV_Transport.TransportModeID = QV_TransportModes.ModeID "
                          "WHERE (((QV_Transport.SANID)=:San))");
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The notice advice

TSANRep::TSANRep() : T_StdListingForm(QStringLiteral("STOCK ADVICE NOTICE"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // The report has no driving data set, so it does not step through rows itself; WriteBands
    // walks the queries and prints a band per row.
    QR.SetDataSet(nullptr);
    // These four objects live as long as the form, and the texts created below are bound to them
    // through get(). They must therefore exist before the bands are built.
    for (auto *q : {&Transport, &Charges, &Notes, &Stock}) {
        *q = std::make_unique<TovQuery>();
        (*q)->SetDatabaseName(dbUtil::CurrentDataAlias);
        (*q)->SetRequestLive(false);
    }
    Transport->SetSQL(TransportSQL(false));
    Charges->SetSQL(QStringLiteral(
        "SELECT QV_OtherCharges.OtherCharges, InvSuppliers.Supplier, QV_SANOtherCharges.OCCost AS Cost FROM "
        "(QV_SANOtherCharges LEFT JOIN QV_OtherCharges ON QV_SANOtherCharges.OtherChargeID = "
        "QV_OtherCharges.OtherChargesID) LEFT JOIN InvSuppliers ON QV_SANOtherCharges.OCSupplierID = "
        "InvSuppliers.SupplierID WHERE (((QV_SANOtherCharges.SANID)=:San))"));
    // The parameter here is ASANID, while the transport and charges queries call theirs San.
    // OpenQueries picks the name by query, so renaming one means changing both places.
    Notes->SetSQL(QStringLiteral("Select notes from QV_SAN where SANID = :ASANID"));
    // Only the title of the base's bands is used.
    for (TQRCustomBand *b : std::initializer_list<TQRCustomBand *>{ColHead, PageHeaderBand, PageFooter, Footer, Summary,
                                                                   PdkFooter, Details, QRGroup2, PdkGroup})
        b->SetEnabled(false);
    DisableBusinessUnitGroup();
    // Columns at the right edge are measured back from this width. With a width of 700, the number
    // label starts at 450 and its text at 575, ending at 700.
    const int w = Title->Width();

    NoticeBand = SubBand(&QR, QStringLiteral("NoticeBand"), 112);
    NoticeBand->Frame().DrawTop = NoticeBand->Frame().DrawBottom = true;
    Lbl(NoticeBand, QStringLiteral("lblStation"), QStringLiteral("STATION:"), 0, 6, 70, true);
    Txt(NoticeBand, QStringLiteral("txtStation"), Qry, QStringLiteral("Station"), 75, 6, 330);
    // The caption stays empty until Setup puts the company's short term in it. Labels and texts
    // kept in members are those that Setup, WriteBands or the TSMARep constructor change later.
    lblNumber = Lbl(NoticeBand, QStringLiteral("lblNumber"), QString(), w - 250, 6, 120, true);
    txtNumber = Txt(NoticeBand, QStringLiteral("txtNumber"), Qry, QStringLiteral("SAN No"), w - 125, 6, 125);
    Lbl(NoticeBand, QStringLiteral("lblDate"), QStringLiteral("DATE:"), 0, 26, 70, true);
    Txt(NoticeBand, QStringLiteral("txtDate"), Qry, QStringLiteral("Date"), 75, 26, 150);
    lblTime = Lbl(NoticeBand, QStringLiteral("lblTime"), QStringLiteral("TIME:"), w - 250, 26, 120, true);
    txtTime = Txt(NoticeBand, QStringLiteral("txtTime"), Qry, QStringLiteral("Time"), w - 125, 26, 125);
    lblConsignedFrom = Lbl(NoticeBand, QStringLiteral("lblConsignedFrom"), QStringLiteral("CONSIGNED FROM:"), 0, 46,
                           250, true);
    Txt(NoticeBand, QStringLiteral("txtConsignedFrom"), Qry, QStringLiteral("ConsignedFrom"), 255, 46, w - 255);
    lblTo = Lbl(NoticeBand, QStringLiteral("lblTo"), QStringLiteral("TO:"), 0, 66, 250, true);
    Txt(NoticeBand, QStringLiteral("txtConsignedTo"), Qry, QStringLiteral("ConsignedTo"), 255, 66, w - 255);
    lblWaybill = Lbl(NoticeBand, QStringLiteral("lblWaybill"), QStringLiteral("WAYBILL / PERMIT No:"), 0, 88, 150, true);
    txtWaybill = Txt(NoticeBand, QStringLiteral("txtWaybill"), Qry, QStringLiteral("Waybill"), 155, 88, 200);
    lblVendorDec = Lbl(NoticeBand, QStringLiteral("lblVendorDec"), QStringLiteral("VENDOR DEC No:"), w - 300, 88, 120,
                       true);
    txtVendorDec = Txt(NoticeBand, QStringLiteral("txtVendorDec"), Qry, QStringLiteral("VendorDEC"), w - 175, 88, 175);

    // Transport: the heading always, the columns only over lines.
    TransportHead = SubBand(&QR, QStringLiteral("TransportHead"), 48);
    Lbl(TransportHead, QStringLiteral("lblMovement"), QStringLiteral("PARTICULARS OF MOVEMENT"), 0, 6, 300, true);
    lblTransport = Lbl(TransportHead, QStringLiteral("lblTransport"), QStringLiteral("Transport:"), 0, 26, 100, true);
    const struct {
        const char *Name, *Caption, *Field;
        int Left, Width;
    } transport[] = {{"Mode", "Transport Mode", "Mode", 0, 140},
                     {"Carrier", "Carrier / Drover", "Carrier", 145, 170},
                     {"Origin", "Origin Yards", "Origin", 320, 150},
                     {"Destination", "Destination Yards", "Destination", 475, 150},
                     {"Decks", "No. of Decks", "Decks", w - 85, 85}};
    TransportLine = SubBand(&QR, QStringLiteral("TransportLine"), 18);
    // One table drives both the headings and the line texts, so a column keeps the same left edge
    // and width in the two bands. The headings sit at 44, below the fixed labels at 6 and 26;
    // WriteBands finds them by a top of 40 or more, so moving them above 40 would leave them
    // showing without lines.
    for (const auto &c : transport) {
        Lbl(TransportHead, QStringLiteral("lblT%1").arg(QLatin1String(c.Name)), QLatin1String(c.Caption),
            c.Left, 44, c.Width, true);
        Txt(TransportLine, QStringLiteral("txtT%1").arg(QLatin1String(c.Name)), Transport.get(),
            QLatin1String(c.Field), c.Left, 1, c.Width);
    }
    TransportFoot = SubBand(&QR, QStringLiteral("TransportFoot"), 6);
    Rule(TransportFoot, QStringLiteral("shpTransportRule"), 0, 2, w);

    ChargesHead = SubBand(&QR, QStringLiteral("ChargesHead"), 44);
    Lbl(ChargesHead, QStringLiteral("lblCharges"), QStringLiteral("Other Charges Arranged by Manager:"), 0, 6, 300,
        true);
    ChargeLine = SubBand(&QR, QStringLiteral("ChargeLine"), 18);
    const struct {
        const char *Name, *Caption, *Field;
        int Left, Width;
        bool Money;
    } charges[] = {{"Item", "Charge Item", "OtherCharges", 0, 250, false},
                   {"Supplier", "Supplier", "Supplier", 255, 250, false},
                   {"Cost", "Cost", "Cost", 510, 100, true}};
    for (const auto &c : charges) {
        TQRLabel *h = Lbl(ChargesHead, QStringLiteral("lblC%1").arg(QLatin1String(c.Name)), QLatin1String(c.Caption),
                          c.Left, 25, c.Width, true);
        TQRDBText *t = Txt(ChargeLine, QStringLiteral("txtC%1").arg(QLatin1String(c.Name)), Charges.get(),
                           QLatin1String(c.Field), c.Left, 1, c.Width, c.Money ? QStringLiteral("#,##0.00") : QString());
        // Heading and amount are both aligned right so that the caption stands over the figures.
        if (c.Money) {
            h->SetAlignment(taRightJustify);
            t->SetAlignment(taRightJustify);
        }
    }

    StockHead = SubBand(&QR, QStringLiteral("StockHead"), 66);
    Lbl(StockHead, QStringLiteral("lblStock"), QStringLiteral("PARTICULARS OF STOCK"), 0, 6, 300, true);
    Lbl(StockHead, QStringLiteral("lblGroupNumber"), QStringLiteral("Number"), 0, 28, 100, true)
        ->SetAlignment(taCenter);
    Lbl(StockHead, QStringLiteral("lblGroupDescription"), QStringLiteral("Description"), 105, 28, 230, true)
        ->SetAlignment(taCenter);
    Lbl(StockHead, QStringLiteral("lblGroupWeight"), QStringLiteral("Est. Weight"), 340, 28, 90, true)
        ->SetAlignment(taCenter);
    StockHead->Frame().DrawBottom = true;
    // A null Mask marks a text column. The three columns with a mask are the numeric ones, and the
    // loop below uses the mask as the sign to align them right as well. The Field names must match
    // the aliases in TSANRep::StockSQL.
    const struct {
        const char *Name, *Caption, *Field;
        int Left, Width;
        const QString *Mask;
    } stock[] = {{"Males", "Male", "Males", 0, 48, &CountMask},
                 {"Females", "Female", "Females", 52, 48, &CountMask},
                 {"Breed", "Breed", "Breed", 105, 90, nullptr},
                 {"Class", "Class", "Class", 200, 70, nullptr},
                 {"Age", "Yr. Born", "Age", 275, 60, nullptr},
                 {"Weight", "Kg", "EstWeight", 340, 45, &WeightMask},
                 {"Dressed", "DW/LW", "Dressed", 390, 40, nullptr},
                 {"Price", "Price Details", "PriceDetails", 435, 140, nullptr},
                 {"Comments", "Comments", "Comments", 580, w - 580, nullptr}};
    StockLine = SubBand(&QR, QStringLiteral("StockLine"), 18);
    for (const auto &c : stock) {
        TQRLabel *h = Lbl(StockHead, QStringLiteral("lblS%1").arg(QLatin1String(c.Name)), QLatin1String(c.Caption),
                          c.Left, 47, c.Width, true);
        TQRDBText *t = Txt(StockLine, QStringLiteral("txtS%1").arg(QLatin1String(c.Name)), Stock.get(),
                           QLatin1String(c.Field), c.Left, 1, c.Width, c.Mask ? *c.Mask : QString());
        if (c.Mask) {
            h->SetAlignment(taRightJustify);
            t->SetAlignment(taRightJustify);
        }
    }
    StockFoot = SubBand(&QR, QStringLiteral("StockFoot"), 42);
    StockFoot->Frame().DrawTop = true;
    // The two subtotals repeat the left edges and widths of the Males and Females columns, 0 and
    // 52 with 48 each, so they line up under them. The grand total on the next row spans both
    // columns, from 0 to 100. WriteBands fills in the captions once the lines have been added up.
    lblMalesTotal = Lbl(StockFoot, QStringLiteral("lblMalesTotal"), QString(), 0, 3, 48, true);
    lblFemalesTotal = Lbl(StockFoot, QStringLiteral("lblFemalesTotal"), QString(), 52, 3, 48, true);
    Lbl(StockFoot, QStringLiteral("lblTotalCaption"), QStringLiteral("Total"), 105, 22, 60, true);
    lblTotal = Lbl(StockFoot, QStringLiteral("lblTotal"), QString(), 0, 22, 100, true);
    for (TQRLabel *l : {lblMalesTotal, lblFemalesTotal, lblTotal})
        l->SetAlignment(taRightJustify);

    BrandsBand = SubBand(&QR, QStringLiteral("BrandsBand"), 150);
    BrandsBand->Frame().DrawTop = true;
    Lbl(BrandsBand, QStringLiteral("lblBrands"), QStringLiteral("BRANDS IN CONSIGNMENT"), 0, 8, 300, true);
    Lbl(BrandsBand, QStringLiteral("lblCompany"), QStringLiteral("Company:"), 0, 30, 150, true);
    Txt(BrandsBand, QStringLiteral("txtBrands"), Qry, QStringLiteral("Brands"), 155, 30, w - 155);
    Lbl(BrandsBand, QStringLiteral("lblOther"), QStringLiteral("Other:"), 0, 50, 150, true);
    Txt(BrandsBand, QStringLiteral("txtOtherBrands"), Qry, QStringLiteral("OtherBrands"), 155, 50, w - 155);
    Lbl(BrandsBand, QStringLiteral("lblStrangers"), QStringLiteral("Details of Strangers:"), 0, 70, 150, true);
    Txt(BrandsBand, QStringLiteral("txtStrangers"), Qry, QStringLiteral("Strangers"), 155, 70, w - 155);
    auto *printed = new TQRSysData(BrandsBand, QStringLiteral("sysPrinted"));
    printed->SetBounds(0, 125, 200, 17);
    // This shows the report's date and time, which PrintSANForJob sets before the preview starts.
    printed->SetData(qrsDateTime);
    printed->SetAutoSize(false);
    Rule(BrandsBand, QStringLiteral("shpSignature"), w - 250, 118, 250);
    Lbl(BrandsBand, QStringLiteral("lblManager"), QStringLiteral("Station Manager"), w - 250, 125, 250)
        ->SetAlignment(taCenter);

    // TSMARep installs no writer of its own, so its WriteBands is reached through this same call.
    // The lambda holds the form's address, and the form must stay alive while the report runs.
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

TSANRep::~TSANRep() = default;

// Only stores the job and prepares the query and captions; nothing is opened yet. It has to run
// before OpenQueries, which needs both JobNo and this SQL. The title set here from the company's
// long term replaces the one the constructors gave.
void TSANRep::Setup(int Job)
{
    JobNo = Job;
    const auto &terms = CompanySettings::LivestockTerms();
    Qry->SetSQL(QStringLiteral("SELECT * FROM QV_ALLSANS WHERE (JobNo = :Jobno) AND (ClientID = :Client)"));
    const QString title = terms.LSLongSAN.toUpper();
    SetCaption(title);
    QRTitle->SetCaption(title);
    lblNumber->SetCaption(QStringLiteral("%1 No.").arg(terms.LSShortSAN) + QStringLiteral(":"));
}

// Returns -1 when the query is closed or has no row, which keeps "no notice" apart from type 0.
// The callers treat -1 like an unknown type and fall back to their default wording.
int TSANRep::NoticeType() const
{
    return Qry->Active() && !Qry->IsEmpty() ? IntOf(Qry, QStringLiteral("SANType")) : -1;
}

// The result is 0 without an open row. OpenQueries calls this after it has checked for a row and
// passes the value to the transport, charges and notes queries.
int TSANRep::SANID() const
{
    return Qry->Active() && !Qry->IsEmpty() ? IntOf(Qry, QStringLiteral("SANID")) : 0;
}

// Adds up the heads by sex, and a sex other than 'F' counts as male. HeadCount takes the absolute
// value of transfers and agistments, so a row with Transfers of -40 adds 40 heads.
QString TSANRep::StockSQL() const
{
    // The two halves number their placeholders differently: here %1 is the head count, %2 the
    // class and %3 the weight kind, while in the GROUP BY half %1 is the class and %2 the weight
    // kind. The head count is summed and so must stay out of the grouping. A new plain column has
    // to go into both halves, or the database rejects the query.
    return QStringLiteral("SELECT Sum(IIf(M.Sex <> 'F', %1, 0)) AS Males, Sum(IIf(M.Sex = 'F', %1, 0)) AS Females, "
                          "B.Breed, C.Category AS Herd, %2 AS Class, Right(M.YearBorn, 2) AS Age, S.AvgWeight AS "
                          "EstWeight, %3 AS Dressed, S.PriceDetails, S.Comments")
               .arg(HeadCount, ClassOf, DressedOf) +
           StockFrom +
           QStringLiteral(" GROUP BY B.Breed, C.Category, %1, Right(M.YearBorn, 2), S.AvgWeight, %2, S.PriceDetails, "
                          "S.Comments, S.JobNo ORDER BY B.Breed, C.Category, %1, Right(M.YearBorn, 2)")
               .arg(ClassOf, DressedOf);
}

// Returns false when the job has no notice for the current client, and in that case leaves the
// detail queries unopened. It closes each query before setting parameters, so it can be called
// repeatedly, as PrintSANForJob and QRStartReport do.
bool TSANRep::OpenQueries()
{
    const int client = MultiClient::CurrentClientID;
    Qry->Close();
    Qry->ParamByName(QStringLiteral("Jobno")).SetAsInteger(JobNo);
    Qry->ParamByName(QStringLiteral("Client")).SetAsInteger(client);
    Qry->Open();
    Qry->First();
    if (Qry->IsEmpty())
        return false;
    // The notice number comes from the row just opened, so Qry has to be open and on its first row
    // before the detail queries get their parameters.
    const int san = SANID();
    Stock->Close();
    // The stock SQL is set here and not in the constructor because the two layouts select
    // different fields; a call made while TSANRep is being constructed would give TSANRep's
    // version even for a TSMARep.
    Stock->SetSQL(StockSQL());
    Stock->ParamByName(QStringLiteral("Jobno")).SetAsInteger(JobNo);
    Stock->ParamByName(QStringLiteral("Client")).SetAsInteger(client);
    Stock->Open();
    for (TovQuery *q : {Transport.get(), Charges.get(), Notes.get()}) {
        q->Close();
        q->ParamByName(q == Notes.get() ? QStringLiteral("ASANID") : QStringLiteral("San")).SetAsInteger(san);
        q->Open();
    }
    return true;
}

// The queries are opened again here, after the check in PrintSANForJob, so a run starts on the
// first rows. Only this call sets FOpened, the flag WriteBands looks at before it prints.
// NoticeOpened follows the opening because it reads a field of the notice row.
void TSANRep::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    FOpened = OpenQueries();
    if (FOpened)
        NoticeOpened();
}

void TSANRep::CloseQueries()
{
    for (TovQuery *q : {Qry, Transport.get(), Charges.get(), Notes.get(), Stock.get()})
        q->Close();
}

// Prints Line once per row, and the texts on the band show the row the query stands on at that
// moment. Line must therefore be one whose texts are bound to Query. An empty query prints
// nothing. The final First puts the query back on its first row.
void TSANRep::PrintLines(TovQuery *Query, TQRCustomBand *Line)
{
    for (Query->First(); !Query->Eof(); Query->Next())
        QR.PrintBand(Line);
    Query->First();
}

// Prints the notice from top to bottom. Captions, heights and enabled states are set just before
// the band concerned is printed, because later changes would not reach what is already on the
// page.
void TSANRep::WriteBands()
{
    if (!FOpened)
        return;
    const int type = NoticeType();
    // The consigned-from caption tells the movement in client-company mode.
    if (LSSettings::IsQuvoClient()) {
        // The position in the list is the SANType, so the order must not change. Type 1, for
        // example, prints "EXTERNAL PURCHASE FROM:" here and "TO (Herd):" below. Numbers outside 0
        // to 7, including the -1 of NoticeType, get the group sale wording instead of reading past
        // the list.
        static const char *const from[] = {"EXTERNAL SALE FROM (Category):", "EXTERNAL PURCHASE FROM:",
                                           "TRANSFER IN FROM:",              "TRANSFER OUT FROM (Category):",
                                           "AGISTED STOCK IN FROM:",         "AGISTED STOCK OUT TO:",
                                           "AGISTMENT RETURN FROM:",         "AGISTED FROM (Category):"};
        lblConsignedFrom->SetCaption(type >= 0 && type <= 7 ? QLatin1String(from[type])
                                                            : QStringLiteral("GROUP SALE FROM (Herd):"));
        // Types 1, 2, 6 and 7 name a herd as the destination; the others keep the plain caption.
        // Both captions are written on every run in this mode, so nothing is left over from an
        // earlier one.
        lblTo->SetCaption(type == 1 || type == 2 || type == 6 || type == 7 ? QStringLiteral("TO (Herd):")
                                                                           : QStringLiteral("TO:"));
    }
    QR.PrintBand(NoticeBand);

    const bool transport = !Transport->IsEmpty();
    lblTransport->SetEnabled(transport);
    // The column headings are told from the fixed labels by their position alone. Without
    // transport lines they are switched off and the band shrinks to 27, which leaves just the
    // "PARTICULARS OF MOVEMENT" row; with lines it grows to 64 to hold the headings at 44.
    for (TQRPrintable *p : TransportHead->Printables())
        if (p->Top() >= 40)
            p->SetEnabled(transport);
    TransportHead->SetHeight(transport ? 64 : 27);
    QR.PrintBand(TransportHead);
    if (transport) {
        PrintLines(Transport.get(), TransportLine);
        QR.PrintBand(TransportFoot);
    }

    // Unlike transport, the charges section disappears completely, heading included, when there
    // are no charges.
    if (!Charges->IsEmpty()) {
        QR.PrintBand(ChargesHead);
        PrintLines(Charges.get(), ChargeLine);
    }

    if (!Stock->IsEmpty()) {
        QR.PrintBand(StockHead);
        // The totals are added up in the same pass that prints the lines, so they cover exactly
        // the rows on the page. Lines of 40 males, then 12 males and 5 females, give 52, 5 and 57.
        // The foot has to come after the loop, as its captions are not known earlier.
        double males = 0, females = 0;
        for (Stock->First(); !Stock->Eof(); Stock->Next()) {
            males += Stock->FieldByName(QStringLiteral("Males"))->AsFloat();
            females += Stock->FieldByName(QStringLiteral("Females"))->AsFloat();
            QR.PrintBand(StockLine);
        }
        lblMalesTotal->SetCaption(SysUtils::FormatFloat(QStringLiteral("#####"), males));
        lblFemalesTotal->SetCaption(SysUtils::FormatFloat(QStringLiteral("#####"), females));
        lblTotal->SetCaption(SysUtils::FormatFloat(QStringLiteral("#####"), males + females));
        QR.PrintBand(StockFoot);
    }
    QR.PrintBand(BrandsBand);
}

// ---------------------------------------------------------------------------------------------------------------
// The movement advice

TSMARep::TSMARep()
{
    // The TSANRep constructor has already run, so its queries, bands and band writer exist. This
    // constructor reuses the queries, switches off the bands it does not want and adds its own.
    SetCaption(QStringLiteral("STOCK MOVEMENT ADVICE"));
    // The invoice column bound further down needs InvoiceNumber, which the SQL set by the base
    // constructor lacks.
    Transport->SetSQL(TransportSQL(true));
    QRTitle->SetCaption(Caption());
    const int w = Title->Width();
    // The notice advice's sections and number, time, waybill and declaration fields go.
    for (TQRCustomBand *b : std::initializer_list<TQRCustomBand *>{NoticeBand, TransportHead, TransportLine,
                                                                   TransportFoot, ChargesHead, ChargeLine, StockHead,
                                                                   StockLine, StockFoot, BrandsBand})
        b->SetEnabled(false);
    for (TQRPrintable *p : std::initializer_list<TQRPrintable *>{lblNumber, txtNumber, lblTime, txtTime, lblWaybill,
                                                                 txtWaybill, lblVendorDec, txtVendorDec})
        p->SetEnabled(false);
    // The title gives up 180 units on the right so that the advice number, 175 wide, fits beside
    // it with a gap of 5.
    QRTitle->SetWidth(w - 180);
    lblSMANumber = Lbl(Title, QStringLiteral("lblSMANumber"), QString(), w - 175, QRTitle->Top(), 175);
    lblSMANumber->SetFont(BoldFont(14));
    lblSMANumber->SetHeight(24);
    lblSMANumber->SetAlignment(taRightJustify);

    SMANoticeBand = SubBand(&QR, QStringLiteral("SMANoticeBand"), 270);
    SMANoticeBand->Frame().DrawTop = true;
    Lbl(SMANoticeBand, QStringLiteral("lblSMAStation"), QStringLiteral("Station:"), 0, 6, 110, true);
    Txt(SMANoticeBand, QStringLiteral("txtSMAStation"), Qry, QStringLiteral("Station"), 115, 6, 300);
    Lbl(SMANoticeBand, QStringLiteral("lblSMADate"), QStringLiteral("Date:"), w - 230, 6, 60, true);
    Txt(SMANoticeBand, QStringLiteral("txtSMADate"), Qry, QStringLiteral("Date"), w - 165, 6, 165);
    lblReceivedFrom = Lbl(SMANoticeBand, QStringLiteral("lblReceivedFrom"), QStringLiteral("RECEIVED FROM:"), 0, 30,
                          110, true);
    // The frame starts 4 units left of its text and 3 above it, at 113 and 27 against 117 and 30.
    // Label, frame and text are kept in members because WriteBands shows or hides them together.
    shpReceivedFrom = Box(SMANoticeBand, QStringLiteral("shpReceivedFrom"), 113, 27, 300, 22);
    txtReceivedFrom = Txt(SMANoticeBand, QStringLiteral("txtReceivedFrom"), Qry, QStringLiteral("ConsignedFrom"), 117,
                          30, 292);
    lblOtherSMA = Lbl(SMANoticeBand, QStringLiteral("lblOtherSMA"), QStringLiteral("SMA No:"), w - 230, 30, 60, true);
    shpOtherSMA = Box(SMANoticeBand, QStringLiteral("shpOtherSMA"), w - 168, 27, 168, 22);
    txtOtherSMA = Txt(SMANoticeBand, QStringLiteral("txtOtherSMA"), Qry, QStringLiteral("OtherSMA"), w - 164, 30, 160);
    Lbl(SMANoticeBand, QStringLiteral("lblConsignedTo"), QStringLiteral("CONSIGNED TO:"), 0, 56, 110, true);
    Box(SMANoticeBand, QStringLiteral("shpConsignedTo"), 113, 53, w - 113, 22);
    Txt(SMANoticeBand, QStringLiteral("txtSMAConsignedTo"), Qry, QStringLiteral("ConsignedTo"), 117, 56, w - 121);
    Lbl(SMANoticeBand, QStringLiteral("lblMovementType"), QStringLiteral("Type of Movement:"), 0, 86, 130, true);
    // The order of these names is tied to MovementBoxOfType, which returns a position in this
    // list. Moving or inserting a name without changing that function would mark the wrong box.
    static const char *const boxes[] = {"Sale",        "Transfer Out",     "Purchase",
                                        "Transfer In", "Agistment Return", "Agistment Away"};
    // Lays the boxes out in two rows of three. Box 4, "Agistment Return", falls at left 200 and
    // top 132. An X is created in all six boxes, and WriteBands enables at most one of them.
    for (int i = 0; i < 6; ++i) {
        const int left = (i % 3) * 200, top = 108 + (i / 3) * 24;
        Box(SMANoticeBand, QStringLiteral("shpMovement%1").arg(i), left, top, 18, 18);
        lblMovementX[i] = Lbl(SMANoticeBand, QStringLiteral("lblMovementX%1").arg(i), QStringLiteral("X"), left + 1,
                              top + 1, 16, true);
        lblMovementX[i]->SetAlignment(taCenter);
        Lbl(SMANoticeBand, QStringLiteral("lblMovement%1").arg(i), QLatin1String(boxes[i]), left + 24, top + 1, 170);
    }
    // The two paddock boxes are bound to no field and print empty, one in each half of the page.
    for (int i = 0; i < 2; ++i) {
        const int left = i * (w / 2);
        Lbl(SMANoticeBand, QStringLiteral("lblPaddock%1").arg(i), QStringLiteral("*Paddock:"), left, 162, 70, true);
        Box(SMANoticeBand, QStringLiteral("shpPaddock%1").arg(i), left + 72, 159, w / 2 - 82, 22);
    }
    TQRLabel *note = Lbl(SMANoticeBand, QStringLiteral("lblPaddockNote"),
                         QStringLiteral("*For movements out, show paddock of origin and for movements in, show "
                                        "paddock of destination."),
                         0, 186, w);
    QFont small = QRPaint::DefaultFont();
    small.setPointSizeF(small.pointSizeF() - 1);
    small.setItalic(true);
    note->SetFont(small);
    const struct {
        const char *Name, *Caption, *Field;
        int Left, Top;
    } fields[] = {{"CCRegNo", "Cattlecare Reg Number:", nullptr, 0, 210},
                  {"SMAVendorDec", "VENDOR DEC No:", "VendorDEC", w / 2, 210},
                  {"SMAWaybill", "WAYBILL / PERMIT No:", "Waybill", 0, 232},
                  {"SMATime", "TIME:", "Time", w / 2, 232},
                  {"Agent", "Agent:", "Agent", 0, 254}};
    // An entry with a null Field gets an empty label in place of a data text, under the same "txt"
    // name pattern. For CCRegNo that makes txtCCRegNo, which Setup looks up by name to fill in the
    // registration number.
    for (const auto &f : fields) {
        Lbl(SMANoticeBand, QStringLiteral("lbl%1").arg(QLatin1String(f.Name)), QLatin1String(f.Caption), f.Left,
            f.Top, 160, true);
        if (f.Field)
            Txt(SMANoticeBand, QStringLiteral("txt%1").arg(QLatin1String(f.Name)), Qry, QLatin1String(f.Field),
                f.Left + 165, f.Top, w / 2 - 170);
        else
            Lbl(SMANoticeBand, QStringLiteral("txt%1").arg(QLatin1String(f.Name)), QString(), f.Left + 165, f.Top,
                w / 2 - 170);
    }
    // The last row of fields starts at 254, so this final height leaves 22 units for it.
    SMANoticeBand->SetHeight(276);

    LivestockHead = SubBand(&QR, QStringLiteral("LivestockHead"), 50);
    LivestockHead->Frame().DrawTop = true;
    LivestockHead->Frame().DrawBottom = true;
    Lbl(LivestockHead, QStringLiteral("lblLivestock"), QStringLiteral("DETAILS OF LIVESTOCK (numbers and ages):"), 0, 6,
        400, true);
    Lbl(LivestockHead, QStringLiteral("lblHeadOffice"), QStringLiteral("*Head Office Use"), w - 200, 6, 200, true)
        ->SetAlignment(taRightJustify);
    // ClassLong and Number are aliases that only TSMARep::StockSQL selects; the Stock query of the
    // notice advice does not have them.
    const struct {
        const char *Name, *Caption, *Field;
        int Left, Width;
        bool Number;
    } livestock[] = {{"CattleType", "Cattle Type", "ClassLong", 0, 220, false},
                     {"AgeGroup", "Age Group", "Age", 225, 90, false},
                     {"Number", "Number", "Number", 320, 80, true},
                     {"Weight", "Avg. Live Weight (Kg)", "EstWeight", 405, 150, true}};
    LivestockLine = SubBand(&QR, QStringLiteral("LivestockLine"), 20);
    for (const auto &c : livestock) {
        TQRLabel *h = Lbl(LivestockHead, QStringLiteral("lblL%1").arg(QLatin1String(c.Name)), QLatin1String(c.Caption),
                          c.Left, 28, c.Width, true);
        TQRDBText *t = Txt(LivestockLine, QStringLiteral("txtL%1").arg(QLatin1String(c.Name)), Stock.get(),
                           QLatin1String(c.Field), c.Left, 2, c.Width, c.Number ? NumberMask : QString());
        if (c.Number) {
            h->SetAlignment(taRightJustify);
            t->SetAlignment(taRightJustify);
        }
    }
    // The two office columns are 72 wide with a gap of 6: the first starts at w - 150, the second
    // at w - 72 and ends at the right edge. The boxes on the lines have no field behind them.
    for (int i = 0; i < 2; ++i) {
        const int left = w - 150 + i * 78;
        Lbl(LivestockHead, QStringLiteral("lblLOffice%1").arg(i), QStringLiteral("*"), left, 28, 72, true)
            ->SetAlignment(taCenter);
        Box(LivestockLine, QStringLiteral("shpLOffice%1").arg(i), left, 1, 72, 18);
    }

    TotalsBand = SubBand(&QR, QStringLiteral("TotalsBand"), 110);
    TotalsBand->Frame().DrawTop = true;
    // The caption is left empty because it depends on the notice type; WriteBands takes it from
    // TotalCaptionOfType.
    lblTotalCaption = Lbl(TotalsBand, QStringLiteral("lblSMATotalCaption"), QString(), 0, 6, 300, true);
    lblTotalNumber = Lbl(TotalsBand, QStringLiteral("lblSMATotal"), QString(), 320, 6, 80, true);
    lblTotalNumber->SetAlignment(taRightJustify);
    lblDOA = Lbl(TotalsBand, QStringLiteral("lblDOA"), QStringLiteral("TOTAL D.O.A."), 0, 28, 300, true);
    txtDOA = Txt(TotalsBand, QStringLiteral("txtDOA"), Qry, QStringLiteral("TotalDOA"), 320, 28, 80, NumberMask,
                 taRightJustify);
    lblTravelled = Lbl(TotalsBand, QStringLiteral("lblTravelled"),
                       QStringLiteral("Travelled well?   Yes  /   No   (if No, why?) "), 0, 50, 400, true);
    // The mark goes round "Yes" or "No" of the question.
    shpYes = new TQRShape(TotalsBand, QStringLiteral("shpYes"));
    // Both marks are placed by fixed offsets over the words inside the label's single caption. A
    // change to that text, its font or its left edge means measuring 98 and 140 again. WriteBands
    // enables one mark at most.
    shpYes->SetBounds(98, 47, 30, 22);
    shpNo = new TQRShape(TotalsBand, QStringLiteral("shpNo"));
    shpNo->SetBounds(140, 47, 26, 22);
    lblComments = Lbl(TotalsBand, QStringLiteral("lblComments"), QStringLiteral("COMMENTS / CORRECTIVE ACTIONS:"), 0,
                      74, 300, true);
    txtNotes = Txt(TotalsBand, QStringLiteral("txtNotes"), Notes.get(), QStringLiteral("Notes"), 0, 92, w);
    // Word wrap and auto stretch let a long note run over several lines, so the heights WriteBands
    // gives the band are only its starting size.
    txtNotes->SetWordWrap(true);
    txtNotes->SetAutoStretch(true);

    // "Source" is bound to the Origin alias of TransportSQL, and the last column takes whatever
    // width remains after 600.
    const struct {
        const char *Name, *Caption, *Field;
        int Left, Width;
        bool Number;
    } smaTransport[] = {{"Carrier", "Carrier's Name", "Carrier", 0, 200, false},
                        {"Source", "Source", "Origin", 205, 150, false},
                        {"Destination", "Destination", "Destination", 360, 150, false},
                        {"Decks", "No. Decks", "Decks", 515, 70, true},
                        {"Invoice", "Invoice Number", "InvoiceNumber", 600, w - 600, false}};
    SMATransportHead = SubBand(&QR, QStringLiteral("SMATransportHead"), 46);
    SMATransportHead->Frame().DrawTop = true;
    Lbl(SMATransportHead, QStringLiteral("lblSMATransport"), QStringLiteral("TRANSPORT DETAILS:"), 0, 6, 300, true);
    SMATransportLine = SubBand(&QR, QStringLiteral("SMATransportLine"), 18);
    for (const auto &c : smaTransport) {
        TQRLabel *h = Lbl(SMATransportHead, QStringLiteral("lblST%1").arg(QLatin1String(c.Name)),
                          QLatin1String(c.Caption), c.Left, 26, c.Width, true);
        TQRDBText *t = Txt(SMATransportLine, QStringLiteral("txtST%1").arg(QLatin1String(c.Name)), Transport.get(),
                           QLatin1String(c.Field), c.Left, 1, c.Width);
        if (c.Number) {
            h->SetAlignment(taRightJustify);
            t->SetAlignment(taRightJustify);
        }
    }
    // This section shows the same Charges query as the notice advice, under a different heading.
    SMAChargesHead = SubBand(&QR, QStringLiteral("SMAChargesHead"), 46);
    SMAChargesHead->Frame().DrawTop = true;
    Lbl(SMAChargesHead, QStringLiteral("lblRailCharges"), QStringLiteral("RAIL CHARGES:"), 0, 6, 300, true);
    SMAChargeLine = SubBand(&QR, QStringLiteral("SMAChargeLine"), 18);
    const struct {
        const char *Name, *Caption, *Field;
        int Left, Width;
        bool Money;
    } smaCharges[] = {{"Charge", "Charge", "OtherCharges", 0, 250, false},
                      {"Supplier", "Supplier", "Supplier", 255, 250, false},
                      {"Cost", "Cost", "Cost", 510, 100, true}};
    for (const auto &c : smaCharges) {
        TQRLabel *h = Lbl(SMAChargesHead, QStringLiteral("lblSC%1").arg(QLatin1String(c.Name)),
                          QLatin1String(c.Caption), c.Left, 26, c.Width, true);
        TQRDBText *t = Txt(SMAChargeLine, QStringLiteral("txtSC%1").arg(QLatin1String(c.Name)), Charges.get(),
                           QLatin1String(c.Field), c.Left, 1, c.Width, c.Money ? QStringLiteral("#,##0.00") : QString());
        if (c.Money) {
            h->SetAlignment(taRightJustify);
            t->SetAlignment(taRightJustify);
        }
    }

    StockDetailsBand = SubBand(&QR, QStringLiteral("StockDetailsBand"), 116);
    StockDetailsBand->Frame().DrawTop = true;
    Lbl(StockDetailsBand, QStringLiteral("lblStockDetails"), QStringLiteral("DETAILS OF STOCK IN CONSIGNMENT:"), 0, 6,
        400, true);
    const struct {
        const char *Name, *Caption, *Field;
    } counts[] = {{"Pregnancy", "Number Pregnancy Tested :", "NumPregnancyTested"},
                  {"Horned", "Number Horned :", "NumHorned"},
                  {"Speyed", "Number Speyed :", "NumSpeyed"},
                  {"Entires", "Number Entires :", "NumEntires"}};
    // The four rows step down by 21, at 28, 49, 70 and 91, and the last still fits in the band's
    // height of 116. A fifth row would start at 112 and need a taller band.
    int top = 28;
    for (const auto &c : counts) {
        Lbl(StockDetailsBand, QStringLiteral("lbl%1").arg(QLatin1String(c.Name)), QLatin1String(c.Caption), 0, top,
            200);
        Txt(StockDetailsBand, QStringLiteral("txt%1").arg(QLatin1String(c.Name)), Qry, QLatin1String(c.Field), 205,
            top, 80, NumberMask, taRightJustify);
        top += 21;
    }
}

void TSMARep::Setup(int Job)
{
    TSANRep::Setup(Job);
    // The label is found by the name the constructor's field table built. If no label has that
    // name the cast gives null and the number is simply left off.
    if (auto *reg = dynamic_cast<TQRLabel *>(SMANoticeBand->FindPrintable(QStringLiteral("txtCCRegNo"))))
        reg->SetCaption(CompanySettings::LivestockTerms().LSCCRegNo);
}

// Gives one head count without a split by sex, the full subcategory name and the full year of
// birth. It still groups by breed, herd, price details and comments, which the livestock lines do
// not show, so two printed lines can carry the same type and age. As in TSANRep::StockSQL, %1 and
// %2 mean different things in the two halves.
QString TSMARep::StockSQL() const
{
    return QStringLiteral("SELECT Sum(%1) AS [Number], B.Breed, C.Category AS Herd, %2 AS Class, SC.SubCategory AS "
                          "ClassLong, M.YearBorn AS Age, S.AvgWeight AS EstWeight, %3 AS Dressed, S.PriceDetails, "
                          "S.Comments")
               .arg(HeadCount, ClassOf, DressedOf) +
           StockFrom +
           QStringLiteral(" GROUP BY B.Breed, C.Category, %1, SC.SubCategory, M.YearBorn, S.AvgWeight, %2, "
                          "S.PriceDetails, S.Comments, S.JobNo ORDER BY B.Breed, C.Category, %1, M.YearBorn")
               .arg(ClassOf, DressedOf);
}

// Runs from QRStartReport once the notice row is open, since Setup comes too early to read the
// number.
void TSMARep::NoticeOpened()
{
    lblSMANumber->SetCaption(SANReport::MovementAdviceNumber(CompanySettings::LivestockTerms().LSSANPrefix,
                                                             Qry->FieldByName(QStringLiteral("SAN No"))->AsString()));
}

// Sets up and prints the movement advice in its own band order. It does not call
// TSANRep::WriteBands, whose bands are disabled for this layout.
void TSMARep::WriteBands()
{
    if (!Opened())
        return;
    const int type = NoticeType();
    // The parties the stock came from and the other advice's number matter for a transfer in only.
    const bool transferIn = type == 2;
    for (TQRPrintable *p : std::initializer_list<TQRPrintable *>{lblReceivedFrom, shpReceivedFrom, txtReceivedFrom,
                                                                 lblOtherSMA, shpOtherSMA, txtOtherSMA})
        p->SetEnabled(transferIn);
    // For a type without a box this is -1, which matches no index, so all six marks are switched
    // off. Setting every mark each time also clears the one from an earlier run.
    const int box = SANReport::MovementBoxOfType(type);
    for (int i = 0; i < 6; ++i)
        lblMovementX[i]->SetEnabled(i == box);
    QR.PrintBand(SMANoticeBand);

    // The livestock heading and the totals print even when there is no stock.
    QR.PrintBand(LivestockHead);
    double number = 0;
    for (Stock->First(); !Stock->Eof(); Stock->Next()) {
        number += Stock->FieldByName(QStringLiteral("Number"))->AsFloat();
        QR.PrintBand(LivestockLine);
    }

    lblTotalCaption->SetCaption(SANReport::TotalCaptionOfType(type));
    // The closing 0 in the mask prints a 0 when there are no heads, where the notice advice's
    // "#####" prints nothing.
    lblTotalNumber->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0"), number));
    // Purchases and transfers in count as arrivals; the D.O.A. and travelled lines print for these
    // two types only. An agistment return, type 6, has a "received" total caption but not these
    // lines.
    const bool arriving = type == 1 || type == 2;
    const bool well = Qry->FieldByName(QStringLiteral("TravelledWell"))->AsBoolean();
    for (TQRPrintable *p : std::initializer_list<TQRPrintable *>{lblDOA, txtDOA, lblTravelled})
        p->SetEnabled(arriving);
    shpYes->SetEnabled(arriving && well);
    shpNo->SetEnabled(arriving && !well);
    // Notes made up of blanks count as none. The empty check comes first, so field 0 is read only
    // when there is a row.
    const bool notes = !Notes->IsEmpty() && !Notes->Field(0)->AsString().trimmed().isEmpty();
    txtNotes->SetEnabled(notes);
    // Without the arrival lines the comments move up.
    const int shift = arriving ? 0 : 44;
    // The shift of 44 covers the two hidden rows, at 28 and 50. A sale without notes puts the
    // comments heading at 30 and makes the band 50 high; a transfer in with notes keeps 74 and
    // 112. The positions are worked out from the constants and not from the current tops, so
    // repeated runs do not move the lines further up.
    lblComments->SetTop(74 - shift);
    txtNotes->SetTop(92 - shift);
    TotalsBand->SetHeight((notes ? 112 : 94) - shift);
    QR.PrintBand(TotalsBand);

    if (!Transport->IsEmpty()) {
        // The heading and lines of transport, and likewise of charges below, are left out together
        // when their query is empty.
        QR.PrintBand(SMATransportHead);
        PrintLines(Transport.get(), SMATransportLine);
    }
    if (!Charges->IsEmpty()) {
        QR.PrintBand(SMAChargesHead);
        PrintLines(Charges.get(), SMAChargeLine);
    }
    QR.PrintBand(StockDetailsBand);
}

// ---------------------------------------------------------------------------------------------------------------

namespace SANReport {

// Turns a SANType into the position of its box in the TSMARep constructor's list; type 3, for
// example, gives 1, "Transfer Out". Types 4 and 5 and unknown numbers, including -1, have no box
// and give -1.
int MovementBoxOfType(int SANType)
{
    switch (SANType) {
    case 0:
        return 0;
    case 3:
        return 1;
    case 1:
        return 2;
    case 2:
        return 3;
    case 6:
        return 4;
    case 7:
        return 5;
    default:
        return -1;
    }
}

// Types 0, 3 and 7 are stock going out, and 1, 2 and 6 are stock coming in. Types 4, 5 and
// anything unknown get the plain "TOTAL RECEIVED".
QString TotalCaptionOfType(int SANType)
{
    if (SANType == 0 || SANType == 3 || SANType == 7)
        return QStringLiteral("TOTAL SENT");
    if (SANType == 1 || SANType == 2 || SANType == 6)
        return QStringLiteral("TOTAL RECEIVED / TRUCKED ALIVE");
    return QStringLiteral("TOTAL RECEIVED");
}

// Pads a whole number to at least five digits after the prefix: with the prefix "M", "42" becomes
// "M00042" and "123456" stays "M123456". Text that is not a number, such as "12A" or an empty
// string, follows the prefix unchanged and untrimmed.
QString MovementAdviceNumber(const QString &Prefix, const QString &Number)
{
    bool ok = false;
    const int n = Number.trimmed().toInt(&ok);
    return ok ? Prefix + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')) : Prefix + Number;
}

// Returns true only if the preview reports that something was printed. A job without a notice, a
// preview closed without printing and an error all give false, and only the error shows a message.
// SANType has no effect, because the layout depends on the client mode and the wording on the type
// stored with the notice.
bool PrintSANForJob(int JobNo, int SANType)
{
    Q_UNUSED(SANType);
    bool printed = false;
    try {
        std::unique_ptr<TSANRep> form;
        if (LSSettings::IsQuvoClient())
            form = T_StdListingForm::Create<TSANRep>();
        else
            form = T_StdListingForm::Create<TSMARep>();
        // Declared after the form, so it runs before the form is destroyed and closes the queries
        // on each way out of the block, including the early return and an exception.
        const auto close = qScopeGuard([&form] { form->CloseQueries(); });
        form->Setup(JobNo);
        // The moment printed on the notice is the program's clock.
        form->QR.SetReportDateTime(dbUtil::GetCurrentDateTime());
        // This first opening is a check, so that a job without a notice never brings up an empty
        // preview. It needs the job and SQL from Setup above.
        if (!form->OpenQueries())
            return false;
        // The flag is shared by the preview code and may still be set from an earlier report, so
        // it is cleared before the preview and read straight after. That works only as long as
        // Preview returns after the user has finished with the window.
        ovRepPreview::ReportWasPrinted = false;
        form->QR.Preview();
        printed = ovRepPreview::ReportWasPrinted;
    } catch (...) {
        // The form and its queries are already gone when this runs, because the block has been
        // unwound. The busy cursor is reset before the message so that it does not stay on behind
        // it.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PrintSANForJob"));
        return false;
    }
    return printed;
}

} // namespace SANReport
