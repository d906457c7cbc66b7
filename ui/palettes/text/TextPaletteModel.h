#pragma once
// The Text palette's rules, apart from its widgets: the text tool's settings as the
// palette shows them, the toggle and alignment buttons with the tool setting each one
// writes, the styles a font family offers, the check that the tool's font is
// installed, and when a numeric field's change starts a new undo step. No Qt here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/LayerTypes.h"
#include "document/fonts/interfaces/FontsManager.h"
#include "tessel/ColorTypes.h"
#include "tools/interfaces/TextTool.h"

namespace velvorin {

// The toggle buttons: name, hint, image of the shared button images, the tool's
// setting.
struct TTextToggle {
  const char* Name;
  const char* Hint;
  int Image;
  bool (ITextTool::*Get)();
  void (ITextTool::*Set)(bool);
};
constexpr size_t TextToggleCount = 5;
extern const std::array<TTextToggle, TextToggleCount> TextToggles;

struct TTextAlignButton {
  const char* Name;
  const char* Hint;
  int Image;
  TLayerTextAlignment Alignment;
};
extern const std::array<TTextAlignButton, 3> TextAlignButtons;

// A style the style box lists: its caption and the layer's style.
struct TTextStyleChoice {
  const char* Caption;
  TLayerFontStyle Style;
};
// The styles the family Font offers, in the box's order (none for an unknown family
// or without fonts).
std::vector<TTextStyleChoice> TextStyleChoices(IFontsManager* Fonts, const std::string& Font);

// The tool's settings the palette shows.
struct TTextSettings {
  std::string Font;
  TLayerFontStyle Style = TLayerFontStyle::Regular;
  uint16_t Size = 0;
  TColorRGB8 Color{};
  int16_t Tracking = 0;
  uint16_t Leading = 0;
  std::array<bool, TextToggleCount> Toggles{};  // in TextToggles' order
  TLayerTextAlignment Alignment = TLayerTextAlignment::Left;
};
TTextSettings ReadTextSettings(ITextTool& Tool);
// A font that is not installed is replaced by the default text font. True when the
// tool's font changed.
bool ReplaceMissingFont(ITextTool& Tool, IFontsManager* Fonts);

// Which numeric field's next change starts a new undo step: True after the field
// gained or lost focus; the change itself clears it, so the changes of one visit
// merge into one step.
enum class TTextFrameUndoEntry : uint8_t { Size, Leading, Tracking };
struct TTextFrameUndo {
  std::array<bool, 3> FEntries{};
  void Init() { FEntries.fill(false); }
  void Include(TTextFrameUndoEntry Entry) { FEntries[size_t(Entry)] = true; }
  void Exclude(TTextFrameUndoEntry Entry) { FEntries[size_t(Entry)] = false; }
  bool IsExcluded(TTextFrameUndoEntry Entry) const { return !FEntries[size_t(Entry)]; }
};
// A numeric field's new Value, rounded, goes to the tool: merged into the last undo
// step unless Undo says the field was entered or left since.
void SetTextNumber(ITextTool& Tool, TTextFrameUndoEntry Entry, double Value, TTextFrameUndo& Undo);

}  // namespace velvorin
