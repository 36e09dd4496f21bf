#pragma once
// Group edit of one animal detail for many animals: the details the register's column records offer, how each
// detail is shown, entered and written, and the rank rule. The per-row save with its fate adjustment is in the
// livestock library (LSJobAnimals::SaveGroupEditRow).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace GroupEdit {

enum TDetailKind {
    dkNone,        // shown, not written
    dkText,        // the column as text
    dkWholeNumber, // the column as a whole number; text that is none keeps the stored value
    dkSILNumber,   // a whole number, NULL when empty
    dkRank,        // birth or wean rank, with the rank rule
    dkProbability, // a decimal number, -1 when none, NULL when empty
    dkDate,        // NULL when not a date
    dkParent,      // SireAID or DamAID
    dkOffFarm,
    dkSex,
    dkIntroductionCode,
    dkRearType,
    dkBornBy,
    dkBreed,
    dkBLUP,
    dkFlagged, // with FlaggedComment
    dkFate
};

struct TDetail {
    QString Name, Caption;
    bool operator==(const TDetail &) const = default;
};
// One column record of the register: its domain, Value1 (caption) and Value2 ("True" when shown).
struct TColumnRecord {
    QString Domain, Caption, Shown;
};
// The details offered, in the records' order, then "Draft" and "Set"; names the window never offers are left out
// and the SIL flock details are kept only in the country with ID 1.
QList<TDetail> BuildDetailList(const QList<TColumnRecord> &Records, bool CountryOne);
// The register's column records of the client database ("LT_*", in domain order).
QList<TColumnRecord> LoadColumnRecords();

TDetailKind DetailKind(const QString &Name);
// The characters the value box takes (0: no limit); the prefix width of the Visual ID format for "BREDBY" and
// "BREEDERCODE".
int ValueLimit(const QString &Name, int VIDTagDigits);
// The SA_AllAnimals column a detail writes; empty for one written otherwise or not at all.
QString DetailColumn(const QString &Name);

// The value a cell's text writes for a detail of a plain column: False when nothing is written (a whole number
// that is none keeps the stored value).
bool ColumnValue(const QString &Name, const QString &Text, QVariant &Value);
// A decimal number with "." or the locale's separator; -1 for other text; NULL for an empty text.
QVariant ProbabilityValue(const QString &Text);

// The rank rule: a birth rank below the known wean rank, or a wean rank above the known birth rank (a rank of 0
// or less is unknown), gives the refusal line "<Visual ID>: Birth Rank [v] must be greater than or equal to Wean
// Rank [w]" (or the wean rank's); empty when the rank may be set.
QString RankConflict(const QString &VisualID, bool BirthRank, int Value, int BirthRankNow, int WeanRankNow);

// "On " and "Off " each followed by the farm word.
QStringList OffFarmItems(const QString &FarmWord);

} // namespace GroupEdit
