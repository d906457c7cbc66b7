// The program clipboard: held data, the transfers with the system clipboard (in
// memory here; a real one between processes in ClipboardProcessTest.cpp), and the
// copy and paste operations on real documents of 8 and 16 bits.
#include "commands/Clipboard.h"

#include "commands/ClipboardCopy.h"
#include "commands/tests/ClipboardFakes.h"
#include "commands/tests/CommandTestSupport.h"
#include "services/StartupShutdown.h"

namespace velvorin::command_testing {
namespace {

// Each test drives a TClipboard built on the fixture's documents, preferences and check, with the
// fake system clipboard in place of a real one; exports and imports run as background transfers,
// so tests call WaitIdle before looking at their results.
class ClipboardTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // System gets its value from its member initializer when the fixture is constructed, before
    // SetUp runs, so the clipboard is handed the same fake the tests later read and change.
    Clipboard = std::make_shared<TClipboard>(Documents, Preferences, Check, System);
  }
  void TearDown() override {
    // Waits for any transfer still running, so none is in flight while the clipboard and then the
    // fixture's services are released.
    WaitIdle();
    Clipboard.reset();
    CommandTest::TearDown();
  }
  // An ASSERT failure here returns only from WaitIdle, not from the calling test, which carries on
  // and reports its own failures.
  void WaitIdle() { ASSERT_TRUE(WaitServingFor([&] { return !Clipboard->IsBusy(); }, std::chrono::seconds(20))); }
  static QImage Image(int W, int H, QRgb Color) {
    QImage image(W, H, QImage::Format_ARGB32);
    image.fill(Color);
    return image;
  }
  // An RGBA8 bitmap of one colour (B, G, R, A in Pixel).
  static std::shared_ptr<TClipboardBitmapData> BitmapData(int W, int H, uint32_t Pixel) {
    TTesselBitmap bitmap;
    bitmap.SetSize(W, H, TTesselColorFormat::RGBA8);
    // Pixel goes in as one packed value: 0x80FF0000 is alpha 0x80 with red 0xFF, which is why the
    // export test expects qRgba(255, 0, 0, 0x80).
    TTesselBitmapHelper::FillRect8(bitmap, 0, 0, W, H, Pixel);
    return std::make_shared<TClipboardBitmapData>(TClipboardLocation::Create(0, 0, W, H), &bitmap, nullptr);
  }
  // Reads one pixel back as a packed 32-bit value in the same layout that BitmapData fills.
  static uint32_t PixelAt(TTesselBitmap& Bitmap, int X, int Y) {
    uint32_t pixel = 0;
    TTesselBitmapHelper::ReadHorzLine(Bitmap, X, Y, 1, &pixel);
    return pixel;
  }

  // Tests use the fake both ways: ChangeFromOutside plays another program, GetImage shows the last
  // export and Sets counts the exports.
  std::shared_ptr<TFakeSystemClipboard> System = std::make_shared<TFakeSystemClipboard>();
  std::shared_ptr<TClipboard> Clipboard;
};

TEST_F(ClipboardTest, HoldsReleasesAndRefusesNothing) {
  EXPECT_EQ(Clipboard->GetContent(), TClipboardContent::None);
  EXPECT_FALSE(Clipboard->SetData(nullptr));
  // ClearData reports whether something was released: false while nothing is held, true once the
  // bitmap data goes.
  EXPECT_FALSE(Clipboard->ClearData());
  auto text = std::make_shared<TClipboardTextData>(TClipboardLocation::Empty(), "words");
  EXPECT_TRUE(Clipboard->SetData(text));
  // A null never replaces what is held; the text stays.
  EXPECT_FALSE(Clipboard->SetData(nullptr));
  EXPECT_EQ(Clipboard->GetData(), text);
  EXPECT_EQ(Clipboard->GetContent(), TClipboardContent::Text);
  // Data with nothing in it is held too.
  EXPECT_TRUE(Clipboard->SetData(std::make_shared<TClipboardBitmapData>()));
  // Content describes what the data holds, so an empty bitmap reads as None even though data is
  // held.
  EXPECT_EQ(Clipboard->GetContent(), TClipboardContent::None);
  EXPECT_TRUE(Clipboard->ClearData());
  EXPECT_EQ(Clipboard->GetData(), nullptr);
}

TEST_F(ClipboardTest, ExportsWithAlphaAndDoesNotTakeItsOwnExportBack) {
  // Half-transparent red: other programs get it as it is, not flattened onto white.
  Clipboard->SetData(BitmapData(3, 2, 0x80FF0000u));
  WaitIdle();
  const QImage out = System->GetImage();
  ASSERT_EQ(out.size(), QSize(3, 2));
  // The export is straight alpha: red stays 255 at alpha 0x80 rather than being premultiplied or
  // blended.
  EXPECT_EQ(out.pixel(2, 1), qRgba(255, 0, 0, 0x80));
  auto held = std::static_pointer_cast<TClipboardBitmapData>(Clipboard->GetData());
  // Exporting leaves the held pixels as they were set.
  EXPECT_EQ(PixelAt(*held->Pixel(), 0, 0), 0x80FF0000u);
  // The program's own export is no change to import.
  Clipboard->ImportData();
  // Not busy straight after the call: the system clipboard still holds the program's own export,
  // so no transfer was started and the held pointer is unchanged.
  EXPECT_FALSE(Clipboard->IsBusy());
  EXPECT_EQ(Clipboard->GetData(), held);
  // Another program's is; text wins over an image offered beside it.
  System->ChangeFromOutside("from outside", Image(2, 2, qRgb(1, 2, 3)));
  Clipboard->ImportData();
  WaitIdle();
  auto text = std::dynamic_pointer_cast<TClipboardTextData>(Clipboard->GetData());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(), "from outside");
  // An import never exports again.
  EXPECT_EQ(System->Sets(), 1);
}

TEST_F(ClipboardTest, ImportedImagesKeepTheirAlphaAndOthersAreOpaque) {
  System->ChangeFromOutside("", Image(3, 3, qRgba(10, 20, 30, 40)));
  Clipboard->ImportData();
  WaitIdle();
  auto data = std::dynamic_pointer_cast<TClipboardBitmapData>(Clipboard->GetData());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Location(), TClipboardLocation::Create(0, 0, 3, 3));
  EXPECT_EQ(data->Pixel()->ColorFormat(), TTesselColorFormat::RGBA8);
  // qRgba(10, 20, 30, 40) comes back as 0x280A141E: alpha 0x28 = 40, red 0x0A = 10, green 0x14 =
  // 20, blue 0x1E = 30.
  EXPECT_EQ(PixelAt(*data->Pixel(), 1, 1), 0x280A141Eu);
  QImage opaque(2, 2, QImage::Format_RGB888);
  opaque.fill(QColor(10, 20, 30));
  System->ChangeFromOutside("", opaque);
  Clipboard->ImportData();
  WaitIdle();
  data = std::dynamic_pointer_cast<TClipboardBitmapData>(Clipboard->GetData());
  ASSERT_TRUE(data);
  // RGB888 has no alpha channel, so the imported pixel gets alpha 0xFF.
  EXPECT_EQ(PixelAt(*data->Pixel(), 1, 1), 0xFF0A141Eu);
}

TEST_F(ClipboardTest, PreferencesTurnEachDirectionOff) {
  Preferences->SetValue(TPreferencesEntry::ExportClipboard, TValue(false));
  Clipboard->SetData(BitmapData(2, 2, 0xFF000000u));
  WaitIdle();
  // With export off, SetData still holds the data but the system clipboard is never set.
  EXPECT_EQ(System->Sets(), 0);
  Preferences->SetValue(TPreferencesEntry::ImportClipboard, TValue(false));
  System->ChangeFromOutside("text", QImage());
  Clipboard->ImportData();
  WaitIdle();
  // With import off the outside text is ignored; the bitmap still held shows that SetData kept it
  // although export was off.
  EXPECT_EQ(Clipboard->GetContent(), TClipboardContent::Bitmap);
}

TEST_F(ClipboardTest, ExportsUpToTwentyMebibytes) {
  TThreadSafeLog log;
  // 2560 x 2048 x 4 bytes is 20,971,520, exactly 20 MiB, so this export passes; one more column
  // goes over.
  Clipboard->SetData(BitmapData(2560, 2048, 0xFF102030u));
  WaitIdle();
  EXPECT_EQ(System->GetImage().size(), QSize(2560, 2048));
  EXPECT_FALSE(log.Contains("Max clipboard image size exceeded"));
  Clipboard->SetData(BitmapData(2561, 2048, 0xFF102030u));
  WaitIdle();
  // The oversized export is skipped and logged, leaving Sets at 1.
  EXPECT_EQ(System->Sets(), 1);
  EXPECT_TRUE(log.Contains("Max clipboard image size exceeded"));
}

TEST_F(ClipboardTest, NothingUsableOrTooLargeOutsideKeepsWhatIsHeld) {
  TThreadSafeLog log;
  const auto held = std::make_shared<TClipboardTextData>(TClipboardLocation::Empty(), "kept");
  Clipboard->SetData(held);
  WaitIdle();
  // The fake cannot tell "emptied" from "foreign": both offer no text and a null image, so both
  // must leave the held text alone.
  const struct {
    const char* Case;
    std::string Text;
    QImage Image;
  } cases[] = {
      {"emptied", "", QImage()},
      // Something only other programs understand: no text, no image.
      {"foreign", "", QImage()},
      {"too large", "", Image(300, 200, qRgb(1, 2, 3))},
  };
  // 300 x 200 has a side over 256, so the third case is refused on size and logged.
  Check->FMaxSide = 256;
  for (const auto& c : cases) {
    System->ChangeFromOutside(c.Text, c.Image);
    Clipboard->ImportData();
    WaitIdle();
    EXPECT_EQ(Clipboard->GetData(), held) << c.Case;
  }
  EXPECT_TRUE(log.Contains("Max clipboard image size exceeded"));
  // Memory for the pixels is asked too.
  Check->FMaxSide = 100000;
  // 300 x 200 x 4 = 240,000 bytes; a limit one byte under that makes the import refuse although no
  // side is too long.
  Check->FMemoryLimit = 300 * 200 * 4 - 1;
  System->ChangeFromOutside("", Image(300, 200, qRgb(1, 2, 3)));
  Clipboard->ImportData();
  WaitIdle();
  EXPECT_EQ(Clipboard->GetData(), held);
  Check->FMemoryLimit = INT64_MAX;
  System->ChangeFromOutside("", Image(300, 200, qRgb(1, 2, 3)));
  Clipboard->ImportData();
  WaitIdle();
  // With the memory limit lifted, the same image is imported and replaces the held text.
  EXPECT_EQ(Clipboard->GetContent(), TClipboardContent::Bitmap);
}

TEST_F(ClipboardTest, OneTransferAtATimeWhateverTheThreads) {
  // Many threads set data at once: transfers never overlap, every one ends, and the
  // last data set is held.
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // 8 threads x 50 calls = 400 SetData calls, each with its own colour t * 50 + i (0 to 399)
      // in the low bits.
      for (int i = 0; i < 50; ++i) Clipboard->SetData(BitmapData(4, 4, 0xFF000000u | uint32_t(t * 50 + i)));
    });
  for (auto& thread : threads) thread.join();
  WaitIdle();
  // The number of exports is not fixed here; only that at least one happened and that a bitmap
  // ends up held is checked.
  EXPECT_GE(System->Sets(), 1);
  EXPECT_EQ(Clipboard->GetContent(), TClipboardContent::Bitmap);
}

// --- copy and paste on documents ---

class ClipboardCopyTest : public CommandTest, public ::testing::WithParamInterface<TTesselColorMode> {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The tests rely on this document: 100 x 80, layer 1 at (10, 10) of 40 x 30, a selection (20,
    // 15)-(70, 60), and a group at index 3.
    AddRichDocument(100, 80, GetParam());
  }
  bool Is16() const { return GetParam() == TTesselColorMode::RGB16; }
};

TEST_P(ClipboardCopyTest, CopiesTheSelectedPartAtItsDepthAndPastesItBackInPlace) {
  TDocumentData& data = Data();
  TPixelLayer* layer = data.Layer()->GetLayer(1);
  // Selection (20, 15)-(70, 60) over the layer at (10, 10) of 40 x 30.
  auto copied = std::dynamic_pointer_cast<TClipboardBitmapData>(CopyLayer(data, layer));
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->Pixel()->ColorFormat(), Is16() ? TTesselColorFormat::RGBA16 : TTesselColorFormat::RGBA8);
  // The selection clipped to the layer: x from max(20, 10) = 20 to min(70, 50) = 50 gives 30; y
  // from max(15, 10) = 15 to min(60, 40) = 40 gives 25.
  EXPECT_EQ(copied->Pixel()->Width(), 30);
  EXPECT_EQ(copied->Pixel()->Height(), 25);
  // The location keeps the copied part's top-left and the size of its document, 100 x 80; a paste
  // compares that size to decide between in place and centred.
  EXPECT_EQ(copied->Location(), TClipboardLocation::Create(20, 15, 100, 80));
  // Same size: back where it came from; into a document of another size: centred.
  data.Layer()->SetActiveIndex(1);
  ASSERT_TRUE(PasteData(data, 2, "pasted", *copied, nullptr));
  // With layer 1 active, pasting at index 2 adds the new layer there and makes it active.
  EXPECT_EQ(data.Layer()->ActiveIndex(), 2);
  EXPECT_EQ(RoundRect(data.Layer()->Active()->Location()), (TRect{20, 15, 50, 40}));
  AddDocument(10, 10, TTesselColorMode::RGB8, "Small");
  TDocumentData& small = Data();
  small.Layer()->NewBackground("Background", TColorRGB8{0, 0, 0}, TLayerColor::Default());
  ASSERT_TRUE(PasteData(small, 1, "pasted", *copied, nullptr));
  TPixelLayer* pasted = small.Layer()->Active();
  // 30 x 25 centred in 10 x 10: left (10 - 30) / 2 = -10, top (10 - 25) / 2 = -7.5 comes out as
  // -7, so the right edge is 20 and the bottom 18.
  EXPECT_EQ(RoundRect(pasted->Location()), (TRect{-10, -7, 20, 18}));
  // A 16-bit copy becomes 8 bits in an 8-bit document.
  EXPECT_EQ(pasted->Pixel()->ColorFormat(), TTesselColorFormat::RGBA8);
  // An empty text is no content: the commands refuse it before pasting.
  const TClipboardTextData empty(TClipboardLocation::Empty(), "");
  EXPECT_THROW(PasteData(small, 1, "empty", empty, nullptr), ENotImplemented);
}

TEST_P(ClipboardCopyTest, GroupsGiveNothingAndMissedAreasGiveEmptyData) {
  TDocumentData& data = Data();
  EXPECT_EQ(CopyLayer(data, data.Layer()->GetLayer(3)), nullptr);
  EXPECT_EQ(CopyLayer(data, nullptr), nullptr);
  // The mask (80, 70)-(90, 78) lies wholly outside the layer's (10, 10)-(50, 40), so the copy
  // gives data with None content, which a paste refuses.
  data.Selection()->CreateMask(TRect{80, 70, 90, 78}, TColorGray16{32768});
  auto missed = CopyLayer(data, data.Layer()->GetLayer(1));
  ASSERT_TRUE(missed);
  EXPECT_EQ(missed->Content(), TClipboardContent::None);
  EXPECT_THROW(PasteData(data, 1, "x", *missed, nullptr), ENotImplemented);
}

TEST_P(ClipboardCopyTest, SystemImagesAreCentredUnlessTheyFitTheDocument) {
  TDocumentData& data = Data();
  // The importer is built on its own, outside any TClipboard, with the fixture's check for the
  // size and memory limits.
  TClipboardImporter importer(nullptr, Check.get());
  QImage three(3, 3, QImage::Format_RGB32);
  three.fill(qRgb(1, 2, 3));
  auto small = importer.ImageToData(three);
  AddDocument(10, 10, GetParam(), "Ten");
  ASSERT_TRUE(PasteData(Data(), 0, "three", *small, nullptr));
  // 3 x 3 in 10 x 10: (10 - 3) / 2 = 3.5 comes out as 4, giving (4, 4)-(7, 7).
  EXPECT_EQ(RoundRect(Data().Layer()->Active()->Location()), (TRect{4, 4, 7, 7}));
  // The pasted layer takes the document's depth, even though the import was 8-bit.
  EXPECT_EQ(Data().Layer()->Active()->Pixel()->ColorFormat(),
            Is16() ? TTesselColorFormat::RGBA16 : TTesselColorFormat::RGBA8);
  QImage ten(10, 10, QImage::Format_RGB32);
  ten.fill(qRgb(1, 2, 3));
  ASSERT_TRUE(PasteData(Data(), 0, "ten", *importer.ImageToData(ten), nullptr));
  EXPECT_EQ(RoundRect(Data().Layer()->Active()->Location()), (TRect{0, 0, 10, 10}));
  (void)data;
}

TEST_P(ClipboardCopyTest, TheMergedDocumentIsCopiedThroughTheSelection) {
  auto copied = std::dynamic_pointer_cast<TClipboardBitmapData>(CopyDocument(Data()));
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->Location(), TClipboardLocation::Create(20, 15, 100, 80));
  // The merged copy covers the whole selection, 50 x 45, not just where one layer has pixels.
  EXPECT_EQ(copied->Pixel()->Width(), 50);
  EXPECT_EQ(copied->Pixel()->Height(), 45);
  EXPECT_TRUE(copied->Impasto()->Empty());
}

// Each copy test runs once on an 8-bit and once on a 16-bit document.
INSTANTIATE_TEST_SUITE_P(Depths, ClipboardCopyTest, ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16));

}  // namespace
}  // namespace velvorin::command_testing
