#include "platform/rtl/Random.h"

namespace Random {

namespace {
quint32 Seed = 0;
}

quint32 RandSeed()
{
    return Seed;
}

void SetRandSeed(quint32 NewSeed)
{
    Seed = NewSeed;
}

int Random(int Range)
{
    // Linear congruential step; the high bits scale to the range, the low bits of such a generator being weak.
    Seed = Seed * 134775813u + 1u;
    if (Range <= 0)
        return 0;
    return int((quint64(Seed) * quint64(Range)) >> 32);
}

} // namespace Random
