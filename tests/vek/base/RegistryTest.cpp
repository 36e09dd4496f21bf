// The registry through which lower libraries reach the ones above: an entry filled by one side is what the other
// reads, entries of different types never share state, and a reset empties them all for the next test.
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>

namespace {

struct TLowerNeeds {
    std::function<int(int)> Twice;
    std::function<QString()> Caption;
    int Calls = 0;
};
struct TOtherNeeds {
    std::function<int(int)> Twice;
};
using TSingleHook = std::function<bool()>;

} // namespace

TEST(Registry, AnEntryFilledAboveIsReadBelowAndResetEmptiesEveryEntry)
{
    Registry::Reset();
    EXPECT_FALSE(Registry::Entry<TLowerNeeds>().Twice) << "nothing registered yet";

    // What a higher library's Register() does.
    Registry::Entry<TLowerNeeds>().Twice = [](int v) { return 2 * v; };
    Registry::Entry<TLowerNeeds>().Calls = 3;
    Registry::Entry<TSingleHook>() = [] { return true; };

    // What the lower library reads: the same entry, and no other type's.
    ASSERT_TRUE(Registry::Entry<TLowerNeeds>().Twice);
    EXPECT_EQ(Registry::Entry<TLowerNeeds>().Twice(21), 42);
    EXPECT_FALSE(Registry::Entry<TOtherNeeds>().Twice);
    EXPECT_TRUE(Registry::Entry<TSingleHook>()());

    Registry::Reset();
    EXPECT_FALSE(Registry::Entry<TLowerNeeds>().Twice);
    EXPECT_FALSE(Registry::Entry<TLowerNeeds>().Caption);
    EXPECT_EQ(Registry::Entry<TLowerNeeds>().Calls, 0);
    EXPECT_FALSE(Registry::Entry<TSingleHook>());
    // Filled again after a reset, as the start-up wiring does for the next test.
    Registry::Entry<TSingleHook>() = [] { return false; };
    EXPECT_FALSE(Registry::Entry<TSingleHook>()());
    Registry::Reset();
}

namespace {

struct TNeverRead {
    std::function<void()> Show;
};
// Never called: the entry type and the screen name it writes are noted all the same, when the program is loaded.
[[maybe_unused]] void NeverCalled()
{
    Registry::Entry<TNeverRead>().Show();
    ScafoldCommands::OpenScreenFor(QStringLiteral("Never"), ScafoldCommands::Screen<"ShowNeverOpened">(), {}, {});
}

const Registry::TEntryState *StateOf(const std::vector<Registry::TEntryState> &States, const std::string &Type)
{
    for (const Registry::TEntryState &state : States)
        if (state.Type == Type)
            return &state;
    return nullptr;
}

} // namespace

TEST(Registry, EveryEntryTypeTheCodeUsesIsListedWithItsEmptyHooksByName)
{
    Registry::Reset();
    auto states = Registry::EntryStates();
    const auto *lower = StateOf(states, "{anonymous}::TLowerNeeds");
    ASSERT_TRUE(lower);
    EXPECT_TRUE(lower->Inspectable);
    EXPECT_EQ(lower->EmptyHooks, (std::vector<std::string>{"Twice", "Caption"})) << "a plain value is no hook";
    const auto *single = StateOf(states, "std::function<bool()>");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->EmptyHooks, std::vector<std::string>{""}) << "one hook, empty";
    const auto *never = StateOf(states, "{anonymous}::TNeverRead");
    ASSERT_TRUE(never) << "noted without being used";
    EXPECT_EQ(never->EmptyHooks, std::vector<std::string>{"Show"});
    EXPECT_TRUE(
        std::is_sorted(states.begin(), states.end(), [](const auto &a, const auto &b) { return a.Type < b.Type; }));

    Registry::Entry<TLowerNeeds>().Caption = [] { return QStringLiteral("x"); };
    Registry::Entry<TSingleHook>() = [] { return true; };
    states = Registry::EntryStates();
    EXPECT_EQ(StateOf(states, "{anonymous}::TLowerNeeds")->EmptyHooks, std::vector<std::string>{"Twice"});
    EXPECT_TRUE(StateOf(states, "std::function<bool()>")->EmptyHooks.empty());
    Registry::Reset();
}

TEST(Screens, TheNamesCodeOpensAreListedBesideTheConnectedOnes)
{
    ScafoldCommands::ResetScreens();
    EXPECT_TRUE(ScafoldCommands::OpenedScreens().contains(QStringLiteral("ShowNeverOpened")))
        << "a name written in code is noted when the program is loaded";
    EXPECT_FALSE(ScafoldCommands::OpenedScreens().contains(QStringLiteral("ShowFromATable")));
    ScafoldCommands::NoteOpenedScreen(QStringLiteral("ShowFromATable"));
    EXPECT_TRUE(ScafoldCommands::OpenedScreens().contains(QStringLiteral("ShowFromATable")));
    EXPECT_EQ(ScafoldCommands::Screen<"ShowNeverOpened">(), QStringLiteral("ShowNeverOpened"));

    ScafoldCommands::RegisterScreen(QStringLiteral("ShowB"), [](const QVariantList &) { return QVariant(); });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowA"), [](const QVariantList &) { return QVariant(); });
    EXPECT_EQ(ScafoldCommands::RegisteredScreens(), QStringList({QStringLiteral("ShowA"), QStringLiteral("ShowB")}));
    ScafoldCommands::ResetScreens();
    EXPECT_TRUE(ScafoldCommands::RegisteredScreens().isEmpty());
}
