#pragma once
// "Create Paddock/Season Record...": makes the paddock-year row of a chosen paddock and season, so that the
// paddock shows in that season before any activity is recorded.

#include "vek/base/widgets/KeyForms.h"

class QComboBox;
class QLabel;
class QSpinBox;

class TPdkYearSetupNewForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TPdkYearSetupNewForm(QWidget *Parent = nullptr);
    ~TPdkYearSetupNewForm() override;

    QSpinBox *edSeason() const { return FSeason; }
    QComboBox *cbPaddocks() const { return FPaddocks; }
    QLabel *TitlePanel() const { return FTitle; }

    // Fills the paddock list and selects FarmID/PdkID when listed (else the first); the season starts at Season,
    // or this year when it is not a number. False when the client has no paddock.
    bool Prepare(int FarmID, int PdkID, const QString &Season);
    // Writes the row and closes with OK, or notes the duplicate and stays open.
    void OKClick();
    void HelpClick();

    int ChosenFarmID() const { return FFarmID; }
    int ChosenPdkID() const { return FPdkID; }
    QString ChosenSeason() const { return FChosenSeason; }

private:
    QLabel *FTitle;
    QSpinBox *FSeason;
    QComboBox *FPaddocks;
    int FFarmID = -1;
    int FPdkID = -1;
    QString FChosenSeason;
};

namespace PdkYearSetupNew {

// On OK gives the chosen farm, paddock and season and true. The caller recomputes the paddock-year's costs.
bool ShowNewPaddockSeason(int &FarmID, int &PdkID, QString &Season);

} // namespace PdkYearSetupNew
