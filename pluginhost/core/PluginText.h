#pragma once
// Texts and names that plug-ins hand to the host. A plug-in's pointer is foreign
// memory: every scan is bounded, a missing terminator ends the text at the cap, and
// broken UTF-16 (unpaired surrogates) becomes U+FFFD.
#include <cstddef>
#include <string>

namespace velvorin {

// Longest entry name, key or 8-bit text taken from a plug-in.
inline constexpr size_t MaxPluginNameLength = 1024;
// Longest UTF-16 text taken from a plug-in, in code units.
inline constexpr size_t MaxPluginTextLength = 65536;

// The 8-bit name as its bytes; null gives the empty string.
std::string PluginName(const char* Name);
// The UTF-16 text as UTF-8; null gives the empty string.
std::string PluginText(const char16_t* Text);

}  // namespace velvorin
