#include "services/startup/SessionInit.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

void TStartupShutdownSessionInitTask::Execute() {
  RunStartup("Initializing Application", TErrorCode::StartupSession, [this] { Run(); });
}

void TStartupShutdownSessionInitTask::Run() {
  // Without a session document every owner keeps the state it was initialised with.
  if (!FSessionStore->LoadFrom(GetSessionFileName())) return;

  if (const auto presets = FSessionStore->ReadSection(TSessionSection::Presets)) {
    FPresets->Captured()->LoadSession(&*presets);
    FPresets->Paper()->LoadSession(&*presets);
    FPresets->Imagestamp()->LoadSession(&*presets);
    FPresets->Gradient()->LoadSession(&*presets);
    FPresets->Brushes()->LoadSession(&*presets);
    FPresets->CustomShape()->LoadSession(&*presets);
  }
  if (const auto layout = FSessionStore->ReadSection(TSessionSection::PalettesLayout))
    FPresets->PalettesLayout()->LoadSession(&*layout);
  if (const auto palettes = FSessionStore->ReadSection(TSessionSection::Palettes))
    for (const auto& palette : FPalettes->GetAll()) palette->LoadSession(&*palettes);
  if (const auto tools = FSessionStore->ReadSection(TSessionSection::Tools)) {
    FTools->LoadFrom(&*tools);
    for (const auto& tool : FTools->GetTools())
      if (const auto session = std::dynamic_pointer_cast<IToolSession>(tool))
        session->LoadSession(&*tools);
  }
  for (const auto& entry : FSessionEntries)
    if (const auto values = FSessionStore->ReadSection(entry->GetSection()))
      entry->LoadValues(&*values);
  FSessionStore->Unload();
}

}  // namespace velvorin
