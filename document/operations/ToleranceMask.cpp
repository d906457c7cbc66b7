/*
 * Builds grey masks of the pixels that lie within a tolerance of one or more reference colours.
 * CreateMask clips the area to the source, makes a Gray8 or Gray16 mask in the chosen coverage and
 * converts the tolerance to channel units. It then dispatches on the source's colour format to
 * Fill, which picks a specialised TPixelTest kind. That test drives either FillGlobal, which tests
 * every tile of the area in parallel, or FillContiguous, a scanline flood whose TFloodCursor reads
 * and writes through the tiles TFloodTiles locks. Mask tiles are made and zeroed on first use by
 * TakeMaskTile; ForEachMaskTile and CutMaskBySelection only walk tiles already present.
 */
#include "document/operations/ToleranceMask.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "document/bitmap/ColorNames.h"
#include "platform/Format.h"
#include "services/StartupShutdown.h"
#include "tessel/BitmapHelper.h"
#include "tessel/ChannelConversation.h"
#include "tessel/MemoryManager.h"
#include "tessel/SelectionMask.h"
#include "tessel/ThreadPool.h"
#include "tessel/TileCache.h"
#include "tessel/TileHold.h"
#include "tessel/TileManager.h"
#include "tessel/Transfer.h"

namespace velvorin {

namespace {

// How a pixel is tested. One reference colour without anti-aliasing (the common case)
// is answered inline: Colour compares the colour channels, Opaque the same after
// refusing a transparent pixel, Alpha only alpha. Every other case takes the general
// test, so all give the same values.
// OpaqueExact is Opaque at tolerance 0 on four 8-bit channels: the colour bytes of
// the pixel's word equal the reference's and its alpha byte is not 0.
enum class TTestKind : uint8_t { General, Colour, Opaque, Alpha, OpaqueExact };

// Maps one pixel to its mask value. The specialised kinds give only Full or 0, with Full 255 for
// 8-bit and 32768 (not 65535) for 16-bit channels. General defers to GetColorDifference, which can
// also grade the value.
template <class TChannel, int Channels, TTestKind Kind>
class TPixelTest {
 public:
  using TChannelType = TChannel;
  static constexpr int ChannelCount = Channels;
  static constexpr TColorGray16 Full = sizeof(TChannel) == 1 ? 255 : 32768;

  TPixelTest(const TPixelPointers& Colors, int32_t Threshold, TTesselColorFormat Format, bool AntiAlias,
             bool Transparency)
      : FColors(Colors), FThreshold(Threshold), FFormat(Format), FAntiAlias(AntiAlias),
        FHasAlpha(TBitmapMaskHelper::HasAlpha(Format)), FTransparency(Transparency) {
    // Only the specialised kinds copy Colors[0] into FReference. General reads FColors on every
    // call, so the colour list must outlive the test.
    if (Kind != TTestKind::General) std::memcpy(FReference, Colors[0], sizeof(TChannel) * Channels);
  }

  TColorGray16 operator()(const TChannel* P) const {
    constexpr int alpha = Channels - 1;
    if constexpr (Kind == TTestKind::General) {
      return TBitmapMaskHelper::GetColorDifference(FColors, P, FThreshold, FFormat, FAntiAlias, FHasAlpha,
                                                   FTransparency);
    } else if constexpr (Kind == TTestKind::OpaqueExact) {
      static_assert(Channels == 4 && sizeof(TChannel) == 1);
      uint32_t word, reference;
      std::memcpy(&word, P, 4);
      std::memcpy(&reference, FReference, 4);
      // XOR zeroes every byte that matches the reference, and masking off the alpha byte leaves 0
      // only when all three colour bytes match. Example: pixel {10,20,30,0} against reference
      // {10,20,30,255} matches in colour but is refused for its zero alpha.
      const uint32_t alphaBits = 0xFFu << (8 * alpha);
      return ((word ^ reference) & ~alphaBits) == 0 && (word & alphaBits) != 0 ? Full : 0;
    } else if constexpr (Kind == TTestKind::Alpha) {
      // Transparency mode: only alpha decides, so any colour with near-zero alpha is taken.
      return Near(P[alpha], FReference[alpha]) ? Full : 0;
    } else {
      // Opaque refuses fully transparent pixels and then compares only the colour channels. Colour
      // compares every channel of a format without alpha. Example: with threshold 5 and reference
      // R 100, R 104 passes and R 106 fails.
      if (Kind == TTestKind::Opaque && P[alpha] == 0) return 0;
      constexpr int compared = Kind == TTestKind::Opaque ? Channels - 1 : Channels;
      bool near = true;
      for (int c = 0; c < compared; ++c) near &= Near(P[c], FReference[c]);
      return near ? Full : 0;
    }
  }

  // The kind for these settings; Opaque and Alpha only for formats with alpha.
  static TTestKind KindOf(const TPixelPointers& Colors, int32_t Threshold, bool AntiAlias, bool HasAlpha,
                          bool Transparency) {
    // Several references, or anti-aliasing with a non-zero tolerance, need the general graded
    // test. Anti-aliasing at tolerance 0 still takes a fast path.
    if (Colors.size() != 1 || (AntiAlias && Threshold != 0)) return TTestKind::General;
    if (!HasAlpha) return TTestKind::Colour;
    return Transparency ? TTestKind::Alpha : TTestKind::Opaque;
  }

 private:
  // The difference is taken in int32 so that unsigned 16-bit channels cannot wrap, and the bound
  // is inclusive.
  bool Near(TChannel A, TChannel B) const { return std::abs(int32_t(A) - int32_t(B)) <= FThreshold; }

  // Held by reference: the caller's colour list must live as long as the test.
  const TPixelPointers& FColors;
  int32_t FThreshold;
  TTesselColorFormat FFormat;
  bool FAntiAlias, FHasAlpha, FTransparency;
  TChannel FReference[Channels] = {};
};

// Gives the mask a zeroed tile at TileNum, locked for writing: an unfilled one when
// the position holds one (a whole mask), else a new one.
TTesselTile* TakeMaskTile(TTesselTileManager& Mask, int32_t TileNum) {
  // No tile at this position means a Reached mask, so a tile is made here. Edge tiles are cut to
  // the bitmap. Example: with a tile size of 256 and a width of 600, column 2 is 600 - 512 = 88
  // pixels wide.
  if (!Mask.GetTile(TileNum, 0)) {
    const int32_t col = TileNum % Mask.NrTileCols(), row = TileNum / Mask.NrTileCols();
    const int32_t w = std::min(TesselTileSize, Mask.Width() - col * TesselTileSize);
    const int32_t h = std::min(TesselTileSize, Mask.Height() - row * TesselTileSize);
    TTesselTile* fresh = TesselTileCache().NewTile(w, h, Mask.Bpp());
    if (!fresh) throw std::bad_alloc();
    Mask.AttachTile(fresh, TileNum);
  }
  // Locks the tile for writing; every caller pairs this with a ReleaseTile, directly or through
  // TTesselTileHold.
  TTesselTile* tile = Mask.GetTileToOverwrite(TileNum);
  // The lock is handed back before throwing, so a failed tile leaves no lock behind.
  if (!tile || !tile->Data) {
    Mask.ReleaseTile(tile);
    throw std::bad_alloc();
  }
  // Zeroing is what lets TFloodCursor read 0 as "not yet taken". It also leaves untested pixels
  // reading as 0.
  std::memset(tile->Data, 0, tile->Size);
  return tile;
}

// The tiles of one contiguous fill, by tile number: the source's locked for reading
// and the mask's made and locked for writing as the fill reaches them, all given back
// at the end. Only the pointer tables scale with the bitmap (8 bytes per tile each).
class TFloodTiles {
 public:
  // Both tables are indexed by tile number over the mask's grid; the source is taken to share that
  // grid, having the same size.
  TFloodTiles(TTesselBitmap& Source, TTesselBitmap& Mask)
      : FSource(*Source.TileManager()), FMask(*Mask.TileManager()), FCols(FMask.NrTileCols()),
        FSourceTiles(size_t(FMask.NrTiles()), nullptr), FMaskTiles(size_t(FMask.NrTiles()), nullptr) {}
  // FTaken lists each visited position once, so every lock taken in Take is handed back here
  // exactly once. The source tile may be null.
  ~TFloodTiles() {
    for (const int32_t n : FTaken) {
      FSource.ReleaseTile(FSourceTiles[size_t(n)]);
      FMask.ReleaseTile(FMaskTiles[size_t(n)]);
    }
  }
  TFloodTiles(const TFloodTiles&) = delete;
  TFloodTiles& operator=(const TFloodTiles&) = delete;

  int32_t Cols() const { return FCols; }
  // The two blocks of the tile at (Col, Row); Source null where the source has no tile.
  void Take(int32_t Col, int32_t Row, const uint8_t*& Source, uint8_t*& Mask, int32_t& Width) {
    const int32_t n = Row * FCols + Col;
    TTesselTile*& mask = FMaskTiles[size_t(n)];
    if (!mask) {
      FTaken.push_back(n);
      FSourceTiles[size_t(n)] = FSource.GetTile(n, TileOptionsRead);
      mask = TakeMaskTile(FMask, n);
    }
    const TTesselTile* source = FSourceTiles[size_t(n)];
    // A missing source tile, or one without data, gives a null Source; the cursor then treats all
    // its pixels as not takeable.
    Source = source && source->Data ? static_cast<const uint8_t*>(source->Data) : nullptr;
    Mask = static_cast<uint8_t*>(mask->Data);
    // The actual tile width, narrower at the right edge, serves as the row stride for both blocks.
    Width = mask->Width;
  }

 private:
  TTesselTileManager& FSource;
  TTesselTileManager& FMask;
  int32_t FCols;
  std::vector<TTesselTile*> FSourceTiles, FMaskTiles;
  std::vector<int32_t> FTaken;
};

// Reads and writes single mask pixels of a contiguous fill; the tile in hand changes
// only when a pixel lies in another one.
template <class TTest, class TMaskValue>
class TFloodCursor {
 public:
  using TChannel = typename TTest::TChannelType;
  // A cursor owns no tiles; it only caches the last block pair it got from FTiles.
  static constexpr int Channels = TTest::ChannelCount;
  TFloodCursor(TFloodTiles& Tiles, const TTest& Test) : FTiles(Tiles), FTest(Test) {}

  // A pixel not taken yet is tested and its value (also 0) written into the mask; it
  // is taken when the value is above 0.
  //
  // Takes (X, Y).
  bool Take(int32_t X, int32_t Y) { return TakeRight(X, Y, X) > X; }
  // Takes pixels from X rightwards up to Last; returns the first one not taken
  // (Last + 1 when all were).
  int32_t TakeRight(int32_t X, int32_t Y, int32_t Last) {
    // Each pass of the outer loop covers the part of the run inside one tile, so Seek is called
    // once per tile, not per pixel.
    while (X <= Last) {
      const size_t i = Seek(X, Y);
      // A pixel over a source tile without data ends the run without being taken.
      if (!FSourceBase) return X;
      // X | (TesselTileSize - 1) is the last column of X's tile, which relies on TesselTileSize
      // being a power of two. Example with a size of 64: X = 70 gives 127.
      const int32_t end = std::min(Last, X | (TesselTileSize - 1));
      for (size_t k = i; X <= end; ++X, ++k)
        if (!TakeAt(k)) return X;
    }
    return X;
  }
  // The same leftwards down to First (First - 1 when all were taken).
  int32_t TakeLeft(int32_t X, int32_t Y, int32_t First) {
    while (X >= First) {
      const size_t i = Seek(X, Y);
      if (!FSourceBase) return X;
      // X & ~(TesselTileSize - 1) is the first column of X's tile. Example with a size of 64: 70
      // gives 64.
      const int32_t begin = std::max(First, X & ~(TesselTileSize - 1));
      for (size_t k = i; X >= begin; --X, --k)
        if (!TakeAt(k)) return X;
    }
    return X;
  }
  // Passes over the pixels from X rightwards up to Last that cannot be taken and
  // takes the first one that can; returns its column (Last + 1 when none could).
  int32_t SkipRight(int32_t X, int32_t Y, int32_t Last) {
    while (X <= Last) {
      const size_t i = Seek(X, Y);
      const int32_t end = std::min(Last, X | (TesselTileSize - 1));
      // A whole tile segment without source data is skipped at once, since none of it can be
      // taken.
      if (!FSourceBase) {
        X = end + 1;
        continue;
      }
      for (size_t k = i; X <= end; ++X, ++k)
        if (TakeAt(k)) return X;
    }
    return X;
  }

 private:
  bool TakeAt(size_t I) {
    // A non-zero mask value means the pixel is already taken. A pixel that tested as 0 still reads
    // 0 and is tested again if reached again, which gives the same answer.
    if (FMaskBase[I] != 0) return false;
    // Full and GetColorDifference values fit the mask type chosen in FillWith: uint8_t for 8-bit
    // and uint16_t for 16-bit channels.
    const TMaskValue value = TMaskValue(FTest(FSourceBase + I * Channels));
    FMaskBase[I] = value;
    return value != 0;
  }

  size_t Seek(int32_t X, int32_t Y) {
    const int32_t col = X / TesselTileSize, row = Y / TesselTileSize;
    if (col != FCol || row != FRow) {
      const uint8_t* source;
      uint8_t* mask;
      FTiles.Take(col, row, source, mask, FWidth);
      FSourceBase = reinterpret_cast<const TChannel*>(source);
      FMaskBase = reinterpret_cast<TMaskValue*>(mask);
      FCol = col, FRow = row;
    }
    // FCol and FRow start at -1, so the first call always fetches a tile. The tile's own width
    // serves as the stride, because edge tiles are narrower.
    return size_t(Y % TesselTileSize) * size_t(FWidth) + size_t(X % TesselTileSize);
  }

  TFloodTiles& FTiles;
  const TTest& FTest;
  const TChannel* FSourceBase = nullptr;
  TMaskValue* FMaskBase = nullptr;
  int32_t FCol = -1, FRow = -1, FWidth = 0;
};

// A run of row Y - Dy the fill took from Left to Right (inclusive), and row Y beside
// it still to be scanned.
struct TSpan {
  // Dy is +1 or -1: the direction from the parent run to this row.
  int32_t Y, Left, Right, Dy;
};

// Scanline fill over 4-neighbours (Heckbert's seed fill): each run taken hands on
// its row in the direction it came from, and back only the parts reaching past the
// run it came from, so the pending runs stay few even in a winding one-pixel maze.
template <class TCursor>
void FillContiguous(TCursor& Fill, const TRect& Area, TPoint Start) {
  // Area is half-open; maxX is the last column the fill may take.
  const int32_t minX = Area.Left, maxX = Area.Right - 1;
  std::vector<TSpan> spans;
  auto push = [&](int32_t Y, int32_t Left, int32_t Right, int32_t Dy) {
    // Rows outside the area are never queued, so the cursor never leaves Area vertically.
    if (Y + Dy >= Area.Top && Y + Dy < Area.Bottom) spans.push_back({Y + Dy, Left, Right, Dy});
  };
  // A start pixel that fails the test ends the fill with nothing taken; only its own 0 has been
  // written.
  if (!Fill.Take(Start.X, Start.Y)) return;
  // left and right become the inclusive ends of the seed row's run.
  const int32_t left = Fill.TakeLeft(Start.X - 1, Start.Y, minX) + 1;
  const int32_t right = Fill.TakeRight(Start.X + 1, Start.Y, maxX) - 1;
  // The seed's run is scanned both up and down.
  push(Start.Y, left, right, 1);
  push(Start.Y, left, right, -1);
  while (!spans.empty()) {
    // Spans are used last in, first out, so the fill goes depth first and the stack stays short.
    const TSpan span = spans.back();
    spans.pop_back();
    const int32_t y = span.Y, dy = span.Dy;
    // If span.Left passes, the run is extended leftwards past the parent's end; start is then its
    // leftmost taken column. If it fails, start becomes span.Left + 1 and run is false.
    int32_t start = Fill.TakeLeft(span.Left, y, minX) + 1;
    bool run = start <= span.Left;
    // The leftward overhang lies beyond the parent run, so the row it came from must be rescanned
    // there too.
    if (run && start < span.Left) push(y, start, span.Left - 1, -dy);
    int32_t x = span.Left + 1;
    for (;;) {
      if (run) {
        // Example: parent span 5..10, and the row is takeable from 3 to 14. TakeRight returns 15;
        // the run 3..14 goes on forward, and 11..14 goes back because it overhangs the parent.
        x = Fill.TakeRight(x, y, maxX);
        push(y, start, x - 1, dy);
        if (x > span.Right + 1) push(y, span.Right + 1, x - 1, -dy);
        ++x;  // x itself was not taken
      }
      // New runs are only started inside the parent's columns; beyond span.Right they are reached
      // through overhang spans.
      x = Fill.SkipRight(x, y, span.Right);
      if (x > span.Right) break;
      // SkipRight already took x, so the next TakeRight starts one to its right.
      start = x++;
      run = true;
    }
  }
}

// Every pixel of the area tested, tile by tile on the engine pool.
template <class TTest, class TMaskValue>
void FillGlobal(TTesselBitmap& Source, TTesselBitmap& Mask, const TTest& Test, const TRect& Area) {
  using TChannel = typename TTest::TChannelType;
  constexpr int Channels = TTest::ChannelCount;
  TTesselTileManager& source = *Source.TileManager();
  TTesselTileManager& mask = *Mask.TileManager();
  // Inclusive tile columns and rows covering the area. Example with a tile size of 256: Left 10,
  // Right 600 gives columns 0 to 2.
  const int32_t col1 = Area.Left / TesselTileSize, col2 = (Area.Right - 1) / TesselTileSize;
  const int32_t row1 = Area.Top / TesselTileSize, row2 = (Area.Bottom - 1) / TesselTileSize;
  const int32_t cols = col2 - col1 + 1;
  // One pool task per tile, with its number split row-major into column and row.
  TesselThreadPool().ParallelFor(int64_t(cols) * (row2 - row1 + 1), [&](int64_t I) {
    const int32_t col = col1 + int32_t(I % cols), row = row1 + int32_t(I / cols);
    const int32_t n = row * mask.NrTileCols() + col;
    // Each tile in range gets a zeroed mask tile even where the source has none. Both holds give
    // their locks back when the task ends.
    const TTesselTileHold dstHold(mask, TakeMaskTile(mask, n));
    const TTesselTileHold srcHold(source, source.GetTile(n, TileOptionsRead));
    const TTesselTile* dst = dstHold.Tile();
    const TTesselTile* src = srcHold.Tile();
    if (src && src->Data) {
      const int32_t x0 = col * TesselTileSize, y0 = row * TesselTileSize;
      // The area is clipped to this tile in tile-local coordinates; the mask tile's width and
      // height also index the source block.
      const int32_t left = std::max(Area.Left, x0) - x0, right = std::min(Area.Right, x0 + dst->Width) - x0;
      const int32_t top = std::max(Area.Top, y0) - y0, bottom = std::min(Area.Bottom, y0 + dst->Height) - y0;
      const auto* pixels = static_cast<const TChannel*>(src->Data);
      auto* values = static_cast<TMaskValue*>(dst->Data);
      for (int32_t y = top; y < bottom; ++y) {
        const size_t row0 = size_t(y) * dst->Width;
        for (int32_t x = left; x < right; ++x) values[row0 + x] = TMaskValue(Test(pixels + (row0 + x) * Channels));
      }
    }
  });
}

// The mask value type follows the source channel size, so Gray8 masks get 8-bit and Gray16 masks
// 16-bit values.
template <class TTest>
void FillWith(TTesselBitmap& Source, TTesselBitmap& Mask, const TTest& Test, const TRect& Area, TPoint Start,
              bool Contiguous) {
  using TMaskValue = std::conditional_t<sizeof(typename TTest::TChannelType) == 1, uint8_t, uint16_t>;
  if (!Contiguous) return FillGlobal<TTest, TMaskValue>(Source, Mask, Test, Area);
  // tiles outlives cursor and gives back every lock the fill took when this function returns.
  TFloodTiles tiles(Source, Mask);
  TFloodCursor<TTest, TMaskValue> cursor(tiles, Test);
  FillContiguous(cursor, Area, Start);
}

template <class TChannel, int Channels>
void Fill(TTesselBitmap& Source, TTesselBitmap& Mask, const TPixelPointers& Colors, int32_t Threshold,
          bool AntiAlias, bool Transparency, const TRect& Area, TPoint Start, bool Contiguous) {
  // Builds the test for one kind and runs the fill with it, so each kind gets its own compiled
  // inner loop.
  auto run = [&]<TTestKind Kind>() {
    const TPixelTest<TChannel, Channels, Kind> test(Colors, Threshold, Source.ColorFormat(), AntiAlias,
                                                    Transparency);
    FillWith(Source, Mask, test, Area, Start, Contiguous);
  };
  const TTestKind kind = TPixelTest<TChannel, Channels, TTestKind::General>::KindOf(
      Colors, Threshold, AntiAlias, TBitmapMaskHelper::HasAlpha(Source.ColorFormat()), Transparency);
  // Opaque, Alpha and OpaqueExact exist only for four channels, and OpaqueExact only for 8-bit at
  // tolerance 0. Any kind not specialised for this layout drops to General, which gives the same
  // values.
  if constexpr (Channels == 4) {
    if constexpr (sizeof(TChannel) == 1)
      if (kind == TTestKind::Opaque && Threshold == 0) return run.template operator()<TTestKind::OpaqueExact>();
    if (kind == TTestKind::Opaque) return run.template operator()<TTestKind::Opaque>();
    if (kind == TTestKind::Alpha) return run.template operator()<TTestKind::Alpha>();
  }
  if (kind == TTestKind::Colour) return run.template operator()<TTestKind::Colour>();
  run.template operator()<TTestKind::General>();
}

// Half-open on Right and Bottom, as TRect is used throughout.
bool Inside(const TRect& R, TPoint P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

// An area lying wholly outside the source clips to an empty rectangle, which CreateMask catches.
TRect ClipToSource(const TTesselBitmap& Source, const TRect& Area) {
  return TRect{std::max(Area.Left, 0), std::max(Area.Top, 0), std::min(Area.Right, Source.Width()),
               std::min(Area.Bottom, Source.Height())};
}

// Only RGBA8 and RGBA16 references are inspected. Other formats, or an empty list, count as all
// zero.
bool EveryAlphaZero(const TPixelPointers& Colors, TTesselColorFormat Format) {
  for (const void* c : Colors) {
    if (Format == TTesselColorFormat::RGBA8 && static_cast<const TColorRGBA8*>(c)->A != 0) return false;
    if (Format == TTesselColorFormat::RGBA16 && static_cast<const TColorRGBA16*>(c)->A != 0) return false;
  }
  return true;
}

// An empty mask of the source's size: every position with an unfilled tile, or none.
std::unique_ptr<TTesselBitmap> NewMask(const TTesselBitmap& Source, TTesselColorFormat Format, TMaskCoverage Coverage) {
  // Whole: SetSize gives every position a tile.
  if (Coverage == TMaskCoverage::Whole) {
    auto mask = std::make_unique<TTesselBitmap>();
    mask->SetSize(Source.Width(), Source.Height(), Format);
    return mask;
  }
  // Reached: the manager starts without tiles, so positions get one only through TakeMaskTile.
  auto* manager = new TTesselTileManager(Source.Width(), Source.Height(), Format, TTesselNoTiles{});
  auto mask = std::make_unique<TTesselBitmap>(manager);
  // Drops the reference taken by new once the bitmap holds the manager.
  TTesselTileManager::Unref(manager);
  // Links the manager back to its bitmap and sets ValidateBitmapTile as its tile-validation
  // callback.
  mask->TileManager()->SetUserData(mask.get());
  mask->TileManager()->SetOnValidateTile(&TTesselBitmap::ValidateBitmapTile);
  return mask;
}

std::unique_ptr<TTesselBitmap> CreateMask(TTesselBitmap& Source, const TPixelPointers& Colors, TPoint Start,
                                          const TRect& Area, uint8_t Tolerance, bool AntiAlias, bool Transparency,
                                          bool Contiguous, TMaskCoverage Coverage) {
  // Clipping comes first, so both the Start check and the fills see only source pixels.
  const TRect area = ClipToSource(Source, Area);
  // The fill starts at Start: one outside what it may fill is refused.
  if (Contiguous && !Inside(area, Start)) return std::make_unique<TTesselBitmap>();
  const TTesselColorMode mode = Source.ColorMode();
  // Only RGB8 and RGB16 documents are handled; any other mode throws ENotImplemented.
  if (mode != TTesselColorMode::RGB8 && mode != TTesselColorMode::RGB16)
    throw ENotImplemented(Format("Color mode %s", ColorModeName(mode)));
  const bool eight = mode == TTesselColorMode::RGB8;
  std::unique_ptr<TTesselBitmap> mask =
      NewMask(Source, eight ? TTesselColorFormat::Gray8 : TTesselColorFormat::Gray16, Coverage);
  // An empty area or source still returns the sized, all-zero mask rather than a bitmap without
  // size.
  if (mask->Empty() || area.IsEmpty() || Source.Empty()) return mask;
  // The 8-bit tolerance is moved into 16-bit channel units through Channel8To16Table, so one
  // setting covers both depths.
  const int32_t threshold = eight ? Tolerance : Channel8To16Table[Tolerance];
  const TTesselColorFormat format = Source.ColorFormat();
  // Transparency only applies when the format has alpha and every reference is fully transparent.
  // Otherwise the Opaque path refuses transparent pixels.
  const bool transparency = Transparency && TBitmapMaskHelper::HasAlpha(format) && EveryAlphaZero(Colors, format);
  auto run = [&]<class TChannel, int Channels>() {
    Fill<TChannel, Channels>(Source, *mask, Colors, threshold, AntiAlias, transparency, area, Start, Contiguous);
  };
  // Impasto formats are tested as three channels. A format not listed leaves the mask all zero.
  switch (format) {
    case TTesselColorFormat::Gray8: run.template operator()<uint8_t, 1>(); break;
    case TTesselColorFormat::RGB8:
    case TTesselColorFormat::Impasto8: run.template operator()<uint8_t, 3>(); break;
    case TTesselColorFormat::RGBA8: run.template operator()<uint8_t, 4>(); break;
    case TTesselColorFormat::Gray16: run.template operator()<uint16_t, 1>(); break;
    case TTesselColorFormat::RGB16:
    case TTesselColorFormat::Impasto16: run.template operator()<uint16_t, 3>(); break;
    case TTesselColorFormat::RGBA16: run.template operator()<uint16_t, 4>(); break;
    default: break;
  }
  return mask;
}

std::unique_ptr<TTesselBitmap> CreateFromStart(TTesselBitmap& Source, TPoint Start, const TRect& Area,
                                               uint8_t Tolerance, bool AntiAlias, bool Transparency, bool Contiguous,
                                               TMaskCoverage Coverage) {
  // Eight bytes hold one pixel of the widest format handled, RGBA16. The array lives for the whole
  // CreateMask call that points at it.
  uint8_t reference[8] = {};
  // GetPixel fails for a Start outside the source, which gives a bitmap without size.
  if (!TTesselBitmapHelper::GetPixel(Source, Start.X, Start.Y, reference)) return std::make_unique<TTesselBitmap>();
  return CreateMask(Source, TPixelPointers{reference}, Start, Area, Tolerance, AntiAlias, Transparency, Contiguous,
                    Coverage);
}

// The positions holding a tile with pixels.
std::vector<int32_t> ValidTileNumbers(TTesselTileManager& Manager) {
  std::vector<int32_t> present;
  // Option 0 only looks at the position; pixels are locked later by the callers.
  for (int32_t n = 0; n < Manager.NrTiles(); ++n) {
    const TTesselTile* tile = Manager.GetTile(n, 0);
    if (tile && tile->Has(TTesselTileFlag::Valid)) present.push_back(n);
  }
  return present;
}

// A byte-wise test also serves Gray16, since a 16-bit value is non-zero exactly when one of its
// bytes is.
bool AnyAboveZero(const TTesselTile& Tile) {
  const auto* bytes = static_cast<const uint8_t*>(Tile.Data);
  return std::any_of(bytes, bytes + Tile.Size, [](uint8_t B) { return B != 0; });
}

}  // namespace

void ForEachMaskTile(TTesselBitmap& Mask, const std::function<void(int32_t, const TTesselTile&)>& Proc) {
  // A mask without size, as returned for a refused Start, has nothing to visit.
  if (Mask.Empty()) return;
  TTesselTileManager& manager = *Mask.TileManager();
  const std::vector<int32_t> present = ValidTileNumbers(manager);
  // Proc is called from pool threads at the same time, so it must cope with concurrent calls.
  TesselThreadPool().ParallelFor(int64_t(present.size()), [&](int64_t I) {
    const int32_t n = present[size_t(I)];
    const TTesselTileHold hold(manager, manager.GetTile(n, TileOptionsRead));
    const TTesselTile* tile = hold.Tile();
    if (tile && tile->Data && AnyAboveZero(*tile)) Proc(n, *tile);
  });
}

void CutMaskBySelection(TTesselBitmap& Mask, TTesselBitmap& Selection, const TRect& SelectionRect) {
  if (Mask.Empty()) return;
  TTesselTileManager& manager = *Mask.TileManager();
  TTesselTileManager& selection = *Selection.TileManager();
  // Any format other than Gray8 is treated as Gray16.
  const TLineCombineEvent cut = Mask.ColorFormat() == TTesselColorFormat::Gray8 ? &MaskCutLine8 : &MaskCutLine16;
  const int32_t bpp = Mask.Bpp();
  const std::vector<int32_t> present = ValidTileNumbers(manager);
  TesselThreadPool().ParallelFor(int64_t(present.size()), [&](int64_t I) {
    const int32_t n = present[size_t(I)];
    // The tile is locked for reading and writing, because it is changed in place.
    const TTesselTileHold hold(manager, manager.GetTile(n, TileOptionsReadWrite));
    TTesselTile* tile = hold.Tile();
    if (!tile || !tile->Data) return;
    // The tile's origin in mask coordinates, from its number and the column count.
    const int32_t x0 = n % manager.NrTileCols() * TesselTileSize, y0 = n / manager.NrTileCols() * TesselTileSize;
    const TRect inside = IntersectRect(TRect{x0, y0, x0 + tile->Width, y0 + tile->Height}, SelectionRect);
    const int64_t stride = int64_t(tile->Width) * bpp;
    auto* data = static_cast<uint8_t*>(tile->Data);
    // One buffer per pool thread, reused from tile to tile and sized to this tile's overlap.
    thread_local std::vector<uint8_t> line;
    line.resize(size_t(std::max(inside.Width(), 0)) * size_t(bpp));
    for (int32_t y = y0; y < y0 + tile->Height; ++y) {
      uint8_t* row = data + stride * (y - y0);
      // Rows outside the selection rectangle become 0 entirely.
      if (inside.IsEmpty() || y < inside.Top || y >= inside.Bottom) {
        std::memset(row, 0, size_t(stride));
        continue;
      }
      // Only the columns outside the selection are zeroed. Example: tile origin 0, width 256,
      // selection columns 100..199: bytes for 0..99 and 200..255 are cleared and 100 pixels are
      // cut.
      std::memset(row, 0, size_t(inside.Left - x0) * size_t(bpp));
      std::memset(row + int64_t(inside.Right - x0) * bpp, 0, size_t(x0 + tile->Width - inside.Right) * size_t(bpp));
      const int32_t sy = y - SelectionRect.Top;
      // Reads one selection row in the selection's own coordinates; the right end is inclusive,
      // hence Right - 1.
      selection.ReadTileData(inside.Left - SelectionRect.Left, sy, inside.Right - 1 - SelectionRect.Left, sy,
                             line.data(), int64_t(line.size()));
      // Scales the overlapping part of the row by the selection values just read.
      cut(line.data(), row + int64_t(inside.Left - x0) * bpp, uint32_t(inside.Width()), 0, nullptr);
    }
  });
}

// The four public entry points differ only in where the reference comes from (the pixel at Start
// or Colors) and in the Contiguous flag.
std::unique_ptr<TTesselBitmap> CreateContiguousMask(TTesselBitmap& Source, TPoint Start, const TRect& Area,
                                                    uint8_t Tolerance, bool AntiAlias, bool Transparency,
                                                    TMaskCoverage Coverage) {
  return CreateFromStart(Source, Start, Area, Tolerance, AntiAlias, Transparency, true, Coverage);
}

std::unique_ptr<TTesselBitmap> CreateContiguousMask(TTesselBitmap& Source, const TPixelPointers& Colors, TPoint Start,
                                                    const TRect& Area, uint8_t Tolerance, bool AntiAlias,
                                                    bool Transparency, TMaskCoverage Coverage) {
  return CreateMask(Source, Colors, Start, Area, Tolerance, AntiAlias, Transparency, true, Coverage);
}

std::unique_ptr<TTesselBitmap> CreateGlobalMask(TTesselBitmap& Source, TPoint Start, const TRect& Area,
                                                uint8_t Tolerance, bool AntiAlias, bool Transparency,
                                                TMaskCoverage Coverage) {
  return CreateFromStart(Source, Start, Area, Tolerance, AntiAlias, Transparency, false, Coverage);
}

std::unique_ptr<TTesselBitmap> CreateGlobalMask(TTesselBitmap& Source, const TPixelPointers& Colors, TPoint Start,
                                                const TRect& Area, uint8_t Tolerance, bool AntiAlias,
                                                bool Transparency, TMaskCoverage Coverage) {
  return CreateMask(Source, Colors, Start, Area, Tolerance, AntiAlias, Transparency, false, Coverage);
}

}  // namespace velvorin
