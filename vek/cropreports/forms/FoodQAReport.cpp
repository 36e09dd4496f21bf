/*
 * Prints a quality report for each chosen area: a crop header with facts and charts, then the
 * lines of each section of operations, then the season's notes. ShowFoodQualityAssuranceReport
 * sets the options, areas and sections before Preview, and the report calls back into WriteBands,
 * which decides what is printed and in which order. The bands and labels are made once in the
 * constructor and filled anew before they print, so whatever one line or area switches off has to
 * be switched on again for the next. Weekly rain passes through the work table DailyRain, which is
 * emptied after each header.
 */
#include "vek/cropreports/forms/FoodQAReport.h"

#include "vek/cropreports/forms/QAWalk.h"

#include "lib/ovdata/ovData.h"
#include "platform/report/QRChart.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QDate>
#include <QMap>

using namespace FoodQA;

namespace {

// The left column of facts has nine rows of 16 starting at 4 and ends at 148, just above the
// charts at 152; a tenth row would run into them. Two half charts with a gap of 8 fill the width:
// 363 + 355 = 718.
constexpr int kRowHeight = 16;
constexpr int kChartTop = 152, kChartHeight = 170, kHalfWidth = 355, kFullWidth = 718, kRightLeft = 363;

void Bold(TQRPrintable *P, int Size = 0)
{
    QFont f = P->Font();
    f.setBold(true);
    if (Size > 0)
        f.setPointSize(Size);
    P->SetFont(f);
}

QString Text(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

bool IsChemical(const TSqlData &S)
{
    return S.OperationID == 1143;
}

bool IsMachinery(const TSqlData &S)
{
    return S.OperationID == 1152;
}

void Place(TQRChart *Chart, int Left, int Width)
{
    Chart->SetLeft(Left);
    Chart->SetWidth(Width);
}

} // namespace

TAnnualCropSummaryRep1::TAnnualCropSummaryRep1() : T_StdListingForm(QStringLiteral("Food Quality Assurance Report"))
{
    QAWalk::UseOwnBands(*this);
    // The page footer: the signature line.
    PageFooter->SetHeight(44);
    AddLabel(PageFooter, QStringLiteral("lblSignature"),
             QStringLiteral("Report Prepared By __________________________ Signed______________________"), 0, 26, 700);

    grpCrop = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpCrop"));
    grpCrop->SetHeight(kChartTop + kChartHeight + 8);
    grpCrop->Frame().DrawTop = true;
    // The captions are also the keys of Header, and PrintCropHeader looks its values up by the
    // same text. A caption has to match there to the letter, including the space before the colon
    // in "Plant Date :", for its value to appear.
    const struct {
        const char *Caption;
        int Column;
    } facts[] = {{"Paddock :", 0},          {"Paddock Area:", 0},        {"Crop :", 0},
                 {"Variety :", 0},          {"Crop Area:", 0},           {"Management Group:", 0},
                 {"Sow Rate:", 0},          {"Germination %:", 0},       {"Contract:", 0},
                 {"Plant Date :", 1},       {"Harvest Date :", 1},       {"Soil Test Completed:", 1},
                 {"Previous Crop:", 1},     {"Crop Before That:", 1},    {"Years Since Same Crop:", 1},
                 {"Total Crop Yield:", 1},  {"Seed Source/Supplier:", 1}};
    // Next free row of each column. The third fact of the right column, for example, gets 4 + 16 *
    // 2 = 36 as its top, whatever was placed on the left.
    int rows[2] = {0, 0};
    for (const auto &f : facts) {
        const int left = f.Column == 0 ? 0 : kRightLeft;
        const int top = 4 + kRowHeight * rows[f.Column]++;
        const QString caption = QLatin1String(f.Caption);
        TQRLabel *c = AddLabel(grpCrop, QStringLiteral("cap%1").arg(Header.size()), caption, left, top, 135);
        Bold(c);
        // The size of Header is read before the insert, so caption and value share a number, cap0
        // with val0. Values start 140 right of their caption and are 213 wide in both columns,
        // which ends them 2 short of the column's edge.
        Header.insert(caption, AddLabel(grpCrop, QStringLiteral("val%1").arg(Header.size()), QString(), left + 140, top,
                                        (f.Column == 0 ? kHalfWidth : kFullWidth - kRightLeft) - 142));
    }
    RainfallChart = new TQRChart(grpCrop, QStringLiteral("RainfallChart"));
    IrrigationChart = new TQRChart(grpCrop, QStringLiteral("IrrigationChart"));
    CombinedChart = new TQRChart(grpCrop, QStringLiteral("CombinedChart"));
    for (TQRChart *c : {RainfallChart, IrrigationChart, CombinedChart}) {
        c->SetTop(kChartTop);
        c->SetHeight(kChartHeight);
        c->Chart()->View3D = false;
        c->Chart()->LegendAlign = laBottom;
        QFont font = c->Chart()->TitleFont;
        font.setPointSize(8);
        c->Chart()->TitleFont = font;
        c->Chart()->BottomAxis().DateFormat = QStringLiteral("dd/MM");
        QFont small = font;
        small.setPointSize(6);
        c->Chart()->BottomAxis().LabelFont = small;
        c->Chart()->LeftAxis().LabelFont = small;
        c->Chart()->LeftAxis().Title = QStringLiteral("mm");
    }
    RainfallChart->Chart()->LegendVisible = false;
    // Starting places only; FillCharts places the rainfall and irrigation charts again for each
    // area. CombinedChart lies over the other two, so it must not be enabled together with them.
    Place(RainfallChart, 0, kHalfWidth);
    Place(IrrigationChart, kRightLeft, kHalfWidth);
    Place(CombinedChart, 0, kFullWidth);
    IrrigationChart->Chart()->Title = QStringList{QStringLiteral("Irrigation Events")};
    CombinedChart->Chart()->Title = QStringList{QStringLiteral("Weekly Rainfall & Irrigation Totals")};

    grpOp = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpOp"));
    grpOp->SetHeight(22);
    lblOperation = AddLabel(grpOp, QStringLiteral("lblOperation"), QString(), 0, 4, 500);
    Bold(lblOperation, 10);

    grpOpType = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpOpType"));
    grpOpType->SetHeight(36);
    lblOpType = AddLabel(grpOpType, QStringLiteral("lblOpType"), QString(), 0, 2, 400);
    Bold(lblOpType);
    // The headings share their left edges with labels of the info band below, and a column moved
    // in one must be moved in the other. The rate heading covers two labels, the number at 330 and
    // its unit at 394.
    const auto heading = [this](const QString &Name, const QString &Caption, int Left, int Width) {
        TQRLabel *l = AddLabel(grpOpType, Name, Caption, Left, 19, Width);
        Bold(l);
        return l;
    };
    heading(QStringLiteral("lblDateHead"), QStringLiteral("Date"), 0, 75);
    heading(QStringLiteral("lblItemHead"), QStringLiteral("Item"), 80, 245);
    lblRateHead = heading(QStringLiteral("lblRateHead"), QStringLiteral("Application Rate"), 330, 105);
    lblTargetHead = heading(QStringLiteral("lblTargetHead"), QStringLiteral("Target"), 440, 115);
    lblMethodHead = heading(QStringLiteral("lblMethodHead"), QStringLiteral("Method of Application"), 560, 158);
    grpOpType->Frame().DrawBottom = true;

    info = new TQRBand(&QR, rbSubDetail, QStringLiteral("info"));
    info->SetHeight(kRowHeight);
    lblDate = AddLabel(info, QStringLiteral("lblDate"), QString(), 0, 1, 75);
    lblItem = AddLabel(info, QStringLiteral("lblItem"), QString(), 80, 1, 245);
    lblRate = AddLabel(info, QStringLiteral("lblRate"), QString(), 330, 1, 60);
    lblRate->SetAlignment(taRightJustify);
    lblUnit = AddLabel(info, QStringLiteral("lblUnit"), QString(), 394, 1, 42);
    lblTarget = AddLabel(info, QStringLiteral("lblTarget"), QString(), 440, 1, 115);
    lblMethod = AddLabel(info, QStringLiteral("lblMethod"), QString(), 560, 1, 158);

    SubItemFooter = new TQRBand(&QR, rbSubDetail, QStringLiteral("SubItemFooter"));
    SubItemFooter->SetHeight(6);
    ChildBand1 = new TQRBand(&QR, rbSubDetail, QStringLiteral("ChildBand1"));
    ChildBand1->SetHeight(10);

    grpPdkFooterNotes = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpPdkFooterNotes"));
    lblNotesHead = AddLabel(grpPdkFooterNotes, QStringLiteral("lblNotesHead"), QStringLiteral("Season Notes:"), 0, 4, 100);
    Bold(lblNotesHead);
    lblNotes = AddLabel(grpPdkFooterNotes, QStringLiteral("lblNotes"), QString(), 105, 4, 610);
    lblNotes->SetWordWrap(true);
    lblNotes->SetAutoStretch(true);
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

TAnnualCropSummaryRep1::~TAnnualCropSummaryRep1() = default;

// Needs Options to be set already. For the combined chart this is the final choice; FillCharts
// decides on the other two again for each area, once it knows whether there was irrigation.
void TAnnualCropSummaryRep1::ApplyOptions()
{
    TradingName->SetCaption(QStringLiteral("Trading Name:  ") + GetTradingName(-999));
    TradingName->SetEnabled(true);
    CombinedChart->SetEnabled(Options.Combined);
    IrrigationChart->SetEnabled(!Options.Combined);
    RainfallChart->SetEnabled(Options.Rainfall && !Options.Combined);
}

void TAnnualCropSummaryRep1::WriteBands()
{
    FLastJob = -1;
    FLastItem.clear();
    for (size_t a = 0; a < Areas.size(); ++a) {
        const TArea &area = Areas[a];
        const TCropHeader facts = PrintCropHeader(area, a > 0);
        // Starts afresh for each area, so that the first operation with lines gets its heading
        // again under the new crop header.
        int operation = -999;
        for (size_t s = 0; s < Sections.size(); ++s) {
            // The last section is tested first, which keeps Sections[s + 1] from reading past the
            // end. Sections of one operation are expected to stand next to each other, as a
            // heading prints whenever the operation changes.
            const bool last = s + 1 == Sections.size();
            PrintSection(Sections[s], area, operation, last || Sections[s + 1].OperationID != Sections[s].OperationID);
        }
        // The season's notes, when asked for and written.
        const bool notes = Options.SeasonNotes && !facts.Notes.isEmpty();
        // Without notes the band shrinks to 1 but is still printed. Captions and heights are set
        // both ways for each area, so that one area's notes do not carry over to the next.
        lblNotesHead->SetEnabled(notes);
        lblNotes->SetEnabled(notes);
        lblNotes->SetCaption(notes ? facts.Notes : QString());
        lblNotes->SetHeight(notes ? 15 : 1);
        grpPdkFooterNotes->SetHeight(notes ? 25 : 1);
        QR.PrintBand(grpPdkFooterNotes);
    }
}

TCropHeader TAnnualCropSummaryRep1::PrintCropHeader(const TArea &Area, bool NewPage)
{
    const TCropHeader facts = CropHeader(Area);
    const QMap<QString, QString> values = {{QStringLiteral("Paddock :"), facts.Paddock},
                                           {QStringLiteral("Paddock Area:"), facts.PaddockArea},
                                           {QStringLiteral("Crop :"), facts.Crop},
                                           {QStringLiteral("Variety :"), facts.Variety},
                                           {QStringLiteral("Crop Area:"), facts.CropArea},
                                           {QStringLiteral("Management Group:"), facts.ManagementGroup},
                                           {QStringLiteral("Sow Rate:"), facts.SowRate},
                                           {QStringLiteral("Germination %:"), facts.Germination},
                                           {QStringLiteral("Plant Date :"), facts.PlantDate},
                                           {QStringLiteral("Harvest Date :"), facts.HarvestDate},
                                           {QStringLiteral("Soil Test Completed:"), facts.SoilTest},
                                           {QStringLiteral("Previous Crop:"), facts.PreviousCrop},
                                           {QStringLiteral("Crop Before That:"), facts.CropBeforeThat},
                                           {QStringLiteral("Years Since Same Crop:"), facts.YearsSinceSameCrop},
                                           {QStringLiteral("Total Crop Yield:"), facts.TotalYield}};
    for (auto it = Header.begin(); it != Header.end(); ++it)
        it.value()->SetCaption(values.value(it.key()));
    FillCharts(Area, facts);
    // False for the first area, which can start on the page the report already has.
    grpCrop->SetForceNewPage(NewPage);
    QR.PrintBand(grpCrop);
    // The weekly rain is the header's only.
    dbUtil::RunWorkSQL(QStringLiteral("DELETE FROM DailyRain"));
    return facts;
}

// Fills the charts for one area. FillWeeklyRainfall has to run before RainfallSQL is opened, as it
// provides the weekly totals for the gauge and window that the query reads. Rain and irrigation
// are also kept in lists, from which the combined chart is added up.
void TAnnualCropSummaryRep1::FillCharts(const TArea &Area, const TCropHeader &Facts)
{
    FillWeeklyRainfall(Facts.GaugeID, Facts.WindowStart, Facts.WindowEnd);
    RainfallChart->Chart()->Title = QStringList{
        SysUtils::Format(QStringLiteral("Weekly Rainfall Totals for 12 Months to %s"), {SysUtils::DateToStr(Facts.WindowEnd)})};
    // The charts are reused for every area, and without this the bars of earlier areas would stay
    // in them.
    for (TQRChart *c : {RainfallChart, IrrigationChart, CombinedChart})
        c->Chart()->RemoveAllSeries();
    // The weeks' rain.
    QList<QPair<TDateTime, double>> weeks;
    auto rain = dbUtil::OpenWorkQueryEx(RainfallSQL(), dbUtil::ooReRaise);
    auto *rainBars = RainfallChart->Chart()->Add<TBarSeries>(QStringLiteral("Rainfall"));
    rainBars->Title = QStringLiteral("Rainfall mm.");
    rainBars->AtDates = true;
    RainfallChart->Chart()->BottomAxis().Scale = asDateTime;
    for (rain->First(); !rain->Eof(); rain->Next()) {
        const TDateTime week = rain->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
        const double mm = rain->FieldByName(QStringLiteral("Rate"))->AsFloat();
        weeks << qMakePair(week, mm);
        rainBars->AddXY(week, mm, SysUtils::DateToStr(week));
    }
    // Irrigation of the paddock-season: a bar set per water source.
    QMap<QString, TBarSeries *> sources;
    QList<QPair<TDateTime, double>> events;
    auto irri = dbUtil::OpenQuery(IrrigationSQL(Area), dbUtil::ooReRaise);
    IrrigationChart->Chart()->BottomAxis().Scale = asDateTime;
    for (irri->First(); !irri->Eof(); irri->Next()) {
        const QString source = Text(irri.get(), QStringLiteral("Item"));
        // The lookup adds a null pointer for a source not met before, so a series is made on its
        // first event only. As bars is a reference, the new series is stored in the map too. The
        // new entry already counts in the size, so the first series is named Irrigation1.
        TBarSeries *&bars = sources[source];
        if (!bars) {
            bars = IrrigationChart->Chart()->Add<TBarSeries>(QStringLiteral("Irrigation%1").arg(sources.size()));
            bars->Title = source;
            bars->AtDates = true;
        }
        const TDateTime date = irri->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
        const double mm = irri->FieldByName(QStringLiteral("Rate"))->AsFloat();
        bars->AddXY(date, mm, SysUtils::DateToStr(date));
        events << qMakePair(date, mm);
    }
    // Both per week of the window.
    auto *combinedRain = CombinedChart->Chart()->Add<TBarSeries>(QStringLiteral("CombinedRain"));
    combinedRain->Title = QStringLiteral("Rainfall mm.");
    auto *combinedIrri = CombinedChart->Chart()->Add<TBarSeries>(QStringLiteral("CombinedIrrigation"));
    combinedIrri->Title = QStringLiteral("Irrigation mm.");
    // A week runs from its first day up to, but not including, the same day of the next: for a
    // week starting 1 July, events of 1 to 7 July count and one of 8 July does not. The weeks are
    // those of the rain rows, and several events in a week are added up.
    for (const auto &[week, mm] : weeks) {
        double applied = 0;
        for (const auto &[date, depth] : events)
            if (date >= week && date < week + 7)
                applied += depth;
        const QString label = SysUtils::DateToStr(week);
        combinedRain->AddY(mm, label);
        combinedIrri->AddY(applied, label);
    }
    // The placement: without the irrigation chart the rainfall chart takes the whole width; with one chart only,
    // the irrigation chart does.
    const bool irrigation = !events.isEmpty() && !Options.Combined;
    IrrigationChart->SetEnabled(irrigation);
    RainfallChart->SetEnabled(Options.Rainfall && !Options.Combined);
    Place(RainfallChart, 0, irrigation ? kHalfWidth : kFullWidth);
    if (irrigation && RainfallChart->Enabled())
        Place(IrrigationChart, kRightLeft, kHalfWidth);
    else
        Place(IrrigationChart, 0, kFullWidth);
    // With a chart the band is 152 + 170 + 8 = 330 high; without one it ends at 152, under the
    // facts, and leaves no blank space.
    const bool anyChart = RainfallChart->Enabled() || IrrigationChart->Enabled() || CombinedChart->Enabled();
    grpCrop->SetHeight(anyChart ? kChartTop + kChartHeight + 8 : kChartTop);
}

// Prints one section for one area: the operation's heading if it is new, the section title with
// its column headings, the lines and a gap. CurrentOperation belongs to the caller and carries
// over from section to section; it changes only when a heading is printed.
void TAnnualCropSummaryRep1::PrintSection(const TSqlData &Section, const TArea &Area, int &CurrentOperation,
                                          bool LastOrNextOther)
{
    TovQuery qry;
    if (!QAWalk::OpenSection(qry, Section, Area, false, lblOperation->Caption() + QStringLiteral(" : ") + Section.Title))
        return;
    // Leaving before the headings keeps an empty section out of the report. CurrentOperation is
    // then unchanged, so the next section of that operation with lines still prints the heading.
    if (qry.IsEmpty())
        return;
    if (Section.OperationID != CurrentOperation) {
        lblOperation->SetCaption(Section.OperationName);
        CurrentOperation = Section.OperationID;
        QR.PrintBand(grpOp);
    }
    // The headings of the section's kind of line.
    lblOpType->SetCaption(Section.Title);
    const bool monitoring = Section.OperationID == 1148;
    lblRateHead->SetCaption(monitoring ? QStringLiteral("Reading or Count") : QStringLiteral("Application Rate"));
    lblRateHead->SetEnabled(!IsMachinery(Section));
    lblTargetHead->SetCaption(monitoring ? QStringLiteral("Growth Stage") : QStringLiteral("Target"));
    // Chemical sections show a target except "Wetters and Oils", whose title is compared without
    // regard to case; a reworded title would bring the heading back. The headings are switched on
    // or off each time because one band serves all sections.
    lblTargetHead->SetEnabled(monitoring || (IsChemical(Section) &&
                                             Section.Title.compare(QLatin1String("Wetters and Oils"), Qt::CaseInsensitive) != 0));
    lblMethodHead->SetEnabled(IsChemical(Section) || Section.OperationID == 1145);
    QR.PrintBand(grpOpType);
    for (qry.First(); !qry.Eof(); qry.Next())
        PrintLine(qry, Section);
    QR.PrintBand(SubItemFooter);
    // The extra gap closes a run of machinery sections, when the next section belongs to another
    // operation or there is none.
    if (IsMachinery(Section) && LastOrNextOther)
        QR.PrintBand(ChildBand1);
}

void TAnnualCropSummaryRep1::PrintLine(TovQuery &Qry, const TSqlData &Section)
{
    lblDate->SetCaption(QStringLiteral("N/A"));
    lblItem->SetCaption(QStringLiteral("N/A"));
    for (TQRLabel *l : {lblRate, lblUnit, lblTarget, lblMethod})
        l->SetCaption(QString());
    // A repeated line switches most labels off, so they are switched on again here before each
    // line.
    for (TQRLabel *l : {lblDate, lblItem, lblRate, lblUnit, lblTarget, lblMethod})
        l->SetEnabled(true);
    lblTarget->SetCaption(Text(&Qry, QStringLiteral("Target")));
    lblMethod->SetCaption(Text(&Qry, QStringLiteral("Method")));
    // A second machinery method of one application prints its method only.
    if (Section.OperationID == 1145 || IsChemical(Section)) {
        // FieldByName raises if JobNo is absent, so the SQL of these sections has to return it.
        // Two rows of job 12 with the same item but different methods print as one full line and
        // one with the method alone. Such rows must follow each other, as only the last job and
        // item are remembered.
        const int job = Qry.FieldByName(QStringLiteral("JobNo"))->AsInteger();
        const QString item = Text(&Qry, QStringLiteral("Item"));
        const bool repeat = job == FLastJob && item == FLastItem;
        FLastJob = job;
        FLastItem = item;
        if (repeat) {
            for (TQRLabel *l : {lblDate, lblItem, lblRate, lblUnit, lblTarget})
                l->SetEnabled(false);
            QR.PrintBand(info);
            return;
        }
    }
    lblDate->SetCaption(QAWalk::DateText(Qry.FindField(QStringLiteral("TheDate")), QStringLiteral("N/A")));
    if (TField *item = Qry.FindField(QStringLiteral("Item")); item && !item->IsNull())
        lblItem->SetCaption(item->AsString());
    lblRate->SetCaption(QAWalk::RateText(Qry.FindField(QStringLiteral("Rate"))));
    lblUnit->SetCaption(Text(&Qry, QStringLiteral("Unit")));
    QR.PrintBand(info);
}

namespace FoodQAReport {

void ShowFoodQualityAssuranceReport(TStringList &Areas, const TOptions &Options)
{
    Global::BeginBusyCursor();
    auto form = T_StdListingForm::Create<TAnnualCropSummaryRep1>();
    // Options has to be in place before ApplyOptions reads it, and the areas and sections before
    // Preview, as WriteBands loops over both.
    form->Options = Options;
    form->ApplyOptions();
    form->Areas = QAWalk::AreasOf(Areas);
    form->Sections = BuildSections(Options);
    Global::ResetBusyCursor();
    // With no area or no section a message replaces the preview. Sections whose query returns no
    // rows are found only while printing and do not bring up this message.
    if (form->Areas.empty() || form->Sections.empty()) {
        VekMessage::ShowMessageBox(form->Caption(), QStringLiteral("Please Note"),
                                   QStringLiteral("Sorry, there was no data found for your reports selection criteria"),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    form->QR.Preview();
    dbUtil::RunWorkSQL(QStringLiteral("DELETE FROM DailyRain"));
}

} // namespace FoodQAReport
