/*
 * Draws a gradient into one pixel layer of a document, either as a preview or as a recorded,
 * undoable fill. TGradientToolFill::Fill stores the request in members, and Check validates it and
 * clones the gradient from the library. Process then restores any earlier preview, records history
 * and an events item for a final fill, grows the layer and hands it to TGradientToolIterator. The
 * iterator builds a renderer for the area and runs TGradientPass over the layer in parallel
 * pieces. THistoryData keeps the layer's state from before the first preview until a history entry
 * takes it or FreeHistoryItem drops it.
 */
#include "tools/painting/gradient/Fill.h"

#include <algorithm>
#include <cmath>

#include "document/Extender.h"
#include "document/fonts/VectorBuffer.h"
#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "document/operations/GradientRenderer.h"
#include "document/operations/Iterator.h"
#include "files/events/Events.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "services/ProcessProgress.h"
#include "tessel/ChannelConversation.h"
#include "tessel/Composite.h"
#include "tools/BaseHelper.h"
#include "tools/ToolOperation.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;

std::string Translated(ILocalization* Localization, const char* Text) {
  return Localization ? Localization->TranslateText(Text) : Text;
}

// Scales each 8-bit channel to 16 bits through the table, in B, G, R order, with alpha 32768, the
// full value of the 16-bit scale ToChannel uses.
TGradientColor Widened(const TColorRGB8& Color) {
  return TGradientColor::FromRGBA16(
      TColorRGBA16{Channel8To16Table[Color.B], Channel8To16Table[Color.G], Channel8To16Table[Color.R], 32768});
}

template <class TChannel>
TChannel ToChannel(float Value) {
  // Value is a 0 to 1 fraction scaled to the channel's full value, then rounded and clamped. For
  // example, 0.5 gives 128 in 8 bit (127.5 rounds to even) and 16384 in 16 bit, and 1.2 gives 255
  // in 8 bit.
  constexpr double full = sizeof(TChannel) == 1 ? 255 : 32768;
  return TChannel(std::clamp(std::nearbyint(double(Value) * full), 0.0, full));
}

// One gradient pass: the combine function of the layer, the alpha of the opacity in
// both depths and the renderer; read by every piece at once.
struct TGradientPass {
  TPixelCombineEvent Blend = nullptr;
  bool KeepAlpha = false;
  uint16_t Alpha8 = 255;
  uint16_t Alpha16 = 32768;
  TGradientRenderer* Renderer = nullptr;

  template <int Channels, class TChannel, class TColor>
  void Lay(const TColor& Color, TChannel* Pixel, uint16_t Alpha) const {
    // Only four-channel pixels have alpha to keep; three-channel ones always blend directly.
    if constexpr (Channels == 4) {
      // A layer with locked transparency keeps every pixel's alpha.
      if (KeepAlpha) {
        const TChannel alpha = Pixel[3];
        // Fully transparent pixels stay untouched, and every other pixel gets its alpha back after
        // blending, so the gradient recolors only existing paint.
        if (alpha == 0) return;
        Blend(&Color, Pixel, Alpha, nullptr);
        Pixel[3] = alpha;
        return;
      }
    }
    Blend(&Color, Pixel, Alpha, nullptr);
  }
  template <int Channels>
  void Piece8(const TRect& Area, uint8_t* Pixels) const {
    // Walks the area row by row, stepping Channels values per pixel with no gap between rows, so
    // the buffer must hold exactly the area's pixels, packed.
    for (int32_t y = Area.Top; y < Area.Bottom; ++y)
      for (int32_t x = Area.Left; x < Area.Right; ++x, Pixels += Channels) {
        const TGradientColor c = Renderer->GetColorAt(x, y);
        const TColorRGBA8 color{ToChannel<uint8_t>(c.B), ToChannel<uint8_t>(c.G), ToChannel<uint8_t>(c.R),
                                ToChannel<uint8_t>(c.A)};
        Lay<Channels>(color, Pixels, Alpha8);
      }
  }
  template <int Channels>
  void Piece16(const TRect& Area, uint8_t* Bytes) const {
    // The same walk as Piece8, counting 16-bit values instead of bytes.
    auto* pixels = reinterpret_cast<uint16_t*>(Bytes);
    for (int32_t y = Area.Top; y < Area.Bottom; ++y)
      for (int32_t x = Area.Left; x < Area.Right; ++x, pixels += Channels) {
        const TGradientColor c = Renderer->GetColorAt(x, y);
        const TColorRGBA16 color{ToChannel<uint16_t>(c.B), ToChannel<uint16_t>(c.G), ToChannel<uint16_t>(c.R),
                                 ToChannel<uint16_t>(c.A)};
        Lay<Channels>(color, pixels, Alpha16);
      }
  }
  // The buffer's format picks the walk; any other format throws ENotSupportedException and ends
  // the fill.
  void Piece(const TRect& Area, TTesselBuffer& Buffer) const {
    switch (Buffer.ColorFormat()) {
      case F::RGB8: Piece8<3>(Area, Buffer.Bits()); break;
      case F::RGBA8: Piece8<4>(Area, Buffer.Bits()); break;
      case F::RGB16: Piece16<3>(Area, Buffer.Bits()); break;
      case F::RGBA16: Piece16<4>(Area, Buffer.Bits()); break;
      default:
        throw ENotSupportedException(Format("Fill format %s is not supported", ColorFormatName(Buffer.ColorFormat())));
    }
  }
};

}  // namespace

// --- kept state ---

void THistoryData::Allocate(int32_t ADocumentID, int32_t ALayerIndex) {
  // A second Allocate keeps the first item and its IDs, so the kept state describes the layer
  // before the first preview.
  if (Item) return;
  Item = std::make_unique<THistoryItem>();
  DocumentID = ADocumentID;
  LayerIndex = ALayerIndex;
}

// Clears the item and both IDs, so a later Allocate records new state.
void THistoryData::Release() {
  Item.reset();
  DocumentID = InvalidDocumentID;
  LayerIndex = -1;
}

// --- iterator ---

int32_t TGradientToolIterator::LineAngle(int32_t Width, int32_t Height) {
  // A horizontal or vertical area gives 0. Otherwise the angle comes from the sides, ignoring
  // sign: 100 by 100 gives 45, and 100 by -50 gives 27 (26.57 rounded).
  if (Width == 0 || Height == 0) return 0;
  return int32_t(std::nearbyint(std::atan(double(std::abs(Height)) / std::abs(Width)) * 180.0 / M_PI));
}

bool TGradientToolIterator::Process(TDocumentData* Data, int32_t LayerIndex, const TRect& Area, uint8_t Opacity,
                                    bool Reverse, const TColorRGB8& StartColor, const TColorRGB8& StopColor,
                                    const TGradientData& GradientData,
                                    const std::function<void(uint8_t Percent)>& Progress) {
  // Returns false for a missing document, a negative index, or a layer that is not a pixel layer
  // with a bitmap.
  if (!Data || LayerIndex < 0) return false;
  TPixelLayer* layer = Data->Layer()->GetLayer(LayerIndex);
  if (!layer || layer->Style() != TLayerStyle::Pixel || !layer->Pixel()) return false;
  TTesselBitmap& pixels = *layer->Pixel();
  const TTesselColorMode mode = pixels.ColorMode();
  // Other color modes return true with nothing drawn, so the caller treats the fill as done.
  if (mode != TTesselColorMode::RGB8 && mode != TTesselColorMode::RGB16) return true;

  const TFloatRect& location = layer->Location();
  // Moves the area into the layer's own coordinates: with Area.Left 100 and the layer at x 40.4,
  // origin.X is 60.
  const TPoint origin{Area.Left - int32_t(std::nearbyint(location.Left)), Area.Top - int32_t(std::nearbyint(location.Top))};
  const int32_t w = Area.Right - Area.Left, h = Area.Bottom - Area.Top;
  TGradientRenderer renderer(GradientData, Widened(StartColor), Widened(StopColor), origin.X, origin.Y, w, h,
                             LineAngle(w, h), Reverse, GradientData.Typ);
  TGradientPass pass;
  // The source pixels are RGBA in the document's depth and are blended into whatever format the
  // layer's bitmap uses.
  pass.Blend = CompositePixelProcs(mode == TTesselColorMode::RGB16 ? F::RGBA16 : F::RGBA8, pixels.ColorFormat(),
                                   TTesselBlendMode::Blend);
  pass.KeepAlpha = layer->IsTransparencyLocked();
  pass.Alpha8 = Opacity;
  // The opacity byte is widened through the same table Widened uses for colors.
  pass.Alpha16 = Channel8To16Table[Opacity];
  pass.Renderer = &renderer;

  TLayerIterator iterator(Data, LayerIndex);
  const TLayerIteratorSources sources{TLayerIteratorSource::Pixel};
  TProcessProgress progress;
  progress.OnPercentChanged = Progress;
  // Progress counts the clipped pieces and moves one step per finished piece, reporting percent
  // through the callback.
  progress.Init(iterator.Clips(sources, Data->Selection()->IsPresent()));
  // Merged through the selection mask where there is one: partly selected pixels get
  // part of the gradient.
  iterator.Process(sources, TTesselParallelMode::MultiThreaded,
                   TBitmapIteratorProcessModes{TBitmapIteratorProcessMode::Read, TBitmapIteratorProcessMode::Write},
                   TBitmapIteratorMergeMode::Blend, [&](TRect Area, TTesselBuffer& Buffer) {
                     pass.Piece(Area, Buffer);
                     progress.Step();
                   });
  return true;
}

// --- fill ---

TGradientToolFill::TGradientToolFill(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                     std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                                     std::shared_ptr<IFrames> Frames,
                                     std::shared_ptr<IGradientLibrary> GradientLibrary)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)),
      FGradientLibrary(std::move(GradientLibrary)) {}

// Destruction drops the kept state without restoring, so the layer keeps whatever was last drawn,
// a preview included.
TGradientToolFill::~TGradientToolFill() { FreeHistoryItem(false, false); }

bool TGradientToolFill::IsValid(const TDocumentData* Data, int32_t LayerIndex, const TRect& Area) {
  if (!Data) return false;
  TPixelLayer* layer = Data->Layer()->GetLayer(LayerIndex);
  if (!layer || layer->Style() != TLayerStyle::Pixel) return false;
  // An extent of 4 px in either direction is enough: 3 by 10 passes, 3 by 3 is refused.
  return std::abs(Area.Right - Area.Left) >= 4 || std::abs(Area.Bottom - Area.Top) >= 4;
}

TToolResult TGradientToolFill::Fill(int32_t DocumentID, int32_t LayerIndex, const TRect& Area, uint8_t Opacity,
                                    bool Reverse, const TGUID& Gradient, const TColorRGB8& StartColor,
                                    const TColorRGB8& StopColor, bool Preview) {
  std::shared_ptr<IDocument> document;
  // The request is stored so Check, Process and the helpers can read it; FDocumentData may be
  // null, and Check then refuses.
  FDocumentData = GetDocumentAndData(*FDocuments, DocumentID, document);
  FDocumentID = DocumentID;
  FLayerIndex = LayerIndex;
  FArea = Area;
  FOpacity = Opacity;
  FReverse = Reverse;
  FGradient = Gradient;
  FStartColor = StartColor;
  FStopColor = StopColor;
  FPreview = Preview;
  const TToolResult result = Check();
  // The result returned is Check's, so Ok comes back even when Process draws nothing; frames
  // update only after a drawn fill.
  if (result == TToolResult::Ok && Process()) UpdateFrames(document);
  // The gradient clone lives only for this call.
  FGradientData.reset();
  return result;
}

TToolResult TGradientToolFill::Check() {
  if (!FDocumentData || !IsValid(FDocumentData, FLayerIndex, FArea)) return TToolResult::Invalid;
  // A gradient the library no longer holds (a recording played after it was removed)
  // refuses the fill before anything is recorded.
  auto item = FGradientLibrary ? FGradientLibrary->GetItem(FGradient) : nullptr;
  std::shared_ptr<TGradientData> data = item ? item->GetData() : nullptr;
  if (!data) return TToolResult::Invalid;
  FGradientData = TGradientData::Clone(*data);
  // Computed in 64 bits: 30000 by 30000 at 4 bytes is 3.6 billion bytes, beyond the 32-bit int
  // range.
  const int64_t bytes = int64_t(FDocumentData->Width()) * FDocumentData->Height() *
                        (FDocumentData->Mode() == TTesselColorMode::RGB16 ? 8 : 4);
  if (!FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes)) return TToolResult::NotEnoughMemory;
  return TToolResult::Ok;
}

bool TGradientToolFill::Process() {
  TToolProgressScope progress(FProgress.get(), FLocalization.get(), 100);
  // A new preview never draws over the previous one.
  UndoHistoryItem(false);
  // Only a final fill adds history and an events item; a preview leaves its state kept for the
  // next call to restore.
  if (!FPreview) {
    AddHistoryItem();
    AddEventsItem();
  }
  // The layer is grown before drawing, to the selection's rounded bounds or to the whole document.
  ExtendLayer();
  const bool filled = FillLayer();
  if (filled && !FPreview) FDocumentData->SetModified(true);
  return filled;
}

void TGradientToolFill::CreateHistoryItem(int32_t DocumentID, int32_t LayerIndex) {
  // Only the first call while state is kept pushes anything. A missing document or layer leaves
  // nothing kept.
  if (FHistoryData.HasItem()) return;
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  if (!data) return;
  TPixelLayer* layer = data->Layer()->GetLayer(LayerIndex);
  if (!layer) return;
  FHistoryData.Allocate(DocumentID, LayerIndex);
  THistoryItem& item = *FHistoryData.Item;
  ActiveLayer(item).Push(data);
  LayerProperties(item).Push(layer);
  PixelLayerData(item).Push(layer);
}

void TGradientToolFill::AddHistoryItem() {
  CreateHistoryItem(FDocumentID, FLayerIndex);
  THistory* history = FDocumentData->History();
  if (!history || !FHistoryData.HasItem()) return;
  // The entry takes the kept state: undo gives back the layer from before the first
  // preview. A refused entry leaves it kept, and the cancel path restores it.
  THistoryAdd step = history->BeginAdd(Translated(FLocalization.get(), "Gradient tool"),
                                       THistoryEntryKind::GradientTool, FHistoryData.Item);
  // A true step with an emptied Item means the entry took the state, so the IDs are cleared as
  // well.
  if (step && !FHistoryData.Item) FHistoryData.Release();
}

void TGradientToolFill::AddEventsItem() {
  // Without an events list nothing is recorded.
  if (FDocumentData->Events())
    FDocumentData->Events()->Add(std::make_unique<TGradientToolEventsItem>(FLayerIndex, FArea, FOpacity, FReverse,
                                                                           FGradient, FStartColor, FStopColor));
}

void TGradientToolFill::ExtendLayer() {
  TLayerExtender extender(FDocumentData, FLayerIndex);
  TSelectionAccess& selection = *FDocumentData->Selection();
  if (selection.IsPresent())
    extender.Extend(RoundRect(selection.Location()));
  else
    extender.ExtendToDocument();
}

bool TGradientToolFill::FillLayer() {
  IProgress* progress = FProgress.get();
  // Progress is forwarded only when a progress service was given.
  return TGradientToolIterator::Process(FDocumentData, FLayerIndex, FArea, ToolOpacityByte(FOpacity), FReverse,
                                        FStartColor, FStopColor, *FGradientData, [progress](uint8_t Percent) {
                                          if (progress) progress->Update(Percent);
                                        });
}

void TGradientToolFill::UndoHistoryItem(bool Update) {
  if (!FHistoryData.HasItem()) return;
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, FHistoryData.DocumentID, document);
  if (!data) return;
  // Restores the layer but keeps the state, so each later preview or cancel restores from the same
  // point.
  FHistoryData.Item->Restore(data, nullptr, TRestoreDirection::Back);
  if (Update && document) Synchronize([&] { document->Update(TRect{-1, -1, -1, -1}, TDocumentUpdateOption::Rebuild); });
}

void TGradientToolFill::FreeHistoryItem(bool Restore, bool Update) {
  if (!FHistoryData.HasItem()) return;
  // Restore true is the cancel path: the layer goes back before the state is dropped.
  if (Restore) UndoHistoryItem(Update);
  FHistoryData.Release();
}

void TGradientToolFill::UpdateFrames(const std::shared_ptr<IDocument>& Document) {
  TPixelLayer* layer = FDocumentData->Layer()->GetLayer(FLayerIndex);
  if (!layer) return;
  // The bounds, ID and preview flag are read into locals before Synchronize runs the update.
  const TRect bounds = layer->Bounds();
  const int32_t id = layer->ID();
  const bool preview = FPreview;
  Synchronize([&] {
    if (Document && !bounds.IsEmpty()) Document->Update(bounds, TDocumentUpdateOption::Rebuild);
    // Previews update the document only; the layer and history frames refresh after a final fill.
    if (preview || !FFrames) return;
    FFrames->UpdateLayers(id, {TFrameUpdateOption::SelectedPreview});
    FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  });
}

// --- events item ---

TGradientToolEventsItem::TGradientToolEventsItem(int32_t LayerIndex, const TRect& Area, uint8_t Opacity, bool Reverse,
                                                 const TGUID& Gradient, const TColorRGB8& StartColor,
                                                 const TColorRGB8& StopColor) {
  FLayerIndex = LayerIndex;
  // Each value is wrapped by its events helper into the form the published properties table lists.
  FArea = TEventsRectHelper::Create(Area);
  FOpacity = Opacity;
  FReverse = Reverse;
  FGradient = TEventsGUIDHelper::Create(Gradient);
  FStartColor = TEventsColorRGB8Helper::Create(StartColor);
  FStopColor = TEventsColorRGB8Helper::Create(StopColor);
}

void TGradientToolEventsItem::Reset() {
  FLayerIndex = -1;
  FArea = TEventsRectHelper::Create(TRect{0, 0, 0, 0});
  FOpacity = 100;
  FReverse = false;
  FGradient = TEventsGUIDHelper::Create(TGUID{});
  FStartColor = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
  FStopColor = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
}

const TEventsPropertyTable& TGradientToolEventsItem::PublishedProperties() {
  using T = TGradientToolEventsItem;
  using K = TEventsPropertyKind;
  // Built once on first call, appending the seven fields to the base item's properties under the
  // names recordings use.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Published<K::Integer>("LayerIndex", &T::FLayerIndex),
                                           Published<K::DynArray>("Area", &T::FArea),
                                           Published<K::Integer>("Opacity", &T::FOpacity),
                                           Published<K::Enumeration>("Reverse", &T::FReverse),
                                           Published<K::DynArray>("Gradient", &T::FGradient),
                                           Published<K::DynArray>("StartColor", &T::FStartColor),
                                           Published<K::DynArray>("StopColor", &T::FStopColor)});
  return table;
}

}  // namespace velvorin
