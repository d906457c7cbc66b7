/*
 * Reads and writes the custom palette document. ReadFile must run first: it reads the whole
 * stream, parses it once and keeps the parser, so ReadCommands can index that parsed document
 * without reading the stream again. The writer builds a fresh document from a name, an id and
 * optional (action, value) pairs. It numbers the command entries from 1, which matches the way the
 * reader looks them up.
 */
#include "ui/palettes/custom/CustomPaletteFile.h"

#include <iterator>
#include <map>

#include "platform/Folders.h"
#include "platform/Format.h"
#include "services/ApplicationFolders.h"
#include "services/Common.h"

namespace velvorin {

TXMLDefinition TCustomPalettesXMLParser::GetDefinition() {
  return {Format("<!-- Velvorin %s Custom Palette -->", GetMajorMinorVersion()), "Velvorin-Custom-Palette"};
}

namespace {
constexpr const char* PropertiesEntry = "Properties";
constexpr const char* IdItem = "UID";
constexpr const char* NameItem = "Name";
constexpr const char* ActionItem = "Action";
constexpr const char* ValueItem = "Value";
}  // namespace

std::string CustomPaletteCommandEntry(int Number) { return "Command-" + std::to_string(Number); }

bool TCustomPalettesXMLReader::ReadFile() {
  // With no stream there is nothing to read, and a reader parses only once, so a second call
  // returns false and keeps the first parse.
  if (!FStream || FParser) return false;
  const std::string bytes(std::istreambuf_iterator<char>(*FStream), {});
  // An empty stream is refused before any parser exists, so ReadCommands still returns null
  // afterwards.
  if (bytes.empty()) return false;
  FParser = std::make_unique<TCustomPalettesXMLParser>();
  try {
    FParser->ParseBytes(bytes);
  } catch (const std::exception&) {
    // A document that does not parse holds no palette.
    return false;
  }
  // The current FId and FName are passed as defaults, so a missing item leaves the member
  // unchanged.
  FId = FParser->ReadGUID(PropertiesEntry, IdItem, FId);
  FName = FParser->ReadString(PropertiesEntry, NameItem, FName);
  // A palette needs a real id: a missing or empty UID makes the whole file count as unreadable.
  return !(FId == TGUID{});
}

std::unique_ptr<TCustomPaletteCommandPairs> TCustomPalettesXMLReader::ReadCommands() const {
  if (!FParser) return nullptr;
  // One pass over the entries: a file of thousands of commands must not cost a scan
  // of the whole document per command. The first entry of a name counts.
  std::map<std::string, const TXMLEntry*> commands;
  for (const auto& entry : FParser->Entries()) {
    std::string name = entry->FName;
    // Names are lowered so that "COMMAND-2" and "Command-2" both match; emplace never replaces an
    // existing key, so the first entry of a name wins.
    for (char& c : name)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (name.rfind("command-", 0) == 0) commands.emplace(std::move(name), entry.get());
  }
  auto value = [](const TXMLEntry& Entry, const char* Item) {
    const TXMLItem* item = Entry.FindItem(Item);
    return item ? item->FValue : std::string();
  };
  auto pairs = std::make_unique<TCustomPaletteCommandPairs>();
  // For entries Command-1, Command-2 and Command-4, the loop reads two commands and stops at the
  // missing 3. Nothing past 9999 is looked up.
  for (int n = 1; n <= MaxCommands; ++n) {
    const auto it = commands.find("command-" + std::to_string(n));
    if (it == commands.end()) break;
    // A missing Action or Value item gives an empty string instead of failing.
    pairs->emplace_back(value(*it->second, ActionItem), value(*it->second, ValueItem));
  }
  return pairs;
}

void TCustomPalettesXMLWriter::WriteFile(const std::string& FileName) const {
  TCustomPalettesXMLParser parser(FileName, false);
  parser.WriteGUID(PropertiesEntry, IdItem, FId);
  parser.WriteString(PropertiesEntry, NameItem, FName);
  if (FData)
    for (size_t i = 0; i < FData->size(); ++i) {
      // The index i is 0-based and the entry number is 1-based, so the first pair is written as
      // "Command-1", which is where ReadCommands starts.
      const std::string entry = CustomPaletteCommandEntry(int(i) + 1);
      parser.WriteString(entry, ActionItem, (*FData)[i].first);
      parser.WriteString(entry, ValueItem, (*FData)[i].second);
    }
  parser.UpdateFile();
}

std::string CustomPaletteFileName(const std::string& Folder, const std::string& Title) {
  return GetUniqueFileName(PathCombine(Folder, MakeValidFileName(Title) + ".xml"), false);
}

TCustomPaletteCommand CommandOfPair(const std::pair<std::string, std::string>& Pair) {
  // An action name the enum does not know becomes None.
  return {EnumFromNameDef(Pair.first, TCustomPaletteAction::None), Pair.second};
}

}  // namespace velvorin
