// The company switches derived from the business name, the livestock terms and features that follow, and the
// chemical database's company-code filter, over a register and settings made from schema/.
#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/db/GlobalFixture.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/CompanySettings.h"
#include "vek/db/Settings.h"

using namespace CompanySettings;

namespace {

// Fixture for code whose results live in process-wide state: company switches, livestock terms,
// program flags and client flags are set by calls and read back through accessors, so each test
// starts from tables made in SetUp and hands back cleared values in TearDown.
class Company : public TGlobalFixture {
protected:
    void SetUp() override
    {
        TGlobalFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigUserName(QStringLiteral("admin"), true);
        // Numbers 1 and 3 share VekLocal while 4 goes to VEKCBLocal. A key written under 4
        // therefore lands in the Config table of VEKCBLocal, which is why the tests below name
        // that database when they empty or count those settings.
        ConfigFiler::SetConfigDatabase(1, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
        // Business() only updates the row with ID 1, so the row has to exist first; without it the
        // UPDATE would change nothing and every name would read as missing.
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildType) VALUES (1, 'Main', 'CLIENT')"),
             QStringLiteral("VEKCBLocal"));
    }
    void TearDown() override
    {
        // These values outlive the fixture object, so a switch or flag left on here would change
        // the starting point of the next test. The base TearDown comes last, after the state that
        // sits on top of it is gone.
        ClearCompanySwitches();
        ResetCompanySettingsState();
        BrowseSupport::ModuleSwitches() = {};
        ProgramOptions::Flags() = {};
        BrowseSupport::ClientFlags() = {};
        Global::SetVitOnly(false);
        TGlobalFixture::TearDown();
    }
    void Business(const QString &Name)
    {
        // QuoteSQLString supplies the quotes itself, so the placeholder stands bare in the
        // statement.
        Exec(QStringLiteral("UPDATE ClientBudget SET ChildName = %1 WHERE ID = 1").arg(dbUtil::QuoteSQLString(Name)),
             QStringLiteral("VEKCBLocal"));
    }
    QString Switches() const
    {
        QString s;
        // The order must match the order[] array in the first test, because a case's digits are
        // set by position there and compared by position here. "0100000" means that Orbanvale
        // alone is on.
        for (bool on : {IsQuvo(), IsOrbanvale(), IsQexaril(), IsPemberlo(), IsWendmoor(), IsVantrelGroup(), IsTolvane()})
            s += on ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // The "-" default keeps a key that was never written apart from one stored as "0" or as empty
    // text.
    QString Global4(const char *Key) { return ConfigFiler::GetConfigString(4, QString::fromLatin1(Key), QStringLiteral("-")); }
};

} // namespace

TEST_F(Company, TheBusinessNameDecidesTheNameBasedSwitches)
{
    struct Case {
        const char *what;
        QString name;
        bool cropOnly;
        TSetCompanySettingsOptions options;
        // One digit per switch, set before the call and expected after it. For example "1010001"
        // starts with Quvo, Qexaril and Tolvane on.
        QString before, after; // Quvo Orbanvale Qexaril Pemberlo Wendmoor Vantrel Tolvane
    };
    // With the name "Other", "1010001" becomes "0000000" but "0100000" and "0001110" stay as they
    // were. So the name writes Quvo, Qexaril and Tolvane both ways, can turn Orbanvale on but not
    // off, and leaves Pemberlo, Wendmoor and Vantrel alone.
    const Case cases[] = {
        {"Quvo anywhere, any case", "north QUVO stations", false, {}, "0000000", "1000000"},
        {"crop-only edition", "Quvo Stations", true, {}, "0000000", "0000000"},
        {"qexaril in lower case", "the qexaril maltings", false, {}, "0000000", "0010000"},
        {"Tolvane", "Tolvane Research", false, {}, "0000000", "0000001"},
        {"Orbanvale is only ever turned on", "Other", false, {}, "0100000", "0100000"},
        {"the other name switches follow the name", "Other", false, {}, "1010001", "0000000"},
        {"hand-set switches stay", "Other", false, {}, "0001110", "0001110"},
        {"override reads no name", "Quvo", false, {scsoOverride}, "0011000", "0011000"},
        {"no settings lookups still tests the name", "Quvo", false, {scsoNoConfigFilerLookups}, "0000000", "1000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Business(c.name);
        // Written for every case, since the crop-only flag keeps Quvo off even when the name
        // matches and would otherwise carry over into the next case.
        Version::Flags().UseCropOnly = c.cropOnly;
        const TCompanySwitch order[] = {csQuvo, csOrbanvale, csQexaril, csPemberlo, csWendmoor, csVantrelGroup, csTolvane};
        // All seven switches are written, the zeros too, so nothing from the previous case is left
        // standing.
        for (int i = 0; i < 7; ++i)
            SetCompanySwitch(order[i], c.before[i] == QLatin1Char('1'));
        SetCompanySettings(c.options);
        EXPECT_EQ(Switches(), c.after);
    }
    // A missing client 1 reads as an empty name.
    Exec(QStringLiteral("DELETE FROM ClientBudget"), QStringLiteral("VEKCBLocal"));
    // With the crop-only flag off, the empty name is the one reason left for Quvo to go off.
    Version::Flags().UseCropOnly = false;
    SetCompanySwitch(csQuvo, true);
    SetCompanySwitch(csOrbanvale, true);
    SetCompanySettings({});
    EXPECT_EQ(Switches(), QStringLiteral("0100000"));
    EXPECT_TRUE(Shell.Traps.isEmpty());

    ClearCompanySwitches();
    EXPECT_EQ(Switches(), QStringLiteral("0000000"));
    EXPECT_EQ(SetCompanySettingsOptionsText({}), QStringLiteral("None"));
    // 7 sets bits 0, 1 and 2. The first two have names; bit 2 has none and is shown by its number
    // instead of being dropped.
    EXPECT_EQ(SetCompanySettingsOptionsText(TSetCompanySettingsOptions::FromBits(7)),
              QStringLiteral("scsoOverride, scsoNoConfigFilerLookups, Unknown Option (2)"));
}

TEST_F(Company, QuvoWithLivestockForcesTheLivestockFeaturesAndItsTerms)
{
    // Set before SetCompanySettings runs, because the forced features checked below belong to Quvo
    // together with livestock.
    Version::Flags().UseLivestock = true;
    Business(QStringLiteral("Quvo Pastoral"));
    // Does double duty: the Quvo run must ignore this stored prefix and give "VUR", and the Smith
    // run further down must pick up the same "ABC".
    ConfigFiler::SetConfigString(4, QStringLiteral("LSSANPrefix"), QStringLiteral("ABC"));
    SetCompanySettings({});
    // A reference, not a copy: the checks after the second SetCompanySettings call read the new
    // terms through it.
    const TLivestockTerms &t = LivestockTerms();
    EXPECT_EQ(t.LSLongSAN, QStringLiteral("Stock Advice Notice"));
    EXPECT_EQ(t.LSShortSAN, QStringLiteral("SAN"));
    // Quvo reads only the two names.
    EXPECT_EQ(t.LSSANPrefix, QStringLiteral("VUR"));
    const ProgramOptions::TProgramFlags &sw = ProgramOptions::Flags();
    EXPECT_TRUE(sw.CattleStation && sw.LSAgistAway && sw.LSAgistIn && sw.LSTransfers && sw.LSBreeding);
    for (const char *key : {"CattleStation", "LSAgistAway", "LSAgistIn", "LSTransfers"})
        EXPECT_EQ(Global4(key), QStringLiteral("1")) << key;
    // LSBreeding is kept where the option loading reads it, so the forced value survives the next loading.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("LSBreeding"), false));
    EXPECT_EQ(BrowseSupport::ClientFlags().StockAdviceNoticeWord, QStringLiteral("Stock Advice Notice"));

    // Another business reads its own terms, with the other defaults; CattleStation comes from its setting.
    ClearCompanySwitches();
    // The Quvo run forced these flags on. They are cleared here so that the false values expected
    // below come from the Smith run and not from leftovers.
    ProgramOptions::Flags() = {};
    Business(QStringLiteral("Smith"));
    ConfigFiler::SetConfigString(4, QStringLiteral("LSSANStart"), QStringLiteral("40"));
    // The Quvo run stored "1" under this same key, so it has to be overwritten for the flag to
    // come out false.
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("CattleStation"), false);
    SetCompanySettings({});
    EXPECT_EQ(t.LSLongSAN, QStringLiteral("Stock Movement Advice"));
    EXPECT_EQ(t.LSShortSAN, QStringLiteral("SMA"));
    EXPECT_EQ(t.LSSANPrefix, QStringLiteral("ABC"));
    EXPECT_EQ(t.LSSANStart, 40);
    EXPECT_FALSE(ProgramOptions::Flags().CattleStation);
    // "1" is still stored for LSAgistIn from the Quvo run, yet the flag stays false: this call
    // does not load that key into the flag.
    EXPECT_FALSE(ProgramOptions::Flags().LSAgistIn);

    // Without settings lookups nothing is read or written.
    ResetCompanySettingsState();
    // Emptied first, so that the count of 0 at the end shows that the call wrote nothing.
    Exec(QStringLiteral("DELETE FROM Config"), QStringLiteral("VEKCBLocal"));
    ConfigFiler::CloseConfigDatabase(4);
    Business(QStringLiteral("Quvo"));
    SetCompanySettings({scsoNoConfigFilerLookups});
    EXPECT_TRUE(IsQuvo());
    // The Quvo wording comes from the name alone here, with no stored settings to draw on.
    EXPECT_EQ(LivestockTerms().LSLongSAN, QStringLiteral("Stock Advice Notice"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Config"), QStringLiteral("VEKCBLocal")), QStringLiteral("0"));
}

TEST_F(Company, TheChemicalDatabaseFilterFollowsTheDatasetKind)
{
    int last = 0;
    Registry::Entry<CompanySettings::TLastSelectedCompanyCodeSource>() = [&] { return last; };
    struct Case {
        const char *what;
        bool vitOnly;
        QString stored; // Kestrabase_CompanyCode before, "" for none
        int last;
        // Sets are compared as raw bits, one bit per code at position 1u << code: init after
        // InitKestrabaseCompanyCodes, update after UpdateKestrabaseCompanyCode.
        std::uint16_t init, update; // company-code sets as bits
        QString storedAfter;
    };
    // A crop dataset gives InfoPest alone. A vine dataset starts with Merado alone, and gains
    // InfoPest when "2" is stored or when the dialog reports 2, which is then stored. A reported 0
    // changes neither the set nor the stored code.
    const Case cases[] = {
        {"crop dataset", false, "", 1, 1u << cdccInfoPest, 1u << cdccInfoPest, "1"},
        {"vine dataset, default code", true, "", 2, 1u << cdccMerado, (1u << cdccInfoPest) | (1u << cdccMerado), "2"},
        {"vine dataset, stored InfoPest", true, "2", 0, (1u << cdccInfoPest) | (1u << cdccMerado),
         (1u << cdccInfoPest) | (1u << cdccMerado), "2"},
        {"empty dialog filter keeps the set", true, "1", 0, 1u << cdccMerado, 1u << cdccMerado, "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Global::SetVitOnly(c.vitOnly);
        // The code stored by the previous case must not reach this case's Init call, so the table
        // is emptied and the settings database closed before anything is stored again.
        Exec(QStringLiteral("DELETE FROM Config"));
        ConfigFiler::CloseConfigDatabase(1);
        if (!c.stored.isEmpty())
            ConfigFiler::SetConfigString(1, QStringLiteral("Kestrabase_CompanyCode"), c.stored);
        InitKestrabaseCompanyCodes();
        EXPECT_EQ(KestrabaseFilter().CompanyCodes.Bits(), c.init);
        EXPECT_EQ(KestrabaseFilter().IndustryTypes, TOptionSet<TKestrabaseIndustryType>{cditAny});
        EXPECT_EQ(KestrabaseFilter().ChemTypes, TOptionSet<TKestrabaseChemType>{cdctAny});
        EXPECT_FALSE(KestrabaseFilter().Filtered);
        // This is what the registered source will answer. It is set after the Init checks, so it
        // bears on the update alone.
        last = c.last;
        UpdateKestrabaseCompanyCode();
        EXPECT_EQ(KestrabaseFilter().CompanyCodes.Bits(), c.update);
        // The default here is "1", so a missing key and a stored "1" look the same; the cases that
        // expect "2" are the ones that prove a value was stored.
        EXPECT_EQ(ConfigFiler::GetConfigString(1, QStringLiteral("Kestrabase_CompanyCode"), QStringLiteral("1")),
                  c.storedAfter);
    }
}
