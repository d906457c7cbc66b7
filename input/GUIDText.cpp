/*
 * Converts between TGUID and its braced text by copying the fields into the XML parser's GUID
 * parts, or out of them. The parser does the actual formatting and parsing.
 */
#include "input/GUIDText.h"

#include "services/xml/ExtendedXMLParser.h"

namespace velvorin {

std::string GUIDToString(const TGUID& Id) {
  TXMLGuidParts parts;
  parts.D1 = Id.D1;
  parts.D2 = Id.D2;
  parts.D3 = Id.D3;
  for (int i = 0; i < 8; ++i) parts.D4[i] = Id.D4[i];
  return TCustomExtendedXMLParser::GUIDToText(parts);
}

std::optional<TGUID> StringToGUID(std::string_view Text) {
  TXMLGuidParts parts;
  if (!TCustomExtendedXMLParser::TextToGUID(Text, parts)) return std::nullopt;
  TGUID id;
  id.D1 = parts.D1;
  id.D2 = parts.D2;
  id.D3 = parts.D3;
  for (int i = 0; i < 8; ++i) id.D4[i] = parts.D4[i];
  return id;
}

}  // namespace velvorin
