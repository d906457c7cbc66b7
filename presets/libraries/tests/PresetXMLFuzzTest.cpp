// Hostile palettes layout and document-size files: valid files with bytes changed,
// lines repeated or dropped and the end cut off. Reading never crashes; a layout that
// cannot be read is listed without id, and a broken size file fails with a clear
// error. Fixed seed and bounded count; VELVORIN_FUZZ_COUNT and VELVORIN_FUZZ_SEED
// run longer or other rounds by hand.
#include <gtest/gtest.h>

#include <random>

#include "presets/libraries/DocumentSizePresets.h"
#include "presets/libraries/PalettesLayoutItem.h"
#include "presets/libraries/PalettesLayoutXMLWriter.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/tests/PresetTestSupport.h"
#include "platform/Folders.h"
#include "testing/FuzzSettings.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

std::string Mutate(std::string Text, std::mt19937& Rng) {
  static const char* pieces[] = {"<", ">", "\"", "=", "\n", "\t", "&amp;", "&#", "{", "}", "\xC3", "\xFF", "\0"};
  const int kind = int(Rng() % 4);
  if (Text.empty()) return Text;
  if (kind == 0)
    for (int n = int(Rng() % 8); n >= 0; --n) Text[Rng() % Text.size()] = char(Rng());
  if (kind == 1)
    for (int n = int(Rng() % 4); n >= 0; --n) Text.insert(Rng() % Text.size(), pieces[Rng() % std::size(pieces)]);
  if (kind == 2) {  // a stretch repeated or removed
    const size_t at = Rng() % Text.size(), length = Rng() % (Text.size() - at) + 1;
    if (Rng() % 2) Text.insert(at, Text.substr(at, length));
    else Text.erase(at, length);
  }
  if (kind == 3) Text.resize(Rng() % Text.size());
  return Text;
}

std::string ReadText(const std::string& FileName) {
  const auto bytes = FileBytes(FileName);
  return {bytes.begin(), bytes.end()};
}

TEST(PresetXMLFuzzTest, MutatedLayoutAndSizeFilesReadWithoutHarm) {
  const std::string folder = FreshFolder("preset-xml-fuzz");
  const std::string layoutFile = PathCombine(folder, "layout.xml");
  ASSERT_TRUE(TPalettesLayoutXMLWriter("Layout & more", TestId(1),
                                       {{"Brushes.Visible", "1"}, {"Colors.Rect", "10,20,300,400"}, {"K", "<v>"}})
                  .WriteFile(layoutFile));
  const std::string sizesFile = PathCombine(folder, "sizes.xml");
  {
    TPresetFileXMLParser parser(sizesFile, false);
    TSizePreset p;
    p.Caption = "!A4!";
    parser.WritePreset(p);
    p.Caption = "Clip";
    p.DynamicValue = TPresetDynamicValue::Clipboard;
    parser.WritePreset(p);
    parser.UpdateFile();
  }
  const std::string layoutText = ReadText(layoutFile), sizesText = ReadText(sizesFile);
  auto resources = std::make_shared<TMemoryResources>();
  auto localization = std::make_shared<TPresetLocalization>();

  std::mt19937 rng(FuzzSeed(1));
  const int count = FuzzCount(400);
  int layoutsRead = 0, sizesRead = 0;
  for (int round = 0; round < count; ++round) {
    const std::string layout = Mutate(layoutText, rng);
    resources->Files["/memory/l.xml"] = {layout.begin(), layout.end()};
    TPalettesLayoutItem item("/memory/l.xml", resources);
    const auto data = item.GetData();
    if (!IsEmptyId(item.Id())) {
      ++layoutsRead;
    } else {
      EXPECT_EQ(data, TPalettesLayoutData{}) << "no layout, no data";
    }

    const std::string sizes = Mutate(sizesText, rng);
    resources->Files["/memory/s.xml"] = {sizes.begin(), sizes.end()};
    TDocumentSizePresets presets(localization, resources, std::make_shared<testing::TEmptyClipboard>(),
                                 std::make_shared<testing::TUnknownScreen>());
    try {
      presets.LoadFromFile("/memory/s.xml", {TPresetFlag::Default});
      ++sizesRead;
      for (int32_t i = 0; i < presets.PresetCount(); ++i) presets.GetPreset(i);
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()), "");
    }
  }
  // The mutations leave many files readable: the fuzzing reaches past the header.
  EXPECT_GT(layoutsRead, count / 10);
  EXPECT_GT(sizesRead, count / 10);
}

}  // namespace
}  // namespace velvorin
