#pragma once
// "Individual Animal Report - Bloodline": one animal's pedigree on a landscape page, its chosen details at the top
// left and fifteen joined boxes for the animal, its parents, grandparents and great-grandparents.

#include "vek/animals/Bloodline.h"
#include "vek/reports/forms/StdListReport.h"

#include <QList>

class TfmSARep_Bloodline : public T_StdListingForm {
public:
    TfmSARep_Bloodline();
    QString ClassName() const override { return QStringLiteral("TfmSARep_Bloodline"); }

    // Lays out the details block of the report items and fills the boxes from the pedigree.
    void Prepare(const TBloodlineNode &Root);

    TQRLabel *lblSex;
    // In heap order: the animal, then for box k its sire's 2k + 1 and dam's 2k + 2 (mmAnimal, mmSire1A, mmDam1A, ...).
    QList<TQRMemo *> Memos;
    TQRLabel *AgeInYrStr = nullptr, *AgeInDayStr = nullptr, *StatusStr = nullptr;
};

namespace BloodlineReport {
// The report of the pedigree, previewed.
void PrintBloodline(const TBloodlineNode &Root);
// A memo's lines for an animal: the tree items, the birth date and ages only when the birth date is known.
QStringList MemoLines(const TBloodlineNode &Node);
} // namespace BloodlineReport
