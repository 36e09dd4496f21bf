/*
 * Shows the tag list on two pages, unassigned and assigned, and lets the user create, import, mark
 * and delete unassigned tags. The constructor loads FList with its two counts, and FillTagGrid
 * copies the entries into a grid, keeping a pointer to each entry in the first column. Marks live
 * on the entries, not in the grid, so drawing, clicking and the menu commands reach them through
 * those pointers. Commands that change FList refill the unassigned grid afterwards, which renews
 * the pointers.
 */
#include "vek/animals/forms/VIDListForm.h"

#include "platform/rtl/Classes.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/animals/forms/TagReaderForms.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/VisualIDsForm.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/base/widgets/ProgressForm.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using RegisterFormUtils::Guarded;

QPushButton *Button(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

// Both pages use this layout, and FillTagGrid relies on its column order. Two rows are set before
// one is fixed, leaving a blank data row under the headings when there are no tags.
TStringGrid *TagGrid(QWidget *Parent, const char *Name)
{
    auto *g = new TStringGrid(Parent);
    g->setObjectName(QLatin1String(Name));
    g->SetColCount(3);
    g->SetRowCount(2);
    g->SetFixedCols(0);
    g->SetFixedRows(1);
    g->SetDefaultRowHeight(17);
    g->SetDefaultColWidth(120);
    g->SetOptions(goVertLine | goHorzLine);
    const char *titles[] = {"Visual ID", "Electronic ID", "NLIS ID"};
    for (int c = 0; c < 3; ++c)
        g->SetCells(c, 0, QLatin1String(titles[c]));
    return g;
}

// Runs up to this size are stored without a progress window.
constexpr int kQuietStore = 1000;

QString CountText(int Count)
{
    return QStringLiteral("Number of Visual IDs: <b>%1</b>").arg(Count);
}

} // namespace

TfmVIDList::TfmVIDList(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmVIDList"));
    setWindowTitle(QStringLiteral("Visual ID List (Assign/Unassign Tags)"));
    SetHelpContext(40002);
    auto *layout = new QVBoxLayout(this);
    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    layout->addWidget(pcPages);

    tsUnassigned = new QWidget(pcPages);
    tsUnassigned->setObjectName(QStringLiteral("tsUnassigned"));
    auto *free = new QVBoxLayout(tsUnassigned);
    lblUnassigned = new TMarkupLabel(tsUnassigned);
    lblUnassigned->setObjectName(QStringLiteral("lblUnassigned"));
    free->addWidget(lblUnassigned);
    grdUnassigned = TagGrid(tsUnassigned, "grdUnassigned");
    free->addWidget(grdUnassigned, 1);
    auto *bar = new QHBoxLayout;
    btnCreate = Button(tsUnassigned, "btnCreate", QStringLiteral("C&reate..."));
    btnTools = Button(tsUnassigned, "btnTools", QStringLiteral("&Tools"));
    btnImportTagBucket = Button(tsUnassigned, "btnImportTagBucket", QStringLiteral("&Import Tag Bucket"));
    bar->addWidget(btnCreate);
    bar->addWidget(btnTools);
    bar->addWidget(btnImportTagBucket);
    bar->addStretch();
    free->addLayout(bar);
    pcPages->addTab(tsUnassigned, QStringLiteral("Un-Assigned"));

    tsAssigned = new QWidget(pcPages);
    tsAssigned->setObjectName(QStringLiteral("tsAssigned"));
    auto *taken = new QVBoxLayout(tsAssigned);
    lblAssigned = new TMarkupLabel(tsAssigned);
    lblAssigned->setObjectName(QStringLiteral("lblAssigned"));
    taken->addWidget(lblAssigned);
    grdAssigned = TagGrid(tsAssigned, "grdAssigned");
    taken->addWidget(grdAssigned, 1);
    pcPages->addTab(tsAssigned, QStringLiteral("Assigned"));

    pmTools = new QMenu(this);
    pmTools->setObjectName(QStringLiteral("pmTools"));
    miDelete = pmTools->addAction(QStringLiteral("Delete"));
    miSelectAll = pmTools->addAction(QStringLiteral("Select All"));
    miUnselectAll = pmTools->addAction(QStringLiteral("Un-Select All"));
    miInvertSelection = pmTools->addAction(QStringLiteral("Invert Selection"));
    btnTools->setMenu(pmTools);
    pmImport = new QMenu(this);
    pmImport->setObjectName(QStringLiteral("pmImport"));
    miImportAllflex = pmImport->addAction(QStringLiteral("Allflex..."));
    miImportAllflex->setObjectName(QStringLiteral("miImportAllflex"));
    // The action's data is the number ImportClick receives: 0 opens the Allflex dialog, 1 on the
    // other action the custom one.
    miImportAllflex->setData(0);
    miImportCustom = pmImport->addAction(QStringLiteral("Custom..."));
    miImportCustom->setObjectName(QStringLiteral("miImportCustom"));
    miImportCustom->setData(1);
    btnImportTagBucket->setMenu(pmImport);

    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setTextFormat(Qt::RichText);
    lblNote->setText(QStringLiteral(
        "<font color=\"red\">Please note :</font><br>1) Visual IDs can only be assigned to <b>one animal</b> at any "
        "point in time. Visual IDs are assigned when adding new animals (via <b>Individual Animals | New "
        "Animals</b>), or editing animals' details.<br>2) Tags of animals <b>sold</b> are <b>not returned</b> to "
        "the list."));
    layout->addWidget(lblNote);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnClose = Button(this, "btnClose", QStringLiteral("&Close"));
    btnHelp = Button(this, "btnHelp", QStringLiteral("&Help"));
    buttons->addWidget(btnClose);
    buttons->addWidget(btnHelp);
    layout->addLayout(buttons);
    resize(420, 480);

    connect(btnCreate, &QPushButton::clicked, this,
            [this] { Guarded("TfmVIDList.btnCreateClick()", [this] { CreateClick(); }); });
    for (QAction *a : {miImportAllflex, miImportCustom})
        connect(a, &QAction::triggered, this,
                [this, a] { Guarded("TfmVIDList.ImportTagBucketClick()", [this, a] { ImportClick(a->data().toInt()); }); });
    connect(miDelete, &QAction::triggered, this,
            [this] { Guarded("TfmVIDList.Delete1Click()", [this] { DeleteClick(); }); });
    connect(miSelectAll, &QAction::triggered, this,
            [this] { Guarded("TfmVIDList.SelectAll1Click()", [this] { MarkAll(1); }); });
    connect(miUnselectAll, &QAction::triggered, this,
            [this] { Guarded("TfmVIDList.UnSelectAll1Click()", [this] { MarkAll(0); }); });
    connect(miInvertSelection, &QAction::triggered, this,
            [this] { Guarded("TfmVIDList.InvertSelection1Click()", [this] { MarkAll(2); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(2); });
    // Clicks outside the Visual ID column change no mark, matching DrawCell, which shows marks in
    // that column alone.
    grdUnassigned->OnClick = [this] {
        Guarded("TfmVIDList.grdUnassignedClick()", [this] {
            if (grdUnassigned->Col() == 0)
                ToggleMark(grdUnassigned->Row());
        });
    };
    // The grid pointer is captured by value because each handler outlives the loop variable, and
    // it tells the shared DrawCell which grid to read.
    for (TStringGrid *g : {grdUnassigned, grdAssigned})
        g->OnDrawCell = [this, g](int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState) {
            DrawCell(g, Col, Row, P, Rect);
        };

    // Loads the data but leaves both grids empty; ShowTagList fills them before the window opens.
    FList = TagList::LoadTagListCounted(FAssigned, FUnassigned);
}

TfmVIDList::~TfmVIDList() = default;

// Leaves the heading row alone and paints data cells itself, so that a marked tag's Visual ID
// stands out in the highlight colour. The blank row of an empty grid has no entry and is drawn
// unmarked.
void TfmVIDList::DrawCell(TStringGrid *Grid, int Col, int Row, QPainter &P, const QRect &Rect)
{
    if (Row < 1)
        return;
    const auto *entry = static_cast<const TVIDListObj *>(Grid->Objects(0, Row));
    const bool marked = Col == 0 && entry && entry->Marked;
    const QPalette &pal = palette();
    P.fillRect(Rect, marked ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    P.setPen(marked ? QColor(Qt::white) : pal.color(QPalette::Text));
    P.drawText(Rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, Grid->Cells(Col, Row));
}

// Rebuilds one page from the entries whose Assigned flag matches. The guard ends the busy cursor
// on every way out, an exception included.
void TfmVIDList::FillTagGrid(bool Assigned)
{
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::EndBusyCursor(); });
    TStringGrid *grid = Assigned ? grdAssigned : grdUnassigned;
    const int count = Assigned ? FAssigned : FUnassigned;
    // Sizes the grid for the heading plus the expected tags, with at least one data row: 25 tags
    // give 26 rows, none gives 2.
    RegisterFormUtils::ClearGridRows(grid, 1, std::max(count, 1) + 1);
    int row = 1;
    for (int i = 0; i < FList->Count(); ++i) {
        TVIDListObj *e = FList->Objects(i);
        if (e->Assigned != Assigned)
            continue;
        // The count is just the first estimate; if the list holds more matching entries, the grid
        // grows to fit them.
        if (row >= grid->RowCount())
            grid->SetRowCount(row + 1);
        grid->SetCells(0, row, e->VisualID);
        grid->SetCells(1, row, e->ElectronicID);
        grid->SetCells(2, row, e->NLISID);
        // The grid borrows the entry from FList, so the grid has to be refilled once entries have
        // been removed from the list.
        grid->SetObjects(0, row, e);
        ++row;
    }
    // row ends one past the last filled row, so three tags leave it at 4 and give 3. An empty
    // first Visual ID is taken to mean the blank row of an empty grid.
    const int filled = grid->Cells(0, 1).isEmpty() ? 0 : row - 1;
    RegisterFormUtils::SetMarkupLabelText(Assigned ? lblAssigned : lblUnassigned, CountText(filled));
    grid->InvalidateGrid();
}

// Uses the stored counts and not the grids' rows. FUnassigned is handed to the store and delete
// calls, so both labels can be renewed without a refill.
void TfmVIDList::SetCounts()
{
    RegisterFormUtils::SetMarkupLabelText(lblUnassigned, CountText(FUnassigned));
    RegisterFormUtils::SetMarkupLabelText(lblAssigned, CountText(FAssigned));
}

// Renews the counts whenever the window becomes active, for instance after a dialog on top of it
// closes. The event also arrives on deactivation, which the isActiveWindow test leaves out.
void TfmVIDList::changeEvent(QEvent *Event)
{
    T_KeyForm::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        SetCounts();
}

// Stores the entries, refills the unassigned grid and lists whatever was rejected. Returns true
// only when there was a rejection report to show; false covers both a clean run and a cancelled
// one.
bool TfmVIDList::StoreEntries(const TTagEntries &Entries, TagList::TStoreMode Mode)
{
    QStringList rejected;
    if (Entries.Count() <= kQuietStore) {
        rejected = TagList::StoreTagEntries(*FList, Entries, Mode, FUnassigned);
    } else {
        // A long run shows its progress and may be cancelled, which stores none of it.
        std::exception_ptr failure;
        // An exception inside the callback is kept in failure and rethrown once RunWithProgress
        // has returned, so it does not pass through the progress window's own code.
        ProgressForm::RunWithProgress(
            [&](bool &) {
                try {
                    TfmProgress *window = ProgressForm::fmProgress();
                    // Without a progress window the store gets a null progress and runs the same
                    // way.
                    rejected = TagList::StoreTagEntries(*FList, Entries, Mode, FUnassigned,
                                                        window ? window->Progress() : nullptr);
                } catch (...) {
                    failure = std::current_exception();
                }
            },
            windowTitle(), QStringLiteral("Storing Visual IDs"), QStringLiteral("Storing"), true);
        try {
            // A cancel arrives as EAbort and ends quietly, with the grid still matching the list.
            // Other exceptions go on to the caller.
            if (failure)
                std::rethrow_exception(failure);
        } catch (const EAbort &) {
            return false;
        }
    }
    // Comes before the report, so the grid behind the notes window already shows the tags that
    // were accepted.
    FillTagGrid(false);
    if (rejected.isEmpty())
        return false;
    TStringList lines;
    for (const QString &line : TagList::RejectionReport(rejected))
        lines.Add(line);
    NotesEditor::ShowNotesEditor(lines, NotesEditor::noViewOnly | NotesEditor::noWordWrap, nullptr, QString());
    return true;
}

void TfmVIDList::CreateClick()
{
    TTagEntries entries;
    if (VisualIDsForm::CreateVisualIDs(entries))
        StoreEntries(entries, TagList::smAdd);
}

// Only the Allflex dialog can set nlisOnly; a custom import leaves it false and so adds its
// entries as new tags. A cancelled dialog stores nothing.
void TfmVIDList::ImportClick(int Tag)
{
    TTagEntries entries;
    bool nlisOnly = false;
    const bool imported =
        Tag == 0 ? TagReaderForms::ImportAllflexFile(entries, nlisOnly) : TagReaderForms::ImportTagFile(entries);
    if (imported)
        StoreEntries(entries, nlisOnly ? TagList::smNLISOnly : TagList::smAdd);
}

// The refill must follow the deletion directly, or rows would go on pointing at entries that have
// left the list.
void TfmVIDList::DeleteClick()
{
    TagList::DeleteMarkedTags(*FList, FUnassigned);
    FillTagGrid(false);
}

// How is 1 to mark, 0 to unmark and 2 to invert, so with 2 a marked tag becomes unmarked and the
// others marked. Rows without an entry, such as the blank one, are skipped.
void TfmVIDList::MarkAll(int How)
{
    for (int row = 1; row < grdUnassigned->RowCount(); ++row)
        if (auto *e = static_cast<TVIDListObj *>(grdUnassigned->Objects(0, row)))
            e->Marked = How == 2 ? !e->Marked : How == 1;
    grdUnassigned->InvalidateGrid();
}

// Ignores the heading and rows outside the grid. Redrawing the first cell is enough, as the mark
// shows nowhere else.
void TfmVIDList::ToggleMark(int Row)
{
    if (Row < 1 || Row >= grdUnassigned->RowCount())
        return;
    if (auto *e = static_cast<TVIDListObj *>(grdUnassigned->Objects(0, Row))) {
        e->Marked = !e->Marked;
        grdUnassigned->InvalidateCell(0, Row);
    }
}

namespace VIDListForm {

// Each opening builds a new form and so loads the list afresh; marks left from an earlier opening
// are not carried over by the window. Both pages are filled before the modal loop starts, since
// the constructor does not fill them.
void ShowTagList()
{
    TfmVIDList form;
    form.pcPages->setCurrentWidget(form.tsUnassigned);
    form.FillTagGrid(false);
    form.FillTagGrid(true);
    KeyForms::ShowModal(&form);
}

} // namespace VIDListForm
