#pragma once
// A brush tool over a real engine and a document in a window, driven with pointer
// events as the input routing delivers them.
#include <chrono>

#include "platform/Thread.h"
#include "tools/painting/brush/BrushTool.h"
#include "tools/painting/tests/PaintingTestSupport.h"

namespace velvorin::painting_testing {

class BrushToolTest : public PaintingTest {
 protected:
  void SetUp() override {
    PaintingTest::SetUp();
    Preferences->SetValue(TPreferencesEntry::BrushSmoothing, TValue(false));
    Brush().Size_Size = 12;
    Brush().Spacing_Spacing = 10;
    Tool = std::make_shared<TBrushTool>(Documents, Messenger, Engine, Preferences, nullptr, nullptr, Colors, Presets,
                                        UserInteraction, Frames, nullptr, History);
    Tool->Initialize();
    // A stopped stroke clock: every sample gets speed 0.
    Tool->Points().SetClock([] { return std::chrono::steady_clock::time_point{}; });
  }
  void TearDown() override {
    Tool.reset();
    PaintingTest::TearDown();
  }
  std::shared_ptr<TViewerWindow> Open(TDocumentData* Data) {
    auto window = OpenWindow(Data);
    Tool->DocumentChanged(InvalidDocumentID, window->ID());
    return window;
  }
  static TToolMouseEventData At(int32_t X, int32_t Y, TShiftState Shift = {}) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, TMouseButton::mbLeft, Shift, {X, Y}, {X, Y});
  }
  // Press at the first point, move through the rest, release at the last.
  void Stroke(int32_t DocumentID, const std::vector<TPoint>& Path, TShiftState Shift = {}) {
    const int stops = Frames->History.load();
    Tool->MouseDown(DocumentID, At(Path.front().X, Path.front().Y, Shift));
    for (size_t i = 1; i < Path.size(); ++i) Tool->MouseMove(DocumentID, At(Path[i].X, Path[i].Y, Shift));
    Tool->MouseUp(DocumentID, At(Path.back().X, Path.back().Y, Shift));
    WaitForStrokes(stops + 1);
  }
  // Until the processing thread has handed over the Stop of that many strokes.
  void WaitForStrokes(int Stops) {
    ASSERT_TRUE(WaitServingFor([&] { return Frames->History.load() >= Stops && !Tool->GetIsPainting(); },
                               std::chrono::seconds(20)));
  }
  // The samples the last stroke recorded into the document.
  static std::vector<TPaintCorePaintInput> RecordedSamples(TDocumentData& Doc) {
    auto* item = dynamic_cast<TPaintingToolEventsItem*>(Doc.Events()->GetItem(Doc.Events()->Count() - 1));
    return item ? TEventsPaintPointArrayHelper::ToPaintInputs(item->FPoints) : std::vector<TPaintCorePaintInput>{};
  }

  std::shared_ptr<TBrushTool> Tool;
};

}  // namespace velvorin::painting_testing
