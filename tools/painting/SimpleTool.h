#pragma once
// The common body of the painting tools with their own small option set (the eraser,
// the clone stamp): the tool interfaces, the gestures (painting, resizing with Shift,
// and whatever the tool adds), the hand-overs, the outline and the session. A tool
// supplies its stroke and outline settings, its cursor and its size.
#include <functional>
#include <memory>
#include <vector>

#include "input/interfaces/PenTablet.h"
#include "paintcore/interfaces/PaintCore.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/BaseTool.h"
#include "tools/interfaces/PaintingTool.h"
#include "tools/painting/HandOver.h"
#include "tools/painting/Outline.h"
#include "tools/painting/ResizeGesture.h"
#include "tools/painting/SimplePipeline.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

class TPaintCore;

// False only when the document exists and its active layer is missing, not a pixel
// layer or hidden: the painting tools refuse such a press and show the cursor No.
bool PaintingToolCanHandle(IDocuments& Documents, int32_t DocumentID);

class TSimplePaintingTool : public TBaseTool,
                            public IPaintingTool,
                            public IToolReset,
                            public IToolDocumentEvents,
                            public IToolViewerEvents,
                            public IToolEvents,
                            public IToolMouseEvents,
                            public IToolSession {
 public:
  struct TServices {
    std::shared_ptr<IDocuments> Documents;
    std::shared_ptr<IMessenger> Messenger;
    std::shared_ptr<IPaintCore> PaintCore;
    std::shared_ptr<IPreferences> Preferences;
    std::shared_ptr<IQuickInfo> QuickInfo;
    std::shared_ptr<ILocalization> Localization;
    std::shared_ptr<IUserInteraction> UserInteraction;
    std::shared_ptr<IFrames> Frames;
    std::shared_ptr<IPenTablet> PenTablet;
  };
  explicit TSimplePaintingTool(TServices Services);
  ~TSimplePaintingTool() override;

  void Initialize() override;
  bool GetIsPainting() override { return FHandOver && FHandOver->IsPainting(); }

  void MouseEnter(int32_t DocumentID) override { FOutline->Show(DocumentID); }
  void MouseLeave(int32_t DocumentID) override { FOutline->Hide(DocumentID); }
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void Activated() override;
  void Deactivated() override;
  void ViewerResized(int32_t DocumentID) override { FOutline->Hide(DocumentID); }
  void ViewerScrolled(int32_t DocumentID) override { FOutline->Hide(DocumentID); }
  void ViewerScaled(int32_t DocumentID) override { FOutline->Hide(DocumentID); }
  void ViewerRotated(int32_t DocumentID) override { FOutline->Hide(DocumentID); }
  void DocumentClose(int32_t, bool& CanClose) override { CanClose = !GetIsPainting(); }
  void DocumentChanged(int32_t PrevDocumentID, int32_t DocumentID) override;
  void DocumentUpdated(int32_t) override {}
  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  void CancelPainting();
  TSimplePaintingToolPoints& Points() const { return *FPoints; }
  TPaintingToolRepainter& Repainter() const { return *FRepainter; }
  TPaintingToolOutline& Outline() const { return *FOutline; }
  TPaintingToolPreferences& ToolPreferences() const { return *FToolPreferences; }
  TPaintCore* Engine() const { return FEngine; }
  float Pressure() const { return FServices.PenTablet ? FServices.PenTablet->GetPressure() : 1.0f; }

 protected:
  enum class TGesture : uint8_t { None, Paint, Resize, Own };

  // Processing thread.
  virtual TPaintCorePaintSettings StrokeSettings(TDocumentData* Document) = 0;
  virtual std::unique_ptr<TPaintingToolEventsItem> CreateEventsItem() = 0;
  virtual IPaintingToolCursorSource* CursorSource() = 0;
  virtual void LogFailure(const std::exception& E) = 0;
  virtual TCustomCursor PaintCursor() = 0;
  virtual int32_t GetBrushSize() = 0;
  // A changed size from the resize gesture.
  virtual void ResizeTo(int32_t DocumentID, int32_t Size) = 0;
  virtual void LoadSettings(const TSessionValues& Values) = 0;
  virtual void SaveSettings(TSessionValues& Values) = 0;
  // A gesture of the tool's own (chosen after Resize, before Paint).
  virtual bool OwnGestureCanHandle(int32_t, const TToolMouseEventData&) { return false; }
  virtual void OwnGestureDown(int32_t, const TToolMouseEventData&) {}
  virtual void OwnGestureUp(int32_t, const TToolMouseEventData&) {}
  virtual void OwnGestureCursor(int32_t, const TToolMouseEventData&, TCustomCursor&) {}
  // Painting: whether a stroke may begin (False: nothing is painted and PaintRefused
  // follows at the release), and what accompanies it.
  virtual bool PaintAllowed(int32_t) { return true; }
  virtual void PaintRefused() {}
  virtual void PaintStarted(int32_t) {}
  virtual void PaintMoved(const TPoint&) {}
  virtual void PaintEnded() {}
  // The tools' initialisation order: what the tool builds before the pipeline.
  virtual void CreateSettings() = 0;

  TServices FServices;
  TPaintCore* FEngine;

 private:
  void PaintDown(int32_t DocumentID, const TToolMouseEventData& Data);
  void PaintMove(int32_t DocumentID, const TToolMouseEventData& Data);
  void PaintUp(int32_t DocumentID, const TToolMouseEventData& Data);
  TGesture SelectGesture(int32_t DocumentID, const TToolMouseEventData& Data);

  std::unique_ptr<TSimplePaintingToolPoints> FPoints;
  std::unique_ptr<TPaintingToolRepainter> FRepainter;
  std::unique_ptr<TPaintingToolHandOver> FHandOver;
  std::unique_ptr<TSimplePaintingToolProcessor> FProcessor;
  std::unique_ptr<TPaintingToolOutline> FOutline;
  std::unique_ptr<TPaintingToolPreferences> FToolPreferences;
  std::unique_ptr<TPaintingToolResizeGesture> FResize;
  TGesture FGesture = TGesture::None;
  bool FPaintAllowed = false;
  int32_t FSubscription = 0;
};

}  // namespace velvorin
