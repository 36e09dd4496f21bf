#pragma once
// The matings page of the livestock wizard: the female mobs mated, how many head, in which reproductive season and
// at what cost, and the sires as a percentage or total of the head mated or as sire mobs with the number used of
// each and the day they came out; saved as one mob record per dam mob and one sire row per sire mob.

#include "vek/lspages/LSMatingAnimals.h"
#include "vek/lspages/forms/BreedingPage.h"

class QTableWidget;

class TMatingFrm : public TBreedingPage {
    Q_OBJECT
public:
    explicit TMatingFrm(QWidget *Parent = nullptr);
    ~TMatingFrm() override;

    TRightEdit *edtPerc, *edtTotalSires;
    QPushButton *btnSelectSires, *btClear;
    QLabel *lblSires;
    // Columns "Mob Code", "Common Name", "Paddock", "Tally" (the number used) and "Sire Out Date"; row r is the
    // wizard's SireMobs entry r.
    QTableWidget *sgSires;

    bool SireSelectionAvailable = false;
    TDateTime EarliestSireOutDate = 0;

    void UpdateSireAvailability();
    void RecalcSirePercentage();
    void RecalcTotalSires(bool FromNumber);
    int SireGridSum() const;
    // The grid from the wizard's SireMobs.
    void FillSireGrid();
    // The grid and SireMobs emptied, the percentage and total sires set to 0.
    void ClearSireGrid();
    // The grid and SireMobs emptied, the figures kept: a percentage or total that disagrees with the sire mobs.
    void EmptySireGrid();
    void btnSelectSiresClick();
    // A number used typed into row Row: held to the sire mob's head with the note.
    void SireTallyEdited(int Row);
    // An out date chosen for row Row: taken when not before the earliest out date.
    void SireDateEdited(int Row, TDateTime Date);
    bool CheckPage() override;
    // With individual animal records in full use: every female head mated and every sire head used, so the dams
    // page after this one is passed over.
    bool SkipAnimalSelection = false;
    // The dams picked one by one: regrouped into the dam and sire mobs.
    void AnimalsChanged();
    void pcSelectChange(bool ByUser);
    // Next in full animal mode: the page's entries valid with sire mobs chosen.
    bool CanGoOn();
    void RebuildSelectedDams() override;

protected:
    void ResetPage() override;
    void NumberKeyUp(TRightEdit *Edit) override;

private:
    bool FFillingGrid = false;
    void PanelNew();
    void PanelExit();
    void PanelPost();
    LSMatingAnimals::TMatingAnimalsJob AnimalJob() const;
};
