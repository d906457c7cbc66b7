#pragma once
// Dragging a guide with the move tool along its axis: the mover that sets its position
// from the start position plus an offset, the drag with its undo step, coordinates
// popup and repaint, the events item and the replay. Main thread (the executor hands
// over to it).
#include <memory>

#include "document/DocumentData.h"
#include "files/events/Interfaces.h"
#include "files/events/Item.h"
#include "files/events/Types.h"
#include "platform/Container.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/interfaces/Tools.h"
#include "tools/move/UpdateInfo.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

// The guide of a document under a document point, within Round(2 / view scale)
// document pixels; -1 when none, or when the guides are hidden or locked.
int32_t GetGuideAt(IDocument* Document, const TPoint& Pos);

class TMoveToolGuideMover {
 public:
  void Start(std::shared_ptr<IDocument> Document, int32_t GuideIndex);
  // The viewport area to repaint; empty when not started.
  TRect MoveTo(const TPoint& Offset);
  void Stop();
  bool Started() const { return FGuideIndex >= 0; }
  const TPoint& AdjustedOffset() const { return FAdjustedOffset; }

 private:
  TRect GuideRect(int32_t Index) const;

  std::shared_ptr<IDocument> FDocument;
  TDocumentData* FDocumentData = nullptr;
  int32_t FGuideIndex = -1;
  int32_t FGuidePosition = 0;
  TPoint FAdjustedOffset;
};

class TMoveToolMoveGuide {
 public:
  using TInject = velvorin::TInject<IDocuments, IUserInteraction, IQuickInfo, ILocalization>;
  TMoveToolMoveGuide(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IUserInteraction> UserInteraction,
                     std::shared_ptr<IQuickInfo> QuickInfo, std::shared_ptr<ILocalization> Localization);
  ~TMoveToolMoveGuide();

  void StartMoving(int32_t DocumentID, int32_t GuideToMove, const TPoint& StartPos, bool ShowQuickInfo);
  void UpdateMoving(int32_t DocumentID, const TPoint& UpdatePos);
  TMoveToolEventHandlerUpdateInfo StopMoving(int32_t DocumentID);
  bool IsMoving() const { return FIsMoving; }
  int32_t DocumentID() const { return FIsMoving ? FDocumentID : InvalidDocumentID; }

 private:
  void Repaint(int32_t DocumentID, const TRect& Area);
  std::string QuickInfoText() const;

  TMoveToolGuideMover FMover;
  bool FIsMoving = false;
  bool FQuickInfoShown = false;
  int32_t FGuideToMove = -1;
  int32_t FDocumentID = InvalidDocumentID;
  TPoint FStartPos;
  TPoint FLastPos;
  TDocumentData* FDocumentData = nullptr;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ILocalization> FLocalization;
};

class TMoveToolGuideEventsItem : public TEventsItemOf<TMoveToolGuideEventsItem, TEventsItem> {
 public:
  int32_t FGuideIndex = -1;
  TEventsPoint FMoveOffset;

  TMoveToolGuideEventsItem() = default;
  TMoveToolGuideEventsItem(int32_t GuideIndex, const TPoint& MoveOffset);
  void Reset() override;
  static const TEventsPropertyTable& PublishedProperties();
};

class TMoveToolGuideEventsExecutor : public IEventsExecutor {
 public:
  using TInject = velvorin::TInject<IDocuments, ILocalization, IUserInteraction, IQuickInfo, IFrames>;
  TMoveToolGuideEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ILocalization> Localization,
                               std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IQuickInfo> QuickInfo,
                               std::shared_ptr<IFrames> Frames);
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override;
  // False without an active document or without the recorded guide.
  bool Execute(TEventsItem* Item) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<IFrames> FFrames;
};

}  // namespace velvorin
