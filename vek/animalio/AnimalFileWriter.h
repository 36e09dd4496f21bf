#pragma once
// The writer of animal files (delimited, fixed width and Tru-Test): in one transaction it updates the matched
// animals, adds the unmatched ones, applies further records of the same animal, links parents, writes breed
// composition and, when asked, the mob attribute records of the weighings. Each animal is written in a savepoint of
// the run, so a failed animal leaves nothing behind and the run goes on; an error outside the animals, or the user
// giving up in a prompt, rolls the whole run back and the log ends "Import Aborted".

#include <QString>

namespace ImportMatching {
class TImportMatchModel;
}

namespace AnimalFileWriter {

void ImportAnimalFile(ImportMatching::TImportMatchModel &Model);

// M, F, N or U; any other text is asked about (abort allowed; giving up raises EAbort).
QString ParseSexText(const QString &ColumnType, const QString &FieldName, const QString &Text);

} // namespace AnimalFileWriter
