#pragma once
// "Add Animal's Details" / "Edit Animal's Details": one animal's identities and life details. The Visual ID and
// the NLIS ID are picked from the tag list only; saving keeps the tag list in step with the animal.

#include "vek/base/widgets/KeyForms.h"
#include "vek/livestock/LSJobAnimals.h"

#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class TfmSingleEdit : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmSingleEdit(QWidget *Parent = nullptr);

    QLineEdit *edtVisualID_List, *edtNLISID, *edtElectronicID, *edtOtherID, *edtNickname, *edtTattoo, *edtSire,
        *edtDam, *edtRecipientDAM, *edtMobPdk, *edtStatusFate;
    QLabel *lblNLISID, *lblBirthType, *lblMobPdk;
    QPushButton *btnVisualID, *btnNLISID, *btnSire, *btnDam, *btnRecipientDam, *btnMobPdk, *btnStatusFate, *btnClearSire, *btnClearDam,
        *btnClearRecipientDam, *btnClearMobPdk, *btnClearFate, *btnOK, *btnCancel;
    QDateEdit *cbxBirthDate;
    QComboBox *cbxSex, *cbBirthType;
    QTextEdit *memComments;
    QCheckBox *chkExternalAnimal;

    // Opening: adding sets the caption and defaults; editing reads the animal (every control empty without it).
    void PrepareAdd();
    void PrepareEdit(int AnimalID);

    // The control handlers.
    void PickVisualID();
    void PickNLISID();
    void ElectronicIDExit();
    void BirthTypeCloseUp();
    void SexChange();
    void ExternalAnimalClick();
    // 0 sire, 1 dam, 2 recipient dam.
    void PickParent(int Which);
    void PickMobPdk();
    void PickFate();
    void OKClick();

    // The dialog's values as the save takes them.
    LSJobAnimals::TSingleAnimal Values() const;
    // The fate the animal had when loaded (-1 none).
    int StoredFateID() const { return FStoredFateID; }
    bool Editing() const { return FEditing; }
    const QString &LoadedVisualID() const { return FLoadedVID; }
    const QString &LoadedElectronicID() const { return FLoadedEID; }
    bool SexChangeAccepted() const { return FSexChange; }

private:
    QString SchemeWord() const;
    TDateTime BirthDate() const;
    void SetBirthDate(TDateTime Date);

    bool FEditing = false, FLoading = false, FSexChange = false;
    int FAnimalID = -1, FBreedID = -1;
    QString FLoadedVID, FLoadedEID, FLoadedNLIS, FStoredSex, FStoredBornBy, FStoredMobCode;
    int FSireAID = 0, FDamAID = 0, FRecipientDamAID = -1;
    int FStoredFateID = -1, FFateID = -1;
    TDateTime FFateDate = 0;
    int FMobID = -99, FPdkID = -99;
    // The stored whereabouts of an edited animal.
    int FStoredMobID = -99, FStoredPdkID = -99;
};

namespace SingleEditForm {

// The dialog adding one animal: the new AnimalID, or -1 when it was cancelled or not saved.
int AddSingleAnimal();
// The dialog editing the animal: True when it was closed with OK and saved.
bool EditSingleAnimal(int AnimalID);

} // namespace SingleEditForm
