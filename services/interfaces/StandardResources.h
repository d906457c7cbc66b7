#pragma once
// The program's standard files: from the resources container first, the disk second.
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace velvorin {

class IStandardResources {
 public:
  virtual ~IStandardResources() = default;
  virtual void Initialize(const std::string& DefaultPath) = 0;
  virtual void Release() = 0;
  virtual std::vector<std::string> GetFiles(const std::string& Folder,
                                            const std::string& SearchPattern) = 0;
  virtual std::vector<std::string> GetFolders(const std::string& Folder) = 0;
  virtual bool Exists(const std::string& FileName) = 0;
  // A stream of the file's bytes, owned by the caller; null when found nowhere.
  virtual std::unique_ptr<std::istream> Load(const std::string& FileName) = 0;
  virtual bool Copy(const std::string& SrcFileName, const std::string& DstFileName) = 0;
};

}  // namespace velvorin
