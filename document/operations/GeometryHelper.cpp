#include "document/operations/GeometryHelper.h"

#include <algorithm>
#include <vector>

#include "tessel/TileManager.h"

namespace velvorin {

void AdjustDocumentSize(TDocumentData& Document, int32_t Width, int32_t Height) {
  TTesselDocument& data = *Document.Data();
  InsideUpdate(data, [&] { data.Adjust(Width, Height, data.DPI(), data.ColorMode()); });
}

void AdjustDocumentMode(TDocumentData& Document, TTesselColorMode Mode) {
  TTesselDocument& data = *Document.Data();
  InsideUpdate(data, [&] { data.Adjust(data.Width(), data.Height(), data.DPI(), Mode); });
}

std::unique_ptr<TTesselBitmap> TemporaryCopy(TTesselBitmap& Bitmap) {
  auto copy = std::make_unique<TTesselBitmap>();
  copy->SetFillColor(Bitmap.FillColor());
  copy->SetSize(Bitmap.Width(), Bitmap.Height(), Bitmap.ColorFormat());
  // Only written tiles are shared: the others read the same fill colour in the copy,
  // and reading them from the original would fill (and allocate) them there.
  if (copy->TileManager() && Bitmap.TileManager())
    copy->TileManager()->MapTiles(Bitmap.TileManager(), 0, 0, Bitmap.Width(), Bitmap.Height(), true);
  return copy;
}

namespace {

// Which tiles of Manager were ever written, taken before reading any: a read fills
// the tiles it touches.
class TWrittenTiles {
 public:
  explicit TWrittenTiles(TTesselTileManager& Manager) : FColumns(Manager.NrTileCols()), FWritten(size_t(Manager.NrTiles())) {
    for (int32_t n = 0; n < Manager.NrTiles(); ++n) {
      TTesselTile* tile = Manager.GetTile(n, 0);
      FWritten[size_t(n)] = tile && tile->Has(TTesselTileFlag::Valid);
    }
  }
  // Any of them under the inclusive rectangle.
  bool Any(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) const {
    for (int32_t row = Y1 / TesselTileSize; row <= Y2 / TesselTileSize; ++row)
      for (int32_t col = X1 / TesselTileSize; col <= X2 / TesselTileSize; ++col)
        if (FWritten[size_t(row) * FColumns + col]) return true;
    return false;
  }

 private:
  int32_t FColumns;
  std::vector<bool> FWritten;
};

}  // namespace

// Tile by tile, and only where the source was ever written: the rest keeps reading
// the fill colour, as the source did, so a sparse layer stays sparse.
void CutBitmap(TTesselBitmap& Bitmap, const TRect& R) {
  if (Bitmap.Empty()) return;
  const std::unique_ptr<TTesselBitmap> source = TemporaryCopy(Bitmap);
  InsideUpdate(Bitmap, [&] {
    Bitmap.SetSize(R.IsEmpty() ? 0 : R.Width(), R.IsEmpty() ? 0 : R.Height(), Bitmap.ColorFormat());
    TTesselTileManager* from = source->TileManager();
    TTesselTileManager* to = Bitmap.TileManager();
    if (R.IsEmpty() || !from || !to) return;
    const TWrittenTiles written(*from);
    std::vector<uint8_t> buffer(size_t(TesselTileSize) * TesselTileSize * Bitmap.Bpp());
    const int64_t stride = int64_t(TesselTileSize) * Bitmap.Bpp();
    for (int32_t y = 0; y < Bitmap.Height(); y += TesselTileSize)
      for (int32_t x = 0; x < Bitmap.Width(); x += TesselTileSize) {
        const int32_t x2 = std::min(x + TesselTileSize, Bitmap.Width()) - 1;
        const int32_t y2 = std::min(y + TesselTileSize, Bitmap.Height()) - 1;
        if (!written.Any(x + R.Left, y + R.Top, x2 + R.Left, y2 + R.Top)) continue;
        from->ReadTileData(x + R.Left, y + R.Top, x2 + R.Left, y2 + R.Top, buffer.data(), stride);
        to->WriteTileData(x, y, x2, y2, buffer.data(), stride);
      }
  });
}

int32_t ScaledBitmapCount(TDocumentData& Document) {
  return Document.Selections()->Count() + Document.Layer()->Count(TLayerCountType::PixelLayer) +
         Document.Layer()->Count(TLayerCountType::ImpastoLayer);
}

TFloatRect OffsetFloatRect(const TFloatRect& Rect, double DX, double DY) {
  return TFloatRect{float(Rect.Left + DX), float(Rect.Top + DY), float(Rect.Right + DX), float(Rect.Bottom + DY)};
}

}  // namespace velvorin
