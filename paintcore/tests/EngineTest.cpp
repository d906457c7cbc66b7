// The stroke pipeline: start, paint, stop, cancel, the painting lock and failures.
#include <atomic>
#include <chrono>
#include <thread>

#include "paintcore/BrushOperators.h"
#include "paintcore/Undo.h"
#include "paintcore/tests/PaintTestSupport.h"

namespace velvorin::paint_testing {
namespace {

using EngineTest = PaintCoreTest;

// Starts and stops a stroke on another thread; true when both succeeded.
bool StrokeOnAnotherThread(TPaintCore& Engine, const TPaintCorePaintSettings& S) {
  // The thread writes ok and join() runs before it is read, so a plain bool is enough. Because of
  // the &&, StopPainting is only tried when StartPainting succeeded.
  bool ok = false;
  std::thread t([&] { ok = Engine.StartPainting(S, Sample(10, 10)) && Engine.StopPainting(Sample(10, 10)); });
  t.join();
  return ok;
}

// Checks lookup by ID. Type 0 and method 3 come back carrying their own IDs, and method 9 is
// unknown and yields nullptr.
TEST_F(EngineTest, OperatorsFindTypesAndMethodsById) {
  EXPECT_EQ(Engine->BrushOperators().GetType(0)->ID(), 0);
  EXPECT_EQ(Engine->BrushOperators().GetMethod(3)->ID(), 3);
  EXPECT_EQ(Engine->BrushOperators().GetMethod(9), nullptr);
  // On the fixture's engine, Initialize is expected to throw EPaintCoreInvalidOperation.
  EXPECT_THROW(Engine->Initialize(), EPaintCoreInvalidOperation);
  // An operator collection built with nullptr reports zero types. Asking it for the Types() list
  // throws instead of returning an empty list.
  TPaintCoreBrushOperators fresh(nullptr);
  EXPECT_EQ(fresh.TypeCount(), 0);
  EXPECT_THROW(fresh.Types(), EPaintCoreInvalidOperation);
}

TEST_F(EngineTest, TextAndGroupLayersRefuseAStroke) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  // The test relies on the new text layer being the stroke's target. Since no stroke opens,
  // PaintTo and StopPainting fail as well.
  Doc->Layer()->NewText("Text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  EXPECT_FALSE(Engine->StartPainting(Settings(), Sample(10, 10)));
  EXPECT_FALSE(Engine->PaintTo(Sample(20, 10)));
  EXPECT_FALSE(Engine->StopPainting(Sample(20, 10)));
  // The same refusal applies to a group layer. IsPainting confirms that none of the refused starts
  // left a stroke open.
  Doc->Layer()->NewGroup("Group", TLayerColor::Default(), false, -1);
  EXPECT_FALSE(Engine->StartPainting(Settings(), Sample(10, 10)));
  EXPECT_FALSE(Engine->IsPainting());
}

TEST_F(EngineTest, CloneWithoutCloneDocumentNeverStarts) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  // Settings(Clone) selects the clone method while these settings name no clone document, so the
  // start is refused.
  EXPECT_FALSE(Engine->StartPainting(Settings(PaintCoreMethodID::Clone), Sample(10, 10)));
}

TEST_F(EngineTest, UnknownTypeOrMethodLeavesTheLockFree) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  TPaintCorePaintSettings s = Settings();
  // Brush type 8 is not one the operators know, and method 9 is the one that GetMethod(9) above
  // returns as nullptr.
  s.BrushSettings.General_BrushType = 8;
  EXPECT_FALSE(Engine->StartPainting(s, Sample(10, 10)));
  s = Settings(9);
  EXPECT_FALSE(Engine->StartPainting(s, Sample(10, 10)));
  // Had either refused start kept the painting lock, this start on another thread would wait or
  // fail. Its success shows the lock was released.
  EXPECT_TRUE(StrokeOnAnotherThread(*Engine, Settings()));
}

TEST_F(EngineTest, CancelEndsTheStrokeAtTheNextSample) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA16);
  // This hash of the untouched layer lets the test prove that a cancelled stroke leaves no pixels
  // behind.
  const uint64_t blank = Hash(layer->Pixel());
  int stopped = 0;
  // The counter shows that cancelling leads to exactly one stopped event, not zero and not two.
  Engine->SetOnPaintingStopped([&](TPaintCore&) { ++stopped; });
  const int32_t entries = Doc->History()->EntryCount();
  ASSERT_TRUE(Engine->StartPainting(Settings(), Sample(10, 10)));
  // The first cancel returns true and the second returns false, because a cancel is already
  // pending. The stroke itself only ends at the next sample.
  EXPECT_TRUE(Engine->CancelPainting());
  EXPECT_FALSE(Engine->CancelPainting());
  // This PaintTo returns true but paints nothing. It ends the stroke, fires the stopped event
  // once, and leaves both the layer hash and the history count unchanged.
  EXPECT_TRUE(Engine->PaintTo(Sample(100, 50)));
  EXPECT_EQ(stopped, 1);
  EXPECT_FALSE(Engine->IsPainting());
  EXPECT_EQ(Hash(layer->Pixel()), blank);
  EXPECT_EQ(Doc->History()->EntryCount(), entries);  // nothing painted, no entry
  // Once the cancelled stroke has ended, StopPainting and CancelPainting have nothing to act on
  // and both return false.
  EXPECT_FALSE(Engine->StopPainting(Sample(100, 50)));
  EXPECT_FALSE(Engine->CancelPainting());
}

TEST_F(EngineTest, SecondStopDoesNothing) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  ASSERT_TRUE(Engine->StartPainting(Settings(), Sample(10, 10)));
  ASSERT_TRUE(Engine->PaintTo(Sample(50, 10)));
  EXPECT_TRUE(Engine->StopPainting(Sample(50, 10)));
  // The count is taken after the first stop has written its entry, so any entry added by a second
  // stop would show.
  const int32_t entries = Doc->History()->EntryCount();
  EXPECT_FALSE(Engine->StopPainting(Sample(50, 10)));
  EXPECT_EQ(Doc->History()->EntryCount(), entries);
}

TEST_F(EngineTest, EventsComeAroundTheComponentsAndTheUndoEntry) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  int32_t entriesWhenStopped = -1;
  bool startedWithLayer = false;
  // The handler sees a layer in PaintData already, so the started event comes after the stroke's
  // components are prepared.
  Engine->SetOnPaintingStarted([&](TPaintCore& E) { startedWithLayer = E.PaintData().Layer() != nullptr; });
  // This count is recorded inside the stopped event. It matches `before`, which shows the event
  // fires before the undo entry is added.
  Engine->SetOnPaintingStopped([&](TPaintCore&) { entriesWhenStopped = Doc->History()->EntryCount(); });
  const int32_t before = Doc->History()->EntryCount();
  ASSERT_TRUE(Stroke(Settings(), {Sample(10, 10), Sample(60, 20)}));
  EXPECT_TRUE(startedWithLayer);
  EXPECT_EQ(entriesWhenStopped, before);
  // After the stroke, the history has grown by exactly one. The entry at EntryIndex, the newest
  // one, carries the caption "Stroke".
  EXPECT_EQ(Doc->History()->EntryCount(), before + 1);
  EXPECT_EQ(Doc->History()->Entries(Doc->History()->EntryIndex())->Caption(), "Stroke");
}

// The lock is not re-entrant: a second start on the stroke's own thread is refused
// instead of opening a stroke over the open one (or deadlocking).
TEST_F(EngineTest, SecondStartOnTheSameThreadIsRefused) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8);
  ASSERT_TRUE(Engine->StartPainting(Settings(), Sample(10, 50)));
  // The refused second start leaves the first stroke untouched, so painting and stopping still
  // work on it afterwards.
  EXPECT_FALSE(Engine->StartPainting(Settings(), Sample(100, 50)));
  EXPECT_TRUE(Engine->IsPainting());
  EXPECT_TRUE(Engine->PaintTo(Sample(60, 50)));
  EXPECT_TRUE(Engine->StopPainting(Sample(60, 50)));
  // x = 40 lies between the stroke's start (10) and end (60) on row 50. It must have been painted
  // by the stroke that survived the refused start.
  EXPECT_GT(PixelAt<TColorRGBA8>(layer->Pixel(), 40, 50).A, 0);
}

TEST_F(EngineTest, OnlyTheOwningThreadPaintsOrStops) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  ASSERT_TRUE(Engine->StartPainting(Settings(), Sample(10, 50)));
  // Both flags start as true, so a false after join proves the calls ran and returned false.
  bool painted = true, stopped = true;
  // On a thread that does not own the stroke, PaintTo and StopPainting return false right away
  // instead of waiting. The stroke stays open for its owner.
  std::thread t([&] {
    painted = Engine->PaintTo(Sample(30, 50));
    stopped = Engine->StopPainting(Sample(30, 50));
  });
  t.join();
  EXPECT_FALSE(painted);
  EXPECT_FALSE(stopped);
  EXPECT_TRUE(Engine->IsPainting());
  EXPECT_TRUE(Engine->StopPainting(Sample(30, 50)));
}

TEST_F(EngineTest, ASecondThreadWaitsUntilTheStrokeStops) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  ASSERT_TRUE(Engine->StartPainting(Settings(), Sample(10, 50)));
  // Atomics are used because the main thread polls these flags while the worker writes them.
  std::atomic<bool> started{false}, done{false};
  std::thread t([&] {
    started = true;
    // This start is expected to block until the main thread's stroke ends, rather than fail.
    const bool ok = Engine->StartPainting(Settings(), Sample(50, 50));
    done = true;
    if (ok) Engine->StopPainting(Sample(50, 50));
  });
  while (!started) std::this_thread::yield();
  // After the worker has begun, a 30 ms wait in which done stays false shows that its
  // StartPainting is still waiting on the lock.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(done.load());
  // Stopping on the owning thread frees the lock. The waiting start then returns, and the worker
  // closes its own stroke if it opened one.
  EXPECT_TRUE(Engine->StopPainting(Sample(20, 50)));
  t.join();
  EXPECT_TRUE(done.load());
}

// A start that fails after the stroke opened reports the error, ends the stroke and
// gives the lock back, so the next stroke (on any thread) starts.
TEST_F(EngineTest, FailingStartReleasesTheLock) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  TPaintCorePaintSettings s = Settings();
  // Mirror mode 7 is not one of the enum's named values. It is put into the enum by a cast.
  s.MirrorMode = static_cast<TPaintCoreMirrorMode>(7);
  EXPECT_FALSE(Engine->StartPainting(s, Sample(10, 10)));
  // Exactly one error is reported, and its text carries the rejected value 7.
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Mirror axes for 7 not supported");
  EXPECT_FALSE(Engine->IsPainting());
  // No stroke is left open, so StopPainting has nothing to stop. The other-thread start then shows
  // the lock is free.
  EXPECT_FALSE(Engine->StopPainting(Sample(10, 10)));
  EXPECT_TRUE(StrokeOnAnotherThread(*Engine, Settings()));
}

TEST_F(EngineTest, UnsupportedLayerFormatEndsTheStrokeWithTheKernelMessage) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  // A Gray8 pixel layer is added. The assertion below checks that it became the active layer.
  Doc->Layer()->NewPixel("Grey", 160, 100, TTesselColorFormat::Gray8, Transparent, 100, TLayerColor::Default(),
                         TTesselBlendMode::Blend, false, -1);
  ASSERT_EQ(Doc->Layer()->Active()->Pixel()->ColorFormat(), TTesselColorFormat::Gray8);
  // The start succeeds; the format problem only shows at the first PaintTo. That call fails,
  // records the merge kernel's message and cancels the stroke.
  ASSERT_TRUE(Engine->StartPainting(Settings(), Sample(50, 50)));
  EXPECT_FALSE(Engine->PaintTo(Sample(60, 50)));
  ASSERT_FALSE(Errors.empty());
  EXPECT_EQ(Errors.back(), "Unsupported MergeBlendEx: 1");
  // As in the cancel test, the next sample after a cancel returns true and closes the stroke.
  EXPECT_TRUE(Engine->PaintTo(Sample(70, 50)));  // cancelled: this stops the stroke
  EXPECT_FALSE(Engine->IsPainting());
}

// Pen values from a recording are not trusted: huge pressures and positions far
// outside the document are bounded before any step arithmetic.
TEST_F(EngineTest, ReplayedPenValuesAreBounded) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8);
  // The first sample sits at INT32_MIN coordinates with other fields at extreme values. The second
  // sits at INT32_MAX with a negative field.
  TPaintCorePaintInput wild = InitPaintInput(TPaintCorePaintSpacing::Default, INT32_MIN, INT32_MIN, 50 << 16, 0,
                                             INT32_MAX);
  TPaintCorePaintInput far = InitPaintInput(TPaintCorePaintSpacing::Default, INT32_MAX, INT32_MAX, -5, 0, 0);
  ASSERT_TRUE(Engine->StartPainting(Settings(), wild));
  EXPECT_TRUE(Engine->PaintTo(far));
  // A normal sample follows the extreme ones. The stroke must keep going, report no errors and
  // paint at (80, 50).
  EXPECT_TRUE(Engine->PaintTo(Sample(80, 50)));
  EXPECT_TRUE(Engine->StopPainting(Sample(80, 50)));
  EXPECT_TRUE(Errors.empty());
  EXPECT_GT(PixelAt<TColorRGBA8>(layer->Pixel(), 80, 50).A, 0);
}

// A size of 0 from a damaged brush file is sanitised, not divided by.
TEST_F(EngineTest, ZeroSizedBrushPaintsWithoutFailing) {
  NewPaintDocument(TTesselColorFormat::RGBA16);
  TPaintCorePaintSettings s = Settings();
  // Size and both spacing values are zero. The stroke must still succeed and report no error.
  s.BrushSettings.Size_Size = 0;
  s.BrushSettings.Spacing_Spacing = 0;
  s.BrushSettings.Spacing_MinSpacing = 0;
  EXPECT_TRUE(Stroke(s, {Sample(10, 10), Sample(40, 10)}));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(EngineTest, SmallLayerIsRecordedWholeAndUndoRestoresItsSize) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  // A 20×20 layer is added and becomes the active layer. The stroke runs from (10, 10) to (120,
  // 60), well beyond its edge.
  Doc->Layer()->NewPixel("Small", 20, 20, TTesselColorFormat::RGBA8, Transparent, 100, TLayerColor::Default(),
                         TTesselBlendMode::Blend, false, -1);
  TPixelLayer* small = Doc->Layer()->Active();
  ASSERT_TRUE(Stroke(Settings(), {Sample(10, 10), Sample(120, 60)}));
  // With the default options the layer grows, to at least 160 wide, so the pixel at (120, 60) can
  // receive paint.
  EXPECT_GE(small->Pixel()->Width(), 160);
  EXPECT_GT(PixelAt<TColorRGBA8>(small->Pixel(), 120, 60).A, 0);
  // Undo brings the layer back to exactly 20×20. This shows the undo entry kept the whole layer,
  // including its original size.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(small->Pixel()->Width(), 20);
  EXPECT_EQ(small->Pixel()->Height(), 20);
}

// The tip of one stroke serves the next only while the brush stays the same: a second
// stroke paints the same pixels, a changed size or shape a tip of its own.
TEST_F(EngineTest, ATipServesTheNextStrokeOnlyWhileTheBrushStaysTheSame) {
  TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8);
  const std::vector<TPaintCorePaintInput> line = {Sample(70, 50), Sample(90, 50)};
  // Each call paints the line, hashes the layer and undoes the stroke. Every call therefore starts
  // from the same blank layer.
  const auto paintedHash = [&](const TPaintCorePaintSettings& S) {
    EXPECT_TRUE(Stroke(S, line));
    const uint64_t painted = Hash(layer->Pixel());
    EXPECT_TRUE(Undo());
    return painted;
  };
  // The third argument is 10 here and 40 for `wide` below. Those are the small and changed
  // settings the test compares.
  const uint64_t small = paintedHash(Settings(PaintCoreMethodID::Cover, 1, 10));
  // Repeating the same settings must give the same hash. A tip reused from the previous stroke
  // paints the same pixels.
  EXPECT_EQ(paintedHash(Settings(PaintCoreMethodID::Cover, 1, 10)), small);
  TPaintCorePaintSettings wide = Settings(PaintCoreMethodID::Cover, 1, 40);
  ASSERT_TRUE(Stroke(wide, line));
  // The pixel 15 below the line is reached by the 40 setting but not by the 10 one. This shows a
  // new tip was made for the changed setting.
  EXPECT_GT(PixelAt<TColorRGBA8>(layer->Pixel(), 80, 50 + 15).A, 0);  // outside the small tip
  ASSERT_TRUE(Undo());
  TPaintCorePaintSettings flat = wide;
  // Shape_Ratio 20 flattens the tip across the stroke. The pixel that `wide` painted stays clear,
  // so the flattened brush did not reuse wide's tip.
  flat.BrushSettings.Shape_Ratio = 20;
  ASSERT_TRUE(Stroke(flat, line));
  EXPECT_EQ(PixelAt<TColorRGBA8>(layer->Pixel(), 80, 50 + 15).A, 0);  // squashed across
  ASSERT_TRUE(Undo());
  // Going back to the first settings reproduces the first hash, so changing tips did not alter
  // what the original settings paint.
  EXPECT_EQ(paintedHash(Settings(PaintCoreMethodID::Cover, 1, 10)), small);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(EngineTest, WithoutUndoNoEntryIsWritten) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  TPaintCorePaintSettings s = Settings();
  // With the Undo option excluded, the stroke still succeeds but adds no entry to the history.
  s.Options.Exclude(TPaintCorePaintSettingsOption::Undo);
  const int32_t entries = Doc->History()->EntryCount();
  ASSERT_TRUE(Stroke(s, {Sample(10, 10), Sample(60, 20)}));
  EXPECT_EQ(Doc->History()->EntryCount(), entries);
}

}  // namespace
}  // namespace velvorin::paint_testing

namespace velvorin::paint_testing {
namespace {

using LayerPreparationTest = PaintCoreTest;

TEST_F(LayerPreparationTest, ASelectionInsideASmallLayerNeedsNoGrowth) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  Doc->Layer()->NewPixel("Small", 60, 60, TTesselColorFormat::RGBA8, Transparent, 100, TLayerColor::Default(),
                         TTesselBlendMode::Blend, false, -1);
  TPixelLayer* small = Doc->Layer()->Active();
  // The selection (10,10)-(40,40) lies inside the 60×60 layer. The start uses Partial undo mode,
  // and the layer does not have to grow.
  Doc->Selection()->CreateMask(TRect{10, 10, 40, 40}, 32768);
  ASSERT_TRUE(Engine->StartPainting(Settings(), Sample(20, 20)));
  EXPECT_EQ(Engine->Undo().Mode(), TPaintCoreUndoMode::Partial);
  ASSERT_TRUE(Engine->PaintTo(Sample(30, 30)));
  ASSERT_TRUE(Engine->StopPainting(Sample(30, 30)));
  EXPECT_EQ(small->Pixel()->Width(), 60);
  // (25, 25) is inside the selection and gets painted. (45, 45) is outside it and stays
  // transparent even though the stroke is nearby.
  EXPECT_GT(PixelAt<TColorRGBA8>(small->Pixel(), 25, 25).A, 0);
  EXPECT_EQ(PixelAt<TColorRGBA8>(small->Pixel(), 45, 45).A, 0);
}

TEST_F(LayerPreparationTest, WithoutExpandLayerASmallLayerKeepsItsSize) {
  NewPaintDocument(TTesselColorFormat::RGBA8);
  Doc->Layer()->NewPixel("Small", 30, 30, TTesselColorFormat::RGBA8, Transparent, 100, TLayerColor::Default(),
                         TTesselBlendMode::Blend, false, -1);
  TPixelLayer* small = Doc->Layer()->Active();
  TPaintCorePaintSettings s = Settings();
  // Without ExpandLayer, a stroke reaching (100, 80) leaves the 30×30 layer at its size. The part
  // of the stroke inside the layer is still painted.
  s.Options.Exclude(TPaintCorePaintSettingsOption::ExpandLayer);
  ASSERT_TRUE(Stroke(s, {Sample(10, 10), Sample(100, 80)}));
  EXPECT_EQ(small->Pixel()->Width(), 30);
  EXPECT_GT(PixelAt<TColorRGBA8>(small->Pixel(), 15, 14).A, 0);
}

}  // namespace
}  // namespace velvorin::paint_testing
