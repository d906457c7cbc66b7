// Hostile library files: valid files of every kind with bytes changed, fields set to
// extremes and the end cut off, run through indexing, pixel reading, Fit, conversion
// of older versions and a library's loading. Nothing may crash, and nothing read may
// be larger than the file could hold. Fixed seed and bounded count;
// VELVORIN_FUZZ_COUNT and VELVORIN_FUZZ_SEED run longer or other rounds by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "presets/libraries/CBRUpdater.h"
#include "presets/libraries/CapturedLibrary.h"
#include "presets/libraries/GRDUpdater.h"
#include "presets/libraries/IMSUpdater.h"
#include "presets/libraries/PAPUpdater.h"
#include "presets/libraries/VSHUpdater.h"
#include "presets/libraries/tests/PresetTestSupport.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// Falls back to Default when the variable is unset or empty; atoi gives 0 for text that is no
// number.
int EnvInt(const char* Name, int Default) {
  const char* value = std::getenv(Name);
  return value && *value ? std::atoi(value) : Default;
}

void Mutate(std::vector<uint8_t>& Bytes, std::mt19937& Rng) {
  // Values written over any four bytes: zero, minus one, the 25000 side limit and one past it, the
  // int32 bounds and large powers of two.
  static const int32_t extremes[] = {0, -1, 1, 25000, 25001, INT32_MAX, INT32_MIN, 0x10000, 1 << 30};
  // Kind 0 only writes an extreme, 1 writes one and scrambles bytes, 2 and 3 only scramble, and 4
  // scrambles and then truncates to a random length, possibly zero.
  const int kind = int(Rng() % 5);
  if (kind <= 1 && Bytes.size() >= 4) {  // a field set to an extreme
    // Taking the position modulo size - 3 keeps the four-byte write inside the buffer.
    const size_t at = Rng() % (Bytes.size() - 3);
    const int32_t v = extremes[Rng() % std::size(extremes)];
    std::memcpy(&Bytes[at], &v, 4);
  }
  if (kind >= 1)
    for (int n = int(Rng() % 8); n >= 0; --n) Bytes[Rng() % Bytes.size()] = uint8_t(Rng());
  if (kind == 4) Bytes.resize(Rng() % Bytes.size());
  // Byte 4 is the low byte of the count that follows the three magic bytes and the version byte,
  // as the fixtures write the header.
  if (Rng() % 4 == 0 && Bytes.size() >= 8) Bytes[4] = uint8_t(Rng() % 6);  // small counts reach the items
}

template <class TReader, class TCheck>
void Index(const std::vector<uint8_t>& Bytes, const TCheck& Check) {
  // Whatever ReadFile returns, each record it listed is checked against the same stream.
  TMemoryStream stream(Bytes);
  TReader reader(&stream);
  reader.ReadFile();
  for (const auto& item : reader.FItems) Check(item, stream);
}

void CheckBuffer(const TPaintCoreBuffer& B, size_t FileSize) {
  // Negative sizes are raised to 0 before the unsigned cast, so only a buffer larger than the
  // whole file fails.
  EXPECT_LE(uint64_t(std::max<int64_t>(PaintCoreBufferSize(B), 0)), FileSize);
}

// Runs the file through everything that reads it.
void Exercise(const std::string& Kind, const std::vector<uint8_t>& Bytes, const std::string& Folder, bool OnDisk) {
  const size_t size = Bytes.size();
  if (Kind == "cbr")
    Index<TCapturedCBRReader>(Bytes, [&](const auto& Item, TStream& S) {
      TPaintCoreBuffer b = TCapturedCBRReader::ReadItemData(Item, S);
      CheckBuffer(b, size);
      FreePaintCoreBuffer(b);
    });
  if (Kind == "pap")
    Index<TPaperPAPReader>(Bytes, [&](const auto& Item, TStream& S) {
      TPaintCoreBuffer b = TPaperPAPReader::ReadItemData(Item, S);
      CheckBuffer(b, size);
      FreePaintCoreBuffer(b);
    });
  if (Kind == "ims")
    Index<TImagestampIMSReader>(Bytes, [&](const auto& Item, TStream& S) {
      TPaintCoreImagestamp stamp = TImagestampIMSReader::ReadItemData(Item, S);
      CheckBuffer(stamp.Stamp, size);
      TPaintCoreBuffer segment = GetPaintCoreImagestampSegment(stamp, 0);
      FreePaintCoreBuffer(segment);
      FreePaintCoreImagestamp(stamp);
    });
  if (Kind == "grd")
    Index<TGradientGRDReader>(Bytes, [&](const auto& Item, TStream& S) {
      // A segment takes 45 bytes in the file, one byte and eleven floats as the migration test
      // writes them, so no listed count can exceed the file size over 45.
      EXPECT_LE(uint64_t(Item.Data.SegmentCount()) * 45, size);
      TPaintCoreBuffer b = TGradientGRDReader::ReadItemPreview(Item, S);
      FreePaintCoreBuffer(b);
    });
  if (Kind == "vsh")
    Index<TCustomShapeVSHReader>(Bytes, [&](const auto& Item, TStream&) {
      uint64_t paths = 0;
      for (const auto& figure : Item.Data.Figures()) paths += figure.Path.size();
      // A figure takes 6 bytes (colour, opacity, point count) and a point 41 (a kind byte and ten
      // floats), as the fixture writes them, which bounds what a file of this size can list.
      EXPECT_LE(Item.Data.Figures().size() * 6 + paths * 41, size);
    });

  // Fit and conversion work on the disk file (fewer rounds: writing is slow).
  if (!OnDisk) return;
  const std::string file = Folder + "/fuzz." + Kind;
  // Changes every offered name and flips one bit of every id, so Fit always has something to write
  // back.
  const auto fit = [](std::string& Name, TGUID& Id) {
    Name += "!";
    Id.D1 ^= 1;
  };
  const auto onDisk = [&](const auto& Run) {
    // The file is written afresh before each run because the previous Fit or Migrate changed it.
    WriteBytes(file, Bytes);
    try {
      Run();
    } catch (const EStreamError&) {  // conversion reports what it cannot read
    }
  };
  if (Kind == "cbr") {
    onDisk([&] { TCapturedCBRUpdater(file).Fit(fit); });
    onDisk([&] { TCapturedCBRUpdater::Migrate(file); });
  }
  if (Kind == "pap") {
    onDisk([&] { TPaperPAPUpdater(file).Fit(fit); });
    onDisk([&] { TPaperPAPUpdater::Migrate(file); });
  }
  if (Kind == "ims") {
    onDisk([&] { TImagestampIMSUpdater(file).Fit(fit); });
    onDisk([&] { TImagestampIMSUpdater::Migrate(file); });
  }
  if (Kind == "grd") {
    onDisk([&] { TGradientGRDUpdater(file).Fit(fit); });
    onDisk([&] { TGradientGRDUpdater::Migrate(file); });
  }
  if (Kind == "vsh") {
    onDisk([&] { TCustomShapeVSHUpdater(file).Fit(fit); });
    onDisk([&] { TCustomShapeVSHUpdater::Migrate(file); });
  }
}

// A valid file of the kind with three items (the version byte may be set older).
std::vector<uint8_t> Fixture(const std::string& Kind, const std::string& Folder) {
  const std::string file = Folder + "/fixture." + Kind;
  std::filesystem::remove(file);
  TPaintCoreBuffer gray = GrayImage(6, 4);
  TPaintCoreBufferHolder holder(gray);
  for (uint32_t i = 1; i <= 3; ++i) {
    if (Kind == "cbr") TCapturedCBRUpdater(file).Insert(TestId(i), "Tip", gray);
    if (Kind == "pap") TPaperPAPUpdater(file).Insert(TestId(i), "Paper", gray, 0.5f, true, 3, 4);
    if (Kind == "ims") {
      TPaintCoreImagestamp stamp = StampImage(8, 4, 4, 4, 2);
      TImagestampIMSUpdater(file).Insert(TestId(i), "Stamp", stamp);
      FreePaintCoreImagestamp(stamp);
    }
    if (Kind == "grd") {
      TGradientData g = TGradientData::Create(TGradientType::Radial, 30, TGradientBlendMode::Custom);
      g.AddSegment(0, 0.5f, 1, TGradientColor::Create(1, 0, 0, 1), TGradientColor::Create(0, 0, 1, 1),
                   TGradientSegmentStyle::Curved);
      TPaintCoreBuffer preview = CreateZeroPaintCoreBuffer(24, 24, TTesselColorFormat::RGBA8);
      TGradientGRDUpdater(file).Insert(TestId(i), "Gradient", preview, g);
      FreePaintCoreBuffer(preview);
    }
  }
  // The shape fixture is written byte by byte: header with version 3 and count 3, then three
  // shapes of two figures with three points each.
  if (Kind != "vsh") return FileBytes(file);
  TMemoryStream s;
  TStreamHelper h(s);
  for (char c : {'V', 'S', 'H'}) h.WriteByte(uint8_t(c));
  h.WriteByte(3);
  h.WriteInteger(3);
  for (uint32_t i = 1; i <= 3; ++i) {
    h.WriteGUID(TestId(i));
    h.WriteFixedString("Shape", PresetNameLength);
    h.WriteInteger(2);
    for (int f = 0; f < 2; ++f) {
      h.WriteByte(0);
      h.WriteByte(255);
      h.WriteInteger(3);
      // A point takes 41 bytes, so 3 * 41 bytes fill a figure's three points.
      for (int p = 0; p < 3 * 41; ++p) h.WriteByte(uint8_t(p % 7));
    }
  }
  return s.Bytes();
}

class PresetFileFuzzTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PresetFileFuzzTest, MutatedFilesNeverCrashTheReaders) {
  const std::string kind = GetParam();
  const std::string folder = FreshFolder("fuzz-" + kind);
  const std::vector<uint8_t> original = Fixture(kind, folder);
  // 200 rounds by default with a fixed seed, so a failing round comes back on the next run.
  const int count = EnvInt("VELVORIN_FUZZ_COUNT", 200);
  std::mt19937 rng(uint32_t(EnvInt("VELVORIN_FUZZ_SEED", 20261212)));
  // The older versions of the kind, so conversion meets hostile files too.
  const std::map<std::string, std::vector<uint8_t>> older = {
      {"cbr", {30, 40}}, {"pap", {30, 40}}, {"ims", {20, 30}}, {"grd", {30, 40}}, {"vsh", {2}}};
  for (int round = 0; round < count; ++round) {
    std::vector<uint8_t> bytes = original;
    Mutate(bytes, rng);
    // Every third round sets version byte 3 to one of the kind's older versions so Migrate meets
    // the old layout; every fourth round also runs the disk-writing Fit and Migrate.
    if (round % 3 == 0 && bytes.size() > 3) bytes[3] = older.at(kind)[rng() % older.at(kind).size()];
    Exercise(kind, bytes, folder, round % 4 == 0);
  }
}

// The name generator lists each kind's rounds under its file extension.
INSTANTIATE_TEST_SUITE_P(Kinds, PresetFileFuzzTest, ::testing::Values("cbr", "pap", "ims", "grd", "vsh"),
                         [](const auto& info) { return info.param; });

// One library stands for all: they share their loading.
TEST(PresetLibraryFuzzTest, LibraryLoadsHostileFilesWithoutFailing) {
  const std::string folder = FreshFolder("fuzz-library");
  const std::vector<uint8_t> original = Fixture("cbr", folder);
  // One more than the default seed, so these rounds mutate differently from the per-kind ones, and
  // a quarter of their count.
  std::mt19937 rng(uint32_t(EnvInt("VELVORIN_FUZZ_SEED", 20261212)) + 1);
  const int count = EnvInt("VELVORIN_FUZZ_COUNT", 200) / 4;
  auto resources = std::make_shared<TMemoryResources>();
  for (int round = 0; round < count; ++round) {
    std::vector<uint8_t> bytes = original;
    Mutate(bytes, rng);
    // The mutated file replaces last round's in the memory resources, under the folder the library
    // loads.
    resources->Files[folder + "/lib/a.cbr"] = bytes;
    // A new library each round, so nothing loaded earlier carries over.
    TCapturedLibrary library(resources, nullptr, nullptr);
    library.LoadPresets(folder + "/lib");
    for (const auto& item : library.Items()) CheckBuffer(*item->GetData(), bytes.size());
  }
}

}  // namespace
}  // namespace velvorin
