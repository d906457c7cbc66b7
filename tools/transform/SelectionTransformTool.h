/*
 * Declares the selection transform tool and the event handler it owns. The tool is created with
 * its services and then Initialize builds the handler; until then the handler pointer is null. The
 * handler holds a reference back to the tool, an overlay holder and its own apply, made by
 * NewApply. The tool's FSelection is shared state: the overlay is given its address and reads the
 * values through it, while the panel setters and the queued apply read it too. TTransformToolBase
 * routes pointer and key events to the handler through TransformHandler.
 */
#pragma once
// The selection transform tool: the twin of the layer transform tool for the active
// document's selection. The outline is drawn through the transform values inside the
// frame; Enter hands the resampling of the mask to the command factory, Escape drops
// it. Main thread, save the apply's work.
#include <functional>
#include <memory>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "services/interfaces/Check.h"
#include "tools/OverlayHolder.h"
#include "tools/interfaces/SelectionTransformTool.h"
#include "tools/transform/SelectionOverlay.h"
#include "tools/transform/ToolBase.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

class TSelectionTransformTool;

class TSelectionTransformToolEventHandler : public TTransformToolEventHandlerBase {
 public:
  explicit TSelectionTransformToolEventHandler(TSelectionTransformTool& Tool);
  ~TSelectionTransformToolEventHandler() override;

  // Runs SetValue between the frame areas before and after it, repainting both.
  void Update(const std::function<void()>& SetValue);
  // Called from the tool's Start after the tool has marked itself in use and reset its selection.
  void TransformStarted(int32_t DocumentID);
  // Either ends the transform now or queues the resampling and ends it when the command completes.
  void TransformStopped(int32_t DocumentID, bool Apply);

  TSelectionTransformToolOverlay* Overlay() const { return FOverlay.Get(); }
  TTransformFrameOverlay* FrameOverlay() const override { return FOverlay.Get(); }
  IQuickInfo* QuickInfo() const override;
  std::string QuickInfoText() const override;
  void SendSettingsChanged() override;
  void EndTransform(bool Apply) override;

 private:
  void ReleaseOverlay();

  // The owning tool; the tool outlives the handler because it holds it in a unique_ptr.
  TSelectionTransformTool& FTool;
  // Empty between transforms; Overlay and FrameOverlay return its pointer, which the base class
  // treats as "no frame".
  TOverlayHolder<TSelectionTransformToolOverlay> FOverlay;
  // Created once with the handler and reused for every apply; the queued work holds its raw
  // pointer.
  std::unique_ptr<TSelectionTransformToolApply> FApply;
};

class TSelectionTransformTool : public TTransformToolBase, public ISelectionTransformTool {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPreferences, ILocalization, IUserInteraction, IQuickInfo,
                                    ICommandFactory, ICheck, IProgress, IFrames>;
  TSelectionTransformTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                          std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ILocalization> Localization,
                          std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IQuickInfo> QuickInfo,
                          std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<ICheck> Check,
                          std::shared_ptr<IProgress> Progress, std::shared_ptr<IFrames> Frames);
  ~TSelectionTransformTool() override;

  TToolName Name() override { return TToolName::SelectionTransform; }
  void Initialize() override;

  // ISelectionTransformTool: the active document's selection.
  void Start() override;
  void Apply() override;
  void Cancel() override;
  TFloatPoint GetScale() override;
  void SetScale(const TFloatPoint& Value) override;
  TFloatPoint GetSkew() override;
  void SetSkew(const TFloatPoint& Value) override;
  float GetAngle() override;
  void SetAngle(float Value) override;

  void Start(int32_t DocumentID);
  void Apply(int32_t DocumentID);
  void Cancel(int32_t DocumentID);

  int32_t DocumentID() const { return FDocumentID; }
  TSelectionTransformToolSelection& Selection() { return FSelection; }
  // Dereferences the handler, so it may only be called after Initialize.
  TSelectionTransformToolEventHandler& EventHandler() { return *FEventHandler; }
  ILocalization& Localization() const { return *FLocalization; }
  IUserInteraction& UserInteraction() const { return *FUserInteraction; }
  IQuickInfo* QuickInfo() const { return FQuickInfo.get(); }
  ICommandFactory& CommandFactory() const { return *FCommandFactory; }
  // Builds an apply from the tool's document, check, localization, progress and frame services.
  std::unique_ptr<TSelectionTransformToolApply> NewApply() const;
  TTransformOverlayOptions OverlayOptions();
  TBitmapTransformQuality Quality();

 protected:
  TTransformToolEventHandlerBase* TransformHandler() const override { return FEventHandler.get(); }

 private:
  void SetValue(const std::function<bool(TTransformValues&)>& Change);
  void Stop(int32_t DocumentID, bool Apply);

  // InvalidDocumentID while no transform runs; Apply and Cancel without an ID log an error in that
  // state.
  int32_t FDocumentID = InvalidDocumentID;
  // Holds the mask and the transform values. The overlay keeps a pointer to this member, so it
  // must stay at a fixed address for as long as the tool lives.
  TSelectionTransformToolSelection FSelection;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IFrames> FFrames;
  // Null until Initialize; the tool's Start, Stop and SetValue check for it.
  std::unique_ptr<TSelectionTransformToolEventHandler> FEventHandler;
};

}  // namespace velvorin
