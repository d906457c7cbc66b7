/*
 * Declares the selection tool's settings, the outline overlay, the create handler and the tool
 * itself. The tool holds one TSelectionToolSettings, which every ISelectionTool getter and setter
 * reads or writes directly, and the create handler reads it through Settings() at each mouse
 * event. The handler owns its TSelectionToolCreate worker and an overlay holder that is filled
 * only between press and release.
 */
#pragma once
// The selection tool: a left drag draws a rectangle or ellipse outline over the view
// and at release the shape becomes a selection mask combined with the active selection
// (the worker runs on a pool thread); a drag inside the selection moves it, the arrow
// keys nudge it, and a click without a drag in mode Normal deselects. Main thread.
#include <memory>
#include <string>

#include "platform/Container.h"
#include "tools/Overlay.h"
#include "tools/OverlayHolder.h"
#include "tools/interfaces/SelectionTool.h"
#include "tools/selection/Create.h"
#include "tools/selection/MakingTool.h"

namespace velvorin {

struct TSelectionToolSettings {
  // The default add mode; a press may choose another from the modifiers.
  TTesselSelectionAddMode FMode = TTesselSelectionAddMode::Normal;
  TSelectionToolShape FShape = TSelectionToolShape::Rectangle;
  // 0 means no feather; any other value sets the mask's margin and blur.
  uint8_t FFeather = 0;
  bool FAntiAlias = false;
  TSelectionToolStyle FStyle = TSelectionToolStyle::Normal;
  // Read as per cent values in FixedRatio style and as pixels in FixedSize style; not used in
  // Normal style.
  TSize FSize{100, 100};

  void LoadFromSession(const TSessionValues& Values);
  void SaveToSession(TSessionValues& Values) const;
};

// The outline of the shape being dragged; turns with the view.
class TSelectionToolCreateOverlay : public TBaseToolShapeOverlay {
 public:
  explicit TSelectionToolCreateOverlay(TTesselOverlayCollection* Collection);
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TSelectionToolCreateOverlay>; }
  // R in document pixels.
  void AddSquareShape(const TRect& R);
  void AddRoundShape(const TRect& R);

 private:
  TPoint ToViewport(int32_t X, int32_t Y) const;
};

class TSelectionTool;

class TSelectionToolEventHandlerCreate : public TSelectionToolCreateHandlerBase {
 public:
  explicit TSelectionToolEventHandlerCreate(TSelectionTool& Tool);
  ~TSelectionToolEventHandlerCreate() override;
  // True only while no outline overlay is held, that is, outside this handler's own drag.
  bool CanHandleMouse(int32_t, const TToolMouseEventData&) override { return !FOverlay; }
  // This handler never takes keyboard events.
  bool CanHandleKeyboard(int32_t, const TToolKeyboardEventData&) override { return false; }
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t, const TToolKeyboardEventData&) override {}
  void KeyboardUp(int32_t, const TToolKeyboardEventData&) override {}

  // Null outside a drag.
  TSelectionToolCreateOverlay* Overlay() const { return FOverlay.Get(); }

 private:
  void UpdateSize(int32_t DocumentID, const TToolMouseEventData& Data);
  void RemoveOverlay();
  std::string QuickInfoText() const;

  TSelectionTool& FSelectionTool;
  TSelectionToolCreate FCreator;
  // Document position of the press.
  TPoint FStartPos;
  // Signed, constrained extent from FStartPos; reset to 0 x 0 after release.
  TSize FSize;
  TOverlayHolder<TSelectionToolCreateOverlay> FOverlay;
};

class TSelectionTool : public TSelectionMakingTool, public ISelectionTool, public IToolSession {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IFrames, IQuickInfo, IUserInteraction, ICheck,
                                    ILocalization, IProgress, ICommandFactory, IPreferences>;
  TSelectionTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                 std::shared_ptr<IFrames> Frames, std::shared_ptr<IQuickInfo> QuickInfo,
                 std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<ICheck> Check,
                 std::shared_ptr<ILocalization> Localization, std::shared_ptr<IProgress> Progress,
                 std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<IPreferences> Preferences);

  TToolName Name() override { return TToolName::Selection; }
  void Initialize() override;
  void Reset() override;
  // Returns the same value as GetMode.
  TTesselSelectionAddMode GetSettingMode() override { return FSettings.FMode; }
  const TSelectionToolSettings& Settings() const { return FSettings; }
  // The cast holds because Initialize installs a TSelectionToolEventHandlerCreate as the create
  // handler.
  TSelectionToolEventHandlerCreate* Creator() const {
    return static_cast<TSelectionToolEventHandlerCreate*>(CreateHandler());
  }

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  TTesselSelectionAddMode GetMode() override { return FSettings.FMode; }
  void SetMode(TTesselSelectionAddMode Value) override { FSettings.FMode = Value; }
  TSelectionToolShape GetShape() override { return FSettings.FShape; }
  void SetShape(TSelectionToolShape Value) override { FSettings.FShape = Value; }
  uint8_t GetFeather() override { return FSettings.FFeather; }
  void SetFeather(uint8_t Value) override { FSettings.FFeather = Value; }
  bool GetAntiAlias() override { return FSettings.FAntiAlias; }
  void SetAntiAlias(bool Value) override { FSettings.FAntiAlias = Value; }
  TSelectionToolStyle GetStyle() override { return FSettings.FStyle; }
  void SetStyle(TSelectionToolStyle Value) override { FSettings.FStyle = Value; }
  TSize GetSize() override { return FSettings.FSize; }
  void SetSize(TSize Value) override { FSettings.FSize = Value; }

 private:
  TSelectionToolSettings FSettings;
};

}  // namespace velvorin
