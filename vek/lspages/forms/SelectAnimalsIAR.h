#pragma once
// "Select Animals": the individual animals of the job in hand that belong to one mob line of a wizard page (a
// births offspring row, a purchase line, a mob split), or, as "Select Sires", a mating's sires. The choice is
// written into the wizard's shared job animal list, nothing into the database; Cancel gives the list back as it
// was.

#include "vek/base/widgets/KeyForms.h"
#include "vek/livestock/LSMobObjects.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class TAnimalObj;
class TFrameSelectAnimals;

class TfmSelectAnimalsIAR : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmSelectAnimalsIAR(QWidget *Parent = nullptr);
    ~TfmSelectAnimalsIAR() override;

    TFrameSelectAnimals *FrameSelectAnimals1;
    QLabel *pnlTop, *lblEntered, *lblEnteredCount, *lblSelectedCount;
    QPushButton *btnOK, *btnCancel;
    // 0: animals for a mob line; 1: sires.
    int SelectSiresMode = 0;
    int SelectedCount = 0;

    // The mob code and paddock of the line, or "Select Sires".
    QString Heading() const;
    // The job's animals this line may take, as copies, the selected ones ticked.
    void FillAnimalList();
    void UpdateCount();
    // The ticked animals given the line (or made sires), the others released; matched by Visual ID.
    void btnOKClick();
    // The job's animals back as they were when the dialog opened.
    void btnCancelClick();

    // The dialog for a line; True on OK with SelectedCount the animals selected (0 otherwise).
    static bool SelectAnimals(int MobID, int PdkID, int LineNo, int EnteredCount, TSexType SexType,
                              int &SelectedCount);
    // The same; Extra is always false.
    static bool SelectAnimalsEx(int MobID, int PdkID, int LineNo, int EnteredCount, TSexType SexType,
                                int &SelectedCount, bool &Extra);
    static bool SelectSires();

protected:
    void showEvent(QShowEvent *Event) override;

private:
    bool Lists(const TAnimalObj &Animal) const;

    // Copies of the job's animals under their keys, taken on creation.
    std::vector<std::pair<QString, std::unique_ptr<TAnimalObj>>> FSavedAnimals;
    bool FSavedSorted = false;
};
