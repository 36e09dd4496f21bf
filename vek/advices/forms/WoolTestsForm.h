#pragma once
// "Wool Lots Test Results": the laboratory results and prices of the current shearing's lots, one lot at a time in
// the order of the lots' index, each linked to one of the shearing's sales or to "No Sale"; the clean weight and
// price follow the entered values and the predicted hauteur is shown. Moving to another lot or closing saves the
// shown one; while the dialog is open the wool book does not recalculate, and on closing it recalculates once when
// a lot was saved.

#include "vek/advices/WoolLots.h"
#include "vek/advices/WoolTests.h"
#include "vek/base/widgets/KeyForms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TWoolTestsForm : public T_KeyForm {
    Q_OBJECT
public:
    explicit TWoolTestsForm(int ShearingID, QWidget *Parent = nullptr);

    // Reads the lots and the sale list; False when the lot is not among the shearing's.
    bool Locate(int WoolLotID);
    void LoadSales();
    // Shows the lot at Index (its hauteur refreshed).
    void ShowLot(int Index);
    // Saves the shown lot when it was edited; False when the save failed (reported).
    bool PostIfEditing();
    // Posts, then shows the lot at Index.
    void MoveTo(int Index);
    // An entered value typed: the lot goes into edit and the computed values follow.
    void ValueEdited(WoolTests::TColumn Column);
    void SaleChosen();
    void NewSaleClick();
    void CloseClick();

    int ShearingID = -1;
    QList<WoolTests::TLotTests> Lots;
    int Current = -1;
    bool Editing = false;
    // A lot was saved while the dialog was open.
    bool Changed = false;
    QLabel *lblLot = nullptr, *lblBrand = nullptr, *lblType = nullptr, *lblHauteur = nullptr, *lblGreasyPrice = nullptr,
           *lblCleanPrice = nullptr;
    QLineEdit *Edits[WoolTests::tcColumnCount] = {};
    QComboBox *cbSale = nullptr;
    QPushButton *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr, *btnNewSale = nullptr,
                *btnClose = nullptr;

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void ShowComputed();
    void UpdateNavigator();
    WoolLots::TLotsWindowOpen FOpen;
    bool FLoading = false;
};

namespace WoolTestsForm {

// The tests dialog on the shearing's lots at the given lot; True when a lot was saved while it was open (the wool
// book has then recalculated). Nothing is shown and False returned when the lot is not the shearing's.
bool ShowWoolTests(int ShearingID, int WoolLotID);

} // namespace WoolTestsForm
