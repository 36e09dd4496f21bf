#pragma once
// The breed index definitions as their editor builds them: the formula as a list of elements with a cursor, the
// breed values a formula may use for the index's breeds and sex, the check that the used ones fit, and the save of
// the definition, its breeds and its formula in one transaction. Every text is bound.

#include "vek/animals/AnimalObjects.h"
#include "vek/animals/BreedValueObjects.h"

#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace BreedIndexDefs {

// The formula being built: elements (kind 0 the end marker, which always ends the list; 1 +, 2 -, 3 /, 4 x, 5 (,
// 6 ), 7 a breed value with its ID in Value, 8 a constant whose number is its text) and the selected one.
class TFormula {
public:
    TFormula();
    const std::vector<TFormulaObj> &Elements() const { return FElements; }
    int Selected() const { return FSelected; }
    // Inserts before the selected element (the cursor stays on it); the text is trimmed and given its blank.
    void Insert(int Kind, int Value = -1, const QString &Text = QString());
    // Moves the cursor, wrapping at both ends.
    void MoveLeft();
    void MoveRight();
    bool CanMove() const { return FElements.size() > 1; }
    // The selected element goes (never the end marker); the cursor rests on the one after it.
    bool CanDelete() const;
    void DeleteSelected();
    // Only the end marker again.
    void Clear();
    // The line shown, and the highlighted part (first position and length) of the selected element.
    QString Line() const;
    std::pair<int, int> Highlight() const;
    // The element kinds with the end marker, as the syntax check takes them.
    std::vector<int> Kinds() const;

private:
    void Positions();
    std::vector<TFormulaObj> FElements;
    int FSelected = -1;
};

// The stored formula of the index, each element inserted in order (a constant shown "#.##", a breed value gone
// with an empty name).
void LoadFormula(int BreedIndexID, TFormula &Formula);
// The current breed values that apply to every breed ticked and to the sex ("B" both: only those of both; "M" or
// "F": that one or both), by long name: (BreedValueID, LongName). None without a breed ticked.
QList<std::pair<int, QString>> BreedValueChoices(const QList<int> &BreedIDs, const QString &Sex);
// The check of the breed values used: the message refusing them, empty when they fit.
QString BreedsAndSexProblem(const TFormula &Formula, const QList<int> &BreedIDs, const QString &Sex);
// The index's stored fields (breeds not read); False when there is none.
bool LoadBreedIndex(int BreedIndexID, TBVObj &BreedIndex);
bool BreedIndexNameTaken(const QString &LongName, int ExceptID);
// Saves the index (a new one gets IDs drawn until unused, which the object then holds; else its row replaced), its
// breeds and its formula, in one transaction.
void SaveBreedIndex(TBVObj &BreedIndex, const QList<int> &BreedIDs, const TFormula &Formula);

} // namespace BreedIndexDefs
