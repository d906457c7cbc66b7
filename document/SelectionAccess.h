#pragma once
// The program's way to a document's active selection, the engine's grey mask placed
// at a float rectangle: create, release and combine masks, and map the selection onto
// layers and saved selections. Records nothing in the undo history.
#include <memory>

#include "document/Layer.h"
#include "document/Selections.h"
#include "tessel/Buffer.h"
#include "tessel/Document.h"
#include "tessel/Selection.h"

namespace velvorin {

enum class TSelectionTrimMode : uint8_t { Auto, Always, Never };

class TSelectionAccess {
 public:
  explicit TSelectionAccess(TTesselDocument* Document) : FDocument(Document) {}

  bool IsPresent() const { return FDocument->Selection()->Valid(); }
  const TFloatRect& Location() const { return FDocument->Selection()->Location(); }
  void SetLocation(const TFloatRect& Value) { FDocument->Selection()->SetLocation(Value); }
  TTesselBitmap* Mask() const { return FDocument->Selection()->Mask(); }

  void ReleaseMask();
  // Over the whole document; Value 32768 selects everything, 0 nothing.
  void CreateMask(TColorGray16 Value);
  void CreateMask(const TRect& Area, TColorGray16 Value);
  // Combines Data, which covers Area, into the selection, then trims as TrimMode says.
  void AddMask(const TRect& Area, TTesselBitmap* Data, TTesselSelectionAddMode Mode, TSelectionTrimMode TrimMode);

  // The part of the selection on the layer, in the layer's bitmap coordinates.
  TFloatRect LocationToLayer(const TPixelLayer* Layer) const;
  TRect LocationToSelectionItem(const TSelectionItem* Item) const;
  // The layer's pixels under the selection's bounding rectangle (transparent where
  // the layer does not reach), or null.
  std::unique_ptr<TTesselBuffer> GetSelectedData(const TPixelLayer* Layer) const;

 private:
  TTesselDocument* FDocument;
};

}  // namespace velvorin
