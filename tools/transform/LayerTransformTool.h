#pragma once
// The layer transform tool: a menu command starts it on the active layer in one of
// four modes; the frame's handles (or the option panel's fields) move, scale, shear
// and rotate the layer's preview; Enter (at its release) or the panel's Apply hands
// the resampling to the command factory, Escape drops it. From the start until the
// apply's completion the main menu, the palettes but the tool options and document
// switching are blocked. Main thread, save the apply's work.
#include <cstdint>
#include <functional>
#include <memory>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/OverlayHolder.h"
#include "tools/interfaces/LayerTransformTool.h"
#include "tools/transform/LayerApply.h"
#include "tools/transform/LayerOverlay.h"
#include "tools/transform/ToolBase.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

class TLayerTransformTool;

class TLayerTransformToolEventHandler : public TTransformToolEventHandlerBase {
 public:
  explicit TLayerTransformToolEventHandler(TLayerTransformTool& Tool);
  ~TLayerTransformToolEventHandler() override;

  // The overlay repaints what changed and the settings message goes out.
  void Update();
  void TransformStarted(int32_t DocumentID);
  void TransformStopped(int32_t DocumentID, bool Apply);

  TLayerTransformToolOverlay* Overlay() const { return FOverlay.Get(); }
  TTransformFrameOverlay* FrameOverlay() const override { return FOverlay.Get(); }
  IQuickInfo* QuickInfo() const override;
  std::string QuickInfoText() const override;
  void SendSettingsChanged() override;
  void EndTransform(bool Apply) override;

 private:
  void ReleaseOverlay();
  void CheckAndApply(int32_t DocumentID, bool Apply, std::function<void()> PostAction);
  void RefreshLayerArea(int32_t DocumentID, TPixelLayer* Layer, const TRect& TransformedBounds);

  TLayerTransformTool& FTool;
  TOverlayHolder<TLayerTransformToolOverlay> FOverlay;
  std::unique_ptr<TLayerTransformToolApply> FApply;
};

class TLayerTransformTool : public TTransformToolBase, public ILayerTransformTool {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPreferences, ILocalization, IUserInteraction, IQuickInfo,
                                    ICommandFactory, ICheck, IProgress, IFrames>;
  TLayerTransformTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                      std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ILocalization> Localization,
                      std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IQuickInfo> QuickInfo,
                      std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<ICheck> Check,
                      std::shared_ptr<IProgress> Progress, std::shared_ptr<IFrames> Frames);
  ~TLayerTransformTool() override;

  TToolName Name() override { return TToolName::LayerTransform; }
  void Initialize() override;

  // ILayerTransformTool: the active document's active layer.
  void Start(TLayerTransformToolMode Mode) override;
  void Apply() override;
  void Cancel() override;
  TFloatPoint GetScale() override;
  void SetScale(const TFloatPoint& Value) override;
  TFloatPoint GetSkew() override;
  void SetSkew(const TFloatPoint& Value) override;
  float GetAngle() override;
  void SetAngle(float Value) override;

  void Start(int32_t DocumentID, int32_t LayerIndex, TLayerTransformToolMode Mode);
  void Apply(int32_t DocumentID);
  void Cancel(int32_t DocumentID);

  int32_t DocumentID() const { return FDocumentID; }
  TPixelLayer* Layer() const { return FLayer; }
  TLayerTransformToolMode Mode() const { return FMode; }
  TLayerTransformToolEventHandler& EventHandler() { return *FEventHandler; }
  ILocalization& Localization() const { return *FLocalization; }
  IUserInteraction& UserInteraction() const { return *FUserInteraction; }
  IQuickInfo* QuickInfo() const { return FQuickInfo.get(); }
  ICommandFactory& CommandFactory() const { return *FCommandFactory; }
  std::unique_ptr<TLayerTransformToolApply> NewApply() const;
  // The overlay options of the current mode, the frame by preference.
  TTransformOverlayOptions OverlayOptions();
  TBitmapTransformQuality Quality();

 protected:
  TTransformToolEventHandlerBase* TransformHandler() const override { return FEventHandler.get(); }

 private:
  void SetValue(const std::function<bool(TTransformValues&)>& Change);
  void Clear();

  int32_t FDocumentID = InvalidDocumentID;
  TPixelLayer* FLayer = nullptr;
  TLayerTransformToolMode FMode = TLayerTransformToolMode::Free;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IFrames> FFrames;
  std::unique_ptr<TLayerTransformToolEventHandler> FEventHandler;
};

}  // namespace velvorin
