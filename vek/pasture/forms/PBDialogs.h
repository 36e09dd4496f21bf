#pragma once
// The planner's small dialogs: the check-list dialog with "&All" and "&None", the list of plans with unsaved
// changes built on it, and the colour selector of the stock-class editor.

#include "lib/ovutil/ovColors.h"
#include "vek/base/widgets/KeyForms.h"

#include <QList>
#include <QString>

#include <utility>

class QLabel;
class QPushButton;
class QTableWidget;
class QTextEdit;
class TCheckListBox;

// A title, a check list and a read-only note under it; OK and Cancel (Help hidden).
class TCheckListBoxForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TCheckListBoxForm(QWidget *Parent = nullptr);

    QLabel *lblTitle;
    TCheckListBox *lstBox;
    QTextEdit *edtInfo;
    QPushButton *btnAll;
    QPushButton *btnNone;

    void SetAll(bool Checked);
};

// "Pasture Budgets": the plans with unsaved changes.
class TfmPastureBudgetSave : public TCheckListBoxForm {
    Q_OBJECT
public:
    explicit TfmPastureBudgetSave(QWidget *Parent = nullptr);
};

namespace PB_SaveList {

// Plans as names with their BudgetIDs. Shows them all ticked, in name order; OK leaves the ticked ones in List
// (in that order) and answers true; Cancel empties List and answers false.
bool ShowUnsavedPlans(QList<std::pair<QString, int>> &List);

} // namespace PB_SaveList

// 24 columns by 11 rows of the shared palette; a click on a cell chooses it.
class TColorPickForm : public QDialog {
    Q_OBJECT
public:
    explicit TColorPickForm(QWidget *Parent = nullptr);

    static constexpr int Columns = 24, Rows = 11;
    // The colour a cell stands for: palette entry Row x 24 + Column as a plain $00BBGGRR value, white beyond the
    // palette.
    static TColor CellColour(int Column, int Row);

    QTableWidget *grdColors;
    QPushButton *btnCancel;
    TColor Chosen = clWhite;
};

namespace ColorPick {

// True with the chosen colour when a cell was clicked, false on "&Cancel".
bool ShowColourSelector(TColor &Color);

} // namespace ColorPick
