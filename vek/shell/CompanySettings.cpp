/*
 * Sets the company switches from the default client's name, then loads the livestock terms and
 * flags that depend on them. The switches come first because IsQuvo() selects which terms are read
 * and whether the livestock flags are forced on. Other units reach SetCompanySettings through two
 * registry entries, one passing option bits and one, for client switching, passing none.
 */
#include "vek/shell/CompanySettings.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/Registry.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/Validation.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

namespace CompanySettings {
namespace {

const QString kRoutine = QStringLiteral("CompanySettings.SetCompanySettings()");
bool Contains(const QString &Name, const char *Text)
{
    // Matches anywhere in the name and ignores case, so "Quvo", "QUVO" and "North Quvo" all count.
    return Name.contains(QLatin1String(Text), Qt::CaseInsensitive);
}

// Written in memory and in the global setting of the same name.
void ForceLivestockFlag(bool &Flag, const char *Key, int Location = 4)
{
    // Storing the value as well means a later read of the same key and location also finds true.
    Flag = true;
    ConfigFiler::SetConfigBoolean(Location, QString::fromLatin1(Key), true);
}

} // namespace

QString SetCompanySettingsOptionsText(TSetCompanySettingsOptions Options)
{
    return MultiClient::OptionSetText(Options.Bits(), {"scsoOverride", "scsoNoConfigFilerLookups"});
}

void SetCompanySettings(TSetCompanySettingsOptions Options)
{
    dbUtil::DebugLog(kRoutine, QStringLiteral("Start"));
    Global::BeginBusyCursor();
    try {
        dbUtil::DebugLogLine(QStringLiteral("Set Company Settings Options : ") + SetCompanySettingsOptionsText(Options));
        InitKestrabaseCompanyCodes();
        const Version::TVersionFlags &flags = Version::Flags();
        const bool cropOnly = flags.UseCropOnly;
        const bool cropDiary = flags.LiteEdition;
        // With scsoOverride the switches keep their present values and the client name is not
        // looked at.
        if (!Options.Contains(scsoOverride)) {
            const QString name = Global::GetDefaultClientName();
            SetCompanySwitch(csTolvane, Contains(name, "Tolvane"));
            // This switch includes its own current state, so once on it stays on here whatever the
            // name; the other three are worked out afresh from the name.
            SetCompanySwitch(csOrbanvale, IsOrbanvale() || Contains(name, "Orbanvale"));
            SetCompanySwitch(csQexaril, Contains(name, "Qexaril"));
            SetCompanySwitch(csQuvo, !cropOnly && !cropDiary && Contains(name, "Quvo"));
        }
        if (!cropOnly && !Options.Contains(scsoNoConfigFilerLookups)) {
            ProgramOptions::TProgramFlags &sw = ProgramOptions::Flags();
            if (flags.UseLivestock) {
                TLivestockTerms &t = LivestockTerms();
                // This branch reads only the two wordings. The prefix, registration number and
                // start number keep their earlier values, and the defaults differ: "SAN" here,
                // "SMA" in the other branch.
                if (IsQuvo()) {
                    t.LSLongSAN = ConfigFiler::GetConfigString(4, QStringLiteral("LSLongSAN"),
                                                               QStringLiteral("Stock Advice Notice"));
                    t.LSShortSAN = ConfigFiler::GetConfigString(4, QStringLiteral("LSShortSAN"), QStringLiteral("SAN"));
                } else {
                    t.LSLongSAN = ConfigFiler::GetConfigString(4, QStringLiteral("LSLongSAN"),
                                                               QStringLiteral("Stock Movement Advice"));
                    t.LSShortSAN = ConfigFiler::GetConfigString(4, QStringLiteral("LSShortSAN"), QStringLiteral("SMA"));
                    t.LSSANPrefix =
                        ConfigFiler::GetConfigString(4, QStringLiteral("LSSANPrefix"), QStringLiteral("VUR"));
                    t.LSCCRegNo = ConfigFiler::GetConfigString(4, QStringLiteral("LSCCRegNo"), QString());
                    t.LSSANStart = ConfigFiler::GetConfigInteger(4, QStringLiteral("LSSANStart"), 1);
                }
                BrowseSupport::ClientFlags().StockAdviceNoticeWord = t.LSLongSAN;
                sw.CattleStation = ConfigFiler::GetConfigBoolean(4, QStringLiteral("CattleStation"), false);
            }
            // Must follow the read of CattleStation above, which would otherwise replace the
            // forced value in memory. It stands outside the UseLivestock test, so the flags are
            // forced without that edition flag too.
            if (IsQuvo()) {
                ForceLivestockFlag(sw.CattleStation, "CattleStation");
                ForceLivestockFlag(sw.LSAgistAway, "LSAgistAway");
                ForceLivestockFlag(sw.LSAgistIn, "LSAgistIn");
                ForceLivestockFlag(sw.LSTransfers, "LSTransfers");
                // The option loading reads this one at location 3.
                ForceLivestockFlag(sw.LSBreeding, "LSBreeding", 3);
            }
        }
    } catch (const std::exception &) {
        dbUtil::DebugLogLine(AppHooks::ExceptionMessage(std::current_exception()));
        // The busy cursor ends before the error is shown, so the user does not face the message
        // with a busy cursor. The exception stops here, and settings changed before it remain
        // changed.
        Global::EndBusyCursor();
        dbUtil::DebugLog(kRoutine, QStringLiteral("End"));
        Errors::ShowErrorTrap(std::current_exception(), kRoutine);
        return;
    }
    Global::EndBusyCursor();
    dbUtil::DebugLog(kRoutine, QStringLiteral("End"));
}

void RegisterCompanySettingsHandler()
{
    // The handler's plain integer is cut to 16 bits and read as the option set, so 0 means a full
    // run.
    Registry::Entry<dBLists::TCompanySettingsHandler>() = [](int Option) {
        SetCompanySettings(TSetCompanySettingsOptions::FromBits(std::uint16_t(Option)));
    };
    // An empty option set makes a client switch work out the company switches again and reread the
    // stored terms.
    Registry::Entry<MultiClient::TSwitchScreens>().SetCompanySettings = [] { SetCompanySettings({}); };
}

} // namespace CompanySettings
