#pragma once
// "Group Edit Details": one detail of many animals at once. The user picks a detail, sees one row per animal of the
// register's work table with its value, sets a value for the selected rows ("Update &Grid"), clears them or types
// into a cell, and writes the changed rows with "&Save Changes", each row in one transaction.

#include "platform/rtl/SysUtils.h"
#include "vek/animals/GroupEdit.h"
#include "vek/base/widgets/KeyForms.h"

#include <QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class TAnimalList;
class TAnimalObj;
class TStringGrid;

class TfmGroupEdit : public T_KeyForm {
    Q_OBJECT
public:
    TfmGroupEdit(const TAnimalList *Selected, bool FellBack, QWidget *Parent = nullptr);
    ~TfmGroupEdit() override;

    QComboBox *cbxDetails, *cbxList;
    TStringGrid *grd;
    QLabel *lblValue, *lblThird, *lblCount, *lblSelected;
    QLineEdit *edtText, *edtParent;
    QToolButton *btnParent;
    QDateEdit *cbxDate, *cbxDate2;
    QCheckBox *chkChecked;
    QRadioButton *rbSelected, *rbAll;
    // The cell editors the grid shows over a value cell: the list, the date, the parent cell's search button.
    QComboBox *cbxCellList;
    QDateEdit *cbxCellDate;
    QToolButton *btnCellParent;
    // Shown while the grid loads and the rows are saved.
    QLabel *lblProgress;
    QProgressBar *pbProgress;
    QPushButton *btnApplyVal, *btnClearVal, *btnSelectAll, *btnUnSelectAll, *btnInvert, *btnClose, *btnHelp, *btnOK;

    const QList<GroupEdit::TDetail> &Details() const { return FDetails; }
    // The detail the grid shows.
    QString Detail() const;
    // Shows the detail's controls and reloads the grid, asking first about unsaved changes.
    void cbxDetailsChange();
    void LoadGrid();
    int RowCount() const { return int(FRows.size()); }
    bool RowSelected(int Row) const { return FRows[size_t(Row)].Selected; }
    bool RowChanged(int Row) const { return FRows[size_t(Row)].Changed; }
    bool RowReadOnly(int Row) const { return FRows[size_t(Row)].ReadOnly; }
    // A click on the Visual ID of a row (0-based) with the keys held.
    void ClickRow(int Row, Qt::KeyboardModifiers Modifiers);
    // 0 none, 1 all, 2 invert.
    void SelectRows(int How);
    // The parent the parent box holds (from its search).
    void SetParent(int AnimalID, const QString &VisualID);
    void btnApplyValClick();
    void btnClearValClick();
    // A cell of the value column (0-based row) given a text; Typed when the grid's editor holds it already.
    void EditCell(int Row, const QString &Text, bool Typed = false);
    // The comment or fate-date cell of a row given a text.
    void EditThirdCell(int Row, const QString &Text, bool Typed = false);
    // How a cell (grid column 1 or 2, 0-based row) is edited: none, typed text, a list, a date, a tick box or the
    // parent search.
    enum TCellEditor { ceNone, ceText, ceList, ceDate, ceTick, ceParent };
    TCellEditor CellEditor(int Col, int Row) const;
    // The editor of the cell, as a double-click, F2 or a typed key opens it: the list or date editor over the cell,
    // a tick box toggled, a parent search run. False for a cell that takes no editing.
    bool OpenCellEditor(int Col, int Row);
    void CloseCellEditor();
    // The parent a parent cell's search gave, checked against the row's animal.
    void ParentCellChosen(int Row, int AnimalID, const QString &VisualID);
    void btnOKClick();
    void btnCancelClick();
    void btnHelpClick();
    bool Saved() const { return FSaved; }
    // The earliest date of a saved fate change that moved mob numbers; 999999 for none.
    TDateTime EarliestMove() const { return FEarliestMove; }

private:
    struct TRow {
        std::unique_ptr<TAnimalObj> Animal;
        bool Selected = false, Changed = false, ReadOnly = false;
    };
    void ShowControls();
    void ShowCounts();
    // The work table's column the value cells show (null for none).
    const class TField *ValueField(class TDataSet &Rows) const;
    QString DisplayValue(TAnimalObj &Animal, const class TField *Field);
    void ApplyToRow(int Row, QStringList &RankLines, int &RefusedParents);
    bool AskToSave();
    void ShowProgress(const QString &Caption, int Total);
    void StepProgress(int Done);
    void HideProgress();
    void CellEditorDone();

    QList<GroupEdit::TDetail> FDetails;
    QString FDetail;
    QStringList FSelectedVIDs;
    bool FSelectedOffered = false;
    std::vector<TRow> FRows;
    int FAnchor = -1;
    int FParentAID = -1;
    QString FParentVID;
    QStringList FFates, FBreeds; // "name=ID"
    bool FSaved = false, FLoading = false, FFillingEditor = false;
    int FEditorCol = -1, FEditorRow = -1; // the cell a list or date editor shows over (grid coordinates)
    TCellEditor FEditorKind = ceNone;
    TDateTime FEarliestMove = 999999;
};

namespace GroupEditForm {

// The window for the register's chosen animals (FellBack: the register had none chosen and took all it shows);
// True when an animal was written. After it closes, a fate change that moved mob numbers rebuilds the stock numbers
// once from the earliest such date.
bool Execute(const TAnimalList *Selected, bool FellBack);

} // namespace GroupEditForm
