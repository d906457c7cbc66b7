#pragma once
// Helpers shared by the benchmark programs.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace velvorin::bench {

// Cheap generator: filling 64 MiB images with mt19937 takes longer than the measurements.
struct TXorShift {
  uint64_t State;
  uint32_t operator()() {
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    return static_cast<uint32_t>(State >> 16);
  }
};

// Processors this process may run on.
inline int Processors() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(1, CPU_COUNT(&set)) : 1;
}

// Takes "--size=N" out of the arguments (N at least minimum) and returns the rest for
// Google Benchmark.
inline std::vector<char*> TakeSizeArgument(int argc, char** argv, int& size, int minimum) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--size=", 7) == 0)
      size = std::max(minimum, std::atoi(argv[i] + 7));
    else
      rest.push_back(argv[i]);
  }
  return rest;
}

// Prints as the console reporter does and keeps one counter of every run, by the
// benchmark's name without its "/min_time" suffix, for the ratios printed afterwards.
class TRateReporter : public benchmark::ConsoleReporter {
 public:
  explicit TRateReporter(std::string counter) : FCounter(std::move(counter)) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto it = run.counters.find(FCounter);
      if (it == run.counters.end()) continue;
      const std::string name = run.benchmark_name();
      Rates[name.substr(0, name.find("/min_time"))] = it->second.value;
    }
  }
  std::map<std::string, double> Rates;

 private:
  std::string FCounter;
};

}  // namespace velvorin::bench
