// The update library's file work: SHA-256 of a large file beside the system's
// sha256sum of the same file, and unpacking a packed data file (inflate + digest)
// beside a plain zlib inflate of the same stream into a file. Prints MB/s of each and
// the two ratios measured in the same run. --size=N sets the file size in MiB
// (default 1024).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "update/Digests.h"
#include "update/PackedFile.h"

namespace velvorin {
namespace {

// File size in MiB. main may replace it from --size before PlainFile writes anything.
int SizeMiB = 1024;

std::string Folder() {
  // Created once on first use and shared by every file here. main removes it after the runs.
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string f = std::string(tmp && *tmp ? tmp : "/tmp") + "/velvorin-updatebench-XXXXXX";
    if (!mkdtemp(f.data())) throw std::runtime_error("cannot create a temporary folder");
    return f;
  }();
  return folder;
}

// Half-compressible content, as program files are.
const std::string& PlainFile() {
  static const std::string name = [] {
    const std::string file = Folder() + "/plain.bin";
    std::ofstream out(file, std::ios::binary);
    bench::TXorShift random{0x9E3779B97F4A7C15ull};
    std::vector<char> block(1 << 20);
    for (int mib = 0; mib < SizeMiB; ++mib) {
      // Even bytes take a random low nibble (0 to 15). Odd bytes take i >> 9 truncated to a byte,
      // which steps every 512 bytes and wraps: i = 1024 gives 2, and i = 131072 gives 0.
      for (size_t i = 0; i < block.size(); i += 2) {
        block[i] = static_cast<char>(random() & 0x0F);
        block[i + 1] = static_cast<char>(i >> 9);
      }
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return file;
  }();
  return name;
}

const std::string& PackedFile() {
  static const std::string name = [] {
    std::ifstream in(PlainFile(), std::ios::binary);
    // Reads the whole plain file into memory, SizeMiB MiB, before packing it. It is built on the
    // first unpack run, outside the timed loop.
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    const std::string file = Folder() + "/packed.dat";
    update::PackData(content, file);
    return file;
  }();
  return name;
}

void SetRate(benchmark::State& State) {
  // kIsRate divides by elapsed time, so SizeMiB times the iteration count gives MiB per second.
  State.counters["MB/s"] = benchmark::Counter(static_cast<double>(SizeMiB) * State.iterations(),
                                              benchmark::Counter::kIsRate);
}

void BM_LibrarySha256(benchmark::State& State) {
  const std::string& file = PlainFile();
  for (auto _ : State) benchmark::DoNotOptimize(update::GetFileHash(file));
  SetRate(State);
}

void BM_Sha256sum(benchmark::State& State) {
  // The path is quoted for the shell and the digest is discarded. Manual timing includes starting
  // the shell and sha256sum.
  const std::string command = "sha256sum '" + PlainFile() + "' > /dev/null";
  for (auto _ : State) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) State.SkipWithError("sha256sum failed");
    State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  SetRate(State);
}

void BM_LibraryUnpack(benchmark::State& State) {
  const std::string& packed = PackedFile();
  const std::string out = Folder() + "/unpacked.bin";
  for (auto _ : State)
    // The catalog would state the unpacked size; the bench knows it.
    if (!update::UnpackFile(packed, out, uint64_t(SizeMiB) << 20)) State.SkipWithError("unpack failed");
  SetRate(State);
}

// The same stream inflated into a file through the same buffer size, without the
// digest the library checks.
void BM_RawInflate(benchmark::State& State) {
  const std::string& packed = PackedFile();
  const std::string out = Folder() + "/inflated.bin";
  std::vector<unsigned char> in(1 << 20), buffer(1 << 20);
  for (auto _ : State) {
    std::ifstream file(packed, std::ios::binary);
    // Skips the packed file's header to reach the zlib stream.
    file.seekg(static_cast<std::streamoff>(update::PackedHeaderSize));
    std::ofstream output(out, std::ios::binary | std::ios::trunc);
    z_stream stream{};
    // Each pass inflates with a fresh stream, released by inflateEnd.
    inflateInit(&stream);
    int status = Z_OK;
    while (status != Z_STREAM_END) {
      if (stream.avail_in == 0) {
        file.read(reinterpret_cast<char*>(in.data()), static_cast<std::streamsize>(in.size()));
        stream.avail_in = static_cast<uInt>(file.gcount());
        stream.next_in = in.data();
        // The loop also ends when the input runs out before Z_STREAM_END.
        if (stream.avail_in == 0) break;
      }
      stream.next_out = buffer.data();
      stream.avail_out = static_cast<uInt>(buffer.size());
      status = inflate(&stream, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END) break;
      // Writes only the bytes inflate produced, which is the buffer size minus what is left in
      // avail_out.
      output.write(reinterpret_cast<const char*>(buffer.data()),
                   static_cast<std::streamsize>(buffer.size() - stream.avail_out));
    }
    inflateEnd(&stream);
  }
  SetRate(State);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, SizeMiB, 1);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  // Iterations(3) adds "/iterations:3" to the run name, and manual time adds "/manual_time". This
  // is why the ratio lines below look up those full names.
  benchmark::RegisterBenchmark("Sha256/library", BM_LibrarySha256)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("Sha256/sha256sum", BM_Sha256sum)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
  benchmark::RegisterBenchmark("Unpack/library", BM_LibraryUnpack)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("Unpack/zlib-inflate", BM_RawInflate)->Unit(benchmark::kMillisecond)->Iterations(3);
  bench::TRateReporter reporter("MB/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& r = reporter.Rates;
  std::printf("SHA-256 of %d MiB: library / sha256sum = %.2f\n", SizeMiB, r["Sha256/library/iterations:3"] / r["Sha256/sha256sum/iterations:3/manual_time"]);
  std::printf("Unpack of %d MiB: library / zlib inflate = %.2f\n", SizeMiB, r["Unpack/library/iterations:3"] / r["Unpack/zlib-inflate/iterations:3"]);
  // Removes the plain, packed and output files together with their folder.
  std::filesystem::remove_all(Folder());
  return 0;
}
