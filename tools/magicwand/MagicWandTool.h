/*
 * Declares the wand's options and the two objects that act on them. TMagicWandToolSettings is the
 * one store of the options: the tool's IMagicWandTool getters and setters read and write it
 * directly, and the session methods load and save it. TMagicWandToolEventHandlerCreate makes the
 * selection with its own TMagicWandToolCreate and holds a reference to the tool, which exposes the
 * options through Settings(). It accepts no keys and ignores mouse moves, so a selection comes
 * from the press and the release alone.
 */
#pragma once
// The magic wand: a left click samples the colours around the point and selects the
// matching pixels of the active layer (or of all visible layers); a drag inside the
// selection moves it, the arrow keys nudge it, and a click off the canvas in mode
// Normal deselects. The mask is built on a pool thread. Main thread.
#include <memory>

#include "platform/Container.h"
#include "tools/interfaces/MagicWandTool.h"
#include "tools/magicwand/Create.h"
#include "tools/selection/MakingTool.h"

namespace velvorin {

// Defaults: exact colour match, contiguous region, active layer only, sample size One, no
// anti-aliasing, mode Normal.
struct TMagicWandToolSettings {
  TTesselSelectionAddMode FMode = TTesselSelectionAddMode::Normal;
  // The largest colour difference still taken. With 0 the near red, 20 off in one channel, stays
  // out; with 32 it is taken.
  uint8_t FTolerance = 0;
  bool FAntiAlias = false;
  // When false the whole layer is searched, so a separate square of the same colour is taken as
  // well.
  bool FContiguous = true;
  // When true the visible layers are sampled merged, so a hidden active layer no longer blocks the
  // click.
  bool FAllLayer = false;
  // Three samples a 3 x 3 square around the click, so a click on the edge between two colours can
  // take both.
  TMagicWandToolSampleSize FSampleSize = TMagicWandToolSampleSize::One;

  void LoadFromSession(const TSessionValues& Values);
  void SaveToSession(TSessionValues& Values) const;
};

class TMagicWandTool;

// Only makes selections; keys and moves are left to the other handlers of the selection base.
class TMagicWandToolEventHandlerCreate : public TSelectionToolCreateHandlerBase {
 public:
  explicit TMagicWandToolEventHandlerCreate(TMagicWandTool& Tool);
  bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) override;
  bool CanHandleKeyboard(int32_t, const TToolKeyboardEventData&) override { return false; }
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t, const TToolMouseEventData&) override {}
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t, const TToolKeyboardEventData&) override {}
  void KeyboardUp(int32_t, const TToolKeyboardEventData&) override {}

 private:
  TMagicWandTool& FWandTool;
  TMagicWandToolCreate FCreator;
  TPoint FStartPos;
  bool FIsValid = false;
};

class TMagicWandTool : public TSelectionMakingTool, public IMagicWandTool, public IToolSession {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IFrames, IQuickInfo, IUserInteraction, ILocalization,
                                    IPreferences, ICommandFactory, ICheck, IProgress>;
  TMagicWandTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                 std::shared_ptr<IFrames> Frames, std::shared_ptr<IQuickInfo> QuickInfo,
                 std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<ILocalization> Localization,
                 std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ICommandFactory> CommandFactory,
                 std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress);

  TToolName Name() override { return TToolName::MagicWand; }
  void Initialize() override;
  void Reset() override;
  // Reports the same field as GetMode, so SetMode also changes what the selection base reads here.
  TTesselSelectionAddMode GetSettingMode() override { return FSettings.FMode; }
  const TMagicWandToolSettings& Settings() const { return FSettings; }

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  TTesselSelectionAddMode GetMode() override { return FSettings.FMode; }
  // The setters only store the value; the current selection is not redone, and the value applies
  // from the next click.
  void SetMode(TTesselSelectionAddMode Value) override { FSettings.FMode = Value; }
  uint8_t GetTolerance() override { return FSettings.FTolerance; }
  // Any 0 to 255 value is stored unchecked.
  void SetTolerance(uint8_t Value) override { FSettings.FTolerance = Value; }
  bool GetAntiAlias() override { return FSettings.FAntiAlias; }
  void SetAntiAlias(bool Value) override { FSettings.FAntiAlias = Value; }
  bool GetContiguous() override { return FSettings.FContiguous; }
  void SetContiguous(bool Value) override { FSettings.FContiguous = Value; }
  bool GetAllLayer() override { return FSettings.FAllLayer; }
  void SetAllLayer(bool Value) override { FSettings.FAllLayer = Value; }
  TMagicWandToolSampleSize GetSampleSize() override { return FSettings.FSampleSize; }
  void SetSampleSize(TMagicWandToolSampleSize Value) override { FSettings.FSampleSize = Value; }

 private:
  // Shared by the getters, the setters, Settings() and the session methods.
  TMagicWandToolSettings FSettings;
};

}  // namespace velvorin
