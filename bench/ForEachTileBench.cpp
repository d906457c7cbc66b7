// Throughput of the tile loop over a 256 MiB RGBA8 bitmap held in memory, run on the
// calling thread and on the engine pool, beside the same pixel work as one plain loop
// over a contiguous buffer. Prints MB/s of each and the ratios in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tessel/MemoryManager.h"
#include "tessel/Parallel.h"
#include "tessel/Platform.h"
#include "tessel/TileManager.h"

namespace velvorin {
namespace {

constexpr int32_t Side = 8192;  // 8192^2 x 4 bytes = 256 MiB
constexpr int Passes = 4;
constexpr double MiB = 1024.0 * 1024.0;

// Inverts the colour channels and scales them by a fixed opacity with rounding,
// keeping alpha: a small per-pixel computation like the engine's fills and mixes.
inline void ScalePixels(uint32_t* Pixels, int64_t Count) {
  for (int64_t i = 0; i < Count; ++i) {
    const uint32_t p = Pixels[i];
    uint32_t out = p & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t c = (p >> shift) & 0xFFu;
      out |= (((255 - c) * 181 + 127) / 255) << shift;
    }
    Pixels[i] = out;
  }
}

double Seconds(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

double TileLoopMBps(TTesselTileManager* Manager, TTesselParallelMode Mode) {
  const auto start = std::chrono::steady_clock::now();
  for (int pass = 0; pass < Passes; ++pass)
    TTesselParallel::ForEachTile(Manager, TileOptionsReadWrite, Mode, [](TTesselTile* Tile) {
      ScalePixels(static_cast<uint32_t*>(Tile->Data), Tile->Size / 4);
    });
  return Passes * static_cast<double>(Side) * Side * 4 / MiB / Seconds(start);
}

void BM_ForEachTileOver256MiB(benchmark::State& State) {
  std::string folder = TesselTempFolder() + "/velvorin-bench-XXXXXX";
  if (!mkdtemp(folder.data())) throw std::runtime_error("cannot create a temporary folder");
  TTesselMemoryManager memory;
  memory.SetMaxMemoryByte(int64_t{1} << 30);
  memory.SetTempDir(folder);
  memory.Initialize(TTesselMemoryManagerAllocator::Caching);
  auto* manager = new TTesselTileManager(Side, Side, TTesselColorFormat::RGBA8);
  std::vector<uint32_t> contiguous(static_cast<size_t>(Side) * Side, 0x80402010u);
  for (auto _ : State) {
    TileLoopMBps(manager, TTesselParallelMode::SingleThreaded);  // brings every tile in
    const double single = TileLoopMBps(manager, TTesselParallelMode::SingleThreaded);
    const double multi = TileLoopMBps(manager, TTesselParallelMode::MultiThreaded);
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < Passes; ++pass) {
      ScalePixels(contiguous.data(), static_cast<int64_t>(contiguous.size()));
      benchmark::ClobberMemory();
    }
    const double plain = Passes * static_cast<double>(contiguous.size()) * 4 / MiB / Seconds(start);
    State.counters["tiles_single_MBps"] = single;
    State.counters["tiles_multi_MBps"] = multi;
    State.counters["plain_loop_MBps"] = plain;
    State.counters["ratio_single_to_plain"] = single / plain;
    State.counters["ratio_multi_to_single"] = multi / single;
  }
  TTesselTileManager::Unref(manager);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ForEachTileOver256MiB)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace velvorin

BENCHMARK_MAIN();
