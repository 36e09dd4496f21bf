/*
 * The dialog fills an outline and a flat list with the same paddocks or areas and hands back
 * copies of what the user picked, or runs a report on them. A season comes in fixed or from the
 * drop-down, where OfferSeasons leads to SeasonComboChange and on to FillViews. SyncViews then
 * copies the selection of the view on show to the other, and results are read from the list
 * through ChosenEntries. Busy is the shared guard: while it is set, selection signals do not start
 * SyncViews. The entries' area objects belong to the dialog, so whatever must outlive it is cloned
 * first.
 */
#include "vek/reports/forms/PdkSelector.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovglob/MultiOutline.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/records/AreaInfo.h"
#include "vek/reports/CropReportHooks.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/PdkYearList.h"
#include "vek/reports/forms/StdReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Ties the busy cursor to a scope, so the begin and end calls stay paired when a fill throws or
// returns early.
struct TBusy {
    TBusy() { Global::BeginBusyCursor(); }
    ~TBusy() { Global::EndBusyCursor(); }
};

// Takes the year from the program's clock rather than from Qt's, so code that sets that clock also
// governs the season offered here.
QString CurrentYear()
{
    return QString::number(SysUtils::TodayDate().year());
}

QCheckBox *OptionBox(const QString &Caption, QWidget *Parent, QVBoxLayout *Layout)
{
    auto *box = new QCheckBox(Caption, Parent);
    Layout->addWidget(box);
    return box;
}

// The slot of an entry may hold a plain ID instead of an object. IsLive therefore has to pass
// before the pointer is cast or dereferenced; the dynamic_cast then turns away live objects of
// another class. Both failures give nullptr.
TAreaInfo *AsArea(void *Object)
{
    return TListObject::IsLive(Object) ? dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(Object)) : nullptr;
}

} // namespace

// Builds the widgets first and connects them last, so setting initial states here runs no handler.
// The season row starts hidden and is shown by OfferSeasons; the entry functions at the end of the
// file adapt captions, options and sizes to their use.
TPdkSelector::TPdkSelector(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("PdkSelector"));
    setWindowTitle(QStringLiteral("Select Paddocks"));
    resize(420, 520);
    auto *layout = new QVBoxLayout(this);
    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setAlignment(Qt::AlignCenter);
    pnlTitle->setFrameShape(QFrame::Panel);
    layout->addWidget(pnlTitle);

    pnlInner = new QWidget(this);
    auto *inner = new QVBoxLayout(pnlInner);
    inner->setContentsMargins(0, 0, 0, 0);
    auto *seasonRow = new QHBoxLayout;
    lblSeason = new QLabel(QStringLiteral("Select Season :"), pnlInner);
    SeasonCombo = new QComboBox(pnlInner);
    SeasonCombo->setObjectName(QStringLiteral("SeasonCombo"));
    seasonRow->addWidget(lblSeason);
    seasonRow->addWidget(SeasonCombo, 1);
    inner->addLayout(seasonRow);
    lblSeason->hide();
    SeasonCombo->hide();

    // Page 0 is the outline and page 1 the list. SyncViews and the "Display as list" box rely on
    // these numbers, so the two addWidget calls below must keep their order.
    NoteBook1 = new QStackedWidget(pnlInner);
    NoteBook1->setObjectName(QStringLiteral("NoteBook1"));
    PdksMO = new TMultiOutline(NoteBook1);
    PdksMO->setObjectName(QStringLiteral("PdksMO"));
    PdksMO->MultiSelect = true;
    AvailablePdks = new QListWidget(NoteBook1);
    AvailablePdks->setObjectName(QStringLiteral("AvailablePdks"));
    AvailablePdks->setSelectionMode(QAbstractItemView::MultiSelection);
    NoteBook1->addWidget(PdksMO);
    NoteBook1->addWidget(AvailablePdks);
    inner->addWidget(NoteBook1, 1);

    cbDisplayAsList = new QCheckBox(QStringLiteral("Display as list"), pnlInner);
    cbDisplayAsList->setObjectName(QStringLiteral("cbDisplayAsList"));
    inner->addWidget(cbDisplayAsList);
    auto *buttons = new QHBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("Select All"), pnlInner);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnDeselectAll = new QPushButton(QStringLiteral("De-Select All"), pnlInner);
    btnDeselectAll->setObjectName(QStringLiteral("btnDeselectAll"));
    btnInvert = new QPushButton(QStringLiteral("Invert Selections"), pnlInner);
    btnInvert->setObjectName(QStringLiteral("btnInvert"));
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnDeselectAll);
    buttons->addWidget(btnInvert);
    inner->addLayout(buttons);
    layout->addWidget(pnlInner, 1);

    pnlOptions = new QWidget(this);
    auto *options = new QVBoxLayout(pnlOptions);
    options->setContentsMargins(0, 0, 0, 0);
    cbIncludeRainfall = OptionBox(QStringLiteral("Include Rainfall?"), pnlOptions, options);
    cbIncludeRainfall->setObjectName(QStringLiteral("cbIncludeRainfall"));
    cbIncludeRainfall->setChecked(true);
    cbIncludeCropMonitoring = OptionBox(QStringLiteral("Include Crop Monitoring?"), pnlOptions, options);
    cbIncludeCropMonitoring->setObjectName(QStringLiteral("cbIncludeCropMonitoring"));
    cbIncludeManualTasks = OptionBox(QStringLiteral("Include Manual Tasks?"), pnlOptions, options);
    cbIncludeManualTasks->setObjectName(QStringLiteral("cbIncludeManualTasks"));
    // The doubled ampersand shows as a single one; Qt would take a lone one as the marker of a
    // shortcut key.
    cbCombineIrrigation = OptionBox(QStringLiteral("Combine Irrigation && Rainfall?"), pnlOptions, options);
    cbCombineIrrigation->setObjectName(QStringLiteral("cbCombineIrrigation"));
    cbIncludeAllMachinery = OptionBox(QStringLiteral("Include All Machinery Events?"), pnlOptions, options);
    cbIncludeAllMachinery->setObjectName(QStringLiteral("cbIncludeAllMachinery"));
    cbIncludeSeasonNotes = OptionBox(QStringLiteral("Include Season Notes?"), pnlOptions, options);
    cbIncludeSeasonNotes->setObjectName(QStringLiteral("cbIncludeSeasonNotes"));
    layout->addWidget(pnlOptions);

    auto *bottom = new QHBoxLayout;
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnHelp->hide();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addStretch(1);
    bottom->addWidget(btnHelp);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    // Every handler is a slot: what fails reaches the error trap, never the event loop.
    const auto guarded = [](const char *Name, auto Step) {
        // Name is captured as a bare pointer, so callers must pass a string literal or other text
        // that outlives the connection.
        return [Name, Step] {
            try {
                Step();
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(), QString::fromLatin1(Name));
            }
        };
    };
    // OfferSeasons clears FSeasonEventAttached while it fills the combo, which keeps half-filled
    // states from refilling the views.
    connect(SeasonCombo, &QComboBox::currentIndexChanged, this, guarded("TPdkSelector.SeasonComboChange", [this] {
                if (FSeasonEventAttached)
                    SeasonComboChange();
            }));
    PdksMO->OnSelect = [this] {
        if (!Busy)
            SyncViews();
    };
    connect(AvailablePdks, &QListWidget::itemSelectionChanged, this, guarded("TPdkSelector.AvailablePdksClick", [this] {
                if (!Busy)
                    SyncViews();
            }));
    // The sync comes before the page switch because SyncViews takes the current page as its
    // source. Switching first would copy the stale selection of the newly shown view over the
    // user's choice.
    connect(cbDisplayAsList, &QCheckBox::toggled, this, guarded("TPdkSelector.DisplayAsListClick", [this] {
                if (!Busy)
                    SyncViews();
                NoteBook1->setCurrentIndex(cbDisplayAsList->isChecked() ? 1 : 0);
            }));
    connect(btnSelectAll, &QPushButton::clicked, this,
            guarded("TPdkSelector.SelectionButtonClick", [this] { SelectionButtonClick(0); }));
    connect(btnDeselectAll, &QPushButton::clicked, this,
            guarded("TPdkSelector.SelectionButtonClick", [this] { SelectionButtonClick(1); }));
    connect(btnInvert, &QPushButton::clicked, this,
            guarded("TPdkSelector.SelectionButtonClick", [this] { SelectionButtonClick(2); }));
    connect(cbIncludeRainfall, &QCheckBox::clicked, this,
            guarded("TPdkSelector.IncludeRainfallClick", [this] { IncludeRainfallClick(); }));
    // In mode 1 the button runs the report without accepting, so the dialog stays open for another
    // season or selection. In the other modes it ends exec and the caller collects the result.
    connect(btnOK, &QPushButton::clicked, this, guarded("TPdkSelector.btnOKClick", [this] {
                if (Mode == 1)
                    GenerateQAReport();
                else
                    accept();
            }));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The list owns its report objects, so the Clear at the start of each report also frees those
    // of the previous run.
    QAAreas.SetOwnsObjects(true);
}

// The objects have to go here, while both views still exist: Qt deletes the child widgets later,
// in the base class destructor, and the entries through which the objects are reached go with
// them.
TPdkSelector::~TPdkSelector()
{
    FreeItemObjects();
}

void TPdkSelector::FreeItemObjects()
{
    dBLists::FreeAreaInfoObjects(PdksMO);
    dBLists::FreeAreaInfoObjects(AvailablePdks);
}

// Fills both views from the same source with the same arguments, which gives SyncViews the
// matching order it depends on. Busy is put back to its earlier value rather than to false,
// because SelectAreas and the QA launcher hold it set across several fills.
void TPdkSelector::FillViews(bool PaddocksInUse)
{
    const bool saved = Busy;
    Busy = true;
    const auto restore = qScopeGuard([&] { Busy = saved; });
    if (ByPaddock && PaddocksInUse) {
        FreeItemObjects();
        ReportSelections::Fill_PdkYearList(PdksMO, Season);
        ReportSelections::Fill_PdkYearList(AvailablePdks, Season);
    } else if (ByPaddock) {
        dBLists::FillPdkYear(PdksMO, Season);
        dBLists::FillPdkYear(AvailablePdks, Season);
    } else {
        FreeItemObjects();
        dBLists::FillAreas(PdksMO, 0, Season, 0, -999);
        dBLists::FillAreas(AvailablePdks, 0, Season, 0, -999);
    }
    PdksMO->FullExpand();
}

// Season must be taken from the combo before the title and FillViews use it. The views and buttons
// are enabled last, undoing what OfferSeasons disabled.
void TPdkSelector::SeasonComboChange()
{
    TBusy busy;
    Season = SeasonCombo->currentText();
    pnlTitle->setText(ByPaddock ? QStringLiteral("%1 Areas in use in %2")
                                      .arg(Global::FarmPaddockTerms().Paddock, Season)
                                : QStringLiteral("Cropped Areas in %1").arg(Season));
    FillViews(true);
    NoteBook1->setEnabled(true);
    for (QPushButton *button : {btnSelectAll, btnDeselectAll, btnInvert})
        button->setEnabled(true);
}

// Filling and positioning the combo happen with the handler detached, then SeasonComboChange is
// called by hand. The explicit call is needed because Qt sends no index change when the wanted row
// is already current, and it also keeps the views from being filled more than once. With no years,
// Season keeps the value the caller gave it.
void TPdkSelector::OfferSeasons(const QString &Wanted)
{
    lblSeason->show();
    SeasonCombo->show();
    SeasonCombo->setEnabled(true);
    NoteBook1->setEnabled(false);
    for (QPushButton *button : {btnSelectAll, btnDeselectAll, btnInvert})
        button->setEnabled(false);
    FSeasonEventAttached = false;
    Formulae::FillYears(SeasonCombo);
    if (SeasonCombo->count() > 0) {
        const int at = SeasonCombo->findText(Wanted);
        SeasonCombo->setCurrentIndex(at >= 0 ? at : 0);
    }
    FSeasonEventAttached = true;
    if (SeasonCombo->count() > 0)
        SeasonComboChange();
}

// Pairs the nth level 2 node of the outline with the nth row of the list. For a farm with paddocks
// A and B followed by a farm with paddock C, the nodes are 1 to 5 and the level 2 nodes 2, 3 and 5
// match rows 0, 1 and 2. Farm nodes have no row and are skipped. Changing the order or filling of
// one view alone would break the pairing.
void TPdkSelector::SyncViews()
{
    const bool outlineShowing = NoteBook1->currentIndex() == 0;
    const bool saved = Busy;
    // Selecting a row or node below can signal back into this method; Busy stops that recursion.
    Busy = true;
    const auto restore = qScopeGuard([&] { Busy = saved; });
    int count = 0;
    for (int i = 1; i <= PdksMO->ItemCount(); ++i) {
        TOutlineNode *node = PdksMO->Items(i);
        if (node->Level() != 2)
            continue;
        // Nodes beyond the end of the list are left as they are, so a shorter list causes no
        // access past its last row.
        if (count < AvailablePdks->count()) {
            QListWidgetItem *entry = AvailablePdks->item(count);
            if (outlineShowing)
                entry->setSelected(node->Selected());
            else
                node->SetSelect(entry->isSelected());
        }
        ++count;
    }
    if (!outlineShowing)
        PdksMO->viewport()->update();
}

// Changes each view directly instead of changing one and syncing. Busy has to be set meanwhile,
// since the first changed row would otherwise start SyncViews and copy a half-finished selection
// across. Inverting relies on the views being in step beforehand: a paddock selected in both ends
// up deselected in both.
void TPdkSelector::SelectionButtonClick(int Tag)
{
    const bool saved = Busy;
    Busy = true;
    const auto restore = qScopeGuard([&] { Busy = saved; });
    AvailablePdks->setUpdatesEnabled(false);
    for (int i = 1; i <= PdksMO->ItemCount(); ++i) {
        TOutlineNode *node = PdksMO->Items(i);
        if (Tag == 2)
            node->SetSelect(!node->Selected());
        else if (node->Level() == 2)
            node->SetSelect(Tag == 0);
    }
    for (int i = 0; i < AvailablePdks->count(); ++i) {
        QListWidgetItem *entry = AvailablePdks->item(i);
        entry->setSelected(Tag == 2 ? !entry->isSelected() : Tag == 0);
    }
    AvailablePdks->setUpdatesEnabled(true);
    PdksMO->viewport()->update();
}

// Runs on a click in either direction, so the user has to tick the combined option again after
// touching the rainfall box. It listens to clicked, which setChecked in code does not send.
void TPdkSelector::IncludeRainfallClick()
{
    cbCombineIrrigation->setChecked(false);
}

// Returns row numbers in ascending order. With five rows and rows 1 and 3 selected the result is
// 1, 3; with none selected it is 0 to 4. An empty list gives an empty result, so callers must
// still handle having nothing to work on.
QList<int> TPdkSelector::ChosenEntries() const
{
    QList<int> rows;
    for (int i = 0; i < AvailablePdks->count(); ++i)
        if (AvailablePdks->item(i)->isSelected())
            rows << i;
    if (rows.isEmpty())
        for (int i = 0; i < AvailablePdks->count(); ++i)
            rows << i;
    return rows;
}

TAreaInfo *TPdkSelector::EntryArea(int Row) const
{
    return AsArea(Global::ItemObject(AvailablePdks->item(Row)));
}

// Collects the areas afresh on each click, then picks the report by QAReportKind. Rows without an
// area object are skipped, and when no area remains the method returns with the dialog still open.
// A hook that is not registered means no report is shown.
void TPdkSelector::GenerateQAReport()
{
    QAAreas.Clear();
    for (const int row : ChosenEntries()) {
        TAreaInfo *area = EntryArea(row);
        if (!area)
            continue;
        QAAreas.AddObject(QString::number(area->PdkID),
                          ReportSelections::AreaObjectOf(*area, AppContext::CurrentClientID));
    }
    if (QAAreas.IsEmpty())
        return;
    const CropReportHooks::THooks &hooks = Registry::Entry<CropReportHooks::THooks>();
    if (QAReportKind == 2) {
        if (hooks.ShowBarleyQAReport)
            hooks.ShowBarleyQAReport(QAAreas);
    } else if (hooks.ShowFoodQAReport) {
        hooks.ShowFoodQAReport(QAAreas, cbIncludeRainfall->isChecked(), cbIncludeCropMonitoring->isChecked(),
                               cbIncludeManualTasks->isChecked(), cbIncludeAllMachinery->isChecked(),
                               cbIncludeSeasonNotes->isChecked(), cbCombineIrrigation->isChecked());
    }
}

namespace PdkSelector {

// Runs in three stages: title and views are set up for the kind of season, the dialog runs
// modally, and the chosen rows are turned into entries of Areas. On cancel neither Season nor
// Areas is changed.
bool SelectAreas(QString &Season, bool ByPaddock, TAreaList &Areas, int Mode)
{
    // Declared before the dialog, so the cursor is reset after the dialog has been destroyed,
    // whichever way the function is left.
    const auto resetCursor = qScopeGuard([] { Global::ResetBusyCursor(); });
    TPdkSelector dialog;
    dialog.ByPaddock = ByPaddock;
    dialog.Season = Season;
    dialog.Mode = Mode;
    if (Mode == 2)
        dialog.btnOK->setText(QStringLiteral("Generate Report"));
    dialog.pnlOptions->hide();
    dialog.Busy = true;
    if (Season != QStringLiteral("-1")) {
        if (ByPaddock && Season == QStringLiteral("9999")) {
            dialog.pnlTitle->setText(Global::ApplyTerminologyToText(QStringLiteral("All Paddocks")));
            const bool saved = dialog.Busy;
            dialog.Busy = true;
            dBLists::FillFarmsAndPaddocks(dialog.PdksMO, dBLists::fpFarmPdkTexts, 0, QString());
            dBLists::FillFarmsAndPaddocks(dialog.AvailablePdks, dBLists::fpFarmPdkTexts, 0, QString());
            dialog.Busy = saved;
        } else {
            // An empty term is put in front and the leading blank trimmed, so season 2024 gives
            // "Areas in use in 2024".
            dialog.pnlTitle->setText(ByPaddock ? QStringLiteral("%1 Areas in use in %2").arg(QString(), Season).trimmed()
                                               : QStringLiteral("Cropped Areas in %1").arg(Season));
            dialog.FillViews(false);
        }
    } else {
        // This title lasts only if there are no years; otherwise SeasonComboChange replaces it at
        // once with one that names the season.
        dialog.pnlTitle->setText(ByPaddock ? QStringLiteral("Select %1").arg(Global::FarmPaddockTerms().Paddock +
                                                                            QStringLiteral("s"))
                                           : QStringLiteral("Select Cropped Areas"));
        dialog.OfferSeasons(Season);
    }
    // From here on the user's clicks must echo between the views, so the guard is dropped just
    // before the dialog runs.
    dialog.Busy = false;
    dialog.PdksMO->FullExpand();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (const int row : dialog.ChosenEntries()) {
        QListWidgetItem *entry = dialog.AvailablePdks->item(row);
        void *object = Global::ItemObject(entry);
        TAreaInfo *area = AsArea(object);
        // Mode 2 makes new areas that carry just a name and an ID, because its rows may hold no
        // area object. Duplicates are not looked for in this branch.
        if (Mode == 2) {
            auto chosen = std::make_unique<TAreaInfo>();
            chosen->Pdk = entry->text();
            // A list of areas carries the area, a list of paddocks in use the paddock's ID.
            chosen->PdkID = area ? area->PdkID : Global::SlotID(object);
            // Outside mode 2 a row without an area object is passed over. The area is cloned
            // because the dialog's destructor frees the entry's own, and an area already in Areas
            // is not added again, so repeated calls can extend one list.
            Areas.Add(std::move(chosen));
        } else if (area && Areas.IndexOfSameArea(*area) < 0) {
            Areas.Add(AreaInfo::CloneAreaInfo(*area));
        }
    }
    Season = dialog.Season;
    return true;
}

// Sets up the dialog under Busy and a busy cursor, and lowers both before exec so that the user
// gets a responsive window. Reports are started from inside exec by the OK button, so its result
// is of no interest here.
void ShowCroppedAreasQAReports(int QAReportKind)
{
    const auto resetCursor = qScopeGuard([] { Global::ResetBusyCursor(); });
    TPdkSelector dialog;
    dialog.Season = CurrentYear();
    dialog.ByPaddock = false;
    dialog.Mode = 1;
    dialog.QAReportKind = QAReportKind;
    dialog.Busy = true;
    {
        TBusy busy;
        dialog.btnOK->setText(QStringLiteral("Generate Report"));
        dialog.btnOK->setDefault(false);
        dialog.btnCancel->setText(QStringLiteral("Close"));
        dialog.cbIncludeRainfall->setVisible(ProgramOptions::Flags().Weather);
        dialog.OfferSeasons(CurrentYear());
        // Has to follow OfferSeasons: the season change writes its own title, and dialog.Season
        // holds the season really chosen only after it. If the current year is not offered, the
        // title names the first season listed.
        dialog.pnlTitle->setText(QStringLiteral("QA Report for Cropped Areas in %1").arg(dialog.Season));
        dialog.FillViews(false);
        // The barley report takes none of the options, so their panel is hidden and the heights
        // are pinned to the smaller layout.
        if (QAReportKind == 2) {
            dialog.pnlOptions->hide();
            dialog.pnlInner->setFixedHeight(289);
            dialog.setFixedHeight(342);
        }
        dialog.Busy = false;
        dialog.PdksMO->FullExpand();
    }
    dialog.exec();
    dialog.QAAreas.Clear();
}

// Checks the hook first, so the user is not asked to choose paddocks for a report that cannot run.
// The choice is then made through SelectAreas in mode 2, and its names and season are passed on in
// the form each report takes.
void ShowPaddockSummaryReports(int Kind)
{
    // The hooks of kinds 0 and 2 belong to the crop reports; without them the command is not available yet.
    const CropReportHooks::THooks &hooks = Registry::Entry<CropReportHooks::THooks>();
    if ((Kind == 0 && !hooks.ShowPaddockSummaryReport) || (Kind == 2 && !hooks.ShowProductsConsumedForAreas)) {
        ScafoldCommands::ShowScreenNotAvailable(Kind == 0 ? QStringLiteral("Paddock Summary Report...")
                                                          : QStringLiteral("Products Consumed Report..."));
        return;
    }
    // The selected areas live outside this function, so they are cleared on every way out,
    // including a cancelled dialog; a later report then does not meet leftovers from this one.
    const auto clearSelected = qScopeGuard([] { ReportSelections::SelectedAreas().Clear(); });
    QString season = QStringLiteral("-1");
    TAreaList areas;
    if (!SelectAreas(season, true, areas, 2))
        return;
    bool isNumber = false;
    // With no years on offer, OK returns the season still as "-1". That and text that is not a
    // number, for which toInt gives 0, are replaced by the current year; "2024" passes unchanged.
    if (season.toInt(&isNumber) <= 0 || !isNumber)
        season = CurrentYear();
    QStringList names;
    for (int i = 0; i < areas.Count(); ++i)
        names << areas.Items(i)->Pdk;
    if (Kind == 0) {
        QStringList keys;
        // Each key is the paddock name followed directly by the season: "Hill" in 2024 becomes
        // "Hill2024".
        for (const QString &name : names)
            keys << name + season;
        // Reached when the dialog had no rows at all, since having rows but no selection counts as
        // choosing every row.
        if (keys.isEmpty()) {
            VekMessage::ShowMessageBox(QStringLiteral("Generate Report"), QStringLiteral("Please Note"),
                                       QStringLiteral("No %1 selected").arg(QStringLiteral("Item")) +
                                           QStringLiteral("\n\nPlease select an item before proceeding."),
                                       VekMessage::mkNote, VekMessage::taCenter);
            return;
        }
        hooks.ShowPaddockSummaryReport(keys);
    } else if (Kind == 1) {
        TStringList &selected = ReportSelections::SelectedAreas();
        selected.Clear();
        // The string list takes raw pointers, so each area is cloned and released into it,
        // independent of the local list. This must be done before the report is started below.
        for (int i = 0; i < areas.Count(); ++i)
            selected.AddObject(areas.Items(i)->Pdk, AreaInfo::CloneAreaInfo(*areas.Items(i)).release());
        StdReport::ShowStandardReport(QStringLiteral("qrep_MC_CroppedAreas"), QStringLiteral("Farm;Pdk"),
                                      CropReportHooks::CropSummarySQL(season, AppContext::CurrentClientID), season,
                                      true, StandardReports::sroNone);
    } else if (Kind == 2) {
        hooks.ShowProductsConsumedForAreas(CropReportHooks::ConsumedSQL(AppContext::CurrentClientID), season, names);
    }
}

} // namespace PdkSelector
