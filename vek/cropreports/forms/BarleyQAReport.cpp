/*
 * Lays out and prints a signed record for each chosen crop area. The constructor builds the bands
 * once and keeps the labels of the record's values in a map under their captions; when the report
 * runs, WriteBands refills those same labels and prints the bands area by area. The application
 * lines take a second path: each section is opened as a query of its own, and each of its rows
 * goes through the one info band. Areas and Sections must be set before the preview, because
 * WriteBands walks both. As labels are reused throughout, whatever an area or a line does not set
 * has to be cleared first.
 */
#include "vek/cropreports/forms/BarleyQAReport.h"

#include "vek/cropreports/forms/QAWalk.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

using namespace BarleyQA;
using FoodQA::TArea;
using FoodQA::TSqlData;

namespace {

// Height of one text line in a framed row. A row whose comments wrap to three lines becomes 3 * 20
// = 60 high.
constexpr int kBox = 20;
// Serves both as the headings of the rain table and as the keys under which FillRecord finds the
// value labels. The order has to stay that of the calendar, because the index also picks the entry
// of MonthRain.
const char *const Months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

void Bold(TQRPrintable *P)
{
    // The font is copied, changed and set back, so the label keeps its family and size and only
    // the weight differs.
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

// A column that the section's query does not have counts the same as a null one: both give an
// empty text. That lets one PrintLine serve sections with different columns.
QString Text(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

TQRLabel *Heading(TQRCustomBand *Band, const QString &Caption, int Top)
{
    // The component name is made from the caption without spaces and dots, so "7. HARVEST" gives
    // "head7HARVEST". The caption is copied first because remove() changes the string it is called
    // on.
    TQRLabel *l = T_StdListingForm::AddLabel(Band, QStringLiteral("head") + QString(Caption).remove(u' ').remove(u'.'),
                                             Caption, 0, Top, 600);
    Bold(l);
    return l;
}

TQRLabel *Boxed(TQRLabel *L)
{
    // Draws all four sides and hands the same label back, so that the call can be wrapped around
    // AddLabel.
    L->Frame() = TQRFrame{true, true, true, true};
    L->SetWordWrap(true);
    return L;
}

} // namespace

TAnnualCropSummaryRep4::TAnnualCropSummaryRep4() : T_StdListingForm(QStringLiteral("QXR Barley Quality Assurance Report"))
{
    QAWalk::UseOwnBands(*this);
    // A caption and its value in a band.
    const auto value = [this](TQRCustomBand *Band, const QString &Caption, int Left, int Top, int Width) {
        // Both names take the map's size before the insert, so a caption and its value share a
        // number, and the next pair gets the next one. This relies on each caption being new: a
        // repeated one would replace the earlier label in the map and leave it out of FillRecord's
        // reach.
        AddLabel(Band, QStringLiteral("cap%1").arg(Values.size()), Caption, Left, Top, 115);
        TQRLabel *v = AddLabel(Band, QStringLiteral("val%1").arg(Values.size()), QString(), Left + 118, Top, Width);
        Values.insert(Caption, v);
        return v;
    };

    grpCrop = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpCrop"));
    grpCrop->SetHeight(196);
    Heading(grpCrop, QStringLiteral("1. VARIETY"), 2);
    value(grpCrop, QStringLiteral("Variety"), 20, 20, 300);
    Heading(grpCrop, QStringLiteral("2. PARTNER DETAIL"), 40);
    lblTN = value(grpCrop, QStringLiteral("Grower"), 20, 58, 560);
    lblAddress = value(grpCrop, QStringLiteral("Address"), 20, 74, 560);
    value(grpCrop, QStringLiteral("Contract No."), 20, 90, 300);
    Heading(grpCrop, QStringLiteral("3. PADDOCK INFORMATION"), 110);
    value(grpCrop, QStringLiteral("Paddock No."), 20, 128, 200);
    value(grpCrop, QStringLiteral("Area"), 380, 128, 200);
    value(grpCrop, QStringLiteral("Soil Type"), 20, 144, 200);
    value(grpCrop, QStringLiteral("Previous Crop"), 380, 144, 200);
    // The comments can be of any length, so this label wraps and stretches instead of being cut at
    // its width of 560.
    TQRLabel *comments = value(grpCrop, QStringLiteral("Paddock Comments"), 20, 160, 560);
    comments->SetWordWrap(true);
    comments->SetAutoStretch(true);

    grpSeedInformation = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpSeedInformation"));
    grpSeedInformation->SetHeight(94);
    Heading(grpSeedInformation, QStringLiteral("4. SEED INFORMATION"), 2);
    value(grpSeedInformation, QStringLiteral("Generation"), 20, 20, 200);
    value(grpSeedInformation, QStringLiteral("Date Purchased"), 380, 20, 200);
    value(grpSeedInformation, QStringLiteral("Date Sown"), 20, 36, 200);
    value(grpSeedInformation, QStringLiteral("Sowing Rate"), 380, 36, 200);
    Heading(grpSeedInformation, QStringLiteral("5. CHEMICAL AND FERTILISER APPLICATIONS"), 70);

    // The framed columns of the lines and their headings.
    const struct {
        const char *Heading;
        int Left, Width;
    } columns[] = {{"", 0, 100},
                   {"Date Applied", 100, 70},
                   {"Product Applied", 170, 140},
                   {"Application Rate", 310, 90},
                   {"Application Method", 400, 100},
                   {"Applicator", 500, 90},
                   {"Comments", 590, 128}};
    grpOpType1 = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpOpType1"));
    grpOpType1->SetHeight(41);
    // The first column has no heading, as it carries the section titles, and is skipped here. The
    // other lefts and widths are those of the labels on the info band below; a change to one needs
    // the same change to the other or the frames no longer line up.
    for (const auto &c : columns)
        if (*c.Heading) {
            TQRLabel *h = Boxed(AddLabel(grpOpType1, QStringLiteral("lblHead%1").arg(c.Left), QLatin1String(c.Heading),
                                         c.Left, 0, c.Width));
            h->SetHeight(41);
            Bold(h);
        }
    info = new TQRBand(&QR, rbSubDetail, QStringLiteral("info"));
    info->SetHeight(kBox);
    lbloptype = AddLabel(info, QStringLiteral("lbloptype"), QString(), 0, 0, 100);
    Bold(lbloptype);
    lblDate = Boxed(AddLabel(info, QStringLiteral("lblDate"), QString(), 100, 0, 70));
    lblItem = Boxed(AddLabel(info, QStringLiteral("lblItem"), QString(), 170, 0, 140));
    lblRate = Boxed(AddLabel(info, QStringLiteral("lblRate"), QString(), 310, 0, 50));
    // The figure is right aligned in a box of 50, which ends at 360, and its unit follows unframed
    // from 362 to 400. Together they fill the 90 units under the "Application Rate" heading.
    lblRate->SetAlignment(taRightJustify);
    lblUnit = AddLabel(info, QStringLiteral("lblUnit"), QString(), 362, 0, 38);
    lblMethod = Boxed(AddLabel(info, QStringLiteral("lblMethod"), QString(), 400, 0, 100));
    lblLabr = Boxed(AddLabel(info, QStringLiteral("lblLabr"), QString(), 500, 0, 90));
    lblJobNotes = Boxed(AddLabel(info, QStringLiteral("lblJobNotes"), QString(), 590, 0, 128));

    WeatherInfo = new TQRBand(&QR, rbSubDetail, QStringLiteral("WeatherInfo"));
    WeatherInfo->SetHeight(96);
    Heading(WeatherInfo, QStringLiteral("6. WEATHER RECORDS"), 10);
    AddLabel(WeatherInfo, QStringLiteral("lblRainfall"), QStringLiteral("Rainfall"), 20, 28, 60);
    // Put into the map by hand because this label has no caption of its own beside it; FillRecord
    // finds it under "Year" like the rest.
    Values.insert(QStringLiteral("Year"), AddLabel(WeatherInfo, QStringLiteral("lblRainYear"), QString(), 20, 44, 60));
    for (int m = 0; m < 12; ++m) {
        const QString month = QLatin1String(Months[m]);
        // Twelve boxes of 52 side by side from 90 on: JAN starts at 90, FEB at 142 and DEC at 90 +
        // 11 * 52 = 662, so the table ends at 714, inside the 718 that the application lines use.
        Boxed(AddLabel(WeatherInfo, QStringLiteral("lbl") + month, month, 90 + m * 52, 28, 52))->SetAlignment(taCenter);
        TQRLabel *v = Boxed(AddLabel(WeatherInfo, QStringLiteral("val") + month, QString(), 90 + m * 52, 44, 52));
        v->SetAlignment(taCenter);
        Values.insert(month, v);
    }
    TQRLabel *weather = value(WeatherInfo, QStringLiteral("Unusual Weather Occurrences"), 20, 70, 560);
    weather->SetWordWrap(true);
    weather->SetAutoStretch(true);

    HarvestInfo = new TQRBand(&QR, rbSubDetail, QStringLiteral("HarvestInfo"));
    HarvestInfo->SetHeight(64);
    Heading(HarvestInfo, QStringLiteral("7. HARVEST"), 4);
    value(HarvestInfo, QStringLiteral("Date Winrowed"), 20, 22, 200);
    value(HarvestInfo, QStringLiteral("Date Harvested"), 380, 22, 200);
    // The space at the end of this caption is part of the map key. FillRecord looks the label up
    // with the same space, so both places must change together.
    value(HarvestInfo, QStringLiteral("Tonnage Harvested "), 20, 38, 200);
    value(HarvestInfo, QStringLiteral("Yield/Hectare"), 380, 38, 200);

    grpComments = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpComments"));
    grpComments->SetHeight(60);
    Heading(grpComments, QStringLiteral("8. GENERAL COMMENTS : PERFORMANCE OF THE VARIETY"), 4);
    TQRLabel *general = AddLabel(grpComments, QStringLiteral("lblAcquirersNotes"), QString(), 20, 22, 690);
    general->SetWordWrap(true);
    general->SetAutoStretch(true);
    Values.insert(QStringLiteral("General Comments"), general);

    grpPdkFooter = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpPdkFooter"));
    grpPdkFooter->SetHeight(80);
    TQRLabel *certify = AddLabel(
        grpPdkFooter, QStringLiteral("lblCertify"),
        QStringLiteral("I hereby certify that this record is true and correct and records all agrochemical and/or "
                       "fertiliser usage on land, machinery and the crop as specified above and unless specified, "
                       "applied to the total crop."),
        0, 6, 718);
    certify->SetWordWrap(true);
    certify->SetHeight(32);
    AddLabel(grpPdkFooter, QStringLiteral("lblSigned"),
             QStringLiteral("SIGNED __________________________ NAME___________________________ DATE _________________"),
             0, 52, 718);
    // The report has no main query to step through. The engine hands control to WriteBands, which
    // decides itself which bands print and in what order.
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

// Puts the values of one area into the labels of the map. The application lines are not touched
// here; PrintLine fills those.
void TAnnualCropSummaryRep4::FillRecord(const TArea &Area)
{
    // Every value of the last area goes first, so that an area without a crop row shows none of them.
    for (auto it = Values.begin(); it != Values.end(); ++it)
        if (it.value() != lblTN && it.value() != lblAddress)
            it.value()->SetCaption(QString());
    const TRecord r = RecordFor(Area);
    if (!r.CropFound) {
        VekMessage::ShowMessageBox(Caption(), QStringLiteral("Please Note"), QStringLiteral("No Data Found...? "),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    const QMap<QString, QString> values = {{QStringLiteral("Variety"), r.Variety},
                                           {QStringLiteral("Contract No."), r.ContractNo},
                                           {QStringLiteral("Paddock No."), r.PaddockNo},
                                           {QStringLiteral("Area"), r.PaddockArea},
                                           {QStringLiteral("Soil Type"), r.SoilType},
                                           {QStringLiteral("Previous Crop"), r.PreviousCrop},
                                           {QStringLiteral("Paddock Comments"), r.PaddockComments},
                                           {QStringLiteral("Generation"), r.Generation},
                                           {QStringLiteral("Date Purchased"), r.DatePurchased},
                                           {QStringLiteral("Date Sown"), r.DateSown},
                                           {QStringLiteral("Sowing Rate"), r.SowingRate},
                                           {QStringLiteral("Year"), r.RainYear},
                                           {QStringLiteral("Unusual Weather Occurrences"), r.WeatherNotes},
                                           {QStringLiteral("Date Winrowed"), r.DateWinrowed},
                                           {QStringLiteral("Date Harvested"), r.DateHarvested},
                                           {QStringLiteral("Tonnage Harvested "), r.Tonnage},
                                           {QStringLiteral("Yield/Hectare"), r.YieldPerHa},
                                           {QStringLiteral("General Comments"), r.GeneralComments}};
    // Every key used here must exist in the map exactly as the constructor spelled it. An unknown
    // key makes value() return a null pointer, which is then dereferenced.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        Values.value(it.key())->SetCaption(it.value());
    // A month without an entry in MonthRain gives an empty text, so its box prints blank.
    for (int m = 0; m < 12; ++m)
        Values.value(QLatin1String(Months[m]))->SetCaption(r.MonthRain.value(m));
}

// Prints the whole report. The details of the client are read once, then every area runs through
// the same sequence of bands. Titles and headings start afresh with each area, so nothing printed
// for one area affects the next.
void TAnnualCropSummaryRep4::WriteBands()
{
    lblTN->SetCaption(TradingName->Caption());
    QStringList address(4);
    // Kinds 4 to 7 land in places 0 to 3 of the list. Each is read under its own try, so one that
    // fails only leaves its own part empty and the report still prints.
    for (int kind = 4; kind <= 7; ++kind)
        try {
            Global::ReadCurrentClientInfo(kind, address[kind - 4]);
        } catch (...) {
            address[kind - 4].clear();
        }
    lblAddress->SetCaption(address[0] + QStringLiteral(" ") + address[1] + QStringLiteral(", ") + address[2] +
                           QStringLiteral(", ") + address[3]);
    for (size_t a = 0; a < Areas.size(); ++a) {
        // Without this, an area whose first section has the title that ended the area before would
        // start without that title.
        FLastTitle.clear();
        FillRecord(Areas[a]);
        // Set for each area because the band is reused: the first area stays on the page the
        // report opened, and each later one starts a new page.
        grpCrop->SetForceNewPage(a > 0);
        QR.PrintBand(grpCrop);
        QR.PrintBand(grpSeedInformation);
        // Lives for one area and is passed by reference, so the first section that has lines
        // prints the column headings and the following ones see that it is done.
        bool headings = false;
        for (const TSqlData &section : Sections)
            PrintSection(section, Areas[a], headings);
        QR.PrintBand(WeatherInfo);
        QR.PrintBand(HarvestInfo);
        QR.PrintBand(grpComments);
        QR.PrintBand(grpPdkFooter);
    }
}

// Opens one section for one area and prints its rows. A section that cannot be opened or has no
// rows prints nothing, not even its title, because the title is part of the first line.
void TAnnualCropSummaryRep4::PrintSection(const TSqlData &Section, const TArea &Area, bool &HeadingsPrinted)
{
    TovQuery qry;
    if (!QAWalk::OpenSection(qry, Section, Area, true, Section.OperationName + QStringLiteral(" : ") + Section.Title))
        return;
    if (qry.IsEmpty())
        return;
    // The column headings once per area, above its first section with lines.
    if (!HeadingsPrinted) {
        QR.PrintBand(grpOpType1);
        HeadingsPrinted = true;
    }
    for (qry.First(); !qry.Eof(); qry.Next())
        PrintLine(qry, Section);
}

// Fills the info band from the current row and prints it. The labels still hold the values of the
// line before, so each is either cleared or set anew on every call.
void TAnnualCropSummaryRep4::PrintLine(TovQuery &Qry, const TSqlData &Section)
{
    lblDate->SetCaption(QStringLiteral("N/A"));
    lblItem->SetCaption(QStringLiteral("N/A"));
    for (TQRLabel *l : {lblRate, lblUnit, lblMethod, lblLabr, lblJobNotes})
        l->SetCaption(QString());
    lblMethod->SetCaption(Text(&Qry, QStringLiteral("Method")));
    lblLabr->SetCaption(Text(&Qry, QStringLiteral("LabrName")));
    // FieldByName is used on purpose where the other columns go through FindField: the job number
    // is needed below for the applicator and the comments, so every section's query has to supply
    // it.
    const int job = Qry.FieldByName(QStringLiteral("jobno"))->AsInteger();
    // The section's title on its first line only, which has a rule above it.
    const bool first = Section.Title != FLastTitle;
    // The title is compared with the last one printed, not with the section, so two sections in a
    // row with an equal title show it once.
    lbloptype->SetCaption(first ? Section.Title : QString());
    FLastTitle = Section.Title;
    info->Frame().DrawTop = first;
    lblDate->SetCaption(QAWalk::DateText(Qry.FindField(QStringLiteral("TheDate")), QStringLiteral("N/A")));
    // A missing or null item leaves the "N/A" that was set at the top.
    if (TField *item = Qry.FindField(QStringLiteral("Item")); item && !item->IsNull())
        lblItem->SetCaption(item->AsString());
    lblRate->SetCaption(QAWalk::RateText(Qry.FindField(QStringLiteral("Rate"))));
    const QString unit = Text(&Qry, QStringLiteral("Unit"));
    // The unit is normally shown per area, with the suffix from Global added. Sections of
    // operation 1004 print the bare unit instead.
    lblUnit->SetCaption(Section.OperationID == 1004 ? unit : unit + Global::GetPerAreaSuffix());
    if (lblLabr->Caption().isEmpty())
        lblLabr->SetCaption(JobApplicator(job));
    lblJobNotes->SetCaption(JobComments(job));
    // Every box as tall as the comments need.
    const int lines = lblJobNotes->Caption().isEmpty() ? 1 : std::max(1, CountWrappedLines(lblJobNotes));
    // The band and all its boxes get the same height, so the frames of a row close on one line.
    // Comments that wrap to two lines give 40 for every box.
    const int height = kBox * lines;
    for (TQRLabel *l : {lbloptype, lblDate, lblItem, lblRate, lblUnit, lblMethod, lblLabr, lblJobNotes})
        l->SetHeight(height);
    info->SetHeight(height);
    QR.PrintBand(info);
}

namespace BarleyQAReport {

// The form takes its own list of areas, made from the selection, and loads the sections before
// anything is shown. If either list is empty there is nothing to print, and the user gets a note
// instead of an empty preview.
void ShowQXRBarleyQAReport(TStringList &Areas)
{
    Global::BeginBusyCursor();
    auto form = T_StdListingForm::Create<TAnnualCropSummaryRep4>();
    form->Areas = QAWalk::AreasOf(Areas);
    form->Sections = BuildSections();
    // Reset before the message or the preview appears, as both wait for the user.
    Global::ResetBusyCursor();
    if (form->Areas.empty() || form->Sections.empty()) {
        VekMessage::ShowMessageBox(form->Caption(), QStringLiteral("Please Note"),
                                   QStringLiteral("There were no records found using your Report Options.\n\nPlease "
                                                  "adjust your Report Options and try again."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    form->QR.Preview();
}

} // namespace BarleyQAReport
