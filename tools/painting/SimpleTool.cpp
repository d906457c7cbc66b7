/*
 * Base of the single-stroke painting tools: each mouse down picks one gesture (resize when Shift
 * is held, the tool's own gesture, or painting), and the following moves and mouse up go to that
 * gesture until the up resets it. Painting queues points that the processor plays into the engine
 * on its thread, while the repainter shows the changed areas and an outline follows the pointer.
 * Initialize builds every helper and must run before any mouse or activation call; tool
 * preferences are reloaded whenever a preferences-changed message arrives.
 */
#include "tools/painting/SimpleTool.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "paintcore/PaintCore.h"
#include "tools/BaseHelper.h"

namespace velvorin {

bool PaintingToolCanHandle(IDocuments& Documents, int32_t DocumentID) {
  TDocumentData* data = GetDocumentData(Documents, DocumentID);
  // A document without data is not refused; one with data needs a visible pixel layer as its
  // active layer.
  if (!data) return true;
  const TPixelLayer* layer = data->Layer()->Active();
  return layer && layer->Style() == TLayerStyle::Pixel && layer->Visible();
}

TSimplePaintingTool::TSimplePaintingTool(TServices Services)
    : TBaseTool(Services.Documents, Services.Messenger, Services.Preferences),
      FServices(std::move(Services)),
      FEngine(dynamic_cast<TPaintCore*>(FServices.PaintCore.get())) {}

TSimplePaintingTool::~TSimplePaintingTool() {
  // Unsubscribing first keeps a preferences message from reaching the outline while it is
  // destroyed.
  if (FSubscription) FMessenger->Unsubscribe(MessageClassOf<TPreferencesChangedMessage>(), FSubscription, true);
  FResize.reset();
  FOutline.reset();
  // Reset in the destructor body, so processing stops before any member is destroyed, including
  // the points queue and repainter it references.
  FProcessor.reset();
}

void TSimplePaintingTool::Initialize() {
  // The points queue doubles as the initialized flag, so a second call does nothing.
  if (FPoints) return;
  CreateSettings();
  FPoints = std::make_unique<TSimplePaintingToolPoints>();
  FRepainter = std::make_unique<TPaintingToolRepainter>(FPreferences);
  FHandOver = std::make_unique<TPaintingToolHandOver>(Name(), FDocuments, FServices.UserInteraction, FServices.Frames,
                                                      FMessenger, [this] { return FPoints->GetPointCount(); });
  // The processor starts processing on construction, so the points queue and repainter are created
  // before it.
  FProcessor = std::make_unique<TSimplePaintingToolProcessor>(
      *FPoints, FServices.PaintCore.get(), FRepainter.get(),
      [this](TDocumentData* Document) { return StrokeSettings(Document); }, [this] { return CreateEventsItem(); },
      [this](const std::exception& E) { LogFailure(E); });
  FProcessor->SetOnStartPoint([this] { FHandOver->OnStartPoint(); });
  FProcessor->SetOnStopPoint([this] { FHandOver->OnStopPoint(); });
  FOutline = std::make_unique<TPaintingToolOutline>(FDocuments, FEngine, CursorSource(),
                                                    &TPaintingToolOutline::PreciseStyleClass);
  FToolPreferences = std::make_unique<TPaintingToolPreferences>(FPreferences);
  FToolPreferences->Load();
  FOutline->SetStyle(FToolPreferences->OutlineStyle());
  // The gesture reaches the tool only through these callbacks; legacy resize is read from the
  // preferences at each mouse down.
  FResize = std::make_unique<TPaintingToolResizeGesture>(
      FDocuments, TPaintingToolResizeTarget{
                      [this] { return GetBrushSize(); }, [this](int32_t ID, int32_t Size) { ResizeTo(ID, Size); },
                      [this](int32_t ID) { FOutline->Hide(ID); },
                      [this](int32_t ID, bool Enabled) { SetDocumentMarchingAntsEnabled(ID, Enabled); },
                      [this] { return FToolPreferences->LegacyResize(); }, FServices.QuickInfo,
                      FServices.Localization});
  FSubscription = FMessenger->Subscribe<TPreferencesChangedMessage>(
      MakeListener<TPreferencesChangedMessage>([this](const void*, const TPreferencesChangedMessage&) {
        FToolPreferences->Load();
        FOutline->SetStyle(FToolPreferences->OutlineStyle());
      }));
}

TSimplePaintingTool::TGesture TSimplePaintingTool::SelectGesture(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Shift wins over the tool's own gesture, which wins over painting.
  if (TPaintingToolResizeGesture::CanHandle(Data)) return TGesture::Resize;
  if (OwnGestureCanHandle(DocumentID, Data)) return TGesture::Own;
  return TGesture::Paint;
}

void TSimplePaintingTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Reset at every press; a right press sets it only when no stroke is painting, and MouseUp acts
  // on it.
  FToolPopupMenu = false;
  // A press while a gesture is still in use is ignored.
  if (DocumentID == InvalidDocumentID || FToolInUse) return;
  if (Data.Button == TMouseButton::mbRight) {
    if (!GetIsPainting()) FToolPopupMenu = true;
    return;
  }
  if (Data.Button != TMouseButton::mbLeft) return;
  // A refused document leaves the tool idle, so moves only draw the outline and the up does
  // nothing.
  FToolInUse = PaintingToolCanHandle(*FDocuments, DocumentID);
  if (!FToolInUse) return;
  FGesture = SelectGesture(DocumentID, Data);
  switch (FGesture) {
    case TGesture::Resize:
      FResize->MouseDown(DocumentID, Data);
      break;
    case TGesture::Own:
      OwnGestureDown(DocumentID, Data);
      break;
    default:
      PaintDown(DocumentID, Data);
  }
}

void TSimplePaintingTool::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (DocumentID == InvalidDocumentID) return;
  if (!FToolInUse) {
    // With no gesture in use, the outline just follows the pointer.
    FOutline->Draw(DocumentID, Data.ViewportPos.X, Data.ViewportPos.Y);
    return;
  }
  if (FGesture == TGesture::Resize) FResize->MouseMove(DocumentID, Data);
  if (FGesture == TGesture::Paint) PaintMove(DocumentID, Data);
}

void TSimplePaintingTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (DocumentID != InvalidDocumentID && FToolInUse && Data.Button == TMouseButton::mbLeft) {
    // The guard resets the tool to idle even when a gesture's up handler throws.
    struct TIdle {
      bool& InUse;
      TGesture& Gesture;
      ~TIdle() {
        InUse = false;
        Gesture = TGesture::None;
      }
    } idle{FToolInUse, FGesture};
    if (FGesture == TGesture::Resize) FResize->MouseUp(DocumentID, Data);
    if (FGesture == TGesture::Own) OwnGestureUp(DocumentID, Data);
    if (FGesture == TGesture::Paint) PaintUp(DocumentID, Data);
  }
  // Runs for every mouse up, so a right-click popup appears after its release.
  ShowPopupMenu(Data);
}

void TSimplePaintingTool::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  if (DocumentID == InvalidDocumentID) return;
  // While a gesture is in use, that gesture decides the cursor.
  switch (FGesture) {
    case TGesture::Resize:
      TPaintingToolResizeGesture::MouseCursor(Cursor);
      return;
    case TGesture::Own:
      OwnGestureCursor(DocumentID, Data, Cursor);
      return;
    case TGesture::Paint:
      Cursor = PaintCursor();
      return;
    case TGesture::None:
      break;
  }
  // When idle, a refused document shows No; otherwise the tool's own cursor, or the paint cursor
  // when that one answers No.
  if (!PaintingToolCanHandle(*FDocuments, DocumentID)) {
    Cursor = TCustomCursor::No;
    return;
  }
  OwnGestureCursor(DocumentID, Data, Cursor);
  if (Cursor == TCustomCursor::No) Cursor = PaintCursor();
}

void TSimplePaintingTool::PaintDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Stored so that moves and the up of a refused stroke add no points.
  FPaintAllowed = PaintAllowed(DocumentID);
  if (!FPaintAllowed) {
    FOutline->Hide(DocumentID);
    return;
  }
  // The outline stays during a stroke only when outline painting is enabled.
  if (!FToolPreferences->OutlinePainting()) FOutline->Hide(DocumentID);
  FPoints->BeginStroke(GetDocumentData(*FDocuments, DocumentID), Data.DocumentPos.X, Data.DocumentPos.Y, Pressure());
  // Unless the first point is ignored, the press also paints at its own position, so a click
  // leaves a dab.
  if (!FToolPreferences->IgnoreFirst()) FPoints->AddPoint(Data.DocumentPos.X, Data.DocumentPos.Y, Pressure());
  PaintStarted(DocumentID);
}

void TSimplePaintingTool::PaintMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (!FPaintAllowed) return;
  FPoints->AddPoint(Data.DocumentPos.X, Data.DocumentPos.Y, Pressure());
  if (FToolPreferences->OutlinePainting()) FOutline->Draw(DocumentID, Data.ViewportPos.X, Data.ViewportPos.Y);
  PaintMoved(Data.DocumentPos);
}

void TSimplePaintingTool::PaintUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (!FPaintAllowed) {
    PaintRefused();
    return;
  }
  // Cleared before the stroke ends so a stray move cannot add points after the Stop.
  FPaintAllowed = false;
  PaintEnded();
  FPoints->EndStroke(Data.DocumentPos.X, Data.DocumentPos.Y, Pressure());
  // The document is marked modified and updated once the Stop is queued, not when the engine
  // finishes it.
  if (TDocumentData* data = GetDocumentData(*FDocuments, DocumentID)) {
    data->SetModified(true);
    FDocuments->Update(DocumentID);
  }
}

void TSimplePaintingTool::Activated() { FOutline->Show(GetActiveDocumentID(*FDocuments)); }

void TSimplePaintingTool::Deactivated() {
  // A stroke in progress is cancelled before the outline is removed.
  CancelPainting();
  FOutline->Remove(GetActiveDocumentID(*FDocuments));
}

void TSimplePaintingTool::DocumentChanged(int32_t PrevDocumentID, int32_t) {
  // Leaving a valid document cancels any stroke still painting on it.
  if (PrevDocumentID != InvalidDocumentID) CancelPainting();
}

void TSimplePaintingTool::CancelPainting() {
  // Cancels only while painting, so an idle tool's queue is left alone.
  if (GetIsPainting()) FProcessor->Cancel();
}

bool TSimplePaintingTool::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  // A failure while loading settings reports false instead of propagating.
  try {
    LoadSettings(*Values);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TSimplePaintingTool::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  try {
    SaveSettings(*Values);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace velvorin
