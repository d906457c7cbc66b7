#pragma once
// Reads one palettes layout file from a stream, once.
#include <istream>
#include <optional>
#include <string>

#include "presets/interfaces/PalettesLayoutLibrary.h"

namespace velvorin {

class TPalettesLayoutXMLReader {
 public:
  // Stream may be null; it is read by ReadFile.
  explicit TPalettesLayoutXMLReader(std::istream* Stream) : FStream(Stream) {}

  // True when the file carries a layout id. A missing, empty, oversized or unreadable
  // stream is refused.
  bool ReadFile();
  const TGUID& Id() const { return FId; }
  const std::string& Name() const { return FName; }
  // The "Layout" entry's attributes; nothing when the file has no such entry.
  const std::optional<TPalettesLayoutData>& Data() const { return FData; }

 private:
  std::istream* FStream;
  bool FRead = false;
  TGUID FId{};
  std::string FName;
  std::optional<TPalettesLayoutData> FData;
};

}  // namespace velvorin
