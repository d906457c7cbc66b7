/*
 * Holds a stroke's clone source and reads pixels from it. Setup picks the source layer, snapshots
 * its tiles when it belongs to another document, fills in an unset clone destination and builds
 * the mapping record; Clear undoes all of it. Publish copies each result into a second record
 * under its own lock, and that copy is what TranslateToSource reads. The getters map a
 * painted-buffer position through MapToSource, fetch the pixel through a one-tile cache and widen
 * it to 16-bit channels.
 */
#include "paintcore/Clone.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "document/DocumentData.h"
#include "paintcore/BrushMethod.h"
#include "paintcore/MergeKernels.h"
#include "paintcore/PaintData.h"
#include "tessel/EngineNames.h"
#include "tessel/TileManager.h"

namespace velvorin {

// The cached tile is still locked in the source tile manager, so it is handed back first.
TPaintCoreClone::~TPaintCoreClone() { ReleaseCachedTile(); }

// The clone method always clones; any other method clones only with paint data and a non-zero
// clone colouring setting.
bool TPaintCoreClone::IsCloningActive(const TPaintCorePaintSession& Session) {
  if (Session.BrushMethod && Session.BrushMethod->GetID() == PaintCoreMethodID::Clone) return true;
  return Session.PaintData && Session.BrushMethod && Session.PaintData->BrushSettings().Color_Clone != 0;
}

bool TPaintCoreClone::IsKnownMode(TPaintCoreCloneMode Mode) {
  return Mode == TPaintCoreCloneMode::SourceAreaOnly || Mode == TPaintCoreCloneMode::RepeatEdgePixels ||
         Mode == TPaintCoreCloneMode::RepeatSourcePixels;
}

void TPaintCoreClone::Setup(const TPaintCorePaintSession& PaintSession, const TPaintCorePaintPoint& StartPoint) {
  // Clearing first means an early return below leaves an inactive, already published mapping and
  // no tile from an earlier stroke.
  Clear();
  FPaintSession = PaintSession;
  if (!IsCloningActive(PaintSession)) return;
  TPaintCorePaintData* data = PaintSession.PaintData;
  TDocumentData* source = data->CloneDocument();
  if (!source) throw EPaintCoreInvalidOperation("No clone source is set");
  // The source document's active layer, or its first layer when none is active; neither is an
  // error.
  FSrcLayer = source->Layer()->Active() ? source->Layer()->Active() : source->Layer()->GetLayer(0);
  if (!FSrcLayer) throw EPaintCoreInvalidOperation("No clone source is set");
  FSrcTiles = FSrcLayer->Pixel()->TileManager();
  if (source != data->Document() && FSrcTiles) {
    // Under the source document's gate: a stroke painting it on another thread is
    // between two dabs while its tiles are shared, and writes its next dab to copies.
    const std::lock_guard gate(source->Data()->PixelGate());
    TTesselBitmap* pixel = FSrcLayer->Pixel();
    FSnapshot = THistoryTileManagerRef::Adopt(
        new TTesselTileManager(pixel->Width(), pixel->Height(), pixel->ColorFormat(), TTesselNoTiles{}));
    // The snapshot maps the source tiles over the full layer size instead of copying pixels, and
    // all later reads go through it.
    FSnapshot->MapTiles(FSrcTiles, 0, 0, pixel->Width(), pixel->Height(), false);
    FSrcTiles = FSnapshot.Get();
  }
  FSrcFormat = FSrcLayer->Pixel()->ColorFormat();
  TPaintCorePaintSettings& settings = data->Settings();
  // Each axis with a non-zero clone source gets the start position less half the document's side,
  // and any other axis gets 0: width 1000, source X 300 and start X 700 give a destination X of
  // 200.
  if (settings.CloneDestination.X == NotSet && settings.CloneDestination.Y == NotSet) {
    const auto fromStart = [](int32_t Source, int32_t Position, int32_t Side) {
      return Source != 0 ? static_cast<int32_t>(std::nearbyint(double(Position) - double(Side) / 2.0)) : 0;
    };
    settings.CloneDestination = TPoint{fromStart(settings.CloneSource.X, StartPoint.XPos, settings.Document->Width()),
                                       fromStart(settings.CloneSource.Y, StartPoint.YPos, settings.Document->Height())};
  }
  const TRect src = FSrcLayer->Bounds(), dst = data->Layer()->Bounds();
  const TPaintCoreBrushSettings& brush = data->BrushSettings();
  // Offsets are the layer bounds' top-left corners. The colour clone mode is kept so that
  // TranslateToSource maps the way the RGB getter does.
  FMapping = TMapping{true,
                      TPoint{src.Left, src.Top},
                      TPoint{dst.Left, dst.Top},
                      settings.CloneSource,
                      settings.CloneDestination,
                      FSrcLayer->Pixel()->Width(),
                      FSrcLayer->Pixel()->Height(),
                      brush.Color_CloneMode};
  // An unknown mode leaves its getter unset, so calls to it raise.
  FHasRGBGetter = IsKnownMode(brush.Color_CloneMode);
  FRGBMode = brush.Color_CloneMode;
  FHasRGBAGetter = IsKnownMode(brush.Clone_Mode);
  FRGBAMode = brush.Clone_Mode;
  Publish();
}

void TPaintCoreClone::Clear() {
  // The tile goes back while FSrcTiles is still set, since the release is skipped once it is null.
  ReleaseCachedTile();
  FPaintSession.Clear();
  FSrcLayer = nullptr;
  FSrcTiles = nullptr;
  FSnapshot.Reset();
  FSrcFormat = TTesselColorFormat::None;
  FMapping = TMapping{};
  FHasRGBGetter = FHasRGBAGetter = false;
  Publish();
}

void TPaintCoreClone::Publish() {
  std::lock_guard guard(FPublishedLock);
  FPublished = FMapping;
}

// Adding the destination offset gives a document position, Source minus Destination moves it onto
// the source, and subtracting the source offset gives a source-layer position: X 10, offset 5,
// Source 100, Destination 40 and source offset 20 give SX 55.
bool TPaintCoreClone::MapToSource(const TMapping& Mapping, TPaintCoreCloneMode Mode, int32_t X, int32_t Y,
                                  int64_t& SX, int64_t& SY) {
  SX = int64_t(X) + Mapping.DstOffset.X + Mapping.Source.X - Mapping.Destination.X - Mapping.SrcOffset.X;
  SY = int64_t(Y) + Mapping.DstOffset.Y + Mapping.Source.Y - Mapping.Destination.Y - Mapping.SrcOffset.Y;
  const int64_t W = Mapping.Width, H = Mapping.Height;
  switch (Mode) {
    case TPaintCoreCloneMode::SourceAreaOnly: return SX >= 0 && SX < W && SY >= 0 && SY < H;
    case TPaintCoreCloneMode::RepeatEdgePixels:
      SX = std::clamp<int64_t>(SX, 0, std::max<int64_t>(W - 1, 0));
      SY = std::clamp<int64_t>(SY, 0, std::max<int64_t>(H - 1, 0));
      return true;
    case TPaintCoreCloneMode::RepeatSourcePixels: {
      // The period leaves out the last column and row; a source one pixel wide or high
      // has no period at all and repeats its first pixel.
      const auto wrap = [](int64_t V, int64_t Period) {
        if (Period <= 0) return int64_t(0);
        const int64_t r = V % Period;
        return r < 0 ? r + Period : r;
      };
      SX = wrap(SX, W - 1);
      SY = wrap(SY, H - 1);
      return true;
    }
  }
  return false;
}

// The record is copied under the lock and mapped outside it. The mapping's result is ignored, so
// positions outside the source area are still returned, clamped to the int32 range.
TPoint TPaintCoreClone::TranslateToSource(int32_t X, int32_t Y) const {
  TMapping mapping;
  {
    std::lock_guard guard(FPublishedLock);
    mapping = FPublished;
  }
  if (!mapping.Active) return TPoint{NotSet, NotSet};
  int64_t sx, sy;
  MapToSource(mapping, mapping.ColorMode, X, Y, sx, sy);
  const auto narrow = [](int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); };
  return TPoint{narrow(sx), narrow(sy)};
}

void TPaintCoreClone::ReleaseCachedTile() const {
  if (FCachedTile && FSrcTiles) FSrcTiles->ReleaseTile(FCachedTile);
  FCachedTile = nullptr;
  FCachedTileNum = -1;
}

// A negative tile number means no tile. A new tile number releases the held tile before the next
// is locked for reading. The pixel offset keeps the low bits of X and Y and steps by the tile's
// width and bytes per pixel.
const uint8_t* TPaintCoreClone::SourcePixel(int64_t X, int64_t Y) const {
  if (!FSrcTiles) return nullptr;
  const int32_t num = FSrcTiles->GetTileNum(static_cast<int32_t>(X), static_cast<int32_t>(Y));
  if (num < 0) return nullptr;
  if (num != FCachedTileNum) {
    ReleaseCachedTile();
    FCachedTile = FSrcTiles->GetTile(num, TileOptionsRead);
    FCachedTileNum = num;
  }
  if (!FCachedTile || !FCachedTile->Data) return nullptr;
  const int64_t tx = X & (TesselTileSize - 1), ty = Y & (TesselTileSize - 1);
  return static_cast<const uint8_t*>(FCachedTile->Data) + (ty * FCachedTile->Width + tx) * FCachedTile->Bpp;
}

bool TPaintCoreClone::GetPixelRGBA(int32_t X, int32_t Y, TColorRGBA16& Color) const {
  if (!FHasRGBAGetter) throw EPaintCoreInvalidOperation("No RGBA pixel getter specified");
  int64_t sx, sy;
  if (!MapToSource(FMapping, FRGBAMode, X, Y, sx, sy)) return false;
  const uint8_t* p = SourcePixel(sx, sy);
  if (!p) Color = TColorRGBA16{0, 0, 0, 0};
  const auto& to16 = Channel8To16Table;
  // A missing pixel selects the default branch and stays transparent. Formats without alpha get
  // 32768, the full 16-bit value here.
  switch (p ? FSrcFormat : TTesselColorFormat::None) {
    case TTesselColorFormat::RGB8: Color = TColorRGBA16{to16[p[0]], to16[p[1]], to16[p[2]], 32768}; break;
    case TTesselColorFormat::RGBA8: Color = TColorRGBA16{to16[p[0]], to16[p[1]], to16[p[2]], to16[p[3]]}; break;
    case TTesselColorFormat::RGB16: {
      const auto& c = *reinterpret_cast<const TColorRGB16*>(p);
      Color = TColorRGBA16{c.B, c.G, c.R, 32768};
      break;
    }
    case TTesselColorFormat::RGBA16: Color = *reinterpret_cast<const TColorRGBA16*>(p); break;
    default: break;
  }
  // Outside a read scope every read gives its tile back at once.
  if (!FCaching) ReleaseCachedTile();
  return true;
}

bool TPaintCoreClone::GetPixelRGB(int32_t X, int32_t Y, TColorRGB16& Color) const {
  if (!FHasRGBGetter) throw EPaintCoreInvalidOperation("No RGB pixel getter specified");
  int64_t sx, sy;
  if (!MapToSource(FMapping, FRGBMode, X, Y, sx, sy)) return false;
  const uint8_t* p = SourcePixel(sx, sy);
  // Without a source pixel the base colour becomes black rather than being kept.
  if (!p) Color = TColorRGB16{0, 0, 0};
  const auto& to16 = Channel8To16Table;
  // Alpha formats are merged over the incoming colour at full opacity 32768; opaque formats
  // replace it.
  const auto over = [&Color](const TColorRGBA16& Source) {
    BaseMergeKernels().MergeRGBA16ToRGB16(&Source, &Color, 32768, nullptr);
  };
  switch (p ? FSrcFormat : TTesselColorFormat::None) {
    case TTesselColorFormat::RGB8: Color = TColorRGB16{to16[p[0]], to16[p[1]], to16[p[2]]}; break;
    case TTesselColorFormat::RGB16: Color = *reinterpret_cast<const TColorRGB16*>(p); break;
    case TTesselColorFormat::RGBA8: over(TColorRGBA16{to16[p[0]], to16[p[1]], to16[p[2]], to16[p[3]]}); break;
    case TTesselColorFormat::RGBA16: over(*reinterpret_cast<const TColorRGBA16*>(p)); break;
    default: break;
  }
  // Outside a read scope every read gives its tile back at once.
  if (!FCaching) ReleaseCachedTile();
  return true;
}

// The flag makes each getter keep its tile; the destructor clears it and returns the last tile.
TPaintCoreClone::TReadScope::TReadScope(const TPaintCoreClone& Clone) : FClone(Clone) { FClone.FCaching = true; }

TPaintCoreClone::TReadScope::~TReadScope() {
  FClone.FCaching = false;
  FClone.ReleaseCachedTile();
}

}  // namespace velvorin
