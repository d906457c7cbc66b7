/*
 * Saves the session at shut-down. Execute hands Run to RunShutdown under the
 * ShutdownSessionRelease error code. Run asks the store for an empty document, collects each
 * section from its owners into its own TSessionValues, writes it, and saves the file only after
 * every section is in.
 */
#include "services/SessionRelease.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

TStartupShutdownSessionReleaseTask::TStartupShutdownSessionReleaseTask(
    std::shared_ptr<IMessenger> messenger, std::shared_ptr<IErrorHandler> errorHandler,
    std::shared_ptr<IPreferences> preferences, std::shared_ptr<ISessionStore> sessionStore,
    std::shared_ptr<IPalettes> palettes, std::shared_ptr<ITools> tools,
    std::shared_ptr<IPresets> presets, std::vector<std::shared_ptr<ISessionEntry>> sessionEntries)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FSessionStore(std::move(sessionStore)),
      FPalettes(std::move(palettes)),
      FTools(std::move(tools)),
      FPresets(std::move(presets)),
      FSessionEntries(std::move(sessionEntries)) {}

void TStartupShutdownSessionReleaseTask::Execute() {
  RunShutdown(TErrorCode::ShutdownSessionRelease, [this] { Run(); });
}

// Sections are merged into the new document, so owners sharing a section keep each
// other's keys; a failure leaves the file as it was.
void TStartupShutdownSessionReleaseTask::Run() {
  // When the store refuses an empty document, no section is gathered and nothing is saved.
  if (!FSessionStore->CreateEmpty(GetSessionFileName())) return;

  TSessionValues palettes;
  for (const auto& palette : FPalettes->GetAll()) palette->SaveSession(&palettes);
  FSessionStore->WriteSection(TSessionSection::Palettes, &palettes);

  TSessionValues layout;
  FPresets->PalettesLayout()->SaveSession(&layout);
  FSessionStore->WriteSection(TSessionSection::PalettesLayout, &layout);

  TSessionValues tools;
  // The tools' own values go in first; each tool that also implements IToolSession then adds its
  // keys to the same set, and the others add nothing.
  FTools->SaveTo(&tools);
  for (const auto& tool : FTools->GetTools())
    if (const auto session = std::dynamic_pointer_cast<IToolSession>(tool))
      session->SaveSession(&tools);
  FSessionStore->WriteSection(TSessionSection::Tools, &tools);

  TSessionValues presets;
  FPresets->Brushes()->SaveSession(&presets);
  FPresets->Paper()->SaveSession(&presets);
  FPresets->Captured()->SaveSession(&presets);
  FPresets->Imagestamp()->SaveSession(&presets);
  FPresets->Gradient()->SaveSession(&presets);
  FPresets->CustomShape()->SaveSession(&presets);
  FSessionStore->WriteSection(TSessionSection::Presets, &presets);

  for (const auto& entry : FSessionEntries) {
    // Each entry gets a fresh set and writes it to the section it names, so two entries naming one
    // section both land there.
    TSessionValues values;
    entry->SaveValues(&values);
    FSessionStore->WriteSection(entry->GetSection(), &values);
  }
  // This is the only write to the file.
  FSessionStore->SaveTo(GetSessionFileName());
}

}  // namespace velvorin
