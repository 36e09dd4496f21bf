#pragma once
// The association screen: which activities belong to an operation and in which order their entry pages follow.
// Two one-column lists face each other (available and chosen); items move with the buttons, a double click, the
// space bar or a drop; the chosen list can be reordered. OK writes this user's association rows in order.

#include <QDialog>

#include <memory>

class QLabel;
class QTableWidget;
class QToolButton;
class TOperation;
class TPadActivity;
class TovQuery;

class TfmAssocActSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfmAssocActSelect(TOperation *Operation, QWidget *Parent = nullptr);
    ~TfmAssocActSelect() override;

    QLabel *Title;
    QTableWidget *grdMaster, *grdSelect;
    QToolButton *btnInclude, *btnIncAll, *btnExclude, *btnExAll, *btnMoveUp, *btnMoveDown;

    // The activity a list row holds; nullptr outside the rows.
    static TPadActivity *ActivityAt(QTableWidget *Grid, int Row);
    // Whether activity A may be associated with an operation whose primary activity is P.
    static bool IsAllowedCandidate(int P, int A);

    void btnIncludeClick();
    void btnExcludeClick();
    void btnIncAllClick();
    void btnExAllClick();
    void btnMoveUpClick();
    void btnMoveDownClick();
    // Writes the association rows (the OK button).
    void btnokClick();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void FillGrid(QTableWidget *Grid, const QString &SQL, bool Master);
    void MoveRow(QTableWidget *From, QTableWidget *To, int Row);
    void MoveAll(QTableWidget *From, QTableWidget *To);
    void Swap(int Delta);
    void FreeActivities(QTableWidget *Grid);

    TOperation *FOperation;
    int FPrimary = -1;
    std::unique_ptr<TovQuery> qryOpAct;
};

namespace PadOperations {
// Shows the screen for the operation; True when closed with OK.
bool ShowAssocActSelect(TOperation *Operation, QWidget *Parent = nullptr);
} // namespace PadOperations
