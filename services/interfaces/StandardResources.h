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
  virtual void Initialize(const std::string& defaultPath) = 0;
  virtual void Release() = 0;
  virtual std::vector<std::string> GetFiles(const std::string& folder,
                                            const std::string& searchPattern) = 0;
  virtual std::vector<std::string> GetFolders(const std::string& folder) = 0;
  virtual bool Exists(const std::string& fileName) = 0;
  // A stream of the file's bytes, owned by the caller; null when found nowhere.
  virtual std::unique_ptr<std::istream> Load(const std::string& fileName) = 0;
  virtual bool Copy(const std::string& srcFileName, const std::string& dstFileName) = 0;
};

}  // namespace velvorin
