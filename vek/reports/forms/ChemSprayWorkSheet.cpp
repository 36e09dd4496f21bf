/*
 * Builds and previews the printed worksheet of one planned spraying job, in a general or a Hort
 * layout chosen by a flag. Run creates the form, whose constructor lays out the bands and prepares
 * the main query, then opens that query and starts the preview. ReportStart loads what holds for
 * the whole job: areas, type boxes, matching management groups, notes and the band and
 * configuration factors. The bands' BeforePrint handlers then fill the sheet group by group, and
 * they depend on print order: Heading sets the area keys, sprayer type and water totals that the
 * later bands, product rows and footer read. The quantities themselves come from SprayWorkSheet;
 * the code here gathers its inputs and places its results.
 */
#include "vek/reports/forms/ChemSprayWorkSheet.h"

#include "lib/ovdata/ovData.h"
#include "platform/report/QRPrepared.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/Country.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/ManagementGroups.h"
#include "vek/reports/SprayWorkSheet.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <cmath>

namespace {

// Prints up to three decimals without trailing zeros, and a zero before the point: 2.5 gives "2.5"
// and 0.25 gives "0.25".
const QString Mask3 = QStringLiteral("#########0.###");
const QString AreaMask = QStringLiteral("########0.###");
// Room to write by hand after an area or group name. It is part of the text handed to
// AppendFitting, so the width check counts it too.
const QString Blank = QStringLiteral("  ______  ");

// The caller owns the returned query. The callers test Active() before Eof() or First(), so a
// query that did not open reads as one without rows.
std::unique_ptr<TovQuery> Open(const QString &SQL)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetRequestLive(false);
    q->SetSQL(SQL);
    dbUtil::SafeOpenDataset(q.get());
    return q;
}

QFont Bold(bool On)
{
    QFont f = QRPaint::DefaultFont();
    f.setBold(On);
    return f;
}

// The width is fixed and the memo stretches downwards with its text. Handlers that refill a memo
// set its height back to 17 first, so that the height of an earlier group does not stay.
TQRMemo *Memo(TQRCustomBand *Band, const QString &Name, int Left, int Top, int Width)
{
    auto *m = new TQRMemo(Band, Name);
    m->SetBounds(Left, Top, Width, 17);
    m->SetAutoSize(false);
    m->SetAutoStretch(true);
    return m;
}

TQRShape *Line(TQRCustomBand *Band, const QString &Name, TQRShapeType Kind, int Left, int Top, int Width, int Height)
{
    auto *s = new TQRShape(Band, Name);
    s->SetShape(Kind);
    s->SetBounds(Left, Top, Width, Height);
    return s;
}

// Child bands print after their parent, so the chain of parents passed here is the order of the
// sheet from top to bottom. That order matters, because earlier bands compute values the later
// ones print.
TQRChildBand *Child(TQuickRep *Report, const QString &Name, TQRCustomBand *Parent, int Height)
{
    auto *c = new TQRChildBand(Report, Name);
    c->SetParentBand(Parent);
    c->SetHeight(Height);
    return c;
}

// Rows with these two crop codes print no crop name or variety. On a Hort sheet with a page per
// area they are also exchanged for the paddock's "A" row where there is one.
bool WholePaddock(const QString &CropCode)
{
    return CropCode == QLatin1String("#") || CropCode == QLatin1String("@");
}

} // namespace

// Creates each control once and wires the handlers; no job data is read here. The main query gets
// its text but stays closed until Run opens it, so captions that depend on the job are left empty
// for ReportStart and the band handlers.
TChemSprayWorkForm::TChemSprayWorkForm(int JobNo_, bool PagePerArea_, bool HideCropNames_, int TemplateID_,
                                       bool ManagementGroups_, bool Hort_)
    : T_StdListingForm(QStringLiteral("Planned Spraying Worksheet")), Hort(Hort_), JobNo(JobNo_),
      PagePerArea(PagePerArea_), HideCropNames(HideCropNames_), ManagementGroups(ManagementGroups_),
      TemplateID(TemplateID_), Areas(std::make_unique<TAreaList>())
{
    // Groups stays null when management groups are not wanted, and ReportStart and
    // AreasBandBeforePrint take that as the sign to list the areas themselves.
    if (ManagementGroups)
        Groups = std::make_unique<TStringList>();
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    DisableBusinessUnitGroup();
    // A job without rows still gives a sheet, so the handlers must cope with a query at its end;
    // Field then has to deliver something printable or empty.
    QR.SetPrintIfEmpty(true);
    if (Hort)
        QR.SetOrientation(poLandscape);
    ColHead->SetEnabled(false);
    QRLabel22->SetEnabled(false);
    QRLabel23->SetEnabled(false);
    PdkFooter->SetEnabled(false);
    Summary->SetEnabled(false);
    // Read after the orientation is set. Positions and widths further down derive from W, and the
    // last column takes whatever the others leave.
    const int W = Details->Width();

    // The sheet's heading, at each group start.
    QRGroup2->SetHeight(1);
    ChildBand5 = Child(&QR, QStringLiteral("ChildBand5"), QRGroup2, 70);
    auto *head = AddLabel(ChildBand5, QStringLiteral("lblSheetTitle"), QStringLiteral("Planned Spraying Worksheet"), 0,
                          0, 320);
    QFont big = QRPaint::DefaultFont();
    big.setPointSizeF(14);
    big.setBold(true);
    head->SetFont(big);
    head->SetHeight(24);
    lblPlan = AddLabel(ChildBand5, QStringLiteral("lblPlan"), QString(), W - 220, 4, 220);
    lblPlan->SetAlignment(taRightJustify);
    int x = 0;
    // Puts the four boxes 110 apart, each with its caption 18 to the right, and stores each label
    // in the member its pair points to. ReportStart later writes the X into them.
    for (auto [box, caption] : {std::pair{&boxHerbicide, "HERBICIDE"}, std::pair{&boxFungicide, "FUNGICIDE"},
                                std::pair{&boxInsecticide, "INSECTICIDE"}, std::pair{&boxOther, "OTHER"}}) {
        *box = AddLabel(ChildBand5, QStringLiteral("box") + QLatin1String(caption), QString(), x, 28, 14);
        (*box)->SetAutoSize(false);
        (*box)->SetAlignment(taCenter);
        (*box)->Frame().DrawTop = (*box)->Frame().DrawBottom = (*box)->Frame().DrawLeft = (*box)->Frame().DrawRight =
            true;
        AddLabel(ChildBand5, QStringLiteral("lbl") + QLatin1String(caption), QLatin1String(caption), x + 18, 28, 80);
        x += 110;
    }
    // After the loop x is 440, so this starts at 400: right of the OTHER caption, which begins at
    // 330 + 18 = 348.
    lblOtherText = AddLabel(ChildBand5, QStringLiteral("lblOtherText"), QString(), x - 110 + 70, 28, W - x + 40);
    lblMachines = AddLabel(ChildBand5, QStringLiteral("lblMachines"), QStringLiteral("MACHINE(S) :"), 0, 50, 90);
    memMachines = Memo(ChildBand5, QStringLiteral("memMachines"), 95, 50, W - 95);
    memMachines->SetLines({QStringLiteral("Machine or Spray Unit Number")});
    lineMachines = Line(ChildBand5, QStringLiteral("lineMachines"), qrsHorLine, 95, 64, W - 95, 2);
    ChildBand5->BeforePrint = [this](TQRCustomBand *, bool &) { Heading(); };

    TankVolumeBand = Child(&QR, QStringLiteral("TankVolumeBand"), ChildBand5, 20);
    AddLabel(TankVolumeBand, QStringLiteral("lblTankVolumeCaption"), QStringLiteral("TANK VOLUME :"), 0, 2, 110);
    AddDBText(TankVolumeBand, QStringLiteral("txtTankVolume"), QStringLiteral("TankVolume"), 115, 2, 80);
    AddLabel(TankVolumeBand, QStringLiteral("lblTankLitres"), QStringLiteral("Litres"), 200, 2, 50);

    DatesBand = Child(&QR, QStringLiteral("DatesBand"), TankVolumeBand, 20);
    AddLabel(DatesBand, QStringLiteral("lblTodayCaption"), QStringLiteral("DATE PLAN GENERATED :"), 0, 2, 150);
    lblToday = AddLabel(DatesBand, QStringLiteral("lblToday"), QString(), 155, 2, 180);
    AddLabel(DatesBand, QStringLiteral("lblStartCaption"), QStringLiteral("START SPRAY DATE :"), 345, 2, 130);
    lblStartDate = AddLabel(DatesBand, QStringLiteral("lblStartDate"), QString(), 480, 2, 200);

    ProblemBand = Child(&QR, QStringLiteral("ProblemBand"), DatesBand, 30);
    AddLabel(ProblemBand, QStringLiteral("lblProblem"), QStringLiteral("PROBLEM :"), 0, 2, 70);
    memTargets = Memo(ProblemBand, QStringLiteral("memTargets"), 75, 2, W / 2 - 80);
    lineTargets = Line(ProblemBand, QStringLiteral("lineTargets"), qrsHorLine, 75, 16, W / 2 - 80, 2);
    AddLabel(ProblemBand, QStringLiteral("lblGrowthCaption"), QStringLiteral("GROWTH STAGE :"), W / 2, 2, 110);
    lblGrowthStage = AddLabel(ProblemBand, QStringLiteral("lblGrowthStage"), QString(), W / 2 + 115, 2, W / 2 - 115);
    ProblemBand->BeforePrint = [this](TQRCustomBand *, bool &) { ProblemBandBeforePrint(); };

    AreasBand = Child(&QR, QStringLiteral("AreasBand"), ProblemBand, 30);
    lblAreas = AddLabel(AreasBand, QStringLiteral("lblAreas"), QStringLiteral("AREA(S) :"), 0, 2, 100);
    memAreas = Memo(AreasBand, QStringLiteral("memAreas"), 0, 2, 100);
    lineAreas = Line(AreasBand, QStringLiteral("lineAreas"), qrsHorLine, 75, 16, W - 75, 2);
    AreasBand->BeforePrint = [this](TQRCustomBand *, bool &) { AreasBandBeforePrint(); };

    OperatorBand = Child(&QR, QStringLiteral("OperatorBand"), AreasBand, 30);
    AddLabel(OperatorBand, QStringLiteral("lblOperators"), QStringLiteral("OPERATOR(S) :"), 0, 2, 95);
    // On the Hort sheet the operators keep to the left half, because the supervisor's line is put
    // in the right half of this same band further down.
    memOperators = Memo(OperatorBand, QStringLiteral("memOperators"), 100, 2, Hort ? W / 2 - 105 : W - 100);
    lineOperators =
        Line(OperatorBand, QStringLiteral("lineOperators"), qrsHorLine, 100, 16, Hort ? W / 2 - 105 : W - 100, 2);
    OperatorBand->BeforePrint = [this](TQRCustomBand *, bool &) { OperatorBandBeforePrint(); };

    // The column headings and the product rows.
    PdkGroup->SetHeight(36);
    Details->SetHeight(20);
    // Sets up one column as a unit: heading, cell and a vertical rule at its left edge in both
    // bands. The texts are inset by 2 on each side, so a width of 70 leaves 66 for the text.
    // Keeping all four parts in the TColumn lets a column be switched off as a whole later.
    const auto column = [&](TColumn &c, const QString &Name, const QString &Caption, int Left, int Width,
                            TQRPrintable *Cell) {
        c.Left = Left;
        c.Width = Width;
        auto *h = AddLabel(PdkGroup, QStringLiteral("lbl") + Name + QStringLiteral("Head"), Caption, Left + 2, 2,
                           Width - 4);
        h->SetAutoSize(false);
        h->SetWordWrap(true);
        h->SetHeight(32);
        h->SetAlignment(taCenter);
        c.Head = h;
        c.Cell = Cell;
        Cell->SetBounds(Left + 2, 2, Width - 4, 17);
        Cell->SetAutoSize(false);
        c.HeadRule = Line(PdkGroup, QStringLiteral("rule") + Name + QStringLiteral("Head"), qrsVertLine, Left, 0, 1,
                          PdkGroup->Height());
        c.RowRule = Line(Details, QStringLiteral("rule") + Name, qrsVertLine, Left, 0, 1, Details->Height());
    };
    // The bounds given here are provisional; column() moves the cell to its final place.
    const auto cell = [&](const QString &Name) {
        auto *l = AddLabel(Details, Name, QString(), 0, 2, 60);
        l->SetAlignment(taRightJustify);
        return l;
    };
    txtChemical = AddDBText(Details, QStringLiteral("txtChemical"), QStringLiteral("Chemical"), 0, 2, 100);
    txtCF = AddDBText(Details, QStringLiteral("txtCF"), QStringLiteral("ConcentrationFactor"), 0, 2, 40);
    txtCF->SetAlignment(taRightJustify);
    cellRate = cell(QStringLiteral("cellRate"));
    cellPer100 = cell(QStringLiteral("cellPer100"));
    cellFull = cell(QStringLiteral("cellFull"));
    cellPart = cell(QStringLiteral("cellPart"));
    cellTotal = cell(QStringLiteral("cellTotal"));
    // The section label prints left of the row frame.
    const int frameLeft = 90;
    lblSection = AddLabel(Details, QStringLiteral("lblSection"), QString(), 0, 2, frameLeft - 4);
    lblSection->SetFont(Bold(true));
    // Columns are laid from left to right by advancing left. In the general layout the brand takes
    // 90 to 240, CF 240 to 280, rate 280 to 350 and so on, with the batch column from 645 to W.
    // The Hort layout needs room for more columns, so its brand is 50 narrower.
    const int brand = Hort ? 100 : 150;
    int left = frameLeft;
    column(colBrand, QStringLiteral("Brand"), QStringLiteral("BRAND NAME"), left, brand, txtChemical);
    left += brand;
    column(colCF, QStringLiteral("CF"), QStringLiteral("CF"), left, 40, txtCF);
    left += 40;
    column(colRate, QStringLiteral("Rate"), Hort ? QStringLiteral("RATE PER Ha") : QStringLiteral("RATE PER HA"), left,
           70, cellRate);
    left += 70;
    column(colPer100, QStringLiteral("Per100"), QStringLiteral("RATE PER 100L"), left, 70, cellPer100);
    lblPer100Head = static_cast<TQRLabel *>(colPer100.Head);
    left += 70;
    column(colFull, QStringLiteral("Full"), QStringLiteral("QTY PER FULL TANK"), left, 75, cellFull);
    left += 75;
    column(colPart, QStringLiteral("Part"), QStringLiteral("QTY PER PART TANK"), left, 75, cellPart);
    lblPartTankHead = static_cast<TQRLabel *>(colPart.Head);
    left += 75;
    column(colTotal, QStringLiteral("Total"), QStringLiteral("TOTAL QTY FOR JOB"), left, 75, cellTotal);
    left += 75;
    // Adds a column whose TColumn no member keeps. Without a cell it makes an empty label, which
    // leaves a framed space to write in. It also advances left, so the order of the calls is the
    // order on paper.
    const auto blankColumn = [&](const QString &Name, const QString &Caption, int Width, TQRPrintable *Cell) {
        TColumn c;
        column(c, Name, Caption, left, Width, Cell ? Cell : AddLabel(Details, QStringLiteral("cell") + Name, QString(), 0,
                                                                     2, 60));
        left += Width;
        return c;
    };
    // Both stay null in the general layout, so code that uses them must be under a Hort test, as
    // the country check below is.
    txtReg = nullptr;
    lblRegHead = nullptr;
    if (Hort) {
        blankColumn(QStringLiteral("Actual"), QStringLiteral("Actual Rate OR Total Used"), 90, nullptr);
        auto *rei = AddDBText(Details, QStringLiteral("txtREI"), QStringLiteral("REI"), 0, 2, 40);
        blankColumn(QStringLiteral("REI"), QStringLiteral("REI (hrs)"), 50, rei);
        auto *whp = AddDBText(Details, QStringLiteral("txtWHP"), QStringLiteral("WHP"), 0, 2, 40);
        blankColumn(QStringLiteral("PHI"), QStringLiteral("PHI (dys)"), 50, whp);
        txtReg = AddDBText(Details, QStringLiteral("txtCACode"), QStringLiteral("CACode"), 0, 2, 60);
        lblRegHead = static_cast<TQRLabel *>(
            blankColumn(QStringLiteral("Reg"), QStringLiteral("EPA Reg No"), W - left, txtReg).Head);
        // There is no separate batch label on the Hort sheet; DetailsBeforePrint tests for this
        // null before clearing it.
        cellBatch = nullptr;
    } else {
        cellBatch = static_cast<TQRLabel *>(
            blankColumn(QStringLiteral("Batch"), QStringLiteral("BATCH NUMBER(S)"), W - left, nullptr).Cell);
    }
    HeadFrame = Line(PdkGroup, QStringLiteral("HeadFrame"), qrsRectangle, frameLeft, 0, W - frameLeft,
                     PdkGroup->Height());
    RowFrame = Line(Details, QStringLiteral("RowFrame"), qrsRectangle, frameLeft, 0, W - frameLeft, Details->Height());
    // Clearing the set at each product heading lets a product print again for the next group. The
    // heading also names the size of the part tank, so Tanks must be current by now: Heading
    // computes it, and AreasBandBeforePrint does so again when each area has its own page.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        PrintedProducts.clear();
        lblPartTankHead->SetCaption(QStringLiteral("QTY IN %1 TANK")
                                        .arg(SysUtils::FormatFloat(QStringLiteral("#########0.##"),
                                                                   SprayWorkSheet::PartOf(Tanks))));
    };
    Details->BeforePrint = [this](TQRCustomBand *, bool &Print) { Print = DetailsBeforePrint(); };
    // The section is remembered only once a row has really printed, so a suppressed row cannot use
    // up the label. An empty caption means the row continued the section, and the remembered one
    // is kept.
    Details->AfterPrint = [this](TQRCustomBand *, bool Printed) {
        if (Printed)
            LastSection = lblSection->Caption().isEmpty() ? LastSection : lblSection->Caption();
    };
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) { LastSection.clear(); };

    // The footer of each group: water, tanks and the tractor settings.
    Footer->SetHeight(132);
    Footer->Frame().DrawTop = false;
    lblWaterVolumeCaption =
        AddLabel(Footer, QStringLiteral("lblWaterVolumeCaption"), QStringLiteral("VOLUME WATER PER HA :"), 0, 4, 150);
    lblWaterVolume = AddLabel(Footer, QStringLiteral("lblWaterVolume"), QString(), 155, 4, 140);
    lineWaterVolume = Line(Footer, QStringLiteral("lineWaterVolume"), qrsHorLine, 155, 19, 140, 2);
    lblWaterLitres = AddLabel(Footer, QStringLiteral("lblWaterLitres"), QStringLiteral("Litres"), 300, 4, 45);
    lblAdjusted = AddLabel(Footer, QStringLiteral("lblAdjusted"), QStringLiteral("(*Adjusted)"), 350, 4, 80);
    lblTotalWaterCaption =
        AddLabel(Footer, QStringLiteral("lblTotalWaterCaption"), QStringLiteral("TOTAL WATER :"), 0, 24, 150);
    lblTotalWater = AddLabel(Footer, QStringLiteral("lblTotalWater"), QString(), 155, 24, 140);
    AddLabel(Footer, QStringLiteral("lblTotalLitres"), QStringLiteral("Litres"), 300, 24, 45);
    AddLabel(Footer, QStringLiteral("lblTanksCaption"), QStringLiteral("NUMBER OF TANKS :"), 0, 44, 150);
    lblTanks = AddLabel(Footer, QStringLiteral("lblTanks"), QString(), 155, 44, 80);
    lblJobArea = AddLabel(Footer, QStringLiteral("lblJobArea"), QString(), 240, 44, W - 240);
    // The tractor settings' box under the job-area text.
    const int boxTop = 68;
    // The top of this box also serves as a boundary: SpotSprayerLayout switches off whatever in
    // the footer starts at or below it. Controls that must stay visible for a spot sprayer have to
    // sit higher.
    TractorBox = Line(Footer, QStringLiteral("TractorBox"), qrsRectangle, 0, boxTop, 300, 62);
    // Each entry holds the address of the member that receives its value label, so the loop below
    // both creates the labels and sets the members Heading writes to.
    const struct {
        const char *Caption;
        TQRLabel **Value;
        int Top;
    } settings[] = {{"GROUND SPEED", &lblSpeed, 2},
                    {"TRACTOR GEAR", &lblGear, 17},
                    {"ENGINE REVS", &lblRPM, 32},
                    {"SPRAYING PRESSURE", &lblPressure, 47}};
    for (const auto &s : settings) {
        AddLabel(Footer, QStringLiteral("lbl") + QString::fromLatin1(s.Caption).remove(QLatin1Char(' ')),
                 QLatin1String(s.Caption), 5, boxTop + s.Top, 130);
        *s.Value = AddLabel(Footer, QStringLiteral("val") + QString::fromLatin1(s.Caption).remove(QLatin1Char(' ')),
                            QString(), 140, boxTop + s.Top, 90);
    }
    lblSpeedUnit = AddLabel(Footer, QStringLiteral("lblSpeedUnit"), QString(), 235, boxTop + 2, 60);
    AddLabel(Footer, QStringLiteral("lblRPMUnit"), QStringLiteral("RPM"), 235, boxTop + 32, 60);
    lblPressureUnit = AddLabel(Footer, QStringLiteral("lblPressureUnit"), QString(), 235, boxTop + 47, 60);
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) { FooterBeforePrint(); };

    // Starts closed at height 1; Heading opens it to 30 when the current row has calibration notes
    // to print.
    MethodNotes = Child(&QR, QStringLiteral("MethodNotes"), Footer, 1);
    lblMachineNotes = AddLabel(MethodNotes, QStringLiteral("lblMachineNotes"), QStringLiteral("MACHINE NOTES :"), 0, 2,
                               110);
    memMachineNotes = Memo(MethodNotes, QStringLiteral("memMachineNotes"), 115, 2, W - 115);

    JobDetails = Child(&QR, QStringLiteral("JobDetails"), MethodNotes, 150);
    int y = 4;
    // Leaves y at 4 + 4 * 20 = 84, which the general layout uses below as the supervisor's top.
    for (const char *caption : {"COMMENTS :", "ACTUAL DATE :", "START TIME :", "END TIME :"}) {
        AddLabel(JobDetails, QStringLiteral("lbl") + QString::fromLatin1(caption).remove(QRegularExpression(QStringLiteral("[^A-Z]"))),
                 QLatin1String(caption), 0, y, 110);
        Line(JobDetails, QString(), qrsHorLine, 115, y + 14, W / 2 - 125, 2);
        y += 20;
    }
    // The second text is both a field name of the main query and the key in Conditions.
    // ReportStart prints the field of that name, so a name the query does not have gives an empty
    // value.
    const struct {
        const char *Caption, *Field;
    } conditions[] = {{"TEMP :", "Temp"},          {"CLOUD COVER % :", "CloudCoverPC"}, {"HUMIDITY % :", "Humidity"},
                      {"PLANT VIGOUR :", "Vigour"}, {"WIND SPEED :", "WindStr"},      {"WIND DIRECTION :", "WindDir"},
                      {"BAND % :", "BandPC"},      {"CONFIG % :", "ConfigPC"},      {"GROUND SPEED :", "GroundSPD"},
                      {"NOZZLE :", "Nozzle"},       {"PRESSURE :", "Pressure"}};
    int row = 0;
    for (const auto &c : conditions) {
        // Fills two columns row by row. Entry 3 goes to the right column at 4 + 1 * 20 = 24, and
        // entry 10, the last, to the left column at 4 + 5 * 20 = 104.
        const int cx = W / 2 + (row % 2) * (W / 4), cy = 4 + (row / 2) * 20;
        auto *caption = AddLabel(JobDetails, QStringLiteral("lblCond") + QLatin1String(c.Field), QLatin1String(c.Caption),
                                 cx, cy, 100);
        // These two captions are kept because ReportStart prints them bold when the rates are
        // adjusted.
        if (QLatin1String(c.Field) == QLatin1String("BandPC"))
            lblBandCaption = caption;
        if (QLatin1String(c.Field) == QLatin1String("ConfigPC"))
            lblConfigCaption = caption;
        Conditions[QLatin1String(c.Field)] =
            AddLabel(JobDetails, QStringLiteral("val") + QLatin1String(c.Field), QString(), cx + 100, cy, W / 4 - 105);
        Line(JobDetails, QString(), qrsHorLine, cx + 100, cy + 14, W / 4 - 105, 2);
        ++row;
    }
    // The general sheet has the supervisor under the four lines of the job details; the Hort sheet
    // has it beside the operators, in the half left free there.
    auto &supervisorBand = Hort ? *static_cast<TQRCustomBand *>(OperatorBand) : *JobDetails;
    const int sx = Hort ? W / 2 : 0, sy = Hort ? 2 : y;
    AddLabel(&supervisorBand, QStringLiteral("lblSupervisor"), QStringLiteral("SUPERVISOR :"), sx, sy, 90);
    Line(&supervisorBand, QStringLiteral("lineSupervisor"), qrsHorLine, sx + 95, sy + 14, W / 2 - 100, 2);

    JobNotes = Child(&QR, QStringLiteral("JobNotes"), JobDetails, 30);
    // Notes from a template start on a page of their own, while the job's own notes follow
    // directly.
    JobNotes->SetForceNewPage(TemplateID > 0);
    AddLabel(JobNotes, QStringLiteral("lblJobNotes"), QStringLiteral("JOB NOTES :"), 0, 2, 80);
    memJobNotes = Memo(JobNotes, QStringLiteral("memJobNotes"), 85, 2, W - 85);
    memJobNotes->SetWordWrap(true);

    lblBandNote = AddLabel(PageFooter, QStringLiteral("lblBandNote"), QString(), 0, 4, W);
    lblBandNote->SetEnabled(false);
    PageFooter->SetHeight(40);
    // Moves the controls already in the page footer down by 18 to make room for the band note
    // above them. This has to come after the note is created and before anything else is added
    // that should not move.
    for (TQRPrintable *p : PageFooter->Printables())
        if (p != lblBandNote)
            p->SetTop(p->Top() + 18);

    // Set-up of the sheet.
    JobCondition = QStringLiteral(" (JobNo = %1) ").arg(JobNo);
    // Heading group and product group break on the same key, so each area gets its own page, with
    // its own column headings and its own list of products already printed.
    if (PagePerArea) {
        QRGroup2->SetExpression(QStringLiteral("Farm + Pdk + CropCode"));
        QRGroup2->SetForceNewPage(true);
        PdkGroup->SetExpression(QStringLiteral("Farm + Pdk + CropCode"));
    }
    // The order begins with the fields of the group expression. Group breaks come from a change
    // between neighbouring rows, so if an area's rows were not adjacent, its page would be split.
    QString sql = QStringLiteral("SELECT PlannedChemSprayWorkSheetReport.* FROM PlannedChemSprayWorkSheetReport ORDER BY "
                                 "Farm, Pdk, CropCode, Area, URI, AutoRecID, ChemType, Chemical");
    dbUtil::InsertSQLWhere(sql, JobCondition);
    dbUtil::InsertSQLWhere(sql, QStringLiteral("PABRID = ") + QStringLiteral("-1"));
    Qry->SetSQL(sql);
    // The sheet's own heading is in ChildBand5: the title band keeps no room and its title does not print.
    Title->SetHeight(1);
    QRTitle->SetHeight(0);
    QRTitle->SetEnabled(false);
    QRReportLogo->SetEnabled(false);
    // The brand text is 150 - 4 = 146 wide and gains the 40 of the CF column, so it ends up at
    // 186. The other columns keep their places. CF's rules are switched off too, as one would
    // otherwise cut through the brand name.
    if (!Hort) {
        // No CF column: the brand name takes its width.
        const int gain = colRate.Left - colCF.Left;
        for (TQRPrintable *p : {colCF.Head, colCF.Cell, static_cast<TQRPrintable *>(colCF.HeadRule),
                                static_cast<TQRPrintable *>(colCF.RowRule)})
            p->SetEnabled(false);
        colBrand.Head->SetWidth(colBrand.Head->Width() + gain);
        colBrand.Cell->SetWidth(colBrand.Cell->Width() + gain);
    }
    lblSpeedUnit->SetCaption(Global::GetSpeedUnitLabel());
    lblPressureUnit->SetCaption(Global::GetPressureUnitLabel());
    if (Hort) {
        const TCountry *country = Country::CountryObject();
        // Only country 3 prints the registration code from the query. Elsewhere, or with no
        // country object, the same column stays empty under a batch number heading.
        if (!(country && country->IsCountry(3))) {
            txtReg->SetEnabled(false);
            lblRegHead->SetCaption(QStringLiteral("BATCH NUMBERS"));
        }
    }
}

// The constructor's values are set again after the inherited FormCreate, so the title band stays
// closed whatever the base class does to it.
void TChemSprayWorkForm::FormCreate()
{
    T_StdListingForm::FormCreate();
    Title->SetHeight(1);
    QRTitle->SetHeight(0);
}

// Each group's area list hangs on Groups as an untyped pointer, which the string list cannot
// delete by itself with the right type. They go to PadGlobals for clearing while Groups still
// exists; the members are destroyed only after this body.
TChemSprayWorkForm::~TChemSprayWorkForm()
{
    PadGlobals::ClearManagementGroupsAreasList(Groups.get());
    Areas->ClearAndFree();
}

// Reads the current row of the main query as text. A closed query or an unknown field gives an
// empty string, and callers that convert it to a number then get 0. The result changes as the
// report moves through the rows, so values needed later are copied into members.
QString TChemSprayWorkForm::Field(const QString &Name) const
{
    TField *f = Qry->Active() ? Qry->FindField(Name) : nullptr;
    return f ? f->AsString() : QString();
}

// Depends on the current row, so Heading and FooterBeforePrint each ask again instead of sharing a
// stored answer.
bool TChemSprayWorkForm::MachineNotesOn() const
{
    return Hort && !Field(QStringLiteral("CalibrationNotes")).trimmed().isEmpty();
}


void TChemSprayWorkForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    ReportStart();
}

// Prepares everything that holds for the whole job, and may run more than once for one form, so
// lists and captions are cleared before being filled. The areas must be loaded before the groups
// are compared with them and before the total is summed. The main query is left on its first row
// for the printing that follows.
void TChemSprayWorkForm::ReportStart()
{
    // A second preparation starts where the first one left the query.
    if (Qry->Active())
        Qry->First();
    LastSection.clear();
    const QString dateMask = QStringLiteral("ddd. d mmmm yyyy");
    lblToday->SetCaption(SysUtils::FormatDateTime(dateMask, dbUtil::GetCurrentDateTime()));
    // The start date is taken from the first row; without rows or without a date the caption stays
    // empty.
    TField *date = Qry->Active() && !Qry->Eof() ? Qry->FindField(QStringLiteral("TheDate")) : nullptr;
    lblStartDate->SetCaption(date && !date->IsNull() ? SysUtils::FormatDateTime(dateMask, date->AsDateTime())
                                                     : QString());
    for (TQRLabel *box : {boxHerbicide, boxFungicide, boxInsecticide, boxOther})
        box->SetCaption(QString());
    lblOtherText->SetCaption(QString());

    // The job's areas.
    Areas->ClearAndFree();
    {
        // The report's rows repeat an area for each product, and grouping reduces them to the
        // areas: three products on two areas are six rows but two entries here. The text relies on
        // the blank at the end of JobCondition to separate it from GROUP BY.
        auto q = Open(QStringLiteral("SELECT Farm, Pdk, Year, CropCode, CropName, Variety, Area, AArea, PdkID, CropID, "
                                     "VarietyID FROM PlannedChemSprayWorkSheetReport WHERE ") +
                      JobCondition +
                      QStringLiteral("GROUP BY Farm, Pdk, Year, CropCode, CropName, Variety, Area, AArea, PdkID, "
                                     "CropID, VarietyID"));
        for (; q->Active() && !q->Eof(); q->Next()) {
            auto area = std::make_unique<TAreaInfo>();
            area->LoadFromDataset(q.get());
            // Set after LoadFromDataset, so that the worked area is the row's Area field in any
            // case. AArea is only for the loading.
            area->WorkedArea = q->FieldByName(QStringLiteral("Area"))->AsFloat();
            area->CropName = q->FieldByName(QStringLiteral("CropName"))->AsString();
            area->VarietyText = q->FieldByName(QStringLiteral("Variety"))->AsString();
            Areas->Add(std::move(area));
        }
    }
    // The type boxes.
    {
        QStringList letters;
        // One row per type letter is enough here; TypeBoxes decides which boxes get an X and what
        // is written beside OTHER.
        auto q = Open(QStringLiteral("SELECT ChemType FROM PlannedChemSprayWorkSheetReport WHERE ") + JobCondition +
                      QStringLiteral("GROUP BY ChemType"));
        for (; q->Active() && !q->Eof(); q->Next())
            letters << q->FieldByName(QStringLiteral("ChemType"))->AsString();
        const SprayWorkSheet::TTypeBoxes boxes = SprayWorkSheet::TypeBoxes(letters);
        boxHerbicide->SetCaption(boxes.Herbicide ? QStringLiteral("X") : QString());
        boxFungicide->SetCaption(boxes.Fungicide ? QStringLiteral("X") : QString());
        boxInsecticide->SetCaption(boxes.Insecticide ? QStringLiteral("X") : QString());
        boxOther->SetCaption(boxes.Other ? QStringLiteral("X") : QString());
        lblOtherText->SetCaption(boxes.OtherText);
    }
    // Management groups whose areas are exactly the job's.
    lblAreas->SetCaption(QStringLiteral("AREA(S) :"));
    // With a page per area there is no list of areas to replace, so groups are looked up only for
    // the sheet of the whole job. The year comes from the first row.
    if (Groups && !PagePerArea) {
        PadGlobals::ClearManagementGroupsAreasList(Groups.get());
        if (Qry->Active() && !Qry->Eof()) {
            Qry->First();
            PadGlobals::GetManagementGroupsAreasList(Groups.get(), -999, Field(QStringLiteral("Year")));
        }
        ChemSprayWorkSheet::KeepGroupsOfTheJobsAreas(Groups.get(), *Areas);
        // The caption changes only if at least one group survived the comparison;
        // AreasBandBeforePrint uses the same test, so label and contents agree.
        if (Groups->Count() > 0)
            lblAreas->SetCaption(QStringLiteral("Mngt Groups").toUpper() + QStringLiteral(" :"));
    }
    // The sum over the job. With a page per area AreasBandBeforePrint replaces it by the area of
    // the current page.
    TotalArea = 0;
    for (int a = 0; a < Areas->Count(); ++a)
        TotalArea += Areas->Items(a)->WorkedArea;
    // The areas memo right of its label, to the underline's right edge.
    const int right = lineAreas->Left() + lineAreas->Width();
    // The label's width depends on the caption chosen above, so the memo starts just after it. Its
    // right edge is taken from the line and kept, which makes a second run arrive at the same
    // place instead of shrinking the memo further.
    memAreas->SetLeft(lblAreas->Left() + int(QRPaint::TextWidth(lblAreas->Font(), lblAreas->Caption())) + 3);
    memAreas->SetWidth(right - memAreas->Left());
    lineAreas->SetLeft(memAreas->Left());
    lineAreas->SetWidth(memAreas->Width());
    lblPer100Head->SetCaption(QStringLiteral("Rate Per 100").toUpper() + Global::GetVolumeUnitShortName());
    memMachineNotes->SetLines({});
    memMachineNotes->SetHeight(17);
    for (TQRLabel *l : {lblGear, lblSpeed, lblRPM, lblPressure})
        l->SetCaption(QString());

    // Job notes: the template's, else the job's own.
    memJobNotes->SetLines({});
    if (TemplateID > 0) {
        auto q = Open(QStringLiteral("SELECT Notes FROM RecommendationNotesTemplates  WHERE TemplateID =") +
                      QString::number(TemplateID));
        if (q->Active() && !q->Eof())
            memJobNotes->SetLines(q->FieldByName(QStringLiteral("Notes"))->AsString().split(QLatin1Char('\n')));
    }
    // Back to the first row, since looking up the groups or an earlier run may have used the
    // query. The job's own notes below and the factors are read from this row.
    if (Qry->Active())
        Qry->First();
    memJobNotes->SetHeight(17);
    if (TemplateID <= 0)
        memJobNotes->SetLines(Field(QStringLiteral("Notes")).split(QLatin1Char('\n')));
    // Notes of blanks and line breaks alone count as none: the band closes to height 1 and its
    // label is switched off, so no empty heading prints.
    if (memJobNotes->Lines().join(QLatin1Char('\n')).trimmed().isEmpty()) {
        memJobNotes->SetLines({});
        JobNotes->SetHeight(1);
    } else if (TemplateID <= 0) {
        JobNotes->SetHeight(30);
    }
    JobNotes->FindPrintable(QStringLiteral("lblJobNotes"))->SetEnabled(!memJobNotes->Lines().isEmpty());

    // Band and configuration factors.
    const double bandPC = Field(QStringLiteral("BandPC")).toDouble(), configPC = Field(QStringLiteral("ConfigPC")).toDouble();
    BandFactor = SprayWorkSheet::Factor(bandPC);
    ConfigFactor = SprayWorkSheet::Factor(configPC);
    // A factor below 1 on either side marks the whole sheet: bold captions for band and
    // configuration, the remark beside the water volume and the starred note in the page footer
    // appear together.
    const bool adjusted = BandFactor < 1 || ConfigFactor < 1;
    lblBandCaption->SetFont(Bold(adjusted));
    lblConfigCaption->SetFont(Bold(adjusted));
    lblAdjusted->SetEnabled(adjusted);
    lblBandNote->SetEnabled(adjusted);
    lblBandNote->SetCaption(adjusted ? QStringLiteral("* ") + QStringLiteral("BAND AT %1% and CONFIGURATION AT %2%")
                                                                  .arg(Field(QStringLiteral("BandPC")),
                                                                       Field(QStringLiteral("ConfigPC")))
                                     : QString());
    for (auto &[field, label] : Conditions)
        label->SetCaption(Field(field));
}

// Hands the current state to SprayWorkSheet and keeps the results for the product rows and the
// footer. SprayerType, WaterRate, TankVolume, TotalArea and both factors must be set beforehand,
// and it has to be called again after any of them changes.
void TChemSprayWorkForm::CalcWaterTotals()
{
    SprayWorkSheet::TWaterInput in;
    // Tests the text and not the number, so a rate entered as 0 is told apart from no rate at all.
    in.HasWaterRate = !Field(QStringLiteral("WaterRate")).isEmpty();
    // For sprayer type 4 the job's own total water is passed along as well, as such a job need not
    // have a rate per area.
    in.SpotSprayer = SprayerType == 4;
    in.SpotTotalWater = Field(QStringLiteral("TotalWater")).toDouble();
    in.WaterRate = WaterRate;
    in.TankVolume = TankVolume;
    in.TotalArea = TotalArea;
    in.BandFactor = BandFactor;
    in.ConfigFactor = ConfigFactor;
    in.Hort = Hort;
    const SprayWorkSheet::TWaterTotals t = SprayWorkSheet::WaterTotals(in);
    TotalWater = t.TotalWater;
    Tanks = t.Tanks;
    HaPerTank = t.HaPerTank;
}

// Runs as each group's heading prints and sets the state for the rest of the group. The area keys
// come first because FillMachines limits the hours with them; FillMachines finds the sprayer type,
// which SpotSprayerLayout and CalcWaterTotals then need.
void TChemSprayWorkForm::Heading()
{
    LastSection.clear();
    const QString plan = Field(QStringLiteral("PABRName"));
    // The field is fetched itself because Field cannot tell a null from an empty name: a null plan
    // prints no caption at all.
    TField *planField = Qry->Active() ? Qry->FindField(QStringLiteral("PABRName")) : nullptr;
    lblPlan->SetCaption(planField && !planField->IsNull() ? QStringLiteral("Plan") + QStringLiteral(" # : ") + plan
                                                          : QString());
    const bool notes = MachineNotesOn();
    memMachineNotes->SetEnabled(notes);
    lblMachineNotes->SetEnabled(notes);
    MethodNotes->SetHeight(notes ? 30 : 1);
    PdkID = Field(QStringLiteral("PdkID")).toInt();
    Year = Field(QStringLiteral("Year"));
    CropCode = Field(QStringLiteral("CropCode"));
    // Reset for each group, so that the type from the previous group does not remain when this one
    // has no sprayer among its machines.
    SprayerType = -999;
    // This text stays as a prompt when the general sheet has no method; otherwise FillMachines
    // replaces it.
    memMachines->SetLines({QStringLiteral("Machine or Spray Unit Number")});
    if (Hort) {
        if (notes)
            memMachineNotes->SetLines(Field(QStringLiteral("CalibrationNotes")).split(QLatin1Char('\n')));
        lblGear->SetCaption(Field(QStringLiteral("MethodGear")));
        lblSpeed->SetCaption(Field(QStringLiteral("MethodSpeed")));
        lblRPM->SetCaption(Field(QStringLiteral("MethodRPM")));
        lblPressure->SetCaption(Field(QStringLiteral("MethodPressure")));
        lblMachines->SetCaption(QStringLiteral("MACHINE(S)") + QStringLiteral(" :"));
        FillMachines();
        SpotSprayerLayout();
    } else {
        // The general sheet leaves the tractor settings as lines to fill in by hand, where the
        // Hort sheet prints the stored values.
        lblGear->SetCaption(QStringLiteral("_______"));
        lblSpeed->SetCaption(QStringLiteral("_______"));
        lblRPM->SetCaption(QStringLiteral("________"));
        lblPressure->SetCaption(QStringLiteral("________"));
        if (!Field(QStringLiteral("Method")).isEmpty()) {
            lblMachines->SetCaption(QStringLiteral("MACHINE(S)") + QStringLiteral(" :"));
            FillMachines();
        }
    }
    WaterRate = std::max(WaterRate, Field(QStringLiteral("WaterRate")).toDouble());
    TankVolume = std::max(TankVolume, Field(QStringLiteral("TankVolume")).toDouble());
    CalcWaterTotals();
    if (!Hort) {
        // The rules take the frames' top and height.
        HeadFrame->SetTop(0);
        HeadFrame->SetHeight(PdkGroup->Height());
        RowFrame->SetTop(0);
        RowFrame->SetHeight(Details->Height());
        // Only vertical lines are adjusted; the cast passes over texts, and the shape test over
        // the frame itself. Taking top and height from the frame keeps the rules joined to its
        // edges.
        for (TQRPrintable *p : PdkGroup->Printables())
            if (auto *s = dynamic_cast<TQRShape *>(p); s && s->Shape() == qrsVertLine) {
                s->SetTop(HeadFrame->Top());
                s->SetHeight(HeadFrame->Height());
            }
        for (TQRPrintable *p : Details->Printables())
            if (auto *s = dynamic_cast<TQRShape *>(p); s && s->Shape() == qrsVertLine) {
                s->SetTop(RowFrame->Top());
                s->SetHeight(RowFrame->Height());
            }
    }
}

// Prints one line for each machine of the job, such as "Tractor (S2) (3.5 Hours)", followed by the
// last calibration date if there is one. Along the way it sets SprayerType for the caller. The
// placing at the end reads the label's caption, so that must be set before the call.
void TChemSprayWorkForm::FillMachines()
{
    memMachines->SetLines({});
    memMachines->SetHeight(17);
    // The left join keeps machines that have no entry in WorkList; they print with an empty name
    // but still with their hours.
    auto q = Open(QStringLiteral("SELECT DISTINCT MachRecs.ClientID, MachRecs.MethodID, WorkList.Method, "
                                 "WorkList.SprayerID, WorkList.SprayerTypeID FROM MachRecs LEFT JOIN WorkList ON "
                                 "MachRecs.MethodID = WorkList.MethodID WHERE ") +
                  JobCondition);
    QStringList lines;
    for (; q->Active() && !q->Eof(); q->Next()) {
        const int client = q->FieldByName(QStringLiteral("ClientID"))->AsInteger();
        const int method = q->FieldByName(QStringLiteral("MethodID"))->AsInteger();
        const QString sprayer = q->FieldByName(QStringLiteral("SprayerID"))->AsString().trimmed();
        // Only a machine with a sprayer ID sets the type, so a tractor in the same job does not
        // overwrite it. With several sprayers the last row read decides.
        if (!sprayer.isEmpty())
            SprayerType = q->FieldByName(QStringLiteral("SprayerTypeID"))->AsInteger();
        QString calibration;
        {
            auto c = Open(QStringLiteral("SELECT MAX(TheDate) AS LastDate FROM MachineryQARecs WHERE (ClientID = %1) AND "
                                         "(MethodID = %2) AND (Action = 1)")
                              .arg(client)
                              .arg(method));
            // MAX without matching records still returns one row, holding a null, so the
            // end-of-data test alone is not enough; the date must also be above 0 to be printed.
            const double last = c->Active() && !c->Eof() ? c->FieldByName(QStringLiteral("LastDate"))->AsDateTime() : 0;
            if (last > 0)
                calibration = QStringLiteral("last calibrated %1").arg(SysUtils::DateToStr(last));
        }
        const QString name = q->FieldByName(QStringLiteral("Method"))->AsString();
        QString hoursSQL = QStringLiteral("SELECT SUM(Hours) AS TotalHours FROM MachRecs WHERE ") + JobCondition +
                           QStringLiteral(" AND (ClientID = %1) AND (MethodID = %2)").arg(client).arg(method);
        // On a page for one area the hours count that area alone, using the keys Heading has just
        // stored; otherwise they are summed over the job.
        if (PagePerArea)
            hoursSQL += QStringLiteral(" AND ") +
                        Global::GetPdkYearCropWhereClause(PdkID, Year, CropCode, false, QStringLiteral("MachRecs"));
        auto h = Open(hoursSQL);
        const double hours = h->Active() && !h->Eof() ? h->FieldByName(QStringLiteral("TotalHours"))->AsFloat() : 0;
        QString line = (sprayer.isEmpty() ? name : name + QStringLiteral(" (") + sprayer + QStringLiteral(")")) +
                       QStringLiteral(" (") + SysUtils::FormatFloat(QStringLiteral("#########0.#"), hours) +
                       QStringLiteral(" Hours)");
        if (!calibration.isEmpty())
            line += QStringLiteral(" - ") + calibration;
        lines << line;
    }
    memMachines->SetLines(lines);
    // Taken before the memo moves, so that only its left edge follows the caption and the right
    // edge stays.
    const int right = memMachines->Left() + memMachines->Width();
    memMachines->SetLeft(lblMachines->Left() + int(QRPaint::TextWidth(lblMachines->Font(), lblMachines->Caption())) + 5);
    memMachines->SetWidth(right - memMachines->Left());
    ChemSprayWorkSheet::PlaceUnderline(*this, memMachines, lineMachines, ChildBand5);
}

// Runs at each Hort heading and sets both states in full, so a group with another sprayer after a
// spot sprayer gets its columns and footer back. SprayerType must be known by then.
void TChemSprayWorkForm::SpotSprayerLayout()
{
    const bool spot = SprayerType == 4;
    for (TColumn *c : {&colCF, &colRate, &colTotal})
        for (TQRPrintable *p : {c->Head, c->Cell, static_cast<TQRPrintable *>(c->HeadRule),
                                static_cast<TQRPrintable *>(c->RowRule)})
            p->SetEnabled(!spot);
    // The brand name spreads over the hidden CF and rate columns: with CF at 190 and the rate per
    // 100 at 300 the width is 300 - 190 + 100 = 210, of which 206 is text. The usual 100 is the
    // Hort brand width from the constructor, and the two must stay equal.
    const int width = spot ? colPer100.Left - colCF.Left + 100 : 100;
    colBrand.Head->SetWidth(width - 4);
    colBrand.Cell->SetWidth(width - 4);
    lblTotalWaterCaption->SetCaption(spot ? QStringLiteral("Total Amount of Water for Job")
                                          : QStringLiteral("TOTAL WATER :"));
    for (TQRPrintable *p : {static_cast<TQRPrintable *>(lblWaterVolumeCaption), static_cast<TQRPrintable *>(lblWaterVolume),
                            static_cast<TQRPrintable *>(lineWaterVolume), static_cast<TQRPrintable *>(lblWaterLitres)})
        p->SetEnabled(!spot);
    // The spot sprayer's footer ends under the job-area text: no tractor settings.
    Footer->SetHeight(spot ? lblJobArea->Top() + 17 + 5 : 132);
    for (TQRPrintable *p : Footer->Printables())
        if (p->Top() >= TractorBox->Top())
            p->SetEnabled(!spot);
}

void TChemSprayWorkForm::ProblemBandBeforePrint()
{
    memTargets->SetLines({});
    // Memo and band go back to their starting heights, because PlaceUnderline only lets a band
    // grow.
    memTargets->SetHeight(17);
    ProblemBand->SetHeight(30);
    auto q = Open(QStringLiteral("SELECT * FROM ChemrecsTargetBrowse_Plans WHERE ") + JobCondition);
    for (; q->Active() && !q->Eof(); q->Next()) {
        const QString target = q->FieldByName(QStringLiteral("Target"))->AsString();
        if (target.isEmpty() || memTargets->Lines().join(QLatin1Char('\n')).contains(target))
            continue;
        // The comma goes in with the name so that it is counted in the width check. After the loop
        // the last one is removed: "Aphids," and "Thrips," end as "Aphids,Thrips".
        ChemSprayWorkSheet::AppendFitting(memTargets, target + QLatin1Char(','));
    }
    if (!memTargets->Lines().isEmpty())
        memTargets->Lines().last().chop(1);
    lblGrowthStage->SetCaption(Field(QStringLiteral("Growth Stage")));
    ChemSprayWorkSheet::PlaceUnderline(*this, memTargets, lineTargets, ProblemBand);
}

// Gives the paddock, the crop and variety unless hidden, and the worked area in brackets: North,
// Wheat and 12.5 become "North Wheat", the variety, then "(12.5" with the unit and a closing
// bracket. The farm is left out when the caller prints it on its own.
QString TChemSprayWorkForm::AreaText(TAreaInfo &Area, bool WithFarm) const
{
    QString text = WithFarm ? AreaInfo::GetAreaInfoFarmPdkText(Area) : Area.Pdk;
    if (!HideCropNames && !WholePaddock(Area.CropCode))
        text += QLatin1Char(' ') + QStringLiteral("%1 %2").arg(Area.CropName, Area.VarietyText);
    return text + QStringLiteral(" (") + SysUtils::FormatFloat(AreaMask, Area.WorkedArea) +
           Global::GetAreaUnitShortName() + QLatin1Char(')');
}

// Fills the areas in one of three forms: the single area of this page, the names of the matching
// groups, or all areas under their farms with a total. Only the first form changes TotalArea, and
// therefore the water totals.
void TChemSprayWorkForm::AreasBandBeforePrint()
{
    memAreas->SetLines({});
    memAreas->SetHeight(17);
    AreasBand->SetHeight(30);
    const QString unit = Global::GetAreaUnitShortName();
    if (PagePerArea) {
        // Looks for the area by the keys Heading stored for this group. If none matches, the line
        // is put together from the current row instead.
        TAreaInfo *found = nullptr;
        for (int i = 0; i < Areas->Count() && !found; ++i) {
            TAreaInfo *a = Areas->Items(i);
            if (a->PdkID == PdkID && a->Year == Year && a->CropCode == CropCode)
                found = a;
        }
        // A Hort page for one of the two codes without a crop name uses the "A" entry of the same
        // paddock and year if the job has one, so both the printed text and the total area come
        // from that entry.
        if (found && Hort && WholePaddock(found->CropCode))
            for (int i = 0; i < Areas->Count(); ++i) {
                TAreaInfo *a = Areas->Items(i);
                if (a->PdkID == found->PdkID && a->Year == found->Year && a->CropCode == QLatin1String("A")) {
                    found = a;
                    break;
                }
            }
        QString line;
        if (found) {
            TotalArea = found->WorkedArea;
            line = AreaText(*found, true);
        } else {
            TotalArea = Field(QStringLiteral("Area")).toDouble();
            line = QStringLiteral("%1 : %2").arg(Field(QStringLiteral("Farm")), Field(QStringLiteral("Pdk")));
            if (!HideCropNames && !WholePaddock(Field(QStringLiteral("CropCode"))))
                line += QLatin1Char(' ') +
                        QStringLiteral("%1 %2").arg(Field(QStringLiteral("CropName")), Field(QStringLiteral("Variety")));
            line += QStringLiteral(" (") + SysUtils::FormatFloat(AreaMask, TotalArea) + unit + QLatin1Char(')');
        }
        // Heading calculated the totals before this page's area was known. They must be redone
        // here, ahead of the product rows and the footer.
        CalcWaterTotals();
        memAreas->SetLines({line + Blank});
    } else if (Groups && Groups->Count() > 0) {
        // A group's string is its name, the separator and its number of areas; only the name is
        // printed.
        for (int g = 0; g < Groups->Count(); ++g)
            ChemSprayWorkSheet::AppendFitting(memAreas, Groups->Strings(g).section(PadGlobals::ManagementGroupSeparator, 0, 0) + Blank);
    } else {
        QString farm;
        bool first = true;
        for (int i = 0; i < Areas->Count(); ++i) {
            TAreaInfo *a = Areas->Items(i);
            // A farm starts a new line whenever it differs from the area before, and its areas
            // continue on that line while they fit. The flag makes the first area start one even
            // if its farm name is empty.
            if (first || a->Farm != farm) {
                memAreas->Lines() << a->Farm + QStringLiteral(" : ");
                farm = a->Farm;
                first = false;
            }
            ChemSprayWorkSheet::AppendFitting(memAreas, AreaText(*a, false) + Blank);
        }
        memAreas->Lines() << QStringLiteral("%1 : %2").arg(QStringLiteral("Total"),
                                                           SysUtils::FormatFloat(AreaMask, TotalArea) + unit);
    }
    ChemSprayWorkSheet::PlaceUnderline(*this, memAreas, lineAreas, AreasBand);
}

void TChemSprayWorkForm::OperatorBandBeforePrint()
{
    memOperators->SetLines({});
    memOperators->SetHeight(17);
    memOperators->SetLines(ChemSprayWorkSheet::OperatorNames(JobCondition));
    ChemSprayWorkSheet::PlaceUnderline(*this, memOperators, lineOperators, OperatorBand);
}

// Returns false to suppress a row. The query repeats a product for each area while its cells are
// calculated for the total area, so a second row would show the same quantities again. Rows
// without a ConID count as product 0 and print once per group.
bool TChemSprayWorkForm::DetailsBeforePrint()
{
    const int conID = Field(QStringLiteral("ConID")).toInt();
    if (PrintedProducts.contains(conID))
        return false;
    PrintedProducts.insert(conID);
    const QString unitText =
        Field(QStringLiteral("AppUnit")).isEmpty() ? QString() : QLatin1Char(' ') + Field(QStringLiteral("AppUnit"));
    // Rate and concentration belong to the current row, the other values to the group. They are
    // ready because the heading and areas bands print before the rows.
    const SprayWorkSheet::TProductCells c = SprayWorkSheet::ProductCells(
        Field(QStringLiteral("Rate")).toDouble(), Field(QStringLiteral("ConcentrationFactor")).toDouble(), WaterRate,
        TankVolume, Tanks, TotalArea, BandFactor, ConfigFactor);
    const auto set = [&](TQRLabel *Label, double Value) {
        Label->SetCaption(SysUtils::FormatFloat(Mask3, Value) + unitText);
    };
    set(cellRate, c.PerArea);
    set(cellPer100, c.Per100);
    set(cellFull, c.FullTank);
    set(cellPart, c.PartTank);
    set(cellTotal, c.JobTotal);
    // The label prints only where the section changes; LastSection itself is updated after the row
    // has printed.
    const QString section = SprayWorkSheet::SectionLabel(Field(QStringLiteral("ChemType")));
    lblSection->SetCaption(section != LastSection ? section : QString());
    if (cellBatch)
        cellBatch->SetCaption(QString());
    return true;
}

// The captions are emptied first, so the early return for a group without a water rate leaves
// blanks and not the previous group's figures. A spot sprayer goes on without a rate, showing its
// total water and tanks.
void TChemSprayWorkForm::FooterBeforePrint()
{
    const bool notes = MachineNotesOn();
    memMachineNotes->SetEnabled(notes);
    lblMachineNotes->SetEnabled(notes);
    for (TQRLabel *l : {lblWaterVolume, lblTotalWater, lblTanks, lblJobArea})
        l->SetCaption(QString());
    const bool spot = SprayerType == 4;
    if (Field(QStringLiteral("WaterRate")).isEmpty() && !spot)
        return;
    if (spot) {
        lblJobArea->SetCaption(QStringLiteral("FOR JOB"));
    } else {
        const QString unitDot = Global::GetAreaUnitShortNameDot();
        // With an adjustment the reduced rate follows in brackets: 100 litres with factors 0.5 and
        // 1 prints "100 (50 *)". The star points to the adjusted remark beside it.
        lblWaterVolume->SetCaption(BandFactor >= 1 && ConfigFactor >= 1
                                       ? SysUtils::FloatToStr(WaterRate)
                                       : SysUtils::FloatToStr(WaterRate) + QStringLiteral(" (") +
                                             SysUtils::FormatFloat(QStringLiteral("#########0.#"),
                                                                   WaterRate * BandFactor * ConfigFactor) +
                                             QStringLiteral(" *)"));
        lblJobArea->SetCaption(QStringLiteral("FOR JOB") + QStringLiteral(" (") +
                               SysUtils::FormatFloat(AreaMask, TotalArea) + QLatin1Char(' ') + unitDot +
                               QStringLiteral(")  ") + HaPerTank + QLatin1Char(' ') + unitDot + QLatin1Char(' ') +
                               QStringLiteral("PER FULL TANK"));
    }
    lblTotalWater->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.##"), TotalWater));
    lblTanks->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.##"), Tanks));
}

namespace ChemSprayWorkSheet {

// Keeps a group only if it has every area of the job and exactly as many areas. For a job on areas
// 1 and 2, a group of 1, 2 and 3 goes because its count is 3, and a group of 1 and 3 goes because
// it lacks area 2. Removed groups are freed here together with their lists.
void KeepGroupsOfTheJobsAreas(TStringList *Groups, const TAreaList &Areas)
{
    for (int a = 0; a < Areas.Count(); ++a) {
        const TAreaInfo *area = Areas.Items(a);
        // Paddock, year and crop code joined without separators; this must stay in the form
        // FindSameAreaObject compares with.
        const QString key = QString::number(area->PdkID) + area->Year + area->CropCode;
        // Counts down because deleting an entry moves the later ones up; counting upwards would
        // skip the one after it.
        for (int g = Groups->Count() - 1; g >= 0; --g) {
            auto *list = static_cast<TAreaList *>(Groups->Objects(g));
            const int n = Groups->Strings(g).section(PadGlobals::ManagementGroupSeparator, 1).toInt();
            if (!PadGlobals::FindSameAreaObject(key, list) || n != Areas.Count()) {
                delete list;
                // The entry's pointer is cleared before the entry is deleted, so the string list
                // never holds the address of a freed list.
                Groups->SetObjects(g, static_cast<void *>(nullptr));
                Groups->Delete(g);
            }
        }
    }
}

// Returns each operator of the job once, in alphabetical order, even if a person appears on
// several work records. The column gets its table name by text replacement, turning "(JobNo = 7)"
// into "(MachRecs.JobNo = 7)", so it depends on the exact wording of JobCondition.
QStringList OperatorNames(const QString &JobCondition)
{
    QStringList names;
    auto q = Open(QStringLiteral("SELECT DISTINCT InvSuppliers.Supplier FROM (LabrRecs INNER JOIN MachRecs ON "
                                 "LabrRecs.WorkRecsKey = MachRecs.WorkRecsKey) INNER JOIN InvSuppliers ON "
                                 "LabrRecs.LabrId = InvSuppliers.SupplierID WHERE ") +
                  JobCondition.trimmed().replace(QStringLiteral("(JobNo"), QStringLiteral("(MachRecs.JobNo")) +
                  QStringLiteral(" ORDER BY InvSuppliers.Supplier"));
    for (; q->Active() && !q->Eof(); q->Next())
        names << q->FieldByName(QStringLiteral("Supplier"))->AsString();
    return names;
}

// Puts the line just below the memo's text and makes the band high enough. For a memo at top 2
// with 51 of text, the bottom is 53, the line goes to 54 and the band to at least 57. An empty
// memo counts as 17 high, so its line remains for writing. The band never shrinks here.
void PlaceUnderline(const T_StdListingForm &Form, TQRMemo *Memo, TQRShape *Line, TQRCustomBand *Band)
{
    const int bottom = Memo->Top() + std::max(Form.MemoTextHeight(Memo), 17);
    Line->SetLeft(Memo->Left());
    Line->SetWidth(Memo->Width());
    Line->SetTop(bottom + 1);
    Band->SetHeight(std::max(Band->Height(), bottom + 4));
}

// Adds the text to the last line if the two fit the memo's width together, else starts a new line.
// A text wider than the memo gets a line of its own and is not split here. The memo's width and
// font must be final before the first call.
void AppendFitting(TQRMemo *Memo, const QString &Text)
{
    QStringList lines = Memo->Lines();
    if (!lines.isEmpty() && QRPaint::TextWidth(Memo->Font(), lines.last() + Text) <= Memo->Width())
        lines.last() += Text;
    else
        lines << Text;
    Memo->SetLines(lines);
}

namespace {

// A job number of 0 or less does nothing. The query has to be open before the preview, because
// ReportStart reads it at once.
void Run(int JobNo, bool PagePerArea, bool HideCropNames, int TemplateID, bool ManagementGroups, bool Hort)
{
    if (JobNo <= 0)
        return;
    auto form = T_StdListingForm::Create<TChemSprayWorkForm>(JobNo, PagePerArea, HideCropNames, TemplateID,
                                                             ManagementGroups, Hort);
    Global::BeginBusyCursor();
    {
        // Ends the busy state even if opening the query throws. The cursor is then reset ahead of
        // the preview, so it does not stay busy while the user is reading the sheet.
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        dbUtil::SafeOpenDataset(form->Qry);
    }
    Global::ResetBusyCursor();
    form->QR.Preview();
}

} // namespace

void PreviewChemSprayWorkSheet(int JobNo, bool PagePerArea, bool HideCropNames, int TemplateID, bool ManagementGroups)
{
    Run(JobNo, PagePerArea, HideCropNames, TemplateID, ManagementGroups, false);
}

// Takes the same arguments as the general sheet; the last flag alone selects landscape, the extra
// columns, the stored machine settings and the spot sprayer layout.
void PreviewHortChemSprayWorkSheet(int JobNo, bool PagePerArea, bool HideCropNames, int TemplateID,
                                   bool ManagementGroups)
{
    Run(JobNo, PagePerArea, HideCropNames, TemplateID, ManagementGroups, true);
}

} // namespace ChemSprayWorkSheet
