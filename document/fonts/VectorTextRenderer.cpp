#include "document/fonts/VectorTextRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace velvorin {

TVectorTextRenderer::TVectorTextRenderer() { SetAntiAlias(true); }

TVectorTextRenderer::TVectorTextRenderer(std::shared_ptr<TFontEngineCache> AFont) : TVectorTextRenderer() {
  FFont = std::move(AFont);
}

float TVectorTextRenderer::Kerning(const TArrayOfTKern* Previous, const TGlyphInfo& Glyph) const {
  if (!FFontKerning || !Previous || Previous->empty()) return 0;
  const auto it = std::lower_bound(Previous->begin(), Previous->end(), Glyph.Metrics.GlyphIndex,
                                   [](const TKern& K, int32_t V) { return K.RightGlyphIdx < V; });
  if (it == Previous->end() || it->RightGlyphIdx != Glyph.Metrics.GlyphIndex) return 0;
  return float(it->KernValue * FFont->Scale());
}

float TVectorTextRenderer::TextWidth(std::u16string_view Text) {
  if (Text.empty() || !HasFont()) return 0;
  FFont->PreloadGlyphs(Text);
  float x = 0;
  const TArrayOfTKern* previous = nullptr;
  for (size_t i = 0; i < Text.size(); ++i) {
    const pGlyphInfo glyph = FFont->GetGlyph(Text[i]);
    if (!glyph) continue;
    x += Kerning(previous, *glyph);
    previous = &glyph->Metrics.KernList;
    x += float(glyph->Metrics.AdvanceWidth * FFont->Scale());
    if (i + 1 < Text.size()) x = std::max(x + float(FFontTracking), 0.0f);
  }
  return x;
}

float TVectorTextRenderer::TextHeight(std::u16string_view Text) {
  if (Text.empty() || !HasFont()) return 0;
  FFont->PreloadGlyphs(Text);
  int32_t top = INT32_MAX, bottom = 0;
  bool found = false;
  for (char16_t unit : Text) {
    const pGlyphInfo glyph = FFont->GetGlyph(unit);
    if (!glyph) continue;
    found = true;
    top = std::min(top, glyph->Metrics.Bounds.Top);
    bottom = std::max(bottom, glyph->Metrics.Bounds.Bottom);
  }
  return found ? float((int64_t(bottom) - top) * FFont->Scale()) : 0.0f;
}

float TVectorTextRenderer::CapHeight() {
  if (!FFont) return 0;
  if (HasFont())
    if (const pGlyphInfo h = FFont->GetGlyph(u'H'))
      return float((h->Metrics.Bounds.Bottom - h->Metrics.Bounds.Top) * FFont->Scale());
  return float(FFont->FontHeight());
}

TTextAlignmentOffset TVectorTextRenderer::GetAlignmentOffset(const TFloatPoint& Pos, std::u16string_view Text) {
  TTextAlignmentOffset result;
  switch (FTextAlignX) {
    case TAggTextAlignmentHorizontal::tahRight: result.DX = float(Width()) - TextWidth(Text) - 2 * Pos.X; break;
    case TAggTextAlignmentHorizontal::tahCenter:
      result.DX = (float(Width()) - TextWidth(Text) - 2 * Pos.X) * 0.5f;
      break;
    default: result.DX = 0; break;
  }
  result.DY = FTextAlignY == TAggTextAlignmentVertical::tavTop ? -CapHeight() : 0.0f;
  return result;
}

float TVectorTextRenderer::RoundOff(float Value) const { return FRenderRoundOff ? std::trunc(Value) : Value; }

namespace {

// Glyph masks larger than this (a glyph some thousand pixels high) are not made: such a
// glyph is filled straight into the attached area, which clips it.
constexpr double MaxMaskPixels = double(1 << 22);

}  // namespace

TGlyphMaskPtr TVectorTextRenderer::RasterizeMask(const TGlyphInfo& Glyph, double PhaseX, double PhaseY) {
  auto mask = std::make_shared<TGlyphMask>();
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  bool finite = true;
  for (const TPathD& contour : Glyph.Contours)
    for (const TPointD& p : contour) {
      minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
      minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
      finite = finite && std::isfinite(p.X + p.Y);
    }
  if (!finite) return nullptr;       // filled by the rasteriser, which holds such points
  if (!(minX <= maxX)) return mask;  // no outline: an empty mask
  if (!((maxX - minX + 2) * (maxY - minY + 2) <= MaxMaskPixels)) return nullptr;
  // The raster spans the pixels the outline touches at this phase.
  const double left = std::floor(minX + PhaseX), top = std::floor(minY + PhaseY);
  mask->Left = int32_t(left);
  mask->Top = int32_t(top);
  mask->Width = std::max(1, int32_t(std::ceil(maxX + PhaseX) - left));
  mask->Height = std::max(1, int32_t(std::ceil(maxY + PhaseY) - top));
  FMaskRaster.Reset(mask->Width, mask->Height);
  const double dx = PhaseX - left, dy = PhaseY - top;
  // Every point lies inside the raster, which spans the outline's bounds.
  for (const TPathD& contour : Glyph.Contours) {
    if (contour.size() < 2) continue;
    const TPointD* previous = &contour.back();  // the closing edge first
    for (const TPointD& p : contour) {
      FMaskRaster.AddEdgeInside(float(previous->X + dx), float(previous->Y + dy), float(p.X + dx), float(p.Y + dy));
      previous = &p;
    }
  }
  mask->Covers.resize(size_t(mask->Width) * size_t(mask->Height));
  FMaskRaster.Resolve(mask->Covers.data(), !FontAntiAlias());
  return mask;
}

bool TVectorTextRenderer::DrawGlyphMask(const TGlyphInfo& Glyph, double X, double Y) {
  if (!CanDraw() || !CurrentTransform().is_identity()) return false;
  if (FillColor().A == 0) return true;  // draws nothing, as the filled path would
  // Positions in quarter pixels: the whole pixel places the mask, the rest picks it.
  const double qx = std::floor(X * 4 + 0.5), qy = std::floor(Y * 4 + 0.5);
  if (!(std::fabs(qx) < 0x1p30 && std::fabs(qy) < 0x1p30)) return false;
  const int64_t quarterX = int64_t(qx), quarterY = int64_t(qy);
  const TGlyphMaskKey key{Glyph.Unicode, uint8_t(quarterX & 3), uint8_t(quarterY & 3), FontAntiAlias()};
  TGlyphMaskPtr mask = FFont->FindMask(key);
  if (!mask) {
    mask = RasterizeMask(Glyph, key.PhaseX / 4.0, key.PhaseY / 4.0);
    if (!mask) return false;
    FFont->StoreMask(key, mask);
  }
  // Whole rows of the mask: a cover of 0 leaves its pixel as it is, so blending a row at
  // once costs less than finding its covered runs.
  BlendCoverRows((quarterX >> 2) + mask->Left, (quarterY >> 2) + mask->Top, mask->Width, mask->Height, FillColor(),
                 mask->Covers.data(), size_t(mask->Width));
  return true;
}

void TVectorTextRenderer::DrawGlyph(const TGlyphInfo& Glyph, double X, double Y) {
  // With the line width of text (0) the glyph is only filled: from its mask, or
  // straight to the rasteriser when it takes none.
  if (LineWidth() <= 0) {
    if (!DrawGlyphMask(Glyph, X, Y)) FillContours(Glyph.Contours, X, Y);
    return;
  }
  agg::path_storage& path = Path();
  path.remove_all();
  for (const TPathD& contour : Glyph.Contours) {
    if (contour.empty()) continue;
    path.move_to(contour[0].X + X, contour[0].Y + Y);
    for (size_t i = 1; i < contour.size(); ++i) path.line_to(contour[i].X + X, contour[i].Y + Y);
  }
  Render(2);
}

void TVectorTextRenderer::DrawBar(double X1, double Y1, double X2, double Y2) {
  Path().remove_all();
  AddRectangle(Path(), X1, Y1, X2, Y2);
  Render(2);
}

void TVectorTextRenderer::RenderText(const TFloatPoint& Pos, std::u16string_view Text) {
  SetFillColor(FFontColor);
  SetLineColor(FFontColor);
  SetLineWidth(0);
  if (!HasFont()) return;
  const TTextAlignmentOffset offset = GetAlignmentOffset(Pos, Text);
  float x = RoundOff(Pos.X + offset.DX) + FRenderDD.X;
  const float y = RoundOff(Pos.Y + offset.DY) + FRenderDD.Y;
  const float startX = x;
  FFont->PreloadGlyphs(Text);
  const TArrayOfTKern* previous = nullptr;
  for (size_t i = 0; i < Text.size(); ++i) {
    const pGlyphInfo glyph = FFont->GetGlyph(Text[i]);
    if (!glyph) continue;
    x += Kerning(previous, *glyph);
    DrawGlyph(*glyph, x, y);
    previous = &glyph->Metrics.KernList;
    x += float(glyph->Metrics.AdvanceWidth * FFont->Scale());
    if (i + 1 < Text.size()) x = std::max(x + float(FFontTracking), 0.0f);
  }
  if (!FFontStrikeOut && !FFontUnderline) return;
  // The cap height sizes both bars; only they need it, so plain text loads no 'H'.
  const float h = std::fabs(CapHeight());
  const float t = std::max(0.5f, h * 0.075f);
  if (FFontStrikeOut) {
    const float top = y - h / 4 - t / 2;
    DrawBar(startX, top, x, top - t);
  }
  if (FFontUnderline) {
    const float top = y + (t + 1) * 1.5f;
    DrawBar(startX, top, x, top - t);
  }
}

}  // namespace velvorin
