/*
 * Writes the session document at shut-down. The store starts an empty document, the owners of each
 * section fill a TSessionValues, that value set is written as the section, and the whole document
 * is saved under the same file name.
 */
#include "services/startup/SessionRelease.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

void TStartupShutdownSessionReleaseTask::Execute() {
  RunShutdown(TErrorCode::ShutdownSessionRelease, [this] { Run(); });
}

// Sections are merged into the new document, so owners sharing a section keep each
// other's keys; a failure leaves the file as it was.
void TStartupShutdownSessionReleaseTask::Run() {
  // When the store cannot create the document, no owner is asked for its values.
  if (!FSessionStore->CreateEmpty(GetSessionFileName())) return;

  // Every palette writes into one value set, the counterpart of loading, where every palette reads
  // the same Palettes section.
  TSessionValues palettes;
  for (const auto& palette : FPalettes->GetAll()) palette->SaveSession(&palettes);
  FSessionStore->WriteSection(TSessionSection::Palettes, &palettes);

  TSessionValues layout;
  FPresets->PalettesLayout()->SaveSession(&layout);
  FSessionStore->WriteSection(TSessionSection::PalettesLayout, &layout);

  TSessionValues tools;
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
    // Each entry starts from an empty value set.
    TSessionValues values;
    entry->SaveValues(&values);
    FSessionStore->WriteSection(entry->GetSection(), &values);
  }
  FSessionStore->SaveTo(GetSessionFileName());
}

}  // namespace velvorin
