#pragma once
// "Assign Tagged Animals To Mobs": the stocked paddocks of the mobs the user picks, with the identified and
// unidentified head of each; the marked rows go to the identity dialog of the livestock pages, which gives tags to
// counted head or takes identified animals off, and the counts follow.

#include <QDialog>
#include <functional>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QComboBox;
class QTabWidget;
class QTableWidget;
class TStringGrid;
class TfmIARDebug;

class TfmAssignIdentity : public QDialog {
    Q_OBJECT
public:
    explicit TfmAssignIdentity(QWidget *Parent = nullptr);
    ~TfmAssignIdentity() override;

    QLabel *pnlTitle = nullptr;
    QLabel *lblTop = nullptr;
    QLineEdit *edtMobCodes = nullptr;
    QToolButton *btnMobCodes = nullptr;
    QCheckBox *chkHideAllAssigned = nullptr;
    TStringGrid *grd = nullptr;
    QPushButton *btnAssign = nullptr;
    QPushButton *btnUnassign = nullptr;
    QPushButton *btnTools = nullptr;
    QMenu *popmTools = nullptr;
    QPushButton *btnClose = nullptr;
    // Shown by Ctrl+Shift+F5.
    QPushButton *btnDebug = nullptr;

    // The chosen mobs (MobID texts).
    QStringList MobIDs;

    // Rebuilds the rows of the chosen mobs into the shared mob/paddock list (unless LayoutOnly) and lays the grid.
    void FillGrid(bool LayoutOnly);
    // The mob-code picker over the chosen mobs; then the grid is rebuilt.
    void edtMobCodesCustomDlg();
    // Tag 1 marks every row, 2 clears them, 3 flips them.
    void SelectAll(int Tag);
    // A press on a data row flips its mark.
    void ToggleRow(int Row);
    void btnAssignClick();
    void btnUnassignClick();
    // The diagnostics window over the chosen mobs ("No Mobs Selected." without any).
    void btnDebugClick();

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void UpdateButtons();
    void DrawCell(int Col, int Row, class QPainter &P, const QRect &Rect, int State);
    void AssignUnassign(bool Assign);
};

// The diagnostics window: the mob-stock transactions of the chosen mobs, which can be taken out one job at a time
// to see how the counts change. Every removal stays inside one open transaction of the client database, rolled back
// on restore, on a confirmed filter change and when the window goes; nothing it removes is ever committed.
class TfmIARDebug : public QDialog {
    Q_OBJECT
public:
    TfmIARDebug(const QString &MobIDs, std::function<void()> Refresh, QWidget *Owner);
    ~TfmIARDebug() override;

    QComboBox *cbxPaddock = nullptr;
    QTabWidget *pg = nullptr;
    QTableWidget *grdCurrent = nullptr;
    QTableWidget *grdRemoved = nullptr;
    QPushButton *btnRemove = nullptr;
    QPushButton *btnRestore = nullptr;
    QPushButton *btnOk = nullptr;

    // Tables of the client database named "ls..." or "sa..." (any case) with a JobNo column.
    QStringList JobTables;
    // The current transactions' field names and rows; the removed rows lead with their removal order.
    QStringList Fields;
    QList<QStringList> Current, Removed;

    void BuildJobTables();
    void FillPaddocks();
    void OpenTransactions();
    void actRemoveExecute();
    void actRestoreExecute();
    void cbxPaddockChange();
    void pgChange();
    // The one window, when open.
    static TfmIARDebug *Instance();
    // The assign screen is going: it is not refreshed any more.
    void Detach() { FRefresh = nullptr; }

private:
    QString FMobIDs;
    std::function<void()> FRefresh;
    void DeleteJob(const QString &JobNo);
    void RollbackOpen();
    void ShowRows(QTableWidget *Grid, const QStringList &Titles, const QList<QStringList> &Rows);
    void UpdateActions();
    int JobColumn() const;
};

namespace AssignIdentityForm {
// Opens, or brings to the front, the one diagnostics window over the mob IDs (comma-separated).
void ShowAssignIdentityDebug(const QString &MobIDs, std::function<void()> Refresh, QWidget *Owner);
// Opens the screen modally; the register, when open, shows the animals' new mobs afterwards.
void AssignIdentity();
// The text the mob field shows for Count chosen mobs.
QString MobCountText(int Count);
} // namespace AssignIdentityForm
