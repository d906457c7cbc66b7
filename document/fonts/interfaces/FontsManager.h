#pragma once
// The installed fonts as the rest of the program sees them: (face name, available
// styles) pairs by index or by name.
#include <cstdint>
#include <string>

#include "platform/EnumSet.h"

namespace velvorin {

enum class TFontsManagerFontStyle : uint8_t { Regular, Bold, Italic, BoldItalic };
using TFontsManagerFontStyles = TEnumSet<TFontsManagerFontStyle>;

struct TFontsManagerFont {
  std::string FaceName;
  TFontsManagerFontStyles Styles;
};

class IFontsManager {
 public:
  virtual ~IFontsManager() = default;
  // Starts the font engine (scanning the fonts once) and picks the default face.
  virtual void Initialize() = 0;
  virtual int32_t Count() = 0;
  // Raise std::out_of_range for a face or index not in the list: test IndexOf first.
  virtual TFontsManagerFont GetFont(const std::string& FaceName) = 0;
  virtual TFontsManagerFont GetFont(int32_t Index) = 0;
  // Case-insensitive; -1 when absent.
  virtual int32_t IndexOf(const std::string& FaceName) = 0;
};

}  // namespace velvorin
