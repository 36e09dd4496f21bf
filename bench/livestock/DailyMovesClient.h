#pragma once
// The shape of the ten-year livestock client the livestock benchmarks share: the fixture's base client, 100
// paddocks on its two farms and 200 sheep mobs of 100 head, each mob moving whole to the next paddock every day.
// The number of days comes from LS_BENCH_DAYS (default 3650).

#include "tests/vek/support/LivestockFixture.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QtGlobal>

namespace DailyMovesClient {

namespace LF = LivestockFixture;

constexpr int kMobs = 200, kPaddocks = 100, kFirstMob = 5000, kFirstPaddock = 3000;

inline int Days()
{
    const int days = qEnvironmentVariableIntValue("LS_BENCH_DAYS");
    return days > 0 ? days : 3650;
}

// Where a mob stands on a day.
inline int PaddockOf(int Mob, int Day)
{
    return kFirstPaddock + (Mob + Day) % kPaddocks;
}

// The paddocks and the mobs, added the way the add-mob path adds them; run inside the caller's transaction.
inline void AddPaddocksAndMobs()
{
    for (int p = 0; p < kPaddocks; ++p)
        LSBoundSQL::Insert(QStringLiteral("PdkStats"),
                           {{QStringLiteral("ClientID"), LF::ClientID},
                            {QStringLiteral("FarmID"), p < 50 ? LF::FarmRiver : LF::FarmHill},
                            {QStringLiteral("PdkID"), kFirstPaddock + p},
                            {QStringLiteral("Pdk"), QStringLiteral("P%1").arg(p)},
                            {QStringLiteral("DseArea"), 10.0}});
    for (int m = 0; m < kMobs; ++m)
        LF::AddMob(kFirstMob + m, QStringLiteral("F-23-%1-01A").arg(m, 3, 10, QLatin1Char('0')), LF::CatSheep,
                   QStringLiteral("A"), QStringLiteral("F"), 100, LF::StartDate());
}

} // namespace DailyMovesClient
