/*
 * Runs the dialog that picks and orders laboratory test items per page, the position being the
 * UserPick number: above 0 means chosen, 0 or NULL means available. On test pages a command goes
 * through RunCommand, writes UserPick at once and refills both grids from the database. On the
 * nutrient page moves change only the grids and set FNutrientsChanged; FormClose then writes what
 * the grids hold, so it has to run after the modal loop. ShowLabTestItemsSetup keeps that order:
 * build, ResolvePage, ShowPage, modal run, FormClose. PageChange sets the columns before filling,
 * since the row writer relies on the column count.
 */
#include "vek/lists/forms/fmSLWTest.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/forms/MasterItemDialogs.h"
#include "vek/lists/forms/SoilTestDepths.h"
#include "vek/lists/forms/fmSoilTestEdit.h"
#include "vek/db/Settings.h"
#include "vek/db/Context.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace LabTestItems;

namespace {

// One page's fixed texts. Table is placed directly into SQL as the table name and is also compared
// by RemoveGuides, so it must be the exact database name; TestName only completes the captions of
// the add and edit buttons.
struct TPageDef {
    const char *Caption;
    const char *Table;
    const char *TestName;
};
// The index here is the page index used by FPage, the tabs and PageVisibility, so a row can't be
// moved without changing those too. The nutrient row has no TestName because BuildPage gives that
// page its own button captions.
const TPageDef kPages[kPageCount] = {
    {"Soil Test Items", "SoilTest", "Soil"},    {"Leaf Test Items", "LeafTest", "Leaf"},
    {"Water Test Items", "WaterTest", "Water"}, {"Nutrient Removal Items", "MasterNutrients", ""},
    {"Sap Test Items", "SapTest", "Sap"},       {"Harvest Tests", "HarvestTests", "Harvest"},
    {"Salt Test Items", "SaltTest", "Salt"},    {"Virus Test Items", "VirusTest", "Virus"},
    {"Bud Dissections", "BudTest", "Bud"},
};

// Codes other than "T" and "N" give an empty string, which FillChosen uses as the sign to leave
// the bracketed type out of the caption.
QString TypeText(const QString &TextOrNum)
{
    if (TextOrNum == QLatin1String("T"))
        return QStringLiteral("Text");
    if (TextOrNum == QLatin1String("N"))
        return QStringLiteral("Num");
    return QString();
}

// The grid is created without a parent; the layout it is added to gives it one, which then owns
// it. Editing in cells is off, so grid texts change only through code, and single row selection
// lets the commands work on currentRow alone.
QTableWidget *MakeGrid(const char *Name)
{
    auto *grid = new QTableWidget;
    grid->setObjectName(QLatin1String(Name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    // The last column takes what is left of the client width.
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Writes as many cells as the grid has columns, not as many as there are texts. Surplus texts are
// dropped (a CA code when its column is hidden) and missing ones become empty cells, so an empty
// list makes a blank row. The items are new, so any Qt::UserRole data on the old ones is lost and
// has to be set again afterwards.
void SetRowTexts(QTableWidget *Grid, int Row, const QStringList &Texts)
{
    for (int c = 0; c < Grid->columnCount(); ++c)
        Grid->setItem(Row, c, new QTableWidgetItem(Texts.value(c)));
}

// A cell without an item reads as empty, as does a column that doesn't exist, such as column 1
// when the nutrient grids show no CA code.
QString CellText(QTableWidget *Grid, int Row, int Column)
{
    QTableWidgetItem *item = Grid->item(Row, Column);
    return item ? item->text() : QString();
}

// The grid holds one empty row when its list is empty.
bool GridEmpty(QTableWidget *Grid)
{
    // The blank placeholder row counts as no rows at all. Callers test this rather than rowCount()
    // == 0, or they would move, edit or save the placeholder as if it were an item.
    return Grid->rowCount() == 0 || (Grid->rowCount() == 1 && CellText(Grid, 0, 0).isEmpty());
}

void SelectRow(QTableWidget *Grid, int Row)
{
    if (Grid->rowCount() == 0)
        return;
    // Clamping lets callers pass the old row after a row has gone: with 4 rows left, 4 becomes 3,
    // and -1 becomes 0. The selection so stays near where the user was working.
    Row = std::clamp(Row, 0, Grid->rowCount() - 1);
    Grid->setCurrentCell(Row, 0);
    Grid->selectRow(Row);
}

} // namespace

namespace LabTestItems {

// Copies the program flags into a plain structure, so that PageVisibility depends on its argument
// alone and not on global state.
TLabTestOptions CurrentOptions()
{
    const ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    TLabTestOptions o;
    o.SoilTests = f.SoilTests;
    o.LeafTests = f.LeafTests;
    o.WaterTests = f.WaterTests;
    o.NutrientRemoval = f.NutrientRemoval;
    o.Sap = f.Sap;
    o.Crops = f.Crops;
    o.Perennial = f.Perennial;
    return o;
}

// One entry per page in the order of kPages. Nutrient removal and sap also need crops or
// perennials: with Sap on but Crops and Perennial both off, the sap page stays hidden. Pages 5 to
// 8 are built but not shown, whatever the options.
QList<bool> PageVisibility(const TLabTestOptions &Options)
{
    const bool cropping = Options.Crops || Options.Perennial;
    return {Options.SoilTests,
            Options.LeafTests,
            Options.WaterTests,
            Options.NutrientRemoval && cropping,
            Options.Sap && cropping,
            false,
            false,
            false,
            false};
}

// Returns the requested page if it is visible, else the next visible one after it. With leaf
// hidden and water visible, a request for 1 gives 2. The search doesn't wrap round: a request for
// 4 with sap hidden runs through 5 to 8 and throws, even if page 0 is visible. A negative request
// throws at once.
int ResolvePage(int Requested, const QList<bool> &Visible)
{
    // Each hidden page passes on to the next one, in page order only.
    int page = Requested;
    while (page >= 0 && page < kPageCount && !Visible.value(page))
        ++page;
    if (page < 0 || page >= kPageCount)
        throw Exception(QStringLiteral("Test Items page not available!?"));
    return page;
}

QString PageTable(int Page)
{
    return QLatin1String(kPages[Page].Table);
}

// Gives the position after the last chosen item: a highest UserPick of 7 gives 8, and a table
// whose items all have 0 gives 1. Results below 1 are raised to 1, because 0 would mean not
// chosen.
int GetNextUserPick(const QString &TableName)
{
    const int next = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT MAX(UserPick)+1 AS NextPick FROM ") + TableName, 0,
                                             dbUtil::CurrentDataAlias);
    return next > 0 ? next : 1;
}

bool CanWriteTestItems()
{
    return SoilTestDepths::CanWriteDepths();
}

} // namespace LabTestItems

// The write permission is read once here and holds for the life of the form; the command methods
// test FCanWrite again themselves.
TfrmSLWTest::TfrmSLWTest(QWidget *Parent) : T_KeyForm(Parent), FCanWrite(CanWriteTestItems())
{
    setObjectName(QStringLiteral("frmSLWTest"));
    setWindowTitle(QStringLiteral("Configure Laboratory Test Items"));
    SetHelpContext(15200);
    resize(720, 460);
    auto *layout = new QVBoxLayout(this);
    FPages = new QTabWidget;
    FPages->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(FPages, 1);
    // The pages have to exist before the lines below use them: BuildPage for the soil page creates
    // FDepths, and the tab indexes must match the page indexes.
    for (int p = 0; p < kPageCount; ++p)
        BuildPage(p);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    auto *help = new QPushButton(QStringLiteral("&Help"));
    auto *close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("btClose"));
    bar->addWidget(help);
    bar->addWidget(close);
    layout->addLayout(bar);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    const QList<bool> visible = PageVisibility(CurrentOptions());
    for (int p = 0; p < kPageCount; ++p)
        FPages->setTabVisible(p, visible[p]);
    FDepths->setVisible(!CompanySettings::IsPemberlo());
    // Connected only after the tabs are added and hidden, as both can change the current tab and
    // would otherwise fill pages during construction. The comparison with FCurrent skips changes
    // made by ShowPage, which sets FCurrent first and fills the page itself.
    connect(FPages, &QTabWidget::currentChanged, this, [this](int Index) {
        if (Index != FCurrent && Index >= 0) {
            FCurrent = Index;
            PageChange();
        }
    });
    if (!FCanWrite)
        Global::MakeFormReadOnly(this);
}

TfrmSLWTest::~TfrmSLWTest() = default;

// Builds one page's controls without reading data; the columns and rows come later from
// PageChange. It is called once per index, and the grids and buttons are kept in FPage[Index] for
// the command methods.
void TfrmSLWTest::BuildPage(int Index)
{
    TPage &page = FPage[Index];
    const TPageDef &def = kPages[Index];
    page.Table = QLatin1String(def.Table);
    page.TestName = QLatin1String(def.TestName);
    page.Tab = new QWidget;
    FPages->addTab(page.Tab, QLatin1String(def.Caption));
    auto *row = new QHBoxLayout(page.Tab);
    const bool nutrients = Index == tpNutrient;

    auto *left = new QVBoxLayout;
    auto *availableLabel = new QLabel(QStringLiteral("Available &Items List"));
    left->addWidget(availableLabel);
    page.Available = MakeGrid("grdAvailable");
    availableLabel->setBuddy(page.Available);
    left->addWidget(page.Available);
    row->addLayout(left, 1);

    // The move buttons share this container so that RunCommand can disable them together while a
    // command runs, without touching the enabled state set on each button.
    page.Buttons = new QWidget;
    auto *middle = new QVBoxLayout(page.Buttons);
    const auto button = [middle](const QString &Caption, const char *Name) {
        auto *b = new QPushButton(Caption);
        b->setObjectName(QLatin1String(Name));
        middle->addWidget(b);
        return b;
    };
    middle->addStretch();
    page.Add = button(QStringLiteral(">"), "btAdd");
    page.AddAll = button(QStringLiteral(">>"), "btAddAll");
    page.Remove = button(QStringLiteral("<"), "btRemove");
    page.RemoveAll = button(QStringLiteral("<<"), "btRemoveAll");
    page.Up = button(QStringLiteral("Move &Up"), "btUp");
    page.Down = button(QStringLiteral("Move &Down"), "btDown");
    middle->addStretch();
    row->addWidget(page.Buttons);

    auto *right = new QVBoxLayout;
    auto *chosenLabel = new QLabel(QStringLiteral("Chosen Items &List"));
    right->addWidget(chosenLabel);
    page.Chosen = MakeGrid("grdChosen");
    chosenLabel->setBuddy(page.Chosen);
    right->addWidget(page.Chosen);
    auto *edits = new QHBoxLayout;
    page.NewItem = new QPushButton(nutrients ? QStringLiteral("&Add Nutrient")
                                             : QStringLiteral("Add %1 Test Item").arg(page.TestName));
    page.EditItem = new QPushButton(nutrients ? QStringLiteral("&Edit Nutrient")
                                              : QStringLiteral("Edit %1 Test Item").arg(page.TestName));
    page.NewItem->setObjectName(QStringLiteral("btNewItem"));
    page.EditItem->setObjectName(QStringLiteral("btEditItem"));
    edits->addWidget(page.NewItem);
    edits->addWidget(page.EditItem);
    if (Index == tpSoil) {
        FDepths = new QPushButton(QStringLiteral("Maintain List of Test Depths..."));
        FDepths->setObjectName(QStringLiteral("btTestDepths"));
        edits->addWidget(FDepths);
        connect(FDepths, &QPushButton::clicked, this, [] { SoilTestDepths::ShowSoilTestDepths(); });
    }
    edits->addStretch();
    right->addLayout(edits);
    row->addLayout(right, 2);

    // The handlers carry no page index: the commands work on FCurrent, which is the page whose
    // button can be clicked.
    connect(page.Add, &QPushButton::clicked, this, [this] { AddSelected(); });
    connect(page.AddAll, &QPushButton::clicked, this, [this] { AddAll(); });
    connect(page.Remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(page.RemoveAll, &QPushButton::clicked, this, [this] { RemoveAll(); });
    connect(page.Up, &QPushButton::clicked, this, [this] { MoveUp(); });
    connect(page.Down, &QPushButton::clicked, this, [this] { MoveDown(); });
    connect(page.NewItem, &QPushButton::clicked, this, [this] { NewItem(); });
    connect(page.EditItem, &QPushButton::clicked, this, [this] { EditItem(); });
    // A double click doesn't pass through a button, so a disabled Add or Remove button doesn't
    // stop it. The command methods therefore check write permission and the blank placeholder row
    // themselves.
    connect(page.Available, &QTableWidget::cellDoubleClicked, this, [this] { AddSelected(); });
    connect(page.Chosen, &QTableWidget::cellDoubleClicked, this, [this] { RemoveSelected(); });
    // Filling a grid also changes its current cell and so fires this signal. The test keeps a page
    // that isn't the current one from updating its buttons.
    connect(page.Chosen, &QTableWidget::currentCellChanged, this, [this, Index] {
        if (Index == FCurrent)
            UpdateMoveButtons(FPage[Index]);
    });
    page.Available->installEventFilter(this);
    page.Chosen->installEventFilter(this);
}

// Works on the current page's two grids only, and only while the matching button is enabled.
// Returning true consumes the key, so the table doesn't also handle Space as a selection key.
bool TfrmSLWTest::eventFilter(QObject *Watched, QEvent *Event)
{
    // Space in a list moves its current item across, as a double click does.
    if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space && FCurrent >= 0) {
        if (Watched == FPage[FCurrent].Available && FPage[FCurrent].Add->isEnabled()) {
            AddSelected();
            return true;
        }
        if (Watched == FPage[FCurrent].Chosen && FPage[FCurrent].Remove->isEnabled()) {
            RemoveSelected();
            return true;
        }
    }
    return T_KeyForm::eventFilter(Watched, Event);
}

void TfrmSLWTest::ShowPage(int Page)
{
    if (FPages->currentIndex() == Page && FCurrent == Page) {
        PageChange();
        return;
    }
    // FCurrent is set before the tab changes, so the currentChanged handler finds the same index
    // and does nothing. The page is then filled once, by the call below, even when the tab was
    // already the current one.
    FCurrent = Page;
    FPages->setCurrentIndex(Page);
    PageChange();
}

// Recognises the nutrient page by address, so it must be given an element of FPage and not a copy.
// It has to run before rows are written, because SetRowTexts fills only the columns that exist.
void TfrmSLWTest::SetColumns(TPage &Page)
{
    const bool nutrients = &Page == &FPage[tpNutrient];
    QStringList available = nutrients ? QStringList{QStringLiteral("Nutrients"), QStringLiteral("CA Code")}
                                      : QStringList{QStringLiteral("Test Item"), QStringLiteral("Type")};
    QStringList chosen = nutrients ? QStringList{QStringLiteral("Selected Nutrients"), QStringLiteral("CA Code")}
                                   : QStringList{QStringLiteral("Selected Test Item"), QStringLiteral("Guide"),
                                                 QStringLiteral("CA Code")};
    // Headings are removed by their text. The CA code is the last column wherever it occurs, so
    // hiding it doesn't shift the indexes of the other columns.
    if (!AppContext::Current.Settings.ShowCACode) {
        available.removeAll(QStringLiteral("CA Code"));
        chosen.removeAll(QStringLiteral("CA Code"));
    }
    const auto apply = [](QTableWidget *Grid, const QStringList &Headings, int FirstWidth) {
        Grid->setColumnCount(Headings.size());
        Grid->setHorizontalHeaderLabels(Headings);
        // The last column stretches over what is left (the grid's header does it).
        for (int c = 0; c + 1 < Headings.size(); ++c)
            Grid->setColumnWidth(c, c == 0 ? FirstWidth : 70);
    };
    apply(Page.Available, available, 100);
    apply(Page.Chosen, chosen, 170);
}

// Reloads the current page from the database and selects the first row of both grids. The buttons
// come last because their state depends on the rows and on the current row.
void TfrmSLWTest::PageChange()
{
    TPage &page = FPage[FCurrent];
    SetColumns(page);
    FillAvailable(page);
    FillChosen(page);
    SelectRow(page.Available, 0);
    SelectRow(page.Chosen, 0);
    if (IsNutrientPage()) {
        UpdateNutrientButtons();
        return;
    }
    UpdateMoveButtons(page);
}

// Lists the items whose UserPick is 0 or NULL; both mean not chosen. Test items are later
// addressed by the name in column 0, nutrients carry their NutrientID in that cell's Qt::UserRole.
void TfrmSLWTest::FillAvailable(TPage &Page)
{
    Page.Available->setRowCount(0);
    const bool nutrients = &Page == &FPage[tpNutrient];
    const QString sql = nutrients ? QStringLiteral("Select NutrientID, Nutrient, CACode from MasterNutrients Where "
                                                   "(UserPick = 0) or (UserPick is Null) Order by Nutrient")
                                  : QStringLiteral("SELECT LongName, TextOrNum FROM %1 WHERE (UserPick = 0) OR "
                                                   "(UserPick IS NULL) ORDER BY LongName")
                                        .arg(Page.Table);
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const int row = Page.Available->rowCount();
        Page.Available->insertRow(row);
        if (nutrients) {
            SetRowTexts(Page.Available, row, {q->Field(1)->AsString(), q->Field(2)->AsString()});
            Page.Available->item(row, 0)->setData(Qt::UserRole, q->Field(0)->AsInteger());
        } else {
            SetRowTexts(Page.Available, row, {q->Field(0)->AsString(), TypeText(q->Field(1)->AsString())});
        }
    }
    const bool empty = Page.Available->rowCount() == 0;
    // An empty list still shows one blank row. The flag is taken before that row is added, so the
    // buttons follow the real number of items.
    if (empty) {
        Page.Available->insertRow(0);
        SetRowTexts(Page.Available, 0, {});
    }
    Page.Add->setEnabled(FCanWrite && !empty);
    Page.AddAll->setEnabled(FCanWrite && !empty);
    Page.NewItem->setEnabled(FCanWrite);
}

// Lists the chosen items by UserPick. On test pages Page.Picks is filled alongside the grid, so
// Picks[r] belongs to row r and holds the plain name and position; the nutrient page leaves it
// empty. The two must be changed together, since commands use the grid row as an index into Picks.
void TfrmSLWTest::FillChosen(TPage &Page)
{
    Page.Picks.clear();
    Page.Chosen->setRowCount(0);
    const bool nutrients = &Page == &FPage[tpNutrient];
    if (nutrients) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("Select NutrientID, Nutrient, CACode from MasterNutrients Where (UserPick > 0) Order by "
                           "UserPick"),
            dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            const int row = Page.Chosen->rowCount();
            Page.Chosen->insertRow(row);
            SetRowTexts(Page.Chosen, row, {q->Field(1)->AsString(), q->Field(2)->AsString()});
            Page.Chosen->item(row, 0)->setData(Qt::UserRole, q->Field(0)->AsInteger());
        }
    } else {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT LongName, UserPick, TextOrNum, GuideLow, GuideHigh, CACode FROM %1 WHERE "
                           "UserPick > 0 ORDER BY UserPick, LongName")
                .arg(Page.Table),
            dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            const QString name = q->Field(0)->AsString();
            const QString type = q->Field(2)->AsString();
            const double low = q->Field(3)->AsFloat(), high = q->Field(4)->AsFloat();
            QString guide;
            // The range is shown for items that aren't text and have at least one limit other than
            // 0: 5.5 and 7 give "5.5 - 7", 0 and 3 give "0 - 3", while 0 and 0 give an empty cell.
            if (type != QLatin1String("T") && (low != 0 || high != 0))
                guide = QString::number(low) + QStringLiteral(" - ") + QString::number(high);
            // The cell shows the type as well, so an item "pH" of type N reads "pH (Num)". That
            // text can't be used to find the record, which is why the bare name goes into Picks.
            QString caption = name;
            if (!TypeText(type).isEmpty())
                caption += QStringLiteral(" (%1)").arg(TypeText(type));
            const int row = Page.Chosen->rowCount();
            Page.Chosen->insertRow(row);
            SetRowTexts(Page.Chosen, row, {caption, guide, q->Field(5)->AsString()});
            Page.Picks.emplace_back(name, q->Field(1)->AsInteger());
        }
    }
    const bool empty = Page.Chosen->rowCount() == 0;
    // The placeholder row gets no entry in Picks, so the range checks against Picks.size() reject
    // it in the commands.
    if (empty) {
        Page.Chosen->insertRow(0);
        SetRowTexts(Page.Chosen, 0, {});
    }
    Page.Remove->setEnabled(FCanWrite && !empty);
    Page.RemoveAll->setEnabled(FCanWrite && !empty);
    Page.EditItem->setEnabled(FCanWrite && !empty);
}

// Up needs a row above and Down a row below the current one: of 3 rows, row 0 allows only Down,
// row 2 only Up. A current row of -1 disables both.
void TfrmSLWTest::UpdateMoveButtons(TPage &Page)
{
    const int row = Page.Chosen->currentRow();
    const bool items = !GridEmpty(Page.Chosen);
    Page.Up->setEnabled(FCanWrite && items && row >= 1);
    Page.Down->setEnabled(FCanWrite && items && row >= 0 && row < Page.Chosen->rowCount() - 1);
}

// Common frame for the commands that write at once on the test pages. It does nothing without a
// current page or write permission. The nutrient branches don't come through here, as they only
// change the grids.
void TfrmSLWTest::RunCommand(const std::function<void(TPage &)> &Command)
{
    if (FCurrent < 0 || !FCanWrite)
        return;
    TPage &page = FPage[FCurrent];
    page.Buttons->setEnabled(false);
    Global::BeginBusyCursor();
    // The guard also runs when Command throws, for instance after a failed query, so the buttons
    // and the cursor come back on that path too.
    const auto restore = qScopeGuard([&page] {
        page.Buttons->setEnabled(true);
        Global::ResetBusyCursor();
    });
    Command(page);
}

// Deletes the crop guide rows that match Condition, which is SQL text on LongName. Tables other
// than LeafTest and SapTest have no guide table here, and the call then does nothing.
void TfrmSLWTest::RemoveGuides(const TPage &Page, const QString &Condition)
{
    // Crop guides name leaf and sap items by their long name.
    QString guides;
    if (Page.Table == QLatin1String("LeafTest"))
        guides = QStringLiteral("CropLTGSGuide");
    else if (Page.Table == QLatin1String("SapTest"))
        guides = QStringLiteral("CropSTGSGuide");
    if (!guides.isEmpty())
        dbUtil::DeleteWhere(guides, Condition);
}

// Appends the current available item to the end of the chosen list, in the grids only for
// nutrients and in the database for test items.
void TfrmSLWTest::AddSelected()
{
    if (IsNutrientPage()) {
        TPage &page = FPage[tpNutrient];
        if (FCanWrite && !GridEmpty(page.Available) && page.Available->currentRow() >= 0)
            MoveNutrient(page.Available, page.Chosen, page.Available->currentRow());
        return;
    }
    RunCommand([this](TPage &Page) {
        const int row = Page.Available->currentRow();
        const QString name = row >= 0 ? CellText(Page.Available, row, 0) : QString();
        // An empty name means no current row or the placeholder row, so there is nothing to add.
        if (name.isEmpty())
            return;
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET UserPick = :Pick WHERE LongName = :Name").arg(Page.Table),
                             {{QStringLiteral("Pick"), GetNextUserPick(Page.Table)}, {QStringLiteral("Name"), name}});
        FillAvailable(Page);
        FillChosen(Page);
        // The added item has left the list, so the same row number now selects its successor, or
        // the last row if it was the last. In the chosen list the item has the highest UserPick
        // and so stands in the last row.
        SelectRow(Page.Available, row);
        SelectRow(Page.Chosen, Page.Chosen->rowCount() - 1);
        UpdateMoveButtons(Page);
    });
}

void TfrmSLWTest::RemoveSelected()
{
    if (IsNutrientPage()) {
        TPage &page = FPage[tpNutrient];
        if (FCanWrite && !GridEmpty(page.Chosen) && page.Chosen->currentRow() >= 0)
            MoveNutrient(page.Chosen, page.Available, page.Chosen->currentRow());
        return;
    }
    RunCommand([this](TPage &Page) {
        const int row = Page.Chosen->currentRow();
        if (row < 0 || row >= int(Page.Picks.size()))
            return;
        // The name is copied out because the refill below clears Picks. It comes from Picks and
        // not from the cell, whose text may include the type.
        const QString name = Page.Picks[row].LongName;
        // The other chosen items keep their numbers, so removing the second of 1, 2, 3 leaves 1
        // and 3. Only the order matters for the list, not an unbroken sequence.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET UserPick = 0 WHERE LongName = :Name").arg(Page.Table),
                             {{QStringLiteral("Name"), name}});
        RemoveGuides(Page, QStringLiteral("LongName=") + dbUtil::QuoteSQLString(name));
        FillAvailable(Page);
        FillChosen(Page);
        SelectRow(Page.Chosen, row);
        UpdateMoveButtons(Page);
    });
}

void TfrmSLWTest::AddAll()
{
    if (IsNutrientPage()) {
        TPage &page = FPage[tpNutrient];
        // Moves row 0 each time because the rows below shift up. The loop ends because
        // MoveNutrient leaves a blank row behind the last item, which GridEmpty takes as empty.
        while (FCanWrite && !GridEmpty(page.Available))
            MoveNutrient(page.Available, page.Chosen, 0);
        return;
    }
    RunCommand([this](TPage &Page) {
        TDatabase *db = dbUtil::MainDatabaseObject();
        // One transaction, so a failure part of the way through doesn't leave only some items
        // chosen.
        dbUtil::RunInTransaction(db, [&Page] {
            // Read once and counted up locally. If the highest position is 4 and the items with ID
            // 2 and 9 aren't chosen, they get 5 and 6; new items follow the order of their IDs,
            // not of their names.
            int next = GetNextUserPick(Page.Table);
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
                QStringLiteral("SELECT ID FROM %1 WHERE (UserPick < 1) OR (UserPick IS NULL) ORDER BY ID")
                    .arg(Page.Table),
                dbUtil::ooReRaise);
            QList<int> ids;
            for (q->First(); !q->Eof(); q->Next())
                ids << q->Field(0)->AsInteger();
            // The IDs are collected and the query closed before the updates, which change the very
            // column the query filters on.
            q.reset();
            for (int id : ids)
                dbUtil::ExecSQL(
                    QStringLiteral("UPDATE %1 SET UserPick = %2 WHERE ID = %3").arg(Page.Table).arg(next++).arg(id));
        });
        FillAvailable(Page);
        FillChosen(Page);
        SelectRow(Page.Available, 0);
        SelectRow(Page.Chosen, 0);
        UpdateMoveButtons(Page);
    });
}

void TfrmSLWTest::RemoveAll()
{
    if (IsNutrientPage()) {
        TPage &page = FPage[tpNutrient];
        while (FCanWrite && !GridEmpty(page.Chosen))
            MoveNutrient(page.Chosen, page.Available, 0);
        return;
    }
    RunCommand([this](TPage &Page) {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [this, &Page] {
            // The guides must go first: the subquery finds the names through UserPick > 0, and
            // after the update below it would find none.
            RemoveGuides(Page,
                         QStringLiteral("LongName IN (SELECT LongName FROM %1 WHERE UserPick > 0)").arg(Page.Table));
            dbUtil::ExecSQL(QStringLiteral("UPDATE %1 SET UserPick = 0 WHERE UserPick > 0").arg(Page.Table));
        });
        FillAvailable(Page);
        FillChosen(Page);
        SelectRow(Page.Available, 0);
        SelectRow(Page.Chosen, 0);
        UpdateMoveButtons(Page);
    });
}

void TfrmSLWTest::MoveUp()
{
    MoveChosen(-1);
}

void TfrmSLWTest::MoveDown()
{
    MoveChosen(1);
}

// Exchanges the current chosen item with its neighbour, above for a Delta of -1 and below for 1.
// At either end of the list nothing happens.
void TfrmSLWTest::MoveChosen(int Delta)
{
    if (IsNutrientPage()) {
        QTableWidget *chosen = FPage[tpNutrient].Chosen;
        const int row = chosen->currentRow();
        if (FCanWrite && row >= 0 && row + Delta >= 0 && row + Delta < chosen->rowCount() && !GridEmpty(chosen))
            SwapNutrientRows(row, row + Delta);
        return;
    }
    RunCommand([this, Delta](TPage &Page) {
        const int row = Page.Chosen->currentRow();
        const int other = row + Delta;
        if (row < 0 || other < 0 || row >= int(Page.Picks.size()) || other >= int(Page.Picks.size()))
            return;
        // The two items exchange the positions they had when the list was filled.
        const TLabTest a = Page.Picks[row], b = Page.Picks[other];
        // Both updates belong together, or two items could end up with the same position. With
        // positions 2 and 5 the items get 5 and 2; the gap stays and no other item is renumbered.
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            for (const auto &[item, pick] : {std::pair{a, b.UserPick}, std::pair{b, a.UserPick}})
                dbUtil::ExecBoundSQL(
                    QStringLiteral("UPDATE %1 SET UserPick = :Pick WHERE LongName = :Name").arg(Page.Table),
                    {{QStringLiteral("Pick"), pick}, {QStringLiteral("Name"), item.LongName}});
        });
        FillChosen(Page);
        // The selection follows the moved item to its new row, so repeated moves carry the same
        // item on.
        SelectRow(Page.Chosen, other);
        UpdateMoveButtons(Page);
    });
}

namespace LabTestItems {

// Opens the whole table for editing, with the defaults and the name check attached to the query.
// NewItem and EditItem both use it and keep the query alive while the edit dialog works on it.
std::unique_ptr<TovQuery> OpenTestItemTable(const QString &Table)
{
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM %1").arg(Table), dbUtil::ooLive | dbUtil::ooReRaise);
    q->OnNewRecord = [](TDataSet *DataSet) {
        // ClientID is looked up with a test for null, so a table without that field is accepted,
        // while TextOrNum is used without one and has to exist. New items start as numeric.
        if (TField *client = DataSet->FindField(QStringLiteral("ClientID")))
            client->SetAsInteger(0);
        DataSet->FieldByName(QStringLiteral("TextOrNum"))->SetAsString(QStringLiteral("N"));
    };
    // Table is captured by value because the handler outlives this function's argument. Only
    // inserted records are checked, so saving an existing item isn't compared with its own name.
    q->BeforePost = [Table](TDataSet *DataSet) {
        if (DataSet->State() != dsInsert)
            return;
        const QString name = DataSet->FieldByName(QStringLiteral("LongName"))->AsString().trimmed();
        if (dbUtil::NameTaken(Table, QStringLiteral("LongName"), name))
            throw Exception(QStringLiteral("%1 \"%2\" already exists").arg(QString(), name) +
                            QStringLiteral("\n\nPlease try again."));
    };
    return q;
}

} // namespace LabTestItems

void TfrmSLWTest::NewItem()
{
    if (FCurrent < 0 || !FCanWrite)
        return;
    TPage &page = FPage[FCurrent];
    if (IsNutrientPage()) {
        std::unique_ptr<TovQuery> table =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM MasterNutrients"), dbUtil::ooLive | dbUtil::ooReRaise);
        if (!MasterItemDialogs::AddMasterNutrient(table.get()))
            return;
        // Clears the placeholder row first, or the new nutrient would stand below a blank line.
        GridEmpty(page.Available) ? page.Available->setRowCount(0) : void();
        const int row = page.Available->rowCount();
        // The row is added by hand rather than by a refill, since a refill would read the
        // positions from the database and drop moves that so far exist only in the grids.
        page.Available->insertRow(row);
        SetRowTexts(page.Available, row,
                    {table->FieldByName(QStringLiteral("Nutrient"))->AsString(),
                     table->FieldByName(QStringLiteral("CACode"))->AsString()});
        page.Available->item(row, 0)->setData(Qt::UserRole,
                                              table->FieldByName(QStringLiteral("NutrientID"))->AsInteger());
        SelectRow(page.Available, row);
        FNutrientsChanged = true;
        UpdateNutrientButtons();
        return;
    }
    std::unique_ptr<TovQuery> table = OpenTestItemTable(page.Table);
    SoilTestEdit::AddTestItem(table.get(), page.Table);
    FillAvailable(page);
    page.Available->setFocus();
}

// Edits the current chosen item. The nutrient page rewrites the one row in place, while test pages
// reload the chosen list, because the edit can change the name, type and guide values shown there.
void TfrmSLWTest::EditItem()
{
    if (FCurrent < 0 || !FCanWrite)
        return;
    TPage &page = FPage[FCurrent];
    const int row = page.Chosen->currentRow();
    if (IsNutrientPage()) {
        if (row < 0 || GridEmpty(page.Chosen))
            return;
        // Found by NutrientID and not by name, so the record is still the right one when its name
        // has been edited before.
        const int id = page.Chosen->item(row, 0)->data(Qt::UserRole).toInt();
        std::unique_ptr<TovQuery> table =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM MasterNutrients WHERE NutrientID = %1").arg(id),
                              dbUtil::ooLive | dbUtil::ooReRaise);
        if (table->IsEmpty() || !MasterItemDialogs::EditMasterNutrient(table.get()))
            return;
        SetRowTexts(page.Chosen, row,
                    {table->FieldByName(QStringLiteral("Nutrient"))->AsString(),
                     table->FieldByName(QStringLiteral("CACode"))->AsString()});
        // SetRowTexts has just replaced the cell's item, so the ID must be stored again for the
        // next edit or move.
        page.Chosen->item(row, 0)->setData(Qt::UserRole, id);
        SelectRow(page.Chosen, row);
        FNutrientsChanged = true;
        return;
    }
    if (row < 0 || row >= int(page.Picks.size()))
        return;
    std::unique_ptr<TovQuery> table = OpenTestItemTable(page.Table);
    // The search uses the name read when the list was filled. If no record has it any more, the
    // method ends without opening the dialog.
    if (!table->Locate(QStringLiteral("LongName"), page.Picks[row].LongName, {loCaseInsensitive}))
        return;
    SoilTestEdit::EditTestItem(table.get(), page.Table);
    FillChosen(page);
    SelectRow(page.Chosen, row);
    UpdateMoveButtons(page);
    page.Chosen->setFocus();
}

// Moves one nutrient between the grids without touching the database. Row must be a real item and
// not the placeholder; the callers check that. The item goes to the end of To, and the ID travels
// with it.
void TfrmSLWTest::MoveNutrient(QTableWidget *From, QTableWidget *To, int Row)
{
    // Texts and ID are read before removeRow, which deletes the cell items.
    const QString name = CellText(From, Row, 0);
    const QString code = CellText(From, Row, 1);
    const QVariant id = From->item(Row, 0)->data(Qt::UserRole);
    From->removeRow(Row);
    if (From->rowCount() == 0) {
        From->insertRow(0);
        SetRowTexts(From, 0, {});
    }
    if (GridEmpty(To))
        To->setRowCount(0);
    const int at = To->rowCount();
    To->insertRow(at);
    SetRowTexts(To, at, {name, code});
    To->item(at, 0)->setData(Qt::UserRole, id);
    // The moved row's neighbour takes its place in the selection.
    SelectRow(From, Row);
    SelectRow(To, at);
    FNutrientsChanged = true;
    UpdateNutrientButtons();
}

// Exchanges whole cell items, so texts and the stored NutrientID move together. Both are taken out
// first because setItem deletes an item still in the cell, and takeItem hands over ownership.
void TfrmSLWTest::SwapNutrientRows(int Row, int Other)
{
    QTableWidget *grid = FPage[tpNutrient].Chosen;
    for (int c = 0; c < grid->columnCount(); ++c) {
        QTableWidgetItem *a = grid->takeItem(Row, c);
        QTableWidgetItem *b = grid->takeItem(Other, c);
        grid->setItem(Row, c, b);
        grid->setItem(Other, c, a);
    }
    SelectRow(grid, Other);
    FNutrientsChanged = true;
    UpdateNutrientButtons();
}

// Derives the button states from the grids, which on this page can be ahead of the database. It is
// called after each grid change that can affect whether a list is empty or which row is current.
void TfrmSLWTest::UpdateNutrientButtons()
{
    TPage &page = FPage[tpNutrient];
    const bool available = !GridEmpty(page.Available), chosen = !GridEmpty(page.Chosen);
    page.Add->setEnabled(FCanWrite && available);
    page.AddAll->setEnabled(FCanWrite && available);
    page.Remove->setEnabled(FCanWrite && chosen);
    page.RemoveAll->setEnabled(FCanWrite && chosen);
    page.EditItem->setEnabled(FCanWrite && chosen);
    page.NewItem->setEnabled(FCanWrite);
    const int row = page.Chosen->currentRow();
    page.Up->setEnabled(FCanWrite && chosen && row >= 1);
    page.Down->setEnabled(FCanWrite && chosen && row >= 0 && row < page.Chosen->rowCount() - 1);
}

// Saves the nutrient selection after the dialog has ended, whichever way it was closed. FClosed
// makes a second call do nothing, and without nutrient changes the database isn't touched.
void TfrmSLWTest::FormClose()
{
    if (FClosed)
        return;
    FClosed = true;
    for (TPage &page : FPage)
        page.Picks.clear();
    if (!FNutrientsChanged)
        return;
    Global::BeginBusyCursor();
    const auto reset = qScopeGuard([] { Global::ResetBusyCursor(); });
    TPage &page = FPage[tpNutrient];
    // Both lists are written in one transaction, so the chosen set and its order are saved
    // together or not at all.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&page] {
        // Skips the placeholder row. The condition UserPick <> 0 isn't true for NULL, so nutrients
        // with NULL keep it, which the lists treat the same as 0.
        if (!GridEmpty(page.Available))
            for (int r = 0; r < page.Available->rowCount(); ++r)
                dbUtil::ExecBoundSQL(QStringLiteral("UPDATE MasterNutrients SET UserPick = 0 WHERE Nutrient = :Name "
                                                    "AND UserPick <> 0"),
                                     {{QStringLiteral("Name"), CellText(page.Available, r, 0)}});
        // The row order becomes the position: rows 0, 1, 2 are stored as 1, 2, 3, which also
        // closes gaps. The condition leaves unchanged rows alone, and NULL needs its own test
        // because a comparison with NULL is never true.
        if (!GridEmpty(page.Chosen))
            for (int r = 0; r < page.Chosen->rowCount(); ++r)
                dbUtil::ExecBoundSQL(QStringLiteral("UPDATE MasterNutrients SET UserPick = :Pick WHERE Nutrient = "
                                                    ":Name AND (UserPick IS NULL OR UserPick <> :Pick)"),
                                     {{QStringLiteral("Pick"), r + 1}, {QStringLiteral("Name"), CellText(page.Chosen, r, 0)}});
    });
}

namespace LabTestItems {

// Shows the dialog at the page for TestType or the next visible one. If building the form, finding
// a page or loading it fails, the busy cursor is reset and the exception passes on without the
// dialog being shown.
void ShowLabTestItemsSetup(int TestType)
{
    Global::BeginBusyCursor();
    std::unique_ptr<TfrmSLWTest> form;
    try {
        form = std::make_unique<TfrmSLWTest>();
        const int page = ResolvePage(TestType, PageVisibility(CurrentOptions()));
        form->ShowPage(page);
    } catch (...) {
        Global::ResetBusyCursor();
        throw;
    }
    // Reset before the modal loop starts, or the busy cursor would stay on while the user works in
    // the dialog.
    Global::ResetBusyCursor();
    form->repaint();
    KeyForms::ShowModal(form.get());
    // Has to come after ShowModal and before the form is destroyed, since the nutrient positions
    // are read from its grids.
    form->FormClose();
}

} // namespace LabTestItems
