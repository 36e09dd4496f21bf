// The register's livestock job pages: the current animal's matings, pregnancy tests, movements, supplementary
// feedings and veterinary tasks; adding starts the livestock activity wizard for the chosen animals, editing opens
// the row's job in the livestock job editor.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalHistory.h"
#include "vek/animals/DetailRecords.h"
#include "vek/animals/forms/IARDetailPages.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/animals/forms/LivestockActivity.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListFill.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Builds the five livestock job pages, loads them for the current animal and opens a row's job for
// editing. BuildJobPages creates the widgets and their handlers; JobPageChanged then loads a
// page's list through AnimalHistory and calls the matching Fill method. Record i goes to grid row
// i + 1, with a pointer to it in the row's first cell. EditJobRow and the quarantine highlight get
// the record back through that pointer, so the lists must keep their objects for as long as the
// rows refer to them. The two filters store a query condition that the next load of their page
// uses.
const QColor kBlue = Qt::blue, kRed = Qt::red;
// Day number of 1 January 1970: matings on or before it show "-".
constexpr double kEpoch = 25569;

// Two decimals, with a minus sign after the dollar sign: 12.5 gives $12.50 and -3 gives $-3.00.
QString Money(double Value)
{
    return QString::asprintf("$%.2f", Value);
}

// The unit follows without a space, so 1.5 with unit kg gives 1.50kg; an empty unit leaves the
// bare number.
QString Rate(double Value, const QString &Unit)
{
    return QString::asprintf("%.2f", Value) + Unit;
}

// The comparison is strict, so a date equal to After gives the dash. With kEpoch, 25569 shows "-"
// and 25570 shows a date; with 0, an unset date of 0 shows "-".
QString DateOrDash(TDateTime Date, double After)
{
    return Date > After ? SysUtils::DateToStr(Date) : QStringLiteral("-");
}

} // namespace

// The helpers buttons and importTests capture this method's locals by reference, so they may be
// used only during this call. The handlers they connect run later and therefore hold copies.
void TIARDetailPages::BuildJobPages()
{
    // Wraps a handler so that it runs inside Guarded. Work is copied into the returned function,
    // but Routine is kept as a bare pointer, so pass a string literal.
    const auto guarded = [](const char *Routine, std::function<void()> Work) {
        return [Routine, Work] { RegisterFormUtils::Guarded(Routine, Work); };
    };
    // Read from the palette once; the shading functions below hold copies, so a later palette
    // change does not reach them.
    const QColor shade = Pages->palette().color(QPalette::AlternateBase);
    // Add and Edit buttons of a page; Edit also on a double-click of a row.
    const auto buttons = [&](int Page, QWidget *W, QBoxLayout *Bar, int RecordKind, const QList<TRecordGrid *> &Grids) {
        auto *add = new QPushButton(Page == pgVetTasks ? QStringLiteral("&Add") : QStringLiteral("&Add..."), W);
        add->setObjectName(QStringLiteral("btnJobAdd%1").arg(Page));
        auto *edit = new QPushButton(QStringLiteral("&Edit..."), W);
        edit->setObjectName(QStringLiteral("btnJobEdit%1").arg(Page));
        Bar->addWidget(add);
        Bar->addWidget(edit);
        // Kept by page number so that JobPageChanged can enable or hide the buttons and the
        // veterinary page can find its Add button.
        JobAddButtons.insert(Page, add);
        JobEditButtons.insert(Page, edit);
        // A RecordKind of 0 leaves Add unconnected here. The veterinary page uses this, because
        // its Add pops up a menu that is connected further down.
        if (RecordKind > 0)
            connect(add, &QPushButton::clicked, this, guarded("TfmIARMain.RunLivestockActivity()", [this, RecordKind] {
                        FOwner->RunLivestockActivity(RecordKind, true);
                    }));
        connect(edit, &QPushButton::clicked, this,
                guarded("TfmIARMain.EditLivestockJob()", [this, Page] { EditJobRow(Page); }));
        // Matings are left out. The feeding and veterinary pages pass an empty list, as their
        // grids do not exist yet when this runs, and set OnDoubleClick themselves once the grids
        // are made.
        if (Page != pgMatings)
            for (TRecordGrid *g : Grids)
                g->OnDoubleClick = [this, Page] {
                    RegisterFormUtils::Guarded("TfmIARMain.EditLivestockJob()", [&] { EditJobRow(Page); });
                };
    };

    // Matings: the grid of the animal's sex.
    QWidget *matings = AddPage(pgMatings, QStringLiteral("Matings"));
    auto *matingsLayout = new QVBoxLayout(matings);
    auto *matingsBar = new QHBoxLayout;
    lblNoMatings = new QLabel(QStringLiteral("No Mating Information for Animals with Unknown Sex"), matings);
    lblNoMatings->setObjectName(QStringLiteral("lblNoMatings"));
    // The last two columns of this grid and of grdMatingsF are in opposite order: Sire Out Date
    // then Season here, Season then Sire Out Date there. FillMatings writes columns 3 and 4 to
    // match, so change titles and filling together.
    grdMatingsM = new TRecordGrid({QStringLiteral("Date"), QStringLiteral("Dam Visual ID (if mated pair and ID known)"),
                                   QStringLiteral("Mating Type"), QStringLiteral("Sire Out Date"), QStringLiteral("Season")},
                                  0, matings);
    grdMatingsM->setObjectName(QStringLiteral("grdMatingsM"));
    grdMatingsM->RightAligned = {2};
    grdMatingsM->CellColour = [](int Col, int) { return Col == 3 ? kBlue : QColor(); };
    grdMatingsF = new TRecordGrid({QStringLiteral("Date"), QStringLiteral("Sire Visual ID (if known)"),
                                   QStringLiteral("Mating Type"), QStringLiteral("Season"),
                                   QStringLiteral("Sire Out Date (if known)")},
                                  4, matings);
    grdMatingsF->setObjectName(QStringLiteral("grdMatingsF"));
    grdMatingsF->CellColour = [](int Col, int) { return Col == 2 ? kBlue : Col == 3 || Col == 5 ? kRed : QColor(); };
    for (TRecordGrid *g : {grdMatingsM, grdMatingsF}) {
        g->SetColWidths(1, 260);
        // Shades the cell when the mate's visual ID is missing. The Objects test keeps a blank row
        // without a record unshaded, and g is captured by value so that each grid tests its own
        // cells.
        g->CellShade = [g, shade](int Col, int Row) {
            return Col == 1 && g->Cells(1, Row).isEmpty() && g->Objects(0, Row) ? shade : QColor();
        };
    }
    buttons(pgMatings, matings, matingsBar, LivestockActivity::rkMating, {});
    // The pregnancy test file import of the animal file screens, reached by name.
    const auto importTests = [&](QWidget *W, QBoxLayout *Bar, const char *Name, QAction *&Item) {
        auto *menu = new QMenu(W);
        // Item refers to the caller's member, so the same code sets miImportPregTestsM on one page
        // and miImportPregTestsT on the other.
        Item = menu->addAction(QStringLiteral("Import Pregnancy Tests..."));
        Item->setObjectName(QLatin1String(Name));
        connect(Item, &QAction::triggered, this, [] {
            ScafoldCommands::OpenScreenFor(QStringLiteral("Import Pregnancy Tests"),
                                           ScafoldCommands::Screen<"ShowAnimalImport">(), {3},
                                           QStringLiteral("TfmIARMain.ImportPregnancyTests()"));
        });
        QPushButton *tools = ToolsButton(W, menu);
        Bar->addWidget(tools);
        return tools;
    };
    btnMatingTools = importTests(matings, matingsBar, "miImportPregTestsM", miImportPregTestsM);
    matingsBar->addStretch(1);
    matingsLayout->addLayout(matingsBar);
    matingsLayout->addWidget(lblNoMatings);
    matingsLayout->addWidget(grdMatingsM, 1);
    matingsLayout->addWidget(grdMatingsF, 1);

    // Pregnancy tests.
    QWidget *tests = AddPage(pgPregnancyTests, QStringLiteral("Pregnancy Tests"));
    auto *testsLayout = new QVBoxLayout(tests);
    auto *testsBar = new QHBoxLayout;
    grdPregTests = new TRecordGrid({QStringLiteral("Date"), QStringLiteral("Pregnant?"), QStringLiteral("Embryos"),
                                    QStringLiteral("Season"), QStringLiteral("Predicted Birth Date"),
                                    QStringLiteral("Time of Parturition")},
                                   0, tests);
    grdPregTests->setObjectName(QStringLiteral("grdPregTests"));
    buttons(pgPregnancyTests, tests, testsBar, LivestockActivity::rkPregnancyTest, {grdPregTests});
    btnTestTools = importTests(tests, testsBar, "miImportPregTestsT", miImportPregTestsT);
    testsBar->addStretch(1);
    testsLayout->addLayout(testsBar);
    testsLayout->addWidget(grdPregTests, 1);

    // Movements.
    QWidget *moves = AddPage(pgMovements, QStringLiteral("Movements"));
    auto *movesLayout = new QVBoxLayout(moves);
    auto *movesBar = new QHBoxLayout;
    grdMovements = new TRecordGrid({QStringLiteral("Date"), QStringLiteral("From Mob"), QStringLiteral("From Paddock"),
                                    QStringLiteral("To Mob"), QStringLiteral("To Paddock"), QStringLiteral("Other Party"),
                                    QStringLiteral("Comment")},
                                   0, moves);
    grdMovements->setObjectName(QStringLiteral("grdMovements"));
    grdMovements->SetColWidths(6, 220);
    grdMovements->CellColour = [](int Col, int) { return Col == 5 ? kBlue : QColor(); };
    // Blank cells of a movement are shaded, except column 5, Other Party. The Objects test leaves
    // rows without a record plain.
    grdMovements->CellShade = [this, shade](int Col, int Row) {
        return Col != 5 && grdMovements->Objects(0, Row) && grdMovements->Cells(Col, Row).isEmpty() ? shade : QColor();
    };
    buttons(pgMovements, moves, movesBar, LivestockActivity::rkMovement, {grdMovements});
    movesBar->addStretch(1);
    movesLayout->addLayout(movesBar);
    movesLayout->addWidget(grdMovements, 1);

    // Supplementary feedings with their totals and the consumable filter.
    QWidget *feeds = AddPage(pgSuppFeeds, QStringLiteral("Supplementary Feedings"));
    auto *feedsLayout = new QVBoxLayout(feeds);
    auto *feedsBar = new QHBoxLayout;
    buttons(pgSuppFeeds, feeds, feedsBar, LivestockActivity::rkSuppFeed, {});
    auto *consumableLabel = new QLabel(QStringLiteral("F&ilter by Consumable"), feeds);
    feedsBar->addWidget(consumableLabel);
    cbConsumableFilter = new QComboBox(feeds);
    consumableLabel->setBuddy(cbConsumableFilter);
    cbConsumableFilter->setObjectName(QStringLiteral("cbConsumableFilter"));
    cbConsumableFilter->setMinimumWidth(200);
    // The item data 0 stands for no filter, as ChooseConsumableFilter makes a condition only from
    // an ID above 0.
    cbConsumableFilter->addItem(QStringLiteral("All"), 0);
    {
        // The list is read here, while the page is built; choosing a filter does not read it
        // again. The name becomes the item's text and ConID its data.
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Consumable, ConID FROM Consumables WHERE (ActivityID=1) AND (CurrentlyInUse<>0) AND "
                           "(Type=:Type)"),
            {{QStringLiteral("Type"), 32}});
        for (q->First(); !q->Eof(); q->Next())
            cbConsumableFilter->addItem(q->Field(0)->AsString(), q->Field(1)->AsInteger());
        // The sort moves each item together with its data and may take All from the first place: a
        // consumable named Acid would stand before it. All is therefore selected by its text and
        // not by index 0.
        cbConsumableFilter->model()->sort(0);
        cbConsumableFilter->setCurrentIndex(cbConsumableFilter->findText(QStringLiteral("All")));
    }
    feedsBar->addWidget(cbConsumableFilter);
    feedsBar->addStretch(1);
    feedsLayout->addLayout(feedsBar);
    grdSuppFeeds = new TRecordGrid({QStringLiteral("Consumable"), QStringLiteral("Method"), QStringLiteral("Date"),
                                    QStringLiteral("Rate/Head"), QStringLiteral("Labour Cost"), QStringLiteral("Feed Cost"),
                                    QStringLiteral("Total Cost")},
                                   2, feeds);
    grdSuppFeeds->setObjectName(QStringLiteral("grdSuppFeeds"));
    grdSuppFeeds->SetColWidths(0, 160);
    grdSuppFeeds->RightAligned = {3, 4, 5, 6};
    grdSuppFeeds->CellColour = [](int Col, int) { return Col == 3 ? kBlue : Col >= 4 ? kRed : QColor(); };
    grdSuppFeeds->OnDoubleClick = [this] {
        RegisterFormUtils::Guarded("TfmIARMain.EditLivestockJob()", [&] { EditJobRow(pgSuppFeeds); });
    };
    // The total has a grid of its own, so sorting the feedings cannot move it in among them.
    grdSuppTotals = new TRecordGrid({QString(), QStringLiteral("Labour Cost"), QStringLiteral("Feed Cost"),
                                     QStringLiteral("Total Cost")},
                                    0, feeds);
    grdSuppTotals->setObjectName(QStringLiteral("grdSuppTotals"));
    feedsLayout->addWidget(grdSuppFeeds, 1);
    feedsLayout->addWidget(grdSuppTotals);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so selecting
    // an item in code does not change the condition.
    connect(cbConsumableFilter, &QComboBox::activated, this, [this](int Index) {
        RegisterFormUtils::Guarded("TfmIARMain.ConsumableFilter()", [&] { ChooseConsumableFilter(Index); });
    });

    // Veterinary and manual tasks with their totals, the activity filter and the quarantine highlight.
    QWidget *vet = AddPage(pgVetTasks, QStringLiteral("Veterinary && Manual Tasks"));
    auto *vetLayout = new QVBoxLayout(vet);
    auto *vetBar = new QHBoxLayout;
    buttons(pgVetTasks, vet, vetBar, 0, {});
    pmVetAdd = new QMenu(vet);
    // In a menu text, a single ampersand marks the shortcut letter and a double one shows as one
    // ampersand.
    miAddVetTask = pmVetAdd->addAction(QStringLiteral("&Veterinary && Manual Task..."));
    miAddVetTask->setObjectName(QStringLiteral("miAddVetTask"));
    miAddShearing = pmVetAdd->addAction(QStringLiteral("&Shearing && Crutching..."));
    miAddShearing->setObjectName(QStringLiteral("miAddShearing"));
    // The button was put into the map by the buttons call above, so this lookup has to follow that
    // call.
    QPushButton *vetAdd = JobAddButtons.value(pgVetTasks);
    connect(vetAdd, &QPushButton::clicked, this, [this, vetAdd] { Global::PopupMenuBelowControl(pmVetAdd, vetAdd); });
    connect(miAddVetTask, &QAction::triggered, this, guarded("TfmIARMain.RunLivestockActivity()", [this] {
                FOwner->RunLivestockActivity(LivestockActivity::rkTreatment, true);
            }));
    connect(miAddShearing, &QAction::triggered, this, guarded("TfmIARMain.RunLivestockActivity()", [this] {
                FOwner->RunLivestockActivity(LivestockActivity::rkShearing, true);
            }));
    auto *activityLabel = new QLabel(QStringLiteral("F&ilter by Activity"), vet);
    vetBar->addWidget(activityLabel);
    cbActivityFilter = new QComboBox(vet);
    activityLabel->setBuddy(cbActivityFilter);
    cbActivityFilter->setObjectName(QStringLiteral("cbActivityFilter"));
    cbActivityFilter->setMinimumWidth(200);
    dBLists::FillLSActivities(cbActivityFilter, false);
    // All joins the activities before the sort, with 0 as its data, and is then found by its text
    // as in the consumable filter.
    cbActivityFilter->addItem(QStringLiteral("All"), 0);
    cbActivityFilter->model()->sort(0);
    cbActivityFilter->setCurrentIndex(cbActivityFilter->findText(QStringLiteral("All")));
    vetBar->addWidget(cbActivityFilter);
    chkHighlightQuarantine = new QCheckBox(QStringLiteral("Highlight Treatments Causing Quarantine"), vet);
    chkHighlightQuarantine->setObjectName(QStringLiteral("chkHighlightQuarantine"));
    // Set before toggled is connected, so restoring the saved choice neither writes it back nor
    // reaches the handler, which uses grdVetTasks, a grid not yet created at this point.
    chkHighlightQuarantine->setChecked(ConfigFiler::GetConfigBoolean(2, QStringLiteral("SA_Quarantined2"), false));
    vetBar->addWidget(chkHighlightQuarantine);
    vetBar->addStretch(1);
    vetLayout->addLayout(vetBar);
    grdVetTasks = new TRecordGrid({QStringLiteral("Activity"), QStringLiteral("Consumable"), QStringLiteral("Method"),
                                   QStringLiteral("Date"), QStringLiteral("Rate/Head"), QStringLiteral("Labour Cost"),
                                   QStringLiteral("Unit Cost"), QStringLiteral("Total Cost"), QStringLiteral("Safe Date")},
                                  3, vet);
    grdVetTasks->setObjectName(QStringLiteral("grdVetTasks"));
    grdVetTasks->SetColWidths(0, 140);
    grdVetTasks->SetColWidths(1, 140);
    grdVetTasks->RightAligned = {4, 5, 6, 7};
    grdVetTasks->CellColour = [](int Col, int) { return Col == 4 ? kBlue : Col >= 5 && Col <= 7 ? kRed : QColor(); };
    // A row is red as long as its safe date is today or later. Both sides are cut to whole days: a
    // safe date of 45000 still alerts at 45000.75 and stops at 45001. Rows without a record give a
    // null pointer and no alert.
    grdVetTasks->RowAlert = [this](int Row) {
        const auto *t = static_cast<const TVetManuTaskObj *>(grdVetTasks->Objects(0, Row));
        return t && chkHighlightQuarantine->isChecked() &&
               std::floor(t->SafeDate) >= std::floor(dbUtil::GetCurrentDateTime());
    };
    grdVetTasks->OnDoubleClick = [this] {
        RegisterFormUtils::Guarded("TfmIARMain.EditLivestockJob()", [&] { EditJobRow(pgVetTasks); });
    };
    grdVetTotals = new TRecordGrid({QString(), QStringLiteral("Labour Cost"), QStringLiteral("Unit Cost"),
                                    QStringLiteral("Total Cost")},
                                   0, vet);
    grdVetTotals->setObjectName(QStringLiteral("grdVetTotals"));
    vetLayout->addWidget(grdVetTasks, 1);
    vetLayout->addWidget(grdVetTotals);
    connect(cbActivityFilter, &QComboBox::activated, this, [this](int Index) {
        RegisterFormUtils::Guarded("TfmIARMain.ActivityFilter()", [&] { ChooseActivityFilter(Index); });
    });
    // The highlight changes only colours, so the grid is redrawn and not loaded again; RowAlert
    // reads the check box whenever it is asked about a row.
    connect(chkHighlightQuarantine, &QCheckBox::toggled, this, [this](bool On) {
        ConfigFiler::SetConfigBoolean(2, QStringLiteral("SA_Quarantined2"), On);
        grdVetTasks->InvalidateGrid();
    });
    // Runs last because both totals grids must exist. The word Total is written only here; the
    // Fill methods write columns 1 to 3 of that row and leave it in place.
    for (TRecordGrid *g : {grdSuppTotals, grdVetTotals}) {
        g->SetCells(0, 1, QStringLiteral("Total"));
        g->SetScrollBars(ssNone);
        g->setFixedHeight(46);
        g->SetColWidths(0, 160);
        g->RightAligned = {1, 2, 3};
    }
}

// Each load is followed by its Fill method, because the rows hold pointers to the list's objects
// and must be set to the present ones. The result says whether the page is a job page, not whether
// records were found.
bool TIARDetailPages::JobPageChanged(int Page)
{
    // The map returns null for a page that has no buttons, hence the test before each use.
    const auto rule = [this](int P) {
        for (QPushButton *b : {JobAddButtons.value(P), JobEditButtons.value(P)})
            if (b)
                b->setEnabled(!FOwner->TransferredOutView());
    };
    const int id = CurrentAnimalID();
    switch (Page) {
    case pgMatings: {
        const QString sex = CurrentField("Sex");
        // A single character is taken as a sex code and turned into its word; longer text is taken
        // to be the word already, so both forms of the field reach the same grid.
        const QString word = sex.size() == 1 ? AnimalCodes::SexCodeToText(sex) : sex;
        // Neuter animals share the male grid. Another word, or an empty field, makes both flags
        // false and shows only the label.
        const bool male = word == QLatin1String("Male") || word == QLatin1String("Neuter");
        const bool female = word == QLatin1String("Female");
        grdMatingsM->setVisible(male);
        grdMatingsF->setVisible(female);
        lblNoMatings->setVisible(!male && !female);
        for (QPushButton *b : {JobAddButtons.value(Page), JobEditButtons.value(Page)})
            b->setVisible(male || female);
        btnMatingTools->setVisible(female);
        // Without a usable sex nothing is loaded, and the hidden grids stay as they were. The
        // result is still true because the page has been dealt with.
        if (!male && !female)
            return true;
        AnimalHistory::LoadMatings(id, FMatings);
        FillMatings(male);
        rule(Page);
        // The rule above covers only the Add and Edit buttons, so the import item has to be set on
        // its own.
        miImportPregTestsM->setEnabled(!FOwner->TransferredOutView());
        return true;
    }
    case pgPregnancyTests:
        AnimalHistory::LoadPregnancyTests(id, FPregTests);
        FillPregTests();
        rule(Page);
        return true;
    case pgMovements:
        AnimalHistory::LoadMovements(id, FMovements);
        FillMovements();
        rule(Page);
        return true;
    case pgSuppFeeds:
        AnimalHistory::LoadSuppFeeds(id, FSuppFeeds, FConsumableCondition);
        FillSuppFeeds();
        rule(Page);
        return true;
    case pgVetTasks:
        AnimalHistory::LoadVetManuTasks(id, FVetTasks, FActivityCondition);
        FillVetTasks();
        rule(Page);
        return true;
    default:
        return false;
    }
}

// Male chooses both the grid and the mate: a male's rows show the dam's visual ID, a female's the
// sire's.
void TIARDetailPages::FillMatings(bool Male)
{
    TRecordGrid *g = Male ? grdMatingsM : grdMatingsF;
    // Asks for at least one row, so an animal without matings still has a blank row below the
    // titles. Row 0 holds the titles, which is why record i is written to row i + 1.
    g->ClearRecords(std::max(1, FMatings.Count()));
    for (int i = 0; i < FMatings.Count(); ++i) {
        TMatingsObj *m = FMatings.Objects(i);
        const int r = i + 1;
        g->SetCells(0, r, DateOrDash(m->TheDate, kEpoch));
        g->SetCells(1, r, Male ? m->DamVID : m->SireVID);
        g->SetCells(2, r, m->MatingType);
        if (Male) {
            g->SetCells(3, r, DateOrDash(m->OutDate, kEpoch));
            g->SetCells(4, r, m->MatingSeason);
        } else {
            g->SetCells(3, r, m->MatingSeason);
            g->SetCells(4, r, DateOrDash(m->OutDate, kEpoch));
        }
        // The row keeps the record itself and not its list index, so the record can still be found
        // after the rows have been sorted into another order.
        g->SetObjects(0, r, m);
    }
}

// Dates here are compared with 0 and not with kEpoch, so only a day number of 0 or less becomes a
// dash.
void TIARDetailPages::FillPregTests()
{
    grdPregTests->ClearRecords(std::max(1, FPregTests.Count()));
    for (int i = 0; i < FPregTests.Count(); ++i) {
        TPregTestObj *t = FPregTests.Objects(i);
        const int r = i + 1;
        grdPregTests->SetCells(0, r, DateOrDash(t->TheDate, 0));
        grdPregTests->SetCells(1, r, AnimalCodes::YesNoText(t->Pregnant));
        // The embryo count is shown only for a pregnant result; otherwise the cell is a dash,
        // whatever number Embryo holds.
        grdPregTests->SetCells(2, r, t->Pregnant ? QString::number(t->Embryo) : QStringLiteral("-"));
        grdPregTests->SetCells(3, r, t->MatingSeason.isEmpty() ? QStringLiteral("-") : t->MatingSeason);
        grdPregTests->SetCells(4, r, DateOrDash(t->PredictedBirthDate, 0));
        grdPregTests->SetCells(5, r, t->PredictedBirthGroup.isEmpty() ? QStringLiteral("-") : t->PredictedBirthGroup);
        grdPregTests->SetObjects(0, r, t);
    }
}

// Empty texts are written as they are, without a dash, because the shading set in BuildJobPages
// looks for blank cells.
void TIARDetailPages::FillMovements()
{
    grdMovements->ClearRecords(FMovements.Count());
    for (int i = 0; i < FMovements.Count(); ++i) {
        TMovementsObj *m = FMovements.Objects(i);
        const int r = i + 1;
        grdMovements->SetCells(0, r, DetailRecords::DateText(m->TheDate));
        grdMovements->SetCells(1, r, m->FromMob);
        grdMovements->SetCells(2, r, m->FromPdk);
        grdMovements->SetCells(3, r, m->ToMob);
        grdMovements->SetCells(4, r, m->ToPdk);
        grdMovements->SetCells(5, r, m->OtherParty);
        grdMovements->SetCells(6, r, m->MovementText);
        grdMovements->SetObjects(0, r, m);
    }
}

// The totals add up the stored amounts, not the rounded texts, so they can differ from the sum of
// the shown figures: three costs of 0.004 each show $0.00 but total $0.01. They cover just the
// loaded records, so a consumable filter narrows them too.
void TIARDetailPages::FillSuppFeeds()
{
    grdSuppFeeds->ClearRecords(FSuppFeeds.Count());
    double labour = 0, feed = 0, total = 0;
    for (int i = 0; i < FSuppFeeds.Count(); ++i) {
        TSuppFeedObj *f = FSuppFeeds.Objects(i);
        const int r = i + 1;
        grdSuppFeeds->SetCells(0, r, f->Consumable);
        grdSuppFeeds->SetCells(1, r, f->Method);
        grdSuppFeeds->SetCells(2, r, DetailRecords::DateText(f->TheDate));
        grdSuppFeeds->SetCells(3, r, Rate(f->RateHd, f->Unit));
        grdSuppFeeds->SetCells(4, r, Money(f->LabourCost));
        grdSuppFeeds->SetCells(5, r, Money(f->FeedCost));
        grdSuppFeeds->SetCells(6, r, Money(f->TotalCost));
        grdSuppFeeds->SetObjects(0, r, f);
        labour += f->LabourCost;
        feed += f->FeedCost;
        total += f->TotalCost;
    }
    // Written after the loop even when there are no feedings; the sums are then 0 and $0.00
    // replaces the figures of the animal shown before.
    grdSuppTotals->SetCells(1, 1, Money(labour));
    grdSuppTotals->SetCells(2, 1, Money(feed));
    grdSuppTotals->SetCells(3, 1, Money(total));
}

// Sums while filling, as FillSuppFeeds does, so the activity filter narrows these totals as well.
void TIARDetailPages::FillVetTasks()
{
    grdVetTasks->ClearRecords(FVetTasks.Count());
    double labour = 0, unit = 0, total = 0;
    for (int i = 0; i < FVetTasks.Count(); ++i) {
        TVetManuTaskObj *t = FVetTasks.Objects(i);
        const int r = i + 1;
        grdVetTasks->SetCells(0, r, t->Activity);
        grdVetTasks->SetCells(1, r, t->Consumable);
        grdVetTasks->SetCells(2, r, t->Method);
        grdVetTasks->SetCells(3, r, DetailRecords::DateText(t->TheDate));
        grdVetTasks->SetCells(4, r, Rate(t->RateHd, t->Unit));
        grdVetTasks->SetCells(5, r, Money(t->LabourCost));
        // The unit follows the cost after a slash, with "?" shown as Head. A cost of 2.5 gives
        // $2.50/Head for "?", $2.50/mL for mL and plain $2.50 for an empty unit.
        QString unitCost = Money(t->UnitCost);
        if (t->Unit == QLatin1String("?"))
            unitCost += QStringLiteral("/Head");
        else if (!t->Unit.isEmpty())
            unitCost += QLatin1Char('/') + t->Unit;
        grdVetTasks->SetCells(6, r, unitCost);
        grdVetTasks->SetCells(7, r, Money(t->TotalCost));
        grdVetTasks->SetCells(8, r, DetailRecords::DateText(t->SafeDate));
        grdVetTasks->SetObjects(0, r, t);
        labour += t->LabourCost;
        unit += t->UnitCost;
        total += t->TotalCost;
    }
    grdVetTotals->SetCells(1, 1, Money(labour));
    grdVetTotals->SetCells(2, 1, Money(unit));
    grdVetTotals->SetCells(3, 1, Money(total));
}

// The condition is stored even when another page is active, and the next load of the feedings uses
// it. An ID of 12 gives (ConID=12). An index without an item has no data, converts to 0 and clears
// the condition, just as All does.
void TIARDetailPages::ChooseConsumableFilter(int Index)
{
    const int id = cbConsumableFilter->itemData(Index).toInt();
    FConsumableCondition = id > 0 ? QStringLiteral("(ConID=%1)").arg(id) : QString();
    if (ActivePage() == pgSuppFeeds)
        PageChanged();
}

// Works like the consumable filter, but its condition goes to LoadVetManuTasks and names
// ActivityID.
void TIARDetailPages::ChooseActivityFilter(int Index)
{
    const int id = cbActivityFilter->itemData(Index).toInt();
    FActivityCondition = id > 0 ? QStringLiteral("(ActivityID=%1)").arg(id) : QString();
    if (ActivePage() == pgVetTasks)
        PageChanged();
}

// A row without a record ends the call silently on each page. Matings and pregnancy tests then ask
// for a positive job number, while movements, feedings and veterinary tasks check the
// transferred-out view and the record's business unit.
void TIARDetailPages::EditJobRow(int Page)
{
    const auto refuseNotEditable = [this] {
        VekMessage::ShowMessageBox(FOwner->windowTitle(), QStringLiteral("Edit Transaction"),
                                   QStringLiteral("This livestock transaction cannot be edited"), VekMessage::mkNote,
                                   VekMessage::taCenter);
    };
    switch (Page) {
    case pgMatings: {
        // A widget counts as visible only when its parents are visible too, so this choice works
        // while the matings page is showing. When the male grid is not visible, the female grid is
        // used.
        TRecordGrid *g = grdMatingsM->isVisible() ? grdMatingsM : grdMatingsF;
        const auto *m = static_cast<const TMatingsObj *>(g->CurrentObject());
        if (!m)
            return;
        if (m->JobNo <= 0)
            return refuseNotEditable();
        // Matings are opened under one fixed operation number, whereas feedings and veterinary
        // tasks pass the number stored in their record.
        FOwner->EditLivestockJob(1157, m->JobNo);
        return;
    }
    case pgPregnancyTests: {
        const auto *t = static_cast<const TPregTestObj *>(grdPregTests->CurrentObject());
        if (!t)
            return;
        if (t->JobNo < 1)
            return refuseNotEditable();
        FOwner->EditLivestockJob(1171, t->JobNo);
        return;
    }
    case pgMovements: {
        const auto *m = static_cast<const TMovementsObj *>(grdMovements->CurrentObject());
        // The order matters: the pointer is tested before it is read, and RefuseTransferredIn
        // comes last because it shows a message, while the first two tests end the call quietly.
        if (!m || FOwner->TransferredOutView() || RefuseTransferredIn(m->ClientID))
            return;
        // Has to come before the lookup below: -1 differs from 1153 and would otherwise go on to
        // the query.
        if (m->OperationID == -1) {
            VekMessage::ShowMessageBox(QStringLiteral("Current Record ..."), QStringLiteral("Sorry..."),
                                       QStringLiteral("The currently selected record is not editable"),
                                       VekMessage::mkError, VekMessage::taCenter);
            return;
        }
        int operation = 1153;
        // A record with operation 1153 needs no lookup. For another one the number comes from the
        // first LS_MobStats row of the job, and a job without a row gives -1, which is passed on
        // to EditLivestockJob.
        if (m->OperationID != 1153) {
            const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT ActivityID FROM LS_MobStats WHERE (JobNo = :JobNo)"),
                {{QStringLiteral("JobNo"), m->JobNo}});
            operation = q->IsEmpty() ? -1 : q->Field(0)->AsInteger();
        }
        FOwner->EditLivestockJob(operation, m->JobNo);
        return;
    }
    case pgSuppFeeds: {
        const auto *f = static_cast<const TSuppFeedObj *>(grdSuppFeeds->CurrentObject());
        if (!f || FOwner->TransferredOutView() || RefuseTransferredIn(f->ClientID))
            return;
        FOwner->EditLivestockJob(f->OperationID, f->JobNo);
        return;
    }
    case pgVetTasks: {
        const auto *t = static_cast<const TVetManuTaskObj *>(grdVetTasks->CurrentObject());
        if (!t || FOwner->TransferredOutView() || RefuseTransferredIn(t->ClientID))
            return;
        FOwner->EditLivestockJob(t->OperationID, t->JobNo);
        return;
    }
    default:
        return;
    }
}

// ---------------------------------------------------------------------------------------------------------------

void TfmIARMain::EditLivestockJob(int OperationID, int JobNo)
{
    // The animal's ID is read from the query's current row below, so a closed or empty query ends
    // the call before the editor opens.
    if (!FQuery->Active() || FQuery->IsEmpty())
        return;
    // Painting of the animal grid stays off while the editor is open and the list is refreshed.
    // The guard on the next line turns it on again however the method is left, including by an
    // exception.
    grdAnimals->setUpdatesEnabled(false);
    const auto resume = qScopeGuard([this] { grdAnimals->setUpdatesEnabled(true); });
    // The animals are shown again only when EditJob returns true. This runs before the guard ends,
    // so the grid is painted after the refresh and not during it.
    if (LivestockActivity::EditJob(OperationID, JobNo, FQuery->FieldByName(QStringLiteral("AnimalID"))->AsInteger(),
                                   windowTitle()))
        ShowAnimals(GetCheckedShowItem(), true);
}
