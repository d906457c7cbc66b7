/*
 * Each class publishes its fields through a static property table extending the base item's table,
 * and Reset restores its defaults. RegisterRecordingItems must run before items are read, written
 * or converted by ID. NewDocumentItem and FillRectItem build items with their fields already set.
 */
#pragma once
// Small recordable operations for the tests of recordings, documents and playback: a
// new-document item (ID 1000, which recordings must start with) and a rectangle fill
// of one layer (ID 2000) that an executor can replay exactly.
#include <cstdint>
#include <string>

#include "files/events/Factory.h"
#include "files/events/Item.h"

namespace velvorin::recording_testing {

using K = TEventsPropertyKind;

class TNewDocumentTestItem : public TEventsItemOf<TNewDocumentTestItem> {
 public:
  std::string FName;
  int32_t FWidth = 0;
  int32_t FHeight = 0;

  static const TEventsPropertyTable& PublishedProperties() {
    using T = TNewDocumentTestItem;
    // Built once, on the first call, on top of the base item's published properties.
    static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                            {Published<K::UnicodeString>("Name", &T::FName),
                                             Published<K::Integer>("Width", &T::FWidth),
                                             Published<K::Integer>("Height", &T::FHeight)});
    return table;
  }
  void Reset() override {
    FName.clear();
    FWidth = FHeight = 0;
  }
};

class TFillRectTestItem : public TEventsItemOf<TFillRectTestItem> {
 public:
  int32_t FLayerIndex = 0;
  TEventsRect FRect;
  uint32_t FColor = 0;
  // The saver in RecordingTest resolves this paper GUID into an embedded preset item.
  TEventsGUID FPaper;

  static const TEventsPropertyTable& PublishedProperties() {
    using T = TFillRectTestItem;
    static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                            {Published<K::Integer>("LayerIndex", &T::FLayerIndex),
                                             Published<K::DynArray>("Rect", &T::FRect),
                                             Published<K::Integer>("Color", &T::FColor),
                                             Published<K::DynArray>("Paper", &T::FPaper)});
    return table;
  }
  void Reset() override {
    FLayerIndex = 0;
    FRect = TEventsRect();
    FColor = 0;
    FPaper = TEventsGUID();
  }
};

inline constexpr TEventsItemID NewDocumentTestID = 1000;
inline constexpr TEventsItemID FillRectTestID = 2000;

inline void RegisterRecordingItems() {
  // The function-local static runs the registrations only on the first call, so every fixture may
  // call this from SetUp.
  static const bool once = [] {
    RegisterEventsItem<TNewDocumentTestItem>(NewDocumentTestID);
    RegisterEventsItem<TFillRectTestItem>(FillRectTestID);
    return true;
  }();
  (void)once;
}

inline std::unique_ptr<TEventsItem> NewDocumentItem(const std::string& Name, int32_t Width, int32_t Height) {
  auto item = TNewDocumentTestItem::Create();
  item->FName = Name;
  item->FWidth = Width;
  item->FHeight = Height;
  return item;
}

inline std::unique_ptr<TEventsItem> FillRectItem(int32_t Layer, const TRect& Rect, uint32_t Color) {
  auto item = TFillRectTestItem::Create();
  item->FLayerIndex = Layer;
  // The rectangle is stored through TEventsRectHelper, and tests turn it back with
  // TEventsRectHelper::ToRect.
  item->FRect = TEventsRectHelper::Create(Rect);
  item->FColor = Color;
  return item;
}

}  // namespace velvorin::recording_testing
