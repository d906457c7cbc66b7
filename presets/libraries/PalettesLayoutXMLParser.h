#pragma once
// The palettes layout file: a "Properties" entry with the layout's id and name and a
// "Layout" entry holding the arrangement, one attribute per key.
#include "services/xml/ExtendedXMLParser.h"

namespace velvorin {

class TPalettesLayoutXMLParser : public TXMLDocument<TCustomExtendedXMLParser, TPalettesLayoutXMLParser> {
 public:
  using TXMLDocument::TXMLDocument;
  static TXMLDefinition GetDefinition();

  static constexpr const char* PropertiesEntry = "Properties";
  static constexpr const char* LayoutEntry = "Layout";
  static constexpr const char* IdItem = "UID";
  static constexpr const char* NameItem = "Name";
};

}  // namespace velvorin
