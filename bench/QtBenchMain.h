#pragma once
// The main of a benchmark program whose code needs a widget application: runs the registered benchmarks, then
// Cleanup (forms and grids made by the benchmarks go before the application does).

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

inline int RunWidgetBenchmarks(int argc, char **argv, const std::function<void()> &Cleanup = {})
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (Cleanup)
        Cleanup();
    return 0;
}
