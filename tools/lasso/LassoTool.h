#pragma once
// The lasso: a freehand outline drawn while the left button is held, or a polygon of
// one vertex per click closed near its first vertex or by Enter (Escape discards it),
// becomes a selection built on a pool thread; a press inside the selection moves it
// and the arrow keys nudge it. A polygon keeps the tool in use between its clicks.
// Main thread.
#include <memory>
#include <vector>

#include "platform/Container.h"
#include "tools/Overlay.h"
#include "tools/OverlayHolder.h"
#include "tools/interfaces/LassoTool.h"
#include "tools/lasso/Create.h"
#include "tools/selection/MakingTool.h"

namespace velvorin {

struct TLassoToolSettings {
  TTesselSelectionAddMode FMode = TTesselSelectionAddMode::Normal;
  TLassoToolShape FShape = TLassoToolShape::Lasso;
  uint8_t FFeather = 0;
  bool FAntiAlias = false;

  void LoadFromSession(const TSessionValues& Values);
  void SaveToSession(TSessionValues& Values) const;
};

// The outline being drawn: lines in viewport pixels.
class TLassoToolShapeOverlay : public TBaseToolShapeOverlay {
 public:
  using TBaseToolShapeOverlay::TBaseToolShapeOverlay;
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TLassoToolShapeOverlay>; }
};

class TLassoTool;

// What the freehand and polygon handlers share: the path, its overlay and the worker.
class TLassoToolEventHandlerShapeBase : public TSelectionToolCreateHandlerBase {
 public:
  explicit TLassoToolEventHandlerShapeBase(TLassoTool& Tool);
  ~TLassoToolEventHandlerShapeBase() override;
  bool CanHandleKeyboard(int32_t, const TToolKeyboardEventData&) override { return false; }
  void KeyboardDown(int32_t, const TToolKeyboardEventData&) override {}
  void KeyboardUp(int32_t, const TToolKeyboardEventData&) override {}
  const std::vector<TPoint>& Points() const { return FPoints; }
  TLassoToolShapeOverlay* Overlay() const { return FOverlay.Get(); }

 protected:
  void CreateOverlay(int32_t DocumentID);
  void RemoveOverlay();
  // The path's edges; a rubber band to Rubber (viewport pixels) when given.
  void Redraw(int32_t DocumentID, const TPoint* Rubber);
  // Builds the selection from the path (or deselects, or only completes).
  void CheckAndSelect(int32_t DocumentID, const TToolMouseEventData& Data);
  TTesselSelectionAddMode GestureMode(int32_t DocumentID, const TToolMouseEventData& Data);

  TLassoTool& FLassoTool;
  TLassoToolCreate FCreator;
  std::vector<TPoint> FPoints;
  TOverlayHolder<TLassoToolShapeOverlay> FOverlay;
};

class TLassoToolEventHandlerLasso : public TLassoToolEventHandlerShapeBase {
 public:
  using TLassoToolEventHandlerShapeBase::TLassoToolEventHandlerShapeBase;
  bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
};

class TLassoToolEventHandlerPolygon : public TLassoToolEventHandlerShapeBase {
 public:
  using TLassoToolEventHandlerShapeBase::TLassoToolEventHandlerShapeBase;
  bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) override;
  bool CanHandleKeyboard(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  bool IsSelecting() const { return FIsSelecting; }

 private:
  enum class TKeyboardMode : uint8_t { None, Cancel, Apply };
  bool IsNearStart(const TToolMouseEventData& Data) const;
  void FinishSelecting(int32_t DocumentID, const TToolMouseEventData& Data);

  bool FIsSelecting = false;
  TKeyboardMode FKeyboardMode = TKeyboardMode::None;
};

class TLassoTool : public TSelectionMakingTool, public ILassoTool, public IToolSession {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IUserInteraction, IQuickInfo, ILocalization, IPreferences,
                                    IFrames, ICommandFactory, ICheck, IProgress>;
  TLassoTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
             std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IQuickInfo> QuickInfo,
             std::shared_ptr<ILocalization> Localization, std::shared_ptr<IPreferences> Preferences,
             std::shared_ptr<IFrames> Frames, std::shared_ptr<ICommandFactory> CommandFactory,
             std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress);
  ~TLassoTool() override;

  TToolName Name() override { return TToolName::Lasso; }
  void Initialize() override;
  void Reset() override;
  TTesselSelectionAddMode GetSettingMode() override { return FSettings.FMode; }
  const TLassoToolSettings& Settings() const { return FSettings; }
  // The sub-handlers end their gesture here: out of use, no active handler, no input.
  void ResetToolInUse();

  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  // No document closes while the tool is in use, nor one whose selection it builds.
  void DocumentClose(int32_t DocumentID, bool& CanClose) override;

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  TTesselSelectionAddMode GetMode() override { return FSettings.FMode; }
  void SetMode(TTesselSelectionAddMode Value) override { FSettings.FMode = Value; }
  TLassoToolShape GetShape() override { return FSettings.FShape; }
  void SetShape(TLassoToolShape Value) override { FSettings.FShape = Value; }
  uint8_t GetFeather() override { return FSettings.FFeather; }
  void SetFeather(uint8_t Value) override { FSettings.FFeather = Value; }
  bool GetAntiAlias() override { return FSettings.FAntiAlias; }
  void SetAntiAlias(bool Value) override { FSettings.FAntiAlias = Value; }

  TLassoToolEventHandlerLasso* LassoHandler() const { return static_cast<TLassoToolEventHandlerLasso*>(CreateHandler()); }
  TLassoToolEventHandlerPolygon* PolygonHandler() const { return FPolygon.get(); }

 private:
  enum class TInput : uint8_t { None, Mouse, Keyboard };
  enum class TMode : uint8_t { None, Lasso, Polygon, Move };
  TSelectionToolEventHandlerBase* Handler(TMode Mode) const;
  TMode FindMouseMode(int32_t DocumentID, const TToolMouseEventData& Data);

  TLassoToolSettings FSettings;
  TInput FInput = TInput::None;
  bool FMouseInputHandleKeyboard = false;
  TMode FActiveMouseMode = TMode::None;
  TMode FActiveKeyboardMode = TMode::None;
  std::unique_ptr<TLassoToolEventHandlerPolygon> FPolygon;
};

}  // namespace velvorin
