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
  static void ForEachTile(TManager* Manager, TOptions Options, TTesselParallelMode Mode,
                          const TTesselForEachTileProcedure& Proc) {
    if (Mode == TTesselParallelMode::MultiThreaded)
      ForEachTileMT(Manager, Options, Proc);
    else
      ForEachTileST(Manager, Options, Proc);
  }

  // Tile numbers in order on the calling thread.
  template <class TManager, class TOptions>
  static void ForEachTileST(TManager* Manager, TOptions Options, const TTesselForEachTileProcedure& Proc) {
    CheckOptions(Options);
    if (!Manager) return;
    const int64_t count = Manager->NrTiles();
    for (int64_t n = 0; n < count; ++n) DoTile(Manager, static_cast<int32_t>(n), Options, Proc);
  }

  // On the engine pool; a single tile runs on the calling thread.
  template <class TManager, class TOptions>
  static void ForEachTileMT(TManager* Manager, TOptions Options, const TTesselForEachTileProcedure& Proc) {
    CheckOptions(Options);
    if (!Manager) return;
    TesselThreadPool().ParallelFor(Manager->NrTiles(), [&](int64_t N) {
      DoTile(Manager, static_cast<int32_t>(N), Options, Proc);
    });
  }

  // Cuts Area into ClipSize pieces, rows top to bottom and each row left to right, the
  // last piece of a row or column cut to the area. Raises std::invalid_argument when a
  // side of ClipSize is not above 0.
  static void ForEachClip(const TRect& Area, TSize ClipSize, TTesselParallelMode Mode,
                          const TTesselForEachClipProcedure& Proc);
  static void ForEachClipST(const TRect& Area, TSize ClipSize, const TTesselForEachClipProcedure& Proc);
  static void ForEachClipMT(const TRect& Area, TSize ClipSize, const TTesselForEachClipProcedure& Proc);

 private:
  template <class TOptions>
  static void CheckOptions(TOptions Options) {
    if (Options == TOptions{}) throw std::invalid_argument("TTesselParallel.ForEachTile: no lock options");
  }

  template <class TManager, class TOptions>
  static void DoTile(TManager* Manager, int32_t TileNum, TOptions Options,
                     const TTesselForEachTileProcedure& Proc) {
    TTesselTile* tile = Manager->GetTile(TileNum, Options);
    if (!tile) return;
    // A raising Proc must not leave the tile locked for good.
    try {
      Proc(tile);
    } catch (...) {
      Manager->ReleaseTile(tile);
      throw;
    }
    Manager->ReleaseTile(tile);
  }
};

}  // namespace velvorin
