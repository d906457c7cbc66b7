#pragma once
// The move tool: a left drag moves the active layer (or the layer under the pointer
// with auto-select or Ctrl) and the selection with it, a guide when the press is on
// one, or the selected pixels when it is inside the selection; the arrow keys nudge
// the active layer. With show-transform a frame with handles surrounds the active
// layer, and a press on a handle goes to the layer-transform tool. Shift during a drag keeps it on one axis.
// A key gesture and a pointer gesture exclude each other. Main thread.
#include <memory>

#include "platform/Container.h"
#include "tools/BaseTool.h"
#include "tools/interfaces/MoveTool.h"
#include "tools/move/Guide.h"
#include "tools/move/Layer.h"
#include "tools/OverlayHolder.h"
#include "tools/move/Selection.h"
#include "tools/move/Transform.h"
#include "workspace/interfaces/Colors.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

struct TMoveToolSettings {
  TMoveToolAutoSelect FAutoSelect = TMoveToolAutoSelect::None;
  bool FShowTransform = false;

  void LoadFromSession(const TSessionValues& Values);
  void SaveToSession(TSessionValues& Values) const;
};

// Keeps a Shift drag on the axis it first leaves by 3 pixels.
class TMoveToolEventHandlerConstraints {
 public:
  enum class TDirection : uint8_t { Unknown, Vertical, Horizontal };
  void Start() { *this = TMoveToolEventHandlerConstraints{}; }
  void Stop() { Start(); }
  // Adjust: Shift is held.
  TPoint Apply(const TPoint& Pos, bool Adjust);

 private:
  bool FEnabled = false;
  TDirection FDirection = TDirection::Unknown;
  TPoint FStartPos;
};

class TMoveTool;

class TMoveToolEventHandlerBase {
 public:
  explicit TMoveToolEventHandlerBase(TMoveTool& Tool) : FMoveTool(Tool) {}
  virtual ~TMoveToolEventHandlerBase() = default;
  virtual bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual bool CanHandleKeyboard(int32_t DocumentID, const TToolKeyboardEventData& Data) = 0;
  virtual void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual TMoveToolEventHandlerUpdateInfo MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) = 0;
  virtual void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) = 0;
  virtual TMoveToolEventHandlerUpdateInfo KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) = 0;
  // The document whose layers or guides a gesture holds; InvalidDocumentID when idle.
  virtual int32_t BusyDocumentID() const = 0;

 protected:
  TMoveTool& FMoveTool;
};

class TMoveToolEventHandlerLayer : public TMoveToolEventHandlerBase {
 public:
  explicit TMoveToolEventHandlerLayer(TMoveTool& Tool);
  bool CanHandleMouse(int32_t, const TToolMouseEventData&) override { return !FMover.IsMoving(); }
  bool CanHandleKeyboard(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  TMoveToolEventHandlerUpdateInfo MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t, const TToolMouseEventData&, TCustomCursor& Cursor) override {
    Cursor = TCustomCursor::MoveToolCross;
  }
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  TMoveToolEventHandlerUpdateInfo KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  int32_t BusyDocumentID() const override { return FMover.DocumentID(); }

  // The layer a press moves: the active one, or with auto-select or Ctrl the topmost
  // visible layer painted at the point (its group for auto-select Group).
  TPixelLayer* GetMouseLayer(int32_t DocumentID, const TToolMouseEventData& Data);

 private:
  TMoveToolMoveLayer FMover;
  TMoveToolEventHandlerConstraints FConstraints;
  TPoint FKeyboardPos;
};

class TMoveToolEventHandlerGuide : public TMoveToolEventHandlerBase {
 public:
  explicit TMoveToolEventHandlerGuide(TMoveTool& Tool);
  bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) override;
  bool CanHandleKeyboard(int32_t, const TToolKeyboardEventData&) override { return false; }
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  TMoveToolEventHandlerUpdateInfo MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t, const TToolKeyboardEventData&) override {}
  TMoveToolEventHandlerUpdateInfo KeyboardUp(int32_t, const TToolKeyboardEventData&) override { return {}; }
  int32_t BusyDocumentID() const override { return FMover.DocumentID(); }

 private:
  int32_t GuideAt(int32_t DocumentID, const TToolMouseEventData& Data);

  TMoveToolMoveGuide FMover;
};

// Lifts and drags the selected pixels of the active pixel layer.
class TMoveToolEventHandlerSelection : public TMoveToolEventHandlerBase {
 public:
  explicit TMoveToolEventHandlerSelection(TMoveTool& Tool);
  bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) override;
  bool CanHandleKeyboard(int32_t, const TToolKeyboardEventData&) override { return false; }
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  TMoveToolEventHandlerUpdateInfo MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t, const TToolKeyboardEventData&) override {}
  TMoveToolEventHandlerUpdateInfo KeyboardUp(int32_t, const TToolKeyboardEventData&) override { return {}; }
  int32_t BusyDocumentID() const override { return FMover.DocumentID(); }

 private:
  bool IsOverSelection(int32_t DocumentID, const TToolMouseEventData& Data);

  TMoveToolMoveSelection FMover;
  TMoveToolEventHandlerConstraints FConstraints;
};

// The frame with handles around the active layer while show-transform is on; a press
// on a handle or an edge goes to the layer-transform tool.
class TMoveToolEventHandlerTransform {
 public:
  explicit TMoveToolEventHandlerTransform(TMoveTool& Tool) : FMoveTool(Tool) {}
  ~TMoveToolEventHandlerTransform() { FOverlay.Forget(); }
  void Activated();
  void Deactivated();
  void ToolInUseChanged(bool Value);
  // True when the press was handed over (it is then not the move tool's).
  bool CancelInput(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor);
  // Shows the frame for the document's active layer when it qualifies, else hides it.
  void UpdateOverlay(int32_t DocumentID);
  bool Active() const { return FActive; }
  TMoveToolTransformOverlay* Overlay() const { return FOverlay.Get(); }

 private:
  void ShowOverlay(IDocument* Document, TPixelLayer* Layer);
  void HideOverlay();

  TMoveTool& FMoveTool;
  TLayerTransformToolCursor FCursor;
  TOverlayHolder<TMoveToolTransformOverlay> FOverlay;
  bool FActive = false;
};

class TMoveTool : public TBaseTool,
                  public IMoveTool,
                  public IToolReset,
                  public IToolEvents,
                  public IToolLayerEvents,
                  public IToolDocumentEvents,
                  public IToolKeyboardEvents,
                  public IToolMouseEvents,
                  public IToolSession {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IFrames, IUserInteraction, IQuickInfo, ILocalization,
                                    IPreferences, IColors>;
  TMoveTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
            std::shared_ptr<IFrames> Frames, std::shared_ptr<IUserInteraction> UserInteraction,
            std::shared_ptr<IQuickInfo> QuickInfo, std::shared_ptr<ILocalization> Localization,
            std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IColors> Colors);
  ~TMoveTool() override;

  TToolName Name() override { return TToolName::Move; }
  void Initialize() override;
  void Reset() override;

  TMoveToolAutoSelect GetAutoSelect() override { return FSettings.FAutoSelect; }
  void SetAutoSelect(TMoveToolAutoSelect Value) override;
  bool GetShowTransform() override { return FSettings.FShowTransform; }
  void SetShowTransform(bool Value) override;

  void Activated() override;
  void Deactivated() override;
  void LayerChanged(int32_t DocumentID, int32_t, int32_t) override;

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) override;

  // A document whose layers or guides are being moved cannot close.
  void DocumentClose(int32_t DocumentID, bool& CanClose) override;
  void DocumentChanged(int32_t PrevDocumentID, int32_t NewDocumentID) override;
  void DocumentUpdated(int32_t DocumentID) override;
  TMoveToolEventHandlerTransform* TransformHandler() const { return FTransform.get(); }

  IUserInteraction& UserInteraction() const { return *FUserInteraction; }
  const std::shared_ptr<IUserInteraction>& UserInteractionService() const { return FUserInteraction; }
  const std::shared_ptr<IQuickInfo>& QuickInfoService() const { return FQuickInfo; }
  const std::shared_ptr<ILocalization>& LocalizationService() const { return FLocalization; }
  IColors& Colors() const { return *FColors; }

 private:
  enum class TInput : uint8_t { None, Mouse, Keyboard };
  enum class TMode : uint8_t { None, Layer, Guide, Selection };
  TMoveToolEventHandlerBase* Handler(TMode Mode) const;
  TMode ChooseMouseMode(int32_t DocumentID, const TToolMouseEventData& Data);
  void Finish(int32_t DocumentID, const TMoveToolEventHandlerUpdateInfo& Info);
  void SetToolInUse(bool Value);
  void SettingsChanged();

  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IColors> FColors;
  TMoveToolSettings FSettings;
  TInput FInput = TInput::None;
  TMode FActiveMouseMode = TMode::None;
  TMode FActiveKeyboardMode = TMode::None;
  std::unique_ptr<TMoveToolEventHandlerLayer> FLayer;
  std::unique_ptr<TMoveToolEventHandlerGuide> FGuide;
  std::unique_ptr<TMoveToolEventHandlerSelection> FSelection;
  std::unique_ptr<TMoveToolEventHandlerTransform> FTransform;
};

}  // namespace velvorin
