#pragma once
// Writes one palettes layout file.
#include <string>

#include "presets/interfaces/PalettesLayoutLibrary.h"

namespace velvorin {

class TPalettesLayoutXMLWriter {
 public:
  // A new id is made for the layout.
  TPalettesLayoutXMLWriter(std::string AName, TPalettesLayoutData AData);
  TPalettesLayoutXMLWriter(std::string AName, const TGUID& AId, TPalettesLayoutData AData);

  // Replaces FileName through a temporary file; false, with nothing written, for
  // empty data or when the file system refuses (logged).
  bool WriteFile(const std::string& FileName);
  const TGUID& Id() const { return FId; }

 private:
  std::string FName;
  TGUID FId;
  TPalettesLayoutData FData;
};

}  // namespace velvorin
