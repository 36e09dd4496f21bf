#pragma once
// The program's clock held at one moment while the object lives: for tests whose data is of a fixed season, so the
// selectors' current season is that one whatever day the test runs on.

#include "vek/base/Registry.h"
#include "vek/db/dbUtil.h"

struct TPinnedClock {
    explicit TPinnedClock(TDateTime At) { Registry::Entry<dbUtil::TClock>() = [At] { return At; }; }
    ~TPinnedClock() { Registry::Entry<dbUtil::TClock>() = nullptr; }
    TPinnedClock(const TPinnedClock &) = delete;
    TPinnedClock &operator=(const TPinnedClock &) = delete;
};
