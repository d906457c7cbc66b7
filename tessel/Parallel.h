#pragma once
// Loops over the tiles of a tile manager or over fixed-size pieces (clips) of a
// rectangle, run on the calling thread or spread over the engine pool according to a
// parallel-mode setting.
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "tessel/Configuration.h"
#include "tessel/ThreadPool.h"
#include "tessel/Tile.h"
#include "tessel/Types.h"

namespace velvorin {

using TTesselForEachTileProcedure = std::function<void(TTesselTile* tile)>;
using TTesselForEachClipProcedure = std::function<void(const TRect& clip)>;

class TTesselParallel {
 public:
  // The tile loops take any tile manager with NrTiles(), GetTile(TileNum, Options)
  // and ReleaseTile(Tile). Options must contain Read or Write: the tile is locked for
  // Proc and released after it, also when Proc raises. Empty options raise
  // std::invalid_argument: a tile taken without a lock must not be released.
  template <class TManager, class TOptions>
  static void ForEachTile(TManager* manager, TOptions options, TTesselParallelMode mode,
                          const TTesselForEachTileProcedure& proc) {
    if (mode == TTesselParallelMode::MultiThreaded)
      ForEachTileMT(manager, options, proc);
    else
      ForEachTileST(manager, options, proc);
  }

  // Tile numbers in order on the calling thread.
  template <class TManager, class TOptions>
  static void ForEachTileST(TManager* manager, TOptions options, const TTesselForEachTileProcedure& proc) {
    CheckOptions(options);
    if (!manager) return;
    const int64_t count = manager->NrTiles();
    for (int64_t n = 0; n < count; ++n) DoTile(manager, static_cast<int32_t>(n), options, proc);
  }

  // On the engine pool; a single tile runs on the calling thread.
  template <class TManager, class TOptions>
  static void ForEachTileMT(TManager* manager, TOptions options, const TTesselForEachTileProcedure& proc) {
    CheckOptions(options);
    if (!manager) return;
    TesselThreadPool().ParallelFor(manager->NrTiles(), [&](int64_t n) {
      DoTile(manager, static_cast<int32_t>(n), options, proc);
    });
  }

  // Cuts Area into ClipSize pieces, rows top to bottom and each row left to right, the
  // last piece of a row or column cut to the area. Raises std::invalid_argument when a
  // side of ClipSize is not above 0.
  static void ForEachClip(const TRect& area, TSize clipSize, TTesselParallelMode mode,
                          const TTesselForEachClipProcedure& proc);
  static void ForEachClipST(const TRect& area, TSize clipSize, const TTesselForEachClipProcedure& proc);
  static void ForEachClipMT(const TRect& area, TSize clipSize, const TTesselForEachClipProcedure& proc);

 private:
  template <class TOptions>
  static void CheckOptions(TOptions options) {
    if (options == TOptions{}) throw std::invalid_argument("TTesselParallel.ForEachTile: no lock options");
  }

  template <class TManager, class TOptions>
  static void DoTile(TManager* manager, int32_t tileNum, TOptions options,
                     const TTesselForEachTileProcedure& proc) {
    TTesselTile* tile = manager->GetTile(tileNum, options);
    if (!tile) return;
    // A raising Proc must not leave the tile locked for good.
    try {
      proc(tile);
    } catch (...) {
      manager->ReleaseTile(tile);
      throw;
    }
    manager->ReleaseTile(tile);
  }
};

}  // namespace velvorin
