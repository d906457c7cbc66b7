/*
 * Decides per module kind whether a catalog module is newer than, or matches, what is installed,
 * and trims a selection to one module per target. Setup modules are judged by version alone;
 * binary modules are newer by version but current only when the installed file's hash equals the
 * entry's FDstHash. TCurrentVersion finds a module's installed version by asking its kind's
 * checker which same-named catalog entry is current, caching the answer per key. Each filter
 * removes its own kind from the list and appends the modules it keeps at the end.
 */
#include "update/Checkers.h"

#include <algorithm>
#include <filesystem>

#include "update/Catalog.h"
#include "update/Digests.h"
#include "update/Paths.h"

namespace velvorin::update {

bool TSetupChecker::IsNewModule(const TModule& Module, const std::string& CurrentVersion) {
  return dynamic_cast<const TSetupModule*>(&Module) && IsVersionGreater(Module.FVersion, CurrentVersion);
}

bool TSetupChecker::IsCurrentModule(const TModule& Module, const std::string& CurrentVersion) {
  return dynamic_cast<const TSetupModule*>(&Module) && IsVersionEqual(Module.FVersion, CurrentVersion);
}

bool TBinaryChecker::IsNewModule(const TModule& Module, const std::string& CurrentVersion) {
  if (!dynamic_cast<const TBinaryModule*>(&Module)) return false;
  const bool isNew = IsVersionGreater(Module.FVersion, CurrentVersion);
  FLog.Debug("Is new version %s > %s: %s", Module.FVersion, CurrentVersion, logfacade::BoolText(isNew));
  return isNew;
}

bool TBinaryChecker::IsCurrentModule(const TModule& Module, const std::string& CurrentVersion) {
  const auto* binary = dynamic_cast<const TBinaryModule*>(&Module);
  if (!binary) return false;
  // The destination is expanded by Substitute before it is checked and hashed.
  const std::string path = Substitute(binary->FDstName);
  std::string digest;
  std::error_code ec;
  // A server-named path outside the program's folders is neither opened nor hashed.
  if (!IsAllowedDestination(path, FEnvVariables)) {
    FLog.Debug("Refused destination %s", path);
  } else if (std::filesystem::is_regular_file(path, ec)) {
    digest = GetCachedFileHash(path);
    FLog.Debug("Installed hash for %s: %s", path, digest);
  } else {
    FLog.Debug("Cannot get hash for %s", path);
  }
  // The digest stays empty when the path was refused or no regular file exists there.
  const bool current = digest == binary->FDstHash;
  FLog.Debug("Is %s current version: %s", Module.FVersion, logfacade::BoolText(current));
  return current;
}

std::unique_ptr<TChecker> CreateChecker(const TModule* Module, const std::vector<TKVRStringPair>& EnvVariables) {
  // Kinds are compared exactly here, unlike the case-insensitive IsKind the filters use.
  if (!Module || Module->FKind.empty()) return nullptr;
  if (Module->FKind == SetupKind) return std::make_unique<TSetupChecker>(EnvVariables);
  if (Module->FKind == BinaryKind) return std::make_unique<TBinaryChecker>(EnvVariables);
  return nullptr;
}

TCurrentVersion::TCurrentVersion(const TCatalog* Catalog, const TKVRClient4DConfiguration& Configuration)
    : TAction(Configuration.EnvVariables), FCatalog(Catalog), FAppVersion(Configuration.CurrentVersion) {}

std::string TCurrentVersion::GetVersion(const TModule* Module) {
  if (!Module) return std::string();
  // The cache key names the module's target: FTmpName for setup, FDstName for binary, else FEntry;
  // name Core with FDstName Bin/App gives key core_bin/app.
  std::string target = Module->FEntry;
  if (const auto* setup = dynamic_cast<const TSetupModule*>(Module)) target = setup->FTmpName;
  if (const auto* binary = dynamic_cast<const TBinaryModule*>(Module)) target = binary->FDstName;
  const std::string key = AsciiLowerCase(Module->FName) + "_" + AsciiLowerCase(target);
  auto found = FModuleVersion.find(key);
  if (found == FModuleVersion.end()) {
    // Only a cache miss runs the catalog query and, for binary modules, the file hash.
    found = FModuleVersion.emplace(key, GetModuleVersion(*Module)).first;
    FLog.Debug("Version for \"%s\": %s", key, found->second);
  }
  return found->second;
}

std::string TCurrentVersion::GetModuleVersion(const TModule& Module) {
  const bool setup = dynamic_cast<const TSetupModule*>(&Module) != nullptr;
  // Fallback when no catalog entry is current: setup modules take the configured application
  // version, all other kinds 0.0.0.0.
  std::string version = setup ? FAppVersion : "0.0.0.0";
  auto checker = CreateChecker(&Module, FEnvVariables);
  if (!checker || !FCatalog) return version;
  // The checker is chosen by Module's kind, then judges every same-named entry on its own
  // destination or version; the first match in catalog order gives the version.
  auto matches = FCatalog->Query().Where([&](const TModule& M) {
    return SameAsciiText(M.FName, Module.FName) && checker->IsCurrentModule(M, FAppVersion);
  });
  return matches.Empty() ? version : matches.First()->FVersion;
}

void TFilter::Apply(std::vector<TModule*>& Modules) {
  if (Modules.empty()) return;
  DoApply(Modules);
}

namespace {
bool IsKind(const TModule* Module, const char* Kind) { return SameAsciiText(Module->FKind, Kind); }

void RemoveKind(std::vector<TModule*>& Modules, const char* Kind) {
  Modules.erase(std::remove_if(Modules.begin(), Modules.end(), [&](TModule* M) { return IsKind(M, Kind); }),
                Modules.end());
}
}  // namespace

void TSetupFilter::DoApply(std::vector<TModule*>& Modules) {
  TModule* chosen = nullptr;
  for (TModule* module : Modules) {
    if (!IsKind(module, SetupKind)) continue;
    // Strictly greater, so of two setups with equal versions the first one listed is kept.
    if (!chosen || IsVersionGreater(module->FVersion, chosen->FVersion)) chosen = module;
  }
  // Every setup module is removed and the chosen one appended, so it ends up last while the other
  // kinds keep their order.
  RemoveKind(Modules, SetupKind);
  if (!chosen) return;
  const auto* setup = dynamic_cast<const TSetupModule*>(chosen);
  FLog.Debug("Keeping module %s (%s): %s -> %s", chosen->FName, chosen->FVersion, chosen->FSrcName,
             setup ? setup->FTmpName : std::string());
  Modules.push_back(chosen);
}

void TBinaryFilter::DoApply(std::vector<TModule*>& Modules) {
  auto dstName = [](const TModule* M) {
    const auto* binary = dynamic_cast<const TBinaryModule*>(M);
    return binary ? binary->FDstName : std::string();
  };
  std::vector<std::string> names;  // lower-cased, first appearance
  // The first pass lists each destination once, compared without case, so Bin/App and bin/app
  // count as one.
  for (TModule* module : Modules) {
    if (!IsKind(module, BinaryKind)) continue;
    const std::string lower = AsciiLowerCase(dstName(module));
    if (std::find(names.begin(), names.end(), lower) != names.end()) continue;
    names.push_back(lower);
    FLog.Debug("Unique DstName: %s", dstName(module));
  }
  std::vector<TModule*> kept;
  for (const std::string& name : names) {
    TModule* candidate = nullptr;
    for (TModule* module : Modules) {
      if (!IsKind(module, BinaryKind) || AsciiLowerCase(dstName(module)) != name) continue;
      if (IsVersionGreater(module->FVersion, candidate ? candidate->FVersion : "0.0.0.0")) candidate = module;
    }
    if (candidate) kept.push_back(candidate);
  }
  // All binary modules are removed, then the kept ones are appended in order of first destination.
  RemoveKind(Modules, BinaryKind);
  for (TModule* module : kept) {
    FLog.Debug("Keeping module %s (%s): %s -> %s", module->FName, module->FVersion, module->FSrcName, dstName(module));
    Modules.push_back(module);
  }
}

std::vector<std::unique_ptr<TFilter>> CreateFilters(const std::vector<TModule*>& Modules) {
  std::vector<std::string> kinds;
  for (const TModule* module : Modules) {
    // Kinds are lower-cased before the exact compare with SetupKind and BinaryKind; a kind
    // matching neither gets no filter and passes through unchanged.
    const std::string kind = AsciiLowerCase(module->FKind);
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
  }
  std::vector<std::unique_ptr<TFilter>> filters;
  for (const std::string& kind : kinds) {
    if (kind == SetupKind) filters.push_back(std::make_unique<TSetupFilter>());
    else if (kind == BinaryKind) filters.push_back(std::make_unique<TBinaryFilter>());
  }
  return filters;
}

}  // namespace velvorin::update
