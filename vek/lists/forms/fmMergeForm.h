#pragma once
// The merge screen: pick a configuration list (narrowed by crop or chemical type where the list belongs to one),
// tick the items to get rid of, choose the item they are merged into.

#include "vek/lists/forms/fmMergeItems.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace fmMergeItems {

// Which lists are offered: cropping or perennial crops on, livestock on, the Sedrowick edition, viticulture-only.
struct TMergeOptions {
    bool Crops = true;
    bool Livestock = true;
    bool Sedrowick = false;
    bool VitOnly = false;
};
TMergeOptions &MergeOptions();

// The kinds offered under the options, sorted by caption (their tables exist in this schema).
QList<int> OfferedKinds(const TMergeOptions &Options);
// The items of a kind: "text\tID" per row of its list, narrowed by Narrow (a crop ID, or a chemical type letter).
QString ItemsSQL(int Kind, const QString &Narrow, bool ForTargets = false);
// Kinds 1 to 6 are narrowed by crop, kind 8 by chemical type.
bool IsNarrowedKind(int Kind);

class TMergeForm : public QDialog {
public:
    explicit TMergeForm(QWidget *Parent = nullptr);

    // Selects the list whose caption is ListName (when offered) and fills its items.
    void SelectList(const QString &ListName);
    void SetAllTicks(int Mode); // 0 clear, 1 all, 2 invert
    // Merges the ticked items into the chosen target, tells the user, refills and writes the log.
    void Merge();

    QComboBox *ListCombo() const { return FListCombo; }
    QComboBox *NarrowCombo() const { return FNarrowCombo; }
    QListWidget *Items() const { return FItems; }
    QComboBox *TargetCombo() const { return FTargetCombo; }
    QPushButton *MergeButton() const { return FMerge; }

private:
    int CurrentKind() const;
    void FillNarrowing();
    void FillItems();
    void UpdateMergeButton();

    QComboBox *FListCombo;
    QLabel *FNarrowLabel;
    QComboBox *FNarrowCombo;
    QListWidget *FItems;
    QComboBox *FTargetCombo;
    QPushButton *FMerge;
    bool FFilling = false;
};

// The modal screen; ListName preselects a list.
int ShowMergeItems(const QString &ListName);

} // namespace fmMergeItems
