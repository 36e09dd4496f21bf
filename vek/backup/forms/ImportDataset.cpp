/*
 * Runs the import window for two kinds of file: zipped recommendation data, and in mode 3 cotton
 * ginning results. Both paths read the file, list its source areas on the left, and let the user
 * move them into the second column of the local areas on the right. The mapping lives in the grids
 * themselves, whose cells hold owned TAreaInfo pointers. For recommendations the selected cell is
 * also the row filter, so code that wants an area's rows selects it first and then asks for the
 * listed rows. Import walks the local grid and hands the mapped pairs to the writers.
 */
#include "vek/backup/forms/ImportDataset.h"
#include "vek/base/widgets/ActiveForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "vek/backup/GinningResults.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/TableObjects.h"
#include "vek/backup/forms/ExportDataset.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/widgets/ProgressForm.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/lists/RecDelete.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/exchange/ListImport.h"
#include "vek/exchange/forms/XMLProgress.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using RecmdExchange::TRecmdRow;

namespace {

const QString kSourceAreas = QStringLiteral(" Source Areas");
const QString kLocalAreas = QStringLiteral(" Local Paddock or Cropped Areas");
const QString kSourceArea = QStringLiteral(" Source Area");

// Doubles each ampersand for display, so "Smith & Sons" is stored in a cell or label as "Smith &&
// Sons". Cell text is therefore not the raw name: code that compares farms, paddocks or varieties
// reads them from the TAreaInfo behind the cell.
QString Shown(const QString &Text)
{
    return QString(Text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Runs a handler's body through the export windows' guard under this window's name, for example
// "fmImportDataset.btnOkClick()". Several callers pass lambdas that capture their locals by
// reference, so Work must not be kept for later.
void Routine(const std::function<void()> &Work, const QString &Name)
{
    ExportDataset::Guarded(Work, QStringLiteral("fmImportDataset.") + Name);
}

} // namespace

// ---- TAreaGrid

TAreaGrid::TAreaGrid(QWidget *Parent) : TStringGrid(Parent)
{
    // One heading row and one data row are the smallest grid the window uses. An empty list keeps
    // that data row with blank text, and the rest of the code tests cell (0, 1) for blank to learn
    // that a list is empty.
    SetFixedCols(0);
    SetFixedRows(1);
    SetRowCount(2);
}

void TAreaGrid::keyPressEvent(QKeyEvent *Event)
{
    // The window's handler sees the key first. The base grid gets it only when the handler leaves
    // the flag false, so a key that moved an item does not also move the current cell.
    bool handled = false;
    if (OnKey)
        OnKey(Event, handled);
    if (!handled)
        TStringGrid::keyPressEvent(Event);
}

void TAreaGrid::GridMouseDown(QMouseEvent *Event)
{
    // The base grid handles the press before OnPress runs, because the handlers read Row() and
    // StartDrag later takes the current row as the one being dragged.
    TStringGrid::GridMouseDown(Event);
    int col = -1, row = -1;
    MouseToCell(Event->position().toPoint(), col, row);
    FPress = Event->position().toPoint();
    FPressed = Event->button() == Qt::LeftButton;
    if (OnPress)
        OnPress(col, row);
}

void TAreaGrid::focusInEvent(QFocusEvent *Event)
{
    TStringGrid::focusInEvent(Event);
    if (OnEnter)
        OnEnter();
}

void TAreaGrid::GridDblClick(QMouseEvent *)
{
    // A pending press is dropped before the handler moves the item. Otherwise pointer movement
    // after the double click could start a drag of whichever row has become current.
    FPressed = false;
    if (OnDblClick)
        OnDblClick();
}

void TAreaGrid::mouseMoveEvent(QMouseEvent *Event)
{
    // A drag starts once the pointer has moved the system's distance with the button held.
    if (FPressed && !Dragging && (Event->buttons() & Qt::LeftButton) &&
        (Event->position().toPoint() - FPress).manhattanLength() >= QApplication::startDragDistance()) {
        // Clearing the press lets OnStartDrag run once for each press. Dragging is not set here:
        // the window sets it in StartDrag, and only when the current row has something to move.
        FPressed = false;
        if (OnStartDrag)
            OnStartDrag();
        return;
    }
    TStringGrid::mouseMoveEvent(Event);
}

void TAreaGrid::mouseReleaseEvent(QMouseEvent *Event)
{
    // The release reaches the grid where the press began, even when the pointer is over the other
    // list, so the position is passed on in screen coordinates. Dragging is cleared last because
    // OnRelease depends on it, and clearing it here also ends a drag that was dropped nowhere.
    FPressed = false;
    TStringGrid::mouseReleaseEvent(Event);
    if (Dragging && OnRelease)
        OnRelease(Event->globalPosition().toPoint());
    Dragging = false;
}

// A page's two area lists side by side: "grd<Page>SourceAreas" (one column) and "grd<Page>DestAreas" (the local
// area and the source area mapped to it).
static QHBoxLayout *AreaLists(QWidget *Page, const QString &Name, TAreaGrid *&Source, TAreaGrid *&Local)
{
    // The stretch factors match the column widths: 177 for the source list, and 240 + 153 = 393
    // for the two local columns. Source and Local are set here for the caller, and the page is the
    // grids' parent.
    auto *lists = new QHBoxLayout;
    Source = new TAreaGrid(Page);
    Source->setObjectName(QStringLiteral("grd%1SourceAreas").arg(Name));
    Source->SetColCount(1);
    Source->SetColWidths(0, 177);
    Local = new TAreaGrid(Page);
    Local->setObjectName(QStringLiteral("grd%1DestAreas").arg(Name));
    Local->SetColCount(2);
    Local->SetColWidths(0, 240);
    Local->SetColWidths(1, 153);
    lists->addWidget(Source, 177);
    lists->addWidget(Local, 393);
    return lists;
}

// ---- TImportDataset

TImportDataset::TImportDataset(int Mode, QWidget *Parent) : QDialog(Parent), ImportMode(Mode)
{
    setObjectName(QStringLiteral("ImportDataset"));
    setWindowTitle(QStringLiteral("Import Data..."));
    setSizeGripEnabled(true);
    auto *main = new QVBoxLayout(this);
    pnlTitle = ExportDataset::TitlePanel(this, QString());
    main->addWidget(pnlTitle);
    nb = new QStackedWidget(this);
    nb->setObjectName(QStringLiteral("nb"));
    main->addWidget(nb, 1);

    auto *page = new QWidget(nb);
    page->setObjectName(QStringLiteral("Recommendations"));
    nb->addWidget(page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Step 1: Select a Recommendation file to import..."), page));
    layout->addLayout(ExportDataset::FileRow(page, stRecmdFileName, QStringLiteral("stRecmdFileName"), btnRecmdBrowse,
                                             QStringLiteral("btnRecmdBrowse")));
    auto *info = new QHBoxLayout;
    stRecmdSeason = new QLabel(page);
    stRecmdSeason->setObjectName(QStringLiteral("stRecmdSeason"));
    stRecmdFrom = new QLabel(page);
    stRecmdFrom->setObjectName(QStringLiteral("stRecmdFrom"));
    stRecmdFrom->setAutoFillBackground(true);
    stRecmdTo = new QLabel(page);
    stRecmdTo->setObjectName(QStringLiteral("stRecmdTo"));
    stRecmdTo->setAutoFillBackground(true);
    info->addWidget(new QLabel(QStringLiteral("File Information :"), page));
    info->addWidget(new QLabel(QStringLiteral("Season :"), page));
    info->addWidget(stRecmdSeason);
    info->addWidget(new QLabel(QStringLiteral("Period :"), page));
    info->addWidget(stRecmdFrom);
    info->addWidget(new QLabel(QStringLiteral("to"), page));
    info->addWidget(stRecmdTo);
    info->addStretch();
    layout->addLayout(info);
    auto *step2 = new QLabel(QStringLiteral("Step 2 : Assign Areas : Drag an Item, Space bar or Double Click an item to "
                                            "move items between Lists.              Please Note : VEK will attempt to "
                                            "automatically assign/map your source areas to local VEK areas for you."),
                             page);
    step2->setWordWrap(true);
    layout->addWidget(step2);
    layout->addLayout(AreaLists(page, QStringLiteral("Recmd"), grdRecmdSourceAreas, grdRecmdDestAreas), 1);
    layout->addWidget(new QLabel(QStringLiteral("Recommendations to be imported for the selected Source Area..."), page));
    grdRecmd = new QTableWidget(page);
    grdRecmd->setObjectName(QStringLiteral("grdRecmd"));
    grdRecmd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRecmd->setSelectionMode(QAbstractItemView::NoSelection);
    grdRecmd->verticalHeader()->hide();
    grdRecmd->setColumnCount(7);
    grdRecmd->setHorizontalHeaderLabels({QStringLiteral("Recmd. #"), QStringLiteral("Date"), QStringLiteral("Activity"),
                                         QStringLiteral("Item "), QStringLiteral("Area"), QStringLiteral("Rate "),
                                         QStringLiteral("Re-Checked")});
    // Widths are given in characters and turned into pixels with 10 to spare: with a digit 7
    // pixels wide, the first column gets 8 * 7 + 10 = 66.
    const int widths[] = {8, 11, 22, 19, 8, 14, 11};
    for (int i = 0; i < 7; ++i)
        grdRecmd->setColumnWidth(i, widths[i] * grdRecmd->fontMetrics().horizontalAdvance(QLatin1Char('0')) + 10);
    layout->addWidget(grdRecmd, 1);
    cbxRecmdExcludePrior = new QCheckBox(QStringLiteral("E&xclude importing Recommendations prior to Today?"), page);
    cbxRecmdExcludePrior->setObjectName(QStringLiteral("cbxRecmdExcludePrior"));
    layout->addWidget(cbxRecmdExcludePrior);

    main->addLayout(
        ExportDataset::ButtonRow(this, {{QStringLiteral("&Import"), &btnOk}, {QStringLiteral("&Cancel"), &btnCancel}}));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    resize(760, 640);

    // The ginning page is built in every mode, as the second page of the stack. The handler loop
    // below and the destructor go through all four grids, so they must exist even when the page is
    // not shown.
    BuildGinPage();
    if (ImportMode == 3) {
        nb->setCurrentIndex(1);
        pnlTitle->setText(QStringLiteral("Import combined Cotton Modules and Ginning Results"));
        // The season's change handler is attached only once the combo is filled.
        try {
            cbGinSeasons->addItems(GinningResults::CottonSeasons());
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("fmImportDataset.FormCreate()"));
        }
        if (cbGinSeasons->count() > 0)
            cbGinSeasons->setCurrentIndex(0);
        // A change of season before the window is first shown does nothing. LoadGinFile calls
        // GinSeasonChange itself once it has rows, so the lists do not depend on this signal for
        // their first filling.
        connect(cbGinSeasons, &QComboBox::currentIndexChanged, this, [this] {
            if (Activated)
                GinSeasonChange();
        });
        Routine([this] { FillGinHarvestDestinations(); }, QStringLiteral("FillHarvestDestinations()"));
    } else {
        pnlTitle->setText(QStringLiteral("Import Recommendations"));
        // Setting the box from code does not emit clicked, which is the signal connected below, so
        // restoring the saved choice neither reloads a file nor writes the setting back.
        cbxRecmdExcludePrior->setChecked(ConfigFiler::GetPrivateConfigBoolean(QStringLiteral("RecmdExcludePrior"), false));
    }
    // This has to follow BuildGinPage, since in mode 3 it writes to that page's labels and edits.
    // It also puts the headings into the lists.
    ResetAreaLists();

    for (TAreaGrid *grid : {grdRecmdSourceAreas, grdRecmdDestAreas, grdGinSourceAreas, grdGinDestAreas}) {
        // The local lists have two columns, the local area in 0 and the source area mapped to it
        // in 1. The handlers below treat column 1 as the place where moves start.
        const bool local = grid == grdRecmdDestAreas || grid == grdGinDestAreas;
        grid->OnKey = [this, grid](QKeyEvent *Event, bool &Handled) {
            Routine(
                [&] {
                    if (Event->key() == Qt::Key_Space) {
                        SpaceOrDoubleClick(grid);
                        Handled = true;
                    } else if ((Event->modifiers() & Qt::ShiftModifier) &&
                               (Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down)) {
                        // ShiftMove answers false for a source list, so there Shift with an arrow
                        // keeps the grid's usual behaviour. On a local list the key counts as
                        // handled even when nothing could be moved.
                        Handled = ShiftMove(grid, Event->key() == Qt::Key_Up);
                    }
                },
                QStringLiteral("grdKeyDown()"));
        };
        grid->OnDblClick = [this, grid] { Routine([&] { SpaceOrDoubleClick(grid); }, QStringLiteral("grdDblClick()")); };
        grid->OnPress = [this, grid, local](int, int Row) {
            Routine(
                [&] {
                    // A click on the local area's name still works on its mapping: the current
                    // cell is brought to column 1 before the row is selected.
                    if (local)
                        grid->MoveCurrent(1, grid->Row(), false);
                    // A press on the heading or outside the cells gives a row below 1. The current
                    // row is then selected again, so the filter stays on a data row.
                    SelectAreaRow(grid, Row >= 1 ? Row : grid->Row());
                },
                QStringLiteral("grdClick()"));
        };
        grid->OnEnter = [this, grid, local] {
            Routine(
                [&] {
                    if (local)
                        grid->MoveCurrent(1, grid->Row(), false);
                    // Reaching a list by keyboard selects its current row, so the recommendations
                    // shown belong to the list that has the focus. A disabled list is left out
                    // because it holds no areas.
                    if (grid->Row() >= 1 && grid->isEnabled())
                        SelectAreaRow(grid, grid->Row());
                },
                QStringLiteral("grdEnter()"));
        };
        grid->OnStartDrag = [this, grid] { StartDrag(grid); };
        grid->OnRelease = [this, grid](const QPoint &Global) {
            Routine([&] { EndDrag(grid, Global); }, QStringLiteral("grdDragDrop()"));
        };
    }
    // Only column 1 can become the current cell of a local list. Column 0 holds the fixed local
    // areas, which are not moved.
    grdRecmdDestAreas->OnSelectCell = [](int Col, int, bool &CanSelect) { CanSelect = Col == 1; };
    grdGinDestAreas->OnSelectCell = grdRecmdDestAreas->OnSelectCell;
    connect(btnRecmdBrowse, &QPushButton::clicked, this,
            [this] { Routine([this] { btnRecmdBrowseClick(); }, QStringLiteral("btnRecmdBrowseClick()")); });
    connect(btnOk, &QPushButton::clicked, this, [this] { Routine([this] { btnOkClick(); }, QStringLiteral("btnOkClick()")); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxRecmdExcludePrior, &QCheckBox::clicked, this, [this](bool On) {
        if (!Activated)
            return;
        Routine(
            [&] {
                // A changed date limit alters which rows count as importable, so the file is read
                // again from the start. Mappings made by hand are lost in this, and
                // AutoAssignAreas then makes the automatic ones afresh. The box already has its
                // new state when clicked arrives, so ExcludePrior gives the new answer during the
                // load.
                if (!FFileName.isEmpty()) {
                    LoadDataFile(FFileName);
                    AutoAssignAreas();
                }
                ConfigFiler::SetPrivateConfigBoolean(QStringLiteral("RecmdExcludePrior"), On);
            },
            QStringLiteral("cbxRecmdExcludePriorClick()"));
    });
    UpdateImportButtons();
}

TImportDataset::~TImportDataset()
{
    // The area items are plain pointers in the cells, so they are deleted while the grids still
    // exist. The grids themselves are child widgets and go later, with the dialog's base class.
    FreeItems(grdRecmdSourceAreas);
    FreeItems(grdRecmdDestAreas);
    FreeItems(grdGinSourceAreas);
    FreeItems(grdGinDestAreas);
    if (ImportMode == 3)
        GinningResults::DropWorkTable();
    // The extracted file goes with the window, and with it the service's folder; no later step can reach either.
    if (!ExtractedFile.isEmpty())
        QFile::remove(ExtractedFile);
    GlobalFileIO::FreeGlobalFileIO();
    GlobalFileIO::ExchangeXMLFile.clear();
    GlobalFileIO::ExchangeZipFile.clear();
}

void TImportDataset::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // Show events can come more than once, and the browse dialog should open by itself only for
    // the first. The same flag switches on the season and date-limit handlers, and makes the
    // destinations button open its screen.
    if (Activated)
        return;
    Activated = true;
    // The open dialog comes up with the window.
    QTimer::singleShot(0, this, [this] {
        Routine([this] { ImportMode == 3 ? btnGinBrowseClick() : btnRecmdBrowseClick(); }, QStringLiteral("FormActivate()"));
    });
}

bool TImportDataset::ExcludePrior() const
{
    return cbxRecmdExcludePrior->isChecked();
}

// Gives the area behind a cell, or null for a missing grid, the heading row, a position outside
// the grid or a cell without an item. Callers may therefore pass a stale selection or a row of -1.
// The cast relies on these grids holding nothing but TAreaInfo pointers.
TAreaInfo *TImportDataset::Item(const TStringGrid *Grid, int Col, int Row)
{
    if (!Grid || Row < 1 || Row >= Grid->RowCount() || Col < 0 || Col >= Grid->ColCount())
        return nullptr;
    return static_cast<TAreaInfo *>(Grid->Objects(Col, Row));
}

// Deletes the items of the whole grid and empties the pointers, so a second call deletes nothing
// twice. Call it before rows are cleared or cut off, because the cell holds the owning pointer.
// For the same reason an item must sit in one cell at a time.
void TImportDataset::FreeItems(TStringGrid *Grid)
{
    for (int r = 0; r < Grid->RowCount(); ++r)
        for (int c = 0; c < Grid->ColCount(); ++c) {
            delete static_cast<TAreaInfo *>(Grid->Objects(c, r));
            Grid->SetObjects(c, r, nullptr);
        }
}

void TImportDataset::ResetAreaLists()
{
    stRecmdSeason->clear();
    stRecmdFrom->clear();
    stRecmdTo->clear();
    stRecmdFrom->setPalette(palette());
    stRecmdTo->setPalette(palette());
    // The selection names a row that is about to disappear. Without this the filter in ListedRows
    // could pick up an unrelated area after the lists are filled again.
    SelectedGrid = nullptr;
    SelectedRow = -1;
    SelectedCol = -1;
    if (ImportMode == 3) {
        stGinGrowerID->clear();
        stGinGrowerName->clear();
        stGinGin->clear();
        lblGinOnePriceUnit->setText(GinningResults::OnePriceUnitText() + QStringLiteral(" = "));
        edGinPriceFactor->setText(QStringLiteral("1"));
        edGinWeightFactor->setText(QStringLiteral("1"));
        lblGinPriceUnit->clear();
        lblGinWeightUnit->clear();
    }
    // The items are freed first, and only then are the texts cleared and the grid cut back to its
    // heading and one blank row. For a local list this also deletes the source areas mapped in
    // column 1.
    for (TStringGrid *grid : {static_cast<TStringGrid *>(SourceGrid()), static_cast<TStringGrid *>(LocalGrid())}) {
        FreeItems(grid);
        for (int r = 0; r < grid->RowCount(); ++r)
            grid->ClearRow(r);
        grid->SetRowCount(2);
    }
    SourceGrid()->SetCells(0, 0, kSourceAreas);
    LocalGrid()->SetCells(0, 0, ImportMode == 3 ? QStringLiteral(" Local Cotton Fields") : kLocalAreas);
    LocalGrid()->SetCells(1, 0, kSourceArea);
}

// Lets the user choose an existing file and returns its path, or an empty string when cancelled.
// Both callers stop on the empty string, so a cancelled dialog leaves the loaded file and its
// mappings as they were. The next dialog opens in the folder of the last file.
QString TImportDataset::PickFile(const QString &Filter, const QString &Suffix)
{
    QFileDialog dialog(this, QStringLiteral("Select File to Import"));
    dialog.setObjectName(QStringLiteral("od"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({Filter, QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(Suffix);
    // Without a folder of its own the dialog opens in the user's folder.
    dialog.setDirectory(FFileName.isEmpty() ? Global::GetUserPath() : QFileInfo(FFileName).absolutePath());
    if (KeyForms::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The window is at work from the file dialog on (the file's progress lets events through): a scripted run serves the
// dialog, then this window once the file it picked has loaded and its lists are filled, as a user sees them.
void TImportDataset::btnRecmdBrowseClick()
{
    const Global::TWindowAtWork atWork(this);
    const QString file = PickFile(QStringLiteral("Recommendation Files (*.zip)"), QStringLiteral("zip"));
    if (file.isEmpty())
        return;
    // Loading fills both lists, and only then can areas be matched by name. AutoAssignAreas does
    // nothing when either list came out empty, so a failed load needs no test here.
    LoadDataFile(file);
    AutoAssignAreas();
}

void TImportDataset::LoadDataFile(const QString &FileName)
{
    Global::BeginBusyCursor();
    // The list is not repainted while the file loads.
    grdRecmd->setUpdatesEnabled(false);
    // The guard is declared outside the try block, so it also runs after the catch and on the
    // early returns. Without it the table would stay frozen after a file that could not be read.
    const auto end = qScopeGuard([this] {
        grdRecmd->setUpdatesEnabled(true);
        Global::EndBusyCursor();
        UpdateImportButtons();
    });
    try {
        FFileName = FileName;
        stRecmdFileName->setText(QLatin1Char(' ') + Shown(FileName));
        // With the filter off ListedRows returns nothing, so selections made while the lists are
        // being rebuilt cannot match rows of the previous file. It is switched on again once the
        // source areas are in place, and stays off when the load ends early.
        FilterOn = false;
        ResetAreaLists();
        grdRecmd->setRowCount(0);
        ShadeList.clear();
        LastShade = -1;
        // When nothing could be read the window keeps the file's name but its lists stay blank,
        // which leaves Import disabled. ExtractedFile receives the unpacked file's path. The
        // import reads that file a second time, and the destructor removes it.
        if (!RecmdExchange::FillKbmTableFromZippedXMLFile(Table, FileName, pnlTitle->text(),
                                                          QStringLiteral("Recommendation Data"), ExtractedFile))
            return;
        GlobalFileIO::ExchangeXMLFile = ExtractedFile;
        GlobalFileIO::ExchangeZipFile = FileName;
        if (Table.Empty())
            return;
        // The season is the first row's in file order.
        const QString season = Table.Rows.front().Text(QStringLiteral("Year"));
        FillLocalAreasGrid(grdRecmdDestAreas, true, season, false);
        stRecmdSeason->setText(season);
        grdRecmdDestAreas->SetCells(0, 0, kLocalAreas + QStringLiteral(" : ") + season);
        // SetPeriodTexts takes the ends of the period from the first and last rows, so the table
        // must be in date order by now. The season was read before this sort, which may change the
        // row at the front.
        Table.Sort(QStringLiteral("TheDate"));
        SetPeriodTexts();
        // This order brings the rows of the same farm, paddock, crop and variety together before
        // the list of source areas is made from the table.
        Table.Sort(QStringLiteral("Farm;Pdk;Crop;Variety"));
        FillSourceAreasGrid();
        FilterOn = true;
        // The last sort gives the order in which the recommendations are shown. ListedRows returns
        // positions in Table.Rows, so a list it returned before a sort is no longer valid after
        // it.
        Table.Sort(QStringLiteral("RecNum;TheDate;Label1;Item"));
        UpdateImportButtons();
        if (grdRecmdSourceAreas->Cells(0, 1).trimmed().isEmpty())
            return;
        // Selecting each source area in turn runs the filter over it and marks those with importable rows.
        for (int r = 1; r < grdRecmdSourceAreas->RowCount(); ++r)
            SelectAreaRow(grdRecmdSourceAreas, r);
        // The pass above ends on the last source area, so the first one is made current and
        // selected again. The table below then shows the rows of the area that is highlighted.
        grdRecmdSourceAreas->MoveCurrent(0, 1, false);
        SelectAreaRow(grdRecmdSourceAreas, 1);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("fmImportDataset.LoadDataFile()"));
    }
}

// Needs at least one row and the table in date order. With earlier rows excluded and today 10 May,
// rows of 3, 12 and 20 May give 12 May to 20 May. If the last row were 8 May, both texts would be
// "No Records". Without the exclusion the first and last rows are taken as they are.
void TImportDataset::SetPeriodTexts()
{
    const QString none = QStringLiteral("No Records");
    const TDateTime today = SysUtils::DateOf(SysUtils::ProgramNow());
    const auto longDate = [](TDateTime D) { return SysUtils::FormatDateTime(QStringLiteral("dddddd"), D); };
    if (ExcludePrior()) {
        QString from = none;
        for (const TRecmdRow &row : Table.Rows)
            if (SysUtils::DateOf(row.Date(QStringLiteral("TheDate"))) >= today) {
                from = longDate(row.Date(QStringLiteral("TheDate")));
                break;
            }
        const TDateTime last = Table.Rows.back().Date(QStringLiteral("TheDate"));
        stRecmdFrom->setText(from);
        stRecmdTo->setText(SysUtils::DateOf(last) >= today ? longDate(last) : none);
    } else {
        stRecmdFrom->setText(longDate(Table.Rows.front().Date(QStringLiteral("TheDate"))));
        stRecmdTo->setText(longDate(Table.Rows.back().Date(QStringLiteral("TheDate"))));
    }
    QPalette colours = palette();
    // Testing the first text is enough for both labels: in date order, no row from today on means
    // that the last row is earlier too. Otherwise the dialog's own colours are put back.
    if (stRecmdFrom->text().compare(none, Qt::CaseInsensitive) == 0) {
        colours.setColor(QPalette::Window, Qt::white);
        colours.setColor(QPalette::WindowText, Qt::red);
    }
    stRecmdFrom->setPalette(colours);
    stRecmdTo->setPalette(colours);
}

void TImportDataset::FillSourceAreasGrid()
{
    std::vector<RecmdExchange::TSourceArea> areas = RecmdExchange::SourceAreas(Table);
    FreeItems(grdRecmdSourceAreas);
    // Three areas need four rows with the heading. No areas still leave two, so the blank data row
    // that marks an empty list remains.
    grdRecmdSourceAreas->SetRowCount(std::max<int>(2, int(areas.size()) + 1));
    for (int i = 0; i < int(areas.size()); ++i) {
        grdRecmdSourceAreas->SetCells(0, i + 1, Shown(areas[size_t(i)].Text));
        // Ownership passes from the vector's smart pointer to the cell here. From now on
        // FreeItems, or a move to another cell, is responsible for the item.
        grdRecmdSourceAreas->SetObjects(0, i + 1, areas[size_t(i)].Area.release());
    }
}

// Builds the local list from plain paddocks, when asked for, and from the season's cropped areas,
// then sorts both together by their shown text. Each row gets its own copy of the area, because
// the lists the areas come from are freed before the grid is filled.
void TImportDataset::FillLocalAreasGrid(TStringGrid *Grid, bool WithPaddocks, const QString &Season, bool CottonOnly)
{
    // Text and area travel as a pair, so the sort cannot separate them. The grid cell takes over
    // the pointer in the last loop.
    struct TLocal {
        QString Text;
        TAreaInfo *Area;
    };
    std::vector<TLocal> locals;
    const QString unit = Global::GetAreaUnitShortName();
    const QString number = QStringLiteral("########0.###");
    if (WithPaddocks) {
        QListWidget paddocks;
        dBLists::FillFarmsAndPaddocks(&paddocks, dBLists::fpFarmPdkTexts, 0, QString());
        for (int i = 0; i < paddocks.count(); ++i) {
            auto *area = static_cast<TAreaInfo *>(Global::ItemObject(paddocks.item(i)));
            if (!area)
                continue;
            TAreaInfo *copy = AreaInfo::CloneAreaInfo(*area).release();
            // The code "#" marks a plain paddock without a crop. AutoAssignAreas uses the same
            // mark on source areas to decide whether crop and variety have to match.
            copy->CropCode = QStringLiteral("#");
            locals.push_back({AreaInfo::GetAreaInfoFarmPdkText(*copy).trimmed() + QStringLiteral("  (") +
                                  SysUtils::FormatFloat(number, copy->AArea) + QLatin1Char(' ') + unit + QLatin1Char(')'),
                              copy});
        }
        dBLists::FreeAreaInfoObjects(&paddocks);
    }
    TAreaList cropped;
    // Without a season there are no cropped areas to list, and the grid then shows the paddocks
    // alone or stays empty.
    if (!Season.isEmpty())
        dBLists::FillAreas(&cropped, 0, Season, 0, -1);
    // The cotton crops are known by their crop type.
    const QList<int> cotton = CottonOnly ? GinningResults::CottonCropIDs() : QList<int>();
    for (int i = 0; i < cropped.Count(); ++i) {
        // For ginning results an area stays when it carries the cotton flag or when its crop is
        // among the cotton crop IDs. Either one is enough.
        if (CottonOnly && !cropped.Items(i)->IsCotton && !cotton.contains(cropped.Items(i)->CropID))
            continue;
        TAreaInfo *copy = AreaInfo::CloneAreaInfo(*cropped.Items(i)).release();
        AreaInfo::GetAreaInfoCropVarietyText(*copy);
        locals.push_back({QString(AreaInfo::GetAreaInfoFarmPdkText(*copy) + QStringLiteral(" - ") + copy->CropName +
                                  QLatin1Char(' ') + copy->VarietyText)
                                  .trimmed() +
                              QStringLiteral("  (") + copy->CropCode + QStringLiteral(" - ") +
                              SysUtils::FormatFloat(number, copy->CropArea) + QLatin1Char(' ') + unit + QLatin1Char(')'),
                          copy});
    }
    cropped.ClearAndFree();
    // The order matters beyond looks, since AutoAssignAreas takes the first row that matches.
    // "Home North  (80 ha)" comes before "Home North - Cotton ..." because a space sorts before a
    // hyphen, so a paddock stands ahead of its cropped areas. Equal texts keep the order in which
    // they were added.
    std::stable_sort(locals.begin(), locals.end(),
                     [](const TLocal &A, const TLocal &B) { return A.Text.compare(B.Text, Qt::CaseInsensitive) < 0; });
    // Column 1 is freed as well, so filling this list again discards the mappings made in it. The
    // caller has to rebuild the source list too if the mapped areas are to come back there.
    FreeItems(Grid);
    for (int r = 1; r < Grid->RowCount(); ++r)
        Grid->ClearRow(r);
    Grid->SetRowCount(std::max<int>(2, int(locals.size()) + 1));
    for (int i = 0; i < int(locals.size()); ++i) {
        Grid->SetCells(0, i + 1, Shown(locals[size_t(i)].Text));
        Grid->SetObjects(0, i + 1, locals[size_t(i)].Area);
    }
}

// Returns the positions of the table rows that belong to the selected area, which makes it the
// filter behind the table, the mapping marks and the import. The answer depends on SelectAreaRow
// having been called for the wanted cell. It is empty when the filter is off or the cell holds no
// area, as in a local row with nothing mapped.
std::vector<int> TImportDataset::ListedRows()
{
    std::vector<int> rows;
    if (!FilterOn || !SelectedGrid || SelectedRow < 1)
        return rows;
    TAreaInfo *area = Item(SelectedGrid, SelectedCol, SelectedRow);
    if (!area)
        return rows;
    for (int i = 0; i < int(Table.Rows.size()); ++i)
        if (RecmdExchange::RowListed(Table.Rows[size_t(i)], *area, ExcludePrior(), SysUtils::ProgramNow())) {
            rows.push_back(i);
            // A side effect the buttons rely on: FarmID -1 marks an area that has had at least one
            // importable row, and UpdateImportButtons looks for that value among the mapped areas.
            area->FarmID = -1;
        }
    return rows;
}

void TImportDataset::ShowListedRows()
{
    const std::vector<int> rows = ListedRows();
    grdRecmd->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const TRecmdRow &row = Table.Rows[size_t(rows[size_t(r)])];
        // A date of zero or less means there is no recheck, and its column is left blank.
        const TDateTime recheck = row.Date(QStringLiteral("StartOrRecheckedDate"));
        const QStringList texts = {row.Text(QStringLiteral("RecNum")),
                                   SysUtils::DateToStr(row.Date(QStringLiteral("TheDate"))),
                                   row.Text(QStringLiteral("Label1")),
                                   row.Text(QStringLiteral("Item")),
                                   row.Has(QStringLiteral("JobArea"))
                                       ? SysUtils::FormatFloat(QStringLiteral("#########.####"), row.Float(QStringLiteral("JobArea")))
                                       : QString(),
                                   RecmdExchange::RateText(row),
                                   recheck > 0 ? SysUtils::DateToStr(recheck) : QString()};
        const int recNum = row.Int(QStringLiteral("RecNum"));
        // Rows of one recommendation share a background, and a new number switches to the other
        // shade. Numbers 7, 7, 9, 12 get shades 0, 0, 1, 0, so only the row of 9 is tinted. The
        // shade is remembered by number, so a number that turns up again further down keeps its
        // colour.
        if (!ShadeList.contains(recNum)) {
            LastShade = LastShade < 0 ? 0 : 1 - LastShade;
            ShadeList.insert(recNum, LastShade);
        }
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (ShadeList.value(recNum) == 1)
                item->setBackground(QColor(0xE6, 0xE6, 0xFF));
            grdRecmd->setItem(r, c, item);
        }
    }
}

void TImportDataset::SelectAreaRow(TStringGrid *Grid, int Row)
{
    // A disabled list is an empty one. Selecting in it leaves the earlier selection, and so the
    // filter, unchanged.
    if (!Grid || !Grid->isEnabled()) {
        UpdateImportButtons();
        return;
    }
    SelectedGrid = Grid;
    SelectedRow = Row;
    SelectedCol = 0;
    // Ginning results have no table of rows in this window, so the row is only remembered and the
    // buttons are brought up to date.
    if (ImportMode == 3) {
        UpdateImportButtons();
        return;
    }
    // In the local list the filter must look at the mapped source area in column 1. The local area
    // in column 0 did not come from the file.
    SelectedCol = Grid == grdRecmdDestAreas ? 1 : 0;
    ShadeList.clear();
    LastShade = -1;
    ShowListedRows();
    UpdateImportButtons();
}

void TImportDataset::UpdateImportButtons()
{
    TStringGrid *source = SourceGrid();
    TStringGrid *local = LocalGrid();
    // The first data row decides whether a list is usable, because an empty list still has that
    // row. SelectAreaRow and AutoAssignAreas in turn read the enabled state to learn whether there
    // is anything to work on.
    source->setEnabled(source->RowCount() > 1 && !source->Cells(0, 1).trimmed().isEmpty());
    local->setEnabled(local->RowCount() >= 2 && !local->Cells(0, 1).trimmed().isEmpty());
    bool importable = false;
    // Import needs at least one mapped area marked with FarmID -1. Recommendation areas get the
    // mark from ListedRows when they have rows to import; ginning pairs are created with it, so
    // there one mapped pair is enough.
    for (int r = 1; r < local->RowCount(); ++r)
        if (TAreaInfo *area = Item(local, 1, r); area && !local->Cells(1, r).isEmpty() && area->FarmID == -1)
            importable = true;
    if (ImportMode == 3) {
        edGinPriceFactor->setEnabled(source->isEnabled());
        edGinWeightFactor->setEnabled(edGinPriceFactor->isEnabled());
        cbGinSeasons->setEnabled(true);
        btnOk->setEnabled(local->isEnabled() && GinRows && cbGinSeasons->count() > 0 &&
                          !stGinFileName->text().trimmed().isEmpty() && importable);
        return;
    }
    grdRecmd->setEnabled(!Table.Empty());
    btnOk->setEnabled(local->isEnabled() && !stRecmdFileName->text().trimmed().isEmpty() && importable);
}

// Moves the text and the item of one cell to another. Operation 0 moves, and other values swap the
// two cells. For a move, Append puts the item at the end of the target list, and a TargetRow below
// 1 means the first free cell of the target column. When no suitable row exists, nothing is
// changed.
void TImportDataset::MoveAreaItem(TStringGrid *Source, int SourceCol, int SourceRow, TStringGrid *Target,
                                  int TargetCol, int TargetRow, int Operation, bool Append)
{
    if (!Source || !Target || SourceCol < 0 || TargetCol < 0 || SourceRow < 1)
        return;
    if (auto *g = qobject_cast<TAreaGrid *>(Source))
        g->Dragging = false;
    if (auto *g = qobject_cast<TAreaGrid *>(Target))
        g->Dragging = false;
    if (Operation == 0 && Append) {
        // An empty target list has one blank data row, which is filled before a new row is added.
        // A list that already holds two areas grows from 3 to 4 rows and the item goes to row 3.
        if (!Target->Cells(0, 1).isEmpty()) {
            Target->SetRowCount(Target->RowCount() + 1);
            TargetRow = Target->RowCount() - 1;
        } else {
            TargetRow = 1;
        }
    } else if (Operation == 0 && TargetRow < 1) {
        TargetRow = -1;
        for (int r = 1; r < Target->RowCount() && TargetRow < 0; ++r)
            if (Target->Cells(TargetCol, r).isEmpty())
                TargetRow = r;
        if (TargetRow < 0)
            return;
    }
    // This also stops a swap past either end: Shift+Up on row 1 asks for row 0, and Shift+Down on
    // the last row asks for RowCount. In both cases the lists stay as they are.
    if (TargetRow < 1 || TargetRow >= Target->RowCount())
        return;
    auto *moved = static_cast<TAreaInfo *>(Source->Objects(SourceCol, SourceRow));
    if (Operation == 0) {
        Target->SetCells(TargetCol, TargetRow, Source->Cells(SourceCol, SourceRow));
        Target->SetObjects(TargetCol, TargetRow, moved);
        // The source cell is emptied before its row may be deleted, so the item already belongs to
        // the target cell alone.
        Source->SetCells(SourceCol, SourceRow, QString());
        Source->SetObjects(SourceCol, SourceRow, nullptr);
        // Mapping an area removes its row from the source list, unless it is the last data row,
        // which stays as a blank one. An item going back is appended from the local list, whose
        // row must remain because column 0 still holds the local area.
        if (!Append) {
            if (Source->RowCount() > 2) {
                Source->DeleteRow(SourceRow);
            }
        }
    } else {
        // Text and pointer change places together. The other cell may be empty, in which case the
        // mapping simply moves to that row. The target becomes the current cell, so pressing Shift
        // with the arrow again carries the same item further.
        const QString text = Target->Cells(TargetCol, TargetRow);
        void *object = Target->Objects(TargetCol, TargetRow);
        Target->SetCells(TargetCol, TargetRow, Source->Cells(SourceCol, SourceRow));
        Target->SetObjects(TargetCol, TargetRow, moved);
        Source->SetCells(SourceCol, SourceRow, text);
        Source->SetObjects(SourceCol, SourceRow, object);
        Target->MoveCurrent(TargetCol, TargetRow, false);
    }
    if (!moved)
        return;
    const bool toLocal = Target == LocalGrid();
    // The moved source area records where it is: -1 while mapped, -999 while in the source list.
    // The local area's own PdkID, which the ginning import needs, is not touched.
    if (Operation == 0)
        moved->PdkID = toLocal ? -1 : -999;
    if (ImportMode == 3) {
        // The work table's rows of the moved pair follow it; the item keeps the file's own texts.
        if (Operation == 0)
            GinningResults::MarkMapped({moved->Paddock, moved->ExtraText}, toLocal);
        UpdateImportButtons();
        return;
    }
    // The moved area has to be selected in its new cell first, so that ListedRows returns its rows
    // and they can be marked as mapped or unmapped.
    SelectAreaRow(Target, TargetRow);
    for (const int i : ListedRows())
        Table.Rows[size_t(i)].RecordMapped = toLocal;
    // The view goes back to the list the item came from, ready for the next one. Deleting a row
    // may have left the current row beyond the end, so it is held within the data rows; a list of
    // two rows gives row 1.
    SelectAreaRow(Source, std::clamp(Source->Row(), 1, std::max(1, Source->RowCount() - 1)));
}

// A source area goes to the first local row with nothing mapped, because the target row is passed
// as 0. A mapped area goes back to the end of the source list. A blank cell does nothing.
void TImportDataset::SpaceOrDoubleClick(TStringGrid *Grid)
{
    const int row = Grid->Row();
    if (Grid == SourceGrid()) {
        if (!Grid->Cells(0, row).isEmpty())
            MoveAreaItem(Grid, 0, row, LocalGrid(), 1, 0, 0, false);
    } else if (Grid == LocalGrid() && !Grid->Cells(1, row).isEmpty()) {
        MoveAreaItem(Grid, 1, row, SourceGrid(), 0, 0, 0, true);
    }
}

bool TImportDataset::ShiftMove(TStringGrid *Grid, bool Up)
{
    if (Grid != LocalGrid())
        return false;
    const int row = Grid->Row();
    // An empty mapping cell has nothing to move, but the key still counts as handled, so the grid
    // does not act on it.
    if (Grid->Cells(1, row).isEmpty())
        return true;
    MoveAreaItem(Grid, 1, row, Grid, 1, Up ? row - 1 : row + 1, Up ? 1 : 2, false);
    return true;
}

// Says whether the dragged item may land on a cell. From the source list the local row must be
// free; within the local list another row may be filled, since the two are swapped. The source
// list takes back mapped areas only, wherever they are dropped in it. Either column of a local row
// will do.
bool TImportDataset::CanDrop(TStringGrid *From, TStringGrid *To, int Col, int Row) const
{
    if (To == LocalGrid()) {
        if (Row < 1 || Row >= To->RowCount() || Col < 0 || Col > 1)
            return false;
        if (From == SourceGrid())
            return To->Cells(1, Row).isEmpty();
        return From == LocalGrid() && Row != From->Row();
    }
    return To == SourceGrid() && From == LocalGrid() && !From->Cells(1, From->Row()).isEmpty();
}

void TImportDataset::Drop(TStringGrid *From, TStringGrid *To, int Col, int Row)
{
    if (!CanDrop(From, To, Col, Row))
        return;
    if (To == SourceGrid()) {
        MoveAreaItem(From, 1, From->Row(), To, 0, 0, 0, true);
        return;
    }
    // The row is noted before the selection changes and the question is asked, so the move uses
    // the row the user dragged.
    const int dragged = From->Row();
    if (From == SourceGrid()) {
        // ConfirmUncroppedMapping looks at the rows of the selected area, so the dragged item has
        // to be selected before it is called.
        SelectAreaRow(From, dragged);
        if (!ConfirmUncroppedMapping(Row))
            return;
        MoveAreaItem(From, 0, dragged, To, 1, Row, 0, false);
    } else {
        SelectAreaRow(From, dragged);
        if (!ConfirmUncroppedMapping(Row))
            return;
        // Within the local list the drop is a swap in either direction, as with Shift and the
        // arrows. A drop on a filled row therefore loses neither mapping.
        MoveAreaItem(From, 1, dragged, To, 1, Row, Row < dragged ? 1 : 2, false);
    }
}

void TImportDataset::StartDrag(TAreaGrid *Grid)
{
    // One drag at a time. The item is the one on the current row, which the press has just set,
    // and an empty cell starts no drag.
    if (SourceGrid()->Dragging || LocalGrid()->Dragging)
        return;
    const int col = Grid == SourceGrid() ? 0 : 1;
    if (Grid->Row() >= 1 && !Grid->Cells(col, Grid->Row()).isEmpty())
        Grid->Dragging = true;
}

void TImportDataset::EndDrag(TAreaGrid *Grid, const QPoint &Global)
{
    // The list under the pointer receives the drop, and a release outside both lists changes
    // nothing.
    for (TAreaGrid *target : {SourceGrid(), LocalGrid()}) {
        const QPoint at = target->viewport()->mapFromGlobal(Global);
        if (!target->viewport()->rect().contains(at))
            continue;
        int col = -1, row = -1;
        if (target->MouseToCell(at, col, row))
            Drop(Grid, target, col, row);
        else if (target == SourceGrid())
            Drop(Grid, target, 0, 1);
        return;
    }
}

void TImportDataset::AutoAssignAreas()
{
    if (!grdRecmdSourceAreas->isEnabled() || !grdRecmdDestAreas->isEnabled())
        return;
    // Names are compared without regard to case or outer spaces, so "North " in the file matches a
    // local "north".
    const auto same = [](const QString &A, const QString &B) {
        return A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
    };
    int i = 1;
    // A successful move deletes the source row and shifts the later ones up, so the search starts
    // again at row 1. With A unmatched and B and C matched, B leaves row 2, C takes its place, A
    // is tried again and then C is found. The loop ends because each restart follows a move that
    // took an area out of the list.
    while (i < grdRecmdSourceAreas->RowCount()) {
        TAreaInfo *source = Item(grdRecmdSourceAreas, 0, i);
        bool moved = false;
        if (source && !grdRecmdSourceAreas->Cells(0, i).isEmpty()) {
            // The codes "#" and "@" stand for areas without a crop. For these, farm and paddock
            // are enough to match; otherwise the crop and variety must match too, as far as the
            // source area gives them.
            const bool cropped = source->CropCode != QStringLiteral("#") && source->CropCode != QStringLiteral("@");
            const QString crop = cropped ? source->CropName : QString();
            const QString variety = cropped ? source->VarietyText : QString();
            for (int r = 1; r < grdRecmdDestAreas->RowCount(); ++r) {
                TAreaInfo *local = Item(grdRecmdDestAreas, 0, r);
                if (!local || !same(local->Farm, source->Farm) || !same(local->Pdk, source->Pdk))
                    continue;
                if (!crop.isEmpty() && !same(local->CropName, crop))
                    continue;
                if (!variety.isEmpty() && !same(local->VarietyText, variety))
                    continue;
                // The first matching local row decides. If it already has a source area, this one
                // stays in the source list for the user to assign, and no further row is tried.
                if (grdRecmdDestAreas->Cells(1, r).isEmpty()) {
                    MoveAreaItem(grdRecmdSourceAreas, 0, i, grdRecmdDestAreas, 1, r, 0, false);
                    moved = true;
                }
                break;
            }
        }
        i = moved ? 1 : i + 1;
    }
}

// Asks before crop observations are mapped to a local area that is not cropped with a variety, and
// returns true when the mapping may go ahead. No question is asked when there are no such rows, or
// when the recommendation table is empty, as it is for ginning results. The caller must have
// selected the dragged area.
bool TImportDataset::ConfirmUncroppedMapping(int LocalRow)
{
    if (Table.Empty())
        return true;
    TAreaInfo *local = Item(grdRecmdDestAreas, 0, LocalRow);
    if (!local || RecmdExchange::CroppedWithVariety(*local))
        return true;
    bool observations = false;
    for (const int i : ListedRows())
        observations = observations || RecmdExchange::IsObservationKind(Table.Rows[size_t(i)].Text(QStringLiteral("TableName")));
    if (!observations)
        return true;
    return VekMessage::AskYesNoNoDefault(
               windowTitle(), QStringLiteral("Please Note"),
               QStringLiteral("The Source Area you are mapping contains one or more Crop Observations,Weeds, or Pest "
                              "and Diseases recommendations.\n\nThese recommendations must be mapped to a local cropped "
                              "area.\n\nIf you proceed these recommendations will not be imported.") +
                   QStringLiteral("\n\n") + QStringLiteral("Do you wish to proceed?"),
               VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
}

// Imports the list tables first and the recommendations of the mapped areas after them. Returns
// true only when something was written and nothing was refused. In the other cases it shows what
// happened itself, except when the list import reports failure, which returns without a message
// here.
bool TImportDataset::DoImportRecommendations()
{
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::ResetBusyCursor(); });
    try {
        // The list import reads the extracted file again, so it must still be on disk even though
        // its recommendations are already in the table.
        if (ExtractedFile.isEmpty() || !QFileInfo::exists(ExtractedFile))
            throw Exception(QStringLiteral("Recommendation File no longer available!?\n\n") + ExtractedFile);
        // The list tables of the file go through the list import, whose hook keeps only the rows a mapped
        // recommendation uses; the recommendations then resolve against the local lists.
        FilterOn = false;
        Table.Sort(QStringLiteral("RecNum;TheDate;Label1;Item"));
        // The shared table list serves as a work area: it is emptied, filled with the tables of
        // this exchange, copied and emptied again. The import then works from the copy, and no
        // entries stay behind for other users of the list.
        TableObjects::TableObjectList().clear();
        TableObjects::RegisterDatasetExchangeTables();
        const QList<TableObjects::TTableObject> catalogue = TableObjects::TableObjectList();
        TableObjects::TableObjectList().clear();
        Global::EndBusyCursor();
        const bool listed =
            XMLProgress::ImportRecommendationLists(ExtractedFile, QFileInfo(FFileName).completeBaseName().trimmed(),
                                                   QStringLiteral("Client"), catalogue, true, false,
                                                   [this](XMLListImport &Importer, TDataSet &Row) {
                                                       ImportDataset::KeepUsedListRowsHook(Table, Importer, Row);
                                                   },
                                                   {});
        Global::BeginBusyCursor();
        if (!listed) {
            FilterOn = true;
            return false;
        }
        FilterOn = true;
        std::vector<RecmdExchange::TMappedArea> areas;
        // A local row counts when it has both a local area and a mapped one. Selecting it points
        // the filter at the mapped area, so the rows collected are those the user saw, with the
        // date limit applied.
        for (int r = 1; r < grdRecmdDestAreas->RowCount(); ++r) {
            TAreaInfo *local = Item(grdRecmdDestAreas, 0, r);
            if (!local || !Item(grdRecmdDestAreas, 1, r) || grdRecmdDestAreas->Cells(1, r).isEmpty())
                continue;
            SelectAreaRow(grdRecmdDestAreas, r);
            RecmdExchange::TMappedArea area;
            area.Local = local;
            // These are pointers into Table.Rows, so the table must not be sorted, loaded or
            // resized until WriteRecommendations has returned.
            for (const int i : ListedRows())
                area.Rows.push_back(&Table.Rows[size_t(i)]);
            areas.push_back(std::move(area));
        }
        const RecmdExchange::TWriteResult result = RecmdExchange::WriteRecommendations(areas);
        ListRefresh::MarkAllListsChanged();
        Global::ResetBusyCursor();
        // "Process Complete" only when every recommendation listed arrived; otherwise what did not, and why.
        if (result.Refused.isEmpty() && result.Written > 0)
            return true;
        QString text = result.Written == 0
                           ? (areas.empty() ? QStringLiteral("No recommendation was imported: no source area is mapped "
                                                             "to a local area.")
                                            : QStringLiteral("No recommendation was imported."))
                           : QStringLiteral("%1 recommendation(s) imported.").arg(result.Written);
        if (!result.Refused.isEmpty()) {
            // The message shows at most 15 refusals: with 18, the first 15 are listed, followed by
            // "... and 3 more." Inside this block Shown is this number and hides the function of
            // the same name.
            constexpr qsizetype Shown = 15;
            text += QStringLiteral("\n\nNot imported:\n") + result.Refused.mid(0, Shown).join(u'\n');
            if (result.Refused.size() > Shown)
                text += QStringLiteral("\n... and %1 more.").arg(result.Refused.size() - Shown);
        }
        VekMessage::ShowMessageBox(pnlTitle->text(), QStringLiteral("Please Note"), text,
                                   result.Written == 0 ? VekMessage::mkError : VekMessage::mkNote,
                                   VekMessage::taLeftJustify);
        return false;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("fmImportDataset.DoImportRecommendations()"));
        return false;
    }
}

void TImportDataset::btnOkClick()
{
    // The ginning import runs inside the progress window, and "Process Complete" appears only when
    // that reports success. The window is accepted either way.
    if (ImportMode == 3) {
        if (ProgressForm::RunWithProgress([this](bool &Cancel) { DoImportGinningResults(Cancel); }, windowTitle(),
                                          pnlTitle->text(), QStringLiteral("Importing Records"), true))
            VekMessage::ShowMessageBox(pnlTitle->text(), QStringLiteral("Please Note"), QStringLiteral("Process Complete"),
                                       VekMessage::mkNote, VekMessage::taCenter);
        accept();
        return;
    }
    if (DoImportRecommendations())
        VekMessage::ShowMessageBox(pnlTitle->text(), QStringLiteral("Please Note"), QStringLiteral("Process Complete"),
                                   VekMessage::mkNote, VekMessage::taCenter);
    // The window closes after an import, whether or not it succeeded.
    accept();
}

// ---- Ginning results

void TImportDataset::BuildGinPage()
{
    auto *page = new QWidget(nb);
    page->setObjectName(QStringLiteral("CottonGinningResults"));
    nb->addWidget(page);
    auto *layout = new QVBoxLayout(page);
    const auto label = [page](const QString &Text, const QString &Name = QString()) {
        auto *l = new QLabel(Text, page);
        if (!Name.isEmpty())
            l->setObjectName(Name);
        return l;
    };
    auto *step1 = label(QStringLiteral("Step &1: Select a Ginning results file to import..."));
    layout->addWidget(step1);
    layout->addLayout(ExportDataset::FileRow(page, stGinFileName, QStringLiteral("stGinFileName"), btnGinBrowse,
                                             QStringLiteral("btnGinBrowse")));
    // A label's "&" becomes a keyboard shortcut through its buddy, so Alt+1 reaches the browse
    // button. The other steps on this page are tied to their controls in the same way.
    step1->setBuddy(btnGinBrowse);
    auto *info = new QHBoxLayout;
    stGinGrowerID = label(QString(), QStringLiteral("stGinGrowerID"));
    stGinGrowerName = label(QString(), QStringLiteral("stGinGrowerName"));
    stGinGin = label(QString(), QStringLiteral("stGinGin"));
    for (QLabel *l : {stGinGrowerID, stGinGrowerName, stGinGin}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(120);
    }
    info->addWidget(label(QStringLiteral("Grower ID :")));
    info->addWidget(stGinGrowerID);
    info->addWidget(label(QStringLiteral("Grower :")));
    info->addWidget(stGinGrowerName, 1);
    auto *gin = label(QStringLiteral("&Gin :"));
    info->addWidget(gin);
    info->addWidget(stGinGin, 1);
    layout->addLayout(info);

    auto *step2 = label(QStringLiteral("Step &2 : Assign the Gin to a Harvest Delivery Destination (Optional)."));
    layout->addWidget(step2);
    auto *dests = new QHBoxLayout;
    cbGinHarvDests = new QComboBox(page);
    cbGinHarvDests->setObjectName(QStringLiteral("cbGinHarvDests"));
    cbGinHarvDests->setMinimumWidth(260);
    btnGinHarvDests = new QPushButton(QStringLiteral("&New..."), page);
    btnGinHarvDests->setObjectName(QStringLiteral("btnGinHarvDests"));
    step2->setBuddy(cbGinHarvDests);
    dests->addWidget(cbGinHarvDests);
    dests->addWidget(btnGinHarvDests);
    dests->addStretch();
    layout->addLayout(dests);

    auto *step3 = label(QStringLiteral("Step &3 : Specify Price and Weight conversion factors..."));
    layout->addWidget(step3);
    auto *factors = new QGridLayout;
    lblGinOnePriceUnit = label(QString(), QStringLiteral("lblGinOnePriceUnit"));
    edGinPriceFactor = new QLineEdit(page);
    edGinPriceFactor->setObjectName(QStringLiteral("edGinPriceFactor"));
    step3->setBuddy(edGinPriceFactor);
    lblGinPriceUnit = label(QString(), QStringLiteral("lblGinPriceUnit"));
    btnGinExchangeRates = new QPushButton(QStringLiteral("$"), page);
    btnGinExchangeRates->setObjectName(QStringLiteral("btnGinExchangeRates"));
    btnGinExchangeRates->setToolTip(QStringLiteral("Click for Exchange Rates..."));
    auto *oneKg = label(QStringLiteral("One &Kilogram (Kg) = "));
    edGinWeightFactor = new QLineEdit(page);
    edGinWeightFactor->setObjectName(QStringLiteral("edGinWeightFactor"));
    oneKg->setBuddy(edGinWeightFactor);
    lblGinWeightUnit = label(QString(), QStringLiteral("lblGinWeightUnit"));
    btnGinConversion = new QPushButton(QStringLiteral("Kg"), page);
    btnGinConversion->setObjectName(QStringLiteral("btnGinConversion"));
    btnGinConversion->setToolTip(QStringLiteral("Click for Conversion Tool..."));
    for (QLineEdit *e : {edGinPriceFactor, edGinWeightFactor})
        e->setMaximumWidth(120);
    factors->addWidget(lblGinOnePriceUnit, 0, 0, Qt::AlignRight);
    factors->addWidget(edGinPriceFactor, 0, 1);
    factors->addWidget(lblGinPriceUnit, 0, 2);
    factors->addWidget(btnGinExchangeRates, 0, 3);
    factors->addWidget(oneKg, 1, 0, Qt::AlignRight);
    factors->addWidget(edGinWeightFactor, 1, 1);
    factors->addWidget(lblGinWeightUnit, 1, 2);
    factors->addWidget(btnGinConversion, 1, 3);
    factors->setColumnStretch(2, 1);
    layout->addLayout(factors);

    auto *step4 = label(QStringLiteral("Step &4 : Assign Areas : Drag an Item, Space bar or Double Click an item to move "
                                       "items between Lists.              Please Note : The list of Local Cotton Fields "
                                       "is dependant on the Season you have selected."));
    step4->setWordWrap(true);
    layout->addWidget(step4);
    auto *seasons = new QHBoxLayout;
    cbGinSeasons = new QComboBox(page);
    cbGinSeasons->setObjectName(QStringLiteral("cbGinSeasons"));
    auto *season = label(QStringLiteral("&Season :"));
    season->setBuddy(cbGinSeasons);
    gin->setBuddy(cbGinHarvDests);
    seasons->addWidget(season);
    seasons->addWidget(cbGinSeasons);
    seasons->addStretch();
    layout->addLayout(seasons);
    layout->addLayout(AreaLists(page, QStringLiteral("Gin"), grdGinSourceAreas, grdGinDestAreas), 1);
    step4->setBuddy(grdGinSourceAreas);
    layout->addWidget(label(QStringLiteral("* All Prices will be rounded to two decimal places and all Weights will be "
                                           "rounded to whole Kilograms.")));

    connect(btnGinBrowse, &QPushButton::clicked, this,
            [this] { Routine([this] { btnGinBrowseClick(); }, QStringLiteral("btnGinBrowseClick()")); });
    connect(btnGinHarvDests, &QPushButton::clicked, this, [this] {
        Routine([this] { FillGinHarvestDestinations(); }, QStringLiteral("btnGinHarvDestsClick()"));
    });
    // The two pages of outside services; an address left empty leaves its button off.
    const auto web = [this](QPushButton *Button, const QString &Setting) {
        const QString url = ConfigFiler::GetConfigString(Setting, QString()).trimmed();
        Button->setEnabled(!url.isEmpty());
        connect(Button, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(QUrl(url)); });
    };
    if (ImportMode == 3) {
        web(btnGinExchangeRates, QStringLiteral("GinCurrencyConverterURL"));
        web(btnGinConversion, QStringLiteral("GinWeightConverterURL"));
    }
}

// Serves both the first filling and the button. The constructor calls it before the window is
// active, so the list is filled without opening the destinations screen. From the button the
// screen opens first, and the list is then read again to pick up what was changed there.
void TImportDataset::FillGinHarvestDestinations()
{
    const QString kept = cbGinHarvDests->currentText();
    if (Activated)
        ScafoldCommands::OpenScreenFor(QStringLiteral("Harvest Destinations"), QStringLiteral("ShowHarvestDestinations"),
                                       {}, QStringLiteral("fmImportDataset.btnGinHarvDestsClick()"));
    cbGinHarvDests->clear();
    // The farm's stores and the destinations off the farm that are not stores.
    dBLists::FillHarvestDestinationsEx(cbGinHarvDests, AppContext::CurrentClientID, QStringLiteral("Destination"),
                                       QStringLiteral("HarvDestID"), 4 | 8);
    // The first entry carries 0 as its data, which the import passes on as the destination. The
    // earlier choice is looked up by its text, and falls back to this entry when it was renamed or
    // removed.
    cbGinHarvDests->insertItem(0, QStringLiteral("<None>"), 0);
    const int at = cbGinHarvDests->findText(kept);
    cbGinHarvDests->setCurrentIndex(at >= 0 ? at : 0);
}

void TImportDataset::btnGinBrowseClick()
{
    const Global::TWindowAtWork atWork(this);
    const QString file = PickFile(QStringLiteral("Ginning Results Files (*.csv)"), QStringLiteral("csv"));
    if (!file.isEmpty())
        LoadGinFile(file);
}

void TImportDataset::LoadGinFile(const QString &FileName)
{
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([this] {
        Global::EndBusyCursor();
        UpdateImportButtons();
    });
    try {
        FFileName = FileName;
        stGinFileName->setText(QLatin1Char(' ') + Shown(FileName));
        ResetAreaLists();
        // Cleared before reading, so a failed or cancelled read leaves Import disabled even when
        // an earlier file had loaded.
        GinRows = false;
        bool read = false;
        const bool done = ProgressForm::RunWithProgress(
            [&](bool &Cancel) {
                read = GinningResults::ImportGinningCSVToWorkTable(
                    GinningResults::WorkTable, GinningResults::ColumnList(), FileName,
                    [](int Position, const QString &Text, bool &Cancelled) {
                        ProgressForm::UpdateProgressWindow(Position, Text, Cancelled);
                    });
                // A file that could not be read is turned into a cancelled run, so the progress
                // window does not finish it as a success.
                Cancel = Cancel || !read;
            },
            pnlTitle->text(), QStringLiteral("Validating Records"), QStringLiteral("Reading Records"), true);
        GinningResults::TFirstRow first;
        if (!done || !read || !GinningResults::ReadFirstRow(first))
            return;
        GinRows = true;
        stGinGrowerID->setText(Shown(first.GrowerID));
        stGinGrowerName->setText(QLatin1Char(' ') + Shown(first.GrowerName));
        stGinGin->setText(QLatin1Char(' ') + Shown(first.Gin));
        // The destination is chosen for the user when one has the same name as the gin. Without a
        // match, or with a blank gin name, the current choice stays.
        if (const int at = cbGinHarvDests->findText(first.Gin.trimmed()); at >= 0 && !first.Gin.trimmed().isEmpty())
            cbGinHarvDests->setCurrentIndex(at);
        const GinningResults::TFactorTexts factors = GinningResults::FactorTexts(first);
        edGinPriceFactor->setText(SysUtils::FloatToStr(factors.PriceFactor));
        lblGinPriceUnit->setText(Shown(factors.PriceUnit));
        edGinWeightFactor->setText(SysUtils::FloatToStr(factors.WeightFactor));
        lblGinWeightUnit->setText(Shown(factors.WeightUnit));
        // This comes after GinRows is set, because the source list is filled only when there are
        // rows. It builds the local list for the chosen season as well.
        GinSeasonChange();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("fmImportDataset.LoadDataFile()"));
    }
}

void TImportDataset::GinSeasonChange()
{
    // Both lists are built again, so every mapping goes; the work table's marks stay as they were.
    try {
        // The local list goes first, and rebuilding it deletes the mapped source items in its
        // second column. FillGinSourceAreas then makes a new item for each pair of the file, so
        // the pairs that were mapped appear on the left again.
        FillLocalAreasGrid(grdGinDestAreas, false, cbGinSeasons->currentText(), true);
        if (GinRows)
            FillGinSourceAreas();
    } catch (...) {
    }
    UpdateImportButtons();
}

void TImportDataset::FillGinSourceAreas()
{
    FreeItems(grdGinSourceAreas);
    for (int r = 1; r < grdGinSourceAreas->RowCount(); ++r)
        grdGinSourceAreas->ClearRow(r);
    const std::vector<GinningResults::TSourcePair> pairs = GinningResults::SourcePairs();
    grdGinSourceAreas->SetRowCount(std::max<int>(2, int(pairs.size()) + 1));
    for (int i = 0; i < int(pairs.size()); ++i) {
        // There is no recommendation table to filter here, so FarmID -1 is set at once and the
        // pair counts as importable as soon as it is mapped. PdkID -999 is the same value
        // MoveAreaItem gives to an area in the source list.
        auto *area = new TAreaInfo;
        area->Pdk = pairs[size_t(i)].Pdk;
        area->VarietyText = pairs[size_t(i)].Variety.trimmed();
        area->CropCode = QStringLiteral("#");
        area->FarmID = -1;
        area->PdkID = -999;
        // The pair as the file wrote it, for the work table's marks.
        area->Paddock = pairs[size_t(i)].Pdk;
        // Two forms of the variety are kept: the trimmed one in VarietyText for matching, and this
        // one unchanged, because MarkMapped is given the texts as they came from the file.
        area->ExtraText = pairs[size_t(i)].Variety;
        grdGinSourceAreas->SetCells(0, i + 1, Shown(pairs[size_t(i)].Text()));
        grdGinSourceAreas->SetObjects(0, i + 1, area);
    }
}

// Runs inside the progress window and reports back through Cancel. It leaves at once if already
// cancelled, and sets Cancel on an error so that the run does not count as complete.
void TImportDataset::DoImportGinningResults(bool &Cancel)
{
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::ResetBusyCursor(); });
    if (Cancel)
        return;
    try {
        GinningResults::TImportInput input;
        // A factor that cannot be read as a number becomes 0, not the 1 the fields start with.
        input.PriceFactor = Global::SafeStrToFloat(edGinPriceFactor->text(), 0);
        input.WeightFactor = Global::SafeStrToFloat(edGinWeightFactor->text(), 0);
        input.Season = cbGinSeasons->currentText();
        input.HarvDestID = cbGinHarvDests->currentIndex() >= 0 ? cbGinHarvDests->currentData().toInt() : 0;
        // Answers, for a paddock and variety from the file, which local field they were mapped to.
        // It finds the source area in column 1 and copies the IDs of the local area beside it in
        // column 0. It returns false for a pair that was not mapped.
        input.FindField = [this](const QString &Pdk, const QString &Variety, GinningResults::TField &Field) {
            const auto same = [](const QString &A, const QString &B) {
                return A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
            };
            for (int r = 1; r < grdGinDestAreas->RowCount(); ++r) {
                TAreaInfo *source = Item(grdGinDestAreas, 1, r);
                TAreaInfo *local = Item(grdGinDestAreas, 0, r);
                if (!source || !local || grdGinDestAreas->Cells(1, r).isEmpty() || !same(source->Pdk, Pdk) ||
                    !same(source->VarietyText, Variety))
                    continue;
                Field.PdkID = local->PdkID;
                Field.CropID = local->CropID;
                Field.VarietyID = local->VarietyID;
                Field.CropCode = local->CropCode;
                return true;
            }
            return false;
        };
        input.DeleteRecord = [](TDataSet *Record) { RecDelete::DeleteJobOrRecord(Record, 0); };
        input.Progress = [](int Position, bool &Cancelled) {
            ProgressForm::UpdateProgressWindow(Position, QString(), Cancelled);
        };
        const GinningResults::TImportResult result = GinningResults::ImportModules(input);
        Cancel = Cancel || result.Cancelled;
    } catch (...) {
        Cancel = true;
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("fmImportDataset.DoImportGinningResults()"));
    }
}

namespace ImportDataset {

// Runs for a list row during the import and lets it through when ListRowUsed finds it needed by
// the table. Rows of tables outside the catalogue pass without a check.
void KeepUsedListRowsHook(const RecmdExchange::TRecmdTable &Table, XMLListImport &Importer, TDataSet &Row)
{
    const QString table = Importer.TableName;
    const QList<TableObjects::TTableObject> &catalogue = ListImport::Transfer().Catalogue;
    if (std::none_of(catalogue.begin(), catalogue.end(), [&table](const TableObjects::TTableObject &o) {
            return o.TableName.compare(table, Qt::CaseInsensitive) == 0;
        }))
        return;
    // A field the dataset does not have reads as an empty string, so the test can ask for fields
    // that only some list tables contain.
    const auto row = [&Row](const QString &Field) {
        const TField *f = Row.FindField(Field);
        return f ? f->AsString() : QString();
    };
    const auto xml = [&Importer](const QString &Field) { return Importer.ElementValue(Field); };
    if (RecmdExchange::ListRowUsed(table, row, xml, Table))
        return;
    // The edit under way is cancelled before EAbort leaves the hook, so the unwanted row is not
    // left pending in the dataset.
    Row.Cancel();
    throw EAbort();
}

// Shows the window and returns true when it closed through Import. That is no proof that records
// arrived, because the window is also accepted after an import that failed. The form is a local
// object, so on return its destructor frees the areas and removes the extracted file.
bool ShowImportDataset(int Mode)
{
    TImportDataset form(Mode, QApplication::activeWindow());
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

} // namespace ImportDataset
