/*
 * Declares the parser for one brush definition document, built on the shared extended XML document
 * base, with GetDefinition supplying its header and name. It adds range- and conversion-taking
 * overloads next to the base reads. It also adds a generic enumeration read and write keyed by
 * TBrushEnumKind, with a thin typed wrapper per engine enumeration that passes its kind. Brush
 * type, method and category are handled through the XML mapping classes instead, the category
 * always relative to a method.
 */
#pragma once
// The settings document of one brush definition ("Velvorin-Brush-Definition"), with
// the typed reads and writes its items need: clamped integers, enumerations by name
// and GUIDs that older files wrote as numbers.
#include <cstdint>
#include <string>
#include <string_view>

#include "paintcore/BrushEnumerations.h"
#include "paintcore/Types.h"
#include "services/StreamHelper.h"  // TGUID
#include "services/xml/ExtendedXMLParser.h"

namespace velvorin {

// The using declarations keep the base ReadInteger and ReadGUID overloads callable, because
// declaring those names here would otherwise hide every base overload.
class TBrushVariantXMLParser : public TXMLDocument<TCustomExtendedXMLParser, TBrushVariantXMLParser> {
 public:
  using TXMLDocument::TXMLDocument;
  using TCustomXMLParser::ReadInteger;
  using TCustomExtendedXMLParser::ReadGUID;
  // This gives a version comment built from the running program's major and minor version, and the
  // document name.
  static TXMLDefinition GetDefinition();

  // The item as a number (Default when missing or no number), clamped to Min..Max.
  int32_t ReadInteger(std::string_view Entry, std::string_view Item, int32_t Default, int32_t Min,
                      int32_t Max) const;
  // A braced GUID text; with Convert also a decimal number, the id of an older file's
  // numbered captured brush. Anything else gives Default.
  TGUID ReadGUID(std::string_view Entry, std::string_view Item, const TGUID& Default, bool Convert) const;

  // An enumeration value by name, ignoring case; Default for an empty or unknown name.
  int32_t ReadEnumeration(TBrushEnumKind Kind, std::string_view Entry, std::string_view Item,
                          int32_t Default) const;
  // The name of Value; an empty text for a value without one.
  void WriteEnumeration(TBrushEnumKind Kind, std::string_view Entry, std::string_view Item, int32_t Value);
  // It returns the table's written name for Value, which is not always the plain Name, taking
  // Value as the table index.
  static std::string EnumerationName(TBrushEnumKind Kind, int32_t Value);

  // Each typed read passes its own kind to ReadEnumeration, so it returns either a value from that
  // kind's table or Default.
  TPaintCoreInputController ReadController(std::string_view Entry, std::string_view Item,
                                           TPaintCoreInputController Default) const;
  TPaintCoreBrushShape ReadBrushShape(std::string_view Entry, std::string_view Item,
                                      TPaintCoreBrushShape Default) const;
  TPaintCoreImpastoDrawTo ReadImpastoDrawTo(std::string_view Entry, std::string_view Item,
                                            TPaintCoreImpastoDrawTo Default) const;
  TPaintCoreImpastoMethod ReadImpastoMethod(std::string_view Entry, std::string_view Item,
                                            TPaintCoreImpastoMethod Default) const;
  TPaintCoreCloneMode ReadCloneMode(std::string_view Entry, std::string_view Item,
                                    TPaintCoreCloneMode Default) const;
  TPaintCoreColorVariation ReadColorVariation(std::string_view Entry, std::string_view Item,
                                              TPaintCoreColorVariation Default) const;
  // Spaces are ignored when matching, so a stored name with or without spaces reads the same.
  TPaintCoreCloneColorMethod ReadCloneColorMethod(std::string_view Entry, std::string_view Item,
                                                  TPaintCoreCloneColorMethod Default) const;
  // A stored name reads the same with or without its " Profile" suffix.
  TPaintCoreBrushProfile ReadBrushProfile(std::string_view Entry, std::string_view Item,
                                          TPaintCoreBrushProfile Default) const;
  // A stored name reads the same with or without its " Color" suffix.
  TPaintCoreColoringBorderColor ReadColoringBorderColor(std::string_view Entry, std::string_view Item,
                                                        TPaintCoreColoringBorderColor Default) const;
  // Spaces are ignored when matching stroke attribute names.
  TPaintCoreStrokeAttribute ReadStrokeAttribute(std::string_view Entry, std::string_view Item,
                                                TPaintCoreStrokeAttribute Default) const;
  // An empty item gives Default quietly, while an unknown name is logged before Default is
  // returned.
  int32_t ReadBrushType(std::string_view Entry, std::string_view Item, int32_t Default) const;
  int32_t ReadBrushMethod(std::string_view Entry, std::string_view Item, int32_t Default) const;
  // The category name is looked up among the names of Method.
  int32_t ReadBrushCategory(std::string_view Entry, std::string_view Item, int32_t Method, int32_t Default) const;

  // The value is cast to its index in the kind's table. A value outside that table is written as
  // empty text.
  template <class TEnum>
  void WriteNamed(TBrushEnumKind Kind, std::string_view Entry, std::string_view Item, TEnum Value) {
    WriteEnumeration(Kind, Entry, Item, static_cast<int32_t>(Value));
  }
  void WriteController(std::string_view Entry, std::string_view Item, TPaintCoreInputController Value) {
    WriteNamed(TBrushEnumKind::Controller, Entry, Item, Value);
  }
  void WriteBrushShape(std::string_view Entry, std::string_view Item, TPaintCoreBrushShape Value) {
    WriteNamed(TBrushEnumKind::BrushShape, Entry, Item, Value);
  }
  void WriteImpastoDrawTo(std::string_view Entry, std::string_view Item, TPaintCoreImpastoDrawTo Value) {
    WriteNamed(TBrushEnumKind::ImpastoDrawTo, Entry, Item, Value);
  }
  void WriteImpastoMethod(std::string_view Entry, std::string_view Item, TPaintCoreImpastoMethod Value) {
    WriteNamed(TBrushEnumKind::ImpastoMethod, Entry, Item, Value);
  }
  void WriteCloneMode(std::string_view Entry, std::string_view Item, TPaintCoreCloneMode Value) {
    WriteNamed(TBrushEnumKind::CloneMode, Entry, Item, Value);
  }
  void WriteColorVariation(std::string_view Entry, std::string_view Item, TPaintCoreColorVariation Value) {
    WriteNamed(TBrushEnumKind::ColorVariation, Entry, Item, Value);
  }
  void WriteCloneColorMethod(std::string_view Entry, std::string_view Item, TPaintCoreCloneColorMethod Value) {
    WriteNamed(TBrushEnumKind::CloneColorMethod, Entry, Item, Value);
  }
  void WriteBrushProfile(std::string_view Entry, std::string_view Item, TPaintCoreBrushProfile Value) {
    WriteNamed(TBrushEnumKind::BrushProfile, Entry, Item, Value);
  }
  void WriteColoringBorderColor(std::string_view Entry, std::string_view Item,
                                TPaintCoreColoringBorderColor Value) {
    WriteNamed(TBrushEnumKind::ColoringBorderColor, Entry, Item, Value);
  }
  void WriteStrokeAttribute(std::string_view Entry, std::string_view Item, TPaintCoreStrokeAttribute Value) {
    WriteNamed(TBrushEnumKind::StrokeAttribute, Entry, Item, Value);
  }
  // This writes the mapping's written name, or an empty text plus a logged error for an unknown
  // index.
  void WriteBrushType(std::string_view Entry, std::string_view Item, int32_t Value);
  void WriteBrushMethod(std::string_view Entry, std::string_view Item, int32_t Value);
  // Method selects the category table, and reading the item back needs the same method.
  void WriteBrushCategory(std::string_view Entry, std::string_view Item, int32_t Method, int32_t Value);
};

}  // namespace velvorin
