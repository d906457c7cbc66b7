#pragma once
// The process-wide font engine: turns a face name, an em height in pixels and a
// bold/italic choice into a glyph cache. It owns the font list and the current glyph
// cache; caches are shared, so one that a renderer still holds lives on when another
// caller asks for a different face.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "document/fonts/Font.h"
#include "document/fonts/FontCache.h"
#include "document/fonts/FontManager.h"

namespace velvorin {

using TFontEngineManagerClass = std::function<std::unique_ptr<TFontEngineFontManager>()>;

// Windows faces that documents and defaults name; where they are not installed the
// engine draws with the face fontconfig puts in their place.
bool IsSubstitutedDefaultFace(const std::string& FaceName);
// The family fontconfig matches for FaceName; empty when fontconfig has none.
std::string FontconfigSubstitute(const std::string& FaceName);

struct TFontEngineCurrentFont {
  std::string FaceName;
  bool Bold = false;
  bool Italic = false;
  std::shared_ptr<TFontEngineCache> Font;
};

class TFontEngine {
 public:
  // With the native reader and the fontconfig scanner.
  static TFontEngine* Initialize();
  // Creates the instance and loads the font list once; an existing instance is
  // returned unchanged. Exceptions of the scan reach the caller (no instance then).
  static TFontEngine* Initialize(TFontEngineFontClass FontClass, TFontEngineManagerClass ManagerClass);
  static TFontEngine* Instance();
  // Frees the instance (end of the run; tests that start again).
  static void Finalize();

  bool Initialized() const { return FInitialized; }
  int32_t Count() const { return FFontManager->Count(); }
  TFontManagerItem Items(int32_t Index) const { return FFontManager->GetItem(Index); }
  int32_t IndexOf(const std::string& FaceName) const { return FFontManager->IndexOf(FaceName); }
  // The listed face that stands for FaceName: itself when listed, fontconfig's
  // substitute for a missing Windows default face, else -1.
  int32_t ResolveFace(const std::string& FaceName);

  // The glyph cache of a face and style at Height pixels per em; null when the engine
  // has no faces, the face or style is unknown or its file no longer loads. Safe from
  // several threads; the cache stays valid while the caller holds it.
  std::shared_ptr<TFontEngineCache> GetFont(const std::string& FaceName, double Height, bool Bold, bool Italic);

  TFontEngine(TFontEngineFontClass FontClass, std::unique_ptr<TFontEngineFontManager> Manager);

 private:
  void Load();
  std::shared_ptr<TFontEngineCache> CreateCache(const std::string& FaceName, double Height, bool Bold, bool Italic);

  TFontEngineFontClass FFontBackend;
  bool FInitialized = false;
  std::mutex FLock;
  TFontEngineCurrentFont FCurrentFont;
  std::unique_ptr<TFontEngineFontManager> FFontManager;
  std::mutex FSubstitutesLock;
  std::map<std::string, int32_t> FSubstitutes;  // folded name -> stand-in face
};

}  // namespace velvorin
