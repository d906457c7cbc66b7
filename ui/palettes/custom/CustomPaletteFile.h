#pragma once
// The custom palette file: one settings document per palette in the custom palettes
// folder, a "Properties" entry (UID, Name) and "Command-1", "Command-2", ... entries
// (Action, Value) in the palette's order. A file is outside input: the reader raises
// nothing and refuses what it cannot take (no valid UID), and reads commands up to
// the first missing number.
#include <istream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/GUID.h"
#include "services/xml/ExtendedXMLParser.h"
#include "ui/palettes/interfaces/CustomPalettes.h"

namespace velvorin {

class TCustomPalettesXMLParser : public TXMLDocument<TCustomExtendedXMLParser, TCustomPalettesXMLParser> {
 public:
  using TXMLDocument::TXMLDocument;
  static TXMLDefinition GetDefinition();
};

// (action name, value) as the file holds them.
using TCustomPaletteCommandPairs = std::vector<std::pair<std::string, std::string>>;

class TCustomPalettesXMLReader {
 public:
  explicit TCustomPalettesXMLReader(std::istream* Stream) : FStream(Stream) {}
  // True when the stream held a document with a UID that is not the empty GUID.
  bool ReadFile();
  // Null until ReadFile parsed a document.
  std::unique_ptr<TCustomPaletteCommandPairs> ReadCommands() const;
  const TGUID& Id() const { return FId; }
  const std::string& Name() const { return FName; }

  // Commands beyond this number are not read.
  static constexpr int MaxCommands = 9999;

 private:
  std::istream* FStream;
  std::unique_ptr<TCustomPalettesXMLParser> FParser;
  TGUID FId;
  std::string FName;
};

class TCustomPalettesXMLWriter {
 public:
  TCustomPalettesXMLWriter(std::string Name, const TGUID& Id, const TCustomPaletteCommandPairs* Data = nullptr)
      : FId(Id), FName(std::move(Name)), FData(Data) {}
  // Replaces FileName as a whole; raises when it cannot be written.
  void WriteFile(const std::string& FileName) const;

 private:
  TGUID FId;
  std::string FName;
  const TCustomPaletteCommandPairs* FData;
};

// The entry name of the command at 1-based Number: "Command-<Number>".
std::string CustomPaletteCommandEntry(int Number);
// A free file name for a new palette titled Title in Folder: the title made a valid
// file name, ".xml", numbered "_1", "_2", ... when taken.
std::string CustomPaletteFileName(const std::string& Folder, const std::string& Title);

// The command of a stored pair; None for an action that names no value (so the
// caller drops it).
TCustomPaletteCommand CommandOfPair(const std::pair<std::string, std::string>& Pair);

}  // namespace velvorin
