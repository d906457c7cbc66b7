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
  const int32_t m = SelectionMaskMargin(Feather);
  auto mask = std::make_unique<TTesselBitmap>();
  mask->SetSize(Bounds.Right - Bounds.Left + 2 * m, Bounds.Bottom - Bounds.Top + 2 * m, Format);
  std::vector<TPoint> moved;
  moved.reserve(Points.size());
  for (const TPoint& p : Points) moved.push_back(TPoint{p.X + m - Bounds.Left, p.Y + m - Bounds.Top});
  {
    TVectorShapeRenderer renderer(TVectorShapeRendererMode::FillOnly);
    renderer.Attach(mask.get(), TRect{0, 0, mask->Width(), mask->Height()}, false);
    renderer.SetLineColor(TColorRGBA8{255, 255, 255, 255});
    renderer.SetFillColor(TColorRGBA8{255, 255, 255, 255});
    renderer.SetAntiAlias(AntiAlias);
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

TLassoToolCreate::TLassoToolCreate(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                   std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                                   std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)) {}

TToolResult TLassoToolCreate::Select(int32_t DocumentID, const std::vector<TPoint>& Points, const TRect& Bounds,
                                     TTesselSelectionAddMode Mode, uint8_t Feather, bool AntiAlias) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  if (!data || !IsValid(Bounds)) return TToolResult::Invalid;
  const int64_t bytes = int64_t(Bounds.Right - Bounds.Left) * (Bounds.Bottom - Bounds.Top) *
                        ColorFormatBpp(data->ToColorFormat(TTesselColorFormat::Gray8));
  if (!FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes) || !FCheck->IsMemoryOk(TCheckMemory::Physical, bytes))
    return TToolResult::NotEnoughMemory;
  const bool applied =
      ApplySelectionStep(*data, *FProgress, *FLocalization, "Lasso tool", THistoryEntryKind::LassoTool, [&] {
        data->Events()->Add(std::make_unique<TLassoToolCreateEventsItem>(Points, Mode, Feather, AntiAlias));
        InsideUpdate(*data->Data()->Selection(), [&] {
          std::unique_ptr<TTesselBitmap> mask =
              CreateLassoMask(Points, Bounds, data->ToColorFormat(TTesselColorFormat::Gray8), Feather, AntiAlias);
          data->Selection()->AddMask(GetLassoMaskLocation(Bounds, *mask), mask.get(), Mode, TSelectionTrimMode::Auto);
        });
        return true;
      });
  if (applied) Synchronize([&] { UpdateSelectionFrames(*document, *FFrames); });
  return TToolResult::Ok;
}

// --- Recording and replay ---

TLassoToolCreateEventsItem::TLassoToolCreateEventsItem(const std::vector<TPoint>& Points,
                                                       TTesselSelectionAddMode Mode, uint8_t Feather, bool AntiAlias)
    : FPoints(TEventsPointArrayHelper::Create(Points)), FMode(Mode), FFeather(Feather), FAntiAlias(AntiAlias) {}

void TLassoToolCreateEventsItem::Reset() {
  FPoints = TEventsPointArrayHelper::Create({});
  FMode = TTesselSelectionAddMode::Normal;
  FFeather = 0;
  FAntiAlias = false;
}

const TEventsPropertyTable& TLassoToolCreateEventsItem::PublishedProperties() {
  using K = TEventsPropertyKind;
  using T = TLassoToolCreateEventsItem;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Published<K::DynArray>("Points", &T::FPoints),
                                           Published<K::Enumeration>("Mode", &T::FMode),
                                           Published<K::Integer>("Feather", &T::FFeather),
                                           Published<K::Enumeration>("AntiAlias", &T::FAntiAlias)});
  return table;
}

TLassoToolCreateEventsExecutor::TLassoToolCreateEventsExecutor(std::shared_ptr<IDocuments> Documents,
                                                               std::shared_ptr<ICheck> Check,
                                                               std::shared_ptr<IProgress> Progress,
                                                               std::shared_ptr<ILocalization> Localization,
                                                               std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)) {}

bool TLassoToolCreateEventsExecutor::CanExecute(TEventsItem* Item) {
  return dynamic_cast<TLassoToolCreateEventsItem*>(Item) != nullptr;
}

bool TLassoToolCreateEventsExecutor::Execute(TEventsItem* Item) {
  auto* item = AcceptToolEventsItem<TLassoToolCreateEventsItem, TLassoToolCreateEventsExecutor>(Item);
  if (!item) return false;
  const int32_t id = GetActiveDocumentID(*FDocuments);
  if (!GetDocumentData(*FDocuments, id)) return false;
  const std::vector<TPoint> points = TEventsPointArrayHelper::ToPoints(item->FPoints);
  TLassoToolCreate(FDocuments, FCheck, FProgress, FLocalization, FFrames)
      .Select(id, points, RectFromPoints(points), item->FMode, item->FFeather, item->FAntiAlias);
  return true;
}

}  // namespace velvorin
