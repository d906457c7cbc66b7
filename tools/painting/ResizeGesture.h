#pragma once
// What every painting tool's handlers share: the preview overlay of a gesture (the
// line of a line stroke, the circle of a resize) and the resize gesture itself, which
// sets the brush size by dragging a circle whose diameter becomes the size. Main thread.
#include <functional>
#include <memory>

#include "services/interfaces/Localization.h"
#include "tools/Overlay.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TBaseToolEventOverlay : public TBaseToolShapeOverlay {
 public:
  using TBaseToolShapeOverlay::TBaseToolShapeOverlay;
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TBaseToolEventOverlay>; }
};

// At most one preview overlay on one document window; the window may free it first.
class TPaintingToolPreviewOverlay {
 public:
  explicit TPaintingToolPreviewOverlay(std::shared_ptr<IDocuments> Documents) : FDocuments(std::move(Documents)) {}
  ~TPaintingToolPreviewOverlay();
  void Create(int32_t DocumentID);
  // Clears, repaints and frees the overlay.
  void Remove();
  TBaseToolEventOverlay* Overlay() const { return FOverlay; }

 private:
  std::shared_ptr<IDocuments> FDocuments;
  TBaseToolEventOverlay* FOverlay = nullptr;
};

// The services and sizes a resize gesture works with.
struct TPaintingToolResizeTarget {
  std::function<int32_t()> GetSize;
  // Clamped to 1 .. 999 by the gesture; called only for a changed size.
  std::function<void(int32_t DocumentID, int32_t Size)> SetSize;
  std::function<void(int32_t DocumentID)> HideOutline;
  std::function<void(int32_t DocumentID, bool Enabled)> SetMarchingAnts;
  std::function<bool()> LegacyResize;
  std::shared_ptr<IQuickInfo> QuickInfo;
  std::shared_ptr<ILocalization> Localization;
};

class TPaintingToolResizeGesture {
 public:
  TPaintingToolResizeGesture(std::shared_ptr<IDocuments> Documents, TPaintingToolResizeTarget Target)
      : FPreview(std::move(Documents)), FTarget(std::move(Target)) {}

  // Shift held.
  static bool CanHandle(const TToolMouseEventData& Data) { return Data.Shift.Contains(TShiftStateItem::ssShift); }
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data);
  static void MouseCursor(TCustomCursor& Cursor) { Cursor = TCustomCursor::CrossHair; }

  // Viewport pixels, or document pixels when Scaled.
  int32_t GetDistance(const TToolMouseEventData& Data, bool Scaled) const;
  const TPoint& StartPos() const { return FResizeStartPos; }
  int32_t Distance() const { return FDistance; }
  TBaseToolEventOverlay* Overlay() const { return FPreview.Overlay(); }

 private:
  float Scale() const;
  void ShowCircle(const TToolMouseEventData& Data);

  TPaintingToolPreviewOverlay FPreview;
  TPaintingToolResizeTarget FTarget;
  TPoint FResizeStartPos;
  int32_t FDistance = 0;
};

}  // namespace velvorin
