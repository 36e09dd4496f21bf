// The session and settings values live once, in the context: each unit's name for a value is the context's value,
// and a reset puts every one back to its start value.

#include "vek/db/AreaWhere.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <functional>

namespace {

// Checks that the variables and accessors of several units share their storage with
// AppContext::Current, and that a reset restores their start values. The first test writes through
// references to the units' variables and reads the context's fields; the second does the same
// through setters and getters. The context is global, so TearDown resets it to keep one test's
// values out of the next.
class ContextTest : public ::testing::Test {
protected:
    void TearDown() override { AppContext::Reset(); }
};

TEST_F(ContextTest, EachUnitsNameReadsAndWritesTheContextAndResetRestoresTheStartValues)
{
    using namespace AppContext;
    // Each row binds two references and a start value. Writing to unit and reading context proves
    // that both are one variable, and the same row serves again after the reset.
    const struct {
        const char *name;
        QString &unit;
        QString &context;
        QString start;
    } texts[] = {
        {"UserPath", Global::UserPath, Current.Session.Paths.UserPath, QString()},
        {"DatabasePath", Global::DatabasePath, Current.Session.Paths.DatabasePath, QString()},
        {"PrivateDataPath", Global::PrivateDataPath, Current.Session.Paths.PrivateDataPath, QString()},
        {"CurrentDataAlias", dbUtil::CurrentDataAlias, Current.Session.CurrentDataAlias, QStringLiteral("VekLocal")},
        {"CurrentWorkAlias", dbUtil::CurrentWorkAlias, Current.Session.CurrentWorkAlias,
         QStringLiteral("VekWorkLocal")},
        {"GeneralOverheadsName", AreaInfo::GeneralOverheadsName, Current.Settings.GeneralOverheadsName, QString()},
    };
    for (const auto &t : texts) {
        t.unit = QStringLiteral("/changed/");
        EXPECT_EQ(t.context, QStringLiteral("/changed/")) << t.name;
    }
    const struct {
        const char *name;
        int &unit;
        int &context;
        int start;
    } numbers[] = {
        {"CurrentClientID", AppContext::CurrentClientID, Current.Session.CurrentClientID, 1},
        {"AreaSelectionMode", Version::AreaSelectionMode, Current.Settings.AreaSelectionMode, 0},
        {"PaddockCostsAllocationMode", Version::PaddockCostsAllocationMode, Current.Settings.PaddockCostsAllocationMode,
         1},
        {"LSSANStart", dBLists::LSSANStart, Current.Settings.LSSANStart, 1},
    };
    // 77 is none of the start values, so neither a lost write nor a missing reset can go
    // unnoticed.
    for (const auto &n : numbers) {
        n.unit = 77;
        EXPECT_EQ(n.context, 77) << n.name;
    }
    // The start value for metric units depends on the machine's locale, so it is worked out here
    // and not fixed.
    const bool metric = QLocale::system().measurementSystem() == QLocale::MetricSystem;
    const struct {
        const char *name;
        bool &unit;
        bool &context;
        bool start;
    } flags[] = {
        {"SharedData", Global::SharedData, Current.Session.Paths.SharedData, false},
        {"DebugMode", dbUtil::DebugMode, Current.Settings.DebugMode, false},
        {"UseMetricUnits", Units::UseMetricUnits, Current.Settings.UseMetricUnits, metric},
        {"ShowPdkNumbers", AreaInfo::ShowPdkNumbers, Current.Settings.ShowPdkNumbers, false},
        {"CottonCrops", dBLists::CottonCrops, Current.Settings.CottonCrops, false},
    };
    for (const auto &f : flags) {
        // Flipped instead of set to true, because the metric flag may already start as true.
        f.unit = !f.start;
        EXPECT_EQ(f.context, !f.start) << f.name;
    }
    // Any value other than 0 would do; the end of the test expects both to be 0 again.
    SetUserID(5);
    SetSessionUserID(9);

    // The paths alone go back with the paths' own reset; the settings stay.
    Global::ResetGlobalPaths();
    // UserPath is emptied, while GeneralOverheadsName, a setting changed by the same loop, keeps
    // its value until the full Reset.
    EXPECT_TRUE(Global::UserPath.isEmpty());
    EXPECT_EQ(AreaInfo::GeneralOverheadsName, QStringLiteral("/changed/"));

    Reset();
    for (const auto &t : texts)
        EXPECT_EQ(t.unit, t.start) << t.name;
    for (const auto &n : numbers)
        EXPECT_EQ(n.unit, n.start) << n.name;
    for (const auto &f : flags)
        EXPECT_EQ(f.unit, f.start) << f.name;
    EXPECT_EQ(UserID(), 0);
    EXPECT_EQ(SessionUserID(), 0);
}

// Values kept behind a unit's accessors are the context's too: what the setter stores the context holds, and a
// reset reaches the getter.
TEST_F(ContextTest, AccessorsReadAndWriteTheContext)
{
    using namespace AppContext;
    // For each value, set changes it through the accessor, inContext looks at the context's field,
    // and atStart asks the getter. The logon name has no fixed start value, so its row just
    // requires the override to be gone.
    const struct {
        const char *name;
        std::function<void()> set;
        std::function<bool()> inContext, atStart;
    } cases[] = {
        {"logon name", [] { Global::SetWindowsUserNameOverride(QStringLiteral("tester")); },
         [] { return Current.Session.UserNameOverride == QStringLiteral("tester"); },
         [] { return Global::GetWindowsUserName() != QStringLiteral("tester"); }},
        {"language", [] { Global::SetLanguageCode(QStringLiteral("FR")); },
         [] { return Current.Settings.LanguageCode == QStringLiteral("FR"); },
         [] { return Global::IsLanguage(QStringLiteral("EN")); }},
        {"shared map mode", [] { Global::SetSharedMapMode(true); }, [] { return Current.Settings.SharedMapMode; },
         [] { return !Global::SharedMapMode(); }},
        {"livestock permission", [] { Global::SetLivestockPermission(TLivestockPermission::ReadOnly); },
         [] { return Current.Session.LivestockPermission == TLivestockPermission::ReadOnly; },
         [] { return Global::LivestockPermission() == TLivestockPermission::Write; }},
        {"projects", [] { CompanySettings::SetUseProjects(true); }, [] { return Current.Settings.UseProjects; },
         [] { return !CompanySettings::UseProjects(); }},
    };
    for (const auto &c : cases) {
        c.set();
        EXPECT_TRUE(c.inContext()) << c.name;
        // Shows that atStart can tell the changed state from the start state; otherwise its
        // success after Reset would prove nothing.
        EXPECT_FALSE(c.atStart()) << c.name;
        Reset();
        EXPECT_TRUE(c.atStart()) << c.name;
    }
}

} // namespace
