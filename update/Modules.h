#pragma once
// Versions, the module classes catalog entries become, and the kind registries.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AsciiText.h"
#include "services/xml/XMLParser.h"
#include "update/api/Client.h"

namespace velvorin::update {

// Four unsigned 16-bit parts; the key orders them.
struct TVersion {
  uint16_t Major = 0, Minor = 0, Release = 0, Build = 0;
  uint64_t Key() const {
    return (uint64_t(Major) << 48) | (uint64_t(Minor) << 32) | (uint64_t(Release) << 16) | Build;
  }
};

// One to four decimal numbers separated by "."; only the low 16 bits of each count.
bool TryParseVersion(const std::string& Text, TVersion& Version);
// 0 for equal keys, -1 when A is newer, 1 when older (signed keys, as the ordering
// of modules newest first has always compared them).
int CompareVersions(const TVersion& A, const TVersion& B);
// Both parse and A's version is greater.
bool IsVersionGreater(const std::string& A, const std::string& B);
bool IsVersionEqual(const std::string& A, const std::string& B);


class TModule {
 public:
  explicit TModule(std::string AEntry = std::string()) : FEntry(std::move(AEntry)) {}
  virtual ~TModule() = default;
  virtual void ReadFromXml(const TCustomXMLParser& Parser);
  virtual void WriteToXml(TCustomXMLParser& Parser) const;
  bool LoadFromXmlFile(const TCustomXMLParser* XmlFile);
  void SaveToXmlFile(TCustomXMLParser& XmlFile) const;

  std::string FEntry, FName, FKind, FVersion;
  uint32_t FSize = 0;
  std::string FSrcName, FSrcHash;
  uint32_t FSrcSize = 0;
  std::string FChangelogName, FChangelogHash;
};

class TSetupModule : public TModule {
 public:
  using TModule::TModule;
  void ReadFromXml(const TCustomXMLParser& Parser) override;
  void WriteToXml(TCustomXMLParser& Parser) const override;
  std::string FTmpName, FTmpHash, FArgs;
};

class TBinaryModule : public TModule {
 public:
  using TModule::TModule;
  void ReadFromXml(const TCustomXMLParser& Parser) override;
  void WriteToXml(TCustomXMLParser& Parser) const override;
  std::string FDstName, FDstHash;
};

inline constexpr const char* SetupKind = "setup";
inline constexpr const char* BinaryKind = "binary";

// The module of an entry, or none for a missing entry or an unknown "Kind".
std::unique_ptr<TModule> CreateModule(const std::string& Entry, const TCustomXMLParser* Parser);

// Base of checkers, installers, finalizers and the installed-version lookup.
class TAction {
 public:
  explicit TAction(std::vector<TKVRStringPair> EnvVariables) : FEnvVariables(std::move(EnvVariables)) {}
  virtual ~TAction() = default;
  // Every environment name replaced by its value, names matched ignoring case.
  std::string Substitute(const std::string& Text) const;

 protected:
  std::vector<TKVRStringPair> FEnvVariables;
};

}  // namespace velvorin::update
