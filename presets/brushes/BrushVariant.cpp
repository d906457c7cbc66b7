/*
 * Holds one brush variant's state and keeps its definition file in step with it. A variant is
 * built either from its XML definition or from a brush-cache record. Setters change memory and
 * send a change message through the messenger. File operations such as rename, move, delete and
 * write are skipped for read-only variants. SaveToStream and LoadFromStream must handle the same
 * fields in the same order.
 */
#include "presets/brushes/BrushVariant.h"

#include <algorithm>
#include <filesystem>

#include "platform/Folders.h"
#include "presets/brushes/BrushFiles.h"
#include "presets/brushes/BrushId.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/PresetLocation.h"
#include "services/Common.h"
#include "services/Log.h"

namespace velvorin {

namespace fs = std::filesystem;

// Flags become 0 or 1, the rate is held to 20..180 and smoothing to at most 100. For example, a
// rate of 5 becomes 20, 200 becomes 180, smoothing 150 becomes 100, and a flag of 7 becomes 1.
TBrushVariantInput SanitizeBrushVariantInput(TBrushVariantInput Input) {
  Input.Continous = Input.Continous != 0;
  Input.ContinousRate = static_cast<uint8_t>(std::clamp<int>(Input.ContinousRate, 20, 180));
  Input.ContinousDrift = Input.ContinousDrift != 0;
  Input.Smoothing = static_cast<uint8_t>(std::min<int>(Input.Smoothing, 100));
  return Input;
}

// Read-only follows from IsShippedPresetFile on the file name.
TBrushVariant::TBrushVariant(const std::string& FileName, std::shared_ptr<IMessenger> Messenger,
                             std::shared_ptr<IStandardResources> Resources)
    : FFileName(FileName),
      FId(BrushIDFromName(BaseNameOf(FileName))),
      FReadOnly(IsShippedPresetFile(FileName)),
      FInput(DefaultBrushVariantInput()),
      FPresets(DefaultBrushVariantPresets()),
      FSettings(DefaultBrushSettings()),
      FMessenger(std::move(Messenger)),
      FResources(std::move(Resources)) {}

std::shared_ptr<TBrushVariant> TBrushVariant::CreateFromResource(const std::string& FileName,
                                                                 std::shared_ptr<IStandardResources> Resources,
                                                                 std::shared_ptr<IMessenger> Messenger) {
  auto variant = std::make_shared<TBrushVariant>(FileName, std::move(Messenger), std::move(Resources));
  // Set first because LoadDefinition changes the name only when the file holds a non-empty one. An
  // unreadable or nameless definition therefore keeps the file's base name.
  variant->FName = BaseNameOf(FileName);
  variant->LoadDefinition();
  return variant;
}

std::shared_ptr<TBrushVariant> TBrushVariant::CreateFromStream(const std::string& FileName, TStream& Stream,
                                                               std::shared_ptr<IMessenger> Messenger,
                                                               std::shared_ptr<IStandardResources> Resources) {
  auto variant = std::make_shared<TBrushVariant>(FileName, std::move(Messenger), std::move(Resources));
  variant->LoadFromStream(Stream);
  return variant;
}

void TBrushVariant::LoadFromStream(TStream& Stream) {
  TStreamHelper helper(Stream);
  FId = helper.ReadGUID();
  FName = helper.ReadString();
  TBrushVariantInput input;
  // The input is read as raw bytes and then sanitized, so out-of-range values from a damaged
  // record are bounded.
  Stream.ReadBuffer(&input, sizeof(input));
  FInput = SanitizeBrushVariantInput(input);
  FPresets.CapturedId = helper.ReadGUID();
  FPresets.CapturedName = helper.ReadString();
  uint8_t settings[PaintCoreBrushSettingsSize];
  Stream.ReadBuffer(settings, sizeof(settings));
  FSettings = LoadBrushSettings(settings, sizeof(settings));
}

void TBrushVariant::SaveToStream(TStream& Stream) {
  TStreamHelper helper(Stream);
  helper.WriteGUID(FId);
  helper.WriteString(FName);
  Stream.WriteBuffer(&FInput, sizeof(FInput));
  helper.WriteGUID(FPresets.CapturedId);
  helper.WriteString(FPresets.CapturedName);
  Stream.WriteBuffer(&FSettings, sizeof(FSettings));
}

void TBrushVariant::LoadDefinition() {
  // A missing resource or a failed read leaves every field as it was.
  if (!FResources || !FResources->Exists(FFileName)) return;
  try {
    const auto stream = FResources->Load(FFileName);
    if (!stream) return;
    TBrushVariantXMLReader reader(*stream, FId);
    if (!reader.ReadFile()) return;
    FId = reader.Id();
    FName = reader.Name();
    FInput = reader.Input();
    FPresets = reader.Presets();
    FSettings = reader.Settings();
  } catch (const std::exception& e) {
    // An unreadable definition leaves the variant listed with its defaults.
    TLog<TBrushVariant>::Error(e, "Failed to load from " + FFileName);
  }
}

void TBrushVariant::Notify(TBrushVariantChangedContent Content) {
  if (FMessenger) FMessenger->Send<TBrushVariantChangedMessage>(this, FId, Content);
}

void TBrushVariant::SetName(const std::string& Value) {
  // The new name goes into the file before the rename. An unchanged name or a read-only variant
  // changes nothing.
  if (Value == FName || FReadOnly) return;
  TBrushVariantXMLUpdater updater(FFileName);
  updater.SetName(Value);
  updater.WriteFile();
  std::string newName = PathCombine(ExtractFileDir(FFileName), MakeValidFileName(Value) + ".xml");
  if (newName != FFileName) {
    // A file name that is already taken is replaced by a unique one, so the file name can differ
    // from the cleaned name.
    newName = GetUniqueFileName(newName, false);
    fs::rename(FFileName, newName);
  }
  FName = Value;
  FFileName = newName;
  Notify(TBrushVariantChangedContent::Name);
}

void TBrushVariant::SetInput(const TBrushVariantInput& Value) {
  FInput = Value;
  Notify(TBrushVariantChangedContent::Input);
}

void TBrushVariant::SetPresets(const TBrushVariantPresets& Value) {
  FPresets = Value;
  Notify(TBrushVariantChangedContent::Presets);
}

void TBrushVariant::SetSettings(const TPaintCoreBrushSettings& Value) {
  AssignBrushSettings(FSettings, Value);
  Notify(TBrushVariantChangedContent::Settings);
}

void TBrushVariant::Delete() {
  if (FReadOnly) return;
  FInput = DefaultBrushVariantInput();
  FPresets = DefaultBrushVariantPresets();
  FSettings = DefaultBrushSettings();
  // Defaults are set before the file is removed. When removal fails, the exception leaves the file
  // name in place and no message is sent.
  if (!fs::remove(FFileName))
    throw fs::filesystem_error("Cannot delete", FFileName, std::make_error_code(std::errc::no_such_file_or_directory));
  FFileName.clear();
  Notify(TBrushVariantChangedContent::Delete);
}

void TBrushVariant::UpdateXml() {
  if (FReadOnly) return;
  TBrushVariantXMLWriter(FFileName).WriteFile(FId, FName, FInput, FPresets, FSettings);
}

void TBrushVariant::ReloadFromXml() {
  // Keeps the id across the reload, so a different id in the file does not replace it.
  const TGUID id = FId;
  LoadDefinition();
  FId = id;
}

void TBrushVariant::MoveTo(const std::string& Folder) {
  if (FReadOnly) return;
  fs::create_directories(Folder);
  // The base file name is kept unless the target folder already holds it.
  const std::string newName = GetUniqueFileName(PathCombine(Folder, ExtractFileName(FFileName)), false);
  fs::rename(FFileName, newName);
  FFileName = newName;
  Notify(TBrushVariantChangedContent::Move);
}

void TBrushVariant::FolderMoved(const std::string& Folder) {
  // Only the path changes and no message is sent; a deleted variant's empty file name stays empty.
  if (!FFileName.empty()) FFileName = PathCombine(Folder, ExtractFileName(FFileName));
}

}  // namespace velvorin
