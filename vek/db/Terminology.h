#pragma once
// The global helper module, continued: the user's own words in captions. Captions are written in the built-in
// vocabulary (Paddock, Farm, Crop, Kg, Ha, DSE ...); ApplyTerminology rewrites them into the user's farm and
// paddock words, the viticulture words of vine-only datasets, the client firm's words, and the unit words of the
// measurement system. A rewritten caption carries the marker (a non-breaking space) so that it is never rewritten
// twice; only a rename of the farm and paddock words reaches a marked caption again.
//
// The unit-caption functions give the unit words and formats reports and entry panels put into their captions;
// those that need the program's area unit return an empty text while there is none. The rewriting of controls is
// in vek/db/widgets/TerminologyWidgets.h.

#include <QString>

class TField;

namespace Global {

// Appended to every caption ApplyTerminology rewrote.
inline constexpr QChar TerminologyMarker = QChar(0xA0);

// ---- The user's farm and paddock words
struct TFarmPaddockTerms {
    QString Farm, Paddock, FarmPlural, PaddockPlural;
};
// The words as loaded, their lower-case and capitalised forms, and those in force when captions were last
// rewritten.
const TFarmPaddockTerms &FarmPaddockTerms();
const TFarmPaddockTerms &FarmPaddockTermsLower();
const TFarmPaddockTerms &FarmPaddockTermsCapitalised();
const TFarmPaddockTerms &PreviousFarmPaddockTerms();
// The first four characters of the farm word, with "." when the word is longer.
QString FarmAbbreviation();
// Sets the four words (as the settings screen does before it rewrites the open forms) and derives the forms.
void SetFarmPaddockTerms(const TFarmPaddockTerms &Terms);
// The four words from settings location 1 ("FarmName", "PaddockName", "FarmNamePlural", "PaddockNamePlural").
void LoadFarmPaddockTerms(bool AlsoAsPrevious);
void RememberTermsAsPrevious();
void DeriveFarmPaddockTermForms();

// ---- Other words the rewriting depends on
// The livestock-unit word (settings location 4 "DSEName", default "LU"), kept by the main window.
QString LivestockUnitLabel();
// The stocking-rate heading of area per livestock unit: the short area unit, " / " and the livestock-unit term;
// empty without an area unit.
QString GetAreaPerLUCaption();
void SetLivestockUnitLabel(const QString &Label);
void LoadLivestockUnitLabel();
// The viticulture-only dataset flag, set by the main window when a client is opened.
bool VitOnly();
void SetVitOnly(bool Value);

// ---- Rewriting
// Rewrites Text for the form of class FormName (may be empty); True when Text changed.
bool ApplyTerminology(const QString &FormName, QString &Text);
// Text rewritten with no form name; Text itself when nothing changed.
QString ApplyTerminologyToText(const QString &Text);

// ---- Metric and imperial words
// One caption converted to the current measurement system.
QString TextToMeasurementSystem(const QString &Text);
// A field's display label.
void ObjectToMeasurementSystem(TField *Field);

// ---- The other cost and other income items
// Reads OtherCostItems; a caption holds a name only when exactly one item of its kind has one.
void LoadOtherCostItemCaptions();
QString GetOtherCostsCaption();
QString GetOtherIncomeCaption();
QString ApplyOtherCostTerms(const QString &Text);
void ApplyOtherCostTermsToComponent(TField *Field);

// ---- Unit captions of the current measurement system
QString GetPerAreaFormat();
QString GetPerAreaCaption();
QString GetPerAreaLongCaption();
QString GetPerAreaSuffix();
QString GetPerAreaSuffixSpaced();
QString GetCurrencyPerAreaFormat();
QString GetAreaUnitLongSingular();
QString GetAreaUnitShortName();
QString GetAreaUnitShortNameDot();
QString GetAreaUnitInBrackets();
QString GetDistanceUnitLongSingular();
QString GetSmallMassUnitShortName();
QString GetSmallMassUnitLongName();
QString GetMassUnitWord();
QString GetMassUnitShortName();
QString GetMassUnitLongName();
QString GetTonneUnitShortName();
QString GetTonneUnitLongSingular();
QString GetTonneWord();
QString GetVolumeUnitShortName();
QString GetVolumeUnitLongSingular();
QString GetVolumeUnitName();
QString GetKiloLitreUnitName();
QString GetMegaLitreUnitName();
QString GetRainUnitShortNameDot();
// "mm" (or the imperial rain unit's short name).
QString GetRainUnitShortName();
QString GetSmallLengthUnitShortName();
QString GetFineLengthUnitShortName();
QString GetLengthUnitShortName();
QString GetSeedAreaUnitLongSingular();
QString GetSeedsPerAreaCaption();
QString GetSeedsPerMassFormat();
QString GetSmallMassPerCaption();
QString GetAreaPerLivestockUnitCaption();
QString GetPerRainFormat();
QString GetPerAreaPerRainFormat();
QString GetPerAreaPerVolumeFormat();
QString GetMassPerAreaPerRainFormat();
// "kg Dry Matter / ha" (or pounds and acres): the feed-on-offer unit; empty without an area unit.
QString GetMassPerAreaText();
QString GetMassAreaRainUnits();
QString GetDryMatterPerAreaCaption();
QString GetDryMatterPerAreaPerDayCaption();
QString GetBalesPerAreaPerVolumeFormat();
QString GetPerMassUnitFormat();
QString GetPerMassWordFormat();
QString GetAveragePerMassFormat();
QString GetPerAppliedVolumeCaption();
QString GetPerAppliedTonneCaption();
QString GetPerDistanceCaption();
QString GetTotalCostPerAreaFormat();
QString GetTotalCurrencyCaption();
QString GetSpeedUnitLabel();
QString GetPressureUnitLabel();
QString GetCostPerAreaCaption();
QString GetPastureCoverCaption();

} // namespace Global
