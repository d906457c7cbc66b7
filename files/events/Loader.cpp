/*
 * Loads a recording through a TEventsMigrator, so a previous-generation file is read from its
 * converted copy. The migrator and the reader live only inside one block. Their temporary file is
 * removed, and the progress window is hidden, before any error is shown.
 */
#include "files/events/Loader.h"

#include <algorithm>
#include <filesystem>

#include "files/events/Factory.h"
#include "files/events/Migrator.h"
#include "files/events/Reader.h"
#include "platform/Format.h"

namespace velvorin {

namespace {

// The ID that CheckEvents must find among a recording's first ten items that are not presets.
constexpr TEventsItemID NewDocumentItemID = 1000;

}  // namespace

std::string TEventsLoader::Translate(const std::string& Text) const {
  return FLocalization ? FLocalization->TranslateText(Text) : Text;
}

bool TEventsLoader::CheckEvents(TEvents* Events) {
  if (!Events) return false;
  // Embedded presets stand in front of the recording proper and do not count: a
  // recording with many presets still starts with its new document.
  int32_t looked = 0;
  // Example: three presets followed by ten other items, with the new document as the eleventh,
  // gives false. The presets are skipped and not counted, so the limit is reached first.
  for (int32_t i = 0; i < Events->Count() && looked < 10; ++i) {
    TEventsItem* item = Events->GetItem(i);
    const TEventsItemID id = GetEventsItemID(*item);
    if (dynamic_cast<TPresetEventsItem*>(item) || (id >= EventsPresetItemIDs && id < EventsPresetItemIDs + 1000))
      continue;
    if (id == NewDocumentItemID) return true;
    ++looked;
  }
  return false;
}

bool TEventsLoader::ConfirmCreator(uint8_t Creator) {
  const char* text =
      Creator < 8 ? "Those events were created with an older version of Velvorin. Therefore they can differ from the "
                    "original version. Continue?"
                  : "Those events were created with a newer version of Velvorin. Therefore they can differ from the "
                    "original version. Continue?";
  // With no dialog service there is nobody to ask, so the answer is yes.
  if (!FDialogs) return true;
  return FDialogs->MessageBox(Translate(text), TMsgDlgType::Warning, TMsgDlgButtons{TMsgDlgBtn::Yes, TMsgDlgBtn::No}) ==
         mrYes;
}

void TEventsLoader::ShowError(const std::string& Text) {
  if (FDialogs)
    FDialogs->MessageBox(FormatTranslated(Translate(Text), Text.c_str(), std::filesystem::path(FFileName).filename().string()),
                         TMsgDlgType::Error, TMsgDlgButtons{TMsgDlgBtn::OK});
}

bool TEventsLoader::LoadFromFile(const std::string& FileName, TEvents* Events, int32_t& HistoryCount) {
  if (!Events) return false;
  FFileName = FileName;
  FProgressShown = false;
  TEventsReaderResult result;
  {
    TEventsMigrator migrator(FileName);
    TEventsReader reader(Events);
    reader.SetOnConfirmCreator([this](uint8_t Creator) { return ConfirmCreator(Creator); });
    reader.SetOnCheckEvents(&TEventsLoader::CheckEvents);
    result = reader.ReadVLE(migrator.FileName(), [this](int32_t Total, int32_t Current) {
      if (!FProgress) return;
      // The progress window opens only on the reader's first report, with the total from that
      // report. A read that never reports shows no window.
      if (!FProgressShown) {
        FProgressShown = true;
        FProgress->Show(Translate("Reading file"), Total);
      }
      FProgress->Update(Current);
    });
    HistoryCount = reader.HistoryCount();
    if (FProgress && FProgressShown) FProgress->Hide();
  }
  switch (result) {
    case TEventsReaderResult::Invalid:
      ShowError("Cannot read the file \"%s\".");
      return false;
    case TEventsReaderResult::Unsupported:
      ShowError("The version of the file \"%s\" is not supported.");
      return false;
    // The reader has already ended the load, so no further message is shown.
    case TEventsReaderResult::Abort:
      return false;
    case TEventsReaderResult::Ok:
      return true;
  }
  return false;
}

}  // namespace velvorin
