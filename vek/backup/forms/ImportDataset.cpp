#include "vek/backup/forms/ImportDataset.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/TableObjects.h"
#include "vek/backup/forms/ExportDataset.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/exchange/forms/XMLProgress.h"

#include <QApplication>
#include <QCheckBox>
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

QString Shown(const QString &Text)
{
    return QString(Text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void Routine(const std::function<void()> &Work, const QString &Name)
{
    ExportDataset::Guarded(Work, QStringLiteral("fmImportDataset.") + Name);
}

} // namespace

// ---- TAreaGrid

TAreaGrid::TAreaGrid(QWidget *Parent) : TStringGrid(Parent)
{
    SetFixedCols(0);
    SetFixedRows(1);
    SetRowCount(2);
}

void TAreaGrid::keyPressEvent(QKeyEvent *Event)
{
    bool handled = false;
    if (OnKey)
        OnKey(Event, handled);
    if (!handled)
        TStringGrid::keyPressEvent(Event);
}

void TAreaGrid::GridMouseDown(QMouseEvent *Event)
{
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
    FPressed = false;
    if (OnDblClick)
        OnDblClick();
}

void TAreaGrid::mouseMoveEvent(QMouseEvent *Event)
{
    // A drag starts once the pointer has moved the system's distance with the button held.
    if (FPressed && !Dragging && (Event->buttons() & Qt::LeftButton) &&
        (Event->position().toPoint() - FPress).manhattanLength() >= QApplication::startDragDistance()) {
        FPressed = false;
        if (OnStartDrag)
            OnStartDrag();
        return;
    }
    TStringGrid::mouseMoveEvent(Event);
}

void TAreaGrid::mouseReleaseEvent(QMouseEvent *Event)
{
    FPressed = false;
    TStringGrid::mouseReleaseEvent(Event);
    if (Dragging && OnRelease)
        OnRelease(Event->globalPosition().toPoint());
    Dragging = false;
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
    auto *lists = new QHBoxLayout;
    grdRecmdSourceAreas = new TAreaGrid(page);
    grdRecmdSourceAreas->setObjectName(QStringLiteral("grdRecmdSourceAreas"));
    grdRecmdSourceAreas->SetColCount(1);
    grdRecmdSourceAreas->SetColWidths(0, 177);
    grdRecmdDestAreas = new TAreaGrid(page);
    grdRecmdDestAreas->setObjectName(QStringLiteral("grdRecmdDestAreas"));
    grdRecmdDestAreas->SetColCount(2);
    grdRecmdDestAreas->SetColWidths(0, 240);
    grdRecmdDestAreas->SetColWidths(1, 153);
    lists->addWidget(grdRecmdSourceAreas, 177);
    lists->addWidget(grdRecmdDestAreas, 393);
    layout->addLayout(lists, 1);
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

    pnlTitle->setText(QStringLiteral("Import Recommendations"));
    cbxRecmdExcludePrior->setChecked(ConfigFiler::GetPrivateConfigBoolean(QStringLiteral("RecmdExcludePrior"), false));
    ResetAreaLists();

    for (TAreaGrid *grid : {grdRecmdSourceAreas, grdRecmdDestAreas}) {
        grid->OnKey = [this, grid](QKeyEvent *Event, bool &Handled) {
            Routine(
                [&] {
                    if (Event->key() == Qt::Key_Space) {
                        SpaceOrDoubleClick(grid);
                        Handled = true;
                    } else if ((Event->modifiers() & Qt::ShiftModifier) &&
                               (Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down)) {
                        Handled = ShiftMove(grid, Event->key() == Qt::Key_Up);
                    }
                },
                QStringLiteral("grdKeyDown()"));
        };
        grid->OnDblClick = [this, grid] { Routine([&] { SpaceOrDoubleClick(grid); }, QStringLiteral("grdDblClick()")); };
        grid->OnPress = [this, grid](int, int Row) {
            Routine(
                [&] {
                    if (grid == grdRecmdDestAreas)
                        grid->MoveCurrent(1, grid->Row(), false);
                    SelectAreaRow(grid, Row >= 1 ? Row : grid->Row());
                },
                QStringLiteral("grdClick()"));
        };
        grid->OnEnter = [this, grid] {
            Routine(
                [&] {
                    if (grid == grdRecmdDestAreas)
                        grid->MoveCurrent(1, grid->Row(), false);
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
    grdRecmdDestAreas->OnSelectCell = [](int Col, int, bool &CanSelect) { CanSelect = Col == 1; };
    connect(btnRecmdBrowse, &QPushButton::clicked, this,
            [this] { Routine([this] { btnRecmdBrowseClick(); }, QStringLiteral("btnRecmdBrowseClick()")); });
    connect(btnOk, &QPushButton::clicked, this, [this] { Routine([this] { btnOkClick(); }, QStringLiteral("btnOkClick()")); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxRecmdExcludePrior, &QCheckBox::clicked, this, [this](bool On) {
        if (!Activated)
            return;
        Routine(
            [&] {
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
    FreeItems(grdRecmdSourceAreas);
    FreeItems(grdRecmdDestAreas);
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
    if (Activated)
        return;
    Activated = true;
    // The open dialog comes up with the window.
    QTimer::singleShot(0, this, [this] { Routine([this] { btnRecmdBrowseClick(); }, QStringLiteral("FormActivate()")); });
}

bool TImportDataset::ExcludePrior() const
{
    return cbxRecmdExcludePrior->isChecked();
}

TAreaInfo *TImportDataset::Item(const TStringGrid *Grid, int Col, int Row)
{
    if (!Grid || Row < 1 || Row >= Grid->RowCount() || Col < 0 || Col >= Grid->ColCount())
        return nullptr;
    return static_cast<TAreaInfo *>(Grid->Objects(Col, Row));
}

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
    SelectedGrid = nullptr;
    SelectedRow = -1;
    SelectedCol = -1;
    for (TStringGrid *grid : {static_cast<TStringGrid *>(grdRecmdSourceAreas), static_cast<TStringGrid *>(grdRecmdDestAreas)}) {
        FreeItems(grid);
        for (int r = 0; r < grid->RowCount(); ++r)
            grid->ClearRow(r);
        grid->SetRowCount(2);
    }
    grdRecmdSourceAreas->SetCells(0, 0, kSourceAreas);
    grdRecmdDestAreas->SetCells(0, 0, kLocalAreas);
    grdRecmdDestAreas->SetCells(1, 0, kSourceArea);
}

void TImportDataset::btnRecmdBrowseClick()
{
    QFileDialog dialog(this, QStringLiteral("Select File to Import"));
    dialog.setObjectName(QStringLiteral("od"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Recommendation Files (*.zip)"), QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    // Without a folder of its own the dialog opens in the user's folder.
    dialog.setDirectory(FFileName.isEmpty() ? Global::GetUserPath() : QFileInfo(FFileName).absolutePath());
    if (KeyForms::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    LoadDataFile(dialog.selectedFiles().constFirst());
    AutoAssignAreas();
}

void TImportDataset::LoadDataFile(const QString &FileName)
{
    Global::BeginBusyCursor();
    // The list is not repainted while the file loads.
    grdRecmd->setUpdatesEnabled(false);
    const auto end = qScopeGuard([this] {
        grdRecmd->setUpdatesEnabled(true);
        Global::EndBusyCursor();
        UpdateImportButtons();
    });
    try {
        FFileName = FileName;
        stRecmdFileName->setText(QLatin1Char(' ') + Shown(FileName));
        FilterOn = false;
        ResetAreaLists();
        grdRecmd->setRowCount(0);
        ShadeList.clear();
        LastShade = -1;
        if (!RecmdExchange::FillKbmTableFromZippedXMLFile(Table, FileName, pnlTitle->text(),
                                                          QStringLiteral("Recommendation Data"), ExtractedFile))
            return;
        GlobalFileIO::ExchangeXMLFile = ExtractedFile;
        GlobalFileIO::ExchangeZipFile = FileName;
        if (Table.Empty())
            return;
        // The season is the first row's in file order.
        const QString season = Table.Rows.front().Text(QStringLiteral("Year"));
        FillLocalAreasGrid(season);
        stRecmdSeason->setText(season);
        grdRecmdDestAreas->SetCells(0, 0, kLocalAreas + QStringLiteral(" : ") + season);
        Table.Sort(QStringLiteral("TheDate"));
        SetPeriodTexts();
        Table.Sort(QStringLiteral("Farm;Pdk;Crop;Variety"));
        FillSourceAreasGrid();
        FilterOn = true;
        Table.Sort(QStringLiteral("RecNum;TheDate;Label1;Item"));
        UpdateImportButtons();
        if (grdRecmdSourceAreas->Cells(0, 1).trimmed().isEmpty())
            return;
        // Selecting each source area in turn runs the filter over it and marks those with importable rows.
        for (int r = 1; r < grdRecmdSourceAreas->RowCount(); ++r)
            SelectAreaRow(grdRecmdSourceAreas, r);
        grdRecmdSourceAreas->MoveCurrent(0, 1, false);
        SelectAreaRow(grdRecmdSourceAreas, 1);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("fmImportDataset.LoadDataFile()"));
    }
}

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
    grdRecmdSourceAreas->SetRowCount(std::max<int>(2, int(areas.size()) + 1));
    for (int i = 0; i < int(areas.size()); ++i) {
        grdRecmdSourceAreas->SetCells(0, i + 1, Shown(areas[size_t(i)].Text));
        grdRecmdSourceAreas->SetObjects(0, i + 1, areas[size_t(i)].Area.release());
    }
}

void TImportDataset::FillLocalAreasGrid(const QString &Season)
{
    struct TLocal {
        QString Text;
        TAreaInfo *Area;
    };
    std::vector<TLocal> locals;
    const QString unit = Global::GetAreaUnitShortName();
    const QString number = QStringLiteral("########0.###");
    {
        QListWidget paddocks;
        dBLists::FillFarmsAndPaddocks(&paddocks, dBLists::fpFarmPdkTexts, 0, QString());
        for (int i = 0; i < paddocks.count(); ++i) {
            auto *area = static_cast<TAreaInfo *>(Global::ItemObject(paddocks.item(i)));
            if (!area)
                continue;
            TAreaInfo *copy = AreaInfo::CloneAreaInfo(*area).release();
            copy->CropCode = QStringLiteral("#");
            locals.push_back({AreaInfo::GetAreaInfoFarmPdkText(*copy).trimmed() + QStringLiteral("  (") +
                                  SysUtils::FormatFloat(number, copy->AArea) + QLatin1Char(' ') + unit + QLatin1Char(')'),
                              copy});
        }
        dBLists::FreeAreaInfoObjects(&paddocks);
    }
    TAreaList cropped;
    dBLists::FillAreas(&cropped, 0, Season, 0, -1);
    for (int i = 0; i < cropped.Count(); ++i) {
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
    std::stable_sort(locals.begin(), locals.end(),
                     [](const TLocal &A, const TLocal &B) { return A.Text.compare(B.Text, Qt::CaseInsensitive) < 0; });
    FreeItems(grdRecmdDestAreas);
    if (!locals.empty())
        grdRecmdDestAreas->SetRowCount(int(locals.size()) + 1);
    for (int i = 0; i < int(locals.size()); ++i) {
        grdRecmdDestAreas->SetCells(0, i + 1, Shown(locals[size_t(i)].Text));
        grdRecmdDestAreas->SetObjects(0, i + 1, locals[size_t(i)].Area);
    }
}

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
    if (!Grid || !Grid->isEnabled()) {
        UpdateImportButtons();
        return;
    }
    SelectedGrid = Grid;
    SelectedRow = Row;
    SelectedCol = Grid == grdRecmdDestAreas ? 1 : 0;
    ShadeList.clear();
    LastShade = -1;
    ShowListedRows();
    UpdateImportButtons();
}

void TImportDataset::UpdateImportButtons()
{
    TStringGrid *source = grdRecmdSourceAreas;
    TStringGrid *local = grdRecmdDestAreas;
    source->setEnabled(source->RowCount() > 1 && !source->Cells(0, 1).trimmed().isEmpty());
    local->setEnabled(local->RowCount() >= 2 && !local->Cells(0, 1).trimmed().isEmpty());
    grdRecmd->setEnabled(!Table.Empty());
    bool importable = false;
    for (int r = 1; r < local->RowCount(); ++r)
        if (TAreaInfo *area = Item(local, 1, r); area && !local->Cells(1, r).isEmpty() && area->FarmID == -1)
            importable = true;
    btnOk->setEnabled(local->isEnabled() && !stRecmdFileName->text().trimmed().isEmpty() && importable);
}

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
    if (TargetRow < 1 || TargetRow >= Target->RowCount())
        return;
    auto *moved = static_cast<TAreaInfo *>(Source->Objects(SourceCol, SourceRow));
    if (Operation == 0) {
        Target->SetCells(TargetCol, TargetRow, Source->Cells(SourceCol, SourceRow));
        Target->SetObjects(TargetCol, TargetRow, moved);
        Source->SetCells(SourceCol, SourceRow, QString());
        Source->SetObjects(SourceCol, SourceRow, nullptr);
        if (!Append) {
            if (Source->RowCount() > 2) {
                Source->DeleteRow(SourceRow);
            }
        }
    } else {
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
    const bool toLocal = Target == grdRecmdDestAreas;
    if (Operation == 0)
        moved->PdkID = toLocal ? -1 : -999;
    SelectAreaRow(Target, TargetRow);
    for (const int i : ListedRows())
        Table.Rows[size_t(i)].RecordMapped = toLocal;
    SelectAreaRow(Source, std::clamp(Source->Row(), 1, std::max(1, Source->RowCount() - 1)));
}

void TImportDataset::SpaceOrDoubleClick(TStringGrid *Grid)
{
    const int row = Grid->Row();
    if (Grid == grdRecmdSourceAreas) {
        if (!Grid->Cells(0, row).isEmpty())
            MoveAreaItem(Grid, 0, row, grdRecmdDestAreas, 1, 0, 0, false);
    } else if (!Grid->Cells(1, row).isEmpty()) {
        MoveAreaItem(Grid, 1, row, grdRecmdSourceAreas, 0, 0, 0, true);
    }
}

bool TImportDataset::ShiftMove(TStringGrid *Grid, bool Up)
{
    if (Grid != grdRecmdDestAreas)
        return false;
    const int row = Grid->Row();
    if (Grid->Cells(1, row).isEmpty())
        return true;
    MoveAreaItem(Grid, 1, row, Grid, 1, Up ? row - 1 : row + 1, Up ? 1 : 2, false);
    return true;
}

bool TImportDataset::CanDrop(TStringGrid *From, TStringGrid *To, int Col, int Row) const
{
    if (To == grdRecmdDestAreas) {
        if (Row < 1 || Row >= To->RowCount() || Col < 0 || Col > 1)
            return false;
        if (From == grdRecmdSourceAreas)
            return To->Cells(1, Row).isEmpty();
        return From == grdRecmdDestAreas && Row != From->Row();
    }
    return To == grdRecmdSourceAreas && From == grdRecmdDestAreas && !From->Cells(1, From->Row()).isEmpty();
}

void TImportDataset::Drop(TStringGrid *From, TStringGrid *To, int Col, int Row)
{
    if (!CanDrop(From, To, Col, Row))
        return;
    if (To == grdRecmdSourceAreas) {
        MoveAreaItem(From, 1, From->Row(), To, 0, 0, 0, true);
        return;
    }
    const int dragged = From->Row();
    if (From == grdRecmdSourceAreas) {
        SelectAreaRow(From, dragged);
        if (!ConfirmUncroppedMapping(Row))
            return;
        MoveAreaItem(From, 0, dragged, To, 1, Row, 0, false);
    } else {
        SelectAreaRow(From, dragged);
        if (!ConfirmUncroppedMapping(Row))
            return;
        MoveAreaItem(From, 1, dragged, To, 1, Row, Row < dragged ? 1 : 2, false);
    }
}

void TImportDataset::StartDrag(TAreaGrid *Grid)
{
    if (grdRecmdSourceAreas->Dragging || grdRecmdDestAreas->Dragging)
        return;
    const int col = Grid == grdRecmdSourceAreas ? 0 : 1;
    if (Grid->Row() >= 1 && !Grid->Cells(col, Grid->Row()).isEmpty())
        Grid->Dragging = true;
}

void TImportDataset::EndDrag(TAreaGrid *Grid, const QPoint &Global)
{
    for (TAreaGrid *target : {grdRecmdSourceAreas, grdRecmdDestAreas}) {
        const QPoint at = target->viewport()->mapFromGlobal(Global);
        if (!target->viewport()->rect().contains(at))
            continue;
        int col = -1, row = -1;
        if (target->MouseToCell(at, col, row))
            Drop(Grid, target, col, row);
        else if (target == grdRecmdSourceAreas)
            Drop(Grid, target, 0, 1);
        return;
    }
}

void TImportDataset::AutoAssignAreas()
{
    if (!grdRecmdSourceAreas->isEnabled() || !grdRecmdDestAreas->isEnabled())
        return;
    const auto same = [](const QString &A, const QString &B) {
        return A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
    };
    int i = 1;
    while (i < grdRecmdSourceAreas->RowCount()) {
        TAreaInfo *source = Item(grdRecmdSourceAreas, 0, i);
        bool moved = false;
        if (source && !grdRecmdSourceAreas->Cells(0, i).isEmpty()) {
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

bool TImportDataset::DoImportRecommendations()
{
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::ResetBusyCursor(); });
    try {
        if (ExtractedFile.isEmpty() || !QFileInfo::exists(ExtractedFile))
            throw Exception(QStringLiteral("Recommendation File no longer available!?\n\n") + ExtractedFile);
        // The list tables of the file go through the list import, whose hook keeps only the rows a mapped
        // recommendation uses; the recommendations then resolve against the local lists.
        FilterOn = false;
        Table.Sort(QStringLiteral("RecNum;TheDate;Label1;Item"));
        TableObjects::TableObjectList().clear();
        TableObjects::RegisterDatasetExchangeTables();
        XMLProgress::TListImport import;
        for (const TableObjects::TTableObject &t : TableObjects::TableObjectList())
            import.Tables << t.TableName;
        TableObjects::TableObjectList().clear();
        import.XMLFile = ExtractedFile;
        import.DisplayName = QFileInfo(FFileName).completeBaseName().trimmed();
        import.LabelText = QStringLiteral("Client");
        import.BeforePost = [this](XMLProgress::TListImport &Import, bool &Skip) {
            Skip = !RecmdExchange::ListRowUsed(Import.CurrentTable, Import.XMLValue, Import.XMLValue, Table);
        };
        Global::EndBusyCursor();
        const bool listed = XMLProgress::RunListImport(import);
        Global::BeginBusyCursor();
        if (!listed) {
            FilterOn = true;
            return false;
        }
        FilterOn = true;
        std::vector<RecmdExchange::TMappedArea> areas;
        for (int r = 1; r < grdRecmdDestAreas->RowCount(); ++r) {
            TAreaInfo *local = Item(grdRecmdDestAreas, 0, r);
            if (!local || !Item(grdRecmdDestAreas, 1, r) || grdRecmdDestAreas->Cells(1, r).isEmpty())
                continue;
            SelectAreaRow(grdRecmdDestAreas, r);
            RecmdExchange::TMappedArea area;
            area.Local = local;
            for (const int i : ListedRows())
                area.Rows.push_back(&Table.Rows[size_t(i)]);
            areas.push_back(std::move(area));
        }
        RecmdExchange::WriteRecommendations(areas);
        ListRefresh::MarkAllListsChanged();
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("fmImportDataset.DoImportRecommendations()"));
        return false;
    }
}

void TImportDataset::btnOkClick()
{
    if (DoImportRecommendations())
        VekMessage::ShowMessageBox(pnlTitle->text(), QStringLiteral("Please Note"), QStringLiteral("Process Complete"),
                                   VekMessage::mkNote, VekMessage::taCenter);
    // The window closes after an import, whether or not it succeeded.
    accept();
}

namespace ImportDataset {

bool ShowImportDataset(int Mode)
{
    if (Mode != 2) {
        ScafoldCommands::ShowScreenNotAvailable(QStringLiteral("Cotton Modules and Ginning Results..."));
        return false;
    }
    TImportDataset form(Mode, QApplication::activeWindow());
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

} // namespace ImportDataset
