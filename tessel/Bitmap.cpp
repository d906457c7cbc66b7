/*
 * Implements the sizing and change notification shared by pixel maps, and the tiled bitmap whose
 * pixels live in a tile manager that bitmaps share through TTesselTileManager::Ref and Unref.
 * SetSize runs inside an update and a lock: it calls the virtual ChangeSize, records the possibly
 * adjusted size, then notifies. The bitmap's ChangeSize drops its manager and creates a new one
 * whose user data points back at the bitmap. That link lets ValidateBitmapTile fill new tiles with
 * FFillColor. Assign and Map share tiles between managers instead of copying pixels.
 */
#include "tessel/Bitmap.h"

#include <cstring>
#include <stdexcept>

#include "platform/Scope.h"
#include "tessel/ChannelConversation.h"
#include "tessel/Composite.h"
#include "tessel/Logger.h"
#include "tessel/TileManager.h"

namespace velvorin {

// ---- TTesselCustomMap --------------------------------------------------------------

bool TTesselCustomMap::SetSize(int32_t Width, int32_t Height, TTesselColorFormat Format) {
  if (Width < 0) Width = 0;
  if (Height < 0) Height = 0;
  // When nothing changes, it returns false without notifying anyone.
  if (Width == FWidth && Height == FHeight && Format == FColorFormat) return false;
  bool ok = false;
  InsideUpdate(*this, [&] {
    TLockScope lock(*this);
    ok = ChangeSize(Width, Height, Format);
    // The stored values are those after ChangeSize, which may have adjusted them; for example, a
    // back buffer forces RGBA8.
    StoreSize(Width, Height, Format);
  });
  Changed();
  // Changed is suppressed while an update is in progress, but Resized always fires.
  Resized();
  return ok;
}

void TTesselCustomMap::StoreSize(int32_t Width, int32_t Height, TTesselColorFormat Format) {
  FWidth = Width;
  FHeight = Height;
  FColorFormat = Format;
  FBpp = static_cast<uint8_t>(ColorFormatBpp(Format));
}

bool TTesselCustomMap::Empty() const { return FWidth == 0 || FHeight == 0; }

void TTesselCustomMap::Changed() {
  // Callers that wrap work in an update, such as Assign, send their own Changed when the update
  // ends.
  if (UpdateCount() == 0 && FOnChange) FOnChange(this);
}

void TTesselCustomMap::Resized() {
  if (FOnResize) FOnResize(this);
}

// ---- TTesselBitmap -----------------------------------------------------------------

TTesselBitmap::TTesselBitmap(TTesselTileManager* TileManager) {
  if (!TileManager) return;
  // This takes one share of the manager, which ChangeSize or the destructor later gives back
  // through Unref.
  FTileManager = TTesselTileManager::Ref(TileManager);
  StoreSize(TileManager->Width(), TileManager->Height(), TileManager->ColorFormat());
  UpdateRealAlpha();
}

TTesselBitmap::~TTesselBitmap() {
  try {
    // The destructor must not throw, so a failure while releasing is logged instead.
    Delete();
  } catch (const std::exception& e) {
    TTesselLogger::Error(&e, "TTesselBitmap.Destroy");
  }
}

void TTesselBitmap::Delete() { SetSize(0, 0, TTesselColorFormat::None); }

bool TTesselBitmap::Empty() const { return TTesselCustomMap::Empty() || !FTileManager; }

bool TTesselBitmap::ChangeSize(int32_t& Width, int32_t& Height, TTesselColorFormat& Format) {
  // The old pixels go first, and the map reads empty from here on. If creating the new manager
  // throws, the bitmap is left with no manager and a 0 by 0 size.
  if (FTileManager) TTesselTileManager::Unref(FTileManager);
  FTileManager = nullptr;
  StoreSize(0, 0, TTesselColorFormat::None);
  // A zero dimension or the format None creates no manager. The requested size is still stored,
  // but Empty reports true because there is no manager.
  if (Width > 0 && Height > 0 && Format != TTesselColorFormat::None) {
    auto* manager = new TTesselTileManager(Width, Height, Format);
    // ValidateBitmapTile receives this pointer and reads the fill colour from it.
    manager->SetUserData(this);
    manager->SetOnValidateTile(&ValidateBitmapTile);
    // Every unpainted position reads as the fill colour: readers share one tile of it.
    manager->SetSharesBlankTiles(true);
    FTileManager = manager;
  }
  StoreSize(Width, Height, Format);
  UpdateRealAlpha();
  return true;
}

void TTesselBitmap::UpdateRealAlpha() {
  // For 16-bit colour the 8-bit master alpha is scaled through Channel8To16Table; otherwise it is
  // used as is.
  FRealAlpha = ColorMode() == TTesselColorMode::RGB16 ? Channel8To16Table[FMasterAlpha] : FMasterAlpha;
}

void TTesselBitmap::SetMasterAlpha(uint8_t Value) {
  if (Value == FMasterAlpha) return;
  FMasterAlpha = Value;
  UpdateRealAlpha();
}

void TTesselBitmap::UpdateBlendMode(TTesselColorFormat ToColorFormat) {
  const TTesselColorFormat target =
      ToColorFormat == TTesselColorFormat::None ? FColorFormat : ToColorFormat;
  FOnPixelCombine = CompositePixelProcs(FColorFormat, target, FBlendMode);
  FOnLineCombine = CompositeLineProcs(FColorFormat, target, FBlendMode);
}

void TTesselBitmap::Map(TTesselBitmap* Source) {
  // A mismatched or null source is logged and ignored, with no change made.
  if (!Source || Source->FWidth != FWidth || Source->FHeight != FHeight ||
      Source->FColorFormat != FColorFormat) {
    TTesselLogger::Warning("TTesselBitmap.Map: Source and destination are not equal in size and/or format");
    return;
  }
  if (Source == this || !FTileManager || !Source->FTileManager) return;
  FTileManager->MapTiles(Source->FTileManager, 0, 0, FWidth, FHeight, false);
}

namespace {
bool SameColor(const TColorRGBA16& A, const TColorRGBA16& B) {
  return A.B == B.B && A.G == B.G && A.R == B.R && A.A == B.A;
}
}  // namespace

void TTesselBitmap::Assign(TTesselPersistent* Source) {
  if (Source == this) return;
  auto* bitmap = dynamic_cast<TTesselBitmap*>(Source);
  // A null source is allowed and empties this bitmap; only a non-bitmap source throws.
  if (Source && !bitmap) throw std::invalid_argument("Cannot assign to a TTesselBitmap");
  try {
    // The update scope keeps SetSize from notifying, so listeners get one Changed at the end.
    TUpdateScope update(*this);
    if (!bitmap) {
      SetSize(0, 0, TTesselColorFormat::None);
    } else {
      SetSize(bitmap->FWidth, bitmap->FHeight, bitmap->FColorFormat);
      if (!Empty() && bitmap->FTileManager) {
        // With the same fill colour a never-painted tile reads the same on both
        // sides: it stays unpainted instead of being allocated, so copies of sparse
        // layers stay sparse. Otherwise the source's fill must be shared as pixels.
        if (SameColor(FFillColor, bitmap->FFillColor)) {
          FTileManager->RestoreTiles(bitmap->FTileManager, 0, 0, FWidth, FHeight);
        } else {
          TTesselTileManager* from = bitmap->FTileManager;
          const int32_t count = FTileManager->NrTiles();
          // Tile by tile, each readable source tile is mapped into the same index, and tiles the
          // source cannot give are skipped. The read reference is released on both paths, so a
          // MapTile that throws does not keep it.
          for (int32_t n = 0; n < count; ++n) {
            TTesselTile* tile = from->GetTile(n, TileOptionsRead);
            if (!tile) continue;
            try {
              FTileManager->MapTile(n, tile);
            } catch (...) {
              from->ReleaseTile(tile);
              throw;
            }
            from->ReleaseTile(tile);
          }
        }
      }
      FBlendMode = bitmap->FBlendMode;
      FOnPixelCombine = bitmap->FOnPixelCombine;
      FOnLineCombine = bitmap->FOnLineCombine;
      FMasterAlpha = bitmap->FMasterAlpha;
      UpdateRealAlpha();
    }
  } catch (...) {
    // Listeners are told even on failure, because the bitmap may already have been resized.
    Changed();
    throw;
  }
  Changed();
}

void TTesselBitmap::SetFillColor(const TColorRGBA16& Color) {
  FFillColor = Color;
  // Blank tiles filled with the previous colour are discarded, so the new colour shows up in them.
  if (FTileManager) FTileManager->DropBlankTiles();
}

void TTesselBitmap::ValidateBitmapTile(TTesselTileManager*, TTesselTile* Tile, void* UserData) {
  auto* bitmap = static_cast<TTesselBitmap*>(UserData);
  if (!bitmap || !Tile || !Tile->Data || Tile->Bpp == 0) return;
  const TColorRGBA16& c = bitmap->FFillColor;
  // 16-bit channels run 0..32768; larger values are clamped to 32768 before the table lookup.
  auto c8 = [](uint16_t V) { return Channel16To8Table[V < 32768 ? V : 32768]; };
  uint8_t pixel[8];
  switch (bitmap->FColorFormat) {
    case TTesselColorFormat::Gray8: pixel[0] = c8(c.R); break;
    // The 8-bit RGB formats store B, G, R (then A); Impasto8 stores R, G, B, and gray takes the R
    // channel.
    case TTesselColorFormat::RGB8: pixel[0] = c8(c.B), pixel[1] = c8(c.G), pixel[2] = c8(c.R); break;
    case TTesselColorFormat::RGBA8:
      pixel[0] = c8(c.B), pixel[1] = c8(c.G), pixel[2] = c8(c.R), pixel[3] = c8(c.A);
      break;
    case TTesselColorFormat::Impasto8: pixel[0] = c8(c.R), pixel[1] = c8(c.G), pixel[2] = c8(c.B); break;
    // The 16-bit formats copy 2, 6 or 8 bytes straight from the fill colour's fields.
    case TTesselColorFormat::Gray16: std::memcpy(pixel, &c.R, 2); break;
    case TTesselColorFormat::RGB16: std::memcpy(pixel, &c, 6); break;
    case TTesselColorFormat::RGBA16: std::memcpy(pixel, &c, 8); break;
    case TTesselColorFormat::Impasto16: {
      const uint16_t xym[3] = {c.R, c.G, c.B};
      std::memcpy(pixel, xym, 6);
      break;
    }
    default: return;
  }
  const int bpp = Tile->Bpp;
  // A tile whose depth does not match the bitmap's format is left untouched.
  if (bpp != ColorFormatBpp(bitmap->FColorFormat)) return;
  auto* data = static_cast<uint8_t*>(Tile->Data);
  const int size = Tile->Size;
  if (bpp == 1) {
    std::memset(data, pixel[0], size_t(size));
    return;
  }
  // Only whole pixels are written: with a Size of 10 and a bpp of 3, offsets 0, 3 and 6 are filled
  // and byte 9 is left unwritten.
  for (int offset = 0; offset + bpp <= size; offset += bpp) std::memcpy(data + offset, pixel, size_t(bpp));
}

}  // namespace velvorin
