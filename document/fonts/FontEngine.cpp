/*
 * Keeps one engine per process behind InstanceLock, maps face names to listed faces, and hands out
 * glyph caches. Fontconfig stands in for Windows default faces that are not listed. GetFont reuses
 * the single remembered cache when the face and style match. It changes that cache's height in
 * place only when no one else holds it; otherwise it makes a sibling cache. A different face goes
 * through CreateCache, which resolves the name, picks the style's file, reads it through the
 * backend and wraps the face in a new cache.
 */
#include "document/fonts/FontEngine.h"

#include <fontconfig/fontconfig.h>

#include <cmath>

#include "document/fonts/LayerTextRenderer.h"
#include "document/fonts/NativeFont.h"
#include "services/Log.h"

namespace velvorin {

namespace {

std::mutex InstanceLock;
std::unique_ptr<TFontEngine> EngineInstance;

}  // namespace

bool IsSubstitutedDefaultFace(const std::string& FaceName) {
  const std::string folded = FoldFaceName(FaceName);
  return folded == "arial" || folded == "helvetica" || folded == "times new roman";
}

std::string FontconfigSubstitute(const std::string& FaceName) {
  // An FcInit failure gives an empty family, as does a match that carries no family.
  if (!FcInit()) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FaceName.c_str()));
  // Config substitutions and then defaults are applied before FcFontMatch, the order fontconfig
  // needs for a match pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string family;
  FcChar8* value = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
    family = reinterpret_cast<const char*>(value);
  // value points into match, which is why family is copied before match is destroyed.
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return family;
}

TFontEngine* TFontEngine::Initialize() {
  return Initialize(TFontEngineNativeFont::Class(), [] { return std::make_unique<TFontEngineNativeFontManager>(); });
}

TFontEngine* TFontEngine::Initialize(TFontEngineFontClass FontClass, TFontEngineManagerClass ManagerClass) {
  std::lock_guard lock(InstanceLock);
  // A later call returns the existing instance and ignores its arguments.
  if (EngineInstance) return EngineInstance.get();
  auto engine = std::make_unique<TFontEngine>(std::move(FontClass), ManagerClass());
  // If Load throws, the engine is destroyed and EngineInstance stays null, so a later Initialize
  // tries again.
  engine->Load();
  EngineInstance = std::move(engine);
  // Text layers render through this engine from now on.
  InstallLayerTextRenderer();
  return EngineInstance.get();
}

TFontEngine* TFontEngine::Instance() {
  std::lock_guard lock(InstanceLock);
  return EngineInstance.get();
}

void TFontEngine::Finalize() {
  std::lock_guard lock(InstanceLock);
  // Uninstalled before the engine is freed, so text layers stop reaching it.
  UninstallLayerTextRenderer();
  EngineInstance.reset();
}

TFontEngine::TFontEngine(TFontEngineFontClass FontClass, std::unique_ptr<TFontEngineFontManager> Manager)
    : FFontBackend(std::move(FontClass)), FFontManager(std::move(Manager)) {}

void TFontEngine::Load() {
  // A false result from LoadFonts leaves GetFont returning null.
  if (!FInitialized) FInitialized = FFontManager->LoadFonts();
}

int32_t TFontEngine::ResolveFace(const std::string& FaceName) {
  const int32_t index = IndexOf(FaceName);
  // Listed names, and names that are not substituted defaults, take IndexOf's answer directly.
  if (index >= 0 || !IsSubstitutedDefaultFace(FaceName)) return index;
  const std::string key = FoldFaceName(FaceName);
  std::lock_guard lock(FSubstitutesLock);
  const auto known = FSubstitutes.find(key);
  if (known != FSubstitutes.end()) return known->second;
  // Stored even when negative, so fontconfig is asked at most once per folded name.
  const int32_t substitute = IndexOf(FontconfigSubstitute(FaceName));
  FSubstitutes.emplace(key, substitute);
  return substitute;
}

std::shared_ptr<TFontEngineCache> TFontEngine::GetFont(const std::string& FaceName, double Height, bool Bold,
                                                       bool Italic) {
  std::lock_guard lock(FLock);
  if (!FInitialized) return nullptr;
  TFontEngineCurrentFont& current = FCurrentFont;
  // The name must match exactly; no folding is applied here.
  if (current.Font && current.FaceName == FaceName && current.Bold == Bold && current.Italic == Italic) {
    if (current.Font->FontHeight() == Height) return current.Font;
    // Nobody else draws with it: change its height in place.
    if (current.Font.use_count() == 1) {
      current.Font->SetFontHeight(Height);
      return current.Font;
    }
    // The new cache shares the face object; the old one lives on with its other holders.
    current.Font = std::make_shared<TFontEngineCache>(current.Font->SharedFont(), Height);
    return current.Font;
  }
  std::shared_ptr<TFontEngineCache> cache = CreateCache(FaceName, Height, Bold, Italic);
  if (!cache) return nullptr;
  // The previous cache is freed here if nothing else holds it.
  current = TFontEngineCurrentFont{FaceName, Bold, Italic, cache};
  return cache;
}

std::shared_ptr<TFontEngineCache> TFontEngine::CreateCache(const std::string& FaceName, double Height, bool Bold,
                                                           bool Italic) {
  const int32_t index = ResolveFace(FaceName);
  if (index < 0) return nullptr;
  const TFontManagerItemFont choice = FFontManager->GetItem(index).SelectFont(Bold, Italic);
  if (choice.Empty()) return nullptr;
  std::unique_ptr<TFontEngineFont> font;
  try {
    font = CreateFont(FFontBackend, choice.FileName, choice.Index);
  } catch (const std::exception& e) {
    TLog<TFontEngine>::Warning(e, Format("Failed to read font %s", choice.FileName));
    return nullptr;
  }
  if (!font || !font->IsValid()) return nullptr;
  return std::make_shared<TFontEngineCache>(std::shared_ptr<const TFontEngineFont>(std::move(font)), Height);
}

}  // namespace velvorin
