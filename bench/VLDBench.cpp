// Saving and opening a painted document as VLD beside libpng writing and reading the
// same pixels in the same run, both at their default compression: one RGBA8 and one
// RGBA16 layer of --size=N pixels square (4096 by default), 30 % of it transparent.
// Prints megapixels per second of each, the ratios VLD / PNG and the file sizes.
#include <benchmark/benchmark.h>
#include <png.h>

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

std::vector<uint8_t> SaveVLD(TDocumentData& Doc) {
  TMemoryStream stream;
  TWriterVersion5 writer(&stream, TWriterBaseOptions{TWriterBaseOption::Compression});
  if (!writer.WriteDocument(&Doc)) throw std::runtime_error("save failed");
  return std::move(stream.Bytes());
}

void PngWriteData(png_structp Png, png_bytep Data, png_size_t Length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(Png));
  out->insert(out->end(), Data, Data + Length);
}

std::vector<uint8_t> SavePNG(const std::vector<uint8_t>& Pixels, bool Deep) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, PngWriteData, nullptr);
  png_set_IHDR(png, info, Size, Size, Deep ? 16 : 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  if (Deep) png_set_swap(png);
  const size_t stride = size_t(Size) * (Deep ? 8 : 4);
  for (int y = 0; y < Size; ++y) png_write_row(png, const_cast<png_bytep>(&Pixels[size_t(y) * stride]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct TPngSource {
  const std::vector<uint8_t>* Bytes;
  size_t At = 0;
};

void PngReadData(png_structp Png, png_bytep Data, png_size_t Length) {
  auto* source = static_cast<TPngSource*>(png_get_io_ptr(Png));
  std::memcpy(Data, source->Bytes->data() + source->At, Length);
  source->At += Length;
}

void LoadPNG(const std::vector<uint8_t>& File, std::vector<uint8_t>& Pixels, bool Deep) {
  TPngSource source{&File};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &source, PngReadData);
  png_read_info(png, info);
  png_set_bgr(png);
  if (Deep) png_set_swap(png);
  png_read_update_info(png, info);
  const size_t stride = size_t(Size) * (Deep ? 8 : 4);
  for (int y = 0; y < Size; ++y) png_read_row(png, &Pixels[size_t(y) * stride], nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

void SetRate(benchmark::State& State) {
  State.counters["Mpx/s"] =
      benchmark::Counter(double(State.iterations()) * Size * Size / 1e6, benchmark::Counter::kIsRate);
}

void VLDSave(benchmark::State& State, bool Deep) {
  TDocumentFixture f(Deep);
  for (auto _ : State) FileSizes[Deep ? "vld16" : "vld8"] = SaveVLD(*f.Document).size();
  SetRate(State);
}

void VLDOpen(benchmark::State& State, bool Deep) {
  std::vector<uint8_t> file;
  {
    TDocumentFixture f(Deep);
    file = SaveVLD(*f.Document);
  }
  for (auto _ : State) {
    TMemoryStream stream(file);
    TReaderVersion5 reader(&stream, TReaderBaseOptions{TReaderBaseOption::Mode16Bit});
    bool result = false;
    auto doc = reader.ReadDocument("", "Open", 10, "Velvorin", result);
    if (!result) State.SkipWithError("open failed");
  }
  SetRate(State);
}

void PngSave(benchmark::State& State, bool Deep) {
  const std::vector<uint8_t> pixels = PaintedPixels(Deep);
  for (auto _ : State) FileSizes[Deep ? "png16" : "png8"] = SavePNG(pixels, Deep).size();
  SetRate(State);
}

void PngOpen(benchmark::State& State, bool Deep) {
  std::vector<uint8_t> pixels = PaintedPixels(Deep);
  const std::vector<uint8_t> file = SavePNG(pixels, Deep);
  for (auto _ : State) LoadPNG(file, pixels, Deep);
  SetRate(State);
}

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Size, 64);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  std::string folder = (std::filesystem::temp_directory_path() / "velvorin-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  auto memory = std::make_unique<TTesselMemoryManager>();
  memory->SetMaxMemoryByte(int64_t{4} << 30);
  memory->SetTempDir(folder);
  memory->Initialize(TTesselMemoryManagerAllocator::Caching);
  for (bool deep : {false, true}) {
    const std::string depth = deep ? "16" : "8";
    auto add = [&](const std::string& Name, void (*Fn)(benchmark::State&, bool)) {
      benchmark::RegisterBenchmark((Name + depth).c_str(), Fn, deep)->Unit(benchmark::kMillisecond)->MinTime(0.5);
    };
    add("vld/save/rgba", VLDSave);
    add("png/save/rgba", PngSave);
    add("vld/open/rgba", VLDOpen);
    add("png/open/rgba", PngOpen);
  }
  bench::TRateReporter reporter("Mpx/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& r = reporter.Rates;
  for (const char* depth : {"8", "16"})
    for (const char* op : {"save", "open"}) {
      const double vld = r[std::string("vld/") + op + "/rgba" + depth], png = r[std::string("png/") + op + "/rgba" + depth];
      if (png > 0) std::printf("VLD %s RGBA%s: %.2fx libpng's speed\n", op, depth, vld / png);
    }
  for (const char* depth : {"8", "16"}) {
    const size_t vld = FileSizes[std::string("vld") + depth], png = FileSizes[std::string("png") + depth];
    if (png > 0)
      std::printf("RGBA%s file: VLD %zu bytes, PNG %zu bytes, %.2fx PNG's size\n", depth, vld, png, double(vld) / png);
  }
  memory.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
