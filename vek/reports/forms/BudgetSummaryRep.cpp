/*
 * Prints the budgeted operations and costs of one paddock by writing its bands by hand instead of
 * following a data set. Prepare loads the paddock's season row into FPY and the list of section
 * queries; WriteBands then runs each query through Qry and prints a line per record. RecordLine
 * fills the labels and adds to the running totals in FSums, which the section and paddock footers
 * read. Labels are shared between records, so captions must be set before their band is printed.
 * ShowBudgetSummaryReport sets the two IDs, calls Prepare and opens the preview.
 */
#include "vek/reports/forms/BudgetSummaryRep.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

namespace {

using namespace BudgetSummary;

// Up to three decimals with trailing zeros dropped: 2.5 prints as 2.5 and 0 as 0.
const QString Qty3 = QStringLiteral("#########0.###");
const QString OneDecimal = QStringLiteral("#########0.#");

QString Money(double V)
{
    return SysUtils::Format(QStringLiteral("%m"), {V});
}

QString TwoDecimals(double V)
{
    return SysUtils::Format(QStringLiteral("%.2f"), {V});
}

// Sections of different kinds return different columns, and RecordLine reads them all the same
// way. A missing or null field is therefore 0, as is a text field that does not convert.
double Number(TDataSet *Set, const QString &Name)
{
    TField *f = Set->FindField(Name);
    if (!f || f->IsNull())
        return 0;
    return f->DataType() == ftString ? Global::SafeStrToFloat(f->AsString(), 0) : f->AsFloat();
}

// A missing column counts as null, which lets RecordLine skip whatever a section's query does not
// supply.
bool IsNull(TDataSet *Set, const QString &Name)
{
    TField *f = Set->FindField(Name);
    return !f || f->IsNull();
}

QString Text(TDataSet *Set, const QString &Name)
{
    TField *f = Set->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

TQRLabel *Value(TQRCustomBand *Band, const QString &Name, int Left, int Top, int Width, bool Right = true)
{
    // Starts without a caption. Automatic sizing is off so that the label keeps its width:
    // right-aligned figures then share one edge, and long texts do not run into the next column.
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, QString(), Left, Top, Width);
    l->SetAutoSize(false);
    if (Right)
        l->SetAlignment(taRightJustify);
    return l;
}

TQRLabel *Bold(TQRLabel *L)
{
    // The font is changed in a copy, so it has to be set again to take effect. The label is
    // returned so that the call can wrap its creation.
    QFont f = L->Font();
    f.setBold(true);
    L->SetFont(f);
    return L;
}

TQRMemo *Memo(TQRCustomBand *Band, const QString &Name, int Left, int Top, int Width)
{
    auto *m = new TQRMemo(Band, Name);
    m->SetBounds(Left, Top, Width, 17);
    m->SetAutoStretch(true);
    m->SetWordWrap(true);
    return m;
}

} // namespace

// Switches off the inherited listing bands and builds its own set, most of it as sub-detail bands
// that WriteBands prints explicitly. The labels created here are filled later, either once per
// report or once per record.
TBudgetSummaryRep::TBudgetSummaryRep() : T_StdListingForm(QStringLiteral("Budgeted Operations and Costs Report"))
{
    QR.SetOrientation(poLandscape);
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{
             Details, Footer, Summary, PdkFooter, QRGroup2, PdkGroup, ProjectHeader, ProjectFooter, ColHead})
        band->SetEnabled(false);
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // A second query is needed because FPY must stay on the paddock's row while Qry is reopened
    // for each section.
    FPY = std::make_unique<TovQuery>();
    FPY->SetDatabaseName(dbUtil::CurrentDataAlias);

    grpFarm = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpFarm"));
    grpFarm->SetHeight(80);
    AddLabel(grpFarm, QStringLiteral("lblFarmCaption"), QStringLiteral("Farm :"), 0, 3, 60);
    lblFarm = Bold(AddLabel(grpFarm, QStringLiteral("lblFarm"), QString(), 65, 3, 250));
    AddLabel(grpFarm, QStringLiteral("lblSeasonCaption"), QStringLiteral("Season :"), 330, 3, 60);
    lblSeason = Bold(AddLabel(grpFarm, QStringLiteral("lblSeason"), QString(), 395, 3, 80));
    AddLabel(grpFarm, QStringLiteral("lblRotationCaption"), QStringLiteral("Crop Rotation :"), 500, 3, 100);
    for (int i = 0; i < 3; ++i)
        lblRotation[i] = AddLabel(grpFarm, QStringLiteral("lblRotation%1").arg(i), QString(), 605, 3 + 18 * i, 350);
    lblPdk = AddLabel(grpFarm, QStringLiteral("lblPdk"), QString(), 65, 21, 250);

    grpPdk = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpPdk"));
    grpPdk->SetHeight(44);
    grpPdk->Frame().DrawBottom = true;
    AddLabel(grpPdk, QStringLiteral("lblPdkCaption"), QStringLiteral("Paddock :"), 0, 3, 60);
    lblPdkName = Bold(AddLabel(grpPdk, QStringLiteral("lblPdkName"), QString(), 65, 3, 200));
    AddLabel(grpPdk, QStringLiteral("lblArableCaption"), QStringLiteral("Arable Area :"), 280, 3, 85);
    lblArable = AddLabel(grpPdk, QStringLiteral("lblArable"), QString(), 370, 3, 120);
    AddLabel(grpPdk, QStringLiteral("lblTotalAreaCaption"), QStringLiteral("Total Area :"), 500, 3, 80);
    lblTotalArea = AddLabel(grpPdk, QStringLiteral("lblTotalArea"), QString(), 585, 3, 120);
    // The positions repeat those of the labels in the info band below; moving a column means
    // changing both. Headings from 480 onwards are right-aligned over figures, except the text
    // column at 545.
    const struct {
        const char *name, *caption;
        int left, width;
    } heads[] = {{"lblItemHead", "Item", 10, 200},      {"lblTimingHead", "Timing", 215, 260},
                 {"lblRateHead", "Rate", 480, 60},      {"lblUnitHead", "Unit", 545, 170},
                 {"lblQuantityHead", "Quantity", 720, 70}, {"lblCostPerHa", "Cost/Ha", 860, 80},
                 {"lblTotalHead", "Total Cost", 945, 90}};
    for (const auto &h : heads) {
        TQRLabel *l = Value(grpPdk, QLatin1String(h.name), h.left, 24, h.width, h.left >= 480 && h.left != 545);
        l->SetCaption(QLatin1String(h.caption));
        // Kept in a member because Prepare replaces this caption with one that uses the current
        // area unit.
        if (QLatin1String(h.name) == QLatin1String("lblCostPerHa"))
            lblCostPerHa = l;
    }

    grpOp = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpOp"));
    grpOp->SetHeight(22);
    lblOperation = Bold(AddLabel(grpOp, QStringLiteral("lblOperation"), QString(), 0, 3, 400));
    grpOpType = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpOpType"));
    grpOpType->SetHeight(0);

    info = new TQRBand(&QR, rbSubDetail, QStringLiteral("info"));
    info->SetHeight(18);
    lblItem = Value(info, QStringLiteral("lblItem"), 10, 1, 200, false);
    lblTiming = Value(info, QStringLiteral("lblTiming"), 215, 1, 260, false);
    lblRate = Value(info, QStringLiteral("lblRate"), 480, 1, 60);
    lblUnit = Value(info, QStringLiteral("lblUnit"), 545, 1, 170, false);
    lblQuantity = Value(info, QStringLiteral("lblQuantity"), 720, 1, 70);
    lblQtyUnit = Value(info, QStringLiteral("lblQtyUnit"), 795, 1, 60, false);
    lblLineCostPerHa = Value(info, QStringLiteral("lblLineCostPerHa"), 860, 1, 80);
    lblLineTotal = Value(info, QStringLiteral("lblLineTotal"), 945, 1, 90);
    // Band and configuration sit at 18, just below the band's normal height. They come into view
    // when RecordLine enables them and raises the height to 36.
    lblBand = Value(info, QStringLiteral("lblBand"), 215, 18, 120, false);
    lblConfig = Value(info, QStringLiteral("lblConfig"), 340, 18, 120, false);

    SubItemFooter = new TQRBand(&QR, rbSubDetail, QStringLiteral("SubItemFooter"));
    SubItemFooter->SetHeight(22);
    SubItemFooter->Frame().DrawTop = true;
    lblSectionTitle = Bold(Value(SubItemFooter, QStringLiteral("lblSectionTitle"), 10, 3, 200, false));
    lblSectionCaption = Value(SubItemFooter, QStringLiteral("lblSectionCaption"), 480, 3, 300, false);
    lblSectionCaption->SetCaption(QStringLiteral("Costs and income for the arable area :"));
    lblSectionCostPerHa = Value(SubItemFooter, QStringLiteral("lblSectionCostPerHa"), 860, 3, 80);
    lblSectionTotal = Value(SubItemFooter, QStringLiteral("lblSectionTotal"), 945, 3, 90);

    grpPdkFooter = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpPdkFooter"));
    grpPdkFooter->SetHeight(96);
    grpPdkFooter->Frame().DrawTop = true;
    lblSprayConfig = Bold(Value(grpPdkFooter, QStringLiteral("lblSprayConfig"), 0, 3, 200, false));
    lblSprayConfig->SetCaption(QStringLiteral("* Spraying Configurations:"));
    lblFootBand = Value(grpPdkFooter, QStringLiteral("lblFootBand"), 205, 3, 120, false);
    lblFootConfig = Value(grpPdkFooter, QStringLiteral("lblFootConfig"), 330, 3, 120, false);
    lblNutrientHeading = Bold(Value(grpPdkFooter, QStringLiteral("lblNutrientHeading"), 0, 22, 220, false));
    lblNutrientHeading->SetCaption(QStringLiteral("Fertiliser Nutrient Quantities:"));
    memNutrients = Memo(grpPdkFooter, QStringLiteral("memNutrients"), 10, 40, 120);
    memAmounts = Memo(grpPdkFooter, QStringLiteral("memAmounts"), 135, 40, 160);
    // The order is tied to the values assigned after the loop. Rows are 18 apart, so they start at
    // 3, 21, 39, 57 and 75 and fit the band's height of 96. The second caption is empty until
    // Prepare supplies the user's term for other costs.
    const struct {
        const char *name, *caption;
    } costs[] = {{"lblOpCosts", "Total Operation Costs:"},
                 {"lblOtherCosts", ""},
                 {"lblInsurance", "Total Crop Insurance charges:"},
                 {"lblTotalCosts", "Total Costs:"},
                 {"lblCostsPerHa", "Costs per Ha (Arable Area):"}};
    TQRLabel *values[5];
    for (int i = 0; i < 5; ++i) {
        TQRLabel *caption = Value(grpPdkFooter, QLatin1String(costs[i].name) + QStringLiteral("Caption"), 640, 3 + 18 * i,
                                  240);
        caption->SetCaption(QLatin1String(costs[i].caption));
        if (i == 1)
            lblOtherCostsCaption = caption;
        values[i] = Value(grpPdkFooter, QLatin1String(costs[i].name), 885, 3 + 18 * i, 150);
    }
    lblOpCosts = values[0];
    lblOtherCosts = values[1];
    lblInsurance = values[2];
    lblTotalCosts = values[3];
    lblCostsPerHa = values[4];

    NotesBand = new TQRChildBand(&QR, QStringLiteral("NotesBand"));
    // As a child of the paddock footer this band belongs directly after it.
    NotesBand->SetParentBand(grpPdkFooter);
    NotesBand->SetHeight(40);
    Bold(AddLabel(NotesBand, QStringLiteral("lblNotesCaption"), QStringLiteral("Season Notes:"), 0, 3, 200));
    memNotes = Memo(NotesBand, QStringLiteral("memNotes"), 10, 21, NotesBand->Width() - 20);
    // Decided at print time, when FPY is open: blank notes suppress the band together with its
    // heading.
    NotesBand->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        Print = !Text(FPY.get(), QStringLiteral("Notes")).trimmed().isEmpty();
        memNotes->SetLines({Text(FPY.get(), QStringLiteral("Notes"))});
    };

    QR.SetDataSet(FPY.get());
    // Hands the order of printing to WriteBands; the data set given above does not drive the
    // bands.
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

TBudgetSummaryRep::~TBudgetSummaryRep() = default;

// PABRID and PdkID must be set before the call. Captions that depend on the user's units and terms
// are filled here, and FPY is left open for WriteBands. The result is false when the paddock has
// no season row or there are no sections to run.
bool TBudgetSummaryRep::Prepare()
{
    lblCostPerHa->SetCaption(QStringLiteral("Cost") + Global::GetPerAreaSuffix());
    Sections = BudgetSummary::BuildSections(PABRID, PdkID);
    FPY->Close();
    FPY->SetSQL(BudgetSummary::FPYSQL());
    dbUtil::BindValues(*FPY, {{QStringLiteral("A"), PABRID}, {QStringLiteral("B"), PdkID}});
    FPY->Open();
    lblOtherCostsCaption->SetCaption(Global::GetOtherCostsCaption() + QStringLiteral(":"));
    return !FPY->IsEmpty() && !Sections.isEmpty();
}

// Clears one level of the totals, or all five for -1. Level 2 is the paddock, 3 the operation and
// 4 the section; levels 0 and 1 are cleared at the start of the report. Clearing one level leaves
// the others alone, so a new section keeps the paddock's sum.
void TBudgetSummaryRep::ResetTotals(int Level)
{
    for (int i = 0; i < 5; ++i)
        if (Level == -1 || Level == i)
            FSums[i] = TSums();
    if (Level == -1 || Level == 4)
        for (TQRLabel *l : {lblSectionCostPerHa, lblSectionTotal})
            l->SetCaption(QString());
}

// Resets everything it accumulates before printing, so running it again does not add to the
// figures of an earlier run. It then prints the headers, each section with its lines and footer,
// and the paddock footer last, when the totals are complete.
void TBudgetSummaryRep::WriteBands()
{
    // Report start.
    ResetTotals(-1);
    Nutrients.clear();
    FSprayConfig = FPdkHeaderPrinted = false;
    FLastOperation = -1;
    FLastOperationName.clear();
    FPY->First();
    FarmHeader();
    QR.PrintBand(grpFarm);
    PaddockHeader();
    QR.PrintBand(grpPdk);
    for (const TSqlData &section : Sections) {
        Qry->Close();
        // The sort order is written into a copy, leaving the stored section as it was for another
        // run.
        QString sql = section.SQL;
        dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("thedate"), QString());
        Qry->SetSQL(sql);
        try {
            Qry->Open();
        } catch (...) {
            Global::ResetBusyCursor();
            // A section that cannot be opened is reported and skipped. The others still print, but
            // its costs are not in the totals. The busy cursor is reset first so that the message
            // does not appear under it.
            Errors::ShowErrorTrapDataSet(std::current_exception(), Qry,
                                         FLastOperationName + QStringLiteral(" : ") + section.Title);
            continue;
        }
        // Tested before the operation heading is printed, so an operation whose sections are all
        // empty leaves no heading behind.
        if (Qry->IsEmpty())
            continue;
        // The heading appears when the operation changes from the last printed one. Sections of
        // one operation must be adjacent in the list, or its heading would be repeated.
        if (section.OperationID != FLastOperation) {
            ResetTotals(3);
            ResetTotals(4);
            lblOperation->SetCaption(section.OperationName);
            FLastOperation = section.OperationID;
            FLastOperationName = section.OperationName;
            QR.PrintBand(grpOp);
        }
        ResetTotals(4);
        // No record is read as job -1 when JobNo is missing, since that gives 0; the first line of
        // a section therefore normally prints its timing even if the section before ended on the
        // same job.
        FLastJob = -1;
        QR.PrintBand(grpOpType);
        for (Qry->First(); !Qry->Eof(); Qry->Next()) {
            // Captions first, band second: the band prints whatever its labels hold at that
            // moment.
            RecordLine(section);
            QR.PrintBand(info);
        }
        SectionFooter(section);
        QR.PrintBand(SubItemFooter);
    }
    Qry->Close();
    PaddockFooter();
    QR.PrintBand(grpPdkFooter);
}

void TBudgetSummaryRep::FarmHeader()
{
    const QString farm = Text(FPY.get(), QStringLiteral("Farm")), pdk = Text(FPY.get(), QStringLiteral("Pdk"));
    const QString season = Text(FPY.get(), QStringLiteral("Year"));
    lblPdk->SetCaption(pdk);
    lblFarm->SetCaption(farm);
    lblSeason->SetCaption(season);
    const int y = SysUtils::StrToInt(season);
    // Puts a default in each of the three lines before the lookup: season 2015 gives 2012, 2013
    // and 2014, each with "No Crop". A shorter result or a failed lookup then leaves readable
    // lines instead of empty ones.
    for (int i = 0; i < 3; ++i)
        lblRotation[i]->SetCaption(QString::number(y - 3 + i) + QStringLiteral(": No Crop"));
    try {
        const QStringList lines = BudgetSummary::RotationLines(farm, pdk, y, Global::GetPerAreaSuffix());
        for (int i = 0; i < 3 && i < lines.size(); ++i)
            lblRotation[i]->SetCaption(lines[i]);
    } catch (const std::exception &e) {
        // A failed rotation lookup is reported but does not stop the report.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), Caption() + QStringLiteral(" Cannot retrieve Rotation Info.") +
                                                             QStringLiteral("\n\n") + QString::fromUtf8(e.what()));
    }
}

void TBudgetSummaryRep::PaddockHeader()
{
    ResetTotals(2);
    ResetTotals(3);
    ResetTotals(4);
    // PaddockFooter checks this flag; without it the footer prints zero amounts instead of the
    // totals.
    FPdkHeaderPrinted = true;
    const QString unit = QStringLiteral(" ") + Global::GetAreaUnitShortNameDot();
    lblPdkName->SetCaption(Text(FPY.get(), QStringLiteral("Pdk")));
    lblArable->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########.###"), Number(FPY.get(), QStringLiteral("AArea"))) + unit);
    lblTotalArea->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########.###"), Number(FPY.get(), QStringLiteral("Size"))) +
                             unit);
}

// Works in numbered steps whose order matters: clear the labels, gather spray and nutrient
// details, describe the job, then fill in costs and quantity. Later steps read labels and values
// set by earlier ones.
void TBudgetSummaryRep::RecordLine(const TSqlData &Section)
{
    TDataSet *q = Qry;
    // 1.
    lblItem->SetCaption(QStringLiteral("n/a"));
    // The labels still hold the previous record's texts, so they are cleared first; a value
    // missing from this record would otherwise show the last one's.
    for (TQRLabel *l : {lblTiming, lblRate, lblUnit, lblQtyUnit})
        l->SetCaption(QString());
    for (TQRLabel *l : {lblQuantity, lblLineCostPerHa, lblLineTotal})
        l->SetCaption(QStringLiteral(" "));
    lblBand->SetEnabled(false);
    lblConfig->SetEnabled(false);
    // Undoes the double height that a preceding spray line may have needed.
    info->SetHeight(18);
    const bool spraying = Section.Kind == sSpraying;
    // 2.
    if (Section.Kind == sFertiliser) {
        try {
            // Adds to the paddock-wide nutrient amounts, which PaddockFooter prints after the last
            // section.
            BudgetSummary::AddNutrients(Nutrients, int(Number(q, QStringLiteral("JobNo"))), int(Number(q, QStringLiteral("PdkID"))),
                                        int(Number(q, QStringLiteral("ConId"))), Units::UseMetricUnits);
        } catch (const std::exception &e) {
            Global::ResetBusyCursor();
            // The line itself still prints after this message; the failure affects the nutrient
            // figures.
            Errors::ShowErrorTrap(std::current_exception(), Caption() + QStringLiteral(" Cannot retrieve Nutrient figures.") +
                                                                 QStringLiteral("\n\n") + QString::fromUtf8(e.what()));
        }
    }
    // 3.
    if (spraying && ProgramOptions::Flags().ChemicalsBAndC && Number(q, QStringLiteral("SprayID")) > 0) {
        try {
            double band = 100, config = 100;
            // Both start at 100, and a pair of 100s prints nothing. A band of 50 with a
            // configuration of 100 shows both figures in the second row.
            if (BudgetSummary::BandAndConfig(int(Number(q, QStringLiteral("SprayID"))), band, config) &&
                (band != 100 || config != 100)) {
                lblBand->SetCaption(QStringLiteral("Band%: ") + SysUtils::FormatFloat(OneDecimal, band));
                lblConfig->SetCaption(QStringLiteral("Config%: ") + SysUtils::FormatFloat(OneDecimal, config));
                lblBand->SetEnabled(true);
                lblConfig->SetEnabled(true);
                info->SetHeight(36);
                // Stays set for the rest of the report, so one such line is enough to bring the
                // explanation into the paddock footer.
                FSprayConfig = true;
            }
        } catch (const std::exception &e) {
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(),
                                  Caption() + QStringLiteral(" Cannot retrieve Band and Config % figures.") +
                                      QStringLiteral("\n\n") + QString::fromUtf8(e.what()));
        }
    }
    const int job = int(Number(q, QStringLiteral("JobNo")));
    const double water = Number(q, QStringLiteral("WaterRate"));
    // Product per 100 of water: a rate of 2 in 50 of water gives 2 * 100 / 50 = 4. Without a water
    // rate it is 0, which avoids the division.
    const QString concentration =
        SysUtils::FormatFloat(OneDecimal, water == 0 ? 0 : Number(q, QStringLiteral("Rate")) * 100 / water);
    const QString unit = Text(q, QStringLiteral("Unit"));
    const TDateTime date = Number(q, QStringLiteral("TheDate"));
    // Consecutive records with one job number belong together: the first prints the timing, and
    // the following ones leave it blank and give just their unit and concentration.
    if (job == FLastJob) {
        // 4.
        if (spraying)
            lblUnit->SetCaption(unit + QStringLiteral(" (") + concentration + u')');
    } else {
        // 5.
        if (spraying) {
            const QString stage = Text(q, QStringLiteral("Stage")).trimmed();
            const QString volume = Global::GetVolumeUnitShortName();
            // Uses the growth stage, or the month when there is none, followed by the water per
            // area and the total. With 50 per area on 100 of area the total in brackets is 5000.
            lblTiming->SetCaption((stage.isEmpty() ? SysUtils::FormatDateTime(QStringLiteral("mmm"), date) : stage) +
                                  QStringLiteral(" - Water/") + Global::GetAreaUnitShortName() + QStringLiteral(": ") +
                                  SysUtils::FloatToStr(water) + QStringLiteral(" (") +
                                  SysUtils::FormatFloat(QStringLiteral("#########0.##"),
                                                        Number(q, QStringLiteral("Area")) * water) +
                                  volume + u')');
            // The asterisk points to "* Spraying Configurations:" in the paddock footer. It
            // depends on lblBand having been enabled above, so the band lookup must come first.
            lblUnit->SetCaption(unit + (lblBand->Enabled() ? QStringLiteral("*") : QStringLiteral(" ")) + u'(' +
                                concentration + unit + QStringLiteral("/100") + volume + QStringLiteral("Water") + u')');
        } else {
            lblTiming->SetCaption(SysUtils::FormatDateTime(QStringLiteral("mmm"), date));
        }
        FLastJob = job;
    }
    // 6.
    if (!IsNull(q, QStringLiteral("Item")))
        lblItem->SetCaption(Text(q, QStringLiteral("Item")));
    if (!IsNull(q, QStringLiteral("Rate"))) {
        // The rate may be text in some sections and is then printed as it stands; a numeric rate
        // of 0 stays blank.
        TField *rate = q->FindField(QStringLiteral("Rate"));
        if (rate->DataType() == ftString)
            lblRate->SetCaption(rate->AsString());
        else if (rate->AsFloat() != 0)
            lblRate->SetCaption(SysUtils::FormatFloat(Qty3, rate->AsFloat()));
    }
    QString qtyUnit = !IsNull(q, QStringLiteral("PurchUnits")) ? Text(q, QStringLiteral("PurchUnits")) : unit;
    // Spray lines are left out because their unit caption already carries the concentration, which
    // this would overwrite.
    if (!spraying && !IsNull(q, QStringLiteral("Unit")))
        lblUnit->SetCaption(unit);
    // 7.
    const double cost = Number(q, QStringLiteral("Cost"));
    if (!IsNull(q, QStringLiteral("CostPerHa"))) {
        const double perHa = Number(q, QStringLiteral("CostPerHa"));
        if (perHa != 0)
            lblLineCostPerHa->SetCaption(TwoDecimals(perHa));
        // Added to all five levels at once; the differing resets are what make each level cover
        // its own span.
        for (TSums &s : FSums)
            s.CostPerHa += perHa;
    }
    // 8.
    double quantity = 0;
    if (!IsNull(q, QStringLiteral("TotCst"))) {
        const double total = Number(q, QStringLiteral("TotCst"));
        if (total != 0) {
            lblLineTotal->SetCaption(TwoDecimals(total));
            // Works the quantity back from the money: a total of 500 at a cost of 25 is 20
            // purchase units. A cost of 0 gives 0 and leads to the other calculation in step 9.
            quantity = cost == 0 ? 0 : total / cost;
        }
        FSums[0].Area += Number(q, QStringLiteral("AArea"));
        FSums[1].Area += Number(q, QStringLiteral("AArea"));
        for (TSums &s : FSums)
            s.Total += total;
    }
    // 9.
    if (quantity > 0) {
        lblQuantity->SetCaption(SysUtils::FormatFloat(Qty3, quantity));
    } else {
        // Without a positive quantity from the costs, rate times area is used: 2 on 100 gives 200.
        // That amount is in the application unit, so the purchase unit chosen above has to be
        // replaced.
        lblQuantity->SetCaption(
            SysUtils::FormatFloat(Qty3, Number(q, QStringLiteral("Rate")) * Number(q, QStringLiteral("Area"))));
        qtyUnit = unit;
    }
    lblQtyUnit->SetCaption(qtyUnit);
}

void TBudgetSummaryRep::SectionFooter(const TSqlData &Section)
{
    lblSectionTitle->SetCaption(Section.Title);
    const double area = Number(FPY.get(), QStringLiteral("AArea"));
    // The figure is the section's total spread over the arable area, not the sum of the lines' own
    // costs: 1200 over 80 prints 15.00. The summed line costs merely decide whether it appears,
    // and an area of 0 leaves it blank.
    lblSectionCostPerHa->SetCaption(FSums[4].CostPerHa != 0 && area != 0 ? TwoDecimals(FSums[4].Total / area)
                                                                         : QString());
    lblSectionTotal->SetCaption(FSums[4].Total != 0 ? TwoDecimals(FSums[4].Total) : QString());
}

// Runs after the last section, when the nutrients and the paddock totals are complete. It fills
// the labels and sets the band's height, both of which must be done before the band is printed.
void TBudgetSummaryRep::PaddockFooter()
{
    // 1.
    for (TQRLabel *l : {lblSprayConfig, lblFootBand, lblFootConfig})
        l->SetEnabled(FSprayConfig);
    // RecordLine changes these captions just for lines that differ from 100%, so they still hold
    // the figures of the last such line.
    lblFootBand->SetCaption(lblBand->Caption());
    lblFootConfig->SetCaption(lblConfig->Caption());
    // 2.
    QStringList names, amounts;
    const QString suffix = QStringLiteral(" ") + Global::GetMassUnitShortName() + Global::GetPerAreaSuffix();
    // Names and amounts are added in the same pass, which keeps the lines of the two memos level
    // with each other. Amounts are held in hundredths: 4550 prints as 45.5.
    for (auto it = Nutrients.constBegin(); it != Nutrients.constEnd(); ++it) {
        names << it.key() + u':';
        amounts << SysUtils::FormatFloat(QStringLiteral("#########0.##"), it.value() / 100.0) + suffix;
    }
    memNutrients->SetLines(names);
    memAmounts->SetLines(amounts);
    lblNutrientHeading->SetEnabled(!Nutrients.isEmpty());
    memNutrients->SetEnabled(!Nutrients.isEmpty());
    memAmounts->SetEnabled(!Nutrients.isEmpty());
    const int memo = std::max(MemoTextHeight(memNutrients), MemoTextHeight(memAmounts));
    for (TQRMemo *m : {memNutrients, memAmounts})
        m->SetHeight(std::max(17, memo));
    // The memos start at 40, so a text height of 60 needs 40 + 60 + 10 = 110. The minimum of 96
    // keeps room for the five cost rows when there are few nutrients.
    grpPdkFooter->SetHeight(std::max(96, memNutrients->Top() + memo + 10));
    // 3.
    if (!FPdkHeaderPrinted) {
        for (TQRLabel *l : {lblOpCosts, lblOtherCosts, lblInsurance, lblTotalCosts, lblCostsPerHa})
            l->SetCaption(QStringLiteral("$0.00"));
        return;
    }
    // Level 2 holds the operations of the whole paddock, since it was last cleared by
    // PaddockHeader.
    const double operations = FSums[2].Total, insurance = Number(FPY.get(), QStringLiteral("InsCst"));
    // Insurance 1000, other costs 500, operations 8000 and carried costs 500 make 10000; over an
    // arable area of 80 that is 125 per area unit. An area of 0 prints a cost of 0 instead of
    // dividing.
    const double total = insurance + Number(FPY.get(), QStringLiteral("Other1")) + operations +
                         Number(FPY.get(), QStringLiteral("CarriedCosts"));
    const double area = Number(FPY.get(), QStringLiteral("AArea"));
    const QString mask = QStringLiteral("$###,###,##0.00");
    lblOpCosts->SetCaption(Money(operations));
    lblOtherCosts->SetCaption(SysUtils::FormatFloat(mask, Number(FPY.get(), QStringLiteral("AllOther"))));
    lblInsurance->SetCaption(SysUtils::FormatFloat(mask, insurance));
    lblTotalCosts->SetCaption(Money(total));
    lblCostsPerHa->SetCaption(Money(area == 0 ? 0 : total / area));
}

namespace BudgetSummaryRep {

// Without a paddock ID there is nothing to report, and the call returns silently. The budget ID is
// also stored in Scafold's shared variable, before the form is created.
void ShowBudgetSummaryReport(int PABRID, int PdkID)
{
    if (PdkID <= 0)
        return;
    Scafold::ReportBudgetID = PABRID;
    auto form = T_StdListingForm::Create<TBudgetSummaryRep>();
    // Covers each way out from here on, errors included. Both queries stay open until the preview
    // call returns, because writing the bands reads them.
    const auto cleanUp = qScopeGuard([&form] {
        Global::ResetBusyCursor();
        form->Qry->Close();
        form->FPY->Close();
    });
    form->PABRID = PABRID;
    form->PdkID = PdkID;
    if (!form->Prepare()) {
        VekMessage::ShowMessageBox(form->Caption(), QStringLiteral("Please Note"),
                                   QStringLiteral("There were no records found using your Report Options.\n\nPlease "
                                                  "adjust your Report Options and try again."),
                                   5, 2);
        return;
    }
    form->QR.Preview();
}

} // namespace BudgetSummaryRep
