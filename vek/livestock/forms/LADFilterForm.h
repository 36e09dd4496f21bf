#pragma once
// The livestock diary's activity filter dialog: one checked item per record kind the diary shows; the unchecked
// kinds are hidden.

#include "vek/livestock/LADiaryFilter.h"
#include "vek/livestock/forms/LSDialogBase.h"

class QListWidget;
class QPushButton;

class TLADFilterForm : public TLSDialog {
public:
    explicit TLADFilterForm(QWidget *Parent = nullptr);

    QListWidget *TheList;
    QPushButton *btAll, *btNone;

    // Fills the list with the kinds on offer, each checked unless HiddenKinds holds it.
    void Fill(const LADiaryFilter::THiddenKinds &HiddenKinds);
    // The IDs of the unchecked items.
    QList<int> UncheckedKinds() const;
    void CheckAll(bool Checked);
};

namespace LADFilter {
// The filter dialog; on OK HiddenKinds becomes the unchecked kinds and those of switched-off features (True).
bool SelectDiaryActivities(LADiaryFilter::THiddenKinds &HiddenKinds);
} // namespace LADFilter
