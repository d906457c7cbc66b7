/*
 * Builds the mask for a rectangle or ellipse selection and places it in the document.
 * CreateSelectionMask sizes a bitmap to the shape plus SelectionMaskMargin on every side, paints
 * the shape white on black with the vector renderer and feathers it with FeatherSelectionMask.
 * GetSelectionMaskArea then centres that larger bitmap on the dragged rectangle.
 */
#include "tools/selection/Mask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/fonts/VectorShapeRenderer.h"
#include "document/operations/Blur.h"

namespace velvorin {

int32_t SelectionMaskMargin(uint8_t Feather) { return static_cast<int32_t>(std::nearbyint(Feather * 1.5)); }

void FeatherSelectionMask(TTesselBitmap& Mask, uint8_t Feather) {
  const int32_t w = Mask.Width();
  const int32_t h = Mask.Height();
  if (Feather == 0 || w <= 0 || h <= 0) return;
  // The radius is capped at half the shorter side; for a 108 x 68 mask with Feather 3 it is
  // min(34, 6) = 6.
  Blur(Mask, std::min(float(std::min(w, h)) / 2.0f, float(Feather) * 2.0f));
}

std::unique_ptr<TTesselBitmap> CreateSelectionMask(const TSize& Size, TTesselColorFormat Format,
                                                   TSelectionToolShape Shape, uint8_t Feather, bool AntiAlias) {
  // For Size 100 x 60 and Feather 3, e = 4, so the mask is 108 x 68 and the rectangle runs from
  // (4, 4) to (104, 64).
  const int32_t e = SelectionMaskMargin(Feather);
  // Leftward or upward drags give negative sizes; only the magnitude is used here.
  const int32_t cx = std::abs(Size.Width);
  const int32_t cy = std::abs(Size.Height);
  auto mask = std::make_unique<TTesselBitmap>();
  mask->SetSize(cx + 2 * e, cy + 2 * e, Format);
  const int32_t w = mask->Width();
  const int32_t h = mask->Height();
  {
    TVectorShapeRenderer renderer(TVectorShapeRendererMode::FillOnly);
    renderer.Attach(mask.get(), TRect{0, 0, w, h}, false);
    renderer.SetLineColor(TColorRGBA8{255, 255, 255, 255});
    renderer.SetFillColor(TColorRGBA8{255, 255, 255, 255});
    renderer.SetAntiAlias(AntiAlias);
    renderer.Clear(TColorRGBA8{0, 0, 0, 255});
    // The ellipse's centre is the full mask size halved and its radii are cx / 2 and cy / 2, each
    // rounded down by integer division.
    if (Shape == TSelectionToolShape::Ellipse)
      renderer.Ellipse(float(w / 2), float(h / 2), float(cx / 2), float(cy / 2));
    else
      renderer.Rectangle(float(e), float(e), float(e + cx), float(e + cy));
    renderer.Detach();
  }
  FeatherSelectionMask(*mask, Feather);
  return mask;
}

TRect GetSelectionMaskArea(const TPoint& Pos, const TSize& Size, const TTesselBitmap& Mask) {
  const TPoint end{Pos.X + Size.Width, Pos.Y + Size.Height};
  TRect r{std::min(Pos.X, end.X), std::min(Pos.Y, end.Y), std::max(Pos.X, end.X), std::max(Pos.Y, end.Y)};
  const int32_t w = Mask.Width();
  const int32_t h = Mask.Height();
  // Example: Pos (10, 20) and Size (-100, -60) give (-90, -40, 10, 20). A 108 x 68 mask moves Left
  // and Top back by 4 each, giving (-94, -44, 14, 24).
  if (w != r.Right - r.Left || h != r.Bottom - r.Top) {
    r.Left -= (w - (r.Right - r.Left)) / 2;
    r.Top -= (h - (r.Bottom - r.Top)) / 2;
    r.Right = r.Left + w;
    r.Bottom = r.Top + h;
  }
  return r;
}

}  // namespace velvorin
