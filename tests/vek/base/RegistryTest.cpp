// The registry through which lower libraries reach the ones above: an entry filled by one side is what the other
// reads, entries of different types never share state, and a reset empties them all for the next test.
#include "vek/base/Registry.h"

#include <gtest/gtest.h>

#include <QString>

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
