#pragma once
// Breeding-value and breed index definitions as the register holds them, and the breed indexes of an animal
// calculated from its breeding values.

#include "platform/rtl/SysUtils.h"

#include <QMap>
#include <QString>

#include <vector>

class TDataSet;

// One breeding-value definition of SA_BreedValues.
class TBVObj {
public:
    TBVObj() = default;
    virtual ~TBVObj() = default;

    int BreedValueID = -1; // for a breed index, its BreedIndexID
    QString LongName;      // 50 characters
    QString ShortName;     // 8 characters
    int DecimalPlaces = 0;
    bool ApplyRange = false;
    double RangeFrom = 0, RangeTo = 0;
    QString Sex;        // 1 character; "B" both
    QString ExportName; // 50 characters
    QString Comment;
    bool IsNotDeletable = false, IsCurrent = false, ValidateOnImport = false;
    // The definition's breeds: breed name to BreedID, by name.
    QMap<QString, int> Breeds;

    // The columns of the current row that the dataset has (texts cut to their widths), then the breeds.
    virtual void LoadFromDataset(TDataSet *DataSet);
    virtual void LoadBreeds();
};

// One part of a breed index's formula.
struct TBIComponent {
    int ElementType = 0; // 1 + 2 - 3 / 4 x 5 ( 6 ) 7 a breeding value 8 a constant
    int BreedValueID = 0;
    double Value = 0;
    QString Name; // the breeding value's long name
};

// One breed index definition of SA_BreedIndexes.
class TBIObj : public TBVObj {
public:
    QString FormulaText; // for display
    QString Expression;  // the formula with one animal's values
    std::vector<TBIComponent> Components;

    void LoadFromDataset(TDataSet *DataSet) override;
    void LoadBreeds() override;
    // Reads the components from SA_BreedIndexesValues.
    void LoadComponents();
    void BuildFormulaText();
    // The expression for the animal; a missing or invalid breeding value stops it with the messages set.
    void BuildExpression(int AnimalID, const QString &VisualID, QString &ShortMessage, QString &LongMessage);
};

namespace BreedValueObjects {

// The expression's value; false when it cannot be evaluated or gives no finite number.
bool EvaluateExpression(const QString &Expression, double &Value);
// Replaces the animal's breed index values with those of every index of its breed (compared exactly) and sex (or
// "B"), all in one transaction; an index that cannot be calculated is stored without a value, with the reason as
// its comment. Message is the reason of the last index that failed.
void RecalculateBreedIndexes(int AnimalID, const QString &VisualID, const QString &Breed, QString &Message,
                             const QString &Sex);
// The fate named (or, failing that, with that disposal code) as decimal text; messages for a duplicate code and
// a fate not found.
void GetFateID(const QString &Fate, QString &Message, QString &FateID);
// The fate's name; its ID as text when there is none.
QString GetFateName(int FateID);

} // namespace BreedValueObjects
