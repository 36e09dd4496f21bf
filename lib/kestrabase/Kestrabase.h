#pragma once
// The chemical database package as the program sees it: the filter enumerations it passes to the package, and
// the package's library file, whose presence in the program folder tells whether the chemical database can be
// used. On this system the library is "libvek_kestrabase.so", built beside the program.

#include <QString>

#include <set>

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
using TKestrabaseCompanyCodes = std::set<TKestrabaseCompanyCode>;
using TKestrabaseIndustryTypes = std::set<TKestrabaseIndustryType>;
using TKestrabaseChemTypes = std::set<TKestrabaseChemType>;

namespace Kestrabase {

// The library file's name in the program folder.
QString LibraryFileName();
// Folder (ending in "/") + LibraryFileName().
QString LibraryFilePath(const QString &ProgramFolder);
bool LibraryPresent(const QString &ProgramFolder);
// The lowest company code of a filter; cdccAny when the filter is empty.
TKestrabaseCompanyCode LowestCompanyCode(const TKestrabaseCompanyCodes &Codes);

} // namespace Kestrabase
