#pragma once
// Layer pixels in the undo history. Nothing is copied: a record keeps a tile manager
// whose tiles are shared with the layer's bitmap, and a restore maps them back;
// the tile engine copies a shared tile only when the layer writes it afterwards.
#include <compare>
#include <cstdint>
#include <map>

#include "document/history/Item.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

class TPixelLayer;
class TTesselBitmap;

enum class TPixelDataItemContent : uint8_t { Pixel, Impasto };
enum class TPixelDataItemRestoreMode : uint8_t { All, ValidOnly, Clear };

struct TPixelDataItem {
  TPixelDataItemContent Content = TPixelDataItemContent::Pixel;
  // All: every tile of Area (tiles never painted come back unpainted); ValidOnly: only Data's valid tiles; Clear: the bitmap was empty.
  TPixelDataItemRestoreMode RestoreMode = TPixelDataItemRestoreMode::All;
  TRect Area;  // bitmap coordinates
  int32_t Width = 0;
  int32_t Height = 0;
  TTesselColorFormat ColorFormat = TTesselColorFormat::None;
  THistoryTileManagerRef Data;
};

// Records are keyed by layer and content, so no number of layers can make two
// layers' records meet.
struct TPixelDataKey {
  int32_t LayerID = 0;
  TPixelDataItemContent Content = TPixelDataItemContent::Pixel;
  friend auto operator<=>(const TPixelDataKey&, const TPixelDataKey&) = default;
};

class THistoryItemPixelLayerDataData : public THistoryItemCustomData {
 public:
  using THistoryItemCustomData::THistoryItemCustomData;
  ~THistoryItemPixelLayerDataData() override { Clear(); }

  // The pixel bitmap and, when the layer has relief, the impasto bitmap.
  void Push(TPixelLayer* Layer);
  void Push(TPixelLayer* Layer, TPixelDataItemContent Content);
  void Push(TPixelLayer* Layer, const TRect& Area);
  // An empty Area means the whole bitmap. The first push of a layer and content stands.
  void Push(TPixelLayer* Layer, TPixelDataItemContent Content, const TRect& Area);
  // The paint engine's form: SrcData holds, marked valid, the tiles it saved before
  // painting over them; only those come back. Takes one more reference on SrcData.
  void Push(int32_t LayerID, TTesselTileManager* SrcData, TPixelDataItemContent Content, const TRect& Area);
  bool Contains(int32_t LayerID, TPixelDataItemContent Content) const;
  // The captured tiles (no reference taken), or null.
  TTesselTileManager* GetData(TPixelLayer* Layer, TPixelDataItemContent Content) const;
  // Puts one layer's captured bitmap back (the plug-in host's reset of a layer).
  void Restore(TDocumentData* Document, TPixelLayer* Layer, TPixelDataItemContent Content);

  bool GetHasData() const override { return !FItems.empty(); }
  void Clear() override { FItems.clear(); }
  void Restore(TDocumentData* Document, THistoryItem* Snapshot, TRestoreDirection Direction) override;
  size_t Count() const { return FItems.size(); }

 private:
  void Pop(TDocumentData& Document, const TPixelDataKey& Key, const TPixelDataItem& Item);

  std::map<TPixelDataKey, TPixelDataItem> FItems;
};

// The layer's bitmap of one content.
TTesselBitmap* LayerBitmap(TPixelLayer* Layer, TPixelDataItemContent Content);

}  // namespace velvorin
