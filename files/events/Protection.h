#pragma once
// Protection of a recording whose author allowed it only to be replayed. A protected
// event list keeps its document from being saved, copied or cloned; only a password
// protection can be lifted, and only with the same password.
#include <cstdint>
#include <string_view>

namespace velvorin {

// Stored in one byte.
enum class TEventsProtectionKind : uint8_t { None, Full, Password };

class TEventsProtection {
 public:
  bool Enabled() const { return FKind != TEventsProtectionKind::None; }
  bool CanUnprotect() const { return FKind == TEventsProtectionKind::Password; }
  TEventsProtectionKind Kind() const { return FKind; }
  uint32_t PasswordHash() const { return FPasswordHash; }

  // Neither replaces an existing protection: False and nothing changes when enabled.
  bool ProtectFull();
  bool ProtectWithPassword(uint32_t PasswordHash);
  // Only a password protection with the same hash is lifted; a full one never is.
  bool Unprotect(uint32_t PasswordHash);
  void CopyFrom(const TEventsProtection& Source);

  // 0 for an empty password, else SuperFastHash over its UTF-16LE code units, so
  // letter case matters. Value is UTF-8.
  static uint32_t GetPasswordHash(std::string_view Value);

 private:
  TEventsProtectionKind FKind = TEventsProtectionKind::None;
  uint32_t FPasswordHash = 0;
};

}  // namespace velvorin
