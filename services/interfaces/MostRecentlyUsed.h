#pragma once
// The recent-files list, newest first, kept in the session section MRU.
#include <cstdint>
#include <string>
#include <vector>

#include "services/interfaces/Messenger.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

// The list changed or may have changed.
class TMostRecentlyUsedChangedMessage : public TNotifyMessage {};

class IMostRecentlyUsed {
 public:
  virtual ~IMostRecentlyUsed() = default;
  virtual bool LoadSession(const TSessionValues* Values) = 0;
  virtual bool SaveSession(TSessionValues* Values) = 0;
  virtual void AddFileName(const std::string& FileName) = 0;
  virtual void RemoveFileName(const std::string& FileName) = 0;
  virtual std::vector<std::string> GetFileNames() = 0;
  virtual int32_t Count() = 0;
  virtual void Clear() = 0;
};

}  // namespace velvorin
