/*
 * Keeps a table of loaded plug-in modules, keyed by a counter that only moves forward. Add and
 * Remove count loads per handle, and the last Remove erases the entry. A later Add then draws a
 * fresh key. Resource lookups hold the lock and go through ResourcesOf, which reads a module's
 * resources from its file at the first lookup and caches them in the entry until the entry is
 * erased.
 */
#include "pluginhost/core/PluginModules.h"

#include "pluginhost/core/ModuleResources.h"

namespace velvorin {

namespace {

bool SameNameIgnoringCase(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    // Folds only ASCII A to Z, so bytes outside that range must match exactly. Strings of
    // different lengths fail before any byte is compared.
    const auto lower = [](char C) { return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C; };
    if (lower(A[i]) != lower(B[i])) return false;
  }
  return true;
}

}  // namespace

TPluginModules::TPluginModules(TPluginModuleKey FirstKey)
    : FFirstKey(FirstKey == NoKey ? 1 : FirstKey), FNextKey(FFirstKey) {}

TPluginModules::~TPluginModules() = default;

TPluginModuleKey TPluginModules::Add(TPluginModuleHandle Handle, const std::string& Path) {
  if (Handle == nullptr) return NoKey;
  std::lock_guard lock(FLock);
  // A handle already in the table counts one more load and keeps its key.
  for (auto& [key, entry] : FEntries)
    if (entry.Handle == Handle) {
      ++entry.Loads;
      return key;
    }
  if (FKeysExhausted) return NoKey;
  const TPluginModuleKey key = FNextKey;
  // The counter stops at the last key instead of wrapping: an old key must never come
  // to name another module.
  if (FNextKey == LastKey)
    FKeysExhausted = true;
  else
    ++FNextKey;
  FEntries.emplace(key, TEntry{Handle, Path, 1, nullptr});
  return key;
}

void TPluginModules::Remove(TPluginModuleHandle Handle) {
  if (Handle == nullptr) return;
  std::lock_guard lock(FLock);
  for (auto it = FEntries.begin(); it != FEntries.end(); ++it)
    if (it->second.Handle == Handle) {
      // Erasing retires the key for good, because FNextKey never moves back.
      if (--it->second.Loads <= 0) FEntries.erase(it);
      return;
    }
}

TPluginModuleKey TPluginModules::KeyOf(TPluginModuleHandle Handle) const {
  if (Handle == nullptr) return NoKey;
  std::lock_guard lock(FLock);
  for (const auto& [key, entry] : FEntries)
    if (entry.Handle == Handle) return key;
  return NoKey;
}

std::string TPluginModules::PathOf(TPluginModuleHandle Handle) const {
  if (Handle == nullptr) return {};
  std::lock_guard lock(FLock);
  for (const auto& [key, entry] : FEntries)
    if (entry.Handle == Handle) return entry.Path;
  return {};
}

bool TPluginModules::IsLoaded(TPluginModuleKey Key) const {
  std::lock_guard lock(FLock);
  return FEntries.contains(Key);
}

size_t TPluginModules::Count() const {
  std::lock_guard lock(FLock);
  return FEntries.size();
}

const TModuleResources& TPluginModules::ResourcesOf(TPluginModuleKey Key) const {
  auto it = FEntries.find(Key);
  if (it == FEntries.end()) {
    // With FFirstKey 1 and FNextKey 5, a missing key 3 was issued and then unloaded, while key 7
    // was never issued. Once the keys run out, every key from FFirstKey upward counts as issued.
    const bool issued = Key >= FFirstKey && (Key < FNextKey || FKeysExhausted);
    throw EPluginModuleError(issued ? "The module of key " + std::to_string(Key) + " is no longer loaded"
                                    : "No module is known under the key " + std::to_string(Key));
  }
  TEntry& entry = it->second;
  if (!entry.Resources) {
    // The result of Open is cached even when empty, so the file is read once per loaded entry.
    auto resources = std::make_shared<TModuleResources>();
    // A module without a valid container simply has no resources.
    resources->Open(entry.Path);
    entry.Resources = std::move(resources);
  }
  return *entry.Resources;
}

std::string TPluginModules::Resource(TPluginModuleKey Key, const std::string& Type, int32_t Id) const {
  std::lock_guard lock(FLock);
  // The lock is taken here because ResourcesOf expects it held. The data is copied out before the
  // lock is released.
  if (const TModuleResource* found = ResourcesOf(Key).Find(Type, Id)) return found->Data;
  throw EPluginModuleError("The module of key " + std::to_string(Key) + " has no resource " + Type + " " +
                           std::to_string(Id));
}

std::string TPluginModules::Resource(TPluginModuleKey Key, const std::string& Type, const std::string& Name) const {
  std::lock_guard lock(FLock);
  for (const TModuleResource* entry : ResourcesOf(Key).OfType(Type))
    if (!entry->Name.empty() && SameNameIgnoringCase(entry->Name, Name)) return entry->Data;
  throw EPluginModuleError("The module of key " + std::to_string(Key) + " has no resource " + Type + " \"" + Name +
                           "\"");
}

}  // namespace velvorin
