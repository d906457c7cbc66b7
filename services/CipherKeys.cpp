#include "services/CipherKeys.h"

#include <cstdlib>

namespace velvorin {

namespace {
std::string Setting(const char* name, const char* def) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : std::string(def);
}
}  // namespace

std::string ResourcesKeyText() { return Setting(ResourcesKeySetting, ResourcesKeyTextDefault); }
std::string MessagesKeyText() { return Setting(MessagesKeySetting, MessagesKeyTextDefault); }

}  // namespace velvorin
