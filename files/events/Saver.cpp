/*
 * Saves an event list to a VLE file through TEventsWriter, optionally inserting items for the
 * presets the list refers to first and removing preset items afterwards. CollectPresetIDs gathers
 * the GUIDs, EmbedPresets asks the preset source for one item per GUID, and SaveToFile wraps the
 * writing with progress reporting and a cleanup that runs both on success and when an exception
 * passes through.
 */
#include "files/events/Saver.h"

#include <algorithm>

#include "files/events/Writer.h"
#include "platform/Format.h"

namespace velvorin {

namespace {

std::string GUIDText(const TGUID& Id) {
  // Braced 8-4-4-4-12 upper-case hex form, used only in the log message below.
  return Format("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", Id.D1, Id.D2, Id.D3, Id.D4[0], Id.D4[1],
                Id.D4[2], Id.D4[3], Id.D4[4], Id.D4[5], Id.D4[6], Id.D4[7]);
}

}  // namespace

std::vector<TGUID> TEventsSaver::CollectPresetIDs(const TEvents& Events) {
  std::vector<TGUID> ids;
  const TGUID empty{};
  for (TEventsItem* item : Events.AllItems()) {
    for (const TEventsProperty& property : item->Properties()) {
      // Only GUID-typed properties with a getter are read; a value not held as bytes counts as the
      // empty GUID and is skipped.
      if (property.ValueType != typeid(TEventsGUID) || !property.Getter) continue;
      const auto value = property.Getter(*item);
      const auto* bytes = std::get_if<std::vector<uint8_t>>(&value);
      const TGUID id = bytes ? TEventsGUIDHelper::ToGUID(TEventsGUID(*bytes)) : empty;
      // The linear search keeps first-use order and drops duplicates.
      if (id == empty || std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
      ids.push_back(id);
    }
  }
  return ids;
}

void TEventsSaver::EmbedPresets(TEvents& Events) {
  for (const TGUID& id : CollectPresetIDs(Events)) {
    // Without a preset source every GUID is logged as unsupported.
    std::unique_ptr<TEventsItem> item = FPresets ? FPresets->CreatePresetItem(id) : nullptr;
    // Each item goes to the front, so GUIDs A then B leave B's item first in the list.
    if (item)
      Events.Insert(0, std::move(item));
    else
      Log::Warning("Unsupported preset %s", GUIDText(id));
  }
}

bool TEventsSaver::SaveToFile(TEvents* Events, int32_t HistoryCount, const std::string& FileName,
                              TEventsProtectionKind Protection, bool EmbedPresets) {
  if (!Events || FileName.empty()) return false;
  FFileName = FileName;
  if (FProgress) FProgress->Show(FLocalization ? FLocalization->TranslateText("Writing file") : "Writing file",
                                 Events->Count());
  // Embedded presets belong to the file only: they leave the list whatever happens.
  auto cleanUp = [this, Events] {
    // Walked from the end so that removing an item does not shift those not yet visited; every
    // preset item in the list is removed, not only the ones just embedded.
    for (int32_t i = Events->Count() - 1; i >= 0; --i)
      if (dynamic_cast<TPresetEventsItem*>(Events->GetItem(i))) Events->Remove(Events->GetItem(i), true);
    FFileName.clear();
    if (FProgress) FProgress->Hide();
  };
  bool result = false;
  try {
    if (EmbedPresets) this->EmbedPresets(*Events);
    // A saved recording is protected exactly when the user asked for it; without a
    // password to hand, a password protection is written as full protection.
    TEventsProtection protection;
    if (Protection != TEventsProtectionKind::None) protection.ProtectFull();
    TEventsWriter writer(Events, &protection);
    // Progress shows the zero-based index of each item processed.
    result = writer.WriteVLE(FileName, HistoryCount, [this](int32_t, int32_t Current) {
      if (FProgress) FProgress->Update(Current);
    });
  } catch (...) {
    cleanUp();
    throw;
  }
  cleanUp();
  return result;
}

}  // namespace velvorin
