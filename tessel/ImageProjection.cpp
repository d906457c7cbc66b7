/*
 * Renders an engine document into a tile pyramid on demand and serves its levels to viewers. One
 * of the three render routines is installed on the pyramid as the level-0 validation callback,
 * chosen by the projection mode. It reads the document, format and depth from FUserData and
 * composes the visible layers bottom-up into each tile, adding relief when the document has
 * visible impasto. Nearly every public query calls Update first, which creates the pyramid lazily
 * and recreates it when the document's size changes. The query then clips the requested rectangle
 * to the pyramid's bounds and maps the view scale to a level with LevelFor.
 */
#include "tessel/ImageProjection.h"

#include <cstring>
#include <vector>

#include "platform/Scope.h"
#include "tessel/Buffer.h"
#include "tessel/Composite.h"
#include "tessel/Transfer.h"

namespace velvorin {

namespace {

// The neutral relief pixel, with the same values as the empty impasto pixels of the engine names.
// Relief is drawn onto tiles filled with it.
constexpr TColorImp8 FlatImpasto8{128, 128, 0};
constexpr TColorImp16 FlatImpasto16{16448, 16448, 0};

template <class TPixel>
void FillPixels(void* Data, int64_t Count, const TPixel& Value) {
  auto* p = static_cast<TPixel*>(Data);
  for (int64_t i = 0; i < Count; ++i) p[i] = Value;
}

void FillFlatImpasto(TTesselBuffer& Buffer, bool Is16Bit) {
  // The pixel count is taken in 64 bits before the fill loop.
  const int64_t count = int64_t(Buffer.Width()) * Buffer.Height();
  if (Is16Bit)
    FillPixels(Buffer.Bits(), count, FlatImpasto16);
  else
    FillPixels(Buffer.Bits(), count, FlatImpasto8);
}

TTesselColorFormat ImpastoFormat(bool Is16Bit) {
  return Is16Bit ? TTesselColorFormat::Impasto16 : TTesselColorFormat::Impasto8;
}

// The tile's document rectangle.
TRect TileClip(TTesselTileManager* Manager, TTesselTile* Tile) {
  int32_t x = 0, y = 0;
  Manager->GetTileCoordinates(Tile, x, y);
  return TRect{x, y, x + Tile->Width, y + Tile->Height};
}

void DrawLayers(TTesselDocument* Document, TTesselCustomMap* Dst, TTesselCustomMap* DstImpasto, const TRect& Clip,
                int32_t First = 0) {
  // A null document draws nothing. First lets a caller skip layers it has already drawn.
  if (!Document) return;
  TTesselLayerCollection* layers = Document->Layers();
  for (int32_t i = First; i < layers->Count(); ++i) {
    TTesselCustomLayer* layer = layers->Items(i);
    if (layer->Visible()) layer->Draw(Dst, DstImpasto, Clip);
  }
}

// The visible layers' colours into a tile whose memory holds anything: the lowest
// visible layer is drawn onto it as onto a cleared tile when it covers the whole tile,
// so the tile is written once instead of cleared and then covered; otherwise the tile
// is cleared first.
void DrawLayersOntoTile(TTesselDocument* Document, TTesselBuffer& Tile, const TRect& Clip) {
  TTesselLayerCollection* layers = Document ? Document->Layers() : nullptr;
  int32_t first = 0;
  while (layers && first < layers->Count() && !layers->Items(first)->Visible()) ++first;
  // When the lowest visible layer declines, the tile is zeroed and drawing restarts at that same
  // layer, so it is drawn the normal way. The layers above it are drawn in both paths.
  if (layers && first < layers->Count() && layers->Items(first)->DrawOntoCleared(&Tile, Clip)) {
    DrawLayers(Document, &Tile, nullptr, Clip, first + 1);
    return;
  }
  std::memset(Tile.Bits(), 0, size_t(Tile.Size()));
  DrawLayers(Document, &Tile, nullptr, Clip, first);
}

// Relief scratch memory of one thread, so rendering a tile allocates nothing.
uint8_t* ImpastoScratch(int64_t Bytes) {
  // The buffer only grows. Each thread keeps its own buffer for its whole life, so the pointer
  // stays usable until the same thread asks again for more bytes.
  thread_local std::vector<uint8_t> scratch;
  if (int64_t(scratch.size()) < Bytes) scratch.resize(size_t(Bytes));
  return scratch.data();
}

enum class TRenderKind { Auto, Pixel, Impasto };

template <TRenderKind Kind>
void RenderTile(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData) {
  // UserData is the projection's FUserData, or the copy made by Rebuild. The tile's own memory
  // becomes the target buffer.
  const auto& data = *static_cast<const TTesselImageProjectionUserData*>(UserData);
  TTesselBuffer buffer(Tile->Width, Tile->Height, data.Format, Tile->Data);
  const TRect clip = TileClip(Manager, Tile);
  // Relief only: the tile is filled with flat relief and the layers draw only into the relief
  // target, since Dst is null.
  if constexpr (Kind == TRenderKind::Impasto) {
    FillFlatImpasto(buffer, data.Is16BitMode);
    DrawLayers(data.Document, nullptr, &buffer, clip);
    return;
  }
  if constexpr (Kind == TRenderKind::Pixel) {
    DrawLayersOntoTile(data.Document, buffer, clip);
  } else {
    TTesselDocument* document = data.Document;
    // Relief is composited only when some bitmap layer has it and the document's impasto lighting
    // is visible. Otherwise Auto renders exactly like Pixel.
    const bool relief = document && document->HasImpasto() && document->Impasto()->Visible();
    if (!relief) {
      DrawLayersOntoTile(document, buffer, clip);
      return;
    }
    // The tile is cleared here instead of through DrawLayersOntoTile, because every layer must
    // also draw into the relief buffer, and that shortcut passes no relief target.
    std::memset(buffer.Bits(), 0, size_t(buffer.Size()));
    const TTesselColorFormat format = ImpastoFormat(data.Is16BitMode);
    const int64_t count = int64_t(Tile->Width) * Tile->Height;
    // Sized from the tile's pixel count times the relief format's bytes per pixel, in this
    // thread's scratch memory.
    TTesselBuffer impasto(Tile->Width, Tile->Height, format, ImpastoScratch(count * ColorFormatBpp(format)));
    FillFlatImpasto(impasto, data.Is16BitMode);
    DrawLayers(document, &buffer, &impasto, clip);
    // Merges the relief into the colour tile over all count pixels, with the document's impasto
    // lighting as the parameter.
    CompositeLineProcs(format, data.Format, TTesselBlendMode::Merge)(impasto.Bits(), buffer.Bits(),
                                                                      static_cast<uint32_t>(count), 0,
                                                                      document->Impasto());
  }
}

}  // namespace

void TTesselImageProjection::RenderTileAuto(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData) {
  RenderTile<TRenderKind::Auto>(Manager, Tile, UserData);
}
void TTesselImageProjection::RenderTilePixel(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData) {
  RenderTile<TRenderKind::Pixel>(Manager, Tile, UserData);
}
void TTesselImageProjection::RenderTileImpasto(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData) {
  RenderTile<TRenderKind::Impasto>(Manager, Tile, UserData);
}

TTesselImageProjection::TTesselImageProjection(TTesselDocument* Document, TTesselColorFormat Format,
                                               TTesselTilePyramidQuality Quality) {
  FUserData.Document = Document;
  FUserData.Format = Format;
  FUserData.Quality = Quality;
  // Is16BitMode follows the output format and picks the relief depth for every tile render.
  FUserData.Is16BitMode = Is16BitFormat(Format);
  // The top-level size is recorded only here; Update does not refresh it.
  FTopLevelWidth = Document ? Document->Width() : 0;
  FTopLevelHeight = Document ? Document->Height() : 0;
}

TTesselImageProjection::TTesselImageProjection(TTesselDocument* ADocument, TTesselImageProjection* AProjection)
    : TTesselImageProjection(ADocument, AProjection->FUserData.Format, AProjection->FUserData.Quality) {
  TTesselTilePyramid* source = AProjection->FPyramid;
  // Without a source pyramid or a document, the copy starts with no pyramid and builds one on its
  // first Update.
  if (!source || !ADocument) return;
  FPyramid = new TTesselTilePyramid(FUserData.Format, ADocument->Width(), ADocument->Height(), FUserData.Quality);
  SetupValidation();
  // The source pyramid stays locked for the whole copy of its levels.
  TLockScope lock(*source);
  try {
    // EnsureLevels may give fewer levels than the source has. Only levels whose sizes match on
    // both sides get tiles mapped from the source; the rest render on demand.
    const int32_t levels = FPyramid->EnsureLevels(static_cast<int32_t>(source->Levels()));
    for (int32_t level = 0; level <= levels; ++level) {
      TTesselTileManager* from = source->Level(level);
      TTesselTileManager* to = FPyramid->Level(level);
      if (from && to && from->Width() == to->Width() && from->Height() == to->Height())
        to->MapTiles(from, 0, 0, from->Width(), from->Height(), true);
    }
  } catch (...) {
    // The pointer is nulled after the delete because the destructor still runs once the delegated
    // constructor has finished, and must not free the pyramid again.
    delete FPyramid;
    FPyramid = nullptr;
    throw;
  }
}

TTesselImageProjection::~TTesselImageProjection() { delete FPyramid; }

void TTesselImageProjection::SetMode(TTesselImageProjectionMode Value) {
  // Setting the same mode does nothing. Otherwise the pyramid's level-0 routine is swapped; a
  // pyramid not yet built takes the mode when Update creates it.
  if (Value == FMode) return;
  FMode = Value;
  SetupValidation();
}

// Installs the routine with &FUserData, so renders read this projection's current user data.
void TTesselImageProjection::SetupValidation() {
  if (!FPyramid) return;
  switch (FMode) {
    case TTesselImageProjectionMode::Auto:
      FPyramid->UpdateTopLevelValidation(RenderTileAuto, &FUserData);
      break;
    case TTesselImageProjectionMode::PixelDataOnly:
      FPyramid->UpdateTopLevelValidation(RenderTilePixel, &FUserData);
      break;
    case TTesselImageProjectionMode::ImpastoDataOnly:
      FPyramid->UpdateTopLevelValidation(RenderTileImpasto, &FUserData);
      break;
  }
}

void TTesselImageProjection::Update() {
  TTesselDocument* document = FUserData.Document;
  const int32_t width = document ? document->Width() : 0;
  const int32_t height = document ? document->Height() : 0;
  bool created = false;
  {
    // The projection's own lock guards replacing the pyramid. FOnUpdate fires after the lock is
    // released, and only when a pyramid was created.
    TLockScope lock(*this);
    // Any size change drops all rendered tiles. For example, a document going from 800×600 to
    // 800×601 gets a new, empty pyramid.
    if (FPyramid && (FPyramid->Width() != width || FPyramid->Height() != height)) {
      delete FPyramid;
      FPyramid = nullptr;
    }
    if (!FPyramid) {
      FPyramid = new TTesselTilePyramid(FUserData.Format, width, height, FUserData.Quality);
      SetupValidation();
      created = true;
    }
  }
  if (created && FOnUpdate) FOnUpdate(this);
}

TRect TTesselImageProjection::DocumentBounds() const {
  return FPyramid ? TRect{0, 0, FPyramid->Width(), FPyramid->Height()} : TRect{};
}

int32_t TTesselImageProjection::LevelFor(float Scale) const {
  // A scale of 1 or more, disabled levels, or no pyramid all use level 0, the full-resolution
  // level.
  if (Scale >= 1 || !FUseLevels || !FPyramid) return 0;
  return TTesselTilePyramid::OptimalLevel(FPyramid->Width(), FPyramid->Height(), Scale);
}

int32_t TTesselImageProjection::ServedLevel(float Scale, TSize& LevelSize) {
  Update();
  TLockScope lock(*FPyramid);
  // The served level can be shallower than LevelFor asks for, when the pyramid has fewer levels
  // for this size.
  const int32_t level = FPyramid->EnsureLevels(LevelFor(Scale));
  const TTesselTileManager* manager = FPyramid->Level(level);
  LevelSize = TSize{manager->Width(), manager->Height()};
  return level;
}

TTesselTileManager* TTesselImageProjection::TileManager(float Scale, TTesselTilePyramidOptions Options) {
  bool isPremult = false;
  return TileManager(Scale, Options, isPremult);
}

TTesselTileManager* TTesselImageProjection::TileManager(float Scale, TTesselTilePyramidOptions Options,
                                                        bool& IsPremult) {
  Update();
  return FPyramid->TileManager(LevelFor(Scale), Options, IsPremult);
}

TTesselTileManager* TTesselImageProjection::TopLevelTileManager(TTesselTilePyramidOptions Options) {
  Update();
  bool isPremult = false;
  return FPyramid->TileManager(0, Options, isPremult);
}

int64_t TTesselImageProjection::RenderCost(float Scale, const TRect& DocumentRect, int64_t TopLevelWeight) {
  Update();
  return FPyramid->RenderCost(LevelFor(Scale), IntersectRect(DocumentRect, DocumentBounds()), TopLevelWeight);
}

int32_t TTesselImageProjection::RenderedLevelNear(float Scale, const TRect& DocumentRect) {
  Update();
  return FPyramid->RenderedLevelNear(LevelFor(Scale), IntersectRect(DocumentRect, DocumentBounds()));
}

TTesselTileManager* TTesselImageProjection::RenderedTiles(float Scale, const TRect& DocumentRect, bool& IsPremult) {
  Update();
  return FPyramid->RenderedTiles(LevelFor(Scale), IntersectRect(DocumentRect, DocumentBounds()), IsPremult);
}

void TTesselImageProjection::Invalidate(const TRect& DocumentRect) {
  // Before any pyramid exists there is nothing rendered to discard. The rectangle is clipped to
  // the document, so parts outside it are ignored.
  if (!FPyramid) return;
  Update();
  const TRect r = IntersectRect(DocumentRect, DocumentBounds());
  FPyramid->Invalidate(nullptr, r.Left, r.Top, r.Width(), r.Height());
}

bool TTesselImageProjection::Validate(float Scale, const TRect& DocumentRect) {
  Update();
  const TRect r = IntersectRect(DocumentRect, DocumentBounds());
  return FPyramid->Validate(LevelFor(Scale), nullptr, r.Left, r.Top, r.Width(), r.Height());
}

bool TTesselImageProjection::Rebuild(const TRect& InvalidRect, const TRect& RebuildRect) {
  return Rebuild(FUserData, InvalidRect, RebuildRect);
}

bool TTesselImageProjection::Rebuild(const TTesselImageProjectionUserData& UserData, const TRect& InvalidRect,
                                     const TRect& RebuildRect) {
  Update();
  const int32_t width = UserData.Document ? UserData.Document->Width() : 0;
  const int32_t height = UserData.Document ? UserData.Document->Height() : 0;
  // A snapshot document must have the pyramid's size, or its tiles would not line up.
  if (FPyramid->Width() != width || FPyramid->Height() != height)
    throw ETesselInvalidOperation("UserData is not the same as Pyramid data");
  const TRect i = IntersectRect(InvalidRect, DocumentBounds());
  // The rebuilt area is the part of RebuildRect inside the clipped invalid area. For example,
  // invalid 0,0–100,100 and rebuild 50,50–200,200 give 50,50–100,100.
  const TRect r = IntersectRect(i, RebuildRect);
  // The copy is handed to the pyramid as the render user data for this rebuild only, leaving
  // FUserData untouched.
  TTesselImageProjectionUserData data = UserData;
  return FPyramid->Rebuild(&data, i.Left, i.Top, i.Width(), i.Height(), r.Left, r.Top, r.Width(), r.Height());
}

}  // namespace velvorin
