// Mutated definition files and brush caches (fixed seed, bounded count): reading
// never crashes, never allocates by what a damaged count claims, and whatever it
// accepts lies inside the ranges the paint engine is built for.
#include <cstring>
#include <random>
#include <sstream>

#include "presets/brushes/BrushLibraryCache.h"
#include "presets/brushes/BrushVariant.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/brushes/BrushXMLMapping.h"
#include "presets/brushes/tests/BrushTestSupport.h"
#include "tessel/tests/LargestAllocation.h"
#include "testing/FuzzSettings.h"

namespace velvorin::brush_testing {
namespace {

namespace fs = std::filesystem;
using engine_testing::TLargestAllocationProbe;

// Two tests run this many rounds and the rewrite test a fifteenth of it, so a count of 1500 gives
// 1500, 1500 and 100 rounds.
const int Rounds = velvorin::testing::FuzzCount(1500);
// Far above what a file of a few kilobytes needs, far below what a damaged count
// could ask for.
constexpr size_t AllocationCap = 1 << 20;

class BrushFuzzTest : public BrushTest {
 protected:
  // Each test gets a fresh fixture and so starts from this seed: the same damages come in the same
  // order on every run, and a failing round number can be replayed.
  std::mt19937 Random{20261212};

  // Draws uniformly from 0 to N - 1, so Below(5) picks one of five damage kinds; for N of zero it
  // returns 0 rather than build a range whose upper end N - 1 wraps to the largest size_t.
  size_t Below(size_t N) { return N == 0 ? 0 : std::uniform_int_distribution<size_t>(0, N - 1)(Random); }

  // One to four damages: flipped or new bytes, cuts, numbers at their extremes.
  std::string Mutated(std::string Bytes) {
    // Tokens inserted whole: a sign and zero, numbers just past 32 and 64 bits, an empty one, XML
    // delimiters, an entity without its semicolon, a line break and other text aimed at the
    // definition's syntax.
    static const char* const Words[] = {"-1", "0", "4294967296", "99999999999999999999", "", "\"", "<", ">",
                                        "&amp", "\r\n", "=", "\t<x", "{", "Color-Depth", "0x7FFFFFFF"};
    // Between one and four damages per mutation, each at its own random position.
    const size_t damages = 1 + Below(4);
    // Stops once a cut has emptied the string, since no position is left to damage.
    for (size_t d = 0; d < damages && !Bytes.empty(); ++d) {
      const size_t at = Below(Bytes.size());
      switch (Below(5)) {
        // Overwrites one byte with any of the 256 values, zero and bytes outside ASCII included.
        case 0: Bytes[at] = static_cast<char>(Below(256)); break;
        case 1: Bytes.insert(at, Words[Below(std::size(Words))]); break;
        // Removes up to 63 bytes; erase takes only what lies after at, so a long count near the
        // end just shortens the tail.
        case 2: Bytes.erase(at, Below(64)); break;
        // Cuts everything from at onward, which can leave a file ending inside a tag or a value.
        case 3: Bytes.resize(at); break;
        // Copies a span of up to 199 bytes from a random place and inserts it at at, repeating
        // tags or attributes; substr clamps the span at the end of the string.
        default: Bytes.insert(at, Bytes.substr(Below(Bytes.size()), Below(200))); break;
      }
    }
    return Bytes;
  }

  // Sanitizing a copy must leave every byte unchanged: any difference means the reader let through
  // a value SanitizeBrushSettings would have clamped or replaced.
  static void ExpectEngineRanges(const TPaintCoreBrushSettings& Settings) {
    TPaintCoreBrushSettings limited = Settings;
    SanitizeBrushSettings(limited);
    ASSERT_EQ(std::memcmp(&limited, &Settings, sizeof(limited)), 0);
  }
};

TEST_F(BrushFuzzTest, MutatedDefinitionsReadWithinTheirRanges) {
  TPaintCoreBrushSettings s = DefaultBrushSettings();
  // Method, category and impasto target are set away from the defaults so the base file carries
  // them and damage to them reaches the reader.
  s.General_BrushMethod = PaintCoreMethodID::Other;
  s.General_BrushCategory = 6;
  s.Impasto_DrawTo = TPaintCoreImpastoDrawTo::ColorAndDepth;
  TBrushVariantXMLWriter(Path("Base.xml")).WriteFile(MakeBrushID(1), "Base", {1, 90, 1, 30}, {MakeBrushID(2), "C"}, s);
  const std::string base = ReadText(Path("Base.xml"));
  int accepted = 0;
  for (int round = 0; round < Rounds; ++round) {
    const std::string bytes = Mutated(base);
    // Made afresh each round so the allocation check below covers only this round's read, whether
    // the file is accepted or rejected.
    TLargestAllocationProbe probe;
    std::istringstream stream(bytes);
    TBrushVariantXMLReader reader(stream, MakeBrushID(3));
    // Rejecting a file is allowed; only what is accepted must pass the range checks.
    if (reader.ReadFile()) {
      ++accepted;
      ExpectEngineRanges(reader.Settings());
      const TPaintCoreBrushSettings& read = reader.Settings();
      // Type must be below 8 and method below 9, and the category must index the names listed for
      // the method that was read.
      ASSERT_LT(static_cast<uint32_t>(read.General_BrushType), 8u);
      ASSERT_LT(static_cast<uint32_t>(read.General_BrushMethod), 9u);
      ASSERT_LT(static_cast<size_t>(read.General_BrushCategory),
                TBrushCategoryXMLMapping::BrushCategoryNames(read.General_BrushMethod).size());
      // Input values are checked as well: a rate of at least 20 and smoothing of at most 100.
      ASSERT_GE(reader.Input().ContinousRate, 20);
      ASSERT_LE(reader.Input().Smoothing, 100);
    }
    ASSERT_LT(probe.Largest(), AllocationCap) << "round " << round;
  }
  // The damages leave most files readable, so the checks above did run.
  EXPECT_GT(accepted, Rounds / 2);
}

// Whatever damaged file sits at the path, writing a definition over it must give a file that reads
// back exactly the values just written.
TEST_F(BrushFuzzTest, RewritingAMutatedDefinitionReadsBackWhatWasWritten) {
  TBrushVariantXMLWriter(Path("Base.xml")).WriteFile(MakeBrushID(1), "Base", DefaultBrushVariantInput(),
                                                     DefaultBrushVariantPresets(), DefaultBrushSettings());
  const std::string base = ReadText(Path("Base.xml"));
  TPaintCoreBrushSettings s = DefaultBrushSettings();
  s.Size_Size = 345;
  s.General_BrushMethod = PaintCoreMethodID::Warp;
  s.General_BrushCategory = 3;
  // Runs a fifteenth of Rounds; each round writes the damaged text, then the definition over it,
  // then reads the result back.
  for (int round = 0; round < Rounds / 15; ++round) {
    // The damaged text goes to disk first, so the writer always meets an existing, broken file at
    // the path.
    WriteText(Path("V.xml"), Mutated(base));
    TBrushVariantXMLWriter(Path("V.xml")).WriteFile(MakeBrushID(5), "Written", {0, 40, 1, 60},
                                                    {MakeBrushID(6), "Sponge"}, s);
    std::istringstream stream(ReadText(Path("V.xml")));
    TBrushVariantXMLReader reader(stream);
    ASSERT_TRUE(reader.ReadFile()) << "round " << round;
    ASSERT_EQ(reader.Name(), "Written");
    ASSERT_EQ(reader.Id(), MakeBrushID(5));
    ASSERT_EQ(reader.Settings().Size_Size, 345);
    ASSERT_EQ(int(reader.Settings().General_BrushCategory), 3);
    ASSERT_EQ(reader.Presets().CapturedName, "Sponge");
  }
}

// Four variants with captured presets go into a cache; each round damages the cache file and asks
// for all four names.
TEST_F(BrushFuzzTest, MutatedCachesLoadWithinTheirBounds) {
  TBrushVariantList variants;
  std::vector<std::string> names;
  fs::create_directories(Path("Cat"));
  for (int i = 0; i < 4; ++i) {
    names.push_back(Path("Cat/V" + std::to_string(i) + ".xml"));
    WriteText(names.back(), Definition("Variant number " + std::to_string(i)));
    auto variant = TBrushVariant::CreateFromResource(names.back(), Resources, Messenger);
    variant->SetPresets({MakeBrushID(i), "Captured " + std::to_string(i)});
    variants.push_back(variant);
  }
  {
    // The braces end this cache before its file is read back as the base.
    TBrushLibraryCache cache(Messenger, Resources);
    cache.BuildCache({std::make_shared<TListCategory>(variants)}, Path("Brush Settings"));
  }
  const std::string base = ReadText(Path("Brush Settings"));
  int answered = 0;
  for (int round = 0; round < Rounds; ++round) {
    std::string bytes = base;
    // Whole 32-bit fields at their extremes as well as byte damage.
    if (round % 2 == 0) {
      // Values written over a whole 32-bit field: zero and one, both sides of the sign bit, all
      // bits set, and a few small and middling counts.
      static const uint32_t Extremes[] = {0, 1, 11, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 15, 0xFFFF};
      const uint32_t value = Extremes[Below(std::size(Extremes))];
      // Size minus 3 keeps all four written bytes inside the file; for a 20-byte file the last
      // start is 16, covering bytes 16 to 19.
      const size_t at = Below(bytes.size() - 3);
      std::memcpy(bytes.data() + at, &value, 4);
    } else {
      bytes = Mutated(bytes);
    }
    WriteText(Path("Brush Settings"), bytes);
    TLargestAllocationProbe probe;
    TBrushLibraryCache cache(Messenger, Resources);
    cache.LoadCache(Path("Brush Settings"));
    // Each round announces all four names before asking for any of them.
    cache.AnnounceFiles(names);
    for (const std::string& name : names)
      if (const auto variant = cache.GetVariant(name)) {
        ++answered;
        // Variants taken from a damaged cache must hold engine-range settings too.
        ExpectEngineRanges(variant->GetSettings());
        const TBrushVariantInput input = variant->GetInput();
        // Continous must be at most 1 and ContinousRate at least 20.
        ASSERT_LE(input.Continous, 1);
        ASSERT_GE(input.ContinousRate, 20);
      }
    // The cache file itself is the one allocation its size decides.
    ASSERT_LT(probe.Largest(), AllocationCap) << "round " << round;
  }
  // At most four answers per round, so 1500 rounds allow 6000; needing more than Rounds means over
  // a quarter of the requests were answered from the cache, so the checks above ran.
  EXPECT_GT(answered, Rounds);
}

}  // namespace
}  // namespace velvorin::brush_testing
