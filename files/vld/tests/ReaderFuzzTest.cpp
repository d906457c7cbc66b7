// Fuzz campaigns on the document and recording readers: mutated copies of a rich
// version-5 document, a compatibility file, a legacy file and a recording, each read
// within a time budget and an allocation budget per input. The default count is small;
// VELVORIN_FUZZ_COUNT and VELVORIN_FUZZ_SEED run long campaigns by hand, best under
// AddressSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <random>

#include "files/events/Reader.h"
#include "files/vld/ReaderVersion4Compatibility.h"
#include "files/vld/ReaderVersion4Legacy.h"
#include "files/vld/WriterVersion4Compatability.h"
#include "files/vld/tests/LegacyFixture.h"
#include "files/vld/tests/VLDTestSupport.h"
#include "testing/FuzzSettings.h"
#include "testing/allocation/LargestAllocation.h"

namespace velvorin::vld_testing {
namespace {

using Bytes = std::vector<uint8_t>;
using velvorin::testing::LargestAllocation;
using velvorin::testing::ResetLargestAllocation;

// Largest single allocation a read may make: 64 << 20 = 67108864 bytes. The same value is given to
// the fake check that the document readers receive through SetCheck.
constexpr int64_t AllocationBudget = int64_t(64) << 20;
// Wall-clock limit for one read, measured with steady_clock around a single call of the read
// function.
constexpr auto TimeBudget = std::chrono::seconds(5);

// Flips, extreme 32-bit values, cuts and a copied block: the damage files meet.
void Mutate(Bytes& File, std::mt19937& Random) {
  static const uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFF, 65536, 30001, 1000, 1008};
  // One to six changes per input (1 + Random() % 6). Inside the loop the file never shrinks, so
  // only an empty seed gets no changes.
  const int changes = 1 + int(Random() % 6);
  for (int i = 0; i < changes && !File.empty(); ++i) {
    const size_t at = Random() % File.size();
    switch (Random() % 4) {
      case 0:
        // When fewer than four bytes remain after the offset, this case changes nothing.
        if (at + 4 <= File.size()) {
          const uint32_t value = extremes[Random() % std::size(extremes)];
          std::memcpy(&File[at], &value, 4);
        }
        break;
      case 1: File[at] = uint8_t(Random()); break;
      case 2: File[at] ^= uint8_t(1u << (Random() % 8)); break;
      default: {
        // The copied block starts anywhere and is clamped to the bytes after its start: from
        // offset 10 in a 100-byte file, a draw of 500 copies 90 bytes. Copying into a separate
        // vector first means insert never takes its source range from the vector it is growing.
        const size_t from = Random() % File.size(), length = std::min<size_t>(Random() % 600, File.size() - from);
        const Bytes piece(File.begin() + std::ptrdiff_t(from), File.begin() + std::ptrdiff_t(from + length));
        File.insert(File.begin() + std::ptrdiff_t(at), piece.begin(), piece.end());
      }
    }
  }
  // One input in eight is also cut to a length from 0 up to its full size, so empty and cut-short
  // files are tried too.
  if (Random() % 8 == 0) File.resize(Random() % (File.size() + 1));
}

// Reads a whole document with the given reader type. Whatever the damage, a reader must report
// success exactly when it returns a document.
template <class TReader>
void ReadDocument(const Bytes& File, std::shared_ptr<ICheck> Check) {
  TMemoryStream stream(File);
  TReader reader(&stream, AllReaderOptions);
  reader.SetCheck(std::move(Check));
  bool result = false;
  auto doc = reader.ReadDocument("", "Open", 10, "Velvorin", result);
  EXPECT_EQ(result, doc != nullptr);
}

// Reads the bytes as a recording into a fresh event list. The check is not passed on, so only the
// time and largest-allocation measurements apply here.
void ReadRecording(const Bytes& File, std::shared_ptr<ICheck>) {
  TMemoryStream stream(File);
  TEvents events;
  try {
    TEventsReader(&events).ReadVLE(&stream, {});
  } catch (const EStreamError&) {  // a record past the end is the reader's documented answer
  }
}

class ReaderFuzzTest : public VLDTest {};

TEST_F(ReaderFuzzTest, MutatedFilesReadWithinTimeAndMemoryBudgets) {
  auto doc = RichDocument(TTesselColorMode::RGB8, false);
  const Bytes version5 = SaveToMemory(*doc);
  TMemoryStream compat;
  TWriterVersion4Compatability(&compat, AllWriterOptions).WriteDocument(doc.get());
  TMemoryStream recording;
  TEventsWriter(doc->Events(), &doc->Events()->Protection()).WriteVLE(&recording, 3, {});
  // Each campaign pairs a name, an unmutated seed file and the function that reads it.
  const struct {
    const char* Name;
    Bytes Seed;
    std::function<void(const Bytes&, std::shared_ptr<ICheck>)> Read;
  } readers[] = {{"version 5", version5, ReadDocument<TReaderVersion5>},
                 {"compatibility", compat.Bytes(), ReadDocument<TReaderVersion4Compatibility>},
                 {"legacy", LegacyFixture(), ReadDocument<TReaderVersion4Legacy>},
                 {"recording", recording.Bytes(), ReadRecording}};
  // Inputs per reader, 60 unless the fuzz settings give another count.
  const int rounds = velvorin::testing::FuzzCount(60);
  auto check = std::make_shared<TFakeCheck>(AllocationBudget);
  for (const auto& reader : readers) {
    // Each reader's stream is offset from the base seed by the length of its name ("legacy" adds
    // 6), so a failing round can be reproduced from the same seed.
    std::mt19937 random(velvorin::testing::FuzzSeed(2026) + uint32_t(std::strlen(reader.Name)));
    std::chrono::steady_clock::duration slowest{};
    for (int round = 0; round < rounds; ++round) {
      // Every round mutates a fresh copy of the seed, so damage never builds up across rounds.
      Bytes file = reader.Seed;
      Mutate(file, random);
      // Resetting right before the read makes the measured allocation belong to this input alone.
      ResetLargestAllocation();
      const auto start = std::chrono::steady_clock::now();
      reader.Read(file, check);
      const auto spent = std::chrono::steady_clock::now() - start;
      slowest = std::max(slowest, spent);
      ASSERT_LT(spent, TimeBudget) << reader.Name << " round " << round;
      ASSERT_LE(LargestAllocation(), AllocationBudget) << reader.Name << " round " << round;
    }
    // Reports the slowest read, showing how close each reader came to the time budget.
    std::printf("%s: %d inputs, slowest %lld ms\n", reader.Name, rounds,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()));
  }
}

}  // namespace
}  // namespace velvorin::vld_testing
