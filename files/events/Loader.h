#pragma once
// Loads a VLE recording into an event list: converts a recording of the previous
// generation first, asks about recordings of another generation, refuses files that
// are not recordings of a document, and turns every failure into a message.
#include <memory>
#include <string>

#include "files/events/Interfaces.h"
#include "platform/Container.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin {

class TEventsLoader : public IEventsLoader {
 public:
  using TInject = velvorin::TInject<IDialogs, IProgress, ILocalization>;
  TEventsLoader(std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<IProgress> Progress,
                std::shared_ptr<ILocalization> Localization)
      : FDialogs(std::move(Dialogs)), FProgress(std::move(Progress)), FLocalization(std::move(Localization)) {}

  // Never raises: a damaged file is reported like any file that cannot be read.
  bool LoadFromFile(const std::string& FileName, TEvents* Events, int32_t& HistoryCount) override;

  // A recording must create its document within its first ten items.
  static bool CheckEvents(TEvents* Events);

 private:
  std::string Translate(const std::string& Text) const;
  bool ConfirmCreator(uint8_t Creator);
  void ShowError(const std::string& Text);

  std::string FFileName;
  bool FProgressShown = false;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
