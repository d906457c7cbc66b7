#pragma once
// The program's standard files, from the resources container "Resources.dat" of the
// standard folder first and from the disk second. Inside the container a file is
// keyed by its path relative to the standard folder, with "\" between folders.
#include <memory>
#include <string>
#include <vector>

#include "services/ResourcesStorage.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

class TStandardResources : public IStandardResources {
 public:
  TStandardResources();

  void Initialize(const std::string& DefaultPath) override;
  void Release() override;
  std::vector<std::string> GetFiles(const std::string& Folder,
                                    const std::string& SearchPattern) override;
  std::vector<std::string> GetFolders(const std::string& Folder) override;
  bool Exists(const std::string& FileName) override;
  std::unique_ptr<std::istream> Load(const std::string& FileName) override;
  bool Copy(const std::string& SrcFileName, const std::string& DstFileName) override;

  // The container key of a file name: the default path removed (case ignored) and
  // "/" turned into "\"; a name outside the default path keeps its full form.
  std::string Key(const std::string& FileName) const;
  const TResourcesStorage& Storage() const { return *FStorage; }

 private:
  // The stored name's path in the program's terms, below folder.
  static std::string JoinStored(const std::string& Folder, const std::string& StoredPart);

  std::string FDefaultPath;
  std::unique_ptr<TResourcesStorage> FStorage;
};

}  // namespace velvorin
