#pragma once
// The births page of the livestock wizard: the dam mobs picked on a farm, the number of mothers, live and
// stillborn young, the reproductive season and the dams' attributes, and the offspring mobs with the young born
// into each (work table LSBirths); saved as one statistics row per offspring mob and dam mob with the young
// stocked into the dam mob's paddock.

#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TDataSource;
class TFrameSelectAnimals;
class TDBGrid;
class TField;
class TMobObj;
class TMultiOutline;
class TovQuery;
class TovWizardPanel;
class TPickNavigator;
class TRightEdit;

class TBirthsFrm : public QWidget {
    Q_OBJECT
public:
    explicit TBirthsFrm(QWidget *Parent = nullptr);
    ~TBirthsFrm() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *paTitle, *stOnlyView, *lblStep1, *lblStep3, *laFarm, *laCategory, *lblOf, *lblPercentage, *lblMobCount,
        *lblToAssign, *lblTotal, *lblTotalText;
    QWidget *paDams, *paNumbers, *paSeason, *paOffspring;
    // How the dams are chosen: the mobs of a farm (tshMobs), or, with individual animal records in full use, the
    // females one by one (tshAnimals); the tabs show only then.
    QTabWidget *pcSelect;
    QWidget *tshMobs, *tshAnimals;
    TFrameSelectAnimals *FrameSelectAnimals1;
    QComboBox *cbFarm, *cbStock, *cbxMatingSeason;
    TMultiOutline *MO;
    TRightEdit *edtMothers, *edtLive, *edtStillborn;
    QPushButton *btnMobAttribs, *btnNewSeason;
    // Kept from the mix pages' layout: always hidden, and neither they nor the tools menu's items act.
    QPushButton *btnDuplicate, *btnTools;
    QMenu *pmTools;
    TDBGrid *grdOffspring;
    TPickNavigator *DBNavigator1;
    std::unique_ptr<TovQuery> tbBirths;
    std::unique_ptr<TDataSource> dsBirths;

    int TotalDamTally = 0;
    bool Loading = false, AttributesEdited = false, Activated = false;

    bool ViewOnly() const;
    void cbFarmChange();
    void cbStockChange();
    void BuildDamSelection();
    // The dam mob's node ticked as a click does; false when it is not listed.
    bool SelectDam(int MobID, int PdkID);
    void ResetEntry();
    void UpdatePercentage();
    void UpdateFooter();
    int GetOffspringTotal() const;
    bool CanFinishBirths();
    bool CheckAttributeTallies();
    void UpdateWizardButtons();
    // The chosen mobs as offspring lines, each posted at once (a refused one and those after it dropped).
    void AddOffspringMobs(const std::vector<const TMobObj *> &Mobs);
    void MobCodeDialog();
    // The attributes of the dams (Row false) or of the current offspring line.
    void MobAttributes(bool Row);
    void FillSeasons(int KeepMatingID);

    // ---- Individual animals
    // The dams are chosen one by one.
    bool SelectionMode() const;
    // The ticked females grouped into the dam mobs; the mothers are their number.
    void ApplyAnimalSelection();
    // The tabs' switch (BySender: the user's) regroups the dams the new way.
    void pcSelectChange(bool BySender);
    // Whether the wizard may go on to the animal pages; marks the dams' page skipped when the dams were picked.
    bool CanMoveNext();
    // The newborn animals of the current offspring line, chosen in the animal selection dialog.
    void TallyDialog();
    // Leaving forwards: the lists the animal pages and the parents page work on.
    void BuildDamAndMobLists();
    static bool IsBirthParentsPageCreated();

protected:
    // Ctrl+Delete in the offspring grid deletes the current line, as the navigator's Delete does; on an empty grid
    // it is swallowed.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::vector<std::unique_ptr<TMobObj>> FMobs;
    TField *Field(const char *Name) const;
    bool Editing() const;
    // Mothers, dam head, live young matching the lines, and dams chosen.
    bool BaseCondition();
    bool OffspringMobUnique();
    void SetupFields();
    void PanelNew();
    void LoadJob();
    void PanelExit();
    void PanelPost();
    int CategoryLivestockType() const;
};
