/*
 * Moves the selected pixels of a pixel layer. StartMoving lifts them onto a new layer just above
 * the source, with each pixel's alpha and relief depth weighted by the selection mask, and clears
 * the source through TLayerFiller. The floating layer is then dragged by the inherited
 * TMoveToolMoveLayer machinery. StopMoving merges the floating layer down, deletes it if it is
 * still there, and makes the source the active layer again. The undo step and the events item both
 * point at the source, as the layer just below the floating one. The executor replays an item on
 * the active document with a fresh mover on the main thread.
 */
#include "tools/move/Selection.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "document/LayerAccess.h"
#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "document/operations/Filler.h"
#include "document/operations/Merger.h"
#include "files/events/Events.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "tessel/BitmapHelper.h"
#include "tessel/Buffer.h"
#include "tessel/ChannelConversation.h"
#include "tessel/TileManager.h"
#include "tools/BaseHelper.h"
#include "tools/EventsItem.h"

namespace velvorin {

namespace {

// The mask value at (X, Y) of the mask, scaled to 0 .. Full.
uint32_t MaskValue(TTesselBitmap& Mask, int32_t X, int32_t Y) {
  // Two bytes hold either a Gray8 or a 16-bit mask sample; a point GetPixel cannot read returns 0,
  // so it counts as unselected.
  uint8_t raw[2] = {};
  if (!TTesselBitmapHelper::GetPixel(Mask, X, Y, raw)) return 0;
  if (Mask.ColorFormat() == TTesselColorFormat::Gray8) return raw[0];
  uint16_t v;
  // memcpy reads the 16-bit sample without assuming the byte buffer is aligned.
  std::memcpy(&v, raw, 2);
  return v;
}

// Each pixel's alpha weighted by the selection: the lifted part of a soft edge is as
// strong as the edge is selected. The buffer and the mask cover the same rectangle.
void ApplySelectionMask(TTesselBuffer& Buffer, TTesselBitmap& Mask) {
  const bool wide = Buffer.ColorFormat() == TTesselColorFormat::RGBA16;
  // Only RGBA8 and RGBA16 buffers are weighted; any other format is left as it is.
  if (!wide && Buffer.ColorFormat() != TTesselColorFormat::RGBA8) return;
  // The mask's full value is 255 for Gray8 and 32768 otherwise; m/full is the selected fraction,
  // rounded to nearest, e.g. 8-bit alpha 200 with m 128: (25600 + 127) / 255 = 100.
  const uint32_t full = Mask.ColorFormat() == TTesselColorFormat::Gray8 ? 255 : 32768;
  for (int32_t y = 0; y < Buffer.Height(); ++y)
    for (int32_t x = 0; x < Buffer.Width(); ++x) {
      const uint32_t m = MaskValue(Mask, x, y);
      if (wide) {
        // The alpha channel is the fourth channel of each pixel.
        auto* alpha = reinterpret_cast<uint16_t*>(Buffer.GetPixelPtr(x, y)) + 3;
        *alpha = static_cast<uint16_t>((uint32_t(*alpha) * m + full / 2) / full);
      } else {
        uint8_t* alpha = static_cast<uint8_t*>(Buffer.GetPixelPtr(x, y)) + 3;
        *alpha = static_cast<uint8_t>((uint32_t(*alpha) * m + full / 2) / full);
      }
    }
}

bool IsPixelLayer(const TPixelLayer* Layer) { return Layer && Layer->Style() == TLayerStyle::Pixel; }

// The source's relief under the selection's rectangle, flat where the layer has none,
// its depth weighted by the selection as the lifted pixels' alpha is; written into the
// lifted layer's relief, which covers the same rectangle.
void LiftSelectedRelief(TDocumentData& Data, const TPixelLayer& Source, TPixelLayer& Lifted) {
  TTesselBitmap& relief = *Source.Impasto();
  const bool wide = relief.ColorFormat() == TTesselColorFormat::Impasto16;
  TSelectionAccess& selection = *Data.Selection();
  // s is the selection in document pixels, l the source layer's place, and p the selection in the
  // layer's own coordinates. The output buffer is sized to s.
  const TRect s = RoundRect(selection.Location());
  const TRect l = RoundRect(Source.Location());
  const TRect p = RoundRect(selection.LocationToLayer(&Source));
  const int32_t bpp = relief.Bpp();
  std::vector<uint8_t> bytes(size_t(s.Width()) * s.Height() * bpp);
  // Every sample starts as the flat value, so the parts of the selection that lie outside the
  // layer keep a flat relief.
  for (size_t i = 0; i < bytes.size(); i += bpp) {
    if (wide) {
      const uint16_t flat[3] = {16448, 16448, 0};
      std::memcpy(&bytes[i], flat, sizeof flat);
    } else {
      bytes[i] = 128, bytes[i + 1] = 128, bytes[i + 2] = 0;
    }
  }
  // dx, dy give the place where the layer starts inside the selection when the layer begins right
  // of or below it; the copy is clipped to what fits. Example: selection left 10 and width 50,
  // layer left 30, gives dx 20 and a width of at most 30.
  const int32_t dx = std::max(l.Left - s.Left, 0), dy = std::max(l.Top - s.Top, 0);
  const int32_t w = std::min(p.Width(), s.Width() - dx), h = std::min(p.Height(), s.Height() - dy);
  if (!p.IsEmpty() && w > 0 && h > 0 && relief.TileManager())
    relief.TileManager()->ReadTileData(p.Left, p.Top, p.Left + w - 1, p.Top + h - 1,
                                       &bytes[(size_t(dy) * s.Width() + dx) * bpp], int64_t(s.Width()) * bpp);
  TTesselBitmap& mask = *selection.Mask();
  const uint32_t full = mask.ColorFormat() == TTesselColorFormat::Gray8 ? 255 : 32768;
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x) {
      uint8_t* px = &bytes[(size_t(y) * s.Width() + x) * bpp];
      // The mask is read in selection-rectangle coordinates, the same grid as the bytes buffer.
      const uint32_t m = MaskValue(mask, x, y);
      if (wide) {
        uint16_t depth;
        // In the 16-bit format the depth is the third 16-bit channel, at byte 4; in the 8-bit
        // format it is byte 2. Both are weighted and rounded like alpha.
        std::memcpy(&depth, px + 4, 2);
        depth = static_cast<uint16_t>((uint32_t(depth) * m + full / 2) / full);
        std::memcpy(px + 4, &depth, 2);
      } else {
        px[2] = static_cast<uint8_t>((uint32_t(px[2]) * m + full / 2) / full);
      }
    }
  // The lifted layer is new, so its relief bitmap is created before the weighted bytes are written
  // into it.
  Lifted.AddImpasto();
  TTesselBitmapHelper::WriteRect(*Lifted.Impasto(), 0, 0, s.Width(), s.Height(), bytes.data());
}

}  // namespace

// If a drag ends without StopMoving, the floating layer is still deleted from its document.
TMoveToolMoveSelection::~TMoveToolMoveSelection() { FreeSelectionLayer(); }

TPixelLayer* TMoveToolMoveSelection::LiftSelection(TDocumentData& Data, TPixelLayer* Layer) {
  // The result is nullptr when nothing can be lifted: a non-pixel layer, no selection, or a
  // selection that does not overlap the layer.
  if (!IsPixelLayer(Layer) || !Data.Selection()->IsPresent()) return nullptr;
  if (RoundRect(Data.Selection()->LocationToLayer(Layer)).IsEmpty()) return nullptr;
  std::unique_ptr<TTesselBuffer> pixels = Data.Selection()->GetSelectedData(Layer);
  if (!pixels || pixels->Empty()) return nullptr;
  ApplySelectionMask(*pixels, *Data.Selection()->Mask());
  const int32_t index = Data.Layer()->IndexOf(Layer->ID());
  const std::string name = Format(FLocalization->TranslateText("%s Copy").c_str(), Layer->Name());
  // The new layer is inserted at index + 1, directly above the source. It starts transparent, with
  // the source's opacity and blend mode, so it looks like the source while floating.
  if (!Data.Layer()->NewPixel(name, 0, 0, pixels->ColorFormat(), TColorRGBA8{0, 0, 0, 0}, Layer->Opacity(),
                              TLayerColor::Default(), Layer->BlendMode(), false, index + 1))
    return nullptr;
  // The code takes the active layer as the layer that NewPixel just created.
  TPixelLayer* lifted = Data.Layer()->Active();
  TTesselBitmap* bitmap = lifted->Pixel();
  bitmap->SetSize(pixels->Width(), pixels->Height(), pixels->ColorFormat());
  TTesselBitmapHelper::WriteRect(*bitmap, 0, 0, pixels->Width(), pixels->Height(), pixels->Bits());
  const TRect at = RoundRect(Data.Selection()->Location());
  // The lifted layer gets the size of the selected pixels and sits at the selection's rounded
  // top-left corner, so it first covers the area it was lifted from.
  lifted->SetLocation(TFloatRect{float(at.Left), float(at.Top), float(at.Left + pixels->Width()),
                                 float(at.Top + pixels->Height())});
  lifted->SetOptions(Layer->Options());
  // Relief is lifted only when the source has relief.
  if (Layer->HasImpasto()) LiftSelectedRelief(Data, *Layer, *lifted);
  return lifted;
}

void TMoveToolMoveSelection::ClearSource(TDocumentData& Data, TPixelLayer* Layer) {
  if (!IsPixelLayer(Layer)) return;
  // Each 8-bit channel of the clear colour is widened through Channel8To16Table; the fields are
  // filled in B, G, R order.
  const TColorRGB16 color{Channel8To16Table[FClearColor.B], Channel8To16Table[FClearColor.G],
                          Channel8To16Table[FClearColor.R]};
  TLayerFiller(&Data, Data.Layer()->IndexOf(Layer->ID())).Clear(color, {TLayerFillerOption::Pixel,
                                                                        TLayerFillerOption::Impasto});
}

void TMoveToolMoveSelection::FreeSelectionLayer() {
  TPixelLayer* layer = FSelectionLayer;
  TDocumentData* data = FSelectionLayerDocument;
  // The fields are cleared before the deletion, so a second call does nothing.
  FSelectionLayer = nullptr;
  FSelectionLayerDocument = nullptr;
  if (!layer || !data) return;
  const int32_t index = data->Layer()->IndexOf(layer->ID());
  // A negative index means the layer is no longer in the document, for example after it was merged
  // away, so nothing is deleted.
  if (index >= 0) data->Layer()->Delete(index, false);
}

void TMoveToolMoveSelection::StartMoving(int32_t DocumentID, TPixelLayer* LayerToMove, const TPoint& StartPos,
                                         TMoveToolMoveLayerOptions Options, const TColorRGB8& ClearColor) {
  FreeSelectionLayer();
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  // The source's active index is kept because the new floating layer becomes active; StopMoving
  // restores this index.
  FActiveLayer = data ? data->Layer()->ActiveIndex() : -1;
  FClearColor = ClearColor;
  FSelectionLayer = data ? LiftSelection(*data, LayerToMove) : nullptr;
  FSelectionLayerDocument = FSelectionLayer ? data : nullptr;
  // With nothing lifted, the base still starts with a null layer, and IsEmpty reports the case.
  FIsEmpty = FSelectionLayer == nullptr;
  TMoveToolMoveLayer::StartMoving(DocumentID, FSelectionLayer, StartPos, Options);
  // The source is cleared only when the base really started moving and a layer was lifted;
  // otherwise the source stays untouched.
  if (FIsMoving && FSelectionLayer) ClearSource(*data, LayerToMove);
}

void TMoveToolMoveSelection::MergeSelectionLayer(TDocumentData& Data) {
  if (!FSelectionLayer) return;
  // The opacity and blend mode copied from the source at lift time are reset, so the merge adds
  // the lifted pixels with plain blending.
  FSelectionLayer->SetOpacity(100);
  FSelectionLayer->SetBlendMode(TTesselBlendMode::Blend);
  // The pointers are dropped only on a successful merge; otherwise FreeSelectionLayer in
  // StopMoving deletes the floating layer.
  if (TLayerMerger(&Data, Data.Layer()->IndexOf(FSelectionLayer->ID())).MergeDown()) {
    FSelectionLayer = nullptr;
    FSelectionLayerDocument = nullptr;
  }
}

TMoveToolEventHandlerUpdateInfo TMoveToolMoveSelection::StopMoving(int32_t DocumentID, bool) {
  const bool wasMoving = FIsMoving;
  // The base always gets SnapToBounds true; the caller's flag is ignored.
  TMoveToolEventHandlerUpdateInfo info = TMoveToolMoveLayer::StopMoving(DocumentID, true);
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  // The first updated layer ID is replaced with the source's ID, so frames refresh the source and
  // not the floating layer that the merge removes.
  if (data && !info.UpdateLayersItems.empty())
    if (TPixelLayer* source = data->Layer()->GetLayer(FActiveLayer)) info.UpdateLayersItems.front() = source->ID();
  // The merge happens only if a drag actually began.
  if (wasMoving && data) MergeSelectionLayer(*data);
  FreeSelectionLayer();
  if (data && FActiveLayer >= 0) data->Layer()->SetActiveIndex(FActiveLayer);
  return info;
}

void TMoveToolMoveSelection::AddHistoryItem(TDocumentData& Data) {
  THistory* history = Data.History();
  if (!history) return;
  THistoryAdd step = history->BeginAdd(FLocalization->TranslateText("Move layer"), THistoryEntryKind::MoveTool);
  if (!step) return;
  // The undo step records the source as active layer, the properties of every layer, the pixel
  // data of the layer below the floating one (the source), and the selection's location when there
  // is a selection.
  if (TPixelLayer* source = Data.Layer()->GetLayer(FActiveLayer)) ActiveLayer(*step.Item()).Push(source);
  for (int32_t i = 0; i < Data.Layer()->Count(); ++i)
    if (TPixelLayer* layer = Data.Layer()->GetLayer(i)) LayerProperties(*step.Item()).Push(layer);
  if (FSelectionLayer)
    if (TPixelLayer* below = Data.Layer()->GetLayer(Data.Layer()->IndexOf(FSelectionLayer->ID()) - 1))
      PixelLayerData(*step.Item()).Push(below);
  if (Data.Selection()->IsPresent())
    SelectionData(*step.Item()).Push(&Data, {THistoryItemSelectionDataContent::Location});
}

void TMoveToolMoveSelection::AddEventsItem(int32_t DocumentID, const TPoint& MoveOffset) {
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  if (!data || !FSelectionLayer) return;
  // The recorded index is the floating layer's index minus one, which is the source's index.
  // Replay looks up that index in the active document.
  data->Events()->Add(std::make_unique<TMoveToolSelectionEventsItem>(
      data->Layer()->IndexOf(FSelectionLayer->ID()) - 1, MoveOffset, FClearColor));
}

// --- Recording and replay ---

TMoveToolSelectionEventsItem::TMoveToolSelectionEventsItem(int32_t LayerIndex, const TPoint& MoveOffset,
                                                           const TColorRGB8& ClearColor)
    : FLayerIndex(LayerIndex),
      FMoveOffset(TEventsPointHelper::Create(MoveOffset)),
      FClearColor(TEventsColorRGB8Helper::Create(ClearColor)) {}

void TMoveToolSelectionEventsItem::Reset() {
  // The reset state is an index of -1, which makes Execute fail, a zero offset and a black clear
  // colour.
  FLayerIndex = -1;
  FMoveOffset = TEventsPointHelper::Create(TPoint{0, 0});
  FClearColor = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
}

const TEventsPropertyTable& TMoveToolSelectionEventsItem::PublishedProperties() {
  using K = TEventsPropertyKind;
  using T = TMoveToolSelectionEventsItem;
  // The function-local static builds the table once. It extends the base item's properties with
  // the three recorded fields.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Published<K::Integer>("LayerIndex", &T::FLayerIndex),
                                           Published<K::DynArray>("MoveOffset", &T::FMoveOffset),
                                           Published<K::DynArray>("ClearColor", &T::FClearColor)});
  return table;
}

bool TMoveToolSelectionEventsExecutor::CanExecute(TEventsItem* Item) {
  return dynamic_cast<TMoveToolSelectionEventsItem*>(Item) != nullptr;
}

bool TMoveToolSelectionEventsExecutor::Execute(TEventsItem* Item) {
  auto* item = AcceptToolEventsItem<TMoveToolSelectionEventsItem, TMoveToolSelectionEventsExecutor>(Item);
  if (!item) return false;
  // Replay acts on whichever document is active, not on the document where the move was recorded.
  const int32_t id = GetActiveDocumentID(*FDocuments);
  TDocumentData* data = GetDocumentData(*FDocuments, id);
  TPixelLayer* layer = data ? data->Layer()->GetLayer(item->FLayerIndex) : nullptr;
  if (!layer) return false;
  const TPoint offset = TEventsPointHelper::ToPoint(item->FMoveOffset);
  const TColorRGB8 clear = TEventsColorRGB8Helper::ToColor(item->FClearColor);
  // The mover is created and used inside Synchronize, so the lift, move, merge and frame update
  // all run on the main thread.
  Synchronize([&] {
    TMoveToolMoveSelection mover(FDocuments, FPreferences, FLocalization, FMessenger, FUserInteraction, FQuickInfo);
    // Starting at (0, 0) makes the recorded offset the whole move distance, for example an offset
    // of (12, -4) moves the pixels 12 right and 4 up.
    mover.StartMoving(id, layer, TPoint{0, 0}, {}, clear);
    mover.UpdateMoving(id, offset, false);
    UpdateMoveToolFrames(*FFrames, mover.StopMoving(id, false));
  });
  return true;
}

}  // namespace velvorin
