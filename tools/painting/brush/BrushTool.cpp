/*
 * Builds the brush tool's components and routes pointer, activation, document and session events
 * to them. Initialize creates each component once, wires the points processor's start and stop
 * callbacks into the hand-over, and subscribes outline rebuilds and preference reloads to
 * messenger messages. The destructor removes those subscriptions before anything is torn down. A
 * left press goes to the event handler only when the handler accepts it; FToolInUse then sends the
 * moves and the left release to the handler, and without it moves only draw the outline. A right
 * press while not painting sets FToolPopupMenu.
 */
#include "tools/painting/brush/BrushTool.h"

#include "paintcore/BrushOperators.h"
#include "paintcore/PaintCore.h"
#include "services/Preferences.h"
#include "tools/BaseHelper.h"

namespace velvorin {

TBrushToolCrosshair::TBrushToolCrosshair(TBrushTool& Tool)
    : TPaintingToolCrosshair(Tool.DocumentsService(), Tool.Engine()), FTool(Tool) {}

bool TBrushToolCrosshair::GetEnabled() {
  const TPaintCoreBrushSettings b = FTool.BrushVariant().GetSettings();
  if (!b.Color_Clone) {
    if (b.General_BrushMethod != PaintCoreMethodID::Clone) return false;
    TPaintCoreBrushType* type = FTool.Engine() ? FTool.Engine()->BrushOperators().GetType(b.General_BrushType) : nullptr;
    if (!type || !type->Features().Contains(TPaintCoreFeature::Method)) return false;
  }
  return TValueHelper::AsBooleanDef(FTool.Preferences().GetValue(TPreferencesEntry::BrushCloneSource), true) &&
         FTool.Settings().GetPaintMode() == TBrushToolPaintMode::Freehand;
}

int32_t TBrushToolCrosshair::GetSize() { return FTool.BrushVariant().GetSettings().Size_Size; }

TBrushTool::TBrushTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                       std::shared_ptr<IPaintCore> PaintCore, std::shared_ptr<IPreferences> Preferences,
                       std::shared_ptr<IQuickInfo> QuickInfo, std::shared_ptr<ILocalization> Localization,
                       std::shared_ptr<IColors> Colors, std::shared_ptr<IPresets> Presets,
                       std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IFrames> Frames,
                       std::shared_ptr<IPenTablet> PenTablet, std::shared_ptr<IBrushHistory> BrushHistory)
    : TBaseTool(std::move(Documents), std::move(Messenger), std::move(Preferences)),
      FPaintCore(std::move(PaintCore)),
      FEngine(dynamic_cast<TPaintCore*>(FPaintCore.get())),
      FQuickInfo(std::move(QuickInfo)),
      FLocalization(std::move(Localization)),
      FColors(std::move(Colors)),
      FPresets(std::move(Presets)),
      FUserInteraction(std::move(UserInteraction)),
      FFrames(std::move(Frames)),
      FPenTablet(std::move(PenTablet)),
      FBrushHistory(std::move(BrushHistory)) {}

// The subscriptions go first, so that no listener that captured this can run during teardown.
// Resetting the processor here destroys it before the outline, the preferences and the mirror,
// which are declared after it and would otherwise be destroyed first. The handler, continuous
// input and crosshair are reset before it.
TBrushTool::~TBrushTool() {
  for (const auto& [messageClass, id] : FSubscriptions) FMessenger->Unsubscribe(messageClass, id, true);
  FEventHandler.reset();
  FContinous.reset();
  FCrosshair.reset();
  FPointsProcessor.reset();
}

void TBrushTool::Initialize() {
  // FSettings is created first, so a second call does nothing and the components are never
  // rebuilt.
  if (FSettings) return;
  FSettings = std::make_unique<TBrushToolSettings>(FDocuments);
  FPoints = std::make_unique<TBrushToolPoints>();
  FRepainter = std::make_unique<TPaintingToolRepainter>(FPreferences);
  FCloneSource = std::make_unique<TBrushToolCloneSource>(FDocuments);
  // The variant reads the clone source, so the clone source has to exist before it.
  FBrushVariant = std::make_unique<TBrushToolBrushVariant>(FCloneSource.get(), FColors, FPresets, FLocalization);
  // The hand-over is given a callback that counts the queued points; the count is read when the
  // hand-over asks for it, not at construction.
  FHandOver = std::make_unique<TPaintingToolHandOver>(TToolName::Brush, FDocuments, FUserInteraction, FFrames,
                                                      FMessenger, [this] { return FPoints->GetPointCount(); });
  // The processor takes the points, variant and repainter built above; its start and stop
  // callbacks then forward to the hand-over created just before it.
  FPointsProcessor = std::make_unique<TBrushToolPointsProcessor>(*FPoints, FPaintCore.get(), FBrushVariant.get(),
                                                                 FRepainter.get(), FPreferences);
  FPointsProcessor->SetOnStartPoint([this] { FHandOver->OnStartPoint(); });
  FPointsProcessor->SetOnStopPoint([this] { FHandOver->OnStopPoint(); });
  FOutline = std::make_unique<TPaintingToolOutline>(FDocuments, FEngine, FBrushVariant.get(),
                                                    &TPaintingToolOutline::BrushStyleClass);
  FToolPreferences = std::make_unique<TBrushToolPreferences>(FPreferences);
  // The mirror uses the settings and the tool preferences, so it comes after both.
  FMirror = std::make_unique<TBrushToolMirror>(FDocuments, FSettings.get(), FToolPreferences.get());
  FCrosshair = std::make_unique<TBrushToolCrosshair>(*this);
  FContinous = std::make_unique<TBrushToolContinous>(FPenTablet, FEngine, FBrushVariant.get(), FPoints.get());
  FEventHandler = std::make_unique<TBrushToolEventHandler>(*this);
  // The preferences are loaded before the outline style is taken from them.
  FToolPreferences->Load();
  FOutline->SetStyle(FToolPreferences->OutlineStyle());

  // The rebuild uses the outline's current document at the time a message arrives, not the one
  // current at subscription.
  const auto rebuild = [this] { FOutline->Rebuild(FOutline->DocumentID()); };
  FSubscriptions.emplace_back(MessageClassOf<TBrushLibraryActiveChangedMessage>(),
                              FMessenger->Subscribe<TBrushLibraryActiveChangedMessage>(
                                  MakeListener<TBrushLibraryActiveChangedMessage>(
                                      [rebuild](const void*, const TBrushLibraryActiveChangedMessage&) { rebuild(); })));
  FSubscriptions.emplace_back(
      MessageClassOf<TBrushVariantChangedMessage>(),
      FMessenger->Subscribe<TBrushVariantChangedMessage>(MakeListener<TBrushVariantChangedMessage>(
          [rebuild](const void*, const TBrushVariantChangedMessage& M) {
            // Only changes to a variant's settings or presets reshape the outline; any other kind
            // of change is ignored.
            if (M.ValueB() == TBrushVariantChangedContent::Settings || M.ValueB() == TBrushVariantChangedContent::Presets)
              rebuild();
          })));
  FSubscriptions.emplace_back(MessageClassOf<TPreferencesChangedMessage>(),
                              FMessenger->Subscribe<TPreferencesChangedMessage>(MakeListener<TPreferencesChangedMessage>(
                                  [this](const void*, const TPreferencesChangedMessage&) { OnPreferencesChanged(); })));
}

// Reloads the preferences, then applies the outline style and updates the mirror from the new
// values.
void TBrushTool::OnPreferencesChanged() {
  FToolPreferences->Load();
  FOutline->SetStyle(FToolPreferences->OutlineStyle());
  FMirror->Update();
}

void TBrushTool::SetPaintMode(TBrushToolPaintMode Value) {
  // The settings are written only on a real change, so setting the current mode stores nothing.
  if (Value != FSettings->GetPaintMode()) FSettings->SetPaintMode(Value);
}

void TBrushTool::SetMirrorMode(TBrushToolMirrorMode Value) {
  // Returns early on an unchanged mode, so the mirror is invalidated only when the mode actually
  // changes.
  if (Value == FSettings->GetMirrorMode()) return;
  FSettings->SetMirrorMode(Value);
  FMirror->Invalidate();
}

void TBrushTool::Reset() {
  SetPaintMode(TBrushToolPaintMode::Freehand);
  SetMirrorMode(TBrushToolMirrorMode::Off);
  // Freehand mode and mirror Off are restored before the base reset runs.
  TBaseTool::Reset();
}

void TBrushTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // The popup flag is cleared on every press, so only a right press that is accepted below sets it
  // again.
  FToolPopupMenu = false;
  // A press on no document, or any press while a gesture is already under way (such as a second
  // button), is ignored.
  if (DocumentID == InvalidDocumentID || FToolInUse) return;
  if (Data.Button == TMouseButton::mbLeft) {
    // If the handler refuses the press, FToolInUse stays false and the moves that follow only draw
    // the outline.
    FToolInUse = FEventHandler->CanHandle(DocumentID, Data);
    if (FToolInUse) FEventHandler->MouseDown(DocumentID, Data);
  } else if (Data.Button == TMouseButton::mbRight && !GetIsPainting()) {
    FToolPopupMenu = true;
  }
}

void TBrushTool::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  // With no document, nothing happens, not even an outline update.
  if (DocumentID == InvalidDocumentID) return;
  if (FToolInUse) {
    FEventHandler->MouseMove(DocumentID, Data);
  } else {
    FOutline->Draw(DocumentID, Data.ViewportPos.X, Data.ViewportPos.Y);
  }
}

void TBrushTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Only the left release ends the gesture; a right release during a left stroke leaves FToolInUse
  // set.
  if (DocumentID != InvalidDocumentID && FToolInUse && Data.Button == TMouseButton::mbLeft) {
    // The guard's destructor clears FToolInUse even when the handler's MouseUp throws, so a failed
    // release cannot leave the tool stuck in use.
    struct TIdle {
      bool& InUse;
      ~TIdle() { InUse = false; }
    } idle{FToolInUse};
    FEventHandler->MouseUp(DocumentID, Data);
  }
  // Called on every release, whatever the button and whether or not a gesture ended.
  ShowPopupMenu(Data);
}

void TBrushTool::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  // With no document, the cursor passed in is left unchanged.
  if (DocumentID != InvalidDocumentID) FEventHandler->MouseCursor(DocumentID, Data, Cursor);
}

void TBrushTool::Activated() {
  // A document that has no stored brush settings is given the current ones, so every document ends
  // up holding settings of its own.
  if (!FSettings->LoadFromActiveDocument()) FSettings->SaveToActiveDocument();
  FMirror->Activate();
  FOutline->Show(GetActiveDocumentID(*FDocuments));
}

void TBrushTool::Deactivated() {
  // Painting is cancelled before the outline and the mirror are taken down.
  CancelPainting();
  FOutline->Remove(GetActiveDocumentID(*FDocuments));
  FMirror->Deactivate();
}

void TBrushTool::DocumentChanged(int32_t PrevDocumentID, int32_t DocumentID) {
  // A stroke on the previous document is cancelled; when there was no previous document, nothing
  // is cancelled.
  if (PrevDocumentID != InvalidDocumentID) CancelPainting();
  // As in Activated, the new document's stored settings are loaded, or the current ones are saved
  // to it when it has none.
  if (DocumentID != InvalidDocumentID && !FSettings->LoadFromDocument(DocumentID)) FSettings->SaveToDocument(DocumentID);
  // The mirror is activated even when the new ID is invalid.
  FMirror->Activate(DocumentID);
}

void TBrushTool::CancelPainting() {
  // Cancels the processor only while the hand-over reports a stroke in progress; otherwise it does
  // nothing.
  if (GetIsPainting()) FPointsProcessor->Cancel();
}

bool TBrushTool::LoadSession(const TSessionValues* Values) {
  // A null Values gives false. An exception derived from std::exception also gives false, while
  // any other exception propagates.
  if (!Values) return false;
  try {
    FSettings->LoadFromSession(*Values);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TBrushTool::SaveSession(TSessionValues* Values) {
  // The same contract as LoadSession: false for a null Values or a std::exception while saving.
  if (!Values) return false;
  try {
    FSettings->SaveToSession(*Values);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace velvorin
