#pragma once
// Per text layer: the font, text lines, alignment and displacement.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "document/Layer.h"
#include "document/history/Item.h"

namespace velvorin {

enum class TTextDataItemOption : uint8_t { RenderOnPop };
using TTextDataItemOptions = TEnumSet<TTextDataItemOption>;

struct TTextDataItem {
  TTextDataItemOptions Options;
  std::string FontName;
  int32_t FontSize = 0;
  TLayerFontStyle FontStyle = TLayerFontStyle::Regular;
  TLayerFontOptions FontOptions;
  TColorRGB8 FontColor{};
  int32_t FontLeading = 0;
  int32_t FontTracking = 0;
  std::vector<std::string> TextData;
  TLayerTextAlignment TextAlignment = TLayerTextAlignment::Left;
  int32_t Displacement = 0;
};

class THistoryItemTextLayerDataData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;

  void Push(TPixelLayer* Layer) { Push(Layer, {}); }
  // RenderOnPop: the pop renders the text again (otherwise the pixels come back
  // through PixelLayerData of the same step).
  void Push(TPixelLayer* Layer, TTextDataItemOptions Options);
  bool Contains(int32_t LayerID) const { return FItems.count(LayerID) != 0; }

  bool GetHasData() const override { return !FItems.empty(); }
  void Clear() override { FItems.clear(); }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;

 private:
  std::map<int32_t, TTextDataItem> FItems;
};

}  // namespace velvorin
