#pragma once
// Sets (or with nullptr unsets) an environment variable for one test and restores
// it afterwards.
#include <cstdlib>
#include <optional>
#include <string>

namespace velvorin {

class TEnvOverride {
 public:
  TEnvOverride(const char* Name, const char* Value) : FName(Name) {
    if (const char* old = std::getenv(Name)) FOld = old;
    if (Value)
      setenv(Name, Value, 1);
    else
      unsetenv(Name);
  }
  ~TEnvOverride() {
    if (FOld)
      setenv(FName, FOld->c_str(), 1);
    else
      unsetenv(FName);
  }
  TEnvOverride(const TEnvOverride&) = delete;
  TEnvOverride& operator=(const TEnvOverride&) = delete;

 private:
  const char* FName;
  std::optional<std::string> FOld;
};

}  // namespace velvorin
