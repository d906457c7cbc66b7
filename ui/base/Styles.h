#pragma once
// The application's one look at a time: the style switch, the table of colours that
// code paints with directly, and the mapping from the user's colour scheme.
#include <QColor>
#include <cstdint>
#include <string>

#include "platform/EnumNames.h"
#include "ui/base/StyleTypes.h"

namespace velvorin {

// 32-bit colour: alpha in bits 24 to 31, red 16 to 23, green 8 to 15, blue 0 to 7.
using TAlphaColor = uint32_t;

inline QColor ToQColor(TAlphaColor C) {
  return QColor(int((C >> 16) & 0xFF), int((C >> 8) & 0xFF), int(C & 0xFF), int(C >> 24));
}
inline TAlphaColor ToAlphaColor(const QColor& C) {
  return (TAlphaColor(C.alpha()) << 24) | (TAlphaColor(C.red()) << 16) | (TAlphaColor(C.green()) << 8) |
         TAlphaColor(C.blue());
}


// Indexes of the style colour table that the program reads.
namespace StyleColor {
constexpr int PanelBackground = 0;
constexpr int PanelBorder = 1;
constexpr int WindowBackground = 4;
constexpr int Foreground = 5;
constexpr int HandleFill = 6;
constexpr int InactiveForeground = 7;
constexpr int HandleFillPressed = 8;
constexpr int SelectionFrame = 15;
constexpr int ItemFrame = 16;
constexpr int PreviewBackground = 18;
constexpr int PreviewBorder = 19;
constexpr int TitleBarLine = 22;
constexpr int TitleBarBackground = 23;
constexpr int TitleBarBorder = 26;
constexpr int HandleBorder = 27;
constexpr int HandleBorderPressed = 28;
constexpr int Bevel = 29;
constexpr int EmptyBackground = 30;
constexpr int GraphBackground = 31;
constexpr int Count = 32;
}  // namespace StyleColor

// The framework's message with one value; the style switch sends it with the new type.
template <class T>
struct TFrameworkMessage {
  T Value;
};
using TStyleChangedMessage = TFrameworkMessage<TQDLFMXStyleType>;

TQDLFMXStyleType GetStyleType();
// Switches the look: loads the style's resource, applies it and announces the change.
// Setting the current type does nothing.
void SetStyleType(TQDLFMXStyleType Type);
// "Dark", "LightDark", "DarkLight", "Light"; empty for SystemDefault.
std::string GetStyleName();
std::string GetStyleName(TQDLFMXStyleType Type);
void NotifyStyleChanged();
// Entry index (0 to 31) of the current style's row; opaque black for SystemDefault.
TAlphaColor GetStyleColor(int Index);
QColor GetStyleQColor(int Index);
// The row of one style type, for tables and previews.
TAlphaColor GetStyleColorOf(TQDLFMXStyleType Type, int Index);

// The desktop's scheme (Light when the desktop does not say).
TColorScheme GetSystemColorScheme();
TQDLFMXStyleType GetStyleTypeForColorScheme(TColorScheme Scheme);

// The program starts in the default (dark) look until the user's scheme is applied.
void InitializeFrameworkStyle();

}  // namespace velvorin
