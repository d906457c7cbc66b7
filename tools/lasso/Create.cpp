/*
 * Turns a lasso path into a selection. CreateLassoMask renders the path into a grey mask padded by
 * the feather margin, and GetLassoMaskLocation places that mask on the document.
 * TLassoToolCreate::Select first checks the document, the bounds and the memory, then does both
 * steps inside ApplyAndShow, which also logs an events item. The events item publishes the points,
 * mode, feather and anti-alias flag. The executor's Replay rebuilds the bounds from those points
 * and calls Select again, so a replayed gesture takes the same route as a live one.
 */
#include "tools/lasso/Create.h"

#include "document/DocumentData.h"
#include "document/fonts/VectorShapeRenderer.h"
#include "files/events/Events.h"
#include "platform/Thread.h"
#include "tessel/ThreadPersistent.h"
#include "tools/BaseHelper.h"
#include "tools/EventsItem.h"
#include "tools/selection/Create.h"
#include "tools/selection/Helper.h"
#include "tools/selection/Mask.h"

namespace velvorin {

std::unique_ptr<TTesselBitmap> CreateLassoMask(const std::vector<TPoint>& Points, const TRect& Bounds,
                                               TTesselColorFormat Format, uint8_t Feather, bool AntiAlias) {
  // The margin pads every side so feathering has room beyond the path. With Bounds from (10,20) to
  // (110,70) and a margin of 4, the mask is 108 by 58.
  const int32_t m = SelectionMaskMargin(Feather);
  auto mask = std::make_unique<TTesselBitmap>();
  mask->SetSize(Bounds.Right - Bounds.Left + 2 * m, Bounds.Bottom - Bounds.Top + 2 * m, Format);
  std::vector<TPoint> moved;
  moved.reserve(Points.size());
  // Shifts each document point into mask space. In that example, the document point (10,20) lands
  // at (4,4).
  for (const TPoint& p : Points) moved.push_back(TPoint{p.X + m - Bounds.Left, p.Y + m - Bounds.Top});
  {
    // The renderer lives in its own block, so it is detached and gone before FeatherSelectionMask
    // works on the bitmap.
    TVectorShapeRenderer renderer(TVectorShapeRendererMode::FillOnly);
    renderer.Attach(mask.get(), TRect{0, 0, mask->Width(), mask->Height()}, false);
    renderer.SetLineColor(TColorRGBA8{255, 255, 255, 255});
    renderer.SetFillColor(TColorRGBA8{255, 255, 255, 255});
    renderer.SetAntiAlias(AntiAlias);
    // Everything starts black, and only the polygon's interior is painted white.
    renderer.Clear(TColorRGBA8{0, 0, 0, 255});
    renderer.Polygon(moved);
    renderer.Detach();
  }
  FeatherSelectionMask(*mask, Feather);
  return mask;
}

TRect GetLassoMaskLocation(const TRect& Bounds, const TTesselBitmap& Mask) {
  return GetSelectionMaskArea(TPoint{Bounds.Left, Bounds.Top},
                              TSize{Bounds.Right - Bounds.Left, Bounds.Bottom - Bounds.Top}, Mask);
}

TToolResult TLassoToolCreate::Select(int32_t DocumentID, const std::vector<TPoint>& Points, const TRect& Bounds,
                                     TTesselSelectionAddMode Mode, uint8_t Feather, bool AntiAlias) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  // Bad input is rejected before the memory check, so an empty rectangle never reports
  // NotEnoughMemory.
  if (!data || !IsValid(Bounds)) return TToolResult::Invalid;
  // The estimate uses the Bounds area only, without the margin. The first factor is widened to 64
  // bits so that large rectangles cannot overflow a 32-bit product.
  const int64_t bytes = int64_t(Bounds.Right - Bounds.Left) * (Bounds.Bottom - Bounds.Top) *
                        ColorFormatBpp(data->ToColorFormat(TTesselColorFormat::Gray8));
  if (!IsMemoryOk(bytes, true)) return TToolResult::NotEnoughMemory;
  ApplyAndShow(*document, *data, "Lasso tool", THistoryEntryKind::LassoTool, [&] {
    data->Events()->Add(std::make_unique<TLassoToolCreateEventsItem>(Points, Mode, Feather, AntiAlias));
    InsideUpdate(*data->Data()->Selection(), [&] {
      std::unique_ptr<TTesselBitmap> mask =
          CreateLassoMask(Points, Bounds, data->ToColorFormat(TTesselColorFormat::Gray8), Feather, AntiAlias);
      // The mask is only lent by pointer and is freed when this lambda ends.
      data->Selection()->AddMask(GetLassoMaskLocation(Bounds, *mask), mask.get(), Mode, TSelectionTrimMode::Auto);
    });
    return true;
  });
  return TToolResult::Ok;
}

// --- Recording and replay ---

TLassoToolCreateEventsItem::TLassoToolCreateEventsItem(const std::vector<TPoint>& Points,
                                                       TTesselSelectionAddMode Mode, uint8_t Feather, bool AntiAlias)
    : FPoints(TEventsPointArrayHelper::Create(Points)), FMode(Mode), FFeather(Feather), FAntiAlias(AntiAlias) {}

// Restores the same values the default constructor gives.
void TLassoToolCreateEventsItem::Reset() {
  FPoints = TEventsPointArrayHelper::Create({});
  FMode = TTesselSelectionAddMode::Normal;
  FFeather = 0;
  FAntiAlias = false;
}

const TEventsPropertyTable& TLassoToolCreateEventsItem::PublishedProperties() {
  using K = TEventsPropertyKind;
  using T = TLassoToolCreateEventsItem;
  // Built once, on first use. The base item's properties come first, and the bool is published as
  // an enumeration.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Published<K::DynArray>("Points", &T::FPoints),
                                           Published<K::Enumeration>("Mode", &T::FMode),
                                           Published<K::Integer>("Feather", &T::FFeather),
                                           Published<K::Enumeration>("AntiAlias", &T::FAntiAlias)});
  return table;
}

void TLassoToolCreateEventsExecutor::Replay(TLassoToolCreateEventsItem& Item, int32_t DocumentID) {
  // Replay has no canvas to clip against, so the bounds come straight from the stored points.
  const std::vector<TPoint> points = TEventsPointArrayHelper::ToPoints(Item.FPoints);
  TLassoToolCreate(*this).Select(DocumentID, points, RectFromPoints(points), Item.FMode, Item.FFeather,
                                 Item.FAntiAlias);
}

}  // namespace velvorin
