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
#include "tools/BaseTool.h"
#include "tools/OverlayHolder.h"
#include "tools/crop/Crop.h"
#include "tools/crop/EditOverlay.h"
#include "tools/interfaces/CropTool.h"
#include "ui/controls/interfaces/QuickInfo.h"
#include "ui/dialogs/interfaces/Progress.h"
#include "ui/mainwindow/interfaces/Frames.h"
#include "ui/palettes/interfaces/Colors.h"

namespace velvorin {

struct TCropToolSettings {
  bool FRatio = false;
  TSize FSize{100, 100};
  bool FShield = true;
};

enum class TCropToolInput : uint8_t { None, Mouse, Keyboard };
enum class TCropToolEventHandlerMode : uint8_t { None, Create, Edit };
enum class TEditCropToolKeyboardMode : uint8_t { None, Cancel, Apply, Move };

class TCropTool;

// The drawing overlay of the drag that creates a frame.
class TCropToolCreateOverlay : public TBaseToolShapeOverlay {
 public:
  using TBaseToolShapeOverlay::TBaseToolShapeOverlay;
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TCropToolCreateOverlay>; }
};

class TCropToolEventHandlerBase {
 public:
  explicit TCropToolEventHandlerBase(TCropTool& Tool) : FCropTool(Tool) {}
  virtual ~TCropToolEventHandlerBase() = default;
  virtual void EditingStarted(int32_t DocumentID) = 0;
  virtual void EditingStopped(int32_t DocumentID, bool Apply) = 0;
  virtual bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual bool CanHandleKeyboard(int32_t DocumentID, const TToolKeyboardEventData& Data) = 0;
  virtual void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) = 0;
  virtual void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) = 0;
  virtual void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) = 0;
  virtual void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) = 0;

 protected:
  // The four quick-info lines of a frame: start or left, top, and the absolute size.
  std::string FrameText(const TPoint& Origin, const TSize& Size) const;

  TCropTool& FCropTool;
};

class TCropToolEventHandlerCreate : public TCropToolEventHandlerBase {
 public:
  using TCropToolEventHandlerBase::TCropToolEventHandlerBase;
  void EditingStarted(int32_t) override {}
  void EditingStopped(int32_t, bool) override {}
  bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data) override;
  bool CanHandleKeyboard(int32_t, const TToolKeyboardEventData&) override { return false; }
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t, const TToolKeyboardEventData&) override {}
  void KeyboardUp(int32_t, const TToolKeyboardEventData&) override {}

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

class TCropToolEventHandler {
 public:
  explicit TCropToolEventHandler(TCropTool& Tool);
  void EditingStarted(int32_t DocumentID);
  void EditingStopped(int32_t DocumentID, bool Apply);
  bool CanHandleMouse(int32_t DocumentID, const TToolMouseEventData& Data);
  bool CanHandleKeyboard(int32_t DocumentID, const TToolKeyboardEventData& Data);
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor);
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data);
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data);

  TCropToolEventHandlerEdit& Edit() { return FEdit; }

 private:
  TCropToolEventHandlerBase* Handler(TCropToolEventHandlerMode Mode);
  TCropToolEventHandlerMode FindMouseMode(int32_t DocumentID, const TToolMouseEventData& Data);

  TCropToolEventHandlerMode FActiveMouseMode = TCropToolEventHandlerMode::None;
  TCropToolEventHandlerMode FActiveKeyboardMode = TCropToolEventHandlerMode::None;
  TCropToolEventHandlerCreate FCreate;
  TCropToolEventHandlerEdit FEdit;
};

class TCropTool : public TBaseTool,
                  public IToolReset,
                  public IToolDocumentEvents,
                  public IToolKeyboardEvents,
                  public IToolMouseEvents,
                  public ICropTool,
                  public IToolSession {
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

  void Start(const TRect& Area) override;
  void Apply() override;
  void Cancel() override;
  bool GetRatio() override { return FSettings.FRatio; }
  void SetRatio(bool Value) override { FSettings.FRatio = Value; }
  TSize GetSize() override { return FSettings.FSize; }
  void SetSize(const TSize& Value) override { FSettings.FSize = Value; }
  bool GetShield() override { return FSettings.FShield; }
  void SetShield(bool Value) override { FSettings.FShield = Value; }

  void Start(int32_t DocumentID, const TRect& Area);
  void Apply(int32_t DocumentID);
  void Cancel(int32_t DocumentID);

  void DocumentClose(int32_t, bool& CanClose) override { CanClose = !FToolInUse; }
  void DocumentChanged(int32_t, int32_t) override {}
  void DocumentUpdated(int32_t) override {}
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  // What the handlers share.
  bool IsEditing() const { return FIsEditing; }
  int32_t EditedDocumentID() const { return FDocumentID; }
  TRect& EditArea() { return FEditArea; }
  const TCropToolSettings& Settings() const { return FSettings; }
  void ResetToolInUse() { FToolInUse = false; }
  ILocalization& Localization() const { return *FLocalization; }
  IUserInteraction& UserInteraction() const { return *FUserInteraction; }
  IQuickInfo* QuickInfo() const { return FQuickInfo.get(); }
  ICommandFactory& CommandFactory() const { return *FCommandFactory; }
  IColors& Colors() const { return *FColors; }
  std::unique_ptr<TCropToolCrop> NewCrop() const;
  TCropToolEventHandler& EventHandler() { return *FEventHandler; }

 private:
  int32_t FDocumentID = -1;
  bool FIsEditing = false;
  TRect FEditArea{};
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IColors> FColors;
  TCropToolSettings FSettings;
  TCropToolInput FInput = TCropToolInput::None;
  std::unique_ptr<TCropToolEventHandler> FEventHandler;
};

// The tool, the crop's events item and its executor.
void RegisterCropToolTypes();

}  // namespace velvorin
