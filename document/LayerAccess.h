#pragma once
// The document's layer list as the program sees it: the active layer, lookups by
// stack index and ID, counts by kind, creation of background, pixel, text and group
// layers in the right place and deletion under the group rules. Records nothing in
// the undo history.
#include <cstdint>
#include <string>

#include "document/Layer.h"
#include "document/Statistics.h"
#include "services/Log.h"
#include "tessel/Document.h"

namespace velvorin {

enum class TLayerCountType : uint8_t { PixelLayer, TextLayer, GroupLayer, GroupedLayer, NotGroupedLayer, ImpastoLayer };

class TLayerAccess {
 public:
  TLayerAccess(TTesselDocument* Document, TDocumentDataStatistics* Statistics)
      : FDocument(Document), FStatistics(Statistics) {}

  int32_t Count() const;
  int32_t Count(TLayerCountType LayerType) const;
  // Null outside 0..Count - 1.
  TPixelLayer* GetLayer(int32_t Index) const;
  int32_t IndexOf(int32_t LayerID) const;
  TPixelLayer* GetByID(int32_t LayerID) const;
  bool HasBackground() const;
  bool HasImpasto() const;

  // Null without layers or while the active index points past the top.
  TPixelLayer* Active() const;
  void SetActive(TPixelLayer* Value);
  int32_t ActiveIndex() const { return FDocument->ActiveLayer(); }
  // Out of range becomes the top layer (-1 without layers).
  void SetActiveIndex(int32_t Value);

  // A background at index 0 in the document's size. A document holds at most one:
  // False when it has one already.
  bool NewBackground(const std::string& Name, const TColorRGB8& Content, const TLayerColor& Color);
  bool NewPixel(const std::string& Name, int32_t Width, int32_t Height, TTesselColorFormat Format,
                const TColorRGBA8& Content, uint8_t Opacity, const TLayerColor& Color, TTesselBlendMode BlendMode,
                bool Group, int32_t Index);
  bool NewText(const std::string& Name, uint8_t Opacity, const TLayerColor& Color, TTesselBlendMode BlendMode,
               bool Group, int32_t Index);
  bool NewGroup(const std::string& Name, const TLayerColor& Color, bool Group, int32_t Index);
  // The stack index the deleted layer had, or Index when nothing was deleted.
  int32_t Delete(int32_t Index, bool DeleteGrouped);

 private:
  using Log = TLog<TLayerAccess>;
  // The group a new layer joins (none without Group); may move Index.
  TGroupLayer* TargetGroup(bool Group, int32_t& Index) const;

  TTesselDocument* FDocument;
  TDocumentDataStatistics* FStatistics;
};

}  // namespace velvorin
