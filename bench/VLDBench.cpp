// Saving and opening a document of one layer as VLD beside libpng and beside raw write()
// and pread() of the same pixels, to and from files in the same folder, measured in the
// same run: RGBA8 and RGBA16 layers of --size=N pixels square (4096 by default) holding
// one of three pictures:
// - painted: strokes of soft colour with a little noise, the left 30 % transparent;
// - photo: smooth colour under noise in every channel, opaque (little repeats);
// - sketch: thin dark lines on opaque white (long runs of one colour).
// The VLD save writes the whole file (compressed rows, the default: run-length for 8-bit
// channels, zlib for 16-bit) to a file stream; opening times only the reader, not the
// document's release. libpng writes and reads the same pixels as an RGBA PNG of the same
// depth (16-bit samples byte-swapped, as PNG stores them big-endian) with its fastest
// zlib level, the level VLD packs 16-bit rows with, and its default row filters. Neither
// side syncs to the disk. Prints megapixels per second of each (medians of
// repetitions), the ratios VLD / raw and VLD / libpng, and the file sizes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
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

enum class TPicture { Painted, Photo, Sketch };
constexpr TPicture Pictures[] = {TPicture::Painted, TPicture::Photo, TPicture::Sketch};

const char* PictureName(TPicture Picture) {
  switch (Picture) {
    case TPicture::Painted:
      return "painted";
    case TPicture::Photo:
      return "photo";
    case TPicture::Sketch:
      return "sketch";
  }
  return "";
}

// B, G, R, A of the picture at (X, Y), 0..255; Random gives its noise.
void PictureColor(TPicture Picture, int X, int Y, bench::TXorShift& Random, uint32_t (&C)[4]) {
  switch (Picture) {
    case TPicture::Painted: {
      const bool inside = X >= Size * 3 / 10;
      const uint32_t noise = Random() & 7;
      C[0] = (X / 7 + noise) & 0xFF, C[1] = (Y / 5) & 0xFF, C[2] = ((X + Y) / 11) & 0xFF, C[3] = 255;
      if (!inside) C[0] = C[1] = C[2] = C[3] = 0;
      return;
    }
    case TPicture::Photo: {
      const uint32_t noise = Random();
      C[0] = (X * 200 / Size + (noise & 31)) & 0xFF;
      C[1] = (Y * 180 / Size + ((noise >> 5) & 31)) & 0xFF;
      C[2] = ((X + Y) * 100 / Size + ((noise >> 10) & 31)) & 0xFF;
      C[3] = 255;
      return;
    }
    case TPicture::Sketch: {
      // Lines one or two pixels wide every 37 rows and 53 columns, and a diagonal hatch.
      const bool line = Y % 37 < 2 || X % 53 == 0 || (X + Y) % 97 == 0;
      C[0] = C[1] = C[2] = line ? 30 + (Random() & 3) : 255;
      C[3] = 255;
      return;
    }
  }
}

std::vector<uint8_t> PicturePixels(TPicture Picture, bool Deep) {
  const size_t bpp = Deep ? 8 : 4;
  std::vector<uint8_t> pixels(size_t(Size) * Size * bpp);
  bench::TXorShift random{0x9E3779B97F4A7C15ull};
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      uint8_t* p = &pixels[(size_t(y) * Size + x) * bpp];
      uint32_t c[4];
      PictureColor(Picture, x, y, random, c);
      for (int k = 0; k < 4; ++k) {
        if (Deep) {
          const uint16_t w = uint16_t(c[k] * 32768 / 255);
          std::memcpy(p + 2 * k, &w, 2);
        } else {
          p[k] = uint8_t(c[k]);
        }
      }
    }
  return pixels;
}

struct TCase {
  TPicture Picture;
  bool Deep;
  std::string Name() const { return std::string(PictureName(Picture)) + (Deep ? "/rgba16" : "/rgba8"); }
  std::string File(const char* Kind) const {
    return Kind + std::string("-") + PictureName(Picture) + (Deep ? "16" : "8");
  }
};

struct TDocumentFixture {
  explicit TDocumentFixture(const TCase& Case) : Pixels(PicturePixels(Case.Picture, Case.Deep)) {
    const TTesselColorMode mode = Case.Deep ? TTesselColorMode::RGB16 : TTesselColorMode::RGB8;
    Document = std::make_unique<TDocumentData>("", Size, Size, 72, mode, "New", 10, false, "Velvorin");
    const TTesselColorFormat format = Case.Deep ? TTesselColorFormat::RGBA16 : TTesselColorFormat::RGBA8;
    Document->Layer()->NewPixel("Paint", Size, Size, format, TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(),
                                TTesselBlendMode::Blend, false, -1);
    TTesselBitmapHelper::WriteRect(*Document->Layer()->Active()->Pixel(), 0, 0, Size, Size, Pixels.data());
  }
  std::vector<uint8_t> Pixels;
  std::unique_ptr<TDocumentData> Document;
};

void SetRate(benchmark::State& State) {
  State.counters["Mpx/s"] =
      benchmark::Counter(double(State.iterations()) * Size * Size / 1e6, benchmark::Counter::kIsRate);
}

std::string Folder;

std::string PathOf(const TCase& Case, const char* Kind) { return Folder + "/" + Case.File(Kind); }

void SaveVLDFile(TDocumentData& Doc, const std::string& Path) {
  TFileStream stream(Path, TFileMode::Create);
  TWriterVersion5 writer(&stream, TWriterBaseOptions{TWriterBaseOption::Compression});
  if (!writer.WriteDocument(&Doc)) throw std::runtime_error("save failed");
  stream.Flush();
}

void VLDSave(benchmark::State& State, TCase Case) {
  TDocumentFixture f(Case);
  const std::string path = PathOf(Case, "save.vld");
  for (auto _ : State) SaveVLDFile(*f.Document, path);
  FileSizes["vld/" + Case.Name()] = std::filesystem::file_size(path);
  SetRate(State);
}

void VLDOpen(benchmark::State& State, TCase Case) {
  const std::string path = PathOf(Case, "open.vld");
  {
    TDocumentFixture f(Case);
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

// ---- libpng ---------------------------------------------------------------------------

// An RGBA PNG of the pixels (B, G, R, A in memory, swapped to R, G, B, A by libpng).
bool WritePNG(const std::string& Path, const std::vector<uint8_t>& Pixels, bool Deep) {
  std::FILE* file = std::fopen(Path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(Size), png_uint_32(Size), Deep ? 16 : 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    if (Deep) png_set_swap(png);
    const size_t stride = size_t(Size) * (Deep ? 8 : 4);
    for (int y = 0; y < Size; ++y) png_write_row(png, Pixels.data() + size_t(y) * stride);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  std::fclose(file);
  return ok;
}

bool ReadPNG(const std::string& Path, std::vector<uint8_t>& Pixels) {
  std::FILE* file = std::fopen(Path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_bgr(png);
    const bool deep = png_get_bit_depth(png, info) == 16;
    if (deep) png_set_swap(png);
    const size_t stride = png_get_rowbytes(png, info);
    Pixels.resize(stride * png_get_image_height(png, info));
    for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y)
      png_read_row(png, Pixels.data() + y * stride, nullptr);
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  std::fclose(file);
  return ok;
}

void PNGEncode(benchmark::State& State, TCase Case) {
  const std::vector<uint8_t> pixels = PicturePixels(Case.Picture, Case.Deep);
  const std::string path = PathOf(Case, "save.png");
  for (auto _ : State)
    if (!WritePNG(path, pixels, Case.Deep)) State.SkipWithError("png write");
  FileSizes["png/" + Case.Name()] = std::filesystem::file_size(path);
  SetRate(State);
}

void PNGDecode(benchmark::State& State, TCase Case) {
  const std::string path = PathOf(Case, "open.png");
  if (!WritePNG(path, PicturePixels(Case.Picture, Case.Deep), Case.Deep)) State.SkipWithError("png write");
  std::vector<uint8_t> pixels;
  for (auto _ : State)
    if (!ReadPNG(path, pixels)) State.SkipWithError("png read");
  SetRate(State);
}

// ---- raw ------------------------------------------------------------------------------

// The pixels as they stand, in chunks of a megabyte, with write() and pread().
void RawWrite(benchmark::State& State, TCase Case) {
  const std::vector<uint8_t> pixels = PicturePixels(Case.Picture, Case.Deep);
  const std::string path = PathOf(Case, "raw");
  constexpr size_t Chunk = size_t(1) << 20;
  for (auto _ : State) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (size_t at = 0; at < pixels.size(); at += Chunk)
      if (::write(fd, pixels.data() + at, std::min(Chunk, pixels.size() - at)) < 0) State.SkipWithError("write");
    ::close(fd);
  }
  FileSizes["raw/" + Case.Name()] = pixels.size();
  SetRate(State);
}

void RawRead(benchmark::State& State, TCase Case) {
  std::vector<uint8_t> pixels = PicturePixels(Case.Picture, Case.Deep);
  const std::string path = PathOf(Case, "raw-open");
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (::write(fd, pixels.data(), pixels.size()) != ssize_t(pixels.size())) State.SkipWithError("write");
    ::close(fd);
  }
  constexpr size_t Chunk = size_t(1) << 20;
  for (auto _ : State) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    for (size_t at = 0; at < pixels.size(); at += Chunk)
      if (::pread(fd, pixels.data() + at, std::min(Chunk, pixels.size() - at), off_t(at)) < 0)
        State.SkipWithError("read");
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
  std::vector<TCase> cases;
  for (TPicture picture : Pictures)
    for (bool deep : {false, true}) cases.push_back(TCase{picture, deep});
  for (const TCase& c : cases) {
    auto add = [&](const std::string& Name, void (*Fn)(benchmark::State&, TCase)) {
      benchmark::RegisterBenchmark((Name + "/" + c.Name()).c_str(), Fn, c)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.3)
          ->UseRealTime()
          ->Repetitions(3)
          ->ReportAggregatesOnly(true);
    };
    add("vld/save", VLDSave);
    add("png/encode", PNGEncode);
    add("raw/write", RawWrite);
    add("vld/open", VLDOpen);
    add("png/decode", PNGDecode);
    add("raw/read", RawRead);
  }
  bench::TRateReporter reporter("Mpx/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& r = reporter.Rates;
  std::printf("\n%dx%d pixels, Mpx/s\n", Size, Size);
  for (const TCase& c : cases) {
    const std::string n = c.Name();
    struct TLine {
      const char *Label, *VLD, *PNG, *Raw;
    };
    for (const TLine& l : {TLine{"save", "vld/save/", "png/encode/", "raw/write/"},
                           TLine{"open", "vld/open/", "png/decode/", "raw/read/"}}) {
      const double v = r[l.VLD + n], p = r[l.PNG + n], w = r[l.Raw + n];
      if (v > 0 && p > 0 && w > 0)
        std::printf("%-15s %-4s VLD %8.1f   libpng %8.1f   raw %8.1f   ratio vld/raw %.3f   vld/libpng %.3f\n",
                    n.c_str(), l.Label, v, p, w, v / w, v / p);
    }
  }
  std::printf("\nFile sizes, bytes\n");
  for (const TCase& c : cases) {
    const std::string n = c.Name();
    const size_t vld = FileSizes["vld/" + n], png = FileSizes["png/" + n], raw = FileSizes["raw/" + n];
    if (raw > 0 && png > 0)
      std::printf("%-15s VLD %10zu (%.3f raw)   PNG %10zu (%.3f raw)   raw %10zu   ratio vld/png %.3f\n", n.c_str(),
                  vld, double(vld) / raw, png, double(png) / raw, raw, double(vld) / png);
  }
  memory.reset();
  std::filesystem::remove_all(Folder);
  return 0;
}
