/*
 * Draws one shape-tool figure on a document and records it for replay. Render validates the
 * dragged rectangle and the memory needed, then Apply runs in order: optional new layer, undo
 * step, events item, layer extension, and the fill through the mask built by CreateShapeMask. The
 * members FDocumentData and FFigure hold that state between the steps, and CreateNewLayer rewrites
 * FFigure.LayerIndex for the steps after it. UpdateFrames refreshes the window and palettes inside
 * Synchronize. TShapeToolEventsItem stores a figure as published properties, and
 * TShapeToolEventsExecutor replays one by running a fresh renderer on the replay target.
 */
#include "tools/shape/Renderer.h"

#include <algorithm>
#include <cmath>

#include "document/Extender.h"
#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "files/events/Events.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "tools/BaseHelper.h"
#include "tools/ToolOperation.h"
#include "tools/ToolReplay.h"
#include "tools/shape/Mask.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;

TRect FigureRect(const TPoint& Pos, const TSize& Size) {
  // Size may be negative, so this rectangle can be inverted until it is normalised.
  return TRect{Pos.X, Pos.Y, Pos.X + Size.Width, Pos.Y + Size.Height};
}

TRect NormalizedRect(const TRect& R) {
  return TRect{std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
               std::max(R.Top, R.Bottom)};
}

// Estimate of a document-sized RGBA layer plus a Gray mask, plus a copy of the selection mask if
// one exists. A 1000x1000 document at 4 and 1 bytes per pixel needs 5,000,000 bytes before the
// selection.
int64_t RequiredMemory(const TDocumentData& Data) {
  const int64_t pixels = int64_t(Data.Width()) * Data.Height();
  int64_t bytes = pixels * ColorFormatBpp(Data.ToColorFormat(F::RGBA8)) + pixels * ColorFormatBpp(Data.ToColorFormat(F::Gray8));
  TSelectionAccess& selection = *Data.Selection();
  if (selection.IsPresent())
    bytes += int64_t(selection.Mask()->Width()) * selection.Mask()->Height() * selection.Mask()->Bpp();
  return bytes;
}

}  // namespace

TRect GetShapeRect(const TDocumentData* Data, const TPoint& Pos, const TSize& Size, bool ClipToDocument) {
  if (!Data) return TRect{};
  TRect r = NormalizedRect(FigureRect(Pos, Size));
  if (ClipToDocument) {
    const TRect doc{0, 0, Data->Width(), Data->Height()};
    // A figure lying entirely outside the document gives an empty rectangle, which fails every
    // validity test.
    if (r.Right <= doc.Left || r.Left >= doc.Right || r.Bottom <= doc.Top || r.Top >= doc.Bottom) return TRect{};
    r = TRect{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, doc.Right), std::min(r.Bottom, doc.Bottom)};
  }
  // The selection cut applies with or without document clipping.
  if (Data->Selection()->IsPresent()) {
    const TRect s = RoundRect(Data->Selection()->Location());
    r = TRect{std::max(r.Left, s.Left), std::max(r.Top, s.Top), std::min(r.Right, s.Right), std::min(r.Bottom, s.Bottom)};
  }
  return r;
}

bool IsValidShapeRect(const TDocumentData* Data, TShapeToolShape Shape, const TPoint& Pos, const TSize& Size,
                      bool NewLayer) {
  // New layers are not clipped to the document, so a figure on a new layer can extend beyond it.
  const TRect r = GetShapeRect(Data, Pos, Size, !NewLayer);
  if (Shape == TShapeToolShape::Line)
    return std::nearbyint(std::hypot(double(r.Right - r.Left), double(r.Bottom - r.Top))) > 3;
  return r.Width() > 3 && r.Height() > 3;
}

// --- renderer ---

TShapeToolRenderer::TShapeToolRenderer(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                       std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                                       std::shared_ptr<IFrames> Frames,
                                       std::shared_ptr<ICustomShapeLibrary> CustomShapeLibrary)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)),
      FCustomShapeLibrary(std::move(CustomShapeLibrary)) {}

bool TShapeToolRenderer::IsValid(int32_t DocumentID, TShapeToolShape Shape, const TPoint& Pos, const TSize& Size,
                                 bool NewLayer) {
  return IsValidShapeRect(GetDocumentData(*FDocuments, DocumentID), Shape, Pos, Size, NewLayer);
}

TToolResult TShapeToolRenderer::Render(int32_t DocumentID, const TShapeToolFigure& Figure) {
  std::shared_ptr<IDocument> document;
  FDocumentData = GetDocumentAndData(*FDocuments, DocumentID, document);
  // Stored before validation, because every later member reads the figure from FFigure.
  FFigure = Figure;
  if (!FDocumentData || !IsValidShapeRect(FDocumentData, Figure.Shape, Figure.Pos, Figure.Size, Figure.NewLayer))
    return TToolResult::Invalid;
  if (FCheck && !FCheck->IsMemoryOk(TCheckMemory::Virtual, RequiredMemory(*FDocumentData)))
    return TToolResult::NotEnoughMemory;
  // Ok is returned even when Apply drew nothing; frames are refreshed only when it did.
  if (Apply()) UpdateFrames(document);
  return TToolResult::Ok;
}

bool TShapeToolRenderer::Apply() {
  TToolProgressScope progress(FProgress.get(), FLocalization.get(), 0);
  const int32_t w = FFigure.LineWidth;
  const TRect r = GetShapeRect(FDocumentData, FFigure.Pos, FFigure.Size, !FFigure.NewLayer);
  // Grown by the line width on each side so the stroke has room in the layer.
  const TRect area{r.Left - w, r.Top - w, r.Right + w, r.Bottom + w};
  // Must run before the undo step, events item and extension, which all use the LayerIndex it
  // sets.
  if (FFigure.NewLayer) CreateNewLayer(area);
  AddUndoStep();
  // The item records FFigure as it stands now, including any layer index CreateNewLayer set.
  if (FDocumentData->Events()) FDocumentData->Events()->Add(std::make_unique<TShapeToolEventsItem>(FFigure));
  // The layer is extended to cover the area before the fill reads its bounds.
  TLayerExtender(FDocumentData, FFigure.LayerIndex).Extend(area);
  const bool done = FillShape();
  if (done) FDocumentData->SetModified(true);
  return done;
}

void TShapeToolRenderer::CreateNewLayer(const TRect& Area) {
  TLayerAccess& layers = *FDocumentData->Layer();
  const std::string format = FLocalization ? FLocalization->TranslateText("Layer %d") : "Layer %d";
  // Named by the pixel-layer count plus one: with 3 pixel layers the name is "Layer 4".
  const std::string name = FormatTranslated(format, "Layer %d", layers.Count(TLayerCountType::PixelLayer) + 1);
  TPixelLayer* active = layers.Active();
  // The new layer joins a clipping group when the active layer has a master.
  const bool grouped = active && active->Master();
  if (!layers.NewPixel(name, Area.Width(), Area.Height(), FDocumentData->ToColorFormat(F::RGBA8),
                       TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(), TTesselBlendMode::Blend, grouped,
                       FFigure.LayerIndex + 1))
    return;
  // The newly created layer is taken to be the active one.
  TPixelLayer* layer = layers.Active();
  layer->SetLocation(TFloatRect{float(Area.Left), float(Area.Top), float(Area.Right), float(Area.Bottom)});
  FFigure.LayerIndex = layers.IndexOf(layer->ID());
}

void TShapeToolRenderer::AddUndoStep() {
  THistory* history = FDocumentData->History();
  TPixelLayer* layer = FDocumentData->Layer()->GetLayer(FFigure.LayerIndex);
  if (!history || !layer) return;
  THistoryAdd step =
      history->BeginAdd(FLocalization ? FLocalization->TranslateText("Shape tool") : "Shape tool", THistoryEntryKind::ShapeTool);
  if (!step) return;
  THistoryItem& item = *step.Item();
  ActiveLayer(item).Push(FDocumentData);
  if (FFigure.NewLayer) {
    // For a new layer, its properties and pixels are restored only in the Forward direction.
    LayerProperties(item).SetPopDirections(TRestoreDirections{TRestoreDirection::Forward});
    PixelLayerData(item).SetPopDirections(TRestoreDirections{TRestoreDirection::Forward});
  }
  LayerProperties(item).Push(layer);
  PixelLayerData(item).Push(layer);
  // Pushed last, after the layer's properties and pixels.
  if (FFigure.NewLayer) LayerCreation(item).Push(layer);
}

bool TShapeToolRenderer::FillShape() {
  TPixelLayer* layer = FDocumentData->Layer()->GetLayer(FFigure.LayerIndex);
  // Only pixel layers can be filled; false here skips SetModified and the refresh.
  if (!layer || layer->Style() != TLayerStyle::Pixel) return false;
  const TRect bounds = layer->Bounds();
  const TRect dragged = FigureRect(FFigure.Pos, FFigure.Size);
  // The rectangle as dragged, unclipped, is moved into layer coordinates from the bounds after
  // extension, so clipping never reshapes the figure.
  const TRect r{dragged.Left - bounds.Left, dragged.Top - bounds.Top, dragged.Right - bounds.Left,
                dragged.Bottom - bounds.Top};
  std::shared_ptr<const TVectorFigureGroup> group;
  // The shared pointer keeps the custom figure alive while CreateShapeMask uses the raw pointer.
  if (FFigure.Shape == TShapeToolShape::Custom && FCustomShapeLibrary) group = FCustomShapeLibrary->GetActiveItemData(true);
  TShapeFigure figure{FFigure.Shape,        FFigure.AntiAlias,     FFigure.Fill,      FFigure.LineWidth,
                      FFigure.CornerRadius, FFigure.PolygonPoints, group.get()};
  const std::unique_ptr<TTesselBitmap> mask = CreateShapeMask(*FDocumentData, *layer, r, figure);
  const uint8_t opacity = ToolOpacityByte(FFigure.Opacity);
  return TShapeToolIterator::Process(FDocumentData, FFigure.LayerIndex, mask.get(), opacity, FFigure.Color,
                                     ShapeMaskArea(r, FFigure.LineWidth, TSize{mask->Width(), mask->Height()}));
}

void TShapeToolRenderer::UpdateFrames(const std::shared_ptr<IDocument>& Document) {
  TPixelLayer* layer = FDocumentData->Layer()->GetLayer(FFigure.LayerIndex);
  if (!layer) return;
  const TRect bounds = layer->Bounds();
  // Bounds, id and the created flag are read before Synchronize, which then refreshes on the main
  // thread.
  const int32_t id = layer->ID();
  const bool created = FFigure.NewLayer;
  Synchronize([&] {
    if (Document) Document->Update(bounds, TDocumentUpdateOption::Rebuild);
    if (!FFrames) return;
    // A new layer refreshes every layer item; otherwise only that layer's preview is updated.
    if (created)
      FFrames->UpdateLayers({TFrameUpdateOption::AllItems});
    else
      FFrames->UpdateLayers(id, {TFrameUpdateOption::SelectedPreview});
    // The history palette is always refreshed, for the new undo step.
    FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  });
}

// --- events item ---

TShapeToolEventsItem::TShapeToolEventsItem(const TShapeToolFigure& Figure) { Store(Figure); }

void TShapeToolEventsItem::Store(const TShapeToolFigure& Figure) {
  FLayerIndex = Figure.LayerIndex;
  FPos = TEventsPointHelper::Create(Figure.Pos);
  FSize = TEventsSizeHelper::Create(Figure.Size);
  FShape = Figure.Shape;
  FNewLayer = Figure.NewLayer;
  FOpacity = Figure.Opacity;
  FAntiAlias = Figure.AntiAlias;
  FFill = Figure.Fill;
  FLineWidth = Figure.LineWidth;
  FCornerRadius = Figure.CornerRadius;
  FPolygonPoints = Figure.PolygonPoints;
  FCustomShape = TEventsGUIDHelper::Create(Figure.CustomShape);
  FColor = TEventsColorRGB8Helper::Create(Figure.Color);
}

// Resets every field to the defaults of a default-constructed figure.
void TShapeToolEventsItem::Reset() { Store(TShapeToolFigure{}); }

TShapeToolFigure TShapeToolEventsItem::Figure() const {
  // Arguments follow the field order of TShapeToolFigure, so any new field must be added here at
  // the same place.
  return TShapeToolFigure{FLayerIndex,
                          TEventsPointHelper::ToPoint(FPos),
                          TEventsSizeHelper::ToSize(FSize),
                          FShape,
                          FNewLayer,
                          FOpacity,
                          FAntiAlias,
                          FFill,
                          FLineWidth,
                          FCornerRadius,
                          FPolygonPoints,
                          TEventsGUIDHelper::ToGUID(FCustomShape),
                          TEventsColorRGB8Helper::ToColor(FColor)};
}

const TEventsPropertyTable& TShapeToolEventsItem::PublishedProperties() {
  using T = TShapeToolEventsItem;
  using K = TEventsPropertyKind;
  // Built once, extending the base item's table; the names are the property names each field is
  // published under.
  static const TEventsPropertyTable table(
      TEventsItem::PublishedProperties(),
      {Published<K::Integer>("LayerIndex", &T::FLayerIndex), Published<K::DynArray>("Pos", &T::FPos),
       Published<K::DynArray>("Size", &T::FSize), Published<K::Enumeration>("Shape", &T::FShape),
       Published<K::Enumeration>("NewLayer", &T::FNewLayer), Published<K::Integer>("Opacity", &T::FOpacity),
       Published<K::Enumeration>("AntiAlias", &T::FAntiAlias), Published<K::Enumeration>("Fill", &T::FFill),
       Published<K::Integer>("LineWidth", &T::FLineWidth), Published<K::Integer>("CornerRadius", &T::FCornerRadius),
       Published<K::Integer>("PolygonPoints", &T::FPolygonPoints),
       Published<K::DynArray>("CustomShape", &T::FCustomShape), Published<K::DynArray>("Color", &T::FColor)});
  return table;
}

// --- executor ---

TShapeToolEventsExecutor::TShapeToolEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                                   std::shared_ptr<IProgress> Progress,
                                                   std::shared_ptr<ILocalization> Localization,
                                                   std::shared_ptr<IFrames> Frames,
                                                   std::shared_ptr<ICustomShapeLibrary> CustomShapeLibrary)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)),
      FCustomShapeLibrary(std::move(CustomShapeLibrary)) {}

bool TShapeToolEventsExecutor::Execute(TEventsItem* Item) {
  std::shared_ptr<IDocument> window = ToolReplayTarget<TShapeToolEventsExecutor>(FDocuments.get(), Item);
  // The executor works only with shape items; any other item returns false.
  auto* item = dynamic_cast<TShapeToolEventsItem*>(Item);
  if (!window || !item) return false;
  TShapeToolRenderer renderer(FDocuments, FCheck, FProgress, FLocalization, FFrames, FCustomShapeLibrary);
  // The Render result is ignored, so an invalid or memory-starved replay still returns true.
  renderer.Render(window->ID(), item->Figure());
  return true;
}

}  // namespace velvorin
