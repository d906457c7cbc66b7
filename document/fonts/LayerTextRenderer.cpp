/*
 * Draws a text layer's lines into the layer's pixel bitmap. InstallLayerTextRenderer registers a
 * callback that creates a TLayerTextRenderer for each render. RenderText takes the font settings
 * from the layer (UpdateFont), sizes the output rectangle (ComputeRenderRect), resizes the bitmap
 * and attaches a gray mask to the vector renderer (PrepareBitmaps), and renders every line into
 * the mask in white. ApplyMask then writes the layer's font color into the bitmap with the mask as
 * alpha, and DetachMask releases the mask. Every measuring method calls UpdateFont, which
 * reconfigures the renderer only when the layer's settings differ from the cached FFont.
 */
#include "document/fonts/LayerTextRenderer.h"

#include <algorithm>
#include <cmath>

#include "document/bitmap/Buffer.h"
#include "document/bitmap/Iterator.h"
#include "document/fonts/FontEngine.h"
#include "platform/Format.h"
#include "platform/TextEncoding.h"
#include "tessel/ChannelConversation.h"
#include "tessel/Document.h"
#include "tessel/Layers.h"

namespace velvorin {

namespace {

// Upper-cases ASCII, Latin-1 (skipping the division sign 0xF7, and mapping 0xFF to U+0178), Greek
// except final sigma 0x3C2, and Cyrillic, including U+0450 to U+045F, which move by 80 (U+0451
// becomes U+0401). 0xDF lies below the Latin-1 range and is left as is.
char16_t UpperChar(char16_t C) {
  if (C >= u'a' && C <= u'z') return char16_t(C - 32);
  if (C >= 0xE0 && C <= 0xFE && C != 0xF7) return char16_t(C - 32);  // Latin-1
  if (C == 0xFF) return 0x178;
  if (C >= 0x3B1 && C <= 0x3C9 && C != 0x3C2) return char16_t(C - 32);  // Greek
  if (C >= 0x430 && C <= 0x44F) return char16_t(C - 32);                // Cyrillic
  if (C >= 0x450 && C <= 0x45F) return char16_t(C - 80);
  return C;
}

// Every unit at or below the space counts as blank, control characters included; an empty line is
// blank too.
bool IsBlankLine(const std::u16string& Line) {
  return std::all_of(Line.begin(), Line.end(), [](char16_t C) { return C <= u' '; });
}

TTesselColorFormat AdjustLayerColorFormat(TTesselBitmapLayer& Layer, TTesselColorFormat Format) {
  const TTesselLayerCollection* collection = Layer.LayerCollection();
  const TTesselDocument* document = collection ? collection->Document() : nullptr;
  // A layer that is not in a collection with a document gets TTesselColorFormat::None.
  return document ? TTesselDocument::AdjustColorFormat(document->ColorMode(), Format) : TTesselColorFormat::None;
}

}  // namespace

TAggTextAlignmentHorizontal ToAggAlignment(TLayerTextAlignment Alignment) {
  switch (Alignment) {
    case TLayerTextAlignment::Center: return TAggTextAlignmentHorizontal::tahCenter;
    case TLayerTextAlignment::Right: return TAggTextAlignmentHorizontal::tahRight;
    default: return TAggTextAlignmentHorizontal::tahLeft;
  }
}

// Captures every setting that affects drawing, so UpdateFont's comparison of whole values notices
// a change in any of them.
TTextRendererFont TTextRendererFont::Create(const TTextLayer& Layer) {
  TTextRendererFont font;
  const TLayerFontStyle style = Layer.FontStyle();
  const TLayerFontOptions options = Layer.FontOptions();
  font.Name = Layer.FontName();
  font.Height = float(Layer.FontSize());
  font.Bold = style == TLayerFontStyle::Bold || style == TLayerFontStyle::BoldItalic;
  font.Italic = style == TLayerFontStyle::Italic || style == TLayerFontStyle::BoldItalic;
  font.AntiAlias = options.Contains(TLayerFontOption::AntiAlias);
  font.StrikeOut = options.Contains(TLayerFontOption::StrikeOut);
  font.Underline = options.Contains(TLayerFontOption::Underline);
  font.Kerning = options.Contains(TLayerFontOption::Kerning);
  font.UpperCase = options.Contains(TLayerFontOption::AllCaps);
  font.Tracking = Layer.FontTracking();
  font.Alignment = ToAggAlignment(Layer.TextAlignment());
  return font;
}

TTextLayer& AsTextLayer(TTesselBitmapLayer* Layer) {
  auto* text = dynamic_cast<TTextLayer*>(Layer);
  // Every method that needs the layer goes through this cast, so a renderer attached to a layer
  // that is not a text layer raises EInvalidCast.
  if (!text) throw EInvalidCast("Self is not TTextLayer");
  return *text;
}

TLayerTextRenderer::TLayerTextRenderer(TFontEngine* FontEngine, TTesselBitmapLayer* Layer)
    : FFontEngine(FontEngine), FLayer(Layer), FRenderer(std::make_unique<TVectorTextRenderer>()),
      FMask(std::make_unique<TTesselBuffer>()) {}

TLayerTextRenderer::~TLayerTextRenderer() = default;

// AllCaps is applied after conversion to UTF-16. Widths and drawing both use this text, so what is
// measured matches what is drawn.
std::u16string TLayerTextRenderer::Prepared(const std::string& Line) const {
  std::u16string text = Utf8ToUtf16(Line);
  if (FFont.UpperCase) std::transform(text.begin(), text.end(), text.begin(), UpperChar);
  return text;
}

void TLayerTextRenderer::UpdateFont() {
  TTextLayer& layer = AsTextLayer(FLayer);
  const TTextRendererFont font = TTextRendererFont::Create(layer);
  if (!(font == FFont)) {
    FFont = font;
    // The text is drawn in opaque white, so the mask holds only coverage; the layer's color is
    // applied later in ApplyMask.
    FRenderer->SetFontColor(TColorRGBA8{255, 255, 255, 255});
    FRenderer->SetFontAntiAlias(font.AntiAlias);
    FRenderer->SetFontStrikeOut(font.StrikeOut);
    FRenderer->SetFontUnderline(font.Underline);
    FRenderer->SetFontKerning(font.Kerning);
    FRenderer->SetFontTracking(font.Tracking);
    FRenderer->SetTextAlignmentHorizontal(font.Alignment);
    FRenderer->SetTextAlignmentVertical(TAggTextAlignmentVertical::tavBottom);
    // Without an engine, the renderer is given no font.
    FRenderer->SetFont(FFontEngine ? FFontEngine->GetFont(font.Name, font.Height, font.Bold, font.Italic) : nullptr);
    // The height of "H" is the base for line advance and for the render rectangle. It is measured
    // only when the font changes.
    FActualFontHeight = FRenderer->TextHeight(u"H");
  }
  // Leading is not part of FFont, so the spacing is recomputed on every call. For example, a
  // height of 20 with leading 120 gives trunc(24.0) = 24 pixels.
  FLineSpacing = int32_t(std::trunc(FActualFontHeight * layer.FontLeading() * 0.01));
}

float TLayerTextRenderer::TextWidth(const std::string& Text) {
  UpdateFont();
  return FRenderer->TextWidth(Prepared(Text));
}

float TLayerTextRenderer::TextHeight(const std::string& Text) {
  UpdateFont();
  // Empty text gives the cached height of "H".
  return Text.empty() ? FActualFontHeight : FRenderer->TextHeight(Utf8ToUtf16(Text));
}

float TLayerTextRenderer::AlignmentOffset(float TextWidth) {
  UpdateFont();
  switch (FFont.Alignment) {
    // Measured against the width of the buffer currently attached to the renderer.
    case TAggTextAlignmentHorizontal::tahRight: return float(FRenderer->Width()) - TextWidth;
    case TAggTextAlignmentHorizontal::tahCenter: return (float(FRenderer->Width()) - TextWidth) * 0.5f;
    default: return 0;
  }
}

float TLayerTextRenderer::Offset() {
  UpdateFont();
  // The margin used around the text; for example, a font height of 10 gives ceil(7.5) = 8.
  return std::ceil(FFont.Height * 0.75f);
}

int32_t TLayerTextRenderer::LineSpacing() {
  UpdateFont();
  return FLineSpacing;
}

float TLayerTextRenderer::FontHeight() {
  UpdateFont();
  return FFont.Height;
}

// Callers must have run UpdateFont so the renderer has its font. Width is the widest line plus
// ceil(offset). Height simplifies to 2*offset + n*(H + S). With 2 lines, H = 12, S = 2 and offset
// 8, that is 16 + 28 = 44.
void TLayerTextRenderer::ComputeRenderRect(float X, float Y) {
  TTextLayer& layer = AsTextLayer(FLayer);
  FRenderRect = TRect{int32_t(X), int32_t(Y), int32_t(X), int32_t(Y)};
  const std::vector<std::string>& lines = layer.TextData();
  if (lines.empty()) return;
  float maxWidth = 0;
  for (const std::string& line : lines) maxWidth = std::max(maxWidth, std::ceil(FRenderer->TextWidth(Prepared(line))));
  const int32_t maxW = int32_t(maxWidth);
  const float offset = Offset();
  // When every line measures zero width, the rectangle stays empty at X, Y, although the
  // displacement is still set below.
  if (maxW > 0) {
    const float n1 = float(lines.size() - 1);
    const float height = offset + FActualFontHeight + n1 * FActualFontHeight + n1 * float(FLineSpacing) + offset +
                         float(FLineSpacing);
    FRenderRect.Right = FRenderRect.Left + maxW + int32_t(std::ceil(offset));
    FRenderRect.Bottom = FRenderRect.Top + int32_t(std::ceil(height));
  }
  switch (FFont.Alignment) {
    // The displacement moves the drawn area left by the full width for right alignment or half of
    // it for center, keeping the anchor at the right edge or the middle. Integer division
    // truncates, so a width of 45 gives -22.
    case TAggTextAlignmentHorizontal::tahRight: FDisplacement = -maxW; break;
    case TAggTextAlignmentHorizontal::tahCenter: FDisplacement = -maxW / 2; break;
    default: FDisplacement = 0; break;
  }
}

// The bitmap keeps its own format unless it is empty or has none, in which case it gets the
// document's adjustment of RGBA8.
void TLayerTextRenderer::PrepareBitmaps() {
  TTextLayer& layer = AsTextLayer(FLayer);
  TTesselBitmap* pixel = layer.Pixel();
  TTesselColorFormat format = pixel->ColorFormat();
  if (pixel->Empty() || format == TTesselColorFormat::None)
    format = AdjustLayerColorFormat(layer, TTesselColorFormat::RGBA8);
  const int32_t w = FRenderRect.Width(), h = FRenderRect.Height();
  // The bitmap is resized and relocated only when the size, format or displacement changes. The
  // mask, by contrast, is sized again and cleared on every render.
  if (w != pixel->Width() || h != pixel->Height() || format != pixel->ColorFormat() ||
      FDisplacement != layer.Displacement()) {
    pixel->SetSize(w, h, format);
    layer.SetDisplacement(FDisplacement);
    const float left = float(FRenderRect.Left);
    const float top = float(FRenderRect.Top);
    layer.SetLocation(TFloatRect{left + float(FDisplacement), top, left + float(w + FDisplacement), top + float(h)});
  }
  FMask->SetSize(w, h, AdjustLayerColorFormat(layer, TTesselColorFormat::Gray8));
  FRenderer->Attach(FMask.get(), TVectorBufferOrder::Default);
  if (w > 0 && h > 0) FRenderer->Clear(TColorRGBA8{0, 0, 0, 0});
}

void TLayerTextRenderer::RenderLine(float X, float Y, const std::string& Line) {
  const std::u16string text = Prepared(Line);
  // Blank lines are not drawn, but RenderText still advances the baseline past them.
  if (IsBlankLine(text)) return;
  FRenderer->RenderText(TFloatPoint{X, Y}, text);
}

void TLayerTextRenderer::ApplyMask() {
  TTextLayer& layer = AsTextLayer(FLayer);
  TTesselBitmap* pixel = layer.Pixel();
  const TTesselColorFormat format = pixel->ColorFormat();
  // Only RGBA8 and RGBA16 bitmaps are supported. A mask whose size differs from the bitmap's
  // leaves every pixel fully transparent.
  if (pixel->Empty()) return;
  if (format != TTesselColorFormat::RGBA8 && format != TTesselColorFormat::RGBA16)
    throw ENotSupportedException(Format("Unsupported text renderer format %s", ColorFormatName(format)));
  // The mask lies at the bitmap's coordinates; a mask that could not be had covers nothing.
  const TTesselBuffer* mask = FMask.get();
  const bool hasMask = !mask->Empty() && mask->Width() == pixel->Width() && mask->Height() == pixel->Height();
  const TColorRGB8 color = layer.FontColor();
  const bool wide = format == TTesselColorFormat::RGBA16;
  // Areas are processed on several threads. Each area writes only its own rows and reads the mask
  // at the same coordinates.
  TBitmapIterator::Process(pixel, pixel, pixel->BoundsRect(), TTesselParallelMode::MultiThreaded,
                           TBitmapIteratorProcessModes{TBitmapIteratorProcessMode::Write},
                           [&](TRect Area, TTesselBuffer& Buffer) {
                             const int32_t w = Area.Width();
                             for (int32_t y = 0; y < Area.Height(); ++y) {
                               if (wide) {
                                 auto* out = reinterpret_cast<TColorRGBA16*>(Buffer.Bits()) + int64_t(y) * w;
                                 // For 16-bit bitmaps, the mask is read as 16-bit values.
                                 const auto* m = hasMask ? reinterpret_cast<const uint16_t*>(
                                                               mask->GetPixelPtr(Area.Left, Area.Top + y))
                                                         : nullptr;
                                 const TColorRGBA16 on{Channel8To16Table[color.B], Channel8To16Table[color.G],
                                                       Channel8To16Table[color.R], 0};
                                 for (int32_t x = 0; x < w; ++x) {
                                   const uint16_t a = m ? m[x] : 0;
                                   // A pixel with zero coverage becomes all zeros rather than the
                                   // color at zero alpha. Channels are stored in B, G, R order.
                                   out[x] = a ? TColorRGBA16{on.B, on.G, on.R, a} : TColorRGBA16{0, 0, 0, 0};
                                 }
                               } else {
                                 auto* out = reinterpret_cast<TColorRGBA8*>(Buffer.Bits()) + int64_t(y) * w;
                                 const uint8_t* m = hasMask ? mask->GetPixelPtr(Area.Left, Area.Top + y) : nullptr;
                                 for (int32_t x = 0; x < w; ++x) {
                                   const uint8_t a = m ? m[x] : 0;
                                   out[x] = a ? TColorRGBA8{color.B, color.G, color.R, a} : TColorRGBA8{0, 0, 0, 0};
                                 }
                               }
                             }
                           });
}

void TLayerTextRenderer::DetachMask() {
  FRenderer->Detach();
  FMask->Delete();
}

// Subtracting the displacement from the location recovers the anchor X, so repeated renders do not
// drift. The first baseline is at floor(offset + font height) and lines start at floor(offset /
// 2). With offset 8 and height 10, the first line is drawn at x 4, y 18, and each later line moves
// down by floor(y + H + S).
void TLayerTextRenderer::RenderText() {
  TTextLayer& layer = AsTextLayer(FLayer);
  InsideUpdate(layer, [&] {
    UpdateFont();
    ComputeRenderRect(layer.Location().Left - float(layer.Displacement()), layer.Location().Top);
    try {
      PrepareBitmaps();
      if (!layer.TextData().empty() && !FRenderRect.IsEmpty()) {
        const float offset = Offset();
        float y = std::floor(offset + FFont.Height);
        for (const std::string& line : layer.TextData()) {
          RenderLine(std::floor(offset / 2), y, line);
          y = std::floor(y + FActualFontHeight + float(FLineSpacing));
        }
      }
      ApplyMask();
    } catch (...) {
      // The mask is detached whether rendering succeeds or throws.
      DetachMask();
      throw;
    }
    DetachMask();
  });
}

void InstallLayerTextRenderer() {
  TTextLayer::SetTextRenderer([](TTextLayer& Layer) {
    // A fresh renderer for each call means no font state carries over between layers; fonts come
    // from the engine's global instance.
    TLayerTextRenderer renderer(TFontEngine::Instance(), &Layer);
    renderer.RenderText();
  });
}

// Passing nullptr removes the registered callback.
void UninstallLayerTextRenderer() { TTextLayer::SetTextRenderer(nullptr); }

}  // namespace velvorin
