#pragma once
// The filter host's page of the preferences dialog: the switch that turns filter
// hosting on or off and four folders searched for filter modules, each with a button
// that browses for it. Built from dialog-manager controls the program places on the
// page; the choices take effect at the next start.
#include <array>
#include <memory>
#include <string>

#include "filter/PluginFilter.h"
#include "pluginhost/api/DialogManagerApi.h"

namespace velvorin::filter {

class TMosfilHost;

class TMosfilPreferencesPage {
 public:
  // Builds the page (the preferences dialog's selector 17) from the host's settings.
  TMosfilPreferencesPage(TMosfilHost& Host, TPluginFilterBlocks& Blocks);
  ~TMosfilPreferencesPage();
  TMosfilPreferencesPage(const TMosfilPreferencesPage&) = delete;
  TMosfilPreferencesPage& operator=(const TMosfilPreferencesPage&) = delete;

  // Stores the switch and the folders in the host and its settings (selector 19).
  void Apply(TPluginFilterBlocks& Blocks);

  // The page the control handlers reach; null without one.
  static TMosfilPreferencesPage* Current();
  void SwitchChanged();
  void Browse(size_t Row);

 private:
  void* NewControl(int32_t Kind);
  void RestartHint();

  TMosfilHost& FHost;
  const TDMMainBlock* FDialogs = nullptr;
  TPluginPreferencesPageBlock* FPageBlock = nullptr;
  TPluginDialogsBlock* FDialogsBlock = nullptr;
  TDMHandle FCheckBox1 = nullptr;
  TDMHandle FBevel1 = nullptr;
  std::array<TDMHandle, 4> FLabels{};
  std::array<TDMHandle, 4> FEdits{};
  std::array<TDMHandle, 4> FButtons{};
};

// Selectors 17, 18 and 19 for the page named Name; 0 in every case.
int32_t CreatePreferencesPage(const std::string& Name, TMosfilHost* Host, TPluginFilterBlocks& Blocks);
int32_t FreePreferencesPage(const std::string& Name);
int32_t ApplyPreferencesPage(const std::string& Name, TPluginFilterBlocks& Blocks);

}  // namespace velvorin::filter
