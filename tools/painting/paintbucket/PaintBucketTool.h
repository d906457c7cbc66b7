#pragma once
// The paint bucket tool: a left click fills the region of the active layer around
// the clicked pixel (or every pixel of its colour) with the foreground or background
// colour or the active gradient. The press blocks the main menu, the palettes and
// document switching and pauses the marching ants; the fill runs on a pool thread
// and its completion, which always reaches the main thread, gives them back.
#include <memory>

#include "commands/interfaces/Command.h"
#include "files/events/Interfaces.h"
#include "platform/Container.h"
#include "presets/interfaces/GradientLibrary.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/BaseTool.h"
#include "tools/interfaces/PaintBucketTool.h"
#include "tools/painting/paintbucket/EventsItem.h"
#include "tools/painting/paintbucket/Fill.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Frames.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

struct TPaintBucketToolSettings {
  TPaintBucketToolContent FContent = TPaintBucketToolContent::ForegroundColor;
  uint8_t FOpacity = 100;
  uint8_t FTolerance = 0;
  bool FContiguous = true;
};

// What one fill paints with, read on the main thread when the button is released.
struct TPaintBucketToolPaint {
  TPaintBucketToolSource Source = TPaintBucketToolSource::StartColor;
  TColorRGB8 StartColor{0, 0, 0};
  TColorRGB8 StopColor{0, 0, 0};
  TGUID Gradient{};
};

class TPaintBucketTool : public TBaseTool,
                         public IPaintBucketTool,
                         public IToolReset,
                         public IToolMouseEvents,
                         public IToolSession {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPreferences, IUserInteraction, IColors, ICommandFactory,
                                    ICheck, IGradientLibrary, IProgress, ILocalization, IFrames>;
  TPaintBucketTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                   std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IUserInteraction> UserInteraction,
                   std::shared_ptr<IColors> Colors, std::shared_ptr<ICommandFactory> CommandFactory,
                   std::shared_ptr<ICheck> Check, std::shared_ptr<IGradientLibrary> GradientLibrary,
                   std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                   std::shared_ptr<IFrames> Frames);

  TToolName Name() override { return TToolName::PaintBucket; }
  void Initialize() override;

  TPaintBucketToolContent GetContent() override { return FSettings.FContent; }
  void SetContent(TPaintBucketToolContent Value) override { FSettings.FContent = Value; }
  uint8_t GetOpacity() override { return FSettings.FOpacity; }
  void SetOpacity(uint8_t Value) override { FSettings.FOpacity = Value; }
  uint8_t GetTolerance() override { return FSettings.FTolerance; }
  void SetTolerance(uint8_t Value) override { FSettings.FTolerance = Value; }
  bool GetContiguous() override { return FSettings.FContiguous; }
  void SetContiguous(bool Value) override { FSettings.FContiguous = Value; }

  void Reset() override;

  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t, const TToolMouseEventData&) override {}
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  // The colours and gradient the content setting asks for, from the services now.
  TPaintBucketToolPaint GetPaint();

 private:
  TPixelLayer* GetActiveLayer(int32_t DocumentID);
  void CheckAndFill(int32_t DocumentID);
  void FillDone(int32_t DocumentID, TToolResult Result, bool Ran);

  std::unique_ptr<TPaintBucketToolFill> FFiller;
  TPaintBucketToolSettings FSettings;
  TPoint FStartPos{0, 0};
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<IGradientLibrary> FGradientLibrary;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
};

// Replays a recorded fill into the active document on the events player's thread;
// the replay records its own undo step and events item.
class TPaintBucketToolEventsExecutor : public IEventsExecutor {
 public:
  using TInject = velvorin::TInject<IDocuments, ICheck, IProgress, ILocalization, IFrames, IGradientLibrary>;
  TPaintBucketToolEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                 std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                                 std::shared_ptr<IFrames> Frames, std::shared_ptr<IGradientLibrary> GradientLibrary);

  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override { return dynamic_cast<TPaintBucketToolEventsItem*>(Item) != nullptr; }
  // False without an active document or for an unregistered item class; else True,
  // whatever the fill answered.
  bool Execute(TEventsItem* Item) override;

 private:

  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IGradientLibrary> FGradientLibrary;
};

void RegisterPaintBucketToolTypes();

}  // namespace velvorin
