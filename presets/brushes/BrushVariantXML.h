#pragma once
// Brush definition files: one XML document per brush variant with its id, name,
// format version, the brush tool's input settings, the captured brush it uses and
// every brush setting of the paint engine. Reading clamps every number to its range
// and falls back to the item's default for anything it cannot read; rewriting an
// existing file keeps the entries and items this version does not know.
#include <istream>
#include <memory>
#include <string>
#include <utility>

#include "paintcore/BrushSettings.h"
#include "presets/brushes/BrushVariantXMLParser.h"
#include "presets/interfaces/BrushLibrary.h"

namespace velvorin {

// The version every written definition carries; files without one count as 5.
inline constexpr int32_t BrushDefinitionVersion = 10;
inline constexpr int32_t BrushDefinitionOldestVersion = 5;

// Everything one definition holds.
struct TBrushVariantDefinition {
  TGUID Id;
  std::string Name;
  int32_t Version = BrushDefinitionOldestVersion;
  TBrushVariantInput Input = DefaultBrushVariantInput();
  TBrushVariantPresets Presets = DefaultBrushVariantPresets();
  TPaintCoreBrushSettings Settings = DefaultBrushSettings();
};

class TBrushVariantXMLReader {
 public:
  // Parses the whole stream now; EXMLFileError when it cannot be read or is too large.
  explicit TBrushVariantXMLReader(std::istream& Stream);
  // The same; an id the file does not name is DefaultId.
  TBrushVariantXMLReader(std::istream& Stream, const TGUID& DefaultId);

  // False when the file names no variant ("variant-name" missing or empty); the
  // reader then keeps its defaults.
  bool ReadFile();
  // A file's "variant-uid" (empty when missing or no GUID) and "variant-name"; both
  // empty when the file does not exist or cannot be read.
  static std::pair<TGUID, std::string> ReadIdAndName(const std::string& FileName);

  const TGUID& Id() const { return FDefinition.Id; }
  const std::string& Name() const { return FDefinition.Name; }
  int32_t Version() const { return FDefinition.Version; }
  const TBrushVariantInput& Input() const { return FDefinition.Input; }
  const TBrushVariantPresets& Presets() const { return FDefinition.Presets; }
  const TPaintCoreBrushSettings& Settings() const { return FDefinition.Settings; }
  const TBrushVariantDefinition& Definition() const { return FDefinition; }

 private:
  std::unique_ptr<TBrushVariantXMLParser> FParser;
  TBrushVariantDefinition FDefinition;
};

class TBrushVariantXMLWriter {
 public:
  // Parses an existing file first, so what this version does not know stays in it.
  explicit TBrushVariantXMLWriter(const std::string& FileName);
  // Sets every item and writes the file at once (replaced through a temporary
  // file); file errors raise to the caller and leave the old file as it was.
  void WriteFile(const TGUID& Id, const std::string& Name, const TBrushVariantInput& Input,
                 const TBrushVariantPresets& Presets, const TPaintCoreBrushSettings& Settings);
  // The document as WriteFile stores it (after WriteFile).
  std::string ToBytes() const { return FParser->ToBytes(); }

 private:
  std::unique_ptr<TBrushVariantXMLParser> FParser;
};

// Changes single items of an existing definition.
class TBrushVariantXMLUpdater {
 public:
  explicit TBrushVariantXMLUpdater(const std::string& FileName);
  // Writes a pending change; a failure is logged, never thrown from here.
  ~TBrushVariantXMLUpdater();

  void SetName(const std::string& NewName);
  void SetId(const TGUID& NewId);
  void SetCapturedId(const TGUID& NewId);
  void SetCaptured(const std::string& NewName);
  // Writes the file now; file errors raise to the caller.
  void WriteFile();

 private:
  std::unique_ptr<TBrushVariantXMLParser> FParser;
  bool FModified = false;
};

}  // namespace velvorin
