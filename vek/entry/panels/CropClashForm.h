#pragma once
// The "Existing Crop..." dialog of CropClash.h: the season's crops, the options and the replacement offered when
// both areas cover the paddock. CropClashForm::Register() makes it the question CropClash asks.

#include "vek/base/widgets/KeyForms.h"
#include "vek/entry/CropClash.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

class TCropClashForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TCropClashForm(QWidget *Parent = nullptr);
    ~TCropClashForm() override;

    QLabel *WhereLabel;
    QLabel *Label2;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *rbReplacingCrop;
    QLabel *Label1;
    QComboBox *cbExisting;
    QCheckBox *cbxApplyToAll;

    // Fills the form for the paddock and season; the two crop IDs (-1 none), the existing planting (-1 none) and
    // the two areas decide whether a replacement is offered.
    void Prepare(const QString &Caption, int PdkID, int ExistingCropID, int NewCropID, int PerennialAutoRecID,
                 double ExistingArea, double NewArea, const QString &Year, const QString &CropCode);

    int Choice() const { return FChoice; }
    QString CropCode() const { return FCropCode; }

    void rbSelected(QRadioButton *Button);
    // Checks the choice, retires a replaced planting and closes with OK; a missing crop keeps the dialog open.
    void OKClick();
    void CancelClick();

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void FillExistingCrops();

    int FPdkID = -1;
    QString FYear;
    QString FCropCode;
    int FPerennialAutoRecID = -1;
    bool FExistingIsPerennial = false;
    bool FNewIsPerennial = false;
    int FChoice = ecCheckAreas;
};

namespace CropClashForm {

// Fills CropClash::TCropClashQuestion with this dialog.
void Register();

} // namespace CropClashForm
