/*
 * Changes a document's canvas size inside one document update. The new size is kept in FNewSize,
 * the document is resized, and every non-group layer, saved selection and guide is shifted by one
 * offset. The anchor overload derives that offset through AnchorOffset. Only background layers get
 * new pixels, rebuilt by RebuildBackground with the fill colour around the old content; other
 * layers and selection masks keep their pixels and only move. Progress steps once per layer,
 * selection and guide.
 */
#include "document/operations/Resizer.h"

#include "document/bitmap/Copy.h"
#include "document/operations/GeometryHelper.h"
#include "tessel/BitmapHelper.h"
#include "tessel/ChannelConversation.h"
#include "tessel/SelectionMask.h"

namespace velvorin {

TPoint TDocumentDataResizer::AnchorOffset(int32_t NewWidth, int32_t NewHeight, TResizeAnchor Anchor) const {
  const int32_t dx = NewWidth - FDocument->Width(), dy = NewHeight - FDocument->Height();
  // Growing from 100 to 151 wide gives dx 51 and hx 25; shrinking from 100 to 49 gives dx -51 and
  // hx -25.
  const int32_t hx = dx / 2, hy = dy / 2;  // truncating toward zero
  switch (Anchor) {
    case TResizeAnchor::TopLeft: return TPoint{0, 0};
    case TResizeAnchor::Top: return TPoint{hx, 0};
    case TResizeAnchor::TopRight: return TPoint{dx, 0};
    case TResizeAnchor::Left: return TPoint{0, hy};
    case TResizeAnchor::Center: return TPoint{hx, hy};
    case TResizeAnchor::Right: return TPoint{dx, hy};
    case TResizeAnchor::BottomLeft: return TPoint{0, dy};
    case TResizeAnchor::Bottom: return TPoint{hx, dy};
    case TResizeAnchor::BottomRight: return TPoint{dx, dy};
  }
  return TPoint{0, 0};
}

bool TDocumentDataResizer::Resize(int32_t NewWidth, int32_t NewHeight, TResizeAnchor Anchor,
                                  const TColorRGB8& FillColor) {
  return Resize(NewWidth, NewHeight, AnchorOffset(NewWidth, NewHeight, Anchor), FillColor);
}

// The bitmap at the new canvas size with its old pixels at Place; the rest in the
// fill colour, or blank (relief) without one.
void TDocumentDataResizer::RebuildBackground(TTesselBitmap& Bitmap, const TRect& Place, const TColorRGB8* FillColor) {
  if (Bitmap.Empty()) return;
  // The old pixels are kept in a copy because the bitmap is resized in place before they are
  // copied back. FNewSize must already hold the target size at this point.
  const std::unique_ptr<TTesselBitmap> source = TemporaryCopy(Bitmap);
  Bitmap.SetSize(FNewSize.Width, FNewSize.Height, Bitmap.ColorFormat());
  // Only RGB8 and RGB16 bitmaps with a fill colour are cleared, and for RGB16 each 8-bit channel
  // is widened through Channel8To16Table. Other formats, and impasto (passed without a colour),
  // keep whatever SetSize leaves.
  if (FillColor && Bitmap.ColorFormat() == TTesselColorFormat::RGB8) {
    TTesselBitmapHelper::Clear(Bitmap, *FillColor);
  } else if (FillColor && Bitmap.ColorFormat() == TTesselColorFormat::RGB16) {
    TTesselBitmapHelper::Clear(Bitmap, TColorRGB16{Channel8To16Table[FillColor->B], Channel8To16Table[FillColor->G],
                                                   Channel8To16Table[FillColor->R]});
  }
  // Raw mode copies the old pixels over the cleared area without blending.
  TBitmapCopy::Copy(source.get(), source->BoundsRect(), &Bitmap, Place, TTesselBlendMode::Raw);
}

bool TDocumentDataResizer::Resize(int32_t NewWidth, int32_t NewHeight, TPoint Offset, const TColorRGB8& FillColor) {
  return InsideDocumentUpdate(*FDocument, [&] {
    // An unchanged size returns before anything else happens, so the active selection is kept as
    // well.
    if (NewWidth == FDocument->Width() && NewHeight == FDocument->Height()) return false;
    FNewSize = TSize{NewWidth, NewHeight};
    TLayerAccess& layers = *FDocument->Layer();
    TSelections& selections = *FDocument->Selections();
    TGridAccess& grid = *FDocument->Grid();
    FProgress.Init(layers.Count() + selections.Count() + grid.GuidesCount());
    FDocument->Selection()->ReleaseMask();
    AdjustDocumentSize(*FDocument, NewWidth, NewHeight);
    for (int32_t i = 0; i < layers.Count(); ++i) {
      TPixelLayer* layer = layers.GetLayer(i);
      // Group layers are skipped, but each still counts one progress step.
      if (layer->Style() != TLayerStyle::Group) {
        InsideUpdate(*layer->Pixel(), [&] {
          TRect r = RoundedRect(layer->Location());
          // A Center anchor from 100x100 to 200x100 gives offset (50, 0), so a layer at (10, 10,
          // 40, 40) moves to (60, 10, 90, 40).
          r = TRect{r.Left + Offset.X, r.Top + Offset.Y, r.Right + Offset.X, r.Bottom + Offset.Y};
          // Non-background layers just take the shifted rectangle; their pixels are untouched.
          if (!layer->IsBackground()) {
            layer->SetLocation(TFloatRect{float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)});
            return;
          }
          // The background is redrawn at the new size with its old pixels at the shifted place,
          // and from then on spans the whole canvas.
          RebuildBackground(*layer->Pixel(), r, &FillColor);
          if (layer->HasImpasto()) RebuildBackground(*layer->Impasto(), r, nullptr);
          layer->SetLocation(TFloatRect{0, 0, float(NewWidth), float(NewHeight)});
        });
      }
      FProgress.Step();
    }
    for (int32_t i = 0; i < selections.Count(); ++i) {
      TSelectionItem& item = *selections.Get(i);
      const TRect& l = item.Location();
      // Only the rectangle moves; the masks keep their size.
      item.SetLocation(TRect{l.Left + Offset.X, l.Top + Offset.Y, l.Right + Offset.X, l.Bottom + Offset.Y});
      FProgress.Step();
    }
    for (int32_t i = 0; i < grid.GuidesCount(); ++i) {
      TTesselGuideItem guide = grid.GetGuide(i);
      // Vertical guides move with X and horizontal guides with Y.
      guide.Position += guide.Orientation == TTesselGuideOrientation::Vertical ? Offset.X : Offset.Y;
      grid.SetGuide(i, guide);
      FProgress.Step();
    }
    return true;
  });
}

}  // namespace velvorin
