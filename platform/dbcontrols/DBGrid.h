#pragma once
// The data grid: a table view over a dataset through its data source. Columns come from the dataset's
// visible fields, titles from their display labels ("~" breaks a title into two lines); cell and title
// colours pass through hooks so forms and the scheme styling can colour them.
// Rows live as the dataset's records do: a row being inserted shows at its place with the insert indicator and is
// current; typing into a row puts the dataset into edit; leaving the row (arrows, a click on another row, Tab or
// Enter-as-Tab past its last column) posts it, and a refused post keeps the row, its typed values and shows why;
// Esc with no cell editor open cancels the row; a new row nobody typed into goes when the row or the grid is left.
// A post from elsewhere (a navigator, a form's OK) first takes in what the open cell editor holds.

#include "platform/db/DataSetModel.h"

#include <QColor>
#include <QHash>
#include <QFont>
#include <QSet>
#include <QStringList>
#include <QTableView>

#include <functional>

class TDataSource;
class TField;

enum TDBGridOption {
    dgEditing = 1,
    dgTitles = 2,
    dgIndicator = 4,
    dgColLines = 16,
    dgRowLines = 32,
    dgRowSelect = 128,
    dgAlwaysShowSelection = 256,
    dgEnterToTab = 1024,
    dgMultiSelect = 2048, // whole rows picked with Shift ranges and Ctrl toggles
    dgShowFooter = 4096,  // a line under the rows with a text per column
    dgAppendKeys = 8192,      // Insert appends a row at the end; Ctrl+Delete deletes the current row (not on an empty grid)
    dgTabEditableOnly = 16384, // Tab and Shift+Tab move over the columns that can be edited only
    dgAllowInsert = 32768,     // Down on the last row, Tab past the last cell append a row; Insert inserts one
    dgAllowDelete = 65536,     // Ctrl+Delete deletes the current row (not on an empty grid)
    dgConfirmDelete = 131072,  // Ctrl+Delete asks first
};
using TDBGridOptions = int;

enum TDBGridCellState { gsSelected = 1, gsFocused = 2, gsFixed = 4 };

// What a cell or title is painted with; hooks may change any of it.
struct TCellAttributes {
    QFont Font;
    QColor FontColor;
    QColor Brush;
};

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);
    ~TDBGrid() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);
    TDataSetTableModel *Model() const { return FModel; }
    using QTableView::edit;

    TDBGridOptions Options() const { return FOptions; }
    void SetOptions(TDBGridOptions options);

    int ColumnCount() const;
    TField *ColumnField(int column) const;
    // Width of the indicator column, 0 when the grid shows none.
    int IndicatorWidth() const;
    // The column title as shown: the field's display label with "~" as a line break.
    static QString TitleText(const QString &label);

    // Base colours and the title's look, set by the form or its styling.
    QColor Color() const { return FColor; }
    void SetColor(const QColor &color);
    TCellAttributes TitleAttributes;

    // Colours of one data cell: state is a set of TDBGridCellState; highlight tells whether the platform
    // would draw the cell selected.
    std::function<void(TDBGrid *grid, TField *field, int state, bool highlight, TCellAttributes &attributes)>
        OnCalcCellColors;
    // The dataset record (from 0) of the cell OnCalcCellColors is asked about; -1 on the row being inserted.
    int CellRow() const { return FCellRow; }
    // The cell itself (its model row counts the row being inserted).
    QModelIndex CellIndex() const { return FCellIndex; }
    std::function<void(TDBGrid *grid, TField *field, TCellAttributes &attributes)> OnCalcTitleAttributes;

    // The least number of lines the title row is high (a title broken at "~" may need more).
    int TitleLines() const { return FTitleLines; }
    void SetTitleLines(int lines);
    // A click on a column's title, with the column's field.
    std::function<void(TDBGrid *grid, TField *field)> OnTitleClick;
    // Columns dragged by their titles to another place: the field takes its new index in the dataset (so the
    // columns keep following the fields' order), and the hook hears of it with the columns' old and new places.
    void SetColumnsMovable(bool movable);
    std::function<void(TDBGrid *grid, int from, int to)> OnColumnMoved;
    // With width tracking on, a column widened or narrowed takes the field's display width along (in characters)
    // and the hook hears of it.
    void SetTrackWidths(bool track) { FTrackWidths = track; }
    std::function<void(TDBGrid *grid, TField *field)> OnColumnResized;
    // The column width a field's display width gives, and back.
    int ColumnWidthFor(int displayWidth) const;
    int DisplayWidthFor(int columnWidth) const;
    // The width a column's title needs to be read whole: its widest line (titles break at "~") in the title font,
    // with the room the title is drawn in.
    int TitleWidth(int column) const;
    // Widens each shown column narrower than its title to the title's width and leaves every other width as set:
    // the widths a form gives stand wherever the title fits them.
    void FitColumnsToTitles();
    // The width a column with a drop-down needs to show its widest choice whole in the grid's font (0 for a column
    // without choices), and the widening of each such column narrower than that, within the grid's own width.
    int ChoicesWidth(int column) const;
    void FitColumnsToChoices();

    // Boolean fields shown and edited as check boxes (by field name, without case); a click or the space bar
    // toggles the value through the dataset when the cell may be edited.
    QStringList CheckBoxFields;
    bool IsCheckBoxColumn(int column) const;

    // A typed value or a post the dataset refused; without a handler a message box shows the dataset's message.
    // A silent abort (EAbort) is not shown.
    std::function<void(TDBGrid *grid, const QString &message)> OnEditError;

    // Each character typed into a cell's text editor, with the text it would give; a key set to null is dropped.
    // Control characters (Backspace and the like) are not offered.
    std::function<void(TDBGrid *grid, TField *field, QChar &key, const QString &text)> OnEditorKeyPress;
    // The editor as the key found it (its text, caret and selection), while OnEditorKeyPress runs. A hook that sets
    // Replacement has the editor show that text instead of taking the key.
    struct TEditorKeyState {
        QString Text;
        int Caret = 0, SelStart = 0, SelLength = 0;
        QString Replacement;
    };
    TEditorKeyState EditorKeyState;

    // A drop-down of fixed choices on a field's column: the cell shows the text of the stored value and the
    // editor offers the texts and stores the chosen value (an empty list offers nothing to choose).
    struct TPickItem {
        QString Text;
        QVariant Value;
    };
    void SetPickList(const QString &fieldName, const QList<TPickItem> &items);
    QList<TPickItem> PickList(const QString &fieldName) const { return FPickLists.value(fieldName); }
    void ClearPickList(const QString &fieldName);
    // Bounds of a number column's editor, set while the program runs (a spin box from Minimum to Maximum).
    struct TNumberBounds {
        double Minimum = 0;
        double Maximum = 0;
    };
    void SetNumberBounds(const QString &fieldName, double minimum, double maximum);
    void ClearNumberBounds(const QString &fieldName);
    const TNumberBounds *NumberBounds(const QString &fieldName) const;
    // A drop-down of rows with several columns on a field's column, each row with a key of one or more fields
    // ("BatchNo;LocID"): choosing a row writes its key values into those fields of the current record and its first
    // column into the cell. The editor starts on the row whose key the record holds.
    struct TLookupRow {
        QVariantList Key;
        QStringList Columns;
    };
    struct TLookupCombo {
        QStringList KeyFields;
        QStringList Titles;
        QList<TLookupRow> Rows;
    };
    void SetLookupCombo(const QString &fieldName, const QString &keyFields, const QStringList &titles,
                        const QList<TLookupRow> &rows);
    void ClearLookupCombo(const QString &fieldName);
    const TLookupCombo *LookupComboAt(const QModelIndex &index) const;
    // The row of the lookup whose key the current record holds; -1 for none.
    int CurrentLookupRow(const TLookupCombo &lookup) const;
    // Puts the lookup's row into the current record (in edit) as choosing it in the drop-down does.
    void ChooseLookupRow(const QString &fieldName, int row);
    // The text a data cell shows (the pick-list text of its value where the column has one).
    QString CellText(const QModelIndex &index) const;

    // Cells of a field whose editor is a combo with a dialog button: Space, F2, Alt+Down and a double click open
    // the field's dialog instead of editing in place, and the cell shows the button ("...") at its right edge.
    // With DialogOnly the cell cannot be typed in either (a read-only combo): a click on its button opens the
    // dialog, typing does nothing.
    using TCellDialog = std::function<void(TDBGrid *grid, TField *field)>;
    void SetCellDialog(const QString &fieldName, TCellDialog dialog, bool DialogOnly = false);
    void ClearCellDialog(const QString &fieldName);
    bool HasCellDialog(int column) const;
    // A column whose cells choose from a list (a pick list or a lookup).
    bool IsDropDownColumn(int column) const;
    bool IsDialogOnlyColumn(int column) const;
    // Opens the dialog of the current cell; false when its column has none.
    bool OpenCellDialog();
    // Opens the field's dialog for the dataset's current row (also a row being inserted, which has no cell yet);
    // false when the field has none.
    bool OpenCellDialog(TField *Field);

    // Rows picked under dgMultiSelect, as record numbers from 0 in the dataset's order, ascending. A click picks one
    // row, Shift+click the range from the last clicked row, Ctrl+click toggles a row.
    QList<int> SelectedRows() const;
    bool IsRowSelected(int Row) const;
    void SetRowSelected(int Row, bool Selected);
    void SelectAllRows();
    void UnselectAllRows();
    // After the user or a call changed which rows are picked.
    std::function<void(TDBGrid *grid)> OnSelectionChanged;

    // The footer text under a field's column (dgShowFooter); kept by lower-case field name.
    void SetColumnFooter(const QString &fieldName, const QString &text);
    QString ColumnFooter(const QString &fieldName) const;
    // The footer line, or null without dgShowFooter.
    QWidget *Footer() const;

    // The attributes a cell or title would be painted with (the hooks applied).
    TCellAttributes CellAttributes(const QModelIndex &index) const;
    TCellAttributes TitleAttributesFor(int column) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void updateGeometries() override;

public:
    // The leading columns that stay in place while the others scroll sideways (0: none). They are shown by a view
    // laid over the grid's left side, sharing its model and selection.
    void SetFrozenColumns(int count);
    int FrozenColumns() const { return FFrozenCount; }
    QTableView *FrozenView() const { return FFrozen; }

private:
    QTableView *FFrozen = nullptr;
    int FFrozenCount = 0;
    void PlaceFrozen();
    class TDelegate;
    class TTitles;
    class TFooter;
    TFooter *FFooter = nullptr;
    int FTitleLines = 1;
    bool FApplyingWidths = false;
    bool FTrackWidths = false;
    bool FFieldsMove = false;
    QHash<QString, QString> FFooters;
    TDataSetTableModel *FModel;
    TTitles *FTitles;
    TDBGridOptions FOptions = dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgAllowInsert | dgAllowDelete;
    QColor FColor;
    mutable int FCellRow = -1;
    mutable QModelIndex FCellIndex;
    // The open cell editor and its cell.
    QWidget *FEditor = nullptr;
    QPersistentModelIndex FEditorIndex;
    // The next editor opened on a drop-down column drops its list at once.
    bool FDropDown = false;
    // Commits report nothing themselves (the caller raises what was refused).
    bool FQuietCommit = false;
    // Where the current cell goes back to after a refused post (queued, once).
    bool FRestoring = false;
    bool FCommitting = false;
    struct TFlag {
        explicit TFlag(bool &flag) : FFlag(flag) { FFlag = true; }
        ~TFlag() { FFlag = false; }
        TFlag(const TFlag &) = delete;
        TFlag &operator=(const TFlag &) = delete;
        bool &FFlag;
    };
    void DropUntouchedRow();
    bool AllowsInsert() const;
    // Appends (Down, Tab at the end) or inserts a row, posting the row being left; false when refused.
    bool AddRow(bool Append);
    // Writes the open editor into the record; raises what the dataset refused.
    void CommitEditor();
    // Runs Work, a refusal (a silent abort says nothing) shown as ReportRefusal does; false when it was refused.
    bool RunRefusable(const std::function<void()> &Work);
    void ReportRefusal(const QString &message, bool aborted);
    void RowLeft(const QModelIndex &current);
    QHash<QString, QList<TPickItem>> FPickLists;
    QHash<QString, TNumberBounds> FNumberBounds;
    QHash<QString, TCellDialog> FCellDialogs; // by lower-case field name
    QSet<QString> FDialogOnly;                // likewise
    QHash<QString, TLookupCombo> FLookups;    // likewise
    const QList<TPickItem> *PickListAt(const QModelIndex &index) const;

    void ApplyOptions();
};
