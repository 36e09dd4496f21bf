#pragma once
// Combined cotton module and ginning results files: a gin's comma-separated lines, one per bale (a module without
// bales one line with empty bale columns), read into the work table "Import_GinningResults" with each bale's
// micronaire class; the grower, gin and factor texts of the file; the file's paddock and variety pairs and their
// mapped marks; and the import of every mapped module as one harvest record of its cotton field with a cotton
// record per bale, each module in a transaction of its own that replaces an earlier import of it.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class TDataSet;

namespace GinningResults {

extern const QString WorkTable; // "Import_GinningResults"
// The work table's columns as triples of lines: name, type letter (T, F, D, B, I) and width.
QStringList ColumnList();

// ---- Reading

// One line split by the comma-text rule: blanks end an unquoted value and are skipped around values; a quoted
// value runs to its closing quote, a doubled quote standing for one; two commas give an empty value and a comma at
// the end a last empty one.
QStringList SplitCommaText(const QString &Line);

// The micronaire classes by their lowest value: the first class's low end and ID, the last class's high end.
struct TMicronClasses {
    bool Any = false;
    double FirstLow = 0, LastHigh = 0;
    int DefaultID = 0;
    struct TClass {
        int ID;
        double Low, High;
    };
    std::vector<TClass> Classes; // by low end, then high end
    // The first class whose range holds the value; 0 when none does.
    int Find(double Value) const;
};
TMicronClasses LoadMicronClasses();
// The class of a micronaire text, from the classes read once: a whole number inside the classes' range as it stands, 0
// or more divided by 10, else (a negative one) the first class. A text that is no whole number reads as 0. Null for an
// empty text.
QVariant MicronClassFor(const QString &Text, const TMicronClasses &Classes);

// A report inside the reading: position in percent and text; setting Cancelled stops the run.
using TProgress = std::function<void(int Position, const QString &Text, bool &Cancelled)>;
// Makes the work table afresh from the column list and writes one row per data line of the file (blank lines and
// lines beginning with ";" or "," are left out), every value bound. False when the file is missing, no table or
// column list is given, the table cannot be made, no data line is left or the reading was cancelled.
bool ImportGinningCSVToWorkTable(const QString &TableName, const QStringList &ColumnList, const QString &FileName,
                                 const TProgress &Progress);
// Drops the work table; errors are ignored.
void DropWorkTable();

// The seasons with a cotton crop, newest first.
QStringList CottonSeasons();
// The crops whose type holds "cotton" in any case.
QList<int> CottonCropIDs();

// ---- The file's texts

// The first row of the work table in its listing order (paddock, variety, module, bale); false when it is empty.
struct TFirstRow {
    QString GrowerID, GrowerName, Gin, PriceUnit, PriceFactor, PriceDate, WeightUnit, WeightFactor;
};
bool ReadFirstRow(TFirstRow &Row);
// The factors and unit texts the window shows for the first row.
struct TFactorTexts {
    double PriceFactor = 1, WeightFactor = 1;
    QString PriceUnit;  // "<unit> as at <date>"
    QString WeightUnit; // the file's weight unit, or "One Kilogram (Kg)"
};
TFactorTexts FactorTexts(const TFirstRow &Row);
// "One Price Unit (<currency>)".
QString OnePriceUnitText();

// The file's distinct paddock and variety pairs with a variety, as read (untrimmed).
struct TSourcePair {
    QString Pdk, Variety;
    QString Text() const; // "<paddock> - <variety>" trimmed, the variety alone without a paddock
};
std::vector<TSourcePair> SourcePairs();
// Sets RecordMapped on the pair's rows (a blank paddock selects the rows without one).
void MarkMapped(const TSourcePair &Pair, bool Mapped);

// ---- The import

// One module of the work table's mapped rows, its sums and largest values as the grouped query gives them.
struct TModuleSummary {
    QString ModuleNum, ModuleDate, Pdk, Variety;
    double ModuleWeightKg = 0, ModuleLintKg = 0, BalesTotalLintKg = 0;
    int BaleCount = 0;
    double ModuleLintPricePerKg = 0, SeedKg = 0, SeedPricePerKg = 0, TrashKg = 0, TrashPricePerKg = 0, MoteKg = 0,
           MotePricePerKg = 0, GinningCostPerBale = 0, LintDiscounts = 0, LintPremiums = 0, GrossBaleLintIncome = 0;
};
// The factors: price P and weight W (each 1 when 0 or below), the cost factor 1 / P and per-kilogram 1 / W / P.
struct TFactors {
    double P = 1, W = 1, C = 1, X = 1;
};
TFactors MakeFactors(double PriceFactor, double WeightFactor);
std::vector<TModuleSummary> ModuleSummaries(const TFactors &Factors);

// A module's harvest record values.
struct TModuleValues {
    double Total = 0, Lint = 0, Seed = 0, SeedPrice = 0, Trash = 0, TrashPrice = 0, Mote = 0, MotePrice = 0,
           GinCost = 0, TurnOut = 0, Discounts = 0, DiscountsPerKg = 0, Premiums = 0, PremiumsPerKg = 0, GrossLint = 0,
           NetLint = 0, UnitPriceLint = 0, NetModule = 0, UnitPrice = 0;
};
TModuleValues ModuleValues(const TModuleSummary &Module, const TFactors &Factors);

// A bale's file values and its cotton record values.
constexpr int CategoryCount = 7; // grade, colour, leaf, staple, micron, strength, other
struct TBaleRow {
    double LintKg = 0, PricePerKg = 0;
    double Discounts[CategoryCount] = {}, Premiums[CategoryCount] = {};
};
struct TBaleValues {
    double Lint = 0, Price = 0, Gross = 0, Net = 0;
    double Discounts[CategoryCount] = {}, Premiums[CategoryCount] = {}; // per kilogram
};
TBaleValues BaleValues(const TBaleRow &Bale, const TFactors &Factors);

// The local cotton field a module goes to.
struct TField {
    int PdkID = 0, CropID = 0, VarietyID = 0;
    QString CropCode;
};
struct TImportInput {
    double PriceFactor = 1, WeightFactor = 1;
    QString Season;
    int HarvDestID = 0;
    // The field mapped to a paddock and variety of the file; false when none is.
    std::function<bool(const QString &Pdk, const QString &Variety, TField &Field)> FindField;
    // Deletes the current record of a query on HarvRecs with its cotton records.
    std::function<void(TDataSet *Record)> DeleteRecord;
    // After each module: the position in percent; setting Cancelled ends the run.
    std::function<void(int Position, bool &Cancelled)> Progress;
};
struct TImportResult {
    int Modules = 0; // modules written
    bool Cancelled = false;
};
// Imports every mapped module: per module, in one transaction, its earlier import deleted, its harvest record and
// bales written and the field's costs and diary refreshed. A failure undoes that module and raises; the modules
// before it stay.
TImportResult ImportModules(const TImportInput &Input);

// A test's fault at a step of a module's transaction: 1 after the earlier import is deleted, 2 after the harvest
// record, 3 after each bale (Count the bale's number from 1).
std::function<void(int Step, int Count)> &FaultHook();

} // namespace GinningResults
