#pragma once
// The "Livestock" and "Individual Animals" pages of the program settings: livestock units, the stocking-rate display,
// the optional livestock features with the cattle-station and transfer coupling, the consignment-advice words, and
// for records of single animals the identity display, BreedPlan, the restricted mode and the default visual
// (ear-tag) identity format.

#include "vek/animals/VisualIDFormat.h"
#include "vek/shell/ProgramOptions.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TLivestockSettingsPage : public QWidget {
public:
    explicit TLivestockSettingsPage(QWidget *Parent = nullptr);

    // Fills the page from the flags; AutomatedTransfers is the enterprise feature flag of automated transfers
    // between business units.
    void LoadLivestockSettings(const ProgramOptions::TOptionInputs &In, const ProgramOptions::TProgramFlags &Flags,
                               bool AutomatedTransfers);
    // The admin rule of the page's controls.
    void ApplyAccessRule(bool Admin);
    // Writes the page's keys (only while "Include Livestock features" is checked).
    void SaveLivestockSettings();
    // Trimmed livestock unit name, for the OK check.
    QString UnitName() const;
    bool AutomatedTransfers() const { return FAutomated; }

    QSpinBox *seLivestockUnit;
    QLineEdit *edDSEName, *edLongSAN, *edShortSAN;
    QLabel *laLongSAN, *laShortSAN;
    QCheckBox *cbShowinLUPerKm, *cbShowinHaPerDSE, *cbLsAutoUpdateLU, *cbWoolSystem, *cbCattleStation, *cbLSAgistAway,
        *cbLSAgistIn, *cbLSTransfers, *cbLSTransfersIn, *cbLSHarvest, *cbLSBreeding, *cbLSBW, *cbLSEstDeaths,
        *cbDeathCauses, *cbTallyCorrection, *cbLSMultiSelectAlterNum;
    // Shown only to other editions' screens; kept hidden here.
    QLineEdit *edSANPrefix, *edCCRegNo, *edSANStart;

private:
    void CattleStationChanged();
    void TransfersOutChanged();

    bool FQuvo = false, FEnterprise = false, FAutomated = false;
};

class TIndividualAnimalsPage : public QWidget {
public:
    explicit TIndividualAnimalsPage(QWidget *Parent = nullptr);

    // The enforce box (administrators in enterprise mode only), the visual-ID format and, when Shown, the page's
    // own settings.
    void LoadAnimalSettings(const ProgramOptions::TOptionInputs &In, const ProgramOptions::TProgramFlags &Flags,
                            bool Shown);
    void SaveAnimalSettings(ProgramOptions::TProgramFlags &Flags);
    // Trimmed word for unidentified animals, for the OK check.
    QString UnidentifiedName() const;

    QSpinBox *seLookBack, *seTagDigits, *seNumDigits;
    QLineEdit *edUnIDName;
    QCheckBox *cbShowTattoo, *cbShowEID, *cbShowNickname, *cbShowOtherID, *cbShowSex, *cbBreedPlan, *cbLambPlan, *cbPastoralMode;
    QCheckBox *cbIncTag, *cbIncYear, *cbLeadingZeros, *cbEnforceVIDFormat;
    QComboBox *cbYearDigits, *cbTagOrder, *cbYearOrder, *cbNumberOrder, *cbSeparator;

private:
    // Keeps the three orders distinct: a list taking another's index hands that one the list's previous index.
    void OrderChanged(QComboBox *Changed);
    QComboBox *FOrders[3];
    int FRemembered[3] = {0, 1, 2};
    bool FLoading = false;
};
