#pragma once
// "Wool Mob Groups selection...": named wool groups of the contributing mobs of the report's shearings. Step 1 adds,
// chooses or removes a group; step 2 moves mobs between the available mobs and the group's. What is on screen is
// saved when another group is chosen and before "&New", "&Delete" and "&OK"; "&Close" drops pending moves. "&OK"
// previews the report of every stored group, the shown group's kilograms being 100 %.

#include "vek/advices/WoolMobGroups.h"
#include "vek/base/widgets/KeyForms.h"

class QComboBox;
class QPushButton;
class QTreeWidget;

class TWoolMobGroupsForm : public T_KeyForm {
    Q_OBJECT
public:
    TWoolMobGroupsForm(const QList<int> &Selection, bool SummaryOnly, QWidget *Parent = nullptr);

    // The names, the first chosen, then the change handler.
    void LoadGroupNames(int SelectID = -1);
    // Saves what is shown for the group that was current when it changed, then loads the outlines.
    void cbChange();
    void UpdateGroupButtons();
    // Include (Include) or exclude the chosen mobs (All: every mob).
    void MoveMobs(bool Include, bool All);
    // False when the save failed (reported).
    bool SaveGroupMobs(int WoolGroupID);
    bool SaveGroupIfChanged();
    void NewClick();
    void DeleteClick();
    // False with the note when the group has no mobs.
    bool OKClick();

    QList<int> Selection;
    bool SummaryOnly = false;
    int CurrentGroupID = -1;
    bool Changed = false;
    QList<WoolMobGroups::TGroupName> Groups;
    QList<WoolMobGroups::TMobWool> Available, Members;
    QComboBox *cbGroups = nullptr;
    QPushButton *btnNew = nullptr, *btnDelete = nullptr, *btnInclude = nullptr, *btnIncludeAll = nullptr,
                *btnExclude = nullptr, *btnExcludeAll = nullptr, *btOK = nullptr, *btClose = nullptr;
    QTreeWidget *tvAvailable = nullptr, *tvGroup = nullptr;

private:
    void LoadOutline(QTreeWidget *Tree, const QList<WoolMobGroups::TMobWool> &Mobs);
    bool FLoading = false;
};

namespace WoolMobGroupsForm {

void ShowWoolMobGroups(const QList<int> &Selection, bool SummaryOnly);

} // namespace WoolMobGroupsForm
