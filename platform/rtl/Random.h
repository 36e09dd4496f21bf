#pragma once
// The run's one pseudo-random generator. Code that needs a repeatable sequence saves the seed, sets its own,
// draws, and puts the saved seed back, so other users of the generator see no change.

#include <QtGlobal>

namespace Random {

quint32 RandSeed();
void SetRandSeed(quint32 Seed);
// The next integer in 0 .. Range - 1 (0 when Range is not positive); advances the seed.
int Random(int Range);

// Saves the seed and restores it when it leaves scope, also on an exception.
class TSeedKeeper {
public:
    explicit TSeedKeeper(quint32 Seed) : Saved(RandSeed()) { SetRandSeed(Seed); }
    ~TSeedKeeper() { SetRandSeed(Saved); }
    TSeedKeeper(const TSeedKeeper &) = delete;
    TSeedKeeper &operator=(const TSeedKeeper &) = delete;

private:
    quint32 Saved;
};

} // namespace Random
