#pragma once
// The records of a VLE recording file: the 8-byte header, the 9-byte information
// record, the 5-byte record header and the 26-byte protection record, with the
// routines that build and check them, and the byte scrambling of item records.
#include <array>
#include <cstdint>

#include "files/events/Protection.h"
#include "services/StreamHelper.h"

namespace velvorin {

#pragma pack(push, 1)
struct TEventsFileHeader {
  char Magic[3] = {'V', 'L', 'E'};
  uint8_t Version = 1;
  int32_t Count = 0;
};

struct TEventsFileInformation {
  uint8_t Version = 0;
  uint8_t Creator = 0;
  uint8_t Protect = 0;
  uint8_t Compressed = 0;
  uint8_t CryptKey = 0;
  uint32_t Hash = 0;

  // Version 2, creator 8, the hash over the first five bytes.
  void Init(bool AProtect, uint8_t ACryptKey);
  uint32_t ComputeHash() const;
  bool IsVersionSupported() const { return Version == 2; }
  bool IsCreatorSupported() const { return Creator == 8; }
};

struct TEventsFileRecord {
  uint8_t Kind = 0;
  int32_t Size = 0;
};
#pragma pack(pop)
static_assert(sizeof(TEventsFileHeader) == 8);
static_assert(sizeof(TEventsFileInformation) == 9);
static_assert(sizeof(TEventsFileRecord) == 5);

enum TEventsFileRecordKind : uint8_t { EventsRecordItem = 2, EventsRecordProtection = 3, EventsRecordHistoryCount = 4 };

inline constexpr uint8_t EventsFileCurrentVersion = 2;
inline constexpr uint8_t EventsFileCreator = 8;
inline constexpr int32_t EventsProtectionSize = 26;
using TEventsFileProtection = std::array<uint8_t, EventsProtectionSize>;

TEventsFileHeader InitEventsFileHeader(int32_t Count);
bool CheckEventsFileHeader(const TEventsFileHeader& Header);
TEventsFileRecord InitEventsFileRecord(uint8_t Kind, int32_t Size);
TEventsFileProtection InitEventsFileProtection(const TEventsProtection& Protection, uint32_t InfoHash);
// The three hashes of a protection record hold.
bool VerifyEventsFileProtection(const TEventsFileProtection& Record, uint32_t InfoHash);
void ApplyEventsFileProtection(const TEventsFileProtection& Record, TEventsProtection* Protection);

// A uniform integer in 0 .. N - 1 (0 for N of 0 or below); safe on any thread.
int32_t EventsRandom(int32_t N);

// Copies Count bytes, each XOR-ed with Key; the same call unscrambles.
void ScrambleEventsItemStream(TStream* Source, TStream* Dest, int64_t Count, uint8_t Key);

}  // namespace velvorin
