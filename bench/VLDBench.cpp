// Saving and opening a painted document as VLD beside raw write() and pread() of the
// same pixels to and from a file in the same folder, measured in the same run: one
// RGBA8 and one RGBA16 layer of --size=N pixels square (4096 by default), 30 % of it
// transparent. The VLD save writes the whole file (compressed rows, the default) to a
// file stream; opening times only the reader, not the document's release. Neither side
// syncs to the disk. Prints megapixels per second of each (medians of repetitions), the
// ratios VLD / raw and the file sizes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "document/DocumentData.h"
#include "files/vld/ReaderVersion5.h"
#include "files/vld/WriterVersion5.h"
#include "tessel/BitmapHelper.h"
#include "tessel/MemoryManager.h"

namespace velvorin {
namespace {

int Size = 4096;
std::map<std::string, size_t> FileSizes;

// Strokes of soft colour with noise, the left 30 % of every row transparent.
std::vector<uint8_t> PaintedPixels(bool Deep) {
  const size_t bpp = Deep ? 8 : 4;
  std::vector<uint8_t> pixels(size_t(Size) * Size * bpp);
  bench::TXorShift random{0x9E3779B97F4A7C15ull};
  const int clear = Size * 3 / 10;
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      uint8_t* p = &pixels[(size_t(y) * Size + x) * bpp];
      const bool inside = x >= clear;
      const uint32_t noise = random() & 7;
      const uint32_t c[4] = {uint32_t((x / 7 + noise) & 0xFF), uint32_t((y / 5) & 0xFF),
                             uint32_t(((x + y) / 11) & 0xFF), inside ? 255u : 0u};
      for (int k = 0; k < 4; ++k) {
        const uint32_t v = inside ? c[k] : 0;
        if (Deep) {
          const uint16_t w = uint16_t(v * 32768 / 255);
          std::memcpy(p + 2 * k, &w, 2);
        } else {
          p[k] = uint8_t(v);
        }
      }
    }
  return pixels;
}

struct TDocumentFixture {
  explicit TDocumentFixture(bool Deep) : Deep(Deep), Pixels(PaintedPixels(Deep)) {
    const TTesselColorMode mode = Deep ? TTesselColorMode::RGB16 : TTesselColorMode::RGB8;
    Document = std::make_unique<TDocumentData>("", Size, Size, 72, mode, "New", 10, false, "Velvorin");
    const TTesselColorFormat format = Deep ? TTesselColorFormat::RGBA16 : TTesselColorFormat::RGBA8;
    Document->Layer()->NewPixel("Paint", Size, Size, format, TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(),
                                TTesselBlendMode::Blend, false, -1);
    TTesselBitmapHelper::WriteRect(*Document->Layer()->Active()->Pixel(), 0, 0, Size, Size, Pixels.data());
  }
  bool Deep;
  std::vector<uint8_t> Pixels;
  std::unique_ptr<TDocumentData> Document;
};

void SetRate(benchmark::State& State) {
  State.counters["Mpx/s"] =
      benchmark::Counter(double(State.iterations()) * Size * Size / 1e6, benchmark::Counter::kIsRate);
}

std::string Folder;

std::string PathOf(const char* Name, bool Deep) { return Folder + "/" + Name + (Deep ? "16" : "8"); }

void SaveVLDFile(TDocumentData& Doc, const std::string& Path) {
  TFileStream stream(Path, TFileMode::Create);
  TWriterVersion5 writer(&stream, TWriterBaseOptions{TWriterBaseOption::Compression});
  if (!writer.WriteDocument(&Doc)) throw std::runtime_error("save failed");
  stream.Flush();
}

void VLDSave(benchmark::State& State, bool Deep) {
  TDocumentFixture f(Deep);
  const std::string path = PathOf("save.vld", Deep);
  for (auto _ : State) SaveVLDFile(*f.Document, path);
  FileSizes[Deep ? "vld16" : "vld8"] = std::filesystem::file_size(path);
  SetRate(State);
}

void VLDOpen(benchmark::State& State, bool Deep) {
  const std::string path = PathOf("open.vld", Deep);
  {
    TDocumentFixture f(Deep);
    SaveVLDFile(*f.Document, path);
  }
  for (auto _ : State) {
    std::unique_ptr<TDocumentData> doc;
    {
      TFileStream stream(path, TFileMode::OpenRead);
      TReaderVersion5 reader(&stream, TReaderBaseOptions{TReaderBaseOption::Mode16Bit});
      bool result = false;
      doc = reader.ReadDocument("", "Open", 10, "Velvorin", result);
      if (!result) State.SkipWithError("open failed");
    }
    State.PauseTiming();
    doc.reset();
    State.ResumeTiming();
  }
  SetRate(State);
}

// The pixels as they stand, in chunks of a megabyte, with write() and pread().
void RawWrite(benchmark::State& State, bool Deep) {
  const std::vector<uint8_t> pixels = PaintedPixels(Deep);
  const std::string path = PathOf("raw", Deep);
  constexpr size_t Chunk = size_t(1) << 20;
  for (auto _ : State) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (size_t at = 0; at < pixels.size(); at += Chunk)
      if (::write(fd, pixels.data() + at, std::min(Chunk, pixels.size() - at)) < 0) State.SkipWithError("write");
    ::close(fd);
  }
  FileSizes[Deep ? "raw16" : "raw8"] = pixels.size();
  SetRate(State);
}

void RawRead(benchmark::State& State, bool Deep) {
  std::vector<uint8_t> pixels = PaintedPixels(Deep);
  const std::string path = PathOf("raw-open", Deep);
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (::write(fd, pixels.data(), pixels.size()) != ssize_t(pixels.size())) State.SkipWithError("write");
    ::close(fd);
  }
  constexpr size_t Chunk = size_t(1) << 20;
  for (auto _ : State) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    for (size_t at = 0; at < pixels.size(); at += Chunk)
      if (::pread(fd, pixels.data() + at, std::min(Chunk, pixels.size() - at), off_t(at)) < 0) State.SkipWithError("read");
    ::close(fd);
  }
  SetRate(State);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Size, 64);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  Folder = (std::filesystem::temp_directory_path() / "velvorin-bench-XXXXXX").string();
  if (!mkdtemp(Folder.data())) return 1;
  auto memory = std::make_unique<TTesselMemoryManager>();
  memory->SetMaxMemoryByte(int64_t{4} << 30);
  memory->SetTempDir(Folder);
  memory->Initialize(TTesselMemoryManagerAllocator::Caching);
  for (bool deep : {false, true}) {
    const std::string depth = deep ? "16" : "8";
    auto add = [&](const std::string& Name, void (*Fn)(benchmark::State&, bool)) {
      benchmark::RegisterBenchmark((Name + depth).c_str(), Fn, deep)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.3)
          ->UseRealTime()
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
    };
    add("vld/save/rgba", VLDSave);
    add("raw/write/rgba", RawWrite);
    add("vld/open/rgba", VLDOpen);
    add("raw/read/rgba", RawRead);
  }
  bench::TRateReporter reporter("Mpx/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& r = reporter.Rates;
  for (const char* depth : {"8", "16"})
    for (const auto& [vld, raw] : {std::pair{"save", "write"}, std::pair{"open", "read"}}) {
      const double v = r[std::string("vld/") + vld + "/rgba" + depth], w = r[std::string("raw/") + raw + "/rgba" + depth];
      if (w > 0)
        std::printf("VLD %s RGBA%s %9.1f Mpx/s   raw %s %9.1f Mpx/s   ratio vld/raw %.3f\n", vld, depth, v, raw, w,
                    v / w);
    }
  for (const char* depth : {"8", "16"}) {
    const size_t vld = FileSizes[std::string("vld") + depth], raw = FileSizes[std::string("raw") + depth];
    if (raw > 0) std::printf("RGBA%s file: VLD %zu bytes, raw %zu bytes, %.2fx raw\n", depth, vld, raw, double(vld) / raw);
  }
  memory.reset();
  std::filesystem::remove_all(Folder);
  return 0;
}
