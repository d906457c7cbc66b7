#pragma once
// Produces a text layer's pixels: measures its lines, sizes the layer bitmap to the
// text block (keeping the alignment point in place), draws every line into a grey
// coverage mask and paints the bitmap in the text colour with the mask as alpha.
#include <cstdint>
#include <memory>
#include <string>

#include "document/Layer.h"
#include "document/fonts/VectorTextRenderer.h"
#include "tessel/Buffer.h"

namespace velvorin {

class TFontEngine;

struct TTextRendererFont {
  std::string Name;
  float Height = 0;
  bool Bold = false;
  bool Italic = false;
  bool AntiAlias = false;
  bool StrikeOut = false;
  bool Underline = false;
  bool Kerning = false;
  int32_t Tracking = 0;
  TAggTextAlignmentHorizontal Alignment = TAggTextAlignmentHorizontal::tahLeft;
  bool UpperCase = false;

  static TTextRendererFont Create(const TTextLayer& Layer);
  friend bool operator==(const TTextRendererFont&, const TTextRendererFont&) = default;
};

TAggTextAlignmentHorizontal ToAggAlignment(TLayerTextAlignment Alignment);

// The layer as a text layer; raises std::bad_cast-like EInvalidCast otherwise.
class EInvalidCast : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
TTextLayer& AsTextLayer(TTesselBitmapLayer* Layer);

class TLayerTextRenderer {
 public:
  TLayerTextRenderer(TFontEngine* FontEngine, TTesselBitmapLayer* Layer);
  ~TLayerTextRenderer();

  void RenderText();
  float TextWidth(const std::string& Text);
  float TextHeight(const std::string& Text);
  float AlignmentOffset(float TextWidth);
  float Offset();
  int32_t LineSpacing();
  float FontHeight();
  int32_t Displacement() const { return FDisplacement; }
  const TRect& RenderRect() const { return FRenderRect; }

 private:
  void UpdateFont();
  void ComputeRenderRect(float X, float Y);
  void PrepareBitmaps();
  void RenderLine(float X, float Y, const std::string& Line);
  void ApplyMask();
  void DetachMask();
  std::u16string Prepared(const std::string& Line) const;

  TFontEngine* FFontEngine;
  TTesselBitmapLayer* FLayer;
  std::unique_ptr<TVectorTextRenderer> FRenderer;
  TRect FRenderRect{};
  int32_t FLineSpacing = 0;
  std::unique_ptr<TTesselBuffer> FMask;
  TTextRendererFont FFont;
  int32_t FDisplacement = 0;
  float FActualFontHeight = 0;
};

// Text layers render through the font engine instance from now on / no longer.
void InstallLayerTextRenderer();
void UninstallLayerTextRenderer();

}  // namespace velvorin
