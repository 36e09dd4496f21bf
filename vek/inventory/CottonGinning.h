#pragma once
// Cotton ginning results: the gin's comma-separated report of the bales made from each module (a cotton harvest
// record) read, mapped column by column to bale fields and imported into CottRecs, with each module's lint totals,
// average discounts and premiums, net lint price and turn-out written back to its HarvRecs row; the figures of one
// module as the gin results window shows them; and the module averages set on every bale of a module.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace CottonGinning {

// ---- The file

// One line split into fields by the delimited-text rules (Delimited::SplitRecord): a quoted field may hold commas,
// a doubled quote in it is one quote; every unquoted field is trimmed; a line ending in a comma has an empty last
// field.
QStringList SplitLine(const QString &Line);

struct TGinningFile {
    QString FileName;
    QStringList Headings;
    QList<QStringList> Lines; // the bale lines, empty ones skipped
    QString Gin;              // the first value of the "Gin ID" column, empty when none
    int Column(const QString &Heading) const; // -1 when absent
};
// Splits the lines of a file (the first the headings). The gin column is the first heading that, lower-cased and
// with its first blank removed, reads "ginid".
TGinningFile ParseLines(const QStringList &FileLines, const QString &FileName = QString());
// Reads the file in its encoding (TextFiles::ReadImportText); false (File left empty) when it holds no lines.
bool LoadFile(const QString &Path, TGinningFile &File);

// ---- The mapping

extern const QString ModuleTarget; // "* Module Number"
extern const QString BaleTarget;   // "* Bale Number"
extern const QString LintTarget;   // "Bale Weight (Lint Kg)"
extern const QString MicronTarget; // "Micronaire Range"
extern const QString PriceTarget;  // "Base Price/Kg"
extern const QString GrossTarget;  // "Gross Income"

// The targets offered, sorted: the six own targets and the bale fields a file may fill.
QStringList Targets();
// The saved targets (ImportInfo type 9) of each heading, matched ignoring case; empty for none.
QStringList SavedMapping(const QStringList &Headings);
// The first problem of a mapping, empty when none: a target chosen twice, no module or no bale number column.
QString MappingProblem(const QStringList &Fields);
// Replaces the saved mapping by the headings with a target, in one transaction; a failure keeps the old one.
void SaveMapping(const QStringList &Headings, const QStringList &Fields);

// A test's fault between the statements written here (Step counts from 1 in each routine).
std::function<void(int Step)> &FaultHook();

// ---- The import

struct TImportResult {
    int Updated = 0, Added = 0, Errors = 0;
    bool Abandoned = false;
    QStringList Log;
};
// Imports every bale line into the modules of Season in one transaction and writes the touched modules' totals;
// GinDestID (0: none) becomes the destination of modules without one. A bad line is logged and skipped; a failure
// on a module's totals rolls everything back.
TImportResult Import(const TGinningFile &File, const QStringList &Fields, const QString &Season, int GinDestID);

// The seasons with a cotton crop, newest first.
QStringList CottonSeasons();

// ---- A bale's money

constexpr int CategoryCount = 7; // grade, colour, leaf, staple, micron, strength, other
// "Grade", "Colour", ..., "Other": the prefix of the category's Discounts and Premiums fields.
QString CategoryName(int Category);
struct TBaleMoney {
    double LintKg = 0, PricePerKg = 0, GrossIncome = 0;
    std::array<double, CategoryCount> Discounts{}, Premiums{};
};
// Gross income less the lint weight times the first six discounts, plus the weight times the other discount and
// times every premium (the other discount is added).
double NetIncome(const TBaleMoney &Bale);

// ---- A module

// The sums over a module's bales.
struct TBaleSums {
    double TotLintKg = 0, TotGrossIncome = 0, TotNetIncome = 0, AvgDiscounts = 0, AvgPremiums = 0;
    int BaleCount = 0; // bales with a bale number
    bool HasBales = false;
};
TBaleSums BaleSums(int HarvRecsKey);
// Writes the bale sums of the module into its harvest record: discounts, premiums, net lint price (and, with
// WithTotals, lint total, turn-out and, when it has none, GinDestID as destination).
void WriteModuleTotals(int HarvRecsKey, const TBaleSums &Sums, bool WithTotals, int GinDestID = 0);

// The module figures the gin results window keeps.
enum TTrigger : int { trNone, trSeedKg, trSeedPrice, trMoteKg, trMotePrice, trTrashKg, trTrashPrice, trGinning };
struct TModuleEntry {
    double TotUnits = 0, TotCottonUnits = 0, UnitPriceLint = 0;
    double SeedKg = 0, SeedPricePerKg = 0, MoteKg = 0, MotePricePerKg = 0, TrashKg = 0, TrashPricePerKg = 0,
           GinningCostPerBale = 0;
};
struct TModuleFigures {
    double LintKg = 0, NetLintIncome = 0, AvgDiscounts = 0, AvgPremiums = 0, TurnOut = 0, NetValue = 0,
           NetValuePerKg = 0, TrashKg = 0;
    int BaleCount = 0;
};
// The figures of a module from its entry and bale sums; a trigger of none, seed or mote kilograms (when writing)
// works out the trash as what is left of the module weight, never below 0.
TModuleFigures ModuleFigures(const TModuleEntry &Entry, const TBaleSums &Sums, TTrigger Trigger, bool Writing);
// Writes the figures and the entry into the module's harvest record (the lint weight as a whole number).
void WriteModule(int HarvRecsKey, const TModuleEntry &Entry, const TModuleFigures &Figures);

// A module as the gin results window lists it: an actual harvest record of the paddock-year.
struct TModule {
    int HarvRecsKey = 0, PdkID = 0;
    QString Year, CropCode, Receipt, Gin;
    TDateTime TheDate = 0;
    TModuleEntry Entry;
};
// The actual harvest records of the paddock, season and crop, by module number, date and job.
QList<TModule> LoadModules(int PdkID, const QString &Year, const QString &CropCode);

// A bale as the window edits it.
struct TBale {
    int AutoRecID = 0; // 0: not stored yet
    QString BaleNumbers;
    std::array<QString, 5> Codes; // grade, colour, leaf, staple, strength
    int MicronID = 0;
    TBaleMoney Money;
    double NetIncome = 0;
};
// "GradeCode", "ColourCode", "LeafCode", "StapleCode", "StrengthCode".
QString CodeField(int Code);
// The category of a classing code (strength is the sixth category).
int CodeCategory(int Code);
QList<TBale> LoadBales(int HarvRecsKey);
// Stores the bale (a new one gets its row ID) with its net income worked out again.
void PostBale(int HarvRecsKey, TBale &Bale);
void DeleteBale(int AutoRecID);

// ---- Module averages

struct TAverages {
    double BasePrice = 0;
    std::array<double, CategoryCount> Discounts{}, Premiums{};
    double NetPrice() const; // base price plus every premium less every discount (the other discount too)
};
// The lint-weighted averages of the module's bales; all 0 when the bales weigh nothing.
TAverages LoadAverages(int HarvRecsKey);
// The modules the averages go to: the module, with AllOfPaddock every actual harvest record of the same paddock,
// season and crop; each once, in ascending order of the key as text.
QList<int> AveragesModules(int HarvRecsKey, bool AllOfPaddock);
// Sets the averages on every bale of the modules and their totals on the modules, in one transaction: a failure
// changes nothing and raises.
void SaveAverages(const QList<int> &Modules, const TAverages &Averages);

} // namespace CottonGinning
