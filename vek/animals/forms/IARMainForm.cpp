#include "vek/animals/forms/IARMainForm.h"

#include "vek/animals/forms/DetailsReportItems.h"
#include "vek/animals/forms/SingleEditForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/DetailColumns.h"
#include "vek/animals/GridColumns.h"
#include "vek/animals/forms/BreedIndexRun.h"
#include "vek/animals/forms/GroupActionForm.h"
#include "vek/animals/forms/GroupEditForm.h"
#include "vek/animals/forms/IARDetailPages.h"
#include "vek/animals/forms/LivestockActivity.h"
#include "vek/animals/forms/SearchAnimalForm.h"
#include "vek/animals/forms/SelectVIDFromCSVForm.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Context.h"
#include "vek/db/DataChanges.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/ListGridFields.h"

#include <QActionGroup>
#include <algorithm>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Individual Animal Records");
constexpr int kDetailsMinimum = 22, kDetailsShown = 270;

QPointer<TfmIARMain> g_window;

// Runs a handler's work; an error goes to the error trap under the routine's name.
template <class F> void Trapped(const char *Routine, F &&Work)
{
    try {
        Work();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QLatin1String(Routine));
    }
}

} // namespace

TfmIARMainColumns::TfmIARMainColumns(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmIARMainColumns"));
    setWindowTitle(QStringLiteral("Select Columns"));
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("Columns"), this);
    auto *boxLayout = new QVBoxLayout(box);
    lbColumns = new QListWidget(box);
    lbColumns->setObjectName(QStringLiteral("lbColumns"));
    lbColumns->setSortingEnabled(true);
    boxLayout->addWidget(lbColumns);
    layout->addWidget(box, 1);
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *Name, const char *Text) {
        auto *b = new QPushButton(QLatin1String(Text), this);
        b->setObjectName(QLatin1String(Name));
        buttons->addWidget(b);
        return b;
    };
    btnSelectAll = button("btnSelectAll", "Select &All");
    btnDeselectAll = button("btnDeselectAll", "&Deselect All");
    buttons->addStretch(1);
    btnOK = button("btnOK", "OK");
    btnCancel = button("btnCancel", "&Cancel");
    layout->addLayout(buttons);
    resize(300, 420);
    connect(lbColumns, &QListWidget::itemChanged, this, [this](QListWidgetItem *Item) { TickChanged(lbColumns->row(Item)); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(btnDeselectAll, &QPushButton::clicked, this, [this] { SetAll(false); });
    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

void TfmIARMainColumns::AddColumn(const QString &Field, const QString &Caption, bool Ticked)
{
    const QSignalBlocker block(lbColumns);
    auto *item = new QListWidgetItem(QString(Caption).replace(QLatin1Char('~'), QLatin1Char(' ')));
    item->setData(Qt::UserRole, Field);
    item->setData(Qt::UserRole + 1, Ticked); // the field's visibility the rules compare with
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Ticked ? Qt::Checked : Qt::Unchecked);
    lbColumns->addItem(item);
}

QList<QPair<QString, bool>> TfmIARMainColumns::Ticks() const
{
    QList<QPair<QString, bool>> ticks;
    for (int i = 0; i < lbColumns->count(); ++i)
        ticks.append({lbColumns->item(i)->data(Qt::UserRole).toString(), lbColumns->item(i)->checkState() == Qt::Checked});
    return ticks;
}

void TfmIARMainColumns::SetAll(bool Ticked)
{
    for (int i = 0; i < lbColumns->count(); ++i)
        lbColumns->item(i)->setCheckState(Ticked ? Qt::Checked : Qt::Unchecked);
}

void TfmIARMainColumns::TickChanged(int Row)
{
    if (FApplying || Row < 0)
        return;
    FApplying = true;
    const auto done = qScopeGuard([this] { FApplying = false; });
    QListWidgetItem *item = lbColumns->item(Row);
    const QString field = item->data(Qt::UserRole).toString().toLower();
    if (field == QLatin1String("visualid")) {
        item->setCheckState(Qt::Checked);
        return;
    }
    const auto find = [this](const char *Name) -> QListWidgetItem * {
        for (int i = 0; i < lbColumns->count(); ++i)
            if (lbColumns->item(i)->data(Qt::UserRole).toString().compare(QLatin1String(Name), Qt::CaseInsensitive) == 0)
                return lbColumns->item(i);
        return nullptr;
    };
    // The pairs are kept together: the changed one's partner takes its tick, one partner per change.
    const std::pair<const char *, const char *> pairs[] = {
        {"flagged", "flaggedcomment"}, {"flaggedcomment", "flagged"}, {"fatename", "fatedate"}, {"fatedate", "fatename"}};
    for (const auto &[changed, partner] : pairs) {
        QListWidgetItem *c = find(changed), *p = find(partner);
        if (!c || c != item)
            continue;
        const bool tick = c->checkState() == Qt::Checked;
        c->setData(Qt::UserRole + 1, tick);
        if (p && (p->checkState() == Qt::Checked) != tick) {
            p->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
            p->setData(Qt::UserRole + 1, tick);
        }
        break;
    }
}

TfmIARMain::TfmIARMain(QWidget *Parent)
    : QWidget(Parent), FSelected(std::make_unique<TAnimalList>()), FQuery(std::make_unique<TovQuery>())
{
    setObjectName(QStringLiteral("fmIARMain"));
    setWindowTitle(kCaption);
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    ParentPanel = new QWidget(this);
    ParentPanel->setObjectName(QStringLiteral("ParentPanel"));
    formLayout->addWidget(ParentPanel);
    auto *panelLayout = new QVBoxLayout(ParentPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(2);

    // The button bar.
    auto *bar = new QWidget(ParentPanel);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(4, 2, 4, 2);
    const auto button = [bar, buttons](const char *Name, const char *Text) {
        auto *b = new QPushButton(QLatin1String(Text), bar);
        b->setObjectName(QLatin1String(Name));
        buttons->addWidget(b);
        return b;
    };
    btnClose = button("btnClose", "&Close");
    btnHelp = button("btnHelp", "&Help");
    btnShowAnimals = button("btnShowAnimals", "&Show Animals");
    btnTools = button("btnTools", "&Tools");
    btnReports = button("btnReports", "&Reports");
    btnReports->setVisible(false);
    auto *quick = new QGroupBox(QStringLiteral("Quick Filter"), bar);
    auto *quickLayout = new QHBoxLayout(quick);
    quickLayout->setContentsMargins(4, 0, 4, 2);
    edQuickFilter = new QLineEdit(quick);
    edQuickFilter->setObjectName(QStringLiteral("edQuickFilter"));
    edQuickFilter->setMaxLength(41);
    btnQuickFilterField = new QPushButton(QStringLiteral("Ear Tag/Visual ID"), quick);
    btnQuickFilterField->setObjectName(QStringLiteral("btnQuickFilterField"));
    btnQuickFilterField->setProperty("Tag", 0);
    quickLayout->addWidget(edQuickFilter);
    quickLayout->addWidget(btnQuickFilterField);
    buttons->addWidget(quick);
    btnAddTransaction = button("btnAddTransaction", "Add Transaction...");
    btnAddTransaction->setEnabled(false);
    btnAddTransaction->setToolTip(QStringLiteral("Livestock activities for the chosen animals"));
    connect(btnAddTransaction, &QPushButton::clicked, this, [this] {
        Trapped("TfmIARMain.btnAddTransactionClick()",
                [&] { RunLivestockActivity(LivestockActivity::rkMovement, false); });
    });
    buttons->addStretch(1);
    panelLayout->addWidget(bar);

    // The show menu: radio items of one group.
    // The menus live on the panel, which is what the main window shows.
    pmShowAnimals = new QMenu(ParentPanel);
    agShowAnimals = new QActionGroup(this);
    agShowAnimals->setExclusive(true);
    const struct {
        const char *Name, *Caption;
        int Tag;
    } items[] = {{"miFromCSVFile", "From CSV File...", 16},
                 {"miAssignedOrOffFarm", "All Animals Assigned or \"Off Farm\"", 0},
                 {"miUnassigned", "All Current Animals Unassigned to a Mob", 1},
                 {"miFilterAnimalsBy", "Filter Animals By...", 2},
                 {"miMales", "All &Males", 3},
                 {"miFemales", "All &Females", 4},
                 {"miNeuter", "All &Neuter", 5},
                 {"miCurrent", "All &Current", 6},
                 {"miNonCurrent", "All Non-Current", 18},
                 {"miQuarantine", "All Under &Quarantine", 14},
                 {"miInvalidRecords", "All With Invalid Traits or Weights or Breed Values", 15},
                 {"miJustImported", "All Just Imported", 17},
                 {"miMissingImportData", "All Just Imported but Missing Import Data", 19}};
    for (const auto &i : items) {
        QAction *a = pmShowAnimals->addAction(QLatin1String(i.Caption));
        a->setObjectName(QLatin1String(i.Name));
        a->setData(i.Tag);
        a->setCheckable(true);
        agShowAnimals->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { Trapped("TfmIARMain.ShowAnimals()", [&] { ShowAnimals(a, false); }); });
    }
    connect(btnShowAnimals, &QPushButton::clicked, this,
            [this] { pmShowAnimals->popup(btnShowAnimals->mapToGlobal(QPoint(0, btnShowAnimals->height()))); });

    // The Tools menu.
    pmTools = new QMenu(ParentPanel);
    QAction *miBulkAdd = pmTools->addAction(QStringLiteral("Assign Ear Tags and Traits to Animals..."));
    miBulkAdd->setObjectName(QStringLiteral("miBulkAdd"));
    connect(miBulkAdd, &QAction::triggered, this, [this] {
        ScafoldCommands::OpenScreenFor(QStringLiteral("Assign Ear Tags and Traits to Animals"),
                                       ScafoldCommands::Screen<"ShowBulkAdd">(), {0}, QStringLiteral("TfmIARMain.BulkAdd()"));
        Trapped("TfmIARMain.BulkAdd()", [&] { ReShow(); });
    });
    QAction *miAssignIdentity = pmTools->addAction(QStringLiteral("Assign Tagged Animals to Mobs..."));
    miAssignIdentity->setObjectName(QStringLiteral("miAssignIdentity"));
    connect(miAssignIdentity, &QAction::triggered, this, [] {
        // The screen re-shows the register when it closes.
        ScafoldCommands::OpenScreenFor(QStringLiteral("Assign Tagged Animals to Mobs"),
                                       ScafoldCommands::Screen<"ShowAssignIdentity">(), {},
                                       QStringLiteral("TfmIARMain.AssignIdentity()"));
    });
    miGroupEdit = pmTools->addAction(QStringLiteral("Group Edit Details..."));
    miGroupEdit->setObjectName(QStringLiteral("miGroupEdit"));
    connect(miGroupEdit, &QAction::triggered, this, [this] {
        if (!Query()->Active() || Query()->IsEmpty() || FTransferredOutView)
            return;
        Trapped("TfmIARMain.GroupEdit()", [&] {
            const bool fellBack = CollectSelectedAnimals(0);
            const auto clear = qScopeGuard([this] { FSelected->Clear(); });
            if (GroupEditForm::Execute(FSelected.get(), fellBack))
                ReShow();
        });
    });
    miGroupAddTraits = pmTools->addAction(QStringLiteral("Group Add Traits..."));
    miGroupAddTraits->setObjectName(QStringLiteral("miGroupAddTraits"));
    connect(miGroupAddTraits, &QAction::triggered, this, [this] {
        if (!Query()->Active() || Query()->IsEmpty() || FTransferredOutView)
            return;
        if (ScafoldCommands::OpenScreenFor(QStringLiteral("Group Add Traits"), ScafoldCommands::Screen<"ShowTraitsDataEntry">(),
                                           {0}, QStringLiteral("TfmIARMain.GroupAddTraits()"))
                .toBool())
            Trapped("TfmIARMain.GroupAddTraits()", [&] { ReShow(); });
    });
    miGenerateBreedIndexes = pmTools->addAction(QStringLiteral("Generate Breed Indexes..."));
    miGenerateBreedIndexes->setObjectName(QStringLiteral("miGenerateBreedIndexes"));
    connect(miGenerateBreedIndexes, &QAction::triggered, this, [this] {
        if (FTransferredOutView)
            return;
        Trapped("TfmIARMain.GenerateBreedIndexes()", [&] {
            BreedIndexRun::GenerateBreedIndexes(windowTitle());
            ReShow();
        });
    });
    miDetachAnimals = pmTools->addAction(QStringLiteral("Detach Animals from Mobs..."));
    miDetachAnimals->setObjectName(QStringLiteral("miDetachAnimals"));
    miDeleteAnimal = pmTools->addAction(QStringLiteral("Delete Animal..."));
    miDeleteAnimal->setObjectName(QStringLiteral("miDeleteAnimal"));
    miGroupDeleteAnimals = pmTools->addAction(QStringLiteral("Group Delete Animals..."));
    miGroupDeleteAnimals->setObjectName(QStringLiteral("miGroupDeleteAnimals"));
    connect(miDetachAnimals, &QAction::triggered, this,
            [this] { Trapped("TfmIARMain.DetachAnimals()", [&] { RunGroupAction(GroupActions::gmDetach); }); });
    connect(miGroupDeleteAnimals, &QAction::triggered, this,
            [this] { Trapped("TfmIARMain.GroupDeleteAnimals()", [&] { RunGroupAction(GroupActions::gmDelete); }); });
    QAction *miTraitsSetup = pmTools->addAction(QStringLiteral("Traits, Tasks, Weights, Breed Values and Indexes..."));
    miTraitsSetup->setObjectName(QStringLiteral("miTraitsSetup"));
    connect(miTraitsSetup, &QAction::triggered, this,
            [this] { Trapped("TfmIARMain.TraitsSetup()", [&] { Pages->ShowTraitsSetup(0); }); });
    miResetAllFlags = pmTools->addAction(QStringLiteral("Reset All Flags"));
    miResetAllFlags->setObjectName(QStringLiteral("miResetAllFlags"));
    QAction *miRecalculateWhereabouts = pmTools->addAction(QStringLiteral("Recalculate Animals Whereabouts..."));
    miRecalculateWhereabouts->setObjectName(QStringLiteral("miRecalculateWhereabouts"));
    connect(miRecalculateWhereabouts, &QAction::triggered, this, [this] {
        VekMessage::ShowMessageBox(QStringLiteral("Recalculate Whereabouts"), QStringLiteral("Important"),
                                   QStringLiteral("We strongly recommend that you backup your data before proceeding."),
                                   5, 0);
        if (ScafoldCommands::OpenScreenFor(QStringLiteral("Recalculate Animal Whereabouts"),
                                           ScafoldCommands::Screen<"RecalculateAllWhereabouts">(), {0},
                                           QStringLiteral("TfmIARMain.RecalculateWhereabouts()"))
                .toBool())
            Trapped("TfmIARMain.RecalculateWhereabouts()", [&] { ReShow(); });
    });
    miViewOrphanedRecords = pmTools->addAction(QStringLiteral("View Orphaned IAR Records..."));
    miViewOrphanedRecords->setObjectName(QStringLiteral("miViewOrphanedRecords"));
    connect(miViewOrphanedRecords, &QAction::triggered, this, [] {
        ScafoldCommands::OpenScreenFor(QStringLiteral("Orphaned IAR Job Records"),
                                       ScafoldCommands::Screen<"ShowOrphanedJobRecords">(), {},
                                       QStringLiteral("TfmIARMain.ViewOrphanedRecords()"));
    });
    pmTools->addSeparator();
    QAction *miColumns = pmTools->addAction(QStringLiteral("Show/Hide Columns..."));
    miColumns->setObjectName(QStringLiteral("miShowHideColumns"));
    connect(miColumns, &QAction::triggered, this,
            [this] { Trapped("TfmIARMain.ShowHideColumns()", [&] { ChooseColumns(); }); });
    miHighlightQuarantined = pmTools->addAction(QStringLiteral("Highlight Quarantined Animals"));
    miHighlightQuarantined->setObjectName(QStringLiteral("miHighlightQuarantined"));
    miHighlightQuarantined->setCheckable(true);
    connect(miDeleteAnimal, &QAction::triggered, this, [this] { Trapped("TfmIARMain.DeleteAnimal()", [&] { DeleteAnimal(); }); });
    connect(miResetAllFlags, &QAction::triggered, this,
            [this] { Trapped("TfmIARMain.ResetAllFlags()", [&] { ResetAllFlags(); }); });
    connect(miHighlightQuarantined, &QAction::toggled, this, [this] { grdAnimals->viewport()->update(); });
    connect(pmTools, &QMenu::aboutToShow, this, [this] { PrepareToolsMenu(); });
    connect(btnTools, &QPushButton::clicked, this, [this] {
        PrepareToolsMenu();
        pmTools->popup(btnTools->mapToGlobal(QPoint(0, btnTools->height())));
    });

    // The Reports menu, filled by the report screens.
    pmReports = new QMenu(ParentPanel);
    connect(pmReports, &QMenu::aboutToShow, this, [this] { PrepareReportsMenu(); });
    connect(btnReports, &QPushButton::clicked, this, [this] {
        PrepareReportsMenu();
        pmReports->popup(btnReports->mapToGlobal(QPoint(0, btnReports->height())));
    });
    AddReportItem(QStringLiteral("miAnimalList"), QStringLiteral("Animal List"), true, [this] {
        ScafoldCommands::OpenScreenFor(QStringLiteral("Animal List"), ScafoldCommands::Screen<"ShowAnimalListReport">(),
                                       {FShowStatement, FShowDescription}, QStringLiteral("TfmIARMain.AnimalList()"));
    });
    AddReportItem(QStringLiteral("miPregnancyReports"), QStringLiteral("Pregnancy Reports..."), true, [this] {
        QAction *checked = GetCheckedShowItem();
        ScafoldCommands::OpenScreenFor(QStringLiteral("Pregnancy Reports"), ScafoldCommands::Screen<"ShowPregnancyReports">(),
                                       {checked ? checked->data().toInt() : -1},
                                       QStringLiteral("TfmIARMain.PregnancyReports()"));
    });
    // "Predicted Parturition Report...", captioned by the program's words for birth groups.
    AddReportItem(QStringLiteral("miPredictedParturition"), QStringLiteral("Predicted Birth Group Report..."), true, [this] {
        QAction *checked = GetCheckedShowItem();
        ScafoldCommands::OpenScreenFor(QStringLiteral("Pregnancy Test Reports"),
                                       ScafoldCommands::Screen<"ShowPregnancyTestReports">(),
                                       {checked ? checked->data().toInt() : -1},
                                       QStringLiteral("TfmIARMain.PredictedParturitionReport()"));
    });
    AddReportItem(QStringLiteral("miActivitiesList"), QStringLiteral("Activities List..."), false, [] {
        ScafoldCommands::OpenScreenFor(QStringLiteral("Activities List"),
                                       ScafoldCommands::Screen<"ShowAnimalActivitiesReports">(), {},
                                       QStringLiteral("TfmIARMain.ActivitiesList()"));
    });
    AddReportItem(QStringLiteral("miPerformanceGroups"), QStringLiteral("Performance Group Listings..."), false, [this] {
        QAction *checked = GetCheckedShowItem();
        ScafoldCommands::OpenScreenFor(QStringLiteral("Performance Group Listings"),
                                       ScafoldCommands::Screen<"ShowPerformanceGroupListing">(),
                                       {checked ? checked->data().toInt() : -1},
                                       QStringLiteral("TfmIARMain.PerformanceGroupListings()"));
    });
    AddReportItem(QStringLiteral("miTraitsBrowse"), QStringLiteral("Traits && Weights Browse..."), false, [this] {
        QAction *checked = GetCheckedShowItem();
        ScafoldCommands::OpenScreenFor(QStringLiteral("Traits & Weights Browse"),
                                       ScafoldCommands::Screen<"ShowTraitBrowseSelect">(),
                                       {checked ? checked->data().toInt() : -1},
                                       QStringLiteral("TfmIARMain.TraitsWeightsBrowse()"));
    });
    AddReportItem(QStringLiteral("miDLWGReport"), QStringLiteral("Daily Liveweight Gain Report..."), false, [this] {
        QAction *checked = GetCheckedShowItem();
        ScafoldCommands::OpenScreenFor(QStringLiteral("Daily Liveweight Gain Report"),
                                       ScafoldCommands::Screen<"ShowDLWGReport">(),
                                       {checked ? checked->data().toInt() : -1},
                                       QStringLiteral("TfmIARMain.DailyLiveweightGainReport()"));
    });
    AddReportItem(QStringLiteral("miMissingInformation"), QStringLiteral("Animals with Missing Information..."), false,
                  [this] {
                      QAction *checked = GetCheckedShowItem();
                      ScafoldCommands::OpenScreenFor(QStringLiteral("Animals with Missing Information"),
                                                     ScafoldCommands::Screen<"ShowMissingInformationReports">(),
                                                     {checked ? checked->data().toInt() : -1},
                                                     QStringLiteral("TfmIARMain.MissingInformation()"));
                  });
    DetailsReportItems::AddTo(this);

    // The quick filter's field menu.
    pmQuickFilterField = new QMenu(ParentPanel);
    const struct {
        const char *Name, *Caption;
        int Tag;
    } fields[] = {{"miFieldVisualID", "Ear Tag/Visual ID", 0},
                  {"miFieldElectronicID", "Electronic ID", 5},
                  {"miFieldNickName", "Nick Name", 1}};
    auto *fieldGroup = new QActionGroup(this);
    for (const auto &f : fields) {
        QAction *a = pmQuickFilterField->addAction(QLatin1String(f.Caption));
        a->setObjectName(QLatin1String(f.Name));
        a->setData(f.Tag);
        a->setCheckable(true);
        a->setChecked(f.Tag == 0);
        fieldGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { ChooseQuickFilterField(a); });
    }
    connect(btnQuickFilterField, &QPushButton::clicked, this, [this] {
        pmQuickFilterField->popup(btnQuickFilterField->mapToGlobal(QPoint(0, btnQuickFilterField->height())));
    });
    tmQuickFilter = new QTimer(this);
    tmQuickFilter->setSingleShot(true);
    tmQuickFilter->setInterval(500);
    connect(tmQuickFilter, &QTimer::timeout, this,
            [this] { Trapped("TfmIARMain.QuickFilterTimer()", [&] { ApplyQuickFilter(); }); });
    connect(edQuickFilter, &QLineEdit::textChanged, this, [this] {
        tmQuickFilter->stop();
        tmQuickFilter->start();
    });

    // The grid and the detail area below a splitter.
    splDetails = new QSplitter(Qt::Vertical, ParentPanel);
    grdAnimals = new TDBGrid(splDetails);
    grdAnimals->setObjectName(QStringLiteral("grdAnimals"));
    FGrid = grdAnimals;
    grdAnimals->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection |
                           dgMultiSelect);
    grdAnimals->setToolTip(QStringLiteral("Right click on column title to sort"));
    FSource = std::make_unique<TDataSource>(FQuery.get());
    grdAnimals->SetDataSource(FSource.get());
    grdAnimals->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdAnimals->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &At) { ShowTitleMenu(At); });
    grdAnimals->viewport()->installEventFilter(this);
    grdAnimals->OnCalcCellColors = [this](TDBGrid *Grid, TField *, int, bool, TCellAttributes &Attributes) {
        if (!miHighlightQuarantined->isChecked() || !FQuery->Active() || FQuery->IsEmpty())
            return;
        TField *safe = FQuery->FindField(QStringLiteral("SafeDate"));
        if (safe && FQuery->ValueAt(Grid->CellRow(), safe).toDouble() > 0)
            Attributes.FontColor = Qt::red;
    };
    connect(grdAnimals, &QAbstractItemView::doubleClicked, this, [this] {
        if (!FQuery->Active() || FQuery->IsEmpty())
            return;
        if (FTransferredOutView)
            VekMessage::ShowMessageBox(kCaption, QStringLiteral("Transferred Out"),
                                       QStringLiteral("This animal has been transferred out and cannot be edited."), 5,
                                       0);
        else
            Trapped("TfmIARMain.EditCurrentAnimal()", [&] { EditCurrentAnimal(); });
    });

    pnlDetails = new QWidget(splDetails);
    pnlDetails->setMinimumHeight(kDetailsMinimum);
    auto *detailsLayout = new QVBoxLayout(pnlDetails);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    auto *strip = new QHBoxLayout;
    strip->addWidget(new QLabel(QStringLiteral("Visual ID:"), pnlDetails));
    lblCurrentVID = new QLabel(pnlDetails);
    lblCurrentVID->setObjectName(QStringLiteral("lblCurrentVID"));
    strip->addWidget(lblCurrentVID, 1);
    btnHideDetails = new QPushButton(QStringLiteral("Hide Animal Details"), pnlDetails);
    btnHideDetails->setObjectName(QStringLiteral("btnHideDetails"));
    strip->addWidget(btnHideDetails);
    detailsLayout->addLayout(strip);
    pcDetails = new QTabWidget(pnlDetails);
    pcDetails->setObjectName(QStringLiteral("pcDetails"));
    detailsLayout->addWidget(pcDetails, 1);
    splDetails->addWidget(grdAnimals);
    splDetails->addWidget(pnlDetails);
    splDetails->setStretchFactor(0, 1);
    connect(btnHideDetails, &QPushButton::clicked, this, [this] { ToggleDetails(); });
    connect(splDetails, &QSplitter::splitterMoved, this, [this] {
        btnHideDetails->setText(pnlDetails->height() <= kDetailsMinimum ? QStringLiteral("Show Animal Details")
                                                                        : QStringLiteral("Hide Animal Details"));
    });
    panelLayout->addWidget(splDetails, 1);

    auto *status = new QStatusBar(ParentPanel);
    // The status bar's panels exist before the pages, which write panel 2.
    status->setSizeGripEnabled(false);
    // The last panel holds " Not Sorted" or the sort's fields whole.
    for (int width : {200, 150, 150, 225, 80}) {
        auto *l = new QLabel(status);
        l->setMinimumWidth(width);
        l->setObjectName(QStringLiteral("stPanel%1").arg(StatusPanels.size()));
        status->addWidget(l, width == 80 ? 1 : 0);
        StatusPanels.append(l);
    }
    panelLayout->addWidget(status);
    Pages = new TIARDetailPages(this, pcDetails);
    lblStatus = Pages->OtherValues.value(QStringLiteral("Status"));
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setText(QStringLiteral(" Status"));

    // The sort menu of the column titles.
    pmSort = new QMenu(ParentPanel);
    miSortAscending = pmSort->addAction(QStringLiteral("Sort Ascending"));
    miSortDescending = pmSort->addAction(QStringLiteral("Sort Descending"));
    miNoSort = pmSort->addAction(QStringLiteral("No Sort"));
    pmSort->addSeparator();
    connect(pmSort->addAction(QStringLiteral("Select Columns...")), &QAction::triggered, this,
            [this] { Trapped("TfmIARMain.SelectColumns()", [&] { ChooseColumns(); }); });
    for (auto [a, tag] : {std::pair{miSortAscending, 1}, std::pair{miSortDescending, 2}, std::pair{miNoSort, 3}})
        connect(a, &QAction::triggered, this,
                [this, tag] { Trapped("TfmIARMain.SortClick()", [&] { SortByField(FTitleField, tag); }); });

    connect(btnClose, &QPushButton::clicked, this, [this] {
        Trapped("TfmIARMain.Close()", [&] {
            if (!FSettingsSaved)
                SaveColumnSettings();
            ConfigFiler::SetConfigInteger(1, QStringLiteral("ShowAnimalsMenuTag"), -1);
            Global::SetMainPanel(nullptr);
        });
    });
    connect(&DataChanges::Notifier(), &TDataChanges::ClientSwitched, this, [this] {
        if (Global::MainPanel() == ParentPanel)
            Trapped("TfmIARMain.ClientSwitched()", [&] { SetUp(); });
    });

    // Creation: the records start empty, the sort list and the highlight as the user left them.
    FClientSnapshot = AppContext::CurrentClientID;
    StatusPanels[0]->setText(QStringLiteral(" Number of Animals: 0"));
    miHighlightQuarantined->setChecked(ConfigFiler::GetConfigBoolean(2, QStringLiteral("SA_Quarantined1"), false));
    FSortList = AnimalRegister::LoadSortList();
    FQuery->SetDatabaseName(dbUtil::CurrentDataAlias);
    FQuery->AfterScroll = [this](TDataSet *) { AfterScroll(); };
    BuildWorkTableAndOpen(QStringLiteral("(AnimalID = -1)"), QString());

    Global::TDiaryView view;
    view.Kind = Global::dvOther;
    view.Form = this;
    view.ParentPanel = ParentPanel;
    view.Refresh = [this](quint8) { ReShow(); };
    view.OnHide = [this](QWidget *) {
        if (!FSettingsSaved)
            SaveColumnSettings();
        FQuery->Close();
    };
    Global::RegisterDiaryView(view);
}

TfmIARMain::~TfmIARMain()
{
    Global::UnregisterDiaryView(this);
    FQuery->AfterScroll = nullptr;
    // The docked panel (and the grid on it) may have gone with the main window already.
    if (FGrid)
        FGrid->SetDataSource(nullptr);
    try {
        AnimalRegister::SaveSortList(FSortList);
        ConfigFiler::SetConfigBoolean(2, QStringLiteral("SA_Quarantined1"), miHighlightQuarantined->isChecked());
    } catch (...) {
        // The settings store may already be gone at the program's end.
    }
}

QAction *TfmIARMain::ShowItem(int Tag) const
{
    for (QAction *a : agShowAnimals->actions())
        if (a->data().toInt() == Tag)
            return a;
    return nullptr;
}

QAction *TfmIARMain::GetCheckedShowItem() const
{
    return agShowAnimals->checkedAction();
}

int TfmIARMain::GetShownAnimalCount() const
{
    return FQuery->Active() ? FQuery->RecordCount() : 0;
}

QString TfmIARMain::PanelText(int Panel) const
{
    return StatusPanels.value(Panel) ? StatusPanels[Panel]->text() : QString();
}

void TfmIARMain::BuildWorkTableAndOpen(const QString &Condition, const QString &Join)
{
    FReShowing = true;
    FQuery->Close();
    FReShowing = false;
    AnimalRegister::BuildWorkTable(Condition, Join);
    FQuery->SetSQL(QStringLiteral("SELECT * FROM ") + AnimalRegister::IARMainTableName() + QLatin1Char(' ') +
                   AnimalRegister::OrderByClause(FSortList));
    dbUtil::SafeOpenDataset(FQuery.get());
    if (!FSettingsApplied)
        ApplyColumnSettings();
    ApplyLayout();
    SetFieldTexts();
    UpdateSortCaptions();
    Global::SetGridColumnsFromFields(FQuery.get(), grdAnimals);
    AfterScroll();
}

void TfmIARMain::ShowAnimals(QAction *Item, bool Keep)
{
    if (!Item)
        return;
    if (Pages)
        Pages->ForgetSetupLists();
    if (!Keep) {
        FQuickFilter.clear();
        const QSignalBlocker block(edQuickFilter);
        edQuickFilter->clear();
        FShowDescription.clear();
    }
    const int tag = Item->data().toInt();
    if (tag >= 0)
        ConfigFiler::SetConfigInteger(1, QStringLiteral("ShowAnimalsMenuTag"), tag);
    if (tag != AnimalRegister::stFilter)
        FTransferredOutView = false;
    if (tag == AnimalRegister::stFromCSV && !Keep) {
        int kind = 0;
        if (!SelectVIDFromCSVForm::SelectTags(nullptr, 0, true, kind, true, true, false))
            return;
    }
    AnimalRegister::TShowFilter filter;
    AnimalRegister::ShowItemFilter(tag, filter);
    if (tag == AnimalRegister::stFilter) {
        // A re-show repeats the last search without its dialog; a cancelled search keeps the animals shown.
        QString sql, description, transferredOut, transferredIn;
        if (!SearchAnimalForm::SearchForAnimal(sql, description, Keep, transferredOut, transferredIn)) {
            FTransferredOutView = false;
            return;
        }
        FTransferredOutView = !transferredOut.isEmpty();
        filter.Condition = AnimalRegister::TextAfterWhere(sql);
        FShowDescription = QStringLiteral("Filtered by ") + description;
    }
    FShowCondition = AnimalRegister::JoinConditions({filter.Condition, FQuickFilter});

    const auto finish = qScopeGuard([&] {
        FShowStatement = AnimalRegister::ReportStatement(filter.Join, FShowCondition);
        Global::ResetBusyCursor();
        grdAnimals->setFocus();
    });
    Global::BeginBusyCursor();
    Item->setChecked(true);
    if (FShowDescription.isEmpty())
        FShowDescription = Item->text().remove(QLatin1Char('&'));
    StatusPanels[3]->setText(QLatin1Char(' ') + FShowDescription);
    lblStatus->setText(QStringLiteral(" Status"));

    int current = 0;
    if (FQuery->Active() && !FQuery->IsEmpty())
        current = FQuery->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
    BuildWorkTableAndOpen(FShowCondition, filter.Join);
    if (current > 0 && !FQuery->Locate(QStringLiteral("AnimalID"), current))
        FQuery->First();
    StatusPanels[0]->setText(QStringLiteral(" Number of Animals: ") + QLocale(QLocale::English).toString(FQuery->RecordCount()));
    btnAddTransaction->setEnabled(FQuery->Active() && !FQuery->IsEmpty());
}

void TfmIARMain::ApplyQuickFilter()
{
    tmQuickFilter->stop();
    const int tag = btnQuickFilterField->property("Tag").toInt();
    if (AnimalRegister::QuickFilterField(tag).isEmpty())
        return;
    // A text the database cannot quote raises here, before anything changed.
    FQuickFilter = AnimalRegister::QuickFilterCondition(tag, edQuickFilter->text());
    ShowAnimals(GetCheckedShowItem(), true);
    edQuickFilter->setFocus();
    edQuickFilter->deselect();
    edQuickFilter->setCursorPosition(int(edQuickFilter->text().size()));
}

void TfmIARMain::ChooseQuickFilterField(QAction *Item)
{
    Item->setChecked(true);
    btnQuickFilterField->setText(Item->text());
    btnQuickFilterField->setProperty("Tag", Item->data());
    if (!edQuickFilter->text().isEmpty()) {
        tmQuickFilter->stop();
        tmQuickFilter->start();
    }
}

void TfmIARMain::SortByField(const QString &Field, int Tag)
{
    if (Field.isEmpty())
        return;
    AnimalRegister::ApplySortTag(FSortList, Field, Tag);
    ShowAnimals(GetCheckedShowItem(), true);
    if (!GetCheckedShowItem()) {
        // Nothing shown yet: the empty grid still takes the new order and captions.
        FQuery->Close();
        FQuery->SetSQL(QStringLiteral("SELECT * FROM ") + AnimalRegister::IARMainTableName() + QLatin1Char(' ') +
                       AnimalRegister::OrderByClause(FSortList));
        dbUtil::SafeOpenDataset(FQuery.get());
        SetFieldTexts();
        UpdateSortCaptions();
        Global::SetGridColumnsFromFields(FQuery.get(), grdAnimals);
    }
}

void TfmIARMain::ShowTitleMenu(const QPoint &At)
{
    const int column = grdAnimals->horizontalHeader()->logicalIndexAt(At);
    TField *field = column >= 0 ? grdAnimals->ColumnField(column) : nullptr;
    if (!field)
        return;
    FTitleField = field->FieldName();
    const bool rows = FQuery->Active() && !FQuery->IsEmpty();
    for (QAction *a : {miSortAscending, miSortDescending, miNoSort})
        a->setEnabled(rows);
    pmSort->popup(grdAnimals->horizontalHeader()->mapToGlobal(At));
}

void TfmIARMain::UpdateSortCaptions()
{
    QStringList texts;
    for (TField *f : FQuery->Fields()) {
        const QString base = AnimalRegister::UnsortedCaption(f->DisplayLabel());
        QString caption = base;
        for (qsizetype i = 0; i < FSortList.size(); ++i)
            if (FSortList[i].Field.compare(f->FieldName(), Qt::CaseInsensitive) == 0)
                caption = AnimalRegister::SortedCaption(base, FSortList[i].Direction, int(i) + 1);
        f->SetDisplayLabel(caption);
    }
    for (const AnimalRegister::TSortEntry &e : FSortList)
        if (TField *f = FQuery->FindField(e.Field))
            texts.append(QString(f->DisplayLabel()).replace(QLatin1Char('~'), QLatin1Char(' ')));
    StatusPanels[4]->setText(FSortList.isEmpty() ? QStringLiteral(" Not Sorted")
                                                 : QStringLiteral(" Sorted by ") + texts.join(QStringLiteral(", ")));
}

void TfmIARMain::ApplyColumnSettings()
{
    GridColumns::ApplyColumnSettings(FQuery.get());
    TakeLayout();
    grdAnimals->CheckBoxFields = {QStringLiteral("Flagged"), QStringLiteral("BLUP")};
    FSettingsApplied = true;
}

void TfmIARMain::TakeLayout()
{
    FLayout.clear();
    for (TField *f : FQuery->Fields()) {
        TFieldLayout layout;
        layout.Caption = AnimalRegister::UnsortedCaption(f->DisplayLabel());
        layout.Width = f->DisplayWidth();
        layout.Visible = f->Visible();
        layout.Tag = f->Tag();
        layout.Position = f->Index();
        FLayout.insert(f->FieldName().toLower(), layout);
    }
}

void TfmIARMain::ApplyLayout()
{
    QList<QPair<int, TField *>> order;
    for (TField *f : FQuery->Fields()) {
        const auto at = FLayout.constFind(f->FieldName().toLower());
        if (at == FLayout.constEnd()) {
            f->SetVisible(false);
            continue;
        }
        f->SetDisplayLabel(at->Caption);
        f->SetDisplayWidth(at->Width);
        f->SetVisible(at->Visible);
        f->SetTag(at->Tag);
        order.append({at->Position, f});
    }
    // Placing the fields in ascending order of their positions gives each its own.
    std::stable_sort(order.begin(), order.end(), [](const auto &A, const auto &B) { return A.first < B.first; });
    for (const auto &[position, f] : order)
        f->SetIndex(position);
}

QList<GridColumns::TGridColumn> TfmIARMain::GridColumnsShown() const
{
    QList<GridColumns::TGridColumn> columns;
    const int chars = qMax(1, grdAnimals->fontMetrics().averageCharWidth());
    QHeaderView *header = grdAnimals->horizontalHeader();
    for (int v = 0; v < grdAnimals->ColumnCount(); ++v) {
        const int c = header->logicalIndex(v);
        const TField *f = grdAnimals->ColumnField(c);
        if (!f)
            continue;
        columns.append({f->DisplayLabel(), qMax(1, grdAnimals->columnWidth(c) / chars)});
    }
    return columns;
}

void TfmIARMain::SaveColumnSettings()
{
    if (!FQuery->Active())
        return;
    GridColumns::SaveColumnSettings(FQuery.get(), GridColumnsShown());
    FSettingsSaved = true;
}

void TfmIARMain::SyncColumnWidths()
{
    if (!FQuery->Active())
        return;
    GridColumns::SyncColumnWidths(FQuery.get(), GridColumnsShown());
    for (TField *f : FQuery->Fields())
        FLayout[f->FieldName().toLower()].Width = f->DisplayWidth();
    FLayout[QStringLiteral("currentperformancegroup")].Visible = false;
}

bool TfmIARMain::ChooseColumns()
{
    if (!FSettingsApplied || !FQuery->Active())
        return false;
    TfmIARMainColumns chooser(this);
    static const QStringList never{QStringLiteral("vidtag"), QStringLiteral("vidnumber"), QStringLiteral("animalid"),
                                   QStringLiteral("vidyear"), QStringLiteral("currentperformancegroup")};
    TStringList names, captions;
    DetailColumns::GetAnimalDetailFields(names, false, true, nullptr, false, captions);
    QStringList offered;
    for (int i = 0; i < names.Count(); ++i)
        offered.append(names.Strings(i).toLower());
    for (TField *f : FQuery->Fields()) {
        const QString name = f->FieldName();
        if (never.contains(name.toLower()) || !offered.contains(name.toLower()))
            continue;
        QString caption;
        if (f->Tag() >= 1 && f->Tag() <= 3) {
            QString v2, v3, v4, v5;
            caption = ConfigFiler::GetConfigStringMultiple(4, QStringLiteral("LT_") + name, name, v2, v3, v4, v5);
            if (v2.compare(QStringLiteral("True"), Qt::CaseInsensitive) != 0)
                continue;
        } else if (GridColumns::IsSystemColumn(f)) {
            caption = DetailColumns::GetDefaultColumnCaption(name, QString(), false);
        } else if (f->Tag() == 5) {
            caption = f->DisplayLabel();
        } else
            continue;
        chooser.AddColumn(name, caption, f->Visible());
    }
    const bool ok = KeyForms::ShowModal(&chooser) == 1;
    // OK or Cancel, the ticks are taken and stored.
    for (const auto &[field, ticked] : chooser.Ticks())
        if (TField *f = FQuery->FindField(field))
            GridColumns::ApplyTick(f, ticked || field.compare(QStringLiteral("VisualID"), Qt::CaseInsensitive) == 0);
    TakeLayout();
    if (ok) {
        SyncColumnWidths();
        ApplyLayout();
        UpdateSortCaptions();
        Global::SetGridColumnsFromFields(FQuery.get(), grdAnimals);
    }
    FSettingsSaved = false;
    return ok;
}

void TfmIARMain::SetFieldTexts()
{
    if (TField *f = FQuery->FindField(QStringLiteral("Status")))
        f->OnGetText = [this](TField *Sender, QString &Text, bool) {
            Text = FQuery->IsEmpty() ? QString() : AnimalCodes::AnimalStatusText(Sender->IsNull() ? 0 : Sender->AsInteger());
        };
    if (TField *f = FQuery->FindField(QStringLiteral("Sex")))
        f->OnGetText = [](TField *Sender, QString &Text, bool) { Text = AnimalCodes::SexCodeToText(Sender->AsString()); };
    if (TField *f = FQuery->FindField(QStringLiteral("OffFarm")))
        f->OnGetText = [](TField *Sender, QString &Text, bool) {
            Text = Sender->IsNull() ? QString() : Sender->AsInteger() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
        };
}

void TfmIARMain::AfterScroll()
{
    const bool rows = FQuery->Active() && !FQuery->IsEmpty();
    lblCurrentVID->setText(rows ? FQuery->FieldByName(QStringLiteral("VisualID"))->AsString() : QString());
    // With no animal shown the status is empty: the label beside it already says "Status".
    lblStatus->setText(rows ? QLatin1Char(' ') + FQuery->FieldByName(QStringLiteral("Status"))->DisplayText()
                            : QString());
    for (QPushButton *b : {Pages->btnVIDHistory, Pages->btnEIDHistory, Pages->btnEditAnimal})
        b->setEnabled(rows);
    if (!FReShowing)
        Pages->AnimalChanged();
}

void TfmIARMain::UpdateSelectedCount()
{
    const qsizetype n = grdAnimals->SelectedRows().size();
    StatusPanels[1]->setText(QStringLiteral(" %1 Animal%2 Selected").arg(n).arg(n == 1 ? QString() : QStringLiteral("s")));
}

bool TfmIARMain::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == grdAnimals->viewport() &&
        (Event->type() == QEvent::MouseButtonRelease || Event->type() == QEvent::KeyRelease))
        UpdateSelectedCount();
    return QWidget::eventFilter(Watched, Event);
}

void TfmIARMain::PrepareToolsMenu()
{
    const bool rows = FQuery->Active() && !FQuery->IsEmpty();
    const bool external = rows && FQuery->FieldByName(QStringLiteral("OffFarm"))->AsInteger() != 0;
    TVekPermission *rights = UserCaps::Permissions();
    const bool admin = UserCaps::UserIsAdmin() || (rights && rights->GlobalRoles && rights->GlobalRoles->IARAdmin &&
                                                   rights->GlobalRoles->IARAdmin->WriteAllowed());
    miDeleteAnimal->setEnabled(rows && grdAnimals->SelectedRows().size() <= 1 && !external && !FTransferredOutView &&
                               admin);
    miGroupDeleteAnimals->setEnabled(admin && !FTransferredOutView);
    miGroupEdit->setEnabled(!FTransferredOutView);
    miGroupAddTraits->setEnabled(!FTransferredOutView);
    miGenerateBreedIndexes->setEnabled(!FTransferredOutView);
    miViewOrphanedRecords->setVisible(admin);
    miResetAllFlags->setEnabled(!FTransferredOutView);
    miHighlightQuarantined->setEnabled(!FTransferredOutView);
}

QAction *TfmIARMain::AddReportItem(const QString &Name, const QString &Caption, bool NeedsAnimals,
                                   std::function<void()> Run)
{
    QAction *a = pmReports->addAction(Caption);
    a->setObjectName(Name);
    a->setProperty("NeedsAnimals", NeedsAnimals);
    connect(a, &QAction::triggered, this, [Run, Name] { Trapped("TfmIARMain.Reports()", [&] { Run(); }); });
    btnReports->setVisible(true);
    return a;
}

void TfmIARMain::UpdateDetailsReportItem(const QString &PageCaption, bool Offered)
{
    if (QAction *a = pmReports->findChild<QAction *>(QStringLiteral("miDetailsReport"))) {
        a->setText(PageCaption + QStringLiteral(" for Selected Animal..."));
        a->setVisible(Offered);
    }
}

void TfmIARMain::PrepareReportsMenu()
{
    const bool rows = FQuery->Active() && !FQuery->IsEmpty();
    for (QAction *a : pmReports->actions())
        if (a->property("NeedsAnimals").toBool())
            a->setEnabled(rows);
}

void TfmIARMain::EditCurrentAnimal()
{
    if (!FQuery->Active() || FQuery->IsEmpty())
        return;
    const int id = FQuery->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
    const TField *client = FQuery->FindField(QStringLiteral("ClientID"));
    if (client && !client->IsNull() && client->AsInteger() != AppContext::CurrentClientID) {
        VekMessage::ShowMessageBox(QStringLiteral("Transferred Animal"), QStringLiteral("Problem"),
                                   QStringLiteral("This animal has been transferred in and cannot be edited."),
                                   VekMessage::mkWarning, VekMessage::taCenter);
        return;
    }
    if (SingleEditForm::EditSingleAnimal(id))
        RefreshCurrentAnimal();
}

void TfmIARMain::AddNewAnimal()
{
    const int id = SingleEditForm::AddSingleAnimal();
    if (id < 0)
        return;
    ReShow();
    FQuery->Locate(QStringLiteral("AnimalID"), id);
}

void TfmIARMain::RefreshCurrentAnimal()
{
    if (!FQuery->Active() || FQuery->IsEmpty())
        return;
    const int id = FQuery->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
    if (id <= 0)
        return;
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    AnimalRegister::RefreshWorkRow(id);
    FReShowing = true;
    FQuery->Close();
    FReShowing = false;
    dbUtil::SafeOpenDataset(FQuery.get());
    ApplyLayout();
    SetFieldTexts();
    UpdateSortCaptions();
    Global::SetGridColumnsFromFields(FQuery.get(), grdAnimals);
    if (!FQuery->Locate(QStringLiteral("AnimalID"), id))
        FQuery->First();
    AfterScroll();
}

bool TfmIARMain::CollectSelectedAnimals(int Mode)
{
    FSelected->Clear();
    const QList<int> rows = FQuery->Active() ? grdAnimals->SelectedRows() : QList<int>();
    if (rows.isEmpty()) {
        AnimalRegister::CollectWorkTableAnimals(Mode, *FSelected);
        return true;
    }
    const auto value = [this](int Row, const char *Field) {
        return FQuery->ValueAt(Row, FQuery->FieldByName(QLatin1String(Field)));
    };
    // Rows are kept sorted by Visual ID, as the list is keyed.
    std::vector<std::unique_ptr<TAnimalObj>> taken;
    for (int row : rows) {
        if (row < 0 || row >= FQuery->RecordCount())
            continue;
        const bool external = value(row, "OffFarm").toInt() != 0;
        const int mob = value(row, "MobID").toInt(), pdk = value(row, "PdkID").toInt();
        if ((Mode == 1 && external) || (Mode == 2 && mob == -99 && pdk == -99))
            continue;
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = value(row, "AnimalID").toInt();
        a->ElectronicID = SysUtils::LeftChars(value(row, "ElectronicID").toString(), 20);
        a->VisualID = SysUtils::LeftChars(value(row, "VisualID").toString(), 20);
        a->OtherID = SysUtils::LeftChars(value(row, "OtherID").toString(), 20);
        a->NickName = SysUtils::LeftChars(value(row, "NickName").toString(), 25);
        a->NLISID = value(row, "NLISID").toString();
        a->Tattoo = SysUtils::LeftChars(value(row, "Tattoo").toString(), 20);
        a->SetSexText(value(row, "Sex").toString());
        a->Selected = true;
        a->SAID = 0;
        if (Mode == 1) {
            a->MobID = mob;
            a->PdkID = pdk;
        }
        taken.push_back(std::move(a));
    }
    std::sort(taken.begin(), taken.end(), [](const auto &A, const auto &B) { return A->VisualID < B->VisualID; });
    for (auto &a : taken)
        FSelected->Add(std::move(a));
    return false;
}

void TfmIARMain::RunLivestockActivity(int RecordKind, bool Fixed)
{
    if (!FQuery->Active() || FQuery->IsEmpty())
        return;
    grdAnimals->setUpdatesEnabled(false);
    const bool fellBack = CollectSelectedAnimals(0);
    const auto finish = [this, fellBack] {
        if (fellBack)
            FSelected->Clear();
        else
            RestoreSelection();
        grdAnimals->setUpdatesEnabled(true);
    };
    try {
        LivestockActivity::RunForAnimals(*FSelected, RecordKind, Fixed);
        ReShow();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TfmIARMain::RunGroupAction(int Mode)
{
    if (Mode == GroupActions::gmDelete) {
        PrepareToolsMenu();
        if (!miGroupDeleteAnimals->isEnabled())
            return;
    }
    const bool fellBack = CollectSelectedAnimals(Mode);
    const auto clear = qScopeGuard([this] { FSelected->Clear(); });
    const bool changed = Mode == GroupActions::gmDelete ? GroupActionForm::DeleteAnimals(FSelected.get(), fellBack)
                                                        : GroupActionForm::DetachAnimals(FSelected.get(), fellBack);
    if (changed)
        ReShow();
}

void TfmIARMain::RestoreSelection()
{
    if (FQuery->Active()) {
        TField *vid = FQuery->FieldByName(QStringLiteral("VisualID"));
        int last = -1;
        for (int i = 0; i < FSelected->Count(); ++i)
            for (int r = 0; r < FQuery->RecordCount(); ++r)
                if (FQuery->ValueAt(r, vid).toString().compare(FSelected->Items(i)->VisualID, Qt::CaseInsensitive) == 0) {
                    grdAnimals->SetRowSelected(r, true);
                    last = r;
                    break;
                }
        if (last >= 0)
            FQuery->SetRecNo(last + 1);
    }
    FSelected->Clear();
}

void TfmIARMain::DeleteAnimal()
{
    if (!FQuery->Active() || FQuery->IsEmpty())
        return;
    PrepareToolsMenu();
    if (!miDeleteAnimal->isEnabled())
        return;
    const int id = FQuery->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
    const QString vid = FQuery->FieldByName(QStringLiteral("VisualID"))->AsString();
    if (AnimalRegister::AnimalHasJobs(id)) {
        if (VekMessage::AskYesNoCancel(
                kCaption, QStringLiteral("Delete"),
                QStringLiteral("WARNING: \"%1\" has livestock transactions recorded against it. Deleting this animal "
                               "will remove it from any transactions recorded for it.\r\n\r\nDo you want to delete "
                               "this animal?")
                    .arg(vid),
                0, 0) != 6)
            return;
        if (VekMessage::AskYesNoCancel(kCaption, QStringLiteral("Important"),
                                       QStringLiteral("We strongly recommend that you backup your data before "
                                                      "proceeding.\r\n\r\nDelete animal?"),
                                       0, 0) != 6)
            return;
    } else if (VekMessage::AskYesNoCancel(kCaption, QStringLiteral("Delete"),
                                          QStringLiteral("Do you want to delete animal \"%1\"?").arg(vid), 4, 0) != 6)
        return;
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    if (AnimalLifeCycle::DeleteAnimal(id)) {
        AnimalLifeCycle::SetVIDListAssignment(vid, false, 0);
        ReShow();
    }
}

void TfmIARMain::ResetAllFlags()
{
    if (VekMessage::AskYesNoCancel(kCaption, QStringLiteral("Confirm"),
                                   QStringLiteral("Do you want to reset flags for ALL animals?"), 4, 0) != 6)
        return;
    dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET Flagged = 0"));
    ReShow();
}

void TfmIARMain::ToggleDetails()
{
    const int total = splDetails->height();
    const int details = btnHideDetails->text() == QLatin1String("Hide Animal Details") ? kDetailsMinimum : kDetailsShown;
    splDetails->setSizes({qMax(0, total - details), details});
    btnHideDetails->setText(details <= kDetailsMinimum ? QStringLiteral("Show Animal Details")
                                                       : QStringLiteral("Hide Animal Details"));
}

void TfmIARMain::SetUp()
{
    if (FClientSnapshot != AppContext::CurrentClientID) {
        FClientSnapshot = AppContext::CurrentClientID;
        ReShow();
    } else if (GetCheckedShowItem())
        ReShow();
}

namespace IARMainForm {

TfmIARMain *Instance()
{
    return g_window;
}

TfmIARMain *Window()
{
    if (!g_window) {
        // A window of its own, hidden: only its panel is shown, docked in the main window.
        g_window = new TfmIARMain();
        g_window->hide();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_window.data(), [] { delete g_window.data(); });
    }
    return g_window;
}

void ShowAnimalRegister(bool Embedded)
{
    QWidget *main = Global::MainForm();
    if (main && !main->isEnabled())
        return;
    if (main)
        main->setEnabled(false);
    const auto enable = qScopeGuard([main] {
        if (main)
            main->setEnabled(true);
        Global::ResetBusyCursor();
    });
    TfmIARMain *w = Window();
    Global::BeginBusyCursor();
    w->SetUp();
    if (Embedded)
        Global::SetMainPanel(w->ParentPanel);
    else
        w->show();
    w->btnAddTransaction->setEnabled(false);
}

} // namespace IARMainForm
