#pragma once
// The ruler guides of an engine document: a plain list of orientations and pixel
// positions. It sends no notifications; the document reports guide changes itself.
#include <cstdint>
#include <vector>

#include "tessel/ThreadPersistent.h"

namespace velvorin {

enum class TTesselGuideOrientation : uint8_t { Vertical, Horizontal };

struct TTesselGuideItem {
  TTesselGuideOrientation Orientation = TTesselGuideOrientation::Vertical;
  int32_t Position = 0;  // pixel coordinate in the document
  friend bool operator==(const TTesselGuideItem&, const TTesselGuideItem&) = default;
};
static_assert(sizeof(TTesselGuideItem) == 8 && alignof(TTesselGuideItem) == 4);

class TTesselGuidesCollection : public TTesselPersistent {
 public:
  // Appends a guide; returns its index.
  int32_t Add(TTesselGuideOrientation Orientation, int32_t Position);
  // An Index outside the list raises std::out_of_range.
  const TTesselGuideItem& Items(int32_t Index) const;
  void SetItems(int32_t Index, const TTesselGuideItem& Value);
  // Nothing for an Index outside the list.
  void Delete(int32_t Index);
  void Clear() { FItems.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }

 private:
  void CheckIndex(int32_t Index) const;

  std::vector<TTesselGuideItem> FItems;
};

}  // namespace velvorin
