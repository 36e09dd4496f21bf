#pragma once
// The "File Editor": a delimited file shown as a grid of cells, which the user may switch to editing and save under
// a name of their choosing. Import screens open it to correct a file before reading it again.

#include "platform/dbcontrols/Grids.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QToolBar;

namespace CSVFileEditor {
// The open and save dialogs: (in/out file name, save) -> chosen. Filled with Qt's own dialogs ("dlgFileEditorOpen",
// "dlgFileEditorSave"); tests replace them through Registry::Entry<TFileEditorDialog>().
struct TFileEditorDialog : std::function<bool(QString &FileName, bool Save)> {
    using std::function<bool(QString &, bool)>::function;
};
// Qt's own dialogs, the entry's filling.
bool QtFileEditorDialog(QString &FileName, bool Save);
// The editor on the file (kind 1, delimited); true when it closed with OK after "&Edit" was pressed.
bool ShowFileEditor(const QString &FileName, int FileKind = 1);
} // namespace CSVFileEditor

// The grid, which tells the editor of every typed change.
class TFileEditorGrid : public TStringGrid {
    Q_OBJECT
public:
    using TStringGrid::TStringGrid;
    std::function<void()> OnChange;

protected:
    void SetEditText(int col, int row, const QString &text) override;
};

class TfmFileEditor : public QDialog {
    Q_OBJECT
public:
    TfmFileEditor(const QString &FileName, int FileKind, QWidget *parent = nullptr);

    QToolBar *tbMain = nullptr;
    QAction *actOpen = nullptr, *actSave = nullptr, *actEdit = nullptr, *actAddRow = nullptr,
            *actInsertRow = nullptr, *actDeleteRow = nullptr;
    QLabel *lblHeading = nullptr;
    TFileEditorGrid *grdFile = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    const QString &FileName() const { return FFileName; }
    bool Modified() const { return FModified; }
    bool EditEnabled() const { return FEditEnabled; }
    bool HasContent() const;

    // The handlers the controls call; tests call them too.
    bool LoadFile(const QString &Name);
    void OpenClick();
    void SaveClick();
    void EditClick();
    // The first showing's step: the file given, or the Open action without one.
    void FirstActivate();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void PrepareGrid();
    void UpdateControls();
    void Changed();
    QString FFileName;
    int FFileKind = 1;
    bool FEditEnabled = false, FModified = false, FLoading = false, FActivated = false;
};
