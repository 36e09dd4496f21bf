#pragma once

// Collects a run's timings so a benchmark program can print the ratios it is judged by after the table.
// CPU time is printed beside wall time: on a shared machine it is the steadier of the two. With
// --benchmark_repetitions the ratio is that of the medians.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // A repeated benchmark's runs share its name; of its aggregates only the median is kept, under that name.
      std::string name = r.benchmark_name();
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name != "median") continue;
        const std::string suffix = "_median";
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
          name.erase(name.size() - suffix.size());
        FMedian.insert(name);
      } else if (FMedian.count(name)) {
        continue;
      }
      FReal[name] = r.GetAdjustedRealTime();
      FCpu[name] = r.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Runs the program's benchmarks (the command line's filters apply) into this reporter.
  void RunAll(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(this);
  }
  // One line: the ratio of benchmark `a` over `b`, wall and CPU, and its target.
  void Print(const char* what, const char* a, const char* b, const char* target) const {
    // A filtered run may leave out either side: say so rather than print a ratio of 0.
    if (RealRatio(a, b) <= 0) {
      std::printf("ratio %s: not measured (%s and %s must both run)\n", what, a, b);
      std::fflush(stdout);
      return;
    }
    std::printf("ratio %s: %.2f wall, %.2f CPU (target <= %s)\n", what, RealRatio(a, b), CpuRatio(a, b), target);
    std::fflush(stdout);
  }
  // Time of the benchmark whose name starts with `a` over that of `b`; 0 when either did not run.
  double RealRatio(const char* a, const char* b) const { return Ratio(FReal, a, b); }
  double CpuRatio(const char* a, const char* b) const { return Ratio(FCpu, a, b); }

 private:
  static double Ratio(const std::map<std::string, double>& times, const char* a, const char* b) {
    auto find = [&](const char* prefix) {
      for (const auto& [name, t] : times)
        if (name.rfind(prefix, 0) == 0) return t;
      return 0.0;
    };
    const double y = find(b);
    return y > 0 ? find(a) / y : 0.0;
  }
  std::map<std::string, double> FReal, FCpu;
  std::set<std::string> FMedian;  // names whose median is in
};

// The main of a benchmark program judged by one ratio: runs its benchmarks in a core application, then prints the
// ratio of `a` over `b`.
#include <QCoreApplication>

inline int RunRatioBenchmarks(int argc, char** argv, const char* what, const char* a, const char* b,
                              const char* target) {
  QCoreApplication app(argc, argv);
  TRatioReporter reporter;
  reporter.RunAll(argc, argv);
  reporter.Print(what, a, b, target);
  benchmark::Shutdown();
  return 0;
}
