#pragma once
// The base of the report option forms: in numbered steps the user picks a report from a list, the items and
// areas to report on, seasons or two dates, and a report style, then presses "&Generate Report". The base lays
// out the steps (by pixel rules that descendants reuse for their own controls: StackBelow, LayoutSelectionList),
// fills the area choices by selector kind, keeps the area tree and the flat area list in step, offers select-all,
// de-select-all, invert, expand and collapse, asks before a report whether stock numbers need rebuilding, and
// hands the choices to the program-wide selections (GetSelections).
//
// A descendant sets its report list and captions, overrides the fills it needs, and in its Generate handler
// calls the base handler first (which raises EAbort to stop the report) and then builds its listings. A second
// Generate while a report is being built is refused.

#include "platform/rtl/SysUtils.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidgetItem;
class TDatePanel;
class TListObject;
class TMultiOutline;
class TovTreeView;

// A group of radio buttons with an item index, as the selectors use them.
class TSelectorRadioGroup : public QWidget {
    Q_OBJECT
public:
    TSelectorRadioGroup(const QString &Caption, const QStringList &Items, QWidget *Parent);
    int ItemIndex() const;
    // Checks the item without a click event.
    void SetItemIndex(int Index);
    QRadioButton *Item(int Index) const { return FItems.at(Index); }
    QGroupBox *Box() const { return FBox; }
    std::function<void()> OnClick;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    QGroupBox *FBox;
    QList<QRadioButton *> FItems;
};

namespace SelectReport {
// While true, clicks on the lists, the tree, the page control and the management-group combos do nothing.
extern bool SelectorFilling;
} // namespace SelectReport

class T_ReportSelector : public QDialog {
    Q_OBJECT
public:
    explicit T_ReportSelector(QWidget *Parent = nullptr);
    ~T_ReportSelector() override;

    // Makes a selector and runs its set-up once the descendant's design is complete.
    template <class T, class... A> static std::unique_ptr<T> Create(A &&...args)
    {
        auto form = std::make_unique<T>(std::forward<A>(args)...);
        form->FormCreate();
        return form;
    }

    // 0 crop varieties, 1 paddocks, 2 mobs, 3 all paddocks with yards, 4 custom lists.
    quint8 SelectorKind = 1;

    // ---- Controls
    QWidget *pnlBack;
    QLabel *ReportTitle, *TheStory;
    QGroupBox *grpReport;
    QComboBox *cbReportList;
    QCheckBox *chkClientGrouping;
    QGroupBox *grpSelect_1;
    QListWidget *AvailableItems;
    QPushButton *SelectAll, *DeSelectAll, *Invert;
    QTabWidget *pcPaddocks;
    QWidget *tbsPaddocks, *tbsManagementGroups;
    QGroupBox *grpSelect_2;
    QStackedWidget *NoteBook1;
    QWidget *MO, *LB;
    TovTreeView *tvAvailableAreas;
    QListWidget *AvailableAreas;
    QPushButton *SelectAll2, *DeSelectAll2, *Invert2;
    QCheckBox *ListOrMO;
    QLabel *lblIndicator;
    QCheckBox *CurrentPdk, *cbIndicatorPdks, *cbAllocateALL, *cbxAllocateOverheadsToPaddocks;
    QLabel *lbAllocateAll;
    QFrame *bvlIndicatorSeparate;
    QMenu *mnuAreas;
    QGroupBox *grpSelect_3;
    QComboBox *cbxMGCategory, *cbxMGSeason;
    TMultiOutline *moMGPaddocks;
    QPushButton *Select4, *DeselectAll4, *Invert4;
    TSelectorRadioGroup *GrpReportDateType;
    QGroupBox *grpYearSelection, *grpDateSelection;
    QListWidget *YearList;
    QPushButton *Select3, *DeselectAll3, *Invert3;
    QLabel *lblBudgetReport, *lblBudgetReport2;
    TDatePanel *DatePanel1;
    TSelectorRadioGroup *FullorSummary;
    QPushButton *btDoIt, *btCancel, *btHelp, *btnSelectFarm;

    // ---- Life cycle and events
    virtual void FormCreate();
    virtual void FormShow();
    void FormActivate();
    virtual void cbReportListChange();
    // Generate, base part: "Group by Business Unit", the stock-number question. Raises EAbort to stop.
    virtual void btDoItClick();
    void GrpReportDateTypeClick();
    void CheckVisible(bool Hide);
    bool UsesTwoDates() const;
    bool UsesSeasons() const;
    // By tag: 0-2 items, 3-5 areas, 6-8 seasons, 9-11 management-group paddocks (select, de-select, invert),
    // 12 expand the tree, 13 collapse it.
    void ChangeStateClick(int Tag);
    static void SetAll(QListWidget *List, bool Select);
    static void InvertAll(QListWidget *List);
    void SetAllAreas(bool Select);
    void InvertAllAreas();
    void MGSetAllPdks(bool Select);
    void MGInvertAllPdks();
    void SetMGPaddocksSelect(void *Object, bool Select);
    void tvAvailableAreasClick();
    // A click on an outline node (management groups).
    void moMGPaddocksClick(int Index);
    void AvailableAreasClick();
    void ListOrMOClick();
    void pcPaddocksChanging();
    void pcPaddocksChange();
    void cbxMGCategoryChange();
    void CurrentPdkClick();
    bool IsManagementGroupPage() const;
    bool IsListPageActive() const;
    void UpdateTreeMenu(TovTreeView *Tree);

    // ---- Virtuals, in slot order
    virtual void ArrangeSelectionControls();
    virtual void SetupFarmSelectButton();
    virtual void RefreshSelectionLists(bool Reload, bool Unused, int AreaID);
    virtual void PrepareSelections(bool Reload, bool Second);
    virtual void FillSelectionLists(int AreaID);
    virtual void FillListsByKind(bool WithOverheads, int AreaID);
    virtual void FillCustomList() {}
    virtual void SyncAreaSelection(bool FromList);

    // ---- Fills
    void FillAreaTreeAndList(bool IncludeYards, int AreaID, bool WithOverheads, bool AreaIsOverhead);
    void FillAreaTree(TovTreeView *Tree, bool IncludeYards, int AreaID, bool WithOverheads, bool AreaIsOverhead);
    void CopyTreeToAreaList(TovTreeView *Tree, QListWidget *List);
    QString BuildPaddockListSQL(int AreaID) const;
    QString BuildOverheadsListSQL(int AreaID) const;
    void FillHarvestDestinations(bool OnFarmStores, bool OffFarm);
    void FillPumps();
    void FillValves();
    void FillVarietyItems();
    void FillCropVarieties(bool Budget);
    // The tree (crops, their varieties) and the list ("Crop: Variety") from rows of CropName, Variety, VarietyID.
    void FillCropVarietiesFrom(const QString &SQL);
    // A tree (categories, then "MobCode: Nickname"), an outline (the same) or a list box ("MobCode: Category");
    // an empty sex lists every mob.
    void FillMobLists(QWidget *Control, const QString &Sex);

    // ---- Stock numbers, selections
    void CheckStockNumbersBeforeReport();
    // Copies the choices into the program-wide selections; the season text is "9999" unless one season is chosen.
    void GetSelections(QString &SeasonText);

    // ---- Layout helpers
    void LayoutSelectionList(QWidget *List, QWidget *&LastControl, QWidget *Header, QWidget *InvertButton,
                             QWidget *DeSelectButton, QWidget *SelectButton);
    void StackBelow(QWidget *Control, QWidget *&LastControl, int Gap);

    // True while a Generate runs.
    bool Generating() const { return FGenerating > 0; }

protected:
    void showEvent(QShowEvent *Event) override;
    bool event(QEvent *Event) override;

private:
    void GenerateClicked();
    // Runs a handler: errors go to the error trap (a silent abort stops quietly), never out of a slot.
    void Guard(const QString &Routine, const std::function<void()> &Step);
    template <class T> T *Own(T *Object)
    {
        FObjects.emplace_back(Object);
        return Object;
    }
    void FillItemsFromSQL(const QString &SQL, const QString &TextField, const QString &IDField, bool WithClient);

    bool FFirstActivation = true;
    QString FStep2Caption;
    QString FPaddockGroupCaption;
    int FGenerating = 0;
    bool FShown = false;
    // The objects of tree nodes and list entries, freed with the selector.
    std::vector<std::unique_ptr<TListObject>> FObjects;
};
