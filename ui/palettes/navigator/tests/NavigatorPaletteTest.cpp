// The Navigator palette over a real document in a window stand-in with a viewport:
// the picture is drawn off the main thread and shows the document, the view box
// follows the window, and dragging the box scrolls the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QWheelEvent>

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "platform/Thread.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "testing/ImmediateCommandFactory.h"
#include "testing/OneTool.h"
#include "ui/palettes/navigator/tests/BusyTool.h"
#include "tools/interfaces/Tools.h"
#include "tools/interfaces/ViewTools.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "tessel/BitmapHelper.h"
#include "tessel/tests/TesselMemoryFixture.h"
#include "testing/DocumentWindows.h"
#include "ui/controls/ComboTrackBar.h"
#include "document/GridAccess.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "ui/palettes/navigator/NavigatorPalette.h"
#include "ui/palettes/PaletteOptionsForm.h"
#include "ui/palettes/tests/PaletteTesting.h"

namespace velvorin {
namespace {

// A document window showing its document at Scale from Offset (window pixels), in a
// viewport of 400 x 300.
class TViewportDocument : public testing::TDocumentWindow {
 public:
  // The window id 7 is the id the tests' active-document messages name.
  explicit TViewportDocument(std::unique_ptr<TDocumentData> Data) : TDocumentWindow(7, std::move(Data)) {}
  TRect Viewport() override { return TRect{0, 0, 400, 300}; }
  // This maps window pixels to document pixels by adding the scroll offset and then dividing by
  // the scale. The int32_t cast truncates.
  TPoint Convert(const TPoint& P, TDocumentConvertOption) override {
    return TPoint{int32_t((P.X + Offset.x()) / Scale), int32_t((P.Y + Offset.y()) / Scale)};
  }
  // Scroll adds every scroll to Offset, so a test can read how far the palette scrolled the
  // window.
  void Scroll(int32_t Dx, int32_t Dy, TDocumentScrollOption Option) override {
    TDocumentWindow::Scroll(Dx, Dy, Option);
    Offset += QPoint(Dx, Dy);
  }
  QPoint Offset{0, 0};
};

class NavigatorPaletteTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    // This call starts the memory manager before any document bitmap is created.
    StartManager(256 << 20);
    testing::TestApplication();
    // The test thread is marked as the main thread, which lets the preview tell its own drawing
    // thread apart from it.
    SetMainThread();
    auto data =
        std::make_unique<TDocumentData>("Doc", 800, 400, 72, TTesselColorMode::RGB8, "New", 10, false, "Velvorin");
    data->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    // The left half red.
    TTesselBitmapHelper::FillRect8(*data->Layer()->GetLayer(0)->Pixel(), 0, 0, 400, 400, 0xFFFF0000u);
    // The window must exist before MakeTools runs, because TViewTools keeps a reference to it.
    Window = Documents->AddWindow(std::make_shared<TViewportDocument>(std::move(data)));
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<IDocuments>(Documents);
    // MakeTools is virtual and is called from SetUp rather than a constructor, so a subclass's
    // override is the one used.
    Container->RegisterInstance<ITools>(MakeTools());
    Container->RegisterInstance<IPreferences>(Preferences);
    // The view changes run through the command factory.
    Container->RegisterInstance<ICommandFactory>(std::make_shared<testing::TImmediateCommandFactory>());
    // The frame finds its tools when it is made.
    Frame = std::make_unique<TNavigatorFrame>(Container);
    Frame->resize(230, 160);
    Frame->show();
    testing::ProcessEvents();
  }
  void TearDown() override {
    // Teardown runs in reverse order of use. The frame goes first so nothing it holds outlives the
    // documents, and the pending events run before the memory manager shuts down.
    Frame.reset();
    Documents->CloseAll();
    Window.reset();
    testing::ProcessEvents();
    TesselMemoryTest::TearDown();
  }
  void Open() {
    // This makes window 7 active, changing from no document (-1).
    Messenger->Send<TDocumentsActiveChangedMessage>(nullptr, -1, 7);
    // Waiting for the background render and then processing events delivers the finished picture
    // to the view before the test reads it.
    Frame->Preview().WaitIdle();
    testing::ProcessEvents();
  }

  // The tools the frame is made with; these stay put.
  virtual std::shared_ptr<ITools> MakeTools() { return std::make_shared<testing::TOneTool>(); }

  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<testing::TDocumentWindows> Documents = std::make_shared<testing::TDocumentWindows>();
  std::shared_ptr<TViewportDocument> Window;
  std::shared_ptr<TPreferences> Preferences = std::make_shared<TPreferences>();
  std::unique_ptr<TNavigatorFrame> Frame;
};

TEST_F(NavigatorPaletteTest, ThePictureShowsTheDocumentAndTheViewBoxTheWindow) {
  Open();
  const QImage& picture = Frame->View()->Picture();
  ASSERT_FALSE(picture.isNull());
  // The 800 × 400 document gives a picture twice as wide as it is high.
  EXPECT_EQ(picture.width(), 2 * picture.height());  // the document's proportions
  EXPECT_EQ(picture.pixelColor(picture.width() / 4, picture.height() / 2), QColor(255, 0, 0));
  EXPECT_EQ(picture.pixelColor(picture.width() * 3 / 4, picture.height() / 2), QColor(255, 255, 255));
  // The window shows 400 x 300 of 800 x 400 at 100 %: half the width, three quarters
  // of the height.
  Frame->UpdateViewBox(7);
  // The viewport is 400 × 300 at scale 1. That is half of 800 and three quarters of 400, allowing
  // 2 pixels for rounding.
  const QRect box = Frame->View()->ViewBoxRect();
  const QRect whole = Frame->View()->PictureRect();
  EXPECT_NEAR(box.width(), whole.width() / 2, 2);
  EXPECT_NEAR(box.height(), whole.height() * 3 / 4, 2);
  EXPECT_EQ(Frame->ZoomBar()->Value(), 100);
}

TEST_F(NavigatorPaletteTest, DraggingTheBoxScrollsTheWindowByDocumentPixelsAtItsScale) {
  Open();
  // At scale 2, each document pixel dragged becomes two window pixels of scroll.
  Window->Scale = 2;
  const QRect whole = Frame->View()->PictureRect();
  Frame->DragViewBox(QPoint(10, 0));
  // 10 picture pixels are 10 x 800 / width document pixels, twice that in the window.
  EXPECT_NEAR(Window->Offset.x(), 10.0 * 800 / whole.width() * 2, 1);
  EXPECT_EQ(Window->Offset.y(), 0);
}

TEST_F(NavigatorPaletteTest, ChangesRenderOnceAndNoDocumentClearsThePicture) {
  Open();
  const int before = Frame->Preview().Rendered();
  // Five requests in a row should collapse into at most two renders.
  for (int i = 0; i < 5; ++i) Frame->UpdatePreview(7);
  Frame->Preview().WaitIdle();
  testing::ProcessEvents();
  EXPECT_LE(Frame->Preview().Rendered() - before, 2);  // a burst collapses
  Frame->Enable(false);
  Frame->UpdatePreview(7);
  Frame->Preview().WaitIdle();
  testing::ProcessEvents();
  // While the frame is disabled, an update request does not render, so the count taken here must
  // still hold after re-enabling.
  const int disabled = Frame->Preview().Rendered();
  Frame->Enable(true);
  // Setting document -1 clears the picture and returns the zoom bar to 100.
  Frame->SetDocument(-1);
  EXPECT_TRUE(Frame->View()->Picture().isNull());
  EXPECT_EQ(Frame->ZoomBar()->Value(), 100);
  EXPECT_EQ(disabled, Frame->Preview().Rendered());
}

TEST_F(NavigatorPaletteTest, SessionKeepsTheViewBoxStyle) {
  TSessionValues values{{"Navigator.ViewBoxLine", "thin"}, {"Navigator.ViewBoxColor", "ff0000"}};
  EXPECT_TRUE(Frame->LoadSession(&values));
  EXPECT_EQ(Frame->View()->ViewBoxLineWidth, TViewBoxLineWidth::Thin);
  EXPECT_EQ(Frame->View()->ViewBoxColor, QColor(255, 0, 0));
  values = {{"Navigator.ViewBoxColor", "red"}};
  Frame->LoadSession(&values);
  // "red" is not a hex value, so the colour loaded before stays.
  EXPECT_EQ(Frame->View()->ViewBoxColor, QColor(255, 0, 0));
  values.clear();
  Frame->SaveSession(&values);
  // Colours are saved as upper-case hex.
  EXPECT_EQ(values["Navigator.ViewBoxColor"], "FF0000");
  EXPECT_EQ(values["Navigator.ViewBoxLine"], "Thin");
}

// Answers the colour question with green.
class TGreenColorDialog : public IColorDialog {
 public:
  using IColorDialog::Show;
  // This records each caption asked for and always answers green, as if the user had pressed OK.
  bool Show(const std::string& Caption, TColorRGB8& Color, TColorDialogOptions) override {
    Captions.push_back(Caption);
    Color = TColorRGB8{0, 200, 0};
    return true;
  }
  std::vector<std::string> Captions;
};

TEST_F(NavigatorPaletteTest, ThePicturesMenuShowsWhatTheViewShowsAndHides) {
  Open();
  QMenu* menu = Frame->GlyphMenu();
  ASSERT_NE(menu, nullptr);
  auto entry = [menu](const char* Name) {
    // The entry is found by object name, and a missing name yields null.
    for (QAction* action : menu->actions())
      if (action->objectName() == QLatin1String(Name)) return action;
    // The cast gives both return statements the same type, so the lambda's return type can be
    // deduced.
    return static_cast<QAction*>(nullptr);
  };
  Frame->UpdateGlyphMenu();
  ASSERT_NE(entry("MenuShowHideGrid"), nullptr);
  EXPECT_EQ(entry("MenuShowHideGrid")->text(), "Show Grid");
  EXPECT_TRUE(entry("MenuShowHideGrid")->isEnabled());
  EXPECT_FALSE(entry("MenuShowHideGuides")->isEnabled()) << "no guide";
  EXPECT_FALSE(entry("MenuShowHideImpasto")->isEnabled()) << "no impasto";
  Window->Data()->Grid()->SetGridVisible(true);
  Frame->UpdateGlyphMenu();
  EXPECT_EQ(entry("MenuShowHideGrid")->text(), "Hide Grid");
  // Without a document nothing applies.
  Messenger->Send<TDocumentsActiveChangedMessage>(nullptr, 7, -1);
  testing::ProcessEvents();
  Frame->UpdateGlyphMenu();
  EXPECT_FALSE(entry("MenuShowHideGrid")->isEnabled());
  EXPECT_NE(Frame->findChild<QLabel*>(QStringLiteral("ZoomGlyph")), nullptr);
  EXPECT_NE(Frame->findChild<QLabel*>(QStringLiteral("AngleGlyph")), nullptr);
}

TEST_F(NavigatorPaletteTest, TheOptionsWindowChoosesTheViewBoxColourAndWidth) {
  ASSERT_NE(Frame->findChild<QAction*>(QStringLiteral("MenuFrameOptions")), nullptr);
  auto colors = std::make_shared<TGreenColorDialog>();
  TNavigatorOptionsForm form(colors);
  EXPECT_EQ(form.windowTitle(), "Navigator Palette Options");
  EXPECT_FALSE(form.Thick()) << "thin unless told otherwise";
  form.SetViewBoxLineColor(QColor(255, 0, 0, 10));
  // The form drops the alpha channel.
  EXPECT_EQ(form.ViewBoxLineColor(), QColor(255, 0, 0)) << "always opaque";
  form.ColorPanelClick();
  EXPECT_EQ(colors->Captions, std::vector<std::string>{"Select color:"});
  EXPECT_EQ(form.ViewBoxLineColor(), QColor(0, 200, 0));
  form.SetThick(true);
  EXPECT_TRUE(form.Thick());
  // On OK the box takes them, and the session keeps them.
  Frame->SetViewBoxLine(form.ViewBoxLineColor(), TViewBoxLineWidth::Thin);
  TSessionValues values;
  Frame->SaveSession(&values);
  // Green (0, 200, 0) is saved as 00C800.
  EXPECT_EQ(values["Navigator.ViewBoxColor"], "00C800");
  EXPECT_EQ(values["Navigator.ViewBoxLine"], "Thin");
}

// The view tools as the navigator reaches them, and a painting tool whose state the
// tests set: idle, in use, or painting on after the pointer was let go.
class TViewTools : public ITools {
 public:
  using TActiveTool = testing::TBusyTool;
  // This zoom tool acts directly on the test window's Scale. ZoomIn doubles it and ZoomOut halves
  // it, and the overloads taking a point ignore the point.
  class TZoom : public ITool, public IZoomTool {
   public:
    explicit TZoom(TViewportDocument& Document) : FDocument(Document) {}
    TToolName Name() override { return TToolName::Zoom; }
    bool GetInUse() override { return false; }
    TZoomToolDirection GetDirection() override { return {}; }
    void SetDirection(TZoomToolDirection) override {}
    void ActualPixels() override { FDocument.Scale = 1; }
    void FitOnScreen() override {}
    void PrintSize() override {}
    void ZoomTo(float Value) override { FDocument.Scale = Value; }
    void ZoomIn() override { FDocument.Scale *= 2; }
    void ZoomIn(const TPoint&) override { ZoomIn(); }
    void ZoomOut() override { FDocument.Scale /= 2; }
    void ZoomOut(const TPoint&) override { ZoomOut(); }

   private:
    TViewportDocument& FDocument;
  };
  // This rotate tool writes the requested angle straight to the window, and Reset sets it back to
  // 0.
  class TRotate : public ITool, public IRotateViewTool {
   public:
    explicit TRotate(TViewportDocument& Document) : FDocument(Document) {}
    TToolName Name() override { return TToolName::RotateView; }
    bool GetInUse() override { return false; }
    void RotateTo(int32_t Value) override { FDocument.Angle = Value; }
    void Reset() override { FDocument.Angle = 0; }

   private:
    TViewportDocument& FDocument;
  };

  explicit TViewTools(TViewportDocument& Document)
      : Zoom(std::make_shared<TZoom>(Document)), Rotate(std::make_shared<TRotate>(Document)) {}
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  std::vector<std::shared_ptr<ITool>> GetTools() override { return {Active, Zoom, Rotate}; }
  std::shared_ptr<ITool> GetActive() override { return Active; }
  // Only the zoom and rotate tools can be looked up by name. Any other name returns null.
  std::shared_ptr<ITool> GetTool(TToolName Name) override {
    return Name == TToolName::Zoom         ? std::shared_ptr<ITool>(Zoom)
           : Name == TToolName::RotateView ? std::shared_ptr<ITool>(Rotate)
                                           : nullptr;
  }
  // The active tool is the busy tool whose state each test sets.
  std::shared_ptr<TActiveTool> Active = std::make_shared<TActiveTool>();
  std::shared_ptr<TZoom> Zoom;
  std::shared_ptr<TRotate> Rotate;
};

class NavigatorViewTest : public NavigatorPaletteTest {
 protected:
  void SetUp() override {
    NavigatorPaletteTest::SetUp();
    // Every view test starts with window 7 active.
    Open();
  }
  std::shared_ptr<ITools> MakeTools() override {
    // The tools are kept so a test can change the active tool's state.
    Tools = std::make_shared<TViewTools>(*Window);
    return Tools;
  }
  void Press(TKeyboardShortcutsCustom Custom) {
    Messenger->Send<TKeyboardShortcutPressed>(nullptr, TKeyboardShortcutKind::Custom, GetCustomShortcutId(Custom));
    testing::ProcessEvents();
  }
  bool Wheel(int Delta) {
    QWheelEvent wheel(QPointF(50, 30), QPointF(50, 30), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // The event is delivered synchronously. Whether it was accepted tells the test whether the
    // view handled the wheel.
    QApplication::sendEvent(Frame->View(), &wheel);
    return wheel.isAccepted();
  }
  TViewportDocument& Document() { return *Window; }
  std::shared_ptr<TViewTools> Tools;
};

TEST_F(NavigatorViewTest, ShortcutsZoomAndTurnTheViewRoundTheCircle) {
  Press(TKeyboardShortcutsCustom::ViewZoomIn);
  EXPECT_EQ(Document().Scale, 2);
  Press(TKeyboardShortcutsCustom::ViewZoomOut);
  EXPECT_EQ(Document().Scale, 1);
  struct TCase {
    TKeyboardShortcutsCustom Key;
    int From, To;
  };
  // These cases check wrapping: 358 + 5 = 363 gives 3, and 2 − 5 = −3 gives 357. The RotateTo
  // cases ignore the starting angle.
  for (const TCase& c :
       {TCase{TKeyboardShortcutsCustom::ViewRotateCW, 358, 3}, TCase{TKeyboardShortcutsCustom::ViewRotateCCW, 2, 357},
        TCase{TKeyboardShortcutsCustom::ViewRotateCW, 0, 5}, TCase{TKeyboardShortcutsCustom::ViewRotate90Deg, 10, 90},
        TCase{TKeyboardShortcutsCustom::ViewRotate180Deg, 10, 180},
        TCase{TKeyboardShortcutsCustom::ViewRotate270Deg, 10, 270}}) {
    SCOPED_TRACE(EnumName(c.Key) + " from " + std::to_string(c.From));
    Frame->AngleBar()->SetValue(c.From);
    Press(c.Key);
    EXPECT_EQ(Document().Angle, c.To);
    EXPECT_EQ(Frame->AngleBar()->Value(), c.To);
  }
  // Without a document the bottom row is off and the keys do nothing.
  Messenger->Send<TDocumentsActiveChangedMessage>(nullptr, 7, -1);
  testing::ProcessEvents();
  Press(TKeyboardShortcutsCustom::ViewRotate90Deg);
  Press(TKeyboardShortcutsCustom::ViewZoomIn);
  // The angle stays 270 from the last case and the scale stays 1, showing that neither key acted
  // without a document.
  EXPECT_EQ(Document().Angle, 270);
  EXPECT_EQ(Document().Scale, 1);
}

// A tool in the middle of its work keeps the view where it is, unless it lets that
// kind of view change happen while in use; a stroke that is still painting after the
// pointer was let go keeps it too.
TEST_F(NavigatorViewTest, ABusyToolKeepsTheViewUnlessItAllowsTheChange) {
  TViewTools::TActiveTool& tool = *Tools->Active;
  tool.InUse = true;
  tool.Options = DefaultToolOptions;
  // The tool is in use with the default options, so no kind of view change is allowed.
  EXPECT_FALSE(Frame->CanNavigate(TToolOption::SupportsZoomWhileInUse));
  Press(TKeyboardShortcutsCustom::ViewZoomIn);
  Press(TKeyboardShortcutsCustom::ViewRotate90Deg);
  // The wheel is refused as well, so the event is not accepted.
  EXPECT_FALSE(Wheel(120));
  EXPECT_EQ(Document().Scale, 1);
  EXPECT_EQ(Document().Angle, 0);
  tool.Options.Include(TToolOption::SupportsZoomWhileInUse);
  Press(TKeyboardShortcutsCustom::ViewZoomIn);
  EXPECT_EQ(Document().Scale, 2) << "the tool lets a zoom act while in use";
  Press(TKeyboardShortcutsCustom::ViewRotate90Deg);
  EXPECT_EQ(Document().Angle, 0) << "but not a turn";
  tool.InUse = false;
  tool.Painting = true;
  tool.Options.Include(TToolOption::SupportsRotateViewWhileInUse);
  // A tool still painting blocks navigation even when it has the rotate option and is not in use.
  EXPECT_FALSE(Frame->CanNavigate(TToolOption::SupportsRotateViewWhileInUse)) << "painting on, not in use";
  tool.Painting = false;
  // Once it is neither in use nor painting, the tool is idle and any option passes.
  EXPECT_TRUE(Frame->CanNavigate(TToolOption::SupportsDragWhileInUse));
  Press(TKeyboardShortcutsCustom::ViewRotate90Deg);
  EXPECT_EQ(Document().Angle, 90);
}

TEST_F(NavigatorViewTest, TheWheelZoomsAsThePreferencesSay) {
  EXPECT_TRUE(Wheel(120));
  EXPECT_EQ(Document().Scale, 2) << "away from the user zooms in, as over the document";
  // The −360 delta is three notches, yet the scale halves only once.
  EXPECT_TRUE(Wheel(-360));
  EXPECT_EQ(Document().Scale, 1) << "one step per turn, whatever its size";
  Preferences->SetValue(TPreferencesEntry::MouseWheelInvert, TValue(true));
  EXPECT_TRUE(Wheel(120));
  // With the direction inverted, turning the wheel away zooms out, from 1 to 0.5.
  EXPECT_EQ(Document().Scale, 0.5);
  Preferences->SetValue(TPreferencesEntry::MouseWheelZoom, TValue(false));
  // With wheel zoom turned off, the view leaves the event unaccepted and the scale unchanged.
  EXPECT_FALSE(Wheel(120));
  EXPECT_EQ(Document().Scale, 0.5);
}

}  // namespace
}  // namespace velvorin
