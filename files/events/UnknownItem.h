#pragma once
// An events item the program cannot interpret: its kind is not registered, or its
// stored form does not fit the registered kind's properties. It keeps the item's ID
// and its stored bytes exactly, so a recording or a document passes it through open
// and save unchanged; no executor plays it.
#include <cstdint>
#include <vector>

#include "files/events/Factory.h"
#include "files/events/Item.h"

namespace velvorin {

class TUnknownEventsItem : public TEventsItemOf<TUnknownEventsItem> {
 public:
  TUnknownEventsItem() = default;
  TUnknownEventsItem(TEventsItemID ID, std::vector<uint8_t> Bytes) : FID(ID), FBytes(std::move(Bytes)) {}

  // The bytes stay as they are: they are what SaveTo gives back.
  void Reset() override {}
  // Writes the stored bytes as they were read.
  bool SaveTo(TStream* Stream) override;
  // Takes every byte from the position to the end as the stored form.
  bool LoadFrom(TStream* Stream) override;

  TEventsItemID ID() const { return FID; }
  void SetID(TEventsItemID Value) { FID = Value; }
  const std::vector<uint8_t>& Bytes() const { return FBytes; }

 private:
  TEventsItemID FID = EventsItemNoID;
  std::vector<uint8_t> FBytes;
};

// A copy of an item through its stored form, sharing nothing with it: an item of the
// same registered kind, or an unknown item with the same ID and bytes. Null when the
// item cannot be stored or read back.
std::unique_ptr<TEventsItem> CloneEventsItem(TEventsItem& Item);

}  // namespace velvorin
