#pragma once
// Non-cryptographic hashes that key caches and tables. Their results are stored in
// files and compared across runs, so both are reproduced bit for bit:
// SuperFastHash is Paul Hsieh's 32-bit hash, XXHash64 the published XXH64.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velvorin {

// 0 for absent data or a length of 0 or below.
uint32_t SuperFastHash(const void* Data, int64_t Len);
uint64_t XXHash64(const void* Data, size_t Len, uint64_t Seed);

// The hashes of a text's UTF-16 little-endian code units, as texts are keyed in
// files (form names, language file entries).
uint32_t SuperFastHash(std::u16string_view Text);
uint64_t XXHash64(std::u16string_view Text, uint64_t Seed = 0);

}  // namespace velvorin
