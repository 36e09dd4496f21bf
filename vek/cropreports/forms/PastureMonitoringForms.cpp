/*
 * Runs the pasture monitoring reports, from the selection window to the preview. The selector
 * turns the chosen entry, dates, species and tick boxes into SQL and flags, then hands them to one
 * of two functions that build a listing form, open its query and preview it. Growth and carrying
 * capacity has a form with fixed columns, while the other entries share a form whose bands and
 * columns are laid out at run time. Both forms start from the standard listing with its footers
 * switched off, so a layout must enable each band it wants. The chosen farms, paddocks and species
 * travel through the shared ReportSelections state, which must be filled before the monitoring
 * query is opened.
 */
#include "vek/cropreports/forms/PastureMonitoringForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/ovTreeView.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStackedWidget>

using namespace PastureMonitoring;

namespace {

void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

QString PaddockWord() { return Global::FarmPaddockTerms().Paddock; }

// Adds a heading and the field under it at the same left edge. The names are built from Left, so
// two columns of one form must not share it. A mask marks the column as numeric and aligns it
// right; without one the field keeps its default alignment.
TQRDBText *Column(T_StdListingForm &F, const QString &Heading, const QString &Field, const QString &Mask, int Left, int Width)
{
    Bold(T_StdListingForm::AddLabel(F.ColHead, QStringLiteral("lbl%1").arg(Left), Heading, Left, 2, Width));
    TQRDBText *t = T_StdListingForm::AddDBText(F.Details, QStringLiteral("txt%1").arg(Left), Field, Left, 1, Width);
    t->SetMask(Mask);
    if (!Mask.isEmpty())
        t->SetAlignment(taRightJustify);
    return t;
}

// Reuses a band of the standard listing as a group. Its existing printables are switched off first
// and the caption and value are added afterwards; in the other order the loop would switch off the
// new ones too. Expression decides where the group breaks, Field only what is shown.
void Group(TQRGroup *G, const QString &Expression, const QString &Caption, const QString &Field)
{
    for (TQRPrintable *p : G->Printables())
        p->SetEnabled(false);
    G->SetEnabled(true);
    G->SetExpression(Expression);
    G->SetHeight(20);
    T_StdListingForm::AddLabel(G, G->Name() + QStringLiteral("Caption"), Caption, 0, 2, 120);
    Bold(T_StdListingForm::AddDBText(G, G->Name() + QStringLiteral("Value"), Field, 125, 2, 300));
}

// Strips the standard listing to its column heading and detail bands. What the footers already
// hold is disabled along with the bands, so a footer enabled later shows only what is added to it
// after this call.
void Clear(T_StdListingForm &F)
{
    F.Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    F.Qry->SetRequestLive(false);
    F.DisableBusinessUnitGroup();
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(F.PdkFooter), static_cast<TQRCustomBand *>(F.Footer),
                                static_cast<TQRCustomBand *>(F.Summary)})
        for (TQRPrintable *p : band->Printables())
            p->SetEnabled(false);
    F.PdkFooter->SetEnabled(false);
    F.Footer->SetEnabled(false);
    F.Summary->SetEnabled(false);
    F.ColHead->SetHeight(22);
}

} // namespace

// ---- The selector

TPastRecsRepForm::TPastRecsRepForm(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("PastRecsRepForm"));
    setWindowTitle(QStringLiteral("Pasture Monitoring Reports"));
    grpSelect_1->setTitle(QStringLiteral("Step 2 :  Species Selection "));
    cbGroupByManagementGroup = new QCheckBox(QStringLiteral("Group By Management Group"), grpReport);
    cbGroupByManagementGroup->setObjectName(QStringLiteral("cbGroupByManagementGroup"));
    cbGroupByManagementGroup->setGeometry(12, 90, 250, 20);
    cbListIndicatorPaddocks = new QCheckBox(QStringLiteral("List Paddocks within an Indicator Paddock Group"), grpSelect_2);
    cbListIndicatorPaddocks->setObjectName(QStringLiteral("cbListIndicatorPaddocks"));
    cbListIndicatorPaddocks->setGeometry(8, grpSelect_2->height() - 24, 300, 20);
}

// The base must lay out the notebook before the box takes its share: the height is cut relative to
// the current one, so without a fresh layout each call would shrink it further.
void TPastRecsRepForm::ArrangeSelectionControls()
{
    T_ReportSelector::ArrangeSelectionControls();
    // isHidden is true only for a box that was hidden explicitly. isVisible would also be false
    // while the window itself is not yet shown, and the room would then not be made.
    if (!cbListIndicatorPaddocks || cbListIndicatorPaddocks->isHidden())
        return;
    // The box sits under the paddock tree, which gives up the room for it.
    const int room = cbListIndicatorPaddocks->height() + 6;
    // With a box 20 high, room is 26: a notebook of 300 becomes 274 and the tree inside it 266.
    // The box starts 4 below the notebook, which leaves 2 of the gap beneath it.
    NoteBook1->resize(NoteBook1->width(), NoteBook1->height() - room);
    tvAvailableAreas->resize(NoteBook1->width() - 8, NoteBook1->height() - 8);
    AvailableAreas->setGeometry(tvAvailableAreas->geometry());
    cbListIndicatorPaddocks->setGeometry(NoteBook1->x(), NoteBook1->y() + NoteBook1->height() + 4,
                                         grpSelect_2->width() - NoteBook1->x() - 8, cbListIndicatorPaddocks->height());
}

// The list position is the entry, so the order of the combo's items must match the enumeration. An
// empty combo gives -1, which is clamped to the first entry.
PastureMonitoring::TEntry TPastRecsRepForm::Entry() const
{
    return TEntry(std::clamp(cbReportList->currentIndex(), 0, 3));
}

void TPastRecsRepForm::FormCreate()
{
    cbIndicatorPdks->setVisible(ProgramOptions::Flags().IndicatorPaddocks);
    T_ReportSelector::FormCreate();
    // Stays set until the method returns, so the call to cbReportListChange at the end also runs
    // with the flag on. The guard clears it on an exception as well.
    SelectReport::SelectorFilling = true;
    const auto filled = qScopeGuard([] { SelectReport::SelectorFilling = false; });
    SelectorKind = 1;
    cbListIndicatorPaddocks->setVisible(ProgramOptions::Flags().IndicatorPaddocks);
    cbListIndicatorPaddocks->setChecked(false);
    // toggled fires only on a change, so the starting state is set by hand before the connection
    // takes over.
    cbListIndicatorPaddocks->setEnabled(cbIndicatorPdks->isChecked());
    connect(cbIndicatorPdks, &QCheckBox::toggled, cbListIndicatorPaddocks, &QCheckBox::setEnabled);
    {
        // Filling an empty combo selects its first item and would signal a change halfway through
        // the setup. The handler is called once at the end instead, when the date controls are
        // ready.
        const QSignalBlocker block(cbReportList);
        cbReportList->addItems(Entries(ProgramOptions::LastInputs().IsCountry(1)));
        cbReportList->setCurrentIndex(0);
    }
    grpDateSelection->show();
    GrpReportDateType->SetItemIndex(1);
    cbReportListChange();
}

void TPastRecsRepForm::PrepareSelections(bool Reload, bool Second)
{
    T_ReportSelector::PrepareSelections(Reload, Second);
    // The list is emptied first, so that repeated calls do not pile up duplicate species. Any
    // selection the user made in it is lost.
    AvailableItems->clear();
    dBLists::FillTargetsList(AvailableItems, QStringLiteral("H"), -1);
}

// Offered for two of the entries only, and only when choosing by season. One listed year with a
// PdkGroups row is enough, and the loop stops at the first; it looks at every year in the list,
// not just the selected ones.
bool TPastRecsRepForm::CanGroupByManagementGroup() const
{
    if (!CompanySettings::IsPemberlo() || !UsesSeasons() || (Entry() != peFeedOnOffer && Entry() != peGrowthRate))
        return false;
    for (int i = 0; i < YearList->count(); ++i)
        if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(*) FROM PdkGroups WHERE [Year]=%1")
                                        .arg(dbUtil::Quote(YearList->item(i)->text())),
                                    0, dbUtil::CurrentDataAlias) > 0)
            return true;
    return false;
}

// Story and the visibility of the controls all follow Entry(), so this must run after any change
// of the list index, including one made with signals blocked.
void TPastRecsRepForm::cbReportListChange()
{
    grpSelect_1->setVisible(Entry() == peComposition);
    TheStory->setText(Story(Entry(), Global::FarmPaddockTermsLower().Paddock));
    cbGroupByManagementGroup->setVisible(CanGroupByManagementGroup());
    T_ReportSelector::cbReportListChange();
}

// Growth and carrying capacity needs just the two dates and leaves early. The other entries
// collect the selections first, because both the species columns and the record filter read them
// from ReportSelections.
void TPastRecsRepForm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    if (Entry() == peGrowthCapacity) {
        PastureMonitoringForms::ShowPastureGrowthCarryingCapacityReport(GrowthSQL(DatePanel1->FromDate(), DatePanel1->ToDate()));
        return;
    }
    QString season;
    GetSelections(season);
    // Every species chosen: each gets its column.
    if (AvailableItems->count() > 0 && int(AvailableItems->selectedItems().size()) == AvailableItems->count()) {
        TStringList &items = ReportSelections::SelectedItems();
        items.Clear();
        for (int i = 0; i < AvailableItems->count(); ++i)
            items.Add(AvailableItems->item(i)->text());
    }
    // One input record feeds both the SQL and the season text, so the title and the rows describe
    // the same choice.
    TMonitoringInput in;
    in.Entry = Entry();
    in.DatesMode = UsesTwoDates();
    in.FromDate = DatePanel1->FromDate();
    in.ToDate = DatePanel1->ToDate();
    // A tick left from another entry does not count while the box is hidden.
    in.ByManagementGroup = cbGroupByManagementGroup->isVisible() && cbGroupByManagementGroup->isChecked();
    QStringList species;
    for (int i = 0; i < ReportSelections::SelectedItems().Count(); ++i)
        species << ReportSelections::SelectedItems()[i];
    // Whole days are compared because the fraction of a date value is the time: 45000.25 and
    // 45000.75 both floor to 45000 and count as a single day.
    PastureMonitoringForms::ShowPastureMonitoringReport(SeasonText(in, season), MonitoringSQL(in), in.Entry,
                                                        in.DatesMode && std::floor(in.FromDate) == std::floor(in.ToDate),
                                                        in.DatesMode, in.ByManagementGroup,
                                                        cbListIndicatorPaddocks->isChecked(), species);
}

// ---- The monitoring listing

TPastureRepForm::TPastureRepForm() : T_StdListingForm(QStringLiteral("Pasture Composition"))
{
    // Only the stripping happens here. Groups, columns and footers depend on the entry and are
    // added by ShowPastureMonitoringReport.
    Clear(*this);
}

// ---- Growth and carrying capacity

TQrep_PGR_CCForm::TQrep_PGR_CCForm() : T_StdListingForm(QStringLiteral("Pasture Growth Rate and Carrying Capacity Report"))
{
    Clear(*this);
    Group(QRGroup2, QStringLiteral("Qry.Farm"), QStringLiteral("Farm :"), QStringLiteral("Farm"));
    PdkGroup->SetEnabled(true);
    PdkGroup->SetExpression(QStringLiteral("Qry.Pdk"));
    // At zero height the group prints nothing itself; it is kept for the break at each new
    // paddock.
    PdkGroup->SetHeight(0);
    for (TQRPrintable *p : PdkGroup->Printables())
        p->SetEnabled(false);
    PdkFooter->SetEnabled(true);
    PdkFooter->SetHeight(20);
    AddLabel(PdkFooter, QStringLiteral("lblNotes"), QStringLiteral("Notes :"), 0, 2, 60);
    const struct {
        const char *Heading;
        int Left, Width;
    } heads[] = {{"Paddock", 0, 100},     {"Area", 105, 45},      {"Date", 155, 65},      {"Real Time ", 225, 50},
                 {"Forecast", 280, 50},   {"Real Time ", 335, 50}, {"Total", 390, 50},     {"Forecast", 445, 50},
                 {"Default", 500, 50}};
    // Names come from the position because headings such as "Real Time " and "Forecast" occur
    // twice. The left edges and widths must be kept in step with the detail controls below.
    for (const auto &h : heads)
        Bold(AddLabel(ColHead, QStringLiteral("lblHead%1").arg(h.Left), QLatin1String(h.Heading), h.Left, 2, h.Width));
    lblPaddock = AddLabel(Details, QStringLiteral("lblPaddock"), QString(), 0, 1, 100);
    lblArea = AddLabel(Details, QStringLiteral("lblArea"), QString(), 105, 1, 45);
    AddDBText(Details, QStringLiteral("txtDate"), QStringLiteral("TheDate"), 155, 1, 65);
    for (const auto &[field, left] : {std::pair<const char *, int>{"PGR", 225}, {"ForecastPGR", 280}}) {
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(field), QLatin1String(field), left, 1, 50);
        t->SetMask(QStringLiteral("####0.0"));
        t->SetAlignment(taRightJustify);
    }
    lblPerArea = AddLabel(Details, QStringLiteral("lblPerArea"), QString(), 335, 1, 50);
    lblTotal = AddLabel(Details, QStringLiteral("lblTotal"), QString(), 390, 1, 50);
    lblForecast = AddLabel(Details, QStringLiteral("lblForecast"), QString(), 445, 1, 50);
    lblDefault = AddLabel(Details, QStringLiteral("lblDefault"), QString(), 500, 1, 50);
    for (TQRLabel *l : {lblArea, lblPerArea, lblTotal, lblForecast, lblDefault})
        l->SetAlignment(taRightJustify);
    Details->BeforePrint = [this](TQRCustomBand *, bool &) { DetailBeforePrint(); };
    // A report can be run again, for instance to print after the preview. Without the reset, a
    // listing with a single paddock would find its name already remembered and leave it out the
    // second time.
    QR.BeforePrint = [this](TQuickRep *, bool &) { PreviousPaddock.clear(); };
}

// Fills the calculated labels for the current row. Name and area are printed only when the paddock
// differs from the row before, so rows for North, North, South show them on the first and third.
// This relies on the query keeping a paddock's rows together.
void TQrep_PGR_CCForm::DetailBeforePrint()
{
    const QString paddock = Qry->FieldByName(QStringLiteral("Pdk"))->AsString();
    const double area = Qry->FieldByName(QStringLiteral("DseArea"))->AsFloat();
    const bool first = paddock != PreviousPaddock;
    PreviousPaddock = paddock;
    lblPaddock->SetCaption(first ? paddock : QString());
    lblArea->SetCaption(first ? SysUtils::FormatFloat(QStringLiteral("####0.0"), area) : QString());
    const TDateTime date = Qry->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
    // The area is passed for every row, also where its label is blank. The default growth rate is
    // looked up by paddock and date, so it can differ between rows of one paddock.
    const TCapacity c =
        CarryingCapacity(Qry->FieldByName(QStringLiteral("PGR"))->AsFloat(), Qry->FieldByName(QStringLiteral("ForecastPGR"))->AsFloat(),
                         GetPaddockDefaultGrowthRate(Qry->FieldByName(QStringLiteral("PdkID"))->AsInteger(), date), area, date);
    lblPerArea->SetCaption(QString::asprintf("%.1f", c.PerArea));
    lblTotal->SetCaption(QString::number(c.Total, 'f', 0));
    lblForecast->SetCaption(QString::asprintf("%.1f", c.Forecast));
    lblDefault->SetCaption(QString::asprintf("%.1f", c.Default));
}

namespace PastureMonitoringForms {

void ShowPastureMonitoringReportsSelection()
{
    auto form = T_ReportSelector::Create<TPastRecsRepForm>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

// Builds the form in a fixed order: groups, columns by entry, the indicator list, then the query
// and the species columns. The query opens last but one because the species columns are built only
// when it has rows.
void ShowPastureMonitoringReport(const QString &Season, const QString &SQL, TEntry Kind, bool SingleDay, bool DatesMode,
                                 bool ByManagementGroup, bool ListIndicators, const QStringList &Species)
{
    auto form = T_StdListingForm::Create<TPastureRepForm>();
    const QString caption = Caption(Kind, ByManagementGroup, PaddockWord());
    // The season "9999" is a marker and is kept out of the title; other season text follows the
    // caption.
    form->SetCaption(Season == QLatin1String("9999") ? caption : caption + QStringLiteral(" ") + Season);
    form->QRTitle->SetCaption(form->Caption());
    // With two dates the season is no part of the choice, so rows are matched on farm and paddock
    // alone.
    const QString fields = DatesMode ? QStringLiteral("Farm;Pdk") : QStringLiteral("Farm;Pdk;Year");
    form->Qry->OnFilterRecord = [fields](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, fields);
    };
    if (Kind != peComposition)
        form->QR.SetOrientation(poPortrait);
    if (ByManagementGroup)
        Group(form->QRGroup2, QStringLiteral("Qry.GroupName"), QStringLiteral("Management Group :"), QStringLiteral("GroupName"));
    else
        Group(form->QRGroup2, QStringLiteral("Qry.Farm"), QStringLiteral("Farm :"), QStringLiteral("Farm"));
    // Feed on offer for a single day drops the paddock band and shows the paddock as the first
    // column instead.
    const bool flat = Kind == peFeedOnOffer && SingleDay;
    if (flat) {
        form->PdkGroup->SetEnabled(false);
    } else {
        Group(form->PdkGroup, CompanySettings::IsPemberlo() ? QStringLiteral("Qry.Paddock + ' ' + Qry.Year") : QStringLiteral("Qry.PdkID"),
              QStringLiteral("Paddock :"), QStringLiteral("Paddock"));
    }
    int left = 0;
    if (flat) {
        Column(*form, QStringLiteral("Paddock"), QStringLiteral("Paddock"), QString(), left, 100);
        left += 105;
    }
    Column(*form, QStringLiteral("Date"), QStringLiteral("Date"), QString(), left, 65);
    Column(*form, QStringLiteral("Site Number"), QStringLiteral("Site"), QString(), left + 70, 60);
    // The left edge of the value columns. Normally date is at 0, site at 70 and values start at
    // 135; in the flat layout the paddock column moves them to 105, 175 and 240.
    left += 135;
    switch (Kind) {
    case peComposition:
        Column(*form, QStringLiteral("Tot. Dry Matter"), QStringLiteral("Total DM"), QStringLiteral("#########.0; ; "), left, 70);
        Column(*form, QStringLiteral("Mj. Energy"), QStringLiteral("Energy MJ"), QStringLiteral("#########.##; ; "), left + 75, 60);
        Column(*form, QStringLiteral("Area"), QStringLiteral("Area"), QStringLiteral("#########.0#; ; "), left + 140, 55);
        break;
    case peFeedOnOffer: {
        Column(*form, QStringLiteral("Pasture Cover(FOO)"), QStringLiteral("Total DM"), QStringLiteral("#########.0; ; "), left, 90);
        form->Footer->SetEnabled(true);
        form->Footer->SetHeight(20);
        Bold(T_StdListingForm::AddLabel(form->Footer, QStringLiteral("lblNetAverage"), QStringLiteral("Net Weighted Average Kg DM/Ha :"),
                                        0, 2, 200));
        // The sums run on across the farms.
        auto *e = new TQRExpr(form->Footer, QStringLiteral("expNetAverage"));
        e->SetBounds(left, 2, 90, 17);
        // Weighted by area: 10 ha at 2000 and 30 ha at 1000 give 50000 / 40 = 1250, where a plain
        // average would give 1500.
        e->SetExpression(QStringLiteral("Sum(qry.AREA * qry.Total DM) / Sum(qry.Area)"));
        e->SetMask(QStringLiteral("#########.0;;"));
        e->SetAlignment(taRightJustify);
        Bold(e);
        break;
    }
    case peGrowthRate:
    case peGrowthCapacity: {
        Column(*form, QStringLiteral("Pasture Growth Rate"), QStringLiteral("PGR"), QStringLiteral("#########.0; ; "), left, 90);
        form->Footer->SetEnabled(true);
        form->Footer->SetHeight(20);
        Bold(T_StdListingForm::AddLabel(form->Footer, QStringLiteral("lblNetAverage"), QStringLiteral("Net Average :"), 0, 2, 200));
        auto *e = new TQRExpr(form->Footer, QStringLiteral("expNetAverage"));
        e->SetBounds(left, 2, 90, 17);
        e->SetExpression(QStringLiteral("Average(qry.PGR)"));
        e->SetMask(QStringLiteral("#########.0;;"));
        e->SetAlignment(taRightJustify);
        // The average starts again after each printed footer, unlike the feed on offer sums above.
        e->SetResetAfterPrint(true);
        Bold(e);
        break;
    }
    }
    // The list sits in the paddock band, which the flat layout has switched off. The height set by
    // Group is doubled here to make a second row at 20, so this must come after that call.
    if (ListIndicators && !flat) {
        form->PdkGroup->SetHeight(40);
        form->lblRepresented = T_StdListingForm::AddLabel(form->PdkGroup, QStringLiteral("lblRepresented"),
                                                          QStringLiteral("Represented Paddocks :"), 0, 20, 500);
        form->QryIndicatorPaddocks = std::make_unique<TovQuery>();
        form->QryIndicatorPaddocks->SetDatabaseName(dbUtil::CurrentDataAlias);
        // The handler is owned by a band of the form, so it takes a plain pointer to it and leaves
        // the ownership with this function.
        TPastureRepForm *f = form.get();
        // Runs for each paddock heading and looks up the paddocks that name this one as their
        // indicator, using the PdkID of the current row. The query is closed before its SQL is
        // replaced. Two matches read "Represented Paddocks : North, South", no match reads "None".
        form->PdkGroup->BeforePrint = [f](TQRCustomBand *, bool &) {
            TovQuery &q = *f->QryIndicatorPaddocks;
            q.Close();
            q.SetSQL(QStringLiteral("SELECT Pdk, IndicatorPdkID FROM PaddockList WHERE IndicatorPdkID = %1")
                         .arg(f->Qry->FieldByName(QStringLiteral("PdkID"))->AsInteger()));
            q.Open();
            QStringList names;
            for (q.First(); !q.Eof(); q.Next())
                names << q.FieldByName(QStringLiteral("Pdk"))->AsString();
            f->lblRepresented->SetCaption(QStringLiteral("Represented Paddocks :") +
                                          (names.isEmpty() ? QStringLiteral(" None") : QStringLiteral(" ") + names.join(QStringLiteral(", "))));
        };
    }
    Global::BeginBusyCursor();
    // Declared after the form, so it runs while the form still exists, whether the function
    // returns or an exception leaves it.
    const auto done = qScopeGuard([&form] {
        dbUtil::SafeCloseDataset(form->Qry);
        if (form->QryIndicatorPaddocks)
            form->QryIndicatorPaddocks->Close();
        Global::ResetBusyCursor();
    });
    form->Qry->SetSQL(SQL);
    // The filter calls OnFilterRecord, so the farm, paddock and season selections are applied to
    // the rows the SQL returns.
    form->Qry->SetFiltered(true);
    dbUtil::SafeOpenDataset(form->Qry);
    if (Kind == peComposition && !form->Qry->IsEmpty()) {
        // Each chosen species becomes a column, in the order of the list passed in.
        form->ColumnList.Clear();
        for (const QString &s : Species)
            form->ColumnList.Add(s);
        form->BuildColumns(&form->QR, form->ColumnList, form->ColHead, form->Details, form->PdkFooter, form->Footer,
                           form->Summary, nullptr, false, QStringLiteral("targetslist"), QStringLiteral("###0.0; ; "),
                           QString(), QString(), QString(), QString(), 45, 80, true, false, false);
    }
    // The work is done before the preview opens, so the user does not face a busy cursor while
    // reading it.
    Global::ResetBusyCursor();
    form->QR.Preview();
}

// No record filter is attached here: the listing shows the rows of the SQL as they come, and the
// selections do not narrow them.
void ShowPastureGrowthCarryingCapacityReport(const QString &SQL)
{
    auto form = T_StdListingForm::Create<TQrep_PGR_CCForm>();
    form->QRTitle->SetCaption(form->Caption());
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([&form] {
        dbUtil::SafeCloseDataset(form->Qry);
        Global::ResetBusyCursor();
    });
    form->Qry->SetSQL(SQL);
    dbUtil::SafeOpenDataset(form->Qry);
    Global::ResetBusyCursor();
    form->QR.Preview();
}

} // namespace PastureMonitoringForms
