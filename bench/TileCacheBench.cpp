// Fills and reads back a 1 GiB tiled RGBA8 image through the tile cache with a
// 256 MiB budget, so three quarters of it live in swap, and runs the same tile-sized
// access pattern with plain pwrite/pread on one file in the same run: the peer keeps
// each tile's bytes in a 256 MiB ring of blocks (what the budget holds) and moves
// every tile through the file. Prints the throughput and the 99th-percentile latency
// of a tile lock (engine) or of one transfer (peer), and the ratio of the two.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tessel/MemoryManager.h"
#include "tessel/Platform.h"
#include "tessel/TileManager.h"

namespace velvorin {
namespace {

constexpr int32_t ImageSide = 16384;                     // 16384^2 x 4 bytes = 1 GiB
constexpr int64_t Budget = int64_t{256} << 20;
constexpr int64_t TileBytes = int64_t{64} * 64 * 4;
constexpr double MiB = 1024.0 * 1024.0;

using TClock = std::chrono::steady_clock;

struct TRunResult {
  double MBps = 0;
  double P99us = 0;
  uint64_t Checksum = 0;
};

double P99(std::vector<double>& Samples) {
  if (Samples.empty()) return 0;
  const size_t at = std::min(Samples.size() - 1, static_cast<size_t>(Samples.size() * 0.99));
  std::nth_element(Samples.begin(), Samples.begin() + static_cast<std::ptrdiff_t>(at), Samples.end());
  return Samples[at];
}

double Micros(TClock::time_point A, TClock::time_point B) {
  return std::chrono::duration<double, std::micro>(B - A).count();
}

// The work done on each tile's bytes, the same for engine and peer.
void FillBlock(uint8_t* Block, int64_t Bytes, int32_t N) {
  auto* words = reinterpret_cast<uint32_t*>(Block);
  for (int64_t i = 0; i < Bytes / 4; ++i) words[i] = static_cast<uint32_t>(N) * 2654435761u + static_cast<uint32_t>(i);
}

uint64_t SumBlock(const uint8_t* Block, int64_t Bytes) {
  const auto* words = reinterpret_cast<const uint32_t*>(Block);
  uint64_t sum = 0;
  for (int64_t i = 0; i < Bytes / 4; ++i) sum += words[i];
  return sum;
}

std::string TempFolder() {
  std::string pattern = TesselTempFolder() + "/velvorin-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}

TRunResult RunEngine(const std::string& Folder) {
  TTesselMemoryManager memory;
  memory.SetMaxMemoryByte(Budget);
  memory.SetTempDir(Folder);
  memory.SetTempName("Bench");
  memory.Initialize(TTesselMemoryManagerAllocator::Caching);
  // Both sides start with memory written once (the peer's ring is zero-filled): the
  // caching allocator keeps the blocks of a first, smaller image for the timed one.
  {
    const int32_t rows = static_cast<int32_t>(Budget / 2 / TileBytes / (ImageSide / 64));
    auto* warm = new TTesselTileManager(ImageSide, rows * 64, TTesselColorFormat::RGBA8);
    for (int32_t n = 0; n < warm->NrTiles(); ++n) warm->ReleaseTile(warm->GetTile(n, TileOptionsWrite));
    TTesselTileManager::Unref(warm);
  }
  auto* manager = new TTesselTileManager(ImageSide, ImageSide, TTesselColorFormat::RGBA8);
  const int32_t tiles = manager->NrTiles();
  std::vector<double> lockTimes;
  lockTimes.reserve(static_cast<size_t>(tiles) * 2);
  TRunResult result;
  const auto start = TClock::now();
  for (int32_t n = 0; n < tiles; ++n) {
    const auto t0 = TClock::now();
    TTesselTile* tile = manager->GetTile(n, TileOptionsWrite);
    lockTimes.push_back(Micros(t0, TClock::now()));
    FillBlock(static_cast<uint8_t*>(tile->Data), tile->Size, n);
    manager->ReleaseTile(tile);
  }
  for (int32_t n = 0; n < tiles; ++n) {
    const auto t0 = TClock::now();
    TTesselTile* tile = manager->GetTile(n, TileOptionsRead);
    lockTimes.push_back(Micros(t0, TClock::now()));
    result.Checksum += SumBlock(static_cast<const uint8_t*>(tile->Data), tile->Size);
    manager->ReleaseTile(tile);
  }
  const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
  TTesselTileManager::Unref(manager);
  result.MBps = 2.0 * tiles * TileBytes / MiB / seconds;
  result.P99us = P99(lockTimes);
  return result;
}

// The least a tile cache must do for this pattern: a ring of blocks as large as the
// budget; a tile that needs a block writes the block's previous tile to the file
// first (unless the file holds it already) and reads its own bytes back from there.
TRunResult RunPeer(const std::string& Folder) {
  const std::string name = Folder + "/peer.tmp";
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0) throw std::runtime_error("cannot create the peer file");
  const int32_t tiles = (ImageSide / 64) * (ImageSide / 64);
  const int32_t ringBlocks = static_cast<int32_t>(Budget / TileBytes);
  std::vector<uint8_t> ring(static_cast<size_t>(Budget));
  std::vector<int32_t> occupant(static_cast<size_t>(ringBlocks), -1);
  std::vector<bool> inFile(static_cast<size_t>(tiles), false);
  auto transfer = [&](bool Write, uint8_t* Block, int32_t N) {
    const ssize_t done = Write ? ::pwrite(fd, Block, TileBytes, static_cast<off_t>(N) * TileBytes)
                               : ::pread(fd, Block, TileBytes, static_cast<off_t>(N) * TileBytes);
    if (done != TileBytes) throw std::runtime_error("pread/pwrite failed");
  };
  // Gives tile n a block: writes the previous occupant out, then reads n when asked.
  auto take = [&](int32_t N, bool Read) {
    const size_t slot = static_cast<size_t>(N % ringBlocks);
    uint8_t* block = ring.data() + slot * TileBytes;
    const int32_t previous = occupant[slot];
    if (previous >= 0 && !inFile[static_cast<size_t>(previous)]) {
      transfer(true, block, previous);
      inFile[static_cast<size_t>(previous)] = true;
    }
    if (Read) transfer(false, block, N);
    occupant[slot] = N;
    return block;
  };
  std::vector<double> times;
  times.reserve(static_cast<size_t>(tiles) * 2);
  TRunResult result;
  const auto start = TClock::now();
  for (int32_t n = 0; n < tiles; ++n) {
    const auto t0 = TClock::now();
    uint8_t* block = take(n, false);
    times.push_back(Micros(t0, TClock::now()));
    FillBlock(block, TileBytes, n);
  }
  for (int32_t n = 0; n < tiles; ++n) {
    const auto t0 = TClock::now();
    uint8_t* block = take(n, true);
    times.push_back(Micros(t0, TClock::now()));
    result.Checksum += SumBlock(block, TileBytes);
  }
  const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
  ::close(fd);
  ::unlink(name.c_str());
  result.MBps = 2.0 * tiles * TileBytes / MiB / seconds;
  result.P99us = P99(times);
  return result;
}

void BM_TiledImage1GiBWith256MiBBudget(benchmark::State& State) {
  const std::string folder = TempFolder();
  for (auto _ : State) {
    const TRunResult engine = RunEngine(folder);
    const TRunResult peer = RunPeer(folder);
    if (engine.Checksum != peer.Checksum) {
      State.SkipWithError(("the pixels read back differ: " + std::to_string(engine.Checksum) + " " + std::to_string(peer.Checksum)).c_str());
      continue;
    }
    State.counters["engine_MBps"] = engine.MBps;
    State.counters["engine_p99_lock_us"] = engine.P99us;
    State.counters["pread_pwrite_MBps"] = peer.MBps;
    State.counters["pread_pwrite_p99_us"] = peer.P99us;
    State.counters["ratio_engine_to_peer"] = engine.MBps / peer.MBps;
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TiledImage1GiBWith256MiBBudget)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace velvorin

BENCHMARK_MAIN();
