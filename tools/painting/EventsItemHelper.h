#pragma once
// Collects the samples a stroke gives the paint engine, on the processing thread, and
// hands the finished events item to the stroke's document when the Stop sample comes.
#include <memory>
#include <stdexcept>
#include <vector>

#include "document/DocumentData.h"
#include "files/events/Events.h"
#include "paintcore/PaintInput.h"
#include "paintcore/PaintSettings.h"

namespace velvorin {

template <class T>
class TPaintingToolEventsItemHelper {
 public:
  virtual ~TPaintingToolEventsItemHelper() = default;

  // A new item begins with the Start sample; an item not handed over is dropped.
  void Init(const TPaintCorePaintSettings& Settings, const TPaintCorePaintInput& StartPoint) {
    FDocument = Settings.Document;
    FPoints.clear();
    FEventsItem = CreateEventsItem(Settings);
    Insert(StartPoint);
  }
  void Insert(const TPaintCorePaintInput& Point) { FPoints.push_back(Point); }
  // Records the Stop sample and gives the item to the document's event list. Raises
  // std::logic_error "Events item was already added" without a stroke begun since the
  // last hand-over.
  void Add(const TPaintCorePaintInput& StopPoint) {
    Insert(StopPoint);
    if (!FEventsItem) throw std::logic_error("Events item was already added");
    FEventsItem->Update(FPoints);
    TDocumentData* document = FDocument;
    std::unique_ptr<T> item = std::move(FEventsItem);
    FDocument = nullptr;
    FPoints.clear();
    if (document && document->Events()) document->Events()->Add(std::move(item));
  }
  const std::vector<TPaintCorePaintInput>& Points() const { return FPoints; }

 protected:
  virtual std::unique_ptr<T> CreateEventsItem(const TPaintCorePaintSettings& Settings) = 0;

 private:
  TDocumentData* FDocument = nullptr;
  std::vector<TPaintCorePaintInput> FPoints;
  std::unique_ptr<T> FEventsItem;
};

}  // namespace velvorin
