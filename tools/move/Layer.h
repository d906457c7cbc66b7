#pragma once
// Moving layers with the move tool: the mover that places the listed layers (the
// members of a group, or one layer) and the selection at their start locations plus
// an offset, snapped to the edges and guides for a single layer; the repainter that
// paints at most MoveFps times a second; the gesture with its undo step and events
// item; and the replay. Main thread (the executor hands over to it).
#include <QTimer>

#include <memory>
#include <mutex>
#include <vector>

#include "document/DocumentData.h"
#include "files/events/Interfaces.h"
#include "files/events/Item.h"
#include "files/events/Types.h"
#include "platform/Container.h"
#include "platform/EnumSet.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/interfaces/Tools.h"
#include "tools/move/UpdateInfo.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

struct TLayerInfo {
  int32_t Index = -1;
  TRect Location;
};

// Document areas a move touched: the layers' and the selection's.
struct TChangedArea {
  TRect Layer;
  TRect Selection;
  bool IsEmpty() const { return Layer.Right <= Layer.Left || Layer.Bottom <= Layer.Top; }
};

class TMoveToolLayerMover {
 public:
  void Start(std::shared_ptr<IDocument> Document, TPixelLayer* Layer);
  TChangedArea MoveTo(const TPoint& Offset, bool SnapToBounds);
  void Stop();
  bool Started() const { return !FLayerToMove.empty(); }
  std::vector<int32_t> AllLayerID() const;
  const TPoint& AdjustedOffset() const { return FAdjustedOffset; }
  // The first listed layer that exists and may move; null when none.
  TPixelLayer* FirstMovableLayer() const;

 private:
  TPoint AdjustOffset(const TPoint& Offset, bool SnapToBounds) const;
  TRect MoveLayers(const TPoint& Offset);
  TRect MoveSelection(const TPoint& Offset);

  std::shared_ptr<IDocument> FDocument;
  TDocumentData* FDocumentData = nullptr;
  TPixelLayer* FMasterLayer = nullptr;
  std::vector<TLayerInfo> FLayerToMove;
  TRect FSelectionToMove;
  TPoint FAdjustedOffset;
};

// Collects the areas a drag touched and repaints their union on a timer.
class TMoveToolMoveLayerRepainter {
 public:
  explicit TMoveToolMoveLayerRepainter(IPreferences* Preferences);
  ~TMoveToolMoveLayerRepainter();
  void Start(std::shared_ptr<IDocument> Document);
  // Any thread.
  void InvalidateRepaintDocument(const TChangedArea& Area);
  // Paints what still waits.
  void Stop();

 private:
  void OnTimer();

  std::unique_ptr<QTimer> FTimer;
  std::shared_ptr<IDocument> FDocument;
  std::mutex FAreasLock;
  std::vector<TChangedArea> FAreas;
  bool FAreasChanged = false;
};

enum class TMoveToolMoveLayerOption : uint8_t { QuickInfo, LimitFps };
using TMoveToolMoveLayerOptions = TEnumSet<TMoveToolMoveLayerOption>;

// One layer-move gesture from start to stop.
class TMoveToolMoveLayer {
 public:
  using TInject = velvorin::TInject<IDocuments, IPreferences, ILocalization, IMessenger, IUserInteraction, IQuickInfo>;
  TMoveToolMoveLayer(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IPreferences> Preferences,
                     std::shared_ptr<ILocalization> Localization, std::shared_ptr<IMessenger> Messenger,
                     std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IQuickInfo> QuickInfo);
  virtual ~TMoveToolMoveLayer();

  void StartMoving(int32_t DocumentID, TPixelLayer* LayerToMove, const TPoint& StartPos,
                   TMoveToolMoveLayerOptions Options);
  void UpdateMoving(int32_t DocumentID, const TPoint& UpdatePos, bool SnapToBounds);
  virtual TMoveToolEventHandlerUpdateInfo StopMoving(int32_t DocumentID, bool SnapToBounds);
  bool IsMoving() const { return FIsMoving; }
  bool IsLocked() const { return FIsLocked; }
  void ClearLocked() { FIsLocked = false; }
  int32_t DocumentID() const { return FIsMoving ? FDocumentID : InvalidDocumentID; }

 protected:
  // The undo step, made when the move starts; the events item, added when it stops.
  virtual void AddHistoryItem(TDocumentData& Data);
  virtual void AddEventsItem(int32_t DocumentID, const TPoint& MoveOffset);

 private:
  static bool CanStart(TPixelLayer* Layer);
  bool SnapWanted(bool SnapToBounds);
  void RepaintArea(int32_t DocumentID, const TChangedArea& Area);
  std::string QuickInfoText() const;

 protected:

  TMoveToolLayerMover FMover;
  TMoveToolMoveLayerRepainter FRepainter;
  bool FIsMoving = false;
  bool FIsLocked = false;
  bool FQuickInfoShown = false;
  TPoint FStartPos;
  TPoint FLastPos;
  TPixelLayer* FLayerToMove = nullptr;
  int32_t FDocumentID = InvalidDocumentID;
  TMoveToolMoveLayerOptions FOptions;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IQuickInfo> FQuickInfo;
};

class TMoveToolLayerEventsItem : public TEventsItemOf<TMoveToolLayerEventsItem, TEventsItem> {
 public:
  int32_t FLayerIndex = -1;
  TEventsPoint FMoveOffset;

  TMoveToolLayerEventsItem() = default;
  TMoveToolLayerEventsItem(int32_t LayerIndex, const TPoint& MoveOffset);
  void Reset() override;
  static const TEventsPropertyTable& PublishedProperties();
};

class TMoveToolLayerEventsExecutor : public IEventsExecutor {
 public:
  using TInject = velvorin::TInject<IDocuments, IPreferences, ILocalization, IMessenger, IUserInteraction, IQuickInfo,
                                    IFrames>;
  TMoveToolLayerEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IPreferences> Preferences,
                               std::shared_ptr<ILocalization> Localization, std::shared_ptr<IMessenger> Messenger,
                               std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IQuickInfo> QuickInfo,
                               std::shared_ptr<IFrames> Frames);
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override;
  // False without an active document or without a layer at the recorded index.
  bool Execute(TEventsItem* Item) override;

 protected:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<IFrames> FFrames;
};

}  // namespace velvorin
