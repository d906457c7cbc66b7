/*
 * Stores the colour history in session values as six-digit hex texts, red first, under keys
 * "History.N" counting from 1; values that do not parse are skipped, and each added colour is
 * announced through the messenger when there is one.
 */
#include "presets/history/ColorsHistory.h"

#include <charconv>

#include "services/Log.h"

namespace velvorin {

namespace {

std::string Key(const char* Prefix, int32_t N) { return std::string(Prefix) + "." + std::to_string(N); }

std::optional<uint8_t> HexByte(const char* Text) {
  unsigned value = 0;
  // Both digits must be consumed, so "7F" gives 127, while "7" followed by a non-digit fails.
  const auto [end, error] = std::from_chars(Text, Text + 2, value, 16);
  if (error != std::errc() || end != Text + 2) return std::nullopt;
  return uint8_t(value);
}

}  // namespace

std::string TColorsHistory::ColorText(const TColorRGB8& Color) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  // Red, green, blue order: R 200, G 150, B 60 gives "C8963C".
  for (uint8_t v : {Color.R, Color.G, Color.B}) {
    text += digits[v >> 4];
    text += digits[v & 15];
  }
  return text;
}

std::optional<TColorRGB8> TColorsHistory::ColorOf(const std::string& Text) {
  if (Text.size() != 6) return std::nullopt;
  for (char c : Text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  const auto r = HexByte(Text.data()), g = HexByte(Text.data() + 2), b = HexByte(Text.data() + 4);
  if (!r || !g || !b) return std::nullopt;
  // Fields go in B, G, R order, so "C8963C" comes back as R 200, G 150, B 60.
  return TColorRGB8{*b, *g, *r};
}

void TColorsHistory::AddItem(const TColorRGB8& Color) {
  FItems.Insert(Color);
  if (FMessenger) FMessenger->Send<TColorsHistoryChanged>(this);
}

bool TColorsHistory::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  FItems.Clear();
  for (int32_t n = 1; n <= MaxHistorySessionKeys; ++n) {
    const auto found = Values->find(Key(KeyPrefix, n));
    if (found == Values->end()) continue;
    // A bad value is skipped rather than failing the load, which returns true whenever Values is
    // given.
    if (const auto color = ColorOf(found->second)) FItems.Append(*color);
  }
  return true;
}

bool TColorsHistory::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  for (int32_t i = 0; i < FItems.Count(); ++i) (*Values)[Key(KeyPrefix, i + 1)] = ColorText(FItems.GetItem(i));
  return true;
}

bool TColorsHistorySession::LoadValues(const TSessionValues* Values) {
  auto* history = dynamic_cast<TColorsHistory*>(FColorsHistory.get());
  return history && history->LoadSession(Values);
}

bool TColorsHistorySession::SaveValues(TSessionValues* Values) {
  auto* history = dynamic_cast<TColorsHistory*>(FColorsHistory.get());
  return history && history->SaveSession(Values);
}

}  // namespace velvorin
