/*
 * Implements the text tool and its overlay, which draws baseline marks and an inverted caret line
 * over the document view. With no edit running, a left press blocks interactions and hides the
 * selection, and the release calls StartEdit, which picks or creates the layer; Start then calls
 * EditingStarted, which builds the renderer, caret and key handler for the active text layer and
 * installs the overlay. Keys pass through the key handler into ApplyChange, which renders the text
 * again and updates the changed area. Apply and Cancel call EditingStopped, which takes these
 * objects down and ends the editor's step through the command factory.
 */
#include "tools/text/TextTool.h"

#include <QKeyEvent>
#include <cmath>
#include <stdexcept>

#include "document/DocumentData.h"
#include "document/fonts/FontEngine.h"
#include "files/events/Factory.h"
#include "platform/ui/Keys.h"
#include "services/Log.h"
#include "services/TypesRegistry.h"
#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/Image.h"
#include "tools/BaseHelper.h"
#include "tools/EventHelper.h"
#include "tools/EventsItem.h"
#include "tools/SessionValues.h"
#include "tools/ToolOperation.h"
#include "tools/selection/Helper.h"

namespace velvorin {

namespace {

using Log = TLog<TTextTool>;

// Blocked from the left press that begins an edit until the finish step in EditingStopped unblocks
// them.
const TInteractions TextEditBlockedInteractions{TInteraction::MainMenu, TInteraction::Palettes,
                                                TInteraction::DocumentSwitching};
// Names left usable despite the block above.
const TBlockExceptions TextEditBlockExceptions{"Palette.Options", "Palette.Text"};

// Null for a null layer or any style but Text; the cast runs only after the style check.
TTextLayer* AsText(TPixelLayer* Layer) {
  return Layer && Layer->Style() == TLayerStyle::Text ? dynamic_cast<TTextLayer*>(Layer) : nullptr;
}

// Half-open test: with R = {0,0,10,10}, (9,9) is inside but (10,5) and (5,10) are not.
bool Inside(const TRect& R, const TPoint& P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

}  // namespace

TToolKeyboardEventData TextToolKeyFromEvent(const QKeyEvent& Event) { return CreateToolKeyboardEventData(Event); }

// --- overlay ---

TTextToolEditOverlay::TTextToolEditOverlay(TTesselOverlayCollection* Collection)
    : TBaseToolShapeOverlay(Collection), FCaretTimer(std::make_unique<QTimer>()) {
  // Each timeout is one BlinkNow step, and the caret shows on odd steps and hides on even ones, so
  // a full blink takes 1000 ms.
  FCaretTimer->setInterval(500);
  QObject::connect(FCaretTimer.get(), &QTimer::timeout, [this] { BlinkNow(); });
}

TTextToolEditOverlay::~TTextToolEditOverlay() { FCaretTimer->stop(); }

// Raw pointers, not owned; EditingStopped removes the overlay before it resets the renderer and
// caret, so the overlay never paints through stale pointers.
void TTextToolEditOverlay::Setup(TLayerTextRenderer* Renderer, TTextLayer* Layer, TTextToolCaret* Caret) {
  FRenderer = Renderer;
  FLayer = Layer;
  FCaret = Caret;
}

// A real change rebuilds the marks at once; setting the same value again does nothing.
void TTextToolEditOverlay::SetBaseLine(bool Value) {
  if (FBaseLine == Value) return;
  FBaseLine = Value;
  Update();
}

// Each real switch hides the caret and goes back to blink mode, so stopping the timer leaves no
// caret drawn.
void TTextToolEditOverlay::SetCaretTimer(bool Value) {
  if (FCaretTimer->isActive() == Value) return;
  HideCaret();
  FCaretMode = TCaretMode::Blink;
  if (Value)
    FCaretTimer->start();
  else
    FCaretTimer->stop();
}

// The scale is in units of 1/65536 and the result is truncated toward zero: ScaleX 131072, ShiftX
// 10 and P.X 7 give 7 * 2 + 10 = 24. With no image, P is returned unchanged.
TPoint TTextToolEditOverlay::DocumentToViewport(const TPoint& P) const {
  TTesselCustomImage* image = Image();
  if (!image) return P;
  image->UpdateCoordXForm();
  const TTesselCoordXForm& x = image->CachedXForm();
  return TPoint{int32_t(std::trunc(double(P.X) * x.ScaleX / 65536.0 + x.ShiftX)),
                int32_t(std::trunc(double(P.Y) * x.ScaleY / 65536.0 + x.ShiftY))};
}

// Clears first, so the marks are rebuilt from scratch; with the baseline off or the overlay not
// set up, nothing is drawn.
void TTextToolEditOverlay::Update() {
  Clear();
  if (!FBaseLine || !FRenderer || !FLayer) return;
  const TPoint a = DocumentToViewport(GetLineOrigin(*FRenderer, *FLayer, 0, false));
  const bool right = FLayer->TextAlignment() == TLayerTextAlignment::Right;
  // Left alignment gives a bar from a.X - 5 to a.X - 1; right alignment gives one from a.X + 2 to
  // a.X + 6, four rows tall (a.Y - 2 to a.Y + 1).
  const int32_t dx1 = right ? 2 : -5, dx2 = right ? 6 : -1;
  for (int32_t y = a.Y - 2; y < a.Y + 2; ++y) AddLine(a.X + dx1, y, a.X + dx2, y);
  // One segment per text line, from its rect's top-left corner to its bottom-right corner.
  for (int32_t i = 0; i < int32_t(FLayer->TextData().size()); ++i) {
    const TRect r = GetLineRect(*FRenderer, *FLayer, i);
    const TPoint p = DocumentToViewport(TPoint{r.Left, r.Top}), q = DocumentToViewport(TPoint{r.Right, r.Bottom});
    AddLine(p.X, p.Y, q.X, q.Y);
  }
}

// An empty rect means no caret is shown; the repaint covers the rect grown by 1, so the whole
// inverted line is erased.
void TTextToolEditOverlay::HideCaret() {
  if (FCaretRect == TRect{}) return;
  const TRect r = InflateToolRect(FCaretRect, 1);
  FCaretRect = TRect{};
  RepaintViewport(r);
}

// The tag advances even when the call returns early, so the phase keeps moving while updates are
// pending. In Fixed mode the caret is drawn whatever the tag is.
void TTextToolEditOverlay::BlinkNow() {
  ++FCaretTag;
  if (UpdateCount() != 0 || !FRenderer || !FLayer || !FCaret) return;
  HideCaret();
  if (FCaretTag % 2 == 0 && FCaretMode == TCaretMode::Blink) return;
  const TPoint o = GetLineOrigin(*FRenderer, *FLayer, FCaret->Line(), true);
  const int32_t left = o.X + FCaret->Left();
  // The caret is a vertical segment at the caret's offset from the line origin: its top sits above
  // the origin by TextHeight of the empty string, and its length is TextHeight of "Hy".
  const int32_t top = int32_t(std::nearbyint(o.Y - FRenderer->TextHeight("")));
  const int32_t bottom = int32_t(std::nearbyint(top + FRenderer->TextHeight("Hy")));
  const TPoint a = DocumentToViewport(TPoint{left, top}), b = DocumentToViewport(TPoint{left, bottom});
  FCaretRect = TRect{a.X, a.Y, b.X, b.Y};
  RepaintViewport(InflateToolRect(FCaretRect, 1));
}

// Locks nest; only the first one switches to Fixed and draws the caret, which stays visible while
// the key is handled.
void TTextToolEditOverlay::LockCaret() {
  if (FCaretLock++ == 0) {
    FCaretMode = TCaretMode::Fixed;
    BlinkNow();
  }
}

// The last unlock redraws while still in Fixed mode, so the caret shows at its new place;
// switching to Blink first would hide it whenever the tag is even.
void TTextToolEditOverlay::UnlockCaret() {
  if (--FCaretLock == 0) {
    BlinkNow();
    FCaretMode = TCaretMode::Blink;
  }
}

// The caret is drawn in invert mode after the base shapes, so drawing it again over the same
// pixels restores them.
void TTextToolEditOverlay::Paint(TTesselCustomImage* Image, const TRect& ClipRect) {
  TBaseToolShapeOverlay::Paint(Image, ClipRect);
  if (!Visible() || FCaretRect == TRect{}) return;
  TTesselBackBuffer* buffer = PaintBuffer();
  if (!buffer) return;
  TTesselBackBufferHelper::Line(*buffer, FCaretRect.Left, FCaretRect.Top, FCaretRect.Right, FCaretRect.Bottom, 0,
                                TTesselDrawMode::Invert, false);
}

// --- tool ---

TTextTool::TTextTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                     std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IUserInteraction> UserInteraction,
                     std::shared_ptr<ICheck> Check, std::shared_ptr<IClipboard> Clipboard,
                     std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                     std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<IFontsManager> FontsManager)
    : TBaseTool(std::move(Documents), std::move(Messenger), std::move(Preferences)),
      FUserInteraction(std::move(UserInteraction)),
      FCheck(std::move(Check)),
      FClipboard(std::move(Clipboard)),
      FFrames(std::move(Frames)),
      FLocalization(std::move(Localization)),
      FCommandFactory(std::move(CommandFactory)),
      FFontsManager(std::move(FontsManager)) {}

TTextTool::~TTextTool() { FOverlay.Forget(); }

// A fresh record restores every default, colour included, unlike TTextToolSettings::Reset.
// EditingStarted and ApplySettings use FEditor, so this must run before any edit.
void TTextTool::Initialize() {
  FSettings = TTextToolSettings{};
  FEditor = std::make_unique<TTextToolEditor>(FDocuments, FLocalization, FFrames);
}

TToolOptions TTextTool::GetOptions() {
  return TToolOptions{TToolOption::SupportsDrag, TToolOption::SupportsZoom, TToolOption::SupportsDropColor,
                      TToolOption::SupportsMove};
}

// Settings are kept when a document is open and its active layer is a text layer or missing; with
// no document, or a non-text active layer, the font settings are reset without the colour.
void TTextTool::Reset() {
  TDocumentData* data = GetDocumentData(*FDocuments, GetActiveDocumentID(*FDocuments));
  TPixelLayer* active = data ? data->Layer()->Active() : nullptr;
  if (data && (!active || AsText(active))) return;
  FSettings.Reset();
  TBaseTool::Reset();
}

bool TTextTool::LoadSession(const TSessionValues* Values) { return LoadSettingsSession(Values, FSettings); }
bool TTextTool::SaveSession(TSessionValues* Values) { return SaveSettingsSession(Values, FSettings); }

// Index -1 means the document's active layer.
void TTextTool::Activated() { ReadLayerSettings(GetActiveDocumentID(*FDocuments), -1); }

void TTextTool::ReadLayerSettings(int32_t DocumentID, int32_t Index) {
  // Skipped between a starting left press and its release; during an edit the settings still
  // follow the layer.
  if (FToolInUse && !FIsEditing) return;
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  if (!data) return;
  TTextLayer* layer = AsText(Index < 0 ? data->Layer()->Active() : data->Layer()->GetLayer(Index));
  // Copies and notifies only when the layer differs, so repeated layer switches send no redundant
  // messages.
  if (!layer || FSettings.EqualsTo(*layer)) return;
  FSettings.CopyFrom(*layer);
  FMessenger->Send<TTextToolSettingsChangedMessage>(this);
}

// --- ITextTool ---

void TTextTool::Start() {
  // Refuses while a document is already recorded for an edit. EditingStarted goes on only if the
  // active layer is a text layer.
  if (FDocumentID != InvalidDocumentID) {
    Log::Error("Invalid document to start");
    return;
  }
  const int32_t id = GetActiveDocumentID(*FDocuments);
  TDocumentData* data = GetDocumentData(*FDocuments, id);
  if (!data) return;
  Start(id, TTextToolMode::Create, TPoint{0, 0}, data->Layer()->ActiveIndex());
}

// Both public calls need a recorded document and then forward to the ID versions.
void TTextTool::Apply() {
  if (FDocumentID == InvalidDocumentID) {
    Log::Error("Invalid document to apply");
    return;
  }
  Apply(FDocumentID);
}

void TTextTool::Cancel() {
  if (FDocumentID == InvalidDocumentID) {
    Log::Error("Invalid document to cancel");
    return;
  }
  Cancel(FDocumentID);
}

// Writes the current settings into the layer; null is ignored.
void TTextTool::Update(TTextLayer* Layer) {
  if (Layer) FSettings.CopyTo(*Layer);
}

// Keeps the colour, then applies the change as a step that is not merged.
void TTextTool::ResetFont() {
  FSettings.Reset();
  ApplySettings(false);
}

// A new face may lack the current style, so CheckFontStyle adjusts the style before anything is
// applied.
void TTextTool::SetFont(const std::string& Value) {
  if (FSettings.FFont == Value) return;
  FSettings.FFont = Value;
  CheckFontStyle();
  ApplySettings(false);
}

void TTextTool::CheckFontStyle() {
  // Faces the manager does not know keep their style. The two style enums are cast into each
  // other, so their values must match one to one; if the face has none of the four styles, the
  // style stays Regular.
  if (!FFontsManager || FFontsManager->IndexOf(FSettings.FFont) < 0) return;
  const TFontsManagerFontStyles styles = FFontsManager->GetFont(FSettings.FFont).Styles;
  if (styles.Contains(static_cast<TFontsManagerFontStyle>(FSettings.FStyle))) return;
  FSettings.FStyle = TLayerFontStyle::Regular;
  for (TFontsManagerFontStyle s : {TFontsManagerFontStyle::Regular, TFontsManagerFontStyle::Bold,
                                   TFontsManagerFontStyle::Italic, TFontsManagerFontStyle::BoldItalic})
    if (styles.Contains(s)) {
      FSettings.FStyle = static_cast<TLayerFontStyle>(s);
      break;
    }
}

// MergeUndo only matters outside an edit, where it reaches the editor in UpdateLayer; during an
// edit it is unused. The same holds for tracking and leading.
void TTextTool::SetFontSize(uint16_t Value, bool MergeUndo) {
  if (FSettings.FSize == Value) return;
  FSettings.FSize = Value;
  ApplySettings(MergeUndo);
}

void TTextTool::SetFontStyle(TLayerFontStyle Value) {
  if (FSettings.FStyle == Value) return;
  FSettings.FStyle = Value;
  ApplySettings(false);
}

void TTextTool::SetFontAntiAlias(bool Value) {
  if (FSettings.FAntiAlias == Value) return;
  FSettings.FAntiAlias = Value;
  ApplySettings(false);
}

void TTextTool::SetFontColor(const TColorRGB8& Value) {
  // Compares the channels one by one; an equal colour does nothing.
  if (FSettings.FColor.R == Value.R && FSettings.FColor.G == Value.G && FSettings.FColor.B == Value.B) return;
  FSettings.FColor = Value;
  ApplySettings(false);
}

void TTextTool::SetFontStrikeout(bool Value) {
  if (FSettings.FStrikeout == Value) return;
  FSettings.FStrikeout = Value;
  ApplySettings(false);
}

void TTextTool::SetFontUnderline(bool Value) {
  if (FSettings.FUnderline == Value) return;
  FSettings.FUnderline = Value;
  ApplySettings(false);
}

void TTextTool::SetFontKerning(bool Value) {
  if (FSettings.FKerning == Value) return;
  FSettings.FKerning = Value;
  ApplySettings(false);
}

void TTextTool::SetFontAllCaps(bool Value) {
  if (FSettings.FAllCaps == Value) return;
  FSettings.FAllCaps = Value;
  ApplySettings(false);
}

void TTextTool::SetFontTracking(int16_t Value, bool MergeUndo) {
  if (FSettings.FTracking == Value) return;
  FSettings.FTracking = Value;
  ApplySettings(MergeUndo);
}

void TTextTool::SetFontLeading(uint16_t Value, bool MergeUndo) {
  if (FSettings.FLeading == Value) return;
  FSettings.FLeading = Value;
  ApplySettings(MergeUndo);
}

void TTextTool::SetTextAlignment(TLayerTextAlignment Value) {
  if (FSettings.FAlignment == Value) return;
  FSettings.FAlignment = Value;
  ApplySettings(false);
}

void TTextTool::ApplySettings(bool MergeUndo) {
  // Sent in every case, so listeners see the new record even when no layer changes.
  FMessenger->Send<TTextToolSettingsChangedMessage>(this);
  if (FIsEditing) {
    // During an edit, the edited layer is restyled and fully rendered again under a caret lock;
    // nothing happens if the editor holds no document.
    if (!FLayer || !FEditor || FEditor->DocumentID() == InvalidDocumentID) return;
    if (FOverlay) FOverlay->LockCaret();
    if (!FSettings.EqualsTo(*FLayer)) {
      FSettings.CopyTo(*FLayer);
      ApplyChange(FEditor->DocumentID(), TTextToolChangedInfo::Complete());
    }
    if (FOverlay) FOverlay->UnlockCaret();
    return;
  }
  // Outside an edit, one tool operation restyles the active text layer of the active document, and
  // reports Invalid if that layer is not a text layer.
  const int32_t id = GetActiveDocumentID(*FDocuments);
  RunToolOperation(
      *FCommandFactory, false, {TCommandOption::IgnoreBlockedUserInteraction},
      [this, id, MergeUndo] { return UpdateLayer(id, -1, MergeUndo) ? TToolResult::Ok : TToolResult::Invalid; },
      nullptr);
}

bool TTextTool::UpdateLayer(int32_t DocumentID, int32_t LayerIndex, bool MergeUndo) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  if (!data || !document) return false;
  TTextLayer* layer = AsText(LayerIndex < 0 ? data->Layer()->Active() : data->Layer()->GetLayer(LayerIndex));
  if (!layer) return false;
  // A local editor wraps the restyle in its own StartEditing and StopEditing(true), separate from
  // FEditor.
  TTextToolEditor editor(FDocuments, FLocalization, FFrames);
  editor.StartEditing(DocumentID, layer, data->Layer()->IndexOf(layer->ID()), TTextToolMode::Update, MergeUndo);
  const TRect before = layer->Bounds();
  FSettings.CopyTo(*layer);
  layer->UpdateText();
  // The area passed is UnionToolRect of the old and new bounds, so text that shrank has its old
  // pixels redrawn.
  document->Update(UnionToolRect(before, layer->Bounds()), TDocumentUpdateOption::Rebuild);
  editor.StopEditing(true);
  return true;
}

// --- edits ---

TTextLayer* TTextTool::TextLayerAt(int32_t DocumentID, const TPoint& Pos) {
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  if (!data) return nullptr;
  // Scans from the highest index down and skips hidden layers, so the first match at the highest
  // index wins.
  for (int32_t i = data->Layer()->Count() - 1; i >= 0; --i) {
    TTextLayer* layer = AsText(data->Layer()->GetLayer(i));
    if (layer && layer->Visible() && Inside(layer->Bounds(), Pos)) return layer;
  }
  return nullptr;
}

bool TTextTool::InsideEditedLayer(const TPoint& Pos) const { return FLayer && Inside(FLayer->Bounds(), Pos); }

void TTextTool::Start(int32_t DocumentID, TTextToolMode Mode, const TPoint& StartPos, int32_t OriginalLayerIndex) {
  // EditingStarted reads these fields, so they must be set before it runs; the state message is
  // sent last, once the edit is built.
  FDocumentID = DocumentID;
  FMode = Mode;
  FStartPos = StartPos;
  FOriginalLayerIndex = OriginalLayerIndex;
  FIsEditing = true;
  FToolInUse = true;
  EditingStarted(DocumentID);
  FMessenger->Send<TTextToolStateChangedMessage>(this, true);
}

void TTextTool::Apply(int32_t DocumentID) {
  // Apply and Cancel differ only in the flag given to EditingStopped; afterwards the fields go
  // back to their idle values.
  FMessenger->Send<TTextToolStateChangedMessage>(this, false);
  EditingStopped(DocumentID, true);
  FDocumentID = InvalidDocumentID;
  FIsEditing = false;
  FStartPos = TPoint{0, 0};
  FOriginalLayerIndex = -1;
  FMode = TTextToolMode::Create;
}

void TTextTool::Cancel(int32_t DocumentID) {
  FMessenger->Send<TTextToolStateChangedMessage>(this, false);
  EditingStopped(DocumentID, false);
  FDocumentID = InvalidDocumentID;
  FIsEditing = false;
  FStartPos = TPoint{0, 0};
  FOriginalLayerIndex = -1;
  FMode = TTextToolMode::Create;
}

void TTextTool::StartEdit(int32_t DocumentID, const TPoint& Pos) {
  TTextToolHelper helper(FDocuments, FCheck);
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  // A missing document or a failed memory check cancels the edit and reports NotEnoughMemory.
  if (!data || !helper.CheckMemory(DocumentID)) {
    Cancel(DocumentID);
    ShowError(TToolResult::NotEnoughMemory);
    return;
  }
  const int32_t previous = data->Layer()->ActiveIndex();
  TTextLayer* hit = TextLayerAt(DocumentID, Pos);
  const TTextToolMode mode = hit ? TTextToolMode::Update : TTextToolMode::Create;
  TPoint start = Pos;
  // A hit means Update mode with the hit's index; a miss means Create with -1.
  TTextLayer* layer = helper.CreateOrSelectTextLayer(
      DocumentID, hit ? data->Layer()->IndexOf(hit->ID()) : -1, mode, [&](TTextLayer& Layer) {
        FSettings.CopyTo(Layer);
        const float s = float(Layer.FontSize());
        const float x = float(Pos.X) - 0.375f * s, y = float(Pos.Y) - 1.75f * s;
        Layer.SetLocation(TFloatRect{x, y, x, y});
        start = TPoint{0, 0};
      });
  if (!layer) {
    Cancel(DocumentID);
    return;
  }
  // In Update mode the frames are told that the layer is selected.
  if (mode == TTextToolMode::Update && FFrames) FFrames->UpdateLayers(layer->ID(), {TFrameUpdateOption::Selected});
  Start(DocumentID, mode, start, previous);
}

void TTextTool::EditingStarted(int32_t DocumentID) {
  // Needs FIsEditing, which Start sets; a missing font engine is a logic error and throws.
  if (DocumentID == InvalidDocumentID || !FIsEditing) return;
  TFontEngine* engine = TFontEngine::Instance();
  if (!engine) throw std::logic_error("Font engine must be initialized to edit text");
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  if (!data) return;
  FLayer = AsText(data->Layer()->Active());
  if (!FLayer) return;
  FRenderer = std::make_unique<TLayerTextRenderer>(engine, FLayer);
  FCaret = std::make_unique<TTextToolCaret>(FRenderer.get(), FLayer);
  // The key handler takes the caret and the layer's text data, and changes both as keys are
  // processed.
  FKeyHandler = std::make_unique<TTextToolKeyHandler>(*FCaret, FLayer->TextData(), FClipboard.get());
  FEscKeyPressed = false;
  FMouseMode = TMouseMode::None;
  FEditor->StartEditing(DocumentID, FLayer, FOriginalLayerIndex, FMode, false);
  const TRect before = FLayer->Bounds();
  FRenderer->RenderText();
  FCaret->MoveTo(FStartPos);
  // The document is updated only when rendering and moving the caret changed the layer's bounds.
  if (document && !(before == FLayer->Bounds()))
    document->Update(UnionToolRect(before, FLayer->Bounds()), TDocumentUpdateOption::Rebuild);
  if (FOverlay) FOverlay.Remove();
  // If the overlay cannot be added, the edit goes on without a caret or baseline marks.
  if (!FOverlay.Add(document.get())) return;
  FOverlay->Setup(FRenderer.get(), FLayer, FCaret.get());
  FOverlay->SetBaseLine(true);
  FOverlay->SetCaretTimer(true);
  FOverlay->Repaint();
}

void TTextTool::EditingStopped(int32_t DocumentID, bool Apply) {
  if (DocumentID == InvalidDocumentID) return;
  // The overlay goes first because it holds raw pointers to the renderer and caret reset just
  // below.
  if (FOverlay) {
    FOverlay->SetCaretTimer(false);
    FOverlay->SetBaseLine(false);
    FOverlay->Repaint();
    FOverlay.Remove();
  }
  FKeyHandler.reset();
  FCaret.reset();
  FRenderer.reset();
  TTextToolEditor* editor = FEditor.get();
  // Restores the state from before the edit: the tool is free, the selection is shown,
  // interactions are unblocked and the edited layer is cleared.
  auto finish = [this, DocumentID] {
    FToolInUse = false;
    SetSelectionVisible(GetDocument(*FDocuments, DocumentID).get(), true, TTesselSelectionAddMode::Normal);
    FUserInteraction->Unblock(TextEditBlockedInteractions);
    FLayer = nullptr;
  };
  // The end runs as the factory's action, holding the document; when the factory does
  // not run it, it runs here, so an edit never stays half ended.
  RunToolOperation(
      *FCommandFactory, false, {}, [editor, Apply] { editor->StopEditing(Apply); return TToolResult::Ok; },
      [editor, Apply, finish](TToolResult, bool Ran) {
        // The document check keeps StopEditing from running on an editor that has no edit.
        if (!Ran && editor->DocumentID() != InvalidDocumentID) editor->StopEditing(Apply);
        finish();
      });
}

void TTextTool::ApplyChange(int32_t DocumentID, const TTextToolChangedInfo& Info) {
  // A change the info marks as none, or a missing layer or renderer, does nothing.
  if (!Info.IsChanged() || DocumentID == InvalidDocumentID || !FLayer || !FRenderer) return;
  const TRect before = FLayer->Bounds();
  FRenderer->RenderText();
  if (FOverlay) {
    FOverlay->Update();
    FOverlay->Repaint();
  }
  TRect area{};
  switch (Info.Area) {
    case TTextToolChangedArea::Complete: area = UnionToolRect(before, FLayer->Bounds()); break;
    case TTextToolChangedArea::CurrentLine: {
      // Grows the caret line's rect by half the renderer offset on each side, 1.5 font heights
      // above and 0.5 below: a rect {20,40,120,50} with offset 6 and font height 10 becomes
      // {17,25,123,55}.
      const TRect r = GetLineRect(*FRenderer, *FLayer, FCaret->Line());
      const int32_t side = int32_t(std::nearbyint(0.5 * FRenderer->Offset()));
      area = TRect{r.Left - side, r.Top - int32_t(std::nearbyint(1.5 * FRenderer->FontHeight())), r.Right + side,
                   r.Bottom + int32_t(std::nearbyint(0.5 * FRenderer->FontHeight()))};
      break;
    }
    case TTextToolChangedArea::Custom: area = Info.Data; break;
    case TTextToolChangedArea::None: break;
  }
  if (auto document = GetDocument(*FDocuments, DocumentID); document && !area.IsEmpty())
    document->Update(area, TDocumentUpdateOption::Rebuild);
}

// --- input ---

void TTextTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Only one input runs at a time; a press during any other input is ignored. A right press only
  // records whether a popup is due.
  if (DocumentID == InvalidDocumentID || FInput != TInput::None) return;
  FToolPopupMenu = false;
  FInput = TInput::Mouse;
  if (Data.Button == TMouseButton::mbRight) {
    FToolPopupMenu = FToolInUse;
    return;
  }
  if (Data.Button != TMouseButton::mbLeft) return;
  // With no edit running, the press only arms select-create; the edit itself starts on release.
  if (!FIsEditing) {
    if (FToolInUse || !GetDocumentData(*FDocuments, DocumentID)) return;
    FToolInUse = true;
    FMouseMode = TMouseMode::SelectCreate;
    FStartPos = Data.DocumentPos;
    FUserInteraction->Block(TextEditBlockedInteractions, TextEditBlockExceptions);
    SetSelectionVisible(GetDocument(*FDocuments, DocumentID).get(), false, TTesselSelectionAddMode::Normal);
    return;
  }
  // A press inside the edited layer moves the caret at once; a press outside it applies the edit
  // on release.
  if (InsideEditedLayer(Data.DocumentPos)) {
    FMouseMode = TMouseMode::SetCaret;
    FCaret->MoveTo(Data.DocumentPos);
    if (FOverlay) FOverlay->BlinkNow();
  } else {
    FMouseMode = TMouseMode::Apply;
  }
}

void TTextTool::MouseMove(int32_t, const TToolMouseEventData&) {}

// Ends only a mouse input that this tool took. The mode is cleared before it is acted on, and
// SetCaret needs nothing more on release.
void TTextTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (FInput != TInput::Mouse) return;
  FInput = TInput::None;
  const TMouseMode mode = FMouseMode;
  FMouseMode = TMouseMode::None;
  if (DocumentID != InvalidDocumentID && FToolInUse && Data.Button == TMouseButton::mbLeft) {
    if (mode == TMouseMode::SelectCreate) {
      const TPoint start = FStartPos;
      // Cleared before StartEdit, which sets the start position for the new edit.
      FStartPos = TPoint{0, 0};
      StartEdit(DocumentID, start);
    } else if (mode == TMouseMode::Apply) {
      Apply(DocumentID);
    }
  }
  ShowPopupMenuWhen(Data, [this](TMouseButton Button) { return Button == TMouseButton::mbRight && FToolInUse; });
}

// While editing, the cursor depends on the edited layer only; otherwise on any visible text layer
// under the point.
void TTextTool::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  if (FIsEditing) {
    Cursor = InsideEditedLayer(Data.DocumentPos) ? TCustomCursor::TextToolEdit : TCustomCursor::TextToolNew;
    return;
  }
  if (!GetDocumentData(*FDocuments, DocumentID)) {
    Cursor = TCustomCursor::No;
    return;
  }
  Cursor = TextLayerAt(DocumentID, Data.DocumentPos) ? TCustomCursor::TextToolEdit : TCustomCursor::TextToolNew;
}

void TTextTool::KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  // Keys are taken only during an edit, never while a mouse input is active.
  if (!FToolInUse || !FIsEditing || DocumentID == InvalidDocumentID) return;
  if (FInput == TInput::Mouse) return;
  FInput = TInput::Keyboard;
  if (FOverlay) FOverlay->LockCaret();
  // Escape is only recorded here; the cancel happens on key up. Any other key goes through the
  // handler and ApplyChange inside a caret lock.
  FEscKeyPressed = Data.Key == VK::Escape;
  if (!FEscKeyPressed && FKeyHandler) ApplyChange(DocumentID, FKeyHandler->Process(Data));
  if (FOverlay) FOverlay->UnlockCaret();
}

void TTextTool::KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData&) {
  // Reacts only to the key up that ends this tool's keyboard input, and cancels the edit if the
  // key was Escape.
  if (FInput != TInput::Keyboard) return;
  FInput = TInput::None;
  if (!FToolInUse || !FEscKeyPressed) return;
  FEscKeyPressed = false;
  Cancel(DocumentID);
}

void RegisterTextToolTypes() {
  // A singleton, so each lookup shares the same tool state.
  TTypesRegistry::Add<ITool, TTextTool>("TTextTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TTextToolEventsExecutor>("TTextToolEventsExecutor");
  RegisterEventsItem<TTextToolEventsItem>(GetToolEventsItemType(TToolEventsID::Text));
}

}  // namespace velvorin
