/*
 * Builds a rectangle or ellipse selection for a document and records it as one undo step and one
 * events item. Select checks the document, the size and the memory, then hands its work to
 * ApplyAndShow, which runs ApplySelectionStep under a progress window and, when the step reports a
 * change, brings the view and palettes up to date through Synchronize. ApplySelectionStep chooses
 * what the undo step saves by whether a selection existed before Apply ran: the old state
 * beforehand, or the creation and the new data afterwards.
 */
#include "tools/selection/Create.h"

#include <cstdlib>

#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "files/events/Events.h"
#include "platform/Thread.h"
#include "tessel/ThreadPersistent.h"
#include "tools/BaseHelper.h"
#include "tools/selection/CreateEventsItem.h"
#include "tools/selection/Mask.h"

namespace velvorin {

namespace {

// The progress window for the scope of the apply step, hidden on every path.
class TSelectionProgressScope {
 public:
  TSelectionProgressScope(IProgress& Progress, ILocalization& Localization) : FProgress(Progress) {
    // The window appears as soon as the scope object is built.
    FProgress.Show(Localization.TranslateText("Processing command"), 0);
  }
  ~TSelectionProgressScope() {
    // A failing Hide is swallowed, since an exception must not leave a destructor that may run
    // while Apply's exception unwinds.
    try {
      FProgress.Hide();
    } catch (...) {
    }
  }
  // Not copyable, so Hide is called once per Show.
  TSelectionProgressScope(const TSelectionProgressScope&) = delete;
  TSelectionProgressScope& operator=(const TSelectionProgressScope&) = delete;

 private:
  IProgress& FProgress;
};

}  // namespace

void UpdateSelectionFrames(IDocument& Document, IFrames& Frames) {
  // The ants are rebuilt and the view repainted before the mask size is read.
  Document.Select(TDocumentSelectOption::Rebuild);
  Document.Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
  TSize size{0, 0};
  if (TDocumentData* data = Document.Data(); data && data->Selection()->IsPresent()) {
    const TTesselBitmap* mask = data->Selection()->Mask();
    // The size stays zero without data, without a selection, or with an empty mask.
    if (mask && !mask->Empty()) size = TSize{mask->Width(), mask->Height()};
  }
  // A zero size updates the selection info without the Show option; a 40 by 30 mask would show 40
  // and 30.
  if (size.Width == 0 && size.Height == 0)
    Frames.UpdateInfo({TFrameInfoUpdateOption::Selection}, 0, 0);
  else
    Frames.UpdateInfo({TFrameInfoUpdateOption::Show, TFrameInfoUpdateOption::Selection}, size.Width, size.Height);
  Frames.UpdateHistory({TFrameUpdateOption::AllItems});
  Frames.UpdateSelections({TFrameUpdateOption::AllItems});
}

bool ApplySelectionStep(TDocumentData& Data, IProgress& Progress, ILocalization& Localization, const char* Caption,
                        THistoryEntryKind Kind, const std::function<bool()>& Apply) {
  // Lives until the function returns, so the window hides after Apply and after the history
  // pushes.
  TSelectionProgressScope progress(Progress, Localization);
  THistory* history = Data.History();
  const std::string caption = Localization.TranslateText(Caption);
  // With a selection present, the active layer and the current selection data are pushed before
  // Apply changes them.
  if (Data.Selection()->IsPresent()) {
    // Without a history a default step is used, and the pushes run only when the step tests true.
    THistoryAdd step = history ? history->BeginAdd(caption, Kind) : THistoryAdd{};
    if (step) {
      ActiveLayer(*step.Item()).Push(&Data);
      SelectionData(*step.Item()).Push(&Data);
    }
    return Apply();
  }
  // Without a prior selection, Apply runs first and the creation is recorded afterwards, whatever
  // Apply returned.
  const bool applied = Apply();
  THistoryAdd step = history ? history->BeginAdd(caption, Kind) : THistoryAdd{};
  if (step) {
    ActiveLayer(*step.Item()).Push(&Data);
    SelectionCreation(*step.Item()).Push(&Data);
    // The new selection data is popped only in the forward direction.
    SelectionData(*step.Item()).SetPopDirections(TRestoreDirections{TRestoreDirection::Forward});
    SelectionData(*step.Item()).Push(&Data);
  }
  return applied;
}

TSelectionWorkerBase::TSelectionWorkerBase(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                           std::shared_ptr<IProgress> Progress,
                                           std::shared_ptr<ILocalization> Localization,
                                           std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)) {}

bool TSelectionWorkerBase::IsMemoryOk(int64_t Bytes, bool Physical) const {
  // The virtual check always runs and the physical one only when asked; both must pass.
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, Bytes) &&
         (!Physical || FCheck->IsMemoryOk(TCheckMemory::Physical, Bytes));
}

void TSelectionWorkerBase::ApplyAndShow(IDocument& Document, TDocumentData& Data, const char* Caption,
                                        THistoryEntryKind Kind, const std::function<bool()>& Apply) {
  // The frames refresh only when Apply returned true; the by-reference capture relies on
  // Synchronize finishing before this returns.
  if (ApplySelectionStep(Data, *FProgress, *FLocalization, Caption, Kind, Apply))
    Synchronize([&] { UpdateSelectionFrames(Document, *FFrames); });
}

TToolResult TSelectionToolCreate::Select(int32_t DocumentID, const TPoint& Pos, const TSize& Size,
                                         TSelectionToolShape Shape, TTesselSelectionAddMode Mode, uint8_t Feather,
                                         bool AntiAlias) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  // A zero width or height is Invalid, as is a missing document or missing data.
  if (!data || !IsSizeValid(Size)) return TToolResult::Invalid;
  // Absolute values, so a size with a negative side still counts its area, e.g. -40 by 30 counts
  // 1200 pixels times ColorFormatBpp of the gray format.
  const int64_t bytes = int64_t(std::abs(Size.Width)) * std::abs(Size.Height) *
                        ColorFormatBpp(data->ToColorFormat(TTesselColorFormat::Gray8));
  if (!IsMemoryOk(bytes, true)) return TToolResult::NotEnoughMemory;
  ApplyAndShow(*document, *data, "Selection tool", THistoryEntryKind::SelectionTool, [&] {
    // The events item is added inside the same apply step as the selection change.
    data->Events()->Add(std::make_unique<TSelectionToolCreateEventsItem>(Pos, Size, Shape, Mode, Feather, AntiAlias));
    InsideUpdate(*data->Data()->Selection(), [&] {
      std::unique_ptr<TTesselBitmap> mask =
          CreateSelectionMask(Size, data->ToColorFormat(TTesselColorFormat::Gray8), Shape, Feather, AntiAlias);
      // The mask is placed at the area derived from Pos, Size and the mask, and combined with the
      // current selection by Mode.
      data->Selection()->AddMask(GetSelectionMaskArea(Pos, Size, *mask), mask.get(), Mode, TSelectionTrimMode::Auto);
    });
    // Always true, so the frames are refreshed after every apply.
    return true;
  });
  return TToolResult::Ok;
}

}  // namespace velvorin
