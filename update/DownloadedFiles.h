#pragma once
// Every file fetched in a cycle, with its kind, so Finalize can delete them by the
// retention policy.
#include <string>
#include <utility>
#include <vector>

#include "update/Log.h"
#include "update/api/Client.h"

namespace velvorin::update {

enum class TFileKind { MetaData, Data };

class TDownloadedFiles {
 public:
  void Add(const std::string& FileName, TFileKind Kind);
  void Clear() { FItems.clear(); }
  void Delete(TKVRRetentionPolicy RetentionPolicy);
  const std::vector<std::pair<std::string, TFileKind>>& Items() const { return FItems; }

 private:
  TLogger<TDownloadedFiles> FLog;
  std::vector<std::pair<std::string, TFileKind>> FItems;
};

}  // namespace velvorin::update
