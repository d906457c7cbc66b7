#pragma once
// The desktop's light or dark preference, read from the desktop portal
// (org.freedesktop.appearance color-scheme) when the session bus offers one.
#include <functional>
#include <optional>

namespace velvorin {

enum class TSystemThemeKind { Unspecified, Light, Dark };

// The desktop's preference; nothing when no appearance service answers.
std::optional<TSystemThemeKind> GetSystemThemeKind();

// Replaces the portal query (tests); an empty function restores it.
void SetSystemAppearanceQuery(std::function<std::optional<TSystemThemeKind>()> Query);

}  // namespace velvorin
