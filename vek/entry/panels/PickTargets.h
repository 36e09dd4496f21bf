#pragma once
// The targets of one chemical line (weeds, pests or diseases it was applied against) with a result for each: the
// rows of ChemRecsTgtWork under the line's ChemRecsKey, kept as they were when the picker is cancelled.

#include "vek/db/widgets/PickForms.h"

class QPushButton;

class TPickTargetsForm : public T_PickRecsForm {
    Q_OBJECT
public:
    TPickTargetsForm(int ChemRecsKey, const QString &ChemType, int CropID, QWidget *Parent = nullptr);

    const int ChemRecsKey;
    const QString ChemType;
    int CropID;
    QPushButton *EditWeeds, *EditTargets;

    // The target choices for the chemical type and crop; other types raise.
    void FillTargets();
    // "(space)" for no row, the target's name for one, "(n Selected)" for more.
    QString Summary() const;
    // The weeds (Weeds) or the crop's pests list, then the choices again.
    void EditTargetsClick(bool Weeds);
};

namespace PickTargets {

// Edits the targets of the line; Summary is set from the rows as they stand. True on OK.
bool ShowPickTargets(int ChemRecsKey, const QString &ChemType, int CropID, QString &Summary);

} // namespace PickTargets
