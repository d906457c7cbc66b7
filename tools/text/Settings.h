#pragma once
// The text tool's font settings, global to the program, with their session keys
// ("Text.Font", "Text.Size", ...); copied into text layers and read back from them. A
// plain record: the option panel binds to it.
#include <cstdint>
#include <string>

#include "document/Layer.h"
#include "document/LayerTypes.h"
#include "platform/EnumNames.h"
#include "services/interfaces/SessionStore.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

// Create: the edit works on a text layer made for it; Update: on an existing one.
enum class TTextToolMode : uint8_t { Create, Update };
VELVORIN_ENUM_NAMES(TTextToolMode, "Create", "Update");

struct TTextToolSettings {
  std::string FFont = TTextLayer::DefaultFont();
  TLayerFontStyle FStyle = TLayerFontStyle::Regular;
  uint16_t FSize = 8;
  bool FAntiAlias = true;
  TColorRGB8 FColor{0, 0, 0};
  bool FStrikeout = false;
  bool FUnderline = false;
  bool FKerning = false;
  bool FAllCaps = false;
  int16_t FTracking = 0;
  uint16_t FLeading = 100;
  TLayerTextAlignment FAlignment = TLayerTextAlignment::Left;

  // Every default but the colour.
  void Reset();
  void LoadFromSession(const TSessionValues& Values);
  void SaveToSession(TSessionValues& Values) const;
  TLayerFontOptions FontOptions() const;
  void CopyTo(TTextLayer& Layer) const;
  void CopyFrom(const TTextLayer& Layer);
  bool EqualsTo(const TTextLayer& Layer) const;
};

}  // namespace velvorin
