#pragma once
// The breed society exports: two lines per animal (registration details, then birth details) and the mature weight
// file, the weights and scans of each animal within a weight type's age window as weight record lines.

#include "vek/animalio/BreedSocietyFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace BreedSocietyExport {

const TTraitLayout &AnimalLineLayout(); // 24 columns, 209 characters
const TTraitLayout &BirthLineLayout();  // 8 columns, 172 characters

// A herd-book ID from the text herd code ":" sex ":" two-digit year and tattoo: the herd code, "0" for M, "1" for
// F, a blank for any other sex, then the year and the tattoo; empty when the second ":" is not one character after
// the first.
QString HerdBookID(const QString &Text);

// The two lines of each animal, in AnimalID order; BirthWeightID the weight type of birth weights.
QStringList AnimalLines(const QList<int> &AnimalIDs, int BirthWeightID);

// The weight record lines of the animals (by breed society ID): weights dated within the age window of the weight
// type with their performance group and scrotal circumference, scans of the other chosen traits on their dates,
// then the fate. The performance groups are the current client's.
QStringList MatureWeightLines(const QList<int> &AnimalIDs, const BreedSocietyFiles::TTraitChoices &Choices,
                              int MatureWeightID);
// The performance group of the animal at the date; -1 for none or a date of 0.
int PerformanceGroupAt(int AnimalID, TDateTime Date);

} // namespace BreedSocietyExport
