#pragma once
// The base of the individual-animal report options windows: in four steps the user picks a report, the animals
// (a "Show Animals" set, then a selection within it), the report's own options and a date range, then presses
// "&Generate Report". The base lays the steps out, loads the animal list, remembers on first activation the set
// the animal register last showed, hands the chosen animals over, and fills and reads the trait, breed value and
// breed index lists that descendants place among their options. Its handlers are virtual: a descendant overrides
// only those it needs, calling the base's where it adds to it.

#include "vek/base/widgets/KeyForms.h"

#include "vek/animals/AnimalObjects.h"
#include "vek/animals/BreedValueObjects.h"
#include "vek/animals/TraitObjects.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QActionGroup;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class TDatePanel;

class TfmSARepSel : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmSARepSel(QWidget *Parent = nullptr);
    // Runs the base's FormDestroy once; a descendant that overrides FormDestroy calls it from its own destructor.
    ~TfmSARepSel() override;

    // Makes a window and runs its creation once the descendant's design is complete.
    template <class T, class... A> static std::unique_ptr<T> Create(A &&...Args)
    {
        auto form = std::make_unique<T>(std::forward<A>(Args)...);
        form->FormCreate();
        return form;
    }

    // A chosen animal: its AnimalID as text and the animal the list holds (not owned).
    struct TSelectedAnimal {
        QString AnimalID;
        TAnimalObj *Animal = nullptr;
    };

    QPushButton *btnGenerateReport, *btnCancel;
    QGroupBox *gbReports, *gbAnimals, *GroupBox3, *gbDateSel;
    QComboBox *cbReportList;
    QPushButton *btnShowAnimals, *btnToolsAnimals, *btnSelectAll, *btnSelNone, *btnInvert;
    QListWidget *lbxAnimals;
    QWidget *pnlInfo;
    QLabel *ReportTitle, *TheStory;
    TDatePanel *DatePanel1;
    QMenu *popmShowAnimals, *popmToolsAnimals;
    QActionGroup *agShowAnimals;

    bool ActivatedOnce = false;
    // The "Show Animals" item to load on first activation (set by the opener), or none.
    QAction *ShowAnimalsItem = nullptr;
    QList<TSelectedAnimal> SelectedAnimals;
    int RememberedMenuTag = -1;

    // The handlers, in the order descendants know them. FormActivate runs when the window is first shown.
    virtual void FormCreate();
    virtual void btnToolsAnimalsClick();
    virtual void ShowNicknameClick(QAction *Item);
    virtual void btnSelectAllClick(int Mode);
    virtual void btnShowAnimalsClick();
    virtual void FormDestroy();
    virtual void cbReportListChange();
    virtual void btnGenerateReportClick();
    virtual void FormActivate();
    // Fills the animal list with the item's set: a user's choice (FilterReady off) asks for the tag file or the
    // search; automatic reloads (on) reuse the last ones. ExtraCondition narrows the set further.
    virtual void LoadAnimalList(QAction *Item, bool FilterReady, const QString &ExtraCondition);
    virtual QAction *GetCheckedAnimalsItem() const;
    virtual void SelectListItems(int Mode, QListWidget *List);

    // The "Show Animals" item of the tag, or none.
    QAction *ShowItem(int Tag) const;
    // Adds a "Show Animals" item of the base's group (descendants add theirs after creation).
    QAction *AddShowItem(const QString &Name, const QString &Caption, int Tag);
    TAnimalObj *AnimalAt(int Row) const;

    // ---- Helpers for descendants' lists
    // The current traits by long name: BreedPlan and LambPlan traits only where their service is on and asked
    // for, only those two kinds without Others, only the business unit's local traits in the enterprise editions.
    void FillTraitList(QListWidget *List, bool ClearFirst, bool BreedPlan, bool LambPlan, bool Others);
    void FillBreedValueList(QListWidget *List);
    void FillBreedIndexList(QListWidget *List);
    // The AnimalIDs of the selected rows joined with ",", every row's when none is selected and All is set.
    QString GetSelectedAnimalIDs(bool AllWhenNoneSelected) const;
    // The TraitIDs of the selected trait entries (every entry's when none is selected and All is set) that pass
    // both tests: created once ("S") with Single or per date ("M") with Multiple; numeric with Numeric or another
    // type with NonNumeric.
    QString GetSelectedTraitIDs(QListWidget *List, bool AllWhenNoneSelected, bool Single, bool Multiple, bool Numeric,
                                bool NonNumeric) const;
    // Breed index entries answer both: an index is a breed value too.
    QString GetSelectedBreedValueIDs(QListWidget *List) const;
    QString GetSelectedBreedIndexIDs(QListWidget *List) const;
    const TTraitObj *TraitAt(QListWidget *List, int Row) const;
    const TBVObj *BreedValueAt(QListWidget *List, int Row) const;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void ClearAnimals();
    void ClearListObjects(QListWidget *List);

    std::vector<std::unique_ptr<TAnimalObj>> FAnimals; // by row of lbxAnimals
    // The objects of the descendants' lists, by list; an item's data is its index.
    std::map<QListWidget *, std::vector<std::unique_ptr<TTraitObj>>> FTraits;
    std::map<QListWidget *, std::vector<std::unique_ptr<TBVObj>>> FBreedValues;
    bool FDestroyed = false;
};
