/*
 * Implements the typed reads and writes of a brush definition document on top of the generic XML
 * reads. Integers are parsed at 64 bits and then clamped. GUIDs accept braced text or, when asked,
 * an older file's decimal number. Enumerations are matched by name against the engine's value
 * tables after dropping kind-specific spaces or suffixes. The per-enumeration reads all funnel
 * through one cast helper into ReadEnumeration. Brush type, method and category go through the XML
 * mapping tables instead, which log names and indexes they do not know.
 */
#include "presets/brushes/BrushVariantXMLParser.h"

#include <algorithm>
#include <limits>

#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "presets/brushes/BrushId.h"
#include "presets/brushes/BrushXMLMapping.h"
#include "presets/libraries/PresetId.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

namespace {

// Every occurrence of What removed, letters compared without regard to ASCII case.
std::string RemoveAll(std::string_view Text, std::string_view What) {
  // The search runs on lowercased copies, but the pieces are cut from Text, so the positions in
  // the two must match one for one and the kept characters keep their original case.
  const std::string lower = AsciiLowerCase(std::string(Text));
  const std::string what = AsciiLowerCase(std::string(What));
  std::string result;
  size_t from = 0;
  // Each match copies the text before it and then skips the match, and the next search starts
  // after it. For example, Text "Soft Profile" with What " profile" matches at 4, appends "Soft",
  // moves from to 12 and finds nothing more.
  for (size_t at = lower.find(what); at != std::string::npos; at = lower.find(what, from)) {
    result.append(Text.substr(from, at - from));
    from = at + what.size();
  }
  // This appends the tail after the last match, or the whole text when nothing matched.
  result.append(Text.substr(from));
  return result;
}

// What reading drops from a stored name before it compares it: the spaces of the
// written names, and the suffix every written profile and border colour carries.
std::string_view IgnoredWhenRead(TBrushEnumKind Kind) {
  // For example, a stored "Soft Profile" of kind BrushProfile is compared as "Soft". Clone colour
  // methods and stroke attributes lose every space. Other kinds are compared as stored.
  switch (Kind) {
    case TBrushEnumKind::CloneColorMethod:
    case TBrushEnumKind::StrokeAttribute:
      return " ";
    case TBrushEnumKind::BrushProfile:
      return " Profile";
    case TBrushEnumKind::ColoringBorderColor:
      return " Color";
    default:
      return {};
  }
}

std::string Normalized(TBrushEnumKind Kind, std::string_view Text) {
  const std::string_view ignored = IgnoredWhenRead(Kind);
  // Kinds with nothing to ignore return the text unchanged and never reach RemoveAll, whose search
  // needs a non-empty pattern to move forward.
  return ignored.empty() ? std::string(Text) : RemoveAll(Text, ignored);
}

}  // namespace

TXMLDefinition TBrushVariantXMLParser::GetDefinition() {
  // The header comment embeds the running program's major and minor version. The second part is
  // the name the document is known by.
  return {Format("<!-- Velvorin %s Brush Definition -->", GetMajorMinorVersion()), "Velvorin-Brush-Definition"};
}

int32_t TBrushVariantXMLParser::ReadInteger(std::string_view Entry, std::string_view Item, int32_t Default,
                                            int32_t Min, int32_t Max) const {
  // Value starts at Default, so a missing entry or item keeps it. A failed parse resets value to
  // Default in case TryStrToInt64 wrote to it.
  int64_t value = Default;
  const TXMLEntry* entry = GetEntry(Entry);
  const TXMLItem* item = entry ? entry->FindItem(Item, StrictMode()) : nullptr;
  // Clamped as the number it is: a huge value must not wrap into the range.
  if (item && !xml::TryStrToInt64(item->FValue, value)) value = Default;
  // Default is clamped as well, and std::clamp requires Min not to exceed Max. For example,
  // "5000000000" with Max 100 gives 100.
  return static_cast<int32_t>(std::clamp<int64_t>(value, Min, Max));
}

TGUID TBrushVariantXMLParser::ReadGUID(std::string_view Entry, std::string_view Item, const TGUID& Default,
                                       bool Convert) const {
  // A missing item reads as empty text, which fails both parses and gives Default.
  const std::string text = ReadString(Entry, Item, "");
  if (const auto id = StringToId(text)) return *id;
  int64_t number;
  // The accepted range spans both signed and unsigned 32-bit numbers. A negative number keeps its
  // bit pattern through the cast, so "-1" becomes brush id 4294967295.
  if (Convert && xml::TryStrToInt64(text, number) && number >= std::numeric_limits<int32_t>::min() &&
      number <= std::numeric_limits<uint32_t>::max())
    return MakeBrushID(static_cast<uint32_t>(number));
  return Default;
}

int32_t TBrushVariantXMLParser::ReadEnumeration(TBrushEnumKind Kind, std::string_view Entry,
                                                std::string_view Item, int32_t Default) const {
  const std::string text = ReadString(Entry, Item, "");
  // An empty text returns Default before any table lookup.
  if (text.empty()) return Default;
  // A value reads from its own name or from its written name ("Color-Depth",
  // "1-Pixel Edge"), either with the ignored parts dropped.
  const std::string name = Normalized(Kind, text);
  // The first matching row in table order wins. The stored text is normalized against the raw Name
  // but against the normalized Written name. Rows whose Written equals Name skip the second test.
  for (const TBrushEnumValue& value : BrushEnumValues(Kind)) {
    if (SameAsciiText(value.Name, name)) return value.Value;
    if (value.Written != value.Name && SameAsciiText(Normalized(Kind, value.Written), name)) return value.Value;
  }
  return Default;
}

std::string TBrushVariantXMLParser::EnumerationName(TBrushEnumKind Kind, int32_t Value) {
  const auto values = BrushEnumValues(Kind);
  // Value doubles as the table index, so the table must list values in order. Out-of-range values,
  // negative ones included, give an empty text.
  if (Value < 0 || static_cast<size_t>(Value) >= values.size()) return {};
  return std::string(values[static_cast<size_t>(Value)].Written);
}

void TBrushVariantXMLParser::WriteEnumeration(TBrushEnumKind Kind, std::string_view Entry, std::string_view Item,
                                              int32_t Value) {
  // An unnamed value is stored as empty text, which ReadEnumeration reads back as the caller's
  // Default.
  WriteString(Entry, Item, EnumerationName(Kind, Value));
}

namespace {
template <class TEnum>
TEnum ReadAs(const TBrushVariantXMLParser& Parser, TBrushEnumKind Kind, std::string_view Entry,
             std::string_view Item, TEnum Default) {
  // The result is either a value from the kind's table or the cast Default, converted back to the
  // enumeration type.
  return static_cast<TEnum>(Parser.ReadEnumeration(Kind, Entry, Item, static_cast<int32_t>(Default)));
}
}  // namespace

TPaintCoreInputController TBrushVariantXMLParser::ReadController(std::string_view Entry, std::string_view Item,
                                                                 TPaintCoreInputController Default) const {
  return ReadAs(*this, TBrushEnumKind::Controller, Entry, Item, Default);
}
TPaintCoreBrushShape TBrushVariantXMLParser::ReadBrushShape(std::string_view Entry, std::string_view Item,
                                                            TPaintCoreBrushShape Default) const {
  return ReadAs(*this, TBrushEnumKind::BrushShape, Entry, Item, Default);
}
TPaintCoreImpastoDrawTo TBrushVariantXMLParser::ReadImpastoDrawTo(std::string_view Entry, std::string_view Item,
                                                                  TPaintCoreImpastoDrawTo Default) const {
  return ReadAs(*this, TBrushEnumKind::ImpastoDrawTo, Entry, Item, Default);
}
TPaintCoreImpastoMethod TBrushVariantXMLParser::ReadImpastoMethod(std::string_view Entry, std::string_view Item,
                                                                  TPaintCoreImpastoMethod Default) const {
  return ReadAs(*this, TBrushEnumKind::ImpastoMethod, Entry, Item, Default);
}
TPaintCoreCloneMode TBrushVariantXMLParser::ReadCloneMode(std::string_view Entry, std::string_view Item,
                                                          TPaintCoreCloneMode Default) const {
  return ReadAs(*this, TBrushEnumKind::CloneMode, Entry, Item, Default);
}
TPaintCoreColorVariation TBrushVariantXMLParser::ReadColorVariation(std::string_view Entry, std::string_view Item,
                                                                    TPaintCoreColorVariation Default) const {
  return ReadAs(*this, TBrushEnumKind::ColorVariation, Entry, Item, Default);
}
TPaintCoreCloneColorMethod TBrushVariantXMLParser::ReadCloneColorMethod(
    std::string_view Entry, std::string_view Item, TPaintCoreCloneColorMethod Default) const {
  return ReadAs(*this, TBrushEnumKind::CloneColorMethod, Entry, Item, Default);
}
TPaintCoreBrushProfile TBrushVariantXMLParser::ReadBrushProfile(std::string_view Entry, std::string_view Item,
                                                                TPaintCoreBrushProfile Default) const {
  return ReadAs(*this, TBrushEnumKind::BrushProfile, Entry, Item, Default);
}
TPaintCoreColoringBorderColor TBrushVariantXMLParser::ReadColoringBorderColor(
    std::string_view Entry, std::string_view Item, TPaintCoreColoringBorderColor Default) const {
  return ReadAs(*this, TBrushEnumKind::ColoringBorderColor, Entry, Item, Default);
}
TPaintCoreStrokeAttribute TBrushVariantXMLParser::ReadStrokeAttribute(std::string_view Entry, std::string_view Item,
                                                                      TPaintCoreStrokeAttribute Default) const {
  return ReadAs(*this, TBrushEnumKind::StrokeAttribute, Entry, Item, Default);
}

int32_t TBrushVariantXMLParser::ReadBrushType(std::string_view Entry, std::string_view Item,
                                              int32_t Default) const {
  const std::string name = ReadString(Entry, Item, "");
  // An empty item gives Default without a log entry. A non-empty unknown name is logged by the
  // mapping and also gives Default.
  return name.empty() ? Default : TBrushTypeXMLMapping::BrushTypeFromName(name, Default);
}

int32_t TBrushVariantXMLParser::ReadBrushMethod(std::string_view Entry, std::string_view Item,
                                                int32_t Default) const {
  const std::string name = ReadString(Entry, Item, "");
  return name.empty() ? Default : TBrushMethodXMLMapping::BrushMethodFromName(name, Default);
}

int32_t TBrushVariantXMLParser::ReadBrushCategory(std::string_view Entry, std::string_view Item, int32_t Method,
                                                  int32_t Default) const {
  const std::string name = ReadString(Entry, Item, "");
  // The category is looked up in Method's own table, so the method has to be known before its
  // category can be read.
  return name.empty() ? Default : TBrushCategoryXMLMapping::BrushCategoryFromName(Method, name, Default);
}

void TBrushVariantXMLParser::WriteBrushType(std::string_view Entry, std::string_view Item, int32_t Value) {
  // An index without a type writes an empty text, after the mapping logs an error.
  WriteString(Entry, Item, TBrushTypeXMLMapping::BrushTypeToName(Value));
}

void TBrushVariantXMLParser::WriteBrushMethod(std::string_view Entry, std::string_view Item, int32_t Value) {
  WriteString(Entry, Item, TBrushMethodXMLMapping::BrushMethodToName(Value));
}

void TBrushVariantXMLParser::WriteBrushCategory(std::string_view Entry, std::string_view Item, int32_t Method,
                                                int32_t Value) {
  WriteString(Entry, Item, TBrushCategoryXMLMapping::BrushCategoryToName(Method, Value));
}

}  // namespace velvorin
