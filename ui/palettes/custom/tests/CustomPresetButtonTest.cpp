// Preset buttons against a small captured-brush library: the picture, the hint from
// the preset's name, the click that makes it active, the frame that follows the
// active preset whoever changed it, and a button whose preset is gone.
#include <gtest/gtest.h>

#include "input/GUIDText.h"
#include "platform/ui/tests/TestApplication.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/Presets.h"
#include "services/Messenger.h"
#include "services/interfaces/Preferences.h"
#include "ui/palettes/custom/CustomPaletteCommands.h"
#include "ui/palettes/custom/CustomPaletteForms.h"

namespace velvorin {
namespace {

// A read-only captured item that carries only an id and a name. It has no brush data, so GetData
// gives null, and the only pictures the tests see are those the preview service draws.
class TCaptured : public ICapturedItem {
 public:
  TCaptured(TGUID Id, std::string Name) : FId(Id), FName(std::move(Name)) {}
  TGUID Id() override { return FId; }
  std::string GetName() override { return FName; }
  void SetName(const std::string& Value) override { FName = Value; }
  bool IsReadOnly() override { return true; }
  std::shared_ptr<TPaintCoreBuffer> GetData() override { return nullptr; }

 private:
  TGUID FId;
  std::string FName;
};

// Holds two items, Chalk with D1 1 and Sponge with D1 2. Only the active item, the lookup and
// removal do anything; the other methods report empty or fixed results.
class TCapturedLibrary : public ICapturedLibrary {
 public:
  explicit TCapturedLibrary(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {}
  bool LoadPresets(const std::string&) override { return false; }
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  void Clear() override {}
  TGUID GetActiveItem() override { return Active; }
  // Ids not in the list are ignored, so nothing changes and no message goes out. A known id is
  // stored and announced through the messenger even if it was already active, and that message is
  // how buttons hear of choices made elsewhere.
  void SetActiveItem(const TGUID& Value) override {
    if (!GetItem(Value)) return;
    Active = Value;
    FMessenger->Send<TCapturedLibraryActiveChangedMessage>(this, Value);
  }
  std::vector<TGUID> AddItems(const std::string&) override { return {}; }
  void ArrangeItem(const TGUID&, TPresetLibraryArrangePosition) override {}
  void RemoveItem(const TGUID& Value) override {
    std::erase_if(List, [&](const auto& Item) { return Item->Id() == Value; });
  }
  std::vector<std::shared_ptr<ICapturedItem>> Items() override { return List; }
  std::shared_ptr<ICapturedItem> GetItem(const TGUID& Value) override {
    for (const auto& item : List)
      if (item->Id() == Value) return item;
    return nullptr;
  }
  std::shared_ptr<const TPaintCoreBuffer> GetActiveItemData(bool) override { return nullptr; }
  TGUID AddItem(const TGUID&, const std::string&, const TPaintCoreBuffer&) override { return {}; }

  // List and Active are public so the tests can read the active id directly.
  std::vector<std::shared_ptr<ICapturedItem>> List{std::make_shared<TCaptured>(TGUID{1, 0, 0, {1}}, "Chalk"),
                                                   std::make_shared<TCaptured>(TGUID{2, 0, 0, {2}}, "Sponge")};
  TGUID Active;

 private:
  std::shared_ptr<IMessenger> FMessenger;
};

// Presets that hold only the captured library; every other library is null.
class TCapturedOnly : public IPresets {
 public:
  explicit TCapturedOnly(std::shared_ptr<ICapturedLibrary> Library) : FLibrary(std::move(Library)) {}
  std::shared_ptr<IDocumentSizePresets> DocumentSizes() override { return nullptr; }
  std::shared_ptr<IBrushLibrary> Brushes() override { return nullptr; }
  std::shared_ptr<ICapturedLibrary> Captured() override { return FLibrary; }
  std::shared_ptr<IPaperLibrary> Paper() override { return nullptr; }
  std::shared_ptr<IImagestampLibrary> Imagestamp() override { return nullptr; }
  std::shared_ptr<IGradientLibrary> Gradient() override { return nullptr; }
  std::shared_ptr<IColorSetLibrary> ColorSet() override { return nullptr; }
  std::shared_ptr<IPalettesLayoutLibrary> PalettesLayout() override { return nullptr; }
  std::shared_ptr<ICustomShapeLibrary> CustomShape() override { return nullptr; }

 private:
  std::shared_ptr<ICapturedLibrary> FLibrary;
};

// Pictures filled with the first byte of the id, so a test can tell them apart.
class TFlatPreview : public IPresetPreview {
 public:
  // Every pixel gets a grey of D1 × 100, cut to a byte, with full alpha: Chalk gives 100 and
  // Sponge 200. Each call records the width asked for in Sizes, so its length counts the pictures
  // drawn and its last element is the latest width.
  std::unique_ptr<TBitmapSurface> Flat(const TGUID& Id, const TPreviewSettings& Settings) {
    auto surface = std::make_unique<TBitmapSurface>(Settings.Size.cx, Settings.Size.cy);
    for (size_t i = 0; i < surface->Pixels.size(); i += 4) {
      surface->Pixels[i] = surface->Pixels[i + 1] = surface->Pixels[i + 2] = uint8_t(Id.D1 * 100);
      surface->Pixels[i + 3] = 255;
    }
    Sizes.push_back(Settings.Size.cx);
    return surface;
  }
  std::unique_ptr<TBitmapSurface> GetBrushPreview(const TGUID&, const TGUID& V, const TPreviewSettings& S) override { return Flat(V, S); }
  std::unique_ptr<TBitmapSurface> GetBrushCategoryPreview(const TGUID& I, const TPreviewSettings& S) override { return Flat(I, S); }
  std::unique_ptr<TBitmapSurface> GetBrushVariantPreview(const TGUID& I, const TPreviewSettings& S) override { return Flat(I, S); }
  std::unique_ptr<TBitmapSurface> GetCapturedPreview(const TGUID& I, const TPreviewSettings& S) override { return Flat(I, S); }
  std::unique_ptr<TBitmapSurface> GetPaperPreview(const TGUID& I, const TPreviewSettings& S) override { return Flat(I, S); }
  std::unique_ptr<TBitmapSurface> GetImagestampPreview(const TGUID& I, const TPreviewSettings& S) override { return Flat(I, S); }
  std::unique_ptr<TBitmapSurface> GetGradientPreview(const TGUID& I, const TPreviewSettings& S) override { return Flat(I, S); }
  std::unique_ptr<TBitmapSurface> GetCustomShapePreview(const TGUID& I, const TPreviewSettings& S) override { return Flat(I, S); }
  std::vector<int32_t> Sizes;
};

class CustomPresetButtonTest : public ::testing::Test {
 protected:
  // Makes a select-captured command and initialises it at the default size under Parent, with the
  // preset's id as text; the command has to parse that string form back into an id.
  std::unique_ptr<TCustomFrameCommand> Button(const TGUID& Id) {
    auto command = CreateCustomFrameCommand(TCustomPaletteAction::SelectCaptured, Services);
    command->Initialize(TCommandControlSize::Default, {TCustomPaletteAction::SelectCaptured, GUIDToString(Id)}, &Parent);
    return command;
  }
  // The cast does no check. It holds as long as CreateCustomFrameCommand makes a
  // TSelectPresetCommand for these preset actions.
  static TSelectPresetCommand& Preset(const std::unique_ptr<TCustomFrameCommand>& Command) {
    return static_cast<TSelectPresetCommand&>(*Command);
  }
  // The application first: members are made in this order, the widget among them.
  bool FApplication = (testing::TestApplication(), true);
  QWidget Parent;
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TCapturedLibrary> Library = std::make_shared<TCapturedLibrary>(Messenger);
  std::shared_ptr<TFlatPreview> Preview = std::make_shared<TFlatPreview>();
  // The messenger, the presets and the preview are the parts these tests use; the two null slots
  // are left empty.
  TCustomFrameServices Services{nullptr, Messenger, std::make_shared<TCapturedOnly>(Library), Preview, nullptr};
};

TEST_F(CustomPresetButtonTest, TheButtonOfTheActivePresetIsFramed) {
  auto chalk = Button(TGUID{1, 0, 0, {1}});
  auto sponge = Button(TGUID{2, 0, 0, {2}});
  EXPECT_EQ(chalk->GetCaption(), "Chalk");
  EXPECT_EQ(chalk->Control()->toolTip(), "Chalk");
  // The default size gives a 26 by 26 control, and the check below expects a picture 24 wide
  // inside it.
  EXPECT_EQ(chalk->Control()->size(), QSize(26, 26));
  EXPECT_EQ(Preview->Sizes.back(), 24) << "the picture fills the frame";
  EXPECT_FALSE(Preset(chalk).Highlighted());
  // The button holds only the ICapturedLibrary interface, so Active changes through SetActiveItem.
  // Its message then frames Sponge and takes the frame off Chalk.
  Preset(sponge).Click();
  EXPECT_EQ(Library->Active, (TGUID{2, 0, 0, {2}}));
  EXPECT_TRUE(Preset(sponge).Highlighted());
  EXPECT_FALSE(Preset(chalk).Highlighted());
  // Chosen elsewhere: the frame follows.
  Library->SetActiveItem(TGUID{1, 0, 0, {1}});
  // Both buttons hear the one message from the library, so the frame moves without a click.
  EXPECT_TRUE(Preset(chalk).Highlighted());
  EXPECT_FALSE(Preset(sponge).Highlighted());
  chalk->SetSize(TCommandControlSize::Big);
  // The big size gives 36 by 36.
  EXPECT_EQ(chalk->Control()->size(), QSize(36, 36));
}

TEST_F(CustomPresetButtonTest, AStyleChangeDrawsThePicturesAgain) {
  auto chalk = Button(TGUID{1, 0, 0, {1}});
  // The count of pictures drawn so far, including this button's first picture.
  const size_t drawn = Preview->Sizes.size();
  Messenger->Send<TPreferencesEntryChangedMessage>(nullptr, TPreferencesEntry::HistoryCount);
  // Of the preference changes, only the Style entry leads to a new picture.
  EXPECT_EQ(Preview->Sizes.size(), drawn) << "another preference changes nothing";
  Messenger->Send<TPreferencesEntryChangedMessage>(nullptr, TPreferencesEntry::Style);
  // There is one button, so there is one more picture.
  EXPECT_EQ(Preview->Sizes.size(), drawn + 1);
  // A change of the active preset only moves the frame.
  Library->SetActiveItem(TGUID{1, 0, 0, {1}});
  // The active-item message reframes the button but draws nothing.
  EXPECT_EQ(Preview->Sizes.size(), drawn + 1);
  EXPECT_TRUE(Preset(chalk).Highlighted());
}

TEST_F(CustomPresetButtonTest, AButtonWhosePresetIsGoneDoesNothing) {
  auto gone = Button(TGUID{9, 0, 0, {9}});
  // Id 9 is not in the library, so there is no name to show.
  EXPECT_EQ(gone->GetCaption(), "");
  Preset(gone).Click();
  // Active keeps its default value: either the click asks for nothing, or SetActiveItem rejects
  // the unknown id.
  EXPECT_EQ(Library->Active, TGUID{});
  auto broken = CreateCustomFrameCommand(TCustomPaletteAction::SelectCaptured, Services);
  // A text that does not parse as an id is treated the same way as an unknown one.
  broken->Initialize(TCommandControlSize::Default, {TCustomPaletteAction::SelectCaptured, "not a guid"}, &Parent);
  Preset(broken).Click();
  EXPECT_EQ(Library->Active, TGUID{});
  // Without the libraries the button still keeps what it stands for.
  auto kept = CreateCustomFrameCommand(TCustomPaletteAction::SelectPaper, TCustomFrameServices{});
  kept->Initialize(TCommandControlSize::Default, {TCustomPaletteAction::SelectPaper, "{X}"}, &Parent);
  // Command returns the action and text as given, with "{X}" unchanged even though it is not a
  // valid id.
  EXPECT_EQ(kept->Command(), (TCustomPaletteCommand{TCustomPaletteAction::SelectPaper, "{X}"}));
}

}  // namespace
}  // namespace velvorin
