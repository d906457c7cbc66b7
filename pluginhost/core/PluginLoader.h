#pragma once
// Turns a registry entry or a module file into a call of its PLGMain: loads the
// module, finds the export, calls it with the main block and unloads it again unless
// the module asked to stay loaded (a permanent module). Main thread only; one call is
// in progress at a time.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "pluginhost/api/PluginApi.h"
#include "pluginhost/core/PluginModules.h"
#include "pluginhost/core/PluginRegistry.h"

namespace velvorin {

class TModuleLoadGuard;
class TPluginBlocks;
class TPluginLoader;

// The module loaded for the call in progress.
struct TPluginLoaderCurrent {
  TPluginLoader* Loader = nullptr;
  std::string Module;
  TPluginModuleHandle Handle = nullptr;
  uint32_t Properties = 0;  // raw value of the call's last SetProperties

  void Load(const std::string& Path);
  void Unload();
  void SetPermanent();
  void ResetPermanent();
};

class TPluginLoader {
 public:
  TPluginLoader(TPluginRegistry& Registry, TPluginBlocks& Blocks);
  ~TPluginLoader();
  TPluginLoader(const TPluginLoader&) = delete;
  TPluginLoader& operator=(const TPluginLoader&) = delete;

  // True exactly when the entry was found and returned 0. Exceptions of the called
  // code pass to the caller. The caller's floating-point control state survives.
  bool PluginMain(const char* Name, const TPluginModule& Module, uint32_t Selector);
  bool PluginMain(const TPluginRegistryItem& Item, uint32_t Selector);
  // The registration call of a module file (null name).
  bool PluginMain(const std::string& FileName, uint32_t Selector);

  void LoadPermanent();
  void UnloadPermanent();
  void SendToPermanent(TPluginSelector Selector);
  bool SendToPermanent(const TPluginRegistryItem& Item, uint32_t Selector);

  TPluginLoaderCurrent& Current() { return FCurrent; }
  bool IsPermanent(const std::string& Path) const { return FPermanent.contains(Path); }
  TPluginModuleHandle PermanentHandle(const std::string& Path) const;

  // Modules that crashed the program are skipped from now on; Guard (null: none)
  // marks every load, call and unload.
  void SetLoadGuard(std::shared_ptr<TModuleLoadGuard> Guard) { FLoadGuard = std::move(Guard); }
  TModuleLoadGuard* LoadGuard() const { return FLoadGuard.get(); }
  // True (logged) when the module crashed the program before and is skipped.
  bool IsBlocked(const std::string& Path) const;
  TPluginModuleHandle LoadModule(const std::string& Path);
  void FreeModule(TPluginModuleHandle Handle, bool Force);
  TPLGMain GetEntry(const TPluginModule& Module);
  // Every module this loader holds loaded, by the key plug-ins name it with.
  TPluginModules& Modules() { return FModules; }

 private:
  friend struct TPluginLoaderCurrent;
  bool IsPermanentHandle(TPluginModuleHandle Handle) const;

  TPluginRegistry& FRegistry;
  TPluginBlocks& FBlocks;
  std::map<std::string, TPluginModuleHandle> FPermanent;
  TPluginLoaderCurrent FCurrent;
  std::shared_ptr<TModuleLoadGuard> FLoadGuard;
  TPluginModules FModules;
};

}  // namespace velvorin
