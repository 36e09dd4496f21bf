#pragma once
// "Search for Animal" in its two modes. Parent mode ("Search for Parent"): the animals of one sex narrowed by the
// ticked criteria, listed by their display names; the one picked becomes the sire or dam. Filter mode ("Filter
// By"): the ticked criteria become a statement over the animal details view with a description; the criteria are
// kept per user and come back next time, also without the dialog.

#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalSearch.h"
#include "vek/base/widgets/KeyForms.h"

#include <QList>

#include <map>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QAction;
class QMenu;
class QPushButton;
class QSpinBox;
class QStackedWidget;

class TfmSearchAnimal : public T_KeyForm {
    Q_OBJECT
public:
    enum TMode { smParent = 0, smFilter = 1 };
    explicit TfmSearchAnimal(QWidget *Parent = nullptr);

    QStackedWidget *pcSearch;
    QWidget *pgSearchForAnimal, *pgSearchForParent;

    QLabel *pnlTitle, *lblFound;
    // The criteria's ticks, tagged 1 mob, 2 paddock, 3 birth date, 4 age, 5 nickname, 6 tattoo, 7 status,
    // 8 Visual ID, 9 location, 13 primary breed.
    QList<QCheckBox *> Ticks;
    QComboBox *cbxMobParent, *cbxPdkParent, *cbxStatusParent, *cbxLocationParent, *cbxBreedParent;
    QDateEdit *cbxBirthDateParentFrom, *cbxBirthDateParentTo;
    QDoubleSpinBox *edtAgeFromParent, *edtAgeToParent;
    QLineEdit *edtNicknameParent, *edtTattooParent, *edtVisualIDParent;
    QListWidget *lbxFound;
    QPushButton *btnSearch, *btnSelect, *btnCancel, *btnTraitSelect, *btnToolsLeft;
    // The hit list's display options, tagged 1 nickname, 2 other ID, 3 tattoo, 4 electronic ID, 5 sex.
    QMenu *pmTools;
    QList<QAction *> DisplayIDs;

    // Filter mode: the ticks tagged by criterion (1-12, 16-31) and their value controls.
    QList<QCheckBox *> FilterTicks;
    QLineEdit *edtMobCodes, *edtNicknameAnimal, *edtSireAnimal, *edtDamAnimal, *edtVisualIDAnimal, *edtTattooAnimal;
    QPushButton *btnMobCodes, *btnSireAnimal, *btnDamAnimal;
    QComboBox *cbxPdkAnimal, *cbxBreedAnimal, *cbxStatusAnimal, *cbxSexAnimal, *cbxLocationAnimal, *cbxFatesAnimal,
        *cbxMatingSeasonAnimal, *cbxIntroductionCodesAnimal, *cbxRearTypeAnimal, *cbxBLUPAnimal, *cbxFlaggedAnimal,
        *cbxBirthType, *cbxBoughtSoldTransferred;
    QDateEdit *cbxBirthDateAnimalFrom, *cbxBirthDateAnimalTo, *cbxFateDateAnimalFrom, *cbxFateDateAnimalTo,
        *cbxIntroductionDateAnimal, *cbxdPerformanceGroupDate, *cbxBoughtSoldTransferredFrom,
        *cbxBoughtSoldTransferredTo;
    QDoubleSpinBox *edtAgeFromAnimal, *edtAgeToAnimal;
    QSpinBox *edtBirthRankAnimal, *edtWeanRankAnimal, *edtSetAnimal, *edtPerformanceGroupAnimal;
    QListWidget *lbxBoughtSoldTransferred;

    // Fills the lists for the sex and preselects the animal (-1 none); a breed ID other than -1 ticks only the
    // breed criterion with that breed.
    void Prepare(const QString &SexCode, int PreselectedID, int BreedID);
    AnimalSearch::TParentCriteria Criteria() const;
    // The parent criteria kept per user ("SA_SearchParent" + tag, location 2): tick, then the values.
    void SaveCriteria() const;
    void RestoreCriteria();
    void btnSearchClick();
    void btnSelectClick();
    // A display option flipped and stored; the hits shown by their new display names.
    void DisplayIDsClick(QAction *Item);
    // The picked animal, or null.
    const TAnimalObj *Picked() const;

    // Filter mode: the lists filled and the saved criteria restored; the dialog's face for showing.
    void PrepareFilter();
    void ShowFilterFace();
    AnimalSearch::TFilterCriteria FilterCriteria() const;
    // The criteria kept per user ("SA_SearchAnimal" + tag, location 2).
    void SaveFilterCriteria() const;
    void RestoreFilterCriteria();
    // The rows the register's column settings show, with their captions, stacked in two columns.
    void ShowFilterRows();
    // The trade row's parties for its kind, refilled only when the kind changed.
    void cbxBoughtSoldTransferredChange();
    // The mob field from the user's mob filter rows; no rows untick the mob criterion.
    void RefreshMobField();
    void edtMobCodesCustomDlg();
    void edtSireAnimalCustomDlg();
    void edtDamAnimalCustomDlg();
    void btnTraitSelectClick();
    QCheckBox *FilterTick(int Tag) const;
    QWidget *FilterRow(int Tag) const;
    int SireID() const { return FSireID; }
    int DamID() const { return FDamID; }

private:
    QCheckBox *Tick(int Tag) const;
    void TickClick(QCheckBox *Box);
    void BuildFilterPage();
    void ShowHits();
    void ShowPage(QWidget *Page);
    void PickParent(bool Sire);
    int FMode = smParent;
    int FSireID = 0, FDamID = 0, FLastTradeKind = -1;
    std::map<int, QWidget *> FRows;
    QString FSexCode;
    int FPreselected = -1;
    std::vector<std::unique_ptr<TAnimalObj>> FHits;
};

namespace SearchAnimalForm {

// The parent search for sires (sex code "M") or dams (anything else): True when an animal was picked, its ID and
// Visual ID then returned. AnimalID in: the animal to select in the hits (when 0 or more).
bool SearchForParent(const QString &SexCode, int &AnimalID, QString &VisualID, int BreedID);
// The filter: True when the dialog was accepted, or always with NoDialog (the saved criteria then build it without
// showing anything); SQL, Description and the trade's business units are set then, and cleared otherwise. The
// criteria are kept whatever the outcome. Join follows the view's name; Initial comes first among the conditions.
bool SearchForAnimal(QString &SQL, QString &Description, bool NoDialog, QString &TransferredOut,
                     QString &TransferredIn, const QString &Join = QString(), const QString &Initial = QString());

} // namespace SearchAnimalForm
