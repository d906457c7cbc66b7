// Swap-file throughput: writing and reading 64 MiB of RGBA8 tiles through the tile swap,
// beside plain pwrite/pread of the same blocks at the same offsets in a file of the same
// kind. Prints MB/s of each and the ratio swap / raw measured in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "tessel/TileHelper.h"
#include "tessel/TileSwap.h"

namespace velvorin {
namespace {

constexpr int TileCount = 4096;     // x 16 KiB = 64 MiB
constexpr int TileBytes = 64 * 64 * 4;

struct TBenchTile : TTesselTile {
  explicit TBenchTile(int Seed) : TTesselTile() {
    TileInit(this, 64, 64, 4);
    Pixels.resize(TileBytes);
    for (int i = 0; i < TileBytes; ++i) Pixels[i] = static_cast<uint8_t>(i * 31 + Seed);
    Data = Pixels.data();
  }
  std::vector<uint8_t> Pixels;
};

std::string MakeFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/velvorin-swapbench-XXXXXX";
  if (!mkdtemp(folder.data())) throw std::runtime_error("cannot create a temporary folder");
  return folder;
}

// Tiles written once, so the file exists at full size before anything is timed.
struct TSwapFixture {
  TSwapFixture() : Folder(MakeFolder()), Swap(Folder + "/Bench") {
    for (int i = 0; i < TileCount; ++i) {
      Tiles.push_back(std::make_unique<TBenchTile>(i));
      Swap.WriteTile(Tiles.back().get());
    }
  }
  ~TSwapFixture() { std::filesystem::remove_all(Folder); }
  std::string Folder;
  TTesselTileSwap Swap;
  std::vector<std::unique_ptr<TBenchTile>> Tiles;
};

// One block per slot, as the tiles have, so both sides touch the same amount of memory.
struct TRawFixture {
  TRawFixture() : Folder(MakeFolder()), Blocks(TileCount, std::vector<uint8_t>(TileBytes)) {
    const std::string name = Folder + "/Raw-1.tmp";
    Handle = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (Handle < 0) throw std::runtime_error("cannot create " + name);
    for (int k = 0; k < TileCount; ++k)
      for (int i = 0; i < TileBytes; ++i) Blocks[k][i] = static_cast<uint8_t>(i * 31 + k);
    for (int k = 0; k < TileCount; ++k) Transfer(true, k);
  }
  ~TRawFixture() {
    ::close(Handle);
    std::filesystem::remove_all(Folder);
  }
  void Transfer(bool Write, int Slot) {
    const off_t offset = static_cast<off_t>(Slot) * TileBytes;
    uint8_t* block = Blocks[Slot].data();
    const ssize_t n = Write ? ::pwrite(Handle, block, TileBytes, offset) : ::pread(Handle, block, TileBytes, offset);
    if (n != TileBytes) throw std::runtime_error("short transfer");
  }
  std::string Folder;
  std::vector<std::vector<uint8_t>> Blocks;
  int Handle = -1;
};

void SetBytes(benchmark::State& State) {
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * TileCount * TileBytes);
}

void BM_Swap(benchmark::State& State, bool Write) {
  TSwapFixture f;
  for (auto _ : State)
    for (auto& tile : f.Tiles) Write ? f.Swap.WriteTile(tile.get()) : f.Swap.ReadTile(tile.get());
  SetBytes(State);
}

void BM_Raw(benchmark::State& State, bool Write) {
  TRawFixture f;
  for (auto _ : State)
    for (int k = 0; k < TileCount; ++k) f.Transfer(Write, k);
  SetBytes(State);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  benchmark::Initialize(&Argc, Argv);
  if (benchmark::ReportUnrecognizedArguments(Argc, Argv)) return 1;
  for (const char* op : {"Write", "Read"}) {
    const bool write = op[0] == 'W';
    benchmark::RegisterBenchmark((std::string("BM_Swap") + op).c_str(), velvorin::BM_Swap, write)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_Raw") + op).c_str(), velvorin::BM_Raw, write)
        ->Unit(benchmark::kMillisecond);
  }
  velvorin::bench::TRateReporter reporter("bytes_per_second");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& r = reporter.Rates;
  const double mb = 1024.0 * 1024.0;
  for (const char* op : {"Write", "Read"}) {
    const std::string swap = std::string("BM_Swap") + op, raw = std::string("BM_Raw") + op;
    if (!r.count(swap) || !r.count(raw) || r[raw] <= 0) continue;
    std::printf("swap %-5s %9.1f MB/s   raw %-5s %9.1f MB/s   ratio swap/raw %.3f\n", op, r[swap] / mb, op,
                r[raw] / mb, r[swap] / r[raw]);
  }
  return 0;
}
