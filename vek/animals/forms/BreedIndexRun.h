#pragma once
// The register's "Generate Breed Indexes...": asked first, run under the progress window with cancel, the log shown
// in the notes editor and the animals needing attention stored as a tag file.

#include <QString>

namespace BreedIndexRun {

// Caption: the register window's caption.
void GenerateBreedIndexes(const QString &Caption);

} // namespace BreedIndexRun
