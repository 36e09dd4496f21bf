#pragma once
// "Wool Brand": adds or edits one wool brand. The brand is saved inside OK, so the dialog answers OK only for a
// brand that is stored; a refused or failed save keeps it open with what was typed.

#include "vek/advices/WoolBrands.h"
#include "vek/base/widgets/KeyForms.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

class TWoolBrandForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TWoolBrandForm(QWidget *Parent = nullptr);

    // Reads the brand (-1: a new one) and lays the dialog out for the country.
    void Prepare(int WoolBrandID);
    // The checks and the save; True when the brand is stored (the dialog then closes with OK).
    bool OKClick();

    WoolBrands::TWoolBrand Brand;
    QWidget *paData = nullptr;
    QLineEdit *edBrand = nullptr;
    QComboBox *cbWoolType = nullptr;
    QLineEdit *edLongName = nullptr;
    QCheckBox *chkCurrent = nullptr;
    QLabel *lblLongName = nullptr;
    QLabel *lblCurrent = nullptr;
};

namespace WoolBrandForm {

// The brand of the application-wide ID (-1 for a new brand); True on OK, with the brand text entered.
bool ShowWoolBrandDialog(QString &Descr);
bool AddWoolBrand(QString &Descr);
bool EditWoolBrand(int WoolBrandID);
// The ID ShowWoolBrandDialog opens.
int &WoolBrandID();

} // namespace WoolBrandForm
