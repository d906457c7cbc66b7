/*
 * After a filter call, confines the filter's effect to the selection. If the plug-in changed the
 * selection, the mask is trimmed. When ApplySelection was requested, the document was not resized
 * and the selection has not yet been applied, the filter result is blended with the pixels saved
 * in the current undo step, weighted by the mask. RestoreOutside restores the active layer's saved
 * pixel and impasto data, then mixes the filter result back row by row through MergeBand, with
 * ReadMaskRow mapping mask pixels into layer coordinates.
 */
#include "pluginhost/host/PluginHostSelection.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/DocumentData.h"
#include "document/history/Item.h"
#include "document/history/PixelLayerData.h"
#include "platform/Container.h"
#include "tessel/BitmapHelper.h"
#include "tessel/Selection.h"

namespace velvorin {

TPluginHostSelection::TPluginHostSelection(std::shared_ptr<IPluginHostSession> Session,
                                           std::shared_ptr<IPluginHostUndo> Undo)
    : FSession(std::move(Session)), FUndo(std::move(Undo)) {}

// Returns at once for a null document or when Apply is false. Trimming runs before the option
// checks, so a changed selection is trimmed even when it is not applied.
void TPluginHostSelection::Apply(TDocumentData* DocumentData, bool Apply) {
  if (DocumentData == nullptr || !Apply) return;
  const TPluginHostApplyDetails details = FSession->GetDetails();
  const bool hasSelection = DocumentData->Selection()->IsPresent();
  if (details.Contains(TPluginHostApplyDetail::SelectionChanged) && hasSelection) TrimSelection(DocumentData);
  if (!FSession->GetOptions().Contains(TPluginHostApplyOption::ApplySelection)) return;
  if (details.Contains(TPluginHostApplyDetail::DocumentResized)) return;
  // Presence is read again instead of reusing hasSelection, because TrimSelection may have run in
  // between. SelectionApplied prevents a second blend.
  if (details.Contains(TPluginHostApplyDetail::SelectionApplied) || !DocumentData->Selection()->IsPresent()) return;
  if (FUndo->GetItem() != nullptr && RestoreOutside(DocumentData))
    FSession->AddDetail(TPluginHostApplyDetail::SelectionApplied);
}

void TPluginHostSelection::TrimSelection(TDocumentData* DocumentData) {
  DocumentData->Data()->Selection()->TrimMask();
}

namespace {

// The mask value at a layer pixel, 0 (outside) to Scale (fully selected).
struct TMaskReader {
  TTesselBitmap* Mask;
  int32_t OffsetX, OffsetY;  // layer pixel minus mask pixel
  // Scale is the fully selected value: 255 for 8-bit masks and 32768 for 16-bit masks.
  uint32_t Scale;
};

// Merges one row: the pre-call pixels where the mask is 0, the filter result where
// it is full, weighted between.
void MergeBand(uint8_t* Before, const uint8_t* After, const std::vector<uint16_t>& Mask, int32_t Pixels,
               int32_t Bpp, bool Wide, uint32_t Scale) {
  // In 16-bit formats each channel is two little-endian bytes, so the channel count is half the
  // bytes per pixel.
  const int32_t channels = Wide ? Bpp / 2 : Bpp;
  for (int32_t i = 0; i < Pixels; ++i) {
    const uint32_t m = Mask[static_cast<size_t>(i)];
    // Unselected pixels are skipped and keep the restored pre-call value.
    if (m == 0) continue;
    for (int32_t c = 0; c < channels; ++c) {
      const size_t at = static_cast<size_t>(i) * Bpp + static_cast<size_t>(c) * (Wide ? 2 : 1);
      uint32_t b, a;
      if (Wide) {
        b = static_cast<uint32_t>(Before[at] | Before[at + 1] << 8);
        a = static_cast<uint32_t>(After[at] | After[at + 1] << 8);
      } else {
        b = Before[at];
        a = After[at];
      }
      // This is a rounded weighted mean. With Scale 255, before 100, after 200 and mask 51, it
      // gives (100*204 + 200*51 + 127)/255 = 120. The 64-bit products keep 16-bit values times
      // 32768 from overflowing.
      const uint32_t v = static_cast<uint32_t>((uint64_t{b} * (Scale - m) + uint64_t{a} * m + Scale / 2) / Scale);
      Before[at] = static_cast<uint8_t>(v);
      if (Wide) Before[at + 1] = static_cast<uint8_t>(v >> 8);
    }
  }
}

void ReadMaskRow(const TMaskReader& Reader, int32_t X1, int32_t X2, int32_t Y, std::vector<uint16_t>& Row) {
  // The row is zeroed first, so pixels outside the mask, including whole rows above or below it,
  // read as unselected.
  std::fill(Row.begin(), Row.end(), uint16_t{0});
  const int32_t my = Y - Reader.OffsetY;
  if (my < 0 || my >= Reader.Mask->Height()) return;
  // Clips the span to the mask's columns. A span wholly outside the mask leaves the zeros in
  // place.
  const int32_t mx1 = std::max(X1 - Reader.OffsetX, 0), mx2 = std::min(X2 - Reader.OffsetX, Reader.Mask->Width());
  if (mx1 >= mx2) return;
  const bool wide = ColorFormatBpp(Reader.Mask->ColorFormat()) == 2;
  std::vector<uint8_t> raw(static_cast<size_t>(mx2 - mx1) * (wide ? 2 : 1));
  TTesselBitmapHelper::ReadHorzLine(*Reader.Mask, mx1, my, mx2 - mx1, raw.data());
  for (int32_t x = mx1; x < mx2; ++x) {
    const size_t i = static_cast<size_t>(x - mx1);
    // Maps the mask column back to a layer column relative to X1, the start of the span.
    Row[static_cast<size_t>(x + Reader.OffsetX - X1)] =
        wide ? static_cast<uint16_t>(raw[2 * i] | raw[2 * i + 1] << 8) : raw[i];
  }
}

}  // namespace

bool TPluginHostSelection::RestoreOutside(TDocumentData* DocumentData) {
  // Works only on the active layer, and only when the undo step holds pixel-layer data. Otherwise
  // nothing is restored and the method returns false.
  TPixelLayer* layer = DocumentData->Layer()->Active();
  THistoryItem* step = FUndo->GetItem();
  if (layer == nullptr || step == nullptr || !step->HasData(THistoryItemData::PixelLayerData)) return false;
  auto& stored = step->Data<THistoryItemPixelLayerDataData>(THistoryItemData::PixelLayerData);
  TTesselSelection* selection = DocumentData->Data()->Selection();
  TTesselBitmap* mask = selection->Mask();
  const TFloatRect& area = selection->Location();
  // The layer origin is truncated but the mask origin is rounded. A layer at 10.7 starts at column
  // 10, while a mask at 10.7 starts at column 11.
  const int32_t layerX = static_cast<int32_t>(std::trunc(layer->Location().Left));
  const int32_t layerY = static_cast<int32_t>(std::trunc(layer->Location().Top));
  const int32_t maskX = static_cast<int32_t>(std::lround(area.Left)), maskY = static_cast<int32_t>(std::lround(area.Top));
  const TMaskReader reader{mask, maskX - layerX, maskY - layerY,
                           ColorFormatBpp(mask->ColorFormat()) == 2 ? 32768u : 255u};
  bool restored = false;
  // Pixels and impasto are handled the same way, each only if the undo step stored that content.
  for (TPixelDataItemContent content : {TPixelDataItemContent::Pixel, TPixelDataItemContent::Impasto}) {
    if (stored.GetData(layer, content) == nullptr) continue;
    TTesselBitmap* bitmap = LayerBitmap(layer, content);
    // The filter result, kept by sharing its tiles, then the pre-call pixels back.
    TTesselBitmap result;
    // This copy must be taken before Restore replaces the layer's pixels, so that result keeps the
    // filter output.
    result.Assign(bitmap);
    stored.Restore(DocumentData, layer, content);
    // restored becomes true once any content is restored, even if blending is skipped below, so
    // the caller still records SelectionApplied.
    restored = true;
    const int32_t bpp = ColorFormatBpp(bitmap->ColorFormat());
    // Blending is skipped when the format has no known size or the restore changed the bitmap's
    // dimensions. The layer then keeps only the pre-call pixels.
    if (bpp == 0 || result.Width() != bitmap->Width() || result.Height() != bitmap->Height()) continue;
    // The work area is the mask rectangle in layer coordinates, clipped to the bitmap. For
    // example, offset -5 with mask width 20 on a 100-wide layer gives columns 0 to 15.
    const int32_t x1 = std::max(reader.OffsetX, 0), x2 = std::min(reader.OffsetX + mask->Width(), bitmap->Width());
    const int32_t y1 = std::max(reader.OffsetY, 0), y2 = std::min(reader.OffsetY + mask->Height(), bitmap->Height());
    if (x1 >= x2 || y1 >= y2) continue;
    const int32_t width = x2 - x1;
    const bool wide = Is16BitFormat(bitmap->ColorFormat());
    std::vector<uint8_t> before(static_cast<size_t>(width) * bpp), after(before.size());
    std::vector<uint16_t> maskRow(static_cast<size_t>(width));
    for (int32_t y = y1; y < y2; ++y) {
      ReadMaskRow(reader, x1, x2, y, maskRow);
      // Rows with no selected pixel are neither read nor written.
      if (std::all_of(maskRow.begin(), maskRow.end(), [](uint16_t M) { return M == 0; })) continue;
      TTesselBitmapHelper::ReadHorzLine(*bitmap, x1, y, width, before.data());
      TTesselBitmapHelper::ReadHorzLine(result, x1, y, width, after.data());
      MergeBand(before.data(), after.data(), maskRow, width, bpp, wide, reader.Scale);
      // Writes the blended row back, so the layer keeps the restored pixels outside the selection
      // and mixed ones inside it.
      TTesselBitmapHelper::WriteHorzLine(*bitmap, x1, y, width, before.data());
    }
  }
  return restored;
}

}  // namespace velvorin
