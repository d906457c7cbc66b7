#pragma once
// The clone source of a stroke: the source layer, the fixed displacement from the
// painted buffer to it, and the two pixel getters through which the clone method and
// clone colouring read it. The painting tools translate positions to the source for
// their crosshair from another thread while a stroke runs, so the mapping they read is
// published as one record under its own small lock.
#include <cstdint>
#include <mutex>

#include "document/history/Item.h"  // THistoryTileManagerRef
#include "paintcore/PaintPoint.h"
#include "paintcore/PaintSession.h"
#include "paintcore/Types.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

class TPixelLayer;
class TTesselTileManager;
struct TTesselTile;

class TPaintCoreClone {
 public:
  // The "not set" value of a clone destination, and the answer of TranslateToSource
  // when nothing is cloned.
  static constexpr int32_t NotSet = 2147483647;

  TPaintCoreClone() = default;
  ~TPaintCoreClone();
  TPaintCoreClone(const TPaintCoreClone&) = delete;
  TPaintCoreClone& operator=(const TPaintCoreClone&) = delete;

  // The stroke's thread, under the painting lock.
  void Setup(const TPaintCorePaintSession& PaintSession, const TPaintCorePaintPoint& StartPoint);
  // The stroke's thread, under the painting lock.
  void Clear();
  // Any thread: the source-layer position of the painted buffer's (X, Y) under the
  // colour clone mode; (NotSet, NotSet) while nothing is cloned.
  TPoint TranslateToSource(int32_t X, int32_t Y) const;

  // The stroke's thread. Color receives the source pixel; False (Color untouched) where
  // the source-area-only mode finds no source pixel.
  bool GetPixelRGBA(int32_t X, int32_t Y, TColorRGBA16& Color) const;
  // The stroke's thread. Color comes in holding a base colour and goes out with the
  // source composited over it.
  bool GetPixelRGB(int32_t X, int32_t Y, TColorRGB16& Color) const;

  // Whether the stroke of Session clones: the brush asks for clone colouring or the
  // method is the clone method.
  static bool IsCloningActive(const TPaintCorePaintSession& Session);
  TPixelLayer* SourceLayer() const { return FSrcLayer; }
  const TPoint& SourceOffset() const { return FMapping.SrcOffset; }
  const TPoint& DestinationOffset() const { return FMapping.DstOffset; }

  // Keeps the last source tile locked between reads for the scope's lifetime: one dab
  // reads many pixels of few tiles. The stroke's thread.
  class TReadScope {
   public:
    explicit TReadScope(const TPaintCoreClone& Clone);
    ~TReadScope();
    TReadScope(const TReadScope&) = delete;
    TReadScope& operator=(const TReadScope&) = delete;

   private:
    const TPaintCoreClone& FClone;
  };

 private:
  // Everything a position needs to be mapped to the source.
  struct TMapping {
    bool Active = false;
    TPoint SrcOffset;
    TPoint DstOffset;
    TPoint Source;
    TPoint Destination;
    int32_t Width = 0;
    int32_t Height = 0;
    TPaintCoreCloneMode ColorMode = TPaintCoreCloneMode::SourceAreaOnly;
  };
  // False when the source-area-only mode leaves the source; 64-bit, so hostile offsets
  // cannot wrap.
  static bool MapToSource(const TMapping& Mapping, TPaintCoreCloneMode Mode, int32_t X, int32_t Y, int64_t& SX,
                          int64_t& SY);
  static bool IsKnownMode(TPaintCoreCloneMode Mode);
  // The source pixel at a mapped position; null where the source has no tile.
  const uint8_t* SourcePixel(int64_t X, int64_t Y) const;
  void ReleaseCachedTile() const;
  void Publish();

  TPaintCorePaintSession FPaintSession;
  TPixelLayer* FSrcLayer = nullptr;
  // The source tiles read: the layer's own when it belongs to the painted document
  // (nothing else writes it during the stroke), otherwise a snapshot sharing its tiles
  // from the stroke's start, so another document's operation cannot change them under
  // the reads.
  TTesselTileManager* FSrcTiles = nullptr;
  THistoryTileManagerRef FSnapshot;
  TTesselColorFormat FSrcFormat = TTesselColorFormat::None;
  TMapping FMapping;
  // Unset getters raise, as before Setup chose them.
  bool FHasRGBGetter = false;
  bool FHasRGBAGetter = false;
  TPaintCoreCloneMode FRGBMode = TPaintCoreCloneMode::SourceAreaOnly;
  TPaintCoreCloneMode FRGBAMode = TPaintCoreCloneMode::SourceAreaOnly;
  // The tile of the last read, kept locked inside a read scope.
  mutable TTesselTile* FCachedTile = nullptr;
  mutable int32_t FCachedTileNum = -1;
  mutable bool FCaching = false;
  // What TranslateToSource reads from other threads.
  mutable std::mutex FPublishedLock;
  TMapping FPublished;
};

}  // namespace velvorin
