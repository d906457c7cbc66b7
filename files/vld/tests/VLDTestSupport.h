/*
 * Test support for VLD round trips. TFakeCheck stands in for the memory and size check that a
 * reader consults. RichDocument builds a document that touches every saved part, and SaveToMemory
 * and LoadFromMemory run a version 5 writer and reader over an in-memory stream. Describe turns a
 * document into text, so an original and its reloaded copy can be compared as strings. Describe
 * relies on Normalised, which rewrites the IDs in the history tests' state text into places,
 * because a reloaded document gets new IDs. Each VLDTest gets its own folder for files on disk,
 * emptied before and after the test.
 */
#pragma once
// Documents with every part a VLD file carries, a description of everything a save
// must bring back (the history tests' description with layer and selection IDs
// replaced by their places, plus print, tool, Exif and event data), and files in
// memory and on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "document/DocumentData.h"
#include "document/history/tests/DocumentState.h"
#include "document/tests/DocumentTestSupport.h"
#include "files/events/Writer.h"
#include "files/events/tests/RecordingItems.h"
#include "files/vld/ReaderVersion5.h"
#include "files/vld/WriterVersion5.h"
#include "services/interfaces/Check.h"
#include "tessel/BitmapHelper.h"

namespace velvorin::vld_testing {

using namespace recording_testing;

// A check service that allows a fixed budget and counts what it was asked.
class TFakeCheck : public ICheck {
 public:
  // The default budget is 512 << 20 bytes, that is 536870912, and the default largest side is
  // 30000 pixels.
  explicit TFakeCheck(int64_t Budget = int64_t(512) << 20, int32_t MaxSide = 30000)
      : FBudget(Budget), FMaxSide(MaxSide) {}
  // Counts each call and keeps the largest request, so a test can see whether a reader asked and
  // for how much. The kind of memory asked about is ignored. A request exactly equal to the budget
  // passes.
  bool IsMemoryOk(TCheckMemory, int64_t Required) override {
    ++Calls;
    Largest = std::max(Largest, Required);
    return Required <= FBudget;
  }
  // Both sides must lie in 1..MaxSide inclusive. With the defaults, 30000 x 1 passes, while 30001
  // x 1 and 0 x 5 fail. Calls to this method are not counted in Calls.
  bool IsSizeOk(int32_t Width, int32_t Height) override {
    return Width >= 1 && Height >= 1 && Width <= FMaxSide && Height <= FMaxSide;
  }
  int32_t Calls = 0;
  int64_t Largest = 0;

 private:
  int64_t FBudget;
  int32_t FMaxSide;
};

// Every optional part a writer can emit, so that a save drops nothing Describe compares.
inline const TWriterBaseOptions AllWriterOptions{
    TWriterBaseOption::Compression, TWriterBaseOption::Events, TWriterBaseOption::TextEx,
    TWriterBaseOption::PersGrid,    TWriterBaseOption::MirrorPainting, TWriterBaseOption::Exif};
// Mirrors the writer list, except that the writer's Compression has no entry here and Mode16Bit
// has no writer counterpart.
inline const TReaderBaseOptions AllReaderOptions{TReaderBaseOption::Events, TReaderBaseOption::TextEx,
                                                 TReaderBaseOption::PersGrid, TReaderBaseOption::MirrorPainting,
                                                 TReaderBaseOption::Exif, TReaderBaseOption::Mode16Bit};

// Maps each layer ID to "L" plus its index and each saved selection ID to "S" plus its index, then
// copies the state text, replacing every ID the regex finds. For example, if the layer at index 2
// has ID 4711 and index 3 has ID 4712, then "layer 4711" becomes "layer L2" and "members 4711
// 4712" becomes "members L2 L3". An unknown ID such as 99 becomes "?99", so a dangling reference
// still shows up in a comparison.
inline std::string Normalised(TDocumentData& Doc) {
  std::map<std::string, std::string> layers, saved;
  for (int32_t i = 0; i < Doc.Layer()->Count(); ++i)
    layers[std::to_string(Doc.Layer()->GetLayer(i)->ID())] = "L" + std::to_string(i);
  for (int32_t i = 0; i < Doc.Selections()->Count(); ++i)
    saved[std::to_string(Doc.Selections()->Get(i)->ID())] = "S" + std::to_string(i);
  auto name = [](const std::map<std::string, std::string>& Ids, const std::string& Id) {
    const auto found = Ids.find(Id);
    return found == Ids.end() ? "?" + Id : found->second;
  };
  // IDs are fresh in every document: each becomes its place.
  static const std::regex token(R"((layer |master|saved )(\d+)|members((?: \d+)*))");
  const std::string text = history_testing::DocumentState(Doc);
  std::string out;
  size_t last = 0;
  // Text between matches is copied unchanged; last marks where the previous match ended.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    out += text.substr(last, size_t(m.position(0)) - last);
    // Group 1 matched a prefix. Only "saved " looks in the selection map; "layer " and "master"
    // both use layer IDs.
    if (m[1].matched) {
      out += m.str(1) + name(m.str(1) == "saved " ? saved : layers, m.str(2));
    } else {
      // Otherwise the match is a members list. Each space-separated ID in group 3 is renamed
      // through the layer map, and an empty list stays just "members".
      out += "members";
      std::istringstream ids(m.str(3));
      for (std::string id; ids >> id;) out += " " + name(layers, id);
    }
    last = size_t(m.position(0) + m.length(0));
  }
  // Appends the tail after the last match, or the whole text if nothing matched.
  return out + text.substr(last);
}

// Everything a save keeps, with the members of groups by place.
inline std::string Describe(TDocumentData& Doc) {
  std::ostringstream s;
  s << Normalised(Doc);
  // The background goes in as three decimal components with no separators, so RichDocument's {1,
  // 2, 3} is written as "123".
  const TDocumentDataPrintSettings& print = *Doc.PrintSettings();
  s << "print " << print.Valid() << " " << print.Position().X << "," << print.Position().Y << " " << print.Scale()
    << " " << print.Options().Bits() << " " << int(print.Background().R) << int(print.Background().G)
    << int(print.Background().B) << "\n";
  const TDocumentDataToolSettings& tools = *Doc.ToolSettings();
  s << "tools " << tools.Contents().Bits() << " " << int(tools.BrushMirrorMode()) << " " << tools.BrushMirrorCenter().X
    << "," << tools.BrushMirrorCenter().Y << " " << tools.PerspectiveGridCustomized() << "\n";
  // In key order, without the pointer to the Exif directory that encoding adds.
  std::map<std::string, std::string> tags;
  for (const auto& datum : Doc.Exif()->Data())
    if (datum.key() != "Exif.Image.ExifTag") tags[datum.key()] = datum.toString();
  s << "exif";
  for (const auto& [key, value] : tags) s << " " << key << "=" << value;
  s << "\nevents " << Doc.Events()->Count();
  // Each event is written with the events writer and summed up by its class name and the 64-bit
  // XXHash, seed 0, of those bytes. Barring a hash collision, any difference in an event's
  // serialised bytes changes the line.
  for (int32_t i = 0; i < Doc.Events()->Count(); ++i) {
    TMemoryStream bytes;
    TEventsWriter::WriteItem(Doc.Events()->GetItem(i), &bytes);
    s << " " << Doc.Events()->GetItem(i)->ClassType().Name() << ":" << XXHash64(bytes.Bytes().data(), bytes.Bytes().size(), 0);
  }
  s << "\n";
  return s.str();
}

// A description without the save time that writers stamp into Exif, for comparing
// documents saved one after the other (possibly in different seconds).
inline std::string WithoutSaveTime(const std::string& Description) {
  // Removes a leading space, one of the three timestamp keys, and a value made of two space-free
  // words. " Exif.Image.DateTime=A B" vanishes entirely, while " Exif.Image.Artist=A. Painter"
  // stays because its key is not listed.
  static const std::regex stamp(R"( Exif\.(Image\.DateTime|Photo\.DateTimeOriginal|Photo\.DateTimeDigitized)=\S+ \S+)");
  return std::regex_replace(Description, stamp, "");
}

class VLDTest : public DocumentTest {
 protected:
  // Recording items are registered so that event items can be written and read. The folder is
  // named after the current test, so tests with different names use different folders. TMPDIR is
  // used when it is set and non-empty, else /tmp. Removing the folder first clears anything an
  // interrupted earlier run left behind.
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterRecordingItems();
    const char* tmp = std::getenv("TMPDIR");
    Folder = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
             ("vld-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(Folder);
    DocumentTest::TearDown();
  }

  // Only builds the path; nothing is created on disk.
  std::string PathOf(const std::string& Name) const { return (Folder / Name).string(); }

  // A document with a painted background, a pixel layer with relief, a text layer
  // with relief, a group of two members, guides, the perspective grid, mirror
  // painting, two saved selections, print settings, Exif data and events.
  static std::unique_ptr<TDocumentData> RichDocument(TTesselColorMode Mode, bool CustomLight = true) {
    auto doc = NewDocument(160, 120, Mode);
    TLayerAccess& layers = *doc->Layer();
    const bool deep = Mode == TTesselColorMode::RGB16;
    // For 16-bit documents, each of the three low bytes of Color is shifted left by 7 and alpha is
    // fixed at 32768, so the top byte is ignored. For example, 0xFF336699 gives 19584, 13056 and
    // 6528 for the first, second and third components. Otherwise Color goes to FillRect8
    // unchanged.
    auto paint = [deep](TTesselBitmap& Bitmap, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Color) {
      if (deep)
        TTesselBitmapHelper::FillRect16(Bitmap, X1, Y1, X2, Y2,
                                        TColorRGBA16{uint16_t((Color & 0xFF) << 7), uint16_t((Color >> 8 & 0xFF) << 7),
                                                     uint16_t((Color >> 16 & 0xFF) << 7), 32768});
      else
        TTesselBitmapHelper::FillRect8(Bitmap, X1, Y1, X2, Y2, Color);
    };
    layers.NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    paint(*layers.Active()->Pixel(), 10, 10, 90, 70, 0xFF336699);

    // The document's own format for RGBA8, used below for every new pixel layer and text bitmap.
    const TTesselColorFormat rgba = doc->ToColorFormat(TTesselColorFormat::RGBA8);
    layers.NewPixel("Paint \u00e9 layer", 100, 80, rgba, TColorRGBA8{0, 0, 0, 0}, 50, TLayerColor::Create(1, 2, 3),
                    TTesselBlendMode::Multiply, false, -1);
    TPixelLayer* paintLayer = layers.Active();
    paintLayer->SetLocation(TFloatRect{30, 20, 130, 100});
    paint(*paintLayer->Pixel(), 0, 0, 60, 40, 0x80FF0000);
    // The relief map is filled with 8-bit values, and in 16-bit documents the same rectangle is
    // filled again with 16-bit values.
    paintLayer->AddImpasto();
    TTesselBitmapHelper::FillRect8(*paintLayer->Impasto(), 5, 5, 20, 20, 0x00204060);
    if (deep) TTesselBitmapHelper::FillRect16(*paintLayer->Impasto(), 5, 5, 20, 20, TColorRGBA16{900, 800, 700, 0});
    paintLayer->SetLocking(TLayerLocking{TLayerLock::Transparency});

    layers.NewText("Title", 80, TLayerColor::Default(), TTesselBlendMode::Screen, false, -1);
    auto* text = static_cast<TTextLayer*>(layers.Active());
    text->SetFontName("Liberation Sans");
    text->SetFontSize(24);
    text->SetFontStyle(TLayerFontStyle::BoldItalic);
    text->SetFontOptions(TLayerFontOptions{TLayerFontOption::AntiAlias, TLayerFontOption::Underline,
                                           TLayerFontOption::Kerning});
    text->SetFontColor(TColorRGB8{10, 20, 30});
    text->SetFontTracking(3);
    text->SetFontLeading(120);
    text->SetTextAlignment(TLayerTextAlignment::Center);
    text->SetDisplacement(-4);
    // Three lines: a short one, one of 300 characters and an empty one, so long and empty lines
    // both go through the save.
    text->TextData() = {"Hello", std::string(300, 'x'), ""};
    text->Pixel()->SetSize(50, 20, rgba);
    text->SetLocation(TFloatRect{5, 90, 55, 110});
    paint(*text->Pixel(), 2, 2, 40, 18, 0xFF000000);
    text->AddImpasto();

    layers.NewPixel("Member A", 40, 30, rgba, TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(),
                    TTesselBlendMode::Blend, false, -1);
    TPixelLayer* a = layers.Active();
    paint(*a->Pixel(), 0, 0, 10, 10, 0xFF00FF00);
    layers.NewPixel("Member B", 40, 30, rgba, TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(),
                    TTesselBlendMode::Blend, false, -1);
    TPixelLayer* b = layers.Active();
    // Member B is hidden, and it is linked into the group before A, so both visibility and link
    // order reach the comparison.
    b->SetVisible(false);
    layers.NewGroup("Group", TLayerColor::Default(), false, -1);
    auto* group = static_cast<TGroupLayer*>(layers.Active());
    group->LinkLayer(b, false);
    group->LinkLayer(a, false);
    group->SetExpanded(false);
    // The active layer is set to index 1 after the group is created, so it is not the last layer
    // added.
    layers.SetActiveIndex(1);

    doc->Grid()->AddGuide(15, TTesselGuideOrientation::Vertical);
    doc->Grid()->AddGuide(44, TTesselGuideOrientation::Horizontal);
    doc->Grid()->SetPerspectivePoint1(TPoint{-20, 30});
    doc->Grid()->SetPerspectivePoint2(TPoint{300, 35});
    doc->Grid()->SetPerspectiveSpacing(17);
    doc->Grid()->SetPerspectiveHColor(TColorRGB8{200, 0, 0});
    doc->Grid()->SetPerspectiveVColor(TColorRGB8{0, 200, 0});
    doc->Grid()->SetPerspectiveVisible(true);
    doc->ToolSettings()->SetPerspectiveGridCustomized(true);
    doc->ToolSettings()->SetBrushMirrorCenter(TPoint{80, 60});
    doc->ToolSettings()->SetBrushMirrorMode(TPaintCoreMirrorMode::DualAxis);

    // Only the first selection gets mask content. The second keeps its mask as Add made it, and
    // the first is made active.
    TSelectionItem* s1 = doc->Selections()->Add("First", TRect{5, 6, 55, 46});
    TTesselBitmapHelper::FillRect8(*s1->Mask(), 3, 3, 30, 20, 0xFFFFFFFF);
    if (deep) TTesselBitmapHelper::FillRectGray16(*s1->Mask(), 3, 3, 30, 20, 32768);
    doc->Selections()->Add("Second", TRect{0, 0, 20, 10});
    doc->Selections()->SetActiveIndex(0);

    doc->PrintSettings()->SetDefaults();
    doc->PrintSettings()->SetPosition(TPoint{10, 20});
    doc->PrintSettings()->SetScale(75);
    doc->PrintSettings()->SetOptions(TDocumentDataPrintSettingsOptions{TDocumentDataPrintSettingsOption::Caption,
                                                                       TDocumentDataPrintSettingsOption::Negative});
    doc->PrintSettings()->SetBackground(TColorRGB8{1, 2, 3});

    // Without CustomLight, the document's relief light keeps its defaults.
    if (CustomLight) {
      TTesselImpasto& impasto = *doc->Data()->Impasto();
      impasto.SetLightPositionX(0.25f);
      impasto.SetLightPositionY(-0.5f);
      impasto.SetDiffuse(0.75f);
      impasto.SetSpecular(0.125f);
      impasto.SetHighlight(3.5f);
    }

    doc->Exif()->Data()["Exif.Image.Artist"] = "A. Painter";
    // Two events, which Describe lists by class name and hash.
    doc->Events()->Add(NewDocumentItem("Untitled", 160, 120));
    doc->Events()->Add(FillRectItem(1, TRect{1, 2, 30, 40}, 0xFF112233));
    return doc;
  }

  // A failed write records a test failure through EXPECT_TRUE, but whatever bytes reached the
  // stream are still returned.
  static std::vector<uint8_t> SaveToMemory(TDocumentData& Doc, TWriterBaseOptions Options = AllWriterOptions) {
    TMemoryStream stream;
    TWriterVersion5 writer(&stream, Options);
    EXPECT_TRUE(writer.WriteDocument(&Doc));
    return stream.Bytes();
  }

  // Result receives the reader's success flag; the returned document is not checked here. When
  // Messages is given, it is copied after the read so a test can inspect what the reader reported.
  // A null Check is passed on to the reader unchanged.
  static std::unique_ptr<TDocumentData> LoadFromMemory(const std::vector<uint8_t>& Bytes, bool& Result,
                                                       TReaderBaseOptions Options = AllReaderOptions,
                                                       std::shared_ptr<ICheck> Check = nullptr,
                                                       TReaderBaseMessages* Messages = nullptr) {
    TMemoryStream stream(Bytes);
    TReaderVersion5 reader(&stream, Options);
    reader.SetCheck(std::move(Check));
    auto doc = reader.ReadDocument("", "Open", 10, "Velvorin", Result);
    if (Messages) *Messages = reader.Messages();
    return doc;
  }

  // The scratch folder for this test, set in SetUp.
  std::filesystem::path Folder;
};

}  // namespace velvorin::vld_testing
