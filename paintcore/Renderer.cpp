/*
 * Renders one dab mask into the stroke's layer. Pixel-reach methods that draw colour only paint
 * straight into locked tiles. Every other method has the dab's rectangle of pixel (and impasto)
 * data copied into scratch buffers, painted by the procedures, then written back in Finalize.
 * TPaintCoreRendererContext holds the dab's position, its clipped layer-relative bounds, where
 * those bounds start inside the mask, and the buffers the procedures see. Guards on the stack
 * write back, close the layer's update brackets and report the repainted area on every way out,
 * exceptions included.
 */
#include "paintcore/Renderer.h"

#include <algorithm>
#include <cstring>

#include "document/DocumentData.h"
#include "paintcore/BrushMethod.h"
#include "paintcore/Impasto.h"
#include "paintcore/PaintData.h"
#include "paintcore/Registry.h"
#include "paintcore/TileLock.h"
#include "paintcore/Undo.h"
#include "tessel/TileManager.h"

namespace velvorin {

// The undo component is looked up once here and used without a check whenever a dab is written, so
// it must already be in the registry.
TPaintCoreRendererContext::TPaintCoreRendererContext(TPaintCoreRegistry* Registry)
    : FUndo(Registry->Get<TPaintCoreUndo>()) {}

void TPaintCoreRendererContext::Bind(TPaintCoreBuffer& Buffer, std::vector<uint8_t>& Store, int32_t Width,
                                     int32_t Height, TTesselColorFormat Format) {
  // The store only ever grows, so after the largest dab no further allocation happens; Buffer then
  // points into it.
  const size_t bytes = size_t(Width) * size_t(Height) * size_t(ColorFormatBpp(Format));
  if (Store.size() < bytes) Store.resize(bytes);
  Buffer.Data = Store.data();
  Buffer.Width = Width;
  Buffer.Height = Height;
  Buffer.Format = Format;
  Buffer.Bpp = ColorFormatBpp(Format);
}

void TPaintCoreRendererContext::Initialize(int32_t X, int32_t Y, int32_t MaskWidth, int32_t MaskHeight,
                                           TPaintCorePaintSettingsRepaintAxis CurrentAxis, bool InPlace) {
  const TRect L = FPaintData->LayerLocation();
  FPosition = TPoint{X, Y};
  FAxis = CurrentAxis;
  // 64-bit placement: far-away dabs must not wrap into the layer.
  const int64_t left = int64_t(X) - MaskWidth / 2 - L.Left;
  const int64_t top = int64_t(Y) - MaskHeight / 2 - L.Top;
  // FOffset is how far the mask's corner lies outside the layer, i.e. where the clipped bounds
  // begin inside the mask: with left -5, the first 5 mask columns are skipped.
  FOffset = TPoint{left < 0 ? static_cast<int32_t>(std::min<int64_t>(-left, INT32_MAX)) : 0,
                   top < 0 ? static_cast<int32_t>(std::min<int64_t>(-top, INT32_MAX)) : 0};
  TTesselBitmap* pixel = FPaintData->Layer()->Pixel();
  const auto clampTo = [](int64_t V, int64_t Hi) { return static_cast<int32_t>(std::clamp<int64_t>(V, 0, Hi)); };
  // Clipped to the pixel bitmap: the example above gives bounds 0 .. 16. A dab wholly outside the
  // layer gives an empty rectangle and reads nothing.
  FBounds = TRect{clampTo(left, pixel->Width()), clampTo(top, pixel->Height()),
                  clampTo(left + MaskWidth, pixel->Width()), clampTo(top + MaskHeight, pixel->Height())};
  FOptions = {};
  if (FBounds.IsEmpty()) return;
  // In place, no pixels are copied, because PaintInPlace later points FPixel into the tiles
  // themselves; only the selection is read.
  if (InPlace) {
    ReadSelection();
    return;
  }
  const int32_t w = FBounds.Width(), h = FBounds.Height();
  Bind(FPixel, FPixelStore, w, h, pixel->ColorFormat());
  // ReadTileData takes inclusive corners, hence Right - 1 and Bottom - 1, and the row pitch is the
  // packed width of the scratch buffer.
  pixel->TileManager()->ReadTileData(FBounds.Left, FBounds.Top, FBounds.Right - 1, FBounds.Bottom - 1, FPixel.Data,
                                     int64_t(w) * FPixel.Bpp);
  TTesselBitmap* impasto = FPaintData->Layer()->Impasto();
  // Impasto is copied only when the brush draws to depth and the layer already has an impasto
  // plane; otherwise FImpasto stays empty and Finalize writes no impasto back.
  if (FPaintData->BrushSettings().Impasto_DrawTo != TPaintCoreImpastoDrawTo::Color && !impasto->Empty()) {
    Bind(FImpasto, FImpastoStore, w, h, impasto->ColorFormat());
    impasto->TileManager()->ReadTileData(FBounds.Left, FBounds.Top, FBounds.Right - 1, FBounds.Bottom - 1,
                                         FImpasto.Data, int64_t(w) * FImpasto.Bpp);
  }
  ReadSelection();
}

void TPaintCoreRendererContext::ReadSelection() {
  const TDocumentData* doc = FPaintData->Document();
  // Without a selection, FSelection stays empty for the procedures.
  if (!doc->Selection()->IsPresent()) return;
  TTesselBitmap* mask = doc->Selection()->Mask();
  if (!mask || mask->Empty()) return;
  Bind(FSelection, FSelectionStore, FBounds.Width(), FBounds.Height(), mask->ColorFormat());
  ReadSelectionArea(*FPaintData, FBounds, FSelection);
}

void ReadSelectionArea(const TPaintCorePaintData& PaintData, const TRect& Area, TPaintCoreBuffer& Selection) {
  // Zeroed first, so every pixel outside the selection's rectangle reads as unselected.
  std::memset(Selection.Data, 0, size_t(PaintCoreBufferSize(Selection)));
  const TDocumentData* doc = PaintData.Document();
  TTesselBitmap* mask = doc->Selection()->Mask();
  if (!mask || mask->Empty()) return;
  const TRect L = PaintData.LayerLocation();
  const TRect S = RoundRect(doc->Selection()->Location());
  // The area in document coordinates, intersected with the selection.
  const TRect D{Area.Left + L.Left, Area.Top + L.Top, Area.Right + L.Left, Area.Bottom + L.Top};
  TRect I{std::max(D.Left, S.Left), std::max(D.Top, S.Top), std::min(D.Right, S.Right), std::min(D.Bottom, S.Bottom)};
  // Also cut to the mask bitmap's own size, in case the selection's location reaches further than
  // its pixels.
  I.Right = std::min(I.Right, S.Left + mask->Width());
  I.Bottom = std::min(I.Bottom, S.Top + mask->Height());
  if (I.IsEmpty()) return;
  // Writing starts at I's place within the buffer: with an area starting at document x 100 and a
  // selection at x 120, target column 20 receives source column 0.
  uint8_t* target = Selection.Row(I.Top - D.Top) + (I.Left - D.Left) * Selection.Bpp;
  mask->TileManager()->ReadTileData(I.Left - S.Left, I.Top - S.Top, I.Right - 1 - S.Left, I.Bottom - 1 - S.Top,
                                    target, int64_t(Selection.Width) * Selection.Bpp);
}

void TPaintCoreRendererContext::PaintInPlace(const TPaintCoreBuffer& Mask, const TPaintCoreRendererPaintProc& Proc) {
  if (FBounds.IsEmpty() || !Proc) return;
  // The whole dab rectangle goes to undo before any tile is changed.
  FUndo->Update(FBounds);
  TTesselBitmap* bitmap = FPaintData->Layer()->Pixel();
  TTesselTileManager* tiles = bitmap->TileManager();
  const TRect whole = FBounds;
  const TPoint offset = FOffset;
  // The full-dab bounds, offset and selection are saved here because the loop rewrites them for
  // each tile.
  const TPaintCoreBuffer selection = FSelection;
  // The whole dab again afterwards, however the loop ends.
  struct TRestore {
    TPaintCoreRendererContext& Context;
    TRect Bounds;
    TPoint Offset;
    TPaintCoreBuffer Selection;
    ~TRestore() {
      Context.FBounds = Bounds;
      Context.FOffset = Offset;
      Context.FSelection = Selection;
      // FPixel pointed into a tile, so it is only cleared; Finalize then finds it empty and writes
      // nothing back.
      ClearPaintCoreBuffer(Context.FPixel);
    }
  } restore{*this, whole, offset, selection};
  const int32_t bpp = ColorFormatBpp(bitmap->ColorFormat());
  // y runs from Top, then over each later multiple of TesselTileSize below Bottom: were the size
  // 64, Top 50 and Bottom 140 would visit 50, 64 and 128. Each pass covers one row of tiles.
  for (int32_t y = whole.Top; y < whole.Bottom; y = (y / TesselTileSize + 1) * TesselTileSize) {
    const int32_t tileTop = y / TesselTileSize * TesselTileSize;
    for (int32_t x = whole.Left; x < whole.Right; x = (x / TesselTileSize + 1) * TesselTileSize) {
      const int32_t tileLeft = x / TesselTileSize * TesselTileSize;
      // The write lock lasts for one tile only. A tile that cannot be locked or has no data is
      // skipped, and that part of the dab stays unpainted.
      const TPaintCoreTileLock tile(tiles, x, y, TileOptionsWrite);
      if (!tile || !tile.Tile()->Data) continue;
      const TTesselTile& t = *tile.Tile();
      // Bounds shrink to the dab's part on this tile, measured with the tile's own width and
      // height.
      FBounds = TRect{x, y, std::min(whole.Right, tileLeft + t.Width), std::min(whole.Bottom, tileTop + t.Height)};
      // The offset moves along with the tile, so the procedure reads the matching part of the
      // mask.
      FOffset = TPoint{offset.X + x - whole.Left, offset.Y + y - whole.Top};
      // FPixel is a view into the tile, so its Stride is the tile's row pitch, not the width of
      // the dab's part.
      FPixel.Data = static_cast<uint8_t*>(t.Data) + (int64_t(y - tileTop) * t.Width + (x - tileLeft)) * bpp;
      FPixel.Width = FBounds.Width();
      FPixel.Height = FBounds.Height();
      FPixel.Bpp = bpp;
      FPixel.Format = bitmap->ColorFormat();
      FPixel.Stride = t.Width * bpp;
      if (selection.Data)
        FSelection = PaintCoreBufferView(selection, x - whole.Left, y - whole.Top, FBounds.Width(), FBounds.Height());
      // The procedure sees one tile's part per call and can run several times for one dab.
      Proc(Mask, *this);
    }
  }
}

void TPaintCoreRendererContext::Finalize() {
  // Nothing is written when the bounds are empty or no pixels were copied, as after the in-place
  // path.
  if (!FBounds.IsEmpty() && !IsPaintCoreBufferEmpty(FPixel)) {
    FUndo->Update(FBounds);
    TPixelLayer* layer = FPaintData->Layer();
    layer->Pixel()->TileManager()->WriteTileData(FBounds.Left, FBounds.Top, FBounds.Right - 1, FBounds.Bottom - 1,
                                                 FPixel.Data, int64_t(FPixel.Width) * FPixel.Bpp);
    if (!IsPaintCoreBufferEmpty(FImpasto))
      layer->Impasto()->TileManager()->WriteTileData(FBounds.Left, FBounds.Top, FBounds.Right - 1,
                                                     FBounds.Bottom - 1, FImpasto.Data,
                                                     int64_t(FImpasto.Width) * FImpasto.Bpp);
  }
  // Release runs even when nothing was written, so every dab starts from an empty context.
  Release();
}

void TPaintCoreRendererContext::Release() {
  ClearPaintCoreBuffer(FPixel);
  ClearPaintCoreBuffer(FImpasto);
  ClearPaintCoreBuffer(FSelection);
  FPosition = TPoint{};
  FAxis = PaintCoreNoAxis;
  FBounds = TRect{};
  FOffset = TPoint{};
  FOptions = {};
}

TPaintCoreRenderer::~TPaintCoreRenderer() { delete FContext; }

void TPaintCoreRenderer::Initialize() {
  // The context is made once and kept across strokes; FContext exists only from here on, so
  // Initialize must come before Setup.
  if (!FContext) FContext = new TPaintCoreRendererContext(FRegistry);
  FImpasto = FRegistry->Get<TPaintCoreImpasto>();
}

void TPaintCoreRenderer::Setup(const TPaintCorePaintSession& PaintSession) {
  FPaintSession = PaintSession;
  FContext->Setup(PaintSession.PaintData);
}

void TPaintCoreRenderer::RenderMask(TPaintCorePaintSettingsRepaintAxis Axis, const TPaintCoreBuffer& Mask,
                                    const TPaintCorePaintPoint& CurrentPoint, bool Shared) {
  static const TPaintCoreRendererPaintProc none;
  const TPaintCoreBrushMethod* method = FPaintSession.BrushMethod;
  const TPaintCoreRendererPaintProc& paint = method ? method->Paint() : none;
  const TPaintCorePaintData* data = FPaintSession.PaintData;
  // In place only when the method paints per pixel, has a procedure, and the brush draws to colour
  // only, since impasto needs the copied buffers.
  const bool inPlace = method && method->PaintReach() == TPaintCorePaintReach::Pixel && paint &&
                       data->BrushSettings().Impasto_DrawTo == TPaintCoreImpastoDrawTo::Color;
  // Per-pixel procedures rewrite no mask Word unless a selection clears some.
  const bool ownCopy = Shared && (!inPlace || data->Document()->Selection()->IsPresent());
  TPaintCoreBuffer mask = Mask;
  if (ownCopy) {
    // The copy is packed (stride 0) and filled row by row, because the source rows may have a
    // stride of their own.
    mask.Stride = 0;
    const size_t bytes = size_t(PaintCoreBufferSize(mask));
    if (FMaskStore.size() < bytes) FMaskStore.resize(bytes);
    mask.Data = FMaskStore.data();
    for (int32_t y = 0; y < Mask.Height; ++y) std::memcpy(mask.Row(y), Mask.Row(y), size_t(Mask.Width) * Mask.Bpp);
  }
  if (inPlace) return RenderInPlace(Axis, mask, CurrentPoint, paint);
  // On the copied path, the impasto component paints the depth plane.
  RenderMask(Axis, mask, CurrentPoint, paint,
             [this](const TPaintCoreBuffer& M, TPaintCoreRendererContext& C) { FImpasto->Paint(M, C); });
}

namespace {

// Ends the layer's update brackets on every path out of a dab.
struct TUpdateBracket {
  TTesselBitmap* Pixel;
  TTesselBitmap* Impasto;
  TUpdateBracket(TTesselBitmap* P, TTesselBitmap* I) : Pixel(P), Impasto(I) {
    Pixel->BeginUpdate();
    Impasto->BeginUpdate();
  }
  // Closed in the reverse order of opening.
  ~TUpdateBracket() {
    Impasto->EndUpdate();
    Pixel->EndUpdate();
  }
};

// Reports the dab's area in document pixels, also when a paint procedure raised.
struct TRepaint {
  TPaintCorePaintData* Data;
  TPaintCorePaintSettingsRepaintAxis Axis;
  TRect& Area;
  ~TRepaint() {
    const TRect L = Data->LayerLocation();
    // Moved from layer to document coordinates; an empty area is passed on unchanged.
    if (!Area.IsEmpty()) Area = TRect{Area.Left + L.Left, Area.Top + L.Top, Area.Right + L.Left, Area.Bottom + L.Top};
    // This may run during unwinding, and a destructor is noexcept by default, so an exception
    // escaping it would call std::terminate.
    try {
      Data->RepaintDocument(Axis, Area);
    } catch (...) {
      // A failing repaint must not replace the dab's own error.
    }
  }
};

}  // namespace

void TPaintCoreRenderer::RenderInPlace(TPaintCorePaintSettingsRepaintAxis Axis, const TPaintCoreBuffer& Mask,
                                       const TPaintCorePaintPoint& CurrentPoint,
                                       const TPaintCoreRendererPaintProc& PixelPaintProc) {
  FAxis = Axis;
  TPaintCorePaintData* data = FPaintSession.PaintData;
  TRect area;
  // Declared before the release guard, so it is destroyed after it and reports the area that guard
  // filled in.
  TRepaint repaint{data, FAxis, area};
  // No update bracket: tile writes in place raise no change notification to suppress.
  FContext->Initialize(CurrentPoint.XPos, CurrentPoint.YPos, Mask.Width, Mask.Height, FAxis, true);
  struct TRelease {
    TPaintCoreRendererContext* Context;
    TRect& Area;
    ~TRelease() {
      // The bounds are read before Finalize, because Finalize resets them.
      Area = Context->Bounds();
      Context->Finalize();  // nothing copied: only releases
    }
  } release{FContext, area};
  FContext->PaintInPlace(Mask, PixelPaintProc);
}

void TPaintCoreRenderer::RenderMask(TPaintCorePaintSettingsRepaintAxis Axis, const TPaintCoreBuffer& Mask,
                                    const TPaintCorePaintPoint& CurrentPoint,
                                    const TPaintCoreRendererPaintProc& PixelPaintProc,
                                    const TPaintCoreRendererPaintProc& ImpastoPaintProc) {
  FAxis = Axis;
  TPaintCorePaintData* data = FPaintSession.PaintData;
  TPixelLayer* layer = data->Layer();
  TRect area;
  TRepaint repaint{data, FAxis, area};
  // Declared after the repaint guard, so the update brackets close before the repaint is reported.
  TUpdateBracket bracket(layer->Pixel(), layer->Impasto());
  FContext->Initialize(CurrentPoint.XPos, CurrentPoint.YPos, Mask.Width, Mask.Height, FAxis);
  struct TFinalizer {
    TPaintCoreRendererContext* Context;
    TRect& Area;
    ~TFinalizer() {
      Area = Context->Bounds();
      Context->Finalize();
    }
  } finalizer{FContext, area};
  // An empty dab still runs the finalizer, which only releases the context.
  if (FContext->Bounds().IsEmpty()) return;
  const TPaintCoreImpastoDrawTo drawTo = data->BrushSettings().Impasto_DrawTo;
  // Depth skips the colour procedure and Color skips the impasto one; any other setting runs both,
  // colour first.
  if (drawTo != TPaintCoreImpastoDrawTo::Depth && PixelPaintProc) PixelPaintProc(Mask, *FContext);
  if (drawTo != TPaintCoreImpastoDrawTo::Color && ImpastoPaintProc) ImpastoPaintProc(Mask, *FContext);
}

}  // namespace velvorin
