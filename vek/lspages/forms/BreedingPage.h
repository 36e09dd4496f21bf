#pragma once
// What the matings and pregnancy tests pages of the livestock wizard share: the female mobs of a farm and category
// ticked in an outline (the wizard's Mobs, their sum the total female tally), the reproductive season, the number
// taking part out of that total with its cost per head and total cost, the dams' attributes (work line 0), the
// job's figures read back when editing, and the leaving check that every dam mob gets a share.

#include "vek/livestock/LSEditRecs.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TFrameSelectAnimals;
class TMobObj;
class TMultiOutline;
class TovWizardPanel;
class TRightEdit;

class TBreedingPage : public QWidget {
    Q_OBJECT
public:
    TBreedingPage(const QString &Name, const QString &Caption, const QString &Title, QWidget *Parent = nullptr);
    ~TBreedingPage() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *paTitle, *stOnlyView, *Label8, *laCategory, *lblNum, *pnlNumTot, *lblCph;
    // The notes under the mob list: the page's own, and the season's.
    QLabel *reHint, *reSeasonHint;
    QWidget *paSelect, *paDetails;
    // How the dams are chosen: the mobs (paSelect) or, with individual animal records in full use on a page that
    // offers it, the animals one by one; the tabs show only then.
    QTabWidget *pcSelect;
    QWidget *tshAnimals;
    TFrameSelectAnimals *FrameSelectAnimals1;
    bool AnimalTabActive() const;
    // The frame's own handlers run first; Changed then regroups the ticked animals, TabChanged follows the tabs.
    void WireAnimalFrame(std::function<void()> Changed, std::function<void()> TabChanged);
    QComboBox *cbFarm, *cbStock, *cbxMatingSeason;
    TMultiOutline *MO;
    TRightEdit *edtNum, *edtcph, *edtTotalCost;
    QPushButton *btnMobAttribs;
    // "New..." beside the season list (administrators only): the season list screen, then the list refilled so a
    // season just added can be chosen at once.
    QPushButton *btnNewSeason;
    // The detail controls of the page go here, below the shared ones.
    QGridLayout *Details;

    int TotalFemaleTally = 0;
    bool Loading = false, ActivatedOnce = false;

    bool ViewOnly() const;
    void cbFarmChange();
    void cbStockChange();
    // The ticked mob nodes as the wizard's Mobs (the head standing each mob's tally).
    virtual void RebuildSelectedDams();
    // The dam mob's node ticked as a click does; false when it is not listed.
    bool SelectDam(int MobID, int PdkID);
    void FillSeasons(int KeepMatingID);
    int SelectedMatingID() const;
    int CategoryLivestockType() const;
    // The dam mobs' share of Number by head; false when one comes to nothing and the user does not go on. What is
    // the word the question uses for the share ("Mated", "pregnant").
    bool AskSplit(int Number, const QString &What);
    // The built-in livestock activity of the save, "Mating" or "Pregnancy"; an unknown name refused with its message
    // (silent abort).
    int SaveActivityID(const QString &Activity);
    // The save's failures other than refusals reported under the operation and turned into the silent abort, so
    // that the wizard rolls the whole job back.
    void GuardedSave(const std::function<void()> &Save);
    void MobAttributesClick();
    // The dams' attribute line checked against the total female tally, with its message.
    bool CheckDamAttributes();
    // Sets the wizard's Finish (and Next off); the page's answer.
    virtual bool CheckPage() = 0;
    // The start of the page check: Next off; false (Finish off) when view-only; the number box enabled with dam
    // mobs (the page reset without them) and held to the total female tally.
    bool BeginCheck();
    // Finish follows the answer while the page is the wizard's current one.
    void SetFinish(bool Answer);

protected:
    // The season list as the page fills it (the chosen season kept).
    virtual void RefillSeasons() { FillSeasons(SelectedMatingID()); }
    // Page specifics of a reset, of the farm's mob list and of the number fields' key handling.
    virtual void ResetPage();
    virtual void NumberKeyUp(TRightEdit *Edit) = 0;
    void WireNumberEdit(TRightEdit *Edit);
    void FillFarmAndCategory();
    // Reads the edited job of kind RecsID into the outline (its dam mobs ticked) and the combos; OK false when it
    // could not be read (the wizard is then closed).
    LSEditRecs::TLSEditResult LoadEditedDams(int RecsID);
    void CopyDamAttributesToWork();
    void SaveDefaults();
    bool FAscending = false;
    bool FTestList = false;

private:
    std::vector<std::unique_ptr<TMobObj>> FMobs;
};

// The tabs of a page's dam choice ("pcSelect", its tab bar hidden): the page's own mob choice Mobs as "Select
// Mobs" ("tshMobs"), and "Select Animals" ("tshAnimals") holding a frame of females ("FrameSelectAnimals1") above
// the caller's Note (none when empty).
struct TDamTabs {
    QTabWidget *Tabs = nullptr;
    QWidget *Animals = nullptr;
    TFrameSelectAnimals *Frame = nullptr;
};
TDamTabs MakeDamTabs(QWidget *Parent, QWidget *Mobs, const QString &Note);

// The current seasons of the livestock type into the combo, KeepMatingID (when above 0) kept and selected, else
// none selected.
void FillSeasonCombo(QComboBox *Combo, int KeepMatingID, int LivestockType);
// The female and mixed-sex mobs of the farm and category at the job's moment into the outline (the mobs kept in
// Mobs); ExcludeAgisted leaves mobs on agistment out, BreedersOnly keeps breeders.
void FillBreederOutline(TMultiOutline *Outline, const QString &Farm, const QString &Category, bool ExcludeAgisted,
                        bool BreedersOnly, std::vector<std::unique_ptr<TMobObj>> &Mobs);
// Handler runs after each change the user makes to the box, once the box has read its new value (a box reads it
// as its text changes, which comes after the user's edit is announced).
void ConnectUserEdit(TRightEdit *Edit, QObject *Context, const std::function<void()> &Handler);
// Makes an integer (Decimals 0) or decimal number box.
TRightEdit *BreedingNumberEdit(QWidget *Parent, const char *Name, int Decimals);
