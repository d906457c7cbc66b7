#pragma once
// The zoom tool: a click zooms one step about the clicked point, a drag of more than
// 10 viewport pixels (zooming in) fits the dragged rectangle into the view, and the
// option panel and the mouse wheel set fixed scales. While a gesture runs the main
// menu, the palettes and document switching are blocked and the marching ants pause.
// Main thread.
#include <memory>

#include "platform/Container.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/BaseTool.h"
#include "tools/Overlay.h"
#include "tools/OverlayHolder.h"
#include "tools/interfaces/ViewTools.h"
#include "tools/zoom/ZoomHelper.h"

namespace velvorin {

struct TZoomToolSettings {
  TZoomToolDirection FDirection = TZoomToolDirection::ZoomIn;
};

class TZoomTool;

// The click-and-drag gesture.
class TZoomToolEventHandler {
 public:
  TZoomToolEventHandler(TZoomTool& Tool, TZoomToolHelper& Helper, std::shared_ptr<IUserInteraction> UserInteraction);
  ~TZoomToolEventHandler();

  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor);

  TBaseToolShapeOverlay* Overlay() const { return FOverlay.Get(); }

 private:
  void RemoveOverlay();
  std::string GetQuickInfoText() const;

  TZoomTool& FZoomTool;
  TZoomToolHelper& FHelper;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  TOverlayHolder<TBaseToolShapeOverlay> FOverlay;
  TPoint FStartPos;
  TSize FSize;
  bool FAreaZooming = false;
  TZoomToolDirection FDirection = TZoomToolDirection::ZoomIn;
  TPoint FScrollPos;
};

class TZoomTool : public TBaseTool, public IZoomTool, public IToolReset, public IToolMouseEvents, public IToolSession {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPreferences, IQuickInfo, ILocalization, IUserInteraction>;
  TZoomTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
            std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IQuickInfo> QuickInfo,
            std::shared_ptr<ILocalization> Localization, std::shared_ptr<IUserInteraction> UserInteraction);
  ~TZoomTool() override;

  TToolName Name() override { return TToolName::Zoom; }
  void Initialize() override;

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;
  void Reset() override;

  TZoomToolDirection GetDirection() override { return FSettings.FDirection; }
  void SetDirection(TZoomToolDirection Value) override { FSettings.FDirection = Value; }
  void ActualPixels() override;
  void FitOnScreen() override;
  void PrintSize() override;
  void ZoomTo(float Value) override;
  void ZoomIn() override;
  void ZoomIn(const TPoint& ScrollPos) override;
  void ZoomOut() override;
  void ZoomOut(const TPoint& ScrollPos) override;

  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;

  TZoomToolEventHandler* EventHandler() const { return FEventHandler.get(); }

 private:
  // The active window when one exists and no gesture runs.
  std::shared_ptr<IDocument> IdleActiveDocument();
  void Zoom(TZoomToolDirection Direction, const TPoint* ScrollPos);

  TZoomToolSettings FSettings;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  TZoomToolHelper FHelper;
  std::unique_ptr<TZoomToolEventHandler> FEventHandler;
};

void RegisterZoomToolTypes();

}  // namespace velvorin
