/*
 * Lets the user pick, order and rename the columns of a dataset and writes its records as comma,
 * space or tab delimited text. ShowExportDataset builds the window, Prepare reads the stored
 * options and fills the grid with one row per exported field, and btOKClick runs the export, the
 * optional e-mail and the close, in that order. The grid is the working state: its row order is
 * the column order, its second column holds the headings, and a map pointer behind each row names
 * the field. Layouts store and restore that order. The free functions at the end hold the steps
 * that need no grid, such as quoting, folder settings and file naming.
 */
#include "vek/backup/forms/ExportDelimited.h"

#include "platform/rtl/Delimited.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/ControlTools.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextFiles.h"
#include "vek/backup/Backup.h"
#include "vek/backup/forms/ExportDataset.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/traits/BrowseLayouts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// Turns tildes in a label into spaces and trims the ends, so "Live~Weight" is shown and exported
// as "Live Weight".
QString Shown(QString Text)
{
    return Text.replace(QLatin1Char('~'), QLatin1Char(' ')).trimmed();
}

const QString kNoRecords = QStringLiteral(
    "There are no records to export for your selected items.\n\nPlease adjust your settings and try again.");

} // namespace

// ---- TExportColumnGrid

TExportColumnGrid::TExportColumnGrid(QWidget *Parent) : TovStringGrid(Parent) {}

// Exchanges two data rows, both texts and the map pointer together, so the exported field stays
// with its heading. Row 0 is the heading row and is refused, as are rows past the end and a row
// swapped with itself.
void TExportColumnGrid::SwapRows(int A, int B)
{
    if (A < 1 || B < 1 || A >= RowCount() || B >= RowCount() || A == B)
        return;
    for (int c = 0; c < 2; ++c) {
        const QString text = Cells(c, A);
        SetCells(c, A, Cells(c, B));
        SetCells(c, B, text);
    }
    void *map = Objects(0, A);
    SetObjects(0, A, Objects(0, B));
    SetObjects(0, B, map);
    InvalidateGrid();
}

// A left press on a filled data row only arms a drag by noting the row and the point; nothing
// moves until the button is released. FDragRow is -1 while no drag is armed, and clearing it first
// drops whatever an earlier press left behind.
void TExportColumnGrid::GridMouseDown(QMouseEvent *Event)
{
    TovStringGrid::GridMouseDown(Event);
    int col = -1, row = -1;
    FDragRow = -1;
    FMoved = false;
    if (Event->button() == Qt::LeftButton && MouseToCell(Event->position().toPoint(), col, row) && row > 0 &&
        col >= 0 && col < 2 && !Cells(1, row).isEmpty()) {
        FDragRow = row;
        FPress = Event->position().toPoint();
    }
}

void TExportColumnGrid::mouseMoveEvent(QMouseEvent *Event)
{
    // The pointer must travel the platform's drag distance before the press counts as a drag, so a
    // slightly shaky click still edits the cell. Beyond that distance the move is kept from the
    // base grid.
    if (FDragRow > 0 && (Event->buttons() & Qt::LeftButton) &&
        (Event->position().toPoint() - FPress).manhattanLength() >= QApplication::startDragDistance()) {
        FMoved = true;
        setCursor(Qt::DragMoveCursor);
        return;
    }
    TovStringGrid::mouseMoveEvent(Event);
}

void TExportColumnGrid::mouseReleaseEvent(QMouseEvent *Event)
{
    // The drag state is copied and cleared before the base handler runs, so it is reset on each
    // path out of here. A drop outside the two columns or on the heading row changes nothing. The
    // two rows trade places: dragging row 2 onto row 5 leaves rows 3 and 4 where they were.
    const int from = FDragRow;
    const bool moved = FMoved;
    FDragRow = -1;
    FMoved = false;
    unsetCursor();
    TovStringGrid::mouseReleaseEvent(Event);
    int col = -1, row = -1;
    if (from > 0 && moved && MouseToCell(Event->position().toPoint(), col, row) && row > 0 && col >= 0 && col < 2)
        SwapRows(from, row);
}

// ---- TfmExportDelimited

TfmExportDelimited::TfmExportDelimited(TDataSet *DataSet, TExportDatasetColumns *Columns, int Mode, QWidget *Parent)
    : QDialog(Parent), Mode(Mode), FDataSet(DataSet), FCallerColumns(Columns)
{
    setObjectName(S("fmExportDataset"));
    CaptionText = Mode == 4 ? S("VEK Individual Animal Data Export") : S("VEK Data Export");
    setWindowTitle(CaptionText);
    setSizeGripEnabled(true);
    auto *main = new QVBoxLayout(this);
    pnlTitle = ExportDataset::TitlePanel(this, S("Export Data"));
    main->addWidget(pnlTitle);
    auto *step1 = new QLabel(S("Step &1 : Select Export Options..."), this);
    main->addWidget(step1);
    auto *formats = new QHBoxLayout;
    formats->addWidget(new QLabel(S("File Format :"), this));
    rbCSV = new QRadioButton(S("Comm&a Separated Values"), this);
    rbCSV->setObjectName(S("rbCSV"));
    rbSpace = new QRadioButton(S("&Space Delimited"), this);
    rbSpace->setObjectName(S("rbSpace"));
    rbTab = new QRadioButton(S("&Tab Delimited"), this);
    rbTab->setObjectName(S("rbTab"));
    for (QRadioButton *b : {rbCSV, rbSpace, rbTab})
        formats->addWidget(b);
    formats->addStretch();
    main->addLayout(formats);
    main->addWidget(new QLabel(S("Column Headings :"), this));
    grd = new TExportColumnGrid(this);
    grd->setObjectName(S("grd"));
    grd->SetColCount(2);
    grd->SetFixedCols(0);
    grd->SetFixedRows(1);
    grd->SetRowCount(2);
    grd->SetOptions(goEditing | goAlwaysShowEditor | goVertLine | goHorzLine);
    grd->SetColWidths(0, 300);
    grd->SetColWidths(1, 300);
    main->addWidget(grd, 1);
    cbxIncludeHeaders = new QCheckBox(S("&Include Column Headings?"), this);
    cbxIncludeHeaders->setObjectName(S("cbxIncludeHeaders"));
    cbxWrapValues = new QCheckBox(S("&Wrap text values in quotes?"), this);
    cbxWrapValues->setObjectName(S("cbxWrapValues"));
    auto *options = new QHBoxLayout;
    options->addWidget(cbxIncludeHeaders);
    options->addWidget(cbxWrapValues);
    options->addStretch();
    main->addLayout(options);
    auto *step2 = new QLabel(S("Step &2 : Specify the Filename to export to..."), this);
    main->addWidget(step2);
    main->addLayout(ExportDataset::FileRow(this, stFName, S("stFName"), btnSelectFile, S("btnSelectFile")));
    step1->setBuddy(rbCSV);
    step2->setBuddy(btnSelectFile);
    pg = new QProgressBar(this);
    pg->setObjectName(S("pg"));
    pg->setRange(0, 100);
    pg->setValue(0);
    main->addWidget(pg);
    // ButtonRow receives the addresses of the button members and fills them in, so the three
    // buttons can be used only after this call.
    QHBoxLayout *buttons = ExportDataset::ButtonRow(
        this, {{S("&Layout"), &btnLayouts}, {S("&Export"), &btOK}, {S("&Cancel"), &btCancel}});
    btnLayouts->setObjectName(S("btnLayouts"));
    btOK->setObjectName(S("btOK"));
    btCancel->setObjectName(S("btCancel"));
    btnLayouts->setVisible(Mode == 4);
    cbEmail = new QCheckBox(S("E&mail Export File?"), this);
    cbEmail->setObjectName(S("cbEmail"));
    // Position 0 puts the check box ahead of everything already in the button row.
    buttons->insertWidget(0, cbEmail);
    main->addLayout(buttons);
    resize(660, 450);

    pmLayouts = new QMenu(this);
    pmLayouts->setObjectName(S("pmLayouts"));
    miSave = pmLayouts->addAction(S("Save"));
    miSave->setObjectName(S("miLayoutSave"));
    miSaveAs = pmLayouts->addAction(S("Save As..."));
    miSaveAs->setObjectName(S("miLayoutSaveAs"));
    miLoad = pmLayouts->addMenu(S("Load"));
    miLoad->setObjectName(S("miLayoutLoad"));
    pmLayouts->addSeparator();
    miDelete = pmLayouts->addMenu(S("Delete"));
    miDelete->setObjectName(S("miLayoutDelete"));

    ExportFolder = ExportDataset::ReadExportFolder();
    cbEmail->setChecked(ConfigFiler::GetConfigBoolean(2, S("ExportUseEmail"), false));

    // SaveLayout asks its questions through these two function members. A false result here means
    // the user gave up; otherwise Name holds the answer.
    AskLayoutName = [this](const QString &Title, QString &Name) {
        return Inputs::AskForItemName(false, Title, Name, 50, QString(), windowTitle());
    };
    AskReplaceLayout = [] {
        return VekMessage::AskYesNoCancelNoDefault(S("Save Layout"), S("Layout Name Exists"),
                                                   S("Do you want to replace this layout?"), VekMessage::mkQuestion,
                                                   VekMessage::taCenter);
    };

    // Errors in the handlers below are reported under this name, which differs from the name of
    // the class, so look for it here when tracing a trapped error.
    const QString where = S("TfmExportDataset");
    for (QRadioButton *b : {rbCSV, rbSpace, rbTab})
        connect(b, &QRadioButton::clicked, this, [this, where] {
            ExportDataset::Guarded([this] { SetDefaultFileName(); }, where + S(".rbCSVClick()"));
        });
    connect(btnSelectFile, &QPushButton::clicked, this, [this, where] {
        ExportDataset::Guarded([this] { btnSelectFileClick(); }, where + S(".btnSelectFileClick()"));
    });
    connect(btOK, &QPushButton::clicked, this,
            [this, where] { ExportDataset::Guarded([this] { btOKClick(); }, where + S(".btOKClick()")); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnLayouts, &QPushButton::clicked, this, [this, where] {
        ExportDataset::Guarded(
            [this] {
                FillLayoutMenu();
                Global::PopupMenuBelowControl(pmLayouts, btnLayouts);
            },
            where + S(".btnLayoutsClick()"));
    });
    // The submenus are filled again whenever the menu is about to show, so layouts saved or
    // deleted since the last time are reflected.
    connect(pmLayouts, &QMenu::aboutToShow, this,
            [this, where] { ExportDataset::Guarded([this] { FillLayoutMenu(); }, where + S(".pmLayoutsPopup()")); });
    connect(miSave, &QAction::triggered, this,
            [this, where] { ExportDataset::Guarded([this] { SaveLayout(false); }, where + S(".LayoutSaveClick()")); });
    connect(miSaveAs, &QAction::triggered, this,
            [this, where] { ExportDataset::Guarded([this] { SaveLayout(true); }, where + S(".LayoutSaveAsClick()")); });
}

// The folder and e-mail choice were read in the constructor, so they can be written back even if
// Prepare failed. An exception leaving a destructor would end the program, which is why both
// groups of settings are written inside a try block.
TfmExportDelimited::~TfmExportDelimited()
{
    ExportDataset::WriteExportSettings(ExportFolder, cbEmail->isChecked());
    try {
        // The options are kept only when they were read: a window that never showed leaves them alone.
        if (!FPrepared)
            return;
        ConfigFiler::SetConfigBoolean(2, S("ExportHeaders"), cbxIncludeHeaders->isChecked());
        ConfigFiler::SetConfigBoolean(2, S("ExportQuotedValues"), cbxWrapValues->isChecked());
        ConfigFiler::SetConfigInteger(2, S("ExportFileType"), FileType());
    } catch (...) {
        // Settings that cannot be written are not worth an error on closing.
    }
}

// Gives 0 for comma, 1 for space and 2 for tab. The same numbers are stored under ExportFileType
// and read back in Prepare, so changing them would alter the meaning of settings already saved.
int TfmExportDelimited::FileType() const
{
    return rbSpace->isChecked() ? 1 : rbTab->isChecked() ? 2 : 0;
}

// Leaves the heading row and one blank data row, which AddRow fills first. The grid's raw map
// pointers are dropped before FRowMaps releases the maps they point to.
void TfmExportDelimited::ClearGrid()
{
    grd->SetRowCount(2);
    for (int c = 0; c < 2; ++c) {
        grd->SetCells(c, 1, QString());
        grd->SetObjects(c, 1, nullptr);
    }
    grd->SetCells(0, 0, S("Item"));
    grd->SetCells(1, 0, S("Exported Item Name"));
    grd->SetReadOnlyCols({});
    grd->SetReadOnlyCells({});
    FRowMaps.clear();
}

// The grid stores a bare pointer to the map, so FRowMaps keeps a shared reference that holds the
// map alive while the row exists. The label cell is made read-only by its "column,row" text: row 3
// adds "0,3".
void TfmExportDelimited::AddRow(const QString &Label, const QString &Heading, const TExportFieldMapPtr &Map)
{
    // A blank label in the last row marks it as free. After ClearGrid the first call therefore
    // fills row 1, and the next one adds row 2.
    if (!grd->Cells(0, grd->RowCount() - 1).isEmpty())
        grd->SetRowCount(grd->RowCount() + 1);
    const int row = grd->RowCount() - 1;
    grd->SetCells(0, row, Shown(Label));
    grd->SetCells(1, row, Shown(Heading));
    grd->SetObjects(0, row, Map.get());
    FRowMaps.append(Map);
    QStringList cells = grd->ReadOnlyCells();
    cells << S("0,%1").arg(row);
    grd->SetReadOnlyCells(cells);
}

TExportDatasetFieldMap *TfmExportDelimited::RowMap(int Row) const
{
    return static_cast<TExportDatasetFieldMap *>(grd->Objects(0, Row));
}

// Returns the number of the last row that has a map, or 0 for a cleared grid, whose single blank
// row has none. Rows are filled without gaps, and the export and SaveLayoutColumns rely on that
// when they use RowMap for rows 1 to this number without a null check.
int TfmExportDelimited::DataRows() const
{
    int rows = 0;
    for (int r = 1; r < grd->RowCount(); ++r)
        if (RowMap(r))
            rows = r;
    return rows;
}

// A heading the user has emptied falls back to the item's label, so the column still gets a name
// in the file.
QString TfmExportDelimited::Heading(int Row) const
{
    const QString heading = grd->Cells(1, Row);
    return Shown(heading.isEmpty() ? grd->Cells(0, Row) : heading);
}

// Looks the field up by name, ignoring case, in the caller's columns if there are any, else in the
// window's own. A column without a map gets one on first use and keeps it, so later calls return
// the same map. Null means that no column in the list has this field's name.
TExportFieldMapPtr TfmExportDelimited::MapOfField(TField *Field)
{
    TExportDatasetColumns &columns = FCallerColumns ? *FCallerColumns : FOwnColumns;
    for (TExportDatasetColumn &c : columns)
        if (c.FieldName.compare(Field->FieldName(), Qt::CaseInsensitive) == 0) {
            if (!c.Map)
                c.Map = ExportDataset::CreateFieldMap(Field);
            return c.Map;
        }
    return nullptr;
}

// Must succeed before the window is shown. It returns false, after telling the user, when there is
// no dataset or it has no records.
bool TfmExportDelimited::Prepare()
{
    resize(width(), 450);
    btnLayouts->setVisible(Mode == 4);
    setWindowTitle(CaptionText);
    pnlTitle->setText(S("Export Data"));
    btOK->setText(S("Export"));
    // The comma expression opens a closed dataset first and then tests it, so one that fails to
    // open is treated like an empty one.
    if (!FDataSet || (FDataSet->Active() && FDataSet->IsEmpty()) ||
        (!FDataSet->Active() && (dbUtil::SafeOpenDataset(FDataSet), !FDataSet->Active() || FDataSet->IsEmpty()))) {
        VekMessage::ShowMessageBox(windowTitle(), S("Please Note"), kNoRecords, VekMessage::mkNote,
                                   VekMessage::taCenter);
        return false;
    }
    // The options, without their click handlers running while they are set.
    for (QRadioButton *b : {rbCSV, rbSpace, rbTab})
        b->blockSignals(true);
    cbxIncludeHeaders->setChecked(ConfigFiler::GetConfigBoolean(2, S("ExportHeaders"), true));
    cbxWrapValues->setChecked(ConfigFiler::GetConfigBoolean(2, S("ExportQuotedValues"), false));
    // A stored number other than 1 or 2 selects comma separated.
    const int type = ConfigFiler::GetConfigInteger(2, S("ExportFileType"), 0);
    (type == 1 ? rbSpace : type == 2 ? rbTab : rbCSV)->setChecked(true);
    for (QRadioButton *b : {rbCSV, rbSpace, rbTab})
        b->blockSignals(false);
    FPrepared = true;
    // The format has to be chosen by now, because the default name takes its extension from it.
    SetDefaultFileName();
    ClearGrid();
    for (TField *f : FDataSet->Fields()) {
        if (FCallerColumns) {
            const TExportFieldMapPtr map = MapOfField(f);
            // With a caller's list, a dataset field missing from it gets no row and is not offered
            // for export.
            if (!map)
                continue;
            AddRow(map->DisplayLabel, map->ExportName.isEmpty() ? map->DisplayLabel : map->ExportName, map);
            // The export finds fields by this name, so it is filled in here in case the caller's
            // map came without one. The row already points to the same map and sees the change.
            map->FieldName = f->FieldName();
        } else {
            TExportFieldMapPtr map = ExportDataset::CreateFieldMap(f);
            FOwnColumns.append({f->DisplayLabel(), map});
            AddRow(f->DisplayLabel(), f->DisplayLabel(), map);
        }
    }
    grd->SetReadOnlyCols({S("0")});
    if (DataRows() > 1) {
        grd->SetCol(1);
        grd->SetRow(1);
    }
    // With no field to export, row 1 is still blank and the grid stays disabled.
    grd->setEnabled(!grd->Cells(0, 1).isEmpty());
    UpdateControls();
    return true;
}

void TfmExportDelimited::SetFileName(const QString &Name)
{
    // The name kept is the one returned, not the label's text, which has a leading blank and
    // doubled ampersands.
    FFileName = ExportDataset::ShownFileName(Name, stFName);
}

// Runs at the start and after each change of format. A name already chosen keeps its folder and
// base and only changes its extension: "C:/Out/Herd.csv" becomes "C:/Out/Herd.TXT" when tab is
// picked. Without a name, one is built from the export folder, the window's caption and the
// client.
void TfmExportDelimited::SetDefaultFileName()
{
    const QString ext = FileType() == 0 ? S(".CSV") : S(".TXT");
    if (!FFileName.isEmpty()) {
        const QFileInfo file(FFileName);
        QString name = FFileName;
        // The extra 1 is the dot: for ".csv" the suffix has 3 characters and 4 are removed.
        if (!file.suffix().isEmpty())
            name.chop(file.suffix().size() + 1);
        SetFileName(name + ext);
        UpdateControls();
        return;
    }
    QString client;
    Global::GetCurrentClientInfo(0, 1, client);
    DatasetName = client;
    SetFileName(ExportFolder + S("%1 for %2").arg(CaptionText, ExportDataset::WithoutBadCharacters(DatasetName)) + ext);
    UpdateControls();
}

// Export is possible only with a file name and a folder. "Herd.csv" has no slash and "C:/Out/" has
// no file name, so both leave the button disabled.
void TfmExportDelimited::UpdateControls()
{
    const QFileInfo file(FFileName);
    btOK->setEnabled(!FFileName.isEmpty() && !file.fileName().isEmpty() && FFileName.contains(QLatin1Char('/')));
}

void TfmExportDelimited::btnSelectFileClick()
{
    const int type = FileType();
    const QString chosen = ExportDataset::AskExportFileName(this,
                                                            type == 0   ? S("Comma Separated Values (*.csv)")
                                                            : type == 1 ? S("Space Delimited (*.txt)")
                                                                        : S("Tab Delimited (*.txt)"),
                                                            type == 0 ? S("csv") : S("txt"), ExportFolder, FFileName);
    // An empty answer means the dialog was cancelled, and the earlier name and folder stay. The
    // folder is kept with its closing slash because SetDefaultFileName appends the file name
    // directly to it.
    if (!chosen.isEmpty()) {
        SetFileName(chosen);
        ExportFolder = QFileInfo(FFileName).absolutePath() + QLatin1Char('/');
    }
    UpdateControls();
}

// Writes the headings and records in grid order and returns true only when the file was written. A
// missing or empty dataset gives false without a message; an exception is shown through the error
// trap and also gives false.
bool TfmExportDelimited::DoExportToDelimited()
{
    if (!FDataSet)
        return false;
    dbUtil::SafeOpenDataset(FDataSet);
    if (!FDataSet->Active() || FDataSet->IsEmpty())
        return false;
    grd->HideEditor();
    Global::BeginBusyCursor();
    Global::DisableChildControls(this, true);
    // Runs on each way out from here on. UpdateControls follows the re-enabling so that the Export
    // button again depends on the file name.
    const auto restore = qScopeGuard([this] {
        pg->setValue(0);
        Global::DisableChildControls(this, false);
        UpdateControls();
        Global::EndBusyCursor();
    });
    try {
        const QChar delimiter = FileType() == 1 ? QLatin1Char(' ') : FileType() == 2 ? QLatin1Char('\t') : QLatin1Char(',');
        ExportDataset::TExportTextFile file(FFileName);
        // Empty lines are not written to the file.
        const auto write = [&](const QString &Line) {
            if (!Line.isEmpty())
                file.WriteLine(Line);
        };
        const int rows = DataRows();
        if (cbxIncludeHeaders->isChecked()) {
            QStringList headings;
            // Headings are quoted whether or not the wrap option is ticked; that option concerns
            // the values.
            for (int r = 1; r <= rows; ++r)
                headings << Delimited::Quoted(Heading(r));
            write(ExportDataset::DelimitedLine(headings, delimiter));
        }
        // The fields are looked up once, before the loop, and in row order, so each record's
        // values line up with the headings.
        QList<TField *> fields;
        for (int r = 1; r <= rows; ++r)
            fields << FDataSet->FieldByName(RowMap(r)->FieldName);
        const int count = FDataSet->RecordCount();
        const bool quote = cbxWrapValues->isChecked();
        int done = 0;
        // Controls attached to the dataset are kept from following the scan record by record. The
        // guard turns them on again even when a value or the file raises an exception.
        FDataSet->DisableControls();
        const auto enable = qScopeGuard([this] { FDataSet->EnableControls(); });
        for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next()) {
            QStringList values;
            for (TField *f : fields)
                values << ExportDataset::DelimitedValue(f, quote, delimiter);
            write(ExportDataset::DelimitedLine(values, delimiter));
            ExportDataset::StepProgress(pg, ++done, count);
        }
        // The file reaches the disk here, so the success note has to come after it: a failed write
        // goes to the catch block instead.
        file.Close();
        ExportDataset::ShowExportedNote(this, count);
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), S("Export To Delimited Format"));
        return false;
    }
}

// A failed export leaves the window open so the user can change something and try again. The
// e-mail step must come before accept(), since EmailExportFile checks that its check box is
// visible and closing the window hides it.
void TfmExportDelimited::btOKClick()
{
    setResult(0);
    if (!DoExportToDelimited())
        return;
    ExportDataset::EmailExportFile(FFileName, cbEmail, CaptionText);
    accept();
}

// ---- layouts

void TfmExportDelimited::FillLayoutMenu()
{
    // Clearing the submenus deletes the old actions together with their connections, so repeated
    // filling does not add up.
    miLoad->clear();
    miDelete->clear();
    const QString where = S("TfmExportDataset");
    for (const auto &[id, name] : BrowseLayouts::Layouts()) {
        // Qt reads a single ampersand in a menu text as a shortcut mark; doubling it shows the
        // character itself. The load handler captures the plain name, not this doubled one.
        const QString shown = QString(name).replace(QLatin1Char('&'), S("&&"));
        QAction *load = miLoad->addAction(shown);
        load->setData(id);
        connect(load, &QAction::triggered, this, [this, id, name, where] {
            ExportDataset::Guarded([&] { LoadLayout(id, name); }, where + S(".LayoutLoadClick()"));
        });
        QAction *remove = miDelete->addAction(shown);
        remove->setData(id);
        connect(remove, &QAction::triggered, this, [this, id, where] {
            ExportDataset::Guarded([&] { DeleteLayout(id); }, where + S(".LayoutDeleteClick()"));
        });
    }
    miLoad->setEnabled(!miLoad->isEmpty());
    miDelete->setEnabled(!miDelete->isEmpty());
}

void TfmExportDelimited::DeleteLayout(int LayoutID)
{
    if (VekMessage::AskYesNoCancelNoDefault(S("Layout"), S("Delete Layout"), S("Do you want to delete this layout?"),
                                            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    BrowseLayouts::DeleteLayoutRows(LayoutID);
    // The current layout is forgotten whichever layout was deleted, so the next Save asks for a
    // name.
    CurrentLayoutID = 0;
    CurrentLayoutName.clear();
}

// Save with a current layout overwrites it without asking. Otherwise a name is requested until it
// is settled: an unused name gets a new ID, Yes takes over the existing layout's ID, No asks again
// with the same name offered, and Cancel leaves without saving.
void TfmExportDelimited::SaveLayout(bool As)
{
    const QString title = As ? S("Save Layout As") : S("Save Layout");
    if (!As && CurrentLayoutID != 0) {
        SaveCurrentLayout();
        return;
    }
    QString name = As ? QString() : CurrentLayoutName;
    for (;;) {
        if (!AskLayoutName(title, name))
            return;
        const int existing = BrowseLayouts::LayoutIDOfName(name);
        if (existing == 0) {
            CurrentLayoutID = Formulae::GetNextPrimaryID();
            break;
        }
        const int answer = AskReplaceLayout();
        if (answer == VekMessage::mrCancel)
            return;
        if (answer == VekMessage::mrYes) {
            CurrentLayoutID = existing;
            break;
        }
    }
    // Layout names are kept without ampersands, here and in LoadLayout: "Cows&Bulls" becomes
    // "CowsBulls".
    CurrentLayoutName = QString(name).remove(QLatin1Char('&'));
    SaveCurrentLayout();
}

void TfmExportDelimited::SaveCurrentLayout()
{
    // An ID of 0 means no layout is current. The name can be empty too, for instance when only
    // ampersands were typed, as SaveLayout removes them.
    if (CurrentLayoutID == 0 || CurrentLayoutName.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), S("Please Note"), S("Layout could not be saved"),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
    SaveLayoutColumns();
}

// A trait field is stored by its trait ID with an empty name, any other field by ID 0 and its
// display label. The row number, starting at 1, records the position. The heading typed by the
// user is not part of an item.
void TfmExportDelimited::SaveLayoutColumns()
{
    QList<BrowseLayouts::TLayoutItem> items;
    for (int r = 1; r <= DataRows(); ++r) {
        const TExportDatasetFieldMap *map = RowMap(r);
        const int trait = ExportDataset::TraitIDFromFieldName(map->FieldName);
        items.append(trait <= 0 ? BrowseLayouts::TLayoutItem{0, map->DisplayLabel, r}
                                : BrowseLayouts::TLayoutItem{trait, QString(), r});
    }
    BrowseLayouts::SaveLayoutColumns(CurrentLayoutID, CurrentLayoutName, items);
}

// The reverse of SaveLayoutColumns. An ID of 1 or more is matched against the ID inside each field
// name. Otherwise all field names are tried before any display label, so an exact field name wins
// over a label that happens to read the same. Null means the dataset has no such field.
TField *TfmExportDelimited::FieldOfLayoutItem(int TraitID, const QString &TraitName) const
{
    if (TraitID >= 1) {
        for (TField *f : FDataSet->Fields())
            if (ExportDataset::TraitIDFromFieldName(f->FieldName()) == TraitID)
                return f;
        return nullptr;
    }
    for (TField *f : FDataSet->Fields())
        if (f->FieldName() == TraitName)
            return f;
    for (TField *f : FDataSet->Fields())
        if (f->DisplayLabel() == TraitName)
            return f;
    return nullptr;
}

void TfmExportDelimited::LoadLayout(int LayoutID, const QString &Caption)
{
    // The layout becomes current before its items are read, so one without items leaves the grid
    // as it is but is still the one Save writes to.
    CurrentLayoutID = LayoutID;
    CurrentLayoutName = QString(Caption).remove(QLatin1Char('&'));
    const QList<BrowseLayouts::TLayoutItem> items = BrowseLayouts::LayoutItems(LayoutID);
    if (items.isEmpty())
        return;
    grd->HideEditor();
    ClearGrid();
    for (const BrowseLayouts::TLayoutItem &item : items) {
        TField *f = FieldOfLayoutItem(item.TraitID, item.TraitName);
        // A stored column that this dataset lacks is skipped, and the rows after it move up.
        if (!f)
            continue;
        TExportFieldMapPtr map = MapOfField(f);
        // A field outside the column list has no map there, so it gets a new one that FRowMaps
        // keeps alive through AddRow.
        if (!map)
            map = ExportDataset::CreateFieldMap(f);
        AddRow(map->DisplayLabel, map->ExportName.isEmpty() ? map->DisplayLabel : map->ExportName, map);
    }
    grd->SetReadOnlyCols({S("0")});
    grd->SetCol(1);
    grd->InvalidateGrid();
}

namespace ExportDataset {

// The exported name starts out equal to the display label. Each call makes a separate map, so
// callers that want to share one must keep it, as MapOfField does.
TExportFieldMapPtr CreateFieldMap(TField *Field)
{
    auto map = std::make_shared<TExportDatasetFieldMap>();
    map->DisplayLabel = Field->DisplayLabel();
    map->ExportName = Field->DisplayLabel();
    map->DataType = Field->DataType();
    map->EditMask = Field->EditFormat();
    map->FieldName = Field->FieldName();
    return map;
}

// Skips the first character, whatever it is, and reads the digits up to a tilde or the end:
// "T123~2" and "T123" both give 123. Text that is not a number gives 0, which SaveLayoutColumns
// takes to mean an ordinary field.
int TraitIDFromFieldName(const QString &FieldName)
{
    const int tilde = FieldName.indexOf(QLatin1Char('~'));
    bool ok = false;
    const int id = FieldName.mid(1, tilde < 0 ? -1 : tilde - 1).toInt(&ok);
    return ok ? id : 0;
}

// Adds a delimiter after each value and then removes just the last one, so empty values at the end
// keep their place: "a", "b" and an empty value give "a,b,". The values must already be quoted
// where needed.
QString DelimitedLine(const QStringList &Values, QChar Delimiter)
{
    QString line;
    for (const QString &v : Values)
        line += v + Delimiter;
    if (line.endsWith(Delimiter))
        line.chop(1);
    return line;
}

QString DelimitedValue(TField *Field, bool Quote, QChar Delimiter)
{
    // A field with its own text handler is exported as that handler shows it; others use their
    // plain string value.
    const bool handler = bool(Field->OnGetText);
    const QString text = (handler ? Field->Text() : Field->AsString()).trimmed();
    bool wrap = false;
    if (Quote) {
        switch (Field->DataType()) {
        case ftString:
        case ftMemo:
        case ftFmtMemo:
        case ftFixedChar:
        case ftWideString:
            wrap = true;
            break;
        case ftDateTime:
            // A date and time is wrapped only when a handler turned it into display text.
            wrap = handler;
            break;
        default:
            break;
        }
    }
    // A value holding the delimiter, a quote or a line end is quoted whatever the choice, so the line reads back.
    return wrap || Delimited::NeedsQuotes(text, Delimiter) ? Delimited::Quoted(text) : text;
}

// The folder is returned with a closing slash and stored without one by WriteExportSettings:
// "D:/Out" in the settings is "D:/Out/" in the window.
QString ReadExportFolder()
{
    // A file the user exports is theirs: it goes to their documents unless they chose another folder before.
    QString folder = ConfigFiler::GetConfigString(2, S("ExportDir"), Global::GetPersonalFolder());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void WriteExportSettings(const QString &Folder, bool UseEmail)
{
    try {
        QString folder = Folder;
        if (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        ConfigFiler::SetConfigString(2, S("ExportDir"), folder);
        ConfigFiler::SetConfigBoolean(2, S("ExportUseEmail"), UseEmail);
    } catch (...) {
        // Settings that cannot be written are not worth an error on closing.
    }
}

// Cleans a client name for use within a file name. Removing the slash matters most, since
// "North/South" would otherwise add a folder level; it becomes "NorthSouth".
QString WithoutBadCharacters(QString Text)
{
    for (const QChar c : QStringLiteral("\";/*?|<>"))
        Text.remove(c);
    return Text;
}

// Returns the name to store and sets the label to its display form. The name is trimmed and a
// first letter from a to z is raised, so "c:/out/a.csv" becomes "C:/out/a.csv". Ampersands are
// doubled only in the label, where Qt would take a single one as a shortcut mark.
QString ShownFileName(const QString &Name, QLabel *Label)
{
    QString name = Name.trimmed();
    if (!name.isEmpty() && name[0] >= QLatin1Char('a') && name[0] <= QLatin1Char('z'))
        name[0] = name[0].toUpper();
    Label->setText(QLatin1Char(' ') + QString(name).replace(QLatin1Char('&'), S("&&")));
    return name;
}

// Does nothing unless the file exists and the check box is both visible and ticked. Exceptions are
// trapped here, so a mail failure does not undo the export or keep the window from closing.
void EmailExportFile(const QString &File, QCheckBox *Email, const QString &Subject)
{
    if (!QFile::exists(File) || !Email->isVisible() || !Email->isChecked())
        return;
    try {
        QString recipient;
        Global::GetCurrentClientInfo(0, 3, recipient);
        // Without a stored address, this prompt takes the recipient's place.
        if (recipient.trimmed().isEmpty())
            recipient = S("Please specify the Email address");
        const TDateTime now = SysUtils::ProgramNow();
        const QString subject =
            S("%1 for %2").arg(Subject, SysUtils::DateToStr(now) + QLatin1Char(' ') + SysUtils::TimeToStr(now));
        Backup::SendEmailWithAttachments({File}, subject, false, false, recipient);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), S("TfmExportDataset.btOKClick()"));
    }
}

// Returns the chosen path, or an empty string when the dialog is cancelled. The suffix is added to
// a name typed without one, and a folder that no longer exists is replaced by the work path.
QString AskExportFileName(QWidget *Parent, const QString &Filter, const QString &Suffix, const QString &Folder,
                          const QString &Current)
{
    QFileDialog dialog(Parent, S("Please specify an Export Filename..."));
    dialog.setObjectName(S("sd"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({Filter, S("All Files (*)")});
    dialog.setDefaultSuffix(Suffix);
    dialog.setDirectory(QDir(Folder).exists() ? Folder : Global::GetWorkPath());
    dialog.selectFile(QFileInfo(Current).fileName());
    if (KeyForms::ShowModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return dialog.selectedFiles().constFirst();
    return QString();
}

void StepProgress(QProgressBar *Bar, int Done, int Count)
{
    // The product is taken in 64 bits because Done * 100 would overflow a 32-bit int from
    // 21,474,837 records on. Record 50 of 200 gives 25, and a count of 0 shows 0 instead of
    // dividing by it.
    Bar->setValue(Count > 0 ? int(qint64(Done) * 100 / Count) : 0);
    Global::RefreshActiveForm(false);
}

void ShowExportedNote(QWidget *Window, int Count)
{
    VekMessage::ShowMessageBox(Window->windowTitle(), S("Please Note"),
                               S("%1 records successfully exported.").arg(Count) + S("\n\nProcess Complete"),
                               VekMessage::mkNote, VekMessage::taCenter);
}

TExportTextFile::TExportTextFile(const QString &FileName) : FName(FileName) {}

// Lines are only collected in memory, as UTF-8 with Windows line ends. Nothing is written until
// Close, so an export that fails halfway leaves an existing file of that name untouched.
void TExportTextFile::WriteLine(const QString &Line)
{
    FBytes += Line.toUtf8();
    FBytes += "\r\n";
}

void TExportTextFile::Close()
{
    TextFiles::WriteFileWhole(FName, FBytes);
}

// Returns true only after a successful export. When Prepare refuses, the user has already been
// told why and the window is not shown.
bool ShowExportDataset(TDataSet *DataSet, TExportDatasetColumns *Columns, int Mode)
{
    TfmExportDelimited form(DataSet, Columns, Mode, QApplication::activeWindow());
    if (!form.Prepare())
        return false;
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

} // namespace ExportDataset
