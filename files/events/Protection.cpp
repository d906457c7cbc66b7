/*
 * Keeps one protection state, a kind plus a password hash, that moves from None to Full or
 * Password and, for Password only, back to None when the same hash is given.
 */
#include "files/events/Protection.h"

#include "services/Hash.h"
#include "services/StreamHelper.h"

namespace velvorin {

bool TEventsProtection::ProtectFull() {
  if (Enabled()) return false;
  FKind = TEventsProtectionKind::Full;
  // The hash is cleared so a full protection never carries a password hash from anywhere.
  FPasswordHash = 0;
  return true;
}

bool TEventsProtection::ProtectWithPassword(uint32_t PasswordHash) {
  if (Enabled()) return false;
  FKind = TEventsProtectionKind::Password;
  FPasswordHash = PasswordHash;
  return true;
}

bool TEventsProtection::Unprotect(uint32_t PasswordHash) {
  if (FKind != TEventsProtectionKind::Password || PasswordHash != FPasswordHash) return false;
  FKind = TEventsProtectionKind::None;
  FPasswordHash = 0;
  return true;
}

void TEventsProtection::CopyFrom(const TEventsProtection& Source) {
  FKind = Source.FKind;
  FPasswordHash = Source.FPasswordHash;
}

uint32_t TEventsProtection::GetPasswordHash(std::string_view Value) {
  if (Value.empty()) return 0;
  return SuperFastHash(Utf8ToUtf16(Value));
}

}  // namespace velvorin
