/*
 * Converts bitmaps between pixel formats and rewrites channel layouts in place. SelectFormat looks
 * up a table pair and sets the line proc, priming, target format and ConvertLine as FChangeFormat.
 * The ChangeFormat overloads then convert the fill colour once and only the tiles that were
 * written. SelectLayout likewise picks one in-place routine for ChangeLayout. Each public call
 * selects before converting, because the selected members are shared between calls.
 */
#include "document/bitmap/ColorFormatConverter.h"

#include <cstring>

#include "platform/Format.h"
#include "services/StartupShutdown.h"
#include "tessel/Composite.h"
#include "tessel/EngineNames.h"
#include "tessel/ItemList.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;

// One supported format pair: the blend mode picks the engine line proc, and Priming says what the
// destination holds before blending.
struct TConversion {
  F Source;
  F Target;
  TTesselBlendMode Mode;
  uint8_t Priming;  // TPriming ordinal
};

// Priming: 0 none, 1 every byte 255, 2 background colour, 3 background widened.
constexpr TConversion Conversions[] = {
    {F::Gray8, F::RGB8, TTesselBlendMode::Raw, 0},       {F::Gray8, F::Gray16, TTesselBlendMode::Raw, 0},
    {F::RGB8, F::Gray8, TTesselBlendMode::Raw, 0},       {F::RGB8, F::RGBA8, TTesselBlendMode::Raw, 0},
    {F::RGB8, F::RGB16, TTesselBlendMode::Raw, 0},       {F::RGB8, F::RGBA16, TTesselBlendMode::Raw, 0},
    {F::RGBA8, F::Gray8, TTesselBlendMode::Blend, 1},    {F::RGBA8, F::RGB8, TTesselBlendMode::Blend, 2},
    {F::RGBA8, F::RGB16, TTesselBlendMode::Blend, 3},    {F::RGBA8, F::RGBA16, TTesselBlendMode::Raw, 0},
    {F::Impasto8, F::Impasto16, TTesselBlendMode::Raw, 0}, {F::Gray16, F::Gray8, TTesselBlendMode::Raw, 0},
    {F::Gray16, F::RGB16, TTesselBlendMode::Raw, 0},     {F::RGB16, F::Gray8, TTesselBlendMode::Raw, 0},
    {F::RGB16, F::RGB8, TTesselBlendMode::Raw, 0},       {F::RGB16, F::RGBA8, TTesselBlendMode::Raw, 0},
    {F::RGB16, F::RGBA16, TTesselBlendMode::Raw, 0},     {F::RGBA16, F::Gray8, TTesselBlendMode::Blend, 1},
    {F::RGBA16, F::RGB8, TTesselBlendMode::Blend, 2},    {F::RGBA16, F::RGBA8, TTesselBlendMode::Raw, 0},
    {F::RGBA16, F::RGB16, TTesselBlendMode::Blend, 3},   {F::Impasto16, F::Impasto8, TTesselBlendMode::Raw, 0},
};

// The full channel value of a format's depth.
uint16_t FullAlpha(F Format) {
  // Modes other than the two listed give 0, and that is what the raw-block conversion then uses as
  // alpha.
  switch (ColorFormatMode(Format)) {
    case TTesselColorMode::RGB8: return 255;
    case TTesselColorMode::RGB16: return 32768;
    default: return 0;
  }
}

// The alpha a bitmap's pixels are converted with: its master alpha at its depth.
uint16_t BitmapAlpha(const TTesselBitmap& Bitmap) {
  // MasterAlpha is an 8-bit value, widened through the table for 16-bit bitmaps so it matches the
  // channel scale the line proc reads.
  return Bitmap.ColorMode() == TTesselColorMode::RGB16 ? Color8To16Table[Bitmap.MasterAlpha()]
                                                       : Bitmap.MasterAlpha();
}

// Pairs of read and write locks on one tile number of two managers, released on
// every way out.
struct TTileLock {
  // The manager the tile came from, used again to release it.
  TTesselTileManager* Manager;
  TTesselTile* Tile;
  // A null tile from GetTile is kept as null, and nothing is released for it.
  TTileLock(TTesselTileManager* M, int32_t N, TTesselGetTileOptions O) : Manager(M), Tile(M->GetTile(N, O)) {}
  // For a tile that is written whole: it is not filled first.
  TTileLock(TTesselTileManager* M, int32_t N) : Manager(M), Tile(M->GetTileToOverwrite(N)) {}
  ~TTileLock() {
    if (Tile) Manager->ReleaseTile(Tile);
  }
  // Copies are deleted so each lock is released exactly once.
  TTileLock(const TTileLock&) = delete;
  TTileLock& operator=(const TTileLock&) = delete;
};

}  // namespace

void FillColorToPixel(const TColorRGBA16& C, TTesselColorFormat Format, uint8_t (&Pixel)[8]) {
  // Bytes the format does not use stay 0, so unused bytes are never left undefined.
  std::memset(Pixel, 0, sizeof Pixel);
  // Values above 32768, the full 16-bit channel, are clamped before the 8-bit lookup.
  auto c8 = [](uint16_t V) { return Color16To8Table[V < 32768 ? V : 32768]; };
  switch (Format) {
    case F::Gray8: Pixel[0] = c8(C.R); break;
    case F::RGB8: Pixel[0] = c8(C.B), Pixel[1] = c8(C.G), Pixel[2] = c8(C.R); break;
    case F::RGBA8: Pixel[0] = c8(C.B), Pixel[1] = c8(C.G), Pixel[2] = c8(C.R), Pixel[3] = c8(C.A); break;
    case F::Impasto8: Pixel[0] = c8(C.R), Pixel[1] = c8(C.G), Pixel[2] = c8(C.B); break;
    // Grey formats take only the R channel of the fill colour.
    case F::Gray16: std::memcpy(Pixel, &C.R, 2); break;
    case F::RGB16: std::memcpy(Pixel, &C, 6); break;
    case F::RGBA16: std::memcpy(Pixel, &C, 8); break;
    case F::Impasto16: {
      const uint16_t xym[3] = {C.R, C.G, C.B};
      std::memcpy(Pixel, xym, 6);
      break;
    }
    default: break;
  }
}

// Reads one pixel back into a 16-bit fill colour. Grey is copied to three channels, formats
// without alpha get the full 32768, and unknown formats give all zeros.
TColorRGBA16 PixelToFillColor(const uint8_t* P, TTesselColorFormat Format) {
  auto w = [](uint8_t V) { return Color8To16Table[V]; };
  uint16_t v[4] = {0, 0, 0, 0};
  switch (Format) {
    case F::Gray8: return TColorRGBA16{w(P[0]), w(P[0]), w(P[0]), 32768};
    case F::RGB8: return TColorRGBA16{w(P[0]), w(P[1]), w(P[2]), 32768};
    case F::RGBA8: return TColorRGBA16{w(P[0]), w(P[1]), w(P[2]), w(P[3])};
    // Impasto channels are read in reverse byte order, mirroring the order FillColorToPixel writes
    // them.
    case F::Impasto8: return TColorRGBA16{w(P[2]), w(P[1]), w(P[0]), 32768};
    case F::Gray16: std::memcpy(v, P, 2); return TColorRGBA16{v[0], v[0], v[0], 32768};
    case F::RGB16: std::memcpy(v, P, 6); return TColorRGBA16{v[0], v[1], v[2], 32768};
    case F::RGBA16: std::memcpy(v, P, 8); return TColorRGBA16{v[0], v[1], v[2], v[3]};
    case F::Impasto16: std::memcpy(v, P, 6); return TColorRGBA16{v[2], v[1], v[0], 32768};
    default: return TColorRGBA16{0, 0, 0, 0};
  }
}

TColorLayout TColorFormatConverter::FormatLayout(TTesselColorFormat Format) {
  switch (Format) {
    case F::RGB8:
    case F::Impasto8:
    case F::RGB16:
    // All three-channel colour and impasto formats share the BGR layout, and grey formats have
    // none.
    case F::Impasto16: return TColorLayout::BGR;
    case F::RGBA8:
    case F::RGBA16: return TColorLayout::BGRA;
    default: return TColorLayout::None;
  }
}

void TColorFormatConverter::SelectFormat(TTesselColorFormat SourceFormat, TTesselColorFormat NewFormat) {
  // Both members are cleared first, so a throw below leaves nothing selected from an earlier call.
  FChangeFormat = nullptr;
  FLine = nullptr;
  const int source = static_cast<int>(SourceFormat);
  // Format ordinals outside 1..8 are refused before the table is searched.
  if (source < 1 || source > 8) throw ENotImplemented(Format("Unsupported src format %d to convert", source));
  for (const TConversion& c : Conversions) {
    if (c.Source != SourceFormat || c.Target != NewFormat) continue;
    FLine = CompositeLineProcs(c.Source, c.Target, c.Mode);
    FPriming = static_cast<TPriming>(c.Priming);
    FTargetFormat = c.Target;
    FChangeFormat = &TColorFormatConverter::ConvertLine;
    return;
  }
  // A pair missing from the table throws rather than returning with nothing selected.
  throw ENotImplemented(Format("Unsupported dst format %d to convert (%d)", static_cast<int>(NewFormat), source));
}

// Stride here is a pixel count, not a byte count.
void TColorFormatConverter::ConvertLine(const uint8_t* Src, uint8_t* Dst, int32_t Stride, uint16_t Alpha) {
  if (Stride <= 0) return;
  switch (FPriming) {
    case TPriming::None: break;
    // Every destination byte is set to 255 before the alpha blend, so transparent parts convert to
    // white.
    case TPriming::White: std::memset(Dst, 255, size_t(Stride) * ColorFormatBpp(FTargetFormat)); break;
    case TPriming::Background8: {
      auto* d = reinterpret_cast<TColorRGB8*>(Dst);
      // With Blend mode, transparent source pixels keep the background colour written here.
      for (int32_t i = 0; i < Stride; ++i) d[i] = FBackgroundColor;
      break;
    }
    case TPriming::Background16: {
      // Each 8-bit background channel is widened through the table for a 16-bit target.
      const TColorRGB16 c{Color8To16Table[FBackgroundColor.B], Color8To16Table[FBackgroundColor.G],
                          Color8To16Table[FBackgroundColor.R]};
      auto* d = reinterpret_cast<TColorRGB16*>(Dst);
      for (int32_t i = 0; i < Stride; ++i) d[i] = c;
      break;
    }
  }
  // The last argument is nullptr because no impasto data is needed for format changes.
  FLine(Src, Dst, uint32_t(Stride), Alpha, nullptr);
}

void TColorFormatConverter::ConvertTiles(TTesselTileManager* From, TTesselTileManager* To, uint16_t Alpha,
                                         bool InvalidateTarget) {
  // Tile numbers are assumed to match between the two managers, which holds when both bitmaps have
  // the same size.
  const int32_t count = From->NrTiles();
  for (int32_t n = 0; n < count; ++n) {
    // A tile never written holds only the fill colour, which is converted once for
    // the whole bitmap; locking it here would give every empty tile memory.
    TTesselTile* probe = From->GetTile(n, 0);
    if (!probe) continue;
    if (!probe->Has(TTesselTileFlag::Valid)) {
      // An unwritten source tile invalidates the target tile on request, so stale target pixels
      // read as the new fill colour instead.
      if (InvalidateTarget) To->InvalidateTile(n);
      continue;
    }
    TTileLock src(From, n, TileOptionsRead);
    TTesselTile* target = To->GetTile(n, 0);
    // Tiles whose sizes differ are skipped rather than converted partly.
    if (!src.Tile || !target || src.Tile->Width != target->Width || src.Tile->Height != target->Height) continue;
    TTileLock dst(To, n);  // every pixel is converted: no fill first
    if (!src.Tile->Data || !dst.Tile || !dst.Tile->Data) continue;
    (this->*FChangeFormat)(static_cast<const uint8_t*>(src.Tile->Data), static_cast<uint8_t*>(dst.Tile->Data),
                           int32_t(src.Tile->Width) * src.Tile->Height, Alpha);
  }
}

// Runs the fill colour through the same line proc as one pixel, so tiles never written match the
// converted ones. SourceFormat is passed separately because, in the in-place case, Source already
// reports the new format.
void TColorFormatConverter::ConvertFillColor(const TTesselBitmap& Source, TTesselColorFormat SourceFormat,
                                             TTesselBitmap& Target, uint16_t Alpha) {
  uint8_t from[8];
  uint8_t to[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  FillColorToPixel(Source.FillColor(), SourceFormat, from);
  (this->*FChangeFormat)(from, to, 1, Alpha);
  Target.SetFillColor(PixelToFillColor(to, Target.ColorFormat()));
}

// Converts the source in place: it switches to a new manager in NewFormat, then fills it from the
// old one.
bool TColorFormatConverter::ChangeFormat(TTesselColorFormat NewFormat) {
  if (!FSource) {
    Log::Error("Invalid / no source [1]");
    return false;
  }
  if (NewFormat == FSource->ColorFormat()) {
    Log::Warning("Source and new format are the same");
    return false;
  }
  bool done = false;
  InsideUpdate(*FSource, [&] {
    const TTesselColorFormat oldFormat = FSource->ColorFormat();
    SelectFormat(oldFormat, NewFormat);
    if (!FChangeFormat) return;
    // Read before SetSize, while the bitmap still has its old depth, so the alpha matches the
    // pixels being read.
    const uint16_t alpha = BitmapAlpha(*FSource);
    // The old tiles stay alive while the bitmap switches to its new manager.
    TTesselTileManager* old = FSource->TileManager();
    if (old) TTesselTileManager::Ref(old);
    // The old manager is unreferenced on both the normal and the exception path.
    try {
      FSource->SetSize(FSource->Width(), FSource->Height(), NewFormat);
      // This must follow SetSize but read the fill colour as oldFormat, since the bitmap already
      // reports the new format.
      ConvertFillColor(*FSource, oldFormat, *FSource, alpha);
      if (old && FSource->TileManager()) ConvertTiles(old, FSource->TileManager(), alpha, false);
    } catch (...) {
      if (old) TTesselTileManager::Unref(old);
      throw;
    }
    if (old) TTesselTileManager::Unref(old);
    done = true;
  });
  if (!done) Log::Error("No valid format function");
  return done;
}

// Converts into Destination, keeping its format and resizing it to the source's size. Both bitmaps
// stay inside an update for the whole conversion.
bool TColorFormatConverter::ChangeFormat(TTesselBitmap* Destination) {
  if (!FSource) {
    Log::Error("Invalid / no source [2]");
    return false;
  }
  if (!Destination || Destination->ColorFormat() == FSource->ColorFormat()) {
    Log::Warning("Source and destination format are the same");
    return false;
  }
  bool done = false;
  InsideUpdate(*FSource, [&] {
    InsideUpdate(*Destination, [&] {
      SelectFormat(FSource->ColorFormat(), Destination->ColorFormat());
      if (!FChangeFormat) return;
      const uint16_t alpha = BitmapAlpha(*FSource);
      // When SetSize does not report a fresh bitmap, the destination may hold older tiles, so
      // unwritten source tiles invalidate the matching destination tiles.
      const bool fresh = Destination->SetSize(FSource->Width(), FSource->Height(), Destination->ColorFormat());
      ConvertFillColor(*FSource, FSource->ColorFormat(), *Destination, alpha);
      if (FSource->TileManager() && Destination->TileManager())
        ConvertTiles(FSource->TileManager(), Destination->TileManager(), alpha, !fresh);
      done = true;
    });
  });
  if (!done) Log::Error("No valid format function");
  return done;
}

// SourceSize counts pixels. For example, 10 RGB8 pixels to RGBA8 give a zeroed 40-byte block.
// Alpha is full for the source depth, and an unsupported pair throws from SelectFormat.
std::unique_ptr<uint8_t[]> TColorFormatConverter::ChangeFormat(const void* Source, int32_t SourceSize,
                                                               TTesselColorFormat SourceFormat,
                                                               TTesselColorFormat NewFormat) {
  if (SourceFormat == NewFormat || !Source || SourceSize <= 0) return nullptr;
  SelectFormat(SourceFormat, NewFormat);
  if (!FChangeFormat) return nullptr;
  const size_t bytes = size_t(SourceSize) * size_t(ColorFormatBpp(NewFormat));
  std::unique_ptr<uint8_t[]> block(new uint8_t[bytes]());
  (this->*FChangeFormat)(static_cast<const uint8_t*>(Source), block.get(), SourceSize, FullAlpha(SourceFormat));
  return block;
}

// ---- Layout ---------------------------------------------------------------------

void TColorFormatConverter::SelectLayout(TTesselColorMode Mode, TColorLayout SourceLayout, TColorLayout NewLayout) {
  // Cleared before selecting, like FChangeFormat; every unsupported combination below throws.
  FChangeLayout = nullptr;
  const int mode = static_cast<int>(Mode);
  const int dst = static_cast<int>(NewLayout);
  switch (SourceLayout) {
    case TColorLayout::BGR:
      if (Mode == TTesselColorMode::RGB8) {
        // 8-bit BGR supports only inversion.
        if (NewLayout != TColorLayout::Invert) throw ENotImplemented(Format("Unsupported dst format %d (1)", dst));
        FChangeLayout = &TColorFormatConverter::InvertBGR8;
      } else if (Mode == TTesselColorMode::RGB16) {
        if (NewLayout != TColorLayout::Invert) throw ENotImplemented(Format("Unsupported dst format %d (2)", dst));
        FChangeLayout = &TColorFormatConverter::InvertBGR16;
      } else {
        throw ENotImplemented(Format("Unsupported mode %d (1)", mode));
      }
      return;
    case TColorLayout::BGRA:
      // BGRA is supported only at 8-bit depth.
      if (Mode != TTesselColorMode::RGB8) throw ENotImplemented(Format("Unsupported mode %d (2)", mode));
      if (NewLayout == TColorLayout::RGBA)
        FChangeLayout = &TColorFormatConverter::SwapBGRA8;
      else if (NewLayout == TColorLayout::Invert)
        FChangeLayout = &TColorFormatConverter::InvertBGRA8;
      else
        throw ENotImplemented(Format("Unsupported dst format %d (3)", dst));
      return;
    default:
      throw ENotImplemented(Format("Unsupported src format %d", static_cast<int>(SourceLayout)));
  }
}

void TColorFormatConverter::InvertBGR8(uint8_t* Data, int32_t Stride) {
  // Bitwise not over three bytes per pixel; for example, 10 becomes 245.
  const size_t n = size_t(Stride) * 3;
  for (size_t i = 0; i < n; ++i) Data[i] = uint8_t(~Data[i]);
}

void TColorFormatConverter::InvertBGR16(uint8_t* Data, int32_t Stride) {
  auto* p = reinterpret_cast<uint16_t*>(Data);
  const size_t n = size_t(Stride) * 3;
  // Inverts against 32768, the full 16-bit channel: 0 becomes 32768 and 8192 becomes 24576.
  for (size_t i = 0; i < n; ++i) p[i] = uint16_t(32768 - p[i]);
}

void TColorFormatConverter::SwapBGRA8(uint8_t* Data, int32_t Stride) {
  for (int32_t i = 0; i < Stride; ++i, Data += 4) {
    // Swaps bytes 0 and 2; byte 1 and alpha stay as they were.
    const uint8_t b = Data[0];
    Data[0] = Data[2];
    Data[2] = b;
  }
}

void TColorFormatConverter::InvertBGRA8(uint8_t* Data, int32_t Stride) {
  for (int32_t i = 0; i < Stride; ++i, Data += 4) {
    // Fully transparent pixels are left alone, and alpha is never changed.
    if (Data[3] == 0) continue;
    Data[0] = uint8_t(~Data[0]);
    Data[1] = uint8_t(~Data[1]);
    Data[2] = uint8_t(~Data[2]);
  }
}

bool TColorFormatConverter::ChangeLayout(TColorLayout NewLayout) {
  if (!FSource) {
    Log::Error("Invalid / no source [3]");
    return false;
  }
  const TTesselColorFormat format = FSource->ColorFormat();
  // The source's own layout is refused; grey formats report None, so a None request is refused for
  // them.
  if (NewLayout == FormatLayout(format)) {
    Log::Warning("Source and new layout are the same");
    return false;
  }
  bool done = false;
  InsideUpdate(*FSource, [&] {
    SelectLayout(FSource->ColorMode(), FormatLayout(format), NewLayout);
    if (!FChangeLayout) return;
    // Tiles never written read as the fill colour; it changes with them, so an
    // inverted layer does not keep its untouched parts as they were.
    uint8_t fill[8];
    FillColorToPixel(FSource->FillColor(), format, fill);
    (this->*FChangeLayout)(fill, 1);
    FSource->SetFillColor(PixelToFillColor(fill, format));
    if (TTesselTileManager* manager = FSource->TileManager()) {
      const int32_t count = manager->NrTiles();
      for (int32_t n = 0; n < count; ++n) {
        TTesselTile* probe = manager->GetTile(n, 0);
        // Unwritten tiles are skipped: they read the fill colour that was just changed.
        if (!probe || !probe->Has(TTesselTileFlag::Valid)) continue;
        // The lock is read-write because the routine rewrites the pixels in place.
        TTileLock tile(manager, n, TileOptionsReadWrite);
        if (!tile.Tile || !tile.Tile->Data) continue;
        (this->*FChangeLayout)(static_cast<uint8_t*>(tile.Tile->Data), int32_t(tile.Tile->Width) * tile.Tile->Height);
      }
    }
    done = true;
  });
  if (!done) Log::Error("No valid layout function");
  return done;
}

void TColorFormatConverter::ChangeLayout(void* Source, int32_t SourceSize, TColorLayout SourceLayout,
                                         TColorLayout NewLayout) {
  // SourceSize counts pixels; equal layouts, a null block or a non-positive size leave it
  // untouched.
  if (SourceLayout == NewLayout || !Source || SourceSize <= 0) return;
  // The mode is fixed to RGB8, so only the 8-bit routines can be chosen here.
  SelectLayout(TTesselColorMode::RGB8, SourceLayout, NewLayout);
  if (FChangeLayout) (this->*FChangeLayout)(static_cast<uint8_t*>(Source), SourceSize);
}

}  // namespace velvorin
