#pragma once
// Records a stroke in the document's history. Before a dab overwrites a rectangle of the
// layer, every tile of it not yet captured is shared into a private tile manager (no
// pixel copy: the layer copies a shared tile before writing it); at the stroke's end
// the captured tiles and the union of the painted rectangles become one entry. When
// the layer may change size during the stroke, the whole layer is recorded up front.
#include <cstdint>
#include <string>

#include "document/history/History.h"
#include "paintcore/Buffer.h"
#include "tessel/Types.h"

namespace velvorin {

class TDocumentData;
class TPixelLayer;
class TPaintCorePaintData;
class TTesselTileManager;
class TTesselBitmap;

enum class TPaintCoreUndoMode : uint8_t { Full, Partial };

class TPaintCoreUndo {
 public:
  TPaintCoreUndo() = default;
  ~TPaintCoreUndo();
  TPaintCoreUndo(const TPaintCoreUndo&) = delete;
  TPaintCoreUndo& operator=(const TPaintCoreUndo&) = delete;

  void Setup(TPaintCorePaintData* PaintData);
  void Add();
  // Area in layer pixels, right and bottom exclusive.
  void Update(const TRect& Area);
  void Commit();
  // The layer's pixels of Area as they were before the stroke; the caller frees it.
  TPaintCoreBuffer ReadPixelData(const TRect& Area) const;

  TPaintCoreUndoMode Mode() const { return FMode; }
  TTesselTileManager* PixelTiles() const { return FPixelTiles; }
  TTesselTileManager* ImpastoTiles() const { return FImpastoTiles; }
  const TRect& Extents() const { return FExtents; }

 private:
  void ReleaseManagers();
  static void Capture(TTesselTileManager* Capture, TTesselBitmap* Source, const TRect& Area);
  void PushHeader(THistoryItem* Item);

  TDocumentData* FDocument = nullptr;
  TPixelLayer* FLayer = nullptr;
  std::string FCaption;
  THistoryEntryKind FKind = THistoryEntryKind::Default;
  TPaintCoreUndoMode FMode = TPaintCoreUndoMode::Partial;
  TTesselTileManager* FPixelTiles = nullptr;
  TTesselTileManager* FImpastoTiles = nullptr;
  TRect FExtents;
  bool FDrawToImpasto = false;
  bool FEnabled = true;
};

}  // namespace velvorin
