/*
 * Encodes bytes as Base64, turning each full three-byte group into four alphabet characters and
 * padding a one- or two-byte tail with '='. The put helper counts characters and inserts CR LF
 * before the 77th, 153rd and so on, never after the last one.
 */
#include "platform/Base64.h"

namespace velvorin {

std::string EncodeBase64(std::string_view Bytes) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t column = 0;
  auto put = [&](char C) {
    if (column == 76) {
      out += "\r\n";
      column = 0;
    }
    out += C;
    ++column;
  };
  size_t i = 0;
  for (; i + 2 < Bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(Bytes[i]) << 16) | (static_cast<unsigned char>(Bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(Bytes[i + 2]);
    put(alphabet[v >> 18]);
    put(alphabet[(v >> 12) & 63]);
    put(alphabet[(v >> 6) & 63]);
    put(alphabet[v & 63]);
  }
  // A two-byte tail gives three characters and one '='; a single byte gives two characters and
  // '=='.
  if (i < Bytes.size()) {
    const bool two = i + 1 < Bytes.size();
    const unsigned v = (static_cast<unsigned char>(Bytes[i]) << 16) | (two ? static_cast<unsigned char>(Bytes[i + 1]) << 8 : 0);
    put(alphabet[v >> 18]);
    put(alphabet[(v >> 12) & 63]);
    put(two ? alphabet[(v >> 6) & 63] : '=');
    put('=');
  }
  return out;
}

}  // namespace velvorin
