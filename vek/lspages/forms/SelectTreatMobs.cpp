/*
 * Lets the user choose the mobs or single animals for a livestock job and set how many head of
 * each take part. Ticks and animal picks feed the shared list LSWizardData().Mobs; FillWorkTable
 * shows it in a string grid and, for some kinds of job, also in a database grid over a work table,
 * and TestExitStatus then totals it and sets the wizard's buttons. The wizard panel's hooks drive
 * the page: OnNew loads, OnExit checks, OnPost writes. RecsID selects the variations, and Updating
 * is raised during loading so that handlers ignore changes made by code.
 */
#include "vek/lspages/forms/SelectTreatMobs.h"

#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/RecsIDs.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/lspages/LSPageKinds.h"
#include "vek/lspages/LSMobSelections.h"
#include "vek/lspages/LSSelectionAnimals.h"
#include "vek/lspages/forms/AgistArrival.h"
#include "vek/lspages/forms/BreedingPage.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/lspages/forms/ShearingPanel.h"
#include "vek/lswizard/LSPageControls.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/livestock/LSAgistment.h"
#include "vek/livestock/LSNoticeHooks.h"
#include "vek/livestock/forms/LSProduceDialogs.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/base/Registry.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovutil/ovColors.h"
#include "vek/db/GlobalText.h"
#include <QMouseEvent>
#include <QScopeGuard>

#include <QCheckBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

namespace {

// The cast is unchecked, so it holds only for outlines whose nodes carry a TMobObj in Data. A null
// node and a node without data both give null, which is why callers test the result.
TMobObj *MobOf(TOutlineNode *Node)
{
    return Node ? static_cast<TMobObj *>(Node->Data) : nullptr;
}

// The one column of Selected that can be typed in: the constructor makes columns 0 to 3 read-only.
// FillWorkTable writes HeadInJob here and TestExitStatus adds the cells up again, so the total
// depends on this index.
constexpr int kCountCol = 4;

} // namespace

// Builds the controls and connects the handlers, but settles nothing that depends on the job,
// since RecsID is not set until OnNew or OnEntry. Parts that just some kinds use start hidden, and
// SetDataEntryFormLayout shows them where they belong.
TSelectTreatMobs::TSelectTreatMobs(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("SelectTreatMobs"));
    const LSPageControls::TPageFrame frame = LSPageControls::MakePageFrame(this, QString());
    ovWizardPanel1 = frame.Panel;
    InfoHeader = frame.Title;
    stOnlyView = frame.OnlyView;
    QVBoxLayout *main = frame.Layout;
    InfoText = new QLabel(ovWizardPanel1);
    InfoText->setObjectName(QStringLiteral("InfoText"));
    InfoText->setWordWrap(true);

    auto *top = new QHBoxLayout;
    main->addLayout(top, 1);
    top->addWidget(InfoText, 1);
    auto *pick = new QGroupBox(QStringLiteral("Select Mobs"), ovWizardPanel1);
    auto *l = new QVBoxLayout(pick);
    MobChoice = LSPageControls::MakeMobChoice(pick, l, QStringLiteral("&Farm"));
    // A starting page only: PanelNew puts the remembered page in its place, except for the grid
    // kinds, which stay on page 1.
    MobChoice.Notebook->setCurrentIndex(1);
    {
        const TDamTabs tabs = MakeDamTabs(ovWizardPanel1, pick, QString());
        pcSelect = tabs.Tabs;
        // The group box is itself the page of the mobs tab. The code tells the two tabs apart by
        // comparing pcSelect's current widget with these pointers, not by an index.
        tshMobs = pick;
        tshAnimals = tabs.Animals;
        FrameSelectAnimals1 = tabs.Frame;
        FrameSelectAnimals1->SetFrameSexType(sexAll);
    }
    top->addWidget(pcSelect, 2);

    Selected = new TovStringGrid(ovWizardPanel1);
    Selected->setObjectName(QStringLiteral("Selected"));
    Selected->SetFixedCols(0);
    Selected->SetFixedRows(1);
    Selected->SetOptions(goEditing | goTabs | goVertLine | goHorzLine);
    Selected->SetColCount(5);
    // One header row and one blank line, the least this grid has. FillWorkTable keeps that
    // minimum, and an empty cell in column 0 marks a row that holds no mob.
    Selected->SetRowCount(2);
    Selected->SetReadOnlyCols({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    for (const auto &[col, width] : QList<std::pair<int, int>>{{0, 140}, {1, 180}, {2, 150}, {3, 60}, {4, 115}})
        Selected->SetColWidths(col, width);
    Selected->setMinimumHeight(110);
    main->addWidget(Selected);
    // Takes turns with Selected in the layout: SetDataEntryFormLayout shows one of them, going by
    // IsGridKind. Selected is filled even while it is hidden, because TestExitStatus reads the
    // head counts from its cells whatever the kind.
    grdSel = new TDBGrid(ovWizardPanel1);
    grdSel->setObjectName(QStringLiteral("grdSel"));
    grdSel->SetOptions(dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgEnterToTab);
    grdSel->CheckBoxFields = {QStringLiteral("DressedOrLiveWeight")};
    grdSel->setMinimumHeight(110);
    grdSel->hide();
    main->addWidget(grdSel);
    CostPanel = new QWidget(ovWizardPanel1);
    auto *costs = new QHBoxLayout(CostPanel);
    costs->setContentsMargins(0, 0, 0, 0);
    lblCosts = new QLabel(QStringLiteral("Miscellaneous C&osts"), CostPanel);
    edMiscCosts = new QLineEdit(QStringLiteral("0"), CostPanel);
    edMiscCosts->setObjectName(QStringLiteral("edMiscCosts"));
    lblCosts->setBuddy(edMiscCosts);
    costs->addWidget(new QLabel(QStringLiteral("Other Details:"), CostPanel));
    costs->addWidget(lblCosts);
    costs->addWidget(edMiscCosts);
    costs->addWidget(new QLabel(QStringLiteral("for all Mobs"), CostPanel));
    costs->addStretch(1);
    CostPanel->hide();
    main->addWidget(CostPanel);
    ShearingPanel = new TShearingPanel(ovWizardPanel1);
    ShearingPanel->hide();
    // The panel gets a function instead of a copy of the flag, so it sees the value Updating has
    // at the moment it asks.
    ShearingPanel->Updating = [this] { return Updating; };
    ShearingPanel->OnChange = [this] {
        LSWizardData().JobChanged = true;
        TestExitStatus();
    };
    main->addWidget(ShearingPanel);
    auto *bottom = new QHBoxLayout;
    RemoveAllItems = new QPushButton(QStringLiteral("Clear Selected"), ovWizardPanel1);
    RemoveAllItems->setObjectName(QStringLiteral("RemoveAllItems"));
    RemoveAllItems->setEnabled(false);
    lblTotal = new QLabel(QStringLiteral("Total :"), ovWizardPanel1);
    stTotal = new QLabel(ovWizardPanel1);
    stTotal->setObjectName(QStringLiteral("stTotal"));
    bottom->addWidget(RemoveAllItems);
    btnTools = new QPushButton(QStringLiteral("Tools"), ovWizardPanel1);
    btnTools->setObjectName(QStringLiteral("btnTools"));
    ToolsMenu = new QMenu(btnTools);
    MaintainCustomers = ToolsMenu->addAction(QStringLiteral("Maintain Customers and Vendors"));
    MaintainCustomers->setObjectName(QStringLiteral("MaintainCustomers"));
    NewAgistmentPaddock = ToolsMenu->addAction(QStringLiteral("New Agistment Paddock..."));
    NewAgistmentPaddock->setObjectName(QStringLiteral("NewAgistmentPaddock"));
    MaintainAgistmentPaddocks = ToolsMenu->addAction(QStringLiteral("Maintain Agistment Paddocks..."));
    MaintainAgistmentPaddocks->setObjectName(QStringLiteral("MaintainAgistmentPaddocks"));
    NewBreed = ToolsMenu->addAction(QStringLiteral("New Breed..."));
    NewBreed->setObjectName(QStringLiteral("NewBreed"));
    MaintainBreeds = ToolsMenu->addAction(QStringLiteral("Maintain Breeds..."));
    MaintainBreeds->setObjectName(QStringLiteral("MaintainBreeds"));
    // The menu's "San Details" is not shown; its F9 works wherever the page has the focus.
    SANDetails = new QAction(QStringLiteral("San Details"), ovWizardPanel1);
    SANDetails->setObjectName(QStringLiteral("SANDetails"));
    SANDetails->setShortcut(QKeySequence(Qt::Key_F9));
    SANDetails->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Stays off until SetDataEntryFormLayout finds that this job has a notice to show. A disabled
    // action ignores its shortcut too, so F9 does nothing before then.
    SANDetails->setEnabled(false);
    ovWizardPanel1->addAction(SANDetails);
    btnTools->hide();
    bottom->addWidget(btnTools);
    btnSAN = new QPushButton(ovWizardPanel1);
    btnSAN->setObjectName(QStringLiteral("btnSAN"));
    btnSAN->hide();
    bottom->addWidget(btnSAN);
    lblSANNote = new QLabel(ovWizardPanel1);
    lblSANNote->setObjectName(QStringLiteral("lblSANNote"));
    lblSANNote->setStyleSheet(QStringLiteral("color: red"));
    lblSANNote->hide();
    bottom->addWidget(lblSANNote);
    bottom->addStretch(1);
    bottom->addWidget(lblTotal);
    bottom->addWidget(stTotal);
    main->addLayout(bottom);

    // Qt's event loop is not made to have exceptions thrown through it, so handlers are run by way
    // of AppHooks::Guarded. The returned lambda holds its own copy of the handler and can outlive
    // this constructor.
    auto guarded = [](auto F) { return [F] { AppHooks::Guarded(F); }; };
    // A tick made while Updating is up is passed over, because PanelNew builds the selection
    // itself when loading is done.
    for (TMultiOutline *o : {MobChoice.MobCodes, MobChoice.MobCodesPdk, MobChoice.Groups})
        o->OnSelect = guarded([this] {
            if (!Updating)
                BuildSelectionList();
        });
    // Another farm or category makes the loaded mobs out of date. The outlines must be emptied and
    // filled again before BuildSelectionList runs, because that method stages the ticks of
    // whatever the chosen outline holds at the time.
    const auto farmChange = guarded([this] {
        if (Updating)
            return;
        MobChoice.MobCodes->Clear();
        MobChoice.MobCodesPdk->Clear();
        FillMobLists();
        BuildSelectionList();
    });
    // The activated signal comes from the user's choice and not from code that sets the combo, so
    // loading a farm in PanelNew does not start a refill.
    connect(MobChoice.Farm, &QComboBox::activated, this, farmChange);
    connect(MobChoice.Category, &QComboBox::activated, this, farmChange);
    connect(MobChoice.ShowMobCodes, &QCheckBox::clicked, this, guarded([this] {
                if (!Updating)
                    RemoveAllItemsClick();
            }));
    for (QRadioButton *b : {MobChoice.SortPaddock, MobChoice.SortMob})
        connect(b, &QRadioButton::clicked, this, guarded([this] {
                    if (!Updating)
                        BuildSelectionList();
                }));
    connect(RemoveAllItems, &QPushButton::clicked, this, guarded([this] { RemoveAllItemsClick(); }));
    // A typed count is taken over when its cell is left. Row 0 is the header, and the other
    // columns have nothing to take over.
    Selected->OnCellExit = [this](TovStringGrid *, int OldCol, int OldRow, int, int, bool &) {
        if (OldCol != kCountCol || OldRow <= 0 || ViewOnly())
            return;
        // Chosen by animals, a line counts the animals picked.
        if (SelectionMode()) {
            // Row n belongs to mob n - 1. The blank line of an empty list is row 1 while Count()
            // is 0, so this test keeps it from reading past the end of the list.
            if (OldRow <= LSWizardData().Mobs.Count())
                Selected->SetCells(kCountCol, OldRow,
                                   QString::number(LSWizardData().Mobs.Objects(OldRow - 1)->HeadInJob()));
            return;
        }
        AppHooks::Guarded([this, OldRow] { SetSelectedCount(OldRow); });
    };

    connect(btnTools, &QPushButton::clicked, this, guarded([this] {
                // The sale and group transfer of a client company have nothing to maintain here.
                if ((RecsID == 25 || RecsID == 38) && LSSettings::IsQuvoClient())
                    return;
                ToolsMenu->popup(btnTools->mapToGlobal(QPoint(0, btnTools->height())));
            }));
    connect(MaintainCustomers, &QAction::triggered, this, guarded([this] {
                // The line being typed is posted before another screen takes over. The pick lists
                // are read again afterwards, even when no screen was found to open, so that names
                // added there can be chosen.
                Global::PostIfEditing(tbSel.get());
                // An agistment away of a cattle station keeps its destinations in the stations lists.
                const bool stations = RecsID == 37 && LSSettings::IsCattleStation();
                if (const auto screen = ScafoldCommands::FindScreen(
                        stations ? ScafoldCommands::Screen<"ShowTransportAndChargesLists">()
                                 : ScafoldCommands::Screen<"ShowContacts">()))
                    screen(stations ? QVariantList{1} : QVariantList{0, 0});
                FillGridCombos();
            }));
    connect(NewAgistmentPaddock, &QAction::triggered, this, guarded([this] { NewAgistmentPaddockClick(); }));
    connect(MaintainAgistmentPaddocks, &QAction::triggered, this, guarded([this] { MaintainAgistmentPaddocksClick(); }));
    connect(NewBreed, &QAction::triggered, this, guarded([this] { NewBreedClick(); }));
    connect(MaintainBreeds, &QAction::triggered, this, guarded([this] { MaintainBreedsClick(); }));
    connect(SANDetails, &QAction::triggered, this, guarded([this] { SANDetailsClick(); }));
    connect(btnSAN, &QPushButton::clicked, this, guarded([this] { SANDetailsClick(); }));
    // Mouse events of a scrolling view are delivered to its viewport, so a filter on Selected
    // itself would not see the double clicks that eventFilter waits for.
    Selected->viewport()->installEventFilter(this);
    // Records that something changed, not the amount, which MiscCosts reads from the box when the
    // job is posted. LoadState is 2 once PanelNew has finished loading an edited job, so a value
    // filled in while loading does not count as a change.
    connect(edMiscCosts, &QLineEdit::editingFinished, this, guarded([this] {
                if (Updating)
                    return;
                if (LSWizardData().IsEdit && LSWizardData().LoadState == 2)
                    LSWizardData().JobChanged = true;
            }));
    connect(grdSel->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int Column) { AppHooks::Guarded([this, Column] { TitleClick(Column); }); });
    // A double click takes the line's mob out of the job. The enabled state of RemoveAllItems
    // serves as the test that lines exist and may be changed. Unposted typing is cancelled because
    // the line is about to go, and AutoID, the mob's place in the list counted from 1, is passed
    // on as the row.
    connect(grdSel, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) {
        AppHooks::Guarded([this] {
            if (!tbSel || !tbSel->Active() || !grdSel->isEnabled() || !RemoveAllItems->isEnabled())
                return;
            Global::CancelIfEditing(tbSel.get());
            const int autoID = tbSel->FieldByName(QStringLiteral("AutoID"))->AsInteger();
            if (autoID > 0)
                RemoveGridItem(autoID);
        });
    });
    grdSel->SetCellDialog(QStringLiteral("TotalDays"),
                          [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { DaysInDialog(); }); });
    // Focused and highlighted cells keep the grid's own colours. The view-only test comes first,
    // so Tally is then shown in the read-only colour even where its field could be written; yellow
    // marks cells that are there to be filled in. Without ovGlobal, light grey takes the place of
    // the scheme's colour.
    grdSel->OnCalcCellColors = [this](TDBGrid *, TField *F, int State, bool Highlight, TCellAttributes &A) {
        if (!F || Highlight || (State & gsFocused))
            return;
        const QString name = F->FieldName();
        // The read-only colour of the grids' colour scheme.
        if (name == QLatin1String("Tally") && ViewOnly())
            A.Brush = ovGlobal ? ovColors::ToQColor(ovGlobal->DBGridStyle.ReadOnly.Color) : QColor(Qt::lightGray);
        else if ((name == QLatin1String("Tally") || name == QLatin1String("SupplierID") ||
                  (name == QLatin1String("AvgWeight") && LSSettings::IsQuvoClient())) &&
                 !F->ReadOnly())
            A.Brush = QColor(Qt::yellow);
    };
    ovWizardPanel1->OnPost = [this](QObject *) { PanelPost(); };
    {
        // The frame's own handlers run first; the ticked animals then become the chosen mobs.
        TFrameSelectAnimals *f = FrameSelectAnimals1;
        // Qt calls the slots of a signal in the order in which they were connected. These
        // connections must therefore be made after the frame's own, or the ticks would be applied
        // before the frame had updated them.
        const auto apply = guarded([this] {
            if (!Updating)
                ApplyAnimalSelection();
        });
        connect(f->lstAnimals, &QListWidget::itemClicked, this, apply);
        for (QAction *a : {f->SelectOriginalAnimals1, f->SelectAll1, f->SelectNone1, f->InvertSelection1, f->Clear1,
                           f->FromCSVFile, f->OriginalAnimalList, f->UnassignedEarTagsVisualIDs})
            connect(a, &QAction::triggered, this, apply);
        // These items arrive through a callback, so the page has the frame show the animals
        // itself. That must come before ApplyAnimalSelection, which takes the ticks as it finds
        // them.
        f->OnShowAnimalsItem = [this, f](QAction *Item) {
            f->ShowAnimalsFor(Item, false);
            ApplyAnimalSelection();
        };
        connect(pcSelect, &QTabWidget::currentChanged, this, guarded([this] { pcSelectChange(true); }));
    }

    // The lists of mobs and destination paddocks live in the shared wizard data, so whatever is in
    // them is cleared before this page uses them. With Activated down, the next OnActivate
    // restores the animal selection.
    ovWizardPanel1->OnCreate = [this](QObject *) {
        Activated = false;
        TLSWizardData &w = LSWizardData();
        w.Mobs.Clear();
        w.DestPaddocks.Clear();
        MobChoice.FarmLabel->setText(LSPageControls::ShortFarmWord());
    };
    ovWizardPanel1->OnNew = [this](QObject *) { PanelNew(); };
    // Prepares the page each time the wizard calls its entry hook. SANKept starts from false,
    // because a notice counts as kept only after the page has been left forwards or posted. The
    // tab bar appears in animal mode alone, and the grids are filled again from the mob list as it
    // now stands.
    ovWizardPanel1->OnEntry = [this](QObject *) {
        ForgetFailedPost();
        SANKept = false;
        RecsID = dbRecs::GetRecsIDForActivityID(LSWizardData().OperationID);
        pcSelect->tabBar()->setVisible(LSPageSupport::IsAnimalMode());
        if (LSPageSupport::IsAnimalMode())
            LSAnimalContext::AnimalJobContext().SelectAnimalViewOnly = ViewOnly();
        LSPageControls::SetWizardCaption();
        // An agistment between the business units says so.
        if (ovWizard::WizardForm && LSWizardData().IsInternalAgistment)
            ovWizard::WizardForm->setWindowTitle(QStringLiteral("Internal ") + ovWizard::WizardForm->windowTitle());
        if (IsGridKind() && tbSel)
            FillWorkTable();
    };
    // The animal selection is restored at the first activation after OnCreate and left alone at
    // later ones, so going to another page and back does not undo what was picked since.
    ovWizardPanel1->OnActivate = [this](QObject *) {
        if (!Activated && SelectionMode())
            FrameSelectAnimals1->RestoreSelection();
        Activated = true;
        Updating = false;
        TestExitStatus();
        MobChoice.Farm->setFocus();
    };
    // TestExitStatus sets the Next button as it runs, so the button's state afterwards is the
    // answer. Without a wizard form the page cannot be left forwards.
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) {
        TestExitStatus();
        Forwards = ovWizard::WizardForm && ovWizard::WizardForm->Next->isEnabled();
    };
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) {
        // TestExitStatus has to run first: it also works out SkipAnimalSelection, which the last
        // test below relies on. A shearing (45) in animal mode, for instance, may finish here when
        // its mobs are taken whole, but not when the animal page still has to be filled in.
        const bool complete = TestExitStatus() && !ViewOnly();
        CanFinish = complete && LSPageKinds::KindMayFinish(RecsID, LSSettings::IsQuvoClient());
        // With individual animals the kinds whose animal page follows end here only when it is passed over.
        if (CanFinish && LSPageSupport::IsAnimalMode() && LSSelectionAnimals::AnimalPageID(RecsID) > 0)
            CanFinish = SkipAnimalSelection && (RecsID == 32 || RecsID == 37 || RecsID == 45);
    };
    ovWizardPanel1->OnExit = [this](QObject *) { PanelExit(); };
    // Lowers the flag that PanelPost raised. If it is still up at the next entry, cancel or
    // destroy, ForgetFailedPost takes the post as failed.
    ovWizardPanel1->OnAfterPost = [this](QObject *) { FPostPending = false; };
    // The order counts: ForgetFailedPost can lower SANKept, and DeleteUnkeptNotice tests it. The
    // other way round, the notice of a new job whose save failed would stay behind.
    ovWizardPanel1->OnCancel = [this](QObject *) {
        ForgetFailedPost();
        DeleteUnkeptNotice();
    };
    // Ends the page's use of the wizard's data. The outlines are emptied before FMobItems and
    // FMobItemsByMob, from which two of them were filled, so that no node outlasts its source. An
    // error is shown here and goes no further.
    ovWizardPanel1->OnDestroy = [this](QObject *) {
        try {
            ForgetFailedPost();
            DeleteUnkeptNotice();
            for (TMultiOutline *o : {MobChoice.Groups, MobChoice.MobCodes, MobChoice.MobCodesPdk})
                o->Clear();
            LSPickLists::ClearWizardMobLists();
            if (tbSel)
                tbSel->Close();
            FMobItems.clear();
            FMobItemsByMob.clear();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(),
                                  windowTitle() + QStringLiteral(" - ovWizardPanel1Destroy"));
        }
    };
}

// Covers a page that is deleted without its OnDestroy hook having run. Members are destroyed after
// this body, so the nodes are gone before the lists they were filled from.
TSelectTreatMobs::~TSelectTreatMobs()
{
    for (TMultiOutline *o : {MobChoice.Groups, MobChoice.MobCodes, MobChoice.MobCodesPdk})
        o->Clear();
}

// The label is itself the record of the state, set by SetDataEntryFormLayout. The test uses
// isHidden because isVisible is also false while the page as a whole is not on screen, which would
// make a read-only job pass for one that can be changed.
bool TSelectTreatMobs::ViewOnly() const
{
    return !stOnlyView->isHidden();
}

// Fits texts, grids, menu items and rights to the kind in RecsID, which must be set beforehand. It
// also settles stOnlyView, which ViewOnly reads, so PanelNew calls it before anything fills the
// grids.
void TSelectTreatMobs::SetDataEntryFormLayout()
{
    InfoHeader->setText(QString(LSWizardData().OperationName).replace(QLatin1Char('&'), QStringLiteral("&&")));
    InfoText->setText(LSPageKinds::HelpText(RecsID));
    Selected->SetTitles({QStringLiteral("Mob Code"), QStringLiteral("Description"), QStringLiteral("Paddock"),
                         QStringLiteral("Tally"), LSPageKinds::CountTitle(RecsID)});
    const TLSWizardData &w = LSWizardData();
    // Without the livestock write right, each job is view-only. With it, a new job can be changed,
    // and an edited one only if its own CanWrite allows it.
    const bool viewOnly = !LSSettings::LSLivestockWrite() || (w.IsEdit && !w.CanWrite);
    stOnlyView->setVisible(viewOnly);
    const bool grid = IsGridKind();
    Selected->setVisible(!grid);
    grdSel->setVisible(grid);
    btnTools->setVisible(grid);
    btnTools->setEnabled(!viewOnly);
    CostPanel->setVisible(RecsID == 28 || RecsID == 32 || RecsID == 37);
    // In shearing the panel holds part of the job's data, so TestExitStatus and PostShearing ask
    // it for the shearing, the labour and the cost per head.
    ShearingPanel->setVisible(RecsID == 45);
    if (RecsID == 45)
        ShearingPanel->Setup(w.IsEdit, w.JobNo, viewOnly);
    lblCosts->setText(RecsID == 28 ? QStringLiteral("Miscellaneous Inc&ome") : QStringLiteral("Miscellaneous C&osts"));
    edMiscCosts->setText(QStringLiteral("0"));
    MaintainCustomers->setVisible(RecsID != 37);
    MaintainCustomers->setEnabled(!(RecsID == 37 && LSSettings::IsCattleStation()) ||
                                  ScafoldCommands::ScreenAvailable(QStringLiteral("ShowTransportAndChargesLists")));
    NewAgistmentPaddock->setVisible(RecsID == 37 && !w.IsInternalAgistment);
    MaintainAgistmentPaddocks->setVisible(RecsID == 37 && !w.IsInternalAgistment);
    NewBreed->setVisible(LSSettings::IsCattleStation());
    MaintainBreeds->setVisible(LSSettings::IsCattleStation());
    lblSANNote->setText(QStringLiteral("%1 details not yet entered...").arg(LSSettings::ShortSANWord()));
    lblSANNote->hide();
    btnSAN->setText(QStringLiteral("&%1 Details (F9)").arg(LSSettings::ShortSANWord()));
    btnSAN->setVisible(grid && NoticeButtonShown());
    SANDetails->setEnabled(grid && NoticeButtonShown());
    if (grid) {
        MobChoice.Notebook->setCurrentIndex(1);
        // The first call creates tbSel, so the work table's query is there by the time PanelNew
        // reaches BuildSelectionList.
        SetupGridFields();
    }
    if (viewOnly) {
        grdSel->SetOptions(grdSel->Options() & ~dgEditing);
        edMiscCosts->setEnabled(false);
        Selected->SetOptions(Selected->Options() & ~goEditing);
        for (QWidget *w : QList<QWidget *>{MobChoice.Farm, MobChoice.Category, MobChoice.ShowMobCodes, MobChoice.SortPaddock, MobChoice.SortMob,
                                           MobChoice.Notebook, RemoveAllItems})
            w->setEnabled(false);
    }
}

// Loads the page in a fixed order: layout, combos, tab and remembered choices, and the mob lists
// at the end, since these read the combos. An edited job gets its choices from its stored records;
// a new one starts from the farm and stock type last used.
void TSelectTreatMobs::PanelNew()
{
    Updating = true;
    Global::BeginBusyCursor();
    // Runs on each way out, early returns and caught errors included, so neither the busy cursor
    // nor Updating can stay on.
    struct TEnd {
        TSelectTreatMobs *Page;
        ~TEnd()
        {
            Global::EndBusyCursor();
            Page->Updating = false;
        }
    } end{this};
    try {
        TLSWizardData &w = LSWizardData();
        RecsID = dbRecs::GetRecsIDForActivityID(w.OperationID);
        SetDataEntryFormLayout();
        LSPageControls::FillCombo(MobChoice.Farm,
                                  LSLookups::FarmComboItems(!LSPageKinds::IsOwnStockKind(RecsID), false));
        LSPageControls::FillCombo(MobChoice.Category, LSLookups::CategoryComboItems(true, 0, false));
        // A new job's lines start from none: what an earlier wizard left behind is not this job's.
        if (IsGridKind() && !w.IsEdit)
            LSMobSelections::ClearLines();
        {
            // The tab of an edited job is the way it was entered; a new job's the tab last used.
            const QSignalBlocker block(pcSelect);
            const bool byAnimals =
                LSPageSupport::IsAnimalMode() && (w.IsEdit ? w.SelectByIAR : LSPageSupport::GetLastLSPage() == 1);
            pcSelect->setCurrentWidget(byAnimals ? tshAnimals : tshMobs);
            // Set by hand because pcSelect's signals are blocked here, so pcSelectChange, which
            // otherwise keeps this flag in step with the tab, does not run.
            w.SelectByIAR = byAnimals;
        }
        const int page = ConfigFiler::GetConfigInteger(2, QStringLiteral("WizMobsorGroups"), 1);
        // A stored page outside 0 to 2 is moved to the nearer end, so 5 would give 2 and -1 would
        // give 0. The grid kinds take page 1 whatever was stored.
        MobChoice.Notebook->setCurrentIndex(IsGridKind() ? 1 : std::clamp(page, 0, 2));
        const int sort = ConfigFiler::GetConfigInteger(2, QStringLiteral("WizSortbyMobsorPdk"), 0);
        (sort == 1 ? MobChoice.SortMob : MobChoice.SortPaddock)->setChecked(true);
        if (w.IsEdit) {
            LSEditRecs::TLSEditResult edit =
                LSPageControls::SetupOutlineEdit(RecsID, MobChoice.Farm, MobChoice.Category);
            // A failed load that returned no nodes leaves nothing to show, so the wizard is
            // cancelled through its own button and takes its normal cancel path. A failed load
            // that did return nodes is still shown.
            if (!edit.OK && edit.Nodes.empty()) {
                if (ovWizard::WizardForm)
                    ovWizard::WizardForm->Cancel->click();
                return;
            }
            // The total and the line count as stored. PanelExit compares both with the final
            // figures to tell whether the job was changed.
            OriginalTotal = edit.TotalTally;
            OriginalLineCount = int(edit.Value[1]);
            // A shearing job's lines are its mob records.
            if (RecsID == 45)
                OriginalLineCount = ShearingPanel->LoadJob(w.JobNo);
            if (IsGridKind())
                edMiscCosts->setText(QString::number(LSMobSelections::JobMiscCosts(RecsID, w.JobNo), 'f', 2));
            LSPageControls::FillChoiceFromEdit(MobChoice, edit, FMobItems, FMobItemsByMob);
            // Lowered before the selection is applied, so that the steps below work as they do
            // after a user's choice. What they may do to JobChanged is undone at the end.
            Updating = false;
            if (SelectionMode()) {
                // The job's animals as they were, applied.
                FrameSelectAnimals1->OriginalAnimalListClick();
                ApplyAnimalSelection();
            } else {
                BuildSelectionList();
            }
            // From here on, handlers that test for 2 mark the job as changed. JobChanged is reset
            // in the same breath, so that loading alone does not lead to the job being written
            // again.
            w.LoadState = 2;
            w.JobChanged = false;
            return;
        }
        if (RecsID == 45)
            ShearingPanel->Preselect(w.GetJobDate());
        // Both combos must hold the remembered values before FillMobLists runs, because it passes
        // their text to the query.
        LSPageSupport::LoadWizFromFarm(MobChoice.Farm);
        LSPageSupport::LoadWizStockType(MobChoice.Category);
        FillMobLists();
        Updating = false;
        BuildSelectionList();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), windowTitle() + QStringLiteral(" - ovWizardPanel1New()"));
    }
}

// Reads the mobs of the chosen farm and category as they stood at the job's date. The same items
// fill two outlines, first as delivered in MobCodes and then rearranged in MobCodesPdk, so the two
// hold the same mobs. An empty category counts as "All".
void TSelectTreatMobs::FillMobLists()
{
    QString category = MobChoice.Category->currentText().trimmed();
    if (category.isEmpty())
        category = QStringLiteral("All");
    const bool grid = LSPageKinds::IsDetailGridKind(RecsID);
    const bool ownStock = grid && RecsID != 28;
    LSStockingQueries::TMobPdkList list;
    if (RecsID == 28) {
        // Stock agisted in that now leaves: only what is on agistment.
        list = LSStockingQueries::FillAgistedMobPdkList(LSStockingQueries::mtOutline, MobChoice.Farm->currentText(),
                                                        category, false, LSJobServices::LSEditJobDate,
                                                        LSWizardData().Sequence(), 0, false);
    } else {
        list = LSStockingQueries::FillMobPdkListAtDate(
            LSStockingQueries::mtOutline, MobChoice.Farm->currentText(), category, false, LSJobServices::LSEditJobDate,
            LSJobServices::LSEditJobTime, LSWizardData().Sequence(), 0, ownStock, false, false, false, 0, 0);
    }
    // Kept in members because the second list is made from the first and the outlines stay in use
    // long after this method returns.
    FMobItems = std::move(list.Items);
    LSPageControls::FillMobItemsOutline(MobChoice.MobCodes, FMobItems);
    FMobItemsByMob = LSPickLists::CreateOutlineFromOutline(FMobItems, 0);
    LSPageControls::FillMobItemsOutline(MobChoice.MobCodesPdk, FMobItemsByMob);
}

// The common path after a change of mobs: the ticks of the chosen outline are staged, the grids
// are filled from the result and the page is tested again. The order is fixed, since FillWorkTable
// reads the staged mobs and TestExitStatus reads the cells it fills.
void TSelectTreatMobs::BuildSelectionList()
{
    try {
        TMultiOutline *outline = LSPageControls::ChosenOutline(MobChoice);
        // Caught by this method's own handler, so the user sees the message and the selection
        // stays as it was.
        if (!outline)
            throw Exception(windowTitle() + QStringLiteral("\n\nError : Cannot set internal variable to Multi "
                                                           "Outline ... Process Terminated."));
        // An empty outline is taken as not loaded yet. A farm without mobs is therefore asked
        // again at the next rebuild.
        if (MobChoice.MobCodes->ItemCount() == 0 || MobChoice.MobCodesPdk->ItemCount() == 0)
            FillMobLists();
        LSPageControls::StageTickedMobs(outline, false);
        FillWorkTable();
        TestExitStatus();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), windowTitle() + QStringLiteral(" - Build Selection List"));
    }
}

// Shows the shared mob list, with mob i in row i + 1 of Selected. For the grid kinds it also
// stages the mobs as lines of the work table and reopens the query on them. Editing, enabled
// states and focus follow from what was found.
void TSelectTreatMobs::FillWorkTable()
{
    const TLSWizardData &w = LSWizardData();
    // With no mobs this gives max(2, 1) = 2 rows, with three mobs 4. Row 1 is blanked first, so
    // that the last mob to be removed does not remain on show in the line that is always there.
    Selected->SetRowCount(std::max(2, w.Mobs.Count() + 1));
    for (int c = 0; c < Selected->ColCount(); ++c)
        Selected->SetCells(c, 1, QString());
    for (int i = 0; i < w.Mobs.Count(); ++i) {
        const TMobObj *mob = w.Mobs.Objects(i);
        const int row = i + 1;
        Selected->SetCells(0, row, mob->MobCode.isEmpty() ? QStringLiteral("[Group]") : mob->MobCode);
        Selected->SetCells(1, row, mob->Group);
        Selected->SetCells(2, row, mob->Pdk);
        Selected->SetCells(3, row, QString::number(mob->HeadStanding()));
        Selected->SetCells(kCountCol, row, QString::number(mob->HeadInJob()));
    }
    if (w.Mobs.Count() > 0)
        Selected->MoveCurrent(kCountCol, 1, true);
    // Chosen by animals, the counts are the animals picked: nothing to type.
    if (!ViewOnly())
        Selected->SetOptions(SelectionMode() ? Selected->Options() & ~goEditing : Selected->Options() | goEditing);
    const bool filled = !Selected->Cells(0, 1).isEmpty();
    bool gridFilled = false;
    if (IsGridKind() && tbSel) {
        // Posted before Updating goes up, so that AfterPost still counts the user's typing as a
        // change to the job.
        Global::PostIfEditing(tbSel.get());
        const bool was = Updating;
        Updating = true;
        tbSel->Close();
        // The query stays closed while StageLines works and is opened again when the block ends,
        // even if staging throws. Updating goes back to the value it had instead of to false,
        // since a caller may have raised it.
        struct TReopen {
            TSelectTreatMobs *Page;
            bool Was;
            ~TReopen()
            {
                Page->tbSel->Open();
                Page->Updating = Was;
            }
        };
        {
            TReopen reopen{this, was};
            LSMobSelections::TStageOptions o;
            o.CattleStation = LSSettings::IsCattleStation();
            o.Editing = w.IsEdit;
            // Passes the flag as the caller had it, because Updating itself is already true at
            // this point.
            o.Updating = was;
            o.SupplierID = w.SupplierID;
            LSMobSelections::StageLines(RecsID, LSWizardData().Mobs, o);
        }
        // Selecting by animals, or an edited job that may not be changed, fixes the lines.
        const bool fixed = w.SelectByIAR || (w.IsEdit && !w.CanWrite) || ViewOnly();
        grdSel->SetOptions(fixed ? grdSel->Options() & ~dgEditing : grdSel->Options() | dgEditing);
        gridFilled = !tbSel->IsEmpty();
        tbSel->First();
    }
    Selected->setEnabled(filled);
    grdSel->setEnabled(gridFilled);
    // The grid that is on show decides: the work table's lines for the grid kinds, the first row
    // of Selected for the others. Both double-click handlers use this button's state as their
    // permission.
    RemoveAllItems->setEnabled((IsGridKind() ? gridFilled : filled) && !ViewOnly());
    Selected->update();
    if (grdSel->isEnabled() && grdSel->isVisible())
        grdSel->setFocus();
}

bool TSelectTreatMobs::IsGridKind() const
{
    return RecsID != 0 && LSPageKinds::IsDetailGridKind(RecsID);
}

// Opens the work table's query on the first call and builds its fields, calculations and handlers.
// Each call then hides all fields and shows those of the current kind, with their titles, widths
// and read-only settings. The order of the fields is settled by the first call.
void TSelectTreatMobs::SetupGridFields()
{
    if (!tbSel) {
        tbSel = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM ") + LSMobSelections::WorkTable +
                                          QStringLiteral(" ORDER BY AutoID"),
                                      true);
        // The fields in the order of the kind's columns (the grid shows them in field order), the rest after them.
        struct TDesc {
            TFieldType Type;
            QString Name;
            int Size;
        };
        QList<TDesc> rest;
        // Types, names and sizes are noted while the query is open. It is then closed, and field
        // objects are attached from these notes in the order wanted.
        for (int i = 0; i < tbSel->Fields().Count(); ++i) {
            const TField *f = tbSel->Fields()[i];
            rest.append({f->DataType(), f->FieldName(), f->Size()});
        }
        tbSel->Close();
        QSet<QString> calculated;
        // Creates the field for one column and strikes it off rest, so that a table column does
        // not get a second field. The two named first are calculated, not read from the table, and
        // get their values in OnCalcFields. A name found in neither place is passed over.
        const auto attach = [this, &rest, &calculated](const QString &Name) {
            if (Name == QLatin1String("TotalCost") || Name == QLatin1String("OriginalIncPerHead")) {
                calculated.insert(Name);
                TField::Attach(std::make_unique<TFloatField>(Name), tbSel.get())->SetFieldKind(fkCalculated);
                return;
            }
            for (int i = 0; i < rest.size(); ++i)
                if (rest[i].Name.compare(Name, Qt::CaseInsensitive) == 0) {
                    TField::Attach(CreateFieldOfType(rest[i].Type, rest[i].Name, rest[i].Size), tbSel.get());
                    rest.removeAt(i);
                    return;
                }
        };
        for (const LSPageKinds::TGridColumn &c :
             LSPageKinds::GridColumns(RecsID, LSSettings::IsCattleStation(), LSWizardData().IsEdit))
            attach(c.Field);
        // OnCalcFields writes both of these for each record, so they must exist even when the
        // kind's columns do not include them.
        for (const QString &name : {QStringLiteral("TotalCost"), QStringLiteral("OriginalIncPerHead")})
            if (!calculated.contains(name))
                attach(name);
        // Each pass strikes the attached column off rest, which is what brings the loop to its
        // end.
        while (!rest.isEmpty())
            attach(rest.first().Name);
        tbSel->OnCalcFields = [this](TDataSet *D) {
            const auto f = [D](const char *Name) { return D->FieldByName(QLatin1String(Name)); };
            f("TotalCost")->SetAsFloat(LSMobSelections::TotalCost(RecsID, f("Tally")->AsInteger(),
                                                                  f("CostPerHead")->AsFloat(),
                                                                  f("TotalDays")->AsInteger()));
            f("OriginalIncPerHead")->SetAsFloat(f("IncomePerHead")->AsFloat());
        };
        tbSel->OnNewRecord = [](TDataSet *D) {
            const auto f = [D](const char *Name) { return D->FieldByName(QLatin1String(Name)); };
            f("DressedOrLiveWeight")->SetAsBoolean(false);
            f("AutoID")->SetAsInteger(-1);
            f("AttributesEntered")->SetAsBoolean(false);
            f("AttributeString")->SetAsString(QString());
            f("SupplierID")->SetAsInteger(LSWizardData().SupplierID);
            f("BreedID")->SetAsInteger(-1);
            f("MarketCategoryID")->SetAsInteger(-1);
            f("Year")->SetAsInteger(0);
        };
        // Lines come from the chosen mobs only.
        tbSel->BeforeInsert = [](TDataSet *) { throw EAbort(); };
        // The supplier of the line just posted becomes the wizard's supplier, and FillWorkTable
        // passes it to StageLines the next time lines are staged. Posts made while Updating is up
        // or before an edited job is loaded do not mark it as changed.
        tbSel->AfterPost = [this](TDataSet *D) {
            TLSWizardData &w = LSWizardData();
            if (w.IsEdit && w.LoadState == 2 && !Updating)
                w.JobChanged = true;
            w.SupplierID = D->FieldByName(QStringLiteral("SupplierID"))->AsInteger();
            TestExitStatus();
        };
        tbSel->Open();
        dsSel = std::make_unique<TDataSource>(tbSel.get());
        // SelLineChange stores a change of Tally. For the days and the cost it just repaints the
        // grid, where TotalCost depends on them, and tests the page again.
        for (const char *name : {"Tally", "TotalDays", "CostPerHead"})
            tbSel->FieldByName(QLatin1String(name))->OnChange = [this](TField *F) {
                AppHooks::Guarded([this, F] { SelLineChange(F); });
            };
        // The supplier chosen in the line being typed counts at once, before the line is posted.
        tbSel->FieldByName(QStringLiteral("SupplierID"))->OnChange = [this](TField *) {
            AppHooks::Guarded([this] { TestExitStatus(); });
        };
    }
    const QList<LSPageKinds::TGridColumn> columns =
        LSPageKinds::GridColumns(RecsID, LSSettings::IsCattleStation(), LSWizardData().IsEdit);
    // All fields are hidden first, so that columns shown for an earlier kind do not remain when
    // the page is set up for another.
    for (int i = 0; i < tbSel->Fields().Count(); ++i)
        tbSel->Fields()[i]->SetVisible(false);
    for (int i = 0; i < columns.size(); ++i) {
        TField *f = tbSel->FieldByName(columns[i].Field);
        f->SetVisible(true);
        f->SetDisplayLabel(columns[i].Title);
        f->SetReadOnly(columns[i].ReadOnly);
        // A width of 0 leaves the field's own display width in place.
        if (columns[i].Width > 0)
            f->SetDisplayWidth(columns[i].Width);
    }
    const TLSWizardData &w = LSWizardData();
    // An edited job that may not be changed keeps where its head went, but for an agistment out or transfer out.
    if (w.IsEdit && !w.CanWrite && RecsID != 28 && RecsID != 32)
        tbSel->FieldByName(QStringLiteral("SupplierID"))->SetReadOnly(true);
    // The fields are locked as well as the grid, because TitleClick and the cell colours go by the
    // field's ReadOnly and not by the grid's options. NewMobID keeps the setting it got from its
    // column.
    if (!LSSettings::LSLivestockWrite())
        for (int i = 0; i < tbSel->Fields().Count(); ++i)
            if (tbSel->Fields()[i]->FieldName() != QLatin1String("NewMobID"))
                tbSel->Fields()[i]->SetReadOnly(true);
    grdSel->SetDataSource(dsSel.get());
    FillGridCombos();
}

// Reads the choices anew at each call, so it is run again after a dialog or screen in which
// customers, paddocks or breeds may have been added.
void TSelectTreatMobs::FillGridCombos()
{
    // A line going nowhere yet shows an empty cell, not its number.
    QList<TDBGrid::TPickItem> items{{QString(), 0}};
    const TLSWizardData &w = LSWizardData();
    for (const LSLookups::TLookupItem &i :
         LSMobSelections::SelectionSupplierItems(RecsID, w.IsEdit, w.IsInternalAgistment))
        items.append({i.Text, i.ID});
    grdSel->SetPickList(QStringLiteral("SupplierID"), items);
    if (LSSettings::IsCattleStation()) {
        // The empty item stands for -1 here and for 0 in the supplier list, so the two fields have
        // different values for "none chosen".
        QList<TDBGrid::TPickItem> breeds{{QString(), -1}};
        for (const LSLookups::TLookupItem &i : LSMobSelections::BreedItems())
            breeds.append({i.Text, i.ID});
        grdSel->SetPickList(QStringLiteral("BreedID"), breeds);
    }
}

// Empty or unreadable text gives 0. The conversion expects a point as the decimal mark whatever
// the locale, so "12.50" gives 12.5 while "12,50" gives 0.
double TSelectTreatMobs::MiscCosts() const
{
    return edMiscCosts->text().trimmed().toDouble();
}

// Handles typing in the database grid. A new Tally is first held to what the kind allows for the
// mob and then stored through StoreCount, the same path the string grid uses. AutoID minus 1 is
// the mob's index, so a line whose AutoID is outside the list is left alone.
void TSelectTreatMobs::SelLineChange(TField *Field)
{
    if (Updating || InTallyChange || !tbSel || tbSel->IsEmpty())
        return;
    const int autoID = tbSel->FieldByName(QStringLiteral("AutoID"))->AsInteger();
    TLSWizardData &w = LSWizardData();
    if (autoID <= 0 || autoID > w.Mobs.Count())
        return;
    // Writing the held count back to the field fires OnChange again. The flag makes that second
    // call return at once.
    InTallyChange = true;
    // Also runs after the early return below, so a change to the days or the cost still repaints
    // the calculated cells and tests the page.
    struct TEnd {
        TSelectTreatMobs *Page;
        ~TEnd()
        {
            Page->InTallyChange = false;
            Page->grdSel->viewport()->update();
            Page->TestExitStatus();
        }
    } end{this};
    // Just the head count needs storing. Where the lines were chosen by animals, the count is the
    // number picked and typing does not alter it.
    if (Field->FieldName() != QLatin1String("Tally") || w.SelectByIAR)
        return;
    TMobObj *mob = w.Mobs.Objects(autoID - 1);
    const int typed = Field->AsInteger();
    const int held = LSMobSelections::HeldCount(RecsID, typed, mob->HeadStanding(), LSSettings::IsQuvoClient());
    if (held != typed)
        Field->SetAsInteger(held);
    StoreCount(autoID, held);
}

// Fills in the days and income of a line from its arrival data, and applies to kind 28 alone. If
// GetArrivalData returns false, the line stays as it was.
void TSelectTreatMobs::DaysInDialog()
{
    if (ViewOnly() || !tbSel || !tbSel->Active() || RecsID != 28)
        return;
    const int mobID = tbSel->FieldByName(QStringLiteral("MobID"))->AsInteger();
    TLSWizardData &w = LSWizardData();
    const int index = LSPickLists::FindMobObjByRowID(&w.Mobs, tbSel->FieldByName(QStringLiteral("AutoID"))->AsInteger());
    if (mobID < 1 || index < 0)
        return;
    double cost = 0;
    int days = 0;
    if (!AgistArrival::GetArrivalData(cost, days, mobID, w.GetJobDate()))
        return;
    if (!Global::IsEditOrInsert(tbSel.get()))
        tbSel->Edit();
    tbSel->FieldByName(QStringLiteral("TotalDays"))->SetAsInteger(days);
    tbSel->FieldByName(QStringLiteral("IncomePerHead"))->SetAsFloat(cost);
    // A cost that was already entered is kept. With an arrival cost of 2.50, an empty CostPerHead
    // becomes 2.50, while one of 3.00 stays and just IncomePerHead takes the 2.50.
    if (tbSel->FieldByName(QStringLiteral("CostPerHead"))->AsFloat() <= 0)
        tbSel->FieldByName(QStringLiteral("CostPerHead"))->SetAsFloat(cost);
    // The mob gets the days too, since the work table's lines are staged again from the mob list.
    w.Mobs.Objects(index)->SetDSE(days);
    w.JobChanged = true;
    tbSel->Post();
}

// Unticks the mob and rebuilds instead of deleting the line. The lines follow from the ticks, so a
// line removed by itself would be back at the next rebuild. Row counts from 1 in both grids.
void TSelectTreatMobs::RemoveGridItem(int Row)
{
    TLSWizardData &w = LSWizardData();
    if (Row < 1 || Row > w.Mobs.Count())
        return;
    const TMobObj *mob = w.Mobs.Objects(Row - 1);
    const int mobID = mob->MobID, pdkID = mob->PdkID;
    if (TMultiOutline *outline = LSPageControls::ChosenOutline(MobChoice))
        LSPageControls::TickMob(outline, mobID, pdkID, false);
    BuildSelectionList();
}

// A click on a column's title fills the field's value down the lines. It is held to fields that
// could also be typed in, so a read-only column or a view-only job does not change.
void TSelectTreatMobs::TitleClick(int Column)
{
    if (TField *f = grdSel->ColumnField(Column); f && !f->ReadOnly() && !ViewOnly())
        Global::FillDownFieldValue(tbSel.get(), f->FieldName());
}

// Cancelling or entering a blank name does nothing, and a longer name is cut to its first 50
// characters. The paddock is made only when MakeAgistmentFarm reports success; the pick lists are
// then read again so that it can be chosen as a destination.
void TSelectTreatMobs::NewAgistmentPaddockClick()
{
    bool ok = false;
    QString name = QInputDialog::getText(this, QStringLiteral("New Agistment Paddock"), QString(), QLineEdit::Normal,
                                         QString(), &ok);
    name = name.trimmed().left(50);
    if (!ok || name.isEmpty())
        return;
    int pdkID = 0;
    if (LSAgistment::MakeAgistmentFarm())
        LSAgistment::MakeAgistmentPdkUsingQuvoStation(name, pdkID, true, -1);
    FillGridCombos();
}

// Gathers the panel's values and the mobs into one record and has SaveShearing write it. An edited
// job without changes returns before anything is written, but after EntryRowCount is set, as
// PanelPost does for the other kinds.
void TSelectTreatMobs::PostShearing()
{
    TLSWizardData &w = LSWizardData();
    w.EntryRowCount = 1;
    if (!w.JobChanged && w.IsEdit)
        return;
    try {
        LSShearingSave::TShearingJob job;
        job.JobNo = w.JobNo;
        job.Sequence = w.Sequence();
        job.JobDate = w.GetJobDate();
        job.ShearingID = ShearingPanel->ShearingID();
        job.OriginalShearingID = ShearingPanel->OriginalShearingID;
        job.LabourKey = ShearingPanel->LabourKey;
        job.MiscPerHead = ShearingPanel->MiscPerHead();
        job.TotalLabour = ShearingPanel->TotalLabour();
        job.Crutching = ShearingPanel->cbCrutching->isChecked();
        job.SelectByIAR = w.SelectByIAR;
        job.Editing = w.IsEdit;
        job.CanWrite = w.CanWrite;
        for (int i = 0; i < w.Mobs.Count(); ++i) {
            const TMobObj *mob = w.Mobs.Objects(i);
            job.Lines << LSShearingSave::TShearingLine{mob->MobID, mob->PdkID, mob->Group, mob->HeadInJob(),
                                                       mob->HeadStanding()};
        }
        LSShearingSave::SaveShearing(job);
    } catch (const EAbort &) {
        // An abort goes on to the wizard without a message. Other errors are shown first and then
        // turned into an abort, so the wizard sees the same signal either way.
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), windowTitle() + QStringLiteral(" - SaveShearing"));
        // The wizard rolls the whole job back: nothing half-written is committed.
        throw EAbort();
    }
}

// Writes the job in three steps: the shearing, the links to the chosen animals, and the selection
// lines of the grid kinds. In view-only mode none of them runs. A failure leaves as EAbort.
void TSelectTreatMobs::PanelPost()
{
    TLSWizardData &w = LSWizardData();
    // A shearing's mob records, labour and contributing mobs, then its animals.
    if (RecsID == 45 && !ViewOnly())
        PostShearing();
    // The chosen animals are linked to the job here; the detail pages write the mob records.
    if (LSPageSupport::IsAnimalMode() && !ViewOnly() && !LSAnimalContext::AnimalJobContext().SelectAnimalViewOnly &&
        (LSSelectionAnimals::AnimalPageMode(RecsID) >= 0 || SelectionMode())) {
        try {
            LSSelectionAnimals::SaveJobAnimals(RecsID, SelectionMode());
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), windowTitle() + QStringLiteral(" - WizardPanelPost()"));
            throw EAbort();
        }
    }
    // A shearing has been written above, and the mob records of kinds without the database grid
    // are left to their detail pages.
    if (RecsID == 45 || !IsGridKind() || ViewOnly())
        return;
    Global::PostIfEditing(tbSel.get());
    // Raised before anything is written and lowered by OnAfterPost. If the save fails in between,
    // the flag stays up, and ForgetFailedPost withdraws the SANKept that may be set below.
    FPostPending = true;
    if (w.IsEdit && !w.JobChanged) {
        SANKept = true;
        w.EntryRowCount = 1;
        return;
    }
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    try {
        // A changed job is not updated in place: its old records are deleted and PostSelections
        // writes it again under the same JobNo. If the deletion does not succeed, the abort comes
        // before any new rows, which would otherwise stand beside the old ones.
        if (w.IsEdit && w.CanWrite && !LSJobServices::DeleteLSJob(w.JobNo, AppContext::CurrentClientID))
            throw EAbort();
        LSMobSelections::TSelectionJob job;
        job.RecsID = RecsID;
        job.OperationID = w.OperationID;
        job.JobNo = w.JobNo;
        job.Sequence = w.Sequence();
        job.JobDate = w.GetJobDate();
        job.JobTime = w.GetJobTime();
        job.TotalTally = w.TotalTally;
        job.MiscCosts = MiscCosts();
        job.SelectByIAR = w.SelectByIAR;
        job.CattleStation = LSSettings::IsCattleStation();
        job.SANID = w.SANID;
        LSMobSelections::PostSelections(job);
        // A total of 0 is not recorded as an entry, and SANKept stays as it is.
        if (w.TotalTally > 0) {
            SANKept = true;
            w.EntryRowCount = 1;
        }
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), windowTitle() + QStringLiteral(" - WizardPanelPost()"));
        // The wizard rolls the whole job back: rows written so far must not be committed.
        throw EAbort();
    }
}

// Brings a typed count into the range from 0 to the mob's standing head. For a mob of 120, "40"
// stays 40, "150" and unreadable or empty text give 120, and "-5" gives 0. A 0 is stored, but
// TestExitStatus will then not let the page pass.
void TSelectTreatMobs::SetSelectedCount(int Row)
{
    TLSWizardData &w = LSWizardData();
    if (Row < 1 || Row > w.Mobs.Count())
        return;
    TMobObj *mob = w.Mobs.Objects(Row - 1);
    bool ok = false;
    int count = Selected->Cells(kCountCol, Row).trimmed().toInt(&ok);
    if (!ok || count > mob->HeadStanding() || count < 0)
        count = ok && count < 0 ? 0 : mob->HeadStanding();
    StoreCount(Row, count);
}

// The one path by which a typed count is stored, for both grids. It goes to the cell, to the mob
// in the shared list and to the matching items of the two mob outlines, and the page is tested at
// the end, when all of them agree.
void TSelectTreatMobs::StoreCount(int Row, int Count)
{
    TLSWizardData &w = LSWizardData();
    if (Row < 1 || Row > w.Mobs.Count())
        return;
    TMobObj *mob = w.Mobs.Objects(Row - 1);
    const int count = Count;
    // Needed for the database grid too, where Selected is hidden, because the total is added up
    // from these cells.
    Selected->SetCells(kCountCol, Row, QString::number(count));
    mob->OriginalTally = count;
    // The outline's item keeps the count, so that a rebuilt list shows it again.
    for (TMultiOutline *o : {MobChoice.MobCodes, MobChoice.MobCodesPdk})
        for (int i = 1; i <= o->ItemCount(); ++i)
            if (TMobObj *item = MobOf(o->Items(i));
                item && item->MobID == mob->MobID && item->PdkID == mob->PdkID && item->Group == mob->Group)
                item->OriginalTally = count;
    TestExitStatus();
}

// Clearing the list alone would not last, since BuildSelectionList would stage the mobs that are
// still ticked. The ticks of the chosen outline are therefore taken off before the rebuild.
void TSelectTreatMobs::RemoveAllItemsClick()
{
    LSWizardData().Mobs.Clear();
    if (TMultiOutline *outline = LSPageControls::ChosenOutline(MobChoice))
        for (int i = 1; i <= outline->ItemCount(); ++i)
            outline->Items(i)->SetSelect(false);
    BuildSelectionList();
}

// Chooses a mob from code by ticking it, so the selection goes through the same rebuild as a
// user's click.
void TSelectTreatMobs::SelectMob(int MobID, int PdkID)
{
    if (TMultiOutline *outline = LSPageControls::ChosenOutline(MobChoice))
        LSPageControls::TickMob(outline, MobID, PdkID, true);
    BuildSelectionList();
}

// More than a test: it sets TotalTally, the total and notice labels, SkipAnimalSelection and the
// wizard's buttons, so it has to run after each change that bears on them. An error is shown and
// gives false, which keeps the page from being left forwards.
bool TSelectTreatMobs::TestExitStatus()
{
    try {
        TLSWizardData &w = LSWizardData();
        int total = 0;
        bool zeroLine = false;
        // Starts below the header and passes over the blank line. One line with no head is enough
        // to hold the page back: counts of 40 and 0 give a total of 40, but the page is not
        // complete.
        for (int row = 1; row < Selected->RowCount(); ++row) {
            if (Selected->Cells(0, row).isEmpty())
                continue;
            const int count = Selected->Cells(kCountCol, row).toInt();
            total += count;
            zeroLine = zeroLine || count == 0;
        }
        w.TotalTally = total;
        bool complete = w.Mobs.Count() > 0 && total >= 1 && !zeroLine;
        if (RecsID == 45) {
            complete = complete && ShearingPanel->ShearingID() > 0;
            ShearingPanel->UpdateTotal(total);
        }
        if (RecsID == 37 && complete && tbSel && tbSel->Active())
            complete = !tbSel->IsEmpty() && tbSel->FieldByName(QStringLiteral("SupplierID"))->AsInteger() > 0;
        // A cattle station's trading job names its notice; but for a sale or group transfer the page is complete
        // only once the notice exists.
        const bool trading = LSSettings::IsCattleStation() && LSPageSupport::JobNeedsSAN(RecsID);
        int sanType = 0;
        const bool hasNotice = trading && LSJobServices::DoesSANExistForJobNo(w.JobNo, sanType, 0);
        lblSANNote->setVisible(trading && !hasNotice);
        if (trading && RecsID != 25 && RecsID != 38)
            complete = complete && hasNotice;
        stTotal->setText(QString::number(total) + QLatin1Char(' '));
        // With individual animals the animal page is passed over when the animals were picked here or every chosen
        // mob is taken whole (an agistment away: when the job may not be changed).
        if (LSPageSupport::IsAnimalMode() && complete && w.Mobs.Count() > 0 &&
            LSSelectionAnimals::AnimalPageID(RecsID) > 0) {
            // Starts from true and falls at the first mob taken in part. With 120 of 120 and 80 of
            // 80 the animal page is skipped; with 60 of 80 in the second mob it is needed, as
            // someone must say which 60. Animals picked on this page leave it true.
            SkipAnimalSelection = true;
            if (RecsID == 37) {
                SkipAnimalSelection = w.IsEdit && !w.CanWrite;
            } else if (!SelectionMode()) {
                for (int i = 0; i < w.Mobs.Count(); ++i) {
                    const TMobObj *m = w.Mobs.Objects(i);
                    SkipAnimalSelection = SkipAnimalSelection && m->HeadInJob() == m->HeadStanding();
                }
            }
            // Skip is written in both directions, so that lowering a count after a whole mob was
            // chosen brings the animal page back.
            if (TWizardForm *wizard = ovWizard::WizardForm)
                for (const auto &a : wizard->Activities)
                    if (a->ActivityID == LSSelectionAnimals::AnimalPageID(RecsID))
                        a->Skip = SkipAnimalSelection;
            // The transfer out, agistment away and shearing end here when their animal page is passed over.
            const bool ends = SkipAnimalSelection && (RecsID == 32 || RecsID == 37 || RecsID == 45);
            // The job can be committed from here without going through the animal page, so the
            // list of its animals has to be ready by now.
            if (ends && !SelectionMode())
                BuildAnimalPages();
            // The buttons belong to the whole wizard, and this test also runs while the page is
            // being loaded, so they are left alone unless this page is the current one.
            if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this) {
                ovWizard::WizardForm->Commit->setEnabled(ends && !ViewOnly());
                ovWizard::WizardForm->Next->setEnabled(!ends);
            }
            return complete;
        }
        if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this) {
            // Without an animal page to consider, kinds 28, 32 and 37 end here with Commit, and
            // the others go on with Next.
            const bool ends = RecsID == 28 || RecsID == 32 || RecsID == 37;
            if (ends) {
                ovWizard::WizardForm->Commit->setEnabled(complete && !ViewOnly());
                ovWizard::WizardForm->Next->setEnabled(false);
            } else {
                ovWizard::WizardForm->Commit->setEnabled(false);
                ovWizard::WizardForm->Next->setEnabled(complete);
            }
            // Overrides the choice above: a shearing, and a client company's sale or group
            // transfer, also end on this page.
            if (RecsID == 45 || ((RecsID == 25 || RecsID == 38) && LSSettings::IsQuvoClient())) {
                ovWizard::WizardForm->Commit->setEnabled(complete);
                ovWizard::WizardForm->Next->setEnabled(false);
            }
        }
        return complete;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              windowTitle() + QStringLiteral(" - Error Testing Exit Status (CanNext)"));
        return false;
    }
}

// Going back is not checked: it drops the animal lists and the notice of a new job that has not
// been kept. Going forwards, an EAbort holds the user on the page until it is complete.
void TSelectTreatMobs::PanelExit()
{
    if (!ovWizard::WizardForm)
        return;
    if (!ovWizard::WizardForm->MovingForwards) {
        if (LSPageSupport::IsAnimalMode())
            FrameSelectAnimals1->ClearAnimalLists();
        DeleteUnkeptNotice();
        return;
    }
    if (!TestExitStatus())
        throw EAbort();
    if (IsGridKind() && tbSel) {
        Global::PostIfEditing(tbSel.get());
        // Tested again because posting can alter the lines and the supplier that the first test
        // went by.
        if (!TestExitStatus())
            throw EAbort();
        // A client company's trading lines each need an estimated weight.
        if (LSSettings::IsQuvoClient() &&
            !LSPageSupport::TestFieldValuesEntered(RecsID, tbSel.get(), QStringLiteral("AvgWeight"), true))
            throw EAbort();
    }
    TLSWizardData &w = LSWizardData();
    // A cattle station's agistment away names the herd it goes to on its notice.
    if (RecsID == 37 && LSSettings::IsCattleStation() && !LSSettings::IsQuvoClient()) {
        QString herd;
        LSJobServices::GetSANFieldForJob(AppContext::CurrentClientID, QStringLiteral("ConsignedToID"), w.JobNo, herd);
        if (herd.trimmed().isEmpty()) {
            VekMessage::ShowMessageBox(
                w.OperationName, QStringLiteral("Please Note"),
                QStringLiteral("Please specify a Herd name in the %1 details form before continuing.")
                    .arg(LSSettings::ShortSANWord()),
                5, 2);
            throw EAbort();
        }
    }
    // Once a new job has gone forwards from here, its notice counts as kept and DeleteUnkeptNotice
    // passes it by, until OnEntry starts the page afresh.
    if (!w.IsEdit && LSPageSupport::JobNeedsSAN(RecsID))
        SANKept = true;
    // Either figure is enough. 100 head spread over three mobs instead of two have the same total,
    // but the line count gives the change away.
    if (w.TotalTally != OriginalTotal || w.Mobs.Count() != OriginalLineCount)
        w.JobChanged = true;
    // The choices are remembered from an edited job that was changed.
    if (w.IsEdit && w.JobChanged) {
        LSPageSupport::SaveWizFromFarm(MobChoice.Farm);
        LSPageSupport::SaveWizStockType(MobChoice.Category);
        ConfigFiler::SetConfigInteger(2, QStringLiteral("WizMobsorGroups"), MobChoice.Notebook->currentIndex());
        ConfigFiler::SetConfigInteger(2, QStringLiteral("WizSortbyMobsorPdk"), MobChoice.SortMob->isChecked() ? 1 : 0);
        LSPageSupport::SaveLastLSPage(SelectionMode() ? 1 : 0);
    }
    // Picked by mobs, the animals are still open, so the list for the animal page is made from the
    // final counts. Picked by animals, they are already known.
    if (LSPageSupport::IsAnimalMode() && !SelectionMode())
        BuildAnimalPages();
}

// A mode below 0 means that the kind has no animal page to prepare. SkipAnimalSelection is passed
// on as TestExitStatus last left it, so that method has to run first.
void TSelectTreatMobs::BuildAnimalPages()
{
    if (LSSelectionAnimals::AnimalPageMode(RecsID) < 0)
        return;
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
    LSSelectionAnimals::BuildAnimalMobPdkList(RecsID, LSWizardData().Mobs, SkipAnimalSelection, ViewOnly());
}

// Tells whether animals, not mobs, are being chosen. Animal mode is tested as well as the tab,
// since the tab means nothing when its bar is hidden.
bool TSelectTreatMobs::SelectionMode() const
{
    return LSPageSupport::IsAnimalMode() && pcSelect->currentWidget() == tshAnimals;
}

// Turns the ticked animals into the mob list. The frame must bring the list up to date first,
// because the loop then copies each mob's number of picked animals into its tally: 12 picked from
// a mob of 80 make it take part with 12 head.
void TSelectTreatMobs::ApplyAnimalSelection()
{
    if (!SelectionMode())
        return;
    TLSWizardData &w = LSWizardData();
    FrameSelectAnimals1->lstAnimalsSelect();
    // Each mob takes part with the animals picked from it.
    for (int i = 0; i < w.Mobs.Count(); ++i) {
        TMobObj *m = w.Mobs.Objects(i);
        m->OriginalTally = m->IARTally;
    }
    // Lines from the former selection go first; FillWorkTable then stages the current mobs.
    if (IsGridKind())
        LSMobSelections::ClearLines();
    if (w.IsEdit && w.LoadState == 2 && !Updating)
        w.JobChanged = true;
    FillWorkTable();
    TestExitStatus();
}

// SelectByIAR follows the tab even during loading. The rebuild is for a change made while the page
// is in use, and it starts from an empty list, since the mobs chosen on one tab do not carry over
// to the other.
void TSelectTreatMobs::pcSelectChange(bool BySender)
{
    TLSWizardData &w = LSWizardData();
    w.SelectByIAR = SelectionMode();
    if (Updating || !BySender)
        return;
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    w.Mobs.Clear();
    if (SelectionMode())
        ApplyAnimalSelection();
    else
        BuildSelectionList();
}

void TSelectTreatMobs::ForgetFailedPost()
{
    // A save that ran this page's post and then failed has kept nothing: a later Cancel deletes a new job's notice.
    if (FPostPending)
        SANKept = false;
    FPostPending = false;
}

// Removes the notice of a job that will not exist. All four conditions must hold, so the notice of
// an edited job is left alone, and so is any deletion without a valid job number to look it up by.
void TSelectTreatMobs::DeleteUnkeptNotice()
{
    const TLSWizardData &w = LSWizardData();
    if (!w.IsEdit && !SANKept && LSPageSupport::JobNeedsSAN(RecsID) && LSJobServices::IsValidRecordID(w.JobNo))
        LSJobServices::DeleteSANViaField(false, QStringLiteral("jobno"), w.JobNo);
}

// The last condition asks whether a function to show the notice has been registered, so the button
// does not appear where it would open nothing.
bool TSelectTreatMobs::NoticeButtonShown() const
{
    return LSSettings::IsCattleStation() && LSPageSupport::JobNeedsSAN(RecsID) &&
           bool(Registry::Entry<LSJobServices::TShowSANForJob>());
}

// Opens the job's notice, from the button or from F9. The kind gives the mode: 25 opens with 0, 28
// with 5, 37 with 7, and both 32 and 38 with 3. Other kinds keep -1 and get a message instead.
void TSelectTreatMobs::SANDetailsClick()
{
    if (!tbSel || !tbSel->Active())
        return;
    // What the user has typed must be posted here, since the query is closed and opened again at
    // the end.
    Global::PostIfEditing(tbSel.get());
    TLSWizardData &w = LSWizardData();
    const QString word = LSSettings::ShortSANWord();
    int mode = -1;
    switch (RecsID) {
    case 25:
        mode = 0;
        break;
    case 28:
        mode = 5;
        break;
    case 32:
        // As the diary opens the notice of a transfer out.
        mode = 3;
        break;
    case 37:
        mode = 7;
        break;
    case 38:
        mode = 3;
        break;
    default:
        break;
    }
    // Runs on the early returns as well. The notice may have been made in the meantime, and for
    // most trading kinds on a cattle station the page is not complete without it.
    const auto end = qScopeGuard([this] { TestExitStatus(); });
    if (RecsID == 37 && LSSettings::IsQuvoClient() && tbSel->IsEmpty()) {
        VekMessage::ShowMessageBox(w.OperationName, QStringLiteral("Please Note"),
                                   QStringLiteral("\nPlease select at least one %1 before proceeding.\n")
                                       .arg(QStringLiteral("Mob")),
                                   5, 2);
        return;
    }
    if (mode < 0) {
        VekMessage::ShowMessageBox(w.OperationName, QStringLiteral("Please Note"),
                                   QStringLiteral("\nUnknown Livestock Activity for %1").arg(word), 5, 2);
        return;
    }
    if (const auto &show = Registry::Entry<LSJobServices::TShowSANForJob>())
        show(w.JobNo, mode, w.GetJobDate());
    if (ovWizard::WizardForm) {
        if (ovWizard::WizardForm->Next->isEnabled())
            ovWizard::WizardForm->Next->setFocus();
        else
            ovWizard::WizardForm->Commit->setFocus();
    }
    // Reads the lines again, in case they changed while the notice was open.
    tbSel->Close();
    tbSel->Open();
}

// The dialog works on a live query of the breeds. The pick lists are read again only if it returns
// true, since otherwise there is no new breed to show.
void TSelectTreatMobs::NewBreedClick()
{
    std::unique_ptr<TovQuery> breeds =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM QV_Breeds ORDER BY Breed"), dbUtil::ooReRaise | dbUtil::ooLive);
    if (LSProduceDialogs::ShowNewClassDialog(breeds.get(), QStringLiteral("Livestock Breed"),
                                             QStringLiteral("Breed Name") + QStringLiteral(" :"),
                                             QStringLiteral("LS_Mobrecs"), QStringLiteral("BreedID"),
                                             QStringLiteral("QV_Breeds"), QStringLiteral("Breed")))
        FillGridCombos();
}

void TSelectTreatMobs::MaintainBreedsClick()
{
    try {
        Global::PostIfEditing(tbSel.get());
        // Remembers the current line, because closing the query below loses the position. 0 means
        // there was no line to return to, and the search is then left out.
        const int autoID = tbSel && !tbSel->IsEmpty() ? tbSel->FieldByName(QStringLiteral("AutoID"))->AsInteger() : 0;
        if (const auto screen = ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowLSProduceConfig">()))
            screen({2});
        if (tbSel) {
            tbSel->Close();
            tbSel->Open();
            // Back on the line the user left.
            while (autoID > 0 && !tbSel->Eof() && tbSel->FieldByName(QStringLiteral("AutoID"))->AsInteger() != autoID)
                tbSel->Next();
            // The search ran off the end, so the line is no longer there, or the table is empty.
            // The grid then starts at the top.
            if (tbSel->Eof())
                tbSel->First();
        }
        FillGridCombos();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), windowTitle() + QStringLiteral(" - Maintain Breeds"));
    }
}

// Destinations may have been added or changed on the paddock screen, so the choices are read again
// and the page is tested once more.
void TSelectTreatMobs::MaintainAgistmentPaddocksClick()
{
    Global::PostIfEditing(tbSel.get());
    PaddockServices::ShowFarmsAndPaddocksList(0);
    FillGridCombos();
    TestExitStatus();
}

bool TSelectTreatMobs::eventFilter(QObject *Watched, QEvent *Event)
{
    // A double click on a line of the string grid unselects its mob.
    if (Watched == Selected->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
        const auto *e = static_cast<QMouseEvent *>(Event);
        int col = 0, row = 0;
        // The header row, a click outside the cells and a list that may not be changed are passed
        // over. The grid kinds are left out because grdSel has its own double-click handler.
        if (Selected->MouseToCell(e->position().toPoint(), col, row) && row > 0 && RemoveAllItems->isEnabled() &&
            !IsGridKind()) {
            AppHooks::Guarded([this, row] {
                try {
                    RemoveGridItem(row);
                    RemoveAllItems->setEnabled(!Selected->Cells(0, 1).isEmpty() && !ViewOnly());
                    TestExitStatus();
                } catch (...) {
                    Errors::ShowErrorTrap(std::current_exception(), windowTitle() + QStringLiteral(" - Remove Grid item"));
                }
            });
            // Reports the event as dealt with, so the grid does not go on to treat the double
            // click as its own, for example to start editing a row that has just been removed.
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
