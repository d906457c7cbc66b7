/*
 * Start-up task that fills the preset libraries held by the IPresets service. Execute wraps Run in
 * RunStartup, passing the progress text and the error code for this step. Run asks FPresets for
 * each library in turn and loads it: the document sizes from two files, the colour set from one
 * file or its defaults, and the other libraries from folders.
 */
#include "services/PresetsInit.h"

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

TStartupShutdownPresetsInitTask::TStartupShutdownPresetsInitTask(
    std::shared_ptr<IMessenger> messenger, std::shared_ptr<IErrorHandler> errorHandler,
    std::shared_ptr<IPreferences> preferences, std::shared_ptr<IPresets> presets)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FPresets(std::move(presets)) {}

void TStartupShutdownPresetsInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupPresetsInit, [this] { Run(); });
}

// A library that cannot load a folder says so through its answer, which start-up
// ignores; only an exception stops it.
void TStartupShutdownPresetsInitTask::Run() {
  const auto sizes = FPresets->DocumentSizes();
  // The shipped sizes are tagged Default and the user's Custom; the release task saves back only
  // the Custom ones.
  sizes->LoadFromFile(GetStandardNewDocumentPresetsFileName(), {TPresetFlag::Default});
  sizes->LoadFromFile(GetNewDocumentPresetsFileName(), {TPresetFlag::Custom});

  // For each folder-based library, the shipped folder is loaded first and the user folder second.
  const auto loadBoth = [](const std::shared_ptr<IPresetLibraryBase>& library,
                           const std::string& standard, const std::string& user) {
    library->LoadPresets(standard);
    library->LoadPresets(user);
  };
  loadBoth(FPresets->Captured(), GetStandardCapturedFolder(), GetUserCapturedFolder());
  loadBoth(FPresets->Paper(), GetStandardPapersFolder(), GetUserPapersFolder());
  loadBoth(FPresets->Imagestamp(), GetStandardImagestampsFolder(), GetUserImagestampsFolder());
  loadBoth(FPresets->Gradient(), GetStandardGradientsFolder(), GetUserGradientsFolder());

  // The user's colour set replaces the built-in one instead of being appended to it.
  const auto colorSet = FPresets->ColorSet();
  // This is the same file the release task writes the colour set to at shutdown.
  if (FileExists(GetColorSetFileName()))
    colorSet->LoadFromFile(GetColorSetFileName(), false);
  else
    colorSet->LoadDefault(false);

  const auto brushes = FPresets->Brushes();
  // The brush library is given its settings folder before any brushes are loaded from the two
  // brush folders.
  brushes->Initialize(GetBrushSettingsFolder());
  brushes->LoadBrushes(GetStandardBrushesFolder());
  brushes->LoadBrushes(GetUserBrushesFolder());

  loadBoth(FPresets->CustomShape(), GetStandardCustomShapesFolder(), GetUserCustomShapesFolder());
  const auto layouts = FPresets->PalettesLayout();
  layouts->LoadPresets(GetStandardPalettesLayoutsFolder());
  layouts->LoadPresets(GetUserPalettesLayoutsFolder());
}

}  // namespace velvorin
