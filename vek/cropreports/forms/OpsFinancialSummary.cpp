/*
 * Prints income less costs per operation for each selected paddock, farm or project over a range
 * of dates. ShowOpsAndFinancialSummaryReport sets the options on the form, Setup derives the
 * sections and the farm list from them, and the preview then calls WriteBands. That walks the
 * areas and lets RunSections open one query per section, adding each row to the section,
 * operation, paddock and farm totals at once. Bands are printed by explicit calls, so captions and
 * totals must be set before each PrintBand and reset after it. A projects run first replaces the
 * shared area selection with projects and then takes the same path.
 */
#include "vek/cropreports/forms/OpsFinancialSummary.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/cropreports/OverheadAllocation.h"
#include "vek/records/OverheadsGlobal.h"
#include "vek/records/PadGlobals.h"
#include "vek/reports/ReportSelections.h"

#include <QScopeGuard>

#include <climits>

using namespace OpsFinancial;

namespace {

// Left edges of the figure columns. Rate, $/ha and total are 95 wide and start 100 apart, which
// leaves a gap of 5: rate ends at 425 and $/ha starts at 430. A wider label would run into its
// neighbour.
constexpr int kRate = 330, kHa = 430, kTotal = 530, kVine = 630;
// The farm ID under which overhead paddocks are selected. FarmHeader and RunSections treat it
// apart from ordinary farms.
constexpr int kOverheadsFarm = -20;

// The projects of a projects run, kept for the report's life.
TStringList &ProjectsList()
{
    // One list for the whole program. Whether it holds entries decides if the next report is a
    // projects run, so it must be empty again once such a run ends.
    static TStringList list;
    return list;
}

TQRLabel *Text(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Width, bool Right = false)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, Caption, Left, 2, Width);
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

// Two decimals without a thousands separator: 1234.5 gives 1234.50.
QString F2(double V)
{
    return SysUtils::Format(QStringLiteral("%.2f"), {V});
}

// The four figure columns of a total band: rate, $/ha, total, $/vine.
void Figures(TQRCustomBand *Band, const QString &Prefix, TQRLabel **Rate, TQRLabel **Ha, TQRLabel **Total,
             TQRLabel **Vine)
{
    // A null Rate or Vine means that the band has no such column. Ha and Total are written without
    // a test and must be given.
    if (Rate)
        *Rate = Text(Band, Prefix + QStringLiteral("Rate"), QString(), kRate, 95, true);
    *Ha = Text(Band, Prefix + QStringLiteral("Ha"), QString(), kHa, 95, true);
    *Total = Text(Band, Prefix + QStringLiteral("Total"), QString(), kTotal, 95, true);
    if (Vine)
        *Vine = Text(Band, Prefix + QStringLiteral("Vine"), QString(), kVine, 80, true);
}

// A missing field and a null both count as 0, so they add nothing to a sum.
double Float(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

} // namespace

// Lays out the bands for a report that no data set drives. Several standard bands are switched
// off, while the inherited Footer is kept and becomes the farm total. Setup adapts this layout to
// the options later.
TFinancialPdkSummaryRep::TFinancialPdkSummaryRep() : T_StdListingForm(QStringLiteral("Operations and Financial Report"))
{
    QR.SetDataSet(nullptr);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(Details), static_cast<TQRCustomBand *>(PdkFooter),
                             static_cast<TQRCustomBand *>(Summary), static_cast<TQRCustomBand *>(QRGroup2),
                             static_cast<TQRCustomBand *>(PdkGroup), static_cast<TQRCustomBand *>(ProjectFooter)})
        b->SetEnabled(false);
    ColHead->SetHeight(20);
    for (const auto &[name, caption, left] : {std::tuple{"lblRateHead", "Rate", kRate}, std::tuple{"lblHaHead", "$/Ha", kHa},
                                              std::tuple{"lblTotalHead", "Total", kTotal}}) {
        TQRLabel *l = Text(ColHead, QLatin1String(name), QLatin1String(caption), left, 95, true);
        Bold(l);
    }
    lblVineHead = Text(ColHead, QStringLiteral("lblVineHead"), QStringLiteral("$/Vine"), kVine, 80, true);
    Bold(lblVineHead);

    grpFarm = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpFarm"));
    grpFarm->SetHeight(22);
    lblfarm = Text(grpFarm, QStringLiteral("lblfarm"), QString(), 0, 500);
    Bold(lblfarm);

    grpPdk = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpPdk"));
    grpPdk->SetHeight(20);
    grpPdk->Frame().DrawTop = true;
    lblpdk = Text(grpPdk, QStringLiteral("lblpdk"), QString(), 0, 260);
    Bold(lblpdk);
    lblArable = Text(grpPdk, QStringLiteral("lblArable"), QStringLiteral("Arable Area :"), 270, 220);
    lblArableArea = Text(grpPdk, QStringLiteral("lblArableArea"), QString(), 400, 90);
    lblTotalArea = Text(grpPdk, QStringLiteral("lblTotalArea"), QString(), 560, 110);

    grpOp = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpOp"));
    grpOp->SetHeight(18);
    lblop = Text(grpOp, QStringLiteral("lblop"), QString(), 0, 300);
    Bold(lblop);

    grpOpType = new TQRBand(&QR, rbSubDetail, QStringLiteral("grpOpType"));
    // The band has no height and its label is off, so the call that prints it before each section
    // takes no room on the page.
    grpOpType->SetHeight(0);
    lbloptype = Text(grpOpType, QStringLiteral("lbloptype"), QString(), 10, 300);
    lbloptype->SetEnabled(false);

    SubItemFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("SubItemFooter"));
    SubItemFooter->SetHeight(18);
    lblSection = Text(SubItemFooter, QStringLiteral("lblSection"), QString(), 0, 320);
    Figures(SubItemFooter, QStringLiteral("lblSection"), &lblSectionRate, &lblSectionHa, &lblSectionTotal, &lblSectionVine);

    OpFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("OpFooter"));
    OpFooter->SetHeight(20);
    OpFooter->Frame().DrawTop = true;
    lblOpFoot = Text(OpFooter, QStringLiteral("lblOpFoot"), QString(), 0, 320);
    Bold(lblOpFoot);
    Figures(OpFooter, QStringLiteral("lblOp"), &lblOpRate, &lblOpHa, &lblOpTotal, &lblOpVine);

    grpPdkFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("grpPdkFooter"));
    grpPdkFooter->SetHeight(22);
    grpPdkFooter->Frame().DrawTop = true;
    lblPdkFoot = Text(grpPdkFooter, QStringLiteral("lblPdkFoot"), QString(), 0, 320);
    Bold(lblPdkFoot);
    // No rate column here: rates are summed per section and operation only, since their units
    // differ between operations, such as hours and rainfall.
    Figures(grpPdkFooter, QStringLiteral("lblPdk"), nullptr, &lblPdkHa, &lblPdkTotal, &lblPdkVine);

    Footer->SetHeight(40);
    Footer->Frame().DrawTop = true;
    lblFarmFoot = Text(Footer, QStringLiteral("lblFarmFoot"), QString(), 0, 320);
    Bold(lblFarmFoot);
    // The farm total has neither a rate nor a vine column; no plant count is read for a whole
    // farm.
    Figures(Footer, QStringLiteral("lblFarm"), nullptr, &lblFarmHa, &lblFarmTotal, nullptr);
    // The star refers to the one that FarmHeader puts at the end of the farm's area text.
    lblFootnote = T_StdListingForm::AddLabel(Footer, QStringLiteral("lblFootnote"),
                                             QStringLiteral("*The total Farm Arable Area is calculated from all Current "
                                                            "Paddocks in this Farm"),
                                             0, 21, 500);

    // A second query, because the allocated overheads are read from the work database while the
    // other sections read the data database through Qry.
    FWorkQry = std::make_unique<TovQuery>();
    FWorkQry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    // From here on the preview gets its pages from WriteBands, so the options and Setup must be
    // complete before QR.Preview is called.
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

TFinancialPdkSummaryRep::~TFinancialPdkSummaryRep() = default;

// Needs the dates, budget, ByPaddock and ProjectsMode to be set already, as captions, bands,
// sections and the farm list follow from them.
void TFinancialPdkSummaryRep::Setup()
{
    const QString caption = QStringLiteral("Operations and Financial Report") + QStringLiteral(" : ") +
                            SysUtils::DateToStr(FromDate) + QStringLiteral(" to ") + SysUtils::DateToStr(ToDate);
    SetCaption(caption);
    QRTitle->SetCaption(caption);
    DisableBusinessUnitGroup();
    // In a farm run the paddock header is reduced to nothing: no height, no frame and no labels.
    if (!ByPaddock) {
        grpPdk->SetHeight(0);
        grpPdk->Frame() = TQRFrame();
        for (TQRPrintable *p : grpPdk->Printables())
            p->SetEnabled(false);
        grpPdkFooter->SetEnabled(false);
    }
    // Farm totals belong to the farm run. By paddock, the totals stop at the paddock footer.
    Footer->SetEnabled(!ByPaddock);
    const bool vines = Global::VitOnly() && !ProjectsMode;
    for (TQRLabel *l : {lblVineHead, lblSectionVine, lblOpVine, lblPdkVine})
        l->SetEnabled(vines);
    if (ProjectsMode) {
        lblArableArea->SetEnabled(false);
        lblTotalArea->SetEnabled(false);
        // In a projects run this label is kept only for the client whose grades WriteBands writes
        // into it.
        lblArable->SetEnabled(BrowseSupport::IsMarrick());
        Footer->SetEnabled(false);
    }
    // The default operations are written into the shared selection itself. The overhead allocation
    // and the check for an empty report read that list later and must see the same operations.
    TStringList &items = ReportSelections::SelectedItems();
    if (items.Count() == 0)
        items.AddStrings(DefaultOperations());
    BuildSectionList(Sections, items.ToStringList(), PABRID);
    if (!ByPaddock) {
        TStringList &areas = ReportSelections::SelectedAreas();
        // Reduces the selected areas to one entry per farm by comparing each with the one before,
        // so a farm's areas must stand together: farm IDs 5, 5, 7 give two entries, but 5, 7, 5
        // give three. INT_MIN serves as a start value that differs from the ID of the first farm.
        int lastFarm = INT_MIN;
        for (int i = 0; i < areas.Count(); ++i) {
            TReportAreaObject *a = ReportSelections::AsAreaObject(areas.Objects(i));
            if (!a || a->FarmID == lastFarm)
                continue;
            lastFarm = a->FarmID;
            FarmList.AddObject(FarmCaption(a->ClientID, a->Farm), new TIntegerObj(a->ClientID, a->FarmID, -999));
        }
    }
}

// In enterprise mode the client's name goes in front, which keeps farms of the same name under
// different clients apart. FarmHeader compares captions, so this also decides whether a new header
// is printed.
QString TFinancialPdkSummaryRep::FarmCaption(int ClientID, const QString &Farm) const
{
    if (MultiClient::EnterpriseMode() && ClientID > 0)
        return SysUtils::Format(QStringLiteral("%s / %s"), {MultiClient::GetClientNameForID(ClientID), Farm});
    return Farm;
}

// Clears a level and those below it: 1 is farm, 2 paddock, 3 operation, and -1 clears everything.
// Level 2, used before each paddock, leaves the farm totals running. The section totals are
// cleared at any level.
void TFinancialPdkSummaryRep::ResetTotals(int Level)
{
    if (Level == -1 || Level == 1)
        FFarm = TTotals();
    if (Level == -1 || Level <= 2)
        FPdk = TTotals();
    if (Level == -1 || Level <= 3)
        FOp = TTotals();
    FSec = TTotals();
}

void TFinancialPdkSummaryRep::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    lblfarm->SetCaption(QStringLiteral("farm999-1"));
    lblpdk->SetCaption(QStringLiteral("paddockhdr999-1"));
    lblop->SetCaption(QStringLiteral("operation999-1"));
    // Without this, a report written a second time would miss its first header if it began with
    // the farm it had ended with.
    FPrintedFarm.clear();
    ResetTotals(-1);
}

// Prints the farm's header and prepares its areas, unless the caption equals the last one printed.
// In that case it returns false and leaves totals and areas alone, so consecutive paddocks of one
// farm share a header and keep adding to the same farm totals.
bool TFinancialPdkSummaryRep::FarmHeader(const QString &Caption, int ClientID, int FarmID)
{
    const QString text = Global::FarmPaddockTerms().Farm + QStringLiteral(" : ") + Caption;
    if (text == FPrintedFarm)
        return false;
    FPrintedFarm = text;
    ResetTotals(-1);
    lblfarm->SetCaption(text);
    // Asked for with farm 0 instead of a single farm. This is the whole against which RunSections
    // sets the area's share when it allocates on-farm overheads.
    FTotalArable = OverheadsGlobal::SumCurrentPaddockField(ClientID, 0, QStringLiteral("AArea"), QString());
    if (FarmID == kOverheadsFarm) {
        FFarmArable = OverheadsGlobal::SumOverheadPaddocksField(true, false, ClientID, QStringLiteral("AArea"), QString());
        // An empty area text marks the overheads farm; WriteBands then hides the farm's figure per
        // hectare.
        FFarmAreaText.clear();
    } else {
        FFarmArable = OverheadsGlobal::SumCurrentPaddockField(ClientID, FarmID, QStringLiteral("AArea"), QString());
        // With ha as the unit, 120.5 gives "(120.5 Arable ha*)". Up to three decimals are shown,
        // and none for a whole number.
        FFarmAreaText = QStringLiteral("(") + SysUtils::FormatFloat(QStringLiteral("#########0.###"), FFarmArable) +
                        QStringLiteral(" ") +
                        SysUtils::Format(QStringLiteral("Arable %s"), {Global::GetAreaUnitShortName()}) +
                        QStringLiteral("*)");
    }
    QR.PrintBand(grpFarm);
    return true;
}

void TFinancialPdkSummaryRep::WriteBands()
{
    // Closes both queries on either way out of the method, and also when a statistics query
    // throws.
    const auto finish = qScopeGuard([this] {
        Qry->Close();
        FWorkQry->Close();
    });
    TStringList &areas = ReportSelections::SelectedAreas();
    if (ByPaddock) {
        for (int i = 0; i < areas.Count(); ++i) {
            TReportAreaObject *a = ReportSelections::AsAreaObject(areas.Objects(i));
            if (!a)
                continue;
            QString farm = a->Farm;
            if (!ProjectsMode)
                farm = FarmCaption(a->ClientID, a->Farm);
            // The order matters: a new farm clears all totals, and the next call then clears from
            // the paddock down, which is needed when the farm is unchanged and FarmHeader did
            // nothing.
            FarmHeader(farm, a->ClientID, a->FarmID);
            ResetTotals(2);
            // The paddock (or project) header and its statistics.
            lblpdk->SetCaption((ProjectsMode ? QStringLiteral("Project") : Global::FarmPaddockTerms().Paddock) +
                               QStringLiteral(" : ") + a->Pdk);
            std::unique_ptr<TovQuery> stats;
            // In a projects run the area's PdkID holds the ID of a project, so the statistics are
            // reached through the project's paddocks. Grouping by business unit narrows them to
            // the area's client.
            if (ProjectsMode) {
                QString sql = QStringLiteral("SELECT PdkStats.* FROM PdkStats LEFT JOIN ProjectPDKS ON PdkStats.ClientID = "
                                             "ProjectPdks.ClientID AND PdkStats.PdkID = ProjectPdks.PdkID WHERE ProjectID = %1")
                                  .arg(a->PdkID);
                if (ReportSelections::GroupByBusinessUnit)
                    sql += QStringLiteral(" AND ProjectPdks.ClientID = %1").arg(a->ClientID);
                stats = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
            } else {
                stats = dbUtil::OpenBoundQuery(PdkStatsSQL, {{QStringLiteral("APdkID"), a->PdkID}}, dbUtil::CurrentDataAlias);
            }
            // Without a statistics row the area, plant count and current flag fall back to 0 and
            // false, and PrintSectionFooter prints no lines. The paddock's header and footer still
            // appear.
            FHasStats = !stats->IsEmpty();
            FPdkCurrent = FHasStats && stats->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean();
            FPdkArable = FHasStats ? Float(stats.get(), QStringLiteral("AArea")) : 0;
            FPlants = FHasStats ? Float(stats.get(), QStringLiteral("TotalPlants")) : 0;
            const QString unit = Global::GetAreaUnitShortName().isEmpty()
                                     ? QString()
                                     : QStringLiteral(" ") + Global::GetAreaUnitShortNameDot();
            lblArableArea->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.###"), FPdkArable) + unit);
            lblTotalArea->SetCaption(QStringLiteral("Total Area : ") +
                                     SysUtils::FormatFloat(QStringLiteral("#########0.###"),
                                                           FHasStats ? Float(stats.get(), QStringLiteral("Size")) : 0) +
                                     unit);
            lblArable->SetCaption(QStringLiteral("Arable Area :"));
            if (BrowseSupport::IsMarrick()) {
                // The grades of the season the range ends in.
                const QString season = QString::number(PadGlobals::CalculateSeason(ToDate));
                // One condition serves both grade lookups, so forecast and actual grade belong to
                // the same paddock, season and client.
                const QString where = QStringLiteral(" WHERE (PdkID = %1) AND ([Year] = %2) AND (ClientID = %3)")
                                          .arg(a->PdkID)
                                          .arg(dbUtil::QuoteSQLString(season))
                                          .arg(a->ClientID);
                lblArable->SetCaption(
                    QStringLiteral("Forecast Grade : ") +
                    dbUtil::GetSQLString(QStringLiteral("SELECT ForecastGrade FROM CropStats") + where, QString(),
                                         dbUtil::CurrentDataAlias) +
                    QStringLiteral("  Actual Grade : ") +
                    dbUtil::GetSQLString(QStringLiteral("SELECT Class FROM HarvRecs") + where, QString(),
                                         dbUtil::CurrentDataAlias));
            }
            QR.PrintBand(grpPdk);
            TArea area;
            area.ByPaddock = true;
            area.ProjectsMode = ProjectsMode;
            area.GroupByBusinessUnit = ReportSelections::GroupByBusinessUnit;
            // A projects run may span several clients, so the client comes from the area;
            // otherwise the current client is used.
            area.ClientID = ProjectsMode ? a->ClientID : AppContext::CurrentClientID;
            area.PdkID = a->PdkID;
            // Both IDs get the same value, because the area's PdkID is a project ID in a projects
            // run.
            area.ProjectID = a->PdkID;
            area.FarmID = a->FarmID;
            area.FromDate = FromDate;
            area.ToDate = ToDate;
            // The overheads farm is tested for only outside a projects run, where FarmID holds the
            // ID of a client or project instead of a farm.
            RunSections(area, !ProjectsMode && a->FarmID == kOverheadsFarm);
            // The paddock footer.
            lblPdkFoot->SetCaption(QStringLiteral("Totals : ") + lblpdk->Caption());
            // Income less cost, so a loss is negative: income 500 and cost 620 print as -120.00.
            const double total = FPdk.Income - FPdk.Cost;
            lblPdkTotal->SetCaption(F2(total));
            // An overhead paddock gets a blank here, as a figure per hectare is not shown for it.
            lblPdkHa->SetCaption(a->FarmID == kOverheadsFarm && !ProjectsMode ? QString()
                                                                             : F2(Global::SafeDivide(total, Divisor(FPdk.Area))));
            lblPdkVine->SetCaption(F2(Global::SafeDivide(total, FPlants)));
            QR.PrintBand(grpPdkFooter);
        }
        return;
    }
    for (int i = 0; i < FarmList.Count(); ++i) {
        auto *f = static_cast<TIntegerObj *>(FarmList.Objects(i));
        FarmHeader(FarmList.Strings(i), f->ClientID, f->ID);
        // A farm run reads no paddock statistics, so the values the footers depend on are set by
        // hand. FHasStats must be true or no section line would print, and FPdkArable takes the
        // farm's area so that Divisor works unchanged. With 200 ha, income 5000 and cost 3000, the
        // farm shows 10.00 per hectare.
        FHasStats = true;
        FPdkCurrent = true;
        FPdkArable = FFarmArable;
        FPlants = 0;
        TArea area;
        area.ByPaddock = false;
        area.ProjectsMode = ProjectsMode;
        area.ClientID = f->ClientID;
        area.FarmID = f->ID;
        area.ProjectID = f->ID;
        area.FromDate = FromDate;
        area.ToDate = ToDate;
        RunSections(area, !ProjectsMode && f->ID == kOverheadsFarm);
        lblFarmFoot->SetCaption(FarmList.Strings(i) + (FFarmAreaText.isEmpty() ? QString() : QStringLiteral(" ") + FFarmAreaText) +
                                QStringLiteral(" Total :"));
        const double total = FFarm.Income - FFarm.Cost;
        lblFarmTotal->SetCaption(F2(total));
        // Set for each farm in turn, since the same label is hidden for the overheads farm and
        // needed again for the next one.
        lblFarmHa->SetEnabled(!FFarmAreaText.isEmpty());
        lblFarmHa->SetCaption(F2(Global::SafeDivide(total, FFarmArable)));
        QR.PrintBand(Footer);
    }
}

double TFinancialPdkSummaryRep::Divisor(double SummedArea) const
{
    return ProjectsMode ? SummedArea : FPdkArable;
}

// A zero rate prints as a blank. The unit depends on the operation: 7.5 becomes "7.5 hrs" for
// 1138, while an operation not listed here shows the bare number.
QString TFinancialPdkSummaryRep::RateText(double Rate, int OperationID) const
{
    if (Rate == 0)
        return QString();
    QString unit;
    if (OperationID == 1147)
        unit = Global::GetRainUnitShortNameDot();
    else if (OperationID == 1152 || OperationID == 1138)
        unit = QStringLiteral("hrs");
    return SysUtils::FormatFloat(QStringLiteral("#########0.##"), Rate) + (unit.isEmpty() ? QString() : QStringLiteral(" ") + unit);
}

// Prints the sections of one area in list order. Sections of the same operation must be
// neighbours, because a change of OperationID is what ends one operation and starts the next.
void TFinancialPdkSummaryRep::RunSections(const TArea &Area, bool OverheadsFarm)
{
    // Reset for each area, so that the first section with rows opens its operation again even if
    // the previous area ended with the same one.
    FOperationID = 0;
    FOpOpen = false;
    for (size_t i = 0; i < Sections.size(); ++i) {
        const TSQLData &s = *Sections[i];
        // An overhead paddock takes no share of the overheads; its own records are read from the data.
        if (OverheadsFarm && s.Overhead)
            continue;
        Qry->Close();
        FWorkQry->Close();
        TDataSet *rows = nullptr;
        try {
            // Three sources feed the same loop below: the overhead paddock's own records, the work
            // table of allocated overheads, and the ordinary records of the area.
            if (OverheadsFarm) {
                Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
                Qry->SetSQL(BuildOverheadSectionSQL(s, Area));
                rows = Qry;
            } else if (s.Overhead) {
                // The work table is filled for this section and area before the section's SQL
                // reads it; opened earlier, the query would miss these rows.
                PopulateOverheadsWorkTable(s, AllocateOverheads, FPdkCurrent,
                                           ReportSelections::SelectedItems().ToStringList(), Area, PABRID);
                FWorkQry->SetSQL(s.SQL);
                rows = FWorkQry.get();
            } else {
                Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
                Qry->SetSQL(BuildSectionSQL(s, Area));
                rows = Qry;
            }
            rows->Open();
        } catch (...) {
            // A section that fails is reported under its operation and caption and then left out.
            // The cursor is reset before the message, and the remaining sections still print.
            Global::ResetBusyCursor();
            Errors::ShowErrorTrapDataSet(std::current_exception(), rows, s.OperationName + QStringLiteral(" : ") + s.Caption);
            continue;
        }
        // Leaving before the operation is compared means that an operation without rows gets no
        // header and does not close the one before it.
        if (rows->IsEmpty())
            continue;
        // The footer of the previous operation comes first, as it reads FOperationID, the caption
        // of lblop and FOp, all of which are overwritten right after it.
        if (s.OperationID != FOperationID) {
            if (FOpOpen)
                PrintOpFooter();
            FOperationID = s.OperationID;
            lblop->SetCaption(s.OperationName);
            FOp = TTotals();
            // Only these two operations get a header and a footer of their own. The others appear
            // through their section lines alone.
            FOpOpen = s.OperationID == 1152 || s.OperationID == 1138;
            if (FOpOpen) {
                lblOpFoot->SetCaption(QString());
                QR.PrintBand(grpOp);
            }
        }
        FSec = TTotals();
        lbloptype->SetCaption(s.Caption);
        QR.PrintBand(grpOpType);
        const bool marrick = BrowseSupport::IsMarrick();
        for (rows->First(); !rows->Eof(); rows->Next()) {
            if (TField *rate = rows->FindField(QStringLiteral("Rate")); rate && !rate->IsNull()) {
                // Some queries deliver the rate as text; text that is not a number counts as 0.
                const double r = rate->DataType() == ftString ? Global::SafeStrToFloat(rate->AsString(), 0) : rate->AsFloat();
                FOp.Rate += r;
                FSec.Rate += r;
            }
            double cost = 0, income = 0;
            // Only on-farm overheads are shared out by area, and only if allocation was asked for.
            // Other amounts count as they were read.
            const bool onFarm = s.Overhead && AllocateOverheads && s.OnFarm;
            const double share = ByPaddock ? FPdkArable : FFarmArable;
            if (TField *c = rows->FindField(QStringLiteral("TotCst")); c && !c->IsNull()) {
                cost = c->AsFloat();
                // For this client variant without a budget, on-farm overheads count as 0; the
                // income below follows the same rule.
                if (onFarm)
                    cost = marrick && PABRID == 0 ? 0 : OverheadsGlobal::CalculateProRateredOverheadTotalForArea(cost, share, FTotalArable);
                // A separate record of the overhead part. The amount is also added to FOp.Cost
                // below, so the two must not be summed.
                if (s.Overhead)
                    FOp.OverheadCost += cost;
            }
            if (TField *c = rows->FindField(QStringLiteral("TotInc")); c && !c->IsNull()) {
                income = c->AsFloat();
                if (onFarm)
                    income = marrick && PABRID == 0 ? 0 : OverheadsGlobal::CalculateProRateredOverheadTotalForArea(income, share, FTotalArable);
                if (s.Overhead)
                    FOp.OverheadIncome += income;
            }
            // Each row goes into all four levels at once, so a footer needs no sum over the levels
            // below it. That is why every level has to be reset at its own start.
            for (TTotals *t : {&FFarm, &FPdk, &FOp, &FSec}) {
                t->Cost += cost;
                t->Income += income;
            }
            // For one client, rows without cost and income add no area: a row of 12 ha with both
            // at 0 leaves the sum unchanged, so it does not dilute the figure per hectare. The
            // farm level gets no area, as its footer divides by FFarmArable.
            if (TField *area = rows->FindField(QStringLiteral("Area")); area && !(marrick && cost <= 0.000001 && income <= 0.000001)) {
                const double a = area->IsNull() ? 0 : area->AsFloat();
                FSec.Area += a;
                FOp.Area += a;
                FPdk.Area += a;
            }
        }
        PrintSectionFooter(s);
    }
    // The last operation has no successor whose start would close it, so its footer is printed
    // here.
    if (FOpOpen)
        PrintOpFooter();
}

// Prints the section's one visible line from FSec, which RunSections has just filled. Without
// paddock statistics nothing is printed, although the amounts remain in the higher totals.
void TFinancialPdkSummaryRep::PrintSectionFooter(const TSQLData &S)
{
    if (!FHasStats)
        return;
    // Sections of the operations that have their own header are indented beneath it.
    const bool indent = S.OperationID == 1152 || S.OperationID == 1138;
    lblSection->SetCaption(indent ? QStringLiteral("    ") + S.Caption : S.Caption);
    lblSectionRate->SetCaption(RateText(FSec.Rate, S.OperationID));
    const double total = FSec.Income - FSec.Cost;
    lblSectionTotal->SetCaption(F2(total));
    lblSectionHa->SetCaption(F2(Global::SafeDivide(total, Divisor(FSec.Area))));
    lblSectionVine->SetCaption(F2(Global::SafeDivide(total, FPlants)));
    QR.PrintBand(SubItemFooter);
}

// Works on the operation that is still current, so it must be called before RunSections moves on
// to the next. Clearing the flag keeps the footer from being printed twice.
void TFinancialPdkSummaryRep::PrintOpFooter()
{
    FOpOpen = false;
    lblOpFoot->SetCaption(lblop->Caption());
    lblOpRate->SetCaption(RateText(FOp.Rate, FOperationID));
    const double total = FOp.Income - FOp.Cost;
    lblOpTotal->SetCaption(F2(total));
    lblOpHa->SetCaption(F2(Global::SafeDivide(total, Divisor(FOp.Area))));
    lblOpVine->SetCaption(F2(Global::SafeDivide(total, FPlants)));
    QR.PrintBand(OpFooter);
}

void ShowOpsAndFinancialSummaryReport(int BudgetID, bool ByPaddock, bool AllocateOverheads, TDateTime FromDate,
                                      TDateTime ToDate)
{
    Global::BeginBusyCursor();
    auto form = T_StdListingForm::Create<TFinancialPdkSummaryRep>();
    TFinancialPdkSummaryRep &f = *form;
    // Declared after the form, so it runs while the form still exists, on an early return and on
    // an exception too. It also empties the overheads work table, which would otherwise keep the
    // rows of the last area.
    const auto finish = qScopeGuard([&f] {
        Global::ResetBusyCursor();
        f.Qry->Close();
        f.Sections.clear();
        OverheadAllocation::ClearOverheadsWorkTable();
    });
    f.PABRID = BudgetID;
    f.ByPaddock = ByPaddock;
    f.AllocateOverheads = AllocateOverheads;
    f.FromDate = FromDate;
    f.ToDate = ToDate;
    // Must be known before Setup, which chooses bands and labels by it.
    f.ProjectsMode = ProjectsList().Count() > 0;
    f.Setup();
    // Tested after Setup, since that fills in default operations and builds both lists. The farm
    // list counts only in a farm run, as it stays empty by paddock.
    const bool nothing = f.Sections.empty() || ReportSelections::SelectedItems().Count() == 0 ||
                         (!ByPaddock && f.FarmList.Count() == 0);
    if (nothing) {
        Global::ResetBusyCursor();
        VekMessage::ShowMessageBox(QStringLiteral("Operations and Financial Summary Report"), QStringLiteral("Please Note"),
                                   QStringLiteral("There were no records found using your Report Options.\n\nPlease "
                                                  "adjust your Report Options and try again."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    // The overhead sections join after the check above, so they cannot by themselves turn an empty
    // selection into a report.
    if (AllocateOverheads) {
        AddOnFarmOverheadToSQLList(f.Sections, BudgetID);
        if (BrowseSupport::IsMarrick() && BudgetID == 0)
            AddOffFarmOverheadToSQLList(f.Sections, BudgetID);
    }
    Global::ResetBusyCursor();
    f.QR.Preview();
}

void ShowOpsAndFinancialProjectsReport(int BudgetID, bool ByPaddock, bool OperatingPaddocks, TDateTime FromDate,
                                       TDateTime ToDate, bool CapitalPaddocks, bool AllocateOverheads,
                                       const TStringList &Projects)
{
    // Kept as chosen; no condition of the report depends on them.
    Q_UNUSED(OperatingPaddocks)
    Q_UNUSED(CapitalPaddocks)
    TStringList &projects = ProjectsList();
    // Filling this list is what makes the summary report below a projects run. The guard empties
    // it after that report has returned, so that a later ordinary run is not taken for one.
    projects.Assign(Projects);
    const auto clear = qScopeGuard([&projects] { projects.Clear(); });
    // With no projects given, the selected areas stay as they are and the ordinary report runs.
    if (projects.Count() > 0) {
        using namespace ReportSelections;
        if (!ByPaddock)
            GroupByBusinessUnit = false;
        TStringList &areas = SelectedAreas();
        areas.Clear();
        // Unsorted, so the areas keep the order in which they are added: by client name, then by
        // the order of the projects. The list owns its objects and frees the areas created below.
        areas.SetSorted(false);
        areas.SetOwnsObjects(true);
        std::unique_ptr<TovQuery> clients = dbUtil::OpenQuery(
            SysUtils::Format(QStringLiteral("SELECT DISTINCT ClientID, ClientBudget.ChildName FROM rptFarmFilter INNER "
                                            "JOIN ClientBudget ON rptFarmFilter.ClientID = ClientBudget.[ID] WHERE "
                                            "rptFarmFilter.UserID = %d ORDER BY ClientBudget.ChildName"),
                             {MultiClient::GetUserID()}),
            dbUtil::ooReRaise);
        for (clients->First(); !clients->Eof(); clients->Next()) {
            const int client = clients->FieldByName(QStringLiteral("ClientID"))->AsInteger();
            const QString child = clients->FieldByName(QStringLiteral("ChildName"))->AsString();
            for (int i = 0; i < projects.Count(); ++i) {
                auto *id = static_cast<TIntegerObj *>(projects.Objects(i));
                // Pairs a client only with projects it takes part in. If the first client has A
                // and B and the second only B, three areas result.
                if (!id || dbUtil::GetSQLFloat(QStringLiteral("SELECT COUNT(*) FROM ClientProjects WHERE (ClientID = %1) AND "
                                                              "(ProjectID = %2)")
                                                   .arg(client)
                                                   .arg(id->ID),
                                               dbUtil::CurrentDataAlias, 0) <= 0)
                    continue;
                auto *a = new TReportAreaObject;
                a->BusinessUnit = child;
                a->PdkID = id->ID;
                a->Pdk = projects.Strings(i);
                a->ClientID = client;
                // The farm level is borrowed for grouping: it stands for the client when grouping
                // by business unit, otherwise for the project itself. FarmHeader then prints one
                // heading per client or per project.
                a->FarmID = GroupByBusinessUnit ? client : id->ID;
                a->Farm = GroupByBusinessUnit ? child : projects.Strings(i);
                areas.AddObject(projects.Strings(i), a);
            }
        }
    }
    ShowOpsAndFinancialSummaryReport(BudgetID, ByPaddock, AllocateOverheads, FromDate, ToDate);
}
