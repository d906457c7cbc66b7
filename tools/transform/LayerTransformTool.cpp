/*
 * Runs the interactive layer transform. Starting picks a layer, resets its transformation, blocks
 * other interaction and shows the overlay. Stopping removes the overlay, then either applies the
 * transform as a command-factory operation or only refreshes the layer area. TLayerTransformTool
 * keeps the document ID, layer, mode and in-use flag and forwards start and stop to its event
 * handler, which owns the overlay and the apply object. Apply and Cancel act only on a started
 * transform, and both Clear the tool's state after TransformStopped.
 */
#include "tools/transform/LayerTransformTool.h"

#include <cmath>

#include "document/DocumentData.h"
#include "platform/Format.h"
#include "services/Log.h"
#include "tessel/ThreadPersistent.h"
#include "tools/BaseHelper.h"
#include "tools/QuickInfoText.h"
#include "tools/ToolOperation.h"
#include "tools/selection/Helper.h"

namespace velvorin {

namespace {

using Log = TLog<TLayerTransformTool>;
using O = TTransformOverlayOption;
// Every mode allows Move and Handles; Free adds every resize kind, rotate and skew, and the others
// add only their own; an unlisted mode gives no options.
TTransformOverlayOptions ModeOptions(TLayerTransformToolMode Mode) {
  switch (Mode) {
    case TLayerTransformToolMode::Free:
      return {O::CornerResize, O::EdgeResize, O::Move, O::Rotate, O::Skew, O::Handles};
    case TLayerTransformToolMode::Rotate: return {O::Move, O::Rotate, O::Handles};
    case TLayerTransformToolMode::Scale: return {O::CornerResize, O::EdgeResize, O::Move, O::Handles};
    case TLayerTransformToolMode::Skew: return {O::Move, O::Skew, O::Handles};
  }
  return {};
}

// Scaling 1, no shear or turn, at the layer's place, the pivot in its middle.
void ResetLayerTransformation(TDocumentData& Data, TPixelLayer& Layer) {
  // Done in one update on the document data; the pivot goes to the middle of the native size, e.g.
  // 200 x 101 gives (100, 50.5).
  InsideUpdate(*Data.Data(), [&] {
    Layer.ResetTransformation();
    const TSize size = Layer.GetNativeSize();
    Layer.SetPivotPoint(TFloatPoint{float(size.Width) / 2, float(size.Height) / 2});
  });
}

}  // namespace

// --- event handler ---

TLayerTransformToolEventHandler::TLayerTransformToolEventHandler(TLayerTransformTool& Tool)
    : TTransformToolEventHandlerBase(Tool), FTool(Tool), FApply(Tool.NewApply()) {}

// Releases the overlay with Forget, unlike ReleaseOverlay, which repaints and removes it.
TLayerTransformToolEventHandler::~TLayerTransformToolEventHandler() { FOverlay.Forget(); }

void TLayerTransformToolEventHandler::Update() {
  // Skipped mid-drag, since the overlay invalidates itself on each mouse move then.
  if (!FTool.GetInUse() || !FOverlay || FOverlay->Dragging()) return;
  FOverlay->Invalidate();
  SendSettingsChanged();
}

void TLayerTransformToolEventHandler::ReleaseOverlay() {
  if (!FOverlay) return;
  // Repainted once more while the overlay still exists, then removed.
  FOverlay->Repaint();
  FOverlay.Remove();
}

void TLayerTransformToolEventHandler::TransformStarted(int32_t DocumentID) {
  // Order: interaction blocked, state message sent, selection hidden, layer transformation reset,
  // old overlay dropped, new one added. If adding fails, the layer's preview is never turned on.
  if (DocumentID == InvalidDocumentID || !FTool.GetInUse()) return;
  FTool.UserInteraction().Block(TransformToolBlockedInteractions, TransformToolBlockExceptions);
  FTool.Messenger().Send<TLayerTransformToolStateChangedMessage>(&FTool, true, FTool.Mode());
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(FTool.Documents(), DocumentID, document);
  SetSelectionVisible(document.get(), false, TTesselSelectionAddMode::Normal);
  TPixelLayer* layer = FTool.Layer();
  if (data && layer) ResetLayerTransformation(*data, *layer);
  ReleaseOverlay();
  if (!FOverlay.Add(document.get())) return;
  // FPS comes from the TransformationFps preference, read with range 1 to 1000 and 30 as the
  // call's default.
  FOverlay->SetFps(FTool.Preferences().GetValueInRange(TPreferencesEntry::TransformationFps, 1, 1000, 30));
  // SetOptions may start the repainter on the overlay's image before SetLayer turns the preview
  // on.
  FOverlay->SetOptions(FTool.OverlayOptions());
  FOverlay->SetLayer(layer);
  FOverlay->Repaint();
}

void TLayerTransformToolEventHandler::TransformStopped(int32_t DocumentID, bool Apply) {
  TLayerTransformTool& tool = FTool;
  // Captures the tool by reference and the ID by copy because it can run after this call returns,
  // from the operation's completion.
  auto postAction = [&tool, DocumentID] {
    std::shared_ptr<IDocument> document;
    TDocumentData* data = GetDocumentAndData(tool.Documents(), DocumentID, document);
    if (data && tool.Layer()) ResetLayerTransformation(*data, *tool.Layer());
    SetSelectionVisible(document.get(), true, TTesselSelectionAddMode::Normal);
    tool.Messenger().Send<TLayerTransformToolStateChangedMessage>(&tool, false, tool.Mode());
    tool.UserInteraction().Unblock(TransformToolBlockedInteractions);
  };
  // Without a started transform nothing happens, postAction included, so interaction stays blocked
  // or unblocked as it was.
  if (DocumentID == InvalidDocumentID || !FTool.GetInUse()) return;
  ReleaseOverlay();
  CheckAndApply(DocumentID, Apply, postAction);
}

void TLayerTransformToolEventHandler::RefreshLayerArea(int32_t DocumentID, TPixelLayer* Layer,
                                                       const TRect& TransformedBounds) {
  // Invalidates the layer's current bounds and the transformed bounds separately, then repaints
  // their union once.
  std::shared_ptr<IDocument> document = GetDocument(FTool.Documents(), DocumentID);
  if (!document || !Layer) return;
  const TRect bounds = Layer->Bounds();
  document->Update(bounds, TDocumentUpdateOption::Invalidate);
  document->Update(TransformedBounds, TDocumentUpdateOption::Invalidate);
  document->Update(UnionToolRect(bounds, TransformedBounds), TDocumentUpdateOption::Repaint);
}

void TLayerTransformToolEventHandler::CheckAndApply(int32_t DocumentID, bool Apply, std::function<void()> PostAction) {
  TPixelLayer* layer = FTool.Layer();
  // Measured before the apply, while the layer still carries its values, so a later refresh covers
  // the area the preview drew.
  const TRect transformed = layer ? LayerTransformedBounds(*layer) : TRect{};
  // Cancel or identity values: no operation, only a refresh and the post action.
  if (!Apply || !TLayerTransformToolApply::IsValid(layer)) {
    RefreshLayerArea(DocumentID, layer, transformed);
    PostAction();
    return;
  }
  // Read here, on the main thread; the work runs on a pool thread of the factory,
  // which holds the document against every other command meanwhile.
  const TBitmapTransformQuality quality = FTool.Quality();
  TLayerTransformToolApply* apply = FApply.get();
  // The completion refreshes the area when the operation did not run or ShowError returned true,
  // and always runs PostAction afterwards.
  RunToolOperation(
      FTool.CommandFactory(), true, {TCommandOption::IgnoreBlockedUserInteraction},
      [apply, DocumentID, layer, quality] { return apply->Transform(DocumentID, layer, quality); },
      [this, DocumentID, layer, transformed, PostAction](TToolResult Result, bool Ran) {
        if (!Ran || FTool.ShowError(Result)) RefreshLayerArea(DocumentID, layer, transformed);
        PostAction();
      });
}

IQuickInfo* TLayerTransformToolEventHandler::QuickInfo() const { return FTool.QuickInfo(); }

std::string TLayerTransformToolEventHandler::QuickInfoText() const {
  // Empty without a layer or overlay.
  if (!FTool.Layer() || !FOverlay) return {};
  return TransformQuickInfoText(FTool.Localization(), LayerTransformValues(*FTool.Layer()));
}

void TLayerTransformToolEventHandler::SendSettingsChanged() {
  FTool.Messenger().Send<TLayerTransformToolSettingsChangedMessage>(&FTool);
}

void TLayerTransformToolEventHandler::EndTransform(bool Apply) {
  // Routed through the tool so its state is cleared after TransformStopped.
  if (Apply)
    FTool.Apply();
  else
    FTool.Cancel();
}

// --- tool ---

TLayerTransformTool::TLayerTransformTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                                         std::shared_ptr<IPreferences> Preferences,
                                         std::shared_ptr<ILocalization> Localization,
                                         std::shared_ptr<IUserInteraction> UserInteraction,
                                         std::shared_ptr<IQuickInfo> QuickInfo,
                                         std::shared_ptr<ICommandFactory> CommandFactory,
                                         std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress,
                                         std::shared_ptr<IFrames> Frames)
    : TTransformToolBase(std::move(Documents), std::move(Messenger), std::move(Preferences)),
      FLocalization(std::move(Localization)),
      FUserInteraction(std::move(UserInteraction)),
      FQuickInfo(std::move(QuickInfo)),
      FCommandFactory(std::move(CommandFactory)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FFrames(std::move(Frames)) {}

TLayerTransformTool::~TLayerTransformTool() = default;

// Until this runs FEventHandler is null, and Start, Apply, Cancel and SetValue skip their handler
// calls.
void TLayerTransformTool::Initialize() { FEventHandler = std::make_unique<TLayerTransformToolEventHandler>(*this); }

std::unique_ptr<TLayerTransformToolApply> TLayerTransformTool::NewApply() const {
  return std::make_unique<TLayerTransformToolApply>(FDocuments, FCheck, FLocalization, FProgress, FFrames);
}

TTransformOverlayOptions TLayerTransformTool::OverlayOptions() {
  TTransformOverlayOptions options = ModeOptions(FMode);
  // The frame outline is on unless the preference turns it off; LimitFPS is always added, so the
  // overlay uses the repainter whenever it has an image.
  if (FPreferences->GetValueAs<bool>(TPreferencesEntry::TransformationFrame, true)) options.Include(O::Frame);
  options.Include(O::LimitFPS);
  return options;
}

TBitmapTransformQuality TLayerTransformTool::Quality() {
  // Linear when the preference is unset.
  return TransformQualityPreference(FPreferences->GetValueAs<std::string>(TPreferencesEntry::ResampleQuality, "Linear"));
}

void TLayerTransformTool::Start(TLayerTransformToolMode Mode) {
  // A transform already in progress blocks a new start.
  if (FDocumentID != InvalidDocumentID) {
    Log::Error("Invalid document to start");
    return;
  }
  const int32_t id = GetActiveDocumentID(*FDocuments);
  TDocumentData* data = GetDocumentData(*FDocuments, id);
  // Needs an active layer index inside the layer count.
  if (!data || data->Layer()->ActiveIndex() < 0 || data->Layer()->ActiveIndex() >= data->Layer()->Count()) {
    Log::Error("Invalid document to start");
    return;
  }
  Start(id, data->Layer()->ActiveIndex(), Mode);
}

void TLayerTransformTool::Start(int32_t DocumentID, int32_t LayerIndex, TLayerTransformToolMode Mode) {
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  FToolInUse = true;
  FDocumentID = DocumentID;
  // An out-of-range index leaves FLayer null, yet the tool is still marked in use.
  FLayer = data && LayerIndex >= 0 && LayerIndex < data->Layer()->Count() ? data->Layer()->GetLayer(LayerIndex) : nullptr;
  FMode = Mode;
  if (FEventHandler) FEventHandler->TransformStarted(DocumentID);
}

void TLayerTransformTool::Apply() {
  if (FDocumentID == InvalidDocumentID) {
    Log::Error("Invalid document to apply");
    return;
  }
  Apply(FDocumentID);
}

void TLayerTransformTool::Cancel() {
  if (FDocumentID == InvalidDocumentID) {
    Log::Error("Invalid document to cancel");
    return;
  }
  Cancel(FDocumentID);
}

void TLayerTransformTool::Apply(int32_t DocumentID) {
  // The handler runs before Clear, while FLayer and FDocumentID still hold the transform's layer.
  if (FEventHandler) FEventHandler->TransformStopped(DocumentID, true);
  Clear();
}

void TLayerTransformTool::Cancel(int32_t DocumentID) {
  if (FEventHandler) FEventHandler->TransformStopped(DocumentID, false);
  Clear();
}

// Back to the idle state the parameterless Start checks for: no document, Free mode.
void TLayerTransformTool::Clear() {
  FLayer = nullptr;
  FMode = TLayerTransformToolMode::Free;
  FDocumentID = InvalidDocumentID;
  FToolInUse = false;
}

// Zero values when idle, not the identity scaling.
TFloatPoint TLayerTransformTool::GetScale() { return FToolInUse && FLayer ? FLayer->Scaling() : TFloatPoint{0, 0}; }
TFloatPoint TLayerTransformTool::GetSkew() { return FToolInUse && FLayer ? FLayer->Skew() : TFloatPoint{0, 0}; }
float TLayerTransformTool::GetAngle() { return FToolInUse && FLayer ? FLayer->Angle() : 0.0f; }

// Only scaling, skew and angle are written back. When Change reports no change, neither the layer
// nor the overlay is touched. The old frame rect is stored before the layer changes so the next
// Invalidate also covers it.
void TLayerTransformTool::SetValue(const std::function<bool(TTransformValues&)>& Change) {
  if (!FToolInUse || !FLayer) return;
  TTransformValues values = LayerTransformValues(*FLayer);
  if (!Change(values)) return;
  TLayerTransformToolOverlay* overlay = FEventHandler ? FEventHandler->Overlay() : nullptr;
  if (overlay) overlay->SetCurrentAsOldRepaintRect();
  FLayer->SetScaling(values.Scaling);
  FLayer->SetSkew(values.Skew);
  FLayer->SetAngle(values.Angle);
  if (FEventHandler) FEventHandler->Update();
}

void TLayerTransformTool::SetScale(const TFloatPoint& Value) {
  // The comma expression assigns and yields true only when the value differs.
  SetValue([&](TTransformValues& V) { return !(V.Scaling == Value) && (V.Scaling = Value, true); });
}

void TLayerTransformTool::SetSkew(const TFloatPoint& Value) {
  SetValue([&](TTransformValues& V) { return !(V.Skew == Value) && (V.Skew = Value, true); });
}

void TLayerTransformTool::SetAngle(float Value) {
  SetValue([&](TTransformValues& V) { return V.Angle != Value && (V.Angle = Value, true); });
}

}  // namespace velvorin
