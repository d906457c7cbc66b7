#pragma once
// Moving the active selection's outline (its mask and location, not the pixels) by a
// drag inside it or by the arrow keys: one undo step at the start, the location moved
// relative to the start (optionally snapped), one events item with the final offset at
// the end. The selection, magic wand and lasso tools share it. Main thread.
#include <cstdint>
#include <memory>

#include "document/DocumentData.h"
#include "files/events/Interfaces.h"
#include "files/events/Item.h"
#include "files/events/Types.h"
#include "platform/Container.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// What a selection-making gesture blocks from its press to its completion.
inline const TInteractions SelectionToolBlockedInteractions{TInteraction::MainMenu, TInteraction::Palettes,
                                                            TInteraction::DocumentSwitching};

class TSelectionToolSelectionMover {
 public:
  void Start(std::shared_ptr<IDocument> Document);
  // Places the selection at its start location + Offset (snapped when asked); the
  // result is the area to repaint, empty when not started.
  TRect MoveTo(const TPoint& Offset, bool SnapToBounds);
  void Stop();
  bool IsStarted() const { return FIsStarted; }
  const TPoint& AdjustedOffset() const { return FAdjustedOffset; }
  IDocument* Document() const { return FDocument.get(); }

 private:
  TPoint AdjustOffset(const TPoint& Offset, bool SnapToBounds);

  std::shared_ptr<IDocument> FDocument;
  bool FIsStarted = false;
  TRect FSelectionToMove;
  TPoint FAdjustedOffset;
};

class TSelectionToolMoveSelection {
 public:
  using TInject = velvorin::TInject<IDocuments, IUserInteraction, IQuickInfo, ILocalization, IPreferences, IFrames>;
  TSelectionToolMoveSelection(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IUserInteraction> UserInteraction,
                              std::shared_ptr<IQuickInfo> QuickInfo, std::shared_ptr<ILocalization> Localization,
                              std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IFrames> Frames);
  ~TSelectionToolMoveSelection();

  // Nothing happens for a document without a selection: no undo step, no block.
  void StartMoving(int32_t DocumentID, const TPoint& StartPos, bool ShowQuickInfo);
  void UpdateMoving(int32_t DocumentID, const TPoint& UpdatePos, bool SnapToBounds);
  void StopMoving(int32_t DocumentID, bool SnapToBounds);
  bool IsMoving() const { return FIsMoving; }
  // The document being moved; a document in use cannot close.
  int32_t DocumentID() const { return FDocumentID; }

 private:
  bool SnapWanted(bool SnapToBounds);
  void Repaint(int32_t DocumentID, const TRect& Area);
  std::string QuickInfoText();

  TSelectionToolSelectionMover FMover;
  bool FIsMoving = false;
  bool FQuickInfoShown = false;
  TPoint FStartPos;
  TPoint FLastPos;
  int32_t FDocumentID = InvalidDocumentID;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<IFrames> FFrames;
};

class TSelectionToolMoveEventsItem : public TEventsItemOf<TSelectionToolMoveEventsItem, TEventsItem> {
 public:
  TEventsPoint FMoveOffset;

  TSelectionToolMoveEventsItem() = default;
  explicit TSelectionToolMoveEventsItem(const TPoint& MoveOffset);
  void Reset() override;
  static const TEventsPropertyTable& PublishedProperties();
};

// Replays a move on the main thread (handed over from the player's thread), without
// snapping: the recorded offset is the snapped one.
class TSelectionToolMoveEventsExecutor : public IEventsExecutor {
 public:
  using TInject = TSelectionToolMoveSelection::TInject;
  TSelectionToolMoveEventsExecutor(std::shared_ptr<IDocuments> Documents,
                                   std::shared_ptr<IUserInteraction> UserInteraction,
                                   std::shared_ptr<IQuickInfo> QuickInfo, std::shared_ptr<ILocalization> Localization,
                                   std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IFrames> Frames);
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override;
  bool Execute(TEventsItem* Item) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<IFrames> FFrames;
};

}  // namespace velvorin
