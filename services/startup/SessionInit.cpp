/*
 * Reads the session document at start-up and hands each section to the objects that own it, each
 * hand-off guarded by ReadUserFile so that a throwing owner is logged and skipped. The store is
 * unloaded once every owner has had its turn.
 */
#include "services/startup/SessionInit.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

void TStartupShutdownSessionInitTask::Execute() {
  // An exception escaping Run, such as one thrown by the store itself, reaches RunStartup and is
  // reported with StartupSession and the close-application flag.
  RunStartup("Initializing Application", TErrorCode::StartupSession, [this] { Run(); });
}

void TStartupShutdownSessionInitTask::Run() {
  // Without a session document every owner keeps the state it was initialised with.
  if (!FSessionStore->LoadFrom(GetSessionFileName())) return;
  // The file is the user's: an owner that cannot take its values keeps its own, and
  // the others still get theirs.
  const auto hand = [this](TSessionSection Section, const std::string& Owner,
                           const std::function<void(const TSessionValues*)>& Load) {
    if (const auto values = FSessionStore->ReadSection(Section))
      ReadUserFile("Session section " + EnumName(Section) + " for " + Owner, [&] { Load(&*values); });
  };
  // All six preset libraries share one guard: if Paper throws, Imagestamp, Gradient, Brushes and
  // CustomShape are skipped as well.
  hand(TSessionSection::Presets, "the preset libraries", [this](const TSessionValues* Values) {
    FPresets->Captured()->LoadSession(Values);
    FPresets->Paper()->LoadSession(Values);
    FPresets->Imagestamp()->LoadSession(Values);
    FPresets->Gradient()->LoadSession(Values);
    FPresets->Brushes()->LoadSession(Values);
    FPresets->CustomShape()->LoadSession(Values);
  });
  hand(TSessionSection::PalettesLayout, "the palettes layout",
       [this](const TSessionValues* Values) { FPresets->PalettesLayout()->LoadSession(Values); });
  // Each palette gets its own guard, so one palette with bad values leaves the others loading.
  if (const auto palettes = FSessionStore->ReadSection(TSessionSection::Palettes))
    for (const auto& palette : FPalettes->GetAll())
      ReadUserFile("Session section Palettes for " + palette->ID(), [&] { palette->LoadSession(&*palettes); });
  hand(TSessionSection::Tools, "the tools", [this](const TSessionValues* Values) {
    FTools->LoadFrom(Values);
    for (const auto& tool : FTools->GetTools())
      if (const auto session = std::dynamic_pointer_cast<IToolSession>(tool)) session->LoadSession(Values);
  });
  // Each entry reads its own section under its own guard.
  for (const auto& entry : FSessionEntries)
    hand(entry->GetSection(), "its entry", [&entry](const TSessionValues* Values) { entry->LoadValues(Values); });
  FSessionStore->Unload();
}

}  // namespace velvorin
