/*
 * Serves the layer block and the per-layer objects that plug-ins receive. The factory registers
 * itself in an atomic pointer at construction, and the free functions reach strings, localization,
 * size and memory checks, fonts, session and undo through it. Block functions resolve a document
 * handle and issue layer handles with NewLayerObject, each tied to its layer and document. Layer
 * functions resolve that handle again on every call, and Clear releases every layer handle. The
 * blend-mode table and the property bits translate between engine values and interface codes.
 */
#include "pluginhost/blocks/LayerBlock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "document/DocumentData.h"
#include "document/Extender.h"
#include "document/TextRenderBound.h"
#include "document/fonts/interfaces/FontsManager.h"
#include "platform/Format.h"
#include "pluginhost/blocks/DocumentBlock.h"
#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/blocks/PluginLayerUndo.h"
#include "pluginhost/blocks/PluginObjects.h"
#include "pluginhost/core/PluginText.h"
#include "services/Log.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "tessel/BitmapHelper.h"
#include "tessel/EngineNames.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

namespace {

// Set by the layer factory's constructor; its destructor clears it only while it still names that
// factory.
std::atomic<TPluginHostLayerBlockFactory*> LayerBlockFactory{nullptr};

// Throws when no layer factory is registered, so callers use the reference without a null test.
TPluginHostLayerBlockFactory& Factory() {
  TPluginHostLayerBlockFactory* factory = LayerBlockFactory.load();
  if (factory == nullptr) throw std::logic_error("No layer block");
  return *factory;
}

template <class TResult, class TBody>
TResult BlockCall(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginLayerBlock>(Name, Failure, std::forward<TBody>(Body));
}

template <class TResult, class TBody>
TResult ObjectCall(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginLayerObject>(Name, Failure, std::forward<TBody>(Body));
}

constexpr int32_t Ok = PLG_RESULT_OK;
constexpr int32_t Failed = PLG_RESULT_FAILED;
constexpr int32_t Exception = PLG_RESULT_EXCEPTION;
constexpr ::TColorRGB8 White{255, 255, 255};
constexpr ::TColorRGB8 Black{0, 0, 0};
// The answer for a group, a dead handle or a failed call: both coordinates at the largest int32_t
// value.
constexpr TPluginPoint NoPosition{2147483647, 2147483647};

// Codes 0..17 of the interface, in code order.
constexpr TTesselBlendMode BlendModeCodes[] = {
    TTesselBlendMode::Blend,        TTesselBlendMode::Darken,    TTesselBlendMode::Multiply,
    TTesselBlendMode::Lighten,      TTesselBlendMode::Screen,    TTesselBlendMode::Difference,
    TTesselBlendMode::Exclusion,    TTesselBlendMode::ColorBurn, TTesselBlendMode::Substractive,
    TTesselBlendMode::ColorDodge,   TTesselBlendMode::HardLight, TTesselBlendMode::SoftLight,
    TTesselBlendMode::Color,        TTesselBlendMode::Hue,       TTesselBlendMode::Saturation,
    TTesselBlendMode::Luminance,    TTesselBlendMode::Average,   TTesselBlendMode::Overlay};

// Font style codes 0 regular, 1 italic, 2 bold, 3 bold italic.
constexpr TLayerFontStyle FontStyleCodes[] = {TLayerFontStyle::Regular, TLayerFontStyle::Italic, TLayerFontStyle::Bold,
                                              TLayerFontStyle::BoldItalic};

// Callers must pass a non-null layer.
bool IsGroup(const TPixelLayer* Layer) { return Layer->Style() == TLayerStyle::Group; }
// The style is checked before the dynamic_cast, so other styles and null give null without a cast.
TTextLayer* AsText(TPixelLayer* Layer) {
  return Layer && Layer->Style() == TLayerStyle::Text ? dynamic_cast<TTextLayer*>(Layer) : nullptr;
}
// Rounds with the current rounding mode, normally half to even: 2.5 gives 2 and 3.5 gives 4.
int32_t Round(double V) { return static_cast<int32_t>(std::nearbyint(V)); }

// --- layer object functions ---

const char16_t* GetName(pPluginLayerObject Layer) {
  return ObjectCall("GetName", static_cast<const char16_t*>(nullptr), [&]() -> const char16_t* {
    TPixelLayer* layer = PluginLayer(Layer);
    return layer ? Factory().StringBuffer().New(layer->Name()) : nullptr;
  });
}

int32_t SetName(pPluginLayerObject Layer, const char16_t* NewName) {
  return ObjectCall("SetName", Exception, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    if (layer == nullptr || NewName == nullptr) return Failed;
    layer->SetName(PluginText(NewName));
    return Ok;
  });
}

uint8_t GetOpacity(pPluginLayerObject Layer) {
  return ObjectCall("GetOpacity", uint8_t{255}, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    // Layer opacity runs 0..100 and the interface runs 0..255, so 50 gives 127.5, which rounds to
    // 128; a dead handle reads as 255.
    return layer ? static_cast<uint8_t>(std::clamp(Round(layer->Opacity() * 2.55), 0, 255)) : uint8_t{255};
  });
}

int32_t SetOpacity(pPluginLayerObject Layer, uint8_t NewOpacity) {
  return ObjectCall("SetOpacity", Exception, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    if (layer == nullptr || IsGroup(layer) || layer->IsBackground()) return Failed;
    // The reverse scale: 255 gives 100, and 128 gives 50.2, which becomes 50. Groups and the
    // background are refused.
    layer->SetOpacity(static_cast<uint8_t>(Round(NewOpacity / 2.55)));
    return Ok;
  });
}

int32_t GetBlendMode(pPluginLayerObject Layer) {
  return ObjectCall("GetBlendMode", Exception, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    if (layer == nullptr || IsGroup(layer)) return Failed;
    // The background always reports code 0; a mode missing from BlendModeCodes gives -1.
    return layer->IsBackground() ? 0 : PluginBlendModeCode(layer->BlendMode());
  });
}

int32_t SetBlendMode(pPluginLayerObject Layer, int32_t NewBlendMode) {
  return ObjectCall("SetBlendMode", Exception, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    if (layer == nullptr || IsGroup(layer) || layer->IsBackground()) return Failed;
    // Codes outside 0..17 set Blend, through PluginBlendModeOf.
    layer->SetBlendMode(PluginBlendModeOf(NewBlendMode));
    return Ok;
  });
}

::TColorRGB8 GetColor(pPluginLayerObject Layer) {
  return ObjectCall("GetColor", Black, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    // A layer without a valid colour reads as white, while a failed call reads as black.
    if (layer == nullptr || !layer->Color().Valid) return White;
    // The channels go into the interface colour in blue, green, red order.
    return ::TColorRGB8{layer->Color().B, layer->Color().G, layer->Color().R};
  });
}

int32_t SetColor(pPluginLayerObject Layer, ::TColorRGB8 NewColor) {
  return ObjectCall("SetColor", Exception, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    if (layer == nullptr) return Failed;
    layer->SetColor(TLayerColor::Create(NewColor.R, NewColor.G, NewColor.B));
    return Ok;
  });
}

TPluginPoint GetPosition(pPluginLayerObject Layer) {
  return ObjectCall("GetPosition", NoPosition, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    // Groups have no position and get NoPosition; the background always sits at 0,0.
    if (layer == nullptr || IsGroup(layer)) return NoPosition;
    if (layer->IsBackground()) return TPluginPoint{0, 0};
    return TPluginPoint{Round(layer->Location().Left), Round(layer->Location().Top)};
  });
}

int32_t SetPosition(pPluginLayerObject Layer, TPluginPoint NewPosition) {
  return ObjectCall("SetPosition", Exception, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    if (layer == nullptr || IsGroup(layer) || layer->IsBackground()) return Failed;
    const float x = static_cast<float>(NewPosition.X), y = static_cast<float>(NewPosition.Y);
    // The size comes from the bitmap and is kept: a 200 x 100 layer moved to (10, 20) gets the
    // rectangle 10, 20, 210, 120.
    layer->SetLocation(TFloatRect{x, y, x + static_cast<float>(layer->Pixel()->Width()),
                                  y + static_cast<float>(layer->Pixel()->Height())});
    return Ok;
  });
}

uint32_t GetProperties(pPluginLayerObject Layer) {
  return ObjectCall("GetProperties", uint32_t{0}, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    return layer ? PluginLayerProperties(*layer) : 0u;
  });
}

int32_t SetProperties(pPluginLayerObject Layer, uint32_t NewProperties) {
  return ObjectCall("SetProperties", Exception, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    if (layer == nullptr) return Failed;
    SetPluginLayerProperties(*layer, NewProperties);
    return Ok;
  });
}

int32_t GetStyle(pPluginLayerObject Layer) {
  return ObjectCall("GetStyle", Exception, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    if (layer == nullptr) return Failed;
    switch (layer->Style()) {
      // Pixel layers split into background and plain pixel; any other style falls through to
      // Failed.
      case TLayerStyle::Pixel: return layer->IsBackground() ? PLG_LAYER_STYLE_BACKGROUND : PLG_LAYER_STYLE_PIXEL;
      case TLayerStyle::Group: return PLG_LAYER_STYLE_GROUP;
      case TLayerStyle::Text: return PLG_LAYER_STYLE_TEXT;
    }
    return Failed;
  });
}

int32_t SetGrouping(pPluginLayerObject Layer, pPluginLayerObject Master) {
  return ObjectCall("SetGrouping", Exception, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    TPixelLayer* master = PluginLayer(Master);
    // The master must be a group, and the layer must be neither a group nor the background.
    if (layer == nullptr || master == nullptr || !IsGroup(master) || IsGroup(layer) || layer->IsBackground())
      return Failed;
    // A group of another document cannot take the layer.
    if (PluginLayerDocument(Layer) != PluginLayerDocument(Master)) return Failed;
    // The cast relies on the IsGroup check of master above.
    static_cast<TGroupLayer*>(master)->LinkLayer(layer, false);
    return Ok;
  });
}

const char16_t* GetTextFontName(pPluginLayerObject Layer) {
  return ObjectCall("GetTextFontName", static_cast<const char16_t*>(nullptr), [&]() -> const char16_t* {
    TTextLayer* text = AsText(PluginLayer(Layer));
    return text ? Factory().StringBuffer().New(text->FontName()) : nullptr;
  });
}

int32_t SetTextFontName(pPluginLayerObject Layer, const char16_t* NewFontName) {
  return ObjectCall("SetTextFontName", Exception, [&] {
    TTextLayer* text = AsText(PluginLayer(Layer));
    if (text == nullptr || NewFontName == nullptr) return Failed;
    const std::string name = PluginText(NewFontName);
    IFontsManager* fonts = Factory().FontsManager();
    // Only a name the font manager can find is accepted; with no font manager, every name fails.
    if (fonts == nullptr || fonts->IndexOf(name) < 0) return Failed;
    text->SetFontName(name);
    return Ok;
  });
}

int32_t GetTextFontStyle(pPluginLayerObject Layer) {
  return ObjectCall("GetTextFontStyle", Failed, [&] {
    TTextLayer* text = AsText(PluginLayer(Layer));
    if (text == nullptr) return Failed;
    // The code is the style's index in FontStyleCodes; a style not in the table answers Failed.
    for (int32_t code = 0; code < 4; ++code)
      if (FontStyleCodes[code] == text->FontStyle()) return code;
    return Failed;
  });
}

int32_t SetTextFontStyle(pPluginLayerObject Layer, uint8_t NewFontStyle) {
  return ObjectCall("SetTextFontStyle", Exception, [&] {
    TTextLayer* text = AsText(PluginLayer(Layer));
    // Codes 4 and up are refused instead of being read past the table.
    if (text == nullptr || NewFontStyle >= std::size(FontStyleCodes)) return Failed;
    text->SetFontStyle(FontStyleCodes[NewFontStyle]);
    return Ok;
  });
}

int32_t GetTextFontSize(pPluginLayerObject Layer) {
  return ObjectCall("GetTextFontSize", Exception, [&] {
    TTextLayer* text = AsText(PluginLayer(Layer));
    return text ? text->FontSize() : Failed;
  });
}

int32_t SetTextFontSize(pPluginLayerObject Layer, uint8_t NewFontSize) {
  return ObjectCall("SetTextFontSize", Exception, [&] {
    TTextLayer* text = AsText(PluginLayer(Layer));
    if (text == nullptr) return Failed;
    // Sizes are clamped to 6..200: 3 gives 6 and 255 gives 200.
    text->SetFontSize(std::clamp<int32_t>(NewFontSize, 6, 200));
    return Ok;
  });
}

::TColorRGB8 GetTextFontColor(pPluginLayerObject Layer) {
  return ObjectCall("GetTextFontColor", Black, [&] {
    TTextLayer* text = AsText(PluginLayer(Layer));
    // Same blue, green, red order as GetColor; a non-text layer reads as black.
    return text ? ::TColorRGB8{text->FontColor().B, text->FontColor().G, text->FontColor().R} : Black;
  });
}

int32_t SetTextFontColor(pPluginLayerObject Layer, ::TColorRGB8 NewFontColor) {
  return ObjectCall("SetTextFontColor", Exception, [&] {
    TTextLayer* text = AsText(PluginLayer(Layer));
    if (text == nullptr) return Failed;
    // Fields are taken in blue, green, red order, the same order GetTextFontColor writes them.
    text->SetFontColor(TColorRGB8{NewFontColor.B, NewFontColor.G, NewFontColor.R});
    return Ok;
  });
}

TPLGBool GetFontOption(const char* Name, pPluginLayerObject Layer, TLayerFontOption Option) {
  return ObjectCall(Name, TPLGBool{PLG_TRUE}, [&] {
    TTextLayer* text = AsText(PluginLayer(Layer));
    // A non-text layer reads as PLG_TRUE, the same as the failure value, not as PLG_FALSE.
    if (text == nullptr) return TPLGBool{PLG_TRUE};
    return text->FontOptions().Contains(Option) ? TPLGBool{PLG_TRUE} : TPLGBool{PLG_FALSE};
  });
}

int32_t SetFontOption(const char* Name, pPluginLayerObject Layer, TLayerFontOption Option, TPLGBool Value) {
  return ObjectCall(Name, Exception, [&] {
    TTextLayer* text = AsText(PluginLayer(Layer));
    if (text == nullptr) return Failed;
    // The option set is read, changed and written back, so the other font options keep their
    // state.
    TLayerFontOptions options = text->FontOptions();
    if (Value != 0)
      options.Include(Option);
    else
      options.Exclude(Option);
    text->SetFontOptions(options);
    return Ok;
  });
}

TPLGBool GetTextAntiAlias(pPluginLayerObject L) { return GetFontOption("GetTextAntiAlias", L, TLayerFontOption::AntiAlias); }
int32_t SetTextAntiAlias(pPluginLayerObject L, TPLGBool V) {
  return SetFontOption("SetTextAntiAlias", L, TLayerFontOption::AntiAlias, V);
}
TPLGBool GetTextStrikeout(pPluginLayerObject L) { return GetFontOption("GetTextStrikeOut", L, TLayerFontOption::StrikeOut); }
int32_t SetTextStrikeout(pPluginLayerObject L, TPLGBool V) {
  return SetFontOption("SetTextStrikeOut", L, TLayerFontOption::StrikeOut, V);
}
TPLGBool GetTextUnderline(pPluginLayerObject L) { return GetFontOption("GetTextUnderline", L, TLayerFontOption::Underline); }
int32_t SetTextUnderline(pPluginLayerObject L, TPLGBool V) {
  return SetFontOption("SetTextUnderline", L, TLayerFontOption::Underline, V);
}

const char16_t* GetTextContent(pPluginLayerObject Layer) {
  return ObjectCall("GetTextContent", static_cast<const char16_t*>(nullptr), [&]() -> const char16_t* {
    TTextLayer* text = AsText(PluginLayer(Layer));
    if (text == nullptr) return nullptr;
    std::string joined;
    // Lines are joined with CRLF: {"a", "b"} gives "a\r\nb", and no lines give an empty string.
    for (size_t i = 0; i < text->TextData().size(); ++i) joined += (i ? "\r\n" : "") + text->TextData()[i];
    return Factory().StringBuffer().New(joined);
  });
}

int32_t SetTextContent(pPluginLayerObject Layer, const char16_t* NewContent) {
  return ObjectCall("SetTextContent", Exception, [&] {
    TTextLayer* text = AsText(PluginLayer(Layer));
    if (text == nullptr || NewContent == nullptr) return Failed;
    const std::string content = PluginText(NewContent);
    // Starts with one empty line, so empty content stores a single empty line.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < content.size(); ++i) {
      // A CRLF pair counts as one break, as do a lone CR or LF: "a\r\nb\nc" gives "a", "b", "c",
      // and a trailing break leaves an empty last line.
      if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
      if (content[i] == '\r' || content[i] == '\n')
        lines.emplace_back();
      else
        lines.back() += content[i];
    }
    // The whole line list is replaced; it is not rendered until TextRenderContent runs.
    text->TextData() = std::move(lines);
    return Ok;
  });
}

int32_t TextRenderContent(pPluginLayerObject Layer) {
  return ObjectCall("TextRenderContent", Exception, [&] {
    TTextLayer* text = AsText(PluginLayer(Layer));
    TDocumentData* document = PluginLayerDocument(Layer);
    if (text == nullptr || document == nullptr) return Failed;
    // The same bound as a document read from a file: text that could make the layer
    // larger than the document can hold is not rendered.
    const TTextRenderBound bound = TextRenderBound(*text);
    if (!TextRenderFits(bound, document->Width(), document->Height()) ||
        !Factory().Check().IsMemoryOk(TCheckMemory::Virtual, TextRenderBytes(bound))) {
      TLog<TPluginLayerObject>::Warning("Text layer %s not rendered: up to %s pixels", text->Name(),
                                        TextRenderSize(bound));
      return Failed;
    }
    // Rendering happens only after both the size check and the memory check pass.
    text->UpdateText();
    return Ok;
  });
}

// A pixel layer (the background included) that belongs to its document.
template <class TGrow>
int32_t Extend(pPluginLayerObject Layer, TGrow&& Grow) {
  TPixelLayer* layer = PluginLayer(Layer);
  TDocumentData* document = PluginLayerDocument(Layer);
  // Pixel style only, so text and group layers are refused; LayerIndexIn then gives the layer's
  // index for the extender.
  if (layer == nullptr || document == nullptr || layer->Style() != TLayerStyle::Pixel) return Failed;
  // Called before the extender is built, so it sees the layer before any change.
  ValidateLayerUndo(Factory().Undo(), Factory().Session(), layer);
  TLayerExtender extender(document, LayerIndexIn(*document, layer));
  Grow(extender);
  return Ok;
}

int32_t ExtendToDocument(pPluginLayerObject Layer) {
  return ObjectCall("ExtendToDocument", Exception,
                    [&] { return Extend(Layer, [](TLayerExtender& E) { E.ExtendToDocument(); }); });
}

int32_t ExtendTo(pPluginLayerObject Layer, TPluginRect R) {
  return ObjectCall("ExtendTo", Exception,
                    [&] { return Extend(Layer, [&](TLayerExtender& E) { E.Extend(FromPluginRect(R)); }); });
}

int32_t GetColorAt(pPluginLayerObject Layer, TPluginPoint Pos, TPLGBool Screen, void* Color) {
  return ObjectCall("GetColorAt", Exception, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    TDocumentData* document = PluginLayerDocument(Layer);
    // Groups and empty bitmaps are refused before any coordinate work.
    if (layer == nullptr || IsGroup(layer) || Color == nullptr || layer->Pixel()->Empty()) return Failed;
    // Windows belong to the document block, so its factory is looked up here; without that factory
    // or a window, the call fails.
    TPluginDocumentBlockFactory* documents = TPluginDocumentBlockFactory::Instance();
    auto window = documents ? documents->WindowOf(document) : nullptr;
    if (!window) return Failed;
    TPoint pos{Pos.X, Pos.Y};
    if (Screen != 0) pos = window->Convert(pos, TDocumentConvertOption::ScreenToDocument);
    // Document coordinates move into the layer's own: point (50, 40) on a layer at (10, 10) reads
    // layer pixel (40, 30).
    const int32_t x = pos.X - Round(layer->Location().Left), y = pos.Y - Round(layer->Location().Top);
    // The layer as it was before this call changed it, when the call keeps that.
    std::unique_ptr<TTesselBitmap> before = LayerUndoPixels(Factory().Undo(), layer);
    TTesselBitmap& bitmap = before ? *before : *layer->Pixel();
    // Eight bytes hold one RGBA16 pixel, the widest format handled below.
    uint8_t pixel[8] = {};
    // Failed when GetPixel returns false, leaving Color untouched.
    if (!TTesselBitmapHelper::GetPixel(bitmap, x, y, pixel)) return Failed;
    uint8_t out[4];
    switch (bitmap.ColorFormat()) {
      // RGB8 bytes are copied as they are, with alpha 255.
      case TTesselColorFormat::RGB8: out[0] = pixel[0], out[1] = pixel[1], out[2] = pixel[2], out[3] = 255; break;
      case TTesselColorFormat::RGBA8: std::copy(pixel, pixel + 4, out); break;
      case TTesselColorFormat::RGB16:
      case TTesselColorFormat::RGBA16: {
        // Alpha starts at 32768 because RGB16 copies only three words; it still gets an alpha to
        // convert.
        uint16_t words[4] = {0, 0, 0, 32768};
        std::memcpy(words, pixel, bitmap.ColorFormat() == TTesselColorFormat::RGB16 ? 6 : 8);
        for (int i = 0; i < 4; ++i) out[i] = Channel16To8(words[i]);
        break;
      }
      default: return Failed;
    }
    std::copy(out, out + 4, static_cast<uint8_t*>(Color));
    return Ok;
  });
}

// --- block functions ---

pPluginLayerObject Get(pPluginDocumentObject Document, int32_t Index) {
  return BlockCall("Get", pPluginLayerObject{nullptr}, [&]() -> pPluginLayerObject {
    TDocumentData* document = PluginDocument(Document);
    // An empty layer list gives null before clamping.
    if (document == nullptr || document->Layer()->Count() == 0) return nullptr;
    // Clamped like the document block's Get: with 5 layers, index 9 gives index 4.
    const int32_t index = std::clamp(Index, 0, document->Layer()->Count() - 1);
    return NewLayerObject(document->Layer()->GetLayer(index), document);
  });
}

pPluginLayerObject GetActive(pPluginDocumentObject Document) {
  return BlockCall("GetActive", pPluginLayerObject{nullptr}, [&]() -> pPluginLayerObject {
    TDocumentData* document = PluginDocument(Document);
    return document ? NewLayerObject(document->Layer()->Active(), document) : nullptr;
  });
}

int32_t SetActive(pPluginDocumentObject Document, pPluginLayerObject Layer) {
  return BlockCall("SetActive", Exception, [&] {
    TDocumentData* document = PluginDocument(Document);
    TPixelLayer* layer = PluginLayer(Layer);
    // A layer of another document is refused rather than activating whatever layer
    // sits at the same index here.
    if (document == nullptr || layer == nullptr || LayerIndexIn(*document, layer) < 0) return Failed;
    document->Layer()->SetActive(layer);
    return Ok;
  });
}

pPluginLayerObject CreateNew(pPluginDocumentObject Document, const char16_t* Name, int32_t Width, int32_t Height,
                             uint32_t LayerStyle) {
  return BlockCall("CreateNew", pPluginLayerObject{nullptr}, [&]() -> pPluginLayerObject {
    TDocumentData* document = PluginDocument(Document);
    if (document == nullptr) return nullptr;
    if (LayerStyle != PLG_LAYER_STYLE_GROUP) {
      // Groups skip the check. Other styles count six bytes a pixel for RGB16 documents and three
      // otherwise, multiplied in 64 bits.
      const int64_t bpp = document->Mode() == TTesselColorMode::RGB16 ? 6 : 3;
      if (!Factory().Check().IsSizeOk(Width, Height) ||
          !Factory().Check().IsMemoryOk(TCheckMemory::Virtual, int64_t(Width) * int64_t(Height) * bpp))
        return nullptr;
    }
    std::string name = PluginText(Name);
    // An empty name becomes "Layer N", N being one past the current pixel layer count.
    if (name.empty())
      name = FormatTranslated(Factory().Localization().TranslateText("Layer %d"), "Layer %d",
                              document->Layer()->Count(TLayerCountType::PixelLayer) + 1);
    TLayerAccess& layers = *document->Layer();
    // The new layer goes one index past the active layer.
    const int32_t index = layers.ActiveIndex() + 1;
    bool made = false;
    switch (LayerStyle) {
      case PLG_LAYER_STYLE_PIXEL:
        // Pixel layers need at least 1 x 1; group and text layers are made without a size.
        if (Width < 1 || Height < 1) return nullptr;
        made = layers.NewPixel(name, Width, Height, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                               TLayerColor::Default(), TTesselBlendMode::Blend, false, index);
        break;
      case PLG_LAYER_STYLE_GROUP: made = layers.NewGroup(name, TLayerColor::Default(), true, index); break;
      case PLG_LAYER_STYLE_TEXT:
        made = layers.NewText(name, 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, index);
        break;
      // Unknown styles give null before anything is made.
      default: return nullptr;
    }
    if (!made) return nullptr;
    Factory().Session().AddDetail(TPluginHostApplyDetail::LayerOrderChanged);
    // The handle names the layer that is active after the insert.
    return NewLayerObject(layers.Active(), document);
  });
}

int32_t GetCount(pPluginDocumentObject Document) {
  return BlockCall("GetCount", Exception, [&] {
    TDocumentData* document = PluginDocument(Document);
    return document ? document->Layer()->Count() : Failed;
  });
}

}  // namespace

int32_t PluginBlendModeCode(TTesselBlendMode Mode) {
  // A mode's code is its index in BlendModeCodes, or -1 when the mode is absent.
  for (int32_t code = 0; code < static_cast<int32_t>(std::size(BlendModeCodes)); ++code)
    if (BlendModeCodes[code] == Mode) return code;
  return -1;
}

TTesselBlendMode PluginBlendModeOf(int32_t Code) {
  // Scans every engine mode for the one with that code: 17 gives Overlay, while 99 or -1 gives
  // Blend.
  for (int i = 0; i < TesselBlendModeCount; ++i)
    if (PluginBlendModeCode(static_cast<TTesselBlendMode>(i)) == Code) return static_cast<TTesselBlendMode>(i);
  return TTesselBlendMode::Blend;
}

uint32_t PluginLayerProperties(const TPixelLayer& Layer) {
  uint32_t bits = Layer.Visible() ? PLG_LAYER_PROPERTY_VISIBLE : 0;
  if (Layer.Color().Valid) bits |= PLG_LAYER_PROPERTY_HAS_COLOR;
  // Groups report only visibility, colour and expansion.
  if (Layer.Style() == TLayerStyle::Group) {
    if (static_cast<const TGroupLayer&>(Layer).Expanded()) bits |= PLG_LAYER_PROPERTY_EXPANDED;
    return bits;
  }
  constexpr uint32_t Locks =
      PLG_LAYER_PROPERTY_LOCK_POSITION | PLG_LAYER_PROPERTY_LOCK_TRANSPARENCY | PLG_LAYER_PROPERTY_LOCK_ALL;
  // The background reports all three locks and is never reported as grouped.
  if (Layer.IsBackground()) {
    bits |= Locks;
  } else {
    if (Layer.Locking().Contains(TLayerLock::Position)) bits |= PLG_LAYER_PROPERTY_LOCK_POSITION;
    if (Layer.Locking().Contains(TLayerLock::Transparency)) bits |= PLG_LAYER_PROPERTY_LOCK_TRANSPARENCY;
    if (Layer.Locking().Contains(TLayerLock::All)) bits |= PLG_LAYER_PROPERTY_LOCK_ALL;
    if (Layer.Master() != nullptr) bits |= PLG_LAYER_PROPERTY_GROUPED;
  }
  if (Layer.HasImpasto()) bits |= PLG_LAYER_PROPERTY_IMPASTO;
  if (Layer.Options().Contains(TLayerOption::Warning)) bits |= PLG_LAYER_PROPERTY_WARNING;
  // A grouped layer's effective visibility comes from its master's GetLinkedLayerVisibility; other
  // layers use their own flag.
  const bool effective =
      Layer.Master() != nullptr ? Layer.Master()->GetLinkedLayerVisibility(&Layer) : Layer.Visible();
  if (effective) bits |= PLG_LAYER_PROPERTY_VISIBLE_IN_EFFECT;
  return bits;
}

void SetPluginLayerProperties(TPixelLayer& Layer, uint32_t Properties) {
  // Visibility is set for every style, groups and the background included.
  Layer.SetVisible((Properties & PLG_LAYER_PROPERTY_VISIBLE) != 0);
  if (Layer.Style() == TLayerStyle::Group) {
    static_cast<TGroupLayer&>(Layer).SetExpanded((Properties & PLG_LAYER_PROPERTY_EXPANDED) != 0);
    return;
  }
  // The background takes only visibility.
  if (Layer.IsBackground()) return;
  // The three locks are rebuilt from the bits, replacing all earlier locks.
  TLayerLocking locks;
  if (Properties & PLG_LAYER_PROPERTY_LOCK_POSITION) locks.Include(TLayerLock::Position);
  if (Properties & PLG_LAYER_PROPERTY_LOCK_TRANSPARENCY) locks.Include(TLayerLock::Transparency);
  if (Properties & PLG_LAYER_PROPERTY_LOCK_ALL) locks.Include(TLayerLock::All);
  Layer.SetLocking(locks);
  // The warning option is only added; a clear bit leaves it as it was.
  if (Properties & PLG_LAYER_PROPERTY_WARNING) {
    TLayerOptions options = Layer.Options();
    options.Include(TLayerOption::Warning);
    Layer.SetOptions(options);
  }
}

pPluginLayerObject NewLayerObject(TPixelLayer* Layer, TDocumentData* Document) {
  if (Layer == nullptr) return nullptr;
  // Issued with the layer as target and its document as owner; each call makes a new handle.
  auto* object = static_cast<pPluginLayerObject>(
      TPluginHandles::Instance().Issue(TPluginHandleKind::Layer, sizeof(TPluginLayerObject), Layer, Document));
  object->GetName = GetName;
  object->SetName = SetName;
  object->GetOpacity = GetOpacity;
  object->SetOpacity = SetOpacity;
  object->GetBlendMode = GetBlendMode;
  object->SetBlendMode = SetBlendMode;
  object->GetColor = GetColor;
  object->SetColor = SetColor;
  object->GetPosition = GetPosition;
  object->SetPosition = SetPosition;
  object->GetProperties = GetProperties;
  object->SetProperties = SetProperties;
  object->GetStyle = GetStyle;
  object->SetGrouping = SetGrouping;
  object->GetTextFontName = GetTextFontName;
  object->SetTextFontName = SetTextFontName;
  object->GetTextFontStyle = GetTextFontStyle;
  object->SetTextFontStyle = SetTextFontStyle;
  object->GetTextFontSize = GetTextFontSize;
  object->SetTextFontSize = SetTextFontSize;
  object->GetTextFontColor = GetTextFontColor;
  object->SetTextFontColor = SetTextFontColor;
  object->GetTextAntiAlias = GetTextAntiAlias;
  object->SetTextAntiAlias = SetTextAntiAlias;
  object->GetTextContent = GetTextContent;
  object->SetTextContent = SetTextContent;
  object->TextRenderContent = TextRenderContent;
  object->GetTextStrikeout = GetTextStrikeout;
  object->SetTextStrikeout = SetTextStrikeout;
  object->GetTextUnderline = GetTextUnderline;
  object->SetTextUnderline = SetTextUnderline;
  object->ExtendToDocument = ExtendToDocument;
  object->GetColorAt = GetColorAt;
  object->ExtendTo = ExtendTo;
  return object;
}

TPluginHostLayerBlockFactory::TPluginHostLayerBlockFactory(std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                                                           std::shared_ptr<ILocalization> Localization,
                                                           std::shared_ptr<ICheck> Check,
                                                           std::shared_ptr<IFontsManager> FontsManager,
                                                           std::shared_ptr<IPluginHostSession> Session,
                                                           std::shared_ptr<IPluginHostUndo> Undo)
    : FStringBuffer(std::move(StringBuffer)),
      FLocalization(std::move(Localization)),
      FCheck(std::move(Check)),
      FFontsManager(std::move(FontsManager)),
      FSession(std::move(Session)),
      FUndo(std::move(Undo)) {
  // The last layer factory constructed is the one the free functions use.
  LayerBlockFactory.store(this);
}

TPluginHostLayerBlockFactory::~TPluginHostLayerBlockFactory() {
  TPluginHostLayerBlockFactory* self = this;
  // Cleared only if it still names this factory, so a newer registration survives.
  LayerBlockFactory.compare_exchange_strong(self, nullptr);
}

// Null when no layer factory is registered.
TPluginHostLayerBlockFactory* TPluginHostLayerBlockFactory::Instance() { return LayerBlockFactory.load(); }

void TPluginHostLayerBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 5;
  FBlock.Get = Get;
  FBlock.GetActive = GetActive;
  FBlock.SetActive = SetActive;
  FBlock.CreateNew = velvorin::CreateNew;
  FBlock.GetCount = GetCount;
}

// Releases every layer handle, whichever document it belonged to.
void TPluginHostLayerBlockFactory::Clear() { TPluginHandles::Instance().Release(TPluginHandleKind::Layer); }

}  // namespace velvorin
