/*
 * Shows a CSV file in a grid dialog, read-only until editing is switched on, and can save it under
 * a chosen name. ShowFileEditor runs the dialog modally; the file is loaded at its first show
 * event, not in the constructor. Opening, at first show or from the toolbar, goes through LoadFile
 * and then, on success, PrepareGrid. Edits reach Changed, which marks the content modified, and
 * UpdateControls derives the state of the actions, grid and heading from the file name, the grid
 * and the edit and modified flags. File names are asked for through a replaceable registry entry.
 */
#include "vek/animalio/forms/CSVFileEditor.h"

#include "vek/animalio/forms/AnimalioFileDialog.h"
#include "vek/animalio/forms/AnimalioFormTools.h"

#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalPaths.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Uses the registered dialog when one is set and Qt's own otherwise. FileName is in/out: it goes
// in as the suggestion and holds the choice when the result is true.
bool AskFile(QString &FileName, bool Save)
{
    const auto &dialog = Registry::Entry<CSVFileEditor::TFileEditorDialog>();
    return dialog ? dialog(FileName, Save) : CSVFileEditor::QtFileEditorDialog(FileName, Save);
}

} // namespace

namespace CSVFileEditor {

bool QtFileEditorDialog(QString &FileName, bool Save)
{
    int filter = 1;
    // The user path is handed over only when there is no file name yet; a save of an open file
    // passes an empty folder along with its current name.
    return AnimalioFileDialog::Run({Save ? QStringLiteral("Select file to save....") : QStringLiteral("Select file to open..."),
                                    Save ? QStringLiteral("dlgFileEditorSave") : QStringLiteral("dlgFileEditorOpen"),
                                    Save, QStringLiteral("Comma Separated Values (*.CSV)|*.csv|All Files (*.*)|*.*"),
                                    QStringLiteral("csv"), FileName.isEmpty() ? Global::GetUserPath() : QString()},
                                   FileName, filter);
}

// True only when the dialog was accepted and Edit had been chosen in it; OK after mere viewing
// gives false.
bool ShowFileEditor(const QString &FileName, int FileKind)
{
    TfmFileEditor form(FileName, FileKind, QApplication::activeWindow());
    return KeyForms::ShowModal(&form) == QDialog::Accepted && form.EditEnabled();
}

} // namespace CSVFileEditor

void TFileEditorGrid::SetEditText(int col, int row, const QString &text)
{
    // Compared before the base call, which stores the new text; afterwards the two would match and
    // no change would be seen. Retyping the same text therefore doesn't count as a change.
    const bool changed = Cells(col, row) != text;
    TStringGrid::SetEditText(col, row, text);
    if (changed && OnChange)
        OnChange();
}

TfmFileEditor::TfmFileEditor(const QString &FileName, int FileKind, QWidget *parent)
    : QDialog(parent), FFileName(FileName), FFileKind(FileKind)
{
    setObjectName(QStringLiteral("fmFileEditor"));
    setWindowTitle(QStringLiteral("File Editor"));
    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    actOpen = tbMain->addAction(QStringLiteral("&Open"));
    actOpen->setObjectName(QStringLiteral("actOpen"));
    actSave = tbMain->addAction(QStringLiteral("&Save"));
    actSave->setObjectName(QStringLiteral("actSave"));
    actEdit = tbMain->addAction(QStringLiteral("&Edit"));
    actEdit->setObjectName(QStringLiteral("actEdit"));
    tbMain->addSeparator();
    actAddRow = tbMain->addAction(QStringLiteral("Add Row"));
    actAddRow->setObjectName(QStringLiteral("actAddRow"));
    actInsertRow = tbMain->addAction(QStringLiteral("Insert Row"));
    actInsertRow->setObjectName(QStringLiteral("actInsertRow"));
    actDeleteRow = tbMain->addAction(QStringLiteral("Delete Row"));
    actDeleteRow->setObjectName(QStringLiteral("actDeleteRow"));
    lblHeading = new QLabel(QStringLiteral("CSV File Editor"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont big = lblHeading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    lblHeading->setFont(big);
    grdFile = new TFileEditorGrid(this);
    grdFile->setObjectName(QStringLiteral("grdFile"));
    // No fixed rows or columns, so the file's first line is an ordinary row at index 0.
    grdFile->SetFixedRows(0);
    grdFile->SetFixedCols(0);
    grdFile->SetColCount(1);
    grdFile->SetRowCount(1);
    // goEditing is left out here; EditClick adds it.
    grdFile->SetOptions(goVertLine | goHorzLine | goTabs);
    grdFile->setEnabled(false);
    grdFile->OnChange = [this] { Changed(); };
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tbMain);
    layout->addWidget(lblHeading);
    layout->addWidget(grdFile, 1);
    layout->addLayout(buttons);
    resize(640, 480);
    connect(actOpen, &QAction::triggered, this, [this] { OpenClick(); });
    connect(actSave, &QAction::triggered, this, [this] { SaveClick(); });
    connect(actEdit, &QAction::triggered, this, [this] { EditClick(); });
    connect(actAddRow, &QAction::triggered, this, [this] {
        // The row count is one past the last index, so the new row goes to the end: with 5 rows (0
        // to 4) it is inserted at 5.
        grdFile->InsertRow(grdFile->RowCount());
        Changed();
    });
    connect(actInsertRow, &QAction::triggered, this, [this] {
        grdFile->InsertRow(grdFile->Row());
        Changed();
    });
    connect(actDeleteRow, &QAction::triggered, this, [this] {
        grdFile->DeleteRow(grdFile->Row());
        Changed();
    });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The grid is still one blank cell, so even with a file name given the form starts with
    // everything but Open, OK and Cancel disabled.
    UpdateControls();
}

void TfmFileEditor::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Show events also come when a hidden window is shown again; the flag keeps those from
    // reloading the file over the user's edits.
    if (!FActivated)
        FirstActivate();
}

// Content needs a file name and a non-empty top left cell. The blank 1 by 1 grid that LoadFile
// resets to thus counts as none.
bool TfmFileEditor::HasContent() const
{
    return !FFileName.isEmpty() && grdFile->RowCount() > grdFile->FixedRows() &&
           grdFile->ColCount() > grdFile->FixedCols() &&
           !grdFile->Cells(grdFile->FixedCols(), grdFile->FixedRows()).isEmpty();
}

// Empties the grid before looking for the file, so after a missing file the previous content is
// gone too. False means the user has already been told; callers then leave FFileName empty.
bool TfmFileEditor::LoadFile(const QString &Name)
{
    try {
        grdFile->setUpdatesEnabled(false);
        grdFile->SetFixedRows(0);
        grdFile->SetFixedCols(0);
        grdFile->SetColCount(1);
        grdFile->SetRowCount(1);
        grdFile->SetCells(0, 0, QString());
        grdFile->setUpdatesEnabled(true);
        if (!QFileInfo::exists(Name)) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                       QStringLiteral("Unable to locate file...\n\n\"%1\"").arg(Name),
                                       VekMessage::mkNote, VekMessage::taCenter);
            return false;
        }
        grdFile->LoadFromCSV(Name);
        const QFontMetrics metrics = grdFile->fontMetrics();
        for (int c = 0; c < grdFile->ColCount(); ++c) {
            int widest = metrics.horizontalAdvance(QStringLiteral("0000"));
            for (int r = 0; r < grdFile->RowCount(); ++r)
                widest = std::max(widest, metrics.horizontalAdvance(grdFile->Cells(c, r)));
            // Width follows the longest cell, at least "0000" and at most 40 average characters,
            // plus 12 pixels. With an average of 7 pixels, a 500 pixel text gives 280 + 12 = 292.
            grdFile->SetColWidths(c, std::min(widest, 40 * metrics.averageCharWidth()) + 12);
        }
        return true;
    } catch (...) {
        // The exception may have come while updates were off; without this the grid would stay
        // unpainted.
        grdFile->setUpdatesEnabled(true);
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("FileEditor.LoadFile"));
        return false;
    }
}

void TfmFileEditor::PrepareGrid()
{
    FModified = false;
    // Enabled before setFocus, since Qt gives no focus to a disabled widget and UpdateControls
    // runs only later.
    grdFile->setEnabled(true);
    grdFile->MoveCurrent(grdFile->FixedCols(), grdFile->FixedRows(), false);
    grdFile->setFocus();
}

void TfmFileEditor::FirstActivate()
{
    // Set before any loading, so a further show event can't start a second one, and Changed begins
    // to count edits.
    FActivated = true;
    if (FFileName.isEmpty()) {
        OpenClick();
        return;
    }
    FLoading = true;
    {
        AnimalioFormTools::TBusy busy;
        if (LoadFile(FFileName))
            PrepareGrid();
        else
            FFileName.clear();
    }
    FLoading = false;
    UpdateControls();
}

void TfmFileEditor::OpenClick()
{
    QString name;
    if (AskFile(name, false)) {
        FLoading = true;
        AnimalioFormTools::TBusy busy;
        // Cleared first, so a failed load leaves no name paired with an emptied grid. Cancelling
        // the dialog never gets here and keeps the current file.
        FFileName.clear();
        if (LoadFile(name)) {
            FFileName = name;
            PrepareGrid();
        }
        FLoading = false;
    }
    UpdateControls();
}

void TfmFileEditor::SaveClick()
{
    QString name = FFileName;
    if (AskFile(name, true)) {
        try {
            grdFile->SaveToCSV(name);
            // Reached only when the write didn't throw. After a failure the old name and the
            // modified flag stay, so Save remains available.
            FModified = false;
            FFileName = name;
            grdFile->setFocus();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("FileEditor.SaveFile"));
        }
    }
    UpdateControls();
}

void TfmFileEditor::EditClick()
{
    // Nothing switches this back: files opened later in the same dialog are editable at once.
    FEditEnabled = true;
    grdFile->SetOptions(grdFile->Options() | goEditing);
    UpdateControls();
}

void TfmFileEditor::Changed()
{
    // Changes reported during a load or before the first show aren't the user's and mustn't enable
    // Save.
    if (FLoading || !FActivated)
        return;
    FModified = true;
    UpdateControls();
}

// Must run after each change to the name, content or flags, as nothing else updates the actions or
// heading. Save needs content and a modification; the row actions need content and edit mode.
void TfmFileEditor::UpdateControls()
{
    const bool content = HasContent();
    actSave->setEnabled(content && FModified);
    actEdit->setEnabled(content);
    grdFile->setEnabled(content);
    for (QAction *a : {actAddRow, actInsertRow, actDeleteRow})
        a->setEnabled(content && FEditEnabled);
    lblHeading->setText(content ? FFileName : QStringLiteral("CSV File Editor"));
}
