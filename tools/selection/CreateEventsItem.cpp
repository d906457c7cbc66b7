#include "tools/selection/CreateEventsItem.h"

#include "files/events/Factory.h"
#include "tools/EventsItem.h"
#include "tools/BaseHelper.h"

namespace velvorin {

TSelectionToolCreateEventsItem::TSelectionToolCreateEventsItem(const TPoint& Pos, const TSize& Size,
                                                               TSelectionToolShape Shape,
                                                               TTesselSelectionAddMode Mode, uint8_t Feather,
                                                               bool AntiAlias)
    : FPos(TEventsPointHelper::Create(Pos)),
      FSize(TEventsSizeHelper::Create(Size)),
      FShape(Shape),
      FMode(Mode),
      FFeather(Feather),
      FAntiAlias(AntiAlias) {}

void TSelectionToolCreateEventsItem::Reset() {
  FPos = TEventsPointHelper::Create(TPoint{0, 0});
  FSize = TEventsSizeHelper::Create(TSize{0, 0});
  FShape = TSelectionToolShape::Rectangle;
  FMode = TTesselSelectionAddMode::Normal;
  FFeather = 0;
  FAntiAlias = false;
}

const TEventsPropertyTable& TSelectionToolCreateEventsItem::PublishedProperties() {
  using K = TEventsPropertyKind;
  using T = TSelectionToolCreateEventsItem;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Published<K::DynArray>("Pos", &T::FPos),
                                           Published<K::DynArray>("Size", &T::FSize),
                                           Published<K::Enumeration>("Shape", &T::FShape),
                                           Published<K::Enumeration>("Mode", &T::FMode),
                                           Published<K::Integer>("Feather", &T::FFeather),
                                           Published<K::Enumeration>("AntiAlias", &T::FAntiAlias)});
  return table;
}

TSelectionToolCreateEventsExecutor::TSelectionToolCreateEventsExecutor(std::shared_ptr<IDocuments> Documents,
                                                                       std::shared_ptr<ICheck> Check,
                                                                       std::shared_ptr<IProgress> Progress,
                                                                       std::shared_ptr<ILocalization> Localization,
                                                                       std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)) {}

bool TSelectionToolCreateEventsExecutor::CanExecute(TEventsItem* Item) {
  return dynamic_cast<TSelectionToolCreateEventsItem*>(Item) != nullptr;
}

bool TSelectionToolCreateEventsExecutor::Execute(TEventsItem* Item) {
  auto* item = AcceptToolEventsItem<TSelectionToolCreateEventsItem, TSelectionToolCreateEventsExecutor>(Item);
  if (!item) return false;
  const int32_t id = GetActiveDocumentID(*FDocuments);
  if (!GetDocumentData(*FDocuments, id)) return false;
  TSelectionToolCreate worker(FDocuments, FCheck, FProgress, FLocalization, FFrames);
  worker.Select(id, TEventsPointHelper::ToPoint(item->FPos), TEventsSizeHelper::ToSize(item->FSize), item->FShape,
                item->FMode, item->FFeather, item->FAntiAlias);
  return true;
}

}  // namespace velvorin
