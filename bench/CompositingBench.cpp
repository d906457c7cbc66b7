// Compositing throughput of the engine's line procedures, RGBA8 onto RGBA8 in Blend and
// the separable and HSL modes, beside pixman's operators on the same pixels (premultiplied
// for pixman outside the timed loop): opaque and half-transparent sources onto an opaque
// destination, and half-transparent sources onto a destination of every alpha
// ("/semi-below"); RGBA16 Blend; memcpy of the same bytes as the memory-bandwidth
// ceiling; RGBA16 Blend beside QPainter's SourceOver on Format_RGBA64_Premultiplied with
// the same pixels. Every iteration starts from the same destination (put back outside
// the timed part), and both sides' memory is written before timing starts. Prints Mpix/s
// of each, medians of repetitions, and the ratio engine / peer.
//
// --size=N sets the image edge (default 4096, about a minute for the whole program);
// --size=2048 or --size=1024 run it in well under a minute.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "tessel/Composite.h"

namespace velvorin {
namespace {

int Size = 4096;

using bench::TXorShift;

struct TImages {
  std::vector<uint8_t> Source, Dest, PreMultiplied, PreMultipliedDest;
};

// Random colours; the source's alpha is Alpha, the destination's 255 (SemiBelow false)
// or any value from 0 to 255.
const TImages& Images(int Alpha, bool SemiBelow) {
  static std::map<std::pair<int, bool>, TImages> cache;
  auto& images = cache[{Alpha, SemiBelow}];
  if (images.Source.empty()) {
    const size_t bytes = size_t(Size) * Size * 4;
    TXorShift rng{0x9E3779B97F4A7C15ull ^ uint64_t(Alpha) ^ (SemiBelow ? 0x5A5A5A5Aull : 0)};
    images.Source.resize(bytes);
    images.Dest.resize(bytes);
    images.PreMultiplied.resize(bytes);
    images.PreMultipliedDest.resize(bytes);
    for (size_t i = 0; i < bytes; i += 4) {
      const int below = SemiBelow ? int(rng() % 256) : 255;
      for (int c = 0; c < 3; ++c) {
        images.Source[i + c] = uint8_t(rng());
        images.Dest[i + c] = uint8_t(rng());
        images.PreMultiplied[i + c] = uint8_t((images.Source[i + c] * Alpha + 127) / 255);
        images.PreMultipliedDest[i + c] = uint8_t((images.Dest[i + c] * below + 127) / 255);
      }
      images.Source[i + 3] = images.PreMultiplied[i + 3] = uint8_t(Alpha);
      images.Dest[i + 3] = images.PreMultipliedDest[i + 3] = uint8_t(below);
    }
  }
  return images;
}

void SetRate(benchmark::State& State) {
  State.counters["Mpix/s"] = benchmark::Counter(double(Size) * Size / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// Puts the destination back as it was before the timed part of the next iteration.
template <class T>
void Restore(benchmark::State& State, std::vector<T>& Dest, const std::vector<T>& Original) {
  State.PauseTiming();
  std::memcpy(Dest.data(), Original.data(), Original.size() * sizeof(T));
  State.ResumeTiming();
}

void Engine(benchmark::State& State, TTesselBlendMode Mode, int Alpha, bool SemiBelow) {
  const auto& images = Images(Alpha, SemiBelow);
  std::vector<uint8_t> dest = images.Dest;
  const auto proc = CompositeLineProcs(TTesselColorFormat::RGBA8, TTesselColorFormat::RGBA8, Mode);
  const size_t stride = size_t(Size) * 4;
  for (auto _ : State) {
    Restore(State, dest, images.Dest);
    for (int y = 0; y < Size; ++y)
      proc(images.Source.data() + y * stride, dest.data() + y * stride, Size, 255, nullptr);
    benchmark::ClobberMemory();
  }
  SetRate(State);
}

void Pixman(benchmark::State& State, pixman_op_t Op, int Alpha, bool SemiBelow) {
  const auto& images = Images(Alpha, SemiBelow);
  std::vector<uint8_t> dest = images.PreMultipliedDest;
  const int stride = Size * 4;
  pixman_image_t* src = pixman_image_create_bits(
      PIXMAN_a8r8g8b8, Size, Size,
      reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(images.PreMultiplied.data())), stride);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, Size, Size,
                                                 reinterpret_cast<uint32_t*>(dest.data()), stride);
  for (auto _ : State) {
    Restore(State, dest, images.PreMultipliedDest);
    pixman_image_composite32(Op, src, nullptr, dst, 0, 0, 0, 0, 0, 0, Size, Size);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetRate(State);
}

// RGBA16 pixels (channels 0..32768) with an opaque destination; the source alpha is
// 32768 or 16384.
struct TImages16 {
  std::vector<uint16_t> Source, Dest;
};

const TImages16& Images16(int Alpha) {
  static std::map<int, TImages16> cache;
  auto& images = cache[Alpha];
  if (images.Source.empty()) {
    const size_t count = size_t(Size) * Size * 4;
    images.Source.resize(count);
    images.Dest.resize(count);
    TXorShift rng{0x9E3779B97F4A7C15ull ^ uint64_t(Alpha)};
    for (size_t i = 0; i < count; i += 4) {
      for (int c = 0; c < 3; ++c) {
        images.Source[i + c] = uint16_t(rng() % 32769);
        images.Dest[i + c] = uint16_t(rng() % 32769);
      }
      images.Source[i + 3] = uint16_t(Alpha);
      images.Dest[i + 3] = 32768;
    }
  }
  return images;
}

void Engine16(benchmark::State& State, int Alpha) {
  const auto& images = Images16(Alpha);
  std::vector<uint16_t> dest = images.Dest;
  const auto proc = CompositeLineProcs(TTesselColorFormat::RGBA16, TTesselColorFormat::RGBA16,
                                       TTesselBlendMode::Blend);
  for (auto _ : State) {
    Restore(State, dest, images.Dest);
    for (int y = 0; y < Size; ++y)
      proc(images.Source.data() + size_t(y) * Size * 4, dest.data() + size_t(y) * Size * 4, Size, 32768,
           nullptr);
    benchmark::ClobberMemory();
  }
  SetRate(State);
}

// The same pixels as Qt's premultiplied 16-bit RGBA (0..65535, R G B A in memory).
QImage QtImage(const std::vector<uint16_t>& Pixels) {
  QImage image(Size, Size, QImage::Format_RGBA64_Premultiplied);
  for (int y = 0; y < Size; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(image.scanLine(y));
    const uint16_t* p = Pixels.data() + size_t(y) * Size * 4;
    for (int x = 0; x < Size; ++x, p += 4, row += 4) {
      const uint32_t a = p[3];
      auto wide = [a](uint32_t V) { return uint16_t((uint64_t(V) * a * 65535) / (uint64_t(32768) * 32768)); };
      row[0] = wide(p[2]), row[1] = wide(p[1]), row[2] = wide(p[0]);
      row[3] = uint16_t(uint64_t(a) * 65535 / 32768);
    }
  }
  return image;
}

void Painter16(benchmark::State& State, int Alpha) {
  const auto& images = Images16(Alpha);
  const QImage source = QtImage(images.Source), original = QtImage(images.Dest);
  QImage dest = original.copy();
  for (auto _ : State) {
    State.PauseTiming();
    std::memcpy(dest.bits(), original.constBits(), size_t(original.sizeInBytes()));
    State.ResumeTiming();
    QPainter painter(&dest);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, source);
    painter.end();
    benchmark::ClobberMemory();
  }
  SetRate(State);
}

// Reads and writes the bytes of one image, as compositing does.
void Memcpy(benchmark::State& State, int BytesPerPixel) {
  const size_t bytes = size_t(Size) * Size * BytesPerPixel;
  std::vector<uint8_t> source(bytes, 1), dest(bytes, 2);
  for (auto _ : State) {
    std::memcpy(dest.data(), source.data(), bytes);
    benchmark::ClobberMemory();
  }
  SetRate(State);
}

struct TPeer {
  const char* Name;
  TTesselBlendMode Mode;
  pixman_op_t Op;
};
const TPeer Peers[] = {
    {"Blend", TTesselBlendMode::Blend, PIXMAN_OP_OVER},
    {"Multiply", TTesselBlendMode::Multiply, PIXMAN_OP_MULTIPLY},
    {"Screen", TTesselBlendMode::Screen, PIXMAN_OP_SCREEN},
    {"Overlay", TTesselBlendMode::Overlay, PIXMAN_OP_OVERLAY},
    {"Difference", TTesselBlendMode::Difference, PIXMAN_OP_DIFFERENCE},
    {"Hue", TTesselBlendMode::Hue, PIXMAN_OP_HSL_HUE},
    {"Color", TTesselBlendMode::Color, PIXMAN_OP_HSL_COLOR},
};

}  // namespace
}  // namespace velvorin

int main(int Argc, char** Argv) {
  using namespace velvorin;
  std::vector<char*> args = bench::TakeSizeArgument(Argc, Argv, Size, 16);
  // Like for like: Qt spreads large image operations over threads of its own, the
  // engine's line procedures run on one; rates come from the CPU time of every
  // thread of the process.
  int count = static_cast<int>(args.size());
  auto add = [](const std::string& Name, auto Fn) { bench::AddRepeated(Name, Fn)->MeasureProcessCPUTime(); };
  struct TCase {
    const char* Suffix;
    int Alpha;
    bool SemiBelow;
  };
  static constexpr TCase Cases[] = {{"/opaque", 255, false}, {"/alpha50", 128, false}, {"/semi-below", 128, true}};
  for (const auto& peer : Peers) {
    for (const TCase& c : Cases) {
      add(std::string("engine/") + peer.Name + c.Suffix,
          [peer, c](benchmark::State& S) { Engine(S, peer.Mode, c.Alpha, c.SemiBelow); });
      add(std::string("pixman/") + peer.Name + c.Suffix,
          [peer, c](benchmark::State& S) { Pixman(S, peer.Op, c.Alpha, c.SemiBelow); });
    }
  }
  for (int alpha : {32768, 16384}) {
    const std::string suffix = alpha == 32768 ? "/opaque" : "/alpha50";
    add("engine/Blend16" + suffix, [alpha](benchmark::State& S) { Engine16(S, alpha); });
    add("qpainter/Blend16" + suffix, [alpha](benchmark::State& S) { Painter16(S, alpha); });
  }
  add("memcpy/RGBA8", [](benchmark::State& S) { Memcpy(S, 4); });
  add("memcpy/RGBA16", [](benchmark::State& S) { Memcpy(S, 8); });

  benchmark::Initialize(&count, args.data());
  velvorin::bench::TRateReporter reporter("Mpix/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.Rates;
  std::printf("\n%dx%d pixels, Mpix/s\n", Size, Size);
  for (const auto& peer : Peers) {
    for (const char* suffix : {"/opaque", "/alpha50", "/semi-below"}) {
      const std::string e = std::string("engine/") + peer.Name + suffix;
      const std::string p = std::string("pixman/") + peer.Name + suffix;
      if (r.count(e) && r.count(p))
        std::printf("%-10s %-10s engine %8.1f   pixman %8.1f   ratio engine/pixman %.3f\n", peer.Name,
                    suffix + 1, r[e], r[p], r[e] / r[p]);
    }
  }
  for (const char* suffix : {"/opaque", "/alpha50"}) {
    const std::string e = std::string("engine/Blend16") + suffix, q = std::string("qpainter/Blend16") + suffix;
    if (r.count(e) && r.count(q))
      std::printf("Blend16    %-8s engine %8.1f   QPainter %6.1f   ratio engine/QPainter %.3f\n", suffix + 1, r[e],
                  r[q], r[e] / r[q]);
    if (r.count(e) && r.count("memcpy/RGBA16"))
      std::printf("Blend16    %-8s engine %8.1f   memcpy %8.1f   ratio engine/memcpy %.3f\n", suffix + 1,
                  r[e], r["memcpy/RGBA16"], r[e] / r["memcpy/RGBA16"]);
  }
  if (r.count("memcpy/RGBA8") && r.count("engine/Blend/opaque"))
    std::printf("memcpy RGBA8 %8.1f Mpix/s (ceiling); Blend opaque reaches %.3f of it\n",
                r["memcpy/RGBA8"], r["engine/Blend/opaque"] / r["memcpy/RGBA8"]);
  return 0;
}
