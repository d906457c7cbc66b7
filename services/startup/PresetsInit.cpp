#include "services/startup/PresetsInit.h"

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

TStartupShutdownPresetsInitTask::TStartupShutdownPresetsInitTask(
    std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IErrorHandler> ErrorHandler,
    std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IPresets> Presets)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FPresets(std::move(Presets)) {}

void TStartupShutdownPresetsInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupPresetsInit, [this] { Run(); });
}

// A library that cannot load a folder says so through its answer, which start-up
// ignores; only an exception stops it, and only one in the program's own files: the
// user's files and folders are read apart, and one that fails is left out (the
// user's colour set gives way to the built-in one).
void TStartupShutdownPresetsInitTask::Run() {
  const auto sizes = FPresets->DocumentSizes();
  sizes->LoadFromFile(GetStandardNewDocumentPresetsFileName(), {TPresetFlag::Default});
  ReadUserFile(GetNewDocumentPresetsFileName(),
               [&] { sizes->LoadFromFile(GetNewDocumentPresetsFileName(), {TPresetFlag::Custom}); });

  const auto loadBoth = [this](const std::shared_ptr<IPresetLibraryBase>& Library, const std::string& Standard,
                               const std::string& User) {
    Library->LoadPresets(Standard);
    ReadUserFile(User, [&] { Library->LoadPresets(User); });
  };
  loadBoth(FPresets->Captured(), GetStandardCapturedFolder(), GetUserCapturedFolder());
  loadBoth(FPresets->Paper(), GetStandardPapersFolder(), GetUserPapersFolder());
  loadBoth(FPresets->Imagestamp(), GetStandardImagestampsFolder(), GetUserImagestampsFolder());
  loadBoth(FPresets->Gradient(), GetStandardGradientsFolder(), GetUserGradientsFolder());

  // The user's colour set replaces the built-in one instead of being appended to it.
  const auto colorSet = FPresets->ColorSet();
  if (!FileExists(GetColorSetFileName()) ||
      !ReadUserFile(GetColorSetFileName(), [&] { colorSet->LoadFromFile(GetColorSetFileName(), false); }))
    colorSet->LoadDefault(false);

  const auto brushes = FPresets->Brushes();
  brushes->Initialize(GetBrushSettingsFolder());
  brushes->LoadBrushes(GetStandardBrushesFolder());
  ReadUserFile(GetUserBrushesFolder(), [&] { brushes->LoadBrushes(GetUserBrushesFolder()); });

  loadBoth(FPresets->CustomShape(), GetStandardCustomShapesFolder(), GetUserCustomShapesFolder());
  const auto layouts = FPresets->PalettesLayout();
  layouts->LoadPresets(GetStandardPalettesLayoutsFolder());
  ReadUserFile(GetUserPalettesLayoutsFolder(), [&] { layouts->LoadPresets(GetUserPalettesLayoutsFolder()); });
}

}  // namespace velvorin
