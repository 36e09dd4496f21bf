#pragma once
// The reproductive (mating) seasons: the list screen "Livestock Reproductive Seasons" and the add/edit dialog. A
// season is unique by name and livestock type, at most one per type is the Default, and a season that reproduction
// records name cannot be deleted.

#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfmAddMatingSeason : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TfmAddMatingSeason(QWidget *Parent = nullptr);

    QLabel *paTitle;
    QLineEdit *edtSeason;
    QComboBox *cbLivestockType;
    QCheckBox *chkActive, *chkDefault;
    int MatingID = -1;

    void SetCaption(const QString &Caption);
    // OK is enabled only with a name and a livestock type.
    void UpdateOK();
    // -1 for "(All)", else the chosen type; -2 when none is chosen.
    int ChosenType() const;
    void SelectType(int TypeID);
    void OKClick();
};

class TfmMatingSeasons : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmMatingSeasons(QWidget *Parent = nullptr);

    QLabel *paHeading;
    QTableWidget *grdSeasons;
    QPushButton *btAdd, *btEdit, *btDelete, *btClose;

    // Reopens the list, positioned on the season when it is listed.
    void OpenList(int MatingID = -1);
    int CurrentMatingID() const;
    void AddClick();
    void EditClick();
    void DeleteClick();

protected:
    bool FormKeyPress(QKeyEvent *Event) override;
};

namespace LSMatingSeasons {

// Only for administrators or writers of the configuration-administration permission; others get nothing.
void ShowMatingSeasons();
bool AddMatingSeason(int &MatingID);
bool EditMatingSeason(int MatingID);
bool DeleteMatingSeason(int MatingID);
// The reproduction pages' season combo: the seasons offered to a job (see LSSetupLists::MatingSeasonChoices), each
// item's data its MatingID.
void FillMatingSeasonCombo(QComboBox *Combo, bool AllTypes, int KeepMatingID, int LivestockType, bool ShowTypeName);
// Selects the livestock type's Default season in the combo; nothing when none is listed.
void SetDefaultMatingSeason(QComboBox *Combo, int LivestockType);

} // namespace LSMatingSeasons
