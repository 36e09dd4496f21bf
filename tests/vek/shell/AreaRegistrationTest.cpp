// The program's wiring of the area libraries: StartupServices::Connect() runs their Register()s, which fill the
// entries the lower libraries call up through and the screens opened by name; a registry reset empties them.

#include "tests/vek/support/ScriptedShell.h"
#include "vek/StartupServices.h"
#include "vek/base/Registry.h"
#include "vek/entry/forms/PadEditRecs.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/lists/ConsumableDialogs.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/lists/forms/fmListsSetup.h"
#include "vek/machinery/WorkLists.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/forms/PadCopy.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/paddocks/forms/PdkBudgetsMaint.h"
#include "vek/paddocks/forms/PdkYearCommands.h"
#include "vek/paddocks/PdkYearViewServices.h"
#include "vek/paddocks/forms/PdkStatsForm.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/CalcProgress.h"
#include "vek/records/DiaryServices.h"
#include "vek/records/RecsDatasets.h"
#include "vek/records/WizardServices.h"
#include "vek/records/forms/PadView.h"
#include "vek/base/Screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Pairs a label for the failure text with a probe. The probe is a function rather than a stored
// bool because the same table is read before the wiring, after it and after the reset, and must
// give the state at that moment.
struct TEntryCase {
    const char *Name;
    // Looks the entry up in the registry again on each call and converts it to bool. That tells
    // whether something has been assigned; the service itself is not run, so no window opens and
    // no data is touched.
    std::function<bool()> Filled;
};

// One case per entry the areas' Register()s (or the shell's lines of Connect) fill.
std::vector<TEntryCase> AreaEntries()
{
    using namespace Registry;
    // A service struct with several members has a case for each member listed here, since
    // different libraries may fill different members: a filled EditJob says nothing about
    // SeasonCosts. An entry that is itself a single hook, such as TShowWorkLists, needs one case.
    return {
        {"diary: edit job", [] { return bool(Entry<PadView::TDiaryServices>().EditJob); }},
        {"diary: change dates", [] { return bool(Entry<PadView::TDiaryServices>().ChangeDates); }},
        {"diary: delete record", [] { return bool(Entry<PadView::TDiaryServices>().DeleteRecord); }},
        {"diary: linked sowing", [] { return bool(Entry<PadView::TDiaryServices>().JobHasLinkedMainCropSowing); }},
        {"diary: crop record question", [] { return bool(Entry<PadView::TDiaryServices>().ShowCropRecDelete); }},
        {"diary: seed details", [] { return bool(Entry<PadView::TDiaryServices>().SeedDetailsForNewLine); }},
        {"diary: season costs", [] { return bool(Entry<PadView::TDiaryServices>().SeasonCosts); }},
        {"diary: assign project", [] { return bool(Entry<PadView::TDiaryServices>().AssignProject); }},
        {"diary: copy", [] { return bool(Entry<PadView::TDiaryServices>().CopyActivities); }},
        {"diary: season view", [] { return bool(Entry<PadView::TDiaryServices>().SeasonView); }},
        {"diary: day reports", [] { return bool(Entry<PadView::TDayReport>()); }},
        {"diary: crop rights", [] { return bool(Entry<PadView::TCropRightsSource>()); }},
        {"season view to diary", [] { return bool(Entry<PdkYearView::TSwitchToDiary>()); }},
        {"wizard: project job", [] { return bool(Entry<PadWizard::TWizardServices>().SaveProjectJob); }},
        {"wizard: work lists", [] { return bool(Entry<PadWizard::TWizardServices>().ShowWorkLists); }},
        {"machinery: work lists", [] { return bool(Entry<WorkLists::TShowWorkLists>()); }},
        {"records: livestock datasets", [] { return bool(Entry<dbRecs::TLivestockDatasetCloser>()); }},
        {"records: area change", [] { return bool(Entry<AreaInfo::TAreaChangeHook>()); }},
        {"records: calculation progress", [] { return bool(Entry<PadGlobals::TCalcProgressHandlers>().Update); }},
        {"lists: livestock diary", [] { return bool(Entry<ListsSetup::TLivestockDiaryRebuild>()); }},
        {"lists: crop record question", [] { return bool(Entry<RecDeleteServices::TServices>().ShowCropRecDelete); }},
        {"lists: totals", [] { return bool(Entry<RecDeleteServices::TServices>().CalculateTotalsForPaddockYear); }},
        {"lists: horticulture flag", [] { return bool(Entry<ConsumableDialogs::TClientFlags>().UseHorticulture); }},
        {"area page: map tab", [] { return bool(Entry<AreaPanel::TMapTabHook>()); }},
        {"area page: map selection", [] { return bool(Entry<AreaPanel::TMapSelectionHook>()); }},
        {"area page: rows", [] { return bool(Entry<AreaPanel::TPickRowsHook>()); }},
        {"paddocks: farms and paddocks list",
         [] { return bool(Entry<PaddockServices::TShowFarmsAndPaddocksListHook>()); }},
        {"paddocks: map object", [] { return bool(Entry<PaddockServices::TPickPaddockForMapObjectHook>()); }},
        {"paddocks: budget dialog", [] { return bool(Entry<PadCopy::TBudgetDialogHook>()); }},
        {"paddocks: budget deletion", [] { return bool(Entry<PdkBudgetsMaint::TBudgetDeletion>()); }},
        {"season view: job editor", [] { return bool(Entry<PdkYearCommands::TServices>().ShowPadEdit); }},
        {"farms list: diary rebuild", [] { return bool(Entry<TPdkStatsServices>().DiaryRebuild); }},
        {"entry pages: screens", [] { return bool(Entry<EntryPanels::TOpenScreen>()); }},
    };
}

// Screens are found by these strings at run time, so the compiler cannot notice a name that
// differs from the registered one. The test below would then report that name as unavailable after
// Connect().
const char *const kScreens[] = {"ShowPadView",           "ShowBackDater",          "PdkYearViewToDiary",
                                "ShowWorkLists",         "ShowConsumablesList",    "ShowFarmsAndPaddocksList",
                                "ShowPastureAssignment", "PickPaddockForMapObject", "ShowVIDList"};

// The registry and the screen table outlive a single test, while googletest builds a new fixture
// object, and so a new Shell, for each one. What a test registers therefore has to be cleared
// here.
class AreaRegistrationTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Two separate stores are filled by the wiring, so two resets are needed: emptying the
        // registry is not relied on to remove the screens.
        Registry::Reset();
        ScafoldCommands::ResetScreens();
    }
    TScriptedShell Shell;
};

} // namespace

// Goes through three states with the same case table: empty, connected, and empty again. The
// screens are checked in the first two.
TEST_F(AreaRegistrationTest, ConnectFillsTheAreasEntriesAndScreensAndAResetEmptiesTheEntries)
{
    // Starts from empty stores whatever ran earlier in the same process.
    Registry::Reset();
    ScafoldCommands::ResetScreens();
    // Without this check, an entry that is filled by default would pass the check after Connect()
    // even if no Register() provided it.
    for (const TEntryCase &c : AreaEntries())
        EXPECT_FALSE(c.Filled()) << c.Name << " before the wiring";
    for (const char *creator : kScreens)
        EXPECT_FALSE(ScafoldCommands::ScreenAvailable(QString::fromLatin1(creator))) << creator;

    StartupServices::Connect();
    for (const TEntryCase &c : AreaEntries())
        EXPECT_TRUE(c.Filled()) << c.Name << " after Connect()";
    for (const char *creator : kScreens)
        EXPECT_TRUE(ScafoldCommands::ScreenAvailable(QString::fromLatin1(creator))) << creator;

    // The screen table is left alone here, so the checks that follow concern registry entries;
    // TearDown clears the screens.
    Registry::Reset();
    for (const TEntryCase &c : AreaEntries())
        EXPECT_FALSE(c.Filled()) << c.Name << " after the reset";
    // The deletion services' own defaults are those of a default-made entry: a reset keeps them.
    EXPECT_TRUE(Registry::Entry<RecDeleteServices::TServices>().UpdateFPYCosts);
    EXPECT_TRUE(Registry::Entry<RecDeleteServices::TServices>().UseIAR);
}

// The diary's services come from several libraries' Register()s; a later one must not take away an earlier one's.
TEST_F(AreaRegistrationTest, EachLibraryFillsOnlyItsOwnPartOfTheDiaryServices)
{
    Registry::Reset();
    // Runs one library's registration alone, which shows exactly which members it provides:
    // EditJob and ChangeDates are set, DeleteRecord and SeasonCosts stay empty.
    PadEditRecs::Register();
    // Held by reference across Connect(), so the later checks see new values only because the
    // registry keeps the same object and the libraries fill it in place. A copy would still show
    // DeleteRecord as empty.
    const PadView::TDiaryServices &diary = Registry::Entry<PadView::TDiaryServices>();
    EXPECT_TRUE(diary.EditJob);
    EXPECT_TRUE(diary.ChangeDates);
    EXPECT_FALSE(diary.DeleteRecord);
    EXPECT_FALSE(diary.SeasonCosts);

    // Connects on top of an entry that is already partly filled. A Register() that assigned a
    // whole new TDiaryServices, instead of setting its own members, would wipe what the others had
    // put there.
    StartupServices::Connect();
    EXPECT_TRUE(diary.EditJob) << "Connect() kept the job editor's part";
    EXPECT_TRUE(diary.DeleteRecord);
    EXPECT_TRUE(diary.SeasonCosts);
    // Pins a member that no registration fills. Once a library provides ViewJob, this expectation
    // has to be turned round.
    EXPECT_FALSE(diary.ViewJob) << "nobody provides the job details report yet";
}
