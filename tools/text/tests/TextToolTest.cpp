// The text tool on real documents with the program's own font engine: a click makes a
// text layer, keys typed through QKeyEvents (a dead key, a non-Latin character, Shift)
// edit it, the caret moves across lines both ways, Backspace, Delete and Return join
// and split lines; applying commits the layer as one undo step and one events item
// that replays to the same text and pixels, on 8- and 16-bit documents; Escape and an
// edit of an existing layer take the change back; a foreign item is not replayed.
#include <QDir>
#include <QKeyEvent>
#include <filesystem>
#include <vector>

#include "document/fonts/FontEngine.h"
#include "document/fonts/LayerTextRenderer.h"
#include "document/fonts/NativeFont.h"
#include "document/fonts/tests/FontTestSupport.h"
#include "document/history/History.h"
#include "files/events/Events.h"
#include "files/events/Factory.h"
#include "platform/Folders.h"
#include "tessel/BitmapHelper.h"
#include "tools/EventsItem.h"
#include "tools/shape/Renderer.h"
#include "tools/tests/OneShotTestSupport.h"
#include "tools/text/TextTool.h"

namespace velvorin::tool_testing {
namespace {

using TextLines = std::vector<std::string>;

// The program clipboard as far as text goes.
class TTextClipboard : public IClipboard {
 public:
  // Clearing always succeeds: the comma operator empties Text and then yields true.
  bool ClearData() override { return Text.clear(), true; }
  // The content kind follows the stored string alone: None while it is empty, Text otherwise.
  TClipboardContent GetContent() override { return Text.empty() ? TClipboardContent::None : TClipboardContent::Text; }
  // Only text is held here, so there is no other data to hand out.
  std::shared_ptr<IClipboardData> GetData() override { return nullptr; }
  std::string GetText() override { return Text; }
  // An empty value is refused and leaves the stored text as it was; any other value replaces it
  // and reports success.
  bool SetText(const std::string& Value) override { return !Value.empty() && (Text = Value, true); }
  std::string Text;
};

// Two faces: DejaVu Sans in every style, and one with only Bold and Italic.
class TFaces : public IFontsManager {
 public:
  void Initialize() override {}
  int32_t Count() override { return 2; }
  TFontsManagerFont GetFont(const std::string& FaceName) override {
    using S = TFontsManagerFontStyle;
    // This face lists only Bold and Italic, in that order; the style test expects Bold, the first
    // of them, after switching to it.
    if (FaceName == "Display") return TFontsManagerFont{FaceName, {S::Bold, S::Italic}};
    return TFontsManagerFont{FaceName, {S::Regular, S::Bold, S::Italic, S::BoldItalic}};
  }
  // Index 0 gives DejaVu Sans and any non-zero index gives Display, matching Count of 2 and
  // IndexOf below.
  TFontsManagerFont GetFont(int32_t Index) override { return GetFont(std::string(Index ? "Display" : "DejaVu Sans")); }
  int32_t IndexOf(const std::string& FaceName) override {
    // Any other name gives -1.
    return FaceName == "DejaVu Sans" ? 0 : FaceName == "Display" ? 1 : -1;
  }
};

// Copies the whole bitmap into a flat buffer of Width × Height × Bpp bytes, so the pixels of two
// layers can be compared with ==.
std::vector<uint8_t> Bytes(TTesselBitmap& Bitmap) {
  std::vector<uint8_t> data(size_t(Bitmap.Width()) * Bitmap.Height() * Bitmap.Bpp());
  TTesselBitmapHelper::ReadRect(Bitmap, 0, 0, Bitmap.Width(), Bitmap.Height(), data.data());
  return data;
}

std::unique_ptr<TDocumentData> Page(TTesselColorMode Mode) {
  // A 400 × 300 page whose history starts with the single entry "New"; tests count on it, so one
  // applied edit makes EntryCount 2.
  auto doc = std::make_unique<TDocumentData>("", 400, 300, 72, Mode, "New", 10, false, "Velvorin");
  doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  doc->History()->Start("New");
  return doc;
}

class TextToolTest : public OneShotToolTest {
 protected:
  void SetUp() override {
    OneShotToolTest::SetUp();
    // Lets applied edits be recorded and read back as TTextToolEventsItem.
    RegisterEventsItem<TTextToolEventsItem>(GetToolEventsItemType(TToolEventsID::Text));
    FontFolder = testing::NewTempFolder("text-tool-fonts");
    // A fresh temporary folder holding only the DejaVu Sans file, so the font manager below can
    // find that font and no other.
    std::filesystem::copy_file(testing::DejaVuSans, PathCombine(FontFolder, ExtractFileName(testing::DejaVuSans)));
    // Any engine left over is finalized before being restarted with a native font manager that
    // searches only FontFolder.
    TFontEngine::Finalize();
    TFontEngine::Initialize(TFontEngineNativeFont::Class(), [this] {
      auto manager = std::make_unique<TFontEngineNativeFontManager>();
      manager->SetFontFolders({FontFolder});
      return manager;
    });
    // TearDown uninstalls this renderer again after the base teardown.
    InstallLayerTextRenderer();
    Open(TTesselColorMode::RGB8);
  }
  void TearDown() override {
    // Tool and Other are dropped first, so nothing of this test outlives the base teardown, the
    // renderer and the font engine.
    Tool.reset();
    Other.reset();
    OneShotToolTest::TearDown();
    UninstallLayerTextRenderer();
    TFontEngine::Finalize();
    std::filesystem::remove_all(FontFolder);
  }
  // Replaces Doc and Window with a fresh page in the given colour mode and builds a new tool on
  // it; the sixteen-bit test calls it again after releasing the first window.
  void Open(TTesselColorMode Mode) {
    Doc = Page(Mode);
    Window = OpenWindow(Doc.get());
    Tool = std::make_shared<TTextTool>(Documents, Messenger, Preferences, Interaction, Check, Clipboard, Frames,
                                       Localization, Factory, Fonts);
    Tool->Initialize();
    Tool->SetFont("DejaVu Sans");
    // Size 24 is the starting size that the settings test sets again to show that an unchanged
    // size sends no message.
    Tool->SetFontSize(24, false);
  }
  TToolMouseEventData At(int32_t X, int32_t Y) {
    // A left-button event that carries both the viewport point, converted from document (X, Y),
    // and the document point itself.
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, TMouseButton::mbLeft, {},
                                       Window->Convert(TPoint{X, Y}, TDocumentConvertOption::DocumentToViewport),
                                       TPoint{X, Y});
  }
  void Click(int32_t X, int32_t Y) {
    Tool->MouseDown(Window->ID(), At(X, Y));
    Tool->MouseUp(Window->ID(), At(X, Y));
    // Waits until the work caused by the click is done, so the new layer or the applied edit
    // exists before the test goes on.
    ASSERT_TRUE(WaitIdle());
  }
  // A key press and release as the window delivers it.
  void Press(int Key, const QString& Text = {}, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, Key, Modifiers, Text);
    QKeyEvent up(QEvent::KeyRelease, Key, Modifiers, Text);
    // Each event goes through TextToolKeyFromEvent before it reaches the tool, as it does when the
    // window delivers it.
    Tool->KeyboardDown(Window->ID(), TextToolKeyFromEvent(down));
    Tool->KeyboardUp(Window->ID(), TextToolKeyFromEvent(up));
  }
  void Type(const QString& Text) {
    // Letters are sent with their upper-case key code and the typed character as text, as Qt
    // reports 'l' with Qt::Key_L; other characters use their own code point.
    for (QChar c : Text) Press(c.isLetter() ? c.toUpper().unicode() : c.unicode(), QString(c));
  }
  TTextLayer* Edited() { return Tool->EditedLayer(); }
  TextLines TextOf(TPixelLayer* Layer) { return dynamic_cast<TTextLayer*>(Layer)->TextData(); }

  std::string FontFolder;
  std::shared_ptr<TTextClipboard> Clipboard = std::make_shared<TTextClipboard>();
  std::shared_ptr<TFaces> Fonts = std::make_shared<TFaces>();
  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TTextTool> Tool;
  std::unique_ptr<TDocumentData> Other;
};

TEST_F(TextToolTest, TypedKeysWithADeadKeyAndANonLatinCharacterBecomeATextLayer) {
  const int32_t layers = Doc->Layer()->Count();
  Click(50, 80);
  ASSERT_TRUE(Tool->IsEditing());
  ASSERT_NE(Edited(), nullptr);
  EXPECT_EQ(Doc->Layer()->Count(), layers + 1);
  // While an edit is open something is blocked; after the apply nothing is.
  EXPECT_TRUE(AnyBlocked());
  Press(Qt::Key_H, "H", Qt::ShiftModifier);
  Press(Qt::Key_Dead_Acute);  // types nothing by itself
  Press(Qt::Key_Eacute, QString::fromUtf8("\xC3\xA9"));
  Type("llo ");
  Press(0x0416, QString::fromUtf8("\xD0\xB6"));  // Cyrillic zhe, from a non-Latin layout
  Press(Qt::Key_Return, "\r");
  Type("ab");
  EXPECT_EQ(Edited()->TextData(), (TextLines{"H\xC3\xA9llo \xD0\xB6", "ab"}));
  EXPECT_GT(Edited()->Pixel()->Width(), 60) << "rendered by the font engine";
  TTextLayer* layer = Edited();
  Click(390, 290);  // outside the layer: applies
  EXPECT_FALSE(Tool->IsEditing());
  EXPECT_FALSE(AnyBlocked());
  // The two text lines are joined by one space in the layer's name.
  EXPECT_EQ(layer->Name(), "H\xC3\xA9llo \xD0\xB6 ab") << "named after its text";
  // The "New" entry plus a single text tool entry: creating, typing and applying make one undo
  // step.
  ASSERT_EQ(Doc->History()->EntryCount(), 2);
  EXPECT_EQ(Doc->History()->Entries(1)->Kind(), THistoryEntryKind::TextTool);
  ASSERT_EQ(Doc->Events()->Count(), 1);
  THistoryItemRestoreOptions options;
  // Undo and redo must remove and then bring back the layer with its text, at index layers, just
  // above the original ones.
  ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_EQ(Doc->Layer()->Count(), layers) << "undo removes the new layer";
  ASSERT_TRUE(Doc->History()->StepForward(options));
  ASSERT_EQ(Doc->Layer()->Count(), layers + 1);
  EXPECT_EQ(TextOf(Doc->Layer()->GetLayer(layers)), (TextLines{"H\xC3\xA9llo \xD0\xB6", "ab"}));
}

TEST_F(TextToolTest, CaretMovesAcrossLinesBothWaysAndKeysJoinAndSplitLines) {
  Click(50, 80);
  Type("abc");
  Press(Qt::Key_Return, "\r");
  Type("defgh");
  // The caret reference stays valid for the whole edit, so its values can be read after each key.
  TTextToolCaret& caret = *Tool->Caret();
  EXPECT_EQ(caret.Line(), 1);
  EXPECT_EQ(caret.Character(), 5);
  Press(Qt::Key_Home);
  Press(Qt::Key_Left);
  EXPECT_EQ(caret.Line(), 0) << "left at a line start goes to the end of the line above";
  EXPECT_EQ(caret.Character(), 3);
  Press(Qt::Key_Right);
  EXPECT_EQ(caret.Line(), 1);
  EXPECT_EQ(caret.Character(), 0);
  Press(Qt::Key_End);
  // From the end of "defgh" (5), Up lands on "abc" clamped to its length 3; Down then stays at 3
  // instead of going back to 5.
  Press(Qt::Key_Up);
  EXPECT_EQ(caret.Character(), 3) << "limited to the shorter line";
  Press(Qt::Key_Down);
  EXPECT_EQ(caret.Character(), 3) << "and not remembered";
  Press(Qt::Key_Home);
  Press(Qt::Key_Backspace);
  EXPECT_EQ(Edited()->TextData(), (TextLines{"abcdefgh"}));
  EXPECT_EQ(caret.Character(), 3);
  Press(Qt::Key_Return, "\r");
  EXPECT_EQ(Edited()->TextData(), (TextLines{"abc", "defgh"}));
  Press(Qt::Key_Left);
  Press(Qt::Key_Delete);
  EXPECT_EQ(Edited()->TextData(), (TextLines{"abcdefgh"})) << "delete at a line end joins the next line";
  Press(Qt::Key_End);
  // End then Right on the last line leaves the caret at the end of the text, so Delete has nothing
  // to remove.
  Press(Qt::Key_Right);
  Press(Qt::Key_Delete);
  EXPECT_EQ(Edited()->TextData(), (TextLines{"abcdefgh"})) << "nothing right of the last line's end";
  // A Tab inserts two spaces at the caret.
  Press(Qt::Key_Tab, "\t");
  EXPECT_EQ(Edited()->TextData(), (TextLines{"abcdefgh  "}));
  Press(Qt::Key_Escape);
  EXPECT_FALSE(Tool->IsEditing());
  // Escape on a layer this edit created removes it and leaves history and events as they were
  // after setup.
  EXPECT_EQ(Doc->Layer()->Count(), 1) << "escape removes the new layer";
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  EXPECT_EQ(Doc->Events()->Count(), 0);
}

TEST_F(TextToolTest, ClipboardKeysCopyCutAndPasteTheWholeText) {
  Click(50, 80);
  Type("ABCD");
  // Ctrl+C copies the whole text, wherever the caret is.
  Press(Qt::Key_C, "\x03", Qt::ControlModifier);
  EXPECT_EQ(Clipboard->Text, "ABCD");
  Press(Qt::Key_Home);
  Press(Qt::Key_Right);
  Press(Qt::Key_Right);
  Clipboard->Text = "x\r\ny\r\nz";
  Press(Qt::Key_V, "\x16", Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Edited()->TextData(), (TextLines{"ABx", "y", "zCD"}));
  EXPECT_EQ(Tool->Caret()->Line(), 2);
  EXPECT_EQ(Tool->Caret()->Character(), 1);
  Clipboard->Text = "q";
  // A single-line paste goes in at the caret, after "z".
  Press(Qt::Key_V, "\x16", Qt::ControlModifier);
  EXPECT_EQ(Edited()->TextData(), (TextLines{"ABx", "y", "zqCD"}));
  Press(Qt::Key_X, "\x18", Qt::ControlModifier);
  // Cut copies every line joined by CR LF and empties the layer.
  EXPECT_EQ(Clipboard->Text, "ABx\r\ny\r\nzqCD");
  EXPECT_TRUE(Edited()->TextData().empty()) << "cut leaves an empty layer";
  Press(Qt::Key_Escape);
}

TEST_F(TextToolTest, ClicksPlaceTheCaretInsideAndApplyOutside) {
  Click(50, 80);
  Type("Hello");
  Press(Qt::Key_Return, "\r");
  Type("World");
  // Bounds are in document pixels, which At converts to the viewport, so the clicks below land
  // just inside the top-left and bottom-right corners.
  const TRect b = Edited()->Bounds();
  // MouseDown and MouseUp are called directly here, without Click's wait for idle.
  Tool->MouseDown(Window->ID(), At(b.Left + 1, b.Top + 2));
  Tool->MouseUp(Window->ID(), At(b.Left + 1, b.Top + 2));
  EXPECT_TRUE(Tool->IsEditing()) << "a click inside the layer keeps editing";
  EXPECT_EQ(Tool->Caret()->Line(), 0);
  EXPECT_EQ(Tool->Caret()->Character(), 0);
  Tool->MouseDown(Window->ID(), At(b.Right - 1, b.Bottom - 2));
  Tool->MouseUp(Window->ID(), At(b.Right - 1, b.Bottom - 2));
  EXPECT_EQ(Tool->Caret()->Line(), 1);
  EXPECT_EQ(Tool->Caret()->Character(), 5);
  TCustomCursor cursor = TCustomCursor::No;
  // Over the edited layer the edit cursor is chosen; anywhere else it is the new-text cursor.
  Tool->MouseCursor(Window->ID(), At(b.Left + 2, b.Top + 2), cursor);
  EXPECT_EQ(cursor, TCustomCursor::TextToolEdit);
  Tool->MouseCursor(Window->ID(), At(5, 5), cursor);
  EXPECT_EQ(cursor, TCustomCursor::TextToolNew);
  // A click outside the layer applies the edit, which records one events item.
  Click(390, 290);
  EXPECT_EQ(Doc->Events()->Count(), 1);
}

TEST_F(TextToolTest, EditingAnExistingLayerAndCancellingRestoresIt) {
  Click(50, 80);
  Type("Keep");
  // Applies "Keep" so that layer 1 is a committed text layer whose pixels are kept for comparison.
  Click(390, 290);
  TTextLayer* layer = dynamic_cast<TTextLayer*>(Doc->Layer()->GetLayer(1));
  const std::vector<uint8_t> pixels = Bytes(*layer->Pixel());
  const TRect b = layer->Bounds();
  // A click a few pixels inside the committed layer reopens it for editing.
  Click(b.Left + 2, b.Top + 4);
  ASSERT_TRUE(Tool->IsEditing());
  EXPECT_EQ(Tool->EditedLayer(), layer) << "a click on a text layer edits it";
  Press(Qt::Key_End);
  Type("XYZ");
  EXPECT_EQ(layer->TextData(), (TextLines{"KeepXYZ"}));
  Press(Qt::Key_Escape);
  // Escape restores both text and pixels, and no history entry is added beyond the one from the
  // first apply.
  EXPECT_EQ(layer->TextData(), (TextLines{"Keep"}));
  EXPECT_EQ(Bytes(*layer->Pixel()), pixels);
  EXPECT_EQ(Doc->History()->EntryCount(), 2);
}

TEST_F(TextToolTest, SixteenBitTextReplaysToTheSamePixels) {
  // The RGB8 tool and window from SetUp are released before Open builds a sixteen-bit page.
  Tool.reset();
  ReleaseWindows();
  Open(TTesselColorMode::RGB16);
  Tool->SetFontColor(TColorRGB8{0, 0, 200});
  Click(40, 60);
  Type("Deep");
  Click(390, 290);
  TPixelLayer* layer = Doc->Layer()->GetLayer(1);
  // On an RGB16 page the text layer holds 16-bit RGBA pixels.
  EXPECT_EQ(layer->Pixel()->ColorFormat(), TTesselColorFormat::RGBA16);
  auto* item = dynamic_cast<TTextToolEventsItem*>(Doc->Events()->GetItem(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->FText, "Deep");
  // The recorded item is replayed on a second fresh RGB16 page and must give the same text, bounds
  // and bytes.
  Other = Page(TTesselColorMode::RGB16);
  OpenWindow(Other.get(), false);
  TTextToolEventsExecutor executor(Documents, Check, Localization, Frames);
  ASSERT_TRUE(executor.Execute(item));
  ASSERT_EQ(Other->Layer()->Count(), 2);
  TPixelLayer* replayed = Other->Layer()->GetLayer(1);
  EXPECT_EQ(TextOf(replayed), (TextLines{"Deep"}));
  EXPECT_EQ(replayed->Bounds(), layer->Bounds());
  EXPECT_EQ(Bytes(*replayed->Pixel()), Bytes(*layer->Pixel()));
}

TEST_F(TextToolTest, ForeignItemsAndNonTextTargetsAreNotReplayed) {
  TTextToolEventsExecutor executor(Documents, Check, Localization, Frames);
  // Registers the shape item type so that a real item of another class can be handed to the text
  // executor.
  RegisterEventsItem<TShapeToolEventsItem>(GetToolEventsItemType(TToolEventsID::Shape));
  TShapeToolEventsItem shape;
  EXPECT_FALSE(executor.CanExecute(&shape));
  EXPECT_FALSE(executor.Execute(&shape)) << "another class is refused, not cast";
  TTextToolEventsItem update;
  // An Update aimed at layer 0 points at the background, which is no text layer, so execution
  // fails and no layer is added.
  update.FMode = TTextToolMode::Update;
  update.FLayerIndex = 0;  // the background, no text layer
  update.FText = "x";
  EXPECT_FALSE(executor.Execute(&update));
  EXPECT_EQ(Doc->Layer()->Count(), 1);
}

TEST_F(TextToolTest, KeysOutsideAnEditAndSettingsChangesWithoutATextLayer) {
  // Collects every settings-changed message sent from here on.
  auto changed = Watch<TTextToolSettingsChangedMessage>();
  // A key pressed with no edit open creates nothing.
  Press(Qt::Key_A, "a");
  EXPECT_EQ(Doc->Layer()->Count(), 1);
  Tool->SetFontSize(24, false);
  EXPECT_TRUE(changed->empty()) << "the current size is no change";
  Tool->SetFontSize(30, false);
  EXPECT_EQ(changed->size(), 1u);
  // After a real size change the queued work is awaited; with no text layer open, history stays at
  // its single entry.
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Doc->History()->EntryCount(), 1) << "no text layer to restyle";
}

// A picture of an edit: two lines of text, their baselines, the anchor mark and the
// caret, kept in build/artifacts/ to be looked at.
TEST_F(TextToolTest, EditPicture) {
  // The artifact folder is created first so that saving the picture can succeed.
  QDir().mkpath(VELVORIN_ARTIFACT_DIR);
  // The viewer is sized and shown so that grab paints a real image of the page.
  Window->Viewer->resize(420, 320);
  Window->Viewer->show();
  Window->Viewer->CenterViewport();
  Tool->SetFontColor(TColorRGB8{160, 60, 20});
  Click(60, 100);
  Type("Velvorin");
  Press(Qt::Key_Return, "\r");
  Type("text tool");
  ASSERT_NE(Tool->Overlay(), nullptr);
  // The caret stays shown until UnlockCaret, so the grabbed picture includes it.
  Tool->Overlay()->LockCaret();
  EXPECT_FALSE(Tool->Overlay()->CaretRect() == TRect{}) << "the caret shows while a key is handled";
  Window->Viewer->Invalidate();
  Window->Viewer->repaint();
  const QImage view = Window->Viewer->grab().toImage();
  Tool->Overlay()->UnlockCaret();
  EXPECT_TRUE(view.save(QString(VELVORIN_ARTIFACT_DIR) + "/text-edit.png"));
  // Escape closes the edit and removes the new layer.
  Press(Qt::Key_Escape);
}

TEST_F(TextToolTest, AFaceWithoutTheStyleTakesItsFirstStyle) {
  // Open selected DejaVu Sans, which starts in Regular.
  EXPECT_EQ(Tool->GetFontStyle(), TLayerFontStyle::Regular);
  Tool->SetFont("Display");
  // Display has no Regular, so the style becomes Bold, the first style it lists.
  EXPECT_EQ(Tool->GetFontStyle(), TLayerFontStyle::Bold);
  Tool->SetFontStyle(TLayerFontStyle::Italic);
  // Italic exists in both faces, so switching back keeps it.
  Tool->SetFont("DejaVu Sans");
  EXPECT_EQ(Tool->GetFontStyle(), TLayerFontStyle::Italic) << "a face that has the style keeps it";
}

TEST_F(TextToolTest, SettingsInTheSession) {
  TTextToolSettings s;
  // Colour is six hex digits; a size of 70000 is not kept and reads back as 8.
  s.LoadFromSession(TSessionValues{{"Text.Color", "FF8000"}, {"Text.Style", "bold"}, {"Text.Size", "70000"}});
  EXPECT_EQ(s.FColor.R, 255);
  EXPECT_EQ(s.FColor.G, 128);
  EXPECT_EQ(s.FColor.B, 0);
  EXPECT_EQ(s.FStyle, TLayerFontStyle::Bold);
  EXPECT_EQ(s.FSize, 8);
  // An invalid hex colour leaves the colour loaded before, so R is still 255.
  s.LoadFromSession(TSessionValues{{"Text.Color", "GG0000"}});
  EXPECT_EQ(s.FColor.R, 255);
  s.Reset();
  EXPECT_EQ(s.FColor.G, 128) << "reset keeps the colour";
  TSessionValues saved;
  // A default-constructed settings object is saved; loading accepted the lower-case "bold", while
  // saving writes "Regular" capitalised.
  TTextToolSettings{}.SaveToSession(saved);
  EXPECT_EQ(saved["Text.AntiAlias"], "-1");
  EXPECT_EQ(saved["Text.Color"], "000000");
  EXPECT_EQ(saved["Text.Style"], "Regular");
  EXPECT_EQ(saved["Text.Alignment"], "Left");
}

}  // namespace
}  // namespace velvorin::tool_testing
