/*
 * Builds magic wand selections. A source image is made (the merged document or the active layer's
 * pixels), reference colours are read around the click, and a contiguous or global tolerance mask
 * is derived in source coordinates and placed by Area. Select checks the position and the
 * estimated memory, then in one history step records an events item and merges the mask into the
 * selection with the chosen mode. The recorded item publishes its fields by name, and the executor
 * replays it through a new worker on its own services, with Trim off.
 */
#include "tools/magicwand/Create.h"

#include <algorithm>

#include "document/Extender.h"
#include "document/LayerAccess.h"
#include "document/bitmap/Extender.h"
#include "document/operations/Renderer.h"
#include "document/operations/ToleranceMask.h"
#include "files/events/Events.h"
#include "files/events/Factory.h"
#include "platform/Thread.h"
#include "tools/EventsItem.h"
#include "tessel/BitmapHelper.h"
#include "tessel/ThreadPersistent.h"
#include "tools/BaseHelper.h"
#include "tools/selection/Create.h"

namespace velvorin {

namespace {

// The offsets around the click each sample size reads.
int32_t SampleReach(TMagicWandToolSampleSize SampleSize) {
  // Each reach r yields a square of (2r+1) by (2r+1) offsets in GetMagicWandSampleColors; reach 1,
  // for example, reads nine pixels.
  switch (SampleSize) {
    case TMagicWandToolSampleSize::One:
      return 0;
    case TMagicWandToolSampleSize::Three:
      return 1;
    case TMagicWandToolSampleSize::Five:
      return 3;
  }
  // Reached only for a value outside the listed enumerators, which then samples the click alone.
  return 0;
}

// Null-safe: a missing layer counts as not a group.
bool IsGroup(const TPixelLayer* Layer) { return Layer && Layer->Style() == TLayerStyle::Group; }

}  // namespace

std::unique_ptr<TTesselBitmap> GetMagicWandSourceBitmap(TDocumentData& Data, bool AllLayer, TRect& Area) {
  auto source = std::make_unique<TTesselBitmap>();
  // The merged path renders the whole document, so Area is the document bounds and the layer's
  // offset plays no part.
  if (AllLayer) {
    // The format follows the document's depth, and the background clear must match it, hence the
    // two Clear overloads.
    const TTesselColorFormat format = Data.ToColorFormat(TTesselColorFormat::RGBA8);
    source->SetSize(Data.Width(), Data.Height(), format);
    if (format == TTesselColorFormat::RGBA8)
      TTesselBitmapHelper::Clear(*source, uint32_t(0xFFFFFFFF));
    else
      TTesselBitmapHelper::Clear(*source, TColorRGBA16{32768, 32768, 32768, 32768});
    TDocumentDataRenderer(&Data).RenderTo(*source, TRenderOptions::NoImpasto, 255);
    Area = Data.Bounds();
    return source;
  }
  TPixelLayer* layer = Data.Layer()->Active();
  // With no active layer there is nothing to sample; CreateWandMask then leaves its mask null.
  if (!layer) return nullptr;
  source->Assign(layer->Pixel());
  const TRect bounds = layer->Bounds();
  Area = TRect{bounds.Left, bounds.Top, bounds.Left + source->Width(), bounds.Top + source->Height()};
  // When the layer does not cover the document, the copy is grown and Area is recomputed from the
  // offset Extend returns, so document points still map to the same pixels.
  if (TLayerExtender::IsExtensionNeeded(&Data, TPoint{Area.Left, Area.Top}, TSize{source->Width(), source->Height()})) {
    const TPoint moved = TTesselBitmapExtender::Extend(*source, TLayerExtender::GetExpansion(&Data, Area));
    Area = TLayerExtender::GetLocation(moved, TPoint{Area.Left, Area.Top}, TSize{source->Width(), source->Height()});
  }
  return source;
}

std::vector<TMagicWandSampleColor> GetMagicWandSampleColors(TTesselBitmap& Source, const TPoint& P,
                                                            TMagicWandToolSampleSize SampleSize) {
  std::vector<TMagicWandSampleColor> colors;
  const int32_t reach = SampleReach(SampleSize);
  for (int32_t dy = -reach; dy <= reach; ++dy)
    for (int32_t dx = -reach; dx <= reach; ++dx) {
      const int32_t x = P.X + dx;
      const int32_t y = P.Y + dy;
      // Offsets off the bitmap are skipped, so a click at corner (0,0) with reach 1 samples only 4
      // of the 9 pixels.
      if (x < 0 || y < 0 || x >= Source.Width() || y >= Source.Height()) continue;
      TMagicWandSampleColor color;
      // Only pixels that GetPixel reports as read are kept.
      if (TTesselBitmapHelper::GetPixel(Source, x, y, color.Data)) colors.push_back(color);
    }
  if (colors.empty()) colors.push_back(TMagicWandSampleColor{});
  return colors;
}

std::unique_ptr<TTesselBitmap> CreateWandMask(TDocumentData& Data, const TPoint& Pos,
                                              TMagicWandToolSampleSize SampleSize, uint8_t Tolerance, bool AntiAlias,
                                              bool Contiguous, bool AllLayer, bool Trim, TRect& Area) {
  TPixelLayer* active = Data.Layer()->Active();
  // A group layer is accepted only when AllLayer samples the merged image.
  if (!active || (!AllLayer && IsGroup(active))) return nullptr;
  std::unique_ptr<TTesselBitmap> mask;
  // The work runs inside InsideUpdate on the active layer; if no source is built the lambda
  // returns early and mask stays null.
  InsideUpdate(*active, [&] {
    std::unique_ptr<TTesselBitmap> source = GetMagicWandSourceBitmap(Data, AllLayer, Area);
    if (!source) return;
    TRect region = Area;
    // Trim clips the region passed to the mask builders to the document; without it the whole
    // source, extended margins included, is used.
    if (Trim)
      region = TRect{std::max(region.Left, 0), std::max(region.Top, 0), std::min(region.Right, Data.Width()),
                     std::min(region.Bottom, Data.Height())};
    // The region and the click are shifted into source-local coordinates. Area {-50,-20,250,120}
    // on a 200 by 100 document with Trim gives region {0,0,200,100}, then {50,20,250,120} locally,
    // and Pos (10,10) becomes p (60,30).
    region = TRect{region.Left - Area.Left, region.Top - Area.Top, region.Right - Area.Left,
                   region.Bottom - Area.Top};
    const TPoint p{Pos.X - Area.Left, Pos.Y - Area.Top};
    const std::vector<TMagicWandSampleColor> colors = GetMagicWandSampleColors(*source, p, SampleSize);
    TPixelPointers pointers;
    // The builders take pointers into colors, which stays alive until the mask is returned.
    for (const TMagicWandSampleColor& c : colors) pointers.push_back(c.Data);
    mask = Contiguous ? CreateContiguousMask(*source, pointers, p, region, Tolerance, AntiAlias, true)
                      : CreateGlobalMask(*source, pointers, p, region, Tolerance, AntiAlias, true);
  });
  return mask;
}

bool TMagicWandToolCreate::IsPosValid(int32_t DocumentID, const TPoint& Pos) {
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  return data && Pos.X >= 0 && Pos.Y >= 0 && Pos.X < data->Width() && Pos.Y < data->Height();
}

int64_t TMagicWandToolCreate::EstimateMemory(TDocumentData& Data, bool AllLayer) const {
  // The cost per pixel is two gray-format pixels plus one source pixel. For a 200 by 100 document
  // with g 1 and c 4 it is 20000 × 6 = 120000.
  const int64_t g = ColorFormatBpp(Data.ToColorFormat(TTesselColorFormat::Gray8));
  if (AllLayer) {
    const int64_t c = ColorFormatBpp(Data.ToColorFormat(TTesselColorFormat::RGBA8));
    return int64_t(Data.Width()) * Data.Height() * (2 * g + c);
  }
  const TPixelLayer* layer = Data.Layer()->Active();
  const TTesselBitmap* pixel = layer ? layer->Pixel() : nullptr;
  // With no pixel bitmap there is nothing to copy, so zero is reported.
  if (!pixel) return 0;
  return int64_t(pixel->Width()) * pixel->Height() * (2 * g + ColorFormatBpp(pixel->ColorFormat()));
}

TToolResult TMagicWandToolCreate::Select(int32_t DocumentID, const TPoint& Pos, TTesselSelectionAddMode Mode,
                                         TMagicWandToolSampleSize SampleSize, uint8_t Tolerance, bool AntiAlias,
                                         bool Contiguous, bool AllLayer, bool Trim) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  // Invalid is returned before any history entry or events item exists.
  if (!data || !IsPosValid(DocumentID, Pos)) return TToolResult::Invalid;
  // The memory check also comes before the history step, so a refusal returns before ApplyAndShow
  // runs.
  if (!IsMemoryOk(EstimateMemory(*data, AllLayer), false)) return TToolResult::NotEnoughMemory;
  // Everything inside forms one undo step captioned 'Magic Wand tool'.
  ApplyAndShow(*document, *data, "Magic Wand tool", THistoryEntryKind::MagicWandTool, [&] {
    // The item is added before the mask is built and whatever its outcome, so the step and the
    // recording exist even when nothing is selected. Trim is not recorded.
    data->Events()->Add(std::make_unique<TMagicWandToolCreateEventsItem>(Pos, Mode, SampleSize, Tolerance, AntiAlias,
                                                                         Contiguous, AllLayer));
    InsideUpdate(*data->Data()->Selection(), [&] {
      TRect area;
      std::unique_ptr<TTesselBitmap> mask =
          CreateWandMask(*data, Pos, SampleSize, Tolerance, AntiAlias, Contiguous, AllLayer, Trim, area);
      // A null or empty mask leaves the selection unchanged; otherwise the mask is merged at area
      // with Mode and always trimmed.
      if (mask && !mask->Empty()) data->Selection()->AddMask(area, mask.get(), Mode, TSelectionTrimMode::Always);
    });
    // Reports success even when nothing was merged.
    return true;
  });
  return TToolResult::Ok;
}

// --- Recording and replay ---

TMagicWandToolCreateEventsItem::TMagicWandToolCreateEventsItem(const TPoint& Pos, TTesselSelectionAddMode Mode,
                                                               TMagicWandToolSampleSize SampleSize, uint8_t Tolerance,
                                                               bool AntiAlias, bool Contiguous, bool AllLayer)
    : FPos(TEventsPointHelper::Create(Pos)),
      FMode(Mode),
      FSampleSize(SampleSize),
      FTolerance(Tolerance),
      FAntiAlias(AntiAlias),
      FContiguous(Contiguous),
      FAllLayer(AllLayer) {}

// Restores the same values the in-class initializers give, with the point at the origin.
void TMagicWandToolCreateEventsItem::Reset() {
  FPos = TEventsPointHelper::Create(TPoint{0, 0});
  FMode = TTesselSelectionAddMode::Normal;
  FSampleSize = TMagicWandToolSampleSize::One;
  FTolerance = 0;
  FAntiAlias = false;
  FContiguous = false;
  FAllLayer = false;
}

const TEventsPropertyTable& TMagicWandToolCreateEventsItem::PublishedProperties() {
  using K = TEventsPropertyKind;
  using T = TMagicWandToolCreateEventsItem;
  // Built once, extending the base item's table. The names are the keys the fields are published
  // under, so renaming one changes what recordings contain.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Published<K::DynArray>("Pos", &T::FPos),
                                           Published<K::Enumeration>("Mode", &T::FMode),
                                           Published<K::Enumeration>("SampleSize", &T::FSampleSize),
                                           Published<K::Integer>("Tolerance", &T::FTolerance),
                                           Published<K::Enumeration>("AntiAlias", &T::FAntiAlias),
                                           Published<K::Enumeration>("Contiguous", &T::FContiguous),
                                           Published<K::Enumeration>("AllLayer", &T::FAllLayer)});
  return table;
}

void TMagicWandToolCreateEventsExecutor::Replay(TMagicWandToolCreateEventsItem& Item, int32_t DocumentID) {
  // Replays on the executor's own services through a new worker; Trim is not part of the item, so
  // here it is always false.
  TMagicWandToolCreate(*this).Select(DocumentID, TEventsPointHelper::ToPoint(Item.FPos), Item.FMode, Item.FSampleSize,
                                     Item.FTolerance, Item.FAntiAlias, Item.FContiguous, Item.FAllLayer, false);
}

}  // namespace velvorin
