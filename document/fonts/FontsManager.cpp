/*
 * Adapts the font engine to IFontsManager. Initialize starts the engine with the native font class
 * and a factory for the caching scanner, then picks the default face for text layers. Every query
 * checks FFontEngine, so before Initialize, Count gives 0, IndexOf gives -1 and GetFont(Index)
 * raises std::out_of_range.
 */
#include "document/fonts/FontsManager.h"

#include <stdexcept>

#include "document/fonts/FontsManagerCache.h"
#include "document/fonts/NativeFont.h"

namespace velvorin {

TFontsManagerFontStyle ToFontsManagerFontStyle(TLayerFontStyle Style) {
  // Passes the numeric value through unchanged, so it depends on both enums listing their styles
  // in the same order.
  return TFontsManagerFontStyle(static_cast<uint8_t>(Style));
}

void TFontsManager::Initialize() {
  FFontEngine = TFontEngine::Initialize(TFontEngineNativeFont::Class(),
                                        [] { return std::make_unique<TFontsManagerCache>(); });
  SelectDefaultFont();
}

int32_t TFontsManager::Count() { return FFontEngine ? FFontEngine->Count() : 0; }

TFontsManagerFont TFontsManager::GetFont(int32_t Index) {
  if (!FFontEngine) throw std::out_of_range("Argument out of range");
  const TFontManagerItem item = FFontEngine->Items(Index);
  TFontsManagerFont font{item.FaceName, {}};
  // The style set reports which of the item's four slots are filled.
  if (item.HasRegular()) font.Styles.Include(TFontsManagerFontStyle::Regular);
  if (item.HasBold()) font.Styles.Include(TFontsManagerFontStyle::Bold);
  if (item.HasItalic()) font.Styles.Include(TFontsManagerFontStyle::Italic);
  if (item.HasBoldItalic()) font.Styles.Include(TFontsManagerFontStyle::BoldItalic);
  return font;
}

// An unknown name passes -1 on to GetFont(Index).
TFontsManagerFont TFontsManager::GetFont(const std::string& FaceName) { return GetFont(IndexOf(FaceName)); }

int32_t TFontsManager::IndexOf(const std::string& FaceName) {
  return FFontEngine ? FFontEngine->IndexOf(FaceName) : -1;
}

void TFontsManager::SelectDefaultFont() {
  if (!FFontEngine) return;
  for (const char* name : {"Arial", "Helvetica", "Times New Roman"}) {
    // ResolveFace may give an index for a face with a different name. The first of the three names
    // that gives any index wins, and the face actually found is used, not the name that was asked
    // for.
    const int32_t index = FFontEngine->ResolveFace(name);
    if (index < 0) continue;
    // A stand-in face is named as itself, so the face list shows what draws.
    const std::string face = FFontEngine->Items(index).FaceName;
    TTextLayer::SetDefaultFontName(face);
    Log::Info("Using %s as default font", face);
    return;
  }
  Log::Error("Default font not found");
}

}  // namespace velvorin
