#pragma once
// Per layer: name, style, locking, colour tag, visibility, group link, options,
// blend mode, opacity, location and the pixel bitmap's fill colour.
#include <cstdint>
#include <map>
#include <string>

#include "document/Layer.h"
#include "document/history/Item.h"
#include "tessel/Bitmap.h"

namespace velvorin {

struct TPixelPropertiesDataItem {
  std::string Name;
  TLayerStyle Style = TLayerStyle::Pixel;
  TLayerLocking Locking;
  TLayerColor Color;
  bool Visible = true;
  int32_t MasterID = -1;  // the group the layer is linked into, -1 for none
  TLayerOptions Options;
  TTesselBlendMode BlendMode = TTesselBlendMode::Blend;
  uint8_t Opacity = 100;
  TFloatRect Location;
  bool HasFillColor = false;
  TColorRGBA16 FillColor{};
};

class THistoryItemLayerPropertiesData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TPixelLayer* Layer);
  bool Contains(int32_t LayerID) const { return FItems.count(LayerID) != 0; }

  bool GetHasData() const override { return !FItems.empty(); }
  void Clear() override { FItems.clear(); }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  void Pop(TDocumentData& Document, int32_t LayerID, const TPixelPropertiesDataItem& Item);

  std::map<int32_t, TPixelPropertiesDataItem> FItems;
};

}  // namespace velvorin
