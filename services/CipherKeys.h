#pragma once
// The key texts of the program's enciphered file formats, kept in one place.
//
// These ciphers only keep the shipped files from being read or edited by accident;
// they are obfuscation, not security, and the keys are no secret. Each key can be
// replaced through an environment setting whose default is the format's own value,
// so a differently keyed build or test reads its files without code changes.
#include <string>

namespace velvorin {

// The resources container ("Resources.dat"): info blocks and contents.
constexpr char ResourcesKeyTextDefault[] = "{6B2E9F07-D3A1-4E88-B5C4-1F0A7D2E9C36}";
constexpr char ResourcesKeySetting[] = "VELVORIN_RESOURCES_KEY";
// The welcome-messages file ("Messages.dat").
constexpr char MessagesKeyTextDefault[] = "{3E7A0B1C-92D4-4C55-8F16-A2B7C3D4E5F6}";
constexpr char MessagesKeySetting[] = "VELVORIN_MESSAGES_KEY";

// The setting when it is set and not empty, else the default.
std::string ResourcesKeyText();
std::string MessagesKeyText();

}  // namespace velvorin
