#pragma once
// The worker that turns one dragged rectangle or ellipse into a selection: checks the
// request and the memory, renders the mask, combines it with the active selection,
// records one undo step and one events item, and refreshes the view and palettes on
// the main thread. Runs on the thread that calls Select (a pool thread of the command
// factory for the tool, the player's thread for a replay); one call at a time.
#include <functional>
#include <memory>

#include "document/DocumentData.h"
#include "document/history/History.h"
#include "files/events/Interfaces.h"
#include "platform/Container.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "tools/BaseHelper.h"
#include "tools/EventsItem.h"
#include "tools/interfaces/SelectionTool.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// Where a selection-making tool's view and palettes catch up with a new selection:
// the ants rebuilt, the view repainted, the info, history and selections palettes.
// Main thread.
void UpdateSelectionFrames(IDocument& Document, IFrames& Frames);

// The apply step of every selection-making worker: the progress window shown, and one
// undo step around Apply: the old mask and location when a selection was present,
// otherwise the creation (undone by removing the selection). The step closes and the
// progress window hides on every path; Apply's result is returned.
bool ApplySelectionStep(TDocumentData& Data, IProgress& Progress, ILocalization& Localization, const char* Caption,
                        THistoryEntryKind Kind, const std::function<bool()>& Apply);

// The services of every selection-making worker and of its replay.
class TSelectionWorkerBase {
 public:
  using TInject = velvorin::TInject<IDocuments, ICheck, IProgress, ILocalization, IFrames>;
  TSelectionWorkerBase(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                       std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                       std::shared_ptr<IFrames> Frames);

 protected:
  // The virtual memory, and the physical too when asked, can take Bytes.
  bool IsMemoryOk(int64_t Bytes, bool Physical) const;
  // ApplySelectionStep; when Apply changed the selection, the view and palettes catch
  // up on the main thread before this returns.
  void ApplyAndShow(IDocument& Document, TDocumentData& Data, const char* Caption, THistoryEntryKind Kind,
                    const std::function<bool()>& Apply);

  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
};

// The replay of a recorded selection on the player's thread: False without an active
// document, True once TSelf::Replay ran, whatever its worker answered.
template <class TItem, class TSelf>
class TSelectionCreateEventsExecutor : public IEventsExecutor, protected TSelectionWorkerBase {
 public:
  using TSelectionWorkerBase::TInject;
  using TSelectionWorkerBase::TSelectionWorkerBase;
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override { return dynamic_cast<TItem*>(Item) != nullptr; }
  bool Execute(TEventsItem* Item) override {
    TItem* item = AcceptToolEventsItem<TItem, TSelf>(Item);
    if (!item) return false;
    const int32_t id = GetActiveDocumentID(*FDocuments);
    if (!GetDocumentData(*FDocuments, id)) return false;
    static_cast<TSelf*>(this)->Replay(*item, id);
    return true;
  }
};

class TSelectionToolCreate : public TSelectionWorkerBase {
 public:
  using TSelectionWorkerBase::TSelectionWorkerBase;
  explicit TSelectionToolCreate(const TSelectionWorkerBase& Services) : TSelectionWorkerBase(Services) {}

  static bool IsSizeValid(const TSize& Size) { return Size.Width != 0 && Size.Height != 0; }

  // Ok: the selection changed; Invalid: no document or a zero size; NotEnoughMemory.
  // Nothing changes and nothing is recorded unless Ok.
  TToolResult Select(int32_t DocumentID, const TPoint& Pos, const TSize& Size, TSelectionToolShape Shape,
                     TTesselSelectionAddMode Mode, uint8_t Feather, bool AntiAlias);
};

}  // namespace velvorin
