#pragma once
// The writers of the records read from breeding-service files: animals (kind 1), EBV's (2), weights (3), abattoir
// carcass data (4) and LambPlan traits from a linked dBase table (8). Each updates the animals matched on the
// screen, adds the unmatched ones where the kind allows, and stores the record's columns as traits or weights,
// creating the traits and weight types a file needs. A run is one transaction on the client database with a
// savepoint per animal: a failed animal leaves nothing of itself (its tag included) and the run goes on; an error
// outside the animals rolls the run back and the log ends "Import Aborted".

#include "vek/animalio/BreedPlanFiles.h"

#include <QString>

namespace ImportMatching {
class TImportMatchModel;
}

namespace BreedPlanWriters {

void ImportBreedPlanAnimals(ImportMatching::TImportMatchModel &Model);
void ImportBreedPlanEBVs(ImportMatching::TImportMatchModel &Model);
void ImportBreedPlanWeights(ImportMatching::TImportMatchModel &Model);
void ImportCarcassData(ImportMatching::TImportMatchModel &Model);
void ImportLambPlanData(ImportMatching::TImportMatchModel &Model);

// Whether a layout column's text is a value to store (column type 0 number ... 4 date): a number is not "0", "-1"
// or zeros only; a date is not zeros only; any other type any text.
bool HasLayoutValue(const QString &Text, int ColumnType);
// A fate code of a dead animal: "D" or a leading digit, with a date that is not zeros only.
bool IsDeadFateCode(const QString &Code, const QString &Date);
// "M" or "F" (upper-cased), anything else "U".
QString NormaliseSexCode(const QString &Text);
// A LambPlan table's sex: "S", "1", "M", "MALE" give M; "D", "2", "F", "FEMALE", "HEIFER" give F; else U.
QString LambPlanSexCode(const QString &Text);
// The comment of a new weight type: for a name of two characters or more beginning with "W", by its second.
QString ImportWeightComment(const QString &Name);

} // namespace BreedPlanWriters
