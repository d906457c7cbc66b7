/*
 * Reads each format's key text from its environment setting and falls back to the built-in
 * default.
 */
#include "services/CipherKeys.h"

#include <cstdlib>

namespace velvorin {

namespace {
std::string Setting(const char* Name, const char* Def) {
  const char* value = std::getenv(Name);
  // An unset setting and an empty one both give the default.
  return value && *value ? std::string(value) : std::string(Def);
}
}  // namespace

std::string ResourcesKeyText() { return Setting(ResourcesKeySetting, ResourcesKeyTextDefault); }
std::string MessagesKeyText() { return Setting(MessagesKeySetting, MessagesKeyTextDefault); }

}  // namespace velvorin
