#pragma once
// Wool lots (step 4 of the wool book): "Select Wool Bales to allocate to Lots" lists the current shearing's lots,
// shows the bales of the chosen lot's brand (all of them, the unassigned ones or the lot's own) and lets the user
// toggle bales into and out of the lot by pressing and dragging over the grid; "&Save Lot" writes the lot's bales,
// totals and mob shares. "New Lot" adds or edits one lot's own fields.

#include "vek/advices/WoolLots.h"
#include "vek/base/widgets/KeyForms.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

class Tls_NewLotForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit Tls_NewLotForm(QWidget *Parent = nullptr);

    // A new lot of the shearing (its number proposed), or the stored lot.
    void Prepare(int ShearingID, int WoolLotID);
    // The checks and the save; True when saved.
    bool OKClick();

    WoolLots::TLot Lot;
    QString LoadedNumber;
    QLabel *lblTitle = nullptr;
    QLineEdit *edLotNumber = nullptr, *edGreasy = nullptr, *edType = nullptr;
    QComboBox *cbBrand = nullptr;
    QSpinBox *edBales = nullptr;
};

class TSetupLotsForm : public T_KeyForm {
    Q_OBJECT
public:
    explicit TSetupLotsForm(int ShearingID, QWidget *Parent = nullptr);

    // Fills the lot list, choosing the lot of that ID (-1: the first).
    void LoadLots(int SelectID);
    // The chosen lot's panels and bales (asking first to keep changes).
    void LotsClick();
    void LoadBales();
    // Toggles the grid row into or out of the current lot.
    void ToggleBale(int Row);
    void UpdateLotTotals();
    // True when saved; a failure is reported and the picks kept.
    bool SaveLotClick();
    void CancelItClick();
    void ConfirmSaveLot();
    void NewLotClick();
    void EditLotClick();
    void DeleteLotClick();
    void ViewClick(WoolLots::TView View);
    void StepLot(int By);
    void UpdateActions();
    WoolLots::TView View() const;

    int ShearingID = -1;
    int CurrentWoolLotID = -123;
    int CurrentBrandID = -123;
    bool Modified = false, Changed = false;
    QListWidget *lbLots = nullptr;
    QLabel *pnlGreasy = nullptr, *pnlType = nullptr, *pnlBrand = nullptr, *pnlBales = nullptr;
    QPushButton *btnNew = nullptr, *btnEdit = nullptr, *btnDelete = nullptr, *btnUp = nullptr, *btnDown = nullptr;
    QTableWidget *grdBales = nullptr;
    QRadioButton *rbView[3] = {};
    QPushButton *btnSave = nullptr, *btnCancel = nullptr, *btnClose = nullptr;
    QWidget *pnlProgress = nullptr;
    QProgressBar *Progress = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    WoolLots::TLotsWindowOpen FOpen;
    WoolLots::TView FAcceptedView = WoolLots::vwAll;
    QList<WoolLots::TLotBale> FBales;
    bool FMouseDown = false;
    int FLastRow = -1;
    bool FClosing = false;
};

namespace WoolLotsForm {

// The lots dialog of the shearing; True when a lot was saved or deleted while it was open.
bool ShowSetupWoolLots(int ShearingID);

} // namespace WoolLotsForm
