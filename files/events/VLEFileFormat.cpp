/*
 * Builds and checks the fixed VLE records. The 26-byte protection record carries the bitwise
 * inverse of the information hash at bytes 6 to 9, the enabled flag at 14, the kind at 16 (1 full,
 * 2 password), the password hash at 18 to 21, random filler elsewhere, an inner hash at 22 to 25
 * over bytes 0 to 21 with the first four zeroed, and an outer hash at 0 to 3 over bytes 4 to 25.
 */
#include "files/events/VLEFileFormat.h"

#include <cstring>
#include <mutex>
#include <random>

#include "services/Hash.h"

namespace velvorin {

namespace {

void PutCardinal(uint8_t* P, uint32_t V) { std::memcpy(P, &V, 4); }
uint32_t GetCardinal(const uint8_t* P) {
  uint32_t v;
  std::memcpy(&v, P, 4);
  return v;
}

uint32_t InnerHash(TEventsFileProtection Record) {
  // Record is taken by value, so zeroing the outer hash slot leaves the caller's record intact.
  std::memset(Record.data(), 0, 4);
  return SuperFastHash(Record.data(), 22);
}

}  // namespace

void TEventsFileInformation::Init(bool AProtect, uint8_t ACryptKey) {
  Version = EventsFileCurrentVersion;
  Creator = EventsFileCreator;
  Protect = AProtect ? 1 : 0;
  Compressed = 0;
  CryptKey = ACryptKey;
  Hash = ComputeHash();
}

// Five bytes cover Version through CryptKey; the packed layout puts no padding before them.
uint32_t TEventsFileInformation::ComputeHash() const { return SuperFastHash(this, 5); }

TEventsFileHeader InitEventsFileHeader(int32_t Count) {
  TEventsFileHeader header;
  header.Count = Count;
  return header;
}

bool CheckEventsFileHeader(const TEventsFileHeader& Header) {
  return Header.Magic[0] == 'V' && Header.Magic[1] == 'L' && Header.Magic[2] == 'E' && Header.Version == 1;
}

TEventsFileRecord InitEventsFileRecord(uint8_t Kind, int32_t Size) { return TEventsFileRecord{Kind, Size}; }

TEventsFileProtection InitEventsFileProtection(const TEventsProtection& Protection, uint32_t InfoHash) {
  TEventsFileProtection r{};
  const uint16_t filler2 = uint16_t(EventsRandom(0x7FFFFFFF));
  std::memcpy(&r[4], &filler2, 2);
  PutCardinal(&r[6], ~InfoHash);
  PutCardinal(&r[10], uint32_t(EventsRandom(0x7FFFFFFF)));
  r[14] = Protection.Enabled() ? 1 : 0;
  r[15] = uint8_t(EventsRandom(255));
  r[17] = uint8_t(EventsRandom(255));
  // Bytes 18 to 21 are random unless a password hash replaces them below.
  PutCardinal(&r[18], uint32_t(EventsRandom(0x7FFFFFFF)));
  if (Protection.Enabled()) {
    if (Protection.Kind() == TEventsProtectionKind::Password) {
      r[16] = 2;
      PutCardinal(&r[18], Protection.PasswordHash());
    } else {
      r[16] = 1;
    }
  }
  // Bytes 0 to 3 are still zero here, which is what InnerHash recreates on checking; the outer
  // hash must come after, since it covers this inner hash.
  PutCardinal(&r[22], SuperFastHash(r.data(), 22));
  PutCardinal(&r[0], SuperFastHash(&r[4], 22));
  return r;
}

bool VerifyEventsFileProtection(const TEventsFileProtection& Record, uint32_t InfoHash) {
  if (GetCardinal(&Record[0]) != SuperFastHash(&Record[4], 22)) return false;
  if (GetCardinal(&Record[22]) != InnerHash(Record)) return false;
  return ~GetCardinal(&Record[6]) == InfoHash;
}

void ApplyEventsFileProtection(const TEventsFileProtection& Record, TEventsProtection* Protection) {
  // A record with neither flag set leaves the protection as it is; kind 0 with the flag set does
  // too, and the calls below change nothing on an already enabled protection.
  if (!Protection || (Record[14] == 0 && Record[16] == 0)) return;
  switch (Record[16]) {
    case 0:
      break;
    case 2:
      Protection->ProtectWithPassword(GetCardinal(&Record[18]));
      break;
    default:
      Protection->ProtectFull();
  }
}

int32_t EventsRandom(int32_t N) {
  if (N <= 0) return 0;
  static std::mutex lock;
  static std::mt19937 generator{std::random_device{}()};
  std::lock_guard guard(lock);
  // The static generator and mutex are shared by all callers; N - 1 is the inclusive upper bound.
  return std::uniform_int_distribution<int32_t>(0, N - 1)(generator);
}

void ScrambleEventsItemStream(TStream* Source, TStream* Dest, int64_t Count, uint8_t Key) {
  if (!Source || !Dest) return;
  uint8_t buffer[32768];
  while (Count > 0) {
    // At most 32768 bytes go per pass: a count of 40000 takes 32768 then 7232.
    const size_t step = size_t(Count < int64_t(sizeof buffer) ? Count : int64_t(sizeof buffer));
    Source->ReadBuffer(buffer, step);
    for (size_t i = 0; i < step; ++i) buffer[i] ^= Key;
    Dest->WriteBuffer(buffer, step);
    Count -= int64_t(step);
  }
}

}  // namespace velvorin
