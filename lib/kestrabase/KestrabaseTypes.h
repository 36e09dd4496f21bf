#pragma once
// The chemical database's vocabulary: the enumerations that cross its interface, their sets, and the bit masks
// those sets travel as where they are stored or handed on (bit n stands for ordinal n; operating modes, return
// codes, company codes and industry types fill one byte, chemical types two).

#include <cstdint>
#include <set>

enum TKestrabaseOperatingMode { cdSharedData, cdStandAlone, cdSelectItem, cdSelectProperties, cdCreateImportLogFile };
enum TKestrabaseReturnCode { cdrtCanceled, cdrtOkay, cdrtItemSelected, cdrtPropertiesSelected };
enum TKestrabaseCompanyCode { cdccAny, cdccMerado, cdccInfoPest };
enum TKestrabaseIndustryType { cditAny, cditViticulture, cditBroadAcre };
enum TKestrabaseChemType {
    cdctAny,
    cdctDefoliants,
    cdctRegulators,
    cdctHerbicides,
    cdctInsecticides,
    cdctFungicides,
    cdctWettingAgents,
    cdctAdjuvants,
    cdctSprayOils,
    cdctSeedDressings,
    cdctNutrients,
    cdctAttractants,
    cdctOrganics,
    cdctFertilisers,
    cdctVeterinaryTreatments,
    cdctRodenticides
};
enum TKestrabaseTargetType {
    cdttAny,
    cdttBlackSpot,
    cdttBotrytis,
    cdttDownyMildew,
    cdttPowderyMildew,
    cdttLBAM,
    cdttMealybug
};

using TKestrabaseOperatingModes = std::set<TKestrabaseOperatingMode>;
using TKestrabaseReturnCodes = std::set<TKestrabaseReturnCode>;
using TKestrabaseCompanyCodes = std::set<TKestrabaseCompanyCode>;
using TKestrabaseIndustryTypes = std::set<TKestrabaseIndustryType>;
using TKestrabaseChemTypes = std::set<TKestrabaseChemType>;

// The message box's kinds and text alignments, under both of the library's names.
enum TKestrabaseMessageType { pmWarning, pmError, pmNone, pmDelete, pmConfirm, pminfo };
enum TpmAlignment { pmLeft, pmRight, pmCenter };
enum TSystemMessageType { smWarning, smError, smNone, smDelete, smConfirm, smInfo };
enum TSystemMessageAlign { smLeft, smRight, smCenter };

namespace KestrabaseTypes {

// The highest ordinal of each enumeration, for the conversions below.
template <typename E> constexpr int LastOrdinal();
template <> constexpr int LastOrdinal<TKestrabaseOperatingMode>() { return cdCreateImportLogFile; }
template <> constexpr int LastOrdinal<TKestrabaseReturnCode>() { return cdrtPropertiesSelected; }
template <> constexpr int LastOrdinal<TKestrabaseCompanyCode>() { return cdccInfoPest; }
template <> constexpr int LastOrdinal<TKestrabaseIndustryType>() { return cditBroadAcre; }
template <> constexpr int LastOrdinal<TKestrabaseChemType>() { return cdctRodenticides; }

// A set as its mask: bit n for ordinal n.
template <typename E> std::uint16_t ToBits(const std::set<E> &Set)
{
    std::uint16_t bits = 0;
    for (E member : Set)
        bits = std::uint16_t(bits | (1u << unsigned(member)));
    return bits;
}

// A mask as its set; bits beyond the enumeration's members are ignored.
template <typename E> std::set<E> FromBits(std::uint16_t Bits)
{
    std::set<E> set;
    for (int i = 0; i <= LastOrdinal<E>(); ++i)
        if (Bits & (1u << unsigned(i)))
            set.insert(E(i));
    return set;
}

} // namespace KestrabaseTypes
