/*
 * Builds on the one-shot tool fixture. SetUp puts a fresh container in place, from which the
 * command factory, the user interaction and the selection validator are resolved with the test's
 * own services. The helpers then read the document's selection mask, history and events back for
 * assertions.
 */
#pragma once
// The selection-making tools' surroundings: the one-shot fixture with the document
// commands registered (a click deselects through "Deselect"), a recording quick info,
// the memory check, and pointer and key events built in document pixels.
#include "testing/QuietInteraction.h"
#include "commands/CommandRegistry.h"
#include "commands/SelectionValidator.h"
#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "tessel/BitmapHelper.h"
#include "tools/selection/Helper.h"
#include "tools/tests/OneShotTestSupport.h"
#include "tools/tests/QuickInfoFake.h"

namespace velvorin::tool_testing {

class SelectionToolTestBase : public OneShotToolTest {
 protected:
  void SetUp() override {
    OneShotToolTest::SetUp();
    // A second container: the factory resolves the commands from it.
    Container->Clear();
    Container = std::make_shared<TContainer>();
    Container->RegisterInstance<TContainer>(Container);
    Container->RegisterInstance<IDocuments>(Documents);
    Container->RegisterInstance<IFrames>(Frames);
    Container->RegisterInstance<IProgress>(Progress);
    Container->RegisterInstance<IDialogs>(Dialogs);
    Container->RegisterInstance<IErrorHandler>(Errors);
    Container->RegisterInstance<ILocalization>(Localization);
    Container->RegisterInstance<ICheck>(Check);
    Container->RegisterInstance<IMessenger>(Messenger);
    // The quiet interaction is registered ahead of TUserInteraction. The singletons make sure that
    // Factory and Interaction, resolved below, are the same instances the commands receive.
    testing::RegisterQuietInteraction(*Container);
    Container->AsSingleton(Container->RegisterType<IUserInteraction, TUserInteraction>());
    Container->AsSingleton(Container->RegisterType<ICommandFactory, TCommandFactory>());
    Container->AsSingleton(Container->RegisterType<ISelectionValidator, TSelectionValidator>());
    RegisterCommands(*Container);
    // Build must come after every registration and before any Resolve.
    Container->Build();
    Factory = Container->Resolve<ICommandFactory>();
    Interaction = Container->Resolve<IUserInteraction>();
  }

  static TToolMouseEventData Mouse(int32_t X, int32_t Y, TShiftState Shift = {},
                                   TMouseButton Button = TMouseButton::mbLeft) {
    // The same point is passed for both positions, so the tests give coordinates directly in
    // document pixels.
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, Shift, TPoint{X, Y}, TPoint{X, Y});
  }
  static TToolKeyboardEventData Key(uint16_t Code, TShiftState Shift = {}) {
    return TToolKeyboardEventData::Create(Code, 0, Shift);
  }
  // The mask value at a document pixel (0 outside the selection).
  uint16_t MaskAt(int32_t X, int32_t Y) const {
    if (!Doc->Selection()->IsPresent()) return 0;
    // The location is rounded to whole pixels. Right and bottom are exclusive, matching the check
    // below.
    const TRect at = RoundRect(Doc->Selection()->Location());
    if (X < at.Left || Y < at.Top || X >= at.Right || Y >= at.Bottom) return 0;
    // The buffer starts zeroed, so any bytes GetPixel does not write read as 0.
    uint8_t pixel[8] = {};
    if (!TTesselBitmapHelper::GetPixel(*Doc->Selection()->Mask(), X - at.Left, Y - at.Top, pixel)) return 0;
    // Gray8 gives one byte. Any other format is read from the first two bytes as a native-order
    // uint16, and memcpy avoids an unaligned read.
    if (Doc->Selection()->Mask()->ColorFormat() == TTesselColorFormat::Gray8) return pixel[0];
    uint16_t v;
    std::memcpy(&v, pixel, 2);
    return v;
  }
  bool Selected(int32_t X, int32_t Y) const { return IsPointInSelection(Doc.get(), TPoint{X, Y}); }
  TRect SelectionRect() const { return RoundRect(Doc->Selection()->Location()); }
  std::vector<std::string> HistoryCaptions() const {
    std::vector<std::string> captions;
    THistory* h = Doc->History();
    // A missing history yields no captions, and null entries are skipped.
    for (int32_t i = 0; h && i < h->EntryCount(); ++i)
      if (THistoryEntry* e = h->Entries(i)) captions.push_back(e->Caption());
    return captions;
  }
  bool Undo() {
    THistoryItemRestoreOptions options;
    return Doc->History()->StepBack(options);
  }
  int32_t EventCount() const { return Doc->Events()->Count(); }

  // Records what the tool shows and hides, so tests can check the quick info text and whether it
  // is shown.
  std::shared_ptr<TRecordingQuickInfo> QuickInfo = std::make_shared<TRecordingQuickInfo>();
};

}  // namespace velvorin::tool_testing
