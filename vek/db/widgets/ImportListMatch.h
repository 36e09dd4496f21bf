#pragma once
// Matching imported values to the master list: the values an import file holds (paddock names of a laboratory
// file) are paired with the client's paddocks by dragging, double clicks or keys, and the pairs are kept in
// ImportInfo per import kind, so the importer can translate the values and the next import starts with them.

#include "platform/dbcontrols/Grids.h"
#include "vek/base/Registry.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// The master grid: column 0 the master items, column 1 the imported values matched to them.
class TImportMatchGrid : public TStringGrid {
    Q_OBJECT
public:
    explicit TImportMatchGrid(QWidget *parent = nullptr);

    // The data format of the drags the grid accepts; screens that drag into it from their lists start theirs so.
    static const QString &DragFormat();

    std::function<void(QKeyEvent *e, bool &handled)> OnKeyDown;
    std::function<void(int col, int row)> OnMouseDown;
    std::function<void()> OnDblClick;
    std::function<void()> OnStartDrag;
    std::function<bool(int col, int row)> OnDragOver;
    std::function<void(int col, int row)> OnDragDrop;

protected:
    // The header row is never a current cell and always looks fixed, also over no data rows (where the grid
    // cannot keep it fixed).
    bool SelectCell(int col, int row) override;
    void DrawCell(int col, int row, QPainter &p, const QRect &rect, TGridDrawState state) override;
    void keyPressEvent(QKeyEvent *e) override;
    void GridMouseDown(QMouseEvent *e) override;
    void GridDblClick(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    QPoint m_pressPos;
    bool m_pressed = false;
};

class TfmImportListMatch : public QDialog {
    Q_OBJECT
public:
    explicit TfmImportListMatch(QWidget *parent = nullptr);
    ~TfmImportListMatch() override;

    QListWidget *lb = nullptr;
    TImportMatchGrid *grd = nullptr;
    QLabel *lblimportfrom = nullptr;
    QLabel *lblimportto = nullptr;
    QPushButton *btnUp = nullptr;
    QPushButton *btnDown = nullptr;
    QPushButton *btok = nullptr;
    QPushButton *btCancel = nullptr;

    int ImportType = 0;
    int Mode = 0;

    // Fills the master list (mode 0: the client's paddocks) and the import labels.
    void FillMasterList();
    // Reads (Load) or stores the pairs of this import kind.
    void MaintainFieldMappings(bool Load);
    // Source lb or grd; Action 0 moves between the lists, 1 up, 2 down (grid only).
    void MoveItem(QObject *Source, int Action);

    // The handlers the controls call; tests call them too.
    void lbMouseDown();
    bool lbDragOver(QObject *Source);
    void lbDragDrop(QObject *Source);
    void grdMouseDown(int Col, int Row);
    bool grdDragOver(QObject *Source, int Col, int Row);
    void grdDragDrop(QObject *Source, int Col, int Row);
    void btnUpClick();
    void btnDownClick();
    void btokClick();

    // The drag starts remembered by the mouse-down handlers (-1 for none).
    int DragListIndex() const { return FDragIndex; }
    int DragCol() const { return FDragCol; }
    int DragRow() const { return FDragRow; }

    // Esc and the close box answer Cancel (2), as the Cancel button does.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StartDrag(QObject *Source);
    // The control a drag under way began in, or nullptr.
    QObject *FDragSource() const;

    int FDragIndex = -1;
    int FDragCol = -1;
    int FDragRow = -1;
    bool FDragging = false;
    QPoint FListPress;
};

namespace ImportListMatch {

// The master text of a paddock: the trimmed Pdk, then " (" + the first three characters of the trimmed Farm + ")"
// when the farm is not empty.
QString MasterText(const QString &Pdk, const QString &Farm);

// Shows the matching dialog modally for the values of an import (mode 0: paddocks) and returns its modal result
// (1 for OK). The dialog is made on the first call and kept for later calls.
int ShowImportListMatch(int ImportType, const QStringList &Values, const QString &FromCaption, int Mode);
// The kept dialog, or nullptr before the first call.
TfmImportListMatch *fmImportListMatch();
// Frees the kept dialog.
void FreeImportListMatch();
// Called with the dialog before it is shown modally; tests drive it from here and close it.
struct TShowHook : std::function<int(TfmImportListMatch *)> {
    using function::function;
    using function::operator=;
};

} // namespace ImportListMatch
