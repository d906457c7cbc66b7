/*
 * Holds the text tool's font and layout settings. It reads them from and writes them to a
 * session's string values, and copies them to and from a text layer or compares them with one.
 * Style and alignment are stored by name and matched ignoring ASCII case; the colour is stored as
 * six hex digits; booleans and integers go through the shared session helpers with explicit
 * ranges. Loading keeps the current value for any key that is missing or unreadable.
 */
#include "tools/text/Settings.h"

#include <array>
#include <charconv>
#include <string_view>

#include "tools/SessionValues.h"

namespace velvorin {

namespace {

// A name's position is the enum value it stands for. Saving indexes these arrays by the enum, so
// the enums' order must match them.
constexpr std::array<std::string_view, 4> StyleNames{"Regular", "Bold", "Italic", "BoldItalic"};
constexpr std::array<std::string_view, 3> AlignmentNames{"Left", "Center", "Right"};

// Only ASCII letters are folded; a length mismatch fails at once.
bool SameTextIgnoringCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    const auto lower = [](char C) { return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C; };
    if (lower(A[i]) != lower(B[i])) return false;
  }
  return true;
}

// A missing key or an unknown name leaves Value unchanged. A match sets it to the name's index.
template <class E, size_t N>
void ReadNamed(const TSessionValues& Values, const char* Key, const std::array<std::string_view, N>& Names, E& Value) {
  const auto it = Values.find(Key);
  if (it == Values.end()) return;
  for (size_t i = 0; i < N; ++i)
    if (SameTextIgnoringCase(Names[i], it->second)) Value = static_cast<E>(i);
}

// Needs exactly two hex digits in either case: "1G" fails and leaves Value unchanged.
bool HexByte(const char* Text, uint8_t& Value) {
  unsigned v = 0;
  const auto [end, error] = std::from_chars(Text, Text + 2, v, 16);
  if (error != std::errc() || end != Text + 2) return false;
  Value = uint8_t(v);
  return true;
}

// Writes R, G, then B as uppercase hex: R 255, G 128, B 0 gives "FF8000".
std::string ColorText(const TColorRGB8& Color) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t v : {Color.R, Color.G, Color.B}) {
    text += digits[v >> 4];
    text += digits[v & 15];
  }
  return text;
}

}  // namespace

// Restores every default except the colour, which survives the reset.
void TTextToolSettings::Reset() {
  const TColorRGB8 color = FColor;
  *this = TTextToolSettings{};
  FColor = color;
}

void TTextToolSettings::LoadFromSession(const TSessionValues& Values) {
  if (const auto it = Values.find("Text.Font"); it != Values.end()) FFont = it->second;
  ReadNamed(Values, "Text.Style", StyleNames, FStyle);
  ReadSessionInteger(Values, "Text.Size", FSize, 0, 65535);
  ReadSessionBoolean(Values, "Text.AntiAlias", FAntiAlias);
  // Only a six-character value is parsed, and all three bytes must parse before the colour
  // changes.
  if (const auto it = Values.find("Text.Color"); it != Values.end() && it->second.size() == 6) {
    uint8_t r = 0, g = 0, b = 0;
    const char* t = it->second.data();
    if (HexByte(t, r) && HexByte(t + 2, g) && HexByte(t + 4, b)) FColor = TColorRGB8{b, g, r};
  }
  ReadSessionBoolean(Values, "Text.Strikeout", FStrikeout);
  ReadSessionBoolean(Values, "Text.Underline", FUnderline);
  ReadSessionBoolean(Values, "Text.Kerning", FKerning);
  ReadSessionBoolean(Values, "Text.AllCaps", FAllCaps);
  ReadSessionInteger(Values, "Text.Tracking", FTracking, -32768, 32767);
  ReadSessionInteger(Values, "Text.Leading", FLeading, 0, 65535);
  ReadNamed(Values, "Text.Alignment", AlignmentNames, FAlignment);
}

void TTextToolSettings::SaveToSession(TSessionValues& Values) const {
  Values["Text.Font"] = FFont;
  Values["Text.Style"] = std::string(StyleNames[static_cast<size_t>(FStyle)]);
  Values["Text.Size"] = std::to_string(FSize);
  Values["Text.AntiAlias"] = SessionBoolean(FAntiAlias);
  Values["Text.Color"] = ColorText(FColor);
  Values["Text.Strikeout"] = SessionBoolean(FStrikeout);
  Values["Text.Underline"] = SessionBoolean(FUnderline);
  Values["Text.Kerning"] = SessionBoolean(FKerning);
  Values["Text.AllCaps"] = SessionBoolean(FAllCaps);
  Values["Text.Tracking"] = std::to_string(FTracking);
  Values["Text.Leading"] = std::to_string(FLeading);
  Values["Text.Alignment"] = std::string(AlignmentNames[static_cast<size_t>(FAlignment)]);
}

// The five option booleans become the layer's option set. CopyTo and EqualsTo both use it, so both
// treat the options alike.
TLayerFontOptions TTextToolSettings::FontOptions() const {
  TLayerFontOptions options;
  if (FAntiAlias) options.Include(TLayerFontOption::AntiAlias);
  if (FStrikeout) options.Include(TLayerFontOption::StrikeOut);
  if (FUnderline) options.Include(TLayerFontOption::Underline);
  if (FAllCaps) options.Include(TLayerFontOption::AllCaps);
  if (FKerning) options.Include(TLayerFontOption::Kerning);
  return options;
}

void TTextToolSettings::CopyTo(TTextLayer& Layer) const {
  Layer.SetFontName(FFont);
  Layer.SetFontSize(FSize);
  Layer.SetFontStyle(FStyle);
  Layer.SetFontColor(FColor);
  Layer.SetFontTracking(FTracking);
  Layer.SetFontLeading(FLeading);
  Layer.SetTextAlignment(FAlignment);
  Layer.SetFontOptions(FontOptions());
}

void TTextToolSettings::CopyFrom(const TTextLayer& Layer) {
  FFont = Layer.FontName();
  // The casts narrow the layer's values. For example, a size of 70000 stored in 16 bits becomes
  // 4464.
  FSize = uint16_t(Layer.FontSize());
  FStyle = Layer.FontStyle();
  FColor = Layer.FontColor();
  FTracking = int16_t(Layer.FontTracking());
  FLeading = uint16_t(Layer.FontLeading());
  FAlignment = Layer.TextAlignment();
  const TLayerFontOptions o = Layer.FontOptions();
  FAntiAlias = o.Contains(TLayerFontOption::AntiAlias);
  FStrikeout = o.Contains(TLayerFontOption::StrikeOut);
  FUnderline = o.Contains(TLayerFontOption::Underline);
  FAllCaps = o.Contains(TLayerFontOption::AllCaps);
  FKerning = o.Contains(TLayerFontOption::Kerning);
}

// Colour is compared channel by channel, and anti-aliasing is compared through the option set.
bool TTextToolSettings::EqualsTo(const TTextLayer& Layer) const {
  const TColorRGB8& c = Layer.FontColor();
  return FFont == Layer.FontName() && FSize == Layer.FontSize() && FStyle == Layer.FontStyle() && FColor.R == c.R &&
         FColor.G == c.G && FColor.B == c.B && FTracking == Layer.FontTracking() && FLeading == Layer.FontLeading() &&
         FAlignment == Layer.TextAlignment() && FontOptions() == Layer.FontOptions();
}

}  // namespace velvorin
