// Composing Visual IDs by the client's format, the format's loading, saving and reloading, and its enforcement.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/db/DataChanges.h"
#include "vek/db/Version.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

using VIDFormat::TVIDFormat;

namespace {

// Checks how Visual IDs are composed from year, prefix and number, and how the format behind them
// is loaded, saved and enforced. With starts from the default format and applies a change, so that
// a case names just the fields in which it differs. The format in use is shared by the whole
// program: the composing test puts one in place before each call, while the fixture works on it
// through the configuration settings. Both therefore clear it when they finish, or the next test
// would compose by leftover values.
TVIDFormat With(const std::function<void(TVIDFormat &)> &Change)
{
    TVIDFormat f;
    Change(f);
    return f;
}

} // namespace

TEST(VisualIDComposing, PartsGoInTheirPositionsWithTheSeparatorBetween)
{
    struct TCase {
        TVIDFormat Format;
        const char *Prefix;
        int Year, Number;
        const char *Expected;
    };
    const std::vector<TCase> cases = {
        {{}, "AAAAA", 2024, 7, "2024AAAAA0007"},
        {With([](TVIDFormat &f) { f.LeadingZeros = false; }), "AAAAA", 2024, 7, "2024AAAAA7"},
        {{}, "AAAAA", 2024, 123456, "2024AAAAA123456"},          // a longer number is kept whole
        {{}, "TOOLONGPREFIX", 2024, 1, "2024TOOLONGPREFIX0001"}, // the prefix is neither cut nor padded
        {With([](TVIDFormat &f) { f.YearDigits = 2; }), "AB", 2024, 1, "24AB0001"},
        {With([](TVIDFormat &f) { f.YearDigits = 2; }), "AB", 5, 1, "05AB0001"},
        {With([](TVIDFormat &f) { f.YearDigits = 2; }), "AB", 81, 1, "81AB0001"},
        {With([](TVIDFormat &f) { f.YearDigits = 3; }), "AB", 24, 1, "2024AB0001"}, // three letters: four digits
        {With([](TVIDFormat &f) { f.IncYear = false; }), "AB", 2024, 1, "AB0001"},
        {With([](TVIDFormat &f) {
             // A part that is left out takes its separator with it, so there is one dash between
             // year and number. An empty prefix that is still included keeps both of its
             // separators in the next case.
             f.IncTag = false;
             f.Separator = QStringLiteral("-");
         }),
         "AB", 2024, 1, "2024-0001"},
        {With([](TVIDFormat &f) { f.Separator = QStringLiteral("-"); }), "", 2024, 1, "2024--0001"},
        {With([](TVIDFormat &f) {
             f.Separator = QStringLiteral("-");
             f.TagOrder = 0;
             f.YearOrder = 1;
         }),
         "", 2024, 1, "2024-0001"}, // an empty prefix in front leaves no separator
        {With([](TVIDFormat &f) {
             // The prefix keeps its default position 1 between the number at 0 and the year at 2.
             f.NumberOrder = 0;
             f.YearOrder = 2;
             f.Separator = QStringLiteral("/");
         }),
         "AB", 2024, 3, "0003/AB/2024"},
        {With([](TVIDFormat &f) { f.TagOrder = 0; }), "AB", 2024, 3, "20240003"}, // the year wins position 0
        {With([](TVIDFormat &f) {
             f.TagOrder = 2;
             f.NumberOrder = 2;
         }),
         "AB", 2024, 3, "2024AB"}, // the prefix wins over the number
        {With([](TVIDFormat &f) {
             // With the year left out, the prefix and the number compete for position 0. The
             // prefix wins and the number is dropped, not moved to a free position.
             f.IncYear = false;
             f.TagOrder = 0;
             f.NumberOrder = 0;
         }),
         "AB", 2024, 3, "AB"},
    };
    for (const TCase &c : cases) {
        // ComposeVisualID takes no format as an argument but reads the one in use, so it has to be
        // set before the call.
        VIDFormat::UseFormat(c.Format);
        EXPECT_EQ(VisualIDFormat::ComposeVisualID(QLatin1String(c.Prefix), c.Year, c.Number), QLatin1String(c.Expected))
            << c.Expected;
    }
    VIDFormat::UseFormat({});
    // Three empty texts give an empty Visual ID and not one made of zeros. In the next call the
    // year "x" is not a number and counts as 0, which is written as 2000.
    EXPECT_EQ(VisualIDFormat::ComposeVisualIDFromTexts(QString(), QString(), QString()), QString());
    EXPECT_EQ(VisualIDFormat::ComposeVisualIDFromTexts(QStringLiteral("AB"), QStringLiteral("x"), QStringLiteral("3")),
              QStringLiteral("2000AB0003"));
    // Widths below two still give two digits, and a width above four gives four. A short year is
    // given its century: 7 becomes 2007 and 81 becomes 1981.
    for (const auto &[width, year, text] : std::initializer_list<std::tuple<int, int, const char *>>{
             {0, 2024, "24"}, {1, 2024, "24"}, {2, 7, "07"}, {4, 7, "2007"}, {4, 81, "1981"}, {5, 2024, "2024"}}) {
        VIDFormat::Format().YearDigits = width;
        EXPECT_EQ(VisualIDFormat::FormatVIDYear(year), QLatin1String(text)) << width << " " << year;
    }
    VIDFormat::UnloadVIDFormat();
}

class VisualIDFormatStore : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigUserName(QStringLiteral("tester"), true); // global settings are the administrator's
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VekLocal"));
        // The tests have to start with a format that counts as not loaded, since saving depends on
        // that state.
        VIDFormat::UnloadVIDFormat();
        // Taken before a test can change the flags, so that TearDown can put them back.
        FFlags = Version::Flags();
    }
    void TearDown() override
    {
        Version::Flags() = FFlags;
        VIDFormat::UnloadVIDFormat();
        // Unloading is followed by an explicit reset, so digits or separators set by a test do not
        // reach the next one.
        VIDFormat::Format() = {};
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // The edition flags as they were before the test. They are global, and the enforcement test
    // overwrites them.
    Version::TVersionFlags FFlags;
};

// Nothing is written before the format was read; a client switch reads it again; the check reads it once.
TEST_F(VisualIDFormatStore, TheFormatIsSavedOnlyOnceLoadedAndReloadedOnAClientSwitch)
{
    // Changes the format in memory while it is not loaded. The save must then write nothing, which
    // the default of -1 coming back for the setting shows.
    VIDFormat::Format().TagDigits = 9;
    VIDFormat::SaveVIDFormat();
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("SA_VIDTagDigits"), -1), -1);
    VIDFormat::LoadVIDFormat();
    // Loading replaces the 9 set above with the default of 5, as no setting was stored.
    EXPECT_EQ(VIDFormat::Format().TagDigits, 5);
    VIDFormat::Format().TagDigits = 2;
    VIDFormat::Format().Separator = QStringLiteral("-");
    VIDFormat::SaveVIDFormat();
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("SA_VIDTagDigits"), -1), 2);

    // The check splits by the format in memory, not by a fresh read of the settings.
    VIDFormat::Format().TagDigits = 3;
    int client = 0;
    QString message;
    // The check also creates the free tag, whose row shows the split. With three prefix digits in
    // memory the prefix is ABC, in capitals; the saved width of two would not give it.
    ASSERT_TRUE(AnimalLifeCycle::CheckVisualIDAvailable(QStringLiteral("2024-abc-0012"), QString(), 0,
                                                        AnimalLifeCycle::vcCreateFreeTag, client, message));
    EXPECT_EQ(QueryRows("SELECT VIDTag, VIDYear, VIDNumber FROM SA_VIDList"), QStringList{"ABC|2024|12"});

    // The watch has to be in place before the switch is announced. The format is then read again,
    // and the saved 2 replaces the 3 that was only in memory.
    VIDFormat::WatchClientSwitches();
    DataChanges::ClientSwitched(1);
    EXPECT_EQ(VIDFormat::Format().TagDigits, 2);
    EXPECT_TRUE(VIDFormat::Loaded());
}

TEST_F(VisualIDFormatStore, OnlyEnterpriseEditionsEnforceTheFormat)
{
    struct TCase {
        bool Enterprise, KZQ, Setting, Enforced;
    };
    // Either flag is enough to make the setting count, but neither enforces the format by itself:
    // the first row has the setting without an edition, the last an edition without the setting.
    for (const TCase &c : std::initializer_list<TCase>{{false, false, true, false},
                                                       {true, false, true, true},
                                                       {false, true, true, true},
                                                       {true, false, false, false}}) {
        // Both flags are written for every row, so none carries over from the row before.
        Version::Flags().UseEnterprise = c.Enterprise;
        Version::Flags().UseKZQ = c.KZQ;
        VIDFormat::SetEnforceVIDFormat(c.Setting);
        EXPECT_EQ(VIDFormat::IsVIDFormatEnforced(), c.Enforced) << c.Enterprise << c.KZQ << c.Setting;
    }
}
