/*
 * Implements the brush tool's three pointer handlers and the dispatcher over them. At each press
 * the dispatcher picks a handler, trying resize before mirror axis and painting otherwise,
 * forwards the press, moves and release to it, and clears the choice on release. The paint handler
 * drives the points collector, continuous timer, outline, crosshair and line preview. The resize
 * handler adapts a generic resize gesture to the variant's size, and the mirror handler moves the
 * document's stored mirror centre.
 */
#include "tools/painting/brush/EventHandler.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "paintcore/BrushOperators.h"
#include "paintcore/PaintCore.h"
#include "tools/BaseHelper.h"
#include "tools/painting/brush/BrushSettingsHelper.h"
#include "tools/painting/brush/BrushTool.h"

namespace velvorin {

TBrushToolEventHandlerPaint::TBrushToolEventHandlerPaint(TBrushTool& BrushTool)
    : TBrushToolEventHandlerBase(BrushTool), FPreview(BrushTool.DocumentsService()) {}

// A stroke needs a clone source when the variant clones by colour, or uses the Clone method on a
// brush type that supports methods; without a paint engine only the colour flag counts. The source
// must then resolve to a document other than the one being painted.
bool TBrushToolEventHandlerPaint::CheckCloneSource(int32_t DocumentID) {
  const TPaintCoreBrushSettings settings = FBrushTool.BrushVariant().GetSettings();
  bool cloning = settings.Color_Clone;
  if (!cloning && settings.General_BrushMethod == PaintCoreMethodID::Clone && FBrushTool.Engine()) {
    TPaintCoreBrushType* type = FBrushTool.Engine()->BrushOperators().GetType(settings.General_BrushType);
    cloning = type && type->Features().Contains(TPaintCoreFeature::Method);
  }
  return !cloning || FBrushTool.CloneSource().IsValid(DocumentID);
}

void TBrushToolEventHandlerPaint::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  TBrushTool& tool = FBrushTool;
  // Anchor of the line preview, in viewport coordinates.
  FLineStartPos = Data.ViewportPos;
  FIsCloneSourceValid = CheckCloneSource(DocumentID);
  // An unusable clone source ends the press here: MouseMove then does nothing, and MouseUp reports
  // the problem instead of ending a stroke.
  if (!FIsCloneSourceValid) {
    tool.Outline().Hide(DocumentID);
    return;
  }
  const TBrushToolPaintMode mode = tool.Settings().GetPaintMode();
  // The outline stays only when outline painting is on and the mode is freehand, which matches
  // when MouseMove draws it.
  if (!tool.ToolPreferences().OutlinePainting() || mode == TBrushToolPaintMode::Line) tool.Outline().Hide(DocumentID);
  if (tool.BrushHistory()) tool.BrushHistory()->AddItem(tool.BrushVariant().GetActiveVariantID());
  // GetDocument also re-resolves the clone source, refreshing the document data that the painting
  // thread reads for this stroke.
  tool.Crosshair().Show(tool.CloneSource().GetDocument());
  // Only line mode gets a preview overlay; MouseMove draws the rubber band into it.
  if (mode == TBrushToolPaintMode::Line) FPreview.Create(DocumentID);
  TBrushToolPointMode pointMode = TBrushToolPointMode::Freehand;
  // Line mode uses line points; freehand uses airbrush points for airbrush brush types and plain
  // freehand points otherwise.
  if (mode == TBrushToolPaintMode::Line) {
    pointMode = TBrushToolPointMode::Line;
  } else if (IsAirbrushBrushType(tool.BrushVariant().GetSettings())) {
    pointMode = TBrushToolPointMode::Airbrush;
  }
  std::shared_ptr<IDocument> window;
  TDocumentData* data = GetDocumentAndData(tool.Documents(), DocumentID, window);
  // A document without a window paints at scale 1.
  tool.Points().BeginStroke(pointMode, data, Data.Source, Data.DocumentPos.X, Data.DocumentPos.Y, tool.Pressure(),
                            window ? window->GetScale() : 1.0f);
  // Unless the preference ignores it, the press position becomes the first freehand point.
  if (!tool.ToolPreferences().IgnoreFirst() && mode == TBrushToolPaintMode::Freehand)
    tool.Points().AddLoosePoint(Data.DocumentPos.X, Data.DocumentPos.Y, tool.Pressure());
  // Start arms the timer only for freehand continuous variants. Update seeds the position the
  // timer repeats, so a pen that never moves still paints.
  tool.Continous().Start(mode);
  tool.Continous().Update(Data.DocumentPos.X, Data.DocumentPos.Y);
}

void TBrushToolEventHandlerPaint::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (!FIsCloneSourceValid) return;
  TBrushTool& tool = FBrushTool;
  tool.Points().AddPoint(Data.DocumentPos.X, Data.DocumentPos.Y, tool.Pressure());
  tool.Continous().Update(Data.DocumentPos.X, Data.DocumentPos.Y);
  const bool freehand = tool.Settings().GetPaintMode() == TBrushToolPaintMode::Freehand;
  if (tool.ToolPreferences().OutlinePainting() && freehand)
    tool.Outline().Draw(DocumentID, Data.ViewportPos.X, Data.ViewportPos.Y);
  tool.Crosshair().Draw(Data.DocumentPos.X, Data.DocumentPos.Y);
  // The overlay exists only in line mode, so this redraws the line from the press position to the
  // pointer.
  if (!freehand && FPreview.Overlay()) {
    FPreview.Overlay()->Clear();
    FPreview.Overlay()->AddLine(FLineStartPos.X, FLineStartPos.Y, Data.ViewportPos.X, Data.ViewportPos.Y);
    FPreview.Overlay()->Repaint();
  }
}

void TBrushToolEventHandlerPaint::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  TBrushTool& tool = FBrushTool;
  if (FIsCloneSourceValid) {
    FPreview.Remove();
    tool.Crosshair().Remove();
    // The timer stops before the stroke ends, so no repeated point follows the final one.
    tool.Continous().Stop();
    tool.Points().EndStroke(Data.DocumentPos.X, Data.DocumentPos.Y, tool.Pressure());
    if (TDocumentData* data = GetDocumentData(tool.Documents(), DocumentID)) {
      data->SetModified(true);
      tool.Documents().Update(DocumentID);
    }
  } else {
    // No stroke was started because the clone source was unusable; the message reports that
    // instead.
    tool.Messenger().Send<TBrushToolCloneSourceInvalidMessage>(&tool);
  }
  // Reset so the next press starts from a clean state.
  FLineStartPos = TPoint{};
  FIsCloneSourceValid = false;
}

void TBrushToolEventHandlerPaint::MouseCursor(int32_t, const TToolMouseEventData&, TCustomCursor& Cursor) {
  switch (FBrushTool.ToolPreferences().Cursor()) {
    case TPaintingToolCursor::Pixel:
      Cursor = TCustomCursor::PaintingPixel;
      break;
    case TPaintingToolCursor::Arrow:
      Cursor = TCustomCursor::Arrow;
      break;
    default:
      Cursor = TCustomCursor::BrushToolBrush;
  }
}

// Each lambda holds the tool by reference, so this handler must not outlive it. The size setter
// reads the whole settings, replaces the size (narrowed to its uint16_t field) and writes them
// back. The gesture also hides the outline and switches marching ants through the tool.
TBrushToolEventHandlerResize::TBrushToolEventHandlerResize(TBrushTool& BrushTool)
    : TBrushToolEventHandlerBase(BrushTool),
      FGesture(BrushTool.DocumentsService(),
               TPaintingToolResizeTarget{
                   [&BrushTool] { return int32_t(BrushTool.BrushVariant().GetSettings().Size_Size); },
                   [&BrushTool](int32_t, int32_t Size) {
                     TPaintCoreBrushSettings settings = BrushTool.BrushVariant().GetSettings();
                     settings.Size_Size = static_cast<uint16_t>(Size);
                     BrushTool.BrushVariant().SetSettings(settings);
                   },
                   [&BrushTool](int32_t DocumentID) { BrushTool.Outline().Hide(DocumentID); },
                   [&BrushTool](int32_t DocumentID, bool Enabled) {
                     BrushTool.SetDocumentMarchingAntsEnabled(DocumentID, Enabled);
                   },
                   [&BrushTool] { return BrushTool.ToolPreferences().LegacyResize(); }, BrushTool.QuickInfo(),
                   BrushTool.Localization()}) {}

namespace {
// Distance in document pixels within which the pointer still grabs an axis.
constexpr int32_t MirrorTolerance = 10;

// With InitIfUnset, a document without a stored centre gets its middle: 1000 by 600 pixels gives
// (500, 300).
TPoint MirrorCenter(TDocumentData& Data, bool InitIfUnset) {
  TDocumentDataToolSettings& settings = *Data.ToolSettings();
  if (InitIfUnset && !settings.Contents().Contains(TDocumentDataToolSettingsContent::BrushMirror))
    settings.SetBrushMirrorCenter(TPoint{Data.Width() / 2, Data.Height() / 2});
  return settings.BrushMirrorCenter();
}
}  // namespace

// A pointer within the tolerance of the centre in both directions grabs the crossing in any mode
// but Off, and this answers DualAxis even when only one axis is shown. Otherwise an axis is
// grabbed only when the mode shows it and the pointer lies within the document along it. With the
// centre at (500, 300), the point (505, 100) grabs the vertical axis.
TBrushToolMirrorMode TBrushToolEventHandlerMirrorAxis::HitTest(int32_t DocumentID, const TToolMouseEventData& Data) {
  const TBrushToolMirrorMode mode = FBrushTool.Settings().GetMirrorMode();
  TDocumentData* data = GetDocumentData(FBrushTool.Documents(), DocumentID);
  if (mode == TBrushToolMirrorMode::Off || !data) return TBrushToolMirrorMode::Off;
  // Initialising the centre here means it is stored before a drag reads it with InitIfUnset false.
  const TPoint c = MirrorCenter(*data, true), p = Data.DocumentPos;
  const bool nearX = c.X - MirrorTolerance <= p.X && p.X <= c.X + MirrorTolerance;
  const bool nearY = c.Y - MirrorTolerance <= p.Y && p.Y <= c.Y + MirrorTolerance;
  if (nearX && nearY) return TBrushToolMirrorMode::DualAxis;
  if ((mode == TBrushToolMirrorMode::Vertical || mode == TBrushToolMirrorMode::DualAxis) && nearX && p.Y >= 0 &&
      p.Y <= data->Height())
    return TBrushToolMirrorMode::Vertical;
  if ((mode == TBrushToolMirrorMode::Horizontal || mode == TBrushToolMirrorMode::DualAxis) && nearY && p.X >= 0 &&
      p.X <= data->Width())
    return TBrushToolMirrorMode::Horizontal;
  return TBrushToolMirrorMode::Off;
}

// Stores the hit as the drag mode as a side effect; the dispatcher's call here during mode
// selection is what arms a later MouseMove.
bool TBrushToolEventHandlerMirrorAxis::CanHandle(int32_t DocumentID, const TToolMouseEventData& Data) {
  FDragMode = HitTest(DocumentID, Data);
  return FDragMode != TBrushToolMirrorMode::Off;
}

void TBrushToolEventHandlerMirrorAxis::MouseDown(int32_t DocumentID, const TToolMouseEventData&) {
  FBrushTool.Outline().Hide(DocumentID);
  FBrushTool.DisableMarchingAnts(DocumentID);
}

void TBrushToolEventHandlerMirrorAxis::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  TDocumentData* data = GetDocumentData(FBrushTool.Documents(), DocumentID);
  if (!data) return;
  // Only the grabbed axis's coordinate follows the pointer; a DualAxis drag moves both.
  TPoint c = MirrorCenter(*data, false);
  if (FDragMode == TBrushToolMirrorMode::Horizontal) c.Y = Data.DocumentPos.Y;
  if (FDragMode == TBrushToolMirrorMode::Vertical) c.X = Data.DocumentPos.X;
  if (FDragMode == TBrushToolMirrorMode::DualAxis) c = Data.DocumentPos;
  // The centre stays on a document pixel. max(0, ...) keeps the upper bound non-negative for an
  // empty document, so std::clamp's bounds stay ordered.
  c.X = std::clamp(c.X, 0, std::max(0, data->Width() - 1));
  c.Y = std::clamp(c.Y, 0, std::max(0, data->Height() - 1));
  data->ToolSettings()->SetBrushMirrorCenter(c);
  FBrushTool.Mirror().Update(c);
}

void TBrushToolEventHandlerMirrorAxis::MouseUp(int32_t DocumentID, const TToolMouseEventData&) {
  FDragMode = TBrushToolMirrorMode::Off;
  FBrushTool.EnableMarchingAnts(DocumentID);
}

void TBrushToolEventHandlerMirrorAxis::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data,
                                                   TCustomCursor& Cursor) {
  // The cursor is left untouched when no axis is hit, and the dispatcher's idle cursor logic
  // relies on that.
  switch (HitTest(DocumentID, Data)) {
    case TBrushToolMirrorMode::Horizontal:
      Cursor = TCustomCursor::MoveToolHorizontal;
      break;
    case TBrushToolMirrorMode::Vertical:
      Cursor = TCustomCursor::MoveToolVertical;
      break;
    case TBrushToolMirrorMode::DualAxis:
      Cursor = TCustomCursor::Cross;
      break;
    default:
      break;
  }
}

// The None slot stays empty, so Handler(None) is null; the dispatching methods test for that.
TBrushToolEventHandler::TBrushToolEventHandler(TBrushTool& BrushTool) : FBrushTool(BrushTool) {
  FHandlers[size_t(TBrushToolEventHandlerMode::Paint)] = std::make_unique<TBrushToolEventHandlerPaint>(BrushTool);
  FHandlers[size_t(TBrushToolEventHandlerMode::Resize)] = std::make_unique<TBrushToolEventHandlerResize>(BrushTool);
  FHandlers[size_t(TBrushToolEventHandlerMode::MirrorAxis)] =
      std::make_unique<TBrushToolEventHandlerMirrorAxis>(BrushTool);
}

TBrushToolEventHandler::~TBrushToolEventHandler() = default;

bool TBrushToolEventHandler::CanHandle(int32_t DocumentID, const TToolMouseEventData&) {
  return PaintingToolCanHandle(FBrushTool.Documents(), DocumentID);
}

TBrushToolEventHandlerMode TBrushToolEventHandler::SelectMode(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Resize is tried first, so a resize press near an axis resizes. MirrorAxis's CanHandle also
  // stores its drag mode here.
  for (TBrushToolEventHandlerMode mode : {TBrushToolEventHandlerMode::Resize, TBrushToolEventHandlerMode::MirrorAxis})
    if (Handler(mode)->CanHandle(DocumentID, Data)) return mode;
  return TBrushToolEventHandlerMode::Paint;
}

void TBrushToolEventHandler::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  FActiveMode = SelectMode(DocumentID, Data);
  Handler(FActiveMode)->MouseDown(DocumentID, Data);
}

void TBrushToolEventHandler::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (auto* handler = Handler(FActiveMode)) handler->MouseMove(DocumentID, Data);
}

void TBrushToolEventHandler::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  // The guard resets the mode to None when this method leaves, even if the handler's MouseUp
  // throws.
  struct TEnd {
    TBrushToolEventHandlerMode& Mode;
    ~TEnd() { Mode = TBrushToolEventHandlerMode::None; }
  } end{FActiveMode};
  if (auto* handler = Handler(FActiveMode)) handler->MouseUp(DocumentID, Data);
}

void TBrushToolEventHandler::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  // During a gesture, the active handler chooses the cursor.
  if (auto* handler = Handler(FActiveMode)) {
    handler->MouseCursor(DocumentID, Data, Cursor);
    return;
  }
  // With no gesture running, a document the tool cannot paint on shows the No cursor.
  if (!CanHandle(DocumentID, Data)) {
    Cursor = TCustomCursor::No;
    return;
  }
  // The mirror handler sets a cursor only over an axis. The paint cursor is used only when the
  // cursor is still No afterwards.
  Handler(TBrushToolEventHandlerMode::MirrorAxis)->MouseCursor(DocumentID, Data, Cursor);
  if (Cursor == TCustomCursor::No) Handler(TBrushToolEventHandlerMode::Paint)->MouseCursor(DocumentID, Data, Cursor);
}

}  // namespace velvorin
