/*
 * Stages a livestock move in the shared wizard state: ticked mobs go to its Mobs and ticked
 * paddocks to its DestPaddocks. On the mob tab a tick leads through BuildSelectionList to
 * ShowSelectedMobs and UpdateNextButton; on the animal tab AnimalsChanged takes that first step's
 * place. The grid mirrors the staged mobs, and its first data cell doubles as the test for an
 * empty choice, so it has to be redrawn before Next is judged. The wizard drives the page through
 * the panel's callbacks, with OnNew filling combos, destinations and tab before it loads a job or
 * lists mobs. While Loading is set, the mob handlers hold back so that loading code can stage once
 * at its end.
 */
#include "vek/lswizard/MoveStockPage.h"
#include "vek/lswizard/LSPageControls.h"

#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QListWidget>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;
using LSPageControls::FillCombo;
using LSPageControls::SelectID;

namespace {

// Falls back to "Farm" when the terminology holds no word, so a label never ends after "From ".
QString FarmWord()
{
    const QString w = Global::FarmPaddockTerms().Farm;
    return w.isEmpty() ? QStringLiteral("Farm") : w;
}

// Each form falls back on its own: with a plural set but no singular, the plural call gives the
// set word and the singular call gives "Paddock".
QString PaddockWord(bool Plural)
{
    const Global::TFarmPaddockTerms &t = Global::FarmPaddockTerms();
    const QString w = Plural ? t.PaddockPlural : t.Paddock;
    return !w.isEmpty() ? w : (Plural ? QStringLiteral("Paddocks") : QStringLiteral("Paddock"));
}

// Only for nodes of the three mob outlines. Destination nodes keep a TPdkID in the same untyped
// Data, and this cast would misread it. A null node, or one without data, gives null, which
// callers skip.
TMobObj *MobOf(TOutlineNode *Node)
{
    return Node ? static_cast<TMobObj *>(Node->Data) : nullptr;
}

} // namespace

// Builds the controls and connects the handlers but reads no mobs or paddocks; that waits for the
// panel's OnNew.
TMoveStockFrm::TMoveStockFrm(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("MoveStockFrm"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ovWizardPanel1 = new TovWizardPanel(this);
    ovWizardPanel1->setObjectName(QStringLiteral("ovWizardPanel1"));
    outer->addWidget(ovWizardPanel1);
    auto *main = new QVBoxLayout(ovWizardPanel1);
    auto *top = new QHBoxLayout;
    main->addLayout(top, 1);

    auto *left = new QGroupBox(QStringLiteral("Select Mob(s) to Move..."), ovWizardPanel1);
    auto *l = new QVBoxLayout(left);
    stOnlyView = new QLabel(QStringLiteral("View Mode Only"), left);
    stOnlyView->hide();
    l->addWidget(stOnlyView);
    pcSelect = new QTabWidget(left);
    pcSelect->setObjectName(QStringLiteral("pcSelect"));
    tshMobs = new QWidget(pcSelect);
    tshMobs->setObjectName(QStringLiteral("tshMobs"));
    auto *mobsLayout = new QVBoxLayout(tshMobs);
    FChoice = LSPageControls::MakeMobChoice(tshMobs, mobsLayout, QStringLiteral("&From Farm "));
    pcSelect->addTab(tshMobs, QStringLiteral("Select Mobs"));
    tshAnimals = new QWidget(pcSelect);
    tshAnimals->setObjectName(QStringLiteral("tshAnimals"));
    auto *animalsLayout = new QVBoxLayout(tshAnimals);
    FrameSelectAnimals1 = new TFrameSelectAnimals(tshAnimals);
    animalsLayout->addWidget(FrameSelectAnimals1);
    pcSelect->addTab(tshAnimals, QStringLiteral("Select Animals"));
    l->addWidget(pcSelect, 1);
    // These members are aliases of the widgets in FChoice. The page reads them directly while the
    // LSPageControls helpers work through FChoice, so both must keep pointing at the same
    // controls.
    lbFromFarm = FChoice.FarmLabel;
    cbFromFarm = FChoice.Farm;
    Label1 = FChoice.CategoryLabel;
    cbStocktype = FChoice.Category;
    cbShowMobCodes = FChoice.ShowMobCodes;
    rbSortPaddock = FChoice.SortPaddock;
    rbSortMob = FChoice.SortMob;
    Notebook1 = FChoice.Notebook;
    moGroups = FChoice.Groups;
    moMobCodes = FChoice.MobCodes;
    MOMobCodesPdk = FChoice.MobCodesPdk;
    top->addWidget(left, 1);

    auto *right = new QGroupBox(QStringLiteral("...To Selected Paddock"), ovWizardPanel1);
    auto *r = new QVBoxLayout(right);
    auto *toRow = new QHBoxLayout;
    lbToX = new QLabel(QStringLiteral("&To Farm "), right);
    cbToX = new QComboBox(right);
    cbToX->setObjectName(QStringLiteral("cbToX"));
    lbToX->setBuddy(cbToX);
    toRow->addWidget(lbToX);
    toRow->addWidget(cbToX, 1);
    r->addLayout(toRow);
    moDestPaddocks = new TMultiOutline(right);
    moDestPaddocks->setObjectName(QStringLiteral("moDestPaddocks"));
    moDestPaddocks->KeepOutlineExpanded(true);
    r->addWidget(moDestPaddocks, 1);
    auto *destRow = new QHBoxLayout;
    ClearDestPdks = new QPushButton(QStringLiteral("Clear Selected"), right);
    ClearDestPdks->setEnabled(false);
    PaddocksSelected = new QLabel(QStringLiteral("No Paddock Selected"), right);
    destRow->addWidget(ClearDestPdks);
    destRow->addWidget(PaddocksSelected, 1);
    r->addLayout(destRow);
    top->addWidget(right, 1);

    Selected = new TovStringGrid(ovWizardPanel1);
    Selected->setObjectName(QStringLiteral("Selected"));
    Selected->SetFixedCols(0);
    Selected->SetFixedRows(1);
    Selected->SetColCount(4);
    // One heading row and one blank data row, the least ShowSelectedMobs ever leaves. The blank
    // row stands for "nothing staged".
    Selected->SetRowCount(2);
    Selected->SetTitles({QStringLiteral("Mob Code"), QStringLiteral("Description"), QStringLiteral("Paddock"),
                         QStringLiteral("Tally")});
    Selected->SetReadOnlyCols({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    Selected->SetColWidths(0, 160);
    Selected->SetColWidths(1, 200);
    Selected->SetColWidths(2, 160);
    Selected->SetColWidths(3, 60);
    Selected->setMinimumHeight(110);
    main->addWidget(Selected);
    auto *bottom = new QHBoxLayout;
    MobsSelected = new QLabel(QStringLiteral("No Mobs Selected"), ovWizardPanel1);
    MobsSelected->setObjectName(QStringLiteral("MobsSelected"));
    RemoveAllItems = new QPushButton(QStringLiteral("Clear Selected"), ovWizardPanel1);
    RemoveAllItems->setEnabled(false);
    bottom->addWidget(MobsSelected, 1);
    bottom->addWidget(RemoveAllItems);
    main->addLayout(bottom);

    // Wraps a handler so that it runs through AppHooks::Guarded. F is captured by value because
    // the wrapped handler is called long after this constructor has returned.
    auto guarded = [](auto F) { return [F] { AppHooks::Guarded(F); }; };
    for (TMultiOutline *o : {moMobCodes, MOMobCodesPdk, moGroups})
        o->OnSelect = guarded([this] {
            if (!Loading)
                BuildSelectionList();
        });
    moDestPaddocks->OnSelect = guarded([this] { moDestPaddocksSelect(); });
    // The activated signal comes from a user's choice and not from setting the index in code, so
    // filling the combos in OnNew does not start a query here.
    connect(cbFromFarm, &QComboBox::activated, this, guarded([this] { cbFromFarmChange(); }));
    connect(cbStocktype, &QComboBox::activated, this, guarded([this] {
                if (!Loading)
                    cbFromFarmChange();
            }));
    // Changing how mobs are listed drops the ticks of the page showing and stages again, so mobs
    // picked under the other listing are not carried along.
    connect(cbShowMobCodes, &QCheckBox::clicked, this, guarded([this] {
                if (!Loading)
                    RemoveAllItemsClick();
            }));
    for (QRadioButton *b : {rbSortPaddock, rbSortMob})
        connect(b, &QRadioButton::clicked, this, guarded([this] {
                    if (!Loading)
                        BuildSelectionList();
                }));
    // A scrolling widget gets its mouse events on its viewport, so a filter on the grid itself
    // would miss the clicks.
    Selected->viewport()->installEventFilter(this);
    connect(RemoveAllItems, &QPushButton::clicked, this, guarded([this] { RemoveAllItemsClick(); }));
    connect(ClearDestPdks, &QPushButton::clicked, this, guarded([this] { ClearDestPdksClick(); }));
    // ToFarmID is kept in step with the combo because OnExit saves it as the farm to offer next
    // time. Refilling the outline also drops the destinations chosen on the previous farm.
    connect(cbToX, &QComboBox::activated, this, guarded([this] {
                if (Loading)
                    return;
                ToFarmID = cbToX->currentData().toInt();
                FillDestinationPaddocks();
            }));

    // The frame's own handlers run first (connected when it was made); the page then regroups the animals.
    connect(FrameSelectAnimals1->lstAnimals, &QListWidget::itemClicked, this, guarded([this] { AnimalsChanged(); }));
    // These actions change the chosen animals without an item being clicked, so the itemClicked
    // connection above would miss them.
    for (QAction *a : {FrameSelectAnimals1->SelectOriginalAnimals1, FrameSelectAnimals1->SelectAll1,
                       FrameSelectAnimals1->SelectNone1, FrameSelectAnimals1->InvertSelection1,
                       FrameSelectAnimals1->Clear1, FrameSelectAnimals1->FromCSVFile,
                       FrameSelectAnimals1->OriginalAnimalList})
        connect(a, &QAction::triggered, this, guarded([this] { AnimalsChanged(); }));
    FrameSelectAnimals1->OnShowAnimalsItem = [this](QAction *Item) {
        // The wizard stays out of reach while the set loads.
        QWidget *window = ovWizard::WizardForm ? static_cast<QWidget *>(ovWizard::WizardForm) : nullptr;
        if (window)
            window->setEnabled(false);
        // The guard enables the window again even when loading the animals throws; otherwise the
        // wizard would stay locked. It holds the pointer taken at the start, so the window
        // disabled is the one enabled.
        const auto enable = qScopeGuard([window] {
            if (window)
                window->setEnabled(true);
        });
        FrameSelectAnimals1->ShowAnimalsFor(Item, false);
        AnimalsChanged();
    };
    // This signal also comes when OnNew sets the tab in code. Loading is set then, so the handler
    // updates the flag for the tab but leaves the staged mobs alone.
    connect(pcSelect, &QTabWidget::currentChanged, this, guarded([this] { pcSelectChange(true); }));

    // Runs before OnNew and empties the shared state, so that mobs and paddocks staged by an
    // earlier run do not appear in this one.
    ovWizardPanel1->OnCreate = [this](QObject *) {
        lbFromFarm->setText(QStringLiteral("From ") + FarmWord());
        lbToX->setText(QStringLiteral("To ") + FarmWord());
        TLSWizardData &w = LSWizardData();
        w.Mobs.Clear();
        w.DestPaddocks.Clear();
        Loading = true;
        // The remembered settings are a convenience: if reading them throws an Exception, whatever
        // was set so far stands and the page still opens, with Loading reset below.
        try {
            const int page = ConfigFiler::GetConfigInteger(1, QStringLiteral("WizMobsorGroups"), 0);
            // The notebook pages are 0 to 2, so a stored 5 opens page 2 and a stored -1 opens page
            // 0.
            Notebook1->setCurrentIndex(std::clamp(page, 0, 2));
            const int sort = ConfigFiler::GetConfigInteger(1, QStringLiteral("WizSortbyMobsorPdk"), 0);
            (sort == 1 ? rbSortMob : rbSortPaddock)->setChecked(true);
            ToFarmID = ConfigFiler::GetConfigInteger(QStringLiteral("WizToFarm"), 0);
        } catch (const Exception &) {
        }
        Loading = false;
    };
    // The order matters: FillMobOutline reads the farm and category from the combos' texts, and
    // SelectJobDestinations can tick only paddocks already in the destination outline, so both
    // must be filled before the job is loaded.
    ovWizardPanel1->OnNew = [this](QObject *) {
        Loading = true;
        FAnimalMobItems.clear();
        FillCombo(cbFromFarm, LSLookups::FarmComboItems(false, false));
        LSPageSupport::LoadWizFromFarm(cbFromFarm);
        FillCombo(cbStocktype, LSLookups::CategoryComboItems(true, 0, false));
        LSPageSupport::LoadWizStockType(cbStocktype);
        // 0 is the id of the all-farms item, so an edited job is not limited to the paddocks of
        // the farm used last.
        if (LSWizardData().IsEdit)
            ToFarmID = 0;
        FillToFarmCombo();
        SelectToFarm();
        Loading = false;
        FillDestinationPaddocks();
        // Animals are picked by hand only with individual animal records in full use.
        const bool animalMode = LSPageSupport::IsAnimalMode();
        // Without animal mode the tab bar is hidden and the tab stays at 0, which leaves the
        // animals page out of reach.
        pcSelect->tabBar()->setVisible(animalMode);
        TLSWizardData &w = LSWizardData();
        // An edited job says whether its animals were picked by hand.
        const bool handPicked = animalMode && w.IsEdit && w.SelectByIAR;
        int tab = 0;
        // An edited job opens on the tab it was made with. A new one opens on the animals when
        // LoadState is 3, otherwise on the tab used last, held to 0 or 1, so a stored 4 gives 1.
        if (animalMode)
            tab = w.IsEdit ? (handPicked ? 1 : 0)
                           : (w.LoadState == 3 ? 1 : std::clamp(LSPageSupport::GetLastLSPage(), 0, 1));
        Loading = true;
        pcSelect->setCurrentIndex(tab);
        // Called outright because setting the tab that is already current emits no signal, and
        // SelectByIAR has to match the tab either way.
        pcSelectChange(false);
        Loading = false;
        if (w.IsEdit) {
            // False comes from a failed load or from failed staging. Both close the wizard through
            // its own Cancel button, and nothing more of the page is set up.
            if (!LoadEditedJob()) {
                if (ovWizard::WizardForm)
                    ovWizard::WizardForm->Cancel->click();
                return;
            }
            // The mobs staged by LoadEditedJob came from the outline; here they are replaced by
            // those of the job's hand-picked animals.
            if (handPicked) {
                FrameSelectAnimals1->OriginalAnimalListClick();
                AnimalsChanged();
            }
        } else {
            cbFromFarmChange();
            if (animalMode && w.LoadState == 3) {
                // Started from the animal register: its chosen animals.
                FrameSelectAnimals1->ShowAnimalsFor(nullptr, true);
                AnimalsChanged();
            }
        }
        if (!LSSettings::LSLivestockWrite()) {
            stOnlyView->show();
            // Inside this loop w is a widget and hides the wizard state of the same name above.
            // The controls that change the choice are disabled, while the wizard's own buttons are
            // not touched.
            for (QWidget *w : QList<QWidget *>{cbFromFarm, cbStocktype, Notebook1, FrameSelectAnimals1, cbToX,
                                               moDestPaddocks, Selected, RemoveAllItems, ClearDestPdks})
                w->setEnabled(false);
        }
    };
    ovWizardPanel1->OnEntry = [](QObject *) {
        if (!ovWizard::WizardForm)
            return;
        TLSWizardData &w = LSWizardData();
        // Both arguments go in with one call, so a percent sign followed by a digit in the
        // operation name is not taken for a placeholder.
        QString caption =
            QStringLiteral("%1 for %2")
                .arg(w.OperationName, SysUtils::FormatDateTime(QStringLiteral("dddd, d mmmm yyyy"), w.GetJobDate()));
        if (!LSSettings::IsQuvoClient())
            caption += QStringLiteral(" at ") + SysUtils::FormatDateTime(QStringLiteral("h:nn am/pm"), w.GetJobTime());
        ovWizard::WizardForm->setWindowTitle(caption);
    };
    // The frame's selection is restored on the first activation alone. Coming back from a later
    // page must not overwrite the ticks made since.
    ovWizardPanel1->OnActivate = [this](QObject *) {
        if (FFirstActivation && (LSWizardData().LoadState == 3 || LSWizardData().SelectByIAR))
            FrameSelectAnimals1->RestoreSelection();
        FFirstActivation = false;
        // A throw during loading could have left the flag set, and the handlers would then ignore
        // the user.
        Loading = false;
        cbFromFarm->setFocus();
    };
    // This page stages a choice and saves no job, so the wizard may not finish from here.
    ovWizardPanel1->OnCanFinish = [](QObject *, bool &CanFinish) { CanFinish = false; };
    // Only moving forwards is decided here; the last flag is left as the wizard passed it.
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) { Forwards = UpdateNextButton(); };
    // Going back drops the picked animals. Going forwards tests the choice again and then
    // remembers farms, category and tab for the next run.
    ovWizardPanel1->OnExit = [this](QObject *) {
        if (!ovWizard::WizardForm)
            return;
        if (!ovWizard::WizardForm->MovingForwards) {
            FrameSelectAnimals1->ClearAnimalLists();
            // The staged mobs mirror the emptied list.
            if (AnimalTabActive())
                AnimalsChanged();
            return;
        }
        // The abort comes before the settings below are written, so a refused step forward leaves
        // the remembered values as they were.
        if (!UpdateNextButton())
            throw EAbort();
        LSPageSupport::SaveWizFromFarm(cbFromFarm);
        LSPageSupport::SaveWizStockType(cbStocktype);
        LSPageSupport::SaveLastLSPage(pcSelect->currentIndex());
        ConfigFiler::SetConfigInteger(QStringLiteral("WizToFarm"), ToFarmID);
    };
    ovWizardPanel1->OnDestroy = [this](QObject *) {
        try {
            LSPickLists::ClearWizardMobLists();
            for (TMultiOutline *o : {moGroups, moMobCodes, MOMobCodesPdk, moDestPaddocks})
                o->Clear();
            // The outlines are emptied first because their nodes hold raw pointers; the
            // destination nodes, for one, point at objects owned by FDestItems.
            FMobItems.clear();
            FMobItemsByMob.clear();
            FDestItems.clear();
            FAnimalMobItems.clear();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(),
                                  QStringLiteral("Mob Movement - Error Clearing global objects (glsWizardData)"));
        }
    };
}

// Needed even though OnDestroy clears the outlines too. The item lists are members and die before
// QWidget deletes its child widgets, so the outlines would otherwise still hold pointers to freed
// objects.
TMoveStockFrm::~TMoveStockFrm()
{
    for (TMultiOutline *o : {moGroups, moMobCodes, MOMobCodesPdk, moDestPaddocks})
        o->Clear();
}

void TMoveStockFrm::FillOutline(TMultiOutline *Outline, const LSPickLists::TMobItems &Items)
{
    LSPageControls::FillMobItemsOutline(Outline, Items);
}

// Maps the notebook page to its outline. An empty notebook reports -1, which gives null, and
// callers then leave the ticks alone.
TMultiOutline *TMoveStockFrm::CurrentOutline() const
{
    switch (Notebook1->currentIndex()) {
    case 0:
        return moGroups;
    case 1:
        return moMobCodes;
    case 2:
        return MOMobCodesPdk;
    default:
        return nullptr;
    }
}

// Reads the mobs of the chosen farm and category at the job's moment and shows that one list in
// two groupings. The groups outline is not refilled here.
void TMoveStockFrm::FillMobOutline()
{
    Global::BeginBusyCursor();
    // Ends the busy cursor on each way out, a throw from the query included.
    struct TEnd {
        ~TEnd() { Global::EndBusyCursor(); }
    } end;
    QString category = cbStocktype->currentText().trimmed();
    if (category.isEmpty())
        category = QStringLiteral("All");
    LSStockingQueries::TMobPdkList list = LSStockingQueries::FillMobPdkListAtDate(
        LSStockingQueries::mtOutline, cbFromFarm->currentText(), category, false, LSJobServices::LSEditJobDate,
        LSJobServices::LSEditJobTime, LSWizardData().Sequence(), 0, false, false, false, false, 0, 0);
    FMobItems = std::move(list.Items);
    FillOutline(moMobCodes, FMobItems);
    // The second view is regrouped from the list just read, which saves another query and keeps
    // both views on the same mobs.
    FMobItemsByMob = LSPickLists::CreateOutlineFromOutline(FMobItems, 0);
    FillOutline(MOMobCodesPdk, FMobItemsByMob);
}

// Stages the mobs again from the ticks of the chosen outline. On failure it shows the error and
// returns false with the grid not redrawn; LoadEditedJob passes that result on.
bool TMoveStockFrm::BuildSelectionList()
{
    TMultiOutline *outline = LSPageControls::ChosenOutline(FChoice);
    if (!outline) {
        Errors::ShowErrorTrap(std::make_exception_ptr(Exception(
                                  windowTitle() + QStringLiteral("\n\nError : Cannot set internal variable "
                                                                 "to Multi Outline ... Process Terminated."))),
                              windowTitle() + QStringLiteral(" - Build Selection List"));
        return false;
    }
    try {
        // cbFromFarmChange or the job load has normally filled both outlines; this covers a call
        // that comes before either.
        if (moMobCodes->ItemCount() == 0 || MOMobCodesPdk->ItemCount() == 0)
            FillMobOutline();
        LSPageControls::StageTickedMobs(outline, outline == moGroups);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("MoveStockForm - Build Selection List"));
        return false;
    }
    ShowSelectedMobs();
    UpdateNextButton();
    return true;
}

// Redraws the grid and the labels from the staged mobs. On the animal tab it also changes those
// mobs, setting their tallies, so it must run after each regrouping of the animals.
void TMoveStockFrm::ShowSelectedMobs()
{
    TLSWizardData &w = LSWizardData();
    const bool animals = AnimalTabActive();
    Selected->SetRowCount(std::max(2, w.Mobs.Count() + 1));
    // With 3 mobs the grid has 4 rows and all data rows are written below. With none it has 2, and
    // blanking row 1 removes the previous choice.
    for (int c = 0; c < 4; ++c)
        Selected->SetCells(c, 1, QString());
    // Counted apart from i so that a null entry leaves no blank line between mobs.
    int row = 1;
    for (int i = 0; i < w.Mobs.Count(); ++i) {
        TMobObj *mob = w.Mobs.Objects(i);
        if (!mob)
            continue;
        if (animals) {
            // What moves of the mob is its animals chosen.
            mob->OriginalTally = mob->IARTally;
            // With 12 animals chosen from a mob, both tallies become 12, so the grid shows the
            // number moving and not the size of the mob.
            mob->Tally = mob->OriginalTally;
        }
        // The placeholder also keeps this cell filled: a blank first cell means an empty grid to
        // UpdateNextButton and the double-click.
        Selected->SetCells(0, row, mob->MobCode.isEmpty() ? QStringLiteral("[Group]") : mob->MobCode);
        Selected->SetCells(1, row, mob->Group);
        Selected->SetCells(2, row, mob->Pdk);
        Selected->SetCells(3, row, QString::number(mob->Tally));
        ++row;
    }
    QString text = w.Mobs.Count() == 0 ? QStringLiteral("No Mobs Selected")
                                       : QStringLiteral("%1 Mobs Selected").arg(w.Mobs.Count());
    if (animals) {
        int ticked = 0;
        for (int i = 0; i < FrameSelectAnimals1->Count(); ++i)
            ticked += FrameSelectAnimals1->IsTicked(i) ? 1 : 0;
        text += QStringLiteral(", %1 Animals Selected").arg(ticked);
    }
    MobsSelected->setText(text);
    RemoveAllItems->setEnabled(!Selected->Cells(0, 1).isEmpty());
    Selected->update();
}

// Next needs a filled grid, a staged mob and a staged destination. The answer is returned even
// when the button is left alone, since OnCanChange and OnExit rely on it; an error counts as no.
bool TMoveStockFrm::UpdateNextButton()
{
    try {
        const TLSWizardData &w = LSWizardData();
        const bool ok = !Selected->Cells(0, 1).isEmpty() && w.Mobs.Count() > 0 && w.DestPaddocks.Count() > 0;
        // The wizard's pages share one Next button, so it is set only while this page is the
        // current one.
        if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
            ovWizard::WizardForm->Next->setEnabled(ok);
        return ok;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Mob Movement - Error Testing Exit Status (CanNext)"));
        return false;
    }
}

// The all-farms item carries id 0, the default of ToFarmID, so SelectToFarm can find it when no
// farm was remembered.
void TMoveStockFrm::FillToFarmCombo()
{
    lbToX->setText(QStringLiteral("To Farm"));
    FillCombo(cbToX, LSLookups::FarmComboItems(false, false));
    // The sorted combo puts the all-farms item first.
    cbToX->insertItem(0, LSGrazingCalcs::AllFarmsItemText(), 0);
}

void TMoveStockFrm::SelectToFarm()
{
    SelectID(cbToX, ToFarmID);
}

void TMoveStockFrm::FillDestinationPaddocks()
{
    Global::BeginBusyCursor();
    struct TEnd {
        ~TEnd() { Global::EndBusyCursor(); }
    } end;
    // Comes before the outline is emptied because it unticks the old nodes and drops the
    // destinations staged from them. After a refill nothing is chosen, so a job's paddocks have to
    // be ticked again afterwards.
    ClearDestPdksClick();
    moDestPaddocks->BeginUpdate();
    moDestPaddocks->Clear();
    // Replacing this list frees the old TPdkID objects, which is why the nodes pointing at them
    // were cleared first.
    FDestItems = LSGrazingCalcs::FillStockingRatesOutline(cbToX->currentText(), LSWizardData().IsEdit, false);
    int node = 0;
    for (const LSGrazingCalcs::TPdkItem &item : FDestItems) {
        // Level 0 starts a heading and deeper items hang below the latest one: levels 0, 1, 1, 0,
        // 1 give two headings with two paddocks and one. A list that starts below level 0 gets a
        // blank heading. Headings carry no data, so they can never become destinations.
        if (item.Level == 0 || node == 0)
            node = moDestPaddocks->AddObject(0, item.Level == 0 ? item.Text : QString(), nullptr);
        if (item.Level > 0)
            moDestPaddocks->AddChildObject(node, item.Text, item.Pdk.get());
    }
    moDestPaddocks->FullExpand();
    moDestPaddocks->EndUpdate();
}

// Rebuilds the staged destinations from the ticks, in outline order, after cutting them down to
// one on the animal tab.
void TMoveStockFrm::moDestPaddocksSelect()
{
    TLSWizardData &w = LSWizardData();
    if (AnimalTabActive()) {
        // Hand-picked animals go to one paddock: a newly chosen one replaces the one before.
        QList<TOutlineNode *> chosen;
        TOutlineNode *fresh = nullptr;
        for (int i = 1; i <= moDestPaddocks->ItemCount(); ++i) {
            TOutlineNode *node = moDestPaddocks->Items(i);
            auto *pdk = static_cast<LSGrazingCalcs::TPdkID *>(node->Data);
            if (pdk && node->Selected()) {
                chosen << node;
                // FLastDests still holds the choice before this click, as it is rebuilt further
                // down. With 5 chosen before and 5 and 9 ticked now, 9 is the fresh one.
                if (!fresh && !FLastDests.contains(pdk->PdkID))
                    fresh = node;
            }
        }
        if (chosen.size() > 1) {
            // The first newly ticked paddock in outline order is kept; if none is new, the last
            // ticked one stays.
            TOutlineNode *keep = fresh ? fresh : chosen.last();
            for (TOutlineNode *node : chosen)
                if (node != keep)
                    node->SetSelect(false);
        }
    }
    w.DestPaddocks.Clear();
    FLastDests.clear();
    for (int i = 1; i <= moDestPaddocks->ItemCount(); ++i) {
        TOutlineNode *node = moDestPaddocks->Items(i);
        auto *pdk = static_cast<LSGrazingCalcs::TPdkID *>(node->Data);
        if (!pdk || !node->Selected())
            continue;
        TOutlineNode *parent = node->Parent();
        const bool hasParent = parent && parent != moDestPaddocks->RootNode();
        FLastDests.insert(pdk->PdkID);
        // The state gets its own copy, because the node's object belongs to FDestItems and goes
        // when the outline is refilled or the page is closed.
        auto copy = std::make_unique<LSGrazingCalcs::TPdkID>(*pdk);
        w.DestPaddocks.Add(LSPickLists::DestinationName(node->Text, hasParent ? parent->Text : QString(), hasParent),
                           std::move(copy));
    }
    const int count = w.DestPaddocks.Count();
    PaddocksSelected->setText(
        QStringLiteral("%1 Selected").arg(QString::number(count) + u' ' + PaddockWord(count != 1)));
    ClearDestPdks->setEnabled(count > 0);
    UpdateNextButton();
}

// Staged destinations, FLastDests and ticks are cleared together. If FLastDests kept an old id,
// picking that paddock again on the animal tab would not count as a fresh choice.
void TMoveStockFrm::ClearDestPdksClick()
{
    LSWizardData().DestPaddocks.Clear();
    FLastDests.clear();
    for (int i = 1; i <= moDestPaddocks->ItemCount(); ++i)
        moDestPaddocks->Items(i)->SetSelect(false);
    PaddocksSelected->setText(QStringLiteral("No %1 selected").arg(PaddockWord(false)));
    ClearDestPdks->setEnabled(false);
    UpdateNextButton();
}

// Unticks the outline of the page showing; the other two keep their ticks.
void TMoveStockFrm::RemoveAllItemsClick()
{
    if (TMultiOutline *outline = CurrentOutline())
        for (int i = 1; i <= outline->ItemCount(); ++i)
            outline->Items(i)->SetSelect(false);
    BuildSelectionList();
}

// The grid rows hold no link to their mobs, so the mob is found by comparing texts: group,
// paddock, tally and code. Ticked mobs that agree in all of these are unticked together. Row 0 is
// the heading and is ignored.
void TMoveStockFrm::DeselectMobOfRow(int Row)
{
    TMultiOutline *outline = CurrentOutline();
    if (!outline || Row < 1)
        return;
    for (int i = 1; i <= outline->ItemCount(); ++i) {
        TOutlineNode *node = outline->Items(i);
        const TMobObj *mob = MobOf(node);
        if (!mob || !node->Selected())
            continue;
        const bool rest = Selected->Cells(1, Row) == mob->Group && Selected->Cells(2, Row) == mob->Pdk &&
                          Selected->Cells(3, Row).toInt() == mob->Tally;
        // A mob without a code is shown as "[Group]", which would never equal its empty code, so
        // the code is left out of the comparison.
        const bool code = mob->MobCode.isEmpty() || Selected->Cells(0, Row) == mob->MobCode;
        if (rest && code)
            node->SetSelect(false);
    }
    // Waits until the loop is over because it rewrites the very cells the loop compares.
    BuildSelectionList();
}

// A press just notes its row and passes on to the grid. A double-click unticks the mob of the row
// and is swallowed, so the grid does not act on it as well.
bool TMoveStockFrm::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    if (Watched == Selected->viewport() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        // The cell under the mouse: the double-click itself carries where it was.
        int col = 0, row = 0;
        const bool inCell = Selected->MouseToCell(static_cast<QMouseEvent *>(Event)->position().toPoint(), col, row);
        // A click on the heading or outside the cells gives -1, which SelectedDblClick ignores.
        FMouseRow = inCell && row >= Selected->FixedRows() ? row : -1;
        if (type == QEvent::MouseButtonDblClick) {
            AppHooks::Guarded([this] { SelectedDblClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// An empty grid still has a blank row 1 that can be double-clicked, hence the test of its first
// cell. The row is forgotten afterwards so that it serves one double-click.
void TMoveStockFrm::SelectedDblClick()
{
    if (FMouseRow > 0 && !Selected->Cells(0, 1).isEmpty())
        DeselectMobOfRow(FMouseRow);
    FMouseRow = -1;
    UpdateNextButton();
}

// Gives up only when the edit setup failed and brought no nodes; a failed setup that still has
// nodes is loaded.
bool TMoveStockFrm::LoadEditedJob()
{
    LSEditRecs::TLSEditResult edit = LSPageControls::SetupOutlineEdit(24, cbFromFarm, cbStocktype);
    if (!edit.OK && edit.Nodes.empty())
        return false;
    // Outlines and destinations are filled with Loading set, and the mobs are then staged in one
    // pass by the call at the end.
    Loading = true;
    LSPageControls::FillChoiceFromEdit(FChoice, edit, FMobItems, FMobItemsByMob);
    SelectJobDestinations();
    Loading = false;
    return BuildSelectionList();
}

void TMoveStockFrm::SelectJobDestinations()
{
    const TLSWizardData &w = LSWizardData();
    if (!w.IsEdit || w.JobNo == 0)
        return;
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT ToPdkID FROM ls_moves WHERE (JobNo = %1)").arg(w.JobNo));
    // A set, because several of the job's moves may go to the same paddock: rows with 4, 7, 4 and
    // 7 leave 4 and 7.
    QSet<int> dests;
    for (q->First(); !q->Eof(); q->Next())
        dests.insert(q->Field(0)->AsInteger());
    for (int i = 1; i <= moDestPaddocks->ItemCount(); ++i) {
        TOutlineNode *node = moDestPaddocks->Items(i);
        const TOutlineNode *parent = node->Parent();
        auto *pdk = static_cast<LSGrazingCalcs::TPdkID *>(node->Data);
        // Top-level headings are passed over, and a job's paddock that is not in the outline is
        // not ticked and so not staged.
        if (pdk && parent && parent != moDestPaddocks->RootNode() && dests.contains(pdk->PdkID))
            node->SetSelect(true);
    }
    moDestPaddocksSelect();
}

// Serves a new farm, a new category and the start of a new job. The outlines must hold the new
// mobs before the ticks are staged.
void TMoveStockFrm::cbFromFarmChange()
{
    FillMobOutline();
    BuildSelectionList();
}

// Both ids must match, so the same mob listed in another paddock is left alone. Earlier ticks
// stay, and with no match the present ticks are simply staged again.
void TMoveStockFrm::SelectMob(int MobID, int PdkID)
{
    if (TMultiOutline *outline = CurrentOutline())
        for (int i = 1; i <= outline->ItemCount(); ++i)
            if (const TMobObj *mob = MobOf(outline->Items(i)); mob && mob->MobID == MobID && mob->PdkID == PdkID)
                outline->Items(i)->SetSelect(true);
    BuildSelectionList();
}

// Adds to the destinations already ticked, except on the animal tab, where moDestPaddocksSelect
// keeps one.
void TMoveStockFrm::SelectDestination(int PdkID)
{
    for (int i = 1; i <= moDestPaddocks->ItemCount(); ++i)
        if (auto *pdk = static_cast<LSGrazingCalcs::TPdkID *>(moDestPaddocks->Items(i)->Data);
            pdk && pdk->PdkID == PdkID)
            moDestPaddocks->Items(i)->SetSelect(true);
    moDestPaddocksSelect();
}

bool TMoveStockFrm::AnimalTabActive() const
{
    return pcSelect->currentWidget() == tshAnimals;
}

// SelectByIAR follows the tab on each call, while the staged mobs are rebuilt only when the user
// changed the tab outside loading.
void TMoveStockFrm::pcSelectChange(bool ByUser)
{
    TLSWizardData &w = LSWizardData();
    w.SelectByIAR = AnimalTabActive();
    // Animals go to a single paddock: with three chosen all three are cleared, while a single one
    // is kept.
    if (w.SelectByIAR && w.DestPaddocks.Count() > 1)
        ClearDestPdksClick();
    if (Loading || !ByUser)
        return;
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    w.Mobs.Clear();
    if (w.SelectByIAR)
        AnimalsChanged();
    else
        BuildSelectionList();
}

// Runs in a fixed order: empty the staged mobs, let the frame regroup its ticked animals into
// them, add the figures, redraw the grid, then judge Next from it.
bool TMoveStockFrm::AnimalsChanged()
{
    TLSWizardData &w = LSWizardData();
    // The mobs are made again from the ticked animals alone.
    w.Mobs.Clear();
    FrameSelectAnimals1->lstAnimalsSelect();
    // The mob as it stands at the job's moment lends the regrouped mob its figures (every farm's mobs, read once a
    // pass: the animals may stand on any farm).
    if (w.Mobs.Count() > 0 && FAnimalMobItems.empty())
        FAnimalMobItems = LSStockingQueries::FillMobPdkListAtDate(
                              LSStockingQueries::mtOutline, LSStockingQueries::AllFarmsMarker,
                              LSStockingQueries::AllCategories, false, LSJobServices::LSEditJobDate,
                              LSJobServices::LSEditJobTime, w.Sequence(), 0, false, false, false, false, 0, 0)
                              .Items;
    for (int i = 0; i < w.Mobs.Count(); ++i) {
        TMobObj *mob = w.Mobs.Objects(i);
        if (!mob)
            continue;
        for (const LSPickLists::TMobPdkItem &item : FAnimalMobItems) {
            const TMobObj *at = item.Mob.get();
            // Mob and paddock must both match, and the first match is used. A mob not found keeps
            // the figures it came with.
            if (!at || at->MobID != mob->MobID || at->PdkID != mob->PdkID)
                continue;
            // The tally is not copied from the whole mob, since ShowSelectedMobs sets it from the
            // number of animals chosen.
            mob->Group = at->Group;
            mob->DSE = at->DSE;
            mob->BodyWgt = at->BodyWgt;
            mob->CSin = at->CSin;
            mob->DaysIn = at->DaysIn;
            mob->X = at->X;
            mob->Y = at->Y;
            mob->Z = at->Z;
            break;
        }
    }
    ShowSelectedMobs();
    return UpdateNextButton();
}
