/*
 * Gives the palettes layout file its header comment, which carries the program's major and minor
 * version, and its document name.
 */
#include "presets/libraries/PalettesLayoutXMLParser.h"

#include "platform/Format.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

TXMLDefinition TPalettesLayoutXMLParser::GetDefinition() {
  return {Format("<!-- Velvorin %s Palettes Layout -->", GetMajorMinorVersion()), "Velvorin-Palettes-Layout"};
}

}  // namespace velvorin
