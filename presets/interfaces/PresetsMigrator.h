#pragma once
// Migrates the presets of an earlier installed version (preference MigratePresets).
namespace velvorin {

class IPresetsMigrator {
 public:
  virtual ~IPresetsMigrator() = default;
  virtual bool Migrate() = 0;
};

}  // namespace velvorin
