/*
 * Runs one dialog in two modes, paddock statistics or paddock status, and prints the statistics
 * listings it offers. The dialog holds the same paddocks in an outline and in a flat list, and
 * keeps the two selections in step. A click on the generate button copies the selection into the
 * shared ChosenList, starts the report for the chosen combo box entry and empties the list again.
 * The listings made here share one form class, which sets a row filter that reads ChosenList while
 * the query runs. That list must therefore be filled before a query opens and stay filled until
 * the report is done.
 */
#include "vek/cropreports/forms/PaddockStatsReports.h"

#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/MenuCommandNumbers.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/forms/PaddockStatusReports.h"
#include "vek/cropreports/forms/VineyardRowReports.h"
#include "vek/db/ClientFlags.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/widgets/TerminologyWidgets.h"
#include "vek/records/AreaInfo.h"
#include "vek/reports/forms/SelectReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace PaddockStatistics;

namespace {

// Filled by btDoItClick and GenerateStatusReport and emptied when they leave, so it has content
// only while a report click is being handled.
TChosenPaddocks ChosenList;

TAreaInfo *AsArea(void *Object)
{
    // The liveness test has to come first, because a dynamic_cast on a pointer to a deleted object
    // is undefined behaviour. The result is null for a dead object and for a live one that is not
    // a TAreaInfo.
    return TListObject::IsLive(Object) ? dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(Object)) : nullptr;
}

void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

} // namespace

// ---- The option form

TREP_Paddocks::TREP_Paddocks(bool Status, QWidget *Parent) : QDialog(Parent), StatusMode(Status)
{
    setObjectName(QStringLiteral("REP_Paddocks"));
    setWindowTitle(QStringLiteral("Paddock Statistics Reports Selection"));
    auto *layout = new QHBoxLayout(this);
    auto *pdkBox = new QGroupBox(QStringLiteral("Paddock Selection"), this);
    auto *pdkLayout = new QVBoxLayout(pdkBox);
    auto *buttons = new QHBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("Select All"), pdkBox);
    btnDeselectAll = new QPushButton(QStringLiteral("De-Select All"), pdkBox);
    btnInvert = new QPushButton(QStringLiteral("Invert Selections"), pdkBox);
    // Each button's lambda copies the tag as it stands at connect time: 0 selects all, 1 deselects
    // all and 2 inverts. Capturing it by reference would leave the lambdas reading a local that is
    // gone by the time of a click.
    int tag = 0;
    for (QPushButton *b : {btnSelectAll, btnDeselectAll, btnInvert}) {
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, tag] { ChangeStateClick(tag); });
        ++tag;
    }
    pdkLayout->addLayout(buttons);
    NoteBook = new QStackedWidget(pdkBox);
    PdksMO = new TMultiOutline(NoteBook);
    PdksMO->setObjectName(QStringLiteral("PdksMO"));
    PdksMO->MultiSelect = true;
    AvailablePdks = new QListWidget(NoteBook);
    AvailablePdks->setObjectName(QStringLiteral("AvailablePdks"));
    AvailablePdks->setSelectionMode(QAbstractItemView::MultiSelection);
    // The order of adding fixes the page numbers: the outline is page 0 and the list page 1.
    // BuildSelectionList and ListOrMOClick rely on these numbers.
    NoteBook->addWidget(PdksMO);
    NoteBook->addWidget(AvailablePdks);
    pdkLayout->addWidget(NoteBook, 1);
    ListOrMO = new QCheckBox(QStringLiteral("Display as list"), pdkBox);
    ListOrMO->setObjectName(QStringLiteral("ListOrMO"));
    cbxCurrent = new QCheckBox(QStringLiteral("Current"), pdkBox);
    cbxCurrent->setObjectName(QStringLiteral("cbxCurrentPdks"));
    cbxNonCurrent = new QCheckBox(QStringLiteral("Non-Current"), pdkBox);
    cbxNonCurrent->setObjectName(QStringLiteral("cbxNonCurrentPdks"));
    auto *checks = new QHBoxLayout;
    checks->addWidget(ListOrMO);
    checks->addWidget(cbxCurrent);
    checks->addWidget(cbxNonCurrent);
    pdkLayout->addLayout(checks);
    layout->addWidget(pdkBox, 1);

    auto *right = new QVBoxLayout;
    ReportTitle = new QLabel(this);
    ReportTitle->setObjectName(QStringLiteral("ReportTitle"));
    QFont big = ReportTitle->font();
    big.setBold(true);
    ReportTitle->setFont(big);
    right->addWidget(ReportTitle);
    auto *reportBox = new QGroupBox(QStringLiteral("Report Selection"), this);
    auto *reportLayout = new QVBoxLayout(reportBox);
    cbReportList = new QComboBox(reportBox);
    cbReportList->setObjectName(QStringLiteral("cbReportList"));
    reportLayout->addWidget(cbReportList);
    auto *asAt = new QHBoxLayout;
    lblAsAt = new QLabel(QStringLiteral("As At "), reportBox);
    edtAsAtDate = new TwwDBDateEdit(reportBox);
    edtAsAtDate->setObjectName(QStringLiteral("edtAsAtDate"));
    edtYear = new QSpinBox(reportBox);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    // The spin box clamps to this range, so a current year outside it would show as the nearest
    // limit.
    edtYear->setRange(1980, 2050);
    asAt->addWidget(lblAsAt);
    asAt->addWidget(edtAsAtDate);
    asAt->addWidget(edtYear);
    asAt->addStretch();
    reportLayout->addLayout(asAt);
    GroupBox2 = new QGroupBox(reportBox);
    auto *groupLayout = new QVBoxLayout(GroupBox2);
    chkGroupByManagement = new QCheckBox(QStringLiteral("Group by Management Group"), GroupBox2);
    chkGroupByManagement->setObjectName(QStringLiteral("chkGroupByManagement"));
    groupLayout->addWidget(chkGroupByManagement);
    reportLayout->addWidget(GroupBox2);
    TheStory = new QLabel(reportBox);
    TheStory->setObjectName(QStringLiteral("TheStory"));
    TheStory->setWordWrap(true);
    TheStory->setMinimumHeight(60);
    reportLayout->addWidget(TheStory);
    right->addWidget(reportBox);
    FullOrSummary = new TSelectorRadioGroup(QStringLiteral("Select Report Style"),
                                            {QStringLiteral("Full detailed report"), QStringLiteral("Summary report only")},
                                            this);
    FullOrSummary->setObjectName(QStringLiteral("FullOrSummary"));
    FullOrSummary->setMinimumHeight(70);
    // Index 0 is the full report; btDoItClick tests for exactly this value.
    FullOrSummary->SetItemIndex(0);
    right->addWidget(FullOrSummary);
    right->addStretch();
    auto *bottom = new QHBoxLayout;
    btHelp = new QPushButton(QStringLiteral("&Help"), this);
    btHelp->hide();
    btDoIt = new QPushButton(QStringLiteral("&Generate report"), this);
    btDoIt->setObjectName(QStringLiteral("btDoIt"));
    btClose = new QPushButton(QStringLiteral("&Close"), this);
    bottom->addStretch();
    bottom->addWidget(btHelp);
    bottom->addWidget(btDoIt);
    bottom->addWidget(btClose);
    right->addLayout(bottom);
    layout->addLayout(right, 1);
    resize(720, 440);

    connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btDoIt, &QPushButton::clicked, this, [this] {
        // Everything a report throws is caught here and shown, since an exception must not pass
        // out of a slot into Qt's event loop.
        try {
            if (StatusMode)
                GenerateStatusReport();
            else
                btDoItClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TREP_Paddocks.btDoItClick"));
        }
    });
    connect(ListOrMO, &QCheckBox::clicked, this, [this] { ListOrMOClick(); });
    // The clicked signal comes from the user's action and not from setChecked, so ticking a box in
    // code does not refill the lists.
    for (QCheckBox *c : {cbxCurrent, cbxNonCurrent})
        connect(c, &QCheckBox::clicked, this, [this] { RefillPaddockLists(); });
    // Whichever view the user changes, BuildSelectionList copies its selection to the other. The
    // SettingUp test stops the copy from starting another copy when the other view reports its own
    // change.
    PdksMO->OnSelect = [this] {
        if (!SettingUp)
            BuildSelectionList();
    };
    connect(AvailablePdks, &QListWidget::itemSelectionChanged, this, [this] {
        if (!SettingUp)
            BuildSelectionList();
    });

    // The whole part of the date value is the day and the fraction the time, so floor leaves
    // midnight today: 45000.75 becomes 45000.
    edtAsAtDate->SetValue(std::floor(dbUtil::GetCurrentDateTime()));
    edtYear->setValue(SysUtils::YearOf(dbUtil::GetCurrentDateTime()));
    if (StatusMode) {
        setWindowTitle(QStringLiteral("Paddock Status Reports Selection"));
        const ProgramOptions::TProgramFlags &flags = ProgramOptions::Flags();
        // Kept in the same order as the combo box items added below, because StatusEntry turns the
        // current index back into an entry through this list.
        FStatusEntries = StatusEntries(flags.Pasture, flags.Crops || flags.Perennial, Global::VitOnly());
        for (TStatusEntry e : FStatusEntries)
            cbReportList->addItem(Global::ApplyTerminologyToText(StatusReportText(e)));
        FullOrSummary->setEnabled(false);
        FullOrSummary->hide();
        cbReportList->setCurrentIndex(0);
        connect(cbReportList, &QComboBox::currentIndexChanged, this, [this] { StatusReportListChange(); });
        // The first item became current before the signal was connected, so the handler has to be
        // called once by hand to fill the paddock lists and the story.
        StatusReportListChange();
    } else {
        FullOrSummary->setEnabled(true);
        lblAsAt->hide();
        edtAsAtDate->setEnabled(false);
        edtAsAtDate->hide();
        edtYear->hide();
        // StatisticsEntry casts the combo box index straight to the enum, so these texts must come
        // in enum order, and a text can be left out only at the end without shifting the others.
        for (const QString &e : StatisticsReports(ProgramOptions::PerennialTerm(), ClientFeatures::ClientFlags().UseHorticulture))
            cbReportList->addItem(Global::ApplyTerminologyToText(e));
        GroupBox2->hide();
        cbReportList->setCurrentIndex(0);
        connect(cbReportList, &QComboBox::currentIndexChanged, this, [this] { cbReportListChange(); });
        cbReportListChange();
    }
    // Cleared last, once both lists have had their first fill; from here on a selection change is
    // copied between the views.
    SettingUp = false;
}

TREP_Paddocks::~TREP_Paddocks()
{
    // The destructor body runs before Qt deletes the child widgets, so the items that carry the
    // area objects can still be reached here.
    dBLists::FreeAreaInfoObjects(AvailablePdks);
    dBLists::FreeAreaInfoObjects(PdksMO);
}

TStatisticsEntry TREP_Paddocks::StatisticsEntry() const
{
    // An empty combo box reports index -1, which becomes the first entry.
    return TStatisticsEntry(std::max(0, cbReportList->currentIndex()));
}

TStatusEntry TREP_Paddocks::StatusEntry() const
{
    // An index outside the list, such as -1, falls back to stLastSoilTest.
    return FStatusEntries.value(cbReportList->currentIndex(), stLastSoilTest);
}

void TREP_Paddocks::RefillPaddockLists()
{
    const bool current = cbxCurrent->isChecked(), nonCurrent = cbxNonCurrent->isChecked();
    // Ticking both boxes or neither gives 0, so neither restriction is passed on. Only a single
    // tick picks fpCurrentOnly or fpNonCurrentOnly.
    const int kind = current == nonCurrent ? 0 : current ? dBLists::fpCurrentOnly : dBLists::fpNonCurrentOnly;
    // The former value is put back rather than false, because the constructor also comes through
    // here before it has finished setting up. While the flag is set, selection signals from
    // half-filled lists are ignored.
    const bool saved = SettingUp;
    SettingUp = true;
    const auto restore = qScopeGuard([&] { SettingUp = saved; });
    // Both views are filled with the same arguments. BuildSelectionList pairs them by position
    // alone, so a different filter on one of them would link a list row to the wrong paddock.
    dBLists::FillFarmsAndPaddocks(AvailablePdks, kind, 0, QString());
    dBLists::FillFarmsAndPaddocks(PdksMO, kind, 0, QString());
    PdksMO->FullExpand();
}

void TREP_Paddocks::BuildSelectionList()
{
    // Setting a list item's selection emits itemSelectionChanged, which would call this method
    // again from inside its own loop without the flag.
    const bool saved = SettingUp;
    SettingUp = true;
    const auto restore = qScopeGuard([&] { SettingUp = saved; });
    // The page on show is the source and the hidden one is overwritten.
    const bool treeShowing = NoteBook->currentIndex() == 0;
    int at = 0;
    // Outline items count from 1 and list rows from 0. Only level 2 nodes have a list row: with
    // farm, paddock, paddock, farm, paddock in the outline, items 2, 3 and 5 pair with rows 0, 1
    // and 2.
    for (int i = 1; i <= PdksMO->ItemCount(); ++i) {
        TOutlineNode *node = PdksMO->Items(i);
        if (node->Level() != 2)
            continue;
        // Outline paddocks beyond the end of the list have no partner and keep their state.
        if (at < AvailablePdks->count()) {
            QListWidgetItem *item = AvailablePdks->item(at);
            if (treeShowing)
                item->setSelected(node->Selected());
            else
                node->SetSelect(item->isSelected());
        }
        ++at;
    }
    PdksMO->viewport()->update();
}

void TREP_Paddocks::ListOrMOClick()
{
    // This must come before the page switch. Afterwards the page just brought up would count as
    // the source, and its selection would overwrite the one the user was working on.
    BuildSelectionList();
    NoteBook->setCurrentIndex(ListOrMO->isChecked() ? 1 : 0);
}

void TREP_Paddocks::ChangeStateClick(int Tag)
{
    if (Tag == 2)
        InvertAll();
    else
        SetAll(Tag == 0);
}

void TREP_Paddocks::SetAll(bool Selected)
{
    // Both views are set directly, so the copying between them is switched off; otherwise each
    // list row changed would start a full pass over the outline.
    const bool saved = SettingUp;
    SettingUp = true;
    const auto restore = qScopeGuard([&] { SettingUp = saved; });
    AvailablePdks->setUpdatesEnabled(false);
    // Covers the farm nodes as well as the paddocks, unlike BuildSelectionList, which looks at
    // level 2 only.
    for (int i = 1; i <= PdksMO->ItemCount(); ++i)
        PdksMO->Items(i)->SetSelect(Selected);
    for (int i = 0; i < AvailablePdks->count(); ++i)
        AvailablePdks->item(i)->setSelected(Selected);
    AvailablePdks->setUpdatesEnabled(true);
    PdksMO->viewport()->update();
}

void TREP_Paddocks::InvertAll()
{
    // The flag is essential here. With the outline on show and already inverted, the first list
    // row to flip would trigger a copy that brings all the rows into line, and the loop would then
    // flip the remaining rows back to their old state.
    const bool saved = SettingUp;
    SettingUp = true;
    const auto restore = qScopeGuard([&] { SettingUp = saved; });
    AvailablePdks->setUpdatesEnabled(false);
    for (int i = 1; i <= PdksMO->ItemCount(); ++i)
        PdksMO->Items(i)->SetSelect(!PdksMO->Items(i)->Selected());
    // Each view is inverted from its own state, so the two agree afterwards only if they agreed
    // before.
    for (int i = 0; i < AvailablePdks->count(); ++i)
        AvailablePdks->item(i)->setSelected(!AvailablePdks->item(i)->isSelected());
    AvailablePdks->setUpdatesEnabled(true);
    PdksMO->viewport()->update();
}

void TREP_Paddocks::cbReportListChange()
{
    ReportTitle->setText(QStringLiteral("%1 Report").arg(cbReportList->currentText()));
    FullOrSummary->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{btnSelectAll, btnDeselectAll, btnInvert, PdksMO, AvailablePdks,
                                                       ListOrMO, cbxCurrent, cbxNonCurrent})
        w->setEnabled(true);
    GroupBox2->hide();
    edtAsAtDate->hide();
    // Each change of report refills both views under the current tick boxes.
    RefillPaddockLists();
    const Global::TFarmPaddockTerms &words = Global::FarmPaddockTermsLower();
    TheStory->setText(StatisticsStory(StatisticsEntry(), words.Paddock, words.PaddockPlural, ProgramOptions::PerennialTerm()));
}

void TREP_Paddocks::StatusReportListChange()
{
    ReportTitle->setText(QStringLiteral("%1 Report").arg(cbReportList->currentText()));
    edtAsAtDate->setEnabled(true);
    edtYear->setEnabled(true);
    chkGroupByManagement->setEnabled(true);
    // All the optional inputs are hidden first and each case shows just the ones its report uses,
    // so nothing stays behind from the entry chosen before.
    lblAsAt->hide();
    edtAsAtDate->hide();
    edtYear->hide();
    GroupBox2->hide();
    RefillPaddockLists();
    const TStatusEntry entry = StatusEntry();
    switch (entry) {
    case stLastSoilTest: break;
    case stPastureWedge:
        lblAsAt->show();
        edtAsAtDate->show();
        edtAsAtDate->setFocus();
        FullOrSummary->hide();
        break;
    case stOutOfCrop:
        lblAsAt->show();
        edtYear->show();
        // Goes back to the current year each time this entry is chosen, so a year typed earlier is
        // not kept.
        edtYear->setValue(SysUtils::YearOf(dbUtil::GetCurrentDateTime()));
        break;
    case stPaddockStatus:
        GroupBox2->show();
        lblAsAt->show();
        edtAsAtDate->show();
        edtAsAtDate->setFocus();
        break;
    }
    TheStory->setText(StatusStory(entry, Global::FarmPaddockTermsLower().Paddock));
}

// Reads only the flat list, so a selection made in the outline counts once BuildSelectionList has
// copied it across.
TChosenPaddocks TREP_Paddocks::ChosenPaddocks() const
{
    TChosenPaddocks chosen;
    // No selection at all means every paddock. With three rows and none selected all three are
    // returned; with only the second selected, just that one.
    bool any = false;
    for (int i = 0; i < AvailablePdks->count(); ++i)
        any = any || AvailablePdks->item(i)->isSelected();
    for (int i = 0; i < AvailablePdks->count(); ++i) {
        QListWidgetItem *item = AvailablePdks->item(i);
        if (any && !item->isSelected())
            continue;
        // Rows without a live area object are left out, even when selected.
        if (const TAreaInfo *area = AsArea(Global::ItemObject(item)))
            chosen.append({item->text(), area->Pdk, area->Farm});
    }
    return chosen;
}

void TREP_Paddocks::btDoItClick()
{
    BuildSelectionList();
    ChosenList = ChosenPaddocks();
    // Runs on each way out, including an exception from the report, so one report's choice cannot
    // carry over to the next.
    const auto freed = qScopeGuard([] { ChosenList.clear(); });
    // The SQL is built without the chosen paddocks; the listings apply the choice row by row
    // through the filter set in their constructor.
    const QString sql = PaddockStatsSQL();
    const bool full = FullOrSummary->ItemIndex() == 0;
    using namespace PaddockStatsReports;
    switch (StatisticsEntry()) {
    case seAreas: ShowPaddockAreasReport(sql, full); break;
    case seAreaPercentages: ShowPaddockAreaPercentagesReport(sql, full); break;
    case seSoilTypes: ShowPaddockSoilTypesReport(sql); break;
    case seLocations: ShowPaddockLocationsReport(sql); break;
    case seWater: ShowPaddockWaterReport(sql); break;
    case seValues: ShowPaddockValuesReport(sql, full); break;
    // With horticulture in use the vineyard summary is shown directly; otherwise the choice is
    // passed on to the menu command for the perennial reports.
    case sePerennial:
        if (ClientFeatures::ClientFlags().UseHorticulture)
            VineyardRowReports::ShowVineyardSummaryReport(full);
        else
            MenuCommandNumbers::RunCommandNumber(MenuCommandNumbers::NumberOf(QStringLiteral("PerennialReps")));
        break;
    case seRows:
        VineyardRowReports::ShowVineyardRowDetailReport(QStringLiteral("%1 Report").arg(cbReportList->currentText()), full);
        break;
    }
}

void TREP_Paddocks::GenerateStatusReport()
{
    BuildSelectionList();
    ChosenList = ChosenPaddocks();
    const auto freed = qScopeGuard([] { ChosenList.clear(); });
    // The date and the year are both passed whichever of them is on show, so the values of hidden
    // inputs go along too.
    PaddockStatusReports::RunStatusReport(StatusEntry(), edtAsAtDate->Value(), QString::number(edtYear->value()),
                                          chkGroupByManagement->isChecked());
}

// ---- The listings

TPaddockStatsListing::TPaddockStatsListing(const QString &Caption) : T_StdListingForm(Caption)
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    DisableBusinessUnitGroup();
    QRGroup2->SetEnabled(true);
    // A group breaks each time its expression changes from one row to the next, so the rows of a
    // farm must arrive together or its heading and totals would appear more than once.
    QRGroup2->SetExpression(QStringLiteral("Qry.Farm"));
    QRGroup2->SetHeight(20);
    // Switches off what the base form put on this band. It has to run before the two farm labels
    // are added, or it would disable those as well.
    for (TQRPrintable *p : QRGroup2->Printables())
        p->SetEnabled(false);
    AddLabel(QRGroup2, QStringLiteral("lblFarmHead"), QStringLiteral("Farm :"), 0, 2, 45);
    Bold(AddDBText(QRGroup2, QStringLiteral("txtFarmHead"), QStringLiteral("Farm"), 50, 2, 300));
    PdkGroup->SetEnabled(false);
    PdkFooter->SetEnabled(false);
    // The same clearing for the footer and summary; totals that a report adds later are not
    // affected. The casts give the two bands a common type for the list.
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(Footer), static_cast<TQRCustomBand *>(Summary)})
        for (TQRPrintable *p : band->Printables())
            p->SetEnabled(false);
    ColHead->SetHeight(22);
    // Takes up 0 to 150, which is why the reports start their own columns at 155.
    AddColumn(QStringLiteral("Paddock"), QStringLiteral("Paddock"), QString(), 0, 150);
    // Set here so that the filter is in place before Run opens the query.
    PaddockStatsReports::FilterByChosenPaddocks(Qry);
}

TQRPrintable *TPaddockStatsListing::AddColumn(const QString &Heading, const QString &FieldOrExpression,
                                              const QString &Mask, int Left, int Width, bool Expression)
{
    // Taken before the heading is added, so heading and detail share a number that grows with each
    // column and keeps their names distinct.
    const QString name = QString::number(ColHead->Printables().size());
    TQRLabel *h = AddLabel(ColHead, QStringLiteral("lblHead") + name, Heading, Left, 2, Width);
    Bold(h);
    TQRCustomLabel *t;
    if (Expression) {
        // An expression can combine fields, as in Qry.ValHa * Qry.Size, while the other branch
        // binds to a single field by its plain name.
        auto *e = new TQRExpr(Details, QStringLiteral("exp") + name);
        e->SetBounds(Left, 1, Width, 17);
        e->SetExpression(FieldOrExpression);
        e->SetMask(Mask);
        t = e;
    } else {
        auto *d = AddDBText(Details, QStringLiteral("txt") + name, FieldOrExpression, Left, 1, Width);
        d->SetMask(Mask);
        t = d;
    }
    // A mask marks a column as numeric, and both its heading and its values are set to the right.
    // Text columns pass an empty mask and keep their default alignment.
    if (!Mask.isEmpty()) {
        t->SetAlignment(taRightJustify);
        h->SetAlignment(taRightJustify);
    }
    return t;
}

TQRExpr *TPaddockStatsListing::AddTotal(TQRCustomBand *Band, const QString &Expression, const QString &Mask, int Left,
                                        int Width)
{
    auto *e = new TQRExpr(Band, Band->Name() + QStringLiteral("Total%1").arg(Band->Printables().size()));
    e->SetBounds(Left, 2, Width, 17);
    e->SetExpression(Expression);
    e->SetMask(Mask);
    e->SetAlignment(taRightJustify);
    // Starts the sum afresh after each printing. If farm A has 10 and 20 and farm B has 5, the
    // footers show 30 and 5; without the reset, B's would show 35.
    e->SetResetAfterPrint(true);
    Bold(e);
    return e;
}

void TPaddockStatsListing::Run(const QString &SQL, bool SafeOpen)
{
    Global::BeginBusyCursor();
    // Closes the query and restores the cursor on each way out, also when opening fails. On the
    // normal path this happens after Preview returns, so the data stays open for the preview.
    const auto done = qScopeGuard([this] {
        dbUtil::SafeCloseDataset(Qry);
        Global::ResetBusyCursor();
    });
    // Read at run time, because the callers set the caption after the form has been constructed.
    QRTitle->SetCaption(Caption());
    Qry->SetSQL(SQL);
    if (SafeOpen)
        dbUtil::SafeOpenDataset(Qry);
    else
        Qry->Open();
    // Restored before the preview so that the user does not work in it under a busy cursor.
    Global::ResetBusyCursor();
    QR.Preview();
}

namespace PaddockStatsReports {

namespace {

// The three sections are for positive, negative and zero values: 1234.5 prints as 1,234.50, while
// zero and negative areas print as a blank.
const QString AreaMask = QStringLiteral("###,###,###.00; ; ");

void ShowModalForm(bool Status)
{
    TREP_Paddocks form(Status, QApplication::activeWindow());
    KeyForms::ShowModal(&form);
}

// The areas listing: one column per area kind, the sums of each on the farm footer and the summary.
std::unique_ptr<TPaddockStatsListing> AreasListing(const QString &Caption, bool Full, bool Percentages)
{
    auto form = std::make_unique<TPaddockStatsListing>(Caption);
    form->FormCreate();
    form->SetCaption(Caption);
    // The percentages report always has the Grazable column; the plain areas report has it only
    // for clients with livestock.
    const bool grazable = Percentages || ClientFeatures::ClientFlags().Livestock;
    // Area is false only for the total area, which stays a plain figure when the other columns are
    // turned into percentages.
    struct TColumn {
        const char *Heading, *Field;
        bool Area;
    };
    QList<TColumn> columns{{"Tot.Area", "Size", false}, {"Arable", "Arable", true}};
    if (grazable)
        columns.append({"Grazable", "Grazable", true});
    columns << TColumn{"Trees", "TreeArea", true} << TColumn{"Rem.Veg.", "RemnantVegArea", true}
            << TColumn{"Water/Salt", "WaterSaltArea", true} << TColumn{"Irrigated", "IrrigatedArea", true};
    Bold(T_StdListingForm::AddLabel(form->Footer, QStringLiteral("lblFarmTotals"), QStringLiteral("Farm Totals :"), 0, 2, 150));
    Bold(T_StdListingForm::AddLabel(form->Summary, QStringLiteral("lblReportTotals"), QStringLiteral("Report Totals :"), 0, 2, 150));
    // Columns are 62 wide and start 65 apart. With Grazable there are seven, the last running from
    // 545 to 607; without it the sixth ends at 542.
    int left = 155;
    for (const TColumn &c : columns) {
        const QString field = QLatin1String(c.Field);
        // Passing true makes the detail cell a TQRExpr, the only kind SetAreaPercentageExpressions
        // rewrites; a plain field cell would be skipped despite its tag.
        TQRPrintable *detail = form->AddColumn(QLatin1String(c.Heading), QStringLiteral("Qry.") + field, AreaMask, left, 62, true);
        for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(form->Footer), static_cast<TQRCustomBand *>(form->Summary)}) {
            TQRExpr *sum = form->AddTotal(band, QStringLiteral("SUM(Qry.") + field + QStringLiteral(")"), AreaMask, left, 62);
            if (c.Area)
                sum->SetTag(PercentageTag);
        }
        if (c.Area)
            detail->SetTag(PercentageTag);
        left += 65;
    }
    // The summary style drops only the paddock rows; the headings and the farm and report totals
    // remain.
    if (!Full)
        form->Details->SetEnabled(false);
    // Has to follow the loop, since it works on the tagged expressions created there.
    if (Percentages)
        for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(form->Details), static_cast<TQRCustomBand *>(form->Footer),
                                    static_cast<TQRCustomBand *>(form->Summary)})
            SetAreaPercentageExpressions(band);
    return form;
}

std::unique_ptr<TPaddockStatsListing> Listing(const QString &ClassName, const QString &Caption)
{
    auto form = std::make_unique<TPaddockStatsListing>(Caption);
    // Four reports share this form class and differ by this name, which is set first so that it is
    // already in place when FormCreate runs.
    form->FClassName = ClassName;
    form->FormCreate();
    form->SetCaption(Caption);
    return form;
}

} // namespace

void ShowPaddockStatisticsReportsSelection() { ShowModalForm(false); }
void ShowPaddockStatusReportsSelection() { ShowModalForm(true); }

// The reference shows the live list, which is emptied when the click handler ends; a caller that
// needs the choice for longer must copy it.
const TChosenPaddocks &ChosenPaddocks() { return ChosenList; }

void FilterByChosenPaddocks(TovQuery *Qry)
{
    // The lambda reads ChosenList for each row as it is tested, not when it is installed. It
    // passes farm and paddock together, as two farms can use the same paddock name, so the query
    // has to return both fields.
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = IsPaddockRowSelected(ChosenList, DataSet->FieldByName(QStringLiteral("Paddock"))->AsString(),
                                      DataSet->FieldByName(QStringLiteral("Farm"))->AsString());
    };
    // A dataset calls OnFilterRecord only while Filtered is on.
    Qry->SetFiltered(true);
}

// Call it once per band: the tag stays on after the rewrite, so a second call would wrap the
// already converted expression again.
void SetAreaPercentageExpressions(TQRCustomBand *Band)
{
    for (TQRPrintable *p : Band->Printables()) {
        auto *e = dynamic_cast<TQRExpr *>(p);
        if (!e || e->Tag() != PercentageTag)
            continue;
        e->SetExpression(PercentageExpression(e->Expression()));
        e->SetMask(PercentageMask);
    }
}

void ShowPaddockAreasReport(const QString &SQL, bool Full)
{
    // The listing is a temporary that lives until Run returns, so the form exists for the whole of
    // the preview call.
    AreasListing(QStringLiteral("Paddock Areas Report"), Full, false)->Run(SQL, true);
}

void ShowPaddockAreaPercentagesReport(const QString &SQL, bool Full)
{
    AreasListing(QStringLiteral("Paddock Area Percentages"), Full, true)->Run(SQL, true);
}

void ShowPaddockSoilTypesReport(const QString &SQL)
{
    auto form = Listing(QStringLiteral("TQrepSoilTypes"), QStringLiteral("Paddock Soil Types Report"));
    form->AddColumn(QStringLiteral("Main Top Soil"), QStringLiteral("Soil"), QString(), 155, 150);
    form->AddColumn(QStringLiteral("Top Soil Depth"), QStringLiteral("TopSoilDepth"), QStringLiteral("#########.##"), 310, 90);
    form->AddColumn(QStringLiteral("Soil at Depth"), QStringLiteral("SoilAtDepth"), QString(), 410, 150);
    form->Run(SQL, false);
}

void ShowPaddockLocationsReport(const QString &SQL)
{
    auto form = Listing(QStringLiteral("TqrepPdkLocatns"), QStringLiteral("Paddock Locations Report"));
    form->AddColumn(QStringLiteral("Location"), QStringLiteral("Location"), QString(), 155, 300);
    form->Run(SQL, false);
}

void ShowPaddockWaterReport(const QString &SQL)
{
    auto form = Listing(QStringLiteral("TqrepPdkWater"), QStringLiteral("Paddock Stock Water Systems Report"));
    // The column name contains a space and has to match the query's column exactly.
    form->AddColumn(QStringLiteral("Water system"), QStringLiteral("Stock Water"), QString(), 155, 300);
    form->Run(SQL, false);
}

void ShowPaddockValuesReport(const QString &SQL, bool Full)
{
    auto form = Listing(QStringLiteral("TqrepPdkValues"), QStringLiteral("Paddock Values Report"));
    form->AddColumn(QStringLiteral("Value / Ha"), QStringLiteral("ValHa"), QStringLiteral("#########.00"), 155, 80);
    form->AddColumn(QStringLiteral("Size (Area)"), QStringLiteral("Size"), QStringLiteral("#########.##"), 240, 80);
    form->AddColumn(QStringLiteral("Total Value"), QStringLiteral("Qry.ValHa * Qry.Size"),
                    QStringLiteral("#########.00;-#########.00"), 325, 100, true);
    // Totals stand under their own columns by using the same left and width. Value / Ha has none,
    // since adding up rates gives no meaningful figure.
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(form->Footer), static_cast<TQRCustomBand *>(form->Summary)}) {
        form->AddTotal(band, QStringLiteral("SUM(Qry.Size)"), QStringLiteral("#########.##"), 240, 80);
        // Sums the product of each row, not the product of the sums: 10 ha at 2000 and 5 ha at
        // 3000 give 20000 + 15000 = 35000.
        form->AddTotal(band, QStringLiteral("SUM(Qry.ValHa * Qry.Size)"), QStringLiteral("$#########.00;-$#########.00"), 325, 100);
    }
    if (!Full)
        form->Details->SetEnabled(false);
    form->Run(SQL, false);
}

} // namespace PaddockStatsReports
