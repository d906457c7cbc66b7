/*
 * Reads a layout file's id, name and arrangement through the palettes layout parser, once per
 * reader; a second call returns false.
 */
#include "presets/libraries/PalettesLayoutXMLReader.h"

#include <stdexcept>

#include "presets/libraries/PalettesLayoutXMLParser.h"
#include "presets/libraries/PresetId.h"
#include "services/Log.h"

namespace velvorin {

bool TPalettesLayoutXMLReader::ReadFile() {
  if (FRead || !FStream) return false;
  FRead = true;
  // An empty stream is refused before the parser is made.
  if (FStream->peek() == std::char_traits<char>::eof()) return false;
  try {
    TPalettesLayoutXMLParser parser(*FStream, true);
    using P = TPalettesLayoutXMLParser;
    // A string that is no valid id leaves FId as it was, so the check below refuses the file.
    if (const auto id = StringToId(parser.ReadString(P::PropertiesEntry, P::IdItem, ""))) FId = *id;
    FName = parser.ReadString(P::PropertiesEntry, P::NameItem, "");
    if (IsEmptyId(FId)) return false;
    // The arrangement is read only after the id has passed.
    FData = parser.ReadValues(P::LayoutEntry);
    return true;
  } catch (const std::exception& e) {
    // A damaged file is listed as no layout; it never stops the caller.
    TLog<TPalettesLayoutXMLReader>::Error(e, "Failed to read a palettes layout");
    FId = TGUID{};
    FName.clear();
    FData.reset();
    return false;
  }
}

}  // namespace velvorin
