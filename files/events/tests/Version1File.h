/*
 * Assembles a version-1 recording in memory. The constructor writes the information record and two
 * fixed records, Record appends one kind-tagged record and counts it, and Chunk scrambles a chunk
 * and appends it as a kind-2 record. Bytes_ puts a file header built from that count in front of
 * the body, so every record must be added before Bytes_ or Save is called.
 */
#pragma once
// Recordings of the previous generation built chunk by chunk, for the tests of their
// conversion: a version-1 information record, the preset-information and counter
// records, and scrambled chunks.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "files/events/VLEFileFormat.h"

namespace velvorin::recording_testing {

using Bytes = std::vector<uint8_t>;
// This one key is written into the information record and is also XORed into every byte of each
// chunk payload.
inline constexpr uint8_t Key = 0x5C;

// A recording of the previous generation, chunk by chunk.
class TVersion1File {
 public:
  TVersion1File() {
    TEventsFileInformation information;
    information.Init(false, Key);
    information.Version = 1;
    // The hash is computed after Version is set, so any field it covers already holds 1.
    information.Hash = information.ComputeHash();
    Add(&information, sizeof information);
    Record(3, Bytes(26, 7));
    Record(4, {9, 0, 0, 0});
  }
  void Record(uint8_t Kind, const Bytes& Payload) {
    // Each record is its kind and payload length followed by the payload, and FCount supplies the
    // header's record count.
    const TEventsFileRecord record{Kind, int32_t(Payload.size())};
    Add(&record, sizeof record);
    Add(Payload.data(), Payload.size());
    ++FCount;
  }
  void Chunk(uint8_t Id, const Bytes& Data) {
    // Before scrambling, the layout is an id byte, a 4-byte length in host byte order, then the
    // data. Chunk(5, {1, 2}) on a little-endian host is {5, 2, 0, 0, 0, 1, 2}, and each of those
    // bytes is then XORed with Key.
    Bytes payload{Id};
    const int32_t size = int32_t(Data.size());
    payload.insert(payload.end(), reinterpret_cast<const uint8_t*>(&size), reinterpret_cast<const uint8_t*>(&size) + 4);
    payload.insert(payload.end(), Data.begin(), Data.end());
    for (uint8_t& byte : payload) byte ^= Key;
    Record(2, payload);
  }
  Bytes Bytes_() const {
    const TEventsFileHeader header = InitEventsFileHeader(FCount);
    // Only the header's first 8 bytes go into the file.
    Bytes file(reinterpret_cast<const uint8_t*>(&header), reinterpret_cast<const uint8_t*>(&header) + 8);
    file.insert(file.end(), FBody.begin(), FBody.end());
    return file;
  }
  void Save(const std::string& Name) const {
    const Bytes bytes = Bytes_();
    std::ofstream(Name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

 private:
  void Add(const void* Data, size_t Size) {
    FBody.insert(FBody.end(), static_cast<const uint8_t*>(Data), static_cast<const uint8_t*>(Data) + Size);
  }
  Bytes FBody;
  int32_t FCount = 0;
};

inline Bytes Text(const std::string& Text) {
  // The text is 510 bytes of 2-byte units, with each character in a unit's low byte. "Old" sets
  // bytes 0, 2 and 4, and all other bytes stay zero.
  Bytes b(510, 0);
  for (size_t i = 0; i < Text.size(); ++i) b[2 * i] = uint8_t(Text[i]);
  return b;
}
inline void Append(Bytes& B, const Bytes& More) { B.insert(B.end(), More.begin(), More.end()); }
inline Bytes Int(int32_t V) { return Bytes(reinterpret_cast<uint8_t*>(&V), reinterpret_cast<uint8_t*>(&V) + 4); }

// The chunk is 526 bytes: the 510-byte name, three 4-byte host-order integers, then four single
// bytes.
inline Bytes NewImageChunk() {
  Bytes data = Text("Old");
  Append(data, Int(64));
  Append(data, Int(48));
  Append(data, Int(150));
  Append(data, {4, 1, 2, 3});
  return data;
}

}  // namespace velvorin::recording_testing
