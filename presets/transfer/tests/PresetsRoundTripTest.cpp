// Export and import of every preset kind: what comes back equals what went out, under
// a new id; imports never replace a file of the user's; a damaged file is refused
// before it reaches the folder the libraries load at every start.
#include <gtest/gtest.h>

#include <tuple>

#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/CBRUpdater.h"
#include "presets/libraries/PresetId.h"
#include "presets/transfer/tests/TransferTestSupport.h"

namespace velvorin::transfer_testing {
namespace {

using testing::BufferBytes;
using testing::FileBytes;
using testing::GrayImage;
using testing::StampImage;
using testing::WriteBytes;

// Compares only the Stamp buffer of two imagestamps, byte for byte, by way of BufferBytes.
std::vector<uint8_t> StampBytes(const TPaintCoreImagestamp& S) { return BufferBytes(S.Stamp); }

// Builds a radial gradient at angle 45 with two segments that meet at 0.5. Each segment has its
// own colours and style (linear, then sine), so a round trip that mixed up or dropped a segment
// would fail the comparison below.
TGradientData ThreeStops() {
  TGradientData data = TGradientData::Create(TGradientType::Radial, 45, TGradientBlendMode::Custom);
  data.AddSegment(0.0f, 0.25f, 0.5f, TGradientColor::Create(1, 0, 0, 1), TGradientColor::Create(0, 1, 0, 1),
                  TGradientSegmentStyle::Linear);
  data.AddSegment(0.5f, 0.7f, 1.0f, TGradientColor::Create(0, 1, 0, 1), TGradientColor::Create(0, 0, 1, 0.5f),
                  TGradientSegmentStyle::Sine);
  return data;
}

class PresetsRoundTripTest : public TransferTest {
 protected:
  // The only item a fresh library of the kind holds after importing File.
  template <class TLibrary>
  std::shared_ptr<typename TLibrary::TItem> ImportedInto(TLibrary& Library, const std::string& FileName,
                                                          const std::vector<std::string>& Names) {
    // Names is used only for its count, and FileName is imported as given. With two names, for
    // example, the library must end up holding three items.
    const TPresetsImporterResult result = Importer->Import(FileName);
    EXPECT_FALSE(result.IsEmpty());
    EXPECT_TRUE(result.Refused.empty());
    auto items = Library.Items();
    EXPECT_EQ(items.size(), Names.size() + 1);
    // Returns the newest item, or nullptr when the library holds none, so a caller can check for
    // null before using it.
    return items.empty() ? nullptr : items.back();
  }
};

// The same paper is exported twice into one file. The second export adds to the file rather than
// replacing it, since importing that file brings back two items, each numbered and each under an
// id of its own.
TEST_F(PresetsRoundTripTest, PaperKeepsItsRawImageAndAdjustments) {
  TPaintCoreBuffer image = GrayImage(40, 30, 7);
  TPaintCoreBufferHolder holder(image);
  const TGUID original = Paper->AddItem(CreateId(), "Rough", image, 1.5f, 12, -7, true);
  // An empty GUID here would mean AddItem refused the item.
  ASSERT_FALSE(original == TGUID{});
  ASSERT_TRUE(Exporter->Export(TPresetsExporterPreset::Paper, original, File("out.pap")));
  ASSERT_TRUE(Exporter->Export(TPresetsExporterPreset::Paper, original, File("out.pap")));

  const TPresetsImporterResult result = Importer->Import(File("out.pap"));
  ASSERT_EQ(result.Paper, (std::vector<std::string>{"Rough (1)", "Rough (2)"}));
  const auto items = Paper->Items();
  ASSERT_EQ(items.size(), 3u);
  // The loop starts at 1 because items[0] is the original that the test added.
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_FALSE(items[i]->Id() == original);
    EXPECT_EQ(BufferBytes(*items[i]->GetRawData()), BufferBytes(image));
    EXPECT_FLOAT_EQ(items[i]->GetScale(), 1.5f);
    EXPECT_EQ(items[i]->GetContrast(), 12);
    EXPECT_EQ(items[i]->GetBrightness(), -7);
    EXPECT_TRUE(items[i]->GetInvert());
  }
  EXPECT_FALSE(items[1]->Id() == items[2]->Id());
  // The import also keeps a copy of the source file, under its own name, in the user papers
  // folder.
  EXPECT_TRUE(fs::exists(fs::path(GetUserPapersFolder()) / "out.pap"));
}

TEST_F(PresetsRoundTripTest, CapturedImagestampAndGradientComeBackEqual) {
  TPaintCoreBuffer tip = GrayImage(17, 9, 3);
  TPaintCoreBufferHolder tipHolder(tip);
  const TGUID tipId = Captured->AddItem(CreateId(), "Tip", tip);
  TPaintCoreImagestamp stamp = StampImage(32, 16, 16, 16, 2, 5);
  const TGUID stampId = Imagestamp->AddItem(CreateId(), "Stamp", stamp);
  // The local stamp is freed once it has been added, so the checks below compare against the
  // library's own item instead of this variable.
  FreePaintCoreImagestamp(stamp);
  TGradientData gradient = ThreeStops();
  const TGUID gradientId = Gradient->AddItem(CreateId(), "Dawn", gradient);

  ASSERT_TRUE(Exporter->Export(TPresetsExporterPreset::Captured, tipId, File("tip.cbr")));
  ASSERT_TRUE(Exporter->Export(TPresetsExporterPreset::Imagestamp, stampId, File("stamp.ims")));
  ASSERT_TRUE(Exporter->Export(TPresetsExporterPreset::Gradient, gradientId, File("dawn.grd")));

  EXPECT_EQ(Importer->Import(File("tip.cbr")).Captured, std::vector<std::string>{"Tip (1)"});
  EXPECT_EQ(Importer->Import(File("stamp.ims")).Imagestamp, std::vector<std::string>{"Stamp (1)"});
  EXPECT_EQ(Importer->Import(File("dawn.grd")).Gradient, std::vector<std::string>{"Dawn (1)"});

  EXPECT_EQ(BufferBytes(*Captured->Items().back()->GetData()), BufferBytes(tip));
  const auto stampBack = Imagestamp->Items().back()->GetData();
  // stampFront is the item added above, looked up by its original id. stampBack is the imported
  // copy, under a new id.
  const auto stampFront = Imagestamp->GetItem(stampId)->GetData();
  EXPECT_EQ(StampBytes(*stampBack), StampBytes(*stampFront));
  EXPECT_EQ(stampBack->SegmentCount, 2);
  const auto back = Gradient->Items().back()->GetData();
  EXPECT_EQ(back->Typ, TGradientType::Radial);
  EXPECT_EQ(back->Angle, 45);
  ASSERT_EQ(back->SegmentCount(), 2);
  for (size_t i = 0; i < 2; ++i) {
    // The local gradient is still alive, so each segment that comes back is checked field by field
    // against the one that went out.
    const TGradientDataSegment &a = (*back->Segments)[i], &b = (*gradient.Segments)[i];
    EXPECT_EQ(std::tie(a.Left, a.Middle, a.Right, a.Style), std::tie(b.Left, b.Middle, b.Right, b.Style));
    EXPECT_EQ(std::tie(a.LeftColor.R, a.LeftColor.G, a.LeftColor.B, a.LeftColor.A),
              std::tie(b.LeftColor.R, b.LeftColor.G, b.LeftColor.B, b.LeftColor.A));
    EXPECT_EQ(std::tie(a.RightColor.R, a.RightColor.G, a.RightColor.B, a.RightColor.A),
              std::tie(b.RightColor.R, b.RightColor.G, b.RightColor.B, b.RightColor.A));
  }
  // The exported file keeps a 24 x 24 icon as the library's own file does.
  const TPaintCoreBuffer icon = Gradient->Items().back()->GetPreview();
  EXPECT_EQ(icon.Width, 24);
  EXPECT_EQ(icon.Height, 24);
  // GetPreview hands back a buffer that this test releases. The copy is needed because
  // FreePaintCoreBuffer takes a non-const buffer.
  TPaintCoreBuffer freeIcon = icon;
  FreePaintCoreBuffer(freeIcon);
}

// Builds a "Mine" category with a picture beside it, which holds only the JPEG start and end
// markers. It holds two variants, and only Grainy refers to a captured tip, so the package must
// carry that tip along.
TEST_F(PresetsRoundTripTest, BrushPackageCarriesVariantsCapturedImageAndPicture) {
  const fs::path category = BrushesFolder() / "Mine";
  fs::create_directories(category);
  WriteBytes((BrushesFolder() / "Mine.jpg").string(), {0xFF, 0xD8, 0xFF, 0xD9});
  TPaintCoreBuffer tip = GrayImage(12, 8, 40);
  TPaintCoreBufferHolder tipHolder(tip);
  const TGUID tipId = Captured->AddItem(CreateId(), "Grain", tip);
  TPaintCoreBrushSettings captured = DefaultBrushSettings();
  captured.General_BrushType = 2;
  captured.Size_Size = 33;
  TBrushVariantPresets presets = DefaultBrushVariantPresets();
  presets.CapturedId = tipId;
  TBrushVariantXMLWriter((category / "Grainy.xml").string())
      .WriteFile(CreateId(), "Grainy", DefaultBrushVariantInput(), presets, captured);
  TBrushVariantXMLWriter((category / "Plain.xml").string())
      .WriteFile(CreateId(), "Plain", DefaultBrushVariantInput(), DefaultBrushVariantPresets(), DefaultBrushSettings());
  ASSERT_TRUE(Brushes->LoadBrushes(BrushesFolder().string()));
  ASSERT_EQ(Brushes->Categories().size(), 1u);
  const auto mine = Brushes->Categories().front();

  ASSERT_TRUE(Exporter->Export(TPresetsExporterPreset::Brush, mine->Id(), File("mine.pbv")));
  TPBVFile package;
  ASSERT_TRUE(package.OpenForReading(File("mine.pbv")));
  std::vector<std::string> names;
  for (const auto& entry : package.Entries()) names.push_back(entry.Name);
  // Sorted because the test does not depend on the order of entries in the package. Entry names
  // use backslashes between category and file.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Mine.jpg", "Mine\\Grainy.bmp", "Mine\\Grainy.jpg", "Mine\\Grainy.xml",
                                             "Mine\\Plain.xml"}));
  EXPECT_EQ(package.Comment(), TPresetsExporterPBVFormat::PackageComment());
  package.Discard();

  // Into a fresh user folder, as on another computer.
  ::setenv("XDG_DATA_HOME", (Root / "other").c_str(), 1);
  InitializeApplicationFolders();
  auto otherCaptured = std::make_shared<TCapturedLibrary>(Resources, Messenger, Localization);
  auto otherBrushes = std::make_shared<TBrushLibrary>(Resources, Messenger);
  TPresetsImporterPBVFormat format(otherBrushes, otherCaptured, Resources, Localization);
  const TPresetsImporterResult result = format.Import(File("mine.pbv"));
  // The message after << is built only when the expectation fails, which is exactly when Refused
  // is non-empty, so front() has an element to read.
  EXPECT_TRUE(result.Refused.empty()) << result.Refused.front();
  EXPECT_EQ(result.Brushes, (std::vector<std::string>{"\"Grainy\" in category \"Mine\"",
                                                      "\"Plain\" in category \"Mine\""}));
  ASSERT_EQ(otherBrushes->Categories().size(), 1u);
  const auto imported = otherBrushes->Categories().front();
  ASSERT_EQ(imported->Variants().size(), 2u);
  const auto grainy = imported->Variants()[0];
  EXPECT_EQ(grainy->GetSettings().Size_Size, 33);
  EXPECT_EQ(grainy->GetSettings().General_BrushType, 2);
  // The imported variant's CapturedId must resolve in the other computer's captured library to a
  // tip with the same pixels.
  const auto tipBack = otherCaptured->GetItem(grainy->GetPresets().CapturedId);
  ASSERT_NE(tipBack, nullptr);
  EXPECT_EQ(BufferBytes(*tipBack->GetData()), BufferBytes(tip));
  // The path mirrors the layout WorkOutRoots builds: data home, then the product folder, the
  // "<major>.0" version folder and Brushes.
  EXPECT_EQ(FileBytes((Root / "other/Velvorin" / GetVersionFolderName() / "Brushes/Mine.jpg").string()),
            (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9}));
  // Imported again: numbered files, names made unique.
  const TPresetsImporterResult again = format.Import(File("mine.pbv"));
  EXPECT_EQ(again.Brushes.size(), 2u);
  EXPECT_EQ(imported->Variants().size(), 4u);
}

// A single variant's id exports just its XML file. Exporting it a second time into the same file
// still leaves one entry, unlike the paper export above, which appends.
TEST_F(PresetsRoundTripTest, ExportingAVariantTwiceLeavesOneSetOfEntries) {
  const fs::path category = BrushesFolder() / "Set";
  fs::create_directories(category);
  TBrushVariantXMLWriter((category / "One.xml").string())
      .WriteFile(CreateId(), "One", DefaultBrushVariantInput(), DefaultBrushVariantPresets(), DefaultBrushSettings());
  ASSERT_TRUE(Brushes->LoadBrushes(BrushesFolder().string()));
  const TGUID variant = Brushes->Categories().front()->Variants().front()->Id();
  ASSERT_TRUE(Exporter->Export(TPresetsExporterPreset::Brush, variant, File("one.pbv")));
  ASSERT_TRUE(Exporter->Export(TPresetsExporterPreset::Brush, variant, File("one.pbv")));
  TPBVFile package;
  ASSERT_TRUE(package.OpenForReading(File("one.pbv")));
  ASSERT_EQ(package.Entries().size(), 1u);
  EXPECT_EQ(package.Entries()[0].Name, "Set\\One.xml");
}

// Importing "brush.cbr" twice keeps the first copy and names the second "brush_1.cbr". "custom
// captured.CBR" is numbered on its very first import because, ignoring case, it matches the
// library's Custom Captured.cbr. Its extension keeps its own case.
TEST_F(PresetsRoundTripTest, ImportsNeverReplaceAFileAndReservedNamesAreNumbered) {
  TPaintCoreBuffer tip = GrayImage(5, 5);
  TPaintCoreBufferHolder holder(tip);
  TCapturedCBRUpdater(File("brush.cbr")).Insert(CreateId(), "A", tip);
  TCapturedCBRUpdater(File("custom captured.CBR")).Insert(CreateId(), "B", tip);
  EXPECT_EQ(Importer->Import(File("brush.cbr")).CapturedCount(), 1);
  EXPECT_EQ(Importer->Import(File("brush.cbr")).CapturedCount(), 1);
  EXPECT_EQ(Importer->Import(File("custom captured.CBR")).CapturedCount(), 1);
  EXPECT_EQ(TreeOf(GetUserCapturedFolder()),
            (std::vector<std::string>{"brush.cbr", "brush_1.cbr", "custom captured_1.CBR"}));
}

TEST_F(PresetsRoundTripTest, DamagedOrForeignFilesAreRefusedWithNothingCopied) {
  TPaintCoreBuffer tip = GrayImage(64, 64);
  TPaintCoreBufferHolder holder(tip);
  TCapturedCBRUpdater(File("good.cbr")).Insert(CreateId(), "A", tip);
  // A valid file with a 64 by 64 tip is written first so that its opening 300 bytes can be cut out
  // below.
  std::vector<uint8_t> bytes = FileBytes(File("good.cbr"));
  // A header that promises an item the file does not hold whole.
  WriteBytes(File("cut.cbr"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 300));
  // Another kind's file under this extension; an unknown extension.
  WriteBytes(File("paper.cbr"), {'P', 'A', '2', 50, 1, 0, 0, 0});
  WriteBytes(File("colours.aco"), {0, 1, 0, 0});
  // A cut file, a file of another kind, an unknown extension and a file that does not exist each
  // produce an empty result.
  for (const char* name : {"cut.cbr", "paper.cbr", "colours.aco", "missing.cbr"}) {
    const TPresetsImporterResult result = Importer->Import(File(name));
    EXPECT_TRUE(result.IsEmpty()) << name;
  }
  // IsEmpty held above even though the cut file is listed in Refused, so IsEmpty counts imported
  // items only.
  EXPECT_EQ(Importer->Import(File("cut.cbr")).Refused.size(), 1u);
  // Nothing was copied into the user captured folder and nothing was added to the library.
  EXPECT_TRUE(TreeOf(GetUserCapturedFolder()).empty());
  EXPECT_EQ(Captured->Items().size(), 0u);
}

TEST_F(PresetsRoundTripTest, ExportRefusesUnknownIdsAndFilesOfAnotherKind) {
  TPaintCoreBuffer image = GrayImage(8, 8);
  TPaintCoreBufferHolder holder(image);
  const TGUID paper = Paper->AddItem(CreateId(), "P", image);
  TGradientData gradient = ThreeStops();
  const TGUID gradientId = Gradient->AddItem(CreateId(), "G", gradient);
  ASSERT_TRUE(Exporter->Export(TPresetsExporterPreset::Gradient, gradientId, File("g.grd")));
  const std::vector<uint8_t> before = FileBytes(File("g.grd"));
  // A paper cannot be written into an existing gradient file. Its bytes stay as they were.
  EXPECT_FALSE(Exporter->Export(TPresetsExporterPreset::Paper, paper, File("g.grd")));
  EXPECT_EQ(FileBytes(File("g.grd")), before);
  // A random id, the empty GUID and an empty file name are all refused, and no x.pap file is
  // created.
  EXPECT_FALSE(Exporter->Export(TPresetsExporterPreset::Paper, CreateId(), File("x.pap")));
  EXPECT_FALSE(Exporter->Export(TPresetsExporterPreset::Paper, TGUID{}, File("x.pap")));
  EXPECT_FALSE(Exporter->Export(TPresetsExporterPreset::Paper, paper, ""));
  EXPECT_FALSE(fs::exists(File("x.pap")));
}

}  // namespace
}  // namespace velvorin::transfer_testing
