// The preset operations services on real libraries in a private user folder: every
// answer the user may give (a name, Cancel, Yes, No) and every clash, checked by what
// the libraries hold and by the files a fresh library reads back.
#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "commands/CaptureCommands.h"
#include "commands/interfaces/Command.h"
#include "platform/ui/tests/TestApplication.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/CBRUpdater.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/VSHWriter.h"
#include "presets/transfer/tests/TransferTestSupport.h"
#include "tessel/MemoryManager.h"
#include "ui/dialogs/presets/tests/PresetHelperFakes.h"
#include "ui/dialogs/presets/BrushesHelper.h"
#include "ui/dialogs/presets/ItemHelpers.h"

namespace velvorin::transfer_testing {
namespace {

// Works for any library whose Items() yields items with GetName(), and keeps the library's own
// order, so arrangements and appended items show up in the result.
template <class TLibrary>
std::vector<std::string> NamesOf(TLibrary& Library) {
  std::vector<std::string> names;
  for (const auto& item : Library.Items()) names.push_back(item->GetName());
  return names;
}

// Fixture with real libraries in the test's user folders: three captured tips, two papers, two
// gradients, two custom shapes and three brush variants, each served by its own helper.
class PresetManagerHelpersTest : public TransferTest {
 protected:
  void SetUp() override {
    velvorin::testing::TestApplication();
    TransferTest::SetUp();
    // One 24×24 gray buffer is the pixel data for every captured tip and paper. Each paper gets
    // scale 2.0, contrast 10, brightness -5 and invert on, which the SaveAs test checks on the
    // copy.
    TPaintCoreBuffer tip = velvorin::testing::GrayImage(24, 24, 5);
    TPaintCoreBufferHolder holder(tip);
    for (const char* name : {"Chalk tip", "Soft tip", "Hard tip"}) Captured->AddItem(CreateId(), name, tip);
    for (const char* name : {"Rough", "Smooth"}) Paper->AddItem(CreateId(), name, tip, 2.0f, 10, -5, true);
    // Both gradients are built from the same red-to-blue data, and the local data is released
    // after they are added.
    TGradientData data = TwoStops();
    for (const char* name : {"Sunset", "Sea"}) Gradient->AddItem(CreateId(), name, data);
    data.Release();
    fs::create_directories(GetUserCustomShapesFolder());
    // Writes the shapes straight into a library file and then loads the folder, so the custom
    // shapes come from disk like a user's own.
    TCustomShapeVSHWriter::WriteFile((fs::path(GetUserCustomShapesFolder()) / "Mine.vsh").string(),
                                     {{CreateId(), "Square", Square()}, {CreateId(), "Block", Square()}});
    CustomShape->LoadPresets(GetUserCustomShapesFolder());
    // Mine gets two variants and Other only one, so Wash is the last variant of its category in
    // the delete and move tests.
    WriteVariant("Mine", "Pencil");
    WriteVariant("Mine", "Ink");
    WriteVariant("Other", "Wash");
    Brushes->LoadBrushes(BrushesFolder().string());
    // These helpers get nullptr as their document source, so nothing here has a document to
    // capture from or map onto; the layer test builds its own helpers with a document.
    BrushesHelper = std::make_shared<TPresetManagerBrushesHelper>(Brushes, Dialogs, PresetDialogs, Localization);
    CapturedHelper = std::make_shared<TPresetManagerCapturedHelper>(Captured, Dialogs, PresetDialogs, Localization,
                                                                    nullptr, Commands, Brushes);
    PaperHelper = std::make_shared<TPresetManagerPaperHelper>(Paper, Dialogs, Localization, nullptr, Commands);
    ImagestampHelper = std::make_shared<TPresetManagerImagestampHelper>(Imagestamp, Dialogs, PresetDialogs,
                                                                        Localization, nullptr, Commands);
    GradientHelper = std::make_shared<TPresetManagerGradientHelper>(Gradient, Dialogs, Localization, nullptr,
                                                                    Commands, nullptr, Editor);
    CustomShapeHelper = std::make_shared<TPresetManagerCustomShapeHelper>(CustomShape, Dialogs, Localization);
  }

  void WriteVariant(const std::string& Category, const std::string& Name) {
    fs::create_directories(BrushesFolder() / Category);
    TBrushVariantXMLWriter((BrushesFolder() / Category / (Name + ".xml")).string())
        .WriteFile(CreateId(), Name, DefaultBrushVariantInput(), DefaultBrushVariantPresets(), DefaultBrushSettings());
  }

  std::shared_ptr<IBrushCategory> CategoryNamed(const std::string& Name) {
    for (const auto& category : Brushes->Categories())
      if (category->GetName() == Name) return category;
    return nullptr;
  }
  // Searches every category and returns the first variant with exactly that name, or an empty
  // TGUID.
  TGUID VariantNamed(const std::string& Name) {
    for (const auto& category : Brushes->Categories())
      for (const auto& variant : category->Variants())
        if (variant->GetName() == Name) return variant->Id();
    return {};
  }
  // Category/variant names as a fresh library reads them from the brushes folder.
  std::vector<std::string> BrushesOnDisk() {
    // Reads the brushes folder into a new library so only what reached the files counts. The names
    // are sorted, so the result does not depend on the order in which categories are read.
    auto fresh = std::make_shared<TBrushLibrary>(Resources, Messenger);
    fresh->LoadBrushes(BrushesFolder().string());
    std::vector<std::string> names;
    for (const auto& category : fresh->Categories())
      for (const auto& variant : category->Variants()) names.push_back(category->GetName() + "/" + variant->GetName());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Loads the folder into a new library of the given type and keeps its order unsorted, so renames
  // show in place and copies show at the end.
  template <class TFresh>
  std::vector<std::string> OnDisk(const std::string& Folder) {
    auto fresh = std::make_shared<TFresh>(Resources, Messenger, Localization);
    fresh->LoadPresets(Folder);
    return NamesOf(*fresh);
  }

  // The gradient library takes the preferences too, so it cannot use OnDisk.
  std::vector<std::string> GradientsOnDisk() {
    auto fresh = std::make_shared<TGradientLibrary>(Resources, Messenger, Preferences, Localization);
    fresh->LoadPresets(GetUserGradientsFolder());
    return NamesOf(*fresh);
  }

  // These fakes are handed to the helpers. Each test scripts them before a call and reads what
  // they recorded afterwards.
  std::shared_ptr<TScriptedDialogs> Dialogs = std::make_shared<TScriptedDialogs>();
  std::shared_ptr<TScriptedPresetDialogs> PresetDialogs = std::make_shared<TScriptedPresetDialogs>();
  std::shared_ptr<TRecordingCommandFactory> Commands = std::make_shared<TRecordingCommandFactory>();
  std::shared_ptr<TFakeGradientEditor> Editor = std::make_shared<TFakeGradientEditor>();
  std::shared_ptr<TPresetManagerBrushesHelper> BrushesHelper;
  std::shared_ptr<TPresetManagerCapturedHelper> CapturedHelper;
  std::shared_ptr<TPresetManagerPaperHelper> PaperHelper;
  std::shared_ptr<TPresetManagerImagestampHelper> ImagestampHelper;
  std::shared_ptr<TPresetManagerGradientHelper> GradientHelper;
  std::shared_ptr<TPresetManagerCustomShapeHelper> CustomShapeHelper;
};

const char* const CapturedClash = "That captured already exists. Please choose a different name for this captured.";
const char* const VariantClash = "That variant already exists. Please choose a different name for this variant.";

TEST_F(PresetManagerHelpersTest, RenameReachesTheFileAndRefusesClashesUnchangedAndEmptyNames) {
  // Item 1 is "Soft tip".
  const TGUID soft = Captured->Items()[1]->Id();
  // Unchanged, empty, Cancel and a clash in letter case only: nothing changes.
  Dialogs->Names = {"Soft tip", "  ", std::nullopt, "HARD TIP", "Velvet"};
  // Only four of the five queued answers are used here. Of these, only "HARD TIP" warns; the
  // unchanged name, the blank one and Cancel end without a change. "Velvet" is left for the next
  // Rename.
  for (int i = 0; i < 4; ++i) CapturedHelper->Rename(soft);
  EXPECT_EQ(Dialogs->Warnings, std::vector<std::string>{CapturedClash});
  EXPECT_EQ(Dialogs->Captions.front(), "Rename captured");
  // The box opens with the item's current name as its value.
  EXPECT_EQ(Dialogs->Shown.front(), "Soft tip");
  CapturedHelper->Rename(soft);
  // Velvet takes Soft tip's place in the file, not the end.
  EXPECT_EQ(OnDisk<TCapturedLibrary>(GetUserCapturedFolder()),
            (std::vector<std::string>{"Chalk tip", "Velvet", "Hard tip"}));
}

TEST_F(PresetManagerHelpersTest, ShippedItemsAreNeitherRenamedNorDeleted) {
  TPaintCoreBuffer tip = velvorin::testing::GrayImage(8, 8);
  TPaintCoreBufferHolder holder(tip);
  const std::string shipped = (fs::path(GetStandardCapturedFolder()) / "Shipped.cbr").string();
  fs::create_directories(GetStandardCapturedFolder());
  const TGUID id = CreateId();
  // Writes a shipped tip into the standard folder and loads it into the library beside the user's
  // tips.
  TCapturedCBRUpdater(shipped).Insert(id, "!Chalk!", tip);
  Captured->LoadPresets(GetStandardCapturedFolder());
  // The file's bytes are kept to prove below that neither call wrote to it.
  const std::vector<uint8_t> before = velvorin::testing::FileBytes(shipped);
  EXPECT_FALSE(CapturedHelper->CanRename(id));
  EXPECT_FALSE(CapturedHelper->CanDelete(id));
  Dialogs->Names = {"Mine"};
  CapturedHelper->Rename(id);
  CapturedHelper->Delete(id);
  // No input box or question was shown, so both operations stopped before asking anything.
  EXPECT_TRUE(Dialogs->Captions.empty());
  EXPECT_TRUE(Dialogs->Questions.empty());
  EXPECT_EQ(velvorin::testing::FileBytes(shipped), before);
  // A clash with the shown (translated) name counts too.
  Dialogs->Names = {"kreide"};
  CapturedHelper->Rename(Captured->Items()[0]->Id());
  EXPECT_EQ(Dialogs->Warnings, std::vector<std::string>{CapturedClash});
  fs::remove_all(GetStandardCapturedFolder());
}

TEST_F(PresetManagerHelpersTest, DeleteAsksAndKeepsTheLastItem) {
  const TGUID sea = Gradient->Items()[1]->Id();
  // With No, the question is asked but both gradients remain.
  Dialogs->Answer = mrNo;
  GradientHelper->Delete(sea);
  EXPECT_EQ(Dialogs->Questions, std::vector<std::string>{"Delete the gradient \"Sea\"?"});
  EXPECT_EQ(NamesOf(*Gradient).size(), 2u);
  Dialogs->Answer = mrYes;
  GradientHelper->Delete(sea);
  EXPECT_EQ(GradientsOnDisk(), std::vector<std::string>{"Sunset"});
  const TGUID sunset = Gradient->Items()[0]->Id();
  EXPECT_TRUE(GradientHelper->CanRename(sunset));
  // Sunset is now the only gradient, so it may still be renamed but not deleted.
  EXPECT_FALSE(GradientHelper->CanDelete(sunset));
}

// A delete question agrees only on Yes: No, Escape and the box's close button (No or
// Cancel), and a box that gave no answer, keep the item.
TEST_F(PresetManagerHelpersTest, OnlyYesDeletes) {
  // Each answer is tried on both a gradient and a brush variant. Only the last case, Yes, deletes,
  // so every earlier case must still find two of each.
  const struct {
    TModalResult Answer;
    bool Deletes;
  } cases[] = {{mrNo, false}, {mrCancel, false}, {mrNone, false}, {mrYes, true}};
  for (const auto& c : cases) {
    Dialogs->Answer = c.Answer;
    GradientHelper->Delete(Gradient->Items()[1]->Id());
    EXPECT_EQ(NamesOf(*Gradient).size(), c.Deletes ? 1u : 2u) << "gradient, answer " << c.Answer;
    BrushesHelper->DeleteVariant(VariantNamed("Ink"));
    EXPECT_EQ(CategoryNamed("Mine")->Variants().size(), c.Deletes ? 1u : 2u) << "brush variant, answer " << c.Answer;
  }
}

// Hard tip starts last at index 2. The first OneUp puts it at index 1, the second at 0, and the
// third stays at 0.
TEST_F(PresetManagerHelpersTest, ArrangeMovesOnePlaceAndClampsAtTheEnds) {
  const TGUID hard = Captured->Items()[2]->Id();
  CapturedHelper->Arrange(hard, TPresetLibraryArrangePosition::OneUp);
  EXPECT_EQ(NamesOf(*Captured), (std::vector<std::string>{"Chalk tip", "Hard tip", "Soft tip"}));
  CapturedHelper->Arrange(hard, TPresetLibraryArrangePosition::OneUp);
  CapturedHelper->Arrange(hard, TPresetLibraryArrangePosition::OneUp);
  EXPECT_EQ(NamesOf(*Captured), (std::vector<std::string>{"Hard tip", "Chalk tip", "Soft tip"}));
  const TGUID block = CustomShape->Items()[1]->Id();
  CustomShapeHelper->Arrange(block, TPresetLibraryArrangePosition::OneDown);
  // Block is already last, so OneDown leaves the order unchanged.
  EXPECT_EQ(NamesOf(*CustomShape), (std::vector<std::string>{"Square", "Block"}));
}

TEST_F(PresetManagerHelpersTest, SavingACopyOfAPaperKeepsItsAdjustmentsAndMakesItActive) {
  const TGUID rough = Paper->Items()[0]->Id();
  // "smooth" clashes in case only, then come Cancel and an empty name, and only "Grain" is saved,
  // giving a single warning.
  Dialogs->Names = {"smooth", std::nullopt, "", "Grain"};
  for (int i = 0; i < 4; ++i) PaperHelper->SaveAs(rough);
  EXPECT_EQ(Dialogs->Warnings,
            std::vector<std::string>{"That paper already exists. Please choose a different name for this paper."});
  // The box suggests "New paper" rather than the source item's name.
  EXPECT_EQ(Dialogs->Shown.front(), "New paper");
  ASSERT_EQ(NamesOf(*Paper), (std::vector<std::string>{"Rough", "Smooth", "Grain"}));
  // The copy is appended at the end and becomes the active paper.
  const auto copy = Paper->Items()[2];
  EXPECT_EQ(Paper->GetActiveItem(), copy->Id());
  EXPECT_EQ(copy->GetScale(), 2.0f);
  EXPECT_EQ(copy->GetContrast(), 10);
  EXPECT_EQ(copy->GetBrightness(), -5);
  EXPECT_TRUE(copy->GetInvert());
  EXPECT_EQ(velvorin::testing::BufferBytes(*copy->GetRawData()),
            velvorin::testing::BufferBytes(*Paper->Items()[0]->GetRawData()));
  EXPECT_EQ(OnDisk<TPaperLibrary>(GetUserPapersFolder()), (std::vector<std::string>{"Rough", "Smooth", "Grain"}));
}

TEST_F(PresetManagerHelpersTest, EditingAGradientReplacesItsStopsInTheLibraryFile) {
  const TGUID sea = Gradient->Items()[1]->Id();
  Gradient->SetActiveItem(sea);
  // A refused edit leaves the first segment's middle at 0.5, its value from TwoStops.
  Editor->Accept = false;
  GradientHelper->Edit(sea);
  EXPECT_EQ((*Gradient->GetItem(sea)->GetData()->Segments)[0].Middle, 0.5f);
  Editor->Accept = true;
  // The accepted edit sets the middle to 0.25 and the right colour to green.
  GradientHelper->Edit(sea);
  EXPECT_EQ(Editor->Shown, 2);
  // The edit keeps the gradient's identifier, name, place and active state, and what
  // painting reads is the edited gradient.
  EXPECT_EQ(NamesOf(*Gradient), (std::vector<std::string>{"Sunset", "Sea"}));
  EXPECT_EQ(Gradient->Items()[1]->Id(), sea);
  EXPECT_EQ(Gradient->GetActiveItem(), sea);
  EXPECT_FLOAT_EQ((*Gradient->GetActiveItemData(false)->Segments)[0].Middle, 0.25f);
  auto fresh = std::make_shared<TGradientLibrary>(Resources, Messenger, Preferences, Localization);
  fresh->LoadPresets(GetUserGradientsFolder());
  ASSERT_EQ(NamesOf(*fresh), (std::vector<std::string>{"Sunset", "Sea"}));
  ASSERT_NE(fresh->GetItem(sea), nullptr) << "buttons and recordings that name it still find it";
  const TGradientDataSegment segment = (*fresh->GetItem(sea)->GetData()->Segments)[0];
  EXPECT_FLOAT_EQ(segment.Middle, 0.25f);
  EXPECT_EQ(segment.RightColor.G, 1.0f);
  // Sunset's file data is untouched by the edit of Sea.
  EXPECT_EQ((*fresh->Items()[0]->GetData()->Segments)[0].Middle, 0.5f);
}

TEST_F(PresetManagerHelpersTest, GradientSaveAsCapturesAndMapsThroughTheirCommands) {
  // The answers are used in order: "Dusk" by SaveAs, "Sunset" by the first Capture (a clash, so no
  // command), and "Noon" by the second.
  Dialogs->Names = {"Dusk", "Sunset", "Noon"};
  GradientHelper->SaveAs(Gradient->Items()[0]->Id());
  EXPECT_EQ(GradientsOnDisk(), (std::vector<std::string>{"Sunset", "Sea", "Dusk"}));
  EXPECT_EQ(Gradient->GetActiveItem(), Gradient->Items()[2]->Id());
  GradientHelper->Capture();  // "Sunset" clashes
  EXPECT_TRUE(Commands->Names.empty());
  GradientHelper->Capture();
  ASSERT_EQ(Commands->Names, std::vector<std::string>{"CaptureGradient"});
  // The capture command was issued with the option that runs it despite blocked user interaction.
  EXPECT_TRUE(Commands->IgnoresBlocking);
  EXPECT_EQ(static_cast<TCaptureGradientCommandParameter*>(Commands->Parameters[0].get())->FName, "Noon");
  // Without a document nothing is mapped or offered.
  EXPECT_FALSE(GradientHelper->CanMap());
  // The fixture's helper has no document source, so neither operation is offered.
  EXPECT_FALSE(GradientHelper->CanCapture());
  GradientHelper->Map(Gradient->Items()[0]->Id());
  // The count is still 1: Map issued no command.
  EXPECT_EQ(Commands->Names.size(), 1u);
}

TEST_F(PresetManagerHelpersTest, GeneratedCapturedTipsAreAddedUnlessTheirNameIsTaken) {
  // "soft TIP" clashes with "Soft tip" in case only, so the generated tip is dropped after the
  // warning.
  PresetDialogs->BrushName = "soft TIP";
  CapturedHelper->Generate();
  EXPECT_EQ(Dialogs->Warnings, std::vector<std::string>{CapturedClash});
  EXPECT_EQ(NamesOf(*Captured).size(), 3u);
  PresetDialogs->BrushName = "Spiral";
  CapturedHelper->Generate();
  ASSERT_EQ(OnDisk<TCapturedLibrary>(GetUserCapturedFolder()),
            (std::vector<std::string>{"Chalk tip", "Soft tip", "Hard tip", "Spiral"}));
  EXPECT_EQ(Captured->GetActiveItem(), Captured->Items()[3]->Id());
  // Width 20 is the fake generator's image, so the stored tip is the generated one and not the tip
  // buffer.
  EXPECT_EQ(Captured->Items()[3]->GetData()->Width, 20);
}

TEST_F(PresetManagerHelpersTest, CapturingATipChecksBothNamesBeforeItsCommand) {
  Brushes->SetActiveVariant(VariantNamed("Ink"));
  PresetDialogs->BrushName = "Dots";
  PresetDialogs->UpdateBrush = PresetDialogs->CreateBrush = true;
  PresetDialogs->VariantName = "";
  // A new variant with an empty name is refused without adding to the warnings and without a
  // command.
  CapturedHelper->Capture();  // a new variant without a name
  PresetDialogs->VariantName = "WASH";
  // "WASH" clashes with Other/Wash in letter case only, even though the capture goes into another
  // category.
  CapturedHelper->Capture();  // a variant of that name exists in another category
  EXPECT_EQ(Dialogs->Warnings, std::vector<std::string>{VariantClash});
  PresetDialogs->CreateBrush = false;  // updating the active variant tests no variant name
  CapturedHelper->Capture();
  ASSERT_EQ(Commands->Names, std::vector<std::string>{"CaptureCaptured"});
  const auto* parameter = static_cast<TCaptureCapturedCommandParameter*>(Commands->Parameters[0].get());
  EXPECT_EQ(parameter->FName, "Dots");
  EXPECT_TRUE(parameter->FUpdateVariant);
  EXPECT_FALSE(parameter->FCreateVariant);
  EXPECT_EQ(parameter->FVariantId, VariantNamed("Ink"));
  // Both identifiers come from the library's active variant and category.
  EXPECT_EQ(parameter->FCategoryId, Brushes->GetActiveCategory());

  PresetDialogs->BrushName = "Stamp";
  // The fake save dialog answers 16×16 segments and a count of 4, and the command parameter
  // carries them unchanged.
  ImagestampHelper->Capture();
  ASSERT_EQ(Commands->Names.size(), 2u);
  const auto* stamp = static_cast<TCaptureImagestampCommandParameter*>(Commands->Parameters[1].get());
  EXPECT_EQ(stamp->FSegmentCount, 4);
  EXPECT_EQ(stamp->FSegmentSize.Width, 16);
  // This helper has no document source either, so capture is not offered.
  EXPECT_FALSE(ImagestampHelper->CanCapture());
}

TEST_F(PresetManagerHelpersTest, CustomShapesAreRenamedAndDeleted) {
  const TGUID block = CustomShape->Items()[1]->Id();
  Dialogs->Names = {"square", "Brick"};
  // "square" clashes with the other shape in case only, so the second Rename applies "Brick".
  CustomShapeHelper->Rename(block);
  CustomShapeHelper->Rename(block);
  EXPECT_EQ(Dialogs->Captions.front(), "Rename custom shape");
  EXPECT_EQ(OnDisk<TCustomShapeLibrary>(GetUserCustomShapesFolder()), (std::vector<std::string>{"Square", "Brick"}));
  CustomShapeHelper->Delete(block);
  // The question names the shape by its new name.
  EXPECT_EQ(Dialogs->Questions, std::vector<std::string>{"Delete the custom shape \"Brick\"?"});
  EXPECT_EQ(OnDisk<TCustomShapeLibrary>(GetUserCustomShapesFolder()), std::vector<std::string>{"Square"});
}

// Capture needs a selection on a pixel layer, image stamps also colours with
// transparency; mapping a gradient needs only the pixel layer.
TEST_F(PresetManagerHelpersTest, CaptureAndMapAreOfferedByTheActiveLayerAndSelection) {
  // Documents keep their tiles through the process's memory manager.
  fs::create_directories(Root / "swap");
  TTesselMemoryManager memory;
  // The manager gets a 64 MiB limit and a swap folder under the test root.
  memory.SetMaxMemoryByte(64 << 20);
  memory.SetTempDir((Root / "swap").string());
  memory.SetTempName("Swap");
  memory.Initialize(TTesselMemoryManagerAllocator::Default);
  auto documents = std::make_shared<TOneDocument>();
  TPresetManagerCapturedHelper captured(Captured, Dialogs, PresetDialogs, Localization, documents, Commands, Brushes);
  TPresetManagerPaperHelper paper(Paper, Dialogs, Localization, documents, Commands);
  TPresetManagerImagestampHelper stamp(Imagestamp, Dialogs, PresetDialogs, Localization, documents, Commands);
  TPresetManagerGradientHelper gradient(Gradient, Dialogs, Localization, documents, Commands, nullptr, Editor);
  const auto offers = [&] {
    return std::vector<bool>{captured.CanCapture(), paper.CanCapture(), stamp.CanCapture(), gradient.CanCapture(),
                             gradient.CanMap()};
  };
  EXPECT_EQ(offers(), (std::vector<bool>{false, false, false, false, false}));  // no document
  TDocumentData& data = documents->Open();
  EXPECT_EQ(offers(), (std::vector<bool>{false, false, false, false, true}));  // no selection
  // A gray mask at 32768 gives the document a selection.
  data.Selection()->CreateMask(TColorGray16{32768});
  EXPECT_EQ(offers(), (std::vector<bool>{true, true, false, true, true}));  // a background has no transparency
  // After a transparent RGBA8 layer is added, the image stamp is offered as well, so all five are.
  data.Layer()->NewPixel("Paint", 64, 48, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                         TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  EXPECT_EQ(offers(), (std::vector<bool>{true, true, true, true, true}));
  data.Layer()->NewText("Title", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  // With a text layer added, not even mapping is offered.
  EXPECT_EQ(offers(), (std::vector<bool>{false, false, false, false, false}));  // text is no pixel layer

  // Mapping takes the colours of the moment as start and stop.
  data.Layer()->SetActiveIndex(1);
  // Index 1 is a pixel layer again, so mapping is allowed and issues its command.
  gradient.Map(Gradient->Items()[0]->Id());
  ASSERT_EQ(Commands->Names, std::vector<std::string>{"MapGradient"});
}

// --- brushes ---

TEST_F(PresetManagerHelpersTest, VariantNamesAreUniqueAcrossTheLibraryAndCaseOnlyChangesClash) {
  const TGUID pencil = VariantNamed("Pencil");
  // "Pencil" is unchanged and ends silently. "wash" clashes across categories and "PENCIL" clashes
  // in case only, which gives the two warnings, and "Graphite" is applied.
  Dialogs->Names = {"Pencil", "wash", "PENCIL", "Graphite"};
  for (int i = 0; i < 4; ++i) BrushesHelper->RenameVariant(pencil);
  EXPECT_EQ(Dialogs->Warnings, (std::vector<std::string>{VariantClash, VariantClash}));
  EXPECT_EQ(BrushesOnDisk(), (std::vector<std::string>{"Mine/Graphite", "Mine/Ink", "Other/Wash"}));
}

TEST_F(PresetManagerHelpersTest, CategoryNamesClashAsTheirFoldersWouldBeNamed) {
  const auto mine = CategoryNamed("Mine");
  Dialogs->Names = {"Oth.er", "Other", "  ", "Brushes 2"};
  for (int i = 0; i < 4; ++i) BrushesHelper->RenameCategory(mine->Id());
  // Of the four answers only one warns. The blank name is refused, and "Brushes 2" renames Mine,
  // folder and all.
  EXPECT_EQ(Dialogs->Warnings, std::vector<std::string>{
                                   "That category already exists. Please choose a different name for this category."});
  // This check ignores letter case but takes the name as given, so the dotted form does not match
  // Other.
  EXPECT_TRUE(BrushesHelper->CategoryNameExists("other"));
  EXPECT_FALSE(BrushesHelper->CategoryNameExists("Oth.er"));
  EXPECT_EQ(BrushesOnDisk(), (std::vector<std::string>{"Brushes 2/Ink", "Brushes 2/Pencil", "Other/Wash"}));
}

TEST_F(PresetManagerHelpersTest, DeletingNeverTakesTheLastVariantOfACategory) {
  const TGUID wash = VariantNamed("Wash"), ink = VariantNamed("Ink");
  // Wash is alone in Other and cannot be deleted. Ink has Pencil beside it, and a whole category
  // may go while another remains.
  EXPECT_FALSE(BrushesHelper->CanDelete(wash));
  EXPECT_TRUE(BrushesHelper->CanDelete(ink));
  EXPECT_TRUE(BrushesHelper->CanDelete(CategoryNamed("Other")->Id()));
  Dialogs->Answer = mrNo;
  BrushesHelper->DeleteVariant(ink);
  Dialogs->Answer = mrYes;
  BrushesHelper->DeleteVariant(ink);
  // Both attempts asked the question, and only the one answered Yes removed Ink's file.
  EXPECT_EQ(Dialogs->Questions,
            (std::vector<std::string>{"Delete the variant \"Ink\"?", "Delete the variant \"Ink\"?"}));
  EXPECT_EQ(BrushesOnDisk(), (std::vector<std::string>{"Mine/Pencil", "Other/Wash"}));
  BrushesHelper->DeleteCategory(CategoryNamed("Other")->Id());
  EXPECT_EQ(BrushesOnDisk(), std::vector<std::string>{"Mine/Pencil"});
  // Mine is now the only category, so it cannot be deleted.
  EXPECT_FALSE(BrushesHelper->CanDelete(CategoryNamed("Mine")->Id()));
}

TEST_F(PresetManagerHelpersTest, MovingAVariantRefusesItsOwnCategoryAndTakenNames) {
  const TGUID ink = VariantNamed("Ink");
  TGUID target;
  std::string newName;
  BrushesHelper->SetAskMoveTarget([&](const TGUID&, TGUID& Target, std::string& Name) {
    Target = target;
    Name = newName;
    return true;
  });
  target = CategoryNamed("Mine")->Id();
  // Ink's own category already holds a variant of that name, which is Ink itself, so the move
  // warns.
  BrushesHelper->MoveVariant(ink);
  EXPECT_EQ(Dialogs->Warnings, std::vector<std::string>{VariantClash});
  target = {};
  newName = "other";
  // "other" clashes with Other in letter case only, which is the second warning.
  BrushesHelper->MoveVariant(ink);
  EXPECT_EQ(Dialogs->Warnings.size(), 2u);
  newName = "Inks";
  BrushesHelper->MoveVariant(ink);
  EXPECT_EQ(BrushesOnDisk(), (std::vector<std::string>{"Inks/Ink", "Mine/Pencil", "Other/Wash"}));
  // The last variant of a category stays where it is (the library's rule).
  target = CategoryNamed("Other")->Id();
  // Ink is now alone in Inks, so the move into Other is refused and no file changes.
  BrushesHelper->MoveVariant(ink);
  EXPECT_EQ(BrushesOnDisk(), (std::vector<std::string>{"Inks/Ink", "Mine/Pencil", "Other/Wash"}));
}

TEST_F(PresetManagerHelpersTest, SavingAVariantAsAddsACopyInTheChosenCategoryAndActivatesIt) {
  const TGUID wash = VariantNamed("Wash");
  PresetDialogs->BrushName = "ink";
  PresetDialogs->Category = CategoryNamed("Mine")->Id();
  BrushesHelper->SaveVariantAs(wash);
  // "ink" clashes with Mine/Ink in letter case only, so nothing is saved.
  EXPECT_EQ(Dialogs->Warnings, std::vector<std::string>{VariantClash});
  PresetDialogs->BrushName = "Glaze";
  PresetDialogs->Category = {};
  PresetDialogs->NewCategory = "Water";
  // An empty category identifier with a name creates the Water category for the copy.
  BrushesHelper->SaveVariantAs(wash);
  EXPECT_EQ(BrushesOnDisk(), (std::vector<std::string>{"Mine/Ink", "Mine/Pencil", "Other/Wash", "Water/Glaze"}));
  EXPECT_EQ(Brushes->GetActiveVariant(), VariantNamed("Glaze"));
}

TEST_F(PresetManagerHelpersTest, ArrangingBrushesAndRestoringDefaults) {
  const auto mine = CategoryNamed("Mine");
  const TGUID ink = VariantNamed("Ink");
  const TGUID first = mine->Variants()[0]->Id();
  BrushesHelper->ArrangeVariant(mine->Variants()[1]->Id(), TBrushLibraryArrangePosition::OneUp);
  // Moving the second variant up pushes the former first one to index 1.
  EXPECT_EQ(mine->Variants()[1]->Id(), first);
  const TGUID firstCategory = Brushes->Categories()[0]->Id();
  BrushesHelper->ArrangeCategory(firstCategory, TBrushLibraryArrangePosition::OneDown);
  EXPECT_EQ(Brushes->Categories()[1]->Id(), firstCategory);
  // Restoring one default never asks; restoring all always does.
  BrushesHelper->RestoreDefaultVariant(ink);
  // Restoring Ink's default asked no question.
  EXPECT_TRUE(Dialogs->Questions.empty());
  Dialogs->Answer = mrNo;
  BrushesHelper->RestoreAllDefaultVariants();
  // With No, restoring all defaults asks and stops. Setting a default asks its own question.
  BrushesHelper->SetDefaultVariant(ink);
  EXPECT_EQ(Dialogs->Questions,
            (std::vector<std::string>{"Really delete all current variants and restore to original state?",
                                      "Do you want to create your own default for this variant?"}));
  // All three variant files are still there, so neither No answer removed anything.
  EXPECT_EQ(BrushesOnDisk().size(), 3u);
}

}  // namespace
}  // namespace velvorin::transfer_testing
