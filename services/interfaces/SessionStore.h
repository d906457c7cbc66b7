#pragma once
// The session ("Session.xml"): sections of text keys and text values that
// components keep between runs.
#include <map>
#include <optional>
#include <string>

#include "platform/EnumNames.h"

namespace velvorin {

enum class TSessionSection {
  MRU,
  Colors,
  Tools,
  Palettes,
  ProductUpdate,
  Presets,
  Messages,
  PalettesLayout,
  Stylus,
  Windows
};

VELVORIN_ENUM_NAMES(TSessionSection, "MRU", "Colors", "Tools", "Palettes", "ProductUpdate",
                    "Presets", "Messages", "PalettesLayout", "Stylus", "Windows");

// One section: keys ("Area.Option") to values, keys compared exactly.
using TSessionValues = std::map<std::string, std::string>;

class ISessionStore {
 public:
  virtual ~ISessionStore() = default;
  virtual bool CreateEmpty(const std::string& FileName) = 0;
  virtual bool LoadFrom(const std::string& FileName) = 0;
  virtual bool SaveTo(const std::string& FileName) = 0;
  // False when not loaded or values is null.
  virtual bool WriteSection(TSessionSection Section, const TSessionValues* Values) = 0;
  // Nothing when not loaded or the section cannot be read; empty for a missing section.
  virtual std::optional<TSessionValues> ReadSection(TSessionSection Section) = 0;
  virtual void Unload() = 0;
  virtual bool Loaded() = 0;
};

// A component that keeps a session section of its own; registered under its class
// name so that the session steps receive all of them.
class ISessionEntry {
 public:
  virtual ~ISessionEntry() = default;
  virtual TSessionSection GetSection() = 0;
  // values may be null (the section could not be read).
  virtual bool LoadValues(const TSessionValues* Values) = 0;
  // Fills values with the entry's keys; values may be null.
  virtual bool SaveValues(TSessionValues* Values) = 0;
};

}  // namespace velvorin
