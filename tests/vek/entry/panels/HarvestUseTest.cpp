// The captions of the use codes of stored harvest: the whole code is compared, in any case.
#include "vek/entry/panels/HarvestUse.h"

#include <gtest/gtest.h>

namespace {

TEST(HarvestUseTest, TheThreeCodesInAnyCaseAndNothingElse)
{
    const struct {
        const char *Code, *Caption;
    } cases[] = {{"C", "Sold Commercially"},
                 {"c", "Sold Commercially"},
                 {"F", "On Farm Stock Feed"},
                 {"s", "On Farm Crop Seed"},
                 {"", ""},
                 {"X", ""},
                 {"CF", ""},
                 {" C", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(HarvestUse::GetHarvestUseCaption(QLatin1String(c.Code)), QLatin1String(c.Caption)) << c.Code;
}

} // namespace
