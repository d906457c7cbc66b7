#pragma once
// One brush variant: the live state of a brush definition file. Changes to the
// input, captured brush and settings stay in memory (the brush cache carries them to
// the next run) until the variant is saved as its default; shipped variants accept
// live changes but their files are never written.
#include <memory>
#include <string>

#include "presets/interfaces/BrushLibrary.h"
#include "services/StreamHelper.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

// What the category, the library and the cache do with a variant besides what every
// user of IBrushVariant may.
class IBrushVariantAccess {
 public:
  virtual ~IBrushVariantAccess() = default;
  virtual std::string GetFileName() = 0;
  // The variant record of the brush cache.
  virtual void SaveToStream(TStream& Stream) = 0;
  // Resets the variant and deletes its file (user variants only).
  virtual void Delete() = 0;
  // Writes the live state into the definition file (user variants only).
  virtual void UpdateXml() = 0;
  // Takes name, input, captured brush and settings from the file again; the id stays.
  virtual void ReloadFromXml() = 0;
  // Moves the file into Folder (user variants only).
  virtual void MoveTo(const std::string& Folder) = 0;
  // The file now lies in Folder because its whole category folder was moved.
  virtual void FolderMoved(const std::string& Folder) = 0;
};

class TBrushVariant : public IBrushVariant, public IBrushVariantAccess {
 public:
  // The state before anything is read: the id from the file's base name, defaults.
  TBrushVariant(const std::string& FileName, std::shared_ptr<IMessenger> Messenger,
                std::shared_ptr<IStandardResources> Resources);

  // The name from the file name, then whatever the definition holds.
  static std::shared_ptr<TBrushVariant> CreateFromResource(const std::string& FileName,
                                                           std::shared_ptr<IStandardResources> Resources,
                                                           std::shared_ptr<IMessenger> Messenger);
  // The variant record at the stream's position; EReadError when it is cut off.
  static std::shared_ptr<TBrushVariant> CreateFromStream(const std::string& FileName, TStream& Stream,
                                                         std::shared_ptr<IMessenger> Messenger,
                                                         std::shared_ptr<IStandardResources> Resources);

  TGUID Id() override { return FId; }
  std::string GetName() override { return FName; }
  void SetName(const std::string& Value) override;
  bool IsReadOnly() override { return FReadOnly; }
  TBrushVariantInput GetInput() override { return FInput; }
  void SetInput(const TBrushVariantInput& Value) override;
  TBrushVariantPresets GetPresets() override { return FPresets; }
  void SetPresets(const TBrushVariantPresets& Value) override;
  TPaintCoreBrushSettings GetSettings() override { return FSettings; }
  void SetSettings(const TPaintCoreBrushSettings& Value) override;

  std::string GetFileName() override { return FFileName; }
  void SaveToStream(TStream& Stream) override;
  void Delete() override;
  void UpdateXml() override;
  void ReloadFromXml() override;
  void MoveTo(const std::string& Folder) override;
  void FolderMoved(const std::string& Folder) override;

 private:
  void LoadDefinition();
  void LoadFromStream(TStream& Stream);
  void Notify(TBrushVariantChangedContent Content);

  std::string FFileName;
  TGUID FId;
  std::string FName;
  bool FReadOnly;
  TBrushVariantInput FInput;
  TBrushVariantPresets FPresets;
  TPaintCoreBrushSettings FSettings;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IStandardResources> FResources;
};

// The input settings limited to what the brush tool offers (flags 0 or 1).
TBrushVariantInput SanitizeBrushVariantInput(TBrushVariantInput Input);

}  // namespace velvorin
