/*
 * TGradientTool joins the modal tool base to the gradient settings and two event handlers it owns.
 * The create handler follows a drag, keeping the press point and a signed size and showing a shape
 * overlay. The edit handler keeps one TGradientToolFill and the handle overlay for a line once it
 * is edited. Both handlers hold a reference to the tool and reach its settings and services
 * through its accessors. Start, Update, Apply and Cancel forward to the base's edit steps.
 * TGradientToolEventsExecutor replays a recorded gradient without the tool.
 */
#pragma once
// The gradient tool: a drag on a pixel layer draws a line (Shift makes it diagonal or
// square) along which the active gradient runs from the foreground to the background
// colour. With Interactive on, the line is then edited by its two handles over a
// preview drawn into the layer; Enter applies, Escape cancels and restores the layer.
// From the press until the work is done the main menu, the palettes (but the tool
// options) and document switching are blocked and the marching ants paused; the
// completion that gives them back always reaches the main thread. An apply or cancel
// while a preview is being drawn waits for it. Main thread.
#include <atomic>
#include <memory>

#include "commands/interfaces/Command.h"
#include "files/events/Interfaces.h"
#include "platform/Container.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/ModalTool.h"
#include "tools/Overlay.h"
#include "tools/OverlayHolder.h"
#include "tools/interfaces/GradientTool.h"
#include "tools/painting/gradient/Fill.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

// The tool's options. In the session test, Reset brings back these defaults: opacity 100 and
// Interactive on. SetOpacity stores any byte as given. Only the session load rejects an
// out-of-range opacity: in the test, 300 leaves the earlier 40 in place.
struct TGradientToolSettings {
  uint8_t FOpacity = 100;
  bool FReverse = false;
  bool FInteractive = true;
};

// Which handle a press landed on: Start is the (Left, Top) end of the line, Stop is the (Right,
// Bottom) end, and None is neither.
enum class TGradientOverlayDragState : uint8_t { None, Start, Stop };
// The key seen at key-down, kept until its release; the tests send both down and up before
// expecting Enter to apply or Escape to cancel.
enum class TEditGradientToolKeyboardMode : uint8_t { None, Cancel, Apply };

class TGradientTool;

class TGradientToolCreateOverlay : public TBaseToolShapeOverlay {
 public:
  using TBaseToolShapeOverlay::TBaseToolShapeOverlay;
  // Returns the address of this class's OverlayClass instantiation as its type tag, so each
  // overlay class reports its own value.
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TGradientToolCreateOverlay>; }
};

// The line being edited with a handle at each end, in inverted pixels.
class TGradientToolEditOverlay : public TBaseToolOverlay {
 public:
  // In the tests, a point 4 pixels left of the start handle's centre still hits the handle and a
  // point 5 pixels left misses it.
  static constexpr int32_t HandleSize = 3;

  explicit TGradientToolEditOverlay(TTesselOverlayCollection* Collection) : TBaseToolOverlay(Collection) {}
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TGradientToolEditOverlay>; }

  // The line: start (Left, Top), end (Right, Bottom), document pixels.
  const TRect& Location() const { return FLocation; }
  void SetLocation(const TRect& Value) { FLocation = Value; }
  bool IsDragging() const { return FIsDragging; }
  TGradientOverlayDragState DragState() const { return FDragState; }

  // Maps a document point into the viewport under the window's scale and angle; the tests check
  // the handles at scales 1 and 2 and at 90 degrees.
  TPoint ToViewport(const TPoint& P);
  // X and Y are viewport coordinates, as ToViewport yields them; the result says which end, if
  // any, lies under the point.
  TGradientOverlayDragState GetDragState(int32_t X, int32_t Y);
  // A press on a handle starts a drag, which IsDragging then reports.
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  void MouseUp(TMouseButton Button);
  // The whole view.
  void Repaint();
  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override;

 private:
  TPoint ToBitmap(int32_t X, int32_t Y);
  TRect ToViewportRect();

  TRect FLocation{};
  bool FIsDragging = false;
  TGradientOverlayDragState FDragState = TGradientOverlayDragState::None;
  TPoint FOriginalStartPos{0, 0};
  TPoint FOriginalMousePos{0, 0};
  TRect FLastALoc{};
};

// Helpers that both handlers share. FGradientTool is a reference, so a handler must not outlive
// its tool; the tool owns both handlers through unique_ptr members, which meets this.
class TGradientToolEventHandlerBase : public TModalToolEventHandlerBase {
 public:
  explicit TGradientToolEventHandlerBase(TGradientTool& Tool) : FGradientTool(Tool) {}

 protected:
  TPixelLayer* GetActiveLayer(int32_t DocumentID);
  int32_t GetActiveLayerIndex(int32_t DocumentID);
  std::string LineText(const TRect& Line) const;

  TGradientTool& FGradientTool;
};

class TGradientToolEventHandlerCreate : public TGradientToolEventHandlerBase {
 public:
  using TGradientToolEventHandlerBase::TGradientToolEventHandlerBase;
  bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;

 private:
  void UpdateSize(const TToolMouseEventData& Data);
  // The end is the start plus the signed size. With Shift, a start of (10,10) and a size of
  // (50,-50) give {10, 10, 60, -40}, a line running up and right.
  TRect Line() const { return TRect{FStartPos.X, FStartPos.Y, FStartPos.X + FSize.Width, FStartPos.Y + FSize.Height}; }

  // Press point and signed drag extent in document pixels; a negative width or height lets the
  // line run left or up.
  TPoint FStartPos{0, 0};
  TSize FSize{0, 0};
  TOverlayHolder<TGradientToolCreateOverlay> FOverlay;
};

// Handles the line after the drag. It owns the fill that draws into the layer and the overlay
// whose handles the mouse moves.
class TGradientToolEventHandlerEdit : public TGradientToolEventHandlerBase {
 public:
  explicit TGradientToolEventHandlerEdit(TGradientTool& Tool);
  void EditingStarted(int32_t DocumentID) override;
  void EditingUpdated(int32_t DocumentID) override;
  void EditingStopped(int32_t DocumentID, bool Apply) override;
  bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) override;
  bool CanHandleKeyboard(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) override;

  // The apply of a line drawn without editing.
  void CheckAndApply(int32_t DocumentID, bool Apply);
  void UpdatePreview(int32_t DocumentID);
  TGradientToolEditOverlay* Overlay() const { return FOverlay.Get(); }
  TGradientToolFill& Filler() { return *FFill; }
  // Reads the preview lock, so a caller can tell that a preview is still being drawn.
  bool PreviewRunning() const { return FPreviewLock.load(); }

 private:
  void PostAction(int32_t DocumentID);

  // One fill object for the whole edit. The fill tests show that a state kept on a fill carries
  // from the first preview to the apply or the release.
  std::unique_ptr<TGradientToolFill> FFill;
  TOverlayHolder<TGradientToolEditOverlay> FOverlay;
  TEditGradientToolKeyboardMode FKeyboardMode = TEditGradientToolKeyboardMode::None;
  // One preview at a time; requests meanwhile are dropped.
  std::atomic<bool> FPreviewLock{false};
};

class TGradientTool : public TModalTool, public IGradientTool {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPreferences, ILocalization, IUserInteraction, IQuickInfo,
                                    IColors, ICommandFactory, ICheck, IGradientLibrary, IProgress, IFrames>;
  // Parameters come in the same order as listed in TInject.
  TGradientTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ILocalization> Localization,
                std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IQuickInfo> QuickInfo,
                std::shared_ptr<IColors> Colors, std::shared_ptr<ICommandFactory> CommandFactory,
                std::shared_ptr<ICheck> Check, std::shared_ptr<IGradientLibrary> GradientLibrary,
                std::shared_ptr<IProgress> Progress, std::shared_ptr<IFrames> Frames);
  ~TGradientTool() override;

  TToolName Name() override { return TToolName::Gradient; }
  void Initialize() override;
  void Reset() override;

  // Each IGradientTool call forwards to the modal base's matching edit step. Declaring these names
  // here would hide the base's other overloads, such as the Start with a document ID that the
  // tests call; the using-declarations below bring those overloads back.
  void Start(const TRect& Area) override { StartOnActive(Area); }
  void Update() override { UpdateEdited(); }
  void Apply() override { ApplyEdited(); }
  void Cancel() override { CancelEdited(); }
  using TModalTool::Apply;
  using TModalTool::Cancel;
  using TModalTool::Start;
  using TModalTool::Update;
  // The setters store values without any range check.
  uint8_t GetOpacity() override { return FSettings.FOpacity; }
  void SetOpacity(uint8_t Value) override { FSettings.FOpacity = Value; }
  bool GetReverse() override { return FSettings.FReverse; }
  void SetReverse(bool Value) override { FSettings.FReverse = Value; }
  bool GetInteractive() override { return FSettings.FInteractive; }
  void SetInteractive(bool Value) override { FSettings.FInteractive = Value; }

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  // What the handlers share.
  const TGradientToolSettings& Settings() const { return FSettings; }
  ILocalization& Localization() const { return *FLocalization; }
  IUserInteraction& UserInteraction() const { return *FUserInteraction; }
  // QuickInfo and GradientLibrary hand out the raw pointer, which is null when the service was not
  // given. The other accessors dereference their pointer and so need their service to be present.
  IQuickInfo* QuickInfo() const { return FQuickInfo.get(); }
  IColors& Colors() const { return *FColors; }
  ICommandFactory& CommandFactory() const { return *FCommandFactory; }
  IGradientLibrary* GradientLibrary() const { return FGradientLibrary.get(); }
  // Builds a new, separate fill on each call; the tests drive such fills directly, without the
  // handlers.
  std::unique_ptr<TGradientToolFill> NewFill() const;
  TGradientToolEventHandlerEdit& EditHandler() { return *FEdit; }

 protected:
  TModalToolEventHandler& Dispatcher() override { return *FDispatcher; }
  void StateChanged(bool Editing) override;

 private:
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IGradientLibrary> FGradientLibrary;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IFrames> FFrames;
  TGradientToolSettings FSettings;
  // Members are destroyed in reverse order, so FDispatcher goes first, then the edit handler, then
  // the create handler, while the services the handlers reach through the tool are still held.
  std::unique_ptr<TGradientToolEventHandlerCreate> FCreate;
  std::unique_ptr<TGradientToolEventHandlerEdit> FEdit;
  std::unique_ptr<TModalToolEventHandler> FDispatcher;
};

// Replays a recorded gradient on the active document with its recorded colours.
class TGradientToolEventsExecutor : public IEventsExecutor {
 public:
  using TInject = velvorin::TInject<IDocuments, ICheck, IProgress, ILocalization, IFrames, IGradientLibrary>;
  TGradientToolEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                              std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                              std::shared_ptr<IFrames> Frames, std::shared_ptr<IGradientLibrary> GradientLibrary);
  // Asks for the item to be released after Execute.
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  // Accepts only gradient items, checked by their dynamic type.
  bool CanExecute(TEventsItem* Item) override { return dynamic_cast<TGradientToolEventsItem*>(Item) != nullptr; }
  // Returns false when there is no document to play on, as the replay test shows after its windows
  // are closed.
  bool Execute(TEventsItem* Item) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IGradientLibrary> FGradientLibrary;
};

void RegisterGradientToolTypes();

}  // namespace velvorin
