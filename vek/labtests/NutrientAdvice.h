#pragma once
// Vineyard nutrient advice from a petiole (leaf) test record: the laboratory result of a nutrient is classed
// against the range table, combined with the grower's answers and the block's crop, and the chosen advice codes
// pick texts from the advice table. The rules of every nutrient are rows of one table read by one evaluator.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace NutrientAdvice {

// The advice nutrient numbers of the ten groups, by the Advice buttons' tags 0-9.
constexpr int Phosphorus = 203, Boron = 192, Magnesium = 198, Manganese = 199, Zinc = 210, Iron = 197, Copper = 195,
              Potassium = 205, Chloride = 194, Nitrogen = 202;
int NutrientOfTag(int Tag); // 0 for an unknown tag

// The soil measures of the range table.
inline const char *const SoilAcid = "SoilAcid", *const ExtractPot = "ExtractPot", *const AcNitrogen = "AcNitrogen";

// The stored answers of a leaf record.
struct TAnswers {
    QVariant PHLevel, ExtractablePotassium, ActualNitrogen, ClimateIndex, StateIndex;
    bool PhosphorusSYMPTOMS = false, PhosphorusHISTORYOK = false, PhosphorusTESTSOK = false;
    bool BoronSOILTREAT = false, BoronFoliarSpray = false, BoronSYMPTOMS = false;
    bool MagnesiumSYMPTOMS = false, ManganeseSPRAYED = false, ManganeseSYMPTOMS = false, ZincSPRAYED = false;
    bool IronSYMPTOMS = false, CopperSprayed = false, PotassiumEARLYSYMPTOMS = false, PotassiumVERAISSYMPTOMS = false;
    bool ChlorideSYMPTOMS = false;
};

// The answers' yes/no fields, by their column names in the leaf record.
const std::vector<std::pair<const char *, bool TAnswers::*>> &AnswerFlags();

// The leaf record: the fields printed and used to find the crop, with the answers.
struct TLeafRecord {
    int JobNo = 0, PdkID = 0, GrowthID = 0;
    QString Year, CropCode, Site;
    TAnswers Answers;
};
// Reads the record; nullopt without a row.
std::optional<TLeafRecord> ReadLeafRecord(int JobNo);
// Writes the answers to the record in one statement; errors propagate and leave the row as it was.
void SaveAnswers(int JobNo, const TAnswers &Answers);

// The perennial crop of a record; a field is Null when the row is missing, lacks it, or it is null or empty.
struct TCropInfo {
    QVariantMap Fields;
    QVariant Get(const QString &Name) const;
    QString Text(const QString &Name) const { return Get(Name).toString(); }
};
TCropInfo ReadCropInfo(int PdkID, const QString &Year, const QString &CropCode);

// The smallest lower and largest upper bound of a soil measure's rows (any range type); 0 and 0 without rows.
std::pair<double, double> GetNutrientValueRange(const QString &Measure);
// The valid range of a nutrient's petiole values for a range type; "0" and "1000" without rows.
std::pair<QString, QString> NutrientRangeTexts(int NutrientID, const QString &RangeType);
// The class of a value: rows of the nutrient number or of the measure name, of the range type, holding the value;
// the one with the smallest upper bound wins; empty when none.
QString LookupOutcome(int NutrientID, const QString &Measure, const QString &RangeType, double Value);
// "PinotNoir", "RedGlobe" or "Ramsey" when the crop's name, variety, clone and rootstock mention one, else "Normal".
QString GetRangeType(const TCropInfo &Crop);
// A number as the messages show it: no thousands separator, at most two decimals.
QString FormatLevel(double Value);
// The text read as a number; Fallback when it is not one.
double NumberOr(const QString &Text, double Fallback);

// What the rules read besides the petiole class.
struct TFacts {
    TAnswers Answers;
    TCropInfo Crop;
    QString PHText, PotassiumText, NitrogenText; // the boxes' texts
    bool HotClimate = false;                      // climate list not on "Mild or Cool"
    bool StateWA = false;                         // state list shows "WA"
    enum TWish { More, Same, Less } Wish = More;
};
// The codes the rules select for a nutrient and class, sorted as text.
QStringList AdviceCodes(int NutrientID, const QString &Class, const TFacts &Facts);
// Codes sorted character by character ("11" < "110" < "12").
void SortCodes(QStringList &Codes);
// The advice texts of the codes in their order, separated by an empty line, trimmed.
QString AdviceText(int NutrientID, const QStringList &Codes);

// The printed lines: wrapped at 130 columns between separator lines of 120 "-".
QStringList PrintLines(const QString &Caption, const QString &When, const TLeafRecord &Record, const QString &Area,
                       const QString &Phenology, const QString &Advice);
QStringList WrapText(const QString &Text, int Width);
// The area text from the crop: farm, paddock, crop, variety, clone and area with its unit.
QString AreaText(const TCropInfo &Crop, const QString &AreaUnit);
// The soil measure's value kept within its range: below, above or an empty box takes the range minimum.
QVariant ForcedIntoRange(const QVariant &Stored, bool BoxEmpty, const std::pair<double, double> &Range);
// The position of the client's state ("S.A." reads "SA") among the state items; -1 when not found.
int StateIndexOf(const QString &ClientState);
const QStringList &StateItems();

} // namespace NutrientAdvice
