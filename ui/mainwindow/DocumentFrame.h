#pragma once
// One document window: a tab of the document area that shows its document in a
// rotating image viewer, routes the viewer's pointer and wheel input to the tools and
// carries the document's status bar.
//
// The window owns its document. Tools, commands and palettes never hold the window:
// they hold its handle (TDocumentHandle, the IDocument they get from IDocuments), which
// keeps the document alive, reaches the window only on the main thread and answers as a
// window without viewer once the window is gone.
#include <QPointer>
#include <atomic>
#include <memory>

#include "platform/Container.h"
#include "services/interfaces/Preferences.h"
#include "tessel/display/ImageRotatingViewer.h"
#include "tools/interfaces/Tools.h"
#include "ui/base/DocumentFrame.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class IDialogs;
class IErrorHandler;
class IFrames;
class IPenTablet;
class IPreferences;
class TDocumentFrameStatusBar;
class TDocumentHandle;
class TToolsEventHelper;
class TToolsHelper;
class TToolsHelperBestTool;

// The document window's viewer; a document that changed size re-lays its view out.
class TDocumentViewer final : public TTesselImageRotatingViewer {
  Q_OBJECT
 public:
  using TTesselImageRotatingViewer::TTesselImageRotatingViewer;
  void DocumentResized() { Resize(); }
};

// The process-wide document ID counter: 1 for the first window, never reused.
int32_t NextDocumentID();

class TDocumentFrame : public TQDLDocumentFrame {
  Q_OBJECT
 public:
  // The steps of the wheel and of the zoom box, as scales.
  static constexpr float MinScale = 0.0625f;
  static constexpr float MaxScale = 32.0f;

  // Container: where the window finds its services; any it lacks stays unused.
  explicit TDocumentFrame(std::shared_ptr<TContainer> Container, QWidget* Owner = nullptr);
  ~TDocumentFrame() override;

  int32_t ID() const { return FID; }
  TDocumentData* Data() const { return FData.get(); }
  const std::shared_ptr<TDocumentData>& SharedData() const { return FData; }
  TTesselImageRotatingViewer* Viewer() const { return FViewer; }
  TDocumentFrameStatusBar* StatusBar() const { return FStatusBar.get(); }
  // The handle that IDocuments hands out for this window.
  std::shared_ptr<TDocumentHandle> Handle() const { return FHandle; }

  // Takes over the document and applies the grid preferences to it.
  void InitData(std::unique_ptr<TDocumentData> Data);
  // Viewer options, colours, the document, centring and the optional fit.
  void InitDocumentViewer();
  // The style changed: background colour and status bar.
  void UpdateDocumentViewer();

  // The IDocument operations (main thread).
  float GetScale() const;
  void SetScale(float Value);
  int32_t GetAngle() const;
  void SetAngle(int32_t Value);
  void Fit(bool ZoomIn);
  void Update(const TRect& Area, TDocumentUpdateOption Option);
  void Scroll(int32_t Dx, int32_t Dy, TDocumentScrollOption Option);
  void Select(TDocumentSelectOption Option);
  void Grid(TDocumentGridOption Option);
  void Center();
  TTesselCustomOverlay* Overlay(TDocumentOverlayOption Option, TDocumentOverlayClass OverlayClass);
  TPoint Convert(const TPoint& P, TDocumentConvertOption Option);
  TRect Viewport() const;
  // One step of the zoom steps up (ZoomIn) or down, keeping document point At where it is.
  void ZoomStep(bool ZoomIn, const TPoint& At);
  // The tab text: "name @ 100% (8-bit)", " *" when modified.
  QString DocumentTitle() const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void FrameActivate();
  void FrameDeactivate();
  void FrameCloseQuery(bool& CanClose);
  void AttachViewerEvents();
  TTesselImageBoxOptions ComputeViewerOptions() const;
  bool PreferenceBool(TPreferencesEntry Entry, bool Default) const;

  // Input (main thread, inside the viewer's event dispatch).
  void ViewerMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y);
  void ViewerMouseMove(Qt::KeyboardModifiers Shift, int32_t X, int32_t Y);
  void ViewerMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y);
  bool ViewerWheel(QWheelEvent* Event);
  void UpdateInfoPosition(const TPoint& P);
  void UpdateCursor();
  IToolMouseEvents* ActiveMouseTool() const;
  // The tool a press takes: a temporary tool the button and the held keys call up, or
  // the active tool.
  std::shared_ptr<ITool> PressTool(const TToolMouseEventData& Data) const;
  // Whose cursor shows while no press runs: the tool a left press would go to now, so
  // that holding the space bar shows the hand before the press.
  IToolMouseEvents* HoverTool(const TToolMouseEventData& Data) const;
  void ApplyCursor(IToolMouseEvents* Tool, const TToolMouseEventData& Data);

  std::shared_ptr<TContainer> FContainer;
  TDocumentViewer* FViewer = nullptr;
  int32_t FID;
  std::shared_ptr<TDocumentData> FData;
  std::shared_ptr<TDocumentHandle> FHandle;
  // The tool that received the current press; it receives the moves and the release.
  std::shared_ptr<ITool> FMousePressedTool;
  TToolMouseEventSource FInputSource = TToolMouseEventSource::Mouse;
  // Hide requests (X) and Disable requests (Y) of the selection outline. A new window is
  // not the active one yet: its outline pauses until its first activation.
  TPoint FSelectUpdateCount{0, 1};
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<TToolsEventHelper> FToolsEventHelper;
  std::shared_ptr<TToolsHelperBestTool> FBestTool;
  std::shared_ptr<IErrorHandler> FErrorHandler;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IPenTablet> FPenTablet;
  std::unique_ptr<TDocumentFrameStatusBar> FStatusBar;
};

}  // namespace velvorin
