#pragma once
// "Existing Crop...": asked when a sowing goes onto a paddock whose season already has crops. The user says what
// the new sowing is: another main crop, a re-seeding or under-sowing of one of the crops listed, a wrong choice of
// areas, or (for plantings covering the paddock) the replacement of the existing crop.

#include "vek/base/widgets/KeyForms.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

// The answers.
enum TExistingCropChoice : int {
    ecAnotherMainCrop = 0,
    ecReSeeding = 1,        // the chosen crop's code is handed back
    ecCheckAreas = 2,       // also Cancel and the close box
    ecReplacePerennial = 3, // an annual replaces the existing perennial
    ecReplaceWithPerennial = 4,
};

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

namespace CropClash {

// The full question; returns the choice and, for a re-seeding, the chosen crop's code in CropCode.
int ShowExistingCropDialogEx(const QString &Caption, int PdkID, int ExistingCropID, int NewCropID,
                             int PerennialAutoRecID, double ExistingArea, double NewArea, const QString &Year,
                             QString &CropCode);
// The question without crops or areas, so no replacement is offered.
int ShowExistingCropDialog(const QString &Caption, int PdkID, const QString &Year, QString &CropCode);

} // namespace CropClash
