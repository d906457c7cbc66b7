/*
 * The two enums each get a name table through VELVORIN_ENUM_NAMES, which the two inline helpers
 * use to turn a value into its text. The class holds the preferences service and five cached
 * values. The getters only return the cached fields and never ask the service, so a changed
 * preference shows only after the next Load.
 */
#pragma once
// The painting preferences the tools read while handling pointer events, cached:
// outline style, outline while painting, cursor, the loose first sample and the resize
// gesture. Main thread.
#include <memory>

#include "platform/EnumNames.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

enum class TPaintingToolOutlineStyle : uint8_t { None, Basic, Precise };
VELVORIN_ENUM_NAMES(TPaintingToolOutlineStyle, "None", "Basic", "Precise");
enum class TPaintingToolCursor : uint8_t { Default, Pixel, Arrow };
VELVORIN_ENUM_NAMES(TPaintingToolCursor, "Default", "Pixel", "Arrow");

inline std::string GetPaintingToolOutlineStyleName(TPaintingToolOutlineStyle Value) { return EnumName(Value); }
inline std::string GetPaintingToolCursorName(TPaintingToolCursor Value) { return EnumName(Value); }

class TPaintingToolPreferences {
 public:
  explicit TPaintingToolPreferences(std::shared_ptr<IPreferences> Preferences)
      : FPreferences(std::move(Preferences)) {}
  virtual ~TPaintingToolPreferences() = default;

  // Virtual so that a derived class can read further entries; until it runs, the getters return
  // the initial values below.
  virtual void Load();

  TPaintingToolOutlineStyle OutlineStyle() const { return FOutlineStyle; }
  bool OutlinePainting() const { return FOutlinePainting; }
  TPaintingToolCursor Cursor() const { return FCursor; }
  bool IgnoreFirst() const { return FIgnoreFirst; }
  bool LegacyResize() const { return FLegacyResize; }

 protected:
  // Protected so that a derived Load can read its own entries; Load dereferences it without a
  // check, so it has to be set by then.
  std::shared_ptr<IPreferences> FPreferences;

 private:
  // These starting values (None, off) differ from the defaults Load applies (Precise, on).
  TPaintingToolOutlineStyle FOutlineStyle = TPaintingToolOutlineStyle::None;
  bool FOutlinePainting = false;
  TPaintingToolCursor FCursor = TPaintingToolCursor::Default;
  bool FIgnoreFirst = false;
  bool FLegacyResize = false;
};

}  // namespace velvorin
