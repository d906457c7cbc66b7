#pragma once
// Records a stroke in the document's history. Before a dab overwrites a rectangle of the
// layer, every tile of it not yet captured is shared into a private tile manager (no
// pixel copy: the layer copies a shared tile before writing it); at the stroke's end
// the captured tiles and the union of the painted rectangles become one entry. When
// the layer may change size during the stroke, the whole layer is recorded up front.
// Otherwise a stroke costs only the tiles it touches: the capture manager starts
// without tiles and is made at the first capture, so opening and closing a stroke on
// a large layer does no work per tile of it.
#include <cstdint>
#include <string>
#include <vector>

#include "document/history/History.h"
#include "document/history/Item.h"  // THistoryTileManagerRef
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
  // The captured tiles; none before the first capture of a stroke in Partial mode.
  TTesselTileManager* PixelTiles() const { return FPixelTiles.Get(); }
  TTesselTileManager* ImpastoTiles() const { return FImpastoTiles.Get(); }
  const TRect& Extents() const { return FExtents; }

 private:
  void ReleaseManagers();
  // Shares the tiles of Area not captured yet into Capture, made on first use; Captured
  // holds a bit per tile position (set once captured), so a dab over tiles captured
  // before costs no tile lookup.
  static void Capture(THistoryTileManagerRef& Capture, std::vector<uint64_t>& Captured, TTesselBitmap* Source,
                      const TRect& Area);
  void PushHeader(THistoryItem* Item);

  TDocumentData* FDocument = nullptr;
  TPixelLayer* FLayer = nullptr;
  std::string FCaption;
  THistoryEntryKind FKind = THistoryEntryKind::Default;
  TPaintCoreUndoMode FMode = TPaintCoreUndoMode::Partial;
  THistoryTileManagerRef FPixelTiles;
  THistoryTileManagerRef FImpastoTiles;
  std::vector<uint64_t> FPixelCaptured;
  std::vector<uint64_t> FImpastoCaptured;
  TRect FExtents;
  bool FDrawToImpasto = false;
  bool FEnabled = true;
};

}  // namespace velvorin
