#pragma once
// "Assign Tagged Animals To Mobs": the stocked paddocks of the mobs the user picks, with the identified and
// unidentified head of each; the marked rows go to the identity dialog of the livestock pages, which gives tags to
// counted head or takes identified animals off, and the counts follow.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TStringGrid;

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

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void UpdateButtons();
    void DrawCell(int Col, int Row, class QPainter &P, const QRect &Rect, int State);
    void AssignUnassign(bool Assign);
};

namespace AssignIdentityForm {
// Opens the screen modally; the register, when open, shows the animals' new mobs afterwards.
void AssignIdentity();
// The text the mob field shows for Count chosen mobs.
QString MobCountText(int Count);
} // namespace AssignIdentityForm
