// The gradient tool's panel: its gradient box and type buttons work on the library's
// active preset (the type is the preset's own), and the way a gradient is placed
// cannot change while one is being placed.
#include <QAbstractButton>

#include "presets/interfaces/GradientLibrary.h"
#include "services/Messenger.h"
#include "tools/interfaces/GradientTool.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/PresetBoxBinding.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

// A gradient tool that counts Update calls and opacity writes; InUse and Interactive are plain
// fields a test can set.
class TFakeGradientTool : public ITool, public IGradientTool {
 public:
  TToolName Name() override { return TToolName::Gradient; }
  bool GetInUse() override { return InUse; }
  void Start(const TRect&) override {}
  void Update() override { ++Updates; }
  void Apply() override {}
  void Cancel() override {}
  uint8_t GetOpacity() override { return Opacity; }
  // The comma stores the value and counts the write in one statement.
  void SetOpacity(uint8_t Value) override { Opacity = Value, ++OpacitySets; }
  uint8_t Opacity = 100;
  int OpacitySets = 0;
  bool GetReverse() override { return false; }
  void SetReverse(bool) override {}
  bool GetInteractive() override { return Interactive; }
  void SetInteractive(bool Value) override { Interactive = Value; }
  bool InUse = false, Interactive = false;
  int Updates = 0;
};

// A read-only preset whose data is handed out as a fresh copy, so the preset changes only through
// SetData or SetType.
class TFakeGradient : public IGradientItem {
 public:
  TFakeGradient(TGUID Id, std::string Name, TGradientType Type) : FId(Id), FName(std::move(Name)) { Data.Typ = Type; }
  TGUID Id() override { return FId; }
  std::string GetName() override { return FName; }
  void SetName(const std::string&) override {}
  bool IsReadOnly() override { return true; }
  std::shared_ptr<TGradientData> GetData() override { return std::make_shared<TGradientData>(Data); }
  void SetData(const TGradientData& Value) override { Data = Value; }
  void SetType(TGradientType Value) override { Data.Typ = Value; }
  TPaintCoreBuffer GetPreview() override { return {}; }
  TGradientData Data;

 private:
  TGUID FId;
  std::string FName;
};

// Two presets, Sunset (linear, id 1) and Spiral (clockwise, id 2), with Sunset active at first.
class TFakeGradients : public IGradientLibrary {
 public:
  explicit TFakeGradients(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {
    List = {std::make_shared<TFakeGradient>(TGUID{1}, "Sunset", TGradientType::Linear),
            std::make_shared<TFakeGradient>(TGUID{2}, "Spiral", TGradientType::SpiralCW)};
  }
  bool LoadPresets(const std::string&) override { return false; }
  bool LoadSession(const TSessionValues*) override { return false; }
  bool SaveSession(TSessionValues*) override { return false; }
  void Clear() override {}
  TGUID GetActiveItem() override { return Active; }
  // Changing the active preset sends a message, which is how the box and buttons learn of a choice
  // made outside them; the messenger must not be null.
  void SetActiveItem(const TGUID& Value) override {
    Active = Value;
    FMessenger->Send<TGradientLibraryActiveChangedMessage>(this, Value);
  }
  std::vector<TGUID> AddItems(const std::string&) override { return {}; }
  void ArrangeItem(const TGUID&, TPresetLibraryArrangePosition) override {}
  void RemoveItem(const TGUID&) override {}
  std::vector<std::shared_ptr<IGradientItem>> Items() override { return {List.begin(), List.end()}; }
  std::shared_ptr<IGradientItem> GetItem(const TGUID& Value) override {
    for (const auto& item : List)
      if (item->Id() == Value) return item;
    return nullptr;
  }
  // Returns a copy of the active preset's data, or nullptr when no preset has the active id.
  std::shared_ptr<const TGradientData> GetActiveItemData(bool) override {
    for (const auto& item : List)
      if (item->Id() == Active) return std::make_shared<const TGradientData>(item->Data);
    return nullptr;
  }
  TGUID AddItem(const TGUID&, const std::string&, const TGradientData&) override { return {}; }
  std::vector<std::shared_ptr<TFakeGradient>> List;
  TGUID Active{1};

 private:
  std::shared_ptr<IMessenger> FMessenger;
};

class GradientToolOptionsTest : public ::testing::Test {
 protected:
  // The gradient tool is both registered and active, and the only service given is the gradient
  // library; AttachPresetBoxes then puts a box in the gradient place.
  void SetUp() override {
    testing::TestApplication();
    Tools->Tools[TToolName::Gradient] = Tool;
    Tools->Active = TToolName::Gradient;
    TToolOptionServices services;
    services.GradientLibrary = Gradients;
    Frame = std::make_unique<TToolOptionsFrame>(
        CreateToolOptionRows(TToolName::Gradient, std::make_shared<TToolsHelper>(Tools), services), Messenger);
    AttachPresetBoxes(*Frame, services);
  }
  // Buttons are found by the name TypeBtn followed by their index; the tests use 0 for linear, 1
  // for radial and 4 for spiral.
  QAbstractButton* TypeButton(int Index) {
    return Frame->findChild<QAbstractButton*>(QStringLiteral("TypeBtn%1").arg(Index));
  }

  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TFakeTools> Tools = std::make_shared<TFakeTools>();
  std::shared_ptr<TFakeGradientTool> Tool = std::make_shared<TFakeGradientTool>();
  std::shared_ptr<TFakeGradients> Gradients = std::make_shared<TFakeGradients>(Messenger);
  std::unique_ptr<TToolOptionsFrame> Frame;
};

TEST_F(GradientToolOptionsTest, TheBoxAndTheTypeButtonsWorkOnTheActivePreset) {
  auto* box = qobject_cast<TQDLPresetComboBox*>(Frame->Control("GradientBox"));
  ASSERT_NE(box, nullptr);
  // The box starts on the library's active preset, id 1.
  EXPECT_EQ(box->Selected(), TGUID{1});
  ASSERT_NE(TypeButton(0), nullptr);
  EXPECT_TRUE(TypeButton(0)->isChecked()) << "Sunset is linear";

  // Another preset chosen in the box: the buttons follow its type.
  box->SetSelected(TGUID{2});
  // Choosing in the box makes the preset active in the library itself.
  EXPECT_EQ(Gradients->Active, TGUID{2});
  EXPECT_TRUE(TypeButton(4)->isChecked()) << "a clockwise spiral shows under the spiral button";

  // Pressing the spiral button stores the other turn in the preset itself.
  TypeButton(4)->click();
  // Pressing the spiral button while a clockwise spiral is shown turns it counter-clockwise, in
  // the preset's data.
  EXPECT_EQ(Gradients->List[1]->Data.Typ, TGradientType::SpiralCCW);
  TypeButton(1)->click();
  EXPECT_EQ(Gradients->List[1]->Data.Typ, TGradientType::Radial);
  // The tool was not in use during both presses, so Update was never called.
  EXPECT_EQ(Tool->Updates, 0) << "nothing pending, nothing to recompute";
  Tool->InUse = true;
  TypeButton(2)->click();
  // Once the tool is in use, a type press calls Update exactly once.
  EXPECT_EQ(Tool->Updates, 1) << "a pending gradient is recomputed";

  // Chosen elsewhere (the preset manager): the box follows.
  Gradients->SetActiveItem(TGUID{1});
  // The message from SetActiveItem brings the box back to id 1, and the linear button is checked
  // again.
  EXPECT_EQ(box->Selected(), TGUID{1});
  EXPECT_TRUE(TypeButton(0)->isChecked());
}

TEST_F(GradientToolOptionsTest, InteractiveCannotChangeWhileAGradientIsPlaced) {
  QWidget* interactive = Frame->Control("Interactive");
  ASSERT_NE(interactive, nullptr);
  EXPECT_TRUE(interactive->isEnabled());
  // While a gradient is being placed, Interactive is disabled and the apply and cancel controls
  // show.
  Messenger->Send<TGradientToolStateChangedMessage>(this, true);
  EXPECT_FALSE(interactive->isEnabled());
  EXPECT_FALSE(Frame->Control("ApplyCancel")->isHidden());
  // When placing ends, Interactive is enabled again.
  Messenger->Send<TGradientToolStateChangedMessage>(this, false);
  EXPECT_TRUE(interactive->isEnabled());
}

// Each step of the slider would recompute a pending gradient: the tool hears only the
// value the slider is left at.
TEST_F(GradientToolOptionsTest, TheOpacitySliderReachesTheToolOnceWhenItCloses) {
  auto* opacity = qobject_cast<TQDLComboTrackBar*>(Frame->Control("Opacity"));
  ASSERT_NE(opacity, nullptr);
  // The frame is shown first, so the slider can open its drop-down.
  Frame->show();
  opacity->DropDownOrClose();
  ASSERT_TRUE(opacity->DroppedDown());
  // Four steps while the slider is open reach the tool not at all.
  for (int value : {90, 70, 50, 30}) opacity->SetValue(value);
  EXPECT_EQ(Tool->OpacitySets, 0);
  // Closing sends one write, holding the last value, 30.
  opacity->DropDownOrClose();
  EXPECT_EQ(Tool->OpacitySets, 1);
  EXPECT_EQ(Tool->Opacity, 30);
  // With the slider closed, a set value reaches the tool at once.
  opacity->SetValue(40);
  EXPECT_EQ(Tool->Opacity, 40) << "a typed value goes at once";
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
