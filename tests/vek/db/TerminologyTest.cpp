// The user's words in captions: farm and paddock words, viticulture and client-firm words, unit words of the
// measurement system, metric and imperial captions, and the other cost items.
#include "lib/ovdata/ConfigFiler.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/db/TerminologyFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/Country.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/AreaUnit.h"

using namespace Global;
using TerminologyTests::M;
using TerminologyTests::Terminology;

namespace {

// Captions are put through the rewriting functions and compared with hand-written results, under
// whatever state a test has set first. That state is shared by the functions under test: the
// measurement system, the farm and paddock words with their previous values, the vine-only switch,
// the livestock-unit label and the country. ApplyTerminology rewrites its argument and appends the
// marker M, so a caption that already carries M is treated differently from a fresh one. Caption
// tables go through Check, which tests both the text and the returned flag. The later tests call
// the unit, measurement-system and other-cost functions directly, and those return text without a
// marker.
struct TCase {
    const char *Form;
    QString Text;
    QString Expected; // equal to Text: unchanged, and False
};

// Runs each row through ApplyTerminology and checks two results at once. The expected flag is not
// stored but derived from the row: "&Edit" to "&Edit" demands False, "Pdk No." to "Block No." plus
// M demands True. A function that rewrites correctly but reports the wrong flag therefore fails
// too.
void Check(const QList<TCase> &Cases)
{
    for (const TCase &c : Cases) {
        // The call changes its argument in place, so it works on a copy; c.Text must stay as it
        // was for the flag comparison and the failure message.
        QString text = c.Text;
        const bool changed = ApplyTerminology(QLatin1String(c.Form), text);
        EXPECT_EQ(text, c.Expected) << c.Form << " [" << c.Text.toStdString() << "]";
        EXPECT_EQ(changed, c.Expected != c.Text) << c.Form << " [" << c.Text.toStdString() << "]";
    }
}

} // namespace

// The words in force here are Property for farm, Block for paddock and LU for the livestock unit,
// with metric units. The expectations depend on that start state, so a change to the fixture's
// words changes this whole table.
TEST_F(Terminology, MetricCaptionsWithTheUsersWords)
{
    // Terms match as whole words: "Farmer" stays, and in "Farming Paddocks" only the second word
    // changes. Case matters for some terms only, since "FARM" is replaced but "dse" is not.
    // "Income/Ha" is left alone even beside a cost, so "Costs/Ha and Income/Ha" changes in its
    // first half only, yet still gets the marker.
    Check({
        {"", "Paddock Details", "Block Details" + M},
        // Already rewritten: nothing more happens.
        {"", "Block Details" + M, "Block Details" + M},
        {"", "Paddock Details" + M, "Paddock Details" + M},
        // A term as accelerator word loses its accelerator; another word keeps it.
        {"", "&Paddocks", "Blocks" + M},
        {"", "&Edit Paddock", "&Edit Block" + M},
        {"", "E&dit Farm", "E&dit Property" + M},
        {"", "&Edit", "&Edit"},
        {"", "Farmer Details", "Farmer Details"},
        {"", "Farming Paddocks", "Farming Blocks" + M},
        {"", "FARM list", "Property list" + M},
        {"", "Pdk No.", "Block No." + M},
        {"", "Save && Close Farm", "Save && Close Property" + M},
        {"", "Farm & Paddock", "Property & Block" + M},
        {"", "Income/Ha", "Income/Ha"},
        {"", "Cost/Ha", "Cost/ha" + M},
        {"", "Costs/Ha and Income/Ha", "Cost/ha and Income/Ha" + M},
        {"", "Kg/Ha/mm", "kg/ha/mm" + M},
        {"", "Rate Per Ha", "Rate per ha" + M},
        {"", "Depth cm.", "Depth cm" + M},
        // The livestock-unit word, with case, not on the general settings form.
        {"", "DSE/Ha", "LU/ha" + M},
        {"TMoreGeneralSettingsForm", "DSE/Ha", "DSE/ha" + M},
        {"TMoreGeneralSettingsForm", "DSE", "DSE"},
        {"", "dse", "dse"},
        {"", "Livestock Unit", "LU" + M},
        // Not a vine-only dataset.
        {"", "Vintage Report", "Season Report" + M},
        {"", "Vintage" + M, "Season" + M},
        {"", "Crop Varieties", "Crop Varieties"},
        {"", "Plant Spacing", "Plant Spacing"},
        // No country: the national identification keeps its name.
        {"", "NLIS ID", "NLIS ID"},
        {"", "", ""},
    });
    // This variant takes no form name and returns the text instead of a flag. The plural has its
    // own word, Properties, and is not built by adding an s.
    EXPECT_EQ(ApplyTerminologyToText(QStringLiteral("Farms")), QString(QStringLiteral("Properties") + M));
    EXPECT_EQ(ApplyTerminologyToText(QStringLiteral("Farmer")), QStringLiteral("Farmer"));
    // The abbreviation follows the farm word: "Prop." goes with Property, while a later test gets
    // "Farm" once the word is Farm.
    EXPECT_EQ(FarmAbbreviation(), QStringLiteral("Prop."));
}

// The same kinds of caption as in the metric test, now with the unit words exchanged as well as
// the letter case.
TEST_F(Terminology, ImperialUnitWords)
{
    SetMetric(false);
    // Several units in one caption are replaced together: Kg/Ha/mm becomes lb/ac/pt. The exception
    // for "Income/Ha" holds here too, so it keeps its metric unit. "CostPerHa", written without
    // spaces or slash, gives the same "Cost/ac" as the spaced forms would suggest.
    Check({
        {"", "Kg/Ha", "lb/ac" + M},
        {"", "Kg/Ha/mm", "lb/ac/pt" + M},
        {"", "Income/Ha", "Income/Ha"},
        {"", "Yield Tonne/Ha", "Yield Ton/ac" + M},
        {"", "Rain mm.", "Rain pt." + M},
        {"", "Total Hectares", "Total Acres" + M},
        {"", "Per Hectare", "Per Acre" + M},
        {"", "Kilogram", "Pound" + M},
        {"", "Area Ha.", "Area ac." + M},
        {"", "Cost / Ha", "Cost / ac" + M},
        {"", "CostPerHa", "Cost/ac" + M},
    });
}

// Covers two vocabularies one after the other: the vine words of a vine-only dataset, then the
// seed mix words with the vine-only switch off again.
TEST_F(Terminology, VineOnlyDatasetsAndTheSeedMixFirm)
{
    SetVitOnly(true);
    // Form names make exceptions: "Crop Varieties" stays as it is on TfrmCropNames, and on
    // TAreaPanelForm "Plants" stays although the unit is still lowered to "ha". Marked text is not
    // always final, because "Season" plus M still turns into "Vintage" plus M. An unmarked
    // "Vintage" stays, the reverse of the dataset that is not vine-only, where it becomes
    // "Season".
    Check({
        {"", "Crop Monitoring", "Crop Monitoring"},
        {"", "Crop Varieties", "Variety Clones" + M},
        {"", "Un-Cropped Crops", "Un-Cropped Varieties" + M},
        {"TfrmCropNames", "Crop Varieties", "Crop Varieties"},
        {"tfrmcropnames", "Season", "Vintage" + M},
        {"", "Varieties" + M, "Varieties" + M},
        {"", "Season" + M, "Vintage" + M},
        {"", "Plants/Ha", "Vines/ha" + M},
        {"TAreaPanelForm", "Plants/Ha", "Plants/ha" + M},
        {"", "Plant~Spacing", "Vine~Spacing" + M},
        {"", "Leaf Test", "Petiole Test" + M},
        {"", "Vintage", "Vintage"},
    });
    // Switched off before the firm is set, so that the next table shows the seed mix words alone
    // and not a mixture with the vine words.
    SetVitOnly(false);
    Pemberlo(true);
    // Here TfrmCropNames gets no exception, and the marked "Varieties" is replaced as well. "Crop"
    // by itself is no term of this vocabulary.
    Check({
        {"", "Varieties" + M, "Seed Mixes" + M},
        {"TfrmCropNames", "Variety", "Seed Mix" + M},
        {"", "Crop", "Crop"},
    });
}

// A marked caption has already lost its original "Farm", so after a renaming it can only be found
// by the previous word. The test shows that the rewriting looks for the remembered words in marked
// text.
TEST_F(Terminology, RenamedWordsReachMarkedCaptions)
{
    // The values go by position: farm, paddock, farm plural, paddock plural. Only the farm words
    // differ from the fixture's, so "Block" in a caption must come through untouched.
    SetFarmPaddockTerms(
        {QStringLiteral("Station"), QStringLiteral("Block"), QStringLiteral("Stations"), QStringLiteral("Blocks")});
    // The first two rows start from the previous words, Property and Properties, and keep a single
    // marker. The last one is unmarked and goes straight from "Farm" to the new word.
    Check({
        {"", "Property List" + M, "Station List" + M},
        {"", "Properties of Block" + M, "Stations of Block" + M},
        {"", "Farm List", "Station List" + M},
    });
    // From here the current words count as the previous ones too, so there is nothing left to
    // translate and a marked "Station List" must report no change.
    RememberTermsAsPrevious();
    Check({{"", "Station List" + M, "Station List" + M}});
}

// The words are read from stored settings instead of being set directly. Each load function has to
// be called after its setting is written, since the captions use the loaded values.
TEST_F(Terminology, WordsComeFromTheSettingsAndTheCountryNamesTheIdentification)
{
    // Mode, user and databases are set before any setting is stored. Number 1 then holds the
    // paddock words, number 4 the livestock-unit label and the country.
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigUserName(QStringLiteral("admin"), true);
    ConfigFiler::SetConfigDatabase(1, QStringLiteral("VekLocal"));
    ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
    // Stored in lower case on purpose, so that the capitalised form, "Field", can be told from the
    // word as stored.
    ConfigFiler::SetConfigString(1, QStringLiteral("PaddockName"), QStringLiteral("field"));
    ConfigFiler::SetConfigString(1, QStringLiteral("PaddockNamePlural"), QStringLiteral("fields"));
    ConfigFiler::SetConfigString(4, QStringLiteral("DSEName"), QStringLiteral("SU"));
    // With false the previous words are left alone, so "Block" is still remembered. The later call
    // with true moves them on to "field".
    LoadFarmPaddockTerms(false);
    // The old words are remembered until the open captions are rewritten.
    EXPECT_EQ(PreviousFarmPaddockTerms().Paddock, QStringLiteral("Block"));
    // No farm word was stored here, so loading gives "Farm" and not the "Property" that was in
    // force before.
    EXPECT_EQ(FarmPaddockTerms().Farm, QStringLiteral("Farm"));
    EXPECT_EQ(FarmPaddockTermsCapitalised().Paddock, QStringLiteral("Field"));
    EXPECT_EQ(FarmPaddockTermsLower().PaddockPlural, QStringLiteral("fields"));
    EXPECT_EQ(FarmAbbreviation(), QStringLiteral("Farm"));
    LoadFarmPaddockTerms(true);
    EXPECT_EQ(PreviousFarmPaddockTerms().Paddock, QStringLiteral("field"));
    // The label is loaded separately from the farm and paddock words; without this call the next
    // caption would not yet show "SU".
    LoadLivestockUnitLabel();
    Check({{"", "Paddocks per DSE", "Fields per SU" + M}});

    dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO Countries (CountryID, Name, LocaleID) VALUES (1, 'A', 0)"));
    // The number matches the CountryID of the row just inserted, which has to exist before the
    // country object is created.
    ConfigFiler::SetConfigInteger(4, QStringLiteral("Country"), 1);
    // An ASSERT, because the captions that follow depend on the object being there.
    ASSERT_NE(Country::CreateCountryObject(), nullptr);
    Check({{"", "NLIS ID", "NAIT" + M}});
    EXPECT_EQ(GetPastureCoverCaption(), QStringLiteral("Pasture Cover"));
    // Freeing the object takes its wording away at once: the pasture caption goes from "Pasture
    // Cover" to "Food On Offer".
    Country::FreeCountryObject();
    EXPECT_EQ(GetPastureCoverCaption(), QStringLiteral("Food On Offer"));
}

TEST_F(Terminology, UnitCaptionsOfBothSystems)
{
    // Fixed here because "Total $" contains the currency string, which would otherwise depend on
    // the settings of the machine.
    SysUtils::FormatSettings().CurrencyString = QStringLiteral("$");
    // One row ties a caption function without parameters to its text in both systems, so a new
    // caption needs just one more row.
    struct TCaption {
        QString (*Function)();
        const char *Metric;
        const char *Imperial;
    };
    const TCaption cases[] = {
        {GetPerAreaFormat, "%s / ha", "%s / ac"},
        {GetPerAreaCaption, "per ha", "per ac"},
        {GetPerAreaLongCaption, "per Hectare", "per Acre"},
        {GetPerAreaSuffix, "/ha", "/ac"},
        {GetPerAreaSuffixSpaced, "/ ha", "/ ac"},
        {GetCurrencyPerAreaFormat, "%m / ha", "%m / ac"},
        {GetAreaUnitLongSingular, "Hectare", "Acre"},
        {GetAreaUnitShortName, "ha", "ac"},
        {GetAreaUnitShortNameDot, "ha.", "ac."},
        {GetAreaUnitInBrackets, "(ha)", "(ac)"},
        {GetDistanceUnitLongSingular, "Kilometre", "Mile"},
        {GetSmallMassUnitShortName, "g", "oz"},
        {GetSmallMassUnitLongName, "Grams", "Ounces"},
        {GetMassUnitWord, "Kilogram", "Pound"},
        {GetMassUnitShortName, "kg", "lb"},
        {GetMassUnitLongName, "Kilograms", "Pounds"},
        {GetTonneUnitShortName, "t", "tn"},
        {GetTonneUnitLongSingular, "Tonne", "Ton"},
        {GetTonneWord, "Tonne", "Ton"},
        {GetVolumeUnitShortName, "L", "Gal"},
        {GetVolumeUnitLongSingular, "Litre", "Gallon"},
        {GetVolumeUnitName, "Litres", "Gallons"},
        {GetKiloLitreUnitName, "KiloLitres", "Gallons"},
        {GetMegaLitreUnitName, "MegaLitres", "Gallons"},
        {GetRainUnitShortNameDot, "mm.", "pt."},
        {GetSmallLengthUnitShortName, "cm", "in"},
        {GetFineLengthUnitShortName, "mm", "in"},
        {GetLengthUnitShortName, "m", "ft"},
        {GetSeedAreaUnitLongSingular, "Sq. Metre", "Sq. Foot"},
        {GetSeedsPerAreaCaption, "Seeds / Sq. Metre", "Seeds / Sq. Foot"},
        {GetSeedsPerMassFormat, "kg Seeds / ha", "lb Seeds / ac"},
        {GetSmallMassPerCaption, "Grams per", "Ounces per"},
        {GetAreaPerLivestockUnitCaption, "ha / LU", "ac / LU"},
        {GetPerRainFormat, "%s / mm", "%s / pt"},
        {GetPerAreaPerRainFormat, "%s / ha / mm", "%s / ac / pt"},
        {GetPerAreaPerVolumeFormat, "%s / ha / ML", "%s / ac / Gal"},
        {GetMassPerAreaPerRainFormat, "%s kg / ha / mm", "%s lb / ac / pt"},
        {GetMassAreaRainUnits, "kg/ha/mm", "lb/ac/pt"},
        {GetMassPerAreaText, "kg Dry Matter / ha", "lb Dry Matter / ac"},
        {GetDryMatterPerAreaCaption, "kg Dry Matter / ha", "lb Dry Matter / ac"},
        {GetDryMatterPerAreaPerDayCaption, "kg Dry Matter / ha / Day", "lb Dry Matter / ac / Day"},
        {GetBalesPerAreaPerVolumeFormat, "%s Bales / ha / ML", "%s Bales / ac / Gal"},
        {GetPerMassUnitFormat, "%s / kg", "%s / lb"},
        {GetPerMassWordFormat, "%s / Kilogram", "%s / Pound"},
        {GetAveragePerMassFormat, "Avg. %s / Kilogram", "Avg. %s / Pound"},
        {GetPerAppliedVolumeCaption, "per Applied Litre", "per Applied Gallon"},
        {GetPerAppliedTonneCaption, "per Applied Tonnes", "per Applied Tons"},
        {GetPerDistanceCaption, "per Kilometer", "per Mile"},
        {GetTotalCostPerAreaFormat, "Total Cost / ha : %m", "Total Cost / ac : %m"},
        {GetTotalCurrencyCaption, "Total $", "Total $"},
        {GetSpeedUnitLabel, "Km/Hr", "mph"},
        {GetPressureUnitLabel, "kPa", "lb/Sq.'"},
        {GetCostPerAreaCaption, "Cost/ha", "Cost/ac"},
    };
    // The whole table runs once for each system. A function that kept its first answer would fail
    // in the second pass.
    for (bool metric : {true, false}) {
        SetMetric(metric);
        // The metric text labels a failure in both passes, so in the imperial pass it names the
        // row and not the expected value.
        for (const TCaption &c : cases)
            EXPECT_EQ(c.Function(), QLatin1String(metric ? c.Metric : c.Imperial)) << c.Metric;
    }
    // Without an area unit the per-area captions stay empty.
    dbRecs::FreeGlobalAreaUnitObject();
    // These functions must return an empty string rather than half a caption such as "Cost/".
    for (auto f : {GetPerAreaFormat, GetPerAreaCaption, GetCostPerAreaCaption, GetMassAreaRainUnits,
                   GetAreaPerLivestockUnitCaption, GetAreaUnitShortName})
        EXPECT_EQ(f(), QString());
    // Rewriting depends on the area unit too: without one, "Cost/Ha" comes back unchanged and
    // unmarked.
    EXPECT_EQ(ApplyTerminologyToText(QStringLiteral("Cost/Ha")), QStringLiteral("Cost/Ha"));
}

// TextToMeasurementSystem translates in both directions according to the current system, and adds
// no marker.
TEST_F(Terminology, MetricAndImperialWordsOfCaptions)
{
    SysUtils::FormatSettings().CurrencyString = QStringLiteral("$");
    // "Tonne" in the metric system must stay whole although it begins with "Ton". Matching is by
    // case, so "tonnes" is left alone while "Tonnes" becomes "Tons". The currency rows also change
    // the spacing: "$/Ha" gives "$ / ha".
    const struct {
        bool Metric;
        const char *Text;
        const char *Expected;
    } cases[] = {
        {true, "Tons per Ac", "Tonnes per Ha"},
        {true, "Tonne", "Tonne"},
        {true, "Gallons / Acre", "Litres / Hectare"},
        {true, "$/Ha", "$ / ha"},
        {true, "Miles, Gal.", "Kilometres, Ltr."},
        {false, "Tonnes per Ha", "Tons per Ac"},
        {false, "Tonne", "Ton"},
        {false, "Ha/Hour", "Ac/Hour"},
        {false, "Litres", "Gallons"},
        {false, "Hectares", "Acres"},
        {false, "$ / Ha", "$ / ac"},
        {false, "tonnes", "tonnes"},
    };
    for (const auto &c : cases) {
        SetMetric(c.Metric);
        EXPECT_EQ(TextToMeasurementSystem(QLatin1String(c.Text)), QLatin1String(c.Expected)) << c.Text;
    }
    // The last row left the imperial system on, and the field label below is to be turned into
    // metric words.
    SetMetric(true);
    TField *field = nullptr;
    // A null field has to be accepted without an exception.
    ObjectToMeasurementSystem(field);
    // The query only supplies a real field whose label can be set; its data plays no part.
    std::unique_ptr<TovQuery> query = dbUtil::OpenQuery(QStringLiteral("SELECT Pdk FROM PdkStats"));
    query->Fields()[0]->SetDisplayLabel(QStringLiteral("Yield Tons per Ac"));
    ObjectToMeasurementSystem(query->Fields()[0]);
    EXPECT_EQ(query->Fields()[0]->DisplayLabel(), QStringLiteral("Yield Tonnes per Ha"));
}

// The captions are loaded from the table and then kept, so each change to OtherCostItems is
// followed by a new load.
TEST_F(Terminology, OtherCostCaptionsNameTheOnlyItemOfAKind)
{
    LoadOtherCostItemCaptions();
    EXPECT_EQ(ApplyOtherCostTerms(QStringLiteral("Other Costs / Other Income")),
              QStringLiteral("Other Costs / Other Income"));
    // OtherCostType False is a cost and True an income. One cost and two incomes mean that "Rates"
    // can stand for all costs, while the income caption keeps its general name.
    Exec(QStringLiteral("INSERT INTO OtherCostItems (OtherCostID, OtherCostName, OtherCostType) VALUES "
                        "(1, 'Rates', False), (2, 'Agistment', True), (3, 'Leases', True)"));
    LoadOtherCostItemCaptions();
    EXPECT_EQ(GetOtherCostsCaption(), QStringLiteral("Rates"));
    EXPECT_EQ(GetOtherIncomeCaption(), QStringLiteral("Other Income"));
    EXPECT_EQ(ApplyOtherCostTerms(QStringLiteral("Other Costs / Other Income")),
              QStringLiteral("Rates / Other Income"));
    // The short spellings "Other1" and "OtherCost" are terms as well, but the lower-case "other
    // costs" is not.
    EXPECT_EQ(ApplyOtherCostTerms(QStringLiteral("Other1, OtherCost, other costs")),
              QStringLiteral("Rates, Rates, other costs"));
    // An unnamed item leaves the caption to the next one.
    Exec(QStringLiteral("DELETE FROM OtherCostItems"));
    Exec(QStringLiteral("INSERT INTO OtherCostItems (OtherCostID, OtherCostName, OtherCostType) VALUES "
                        "(1, '', False), (2, 'Rent', False), (3, 'Agistment', True)"));
    LoadOtherCostItemCaptions();
    EXPECT_EQ(GetOtherIncomeCaption(), QStringLiteral("Agistment"));
    EXPECT_EQ(GetOtherCostsCaption(), QStringLiteral("Rent"));
}
