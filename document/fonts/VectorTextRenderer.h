#pragma once
// Draws one line of text from a glyph cache: alignment, kerning, tracking,
// strike-out and underline, every glyph filled in the font colour.
#include <memory>
#include <string_view>

#include "document/fonts/FontCache.h"
#include "document/fonts/GlyphRasterizer.h"
#include "document/fonts/VectorBaseRenderer.h"
#include "tessel/Types.h"

namespace velvorin {

enum class TAggTextAlignmentHorizontal : uint8_t { tahLeft, tahRight, tahCenter };
enum class TAggTextAlignmentVertical : uint8_t { tavTop, tavBottom, tavCenter };

struct TTextAlignmentOffset {
  float DX = 0;
  float DY = 0;
};

class TVectorTextRenderer : public TVectorBaseRenderer {
 public:
  TVectorTextRenderer();
  explicit TVectorTextRenderer(std::shared_ptr<TFontEngineCache> AFont);

  // Width of the text in pixels; 0 without a valid font.
  float TextWidth(std::u16string_view Text);
  // Distance from the highest glyph top (at least the baseline) to the lowest bottom.
  float TextHeight(std::u16string_view Text);
  // Draws the text with its baseline at Pos.Y (before alignment).
  void RenderText(const TFloatPoint& Pos, std::u16string_view Text);
  TTextAlignmentOffset GetAlignmentOffset(const TFloatPoint& Pos, std::u16string_view Text);

  const std::shared_ptr<TFontEngineCache>& Font() const { return FFont; }
  void SetFont(std::shared_ptr<TFontEngineCache> Value) { FFont = std::move(Value); }
  TAggTextAlignmentHorizontal TextAlignmentHorizontal() const { return FTextAlignX; }
  void SetTextAlignmentHorizontal(TAggTextAlignmentHorizontal Value) { FTextAlignX = Value; }
  TAggTextAlignmentVertical TextAlignmentVertical() const { return FTextAlignY; }
  void SetTextAlignmentVertical(TAggTextAlignmentVertical Value) { FTextAlignY = Value; }
  bool FontAntiAlias() const { return AntiAlias(); }
  void SetFontAntiAlias(bool Value) { SetAntiAlias(Value); }
  const TColorRGBA8& FontColor() const { return FFontColor; }
  void SetFontColor(const TColorRGBA8& Value) { FFontColor = Value; }
  bool FontStrikeOut() const { return FFontStrikeOut; }
  void SetFontStrikeOut(bool Value) { FFontStrikeOut = Value; }
  bool FontUnderline() const { return FFontUnderline; }
  void SetFontUnderline(bool Value) { FFontUnderline = Value; }
  bool FontKerning() const { return FFontKerning; }
  void SetFontKerning(bool Value) { FFontKerning = Value; }
  int32_t FontTracking() const { return FFontTracking; }
  void SetFontTracking(int32_t Value) { FFontTracking = Value; }
  void SetRenderRoundOff(bool Value) { FRenderRoundOff = Value; }
  void SetRenderDD(const TFloatPoint& Value) { FRenderDD = Value; }

 private:
  bool HasFont() const { return FFont && FFont->IsValid(); }
  // Adds the kerning of Glyph after the previous glyph's pairs.
  float Kerning(const TArrayOfTKern* Previous, const TGlyphInfo& Glyph) const;
  void DrawGlyph(const TGlyphInfo& Glyph, double X, double Y);
  // Draws the glyph's mask for the quarter pixel nearest (X, Y), from the font's mask
  // cache or rasterised now and kept there; false when the glyph takes no mask (too
  // large, or a renderer with a transformation), to be filled as a path instead.
  bool DrawGlyphMask(const TGlyphInfo& Glyph, double X, double Y);
  TGlyphMaskPtr RasterizeMask(const TGlyphInfo& Glyph, double PhaseX, double PhaseY);
  void DrawBar(double X1, double Y1, double X2, double Y2);
  float RoundOff(float Value) const;
  // The height of 'H' in pixels, else the font height; 0 without a font.
  float CapHeight();

  std::shared_ptr<TFontEngineCache> FFont;
  TGlyphRasterizer FMaskRaster;
  TAggTextAlignmentHorizontal FTextAlignX = TAggTextAlignmentHorizontal::tahLeft;
  TAggTextAlignmentVertical FTextAlignY = TAggTextAlignmentVertical::tavBottom;
  bool FRenderRoundOff = false;
  TFloatPoint FRenderDD{0, 0};
  TColorRGBA8 FFontColor{0, 0, 0, 255};
  bool FFontStrikeOut = false;
  bool FFontUnderline = false;
  bool FFontKerning = false;
  int32_t FFontTracking = 0;
};

}  // namespace velvorin
