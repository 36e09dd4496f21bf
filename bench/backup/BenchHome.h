#pragma once
// The main block of the backup folder's benchmark programs: the run's data and settings folders inside a folder of
// its own (the catalogue and the exports' work files go there), the benchmarks run, then the ratios printed.

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

inline int RunInOwnHome(int argc, char **argv, const std::function<void(const TRatioReporter &)> &Print)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    qputenv("VEK_REGISTRY_DIR", QFile::encodeName(home.path() + QStringLiteral("/registry")));
    QCoreApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    Print(reporter);
    benchmark::Shutdown();
    return 0;
}
