#pragma once
// "Search for Parent": the animals of one sex narrowed by the ticked criteria, listed by their display names; the
// one picked becomes the sire or dam.

#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalSearch.h"
#include "vek/base/widgets/KeyForms.h"

#include <QList>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfmSearchAnimal : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmSearchAnimal(QWidget *Parent = nullptr);

    QLabel *pnlTitle, *lblFound;
    // The criteria's ticks, tagged 1 mob, 2 paddock, 3 birth date, 4 age, 5 nickname, 6 tattoo, 7 status,
    // 8 Visual ID, 9 location, 13 primary breed.
    QList<QCheckBox *> Ticks;
    QComboBox *cbxMobParent, *cbxPdkParent, *cbxStatusParent, *cbxLocationParent, *cbxBreedParent;
    QDateEdit *cbxBirthDateParentFrom, *cbxBirthDateParentTo;
    QDoubleSpinBox *edtAgeFromParent, *edtAgeToParent;
    QLineEdit *edtNicknameParent, *edtTattooParent, *edtVisualIDParent;
    QListWidget *lbxFound;
    QPushButton *btnSearch, *btnSelect, *btnCancel;

    // Fills the lists for the sex and preselects the animal (-1 none); a breed ID other than -1 ticks only the
    // breed criterion with that breed.
    void Prepare(const QString &SexCode, int PreselectedID, int BreedID);
    AnimalSearch::TParentCriteria Criteria() const;
    // The parent criteria kept per user ("SA_SearchParent" + tag, location 2): tick, then the values.
    void SaveCriteria() const;
    void RestoreCriteria();
    void btnSearchClick();
    void btnSelectClick();
    // The picked animal, or null.
    const TAnimalObj *Picked() const;

private:
    QCheckBox *Tick(int Tag) const;
    void TickClick(QCheckBox *Box);
    QString FSexCode;
    int FPreselected = -1;
    std::vector<std::unique_ptr<TAnimalObj>> FHits;
};

namespace SearchAnimalForm {

// The parent search for sires (sex code "M") or dams (anything else): True when an animal was picked, its ID and
// Visual ID then returned. AnimalID in: the animal to select in the hits (when 0 or more).
bool SearchForParent(const QString &SexCode, int &AnimalID, QString &VisualID, int BreedID);

} // namespace SearchAnimalForm
