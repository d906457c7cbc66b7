#pragma once
// A language file's translations, keyed by source table and by the xxHash64 of the
// English text's UTF-16 code units.
//
// File layout (little-endian): "VNF", CR, 4 ignored bytes, the language code
// (int32), 923 ignored bytes, the entry count (uint32), a compression flag (byte),
// then the entries - raw, or as one zlib stream when the flag is not 0. An entry is
// the source (uint32), the text hash (uint64), the length in UTF-16 code units
// (uint16) and the translation's UTF-16 code units.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/StreamHelper.h"

namespace velvorin {

// Tables in lookup order.
using TTranslationSources = std::vector<uint32_t>;

class TTranslation {
 public:
  static constexpr size_t HeaderSize = 8;
  static constexpr size_t EntriesOffset = 940;

  TTranslation() = default;

  // Replaces the tables by the file's. True when the file held entries. A file with
  // another magic gives false, an empty table and the code -1. A damaged or
  // truncated file raises EReadError and leaves no table at all: a damaged
  // compressed stream yields garbage before its checksum fails, so nothing of it
  // is trusted.
  bool Load(TStream* Stream);
  // False when the file does not exist.
  bool Load(const std::string& FileName);

  // The first translation of Text among Sources that takes the same printf arguments
  // as Text; Text itself when none has one.
  std::string Translate(const TTranslationSources& Sources, const std::string& Text) const;
  // The printf arguments a text takes, one word per conversion ("%%" takes none, nor
  // does a '%' that starts no conversion): what a translation must keep.
  static std::string FormatArguments(std::string_view Text);

  // -1 until a file with the right magic was read.
  int32_t Code() const { return FCode; }
  size_t Count() const;
  void Clear();

  // True when the first 8 bytes start with "VNF" and CR.
  static bool IsHeaderValid(const uint8_t* Header, size_t Size);
  // The key of an English text: xxHash64 (seed 0) of its UTF-16LE code units.
  static uint64_t TextHash(const std::string& Text);

 private:
  using TTable = std::unordered_map<uint64_t, std::string>;
  std::unordered_map<uint32_t, TTable> FItems;
  int32_t FCode = -1;
};

}  // namespace velvorin
