#pragma once
// The livestock wizard's last page of a pregnancy test recorded animal by animal: one result per female the
// wizard's animal list holds selected (pregnant, embryos, time of birth in the season, predicted birth date), set
// for one female or for several at once, with counts over all of them; saved as one SA_PregTests row per female
// with her link to the job.

#include "vek/lspages/LSPregTestResults.h"

#include "vek/lspages/forms/AnimalListTools.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class TovDBDateEdit;
class TovWizardPanel;

class TfmPregTestsResult : public QWidget {
    Q_OBJECT
public:
    explicit TfmPregTestsResult(QWidget *Parent = nullptr);
    ~TfmPregTestsResult() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *pnlTitle, *lblTop;
    QListWidget *lbxFemale;
    QPushButton *btnTools, *btnApply;
    // Its menu: the selection items and the display options.
    TAnimalListTools Tools;
    QGroupBox *grpCurrent, *grpSet, *grpSummary, *grpLastMating;
    QLabel *lblDamEID, *stPregnant, *edtEmbryo, *edtPredictedBirthGroup, *edtBirthDate;
    QCheckBox *chkbxPregSel;
    QSpinBox *edtNumEmbryos;
    QComboBox *cbxSetBG;
    TovDBDateEdit *edtSetBD;
    QLabel *lblNumEmbryos, *lblSetBG, *lblSetBD;
    QLabel *stTotal, *stTotalPregnant, *stEmpty, *stTotalMultiples;

    // The females' results, in the order they were listed; each list item carries its index here.
    QList<TPregTestObj> Results;

    void PanelEntry();
    void PanelActivate();
    void PanelPost();
    void lbxFemaleClick();
    void chkbxPregSelClick();
    void btnApplyClick();
    void UpdateResultSummary();
    void DisplayIDsClick(int Option);

private:
    TPregTestObj *CurrentResult() const;
    QList<int> SelectedIndexes() const;
};
