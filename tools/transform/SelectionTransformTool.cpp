/*
 * Runs a transform of the active document's selection mask, with the tool's state and the input
 * plumbing kept apart. TSelectionTransformTool holds the document ID, the in-use flag and the
 * selection with its transform values. Its event handler owns the overlay that draws the outline
 * through those values, and the apply that resamples the mask. Start sets the tool's state and
 * then asks the handler to block interactions, hide the document's own marching ants and add the
 * overlay. The panel setters pass through SetValue into the handler's Update, which repaints. Stop
 * lets the handler either drop the transform or queue the resampling, and only then clears the
 * tool's state.
 */
#include "tools/transform/SelectionTransformTool.h"

#include "document/DocumentData.h"
#include "services/Log.h"
#include "tools/BaseHelper.h"
#include "tools/Overlay.h"
#include "tools/ToolOperation.h"
#include "tools/transform/LayerApply.h"

namespace velvorin {

namespace {

using Log = TLog<TSelectionTransformTool>;
using O = TTransformOverlayOption;

}  // namespace

// --- event handler ---

TSelectionTransformToolEventHandler::TSelectionTransformToolEventHandler(TSelectionTransformTool& Tool)
    : TTransformToolEventHandlerBase(Tool), FTool(Tool), FApply(Tool.NewApply()) {}

TSelectionTransformToolEventHandler::~TSelectionTransformToolEventHandler() { FOverlay.Forget(); }

IQuickInfo* TSelectionTransformToolEventHandler::QuickInfo() const { return FTool.QuickInfo(); }

// Returns empty text when no transform is showing, so the quick info has nothing to show once the
// overlay is released.
std::string TSelectionTransformToolEventHandler::QuickInfoText() const {
  if (!FOverlay) return {};
  return TransformQuickInfoText(FTool.Localization(), FTool.Selection().Values);
}

void TSelectionTransformToolEventHandler::SendSettingsChanged() {
  FTool.Messenger().Send<TSelectionTransformToolSettingsChangedMessage>(&FTool);
}

void TSelectionTransformToolEventHandler::EndTransform(bool Apply) {
  if (Apply)
    FTool.Apply();
  else
    FTool.Cancel();
}

// Does nothing when the tool is idle, has no overlay or is being dragged; in those cases SetValue
// never runs, so a panel value is not stored. The frame rectangle is taken before the change and
// again after UpdateTransformations. The repaint covers both, so a frame that shrinks or moves
// leaves no stale handles behind.
void TSelectionTransformToolEventHandler::Update(const std::function<void()>& SetValue) {
  if (!FTool.GetInUse() || !FOverlay || FOverlay->Dragging()) return;
  const TRect before = FOverlay->TransformRect();
  SetValue();
  FOverlay->UpdateTransformations();
  FOverlay->Repaint(UnionToolRect(before, FOverlay->TransformRect()));
  SendSettingsChanged();
}

// Repaints the frame's area while the overlay still exists, so the handles and outline it drew are
// cleared from the view before it is removed.
void TSelectionTransformToolEventHandler::ReleaseOverlay() {
  if (!FOverlay) return;
  FOverlay->Repaint(FOverlay->TransformRect());
  FOverlay.Remove();
}

// Runs while the tool already reports in use, because Start sets the flag first. The tool's
// outline is drawn by the overlay, so the document's own marching ants are switched off before the
// overlay is added. Any earlier overlay is released first, so at most one is held. If the overlay
// cannot be added to the document, the options, selection and first repaint are skipped.
void TSelectionTransformToolEventHandler::TransformStarted(int32_t DocumentID) {
  if (DocumentID == InvalidDocumentID || !FTool.GetInUse()) return;
  FTool.UserInteraction().Block(TransformToolBlockedInteractions, TransformToolBlockExceptions);
  FTool.Messenger().Send<TSelectionTransformToolStateChangedMessage>(&FTool, true);
  FTool.SetDocumentMarchingAntsEnabled(DocumentID, false);
  FTool.Selection().Reset();
  ReleaseOverlay();
  if (!FOverlay.Add(GetDocument(FTool.Documents(), DocumentID).get())) return;
  FOverlay->SetOptions(FTool.OverlayOptions());
  FOverlay->SetSelection(&FTool.Selection());
  FOverlay->Repaint(FOverlay->TransformRect());
}

// Stop calls this before it clears the in-use flag, so the GetInUse check passes. postAction
// undoes what TransformStarted set, in roughly reverse order, and unblocks interaction last.
void TSelectionTransformToolEventHandler::TransformStopped(int32_t DocumentID, bool Apply) {
  if (DocumentID == InvalidDocumentID || !FTool.GetInUse()) return;
  auto postAction = [this, DocumentID] {
    ReleaseOverlay();
    FTool.Selection().Reset();
    FTool.SetDocumentMarchingAntsEnabled(DocumentID, true);
    FTool.Messenger().Send<TSelectionTransformToolStateChangedMessage>(&FTool, false);
    FTool.UserInteraction().Unblock(TransformToolBlockedInteractions);
  };
  // A cancel, or a selection the apply does not accept, ends the transform at once with no command
  // queued.
  if (!Apply || !TSelectionTransformToolApply::IsValid(FTool.Selection())) {
    postAction();
    return;
  }
  // The tool resets its values as soon as Apply returns: the work keeps a copy.
  const TSelectionTransformToolSelection copy = FTool.Selection();
  const TBitmapTransformQuality quality = FTool.Quality();
  TSelectionTransformToolApply* apply = FApply.get();
  // The block set at start is still in place while this command is queued, since postAction lifts
  // it only afterwards; hence the option to ignore blocked interaction. The work lambda captures
  // the apply pointer and copies of the selection and quality, not the tool. The completion lambda
  // captures this and runs postAction later.
  RunToolOperation(
      FTool.CommandFactory(), true, {TCommandOption::IgnoreBlockedUserInteraction},
      [apply, DocumentID, copy, quality] { return apply->Transform(DocumentID, copy, quality); },
      [this, postAction](TToolResult Result, bool Ran) {
        // An error is reported only when the work actually ran; the transform is ended either way.
        if (Ran) FTool.ShowError(Result);
        postAction();
      });
}

// --- tool ---

TSelectionTransformTool::TSelectionTransformTool(std::shared_ptr<IDocuments> Documents,
                                                 std::shared_ptr<IMessenger> Messenger,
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

TSelectionTransformTool::~TSelectionTransformTool() = default;

void TSelectionTransformTool::Initialize() {
  FEventHandler = std::make_unique<TSelectionTransformToolEventHandler>(*this);
}

std::unique_ptr<TSelectionTransformToolApply> TSelectionTransformTool::NewApply() const {
  return std::make_unique<TSelectionTransformToolApply>(FDocuments, FCheck, FLocalization, FProgress, FFrames);
}

// Every move, resize, rotate, skew and handle option is always on. The frame outline is added only
// when the TransformationFrame preference is true, which is its default.
TTransformOverlayOptions TSelectionTransformTool::OverlayOptions() {
  TTransformOverlayOptions options{O::CornerResize, O::EdgeResize, O::Move, O::Rotate, O::Skew, O::Handles};
  if (FPreferences->GetValueAs<bool>(TPreferencesEntry::TransformationFrame, true)) options.Include(O::Frame);
  return options;
}

// The preference is read on each call, so a change to ResampleQuality applies to the next apply;
// "Linear" is used when it is unset.
TBitmapTransformQuality TSelectionTransformTool::Quality() {
  return TransformQualityPreference(FPreferences->GetValueAs<std::string>(TPreferencesEntry::ResampleQuality, "Linear"));
}

// Refuses when a transform is already running, when there is no active document data, or when that
// document has no selection. Start with an ID skips all of these checks.
void TSelectionTransformTool::Start() {
  const int32_t id = GetActiveDocumentID(*FDocuments);
  TDocumentData* data = GetDocumentData(*FDocuments, id);
  if (FDocumentID != InvalidDocumentID || !data || !data->Selection()->IsPresent()) {
    Log::Error("Invalid document to start");
    return;
  }
  Start(id);
}

// The state is set before the handler is told, because TransformStarted checks GetInUse. Without
// Initialize only the state changes and no overlay appears.
void TSelectionTransformTool::Start(int32_t DocumentID) {
  FToolInUse = true;
  FDocumentID = DocumentID;
  FSelection.Reset();
  if (FEventHandler) FEventHandler->TransformStarted(DocumentID);
}

void TSelectionTransformTool::Apply() {
  if (FDocumentID == InvalidDocumentID) {
    Log::Error("Invalid document to apply");
    return;
  }
  Apply(FDocumentID);
}

void TSelectionTransformTool::Cancel() {
  if (FDocumentID == InvalidDocumentID) {
    Log::Error("Invalid document to cancel");
    return;
  }
  Cancel(FDocumentID);
}

void TSelectionTransformTool::Apply(int32_t DocumentID) { Stop(DocumentID, true); }
void TSelectionTransformTool::Cancel(int32_t DocumentID) { Stop(DocumentID, false); }

// The handler sees the selection and ID before they are reset. The apply's work runs from its own
// copy, so clearing FSelection right after queuing is harmless.
void TSelectionTransformTool::Stop(int32_t DocumentID, bool Apply) {
  if (FEventHandler) FEventHandler->TransformStopped(DocumentID, Apply);
  FSelection.Reset();
  FDocumentID = InvalidDocumentID;
  FToolInUse = false;
}

// When idle, the panel reads zero scale, skew and angle rather than the reset values.
TFloatPoint TSelectionTransformTool::GetScale() { return FToolInUse ? FSelection.Values.Scaling : TFloatPoint{0, 0}; }
TFloatPoint TSelectionTransformTool::GetSkew() { return FToolInUse ? FSelection.Values.Skew : TFloatPoint{0, 0}; }
float TSelectionTransformTool::GetAngle() { return FToolInUse ? FSelection.Values.Angle : 0.0f; }

// Change edits a copy and reports whether anything differs. Only then is the copy stored, inside
// Update, so the repaint rectangles bracket the store. The [&] capture is valid because Update
// runs the lambda before returning.
void TSelectionTransformTool::SetValue(const std::function<bool(TTransformValues&)>& Change) {
  if (!FToolInUse || !FEventHandler) return;
  TTransformValues values = FSelection.Values;
  if (!Change(values)) return;
  FEventHandler->Update([&] { FSelection.Values = values; });
}

void TSelectionTransformTool::SetScale(const TFloatPoint& Value) {
  // The comma expression assigns and yields true only when the new value differs. For example,
  // SetScale({1.5, 1.5}) when the scale is already 1.5 returns false, and no repaint or settings
  // message follows.
  SetValue([&](TTransformValues& V) { return !(V.Scaling == Value) && (V.Scaling = Value, true); });
}

void TSelectionTransformTool::SetSkew(const TFloatPoint& Value) {
  SetValue([&](TTransformValues& V) { return !(V.Skew == Value) && (V.Skew = Value, true); });
}

void TSelectionTransformTool::SetAngle(float Value) {
  SetValue([&](TTransformValues& V) { return V.Angle != Value && (V.Angle = Value, true); });
}

}  // namespace velvorin
