#pragma once
// Moving the selected pixels with the move tool: at the press they are lifted from
// the active pixel layer onto a floating layer just above it (the selection's mask
// deciding how much of each pixel goes) and the selected area of the source is
// cleared to the background colour; the floating layer moves like a layer, and at the
// release it merges back down. One undo step, one events item, and the replay.
// Main thread (the executor hands over to it).
#include "tools/move/Layer.h"

namespace velvorin {

class TMoveToolMoveSelection : public TMoveToolMoveLayer {
 public:
  using TMoveToolMoveLayer::TMoveToolMoveLayer;
  ~TMoveToolMoveSelection() override;

  void StartMoving(int32_t DocumentID, TPixelLayer* LayerToMove, const TPoint& StartPos,
                   TMoveToolMoveLayerOptions Options, const TColorRGB8& ClearColor);
  // The final place always snaps when the preference asks for it.
  TMoveToolEventHandlerUpdateInfo StopMoving(int32_t DocumentID, bool SnapToBounds) override;
  bool IsEmpty() const { return FIsEmpty; }
  void ClearEmpty() { FIsEmpty = false; }

 protected:
  void AddHistoryItem(TDocumentData& Data) override;
  void AddEventsItem(int32_t DocumentID, const TPoint& MoveOffset) override;

 private:
  TPixelLayer* LiftSelection(TDocumentData& Data, TPixelLayer* Layer);
  void ClearSource(TDocumentData& Data, TPixelLayer* Layer);
  void MergeSelectionLayer(TDocumentData& Data);
  void FreeSelectionLayer();

  int32_t FActiveLayer = -1;
  TPixelLayer* FSelectionLayer = nullptr;
  TDocumentData* FSelectionLayerDocument = nullptr;
  TColorRGB8 FClearColor{0, 0, 0};
  bool FIsEmpty = true;
};

class TMoveToolSelectionEventsItem : public TEventsItemOf<TMoveToolSelectionEventsItem, TEventsItem> {
 public:
  int32_t FLayerIndex = -1;
  TEventsPoint FMoveOffset;
  TEventsColorRGB8 FClearColor;

  TMoveToolSelectionEventsItem() = default;
  TMoveToolSelectionEventsItem(int32_t LayerIndex, const TPoint& MoveOffset, const TColorRGB8& ClearColor);
  void Reset() override;
  static const TEventsPropertyTable& PublishedProperties();
};

class TMoveToolSelectionEventsExecutor : public TMoveToolLayerEventsExecutor {
 public:
  using TMoveToolLayerEventsExecutor::TMoveToolLayerEventsExecutor;
  bool CanExecute(TEventsItem* Item) override;
  // False without an active document or without a layer at the recorded index.
  bool Execute(TEventsItem* Item) override;
};

}  // namespace velvorin
