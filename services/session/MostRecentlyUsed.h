#pragma once
// The recent-files list: full document names, newest first, at most the preference
// MRUCount of them (read once at creation). Names are compared with letter case
// respected, as the platform's file names are. Every change sends
// TMostRecentlyUsedChangedMessage.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/MostRecentlyUsed.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

class TMostRecentlyUsed : public IMostRecentlyUsed {
 public:
  using TInject = velvorin::TInject<IPreferences, IMessenger>;
  static constexpr int32_t DefaultMaxCount = 20;

  TMostRecentlyUsed(std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IMessenger> Messenger);

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;
  void AddFileName(const std::string& FileName) override;
  void RemoveFileName(const std::string& FileName) override;
  std::vector<std::string> GetFileNames() override;
  int32_t Count() override;
  void Clear() override;

 private:
  void SendChanged();

  std::mutex FLock;  // commands may add names from pool threads
  std::vector<std::string> FFileNames;
  int32_t FMaxCount = DefaultMaxCount;
  std::shared_ptr<IMessenger> FMessenger;
};

}  // namespace velvorin
