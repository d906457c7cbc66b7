/*
 * Loads modules with dlopen, looks up the entry export and calls it, wrapping each load, call and
 * unload in a crash-guard scope and keeping the caller's floating-point control state. FCurrent
 * holds the module of the call in progress and is unloaded when PluginMain returns. FPermanent
 * maps paths of permanent modules to handles that FreeModule leaves open unless forced. FModules
 * gives each loaded handle the key passed in the main block.
 */
#include "pluginhost/core/PluginLoader.h"

#include <dlfcn.h>

#include "pluginhost/core/ModuleFileCheck.h"
#include "pluginhost/core/ModuleLoadGuard.h"
#include "pluginhost/core/PluginBlocks.h"
#include "pluginhost/core/PluginFPUGuard.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<TPluginLoader>;

void TPluginLoaderCurrent::Load(const std::string& Path) {
  // Any previous current module is released first, and call properties start again at 0.
  Unload();
  Module = Path;
  Handle = Loader->LoadModule(Path);
  Properties = 0;
}

void TPluginLoaderCurrent::Unload() {
  // FreeModule without force leaves permanent handles open, so only a non-permanent module is
  // closed here.
  if (Handle != nullptr) Loader->FreeModule(Handle, false);
  Module.clear();
  Handle = nullptr;
  Properties = 0;
}

void TPluginLoaderCurrent::SetPermanent() {
  if (Handle != nullptr && !Module.empty() && !Loader->FPermanent.contains(Module))
    Loader->FPermanent.emplace(Module, Handle);
}

void TPluginLoaderCurrent::ResetPermanent() {
  // Only drops the record; the handle stays current, and the next Unload closes it because it is
  // no longer permanent.
  if (!Module.empty()) Loader->FPermanent.erase(Module);
}

TPluginLoader::TPluginLoader(TPluginRegistry& Registry, TPluginBlocks& Blocks)
    : FRegistry(Registry), FBlocks(Blocks) {
  FCurrent.Loader = this;
}

TPluginLoader::~TPluginLoader() {
  FCurrent.Unload();
  UnloadPermanent();
}

TPluginModuleHandle TPluginLoader::PermanentHandle(const std::string& Path) const {
  auto it = FPermanent.find(Path);
  return it == FPermanent.end() ? nullptr : it->second;
}

bool TPluginLoader::IsPermanentHandle(TPluginModuleHandle Handle) const {
  for (const auto& [path, handle] : FPermanent)
    if (handle == Handle) return true;
  return false;
}

TPluginModuleHandle TPluginLoader::LoadModule(const std::string& Path) {
  // A permanent module is reused without a second dlopen; a null record is ignored and the file
  // loaded afresh.
  if (auto it = FPermanent.find(Path); it != FPermanent.end() && it->second != nullptr) return it->second;
  if (const std::string refused = CheckModuleFile(Path); !refused.empty()) {
    Log::Error("Failed to load module %s: %s", Path, refused);
    return nullptr;
  }
  if (IsBlocked(Path)) return nullptr;
  // Module constructors are foreign code too; a crash there is remembered even when
  // it takes the process down without a signal.
  TPluginFPUStateKeeper keeper;
  // Clears any stale error so the dlerror below reports this dlopen.
  dlerror();
  TPluginModuleHandle handle = nullptr;
  {
    TModuleCallScope loading(FLoadGuard.get(), Path, "while loading", true);
    // RTLD_NOW resolves every symbol now, so a missing one fails the load rather than a later
    // call; RTLD_LOCAL keeps this module's symbols from resolving other modules.
    handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (handle == nullptr) {
    const char* error = dlerror();
    Log::Error("Failed to load module %s: %s", Path, std::string(error ? error : "unknown error"));
  } else {
    if (FModules.Add(handle, Path) == TPluginModules::NoKey)
      Log::Warning("Module %s has no key: every key has been issued", Path);
    // Threads the module started, and callbacks it left, run its code outside any call.
    if (FLoadGuard) FLoadGuard->Watch(Path, handle);
  }
  return handle;
}

bool TPluginLoader::IsBlocked(const std::string& Path) const { return FLoadGuard && FLoadGuard->IsBlocked(Path); }

void TPluginLoader::FreeModule(TPluginModuleHandle Handle, bool Force) {
  if (Handle == nullptr) return;
  if (Force || !IsPermanentHandle(Handle)) {
    TPluginFPUStateKeeper keeper;
    // The path is read before Remove forgets the handle; without a path no guard scope is opened.
    const std::string path = FModules.PathOf(Handle);
    FModules.Remove(Handle);
    if (FLoadGuard) FLoadGuard->Unwatch(Handle);
    TModuleCallScope unloading(path.empty() ? nullptr : FLoadGuard.get(), path, "while unloading");
    dlclose(Handle);
  }
}

TPLGMain TPluginLoader::GetEntry(const TPluginModule& Module) {
  // A Func entry is called directly, with nothing loaded.
  if (Module.Verb == TPluginModuleVerb::Func) return Module.Func;
  FCurrent.Load(Module.Path);
  if (FCurrent.Handle == nullptr) return nullptr;
  auto entry = reinterpret_cast<TPLGMain>(dlsym(FCurrent.Handle, PLG_ENTRY_NAME));
  if (entry == nullptr) Log::Warning("Module %s has no entry %s", Module.Path, std::string(PLG_ENTRY_NAME));
  return entry;
}

bool TPluginLoader::PluginMain(const char* Name, const TPluginModule& Module, uint32_t Selector) {
  // Declared first, so it is destroyed last: the call scope, the control-state restore and the key
  // restore all finish before the module is closed, on return or exception.
  struct TUnloadAfterCall {
    TPluginLoaderCurrent& Current;
    ~TUnloadAfterCall() { Current.Unload(); }
  } unload{FCurrent};
  const TPLGMain entry = GetEntry(Module);
  if (entry == nullptr) return false;
  // The main block tells the plug-in its own module's key for this call; a call made
  // from inside another one gets the outer key back when it returns.
  auto* main = static_cast<TPluginMainBlock*>(FBlocks.GetBlockPtr(PLG_BLOCK_MAIN));
  struct TModuleKeyScope {
    TPluginMainBlock* Main;
    uint32_t Outer;
    ~TModuleKeyScope() {
      if (Main != nullptr) Main->ModuleKey = Outer;
    }
  } keyScope{main, 0};
  if (keyScope.Main != nullptr) {
    keyScope.Outer = main->ModuleKey;
    // Only Lib entries get a module key; a Func entry gets NoKey.
    main->ModuleKey = Module.Verb == TPluginModuleVerb::Lib ? FModules.KeyOf(FCurrent.Handle) : TPluginModules::NoKey;
  }
  // Registration, permanent selectors and menu updates run unguarded, but whatever
  // the plug-in does to the control state must not outlive the call.
  TPluginFPUStateKeeper keeper;
  TModuleCallScope call(Module.Verb == TPluginModuleVerb::Lib ? FLoadGuard.get() : nullptr, Module.Path,
                        Selector == PLG_SELECTOR_REGISTER ? "while registering" : "in a call");
  // Any result other than PLG_RESULT_OK counts as failure.
  return entry(Name, Selector, main) == PLG_RESULT_OK;
}

bool TPluginLoader::PluginMain(const TPluginRegistryItem& Item, uint32_t Selector) {
  return PluginMain(Item.Name.c_str(), Item.Module, Selector);
}

bool TPluginLoader::PluginMain(const std::string& FileName, uint32_t Selector) {
  return PluginMain(nullptr, TPluginModule{TPluginModuleVerb::Lib, FileName, nullptr}, Selector);
}

void TPluginLoader::LoadPermanent() {
  for (TPluginRegistryItem* item : FRegistry.GetAll()) {
    if (!item->Properties.Contains(TPluginProperty::Permanent)) continue;
    if (item->Module.Verb != TPluginModuleVerb::Lib || FPermanent.contains(item->Module.Path)) continue;
    TPluginModuleHandle handle = LoadModule(item->Module.Path);
    // A failed load is stored as a null handle, so later LoadPermanent calls skip the path.
    FPermanent.emplace(item->Module.Path, handle);
  }
}

void TPluginLoader::UnloadPermanent() {
  // Force closes the handles that FreeModule would otherwise keep for being permanent.
  for (const auto& [path, handle] : FPermanent) FreeModule(handle, true);
  FPermanent.clear();
}

void TPluginLoader::SendToPermanent(TPluginSelector Selector) {
  for (TPluginRegistryItem* item : FRegistry.GetAll())
    if (item->Selectors.Contains(Selector)) SendToPermanent(*item, WireSelector(Selector));
}

bool TPluginLoader::SendToPermanent(const TPluginRegistryItem& Item, uint32_t Selector) {
  // Only Lib items marked Permanent whose path has a record are called.
  if (Item.Module.Verb != TPluginModuleVerb::Lib || !Item.Properties.Contains(TPluginProperty::Permanent) ||
      !FPermanent.contains(Item.Module.Path))
    return false;
  return PluginMain(Item, Selector);
}

}  // namespace velvorin
