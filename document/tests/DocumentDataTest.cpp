/*
 * Tests how TDocumentData is built and what it reports: its defaults, the history it gets from the
 * registered IDocumentHistoryFactory and frees through that same factory, the static count of
 * untitled documents, DPI changes, depth-dependent color formats, tool and print settings, and
 * Exif data. Most tests use the DocumentTest fixture, which starts engine memory first.
 * NewDocument then builds a 72 dpi document with caption "New" and count 10. Tests that swap the
 * global history factory must create a TFactoryRestore before the swap, so that later tests get
 * the registered factory back.
 */
#include "document/DocumentData.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/history/History.h"
#include "document/tests/DocumentTestSupport.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;

// Adds nothing to DocumentTest; it groups these tests under one name and gives each test engine
// memory.
class DocumentDataTest : public DocumentTest {};

TEST_F(DocumentDataTest, FreshDocumentIsEmptyWithDefaults) {
  auto doc = NewDocument(300, 200);
  EXPECT_EQ(doc->Layer()->Count(), 0);
  EXPECT_FALSE(doc->Modified());
  EXPECT_EQ(doc->Width(), 300);
  EXPECT_EQ(doc->Height(), 200);
  EXPECT_EQ(doc->Dpi(), 72);
  EXPECT_EQ(doc->Mode(), TTesselColorMode::RGB8);
  EXPECT_EQ(doc->Bounds(), (TRect{0, 0, 300, 200}));
  // The engine document points back at the TDocumentData that wraps it.
  EXPECT_EQ(doc->Data()->Owner(), doc.get());
  // All four counts are non-negative, so a sum of zero means each category is empty.
  EXPECT_EQ(doc->Statistics()->PixelLayerCount() + doc->Statistics()->GroupLayerCount() +
                doc->Statistics()->TextLayerCount() + doc->Statistics()->SelectionCount(),
            0);
  EXPECT_TRUE(doc->ToolSettings()->Contents().Empty());
  // Before SetDefaults the print settings report invalid, yet they already read scale 100 and a
  // red channel of 255.
  EXPECT_FALSE(doc->PrintSettings()->Valid());
  EXPECT_EQ(doc->PrintSettings()->Scale(), 100);
  EXPECT_EQ(doc->PrintSettings()->Background().R, 255);
  EXPECT_EQ(doc->Events()->Count(), 0);
  EXPECT_EQ(doc->Selections()->Count(), 0);
  EXPECT_FALSE(doc->Selection()->IsPresent());
  EXPECT_EQ(doc->Data()->UpdateCount(), 0);
  ASSERT_NE(doc->History(), nullptr);
  // A fresh history holds one entry, captioned with the caption passed to the constructor.
  EXPECT_EQ(doc->History()->EntryCount(), 1);
  ASSERT_NE(doc->History()->Entries(0), nullptr);
  EXPECT_EQ(doc->History()->Entries(0)->Caption(), "New");
}

// Notes what documents ask of it; its histories are only addresses, never used.
class TRecordingHistoryFactory : public IDocumentHistoryFactory {
 public:
  // Returns the address of the stored record as the history pointer; a deque keeps earlier
  // elements at their addresses across push_back, so pointers handed out before stay comparable.
  THistory* NewHistory(TDocumentData* Document, int32_t Count, const std::string& Caption) override {
    Made.push_back({Document, Count, Caption});
    return reinterpret_cast<THistory*>(&Made.back());
  }
  void FreeHistory(THistory* History) override { Freed.push_back(History); }
  struct TCall {
    TDocumentData* Document;
    int32_t Count;
    std::string Caption;
  };
  std::deque<TCall> Made;
  std::vector<THistory*> Freed;
};

// Puts the factory the test program registered back, whatever the test did.
struct TFactoryRestore {
  // Initialized when the object is built, so the restore object must exist before the test
  // installs its own factory.
  std::shared_ptr<IDocumentHistoryFactory> Saved = GetDocumentHistoryFactory();
  // Runs even when a failed ASSERT leaves the test early.
  ~TFactoryRestore() { SetDocumentHistoryFactory(Saved); }
};

TEST_F(DocumentDataTest, HistoryComesFromTheRegisteredFactoryAndGoesBackToIt) {
  TFactoryRestore restore;
  auto first = std::make_shared<TRecordingHistoryFactory>();
  SetDocumentHistoryFactory(first);
  // The count 7 and caption "New" given here are what the factory is expected to receive.
  auto doc = std::make_unique<TDocumentData>("", 10, 10, 72, TTesselColorMode::RGB8, "New", 7, false, "Velvorin");
  ASSERT_EQ(first->Made.size(), 1u);
  EXPECT_EQ(first->Made[0].Document, doc.get());
  EXPECT_EQ(first->Made[0].Count, 7);
  EXPECT_EQ(first->Made[0].Caption, "New");
  // The document keeps exactly the pointer the factory returned.
  EXPECT_EQ(doc->History(), reinterpret_cast<THistory*>(&first->Made[0]));

  // A document frees its history through the factory it was made with.
  auto second = std::make_shared<TRecordingHistoryFactory>();
  // Changing the global factory after construction must not reroute the free: the document
  // remembers its own factory.
  SetDocumentHistoryFactory(second);
  THistory* const history = doc->History();
  // Destroying the document hands its history back; the expectations below show it reaches first
  // and not second.
  doc.reset();
  EXPECT_EQ(first->Freed, std::vector<THistory*>{history});
  EXPECT_TRUE(second->Freed.empty());
}

TEST_F(DocumentDataTest, WithoutAFactoryDocumentsHaveNoHistory) {
  TFactoryRestore restore;
  // With no factory registered, construction still succeeds and History() returns null.
  SetDocumentHistoryFactory(nullptr);
  TDocumentData doc("", 10, 10, 72, TTesselColorMode::RGB8, "New", 7, false, "Velvorin");
  EXPECT_EQ(doc.History(), nullptr);
}

TEST_F(DocumentDataTest, NewCountRisesOnlyForUntitledDocuments) {
  const std::string existing = Dir + "/existing.vld";
  // Creates a real file so that a name pointing at an existing file can be told apart from one
  // pointing at a missing file.
  std::ofstream(existing) << "x";
  // NewCount is static and shared by every document in the process, so only differences from this
  // value are checked.
  const int32_t before = TDocumentData::NewCount();
  TDocumentData a("", 10, 10, 72, TTesselColorMode::RGB8, "New", 1, true, "Velvorin");
  EXPECT_EQ(TDocumentData::NewCount(), before + 1);
  // With the eighth argument true, a missing file counts like an empty name.
  TDocumentData b(Dir + "/missing.vld", 10, 10, 72, TTesselColorMode::RGB8, "New", 1, true, "Velvorin");
  EXPECT_EQ(TDocumentData::NewCount(), before + 2);
  // Neither an existing file (c) nor a false eighth argument (d) raises the count, even with an
  // empty name.
  TDocumentData c(existing, 10, 10, 72, TTesselColorMode::RGB8, "New", 1, true, "Velvorin");
  TDocumentData d("", 10, 10, 72, TTesselColorMode::RGB8, "New", 1, false, "Velvorin");
  EXPECT_EQ(TDocumentData::NewCount(), before + 2);
}

TEST_F(DocumentDataTest, DpiAdjustsTheEngineDocumentOnlyWhenItChanges) {
  auto doc = NewDocument();
  int adjusts = 0;
  // Counts each adjust notification the engine document sends.
  doc->Data()->SetOnAdjust([&](TTesselPersistent*) { ++adjusts; });
  // 72 is already the document's resolution, so no adjust should fire.
  doc->SetDpi(72);
  EXPECT_EQ(adjusts, 0);
  doc->SetDpi(300);
  EXPECT_EQ(adjusts, 1);
  EXPECT_EQ(doc->Dpi(), 300);
  // The width in pixels stays at NewDocument's 200 after the DPI changes.
  EXPECT_EQ(doc->Width(), 200);
}

TEST_F(DocumentDataTest, ToColorFormatFollowsTheDepth) {
  EXPECT_EQ(NewDocument()->ToColorFormat(F::RGBA8), F::RGBA8);
  // In a 16-bit document each 8-bit format maps to its 16-bit counterpart, e.g. RGBA8 to RGBA16
  // and Gray8 to Gray16; an 8-bit document keeps the format unchanged.
  EXPECT_EQ(NewDocument(10, 10, TTesselColorMode::RGB16)->ToColorFormat(F::RGBA8), F::RGBA16);
  EXPECT_EQ(NewDocument(10, 10, TTesselColorMode::RGB16)->ToColorFormat(F::Gray8), F::Gray16);
}

TEST(ToolSettingsTest, ContentsFollowTheSetters) {
  TDocumentDataToolSettings s;
  s.SetPerspectiveGridCustomized(true);
  EXPECT_TRUE(s.Contents().Contains(TDocumentDataToolSettingsContent::PerspectiveGrid));
  // Contents reflects the current setting, so clearing the customization removes the flag again.
  s.SetPerspectiveGridCustomized(false);
  EXPECT_FALSE(s.Contents().Contains(TDocumentDataToolSettingsContent::PerspectiveGrid));
  // Any mirror mode, even None, marks BrushMirror as present.
  s.SetBrushMirrorMode(TPaintCoreMirrorMode::None);
  EXPECT_TRUE(s.Contents().Contains(TDocumentDataToolSettingsContent::BrushMirror));
  s.SetBrushMirrorCenter(TPoint{3, 4});
  EXPECT_EQ(s.BrushMirrorCenter(), (TPoint{3, 4}));
}

TEST(PrintSettingsTest, DefaultsAndAssign) {
  TDocumentDataPrintSettings a, b;
  a.SetDefaults();
  EXPECT_TRUE(a.Valid());
  // The default option mask is checked as a raw value.
  EXPECT_EQ(a.Options().Bits(), 65u);
  a.SetScale(50);
  a.SetPosition(TPoint{7, 8});
  // Assign copies validity, scale and position from a.
  b.Assign(&a);
  EXPECT_TRUE(b.Valid());
  EXPECT_EQ(b.Scale(), 50);
  EXPECT_EQ(b.Position(), (TPoint{7, 8}));
  // Assigning from null leaves the settings as they were.
  b.Assign(nullptr);
  EXPECT_EQ(b.Scale(), 50);
}

class ExifTest : public DocumentDataTest {};

TEST_F(ExifTest, NewDataNamesTheSoftware) {
  auto doc = NewDocument();
  EXPECT_EQ(doc->Exif()->Software(), "Velvorin");
  // New Exif data also carries orientation and color-space tags set to "1".
  EXPECT_EQ(doc->Exif()->Tag("Exif.Image.Orientation"), "1");
  EXPECT_EQ(doc->Exif()->Tag("Exif.Photo.ColorSpace"), "1");
}

TEST_F(ExifTest, UpdateKeepsTheDateOfCaptureAndStoredSoftware) {
  auto doc = NewDocument();
  // The resolution is set before Update so that the resolution tags written by Update show 300 per
  // inch.
  doc->SetDpi(300);
  Exiv2::ExifData photo;
  photo["Exif.Image.Make"] = std::string("Camera Maker");
  photo["Exif.Image.Software"] = std::string("Camera 1.0");
  photo["Exif.Photo.DateTimeOriginal"] = std::string("2001:02:03 04:05:06");
  Exiv2::Blob blob;
  // Encodes the tags with Exiv2 into a raw little-endian block and loads it the same way a block
  // read from a file would arrive.
  Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, photo);
  ASSERT_TRUE(doc->Exif()->LoadFromBlock(blob.data(), blob.size()));
  // An empty software name keeps the Software tag already stored instead of overwriting it.
  doc->Exif()->Update("");
  EXPECT_EQ(doc->Exif()->Software(), "Camera 1.0");
  EXPECT_EQ(doc->Exif()->Tag("Exif.Image.Make"), "Camera Maker");
  EXPECT_EQ(doc->Exif()->Tag("Exif.Photo.DateTimeOriginal"), "2001:02:03 04:05:06");
  // 19 characters is the length of the Exif "YYYY:MM:DD HH:MM:SS" form, so Update filled in both
  // stamps.
  EXPECT_EQ(doc->Exif()->Tag("Exif.Photo.DateTimeDigitized").size(), 19u);
  EXPECT_EQ(doc->Exif()->Tag("Exif.Image.DateTime").size(), 19u);
  EXPECT_EQ(doc->Exif()->Tag("Exif.Image.XResolution"), "300/1");
  EXPECT_EQ(doc->Exif()->Tag("Exif.Image.ResolutionUnit"), "2");
  // A non-empty name replaces the stored software tag.
  doc->Exif()->Update("Velvorin 8");
  EXPECT_EQ(doc->Exif()->Software(), "Velvorin 8");
}

TEST_F(ExifTest, UnreadableDateOfCaptureIsRenewed) {
  auto doc = NewDocument();
  // A capture date made of zeros counts as unreadable, and Update writes a new one in its place.
  doc->Exif()->Data()["Exif.Photo.DateTimeOriginal"] = std::string("0000:00:00 00:00:00");
  doc->Exif()->Update("");
  EXPECT_NE(doc->Exif()->Tag("Exif.Photo.DateTimeOriginal"), "0000:00:00 00:00:00");
}

TEST_F(ExifTest, BlocksRoundTripAndDamagedBlocksAreRefused) {
  auto doc = NewDocument();
  doc->Exif()->Update("");
  const std::vector<uint8_t> block = doc->Exif()->SaveToBlock();
  // The block must be longer than 8 bytes so that the truncation loop below has lengths to try.
  ASSERT_GT(block.size(), 8u);
  auto other = NewDocument();
  ASSERT_TRUE(other->Exif()->LoadFromBlock(block.data(), block.size()));
  EXPECT_EQ(other->Exif()->Tag("Exif.Image.DateTime"), doc->Exif()->Tag("Exif.Image.DateTime"));
  // A 4-byte prefix is refused, and a null pointer is refused even when a non-zero size is given.
  EXPECT_FALSE(other->Exif()->LoadFromBlock(block.data(), 4));
  EXPECT_FALSE(other->Exif()->LoadFromBlock(nullptr, 100));
  // Truncated and mutated blocks must never crash; they load or are refused.
  for (size_t n = 8; n < block.size(); n += 3) other->Exif()->LoadFromBlock(block.data(), n);
  // A fixed seed makes every run apply the same mutations, so a crash found here can be
  // reproduced.
  uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> mutated = block;
    for (int k = 0; k < 4; ++k) {
      // A linear congruential step; unsigned arithmetic wraps modulo 2^32.
      seed = seed * 1103515245u + 12345u;
      // Middle bits pick the byte position and the top byte is the new value; four bytes change in
      // each round, and the load result is not checked.
      mutated[(seed >> 8) % mutated.size()] = uint8_t(seed >> 24);
    }
    other->Exif()->LoadFromBlock(mutated.data(), mutated.size());
  }
}

}  // namespace
}  // namespace velvorin
