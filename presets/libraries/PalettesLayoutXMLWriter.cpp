/*
 * Writes one layout file: the id and name under Properties, the arrangement under Layout, then
 * UpdateFile saves it. The two-argument constructor makes a new id with CreateId. A parser or file
 * error is logged and turns into false.
 */
#include "presets/libraries/PalettesLayoutXMLWriter.h"

#include <stdexcept>

#include "presets/libraries/PalettesLayoutXMLParser.h"
#include "presets/libraries/PresetId.h"
#include "services/Log.h"

namespace velvorin {

TPalettesLayoutXMLWriter::TPalettesLayoutXMLWriter(std::string AName, TPalettesLayoutData AData)
    : TPalettesLayoutXMLWriter(std::move(AName), CreateId(), std::move(AData)) {}

TPalettesLayoutXMLWriter::TPalettesLayoutXMLWriter(std::string AName, const TGUID& AId, TPalettesLayoutData AData)
    : FName(std::move(AName)), FId(AId), FData(std::move(AData)) {}

bool TPalettesLayoutXMLWriter::WriteFile(const std::string& FileName) {
  // An empty arrangement is refused before the parser is made.
  if (FData.empty()) return false;
  try {
    using P = TPalettesLayoutXMLParser;
    P parser(FileName, false);
    parser.WriteString(P::PropertiesEntry, P::IdItem, IdToString(FId));
    parser.WriteString(P::PropertiesEntry, P::NameItem, FName);
    parser.WriteValues(P::LayoutEntry, FData);
    parser.UpdateFile();
    return true;
  } catch (const std::exception& e) {
    // The file name is logged so the failing file can be found.
    TLog<TPalettesLayoutXMLWriter>::Error(e, "Failed to write " + FileName);
    return false;
  }
}

}  // namespace velvorin
