#pragma once
// The import value mapper window: one page per list of an import file, the file's unmatched items on the left and
// the master list with the matched items on the right; items move by double-click, Space, Shift+Up/Down, the two
// buttons and drag and drop. An importer derives its window from it and defines the pages.

#include "vek/base/widgets/KeyForms.h"
#include "vek/inventory/ImportMapper.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TfmImportMultiListFieldMapper : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmImportMultiListFieldMapper(QWidget *Parent = nullptr);

    TMapListItems MapListItems;
    QListWidget *lb;
    QTableWidget *grd;
    QPushButton *btnUp, *btnDown, *btnPrev, *btnNext, *btnClose, *btnHelp;
    QLabel *stMapPart, *stMapOp, *lbinfo;
    QPlainTextEdit *InfoMemo1, *InfoMemo2, *InfoMemo3, *InfoMemo4;

    int CurrentMapListIndex() const { return FCurrentMapListIndex; }
    void FillFormListControls();
    void ApplyCurrentListMappings();
    void StoreCurrentListMappings();
    void ClearFormListControls();
    void ClearListMappings(int PageIndex);
    void ClearAllListMappings();
    virtual void UpdateNavigationButtons();
    virtual void HighlightCurrentNote();

    // The moves, as the keys, buttons and drops make them; each does nothing where the rules forbid it.
    void MoveListItemToGrid(int ListIndex, int Row = -1); // -1: the first free row
    void MoveGridMatchToList(int Row);
    void MoveGridMatch(int Row, int Direction);          // -1 up, 1 down; the selection follows
    bool DropListItemOnRow(int ListIndex, int Row);      // only on a row with a master and no match
    bool DropGridMatchOnRow(int FromRow, int ToRow);     // exchanges the two matches
    // Red (the mandatory page) when the list's items show in red.
    bool ListShownRed() const;
    // True while work on the pages runs (an import under the progress window, whose event polling reaches this
    // window's handlers): the moves, the page buttons and Close then do nothing.
    bool Busy() const { return FBusy; }

protected:
    virtual void btnPrevClick();
    virtual void btnNextClick();
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void reject() override;

    int FCurrentMapListIndex = 0;
    bool FBusy = false;

private:
    void UpDownClick();
    void Repaint();
    int FDragListIndex = -1, FDragRow = -1;
};
