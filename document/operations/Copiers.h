#pragma once
// Copies parts of one document into another (or the same) document: one layer with
// its pixels, relief, text and group members; one saved selection or its mask; or a
// whole new document with chosen contents, optionally flattened. Pixels are shared
// copy-on-write wherever the formats agree. Nothing is recorded in the history.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/EnumSet.h"
#include "tessel/Bitmap.h"

namespace velvorin {

class TDocumentData;
class TPixelLayer;

enum class TLayerCopierOption : uint8_t { CopyProperties, ConvertBackground };
using TLayerCopierOptions = TEnumSet<TLayerCopierOption>;

enum class TDocumentCopierContent : uint8_t { Layer, Impasto, Grid, Selections, Events };
using TDocumentCopierContents = TEnumSet<TDocumentCopierContent>;

class TLayerCopier {
 public:
  // Document: the destination.
  explicit TLayerCopier(TDocumentData* Document) : FDocument(Document) {}
  // The destination stack index of the copy (directly above SrcIndex in the same document).
  int32_t CopyFrom(TDocumentData* SrcDocument, int32_t SrcIndex, const std::string& NewName,
                   TLayerCopierOptions Options);

 private:
  int32_t CopyPixel(TPixelLayer& Source, int32_t SrcIndex, const std::string& NewName, TLayerCopierOptions Options);
  int32_t CopyText(TPixelLayer& Source, int32_t SrcIndex, const std::string& NewName, TLayerCopierOptions Options);
  int32_t CopyGroup(TDocumentData* SrcDocument, TPixelLayer& Source, int32_t SrcIndex, const std::string& NewName,
                    TLayerCopierOptions Options);

  TDocumentData* FDocument;
};

class TSelectionCopier {
 public:
  // Document: the destination.
  explicit TSelectionCopier(TDocumentData* Document) : FDocument(Document) {}
  // The index of the new saved selection, which becomes active.
  int32_t CopyFrom(TDocumentData* SrcDocument, int32_t SrcIndex, const std::string& NewName, bool Invert);
  // The mask of saved selection Index written into Dst in Dst's format; false for
  // another size.
  bool CopyTo(TTesselBitmap* Dst, int32_t Index, bool Invert);

 private:
  TDocumentData* FDocument;
};

class TDocumentDataCopier {
 public:
  // Document: the source.
  explicit TDocumentDataCopier(TDocumentData* Document) : FDocument(Document) {}
  // A new document owned by the caller; the source is unchanged.
  std::unique_ptr<TDocumentData> CopyTo(const std::string& Name, TDocumentCopierContents Contents,
                                        const std::string& UndoCaption, bool Flatten, const std::string& FlattenName,
                                        uint8_t FlattenOpacity);

 private:
  void CopyLayers(TDocumentData& Target);
  void CopyFlattened(TDocumentData& Target, const std::string& FlattenName, uint8_t FlattenOpacity);
  void CopyImpasto(TDocumentData& Target);
  void CopyGrid(TDocumentData& Target);
  void CopySelections(TDocumentData& Target);
  void CopyEvents(TDocumentData& Target);

  TDocumentData* FDocument;
};

}  // namespace velvorin
