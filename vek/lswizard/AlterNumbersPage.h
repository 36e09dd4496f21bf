#pragma once
// The alter-numbers page: one mob of one paddock at the job's moment and the ten counts that change its tally
// (deaths, reinstated deaths, rations, reinstated rations, lost, found, strays in and removed, tally corrections),
// the resulting tally, the causes of the deaths kept in step with the deaths, and the save of the number change.

#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSNumberChanges.h"
#include "vek/lswizard/DeathCauses.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMultiOutline;
class TRightEdit;
class TovWizardPanel;

class TDeathsFrm : public QWidget {
    Q_OBJECT
public:
    explicit TDeathsFrm(QWidget *Parent = nullptr);
    ~TDeathsFrm() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *paTitle, *stOnlyView, *Label10, *lblCategory, *lblDeathsCause, *lblNewTally, *NewTally, *lblStrays;
    QLabel *lblDeaths, *lblReinstDeaths, *lblRations, *lblReinstRations, *lblLosses, *lblFound, *lblStraysIn,
        *lblStraysRemoved, *lblAlter, *lblRemove;
    QWidget *paStep1, *paStep2;
    QComboBox *cbFarm, *cbStock, *cbYear;
    TMultiOutline *MO;
    TRightEdit *edtDeaths, *edtReinstDeaths, *edtRations, *edtReinstRations, *edtLosses, *edtFound, *edtStraysIn,
        *edtStraysRemoved, *edtAlter, *edtRemove;
    QLineEdit *edtDeathsCause;
    QPushButton *btDeathDetails;

    bool Loading = false;
    int NewTallyValue = 0;
    // The deaths the cause rows account for.
    int CausesTotal = 0;
    // The totals of the job's stored ration details (staged, never entered here).
    int RationsTotal = 0, ReinstRationsTotal = 0;
    // The causes of the deaths of the selected mob while the page edits them.
    TDeathCauseRows Causes;
    // The causes dialog; tests answer it through this hook.
    std::function<bool(int Deaths, TDeathCauseRows &Rows, int &Total)> ExecDeathCauses;

    LSNumberChanges::TNumberCounts Counts() const;
    void SetCounts(const LSNumberChanges::TNumberCounts &Counts);
    // The mob of the selected outline node; null for a paddock node or none.
    TMobObj *SelectedMob() const;
    // Selects the node of the mob in the paddock as a click does; false when it is not listed.
    bool SelectMob(int MobID, int PdkID);

    void ResetEntries();
    bool UpdateNewTally();
    bool CheckDetailsMatch();
    void StoreCauseRows();
    void cbFarmChange();
    void MOClick();
    void edtDeathsChange();
    void btDeathDetailsClick();
    void PanelNew();
    void PanelExit();
    void PanelPost();
    // With individual animals: one animal page row per count with animals, and the candidates: the mob's animals,
    // those on no mob and the dead, rationed and lost ones.
    void PrepareAnimalAdjustments();
    // A count typed: the tally shown again.
    void CountChanged();

private:
    QList<TRightEdit *> FBoxes;
    // The outline index before the last click, and whether a selection is being put back.
    int FLastIndex = 0;
    bool FRestoring = false;
    // The mob and paddock whose unidentified head was last counted (MobUnidentifiedCount).
    int FCountedMobID = 0, FCountedPdkID = 0;
    bool FCounted = false;
    bool ViewOnly() const;
    // The nodes into the outline (their mobs kept by the page); the index of the node marked selected, 0 none.
    int FillOutline(std::vector<LSEditRecs::TLSEditNode> Nodes);
    std::vector<std::unique_ptr<TMobObj>> FMobs;
};
