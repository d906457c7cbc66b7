#pragma once
// The fonts service: starts the font engine with the caching scanner, picks the
// default face of new text layers and offers the face list to the rest of the program.
#include <cstdint>
#include <string>

#include "document/fonts/FontEngine.h"
#include "document/fonts/interfaces/FontsManager.h"
#include "document/Layer.h"
#include "services/Log.h"

namespace velvorin {

TFontsManagerFontStyle ToFontsManagerFontStyle(TLayerFontStyle Style);

class TFontsManager : public IFontsManager {
 public:
  TFontsManager() = default;

  void Initialize() override;
  int32_t Count() override;
  TFontsManagerFont GetFont(const std::string& FaceName) override;
  TFontsManagerFont GetFont(int32_t Index) override;
  int32_t IndexOf(const std::string& FaceName) override;

  // The default face: the first of Arial, Helvetica and Times New Roman that is
  // installed or that fontconfig stands in for.
  void SelectDefaultFont();

 private:
  using Log = TLog<TFontsManager>;
  TFontEngine* FFontEngine = nullptr;
};

}  // namespace velvorin
