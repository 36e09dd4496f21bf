#pragma once
// A small string grid: cells addressed as Cells(col, row), fixed (title) rows and columns that stay in view,
// a current cell that moves only when SelectCell agrees, per-cell drawing and a one-line in-place editor.
// Painted by hand so that the selection rules stay entirely ours.

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

enum TGridDrawStateFlag { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = int;

enum TGridOption {
    goEditing = 1,          // cells may be typed into
    goTabs = 2,             // Tab moves between cells
    goAlwaysShowEditor = 4, // the editor opens on every cell move
    goVertLine = 8,
    goHorzLine = 16,
};
using TGridOptions = int;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TStringGrid;

// The in-place editor; hands typed characters to the grid's KeyPress first, like the platform's.
class TInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TStringGrid *grid);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    TStringGrid *m_grid;
};

class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget *parent = nullptr);
    ~TStringGrid() override;

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &text);
    // The caller's pointer kept with a cell; never freed here.
    void *Objects(int col, int row) const;
    void SetObjects(int col, int row, void *object);
    // Empties every cell of the row and forgets its objects (a row out of range is left alone).
    void ClearRow(int row);

    int ColCount() const { return m_colCount; }
    void SetColCount(int n);
    int RowCount() const { return m_rowCount; }
    void SetRowCount(int n);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int n);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int n);

    int Col() const { return m_col; }
    int Row() const { return m_row; }
    // Moving the current cell asks SelectCell first, like a click or a key would.
    void SetCol(int col) { MoveCurrent(col, m_row, true); }
    void SetRow(int row) { MoveCurrent(m_col, row, true); }
    bool MoveCurrent(int col, int row, bool ask);

    int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int w);
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int h);
    int ColWidths(int col) const;
    // A shown column is never narrower than its title in the fixed rows (lines broken at "~"): a narrower width is
    // widened to the title's.
    void SetColWidths(int col, int w);
    int TitleWidth(int col) const;
    int RowHeights(int row) const;
    void SetRowHeights(int row, int h);
    int GridLineWidth() const { return m_gridLineWidth; }
    void SetGridLineWidth(int w);

    TGridOptions Options() const { return m_options; }
    void SetOptions(TGridOptions o) { m_options = o; }
    void SetScrollBars(TScrollStyle s);
    bool DefaultDrawing() const { return m_defaultDrawing; }
    void SetDefaultDrawing(bool b) { m_defaultDrawing = b; }

    int TopRow() const { return m_topRow; }
    int LeftCol() const { return m_leftCol; }

    QRect CellRect(int col, int row) const; // empty when the cell is out of view
    bool MouseToCell(const QPoint &pt, int &col, int &row) const;
    void InvalidateCell(int col, int row);
    void InvalidateGrid() { viewport()->update(); }

    bool EditorMode() const { return m_editor && m_editor->isVisible(); }
    void SetEditorMode(bool on);
    void ShowEditor();
    void HideEditor();
    TInplaceEdit *InplaceEditor() const { return m_editor; }

    // Delimited text, Windows-1252 with CR LF: values split at commas outside double quotes, the quotes kept out of
    // the values ("" inside quotes is one quote character). Loading makes one row per line and as many columns as the
    // longest line; saving quotes a value that holds a comma or a double quote (doubled inside) and writes each row
    // as long as it was read, or up to its last value, whichever is longer. A file read and saved unchanged keeps
    // every value and its order. Saving replaces the file whole (or leaves it as it was); errors raise.
    void LoadFromCSV(const QString &fileName);
    void SaveToCSV(const QString &fileName) const;
    // The values of one delimited line, and a row's values as one line.
    static QStringList SplitDelimited(const QString &line);
    static QString JoinDelimited(const QStringList &values);
    // An empty row put before row (at the end for RowCount()), and a row taken out; later rows move.
    void InsertRow(int row);
    void DeleteRow(int row);

    // Events.
    std::function<void(int col, int row, QPainter &p, const QRect &rect, TGridDrawState state)> OnDrawCell;
    std::function<void(int col, int row, bool &canSelect)> OnSelectCell;
    std::function<void()> OnClick;
    // Joined cells: a cell joined to the one on its right (or below) draws no grid line between them.
    std::function<bool(int col, int row)> OnJoinedRight;
    std::function<bool(int col, int row)> OnJoinedBelow;

    // Called by the in-place editor for each typed character; a null key is dropped.
    virtual void KeyPress(QChar &key);

protected:
    virtual bool SelectCell(int col, int row);
    virtual void DrawCell(int col, int row, QPainter &p, const QRect &rect, TGridDrawState state);
    virtual QString GetEditText(int col, int row);
    virtual void SetEditText(int col, int row, const QString &text);
    virtual void Click();
    virtual void GridMouseDown(QMouseEvent *e);
    virtual void GridMouseUp(QMouseEvent *e);
    virtual void GridDblClick(QMouseEvent *e);
    // Draws the text of a cell the standard way (filled background, text 2 pixels in).
    void DefaultDrawCell(int col, int row, QPainter &p, const QRect &rect, TGridDrawState state);

    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TInplaceEdit;
    void EditorKey(QKeyEvent *e);
    void EditorTextChanged(const QString &text);
    void ResizeCells();
    void UpdateScrollBars();
    // An open editor follows its cell when sizes or the scroll position change.
    void PlaceEditor();
    void MakeVisible(int col, int row);
    bool MoveBy(int dc, int dr);

    std::vector<int> m_csvLengths; // values per row as LoadFromCSV read them
    int m_colCount = 5, m_rowCount = 5, m_fixedCols = 1, m_fixedRows = 1;
    int m_col = 1, m_row = 1, m_topRow = 1, m_leftCol = 1;
    int m_defaultColWidth = 64, m_defaultRowHeight = 24, m_gridLineWidth = 1;
    TGridOptions m_options = goVertLine | goHorzLine;
    TScrollStyle m_scrollBars = ssBoth;
    bool m_defaultDrawing = true;
    bool m_settingEditor = false;
    QVector<QVector<QString>> m_cells;  // [row][col]
    QVector<QVector<void *>> m_objects; // [row][col]
    QVector<int> m_colWidths, m_rowHeights;
    TInplaceEdit *m_editor = nullptr;
};
