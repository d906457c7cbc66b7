/*
 * Keeps the current foreground and background colours, the active choice and the clone mode behind
 * one mutex, converts colours to and from six-digit hex text, and reads and writes them as session
 * values. Each setter changes state through Store or a locked block, releases the lock, and only
 * then announces the change, so a listener can read the colours back without waiting on the lock.
 * Loading a session writes the fields directly and announces nothing.
 */
#include "ui/palettes/Colors.h"

#include <charconv>
#include <cctype>

#include "platform/AsciiText.h"

namespace velvorin {

namespace {

// A Boolean text: a number (non-zero is on) or true/false in any case.
bool ReadBooleanText(const std::string& Text, bool& Value) {
  // Either word in any letter case sets Value. Otherwise the whole text must be a decimal number:
  // "-1" and "7" read as true and "0" as false, while "1x", " 1" or "+1" fail and leave Value
  // untouched.
  if (SameAsciiText(Text, "true")) return Value = true, true;
  if (SameAsciiText(Text, "false")) return Value = false, true;
  long long number = 0;
  const auto result = std::from_chars(Text.data(), Text.data() + Text.size(), number);
  if (result.ec != std::errc() || result.ptr != Text.data() + Text.size() || Text.empty()) return false;
  Value = number != 0;
  return true;
}

// Reads the two hex digits at Index. The caller must leave at least two characters there, as
// HexToColor does by checking the length and the digits first.
bool ReadHexPair(const std::string& Text, size_t Index, uint8_t& Value) {
  unsigned number = 0;
  const char* first = Text.data() + Index;
  const auto result = std::from_chars(first, first + 2, number, 16);
  if (result.ec != std::errc() || result.ptr != first + 2) return false;
  Value = uint8_t(number);
  return true;
}

}  // namespace

std::string ColorToHex(const TColorRGB8& Color) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  // Each channel gives its high nibble, then its low one: R=255, G=128, B=0 gives F,F then 8,0
  // then 0,0, so "FF8000".
  for (const uint8_t channel : {Color.R, Color.G, Color.B}) {
    text += Digits[channel >> 4];
    text += Digits[channel & 15];
  }
  return text;
}

bool HexToColor(const std::string& Text, TColorRGB8& Color) {
  if (Text.size() != 6) return false;
  // The channels go into a local copy, so a failure on any pair leaves Color unchanged.
  TColorRGB8 read{};
  // from_chars would take a sign; the pairs are digits only.
  for (const char c : Text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  if (!ReadHexPair(Text, 0, read.R) || !ReadHexPair(Text, 2, read.G) || !ReadHexPair(Text, 4, read.B)) return false;
  Color = read;
  return true;
}

// The lock covers only the compare and the write. The caller announces after Store returns, so no
// listener runs while the lock is held.
bool TColors::Store(TColorRGB8& Field, const TColorRGB8& Color) {
  std::lock_guard lock(FLock);
  if (SameColor(Field, Color)) return false;
  Field = Color;
  return true;
}

TColorRGB8 TColors::GetForegroundColor() {
  std::lock_guard lock(FLock);
  return FForegroundColor;
}

void TColors::SetForegroundColor(const TColorRGB8& Color) {
  if (Store(FForegroundColor, Color)) Announce<TColorsColorChanged>();
}

TColorRGB8 TColors::GetBackgroundColor() {
  std::lock_guard lock(FLock);
  return FBackgroundColor;
}

void TColors::SetBackgroundColor(const TColorRGB8& Color) {
  if (Store(FBackgroundColor, Color)) Announce<TColorsColorChanged>();
}

TColorRGB8 TColors::GetActiveColor() {
  std::lock_guard lock(FLock);
  return FActive == TActiveColor::Foreground ? FForegroundColor : FBackgroundColor;
}

// The active choice is read under its own lock, and the write goes through the matching setter,
// which announces only when the colour actually changes.
void TColors::SetActiveColor(const TColorRGB8& Color) {
  if (GetActive() == TActiveColor::Foreground)
    SetForegroundColor(Color);
  else
    SetBackgroundColor(Color);
}

TActiveColor TColors::GetActive() {
  std::lock_guard lock(FLock);
  return FActive;
}

void TColors::SetActive(TActiveColor Active) {
  {
    std::lock_guard lock(FLock);
    if (FActive == Active) return;
    FActive = Active;
  }
  Announce<TColorsActiveChanged>();
}

bool TColors::GetCloneMode() {
  std::lock_guard lock(FLock);
  return FCloneMode;
}

void TColors::SetCloneMode(bool Enabled) {
  {
    std::lock_guard lock(FLock);
    if (FCloneMode == Enabled) return;
    FCloneMode = Enabled;
  }
  Announce<TColorsCloneModeChanged>();
}

void TColors::SwapColors() {
  {
    std::lock_guard lock(FLock);
    // The swap announces even when both colours are equal, unlike the setters and DefaultColors.
    std::swap(FForegroundColor, FBackgroundColor);
  }
  Announce<TColorsColorChanged>();
}

void TColors::DefaultColors() {
  {
    std::lock_guard lock(FLock);
    // When both colours already hold their defaults, the method returns without announcing
    // anything.
    if (SameColor(FForegroundColor, DefaultForegroundColor) && SameColor(FBackgroundColor, DefaultBackgroundColor))
      return;
    FForegroundColor = DefaultForegroundColor;
    FBackgroundColor = DefaultBackgroundColor;
  }
  Announce<TColorsColorChanged>();
}

bool TColors::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  // Map insertion and string building can throw; the exception is caught and reported as false,
  // and the lock_guard releases the mutex on the way out.
  try {
    std::lock_guard lock(FLock);
    (*Values)["Foreground"] = ColorToHex(FForegroundColor);
    (*Values)["Background"] = ColorToHex(FBackgroundColor);
    (*Values)["CloneMode"] = FCloneMode ? "-1" : "0";
    // Clone mode was written as "-1" or "0", and ReadBooleanText reads both back.
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TColors::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  // Loading announces nothing: the palettes read the colours again after the session.
  std::lock_guard lock(FLock);
  // A missing key, or a value that fails to parse, leaves that field at its current value. The
  // result is true whenever Values is given.
  if (const auto it = Values->find("Foreground"); it != Values->end()) HexToColor(it->second, FForegroundColor);
  if (const auto it = Values->find("Background"); it != Values->end()) HexToColor(it->second, FBackgroundColor);
  if (const auto it = Values->find("CloneMode"); it != Values->end()) ReadBooleanText(it->second, FCloneMode);
  return true;
}

}  // namespace velvorin
