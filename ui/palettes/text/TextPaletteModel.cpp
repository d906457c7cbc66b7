/*
 * Implements the palette's widget-free rules as plain functions over ITextTool and IFontsManager.
 * The two button tables tie each button's name, hint and image to the tool setting it shows. The
 * frame reads settings in TextToggles' order and maps families to style choices. SetTextNumber,
 * with the TTextFrameUndo flags, decides whether a numeric change merges into the last undo step.
 */
#include "ui/palettes/text/TextPaletteModel.h"

#include <cmath>

#include "document/Layer.h"

namespace velvorin {

// This order sets the buttons' order in the palette and the index of each flag in
// TTextSettings::Toggles.
const std::array<TTextToggle, TextToggleCount> TextToggles{{
    {"AntiAliasBtn", "Anti-aliased", 62, &ITextTool::GetFontAntiAlias, &ITextTool::SetFontAntiAlias},
    {"StrikeoutBtn", "Strikethrough", 63, &ITextTool::GetFontStrikeout, &ITextTool::SetFontStrikeout},
    {"UnderlineBtn", "Underline", 64, &ITextTool::GetFontUnderline, &ITextTool::SetFontUnderline},
    {"KerningBtn", "Kerning", 65, &ITextTool::GetFontKerning, &ITextTool::SetFontKerning},
    {"AllCapsBtn", "All caps", 66, &ITextTool::GetFontAllCaps, &ITextTool::SetFontAllCaps},
}};

const std::array<TTextAlignButton, 3> TextAlignButtons{{
    {"AlignLeftBtn", "Align left", 53, TLayerTextAlignment::Left},
    {"AlignCenterBtn", "Align center", 54, TLayerTextAlignment::Center},
    {"AlignRightBtn", "Align right", 55, TLayerTextAlignment::Right},
}};

std::vector<TTextStyleChoice> TextStyleChoices(IFontsManager* Fonts, const std::string& Font) {
  struct TEntry {
    TFontsManagerFontStyle FontStyle;
    TTextStyleChoice Choice;
  };
  static constexpr TEntry entries[] = {
      {TFontsManagerFontStyle::Regular, {"Regular", TLayerFontStyle::Regular}},
      {TFontsManagerFontStyle::Italic, {"Italic", TLayerFontStyle::Italic}},
      {TFontsManagerFontStyle::Bold, {"Bold", TLayerFontStyle::Bold}},
      {TFontsManagerFontStyle::BoldItalic, {"Bold Italic", TLayerFontStyle::BoldItalic}}};
  std::vector<TTextStyleChoice> choices;
  // An unknown family gives no choices, just as a missing font manager does.
  if (!Fonts || Fonts->IndexOf(Font) < 0) return choices;
  const TFontsManagerFontStyles styles = Fonts->GetFont(Font).Styles;
  // Choices keep this table's order, whatever order the family lists. A family with Regular and
  // Bold gives exactly those two, Regular first.
  for (const TEntry& entry : entries)
    if (styles.Contains(entry.FontStyle)) choices.push_back(entry.Choice);
  return choices;
}

TTextSettings ReadTextSettings(ITextTool& Tool) {
  TTextSettings settings;
  settings.Font = Tool.GetFont();
  settings.Style = Tool.GetFontStyle();
  settings.Size = Tool.GetFontSize();
  settings.Color = Tool.GetFontColor();
  settings.Tracking = Tool.GetFontTracking();
  settings.Leading = Tool.GetFontLeading();
  for (size_t i = 0; i < TextToggles.size(); ++i) settings.Toggles[i] = (Tool.*TextToggles[i].Get)();
  settings.Alignment = Tool.GetTextAlignment();
  return settings;
}

bool ReplaceMissingFont(ITextTool& Tool, IFontsManager* Fonts) {
  // Without a font manager, nothing is checked and the font stays as it is.
  if (!Fonts || Fonts->IndexOf(Tool.GetFont()) >= 0) return false;
  Tool.SetFont(TTextLayer::DefaultFont());
  return true;
}

void SetTextNumber(ITextTool& Tool, TTextFrameUndoEntry Entry, double Value, TTextFrameUndo& Undo) {
  // A cleared flag means no focus change since the last change, so this one merges.
  const bool merge = Undo.IsExcluded(Entry);
  // nearbyint rounds in the default mode, half to even: 30.4 gives 30, 31.6 gives 32, and 2.5
  // gives 2. The fields' ranges (6 to 500, -20 to 500, 0 to 500) fit the casts below.
  const double rounded = std::nearbyint(Value);
  switch (Entry) {
    case TTextFrameUndoEntry::Size:
      Tool.SetFontSize(uint16_t(rounded), merge);
      break;
    case TTextFrameUndoEntry::Tracking:
      Tool.SetFontTracking(int16_t(rounded), merge);
      break;
    case TTextFrameUndoEntry::Leading:
      Tool.SetFontLeading(uint16_t(rounded), merge);
      break;
  }
  // Clearing the flag makes the field's later changes in the same visit merge into this step.
  Undo.Exclude(Entry);
}

}  // namespace velvorin
