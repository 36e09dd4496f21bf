#pragma once

#include "vek/base/Registry.h"
// The installation's edition and module flags, read at start-up from "VEKExe.config" beside the program, with
// the flags derived from them; published as "Feature..." registry values for the system's other programs and
// as "Ver..." settings in the client database.

#include "vek/db/Context.h"
#include <QString>

#include <QByteArray>

#include <array>
#include <functional>

namespace Version {

struct TVersionFlags {
    bool UseViticulture = false;
    bool UseTalmerend = false;
    bool UseCropOnly = false;
    bool UseStandard = false;
    bool UseKZQ = false;
    bool UseEnterprise = false;
    bool EnterpriseOrMidTier = false;
    bool LiteEdition = false;
    bool Mapping = true;
    bool UsePrecisionMaps = true;
    // Kept as two flags, set and cleared together.
    bool UseLivestock = false;
    bool LivestockEdition = false;
    bool UseSA = false;
    bool LivestockWithAnimals = false;
    bool UseMultiClient = false;
    bool UseNet = false;
    bool Network1 = false;
    bool Network2 = false;
    bool UseHarvestTests = false;
    bool UseMacadamia = false;
    bool UseDataMerging = false;
    bool UseCentral = false;
    bool BureauClient = false;
    bool UseCapitalPaddocks = false;
    bool UseConsumableInterfacing = false;
    bool Horticulture = false;
    bool VitiSpecific = false;
    bool SecondViticultureEdition = false;
    // 0 general, 2 cropping or viticulture editions, 3 lite.
    int ExeTarget = 0;
    // 0 to 3; only with the enterprise or mid-tier edition.
    int AccessMode = 0;
    bool RemoteActive = false;
    // 0 none, 1 remote, 2 server.
    int RemoteMode = 0;
};

// The program-wide flags.
TVersionFlags &Flags();
// The crop-only edition without viticulture.
inline bool Sedrowick()
{
    return Flags().UseCropOnly && !Flags().UseViticulture;
}

// The crop-only or viticulture editions.
inline bool CropOnlyEdition()
{
    return Flags().UseCropOnly || Flags().UseViticulture;
}

// The client firms with special reports and settings, in the order their names are looked for.
inline constexpr int CompanyCount = 9;
extern const std::array<const char *, CompanyCount> CompanyNames;
// One flag per firm; set by the company settings, reset whenever the configuration file is read.
std::array<bool, CompanyCount> &CompanyFlags();
void ResetCompanySettings();
// The flag of the firm by its name in CompanyNames; an unknown name reads False and is never stored.
bool CompanyFlag(const char *Name);
void SetCompanyFlag(const char *Name, bool Value);

// Program settings published with the features.
inline int &AreaSelectionMode = AppContext::Current.Settings.AreaSelectionMode;
inline int &PaddockCostsAllocationMode = AppContext::Current.Settings.PaddockCostsAllocationMode;
inline int &PaddockYearViewListMode = AppContext::Current.Settings.PaddockYearViewListMode;

inline const QString ConfigFileName = QStringLiteral("VEKExe.config");
inline const QString ProgramVersion = QStringLiteral("7.2.9");
inline const QString VersionDate = QStringLiteral("9/07/2012");

// Reads the configuration file from the program folder and sets the flags. A missing file leaves the start
// values; a malformed one raises the parser's error. A file whose root element is not closed is closed in
// memory (and saved back when the program folder can be written).
void ExtractVersionInfo();
// Saves the closed configuration text back; true when it was written. Tests put one in that fails; nullptr
// puts the file writer back.
struct TConfigSaver : std::function<bool(const QString &FileName, const QByteArray &Text)> {
    using function::function;
    using function::operator=;
};

// "Feature..." values under HKEY_LOCAL_MACHINE "\Software\Olvenmar\VEK\"; errors are ignored.
void WriteFeaturesIntoRegistry();
// Replaces the "Ver..." settings of the main database (location 6); errors are ignored.
void WriteVersionInfoToConfig();

} // namespace Version
