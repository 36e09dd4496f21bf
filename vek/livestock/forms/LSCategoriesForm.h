#pragma once
// "Livestock Categories Maintenance": every category with its sub-categories; adding, modifying and deleting them,
// and moving a sub-category with its mobs to another category by dragging it (the mobs re-coded). Reduced to its
// tree, the same window picks the category whose sub-categories are copied.

#include "vek/livestock/LSMobObjects.h"

#include <QDialog>
#include <QTreeWidget>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class TMoverFrm;

// The tree: a sub-category item may be dragged onto another category (or one of its sub-categories).
class TCategoryTree : public QTreeWidget {
public:
    TCategoryTree(TMoverFrm *Form, QWidget *Parent);

protected:
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;

private:
    TMoverFrm *FForm;
};

class TMoverFrm : public QDialog {
public:
    TMoverFrm(bool SelectMode, QWidget *Parent = nullptr);

    TCategoryTree *MO;
    QLabel *stOnlyView, *InfoPanel;
    QPushButton *CloseBtn, *HelpBtn, *BrowseBtn, *Tools_Btn, *AllCloseBtn, *AllOpenBtn;
    QMenu *ToolsMenu;
    QAction *Delete1, *NewCategory1, *Newsubcategory1, *Modify, *Modifyasubcategory1, *LivestockDescriptions;

    bool SelectMode;
    bool Changed = false;
    // The picker's answer: the CatID chosen, -1 for none.
    int Result = -1;
    QString CategoryToSelect;

    // The object of an item (CatID, category, and for a sub-category its code and values).
    TCatObj ObjectOf(const QTreeWidgetItem *Item) const;
    static bool IsSubCategory(const QTreeWidgetItem *Item) { return Item && Item->parent(); }
    void LoadCategoryTree();
    // Selects the category (by name, ignoring case) or the sub-category (CatID and code); false when absent.
    bool SelectCategory(const QString &Category);
    bool SelectSubCategory(int CatID, const QString &Code);
    void UpdateMenuState();
    void NewCategory1Click();
    void ModifyClick();
    void Newsubcategory1Click();
    void Modifyasubcategory1Click();
    void Delete1Click();
    void BrowseBtnClick();
    void CloseBtnClick();
    // The drop of a sub-category item onto a target item.
    void MoveSubCategory(QTreeWidgetItem *Source, QTreeWidgetItem *Target);

private:
    QList<TCatObj> FRows;
    // Asks for the sub-category's values again while its code or name clashes within CatID; false on Cancel or
    // No.
    bool ResolveClash(int CatID, const QString &Category, TCatObj &Values, const QString &ExceptCode, bool Ask);
};

namespace LSCategoriesForm {
// Shows the maintenance window at the category; true when anything changed.
bool ShowCategoriesMaintenance(const QString &Category);
// The category whose sub-categories to copy; -1 when none was chosen.
int SelectCategoryToCopyFrom();
// Installs the picker of the copying of sub-categories (start-up).
void Register();
} // namespace LSCategoriesForm
