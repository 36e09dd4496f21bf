#pragma once
// "Shearing": adds a shearing or renames and re-dates one. The checks and the save run inside OK; a refused or
// failed save keeps the dialog open with what was typed.

#include "vek/advices/Shearings.h"
#include "vek/base/widgets/KeyForms.h"

class QDateEdit;
class QLabel;
class QLineEdit;

class Tls_NewShearingForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit Tls_NewShearingForm(QWidget *Parent = nullptr);

    // A new shearing (0) starting today, or the stored one.
    void Prepare(int ShearingID);
    bool OKClick();

    Shearings::TShearing Shearing;
    QLabel *lblTitle = nullptr;
    QDateEdit *eStart = nullptr;
    QLineEdit *eName = nullptr;
};

namespace ShearingForm {

// The dialog for a new shearing; True on OK with its ID.
bool AddShearing(int &NewShearingID);
// The dialog for a stored shearing; True on OK.
bool EditShearing(int ShearingID);

} // namespace ShearingForm
