#pragma once
// Which catalog modules are newer than, or the same as, what is installed; the
// installed version of a module; and the filters that keep one module per target.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "update/Log.h"
#include "update/Modules.h"

namespace velvorin::update {

class TCatalog;

class TChecker : public TAction {
 public:
  using TAction::TAction;
  virtual bool IsNewModule(const TModule& Module, const std::string& CurrentVersion) = 0;
  virtual bool IsCurrentModule(const TModule& Module, const std::string& CurrentVersion) = 0;
};

class TSetupChecker : public TChecker {
 public:
  using TChecker::TChecker;
  bool IsNewModule(const TModule& Module, const std::string& CurrentVersion) override;
  bool IsCurrentModule(const TModule& Module, const std::string& CurrentVersion) override;
};

class TBinaryChecker : public TChecker {
 public:
  using TChecker::TChecker;
  bool IsNewModule(const TModule& Module, const std::string& CurrentVersion) override;
  bool IsCurrentModule(const TModule& Module, const std::string& CurrentVersion) override;

 private:
  TLogger<TBinaryChecker> FLog;
};

// None for no module, an empty kind or a kind without checker.
std::unique_ptr<TChecker> CreateChecker(const TModule* Module, const std::vector<TKVRStringPair>& EnvVariables);

class TCurrentVersion : public TAction {
 public:
  TCurrentVersion(const TCatalog* Catalog, const TKVRClient4DConfiguration& Configuration);
  // Computed once per module key.
  std::string GetVersion(const TModule* Module);

 private:
  TLogger<TCurrentVersion> FLog;
  const TCatalog* FCatalog;
  std::string FAppVersion;
  std::map<std::string, std::string> FModuleVersion;
  std::string GetModuleVersion(const TModule& Module);
};

class TFilter {
 public:
  virtual ~TFilter() = default;
  void Apply(std::vector<TModule*>& Modules);

 protected:
  virtual void DoApply(std::vector<TModule*>& Modules) = 0;
};

// Keeps the newest setup module, at the end of the list.
class TSetupFilter : public TFilter {
 protected:
  void DoApply(std::vector<TModule*>& Modules) override;

 private:
  TLogger<TSetupFilter> FLog;
};

// Keeps the newest binary module per destination, in order of first destination.
class TBinaryFilter : public TFilter {
 protected:
  void DoApply(std::vector<TModule*>& Modules) override;

 private:
  TLogger<TBinaryFilter> FLog;
};

// One filter per distinct kind (lower-cased) that has one, in order of first appearance.
std::vector<std::unique_ptr<TFilter>> CreateFilters(const std::vector<TModule*>& Modules);

}  // namespace velvorin::update
