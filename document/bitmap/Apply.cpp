/*
 * Runs the engine's Merge line compositor from the relief's format into the bitmap's format for
 * each colour tile, in parallel. Data is passed through to the compositor, and progress advances
 * one step per tile.
 */
#include "document/bitmap/Apply.h"

#include "tessel/Composite.h"
#include "tessel/Parallel.h"
#include "tessel/TileManager.h"

namespace velvorin {

bool TBitmapApply::ApplyImpasto(TTesselBitmap& Bitmap, TTesselBitmap& Impasto, TTesselImpasto* Data,
                                const TProcessProgressEvent& OnProgress) {
  if (Bitmap.Empty() || Impasto.Empty() || !Data) return false;
  if (Bitmap.Width() != Impasto.Width() || Bitmap.Height() != Impasto.Height()) return false;
  InsideUpdate(Bitmap, [&] {
    TTesselTileManager* colours = Bitmap.TileManager();
    TTesselTileManager* relief = Impasto.TileManager();
    TProcessProgress progress;
    progress.Init(relief->NrTiles());
    progress.OnPercentChanged = OnProgress;
    // The impasto data goes in as the compositor's last argument on each call, so the shading
    // follows its settings.
    const TLineCombineEvent shade =
        CompositeLineProcs(Impasto.ColorFormat(), Bitmap.ColorFormat(), TTesselBlendMode::Merge);
    TTesselParallel::ForEachTileMT(colours, TileOptionsReadWrite, [&](TTesselTile* Tile) {
      int32_t col, row;
      colours->GetTileColRow(Tile, col, row);
      // Relief tiles are matched by column and row; where none exists, the colour tile is left as
      // it was but still counted for progress.
      TTesselTile* reliefTile = relief->GetTileAt(col, row, TileOptionsRead);
      if (reliefTile) {
        // The relief lock is released before the exception is rethrown, so a failing tile does not
        // keep it locked.
        try {
          if (reliefTile->Data && Tile->Data)
            shade(reliefTile->Data, Tile->Data, uint32_t(Tile->Width) * Tile->Height, 0, Data);
        } catch (...) {
          relief->ReleaseTile(reliefTile);
          throw;
        }
        relief->ReleaseTile(reliefTile);
      }
      progress.Step();
    });
  });
  return true;
}

}  // namespace velvorin
