// The undo step of a filter call: committed only when something was stored, put back
// after a failed full-preview call, and the host's text layer conversion.
#include <gtest/gtest.h>

#include "document/history/History.h"
#include "document/history/PixelLayerData.h"
#include "document/history/tests/DocumentState.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/host/PluginHostSelection.h"
#include "pluginhost/host/PluginHostSession.h"
#include "pluginhost/host/PluginHostUndo.h"
#include "pluginhost/host/tests/PluginHostFakes.h"
#include "tessel/BitmapHelper.h"
#include "tessel/Selection.h"

namespace velvorin {
namespace {

// Each test gets a history document with one pixel layer painted 0xFF112233 over 100 by 80 pixels,
// plus a session and undo bound to a bare plug-in interface.
class PluginHostUndoTest : public history_testing::HistoryDocumentTest {
 protected:
  TPluginInterface Interface;
  std::shared_ptr<TPluginHostSession> Session = std::make_shared<TPluginHostSession>();
  std::shared_ptr<TPluginHostUndo> Undo = std::make_shared<TPluginHostUndo>(Session);
  TPixelLayer* Layer = nullptr;

  void SetUp() override {
    HistoryDocumentTest::SetUp();
    // Binds the session to Interface, so the entries that AddEntry puts in its registry are found
    // by name.
    Session->Initialize(&Interface);
    Layer = AddPixel("Layer");
    Paint(Layer, 0, 0, 100, 80, 0xFF112233u);
  }
  void AddEntry(const std::string& Name, TPluginProperties Properties) {
    auto item = std::make_unique<TPluginRegistryItem>(Name, "/x.plg", TPluginKind::Filter, Properties,
                                                      TPluginSelectors{}, AllPluginColorModes(), TPluginFeatures{},
                                                      MakeFilterEntries("", Name));
    Interface.Registry().Add(item);
  }
  // What a block does before it writes: store the layer, then change it.
  void FilterWrites() {
    // Needs an undo item, which exists only when the session was set up with CreateUndo and
    // BeginAdd has run. It stores the layer and marks the step changed before painting white, so
    // undoing brings back 0xFF112233.
    ASSERT_NE(Undo->GetItem(), nullptr);
    Undo->GetItem()->Data<THistoryItemPixelLayerDataData>(THistoryItemData::PixelLayerData).Push(Layer);
    Undo->Changed();
    Paint(Layer, 0, 0, 100, 80, 0xFFFFFFFFu);
  }
  uint32_t PixelAt(int32_t X, int32_t Y) {
    uint32_t pixel = 0;
    TTesselBitmapHelper::GetPixel(*Layer->Pixel(), X, Y, &pixel);
    return pixel;
  }
  // Counts the entries in the document's history, used to see whether a call added an undo step.
  int32_t Entries() { return Doc->History()->EntryCount(); }
};

// Without CreateUndo, BeginAdd prepares no item, and even Changed followed by a committing
// BeginEnd adds no history entry.
TEST_F(PluginHostUndoTest, WithoutCreateUndoNoStepIsPrepared) {
  Session->Setup("F", "Filter", "", "", {});
  Undo->BeginAdd(D());
  EXPECT_EQ(Undo->GetItem(), nullptr);
  Undo->Changed();
  const int32_t before = Entries();
  Undo->BeginEnd(true);
  EXPECT_EQ(Entries(), before);
}

// A commit with stored data adds exactly one entry and drops the item. Stepping back restores the
// original pixel.
TEST_F(PluginHostUndoTest, SuccessfulCallWithStoredDataAddsOneEntry) {
  Session->Setup("F", "Filter", "", "", {TPluginHostApplyOption::CreateUndo});
  const int32_t before = Entries();
  Undo->BeginAdd(D());
  FilterWrites();
  Undo->BeginEnd(true);
  EXPECT_EQ(Entries(), before + 1);
  EXPECT_EQ(Undo->GetItem(), nullptr);
  THistoryItemRestoreOptions options;
  ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_EQ(PixelAt(5, 5), 0xFF112233u);
}

// Committing when nothing was stored adds no entry.
TEST_F(PluginHostUndoTest, SuccessfulCallThatStoredNothingAddsNoEntry) {
  Session->Setup("F", "Filter", "", "", {TPluginHostApplyOption::CreateUndo});
  const int32_t before = Entries();
  Undo->BeginAdd(D());
  Undo->BeginEnd(true);
  EXPECT_EQ(Entries(), before);
}

// Both entries write and then fail, and neither adds an entry. Only the FullPreview entry gets its
// pixels back and is flagged DocumentReset; PLAIN keeps the white it painted.
TEST_F(PluginHostUndoTest, FailedFullPreviewCallGetsItsPixelsBack) {
  AddEntry("FULL", TPluginProperties{TPluginProperty::FullPreview});
  AddEntry("PLAIN", TPluginProperties{});
  for (const char* name : {"FULL", "PLAIN"}) {
    // Repainting at the start of each pass makes both cases start from the same pixels.
    Paint(Layer, 0, 0, 100, 80, 0xFF112233u);
    Session->Setup(name, "Filter", "", "", {TPluginHostApplyOption::CreateUndo});
    const int32_t before = Entries();
    Undo->BeginAdd(D());
    FilterWrites();
    Undo->BeginEnd(false);
    EXPECT_EQ(Entries(), before) << name;
    const bool full = std::string(name) == "FULL";
    EXPECT_EQ(PixelAt(5, 5), full ? 0xFF112233u : 0xFFFFFFFFu) << name;
    EXPECT_EQ(Session->GetDetails().Contains(TPluginHostApplyDetail::DocumentReset), full) << name;
  }
}

// Once DocumentResized is recorded, Apply does nothing, whether it gets a document or null, so
// SelectionApplied stays unset.
TEST_F(PluginHostUndoTest, SelectionApplyIsSkippedWhenTheDocumentWasResized) {
  auto selection = std::make_shared<TPluginHostSelection>(Session, Undo);
  Session->Setup("F", "Filter", "", "",
                 {TPluginHostApplyOption::CreateUndo, TPluginHostApplyOption::ApplySelection});
  Undo->BeginAdd(D());
  Session->AddDetail(TPluginHostApplyDetail::DocumentResized);
  selection->Apply(D(), true);
  selection->Apply(nullptr, true);
  EXPECT_FALSE(Session->GetDetails().Contains(TPluginHostApplyDetail::SelectionApplied));
  Undo->BeginEnd(false);
}

TEST_F(PluginHostUndoTest, FilterResultStaysInsideTheSelectionOnly) {
  TTesselSelection* selection = Doc->Data()->Selection();
  selection->CreateMask(20, 10, 40, 30);  // document rectangle (30, 40) to (50, 50)
  // The first block of the mask is fully selected and the next one half selected (128). Pixel (35,
  // 45) falls in the first block and (45, 45) in the second.
  TTesselBitmapHelper::FillRectGray8(*selection->Mask(), 0, 0, 10, 10, 255);
  TTesselBitmapHelper::FillRectGray8(*selection->Mask(), 10, 0, 20, 10, 128);
  selection->MaskChanged();
  auto apply = std::make_shared<TPluginHostSelection>(Session, Undo);
  Session->Setup("F", "Filter", "", "", {TPluginHostApplyOption::CreateUndo, TPluginHostApplyOption::ApplySelection});
  Undo->BeginAdd(D());
  FilterWrites();
  apply->Apply(D(), true);
  EXPECT_TRUE(Session->GetDetails().Contains(TPluginHostApplyDetail::SelectionApplied));
  EXPECT_EQ(PixelAt(35, 45), 0xFFFFFFFFu);  // fully selected: the filter result
  EXPECT_EQ(PixelAt(5, 5), 0xFF112233u);    // outside: as before the call
  EXPECT_EQ(PixelAt(60, 45), 0xFF112233u);
  // Half selected: halfway between, rounded.
  const uint32_t half = PixelAt(45, 45);
  // The old value 0x33 is weighted 127 and the filter's 0xFF is weighted 128, out of 255, with 127
  // added to round: (51×127 + 255×128 + 127) / 255 = 39244 / 255, which is 153.
  EXPECT_EQ(half & 0xFF, (0x33u * 127 + 0xFFu * 128 + 127) / 255);
  // Both inputs have alpha 0xFF, so the blend keeps it.
  EXPECT_EQ(half >> 24, 0xFFu);
  Undo->BeginEnd(true);
}

// Which entries accept the document's active layer.
TEST_F(PluginHostUndoTest, SupportsDocumentFollowsFeaturesAndColorModes) {
  // Uses a complete host with its own interface and registry, separate from the fixture's
  // Interface.
  testing::TPluginHostParts parts;
  parts.Host->Initialize();
  TPluginRegistry& registry = parts.Host->GetInterface()->Registry();
  const auto add = [&](const std::string& Name, TPluginFeatures Features, TPluginColorModes Modes) {
    auto item = std::make_unique<TPluginRegistryItem>(Name, "/x.plg", TPluginKind::FileSave, TPluginProperties{},
                                                      TPluginSelectors{}, Modes, Features, TPluginEntries{});
    registry.Add(item);
  };
  add("NOFEATURES", {}, {});
  add("RGBA8", {TPluginFeature::PixelLayers}, {TPluginColorMode::RGBA8});
  add("IMPASTO", {TPluginFeature::PixelLayers}, {TPluginColorMode::RGBAImpasto8});
  add("GROUPS", {TPluginFeature::PixelLayers, TPluginFeature::GroupLayers}, AllPluginColorModes());
  // A null document or an unknown name is refused. An entry with no features and no colour modes
  // still accepts the pixel layer.
  EXPECT_FALSE(parts.Host->SupportsDocument("NOFEATURES", nullptr));
  EXPECT_FALSE(parts.Host->SupportsDocument("MISSING", D()));
  EXPECT_TRUE(parts.Host->SupportsDocument("NOFEATURES", D()));
  EXPECT_TRUE(parts.Host->SupportsDocument("RGBA8", D()));  // the fixture's RGBA8 layer
  testing::TPluginLogCapture log;
  // The IMPASTO entry lists only an impasto mode, so the plain RGBA8 layer is refused and one
  // warning is logged.
  EXPECT_FALSE(parts.Host->SupportsDocument("IMPASTO", D()));
  EXPECT_EQ(log.Count(TTesselLoggerSeverity::Warning, "Active layer color mode is not supportedd by plugin IMPASTO"), 1);
  // Once the group is added it is the active layer, so RGBA8, which lacks GroupLayers, is refused.
  // NOFEATURES and GROUPS still accept the document.
  ASSERT_TRUE(Doc->Layer()->NewGroup("Group", TLayerColor::Default(), false, -1));
  EXPECT_TRUE(parts.Host->SupportsDocument("NOFEATURES", D()));
  EXPECT_FALSE(parts.Host->SupportsDocument("RGBA8", D()));
  EXPECT_EQ(log.Count(TTesselLoggerSeverity::Warning, "Active group layer is not supportedd by plugin RGBA8"), 1);
  EXPECT_TRUE(parts.Host->SupportsDocument("GROUPS", D()));
}

// The host turns an active text layer into pixels for the filter; the undo step, or a
// failed call at once, makes it text again. The entries are the program's own
// functions, called without the floating-point guard.
TEST_F(PluginHostUndoTest, TextLayerIsConvertedForTheFilterAndComesBack) {
  // Uses a complete host, because ApplyFilter performs the text conversion, the undo step and the
  // call together.
  testing::TPluginHostParts parts;
  parts.Host->Initialize();
  const auto add = [&](const std::string& Name, TPLGMain Func) {
    auto item = std::make_unique<TPluginRegistryItem>(Name, Func, TPluginKind::Filter,
                                                      TPluginProperties{TPluginProperty::Internal},
                                                      TPluginSelectors{}, AllPluginColorModes(), TPluginFeatures{},
                                                      MakeFilterEntries("", Name));
    parts.Host->GetInterface()->Registry().Add(item);
  };
  // Capture-free lambdas convert to the plain TPLGMain function pointer the registry item takes.
  add("SUCCEEDS", [](const char*, uint32_t, void*) -> int32_t { return PLG_RESULT_OK; });
  add("FAILS", [](const char*, uint32_t, void*) -> int32_t { return PLG_RESULT_FAILED; });
  const TPluginHostApplyOptions options{TPluginHostApplyOption::CreateUndo, TPluginHostApplyOption::ConvertTextLayer};
  ASSERT_TRUE(Doc->Layer()->NewText("Text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1));
  TPixelLayer* text = Doc->Layer()->Active();
  ASSERT_EQ(text->Style(), TLayerStyle::Text);

  // The failing call reports false, and the layer is made text again at once.
  TPluginHostApplyResult result = parts.Host->ApplyFilter(D(), "FAILS", options);
  EXPECT_FALSE(result.Result);
  EXPECT_EQ(Doc->Layer()->Active()->Style(), TLayerStyle::Text);

  const int32_t before = Entries();
  // The successful call leaves a pixel layer, adds one history entry and reports UndoChanged.
  // Stepping back restores the text layer.
  result = parts.Host->ApplyFilter(D(), "SUCCEEDS", options);
  EXPECT_TRUE(result.Result);
  EXPECT_TRUE(result.Details.Contains(TPluginHostApplyDetail::UndoChanged));
  EXPECT_EQ(Doc->Layer()->Active()->Style(), TLayerStyle::Pixel);
  EXPECT_EQ(Entries(), before + 1);
  THistoryItemRestoreOptions restore;
  ASSERT_TRUE(Doc->History()->StepBack(restore));
  EXPECT_EQ(Doc->Layer()->Active()->Style(), TLayerStyle::Text);
}

}  // namespace
}  // namespace velvorin
