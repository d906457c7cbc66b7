#pragma once
// Helpers shared by the benchmark programs.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Holds every thread of the process, those already running (the engine pool's) and
// those started later, to the one processor the caller runs on, so a program measures
// the engine on one core beside a peer that has only one.
inline void HoldToOneProcessor() {
  const int cpu = sched_getcpu();
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu < 0 ? 0 : cpu, &set);
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error))
    sched_setaffinity(pid_t(std::atoi(task.path().filename().c_str())), sizeof set, &set);
  sched_setaffinity(0, sizeof set, &set);
}

// Takes "--size=N" out of the arguments (N at least minimum) and returns the rest for
// Google Benchmark.
inline std::vector<char*> TakeSizeArgument(int Argc, char** Argv, int& Size, int Minimum) {
  std::vector<char*> rest;
  for (int i = 0; i < Argc; ++i) {
    if (std::strncmp(Argv[i], "--size=", 7) == 0)
      Size = std::max(Minimum, std::atoi(Argv[i] + 7));
    else
      rest.push_back(Argv[i]);
  }
  return rest;
}

// Prints as the console reporter does and keeps one counter of every run, by the
// benchmark's name without its "/min_time" suffix, for the ratios printed afterwards.
// With repetitions the median stands for the benchmark; the other aggregates (mean,
// deviation, variation) are not rates to compare and are passed over.
class TRateReporter : public benchmark::ConsoleReporter {
 public:
  explicit TRateReporter(std::string Counter) : FCounter(std::move(Counter)) {}
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& run : Runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      std::string name = run.run_name.str();
      name = name.substr(0, name.find("/min_time"));
      for (const auto& [counter, value] : run.counters) RatesOf[counter][name] = value.value;
      const auto it = run.counters.find(FCounter);
      if (it == run.counters.end()) continue;
      Rates[name] = it->second.value;
    }
  }
  std::map<std::string, double> Rates;
  // Every counter's rates, by counter name, for programs that measure in two units.
  std::map<std::string, std::map<std::string, double>> RatesOf;

 private:
  std::string FCounter;
};

// Registers Fn under Name, run in repetitions whose median the ratio lines take (see
// TRateReporter); callers add their time measure.
template <class TFn>
benchmark::internal::Benchmark* AddRepeated(const std::string& Name, TFn Fn, int Repetitions = 5) {
  return benchmark::RegisterBenchmark(Name.c_str(), Fn)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.3)
      ->Repetitions(Repetitions)
      ->ReportAggregatesOnly(true);
}

// Registers "engine/<d>" and "<Peer>/<d>" for every diameter d, runs them and prints
// one line per diameter with both rates of Counter and the ratio engine / peer, after
// the Title line.
template <class TEngine, class TPeer>
void RunBesidePeer(std::vector<char*>& Args, const std::vector<int>& Diameters, const std::string& Peer,
                   const std::string& Counter, const std::string& Title, TEngine Engine, TPeer PeerRun) {
  for (int d : Diameters) {
    benchmark::RegisterBenchmark(("engine/" + std::to_string(d)).c_str(),
                                 [d, Engine](benchmark::State& S) { Engine(S, d); })
        ->Unit(benchmark::kMillisecond)->MinTime(0.3);
    benchmark::RegisterBenchmark((Peer + "/" + std::to_string(d)).c_str(),
                                 [d, PeerRun](benchmark::State& S) { PeerRun(S, d); })
        ->Unit(benchmark::kMillisecond)->MinTime(0.3);
  }
  int count = static_cast<int>(Args.size());
  benchmark::Initialize(&count, Args.data());
  TRateReporter reporter(Counter);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& r = reporter.Rates;
  std::printf("\n%s\n", Title.c_str());
  for (int d : Diameters) {
    const std::string e = "engine/" + std::to_string(d), m = Peer + "/" + std::to_string(d);
    if (r.count(e) && r.count(m))
      std::printf("diameter %3d   engine %10.1f   %s %10.1f   ratio engine/%s %.3f\n", d, r[e], Peer.c_str(), r[m],
                  Peer.c_str(), r[e] / r[m]);
  }
}

}  // namespace velvorin::bench
