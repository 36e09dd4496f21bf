#pragma once
// Small control helpers the livestock wizard's pages share: lookup items into a combo, a remembered choice
// selected again, the page caption of the wizard window.

#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPickLists.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QStackedWidget;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;
class TMultiOutline;
class TovWizardPanel;

namespace LSPageControls {

void FillCombo(QComboBox *Combo, const LSLookups::TLookupItems &Items);
// The item of ID; the first item when none has it.
void SelectID(QComboBox *Combo, int ID);
QStringList ItemTexts(const QComboBox *Combo);
// The edited job's rows read back into an outline of the mobs, with the page's farm and category combos.
LSEditRecs::TLSEditResult SetupOutlineEdit(int RecsID, const QComboBox *Farm, const QComboBox *Category);
// The outline's paddock headings and mob nodes (the mobs kept in Mobs); with Tick the nodes marked selected are
// ticked. Returns the index of the first node marked selected, 0 none.
int FillEditOutline(TMultiOutline *Outline, std::vector<LSEditRecs::TLSEditNode> Nodes,
                    std::vector<std::unique_ptr<TMobObj>> &Mobs, bool Tick);
// The mobs of the farm and category (empty: all) in force at the job's date and sequence, as outline nodes.
std::vector<LSEditRecs::TLSEditNode> MobNodesAtJobMoment(const QString &Farm, const QString &Category);
// A mob list's items into the outline, expanded: each top item a node, the mobs below it keeping their objects
// (the items keep owning them).
void FillMobItemsOutline(TMultiOutline *Outline, const LSPickLists::TMobItems &Items);
// The mobs of the outline's ticked nodes, in outline order.
QList<const TMobObj *> TickedMobs(TMultiOutline *Outline);
// Ticks (or unticks) the node of the mob in the paddock; false when it is not listed.
bool TickMob(TMultiOutline *Outline, int MobID, int PdkID, bool Ticked);
// Remembers the page's farm and category for the next job.
void SaveFarmAndCategory(const QComboBox *Farm, const QComboBox *Category);
// The configured farm word cut to four characters, a full stop marking the cut.
QString ShortFarmWord();
// "<operation> for <long job date>" on the running wizard.
void SetWizardCaption();

// The page's wizard panel filling the form, its title in bold and the hidden "View Mode Only" note beside it; the
// layout the page's controls go on.
struct TPageFrame {
    TovWizardPanel *Panel = nullptr;
    QLabel *Title = nullptr, *OnlyView = nullptr;
    QVBoxLayout *Layout = nullptr;
};
TPageFrame MakePageFrame(QWidget *Form, const QString &Title);

// The farm and category pickers of a page's mob choice, side by side with their captions ("cbFarm", "cbStock").
struct TFarmCategoryRow {
    QLabel *FarmLabel = nullptr, *CategoryLabel = nullptr;
    QComboBox *Farm = nullptr, *Category = nullptr;
    QHBoxLayout *Layout = nullptr;
};
TFarmCategoryRow MakeFarmCategoryRow(QWidget *Parent, const QString &FarmCaption);
// The mob outline of a page ("MO" unless named), its highlight always shown.
TMultiOutline *MakeMobOutline(QWidget *Parent, bool MultiSelect, const QString &Name = QStringLiteral("MO"));

// The mob choice of the pages that pick several mobs: the farm and category pickers ("cbFromFarm",
// "cbStocktype"), the sort choice by paddock or by mob, and the notebook of the group, by-paddock and by-mob
// outlines ("moGroups", "moMobCodes", "MOMobCodesPdk"), added to Layout.
struct TMobChoice {
    QLabel *FarmLabel = nullptr, *CategoryLabel = nullptr;
    QComboBox *Farm = nullptr, *Category = nullptr;
    QCheckBox *ShowMobCodes = nullptr;
    QRadioButton *SortPaddock = nullptr, *SortMob = nullptr;
    QStackedWidget *Notebook = nullptr;
    TMultiOutline *Groups = nullptr, *MobCodes = nullptr, *MobCodesPdk = nullptr;
};
TMobChoice MakeMobChoice(QWidget *Parent, QVBoxLayout *Layout, const QString &FarmCaption);
// An edited job read back (SetupOutlineEdit) into the choice: its farm and category chosen, the mobs at its moment
// in the by-paddock outline (kept in Items) with the job's own ticked, the by-mob outline made from it (ByMob),
// the sort by paddock.
void FillChoiceFromEdit(const TMobChoice &Choice, LSEditRecs::TLSEditResult &Edit, LSPickLists::TMobItems &Items,
                        LSPickLists::TMobItems &ByMob);
// The outline of the notebook's page after the sort choice has chosen it; null for none.
TMultiOutline *ChosenOutline(const TMobChoice &Choice);
// The wizard's Mobs: a copy of each ticked mob of the outline under its code (its group on the group outline)
// and paddock; an unticked mob's head taking part goes back to its whole head.
void StageTickedMobs(TMultiOutline *Outline, bool ByGroup);

} // namespace LSPageControls
