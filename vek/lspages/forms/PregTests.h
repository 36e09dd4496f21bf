#pragma once
// The pregnancy tests page of the livestock wizard: the female mobs tested (listed ascending by head, so the
// largest takes the remainders), the number tested with its cost, the reproductive season, the expected birth date
// and the scanning result (females carrying 1, 2, 3 and 4 or more embryos, the total pregnant and the total with
// multiples); saved as one mob record and one attribute row per dam mob.

#include "vek/lspages/forms/BreedingPage.h"

class TovDBDateEdit;

class TPregTestForm : public TBreedingPage {
    Q_OBJECT
public:
    explicit TPregTestForm(QWidget *Parent = nullptr);
    ~TPregTestForm() override;

    QWidget *pnlEmbryos, *pnlTotals;
    TRightEdit *edt1, *edt2, *edt3, *edt4, *edtTotal, *edtTotalMultiples;
    QLabel *stEmpty, *stExpectedTally, *stExpectedPcnt, *edtPerc, *edtExtra;
    TovDBDateEdit *edDueDate;
    double ExpectedPercent = 0;

    void ClampPregTestTotals();
    void ShowPregnantPercent();
    void ShowMultiplesPercent();
    void UpdateEmbryoSummary();
    bool CheckPage() override;
    // With individual animal records in full use: whether the results go on animal by animal (Next), the selection
    // page passed over when the whole mob is tested; sets Next to the answer.
    bool CheckPregTestNext();
    // The whole mob is tested: its animals are all selected and the selection page passed over.
    bool AllTested = false;
    static constexpr int kSelectFemalesPage = 145;
    void RebuildSelectedDams() override;
    // The dams chosen by mob or one by one (individual animal records in full use): the embryo panel only for mobs,
    // the dam mobs made again from the chosen side.
    void pcSelectChange(bool ByUser);
    // The dam mobs and the number tested from the females ticked on the animal tab.
    void AnimalsChanged();
    void FillAnimalSeasons();

protected:
    void RefillSeasons() override;
    void ResetPage() override;
    void NumberKeyUp(TRightEdit *Edit) override;

private:
    void PanelNew();
    void PanelExit();
    void PanelPost();
    int Embryos() const;
};
