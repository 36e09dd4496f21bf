#pragma once
// The client of the rainfall benchmarks: the program's databases with the work databases, made once per run, client
// 1 current; Fill then runs once to give it its rows.

#include "bench/records/ScaledClient.h"
#include "vek/clients/MultiClient.h"

#include <functional>

inline void MakeRainBenchClient(const std::function<void()> &Fill)
{
    static bool made = false;
    if (made)
        return;
    made = true;
    MakeBenchDatabases(true);
    MultiClient::CurrentClientID = 1;
    Fill();
}
