/*
 * Shows a modal dialog where imported records without a match are paired by hand with existing
 * animals, and then runs the import. The model holds the pairs, the unmatched list and the
 * options; the widgets are a view that Refresh rebuilds after the pairs change. Grid row 0 is the
 * header, so grid row n stands for model row n - 1 throughout. Dragging in either direction shares
 * the fields for source, list index and grid row, which are set on mouse press and cleared when
 * the drag ends. ReadOptions has to copy the widgets' state into the model before the import
 * starts.
 */
#include "vek/animalio/forms/ImportMatchForm.h"

#include "vek/animalio/BreedCompositionServices.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/widgets/ImportListMatch.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ImportMatching;

namespace {

// The literals are read as Latin-1, so text outside that range would show wrongly.
QCheckBox *Check(QWidget *Parent, const char *Name, const char *Text)
{
    auto *c = new QCheckBox(QLatin1String(Text), Parent);
    c->setObjectName(QLatin1String(Name));
    return c;
}

QRadioButton *Radio(QWidget *Parent, const char *Name, const char *Text)
{
    auto *r = new QRadioButton(QLatin1String(Text), Parent);
    r->setObjectName(QLatin1String(Name));
    return r;
}

// Carries an option from the model to its button. The way back is ReadOptions, which takes over
// the checked state but not the enabled or visible state.
void Apply(QAbstractButton *Button, const TOption &Option)
{
    Button->setChecked(Option.Checked);
    Button->setEnabled(Option.Enabled);
    Button->setVisible(Option.Visible);
}

} // namespace

// The model is kept by reference and has to outlive the dialog. Widgets are built and connected
// first, then the model's options are applied, and Refresh fills the lists last because it touches
// widgets from all over the form.
TfmImportBreedPlanMatch::TfmImportBreedPlanMatch(TImportMatchModel &Model, QWidget *parent)
    : QDialog(parent), M(Model)
{
    setObjectName(QStringLiteral("fmImportBreedPlanMatch"));
    setWindowTitle(QStringLiteral("Import Data to Master List Data"));
    resize(860, 600);
    FProgress = new TProgress(this);
    // Lent to the model for as long as the dialog lives; the destructor takes it back.
    M.Progress = FProgress;

    pnlInfo = new QLabel(QStringLiteral("Importing ") + M.Inputs().Caption, this);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px; padding: 6px;"));
    lblInfo = new QLabel(QStringLiteral("Select and drag Items from your Imported Data List and drop them onto a Master "
                                        "List equivalent."),
                         this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);

    lblImportFrom = new QLabel(QStringLiteral("Unmatched &Animal IDs"), this);
    lblImportFrom->setObjectName(QStringLiteral("lblImportFrom"));
    lb = new QListWidget(this);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own item dragging is off because the event filter starts and receives the drags itself.
    // The viewport still has to accept drops, or no drag events would reach the filter.
    lb->setDragDropMode(QAbstractItemView::NoDragDrop);
    lb->viewport()->setAcceptDrops(true);
    // Both objects are filtered because a scroll area gets its key presses on the widget itself,
    // but its mouse and drag events on the viewport.
    lb->installEventFilter(this);
    lb->viewport()->installEventFilter(this);
    lblImportFrom->setBuddy(lb);

    lblImportTo = new QLabel(QStringLiteral("&Existing Animal IDs"), this);
    lblImportTo->setObjectName(QStringLiteral("lblImportTo"));
    grd = new TImportMatchGrid(this);
    grd->setObjectName(QStringLiteral("grd"));
    grd->SetColCount(2);
    grd->SetFixedCols(0);
    grd->SetFixedRows(1);
    grd->SetScrollBars(ssVertical);
    grd->SetColWidths(0, 170);
    grd->SetColWidths(1, 170);
    lblImportTo->setBuddy(grd);
    btnUp = new QPushButton(QStringLiteral("\u25B2"), this);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnUp->setToolTip(QStringLiteral("Move selected item up"));
    btnDown = new QPushButton(QStringLiteral("\u25BC"), this);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    btnDown->setToolTip(QStringLiteral("Move selected item down"));
    for (QPushButton *b : {btnUp, btnDown})
        b->setFixedWidth(32);

    auto *gbxImportOptions = new QGroupBox(QStringLiteral("Unmatched Records"), this);
    rbCreateNew = Radio(gbxImportOptions, "rbCreateNew", "Create &new animals from imported records");
    rbMatchedOnly = Radio(gbxImportOptions, "rbMatchedOnly", "Only import data for &matched animals");
    auto *io = new QVBoxLayout(gbxImportOptions);
    io->addWidget(rbCreateNew);
    io->addWidget(rbMatchedOnly);
    auto *gbxExistingOptions = new QGroupBox(QStringLiteral("Existing Animals"), this);
    chkUpdateVIDs = Check(gbxExistingOptions, "chkUpdateVIDs", "Update existing &VIDs with imported VIDs");
    chkUpdateData = Check(gbxExistingOptions, "chkUpdateData", "Update e&xisting data with imported data");
    auto *eo = new QVBoxLayout(gbxExistingOptions);
    eo->addWidget(chkUpdateVIDs);
    eo->addWidget(chkUpdateData);
    auto *gbxBreed = new QGroupBox(QStringLiteral("Breed Composition"), this);
    rbCalcBreedPercentages = Radio(gbxBreed, "rbCalcBreedPercentages", "Calculated (from Parents)");
    rbUsePrimaryBreed = Radio(gbxBreed, "rbUsePrimaryBreed", "Use Primary Breed (Import File)");
    rbUserConfiguredBP = Radio(gbxBreed, "rbUserConfiguredBP", "Manual (User Configured)");
    rbBreedCompNone = Radio(gbxBreed, "rbBreedCompNone", "Don't Generate");
    auto *bo = new QVBoxLayout(gbxBreed);
    for (QRadioButton *r : {rbCalcBreedPercentages, rbUsePrimaryBreed, rbUserConfiguredBP, rbBreedCompNone})
        bo->addWidget(r);
    gbxAttribs = new QGroupBox(QStringLiteral("Mob Attributes"), this);
    gbxAttribs->setObjectName(QStringLiteral("gbxAttribs"));
    chkCreateMobAttribs = Check(gbxAttribs, "chkCreateMobAttribs", "Create Mob Attribute Records");
    (new QVBoxLayout(gbxAttribs))->addWidget(chkCreateMobAttribs);
    chkViewLog = Check(this, "chkViewLog", "View Event &Log after Import");

    pnlImportOnEID = new QWidget(this);
    pnlImportOnEID->setObjectName(QStringLiteral("pnlImportOnEID"));
    lblEIDKeyImport = new QLabel(pnlImportOnEID);
    lblEIDKeyImport->setObjectName(QStringLiteral("lblEIDKeyImport"));
    lblEIDMatchCount = new QLabel(pnlImportOnEID);
    lblEIDMatchCount->setObjectName(QStringLiteral("lblEIDMatchCount"));
    auto *kp = new QVBoxLayout(pnlImportOnEID);
    for (QLabel *l : {lblEIDKeyImport, lblEIDMatchCount}) {
        l->setAlignment(Qt::AlignCenter);
        kp->addWidget(l);
    }
    lblEIDKeyImport->setStyleSheet(QStringLiteral("font-weight: bold;"));

    auto *notes = new QPlainTextEdit(this);
    notes->setObjectName(QStringLiteral("memNotes"));
    notes->setReadOnly(true);
    notes->setPlainText(QStringLiteral(
        "Notes:\n1. Drag an Item, Space bar or Double Click an item to move items between Lists.\n2. Shift Up and Down "
        "keys or Drag an item to change the position within the Master list.\n3. Exact matches are created "
        "automatically and cannot be changed or removed.\nPlease Note:\nAsterisks (*) in the 'Matched To' column "
        "indicate that the incoming Visual ID matches a previous tag that has been replaced."));
    notes->setMaximumHeight(110);

    lbProgress = new QLabel(this);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    connect(FProgress, &TProgress::textChanged, lbProgress, &QLabel::setText);
    // Runs inside the model's work, between its progress steps.
    connect(FProgress, &TProgress::progressChanged, this, [this](int position, int maximum) {
        pbProgress->setMaximum(maximum);
        pbProgress->setValue(position);
        // Lets the label and bar repaint during a long run. User input is held back, so a click on
        // Import or Cancel cannot start a second run or close the dialog midway.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    btnImport = new QPushButton(QStringLiteral("&Import"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Keeps both buttons from becoming the dialog's default, so Enter pressed in a list neither
    // starts nor cancels the import.
    btnImport->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(lblImportFrom);
    left->addWidget(lb, 1);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(btnUp);
    moves->addWidget(btnDown);
    moves->addStretch();
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(grd, 1);
    gridRow->addLayout(moves);
    auto *middle = new QVBoxLayout;
    middle->addWidget(lblImportTo);
    middle->addLayout(gridRow, 1);
    auto *options = new QVBoxLayout;
    options->addWidget(pnlImportOnEID);
    options->addWidget(gbxImportOptions);
    options->addWidget(gbxExistingOptions);
    options->addWidget(gbxAttribs);
    options->addWidget(gbxBreed);
    options->addWidget(chkViewLog);
    options->addStretch();
    auto *lists = new QHBoxLayout;
    lists->addLayout(left, 2);
    lists->addLayout(middle, 3);
    lists->addLayout(options, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lbProgress);
    buttons->addWidget(pbProgress, 1);
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlInfo);
    layout->addWidget(lblInfo);
    layout->addLayout(lists, 1);
    layout->addWidget(notes);
    layout->addLayout(buttons);

    // A match through a replaced tag stands out; an exact match, which cannot move, is greyed.
    grd->OnDrawCell = [this](int col, int row, QPainter &p, const QRect &rect, TGridDrawState state) {
        // The header, the first column and selected cells keep the grid's normal drawing.
        if (col != 1 || row < 1 || (state & gdSelected))
            return;
        const QString text = grd->Cells(1, row);
        const bool replaced = text.endsWith(u'*');
        // Equal text in both columns counts as an exact match. Against \"A12\", a match of
        // \"A12*\" is highlighted as replaced, \"A12\" is greyed, and \"B7\" is left to the normal
        // drawing.
        const bool exact = !text.isEmpty() && text == grd->Cells(0, row);
        if (!replaced && !exact)
            return;
        p.fillRect(rect, replaced ? QColor(255, 244, 204) : palette().color(QPalette::Base));
        p.setPen(replaced ? QColor(0, 0, 128) : palette().color(QPalette::Disabled, QPalette::Text));
        p.drawText(rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    grd->OnMouseDown = [this](int col, int row) { grdMouseDown(col, row); };
    grd->OnDblClick = [this] { MoveMatchedItem(true); };
    grd->OnStartDrag = [this] {
        // Relies on grdMouseDown having run for the same press; it leaves -1 for the header and
        // for rows the model does not let go.
        if (FDragRow >= 1)
            StartDrag(grd);
    };
    grd->OnDragOver = [this](int col, int row) { return grdDragOver(FDragSource, col, row); };
    grd->OnDragDrop = [this](int col, int row) { grdDragDrop(FDragSource, col, row); };
    grd->OnKeyDown = [this](QKeyEvent *e, bool &handled) {
        if (e->key() == Qt::Key_Space) {
            MoveMatchedItem(true);
            // Plain Up and Down are left to the grid for moving the selection; just the Shift
            // combinations move the match.
            handled = true;
        } else if ((e->modifiers() & Qt::ShiftModifier) && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
            MoveCurrentRow(e->key() == Qt::Key_Up ? -1 : 1);
            handled = true;
        }
    };
    connect(btnUp, &QPushButton::clicked, this, [this] {
        // Row 1 is the first data row, and moving up from there would lead into the header.
        if (grd->Row() > 1)
            MoveCurrentRow(-1);
    });
    connect(btnDown, &QPushButton::clicked, this, [this] {
        // The row count includes the header, so with 5 animals it is 6 and the last movable
        // position is row 5.
        if (grd->Row() < grd->RowCount() - 1)
            MoveCurrentRow(1);
    });
    connect(btnImport, &QPushButton::clicked, this, [this] {
        // Exceptions must not leave a Qt slot, so the handler ends them here and shows them. When
        // the import itself failed, actImportExecute has already shown the log and closed the
        // dialog.
        try {
            actImportExecute();
        } catch (const std::exception &) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmImportBreedPlanMatch.actImportExecute()"));
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // These four are the options that actImportUpdate reads; the breed, attribute and log choices
    // have no bearing on whether Import is enabled.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{rbCreateNew, rbMatchedOnly, chkUpdateVIDs, chkUpdateData})
        connect(b, &QAbstractButton::toggled, this, [this] { actImportUpdate(); });

    // The options and panels as the model set them.
    Apply(rbCreateNew, M.CreateNew);
    Apply(rbMatchedOnly, M.MatchedOnly);
    if (!M.CreateNew.Checked && !M.MatchedOnly.Checked)
        rbCreateNew->setChecked(false);
    Apply(chkUpdateVIDs, M.UpdateVIDs);
    Apply(chkUpdateData, M.UpdateData);
    Apply(chkViewLog, M.ViewLog);
    chkCreateMobAttribs->setChecked(M.CreateMobAttribs.Checked);
    gbxAttribs->setVisible(M.AttribsVisible);
    // The starting choice, which ReadOptions turns into bcNone unless the user picks another.
    rbBreedCompNone->setChecked(true);
    // The calculated and manual choices appear only if this service function is registered.
    // Whether the calculated one can be clicked is a separate matter that the model decides.
    const bool services = bool(Registry::Entry<TBreedCompositionServices>().CalculateBreedFromParents);
    rbCalcBreedPercentages->setEnabled(M.BreedCalculatedEnabled);
    rbUsePrimaryBreed->setEnabled(M.BreedPrimaryEnabled);
    rbCalcBreedPercentages->setVisible(services);
    rbUserConfiguredBP->setVisible(services);
    pnlImportOnEID->setVisible(M.KeyPanelVisible);
    lblEIDKeyImport->setText(M.KeyLabel);
    lblEIDMatchCount->setText(M.MatchCountLabel);
    lblInfo->setVisible(M.InfoVisible);
    for (QWidget *w : std::initializer_list<QWidget *>{lb, lblImportFrom, lblImportTo, btnUp, btnDown})
        w->setEnabled(M.ListsEnabled());
    Refresh();
}

TfmImportBreedPlanMatch::~TfmImportBreedPlanMatch()
{
    // The progress object is a child of the dialog and is deleted with it, while the model lives
    // on and would keep a dangling pointer.
    M.Progress = nullptr;
}

// Redraws grid and list from the model. Call it after any change to the pairs, since nothing else
// brings the widgets up to date.
void TfmImportBreedPlanMatch::Refresh()
{
    const auto &rows = M.Rows();
    // Keeps at least the header and one data row: no animals gives 2 rows, 5 animals give 6.
    grd->SetRowCount(std::max<int>(2, int(rows.size()) + 1));
    grd->SetCells(0, 0, QStringLiteral("Existing"));
    grd->SetCells(1, 0, QStringLiteral("Matched To"));
    for (size_t i = 0; i < rows.size(); ++i) {
        grd->SetCells(0, int(i) + 1, rows[i].Existing);
        grd->SetCells(1, int(i) + 1, rows[i].MatchedTo);
    }
    // The one remaining data row may still hold texts from an earlier fill.
    if (rows.empty())
        grd->ClearRow(1);
    grd->setEnabled(M.GridEnabled() && M.ListsEnabled());
    // Read before clear(), which resets the current row to -1.
    const int current = lb->currentRow();
    lb->clear();
    for (const TListItem &item : M.Unmatched())
        lb->addItem(item.Text);
    // Keeps the selection near its old place: with row 4 of 5 items selected and one item gone,
    // clamp(4, 0, 3) selects row 3, and -1 becomes 0. The count test is needed because clamp is
    // undefined when the upper bound is below the lower.
    if (lb->count() > 0)
        lb->setCurrentRow(std::clamp(current, 0, lb->count() - 1));
    chkUpdateVIDs->setChecked(M.UpdateVIDs.Checked);
    grd->InvalidateGrid();
    // The number of unmatched items may have changed, and the Import button depends on it.
    actImportUpdate();
}

void TfmImportBreedPlanMatch::ReadOptions()
{
    M.CreateNew.Checked = rbCreateNew->isChecked();
    M.MatchedOnly.Checked = rbMatchedOnly->isChecked();
    M.UpdateVIDs.Checked = chkUpdateVIDs->isChecked();
    // A hidden box counts as off even when it is checked, so the user cannot start an update that
    // the dialog did not offer. Visibility is tested relative to the dialog, which works whether
    // or not the dialog itself is on screen.
    M.UpdateData.Checked = chkUpdateData->isChecked() && chkUpdateData->isVisibleTo(this);
    M.CreateMobAttribs.Checked = chkCreateMobAttribs->isChecked();
    M.ViewLog.Checked = chkViewLog->isChecked();
    // The radio buttons share one group box and exclude each other, so the order of the tests does
    // not matter; anything but the first three gives bcNone.
    M.BreedComposition = rbCalcBreedPercentages->isChecked() ? bcCalculated
                         : rbUsePrimaryBreed->isChecked()    ? bcPrimaryBreed
                         : rbUserConfiguredBP->isChecked()   ? bcManual
                                                             : bcNone;
}

// A press in the list sets the list index and clears the grid row; grdMouseDown does the reverse.
// At most one of the two is therefore set, and -1 means nothing can be dragged.
void TfmImportBreedPlanMatch::lbMouseDown()
{
    FDragIndex = lb->currentRow();
    FDragRow = -1;
}

void TfmImportBreedPlanMatch::grdMouseDown(int, int Row)
{
    FDragIndex = -1;
    // The field keeps grid numbering while the model is asked in its own: pressing grid row 3 asks
    // about model row 2 and stores 3.
    FDragRow = Row >= 1 && M.CanDragRow(Row - 1) ? Row : -1;
}

// Decides whether a drop is possible, both while hovering and again at the drop. A list item needs
// a row the model accepts; a grid row needs a different data row as its target.
bool TfmImportBreedPlanMatch::grdDragOver(QObject *Source, int Col, int Row) const
{
    if (Col < 0 || Col > 1)
        return false;
    if (Source == lb)
        return FDragIndex >= 0 && M.CanDropOnRow(Row - 1);
    return Source == grd && Row >= 1 && Row != FDragRow && M.CanDragRow(FDragRow - 1);
}

void TfmImportBreedPlanMatch::grdDragDrop(QObject *Source, int Col, int Row)
{
    // The same test as during hovering, so a drop cannot do what the cursor did not offer.
    if (!grdDragOver(Source, Col, Row))
        return;
    // An item from the list is placed on the target row, whereas a drag within the grid exchanges
    // the matches of two rows.
    if (Source == lb)
        M.DropFromList(FDragIndex, Row - 1);
    else
        M.SwapRows(FDragRow - 1, Row - 1);
    Refresh();
}

// The list takes back matches from the grid and refuses its own items, so the list cannot be
// reordered by dragging.
bool TfmImportBreedPlanMatch::lbDragOver(QObject *Source) const
{
    return Source == grd && FDragRow >= 1 && M.CanDragRow(FDragRow - 1);
}

void TfmImportBreedPlanMatch::lbDragDrop(QObject *Source)
{
    // The left side has to come first: ReturnToList changes the model and may run only for an
    // accepted drag. Without a change there is nothing to redraw.
    if (lbDragOver(Source) && M.ReturnToList(FDragRow - 1))
        Refresh();
}

// Does the work of a drag for the space bar and double click. From the grid, the current row's
// match goes back to the list; from the list, the current item goes to the first free row.
void TfmImportBreedPlanMatch::MoveMatchedItem(bool FromGrid)
{
    // A move changes both sides, so one disabled side blocks it.
    if (!grd->isEnabled() || !lb->isEnabled())
        return;
    const bool moved = FromGrid ? M.ReturnToList(grd->Row() - 1) : M.ListItemToFirstFreeRow(lb->currentRow());
    if (moved)
        Refresh();
}

void TfmImportBreedPlanMatch::MoveCurrentRow(int Step)
{
    if (!grd->isEnabled() || !lb->isEnabled())
        return;
    // Gives the model row where the match ended up, or a negative number when it did not move.
    // From grid row 4 with step -1 the call is MoveMatch(3, -1); a result of 2 selects grid row 3.
    const int to = M.MoveMatch(grd->Row() - 1, Step);
    if (to < 0)
        return;
    Refresh();
    // Makes the selection follow the match, so repeated presses keep moving the same one.
    grd->SetRow(to + 1);
}

void TfmImportBreedPlanMatch::actImportUpdate()
{
    // Import is enabled when there is something to do. Creating new animals counts only while
    // unmatched records remain; with none left, or with matched animals only, one of the two
    // update boxes has to be checked.
    btnImport->setEnabled((rbCreateNew->isChecked() && !M.Unmatched().empty()) || chkUpdateVIDs->isChecked() ||
                          chkUpdateData->isChecked());
}

// Runs the import with the options as they stand in the widgets. A false result leaves the dialog
// open with its pairs, while success and failure both show the log and close it.
void TfmImportBreedPlanMatch::actImportExecute()
{
    ReadOptions();
    bool ran = false;
    try {
        ran = M.Import();
    } catch (...) {
        // What was logged before the failure is still shown. The dialog then closes as accepted,
        // and the exception travels on to the Import button's handler.
        ShowLog();
        accept();
        throw;
    }
    if (!ran)
        return;
    ShowLog();
    AnimalRegister::RefreshAnimalRegister();
    accept();
}

void TfmImportBreedPlanMatch::ShowLog()
{
    TImportEventLog &log = M.Log;
    // An empty log writes no file and shows no message.
    if (log.Lines.Count() == 0)
        return;
    // A failed save is reported here and goes no further: the log can still be displayed, and an
    // import error being handled by the caller is not replaced by this one.
    try {
        log.SaveToFile();
    } catch (const std::exception &) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmImportBreedPlanMatch.ShowLog()"));
    }
    // With the box hidden by the model the file is written but nothing is displayed.
    if (!chkViewLog->isVisibleTo(this))
        return;
    // Checked opens the full log; unchecked gives the summary alone, with a title that tells an
    // aborted import from a completed one.
    if (chkViewLog->isChecked())
        NotesEditor::ShowNotesEditor(log.Lines, 51, nullptr, QStringLiteral("VekImportLogFile.txt"));
    else
        VekMessage::ShowMessageBox(pnlInfo->text(),
                                   M.Aborted ? QStringLiteral("Import Aborted") : QStringLiteral("Import Complete"),
                                   log.GetSummaryText(), VekMessage::mkNote, VekMessage::taCenter);
}

// Runs one drag from start to end. The exec call returns after the drop or cancellation, so the
// drop handlers run inside it and still find the source and the pressed row; for that reason the
// fields are cleared afterwards.
void TfmImportBreedPlanMatch::StartDrag(QObject *Source)
{
    // Stops further mouse moves in the list from starting a second drag during this one.
    FDragging = true;
    FDragSource = Source;
    auto *drag = new QDrag(Source);
    auto *data = new QMimeData;
    // The list's handler checks for this format to recognise the dialog's own drags, and takes the
    // source from FDragSource, not from these bytes.
    data->setData(TImportMatchGrid::DragFormat(), Source == lb ? QByteArray("lb") : QByteArray("grd"));
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    FDragging = false;
    FDragSource = nullptr;
    // A leftover index would otherwise let a later drag act on a row from this one.
    FDragIndex = FDragRow = -1;
}

// Replaces the list's own handling of the space bar, mouse and drags. Returning true keeps an
// event from the list widget; whatever is not handled goes to the base class.
bool TfmImportBreedPlanMatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lb && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        MoveMatchedItem(false);
        return true;
    }
    if (watched != lb->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A press below the last item keeps the current item, and that is the one lbMouseDown then
        // takes.
        if (QListWidgetItem *item = lb->itemAt(mouse->position().toPoint()))
            lb->setCurrentItem(item);
        // The starting point from which the drag distance is measured.
        FListPress = mouse->position().toPoint();
        lbMouseDown();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A drag begins once the pointer has moved the platform's drag distance with the left
        // button held, so a slightly shaky click still counts as a click.
        if ((mouse->buttons() & Qt::LeftButton) && FDragIndex >= 0 && !FDragging &&
            (mouse->position().toPoint() - FListPress).manhattanLength() >= QApplication::startDragDistance())
            StartDrag(lb);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        MoveMatchedItem(false);
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag-enter event derives from the drag-move event, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (drag->mimeData()->hasFormat(TImportMatchGrid::DragFormat()) && lbDragOver(FDragSource))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop:
        // Tests the source again itself, so a drop that does not belong here leaves the model
        // unchanged.
        lbDragDrop(FDragSource);
        static_cast<QDropEvent *>(event)->acceptProposedAction();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

namespace ImportMatchForm {

// Gives false on Cancel and true once the import has run. True does not prove success, because a
// failed import closes the dialog as accepted too. The form is destroyed on return, which also
// detaches its progress object from the model.
bool ShowImportMatch(TImportMatchModel &Model)
{
    TfmImportBreedPlanMatch form(Model, QApplication::activeWindow());
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

} // namespace ImportMatchForm
