#pragma once
// The installed language files (".lng" in the program's Locales folder, packed or on
// disk) with what each file's fixed header says about it. Only the header is read;
// a file whose header is missing, short or holds an impossible date is not listed.
#include <QDate>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

class ILanguageFile {
 public:
  virtual ~ILanguageFile() = default;
  virtual bool IsValid() = 0;
  // The name without its folder.
  virtual std::string FileName() = 0;
  virtual std::string Language() = 0;
  virtual std::string Author() = 0;
  virtual std::string Comment() = 0;
  virtual QDate Created() = 0;
  virtual std::string Version() = 0;
  virtual bool Official() = 0;
};

class ILanguageFiles {
 public:
  virtual ~ILanguageFiles() = default;
  virtual int32_t GetCount() = 0;
  // Raises std::out_of_range outside the list.
  virtual std::shared_ptr<ILanguageFile> GetFile(int32_t Index) = 0;
  // The first file of that name, ignoring letter case; -1 for none or an empty name.
  virtual int32_t FindFile(const std::string& FileName) = 0;
};

class TLanguageFile : public ILanguageFile {
 public:
  // The header's size: everything up to and with the official flag.
  static constexpr size_t HeaderSize = 935;

  TLanguageFile(const std::shared_ptr<IStandardResources>& Resources, const std::string& Path);
  // Reads the header from a stream (tests, and the path constructor).
  TLanguageFile(std::istream* Stream, const std::string& FileName);

  bool IsValid() override { return FIsValid; }
  std::string FileName() override { return FFileName; }
  std::string Language() override { return FLanguage; }
  std::string Author() override { return FAuthor; }
  std::string Comment() override { return FComment; }
  QDate Created() override { return FCreated; }
  std::string Version() override { return FVersion; }
  bool Official() override { return FOfficial; }

 private:
  void ReadHeader(std::istream* Stream);

  bool FIsValid = false;
  std::string FFileName;
  std::string FLanguage;
  std::string FAuthor;
  std::string FComment;
  QDate FCreated{100, 1, 1};
  std::string FVersion;
  bool FOfficial = false;
};

class TLanguageFiles : public ILanguageFiles {
 public:
  using TInject = velvorin::TInject<IStandardResources>;
  // Lists the program's Locales folder.
  explicit TLanguageFiles(std::shared_ptr<IStandardResources> Resources);
  TLanguageFiles(std::shared_ptr<IStandardResources> Resources, const std::string& Folder);

  int32_t GetCount() override { return static_cast<int32_t>(FFiles.size()); }
  std::shared_ptr<ILanguageFile> GetFile(int32_t Index) override;
  int32_t FindFile(const std::string& FileName) override;

 private:
  std::vector<std::shared_ptr<ILanguageFile>> FFiles;
  std::shared_ptr<IStandardResources> FResources;
};

}  // namespace velvorin
