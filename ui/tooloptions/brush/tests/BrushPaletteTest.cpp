// The Brush palette against every field of the brush record: each field has exactly
// one control in one section, with the field table's range; each control writes its
// field (clamped into the range) and shows it again after the active variant changed
// away and back. The preview stroke is painted off the main thread and changes with
// the settings; the palette keeps a picture of itself with every section open.
#include "ui/tooloptions/brush/BrushPalette.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <fstream>
#include <set>

#include "platform/Thread.h"
#include "ui/dialogs/interfaces/PresetManagerHelpers.h"
#include "ui/palettes/interfaces/CustomPalettes.h"
#include "presets/brushes/BrushVariantXML.h"
#include "ui/base/Styles.h"
#include "ui/controls/ExpressionComboBox.h"
#include "ui/controls/TextureComboBox.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/TextureComboBox.h"
#include "ui/tooloptions/brush/BrushPresetPickers.h"
#include "ui/tooloptions/brush/BrushPreview.h"
#include "ui/tooloptions/brush/BrushSectionFrame.h"
#include "ui/tooloptions/brush/tests/BrushTestSupport.h"
#include "ui/palettes/Palettes.h"
#include "ui/palettes/PalettesGuard.h"
#include "ui/palettes/tests/PaletteTesting.h"

namespace velvorin::brush_testing {
namespace {

// Fixture with a Brush palette built on the base fixture's helpers and sized tall enough for its
// sections. The palette is destroyed in TearDown before the base teardown runs.
class BrushPaletteTest : public BrushTest {
 protected:
  void SetUp() override {
    BrushTest::SetUp();
    SetMainThread();
    Palette = std::make_unique<TBrushFrame>(Messenger, Helper, Types, Methods);
    Palette->resize(300, 900);
  }
  void TearDown() override {
    // The palette goes first, before the base teardown touches the messenger and helpers the
    // palette was given.
    Palette.reset();
    BrushTest::TearDown();
  }
  // Switches the active variant to B and back to A, as a user choosing brushes does.
  void SwitchVariantAwayAndBack() {
    // Each SetActiveVariant makes the palette read the variant anew. B holds other values, so a
    // control that shows A's value after the round trip was read from A, not left over.
    Library->SetActiveVariant(Library->B->Id());
    Library->SetActiveVariant(Library->A->Id());
  }
  // Serves the hand-overs until Done.
  static bool WaitFor(const std::function<bool()>& Done) {
    // Runs the queued hand-overs while polling Done, for up to 20 seconds. A false result means
    // the time ran out, which the callers turn into a failed ASSERT.
    return WaitServingFor(Done, std::chrono::seconds(20));
  }

  std::unique_ptr<TBrushFrame> Palette;
};

// Walks every row of every section and counts the fields it edits, with the invert flags beside
// them. A slider must carry the field's Min and Max, and a choice box must list exactly the
// enumeration's values.
TEST_F(BrushPaletteTest, EveryFieldOfTheRecordHasOneControlWithTheTablesRange) {
  // A multiset, so a field edited by two rows counts twice and fails the exactly-once check below.
  std::multiset<std::string_view> shown;
  for (TBrushSectionFrame* frame : Palette->Sections()) {
    TBrushSectionModel& model = frame->Model();
    for (size_t i = 0; i < model.RowCount(); ++i) {
      // Rows for which Field returns null are not bound to the record and are not counted.
      if (const TBrushSettingField* field = model.Field(i)) {
        shown.insert(field->Field);
        if (model.Row(i).Kind == TBrushRowKind::Slider) {
          auto* edit = qobject_cast<TQDLTrackBarEdit*>(frame->Control(i));
          ASSERT_NE(edit, nullptr) << field->Field;
          EXPECT_EQ(edit->MinValue(), field->Min) << field->Field;
          EXPECT_EQ(edit->MaxValue(), field->Max) << field->Field;
        }
        if (model.Row(i).Kind == TBrushRowKind::Choice) {
          // One item for each enumeration value, so an index written by the box always names a
          // value of the field.
          EXPECT_EQ(qobject_cast<QComboBox*>(frame->Control(i))->count(), BrushEnumValueCount(field->Enumeration))
              << field->Field;
        }
      }
      // An expression row can also carry an invert flag. The flag is a field of its own, so it is
      // counted here and must be edited exactly once as well.
      if (const TBrushSettingField* invert = model.InvertField(i)) shown.insert(invert->Field);
    }
  }
  for (const TBrushSettingField& field : BrushSettingFields())
    EXPECT_EQ(shown.count(field.Field), 1u) << field.Field << " is edited by exactly one control";
  // With every table field counted once, equal sizes leave no room for a shown field that the
  // table does not have.
  EXPECT_EQ(shown.size(), BrushSettingFields().size());
  EXPECT_EQ(Palette->Sections().size(), 16u);
}

// Writes Value through the row's control the way a user does.
// The control is enabled first: whether the brush type offers it is tested elsewhere.
void Enable(QWidget* Control, QWidget* Frame) {
  // Qt disables a widget whose parent is disabled. So every widget from the control up to, but not
  // including, the section frame is enabled.
  for (QWidget* w = Control; w && w != Frame; w = w->parentWidget()) w->setEnabled(true);
}

void Operate(TBrushSectionFrame& Frame, size_t Row, int32_t Value) {
  QWidget* control = Frame.Control(Row);
  Enable(control, &Frame);
  // The control's kind decides the call. A slider takes the value, an expression box or combo box
  // takes it as an item index, and a check box is on for any nonzero value.
  if (auto* edit = qobject_cast<TQDLTrackBarEdit*>(control)) {
    edit->SetValue(Value);
  } else if (auto* expression = qobject_cast<TQDLExpressionComboBox*>(control)) {
    expression->SetItemIndex(Value);
  } else if (auto* box = qobject_cast<QComboBox*>(control)) {
    // QComboBox emits activated only for a user's pick, not for setCurrentIndex. So it is emitted
    // here by hand after the index is set, as a user choosing the row would do.
    box->setCurrentIndex(Value);
    emit box->activated(Value);
  } else if (auto* check = qobject_cast<QAbstractButton*>(control)) {
    // click toggles, so it is only clicked when the shown state differs from the wanted one.
    // Clicking regardless would undo a box that is already right.
    if (check->isChecked() != (Value != 0)) check->click();
  }
}

// Reads a control the same way Operate writes it, so a value written and read back compares as the
// same integer. It returns -1 for a control of none of these kinds.
int32_t Shown(TBrushSectionFrame& Frame, size_t Row) {
  QWidget* control = Frame.Control(Row);
  if (auto* edit = qobject_cast<TQDLTrackBarEdit*>(control)) return edit->Value();
  if (auto* expression = qobject_cast<TQDLExpressionComboBox*>(control)) return expression->ItemIndex();
  if (auto* box = qobject_cast<QComboBox*>(control)) return box->currentIndex();
  if (auto* check = qobject_cast<QAbstractButton*>(control)) return check->isChecked() ? 1 : 0;
  return -1;
}

// Each value row is driven to its Max, its Min and one past each end. The variant must then hold
// the field's Limited value, and the control must show the variant's value again after the switch
// away and back.
TEST_F(BrushPaletteTest, EveryControlWritesItsFieldClampedAndShowsItAfterAVariantChange) {
  // B holds other values everywhere, so showing B and then A again proves a read.
  Library->B->Settings.Size_Size = 7;
  // Counts the rows exercised, for the check at the end.
  int checked = 0;
  for (TBrushSectionFrame* frame : Palette->Sections()) {
    TBrushSectionModel& model = frame->Model();
    for (size_t i = 0; i < model.RowCount(); ++i) {
      const TBrushSectionRow& row = model.Row(i);
      const TBrushSettingField* field = model.Field(i);
      // Type, method and category are left to their own tests, since their controls take indices
      // into lists rather than the field's values.
      if (!field || row.Kind == TBrushRowKind::Type || row.Kind == TBrushRowKind::Method ||
          row.Kind == TBrushRowKind::Category)
        continue;
      SCOPED_TRACE(std::string(field->Field));
      // The highest value, then one beyond (a control clamps; so does the write).
      for (const int32_t wanted : {field->Max, field->Min, field->Max + 1, field->Min - 1}) {
        // Limited keeps a value in range. For example, with a Max of 100, writing 101 must leave
        // 100 in the variant.
        const int32_t expected = field->Limited(wanted);
        // Only sliders are given out-of-range values. A check box or combo box cannot be set past
        // its range, so for them only Max and Min are tried; a 0-to-1 box gets 1 and 0.
        if (row.Kind != TBrushRowKind::Slider && (wanted > field->Max || wanted < field->Min)) continue;
        Operate(*frame, i, wanted);
        EXPECT_EQ(field->Get(Library->A->Settings), expected) << "written " << wanted;
        SwitchVariantAwayAndBack();
        // The control is compared with the variant, not with wanted, so a clamped value shown as
        // clamped passes.
        EXPECT_EQ(Shown(*frame, i), field->Get(Library->A->Settings)) << "read back";
      }
      // An expression's invert box writes its own flag.
      if (const TBrushSettingField* invert = model.InvertField(i)) {
        // The invert box is enabled the same way as the control, since the brush type may have
        // left it disabled.
        Enable(frame->InvertBox(i), frame);
        frame->InvertBox(i)->click();
        // One click from the variant's starting state must set the flag to 1.
        EXPECT_EQ(invert->Get(Library->A->Settings), 1) << invert->Field;
        SwitchVariantAwayAndBack();
        EXPECT_TRUE(frame->InvertBox(i)->isChecked()) << invert->Field;
      }
      ++checked;
    }
  }
  // More than 60 rows exercised, so a palette whose sections or rows came out empty fails here
  // rather than passing with nothing checked.
  EXPECT_GT(checked, 60);
}

// In the General section, row 0 is the type, row 1 the method and row 2 the category. Each box
// takes an index. Picking a new method puts the category back to 0 and refills the category box
// with that method's categories.
TEST_F(BrushPaletteTest, TypeMethodAndCategoryWriteTheirIdsAndANewMethodStartsAtItsFirstCategory) {
  TBrushSectionFrame* general = Palette->Section("General");
  ASSERT_NE(general, nullptr);
  TBrushSectionModel& model = general->Model();
  // IDToIndex turns the type id into its row in the box, since Operate works with indices.
  Operate(*general, 0, Types->IDToIndex(PaintCoreTypeID::Watercolor));
  EXPECT_EQ(Library->A->Settings.General_BrushType, PaintCoreTypeID::Watercolor);
  Operate(*general, 2, 3);
  EXPECT_EQ(Library->A->Settings.General_BrushCategory, 3);
  // Category 3 was written just before, so the 0 after this pick shows that the method change
  // reset it.
  Operate(*general, 1, Methods->IDToIndex(PaintCoreMethodID::Warp));
  EXPECT_EQ(Library->A->Settings.General_BrushMethod, PaintCoreMethodID::Warp);
  EXPECT_EQ(Library->A->Settings.General_BrushCategory, 0);
  // "Zoom In" as the second item shows the category box now lists the warp method's categories.
  EXPECT_EQ(qobject_cast<QComboBox*>(general->Control(2))->itemText(1), "Zoom In") << "the warp categories";
  EXPECT_EQ(model.UpdateCount, 0);
}

// The palette remembers the category last chosen for each method. It keeps this while it lives and
// across sessions under "Brush.CategoryHistory".
TEST_F(BrushPaletteTest, AMethodComesBackWithTheCategoryLastChosenForIt) {
  TBrushSectionFrame* general = Palette->Section("General");
  Operate(*general, 1, Methods->IDToIndex(PaintCoreMethodID::Cover));
  Operate(*general, 2, 3);  // "Grainy Soft"
  // No category was ever chosen for the eraser, so it starts at 0.
  Operate(*general, 1, Methods->IDToIndex(PaintCoreMethodID::Eraser));
  EXPECT_EQ(Library->A->Settings.General_BrushCategory, 0) << "the eraser starts at its first category";
  // Back on Cover, the 3 chosen for it earlier comes back rather than 0.
  Operate(*general, 1, Methods->IDToIndex(PaintCoreMethodID::Cover));
  EXPECT_EQ(Library->A->Settings.General_BrushCategory, 3);
  TSessionValues values;
  ASSERT_TRUE(Palette->SaveSession(&values));
  // The kept history has only the entry from the Cover choice. The eraser's start at category 0
  // adds none.
  EXPECT_EQ(values["Brush.CategoryHistory"], "0:3");
  // A new palette reads it back from the session.
  Palette.reset();
  // A new palette has no history of its own, so whatever it recalls now must have come through
  // LoadSession.
  Palette = std::make_unique<TBrushFrame>(Messenger, Helper, Types, Methods);
  ASSERT_TRUE(Palette->LoadSession(&values));
  int count = 0;
  // The method is moved to Smear outside the palette, so choosing Cover next is a real change of
  // method that recalls a category.
  Helper->UpdateSettings(count, [](TPaintCoreBrushSettings& S) {
    S.General_BrushMethod = PaintCoreMethodID::Smear;
    S.General_BrushCategory = 0;
  });
  general = Palette->Section("General");
  Operate(*general, 1, Methods->IDToIndex(PaintCoreMethodID::Cover));
  EXPECT_EQ(Library->A->Settings.General_BrushCategory, 3) << "from the session's history";
}

// A change made through the helper reaches the control. A change made at the control is written
// once: the palette does not write again when the helper's notice of that write comes back to it.
TEST_F(BrushPaletteTest, AChangeElsewhereShowsHereAndAChangeHereDoesNotEchoBack) {
  TBrushSectionFrame* size = Palette->Section("Size");
  auto* edit = qobject_cast<TQDLTrackBarEdit*>(size->findChild<QWidget*>("BrushSizeEdit"));
  ASSERT_NE(edit, nullptr);
  int count = 0;
  // A write through the helper, as another panel would make it.
  Helper->UpdateSettings(count, [](TPaintCoreBrushSettings& S) { S.Size_Size = 321; });
  EXPECT_EQ(edit->Value(), 321);
  const int writes = Library->A->Writes;
  edit->SetValue(45);
  EXPECT_EQ(Library->A->Writes, writes + 1) << "one write, no echo";
  EXPECT_EQ(Library->A->Settings.Size_Size, 45);
}

// Whether a control is enabled follows the active brush type's features and whether there is an
// active variant at all.
TEST_F(BrushPaletteTest, ControlsAreEnabledByTheBrushTypesFeatures) {
  TBrushSectionFrame* airbrush = Palette->Section("Airbrush");
  QWidget* flow = airbrush->findChild<QWidget*>("BrushAirbrushFlowEdit");
  ASSERT_NE(flow, nullptr);
  EXPECT_FALSE(flow->isEnabled()) << "the circular brush has no flow";
  int count = 0;
  // The airbrush type offers flow, so the same control becomes enabled without the palette being
  // rebuilt.
  Helper->UpdateSettings(count, [](TPaintCoreBrushSettings& S) { S.General_BrushType = PaintCoreTypeID::Airbrush; });
  EXPECT_TRUE(flow->isEnabled());
  // Without a variant everything is disabled.
  Library->SetActiveVariant(TGUID{});
  EXPECT_FALSE(Palette->Section("Size")->findChild<QWidget*>("BrushSizeEdit")->isEnabled());
}

// The palette manager with the brush palette as its one palette.
class TBrushPaletteOnly : public IDefaultPalettesFactory {
 public:
  // Hands the palette manager a single frame, made by the callback each time CreateAll runs.
  explicit TBrushPaletteOnly(std::function<TQDLDockFrame*()> Make) : FMake(std::move(Make)) {}
  std::vector<TQDLDockFrame*> CreateAll() override { return {FMake()}; }

 private:
  std::function<TQDLDockFrame*()> FMake;
};

// The manager's layout message reaches the palette: placing the palettes renders no
// preview, and after the layout is loaded three quick changes of width render one.
TEST_F(BrushPaletteTest, ResizingRendersOnePreviewOnlyOnceThePaletteLayoutIsLoaded) {
  // The fixture's palette is dropped. The manager builds its own through the factory, so only one
  // Brush palette exists during the test.
  Palette.reset();
  testing::TPaletteScene scene;
  TPalettes palettes(Messenger,
                     std::make_shared<TBrushPaletteOnly>([this] { return new TBrushFrame(Messenger, Helper, Types, Methods); }),
                     nullptr, std::make_shared<TPalettesGuard>());
  palettes.Initialize();
  palettes.Attach(scene.DockArea);
  // The frame is looked up under the key "brush". A null cast means the manager holds no
  // TBrushFrame there.
  auto* brush = dynamic_cast<TBrushFrame*>(palettes.Frame("brush"));
  ASSERT_NE(brush, nullptr);
  // A hidden widget gets its resize events only when shown.
  palettes.SetVisible("brush", true);
  scene.DockArea->RecalcLayout();
  ASSERT_TRUE(WaitFor([&] { return brush->isVisible(); }));
  // The palette renders one preview when it is made, before any resize.
  ASSERT_TRUE(WaitFor([&] { return brush->PreviewsShown() >= 1; })) << "the one made with the palette";
  // The resize timer needs the Qt event loop, the finished preview the queued calls: serve both.
  const auto serve = [](const std::function<bool()>& Done, std::chrono::milliseconds Time) {
    const auto deadline = std::chrono::steady_clock::now() + Time;
    while (std::chrono::steady_clock::now() < deadline) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (WaitServingFor(Done, std::chrono::milliseconds(10))) return true;
    }
    return Done();
  };
  // settle never ends early. It serves for the resize delay plus 400 ms, so any resize timer
  // started before it has fired and its preview has arrived.
  const auto settle = [&serve] {
    serve([] { return false; }, std::chrono::milliseconds(TBrushFrame::ResizeDelay + 400));
  };
  settle();
  const int made = brush->PreviewsShown();
  // Two widths before the layout is loaded. ResizeLive is still off, so neither width renders a
  // preview.
  brush->resize(280, 600);
  brush->resize(310, 600);
  settle();
  EXPECT_FALSE(brush->ResizeLive());
  EXPECT_EQ(brush->PreviewsShown(), made) << "resizing before the layout is loaded";

  TPalettesLayoutValues layout;
  // Saving and then loading the layout is what turns ResizeLive on.
  ASSERT_TRUE(palettes.SaveTo(&layout));
  ASSERT_TRUE(palettes.LoadFrom(&layout));
  EXPECT_TRUE(brush->ResizeLive());
  // Settled first, so a preview caused by the load itself is counted in loaded and not taken for
  // one caused by a resize.
  settle();
  const int loaded = brush->PreviewsShown();
  // Three widths 100 ms apart must merge into a single render, one more than loaded.
  for (const int width : {260, 290, 330}) {
    brush->resize(width, 600);
    serve([] { return false; }, std::chrono::milliseconds(100));
  }
  // Waits up to 20 seconds for that render, then checks the exact count after a further settle so
  // no late second render goes unseen.
  ASSERT_TRUE(serve([&] { return brush->PreviewsShown() > loaded; }, std::chrono::seconds(20)));
  settle();
  EXPECT_EQ(brush->PreviewsShown(), loaded + 1);
  // The width stays 330, as before, so this is a change of height alone.
  brush->resize(330, 650);
  settle();
  EXPECT_EQ(brush->PreviewsShown(), loaded + 1) << "a change of height alone";
}

// The preview is painted on a thread other than the test's. A larger tip gives a stroke with more
// dark pixels.
TEST_F(BrushPaletteTest, ThePreviewIsPaintedOffTheMainThreadAndFollowsTheSettings) {
  ASSERT_TRUE(WaitFor([&] { return Palette->PreviewsShown() >= 1; }));
  EXPECT_NE(Palette->Preview().PaintThread(), std::this_thread::get_id());
  // Counts the pixels of the shown preview whose grey level is below 128.
  auto darkPixels = [&] {
    const QImage picture = Palette->PreviewLabel()->pixmap().toImage();
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
    return dark;
  };
  int count = 0;
  Helper->UpdateSettings(count, [](TPaintCoreBrushSettings& S) { S.Size_Size = 4; });
  // Waits for the second preview, the one for size 4, to be both painted and shown.
  ASSERT_TRUE(WaitFor([&] { return Palette->Preview().Painted() >= 2 && Palette->PreviewsShown() >= 2; }));
  // Serves 300 ms more, so a picture still on its way is shown before the count.
  WaitServingFor([] { return false; }, std::chrono::milliseconds(300));
  const int thin = darkPixels();
  const int shown = Palette->PreviewsShown();
  Helper->UpdateSettings(count, [](TPaintCoreBrushSettings& S) { S.Size_Size = 30; });
  ASSERT_TRUE(WaitFor([&] { return Palette->PreviewsShown() > shown; }));
  WaitServingFor([] { return false; }, std::chrono::milliseconds(300));
  // Size 30 against size 4 must more than double the dark pixels.
  EXPECT_GT(darkPixels(), thin * 2) << "a wider tip paints a wider stroke";
  // The thin stroke must itself leave dark pixels, so the comparison is between two painted
  // strokes.
  EXPECT_GT(thin, 0);
}

// Five requests, then Stop at once without serving the worker's hand-over. Stop must return, and
// once the preview is gone and the queued calls are run, no picture may have arrived.
TEST(BrushPreviewTest, StoppingWhileAPictureIsUnderWayNeitherBlocksNorDeliversLate) {
  testing::TestApplication();
  SetMainThread();
  int delivered = 0;
  auto preview = std::make_unique<TBrushPreview>([&](const QImage&) { ++delivered; });
  TBrushPreviewRequest request;
  request.Settings.Size_Size = 60;
  for (int i = 0; i < 5; ++i) preview->Request(request);
  // The main thread stops at once, without serving the worker's hand-over.
  preview->Stop();
  const int painted = preview->Painted();
  preview.reset();
  // CheckSynchronize runs what was queued for the main thread, so a delivery queued before the
  // stop would show up in delivered here.
  CheckSynchronize();
  EXPECT_EQ(delivered, 0) << "nothing arrives after the stop";
  // At most one painting for each request made.
  EXPECT_LE(painted, 5);
}

// The palette's preset boxes with fake captured and paper libraries.
class BrushPickersTest : public BrushTest {
 protected:
  // Fixture for the palette's preset boxes. A is made a captured-type brush before the palette is
  // built, so the captured box starts enabled.
  void SetUp() override {
    BrushTest::SetUp();
    SetMainThread();
    Library->A->Settings.General_BrushType = PaintCoreTypeID::Captured;
    // The picker callback builds each preset row from Services, so the palette gets boxes bound to
    // the fake captured and paper libraries.
    Palette = std::make_unique<TBrushFrame>(Messenger, Settings, Types, Methods, nullptr, nullptr,
                                            [this](TBrushPresetPicker Picker, QWidget* Parent,
                                                   std::function<void()>& Refresh) -> QWidget* {
                                              return MakeBrushPickerRow(Services, Picker, Parent, Refresh);
                                            });
    // The sections (and their boxes) are made when first asked for.
    Palette->Sections();
  }
  void TearDown() override {
    Palette.reset();
    BrushTest::TearDown();
  }
  // Finds a preset box by object name. The result is null when the palette made no such box.
  TQDLPresetComboBox* Box(const char* Name) { return Palette->findChild<TQDLPresetComboBox*>(QString::fromLatin1(Name)); }

  std::shared_ptr<tooloptions_testing::TFakeCapturedLibrary> Captured =
      std::make_shared<tooloptions_testing::TFakeCapturedLibrary>(Messenger);
  std::shared_ptr<tooloptions_testing::TFakePaperLibrary> Papers =
      std::make_shared<tooloptions_testing::TFakePaperLibrary>(Messenger);
  std::shared_ptr<tooloptions_testing::TFakeSelectorHelper> Selector =
      std::make_shared<tooloptions_testing::TFakeSelectorHelper>();
  // A settings helper of its own, given the fake captured library, so a captured brush chosen in
  // the box can be written into the variant. The palette is built on this helper, not on the base
  // fixture's.
  std::shared_ptr<TBrushSettingsHelper> Settings = std::make_shared<TBrushSettingsHelper>(Library, Captured, Factory);
  // Only the settings helper, captured library, paper library and selector helper are given. The
  // null entries leave their boxes out, as the gradient check below shows.
  TBrushPresetServices Services{Settings, nullptr, Captured, nullptr, Papers, nullptr, nullptr, Selector};
  std::unique_ptr<TBrushFrame> Palette;
};

TEST_F(BrushPickersTest, TheCapturedBrushChosenIsWrittenIntoTheVariantByIdAndName) {
  TQDLPresetComboBox* box = Box("BrushCapturedBox");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isEnabled()) << "a captured-type brush";
  // The variant names no captured brush, so the box shows the library's active one, id 1.
  EXPECT_EQ(box->Selected(), TGUID{1}) << "a variant without its own captured brush shows the library's";
  box->DropDown();
  // Picking id 2 sets the library's active brush and stores both its id and its name in the
  // variant.
  box->View()->SelectItem(TGUID{2});
  box->CloseDropDown();
  EXPECT_EQ(Captured->Active, TGUID{2});
  EXPECT_EQ(Library->A->Presets.CapturedId, TGUID{2});
  EXPECT_EQ(Library->A->Presets.CapturedName, "Sponge");

  // Another variant with a captured brush known only by its name (in other letters)
  // shows that brush, and the library follows the variant shown.
  Library->B->Settings.General_BrushType = PaintCoreTypeID::Captured;
  // Id 9 is not in the library, so the variant's brush is found by its name "CANVAS", matched
  // whatever the letter case. That gives id 3, and the library is moved to it too.
  Library->B->Presets.CapturedId = TGUID{9};
  Library->B->Presets.CapturedName = "CANVAS";
  Library->SetActiveVariant(Library->B->Id());
  EXPECT_EQ(box->Selected(), TGUID{3});
  EXPECT_EQ(Captured->Active, TGUID{3});

  // A captured brush chosen elsewhere (another palette) becomes the variant's.
  Captured->SetActiveItem(TGUID{1});
  EXPECT_EQ(Captured->Active, TGUID{1}) << "not turned back";
  EXPECT_EQ(box->Selected(), TGUID{1});
  EXPECT_EQ(Library->B->Presets.CapturedId, TGUID{1});
  EXPECT_EQ(Library->B->Presets.CapturedName, "Chalk");

  // A brush type without captured tips leaves the box disabled.
  Library->SetActiveVariant(Library->A->Id());
  int updating = 0;
  // The circular type offers no captured tip, so the box is disabled.
  Settings->UpdateSettings(updating, [](TPaintCoreBrushSettings& S) { S.General_BrushType = PaintCoreTypeID::Circular; });
  EXPECT_FALSE(box->isEnabled());
}

// The button beside the captured box makes the brush as large as the tip's larger side,
// within the sizes a brush can have.
TEST_F(BrushPickersTest, ResettingTheSizeTakesTheCapturedTipsLargerSide) {
  auto* reset = Palette->findChild<QAbstractButton*>("BrushCapturedResetSizeBtn");
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->toolTip(), "Reset brush size");
  struct TCase {
    int32_t Width, Height, Size;
  };
  // 320 × 180 gives 320 and 40 × 77 gives 77. 1500 × 40 would give 1500 but is held to 999.
  for (const TCase& c : {TCase{320, 180, 320}, TCase{40, 77, 77}, TCase{1500, 40, 999}}) {
    Captured->ActiveData = std::make_shared<TPaintCoreBuffer>();
    Captured->ActiveData->Width = c.Width;
    Captured->ActiveData->Height = c.Height;
    reset->click();
    EXPECT_EQ(Library->A->Settings.Size_Size, c.Size) << c.Width << " x " << c.Height;
  }
  const int writes = Library->A->Writes;
  // With no tip data there is nothing to measure, so the click writes nothing.
  Captured->ActiveData.reset();
  reset->click();
  EXPECT_EQ(Library->A->Writes, writes) << "no tip, no change";
}

// The texture box's drop-down shows the active paper's scale in percent with its
// contrast, brightness and invert, and an edit there adjusts the paper.
TEST_F(BrushPickersTest, TheTextureBoxEditsTheActivePapersAdjustments) {
  // The texture box takes its values from the active paper when it drops down.
  auto* box = Palette->findChild<TQDLTextureComboBox*>("BrushGrainTextureBox");
  ASSERT_NE(box, nullptr);
  const auto paper = Papers->Find(TGUID{1});
  // A scale of 1.5 is shown as 150 percent.
  paper->Scale = 1.5f, paper->Contrast = -20, paper->Brightness = 10, paper->Invert = true;
  box->DropDown();
  EXPECT_EQ(box->ScaleEdit()->Value(), 150);
  EXPECT_EQ(box->ContrastEdit()->Value(), -20);
  EXPECT_EQ(box->BrightnessEdit()->Value(), 10);
  EXPECT_TRUE(box->Invert());
  EXPECT_EQ(Papers->Adjusts, 0) << "showing the values writes nothing";
  // 75 percent sets the paper's scale to 0.75 and leaves its contrast and invert as they were. The
  // variant is not written.
  box->ScaleEdit()->SetValue(75);
  EXPECT_FLOAT_EQ(paper->Scale, 0.75f);
  EXPECT_EQ(paper->Contrast, -20);
  EXPECT_TRUE(paper->Invert);
  EXPECT_EQ(Library->A->Writes, 0) << "the paper is the library's, not the variant's";
  box->CloseDropDown();
}

TEST_F(BrushPickersTest, TheTextureBoxFollowsThePaperChosenElsewhereAndSetsTheActivePaper) {
  TQDLPresetComboBox* box = Box("BrushGrainTextureBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Selected(), TGUID{1});
  // A paper chosen in the library from outside the box is shown in the box.
  Papers->SetActiveItem(TGUID{3});
  EXPECT_EQ(box->Selected(), TGUID{3});
  const int sets = Papers->Sets;
  box->DropDown();
  // Picking id 2 sets the library's active paper once. The library's own change message must not
  // cause a second set.
  box->View()->SelectItem(TGUID{2});
  box->CloseDropDown();
  EXPECT_EQ(Papers->Active, TGUID{2});
  EXPECT_EQ(Papers->Sets, sets + 1) << "no echo from the library's message";
  EXPECT_EQ(Library->A->Writes, 0) << "the paper is the library's, not the variant's";
  // No gradient library was given, so no gradient box exists.
  EXPECT_EQ(Box("BrushGradientBox"), nullptr) << "no gradient library, no gradient box";
}

TEST_F(BrushPickersTest, TheGrainRowsTextureBoxScalesTheActivePaperInPercent) {
  auto* box = qobject_cast<TQDLTextureComboBox*>(Box("BrushGrainTextureBox"));
  ASSERT_NE(box, nullptr) << "the paper row's box is a texture box";
  Papers->SetActiveItem(TGUID{2});
  // The scale is set on the fake item itself, so the library announces nothing. The box reads the
  // value when it drops down.
  static_cast<tooloptions_testing::TFakePaperItem&>(*Papers->GetItem(TGUID{2})).Scale = 1.5f;
  box->DropDown();
  EXPECT_EQ(box->ScaleEdit()->Value(), 150) << "the paper's scale in percent";
  box->ScaleEdit()->SetValue(75);
  // One edit gives one adjustment of the library.
  EXPECT_EQ(Papers->Adjusts, 1);
  EXPECT_FLOAT_EQ(Papers->GetItem(TGUID{2})->GetScale(), 0.75f);
  box->CloseDropDown();
  EXPECT_EQ(Library->A->Writes, 0) << "the paper is the library's, not the variant's";
}

// Runs the picture test once for each style, dark and light.
class BrushGalleryTest : public BrushTest, public ::testing::WithParamInterface<TQDLFMXStyleType> {};

TEST_P(BrushGalleryTest, KeepsAPictureOfThePaletteWithEverySectionOpen) {
  SetMainThread();
  SetStyleType(GetParam());
  Library->A->Settings.General_BrushType = PaintCoreTypeID::HairyBrush;
  Library->A->Settings.Impasto_DrawTo = TPaintCoreImpastoDrawTo::ColorAndDepth;
  // The glyph images are initialised before the palette's controls are made.
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  shared.Initialize();
  TBrushPresetServices services;
  services.Preview = std::make_shared<tooloptions_testing::TShadePreview>();
  services.Captured = std::make_shared<tooloptions_testing::TFakeCapturedLibrary>(Messenger);
  services.Papers = std::make_shared<tooloptions_testing::TFakePaperLibrary>(Messenger);
  services.SelectorHelper = std::make_shared<tooloptions_testing::TFakeSelectorHelper>();
  TBrushFrame palette(Messenger, Helper, Types, Methods, nullptr, nullptr,
                      [&services](TBrushPresetPicker Picker, QWidget* Parent, std::function<void()>& Refresh) {
                        return MakeBrushPickerRow(services, Picker, Parent, Refresh);
                      });
  // Tall enough that every open section shows without scrolling.
  palette.resize(320, 2400);
  // Shown, so the palette lays out its sections and renders previews.
  palette.show();
  ASSERT_TRUE(WaitServingFor([&] { return palette.PreviewsShown() >= 1; }, std::chrono::seconds(20)));
  // UpdateControls leads to a second preview. Waiting for it means the picture holds a finished
  // preview of the settings set above.
  palette.UpdateControls();
  ASSERT_TRUE(WaitServingFor([&] { return palette.PreviewsShown() >= 2; }, std::chrono::seconds(20)));
  // Every section must be visible before the grab, so the picture holds all of them open.
  for (TBrushSectionFrame* section : palette.Sections()) EXPECT_TRUE(section->isVisible());
  QCoreApplication::processEvents();
  const QImage picture = palette.grab().toImage();
  // The folder comes from the VELVORIN_ARTIFACT_DIR macro, and mkpath makes it when it is absent.
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  const QString style = GetParam() == TQDLFMXStyleType::Dark ? QStringLiteral("dark") : QStringLiteral("light");
  // The file name carries the style and the Qt platform, so runs with other styles or platforms
  // keep separate pictures.
  const QString name = folder + QStringLiteral("/brush-palette-%1-%2").arg(style, QGuiApplication::platformName());
  EXPECT_TRUE(picture.save(name + QStringLiteral(".png")));
  // The same in three parts, each readable at full size.
  const int part = (picture.height() + 2) / 3;
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(picture.copy(0, i * part, picture.width(), part).save(name + QStringLiteral("-part%1.png").arg(i + 1)));
  // The style is set back to light, so later tests do not inherit dark.
  SetStyleType(TQDLFMXStyleType::Light);
}

INSTANTIATE_TEST_SUITE_P(Styles, BrushGalleryTest, ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light));

}  // namespace
}  // namespace velvorin::brush_testing

namespace velvorin::brush_testing {
namespace {

using BrushPreviewPaintTest = DocumentTest;

// Paints a size 12 stroke straight through the engine, with no palette and no worker thread.
TEST_F(BrushPreviewPaintTest, PaintsAStrokeAcrossAWhitePage) {
  TPaintCore engine;
  engine.Initialize();
  TBrushPreviewRequest request;
  request.Settings.Size_Size = 12;
  const QImage picture = TBrushPreview::Paint(engine, request);
  ASSERT_EQ(picture.size(), QSize(240, 64));
  int dark = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
  // More than 960 dark pixels, that is four for each of the 240 columns on average.
  EXPECT_GT(dark, 240 * 4) << "a stroke from side to side";
  // A corner pixel stays pure white, away from the stroke.
  EXPECT_EQ(qGray(picture.pixel(1, 1)), 255) << "on a white page";
}

// A brush that clones (colour, or as its method) paints the built-in picture's colours
// rather than nothing: the palette's preview has a clone source of its own.
TEST_F(BrushPreviewPaintTest, ACloningBrushPaintsFromTheBuiltInPicture) {
  TPaintCore engine;
  engine.Initialize();
  // Runs twice: once with Clone Color on, once with the Clone method.
  for (const bool method : {false, true}) {
    SCOPED_TRACE(method ? "the Clone method" : "Clone Color");
    TBrushPreviewRequest request;
    request.Settings.Size_Size = 12;
    if (method)
      request.Settings.General_BrushMethod = PaintCoreMethodID::Clone;
    else
      request.Settings.Color_Clone = 1;
    const QImage picture = TBrushPreview::Paint(engine, request);
    int bluish = 0, dark = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb c = picture.pixel(x, y);
        // A pixel counts as bluish when its blue exceeds its red by more than 40.
        bluish += qBlue(c) > qRed(c) + 40;
        dark += qGray(c) < 40;
      }
    EXPECT_GT(bluish, 240) << "the picture's sky along the stroke";
    EXPECT_EQ(dark, 0) << "not the foreground's black";
  }
}

}  // namespace
}  // namespace velvorin::brush_testing

namespace velvorin::brush_testing {
namespace {

// Making the palette sets up every control's range: nothing of that reaches the variant.
TEST_F(BrushTest, MakingThePaletteWritesNothingToTheVariant) {
  SetMainThread();
  const TPaintCoreBrushSettings before = Library->A->Settings;
  TBrushFrame palette(Messenger, Helper, Types, Methods);
  // Sections must exist, so every control and its range was made before the check.
  ASSERT_FALSE(palette.Sections().empty());
  EXPECT_EQ(Library->A->Writes, 0);
  // memcmp compares the whole record byte for byte, so it catches any field that changed, not only
  // the fields in the table.
  EXPECT_EQ(std::memcmp(&before, &Library->A->Settings, sizeof before), 0);
}

}  // namespace
}  // namespace velvorin::brush_testing

namespace velvorin::brush_testing {
namespace {

// With no menu services set, the default-variant rows go straight to the library with the active
// variant's id.
TEST_F(BrushPaletteTest, TheMenuSavesAndRestoresTheActiveVariant) {
  ASSERT_NE(Palette->Menu(), nullptr);
  Palette->Menu()->findChild<QAction*>("MenuSetDefaultVariant")->trigger();
  Palette->Menu()->findChild<QAction*>("MenuRestoreVariant")->trigger();
  EXPECT_EQ(Library->Saved, std::vector<TGUID>{Library->A->Id()});
  EXPECT_EQ(Library->Restored, std::vector<TGUID>{Library->A->Id()});
  // With no active variant, SaveVariant saves nothing, so Saved keeps its one entry.
  Library->Active = TGUID{};
  Palette->SaveVariant();
  EXPECT_EQ(Library->Saved.size(), 1u) << "nothing without an active variant";
}

// Every setting changed in the palette survives the variant's definition file: what the
// library writes when the variant is saved reads back equal, byte for byte.
TEST_F(BrushPaletteTest, AVariantChangedInThePaletteReadsBackEqualFromItsDefinition) {
  // Every value row is set to its Max and every invert flag is turned on, so nearly all fields
  // leave their defaults.
  for (TBrushSectionFrame* frame : Palette->Sections()) {
    TBrushSectionModel& model = frame->Model();
    for (size_t i = 0; i < model.RowCount(); ++i) {
      const TBrushSettingField* field = model.Field(i);
      const TBrushSectionRow& row = model.Row(i);
      if (!field || row.Kind == TBrushRowKind::Type || row.Kind == TBrushRowKind::Method ||
          row.Kind == TBrushRowKind::Category)
        continue;
      // A value other than the default: the highest.
      Operate(*frame, i, field->Max);
      if (const TBrushSettingField* invert = model.InvertField(i)) {
        Enable(frame->InvertBox(i), frame);
        frame->InvertBox(i)->click();
      }
    }
  }
  // Type, method and category come after the loop. A method change resets the category, so
  // category 3 is set last.
  Operate(*Palette->Section("General"), 0, Types->IDToIndex(PaintCoreTypeID::HairyBrush));
  Operate(*Palette->Section("General"), 1, Methods->IDToIndex(PaintCoreMethodID::Smear));
  Operate(*Palette->Section("General"), 2, 3);
  const TPaintCoreBrushSettings edited = Library->A->Settings;
  const TPaintCoreBrushSettings defaults = DefaultBrushSettings();
  // The edited record must differ from the defaults, or a round trip through the file would prove
  // nothing.
  ASSERT_NE(std::memcmp(&edited, &defaults, sizeof edited), 0);

  const std::string file = ::testing::TempDir() + "/Edited.xml";
  // The writer is given the variant's input and presets along with the edited settings. The reader
  // then reads the settings back from that same file.
  TBrushVariantXMLWriter(file).WriteFile(Library->A->Id(), "Edited", Library->A->Input, Library->A->Presets, edited);
  std::ifstream in(file, std::ios::binary);
  TBrushVariantXMLReader reader(in);
  ASSERT_TRUE(reader.ReadFile());
  const TPaintCoreBrushSettings read = reader.Settings();
  // Field by field first, so a failure names its field. The memcmp then covers bytes the table
  // does not name.
  for (const TBrushSettingField& field : BrushSettingFields())
    EXPECT_EQ(field.Get(read), field.Get(edited)) << field.Field;
  EXPECT_EQ(std::memcmp(&read, &edited, sizeof edited), 0);
}

// Recording stand-ins for the preset operations the palette's menu reaches.
struct TMenuRecord {
  std::vector<std::string> Calls;
  bool CanCaptureBrush = true, CanCaptureStamp = true, CanSave = true;
  TGUID AskedCanSave;
};

// Captured helper whose CanCapture answers from the record and whose Capture and Generate only
// log.
class TRecordingCaptured : public IPresetManagerCapturedHelper {
 public:
  explicit TRecordingCaptured(TMenuRecord& Record) : FRecord(Record) {}
  bool CanRename(const TGUID&) override { return true; }
  bool CanDelete(const TGUID&) override { return true; }
  void Rename(const TGUID&) override {}
  void Delete(const TGUID&) override {}
  void Arrange(const TGUID&, TPresetLibraryArrangePosition) override {}
  bool CanCapture() override { return FRecord.CanCaptureBrush; }
  void Capture() override { FRecord.Calls.push_back("CaptureBrush"); }
  void Generate() override { FRecord.Calls.push_back("Generate"); }

 private:
  TMenuRecord& FRecord;
};

// Image stamp helper whose CanCapture answers from the record and whose Capture only logs.
class TRecordingImagestamp : public IPresetManagerImagestampHelper {
 public:
  explicit TRecordingImagestamp(TMenuRecord& Record) : FRecord(Record) {}
  bool CanRename(const TGUID&) override { return true; }
  bool CanDelete(const TGUID&) override { return true; }
  void Rename(const TGUID&) override {}
  void Delete(const TGUID&) override {}
  void Arrange(const TGUID&, TPresetLibraryArrangePosition) override {}
  bool CanCapture() override { return FRecord.CanCaptureStamp; }
  void Capture() override { FRecord.Calls.push_back("CaptureImagestamp"); }

 private:
  TMenuRecord& FRecord;
};

// Brushes helper that logs the default and save-as calls and answers CanSave from the record.
class TRecordingBrushes : public IPresetManagerBrushesHelper {
 public:
  TRecordingBrushes(TMenuRecord& Record, TGUID Expected) : FRecord(Record), FExpected(Expected) {}
  bool CanRename(const TGUID&) override { return true; }
  bool CanDelete(const TGUID&) override { return true; }
  bool CanSave(const TGUID& Id) override {
    // Keeps the id that was asked about, so a test can check it was the active variant's.
    FRecord.AskedCanSave = Id;
    return FRecord.CanSave;
  }
  void RenameCategory(const TGUID&) override {}
  void RenameVariant(const TGUID&) override {}
  void DeleteCategory(const TGUID&) override {}
  void DeleteVariant(const TGUID&) override {}
  void SetDefaultVariant(const TGUID& Id) override { Record("SetDefaultVariant", Id); }
  void RestoreDefaultVariant(const TGUID& Id) override { Record("RestoreDefaultVariant", Id); }
  void RestoreAllDefaultVariants() override {}
  void MoveVariant(const TGUID&) override {}
  void SaveVariantAs(const TGUID& Id) override { Record("SaveVariantAs", Id); }
  void ArrangeCategory(const TGUID&, TBrushLibraryArrangePosition) override {}
  void ArrangeVariant(const TGUID&, TBrushLibraryArrangePosition) override {}

 private:
  // A call for any variant but the active one is recorded as such.
  void Record(const std::string& Name, const TGUID& Id) {
    FRecord.Calls.push_back(Id == FExpected ? Name : Name + " of another variant");
  }
  TMenuRecord& FRecord;
  TGUID FExpected;
};

// Custom palettes helper that logs only adding a command by action, as "AddSelectBrush" for the
// select-brush action and "AddOther" for any other.
class TRecordingCustomPalettes : public IManageCustomPalettesHelper {
 public:
  explicit TRecordingCustomPalettes(TMenuRecord& Record) : FRecord(Record) {}
  bool NewPalette() override { return false; }
  bool RenamePalette(ICustomPalette&) override { return false; }
  bool DeletePalette(ICustomPalette&) override { return false; }
  bool AddCommand(ICustomPalette&) override { return false; }
  bool AddCommand(TCustomPaletteAction Action) override {
    FRecord.Calls.push_back(Action == TCustomPaletteAction::SelectBrush ? "AddSelectBrush" : "AddOther");
    return true;
  }
  bool RemoveCommand(ICustomPalette&) override { return false; }

 private:
  TMenuRecord& FRecord;
};

// Command factory that logs each executed command's name, marked when a parameter came with it.
class TRecordingCommands : public TImmediateCommandFactory {
 public:
  using TImmediateCommandFactory::Execute;
  explicit TRecordingCommands(TMenuRecord& Record) : FRecord(Record) {}
  // The using declaration above keeps the base's other Execute overloads visible, since declaring
  // this one would otherwise hide them.
  void Execute(const std::string& Name, std::unique_ptr<TCommandParameter> Parameter, TCommandOptions) override {
    FRecord.Calls.push_back(Name + (Parameter ? " with a parameter" : ""));
  }

 private:
  TMenuRecord& FRecord;
};

// Palette fixture whose menu reaches the recording services, all of them logging into Record.
class BrushPaletteMenuTest : public BrushPaletteTest {
 protected:
  void SetUp() override {
    BrushPaletteTest::SetUp();
    Commands = std::make_shared<TRecordingCommands>(Record);
    TBrushPaletteMenuServices services;
    services.Commands = Commands;
    services.Captured = std::make_shared<TRecordingCaptured>(Record);
    services.Imagestamp = std::make_shared<TRecordingImagestamp>(Record);
    // The variant active at set-up is the one every variant call is expected for.
    services.Brushes = std::make_shared<TRecordingBrushes>(Record, Library->Active);
    services.CustomPalettes = std::make_shared<TRecordingCustomPalettes>(Record);
    Palette->SetMenuServices(std::move(services));
  }
  // Finds a menu row by its object name.
  QAction* Row(const char* Key) const { return Palette->Menu()->findChild<QAction*>(QString::fromUtf8(Key)); }
  // What the menu shows as it opens.
  void Open() { emit Palette->Menu()->aboutToShow(); }

  TMenuRecord Record;
  std::shared_ptr<TRecordingCommands> Commands;
};

TEST_F(BrushPaletteMenuTest, ListsTheCaptureAndVariantRowsInOrder) {
  std::vector<QString> rows;
  // Separators are listed as "-", so the row order and the grouping are checked together.
  for (QAction* action : Palette->Menu()->actions())
    rows.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
  const std::vector<QString> expected{"Capture Brush...",        "Capture Imagestamp...",   "-",
                                      "Save Variant...",         "Variant as Command...",   "-",
                                      "Set Default Variant...",  "Restore Default Variant", "-",
                                      "Preset Manager..."};
  EXPECT_EQ(rows, expected);
}

// Each row calls its service once, with the variant active when it is chosen.
TEST_F(BrushPaletteMenuTest, EachRowCallsItsServiceForTheActiveVariant) {
  const struct {
    const char* Row;
    std::string Call;
  } cases[] = {{"MenuCaptureBrush", "CaptureBrush"},
               {"MenuCaptureImagestamp", "CaptureImagestamp"},
               {"MenuSaveVariant", "SaveVariantAs"},
               {"MenuVariantAsCommand", "AddSelectBrush"},
               {"MenuSetDefaultVariant", "SetDefaultVariant"},
               {"MenuRestoreVariant", "RestoreDefaultVariant"},
               {"MenuPresetManager", "ShowPresetManager"}};
  // Opened once, so the rows are enabled as the services answer; every Can answer is true by
  // default.
  Open();
  for (const auto& c : cases) {
    // Cleared for each row, so each row must produce exactly its one call.
    Record.Calls.clear();
    ASSERT_NE(Row(c.Row), nullptr) << c.Row;
    Row(c.Row)->trigger();
    EXPECT_EQ(Record.Calls, std::vector<std::string>{c.Call}) << c.Row;
  }
  // With services set, the default-variant rows go to the brushes helper, so the library records
  // nothing.
  EXPECT_TRUE(Library->Saved.empty() && Library->Restored.empty()) << "the services, not the library";
}

// The enabled state is asked anew each time the menu opens, checked with every answer false and
// then true.
TEST_F(BrushPaletteMenuTest, RowsAreEnabledAsTheServicesAnswerWhenTheMenuOpens) {
  for (const bool can : {false, true}) {
    Record.CanCaptureBrush = Record.CanCaptureStamp = Record.CanSave = can;
    Open();
    EXPECT_EQ(Row("MenuCaptureBrush")->isEnabled(), can);
    EXPECT_EQ(Row("MenuCaptureImagestamp")->isEnabled(), can);
    // The set-default row follows CanSave, which is asked with the active variant's id.
    EXPECT_EQ(Row("MenuSetDefaultVariant")->isEnabled(), can);
    EXPECT_EQ(Record.AskedCanSave, Library->Active);
    for (const char* always : {"MenuSaveVariant", "MenuVariantAsCommand", "MenuRestoreVariant", "MenuPresetManager"})
      EXPECT_TRUE(Row(always)->isEnabled()) << always;
  }
}

// The actions run through the command factory: while the program is blocked they do not run.
TEST_F(BrushPaletteMenuTest, ActionsGoThroughTheCommandFactoryAndNothingRunsWhileBlocked) {
  // With the factory blocked, both triggers reach it as requests, but no command runs, so nothing
  // is logged.
  Commands->Blocked = true;
  Row("MenuCaptureBrush")->trigger();
  Row("MenuSaveVariant")->trigger();
  EXPECT_TRUE(Record.Calls.empty());
  EXPECT_EQ(Commands->Requests, 2);
}

// The sections are made when the palette first shows: folds the session loaded before
// then are kept, apply to the sections made, and are saved the same either way.
TEST_F(BrushPaletteTest, SectionsAreMadeWhenThePaletteFirstShowsWithTheSessionsFolds) {
  ASSERT_FALSE(Palette->SectionsMade());
  EXPECT_EQ(Palette->findChild<QWidget*>(QStringLiteral("BrushSizeEdit")), nullptr);
  // The session folds the Size and Grain sections.
  TSessionValues values{{"Brush.Folded", "Size,Grain"}};
  ASSERT_TRUE(Palette->LoadSession(&values));
  EXPECT_FALSE(Palette->SectionOpen("Size"));
  EXPECT_TRUE(Palette->SectionOpen("Impasto"));
  // A name that matches no section reads as not open.
  EXPECT_FALSE(Palette->SectionOpen("NoSuchSection"));
  TSessionValues before;
  ASSERT_TRUE(Palette->SaveSession(&before));
  EXPECT_EQ(before["Brush.Folded"], "Size,Grain");
  // Loading and saving the session did not make the sections.
  ASSERT_FALSE(Palette->SectionsMade());

  // Showing the palette makes the sections and applies the folds kept from the session.
  Palette->show();
  ASSERT_TRUE(Palette->SectionsMade());
  EXPECT_NE(Palette->findChild<QWidget*>(QStringLiteral("BrushSizeEdit")), nullptr);
  EXPECT_FALSE(Palette->Section("Size")->isVisible()) << "folded";
  EXPECT_FALSE(Palette->Section("Grain")->isVisible()) << "folded";
  EXPECT_TRUE(Palette->Section("Impasto")->isVisible());
  TSessionValues after;
  ASSERT_TRUE(Palette->SaveSession(&after));
  EXPECT_EQ(after["Brush.Folded"], before["Brush.Folded"]);
  // Opening a folded section shows it.
  Palette->SetSectionOpen("Size", true);
  EXPECT_TRUE(Palette->Section("Size")->isVisible());
}

// The style is kept in the session by name. Its minimum width is 330 for Default and 230 for
// Compact.
TEST_F(BrushPaletteTest, TheStyleIsKeptAndReadInAnyLetterCase) {
  TSessionValues values;
  ASSERT_TRUE(Palette->SaveSession(&values));
  EXPECT_EQ(values["Brush.Style"], "Default");
  EXPECT_EQ(Palette->MinSize().x(), 330);

  // A lower-case name still reads as Compact and is saved back with its own capitals.
  values["Brush.Style"] = "compact";
  ASSERT_TRUE(Palette->LoadSession(&values));
  EXPECT_EQ(Palette->Style(), TBrushFrameStyle::Compact);
  EXPECT_EQ(Palette->MinSize().x(), 230);
  ASSERT_TRUE(Palette->SaveSession(&values));
  EXPECT_EQ(values["Brush.Style"], "Compact");

  // An unknown name loads without failing and leaves the style as it was.
  values["Brush.Style"] = "Wide";
  EXPECT_TRUE(Palette->LoadSession(&values)) << "a name of no style is no failure";
  EXPECT_EQ(Palette->Style(), TBrushFrameStyle::Compact) << "and keeps the style";
  values["Brush.Style"] = "DEFAULT";
  ASSERT_TRUE(Palette->LoadSession(&values));
  EXPECT_EQ(Palette->Style(), TBrushFrameStyle::Default);
}

}  // namespace
}  // namespace velvorin::brush_testing
