#pragma once
// The crop tool: a drag on a document draws a frame (a fixed ratio or, with Shift, a
// square); a frame of at least 2 x 2 pixels is then edited with eight handles, moved
// with the arrow keys, applied with Enter or the option panel and cancelled with
// Escape. Applying runs the crop on a pool thread; from the first press until the
// crop's completion the main menu, the palettes (but the tool options) and document
// switching are blocked, and the completion, which always reaches the main thread,
// gives them back. Main thread.
#include <memory>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "platform/EnumNames.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/ModalTool.h"
#include "tools/OverlayHolder.h"
#include "tools/crop/Crop.h"
#include "tools/crop/EditOverlay.h"
#include "tools/interfaces/CropTool.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Frames.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

struct TCropToolSettings {
  bool FRatio = false;
  TSize FSize{100, 100};
  bool FShield = true;
};

enum class TEditCropToolKeyboardMode : uint8_t { None, Cancel, Apply, Move };

class TCropTool;

// The drawing overlay of the drag that creates a frame.
class TCropToolCreateOverlay : public TBaseToolShapeOverlay {
 public:
  using TBaseToolShapeOverlay::TBaseToolShapeOverlay;
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TCropToolCreateOverlay>; }
};

class TCropToolEventHandlerBase : public TModalToolEventHandlerBase {
 public:
  explicit TCropToolEventHandlerBase(TCropTool& Tool) : FCropTool(Tool) {}

 protected:
  TCropTool& FCropTool;
};

class TCropToolEventHandlerCreate : public TCropToolEventHandlerBase {
 public:
  using TCropToolEventHandlerBase::TCropToolEventHandlerBase;
  bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;

  // The dragged frame, not normalised, after the ratio or square constraint.
  TRect DraggedRect() const { return TRect{FStartPos.X, FStartPos.Y, FStartPos.X + FSize.Width, FStartPos.Y + FSize.Height}; }

 private:
  void UpdateSize(const TToolMouseEventData& Data);

  TPoint FStartPos{0, 0};
  TSize FSize{0, 0};
  TOverlayHolder<TCropToolCreateOverlay> FOverlay;
};

class TCropToolEventHandlerEdit : public TCropToolEventHandlerBase {
 public:
  explicit TCropToolEventHandlerEdit(TCropTool& Tool);
  void EditingStarted(int32_t DocumentID) override;
  void EditingStopped(int32_t DocumentID, bool Apply) override;
  bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) override;
  bool CanHandleKeyboard(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) override;

  TCropToolEditOverlay* Overlay() const { return FOverlay.Get(); }

 private:
  void CheckAndCrop(int32_t DocumentID, bool Apply);
  void Completion(int32_t DocumentID, bool Done);
  void MoveFrameTo(int32_t DocumentID, const TPoint& Pos);

  std::unique_ptr<TCropToolCrop> FCrop;
  TOverlayHolder<TCropToolEditOverlay> FOverlay;
  TEditCropToolKeyboardMode FKeyboardMode = TEditCropToolKeyboardMode::None;
  TPoint FKeyboardPos{0, 0};
};

class TCropTool : public TModalTool, public ICropTool {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, ILocalization, IUserInteraction, IQuickInfo, IPreferences,
                                    ICommandFactory, ICheck, IFrames, IProgress, IColors>;
  TCropTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
            std::shared_ptr<ILocalization> Localization, std::shared_ptr<IUserInteraction> UserInteraction,
            std::shared_ptr<IQuickInfo> QuickInfo, std::shared_ptr<IPreferences> Preferences,
            std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<ICheck> Check,
            std::shared_ptr<IFrames> Frames, std::shared_ptr<IProgress> Progress, std::shared_ptr<IColors> Colors);
  ~TCropTool() override;

  TToolName Name() override { return TToolName::Crop; }
  TToolOptions GetOptions() override;
  void Initialize() override;
  void Reset() override;

  void Start(const TRect& Area) override { StartOnActive(Area); }
  void Apply() override { ApplyEdited(); }
  void Cancel() override { CancelEdited(); }
  using TModalTool::Apply;
  using TModalTool::Cancel;
  using TModalTool::Start;
  bool GetRatio() override { return FSettings.FRatio; }
  void SetRatio(bool Value) override { FSettings.FRatio = Value; }
  TSize GetSize() override { return FSettings.FSize; }
  void SetSize(const TSize& Value) override { FSettings.FSize = Value; }
  bool GetShield() override { return FSettings.FShield; }
  void SetShield(bool Value) override { FSettings.FShield = Value; }

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  // What the handlers share.
  const TCropToolSettings& Settings() const { return FSettings; }
  ILocalization& Localization() const { return *FLocalization; }
  IUserInteraction& UserInteraction() const { return *FUserInteraction; }
  IQuickInfo* QuickInfo() const { return FQuickInfo.get(); }
  ICommandFactory& CommandFactory() const { return *FCommandFactory; }
  IColors& Colors() const { return *FColors; }
  std::unique_ptr<TCropToolCrop> NewCrop() const;
  TCropToolEventHandlerEdit& EditHandler() { return *FEdit; }

 protected:
  TModalToolEventHandler& Dispatcher() override { return *FDispatcher; }
  void StateChanged(bool Editing) override;

 private:
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IColors> FColors;
  TCropToolSettings FSettings;
  std::unique_ptr<TCropToolEventHandlerCreate> FCreate;
  std::unique_ptr<TCropToolEventHandlerEdit> FEdit;
  std::unique_ptr<TModalToolEventHandler> FDispatcher;
};

// The tool, the crop's events item and its executor.
void RegisterCropToolTypes();

}  // namespace velvorin
