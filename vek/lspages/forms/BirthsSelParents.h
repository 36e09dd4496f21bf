#pragma once
// The livestock wizard's last page of births recorded with individual animals: the newborn animals the births
// page and the animal page gave the offspring lines, each given a sire and a dam (for the selected offspring or
// for all at once) and its birth details corrected; the animals are saved with their parents when the job is.

#include "platform/rtl/SysUtils.h"

#include "vek/lspages/forms/AnimalListTools.h"

#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class TAnimalObj;
class TovDBDateEdit;
class TovWizardPanel;
class TRightEdit;

class TfmBirthsSelParents : public QWidget {
    Q_OBJECT
public:
    explicit TfmBirthsSelParents(QWidget *Parent = nullptr);
    ~TfmBirthsSelParents() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *pnlTitle;
    QListWidget *lbxOffspring;
    QPushButton *btnTools;
    // Its menu: the selection items and the display options.
    TAnimalListTools Tools;
    QComboBox *cbxSire, *cbxDam;
    QToolButton *btnSearchSire;
    QGroupBox *rgpApplySire, *rgpApplyDam;
    QRadioButton *rbSireSelected, *rbSireAll, *rbDamSelected, *rbDamAll;
    QPushButton *btnApplySire, *btnApplyDam, *btnUpdate;
    QLabel *lblDetails;
    QWidget *paDetails;
    QLabel *stMobCode, *stSex, *stSireVID, *stSireNickname, *stDamVID, *stDamNickname;
    QLabel *lblBirthDate, *lblNickname, *lblTattoo, *lblOtherID, *lblBirthWeight, *lblKg;
    TovDBDateEdit *edtBirthDate;
    QLineEdit *edtNickname, *edtTattoo, *edtOtherID;
    TRightEdit *edtBirthWeight;

    // The offspring listed, in list order; each item carries its index here.
    QList<TAnimalObj *> Offspring;
    // The sire candidates: the pseudo sire "Unknown" first, then those found by the search.
    std::vector<std::unique_ptr<TAnimalObj>> SireAnimals;

    void PanelEntry();
    void PanelActivate();
    void PanelPost();
    void ShowDetails();
    // Apply of the sire (true) or the dam (false) to the scope its radio group gives.
    void ApplyClick(bool Sire);
    void UpdateDetailsClick();
    // The parent search for a sire; the animal found added once and chosen.
    void SearchSireClick();
    // Adds the sire found (once, by Visual ID) and chooses it.
    void AddSire(int AnimalID, const QString &VisualID, const QString &Nickname);
    void DisplayIDsClick(int Option);

private:
    TAnimalObj *CurrentOffspring() const;
    QList<TAnimalObj *> SelectedOffspring() const;
    void RefreshTexts();
};
