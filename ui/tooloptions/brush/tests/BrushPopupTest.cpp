// The brush popup: the zoom slider's mapping, the colour wheel setting the active
// colour, the ring and the slider turning and zooming the view through the command
// factory (and dimming the panel while dragged), the reset buttons; and its picture.
#include "ui/tooloptions/brush/BrushPopup.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>

#include "tools/interfaces/ViewTools.h"
#include "ui/base/Styles.h"
#include "ui/controls/AngleEdit.h"
#include "presets/interfaces/BrushHistory.h"
#include "presets/interfaces/ColorsHistory.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/ColorSetView.h"
#include "ui/controls/PresetHistory.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/TrackBar.h"
#include "ui/tooloptions/brush/tests/BrushTestSupport.h"

namespace velvorin::brush_testing {
namespace {

// Positions run from 0 to 3200, the top value. Position 3200 gives 3200 and position 0 is held at
// the minimum 6. Position 1070, about a third of 3200, already gives the centre value 100, so a
// third of the travel covers 6 to 100.
TEST(ZoomMappingTest, AThirdOfTheSliderReachesTheCentre) {
  const TMapping mapping(6, 3200, 100);
  EXPECT_EQ(mapping.ValueOf(6), 6);
  EXPECT_EQ(mapping.ValueOf(1070), 100);
  EXPECT_EQ(mapping.ValueOf(3200), 3200);
  EXPECT_EQ(mapping.ValueOf(0), 6) << "never below the minimum";
  // Several neighbouring positions give 100, so PositionOf returns one near their middle; the
  // round trip through ValueOf checks that it lands on 100 and not on a neighbour.
  const int32_t middle = mapping.PositionOf(100);
  EXPECT_EQ(mapping.ValueOf(middle), 100);
  EXPECT_NEAR(middle, 1070, 6) << "the middle of the positions that give 100";
  // 3201 is one past the last position; the error is a std::out_of_range whose message names the
  // index.
  try {
    mapping.ValueOf(3201);
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Mapping index 3201 out of range");
  }
  // Below the centre every value has positions; above it the slider skips some.
  for (int32_t value : {6, 50, 100, 3200}) EXPECT_EQ(mapping.ValueOf(mapping.PositionOf(value)), value) << value;
}

// One fake serves as both the zoom tool and the rotate-view tool, told apart by the name it is
// built with. It records only the arguments of ZoomTo and RotateTo, in call order, and ignores
// every other call.
class TViewTool : public ITool, public IZoomTool, public IRotateViewTool {
 public:
  explicit TViewTool(TToolName Name) : FName(Name) {}
  TToolName Name() override { return FName; }
  bool GetInUse() override { return false; }
  TZoomToolDirection GetDirection() override { return TZoomToolDirection::ZoomIn; }
  void SetDirection(TZoomToolDirection) override {}
  void ActualPixels() override {}
  void FitOnScreen() override {}
  void PrintSize() override {}
  // The tests expect a factor here, such as 32.0 when the slider stands at 3200 and 1.0 after the
  // zoom reset.
  void ZoomTo(float Value) override { Zooms.push_back(Value); }
  void ZoomIn() override {}
  void ZoomIn(const TPoint&) override {}
  void ZoomOut() override {}
  void ZoomOut(const TPoint&) override {}
  void RotateTo(int32_t Value) override { Angles.push_back(Value); }
  void Reset() override {}
  std::vector<float> Zooms;
  std::vector<int32_t> Angles;

 private:
  TToolName FName;
};

// SetActiveColor writes the foreground and counts the call in Sets; SwapColors exchanges the two
// without counting, so Sets tells colour picks apart from swaps.
class TColors : public IColors {
 public:
  TColorRGB8 GetForegroundColor() override { return Foreground; }
  TColorRGB8 GetBackgroundColor() override { return Background; }
  void SetActiveColor(const TColorRGB8& Color) override { Foreground = Color, ++Sets; }
  void SwapColors() override { std::swap(Foreground, Background); }
  TColorRGB8 Foreground{0, 0, 200};  // red (B, G, R)
  TColorRGB8 Background{255, 255, 255};
  int Sets = 0;
};

// A colour as 0xRRGGBB, to compare and print.
uint32_t Hex(const TColorRGB8& C) { return (uint32_t(C.R) << 16) | (uint32_t(C.G) << 8) | C.B; }

// Newest first, as the program's histories keep them.
class TColorsList : public IColorsHistory {
 public:
  // An equal colour, compared on all three channels through Hex, is removed before the new one
  // goes to the front, so choosing a listed colour again moves it rather than repeating it; Adds
  // counts every call, moves included.
  void AddItem(const TColorRGB8& Color) override {
    std::erase_if(Items, [&Color](const TColorRGB8& C) { return Hex(C) == Hex(Color); });
    Items.insert(Items.begin(), Color);
    ++Adds;
  }
  int32_t ItemCount() override { return int32_t(Items.size()); }
  // Items.at throws std::out_of_range for an index outside the list.
  TColorRGB8 GetItem(int32_t Index) override { return Items.at(size_t(Index)); }
  std::vector<TColorRGB8> Items;
  int Adds = 0;
};

// Unlike the colours, a brush id is put in front without removing an equal one.
class TBrushList : public IBrushHistory {
 public:
  void AddItem(const TGUID& Id) override { Items.insert(Items.begin(), Id); }
  int32_t ItemCount() override { return int32_t(Items.size()); }
  TGUID GetItem(int32_t Index) override { return Items.at(size_t(Index)); }
  std::vector<TGUID> Items;
};

class BrushPopupTest : public BrushTest {
 protected:
  // The two view fakes go into the registry before the popup is built, because the tools helper
  // handed to the popup is made from this registry.
  void SetUp() override {
    BrushTest::SetUp();
    Registry->Tools[TToolName::Zoom] = Zoom;
    Registry->Tools[TToolName::RotateView] = Rotate;
    Frame = std::make_unique<TBrushPopupFrame>(nullptr, std::make_shared<TToolsHelper>(Registry), Colors, Factory);
  }
  // The popup goes first, so whatever its destruction does, such as adding a changed colour to a
  // history, happens before the base fixture's teardown.
  void TearDown() override {
    Frame.reset();
    BrushTest::TearDown();
  }
  std::shared_ptr<tooloptions_testing::TFakeTools> Registry = std::make_shared<tooloptions_testing::TFakeTools>();
  std::shared_ptr<TViewTool> Zoom = std::make_shared<TViewTool>(TToolName::Zoom);
  std::shared_ptr<TViewTool> Rotate = std::make_shared<TViewTool>(TToolName::RotateView);
  std::shared_ptr<TColors> Colors = std::make_shared<TColors>();
  std::unique_ptr<TBrushPopupFrame> Frame;
};

TEST_F(BrushPopupTest, OpensOnTheCurrentStateWithoutChangingAnything) {
  // Foreground {0, 0, 200} has red 200, which is 0xC8, so the wheel reads 0xFFC80000 with full
  // alpha in the top byte.
  EXPECT_EQ(Frame->ColorPicker()->Value(), 0xFFC80000u) << "the foreground colour, opaque";
  EXPECT_EQ(Frame->ZoomBar()->value(), Frame->ZoomMapping().PositionOf(100));
  EXPECT_EQ(Colors->Sets, 0);
  EXPECT_TRUE(Zoom->Zooms.empty());
  EXPECT_TRUE(Rotate->Angles.empty());
  EXPECT_FALSE(Frame->ColorChanged());
}

TEST_F(BrushPopupTest, WheelRingAndSliderActAndDimThePanel) {
  // Setting the wheel to pure green makes one SetActiveColor call, and the popup then counts the
  // colour as changed.
  Frame->ColorPicker()->SetValue(0xFF00FF00u);
  EXPECT_EQ(Colors->Sets, 1);
  EXPECT_EQ(Colors->Foreground.G, 255);
  EXPECT_TRUE(Frame->ColorChanged());

  // 3200 is the slider's top position; the mapping gives it as 3200, and the view receives it as
  // the factor 32.0.
  Frame->ZoomBar()->setValue(3200);
  ASSERT_EQ(Zoom->Zooms.size(), 1u);
  EXPECT_FLOAT_EQ(Zoom->Zooms[0], 32.0f);
  EXPECT_TRUE(Frame->Dimmed()) << "see-through while dragged";
  // The timer's handler is called directly, so the test need not wait for the timer to fire.
  Frame->DimResetTimerTimer();
  EXPECT_FALSE(Frame->Dimmed()) << "back once the button is up";

  Frame->RotationEdit()->SetValue(45);
  ASSERT_EQ(Rotate->Angles.size(), 1u);
  EXPECT_EQ(Rotate->Angles[0], 45);

  // Each reset button acts on its own. Rotation goes to 0; zoom goes to 1.0, with the slider moved
  // back to the position of 100.
  Frame->ResetRotationButton()->click();
  EXPECT_EQ(Rotate->Angles.back(), 0);
  Frame->ResetZoomButton()->click();
  EXPECT_FLOAT_EQ(Zoom->Zooms.back(), 1.0f);
  EXPECT_EQ(Frame->ZoomBar()->value(), Frame->ZoomMapping().PositionOf(100));

  // Refused while the interface is blocked: the view stays.
  Factory->Blocked = true;
  // The last recorded zoom stays the 1.0 of the reset, which shows that no ZoomTo reached the
  // view.
  Frame->ZoomBar()->setValue(100);
  EXPECT_FLOAT_EQ(Zoom->Zooms.back(), 1.0f);
}

// The colours can be swapped and a recent colour or brush chosen again; a colour changed
// while the popup was open joins the recent colours once, when it closes.
TEST_F(BrushPopupTest, RecentBrushesAndColoursAndTheSwap) {
  // The list is filled directly, so Adds starts at 0. The colours are stored B, G, R, so {40, 50,
  // 60} reads 0x3C3228.
  auto colors = std::make_shared<TColorsList>();
  colors->Items = {TColorRGB8{10, 20, 30}, TColorRGB8{40, 50, 60}};
  auto brushes = std::make_shared<TBrushList>();
  // TGUID{77} is an id the library's GetVariant does not know, placed between two that it does.
  brushes->Items = {Library->B->Id(), TGUID{77}, Library->A->Id()};
  auto popup = std::make_unique<TBrushPopupFrame>(nullptr, nullptr, Colors, Factory, nullptr,
                                                  TBrushPopupHistories{Library, brushes, nullptr, colors, Messenger});
  ASSERT_EQ(popup->BrushHistory()->ItemCount(), 3);
  EXPECT_EQ(popup->ColorsHistory()->SwatchCount(), 2);

  // The library starts with A active, so choosing item 0, B, makes a visible change.
  popup->BrushHistory()->OnItemClick(popup->BrushHistory()->Item(0));
  EXPECT_EQ(Library->Active, Library->B->Id());
  popup->BrushHistory()->OnItemClick(popup->BrushHistory()->Item(1));
  EXPECT_EQ(Library->Active, Library->B->Id()) << "a brush the library no longer has changes nothing";

  // Swatch 1 is the second item, {40, 50, 60}, which reaches the foreground as 0x3C3228.
  popup->ColorsHistory()->OnSelectSwatch(popup->ColorsHistory(), 1);
  EXPECT_EQ(Hex(Colors->Foreground), 0x3C3228u);
  EXPECT_EQ(Hex(colors->Items.front()), 0x3C3228u) << "chosen again, it moves to the front";
  // Index 5 lies past the two swatches, and the foreground keeps its value.
  popup->ColorsHistory()->OnSelectSwatch(popup->ColorsHistory(), 5);
  EXPECT_EQ(Hex(Colors->Foreground), 0x3C3228u);

  // The foreground was 0x3C3228 and the background white, so after the swap the foreground is
  // 0xFFFFFF.
  popup->SwapColorsButton()->click();
  EXPECT_EQ(Hex(Colors->Foreground), 0xFFFFFFu);
  EXPECT_EQ(popup->ColorPicker()->Value(), 0xFFFFFFFFu) << "the wheel shows the new foreground colour";
  // Taken just before closing, so the check counts only what the close itself adds.
  const int adds = colors->Adds;
  popup.reset();
  EXPECT_EQ(colors->Adds, adds + 1);
  EXPECT_EQ(Hex(colors->Items.front()), 0xFFFFFFu);

  // Opened and closed without a change: nothing joins.
  popup = std::make_unique<TBrushPopupFrame>(nullptr, nullptr, Colors, Factory, nullptr,
                                             TBrushPopupHistories{Library, brushes, nullptr, colors, Messenger});
  popup.reset();
  EXPECT_EQ(colors->Adds, adds + 1);
}

class BrushPopupGalleryTest : public BrushTest, public ::testing::WithParamInterface<TQDLFMXStyleType> {};

TEST_P(BrushPopupGalleryTest, KeepsAPicture) {
  SetStyleType(GetParam());
  // The shared glyph resources are set up before the frame is built and live until the test ends.
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  shared.Initialize();
  auto colors = std::make_shared<TColors>();
  auto recent = std::make_shared<TColorsList>();
  // Twelve distinct colours, from {0, 200, 90} for i = 0 to {220, 35, 200} for i = 11. AddItem
  // puts each in front, so the last one added is shown first.
  for (uint8_t i = 0; i < 12; ++i) recent->AddItem(TColorRGB8{uint8_t(20 * i), uint8_t(200 - 15 * i), uint8_t(90 + 10 * i)});
  auto brushes = std::make_shared<TBrushList>();
  brushes->Items = {Library->A->Id(), Library->B->Id()};
  // There is no tools helper and no command factory, since the picture needs no view actions.
  TBrushPopupFrame frame(nullptr, nullptr, colors, nullptr, nullptr,
                         TBrushPopupHistories{Library, brushes, std::make_shared<tooloptions_testing::TShadePreview>(),
                                              recent, nullptr});
  frame.show();
  // Pending events are handled so the shown frame is laid out and painted before it is grabbed.
  QCoreApplication::processEvents();
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  const QString style = GetParam() == TQDLFMXStyleType::Dark ? QStringLiteral("dark") : QStringLiteral("light");
  // The file name carries the style and the Qt platform name, so each style and platform keeps a
  // picture of its own.
  EXPECT_TRUE(frame.grab().toImage().save(
      folder + QStringLiteral("/brush-popup-%1-%2.png").arg(style, QGuiApplication::platformName())));
  // The style is set back to light so that the tests which run after this one start from it.
  SetStyleType(TQDLFMXStyleType::Light);
}

INSTANTIATE_TEST_SUITE_P(Styles, BrushPopupGalleryTest, ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light));

}  // namespace
}  // namespace velvorin::brush_testing
