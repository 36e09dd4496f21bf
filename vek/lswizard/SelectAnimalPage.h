#pragma once
// The animal selection page of the livestock wizard: for each mob and paddock row the page before staged, the
// identified animals taking part are moved from the left list to the right one; the row's unidentified head is
// its number less those. What the page shows and which work fields of the animals it sets is decided by the
// context's SelectAnimalMode, never by its page id. It writes nothing itself: the operation's save reads the
// animals' work fields.

#include <QMap>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
class TAnimalObj;
class TStringList;
class TovStringGrid;
class TovWizardPanel;
struct TGridObj;

class TfmSelectAnimal : public QWidget {
    Q_OBJECT
public:
    explicit TfmSelectAnimal(QWidget *Parent = nullptr);
    ~TfmSelectAnimal() override;

    TovWizardPanel *ovWizardPanel1;
    QLabel *pnlTitle, *lblTop, *lblLeftList, *lblRightList, *lblFromPdkSelected, *lblNumFromPdk,
        *lblSelectedSelected, *lblNumSelected;
    TovStringGrid *grdMobMove, *grdAdjustment, *grdMatingsSelAni, *grdPregTests, *grdTreatments;
    QListWidget *lbxLeft, *lbxRight;
    QToolButton *btnInclude, *btnIncAll, *btnExclude, *btnExAll;
    QPushButton *btnToolsLeft, *btnToolsRight;
    QMenu *popmFromPdk, *popmDestPdk;
    // The left menu's "Add New Animals..." and its five display options (tags 1-5).
    QAction *mniAddNewAnimals;
    QAction *mniShow[5];

    // The grid of the mode; raises for a mode the page does not serve.
    TovStringGrid *GetGrid() const;
    // The row object of the grid's current row; null when the row has none.
    TGridObj *CurrentRow() const;
    void FillAnimalLists();
    void UpdateDetails();
    bool CanChangePage() const;
    bool CanFinishPage() const;
    void RefreshAllRows();
    void CountJobAnimals();
    // The AnimalID text of the animal whose Visual ID (the item text before its first comma) matches, ignoring
    // letter case, or whose electronic ID does with ByElectronicID; empty when none.
    QString FindAnimalKey(const QString &Text, bool ByElectronicID = false) const;

    void PanelEntry();
    void PanelActivate();
    void PanelExit();
    void btnIncludeClick();
    void btnIncAllClick();
    void btnExcludeClick();
    void btnExAllClick();
    // "Add New Animals...": the bulk add dialog in its wizard mode, then the animals on no mob added to the
    // candidates.
    void AddNewAnimalsClick();
    // 0 select all, 1 none, 2 invert.
    static void SelectItems(QListWidget *List, int How);
    // Every grid's columns share its width.
    void FitGridsToPanel();

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    bool InMode() const;
    int Mode() const;
    TStringList &AnimalList() const;
    TAnimalObj *AnimalOf(const QString &ItemText) const;
    void ShowCounts();
    void MoveItems(bool Include, bool All);
    void ApplySetter(TAnimalObj &Animal, TGridObj &Row, bool Include);
    void FillGrid();
    void UpdateButtons();
    void DisplayOptionToggled(int Option, bool Checked);
};

namespace SelectAnimalPage {
// The wizard's page factory for the animal selection page ids.
void Register();
} // namespace SelectAnimalPage
